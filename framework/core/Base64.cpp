#include "framework/core/Base64.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

int Base64Value(char C) {
    if (C >= 'A' && C <= 'Z')
        return C - 'A';
    if (C >= 'a' && C <= 'z')
        return C - 'a' + 26;
    if (C >= '0' && C <= '9')
        return C - '0' + 52;
    return C == '+' ? 62 : C == '/' ? 63 : -1;
}

std::string Base64(std::string_view Bytes) {
    std::string Out;
    Out.reserve((Bytes.size() + 2) / 3 * 4);
    for (size_t At = 0; At < Bytes.size(); At += 3) {
        const size_t Have = std::min<size_t>(3, Bytes.size() - At);
        uint32_t V = 0;
        for (size_t I = 0; I < 3; ++I)
            V = V << 8 | (I < Have ? uint8_t(Bytes[At + I]) : 0u);
        for (size_t I = 0; I < 4; ++I)
            Out += I <= Have ? kDigits[(V >> (18 - 6 * I)) & 63] : '=';
    }
    return Out;
}

bool FromBase64(std::string_view Text, std::string& Bytes) {
    Bytes.clear();
    if (Text.size() % 4 != 0)
        return false;
    for (size_t At = 0; At < Text.size(); At += 4) {
        uint32_t V = 0;
        size_t Pad = 0;
        for (size_t I = 0; I < 4; ++I) {
            const char C = Text[At + I];
            const int D = C == '=' ? 0 : Base64Value(C);
            // Padding only at the end of the last group.
            if (C == '=' ? (At + 4 != Text.size() || I < 2) : (D < 0 || Pad > 0)) {
                Bytes.clear();
                return false;
            }
            Pad += C == '=';
            V = V << 6 | uint32_t(D);
        }
        for (size_t I = 0; I < 3 - Pad; ++I)
            Bytes += char((V >> (16 - 8 * I)) & 0xFF);
    }
    return true;
}

#include "controls/textmodel/UntoldCharacters.h"

#include <windows.h>

#include <string_view>

#include "controls/textmodel/TextEncoding.h"
#include "framework/core/Base64.h"

namespace {

enum TUntoldFamily { ufIso2022Jp, ufIso2022Kr, ufIso2022Cn, ufHz, ufUtf7 };

TUntoldFamily UntoldFamily(const std::string& charset) {
    const auto starts = [&charset](const char* prefix) { return charset.rfind(prefix, 0) == 0; };
    if (starts("iso-2022-jp") || starts("csiso2022jp"))
        return ufIso2022Jp;
    if (starts("iso-2022-kr") || starts("csiso2022kr"))
        return ufIso2022Kr;
    if (starts("iso-2022-cn"))
        return ufIso2022Cn;
    if (starts("hz"))
        return ufHz;
    return ufUtf7;
}

// The sets a run of ISO-2022 or HZ shifts its bytes to: each pair of bytes from 0x21 to 0x7E is the
// character of the pair with their top bits set in the platform's code page of that set (JIS X 0212
// in the platform's form of EUC-JP: its second byte keeps the top bit clear).
enum TUntoldMode : uint8_t {
    umAscii,
    umRoman,
    umKatakana,
    umJis0208,
    umJis0212,
    umGb2312,
    umKsc5601,
    umCns,
};

void EmitPair(std::wstring* out, uint8_t mode, char first, char second) {
    if (!out)
        return;
    const uint32_t page = mode == umJis0208 || mode == umJis0212 ? 20932 : mode == umGb2312 ? 936 : 949;
    const char bytes[2] = {char(uint8_t(first) | 0x80),
                           mode == umJis0212 ? second : char(uint8_t(second) | 0x80)};
    wchar_t wide[2];
    const int n = mode == umCns ? 0 : MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2);
    if (n == 1)
        *out += wide[0];
    else
        *out += L'\xFFFD';
}

void Emit(std::wstring* out, wchar_t c) {
    if (out)
        *out += c;
}

// The escapes of ISO-2022 that name a set for the bytes after them (in ISO-2022-KR and -CN the set a
// shift-out then takes), and the set; kNoSet for one that names a set of single shifts, which
// leaves the bytes where they are.
constexpr uint8_t kNoSet = 0xFF;
struct TEscape {
    const char* bytes;
    uint8_t mode;
};
constexpr TEscape kEscapes[] = {
    {"\x1B(B", umAscii},    {"\x1B(J", umRoman},    {"\x1B(I", umKatakana}, {"\x1B$@", umJis0208},
    {"\x1B$B", umJis0208},  {"\x1B$(D", umJis0212}, {"\x1B$A", umGb2312},   {"\x1B$(C", umKsc5601},
    {"\x1B$)C", umKsc5601}, {"\x1B$)A", umGb2312},  {"\x1B$)G", umCns},     {"\x1B$*H", kNoSet},
    {"\x1B$+I", kNoSet},    {"\x1B$+J", kNoSet},    {"\x1B$+K", kNoSet},    {"\x1B$+L", kNoSet},
    {"\x1B$+M", kNoSet},    {"\x1B.A", kNoSet},     {"\x1B.F", kNoSet},
};

} // namespace

void UntoldCharacters(const std::string& charset, std::string_view bytes, TUntoldState& state,
                      std::wstring* out) {
    const TUntoldFamily family = UntoldFamily(charset);
    std::string& pending = state.Pending;
    // A character whose first byte came before these bytes is not theirs.
    const bool hz = family == ufHz;
    bool dropNext = !pending.empty() && pending[0] != '\x1B' && !(hz && pending == "~") && family != ufUtf7;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const uint8_t u = uint8_t(c);
        if (family == ufUtf7) {
            if (state.Mode == 0) {
                if (c == '+') {
                    state.Mode = 1;
                    pending.assign(1, '+');
                    state.Bits = state.BitCount = 0;
                } else {
                    Emit(out, u < 0x80 ? wchar_t(u) : L'\xFFFD');
                }
                continue;
            }
            if (const int v = Base64Value(c); v >= 0) {
                pending.clear();
                state.Bits = (state.Bits << 6) | uint32_t(v);
                state.BitCount = uint8_t(state.BitCount + 6);
                if (state.BitCount >= 16) {
                    state.BitCount = uint8_t(state.BitCount - 16);
                    Emit(out, wchar_t(state.Bits >> state.BitCount));
                    state.Bits &= (1u << state.BitCount) - 1;
                }
                continue;
            }
            if (c == '-' && pending == "+")
                Emit(out, L'+');
            state.Mode = 0;
            pending.clear();
            state.Bits = state.BitCount = 0;
            if (c != '-')
                Emit(out, u < 0x80 ? wchar_t(u) : L'\xFFFD');
            continue;
        }
        if (!pending.empty() && pending[0] == '\x1B') {
            pending += c;
            bool begins = false;
            for (const TEscape& e : kEscapes) {
                if (pending == e.bytes) {
                    if (e.mode != kNoSet)
                        state.Mode = e.mode;
                    pending.clear();
                    break;
                }
                begins = begins || std::string_view(e.bytes).substr(0, pending.size()) == pending;
            }
            if (!pending.empty() && !begins) {
                // An escape of no set: it is no character, and the bytes after it are read again.
                Emit(out, L'\xFFFD');
                const std::string rest = pending.substr(1);
                pending.clear();
                UntoldCharacters(charset, rest, state, out);
            }
            continue;
        }
        if (hz && pending == "~") {
            pending.clear();
            if (c == '{')
                state.Mode = umGb2312;
            else if (c == '}')
                state.Mode = umAscii;
            else if (c == '~')
                Emit(out, L'~');
            else if (c != '\n')
                Emit(out, L'\xFFFD');
            continue;
        }
        if (!pending.empty()) {
            const char first = pending[0];
            pending.clear();
            if (u >= 0x21 && u <= 0x7E) {
                if (!dropNext)
                    EmitPair(out, state.Mode, first, c);
                dropNext = false;
                continue;
            }
            if (!dropNext)
                Emit(out, L'\xFFFD');
            dropNext = false;
        }
        dropNext = false;
        if (c == '\x1B' && family != ufHz) {
            pending = c;
            continue;
        }
        if (c == '~' && family == ufHz) {
            pending = c;
            continue;
        }
        if ((c == '\x0E' || c == '\x0F') && (family == ufIso2022Kr || family == ufIso2022Cn)) {
            state.Shifted = c == '\x0E';
            continue;
        }
        const bool doubleBytes = family == ufIso2022Jp || family == ufHz
                                     ? state.Mode >= umJis0208
                                     : state.Shifted && state.Mode != umAscii;
        if (doubleBytes && u >= 0x21 && u <= 0x7E) {
            pending = c;
            continue;
        }
        if (u >= 0x80)
            Emit(out, L'\xFFFD');
        else if (!doubleBytes && state.Mode == umKatakana && u >= 0x21 && u <= 0x5F)
            Emit(out, wchar_t(0xFF61 + (u - 0x21)));
        else if (!doubleBytes && state.Mode == umRoman && (u == 0x5C || u == 0x7E))
            Emit(out, u == 0x5C ? L'\x00A5' : L'\x203E');
        else
            Emit(out, wchar_t(u));
    }
}

std::string UntoldCharactersRefusal(const TFileEncoding& encoding, const char* command) {
    if (encoding.UntoldCharset.empty())
        return {};
    return std::string("Cannot ") + command + " this page: it is written in the character set " +
           encoding.UntoldCharset + ", whose characters cannot be told apart by their bytes.";
}

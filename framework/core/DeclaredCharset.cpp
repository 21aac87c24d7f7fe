#include "framework/core/DeclaredCharset.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

std::string DeclaredCharset(std::string_view bytes) {
    std::string head(bytes.substr(0, 1024));
    for (char& c : head)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const bool xml = head.compare(0, 5, "<?xml") == 0;
    for (const char* key : {"charset", "encoding"}) {
        if (key[0] == 'e' && !xml)
            continue;
        for (size_t at = head.find(key); at != std::string::npos; at = head.find(key, at + 1)) {
            size_t p = at + std::strlen(key);
            const auto skipBlanks = [&] {
                while (p < head.size() &&
                       (head[p] == ' ' || head[p] == '\t' || head[p] == '\r' || head[p] == '\n'))
                    ++p;
            };
            skipBlanks();
            if (p < head.size() && head[p] == '=') {
                ++p;
                skipBlanks();
            } else if (!(at > 0 && head[at - 1] == '@')) {
                continue;
            }
            if (p < head.size() && (head[p] == '"' || head[p] == '\''))
                ++p;
            size_t end = p;
            while (end < head.size() && (std::isalnum(uint8_t(head[end])) || std::strchr("-_.:", head[end])))
                ++end;
            if (end > p)
                return head.substr(p, end - p);
        }
    }
    return {};
}

bool CharsetHidesCharacters(const std::string& charset) {
    static const char* const kNames[] = {
        "iso-2022-jp",   "csiso2022jp", "iso-2022-jp-1",   "iso-2022-jp-2",     "csiso2022jp2",
        "iso-2022-jp-3", "iso-2022-kr", "csiso2022kr",     "iso-2022-cn",       "iso-2022-cn-ext",
        "hz-gb-2312",    "utf-7",       "csunicode11utf7", "unicode-1-1-utf-7", "x-unicode-2-0-utf-7",
    };
    for (const char* name : kNames)
        if (charset == name)
            return true;
    return false;
}

TUnmarkedUtf16 UnmarkedUtf16(std::string_view bytes) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0)
        return TUnmarkedUtf16::None;
    const size_t size = std::min<size_t>(bytes.size(), 64 * 1024);
    // Nothing without a NUL byte: most files are that, and are passed at the platform's speed.
    if (!std::memchr(bytes.data(), 0, size))
        return TUnmarkedUtf16::None;
    size_t nul[2] = {0, 0};
    for (size_t i = 0; i < size; ++i)
        nul[i % 2] += bytes[i] == '\0';
    const size_t units = size / 2;
    // The high byte of a little-endian unit is at the odd places, of a big-endian one at the even.
    for (const size_t high : {size_t(1), size_t(0)}) {
        const size_t low = 1 - high;
        if (nul[high] < 2 || nul[high] * 8 < units || nul[low] * 8 > nul[high])
            continue;
        bool control = false;
        for (size_t i = 0; i < size && !control; i += 2) {
            const uint8_t h = uint8_t(bytes[i + high]), l = uint8_t(bytes[i + low]);
            control = h == 0 && l < 0x20 && l != '\t' && l != '\n' && l != '\f' && l != '\r';
        }
        if (!control)
            return high == 1 ? TUnmarkedUtf16::LittleEndian : TUnmarkedUtf16::BigEndian;
    }
    return TUnmarkedUtf16::None;
}

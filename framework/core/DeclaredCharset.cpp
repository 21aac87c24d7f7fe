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

namespace {

// The unit of `size` bytes at `at`, little- or big-endian.
uint32_t UnitAt(std::string_view bytes, size_t at, size_t size, bool little) {
    uint32_t v = 0;
    for (size_t k = 0; k < size; ++k)
        v |= uint32_t(uint8_t(bytes[at + k])) << (8 * (little ? k : size - 1 - k));
    return v;
}

// Every sign of the whole text agrees with the form of `size` bytes a unit.
bool EverySignAgrees(std::string_view bytes, size_t size, bool little) {
    if (bytes.size() % size != 0)
        return false;
    size_t ends = 0, stray = 0;
    for (size_t at = 0; at < bytes.size(); at += size) {
        uint32_t unit = UnitAt(bytes, at, size, little);
        if (unit == 0 || unit > 0x10FFFF || unit == 0xFFFE || unit == 0xFFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // UTF-16: a high surrogate and a low one make one character; nothing else does.
            if (size == 4 || unit > 0xDBFF || at + 2 >= bytes.size())
                return false;
            const uint32_t low = UnitAt(bytes, at + 2, 2, little);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            at += 2;
            continue;
        }
        if (unit == '\n' || unit == '\r') {
            ++ends;
            continue;
        }
        // A byte of a line end as the low byte of a character: a letter such as U+4E0A in a real
        // page, the line ends of a page in another form where it only looks like this one.
        const uint8_t lowByte = uint8_t(unit);
        stray += lowByte == '\n' || lowByte == '\r';
    }
    return stray <= ends;
}

} // namespace

TUnmarkedUtf16 UnmarkedUtf16(std::string_view bytes) {
    if (bytes.size() < 4)
        return TUnmarkedUtf16::None;
    const size_t size = std::min<size_t>(bytes.size(), 64 * 1024) & ~size_t(3);
    // Nothing without a NUL byte: most files are that, and are passed at the platform's speed.
    if (!std::memchr(bytes.data(), 0, size))
        return TUnmarkedUtf16::None;
    size_t nul[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < size; ++i)
        nul[i % 4] += bytes[i] == '\0';
    const auto judged = [&](TUnmarkedUtf16 form, size_t unit, bool little) {
        return EverySignAgrees(bytes, unit, little) ? form : TUnmarkedUtf16::Unholdable;
    };
    // UTF-32: the top byte of every unit NUL (and the one below it of nearly every), the lowest
    // hardly ever.
    const size_t units32 = size / 4;
    if (nul[3] == units32 && nul[2] * 8 >= units32 * 7 && nul[0] * 8 <= units32)
        return judged(TUnmarkedUtf16::Utf32LittleEndian, 4, true);
    if (nul[0] == units32 && nul[1] * 8 >= units32 * 7 && nul[3] * 8 <= units32)
        return judged(TUnmarkedUtf16::Utf32BigEndian, 4, false);
    const size_t odd = nul[1] + nul[3], even = nul[0] + nul[2];
    const size_t units = size / 2;
    // The high byte of a little-endian unit is at the odd places, of a big-endian one at the even.
    for (const bool little : {true, false}) {
        const size_t high = little ? odd : even, low = little ? even : odd;
        if (high < 2 || high * 8 < units || low * 8 > high)
            continue;
        return judged(little ? TUnmarkedUtf16::LittleEndian : TUnmarkedUtf16::BigEndian, 2, little);
    }
    return TUnmarkedUtf16::None;
}

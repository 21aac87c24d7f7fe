#include "controls/textmodel/TextCodePage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "framework/core/CodePage.h"

namespace {

// The program's code page, by table: the characters of the bytes 0x80 to 0x9F; the rest of the
// code page is the byte's own number.
static_assert(ProgramCodePage == 1252, "the table holds code page 1252");
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

uint32_t TextCodePage::ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

bool TextCodePage::FromUnicode(uint32_t codePoint, char& byte) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = char(codePoint);
        return true;
    }
    const uint16_t* hit = std::find(std::begin(kHighControls), std::end(kHighControls), codePoint);
    if (hit == std::end(kHighControls))
        return false;
    byte = char(0x80 + (hit - std::begin(kHighControls)));
    return true;
}

void TextCodePage::AppendUtf16(std::wstring& out, uint32_t cp) {
    if (cp >= 0x10000) {
        out += wchar_t(0xD800 + ((cp - 0x10000) >> 10));
        out += wchar_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        out += wchar_t(cp);
    }
}

size_t TextCodePage::Utf8Length(std::string_view s, size_t i) {
    uint32_t cp;
    const size_t from = i;
    return i < s.size() && NextUtf8(s, i, cp) ? i - from : 0;
}

void TextCodePage::AppendUtf8Text(std::string& out, std::string_view text) {
    // The bytes of every code-page character from 128 up, made once: a page is written back a
    // run of plain ASCII at a time, and a large one holds millions of such characters.
    static const auto high = [] {
        std::array<std::string, 128> bytes;
        for (size_t b = 0; b < bytes.size(); ++b)
            AppendUtf8(bytes[b], ToUnicode(uint8_t(0x80 + b)));
        return bytes;
    }();
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* run = at;
        // Eight bytes at a time while none of them has its high bit set.
        uint64_t word;
        while (end - at >= 8 && (std::memcpy(&word, at, 8), (word & 0x8080808080808080ull) == 0))
            at += 8;
        while (at < end && uint8_t(*at) < 0x80)
            ++at;
        out.append(run, size_t(at - run));
        if (at < end)
            out += high[uint8_t(*at++) - 0x80];
    }
}

std::string TextCodePage::ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendUtf8Text(out, text);
    return out;
}

bool TextCodePage::FromUtf8(std::string_view utf8, std::string& text) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp;
        char b;
        if (!NextUtf8(utf8, i, cp) || !FromUnicode(cp, b))
            return false;
        out += b;
    }
    text = std::move(out);
    return true;
}

size_t TextCodePage::IndexOfUtf8Offset(std::string_view text, size_t offset) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bytes += Utf8Size(ToUnicode(static_cast<uint8_t>(text[i])));
        if (offset < bytes)
            return i;
    }
    return text.size() + (offset - bytes);
}

uint32_t TextCodePage::NextHeld(const std::string& held, bool utf8, size_t& i) {
    uint32_t cp;
    if (!utf8 || !NextUtf8(held, i, cp))
        cp = TextCodePage::ToUnicode(uint8_t(held[i++]));
    return cp;
}

uint32_t TextCodePage::NextWide(std::wstring_view wide, size_t end, size_t& i) {
    uint32_t cp = uint16_t(wide[i++]);
    if (cp < 0xD800 || cp > 0xDFFF)
        return cp;
    const uint32_t low = i < end ? uint16_t(wide[i]) : 0;
    if (cp <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
        ++i;
        return 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    return 0xFFFD;
}

size_t TextCodePage::Utf8Size(uint32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

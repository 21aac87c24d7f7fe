#include "controls/textmodel/TextEncoding.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "controls/textmodel/HeldForm.h"
#include "framework/core/CodePage.h"
#include "framework/core/DeclaredCharset.h"

namespace {

// The program's code page, by table: the characters of the bytes 0x80 to 0x9F; the rest of the
// code page is the byte's own number.
static_assert(ProgramCodePage == 1252, "the table holds code page 1252");
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsUnicodeForm(TTextEncoding e) {
    return e != teCodePage;
}

// The code point of strict UTF-8 at `i` (no overlong forms, no surrogates, nothing past
// U+10FFFF), moving `i` past it; false, with `i` unchanged, when the bytes there are not UTF-8.
bool NextUtf8(std::string_view s, size_t& i, uint32_t& cp) {
    const auto at = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b = at(i);
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    }
    size_t n;
    uint32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 1, min = 0x80, cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2, min = 0x800, cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3, min = 0x10000, cp = b & 0x07u;
    } else {
        return false;
    }
    if (i + n >= s.size())
        return false;
    for (size_t k = 1; k <= n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (at(i + k) & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += n + 1;
    return true;
}

bool StartsWith(std::string_view s, const char* prefix, size_t n) {
    return s.size() >= n && std::memcmp(s.data(), prefix, n) == 0;
}

// Code points of UTF-16 or UTF-32 bytes after the mark; false when the bytes are not that form.
bool DecodeWide(const std::string& bytes, size_t from, TTextEncoding e, std::u32string& out) {
    const size_t unit = e == teUtf16LE || e == teUtf16BE ? 2 : 4;
    const bool little = e == teUtf16LE || e == teUtf32LE;
    if ((bytes.size() - from) % unit != 0)
        return false;
    out.reserve((bytes.size() - from) / unit);
    const auto read = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 0; k < unit; ++k)
            v |= uint32_t(uint8_t(bytes[at + k])) << (8 * (little ? k : unit - 1 - k));
        return v;
    };
    for (size_t at = from; at < bytes.size(); at += unit) {
        uint32_t cp = read(at);
        if (unit == 2 && cp >= 0xD800 && cp <= 0xDBFF && at + 2 < bytes.size()) {
            const uint32_t low = read(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
    }
    return true;
}

void AppendWide(std::string& out, uint32_t cp, TTextEncoding e) {
    const bool little = e == teUtf16LE || e == teUtf32LE;
    const auto unit = [&](uint32_t v, size_t size) {
        for (size_t k = 0; k < size; ++k)
            out += char((v >> (8 * (little ? k : size - 1 - k))) & 0xFF);
    };
    if (e == teUtf32LE || e == teUtf32BE) {
        unit(cp, 4);
    } else if (cp >= 0x10000) {
        unit(0xD800 + ((cp - 0x10000) >> 10), 2);
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF), 2);
    } else {
        unit(cp, 2);
    }
}

// Code-page text for the characters, or false when one of them is not in the code page.
bool ToCodePage(const std::u32string& chars, std::string& text) {
    std::string out;
    out.reserve(chars.size());
    for (uint32_t cp : chars) {
        char b;
        if (!TextCodePage::FromUnicode(cp, b))
            return false;
        out += b;
    }
    text = std::move(out);
    return true;
}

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

void TextCodePage::AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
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

namespace {

// The character of held text at `i`, moving `i` past it (see TFileEncoding::WideText).
uint32_t NextHeld(const std::string& held, bool utf8, size_t& i) {
    uint32_t cp;
    if (!utf8 || !NextUtf8(held, i, cp))
        cp = TextCodePage::ToUnicode(uint8_t(held[i++]));
    return cp;
}

} // namespace

namespace {

// A page whose characters are not told by their bytes is held as its own bytes, which this program
// cannot make for a character beyond ASCII: the code page's byte for it would stand for something
// else there, or begin another character. Where the first such unit of a text stands; npos where
// the page takes the text as it is.
template <typename Char>
size_t UntoldPageLacksAt(const TFileEncoding& encoding, std::basic_string_view<Char> text) {
    if (encoding.UntoldCharset.empty() || encoding.HeldAsUtf8)
        return std::basic_string_view<Char>::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::make_unsigned_t<Char>(text[i]) >= 0x80)
            return i;
    return std::basic_string_view<Char>::npos;
}

} // namespace

bool TFileEncoding::HeldText(const std::string& codePageText, std::string& held, uint32_t& missing) const {
    if (const size_t at = UntoldPageLacksAt(*this, std::string_view(codePageText)); at != std::string::npos) {
        missing = TextCodePage::ToUnicode(uint8_t(codePageText[at]));
        return false;
    }
    if (HeldAsUtf8) {
        held = TextCodePage::ToUtf8(codePageText);
        return true;
    }
    if (!LeadBytePage ||
        std::none_of(codePageText.begin(), codePageText.end(), [](char c) { return uint8_t(c) >= 0x80; })) {
        held = codePageText;
        return true;
    }
    // The program's letters beyond ASCII in the page's own code page: their bytes as they are
    // would be halves of other characters there.
    std::wstring wide;
    for (char c : codePageText)
        TextCodePage::AppendUtf16(wide, TextCodePage::ToUnicode(uint8_t(c)));
    return FromWideText(wide, held, missing);
}

std::u32string TFileEncoding::Characters(const std::string& held) const {
    std::u32string out;
    out.reserve(held.size());
    if (!HeldAsUtf8 && LeadBytePage) {
        const std::wstring wide = WideText(held);
        for (size_t i = 0; i < wide.size();) {
            const uint32_t unit = uint16_t(wide[i++]);
            const uint32_t low = i < wide.size() ? uint16_t(wide[i]) : 0;
            if (unit >= 0xD800 && unit <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
                out += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else
                out += unit;
        }
        return out;
    }
    for (size_t i = 0; i < held.size();)
        out += NextHeld(held, HeldAsUtf8, i);
    return out;
}

namespace {

// GB18030 through the platform's code page 54936 where it has one. Without it, its characters of
// one and two bytes are read as GBK (code page 936) and those of four bytes beyond the first
// plane by their rule of numbers; one of four bytes in the first plane, whose numbers only a
// table gives, is U+FFFD there.
bool PlatformHasGb18030() {
    static const bool has = IsValidCodePage(HeldChars::kGb18030Page) != 0;
    return has;
}

// The code point of GB18030's character of four bytes beyond the first plane (0x90308130 is
// U+10000, each byte counted from its least); 0 for one in the first plane or none.
uint32_t Gb18030FourByteCode(const char* b) {
    const uint32_t linear = ((uint32_t(uint8_t(b[0]) - 0x90) * 10 + uint32_t(b[1] - '0')) * 126 +
                             uint32_t(uint8_t(b[2]) - 0x81)) *
                                10 +
                            uint32_t(b[3] - '0');
    return uint8_t(b[0]) >= 0x90 && linear <= 0x10FFFF - 0x10000 ? 0x10000 + linear : 0;
}

void AppendGb18030FourBytes(std::string& out, uint32_t codePoint) {
    uint32_t linear = codePoint - 0x10000;
    char b[4];
    b[3] = char('0' + linear % 10);
    linear /= 10;
    b[2] = char(0x81 + linear % 126);
    linear /= 126;
    b[1] = char('0' + linear % 10);
    b[0] = char(0x90 + linear / 10);
    out.append(b, 4);
}

} // namespace

std::wstring TFileEncoding::WideText(const std::string& held) const {
    std::wstring out;
    if (!HeldAsUtf8 && LeadBytePage == HeldChars::kGb18030Page && !PlatformHasGb18030()) {
        size_t from = 0;
        const auto gbk = [&out, &held](size_t begin, size_t end) {
            if (end <= begin)
                return;
            const int n = MultiByteToWideChar(936, 0, held.data() + begin, int(end - begin), nullptr, 0);
            const size_t at = out.size();
            out.resize(at + size_t(std::max(n, 0)));
            if (n > 0)
                MultiByteToWideChar(936, 0, held.data() + begin, int(end - begin), out.data() + at, n);
        };
        for (size_t i = 0; i < held.size();) {
            if (!HeldChars::IsFourByteStart(LeadBytePage, held, i)) {
                i += size_t(HeldChars::LengthAt(held, *this, int32_t(i)));
                continue;
            }
            gbk(from, i);
            const uint32_t cp = Gb18030FourByteCode(held.data() + i);
            TextCodePage::AppendUtf16(out, cp ? cp : 0xFFFD);
            from = i += 4;
        }
        gbk(from, held.size());
        return out;
    }
    if (!HeldAsUtf8 && LeadBytePage) {
        // The page's bytes are characters of its own code page, not of the program's.
        const auto convert = [this, &out](const char* bytes, size_t size) {
            if (size == 0)
                return;
            const int n = MultiByteToWideChar(LeadBytePage, 0, bytes, int(size), nullptr, 0);
            const size_t at = out.size();
            out.resize(at + size_t(std::max(n, 0)));
            if (n > 0)
                MultiByteToWideChar(LeadBytePage, 0, bytes, int(size), out.data() + at, n);
        };
        // The platform reads a character of three bytes as another of two: it is read in the
        // platform's own form of it (EucJpOfPlatform). That form is a lead byte and a byte below
        // 0x80, which in EUC-JP is no character: such a pair in the page is the lead byte alone and
        // the ASCII character after it, never a character of JIS X 0212 the page does not hold.
        size_t from = 0;
        for (size_t i = 0; LeadBytePage == 20932 && i < held.size();) {
            const size_t length = size_t(HeldChars::LengthAt(held, *this, int32_t(i)));
            if (length == 3) {
                convert(held.data() + from, i - from);
                const size_t before = out.size();
                const char platform[2] = {held[i + 1], char(uint8_t(held[i + 2]) & 0x7F)};
                convert(platform, 2);
                if (out.size() != before + 1)
                    out.replace(before, std::wstring::npos, 1, L'\xFFFD');
                from = i += 3;
            } else if (HeldChars::IsLeadByte(LeadBytePage, uint8_t(held[i])) && i + 1 < held.size() &&
                       uint8_t(held[i + 1]) < 0x80) {
                convert(held.data() + from, i + 1 - from);
                from = i += 1;
            } else {
                i += length;
            }
        }
        convert(held.data() + from, held.size() - from);
        return out;
    }
    out.reserve(held.size());
    for (uint32_t cp : Characters(held))
        TextCodePage::AppendUtf16(out, cp);
    return out;
}

namespace {

// The code point of UTF-16 at `i`, moving `i` past it; a lone surrogate is no character: U+FFFD.
uint32_t NextWide(std::wstring_view wide, size_t end, size_t& i) {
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

size_t Utf8Size(uint32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

} // namespace

namespace {

// The bytes of one character (one or two UTF-16 units) in a double-byte code page; false when the
// code page has no character for it, rather than a look-alike or a question mark.
bool InLeadBytePage(uint32_t codePage, const wchar_t* units, int count, std::string& out) {
    char bytes[8];
    if (codePage == HeldChars::kGb18030Page) {
        // Every character has bytes in GB18030, and the platform takes no flag but this one for it.
        if (PlatformHasGb18030()) {
            const int n = WideCharToMultiByte(codePage, WC_ERR_INVALID_CHARS, units, count, bytes,
                                              int(sizeof bytes), nullptr, nullptr);
            if (n <= 0)
                return false;
            out.append(bytes, size_t(n));
            return true;
        }
        if (count == 2) {
            AppendGb18030FourBytes(out, 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) +
                                            (uint32_t(units[1]) - 0xDC00));
            return true;
        }
        // GBK's byte 0x80 (the euro sign) is no character of GB18030.
        if (units[0] == 0x20AC) {
            out += "\xA2\xE3";
            return true;
        }
        codePage = 936;
    }
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, count, bytes, int(sizeof bytes),
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out.append(bytes, size_t(n));
    return true;
}

// The platform's code page 20932 writes a character of JIS X 0212 as its two bytes with the
// second one's top bit clear (0xAB 0x31 for "\u00E9"). In EUC-JP it is 0x8F and both bytes with
// the top bit set (0x8F 0xAB 0xB1): the form other programs read, and the one every key here steps
// over whole (HeldChars::IsThreeByteStart). The platform's form would be two characters here, a lead
// byte alone and an ASCII one.
std::string EucJpOfPlatform(const std::string& platform) {
    std::string out;
    out.reserve(platform.size() + platform.size() / 2);
    for (size_t i = 0; i < platform.size(); ++i) {
        const uint8_t b = uint8_t(platform[i]);
        // 0x8E and a half-width katakana, or a lead byte and its trail byte.
        if ((b != 0x8E && (b < 0xA1 || b == 0xFF)) || i + 1 == platform.size()) {
            out += char(b);
            continue;
        }
        const uint8_t trail = uint8_t(platform[++i]);
        if (b != 0x8E && trail < 0x80)
            out += '\x8F';
        out += char(b);
        out += char(b != 0x8E ? trail | 0x80 : trail);
    }
    return out;
}

// UTF-16 text (up to `end`) in a double-byte code page; false, with `missing` the first character
// the code page lacks.
bool WideToLeadBytePage(uint32_t codePage, std::wstring_view wide, size_t end, std::string& held,
                        uint32_t& missing) {
    std::string out;
    // Without the platform's GB18030 its characters are made one at a time.
    if (codePage == HeldChars::kGb18030Page && !PlatformHasGb18030()) {
        for (size_t i = 0; i < end;) {
            const size_t from = i;
            const uint32_t cp = NextWide(wide, end, i);
            const bool lone = cp == 0xFFFD && wide[from] != 0xFFFD;
            if (lone || !InLeadBytePage(codePage, wide.data() + from, int(i - from), out)) {
                missing = cp;
                return false;
            }
        }
        held = std::move(out);
        return true;
    }
    if (end > 0) {
        // The whole text at once; only a text with a character the code page lacks is walked
        // to find which it is.
        BOOL usedDefault = FALSE;
        const bool gb18030 = codePage == HeldChars::kGb18030Page;
        const DWORD flags = gb18030 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
        BOOL* lacked = gb18030 ? nullptr : &usedDefault;
        const int n =
            WideCharToMultiByte(codePage, flags, wide.data(), int(end), nullptr, 0, nullptr, lacked);
        if (n > 0 && !usedDefault) {
            out.resize(size_t(n));
            WideCharToMultiByte(codePage, flags, wide.data(), int(end), out.data(), n, nullptr, lacked);
        }
        if (n <= 0 || usedDefault) {
            for (size_t i = 0; i < end;) {
                const size_t from = i;
                const uint32_t cp = NextWide(wide, end, i);
                std::string bytes;
                // A lone surrogate (U+FFFD from NextWide) is no character of any code page.
                const bool lone = cp == 0xFFFD && wide[from] != 0xFFFD;
                if (lone || !InLeadBytePage(codePage, wide.data() + from, int(i - from), bytes)) {
                    missing = cp;
                    return false;
                }
            }
            // Every character alone has bytes, but the whole did not convert.
            missing = 0xFFFD;
            return false;
        }
    }
    held = codePage == 20932 ? EucJpOfPlatform(out) : std::move(out);
    return true;
}

} // namespace

bool TFileEncoding::FromWideText(std::wstring_view wide, std::string& held, uint32_t& missing) const {
    const size_t end = std::min(wide.find(L'\0'), wide.size());
    if (size_t at = UntoldPageLacksAt(*this, wide.substr(0, end)); at != std::wstring_view::npos) {
        missing = NextWide(wide, end, at);
        return false;
    }
    if (!HeldAsUtf8 && LeadBytePage)
        return WideToLeadBytePage(LeadBytePage, wide, end, held, missing);
    // The bytes are counted first and written into a string of that size: a paste of a hundred
    // megabytes is neither grown byte by byte nor held at three times its size.
    // Plain ASCII, most of any text, is taken four characters at a time.
    static_assert(sizeof(wchar_t) == 2);
    constexpr uint64_t kHigh = 0xFF80FF80FF80FF80ull;
    auto asciiRun = [&wide, end](size_t i) {
        uint64_t four;
        while (end - i >= 4 && (std::memcpy(&four, wide.data() + i, 8), (four & kHigh) == 0))
            i += 4;
        return i;
    };
    size_t size = end;
    if (HeldAsUtf8) {
        size = 0;
        for (size_t i = 0; i < end;) {
            const size_t run = asciiRun(i);
            size += run - i;
            i = run;
            if (i < end)
                size += uint16_t(wide[i]) < 0x80 ? (++i, 1) : Utf8Size(NextWide(wide, end, i));
        }
    }
    std::string out(size, '\0');
    char* o = out.data();
    for (size_t i = 0; i < end;) {
        for (const size_t run = asciiRun(i); i < run; i += 4, o += 4) {
            uint64_t four;
            std::memcpy(&four, wide.data() + i, 8);
            o[0] = char(four);
            o[1] = char(four >> 16);
            o[2] = char(four >> 32);
            o[3] = char(four >> 48);
        }
        if (i >= end)
            break;
        if (uint16_t(wide[i]) < 0x80) {
            *o++ = char(wide[i++]);
            continue;
        }
        const uint32_t cp = NextWide(wide, end, i);
        if (HeldAsUtf8) {
            std::string bytes;
            TextCodePage::AppendUtf8(bytes, cp);
            for (char b : bytes)
                *o++ = b;
            continue;
        }
        char b;
        if (!TextCodePage::FromUnicode(cp, b)) {
            missing = cp;
            return false;
        }
        *o++ = b;
    }
    out.resize(size_t(o - out.data()));
    held = std::move(out);
    return true;
}

namespace {

// The characters of a double-byte page's bytes that stand alone, in the program's code page, and
// back, read once from the platform: a view of the page maps each of its bytes. -1 where a code
// page lacks the other's character; a lead byte of the page is the program's character of none.
struct TSingleBytes {
    uint32_t codePage;
    std::array<int16_t, 256> toProgram, fromProgram;
};

const TSingleBytes& SingleBytesOf(uint32_t codePage) {
    static const std::array<TSingleBytes, 6> tables = [] {
        // GB18030's only bytes alone beyond ASCII are none (0x80 and 0xFF begin no character).
        std::array<TSingleBytes, 6> t{{{932, {}, {}},
                                       {936, {}, {}},
                                       {949, {}, {}},
                                       {950, {}, {}},
                                       {20932, {}, {}},
                                       {HeldChars::kGb18030Page, {}, {}}}};
        for (TSingleBytes& table : t) {
            table.toProgram.fill(-1);
            table.fromProgram.fill(-1);
            for (int b = 0; b < 0x100; ++b) {
                const char byte = char(b);
                wchar_t wide = 0;
                if (b < 0x80)
                    table.toProgram[size_t(b)] = table.fromProgram[size_t(b)] = int16_t(b);
                else if (table.codePage != HeldChars::kGb18030Page &&
                         !HeldChars::IsLeadByte(table.codePage, uint8_t(b)) &&
                         MultiByteToWideChar(table.codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
                    if (char own; TextCodePage::FromUnicode(uint16_t(wide), own)) {
                        table.toProgram[size_t(b)] = uint8_t(own);
                        table.fromProgram[uint8_t(own)] = int16_t(b);
                    }
            }
        }
        return t;
    }();
    for (const TSingleBytes& table : tables)
        if (table.codePage == codePage)
            return table;
    return tables[0];
}

} // namespace

std::string TFileEncoding::CodePageView(const std::string& held, char unknown,
                                        std::vector<int32_t>* offsets) const {
    if (offsets)
        offsets->clear();
    if (!HasMultiByteChars()) {
        if (offsets)
            for (size_t i = 0; i <= held.size(); ++i)
                offsets->push_back(int32_t(i));
        return held;
    }
    std::string out;
    out.reserve(held.size());
    for (size_t i = 0; i < held.size();) {
        if (offsets)
            offsets->push_back(int32_t(i));
        if (!HeldAsUtf8) {
            // A double-byte character is no character of the program's code page; a byte alone is
            // a character of the page's code page, which the program's may hold under another byte.
            const int32_t n = HeldChars::LengthAt(held, *this, int32_t(i));
            const int16_t own = n > 1 ? -1 : SingleBytesOf(LeadBytePage).toProgram[uint8_t(held[i])];
            out += own < 0 ? unknown : char(own);
            i += size_t(n);
            continue;
        }
        char b;
        out += TextCodePage::FromUnicode(NextHeld(held, true, i), b) ? b : unknown;
    }
    if (offsets)
        offsets->push_back(int32_t(held.size()));
    return out;
}

std::string
TFileEncoding::ChangeCodePageText(const std::string& held,
                                  const std::function<std::string(const std::string&)>& routine) const {
    if (!HasMultiByteChars())
        return routine(held);
    // Each character outside the code page stands in the view as a byte no routine changes, and
    // no word delimiter.
    std::vector<int32_t> offsets;
    const std::string view = CodePageView(held, TextCodePage::kLacked, &offsets);
    const std::string changed = routine(view);
    if (changed.size() != view.size())
        return held;
    std::string out;
    out.reserve(held.size());
    for (size_t k = 0; k < view.size(); ++k) {
        if (changed[k] == view[k])
            out.append(held, size_t(offsets[k]), size_t(offsets[k + 1] - offsets[k]));
        else if (HeldAsUtf8)
            TextCodePage::AppendUtf8(out, TextCodePage::ToUnicode(uint8_t(changed[k])));
        // A character the page holds in no byte of its own, or only in a lead byte (which would
        // swallow the byte after it), stays as it was.
        else if (const int16_t own = SingleBytesOf(LeadBytePage).fromProgram[uint8_t(changed[k])]; own >= 0)
            out += char(own);
        else
            out.append(held, size_t(offsets[k]), size_t(offsets[k + 1] - offsets[k]));
    }
    return out;
}

TCodePageLine::TCodePageLine(const TFileEncoding& encoding, const std::string& held) {
    FText = encoding.CodePageView(held, TextCodePage::kLacked, &FOffsets);
}

int32_t TCodePageLine::ToView(int32_t held) const {
    if (held >= FOffsets.back())
        return int32_t(FText.size()) + held - FOffsets.back();
    return int32_t(std::lower_bound(FOffsets.begin(), FOffsets.end(), held) - FOffsets.begin());
}

int32_t TCodePageLine::ToHeld(int32_t view) const {
    if (view >= int32_t(FText.size()))
        return FOffsets.back() + view - int32_t(FText.size());
    return FOffsets[size_t(std::max(view, 0))];
}

namespace {

// Index of the first byte from `from` with its high bit set, the size when there is none; eight
// bytes are looked at together, as a large file's bytes are mostly below 128.
size_t FindHighByte(std::string_view s, size_t from) {
    size_t i = from;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < s.size() && uint8_t(s[i]) < 0x80)
        ++i;
    return i;
}

// The code-page text of UTF-8 bytes from `from`, made in one pass without a copy of the characters
// between: false when the bytes are not strict UTF-8 (`valid` false) or hold a character the code
// page lacks (`valid` true).
bool Utf8ToCodePage(const std::string& bytes, size_t from, std::string& out, bool& valid) {
    out.clear();
    out.reserve(bytes.size() - from);
    bool fits = true;
    for (size_t i = from; i < bytes.size();) {
        const size_t high = FindHighByte(bytes, i);
        if (fits)
            out.append(bytes, i, high - i);
        i = high;
        if (i == bytes.size())
            break;
        uint32_t cp;
        char b;
        if (!NextUtf8(bytes, i, cp)) {
            valid = false;
            std::string().swap(out);
            return false;
        }
        if (fits && !TextCodePage::FromUnicode(cp, b)) {
            fits = false;
            std::string().swap(out);
        }
        if (fits)
            out += b;
    }
    valid = true;
    return fits;
}

} // namespace

uint32_t LeadBytePageOf(const std::string& charset) {
    static const struct {
        const char* name;
        uint32_t codePage;
    } pages[] = {
        {"euc-kr", 949},
        {"cseuckr", 949},
        {"csksc56011987", 949},
        {"iso-ir-149", 949},
        {"korean", 949},
        {"ks_c_5601-1987", 949},
        {"ks_c_5601-1989", 949},
        {"ksc5601", 949},
        {"ksc_5601", 949},
        {"windows-949", 949},
        {"cp949", 949},
        {"uhc", 949},
        {"euc-jp", 20932},
        {"x-euc-jp", 20932},
        {"cseucpkdfmtjapanese", 20932},
        {"shift_jis", 932},
        {"shift-jis", 932},
        {"sjis", 932},
        {"x-sjis", 932},
        {"ms_kanji", 932},
        {"ms932", 932},
        {"csshiftjis", 932},
        {"windows-31j", 932},
        {"cp932", 932},
        {"gbk", 936},
        {"x-gbk", 936},
        {"gb2312", 936},
        {"csgb2312", 936},
        {"gb_2312", 936},
        {"gb_2312-80", 936},
        {"csiso58gb231280", 936},
        {"iso-ir-58", 936},
        {"chinese", 936},
        {"euc-cn", 936},
        {"x-euc-cn", 936},
        {"cp936", 936},
        {"windows-936", 936},
        {"gb18030", HeldChars::kGb18030Page},
        {"big5", 950},
        {"csbig5", 950},
        {"cn-big5", 950},
        {"x-x-big5", 950},
        {"big5-hkscs", 950},
        {"cp950", 950},
    };
    for (const auto& p : pages)
        if (charset == p.name)
            return p.codePage;
    return 0;
}

bool FormOfCharset(const std::string& charset, TFileEncoding& form) {
    form = TFileEncoding();
    if (charset == "utf-8" || charset == "utf8") {
        form.Encoding = teUtf8;
        return true;
    }
    // The names browsers read as the code page itself.
    static const char* const codePage[] = {
        "windows-1252", "cp1252",          "x-cp1252", "iso-8859-1", "iso8859-1",     "iso88591",
        "iso_8859-1",   "iso_8859-1:1987", "latin1",   "l1",         "cp819",         "ibm819",
        "iso-ir-100",   "csisolatin1",     "us-ascii", "ascii",      "ansi_x3.4-1968"};
    if (std::find(std::begin(codePage), std::end(codePage), charset) != std::end(codePage))
        return true;
    form.LeadBytePage = LeadBytePageOf(charset);
    return form.LeadBytePage != 0;
}

bool DeclaredFormOfNewText(std::string_view head, bool beyondAscii, TFileEncoding& form,
                           std::string& declared) {
    form = TFileEncoding();
    declared = DeclaredCharset(head);
    if (declared.empty())
        return true;
    TFileEncoding named;
    const bool held = FormOfCharset(declared, named);
    // Code-page letters beyond ASCII are other characters in a set of one- and two-byte ones.
    if (held && named.LeadBytePage == 0) {
        form = named;
        return true;
    }
    if (beyondAscii)
        return false;
    form = named;
    return true;
}

namespace {
struct TMark {
    const char* bytes;
    size_t size;
    TTextEncoding encoding;
};

// The byte-order mark the bytes begin with, null when none.
const TMark* FindMark(std::string_view bytes) {
    // UTF-32 LE before UTF-16 LE: its mark begins with the other's.
    static const TMark marks[] = {
        {"\xFF\xFE\0\0", 4, teUtf32LE}, {"\0\0\xFE\xFF", 4, teUtf32BE}, {"\xEF\xBB\xBF", 3, teUtf8},
        {"\xFF\xFE", 2, teUtf16LE},     {"\xFE\xFF", 2, teUtf16BE},
    };
    for (const TMark& m : marks)
        if (StartsWith(bytes, m.bytes, m.size))
            return &m;
    return nullptr;
}

// The form of two or four bytes a unit the bytes are in: by their mark, or, without one, UTF-16 by
// the look of its bytes; teCodePage for any other text.
TTextEncoding WideFormOf(std::string_view bytes, const TMark* mark) {
    if (mark)
        return mark->encoding == teUtf8 ? teCodePage : mark->encoding;
    switch (UnmarkedUtf16(bytes)) {
    case TUnmarkedUtf16::LittleEndian:
        return teUtf16LE;
    case TUnmarkedUtf16::BigEndian:
        return teUtf16BE;
    case TUnmarkedUtf16::None:
        break;
    }
    return teCodePage;
}
} // namespace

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

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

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
                    pending = "+";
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

bool FileBytesAreText(std::string_view bytes, TFileEncoding& form, size_t& from) {
    const TMark* mark = FindMark(bytes);
    if (WideFormOf(bytes, mark) != teCodePage)
        return false;
    from = mark ? mark->size : 0;
    const bool multiByte = FindHighByte(bytes, from) < bytes.size();
    const std::string declared = mark ? std::string() : DeclaredCharset(bytes);
    const bool declaredUtf8 = declared == "utf-8" || declared == "utf8";
    form = TFileEncoding();
    // A page that names another character set is that set, whatever its bytes look like.
    if (!mark && !declaredUtf8 && (!declared.empty() || !multiByte)) {
        form.LeadBytePage = LeadBytePageOf(declared);
        if (CharsetHidesCharacters(declared))
            form.UntoldCharset = declared;
        return true;
    }
    // UTF-8 of nothing but the first 128 characters: the same bytes in the code page.
    if (multiByte)
        return false;
    form.Encoding = teUtf8;
    form.Bom = mark != nullptr;
    return true;
}

TFileEncoding DecodeFileText(std::string bytes, std::string& text) {
    TFileEncoding result;
    size_t start = 0;
    if (FileBytesAreText(bytes, result, start)) {
        text = std::move(bytes);
        text.erase(0, start);
        return result;
    }
    const TMark* mark = FindMark(bytes);
    if (const TTextEncoding wide = WideFormOf(bytes, mark); wide != teCodePage) {
        result.Encoding = wide;
        result.Bom = mark != nullptr;
        std::u32string chars;
        if (!DecodeWide(bytes, mark ? mark->size : 0, wide, chars)) {
            text = std::move(bytes);
            return TFileEncoding{teCodePage, false, false, true};
        }
        if (!ToCodePage(chars, text)) {
            result.HeldAsUtf8 = true;
            text.clear();
            for (uint32_t cp : chars)
                TextCodePage::AppendUtf8(text, cp);
        }
        return result;
    }
    // UTF-8 with characters beyond the first 128 (by its mark or its page's word), or bytes that
    // may be: held as code-page characters where they all fit.
    const size_t from = mark ? mark->size : 0;
    const std::string declared = mark ? std::string() : DeclaredCharset(bytes);
    const bool named = mark || declared == "utf-8" || declared == "utf8";
    bool valid = true;
    std::string converted;
    const bool fits = Utf8ToCodePage(bytes, from, converted, valid);
    if (!named && !valid) {
        text = std::move(bytes);
        return result;
    }
    result.Encoding = teUtf8;
    result.Bom = mark != nullptr;
    result.HeldAsUtf8 = !fits;
    if (fits) {
        text = std::move(converted);
    } else {
        text = std::move(bytes);
        text.erase(0, from);
    }
    return result;
}

std::string FileTextMark(const TFileEncoding& e) {
    std::string mark;
    if (e.Encoding == teUtf8) {
        if (e.Bom)
            mark = "\xEF\xBB\xBF";
    } else if (IsUnicodeForm(e.Encoding) && e.Bom) {
        AppendWide(mark, 0xFEFF, e.Encoding);
    }
    return mark;
}

bool FileBytesAreHeldText(const TFileEncoding& e) {
    return !IsUnicodeForm(e.Encoding) || (e.Encoding == teUtf8 && e.HeldAsUtf8);
}

void AppendFileText(std::string& out, std::string_view text, const TFileEncoding& e) {
    if (FileBytesAreHeldText(e)) {
        out.append(text);
        return;
    }
    if (e.Encoding == teUtf8) {
        TextCodePage::AppendUtf8Text(out, text);
        return;
    }
    const std::string held(text);
    out.reserve(out.size() + held.size() * 2);
    for (size_t i = 0; i < held.size();)
        AppendWide(out, NextHeld(held, e.HeldAsUtf8, i), e.Encoding);
}

std::string EncodeFileText(const std::string& text, const TFileEncoding& e) {
    std::string out = FileTextMark(e);
    out.reserve(out.size() + text.size() + text.size() / 8);
    AppendFileText(out, text, e);
    return out;
}

std::string EncodeFileText(std::string&& text, const TFileEncoding& e) {
    if (FileBytesAreHeldText(e) && FileTextMark(e).empty())
        return std::move(text);
    return EncodeFileText(static_cast<const std::string&>(text), e);
}

#include "controls/textmodel/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "framework/core/CharsetLabels.h"
#include "framework/core/CodePage.h"
#include "framework/core/DeclaredCharset.h"

namespace {

// The set a page names is UTF-8, under any of its names.
bool NamesUtf8(const std::string& charset) {
    const TCharsetOfLabel* set = CharsetOfLabel(charset);
    return set && set->codePage == 65001;
}

bool IsUnicodeForm(TTextEncoding e) {
    return e != teCodePage;
}

// The code point of strict UTF-8 at `i` (no overlong forms, no surrogates, nothing past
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
        if (!TextCodePage::NextUtf8(bytes, i, cp)) {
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

bool FormOfCharset(const std::string& charset, TFileEncoding& form) {
    form = TFileEncoding();
    if (NamesUtf8(charset)) {
        form.Encoding = teUtf8;
        return true;
    }
    // The names browsers read as the code page itself.
    if (const TCharsetOfLabel* set = CharsetOfLabel(charset); set && set->codePage == ProgramCodePage)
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

// The form of two or four bytes a unit the bytes are in: by their mark, or, without one, by the look
// of its bytes where every sign agrees; teCodePage for any other text, and for one that only looks
// like such a form (`unholdable`).
TTextEncoding WideFormOf(std::string_view bytes, const TMark* mark, bool& unholdable) {
    unholdable = false;
    if (mark)
        return mark->encoding == teUtf8 ? teCodePage : mark->encoding;
    switch (UnmarkedUtf16(bytes)) {
    case TUnmarkedUtf16::LittleEndian:
        return teUtf16LE;
    case TUnmarkedUtf16::BigEndian:
        return teUtf16BE;
    case TUnmarkedUtf16::Utf32LittleEndian:
        return teUtf32LE;
    case TUnmarkedUtf16::Utf32BigEndian:
        return teUtf32BE;
    case TUnmarkedUtf16::Unholdable:
        unholdable = true;
        break;
    case TUnmarkedUtf16::None:
        break;
    }
    return teCodePage;
}
} // namespace

bool FileBytesAreText(std::string_view bytes, TFileEncoding& form, size_t& from) {
    const TMark* mark = FindMark(bytes);
    if (bool unholdable = false; WideFormOf(bytes, mark, unholdable) != teCodePage || unholdable)
        return false;
    from = mark ? mark->size : 0;
    const bool multiByte = FindHighByte(bytes, from) < bytes.size();
    const std::string declared = mark ? std::string() : DeclaredCharset(bytes);
    const bool declaredUtf8 = NamesUtf8(declared);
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
    bool unholdable = false;
    const TTextEncoding wide = WideFormOf(bytes, mark, unholdable);
    if (unholdable) {
        // Neither its characters nor its bytes can be edited without breaking the other reading.
        text = std::move(bytes);
        return TFileEncoding{teCodePage, false, false, true};
    }
    if (wide != teCodePage) {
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
    const bool named = mark || NamesUtf8(declared);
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
        AppendWide(out, TextCodePage::NextHeld(held, e.HeldAsUtf8, i), e.Encoding);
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

#include "engine/utils/UnicodeText.h"

#include <windows.h>

#include <cstdint>
#include <new>

#include "framework/core/CodePage.h"
#include "framework/core/DeclaredCharset.h"

namespace zel::text {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

uint32_t unitAt(const unsigned char* p, size_t width, bool bigEndian) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(p[bigEndian ? width - 1 - i : i]) << (8 * i);
    return v;
}

// The platform's conversion of wide text to a code page: empty text for an empty input, and
// false when it refuses or memory runs out.
bool narrow(const std::wstring& wide, UINT codePage, DWORD flags, std::string& out, bool* lossy) {
    out.clear();
    if (wide.empty())
        return true;
    BOOL usedDefault = FALSE;
    BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, used);
    if (n <= 0)
        return false;
    out.resize(static_cast<size_t>(n));
    if (WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                            nullptr, used) != n)
        return false;
    if (lossy)
        *lossy = usedDefault != FALSE;
    return true;
}

} // namespace

UnicodeForm unicodeForm(const char* bytes, size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return UnicodeForm::Utf32LE;
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return UnicodeForm::Utf32BE;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return UnicodeForm::Utf16LE;
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return UnicodeForm::Utf16BE;
    return UnicodeForm::None;
}

UnicodeForm unmarkedForm(const char* bytes, size_t size, bool* unholdable) {
    const TUnmarkedUtf16 form = UnmarkedUtf16(std::string_view(bytes, size));
    if (unholdable)
        *unholdable = form == TUnmarkedUtf16::Unholdable;
    switch (form) {
    case TUnmarkedUtf16::LittleEndian:
        return UnicodeForm::Utf16LE;
    case TUnmarkedUtf16::BigEndian:
        return UnicodeForm::Utf16BE;
    case TUnmarkedUtf16::Utf32LittleEndian:
        return UnicodeForm::Utf32LE;
    case TUnmarkedUtf16::Utf32BigEndian:
        return UnicodeForm::Utf32BE;
    case TUnmarkedUtf16::Unholdable:
    case TUnmarkedUtf16::None:
        break;
    }
    return UnicodeForm::None;
}

std::wstring unicodeToWide(const std::string& bytes, UnicodeForm form) {
    const size_t width = markSize(form);
    const bool wide32 = width == 4;
    const bool bigEndian = form == UnicodeForm::Utf16BE || form == UnicodeForm::Utf32BE;
    std::wstring wide;
    wide.reserve(bytes.size() / width + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + width <= bytes.size(); i += width) {
        const uint32_t unit = unitAt(p + i, width, bigEndian);
        if (!wide32) {
            wide.push_back(static_cast<wchar_t>(unit));
        } else if (unit >= 0x10000 && unit <= 0x10FFFF) {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((unit - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((unit - 0x10000) & 0x3FF)));
        } else {
            const bool character = unit < 0xD800 || (unit > 0xDFFF && unit < 0x10000);
            wide.push_back(character ? static_cast<wchar_t>(unit) : kReplacement);
        }
    }
    if (i < bytes.size())
        wide.push_back(kReplacement);
    return wide;
}

size_t markSize(UnicodeForm form) {
    switch (form) {
    case UnicodeForm::None:
        return 0;
    case UnicodeForm::Utf16LE:
    case UnicodeForm::Utf16BE:
        return 2;
    case UnicodeForm::Utf32LE:
    case UnicodeForm::Utf32BE:
        return 4;
    }
    return 0;
}

bool decodeUnicode(std::string& bytes, UnicodeForm form, unsigned* heldPage) {
    if (heldPage)
        *heldPage = ProgramCodePage;
    if (form == UnicodeForm::None)
        return true;
    try {
        const std::wstring wide = unicodeToWide(bytes, form);
        // Lone surrogates have no place in the program's code page and become U+FFFD in UTF-8.
        std::string out;
        bool lossy = true;
        if (!narrow(wide, ProgramCodePage, WC_NO_BEST_FIT_CHARS, out, &lossy) || lossy) {
            if (!narrow(wide, CP_UTF8, 0, out, nullptr))
                return false;
            if (heldPage)
                *heldPage = CP_UTF8;
        }
        bytes.swap(out);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {

void appendUnit(std::string& out, uint32_t unit, size_t width, bool bigEndian) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((unit >> (8 * (bigEndian ? width - 1 - i : i))) & 0xFF));
}

} // namespace

std::string unicodeMark(UnicodeForm form) {
    std::string mark;
    if (form != UnicodeForm::None)
        appendUnit(mark, 0xFEFF, markSize(form),
                   form == UnicodeForm::Utf16BE || form == UnicodeForm::Utf32BE);
    return mark;
}

bool appendUnicode(std::string& out, const char* text, size_t length, unsigned heldPage, UnicodeForm form) {
    if (form == UnicodeForm::None) {
        out.append(text, length);
        return true;
    }
    if (length == 0)
        return true;
    if (length > 0x7FFFFFF0u)
        return false;
    try {
        // Strict for UTF-8: a byte that begins no character would otherwise become U+FFFD unseen.
        const DWORD flags = heldPage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int n = MultiByteToWideChar(heldPage, flags, text, static_cast<int>(length), nullptr, 0);
        if (n <= 0)
            return false;
        std::wstring wide(static_cast<size_t>(n), L'\0');
        if (MultiByteToWideChar(heldPage, flags, text, static_cast<int>(length), wide.data(), n) != n)
            return false;
        const size_t width = markSize(form);
        const bool bigEndian = form == UnicodeForm::Utf16BE || form == UnicodeForm::Utf32BE;
        std::string bytes;
        bytes.reserve(wide.size() * width);
        for (size_t i = 0; i < wide.size(); ++i) {
            uint32_t unit = static_cast<uint16_t>(wide[i]);
            if (width == 4 && unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() &&
                static_cast<uint16_t>(wide[i + 1]) >= 0xDC00 &&
                static_cast<uint16_t>(wide[i + 1]) <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<uint16_t>(wide[i + 1]) - 0xDC00);
                ++i;
            }
            appendUnit(bytes, unit, width, bigEndian);
        }
        out += bytes;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool isOneCharacter(std::string_view text, unsigned codePage) {
    // A character is at most four bytes in every code page the engine holds text in.
    if (text.empty() || text.size() > 4)
        return false;
    const auto first = static_cast<BYTE>(text[0]);
    const bool utf8 = codePage == CP_UTF8;
    if (text.size() == 1)
        return utf8 ? first < 0x80 : !IsDBCSLeadByteEx(codePage, first);
    if (!utf8 && !IsDBCSLeadByteEx(codePage, first))
        return false;
    // The platform tells broken sequences (MB_ERR_INVALID_CHARS): overlong forms, surrogates, a
    // trail byte that belongs to no lead byte convert to nothing.
    wchar_t units[4];
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                                      static_cast<int>(text.size()), units, 4);
    return n == 1 ||
           (n == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF);
}

bool isUtf8(std::string_view text) {
    if (text.empty())
        return true;
    if (text.size() > 0x7FFFFFFF)
        return false;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                               nullptr, 0) > 0;
}

bool isDoubleBytePage(unsigned codePage) {
    if (codePage == CP_UTF8)
        return false;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)))
            return true;
    return false;
}

} // namespace zel::text

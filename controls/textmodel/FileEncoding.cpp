#include "controls/textmodel/TextEncoding.h"

#include <algorithm>
#include <cstring>

#include "controls/textmodel/HeldForm.h"
#include "controls/textmodel/LeadBytePages.h"
#include "framework/core/CodePage.h"

using TextCodePage::NextHeld;
using TextCodePage::NextWide;
using TextCodePage::Utf8Size;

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

std::wstring TFileEncoding::WideText(const std::string& held) const {
    if (!HeldAsUtf8 && LeadBytePage)
        return LeadBytePages::ToWide(held, *this);
    std::wstring out;
    out.reserve(held.size());
    for (uint32_t cp : Characters(held))
        TextCodePage::AppendUtf16(out, cp);
    return out;
}

bool TFileEncoding::FromWideText(std::wstring_view wide, std::string& held, uint32_t& missing) const {
    const size_t end = std::min(wide.find(L'\0'), wide.size());
    if (size_t at = UntoldPageLacksAt(*this, wide.substr(0, end)); at != std::wstring_view::npos) {
        missing = NextWide(wide, end, at);
        return false;
    }
    if (!HeldAsUtf8 && LeadBytePage)
        return LeadBytePages::FromWide(LeadBytePage, wide, end, held, missing);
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
            const LeadBytePages::TSingleBytes& single = LeadBytePages::SingleBytesOf(LeadBytePage);
            // A Vietnamese letter written as its letter and its tone is the whole letter, as
            // the set may write it too: a search finds it in either form.
            if (const int whole =
                    LeadBytePage == 1258 && i + 1 < held.size()
                        ? LeadBytePages::WholeVietnameseLetter(uint8_t(held[i]), uint8_t(held[i + 1]))
                        : -1;
                whole >= 0 && single.toProgram[size_t(whole)] >= 0) {
                out += char(single.toProgram[size_t(whole)]);
                i += 2;
                continue;
            }
            const int16_t own = n > 1 ? -1 : single.toProgram[uint8_t(held[i])];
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

std::string TFileEncoding::ChangeCase(const std::string& held, TCaseChange change,
                                      const std::bitset<256>& delimiters) const {
    if (!HasMultiByteChars())
        return ChangeCaseIn(ProgramCodePage, held, change, &delimiters);
    // A set the system lacks goes the way of the sets of several bytes below: its letters of ASCII
    // change, and its bytes beyond ASCII stay as they are.
    if (!HeldAsUtf8 && LeadBytePages::IsOneBytePage(LeadBytePage) &&
        !LeadBytePages::SystemLacks(LeadBytePage)) {
        // The page's bytes are its characters: its letters change case by its own set, never
        // into the letter the program's code page has at the same byte.
        std::string changed = ChangeCaseIn(LeadBytePage, held, change, &delimiters);
        return changed.size() == held.size() ? changed : held;
    }
    // Each character as the page's own rules cut it, which hold also where the platform has no
    // code page of the set (its letters of ASCII then change, and no byte ending another
    // character): in a page's own set one of one or two bytes by the set, a longer one as it is;
    // in held UTF-8 each by its characters, where a letter may change its length.
    std::string out;
    out.reserve(held.size());
    bool afterDelimiter = true;
    for (size_t i = 0; i < held.size();) {
        const size_t from = i;
        uint32_t c = 0;
        bool delimiter = false;
        if (HeldAsUtf8) {
            c = NextHeld(held, true, i);
            char b;
            delimiter = TextCodePage::FromUnicode(c, b) && delimiters.test(uint8_t(b));
        } else {
            i += size_t(std::max(HeldChars::LengthAt(held, *this, int32_t(i)), 1));
            delimiter = i - from == 1 && delimiters.test(uint8_t(held[from]));
        }
        TCaseChange kind = change;
        if (change == TCaseChange::Capitalize)
            kind = !delimiter && afterDelimiter ? TCaseChange::Upper : TCaseChange::Lower;
        afterDelimiter = delimiter;
        const std::string_view one(held.data() + from, i - from);
        if (HeldAsUtf8) {
            if (const uint32_t changed = CaseChangeOf(kind, c); changed != c)
                TextCodePage::AppendUtf8(out, changed);
            else
                out += one;
        } else if (const std::string changed = one.size() <= 2
                                                   ? ChangeCaseIn(LeadBytePage, std::string(one), kind)
                                                   : std::string(one);
                   changed.size() == one.size()) {
            out += changed;
        } else {
            out += one;
        }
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

#include "controls/textmodel/LeadBytePages.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/textmodel/HeldForm.h"
#include "controls/textmodel/TextEncoding.h"
#include "framework/core/CharsetLabels.h"
#include "framework/core/CodePage.h"

using TextCodePage::NextWide;

namespace {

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

// The bytes of one character (one or two UTF-16 units) in a double-byte code page; false when the
// code page has no character for it, rather than a look-alike or a question mark.
bool InLeadBytePage(uint32_t codePage, const wchar_t* units, int count, std::string& out) {
    char bytes[8];
    if (codePage == HeldChars::kGb18030Page) {
        // Every character has bytes in GB18030, and the platform takes no flag but this one for it.
        if (LeadBytePages::PlatformHasGb18030()) {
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

// One character in a code page by the platform, neither a look-alike nor a question mark.
bool OneInPage(uint32_t codePage, wchar_t c, std::string& out) {
    char b[8];
    BOOL usedDefault = FALSE;
    const int n =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, b, int(sizeof b), nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out.append(b, size_t(n));
    return true;
}

bool IsCombiningMark(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF);
}

// windows-1258 holds a Vietnamese letter with its tone as a letter it has and a combining mark
// after it ("\u1EA1" as "a" and 0xF2, "\u1EBF" as "\u00EA" and 0xEC), as the platform's own
// conversion of that code page writes it; the platform turns a whole letter it lacks into a
// question mark, so the letter is taken apart here: its canonical decomposition, of which the
// marks the set has no letter with are written as their own combining bytes. `cluster` is a
// character and the combining marks after it; false where the set cannot hold it so.
bool InVietnamesePage(std::wstring_view cluster, std::string& out) {
    wchar_t nfd[16];
    const int n =
        NormalizeString(NormalizationD, cluster.data(), int(cluster.size()), nfd, int(std::size(nfd)));
    if (n < 1 || n > 5)
        return false;
    const int marks = n - 1;
    // The letter with as many of its marks as the set has such a letter for, in their order, then
    // the others.
    for (int size = marks; size >= 0; --size) {
        for (int chosen = (1 << marks) - 1; chosen >= 0; --chosen) {
            if (std::popcount(unsigned(chosen)) != size)
                continue;
            std::wstring joined(1, nfd[0]), rest;
            for (int k = 0; k < marks; ++k)
                ((chosen >> k) & 1 ? joined : rest) += nfd[1 + k];
            wchar_t nfc[8];
            const int m =
                NormalizeString(NormalizationC, joined.data(), int(joined.size()), nfc, int(std::size(nfc)));
            std::string bytes;
            if (m != 1 || !OneInPage(1258, nfc[0], bytes))
                continue;
            bool all = true;
            for (const wchar_t mark : rest)
                all = all && OneInPage(1258, mark, bytes);
            if (all) {
                out += bytes;
                return true;
            }
        }
    }
    return false;
}

// Text in windows-1258, letter by letter (InVietnamesePage); false, with `missing` the first
// character it cannot hold.
bool InVietnamesePage(std::wstring_view wide, size_t end, std::string& held, uint32_t& missing) {
    std::string out;
    for (size_t i = 0; i < end;) {
        const size_t from = i;
        const uint32_t cp = NextWide(wide, end, i);
        while (i < end && IsCombiningMark(uint16_t(wide[i])))
            ++i;
        const bool lone = cp == 0xFFFD && wide[from] != 0xFFFD;
        if (lone || !InVietnamesePage(wide.substr(from, i - from), out)) {
            missing = cp;
            return false;
        }
    }
    held = std::move(out);
    return true;
}

// A page in a set of one byte a character that the system has no code page for is held as its
// bytes: only ASCII, whose bytes are the same in every such set, is known to be a character there.
bool InLackedPage(std::wstring_view wide, size_t end, std::string& held, uint32_t& missing) {
    std::string out;
    out.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        if (uint16_t(wide[i]) >= 0x80) {
            missing = NextWide(wide, end, i);
            return false;
        }
        out += char(wide[i]);
    }
    held = std::move(out);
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

} // namespace

// GB18030 through the platform's code page 54936 where it has one. Without it, its characters of
// one and two bytes are read as GBK (code page 936) and those of four bytes beyond the first
// plane by their rule of numbers; one of four bytes in the first plane, whose numbers only a
// table gives, is U+FFFD there.
bool LeadBytePages::PlatformHasGb18030() {
    static const bool has = IsValidCodePage(HeldChars::kGb18030Page) != 0;
    return has;
}

int LeadBytePages::WholeVietnameseLetter(uint8_t letter, uint8_t tone) {
    // Each whole letter of the set taken apart by the platform, once: where its letter and its
    // mark are bytes of the set too, they make it.
    static const auto wholes = [] {
        std::vector<std::array<uint8_t, 3>> found;
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            wchar_t whole = 0, nfd[8];
            if (MultiByteToWideChar(1258, MB_ERR_INVALID_CHARS, &byte, 1, &whole, 1) != 1 ||
                NormalizeString(NormalizationD, &whole, 1, nfd, int(std::size(nfd))) != 2)
                continue;
            std::string apart;
            if (OneInPage(1258, nfd[0], apart) && OneInPage(1258, nfd[1], apart) && apart.size() == 2)
                found.push_back({uint8_t(apart[0]), uint8_t(apart[1]), uint8_t(b)});
        }
        return found;
    }();
    for (const auto& w : wholes)
        if (w[0] == letter && w[1] == tone)
            return w[2];
    return -1;
}

bool LeadBytePages::FromWide(uint32_t codePage, std::wstring_view wide, size_t end, std::string& held,
                             uint32_t& missing) {
    if (SystemLacks(codePage))
        return InLackedPage(wide, end, held, missing);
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
        if ((n <= 0 || usedDefault) && codePage == 1258)
            return InVietnamesePage(wide, end, held, missing);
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

std::wstring LeadBytePages::ToWide(const std::string& held, const TFileEncoding& form) {
    std::wstring out;
    if (form.LeadBytePage == HeldChars::kGb18030Page && !PlatformHasGb18030()) {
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
            if (!HeldChars::IsFourByteStart(form.LeadBytePage, held, i)) {
                i += size_t(HeldChars::LengthAt(held, form, int32_t(i)));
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
    if (SystemLacks(form.LeadBytePage)) {
        // Its bytes beyond ASCII are characters this system cannot tell.
        out.reserve(held.size());
        for (const char b : held)
            out += uint8_t(b) < 0x80 ? wchar_t(b) : L'\xFFFD';
        return out;
    }
    // The page's bytes are characters of its own code page, not of the program's.
    const auto convert = [&form, &out](const char* bytes, size_t size) {
        if (size == 0)
            return;
        const int n = MultiByteToWideChar(form.LeadBytePage, 0, bytes, int(size), nullptr, 0);
        const size_t at = out.size();
        out.resize(at + size_t(std::max(n, 0)));
        if (n > 0)
            MultiByteToWideChar(form.LeadBytePage, 0, bytes, int(size), out.data() + at, n);
    };
    // The platform reads a character of three bytes as another of two: it is read in the
    // platform's own form of it (EucJpOfPlatform). That form is a lead byte and a byte below
    // 0x80, which in EUC-JP is no character: such a pair in the page is the lead byte alone and
    // the ASCII character after it, never a character of JIS X 0212 the page does not hold.
    size_t from = 0;
    for (size_t i = 0; form.LeadBytePage == 20932 && i < held.size();) {
        const size_t length = size_t(HeldChars::LengthAt(held, form, int32_t(i)));
        if (length == 3) {
            convert(held.data() + from, i - from);
            const size_t before = out.size();
            const char platform[2] = {held[i + 1], char(uint8_t(held[i + 2]) & 0x7F)};
            convert(platform, 2);
            if (out.size() != before + 1)
                out.replace(before, std::wstring::npos, 1, L'\xFFFD');
            from = i += 3;
        } else if (HeldChars::IsLeadByte(form.LeadBytePage, uint8_t(held[i])) && i + 1 < held.size() &&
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

bool LeadBytePages::IsOneBytePage(uint32_t codePage) {
    static constexpr uint32_t kMultiByte[] = {932, 936, 949, 950, 20932, HeldChars::kGb18030Page};
    return codePage != 0 &&
           std::find(std::begin(kMultiByte), std::end(kMultiByte), codePage) == std::end(kMultiByte);
}

bool LeadBytePages::SystemLacks(uint32_t codePage) {
    return IsOneBytePage(codePage) && !IsValidCodePage(codePage);
}

const LeadBytePages::TSingleBytes& LeadBytePages::SingleBytesOf(uint32_t codePage) {
    // Read once a page: a view maps every byte of every line it shows.
    static std::mutex guard;
    static std::vector<std::unique_ptr<TSingleBytes>> tables;
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& table : tables)
        if (table->codePage == codePage)
            return *table;
    auto table = std::make_unique<TSingleBytes>();
    table->codePage = codePage;
    table->toProgram.fill(-1);
    table->fromProgram.fill(-1);
    for (int b = 0; b < 0x100; ++b) {
        const char byte = char(b);
        wchar_t wide = 0;
        // GB18030's only bytes alone beyond ASCII are none (0x80 and 0xFF begin no character).
        if (b < 0x80)
            table->toProgram[size_t(b)] = table->fromProgram[size_t(b)] = int16_t(b);
        else if (codePage != HeldChars::kGb18030Page && !HeldChars::IsLeadByte(codePage, uint8_t(b)) &&
                 MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
            if (char own; TextCodePage::FromUnicode(uint16_t(wide), own)) {
                table->toProgram[size_t(b)] = uint8_t(own);
                table->fromProgram[uint8_t(own)] = int16_t(b);
            }
    }
    tables.push_back(std::move(table));
    return *tables.back();
}

uint32_t LeadBytePageOf(const std::string& charset) {
    const TCharsetOfLabel* set = CharsetOfLabel(charset);
    // The program's code page, the Unicode forms and the sets of no code page are none. A set of
    // one byte a character that the system lacks is held in it all the same: its bytes are kept
    // as they are, and only ASCII goes into it (LeadBytePages::SystemLacks).
    if (!set || set->codePage == 0 || set->codePage == ProgramCodePage || set->codePage == CP_UTF8 ||
        set->codePage == 1200 || set->codePage == 1201)
        return 0;
    return set->codePage;
}

#include "controls/textmodel/ShownCharacters.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "controls/textmodel/HeldForm.h"
#include "controls/textmodel/LeadBytePages.h"
#include "framework/core/CodePage.h"

namespace {

constexpr uint32_t kUnread = 0xFFFFFFFF;

// The one character `count` bytes make in a code page, by the platform's reading that refuses
// bytes that are no character (never its default character in their place); kShownMark for none.
uint32_t PlatformCharacter(uint32_t codePage, const char* bytes, int count) {
    wchar_t wide[4] = {};
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 4);
    if (n == 1)
        return wide[0];
    if (n == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00 && wide[1] >= 0xDC00 && wide[1] < 0xE000)
        return 0x10000 + ((uint32_t(wide[0]) - 0xD800) << 10) + (uint32_t(wide[1]) - 0xDC00);
    return kShownMark;
}

// The code page the platform reads a page's characters of one and two bytes in: GB18030's are
// GBK's where the platform has no GB18030.
uint32_t ReadingPage(uint32_t codePage) {
    return codePage == HeldChars::kGb18030Page && !LeadBytePages::PlatformHasGb18030() ? 936 : codePage;
}

// What the platform makes of a page's bytes, read once a byte (and a pair of bytes) and kept: a
// view reads every character of every row it paints.
struct TPageCharacters {
    uint32_t codePage;
    std::array<uint32_t, 256> single;
    std::unique_ptr<std::array<uint32_t, 0x10000>> pairs;
    // Characters of three and four bytes, by their bytes.
    std::unordered_map<uint32_t, uint32_t> longer;
};

TPageCharacters& CharactersOf(uint32_t codePage) {
    static std::vector<std::unique_ptr<TPageCharacters>> pages;
    for (const auto& page : pages)
        if (page->codePage == codePage)
            return *page;
    auto page = std::make_unique<TPageCharacters>();
    page->codePage = codePage;
    const uint32_t reading = ReadingPage(codePage);
    for (int b = 0; b < 0x100; ++b) {
        const char byte = char(b);
        uint32_t c = PlatformCharacter(reading, &byte, 1);
        // A byte a set leaves undefined is read by the platform as a control character of its
        // number or a character of private use: neither is a character of the page.
        if (b >= 0x80 && ((c >= 0x80 && c < 0xA0) || (c >= 0xE000 && c < 0xF900)))
            c = kShownMark;
        page->single[size_t(b)] = c;
    }
    if (!LeadBytePages::IsOneBytePage(codePage)) {
        page->pairs = std::make_unique<std::array<uint32_t, 0x10000>>();
        page->pairs->fill(kUnread);
    }
    pages.push_back(std::move(page));
    return *pages.back();
}

uint32_t PairCharacter(TPageCharacters& page, const char* bytes) {
    uint32_t& c = (*page.pairs)[size_t(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1])];
    if (c == kUnread)
        c = PlatformCharacter(ReadingPage(page.codePage), bytes, 2);
    return c;
}

// A character of three bytes (EUC-JP) or four (GB18030), read as the page's own reading of its
// text reads it.
uint32_t LongCharacter(const TFileEncoding& form, std::string_view bytes) {
    const std::wstring wide = LeadBytePages::ToWide(std::string(bytes), form);
    size_t i = 0;
    const uint32_t c = TextCodePage::NextWide(wide, wide.size(), i);
    return i == wide.size() && !wide.empty() ? c : kShownMark;
}

} // namespace

bool ShownCharacters::ShownAsProgramText(const TFileEncoding& form) {
    return !form.HeldAsUtf8 && form.LeadBytePage == 0;
}

void ShownCharacters::Read(const TFileEncoding& form, std::string_view held, int32_t from, int32_t to,
                           std::vector<TShownChar>& out, int32_t known) {
    const int32_t size = int32_t(held.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    if (ShownAsProgramText(form)) {
        for (int32_t i = from; i < to; ++i)
            out.push_back({i, 1, TextCodePage::ToUnicode(uint8_t(held[size_t(i)]))});
        return;
    }
    int32_t at = from < size ? HeldChars::StartOf(held, form, from, std::min(known, from)) : from;
    if (form.HeldAsUtf8) {
        // A byte that begins no UTF-8 character is written as itself in a UTF-8 file (no character
        // of the set), and as its code-page character in a file of UTF-16 or UTF-32.
        const bool bytesAsWritten = form.Encoding == teUtf8;
        while (at < to) {
            size_t next = size_t(at);
            uint32_t c = 0;
            if (!TextCodePage::NextUtf8(held, next, c)) {
                const uint8_t byte = uint8_t(held[size_t(at)]);
                c = bytesAsWritten ? (byte < 0x80 ? byte : kShownMark) : TextCodePage::ToUnicode(byte);
                next = size_t(at) + 1;
            }
            out.push_back({at, int32_t(next) - at, c});
            at = int32_t(next);
        }
        return;
    }
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    TPageCharacters& page = CharactersOf(form.LeadBytePage);
    const char* bytes = held.data();
    while (at < to) {
        const int32_t length = page.pairs ? HeldChars::LengthAt(held, form, at) : 1;
        uint32_t c;
        if (length == 1)
            c = page.single[uint8_t(bytes[at])];
        else if (length == 2)
            c = PairCharacter(page, bytes + at);
        else {
            uint32_t key = 0;
            for (int32_t k = 0; k < length; ++k)
                key = key << 8 | uint8_t(bytes[at + k]);
            const auto [it, added] = page.longer.try_emplace(key, 0);
            if (added)
                it->second = LongCharacter(form, held.substr(size_t(at), size_t(length)));
            c = it->second;
        }
        out.push_back({at, length, c});
        at += length;
    }
}

uint32_t ShownCharacters::Capital(const TFileEncoding& form, uint32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (c == kShownMark)
        return c;
    std::wstring wide;
    TextCodePage::AppendUtf16(wide, c);
    std::string held;
    uint32_t missing = 0;
    if (!form.FromWideText(wide, held, missing))
        return c;
    const std::string upper = form.ChangeCase(held, TCaseChange::Upper, {});
    if (upper == held)
        return c;
    std::vector<TShownChar> chars;
    Read(form, upper, 0, int32_t(upper.size()), chars);
    return chars.size() == 1 && chars[0].Char != kShownMark ? chars[0].Char : c;
}

std::wstring ShownCharacters::Wide(const TFileEncoding& form, std::string_view held) {
    std::vector<TShownChar> chars;
    Read(form, held, 0, int32_t(held.size()), chars);
    std::wstring wide;
    wide.reserve(chars.size());
    for (const TShownChar& c : chars)
        TextCodePage::AppendUtf16(wide, c.Char);
    return wide;
}

std::string ShownCharacters::ProgramShown(const TFileEncoding& form, std::string_view held) {
    if (ShownAsProgramText(form))
        return std::string(held);
    return EnteredText(WideToCodePage(CP_UTF8, Wide(form, held)));
}

#include "framework/core/LetterCase.h"

#include "framework/core/Utf8Chars.h"
#include "framework/core/Win.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The platform's casing of the invariant locale with its linguistic rules: the simple mapping of
// one character to one. Its casing without them (that of file names) leaves ı, ς, µ and ſ as they
// are, although each has a capital.
uint32_t PlatformCase(uint32_t c, bool upper) {
    wchar_t in[2], out[2];
    int n = 1;
    if (c >= 0x10000 && c <= 0x10FFFF) {
        in[0] = wchar_t(0xD800 + ((c - 0x10000) >> 10));
        in[1] = wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        n = 2;
    } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF))
        in[0] = wchar_t(c);
    else
        return c;
    const DWORD flags = (upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE) | LCMAP_LINGUISTIC_CASING;
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, flags, in, n, out, n, nullptr, nullptr, 0) != n)
        return c;
    if (n == 1)
        return (uint16_t(out[0]) >= 0xD800 && uint16_t(out[0]) <= 0xDFFF) ? c : uint16_t(out[0]);
    if (uint16_t(out[0]) < 0xD800 || uint16_t(out[0]) > 0xDBFF || uint16_t(out[1]) < 0xDC00 ||
        uint16_t(out[1]) > 0xDFFF)
        return c;
    return 0x10000 + ((uint32_t(uint16_t(out[0])) - 0xD800) << 10) + (uint16_t(out[1]) - 0xDC00);
}

// The characters of the first plane in blocks of 256, each read from the platform once, when a
// text first holds one of them: a search blind to case asks for every character of every line.
struct TCaseBlock {
    std::array<uint16_t, 256> upper, lower;
    std::bitset<256> letter;
};

const TCaseBlock& CaseBlockOf(uint32_t c) {
    static std::array<std::atomic<const TCaseBlock*>, 256> blocks{};
    static std::mutex guard;
    auto& slot = blocks[c >> 8];
    if (const TCaseBlock* b = slot.load(std::memory_order_acquire))
        return *b;
    const std::lock_guard<std::mutex> lock(guard);
    if (const TCaseBlock* b = slot.load(std::memory_order_acquire))
        return *b;
    auto block = std::make_unique<TCaseBlock>();
    const uint32_t first = c & ~0xFFu;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t ch = first + i;
        const uint32_t up = PlatformCase(ch, true), low = PlatformCase(ch, false);
        block->upper[i] = uint16_t(up);
        block->lower[i] = uint16_t(low != ch && PlatformCase(low, true) == ch ? low : ch);
        WORD type = 0, marks = 0;
        const wchar_t w = wchar_t(ch);
        block->letter[i] = (ch < 0xD800 || ch > 0xDFFF) && GetStringTypeW(CT_CTYPE1, &w, 1, &type) &&
                           GetStringTypeW(CT_CTYPE3, &w, 1, &marks) &&
                           ((type & C1_ALPHA) != 0 || (marks & C3_NONSPACING) != 0);
    }
    const TCaseBlock* made = block.release(); // kept for the life of the program
    slot.store(made, std::memory_order_release);
    return *made;
}

// What the case calls make of each byte of a code page, read once: a call into the platform for
// each character would cost more than the change itself. Characters of two bytes are mapped
// alike, by their pair, where the code page has no longer ones.
struct TCaseTable {
    uint32_t codePage = 0;
    std::array<bool, 256> lead{};
    std::array<char, 256> upper{}, lower{};
    std::bitset<256> letter;
    std::unordered_map<uint16_t, uint16_t> upper2, lower2;
};

// A character of a code page as bytes, where it is one of `size` bytes and reads back as itself.
bool BytesOfChar(uint32_t codePage, wchar_t ch, int size, char* out) {
    char back[8];
    BOOL lacked = FALSE;
    const int n =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &ch, 1, back, int(sizeof back), nullptr, &lacked);
    wchar_t again = 0;
    if (n != size || lacked || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, back, n, &again, 1) != 1 ||
        again != ch)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = back[i];
    return true;
}

void FillTable(TCaseTable& t) {
    const uint32_t codePage = t.codePage;
    for (int b = 0; b < 256; ++b) {
        t.lead[size_t(b)] = codePage != CP_UTF8 && IsDBCSLeadByteEx(codePage, BYTE(b)) != 0;
        t.upper[size_t(b)] = t.lower[size_t(b)] = char(b);
    }
    CPINFO info{};
    if (codePage != CP_UTF8 && codePage != CP_ACP && !GetCPInfo(codePage, &info)) {
        // A set the platform has no code page for: of its letters only those of ASCII are known.
        for (int b = 'a'; b <= 'z'; ++b) {
            t.upper[size_t(b)] = char(b - 'a' + 'A');
            t.lower[size_t(b - 'a' + 'A')] = char(b);
            t.letter[size_t(b)] = t.letter[size_t(b - 'a' + 'A')] = true;
        }
        return;
    }
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t wide = 0;
        if (t.lead[size_t(b)] || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1)
            continue;
        t.letter[size_t(b)] = IsLetterChar(uint16_t(wide));
        for (const bool upper : {true, false}) {
            const uint32_t mapped = upper ? UpperCaseOf(uint16_t(wide)) : LowerCaseOf(uint16_t(wide));
            char back;
            if (mapped != uint16_t(wide) && mapped < 0x10000 &&
                BytesOfChar(codePage, wchar_t(mapped), 1, &back) && !t.lead[uint8_t(back)])
                (upper ? t.upper : t.lower)[size_t(b)] = back;
        }
    }
    if (codePage == CP_UTF8 || !GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
        return;
    for (int l = 0; l < 256; ++l) {
        if (!t.lead[size_t(l)])
            continue;
        for (int r = 0x21; r < 256; ++r) {
            const char pair[2] = {char(l), char(r)};
            wchar_t wide = 0;
            if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, pair, 2, &wide, 1) != 1)
                continue;
            for (const bool upper : {true, false}) {
                const uint32_t mapped = upper ? UpperCaseOf(uint16_t(wide)) : LowerCaseOf(uint16_t(wide));
                char back[2];
                if (mapped != uint16_t(wide) && mapped < 0x10000 &&
                    BytesOfChar(codePage, wchar_t(mapped), 2, back) && t.lead[uint8_t(back[0])])
                    (upper ? t.upper2 : t.lower2)[uint16_t(l << 8 | r)] =
                        uint16_t(uint8_t(back[0]) << 8 | uint8_t(back[1]));
            }
        }
    }
}

const TCaseTable& CaseTableOf(uint32_t codePage) {
    static std::mutex guard;
    static std::vector<std::unique_ptr<TCaseTable>> tables;
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& t : tables)
        if (t->codePage == codePage)
            return *t;
    auto t = std::make_unique<TCaseTable>();
    t->codePage = codePage;
    FillTable(*t);
    tables.push_back(std::move(t));
    return *tables.back();
}

bool IsDelimiter(const std::bitset<256>* delimiters, uint32_t c) {
    return c < 256 && (delimiters ? (*delimiters)[c] : c <= 32);
}

// UTF-8 read by its characters.
std::string ChangeCaseUtf8(const std::string& s, TCaseChange change, const std::bitset<256>* delimiters) {
    std::string out;
    out.reserve(s.size());
    bool afterDelimiter = true;
    for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        uint32_t c = 0;
        if (!Utf8Chars::NextUtf8(s, i, c)) {
            out += s[i++];
            afterDelimiter = false;
            continue;
        }
        const bool delimiter = c < 0x80 && IsDelimiter(delimiters, c);
        TCaseChange kind = change;
        if (change == TCaseChange::Capitalize)
            kind = !delimiter && afterDelimiter ? TCaseChange::Upper : TCaseChange::Lower;
        afterDelimiter = delimiter;
        if (const uint32_t m = CaseChangeOf(kind, c); m != c)
            Utf8Chars::AppendUtf8(out, m);
        else
            out.append(s, from, i - from);
    }
    return out;
}

} // namespace

uint32_t UpperCaseOf(uint32_t c) {
    return c < 0x10000 ? CaseBlockOf(c).upper[c & 0xFF] : PlatformCase(c, true);
}

uint32_t LowerCaseOf(uint32_t c) {
    if (c < 0x10000)
        return CaseBlockOf(c).lower[c & 0xFF];
    const uint32_t low = PlatformCase(c, false);
    return low != c && PlatformCase(low, true) == c ? low : c;
}

bool IsLetterChar(uint32_t c) {
    if (c < 0x10000)
        return CaseBlockOf(c).letter[c & 0xFF];
    if (c > 0x10FFFF)
        return false;
    const wchar_t pair[2] = {wchar_t(0xD800 + ((c - 0x10000) >> 10)),
                             wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
    WORD types[2] = {};
    return GetStringTypeW(CT_CTYPE1, pair, 2, types) && ((types[0] | types[1]) & C1_ALPHA) != 0;
}

uint32_t CaseChangeOf(TCaseChange change, uint32_t c) {
    switch (change) {
    case TCaseChange::Upper:
        return UpperCaseOf(c);
    case TCaseChange::Toggle:
        if (const uint32_t up = UpperCaseOf(c); up != c)
            return up;
        return LowerCaseOf(c);
    case TCaseChange::Lower:
    case TCaseChange::Capitalize:
        break;
    }
    return LowerCaseOf(c);
}

std::string ChangeCaseIn(uint32_t codePage, const std::string& s, TCaseChange change,
                         const std::bitset<256>* delimiters) {
    if (s.empty())
        return s;
    if (codePage == CP_UTF8)
        return ChangeCaseUtf8(s, change, delimiters);
    const TCaseTable& t = CaseTableOf(codePage);
    std::string r = s;
    bool afterDelimiter = true;
    for (size_t i = 0; i < r.size(); ++i) {
        const uint8_t b = uint8_t(r[i]);
        const bool pair = t.lead[b] && i + 1 < r.size();
        const bool delimiter = !pair && IsDelimiter(delimiters, b);
        TCaseChange kind = change;
        if (change == TCaseChange::Capitalize)
            kind = !delimiter && afterDelimiter ? TCaseChange::Upper : TCaseChange::Lower;
        afterDelimiter = delimiter;
        if (pair) {
            const uint16_t both = uint16_t(b << 8 | uint8_t(r[i + 1]));
            const auto up = t.upper2.find(both);
            const auto* map = &t.lower2;
            auto at = t.lower2.end();
            if (kind == TCaseChange::Upper || (kind == TCaseChange::Toggle && up != t.upper2.end()))
                map = &t.upper2, at = up;
            else
                at = t.lower2.find(both);
            if (at != map->end()) {
                r[i] = char(at->second >> 8);
                r[i + 1] = char(at->second & 0xFF);
            }
            ++i;
            continue;
        }
        if (t.lead[b])
            continue;
        if (kind == TCaseChange::Upper)
            r[i] = t.upper[b];
        else if (kind == TCaseChange::Toggle && t.upper[b] != char(b))
            r[i] = t.upper[b];
        else
            r[i] = t.lower[b];
    }
    return r;
}

std::string UpperCaseIn(uint32_t codePage, const std::string& s) {
    return ChangeCaseIn(codePage, s, TCaseChange::Upper);
}

std::string LowerCaseIn(uint32_t codePage, const std::string& s) {
    return ChangeCaseIn(codePage, s, TCaseChange::Lower);
}

bool IsLetterIn(uint32_t codePage, uint8_t b) {
    return CaseTableOf(codePage).letter[b];
}

const std::array<char, 256>& UpperBytesOf(uint32_t codePage) {
    return CaseTableOf(codePage).upper;
}

const std::array<char, 256>& LowerBytesOf(uint32_t codePage) {
    return CaseTableOf(codePage).lower;
}

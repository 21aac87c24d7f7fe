// The other case of a letter as each set holds it, for every set the case commands meet.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/LetterCase.h"
#include "framework/core/Win.h"

namespace {

// Characters in a code page by the platform's conversion alone (no change of case); fails the
// test where the page lacks one.
std::string InPage(const std::wstring& text, UINT codePage) {
    std::string out(text.size() * 4, '\0');
    BOOL lacked = FALSE;
    const int n = WideCharToMultiByte(codePage, codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                                      int(text.size()), out.data(), int(out.size()), nullptr,
                                      codePage == CP_UTF8 ? nullptr : &lacked);
    EXPECT_FALSE(lacked) << "code page " << codePage;
    out.resize(size_t(std::max(n, 0)));
    return out;
}

struct TCaseRow {
    const char* name;
    UINT codePage;
    std::wstring text, upper, lower, toggle;
};

// Each row written out by hand: Turkish dotless ı has I for its capital and İ keeps (its small
// letter is two characters); the Greek final ς has Σ, whose small letter is σ; ÿ has Ÿ where the
// set holds it; ß and a letter whose other case the set lacks (1256's é) stay.
const TCaseRow kRows[] = {
    {"windows-1254", 1254, L"k\u0131l\u0131\u00E7 \u0130i I\u0131 \u015F\u011F",
     L"KILI\u00C7 \u0130I II \u015E\u011E", L"k\u0131l\u0131\u00E7 \u0130i i\u0131 \u015F\u011F",
     L"KILI\u00C7 \u0130I iI \u015E\u011E"},
    {"iso-8859-9", 28599, L"k\u0131l\u0131\u00E7 \u0130i I\u0131 \u015F\u011F",
     L"KILI\u00C7 \u0130I II \u015E\u011E", L"k\u0131l\u0131\u00E7 \u0130i i\u0131 \u015F\u011F",
     L"KILI\u00C7 \u0130I iI \u015E\u011E"},
    {"windows-1253", 1253, L"\u03C3\u03BF\u03C6\u03CC\u03C2 \u03A3\u039F\u03A6\u038C\u03A3 \u00B5",
     L"\u03A3\u039F\u03A6\u038C\u03A3 \u03A3\u039F\u03A6\u038C\u03A3 \u039C",
     L"\u03C3\u03BF\u03C6\u03CC\u03C2 \u03C3\u03BF\u03C6\u03CC\u03C3 \u00B5",
     L"\u03A3\u039F\u03A6\u038C\u03A3 \u03C3\u03BF\u03C6\u03CC\u03C3 \u039C"},
    {"iso-8859-7", 28597, L"\u03C3\u03BF\u03C6\u03CC\u03C2 \u03A3\u039F\u03A6\u038C\u03A3",
     L"\u03A3\u039F\u03A6\u038C\u03A3 \u03A3\u039F\u03A6\u038C\u03A3",
     L"\u03C3\u03BF\u03C6\u03CC\u03C2 \u03C3\u03BF\u03C6\u03CC\u03C3",
     L"\u03A3\u039F\u03A6\u038C\u03A3 \u03C3\u03BF\u03C6\u03CC\u03C3"},
    {"windows-1252", 1252, L"\u00FF\u00DF \u00B5 \u0153 \u0178", L"\u0178\u00DF \u00B5 \u0152 \u0178",
     L"\u00FF\u00DF \u00B5 \u0153 \u00FF", L"\u0178\u00DF \u00B5 \u0152 \u00FF"},
    {"iso-8859-15", 28605, L"\u00FF\u00DF \u0153 \u0178", L"\u0178\u00DF \u0152 \u0178",
     L"\u00FF\u00DF \u0153 \u00FF", L"\u0178\u00DF \u0152 \u00FF"},
    {"windows-1250", 1250, L"\u017Adzi\u0119 \u017B\u00F3\u0142\u0107",
     L"\u0179DZI\u0118 \u017B\u00D3\u0141\u0106", L"\u017Adzi\u0119 \u017C\u00F3\u0142\u0107",
     L"\u0179DZI\u0118 \u017C\u00D3\u0141\u0106"},
    {"iso-8859-2", 28592, L"\u017Adzi\u0119 \u017B\u00F3\u0142\u0107",
     L"\u0179DZI\u0118 \u017B\u00D3\u0141\u0106", L"\u017Adzi\u0119 \u017C\u00F3\u0142\u0107",
     L"\u0179DZI\u0118 \u017C\u00D3\u0141\u0106"},
    {"windows-1251", 1251, L"\u044F\u0431 \u0401\u0436", L"\u042F\u0411 \u0401\u0416",
     L"\u044F\u0431 \u0451\u0436", L"\u042F\u0411 \u0451\u0416"},
    {"koi8-r", 20866, L"\u044F\u0431 \u0401\u0436", L"\u042F\u0411 \u0401\u0416",
     L"\u044F\u0431 \u0451\u0436", L"\u042F\u0411 \u0451\u0416"},
    {"koi8-u", 21866, L"\u0491\u0456 \u0404\u0457", L"\u0490\u0406 \u0404\u0407",
     L"\u0491\u0456 \u0454\u0457", L"\u0490\u0406 \u0454\u0407"},
    {"iso-8859-5", 28595, L"\u044F \u0401", L"\u042F \u0401", L"\u044F \u0451", L"\u042F \u0451"},
    {"windows-1255", 1255, L"\u05E9\u05DC\u05D5\u05DD ab", L"\u05E9\u05DC\u05D5\u05DD AB",
     L"\u05E9\u05DC\u05D5\u05DD ab", L"\u05E9\u05DC\u05D5\u05DD AB"},
    {"windows-1256", 1256, L"\u0645\u0631 \u00E9a", L"\u0645\u0631 \u00E9A", L"\u0645\u0631 \u00E9a",
     L"\u0645\u0631 \u00E9A"},
    {"windows-1257", 1257, L"\u0105\u017Euolas \u0116", L"\u0104\u017DUOLAS \u0116",
     L"\u0105\u017Euolas \u0117", L"\u0104\u017DUOLAS \u0117"},
    {"windows-1258", 1258, L"\u0111\u01B0 \u0103\u01A1 \u0110", L"\u0110\u01AF \u0102\u01A0 \u0110",
     L"\u0111\u01B0 \u0103\u01A1 \u0111", L"\u0110\u01AF \u0102\u01A0 \u0111"},
    {"windows-874", 874, L"\u0E01 ab", L"\u0E01 AB", L"\u0E01 ab", L"\u0E01 AB"},
    // Held by characters: every letter with one other case of one character.
    {"utf-8", CP_UTF8, L"Nie b\u0119dziemy ukrywa\u0107 \u0131\u03C2 \u00FF\u00DF \u0130 \u01C5 \U00010428",
     L"NIE B\u0118DZIEMY UKRYWA\u0106 I\u03A3 \u0178\u00DF \u0130 \u01C4 \U00010400",
     L"nie b\u0119dziemy ukrywa\u0107 \u0131\u03C2 \u00FF\u00DF \u0130 \u01C5 \U00010428",
     L"nIE B\u0118DZIEMY UKRYWA\u0106 I\u03A3 \u0178\u00DF \u0130 \u01C4 \U00010400"},
    // A letter of two bytes keeps two bytes: the full-width Latin, the Greek and the Cyrillic.
    {"shift_jis", 932, L"\uFF41\uFF22 \u03B1\u03A9 \u044F a", L"\uFF21\uFF22 \u0391\u03A9 \u042F A",
     L"\uFF41\uFF42 \u03B1\u03C9 \u044F a", L"\uFF21\uFF42 \u0391\u03C9 \u042F A"},
    {"gbk", 936, L"\u03B1\u0391 \u044F", L"\u0391\u0391 \u042F", L"\u03B1\u03B1 \u044F",
     L"\u0391\u03B1 \u042F"},
};

} // namespace

TEST(LetterCase, EveryLetterTakesItsOtherCaseAsItsSetHoldsIt) {
    for (const TCaseRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string text = InPage(row.text, row.codePage);
        EXPECT_EQ(ChangeCaseIn(row.codePage, text, TCaseChange::Upper), InPage(row.upper, row.codePage));
        EXPECT_EQ(ChangeCaseIn(row.codePage, text, TCaseChange::Lower), InPage(row.lower, row.codePage));
        EXPECT_EQ(ChangeCaseIn(row.codePage, text, TCaseChange::Toggle), InPage(row.toggle, row.codePage));
        EXPECT_EQ(UpperCaseIn(row.codePage, text), InPage(row.upper, row.codePage));
        EXPECT_EQ(LowerCaseIn(row.codePage, text), InPage(row.lower, row.codePage));
    }
}

// One character to one: a capital of two characters, a small letter that is not the one whose
// capital this is, and a character without case stay as they are.
TEST(LetterCase, ACharactersOtherCaseIsOneCharacterOrNone) {
    const struct {
        uint32_t c, upper, lower;
    } rows[] = {
        {0x0131, 'I', 0x0131},    {0x03C2, 0x03A3, 0x03C2},    {0x00FF, 0x0178, 0x00FF},
        {0x0178, 0x0178, 0x00FF}, {0x00DF, 0x00DF, 0x00DF},    {0x0130, 0x0130, 0x0130},
        {0x1E9E, 0x1E9E, 0x1E9E}, {0x212A, 0x212A, 0x212A},    {'i', 'I', 'i'},
        {0x03A3, 0x03A3, 0x03C3}, {0x10428, 0x10400, 0x10428}, {'5', '5', '5'},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(UpperCaseOf(r.c), r.upper) << std::hex << r.c;
        EXPECT_EQ(LowerCaseOf(r.c), r.lower) << std::hex << r.c;
    }
    EXPECT_TRUE(IsLetterChar(0x015F));
    EXPECT_TRUE(IsLetterChar(0x0300)); // a mark on the letter before it
    EXPECT_FALSE(IsLetterChar(0x2192));
    EXPECT_TRUE(IsLetterIn(1254, 0xFE)); // ş
    EXPECT_FALSE(IsLetterIn(1254, 0xD7));
}

// Capitalize begins each word with a capital by the set, words ending at the delimiters given.
TEST(LetterCase, CapitalizeBeginsEachWordBySet) {
    std::bitset<256> delimiters;
    delimiters.set(' ').set('-');
    EXPECT_EQ(ChangeCaseIn(1254, "\xFD\x73\x74\x61\x6E\x62\x75\x6C-\xFE\x69\x6B AB", TCaseChange::Capitalize,
                           &delimiters),
              "Istanbul-\xDE\x69\x6B Ab");
    EXPECT_EQ(ChangeCaseIn(CP_UTF8, "\xC4\xB1zmir \xC5\x9Fi\xC5\x9F", TCaseChange::Capitalize, &delimiters),
              "Izmir \xC5\x9Ei\xC5\x9F");
}

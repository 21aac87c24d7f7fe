// The program's text is code page 1252 on every system; the system's own code page is another
// thing, which a run under another locale shows (zel_add_code_page_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Win.h"

namespace {

TEST(CodePage, ProgramTextConvertsThroughItsOwnCodePage) {
    EXPECT_EQ(CodePageToWide(ProgramCodePage, "caf\xE9 \x80 \x9F \xC6 \x81"),
              L"caf\u00E9 \u20AC \u0178 \u00C6 \u0081");
    // One question mark for each character the code page lacks, never a look-alike.
    EXPECT_EQ(WideToCodePage(ProgramCodePage, L"caf\u00E9 \u20AC \u0416 \u0101 \U0001F600 \xD800"),
              "caf\xE9 \x80 ? ? ? ?");
    EXPECT_EQ(WideToCodePage(CP_UTF8, L"\u0416\U0001F600"), "\xD0\x96\xF0\x9F\x98\x80");
    EXPECT_EQ(CodePageToWide(ProgramCodePage, ""), L"");
    EXPECT_EQ(WideToCodePage(ProgramCodePage, L""), "");
}

// The case of the program's text is that of its code page on every system: on one whose code page
// is 1251 the same bytes are other letters, with other case pairs. A letter whose other case the
// code page lacks keeps its byte; the bytes of a character of two bytes stay as they are.
TEST(CodePage, CaseOfTextIsThatOfItsOwnCodePage) {
    const struct {
        const char* Lower;
        const char* Upper;
    } Pairs[] = {
        {"caf\xE9 \xE0\xFE", "CAF\xC9 \xC0\xDE"},
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"}, // \u0161 \u0153 \u017E \u00FF
    };
    for (const auto& P : Pairs) {
        EXPECT_EQ(AnsiUpperCase(P.Lower), P.Upper);
        EXPECT_EQ(AnsiLowerCase(P.Upper), P.Lower);
        EXPECT_EQ(AnsiCompareText(P.Lower, P.Upper), 0);
    }
    // No case, or another case that the code page lacks (\u00B5 \u00DF \u00AA): as they are.
    const std::string Caseless = "\xA3 \xA1 \xAA \xDF \xB5 \xBA \xB2 \xD7 \xF7";
    EXPECT_EQ(AnsiUpperCase(Caseless), Caseless);
    EXPECT_EQ(AnsiLowerCase(Caseless), Caseless);
    EXPECT_NE(AnsiCompareText("\xDF", "\xFF"), 0);
    EXPECT_EQ(UpperCaseIn(1251, "\xE0\xFF\xB8"), "\xC0\xDF\xA8"); // \u0430 \u044F \u0451
    // Shift_JIS: half-width katakana are no letters; a lowered one would become a lead byte.
    EXPECT_EQ(LowerCaseIn(932, "\xB6\xC0\xB6\xC5\x8A\xBF\x78"), "\xB6\xC0\xB6\xC5\x8A\xBF\x78");
    EXPECT_EQ(UpperCaseIn(932, "a\x82\x61 x"), "A\x82\x61 X"); // the trail byte 'a' too
}

// Names of files are read in the system's code page, where the platform's file calls read them: on a
// system of code page 1251 "\u044F.txt" and "\u042F.TXT" are one file, as "\u00FF" and "\u00DF" are not
// on one of 1252.
TEST(CodePage, NamesOfFilesAreTheSystemsLetters) {
    EXPECT_TRUE(SameFileName("Caf\xE9.txt", "CAF\xC9.TXT"));
    EXPECT_FALSE(SameFileName("a.txt", "b.txt"));
    EXPECT_EQ(SameFileName("\xFF.txt", "\xDF.TXT"), GetACP() == 1251);
    EXPECT_EQ(UpperCaseIn(CP_ACP, "\xFF.txt"), GetACP() == 1251 ? "\xDF.TXT" : "\x9F.TXT");
}

// A run that asks for another system code page (ZEL_SYSTEM_CODE_PAGE) has it, so that what the other
// tests of that run show holds there; where the locale could not be made, the run says why.
TEST(CodePage, TheSystemCodePageIsTheOneTheRunAskedFor) {
    const char* Wanted = std::getenv("ZEL_SYSTEM_CODE_PAGE");
    if (!Wanted)
        return;
    if (GetACP() != std::strtoul(Wanted, nullptr, 10)) {
        const char* Refused = std::getenv("ZEL_LOCALE_REFUSED");
        std::ifstream Why(Refused ? Refused : "");
        std::stringstream Text;
        Text << Why.rdbuf();
        if (!Text.str().empty())
            GTEST_SKIP() << Text.str();
        FAIL() << "the system's code page is " << GetACP() << ", not " << Wanted;
    }
    // The program's bytes are other characters in the system's code page.
    EXPECT_NE(CodePageToWide(GetACP(), "\xC6"), CodePageToWide(ProgramCodePage, "\xC6"));
}

} // namespace

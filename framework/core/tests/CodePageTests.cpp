// The program's text is code page 1252 on every system; the system's own code page is another
// thing, which a run under another locale shows (zel_add_code_page_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/core/CodePage.h"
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

#include "framework/core/OutputLineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines are letters: the same letter is the same text. The answer lists, for each output line, the
// read line whose end it keeps, -1 for the usual end.
std::vector<int32_t> KeptEnds(const std::string& Read, const std::string& Made) {
    const TOutputLineEnds Ends(int32_t(Read.size()), int32_t(Made.size()),
                               [&](int32_t R, int32_t M) { return Read[size_t(R)] == Made[size_t(M)]; });
    std::vector<int32_t> Out;
    for (int32_t i = 0; i < int32_t(Made.size()); ++i)
        Out.push_back(Ends.KeptEndOf(i));
    return Out;
}

TEST(OutputLineEnds, EveryLineTheToolDidNotTakeAwayKeepsItsEnd) {
    const struct {
        const char *Read, *Made;
        std::vector<int32_t> Want;
    } Cases[] = {
        // As many lines: each keeps its own, whatever it holds now.
        {"abc", "xyz", {0, 1, 2}},
        // Lines added between kept ones: the usual end.
        {"ab", "axyb", {0, -1, -1, 1}},
        // Lines put in place of others: the last ends as the last of those did.
        {"abcd", "axd", {0, 2, 3}},
        {"abcde", "axye", {0, -1, 3, 4}},
        // Lines taken away: the others keep theirs.
        {"abcd", "ad", {0, 3}},
        {"abcd", "bcd", {1, 2, 3}},
        // The change reaches the end: the text's end stays the text's end.
        {"abc", "ab", {0, 2}},
        {"ab", "abxy", {0, -1, -1, 1}},
        {"abc", "axyz", {0, -1, -1, 2}},
        // No text read, or no output.
        {"", "xy", {-1, -1}},
        {"ab", "", {}},
        // Lines kept at the top and at the bottom that are the same text are not counted twice.
        {"aaa", "aa", {0, 2}},
        {"aa", "aaa", {0, -1, 1}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(KeptEnds(C.Read, C.Made), C.Want) << C.Read << " -> " << C.Made;
}

TEST(OutputLineEnds, TheUsualEndIsTheMostCommonAndTiesGoToCrLfThenLf) {
    const struct {
        int32_t CrLf, Lf, Cr, Want;
    } Cases[] = {{5, 2, 1, 0}, {1, 4, 2, 1}, {1, 2, 3, 2}, {2, 2, 2, 0},
                 {0, 3, 3, 1}, {0, 0, 1, 2}, {0, 0, 0, 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(UsualLineEnd(C.CrLf, C.Lf, C.Cr), C.Want) << C.CrLf << " " << C.Lf << " " << C.Cr;
}

TEST(OutputLineEnds, LinesAreComparedOnlyWhereTheCountsDiffer) {
    int Asked = 0;
    const TOutputLineEnds Same(5, 5, [&](int32_t, int32_t) { return ++Asked, true; });
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Same.KeptEndOf(4), 4);
    EXPECT_EQ(Same.KeptEndOf(5), -1);
    EXPECT_EQ(Same.KeptEndOf(-1), -1);
}

} // namespace

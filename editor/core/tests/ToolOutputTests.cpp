// A tool's output goes into a large document as a few edits of whole lines, whatever the number of
// lines it changes, takes away or adds: one edit a line moved every line below it each time, so a
// page of a million lines took hours. Each line keeps its end through the output, Undo and Redo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/textmodel/tests/SourceTestUtil.h"
#include "editor/core/ToolOutput.h"

namespace {

struct TLine {
    std::string Text, End;
};

std::string Bytes(const std::vector<TLine>& Lines) {
    std::string Out;
    for (const TLine& L : Lines)
        Out += L.Text + L.End;
    return Out;
}

// Lines "<P>name i</P>", most ending in LF (the page's usual end), every seventh in CR LF and every
// eleventh in a lone CR.
std::vector<TLine> Page(const std::string& Name, int Count) {
    std::vector<TLine> Lines;
    for (int i = 0; i < Count; ++i)
        Lines.push_back({"<P>" + Name + " " + std::to_string(i) + "</P>", i % 7 == 3    ? "\r\n"
                                                                          : i % 11 == 5 ? "\r"
                                                                                        : "\n"});
    return Lines;
}

std::vector<std::string> Texts(const std::vector<TLine>& Lines) {
    std::vector<std::string> Out;
    for (const TLine& L : Lines)
        Out.push_back(L.Text);
    return Out;
}

std::string Lower(std::string S) {
    for (char& C : S)
        if (C == 'P')
            C = 'p';
    return S;
}

} // namespace

TEST(ToolOutput, ALargeOutputGoesInAsAFewEditsAndKeepsEveryLineEnd) {
    constexpr int N = 30000;
    const std::vector<TLine> Read = Page("line", N);
    struct TCase {
        const char* Name;
        std::vector<TLine> Made; // the lines the tool gives, with the ends they must have
        bool Few;                // the output is dense enough to go in as a few edits
    };
    std::vector<TCase> Cases;
    {
        // Every line changed, as Quick Lowercase on a page of tags.
        TCase C{"every line changed", Read, true};
        for (TLine& L : C.Made)
            L.Text = Lower(L.Text);
        Cases.push_back(C);
    }
    {
        // Every third line changed, as a tool that changes lines holding tags among lines of text.
        TCase C{"every third line changed", Read, true};
        for (size_t i = 0; i < C.Made.size(); i += 3)
            C.Made[i].Text = Lower(C.Made[i].Text);
        Cases.push_back(C);
    }
    {
        // A line here and there, far apart: each changed where it stands, the lines between untouched.
        TCase C{"a line every thousand", Read, false};
        for (size_t i = 500; i < C.Made.size(); i += 1000)
            C.Made[i].Text = Lower(C.Made[i].Text);
        Cases.push_back(C);
    }
    // A template: lines 100 to 20,099 give way to lines of another count. The lines put in end as the
    // page's lines usually do (LF), the last of them as the last line it replaces did.
    for (const int Put : {4000, 25000}) {
        TCase C{Put < 20000 ? "fewer lines in the middle" : "more lines in the middle", {}, true};
        C.Made.assign(Read.begin(), Read.begin() + 100);
        for (const TLine& L : Page("new", Put))
            C.Made.push_back({L.Text, "\n"});
        C.Made.back().End = Read[20099].End;
        C.Made.insert(C.Made.end(), Read.begin() + 20100, Read.end());
        Cases.push_back(C);
    }
    {
        // Lines added after the last: the last line takes the usual end, the new last line the old one's.
        TCase C{"lines added at the end", Read, true};
        C.Made.back().End = "\n";
        for (const TLine& L : Page("added", 20000))
            C.Made.push_back({L.Text, "\n"});
        C.Made.back().End = Read.back().End;
        Cases.push_back(C);
    }
    {
        // The last 20,000 lines taken away: the line before them ends as the text did.
        TCase C{"lines taken away at the end", {Read.begin(), Read.end() - 20000}, true};
        C.Made.back().End = Read.back().End;
        Cases.push_back(C);
    }
    {
        // The first 20,000 lines taken away: the lines after them keep their ends.
        TCase C{"lines taken away at the top", {Read.begin() + 20000, Read.end()}, true};
        C.Made.front().Text = "<p>changed</p>";
        Cases.push_back(C);
    }
    const std::string Before = Bytes(Read);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMemoSource S;
        LoadFileBytes(S, Before);
        ASSERT_EQ(S.SaveToString(), Before);
        const int32_t Records = S.UndoList().Count();
        PutToolOutput(S, Texts(C.Made), 21);
        const std::string After = Bytes(C.Made);
        EXPECT_TRUE(S.SaveToString() == After);
        if (C.Few) {
            EXPECT_LT(S.UndoList().Count() - Records, 16);
        }
        S.Undo();
        EXPECT_TRUE(S.SaveToString() == Before) << "undo";
        EXPECT_EQ(S.UndoList().Count(), Records) << "one step";
        S.Redo();
        EXPECT_TRUE(S.SaveToString() == After) << "redo";
    }
}

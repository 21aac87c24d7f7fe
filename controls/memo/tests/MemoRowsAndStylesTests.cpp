// The text and the selection as the rows a wrapping memo shows, and the owner's say over the
// colours of a style. Fixed 8 x 16 character cells: a row holds ten characters (eleven at a hard
// cut).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MemoTestSupport.h"
#include "framework/core/Strings.h"

namespace {

class MemoRows : public FixedCellMemo {
protected:
    void SetUp() override {
        FixedCellMemo::SetUp();
        Memo->GetSource()->SetBlockOption(bkBoth);
    }
    std::vector<std::string> Rows(bool Block) {
        TStringList L;
        L.Add("left from before");
        if (Block)
            Memo->GetBlockWrapLines(&L);
        else
            Memo->GetWrapLines(&L);
        std::vector<std::string> R;
        for (int I = 0; I < L.Count(); ++I)
            R.push_back(L[I]);
        return R;
    }
};

using TRows = std::vector<std::string>;

TEST_F(MemoRows, TheTextComesAsTheRowsItIsShownIn) {
    Memo->GetSource()->Lines().SetText("first\r\naaaa bbbb cccc dddd eeee\r\n\r\nabcdefghijklmnopqrstuvwxyz");
    // Not wrapped: one row a line.
    EXPECT_EQ(Rows(false), (TRows{"first", "aaaa bbbb cccc dddd eeee", "", "abcdefghijklmnopqrstuvwxyz"}));
    Memo->SetWordWrap(true);
    EXPECT_EQ(Rows(false),
              (TRows{"first", "aaaa bbbb ", "cccc dddd ", "eeee", "", "abcdefghijk", "lmnopqrstuv", "wxyz"}));
}

// A long text is wrapped a few screens ahead only; the rows of the lines past that are cut too.
TEST_F(MemoRows, LinesPastTheWrappedPartAreCutToo) {
    std::string Text = "aaaa bbbb cccc";
    for (int I = 1; I < 600; ++I)
        Text += "\r\naaaa bbbb cccc";
    Memo->GetSource()->Lines().SetText(Text);
    Memo->SetWordWrap(true);
    const TRows R = Rows(false);
    ASSERT_EQ(R.size(), 1200u); // two rows a line
    EXPECT_EQ(R[1198], "aaaa bbbb ");
    EXPECT_EQ(R[1199], "cccc");
}

TEST_F(MemoRows, TheSelectionComesAsTheRowsItCrosses) {
    Memo->GetSource()->Lines().SetText("first\r\naaaa bbbb cccc dddd eeee\r\n\r\nabcdefghijklmnopqrstuvwxyz");
    Memo->SetWordWrap(true);
    struct Case {
        const char* What;
        TSelectionType Kind;
        int32_t BC, BL, EC, EL;
        TRows Rows;
    } Cases[] = {
        {"a stream from inside one line to inside another",
         stStreamSel,
         2,
         1,
         3,
         3,
         {"aa bbbb ", "cccc dddd ", "eeee", "", "abc"}},
        {"a stream inside one row", stStreamSel, 11, 1, 14, 1, {"ccc"}},
        {"a stream over one break", stStreamSel, 8, 1, 12, 1, {"b ", "cc"}},
        // Columns 8 to 11: the empty line is blanks, each line cut where its rows begin.
        {"columns", stBlockSel, 8, 1, 11, 3, {"b ", "cc", "    ", "ijk", "l"}},
        {"nothing selected", stNotSelected, 0, 0, 0, 0, {}},
    };
    for (const Case& C : Cases) {
        Memo->SetSelection(C.Kind, C.BC, C.BL, C.EC, C.EL);
        EXPECT_EQ(Rows(true), C.Rows) << C.What;
    }
}

// In a text held as UTF-8 a block that begins or ends inside a character of several bytes comes
// with that character whole: column 2 is the second byte of "é", column 4 the second of "→".
TEST_F(MemoRows, ASelectionHeldAsUtf8ComesInWholeCharacters) {
    Memo->GetSource()->Lines().SetText("a\xC3\xA9\xE2\x86\x92"
                                       "b\r\nxyzwvutsr");
    Memo->GetSource()->SetFileEncoding(TFileEncoding{teUtf8, false, true, false});
    for (TSelectionType Kind : {stStreamSel, stBlockSel}) {
        Memo->SetSelection(Kind, 2, 0, 4, 0);
        EXPECT_EQ(Rows(true), (TRows{"\xC3\xA9\xE2\x86\x92"})) << int(Kind);
    }
}

// The owner sees every look-up of a style's font and background and may change the colour: what
// it answers is what is painted.
TEST_F(MemoRows, TheOwnerMayChangeTheColoursOfAStyle) {
    TDigitParser Parser;
    Memo->GetSource()->SetSyntaxParser(&Parser);
    Memo->GetSource()->Lines().SetText("ab 12");
    Memo->SetBounds(0, 0, 200, 160);
    int FontCalls = 0, BackCalls = 0;
    Memo->OnGetFontFromStyle = [&](TObject* Sender, int32_t Style, TFont* Font, TColor& Color) {
        EXPECT_EQ(Sender, Memo.get());
        ++(Font ? FontCalls : BackCalls);
        if (Style == 4 && Font) // digits: their text
            Color = clFuchsia;
        if (Style == 6 && !Font) // letters: their background
            Color = clYellow;
    };
    TRecordingSink Sink;
    Memo->PaintTo(Sink, RECT{0, 0, 200, 160});
    auto At = [&](int Col) { return Sink.TextAt(Col * CW + 1, 1); };
    ASSERT_TRUE(At(0) && At(3));
    EXPECT_EQ(At(3)->FontColor, clFuchsia);
    EXPECT_EQ(At(3)->BackColor, clWindow);
    EXPECT_EQ(At(0)->FontColor, clBlue) << "letters keep the parser's colour";
    EXPECT_EQ(At(0)->BackColor, clYellow);
    EXPECT_GT(FontCalls, 0);
    EXPECT_GT(BackCalls, 0);
    Memo->OnGetFontFromStyle = nullptr;
    Memo->GetSource()->SetSyntaxParser(nullptr);
}

} // namespace

// Free formatting: the selection attributes format characters through the attribute parser's table.
#include <gtest/gtest.h>

#include "MemoTestSupport.h"
#include "controls/memo/MemoAttributes.h"

namespace {

struct MemoAttributes : ::testing::Test {
    void SetUp() override {
        Memo.SetFixedMetrics(8, 16);
        Memo.GetSource()->SetUndoLimit(1000);
        Memo.SetText("plain bold mixed\r\nsecond line");
        Memo.GetSource()->ClearUndoBuffer();
    }
    void Select(int32_t C1, int32_t L1, int32_t C2, int32_t L2) {
        Memo.GetSource()->SetSelection(stStreamSel, C1, L1, C2, L2);
    }
    TAttributeParser& Parser() { return *dynamic_cast<TAttributeParser*>(Memo.GetSyntaxParser()); }
    // The colour bytes of a line as digits of the table index ('0' + index).
    std::string Bytes(int32_t Line) {
        std::string S = Memo.GetSource()->GetColorData(Line);
        for (char& C : S)
            C = char('0' + uint8_t(C));
        return S;
    }
    THSMemo Memo{nullptr};
};

TEST_F(MemoAttributes, StylingTheSelectionFormatsOnlyItAndUndoTakesItBack) {
    TMemoAttributes& A = Memo.SelAttributes();
    ASSERT_NE(dynamic_cast<TAttributeParser*>(Memo.GetSyntaxParser()), nullptr);
    Select(6, 0, 10, 0);
    Memo.SelAttributes().SetStyle(fsBold);
    EXPECT_EQ(Bytes(0), "0000001111000000");
    EXPECT_EQ(Bytes(1), "00000000000");
    EXPECT_EQ(Parser().Item(1)->Style(), fsBold);
    EXPECT_EQ(Parser().Item(1)->Name(), Memo.Font().Name());

    // The painter draws the formatted run in the entry's font.
    TRecordingSink Sink;
    Memo.GetSource()->ClearSelection();
    Memo.PaintTo(Sink, RECT{0, 0, 400, 64});
    const TRecordedOp* Bold = Sink.TextAt(Memo.GetPaintX() + 7 * 8 + 2, 4);
    const TRecordedOp* Plain = Sink.TextAt(Memo.GetPaintX() + 2 * 8 + 2, 4);
    ASSERT_TRUE(Bold && Plain);
    EXPECT_TRUE(Bold->Style & fsBold);
    EXPECT_FALSE(Plain->Style & fsBold);

    // A colour over a selection that crosses the bold run keeps each run's own style.
    Select(8, 0, 3, 1);
    A.SetColor(clRed);
    EXPECT_EQ(Bytes(0), "0000001122333333");
    EXPECT_EQ(Bytes(1), "33300000000");
    EXPECT_EQ(Parser().Item(2)->Style(), fsBold);
    EXPECT_EQ(Parser().Item(2)->Color(), clRed);
    EXPECT_EQ(Parser().Item(3)->Style(), 0);
    EXPECT_EQ(Parser().Item(3)->Color(), clRed);

    Memo.Undo();
    EXPECT_EQ(Bytes(0), "0000001111000000");
    EXPECT_EQ(Bytes(1), "00000000000");
}

TEST_F(MemoAttributes, MixedSelectionsReportWhatIsUniformAndTakeAnEqualValueAnyway) {
    Memo.SelAttributes();
    Select(6, 0, 10, 0);
    Memo.SelAttributes().SetStyle(fsBold);
    Select(3, 0, 8, 0); // "in bo": plain and bold
    TMemoAttributes& A = Memo.SelAttributes();
    const TConsistentAttrs C = A.GetConsistentAttrs();
    EXPECT_FALSE(C & AttrBit(csBold));
    EXPECT_FALSE(C & AttrBit(csStyle));
    EXPECT_TRUE(C & AttrBit(csColor));
    EXPECT_TRUE(C & AttrBit(csFace));
    // Bold over the mix makes all of it bold.
    A.SetStyle(fsBold);
    EXPECT_EQ(Bytes(0), "0001111111000000");
    EXPECT_EQ(Memo.SelAttributes().GetConsistentAttrs(), kAllConsistentAttrs);

    // A colour equal to the one read at the selection's start still applies over a mixed selection.
    Select(0, 0, 6, 0);
    Memo.SelAttributes().SetColor(clBlue);
    Select(0, 0, 10, 0);
    TMemoAttributes& B = Memo.SelAttributes();
    ASSERT_EQ(B.Color(), clBlue);
    ASSERT_FALSE(B.GetConsistentAttrs() & AttrBit(csColor));
    B.SetColor(clBlue);
    EXPECT_TRUE(Memo.SelAttributes().GetConsistentAttrs() & AttrBit(csColor));
    for (int I = 0; I < 10; ++I)
        EXPECT_EQ(Parser().Item(uint8_t(Memo.GetSource()->GetColorData(0)[size_t(I)]))->Color(), clBlue) << I;
}

TEST_F(MemoAttributes, AFullTableFallsBackToTheBaseAttributes) {
    Memo.SelAttributes();
    TAttributeParser& P = Parser();
    std::vector<int32_t> Indexes;
    for (int I = 0; I < 300; ++I) {
        TMemoAttributes A(nullptr);
        A.SafeAssign(P.Item(0));
        A.SetColor(TColor(0x010000 + I));
        Indexes.push_back(P.AddNewAttribute(A));
    }
    // Index 12 is kept for the URL style; 255 entries after the base, then the base itself.
    EXPECT_EQ(Indexes[0], 1);
    EXPECT_EQ(Indexes[10], 11);
    EXPECT_EQ(Indexes[11], 13);
    EXPECT_EQ(Indexes[253], 255);
    EXPECT_EQ(Indexes[254], 0);
    EXPECT_EQ(Indexes[299], 0);
    EXPECT_EQ(P.Count(), 256);
    // An equal set finds its entry again.
    TMemoAttributes Again(nullptr);
    Again.SafeAssign(P.Item(0));
    Again.SetColor(TColor(0x010000 + 5));
    EXPECT_EQ(P.AddNewAttribute(Again), 6);

    // With ResetOnOverFlow an index no character uses is taken again.
    P.ResetOnOverFlow = true;
    TMemoAttributes New(nullptr);
    New.SafeAssign(P.Item(0));
    New.SetColor(clLime);
    EXPECT_EQ(P.AddNewAttribute(New), 1);
    EXPECT_EQ(P.Item(1)->Color(), clLime);
}

TEST_F(MemoAttributes, TheEndOfLineSymbolTakesTheLinesLastAttribute) {
    TMemoAttributes& A = Memo.SelAttributes();
    Select(10, 1, 11, 1);
    A.SetStyle(fsItalic);
    Memo.GetSource()->ClearSelection();
    Memo.SetOptions(Memo.Options() | moDrawSpecialSymbols);
    TRecordingSink Sink;
    Memo.PaintTo(Sink, RECT{0, 0, 400, 64});
    const TRecordedOp* Eol0 = Sink.TextAt(Memo.GetPaintX() + 16 * 8 + 2, 4);
    const TRecordedOp* Eol1 = Sink.TextAt(Memo.GetPaintX() + 11 * 8 + 2, 16 + 4);
    ASSERT_TRUE(Eol0 && Eol1);
    // The symbol joins the run of the line's last character.
    EXPECT_EQ(Eol0->Text, "plain bold mixed" + Memo.SpecialSymbols().EOLString());
    EXPECT_EQ(Eol0->Style, 0);
    EXPECT_EQ(Eol1->Text, "e" + Memo.SpecialSymbols().EOLString());
    EXPECT_TRUE(Eol1->Style & fsItalic);
}

TEST_F(MemoAttributes, ByteTwelvePaintsInTheUrlStyle) {
    Memo.SelAttributes();
    Memo.GetSource()->ReplaceColorData(1, 1, std::string(6, char(12)));
    TRecordingSink Sink;
    Memo.PaintTo(Sink, RECT{0, 0, 400, 64});
    const TRecordedOp* Url = Sink.TextAt(Memo.GetPaintX() + 2 * 8 + 2, 16 + 4);
    ASSERT_NE(Url, nullptr);
    EXPECT_EQ(Url->FontColor, Memo.TextStyles().GetItem(12)->Font().Color());
    EXPECT_EQ(Url->Style, Memo.TextStyles().GetItem(12)->Font().Style());
}

} // namespace

namespace {

TEST_F(MemoAttributes, ImportedRtfKeepsItsFormattingAsAttributes) {
    Memo.SelAttributes();
    Memo.SetText("[]");
    Memo.GetSource()->ClearUndoBuffer();
    Memo.GetSource()->JumpTo(1, 0);
    TStringStream Rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\f0\\fs20 plain \\b bold\\b0  \\cf1 red\\cf0\\par next}");
    Memo.PasteFromRtfStream(Rtf);
    ASSERT_EQ(Memo.GetText(), "[plain bold red\r\nnext]");
    const std::string& Line = Memo.GetSource()->GetColorData(0);
    auto At = [&](int I) { return Parser().Item(uint8_t(Line[size_t(I)])); };
    ASSERT_TRUE(At(1) && At(7) && At(12));

    EXPECT_FALSE(At(1)->Style() & fsBold);
    EXPECT_EQ(At(1)->Name(), "Arial");
    EXPECT_TRUE(At(7)->Style() & fsBold);
    EXPECT_EQ(At(12)->Color(), TColor(RGB(255, 0, 0)));
    EXPECT_EQ(uint8_t(Line[0]), 0); // the text around the paste keeps its own
    // One undo takes the whole paste back.
    Memo.Undo();
    EXPECT_EQ(Memo.GetText(), "[]");

    // Loading replaces the table with the loaded document's.
    TStringStream Again("{\\rtf1\\ansi \\b x\\b0}");
    const int32_t Before = Parser().Count();
    EXPECT_GT(Before, 2);
    Memo.LoadFromRtfStream(Again);
    EXPECT_EQ(Memo.GetText(), "x");
    EXPECT_LT(Parser().Count(), Before);
    EXPECT_FALSE(Memo.GetSource()->Modified());
}

// The plain parts of formatted text follow the memo's font and colour when they change later; the
// formatted parts keep their own.
TEST_F(MemoAttributes, PlainPartsFollowTheMemosFontAndColour) {
    Memo.SelAttributes();
    Select(6, 0, 10, 0);
    Memo.SelAttributes().SetColor(clRed);
    Memo.GetSource()->ClearSelection();
    Memo.Font().SetColor(clGreen);
    Memo.Font().SetStyle(fsItalic);
    Memo.SetColor(clYellow);
    EXPECT_EQ(Parser().Item(0)->Color(), clGreen);
    EXPECT_EQ(Parser().Item(0)->Style(), fsItalic);
    EXPECT_EQ(Parser().Item(0)->BkColor(), clYellow);
    TRecordingSink Sink;
    Memo.PaintTo(Sink, RECT{0, 0, 400, 64});
    struct Probe {
        int32_t Col;
        TColor Color;
    } Probes[] = {{1, clGreen}, {7, clRed}, {12, clGreen}};
    for (const Probe& P : Probes) {
        const TRecordedOp* Run = Sink.TextAt(Memo.GetPaintX() + P.Col * 8 + 2, 4);
        ASSERT_NE(Run, nullptr) << P.Col;
        EXPECT_EQ(Run->FontColor, P.Color) << P.Col;
    }
}

// A key typed at the end of a large text parses its own line, not every line above it: where a
// parser makes colours from the text (kept nowhere), which leave a typed character no style to
// take, and where the text keeps its colours, whose style under the caret the character takes.
TEST(MemoTyping, AKeyAtTheEndOfALargeTextParsesOnlyItsLine) {
    struct TCountingParser : TSimpleParser {
        explicit TCountingParser(bool Stores) : TSimpleParser(nullptr), Stores(Stores) {}
        bool StoreColorData() override { return Stores; }
        void PrepareColorData(int32_t Line, const std::string& Text, std::string& ColorData) override {
            if (Stores)
                ColorData.resize(Text.size(), '\0');
            else
                TSimpleParser::PrepareColorData(Line, Text, ColorData);
        }
        int32_t ColorString(const std::string& Text, int32_t State, std::string& ColorData) override {
            ++Calls;
            if (!Stores)
                ColorData.assign(Text.size(), char(3));
            return State;
        }
        bool Stores;
        int Calls = 0;
    };
    std::string Text;
    for (int I = 0; I < 50000; ++I)
        Text += "<p>line</p>\r\n";
    for (const bool Stores : {false, true}) {
        SCOPED_TRACE(Stores ? "colours kept in the text" : "colours made from the text");
        TCountingParser Parser(Stores);
        THSMemo Memo(nullptr);
        Memo.SetFixedMetrics(8, 16);
        Memo.SetText(Text + "end");
        TCustomMemoSource* S = Memo.GetSource();
        S->SetSyntaxParser(&Parser);
        const char Style = Stores ? char(2) : char(3);
        if (Stores)
            S->ReplaceColorData(50000, 1, std::string(3, Style));
        S->JumpTo(3, 50000);
        Parser.Calls = 0;
        Memo.Perform(WM_CHAR, WPARAM('x'), 0);
        EXPECT_EQ(S->GetStringItem(50000)->Text, "endx");
        EXPECT_LE(Parser.Calls, Stores ? 2 : 1);
        EXPECT_EQ(S->GetColorData(50000), std::string(4, Style));
        // The parse from the top, when it comes down, keeps the colours.
        S->GetColorData(0);
        EXPECT_EQ(S->GetColorData(49999), std::string(11, Stores ? '\0' : Style));
        EXPECT_EQ(S->GetColorData(50000), std::string(4, Style));
        S->SetSyntaxParser(nullptr);
    }
}

} // namespace

// Copy, cut and paste through the real clipboard, plain and as RTF, and block moves.
#include <gtest/gtest.h>

#include "controls/memo/Memo.h"
#include "controls/memo/MemoAttributes.h"
#include "framework/core/Streams.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/tests/OtherProgramClipboard.h"

namespace {

struct MemoClipboard : ::testing::Test {
    static void SetUpTestSuite() { InitMemoUnit(); }
    void SetUp() override {
        for (THSMemo* M : {&A, &B}) {
            M->SetFixedMetrics(8, 16);
            M->GetSource()->SetUndoLimit(100);
        }
    }
    THSMemo A{nullptr}, B{nullptr};
};

TEST_F(MemoClipboard, PlainTextRoundTripLeavesNoRtf) {
    A.SetText("alpha beta\r\ngamma");
    A.SetSelection(stStreamSel, 6, 0, 3, 1);
    A.CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), "beta\r\ngam");
    EXPECT_FALSE(Clipboard().HasFormat(MemoRtfClipboardFormat()));
    B.SetText("[]");
    B.GetSource()->JumpTo(1, 0);
    B.PasteFromClipboard();
    EXPECT_EQ(B.GetText(), "[beta\r\ngam]");
}

TEST_F(MemoClipboard, RtfRoundTripThroughTheSystemClipboard) {
    A.SetClipboardType(cbRtf);
    A.SetText("one {two}\\ three");
    A.SetSelection(stStreamSel, 4, 0, 11, 0);
    A.CopyToClipboard();
    // Both forms go in one opening of the clipboard, which is let go again.
    EXPECT_TRUE(OtherProgramCanOpenClipboard());
    ASSERT_NE(MemoRtfClipboardFormat(), 0u);
    ASSERT_TRUE(Clipboard().HasFormat(MemoRtfClipboardFormat()));
    const std::vector<uint8_t> Bytes = Clipboard().GetBuffer(MemoRtfClipboardFormat());
    const std::string Rtf(Bytes.begin(), Bytes.end());
    EXPECT_EQ(Rtf.rfind("{\\rtf1\\ansi", 0), 0u) << Rtf;
    EXPECT_NE(Rtf.find("\\{two\\}\\\\"), std::string::npos) << Rtf;
    EXPECT_EQ(Clipboard().AsText(), "{two}\\ ");

    // A plain memo takes the text; an RTF memo takes the RTF, through the text model.
    B.SetClipboardType(cbRtf);
    B.SetText("<>");
    B.GetSource()->JumpTo(1, 0);
    B.PasteFromClipboard();
    EXPECT_EQ(B.GetText(), "<{two}\\ >");
    EXPECT_TRUE(B.GetSource()->UndoAvailable());
}

TEST_F(MemoClipboard, CutRemovesTheBlockAfterCopying) {
    A.SetClipboardType(cbRtf);
    A.SetText("keep cut keep");
    A.SetSelection(stStreamSel, 5, 0, 9, 0);
    A.CutToClipboard();
    EXPECT_EQ(A.GetText(), "keep keep");
    EXPECT_EQ(Clipboard().AsText(), "cut ");
}

TEST_F(MemoClipboard, BlockMovesLandWhereTheCaretWasInTheText) {
    for (TClipboardType Type : {cbNormal, cbRtf}) {
        A.SetClipboardType(Type);
        A.SetText("abc XY def");
        A.SetSelection(stStreamSel, 0, 0, 3, 0);
        A.GetSource()->JumpTo(7, 0);
        A.SetSelection(stStreamSel, 0, 0, 3, 0);
        EXPECT_TRUE(A.MoveBlockToPosEx(true));
        EXPECT_EQ(A.GetText(), " XY abcdef") << int(Type);

        A.SetText("abc XY def");
        A.SetSelection(stStreamSel, 4, 0, 6, 0);
        A.GetSource()->JumpTo(0, 0);
        A.SetSelection(stStreamSel, 4, 0, 6, 0);
        EXPECT_TRUE(A.MoveBlockToPosEx(false));
        EXPECT_EQ(A.GetText(), "XYabc XY def") << int(Type);

        // Onto a place inside the block: nothing happens.
        A.SetText("abc XY def");
        A.SetSelection(stStreamSel, 0, 0, 6, 0);
        A.GetSource()->JumpTo(2, 0);
        A.SetSelection(stStreamSel, 0, 0, 6, 0);
        EXPECT_FALSE(A.MoveBlockToPosEx(true));
        EXPECT_EQ(A.GetText(), "abc XY def");
    }
}

// The colour of each character of a line of a memo with an attribute parser, as the painter
// takes it from the attribute table.
std::vector<COLORREF> AttributeColors(THSMemo& M, int32_t Line) {
    auto* Parser = dynamic_cast<TAttributeParser*>(M.GetSyntaxParser());
    std::vector<COLORREF> Colors;
    if (!Parser)
        return Colors;
    for (char Byte : M.GetSource()->GetColorData(Line))
        Colors.push_back(ColorToRGB(Parser->GetFont(uint8_t(Byte))->Color()));
    return Colors;
}

TEST_F(MemoClipboard, FormattedTextKeepsItsColoursThroughClipboardAndBlockMoves) {
    const COLORREF Blue = RGB(0, 0, 255), Red = RGB(255, 0, 0);
    // A has an attribute parser; B has none until the paste gives it one.
    A.SetClipboardType(cbRtf);
    B.SetClipboardType(cbRtf);
    A.SelAttributes();
    TStringStream Rtf("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
                      "\\cf1 tag\\cf0  \\cf2 str}");
    A.LoadFromRtfStream(Rtf);
    ASSERT_EQ(A.GetText(), "tag str");
    const COLORREF Plain = ColorToRGB(A.Font().Color());
    const std::vector<COLORREF> Formatted{Blue, Blue, Blue, Plain, Red, Red, Red};
    ASSERT_EQ(AttributeColors(A, 0), Formatted);

    // Copied from one formatted memo and pasted into another.
    A.SelectAll();
    A.CopyToClipboard();
    B.SetText("");
    B.PasteFromClipboard();
    EXPECT_EQ(B.GetText(), "tag str");
    EXPECT_EQ(AttributeColors(B, 0), Formatted);

    // A block moved by dragging takes its formatting along.
    B.SetSelection(stStreamSel, 0, 0, 3, 0);
    B.GetSource()->JumpTo(7, 0);
    B.SetSelection(stStreamSel, 0, 0, 3, 0);
    ASSERT_TRUE(B.MoveBlockToPosEx(true));
    EXPECT_EQ(B.GetText(), " strtag");
    EXPECT_EQ(AttributeColors(B, 0), (std::vector<COLORREF>{Plain, Red, Red, Red, Blue, Blue, Blue}));
}

TEST_F(MemoClipboard, AFormattedColumnKeepsItsColoursOnEveryRow) {
    const COLORREF Blue = RGB(0, 0, 255), Red = RGB(255, 0, 0);
    A.SetClipboardType(cbRtf);
    B.SetClipboardType(cbRtf);
    A.SelAttributes();
    TStringStream Rtf("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
                      "\\cf1 ab\\cf0 --\\par \\cf2 cd\\cf0 --}");
    A.LoadFromRtfStream(Rtf);
    ASSERT_EQ(A.GetText(), "ab--\r\ncd--");
    const COLORREF Plain = ColorToRGB(A.Font().Color());

    // The column of "ab" over "cd" copied by dragging to the end of the lines: each row lands on
    // its own line in its own colour, and the text beside it keeps its colour.
    A.SetSelection(stBlockSel, 0, 0, 1, 1);
    A.GetSource()->JumpTo(4, 0);
    A.SetSelection(stBlockSel, 0, 0, 1, 1);
    ASSERT_TRUE(A.MoveBlockToPosEx(false));
    ASSERT_EQ(A.GetText(), "ab--ab\r\ncd--cd");
    EXPECT_EQ(AttributeColors(A, 0), (std::vector<COLORREF>{Blue, Blue, Plain, Plain, Blue, Blue}));
    EXPECT_EQ(AttributeColors(A, 1), (std::vector<COLORREF>{Red, Red, Plain, Plain, Red, Red}));

    // Through the clipboard into the middle of another formatted memo's lines.
    A.SetSelection(stBlockSel, 0, 0, 1, 1);
    A.CopyToClipboard();
    B.SelAttributes();
    TStringStream Plain2("{\\rtf1\\ansi xyz\\par xyz}");
    B.LoadFromRtfStream(Plain2);
    B.GetSource()->JumpTo(1, 0);
    B.PasteFromClipboard();
    ASSERT_EQ(B.GetText(), "xabyz\r\nxcdyz");
    const COLORREF Black = RGB(0, 0, 0);
    EXPECT_EQ(AttributeColors(B, 0), (std::vector<COLORREF>{Black, Blue, Blue, Black, Black}));
    EXPECT_EQ(AttributeColors(B, 1), (std::vector<COLORREF>{Black, Red, Red, Black, Black}));
}

// A paste of formatted lines breaks the line at the caret; what the user types next takes the
// colour of the pasted text before it, not that of the text the break moved on. The paste is one
// update of its own kind, an import.
TEST_F(MemoClipboard, TextTypedAfterAFormattedPasteTakesThePastedColour) {
    const COLORREF Blue = RGB(0, 0, 255), Red = RGB(255, 0, 0);
    A.SetClipboardType(cbRtf);
    B.SetClipboardType(cbRtf);
    A.SelAttributes();
    TStringStream Copied("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\cf1 one\\par two}");
    A.LoadFromRtfStream(Copied);
    ASSERT_EQ(A.GetText(), "one\r\ntwo");
    A.SelectAll();
    A.CopyToClipboard();

    // As a user who keeps blocks and types beside them has it: the pasted block stays marked and
    // what is typed goes in at the caret.
    B.GetSource()->SetOptions((B.GetSource()->Options() | soPersistentBlocks) & ~soOverwriteBlocks);
    B.SelAttributes();
    TStringStream Target(
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}ab\\cf2 RED}");
    B.LoadFromRtfStream(Target);
    ASSERT_EQ(B.GetText(), "abRED");
    B.GetSource()->JumpTo(2, 0);
    B.PasteFromClipboard();
    ASSERT_EQ(B.GetText(), "abone\r\ntwoRED");
    ASSERT_EQ(B.CaretLine(), 1);
    ASSERT_EQ(B.CaretChar(), 3);
    const TUndoList& Undo = B.GetSource()->UndoList();
    ASSERT_GT(Undo.Count(), 0);
    EXPECT_EQ(Undo[Undo.Count() - 1].Reason, kImportReason);
    EXPECT_FALSE(B.GetSource()->ImportFlag);

    B.Perform(WM_CHAR, 'x', 1);
    ASSERT_EQ(B.GetText(), "abone\r\ntwoxRED");
    EXPECT_EQ(AttributeColors(B, 1), (std::vector<COLORREF>{Blue, Blue, Blue, Blue, Red, Red, Red}));
}

// Text held as UTF-8 leaves as characters, in both clipboard forms and in RTF, and comes back in
// the form each memo holds its text; RTF pasted into a memo holding UTF-8 goes in as UTF-8.
TEST_F(MemoClipboard, OtherProgramsGetAndGiveCharactersWhateverFormTheTextHolds) {
    const TFileEncoding Utf8{teUtf8, false, true, false};
    A.GetSource()->SetFileEncoding(Utf8);
    A.SetText("x\xC3\xA9\xE2\x86\x92y");
    A.SetSelection(stStreamSel, 1, 0, 6, 0);
    A.CopyToClipboard();
    EXPECT_EQ(OtherProgramReads(), L"\u00E9\u2192");
    EXPECT_EQ(OtherProgramReads(CF_TEXT), InSystemCodePage(L"\u00E9\u2192"));
    A.SetClipboardType(cbRtf);
    A.CopyToClipboard();
    const std::vector<uint8_t> Bytes = Clipboard().GetBuffer(MemoRtfClipboardFormat());
    const std::string Rtf(Bytes.begin(), Bytes.end());
    EXPECT_NE(Rtf.find("\\'e9\\u8594?"), std::string::npos) << Rtf;

    ASSERT_TRUE(OtherProgramCopies(L"\u00F1\u20AC"));
    B.SetText("[]");
    B.GetSource()->JumpTo(1, 0);
    B.PasteFromClipboard();
    EXPECT_EQ(B.GetText(), "[\xF1\x80]");
    B.GetSource()->SetFileEncoding(Utf8);
    B.SetText("[]");
    B.GetSource()->JumpTo(1, 0);
    B.PasteFromClipboard();
    EXPECT_EQ(B.GetText(), "[\xC3\xB1\xE2\x82\xAC]");

    B.SetClipboardType(cbRtf);
    B.SetText("");
    TStringStream Formatted("{\\rtf1\\ansi caf\\'e9}");
    B.PasteFromRtfStream(Formatted);
    EXPECT_EQ(B.GetText(), "caf\xC3\xA9");
}

} // namespace

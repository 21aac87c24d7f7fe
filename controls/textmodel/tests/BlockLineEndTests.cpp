// The block commands change the text of the lines they reach and nothing else: a page whose lines
// end in CR LF, LF and a lone CR keeps each line's end, and undo gives back the page byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/tests/SourceTestUtil.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WriterCases.h"
#include "framework/ui/Clipbrd.h"

namespace {

const std::string kMixedPage = "  alpha beta\r\n"
                               "Gamma\n"
                               "\r"
                               "  delta\r"
                               "Epsilon zeta\r\n"
                               "eta\n";

enum class TBlock { Whole, Stream, Column };

void Select(TCustomMemoSource& s, TBlock block) {
    switch (block) {
    case TBlock::Whole:
        s.SelectAll();
        break;
    case TBlock::Stream:
        // From inside the first line to inside the fifth.
        s.SetSelection(stStreamSel, 3, 0, 3, 4);
        break;
    case TBlock::Column:
        // Columns 2 to 4, over the empty line.
        s.SetSelection(stBlockSel, 2, 0, 4, 4);
        break;
    }
}

// The edit makes Expected of the mixed page; Undo gives the page back byte for byte, and Redo the
// edit's bytes.
void EditUndoneAndRedone(const std::function<void(TCustomMemoSource&)>& Edit, const std::string& Expected) {
    TMemoSource s;
    LoadFileBytes(s, kMixedPage);
    s.SetBlockIndent(2);
    ASSERT_EQ(s.SaveToString(), kMixedPage);
    Edit(s);
    EXPECT_EQ(s.SaveToString(), Expected);
    s.Undo();
    EXPECT_EQ(s.SaveToString(), kMixedPage) << "undo";
    s.Redo();
    EXPECT_EQ(s.SaveToString(), Expected) << "redo";
}

TEST(BlockLineEnds, EveryBlockCommandKeepsEachLinesEnd) {
    using TCommand = std::function<void(TCustomMemoSource&)>;
    const TCommand Upper = [](TCustomMemoSource& s) { s.UpperCaseBlock(); };
    const TCommand Lower = [](TCustomMemoSource& s) { s.LowerCaseBlock(); };
    const TCommand Toggle = [](TCustomMemoSource& s) { s.ToggleBlockCase(); };
    const TCommand Capitalize = [](TCustomMemoSource& s) { s.CapitalizeBlock(); };
    const TCommand Indent = [](TCustomMemoSource& s) { s.IndentBlock(); };
    const TCommand OutDent = [](TCustomMemoSource& s) { s.OutDentBlock(); };
    const TCommand Quote = [](TCustomMemoSource& s) { s.QuoteBlock(); };
    const TCommand Justify = [](TCustomMemoSource& s) { s.JustifyBlock(); };
    struct Case {
        const char* Name;
        TBlock Block;
        TCommand Command;
        std::string Expected;
    } Cases[] = {
        {"upper case", TBlock::Whole, Upper, "  ALPHA BETA\r\nGAMMA\n\r  DELTA\rEPSILON ZETA\r\nETA\n"},
        {"lower case", TBlock::Whole, Lower, "  alpha beta\r\ngamma\n\r  delta\repsilon zeta\r\neta\n"},
        {"toggled case", TBlock::Whole, Toggle, "  ALPHA BETA\r\ngAMMA\n\r  DELTA\rePSILON ZETA\r\nETA\n"},
        {"capitals", TBlock::Whole, Capitalize, "  Alpha Beta\r\nGamma\n\r  Delta\rEpsilon Zeta\r\nEta\n"},
        {"indent", TBlock::Whole, Indent,
         "    alpha beta\r\n  Gamma\n\r    delta\r  Epsilon zeta\r\n  eta\n"},
        {"unindent", TBlock::Whole, OutDent, "alpha beta\r\nGamma\n\rdelta\rEpsilon zeta\r\neta\n"},
        {"quote", TBlock::Whole, Quote, ">  alpha beta\r\n>Gamma\n>\r>  delta\r>Epsilon zeta\r\n>eta\n"},
        {"justify", TBlock::Whole, Justify,
         "  alpha beta\r\nGamma       \n            \r  delta     \rEpsilon zeta\r\neta         \n"},
        {"upper case of part of the lines", TBlock::Stream, Upper,
         "  aLPHA BETA\r\nGAMMA\n\r  DELTA\rEPSilon zeta\r\neta\n"},
        {"indent of part of the lines", TBlock::Stream, Indent,
         "  a  lpha beta\r\n  Gamma\n\r    delta\r  Epsilon zeta\r\neta\n"},
        // The empty line holds nothing of the block, and gets no blanks.
        {"upper case of columns", TBlock::Column, Upper,
         "  ALPha beta\r\nGaMMA\n\r  DELta\rEpSILon zeta\r\neta\n"},
        {"indent of columns", TBlock::Column, Indent,
         "    alpha beta\r\nGa  mma\n\r    delta\rEp  silon zeta\r\neta\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EditUndoneAndRedone(
            [&](TCustomMemoSource& s) {
                Select(s, C.Block);
                C.Command(s);
            },
            C.Expected);
    }
}

// What stays selected is the changed text, so that a second command reaches the same lines.
TEST(BlockLineEnds, TheChangedTextStaysSelected) {
    TMemoSource s;
    LoadFileBytes(s, kMixedPage);
    s.SetBlockIndent(2);
    s.SetSelection(stStreamSel, 0, 1, 3, 3);
    s.IndentBlock();
    s.IndentBlock();
    s.UpperCaseBlock();
    EXPECT_EQ(s.SaveToString(), "  alpha beta\r\n    GAMMA\n\r      Delta\rEpsilon zeta\r\neta\n");
    s.SetSelection(stBlockSel, 2, 0, 3, 3);
    s.IndentBlock();
    s.UpperCaseBlock();
    EXPECT_EQ(s.SaveToString(), "    ALpha beta\r\n      GAMMA\n\r        Delta\rEpsilon zeta\r\neta\n");
}

} // namespace

// Edits that take line ends out (a join, a deleted block) and Undo: each line gets back the end it
// had, and Redo makes the edit again byte for byte.
TEST(BlockLineEnds, UndoOfAnEditThatTookLineEndsGivesThemBack) {
    using TEdit = std::function<void(TCustomMemoSource&)>;
    const struct {
        const char* Name;
        TEdit Edit;
        std::string Expected;
    } Cases[] = {
        {"Delete at the end of a line",
         [](TCustomMemoSource& s) {
             s.JumpTo(0, 3);
             s.JumpToLineEnd();
             s.DeleteCharRight();
         },
         "  alpha beta\r\nGamma\n\r  deltaEpsilon zeta\r\neta\n"},
        {"Backspace at the start of a line",
         [](TCustomMemoSource& s) {
             s.JumpTo(0, 3);
             s.DeleteCharLeft();
         },
         "  alpha beta\r\nGamma\n  delta\rEpsilon zeta\r\neta\n"},
        {"a block over several lines deleted",
         [](TCustomMemoSource& s) {
             s.SetSelection(stStreamSel, 3, 0, 3, 4);
             s.DeleteBlock();
         },
         "  ailon zeta\r\neta\n"},
        {"a join of lines",
         [](TCustomMemoSource& s) {
             s.JumpTo(0, 1);
             s.JumpToLineEnd();
             s.JoinLines();
         },
         "  alpha beta\r\nGamma\r  delta\rEpsilon zeta\r\neta\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EditUndoneAndRedone(C.Edit, C.Expected);
    }
}

// The block written to a file goes through the one file writer (see WriterCases.h).
TEST(BlockLineEnds, TheBlockIsWrittenToAFileThroughTheOneWriter) {
    TMemoSource s;
    LoadFileBytes(s, kMixedPage);
    Select(s, TBlock::Stream);
    TempFolder folder;
    CheckWriterCases({"WriteBlockToFile", [&](const std::string& f) { return s.WriteBlockToFile(f); }},
                     folder.Path(), "block.txt");
}

// Lines cut, the caret moved down to another line key by key, the lines pasted there: with group
// undo off (as the editor has it) every caret move between is a step of undo of its own, and undo
// taken back through them all gives the page byte for byte, lone CR and all; redo gives the paste.
TEST(BlockLineEnds, LinesCutAndPastedElsewhereComeBackByUndo) {
    const std::string Page = "<STYLE>P { COLOR: Red }</STYLE>\n"
                             "\r\n"
                             "<A HREF=\"guide.html\"\r"
                             "   CLASS=Wide\r\n"
                             "   TITLE='Over Lines'>Spanning</A>\r\n"
                             "\n"
                             "<TEXTAREA><B>Keep</B> This</TEXTAREA>\r\n";
    auto Old = SetClipboard(std::make_unique<TMemoryClipboard>());
    TMemoSource s;
    LoadFileBytes(s, Page);
    s.SetOptions(s.Options() & ~static_cast<uint32_t>(soGroupUndo));
    s.KeepTrailingBlanks = true;
    const int32_t Mark = s.CurrentUndoList().Count();
    // The empty line and the one after it, to that line's end.
    s.SetSelection(stStreamSel, 0, 1, 20, 2);
    s.CutBlock();
    const std::string AfterCut = s.SaveToString();
    EXPECT_EQ(AfterCut.size() + 22, Page.size());
    s.JumpTo(0, 0);
    for (int i = 0; i < 4; ++i)
        s.CursorDown();
    s.PasteBlock();
    const std::string Pasted = s.SaveToString();
    EXPECT_NE(Pasted, AfterCut);
    EXPECT_NE(Pasted.find("<A HREF=\"guide.html\""), std::string::npos) << Pasted;
    // One press at a time: the paste goes first, then the caret moves one by one with the text as
    // the cut left it (no line lost on the way), then the cut.
    int Steps = 0;
    for (; Steps < 20 && s.CurrentUndoList().Count() > Mark; ++Steps) {
        s.Undo();
        if (const std::string Now = s.SaveToString(); Now != Page) {
            EXPECT_EQ(Now, AfterCut) << "undo " << Steps + 1;
        }
    }
    EXPECT_GT(Steps, 2);
    EXPECT_EQ(s.SaveToString(), Page);
    for (int i = 0; i < Steps; ++i)
        s.Redo();
    EXPECT_EQ(s.SaveToString(), Pasted);
    SetClipboard(std::move(Old));
}

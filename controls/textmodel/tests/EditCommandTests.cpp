#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "SourceTestUtil.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/textmodel/ClipboardSource.h"
#include "controls/textmodel/LanguageParsers.h"
#include "framework/core/Properties.h"
#include "framework/core/Streams.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Dialogs.h"

namespace {

struct Scenario {
    const char* name;
    const char* text;
    int32_t caretChar, caretLine;
    TStringsOptions options;
    std::function<void(TMemoSource&)> command;
    const char* result;
    const char* caret;
};

void RunScenarios(const std::vector<Scenario>& scenarios) {
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        TMemoSource source;
        source.SetOptions(sc.options);
        source.LoadFromStrings(SplitBars(sc.text));
        source.JumpTo(sc.caretChar, sc.caretLine);
        sc.command(source);
        EXPECT_EQ(sc.result, Text(source));
        EXPECT_EQ(sc.caret, CaretText(source));
        EXPECT_EQ(0, source.UpdateCount());
        // Every command is one undo step.
        if (source.UndoAvailable() && std::string(sc.result) != sc.text) {
            source.Undo();
            EXPECT_EQ(sc.text, Text(source)) << "after undo";
        }
    }
}

const TStringsOptions kPlain = soGroupUndo;

TEST(EditCommands, EnterBackspaceAndTab) {
    auto enter = [](TMemoSource& s) { s.PressEnter(); };
    auto back = [](TMemoSource& s) { s.DeleteCharLeft(); };
    auto tab = [](TMemoSource& s) { s.PressTab(); };
    auto shiftTab = [](TMemoSource& s) { s.PressShiftTab(); };
    RunScenarios({
        {"enter after indented text", "    abc", 7, 0, soAutoIndent, enter, "    abc|    ", "4,1"},
        {"enter inside the indentation", "    abc", 2, 0, soAutoIndent, enter, "|    abc", "2,1"},
        {"enter on an empty line takes the line above", "  x||z", 0, 1, soAutoIndent, enter, "  x||  |z",
         "2,2"},
        {"enter without auto indent", "    abc", 7, 0, kPlain, enter, "    abc|", "0,1"},
        {"enter with optimal tab fill", "            abc", 15, 0,
         soAutoIndent | soUseTabCharacter | soOptimalFill, enter, "            abc|\t   ", "12,1"},
        {"enter repeats the tabs and blanks in front of the line", "\t  abc", 14, 0,
         soAutoIndent | soUseTabCharacter | soUsePrevIndent, enter, "\t  abc|\t  ", "11,1"},
        {"enter before the text takes them from the line above", "\t  if|x", 0, 1,
         soAutoIndent | soUseTabCharacter | soUsePrevIndent, enter, "\t  if||\t  x", "11,2"},
        {"backspace at the very start", "ab", 0, 0, kPlain, back, "ab", "0,0"},
        {"backspace at column 0 joins", "ab|cd", 0, 1, kPlain, back, "abcd", "2,0"},
        {"backspace deletes one character", "abc", 2, 0, soBackUnindents, back, "ac", "1,0"},
        {"backspace unindents to the outer level", "  if|      x", 6, 1, soBackUnindents, back, "  if|  x",
         "2,1"},
        {"backspace without unindent", "  if|      x", 6, 1, kPlain, back, "  if|     x", "5,1"},
        // A tab goes whole, from behind it or from inside its columns, and leaves no blanks.
        {"backspace after a tab", "foo\tbar", 9, 0, soUseTabCharacter, back, "foobar", "3,0"},
        {"backspace inside a tab", "foo\tbar", 6, 0, soUseTabCharacter, back, "foobar", "3,0"},
        {"backspace after the second tab", "\t\tx", 17, 0, soUseTabCharacter, back, "\tx", "9,0"},
        {"backspace after a tab that ends the line", "ab\t", 9, 0, soUseTabCharacter, back, "ab", "2,0"},
        {"backspace unindents past a tab", "x|\tfoo", 9, 1, soUseTabCharacter | soBackUnindents, back,
         "x|foo", "0,1"},
        {"backspace unindents from inside a tab", "x|\tfoo", 4, 1, soUseTabCharacter | soBackUnindents, back,
         "x|foo", "0,1"},
        {"backspace unindents to a tab above", "\tif|\t\tx", 17, 1, soUseTabCharacter | soBackUnindents, back,
         "\tif|\tx", "9,1"},
        {"tab moves to the stops", "", 0, 0, kPlain,
         [](TMemoSource& s) {
             s.PressTab();
             s.PressTab();
             s.PressTab();
         },
         "                         ", "25,0"},
        {"smart tab follows the line above", "    foo bar|x", 0, 1, soSmartTab, tab, "    foo bar|    x",
         "4,1"},
        {"smart tab to the next word above", "    foo bar|    x", 4, 1, soSmartTab, tab,
         "    foo bar|        x", "8,1"},
        {"tab character", "x", 0, 0, soUseTabCharacter, tab, "\tx", "9,0"},
        {"shift tab goes to the stop before", "", 20, 0, kPlain, shiftTab, "", "17,0"},
        {"shift tab from the first stop", "", 9, 0, kPlain, shiftTab, "", "0,0"},
    });
}

TEST(EditCommands, BlockIndentAndCase) {
    auto select = [](TMemoSource& s, TSelectionType t, TMemoRect r) {
        s.SetSelectionRect(r);
        s.SetSelectionType(t);
    };
    RunScenarios({
        {"tab indents a block of lines", "ab|cd|ef", 0, 0, kPlain,
         [&](TMemoSource& s) {
             select(s, stStreamSel, {0, 0, 0, 2});
             s.PressTab();
         },
         "         ab|         cd|ef", "0,0"},
        {"shift tab outdents it", "    ab|    cd|x", 0, 0, kPlain,
         [&](TMemoSource& s) {
             select(s, stStreamSel, {0, 0, 0, 2});
             s.BlockIndentText.clear();
             s.SetBlockIndent(2);
             s.OutDentBlock();
         },
         "  ab|  cd|x", "0,0"},
        {"shift tab takes one level of tab characters", "\t\tab|\t\tcd|x", 0, 0, kPlain | soUseTabCharacter,
         [&](TMemoSource& s) {
             s.SetTabStops("3,6,9,12");
             select(s, stStreamSel, {0, 0, 0, 2});
             s.PressShiftTab();
         },
         "\tab|\tcd|x", "0,0"},
        {"tab indents lines that begin with tab characters", "\tabcde|\tgh|\tx", 0, 0,
         kPlain | soUseTabCharacter | soLimitEOL | soCursorOnTabs,
         [&](TMemoSource& s) {
             s.SetTabStops("3,6,9,12");
             select(s, stStreamSel, {0, 0, 0, 2});
             s.PressTab();
         },
         "\t\tabcde|\t\tgh|\tx", "0,0"},
        {"upper case of a block", "abc def|ghi", 0, 0, kPlain,
         [&](TMemoSource& s) {
             select(s, stStreamSel, {4, 0, 2, 1});
             s.UpperCaseBlock();
         },
         "abc DEF|GHi", "0,0"},
        {"capitalize a line", "two words", 3, 0, kPlain, [](TMemoSource& s) { s.CapitalizeLine(); },
         "Two Words", "3,0"},
        {"toggle the word at the caret", "one tWo three", 5, 0, kPlain,
         [](TMemoSource& s) { s.ToggleWordCase(); }, "one TwO three", "5,0"},
        {"lower case of a column block", "ABCD|EFGH", 0, 0, kPlain,
         [&](TMemoSource& s) {
             select(s, stBlockSel, {1, 0, 2, 1});
             s.LowerCaseBlock();
         },
         "AbcD|EfgH", "0,0"},
    });
}

TEST(EditCommands, ColumnCopyAndPaste) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    TMemoSource source;
    source.SetOptions(kPlain);
    source.LoadFromStrings({"abcd", "efgh", "ijkl"});
    source.SetSelectionRect({1, 0, 2, 1});
    source.SetSelectionType(stBlockSel);
    source.CopyBlock();
    EXPECT_EQ("bc\r\nfg", Clipboard().AsText());
    source.JumpTo(4, 1);
    source.PasteBlock();
    EXPECT_EQ("abcd|efghbc|ijklfg", Text(source));

    // Text another program put there pastes as running text.
    Clipboard().SetAsText("x\r\ny\r\n");
    source.JumpTo(0, 0);
    source.PasteBlock();
    EXPECT_EQ("x|y|abcd|efghbc|ijklfg", Text(source));
    EXPECT_EQ("0,2", CaretText(source));

    source.OnPasteFromClipboard = [](TCustomMemoSource&, std::vector<std::string>& lines) { lines = {"!"}; };
    source.PasteBlock();
    EXPECT_EQ("x|y|!abcd|efghbc|ijklfg", Text(source));
    SetClipboard(std::move(old));
}

// What a descendant or a caller reaches of the source: the paste hook, the generic block command,
// the swapped undo lists, the caret at the start of an update and a line's display text.
// The clipboard as lines: a final line break gives an empty last line, and a clipboard without
// text leaves the list empty.
TEST(EditCommands, ClipboardToStringsAndExpandTabsinStrings) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    TStringList lines;
    lines.Add("stale");
    const struct {
        const char* clip;
        std::vector<std::string> lines;
    } cases[] = {{"a\r\nb", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b", ""}}, {"\r\n", {"", ""}}, {"", {}}};
    for (const auto& c : cases) {
        Clipboard().SetAsText(c.clip);
        ClipboardToStrings(lines);
        std::vector<std::string> got;
        for (int32_t i = 0; i < lines.Count(); ++i)
            got.push_back(lines.Get(i));
        EXPECT_EQ(got, c.lines) << c.clip;
    }
    Clipboard().Clear();
    lines.Add("stale");
    ClipboardToStrings(lines);
    EXPECT_EQ(lines.Count(), 0);
    SetClipboard(std::move(old));

    TStringList tabbed, expanded;
    tabbed.Add("\tx");
    tabbed.Add("ab\tc\t");
    expanded.Add("old");
    TCustomMemoSource::ExpandTabsinStrings(tabbed, expanded, 4);
    EXPECT_EQ(expanded.Text(), "    x\r\nab  c   \r\n");
    TCustomMemoSource::ExpandTabsinStrings(tabbed, tabbed, 2);
    EXPECT_EQ(tabbed.Text(), "  x\r\nab  c \r\n");
}

TEST(EditCommands, SourceHooksAndCallerMembers) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    struct THooked : TMemoSource {
        std::vector<std::string> seen;
        void PasteFromClipboard(std::vector<std::string>& lines) override {
            seen = lines;
            lines.back() += "!";
        }
        bool HasPasteHook() const override { return true; }
    } s;
    s.SetOptions(kPlain);
    s.LoadFromStrings({"ab", "cd"});
    Clipboard().SetAsText("x\r\ny\r\nz");
    s.JumpTo(1, 0);
    s.PasteBlock();
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), s.seen);
    EXPECT_EQ("ax|y|z!b|cd", Text(s));

    // DoWithBlock: mark, act, give back the user's block; the caret only when asked.
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        TMemoSource t;
        t.SetOptions(kPlain);
        t.LoadFromStrings({"one two", "three"});
        t.JumpTo(5, 0);
        t.SetSelectionRect({0, 1, 2, 1});
        t.SetSelectionType(stStreamSel);
        t.DoWithBlock(
            36, restore, [&t] { t.UpperCaseBlock(); }, [&t] { t.MarkWord(); });
        EXPECT_EQ("one TWO|three", Text(t));
        EXPECT_EQ(stStreamSel, t.SelectionType());
        EXPECT_EQ(1, t.BlockBegin().Line);
        EXPECT_EQ(2, t.BlockEnd().Char);
        if (restore) {
            EXPECT_EQ("5,0", CaretText(t));
        }
        t.Undo();
        EXPECT_EQ("one two|three", Text(t));
    }

    // Swapped lists: what was undone is the next undo.
    TMemoSource u;
    u.SetOptions(kPlain);
    u.LoadFromStrings({"a"});
    u.JumpTo(1, 0);
    u.InsertString("b");
    u.Undo();
    EXPECT_EQ("a", Text(u));
    EXPECT_TRUE(u.RedoAvailable());
    u.SwapUndoRedoLists();
    EXPECT_TRUE(u.UndoAvailable());
    u.Undo();
    EXPECT_EQ("ab", Text(u));
    u.SwapUndoRedoLists();

    // The caret where the outermost update began, and a line's text with its tabs expanded.
    u.JumpTo(0, 0);
    u.BeginUpdate(0);
    u.JumpTo(2, 0);
    EXPECT_EQ(0, u.GetOldPosition().Char);
    EXPECT_EQ(2, u.GetCurChar());
    u.EndUpdate();
    // The last editing record: caret moves above it are passed over, a limit below it looks lower.
    TMemoSource w;
    w.SetOptions(kPlain);
    w.LoadFromStrings({"abc"});
    EXPECT_EQ(-1, w.FindModifiedRecord(INT32_MAX));
    w.JumpTo(1, 0);
    w.InsertString("x");
    const int32_t firstEdit = w.FindModifiedRecord(INT32_MAX);
    ASSERT_GE(firstEdit, 0);
    w.JumpTo(3, 0);
    w.InsertString("y");
    w.JumpTo(0, 0);
    w.JumpTo(2, 0);
    const TUndoList& records = w.UndoList();
    const int32_t lastEdit = w.FindModifiedRecord(records.Count());
    ASSERT_GT(lastEdit, firstEdit);
    EXPECT_EQ(soInsert, records[lastEdit].Operation);
    for (int32_t i = lastEdit + 1; i < records.Count(); ++i)
        EXPECT_FALSE(records[i].IsEdit()) << i;
    EXPECT_EQ(lastEdit, w.FindModifiedRecord(INT32_MAX));
    EXPECT_EQ(firstEdit, w.FindModifiedRecord(lastEdit));
    EXPECT_EQ(-1, w.FindModifiedRecord(firstEdit));
    EXPECT_EQ(-1, w.FindModifiedRecord(-5));

    TMemoSource v;
    v.SetOptions(kPlain | soUseTabCharacter);
    v.SetTabStops("4");
    v.LoadFromStrings({"a\tb"});
    EXPECT_STREQ("a   b", v.GetStrAddr(0));
    EXPECT_STREQ("", v.GetStrAddr(5));
    SetClipboard(std::move(old));
}

// A paste gives the text that was copied, tab characters and all, whether or not the Tab key
// writes tab characters: the Tab options are about the key.
TEST(EditCommands, PastedTabsAreKeptWhateverTheTabOptions) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    struct Case {
        const char* name;
        bool tabCharacters;
        const char* text;
        int32_t caretChar;
        const char* pasted;
        const char* result;
    } cases[] = {
        {"with tab characters", true, "ab", 1, "x\ty\r\n\tz", "ax\ty|\tzb"},
        {"with blanks for Tab, several lines", false, "ab", 1, "x\ty\r\n\tz", "ax\ty|\tzb"},
        {"with blanks for Tab, one line", false, "abcdb", 4, "\tz", "abcd\tzb"},
        {"with blanks for Tab, past the listed stops", false, "ab", 0, "\t\t\t\t\tz", "\t\t\t\t\tzab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        s.SetOptions(c.tabCharacters ? kPlain | soUseTabCharacter : kPlain);
        s.SetTabStops("3,6,9,12");
        s.LoadFromStrings({c.text});
        s.JumpTo(c.caretChar, 0);
        Clipboard().SetAsText(c.pasted);
        s.PasteBlock();
        EXPECT_EQ(c.result, Text(s));
    }
    SetClipboard(std::move(old));
}

// Several lines pasted go in as whole lines at once; the same paste line by line (the way a paste
// handler's lines go) is the yardstick: the same text, caret, selection and bookmarks, one undo
// step back to the text before and one redo forward again.
TEST(EditCommands, ManyLinesPasteAsTheyWouldLineByLine) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    struct Case {
        const char* name;
        const char* text;
        int32_t caretChar, caretLine;
        TStringsOptions options;
        std::string pasted;
        TMemoRect selection; // a block the paste writes over, when not empty
    } cases[] = {
        {"inside a line", "abcd|efgh", 2, 0, kPlain, "x\r\ny\r\nz", {}},
        {"a text ending with a line end", "abcd|efgh", 0, 1, kPlain, "x\r\ny\r\n", {}},
        {"at the end", "abcd|efgh", 4, 1, kPlain, "1\n2\r3", {}},
        {"blanks at line ends and tabs", "abcd|efgh", 1, 1, kPlain, "a  \r\n\tb \r\nc  ", {}},
        {"tabs kept", "abcd|efgh", 1, 1, kPlain | soUseTabCharacter, "a\t\r\n\tb", {}},
        {"over a block", "abcd|efgh|ijkl", 0, 0, kPlain | soOverwriteBlocks, "x\r\ny", {1, 0, 2, 2}},
        {"empty lines only", "abcd", 2, 0, kPlain, "\r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource bulk, lineByLine;
        for (TMemoSource* s : {&bulk, &lineByLine}) {
            s->SetOptions(c.options);
            s->SetUndoLimit(1000);
            s->LoadFromStrings(SplitBars(c.text));
            s->JumpTo(c.caretChar, c.caretLine);
            s->SetBookmark(1);
            s->JumpTo(0, s->GetStrCount() - 1);
            s->SetBookmark(2);
            s->JumpTo(c.caretChar, c.caretLine);
            if (!(c.selection == TMemoRect())) {
                s->SetSelectionRect(c.selection);
                s->SetSelectionType(stStreamSel);
            }
            s->ClearUndoBuffer();
        }
        lineByLine.OnPasteFromClipboard = [](TCustomMemoSource&, std::vector<std::string>&) {};
        Clipboard().SetAsText(c.pasted);
        bulk.PasteBlock();
        lineByLine.PasteBlock();
        const std::string pasted = Text(lineByLine);
        EXPECT_EQ(Text(bulk), pasted);
        EXPECT_EQ(CaretText(bulk), CaretText(lineByLine));
        EXPECT_EQ(bulk.SelectionType(), lineByLine.SelectionType());
        for (int32_t n : {1, 2}) {
            int32_t bc = 0, bl = 0, lc = 0, ll = 0;
            EXPECT_EQ(bulk.FindBookMark(n, bc, bl), lineByLine.FindBookMark(n, lc, ll));
            EXPECT_EQ(std::to_string(bc) + "," + std::to_string(bl),
                      std::to_string(lc) + "," + std::to_string(ll))
                << "bookmark " << n;
        }
        EXPECT_TRUE(bulk.Modified());
        bulk.Undo();
        EXPECT_EQ(Text(bulk), c.text) << "after undo";
        EXPECT_FALSE(bulk.UndoAvailable());
        bulk.Redo();
        EXPECT_EQ(Text(bulk), pasted) << "after redo";
        bulk.Undo();
        EXPECT_EQ(Text(bulk), c.text) << "after undo again";
        EXPECT_FALSE(bulk.Modified());
    }
    SetClipboard(std::move(old));
}

// What marks a line (its data, image bits and style) goes with its text when several lines are
// pasted before it, and comes back with the text on undo, as often as the paste is undone.
TEST(EditCommands, UndoingAPasteOfManyLinesGivesTheLineItsMarksBack) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    struct Case {
        int32_t caretChar;
        int32_t markedAfterPaste; // the line that holds the marks after the paste
    } cases[] = {{0, 2}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretChar);
        TMemoSource s;
        s.SetOptions(kPlain);
        s.SetUndoLimit(1000);
        s.LoadFromStrings({"abcd", "efgh"});
        s.Strings().Item(0)->Marks().SetData("data");
        s.SetImageBit(0, 1, true);
        s.SetLineTextStyle(0, 7);
        s.ClearUndoBuffer();
        Clipboard().SetAsText("x\r\ny\r\nz");
        for (int round = 0; round < 2; ++round) {
            s.JumpTo(c.caretChar, 0);
            s.PasteBlock();
            ASSERT_EQ(s.GetStrCount(), 4);
            EXPECT_EQ(s.Strings().Item(c.markedAfterPaste)->Marks().Data(), "data") << "after the paste";
            s.Undo();
            EXPECT_EQ(Text(s), "abcd|efgh");
            EXPECT_EQ(s.Strings().Item(0)->Marks().Data(), "data") << "after undo";
            EXPECT_EQ(s.Strings().Item(1)->Marks().Data(), "");
            EXPECT_TRUE(s.GetImageBit(0, 1));
            EXPECT_EQ(s.GetLineTextStyle(0), 7);
            s.Redo();
            EXPECT_EQ(s.Strings().Item(c.markedAfterPaste)->Marks().Data(), "data") << "after redo";
            s.Undo();
            EXPECT_EQ(s.Strings().Item(0)->Marks().Data(), "data") << "after undo again";
        }
    }
    SetClipboard(std::move(old));
}

// A whole text copied is the whole text: the line end after its last line goes with it, and a paste
// of it into a new text, or over itself, or back after a cut, saves what the text saved.
TEST(EditCommands, AWholeCopyKeepsTheLastLineEnd) {
    auto old = SetClipboard(std::make_unique<TMemoryClipboard>());
    for (const std::string page :
         {"<p>one</p>\r\n<p>two</p>\r\n", "<p>one</p>\r\n\r\n", "one\ntwo\n", "<p>one</p>\r\n<p>two</p>"}) {
        SCOPED_TRACE(page);
        TMemoSource source;
        LoadFileBytes(source, page);
        source.SelectAll();
        source.CopyBlock();
        std::string onClipboard = page;
        for (size_t at = 0; (at = onClipboard.find('\n', at)) != std::string::npos; at += 2)
            if (at == 0 || onClipboard[at - 1] != '\r')
                onClipboard.insert(at, "\r");
        EXPECT_EQ(Clipboard().AsText(), onClipboard);
        TMemoSource fresh;
        fresh.SetOutFormat(source.OutFormat());
        fresh.PasteBlock();
        EXPECT_EQ(fresh.SaveToString(), page) << "a new text";
        source.SelectAll();
        source.PasteBlock();
        EXPECT_EQ(source.SaveToString(), page) << "pasted over itself";
        source.SelectAll();
        source.CutBlock();
        source.PasteBlock();
        EXPECT_EQ(source.SaveToString(), page) << "cut and pasted back";
    }
    SetClipboard(std::move(old));
}

// Notes, each time text is put on it, whether the copying source knew the change as its own.
class OwnCopyRecorder : public TMemoryClipboard {
public:
    explicit OwnCopyRecorder(const TCustomMemoSource& source) : FSource(source) {}
    void SetAsUnicodeText(const std::wstring& text) override {
        ownCopy.push_back(FSource.CopyingToClipboard());
        TMemoryClipboard::SetAsUnicodeText(text);
    }
    std::vector<bool> ownCopy;

private:
    const TCustomMemoSource& FSource;
};

TEST(EditCommands, AClipboardSourceKnowsItsOwnCopies) {
    TClipBoardSource source;
    source.Lines().Clear();
    source.CollectClip(L"one two");
    auto* recorder = new OwnCopyRecorder(source);
    auto old = SetClipboard(std::unique_ptr<TClipboard>(recorder));
    source.SetSelection(stStreamSel, 0, 0, 3, 0);
    source.CopyBlock();
    source.SetSelection(stStreamSel, 4, 0, 7, 0);
    source.CutBlock();
    EXPECT_EQ(recorder->ownCopy, (std::vector<bool>{true, true}));
    EXPECT_FALSE(source.CopyingToClipboard());
    EXPECT_EQ(Clipboard().AsText(), "two");
    EXPECT_EQ(Text(source), "one ");
    SetClipboard(std::move(old));
}

TEST(EditCommands, DeleteAndMoveBlocks) {
    RunScenarios({
        {"stream block over lines", "abcd|efgh|ijkl", 0, 0, kPlain,
         [](TMemoSource& s) {
             s.SetSelectionRect({2, 0, 1, 2});
             s.SetSelectionType(stStreamSel);
             s.DeleteBlock();
         },
         "abjkl", "2,0"},
        {"column block", "abcd|efgh", 3, 1, kPlain,
         [](TMemoSource& s) {
             s.SetSelectionRect({1, 0, 2, 1});
             s.SetSelectionType(stBlockSel);
             s.DeleteBlock();
         },
         "ad|eh", "1,1"},
        {"move a block right on its line", "ab cd ef", 8, 0, kPlain,
         [](TMemoSource& s) {
             s.SetSelectionRect({0, 0, 3, 0});
             s.SetSelectionType(stStreamSel);
             s.MoveBlock();
         },
         "cd efab ", "8,0"},
        {"the key command moves the block as MoveBlock does", "ab cd ef", 8, 0, kPlain,
         [](TMemoSource& s) {
             s.SetSelectionRect({0, 0, 3, 0});
             s.SetSelectionType(stStreamSel);
             s.KeyMoveBlock();
         },
         "cd efab ", "8,0"},
    });
}

TEST(EditCommands, WordsAndLines) {
    RunScenarios({
        {"delete word right", "one two three", 4, 0, kPlain, [](TMemoSource& s) { s.DeleteWordRight(); },
         "one three", "4,0"},
        {"delete word right at the line end joins", "one|two", 3, 0, kPlain,
         [](TMemoSource& s) { s.DeleteWordRight(); }, "onetwo", "3,0"},
        {"delete word left", "one two three", 7, 0, kPlain, [](TMemoSource& s) { s.DeleteWordLeft(); },
         "one  three", "4,0"},
        {"delete the word at the caret", "one two three", 5, 0, kPlain,
         [](TMemoSource& s) { s.DeleteWord(); }, "one  three", "4,0"},
        {"delete line", "a|b|c", 0, 1, kPlain, [](TMemoSource& s) { s.DeleteLine(); }, "a|c", "0,1"},
        {"delete the last line", "a|bc", 1, 1, kPlain, [](TMemoSource& s) { s.DeleteLine(); }, "a|", "1,1"},
        {"delete the only line", "abc", 2, 0, kPlain, [](TMemoSource& s) { s.DeleteLine(); }, "", "2,0"},
        {"delete to line begin", "abcdef", 3, 0, kPlain, [](TMemoSource& s) { s.DeleteToLineBegin(); }, "def",
         "0,0"},
        {"insert line keeps the caret", "abcd", 2, 0, kPlain, [](TMemoSource& s) { s.InsertLine(); }, "ab|cd",
         "2,0"},
        {"correct delete: the word and one blank", "one two three", 4, 0, kPlain,
         [](TMemoSource& s) { s.CorrectDeleteWordRight(); }, "one three", "4,0"},
        {"correct delete: blanks up to the word", "one   two", 3, 0, kPlain,
         [](TMemoSource& s) { s.CorrectDeleteWordRight(); }, "onetwo", "3,0"},
        {"correct delete past the text joins", "one  |two", 4, 0, kPlain,
         [](TMemoSource& s) { s.CorrectDeleteWordRight(); }, "one two", "4,0"},
        {"quote block", "a|b|c", 0, 0, kPlain,
         [](TMemoSource& s) {
             s.SetSelection(stStreamSel, 0, 0, 1, 1);
             s.QuoteBlock();
         },
         ">a|>b|c", "0,0"},
    });
}

TDateTime FixedNow() {
    return 46000.5;
}

class TSearchHolder : public TPersistent {
    ZEL_DECLARE_CLASS(TSearchHolder)
public:
    std::string Text;
    std::string GetText() const { return Text; }
    void SetText(const std::string& v) { Text = v; }
};
ZEL_DEFINE_CLASS(TSearchHolder, TPersistent,
                 {Prop::String<TSearchHolder>("Text", &TSearchHolder::GetText, &TSearchHolder::SetText)})

TEST(EditCommands, InsertedDateTimeAndGuid) {
    SetNowFunction(&FixedNow);
    TFormatSettings fs;
    fs.ShortDateFormat = "yyyy-mm-dd";
    SetFormatSettings(fs);
    TMemoSource source;
    source.LoadFromStrings({""});
    source.InsertDate();
    EXPECT_EQ(DateToStr(FixedNow()), Text(source));
    source.LoadFromStrings({""});
    source.InsertTime();
    EXPECT_EQ("12:00:00", Text(source));
    // A Korean page lacks the "é" of this date: the date is refused as a typed "é" would be.
    fs.ShortDateFormat = "yyyy\xE9mm";
    SetFormatSettings(fs);
    LoadFileBytes(source, "<meta charset=\"EUC-KR\">");
    uint32_t Refused = 0;
    source.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t Char, bool Taken,
                                   TCustomMemoSource::TTextArrival Arrival) {
        EXPECT_FALSE(Taken);
        EXPECT_EQ(Arrival, TCustomMemoSource::taInserted);
        Refused = Char;
    };
    source.InsertDate();
    EXPECT_EQ(Refused, 0xE9u);
    EXPECT_EQ("<meta charset=\"EUC-KR\">", Text(source));
    source.OnOutsideCodePage = nullptr;
    ResetFormatSettings();
    SetNowFunction(nullptr);

    source.LoadFromStrings({""});
    source.InsertGUID();
    const std::string g = Text(source);
    ASSERT_EQ(42u, g.size());
    EXPECT_EQ("['{", g.substr(0, 3));
    EXPECT_EQ("}']", g.substr(39));
}

TEST(SourceServices, SaveWithQuestionAndLookups) {
    std::vector<std::string> asked;
    int answer = IDCANCEL;
    auto old = SetMessageBoxFunc([&](const std::string& text, const std::string&, UINT) {
        asked.push_back(text);
        return answer;
    });
    // An untitled changed text is asked about like a named one; Yes cannot save it here and
    // raises rather than letting the caller drop the text.
    TMemoSource untitled;
    untitled.LoadFromStrings({"x"});
    EXPECT_TRUE(untitled.SaveWithQuestion());
    EXPECT_TRUE(asked.empty());
    untitled.InsertText("y");
    EXPECT_FALSE(untitled.SaveWithQuestion());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(" Save changes to Untitled ?", asked[0]);
    answer = IDYES;
    EXPECT_THROW(untitled.SaveWithQuestion(), EHSError);
    EXPECT_TRUE(untitled.Modified());
    answer = IDNO;
    EXPECT_TRUE(untitled.SaveWithQuestion());
    answer = IDCANCEL;
    asked.clear();

    TMemoSource named;
    named.ChangeObjectName("Z:\\nowhere\\Page.htm");
    named.InsertText("changed");
    EXPECT_FALSE(named.SaveWithQuestion());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(" Save changes to Z:\\nowhere\\Page.htm ?", asked[0]);
    answer = IDNO;
    EXPECT_TRUE(named.SaveWithQuestion());

    // Yes writes the text to its file and lets the caller go on, the text now unchanged.
    TempFolder folder;
    TMemoSource saved;
    saved.ChangeObjectName(folder.File("Saved.htm"));
    saved.InsertText("kept");
    answer = IDYES;
    asked.clear();
    EXPECT_TRUE(saved.SaveWithQuestion());
    EXPECT_EQ(1u, asked.size());
    EXPECT_FALSE(saved.Modified());
    std::ifstream written(folder.File("Saved.htm"), std::ios::binary);
    EXPECT_EQ(0u, std::string(std::istreambuf_iterator<char>(written), {}).rfind("kept", 0));
    written.close();
    asked.clear();
    EXPECT_TRUE(saved.SaveWithQuestion()); // nothing left to ask about
    EXPECT_TRUE(asked.empty());
    SetMessageBoxFunc(old);

    EXPECT_EQ(&named, TCustomMemoSource::MemoSourceByName("z:\\NOWHERE\\page.htm"));
    EXPECT_EQ(nullptr, TCustomMemoSource::MemoSourceByName("other.htm"));

    TMemoSource lines;
    lines.LoadFromStrings({"a", "b", "c"});
    lines.SetOptions(lines.Options() | soExcludeReadOnlyLines);
    lines.SetLineReadOnly(1, true);
    TStringList out;
    lines.AssignLines(&out, false);
    EXPECT_EQ("a\r\nc\r\n", out.GetText());

    // Through a string property: the options' text to find.
    TSearchHolder holder;
    holder.Text = "one\r\ntwo";
    TMemoSource fromProp;
    fromProp.LoadFromProp(&holder, "Text");
    EXPECT_EQ("one|two", Text(fromProp));
    fromProp.InsertText("1");
    fromProp.SaveToProp(&holder, "Text");
    EXPECT_EQ("1one\r\ntwo", holder.Text);
    EXPECT_THROW(fromProp.LoadFromProp(&holder, "Nothing"), EPropertyError);
    fromProp.LoadFromProp(nullptr, "Text");
    EXPECT_EQ("", Text(fromProp));
}

TEST(EditCommands, SelectAllAndMarking) {
    TMemoSource source;
    source.LoadFromStrings({"one two", "three"});
    source.SelectAll();
    EXPECT_EQ(stStreamSel, source.SelectionType());
    EXPECT_EQ("one two|three", [&] {
        std::string out;
        for (const auto& l : source.BlockLines())
            out += (out.empty() ? "" : "|") + l;
        return out;
    }());
    source.ClearSelection();
    source.SetBlockOption(bkNone);
    source.SelectAll();
    EXPECT_EQ(stNotSelected, source.SelectionType());
    source.SetBlockOption(bkBoth);

    source.JumpTo(5, 0);
    source.MarkWord();
    EXPECT_EQ(4, source.BlockBegin().Char);
    EXPECT_EQ(7, source.BlockEnd().Char);
    EXPECT_TRUE(source.IsPosInBlock(6, 0));
    EXPECT_FALSE(source.IsPosInBlock(7, 0));
    source.SetSelection(stStreamSel, 2, 1, 2, 1);
    EXPECT_TRUE(source.IsBlockEmpty());
    source.SetSelection(stBlockSel, 2, 1, 2, 1);
    EXPECT_FALSE(source.IsBlockEmpty());
}

TEST(EditCommands, BlockThroughAStream) {
    TMemoSource source;
    source.LoadFromStrings({"abc", "def"});
    source.SetSelection(stStreamSel, 1, 0, 2, 1);
    TMemoryStream stream;
    source.WriteBlockToStream(stream);
    stream.SetPosition(0);
    TMemoSource other;
    other.LoadFromStrings({"XY"});
    other.JumpTo(1, 0);
    other.ReadBlockFromStream(stream);
    EXPECT_EQ("Xbc|deY", Text(other));
}

TEST(EditCommands, ExpandTabsAndJustifyBlock) {
    const struct {
        const char* in;
        int32_t width;
        const char* out;
    } cases[] = {{"\tx", 4, "    x"}, {"ab\tc", 4, "ab  c"}, {"abcd\t", 4, "abcd    "}, {"a\tb", 1, "a b"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, TCustomMemoSource::ExpandTabs(c.in, c.width)) << c.in;

    TMemoSource source;
    source.LoadFromStrings({"ab", "abcd", "a"});
    source.SetSelection(stStreamSel, 0, 0, 0, 3);
    source.JustifyBlock();
    EXPECT_EQ("ab  |abcd|a   ", Text(source));
}

TEST(EditCommands, JustifyTextIsOneUndoStep) {
    TMemoSource source;
    source.LoadFromStrings({"abc", "", "defghij"});
    source.JustifyText();
    EXPECT_EQ("abc    |       |defghij", Text(source));
    ASSERT_TRUE(source.UndoAvailable());
    source.Undo();
    EXPECT_EQ("abc||defghij", Text(source));
}

TEST(EditCommands, BracketMatchingSkipsStringsAndComments) {
    TCParser parser;
    const struct {
        const char* text;
        int32_t chr, line;
        bool found;
        const char* caret;
    } cases[] = {
        {"f(a, \")\", b) // )", 1, 0, true, "11,0"}, {"f(a /* ) */|  , b)", 1, 0, true, "5,1"},
        {"{ x[1] = '}';|}", 0, 0, true, "0,1"},      {"(unclosed", 0, 0, false, "0,0"},
        {"g(x) \"(\"", 6, 0, false, "6,0"}, // a bracket inside a string is no bracket
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TMemoSource source;
        source.SetSyntaxParser(&parser);
        source.LoadFromStrings(SplitBars(c.text));
        source.JumpTo(c.chr, c.line);
        EXPECT_EQ(c.found, source.FindNextBracket());
        EXPECT_EQ(c.caret, CaretText(source));
        if (c.found) {
            EXPECT_TRUE(source.FindNextBracket()); // and back
            EXPECT_EQ(std::to_string(c.chr) + "," + std::to_string(c.line), CaretText(source));
        }
        source.SetSyntaxParser(nullptr);
    }
}

// A source whose parser colours by its own scheme says so: the colour bytes then tell no strings
// or comments, and the bracket commands take every bracket.
class TSchemeColouredSource : public TMemoSource {
public:
    using TMemoSource::TMemoSource;
    bool IsSyntaxParser() const override {
        ++Asked;
        return true;
    }
    mutable int Asked = 0;
};

TEST(EditCommands, ASourceThatColoursByItsOwnSchemeMatchesBracketsInsideStrings) {
    TCParser parser;
    TMemoSource plain;
    TSchemeColouredSource scheme;
    for (TMemoSource* source : {&plain, static_cast<TMemoSource*>(&scheme)}) {
        source->SetSyntaxParser(&parser);
        source->LoadFromStrings({"x = \"(a)\";"});
        source->JumpTo(5, 0);
    }
    EXPECT_FALSE(plain.FindNextBracket());
    EXPECT_TRUE(scheme.FindNextBracket());
    EXPECT_EQ("7,0", CaretText(scheme));
    EXPECT_GT(scheme.Asked, 0);
    plain.SetSyntaxParser(nullptr);
    scheme.SetSyntaxParser(nullptr);
}

} // namespace

// The spell checker marks a word, reads the mark back as a rectangle and, when nothing is
// marked, reads the caret instead; edits made before the word carry the mark along.
TEST(EditCommands, TheMarkAndTheCaretReadBackAndFollowEdits) {
    TMemoSource s;
    s.SetOptions(s.Options() | soPersistentBlocks);
    s.LoadFromStrings({"Thier house", "is teh best", "end"});
    s.SetSelection(stStreamSel, 3, 1, 6, 1);
    TMemoRect r;
    s.GetSelectionRect(r);
    EXPECT_EQ(r, (TMemoRect{3, 1, 6, 1}));
    EXPECT_EQ(s.Selection().Get(0), "teh");

    s.JumpTo(0, 0);
    s.PressEnter();
    s.JumpTo(0, 2);
    s.InsertText("so ");
    s.GetSelectionRect(r);
    EXPECT_EQ(r, (TMemoRect{6, 2, 9, 2}));
    EXPECT_EQ(s.Selection().Get(0), "teh");
    EXPECT_EQ(s.SelectionType(), stStreamSel);

    s.SetSelection(stBlockSel, 1, 1, 4, 3);
    s.GetSelectionRect(r);
    EXPECT_EQ(r, (TMemoRect{1, 1, 4, 3}));
    EXPECT_EQ(s.SelectionType(), stBlockSel);

    s.ClearSelection();
    EXPECT_EQ(s.SelectionType(), stNotSelected);
    s.JumpTo(4, 3);
    TMemoPoint p;
    s.GetCaretPoint(p);
    EXPECT_EQ(p.X, 4);
    EXPECT_EQ(p.Y, 3);
    s.InsertText("ab");
    s.GetCaretPoint(p);
    EXPECT_EQ(p.X, 6) << "typing leaves the caret after the text";
    EXPECT_EQ(p.Y, 3);
}

namespace {
// Counts the updates of one model whose notification carries a state bit.
TCustomMemoSource* gWatched = nullptr;
uint16_t gWatchedBit = 0;
int gToldOfBit = 0;
void NoteStateBit(TObject*, int32_t, int32_t) {
    if (gWatched->MemoState & gWatchedBit)
        ++gToldOfBit;
}
void WatchStateBit(TCustomMemoSource& s, uint16_t bit) {
    gWatched = &s;
    gWatchedBit = bit;
    gToldOfBit = 0;
    s.RegisterNotifier(THSNotifyEvent(&NoteStateBit), false);
}

} // namespace

// Printing and the save question name the text by its object name; only a real change tells
// the views.
TEST(EditCommands, TheObjectNameIsSetOnceAndToldOnce) {
    TMemoSource s;
    WatchStateBit(s, msObjNameChanged);
    s.SetObjectName("C:\\site\\index.html");
    s.SetObjectName("C:\\site\\index.html");
    EXPECT_EQ(s.ObjectName(), "C:\\site\\index.html");
    EXPECT_EQ(s.GetShortObjectName(), "index");
    EXPECT_EQ(gToldOfBit, 1);
    s.SetObjectName("");
    EXPECT_EQ(s.ObjectName(), "");
    EXPECT_EQ(gToldOfBit, 2);
}

// Overwrite is one mode for every model: switching it in one shows in the others, insert mode
// brings it back, and the views hear of each change once.
TEST(EditCommands, OverwriteIsOneModeForEveryModel) {
    TMemoSource a, b;
    WatchStateBit(b, msInsState);
    a.SetInsertMode();
    ASSERT_FALSE(TCustomMemoSource::GetOverwrite());
    b.SetOverwriteMode();
    EXPECT_TRUE(a.GetOverwrite());
    b.SetOverwriteMode();
    b.SetInsertMode();
    EXPECT_FALSE(a.GetOverwrite());
    EXPECT_EQ(gToldOfBit, 2);
    b.LoadFromStrings({"first", "second line"});
    b.JumpTo(3, 1);
    b.JumpToChar(8);
    EXPECT_EQ(CaretText(b), "8,1") << "the caret keeps its line";
}

// A case command that finds nothing to change is no edit: the text is not modified, and the next
// undo that changes the text takes back the edit before it.
TEST(UndoGrouping, ACaseChangeThatChangesNothingIsNoEdit) {
    const struct {
        const char* name;
        const char* text;
        std::function<void(TMemoSource&)> command;
    } cases[] = {
        {"lower case of the line", "abc def", [](TMemoSource& m) { m.LowerCaseLine(); }},
        {"upper case of a block", "ABC def",
         [](TMemoSource& m) {
             m.SetSelection(stStreamSel, 0, 0, 3, 0);
             m.UpperCaseBlock();
         }},
    };
    for (const auto& c : cases) {
        TMemoSource s;
        s.SetOptions(s.Options() & ~TStringsOptions(soGroupUndo));
        s.LoadFromString(c.text);
        c.command(s);
        EXPECT_FALSE(s.Modified()) << c.name;
        s.Insert("1");
        c.command(s);
        for (int I = 0; I < 3 && Text(s) != c.text; ++I)
            s.Undo();
        EXPECT_EQ(Text(s), c.text) << c.name;
        EXPECT_FALSE(s.Modified()) << c.name;
    }
}

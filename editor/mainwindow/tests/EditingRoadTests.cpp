// Everyday editing in the real zel.exe, with keys through the platform's input as a person types
// them; what counts is the file the program saves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <utility>

#include "framework/core/tests/HolderProcess.h"
#include "KeyInput.h"
#include "MainRoadFixture.h"
#include "framework/ui/Graphics.h"

namespace {

using namespace MainRoadSupport;

class EditingRoad : public EditorRoad {
protected:
    // How many boxes so far said Text.
    int TimesInBoxes(const std::string& Text) {
        const std::string Log = Boxes();
        int N = 0;
        for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1))
            ++N;
        return N;
    }
};

// A caret moved by a key without Shift drops the mark (the program keeps marked blocks only when
// the user asks for it in the options), so the next typed key goes in at the caret and deletes
// nothing. Tags > Bold around a marked word leaves the word marked inside the tags, and the same
// holds there: End and Enter start a new line after the closing tag.
TEST_F(EditingRoad, AKeyboardCaretMoveDropsTheMark) {
    fs::path Page = Work / "typing.txt";
    ASSERT_TRUE(StartEditing(Page, "")) << Boxes();
    ASSERT_TRUE(SendText("one two three"));
    ASSERT_TRUE(SendKeys({{VK_LEFT, kmShift, 3}, {VK_RIGHT}, {VK_HOME}}));
    ASSERT_TRUE(SendText("Z"));
    // Up and Down too: "four five" with "five" marked, Up, type; then two marked, Down, type.
    ASSERT_TRUE(SendKeys({{VK_END}, {VK_RETURN}}));
    ASSERT_TRUE(SendText("four five"));
    ASSERT_TRUE(SendKeys({{VK_LEFT, kmShift, 4}, {VK_UP}}));
    ASSERT_TRUE(SendText("Y"));
    ASSERT_TRUE(SendKeys({{VK_LEFT, kmShift, 2}, {VK_DOWN}}));
    ASSERT_TRUE(SendText("X"));
    ASSERT_TRUE(SendKeys({{VK_END}, {VK_RETURN}}));
    ASSERT_TRUE(SendText("a word"));
    ASSERT_TRUE(SendKeys({{VK_LEFT, kmShift, 4}, {'B', kmCtrl}, {VK_END}, {VK_RETURN}}));
    ASSERT_TRUE(SendText("next"));
    const std::string Expected = "Zone Ytwo three\r\nfourX five\r\na <b>word</b>\r\nnext";
    EXPECT_EQ(SaveAndRead(Page, Expected), Expected) << Boxes();
}

// Ctrl+C and Ctrl+V while another program holds the clipboard open say so, and name that program;
// the page stays as it was. Once the other program lets go, both work again.
TEST_F(EditingRoad, CopyAndPasteWhileAnotherProgramHoldsTheClipboardNameIt) {
    fs::path Page = Work / "held.txt";
    ASSERT_TRUE(StartEditing(Page, "one two", true)) << Boxes();
    const std::string Said = "Cannot open the clipboard: another program holds it (clipboard_holder.exe, "
                             "\"Clipboard Holder Window\").";
    auto TimesSaid = [&] { return TimesInBoxes(Said); };
    ASSERT_TRUE(SendKeys({{VK_END}, {VK_HOME, kmShift}, {'C', kmCtrl}, {VK_END}}));
    {
        THolderProcess Holder("clipboard_holder.exe", "Clipboard Holder Window");
        ASSERT_TRUE(Holder.Holding());
        ASSERT_TRUE(InFront());
        ASSERT_TRUE(SendKeys({{VK_HOME, kmShift}, {'C', kmCtrl}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return TimesSaid() == 1; }, 10000)) << Boxes();
        ASSERT_TRUE(InFront());
        ASSERT_TRUE(SendKeys({{VK_END}, {'V', kmCtrl}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return TimesSaid() == 2; }, 10000)) << Boxes();
        Holder.LetGo();
    }
    ASSERT_TRUE(InFront());
    ASSERT_TRUE(SendKeys({{VK_END}, {'V', kmCtrl}}));
    EXPECT_EQ(SaveAndRead(Page, "one twoone two"), "one twoone two") << Boxes();
    EXPECT_EQ(TimesSaid(), 2);
}

// The other program holds the clipboard before the user starts: Ctrl+A, Ctrl+C and Ctrl+V typed
// in one go (before the program's idle turn has judged the menu's Copy and Paste) each say, in the
// platform's own box, that they did not happen and name the holder; the page stays as it was.
TEST_F(EditingRoad, SelectAllCopyAndPasteUnderAHeldClipboardNameTheHolder) {
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
    // Past the welcome question of a first start, which the real box would ask.
    SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    fs::path Page = Work / "held-all.txt";
    ASSERT_TRUE(StartEditing(Page, "one\r\ntwo\r\n", true));
    const std::string Said = "Cannot open the clipboard: another program holds it (clipboard_holder.exe, "
                             "\"Clipboard Holder Window\").";
    // The box that shows next: its text, once it is closed with Enter.
    auto NextBoxSays = [&](bool Picture) {
        HWND Box = Driver.WaitForTopWindow(
            [](const std::string&, const std::string& Class) { return Class == "#32770"; }, 10000);
        if (!Box)
            return std::string("(no box)");
        const std::string Text = TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF));
        if (Picture) {
            TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Box); }, 5000);
            Screenshot(GetDesktopWindow(), ShotFolder() / "clipboard_held_box.png");
        }
        TProcessDriver::SendKey(Box, VK_RETURN);
        TProcessDriver::WaitUntil([&] { return !IsWindow(Box); }, 10000);
        return Text;
    };
    // No text there, as when the holder has emptied it to put its own: the paste cannot tell what
    // is coming, and must say so all the same.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    THolderProcess Holder("clipboard_holder.exe", "Clipboard Holder Window");
    ASSERT_TRUE(Holder.Holding());
    ASSERT_TRUE(InFront());
    ASSERT_TRUE(SendKeys({{'A', kmCtrl}, {'C', kmCtrl}}));
    EXPECT_EQ(NextBoxSays(true), Said) << "Ctrl+C";
    ASSERT_TRUE(InFront());
    ASSERT_TRUE(SendKeys({{'V', kmCtrl}}));
    EXPECT_EQ(NextBoxSays(false), Said) << "Ctrl+V";
    Holder.LetGo();
    ASSERT_TRUE(InFront());
    ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}}) && SendText("!"));
    EXPECT_EQ(SaveAndRead(Page, "!one\r\ntwo\r\n"), "!one\r\ntwo\r\n");
}

// A page indented with tab characters, as Debian ships it: Tab, Shift+Tab and pastes over it, with
// the editor's "Use Tab Character" on (as it starts) and off. With it on, Tab puts in a tab
// character and a paste keeps the clipboard's text as it is; with it off, blanks reach the tab stop
// the page is shown with (3, 6, 9, 12 and on every 3 columns), so nothing moves on screen. Ctrl+Tab
// stays the window's key and types nothing. Backspace takes a tab whole.
class TabsRoad : public EditingRoad {};

const char* const kTabbedPage = "/usr/share/doc/apache2-doc/manual/fr/caching.html";

// The page's lines (LfLines), and back; the page ends its lines with LF alone.
std::string TextOf(const std::vector<std::string>& Lines) {
    std::string Text;
    for (size_t I = 0; I < Lines.size(); ++I)
        Text += (I ? "\n" : "") + Lines[I];
    return Text;
}

TEST_F(TabsRoad, TabKeysAndPastesOverATabbedPageFollowUseTabCharacter) {
    const std::string Page = ReadFile(kTabbedPage);
    ASSERT_GT(std::count(Page.begin(), Page.end(), '\t'), 100) << "the page has lost its tabs";
    std::vector<std::string> Lines = LfLines(Page);
    // Lines 59 to 61 begin with a tab, and the keys mark them from the start of line 59.
    for (size_t L = 58; L < 61; ++L)
        ASSERT_EQ(Lines[L].substr(0, 1), "\t") << L + 1;
    auto TabbedLines = [&](const std::function<std::string(const std::string&)>& Change) {
        std::vector<std::string> Changed = Lines;
        for (size_t L = 58; L < 61; ++L)
            Changed[L] = Change(Changed[L]);
        return TextOf(Changed);
    };
    const std::vector<TKeyStroke> ToLine59 = {{VK_HOME, kmCtrl}, {VK_DOWN, 0, 58}};
    const std::vector<TKeyStroke> MarkThree = {{VK_DOWN, kmShift, 3}};
    auto Then = [](std::vector<TKeyStroke> A, const std::vector<TKeyStroke>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    std::vector<std::string> EndOf59 = Lines;
    EndOf59[58] += "\ty";
    std::vector<std::string> EndOf59Typed = Lines;
    // Line 59 shows 113 columns: a letter typed first makes the tab after it three columns wide.
    EndOf59Typed[58] += "wyz";
    // Backspace from inside line 59's leading tab unindents it: the tab goes, "y" takes its place.
    std::vector<std::string> InsideTab59 = Lines;
    InsideTab59[58] = "y" + Lines[58].substr(1);
    // The option that moves the caret over a tab's columns at once.
    const uint32_t kCursorOnTabs = 0x20000u;
    const struct {
        const char* Name;
        bool TabCharacters;
        std::vector<TKeyStroke> Keys; // then "y" is typed, and the page saved
        std::string Expected;
        bool PasteWhole;       // the page copied first, then pasted over itself once "y" is saved
        uint32_t FlagsOff = 0; // options of Flags40 switched off besides
    } Cases[] = {
        {"TabAtTheTop", true, {{VK_HOME, kmCtrl}, {VK_TAB, kmCtrl}, {VK_TAB}}, "\ty" + Page, false},
        {"TabAtTheTopWithBlanks", false, {{VK_HOME, kmCtrl}, {VK_TAB}}, "   y" + Page, false},
        {"TabOnAMarkedBlock", true, Then(Then(ToLine59, MarkThree), {{VK_TAB}, {VK_HOME, kmCtrl}}),
         "y" + TabbedLines([](const std::string& L) { return "\t" + L; }), false},
        {"ShiftTabOnAMarkedBlock", true,
         Then(Then(ToLine59, MarkThree), {{VK_TAB, kmShift}, {VK_HOME, kmCtrl}}),
         "y" + TabbedLines([](const std::string& L) { return L.substr(1); }), false},
        {"TabAtTheEndOfAnIndentedLine", true, Then(ToLine59, {{VK_END}, {VK_TAB}}), TextOf(EndOf59), false},
        // With the caret going through tabs column by column, Backspace behind a tab or inside
        // its columns takes the tab whole; no blanks are left in its place.
        {"BackspaceBehindATab", true,
         Then(ToLine59, {{VK_END}, {'W'}, {VK_TAB}, {'Z'}, {VK_LEFT}, {VK_BACK}}), TextOf(EndOf59Typed),
         false, kCursorOnTabs},
        {"BackspaceInsideATab", true, Then(ToLine59, {{VK_RIGHT, 0, 2}, {VK_BACK}}), TextOf(InsideTab59),
         false, kCursorOnTabs},
        {"PasteKeepsTabs", true, {}, Page, true},
        // The Tab options are about the Tab key: a paste gives the text copied, tabs and all.
        {"PasteKeepsTabsWithBlanksForTab", false, {}, Page, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Word wrap off, so that Down goes by the page's lines.
        SetRegistryWord(LayoutKey(), "Flags40",
                        0x2FC2038Fu & ~0x2u & ~(C.TabCharacters ? 0u : 0x20000000u) & ~C.FlagsOff);
        // The tool windows closed, so nothing stands over the editor.
        SetRegistryWord(LayoutKey(), "Flags2V45", 0x3FF78000u & ~0x4400000u);
        const fs::path File = Work / (std::string(C.Name) + ".html");
        ASSERT_TRUE(StartEditing(File, Page)) << Boxes();
        if (C.PasteWhole) {
            ASSERT_TRUE(SendKeys({{'A', kmCtrl}, {'C', kmCtrl}, {VK_HOME, kmCtrl}}));
        }
        ASSERT_TRUE(SendKeys(C.Keys) && SendText("y"));
        const std::string First = C.PasteWhole ? "y" + Page : C.Expected;
        const std::string Saved = SaveAndRead(File, First);
        EXPECT_TRUE(Saved == First) << Difference(Saved, First) << Boxes();
        EXPECT_EQ(FocusOf(Main), Memo) << "the keys left the editor";
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 5000);
        Screenshot(Main, ShotFolder() / ("tabs_" + std::string(C.Name) + ".png"));
        if (C.PasteWhole) {
            ASSERT_TRUE(InFront() && SendKeys({{'A', kmCtrl}, {'V', kmCtrl}}));
            const std::string Pasted = SaveAndRead(File, C.Expected);
            EXPECT_TRUE(Pasted == C.Expected) << Difference(Pasted, C.Expected) << Boxes();
        }
        Driver.Kill();
    }
}

// Find, Replace and Go To Line as a person uses them: type the text to find, Tab to the
// replacement, type it, then Return or the Replace All button's key. Tab goes through the fields in
// the order they stand on screen, and Return in a text box presses the default button.
TEST_F(EditingRoad, FindAndReplaceTakeWhatIsTypedWhereItIsShown) {
    fs::path Page = Work / "replace.txt";
    ASSERT_TRUE(StartEditing(Page, "one cat\r\ntwo cat cat\r\nthree\r\n")) << Boxes();
    auto Dialog = [&](const char* Caption) {
        return Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Caption; },
                                       10000);
    };
    auto TypeOver = [](const std::string& Text) {
        return SendKeys({{VK_HOME}, {VK_END, kmShift}}) && SendText(Text);
    };
    ASSERT_TRUE(SendKeys({{'F', kmCtrl}}));
    HWND Find = Dialog("Find Text");
    ASSERT_NE(Find, nullptr) << Boxes();
    ASSERT_TRUE(TypeOver("three") && SendKeys({{VK_RETURN}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Find); }, 5000)) << "Return searched";
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0).rfind("3: ", 0) == 0; }, 5000))
        << Driver.StatusText(Status, 0);

    ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}, {'R', kmCtrl}}));
    HWND Replace = Dialog("Replace Text");
    ASSERT_NE(Replace, nullptr) << Boxes();
    ASSERT_TRUE(TypeOver("cat") && SendKeys({{VK_TAB}}) && TypeOver("dog") && SendKeys({{'A', kmAlt}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Replace); }, 5000));
    const std::string Expected = "one dog\r\ntwo dog dog\r\nthree\r\n";
    EXPECT_EQ(SaveAndRead(Page, Expected), Expected) << Boxes();

    ASSERT_TRUE(SendKeys({{'G', kmCtrl}}));
    HWND GoTo = Dialog("Go To Line");
    ASSERT_NE(GoTo, nullptr) << Boxes();
    ASSERT_TRUE(TypeOver("2") && SendKeys({{VK_RETURN}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(GoTo); }, 5000));
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0).rfind("2: ", 0) == 0; }, 5000))
        << Driver.StatusText(Status, 0);
}

// Go to Line from the keyboard alone: Ctrl+G opens the dialog with the number box ready; the number
// typed there goes with Enter, in the box or on OK reached with Tab; Tab goes round the dialog and
// back to the box; Enter on Cancel, and Escape, leave the caret where it stood. A number out of
// range, or no number, is told with the range, and the caret stays.
TEST_F(EditingRoad, GoToLineFromTheKeyboard) {
    fs::path Page = Work / "lines.txt";
    ASSERT_TRUE(StartEditing(Page, "one\r\ntwo\r\nthree\r\nfour\r\nfive", true)) << Boxes();
    const std::string Invalid =
        "Orvalent: Invalid Line Number\tYou've entered an invalid line number. Enter a "
        "line number from 1 to 5.";
    auto TimesTold = [&] { return TimesInBoxes(Invalid); };
    auto OnLine = [&](int Line) {
        return TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(Status, 0).rfind(std::to_string(Line) + ": ", 0) == 0; }, 10000);
    };
    const struct {
        const char* Name;
        std::string Typed;
        std::vector<TKeyStroke> Then;
        int Line; // where the caret stands afterwards
        int Told; // how many invalid-number boxes have been told by then
    } Steps[] = {
        {"Tab to OK, Enter", "3", {{VK_TAB}, {VK_RETURN}}, 3, 0},
        {"Tab round to the box, Enter", "5", {{VK_TAB, 0, 3}, {VK_RETURN}}, 5, 0},
        {"Tab to Cancel, Enter", "2", {{VK_TAB, 0, 2}, {VK_RETURN}}, 5, 0},
        {"Escape", "1", {{VK_ESCAPE}}, 5, 0},
        {"Enter in the box", "1", {{VK_RETURN}}, 1, 0},
        {"past the last line", "6", {{VK_RETURN}}, 1, 1},
        {"line 0", "0", {{VK_RETURN}}, 1, 2},
        {"no number", "x2", {{VK_RETURN}}, 1, 3},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        ASSERT_TRUE(InFront() && SendKeys({{'G', kmCtrl}}));
        HWND GoTo = Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "Go To Line"; }, 10000);
        ASSERT_NE(GoTo, nullptr) << Boxes();
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == GoTo; }, 5000));
        if (std::string(S.Name) == "Tab to OK, Enter") {
            TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(GoTo); }, 5000);
            Screenshot(GoTo, ShotFolder() / "go_to_line.png");
        }
        const int ToldBefore = TimesTold();
        ASSERT_TRUE(SendText(S.Typed) && SendKeys(S.Then));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return TimesTold() == S.Told; }, 10000)) << Boxes();
        if (S.Told > ToldBefore) {
            // A number refused leaves the box open for a correction; Escape then leaves the caret.
            ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == GoTo; }, 5000));
            EXPECT_TRUE(IsWindowVisible(GoTo));
            if (S.Told == 1) {
                TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(GoTo); }, 5000);
                Screenshot(GoTo, ShotFolder() / "go_to_line_refused.png");
            }
            ASSERT_TRUE(SendKeys({{VK_ESCAPE}}));
        }
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return !IsWindow(GoTo) || !IsWindowVisible(GoTo); }, 10000));
        EXPECT_TRUE(OnLine(S.Line)) << Driver.StatusText(Status, 0);
    }
    // The keys go back to the editor: a letter typed now goes in at the line reached.
    ASSERT_TRUE(InFront() && SendText("Z"));
    const std::string Expected = "Zone\r\ntwo\r\nthree\r\nfour\r\nfive";
    EXPECT_EQ(SaveAndRead(Page, Expected), Expected) << Boxes();
}

// F3 before anything was searched for finds nothing to search again: it says so in the status line,
// with the key that starts a search, and shows no box about an empty search string.
TEST_F(EditingRoad, FindAgainBeforeAnySearchSaysThereIsNothingToFind) {
    fs::path Page = Work / "again.txt";
    ASSERT_TRUE(StartEditing(Page, "one\r\ntwo", true)) << Boxes();
    ASSERT_TRUE(SendKeys({{VK_F3}}));
    const std::string Said = "There is nothing to find again. Find (Ctrl+F) starts a search.";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == Said; }, 10000))
        << Driver.StatusText(Status, 3);
    Settle(Main);
    TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 5000);
    Screenshot(Main, ShotFolder() / "find_again_before_any_search.png");
    EXPECT_EQ(Boxes(), "");
    // Once something was searched for, F3 finds it again.
    ASSERT_TRUE(SendKeys({{'F', kmCtrl}}));
    HWND Find = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Find Text"; }, 10000);
    ASSERT_NE(Find, nullptr) << Boxes();
    ASSERT_TRUE(SendText("two") && SendKeys({{VK_RETURN}}));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Find); }, 5000));
    ASSERT_TRUE(InFront() && SendKeys({{VK_HOME, kmCtrl}, {VK_F3}}));
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0).rfind("2: ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0);
    EXPECT_EQ(Boxes(), "");
}

// Alt chords reach the editor's key map before the menu bar: Alt+Backspace undoes and
// Shift+Alt+Backspace redoes, and lifting Alt after them leaves the menu bar alone, so the next key
// types. A chord the map does not bind is the menu's: Alt+F opens the File menu.
TEST_F(EditingRoad, AltChordsOfTheKeyMapReachTheEditorAndOthersOpenTheMenu) {
    fs::path Page = Work / "alt.txt";
    ASSERT_TRUE(StartEditing(Page, "first\r\nsecond\r\nthird", true)) << Boxes();
    ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl},
                          {'Y', kmCtrl},
                          {'Y', kmCtrl},
                          {VK_BACK, kmAlt},
                          {VK_BACK, kmAlt},
                          {VK_BACK, kmAlt | kmShift}}));
    ASSERT_TRUE(SendText("Z"));
    const std::string Expected = "Zsecond\r\nthird";
    EXPECT_EQ(SaveAndRead(Page, Expected), Expected) << Boxes();

    auto MenuOpen = [&] {
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) &&
               (Info.flags & GUI_INMENUMODE) != 0;
    };
    ASSERT_TRUE(InFront() && SendKeys({{'F', kmAlt}}));
    HWND Popup = Driver.WaitForTopWindow(
        [](const std::string&, const std::string& C) { return C == "#32768"; }, 10000);
    EXPECT_TRUE(Popup && MenuOpen()) << "Alt+F opened no menu";
    if (Popup)
        Screenshot(GetDesktopWindow(), ShotFolder() / "alt_f_file_menu.png");
    ASSERT_TRUE(SendKeys({{VK_ESCAPE}, {VK_ESCAPE}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !MenuOpen(); }, 5000));
    ASSERT_TRUE(SendText("Y"));
    const std::string Typed = "ZYsecond\r\nthird";
    EXPECT_EQ(SaveAndRead(Page, Typed), Typed) << Boxes();
}

// Lines with errors are marked after F6, and what is drawn on them stands out from the mark: the
// tags in their syntax colours and the bookmark marks at their starts. The picture is kept for
// people to look at.
TEST_F(EditingRoad, WhatIsDrawnOnAnErrorMarkedLineStandsOutFromTheMark) {
    fs::path Page = Work / "marked.html";
    ASSERT_TRUE(StartEditing(Page, kPage)) << Boxes();
    ASSERT_TRUE(SendKeys({{VK_F6}}));
    HWND List = ChosenMessages();
    ASSERT_NE(List, nullptr) << Boxes();
    // The caret goes to the top, away from the marked lines, so that they show as marked only; the
    // tool windows that open with the program step aside, however late they show. (The program has
    // gone idle by then: they show on its first idle pass.)
    ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}}));
    RECT Frame;
    GetWindowRect(Main, &Frame);
    Settle(Main);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return ToolsAside(0); }, 10000))
        << "a tool window stays over the editor";
    Settle(Memo);
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 10000);
    // The picture counts only if no tool window came back over the editor while it was taken.
    int W, H;
    std::vector<uint8_t> Pixels;
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            Pixels = SteadyPixels(Main, W, H);
            return ToolsAside(0);
        },
        30000));
    ASSERT_FALSE(Pixels.empty());
    SavePng(Pixels, W, H, ShotFolder() / "error_marked_line.png");

    // The rows of the editor whose middle shows the error mark, from where the mark begins.
    RECT Editor;
    GetWindowRect(Memo, &Editor);
    OffsetRect(&Editor, -Frame.left, -Frame.top);
    const COLORREF Mark = RGB(0x80, 0, 0);
    auto At = [&](int X, int Y) {
        const size_t I = (static_cast<size_t>(Y) * W + X) * 4;
        return RGB(Pixels[I + 2], Pixels[I + 1], Pixels[I]);
    };
    const int Middle = (Editor.left + Editor.right) / 2;
    std::vector<int> Rows;
    int MarkLeft = Middle;
    for (int Y = Editor.top; Y < Editor.bottom; ++Y) {
        if (At(Middle, Y) != Mark)
            continue;
        Rows.push_back(Y);
        for (int X = Editor.left; X < MarkLeft; ++X)
            if (At(X, Y) == Mark)
                MarkLeft = X;
    }
    // What a person reads there is each shape drawn on the mark (a letter, a bookmark), not each
    // pixel: the smoothed edge of a letter blends into the mark as on any background. So every shape
    // must have its body, its strongest pixel, at 4.5:1 against the mark.
    const std::set<int> Marked(Rows.begin(), Rows.end());
    std::set<std::pair<int, int>> Seen;
    int Shapes = 0, Faint = 0;
    std::string First;
    for (int Y : Rows)
        for (int X = MarkLeft; X < Middle; ++X) {
            if (At(X, Y) == Mark || !Seen.insert({X, Y}).second)
                continue;
            ++Shapes;
            double Strongest = 0;
            std::vector<std::pair<int, int>> Todo{{X, Y}};
            while (!Todo.empty()) {
                const auto [PX, PY] = Todo.back();
                Todo.pop_back();
                Strongest = std::max(Strongest, ContrastRatio(TColor(At(PX, PY)), TColor(Mark)));
                const std::pair<int, int> Around[] = {{PX - 1, PY}, {PX + 1, PY}, {PX, PY - 1}, {PX, PY + 1}};
                for (const auto& [NX, NY] : Around)
                    if (NX >= MarkLeft && NX < Middle && Marked.count(NY) && At(NX, NY) != Mark &&
                        Seen.insert({NX, NY}).second)
                        Todo.push_back({NX, NY});
            }
            if (Strongest < 4.5 && Faint++ == 0)
                First =
                    std::to_string(X) + "," + std::to_string(Y) + " at " + std::to_string(Strongest) + ":1";
        }
    EXPECT_EQ(Faint, 0) << "of " << Shapes << " shapes on the mark, these hardly stand out; the first at "
                        << First;
    EXPECT_GT(Shapes, 10) << "the tags are drawn on the marked lines";
    EXPECT_GE(Rows.size(), 30u) << "three marked lines";
}

// A real page whose lines end in CR LF, LF and a lone CR in turn, as pages put together on several
// systems do: Ctrl+A and a block command from the keys, then Ctrl+S. The command changes the
// lines' text as it says and keeps the end of every line as it was; Ctrl+Z and Ctrl+S give back the
// page byte for byte.
TEST_F(EditingRoad, BlockCommandsKeepTheEndOfEveryLine) {
    const std::vector<std::string> Real = LfLines(ReadFile("/usr/share/doc/apache2-doc/manual/en/bind.html"));
    ASSERT_GT(Real.size(), 80u) << "the page is missing";
    const char* const Ends[] = {"\r\n", "\n", "\r"};
    struct TLine {
        std::string Body, End;
    };
    // Lines 51 to 81: running text indented by four blanks, with empty lines between.
    std::vector<TLine> Lines;
    for (size_t I = 50; I < 81; ++I) {
        ASSERT_TRUE(std::all_of(Real[I].begin(), Real[I].end(), [](char C) { return C >= 32 && C < 127; }))
            << "line " << I + 1 << " is not plain ASCII";
        Lines.push_back({Real[I], Ends[I % 3]});
    }
    ASSERT_EQ(Lines[0].Body.find_first_not_of(' '), 4u) << Lines[0].Body;
    const auto PageOf = [&](const std::function<std::string(const std::string&)>& Change) {
        std::string Text;
        for (const TLine& L : Lines)
            Text += Change(L.Body) + L.End;
        return Text;
    };
    const std::string Page = PageOf([](const std::string& B) { return B; });
    // What the command makes of the page; the saved page tells the indentation that the editor's
    // settings choose, which its first line (four blanks before its text) shows.
    using TWanted = std::function<std::string(const std::string& Saved)>;
    const auto Letters = [&](int (*Change)(int)) -> TWanted {
        return [&, Change](const std::string&) {
            return PageOf([Change](std::string B) {
                for (char& C : B)
                    C = char(Change(static_cast<unsigned char>(C)));
                return B;
            });
        };
    };
    const TWanted Indented = [&](const std::string& Saved) {
        const std::string Added = Saved.substr(0, Saved.find_first_not_of(" \t") - 4);
        return PageOf([&](const std::string& B) { return B.empty() ? B : Added + B; });
    };
    const TWanted Unindented = [&](const std::string& Saved) {
        const size_t Taken = 4 - std::min<size_t>(Saved.find_first_not_of(' '), 4);
        return PageOf([&](const std::string& B) {
            return B.substr(std::min({Taken, B.find_first_not_of(' '), B.size()}));
        });
    };
    const TWanted Commented = [&](const std::string&) {
        return "<!-- " + Page.substr(0, Page.size() - Lines.back().End.size()) + " -->" + Lines.back().End;
    };
    const struct {
        const char* Name;
        std::vector<TKeyStroke> Keys;
        TWanted Wanted;
    } Cases[] = {
        {"Upper Case Block", {{'K', kmCtrl}, {'N'}}, Letters(toupper)},
        {"Lower Case Block", {{'K', kmCtrl}, {'O'}}, Letters(tolower)},
        {"Indent Block", {{'K', kmCtrl}, {'I'}}, Indented},
        {"Unindent Block", {{'K', kmCtrl}, {'U'}}, Unindented},
        {"Tab", {{VK_TAB}}, Indented},
        {"Shift+Tab", {{VK_TAB, kmShift}}, Unindented},
        {"Comment", {{'M', kmAlt}}, Commented},
    };
    const fs::path File = Work / "mixed.html";
    ASSERT_TRUE(StartEditing(File, Page, true)) << Boxes();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(InFront() && SendKeys({{'A', kmCtrl}}));
        Settle(Memo);
        ASSERT_TRUE(SendKeys(C.Keys));
        Settle(Memo);
        SendKeys({{'S', kmCtrl}});
        TProcessDriver::WaitUntil([&] { return ReadFile(File) != Page; }, 10000);
        const std::string Saved = ReadFile(File);
        const std::string Wanted = C.Wanted(Saved);
        EXPECT_NE(Saved, Page) << "nothing changed";
        EXPECT_TRUE(Saved == Wanted) << Difference(Saved, Wanted) << Boxes();
        ASSERT_TRUE(SendKeys({{'Z', kmCtrl}}));
        const std::string Undone = SaveAndRead(File, Page);
        ASSERT_TRUE(Undone == Page) << "undo: " << Difference(Undone, Page) << Boxes();
    }
}

} // namespace

// Menus, their keys and help in the real zel.exe, driven from outside: what an open menu shows, what
// the keys around them do, and how every way to open help reports a page no program can show.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

// The shell starts a viewer for a help page, and the viewer finds no program to show it with: every
// way to open help says so, naming the page. The viewer here is the platform's own, kept from finding
// any program of this machine.
TEST_F(MainRoad, HelpThatNoProgramCanShowIsReportedWithThePagesPath) {
    const fs::path Docs = Program / "Documentation";
    fs::create_directories(Docs);
    for (const fs::directory_entry& E : fs::directory_iterator(fs::path(OwnFolder()) / "Documentation"))
        fs::copy_file(E.path(), Docs / E.path().filename(), fs::copy_options::overwrite_existing);
    const char* Viewer = "Software\\Wine\\WineBrowser";
    const std::string Before = RegistryString(Viewer, "Browsers");
    SetRegistryString(Viewer, "Browsers", "zel-no-such-browser");
    struct TRestore {
        std::string Value;
        ~TRestore() {
            if (Value.empty())
                RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", "Browsers");
            else
                SetRegistryString("Software\\Wine\\WineBrowser", "Browsers", Value);
        }
    } Restore{Before};

    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    auto Told = [&](const char* Name) {
        const std::string Line =
            "Orvalent: Could Not Open Document\tThe operating system was unable to open the "
            "document \"" +
            (Docs / Name).string() + "\"";
        return TProcessDriver::WaitUntil([&] { return Boxes().find(Line) != std::string::npos; }, 15000);
    };
    // F1 through the keyboard.
    SetForegroundWindow(Main);
    ASSERT_TRUE(SendKeys({{VK_F1}}));
    EXPECT_TRUE(Told("contents.html")) << Boxes();

    // The Help buttons of the editor's options dialog and of the engine's.
    struct TDialog {
        WORD Key, Modifier;
        const char* Caption;
        const char* Button;
        const char* Page;
    };
    for (const TDialog& D :
         {TDialog{VK_F4, 0, "ZEL Orvalent Integrated Editor Options", "Help", "editoreditortab.html"},
          TDialog{VK_F4, VK_CONTROL, nullptr, "Help", "valenginegeneraltab.html"}}) {
        if (D.Modifier)
            TProcessDriver::SendChord(Main, {D.Modifier, D.Key});
        else
            TProcessDriver::PostKey(TProcessDriver::LargestChild(Main, "THSMemo"), D.Key);
        HWND Dialog = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string& Class) {
                return D.Caption ? Caption == D.Caption : Class == "TValOptionsForm";
            },
            10000);
        ASSERT_NE(Dialog, nullptr) << D.Page;
        HWND Help = TProcessDriver::ChildCaptioned(Dialog, D.Button);
        ASSERT_NE(Help, nullptr) << D.Page;
        PostMessageA(Help, BM_CLICK, 0, 0);
        EXPECT_TRUE(Told(D.Page)) << Boxes();
        PostMessageA(Dialog, WM_CLOSE, 0, 0);
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 10000));
    }
}

// A handled Alt chord is the whole of what the keys do: the menu bar is not left active as after
// a lone Alt, so the letters typed next go into the page, not to the menus' mnemonics.
TEST_F(MainRoad, LettersTypedAfterAnAltChordGoIntoThePage) {
    const TValidated V = StartValidated(1);
    ASSERT_NE(V.List, nullptr) << Boxes();
    HWND Main = V.Main, Status = V.Status, List = V.List;
    const fs::path Page = V.Page;
    auto InMenu = [&] {
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) &&
               (Info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
    };
    struct Case {
        const char* What;
        WORD Key;
        bool AltUpFirst;
        std::string Typed; // begins with a menu bar mnemonic
        std::string Saved; // what the page holds for it
    } Cases[] = {
        {"Alt+Down, next message", VK_DOWN, false, "fz", "fz"},
        {"Alt+Down, Alt lifted first", VK_DOWN, true, "ez", "ez"},
        // The second paragraph goes in between the first one's tags, after the letters.
        {"Alt+P, a paragraph", 'P', false, "tq", "<p>tq<p>"},
        {"Alt+P, Alt lifted first", 'P', true, "sq", "<p>sq</p></p>"},
    };
    // Alt alone still gives the menu bar the keyboard, and Esc takes it back.
    TProcessDriver::Type("\x12");
    EXPECT_TRUE(TProcessDriver::WaitUntil(InMenu, 5000));
    TProcessDriver::Type("\x1b");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !InMenu(); }, 5000));
    for (const Case& C : Cases) {
        const int Before = Driver.ListSelected(List);
        TProcessDriver::SendChord(Main, {VK_MENU, C.Key}, C.AltUpFirst);
        if (C.Key == VK_DOWN) {
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) != Before; }, 10000));
        }
        PaintedAll(Main);
        EXPECT_FALSE(InMenu()) << C.What << " left the menu bar active";
        TProcessDriver::Type(C.Typed);
        PaintedAll(Main);
        EXPECT_FALSE(InMenu()) << C.What << ": typing opened a menu";
        // Whatever a wrong road opened is closed before the next case.
        for (int I = 0; I < 3 && InMenu(); ++I) {
            TProcessDriver::Type("\x1b");
            PaintedAll(Main);
        }
    }
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000));
    std::string Saved = ReadFile(Page);
    for (const Case& C : Cases)
        EXPECT_NE(Saved.find(C.Saved), std::string::npos) << C.What << ":\n" << Saved;
}

// The widest run of blank columns inside one line of a menu's text, and where it ends.
struct TInkGap {
    int Width = 0;
    int End = 0;
};

// The lines of text a menu window shows, top to bottom, each with its widest inner gap. Ink is
// what differs clearly from the menu's own colour; a line shorter than a letter (a separator) is
// not text.
std::vector<TInkGap> MenuTextLines(HWND Menu) {
    int W, H;
    std::vector<uint8_t> Px = ScreenPixels(Menu, W, H);
    std::vector<TInkGap> Lines;
    if (Px.empty())
        return Lines;
    auto At = [&](int X, int Y) { return Px.data() + (static_cast<size_t>(Y) * W + X) * 4; };
    const uint8_t* Back = At(W / 2, 3);
    const int Border = 3;
    auto Ink = [&](int X, int Y) {
        const uint8_t* P = At(X, Y);
        for (int C = 0; C < 3; ++C)
            if (std::abs(P[C] - Back[C]) > 64)
                return true;
        return false;
    };
    auto RowHasInk = [&](int Y) {
        for (int X = Border; X < W - Border; ++X)
            if (Ink(X, Y))
                return true;
        return false;
    };
    for (int Y = Border; Y < H - Border;) {
        if (!RowHasInk(Y)) {
            ++Y;
            continue;
        }
        int Top = Y;
        while (Y < H - Border && RowHasInk(Y))
            ++Y;
        if (Y - Top < 5)
            continue;
        TInkGap Line;
        int Last = -1;
        for (int X = Border; X < W - Border; ++X) {
            bool Any = false;
            for (int R = Top; R < Y && !Any; ++R)
                Any = Ink(X, R);
            if (!Any)
                continue;
            if (Last >= 0 && X - Last - 1 > Line.Width)
                Line = TInkGap{X - Last - 1, X};
            Last = X;
        }
        Lines.push_back(Line);
    }
    return Lines;
}

// An open menu shows the shortcuts in a column of their own, apart from the widest caption as from
// every other: on each line with a shortcut, the widest gap is the one before the shortcut, it is
// wide, and it ends at the same place on every such line.
TEST_F(MainRoad, MenuShortcutsStandInTheirOwnColumn) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    // A click on "File" in the menu bar, just above the window's client area.
    POINT Client{0, 0};
    ClientToScreen(Main, &Client);
    TProcessDriver::Click(POINT{Client.x + 12, Client.y - GetSystemMetrics(SM_CYMENU) / 2});
    HWND Menu =
        Driver.WaitForTopWindow([](const std::string&, const std::string& C) { return C == "#32768"; }, 5000);
    ASSERT_NE(Menu, nullptr);
    // New, Open, Reload, Reopen, Save, Save As, Save All, Close, Close All, Print, Exit; seven with
    // shortcuts.
    std::vector<TInkGap> Lines;
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            Lines = MenuTextLines(Menu);
            return Lines.size() == 11;
        },
        5000))
        << Lines.size();
    const fs::path Shots = ShotFolder();
    Screenshot(Menu, Shots / "file_menu.png");
    std::map<int, int> Ends;
    for (const TInkGap& L : Lines)
        if (L.Width >= 8)
            ++Ends[L.End];
    int Column = 0, Count = 0;
    for (auto [End, N] : Ends)
        if (N > Count) {
            Column = End;
            Count = N;
        }
    std::ostringstream Seen;
    for (const TInkGap& L : Lines)
        Seen << L.Width << " blank columns before x " << L.End << "\n";
    EXPECT_EQ(Count, 7) << "lines whose shortcut stands apart at x " << Column << ":\n" << Seen.str();
    TProcessDriver::Type("\x1b\x1b");
}

} // namespace

namespace {

using namespace MainRoadSupport;

// In the editor's pop-up menu "&Save" and "&Selection" share S: S steps from one to the other and
// runs neither, as the platform's menus do with a shared letter; Enter then opens Selection, and U,
// the only item with it there, runs Uppercase. Nothing is saved but by the last Ctrl+S.
TEST_F(MainRoad, ALetterSharedInThePopUpMenuStepsBetweenItsItems) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, "<p>abc</p>\r\n");
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Memo && Status);
    SetForegroundWindow(Main);
    ASSERT_TRUE(SendText("x"));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'A'});
    PaintedAll(Main);
    RECT R;
    GetWindowRect(Memo, &R);
    // A right click leaves the selection as it is.
    TProcessDriver::RightClick(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    HWND Menu =
        Driver.WaitForTopWindow([](const std::string&, const std::string& C) { return C == "#32768"; }, 5000);
    ASSERT_NE(Menu, nullptr);
    TProcessDriver::Type("s");
    TProcessDriver::WaitUntil([] { return false; }, 1000);
    EXPECT_TRUE(IsWindowVisible(Menu)) << "S ran an item";
    EXPECT_EQ(ReadFile(Page), "<p>abc</p>\r\n");
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    Screenshot(Menu, ShotFolder() / "popup_menu_shared_letter.png");
    TProcessDriver::Type("s\ru");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Menu); }, 5000));
    EXPECT_EQ(ReadFile(Page), "<p>abc</p>\r\n");
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "X<P>ABC</P>\r\n"; }, 10000))
        << ReadFile(Page) << Boxes();
    Driver.Kill();
}

// A close asked for while Save As is open (from the window manager or the taskbar; the main window
// is disabled under the dialog, but a close can still reach it) waits for the dialog: no question and
// no second Save As beneath it, the dialog stays with the user, and the program stays too.
TEST_F(MainRoad, ACloseWhileSaveAsIsOpenWaitsForTheDialog) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const std::string Before = Boxes(); // a first start's questions
    // A new page with a change, so that a close has a question to ask and a Save As to open.
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'N'});
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.TabCount(TProcessDriver::LargestChild(Main, "TTabControl")) == 2; }, 10000));
    SetForegroundWindow(Main);
    ASSERT_TRUE(SendText("x"));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    HWND Dialog = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Save As"; }, 10000);
    ASSERT_NE(Dialog, nullptr) << Boxes();
    PostMessageA(Main, WM_CLOSE, 0, 0);
    TProcessDriver::WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(Boxes(), Before);
    EXPECT_TRUE(IsWindow(Main) && IsWindowVisible(Dialog));
    // Cancelled, the Save As leaves the program as it was, the new page still changed.
    TProcessDriver::SendKey(Dialog, VK_ESCAPE);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 10000));
    EXPECT_TRUE(IsWindow(Main));
    EXPECT_EQ(Boxes(), Before);
    Driver.Kill();
}

} // namespace

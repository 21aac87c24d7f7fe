// The windows of the real zel.exe, driven from outside: where the main window, its tool windows and
// the engine's dialog stand, how they go and come back together, and how a restart brings the
// layout back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

// The outer splitter of the main window, which holds the editor above and the results below, and
// its two panes in screen coordinates, the upper one first.
struct TOuterSplit {
    HWND Splitter = nullptr;
    HWND Upper = nullptr, Lower = nullptr;
    RECT UpperRect{}, LowerRect{};
};

TOuterSplit OuterSplit(HWND Main) {
    TOuterSplit S;
    S.Splitter = TProcessDriver::LargestChild(Main, "TNVSplitter");
    if (!S.Splitter)
        return S;
    std::vector<HWND> Panes;
    for (HWND W = GetWindow(S.Splitter, GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT))
        Panes.push_back(W);
    auto Top = [](HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return R.top;
    };
    std::sort(Panes.begin(), Panes.end(), [&](HWND A, HWND B) { return Top(A) < Top(B); });
    if (Panes.size() == 2) {
        S.Upper = Panes[0];
        S.Lower = Panes[1];
        GetWindowRect(S.Upper, &S.UpperRect);
        GetWindowRect(S.Lower, &S.LowerRect);
    }
    return S;
}

// The outer splitter once the program has laid it out and painted it.
TOuterSplit SettledSplit(HWND Main) {
    TOuterSplit S;
    TProcessDriver::WaitUntil(
        [&] {
            TOuterSplit Before = OuterSplit(Main);
            if (!PaintedAll(Main))
                return false;
            S = OuterSplit(Main);
            return S.Lower && EqualRect(&Before.UpperRect, &S.UpperRect) &&
                   EqualRect(&Before.LowerRect, &S.LowerRect);
        },
        10000);
    return S;
}

// Height in pixels of the editor the upper pane shows; 0 when it shows none.
int EditorHeight(const TOuterSplit& S) {
    int Best = 0;
    if (!S.Upper || !IsWindowVisible(S.Upper))
        return 0;
    for (HWND M : TProcessDriver::Children(S.Upper, "THSMemo", true)) {
        RECT R;
        GetClientRect(M, &R);
        Best = std::max<int>(Best, R.bottom);
    }
    return Best;
}

// The tool windows (the two inserters and the drop window) are owned by the main window: a click
// in the editor leaves them over it, they go while it is minimised and come back with it, and their
// own close buttons hide them as the menus do, for the next start too.
TEST_F(MainRoad, ToolWindowsStayOverTheMainWindowAndCloseWithTheirButtons) {
    const DWORD DropWindowShown = 0x2FC2038F | 0x1000;
    SetRegistryWord(LayoutKey(), "Flags40", DropWindowShown);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const char* const Names[] = {"Tag Inserter", "CSS Inserter", "ZEL Orvalent Drag and Drop Window"};
    std::vector<HWND> Tools;
    for (const char* Name : Names) {
        HWND W = Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Name; },
                                         10000);
        ASSERT_NE(W, nullptr) << Name;
        EXPECT_EQ(GetWindow(W, GW_OWNER), Main) << Name;
        Tools.push_back(W);
    }
    // The drop window goes over the editor, where the other two are already.
    RECT Editor;
    GetWindowRect(TProcessDriver::LargestChild(Main, "THSMemo"), &Editor);
    RECT Drop;
    GetWindowRect(Tools[2], &Drop);
    TProcessDriver::Drag(POINT{(Drop.left + Drop.right) / 2, Drop.top + 5},
                         POINT{Editor.right - 100, Editor.bottom - 60});
    // What the screen shows, not only what the program's order of windows says: the tool window's
    // caption bar in a caption colour, somewhere no other tool window covers.
    auto OnScreen = [&](size_t Index) {
        RECT R;
        GetWindowRect(Tools[Index], &R);
        int W, H;
        std::vector<uint8_t> Shown = ScreenPixels(GetDesktopWindow(), W, H);
        const COLORREF Captions[] = {GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_INACTIVECAPTION),
                                     GetSysColor(COLOR_GRADIENTACTIVECAPTION),
                                     GetSysColor(COLOR_GRADIENTINACTIVECAPTION)};
        for (int X = R.right - 30; X > R.left + 10; X -= 10)
            for (int Y = R.top + 2; Y < R.top + 20; ++Y) {
                POINT At{X, Y};
                bool Covered = false;
                for (size_t J = 0; J < Tools.size(); ++J) {
                    RECT Other;
                    GetWindowRect(Tools[J], &Other);
                    Covered |= J != Index && IsWindowVisible(Tools[J]) && PtInRect(&Other, At);
                }
                if (Covered || X < 0 || Y < 0 || X >= W || Y >= H)
                    continue;
                const uint8_t* Px = &Shown[(static_cast<size_t>(Y) * W + X) * 4];
                const COLORREF Seen = RGB(Px[2], Px[1], Px[0]);
                if (std::find(std::begin(Captions), std::end(Captions), Seen) != std::end(Captions))
                    return true;
            }
        return false;
    };
    TProcessDriver::Click(POINT{Editor.left + 300, Editor.bottom - 20});
    PaintedAll(Main);
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return OnScreen(I); }, 10000))
            << Names[I] << " fell behind the main window";
    const fs::path Shots = ShotFolder();
    for (HWND T : Tools)
        TProcessDriver::WaitUntil([&] { return PaintedAll(T); }, 5000);
    Screenshot(GetDesktopWindow(), Shots / "tool_windows_over_main.png");

    // Minimised, the main window takes its tool windows along; restored, it brings them back.
    TProcessDriver::Click(FramePoint(Main, HTMINBUTTON));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsIconic(Main) != 0; }, 5000));
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Tools[I]); }, 5000)) << Names[I];
    // What a click on the program's button in a task bar asks.
    PostMessageA(Main, WM_SYSCOMMAND, SC_RESTORE, 0);
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(Tools[I]) != 0; }, 5000))
            << Names[I];

    // The close buttons of the tag inserter and the drop window.
    for (size_t I : {size_t{0}, size_t{2}}) {
        POINT Close = FramePoint(Tools[I], HTCLOSE);
        ASSERT_GE(Close.x, 0) << Names[I];
        TProcessDriver::Click(Close);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Tools[I]); }, 5000)) << Names[I];
    }
    // Later idle passes and activations leave them closed. The click goes to the editor's first
    // line, away from the caret sent to the end before it, so the status line tells when it has
    // come; the program then goes idle more than once.
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    auto OnFirstLine = [&] { return Driver.StatusText(Status, 0).rfind("1: ", 0) == 0; };
    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_END});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !OnFirstLine(); }, 10000));
    // At the right end of the first line, as the editor stands now: the inserters stay at the left.
    RECT Now;
    GetWindowRect(TProcessDriver::LargestChild(Main, "THSMemo"), &Now);
    RECT Css;
    GetWindowRect(Tools[1], &Css);
    TProcessDriver::Click(POINT{Now.right - 60, Now.top + 5});
    EXPECT_TRUE(TProcessDriver::WaitUntil(OnFirstLine, 10000))
        << Driver.StatusText(Status, 0) << "; the CSS inserter stood at " << Css.left << "," << Css.top << "-"
        << Css.right << "," << Css.bottom;
    Settle(Main);
    PaintedAll(Main);
    EXPECT_FALSE(IsWindowVisible(Tools[0]));
    EXPECT_TRUE(IsWindowVisible(Tools[1]));
    EXPECT_FALSE(IsWindowVisible(Tools[2]));
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 1234;
    ASSERT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
    Driver.Kill();
    EXPECT_EQ(RegistryWord(LayoutKey(), "Flags2V45") & 0x4400000, 0x4000000u)
        << "only the CSS inserter stays";
    EXPECT_EQ(RegistryWord(LayoutKey(), "Flags40") & 0x1000, 0u) << "the drop window stays hidden";
}

// Places stored far beyond each of the screen's edges (within what the settings take) bring the
// main window, both inserters and the drop window, shown by its View command, back onto the screen
// whole: the main window against the edges it went past, the tool windows where a first place would
// be, off the main window's menus and clear of one another.
TEST_F(MainRoad, WindowsStoredFarOffTheScreenComeBackOntoIt) {
    const struct {
        int32_t Left, Top;
        const char* Shot;
    } Places[] = {{31000, -31000, "right_above"},
                  {-31000, 31000, "left_below"},
                  {31000, 31000, "right_below"},
                  {-31000, -31000, "left_above"}};
    const int ScreenW = GetSystemMetrics(SM_CXSCREEN), ScreenH = GetSystemMetrics(SM_CYSCREEN);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    for (const auto& Place : Places) {
        SCOPED_TRACE(std::to_string(Place.Left) + "," + std::to_string(Place.Top));
        TFreshLayout Fresh(Driver);
        SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038F & ~0x1000u);
        for (const char* Prefix : {"MainForm", "TagInserter", "CSSInserter", "DragDropWindow"}) {
            SetRegistryWord(LayoutKey(), (std::string(Prefix) + "Left").c_str(), DWORD(Place.Left));
            SetRegistryWord(LayoutKey(), (std::string(Prefix) + "Top").c_str(), DWORD(Place.Top));
        }
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        std::vector<std::pair<std::string, HWND>> Windows{{"the main window", Main}};
        for (const char* Name : {"Tag Inserter", "CSS Inserter"}) {
            HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Name; }, 10000);
            ASSERT_NE(W, nullptr) << Name;
            Windows.emplace_back(Name, W);
        }
        // Drag and Drop > View Drag and Drop Window, from the keyboard.
        SetForegroundWindow(Main);
        ASSERT_TRUE(SendKeys({{'D', kmAlt}}));
        HWND Open = Driver.WaitForTopWindow(
            [](const std::string&, const std::string& K) { return K == "#32768"; }, 10000);
        ASSERT_NE(Open, nullptr) << "Alt+D opened no menu";
        ASSERT_TRUE(SendKeys({{'W'}}));
        HWND Drop = Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "ZEL Orvalent Drag and Drop Window"; },
            10000);
        ASSERT_NE(Drop, nullptr);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(Drop) != FALSE; }, 10000));
        Windows.emplace_back("the drop window", Drop);
        RECT Work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
        // The main window's menu bar, between its caption and its client area.
        WINDOWINFO Info{};
        Info.cbSize = sizeof Info;
        ASSERT_TRUE(GetWindowInfo(Main, &Info));
        const RECT Menus{Info.rcClient.left, Info.rcWindow.top, Info.rcClient.right, Info.rcClient.top};
        for (size_t I = 0; I < Windows.size(); ++I) {
            const auto& [Name, W] = Windows[I];
            TProcessDriver::WaitUntil([&] { return PaintedAll(W); }, 5000);
            RECT R, Common;
            GetWindowRect(W, &R);
            const std::string At = Name + " at " + std::to_string(R.left) + "," + std::to_string(R.top) +
                                   " to " + std::to_string(R.right) + "," + std::to_string(R.bottom);
            EXPECT_TRUE(R.left >= 0 && R.top >= 0 && R.right <= ScreenW && R.bottom <= ScreenH) << At;
            if (I == 0) {
                // The main window against the edges it went past.
                EXPECT_EQ(Place.Left > 0 ? R.right : R.left, Place.Left > 0 ? Work.right : Work.left) << At;
                EXPECT_EQ(Place.Top > 0 ? R.bottom : R.top, Place.Top > 0 ? Work.bottom : Work.top) << At;
                continue;
            }
            // A tool window where a first place would be: off the main window's menus and clear of
            // the other tool windows.
            EXPECT_FALSE(IntersectRect(&Common, &R, &Menus)) << At << " covers the main window's menus";
            for (size_t J = 1; J < I; ++J) {
                RECT Other;
                GetWindowRect(Windows[J].second, &Other);
                EXPECT_FALSE(IntersectRect(&Common, &R, &Other)) << At << " covers " << Windows[J].first;
            }
        }
        Screenshot(GetDesktopWindow(), ShotFolder() / (std::string("windows_stored_") + Place.Shot + ".png"));
    }
}

// Sizes stored larger than the screen (a main window 31000 by 31000 and not maximised, a Tag
// Inserter 31000 wide) come back no larger than the work area, whole on it, so that the status line,
// the close button and the inserter's last menu stay in reach.
TEST_F(MainRoad, SizesStoredLargerThanTheScreenAreShrunkToIt) {
    SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038F & ~0x1000u);
    for (const char* Name : {"MainFormWidth", "MainFormHeight", "TagInserterWidth"})
        SetRegistryWord(LayoutKey(), Name, 31000);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Tag = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Tag Inserter"; }, 10000);
    ASSERT_NE(Tag, nullptr);
    RECT Work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    for (HWND W : {Main, Tag}) {
        TProcessDriver::WaitUntil([&] { return PaintedAll(W); }, 5000);
        RECT R;
        GetWindowRect(W, &R);
        EXPECT_TRUE(R.left >= Work.left && R.top >= Work.top && R.right <= Work.right &&
                    R.bottom <= Work.bottom)
            << TProcessDriver::Caption(W) << " at " << R.left << "," << R.top << " to " << R.right << ","
            << R.bottom << " on a work area to " << Work.right << "," << Work.bottom;
    }
    EXPECT_FALSE(IsZoomed(Main));
    Screenshot(GetDesktopWindow(), ShotFolder() / "windows_stored_larger_than_the_screen.png");
}

// The monitors' work areas, the primary monitor's first.
BOOL CALLBACK AddWorkArea(HMONITOR Monitor, HDC, LPRECT, LPARAM Areas) {
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetMonitorInfoA(Monitor, &Info)) {
        auto& List = *reinterpret_cast<std::vector<RECT>*>(Areas);
        if (Info.dwFlags & MONITORINFOF_PRIMARY)
            List.insert(List.begin(), Info.rcWork);
        else
            List.push_back(Info.rcWork);
    }
    return TRUE;
}

// A main window whose place is stored on the second of two monitors opens there, whole in that
// monitor's work area with its caption in sight, as it was left. It needs a display of two monitors:
// tools/two-monitors runs it on one; on a single monitor it is skipped.
TEST_F(MainRoad, AWindowStoredOnTheSecondMonitorOpensThere) {
    std::vector<RECT> Areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&Areas));
    if (Areas.size() < 2)
        GTEST_SKIP() << "the display has " << Areas.size() << " monitor(s); tools/two-monitors gives it two";
    const RECT Second = Areas[1];
    const LONG Left = Second.left + 60, Top = Second.top + 40, Width = 760, Height = 600;
    const struct {
        const char* Name;
        LONG Value;
    } Bounds[] = {
        {"MainFormLeft", Left}, {"MainFormTop", Top}, {"MainFormWidth", Width}, {"MainFormHeight", Height}};
    for (const auto& B : Bounds)
        SetRegistryWord(LayoutKey(), B.Name, DWORD(B.Value));
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
    RECT R;
    GetWindowRect(Main, &R);
    EXPECT_EQ(R.left, Left);
    EXPECT_EQ(R.top, Top);
    EXPECT_EQ(R.right - R.left, Width);
    EXPECT_EQ(R.bottom - R.top, Height);
    RECT Inside;
    EXPECT_TRUE(IntersectRect(&Inside, &R, &Second) && EqualRect(&Inside, &R))
        << R.left << "," << R.top << " to " << R.right << "," << R.bottom;
    Screenshot(GetDesktopWindow(), ShotFolder() / "main_window_on_second_monitor.png");
}

// The engine's options dialog, opened with its shortcut, stands over the middle of the main window.
TEST_F(MainRoad, ValidatorOptionsOpenOverTheMainWindow) {
    const struct {
        const char* Name;
        DWORD Value;
    } Bounds[] = {
        {"MainFormLeft", 300}, {"MainFormTop", 200}, {"MainFormWidth", 800}, {"MainFormHeight", 640}};
    for (const auto& B : Bounds)
        SetRegistryWord(LayoutKey(), B.Name, B.Value);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F4});
    HWND Options = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) {
            return C == "Validator Engine Options (Validator/Logging/Tools/Network)";
        },
        10000);
    ASSERT_NE(Options, nullptr) << Boxes();
    RECT M, O;
    GetWindowRect(Main, &M);
    GetWindowRect(Options, &O);
    EXPECT_LE(std::abs((O.left + O.right) - (M.left + M.right)), 2) << O.left;
    EXPECT_LE(std::abs((O.top + O.bottom) - (M.top + M.bottom)), 2) << O.top;
    TProcessDriver::WaitUntil([&] { return PaintedAll(Options); }, 5000);
    const fs::path Shots = ShotFolder();
    Screenshot(GetDesktopWindow(), Shots / "validator_options_over_main.png");
    TProcessDriver::Type("\x1b");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Options); }, 5000));
}

// The resource window (the folder tree over the file list) is hidden at every start unless the
// stored layout shows it; then it comes up beside the editor, both its panes in sight. Pictured.
TEST_F(MainRoad, AStoredLayoutThatShowsTheResourceWindowShowsIt) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    for (const bool Shown : {false, true}) {
        SCOPED_TRACE(Shown ? "shown by the stored layout" : "by default");
        TFreshLayout Fresh(Driver);
        if (Shown)
            SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038F | 0x10);
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
        const bool Tree = !TProcessDriver::Children(Main, "TNVShellTree", true).empty();
        const bool List = !TProcessDriver::Children(Main, "TNVShellList", true).empty();
        EXPECT_EQ(Tree, Shown) << "the folder tree";
        EXPECT_EQ(List, Shown) << "the file list";
        if (Shown)
            Screenshot(Main, ShotFolder() / "resource_window_from_stored_layout.png");
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
        EXPECT_EQ(RegistryWord(LayoutKey(), "Flags40") & 0x10, Shown ? 0x10u : 0u)
            << "kept for the next start";
    }
}

// Restarts bring the window back as the user left it, and the editor keeps a usable height
// whatever the stored results pane says. First a normal window is made larger by its corner and
// closed; then it is maximised, the results pane is dragged up over nearly all of it, and the
// program ends: the next start is maximised, and the window restored to its normal size keeps the
// editor in sight.
TEST_F(MainRoad, RestartBringsTheWindowBackAsLeftWithAUsableEditor) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    const fs::path Shots = ShotFolder();
    auto Bounds = [](HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return R;
    };
    auto Validate = [&](HWND Main) {
        TProcessDriver::PostKey(TProcessDriver::LargestChild(Main, "THSMemo"), VK_F6);
        return TProcessDriver::WaitUntil(
            [&] {
                HWND List = TProcessDriver::LargestChild(Main, "TListView");
                return List && Driver.ListCount(List) > 0;
            },
            30000);
    };

    // 1. A normal window made larger by a drag on its lower right corner.
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    ASSERT_TRUE(Validate(Main)) << Boxes();
    RECT Before = Bounds(Main);
    POINT Corner{Before.right - 2, Before.bottom - 2};
    ASSERT_EQ(SendMessageA(Main, WM_NCHITTEST, 0, MAKELPARAM(Corner.x, Corner.y)), HTBOTTOMRIGHT);
    ASSERT_TRUE(Uncovered(Main, Corner));
    TProcessDriver::Drag(Corner, POINT{Corner.x + 150, Corner.y + 120});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Bounds(Main).bottom > Before.bottom + 100; }, 5000));
    SettledSplit(Main);
    RECT Normal = Bounds(Main);
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();

    Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    RECT Again = Bounds(Main);
    EXPECT_TRUE(EqualRect(&Again, &Normal)) << "came back at " << Again.left << "," << Again.top << " "
                                            << Again.right - Again.left << "x" << Again.bottom - Again.top;

    // 2. Maximised, with the results pane dragged up to the top.
    // The tool windows stayed where they stood beside the smaller window, now over its caption.
    POINT Max = FramePoint(Main, HTMAXBUTTON);
    ASSERT_GE(Max.x, 0);
    ASSERT_TRUE(Uncovered(Main, Max));
    TProcessDriver::Click(Max);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) != 0; }, 10000));
    ASSERT_TRUE(Validate(Main)) << Boxes();
    TOuterSplit S = SettledSplit(Main);
    ASSERT_NE(S.Lower, nullptr);
    RECT Whole = Bounds(S.Splitter);
    POINT Bar{(Whole.left + Whole.right) / 2, (S.UpperRect.bottom + S.LowerRect.top) / 2};
    TProcessDriver::Drag(Bar, POINT{Bar.x, Whole.top + 2});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return OuterSplit(Main).UpperRect.bottom < Bar.y - 200; }, 5000));
    S = SettledSplit(Main);
    EXPECT_GE(EditorHeight(S), 80) << "the drag took the editor away";
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();

    Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) != 0; }, 10000))
        << "the window comes back maximised";
    S = SettledSplit(Main);
    EXPECT_GE(EditorHeight(S), 80);
    Screenshot(Main, Shots / "main_restarted_maximised.png");

    // Restored, the window takes its normal bounds, and the results pane stored for the maximised
    // window is cut to leave the editor its room.
    Max = FramePoint(Main, HTMAXBUTTON);
    ASSERT_TRUE(Uncovered(Main, Max));
    TProcessDriver::Click(Max);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) == 0; }, 10000));
    S = SettledSplit(Main);
    Again = Bounds(Main);
    EXPECT_TRUE(EqualRect(&Again, &Normal));
    EXPECT_GE(EditorHeight(S), 80);
    EXPECT_GE(S.LowerRect.top - S.UpperRect.bottom, 4) << "a bar too thin to take";
    Screenshot(Main, Shots / "main_restarted_restored.png");
}

// The panes as the user sizes them: the bar over the results and the bar beside the message memo,
// dragged with the mouse, keep their pixels when the window grows and shrinks (the results keep
// their height, the memo its width); the results hidden with F9 stay hidden at any size and come
// back as they were; and the next start brings both back.
TEST_F(MainRoad, DraggedPanesKeepTheirPixelsThroughResizesAndRestarts) {
    SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038F | 0x400); // the results shown
    const struct {
        const char* Name;
        DWORD Value;
    } Bounds[] = {{"MainFormLeft", 40}, {"MainFormTop", 30}, {"MainFormWidth", 820}, {"MainFormHeight", 640}};
    for (const auto& B : Bounds)
        SetRegistryWord(LayoutKey(), B.Name, B.Value);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    const fs::path Shots = ShotFolder();
    auto Height = [](const RECT& R) { return static_cast<int>(R.bottom - R.top); };
    auto Width = [](const RECT& R) { return static_cast<int>(R.right - R.left); };
    // The message memo right of the messages, in the lower pane.
    auto MessageMemo = [](const TOuterSplit& S) {
        RECT R{};
        std::vector<HWND> Memos = TProcessDriver::Children(S.Lower, "THSMemo", true);
        if (Memos.size() == 1)
            GetWindowRect(Memos[0], &R);
        return R;
    };
    // The window's lower right corner dragged by (Dx, Dy), as a hand sizes it.
    auto SizeBy = [](HWND Main, int Dx, int Dy) {
        RECT W;
        GetWindowRect(Main, &W);
        POINT Corner{W.right - 2, W.bottom - 2};
        ASSERT_EQ(SendMessageA(Main, WM_NCHITTEST, 0, MAKELPARAM(Corner.x, Corner.y)), HTBOTTOMRIGHT);
        ASSERT_TRUE(Uncovered(Main, Corner));
        TProcessDriver::Drag(Corner, POINT{Corner.x + Dx, Corner.y + Dy});
        ASSERT_TRUE(TProcessDriver::WaitUntil(
            [&] {
                RECT Now;
                GetWindowRect(Main, &Now);
                return Now.right - W.right == Dx && Now.bottom - W.bottom == Dy;
            },
            5000));
    };

    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TOuterSplit S = SettledSplit(Main);
    ASSERT_NE(S.Lower, nullptr);
    ASSERT_TRUE(IsWindowVisible(S.Lower));
    Screenshot(Main, Shots / "panes_as_started.png");

    // The bar over the results dragged up, the bar left of the message memo further left.
    RECT Whole;
    GetWindowRect(S.Splitter, &Whole);
    const int Results = Height(S.LowerRect) + 80;
    POINT Bar{(Whole.left + Whole.right) / 2, (S.UpperRect.bottom + S.LowerRect.top) / 2};
    TProcessDriver::Drag(Bar, POINT{Bar.x, Bar.y - 80});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Height(OuterSplit(Main).LowerRect) == Results; }, 5000))
        << Height(OuterSplit(Main).LowerRect);
    S = SettledSplit(Main);
    RECT Memo = MessageMemo(S);
    ASSERT_GT(Width(Memo), 0);
    const int MemoWidth = Width(Memo) + 90;
    POINT MemoBar{Memo.left - 2, (Memo.top + Memo.bottom) / 2};
    TProcessDriver::Drag(MemoBar, POINT{MemoBar.x - 90, MemoBar.y});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Width(MessageMemo(OuterSplit(Main))) == MemoWidth; }, 5000))
        << Width(MessageMemo(OuterSplit(Main)));

    // Larger and smaller by the corner: what the user sized stays, the rest takes the change.
    const struct { int Dx, Dy; } Sizes[] = {{160, 120}, {-220, -150}};
    for (const auto& Size : Sizes) {
        SCOPED_TRACE(Size.Dx);
        SizeBy(Main, Size.Dx, Size.Dy);
        S = SettledSplit(Main);
        EXPECT_EQ(Height(S.LowerRect), Results);
        EXPECT_EQ(Width(MessageMemo(S)), MemoWidth);
    }
    Screenshot(Main, Shots / "panes_dragged_and_sized.png");

    // F9 hides the results: the editor takes the whole height at every size until F9 shows them
    // again as they were.
    HWND Editor = TProcessDriver::LargestChild(Main, "THSMemo");
    TProcessDriver::PostKey(Editor, VK_F9);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(OuterSplit(Main).Lower); }, 5000));
    for (int Dy : {90, -60}) {
        SizeBy(Main, 0, Dy);
        S = SettledSplit(Main);
        GetWindowRect(S.Splitter, &Whole);
        EXPECT_FALSE(IsWindowVisible(S.Lower)) << Dy;
        EXPECT_TRUE(EqualRect(&S.UpperRect, &Whole)) << Dy;
    }
    Screenshot(Main, Shots / "panes_results_hidden.png");
    TProcessDriver::PostKey(Editor, VK_F9);
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return IsWindowVisible(OuterSplit(Main).Lower) != 0; }, 5000));
    S = SettledSplit(Main);
    EXPECT_EQ(Height(S.LowerRect), Results);
    EXPECT_EQ(Width(MessageMemo(S)), MemoWidth);
    RECT Left;
    GetWindowRect(Main, &Left);
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();

    // The next start: the window where it was left, the results and the memo as they were made.
    Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    S = SettledSplit(Main);
    RECT Again;
    GetWindowRect(Main, &Again);
    EXPECT_TRUE(EqualRect(&Again, &Left));
    EXPECT_EQ(Height(S.LowerRect), Results);
    EXPECT_EQ(Width(MessageMemo(S)), MemoWidth);
    Screenshot(Main, Shots / "panes_restarted.png");
}

} // namespace

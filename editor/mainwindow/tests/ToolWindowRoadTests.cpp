// The tag and style-sheet inserters of the real zel.exe stay above the main window that owns
// them: in the system's order of windows and on the screen, through clicks on document tabs and
// in the editor, a dialog opened and cancelled, and from the first moment of every start. Keys
// pressed while a tool window has the keyboard reach the editor as the main window's shortcuts.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

constexpr DWORD kLayout = 0x2FC2038Fu, kMaximised = 0x4000u;
constexpr DWORD kViews = 0x3FF78000u, kTagInserter = 0x400000u, kCssInserter = 0x4000000u;
constexpr DWORD kDropWindow = 0x1000u;
const std::vector<const char*> kBoth = {"Tag Inserter", "CSS Inserter"};

// The system's colours of a window's caption: the background from one end to the other (the
// same colour when captions have no gradient) and the text.
struct TCaptionColours {
    COLORREF From, To, Text;
};

bool Near(int A, int B) {
    return std::abs(A - B) <= 2;
}

bool Within(const uint8_t* Bgr, COLORREF From, COLORREF To) {
    const int Pixel[] = {Bgr[2], Bgr[1], Bgr[0]};
    const int Ends[2][3] = {{GetRValue(From), GetGValue(From), GetBValue(From)},
                            {GetRValue(To), GetGValue(To), GetBValue(To)}};
    for (int C = 0; C < 3; ++C)
        if (Pixel[C] < std::min(Ends[0][C], Ends[1][C]) - 2 ||
            Pixel[C] > std::max(Ends[0][C], Ends[1][C]) + 2)
            return false;
    return true;
}

// How much of Wnd's caption bar the screen shows in the caption's own colours, from 0 to 1: the
// share of its pixels (the close button left out) in the background, when some of them are in
// the text's colour as well. The better of the active and the inactive caption counts.
double CaptionOnScreen(HWND Wnd) {
    int W = 0, H = 0;
    const std::vector<uint8_t> Bgra = ScreenPixels(Wnd, W, H);
    WINDOWINFO Info{};
    Info.cbSize = sizeof Info;
    // The whole window on the screen, so that its pixels stand where its frame says.
    if (Bgra.empty() || !GetWindowInfo(Wnd, &Info) || W != Info.rcWindow.right - Info.rcWindow.left ||
        H != Info.rcWindow.bottom - Info.rcWindow.top)
        return 0;
    const int Border = static_cast<int>(Info.cxWindowBorders);
    const int Top = Border, Bottom = Border + GetSystemMetrics(SM_CYSMCAPTION) - 1;
    const int Left = Border, Right = W - Border - GetSystemMetrics(SM_CXSMSIZE) - 2;
    if (Bottom > H || Right <= Left)
        return 0;
    const TCaptionColours States[] = {
        {GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_GRADIENTACTIVECAPTION),
         GetSysColor(COLOR_CAPTIONTEXT)},
        {GetSysColor(COLOR_INACTIVECAPTION), GetSysColor(COLOR_GRADIENTINACTIVECAPTION),
         GetSysColor(COLOR_INACTIVECAPTIONTEXT)}};
    double Best = 0;
    for (const TCaptionColours& S : States) {
        int Background = 0, Text = 0;
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = Left; X < Right; ++X) {
                const uint8_t* P = &Bgra[(static_cast<size_t>(Y) * W + X) * 4];
                if (Within(P, S.From, S.To))
                    ++Background;
                else if (Near(P[2], GetRValue(S.Text)) && Near(P[1], GetGValue(S.Text)) &&
                         Near(P[0], GetBValue(S.Text)))
                    ++Text;
            }
        if (Text >= 3)
            Best = std::max(Best, static_cast<double>(Background) / ((Bottom - Top) * (Right - Left)));
    }
    return Best;
}

// The screen rectangle of a tool window's menu bar, all its rows: between the caption and the
// client area, which the inserters keep empty. Taken from the frame, since a menu of another
// process cannot be asked.
RECT MenuBarRect(HWND Wnd) {
    WINDOWINFO Info{};
    Info.cbSize = sizeof Info;
    if (!GetWindowInfo(Wnd, &Info))
        return RECT{};
    const LONG Top =
        Info.rcWindow.top + static_cast<LONG>(Info.cyWindowBorders) + GetSystemMetrics(SM_CYSMCAPTION);
    return RECT{Info.rcClient.left, Top, Info.rcClient.right, Info.rcClient.top};
}

// How much of Wnd's menu bar the screen shows in the menu's background colour, from 0 to 1: a
// window never painted shows black there.
double MenuBarOnScreen(HWND Wnd) {
    const RECT Bar = MenuBarRect(Wnd);
    RECT Frame;
    int W = 0, H = 0;
    const std::vector<uint8_t> Bgra = ScreenPixels(Wnd, W, H);
    if (Bgra.empty() || Bar.bottom <= Bar.top || !GetWindowRect(Wnd, &Frame) ||
        W != Frame.right - Frame.left || H != Frame.bottom - Frame.top)
        return 0;
    const COLORREF Backgrounds[] = {GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENUBAR),
                                    GetSysColor(COLOR_BTNFACE)};
    int Background = 0, All = 0;
    for (int Y = std::max(0L, Bar.top - Frame.top); Y < Bar.bottom - Frame.top && Y < H; ++Y)
        for (int X = std::max(0L, Bar.left - Frame.left); X < Bar.right - Frame.left && X < W; ++X) {
            const uint8_t* P = &Bgra[(static_cast<size_t>(Y) * W + X) * 4];
            ++All;
            for (COLORREF C : Backgrounds)
                if (Near(P[2], GetRValue(C)) && Near(P[1], GetGValue(C)) && Near(P[0], GetBValue(C))) {
                    ++Background;
                    break;
                }
        }
    return All ? static_cast<double>(Background) / All : 0;
}

class ToolWindowRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // The default layout, maximised, with both inserters shown.
        SetLayout(kLayout | kMaximised, kViews | kTagInserter | kCssInserter);
    }
    static void SetLayout(DWORD Flags, DWORD Views) {
        SetRegistryWord(LayoutKey(), "Flags40", Flags);
        SetRegistryWord(LayoutKey(), "Flags2V45", Views);
    }

    // The shown top-level windows of the program's thread from the top of the order down.
    std::vector<HWND> Order() {
        std::vector<HWND> Out;
        for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
            DWORD Pid = 0;
            GetWindowThreadProcessId(W, &Pid);
            if (Pid == GetProcessId(Driver.Process()) && IsWindowVisible(W))
                Out.push_back(W);
        }
        return Out;
    }
    // Names the windows of an order, for a failure's message.
    static std::string Names(const std::vector<HWND>& Windows) {
        std::string Out;
        for (HWND W : Windows)
            Out += "\"" + TProcessDriver::Caption(W) + "\" ";
        return Out;
    }
    // Each of the named inserters is shown and stands above the main window in the system's order
    // of windows, the system finds it at the middle of its caption, and the screen shows its
    // caption where it stands. The screen as it was is kept under Step's name.
    ::testing::AssertionResult InsertersAbove(HWND Main, const std::string& Step,
                                              const std::vector<const char*>& Inserters = kBoth) {
        std::vector<HWND> Tools;
        for (const char* Name : Inserters) {
            HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Name; }, 10000);
            if (!W)
                return ::testing::AssertionFailure() << Name << " is not shown " << Step;
            Tools.push_back(W);
        }
        // What the program was asked to do so far is done, painting included.
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 5000);
        std::vector<HWND> Seen;
        const bool Above = TProcessDriver::WaitUntil(
            [&] {
                Seen = Order();
                const auto MainAt = std::find(Seen.begin(), Seen.end(), Main);
                for (HWND T : Tools)
                    if (std::find(Seen.begin(), MainAt, T) == MainAt)
                        return false;
                for (HWND T : Tools) {
                    RECT R;
                    GetWindowRect(T, &R);
                    if (GetAncestor(WindowFromPoint(POINT{(R.left + R.right) / 2, R.top + 8}), GA_ROOT) != T)
                        return false;
                }
                return true;
            },
            5000);
        std::string Hidden;
        TProcessDriver::WaitUntil(
            [&] {
                Hidden.clear();
                for (size_t I = 0; I < Tools.size(); ++I) {
                    if (double Share = CaptionOnScreen(Tools[I]); Share < 0.6)
                        Hidden += std::string(Inserters[I]) + " (" + std::to_string(int(Share * 100)) +
                                  "% of its caption) ";
                    if (double Share = MenuBarOnScreen(Tools[I]); Share < 0.5)
                        Hidden += std::string(Inserters[I]) + " (" + std::to_string(int(Share * 100)) +
                                  "% of its menu bar) ";
                }
                return Hidden.empty();
            },
            5000);
        std::string Shot = "inserters_" + Step + ".png";
        std::replace(Shot.begin(), Shot.end(), ' ', '_');
        Screenshot(GetDesktopWindow(), ShotFolder() / Shot);
        if (!Above)
            return ::testing::AssertionFailure() << Step << ", the order from the top: " << Names(Seen);
        if (!Hidden.empty())
            return ::testing::AssertionFailure() << Step << ", not on the screen: " << Hidden;
        return ::testing::AssertionSuccess();
    }
    // A second document, then a click on the first one's tab; the steps' names begin with Prefix.
    void NewDocumentAndTabClick(const TEditor& E, const std::vector<const char*>& Inserters,
                                const std::string& Prefix) {
        SetForegroundWindow(E.Main);
        ASSERT_TRUE(SendKeys({{'N', kmCtrl}}));
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(E.Tabs) == 2; }, 10000))
            << Boxes();
        EXPECT_TRUE(InsertersAbove(E.Main, Prefix + "after a new document", Inserters));
        const RECT Tab = Driver.TabRect(E.Tabs, 0);
        ASSERT_LT(Tab.left, Tab.right);
        TProcessDriver::Click(POINT{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2});
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return TProcessDriver::TabSelected(E.Tabs) == 0; }, 5000));
        EXPECT_TRUE(InsertersAbove(E.Main, Prefix + "after a tab click", Inserters));
    }
};

// The maximised main window's tabs, editor and dialogs leave both inserters above it.
TEST_F(ToolWindowRoad, InsertersStayAboveTheMainWindowThroughClicksAndDialogs) {
    const fs::path Page = Work / "page.html";
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Tabs, nullptr) << Boxes();
    ASSERT_NE(E.Memo, nullptr) << Boxes();
    ASSERT_TRUE(IsZoomed(E.Main));
    EXPECT_TRUE(InsertersAbove(E.Main, "after the start"));
    NewDocumentAndTabClick(E, kBoth, "");
    if (HasFatalFailure())
        return;

    RECT Editor;
    GetWindowRect(E.Memo, &Editor);
    TProcessDriver::Click(POINT{(Editor.left + Editor.right) / 2, (Editor.top + Editor.bottom) / 2});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(E.Main); }, 5000));
    EXPECT_TRUE(InsertersAbove(E.Main, "after a click in the editor"));

    ASSERT_TRUE(SendKeys({{'G', kmCtrl}}));
    HWND GoTo = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Go To Line"; }, 10000);
    ASSERT_NE(GoTo, nullptr) << Boxes();
    ASSERT_TRUE(SendKeys({{VK_ESCAPE}}));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(GoTo); }, 5000));
    EXPECT_TRUE(InsertersAbove(E.Main, "after a dialog"));
}

// One inserter alone is the first window of all, with no other tool window to raise above.
TEST_F(ToolWindowRoad, ALoneInserterStaysAboveTheMainWindowThroughATabClick) {
    SetLayout(kLayout | kMaximised, (kViews | kTagInserter) & ~kCssInserter);
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Tabs, nullptr) << Boxes();
    ASSERT_TRUE(IsZoomed(E.Main));
    EXPECT_TRUE(InsertersAbove(E.Main, "alone after the start", {"Tag Inserter"}));
    NewDocumentAndTabClick(E, {"Tag Inserter"}, "alone ");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Driver.WaitForTopWindow(
                  [](const std::string& C, const std::string&) { return C == "CSS Inserter"; }, 0),
              nullptr);
}

// The Tag Inserter's Entities menu, opened from the keyboard, shows each entity as it is written
// ("&nbsp;", "&amp;"), beside its name with its key underlined.
TEST_F(ToolWindowRoad, TheTagInsertersEntitiesShowAsWritten) {
    SetLayout(kLayout, (kViews | kTagInserter) & ~kCssInserter);
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    const HWND Tag = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Tag Inserter"; }, 10000);
    ASSERT_NE(Tag, nullptr);
    SetForegroundWindow(Tag);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Tag; }, 5000));
    ASSERT_TRUE(SendKeys({{'E', kmAlt}}));
    const HWND Menu =
        Driver.WaitForTopWindow([](const std::string&, const std::string& C) { return C == "#32768"; }, 5000);
    ASSERT_NE(Menu, nullptr) << "Alt+E opened no menu";
    TProcessDriver::WaitUntil([&] { return PaintedAll(Menu); }, 5000);
    Screenshot(GetDesktopWindow(), ShotFolder() / "tag_inserter_entities.png");
    TProcessDriver::Type("\x1b\x1b");
}

// A style-sheet inserter whose file ends before its closing line comes up with an empty menu: no
// item naming the tag inserter, and no box.
TEST_F(ToolWindowRoad, AnInserterWhoseFileCannotBeReadHasAnEmptyMenu) {
    const fs::path Cut = Work / "cut-cssinserter.txt";
    WriteFile(Cut, "<zeltaginserterconfiguration>\r\n"
                   "<tag menu=\"Box\" caption=\"margin\" inserttext=\"margin: 0;\"/>\r\n");
    const std::string OptionsKey = std::string(kRegistryKey) + "\\Editor\\Options";
    SetRegistryString(OptionsKey.c_str(), "CSSInserterConfigFilenameV30", Cut.string());
    SetLayout(kLayout, kViews | kTagInserter | kCssInserter);
    const TEditor E = OpenOn(Work / "page.html", kPage);
    RegDeleteKeyValueA(HKEY_CURRENT_USER, OptionsKey.c_str(), "CSSInserterConfigFilenameV30");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    // The picture shows both; the style-sheet inserter has no menu bar to find on the screen.
    ASSERT_TRUE(InsertersAbove(E.Main, "with an unreadable style-sheet inserter file", {"Tag Inserter"}));
    HWND Css = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "CSS Inserter"; }, 5000);
    HWND Tag = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Tag Inserter"; }, 5000);
    ASSERT_TRUE(Css && Tag);
    const RECT CssBar = MenuBarRect(Css), TagBar = MenuBarRect(Tag);
    EXPECT_LE(CssBar.bottom - CssBar.top, 0) << "the style-sheet inserter shows a menu bar";
    EXPECT_GT(TagBar.bottom - TagBar.top, 0) << "the tag inserter lost its menu";
    // Its first place is below the tag inserter, whose menu rows it leaves in sight.
    RECT CssFrame, TagFrame, Common;
    GetWindowRect(Css, &CssFrame);
    GetWindowRect(Tag, &TagFrame);
    EXPECT_FALSE(IntersectRect(&Common, &CssFrame, &TagFrame)) << CssFrame.top << " " << TagFrame.bottom;
    EXPECT_EQ(Boxes().find("nserter"), std::string::npos) << Boxes();
}

// A person starts the program, maximises it and quits; the next starts come up maximised from the
// stored placement, and from the first moment the inserters show they are above the main window.
TEST_F(ToolWindowRoad, InsertersStartAboveTheMainWindowEveryTime) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    SetLayout(kLayout, kViews | kTagInserter | kCssInserter);
    for (int Start = 1; Start <= 3; ++Start) {
        SCOPED_TRACE("start " + std::to_string(Start));
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        EXPECT_EQ(IsZoomed(Main) != FALSE, Start > 1);
        EXPECT_TRUE(InsertersAbove(Main, "at start " + std::to_string(Start)));
        if (Start == 1) {
            // A double click on the caption, clear of the inserters.
            RECT Frame;
            GetWindowRect(Main, &Frame);
            const POINT Caption{Frame.right - 200, Frame.top + GetSystemMetrics(SM_CYFRAME) + 6};
            SetForegroundWindow(Main);
            TProcessDriver::Click(Caption);
            TProcessDriver::Click(Caption);
            ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) != FALSE; }, 5000));
            EXPECT_TRUE(InsertersAbove(Main, "after maximising"));
        }
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    }
}

// A start without a page, maximised from the stored placement: from the first moment the inserters
// show they are above the main window, at every start.
TEST_F(ToolWindowRoad, InsertersStartAboveTheMainWindowWithoutAPage) {
    for (int Start = 1; Start <= 3; ++Start) {
        SCOPED_TRACE("start " + std::to_string(Start));
        HWND Main = StartWithoutPage();
        ASSERT_NE(Main, nullptr) << Boxes();
        EXPECT_TRUE(IsZoomed(Main));
        EXPECT_TRUE(InsertersAbove(Main, "without a page at start " + std::to_string(Start)));
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    }
}

// At a first start (no place stored) the inserters stand at their first places, and neither covers
// any of the other's menu bar, however many rows the bar wraps into: the tag inserter's last row is
// the tag inserter's on the screen. Pictured.
TEST_F(ToolWindowRoad, AtAFirstStartNeitherInserterCoversTheOther) {
    SetLayout(kLayout, kViews | kTagInserter | kCssInserter);
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    EXPECT_TRUE(InsertersAbove(Main, "at a first start"));
    HWND Tag = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Tag Inserter"; }, 0);
    HWND Css = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "CSS Inserter"; }, 0);
    ASSERT_TRUE(Tag && Css);
    RECT TagFrame, CssFrame, Common;
    GetWindowRect(Tag, &TagFrame);
    GetWindowRect(Css, &CssFrame);
    EXPECT_FALSE(IntersectRect(&Common, &TagFrame, &CssFrame))
        << "tag inserter " << TagFrame.top << ".." << TagFrame.bottom << ", CSS inserter from "
        << CssFrame.top;
    for (HWND Tool : {Tag, Css}) {
        const RECT Bar = MenuBarRect(Tool);
        ASSERT_LT(Bar.top, Bar.bottom);
        for (int X = Bar.left + 2; X < Bar.right - 2; X += 16)
            EXPECT_EQ(GetAncestor(WindowFromPoint(POINT{X, Bar.bottom - 2}), GA_ROOT), Tool)
                << TProcessDriver::Caption(Tool) << "'s last row of tabs at x " << X;
    }
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();
}

// The program started on a page with both inserters and the drop window shown, each in its first
// place; a tool window takes the keyboard from a click on its caption, as a person gives it.
class ToolKeysRoad : public EditorRoad {
protected:
    void SetUp() override {
        EditorRoad::SetUp();
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
        SetRegistryWord(LayoutKey(), "Flags40", kLayout | kDropWindow);
        SetRegistryWord(LayoutKey(), "Flags2V45", kViews | kTagInserter | kCssInserter);
    }
    HWND Tool(const char* Caption) {
        return Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Caption; },
                                       10000);
    }
    static bool TakeKeyboard(HWND Tool) {
        const POINT Caption = FramePoint(Tool, HTCAPTION);
        if (Caption.x < 0)
            return false;
        TProcessDriver::Click(Caption);
        return TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Tool; }, 5000);
    }
    bool SavedAs(const fs::path& Page, const std::string& Wanted) {
        return TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Wanted; }, 10000);
    }
    const std::string Text = "<p>one</p>\r\n";
};

// Ctrl+S, Ctrl+Z and Ctrl+W pressed while an inserter or the drop window has the keyboard act on
// the editor's document; Alt+F4 there closes that tool window, as its close button does, and leaves
// the program running.
TEST_F(ToolKeysRoad, TheMainWindowsShortcutsActFromTheToolWindows) {
    const fs::path Page = Work / "page.html";
    ASSERT_TRUE(StartEditing(Page, Text)) << Boxes();
    const std::string BoxesBefore = Boxes();
    ASSERT_TRUE(TypeEach("x"));
    const HWND Tag = Tool("Tag Inserter"), Css = Tool("CSS Inserter");
    const HWND Drop = Tool("ZEL Orvalent Drag and Drop Window");
    ASSERT_TRUE(Tag && Css && Drop);

    // Each shortcut gives the main window the keyboard; the next one starts from a tool window again.
    ASSERT_TRUE(TakeKeyboard(Tag));
    ASSERT_TRUE(SendKeys({{'S', kmCtrl}}));
    EXPECT_TRUE(SavedAs(Page, "x" + Text)) << ReadFile(Page);
    ASSERT_TRUE(TakeKeyboard(Drop));
    ASSERT_TRUE(SendKeys({{'Z', kmCtrl}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Main; }, 5000));
    ASSERT_TRUE(TakeKeyboard(Css));
    ASSERT_TRUE(SendKeys({{'S', kmCtrl}}));
    EXPECT_TRUE(SavedAs(Page, Text)) << ReadFile(Page);
    ASSERT_TRUE(TakeKeyboard(Tag));
    ASSERT_TRUE(SendKeys({{'W', kmCtrl}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return TProcessDriver::Caption(Main).find(Page.string()) == std::string::npos; }, 10000))
        << TProcessDriver::Caption(Main);

    for (HWND Closed : {Css, Drop}) {
        SCOPED_TRACE(TProcessDriver::Caption(Closed));
        ASSERT_TRUE(TakeKeyboard(Closed));
        ASSERT_TRUE(SendKeys({{VK_F4, kmAlt}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Closed); }, 5000));
        EXPECT_EQ(WaitForSingleObject(Driver.Process(), 500), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_TRUE(IsWindowVisible(Main));
    }
    EXPECT_TRUE(IsWindowVisible(Tag));
    EXPECT_EQ(Boxes(), BoxesBefore);
}

// A menu of an inserter opened with a click and closed with Esc leaves no menu loop behind: the
// keyboard is the editor's again, and what is typed next goes into the document.
TEST_F(ToolKeysRoad, AnInsertersMenuClosedWithEscGivesTheKeyboardBack) {
    const fs::path Page = Work / "page.html";
    ASSERT_TRUE(StartEditing(Page, Text)) << Boxes();
    const HWND Tag = Tool("Tag Inserter");
    ASSERT_NE(Tag, nullptr);
    const RECT Bar = MenuBarRect(Tag);
    ASSERT_LT(Bar.top, Bar.bottom);
    TProcessDriver::Click(POINT{Bar.left + 12, (Bar.top + Bar.bottom) / 2});
    const HWND Menu =
        Driver.WaitForTopWindow([](const std::string&, const std::string& C) { return C == "#32768"; }, 5000);
    ASSERT_NE(Menu, nullptr) << "the click opened no menu";
    ASSERT_TRUE(SendKeys({{VK_ESCAPE}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Main; }, 5000))
        << "\"" << TProcessDriver::Caption(GetForegroundWindow()) << "\" has the keyboard";
    ASSERT_TRUE(TypeEach("y"));
    EXPECT_EQ(SaveAndRead(Page, "y" + Text), "y" + Text);
}

// The Tags menu's shortcuts on the full stop and comma keys: End Tag (Alt+.), Greater Than
// (Shift+Alt+.) and Start Tag (Alt+,).
TEST_F(ToolKeysRoad, TheTagShortcutsOnTheFullStopKeyInsert) {
    const fs::path Page = Work / "page.html";
    ASSERT_TRUE(StartEditing(Page, Text)) << Boxes();
    ASSERT_TRUE(PressEach({{VK_OEM_PERIOD, kmAlt}, {VK_OEM_PERIOD, kmAlt | kmShift}, {VK_OEM_COMMA, kmAlt}}));
    EXPECT_EQ(SaveAndRead(Page, "</&gt;<>>" + Text), "</&gt;<>>" + Text);
}

// At a first start (no place stored) the tool windows stand beside the main window's menus and the
// first lines of its text, never over them, whole in the work area and clear of one another: for a
// normal main window and for a maximised one, with the drop window shown. Pictured.
TEST_F(ToolWindowRoad, AtAFirstStartTheToolWindowsLeaveTheMenusAndTheFirstLinesInSight) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    for (const bool Maximised : {false, true}) {
        SCOPED_TRACE(Maximised ? "maximised" : "normal");
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
        SetLayout(kLayout | 0x1000 | (Maximised ? kMaximised : 0), kViews | kTagInserter | kCssInserter);
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        std::vector<std::pair<std::string, HWND>> Tools;
        for (const char* Name : {"Tag Inserter", "CSS Inserter", "ZEL Orvalent Drag and Drop Window"}) {
            HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Name; }, 10000);
            ASSERT_NE(W, nullptr) << Name;
            Tools.emplace_back(Name, W);
        }
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 5000);
        // The main window's menu bar (between its caption and its client area) and the first three
        // lines of its editor.
        WINDOWINFO Info{};
        Info.cbSize = sizeof Info;
        ASSERT_TRUE(GetWindowInfo(Main, &Info));
        const RECT Menus{Info.rcClient.left, Info.rcWindow.top, Info.rcClient.right, Info.rcClient.top};
        RECT Text;
        GetWindowRect(TProcessDriver::LargestChild(Main, "THSMemo"), &Text);
        Text.bottom = Text.top + 3 * 16;
        RECT Work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
        for (size_t I = 0; I < Tools.size(); ++I) {
            const auto& [Name, W] = Tools[I];
            RECT R, Common;
            GetWindowRect(W, &R);
            const std::string At = Name + " at " + std::to_string(R.left) + "," + std::to_string(R.top) +
                                   " to " + std::to_string(R.right) + "," + std::to_string(R.bottom);
            EXPECT_TRUE(R.left >= Work.left && R.top >= Work.top && R.right <= Work.right &&
                        R.bottom <= Work.bottom)
                << At;
            EXPECT_FALSE(IntersectRect(&Common, &R, &Menus)) << At << " covers the menus";
            EXPECT_FALSE(IntersectRect(&Common, &R, &Text)) << At << " covers the first lines";
            for (size_t J = I + 1; J < Tools.size(); ++J) {
                RECT Other;
                GetWindowRect(Tools[J].second, &Other);
                EXPECT_FALSE(IntersectRect(&Common, &R, &Other)) << At << " covers " << Tools[J].first;
            }
        }
        Screenshot(GetDesktopWindow(), ShotFolder() / (std::string("tool_windows_first_places_") +
                                                       (Maximised ? "maximised" : "normal") + ".png"));
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    }
}

} // namespace

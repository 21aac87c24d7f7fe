// The view as a person meets it in the real zel.exe: the stored view options drawn from the first
// paint and flipped from the View menu, the split view's two panes at start, the resource window's
// structure sheet, and the tool windows' places when the drop window is opened from its menu.
// Pictured.
#include <map>

#include "MainRoadFixture.h"

using namespace MainRoadSupport;

namespace {

constexpr DWORD kDefaultFlags = 0x2FC2038F;
constexpr DWORD kLineSeparators = 1u << 28, kWrappedSeparators = 1u << 18, kSplitView = 0x8000,
                kResource = 0x10;

// The picture's commonest colour: the background of a memo showing a short page.
uint32_t Background(const std::vector<uint8_t>& Bgra) {
    std::map<uint32_t, int> Count;
    for (size_t I = 0; I + 3 < Bgra.size(); I += 4)
        ++Count[Bgra[I] | Bgra[I + 1] << 8 | Bgra[I + 2] << 16];
    return std::max_element(Count.begin(), Count.end(), [](auto& A, auto& B) { return A.second < B.second; })
        ->first;
}

// The rows of a memo's picture drawn across by a line: from a quarter of its width (past the
// gutter) to short of its scroll bar, nearly every pixel one colour other than the background.
int LineRows(HWND Memo) {
    int W = 0, H = 0;
    const std::vector<uint8_t> Bgra = SteadyPixels(Memo, W, H);
    if (Bgra.empty())
        return -1;
    const uint32_t Back = Background(Bgra);
    int Rows = 0;
    for (int Y = 0; Y < H; ++Y) {
        std::map<uint32_t, int> Count;
        const int From = W / 4, To = W - 24;
        for (int X = From; X < To; ++X) {
            const uint8_t* P = &Bgra[(static_cast<size_t>(Y) * W + X) * 4];
            ++Count[P[0] | P[1] << 8 | P[2] << 16];
        }
        for (const auto& [Colour, N] : Count)
            if (Colour != Back && N * 100 >= (To - From) * 85)
                ++Rows;
    }
    return Rows;
}

// Dark pixels (the page's letters) in the top Height pixel rows of a window's picture.
int Ink(HWND Wnd, int Height) {
    int W = 0, H = 0;
    const std::vector<uint8_t> Bgra = SteadyPixels(Wnd, W, H);
    int Dark = 0;
    for (int Y = 0; Y < std::min(H, Height); ++Y)
        for (int X = 0; X < W - 24; ++X) {
            const uint8_t* P = &Bgra[(static_cast<size_t>(Y) * W + X) * 4];
            Dark += P[0] + P[1] + P[2] < 3 * 110;
        }
    return Dark;
}

// The rows of a window's picture that hold a dark pixel, counted in runs: the lines of text it shows
// (its scroll bars left out).
int TextLines(HWND Wnd) {
    int W = 0, H = 0;
    const std::vector<uint8_t> Bgra = SteadyPixels(Wnd, W, H);
    int Lines = 0;
    bool Before = false;
    for (int Y = 0; Y < H - 24; ++Y) {
        bool Dark = false;
        for (int X = 2; X < W - 24 && !Dark; ++X) {
            const uint8_t* P = &Bgra[(static_cast<size_t>(Y) * W + X) * 4];
            Dark = P[0] + P[1] + P[2] < 3 * 110;
        }
        Lines += Dark && !Before;
        Before = Dark;
    }
    return Lines;
}

// The shown editor memos of the main window, the larger first.
std::vector<HWND> EditorMemos(HWND Main) {
    std::vector<HWND> Memos = TProcessDriver::Children(Main, "THSMemo", true);
    auto Area = [](HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return (R.right - R.left) * (R.bottom - R.top);
    };
    std::sort(Memos.begin(), Memos.end(), [&](HWND A, HWND B) { return Area(A) > Area(B); });
    return Memos;
}

class ViewRoad : public MainRoad {
protected:
    // Flags40 as stored, both inserters off so that nothing stands over the editor.
    void Store(DWORD Flags) {
        SetRegistryWord(LayoutKey(), "Flags40", Flags);
        SetRegistryWord(LayoutKey(), "Flags2V45", 0);
    }
    // Opens the View menu from the keyboard and chooses the item of the access key.
    ::testing::AssertionResult ViewMenu(HWND Main, char Key) {
        SetForegroundWindow(Main);
        if (!SendKeys({{'V', kmAlt}}))
            return ::testing::AssertionFailure() << "Alt+V not sent";
        if (!Driver.WaitForTopWindow([](const std::string&, const std::string& K) { return K == "#32768"; },
                                     10000))
            return ::testing::AssertionFailure() << "Alt+V opened no menu";
        if (!SendKeys({{static_cast<WORD>(Key)}}))
            return ::testing::AssertionFailure() << Key << " not sent";
        return ::testing::AssertionSuccess();
    }
};

// View > Line Separators stored on draws a line under every line of the page from the first paint;
// the menu turns them off and on again at once.
TEST_F(ViewRoad, LineSeparatorsAreDrawnFromTheStartAndFollowTheMenu) {
    Store(kDefaultFlags | kLineSeparators);
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000));
    HWND Memo = EditorMemos(Main).at(0);
    const int AtStart = LineRows(Memo);
    Screenshot(Main, ShotFolder() / "view_line_separators_on.png");
    EXPECT_GE(AtStart, 8) << "a line under each of the page's nine lines";
    ASSERT_TRUE(ViewMenu(Main, 'N'));
    // (The line of the caret's row is drawn across the view whatever the separators.)
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return LineRows(Memo) * 4 < AtStart; }, 5000))
        << LineRows(Memo) << " rows drawn across once turned off, " << AtStart << " at start";
    ASSERT_TRUE(ViewMenu(Main, 'N'));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return LineRows(Memo) >= AtStart; }, 5000))
        << LineRows(Memo) << " rows drawn across once turned on again";
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    EXPECT_NE(RegistryWord(LayoutKey(), "Flags40") & kLineSeparators, 0u) << "kept for the next start";
}

// With the separators between wrapped lines stored on as well, a line wrapped into several rows has
// a line under each row; without, under its last only.
TEST_F(ViewRoad, SeparatorsBetweenWrappedLinesFollowTheirBit) {
    const fs::path Page = Work / "long.html";
    std::string Long = "<p>";
    for (int I = 0; I < 60; ++I)
        Long += "word" + std::to_string(I) + " ";
    WriteFile(Page, Long + "</p>\r\n<p>short</p>\r\n");
    int Rows[2] = {0, 0};
    for (const bool Wrapped : {false, true}) {
        SCOPED_TRACE(Wrapped ? "between wrapped rows" : "under lines");
        TFreshLayout Fresh(Driver);
        Store(kDefaultFlags | kLineSeparators | (Wrapped ? kWrappedSeparators : 0));
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000));
        HWND Memo = EditorMemos(Main).at(0);
        Rows[Wrapped] = LineRows(Memo);
        Screenshot(Main, ShotFolder() / (std::string("view_line_separators_") +
                                         (Wrapped ? "wrapped" : "lines") + ".png"));
    }
    EXPECT_GE(Rows[0], 2) << "under each of the two lines";
    EXPECT_GE(Rows[1], Rows[0] + 2) << "under each row of the wrapped line too";
}

// The split view stored on shows the page in both panes from the first paint, at every start.
TEST_F(ViewRoad, TheSplitViewShowsThePageInBothPanesFromTheStart) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    for (int Start = 0; Start < 2; ++Start) {
        SCOPED_TRACE("start " + std::to_string(Start + 1));
        Store(kDefaultFlags | kSplitView);
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000));
        const std::vector<HWND> Memos = EditorMemos(Main);
        ASSERT_GE(Memos.size(), 2u);
        Screenshot(Main, ShotFolder() / ("view_split_view_at_start_" + std::to_string(Start + 1) + ".png"));
        // The two panes are the same size; each shows the page's nine lines.
        for (HWND M : {Memos[0], Memos[1]})
            EXPECT_GE(TextLines(M), 9) << "pane " << (M == Memos[0] ? 1 : 2);
        const int First = Ink(Memos[0], 150), Second = Ink(Memos[1], 150);
        EXPECT_GE(Second * 10, First * 8)
            << "the second pane shows " << Second << " dark pixels, the first " << First;
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    }
}

// The resource window shown by a stored setting has a Structure sheet; before any validation its
// hint's words wrap at the sheet's width, none cut at its edge.
TEST_F(ViewRoad, TheResourceWindowsStructureSheetShowsItsWordsWhole) {
    Store(kDefaultFlags | kResource);
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000));
    // The resource window's pages: the page control that has a Structure tab and the folder tree.
    HWND Pages = nullptr;
    int Index = -1;
    for (HWND P : TProcessDriver::Children(Main, "TPageControl", true))
        if (int I = Driver.TabIndex(P, "Structure"); I >= 0 && Driver.TabIndex(P, "Messages") < 0)
            Pages = P, Index = I;
    ASSERT_NE(Pages, nullptr) << "no resource window with a Structure sheet";
    Screenshot(Main, ShotFolder() / "view_resource_window.png");
    // As the arrow keys choose a sheet: the narrow pane may have scrolled the tab out of sight.
    TProcessDriver::TabSelect(Pages, Index);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return TProcessDriver::TabSelected(Pages) == Index; }, 5000));
    TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 5000);
    HWND Memo = nullptr;
    for (HWND M : TProcessDriver::Children(Pages, "THSMemo", true))
        Memo = M;
    ASSERT_NE(Memo, nullptr);
    Screenshot(Pages, ShotFolder() / "view_resource_structure_sheet.png");
    RECT R;
    GetWindowRect(Memo, &R);
    ASSERT_LT(R.right - R.left, 400) << "the sheet is narrower than its hint";
    EXPECT_GE(TextLines(Memo), 3) << "the hint's words in rows of the sheet's width";
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();
}

// With the default settings, Drag and Drop > View Drag and Drop Window opens the drop window whole
// on the screen, clear of both inserters and of the main window's menus. Pictured, with every tool
// window at its first place.
TEST_F(ViewRoad, TheDropWindowOpenedFromItsMenuStandsClearOfTheInserters) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    std::vector<std::pair<std::string, HWND>> Tools;
    for (const char* Name : {"Tag Inserter", "CSS Inserter"}) {
        HWND W = Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Name; },
                                         10000);
        ASSERT_NE(W, nullptr) << Name;
        Tools.emplace_back(Name, W);
    }
    SetForegroundWindow(Main);
    ASSERT_TRUE(SendKeys({{'D', kmAlt}}));
    ASSERT_NE(Driver.WaitForTopWindow([](const std::string&, const std::string& K) { return K == "#32768"; },
                                      10000),
              nullptr);
    ASSERT_TRUE(SendKeys({{'W'}}));
    HWND Drop = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "ZEL Orvalent Drag and Drop Window"; },
        10000);
    ASSERT_NE(Drop, nullptr);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(Drop) != FALSE; }, 10000));
    Tools.emplace_back("the drop window", Drop);
    TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 5000);
    WINDOWINFO Info{};
    Info.cbSize = sizeof Info;
    ASSERT_TRUE(GetWindowInfo(Main, &Info));
    const RECT Menus{Info.rcClient.left, Info.rcWindow.top, Info.rcClient.right, Info.rcClient.top};
    RECT Work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    for (size_t I = 0; I < Tools.size(); ++I) {
        RECT R, Common;
        GetWindowRect(Tools[I].second, &R);
        const std::string At = Tools[I].first + " at " + std::to_string(R.left) + "," +
                               std::to_string(R.top) + " to " + std::to_string(R.right) + "," +
                               std::to_string(R.bottom);
        EXPECT_TRUE(R.left >= Work.left && R.top >= Work.top && R.right <= Work.right &&
                    R.bottom <= Work.bottom)
            << At;
        EXPECT_FALSE(IntersectRect(&Common, &R, &Menus)) << At << " covers the main window's menus";
        for (size_t J = 0; J < I; ++J) {
            RECT Other;
            GetWindowRect(Tools[J].second, &Other);
            EXPECT_FALSE(IntersectRect(&Common, &R, &Other)) << At << " covers " << Tools[J].first;
        }
    }
    // The system finds the drop window at the middle of its caption: it is on top there.
    RECT R;
    GetWindowRect(Drop, &R);
    EXPECT_EQ(GetAncestor(WindowFromPoint(POINT{(R.left + R.right) / 2, R.top + 8}), GA_ROOT), Drop);
    Screenshot(GetDesktopWindow(), ShotFolder() / "view_tool_windows_default_first_places.png");
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();
}

} // namespace

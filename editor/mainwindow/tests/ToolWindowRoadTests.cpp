// The tag and style-sheet inserters of the real zel.exe stay above the main window that owns
// them in the system's order of windows: through clicks on document tabs and from the first
// moment of every start.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

const std::string kInterfaceKey = std::string(kRegistryKey) + "\\Editor\\Interface";
const char* const kInserters[] = {"Tag Inserter", "CSS Inserter"};

class ToolWindowRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // The default layout, maximised, with both inserters shown.
        RegDeleteTreeA(HKEY_CURRENT_USER, kInterfaceKey.c_str());
        SetRegistryWord(kInterfaceKey, "Flags40", 0x2FC2039Fu | 0x4000u);
        SetRegistryWord(kInterfaceKey, "Flags2V45", 0x3FF78000u | 0x4400000u);
    }
    void TearDown() override {
        MainRoad::TearDown();
        RegDeleteTreeA(HKEY_CURRENT_USER, kInterfaceKey.c_str());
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
    // Each inserter is shown and stands above the main window in the system's order of windows,
    // and the system finds it at the middle of its caption.
    ::testing::AssertionResult InsertersAbove(HWND Main) {
        std::vector<HWND> Tools;
        for (const char* Name : kInserters) {
            HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Name; }, 10000);
            if (!W)
                return ::testing::AssertionFailure() << Name << " is not shown";
            Tools.push_back(W);
        }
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
        if (!Above)
            return ::testing::AssertionFailure() << "the order from the top: " << Names(Seen);
        return ::testing::AssertionSuccess();
    }
};

// A click on a document tab of the maximised main window leaves both inserters above it.
TEST_F(ToolWindowRoad, InsertersStayAboveTheMainWindowThroughATabClick) {
    const fs::path Page = Work / "page.html";
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Tabs, nullptr) << Boxes();
    ASSERT_TRUE(IsZoomed(E.Main));
    EXPECT_TRUE(InsertersAbove(E.Main)) << "after the start";
    // A second document, then a click on the first one's tab.
    SetForegroundWindow(E.Main);
    ASSERT_TRUE(SendKeys({{'N', kmCtrl}}));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(E.Tabs) == 2; }, 10000)) << Boxes();
    EXPECT_TRUE(InsertersAbove(E.Main)) << "after a new document";
    const RECT Tab = Driver.TabRect(E.Tabs, 0);
    ASSERT_LT(Tab.left, Tab.right);
    TProcessDriver::Click(POINT{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return TProcessDriver::TabSelected(E.Tabs) == 0; }, 5000));
    EXPECT_TRUE(InsertersAbove(E.Main)) << "after a click on a tab";
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(E.Main); }, 5000);
    Screenshot(GetDesktopWindow(), ShotFolder() / "inserters_after_tab_click.png");
}

// Every start, from the first moment the inserters show, puts them above the main window.
TEST_F(ToolWindowRoad, InsertersStartAboveTheMainWindowEveryTime) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    for (int Start = 1; Start <= 3; ++Start) {
        SCOPED_TRACE("start " + std::to_string(Start));
        HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        EXPECT_TRUE(InsertersAbove(Main));
        PostMessageA(Main, WM_CLOSE, 0, 0);
        DWORD Code = 1234;
        ASSERT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
        EXPECT_EQ(Code, 0u);
        Driver.Kill();
    }
}

} // namespace

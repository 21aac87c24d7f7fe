// Scrolling the real zel.exe's editor with the keys a person presses: what the window shows after
// each scroll is what it shows once it is painted whole again.
#include <gtest/gtest.h>

#include <windows.h>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

class KeyScrollRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // The default layout with word wrap off and the tool windows closed, so nothing covers
        // the editor.
        SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038Fu & ~0x2u);
        SetRegistryWord(LayoutKey(), "Flags2V45", 0x3FF78000u & ~0x4400000u);
    }
};

// One key at a time, well past the window's edge: each step that scrolls moves the picture by one
// row or one column, and what is drawn must match a full repaint. Down from the top past the
// bottom, back Up past the top, and Right along a long line past the right edge.
TEST_F(KeyScrollRoad, ScrollingByKeysPaintsWhatAFullRepaintPaints) {
    std::string Text = "long " + std::string(200, 'x') + "\r\n";
    for (int I = 2; I <= 300; ++I)
        Text += "line " + std::to_string(I) + "\r\n";
    const fs::path Page = Work / "lines.txt";
    const TEditor E = OpenOn(Page, Text);
    ASSERT_NE(E.Memo, nullptr) << Boxes();
    SetForegroundWindow(E.Main);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == E.Main; }, 5000));
    const struct {
        const char* Name;
        WORD Key;
        int Line, Char; // where the first press starts, counted from 1
        int DLine, DChar;
        int Presses;
    } Runs[] = {
        {"down", VK_DOWN, 1, 1, 1, 0, 89},
        {"up", VK_UP, 90, 1, -1, 0, 60},
        {"right", VK_RIGHT, 1, 1, 0, 1, 150},
    };
    for (const auto& R : Runs) {
        SCOPED_TRACE(R.Name);
        auto Status = [](int Line, int Char) { return std::to_string(Line) + ": " + std::to_string(Char); };
        if (R.Line == 1 && R.Char == 1) {
            ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}}));
            ASSERT_TRUE(TProcessDriver::WaitUntil(
                [&] { return Driver.StatusText(E.Status, 0) == Status(1, 1); }, 5000));
        }
        for (int N = 1; N <= R.Presses; ++N) {
            ASSERT_TRUE(SendKeys({{R.Key}}));
            const std::string Expected = Status(R.Line + N * R.DLine, R.Char + N * R.DChar);
            ASSERT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 0) == Expected; }, 5000))
                << Driver.StatusText(E.Status, 0) << " instead of " << Expected;
        }
        ExpectSameAsRepaintedWhole(E.Main, {E.Memo}, "key_scroll_" + std::string(R.Name));
    }
}

} // namespace

// Start-up stages that end the start before any engine is loaded, and the form placement helper.
#include "CoreTestSupport.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "editor/core/EditorLink.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/ProgramStages.h"
#include "editor/core/Settings.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"

class StageTest : public CoreTest {};

// The engine's options dialog or configuration editor open: the start ends with 10, after the box,
// and the window is brought forward.
TEST_F(StageTest, EngineWindowOpenEndsTheStart) {
    p = new prgclass;
    HWND editor = CreateWindowA("STATIC", "ZEL Orvalent Vantage Configuration Editor", WS_OVERLAPPED, 0, 0,
                                10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(editor, nullptr);
    int32_t stop = 0;
    EXPECT_EQ(PrepareStartup("page.html", nullptr, false, &stop, TProgramWindows{}), ExitEngineWindowsOpen);
    EXPECT_EQ(stop, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Close Window First");
    EXPECT_EQ(boxes[0].style, 0x10040u);
    EXPECT_EQ(p->vol->commandQueue.Count(), 0);
    DestroyWindow(editor);
}

// A second copy ends with 7 also when the running copy did not take its command line (the window
// went away, or never came), and says so in a box.
TEST_F(StageTest, ASecondCopyEndsAsHandedOverEvenWhenTheLineWasNotTaken) {
    p = new prgclass;
    HWND gone = CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    for (HWND Running : {gone, HWND(nullptr)}) {
        boxes.clear();
        int32_t stop = 0;
        EXPECT_EQ(PrepareStartup("page.html", Running, true, &stop, TProgramWindows{}), ExitHandedOver);
        EXPECT_EQ(stop, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Orvalent: Command Line Not Handed Over");
    }
}

// A settings key that cannot be opened ends the start with 1, and the box names the key.
TEST_F(StageTest, UnreadableSettingsAreNamedInTheBox) {
    UnopenableSettingsKey tools;
    if (!tools.Made)
        GTEST_SKIP() << "registry links are not available here";
    p = new prgclass;
    int32_t stop = 0;
    const int32_t code = PrepareStartup("", nullptr, false, &stop, TProgramWindows{});
    // Whatever the platform makes of the link, a failure is never silent.
    if (code == 0) {
        EXPECT_TRUE(boxes.empty());
        GTEST_SKIP() << "the platform opened the key through the link";
    }
    EXPECT_EQ(code, ExitSettingsUnreadable);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Settings Could Not Be Read");
    EXPECT_NE(boxes[0].text.find("Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Tools"),
              std::string::npos)
        << boxes[0].text;
    ASSERT_FALSE(SettingsReadFailures().empty());
}

TEST_F(StageTest, FormsAreKeptOnTheScreen) {
    struct Case {
        int32_t left, top, width, height, wantLeft, wantTop;
    } cases[] = {
        {100, 5000, 300, 200, 100, 568}, // at or below the screen's height: moved up by its height
        {-40, 10, 300, 200, 0, 10},      // left of the screen
        {2000, -5, 300, 200, 724, 0},    {10, 20, 300, 200, 10, 20},
        {100, 5000, 300, 2000, 100, 0}, // taller than the screen: its caption stays on it
        {5000, 10, 3000, 200, 0, 10},   // wider than the screen: its system menu stays on it
    };
    for (const Case& c : cases) {
        int32_t l = c.left, t = c.top;
        FitRectToScreen(l, t, c.width, c.height, 1024, 768);
        EXPECT_EQ(l, c.wantLeft);
        EXPECT_EQ(t, c.wantTop);
    }
    // While the program closes, window states are left alone.
    p = new prgclass;
    p->vol->closing = 1;
    EXPECT_EQ(SetFormWindowState(nullptr, 2), -1);
    EXPECT_EQ(SafeSetFocus(nullptr), 0);
}

// Two monitors side by side, the second to the left of the first with a task bar at its foot: a
// window is fitted to the work area of the monitor nearest its stored place, caption first, also a
// window stored where no monitor is.
TEST_F(StageTest, FormsAreFittedToTheMonitorNearestTheirPlace) {
    const std::vector<RECT> Works = {{0, 0, 1024, 768}, {-1280, 0, 0, 984}};
    SetWorkAreaFinder([&](const RECT& Place, RECT& Work) {
        long Best = LONG_MAX;
        bool On = false;
        for (const RECT& W : Works) {
            RECT Common;
            On = On || IntersectRect(&Common, &Place, &W);
            const long Dx = std::max({W.left - Place.right, Place.left - W.right, 0L});
            const long Dy = std::max({W.top - Place.bottom, Place.top - W.bottom, 0L});
            if (Dx + Dy < Best)
                Best = Dx + Dy, Work = W;
        }
        return On;
    });
    struct Case {
        const char* what;
        int32_t left, top, width, height, wantLeft, wantTop;
    } cases[] = {
        {"on the second monitor", -900, 100, 400, 300, -900, 100},
        {"below the second monitor's work area", -900, 2000, 400, 300, -900, 684},
        {"taller than the second monitor", -900, 2000, 400, 1200, -900, 0},
        {"taller than the first, shrunk to it", 100, 700, 400, 1000, 100, 0},
        {"right of both, nearest the first", 1500, 100, 400, 300, 624, 100},
        {"below the first, at its foot", 300, 5000, 400, 300, 300, 468},
        {"above and left of both, nearest the second", -31000, -31000, 400, 300, -1280, 0},
        {"far left, on the second", -31000, 100, 400, 300, -1280, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm F(nullptr);
        FitFormToScreen(&F, &c.left, &c.top, &c.width, &c.height);
        EXPECT_EQ(F.Left(), c.wantLeft);
        EXPECT_EQ(F.Top(), c.wantTop);
        // Whole on one monitor's work area, no larger than it.
        const RECT Frame{F.Left(), F.Top(), F.Left() + F.Width(), F.Top() + F.Height()};
        EXPECT_TRUE(std::any_of(Works.begin(), Works.end(),
                                [&](const RECT& W) {
                                    return Frame.left >= W.left && Frame.top >= W.top &&
                                           Frame.right <= W.right && Frame.bottom <= W.bottom;
                                }))
            << F.Width() << " by " << F.Height();
    }
    SetWorkAreaFinder(nullptr);
}

TEST_F(StageTest, ValidatingStatusOnOneOrAllStatusControls) {
    TLabel one(nullptr), two(nullptr);
    EXPECT_EQ(SetValidatingStatus(&one, 0), 1);
    EXPECT_EQ(one.Caption(), "Validating...");
    EditorLink().StatusControls = [&] { return std::vector<TControl*>{&one, &two}; };
    EXPECT_EQ(SetValidatingStatus(nullptr, 1 | 2), 0);
    EXPECT_EQ(one.Caption(), "A problem occurred.");
    EXPECT_EQ(two.Caption(), "A problem occurred.");
}

// F2 belongs to the editor while the hot key is on, and is free again once it is off.
TEST_F(StageTest, HotKeyTakesF2AndGivesItBack) {
    HWND mine =
        CreateWindowA("STATIC", "editor", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND other =
        CreateWindowA("STATIC", "other", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(mine && other);
    EXPECT_EQ(EnableHotKey(mine, 1), 1);
    const bool takenByOther = RegisterHotKey(other, 7, 0, VK_F2) != 0;
    if (takenByOther) {
        UnregisterHotKey(other, 7);
        EnableHotKey(mine, 0);
        DestroyWindow(mine);
        DestroyWindow(other);
        GTEST_SKIP() << "this platform does not keep global hot keys apart";
    }
    EXPECT_EQ(EnableHotKey(mine, 0), 1);
    EXPECT_TRUE(RegisterHotKey(other, 7, 0, VK_F2)) << "F2 is free once the editor let it go";
    UnregisterHotKey(other, 7);
    DestroyWindow(mine);
    DestroyWindow(other);
}

// Window states go through system commands; restoring a normal form sends nothing, and while the
// program closes nothing changes.
TEST_F(StageTest, WindowStatesThroughSystemCommands) {
    p = new prgclass;
    TForm form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    form.Show();
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);
    EXPECT_FALSE(IsZoomed(form.Handle()));
    EXPECT_EQ(SetFormWindowState(&form, 2), 0);
    EXPECT_TRUE(IsZoomed(form.Handle()));
    p->vol->closing = 1;
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);
    EXPECT_TRUE(IsZoomed(form.Handle())) << "ignored while closing";
    p->vol->closing = 0;
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);
    EXPECT_FALSE(IsZoomed(form.Handle()));
    form.Hide();
}

// Where a window may stand: its size shrunk to the work area before its place is fitted, whole on
// one monitor however hostile the stored figures, and clear of the windows it must not hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/core/ScreenPlaces.h"
#include "framework/core/tests/GivenMonitors.h"

namespace {

std::string Text(const RECT& R) {
    return std::to_string(R.left) + "," + std::to_string(R.top) + " to " + std::to_string(R.right) + "," +
           std::to_string(R.bottom);
}

bool Same(const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

TEST(ScreenPlaces, AFrameIsShrunkToTheWorkAreaAndThenMovedWholeOntoIt) {
    const RECT Work{0, 0, 1600, 1170}; // a task bar at the foot
    struct Case {
        const char* what;
        RECT in;
        int minW, minH;
        RECT want;
    } cases[] = {
        {"inside, kept", {100, 100, 500, 400}, 0, 0, {100, 100, 500, 400}},
        {"a stored width of 31000", {630, 10, 31630, 300}, 0, 0, {0, 10, 1600, 300}},
        {"31000 by 31000", {10, 10, 31010, 31010}, 0, 0, {0, 0, 1600, 1170}},
        {"far off right and above", {31000, -5000, 31500, -4960}, 0, 0, {1100, 0, 1600, 40}},
        {"far off left and below", {-31000, 31000, -30500, 31040}, 0, 0, {0, 1130, 500, 1170}},
        {"across the foot's task bar", {100, 1000, 400, 1200}, 0, 0, {100, 970, 400, 1170}},
        {"a negative size", {50, 50, 10, 10}, 0, 0, {50, 50, 50, 50}},
        {"a negative size given its least", {50, 50, 10, 10}, 100, 50, {50, 50, 150, 100}},
        {"a least larger than the area", {0, 0, 10, 10}, 5000, 5000, {0, 0, 1600, 1170}},
        {"at the ends of the range",
         {INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN + 20},
         0,
         0,
         {1590, 0, 1600, 20}},
    };
    for (const Case& c : cases) {
        const RECT Got = FitRectInWorkArea(c.in, Work, c.minW, c.minH);
        EXPECT_TRUE(Same(Got, c.want)) << c.what << ": " << Text(Got) << ", not " << Text(c.want);
    }
}

// Two monitors, the second left of the first and taller, its task bar at its foot: a frame goes to
// the monitor it is on, or the nearest, at no more than that monitor's size.
TEST(ScreenPlaces, AFrameComesOntoTheMonitorNearestIt) {
    GivenMonitors Two({{0, 0, 1024, 738}, {-1280, 0, 0, 984}});
    struct Case {
        const char* what;
        RECT in;
        RECT want;
    } cases[] = {
        {"on the second", {-900, 100, -500, 400}, {-900, 100, -500, 400}},
        {"far left", {-31000, 100, -30600, 400}, {-1280, 100, -880, 400}},
        {"far right and above", {31000, -5000, 31500, -4960}, {524, 0, 1024, 40}},
        {"below the first, too tall for it", {300, 5000, 700, 6000}, {300, 0, 700, 738}},
        {"wider than both, mostly on the first", {-1000, 10, 30000, 300}, {0, 10, 1024, 300}},
    };
    for (const Case& c : cases) {
        const RECT Got = BringRectOnScreen(c.in);
        EXPECT_TRUE(Same(Got, c.want)) << c.what << ": " << Text(Got) << ", not " << Text(c.want);
    }
}

TEST(ScreenPlaces, AFrameIsMovedClearOfTheOthersItWouldCover) {
    const RECT Work{0, 0, 1600, 1170};
    const RECT Tag{630, 10, 930, 200}, Css{630, 200, 930, 390};
    struct Case {
        const char* what;
        RECT in;
        std::vector<RECT> others;
        bool down;
        RECT want;
    } cases[] = {
        {"none in the way", {1000, 10, 1200, 110}, {Tag, Css}, true, {1000, 10, 1200, 110}},
        {"at the tag inserter's place, below both",
         {630, 10, 830, 110},
         {Tag, Css},
         true,
         {630, 390, 830, 490}},
        {"others in any order", {630, 10, 830, 110}, {Css, Tag}, true, {630, 390, 830, 490}},
        {"upwards from the foot",
         {630, 1070, 830, 1170},
         {{630, 1000, 930, 1170}},
         false,
         {630, 900, 830, 1000}},
        {"pushed past the foot, fitted back",
         {630, 1000, 830, 1100},
         {{600, 990, 900, 1150}},
         true,
         {630, 1070, 830, 1170}},
        {"a negative place", {-300, -300, -100, -200}, {}, true, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        const RECT Got = PlaceClearOf(c.in, c.others, Work, c.down);
        EXPECT_TRUE(Same(Got, c.want)) << c.what << ": " << Text(Got) << ", not " << Text(c.want);
    }
}

} // namespace

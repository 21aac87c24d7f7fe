#pragma once
// Where a window may stand on the screens: whole on the work area of one monitor, no larger than
// that area, and clear of the windows it must not hide. The one rule for every window of the
// editor and of the engine, whatever place a setting, a hand edit or a monitor since removed gives.

#include <windows.h>

#include <functional>
#include <vector>

// The work area of the monitor a place is on, or of the monitor nearest it; false when the place
// touches no monitor. The platform's monitors, unless a test gives others (an empty finder gives
// the platform's back).
using TWorkAreaFinder = std::function<bool(const RECT& Place, RECT& Work)>;
bool NearestWorkArea(const RECT& Place, RECT& Work);
void SetWorkAreaFinder(TWorkAreaFinder Finder);

// A window's frame within a work area: first shrunk to the area's size (no further than to
// MinWidth by MinHeight, where the area has that room), then moved the least way that puts it whole
// on the area. A frame the platform keeps larger than the area keeps its caption and its system
// menu on the area.
RECT FitRectInWorkArea(const RECT& Rect, const RECT& Work, int MinWidth = 0, int MinHeight = 0);

// The same on the work area of the monitor the frame is on, or nearest to it.
RECT BringRectOnScreen(const RECT& Rect, int MinWidth = 0, int MinHeight = 0);

// A frame at a place of its own, moved down (or, with Down false, up) past each of Others it
// would cover, one after another, until it covers none or has passed them all; then fitted to the
// work area. Others may cover one another.
RECT PlaceClearOf(const RECT& Rect, const std::vector<RECT>& Others, const RECT& Work, bool Down);

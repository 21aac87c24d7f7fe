#include "framework/core/ScreenPlaces.h"

#include <algorithm>
#include <cstdint>

namespace {

TWorkAreaFinder& Finder() {
    static TWorkAreaFinder F;
    return F;
}

bool Overlap(const RECT& A, const RECT& B) {
    return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

// One side of a frame within [Low, High): the side shrunk to the room there is (not below Least
// where the room allows it), then its start moved in; a side longer than the room starts at Low.
void FitSide(int64_t& Start, int64_t& Length, int64_t Low, int64_t High, int64_t Least) {
    const int64_t Room = std::max<int64_t>(High - Low, 0);
    Length = std::max<int64_t>(std::min(Length, Room), std::min(Least, Room));
    Start = std::max(std::min(Start, High - Length), Low);
}

} // namespace

bool NearestWorkArea(const RECT& Place, RECT& Work) {
    if (Finder())
        return Finder()(Place, Work);
    HMONITOR On = MonitorFromRect(&Place, MONITOR_DEFAULTTONULL);
    HMONITOR Nearest = On ? On : MonitorFromRect(&Place, MONITOR_DEFAULTTONEAREST);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (Nearest && GetMonitorInfoA(Nearest, &Info))
        Work = Info.rcWork;
    else
        Work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return On != nullptr;
}

void SetWorkAreaFinder(TWorkAreaFinder F) {
    Finder() = std::move(F);
}

RECT FitRectInWorkArea(const RECT& Rect, const RECT& Work, int MinWidth, int MinHeight) {
    // In 64 bits: a stored place near the ends of the range must not wrap round.
    int64_t Left = Rect.left, Top = Rect.top;
    int64_t Width = std::max<int64_t>(int64_t{Rect.right} - Rect.left, 0);
    int64_t Height = std::max<int64_t>(int64_t{Rect.bottom} - Rect.top, 0);
    FitSide(Left, Width, Work.left, Work.right, MinWidth);
    FitSide(Top, Height, Work.top, Work.bottom, MinHeight);
    return RECT{LONG(Left), LONG(Top), LONG(Left + Width), LONG(Top + Height)};
}

RECT BringRectOnScreen(const RECT& Rect, int MinWidth, int MinHeight) {
    RECT Work{};
    NearestWorkArea(Rect, Work);
    return FitRectInWorkArea(Rect, Work, MinWidth, MinHeight);
}

RECT PlaceClearOf(const RECT& Rect, const std::vector<RECT>& Others, const RECT& Work, bool Down) {
    const LONG W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
    RECT Mine = Rect;
    for (size_t Tries = 0; Tries <= Others.size(); ++Tries) {
        const auto Covered =
            std::find_if(Others.begin(), Others.end(), [&](const RECT& O) { return Overlap(Mine, O); });
        if (Covered == Others.end())
            break;
        Mine.top = Down ? Covered->bottom : Covered->top - H;
        Mine.bottom = Mine.top + H;
    }
    Mine.right = Mine.left + W;
    return FitRectInWorkArea(Mine, Work);
}

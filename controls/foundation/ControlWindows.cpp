#include "controls/foundation/ControlWindows.h"

#include <algorithm>

int GetScrollPosEx(HWND Wnd, int Bar) {
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_TRACKPOS;
    GetScrollInfo(Wnd, Bar, &SI);
    return SI.nTrackPos;
}

int ScrollPosTaken(const SCROLLINFO& Info, int Pos) {
    const int Last = Info.nMax - std::max(int(Info.nPage) - 1, 0);
    return std::max(Info.nMin, std::min(Pos, Last));
}

void _SetScrollPos(HWND Wnd, int Bar, int Pos) {
    // The thumb stays inside the bar's range: a place past its end (a view scrolled to show its
    // last line whole) leaves the thumb at the end, where it may already stand. Each drawing of a
    // bar is a wait for the window system; a jump to the end set the bar twice.
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (GetScrollInfo(Wnd, Bar, &SI) ? SI.nPos == ScrollPosTaken(SI, Pos) : GetScrollPos(Wnd, Bar) == Pos)
        return;
    SetScrollPos(Wnd, Bar, Pos, TRUE);
}

void _SetScrollSize(HWND Wnd, int Bar, int Min, int Max, int Page) {
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_RANGE | SIF_PAGE;
    SI.nMin = Min;
    SI.nMax = Max;
    SI.nPage = static_cast<UINT>(Page);
    SetScrollInfo(Wnd, Bar, &SI, TRUE);
}

void UpdateParamsWithBorderStyle(TCreateParams& Params, TBorderStyle BorderStyle, bool Ctl3D) {
    if (BorderStyle != TBorderStyle::bsSingle)
        return;
    if (Ctl3D) {
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
        Params.Style |= WS_BORDER;
    }
}

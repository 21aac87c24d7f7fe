#include "shellcontrols/ShellWheel.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "framework/ui/Controls.h"
#include "shellcontrols/DragAutoScroll.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"

namespace {

// The shell tree or list whose window (or a child of it, such as the list's header) lies under a
// screen point.
TWinControl* ShellControlAt(POINT Screen) {
    for (HWND Wnd = WindowFromPoint(Screen); Wnd; Wnd = GetParent(Wnd)) {
        TWinControl* C = TWinControl::FindControl(Wnd);
        if (!C)
            continue;
        if (dynamic_cast<TNVCustomShellTree*>(C) || dynamic_cast<TNVCustomShellList*>(C))
            return C;
        return nullptr;
    }
    return nullptr;
}

void Steps(HWND Wnd, UINT Msg, int Bar, WPARAM Code, unsigned Count) {
    for (unsigned I = 0; I < Count && NVScrollBarHasRoom(Wnd, Bar); ++I)
        SendMessageA(Wnd, Msg, Code, 0);
}

} // namespace

void NVShellMouseWheel(TWinControl* Self, TMessage& Message, TNVWheelScroll How) {
    const POINT Screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    TWinControl* Under = ShellControlAt(Screen);
    if (Under && Under != Self && Under->HandleAllocated()) {
        Message.Result = SendMessageA(Under->Handle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
        return;
    }
    Message.Result = 0;
    const int Delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    if (Delta == 0 || !Self->HandleAllocated())
        return;
    const bool Down = Delta < 0;
    const unsigned Notches = std::max(1, std::abs(Delta) / WHEEL_DELTA);
    const HWND Wnd = Self->Handle();
    if (How == TNVWheelScroll::nvwsHorizontal) {
        Steps(Wnd, WM_HSCROLL, SB_HORZ, Down ? SB_LINEDOWN : SB_LINEUP, Notches);
        return;
    }
    UINT Lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    if (Lines == WHEEL_PAGESCROLL)
        Steps(Wnd, WM_VSCROLL, SB_VERT, Down ? SB_PAGEDOWN : SB_PAGEUP, Notches);
    else
        Steps(Wnd, WM_VSCROLL, SB_VERT, Down ? SB_LINEDOWN : SB_LINEUP, Lines * Notches);
}

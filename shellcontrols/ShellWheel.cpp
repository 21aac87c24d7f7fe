#include "shellcontrols/ShellWheel.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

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

bool Notch(TWinControl* C, bool Down, TShiftState Shift, POINT MousePos) {
    if (auto* Tree = dynamic_cast<TNVCustomShellTree*>(C))
        return Down ? Tree->DoMouseWheelDown(Shift, MousePos) : Tree->DoMouseWheelUp(Shift, MousePos);
    if (auto* List = dynamic_cast<TNVCustomShellList*>(C))
        return Down ? List->DoMouseWheelDown(Shift, MousePos) : List->DoMouseWheelUp(Shift, MousePos);
    return false;
}

void Steps(HWND Wnd, UINT Msg, int Bar, WPARAM Code, unsigned Count) {
    for (unsigned I = 0; I < Count && NVScrollBarHasRoom(Wnd, Bar); ++I)
        SendMessageA(Wnd, Msg, Code, 0);
}

} // namespace

void NVShellMouseWheel(TWinControl* Self, TMessage& Message) {
    Message.Result = 0;
    const int Delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    if (Delta == 0)
        return;
    const POINT Screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    const TShiftState Shift = MouseFlagsToShiftState(GET_KEYSTATE_WPARAM(Message.WParam));
    const int Notches = std::max(1, std::abs(Delta) / WHEEL_DELTA);
    for (int I = 0; I < Notches; ++I)
        Notch(Self, Delta < 0, Shift, Screen);
}

bool NVShellWheelNotch(TWinControl* Self, bool Down, TShiftState Shift, POINT MousePos, TNVWheelScroll How) {
    TWinControl* Under = ShellControlAt(MousePos);
    if (Under && Under != Self && Under->HandleAllocated())
        return Notch(Under, Down, Shift, MousePos);
    if (!Self->HandleAllocated())
        return false;
    const HWND Wnd = Self->Handle();
    if (How == TNVWheelScroll::nvwsHorizontal) {
        Steps(Wnd, WM_HSCROLL, SB_HORZ, Down ? SB_LINEDOWN : SB_LINEUP, 1);
        return true;
    }
    UINT Lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    if (Lines == WHEEL_PAGESCROLL)
        Steps(Wnd, WM_VSCROLL, SB_VERT, Down ? SB_PAGEDOWN : SB_PAGEUP, 1);
    else
        Steps(Wnd, WM_VSCROLL, SB_VERT, Down ? SB_LINEDOWN : SB_LINEUP, Lines);
    return true;
}

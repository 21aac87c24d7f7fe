#pragma once
// The mouse wheel over the shell tree and list. The platform hands the wheel to the window with
// the keyboard focus; a user turns it over the control under the pointer, so a turn over another
// shell tree or list goes there. A control that keeps the turn scrolls itself by the system's
// wheel lines, one step at a time, and only while its bar can move.
#include "framework/core/Win.h"

#include "framework/ui/Controls.h"

enum class TNVWheelScroll {
    nvwsVertical,  // by the system's wheel lines (a page when it scrolls by pages)
    nvwsHorizontal // one line a notch, for a list that runs in columns
};

// Handles a WM_MOUSEWHEEL that reached a shell tree or list: each notch goes to its
// DoMouseWheelDown or DoMouseWheelUp. Message.Result is set and the wheel is always taken.
void NVShellMouseWheel(TWinControl* Self, TMessage& Message);
// One notch at a screen point: handed to another shell tree or list under it (its answer is the
// answer), else Self scrolls itself as How says. True when the notch was taken.
bool NVShellWheelNotch(TWinControl* Self, bool Down, TShiftState Shift, POINT MousePos, TNVWheelScroll How);

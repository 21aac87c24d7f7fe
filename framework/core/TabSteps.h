#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab step a window's tabbed pages forward and back, wrapping round, as a
// click on the tab would. The one home of those keys for the program's page and tab controls and
// for the engine's options dialog, which stands on the platform's tab control alone.
#include "framework/core/Win.h"

// 1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab, read with the keyboard's state as the key comes; 0 for any
// other key, and for the chords with Alt, which are the window system's.
int TabStepOfKey(WPARAM Key);
// Selects the next (Step 1) or the previous (Step -1) tab of a platform tab control, wrapping round,
// and tells its parent as a click on the tab does: TCN_SELCHANGING, whose non-zero answer refuses
// the change, then TCN_SELCHANGE. A focus left on the page that went out of sight goes to the tab
// control. False when no tab changed.
bool StepTabs(HWND Tabs, int Step);

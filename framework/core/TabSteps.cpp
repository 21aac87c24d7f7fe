#include "framework/core/TabSteps.h"

#include <commctrl.h>

int TabStepOfKey(WPARAM Key) {
    if (Key != VK_TAB || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return 0;
    return GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
}

bool StepTabs(HWND Tabs, int Step) {
    if (!IsWindow(Tabs) || Step == 0)
        return false;
    const int Count = static_cast<int>(SendMessageA(Tabs, TCM_GETITEMCOUNT, 0, 0));
    if (Count < 2)
        return false;
    const int Index = static_cast<int>(SendMessageA(Tabs, TCM_GETCURSEL, 0, 0));
    const int Next = Index < 0 ? (Step > 0 ? 0 : Count - 1) : ((Index + Step) % Count + Count) % Count;
    const HWND Parent = GetParent(Tabs);
    NMHDR Notice{Tabs, static_cast<UINT_PTR>(GetDlgCtrlID(Tabs)), static_cast<UINT>(TCN_SELCHANGING)};
    if (SendMessageA(Parent, WM_NOTIFY, Notice.idFrom, reinterpret_cast<LPARAM>(&Notice)) != 0)
        return false;
    SendMessageA(Tabs, TCM_SETCURSEL, static_cast<WPARAM>(Next), 0);
    Notice.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessageA(Parent, WM_NOTIFY, Notice.idFrom, reinterpret_cast<LPARAM>(&Notice));
    const HWND Focus = GetFocus();
    if (Focus && !IsWindowVisible(Focus))
        SetFocus(Tabs);
    return true;
}

#include "framework/ui/ProgramWindows.h"

namespace {

struct TTaking {
    HWND Except;
    std::vector<HWND>& Taken;
};

BOOL CALLBACK TakeInput(HWND Wnd, LPARAM Data) {
    auto* T = reinterpret_cast<TTaking*>(Data);
    if (Wnd != T->Except && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        T->Taken.push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}

} // namespace

TProgramWindowsDisabled::TProgramWindowsDisabled(HWND Except) : FExcept(Except) {
    TTaking Taking{FExcept, FWindows};
    EnumThreadWindows(GetCurrentThreadId(), TakeInput, reinterpret_cast<LPARAM>(&Taking));
}

TProgramWindowsDisabled::~TProgramWindowsDisabled() {
    Restore();
}

void TProgramWindowsDisabled::Restore() {
    for (HWND W : FWindows)
        if (IsWindow(W))
            EnableWindow(W, TRUE);
    FWindows.clear();
}

#pragma once
// Small guards the shell controls hold for the length of a scope, so that an exception or an early
// return cannot leave the cursor, a re-entry count, the error mode or a window's drawing behind.
#include "framework/ui/Screen.h"

// Raises a count for the scope; a control reads it to ignore the change events it causes itself.
class TScopeCount {
public:
    explicit TScopeCount(int& Value) : FValue(Value) { ++FValue; }
    ~TScopeCount() { --FValue; }
    TScopeCount(const TScopeCount&) = delete;
    TScopeCount& operator=(const TScopeCount&) = delete;

private:
    int& FValue;
};

// Keeps critical-error boxes (an empty removable drive) away for the scope.
class TNoErrorBoxes {
public:
    TNoErrorBoxes() : FOld(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~TNoErrorBoxes() { SetErrorMode(FOld); }

private:
    UINT FOld;
};

// Bracketed redraw of a window.
class TNoRedraw {
public:
    explicit TNoRedraw(HWND Wnd) : FWnd(Wnd) { SendMessageA(FWnd, WM_SETREDRAW, FALSE, 0); }
    ~TNoRedraw() {
        SendMessageA(FWnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(FWnd, nullptr, TRUE);
    }

private:
    HWND FWnd;
};

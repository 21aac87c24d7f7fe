#pragma once
// Small helpers that place, show, restore and focus forms safely while the program may be
// starting up or closing, and the global hot key F2.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/ScreenPlaces.h"

class TCustomForm;
class TWinControl;
class TFont;
class TMenuItem;

int32_t EnableHotKey(HWND window, int32_t on);
HWND GetMainFormHandle(void* ignored, int32_t flags);
// Places a form at the given bounds (its own where a pointer is null), lets its layout settle
// (`settle`, for a form whose size follows from its contents, such as a menu bar that wraps), and
// then brings it onto the work area of the monitor nearest that place, at the size it has come to
// (a window fitted before it grows would stand past the edge by as much as it grew), its caption
// first. A size larger than that work area is shrunk to it first. A place on no monitor at all (a monitor
// since removed, a place far off) is brought onto the monitor nearest it, against the edge it went past, as
// the platform's nearest monitor says.
int32_t FitFormToScreen(TCustomForm* form, const int32_t* left, const int32_t* top, const int32_t* width,
                        const int32_t* height, const std::function<void()>& settle = {});
// The placement FitFormToScreen makes within a work area: the window whole on it, and its caption
// never above or left of it, however large the window.
void FitRectToWorkArea(int32_t& left, int32_t& top, int32_t width, int32_t height, const RECT& work);
// The same for a screen of the given size with no task bar.
void FitRectToScreen(int32_t& left, int32_t& top, int32_t width, int32_t height, int32_t screenWidth,
                     int32_t screenHeight);
int32_t SafeSetFocus(TWinControl* control);
int32_t SetFormWindowState(TCustomForm* form, int32_t state);
bool FontWidthsDiffer(TFont& a, TFont& b);
int32_t HideMenuItem(TMenuItem* item);
// The splash form, for SafeSetFocus's answer (set by start-up while one is shown).
extern TCustomForm* SplashForm;

// One status line on the splash window while start-up shows one; nothing otherwise. Start-up
// installs the sink for as long as the splash may exist.
void SetSplashStatus(const std::string& text);
void SetSplashStatusSink(std::function<void(const std::string&)> sink);

#include "editor/core/FormHelpers.h"

#include <algorithm>

#include "controls/foundation/HSCommon.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorLink.h"
#include "framework/core/ScreenPlaces.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"

TCustomForm* SplashForm = nullptr;

namespace {
std::function<void(const std::string&)>& splashStatusSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void SetSplashStatus(const std::string& text) {
    if (splashStatusSink())
        splashStatusSink()(text);
}

void SetSplashStatusSink(std::function<void(const std::string&)> sink) {
    splashStatusSink() = std::move(sink);
}

int32_t EnableHotKey(HWND window, int32_t on) {
    if (on)
        RegisterHotKey(window, 0, 0, VK_F2);
    else
        UnregisterHotKey(window, 0);
    return 1;
}

HWND GetMainFormHandle(void*, int32_t flags) {
    if (!(flags & 1))
        return nullptr;
    TEditorLink& link = EditorLink();
    if (link.MainFormHandle)
        return link.MainFormHandle();
    return nullptr;
}

void FitRectToWorkArea(int32_t& left, int32_t& top, int32_t width, int32_t height, const RECT& work) {
    const RECT fitted = FitRectInWorkArea(RECT{left, top, left + width, top + height}, work);
    left = fitted.left;
    top = fitted.top;
}

void FitRectToScreen(int32_t& left, int32_t& top, int32_t width, int32_t height, int32_t screenWidth,
                     int32_t screenHeight) {
    FitRectToWorkArea(left, top, width, height, RECT{0, 0, screenWidth, screenHeight});
}

int32_t FitFormToScreen(TCustomForm* form, const int32_t* left, const int32_t* top, const int32_t* width,
                        const int32_t* height, const std::function<void()>& settle) {
    if (!form)
        return 0;
    int32_t l = left ? *left : form->Left();
    int32_t t = top ? *top : form->Top();
    // No larger than the work area of the monitor of its place, before the platform sees the size:
    // it keeps a window up to a frame's width larger than its monitor, past the area's edges.
    const int32_t w = width ? *width : form->Width();
    const int32_t h = height ? *height : form->Height();
    RECT work{};
    NearestWorkArea(RECT{l, t, l + w, t + h}, work);
    const RECT shrunk = FitRectInWorkArea(RECT{l, t, l + w, t + h}, work);
    form->SetBounds(l, t, shrunk.right - shrunk.left, shrunk.bottom - shrunk.top);
    if (settle)
        settle();
    // The size the window has come to, as the screen has it: the platform may have kept it larger
    // than asked (a caption's least width) and its own layout may have grown it.
    int32_t finalW = form->Width(), finalH = form->Height();
    if (form->HandleAllocated()) {
        RECT r;
        GetWindowRect(form->Handle(), &r);
        finalW = r.right - r.left;
        finalH = r.bottom - r.top;
    }
    // A window not yet made is made no narrower than its least tracking width when it has a caption,
    // so a small one against the right edge is kept on the screen at that width; one made already
    // has the width it will keep.
    const int32_t fitW =
        form->HandleAllocated() ? finalW : std::max(finalW, int32_t(GetSystemMetrics(SM_CXMINTRACK)));
    NearestWorkArea(RECT{l, t, l + fitW, t + finalH}, work);
    FitRectToWorkArea(l, t, fitW, finalH, work);
    form->SetBounds(l, t, form->Width(), form->Height());
    return 0;
}

int32_t SafeSetFocus(TWinControl* control) {
    if (!p || p->vol->closing || !control || !control->Visible() || !control->CanFocus())
        return 0;
    control->SetFocus();
    return control == SplashForm ? 2 : 1;
}

int32_t SetFormWindowState(TCustomForm* form, int32_t state) {
    if (!form)
        return -1;
    if (!p || p->vol->closing)
        return 0;
    switch (state) {
    case 2:
        SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
    case 1:
        SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case 0:
        if (form->WindowState() != TWindowState::wsNormal)
            SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    default:
        form->SetWindowState(static_cast<TWindowState>(state));
        break;
    }
    return 0;
}

bool FontWidthsDiffer(TFont& a, TFont& b) {
    return GetAveFontWidth(a) != GetAveFontWidth(b);
}

int32_t HideMenuItem(TMenuItem* item) {
    if (item) {
        item->SetEnabled(false);
        item->SetVisible(false);
    }
    return 0;
}

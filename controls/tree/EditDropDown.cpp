// The drop-down of the edit control: opening it under the control, closing it, and the value
// that passes between the editor's text and the list.
#include <algorithm>
#include <vector>

#include "controls/foundation/WindowHooks.h"
#include "controls/tree/EditButtons.h"
#include "framework/core/ScreenPlaces.h"
#include "framework/ui/Forms.h"

TPopupListBox* TCustomHSEdit::PopupWindow() const {
    return dynamic_cast<TPopupListBox*>(FPopup);
}

void TCustomHSEdit::SetDroppedDown(bool Value) {
    if (Value)
        Drop();
    else
        CloseDropped(true);
}

void TCustomHSEdit::SetDropValue() {
    std::string S = EditText();
    FPopup->HandleNeeded();
    SendMessageA(FPopup->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(S.c_str()));
}

void TCustomHSEdit::GetDropValue() {
    // As long as the chosen text is: no fixed buffer cuts it short.
    HWND P = FPopup->Handle();
    auto Len = static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(P, WM_GETTEXTLENGTH, 0, 0)));
    std::vector<char> Buffer(Len + 1, '\0');
    auto Got = static_cast<size_t>(std::max<LRESULT>(
        0, SendMessageA(P, WM_GETTEXT, Buffer.size(), reinterpret_cast<LPARAM>(Buffer.data()))));
    SetEditText(std::string(Buffer.data(), std::min(Got, Len)));
    Change();
}

RECT TCustomHSEdit::DropDownOwnerRect() {
    RECT R{0, 0, 0, 0};
    if (HandleAllocated())
        GetWindowRect(FHandle, &R);
    return R;
}

void TCustomHSEdit::Drop() {
    if (!FPopup || dynamic_cast<TDummyPopup*>(FPopup) || FDroppedDown || !HandleAllocated())
        return;
    if (TWinControl* Other = ShowingDropDown(); Other && Other != FPopup) {
        if (auto* List = dynamic_cast<TPopupListBox*>(Other))
            List->Close(false);
        else if (TDropDownOwner* O = ShowingDropDownOwner())
            O->CloseDropped(false);
    }
    FPopup->HandleNeeded();
    FPopup->SetClientWidth(ClientWidth());
    DoEvent(OnDropDown, this);
    SetDropValue();
    if (FEdit && FEdit->CanFocus())
        FEdit->SetFocus();
    RECT Me;
    GetWindowRect(FHandle, &Me);
    int W = FPopup->Width(), H = FPopup->Height();
    int X = Me.left, Y = Me.bottom;
    int MyWidth = Me.right - Me.left;
    if (W > MyWidth)
        X -= W - MyWidth; // right edges aligned
    else
        W = MyWidth;
    // Turned only at the edges of the work area of the monitor the edit stands on.
    RECT Work{};
    NearestWorkArea(Me, Work);
    if (X < Work.left)
        X = Me.left;
    if (Y + H > Work.bottom)
        Y = Me.top - H;
    if (auto* L = dynamic_cast<TPopupListBox*>(FPopup)) {
        L->ShowDropDown(X, Y, W, H);
    } else {
        SetWindowPos(FPopup->Handle(), HWND_TOPMOST, X, Y, W, H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        FPopup->SetVisible(true);
    }
    BeginDropDown(FPopup, this);
    AddWndHook(this, [this](TMessage& M) {
        const auto* C = reinterpret_cast<const CWPSTRUCT*>(M.WParam);
        if (C->message == WM_ACTIVATEAPP && C->wParam == 0 && FDroppedDown)
            CloseDropped(false);
    });
    SetTimer(FHandle, DropTimer, 20, nullptr);
    FDroppedDown = true;
}

void TCustomHSEdit::CloseDropped(bool Accept) {
    if (!FDroppedDown)
        return;
    FDroppedDown = false;
    EndDropDown(FPopup);
    if (HandleAllocated())
        KillTimer(FHandle, DropTimer);
    RemoveWndHook(this);
    if (auto* L = dynamic_cast<TPopupListBox*>(FPopup)) {
        L->HideDropDown();
    } else if (FPopup->HandleAllocated()) {
        SetWindowPos(FPopup->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        FPopup->SetVisible(false);
    }
    if (IsDestroying())
        return;
    if (TCustomForm* F = GetParentForm(); F && F->Active() && FEdit && FEdit->CanFocus())
        FEdit->SetFocus();
    if (Accept) {
        GetDropValue();
        PostValue();
    }
    FPopup->SetTabStop(false);
    SelectAll();
}

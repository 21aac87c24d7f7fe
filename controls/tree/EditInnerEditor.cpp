// The inner editor's window procedure is replaced so that its mouse, keys and focus pass through
// the edit control first: the drop-down takes the keys while it shows, Enter ends the edit, and an
// edit of the text is reported once the editor has made it.
#include "controls/tree/EditButtons.h"
#include "framework/ui/Forms.h"

namespace {
constexpr const char* EditProp = "ZelHSEditInner";
} // namespace

void TCustomHSEdit::HookEdit() {
    if (FEditWnd || !FEdit)
        return;
    FEditWnd = FEdit->Handle();
    SetPropA(FEditWnd, EditProp, this);
    FEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(FEditWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomHSEdit::EditStub)));
}

void TCustomHSEdit::UnHookEdit() {
    if (!FEditWnd)
        return;
    HWND Wnd = FEditWnd;
    FEditWnd = nullptr;
    if (IsWindow(Wnd)) {
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)) == &TCustomHSEdit::EditStub)
            SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditProc));
        RemovePropA(Wnd, EditProp);
    }
}

LRESULT CALLBACK TCustomHSEdit::EditStub(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Self = static_cast<TCustomHSEdit*>(GetPropA(Wnd, EditProp));
    if (!Self)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    WNDPROC Prev = Self->FEditProc;
    TMessage M{Msg, WParam, LParam, 0};
    try {
        Self->EditWndProc(M, Prev, Wnd);
    } catch (...) {
        HandleUiException(Self);
    }
    if (Msg == WM_NCDESTROY)
        Self->UnHookEdit();
    return M.Result;
}

void TCustomHSEdit::EditWndProc(TMessage& Message, WNDPROC Previous, HWND Wnd) {
    auto CallEditor = [&] {
        Message.Result =
            Previous ? CallWindowProcA(Previous, Wnd, Message.Msg, Message.WParam, Message.LParam) : 0;
    };
    const UINT Msg = Message.Msg;
    if (IsDestroying() || HasState(csDesigning)) {
        CallEditor();
        return;
    }
    const bool WasDropped = FDroppedDown;
    // 1. Mouse messages, in this control's coordinates.
    if (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) {
        POINT P{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        ::ClientToScreen(Wnd, &P);
        ::ScreenToClient(FHandle, &P);
        TShiftState Shift = MouseFlagsToShiftState(Message.WParam);
        if (Msg == WM_MOUSEMOVE && FMouseOutside) {
            FMouseOutside = false;
            UpdateBorder();
            TRACKMOUSEEVENT T{sizeof(T), TME_LEAVE, FHandle, 0};
            TrackMouseEvent(&T);
        }
        if (Msg == WM_LBUTTONDOWN) {
            if (EditMouse(Msg, Shift, P.x, P.y))
                return;
        } else if (Msg == WM_LBUTTONDBLCLK) {
            EditMouse(Msg, Shift | ssDouble, P.x, P.y);
            Message.Result = 0;
            return;
        } else if (Msg == WM_RBUTTONUP && EditMouse(Msg, Shift, P.x, P.y)) {
            Message.Result = 1;
            return;
        }
    }
    // 2. A key offered to the form while the list shows is the list's: Enter and Esc close it and
    // never press the form's default or cancel button.
    if (Msg == CN_KEYDOWN) {
        if (FDroppedDown) {
            Message.Result = 0;
            return;
        }
        // 6. Keys the editor asks for itself are not the form's to navigate with.
        UINT Want = 0;
        switch (Message.WParam) {
        case VK_ESCAPE:
        case VK_CANCEL:
        case VK_RETURN:
        case VK_EXECUTE:
            Want = DLGC_WANTALLKEYS;
            break;
        case VK_TAB:
            Want = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            Want = DLGC_WANTARROWS;
            break;
        default:
            break;
        }
        if (Want && Previous && (CallWindowProcA(Previous, Wnd, WM_GETDLGCODE, 0, 0) & Want)) {
            Message.Result = 0;
            return;
        }
    }
    const bool KeyMsg =
        Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR || Msg == WM_SYSKEYUP;
    // 3. Keys: to the drop-down while it shows, else through this control's key handling first.
    if (KeyMsg) {
        WORD Key = static_cast<WORD>(Message.WParam);
        const bool Alt = (Message.LParam & 0x20000000) != 0;
        if (FDroppedDown) {
            if (Msg == WM_SYSKEYDOWN && Key == VK_UP && Alt) {
                WORD K = Key;
                KeyDown(K, ssAlt);
            } else if (Msg != WM_SYSKEYDOWN && Msg != WM_SYSKEYUP) {
                Message.Result = FPopup->Perform(Msg, Message.WParam, Message.LParam);
            }
            return;
        }
        auto* Inner = dynamic_cast<THSInnerDropDown*>(FEdit);
        if (Inner && Inner->InnerDroppedDown()) {
            // the editor's own drop-down takes the key as it is
        } else if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN) {
            TShiftState Shift = KeyDataToShiftState(Message.LParam);
            KeyDown(Key, Shift);
            if (Key == 0)
                return;
        } else if (Msg == WM_CHAR) {
            char Ch = static_cast<char>(Message.WParam);
            if (Ch == '\r')
                return; // Enter ends editing; it never reaches a one-line editor as a character
            KeyPress(Ch);
            if (Ch == 0)
                return;
            Message.WParam = static_cast<unsigned char>(Ch);
        }
    }
    // 4. Ending the edit when the focus leaves the form.
    if (!FDroppedDown && Msg == WM_KILLFOCUS) {
        HWND To = reinterpret_cast<HWND>(Message.WParam);
        TCustomForm* F = GetParentForm();
        HWND FormWnd = F && F->HandleAllocated() ? F->Handle() : nullptr;
        if (!To || !FormWnd || (To != FormWnd && !IsChild(FormWnd, To)))
            Term();
    }
    // 5. An edit: a character, or a key with Shift, Ctrl or Alt, or Delete.
    bool IsEdit = false;
    if (Msg == WM_CHAR) {
        IsEdit = true;
    } else if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_KEYUP) {
        TShiftState Shift = KeyDataToShiftState(Message.LParam);
        IsEdit = (Shift & (ssShift | ssCtrl | ssAlt)) != 0 || Message.WParam == VK_DELETE;
    }
    std::string Before;
    if (IsEdit) {
        Before = EditText();
        if (FEditSource)
            FEditSource->StartEdit();
    }
    // 7. The form does not see the key twice.
    TCustomForm* F =
        (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_CHAR) ? GetParentForm() : nullptr;
    const bool Preview = F && F->KeyPreview();
    if (Preview)
        F->SetKeyPreview(false);
    struct TRestorePreview {
        TCustomForm* F;
        bool On;
        ~TRestorePreview() {
            if (On)
                F->SetKeyPreview(true);
        }
    } Restore{F, Preview};
    CallEditor();
    // 8. After the editor.
    if (Msg == WM_GETDLGCODE)
        Message.Result |= Perform(WM_GETDLGCODE, Message.WParam, Message.LParam);
    if (Msg == CN_KEYDOWN && Message.Result == 1 && Perform(CM_WANTSPECIALKEY, Message.WParam, 0) == 1)
        Message.Result = 0;
    if (Msg == WM_SETFOCUS && FHideCaret)
        ::HideCaret(Wnd);
    // Editing begins when the focus comes from outside the control (not from its drop-down or
    // buttons): the text to go back to is kept.
    if (Msg == WM_SETFOCUS && !WasDropped) {
        HWND From = reinterpret_cast<HWND>(Message.WParam);
        const bool Inside = From && (From == FHandle || IsChild(FHandle, From) ||
                                     (FPopup && FPopup->HandleAllocated() && From == FPopup->Handle()));
        if (!Inside)
            FSavedText = EditText();
    }
    if ((Msg == WM_LBUTTONDOWN && !WasDropped) || Msg == WM_LBUTTONUP) {
        const bool WasClicking = FEditClicking;
        FEditClicking = Msg == WM_LBUTTONDOWN;
        if (Msg == WM_LBUTTONUP && FDropOnClick && !WasDropped && !FDroppedDown && WasClicking)
            Drop();
    }
    if (!FDroppedDown && IsEdit && EditText() != Before)
        Change();
    if (Msg == WM_KILLFOCUS && HandleAllocated()) {
        Invalidate();
        ::UpdateWindow(FHandle);
    }
}

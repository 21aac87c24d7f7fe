// The messages of a TWinControl's window: those its children send to their parent, painting,
// focus, keys and the dialog keys, the context menu, and the mouse for the controls without a
// window that stand on it.
#include "framework/ui/Controls.h"

#include <windowsx.h>

#include "framework/core/ScopeGuard.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"

void TWinControl::WndProc(TMessage& Message) {
    if (FDestroying && Message.Msg != WM_NCDESTROY) {
        DefaultHandler(Message);
        return;
    }
    if ((Message.Msg == WM_NCCALCSIZE || Message.Msg == WM_NCPAINT) && BorderMessage(Message))
        return;
    switch (Message.Msg) {
    case WM_COMMAND:
        if (Message.LParam) {
            if (TWinControl* C = FromHandle(reinterpret_cast<HWND>(Message.LParam))) {
                Message.Result = C->Perform(CN_COMMAND, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    case WM_NOTIFY: {
        auto* Hdr = reinterpret_cast<NMHDR*>(Message.LParam);
        if (TWinControl* C = FromHandle(Hdr->hwndFrom)) {
            Message.Result = C->Perform(CN_NOTIFY, Message.WParam, Message.LParam);
            return;
        }
        break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (TWinControl* C = FromHandle(reinterpret_cast<HWND>(Message.LParam))) {
            Message.Result = C->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        // A platform static or button that is no control of ours stands on our background too.
        if (OwnClass() && (Message.Msg == WM_CTLCOLORSTATIC || Message.Msg == WM_CTLCOLORBTN)) {
            Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
            return;
        }
        break;
    case CN_CTLCOLORBTN:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC:
        Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Message.LParam) {
            if (TWinControl* C = FromHandle(reinterpret_cast<HWND>(Message.LParam))) {
                Message.Result = C->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    case WM_DRAWITEM: {
        auto* DI = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (DI->CtlType == ODT_MENU) {
            if (TMenuItem::DrawMenuItem(*DI)) {
                Message.Result = TRUE;
                return;
            }
        } else if (TWinControl* C = FromHandle(DI->hwndItem)) {
            Message.Result = C->Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
            return;
        }
        break;
    }
    case WM_MEASUREITEM:
        if (TMenuItem::MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam))) {
            Message.Result = TRUE;
            return;
        }
        break;
    case WM_MENUCHAR:
        if (LRESULT Found = TMenuItem::MenuChar(reinterpret_cast<HMENU>(Message.LParam),
                                                static_cast<char>(LOWORD(Message.WParam)))) {
            Message.Result = Found;
            return;
        }
        break;
    case WM_PAINT:
        if (OwnClass()) {
            PAINTSTRUCT PS;
            HDC DC = BeginPaint(FHandle, &PS);
            {
                TScopeGuard Cleanup([&] { EndPaint(FHandle, &PS); });
                PaintWindow(DC);
                PaintControls(DC);
            }
            Message.Result = 0;
            return;
        }
        if (Message.WParam == 0 && HasGraphicChildren()) {
            // A platform control (a group box) draws itself into the context it is given; the
            // controls without a window that it holds are drawn over that.
            PAINTSTRUCT PS;
            HDC DC = BeginPaint(FHandle, &PS);
            {
                TScopeGuard Cleanup([&] { EndPaint(FHandle, &PS); });
                Message.WParam = reinterpret_cast<WPARAM>(DC);
                DefaultHandler(Message);
                PaintControls(DC);
            }
            Message.Result = 0;
            return;
        }
        break;
    case WM_NCPAINT: {
        // A child window of our own without a frame or scroll bars has nothing outside its client
        // area to draw; the platform's default still fetches the frame's region and theme, about a
        // dozen round trips to the window system each time.
        const LONG Style = GetWindowLongA(FHandle, GWL_STYLE), ExStyle = GetWindowLongA(FHandle, GWL_EXSTYLE);
        if (OwnClass() && (Style & WS_CHILD) &&
            !(Style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL)) &&
            !(ExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME))) {
            Message.Result = 0;
            return;
        }
        break;
    }
    case WM_ERASEBKGND:
        if (OwnClass()) {
            RECT R;
            GetClientRect(FHandle, &R);
            HDC DC = reinterpret_cast<HDC>(Message.WParam);
            ::FillRect(DC, &R, ControlBrush(DC));
            Message.Result = 1;
            return;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        DefaultHandler(Message);
        RECT R;
        GetWindowRect(FHandle, &R);
        HWND P = GetParent(FHandle);
        if (P && (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD))
            MapWindowPoints(nullptr, P, reinterpret_cast<POINT*>(&R), 2);
        bool Resized = R.right - R.left != FWidth || R.bottom - R.top != FHeight;
        FLeft = R.left;
        FTop = R.top;
        FWidth = R.right - R.left;
        FHeight = R.bottom - R.top;
        if (Resized) {
            Realign();
            Resize();
        }
        return;
    }
    case WM_SETFOCUS: {
        DefaultHandler(Message);
        if (TCustomForm* Form = GetParentForm())
            Form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(this));
        // Focus coming back from a window inside us (a combo box's edit) is no entry.
        auto From = reinterpret_cast<HWND>(Message.WParam);
        if (!From || !IsChild(FHandle, From))
            DoEnter();
        return;
    }
    case WM_KILLFOCUS: {
        DefaultHandler(Message);
        auto To = reinterpret_cast<HWND>(Message.WParam);
        if (!To || !IsChild(FHandle, To))
            DoExit();
        return;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LOWORD(Message.LParam) == HTCLIENT) {
            POINT P;
            GetCursorPos(&P);
            ::ScreenToClient(FHandle, &P);
            TControl* C = ControlAtPos(P, true);
            TCursor Cur = C && dynamic_cast<TGraphicControl*>(C) ? C->Cursor() : Cursor();
            if (Screen && Screen->Cursor() != crDefault)
                Cur = Screen->Cursor();
            if (Cur != crDefault) {
                ::SetCursor(CursorHandle(Cur));
                Message.Result = 1;
                return;
            }
        }
        break;
    case WM_SYSCOLORCHANGE:
        // The system tells top-level windows only; controls that keep colours of their own (the
        // common controls among them) hear of it from their parent.
        for (TControl* C : std::vector<TControl*>(FControls))
            if (auto* W = dynamic_cast<TWinControl*>(C); W && W->FHandle)
                SendMessageA(W->FHandle, WM_SYSCOLORCHANGE, Message.WParam, Message.LParam);
        break;
    case WM_CONTEXTMENU: {
        POINT P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        const bool FromKeyboard = P.x == -1 && P.y == -1;
        // A control without a window of its own (a speed button, a picture) offers its own menu
        // before the one of the window it stands on.
        TControl* Source = this;
        if (!FromKeyboard)
            if (TControl* C = ControlAtPos(ScreenToClient(P));
                C && !dynamic_cast<TWinControl*>(C) && C->PopupMenu())
                Source = C;
        TPopupMenu* Menu = Source->PopupMenu();
        if (Menu && Menu->AutoPopup) {
            if (FromKeyboard)
                P = ClientToScreen(POINT{0, 0});
            Menu->PopupComponent = Source;
            Menu->Popup(P.x, P.y);
            Message.Result = 0;
            return;
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (DoKeyDown(Message))
            return;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(Message))
            return;
        break;
    case WM_CHAR:
        if (DoKeyPress(Message))
            return;
        break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
        Message.Result = 1;
        MSG M{GetFocus(), Message.Msg - CN_BASE, Message.WParam, Message.LParam, 0, {0, 0}};
        if (!M.hwnd)
            M.hwnd = FHandle;
        TCustomForm* Form = GetParentForm();
        if (Form && Form->IsShortCut(static_cast<WORD>(Message.WParam), KeyDataToShiftState(Message.LParam)))
            return;
        if (!WantsKey(M) && Form && Form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
            return;
        Message.Result = 0;
        return;
    }
    case CM_DIALOGKEY:
        // Offered to every child until one takes it.
        for (TControl* C : std::vector<TControl*>(FControls)) {
            if (auto* W = dynamic_cast<TWinControl*>(C)) {
                if (W->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) {
                    Message.Result = 1;
                    return;
                }
            }
        }
        Message.Result = 0;
        return;
    case CM_DIALOGCHAR:
        // An accelerator: offered to every child, graphic ones too, until one takes it.
        for (TControl* C : std::vector<TControl*>(FControls)) {
            if (C->Visible() && C->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) {
                Message.Result = 1;
                return;
            }
        }
        Message.Result = 0;
        return;
    case CN_SYSCHAR:
        // Alt with a letter: the accelerators of the form, unless a menu takes the key.
        if (TCustomForm* Form = GetParentForm()) {
            if (Form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) {
                Message.Result = 1;
                return;
            }
        }
        Message.Result = 0;
        return;
    case WM_NCDESTROY:
        DefaultHandler(Message);
        SetWindowLongPtrA(FHandle, GWLP_USERDATA, 0);
        FHandle = nullptr;
        HandleDestroyed();
        return;
    }
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MBUTTONDBLCLK && Message.Msg != WM_MOUSEWHEEL) {
        POINT P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        TControl* Target = CapturedGraphicControl() && CapturedGraphicControl()->FParent == this
                               ? CapturedGraphicControl()
                               : nullptr;
        if (!Target) {
            TControl* C = ControlAtPos(P);
            if (C && dynamic_cast<TGraphicControl*>(C))
                Target = C;
        }
        if (Target) {
            TMessage Child = Message;
            Child.LParam = MAKELPARAM(P.x - Target->FLeft, P.y - Target->FTop);
            if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
                CapturedGraphicControl() = Target;
                SetCapture(FHandle);
            }
            Target->WndProc(Child);
            if (Message.Msg == WM_LBUTTONUP && CapturedGraphicControl() == Target) {
                CapturedGraphicControl() = nullptr;
                if (GetCapture() == FHandle)
                    ReleaseCapture();
            }
            // The platform makes a context-menu request of a right button's release: the window's
            // default handling must see it, or the control's menu (and the window's) never opens.
            if (Message.Msg == WM_RBUTTONUP)
                DefaultHandler(Message);
            return;
        }
        if (FClickEvents) {
            if (Message.Msg == WM_LBUTTONDOWN)
                SetCapture(FHandle);
            if (Message.Msg == WM_LBUTTONUP && GetCapture() == FHandle)
                ReleaseCapture();
        }
    }
    TControl::WndProc(Message);
}

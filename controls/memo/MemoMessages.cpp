// The memo's window: its style, what is done when it is made and destroyed, the window procedure
// that takes characters in Unicode form, and the messages the memo answers.
#include <algorithm>
#include <cstring>
#include <utility>

#include <windowsx.h>

#include "controls/memo/Memo.h"
#include "controls/textmodel/TextEncoding.h"

// --- window ---------------------------------------------------------------------------------

void TCustomHSMemo::CreateParams(TCreateParams& Params) {
    THSCustomControl::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_VSCROLL;
    if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_HSCROLL;
    Params.ClassStyle = CS_DBLCLKS;
    UpdateParamsWithBorderStyle(Params, FBorderStyle, true);
}

void TCustomHSMemo::DestroyWnd() {
    THSCustomControl::DestroyWnd();
    // The text lives in the source; it must not become the next window's caption.
    FText.clear();
}

namespace {
// The procedure the memo's window had before it took characters in Unicode form, as a procedure
// handle that converts messages back to their code-page form.
WNDPROC MemoPreviousWndProc = nullptr;
WNDPROC MemoAnsiWndProc = nullptr;
} // namespace

// The memo's window is a Unicode window only for its characters: a character the code page has
// goes on to the memo's own procedure as a code-page character, as before; one it lacks, which the
// code-page form would have turned into '?', is typed by the memo itself. Everything else goes on
// converted to its code-page form.
LRESULT CALLBACK TCustomHSMemo::UnicodeWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* M = dynamic_cast<TCustomHSMemo*>(TWinControl::FromHandle(Wnd));
    if (M && (Msg == WM_CHAR || Msg == WM_IME_CHAR || Msg == WM_UNICHAR)) {
        if (Msg == WM_UNICHAR && WParam == UNICODE_NOCHAR)
            return TRUE;
        uint32_t CodePoint = uint32_t(WParam);
        if (Msg != WM_UNICHAR && CodePoint >= 0xD800 && CodePoint <= 0xDBFF) {
            M->FHighSurrogate = uint16_t(CodePoint);
            return 0;
        }
        if (Msg != WM_UNICHAR && CodePoint >= 0xDC00 && CodePoint <= 0xDFFF) {
            const uint32_t High = std::exchange(M->FHighSurrogate, uint16_t(0));
            if (!High)
                return 0;
            CodePoint = 0x10000 + ((High - 0xD800) << 10) + (CodePoint - 0xDC00);
        }
        char Byte;
        if (TextCodePage::FromUnicode(CodePoint, Byte))
            return CallWindowProcA(MemoAnsiWndProc, Wnd, WM_CHAR, WPARAM(uint8_t(Byte)), LParam);
        M->TypeUnicodeChar(CodePoint);
        return 0;
    }
    return CallWindowProcW(MemoPreviousWndProc, Wnd, Msg, WParam, LParam);
}

void TCustomHSMemo::CreateHandleDone() {
    THSCustomControl::CreateHandleDone();
    MemoAnsiWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Handle(), GWLP_WNDPROC));
    MemoPreviousWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomHSMemo::UnicodeWndProc)));
    FontOnChange();
    UpdateLineNumbersWidth();
    UpdateScrollSize();
    UpdateScrollPos();
}

void TCustomHSMemo::WndProc(TMessage& Message) {
    TCustomMemoSource* S = GetSource();
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (WantTabs() ? DLGC_WANTTAB : 0);
        return;
    case WM_SETFOCUS:
        THSCustomControl::WndProc(Message);
        if (NotifySource(WM_SETFOCUS))
            DoSetFocus();
        return;
    case WM_KILLFOCUS:
        THSCustomControl::WndProc(Message);
        DoKillFocus();
        // The keyboard gone (to a box, another window or another program), a press under way
        // here ends: its release may go there.
        if (FMouseState != msmIdle)
            CancelMouseMode();
        return;
    case WM_CLEAR:
        S->Clear();
        return;
    case WM_COPY:
        CopyToClipboard();
        return;
    case WM_CUT:
        CutToClipboard();
        return;
    case WM_PASTE:
        PasteFromClipboard();
        return;
    case WM_UNDO:
    case EM_UNDO:
        S->Undo();
        Message.Result = 1;
        return;
    case EM_CANUNDO:
        Message.Result = S->UndoAvailable() ? 1 : 0;
        return;
    case EM_EMPTYUNDOBUFFER:
        S->ClearUndoBuffer();
        return;
    case EM_GETLINECOUNT:
        Message.Result = S->GetStrCount();
        return;
    case EM_LINEINDEX: {
        int32_t Line = int32_t(Message.WParam);
        if (Line == -1)
            Line = S->GetCurLine();
        int64_t Sum = 0;
        for (int32_t I = 0; I < Line && I < S->GetStrCount(); ++I)
            Sum += int64_t(S->Strings().Get(I).size());
        Message.Result = LRESULT(Sum);
        return;
    }
    case EM_GETLINE: {
        const int32_t Line = int32_t(Message.WParam);
        auto* Buffer = reinterpret_cast<char*>(Message.LParam);
        Message.Result = 0;
        if (!Buffer || Line < 0 || Line >= S->GetStrCount())
            return;
        uint16_t Size = 0;
        std::memcpy(&Size, Buffer, sizeof(Size));
        if (Size == 0)
            return;
        const std::string Text = S->Strings().Get(Line);
        const size_t N = std::min<size_t>(Text.size(), Size);
        if (N == 0) {
            Buffer[0] = 0;
            return;
        }
        std::memcpy(Buffer, Text.data(), N);
        Message.Result = LRESULT(N);
        return;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = LRESULT(GetText().size());
        return;
    case WM_LBUTTONDBLCLK:
        // The platform pairs two presses in this window; a first press that a box or the
        // activation's own work took before the memo could place the caret by it (the memo read it
        // after its release) is no first click here, and this press is only a press.
        if (!PairsWithFirstPress(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))) {
            Message.Msg = WM_LBUTTONDOWN;
            break;
        }
        // The source may take the double click (a jump to a message line); MouseDown marks.
        if (!NotifySource(WM_LBUTTONDBLCLK))
            return;
        break;
    case WM_CANCELMODE:
        CancelMouseMode();
        break;
    case WM_CAPTURECHANGED:
        // Only another window taking the mouse ends the press: the capture let go at the button's
        // release (here or by the control's own click handling) comes with the release itself.
        if (FMouseState != msmIdle && Message.LParam != 0 &&
            reinterpret_cast<HWND>(Message.LParam) != Handle())
            CancelMouseMode();
        break;
    case WM_TIMER:
        if (Message.WParam == kMemoSelTimer) {
            DoSelTimer();
        } else if (Message.WParam == kMemoHintTimer) {
            KillHintTimer();
            PopupHintBox();
        }
        return;
    case WM_SETCURSOR:
        if (WMSetCursor(Message))
            return;
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        return;
    case WM_RBUTTONUP:
        WMRButtonUp(Message);
        return;
    case CM_MOUSELEAVE:
        THSCustomControl::WndProc(Message);
        HidePopupHint();
        return;
    case WM_MOUSEWHEEL:
        MouseWheel(int16_t(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    case WM_VSCROLL:
        ModifyScrollBar(1, LOWORD(Message.WParam), HandleAllocated() ? GetScrollPosEx(Handle(), SB_VERT) : 0);
        VerticalScroll(LOWORD(Message.WParam));
        return;
    case WM_HSCROLL:
        ModifyScrollBar(0, LOWORD(Message.WParam), HandleAllocated() ? GetScrollPosEx(Handle(), SB_HORZ) : 0);
        return;
    case WM_SIZE:
        THSCustomControl::WndProc(Message);
        // The room for the text changes without new bounds too, as a scroll bar comes or goes.
        if (FWordWrapList)
            RewrapForNewWidth();
        DoBoundsChanged();
        return;
    case CM_MEMOOPTIONSUPDATE:
        if (FUseGlobalOptions)
            LoadGlobalOptions();
        return;
    default:
        break;
    }
    THSCustomControl::WndProc(Message);
}

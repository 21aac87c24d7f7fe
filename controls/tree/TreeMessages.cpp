// The tree's window messages, and hit testing: which part of which node lies under a point.
#include "controls/tree/HSTree.h"
#include "controls/tree/HSToolTip.h"

#include <windowsx.h>

#include <cstdlib>
// windowsx.h names window walks like our node walks.
#undef GetFirstChild
#undef GetNextSibling
#undef GetPrevSibling
#undef GetLastChild

// --- window messages --------------------------------------------------------------------------

void THSCustomTreeView::WndProc(TMessage& Message) {
    if (IsDestroying()) {
        TWinControl::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_PAINT: {
        if (Message.WParam) {
            RECT R = GetDrawRect();
            if (FLockCount == 0)
                Paint(reinterpret_cast<HDC>(Message.WParam), R);
            Message.Result = 0;
            return;
        }
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(FHandle, &PS);
        struct End {
            HWND W;
            PAINTSTRUCT& PS;
            ~End() { EndPaint(W, &PS); }
        } Guard{FHandle, PS};
        if (FLockCount == 0)
            Paint(DC, PS.rcPaint);
        Message.Result = 0;
        return;
    }
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_VSCROLL:
        if (!Message.LParam) {
            WMVScroll(LOWORD(Message.WParam));
            Message.Result = 0;
            return;
        }
        break;
    case WM_HSCROLL:
        if (!Message.LParam) {
            WMHScroll(LOWORD(Message.WParam));
            Message.Result = 0;
            return;
        }
        break;
    case WM_TIMER:
        OnTimer(static_cast<int>(Message.WParam));
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL: {
        FWheelRemainder += static_cast<short>(HIWORD(Message.WParam));
        int Units = FWheelRemainder / WHEEL_DELTA;
        if (Units != 0) {
            FWheelRemainder -= Units * WHEEL_DELTA;
            UINT Lines = 3;
            SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
            // With the system set to scroll a screen per notch the count is WHEEL_PAGESCROLL, which
            // taken as a line count would be -1 and scroll one line against the wheel.
            if (Lines == WHEEL_PAGESCROLL) {
                for (int I = 0; I < std::abs(Units); ++I)
                    WMVScroll(Units > 0 ? SB_PAGEUP : SB_PAGEDOWN);
            } else {
                ScrollByLines(-Units * static_cast<int>(Lines));
            }
        }
        Message.Result = 0;
        return;
    }
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_SETFOCUS:
        TWinControl::WndProc(Message);
        if (!Selected() && FTopItem && FLockCount == 0)
            SetSelected(FTopItem);
        RepaintSelection();
        return;
    case WM_KILLFOCUS:
        TWinControl::WndProc(Message);
        DoCancelMode();
        StopTimer(4);
        RepaintSelection();
        return;
    case WM_SIZE:
        TWinControl::WndProc(Message);
        if (FLockCount == 0) {
            UpdateScroll(true, true);
            if (FRowSelect)
                Invalidate();
        }
        return;
    case WM_SHOWWINDOW:
        // A tip must not stay on screen over a tree that was hidden under it.
        TWinControl::WndProc(Message);
        if (FToolTip) {
            if (Message.WParam) {
                CreateToolTips();
            } else {
                FToolTip->SetNode(nullptr);
                FToolTip->DestroyToolTipWindow();
            }
        }
        return;
    case WM_MOUSELEAVE:
        FTrackingLeave = false;
        if (FHotNode) {
            THSTreeNode* Old = FHotNode;
            FHotNode = nullptr;
            Old->Invalidate(NodePart(npText));
        }
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LOWORD(Message.LParam) == HTCLIENT) {
            POINT P;
            GetCursorPos(&P);
            P = ScreenToClient(P);
            UpdateCursorAt(P.x, P.y);
            if (FHandCursor) {
                ::SetCursor(LoadCursorA(nullptr, IDC_HAND));
                Message.Result = 1;
                return;
            }
        }
        break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // Only another window taking the mouse cancels: a plain release comes with the button's
        // release, which ends the click or drag itself.
        if (Message.Msg == WM_CANCELMODE ||
            (!FReleasingCapture && Message.LParam != 0 && reinterpret_cast<HWND>(Message.LParam) != FHandle))
            DoCancelMode();
        break;
    case WM_LBUTTONDBLCLK:
        DoDblClick(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam),
                   MouseFlagsToShiftState(Message.WParam));
        Message.Result = 0;
        return;
    case WM_KEYDOWN:
        if (FSelectFrame && Message.WParam != VK_ESCAPE) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_CHAR:
        if (FSelectFrame && Message.WParam != VK_ESCAPE) {
            Message.Result = 0;
            return;
        }
        break;
    case DM_HIDE:
        DMHide();
        return;
    case DM_CANCELCHANGES:
        EndEditNodeInternal(true, false);
        return;
    case DM_SAVECHANGES:
        EndEditNodeInternal(false, false);
        return;
    case DM_KILLFOCUS:
        RepaintSelection();
        EndEditNodeInternal(false, true);
        return;
    }
    TWinControl::WndProc(Message);
}

bool THSCustomTreeView::WantsKey(const MSG& Msg) {
    switch (Msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    case VK_ESCAPE:
        return FSelectFrame || FDragging;
    }
    return TWinControl::WantsKey(Msg);
}

void THSCustomTreeView::RepaintSelection() {
    for (THSTreeNode* N : FSelections)
        N->Invalidate(AllNodeParts);
    if (FFocused)
        FFocused->Invalidate(NodePart(npText));
    if (FDropTarget)
        InvalidateNodeRow(FDropTarget);
}

void THSCustomTreeView::ReleaseMouse() {
    if (!HandleAllocated() || GetCapture() != FHandle)
        return;
    FReleasingCapture = true;
    ReleaseCapture();
    FReleasingCapture = false;
}

void THSCustomTreeView::DoCancelMode() {
    if (FSelectFrame)
        MouseSelectCancel();
    if (FDragging)
        FinishDrag(false, 0, 0);
    FDownNode = nullptr;
    FDragStartFlag = false;
}

// --- hit testing ------------------------------------------------------------------------------

THSHitTests THSCustomTreeView::GetHitTest(int X, int Y, THSTreeNode** NodeOut) {
    if (NodeOut)
        *NodeOut = nullptr;
    THSHitTests Result = 0;
    RECT H = GetHitTestRect();
    if (Y < H.top)
        Result |= HitBit(dhtAbove);
    else if (Y >= H.bottom)
        Result |= HitBit(dhtBelow);
    if (X < H.left)
        Result |= HitBit(dhtToLeft);
    else if (X > H.right)
        Result |= HitBit(dhtToRight);
    if (Result)
        return Result;
    if (IsDestroying())
        return HitBit(dhtNowhere);
    THSTreeNode* Node = nullptr;
    int Top = GetDrawRect().top;
    for (THSTreeNode* N = FTopItem; N && Top <= Y; N = N->GetNextVisible()) {
        int Hgt = N->GetHeight();
        if (Y >= Top && Y < Top + Hgt) {
            Node = N;
            break;
        }
        Top += Hgt;
    }
    if (!Node)
        return HitBit(dhtNowhere);
    if (NodeOut)
        *NodeOut = Node;
    TNodeDispInfo Info;
    Node->GetNodeDispInfoByPos(NodeLeft(Node), Top, Info);
    POINT P{X, Y};
    RECT D = GetDrawRect();
    static const THSHitTest PartHits[6] = {dhtOnIndent,    dhtOnButton, dhtOnCheckBox,
                                           dhtOnStateIcon, dhtOnIcon,   dhtOnLabel};
    bool Found = false;
    for (int P6 = 0; P6 < 6; ++P6) {
        if (PtInRect(&Info.Parts[P6], P) && PtInRect(&D, P)) {
            Result = HitBit(PartHits[P6]);
            Found = true;
            break;
        }
    }
    if (!Found)
        Result = GetAnotherHitTest(P, Info);
    if ((Result & HitBit(dhtOnButton)) && !Node->HasChildren())
        Result = HitBit(dhtOnIndent);
    if (Result & HitBit(dhtOnCheckBox)) {
        SIZE S = CheckBoxSize();
        const RECT& C = Info.Parts[npCheckBox];
        int W = S.cx - 1, Hh = S.cy - 1;
        RECT Box{C.left + (C.right - C.left - W) / 2, C.top + (C.bottom - C.top - Hh) / 2, 0, 0};
        Box.right = Box.left + W;
        Box.bottom = Box.top + Hh;
        if (!PtInRect(&Box, P))
            Result = 0;
    }
    if (Result & (HitBit(dhtOnItem) | HitBit(dhtOnStateIcon) | HitBit(dhtOnIcon) | HitBit(dhtOnLabel) |
                  HitBit(dhtOnRight)))
        Result |= HitBit(dhtOnItem);
    return Result;
}

THSHitTests THSCustomTreeView::GetAnotherHitTest(POINT, const TNodeDispInfo&) {
    return 0;
}

THSHitTests THSCustomTreeView::GetHitTestAtCursor(THSTreeNode** Node) {
    POINT P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    return GetHitTest(P.x, P.y, Node);
}

THSTreeNode* THSCustomTreeView::GetNodeAt(int X, int Y) {
    THSTreeNode* N = nullptr;
    THSHitTests H = GetHitTest(X, Y, &N);
    RECT D = GetDrawRect();
    if ((H & HitBit(dhtOnItem)) && X >= D.left && X < D.right)
        return N;
    return nullptr;
}

THSTreeNode* THSCustomTreeView::GetNodeAtCursor() {
    POINT P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    return GetNodeAt(P.x, P.y);
}

uint16_t THSCustomTreeView::GetHitTestInfoAt(int X, int Y) {
    THSHitTests H = GetHitTest(X, Y);
    static const THSHitTest Order[12] = {dhtAbove,    dhtBelow,       dhtNowhere,  dhtOnItem,
                                         dhtOnButton, dhtOnIcon,      dhtOnIndent, dhtOnLabel,
                                         dhtOnRight,  dhtOnStateIcon, dhtToLeft,   dhtToRight};
    uint16_t R = 0;
    for (int I = 0; I < 12; ++I)
        if (H & HitBit(Order[I]))
            R = static_cast<uint16_t>(R | (1u << I));
    return R;
}

uint16_t THSCustomTreeView::GetHitTestInfoAtCursor() {
    POINT P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    return GetHitTestInfoAt(P.x, P.y);
}

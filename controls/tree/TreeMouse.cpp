// The tree's mouse: clicks and double clicks, hot tracking, tooltips, the right-click highlight,
// rubber-band selection, and scrolling at the edges while a frame or a drag is under way.
#include "controls/tree/HSTree.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/tree/HSToolTip.h"

// --- mouse ------------------------------------------------------------------------------------

void THSCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        FHadFocus = TreeHasFocus();
        if (!FHadFocus && CanFocus())
            SetFocus();
        if (IsEditing())
            EndEditNode(false);
        THSTreeNode* N = nullptr;
        THSHitTests H = GetHitTest(X, Y, &N);
        FPrevSelected = Selected();
        if (FDragging)
            FinishDrag(false, X, Y);
        FDownPoint = POINT{X, Y};
        FDownNode = (H & HitBit(dhtOnItem)) ? N : nullptr;
        FDragStartFlag = FDownNode != nullptr;
        SetCapture(FHandle);
        if ((H & HitBit(dhtOnItem)) && N) {
            if (FAutoExpand) {
                THSTreeNode* Prev = Selected();
                if (Prev && Prev != N && !N->HasAsParent(Prev))
                    Prev->Collapse(false);
                if (N->Expanded())
                    N->Collapse(false);
                else
                    N->Expand(false);
            }
            if (FMultiSelect && (Shift & ssCtrl)) {
                bool Sel = !N->Selected();
                N->SetSelected(Sel);
                // A node refused (one under another parent with SelectOnlySiblings) takes neither
                // the focus nor the place of the selected node.
                if (Sel && N->Selected()) {
                    N->SetFocused(true);
                    FAnchor = N;
                }
                if (N->Selected() == Sel)
                    Change(N);
            } else if (FMultiSelect && (Shift & ssShift)) {
                ProcessShiftSelect(N);
                Change(N);
            } else if (FMultiSelect && FAllowMultiDrag && N->Selected()) {
                N->SetFocused(true);
            } else {
                SetSelected(N);
            }
        } else if ((H & HitBit(dhtOnButton)) && N) {
            if (N->Expanded())
                N->Collapse(false);
            else
                N->Expand(false);
        } else if ((H & HitBit(dhtOnCheckBox)) && N && N->NodeType() != ntNone) {
            N->SwitchToNextState();
            DoCheckClick(N);
        } else if (FMultiSelect && !(H & HitBit(dhtAbove))) {
            MouseSelectBegin(X, Y);
        }
    } else if (Button == TMouseButton::mbRight) {
        StopTimer(4);
        if (!FDragging) {
            FDownPoint = POINT{X, Y};
            THSTreeNode* N = GetNodeAt(X, Y);
            if (FRightClickSelect && N)
                HighlightNode(N);
        }
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void THSCustomTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        UnHighlightNode();
        ReleaseMouse();
        bool WasFrame = FSelectFrame;
        if (FSelectFrame)
            MouseSelectCancel();
        if (FDragging) {
            FinishDrag(true, X, Y);
        } else if (!WasFrame && (Shift & (ssShift | ssCtrl | ssAlt)) == 0 && FDownNode) {
            THSTreeNode* Up = nullptr;
            THSHitTests H = GetHitTest(X, Y, &Up);
            bool OnLabel = (H & HitBit(dhtOnLabel)) != 0;
            if (FHadFocus && OnLabel && FDownNode == FPrevSelected && Up == FDownNode)
                TryEditNode();
            else
                StopTimer(4);
        }
        FDownNode = nullptr;
        FDragStartFlag = false;
    } else if (Button == TMouseButton::mbRight) {
        UnHighlightNode();
        if (FHotNode) {
            THSTreeNode* Old = FHotNode;
            FHotNode = nullptr;
            Old->Invalidate(NodePart(npText));
        }
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void THSCustomTreeView::DoDblClick(int X, int Y, TShiftState Shift) {
    StopTimer(4);
    THSTreeNode* N = nullptr;
    THSHitTests H = GetHitTest(X, Y, &N);
    if ((H & HitBit(dhtOnItem)) && N) {
        if (N->Expanded())
            N->Collapse(false);
        else
            N->Expand(false);
    } else if ((H & HitBit(dhtOnIndent)) && N) {
        // The ancestor whose indent cell holds the point: a double click on a line collapses it.
        TNodeDispInfo Info;
        if (N->GetNodeDispInfo(Info)) {
            int Right = Info.Parts[npLines].right;
            THSTreeNode* Hit = nullptr;
            if (X >= Info.Parts[npButton].left && X < Info.Parts[npButton].right)
                Hit = N->Parent();
            for (THSTreeNode* A = N->Parent(); A && !Hit; A = A->Parent()) {
                int W = A->GetIndent();
                if (X >= Right - W && X < Right)
                    Hit = A->Parent();
                Right -= W;
            }
            if (Hit)
                Hit->Collapse(false);
        }
    } else {
        MouseDown(TMouseButton::mbLeft, static_cast<TShiftState>(Shift | ssDouble), X, Y);
    }
    FHadFocus = true;
    DblClick();
}

void THSCustomTreeView::MouseMove(TShiftState Shift, int X, int Y) {
    UnHighlightNode();
    if (!FTrackingLeave && HandleAllocated()) {
        TRACKMOUSEEVENT T{sizeof(T), TME_LEAVE, FHandle, 0};
        FTrackingLeave = TrackMouseEvent(&T) != FALSE;
    }
    UpdateHotTrack();
    UpdateToolTip();
    bool Far = FDownPoint.x == INT_MAX || std::abs(X - FDownPoint.x) >= 5 || std::abs(Y - FDownPoint.y) >= 5;
    if (Far) {
        if (FSelectFrame) {
            MouseSelectProcess(X, Y);
        } else if (DragMode() == dmAutomatic && !FDragging && (Shift & ssLeft) && FDownNode &&
                   FDragStartFlag) {
            FDownPoint = POINT{INT_MAX, INT_MAX};
            DoStartDrag();
        }
    }
    if (FDragging)
        DragOverAt(X, Y);
    TWinControl::MouseMove(Shift, X, Y);
}

void THSCustomTreeView::UpdateCursorAt(int X, int Y) {
    FHandCursor = FHotTrack && !FMultiLineNodes && GetNodeAt(X, Y) != nullptr;
}

void THSCustomTreeView::UpdateHotTrack() {
    if (!FHotTrack || FMultiLineNodes || FDragging || !HandleAllocated())
        return;
    THSTreeNode* N = GetNodeAtCursor();
    if (N == FHotNode)
        return;
    THSTreeNode* Old = FHotNode;
    FHotNode = N;
    if (Old)
        Old->Invalidate(NodePart(npText));
    if (N)
        N->Invalidate(NodePart(npText));
}

void THSCustomTreeView::UpdateToolTip() {
    if (!FToolTip || !HandleAllocated())
        return;
    if (!AllowShowToolTip()) {
        FToolTip->SetNode(nullptr);
        return;
    }
    THSTreeNode* N = nullptr;
    THSHitTests H = GetHitTestAtCursor(&N);
    FToolTip->SetNode((H & HitBit(dhtOnItem)) ? N : nullptr);
}

// --- right-click highlight --------------------------------------------------------------------

void THSCustomTreeView::HighlightNode(THSTreeNode* Node) {
    TRightClickAction Action = raSelect;
    DoRightClickNode(Node, Action);
    if (Action == raMakeSelected)
        SetSelected(Node);
    if (!Node->Selected() && Node != Selected() && Action != raNothing)
        DeselectPrevious(nullptr);
    FRightClickNode = Node;
    SetNodeSelectedFlag(Node, true);
}

void THSCustomTreeView::UnHighlightNode() {
    if (!FRightClickNode)
        return;
    THSTreeNode* N = FRightClickNode;
    FRightClickNode = nullptr;
    bool InList = std::find(FSelections.begin(), FSelections.end(), N) != FSelections.end();
    if (!InList)
        SetNodeSelectedFlag(N, false);
    // The focused node is selected again in full, not only drawn so: a right click that cleared
    // the selection must not leave a node that looks selected but is missing from Selections.
    if (FFocused) {
        SetNodeSelectedFlag(FFocused, true);
        AddToSelection(FFocused);
    }
}

// --- rubber-band selection --------------------------------------------------------------------

int THSCustomTreeView::ContentTopOfTopItem() {
    int Y = 0;
    for (THSTreeNode* N = GetFirstVisibleNode(); N && N != FTopItem; N = N->GetNextVisible())
        Y += N->GetHeight();
    return Y;
}

void THSCustomTreeView::MouseSelectBegin(int X, int Y) {
    StopTimer(4);
    FSelectFrame = true;
    int Base = ContentTopOfTopItem();
    FFrameStart = POINT{X + FHorzOffset, Y + Base};
    FFrameEnd = FFrameStart;
}

void THSCustomTreeView::PaintSelectFrame() {
    if (!HandleAllocated())
        return;
    HDC DC = GetDC(FHandle);
    int Base = ContentTopOfTopItem();
    RECT R{std::min(FFrameStart.x, FFrameEnd.x) - FHorzOffset, std::min(FFrameStart.y, FFrameEnd.y) - Base,
           std::max(FFrameStart.x, FFrameEnd.x) - FHorzOffset, std::max(FFrameStart.y, FFrameEnd.y) - Base};
    SetTextColor(DC, RGB(255, 255, 255));
    SetBkColor(DC, RGB(0, 0, 0));
    if (R.right == R.left)
        ++R.right;
    if (R.bottom == R.top)
        ++R.bottom;
    ::DrawFocusRect(DC, &R);
    ReleaseDC(FHandle, DC);
    FFrameShown = !FFrameShown;
}

void THSCustomTreeView::MouseSelectProcess(int X, int Y) {
    RECT C = GetDrawRect();
    if (FAutoScroll && !PtInRect(&C, POINT{X, Y}))
        StartTimer(2, 10);
    RECT H = GetHitTestRect();
    X = std::clamp<int>(X, H.left, H.right);
    Y = std::clamp<int>(Y, H.top, H.bottom);
    int Base = ContentTopOfTopItem();
    POINT P{X + FHorzOffset, Y + Base};
    if (FFrameShown && P.x == FFrameEnd.x && P.y == FFrameEnd.y)
        return;
    RECT R{std::min(FFrameStart.x, P.x), std::min(FFrameStart.y, P.y), std::max(FFrameStart.x, P.x),
           std::max(FFrameStart.y, P.y)};
    std::vector<THSTreeNode*> Hit;
    int Top = 0;
    for (THSTreeNode* N = GetFirstVisibleNode(); N && Top < R.bottom + 1; N = N->GetNextVisible()) {
        int Hgt = N->GetHeight();
        TNodeDispInfo Info;
        N->GetNodeDispInfoByPos(NodeLeft(N), 0, Info);
        RECT T = Info.Parts[npText];
        T.left += FHorzOffset;
        T.right += FHorzOffset;
        if (FRowSelect)
            T.right = std::max<LONG>(T.right, C.right + FHorzOffset);
        T.top = Top;
        T.bottom = Top + Hgt;
        bool Meets = (T.top >= R.top && T.top < R.bottom && R.left >= T.left && R.left < T.right) ||
                     (R.top >= T.top && R.top < T.bottom &&
                      ((R.left >= T.left && R.left < T.right) || (R.right >= T.left && R.right < T.right))) ||
                     (R.top >= T.top && R.top < T.bottom && T.left >= R.left && T.left < R.right);
        if (!Meets) {
            RECT I;
            Meets = IntersectRect(&I, &T, &R) != FALSE;
        }
        if (Meets)
            Hit.push_back(N);
        Top += Hgt;
    }
    if (FFrameShown)
        PaintSelectFrame();
    {
        TSelectionHold Hold(this);
        std::vector<THSTreeNode*> Old(FSelections);
        for (THSTreeNode* N : Old)
            if (std::find(Hit.begin(), Hit.end(), N) == Hit.end())
                N->SetSelected(false);
        for (THSTreeNode* N : Hit)
            if (!N->Selected()) {
                SetNodeSelectedFlag(N, true);
                AddToSelection(N);
            }
        if (!Hit.empty() && !FFocused)
            Hit.front()->SetFocused(true);
    }
    FFrameEnd = P;
    PaintSelectFrame();
}

void THSCustomTreeView::MouseSelectUpdate(THSTreeNode* Node) {
    // Rows inserted above the start point push the frame down with them.
    int Base = 0;
    for (THSTreeNode* N = GetFirstVisibleNode(); N && N != Node; N = N->GetNextVisible())
        Base += N->GetHeight();
    if (Base < FFrameStart.y) {
        int H = Node->GetHeight();
        FFrameStart.y += H;
        FFrameEnd.y += H;
    }
}

void THSCustomTreeView::MouseSelectCancel() {
    if (FFrameShown)
        PaintSelectFrame();
    FSelectFrame = false;
    FFrameShown = false;
    StopTimer(2);
}

void THSCustomTreeView::ProcessScrollTimer() {
    POINT P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    RECT C = GetDrawRect();
    if (FSelectFrame) {
        int Dist = 0;
        if (P.x < C.left) {
            Scroll(smLineLeft);
            Dist = C.left - P.x;
        } else if (P.x >= C.right) {
            Scroll(smLineRight);
            Dist = P.x - C.right;
        }
        if (P.y < C.top) {
            Scroll(smLineUp);
            Dist = std::max<int>(Dist, C.top - P.y);
        } else if (P.y >= C.bottom) {
            Scroll(smLineDown);
            Dist = std::max<int>(Dist, P.y - C.bottom);
        }
        MouseSelectProcess(P.x, P.y);
        if (FAutoScroll || !PtInRect(&C, P))
            RestartTimer(2, std::max(1, 100 - Dist));
        else
            StopTimer(2);
        return;
    }
    if ((FDragging || FDragOver) && PtInRect(&C, P)) {
        int ZoneX = (C.right - C.left) < 20 ? (C.right - C.left) / 2 : 10;
        int ZoneY = (C.bottom - C.top) < 20 ? (C.bottom - C.top) / 2 : 10;
        THSTreeNode* OldTop = FTopItem;
        int OldOffset = FHorzOffset;
        if (P.x < C.left + ZoneX)
            Scroll(smLineLeft);
        else if (P.x >= C.right - ZoneX)
            Scroll(smLineRight);
        if (P.y < C.top + ZoneY)
            Scroll(smLineUp);
        else if (P.y >= C.bottom - ZoneY)
            Scroll(smLineDown);
        bool Moved = OldTop != FTopItem || OldOffset != FHorzOffset;
        if (Moved && FAutoScroll) {
            RECT Inner = C;
            InflateRect(&Inner, -5, -5);
            RestartTimer(2, PtInRect(&Inner, P) ? 100 : 10);
            UpdateDropTarget(P.x, P.y);
        } else {
            StopTimer(2);
        }
        return;
    }
    StopTimer(2);
}

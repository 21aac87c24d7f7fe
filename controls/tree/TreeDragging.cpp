// Dragging nodes: the drag image over the tree, the drop target, and expanding a node held under
// the drag.
#include "controls/tree/HSTree.h"

#include <commctrl.h>

// --- dragging nodes ---------------------------------------------------------------------------

void THSCustomTreeView::DoStartDrag() {
    FDragging = true;
    TWinControl::DoStartDrag();
    StopTimer(4);
    UpdateToolTip();
    if (FHotNode) {
        THSTreeNode* Old = FHotNode;
        FHotNode = nullptr;
        Old->Invalidate(NodePart(npText));
    }
    FLastDropTarget = nullptr;
    SetKeyboardHook();
    FillDragImage();
    if (TImageList* Images = GetDragImages(); Images && HandleAllocated()) {
        POINT P;
        GetCursorPos(&P);
        RECT W;
        GetWindowRect(FHandle, &W);
        FDragImageHidden = 0;
        FDragImageShown = ImageList_BeginDrag(Images->Handle(), 0, 0, 0) &&
                          ImageList_DragEnter(FHandle, P.x - W.left, P.y - W.top);
    }
    if (GetCapture() != FHandle)
        SetCapture(FHandle);
}

void THSCustomTreeView::DragOverAt(int X, int Y) {
    const TDragState State = FDragOver ? TDragState::dsDragMove : TDragState::dsDragEnter;
    FDragOver = true;
    if (FDragImageShown) {
        POINT P{X, Y};
        ::ClientToScreen(FHandle, &P);
        RECT W;
        GetWindowRect(FHandle, &W);
        ImageList_DragMove(P.x - W.left, P.y - W.top);
    }
    UpdateDropTarget(X, Y);
    RECT C = GetDrawRect();
    POINT P{X, Y};
    if (PtInRect(&C, P)) {
        RECT Inner = C;
        InflateRect(&Inner, -10, -10);
        if (FAutoScroll && !PtInRect(&Inner, P))
            StartTimer(2, 100);
        if (FDropTarget && FDropTarget->HasChildren() && FExpandOnDrag && !FDropTarget->Expanded() &&
            FDragExpandNode != FDropTarget) {
            FDragExpandNode = FDropTarget;
            RestartTimer(3, FDragExpandDelay);
        }
    }
    bool Accept = false;
    if (OnDragOver)
        OnDragOver(this, this, X, Y, State, Accept);
    FDragAccepted = Accept;
    ::SetCursor(CursorHandle(Accept ? DragCursor() : crNoDrop));
}

void THSCustomTreeView::UpdateDropTarget(int X, int Y) {
    if (!FDragging)
        return;
    THSTreeNode* N = nullptr;
    GetHitTest(X, Y, &N);
    if (N && N != FDropTarget) {
        N->SetDropTarget(true);
        FLastDropTarget = N;
    }
}

void THSCustomTreeView::FinishDrag(bool Drop, int X, int Y) {
    if (!FDragging)
        return;
    StopTimer(2);
    StopTimer(3);
    FDragExpandNode = nullptr;
    THSTreeNode* Target = FDropTarget ? FDropTarget : FLastDropTarget;
    if (FDropTarget)
        FDropTarget->SetDropTarget(false);
    FDragging = false;
    FDragOver = false;
    ReleaseMouse();
    if (Drop && FDragAccepted && OnDragDrop) {
        FDropNode = Target;
        struct Clear {
            THSTreeNode*& N;
            ~Clear() { N = nullptr; }
        } C{FDropNode};
        OnDragDrop(this, this, X, Y);
    }
    const bool Dropped = Drop && FDragAccepted;
    FDragAccepted = false;
    DoEndDrag(Dropped ? this : nullptr, Dropped ? X : 0, Dropped ? Y : 0);
}

void THSCustomTreeView::DoEndDrag(TObject* Target, int X, int Y) {
    FLastDropTarget = nullptr;
    if (FDragImageShown) {
        FDragImageShown = false;
        ImageList_DragLeave(FHandle);
        ImageList_EndDrag();
    }
    FDragImageHidden = 0;
    struct TUnhook {
        THSCustomTreeView* T;
        ~TUnhook() {
            T->RemoveKeyboardHook();
            if (T->FDragImages)
                T->FDragImages->Clear();
        }
    } Unhook{this};
    TWinControl::DoEndDrag(Target, X, Y);
}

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
    FollowDragAt(X, Y);
    bool Accept = false;
    if (OnDragOver)
        OnDragOver(this, this, X, Y, State, Accept);
    FDragAccepted = Accept;
    ::SetCursor(CursorHandle(Accept ? DragCursor() : crNoDrop));
}

// The drop target follows the point; near an edge the tree scrolls, and a node held under the
// drag opens after a while.
void THSCustomTreeView::FollowDragAt(int X, int Y) {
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
}

void THSCustomTreeView::LeaveDragOver() {
    StopTimer(2);
    StopTimer(3);
    FDragExpandNode = nullptr;
    if (FDropTarget)
        FDropTarget->SetDropTarget(false);
    FDragOver = false;
}

// Another control of the program dragged over the tree (the tree's own drags come through
// DragOverAt): the node under the point is the drop target while the drag stays.
void THSCustomTreeView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    if (State == TDragState::dsDragLeave) {
        if (FDropTarget)
            FLastDropTarget = FDropTarget;
        TWinControl::DragOver(Source, X, Y, State, Accept);
        LeaveDragOver();
        return;
    }
    FDragOver = true;
    FollowDragAt(X, Y);
    TWinControl::DragOver(Source, X, Y, State, Accept);
}

// A handler of the drop reads the node it landed on through DropTarget.
void THSCustomTreeView::DragDrop(TObject* Source, int X, int Y) {
    FDropNode = FDropTarget ? FDropTarget : FLastDropTarget;
    LeaveDragOver();
    struct Clear {
        THSCustomTreeView* T;
        ~Clear() { T->FDropNode = T->FLastDropTarget = nullptr; }
    } C{this};
    TWinControl::DragDrop(Source, X, Y);
}

void THSCustomTreeView::UpdateDropTarget(int X, int Y) {
    if (!FDragOver)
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
    THSTreeNode* Target = FDropTarget ? FDropTarget : FLastDropTarget;
    LeaveDragOver();
    FDragging = false;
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

// The tree's selection: the focused node, the selected nodes and the anchor of a range, the
// delayed change event, and the drop target.
#include "controls/tree/HSTree.h"

#include <algorithm>

// --- selection --------------------------------------------------------------------------------

THSTreeNode* THSCustomTreeView::Selected() const {
    if (FFocused)
        return FFocused;
    if (FLockCount > 0)
        return FWaitSelect;
    return nullptr;
}

void THSCustomTreeView::SetNodeSelectedFlag(THSTreeNode* Node, bool Value) {
    if (Node->Selected() == Value)
        return;
    Node->SetStateBit(nsSelected, Value);
    TNodeParts Parts = NodePart(npText);
    if (Node->ImageIndex() != Node->SelectedIndex())
        Parts |= NodePart(npImage);
    Node->Invalidate(Parts);
}

void THSCustomTreeView::AddToSelection(THSTreeNode* Node) {
    if (std::find(FSelections.begin(), FSelections.end(), Node) == FSelections.end()) {
        FSelections.push_back(Node);
        DoSelectionChanged();
    }
}

void THSCustomTreeView::RemoveFromSelection(THSTreeNode* Node) {
    auto It = std::find(FSelections.begin(), FSelections.end(), Node);
    if (It != FSelections.end()) {
        FSelections.erase(It);
        if (!IsDestroying())
            DoSelectionChanged();
    }
    if (FAnchor == Node) {
        FAnchor = nullptr;
        if (FSelections.size() >= 2 && FFocused && FFocused != Node && !IsDestroying()) {
            // The anchor moves one visible node towards the focused node.
            bool Down = Node->VisibleIndex() < FFocused->VisibleIndex();
            THSTreeNode* N = Down ? Node->GetNextVisible() : Node->GetPrevVisible();
            if (N && !N->Deleting())
                FAnchor = N;
        }
    }
}

void THSCustomTreeView::DeselectPrevious(THSTreeNode* Node) {
    std::vector<THSTreeNode*> Others(FSelections);
    for (THSTreeNode* N : Others)
        if (N != Node)
            N->SetSelected(false);
}

void THSCustomTreeView::SetSelected(THSTreeNode* Node) {
    if (Node && Node == FFocused) {
        SetNodeSelectedFlag(Node, true);
        AddToSelection(Node);
        return;
    }
    if (!CanChange(Node))
        return;
    {
        TSelectionHold Hold(this);
        DeselectPrevious(Node);
        if (Node) {
            Node->SetFocused(true);
            if (!Node->Selected()) {
                SetNodeSelectedFlag(Node, true);
                AddToSelection(Node);
            }
            if (!FMultiSelect || !FAnchor)
                FAnchor = Node;
        } else {
            if (FFocused)
                FFocused->SetFocused(false);
            StopTimer(4);
        }
        if (IsEditing())
            EndEditNode(false);
    }
    if (!Node || Node->Focused())
        Change(Node);
}

THSCustomTreeView::TSelectionHold::~TSelectionHold() {
    if (--T->FSelectionHold == 0 && T->FSelectionPending) {
        T->FSelectionPending = false;
        T->DoSelectionChanged();
    }
}

void THSCustomTreeView::DoSelectionChanged() {
    if (FSelectionHold > 0) {
        FSelectionPending = true;
        return;
    }
    if (FChangeDelay > 0 && HandleAllocated()) {
        if (!TimerRunning(1))
            StartTimer(1, FChangeDelay);
        return;
    }
    SelectionChanged();
}

void THSCustomTreeView::SelectionChanged() {
    StopTimer(1);
    DoEvent(OnSelectionChanged, this, Selected());
}

void THSCustomTreeView::FlushDelayedSelection() {
    if (TimerRunning(1))
        SelectionChanged();
}

void THSCustomTreeView::NodeSelectionChanged(THSTreeNode*) {}

void THSCustomTreeView::DeleteSelectedItems() {
    THSTreeUpdateGuard Batch(*FItems);
    while (!FSelections.empty())
        FSelections.back()->Delete();
}

THSTreeNode* THSCustomTreeView::DropTarget() const {
    if (FDropTarget)
        return FDropTarget;
    if (!FDragging)
        return FDropNode;
    return nullptr;
}

void THSCustomTreeView::SetDropTarget(THSTreeNode* Node) {
    if (Node)
        Node->SetDropTarget(true);
    else if (FDropTarget)
        FDropTarget->SetDropTarget(false);
}

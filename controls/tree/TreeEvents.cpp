// The tree's events, and sorting and expanding the whole tree.
#include "controls/tree/HSTree.h"

#include <vector>

#include "framework/core/SysUtils.h"

// --- event triggers ---------------------------------------------------------------------------

bool THSCustomTreeView::CanChange(THSTreeNode* Node) {
    bool Allow = true;
    DoEvent(OnChanging, this, Node, Allow);
    return Allow;
}
bool THSCustomTreeView::CanCollapse(THSTreeNode* Node) {
    bool Allow = true;
    DoEvent(OnCollapsing, this, Node, Allow);
    return Allow;
}
bool THSCustomTreeView::CanExpand(THSTreeNode* Node) {
    bool Allow = true;
    DoEvent(OnExpanding, this, Node, Allow);
    return Allow;
}
bool THSCustomTreeView::CanEdit(THSTreeNode* Node) {
    if (FReadOnly || Node->ReadOnly())
        return false;
    bool Allow = true;
    DoEvent(OnEditing, this, Node, Allow);
    return Allow;
}
void THSCustomTreeView::Change(THSTreeNode* Node) {
    DoEvent(OnChange, this, Node);
}
void THSCustomTreeView::DoCollapsed(THSTreeNode* Node) {
    DoEvent(OnCollapsed, this, Node);
}
void THSCustomTreeView::DoExpanded(THSTreeNode* Node) {
    DoEvent(OnExpanded, this, Node);
}
void THSCustomTreeView::DoDeletion(THSTreeNode* Node) {
    DoEvent(OnDeletion, this, Node);
}
void THSCustomTreeView::DoStateChanging(THSTreeNode* Node, TCheckBoxState& NewState) {
    DoEvent(OnStateChanging, this, Node, NewState);
}
void THSCustomTreeView::DoStateChanged(THSTreeNode* Node) {
    DoEvent(OnStateChanged, this, Node);
}
void THSCustomTreeView::DoCheckClick(THSTreeNode* Node) {
    DoEvent(OnCheckClick, this, Node);
}
void THSCustomTreeView::DoEdit(THSTreeNode* Node, std::string& S) {
    DoEvent(OnEdited, this, Node, S);
}
void THSCustomTreeView::DoAfterEditing(THSTreeNode* Node, bool Cancelled) {
    DoEvent(OnAfterEditing, this, Node, Cancelled);
}
void THSCustomTreeView::DoExpandNode(THSTreeNode*) {}
void THSCustomTreeView::DoGetImageIndex(THSTreeNode* Node) {
    DoEvent(OnGetImageIndex, this, Node);
}
void THSCustomTreeView::DoGetSelectedIndex(THSTreeNode* Node) {
    DoEvent(OnGetSelectedIndex, this, Node);
}
void THSCustomTreeView::DoRightClickNode(THSTreeNode* Node, TRightClickAction& Action) {
    DoEvent(OnRightClickNode, this, Node, Action);
}
void THSCustomTreeView::DoValidateEditText(THSTreeNode* Node, std::string& S, THSValidateCode& Code) {
    Code = vcOk;
    DoEvent(OnValidateEditText, this, Node, S, Code);
    if (IsDestroying())
        Code = vcCancel;
}

int THSCustomTreeView::DoCompare(THSTreeNode* Node1, THSTreeNode* Node2) {
    return AnsiCompareText(Node1->Text(), Node2->Text());
}

int THSCustomTreeView::CompareNodes(THSTreeNode* Node1, THSTreeNode* Node2, intptr_t Data) {
    if (OnCompare) {
        int Compare = 0;
        OnCompare(this, Node1, Node2, Data, Compare);
        return Compare;
    }
    return DoCompare(Node1, Node2);
}

// --- sort and expansion -----------------------------------------------------------------------

bool THSCustomTreeView::IsSorted() const {
    return FSortType == stText || FSortType == stBoth || (FSortType == stData && OnCompare);
}

bool THSCustomTreeView::IsSortLocked() const {
    return FLockCount > 0 || FSortLock > 0 || IsDestroying();
}

bool THSCustomTreeView::AlphaSort() {
    return CustomSort(nullptr, 0);
}

bool THSCustomTreeView::CustomSort(const TTVCompare& Compare, intptr_t Data) {
    if (FSortLock > 0 || IsDestroying())
        return true;
    ++FSortLock;
    struct Release {
        int& C;
        ~Release() { --C; }
    } R{FSortLock};
    std::vector<THSTreeNode*> Lists{FRoot};
    while (!Lists.empty()) {
        THSTreeNode* L = Lists.back();
        Lists.pop_back();
        L->CustomSort(Compare, Data);
        for (THSTreeNode* C = L->FFirstChild; C; C = C->FNextSibling)
            if (C->FFirstChild)
                Lists.push_back(C);
    }
    FItems->ClearCache();
    if (FLockCount == 0)
        TopItemChanged();
    return true;
}

void THSCustomTreeView::FullExpand() {
    THSTreeUpdateGuard Batch(*FItems);
    for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->FNextSibling)
        N->Expand(true);
}

void THSCustomTreeView::FullCollapse() {
    THSTreeUpdateGuard Batch(*FItems);
    for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->FNextSibling)
        N->Collapse(true);
}

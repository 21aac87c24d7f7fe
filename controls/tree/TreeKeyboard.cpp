// The tree's keys: moving and extending the selection, expanding and collapsing, scrolling,
// check boxes and quick search by the first letters of a node's text.
#include "controls/tree/HSTree.h"

#include <algorithm>

#include "framework/core/SysUtils.h"

namespace {

char UpperAscii(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

} // namespace

// --- keyboard ---------------------------------------------------------------------------------

void THSCustomTreeView::SetSelectedKey(THSTreeNode* Node) {
    if (!Node)
        return;
    SetSelected(Node);
    Node->MakeVisible();
}

void THSCustomTreeView::ProcessShiftSelect(THSTreeNode* Node) {
    if (!Node)
        return;
    THSTreeNode* Anchor = FAnchor ? FAnchor : (FFocused ? FFocused : Node);
    TSelectionHold Hold(this);
    int A = Anchor->VisibleIndex(), B = Node->VisibleIndex();
    THSTreeNode* From = A <= B ? Anchor : Node;
    THSTreeNode* To = A <= B ? Node : Anchor;
    std::vector<THSTreeNode*> Range;
    for (THSTreeNode* N = From; N; N = N->GetNextVisible()) {
        Range.push_back(N);
        if (N == To)
            break;
    }
    std::vector<THSTreeNode*> Old(FSelections);
    for (THSTreeNode* N : Old)
        if (std::find(Range.begin(), Range.end(), N) == Range.end())
            N->SetSelected(false);
    for (THSTreeNode* N : Range)
        if (!N->Selected()) {
            SetNodeSelectedFlag(N, true);
            AddToSelection(N);
        }
    Node->SetFocused(true);
    FAnchor = Anchor;
}

void THSCustomTreeView::KeyDown(WORD& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0 || FLockCount > 0)
        return;
    if (Key == VK_ESCAPE) {
        OnEscapeKey();
        return;
    }
    TShiftState Mods = Shift & (ssShift | ssCtrl | ssAlt);
    THSTreeNode* S = Selected();
    if (Mods == 0 && S) {
        switch (Key) {
        case VK_UP:
            SetSelectedKey(S->GetPrevVisible());
            break;
        case VK_DOWN:
            SetSelectedKey(S->GetNextVisible());
            break;
        case VK_HOME:
            SetSelectedKey(GetFirstVisibleNode());
            break;
        case VK_END:
            SetSelectedKey(GetLastVisibleNode());
            break;
        case VK_PRIOR:
            SetSelectedKey(PageUpItem(S));
            break;
        case VK_NEXT:
            SetSelectedKey(PageDownItem(S));
            break;
        case VK_LEFT:
            if (S->Count() > 0 && S->Expanded())
                S->Collapse(false);
            else if (S->Parent())
                SetSelectedKey(S->Parent());
            break;
        case VK_RIGHT:
            if (S->Count() > 0 || S->HasChildren()) {
                if (S->Expanded())
                    SetSelectedKey(S->GetFirstChild());
                else
                    S->Expand(false);
            }
            break;
        default:
            return;
        }
        Key = 0;
        return;
    }
    if (Mods == ssShift && FMultiSelect && S) {
        THSTreeNode* Target = nullptr;
        switch (Key) {
        case VK_UP:
            Target = S->GetPrevVisible();
            break;
        case VK_DOWN:
            Target = S->GetNextVisible();
            break;
        case VK_HOME:
            Target = GetFirstVisibleNode();
            SetTopItem(Target);
            break;
        case VK_END:
            Target = GetLastVisibleNode();
            SetTopItem(Target);
            break;
        case VK_PRIOR:
            Target = PageUpItem(S);
            SetTopItem(Target);
            break;
        case VK_NEXT:
            SetTopItem(S);
            Target = PageDownItem(S);
            break;
        default:
            return;
        }
        if (Target) {
            ProcessShiftSelect(Target);
            Target->MakeVisible();
        }
        Key = 0;
        return;
    }
    if (Mods == ssCtrl) {
        switch (Key) {
        case VK_LEFT:
            Scroll(smLineLeft);
            break;
        case VK_RIGHT:
            Scroll(smLineRight);
            break;
        case VK_UP:
            Scroll(smLineUp);
            break;
        case VK_DOWN:
            Scroll(smLineDown);
            break;
        case VK_PRIOR:
            Scroll(smPageUp);
            break;
        case VK_NEXT:
            Scroll(smPageDown);
            break;
        case VK_HOME:
            Scroll(smToLeft);
            break;
        case VK_END:
            Scroll(smToRight);
            break;
        case VK_MULTIPLY:
            FullExpand();
            break;
        default:
            return;
        }
        Key = 0;
    }
}

void THSCustomTreeView::OnEscapeKey() {
    if (FSelectFrame)
        MouseSelectCancel();
    if (FDragging)
        FinishDrag(false, 0, 0);
}

void THSCustomTreeView::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    if (Key == 0 || IsEditing() || FLockCount > 0)
        return;
    THSTreeNode* S = Selected();
    if (!S)
        return;
    switch (Key) {
    case '+':
        S->Expand(false);
        return;
    case '-':
        S->Collapse(false);
        return;
    case '*':
        S->Expand(true);
        return;
    case ' ':
        if (S->NodeType() != ntNone) {
            S->SwitchToNextState();
            DoCheckClick(S);
            return;
        }
        QuickSearch(Key);
        return;
    }
    if (static_cast<unsigned char>(Key) > static_cast<unsigned char>('-'))
        QuickSearch(Key);
}

void THSCustomTreeView::QuickSearch(char C) {
    if (!FRoot->GetFirstChild())
        return;
    // Letters typed within half a second of each other search together.
    const TDateTime At = Now();
    const double Since = (At - FLastSearchTime) * 24 * 60 * 60 * 1000;
    if (!FSearchText.empty() && Since >= 0 && Since <= 500)
        FSearchText += C;
    else
        FSearchText = std::string(1, C);
    FLastSearchTime = At;
    auto Matches = [this](THSTreeNode* N) {
        const std::string T = N->Text();
        if (T.size() < FSearchText.size())
            return false;
        for (size_t I = 0; I < FSearchText.size(); ++I)
            if (UpperAscii(T[I]) != UpperAscii(FSearchText[I]))
                return false;
        return true;
    };
    THSTreeNode* Start = Selected();
    if (!Start)
        Start = GetFirstVisibleNode();
    for (THSTreeNode* N = Start; N; N = N->GetNextVisible())
        if (Matches(N)) {
            SetSelectedKey(N);
            return;
        }
    for (THSTreeNode* N = GetFirstVisibleNode(); N && N != Start; N = N->GetNextVisible())
        if (Matches(N)) {
            SetSelectedKey(N);
            return;
        }
}

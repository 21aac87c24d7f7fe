// The tree's property setters: colours, lines and buttons, check boxes, selection styles, sorting,
// images, borders and tooltips.
#include "controls/tree/HSTree.h"

#include <commctrl.h>

#include <vector>

#include "controls/tree/HSToolTip.h"
#include "framework/core/Modules.h"
#include "framework/core/WatchedReference.h"

// --- properties -------------------------------------------------------------------------------

void THSCustomTreeView::SetActiveSelectedColor(TColor Value) {
    if (Value != FActiveSelectedColor) {
        FActiveSelectedColor = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetActiveSelectedFontColor(TColor Value) {
    if (Value != FActiveSelectedFontColor) {
        FActiveSelectedFontColor = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetInactiveSelectedColor(TColor Value) {
    if (Value != FInactiveSelectedColor) {
        FInactiveSelectedColor = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetInactiveSelectedFontColor(TColor Value) {
    if (Value != FInactiveSelectedFontColor) {
        FInactiveSelectedFontColor = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetLinesColor(TColor Value) {
    if (Value != FLinesColor) {
        FLinesColor = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetFlatChecks(bool Value) {
    if (Value != FFlatChecks) {
        FFlatChecks = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetShowLines(bool Value) {
    if (Value != FShowLines) {
        FShowLines = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetShowButtons(bool Value) {
    if (Value != FShowButtons) {
        FShowButtons = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetRowSelect(bool Value) {
    if (Value != FRowSelect) {
        FRowSelect = Value;
        Invalidate();
    }
}
void THSCustomTreeView::SetShowRoot(bool Value) {
    if (Value != FShowRoot) {
        FShowRoot = Value;
        RecalcSizes();
        Invalidate();
    }
}
void THSCustomTreeView::SetRowSelectType(THSRowSelectType Value) {
    if (Value != FRowSelectType) {
        FRowSelectType = Value;
        if (FFocused && FFocused->Selected())
            InvalidateNodeRow(FFocused);
    }
}
void THSCustomTreeView::SetHideSelection(bool Value) {
    if (Value != FHideSelection) {
        FHideSelection = Value;
        for (THSTreeNode* N : FSelections)
            N->Invalidate(NodePart(npText));
    }
}
void THSCustomTreeView::SetMultiLineNodes(bool Value) {
    if (Value != FMultiLineNodes) {
        FMultiLineNodes = Value;
        RecalcAll();
        Invalidate();
    }
}

void THSCustomTreeView::SetAutoCheck(bool Value) {
    if (Value == FAutoCheck)
        return;
    FAutoCheck = Value;
    if (!Value || FCheckBoxesType == ctNone)
        return;
    ++FDownPropagation;
    bool SavedUp = FUpPropagation;
    FUpPropagation = true;
    struct Restore {
        THSCustomTreeView* T;
        bool Up;
        ~Restore() {
            --T->FDownPropagation;
            T->FUpPropagation = Up;
        }
    } R{this, SavedUp};
    // Bottom-up: a node after all of its descendants.
    std::vector<THSTreeNode*> Order;
    for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->GetNext())
        Order.push_back(N);
    for (auto It = Order.rbegin(); It != Order.rend(); ++It)
        (*It)->UpdateAutoCheck();
}

void THSCustomTreeView::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    if (!Value)
        DeselectPrevious(FFocused);
    MultiSelectChanged();
}

void THSCustomTreeView::SetCheckBoxesType(THSCheckBoxesType Value) {
    if (Value == FCheckBoxesType)
        return;
    FCheckBoxesType = Value;
    if (Value == ctAll)
        for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->GetNext()) {
            // A checked radio button that becomes a check box leaves its group; else a radio
            // button checked later in that group would uncheck it.
            if (N->FLinkParent && N->FLinkParent->FCheckedRadio == N)
                N->FLinkParent->FCheckedRadio = nullptr;
            N->FNodeType = ntCheckBox;
        }
    RecalcAll();
}

void THSCustomTreeView::SetSortType(TSortType Value) {
    if (Value == FSortType)
        return;
    FSortType = Value;
    if (IsSorted())
        AlphaSort();
}

void THSCustomTreeView::SetSortOrder(THSSortOrder Value) {
    if (Value == FSortOrder)
        return;
    FSortOrder = Value;
    if (FSortType != stNone)
        AlphaSort();
}

void THSCustomTreeView::SetImages(TImageList* Value) {
    if (Value == FImages)
        return;
    ReplaceWatched(this, FImages, Value, {&FStateImages});
    ImagesChanged();
}

void THSCustomTreeView::SetStateImages(TImageList* Value) {
    if (Value == FStateImages)
        return;
    ReplaceWatched(this, FStateImages, Value, {&FImages});
    ImagesChanged();
}

void THSCustomTreeView::ImagesChanged() {
    RecalcAll();
    Invalidate();
}

void THSCustomTreeView::SetHotTrack(bool Value) {
    if (Value == FHotTrack)
        return;
    FHotTrack = Value;
    if (!Value) {
        if (FHotNode)
            FHotNode->Invalidate(NodePart(npText));
        FHotNode = nullptr;
        Invalidate();
    }
}

void THSCustomTreeView::SetIndent(int Value) {
    if (Value < 0)
        throw EInvalidOperation("Invalid value");
    if (Value == FIndent)
        return;
    FIndent = Value;
    RecalcSizes();
    Invalidate();
}

void THSCustomTreeView::SetDragExpandDelay(int Value) {
    if (Value < 0)
        throw EInvalidOperation("Invalid value");
    FDragExpandDelay = Value;
}

void THSCustomTreeView::SetDropTargetKind(THSDropTargetKind Value) {
    if (Value == FDropTargetKind)
        return;
    FDropTargetKind = Value;
    if (FDropTarget)
        InvalidateNodeRow(FDropTarget);
}

void THSCustomTreeView::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    UpdateBorder();
}

void THSCustomTreeView::SetFlatBorder(bool Value) {
    if (Value == FFlatBorder)
        return;
    FFlatBorder = Value;
    UpdateBorder();
}

void THSCustomTreeView::UpdateBorder() {
    if (!HandleAllocated())
        return;
    LONG_PTR Ex = GetWindowLongPtrA(FHandle, GWL_EXSTYLE);
    Ex &= ~static_cast<LONG_PTR>(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE);
    if (FBorderStyle == TBorderStyle::bsSingle)
        Ex |= FFlatBorder ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE;
    SetWindowLongPtrA(FHandle, GWL_EXSTYLE, Ex);
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void THSCustomTreeView::SetScrollBarsStyle(TScrollBarStyle Value) {
    if (Value == FScrollBarsStyle)
        return;
    FScrollBarsStyle = Value;
    ApplyScrollBarsStyle();
}

namespace {

// The flat scroll bars' functions, found in the common controls library when the window needs
// them (the 32-bit import library of the tool chain does not carry them).
struct TFlatScrollBars {
    decltype(&InitializeFlatSB) Initialize = nullptr;
    decltype(&UninitializeFlatSB) Uninitialize = nullptr;
    decltype(&FlatSB_SetScrollProp) SetProp = nullptr;
    decltype(&FlatSB_SetScrollInfo) SetInfo = nullptr;
    decltype(&FlatSB_GetScrollInfo) GetInfo = nullptr;
    decltype(&FlatSB_ShowScrollBar) Show = nullptr;
    bool Complete() const { return Initialize && Uninitialize && SetProp && SetInfo && GetInfo && Show; }
};

const TFlatScrollBars& FlatScrollBars() {
    static const TFlatScrollBars Found = [] {
        TFlatScrollBars F;
        HMODULE Library = GetModuleHandleA("comctl32.dll");
        BindProc(Library, "InitializeFlatSB", F.Initialize);
        BindProc(Library, "UninitializeFlatSB", F.Uninitialize);
        BindProc(Library, "FlatSB_SetScrollProp", F.SetProp);
        BindProc(Library, "FlatSB_SetScrollInfo", F.SetInfo);
        BindProc(Library, "FlatSB_GetScrollInfo", F.GetInfo);
        BindProc(Library, "FlatSB_ShowScrollBar", F.Show);
        return F;
    }();
    return Found;
}

} // namespace

void THSCustomTreeView::ApplyScrollBarsStyle() {
    if (!HandleAllocated())
        return; // applied when the window is made
    const TFlatScrollBars& Flat = FlatScrollBars();
    if (FScrollBarsStyle != ssRegular && !FFlatScrollBars && Flat.Complete())
        FFlatScrollBars = Flat.Initialize(FHandle) != FALSE;
    if (!FFlatScrollBars)
        return;
    // Once the window has flat bars it keeps them until it goes; the regular style is their
    // regular mode.
    const int Mode = FScrollBarsStyle == ssFlat       ? FSB_FLAT_MODE
                     : FScrollBarsStyle == ssHotTrack ? FSB_ENCARTA_MODE
                                                      : FSB_REGULAR_MODE;
    Flat.SetProp(FHandle, WSB_PROP_VSTYLE, Mode, FALSE);
    Flat.SetProp(FHandle, WSB_PROP_HSTYLE, Mode, TRUE);
}

void THSCustomTreeView::ReleaseFlatScrollBars() {
    if (FFlatScrollBars && HandleAllocated())
        FlatScrollBars().Uninitialize(FHandle);
    FFlatScrollBars = false;
}

// The bars go through the flat scroll bars' functions once the window has them.
void THSCustomTreeView::SetBarInfo(int Bar, SCROLLINFO& Info) {
    if (FFlatScrollBars)
        FlatScrollBars().SetInfo(FHandle, Bar, &Info, TRUE);
    else
        SetScrollInfo(FHandle, Bar, &Info, TRUE);
}

void THSCustomTreeView::GetBarInfo(int Bar, SCROLLINFO& Info) {
    if (FFlatScrollBars)
        FlatScrollBars().GetInfo(FHandle, Bar, &Info);
    else
        GetScrollInfo(FHandle, Bar, &Info);
}

void THSCustomTreeView::ShowBar(int Bar, bool Show) {
    if (FFlatScrollBars)
        FlatScrollBars().Show(FHandle, Bar, Show);
    else
        ShowScrollBar(FHandle, Bar, Show);
}

void THSCustomTreeView::SetToolTips(bool Value) {
    if (Value == FToolTips && (FToolTip != nullptr) == Value)
        return;
    FToolTips = Value;
    if (Value) {
        if (!FToolTip) {
            FToolTip = new THSTreeToolTip(this);
            FToolTip->SetTree(this);
            FToolTip->FreeNotification(this);
            CreateToolTips();
        }
    } else if (FToolTip) {
        THSTreeToolTip* T = FToolTip;
        FToolTip = nullptr;
        delete T;
    }
}

void THSCustomTreeView::CreateToolTips() {
    if (!FToolTip || !HandleAllocated() || FToolTip->HandleAllocated())
        return;
    FToolTip->SetParent(this);
    try {
        FToolTip->CreateToolTipWindow();
        FToolTip->SetInitialTime(0);
    } catch (const Exception&) {
        // Without the common controls' tooltip class the tree simply shows no tips.
    }
}

void THSCustomTreeView::OnColorChanged() {
    for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->GetNext())
        if (N->ParentColor())
            N->FColor = Color();
    Invalidate();
}

void THSCustomTreeView::OnFontChanged() {
    for (THSTreeNode* N = FRoot->FFirstChild; N; N = N->GetNext())
        if (N->ParentFont())
            N->FStates = static_cast<TNodeStates>(N->FStates &
                                                  ~((1u << nsWidthCalculated) | (1u << nsHeightCalculated)));
    FPrintOptions->TreeFontChanged();
    RecalcSizes();
}

void THSCustomTreeView::FontChanged() {
    TWinControl::FontChanged();
    if (FRoot)
        OnFontChanged();
}

void THSCustomTreeView::ColorChanged() {
    TWinControl::ColorChanged();
    if (FRoot)
        OnColorChanged();
}

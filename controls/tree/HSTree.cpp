// The tree view: its class and the properties forms set, construction, sizes, the update bracket
// and timers.
#include "controls/tree/HSTree.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "controls/tree/HSToolTip.h"
#include "controls/tree/TreeEditors.h"
#include "framework/core/PublishedFields.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/ImgList.h"

namespace {
const TEnumInfo kCheckBoxesTypeInfo{{"ctNone", "ctAll", "ctCustom"}};
const TEnumInfo kDropTargetKindInfo{{"tkStandard", "tkUp", "tkDown"}};
const TEnumInfo kRowSelectTypeInfo{{"rtPartial", "rtFull"}};
const TEnumInfo kScrollBarsStyleInfo{{"ssRegular", "ssFlat", "ssHotTrack"}};
const TEnumInfo kSortOrderInfo{{"soAscending", "soDescending"}};
const TEnumInfo kSortTypeInfo{{"stNone", "stData", "stText", "stBoth"}};
} // namespace

// What a form sets on a tree by name; the events are listed for a designer.
ZEL_DEFINE_CLASS(
    THSCustomTreeView, TWinControl,
    {Prop::Int<THSCustomTreeView>("ActiveSelectedColor", &THSCustomTreeView::ActiveSelectedColor,
                                  &THSCustomTreeView::SetActiveSelectedColor, &ColorIdents()),
     Prop::Int<THSCustomTreeView>("ActiveSelectedFontColor", &THSCustomTreeView::ActiveSelectedFontColor,
                                  &THSCustomTreeView::SetActiveSelectedFontColor, &ColorIdents()),
     Prop::Int<THSCustomTreeView>("InactiveSelectedColor", &THSCustomTreeView::InactiveSelectedColor,
                                  &THSCustomTreeView::SetInactiveSelectedColor, &ColorIdents()),
     Prop::Int<THSCustomTreeView>("InactiveSelectedFontColor", &THSCustomTreeView::InactiveSelectedFontColor,
                                  &THSCustomTreeView::SetInactiveSelectedFontColor, &ColorIdents()),
     Prop::Int<THSCustomTreeView>("LinesColor", &THSCustomTreeView::LinesColor,
                                  &THSCustomTreeView::SetLinesColor, &ColorIdents()),
     Prop::Enum<THSCustomTreeView>("BorderStyle", &BorderStyleInfo(), &THSCustomTreeView::BorderStyle,
                                   &THSCustomTreeView::SetBorderStyle),
     Prop::Enum<THSCustomTreeView>("CheckBoxesType", &kCheckBoxesTypeInfo, &THSCustomTreeView::CheckBoxesType,
                                   &THSCustomTreeView::SetCheckBoxesType),
     Prop::Enum<THSCustomTreeView>("DropTargetKind", &kDropTargetKindInfo, &THSCustomTreeView::DropTargetKind,
                                   &THSCustomTreeView::SetDropTargetKind),
     Prop::Enum<THSCustomTreeView>("RowSelectType", &kRowSelectTypeInfo, &THSCustomTreeView::RowSelectType,
                                   &THSCustomTreeView::SetRowSelectType),
     Prop::Enum<THSCustomTreeView>("ScrollBarsStyle", &kScrollBarsStyleInfo,
                                   &THSCustomTreeView::ScrollBarsStyle,
                                   &THSCustomTreeView::SetScrollBarsStyle),
     Prop::Enum<THSCustomTreeView>("SortOrder", &kSortOrderInfo, &THSCustomTreeView::SortOrder,
                                   &THSCustomTreeView::SetSortOrder),
     Prop::Enum<THSCustomTreeView>("SortType", &kSortTypeInfo, &THSCustomTreeView::SortType,
                                   &THSCustomTreeView::SetSortType),
     Prop::Bool<THSCustomTreeView>("AllowMultiDrag", &THSCustomTreeView::AllowMultiDrag,
                                   &THSCustomTreeView::SetAllowMultiDrag),
     Prop::Bool<THSCustomTreeView>("AutoCheck", &THSCustomTreeView::AutoCheck,
                                   &THSCustomTreeView::SetAutoCheck),
     Prop::Bool<THSCustomTreeView>("AutoExpand", &THSCustomTreeView::AutoExpand,
                                   &THSCustomTreeView::SetAutoExpand),
     Prop::Bool<THSCustomTreeView>("AutoScroll", &THSCustomTreeView::AutoScroll,
                                   &THSCustomTreeView::SetAutoScroll),
     Prop::Bool<THSCustomTreeView>("ExpandOnDrag", &THSCustomTreeView::ExpandOnDrag,
                                   &THSCustomTreeView::SetExpandOnDrag),
     Prop::Bool<THSCustomTreeView>("FlatBorder", &THSCustomTreeView::FlatBorder,
                                   &THSCustomTreeView::SetFlatBorder),
     Prop::Bool<THSCustomTreeView>("FlatChecks", &THSCustomTreeView::FlatChecks,
                                   &THSCustomTreeView::SetFlatChecks),
     Prop::Bool<THSCustomTreeView>("HideSelection", &THSCustomTreeView::HideSelection,
                                   &THSCustomTreeView::SetHideSelection),
     Prop::Bool<THSCustomTreeView>("HotTrack", &THSCustomTreeView::HotTrack, &THSCustomTreeView::SetHotTrack),
     Prop::Bool<THSCustomTreeView>("MultiLineNodes", &THSCustomTreeView::MultiLineNodes,
                                   &THSCustomTreeView::SetMultiLineNodes),
     Prop::Bool<THSCustomTreeView>("MultiSelect", &THSCustomTreeView::MultiSelect,
                                   &THSCustomTreeView::SetMultiSelect),
     Prop::Bool<THSCustomTreeView>("ReadOnly", &THSCustomTreeView::ReadOnly, &THSCustomTreeView::SetReadOnly),
     Prop::Bool<THSCustomTreeView>("RightClickSelect", &THSCustomTreeView::RightClickSelect,
                                   &THSCustomTreeView::SetRightClickSelect),
     Prop::Bool<THSCustomTreeView>("RowSelect", &THSCustomTreeView::RowSelect,
                                   &THSCustomTreeView::SetRowSelect),
     Prop::Bool<THSCustomTreeView>("SelectOnlySiblings", &THSCustomTreeView::SelectOnlySiblings,
                                   &THSCustomTreeView::SetSelectOnlySiblings),
     Prop::Bool<THSCustomTreeView>("ShowButtons", &THSCustomTreeView::ShowButtons,
                                   &THSCustomTreeView::SetShowButtons),
     Prop::Bool<THSCustomTreeView>("ShowLines", &THSCustomTreeView::ShowLines,
                                   &THSCustomTreeView::SetShowLines),
     Prop::Bool<THSCustomTreeView>("ShowRoot", &THSCustomTreeView::ShowRoot, &THSCustomTreeView::SetShowRoot),
     Prop::Bool<THSCustomTreeView>("ToolTips", &THSCustomTreeView::ToolTips, &THSCustomTreeView::SetToolTips),
     Prop::Int<THSCustomTreeView>("ChangeDelay", &THSCustomTreeView::ChangeDelay,
                                  &THSCustomTreeView::SetChangeDelay),
     Prop::Int<THSCustomTreeView>("DragExpandDelay", &THSCustomTreeView::DragExpandDelay,
                                  &THSCustomTreeView::SetDragExpandDelay),
     Prop::Int<THSCustomTreeView>("Indent", &THSCustomTreeView::Indent, &THSCustomTreeView::SetIndent),
     Prop::Method("OnAfterEditing"),
     Prop::Method("OnAfterInsert"),
     Prop::Method("OnChange"),
     Prop::Method("OnCheckClick"),
     Prop::Method("OnCollapsed"),
     Prop::Method("OnExpanded"),
     Prop::Method("OnDeletion"),
     Prop::Method("OnGetImageIndex"),
     Prop::Method("OnGetSelectedIndex"),
     Prop::Method("OnSelectionChanged"),
     Prop::Method("OnStateChanged"),
     Prop::Method("OnChanging"),
     Prop::Method("OnCollapsing"),
     Prop::Method("OnExpanding"),
     Prop::Method("OnCompare"),
     Prop::Method("OnEditing"),
     Prop::Method("OnEdited"),
     Prop::Method("OnGetEditorClass"),
     Prop::Method("OnRightClickNode"),
     Prop::Method("OnStateChanging"),
     Prop::Method("OnValidateEditText"),
     Prop::Method("OnCreateNode")})
namespace {
using TV = THSCustomTreeView;
} // namespace

// The properties a form table sets by name; the rest are reached through the class.
ZEL_DEFINE_CLASS(
    THSTree, THSCustomTreeView,
    {PropField::Owned("Items", &TV::Items), PropField::Owned("PrintOptions", &TV::PrintOptions),
     Prop::Object<TV>("Images", &TV::Images, &TV::SetImages),
     Prop::Object<TV>("StateImages", &TV::StateImages, &TV::SetStateImages),
     Prop::Bool<TV>("AutoCheck", &TV::AutoCheck, &TV::SetAutoCheck).WithDefault(0),
     Prop::Bool<TV>("AutoExpand", &TV::AutoExpand, &TV::SetAutoExpand).WithDefault(0),
     Prop::Int<TV>("ChangeDelay", &TV::ChangeDelay, &TV::SetChangeDelay).WithDefault(0),
     Prop::Enum<TV>("CheckBoxesType", &kCheckBoxesTypeInfo, &TV::CheckBoxesType, &TV::SetCheckBoxesType)
         .WithDefault(ctNone),
     DragModeProperty(),
     Prop::Bool<TV>("HideSelection", &TV::HideSelection, &TV::SetHideSelection).WithDefault(1),
     Prop::Bool<TV>("HotTrack", &TV::HotTrack, &TV::SetHotTrack).WithDefault(0),
     Prop::Int<TV>("Indent", &TV::Indent, &TV::SetIndent).WithDefault(19),
     Prop::Bool<TV>("MultiLineNodes", &TV::MultiLineNodes, &TV::SetMultiLineNodes).WithDefault(0),
     Prop::Bool<TV>("MultiSelect", &TV::MultiSelect, &TV::SetMultiSelect).WithDefault(0),
     Prop::Bool<TV>("ReadOnly", &TV::ReadOnly, &TV::SetReadOnly).WithDefault(0),
     Prop::Bool<TV>("RightClickSelect", &TV::RightClickSelect, &TV::SetRightClickSelect).WithDefault(0),
     Prop::Bool<TV>("RowSelect", &TV::RowSelect, &TV::SetRowSelect).WithDefault(0),
     Prop::Bool<TV>("ShowButtons", &TV::ShowButtons, &TV::SetShowButtons).WithDefault(1),
     Prop::Bool<TV>("ShowLines", &TV::ShowLines, &TV::SetShowLines).WithDefault(1),
     Prop::Bool<TV>("ShowRoot", &TV::ShowRoot, &TV::SetShowRoot).WithDefault(1),
     Prop::Enum<TV>("SortOrder", &kSortOrderInfo, &TV::SortOrder, &TV::SetSortOrder).WithDefault(0),
     Prop::Enum<TV>("SortType", &kSortTypeInfo, &TV::SortType, &TV::SetSortType).WithDefault(0),
     Prop::Bool<TV>("ToolTips", &TV::ToolTips, &TV::SetToolTips).WithDefault(1),
     // Older forms: read, never written.
     Prop::Bool<TV>("CheckBoxes", &TV::LegacyCheckBoxes, &TV::SetLegacyCheckBoxes).NotStored(),
     Prop::Binary<TV>("DrawData", &TV::LegacyDrawData, &TV::SetLegacyDrawData).NotStored(),
     Prop::Int<TV>("SelectDelay", &TV::LegacySelectDelay, &TV::SetLegacySelectDelay).NotStored(),
     // The nodes, always written.
     Prop::Binary<TV>("Data", &TV::StreamedData, &TV::SetStreamedData)})

void RegisterHSTreeClasses() {
    RegisterClass(TFont::StaticClass());
    RegisterClass(THSTreeNode::StaticClass());
    RegisterClass(THSTree::StaticClass());
}

namespace {

// Font heights shared by every tree of the program: measuring a font needs a device context and
// the three trees of the main window use one or two fonts between them.
struct TFontHeightEntry {
    std::unique_ptr<TFont> Font;
    int Height = 0;
    int Uses = 0;
};
struct TFontHeightCache {
    std::vector<TFontHeightEntry> Entries;
    int Trees = 0;
};
TFontHeightCache* FontCache = nullptr;

bool SameFont(TFont& A, TFont& B) {
    return A.Name() == B.Name() && A.Height() == B.Height() && A.Style() == B.Style() &&
           A.Charset() == B.Charset() && A.Pitch() == B.Pitch() && A.Color() == B.Color();
}

int MeasureFontHeight(TFont& Font) {
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font.Handle());
    TEXTMETRICA TM{};
    GetTextMetricsA(DC, &TM);
    SelectObject(DC, Old);
    DeleteDC(DC);
    return (TM.tmHeight + 1) & ~1;
}

} // namespace

int THSCustomTreeView::CachedFontHeight(TFont& Font) {
    if (!FontCache)
        return MeasureFontHeight(Font);
    for (auto& E : FontCache->Entries)
        if (SameFont(*E.Font, Font)) {
            ++E.Uses;
            return E.Height;
        }
    TFontHeightEntry* Slot = nullptr;
    if (FontCache->Entries.size() < 20) {
        FontCache->Entries.emplace_back();
        Slot = &FontCache->Entries.back();
    } else {
        Slot = &*std::min_element(
            FontCache->Entries.begin(), FontCache->Entries.end(),
            [](const TFontHeightEntry& A, const TFontHeightEntry& B) { return A.Uses < B.Uses; });
    }
    Slot->Font = std::make_unique<TFont>();
    Slot->Font->Assign(Font);
    Slot->Height = MeasureFontHeight(Font);
    Slot->Uses = 1;
    return Slot->Height;
}

SIZE THSCustomTreeView::CheckBoxSize() {
    static SIZE Size{0, 0};
    if (Size.cx == 0) {
        HBITMAP Bmp = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32759)); // OBM_CHECKBOXES
        BITMAP B{};
        if (Bmp && GetObjectA(Bmp, sizeof(B), &B)) {
            Size.cx = B.bmWidth / 4;
            Size.cy = B.bmHeight / 3;
        }
        if (Bmp)
            DeleteObject(Bmp);
        if (Size.cx <= 0 || Size.cy <= 0)
            Size = SIZE{13, 13};
    }
    return Size;
}

// --- life -------------------------------------------------------------------------------------

THSCustomTreeView::THSCustomTreeView(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(Left(), Top(), 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    FClickEvents = true; // OnClick for a press and release inside the tree
    FCanvas = std::make_unique<THSCanvas>();
    FPrintOptions = std::make_unique<THSTreePrintOptions>(this);
    FItems = std::make_unique<THSTreeNodes>(this);
    FBaseNodeClass = FNodeClass = THSTreeNode::StaticClass();
    // The stream reader finds node classes by name; registering twice is harmless.
    RegisterHSTreeClasses();
    FRoot = CreateRootNode();
    if (!FontCache)
        FontCache = new TFontHeightCache;
    ++FontCache->Trees;
    FMeasureDC = CreateCompatibleDC(nullptr);
    SetToolTips(true);
}

THSCustomTreeView::~THSCustomTreeView() {
    BeginDestroy();
    RemoveKeyboardHook();
    if (FDragImageShown) {
        FDragImageShown = false;
        ImageList_DragLeave(FHandle);
        ImageList_EndDrag();
    }
    if (HandleAllocated())
        for (int Id = 1; Id <= 4; ++Id)
            StopTimer(Id);
    FEditNode = nullptr;
    FEditing = false;
    delete FRoot;
    FRoot = nullptr;
    FSelections.clear();
    if (FMeasureDC) {
        FMeasureCanvas.reset();
        DeleteDC(FMeasureDC);
    }
    if (FontCache && --FontCache->Trees == 0) {
        delete FontCache;
        FontCache = nullptr;
    }
}

THSTreeNode* THSCustomTreeView::CreateRootNode() {
    auto* Root = new THSTreeNode(FItems.get());
    Root->SetStateBit(nsExpanded, true);
    Root->FWidestNode = Root;
    return Root;
}

THSTreeNode* THSCustomTreeView::CreateNode() {
    TClass Cls = FNodeClass ? FNodeClass : FBaseNodeClass;
    TObject* Obj = Cls->Create(nullptr);
    auto* Node = dynamic_cast<THSTreeNode*>(Obj);
    if (!Node) {
        delete Obj;
        throw EInvalidOperation(Format("Class %s cannot make tree nodes", Cls->ClassName().c_str()));
    }
    Node->AttachTo(FItems.get());
    return Node;
}

void THSCustomTreeView::SetDefaultNodeClass(THSTreeNodeClass Value) {
    if (Value && Value->InheritsFrom(THSTreeNode::StaticClass()))
        FNodeClass = Value;
}

void THSCustomTreeView::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
    Params.ClassStyle = CS_DBLCLKS; // no redraw on resizing: every pixel is painted by us
    if (FBorderStyle == TBorderStyle::bsSingle)
        Params.ExStyle |= FFlatBorder ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE;
}

void THSCustomTreeView::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    FVScrollShown = FHScrollShown = true;
    FFlatScrollBars = false;
    ApplyScrollBarsStyle();
    CreateToolTips();
    RecalcAll();
}

void THSCustomTreeView::DestroyWnd() {
    for (int Id = 1; Id <= 4; ++Id)
        StopTimer(Id);
    if (FToolTip)
        FToolTip->DestroyToolTipWindow();
    ReleaseFlatScrollBars();
    TWinControl::DestroyWnd();
}

void THSCustomTreeView::HandleDestroyed() {
    FTimers = 0;
    if (FToolTip)
        FToolTip->DestroyToolTipWindow();
}

void THSCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) {
        if (AComponent == FImages) {
            FImages = nullptr;
            ImagesChanged();
        }
        if (AComponent == FStateImages) {
            FStateImages = nullptr;
            ImagesChanged();
        }
        if (AComponent == FToolTip)
            FToolTip = nullptr;
        for (auto It = FEditors.begin(); It != FEditors.end(); ++It)
            if (*It == AComponent) {
                if (FEditor == *It)
                    FEditor = nullptr;
                FEditors.erase(It);
                break;
            }
    }
}

bool THSCustomTreeView::AllowPaintTree() const {
    return !IsDestroying() && HandleAllocated() && FLockCount == 0;
}

// --- sizes ------------------------------------------------------------------------------------

TCanvas& THSCustomTreeView::MeasureCanvas(TFont& Font) {
    if (FCanvas->HandleAllocated()) {
        FCanvas->Font().Assign(Font);
        return *FCanvas;
    }
    if (!FMeasureCanvas) {
        FMeasureCanvas = std::make_unique<TCanvas>();
        FMeasureCanvas->SetHandle(FMeasureDC);
    }
    FMeasureCanvas->Font().Assign(Font);
    return *FMeasureCanvas;
}

int THSCustomTreeView::EditorHeight(THSTreeNode* Node, TFont& Font) {
    if (FMultiLineNodes) {
        TCanvas& C = MeasureCanvas(Font);
        return GetMultiLineTextHeight(C, Node->Text()) + 2;
    }
    return CachedFontHeight(Font) + 2;
}

int THSCustomTreeView::EditorWidth(THSTreeNode* Node, TFont& Font) {
    TCanvas& C = MeasureCanvas(Font);
    if (FMultiLineNodes)
        return GetMultiLineTextWidth(C, Node->Text()) + 2;
    TEXTMETRICA TM{};
    GetTextMetricsA(C.Handle(), &TM);
    return C.TextWidth(Node->Text()) + TM.tmOverhang + 2;
}

int THSCustomTreeView::NodeHeight(THSTreeNode* Node) {
    TFont& F = Node->DrawFont();
    int H = ((EditorHeight(Node, F) + 1) & ~1) + 2;
    if (FImages)
        H = std::max(H, (FImages->Height() + 1) & ~1);
    return std::max(H, 4);
}

int THSCustomTreeView::NodeWidth(THSTreeNode* Node) {
    TFont& F = Node->DrawFont();
    return ((EditorWidth(Node, F) + 1) & ~1) + 2;
}

int THSCustomTreeView::RowWidth(THSTreeNode* Node) {
    int W = 0;
    for (THSTreeNode* P = Node->FParent; P; P = P->FParent)
        W += P->GetIndent();
    return W + Node->GetIndent() + Node->GetCheckBoxWidth() + Node->GetStateImageWidth() +
           Node->GetImageWidth() + Node->GetTextWidth();
}

int THSCustomTreeView::NodeLeft(THSTreeNode* Node) {
    int X = GetDrawRect().left - FHorzOffset;
    for (THSTreeNode* P = Node->FParent; P; P = P->FParent)
        X += P->GetIndent();
    return X;
}

int THSCustomTreeView::GetMaxWidth() {
    return FRoot ? FRoot->FWidestWidth : 0;
}

void THSCustomTreeView::ClearWidthCaches(THSTreeNode* From) {
    for (THSTreeNode* N = From ? From : FRoot->FFirstChild; N; N = N->GetNext())
        N->FStates =
            static_cast<TNodeStates>(N->FStates & ~((1u << nsWidthCalculated) | (1u << nsHeightCalculated)));
}

void THSCustomTreeView::RecalcAll() {
    if (!FRoot)
        return;
    ClearWidthCaches(nullptr);
    RecalcSizes();
}

void THSCustomTreeView::RecalcSizes() {
    if (!FRoot || IsDestroying())
        return;
    if (!HandleAllocated() || FLockCount > 0) {
        FNeedRecalc = true;
        return;
    }
    FNeedRecalc = false;
    FRoot->CalcMaxWidthInfo();
    InvalidateVisibleIndexCache();
    UpdateScroll(true, true);
    Invalidate();
}

RECT THSCustomTreeView::GetDrawRect() {
    RECT R{0, 0, 0, 0};
    if (HandleAllocated())
        GetClientRect(FHandle, &R);
    return R;
}

RECT THSCustomTreeView::GetHitTestRect() {
    return GetDrawRect();
}

RECT THSCustomTreeView::GetScrollRect(int, int) {
    return GetDrawRect();
}

bool THSCustomTreeView::GetNodeTop(THSTreeNode* Node, int& Top) {
    if (!Node || !HandleAllocated() || !Node->IsVisible())
        return false;
    THSTreeNode* N = FTopItem;
    if (!N)
        return false;
    RECT C = GetDrawRect();
    int Y = C.top;
    while (N && Y < C.bottom) {
        if (N == Node) {
            Top = Y;
            return true;
        }
        Y += N->GetHeight();
        N = N->GetNextVisible();
    }
    return false;
}

void THSCustomTreeView::InvalidateNodeRow(THSTreeNode* Node) {
    if (!AllowPaintTree())
        return;
    int Top = 0;
    if (!GetNodeTop(Node, Top))
        return;
    RECT R = GetDrawRect();
    R.top = Top;
    R.bottom = Top + Node->GetHeight();
    InvalidateRect(FHandle, &R, FALSE);
}

// --- update bracket ---------------------------------------------------------------------------

void THSCustomTreeView::DoEndUpdate() {
    if (IsDestroying())
        return;
    if (IsSorted())
        AlphaSort();
    if (FTopItem && !FTopItem->IsVisible())
        FTopItem = GetNewTopItem(FTopItem);
    if (!FTopItem)
        FTopItem = FRoot->FFirstChild;
    InvalidateVisibleIndexCache();
    if (HandleAllocated()) {
        RECT R{0, 0, Width(), Height()};
        RedrawWindow(FHandle, &R, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
    }
    RecalcSizes();
    if (!FFocused && FWaitSelect) {
        THSTreeNode* N = FWaitSelect;
        FWaitSelect = nullptr;
        SetSelected(N);
    }
    FWaitSelect = nullptr;
    UpdateToolTip();
    if (FWaitVisible) {
        THSTreeNode* N = FWaitVisible;
        FWaitVisible = nullptr;
        N->MakeVisible();
    }
}

void THSCustomTreeView::DoAfterInsert(THSTreeNode* Node) {
    if (!FTopItem)
        FTopItem = Node;
    Node->AddCounts(Node->FLinkParent);
    InvalidateVisibleIndexCache();
    bool Visible = Node->IsVisible();
    if (Visible) {
        Node->ReSortNode();
        if (AllowPaintTree()) {
            Node->FWidestNode = Node;
            Node->FWidestWidth = RowWidth(Node);
            Node->FLinkParent->GrowWidth(Node, Node->FWidestWidth);
            Node->InvalidateBelow(true);
            UpdateScroll(true, true);
        } else {
            FNeedRecalc = true;
        }
    }
    if (FFrameShown)
        MouseSelectUpdate(Node);
    if (THSTreeNode* P = Node->FParent) {
        bool HadChildren = P->HasChildren();
        P->SetStateBit(nsHasChildren, true);
        if (AllowPaintTree() && (!HadChildren || !P->Expanded()))
            P->Invalidate(NodePart(npButton));
    }
    if (AllowPaintTree() && Visible) {
        if (THSTreeNode* S = Node->FPrevSibling; S && !Node->FNextSibling)
            S->InvalidateBelow(true);
    }
    if (FCheckBoxesType == ctAll)
        Node->FNodeType = ntCheckBox;
    DoEvent(OnAfterInsert, this, Node);
}

void THSCustomTreeView::NodeDeleted(THSTreeNode* Node, THSTreeNode* Neighbour, THSTreeNode* DeletingParent) {
    // A node inside a subtree that is being deleted hands its roles to the deleting parent, which
    // passes them on when its own turn comes; that spares events for nodes about to go.
    THSTreeNode* Heir = DeletingParent ? DeletingParent : Neighbour;
    auto Forget = [&](THSTreeNode*& Ref) {
        if (Ref == Node)
            Ref = nullptr;
    };
    Forget(FHotNode);
    Forget(FDownNode);
    Forget(FRightClickNode);
    Forget(FLastDropTarget);
    Forget(FDragExpandNode);
    Forget(FPrevSelected);
    Forget(FWaitVisible);
    Forget(FDropNode);
    if (FDropTarget == Node)
        FDropTarget = nullptr;
    if (FToolTip)
        FToolTip->NodeDeleted(Node);
    if (FTopItem == Node) {
        FTopItem = Heir;
        InvalidateVisibleIndexCache();
    }
    if (FWaitSelect == Node)
        FWaitSelect = Heir;
    if (FFocused == Node) {
        FFocused = nullptr;
        if (DeletingParent) {
            Heir->SetStateBit(nsFocused, true);
            FFocused = Heir;
        } else if (FLockCount > 0) {
            FWaitSelect = Neighbour;
        } else {
            SetSelected(Neighbour);
        }
    }
    if (!DeletingParent) {
        if (FLockCount > 0)
            FNeedRecalc = true;
        else
            TopItemChanged();
    }
}

// --- timers -----------------------------------------------------------------------------------

void THSCustomTreeView::StartTimer(int Id, int Milliseconds) {
    if (!HandleAllocated() || TimerRunning(Id))
        return;
    if (SetTimer(FHandle, static_cast<UINT_PTR>(Id), static_cast<UINT>(std::max(1, Milliseconds)), nullptr))
        FTimers |= 1u << Id;
}

void THSCustomTreeView::RestartTimer(int Id, int Milliseconds) {
    StopTimer(Id);
    StartTimer(Id, Milliseconds);
}

void THSCustomTreeView::StopTimer(int Id) {
    if (!TimerRunning(Id))
        return;
    FTimers &= ~(1u << Id);
    if (HandleAllocated())
        KillTimer(FHandle, static_cast<UINT_PTR>(Id));
}

void THSCustomTreeView::OnTimer(int TimerId) {
    switch (TimerId) {
    case 1:
        SelectionChanged();
        break;
    case 2:
        ProcessScrollTimer();
        break;
    case 3:
        StopTimer(3);
        if ((FDragging || FDragOver) && FDragExpandNode && FDragExpandNode == FDropTarget)
            FDragExpandNode->Expand(false);
        break;
    case 4:
        StopTimer(4);
        if (FFocused)
            FFocused->EditText();
        break;
    }
}

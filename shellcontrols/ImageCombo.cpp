#include "shellcontrols/ImageCombo.h"

#include <algorithm>

#include "framework/core/SysUtils.h"

ZEL_DEFINE_CLASS(TNVCustomCombobox, TComboBox, {})
ZEL_DEFINE_CLASS(TNVCombobox, TNVCustomCombobox, {})
ZEL_DEFINE_CLASS(TNVImageComboItem, TObject, {})
ZEL_DEFINE_CLASS(TNVCustomImageCombo, TWinControl, {})
std::vector<TPropInfo> NVImageComboProperties(std::vector<TPropInfo> More) {
    using TCombo = TNVCustomImageCombo;
    std::vector<TPropInfo> Props{
        Prop::Bool<TCombo>("AutoSizeHeight", &TCombo::AutoSizeHeight, &TCombo::SetAutoSizeHeight)
            .WithDefault(1),
        Prop::Int<TCombo>("IndentPixels", &TCombo::IndentPixels, &TCombo::SetIndentPixels).WithDefault(12),
        Prop::Int<TCombo>("DropDownCount", &TCombo::DropDownCount, &TCombo::SetDropDownCount).WithDefault(8),
        Prop::Method("OnDeleteItem"),
        Prop::Method("OnGetItemData"),
        Prop::Method("OnCloseUp", &NotifyEventType()),
        Prop::Method("OnDropDown", &NotifyEventType()),
        Prop::Method("OnSelEndOk", &NotifyEventType()),
        Prop::Method("OnSelEndCancel", &NotifyEventType()),
    };
    Props.insert(Props.end(), More.begin(), More.end());
    return Props;
}

ZEL_DEFINE_CLASS(TNVImageCombo, TNVCustomImageCombo, (NVImageComboProperties()))

// --- TNVCustomCombobox ------------------------------------------------------------------------

TNVCustomCombobox::TNVCustomCombobox(TComponent* AOwner) : TComboBox(AOwner) {
    static_cast<TItemStrings&>(Items()).OnChange = [this](TObject*) { ItemsChanged(); };
}

TNVCustomCombobox::~TNVCustomCombobox() {
    static_cast<TItemStrings&>(Items()).OnChange = nullptr;
    std::vector<TObject*> Left = std::move(FData);
    FData.clear();
    for (TObject* Data : Left)
        DeleteItem(Data);
}

// Whatever took an entry away (a deletion, a clear, a replaced text), an object no entry holds any
// more is handed back once.
void TNVCustomCombobox::ItemsChanged() {
    std::vector<TObject*> Now;
    for (int I = 0; I < Items().Count(); ++I)
        if (TObject* Data = Items().Objects(I))
            Now.push_back(Data);
    std::vector<TObject*> Gone;
    for (TObject* Data : FData) {
        auto It = std::find(Now.begin(), Now.end(), Data);
        if (It == Now.end())
            Gone.push_back(Data);
    }
    FData = std::move(Now);
    for (TObject* Data : Gone)
        DeleteItem(Data);
}

void TNVCustomCombobox::WndProc(TMessage& Message) {
    if (Message.Msg == CN_COMMAND) {
        switch (HIWORD(Message.WParam)) {
        case CBN_CLOSEUP:
            CloseUp();
            return;
        case CBN_SELENDOK:
            SelEndOk();
            return;
        case CBN_SELENDCANCEL:
            SelEndCancel();
            return;
        default:
            break;
        }
    }
    TComboBox::WndProc(Message);
}

// --- TNVCustomImageCombo ----------------------------------------------------------------------

void TNVImageComboItem::Changed() {
    if (FCombo)
        FCombo->Invalidate();
}
void TNVImageComboItem::SetIndent(int Value) {
    FIndent = Value;
    Changed();
}
void TNVImageComboItem::SetImageIndex(int Value) {
    FImageIndex = Value;
    Changed();
}
void TNVImageComboItem::SetOverlayIndex(int Value) {
    FOverlayIndex = Value;
    Changed();
}
void TNVImageComboItem::SetCaption(const std::string& Value) {
    FCaption = Value;
    Changed();
}

TNVCustomImageCombo::TNVCustomImageCombo(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 145, 22);
    SetTabStop(true);
    SetColor(clWindow);
}

TNVCustomImageCombo::~TNVCustomImageCombo() {
    Clear();
}

void TNVCustomImageCombo::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "COMBOBOX";
    Params.Style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
    Params.Style &= ~static_cast<DWORD>(CBS_HASSTRINGS);
    // The drop-down list's height comes from the window's height at creation.
    Params.Height = 22 + 18 * FDropDownCount;
}

void TNVCustomImageCombo::SetDropDownCount(int Value) {
    Value = std::max(Value, 1);
    if (Value == FDropDownCount)
        return;
    FDropDownCount = Value;
    if (!HandleAllocated())
        return;
    // A combo box's own height sets the height of its list: the box part, then the rows.
    RECT R{};
    GetWindowRect(FHandle, &R);
    const int Box = static_cast<int>(SendMessageA(FHandle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
    const int Rows = std::max(1, ItemHeight()) * Value + 2;
    SetWindowPos(FHandle, nullptr, 0, 0, R.right - R.left, Box + Rows,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TNVCustomImageCombo::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    SendMessageA(FHandle, CB_SETEXTENDEDUI, 1, 0);
    for (auto& Item : FItems)
        SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Item.get()));
    AutoSize();
}

void TNVCustomImageCombo::Renumber() {
    for (size_t I = 0; I < FItems.size(); ++I)
        FItems[I]->FIndex = static_cast<int>(I);
}

namespace {
bool CaptionBefore(const std::string& A, const std::string& B) {
    return AnsiCompareText(A, B) < 0;
}
} // namespace

TNVImageComboItem* TNVCustomImageCombo::AddItem(const std::string& Caption, int ImageIndex, int Indent) {
    auto Item = std::make_unique<TNVImageComboItem>(this);
    Item->FCaption = Caption;
    Item->FImageIndex = ImageIndex;
    Item->FIndent = Indent;
    TNVImageComboItem* Raw = Item.get();
    auto At = FItems.end();
    if (FSorted && FSortHold == 0)
        At = std::upper_bound(FItems.begin(), FItems.end(), Raw,
                              [](const TNVImageComboItem* A, const std::unique_ptr<TNVImageComboItem>& B) {
                                  return CaptionBefore(A->Caption(), B->Caption());
                              });
    const auto Index = At - FItems.begin();
    FItems.insert(At, std::move(Item));
    Renumber();
    if (HandleAllocated())
        SendMessageA(FHandle, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Raw));
    return Raw;
}

void TNVCustomImageCombo::SetSorted(bool Value) {
    if (Value == FSorted)
        return;
    FSorted = Value;
    if (Value)
        Sort();
}

void TNVCustomImageCombo::Sort() {
    for (auto& Item : FItems)
        GetItemData(Item.get());
    TNVImageComboItem* Selected = GetImageComboItem(ItemIndex());
    std::stable_sort(
        FItems.begin(), FItems.end(),
        [](const std::unique_ptr<TNVImageComboItem>& A, const std::unique_ptr<TNVImageComboItem>& B) {
            return CaptionBefore(A->Caption(), B->Caption());
        });
    Renumber();
    if (!HandleAllocated())
        return;
    // The entries are drawn by position; their objects follow the new order.
    for (size_t I = 0; I < FItems.size(); ++I)
        SendMessageA(FHandle, CB_SETITEMDATA, I, reinterpret_cast<LPARAM>(FItems[I].get()));
    if (Selected)
        SetItemIndex(Selected->Index());
    Invalidate();
}

TNVImageComboItem* TNVCustomImageCombo::GetImageComboItem(int Index) const {
    return Index >= 0 && Index < ItemCount() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TNVCustomImageCombo::DeleteItem(int Index) {
    if (Index < 0 || Index >= ItemCount())
        return;
    if (HandleAllocated())
        SendMessageA(FHandle, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    std::unique_ptr<TNVImageComboItem> Item = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    Renumber();
    DoEvent(OnDeleteItem, this, Item.get());
}

void TNVCustomImageCombo::Clear() {
    if (HandleAllocated())
        SendMessageA(FHandle, CB_RESETCONTENT, 0, 0);
    std::vector<std::unique_ptr<TNVImageComboItem>> Items = std::move(FItems);
    FItems.clear();
    for (auto& Item : Items)
        DoEvent(OnDeleteItem, this, Item.get());
}

int TNVCustomImageCombo::ItemIndex() {
    return HandleAllocated() ? static_cast<int>(SendMessageA(FHandle, CB_GETCURSEL, 0, 0)) : -1;
}

void TNVCustomImageCombo::SetItemIndex(int Value) {
    if (HandleAllocated())
        SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TNVCustomImageCombo::SetImageList(HIMAGELIST Value) {
    FImageList = Value;
    AutoSize();
    Invalidate();
}

void TNVCustomImageCombo::SetIndentPixels(int Value) {
    if (Value != FIndentPixels) {
        FIndentPixels = Value;
        Invalidate();
    }
}

int TNVCustomImageCombo::ItemHeight() {
    return HandleAllocated() ? static_cast<int>(SendMessageA(FHandle, CB_GETITEMHEIGHT, 0, 0)) : 0;
}

void TNVCustomImageCombo::FontChanged() {
    TWinControl::FontChanged();
    AutoSize();
}

void TNVCustomImageCombo::AutoSize() {
    if (!FAutoSizeHeight || !HandleAllocated())
        return;
    HDC DC = ScreenMeasureDC();
    HGDIOBJ Old = SelectObject(DC, Font().Handle());
    TEXTMETRICA Tm{};
    GetTextMetricsA(DC, &Tm);
    SelectObject(DC, Old);
    int H = std::abs(static_cast<int>(Tm.tmHeight)) + 2;
    int Cx = 0, Cy = 0;
    if (FImageList && ImageList_GetIconSize(FImageList, &Cx, &Cy) && Cy > H)
        H = Cy;
    if (H != ItemHeight()) {
        SendMessageA(FHandle, CB_SETITEMHEIGHT, 0, H);
        SendMessageA(FHandle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), H);
    }
}

void TNVCustomImageCombo::DrawItem(int Index, const RECT& Rect, UINT State, HDC DC, bool InList) {
    TNVImageComboItem* Item = GetImageComboItem(Index);
    if (!Item)
        return;
    GetItemData(Item);
    const int Level = InList ? Item->Indent() : 0;
    const bool Selected = (State & ODS_SELECTED) != 0;
    HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(DC, &Rect, Back);
    DeleteObject(Back);
    int X = FIndentPixels * Level + Rect.left + 2;
    int ImageWidth = 0;
    if (FImageList && Item->ImageIndex() >= 0) {
        int Cx = 0, Cy = 0;
        ImageList_GetIconSize(FImageList, &Cx, &Cy);
        ImageWidth = Cx;
        UINT Style = Selected ? ILD_SELECTED : ILD_NORMAL;
        if (Item->OverlayIndex() >= 0)
            Style |= INDEXTOOVERLAYMASK(Item->OverlayIndex() + 1);
        ImageList_DrawEx(FImageList, Item->ImageIndex(), DC, X, (Rect.top + Rect.bottom - Cy) / 2, 0, 0,
                         ColorToRGB(Color()), Selected ? GetSysColor(COLOR_HIGHLIGHT) : CLR_NONE, Style);
    } else if (FImageList) {
        int Cx = 0, Cy = 0;
        ImageList_GetIconSize(FImageList, &Cx, &Cy);
        ImageWidth = Cx;
    }
    if (Item->Caption().empty())
        return;
    HGDIOBJ OldFont = SelectObject(DC, Font().Handle());
    SIZE Ext{};
    GetTextExtentPoint32A(DC, Item->Caption().c_str(), static_cast<int>(Item->Caption().size()), &Ext);
    int BoxLeft = X + ImageWidth + 4 - 1;
    RECT Box{BoxLeft, Rect.top, BoxLeft + Ext.cx + 3, Rect.bottom};
    COLORREF Fill = Selected ? GetSysColor(COLOR_HIGHLIGHT) : ColorToRGB(Color());
    SetBkColor(DC, Fill);
    SetTextColor(DC, Selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ColorToRGB(Font().Color()));
    ExtTextOutA(DC, Box.left + 1, Box.top + 1, ETO_OPAQUE | ETO_CLIPPED, &Box, Item->Caption().c_str(),
                static_cast<UINT>(Item->Caption().size()), nullptr);
    SelectObject(DC, OldFont);
}

void TNVCustomImageCombo::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case CBN_CLOSEUP:
            CloseUp();
            return;
        case CBN_SELENDOK:
            SelEndOk();
            return;
        case CBN_SELENDCANCEL:
            SelEndCancel();
            return;
        case CBN_DROPDOWN:
            DropDown();
            return;
        default:
            break;
        }
        break;
    case CN_DRAWITEM: {
        auto* DI = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (static_cast<int>(DI->itemID) < 0) {
            HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
            FillRect(DI->hDC, &DI->rcItem, Back);
            DeleteObject(Back);
        } else {
            DrawItem(static_cast<int>(DI->itemID), DI->rcItem, DI->itemState, DI->hDC,
                     !(DI->itemState & ODS_COMBOBOXEDIT));
        }
        Message.Result = 1;
        return;
    }
    case CN_MEASUREITEM: {
        auto* MI = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        MI->itemHeight = 18;
        Message.Result = 1;
        return;
    }
    default:
        break;
    }
    TWinControl::WndProc(Message);
}

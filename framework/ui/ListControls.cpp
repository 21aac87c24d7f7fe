// Combo and list boxes, and the list of items they share.
#include "framework/ui/StdCtrls.h"

#include "framework/core/CodePage.h"
#include "framework/ui/Forms.h"

namespace {
const TEnumInfo ComboStyleInfo{{"csDropDown", "csSimple", "csDropDownList"}};
} // namespace

ZEL_DEFINE_CLASS(
    TComboBox, TWinControl,
    {Prop::Int<TComboBox>("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount)
         .WithDefault(8),
     Prop::Int<TComboBox>("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).WithDefault(0),
     Prop::Bool<TComboBox>("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).WithDefault(0),
     Prop::Enum<TComboBox>("Style", &ComboStyleInfo, &TComboBox::Style, &TComboBox::SetStyle).WithDefault(0),
     Prop::String<TControl>("Text", &TControl::Text, &TControl::SetText)})
ZEL_DEFINE_CLASS(
    TListBox, TWinControl,
    {Prop::Bool<TListBox>("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).WithDefault(0),
     Prop::Bool<TListBox>("Sorted", &TListBox::Sorted, &TListBox::SetSorted).WithDefault(0)})

// --- TItemStrings -------------------------------------------------------------------------------

void TItemStrings::SendItem(int Index, const std::string& S) {
    if (ItemChars)
        FControl.SendText(FMsgs.Insert, static_cast<WPARAM>(Index), ItemChars(S));
    else
        FControl.SendText(FMsgs.Insert, static_cast<WPARAM>(Index), S);
}

// One change: the entry keeps its object throughout, so that no listener sees it gone.
void TItemStrings::Put(int Index, const std::string& S) {
    TObject* Obj = FList.GetObject(Index);
    FList.Delete(Index);
    const int Before = FList.GetCount();
    int At = Index;
    if (FList.Sorted())
        At = FList.AddObject(S, Obj);
    else
        FList.InsertObject(Index, S, Obj);
    if (FControl.HandleAllocated()) {
        SendMessageA(FControl.Handle(), FMsgs.Delete, static_cast<WPARAM>(Index), 0);
        // A sorted list that already holds the text takes no second entry.
        if (FList.GetCount() != Before)
            SendItem(At, S);
    }
    Changed();
}

int TItemStrings::Add(const std::string& S) {
    return AddObject(S, nullptr);
}

int TItemStrings::AddObject(const std::string& S, TObject* AObject) {
    int Before = FList.GetCount();
    int Index = FList.AddObject(S, AObject);
    if (FList.GetCount() != Before && FControl.HandleAllocated())
        SendItem(Index, S);
    Changed();
    return Index;
}

void TItemStrings::Insert(int Index, const std::string& S) {
    FList.Insert(Index, S);
    if (FControl.HandleAllocated())
        SendItem(Index, S);
    Changed();
}

void TItemStrings::Delete(int Index) {
    FList.Delete(Index);
    if (FControl.HandleAllocated())
        SendMessageA(FControl.Handle(), FMsgs.Delete, static_cast<WPARAM>(Index), 0);
    Changed();
}

void TItemStrings::Clear() {
    FList.Clear();
    if (FControl.HandleAllocated())
        SendMessageA(FControl.Handle(), FMsgs.Reset, 0, 0);
    Changed();
}

void TItemStrings::Exchange(int Index1, int Index2) {
    FList.Exchange(Index1, Index2);
    Refill();
    Changed();
}

void TItemStrings::SetSorted(bool Value) {
    FList.SetSorted(Value);
    Refill();
}

void TItemStrings::Refill() {
    if (!FControl.HandleAllocated())
        return;
    HWND Wnd = FControl.Handle();
    SendMessageA(Wnd, WM_SETREDRAW, FALSE, 0);
    SendMessageA(Wnd, FMsgs.Reset, 0, 0);
    for (int I = 0; I < FList.GetCount(); ++I) {
        std::string S = FList.Get(I);
        SendItem(I, S);
    }
    SendMessageA(Wnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Wnd, nullptr, TRUE);
}

// --- TComboBox ----------------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<TItemStrings>(
          *this, TItemStrings::TMessages{CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT})) {
    FWidth = 145;
    FHeight = 21;
    SetTabStop(true);
    SetColor(clWindow);
}

TComboBox::~TComboBox() {
    BeginDestroy();
    DestroyHandle();
}

void TComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "COMBOBOX";
    // Made wide, the box and its edit hold every character typed or pasted into them; made
    // narrow, the edit would keep its text in the system's code page.
    Params.Wide = true;
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    switch (FStyle) {
    case TComboBoxStyle::csDropDown:
        Params.Style |= CBS_DROPDOWN;
        break;
    case TComboBoxStyle::csSimple:
        Params.Style |= CBS_SIMPLE;
        break;
    case TComboBoxStyle::csDropDownList:
        Params.Style |= CBS_DROPDOWNLIST;
        break;
    }
    // The window's height includes the dropped-down list.
    if (FStyle != TComboBoxStyle::csSimple)
        Params.Height = FHeight + FDropDownCount * 16 + 2;
}

void TComboBox::CreateHandleDone() {
    FItems->Refill();
    if (FMaxLength)
        SendMessageA(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (FSavedIndex >= 0)
        SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FSavedIndex), 0);
    if (!FText.empty() && FStyle != TComboBoxStyle::csDropDownList)
        SendText(WM_SETTEXT, 0, FText);
    FEditHandle = nullptr;
    if (FStyle != TComboBoxStyle::csDropDownList) {
        // Keys typed into the box go to its edit window, which is not ours: route them through us.
        // It takes its characters in Unicode form, so that one beyond the system's code page (an
        // input method's, an on-screen keyboard's) is kept whole rather than made a "?" on its way.
        FEditHandle = FindWindowExA(FHandle, nullptr, "EDIT", nullptr);
        if (FEditHandle) {
            SetPropA(FEditHandle, "ZelComboBox", reinterpret_cast<HANDLE>(this));
            FEditDefProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TComboBox::EditWndProc)));
        }
    }
    // The closed height is what the platform made of ours.
    RECT R;
    GetWindowRect(FHandle, &R);
    FHeight = R.bottom - R.top;
}

void TComboBox::HandleDestroyed() {
    FEditHandle = nullptr;
    FEditDefProc = nullptr;
}

LRESULT CALLBACK TComboBox::EditWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Box = reinterpret_cast<TComboBox*>(GetPropA(Wnd, "ZelComboBox"));
    if (!Box || !Box->FEditDefProc)
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    WNDPROC Def = Box->FEditDefProc;
    try {
        TMessage M{Msg, WParam, LParam, 0};
        switch (Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (Box->DoKeyDown(M))
                return 0;
            WParam = M.WParam;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (Box->DoKeyUp(M))
                return 0;
            break;
        case WM_CHAR: {
            // Our key handlers take characters of the program's code page; any other goes on as
            // it came.
            const std::string Char = WideToCodePage(ProgramCodePage, std::wstring(1, wchar_t(WParam)));
            if (Char.size() != 1 || CodePageToWide(ProgramCodePage, Char) != std::wstring(1, wchar_t(WParam)))
                break;
            M.WParam = uint8_t(Char[0]);
            if (Box->DoKeyPress(M))
                return 0;
            const std::wstring Back = CodePageToWide(ProgramCodePage, std::string(1, char(M.WParam)));
            WParam = Back.empty() ? WParam : WPARAM(uint16_t(Back[0]));
            break;
        }
        case WM_SETFOCUS:
            if (TCustomForm* Form = Box->GetParentForm())
                Form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Box));
            if (reinterpret_cast<HWND>(WParam) != Box->FHandle)
                Box->DoEnter();
            break;
        case WM_KILLFOCUS: {
            LRESULT R = CallWindowProcW(Def, Wnd, Msg, WParam, LParam);
            if (reinterpret_cast<HWND>(WParam) != Box->FHandle)
                Box->DoExit();
            return R;
        }
        case WM_NCDESTROY:
            RemovePropA(Wnd, "ZelComboBox");
            SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Def));
            break;
        }
    } catch (...) {
        HandleUiException(Box);
        return 0;
    }
    return CallWindowProcW(Def, Wnd, Msg, WParam, LParam);
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == FStyle)
        return;
    FStyle = Value;
    RecreateWnd();
}

int TComboBox::ItemIndex() const {
    if (FHandle)
        return static_cast<int>(SendMessageA(FHandle, CB_GETCURSEL, 0, 0));
    return FSavedIndex;
}

void TComboBox::SetItemIndex(int Value) {
    FSavedIndex = Value;
    if (FHandle)
        SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
    const std::string Item = Value >= 0 && Value < FItems->Count() ? FItems->Get(Value) : std::string();
    if (FItems->ItemChars) {
        FWideText = FItems->ItemChars(Item);
        FText = WideToCodePage(ProgramCodePage, FWideText);
    } else
        FText = Item;
}

void TComboBox::SetMaxLength(int Value) {
    FMaxLength = Value;
    if (FHandle)
        SendMessageA(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

bool TComboBox::DroppedDown() const {
    return FHandle && SendMessageA(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TComboBox::SetDroppedDown(bool Value) {
    if (FHandle)
        SendMessageA(FHandle, CB_SHOWDROPDOWN, Value, 0);
}

void TComboBox::SelectAll() {
    if (FHandle)
        SendMessageA(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle) {
        int ListHeight = FStyle == TComboBoxStyle::csSimple ? 0 : FDropDownCount * 16 + 2;
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight + ListHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RECT R;
        GetWindowRect(FHandle, &R);
        FHeight = R.bottom - R.top;
    }
    RequestAlign();
    if (Resized)
        Resize();
}

void TComboBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
        // Enter and Escape in an open list close it, as in the platform's dialogs, instead of
        // pressing the form's default or cancel button with the list still open.
        if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
            Message.Result = 1;
            return;
        }
        break;
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case CBN_EDITCHANGE:
            Change();
            return;
        case CBN_SELCHANGE:
            FSavedIndex = ItemIndex();
            Click();
            Change();
            return;
        case CBN_DROPDOWN:
            DoEvent(OnDropDown, this);
            return;
        case CBN_CLOSEUP:
            DoEvent(OnCloseUp, this);
            return;
        case CBN_KILLFOCUS:
            return;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        // Keep the closed height, not the one with the list.
        DefaultHandler(Message);
        RECT R;
        GetWindowRect(FHandle, &R);
        HWND P = GetParent(FHandle);
        if (P)
            MapWindowPoints(nullptr, P, reinterpret_cast<POINT*>(&R), 2);
        FLeft = R.left;
        FTop = R.top;
        FWidth = R.right - R.left;
        FHeight = R.bottom - R.top;
        return;
    }
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
        Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
        return;
    }
    if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) {
        Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TListBox -----------------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<TItemStrings>(
          *this, TItemStrings::TMessages{LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT})) {
    FWidth = 121;
    FHeight = 97;
    SetTabStop(true);
    SetColor(clWindow);
}

TListBox::~TListBox() {
    BeginDestroy();
    DestroyHandle();
}

void TListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "LISTBOX";
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    if (FMultiSelect)
        Params.Style |= LBS_EXTENDEDSEL;
}

void TListBox::CreateHandleDone() {
    FItems->Refill();
    if (FSavedIndex >= 0)
        SetItemIndex(FSavedIndex);
}

void TListBox::HandleDestroyed() {}

int TListBox::ItemIndex() const {
    if (!FHandle)
        return FSavedIndex;
    if (FMultiSelect)
        return static_cast<int>(SendMessageA(FHandle, LB_GETCARETINDEX, 0, 0));
    return static_cast<int>(SendMessageA(FHandle, LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int Value) {
    FSavedIndex = Value;
    if (!FHandle)
        return;
    if (FMultiSelect)
        SendMessageA(FHandle, LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
    else
        SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TListBox::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    RecreateWnd();
}

bool TListBox::Selected(int Index) const {
    if (!FHandle)
        return Index == FSavedIndex;
    return SendMessageA(FHandle, LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

void TListBox::SetSelected(int Index, bool Value) {
    if (!FHandle) {
        if (Value)
            FSavedIndex = Index;
        return;
    }
    if (FMultiSelect)
        SendMessageA(FHandle, LB_SETSEL, Value, Index);
    else
        SendMessageA(FHandle, LB_SETCURSEL, Value ? static_cast<WPARAM>(Index) : static_cast<WPARAM>(-1), 0);
}

int TListBox::SelCount() const {
    if (!FHandle)
        return FSavedIndex >= 0 ? 1 : 0;
    if (!FMultiSelect)
        return ItemIndex() >= 0 ? 1 : 0;
    return static_cast<int>(SendMessageA(FHandle, LB_GETSELCOUNT, 0, 0));
}

int TListBox::TopIndex() const {
    return FHandle ? static_cast<int>(SendMessageA(FHandle, LB_GETTOPINDEX, 0, 0)) : 0;
}
void TListBox::SetTopIndex(int Value) {
    if (FHandle)
        SendMessageA(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}
int TListBox::ItemHeight() const {
    return FHandle ? static_cast<int>(SendMessageA(FHandle, LB_GETITEMHEIGHT, 0, 0)) : 13;
}

void TListBox::WndProc(TMessage& Message) {
    if (Message.Msg == CN_COMMAND) {
        switch (HIWORD(Message.WParam)) {
        case LBN_SELCHANGE:
            FSavedIndex = ItemIndex();
            Click();
            return;
        case LBN_DBLCLK:
            DblClick();
            return;
        }
    }
    if (Message.Msg == CN_CTLCOLORLISTBOX) {
        Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
        return;
    }
    TWinControl::WndProc(Message);
}

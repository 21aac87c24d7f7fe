#include "framework/ui/Menus.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Screen.h"

ZEL_DEFINE_CLASS(TMenuItem, TComponent, {})
ZEL_DEFINE_CLASS(TMenu, TComponent, {})
ZEL_DEFINE_CLASS(TMainMenu, TMenu, {})
ZEL_DEFINE_CLASS(TPopupMenu, TMenu, {})

namespace {

std::map<UINT, TMenuItem*>& CommandMap() {
    static std::map<UINT, TMenuItem*> Map;
    return Map;
}
// Every item alive: the platform hands our items back as bare numbers.
std::set<const TMenuItem*>& LiveItems() {
    static std::set<const TMenuItem*> Items;
    return Items;
}
std::map<HMENU, TMenuItem*>& SubMenuMap() {
    static std::map<HMENU, TMenuItem*> Map;
    return Map;
}
UINT NextCommand = 100;

// The platform hands a chosen item back as 16 bits of the command message: numbers are taken round
// that range, skipping those of living items, so that a late item never answers for an earlier one
// whose number it would share in those bits.
UINT TakeCommand() {
    constexpr UINT First = 100, Last = 0xFFFE;
    for (UINT Tried = First; Tried <= Last; ++Tried) {
        const UINT Command = NextCommand;
        NextCommand = NextCommand >= Last ? First : NextCommand + 1;
        if (!CommandMap().count(Command))
            return Command;
    }
    throw EInvalidOperation("Too many menu items");
}

struct TKeyName {
    WORD Key;
    const char* Name;
};
// The number pad's signs type the characters of main-row keys (its separator types the point or the
// comma of the locale): named by those characters, they would take the main row's shortcuts ("Alt+."
// would be the pad's).
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},         {VK_TAB, "Tab"},        {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},       {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},         {VK_LEFT, "Left"},      {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},         {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},   {VK_ADD, "Num +"},
    {VK_SUBTRACT, "Num -"},    {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"}, {VK_DECIMAL, "Num ."},
    {VK_SEPARATOR, "Num Sep"},
};

std::string AskKeyName(WORD Key) {
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F24)
        return "F" + IntToStr(Key - VK_F1 + 1);
    for (const auto& K : KeyNames)
        if (K.Key == Key)
            return K.Name;
    // Punctuation keys: the character the key types.
    UINT Ch = MapVirtualKeyA(Key, MAPVK_VK_TO_CHAR) & 0x7FFF;
    if (Ch >= 32 && Ch < 127)
        return std::string(1, static_cast<char>(Ch));
    return std::string();
}

// Every key's name under the keyboard layout in use, made once per layout: shortcuts are named and
// read by the hundred while menus and key maps are built, and asking the system for a punctuation
// key's character each time was the larger part of that.
const std::array<std::string, 256>& KeyNamesNow() {
    static std::array<std::string, 256> Names;
    static HKL Layout = nullptr;
    static bool Made = false;
    HKL Now = GetKeyboardLayout(0);
    if (!Made || Now != Layout) {
        for (WORD Key = 0; Key < 256; ++Key)
            Names[Key] = AskKeyName(Key);
        Layout = Now;
        Made = true;
    }
    return Names;
}

const std::string& KeyName(WORD Key) {
    return KeyNamesNow()[Key & 0xFF];
}

} // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift) {
    if (Key & 0xFF00)
        return scNone;
    TShortCut Result = Key;
    if (Shift & ssShift)
        Result |= scShift;
    if (Shift & ssCtrl)
        Result |= scCtrl;
    if (Shift & ssAlt)
        Result |= scAlt;
    return Result;
}

void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift) {
    Key = Value & 0xFF;
    Shift = 0;
    if (Value & scShift)
        Shift |= ssShift;
    if (Value & scCtrl)
        Shift |= ssCtrl;
    if (Value & scAlt)
        Shift |= ssAlt;
}

std::string ShortCutToText(TShortCut Value) {
    const std::string& Name = KeyName(Value & 0xFF);
    if (Name.empty())
        return std::string();
    std::string Result;
    if (Value & scShift)
        Result += "Shift+";
    if (Value & scCtrl)
        Result += "Ctrl+";
    if (Value & scAlt)
        Result += "Alt+";
    return Result + Name;
}

TShortCut TextToShortCut(const std::string& Text) {
    std::string Rest = Text;
    TShortCut Mods = 0;
    for (;;) {
        bool Found = false;
        for (auto [Prefix, Bit] :
             {std::pair<const char*, TShortCut>{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}) {
            size_t L = std::char_traits<char>::length(Prefix);
            if (Rest.size() > L && SameText(Rest.substr(0, L), Prefix)) {
                Mods |= Bit;
                Rest = Rest.substr(L);
                Found = true;
            }
        }
        if (!Found)
            break;
    }
    const std::array<std::string, 256>& Names = KeyNamesNow();
    for (int Key = 8; Key < 256; ++Key)
        if (!Names[Key].empty() && SameText(Names[Key], Rest))
            return static_cast<TShortCut>(Key | Mods);
    return scNone;
}

// Several items with one key are stepped to, as the platform does with its own; one runs.
LRESULT MenuCharAnswer(HMENU Menu, const std::vector<char>& Keys, char Key) {
    const int Count = static_cast<int>(Keys.size());
    int Highlighted = -1;
    for (int I = 0; I < Count; ++I) {
        const UINT State = GetMenuState(Menu, static_cast<UINT>(I), MF_BYPOSITION);
        if (State != static_cast<UINT>(-1) && (State & MF_HILITE))
            Highlighted = I;
    }
    const char Wanted = AnsiUpperCase(std::string(1, Key))[0];
    int Found = -1, Matches = 0;
    for (int Step = 1; Step <= Count; ++Step) {
        const int I = (Highlighted + Step) % Count;
        if (Keys[static_cast<size_t>(I)] != Wanted)
            continue;
        if (Found < 0)
            Found = I;
        ++Matches;
    }
    if (Found < 0)
        return 0;
    return MAKELRESULT(Found, Matches > 1 ? MNC_SELECT : MNC_EXECUTE);
}

// --- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
    FCommand = TakeCommand();
    CommandMap()[FCommand] = this;
    LiveItems().insert(this);
}

TMenuItem::~TMenuItem() {
    while (!FItems.empty())
        delete FItems.back();
    if (FParent)
        FParent->Remove(this);
    CommandMap().erase(FCommand);
    LiveItems().erase(this);
    if (FHandle) {
        SubMenuMap().erase(FHandle);
        DestroyMenu(FHandle);
    }
}

// The item's text as the platform keeps it: what a screen reader reads and GetMenuString gives,
// the caption and, after a tab, the shortcut.
std::string TMenuItem::DisplayText() const {
    std::string S = FCaption;
    if (FShortCut != scNone)
        S += "\t" + ShortCutToText(FShortCut);
    return S;
}

// --- Drawing the items of popup menus -----------------------------------------------------------
// The platform puts the shortcut column wherever it likes: some start it right where the widest
// caption ends, so that a shortcut reads as part of its caption. Drawn here, every platform shows
// the same column, two average characters after the widest caption, in the platform's menu font
// and colours.

namespace {

// The platform's menu font (bold for a default item) selected into a context while it lives. The
// two fonts are the screen's menu font, made once: every item of a menu is measured and drawn in
// them, each time the menu opens.
class TMenuFont {
public:
    TMenuFont(HDC DC, bool Bold) : FDC(DC) {
        static TFont Fonts[2];
        static bool Made = false;
        if (!Made && Screen) {
            for (TFont& F : Fonts)
                F.Assign(Screen->MenuFont());
            Fonts[1].SetStyle(fsBold);
            Made = true;
        }
        FOld = SelectObject(DC, Fonts[Bold].Handle());
    }
    ~TMenuFont() { SelectObject(FDC, FOld); }
    TMenuFont(const TMenuFont&) = delete;
    TMenuFont& operator=(const TMenuFont&) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};

int CaptionWidth(HDC DC, const std::string& Caption) {
    RECT R{};
    DrawTextA(DC, Caption.c_str(), -1, &R, DT_SINGLELINE | DT_CALCRECT);
    return R.right - R.left;
}

int PlainWidth(HDC DC, const std::string& Text) {
    SIZE Size{};
    GetTextExtentPoint32A(DC, Text.c_str(), static_cast<int>(Text.size()), &Size);
    return Size.cx;
}

// How wide a caption's ink is: its advance, or more where a letter's ink reaches past it (the "w"
// of some menu fonts), which the platform's own bar would clip at the advance. Found by drawing the
// caption, since not every font tells it (a bitmap font's ABC widths are all 0).
int InkWidth(HDC DC, const std::string& Caption) {
    RECT Box{};
    DrawTextA(DC, Caption.c_str(), -1, &Box, DT_SINGLELINE | DT_CALCRECT);
    const int Advance = Box.right - Box.left, Height = Box.bottom - Box.top;
    if (Advance <= 0 || Height <= 0)
        return Advance;
    // Room of a line's height on either side for ink beyond the advance.
    const int Margin = Height, W = Advance + 2 * Margin;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HDC Mem = CreateCompatibleDC(DC);
    if (!Bitmap || !Bits || !Mem) {
        if (Bitmap)
            DeleteObject(Bitmap);
        if (Mem)
            DeleteDC(Mem);
        return Advance;
    }
    HGDIOBJ OldBitmap = SelectObject(Mem, Bitmap);
    HGDIOBJ OldFont = SelectObject(Mem, GetCurrentObject(DC, OBJ_FONT));
    RECT All{0, 0, W, Height};
    FillRect(Mem, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(Mem, TRANSPARENT);
    SetTextColor(Mem, RGB(0, 0, 0));
    RECT Text{Margin, 0, Margin + Advance, Height};
    DrawTextA(Mem, Caption.c_str(), -1, &Text, DT_SINGLELINE | DT_NOCLIP);
    GdiFlush();
    const auto* Pixels = static_cast<const uint32_t*>(Bits);
    int Left = W, Right = -1;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < W; ++X)
            if ((Pixels[size_t(Y) * size_t(W) + size_t(X)] & 0xFFFFFF) != 0xFFFFFF) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
    SelectObject(Mem, OldFont);
    SelectObject(Mem, OldBitmap);
    DeleteDC(Mem);
    DeleteObject(Bitmap);
    if (Right < 0)
        return Advance;
    return std::max(Advance + Margin, Right + 1) - std::min(Margin, Left);
}

// An item of a window's menu bar: its parent is the root of a main menu.
bool IsBarItem(const TMenuItem& Item) {
    const TMenuItem* Root = Item.Parent();
    const auto* Bar = Root ? dynamic_cast<const TMainMenu*>(Root->Owner()) : nullptr;
    return Bar && Bar->Items() == Root;
}

// The column of the check mark, with room on either side.
int CheckColumnWidth() {
    return GetSystemMetrics(SM_CXMENUCHECK) + 6;
}

// The key an "&" marks in a caption ("&&" is an ampersand), as an upper-case letter; 0 for none.
char AcceleratorOf(const std::string& Caption) {
    for (size_t I = 0; I + 1 < Caption.size(); ++I)
        if (Caption[I] == '&') {
            if (Caption[I + 1] != '&')
                return AnsiUpperCase(Caption.substr(I + 1, 1))[0];
            ++I;
        }
    return 0;
}

// The check mark or the radio bullet in the text colour, centred in Box: the platform draws the
// mark as black on white, which serves as the mask the colour is painted through.
void DrawMark(HDC DC, const RECT& Box, bool Radio, COLORREF Colour) {
    const int W = GetSystemMetrics(SM_CXMENUCHECK), H = GetSystemMetrics(SM_CYMENUCHECK);
    HDC Mem = CreateCompatibleDC(DC);
    HBITMAP Mask = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ OldMask = SelectObject(Mem, Mask);
    RECT Mark{0, 0, W, H};
    DrawFrameControl(Mem, &Mark, DFC_MENU, Radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    HBRUSH Brush = CreateSolidBrush(Colour);
    HGDIOBJ OldBrush = SelectObject(DC, Brush);
    const COLORREF OldText = SetTextColor(DC, RGB(0, 0, 0));
    const COLORREF OldBack = SetBkColor(DC, RGB(255, 255, 255));
    // Where the mask is black the brush paints; where it is white the item stays.
    constexpr DWORD PaintThroughMask = 0x00B8074A;
    BitBlt(DC, (Box.left + Box.right - W) / 2, (Box.top + Box.bottom - H) / 2, W, H, Mem, 0, 0,
           PaintThroughMask);
    SetBkColor(DC, OldBack);
    SetTextColor(DC, OldText);
    SelectObject(DC, OldBrush);
    DeleteObject(Brush);
    SelectObject(Mem, OldMask);
    DeleteObject(Mask);
    DeleteDC(Mem);
}

// The item the platform's message is about: its data is the item, while that item lives.
TMenuItem* LiveItem(ULONG_PTR Data) {
    auto* Item = reinterpret_cast<TMenuItem*>(Data);
    return LiveItems().count(Item) ? Item : nullptr;
}

} // namespace

const TMenuItem::TColumns& TMenuItem::ChildColumns() {
    if (FColumns)
        return *FColumns;
    TColumns C;
    HDC DC = GetDC(nullptr);
    TEXTMETRICA Metrics{};
    {
        TMenuFont Font(DC, false);
        GetTextMetricsA(DC, &Metrics);
        for (const TMenuItem* I : FItems) {
            if (!I->FVisible || I->IsLine())
                continue;
            {
                TMenuFont Bold(DC, I->FDefault);
                C.CaptionWidth = std::max(C.CaptionWidth, CaptionWidth(DC, I->FCaption));
            }
            if (I->FShortCut != scNone)
                C.ShortCutWidth = std::max(C.ShortCutWidth, PlainWidth(DC, ShortCutToText(I->FShortCut)));
        }
    }
    ReleaseDC(nullptr, DC);
    C.Caption = CheckColumnWidth();
    C.ShortCut = C.Caption + C.CaptionWidth + (C.ShortCutWidth ? 2 * Metrics.tmAveCharWidth : 0);
    C.TextHeight = Metrics.tmHeight;
    return *(FColumns = C);
}

bool TMenuItem::MeasureMenuItem(MEASUREITEMSTRUCT& Measure) {
    TMenuItem* Item = Measure.CtlType == ODT_MENU ? LiveItem(Measure.itemData) : nullptr;
    if (!Item || !Item->FParent)
        return false;
    if (IsBarItem(*Item)) {
        // The platform adds an average letter's width on either side of what a bar item measures.
        HDC DC = GetDC(nullptr);
        TEXTMETRICA Metrics{};
        {
            TMenuFont Font(DC, Item->FDefault);
            Measure.itemWidth = static_cast<UINT>(InkWidth(DC, Item->FCaption));
            GetTextMetricsA(DC, &Metrics);
        }
        ReleaseDC(nullptr, DC);
        Measure.itemHeight = static_cast<UINT>(Metrics.tmHeight);
        return true;
    }
    const TColumns& C = Item->FParent->ChildColumns();
    const int Text = C.ShortCutWidth ? C.ShortCut + C.ShortCutWidth : C.Caption + C.CaptionWidth;
    // Room on the right as on the left, where a submenu's arrow goes.
    Measure.itemWidth = static_cast<UINT>(Text + CheckColumnWidth());
    Measure.itemHeight =
        static_cast<UINT>(std::max<int>(C.TextHeight + 4, GetSystemMetrics(SM_CYMENUCHECK) + 2));
    return true;
}

bool TMenuItem::DrawMenuItem(const DRAWITEMSTRUCT& Draw) {
    TMenuItem* Item = Draw.CtlType == ODT_MENU ? LiveItem(Draw.itemData) : nullptr;
    if (!Item || !Item->FParent)
        return false;
    HDC DC = Draw.hDC;
    const RECT& R = Draw.rcItem;
    const bool Selected = (Draw.itemState & ODS_SELECTED) != 0;
    const bool Disabled = (Draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    if (IsBarItem(*Item)) {
        // As the platform draws its bar, but never clipped: the measure made room for all the ink.
        const bool Lit = Selected || (Draw.itemState & ODS_HOTLIGHT);
        BOOL Flat = FALSE;
        SystemParametersInfoA(SPI_GETFLATMENU, 0, &Flat, 0);
        FillRect(DC, &R, GetSysColorBrush(Lit ? COLOR_HIGHLIGHT : Flat ? COLOR_MENUBAR : COLOR_MENU));
        const int OldMode = SetBkMode(DC, TRANSPARENT);
        const COLORREF OldColour = SetTextColor(DC, GetSysColor(Disabled ? COLOR_GRAYTEXT
                                                                : Lit    ? COLOR_HIGHLIGHTTEXT
                                                                         : COLOR_MENUTEXT));
        {
            TMenuFont Font(DC, Item->FDefault);
            RECT Text = R;
            DrawTextA(DC, Item->FCaption.c_str(), -1, &Text,
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP |
                          ((Draw.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
        }
        SetTextColor(DC, OldColour);
        SetBkMode(DC, OldMode);
        return true;
    }
    FillRect(DC, &R, GetSysColorBrush(Selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF Colour = GetSysColor(Disabled   ? COLOR_GRAYTEXT
                                        : Selected ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_MENUTEXT);
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    const COLORREF OldColour = SetTextColor(DC, Colour);
    const TColumns& C = Item->FParent->ChildColumns();
    if (Item->FChecked)
        DrawMark(DC, RECT{R.left, R.top, R.left + C.Caption, R.bottom}, Item->FRadioItem, Colour);
    {
        TMenuFont Font(DC, Item->FDefault);
        RECT Text{R.left + C.Caption, R.top, R.right, R.bottom};
        DrawTextA(DC, Item->FCaption.c_str(), -1, &Text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT |
                      ((Draw.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
    }
    if (Item->FShortCut != scNone) {
        TMenuFont Font(DC, false);
        RECT Text{R.left + C.ShortCut, R.top, R.right, R.bottom};
        DrawTextA(DC, ShortCutToText(Item->FShortCut).c_str(), -1, &Text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    SetTextColor(DC, OldColour);
    SetBkMode(DC, OldMode);
    return true;
}

LRESULT TMenuItem::MenuChar(HMENU Menu, char Key) {
    TMenuItem* Parent = FindBySubMenu(Menu);
    if (!Parent)
        return 0;
    // Positions count every item the menu shows, lines too.
    std::vector<char> Keys;
    for (const TMenuItem* I : Parent->FItems)
        if (I->FVisible)
            Keys.push_back(!I->IsLine() && I->FEnabled ? AcceleratorOf(I->FCaption) : 0);
    return MenuCharAnswer(Menu, Keys, Key);
}

void TMenuItem::SetCaption(const std::string& Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    MenuChanged();
}
void TMenuItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    MenuChanged();
}
void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    // Checking a radio item unchecks the others of its group.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* I : FParent->FItems)
            if (I != this && I->FRadioItem && I->FGroupIndex == FGroupIndex && I->FChecked) {
                I->FChecked = false;
                I->MenuChanged();
            }
    MenuChanged();
}
void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    MenuChanged();
}
void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible)
        return;
    FVisible = Value;
    MenuChanged();
}
void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem)
        return;
    FRadioItem = Value;
    MenuChanged();
}
void TMenuItem::SetDefault(bool Value) {
    if (Value == FDefault)
        return;
    FDefault = Value;
    MenuChanged();
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item || Item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count())
        throw EListError(Format(SListIndexError, Index));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    RebuildHandle();
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
    FItems.erase(It);
    Item->FParent = nullptr;
    RebuildHandle();
}

void TMenuItem::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        throw EListError(Format(SListIndexError, Index));
    Remove(FItems[static_cast<size_t>(Index)]);
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) {
    if (Value == scNone)
        return nullptr;
    for (TMenuItem* I : FItems) {
        if (!I->FVisible)
            continue;
        if (I->FShortCut == Value && I->FEnabled)
            return I;
        if (TMenuItem* Sub = I->FindShortCut(Value))
            return Sub;
    }
    return nullptr;
}

HMENU TMenuItem::Handle() {
    if (!FHandle) {
        FHandle = CreatePopupMenu();
        SubMenuMap()[FHandle] = this;
        FillMenu(FHandle, true);
    }
    return FHandle;
}

void TMenuItem::FillMenu(HMENU Menu, bool OwnerDrawn) {
    FColumns.reset();
    for (TMenuItem* I : FItems) {
        if (!I->FVisible)
            continue;
        const std::string Text = I->DisplayText();
        MENUITEMINFOA Info{};
        Info.cbSize = sizeof Info;
        Info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        Info.wID = I->FCommand;
        Info.dwItemData = reinterpret_cast<ULONG_PTR>(I);
        if (I->IsLine()) {
            Info.fType = MFT_SEPARATOR;
        } else {
            // The text stays with a drawn item too: the platform finds its accelerator there, and
            // so do screen readers.
            Info.fMask |= MIIM_STRING;
            Info.dwTypeData = const_cast<LPSTR>(Text.c_str());
            Info.fType = (OwnerDrawn ? MFT_OWNERDRAW : MFT_STRING) | (I->FRadioItem ? MFT_RADIOCHECK : 0);
            Info.fState = (I->FEnabled ? 0 : MFS_GRAYED) | (I->FChecked ? MFS_CHECKED : 0) |
                          (I->FDefault ? MFS_DEFAULT : 0);
            if (!I->FItems.empty()) {
                Info.fMask |= MIIM_SUBMENU;
                Info.hSubMenu = I->Handle();
            }
        }
        InsertMenuItemA(Menu, static_cast<UINT>(GetMenuItemCount(Menu)), TRUE, &Info);
    }
}

void TMenuItem::RebuildHandle() {
    if (FHandle) {
        // RemoveMenu leaves the submenus alive; they belong to the child items.
        while (GetMenuItemCount(FHandle) > 0)
            RemoveMenu(FHandle, 0, MF_BYPOSITION);
        FillMenu(FHandle, true);
    }
    MenuChanged();
}

void TMenuItem::MenuChanged() {
    if (FParent) {
        if (FParent->FHandle) {
            while (GetMenuItemCount(FParent->FHandle) > 0)
                RemoveMenu(FParent->FHandle, 0, MF_BYPOSITION);
            FParent->FillMenu(FParent->FHandle, true);
        }
        // Higher levels hold the parent's submenu by its handle, which stays: only the bar itself
        // (the root's level) has more to do.
        if (!FParent->FParent)
            FParent->MenuChanged();
        return;
    }
    // The root: its menu object (our owner) redraws the bar.
    if (auto* M = dynamic_cast<TMenu*>(Owner()))
        if (M->Items() == this)
            M->MenuChanged();
}

void TMenuItem::Click() {
    DoEvent(OnClick, this);
}

void TMenuItem::InitPopup() {
    DoEvent(OnClick, this);
}

TMenuItem* TMenuItem::FindByCommand(UINT Command) {
    auto It = CommandMap().find(Command);
    return It == CommandMap().end() ? nullptr : It->second;
}

TMenuItem* TMenuItem::FindBySubMenu(HMENU Menu) {
    auto It = SubMenuMap().find(Menu);
    return It == SubMenuMap().end() ? nullptr : It->second;
}

// --- TMenu --------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(nullptr) {
    FItems = new TMenuItem(this);
}

TMenu::~TMenu() {
    // The root item is owned by this component and goes with the owned components; make sure it
    // goes before the handle of a main menu is destroyed.
}

bool TMenu::IsShortCut(WORD Key, TShiftState Shift) {
    TMenuItem* Item = FItems->FindShortCut(::ShortCut(Key, Shift & (ssShift | ssCtrl | ssAlt)));
    if (!Item)
        return false;
    Item->Click();
    return true;
}

// --- TMainMenu ----------------------------------------------------------------------------------

TMainMenu::~TMainMenu() {
    if (FHandle) {
        for (int I = 0; Screen && I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F->HandleAllocated() && GetMenu(F->Handle()) == FHandle)
                ::SetMenu(F->Handle(), nullptr);
        }
        while (GetMenuItemCount(FHandle) > 0)
            RemoveMenu(FHandle, 0, MF_BYPOSITION);
        SubMenuMap().erase(FHandle);
        DestroyMenu(FHandle);
    }
}

HMENU TMainMenu::Handle() {
    if (!FHandle) {
        FHandle = CreateMenu();
        // The platform asks for the accelerators of drawn bar items with WM_MENUCHAR.
        SubMenuMap()[FHandle] = FItems;
        MenuChanged();
    }
    return FHandle;
}

void TMainMenu::MenuChanged() {
    if (!FHandle)
        return;
    while (GetMenuItemCount(FHandle) > 0)
        RemoveMenu(FHandle, 0, MF_BYPOSITION);
    // The bar's items are drawn here too: the platform clips a caption at its advance, and some
    // menu fonts' letters reach past it.
    FItems->FillMenu(FHandle, true);
    // A hidden window draws its bar when it shows; redrawing it now costs a frame change.
    for (int I = 0; Screen && I < Screen->FormCount(); ++I) {
        TCustomForm* F = Screen->Forms(I);
        if (F->HandleAllocated() && IsWindowVisible(F->Handle()) && GetMenu(F->Handle()) == FHandle)
            DrawMenuBar(F->Handle());
    }
}

// --- TPopupMenu ---------------------------------------------------------------------------------

namespace {

// The pop-up menu being tracked on this thread, for the filter of its keys.
HMENU TrackedMenu = nullptr;

int HighlightedItem(HMENU Menu) {
    for (int I = 0, N = GetMenuItemCount(Menu); I < N; ++I)
        if (GetMenuState(Menu, static_cast<UINT>(I), MF_BYPOSITION) & MF_HILITE)
            return I;
    return -1;
}

// The open menu that takes the keys: the deepest one along the highlighted items.
HMENU KeyMenu(HMENU Menu) {
    for (;;) {
        const int At = HighlightedItem(Menu);
        HMENU Sub = At >= 0 ? GetSubMenu(Menu, At) : nullptr;
        if (!Sub || HighlightedItem(Sub) < 0)
            return Menu;
        Menu = Sub;
    }
}

// A key that several items of the open menu have as their accelerator moves the highlight to
// the next of them, as the platform's menus do with their own text; a key only one item has is
// left to the platform, which runs that item.
LRESULT CALLBACK CycleSharedAccelerators(int Code, WPARAM WParam, LPARAM LParam) {
    const auto* Msg = reinterpret_cast<const MSG*>(LParam);
    if (Code == MSGF_MENU && TrackedMenu && Msg && Msg->message == WM_CHAR) {
        HMENU Menu = KeyMenu(TrackedMenu);
        const LRESULT Answer = TMenuItem::MenuChar(Menu, static_cast<char>(Msg->wParam));
        if (HIWORD(Answer) == MNC_SELECT) {
            // The arrow keys step over lines only.
            const int Count = GetMenuItemCount(Menu), To = LOWORD(Answer);
            int Steps = 0;
            for (int I = HighlightedItem(Menu); Count > 0 && I != To;) {
                I = (I + 1) % Count;
                if (!(GetMenuState(Menu, static_cast<UINT>(I), MF_BYPOSITION) & MF_SEPARATOR))
                    ++Steps;
            }
            for (int I = 0; I < Steps; ++I)
                PostMessageA(Msg->hwnd, WM_KEYDOWN, VK_DOWN, 1);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

} // namespace

void TPopupMenu::Popup(int X, int Y) {
    DoEvent(OnPopup, this);
    HWND Wnd = GetActiveWindow();
    if (auto* C = dynamic_cast<TControl*>(PopupComponent))
        if (TCustomForm* F = C->GetParentForm())
            Wnd = F->Handle();
    HHOOK Filter = SetWindowsHookExA(WH_MSGFILTER, CycleSharedAccelerators, nullptr, GetCurrentThreadId());
    HMENU Outer = TrackedMenu;
    TrackedMenu = Handle();
    TScopeGuard Unhook([&] {
        TrackedMenu = Outer;
        if (Filter)
            UnhookWindowsHookEx(Filter);
    });
    UINT Cmd =
        static_cast<UINT>(TrackPopupMenu(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, Wnd, nullptr));
    if (Cmd)
        if (TMenuItem* Item = TMenuItem::FindByCommand(Cmd))
            Item->Click();
}

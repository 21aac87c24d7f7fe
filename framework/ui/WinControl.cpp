// A control with a window of its own: its children and their order, tab order and focus, bounds,
// text, colour and font, keys, and the painting of the controls without a window that it holds.
#include "framework/ui/Controls.h"

#include <algorithm>

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"

ZEL_DEFINE_CLASS(TWinControl, TControl,
                 {Prop::Int<TWinControl>("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                      .OfType("TTabOrder"),
                  Prop::Bool<TWinControl>("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop),
                  Prop::Int<TWinControl>("BorderWidth", &TWinControl::BorderWidth,
                                         &TWinControl::SetBorderWidth)
                      .OfType("TBorderWidth")
                      .WithDefault(0),
                  Prop::Method("OnKeyDown"), Prop::Method("OnKeyUp"), Prop::Method("OnKeyPress"),
                  Prop::Method("OnEnter"), Prop::Method("OnExit")})
ZEL_DEFINE_CLASS(TCustomControl, TWinControl, {})

// --- TWinControl --------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    FDestroying = true;
    // Children go with their parent, whoever owns them; each leaves its owner as it goes.
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        FControls.pop_back();
        C->FParent = nullptr;
        delete C;
    }
    DestroyHandle();
}

void TWinControl::InsertControl(TControl* AControl) {
    AControl->FParent = this;
    FControls.push_back(AControl);
    if (AControl->FAnchors != kDefaultAnchors)
        AControl->UpdateAnchorRules();
    if (auto* W = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(W);
    if (AControl->FParentFont) {
        AControl->FFont->Assign(Font());
        AControl->FParentFont = true;
    }
    if (AControl->FParentColor)
        AControl->FColor = Color();
    if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
        if (FHandle && !W->WaitsToBeShown())
            W->HandleNeeded();
    } else {
        AControl->Invalidate();
    }
    Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (CapturedGraphicControl() == AControl)
        CapturedGraphicControl() = nullptr;
    AControl->Invalidate();
    if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
        if (!FDestroying)
            W->DestroyHandle();
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
    AControl->FParent = nullptr;
    if (!FDestroying)
        Realign();
}

void TWinControl::SetZOrderOfChildren() {
    if (!FHandle)
        return;
    // The platform's z-order is top first; ours is bottom first.
    HWND After = HWND_TOP;
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        auto* W = dynamic_cast<TWinControl*>(*It);
        if (!W || !W->FHandle)
            continue;
        SetWindowPos(W->FHandle, After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        After = W->FHandle;
    }
}

TControl* TWinControl::ControlAtPos(POINT P, bool AllowDisabled) {
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!C->FVisible || (!C->FEnabled && !AllowDisabled))
            continue;
        if (P.x >= C->FLeft && P.y >= C->FTop && P.x < C->FLeft + C->FWidth && P.y < C->FTop + C->FHeight)
            return C;
    }
    return nullptr;
}

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop)
        return;
    FTabStop = Value;
    if (FHandle) {
        LONG Style = GetWindowLongA(FHandle, GWL_STYLE);
        SetWindowLongA(FHandle, GWL_STYLE, Value ? (Style | WS_TABSTOP) : (Style & ~WS_TABSTOP));
    }
}

namespace {

// Rows from the top, each row from the left. A row holds what starts above the bottom of its
// topmost control, so a tall list and the column of buttons beside it make one row, the list first.
std::vector<TWinControl*> InReadingOrder(std::vector<TWinControl*> L) {
    std::stable_sort(L.begin(), L.end(), [](TWinControl* A, TWinControl* B) { return A->Top() < B->Top(); });
    for (size_t First = 0; First < L.size();) {
        const int Bottom = L[First]->Top() + std::max(L[First]->Height(), 1);
        size_t End = First + 1;
        while (End < L.size() && L[End]->Top() < Bottom)
            ++End;
        std::stable_sort(L.begin() + static_cast<std::ptrdiff_t>(First),
                         L.begin() + static_cast<std::ptrdiff_t>(End), [](TWinControl* A, TWinControl* B) {
                             return A->Left() != B->Left() ? A->Left() < B->Left() : A->Top() < B->Top();
                         });
        First = End;
    }
    return L;
}

} // namespace

std::vector<TWinControl*> TWinControl::TabList() const {
    return FTabOrderSet ? FTabList : InReadingOrder(FTabList);
}

int TWinControl::TabOrder() const {
    if (!FParent)
        return -1;
    auto L = FParent->TabList();
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent)
        return;
    // The others keep the places they have now.
    std::vector<TWinControl*> L = FParent->TabList();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    const size_t At = static_cast<size_t>(std::clamp(Value, 0, static_cast<int>(L.size())));
    L.insert(L.begin() + static_cast<std::ptrdiff_t>(At), this);
    FParent->FTabList = std::move(L);
    FParent->FTabOrderSet = true;
}

bool TWinControl::CanFocus() const {
    for (const TControl* C = this; C; C = C->FParent)
        if (!C->FVisible || !C->FEnabled)
            return false;
    return true;
}

bool TWinControl::Focused() {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (TCustomForm* Form = GetParentForm()) {
        Form->FocusControl(this);
    } else {
        ::SetFocus(Handle());
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle)
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (FAnchors != kDefaultAnchors && FParent && !FParent->FAligning)
        UpdateAnchorRules();
    RequestAlign();
    if (Resized) {
        Realign();
        Resize();
    }
}

RECT TWinControl::ClientRect() {
    RECT R{0, 0, FWidth, FHeight};
    if (FHandle)
        GetClientRect(FHandle, &R);
    else if (!BorderWidthInClient())
        InflateRect(&R, -std::min(FBorderWidth, FWidth / 2), -std::min(FBorderWidth, FHeight / 2));
    return R;
}

bool TWinControl::Showing() const {
    if (FHandle)
        return IsWindowVisible(FHandle) != 0;
    return false;
}

void TWinControl::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (FHandle)
        EnableWindow(FHandle, Value);
    EnabledChanged();
}

void TWinControl::Invalidate() {
    if (FHandle)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
    if (FHandle)
        UpdateWindow(FHandle);
}

HWND TWinControl::CharsWindow() const {
    if (const HWND Wnd = WideTextWindow())
        return Wnd;
    return FWideWindow ? FHandle : nullptr;
}

std::string TWinControl::GetText() const {
    if (!FHandle)
        return FText;
    if (FWideWindow)
        return WideToCodePage(ProgramCodePage, WideText());
    int Len = GetWindowTextLengthA(FHandle);
    std::string S(static_cast<size_t>(Len) + 1, '\0');
    Len = GetWindowTextA(FHandle, S.data(), Len + 1);
    S.resize(static_cast<size_t>(std::max(Len, 0)));
    return S;
}

std::wstring TWinControl::WideText() const {
    const HWND Wnd = CharsWindow();
    if (!Wnd) {
        if (!FHandle && WideToCodePage(ProgramCodePage, FWideText) == FText)
            return FWideText;
        return CodePageToWide(ProgramCodePage, GetText());
    }
    std::wstring S(size_t(GetWindowTextLengthW(Wnd)) + 1, L'\0');
    S.resize(size_t(std::max(GetWindowTextW(Wnd, S.data(), int(S.size())), 0)));
    return S;
}

void TWinControl::SetWideText(const std::wstring& Value) {
    FWideText = Value;
    FText = WideToCodePage(ProgramCodePage, Value);
    if (const HWND Wnd = CharsWindow())
        SetWindowTextW(Wnd, Value.c_str());
    else if (FHandle)
        SetWindowTextA(FHandle, FText.c_str());
    Invalidate();
}

void TWinControl::TextChanged() {
    if (FHandle && FWideWindow)
        SetWindowTextW(FHandle, CodePageToWide(ProgramCodePage, FText).c_str());
    else if (FHandle)
        SetWindowTextA(FHandle, FText.c_str());
    Invalidate();
}

void TWinControl::VisibleChanged() {
    if (FVisible && !FHandle && (FParent ? FParent->FHandle != nullptr : true))
        HandleNeeded();
    if (FHandle)
        ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
    RequestAlign();
}

bool TWinControl::HasGraphicChildren() const {
    return std::any_of(FControls.begin(), FControls.end(),
                       [](TControl* C) { return dynamic_cast<TGraphicControl*>(C) != nullptr; });
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* C : FControls)
        C->Perform(CM_PARENTCOLORCHANGED);
}

void TWinControl::FontChanged() {
    if (FHandle) {
        SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
        Invalidate();
    }
    for (TControl* C : FControls)
        C->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    DoEvent(OnKeyDown, this, Key, Shift);
}
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    DoEvent(OnKeyUp, this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    DoEvent(OnKeyPress, this, Key);
}

// A form that previews keys sees them first and may swallow them by clearing the key.
bool TWinControl::DoKeyMessage(TMessage& Message, void (TWinControl::*Handler)(WORD&, TShiftState)) {
    WORD Key = static_cast<WORD>(Message.WParam);
    TShiftState Shift = KeyDataToShiftState(Message.LParam);
    TCustomForm* Form = GetParentForm();
    if (Form && Form != this && Form->KeyPreview()) {
        (static_cast<TWinControl*>(Form)->*Handler)(Key, Shift);
        if (Key == 0)
            return true;
    }
    (this->*Handler)(Key, Shift);
    Message.WParam = Key;
    return Key == 0;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    return DoKeyMessage(Message, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    return DoKeyMessage(Message, &TWinControl::KeyUp);
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    char Ch = static_cast<char>(Message.WParam);
    TCustomForm* Form = GetParentForm();
    if (Form && Form != this && Form->KeyPreview()) {
        Form->KeyPress(Ch);
        if (Ch == 0)
            return true;
    }
    KeyPress(Ch);
    Message.WParam = static_cast<unsigned char>(Ch);
    return Ch == 0;
}

bool TWinControl::WantsKey(const MSG& Msg) {
    UINT Mask = 0;
    switch (Msg.wParam) {
    case VK_TAB:
        Mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        Mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
        Mask = DLGC_WANTALLKEYS;
        break;
    default:
        return true;
    }
    if (Perform(CM_WANTSPECIALKEY, Msg.wParam) != 0)
        return true;
    // Asked without the message: some controls act on the key they are shown (a multi-line edit
    // closes its parent on Escape), and only the class's general answer matters here.
    LRESULT Code = SendMessageA(Msg.hwnd, WM_GETDLGCODE, 0, 0);
    return (Code & Mask) != 0;
}

void TWinControl::PaintWindow(HDC) {}

HBRUSH TWinControl::ControlBrush(HDC DC) {
    if (!FBrush)
        FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(Color());
    SetTextColor(DC, ColorToRGB(Font().Color()));
    SetBkColor(DC, ColorToRGB(Color()));
    return FBrush->Handle();
}

void TWinControl::PaintControls(HDC DC) {
    for (TControl* C : FControls) {
        auto* G = dynamic_cast<TGraphicControl*>(C);
        if (!G || !G->FVisible)
            continue;
        RECT R = G->BoundsRect();
        if (!RectVisible(DC, &R))
            continue;
        int Saved = SaveDC(DC);
        SetViewportOrgEx(DC, G->FLeft, G->FTop, nullptr);
        IntersectClipRect(DC, 0, 0, G->FWidth, G->FHeight);
        G->Canvas().SetHandle(DC);
        TScopeGuard Cleanup([&] {
            G->Canvas().SetHandle(nullptr);
            RestoreDC(DC, Saved);
        });
        G->Paint();
    }
}

void TWinControl::UpdateShowing() {
    if (FHandle)
        ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

// --- TCustomControl -----------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    FClickEvents = true;
}
TCustomControl::~TCustomControl() {
    DestroyHandle();
}

void TCustomControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
}

void TCustomControl::Paint() {
    DoEvent(OnPaint, this);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->Font().Assign(Font());
    FCanvas->Brush().SetColor(Color());
    FCanvas->SetHandle(DC);
    TScopeGuard Cleanup([&] { FCanvas->SetHandle(nullptr); });
    Paint();
}

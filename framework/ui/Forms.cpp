#include "framework/ui/Forms.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/ScreenPlaces.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TabSteps.h"
#include "framework/core/WatchedReference.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Menus.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/ProgramWindows.h"

namespace {
const TEnumInfo FormBorderStyleInfo{
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumInfo PositionInfo{{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                              "poScreenCenter", "poMainFormCenter", "poOwnerFormCenter"}};
const TEnumInfo FormStyleInfo{{"fsNormal", "fsStayOnTop"}};
} // namespace

ZEL_DEFINE_CLASS(
    TCustomForm, TWinControl,
    {Prop::Enum<TCustomForm>("BorderStyle", &FormBorderStyleInfo, &TCustomForm::BorderStyle,
                             &TCustomForm::SetBorderStyle)
         .WithDefault(2),
     Prop::Int<TCustomForm>("ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeightProp),
     Prop::Int<TCustomForm>("ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidthProp),
     Prop::Enum<TCustomForm>("FormStyle", &FormStyleInfo, &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
         .WithDefault(0),
     Prop::Int<TCustomForm>("HelpContext", &TCustomForm::HelpContext, &TCustomForm::SetHelpContext)
         .WithDefault(0),
     Prop::Bool<TCustomForm>("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
         .WithDefault(0),
     Prop::Int<TCustomForm>("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch),
     Prop::Enum<TCustomForm>("Position", &PositionInfo, &TCustomForm::Position, &TCustomForm::SetPosition)
         .WithDefault(0),
     Prop::Bool<TCustomForm>("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).WithDefault(1)})
ZEL_DEFINE_CLASS(TForm, TCustomForm, {})
ZEL_DEFINE_CLASS(TDataModule, TComponent, {})

namespace {

TModalHook& ModalHook() {
    static TModalHook Hook;
    return Hook;
}

// The platform tells the active window when a box, a menu or another window takes the mouse and
// the keyboard (WM_CANCELMODE); the press, drag or selection under way belongs to the control that
// holds the mouse or the focus, which is told in turn.
void CancelControlModes(HWND Form) {
    const HWND Capture = GetCapture(), Focus = GetFocus();
    if (Capture && Capture != Form && IsChild(Form, Capture))
        SendMessageA(Capture, WM_CANCELMODE, 0, 0);
    if (Focus && Focus != Capture && Focus != Form && IsChild(Form, Focus))
        SendMessageA(Focus, WM_CANCELMODE, 0, 0);
}

} // namespace

TModalHook SetModalHook(TModalHook Hook) {
    TModalHook Old = std::move(ModalHook());
    ModalHook() = std::move(Hook);
    return Old;
}

RECT FitRectToWorkArea(const RECT& Rect, int MinWidth, int MinHeight) {
    return BringRectOnScreen(Rect, MinWidth, MinHeight);
}

// --- TCustomForm --------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    FVisible = false;
    FWidth = 320;
    FHeight = 240;
    FPixelsPerInch = Screen ? Screen->PixelsPerInch() : 96;
    Font().SetName("MS Sans Serif");
    SetParentFont(false);
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    BeginDestroy();
    DoEvent(OnDestroy, this);
    if (Screen)
        Screen->RemoveForm(this);
    if (Application && Application->FMainForm == this)
        Application->FMainForm = nullptr;
    DestroyHandle();
}

// --- TDataModule --------------------------------------------------------------------------------

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
    if (Screen)
        Screen->AddDataModule(this);
}

TDataModule::~TDataModule() {
    SetState(csDestroying, true);
    DoEvent(OnDestroy, this);
    if (Screen)
        Screen->RemoveDataModule(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FMenu) {
        FMenu = nullptr;
        if (FHandle && !FDestroying)
            ::SetMenu(FHandle, nullptr);
    }
    if (AComponent == FActiveControl)
        FActiveControl = nullptr;
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // The platform paints the caption and hands it to whoever asks through the window's procedure:
    // a narrow one would give it in the system's code page, the program's letters beyond it lost.
    Params.Wide = true;
    Params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle = 0;
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone:
        Params.Style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsSingle:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case TFormBorderStyle::bsSizeable:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case TFormBorderStyle::bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    case TFormBorderStyle::bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case TFormBorderStyle::bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (FBorderStyle != TFormBorderStyle::bsNone && (FBorderIcons & biSystemMenu)) {
        Params.Style |= WS_SYSMENU;
        bool Sizing =
            FBorderStyle == TFormBorderStyle::bsSingle || FBorderStyle == TFormBorderStyle::bsSizeable;
        if (Sizing && (FBorderIcons & biMinimize))
            Params.Style |= WS_MINIMIZEBOX;
        if (Sizing && (FBorderIcons & biMaximize))
            Params.Style |= WS_MAXIMIZEBOX;
    }
    if (FFormStyle == TFormStyle::fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    if (!Params.WndParent && Application && Application->MainForm() && Application->MainForm() != this &&
        Application->MainForm()->HandleAllocated())
        Params.WndParent = Application->MainForm()->Handle();
}

void TCustomForm::CreateHandleDone() {
    if (FMenu)
        ::SetMenu(FHandle, FMenu->Handle());
    // The window was made with the caption's bytes read in the system's code page.
    if (!FText.empty())
        TextChanged();
}

RECT TCustomForm::ClientRect() {
    if (FHandle)
        return TWinControl::ClientRect();
    TCreateParams P;
    CreateParams(P);
    RECT Frame{0, 0, 0, 0};
    AdjustWindowRectEx(&Frame, P.Style, FMenu != nullptr, P.ExStyle);
    return RECT{0, 0, std::max(0, FWidth - static_cast<int>(Frame.right - Frame.left)),
                std::max(0, FHeight - static_cast<int>(Frame.bottom - Frame.top))};
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons)
        return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle)
        return;
    FFormStyle = Value;
    if (FHandle)
        SetWindowPos(FHandle, Value == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const {
    if (FHandle) {
        if (IsIconic(FHandle))
            return TWindowState::wsMinimized;
        if (IsZoomed(FHandle))
            return TWindowState::wsMaximized;
        return TWindowState::wsNormal;
    }
    return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    if (FHandle && FVisible)
        ShowWindow(FHandle, Value == TWindowState::wsMinimized   ? SW_MINIMIZE
                            : Value == TWindowState::wsMaximized ? SW_MAXIMIZE
                                                                 : SW_RESTORE);
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    ReplaceWatched(this, FMenu, Value);
    if (FHandle) {
        ::SetMenu(FHandle, Value ? Value->Handle() : nullptr);
        Realign();
    }
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
    if (Value == FActiveControl)
        return;
    ReplaceWatched(this, FActiveControl, Value);
    if (Value && FActive && Value->CanFocus() && Value->HandleAllocated() && GetFocus() != Value->Handle())
        ::SetFocus(Value->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
    SetActiveControl(Control);
    if (Control && Control->CanFocus())
        ::SetFocus(Control->Handle());
}

namespace {

// The shown tabbed controls among Parent's children at any depth; the search stops at the second.
void CollectTabs(const TWinControl& Parent, std::vector<TCustomTabControl*>& Found) {
    for (int I = 0; I < Parent.ControlCount() && Found.size() < 2; ++I)
        if (auto* W = dynamic_cast<TWinControl*>(Parent.Controls(I)); W && W->Visible()) {
            if (auto* Tabs = dynamic_cast<TCustomTabControl*>(W))
                Found.push_back(Tabs);
            CollectTabs(*W, Found);
        }
}

// The tabbed pages Ctrl+Tab steps in Form: those holding the focus, else a modal dialog's only ones.
HWND TabsToStep(const TCustomForm& Form, TWinControl* Active) {
    for (TWinControl* C = Active; C && C != &Form; C = C->Parent())
        if (auto* Tabs = dynamic_cast<TCustomTabControl*>(C))
            return Tabs->HandleAllocated() ? Tabs->Handle() : nullptr;
    // A dialog's keys are its own, wherever its focus stands; a window of several panes steps
    // only the pages the user works in.
    if (!Form.ShowingModal())
        return nullptr;
    std::vector<TCustomTabControl*> Found;
    CollectTabs(Form, Found);
    return Found.size() == 1 && Found[0]->HandleAllocated() ? Found[0]->Handle() : nullptr;
}

} // namespace

void TCustomForm::SetActiveFocus() {
    TWinControl* C = FActiveControl;
    if (!C || !C->CanFocus())
        C = FindNextControl(nullptr, true, true);
    if (C && C->CanFocus() && C->HandleAllocated()) {
        // Followed again when the form is next active: the form hears when it goes, wherever it
        // is owned.
        ReplaceWatched(this, FActiveControl, C);
        ::SetFocus(C->Handle());
    } else if (FHandle) {
        ::SetFocus(FHandle);
    }
}

TWinControl* TCustomForm::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // All focusable controls in tab order, depth first.
    std::vector<TWinControl*> Order;
    std::function<void(TWinControl*)> Collect = [&](TWinControl* P) {
        for (TWinControl* W : P->TabList()) {
            Order.push_back(W);
            Collect(W);
        }
    };
    Collect(this);
    if (Order.empty())
        return nullptr;
    int N = static_cast<int>(Order.size());
    int Start = -1;
    for (int I = 0; I < N; ++I)
        if (Order[static_cast<size_t>(I)] == CurControl)
            Start = I;
    if (Start < 0)
        Start = GoForward ? N - 1 : 0;
    for (int Step = 1; Step <= N; ++Step) {
        int I = ((GoForward ? Start + Step : Start - Step) % N + N) % N;
        TWinControl* W = Order[static_cast<size_t>(I)];
        if ((!CheckTabStop || W->TabStop()) && W->CanFocus())
            return W;
    }
    return nullptr;
}

void TCustomForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop))
        FocusControl(Next);
}

bool TCustomForm::IsShortCut(WORD Key, TShiftState Shift) {
    return FMenu && FMenu->IsShortCut(Key, Shift);
}

void TCustomForm::PlaceOnScreen() {
    if (FPlaced)
        return;
    FPlaced = true;
    RECT Work{0, 0, 800, 600};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    RECT Center = Work;
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    if ((FPosition == TFormPosition::poMainFormCenter || FPosition == TFormPosition::poOwnerFormCenter) &&
        Main && Main != this && Main->HandleAllocated())
        GetWindowRect(Main->Handle(), &Center);
    if (FPosition == TFormPosition::poScreenCenter || FPosition == TFormPosition::poMainFormCenter ||
        FPosition == TFormPosition::poOwnerFormCenter) {
        int L = Center.left + ((Center.right - Center.left) - FWidth) / 2;
        int T = Center.top + ((Center.bottom - Center.top) - FHeight) / 2;
        RECT R = FitRectToWorkArea(RECT{L, T, L + FWidth, T + FHeight}, 0, 0);
        SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
    }
}

void TCustomForm::ScaleToScreen() {
    if (FScaledOnce || !FScaled || !Screen)
        return;
    FScaledOnce = true;
    int M = Screen->PixelsPerInch(), D = FPixelsPerInch;
    if (M == D || D <= 0)
        return;
    // The client area is what the layout describes; the frame stays the platform's.
    int CW = ClientWidth(), CH = ClientHeight();
    ScalingChildren([&] {
        for (TControl* C : std::vector<TControl*>(FControls))
            C->ScaleBy(M, D);
        Font().SetHeight(MulDiv(Font().Height(), M, D));
        SetClientWidth(MulDiv(CW, M, D));
        SetClientHeight(MulDiv(CH, M, D));
    });
    FPixelsPerInch = M;
}

void TCustomForm::Show() {
    SetVisible(true);
    if (FHandle) {
        SetForegroundWindow(FHandle);
        SetActiveWindow(FHandle);
    }
}

void TCustomForm::VisibleChanged() {
    if (FVisible) {
        PlaceOnScreen();
        HandleNeeded();
        DoShow();
        int Cmd = FWindowState == TWindowState::wsMaximized   ? SW_SHOWMAXIMIZED
                  : FWindowState == TWindowState::wsMinimized ? SW_SHOWMINIMIZED
                                                              : SW_SHOWNORMAL;
        ShowWindow(FHandle, Cmd);
        UpdateWindow(FHandle);
    } else {
        if (FHandle) {
            // Hand the activation back to the window that owns us before we vanish.
            HWND Owner = GetWindow(FHandle, GW_OWNER);
            bool WasActive = GetActiveWindow() == FHandle;
            ShowWindow(FHandle, SW_HIDE);
            if (WasActive && Owner && IsWindowEnabled(Owner))
                SetActiveWindow(Owner);
        }
        DoHide();
    }
}

std::string TCustomForm::GetText() const {
    // The window holds the caption as it is shown, with any name of the system's code page in its
    // own letters.
    if (FHandle && WideText() != ShownText(FText))
        return TWinControl::GetText();
    return FText;
}

void TCustomForm::TextChanged() {
    // A caption joins the program's words with names of the system's code page (ShownText): it goes
    // to the platform's own handling in UTF-16, each part read in its own code page, and the marks
    // around a name never reach the window.
    if (FHandle)
        DefWindowProcW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ShownText(FText).c_str()));
}

bool TCustomForm::CloseQuery() {
    bool CanClose = true;
    DoEvent(OnCloseQuery, this, CanClose);
    return CanClose;
}

void TCustomForm::Close() {
    if (FShowingModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action =
        (Application && Application->MainForm() == this) ? TCloseAction::caFree : TCloseAction::caHide;
    DoClose(Action);
    switch (Action) {
    case TCloseAction::caNone:
        break;
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        if (Application && Application->MainForm() == this)
            Application->Terminate();
        else
            Release();
        break;
    }
}

void TCustomForm::Release() {
    if (FHandle)
        PostMessageA(FHandle, CM_RELEASE, 0, 0);
}

TModalResult TCustomForm::ShowModal() {
    if (!Application)
        throw EInvalidOperation("A modal form needs the application object");
    if (FVisible || !FEnabled || FShowingModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (GetCapture())
        ReleaseCapture();
    HWND PrevActive = GetActiveWindow();
    HandleNeeded();
    TProgramWindowsDisabled Disabled(FHandle);
    FShowingModal = true;
    FModalResult = mrNone;
    TModalResult Result = mrNone;
    {
        TScopeGuard Restore([&] {
            Disabled.Restore();
            Hide();
            FShowingModal = false;
        });
        Show();
        SetActiveFocus();
        if (ModalHook())
            ModalHook()(*this);
        ModalLoop();
        Result = FModalResult;
    }
    if (PrevActive && IsWindow(PrevActive))
        SetActiveWindow(PrevActive);
    FModalResult = mrNone;
    return Result;
}

void TCustomForm::ModalLoop() {
    // The result is looked at before waiting: a modal hook (or a handler run while showing) may
    // have set it already, and no further message need ever come.
    for (;; Application->HandleMessage()) {
        if (Application->Terminated()) {
            FModalResult = mrCancel;
        }
        if (FModalResult != mrNone) {
            // The form may refuse to close; OnClose may turn the close into nothing.
            if (!CloseQuery()) {
                FModalResult = mrNone;
                if (Application->Terminated())
                    return;
                continue;
            }
            TCloseAction Action = TCloseAction::caHide;
            DoClose(Action);
            if (Action == TCloseAction::caNone && !Application->Terminated()) {
                FModalResult = mrNone;
                continue;
            }
            return;
        }
    }
}

void TCustomForm::PaintWindow(HDC DC) {
    FCanvas->Font().Assign(Font());
    FCanvas->Brush().SetColor(Color());
    FCanvas->SetHandle(DC);
    TScopeGuard Cleanup([&] { FCanvas->SetHandle(nullptr); });
    Paint();
}

namespace {
struct TOwned {
    HWND Owner;
    std::vector<HWND> Windows; // the first on top
};

BOOL CALLBACK CollectOwned(HWND Wnd, LPARAM L) {
    auto* O = reinterpret_cast<TOwned*>(L);
    if (GetWindow(Wnd, GW_OWNER) == O->Owner && IsWindowVisible(Wnd))
        O->Windows.push_back(Wnd);
    return TRUE;
}

bool IsTopmost(HWND Wnd) {
    return (GetWindowLongA(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
} // namespace

bool FocusRaisesFrame() {
    static const bool Raises = [] {
        const HMODULE Ntdll = GetModuleHandleA("ntdll.dll");
        if (!Ntdll || !GetProcAddress(Ntdll, "wine_get_version"))
            return false;
        char Exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, Exe, MAX_PATH);
        const std::string Keys[] = {"Software\\Wine\\AppDefaults\\" + ExtractFileName(Exe) + "\\X11 Driver",
                                    "Software\\Wine\\X11 Driver"};
        for (const std::string& Key : Keys) {
            char Value[16] = {};
            DWORD Size = sizeof Value;
            if (RegGetValueA(HKEY_CURRENT_USER, Key.c_str(), "Managed", RRF_RT_REG_SZ, nullptr, Value,
                             &Size) == ERROR_SUCCESS)
                return !std::strchr("yYtT1", Value[0]) || !Value[0];
        }
        return false;
    }();
    return Raises;
}

// Owned windows stay over their owner. The system keeps them so in its order of windows, and
// nothing here changes that order for good; but a display without a window manager raises a
// window's frame over all others, its owned windows included, whenever it is activated or the
// focus moves inside it (FocusRaisesFrame), and puts a window back on top only when its place in
// the system's order really changes and leaves it first among the shown windows. So every owned
// window moves, from the bottom up, to the top of its band, each one under the one raised before
// it; a topmost one goes there as topmost, since placed as an owned window right above its owner it
// would stay put. The first one raised would not move either were it the first window of all: it
// steps under the hidden window that follows it first. Never under its owner, and never for a
// topmost owner, whose owned windows cannot leave the topmost band without taking it along.
void TCustomForm::RaiseOwnedWindows() {
    // Only while the program is in front: a focus moved by the program itself while the user works
    // in another one must not put our windows over that one.
    if (FRaising || !FHandle ||
        GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != GetCurrentThreadId())
        return;
    FRaising = true;
    TScopeGuard Done([this] { FRaising = false; });
    TOwned Owned{FHandle, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&Owned));
    if (Owned.Windows.empty())
        return;
    const UINT Flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    std::vector<HWND> Tops;
    for (HWND W : Owned.Windows)
        Tops.push_back(IsTopmost(W) ? HWND_TOPMOST : HWND_TOP);
    HWND Lowest = Owned.Windows.back(), Next = GetWindow(Lowest, GW_HWNDNEXT);
    if (GetWindow(Lowest, GW_HWNDFIRST) == Lowest && Next && Next != FHandle && !IsWindowVisible(Next) &&
        !IsTopmost(FHandle))
        SetWindowPos(Lowest, Next, 0, 0, 0, 0, Flags);
    for (size_t I = Owned.Windows.size(); I-- > 0;)
        SetWindowPos(Owned.Windows[I], Tops[I], 0, 0, 0, 0, Flags);
}

void TCustomForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: {
        // Owned windows stay over their owner. The system keeps them so in its own order of
        // windows, but a display without a window manager maps a shown window where it was in the
        // stack, under a window raised meanwhile: shown, an owned window raises itself.
        const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        TWinControl::WndProc(Message);
        if (Pos && (Pos->flags & SWP_SHOWWINDOW) && FHandle && GetWindow(FHandle, GW_OWNER) && !FRaising) {
            FRaising = true;
            TScopeGuard Done([this] { FRaising = false; });
            SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
        return;
    }
    case WM_SIZE:
        // The state follows the window, however it got there: a form maximised by a system command
        // while it is being shown must be shown maximised, not put back to its normal size.
        if (Message.WParam == SIZE_MAXIMIZED)
            FWindowState = TWindowState::wsMaximized;
        else if (Message.WParam == SIZE_MINIMIZED)
            FWindowState = TWindowState::wsMinimized;
        else if (Message.WParam == SIZE_RESTORED)
            FWindowState = TWindowState::wsNormal;
        break;
    case WM_CLOSE:
        Close();
        Message.Result = 0;
        return;
    case WM_SYSCOMMAND:
        // A move or size begun by a press on the frame (the low bits name the part pressed) runs
        // the platform's own loop, which ends only at the button's release. The press may have
        // brought a box first (from the activation it caused) that took the release: with the
        // button already up the loop would leave the window following the mouse, so it does not
        // start.
        if (((Message.WParam & 0xFFF0) == SC_MOVE || (Message.WParam & 0xFFF0) == SC_SIZE) &&
            (Message.WParam & 0x000F) != 0 && GetKeyState(VK_LBUTTON) >= 0) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_COMMAND:
        if (Message.LParam == 0 && HIWORD(Message.WParam) == 0) {
            if (TMenuItem* Item = TMenuItem::FindByCommand(LOWORD(Message.WParam))) {
                Item->Click();
                return;
            }
        }
        break;
    case WM_INITMENUPOPUP:
        if (TMenuItem* Item = TMenuItem::FindBySubMenu(reinterpret_cast<HMENU>(Message.WParam)))
            Item->InitPopup();
        break;
    case WM_ACTIVATE:
        if (LOWORD(Message.WParam) != WA_INACTIVE) {
            {
                // The focus moves on the way here, each move raising the owned windows: they are
                // raised once, after.
                const bool WasRaising = FRaising;
                FRaising = true;
                TScopeGuard Done([&] { FRaising = WasRaising; });
                DefaultHandler(Message);
                FActive = true;
                if (Screen)
                    Screen->SetActiveForm(this);
                if (!HIWORD(Message.WParam))
                    SetActiveFocus();
            }
            // Activated, our frame covers our owned windows on such a display.
            RaiseOwnedWindows();
            Activate();
        } else {
            DefaultHandler(Message);
            FActive = false;
            Deactivate();
        }
        return;
    case WM_ACTIVATEAPP:
        if (Application)
            Application->AppActivated(Message.WParam != 0);
        break;
    case WM_CANCELMODE:
        if (FHandle)
            CancelControlModes(FHandle);
        break;
    case CM_FOCUSCHANGED: {
        auto* C = reinterpret_cast<TWinControl*>(Message.LParam);
        if (C && C != this)
            ReplaceWatched(this, FActiveControl, C);
        if (Screen && C != this)
            Screen->SetActiveControl(C);
        // The focus moved inside us: on a display without a window manager our frame now covers
        // our owned windows.
        if (FocusRaisesFrame())
            RaiseOwnedWindows();
        return;
    }
    case CM_DIALOGKEY:
        if (Message.WParam == VK_TAB && !(KeyDataToShiftState(Message.LParam) & (ssAlt | ssCtrl))) {
            SelectNext(FActiveControl, !(KeyDataToShiftState(Message.LParam) & ssShift), true);
            Message.Result = 1;
            return;
        }
        if (const int Step = TabStepOfKey(Message.WParam))
            if (const HWND Tabs = TabsToStep(*this, FActiveControl)) {
                StepTabs(Tabs, Step);
                Message.Result = 1;
                return;
            }
        break;
    case CM_RELEASE:
        delete this;
        return;
    }
    TWinControl::WndProc(Message);
}

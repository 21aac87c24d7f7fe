// The window behind a TWinControl: its class registered on first use, narrow or wide, its making on
// first need and its unmaking, and the procedure that binds the window to its object and hands the
// object its messages.
#include "framework/ui/Controls.h"

#include <algorithm>
#include <map>

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"

namespace {

// The control whose window is being made on this thread; InitWndProc binds the first message to it.
thread_local TWinControl* CreationControl = nullptr;

struct TClassRecord {
    WNDPROC DefProc;
    bool Wide;
};
std::map<std::string, TClassRecord>& RegisteredClasses() {
    static std::map<std::string, TClassRecord> Classes;
    return Classes;
}

HINSTANCE ModuleInstance() {
    return GetModuleHandleA(nullptr);
}

} // namespace

TWinControl* TWinControl::FromHandle(HWND Wnd) {
    if (!Wnd || !IsWindow(Wnd))
        return nullptr;
    // Only windows of our classes hold an object in their user data.
    // Read with the other call, a class's procedure is a stand-in, not ours: a wide class's with
    // the narrow call, and a narrow one's with the wide call (a window may take its messages wide
    // whatever its class).
    const auto Init = reinterpret_cast<ULONG_PTR>(&TWinControl::InitWndProc);
    if (GetClassLongPtrA(Wnd, GCLP_WNDPROC) != Init && GetClassLongPtrW(Wnd, GCLP_WNDPROC) != Init)
        return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
}

TWinControl* TWinControl::FindControl(HWND Wnd) {
    while (Wnd) {
        if (TWinControl* C = FromHandle(Wnd))
            return C;
        if (GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD)
            Wnd = GetParent(Wnd);
        else
            break;
    }
    return nullptr;
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle)
        return;
    if (FDestroying)
        throw EInvalidOperation("Cannot create a window for a control being destroyed");
    if (FParent)
        FParent->HandleNeeded();
    if (FHandle)
        return;
    CreateWnd();
    // Made after its parent (shown later, or asked for): it takes its place among its siblings.
    if (FParent && !FParent->FCreatingChildren)
        PlaceInZOrder();
}

void TWinControl::PlaceInZOrder() {
    const auto& Siblings = FParent->FControls;
    auto It = std::find(Siblings.begin(), Siblings.end(), this);
    HWND Above = HWND_TOP;
    for (It = It == Siblings.end() ? It : It + 1; It != Siblings.end(); ++It)
        if (auto* W = dynamic_cast<TWinControl*>(*It); W && W->FHandle) {
            Above = W->FHandle;
            break;
        }
    SetWindowPos(FHandle, Above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FVisible)
        Params.Style |= WS_VISIBLE;
    if (!FEnabled)
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->FHandle : FParentWindow;
    if (!FParent && !FParentWindow)
        Params.Style &= ~WS_CHILD;
    Params.WinClassName = FWindowClassName.empty() ? ClassName() : FWindowClassName;
}

void TWinControl::CreateWnd() {
    TCreateParams Params;
    CreateParams(Params);
    CreateWindowHandle(Params);
    SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), 0);
    // The platform puts each new child below its older siblings, so making them top first leaves
    // them in our order; only children that had windows already need moving.
    const std::vector<TControl*> Children(FControls);
    const bool HadWindows = std::any_of(Children.begin(), Children.end(), [](TControl* C) {
        auto* W = dynamic_cast<TWinControl*>(C);
        return W && W->FHandle;
    });
    {
        FCreatingChildren = true;
        TScopeGuard Done([this] { FCreatingChildren = false; });
        for (auto It = Children.rbegin(); It != Children.rend(); ++It)
            if (auto* W = dynamic_cast<TWinControl*>(*It); W && !W->WaitsToBeShown())
                W->HandleNeeded();
    }
    if (HadWindows)
        SetZOrderOfChildren();
    CreateHandleDone();
    // After the code-page text that a control's own making pushes.
    if (const HWND Wnd = CharsWindow();
        Wnd && !FWideText.empty() && WideToCodePage(ProgramCodePage, FWideText) == FText)
        SetWindowTextW(Wnd, FWideText.c_str());
    Realign();
}

namespace {

// The platform's calls for a class and a window, in their narrow and their wide forms: a window
// made wide takes its class, its procedure and its text in UTF-16, and the windows the platform
// makes inside it (a combo box's edit and list) are wide too.
template <bool Wide> struct TWindowCalls;

template <> struct TWindowCalls<false> {
    using TClass = WNDCLASSEXA;
    using TText = std::string;
    static TText Text(const std::string& S) { return S; }
    static WNDPROC DefProc() { return &DefWindowProcA; }
    static BOOL ClassInfo(HINSTANCE I, const char* Name, TClass* C) { return GetClassInfoExA(I, Name, C); }
    static ATOM Register(const TClass* C) { return RegisterClassExA(C); }
    template <class... A> static HWND Create(A... Args) { return CreateWindowExA(Args...); }
    static HCURSOR Arrow() { return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); }
};

template <> struct TWindowCalls<true> {
    using TClass = WNDCLASSEXW;
    using TText = std::wstring;
    static TText Text(const std::string& S) { return CodePageToWide(ProgramCodePage, S); }
    static WNDPROC DefProc() { return &DefWindowProcW; }
    static BOOL ClassInfo(HINSTANCE I, const wchar_t* Name, TClass* C) { return GetClassInfoExW(I, Name, C); }
    static ATOM Register(const TClass* C) { return RegisterClassExW(C); }
    template <class... A> static HWND Create(A... Args) { return CreateWindowExW(Args...); }
    static HCURSOR Arrow() { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); }
};

} // namespace

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    if (Params.Wide)
        MakeWindow<true>(Params);
    else
        MakeWindow<false>(Params);
}

template <bool Wide> void TWinControl::MakeWindow(const TCreateParams& Params) {
    using Calls = TWindowCalls<Wide>;
    auto& Classes = RegisteredClasses();
    auto It = Classes.find(Params.WinClassName);
    const typename Calls::TText ClassName = Calls::Text(Params.WinClassName);
    if (It != Classes.end() && It->second.Wide != Wide)
        throw EInvalidOperation(Format("Window class %s is registered %s", Params.WinClassName.c_str(),
                                       Wide ? "narrow" : "wide"));
    if (It == Classes.end()) {
        typename Calls::TClass WC{};
        WC.cbSize = sizeof(WC);
        WNDPROC DefProc = Calls::DefProc();
        if (!Params.BaseClassName.empty()) {
            // A class of its own superclasses the platform's, whose procedure it keeps in the
            // form the window is made in.
            const typename Calls::TText Base = Calls::Text(Params.BaseClassName);
            if (!Calls::ClassInfo(nullptr, Base.c_str(), &WC) &&
                !Calls::ClassInfo(ModuleInstance(), Base.c_str(), &WC))
                throw EInvalidOperation(
                    Format("Window class %s is not available", Params.BaseClassName.c_str()));
            WC.cbSize = sizeof(WC);
            DefProc = WC.lpfnWndProc;
            WC.style &= ~CS_GLOBALCLASS;
        } else {
            WC.style = Params.ClassStyle;
            WC.hCursor = Calls::Arrow();
            WC.hbrBackground = Params.Background;
        }
        WC.lpfnWndProc = &TWinControl::InitWndProc;
        WC.hInstance = ModuleInstance();
        WC.lpszClassName = ClassName.c_str();
        WC.lpszMenuName = nullptr;
        if (!Calls::Register(&WC) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw EInvalidOperation(Format("Cannot register window class %s", Params.WinClassName.c_str()));
        It = Classes.emplace(Params.WinClassName, TClassRecord{DefProc, Wide}).first;
    }
    FDefWndProc = It->second.DefProc;
    FWideWindow = Wide;
    TWinControl* Saved = CreationControl;
    CreationControl = this;
    const typename Calls::TText Caption = Calls::Text(Params.Caption);
    HWND Wnd =
        Calls::Create(Params.ExStyle, ClassName.c_str(), Caption.c_str(), Params.Style, Params.X, Params.Y,
                      Params.Width, Params.Height, Params.WndParent, nullptr, ModuleInstance(), nullptr);
    CreationControl = Saved;
    if (!Wnd)
        throw EInvalidOperation(Format("Error creating window of class %s", Params.WinClassName.c_str()));
    FHandle = Wnd;
}

LRESULT CALLBACK TWinControl::InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* C = CreationControl;
    const bool Wide = IsWindowUnicode(Wnd) != 0;
    if (!C)
        return Wide ? DefWindowProcW(Wnd, Msg, WParam, LParam) : DefWindowProcA(Wnd, Msg, WParam, LParam);
    CreationControl = nullptr;
    C->FHandle = Wnd;
    SetWindowLongPtrA(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(C));
    // Set with the narrow call, the procedure would make the window narrow: every message to it
    // would come converted through the system's code page.
    if (Wide)
        SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StdWndProc));
    else
        SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StdWndProc));
    return StdWndProc(Wnd, Msg, WParam, LParam);
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* C = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (!C || C->FHandle != Wnd)
        return IsWindowUnicode(Wnd) ? DefWindowProcW(Wnd, Msg, WParam, LParam)
                                    : DefWindowProcA(Wnd, Msg, WParam, LParam);
    if (C->FWideWindow) {
        // Our handlers take characters of the program's code page; any other goes on to the
        // platform as it came, and one they take comes back to the platform as a character.
        if ((Msg == WM_CHAR || Msg == WM_SYSCHAR || Msg == WM_MENUCHAR) && LOWORD(WParam) >= 0x80) {
            const std::wstring Char(1, wchar_t(LOWORD(WParam)));
            const std::string Byte = WideToCodePage(ProgramCodePage, Char);
            if (Byte.size() != 1 || CodePageToWide(ProgramCodePage, Byte) != Char)
                return C->FDefWndProc ? CallWindowProcW(C->FDefWndProc, Wnd, Msg, WParam, LParam) : 0;
            WParam = MAKEWPARAM(uint8_t(Byte[0]), HIWORD(WParam));
        }
        // The controls of ours inside it take their notices in the program's code page.
        if (Msg == WM_NOTIFYFORMAT && LParam == NF_QUERY)
            return NFR_ANSI;
    }
    TMessage M{Msg, WParam, LParam, 0};
    try {
        if (!DragMessage(Wnd, M))
            C->WndProc(M);
    } catch (...) {
        HandleUiException(C);
    }
    return M.Result;
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (!FHandle || !FDefWndProc)
        return;
    if (!FWideWindow) {
        Message.Result = CallWindowProcA(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    WPARAM WParam = Message.WParam;
    const UINT Msg = Message.Msg;
    if ((Msg == WM_CHAR || Msg == WM_SYSCHAR || Msg == WM_MENUCHAR) && LOWORD(WParam) >= 0x80 &&
        LOWORD(WParam) <= 0xFF) {
        const std::wstring Char = CodePageToWide(ProgramCodePage, std::string(1, char(LOWORD(WParam))));
        if (Char.size() == 1)
            WParam = MAKEWPARAM(uint16_t(Char[0]), HIWORD(WParam));
    }
    Message.Result = CallWindowProcW(FDefWndProc, FHandle, Message.Msg, WParam, Message.LParam);
}

LRESULT TWinControl::SendText(UINT Msg, WPARAM WParam, const std::string& Text) {
    if (FWideWindow)
        return SendText(Msg, WParam, CodePageToWide(ProgramCodePage, Text));
    return SendMessageA(Handle(), Msg, WParam, reinterpret_cast<LPARAM>(Text.c_str()));
}

LRESULT TWinControl::SendText(UINT Msg, WPARAM WParam, const std::wstring& Text) {
    if (FWideWindow)
        return SendMessageW(Handle(), Msg, WParam, reinterpret_cast<LPARAM>(Text.c_str()));
    return SendText(Msg, WParam, WideToCodePage(ProgramCodePage, Text));
}

void TWinControl::DestroyWnd() {
    if (FHandle) {
        FText = GetText();
        DestroyWindow(FHandle);
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandle)
        return;
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C))
            W->DestroyHandle();
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    if (!FHandle)
        return;
    DestroyHandle();
    HandleNeeded();
}

#include "framework/ui/MessageBox.h"

#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Application.h"

namespace {

TMessageRequestFunc& BoxFunc() {
    static TMessageRequestFunc Func;
    return Func;
}

// Named wrappers, so that a function handed out by one setter and given back to the other is
// recognised and restored as it was.
struct TBoxFuncAdapter {
    TMessageBoxFunc Inner;
    int operator()(const TMessageBoxRequest& R) const { return Inner(R.Text, R.Caption, R.Flags); }
};

struct TRequestFuncAdapter {
    TMessageRequestFunc Inner;
    int operator()(const std::string& Text, const std::string& Caption, UINT Flags) const {
        return Inner(BoxRequest(Text, Caption, Flags, ButtonsOfFlags(Flags)));
    }
};

struct TPlatformSet {
    TMsgDlgButtons Buttons;
    UINT Flags;
};
constexpr TPlatformSet PlatformSets[] = {
    {mbOK, MB_OK},
    {mbOK | mbCancel, MB_OKCANCEL},
    {mbAbort | mbRetry | mbIgnore, MB_ABORTRETRYIGNORE},
    {mbYes | mbNo | mbCancel, MB_YESNOCANCEL},
    {mbYes | mbNo, MB_YESNO},
    {mbRetry | mbCancel, MB_RETRYCANCEL},
};

} // namespace

TMessageBoxRequest BoxRequest(const std::string& Text, const std::string& Caption, UINT Flags,
                              TMsgDlgButtons Buttons, HWND Owner) {
    return TMessageBoxRequest{PlainText(Text), PlainText(Caption), Flags, Buttons, Owner, ShownText(Text)};
}

TMsgDlgButtons ButtonsOfFlags(UINT Flags) {
    for (const TPlatformSet& Set : PlatformSets)
        if (Set.Flags == (Flags & MB_TYPEMASK))
            return Set.Buttons | ((Flags & MB_HELP) ? mbHelp : 0);
    return mbOK;
}

std::optional<UINT> PlatformFlagsOf(TMsgDlgButtons Buttons) {
    TMsgDlgButtons Main = Buttons & ~mbHelp;
    if (Main == 0)
        Main = mbOK;
    for (const TPlatformSet& Set : PlatformSets)
        if (Set.Buttons == Main)
            return Set.Flags | ((Buttons & mbHelp) ? MB_HELP : 0);
    return std::nullopt;
}

HWND DialogOwner() {
    HWND Active = GetActiveWindow();
    if (Active)
        return Active;
    if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        return Application->MainForm()->Handle();
    return nullptr;
}

TMessageBoxFunc SetMessageBoxFunc(TMessageBoxFunc Func) {
    TMessageRequestFunc Old = std::move(BoxFunc());
    if (!Func)
        BoxFunc() = nullptr;
    else if (const auto* Back = Func.target<TRequestFuncAdapter>())
        BoxFunc() = Back->Inner;
    else
        BoxFunc() = TBoxFuncAdapter{std::move(Func)};
    if (!Old)
        return nullptr;
    if (const auto* Plain = Old.target<TBoxFuncAdapter>())
        return Plain->Inner;
    return TRequestFuncAdapter{std::move(Old)};
}

TMessageRequestFunc SetMessageRequestFunc(TMessageRequestFunc Func) {
    TMessageRequestFunc Old = std::move(BoxFunc());
    BoxFunc() = std::move(Func);
    return Old;
}

int ShowMessageBox(const std::string& Text, const std::string& Caption, UINT Flags, HWND Owner) {
    if (std::optional<int> Answer =
            AnswerFromSeam(BoxRequest(Text, Caption, Flags, ButtonsOfFlags(Flags), Owner)))
        return *Answer;
    // A window gone meanwhile would make the platform refuse the box.
    return ProgramMessageBox(Owner && IsWindow(Owner) ? Owner : DialogOwner(), Text, Caption, Flags);
}

std::optional<int> AnswerFromSeam(const TMessageBoxRequest& Request) {
    if (!BoxFunc())
        return std::nullopt;
    // A box takes the mouse and the keyboard, also from a press whose release it then receives.
    // The platform's box tells the window it belongs to (WM_CANCELMODE) when it shows; the box that
    // answers in its place does the same, so that the windows meet its answer as they meet the
    // platform's.
    const HWND Owner = Request.Owner && IsWindow(Request.Owner) ? Request.Owner : DialogOwner();
    if (Owner)
        SendMessageA(Owner, WM_CANCELMODE, 0, 0);
    return BoxFunc()(Request);
}

// Edit boxes and the memo, over the platform's EDIT class.
#include "framework/ui/StdCtrls.h"

#include <algorithm>

ZEL_DEFINE_CLASS(
    TCustomEdit, TWinControl,
    {Prop::Int<TCustomEdit>("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).WithDefault(0),
     Prop::Char<TCustomEdit>("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
         .WithDefault(0),
     Prop::Bool<TCustomEdit>("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).WithDefault(0),
     Prop::String<TControl>("Text", &TControl::Text, &TControl::SetText)})
ZEL_DEFINE_CLASS(TEdit, TCustomEdit, {})
ZEL_DEFINE_CLASS(TMemo, TCustomEdit,
                 {Prop::Enum<TMemo>("ScrollBars", &ScrollStyleInfo(), &TMemo::ScrollBars,
                                    &TMemo::SetScrollBars)
                      .WithDefault(0),
                  Prop::Bool<TMemo>("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).WithDefault(1)})

// --- TCustomEdit --------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = 21;
    SetTabStop(true);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "EDIT";
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= ES_AUTOHSCROLL;
    if (FReadOnly)
        Params.Style |= ES_READONLY;
    if (FPasswordChar)
        Params.Style |= ES_PASSWORD;
}

void TCustomEdit::CreateHandleDone() {
    if (FMaxLength)
        SendMessageA(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (FPasswordChar)
        SendMessageA(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(FPasswordChar), 0);
}

void TCustomEdit::SetMaxLength(int Value) {
    FMaxLength = Value;
    if (FHandle)
        SendMessageA(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}
void TCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    if (FHandle)
        SendMessageA(FHandle, EM_SETREADONLY, Value, 0);
}
void TCustomEdit::SetPasswordChar(char Value) {
    if (Value == FPasswordChar)
        return;
    FPasswordChar = Value;
    if (FHandle) {
        SendMessageA(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(Value), 0);
        Invalidate();
    }
}
bool TCustomEdit::Modified() const {
    return FHandle && SendMessageA(FHandle, EM_GETMODIFY, 0, 0) != 0;
}
void TCustomEdit::SetModified(bool Value) {
    if (FHandle)
        SendMessageA(FHandle, EM_SETMODIFY, Value, 0);
}
int TCustomEdit::SelStart() const {
    DWORD Start = 0, End = 0;
    if (FHandle)
        SendMessageA(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(Start);
}
void TCustomEdit::SetSelStart(int Value) {
    if (FHandle)
        SendMessageA(FHandle, EM_SETSEL, static_cast<WPARAM>(Value), Value);
}
int TCustomEdit::SelLength() const {
    DWORD Start = 0, End = 0;
    if (FHandle)
        SendMessageA(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(End - Start);
}
void TCustomEdit::SetSelLength(int Value) {
    int Start = SelStart();
    if (FHandle)
        SendMessageA(FHandle, EM_SETSEL, static_cast<WPARAM>(Start), Start + Value);
}
std::string TCustomEdit::SelText() const {
    std::string All = GetText();
    int Start = std::min(SelStart(), static_cast<int>(All.size()));
    return All.substr(static_cast<size_t>(Start), static_cast<size_t>(SelLength()));
}
void TCustomEdit::SetSelText(const std::string& Value) {
    if (FHandle)
        SendMessageA(const_cast<HWND>(FHandle), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}
void TCustomEdit::SelectAll() {
    if (FHandle)
        SendMessageA(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::WndProc(TMessage& Message) {
    if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE) {
        Change();
        return;
    }
    if (Message.Msg == CN_CTLCOLORSTATIC || Message.Msg == CN_CTLCOLOREDIT) {
        Message.Result = reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(Message.WParam)));
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TMemo --------------------------------------------------------------------------------------

class TMemo::TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TMemo& Memo) : FMemo(Memo) {}
    std::string Get(int Index) const override {
        auto L = Split();
        if (Index < 0 || Index >= static_cast<int>(L.size()))
            Error(SListIndexError, Index);
        return L[static_cast<size_t>(Index)];
    }
    int GetCount() const override { return static_cast<int>(Split().size()); }
    void Insert(int Index, const std::string& S) override {
        auto L = Split();
        if (Index < 0 || Index > static_cast<int>(L.size()))
            Error(SListIndexError, Index);
        L.insert(L.begin() + Index, S);
        Join(L);
    }
    void Put(int Index, const std::string& S) override {
        auto L = Split();
        if (Index < 0 || Index >= static_cast<int>(L.size()))
            Error(SListIndexError, Index);
        L[static_cast<size_t>(Index)] = S;
        Join(L);
    }
    void Delete(int Index) override {
        auto L = Split();
        if (Index < 0 || Index >= static_cast<int>(L.size()))
            Error(SListIndexError, Index);
        L.erase(L.begin() + Index);
        Join(L);
    }
    void Clear() override { FMemo.SetText(""); }
    std::string GetText() const override { return FMemo.Text(); }
    void SetText(const std::string& Value) override { FMemo.SetText(Value); }

private:
    std::vector<std::string> Split() const {
        std::vector<std::string> L;
        std::string T = FMemo.Text();
        size_t Pos = 0;
        while (Pos < T.size()) {
            size_t E = T.find_first_of("\r\n", Pos);
            if (E == std::string::npos) {
                L.push_back(T.substr(Pos));
                break;
            }
            L.push_back(T.substr(Pos, E - Pos));
            Pos = E + ((T[E] == '\r' && E + 1 < T.size() && T[E + 1] == '\n') ? 2 : 1);
        }
        return L;
    }
    void Join(const std::vector<std::string>& L) {
        std::string T;
        for (const auto& S : L)
            T += S + "\r\n";
        FMemo.SetText(T);
    }
    TMemo& FMemo;
};

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(*this)) {
    FMultiLine = true;
    FWidth = 185;
    FHeight = 89;
}
TMemo::~TMemo() = default;
TStrings& TMemo::Lines() {
    return *FLines;
}

void TMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE | ES_WANTRETURN;
    if (!FWordWrap)
        Params.Style |= ES_AUTOHSCROLL;
    else
        Params.Style &= ~ES_AUTOHSCROLL;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_VSCROLL;
    if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_HSCROLL;
    Params.Style |= ES_AUTOVSCROLL;
}

void TMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    RecreateWnd();
}
void TMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    RecreateWnd();
}

void TMemo::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        TCustomEdit::WndProc(Message);
        if (!WantTabs)
            Message.Result &= ~DLGC_WANTTAB;
        if (!WantReturns)
            Message.Result &= ~DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::WndProc(Message);
}

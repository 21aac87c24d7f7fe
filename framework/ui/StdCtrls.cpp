// Buttons, check boxes, radio buttons, group boxes and the label.
#include "framework/ui/StdCtrls.h"

#include <cstdlib>

#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"

const TEnumInfo& ScrollStyleInfo() {
    static const TEnumInfo Info{{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
    return Info;
}

ZEL_DEFINE_CLASS(TButton, TWinControl,
                 {Prop::Bool<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel).WithDefault(0),
                  Prop::Bool<TButton>("Default", &TButton::Default, &TButton::SetDefault).WithDefault(0),
                  Prop::Int<TButton>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
                      .WithDefault(0)
                      .OfType("TModalResult")})
ZEL_DEFINE_CLASS(
    TCheckBox, TWinControl,
    {Prop::Bool<TCheckBox>("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).WithDefault(0),
     Prop::Bool<TCheckBox>("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).WithDefault(0)})
ZEL_DEFINE_CLASS(
    TRadioButton, TWinControl,
    {Prop::Bool<TRadioButton>("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).WithDefault(0)})
ZEL_DEFINE_CLASS(TGroupBox, TWinControl, {})
ZEL_DEFINE_CLASS(
    TLabel, TGraphicControl,
    {Prop::Enum<TLabel>("Alignment", &AlignmentInfo(), &TLabel::Alignment, &TLabel::SetAlignment)
         .WithDefault(0),
     Prop::Bool<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).WithDefault(1),
     Prop::Bool<TLabel>("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).WithDefault(1),
     Prop::Bool<TLabel>("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).WithDefault(0),
     Prop::Bool<TLabel>("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).WithDefault(0)})

// --- TButton ------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 75;
    FHeight = 25;
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "BUTTON";
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
    if (Value == FDefault)
        return;
    FDefault = Value;
    if (HandleAllocated())
        SendMessageA(Handle(), BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
    if (TCustomForm* Form = GetParentForm())
        Form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
        }
        return;
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == BN_CLICKED) {
            Click();
            return;
        }
        break;
    case CM_DIALOGKEY: {
        // Return goes to the focused button, else to the default one; Escape to the cancel button.
        bool Take = false;
        if (Message.WParam == VK_RETURN) {
            auto* FocusedButton = dynamic_cast<TButton*>(TWinControl::FromHandle(GetFocus()));
            Take = FocusedButton ? FocusedButton == this : FDefault;
        } else if (Message.WParam == VK_ESCAPE) {
            Take = FCancel;
        }
        if (Take && CanFocus()) {
            Click();
            Message.Result = 1;
        } else {
            Message.Result = 0;
        }
        return;
    }
    }
    TWinControl::WndProc(Message);
}

// --- TCheckBox ----------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "BUTTON";
    Params.Style |= BS_3STATE;
}

void TCheckBox::CreateHandleDone() {
    SendMessageA(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

TCheckBoxState TCheckBox::State() const {
    return FState;
}

void TCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState)
        return;
    FState = Value;
    if (FHandle)
        SendMessageA(FHandle, BM_SETCHECK, static_cast<WPARAM>(Value), 0);
    Click();
}

void TCheckBox::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR) {
        if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            SetChecked(!Checked());
            Message.Result = 1;
        }
        return;
    }
    if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == BN_CLICKED) {
        switch (FState) {
        case TCheckBoxState::cbUnchecked:
            SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
            break;
        case TCheckBoxState::cbGrayed:
            SetState(TCheckBoxState::cbChecked);
            break;
        case TCheckBoxState::cbChecked:
            SetState(TCheckBoxState::cbUnchecked);
            break;
        }
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TRadioButton -------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 113;
    FHeight = 17;
    SetParentColor(true);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "BUTTON";
    Params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::CreateHandleDone() {
    SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    SetTabStop(Value);
    if (FHandle)
        SendMessageA(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (Value) {
        if (FParent)
            for (int I = 0; I < FParent->ControlCount(); ++I)
                if (auto* R = dynamic_cast<TRadioButton*>(FParent->Controls(I)); R && R != this)
                    R->SetChecked(false);
        Click();
    }
}

void TRadioButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR) {
        if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            SetChecked(true);
            Message.Result = 1;
        }
        return;
    }
    if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == BN_CLICKED) {
        SetChecked(true);
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TGroupBox ----------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 185;
    FHeight = 105;
    SetParentColor(true);
}

void TGroupBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.BaseClassName = "BUTTON";
    Params.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
}

void TGroupBox::WndProc(TMessage& Message) {
    // The platform draws only the frame and the caption; the inside would keep whatever was on
    // the screen before. It gets the parent's colour, which the box has taken.
    if (Message.Msg == WM_ERASEBKGND && FHandle) {
        RECT R;
        GetClientRect(FHandle, &R);
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        ::FillRect(DC, &R, ControlBrush(DC));
        Message.Result = 1;
        return;
    }
    TWinControl::WndProc(Message);
}

RECT TGroupBox::ClientRect() {
    RECT R = TWinControl::ClientRect();
    int Text = std::abs(Font().Height()) + 4;
    R.top += Text;
    InflateRect(&R, -2, -2);
    return R;
}

// --- TLabel -------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 65;
    FHeight = 17;
    FClickEvents = true;
    SetParentColor(true);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TLabel::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    if (Value)
        Value->FreeNotification(this);
}

UINT TLabel::DrawFlags() const {
    UINT F = DT_EXPANDTABS;
    if (FWordWrap)
        F |= DT_WORDBREAK;
    if (!FShowAccelChar)
        F |= DT_NOPREFIX;
    if (FAlignment == TAlignment::taRightJustify)
        F |= DT_RIGHT;
    if (FAlignment == TAlignment::taCenter)
        F |= DT_CENTER;
    return F;
}

void TLabel::AdjustBounds() {
    // While read from a form's layout its size is the stored one until all properties are in.
    if (!FAutoSize || HasState(csReading))
        return;
    Canvas().Font().Assign(Font());
    Canvas().SetHandle(ScreenMeasureDC());
    RECT R{0, 0, FWordWrap ? FWidth : 0, 0};
    std::string Text = Caption();
    if (Text.empty() || (FShowAccelChar && Text == "&"))
        Text = " ";
    Canvas().DrawText(Text, R, DrawFlags() | DT_CALCRECT);
    Canvas().SetHandle(nullptr);
    int W = FWordWrap ? FWidth : R.right, H = R.bottom;
    int L = FLeft;
    if (!FWordWrap && FAlignment == TAlignment::taRightJustify)
        L = FLeft + FWidth - W;
    SetBounds(L, FTop, W, H);
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}
void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}
void TLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}
void TLabel::SetShowAccelChar(bool Value) {
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}
void TLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}
void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR) {
        if (FFocusControl && FShowAccelChar && IsAccel(static_cast<WORD>(Message.WParam), Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            Message.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(Message);
}

void TLabel::Paint() {
    RECT R = ClientRect();
    if (!FTransparent) {
        Canvas().Brush().SetColor(Color());
        Canvas().FillRect(R);
    }
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    Canvas().Font().Assign(Font());
    if (!Enabled())
        Canvas().Font().SetColor(clGrayText);
    Canvas().DrawText(Caption(), R, DrawFlags());
}

#pragma once
// Controls: TControl (anything placed on a parent), TWinControl (a control with a window),
// TCustomControl (a window that paints itself) and TGraphicControl (painted by its parent).
//
// Every window of a TWinControl is made from a class that we register under the control's window
// class name (by default its C++ class name). That class starts with InitWndProc, which finds the
// object being created, keeps it in the window's user data and switches to the one window
// procedure of the framework; the object's virtual WndProc sees every message and passes the rest
// to the class's original procedure (the platform's, for superclassed standard controls).
#include "framework/core/Win.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Component.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Messages.h"

class TWinControl;
class TPopupMenu;
class TCustomForm;

enum TShiftStateBit : uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = uint8_t;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBorderStyle { bsNone, bsSingle };
// The names of these enumerations, one table each for every control that publishes them.
const TEnumInfo& AlignmentInfo();
const TEnumInfo& BorderStyleInfo();
using TCursor = int;
constexpr TCursor crDefault = 0, crArrow = -2, crHourGlass = -11, crIBeam = -4, crHandPoint = -21;
constexpr TCursor crDrag = -12, crNoDrop = -13;
// The platform's cursor for a cursor value (the framework's own drawing for crDrag, which the
// system lacks); unknown values give the arrow.
HCURSOR CursorHandle(TCursor Cursor);

// Which edges of its parent a control keeps its distance to when the parent is resized: with left
// and right both (or top and bottom) it stretches, with neither it keeps its centre where it was in
// proportion. Bit n stands for element n.
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = uint8_t;
constexpr TAnchors AnchorBit(TAnchorKind Kind) {
    return static_cast<TAnchors>(1u << Kind);
}
constexpr TAnchors kDefaultAnchors = AnchorBit(akLeft) | AnchorBit(akTop);
const TEnumInfo& AnchorKindInfo();

// How a drag of a control starts: by the program's call (manual), or by the control itself when
// the user drags it (automatic).
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
const TEnumInfo& DragModeInfo();
// DragCursor and DragMode as published by the controls that offer them (defaults crDrag, manual).
TPropInfo DragCursorProperty();
TPropInfo DragModeProperty();

// Shift state from the key-message flags and the keyboard (KeyData: the LParam of the key message).
TShiftState KeyDataToShiftState(LPARAM KeyData);
TShiftState KeyboardStateToShiftState();
TShiftState MouseFlagsToShiftState(WPARAM Flags);

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Source is the control being dragged; X and Y are in Sender's client coordinates.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is the control the drag was dropped on, or null when it was cancelled or refused.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// Where an exception escaping a window procedure, timer or idle handler goes. TApplication
// installs its HandleException; until then the message-box seam shows the text.
void SetUiExceptionHandler(std::function<void(TObject* Sender, const std::exception& E)> Handler);
void HandleUiException(TObject* Sender); // call inside a catch block

class TControl : public TComponent {
    ZEL_DECLARE_CLASS(TControl)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    RECT BoundsRect() const { return RECT{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    virtual RECT ClientRect();
    int ClientWidth() {
        RECT R = ClientRect();
        return R.right - R.left;
    }
    int ClientHeight() {
        RECT R = ClientRect();
        return R.bottom - R.top;
    }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    POINT ClientToScreen(POINT P);
    POINT ScreenToClient(POINT P);
    // Scales position and size (and the font unless the parent's is used) by M/D.
    virtual void ScaleBy(int M, int D);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    // Anchors count for a control that is not aligned; they are taken from where it is placed now.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    // Caption and Text are one value; a window control keeps it in its window once it has one.
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& Value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown window.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TFont& Font() { return *FFont; }
    TFont* FontPtr() const { return FFont.get(); }
    void SetFontPtr(TFont* Value) {
        if (Value)
            FFont->Assign(*Value);
    }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    // With ParentShowHint the control shows hints when its parent does; setting ShowHint gives it
    // a value of its own again. Controls start with their own value.
    bool ShowHint() const;
    void SetShowHint(bool Value) {
        FShowHint = Value;
        FParentShowHint = false;
    }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    // Dragging a control onto another one of this program. One drag runs at a time; the source
    // holds the mouse until the button is released, Esc is pressed or another window takes the
    // mouse. Each control decides how an automatic drag begins.
    TDragMode DragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    // The cursor shown while the drag is over a control that accepts it (crNoDrop elsewhere).
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    // Immediate starts the drag now; otherwise it starts once the mouse has moved Threshold
    // pixels (the system's drag distance when negative), and a release before that is an
    // ordinary click. A control without a window to hold the mouse cannot be dragged.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends the running drag of this control, dropping it where the mouse is when Drop says so.
    void EndDrag(bool Drop);
    bool Dragging() const;

    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    virtual void WndProc(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    virtual void Invalidate();
    void Repaint();
    virtual void Update();
    void BringToFront();
    void SendToBack();
    virtual void Click();
    virtual void DblClick();
    // The form this control sits on (nullptr when it has none).
    TCustomForm* GetParentForm() const;
    bool IsDestroying() const { return FDestroying; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TNotifyEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

protected:
    virtual std::string GetText() const { return FText; }
    virtual void TextChanged() { Invalidate(); }
    virtual void VisibleChanged();
    virtual void EnabledChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void Resize() { DoEvent(OnResize, this); }
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // A drag is over this control: Accept starts as whether OnDragOver is assigned.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    virtual void DoStartDrag() { DoEvent(OnStartDrag, this); }
    virtual void DoEndDrag(TObject* Target, int X, int Y) { DoEvent(OnEndDrag, this, Target, X, Y); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Tells the parent that position, size, visibility or alignment changed.
    void RequestAlign();
    void BeginDestroy() { FDestroying = true; }
    // Takes the control's place and its parent's client size as what its anchors keep.
    void UpdateAnchorRules();
    // Moves or stretches the control for its parent's client size, as its anchors say.
    void AnchorTo(int ParentWidth, int ParentHeight);

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    std::string FText;
    bool FVisible = true;
    bool FEnabled = true;
    bool FMouseInClient = false;
    bool FClicking = false;
    bool FDestroying = false;
    // Left-button press and release inside the control make a click (graphic and custom controls).
    bool FClickEvents = false;

private:
    void MouseMessage(TMessage& Message);
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TAlign FAlign = TAlign::alNone;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = false;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    TAnchors FAnchors = kDefaultAnchors;
    // The place the anchors keep and the parent's client size it was taken at (none while the
    // parent had no size yet).
    RECT FAnchorPlace{};
    SIZE FAnchorParentSize{};
    friend class TWinControl;
    friend class TDragRun;
};

// What CreateParams gives CreateWindowEx.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    // The platform class to superclass ("" for a class of our own made from scratch).
    std::string BaseClassName;
    // The name our class is registered under; other programs find our windows by it.
    std::string WinClassName;
    UINT ClassStyle = CS_DBLCLKS;
    HBRUSH Background = nullptr;
    // A window that takes its messages as characters (the platform's wide calls): a control that
    // holds what the user types or pastes (a combo box and the edit it makes) keeps every character
    // whole only when it is made so. Its text and items still reach our code in the program's code
    // page, converted on the way.
    bool Wide = false;
};

class TWinControl : public TControl {
    ZEL_DECLARE_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // The window's text as the characters it shows, every one whole: what the user typed or pasted
    // into an edit may hold characters beyond the program's code page, which Text() gives as "?".
    // Text() is the same text in the program's code page.
    std::wstring WideText() const;
    void SetWideText(const std::wstring& Value);
    // The window that holds the text as characters (a combo box's edit); without one the text is
    // read and written through the control's own window.
    virtual HWND WideTextWindow() const { return nullptr; }
    // Whether the window was made wide (TCreateParams::Wide).
    bool WideWindow() const { return FWideWindow; }
    // Sends a message that carries a text in the program's code page, as characters to a wide window.
    LRESULT SendText(UINT Msg, WPARAM WParam, const std::string& Text);
    LRESULT SendText(UINT Msg, WPARAM WParam, const std::wstring& Text);
    void HandleNeeded();
    void RecreateWnd();
    // A hidden control that waits to be shown gets its window (and its children theirs) only
    // when it is shown or its handle is asked for, not with its parent's: every step of making
    // a window is a round trip to the window system, and some panes stay closed all session.
    // Only for controls that keep their state without a window.
    void SetCreateWhenShown(bool Value) { FCreateWhenShown = Value; }
    // A window of another program or framework to live in (top-level forms hosted elsewhere).
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value) { FParentWindow = Value; }
    // Overrides the window class name this object registers and creates its window with.
    const std::string& WindowClassName() const { return FWindowClassName; }
    void SetWindowClassName(const std::string& Value) { FWindowClassName = Value; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // The child (graphic or windowed) at a client point, topmost first; nullptr when none.
    TControl* ControlAtPos(POINT P, bool AllowDisabled = false);
    // Lays out aligned children in the client area.
    void Realign();
    void AlignControls(RECT& Rect);

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // A band of that many pixels in the control's colour inside its edge, which its client area and
    // its children stay out of.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    int TabOrder() const;
    // Fixes the order of this control's siblings from then on; until one of them is given a place,
    // they follow the order on screen.
    void SetTabOrder(int Value);
    // Windowed children in tab order: the order set with SetTabOrder, else reading order on screen
    // (rows from the top, each row from the left).
    std::vector<TWinControl*> TabList() const;
    virtual bool CanFocus() const;
    bool Focused();
    virtual void SetFocus();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    RECT ClientRect() override;
    bool Showing() const override;
    void SetEnabled(bool Value) override;
    void Invalidate() override;
    void Update() override;
    void ScaleBy(int M, int D) override;
    // Paints the graphic children within the clip region of DC.
    void PaintControls(HDC DC);

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // The object whose window this is, or nullptr (any window, including foreign ones).
    static TWinControl* FromHandle(HWND Wnd);
    // The object of this window or of its nearest ancestor window that has one.
    static TWinControl* FindControl(HWND Wnd);

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    template <bool Wide> void MakeWindow(const TCreateParams& Params);
    // Runs once the window exists: children, text and state are pushed into it.
    virtual void CreateHandleDone() {}
    virtual void DestroyWnd();
    void DestroyHandle();
    // Called on WM_NCDESTROY, also when the platform destroys the window for us.
    virtual void HandleDestroyed() {}
    std::string GetText() const override;
    void TextChanged() override;
    void VisibleChanged() override;
    void FontChanged() override;
    // Children that take the parent's colour take the new one.
    void ColorChanged() override;
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter() { DoEvent(OnEnter, this); }
    virtual void DoExit() { DoEvent(OnExit, this); }
    // Whether the control wants this key itself rather than as dialog navigation.
    virtual bool WantsKey(const MSG& Msg);
    virtual void PaintWindow(HDC DC);
    // Whether the control draws its BorderWidth band in its client area itself (a panel, between
    // its bevels) rather than having it outside the client area.
    virtual bool BorderWidthInClient() const { return false; }
    // Runs Scale (which scales the children and perhaps this control) with the children's anchors
    // held still, then takes the children's new places as what their anchors keep.
    void ScalingChildren(const std::function<void()>& Scale);
    // Brush for WM_CTLCOLOR* of standard controls.
    HBRUSH ControlBrush(HDC DC);
    void UpdateShowing();

    HWND FHandle = nullptr;
    WNDPROC FDefWndProc = nullptr;
    bool FWideWindow = false;
    std::vector<TControl*> FControls;   // all children, z-order from bottom
    std::vector<TWinControl*> FTabList; // windowed children as inserted, or in the order set
    bool FTabOrderSet = false;

private:
    // The text set as characters, while Text() is still its code-page form.
    std::wstring FWideText;
    // The window that holds the text as characters: WideTextWindow(), else a wide window itself.
    HWND CharsWindow() const;
    // A class of our own, not one of the platform's controls.
    bool OwnClass() const { return FDefWndProc == &DefWindowProcA || FDefWndProc == &DefWindowProcW; }
    static LRESULT CALLBACK InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    static LRESULT CALLBACK StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    bool DoKeyMessage(TMessage& Message, void (TWinControl::*Handler)(WORD&, TShiftState));
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    void SetZOrderOfChildren();
    void PlaceInZOrder();
    bool WaitsToBeShown() const { return FCreateWhenShown && !FVisible; }
    bool HasGraphicChildren() const;
    HWND FParentWindow = nullptr;
    bool FCreatingChildren = false;
    bool FCreateWhenShown = false;
    std::string FWindowClassName;
    bool FTabStop = false;
    int FBorderWidth = 0;
    std::unique_ptr<TBrush> FBrush;
    bool FAligning = false;
    // While the control and its children are scaled, their anchors do not move them.
    bool FScaling = false;
    bool BorderMessage(TMessage& Message); // ControlBorder.cpp
    friend class TControl;
    friend class TApplication;
    friend class TComboBox;
};

// A window that paints itself on its canvas in Paint.
class TCustomControl : public TWinControl {
    ZEL_DECLARE_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas& Canvas() { return *FCanvas; }
    TNotifyEvent OnPaint;

protected:
    virtual void Paint();
    void PaintWindow(HDC DC) override;
    void CreateParams(TCreateParams& Params) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

// A control without a window, painted by its parent on the parent's device context.
class TGraphicControl : public TControl {
    ZEL_DECLARE_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas& Canvas() { return *FCanvas; }
    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
    friend class TWinControl;
};

// True when Caption marks Key (a character) as its accelerator with "&" ("&&" is a plain "&").
bool IsAccel(WORD Key, const std::string& Caption);

// The Win32 window of a control that might not have made it yet; returns nullptr instead.
// The graphic control that holds the mouse while a button is down on it (it has no window to
// capture with); its parent window routes the mouse to it.
TControl*& CapturedGraphicControl();
// The running drag's share of a message to a window of ours, seen before the window's own
// handling; true when the drag used it up.
bool DragMessage(HWND Wnd, TMessage& Message);
HWND HandleOf(TControl* Control);

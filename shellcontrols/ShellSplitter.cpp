#include "shellcontrols/ShellSplitter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

const TEnumInfo SplitterStyleInfo{{"nvstVertical", "nvstHorizontal"}};
const TEnumInfo FullDragModeInfo{{"nvfdOff", "nvfdOn", "nvfdUser"}};

// A value of one pane, reached through the splitter: not stored with the splitter, since each
// pane stores its own.
template <class T>
TPropInfo PaneValue(const char* Name, TTypeKind Kind, int Index, T (TNVSplitter::*Get)(int) const,
                    void (TNVSplitter::*Set)(int, T)) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    P.GetOrd = [=](TObject* O) { return Prop::ToOrd((static_cast<TNVSplitter*>(O)->*Get)(Index)); };
    P.SetOrd = [=](TObject* O, int64_t V) {
        if constexpr (std::is_enum_v<T>)
            (static_cast<TNVSplitter*>(O)->*Set)(Index,
                                                 static_cast<T>(static_cast<std::underlying_type_t<T>>(V)));
        else
            (static_cast<TNVSplitter*>(O)->*Set)(Index, static_cast<T>(V));
    };
    return P.NotStored();
}
TPropInfo PaneColor(const char* Name, int Index) {
    TPropInfo P =
        PaneValue<TColor>(Name, tkInteger, Index, &TNVSplitter::GetPaneColor, &TNVSplitter::SetPaneColor);
    P.Idents = &ColorIdents();
    P.TypeName = "TColor";
    return P;
}
TPropInfo PaneFrameStyle(const char* Name, int Index) {
    TPropInfo P = PaneValue<TNVFrameStyle>(Name, tkEnumeration, Index, &TNVSplitter::GetPaneStyle,
                                           &TNVSplitter::SetPaneStyle);
    P.EnumType = &NVFrameStyleInfo();
    return P;
}

} // namespace

ZEL_DEFINE_CLASS(TNVPane, TNVGroup,
                 {
                     Prop::Enum<TNVCustomGroup>("FrameStyle", &NVFrameStyleInfo(),
                                                &TNVCustomGroup::FrameStyle, &TNVCustomGroup::SetFrameStyle)
                         .WithDefault(static_cast<int64_t>(TNVFrameStyle::nvfsLowered)),
                     Prop::Int("MinSize", &TNVPane::MinSize, &TNVPane::SetMinSize).WithDefault(20),
                     Prop::Int("Index", &TNVPane::Index, &TNVPane::SetIndex).WithDefault(0),
                 })
ZEL_DEFINE_CLASS(
    TNVSplitter, TCustomControl,
    {
        Prop::Enum("Style", &SplitterStyleInfo, &TNVSplitter::Style, &TNVSplitter::SetStyle).WithDefault(0),
        Prop::Int("SplitterWidth", &TNVSplitter::SplitterWidth, &TNVSplitter::SetSplitterWidth)
            .WithDefault(3),
        Prop::Int("Position", &TNVSplitter::Position, &TNVSplitter::SetPosition).WithDefault(65),
        Prop::Enum("FullDragMode", &FullDragModeInfo, &TNVSplitter::FullDragMode,
                   &TNVSplitter::SetFullDragMode)
            .WithDefault(static_cast<int64_t>(TNVFullDragMode::nvfdUser)),
        Prop::Bool("Proportional", &TNVSplitter::Proportional, &TNVSplitter::SetProportional).WithDefault(1),
        PaneColor("Pane1Color", 0),
        PaneColor("Pane2Color", 1),
        PaneFrameStyle("Pane1FrameStyle", 0),
        PaneFrameStyle("Pane2FrameStyle", 1),
        PaneValue<int>("Pane1MinSize", tkInteger, 0, &TNVSplitter::GetPaneMinSize,
                       &TNVSplitter::SetPaneMinSize),
        PaneValue<int>("Pane2MinSize", tkInteger, 1, &TNVSplitter::GetPaneMinSize,
                       &TNVSplitter::SetPaneMinSize),
    })

namespace {

// The checkerboard brush bitmap of the outline bar, made once per process.
HBITMAP G50PctBmp = nullptr;

HBITMAP Get50PctBmp() {
    if (!G50PctBmp) {
        // One word per row; bit set = white where x and y differ in parity.
        WORD Bits[8];
        for (int Y = 0; Y < 8; ++Y)
            Bits[Y] = static_cast<WORD>(Y % 2 ? 0xAA : 0x55);
        G50PctBmp = CreateBitmap(8, 8, 1, 1, Bits);
    }
    return G50PctBmp;
}

} // namespace

TNVPane::TNVPane(TComponent* AOwner) : TNVGroup(AOwner) {
    SetFrameStyle(TNVFrameStyle::nvfsLowered);
}

TNVSplitter::TNVSplitter(TComponent* AOwner) : TCustomControl(AOwner) {
    TControl::SetBounds(0, 0, 200, 140);
}

TNVSplitter::~TNVSplitter() = default;

void TNVSplitter::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TNVSplitter::CreateHandleDone() {
    TCustomControl::CreateHandleDone();
    InitPanePos();
}

void TNVSplitter::CreatePanes() {
    if (FPanes[0] || FPanes[1])
        return;
    for (int I = 0; I < 2; ++I) {
        auto* P = new TNVPane(this);
        P->SetIndex(I);
        if (!Name().empty())
            P->SetName(Name() + "_pane" + std::to_string(I + 1));
        P->SetParent(this);
        FPanes[I] = P;
    }
    InitPanePos();
}

void TNVSplitter::InitPanePos() {
    if (!FPanes[0] || !FPanes[1])
        return;
    // Laid out before the window exists too: a pane that stays hidden then never gets windows made
    // for its controls.
    const RECT C = ClientRect();
    const bool Vertical = FStyle == TNVSplitterStyle::nvstVertical;
    const bool Closed = Collapsed();
    const int Room = Vertical ? C.right : C.bottom;
    const int Bar = Closed ? 0 : FSplitterWidth;
    // A splitter that keeps its pixels may have less room than its first pane was given: the second
    // pane keeps its minimum and the bar stays inside, and the position stays the user's for when
    // the room comes back. (A position left of 0 hides the first pane and the bar on purpose.)
    const int Pos = Closed ? Room : std::min(FPosition, Room - std::max(FPanes[1]->MinSize(), Bar));
    if (Vertical) {
        FPanes[0]->SetBounds(0, 0, Pos, C.bottom);
        FPanes[1]->SetBounds(Pos + Bar, 0, C.right - Pos - Bar, C.bottom);
    } else {
        FPanes[0]->SetBounds(0, 0, C.right, Pos);
        FPanes[1]->SetBounds(0, Pos + Bar, C.right, C.bottom - Pos - Bar);
    }
    FPanes[1]->SetVisible(!Closed);
    // A first pane closed to nothing with no bar to open it again is kept away from the keyboard.
    FPanes[0]->SetVisible(Closed || FPosition > 0 || FSplitterWidth > 0);
}

void TNVSplitter::SetStyle(TNVSplitterStyle Value) {
    if (Value != FStyle) {
        FStyle = Value;
        InitPanePos();
        Invalidate();
    }
}

void TNVSplitter::SetSplitterWidth(int Value) {
    if (Value != FSplitterWidth) {
        FSplitterWidth = Value;
        InitPanePos();
        Invalidate();
    }
}

int TNVSplitter::Clamp(int BarPos) const {
    if (!FPanes[0] || !FPanes[1])
        return BarPos;
    // The lower bound first: when the two cross, small values get it and large ones the upper.
    if (BarPos < FPanes[0]->MinSize())
        return FPanes[0]->MinSize();
    if (BarPos > Extent() - FPanes[1]->MinSize())
        return Extent() - FPanes[1]->MinSize();
    return BarPos;
}

void TNVSplitter::InternalSetPosition(int Value, bool Fix) {
    int V = Clamp(Value);
    if (V == FPosition)
        return;
    FPosition = V;
    // The share first: a collapsed second pane opened by a position is laid out open.
    if (Fix)
        FixProportion();
    InitPanePos();
    Change();
}

void TNVSplitter::FixProportion() {
    int E = Extent();
    FProportion = E == 0 ? 0.5 : static_cast<double>(FPosition) / E;
}

void TNVSplitter::SetProportion(double Value) {
    FProportion = Value;
    InternalResize(true);
    // Collapsing or opening shows or hides a pane even where the bar stays where it was.
    InitPanePos();
}

void TNVSplitter::InternalResize(bool Force) {
    if (Collapsed()) {
        // Kept collapsed at every size, however the splitter keeps its share otherwise.
        if (FPosition != Extent()) {
            FPosition = Extent();
            InitPanePos();
            Change();
        }
    } else if (Force || FProportional) {
        InternalSetPosition(static_cast<int>(std::nearbyint(Extent() * FProportion)), false);
    }
    DoEvent(OnSplitterResize, this);
}

void TNVSplitter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    bool Sized = AWidth != Width() || AHeight != Height();
    const bool HadRoom = Extent() > 0;
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Sized) {
        // Without room, no bar position meant pixels: a splitter given its first room puts the bar
        // at the share it was given, whether it keeps its share or its pixels from then on.
        InternalResize(!HadRoom);
        InitPanePos();
    }
}

void TNVSplitter::SplitterDrop(int Pos) {
    FixProportion();
    DoEvent(OnSplitterDrop, this, Pos);
}

TColor TNVSplitter::GetPaneColor(int Index) const {
    return GetPane(Index) ? GetPane(Index)->Color() : clBtnFace;
}

void TNVSplitter::SetPaneColor(int Index, TColor Value) {
    if (TNVPane* P = GetPane(Index))
        P->SetColor(Value);
}

TNVFrameStyle TNVSplitter::GetPaneStyle(int Index) const {
    return GetPane(Index) ? GetPane(Index)->FrameStyle() : TNVFrameStyle::nvfsLowered;
}

void TNVSplitter::SetPaneStyle(int Index, TNVFrameStyle Value) {
    if (TNVPane* P = GetPane(Index))
        P->SetFrameStyle(Value);
}

int TNVSplitter::GetPaneMinSize(int Index) const {
    return GetPane(Index) ? GetPane(Index)->MinSize() : 0;
}

void TNVSplitter::SetPaneMinSize(int Index, int Value) {
    if (TNVPane* P = GetPane(Index))
        P->SetMinSize(Value);
}

void TNVSplitter::SwapPanes(bool Adjust) {
    std::swap(FPanes[0], FPanes[1]);
    for (int I = 0; I < 2; ++I)
        if (FPanes[I])
            FPanes[I]->SetIndex(I);
    if (Adjust)
        SetPosition(Extent() - FPosition);
    InitPanePos();
}

bool TNVSplitter::IsFullDrag() const {
    if (FFullDragMode == TNVFullDragMode::nvfdOn)
        return true;
    if (FFullDragMode == TNVFullDragMode::nvfdOff)
        return false;
    BOOL Full = FALSE;
    return SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &Full, 0) && Full;
}

int TNVSplitter::AxisCoord(LPARAM LParam) const {
    return FStyle == TNVSplitterStyle::nvstVertical ? static_cast<short>(LOWORD(LParam))
                                                    : static_cast<short>(HIWORD(LParam));
}

void TNVSplitter::BeginDrag(int Coord) {
    int Edge = 0;
    if (FPanes[0])
        Edge = FStyle == TNVSplitterStyle::nvstVertical ? FPanes[0]->Left() + FPanes[0]->Width()
                                                        : FPanes[0]->Top() + FPanes[0]->Height();
    FGrabOffset = Coord - Edge;
    FDragging = true;
    FDragPos = -1;
    SetDragPosition(Clamp(Coord - FGrabOffset) + FGrabOffset);
}

void TNVSplitter::ContinueDrag(int Coord) {
    int P = Clamp(Coord - FGrabOffset) + FGrabOffset;
    if (P != FDragPos)
        SetDragPosition(P);
}

void TNVSplitter::SetDragPosition(int P) {
    if (IsFullDrag()) {
        if (P >= 0) {
            FDragPos = P;
            SetPosition(P - FGrabOffset);
        }
    } else {
        if (FDragPos >= 0)
            PaintSizingLine();
        FDragPos = P;
        if (FDragPos >= 0)
            PaintSizingLine();
    }
    SplitterDrag(FDragPos);
}

void TNVSplitter::EndDrag() {
    if (!FDragging)
        return;
    SetDragPosition(-1);
    FDragging = false;
    if (GetCapture() == FHandle)
        ReleaseCapture();
}

void TNVSplitter::PaintSizingLine() {
    if (!HandleAllocated())
        return;
    HDC DC = GetDCEx(FHandle, nullptr, DCX_LOCKWINDOWUPDATE | DCX_PARENTCLIP);
    if (!DC)
        return;
    RECT C;
    GetClientRect(FHandle, &C);
    SetTextColor(DC, RGB(255, 255, 255));
    SetBkColor(DC, RGB(0, 0, 0));
    SetBkMode(DC, OPAQUE);
    SetROP2(DC, R2_COPYPEN);
    HBRUSH Brush = CreatePatternBrush(Get50PctBmp());
    SetBrushOrgEx(DC, 0, 0, nullptr);
    HGDIOBJ Old = SelectObject(DC, Brush);
    int Bar = FDragPos - FGrabOffset;
    if (FStyle == TNVSplitterStyle::nvstVertical)
        PatBlt(DC, Bar, 0, FSplitterWidth, C.bottom, PATINVERT);
    else
        PatBlt(DC, 0, Bar, C.right, FSplitterWidth, PATINVERT);
    SelectObject(DC, Old);
    DeleteObject(Brush);
    ReleaseDC(FHandle, DC);
}

void TNVSplitter::Paint() {
    TCanvas& C = Canvas();
    C.Brush().SetStyle(TBrushStyle::bsSolid);
    C.Brush().SetColor(Color());
    C.FillRect(ClientRect());
}

void TNVSplitter::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (FDragging) {
            EndDrag();
            return;
        }
        if (Message.Msg == WM_LBUTTONDOWN) {
            SetCapture(FHandle);
            FDragButton = WM_LBUTTONUP;
            BeginDrag(AxisCoord(Message.LParam));
            return;
        }
        break;
    case WM_MOUSEMOVE:
        if (FDragging) {
            ContinueDrag(AxisCoord(Message.LParam));
            return;
        }
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (FDragging && Message.Msg == FDragButton) {
            ContinueDrag(AxisCoord(Message.LParam));
            int Old = FPosition;
            int Final = FDragPos - FGrabOffset;
            EndDrag();
            if (Final != FPosition && !IsFullDrag()) {
                FPosition = Final;
            }
            InitPanePos();
            SplitterDrop(FPosition);
            if (FPosition != Old && !IsFullDrag())
                Change();
            return;
        }
        break;
    case WM_CANCELMODE:
        EndDrag();
        break;
    case WM_CAPTURECHANGED:
        if (Message.LParam && reinterpret_cast<HWND>(Message.LParam) != FHandle)
            EndDrag();
        break;
    case WM_SETCURSOR: {
        POINT P;
        GetCursorPos(&P);
        ::ScreenToClient(FHandle, &P);
        bool InPane = false;
        for (TNVPane* Pane : FPanes)
            if (Pane) {
                RECT R = Pane->BoundsRect();
                InPane = InPane || PtInRect(&R, P);
            }
        if (!InPane) {
            ::SetCursor(
                LoadCursor(nullptr, FStyle == TNVSplitterStyle::nvstHorizontal ? IDC_SIZENS : IDC_SIZEWE));
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    TCustomControl::WndProc(Message);
}

void TNVSplitter::SetActivePane(int Index) {
    TNVPane* Pane = GetPane(Index);
    if (!Pane || Pane->Active())
        return;
    Pane->SetActive(true);
    Pane->Invalidate();
    if (TNVPane* Other = GetPane(1 - Index)) {
        Other->SetActive(false);
        Other->Invalidate();
    }
}

void TNVSplitter::GetChildren(const std::function<void(TComponent* Child)>& Proc) const {
    for (TNVPane* Pane : FPanes)
        if (Pane)
            Proc(Pane);
}

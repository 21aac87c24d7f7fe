// Dragging one control onto another: the run that follows the mouse from the source to the
// control under it, asks each control it passes whether it takes the drag, and drops it there.
#include <windowsx.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "framework/ui/Controls.h"

const TEnumInfo& DragModeInfo() {
    static const TEnumInfo Info{{"dmManual", "dmAutomatic"}};
    return Info;
}

TPropInfo DragCursorProperty() {
    return Prop::Int<TControl>("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, &CursorIdents())
        .OfType("TCursor")
        .WithDefault(crDrag);
}

TPropInfo DragModeProperty() {
    return Prop::Enum<TControl>("DragMode", &DragModeInfo(), &TControl::DragMode, &TControl::SetDragMode)
        .WithDefault(dmManual);
}

namespace {

// The system has no cursor for a dragged control: an arrow with a small box at its tail.
HCURSOR DragArrowCursor() {
    static const HCURSOR Cursor = [] {
        static const char* const Arrow[] = {
            "X",         "XX",         "X.X",         "X..X",        "X...X",      "X....X",   "X.....X",
            "X......X",  "X.......X",  "X........X",  "X.....XXXX",  "X..X..X",    "X.X X..X", "XX  X..X",
            "X    X..X", "      X..X", "       X..X", "       X..X", "        XX",
        };
        const int W = GetSystemMetrics(SM_CXCURSOR) > 0 ? GetSystemMetrics(SM_CXCURSOR) : 32;
        const int H = GetSystemMetrics(SM_CYCURSOR) > 0 ? GetSystemMetrics(SM_CYCURSOR) : 32;
        // ' ' shows the screen, 'X' black, '.' white.
        std::string Pixels(static_cast<size_t>(W * H), ' ');
        auto Put = [&](int X, int Y, char C) {
            if (X < W && Y < H)
                Pixels[static_cast<size_t>(Y * W + X)] = C;
        };
        for (int Y = 0; Y < static_cast<int>(std::size(Arrow)); ++Y)
            for (int X = 0; Arrow[Y][X]; ++X)
                Put(X, Y, Arrow[Y][X]);
        for (int Y = 12; Y <= 21; ++Y)
            for (int X = 11; X <= 22; ++X)
                Put(X, Y, Y == 12 || Y == 21 || X == 11 || X == 22 ? 'X' : '.');
        const int Stride = (W + 15) / 16 * 2;
        std::string AndBits(static_cast<size_t>(Stride * H), '\0'), XorBits(AndBits.size(), '\0');
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const char C = Pixels[static_cast<size_t>(Y * W + X)];
                const auto Bit = static_cast<char>(0x80 >> (X % 8));
                const size_t At = static_cast<size_t>(Y * Stride + X / 8);
                if (C == ' ')
                    AndBits[At] |= Bit;
                else if (C == '.')
                    XorBits[At] |= Bit;
            }
        HCURSOR Made = CreateCursor(GetModuleHandleA(nullptr), 0, 0, W, H, AndBits.data(), XorBits.data());
        return Made ? Made : LoadCursorA(nullptr, IDC_ARROW);
    }();
    return Cursor;
}

} // namespace

HCURSOR CursorHandle(TCursor Cursor) {
    auto System = [](WORD Id) { return LoadCursorA(nullptr, MAKEINTRESOURCEA(Id)); };
    switch (Cursor) {
    case -1: // crNone
        return nullptr;
    case crDrag:
    case -16: // crMultiDrag
        return DragArrowCursor();
    case crIBeam:
        return System(32513);
    case crHourGlass:
    case -17: // crSQLWait
        return System(32514);
    case -3: // crCross
        return System(32515);
    case -10: // crUpArrow
        return System(32516);
    case -8: // crSizeNWSE
        return System(32642);
    case -6: // crSizeNESW
        return System(32643);
    case -9:  // crSizeWE
    case -14: // crHSplit
        return System(32644);
    case -7:  // crSizeNS
    case -15: // crVSplit
        return System(32645);
    case -22: // crSizeAll
        return System(32646);
    case crNoDrop:
    case -18: // crNo
        return System(32648);
    case crHandPoint:
        return System(32649);
    case -19: // crAppStart
        return System(32650);
    case -20: // crHelp
        return System(32651);
    default:
        return System(32512);
    }
}

// The one drag of the program. It lives from BeginDrag until the drop or cancel, and is taken
// out of reach before any handler runs at its end, so a handler may begin the next drag.
class TDragRun {
public:
    static TDragRun*& Current() {
        static TDragRun* Run = nullptr;
        return Run;
    }

    TControl* Source = nullptr;
    HWND Holder = nullptr; // the window that holds the mouse for the source
    POINT Start{};         // screen
    int Threshold = 0;
    bool Started = false;
    TControl* Target = nullptr;
    bool Accepted = false;
    POINT Last{};      // screen
    bool Lost = false; // another window took the mouse; the drag ends shortly

    static VOID CALLBACK EndLost(HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Current() && Current()->Lost)
            Finish(false);
    }

    void StartNow() {
        Started = true;
        Source->DoStartDrag();
        if (Current() == this)
            MoveTo(Last);
    }

    // The control under a screen point, ours only: a graphic control where one stands.
    static TControl* ControlAt(POINT Screen) {
        TWinControl* W = TWinControl::FindControl(WindowFromPoint(Screen));
        if (!W || !W->HandleAllocated())
            return nullptr;
        POINT P = Screen;
        ::ScreenToClient(W->Handle(), &P);
        if (TControl* C = W->ControlAtPos(P); C && dynamic_cast<TGraphicControl*>(C))
            return C;
        return W;
    }

    static POINT ClientPoint(TControl* C, POINT Screen) { return C ? C->ScreenToClient(Screen) : Screen; }

    void ShowCursor() const { ::SetCursor(CursorHandle(Accepted ? Source->DragCursor() : crNoDrop)); }

    void MoveTo(POINT Screen) {
        Last = Screen;
        TControl* Now = ControlAt(Screen);
        TDragState State = TDragState::dsDragMove;
        if (Now != Target) {
            if (TControl* Old = Target) {
                Target = nullptr;
                bool Ignored = false;
                POINT P = ClientPoint(Old, Screen);
                Old->DragOver(Source, P.x, P.y, TDragState::dsDragLeave, Ignored);
                if (Current() != this)
                    return;
            }
            Target = Now;
            State = TDragState::dsDragEnter;
        }
        Accepted = false;
        if (Target) {
            POINT P = ClientPoint(Target, Screen);
            bool Accept = false;
            Target->DragOver(Source, P.x, P.y, State, Accept);
            if (Current() != this)
                return;
            Accepted = Accept;
        }
        ShowCursor();
    }

    // Ends the run: the target takes the drop when it accepted it, else hears that the drag left.
    static void Finish(bool Drop) {
        TDragRun* Run = Current();
        if (!Run)
            return;
        Current() = nullptr;
        struct TFree {
            TDragRun* R;
            ~TFree() { delete R; }
        } Free{Run};
        if (GetCapture() == Run->Holder)
            ReleaseCapture();
        if (!Run->Started)
            return;
        TControl* Target = Run->Target;
        POINT P = ClientPoint(Target, Run->Last);
        const bool Dropped = Drop && Target && Run->Accepted;
        if (Target && Dropped) {
            Target->DragDrop(Run->Source, P.x, P.y);
        } else if (Target) {
            bool Ignored = false;
            Target->DragOver(Run->Source, P.x, P.y, TDragState::dsDragLeave, Ignored);
        }
        Run->Source->DoEndDrag(Dropped ? Target : nullptr, Dropped ? P.x : 0, Dropped ? P.y : 0);
    }

    // A control going away leaves the run: as the source it cancels it, as the target it is
    // forgotten.
    static void Forget(TControl* Control) {
        TDragRun* Run = Current();
        if (!Run)
            return;
        if (Run->Source == Control) {
            Current() = nullptr;
            if (GetCapture() == Run->Holder)
                ReleaseCapture();
            delete Run;
        } else if (Run->Target == Control) {
            Run->Target = nullptr;
            Run->Accepted = false;
        }
    }
};

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (TDragRun::Current())
        return;
    HWND Holder = HandleOf(this);
    if (!Holder && FParent)
        Holder = HandleOf(FParent);
    if (!Holder)
        return;
    auto* Run = new TDragRun;
    Run->Source = this;
    Run->Holder = Holder;
    GetCursorPos(&Run->Start);
    Run->Last = Run->Start;
    Run->Threshold = Threshold >= 0 ? Threshold : GetSystemMetrics(SM_CXDRAG);
    TDragRun::Current() = Run;
    SetCapture(Holder);
    if (Immediate)
        Run->StartNow();
}

void TControl::EndDrag(bool Drop) {
    if (TDragRun* Run = TDragRun::Current(); Run && Run->Source == this)
        TDragRun::Finish(Drop);
}

bool TControl::Dragging() const {
    TDragRun* Run = TDragRun::Current();
    return Run && Run->Source == this;
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    DoEvent(OnDragDrop, this, Source, X, Y);
}

void ForgetDragOf(TControl* Control) {
    TDragRun::Forget(Control);
}

bool DragMessage(HWND Wnd, TMessage& Message) {
    TDragRun* Run = TDragRun::Current();
    if (!Run || Run->Lost)
        return false;
    switch (Message.Msg) {
    case WM_KEYDOWN:
        if (Message.WParam == VK_ESCAPE && Run->Started) {
            TDragRun::Finish(false);
            return true;
        }
        return false;
    case WM_CAPTURECHANGED:
        if (Wnd == Run->Holder && reinterpret_cast<HWND>(Message.LParam) != Wnd) {
            // The source may be on its way out (its window goes first): the drag ends once the
            // messages of the moment are handled, by which time a freed source has left it.
            Run->Lost = true;
            SetTimer(nullptr, 0, 0, &TDragRun::EndLost);
        }
        return false;
    default:
        break;
    }
    if (Wnd != Run->Holder)
        return false;
    POINT Screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        ClientToScreen(Wnd, &Screen);
        if (!Run->Started) {
            Run->Last = Screen;
            if (std::abs(Screen.x - Run->Start.x) < Run->Threshold &&
                std::abs(Screen.y - Run->Start.y) < Run->Threshold)
                return false;
            Run->StartNow();
        } else {
            Run->MoveTo(Screen);
        }
        return true;
    case WM_LBUTTONUP:
        if (!Run->Started) {
            // Not far enough to be a drag: the release is the end of a click.
            TDragRun::Finish(false);
            return false;
        }
        ClientToScreen(Wnd, &Screen);
        Run->MoveTo(Screen);
        if (TDragRun::Current() == Run)
            TDragRun::Finish(true);
        return true;
    case WM_RBUTTONDOWN:
        if (!Run->Started)
            return false;
        TDragRun::Finish(false);
        return true;
    case WM_SETCURSOR:
        if (!Run->Started)
            return false;
        Run->ShowCursor();
        Message.Result = TRUE;
        return true;
    default:
        return false;
    }
}

// Where a control's edges go: its children aligned in its client area or anchored to its edges,
// scaled with it, and the band of BorderWidth inside its own edge.
#include <algorithm>

#include "framework/core/ScopeGuard.h"
#include "framework/ui/Controls.h"

const TEnumInfo& AnchorKindInfo() {
    static const TEnumInfo Info{{"akLeft", "akTop", "akRight", "akBottom"}};
    return Info;
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors)
        return;
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    FAnchorPlace = BoundsRect();
    FAnchorParentSize = SIZE{};
    if (!FParent)
        return;
    const RECT R = FParent->ClientRect();
    if (R.right > R.left && R.bottom > R.top)
        FAnchorParentSize = SIZE{R.right - R.left, R.bottom - R.top};
}

namespace {

// One axis: the place's near and far ends; OldSize and NewSize the parent's extent then and now.
void AnchorAxis(bool Near, bool Far, LONG Lo, LONG Hi, int OldSize, int NewSize, int& Pos, int& Size) {
    const int Length = Hi - Lo, Delta = NewSize - OldSize;
    Pos = Lo;
    Size = Length;
    if (Near && Far)
        Size = std::max(Length + Delta, 0);
    else if (Far)
        Pos = Lo + Delta;
    else if (!Near)
        Pos = MulDiv(2 * Lo + Length, NewSize, OldSize) / 2 - Length / 2;
}

} // namespace

void TControl::AnchorTo(int ParentWidth, int ParentHeight) {
    if (FAnchorParentSize.cx <= 0 || FAnchorParentSize.cy <= 0) {
        // Placed while the parent had no size: where it is now is what its anchors keep.
        UpdateAnchorRules();
        return;
    }
    int L, T, W, H;
    AnchorAxis(FAnchors & AnchorBit(akLeft), FAnchors & AnchorBit(akRight), FAnchorPlace.left,
               FAnchorPlace.right, FAnchorParentSize.cx, ParentWidth, L, W);
    AnchorAxis(FAnchors & AnchorBit(akTop), FAnchors & AnchorBit(akBottom), FAnchorPlace.top,
               FAnchorPlace.bottom, FAnchorParentSize.cy, ParentHeight, T, H);
    SetBounds(L, T, W, H);
}

void TWinControl::Realign() {
    if (FAligning || FDestroying)
        return;
    RECT R = ClientRect();
    AlignControls(R);
}

void TWinControl::AlignControls(RECT& Rect) {
    FAligning = true;
    TScopeGuard Cleanup([&] { FAligning = false; });
    const int Width = Rect.right - Rect.left, Height = Rect.bottom - Rect.top;
    if (!FScaling)
        for (TControl* C : FControls)
            if (C->FAlign == TAlign::alNone && C->FAnchors != kDefaultAnchors)
                C->AnchorTo(Width, Height);
    for (TAlign A : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* C : FControls) {
            if (C->FAlign != A || !C->FVisible)
                continue;
            int W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
            switch (A) {
            case TAlign::alTop:
                C->SetBounds(Rect.left, Rect.top, W, C->FHeight);
                Rect.top += C->FHeight;
                break;
            case TAlign::alBottom:
                C->SetBounds(Rect.left, Rect.bottom - C->FHeight, W, C->FHeight);
                Rect.bottom -= C->FHeight;
                break;
            case TAlign::alLeft:
                C->SetBounds(Rect.left, Rect.top, C->FWidth, H);
                Rect.left += C->FWidth;
                break;
            case TAlign::alRight:
                C->SetBounds(Rect.right - C->FWidth, Rect.top, C->FWidth, H);
                Rect.right -= C->FWidth;
                break;
            case TAlign::alClient:
                C->SetBounds(Rect.left, Rect.top, W, H);
                break;
            default:
                break;
            }
        }
    }
}

void TWinControl::ScaleBy(int M, int D) {
    if (M == D || D == 0)
        return;
    ScalingChildren([&] {
        for (TControl* C : std::vector<TControl*>(FControls))
            C->ScaleBy(M, D);
        TControl::ScaleBy(M, D);
    });
}

void TWinControl::ScalingChildren(const std::function<void()>& Scale) {
    {
        FScaling = true;
        TScopeGuard Done([this] { FScaling = false; });
        Scale();
    }
    for (TControl* C : FControls)
        if (C->FAnchors != kDefaultAnchors)
            C->UpdateAnchorRules();
}

void TWinControl::SetBorderWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    if (FHandle && !BorderWidthInClient())
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
    Invalidate();
}

bool TWinControl::BorderMessage(TMessage& Message) {
    if (FBorderWidth <= 0 || BorderWidthInClient())
        return false;
    if (Message.Msg == WM_NCCALCSIZE) {
        DefaultHandler(Message);
        RECT* R = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(Message.LParam);
        const int Across = std::min<int>(FBorderWidth, (R->right - R->left) / 2);
        const int Down = std::min<int>(FBorderWidth, (R->bottom - R->top) / 2);
        InflateRect(R, -Across, -Down);
        return true;
    }
    if (Message.Msg != WM_NCPAINT)
        return false;
    DefaultHandler(Message);
    // The band lies between the client area and whatever frame the window has.
    RECT Window, Client;
    GetWindowRect(FHandle, &Window);
    GetClientRect(FHandle, &Client);
    MapWindowPoints(FHandle, nullptr, reinterpret_cast<POINT*>(&Client), 2);
    OffsetRect(&Client, -Window.left, -Window.top);
    RECT Band = Client;
    InflateRect(&Band, FBorderWidth, FBorderWidth);
    if (HDC DC = GetWindowDC(FHandle)) {
        ExcludeClipRect(DC, Client.left, Client.top, Client.right, Client.bottom);
        ::FillRect(DC, &Band, ControlBrush(DC));
        ReleaseDC(FHandle, DC);
    }
    Message.Result = 0;
    return true;
}

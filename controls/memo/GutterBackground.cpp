#include "controls/memo/GutterBackground.h"

#include "controls/memo/Memo.h"

TGutterBackground::TGutterBackground(TCustomHSMemo* Memo) : TControlBackground(Memo), FMemo(Memo) {}

RECT TGutterBackground::GetPaintRect() {
    if (!FMemo->HandleAllocated())
        return RECT{0, 0, 0, 0};
    return RECT{0, 0, FMemo->GetRealGutterWidth(), FMemo->ClientHeight() + 1};
}

TBrush& TGutterBackground::GetPaintBrush() {
    return FMemo->GutterBrush();
}

void TGutterBackground::PaintBackground() {
    TControlBackground::PaintBackground();
    if (!NeedPaint())
        return;
    const RECT R = GetPaintRect();
    TCanvas& C = WorkBitmap().Canvas();
    const int32_t W = R.right;
    if (W < 2)
        return;
    C.Pen().SetWidth(1);
    C.Pen().SetStyle(TPenStyle::psSolid);
    C.Pen().SetColor(FMemo->GutterBackColor());
    C.MoveTo(W - 2, 0);
    C.LineTo(W - 2, R.bottom);
    C.Pen().SetColor(FMemo->GutterLineColor());
    C.MoveTo(W - 1, 0);
    C.LineTo(W - 1, R.bottom);
}

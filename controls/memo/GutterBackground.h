#pragma once
// The gutter strip's picture or gradient, with the gutter's edge lines drawn into it.

#include "controls/foundation/HSHints.h"

class TCustomHSMemo;

class TGutterBackground : public TControlBackground {
public:
    explicit TGutterBackground(TCustomHSMemo* Memo);
    RECT GetPaintRect() override;
    TBrush& GetPaintBrush() override;
    void PaintBackground() override;

private:
    TCustomHSMemo* FMemo;
};

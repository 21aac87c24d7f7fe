// The memo's caret: its width and height (the character it stands on, with a proportional font),
// its place on the screen, and making it anew when its shape changes.
#include <algorithm>

#include "controls/foundation/FontWidthCache.h"
#include "controls/memo/Memo.h"

// --- caret ----------------------------------------------------------------------------------

int32_t TCustomHSMemo::GetCaretWidth() {
    if (!HasOption(moOverwriteCaret) || !TCustomMemoSource::GetOverwrite())
        return 2 * GetSystemMetrics(SM_CXBORDER);
    if (FUseMonoFont)
        return GetAveCharWidth();
    // As wide as the character it stands on; past the end of a line, its last character; on an
    // empty line, a blank.
    const POINT C = GetCaretPoint();
    std::string Text, ColorS;
    GetStrData(C.y, Text, ColorS);
    const int32_t Len = int32_t(Text.size());
    if (Len == 0)
        return SpaceWidth();
    const int32_t At = CaretCharIndex(C, Len);
    return MeasureChars(C.y, Text, ColorS, At, At + 1);
}

int32_t TCustomHSMemo::CaretCharIndex(POINT C, int32_t Len) {
    int32_t L = std::min<int32_t>(C.x + 1, Len);
    // A caret at the start of a wrapped row that continues a line takes the size of the character
    // after the one it stands on.
    if (FWordWrap && L > 1 && L < Len && GetWBPosition(POINT{L - 1, C.y}).x == 0)
        ++L;
    return std::max(L - 1, 0);
}

void TCustomHSMemo::GetCaretSize(int32_t& Width, int32_t& Height, int32_t& BaseOffset) {
    BaseOffset = 0;
    if (FHideCaret) {
        Width = Height = 1;
        return;
    }
    Width = std::max(1, GetCaretWidth());
    const POINT C = GetCaretPoint();
    // With word wrap the caret's own row gives its height and base line.
    const TRowInfo Row = RowInfoAt(C);
    Height = std::max(1, Row.Height);
    if (FUseMonoFont || FFixedLineHeight > 0)
        return;
    // As high as the character it stands on (past the end, the line's last one), on the row's
    // base line.
    std::string Text, ColorS;
    GetStrData(C.y, Text, ColorS);
    const int32_t Len = std::min<int32_t>(int32_t(Text.size()), int32_t(ColorS.size()));
    if (Len == 0)
        return;
    const int32_t At = CaretCharIndex(C, Len);
    bool Upper = false;
    TFont& F = RunFont(StyleAt(ColorS, At, C.y), Upper);
    const TFontInfo& Info = FontManager().GetFontInfo(F.Handle());
    Height = std::max(1, Info.Ascent + Info.Descent);
    BaseOffset = std::max(0, Row.BaseLine - Info.Ascent);
}

void TCustomHSMemo::CreateCaretNow() {
    if (!HandleAllocated())
        return;
    GetCaretSize(FCaretWidth, FCaretHeight, FCaretOffset);
    ::CreateCaret(Handle(), nullptr, FCaretWidth, FCaretHeight);
    FCaretCreated = true;
    UpdateCaret();
    ::ShowCaret(Handle());
}

bool TCustomHSMemo::UpdateCaretMode() {
    if (!HasFocus() || !Enabled())
        return false;
    int32_t W = 0, H = 0, Offset = 0;
    GetCaretSize(W, H, Offset);
    if (FCaretCreated && W == FCaretWidth && H == FCaretHeight && Offset == FCaretOffset)
        return false;
    ::HideCaret(Handle());
    ::DestroyCaret();
    CreateCaretNow();
    return true;
}

void TCustomHSMemo::UpdateCaret() {
    POINT P{-5, -5};
    if (!FHideCaret) {
        P = TextToPixelPoint(GetCaretPoint());
        if (P.x < GetPaintX() || P.y < 0)
            P = POINT{-10 - GetAveCharWidth(), -10};
        else
            P.y += FCaretOffset;
    }
    if (HasFocus())
        ::SetCaretPos(P.x, P.y);
}

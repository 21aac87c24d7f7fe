// The editor's text as edited: whether it changed, the text to go back to, and the height that
// fits one line of it.
#include "controls/tree/EditButtons.h"
#include "framework/ui/StdCtrls.h"

bool TCustomHSEdit::GetModified() {
    if (auto* E = dynamic_cast<TCustomEdit*>(FEdit))
        return E->Modified();
    return false;
}

void TCustomHSEdit::SetModified(bool Value) {
    if (auto* E = dynamic_cast<TCustomEdit*>(FEdit))
        E->SetModified(Value);
}

void TCustomHSEdit::RestoreSavedText() {
    SetEditText(FSavedText);
    SetModified(false);
}

void TCustomHSEdit::AdjustHeight() {
    TEXTMETRICA TM{};
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, (FEdit ? FEdit->Font() : Font()).Handle());
    GetTextMetricsA(DC, &TM);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    // The editor gets the line and a pixel above and below it; the layout (SetButtonBounds) keeps
    // one row under the editor, and four more around it when the control draws its own border.
    const bool Own = FFlat || FUseHaldenBorder;
    const int Client = TM.tmHeight + 2 + 1 + (Own ? 4 : 0);
    int Frame = 0;
    if (HandleAllocated())
        Frame = Height() - ClientHeight();
    else if (!Own && FBorderStyle == TBorderStyle::bsSingle)
        Frame = 2 * GetSystemMetrics(SM_CYEDGE);
    SetHeight(Client + Frame);
}

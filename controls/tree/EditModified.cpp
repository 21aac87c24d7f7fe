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

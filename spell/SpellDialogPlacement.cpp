// The spell dialog's place on the screen and the bridge of a form to the checker: what the
// checker does with any spell dialog, its own or one a program supplies.
#include <cstdint>

#include "framework/core/ScreenPlaces.h"
#include "framework/ui/Forms.h"
#include "spell/ConfigurationDialogCtrl.h"
#include "spell/SpellBase.h"
#include "spell/SpellUtils.h"

TConfigurationDialogCtrl* TOrthosSpell3Base::SetupDialogControl(TForm* Form, TCustomDictionary* Dictionary) {
    if (!Form)
        return nullptr;
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* dc = dynamic_cast<TConfigurationDialogCtrl*>(Form->Components(i))) {
            dc->WriteOrthosSpell(this);
            dc->WriteCustomDictionary(Dictionary);
            return dc;
        }
    return nullptr;
}

bool TOrthosSpell3Base::DialogFitsAScreenAt(int X, int Y) {
    FDialog->HandleNeeded();
    RECT now{};
    GetWindowRect(FDialog->Handle(), &now);
    // In 64 bits: a stored place near the ends of the range must not wrap round to a small one.
    const int64_t Right = int64_t{X} + (now.right - now.left), Bottom = int64_t{Y} + (now.bottom - now.top);
    if (Right > INT32_MAX || Bottom > INT32_MAX)
        return false;
    const RECT at{X, Y, static_cast<LONG>(Right), static_cast<LONG>(Bottom)};
    RECT work{};
    if (!NearestWorkArea(at, work))
        return false;
    return at.left >= work.left && at.top >= work.top && at.right <= work.right && at.bottom <= work.bottom;
}

RECT TOrthosSpell3Base::CheckedControlWorkArea() {
    RECT c{-1, -1, -1, -1};
    if (TControlParser* parser = CurrentParser())
        parser->GetControlScreenPosition(c);
    if (c.left == -1 && c.top == -1 && c.right == -1 && c.bottom == -1)
        c = RECT{0, 0, 1, 1}; // no control to measure: the primary monitor
    RECT work{};
    NearestWorkArea(c, work);
    return work;
}

void TOrthosSpell3Base::MoveDialog(int X, int Y) {
    FDialog->SetPosition(TFormPosition::poDesigned);
    FDialog->HandleNeeded();
    AdjustDialogPosition(FDialog->Handle(), X, Y);
}

void TOrthosSpell3Base::SetInitialPosition() {
    if (!FDialog)
        return;
    switch (DialogInitialPos) {
    case ipScreenCenter: {
        const RECT screen = CheckedControlWorkArea();
        MoveDialog(screen.left + (screen.right - screen.left - FDialog->Width()) / 2,
                   screen.top + (screen.bottom - screen.top - FDialog->Height()) / 2);
        break;
    }
    case ipUnderSelection:
        if (!DialogShowImmediate)
            AdjustDialogToSelection(true, true);
        break;
    case ipAvoidControl:
        AdjustDialogToControl();
        break;
    case ipUserDefined:
        FDialog->SetPosition(TFormPosition::poDesigned);
        DoEvent(OnPositionDialog, this);
        break;
    case ipLastUserPos: {
        // A stored place counts only where the whole dialog then stands on a screen: a place from
        // another screen layout, or a damaged value, is as if none were stored.
        TOrthosConfig& config = Configuration();
        if (config.ReadDialogX() != -1 && DialogFitsAScreenAt(config.ReadDialogX(), config.ReadDialogY()))
            MoveDialog(config.ReadDialogX(), config.ReadDialogY());
        else
            AdjustDialogToControl();
        break;
    }
    case ipIgnore:
        FDialog->SetPosition(TFormPosition::poDefaultPosOnly);
        break;
    }
}

void TOrthosSpell3Base::AdjustDialogToSelection(bool Horizontal, bool Vertical) {
    TControlParser* parser = CurrentParser();
    if (!FDialog || !parser)
        return;
    RECT r{};
    parser->GetSelectionScreenPosition(r);
    if (r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1)
        return; // the control has no window to measure
    FDialog->SetPosition(TFormPosition::poDesigned);
    FDialog->HandleNeeded();
    AdjustDialogToRect(FDialog->Handle(), r, Horizontal, Vertical);
}

void TOrthosSpell3Base::AdjustDialogToControl() {
    TControlParser* parser = CurrentParser();
    if (!FDialog || !parser)
        return;
    RECT c{};
    parser->GetControlScreenPosition(c);
    if (c.left == -1 && c.top == -1 && c.right == -1 && c.bottom == -1)
        return;
    FDialog->HandleNeeded();
    RECT mon{};
    NearestWorkArea(c, mon);
    RECT clipped{};
    if (IntersectRect(&clipped, &c, &mon))
        c = clipped;
    const int w = FDialog->Width(), h = FDialog->Height();
    int x, y;
    if (c.bottom + h <= mon.bottom) {
        x = c.left;
        y = c.bottom;
    } else if (c.right + w <= mon.right) {
        x = c.right;
        y = c.top;
    } else if (c.top - h >= mon.top) {
        x = c.left;
        y = c.top - h;
    } else if (c.left - w >= mon.left) {
        x = c.left - w;
        y = c.top;
    } else if (DialogShowImmediate) {
        x = c.left + (c.right - c.left - w) / 2;
        y = c.top + (c.bottom - c.top - h) / 2;
    } else {
        AdjustDialogToSelection(true, true);
        return;
    }
    MoveDialog(x, y);
}

void TOrthosSpell3Base::AvoidSelection() {
    TControlParser* parser = CurrentParser();
    if (!FDialog || !parser || DialogSelectionAvoid == saNone)
        return;
    if (DialogSelectionAvoid == saMove || DialogSelectionAvoid == saMoveUpDown) {
        AdjustDialogToSelection(DialogSelectionAvoid == saMove, true);
        return;
    }
    RECT sel{}, dlg{}, overlap{};
    parser->GetSelectionScreenPosition(sel);
    FDialog->HandleNeeded();
    GetWindowRect(FDialog->Handle(), &dlg);
    if (IntersectRect(&overlap, &sel, &dlg))
        AdjustDialogToSelection(DialogSelectionAvoid == saAvoid, true);
}

#include "spell/NewCustomDictionaryDialog.h"

#include "spell/DialogControls.h"
#include "spell/OrthosSpell.h"

namespace {

// The bridge's handler, published for a designer to find by name.
TMethodTable NewCustomDictionaryMethods() {
    return {ZEL_METHOD(TNewCustomDictionary, DialogControlConfigurationAvailable)};
}

} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TNewCustomDictionary, TForm, NewCustomDictionaryMethods, {})

TNewCustomDictionary::TNewCustomDictionary(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(TFormPosition::poOwnerFormCenter);
    SetCaption("xxNew User Dictionary");
    SetClientWidth(231);
    SetClientHeight(102);
    EditLabel = MakeControl<TLabel>(this, this, 8, 8, 215, 13, "xxName:");
    NameEdit = MakeControl<TEdit>(this, this, 8, 26, 215, 21);
    EditLabel->SetFocusControl(NameEdit);
    OKButton = MakeControl<TButton>(this, this, 68, 68, 75, 25, "xxOK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    CancelButton = MakeControl<TButton>(this, this, 148, 68, 75, 25, "xxCancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    DialogControl = new TConfigurationDialogCtrl(this);
    DialogControl->OnConfigurationAvailable = PublishedMethod("DialogControlConfigurationAvailable");
}

void TNewCustomDictionary::DialogControlConfigurationAvailable(TObject*) {
    SetCaption(DialogControl->GetString(lsNewCustomTitle));
    EditLabel->SetCaption(DialogControl->GetString(lsDlgNewCustom));
    OKButton->SetCaption(DialogControl->GetString(lsDlgOK));
    CancelButton->SetCaption(DialogControl->GetString(lsDlgCancel));
    if (auto* spell = dynamic_cast<TOrthosSpell3*>(DialogControl->OrthosSpell()))
        spell->SetupFormFonts(this, false);
}

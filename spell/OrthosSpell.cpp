#include "spell/OrthosSpell.h"

#include <shlobj.h>

#include <cstdint>

#include "framework/core/PublishedFields.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/StdCtrls.h"
#include "spell/CustomDictionariesDialog.h"
#include "spell/CustomDictionaryEditDialog.h"
#include "spell/SpellCheckConfigDialog.h"
#include "spell/SpellDialog.h"
#include "spell/SpellUtils.h"

namespace {

// One of the component's own interface fonts: streamed as its sub-properties into the same font.
TPropInfo InterfaceFont(const char* Name, TFont& (TOrthosSpell3::*Font)()) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkClass;
    P.PropClass = &TFont::StaticClass;
    P.GetObj = [Font](TObject* O) -> TObject* { return &(static_cast<TOrthosSpell3*>(O)->*Font)(); };
    return P;
}

} // namespace

ZEL_DEFINE_CLASS(TOrthosSpell3, TOrthosSpell3Base,
                 {
                     InterfaceFont("UILanguageFontControls", &TOrthosSpell3::UILanguageFontControls),
                     InterfaceFont("UILanguageFontText", &TOrthosSpell3::UILanguageFontText),
                     PropField::Bool("UILanguageUseFonts", &TOrthosSpell3::UILanguageUseFonts).WithDefault(0),
                 })

TOrthosSpell3::TOrthosSpell3(TComponent* AOwner)
    : TOrthosSpell3Base(AOwner), FFontControls(std::make_unique<TFont>()),
      FFontText(std::make_unique<TFont>()) {
    UIType = suiDialog;
}

TOrthosSpell3::~TOrthosSpell3() = default;

void TOrthosSpell3::SetupFormFonts(TForm* Form, bool TextFont) {
    if (!Form || !UILanguageUseFonts)
        return;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Form->Components(i));
        if (!c)
            continue;
        if (dynamic_cast<TLabel*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
            dynamic_cast<TGroupBox*>(c) || dynamic_cast<TPageControl*>(c))
            c->Font().Assign(*FFontControls);
        else if (dynamic_cast<TSpellCheckList*>(c) || dynamic_cast<TListBox*>(c) ||
                 dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TComboBox*>(c))
            c->Font().Assign(TextFont ? *FFontText : *FFontControls);
    }
}

void TOrthosSpell3::CreateSpellDialog() {
    auto* dialog = new TSpellDialog(this);
    FDialog = dialog;
    SetupFormFonts(dialog, true);
}

void TOrthosSpell3::InternalSetup(TComponent* Owner) {
    if (OnShowConfigDialog) {
        TOrthosSpell3Base::InternalSetup(Owner);
        return;
    }
    TSpellCheckConfigDialog dialog(Owner);
    SetupFormFonts(&dialog, false);
    SetupDialogControl(&dialog, nullptr);
    dialog.SetHelpContext(HelpCtxConfigDialog);
    if (dialog.ShowModal() != mrOk)
        return;
    // The person saved the settings here, so here they learn what the save kept beside the file.
    if (const std::string kept = Configuration().SaveConfiguration(); !kept.empty())
        MessageDlg(kept, TMsgDlgType::mtInformation, mbOK);
}

void TOrthosSpell3::InternalSetupCustomDictionaries(TComponent* Owner) {
    if (OnShowCustomDictionariesDialog) {
        TOrthosSpell3Base::InternalSetupCustomDictionaries(Owner);
        return;
    }
    TCustomDictionariesDialog dialog(Owner);
    SetupFormFonts(&dialog, false);
    SetupDialogControl(&dialog, nullptr);
    dialog.SetHelpContext(HelpCtxDictionariesDialog);
    dialog.ShowModal();
}

void TOrthosSpell3::InternalSetupAddDictionaryDir(TComponent* Owner) {
    if (OnShowAddDictionaryDir) {
        TOrthosSpell3Base::InternalSetupAddDictionaryDir(Owner);
        return;
    }
    HWND ownerWnd = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(Owner))
        ownerWnd = w->Handle();
    else if (Application && Application->MainForm())
        ownerWnd = Application->MainForm()->Handle();
    std::string title = GetString(lsDlgBrowseForMainTitle);
    char path[MAX_PATH] = {};
    BROWSEINFOA bi{};
    bi.hwndOwner = ownerWnd;
    bi.pszDisplayName = path;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    LPITEMIDLIST list = SHBrowseForFolderA(&bi);
    if (!list)
        return; // cancelled
    bool ok = SHGetPathFromIDListA(list, path) != FALSE;
    CoTaskMemFree(list);
    if (ok && path[0])
        Configuration().ReadNewDictionaryPaths().Add(path);
}

void TOrthosSpell3::InternalEditCustomDictionary(TComponent* Owner, TCustomDictionary* Dictionary) {
    if (OnShowEditCustomDictionaryDialog) {
        TOrthosSpell3Base::InternalEditCustomDictionary(Owner, Dictionary);
    } else {
        TCustomDictionaryEditDialog dialog(Owner);
        SetupFormFonts(&dialog, true);
        SetupDialogControl(&dialog, Dictionary);
        dialog.SetHelpContext(HelpCtxDictionaryEditDialog);
        dialog.ShowModal();
    }
    FireConfigurationChanged(false);
}

bool TOrthosSpell3::CanPrompt() const {
    return UIType == suiDialog || TOrthosSpell3Base::CanPrompt();
}

TSpellDialog* TOrthosSpell3::SpellDialog() const {
    return dynamic_cast<TSpellDialog*>(FDialog);
}

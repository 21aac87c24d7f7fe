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

const TEnumInfo SpellEndMessageInfo{{"emNever", "emAlways", "emExceptCancel", "emNoDialog"}};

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

ZEL_DEFINE_CLASS(
    TOrthosSpell3, TOrthosSpell3Base,
    {
        PropField::Enum("EndMessage", &SpellEndMessageInfo, &TOrthosSpell3::EndMessage)
            .WithDefault(emExceptCancel),
        PropField::Bool("EndMessageWordCount", &TOrthosSpell3::EndMessageWordCount).WithDefault(0),
        InterfaceFont("UILanguageFontControls", &TOrthosSpell3::UILanguageFontControls),
        InterfaceFont("UILanguageFontText", &TOrthosSpell3::UILanguageFontText),
        PropField::Bool("UILanguageUseFonts", &TOrthosSpell3::UILanguageUseFonts).WithDefault(0),
        [] {
            TPropInfo P = Prop::Method("OnCreateSpellDialog");
            P.TypeName = "TCustomSpellDialogEvent";
            return P;
        }(),
        Prop::Method("OnSpellDialogShow", &NotifyEventType()),
        Prop::Method("OnSpellDialogHide", &NotifyEventType()),
        Prop::Method("OnShowEndMessage", &NotifyEventType()),
        Prop::Method("OnDialogDeactivate", &NotifyEventType()),
        Prop::Method("OnDialogActivate", &NotifyEventType()),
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
    if (dialog.ShowModal() == mrOk)
        Configuration().SaveConfiguration();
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

void TOrthosSpell3::EnsureUI() {
    if (UIType != suiDialog)
        return;
    if (!FSetUp) {
        FDeactivated = false;
        if (!FDialog) {
            TForm* supplied = nullptr;
            if (OnCreateSpellDialog)
                OnCreateSpellDialog(this, supplied, true);
            if (supplied) {
                FDialog = supplied;
                FSupplied = true;
            } else {
                CreateSpellDialog();
                FSupplied = false;
                FDialog->SetHelpContext(HelpCtxSpellDialog);
            }
        }
        // Loads the configuration, then the dialog sets its captions and commands.
        FDialogControl = SetupDialogControl(FDialog, nullptr);
        FSetUp = FDialogControl != nullptr;
    }
    if (!FShown) {
        FShown = true;
        FShownDuringCheck = true;
        DoEvent(OnSpellDialogShow, this);
        SetInitialPosition();
        FSavedOnShow = FDialog->OnShow;
        FSavedOnActivate = FDialog->OnActivate;
        FSavedOnDeactivate = FDialog->OnDeactivate;
        FDialog->OnShow = [this](TObject* s) { Form_OnShow(s); };
        FDialog->OnActivate = [this](TObject* s) { Form_OnActivate(s); };
        FDialog->OnDeactivate = [this](TObject* s) { Form_OnDeactivate(s); };
        if (!DialogShowModal)
            FDialog->Show();
    }
    AvoidSelection();
    if (DialogShowModal && !FDialog->ShowingModal()) {
        FDialog->ShowModal();
        // The dialog closed by its own frame (not through an answer) ends the check as Cancel.
        if (Checking())
            StopCheck(true);
    }
}

bool TOrthosSpell3::BringDialogForward() {
    if (!FDialog || !FShown || !FDialog->HandleAllocated() || !IsWindowVisible(FDialog->Handle()))
        return false;
    const HWND dialog = FDialog->Handle();
    if (IsIconic(dialog))
        ShowWindow(dialog, SW_RESTORE);
    SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dialog);
    return true;
}

void TOrthosSpell3::Form_OnShow(TObject* Sender) {
    if (DialogShowModal && Checking()) {
        if (DialogShowImmediate)
            ContinueCheck();
        else
            DoWordPrompt();
    }
    if (FSavedOnShow)
        FSavedOnShow(Sender);
}

void TOrthosSpell3::Form_OnDeactivate(TObject* Sender) {
    // The user may edit the document while the dialog is inactive; on return the check resumes
    // where the text now stands.
    if (!FDeactivated) {
        FDeactivated = true;
        DoEvent(OnDialogDeactivate, this);
    }
    if (FSavedOnDeactivate)
        FSavedOnDeactivate(Sender);
}

void TOrthosSpell3::Form_OnActivate(TObject* Sender) {
    if (FSavedOnActivate)
        FSavedOnActivate(Sender);
    if (FDeactivated) {
        FDeactivated = false;
        DoEvent(OnDialogActivate, this);
        Check_ControlEdited();
    }
}

void TOrthosSpell3::DoWordPrompt() {
    // The dialog makes its suggestions when it is told the word: the main dictionaries take their
    // new order before that, not after.
    OptimizeMainDictionaryOrder();
    if (FDialogControl && FSetUp)
        FDialogControl->FirePromptWord(CurrentWord(), RepeatedPrompt());
    DoEvent(OnPromptWord, this, CurrentWord(), RepeatedPrompt());
}

void TOrthosSpell3::ShutdownUI() {
    if (!FDialog)
        return;
    if (FShown && DialogInitialPos == ipLastUserPos && FDialog->HandleAllocated()) {
        RECT r{};
        GetWindowRect(FDialog->Handle(), &r);
        Configuration().WriteDialogX(r.left);
        Configuration().WriteDialogY(r.top);
    }
    // Between the checks of a sequence the dialog stays up (a modal one ends with each check).
    if (InSequence() && !DialogShowModal)
        return;
    FShown = false;
    FDialog->OnShow = FSavedOnShow;
    FDialog->OnActivate = FSavedOnActivate;
    FDialog->OnDeactivate = FSavedOnDeactivate;
    FSavedOnShow = FSavedOnActivate = FSavedOnDeactivate = nullptr;
    if (FDialog->ShowingModal())
        FDialog->SetModalResult(mrOk);
    else
        FDialog->Hide();
    DoEvent(OnSpellDialogHide, this);
    FSetUp = false;
    TForm* dialog = FDialog;
    FDialog = nullptr;
    FDialogControl = nullptr;
    if (FSupplied && OnCreateSpellDialog) {
        OnCreateSpellDialog(this, dialog, false);
    } else {
        // The answer that ended the check may still be running inside the dialog.
        dialog->Release();
    }
    FSupplied = false;
}

void TOrthosSpell3::CloseSpellDialog() {
    ShutdownUI();
}

void TOrthosSpell3::ShowEndMessage() {
    bool shown = FShownDuringCheck;
    if (!InSequence())
        FShownDuringCheck = false;
    if (UIType != suiDialog || InSequence())
        return;
    switch (EndMessage) {
    case emNever:
        return;
    case emAlways:
        break;
    case emExceptCancel:
        if (Cancelled())
            return;
        break;
    case emNoDialog:
        if (!shown)
            return;
        break;
    }
    // The box stands alone over the document: the dialog has nothing more to ask. A modal one
    // stays in its loop until the check closes it.
    if (FDialog && FShown)
        FDialog->Hide();
    if (OnShowEndMessage) {
        OnShowEndMessage(this);
        return;
    }
    std::string text = GetString(lsEndMessage);
    if (EndMessageWordCount)
        text += "\r\n\r\n" + GetString(lsWordsChecked) + " " + std::to_string(WordsChecked());
    ShowMessageBox(text, GetString(lsSpelling), MB_OK | MB_ICONINFORMATION);
}

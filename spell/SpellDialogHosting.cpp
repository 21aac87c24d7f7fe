// Hosting the spell dialog during a check: any dialog, the checker's own or one a program
// supplies, is set up, shown, watched and let go here.
#include <windows.h>

#include "framework/ui/Forms.h"
#include "framework/ui/MessageBox.h"
#include "spell/ConfigurationDialogCtrl.h"
#include "spell/SpellBase.h"

void TOrthosSpell3Base::EnsureUI() {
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
                if (FDialog)
                    FDialog->SetHelpContext(HelpCtxSpellDialog);
            }
        }
        if (!FDialog) {
            // No form to answer through: unless a handler answers the prompts, a check would
            // wait for ever.
            if (!OnPromptWord)
                StopCheck(true);
            return;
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

bool TOrthosSpell3Base::BringDialogForward() {
    if (!FDialog || !FShown || !FDialog->HandleAllocated() || !IsWindowVisible(FDialog->Handle()))
        return false;
    const HWND dialog = FDialog->Handle();
    if (IsIconic(dialog))
        ShowWindow(dialog, SW_RESTORE);
    SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dialog);
    return true;
}

void TOrthosSpell3Base::Form_OnShow(TObject* Sender) {
    if (DialogShowModal && Checking()) {
        if (DialogShowImmediate)
            ContinueCheck();
        else
            DoWordPrompt();
    }
    if (FSavedOnShow)
        FSavedOnShow(Sender);
}

void TOrthosSpell3Base::Form_OnDeactivate(TObject* Sender) {
    // The user may edit the document while the dialog is inactive; on return the check resumes
    // where the text now stands.
    if (!FDeactivated) {
        FDeactivated = true;
        DoEvent(OnDialogDeactivate, this);
    }
    if (FSavedOnDeactivate)
        FSavedOnDeactivate(Sender);
}

void TOrthosSpell3Base::Form_OnActivate(TObject* Sender) {
    if (FSavedOnActivate)
        FSavedOnActivate(Sender);
    if (FDeactivated) {
        FDeactivated = false;
        DoEvent(OnDialogActivate, this);
        Check_ControlEdited();
    }
}

void TOrthosSpell3Base::DoWordPrompt() {
    // The dialog makes its suggestions when it is told the word: the main dictionaries take their
    // new order before that, not after.
    OptimizeMainDictionaryOrder();
    if (FDialogControl && FSetUp)
        FDialogControl->FirePromptWord(CurrentWord(), RepeatedPrompt());
    DoEvent(OnPromptWord, this, CurrentWord(), RepeatedPrompt());
}

void TOrthosSpell3Base::ShutdownUI() {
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

void TOrthosSpell3Base::CloseSpellDialog() {
    ShutdownUI();
}

void TOrthosSpell3Base::ShowEndMessage() {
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

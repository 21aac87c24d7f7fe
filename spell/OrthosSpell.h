#pragma once
// TOrthosSpell3: the checker component applications place, the engine plus its standard dialogs.
// It shows the spell dialog during a check (modeless, answered through the message queue that the
// synchronous check pumps, or modal with DialogShowModal, the check then running from the dialog's
// own loop) and the options dialogs unless the program handles their events.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"
#include "spell/ConfigurationDialogCtrl.h"
#include "spell/SpellBase.h"

class TSpellDialog;
class TForm;

// Supplies the spell dialog (Create true) and disposes of one it supplied (Create false).
using TCustomSpellDialogEvent = std::function<void(TObject* Sender, TForm*& SpellForm, bool Create)>;

enum TSpellEndMessage { emNever, emAlways, emExceptCancel, emNoDialog };
class TOrthosSpell3 : public TOrthosSpell3Base {
    ZEL_DECLARE_CLASS(TOrthosSpell3)
public:
    explicit TOrthosSpell3(TComponent* AOwner);
    ~TOrthosSpell3() override;

    TFont& UILanguageFontControls() { return *FFontControls; }
    TFont& UILanguageFontText() { return *FFontText; }
    bool UILanguageUseFonts = false;
    TSpellEndMessage EndMessage = emExceptCancel;
    // The end message also tells how many words were checked.
    bool EndMessageWordCount = false;

    TNotifyEvent OnSpellDialogShow;
    TNotifyEvent OnSpellDialogHide;
    TNotifyEvent OnShowEndMessage;
    TNotifyEvent OnDialogDeactivate;
    TNotifyEvent OnDialogActivate;
    // Supplies the spell dialog (Create true; leave SpellForm null to get the standard one) and
    // disposes of a dialog it supplied (Create false). The form must carry a TConfigurationDialogCtrl.
    TCustomSpellDialogEvent OnCreateSpellDialog;

    // Gives the form's controls the interface fonts (only with UILanguageUseFonts).
    virtual void SetupFormFonts(TForm* Form, bool TextFont);
    virtual void CreateSpellDialog();
    // The standard spell dialog while one is up (null for a supplied form).
    TSpellDialog* SpellDialog() const;

    // The options dialog, the platform's folder browser for a folder of main dictionaries, the
    // user dictionaries dialog and the word-list editor of one user dictionary, unless the
    // matching OnShow... event stands in for them.
    void InternalSetup(TComponent* Owner) override;
    void InternalSetupAddDictionaryDir(TComponent* Owner) override;
    void InternalSetupCustomDictionaries(TComponent* Owner) override;
    void InternalEditCustomDictionary(TComponent* Owner, TCustomDictionary* Dictionary) override;

    // Puts the dialog of the running check in front of the user; false when no dialog shows.
    bool BringDialogForward();

protected:
    bool CanPrompt() const override;
    void EnsureUI() override;
    void ShutdownUI() override;
    void DoWordPrompt() override;
    void ShowEndMessage() override;
    void CloseSpellDialog() override;

private:
    void Form_OnShow(TObject* Sender);
    void Form_OnActivate(TObject* Sender);
    void Form_OnDeactivate(TObject* Sender);

    std::unique_ptr<TFont> FFontControls, FFontText;
    bool FSupplied = false; // by OnCreateSpellDialog, which also disposes of it
    TConfigurationDialogCtrl* FDialogControl = nullptr;
    TNotifyEvent FSavedOnShow, FSavedOnActivate, FSavedOnDeactivate;
    bool FSetUp = false;
    bool FShown = false;
    bool FShownDuringCheck = false;
    bool FDeactivated = false;
};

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

class TOrthosSpell3 : public TOrthosSpell3Base {
    ZEL_DECLARE_CLASS(TOrthosSpell3)
public:
    explicit TOrthosSpell3(TComponent* AOwner);
    ~TOrthosSpell3() override;

    TFont& UILanguageFontControls() { return *FFontControls; }
    TFont& UILanguageFontText() { return *FFontText; }
    bool UILanguageUseFonts = false;

    // Gives the form's controls the interface fonts (only with UILanguageUseFonts).
    virtual void SetupFormFonts(TForm* Form, bool TextFont);
    // The standard spell dialog, with the interface fonts.
    void CreateSpellDialog() override;
    // The standard spell dialog while one is up (null for a supplied form).
    TSpellDialog* SpellDialog() const;

    // The options dialog, the platform's folder browser for a folder of main dictionaries, the
    // user dictionaries dialog and the word-list editor of one user dictionary, unless the
    // matching OnShow... event stands in for them.
    void InternalSetup(TComponent* Owner) override;
    void InternalSetupAddDictionaryDir(TComponent* Owner) override;
    void InternalSetupCustomDictionaries(TComponent* Owner) override;
    void InternalEditCustomDictionary(TComponent* Owner, TCustomDictionary* Dictionary) override;

protected:
    bool CanPrompt() const override;

private:
    std::unique_ptr<TFont> FFontControls, FFontText;
};

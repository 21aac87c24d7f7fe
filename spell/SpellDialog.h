#pragma once
// TSpellDialog: the window shown for each word the checker cannot accept. It holds no checking
// logic: every answer goes through its DialogControl to the checker, and the checker drives it
// back through the control's OnConfigurationAvailable and OnPromptWord.

#include <string>

#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"
#include "spell/ConfigurationDialogCtrl.h"

class TSpellDialog : public TForm {
    ZEL_DECLARE_CLASS(TSpellDialog)
public:
    explicit TSpellDialog(TComponent* AOwner);

    TEdit* NotFoundEdit;
    TLabel* NotFoundText;
    TLabel* ReplaceWithText;
    TEdit* ReplaceWithEdit;
    TListBox* SuggestionsListbox;
    TLabel* SuggestionsText;
    TButton* UndoButton;
    TButton* OptionsButton;
    TButton* IgnoreAllButton;
    TButton* IgnoreButton;
    TButton* ChangeAllButton;
    TButton* ChangeButton;
    TButton* AddButton;
    TButton* AutoCorrectButton;
    TButton* HelpButton;
    TButton* CancelButton;
    TConfigurationDialogCtrl* DialogControl;

    bool RepeatedMode() const { return FRepeated; }
    bool Deactivated() const { return FDeactivated; }
    void FullEnable(bool Enable);

    // The answers' handlers, bound by name: each forwards to DialogControl.
    void IgnoreButtonClick(TObject* Sender);
    void IgnoreAllButtonClick(TObject* Sender);
    void ChangeButtonClick(TObject* Sender);
    void ChangeAllButtonClick(TObject* Sender);
    void AddButtonClick(TObject* Sender);
    void AutoCorrectButtonClick(TObject* Sender);
    void UndoButtonClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);
    // Opens the options, then shows the word again with suggestions that follow them.
    void OptionsButtonClick(TObject* Sender);
    void SuggestionsListboxClick(TObject* Sender);
    void SuggestionsListboxDblClick(TObject* Sender);
    void NotFoundEditDblClick(TObject* Sender);
    // Enables the answers that take the replacement as it is now.
    void ReplaceWithEditChange(TObject* Sender = nullptr);
    // The checker's arrival through the bridge: captions, fonts and commands.
    void DialogControlConfigurationAvailable(TObject* Sender);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Activate() override;
    void Deactivate() override;

public:
    // The bridge's OnPromptWord: shows the word, its suggestions and the answers it allows.
    void DialogControlPromptWord(TObject* Sender, const std::string& Word, bool Repeated);

private:
    // The controls of the present mode: all of them for a misspelled word, only Ignore, Change and
    // Options for a doubled one.
    void EnableForMode();
    bool Enabled(TSpellDialogCommand c) const;
    bool Visible(TSpellDialogCommand c) const;
    bool HasActiveCustom() const;
    std::string FShownWord;
    bool FRepeated = false;
    bool FDeactivated = false;
};

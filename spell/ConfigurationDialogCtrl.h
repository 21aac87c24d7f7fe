#pragma once
// TConfigurationDialogCtrl: the non-visual piece every spell-checker form carries; the only way
// such a form reaches the checker. Each request goes to the attached checker and answers nothing
// when none is attached, so a form shown on its own stays empty.

#include <memory>
#include <string>

#include "framework/core/Component.h"
#include "framework/core/Strings.h"
#include "spell/SpellBase.h"

class TConfigurationDialogCtrl : public TComponent {
    ZEL_DECLARE_CLASS(TConfigurationDialogCtrl)
public:
    explicit TConfigurationDialogCtrl(TComponent* AOwner);

    TOrthosSpell3Base* OrthosSpell() const { return FOrthosSpell; }
    TCustomDictionary* CustomDictionary() const { return FCustomDictionary; }
    TOrthosConfig* Configuration() const { return FConfiguration; }
    TSpellOptions AvailableOptions() const { return FAvailableOptions; }
    // Set once; a second checker is refused.
    void WriteOrthosSpell(TOrthosSpell3Base* Spell);
    void WriteCustomDictionary(TCustomDictionary* Dict);

    TNotifyEvent OnConfigurationAvailable;
    TNotifyEvent OnCustomDictionaryAvailable;
    TWordPromptEvent OnPromptWord;

    std::string Version() const;

    TStringList* ReadAvailableMain();
    TStringList* ReadAvailableCustom();
    TStringList* ReadAvailableMSWordCustom();
    bool ReadUseExcludeWords() const;
    bool ReadCanUndo() const;
    TCustomDictionary* ReadInternalCustom() const;
    TCustomDictionary* ReadActiveCustom() const;
    TSpellDialogCommands ReadCommandsVisible() const;
    TSpellDialogCommands ReadCommandsEnabled() const;
    // The checker's help file, which holds its dialogs' topics (empty: the program's own).
    std::string ReadHelpFile() const;
    int ReadHelpCtxSpellDialog() const;
    int ReadHelpCtxConfigDialog() const;
    int ReadHelpCtxDictionariesDialog() const;
    int ReadHelpCtxDictionaryEditDialog() const;
    // The caller frees the dictionary.
    TMainDictionary* GetMainDictionary(const std::string& Name);
    // The checker's own object when it has that dictionary open, else a new one; null when none.
    std::shared_ptr<TCustomDictionary> GetCustomDictionary(const std::string& Name);
    std::string GetOptionString(TSpellOption Option);
    std::string GetString(TSpellLanguageString Id);

    void Setup();
    // The checker's dialogs, each owned by this component.
    void SetupCustomDictionaries();
    void SetupAddDictionaryDir();
    void EditCustomDictionary(TCustomDictionary* Dictionary);
    void EnableCustomDictionary(const std::string& Name, bool Enable);
    void EnableWordDictionary(const std::string& Path, bool Enable);
    void RemoveCustomDictionary(const std::string& Name);
    void CreateNewCustomDictionary(const std::string& Name);
    // False when the dictionary could not be renamed (or no checker is attached).
    bool RenameCustomDictionary(const std::string& OldName, const std::string& NewName);
    void Ignore();
    void IgnoreAll();
    void Change(const std::string& Word);
    void ChangeAll(const std::string& Word);
    void Add();
    void AutoCorrect(const std::string& Word);
    void Undo();
    void RepeatIgnore();
    void RepeatDelete();
    void ControlEdited();
    void Cancel();
    void Suggest(const std::string& Word, TStrings* List);
    void HelpSpellDialog();
    void HelpConfigDialog();
    void HelpDictionariesDialog();
    void HelpDictionaryEditDialog();

    // Called by the checker whenever it prompts a word.
    void FirePromptWord(const std::string& Word, bool Repeated);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ShowHelp(int Context);
    TOrthosSpell3Base* FOrthosSpell = nullptr;
    TCustomDictionary* FCustomDictionary = nullptr;
    TOrthosConfig* FConfiguration = nullptr;
    TSpellOptions FAvailableOptions = 0;
};

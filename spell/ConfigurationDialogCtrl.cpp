#include "spell/ConfigurationDialogCtrl.h"

#include "framework/ui/Application.h"
#include "spell/SpellUtils.h"

ZEL_DEFINE_CLASS(TConfigurationDialogCtrl, TComponent,
                 {
                     Prop::Method("OnConfigurationAvailable", &NotifyEventType()),
                     Prop::Method("OnCustomDictionaryAvailable", &NotifyEventType()),
                     Prop::Method("OnPromptWord"),
                     OrthosVersionProp(),
                 })

TConfigurationDialogCtrl::TConfigurationDialogCtrl(TComponent* AOwner) : TComponent(AOwner) {}

void TConfigurationDialogCtrl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // A checker freed before its form must not be called through the form afterwards.
    if (Operation == opRemove && AComponent == FOrthosSpell) {
        FOrthosSpell = nullptr;
        FConfiguration = nullptr;
        FCustomDictionary = nullptr;
    }
}

void TConfigurationDialogCtrl::WriteOrthosSpell(TOrthosSpell3Base* Spell) {
    if (FOrthosSpell)
        return;
    FOrthosSpell = Spell;
    if (!Spell)
        return;
    Spell->FreeNotification(this);
    FConfiguration = &Spell->Configuration();
    FAvailableOptions = Spell->ConfigAvailableOptions;
    if (OnConfigurationAvailable)
        OnConfigurationAvailable(this);
}

void TConfigurationDialogCtrl::WriteCustomDictionary(TCustomDictionary* Dict) {
    FCustomDictionary = Dict;
    if (Dict && OnCustomDictionaryAvailable)
        OnCustomDictionaryAvailable(this);
}

std::string TConfigurationDialogCtrl::Version() const {
    return GetOrthosVersion();
}

TStringList* TConfigurationDialogCtrl::ReadAvailableMain() {
    return FOrthosSpell ? FOrthosSpell->ReadAvailableMain() : nullptr;
}

TStringList* TConfigurationDialogCtrl::ReadAvailableCustom() {
    return FOrthosSpell ? FOrthosSpell->ReadAvailableCustom() : nullptr;
}

TStringList* TConfigurationDialogCtrl::ReadAvailableMSWordCustom() {
    return FOrthosSpell ? FOrthosSpell->ReadAvailableMSWordCustom() : nullptr;
}

bool TConfigurationDialogCtrl::ReadUseExcludeWords() const {
    return FOrthosSpell ? FOrthosSpell->UseExcludeWords : true;
}

bool TConfigurationDialogCtrl::ReadCanUndo() const {
    return FOrthosSpell && FOrthosSpell->ReadCanUndo();
}

TCustomDictionary* TConfigurationDialogCtrl::ReadInternalCustom() const {
    return FOrthosSpell ? &FOrthosSpell->InternalDictionary() : nullptr;
}

TCustomDictionary* TConfigurationDialogCtrl::ReadActiveCustom() const {
    return FOrthosSpell ? FOrthosSpell->ActiveCustomDictionary() : nullptr;
}

TSpellDialogCommands TConfigurationDialogCtrl::ReadCommandsVisible() const {
    return FOrthosSpell ? FOrthosSpell->CommandsVisible : 0;
}

TSpellDialogCommands TConfigurationDialogCtrl::ReadCommandsEnabled() const {
    return FOrthosSpell ? FOrthosSpell->CommandsEnabled : 0;
}

std::string TConfigurationDialogCtrl::ReadHelpFile() const {
    return FOrthosSpell ? FOrthosSpell->HelpFile : std::string();
}

int TConfigurationDialogCtrl::ReadHelpCtxSpellDialog() const {
    return FOrthosSpell ? FOrthosSpell->HelpCtxSpellDialog : 0;
}

int TConfigurationDialogCtrl::ReadHelpCtxConfigDialog() const {
    return FOrthosSpell ? FOrthosSpell->HelpCtxConfigDialog : 0;
}

int TConfigurationDialogCtrl::ReadHelpCtxDictionariesDialog() const {
    return FOrthosSpell ? FOrthosSpell->HelpCtxDictionariesDialog : 0;
}

int TConfigurationDialogCtrl::ReadHelpCtxDictionaryEditDialog() const {
    return FOrthosSpell ? FOrthosSpell->HelpCtxDictionaryEditDialog : 0;
}

TMainDictionary* TConfigurationDialogCtrl::GetMainDictionary(const std::string& Name) {
    return FOrthosSpell ? FOrthosSpell->GetMainDictionary(Name) : nullptr;
}

std::shared_ptr<TCustomDictionary> TConfigurationDialogCtrl::GetCustomDictionary(const std::string& Name) {
    return FOrthosSpell ? FOrthosSpell->GetCustomDictionary(Name) : nullptr;
}

std::string TConfigurationDialogCtrl::GetOptionString(TSpellOption Option) {
    if (!FOrthosSpell)
        return std::string();
    // The first ten language strings name the options in option order.
    if (Option < soUser1)
        return FOrthosSpell->GetString(static_cast<TSpellLanguageString>(Option));
    return FOrthosSpell->ConfigUserOption[Option - soUser1];
}

std::string TConfigurationDialogCtrl::GetString(TSpellLanguageString Id) {
    return FOrthosSpell ? FOrthosSpell->GetString(Id) : std::string();
}

void TConfigurationDialogCtrl::Setup() {
    if (FOrthosSpell)
        FOrthosSpell->InternalSetup(this);
}

void TConfigurationDialogCtrl::SetupCustomDictionaries() {
    if (FOrthosSpell)
        FOrthosSpell->InternalSetupCustomDictionaries(this);
}

void TConfigurationDialogCtrl::SetupAddDictionaryDir() {
    if (FOrthosSpell)
        FOrthosSpell->InternalSetupAddDictionaryDir(this);
}

void TConfigurationDialogCtrl::EditCustomDictionary(TCustomDictionary* Dictionary) {
    if (FOrthosSpell)
        FOrthosSpell->InternalEditCustomDictionary(this, Dictionary);
}

void TConfigurationDialogCtrl::EnableCustomDictionary(const std::string& Name, bool Enable) {
    if (FOrthosSpell)
        FOrthosSpell->EnableCustomDictionary(Name, Enable);
}

void TConfigurationDialogCtrl::EnableWordDictionary(const std::string& Path, bool Enable) {
    if (FOrthosSpell)
        FOrthosSpell->EnableWordDictionary(Path, Enable);
}

void TConfigurationDialogCtrl::RemoveCustomDictionary(const std::string& Name) {
    if (FOrthosSpell)
        FOrthosSpell->RemoveCustomDictionary(Name);
}

void TConfigurationDialogCtrl::CreateNewCustomDictionary(const std::string& Name) {
    if (FOrthosSpell)
        FOrthosSpell->CreateNewCustomDictionary(Name);
}

bool TConfigurationDialogCtrl::RenameCustomDictionary(const std::string& OldName,
                                                      const std::string& NewName) {
    return FOrthosSpell && FOrthosSpell->RenameCustomDictionary(OldName, NewName);
}

void TConfigurationDialogCtrl::Ignore() {
    if (FOrthosSpell)
        FOrthosSpell->Check_Ignore();
}

void TConfigurationDialogCtrl::IgnoreAll() {
    if (FOrthosSpell)
        FOrthosSpell->Check_IgnoreAll();
}

void TConfigurationDialogCtrl::Change(const std::string& Word) {
    if (FOrthosSpell)
        FOrthosSpell->Check_Change(Word);
}

void TConfigurationDialogCtrl::ChangeAll(const std::string& Word) {
    if (FOrthosSpell)
        FOrthosSpell->Check_ChangeAll(Word);
}

void TConfigurationDialogCtrl::Add() {
    if (FOrthosSpell)
        FOrthosSpell->Check_Add();
}

void TConfigurationDialogCtrl::AutoCorrect(const std::string& Word) {
    if (FOrthosSpell)
        FOrthosSpell->Check_AutoCorrect(Word);
}

void TConfigurationDialogCtrl::Undo() {
    if (FOrthosSpell)
        FOrthosSpell->Check_Undo();
}

void TConfigurationDialogCtrl::RepeatIgnore() {
    if (FOrthosSpell)
        FOrthosSpell->Check_RepeatIgnore();
}

void TConfigurationDialogCtrl::RepeatDelete() {
    if (FOrthosSpell)
        FOrthosSpell->Check_RepeatDelete();
}

void TConfigurationDialogCtrl::ControlEdited() {
    if (FOrthosSpell)
        FOrthosSpell->Check_ControlEdited();
}

void TConfigurationDialogCtrl::Cancel() {
    if (FOrthosSpell)
        FOrthosSpell->Check_Cancel();
}

void TConfigurationDialogCtrl::Suggest(const std::string& Word, TStrings* List) {
    if (FOrthosSpell)
        FOrthosSpell->Suggest(Word, List);
}

void TConfigurationDialogCtrl::HelpSpellDialog() {
    ShowHelp(ReadHelpCtxSpellDialog());
}

void TConfigurationDialogCtrl::HelpConfigDialog() {
    ShowHelp(ReadHelpCtxConfigDialog());
}

void TConfigurationDialogCtrl::HelpDictionariesDialog() {
    ShowHelp(ReadHelpCtxDictionariesDialog());
}

void TConfigurationDialogCtrl::HelpDictionaryEditDialog() {
    ShowHelp(ReadHelpCtxDictionaryEditDialog());
}

void TConfigurationDialogCtrl::ShowHelp(int Context) {
    if (!Application)
        return;
    // The context numbers are the checker's, so they are looked up in its help file while it names
    // one; the program's own file is back for everything else afterwards.
    const std::string File = ReadHelpFile();
    if (File.empty()) {
        Application->HelpContext(Context);
        return;
    }
    struct TRestore {
        std::string Kept;
        ~TRestore() {
            if (Application)
                Application->HelpFile = Kept;
        }
    } Restore{Application->HelpFile};
    Application->HelpFile = File;
    Application->HelpContext(Context);
}

void TConfigurationDialogCtrl::FirePromptWord(const std::string& Word, bool Repeated) {
    if (OnPromptWord)
        OnPromptWord(this, Word, Repeated);
}

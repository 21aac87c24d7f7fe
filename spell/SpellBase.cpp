#include "spell/SpellBase.h"

#include <algorithm>
#include <cctype>

#include "controls/textmodel/TextCodePage.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/Exceptions.h"
#include "framework/core/PublishedFields.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "spell/IgnoreRules.h"
#include "spell/SpellUtils.h"

namespace {

using TBase = TOrthosSpell3Base;

const TEnumInfo ConfigStorageInfo{{"csFile", "csRegistry", "csCallback", "csNone"}};
const TEnumInfo SpellOptionInfo{{"soLiveSpelling", "soLiveCorrect", "soUpcase", "soNumbers", "soHTML",
                                 "soInternet", "soQuoted", "soAbbreviations", "soPrimaryOnly", "soRepeated",
                                 "soUser1", "soUser2", "soUser3", "soUser4"}};
const TEnumInfo SpellEndPositionInfo{{"epHome", "epOriginal", "epNoModify"}};
const TEnumInfo SpellEndMessageInfo{{"emNever", "emAlways", "emExceptCancel", "emNoDialog"}};
const TEnumInfo SpellUIInfo{{"suiDialog", "suiSilent"}};
const TEnumInfo DialogInitialPosInfo{
    {"ipScreenCenter", "ipUnderSelection", "ipAvoidControl", "ipUserDefined", "ipLastUserPos", "ipIgnore"}};
const TEnumInfo DialogAvoidPosInfo{{"saNone", "saAvoid", "saAvoidUpDown", "saMove", "saMoveUpDown"}};
const TEnumInfo SpellDialogCommandInfo{{"sdcIgnore", "sdcIgnoreAll", "sdcChange", "sdcChangeAll", "sdcAdd",
                                        "sdcAutoCorrect", "sdcUndo", "sdcHelp", "sdcCancel", "sdcOptions",
                                        "sdcCustomDictionary", "sdcCustomDictionaries", "sdcConfigOK",
                                        "sdcAddedEdit", "sdcAutoCorrectEdit", "sdcExcludedEdit",
                                        "sdcInternalEdit", "sdcMainDictFolderBrowse", "sdcResetDefaults"}};
const TEnumInfo SpellLanguageInfo{{"ltEnglish", "ltSwedish", "ltBrPort", "ltAfrikaans", "ltGerman",
                                   "ltSpanish", "ltRussian", "ltCzech", "ltDutch", "ltDanish", "ltPolish",
                                   "ltNorwegianBok", "ltFrench"}};

// A field whose writer acts on the new value: read as it is, written through the writer.
TPropInfo Through(TPropInfo P, void (TBase::*Writer)(const std::string&)) {
    P.SetStr = [Writer](TObject* O, const std::string& V) { (static_cast<TBase*>(O)->*Writer)(V); };
    return P;
}
TPropInfo Through(TPropInfo P, void (TBase::*Writer)(bool)) {
    P.SetOrd = [Writer](TObject* O, int64_t V) { (static_cast<TBase*>(O)->*Writer)(V != 0); };
    return P;
}
TPropInfo Through(TPropInfo P, void (TBase::*Writer)(TConfigStorage)) {
    P.SetOrd = [Writer](TObject* O, int64_t V) {
        (static_cast<TBase*>(O)->*Writer)(static_cast<TConfigStorage>(static_cast<int32_t>(V)));
    };
    return P;
}

// A list of lines kept by the component: streamed as its lines, read back into the same list.
TPropInfo Lines(const char* Name, TStringList TBase::*Field) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkClass;
    P.PropClass = &TStringList::StaticClass;
    P.GetObj = [Field](TObject* O) -> TObject* { return &(static_cast<TBase*>(O)->*Field); };
    return P;
}

TPropInfo UserOption(const char* Name, size_t Index) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkString;
    P.GetStr = [Index](TObject* O) { return static_cast<TBase*>(O)->ConfigUserOption[Index]; };
    P.SetStr = [Index](TObject* O, const std::string& V) {
        static_cast<TBase*>(O)->ConfigUserOption[Index] = V;
    };
    return P;
}

// An event whose handler takes more than the sender, published with the name of its type.
TPropInfo TypedEvent(const char* Name, const char* Type) {
    TPropInfo P = Prop::Method(Name);
    P.TypeName = Type;
    return P;
}

} // namespace

// clang-format off
ZEL_DEFINE_CLASS(TOrthosSpell3Base, TComponent, {
    Through(PropField::Enum("ConfigStorage", &ConfigStorageInfo, &TBase::ConfigStorage), &TBase::WriteConfigStorage)
        .WithDefault(static_cast<int64_t>(TConfigStorage::csRegistry)),
    Through(PropField::Str("ConfigID", &TBase::ConfigID), &TBase::WriteConfigID),
    Through(PropField::Str("ConfigFilename", &TBase::ConfigFilename), &TBase::WriteConfigFilename),
    Through(PropField::Str("ConfigRegistryKey", &TBase::ConfigRegistryKey), &TBase::WriteConfigRegistryKey),
    Lines("ConfigDictionaryDir", &TBase::ConfigDictionaryDir),
    PropField::SetOf("ConfigAvailableOptions", &SpellOptionInfo, &TBase::ConfigAvailableOptions).WithDefault(780),
    UserOption("ConfigUserOption1", 0),
    UserOption("ConfigUserOption2", 1),
    UserOption("ConfigUserOption3", 2),
    UserOption("ConfigUserOption4", 3),
    PropField::Bool("ConfigUseMSWordCustom", &TBase::ConfigUseMSWordCustom).WithDefault(1),
    Lines("ConfigDefaultMain", &TBase::ConfigDefaultMain),
    Lines("ConfigDefaultCustom", &TBase::ConfigDefaultCustom),
    PropField::Str("ConfigDefaultActiveCustom", &TBase::ConfigDefaultActiveCustom),
    PropField::SetOf("ConfigDefaultOptions", &SpellOptionInfo, &TBase::ConfigDefaultOptions).WithDefault(675),
    PropField::Bool("ConfigDefaultUseMSWordCustom", &TBase::ConfigDefaultUseMSWordCustom).WithDefault(0),
    PropField::Str("HelpFile", &TBase::HelpFile),
    PropField::Int("HelpCtxSpellDialog", &TBase::HelpCtxSpellDialog).WithDefault(0),
    PropField::Int("HelpCtxConfigDialog", &TBase::HelpCtxConfigDialog).WithDefault(0),
    PropField::Int("HelpCtxDictionariesDialog", &TBase::HelpCtxDictionariesDialog).WithDefault(0),
    PropField::Int("HelpCtxDictionaryEditDialog", &TBase::HelpCtxDictionaryEditDialog).WithDefault(0),
    PropField::Bool("SuggestionsAutoReplace", &TBase::SuggestionsAutoReplace).WithDefault(0),
    Through(PropField::Bool("SuggestionsLearning", &TBase::SuggestionsLearning), &TBase::WriteLearnSuggestions)
        .WithDefault(1),
    Through(PropField::Str("SuggestionsLearningDict", &TBase::SuggestionsLearningDict),
            &TBase::WriteSuggestionsDictFN),
    Prop::Bool("LiveSpelling", &TBase::LiveSpelling).NotStored(),
    Prop::Bool("LiveCorrect", &TBase::LiveCorrect).NotStored(),
    Prop::String("QuoteChars", &TBase::QuoteChars, &TBase::WriteQuoteChars),
    PropField::Enum("DialogInitialPos", &DialogInitialPosInfo, &TBase::DialogInitialPos).WithDefault(ipLastUserPos),
    PropField::Enum("DialogSelectionAvoid", &DialogAvoidPosInfo, &TBase::DialogSelectionAvoid).WithDefault(saAvoid),
    PropField::Bool("DialogShowImmediate", &TBase::DialogShowImmediate).WithDefault(0),
    PropField::Bool("DialogShowModal", &TBase::DialogShowModal).WithDefault(0),
    PropField::Enum("EndMessage", &SpellEndMessageInfo, &TBase::EndMessage).WithDefault(emExceptCancel),
    PropField::Enum("EndCursorPosition", &SpellEndPositionInfo, &TBase::EndCursorPosition).WithDefault(epOriginal),
    PropField::Bool("EndMessageWordCount", &TBase::EndMessageWordCount).WithDefault(0),
    PropField::Int("MaxUndo", &TBase::MaxUndo).WithDefault(-1),
    PropField::Int("MaxSuggestions", &TBase::MaxSuggestions).WithDefault(-1),
    Prop::Bool("KeepDictionariesActive", &TBase::KeepDictionariesActive, &TBase::WriteKeepDictionariesActive)
        .WithDefault(0),
    PropField::Bool("SynchronousCheck", &TBase::SynchronousCheck).WithDefault(1),
    PropField::Bool("UseHourglassCursor", &TBase::UseHourglassCursor).WithDefault(1),
    PropField::Bool("PhoneticSuggestions", &TBase::PhoneticSuggestions).WithDefault(1),
    PropField::SetOf("CommandsVisible", &SpellDialogCommandInfo, &TBase::CommandsVisible)
        .WithDefault(AllSpellDialogCommands),
    PropField::SetOf("CommandsEnabled", &SpellDialogCommandInfo, &TBase::CommandsEnabled)
        .WithDefault(AllSpellDialogCommands),
    Prop::Int("PhoneticMaxDistance", &TBase::ReadPhoneticMaxDistance, &TBase::WritePhoneticMaxDistance)
        .WithDefault(4),
    Prop::Int("PhoneticDivisor", &TBase::ReadPhoneticDivisor, &TBase::WritePhoneticDivisor).WithDefault(2),
    Prop::Int("PhoneticDepth", &TBase::ReadPhoneticDepth, &TBase::WritePhoneticDepth).WithDefault(2),
    Through(PropField::Str("MappingDictionaryName", &TBase::MappingDictionaryName), &TBase::WriteMappingDictionary),
    PropField::Bool("MappingAutoReplace", &TBase::MappingAutoReplace).WithDefault(1),
    PropField::Bool("UseExcludeWords", &TBase::UseExcludeWords).WithDefault(1),
    PropField::Bool("UseAutoCorrectFirst", &TBase::UseAutoCorrectFirst).WithDefault(0),
    PropField::Bool("RecheckReplacedWords", &TBase::RecheckReplacedWords).WithDefault(1),
    PropField::Bool("ResumeFromLastPosition", &TBase::ResumeFromLastPosition).WithDefault(1),
    PropField::Enum("UILanguage", &SpellLanguageInfo, &TBase::UILanguage).WithDefault(ltEnglish),
    // The dialog subclass starts with another interface, so no one value stands for it.
    PropField::Enum("UIType", &SpellUIInfo, &TBase::UIType),
    OrthosVersionProp(),
    Prop::Method("OnConfigChanged", &NotifyEventType()),
    Prop::Method("OnConfigLoaded", &NotifyEventType()),
    Prop::Method("OnConfigSaved", &NotifyEventType()),
    TypedEvent("OnConfigReadString", "TReadStringEvent"),
    TypedEvent("OnConfigWriteString", "TWriteStringEvent"),
    Prop::Method("OnDictionariesChanged", &NotifyEventType()),
    TypedEvent("OnWordCheck", "TWordCheckEvent"),
    TypedEvent("OnPromptWord", "TWordPromptEvent"),
    TypedEvent("OnCreateSpellDialog", "TCustomSpellDialogEvent"),
    TypedEvent("OnShowConfigDialog", "TModalDialogEvent"),
    TypedEvent("OnShowCustomDictionariesDialog", "TModalDialogEvent"),
    TypedEvent("OnShowAddDictionaryDir", "TModalDialogEvent"),
    TypedEvent("OnShowEditCustomDictionaryDialog", "TModalDictEditEvent"),
    TypedEvent("OnGetString", "TGetStringEvent"),
    Prop::Method("OnAddCustomIgnore", &NotifyEventType()),
    Prop::Method("OnSpellDialogShow", &NotifyEventType()),
    Prop::Method("OnSpellDialogHide", &NotifyEventType()),
    Prop::Method("OnPositionDialog", &NotifyEventType()),
    Prop::Method("OnShowEndMessage", &NotifyEventType()),
    Prop::Method("OnCompleteCheck", &NotifyEventType()),
    Prop::Method("OnDialogDeactivate", &NotifyEventType()),
    Prop::Method("OnDialogActivate", &NotifyEventType()),
    Prop::Method("OnAdjustPhoneticsMap", &NotifyEventType()),
    TypedEvent("OnParserReplaceWord", "TReplaceWordEvent"),
    TypedEvent("OnParserIgnoreWord", "TIgnoreWordEvent"),
    TypedEvent("OnParserUndoLast", "TUndoLastEvent"),
    Prop::Method("OnBeforeChange", &NotifyEventType()),
    TypedEvent("OnCreateCustomDictionary", "TCreateCustomDictEvent"),
    TypedEvent("OnPopupDoMenu", "TPopupDoMenuEvent"),
    TypedEvent("OnPopupAddMenuItem", "TPopupAddMenuItemEvent"),
    TypedEvent("OnPopupCreateMenu", "TPopupCreateMenuEvent"),
    TypedEvent("OnPopupResult", "TPopupResultEvent"),
})
// clang-format on

TOrthosSpell3Base::TOrthosSpell3Base(TComponent* AOwner) : TComponent(AOwner) {
    ConfigDictionaryDir.Add("%AppDir%");
    ConfigDictionaryDir.OnChange = [this](TObject* Sender) { NotifyDictionariesPathChanged(Sender); };
    ConfigDefaultMain.Add("American.wdm");
    FConfig.Owner = this;
}

TOrthosSpell3Base::~TOrthosSpell3Base() {
    ConfigDictionaryDir.OnChange = nullptr;
    if (FChecking && FFreeParser)
        delete FParser;
    FParser = nullptr;
    FChecking = false;
    FKeepDictionariesActive = false;
    UnloadDictionaries();
    // Saved while the component's settings still exist; the configuration outlives this body. A
    // save that fails here has no one left to tell, and must not end the program: an owner that
    // wants to know saves before it lets the component go.
    try {
        (void)FConfig.SaveConfiguration();
    } catch (const std::exception&) {
    }
    FConfig.Owner = nullptr;
}

std::string TOrthosSpell3Base::ReadVersion() const {
    return GetOrthosVersion();
}

void TOrthosSpell3Base::WriteVersion(const std::string&) {}

void TOrthosSpell3Base::WriteParsingEngine(const TMainParsingEngine& Value) {
    FEngine.Assign(Value);
    ResynchOptions(true);
}

int TOrthosSpell3Base::ReadTextPrimaryLanguage() const {
    return FMain.empty() ? 0 : static_cast<int>(FMain.front()->Language() & 0xFF);
}

void TOrthosSpell3Base::ResetUndo() {
    FUndo.clear();
}

int TOrthosSpell3Base::ReadPhoneticMaxDistance() const {
    return FPhonetics->MaxDistance();
}

void TOrthosSpell3Base::WritePhoneticMaxDistance(int Value) {
    FPhonetics->SetMaxDistance(Value);
}

int TOrthosSpell3Base::ReadPhoneticDivisor() const {
    return FPhonetics->Divisor();
}

void TOrthosSpell3Base::WritePhoneticDivisor(int Value) {
    FPhonetics->SetDivisor(Value);
}

int TOrthosSpell3Base::ReadPhoneticDepth() const {
    return FPhonetics->StartDepth();
}

void TOrthosSpell3Base::WritePhoneticDepth(int Value) {
    FPhonetics->WriteStartDepth(Value);
}

void TOrthosSpell3Base::WriteQuoteChars(const std::string& Value) {
    FQuoteChars = Value;
    ResynchOptions(true);
}

void TOrthosSpell3Base::WriteKeepDictionariesActive(bool Value) {
    FKeepDictionariesActive = Value;
    if (!Value)
        UnloadDictionaries();
}

TOrthosConfig& TOrthosSpell3Base::Configuration() {
    EnsureConfig();
    return FConfig;
}

void TOrthosSpell3Base::EnsureConfig() {
    if (FConfig.Loaded)
        return;
    FConfig.LoadConfiguration();
    ResynchOptions(false);
}

void TOrthosSpell3Base::FireConfigurationChanged(bool Reload) {
    FAvailableMSWordCustom.Clear();
    FAvailableMain.Clear();
    FAvailableCustom.Clear();
    // A check takes the changes at once too: it only hears of them while it waits for an answer
    // (Options, the dictionaries dialog), when it holds nothing the dictionaries gave it.
    if (Reload && FDictionariesActive) {
        std::string active = FActiveCustom ? FActiveCustom->GetFilename() : std::string();
        ReloadDictionaries();
        // Undoing an Add takes the word out of the dictionary that is active then.
        if (!FActiveCustom || !SameFileName(FActiveCustom->GetFilename(), active))
            ResetUndo();
    }
    ResynchOptions(false);
    if (OnConfigChanged)
        OnConfigChanged(this);
    FConfigChangedList.Notify(this);
}

void TOrthosSpell3Base::AddIgnoreWordListener(TObject* Listener, TIgnoreWordEvent Handler) {
    for (auto& l : FIgnoreWordListeners)
        if (l.first == Listener)
            return;
    FIgnoreWordListeners.emplace_back(Listener, std::move(Handler));
}

void TOrthosSpell3Base::RemoveIgnoreWordListener(TObject* Listener) {
    std::erase_if(FIgnoreWordListeners, [Listener](const auto& l) { return l.first == Listener; });
}

std::string TOrthosSpell3Base::FireReadString(const std::string& Section, const std::string& Key,
                                              const std::string& Default) {
    std::string value = Default;
    if (OnConfigReadString)
        OnConfigReadString(this, Section, Key, value);
    return value;
}

void TOrthosSpell3Base::FireWriteString(const std::string& Section, const std::string& Key,
                                        const std::string& Value) {
    if (OnConfigWriteString)
        OnConfigWriteString(this, Section, Key, Value);
}

void TOrthosSpell3Base::FireConfigLoaded() {
    if (OnConfigLoaded)
        OnConfigLoaded(this);
}

void TOrthosSpell3Base::FireConfigSaved() {
    if (OnConfigSaved)
        OnConfigSaved(this);
}

std::string TOrthosSpell3Base::GetString(TSpellLanguageString Id) {
    std::string text = ::GetString(Id, UILanguage);
    if (OnGetString)
        OnGetString(this, Id, text);
    return text;
}

void TOrthosSpell3Base::SetSpellOptions(TSpellOptions Options) {
    EnsureConfig();
    FConfig.WriteSpellOptions(Options);
    ResynchOptions(false);
}

void TOrthosSpell3Base::ResynchOptions(bool Force) {
    if (!FConfig.Loaded)
        return;
    TSpellOptions o = FConfig.SpellOptions;
    if (FOptionsStored && o == FStoredOptions && !Force)
        return;
    FOptionsStored = true;
    FStoredOptions = o;
    ClearIgnoreList();
    auto on = [o](TSpellOption b) { return (o & SpellOptionBit(b)) != 0; };
    if (on(soInternet))
        AddIgnore(new TURLIgnore());
    if (on(soUpcase))
        AddIgnore(new TUppercaseWordIgnore());
    if (on(soNumbers))
        AddIgnore(new TNumbersIgnore());
    if (on(soHTML))
        AddIgnore(new THTMLIgnore());
    if (on(soQuoted)) {
        auto* q = new TQuotedLineIgnore();
        q->QuoteChars = FQuoteChars;
        AddIgnore(q);
    }
    if (on(soAbbreviations))
        AddIgnore(new TAbbreviationsIgnore());
    FPrimaryOnly = on(soPrimaryOnly);
    FRepeated = on(soRepeated);
    FLiveSpelling = on(soLiveSpelling);
    FLiveCorrect = on(soLiveCorrect);
    DoEvent(OnAddCustomIgnore, this);
    FOptionsChangedList.Notify(this);
}

void TOrthosSpell3Base::AddIgnore(TParserIgnore* Rule) {
    if (!Rule)
        return;
    FAllRules.emplace_back(Rule);
    if (Rule->NeededBeforeCheck())
        FPreCheckRules.push_back(Rule);
    if (Rule->LineCheckNeeded())
        FLineRules.push_back(Rule);
    ConnectFinderHooks();
}

void TOrthosSpell3Base::ClearIgnoreList() {
    FPreCheckRules.clear();
    FLineRules.clear();
    FAllRules.clear();
    ConnectFinderHooks();
}

void TOrthosSpell3Base::ConnectFinderHooks() {
    // The finder asks its hooks for every character; without a rule that reads the text before the
    // check, there is nobody to ask.
    if (FPreCheckRules.empty()) {
        FEngine.OnInlineIgnore = nullptr;
        FEngine.OnPreCheckIgnore = nullptr;
        return;
    }
    FEngine.OnInlineIgnore = [this](char c, TControlParser* p, bool& ignore) {
        RunInlineIgnore(c, p, ignore);
    };
    FEngine.OnPreCheckIgnore = [this](const std::string& w, TControlParser* p, bool& ignore) {
        RunPreCheckIgnore(w, p, ignore);
    };
}

void TOrthosSpell3Base::RunInlineIgnore(char C, TControlParser* Parser, bool& Ignore) {
    Ignore = false;
    for (TParserIgnore* r : FPreCheckRules)
        if (r->ExecuteIgnore(C, Parser)) {
            Ignore = true;
            return;
        }
}

void TOrthosSpell3Base::RunPreCheckIgnore(const std::string& Word, TControlParser* Parser, bool& Ignore) {
    Ignore = false;
    for (TParserIgnore* r : FPreCheckRules)
        if (r->ExecuteWordIgnorePreCheck(Word, Parser)) {
            Ignore = true;
            return;
        }
}

bool TOrthosSpell3Base::RunPostCheckIgnore(const std::string& Word, TControlParser* Parser) {
    for (auto& r : FAllRules)
        if (r->ExecuteWordIgnorePostCheck(Word, Parser))
            return true;
    return false;
}

bool TOrthosSpell3Base::RunLineIgnore(const std::string& Line) {
    for (TParserIgnore* r : FLineRules)
        if (r->ExecuteLineIgnore(Line))
            return true;
    return false;
}

// ---- dictionaries -----------------------------------------------------------------------------

std::string TOrthosSpell3Base::ExpandVars(const std::string& S) {
    return ExpandOrthosVars(ExpandBasicVars(S));
}

std::string TOrthosSpell3Base::ExpandOrthosVars(const std::string& S) const {
    if (S.find("%ConfigID%") == std::string::npos)
        return S;
    return ReplaceString("%ConfigID%", ExpandBasicVars(ConfigID), S);
}

TMainDictionary* TOrthosSpell3Base::GetMainDictionary(const std::string& Name) {
    return OpenMainDictionary(Name, false).release();
}

std::unique_ptr<TMainDictionary> TOrthosSpell3Base::OpenMainDictionary(const std::string& Name, bool Tell) {
    std::vector<std::string> candidates;
    if (Name.find('\\') != std::string::npos)
        candidates.push_back(ExpandVars(Name));
    else
        for (int i = 0; i < ConfigDictionaryDir.Count(); ++i)
            candidates.push_back(
                ExpandVars(AdExcludeTrailingBackslash(ConfigDictionaryDir[i]) + "\\" + Name));
    std::string refused, why;
    for (const std::string& path : candidates) {
        auto d = std::make_unique<TMainDictionary>();
        d->WriteFilename(path);
        // Mapped once to see that its tables are there; the lookups map it again when they need it.
        if (d->GetFilename() == path) {
            d->WriteLoaded(true);
            bool mapped = d->GetLoaded();
            d->WriteLoaded(false);
            if (mapped)
                return d;
        }
        if (refused.empty() && FileExists(path)) {
            refused = path;
            why = d->LastError();
        }
    }
    if (Tell && !refused.empty())
        ReportUnreadableDictionary(refused, "main dictionary", "its words are not used", why);
    return nullptr;
}

void TOrthosSpell3Base::NotifyDictionariesPathChanged(TObject*) {
    // Dictionaries found before may now be elsewhere or gone, and others added.
    if (!HasState(csReading | csLoading))
        FireConfigurationChanged(true);
}

std::unique_ptr<TCustomDictionary> TOrthosSpell3Base::NewCustomDictionary() {
    TCustomDictionary* Given = nullptr;
    if (OnCreateCustomDictionary)
        OnCreateCustomDictionary(this, Given);
    return std::unique_ptr<TCustomDictionary>(Given ? Given : new TCustomDictionary());
}

std::string TOrthosSpell3Base::UserDictionaryPath(const std::string& Name) {
    std::string path = Name;
    if (path.find('\\') == std::string::npos && ConfigDictionaryDir.Count() > 0)
        path = AdExcludeTrailingBackslash(ConfigDictionaryDir[0]) + "\\" + path;
    return ExpandVars(path);
}

std::unique_ptr<TCustomDictionary> TOrthosSpell3Base::OpenUserDictionary(const std::string& Name) {
    if (Name.empty())
        return nullptr;
    const std::string path = UserDictionaryPath(Name);
    auto d = NewCustomDictionary();
    d->WriteFilename(path);
    // A damaged file is left alone rather than offered as a place for new words it would refuse.
    // A missing one stays unread: it is written only once it is used.
    const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (d->GetFilename() == path && exists)
        d->WriteLoaded(true);
    if (d->GetFilename() != path || (exists && !d->GetLoaded())) {
        if (exists)
            ReportUnreadableDictionary(path, "user dictionary",
                                       "its words are not used and no words can be added to it",
                                       d->LastError());
        return nullptr;
    }
    return d;
}

void TOrthosSpell3Base::ReportUnreadableDictionary(const std::string& Path, const std::string& Kind,
                                                   const std::string& Loss, const std::string& Reason) {
    for (const std::string& told : FUnreadableTold)
        if (SameText(told, Path))
            return;
    FUnreadableTold.push_back(Path);
    ShowMessageBox("The " + Kind + " " + ShownFileName(Path) + " could not be read, so " + Loss +
                       " until it is repaired or replaced. The file was left as it is.\n\n" + Reason,
                   GetString(lsSpelling), MB_OK | MB_ICONWARNING);
}

void TOrthosSpell3Base::ReloadDictionaries() {
    EnsureConfig();
    FEnglish = false;
    FCountdown = 100;
    FMain.clear();
    for (int i = 0; i < FConfig.MainDictionaries.Count(); ++i)
        if (auto d = OpenMainDictionary(FConfig.MainDictionaries[i], true)) {
            if ((d->Language() & 0xFF) == 9)
                FEnglish = true;
            FMain.push_back(std::move(d));
        }
    FCustom.clear();
    // The active one opens below. Names that differ only in case, or by a variable, name the same
    // file, which would otherwise be opened twice, a stale copy beside the one that learns words.
    const std::string Active =
        FConfig.ActiveCustom.empty() ? std::string() : UserDictionaryPath(FConfig.ActiveCustom);
    for (int i = 0; i < FConfig.CustomDictionaries.Count(); ++i) {
        if (!Active.empty() && SameText(UserDictionaryPath(FConfig.CustomDictionaries[i]), Active))
            continue;
        if (auto d = OpenUserDictionary(FConfig.CustomDictionaries[i]))
            FCustom.push_back(std::move(d));
    }
    FMSWordCustom.clear();
    for (int i = 0; i < FConfig.MSWordCustomDictionaries.Count(); ++i)
        if (TCustomDictionary* d = GetMSWordCustomDictionary(FConfig.MSWordCustomDictionaries[i]))
            FMSWordCustom.emplace_back(d);
    FActiveCustom = OpenUserDictionary(FConfig.ActiveCustom);
    if (!FMapping && !MappingDictionaryName.empty())
        FMapping = OpenUserDictionary(MappingDictionaryName);
    if (!FLearned && SuggestionsLearning && !SuggestionsLearningDict.empty())
        FLearned = OpenUserDictionary(SuggestionsLearningDict);
    FDictionariesActive = true;
    DoEvent(OnDictionariesChanged, this);
}

void TOrthosSpell3Base::EnsureDictionaries() {
    EnsureConfig();
    if (!FDictionariesActive)
        ReloadDictionaries();
}

void TOrthosSpell3Base::UnloadDictionaries() {
    if (FKeepDictionariesActive || FChecking)
        return;
    for (auto& d : FMain)
        d->WriteLoaded(false);
    for (auto& d : FCustom)
        d->WriteLoaded(false);
    if (FActiveCustom)
        FActiveCustom->WriteLoaded(false);
    if (FLearned)
        FLearned->WriteLoaded(false);
}

void TOrthosSpell3Base::OptimizeMainDictionaryOrder() {
    if (FMain.size() >= 2) {
        size_t best = 0;
        for (size_t i = 1; i < FMain.size(); ++i)
            if (FMain[i]->Hits() > FMain[best]->Hits())
                best = i;
        if (best != 0) {
            auto d = std::move(FMain[best]);
            FMain.erase(FMain.begin() + static_cast<ptrdiff_t>(best));
            FMain.insert(FMain.begin(), std::move(d));
        }
    }
    if (!FMain.empty())
        FSuggestions->WriteLanguage(FMain.front()->Language());
}

// ---- word tests -------------------------------------------------------------------------------

bool TOrthosSpell3Base::WordExistsInMain(const std::string& Word) {
    EnsureDictionaries();
    for (auto& d : FMain)
        if (d->WordExists(Word)) {
            d->WordFound();
            return true;
        }
    return false;
}

bool TOrthosSpell3Base::WordExists(const std::string& Word) {
    if (WordExistsInMain(Word))
        return true;
    if (FActiveCustom && FActiveCustom->IgnoreExists(Word))
        return true;
    for (auto& d : FCustom)
        if (d->IgnoreExists(Word))
            return true;
    for (auto& d : FMSWordCustom)
        if (d->IgnoreExists(Word))
            return true;
    return FInternal.IgnoreExists(Word);
}

bool TOrthosSpell3Base::IsNumber(const std::string& Word) {
    // Only plain decimal numbers: no "nan", "inf" or hexadecimal floats.
    size_t i = 0, n = Word.size();
    if (i < n && (Word[i] == '+' || Word[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(Word[i]))) {
        ++i;
        ++digits;
    }
    if (i < n && Word[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(Word[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (Word[i] == 'e' || Word[i] == 'E')) {
        ++i;
        if (i < n && (Word[i] == '+' || Word[i] == '-'))
            ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(Word[i]))) {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    return i == n;
}

bool TOrthosSpell3Base::WordAcceptable(const std::string& Word) {
    if (WordExists(Word))
        return true;
    std::string lower = WordLowerCase(Word);
    if (lower != Word && WordExists(lower))
        return true;
    if (FEnglish && WordIsPossessive(Word))
        return true;
    if (IsNumber(Word) || Word.size() == 1)
        return true;
    return RunPostCheckIgnore(Word, FParser);
}

bool TOrthosSpell3Base::WordIsPossessive(const std::string& Word) {
    size_t at = Word.find("'s");
    size_t atS = Word.find("'S");
    size_t first = std::min(at, atS);
    if (Word.size() < 3 || first != Word.size() - 2)
        return false;
    std::string rest = Word.substr(0, Word.size() - 2);
    std::string lower = WordLowerCase(rest);
    for (auto& d : FMain)
        if ((d->Language() & 0xFF) == 9 && (d->WordExists(lower) || d->WordExists(rest)))
            return true;
    return false;
}

bool TOrthosSpell3Base::WordExcluded(const std::string& Word) {
    EnsureDictionaries();
    if (FActiveCustom && FActiveCustom->ExcludeExists(Word))
        return true;
    for (auto& d : FCustom)
        if (d->ExcludeExists(Word))
            return true;
    std::string c;
    return FMapping && FMapping->AutoCorrectExists(Word, c);
}

bool TOrthosSpell3Base::WordHasCorrection(const std::string& Word, std::string& Correction) {
    EnsureDictionaries();
    if (FActiveCustom && FActiveCustom->AutoCorrectExists(Word, Correction))
        return true;
    if (FInternal.AutoCorrectExists(Word, Correction))
        return true;
    for (auto& d : FCustom)
        if (d->AutoCorrectExists(Word, Correction))
            return true;
    if (MappingAutoReplace && FMapping && FMapping->AutoCorrectExists(Word, Correction))
        return true;
    if (SuggestionsAutoReplace && FLearned && FLearned->AutoCorrectExists(Word, Correction))
        return true;
    return false;
}

bool TOrthosSpell3Base::ValidRepeatedWord(const std::string& Word, TControlParser* Parser) {
    if (!Parser || Word.empty())
        return false;
    int x, y;
    Parser->GetPosition(x, y);
    bool repeat = false;
    bool ok = true;
    for (size_t i = 0; i < Word.size() + 1 && ok; ++i)
        ok = Parser->MovePrevious();
    if (ok && Parser->GetChar() == ' ') {
        repeat = true;
        for (size_t k = Word.size(); k-- > 0;) {
            if (!Parser->MovePrevious() || Parser->GetChar() != Word[k]) {
                repeat = false;
                break;
            }
        }
        // The earlier copy must be a whole word, not the end of a longer one.
        if (repeat && Parser->MovePrevious()) {
            unsigned char before = static_cast<unsigned char>(Parser->GetChar());
            if (std::isalnum(before) || before >= 0xC0 || before == '\'' ||
                before == uint8_t(TextCodePage::kLackedLetter))
                repeat = false;
        }
    }
    Parser->SetPosition(x, y, ptCurrent);
    return repeat;
}

// The base checker has no dialogs of its own: each set-up only tells whoever shows them, and with
// no one listening there is nothing to show.
void TOrthosSpell3Base::InternalSetup(TComponent* Owner) {
    DoEvent(OnShowConfigDialog, this, Owner);
}

void TOrthosSpell3Base::InternalSetupAddDictionaryDir(TComponent* Owner) {
    DoEvent(OnShowAddDictionaryDir, this, Owner);
}

void TOrthosSpell3Base::InternalSetupCustomDictionaries(TComponent* Owner) {
    DoEvent(OnShowCustomDictionariesDialog, this, Owner);
}

void TOrthosSpell3Base::InternalEditCustomDictionary(TComponent* Owner, TCustomDictionary* Dictionary) {
    DoEvent(OnShowEditCustomDictionaryDialog, this, Owner, Dictionary);
}

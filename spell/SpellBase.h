#pragma once
// TOrthosSpell3Base: the spell-checking engine component. It owns the dictionaries, the word
// finder, the ignore rules, the suggestion machinery and the undo list, runs the check loop over
// any TControlParser and answers the commands of a spell dialog or of a caller without one.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Component.h"
#include "framework/core/Strings.h"
#include "spell/CustomDictionary.h"
#include "spell/MainDictionary.h"
#include "spell/ParserInterfaces.h"
#include "spell/ParsingEngine.h"
#include "spell/PhoneticsMap.h"
#include "spell/SpellConfig.h"
#include "spell/SpellUtils.h"
#include "spell/SuggestionsGenerator.h"
#include "spell/languages/SpellLanguageStrings.h"

enum TWordCheckType { wcAccepted, wcExcluded, wcCorrected, wcDenied, wcRepeated };
enum TSpellUI { suiDialog, suiSilent };
enum TSpellEndPosition { epHome, epOriginal, epNoModify };
enum TCheckType { ctSelected, ctFromCursor, ctAll, ctSmart, ctCurrent };
enum TSpellAction { saIgnore, saIgnoreAll, saChange, saChangeAll, saAdd, saAutoCorrect };
enum TSpellDialogInitialPos {
    ipScreenCenter,
    ipUnderSelection,
    ipAvoidControl,
    ipUserDefined,
    ipLastUserPos,
    ipIgnore
};
enum TSpellDialogAvoidPos { saNone, saAvoid, saAvoidUpDown, saMove, saMoveUpDown };
enum TSpellEndMessage { emNever, emAlways, emExceptCancel, emNoDialog };

enum TSpellDialogCommand {
    sdcIgnore,
    sdcIgnoreAll,
    sdcChange,
    sdcChangeAll,
    sdcAdd,
    sdcAutoCorrect,
    sdcUndo,
    sdcHelp,
    sdcCancel,
    sdcOptions,
    sdcCustomDictionary,
    sdcCustomDictionaries,
    sdcConfigOK,
    sdcAddedEdit,
    sdcAutoCorrectEdit,
    sdcExcludedEdit,
    sdcInternalEdit,
    sdcMainDictFolderBrowse,
    sdcResetDefaults
};
// The answers of the word popup menu; the options argument of ShowPopupMenu is a set of them.
enum TSpellPopupOption {
    spCancel,
    spDialog,
    spAutoCorrect,
    spChangeAll,
    spAdd,
    spIgnoreAll,
    spIgnore,
    spReplace
};
using TSpellPopupOptions = uint32_t;
constexpr TSpellPopupOptions SpellPopupBit(TSpellPopupOption o) {
    return 1u << o;
}

using TSpellDialogCommands = uint32_t;
constexpr TSpellDialogCommands SpellCommandBit(TSpellDialogCommand c) {
    return 1u << c;
}
constexpr TSpellDialogCommands AllSpellDialogCommands = (1u << (sdcResetDefaults + 1)) - 1;

struct TOrthosUndo {
    int X = 0, Y = 0;
    std::string Word;    // as it stood before
    std::string NewText; // what replaced it
    TSpellAction Action = saIgnore;
    bool Chained = false; // undoing this record also undoes the one before
    int UndoState = 0;
};

using TWordCheckEvent = std::function<void(TObject* Sender, const std::string& Word,
                                           TWordCheckType& CheckType, std::string& Replacement)>;
using TWordPromptEvent = std::function<void(TObject* Sender, const std::string& Word, bool Repeated)>;
using TReplaceWordEvent =
    std::function<void(TObject* Sender, bool Before, const std::string& Replacement, int State)>;
using TIgnoreWordEvent = std::function<void(TObject* Sender, bool Before, int State)>;
using TUndoLastEvent =
    std::function<void(TObject* Sender, int UndoState, TSpellAction UndoAction, int& UndoData)>;
// Asked for every user dictionary the component makes: a handler may hand over a dictionary of
// its own (a descendant of TCustomDictionary, which the component then owns) instead.
using TCreateCustomDictEvent = std::function<void(TObject* Sender, TCustomDictionary*& Dictionary)>;
using TReadStringEvent = std::function<void(TObject* Sender, const std::string& Section,
                                            const std::string& Key, std::string& Value)>;
using TWriteStringEvent = std::function<void(TObject* Sender, const std::string& Section,
                                             const std::string& Key, const std::string& Value)>;
using TGetStringEvent = std::function<void(TObject* Sender, TSpellLanguageString Id, std::string& Text)>;
using TModalDialogEvent = std::function<void(TObject* Sender, TComponent* Owner)>;
using TModalDictEditEvent =
    std::function<void(TObject* Sender, TComponent* Owner, TCustomDictionary* Dictionary)>;

class TMenuItem;
class TPopupMenu;
using TPopupDoMenuEvent = std::function<void(TObject* Sender, TPopupMenu* Menu, int X, int Y,
                                             int& PopupAction, std::string& PopupWord)>;
using TPopupResultEvent = std::function<void(TObject* Sender, const std::string& Word,
                                             std::string& ResultWord, TSpellPopupOption& Result)>;
using TPopupCreateMenuEvent = std::function<void(TObject* Sender, TComponent* Owner, TPopupMenu*& Menu)>;
using TPopupAddMenuItemEvent =
    std::function<void(TObject* Sender, TPopupMenu* Menu, TMenuItem* SubMenu, const std::string& Caption,
                       bool Enable, bool HasChildren, int Tag, TMenuItem*& MenuItem)>;

class TConfigurationDialogCtrl;
class TForm;
class TMenuItem;
class TPopupMenu;

// Supplies the spell dialog (Create true) and disposes of one it supplied (Create false).
using TCustomSpellDialogEvent = std::function<void(TObject* Sender, TForm*& SpellForm, bool Create)>;

class TOrthosSpell3Base : public TComponent {
    ZEL_DECLARE_CLASS(TOrthosSpell3Base)
public:
    explicit TOrthosSpell3Base(TComponent* AOwner);
    ~TOrthosSpell3Base() override;

    // Configuration defaults and places.
    std::string ConfigID = "%UserName%";
    TStringList ConfigDictionaryDir;
    TStringList ConfigDefaultMain;
    TStringList ConfigDefaultCustom;
    std::string ConfigDefaultActiveCustom = "%ConfigID%.wdu";
    TSpellOptions ConfigDefaultOptions = 675;
    // Where the configuration is kept.
    TConfigStorage ConfigStorage = TConfigStorage::csRegistry;
    std::string ConfigFilename = "%AppDir%\\Spell.cfg";
    std::string ConfigRegistryKey = "Software\\Brightleaf Software\\%AppName%";
    bool ConfigUseMSWordCustom = true;
    // Captions of the four user options.
    std::array<std::string, 4> ConfigUserOption;
    bool ConfigDefaultUseMSWordCustom = false;
    // The options the options dialog offers.
    TSpellOptions ConfigAvailableOptions = SpellOptionBit(soUpcase) | SpellOptionBit(soNumbers) |
                                           SpellOptionBit(soPrimaryOnly) | SpellOptionBit(soRepeated);

    bool SuggestionsAutoReplace = false;
    bool SuggestionsLearning = true;
    std::string SuggestionsLearningDict = "%AppDir%\\%UserName%_sp.wdl";
    TSpellEndPosition EndCursorPosition = epOriginal;
    int MaxUndo = -1;
    int MaxSuggestions = -1;
    bool SynchronousCheck = true;
    bool PhoneticSuggestions = true;
    std::string MappingDictionaryName;
    bool MappingAutoReplace = true;
    bool UseExcludeWords = true;
    bool UseHourglassCursor = true;
    bool UseAutoCorrectFirst = false;
    bool RecheckReplacedWords = true;
    bool ResumeFromLastPosition = true;
    TSpellUI UIType = suiSilent;
    // Where the spell dialog appears and how it keeps clear of the word shown; a modal dialog runs
    // the check from its own message loop, and with DialogShowImmediate it shows before the first word.
    TSpellDialogInitialPos DialogInitialPos = ipLastUserPos;
    TSpellDialogAvoidPos DialogSelectionAvoid = saAvoid;
    bool DialogShowImmediate = false;
    bool DialogShowModal = false;
    TSpellLanguageType UILanguage = ltEnglish;
    // What the dialogs offer and allow, and their help.
    TSpellDialogCommands CommandsVisible = AllSpellDialogCommands;
    TSpellDialogCommands CommandsEnabled = AllSpellDialogCommands;
    std::string HelpFile;
    int HelpCtxSpellDialog = 0;
    int HelpCtxConfigDialog = 0;
    int HelpCtxDictionariesDialog = 0;
    int HelpCtxDictionaryEditDialog = 0;
    TGetStringEvent OnGetString;
    // The interface text of the id in UILanguage; OnGetString may replace it.
    virtual std::string GetString(TSpellLanguageString Id);

    const std::string& QuoteChars() const { return FQuoteChars; }
    virtual void WriteQuoteChars(const std::string& Value);
    bool KeepDictionariesActive() const { return FKeepDictionariesActive; }
    virtual void WriteKeepDictionariesActive(bool Value);
    TPhoneticsMap& PhoneticsMap() { return *FPhonetics; }
    // The phonetic search's settings, kept by the phonetics map (a new map brings its own).
    virtual int ReadPhoneticMaxDistance() const;
    virtual void WritePhoneticMaxDistance(int Value);
    virtual int ReadPhoneticDivisor() const;
    virtual void WritePhoneticDivisor(int Value); // values below 1 are refused
    virtual int ReadPhoneticDepth() const;
    virtual void WritePhoneticDepth(int Value); // values below 1 are refused
    // The live options of the configuration, as the last option synchronisation found them (on
    // until then).
    bool LiveSpelling() const { return FLiveSpelling; }
    bool LiveCorrect() const { return FLiveCorrect; }
    TSuggestionsGenerator& Suggestions() { return *FSuggestions; }

    // Writers of the configuration and dictionary properties: each stores the value (the fields
    // above may also be set directly, without these effects) and then acts on it.
    // Takes ownership of a non-null generator or map and frees the one it replaces.
    virtual void WriteSuggestions(TSuggestionsGenerator* Value);
    virtual void WritePhoneticsMap(TPhoneticsMap* Value);
    // Reload a loaded configuration from the new place (saving it to the old one first).
    virtual void WriteConfigStorage(TConfigStorage Value);
    virtual void WriteConfigID(const std::string& Value);
    virtual void WriteConfigFilename(const std::string& Value);    // reloads only with csFile
    virtual void WriteConfigRegistryKey(const std::string& Value); // reloads only with csRegistry
    // New dictionary folders: the lists of available dictionaries are read again on demand.
    virtual void WriteConfigDictionaryDir(const TStrings& Value);
    virtual void WriteDefaultMain(const TStrings& Value);
    virtual void WriteDefaultCustom(const TStrings& Value);
    virtual void WriteLearnSuggestions(bool Value);
    virtual void WriteSuggestionsDictFN(const std::string& Value);
    virtual void WriteMappingDictionary(const std::string& Value);
    TMainParsingEngine& ParsingEngine() { return FEngine; }
    // The checker keeps its own word finder (its hooks are the checker's ignore rules): it takes
    // Value's way of finding words, and the ignore rules are made again for it.
    virtual void WriteParsingEngine(const TMainParsingEngine& Value);
    // The primary language (the low byte of the language identifier, 9 English) of the main
    // dictionary in front: the one the text's words were found in most so far. 0 while no main
    // dictionary is loaded.
    virtual int ReadTextPrimaryLanguage() const;
    // The component family's version text; it is not stored, and writing it changes nothing.
    std::string ReadVersion() const;
    void WriteVersion(const std::string& Value);
    std::string Version() const { return ReadVersion(); }

    // The configuration, loaded from the defaults on first use.
    TOrthosConfig& Configuration();
    // Sets the checking options and rebuilds the ignore rules.
    void SetSpellOptions(TSpellOptions Options);
    virtual void ResynchOptions(bool Force);

    // Events.
    TNotifyEvent OnDictionariesChanged;
    TWordCheckEvent OnWordCheck;
    TWordPromptEvent OnPromptWord;
    TNotifyEvent OnCompleteCheck;
    TNotifyEvent OnAddCustomIgnore;
    TNotifyEvent OnAdjustPhoneticsMap;
    TNotifyEvent OnBeforeChange;
    TReplaceWordEvent OnParserReplaceWord;
    TIgnoreWordEvent OnParserIgnoreWord;
    TUndoLastEvent OnParserUndoLast;
    TCreateCustomDictEvent OnCreateCustomDictionary;
    // Configuration events: csCallback reads and writes every value through the first two.
    TReadStringEvent OnConfigReadString;
    TWriteStringEvent OnConfigWriteString;
    TNotifyEvent OnConfigLoaded;
    TNotifyEvent OnConfigSaved;
    TNotifyEvent OnConfigChanged;

    // Listeners beside the events, each object once, told in the order they were added: after
    // every rebuild of the ignore rules, after every configuration change, and before and after
    // the parser leaves a word (with the state the loop gives it).
    TEventList& OptionsChangedListeners() { return FOptionsChangedList; }
    TEventList& ConfigChangedListeners() { return FConfigChangedList; }
    void AddIgnoreWordListener(TObject* Listener, TIgnoreWordEvent Handler);
    void RemoveIgnoreWordListener(TObject* Listener);

    // The configuration's notifications, passed on to the events above.
    virtual void FireConfigurationChanged(bool Reload);
    virtual std::string FireReadString(const std::string& Section, const std::string& Key,
                                       const std::string& Default);
    virtual void FireWriteString(const std::string& Section, const std::string& Key,
                                 const std::string& Value);
    virtual void FireConfigLoaded();
    virtual void FireConfigSaved();
    // The word processor's user dictionaries registered on this machine (full paths).
    virtual TStringList* ReadAvailableMSWordCustom();

    // Dictionary management. The available lists are filled on first demand from the dictionary
    // directories in use (ConfigDictionaryDir and the configuration's new paths).
    virtual TStringList* ReadAvailableMain();
    virtual TStringList* ReadAvailableCustom();
    virtual void GetAvailableDictionaries(const std::string& Extension, TStringList& List);
    virtual void EnableCustomDictionary(const std::string& Name, bool Enable);
    virtual void EnableWordDictionary(const std::string& Path, bool Enable);
    virtual void RemoveCustomDictionary(const std::string& Name);
    virtual void CreateNewCustomDictionary(const std::string& Name);
    virtual bool RenameCustomDictionary(const std::string& OldName, const std::string& NewName);
    // The dictionary of that name: the checker's own object when it has the file open (so that a
    // change made through it reaches the check at once, and no second copy writes the file over
    // it later), else a new one; null when the dictionary cannot be opened.
    virtual std::shared_ptr<TCustomDictionary> GetCustomDictionary(const std::string& Name);
    virtual TCustomDictionary* GetMSWordCustomDictionary(const std::string& Path);
    std::vector<std::string> DictionaryDirectoriesInUse();

    // The checker's dialogs: options, a new main dictionary folder, the user dictionaries and the
    // word list of one of them, each owned by Owner. A checker with forms (TOrthosSpell3) shows
    // them; the bare checker has none to show and raises EComponentError unless the matching
    // OnShow... event is assigned.
    void Setup() { InternalSetup(this); }
    void SetupAddDictionaryDir() { InternalSetupAddDictionaryDir(this); }
    void SetupCustomDictionaries() { InternalSetupCustomDictionaries(this); }
    void EditCustomDictionary(TCustomDictionary* Dictionary) {
        InternalEditCustomDictionary(this, Dictionary);
    }
    // Each fires its event when assigned, which then stands in for the dialog.
    virtual void InternalSetup(TComponent* Owner);
    virtual void InternalSetupAddDictionaryDir(TComponent* Owner);
    virtual void InternalSetupCustomDictionaries(TComponent* Owner);
    virtual void InternalEditCustomDictionary(TComponent* Owner, TCustomDictionary* Dictionary);
    TModalDialogEvent OnShowConfigDialog;
    TModalDialogEvent OnShowCustomDictionariesDialog;
    TModalDialogEvent OnShowAddDictionaryDir;
    TModalDictEditEvent OnShowEditCustomDictionaryDialog;
    // Attaches this checker (and the dictionary, or none) to the form's first dialog control and
    // answers that control; null when the form has none.
    virtual TConfigurationDialogCtrl* SetupDialogControl(TForm* Form, TCustomDictionary* Dictionary);

    // The spell dialog while one is up, standard or supplied (null without one).
    TForm* SpellForm() const { return FDialog; }
    // Hosting the spell dialog during a check with UIType suiDialog: OnCreateSpellDialog supplies
    // the form (and disposes of it, Create false), else CreateSpellDialog makes the checker's own;
    // the form must carry a TConfigurationDialogCtrl. The bare checker has no form of its own, so
    // without a supplied one it shows none.
    TSpellEndMessage EndMessage = emExceptCancel;
    // The end message also tells how many words were checked.
    bool EndMessageWordCount = false;
    TCustomSpellDialogEvent OnCreateSpellDialog;
    TNotifyEvent OnSpellDialogShow;
    TNotifyEvent OnSpellDialogHide;
    TNotifyEvent OnShowEndMessage;
    TNotifyEvent OnDialogDeactivate;
    TNotifyEvent OnDialogActivate;
    virtual void CreateSpellDialog() {}
    // Sets the dialog up, shows and places it (nothing with suiSilent).
    virtual void EnsureUI();
    // Keeps the place the user gave the dialog and, at the end of a check, hides it and lets it go.
    virtual void ShutdownUI();
    virtual void CloseSpellDialog();
    // The box at the end of a check, as EndMessage says (only with suiDialog, outside a sequence).
    virtual void ShowEndMessage();
    // The dialog's show, deactivate and activate handlers while the checker hosts it; each runs
    // the handler the form had before. Coming back to the dialog after an edit in the document
    // resumes the check where the text now stands.
    virtual void Form_OnShow(TObject* Sender);
    virtual void Form_OnDeactivate(TObject* Sender);
    virtual void Form_OnActivate(TObject* Sender);
    // Puts the dialog of the running check in front of the user; false when no dialog shows.
    bool BringDialogForward();
    // Placement of the spell dialog: the first position by DialogInitialPos, then clear of the
    // word shown by DialogSelectionAvoid. Without a dialog or a running check there is nothing to
    // place and they do nothing.
    virtual void SetInitialPosition();
    virtual void AvoidSelection();
    // Beside the selection; Horizontal and Vertical say which coordinates follow it.
    virtual void AdjustDialogToSelection(bool Horizontal, bool Vertical);
    // Below, right of, above or left of the checked control, where its monitor has room.
    virtual void AdjustDialogToControl();
    // Places the dialog with DialogInitialPos = ipUserDefined.
    TNotifyEvent OnPositionDialog;

    // The context menu for one word: suggestions and the answers that options select. Returns
    // the answer chosen (spCancel for none) and, for replacements, the new word in Word.
    virtual TSpellPopupOption ShowPopupMenu(TComponent* Owner, TSpellPopupOptions Options, int X, int Y,
                                            std::string& Word);
    // Replaces showing the menu (tests choose here): set PopupAction and PopupWord.
    TPopupDoMenuEvent OnPopupDoMenu;
    TPopupResultEvent OnPopupResult;
    // Supplies the popup menu (freed by the checker after the popup).
    TPopupCreateMenuEvent OnPopupCreateMenu;
    // Makes one item in place of the standard one; an item made here reaches the checker's answer
    // when its click calls PopupMenuHook.
    TPopupAddMenuItemEvent OnPopupAddMenuItem;
    // The click of a popup item: records its tag and caption as the answer.
    void PopupMenuHook(TObject* Sender);
    // The steps of the popup: the menu (OnPopupCreateMenu's, else a new one owned by Owner), one
    // item of it (OnPopupAddMenuItem's, else a standard one whose click calls PopupMenuHook), and
    // showing it at X, Y (OnPopupDoMenu, else the menu itself and one pass of the message queue).
    TPopupMenu* CreatePopupMenu(TComponent* Owner);
    TMenuItem* AddMenuItem(TPopupMenu* Menu, TMenuItem* SubMenu, const std::string& Caption, bool Enable,
                           bool HasChildren, int Tag);
    void DoPopup(TPopupMenu* Menu, int X, int Y, int& PopupAction, std::string& PopupWord);
    // Listeners told the outcome of every popup, in the order they were added (one per object).
    using TPopupResultHandler = std::function<void(TObject* Sender, TSpellPopupOption Result)>;
    void AddPopupResultListener(TObject* Listener, TPopupResultHandler Handler);
    void RemovePopupResultListener(TObject* Listener);

    // Checking. A parser handed to a check is freed by the component when the check ends.
    virtual void CheckString(std::string& Text);
    virtual void CheckWinControl(HWND Control, TCheckType Type);
    virtual void CheckRichEdit(HWND Control, TCheckType Type);
    virtual void CheckParser(TControlParser* Parser, TCheckType Type);
    virtual void StartSequenceCheck();
    virtual void StopSequenceCheck();
    virtual void StopCheck(bool Cancel);
    bool Checking() const { return FChecking; }
    bool Cancelled() const { return FCancelled; }
    bool Changed() const { return FChanged; }
    int WordsChecked() const { return FWordCounter; }
    const std::string& CurrentWord() const { return FCurrentWord; }
    bool ReadCanUndo() const { return !FUndo.empty(); }
    // Forgets every decision of the check, so that Undo has nothing left to take back.
    virtual void ResetUndo();
    // Whether the word being prompted is a doubled word; whether a sequence of checks runs.
    bool RepeatedPrompt() const { return FRepeatedPrompt; }
    bool InSequence() const { return FSequence; }

    // Commands of a running check. Given while the prompt runs, they act once it has returned.
    virtual void Check_Ignore();
    virtual void Check_IgnoreAll();
    virtual void Check_Change(const std::string& NewWord);
    virtual void Check_ChangeAll(const std::string& NewWord);
    virtual void Check_Add();
    virtual void Check_AutoCorrect(const std::string& NewWord);
    virtual void Check_Undo();
    virtual void Check_RepeatIgnore();
    virtual void Check_RepeatDelete();
    virtual void Check_ControlEdited();
    virtual void Check_Help() {}
    virtual void Check_Cancel();

    // Word services.
    virtual bool WordExistsInMain(const std::string& Word);
    virtual bool WordExists(const std::string& Word);
    virtual bool WordAcceptable(const std::string& Word);
    virtual bool WordExcluded(const std::string& Word);
    virtual bool WordHasCorrection(const std::string& Word, std::string& Correction);
    virtual void Suggest(const std::string& Word, TStrings* List);
    virtual void LearnSuggestion(const std::string& Word, const std::string& Choice);
    virtual bool RunPostCheckIgnore(const std::string& Word, TControlParser* Parser);
    virtual bool RunLineIgnore(const std::string& Line);
    int GetWordCountString(const std::string& Text);
    int GetErrorCountString(const std::string& Text);
    bool ErrorsPresetInString(const std::string& Text);
    int GetWordCountWinControl(HWND Control, TCheckType Type);
    int GetErrorCountWinControl(HWND Control, TCheckType Type);
    bool ErrorsPresetInWinControl(HWND Control, TCheckType Type);
    // The counting family walks the parser; only ctSelected and ctAll count. The parser stays the
    // caller's.
    int GetWordCountParser(TControlParser* Parser, TCheckType Type);
    int GetErrorCountParser(TControlParser* Parser, TCheckType Type);
    bool ErrorsPresetInParser(TControlParser* Parser, TCheckType Type);
    void GetWordCountParserInternal(TControlParser* Parser, TCheckType Type, bool CountErrors,
                                    bool StopAtFirstError, bool& ErrorsFound, int& Errors, int& Words);

    // Ignore rules: AddIgnore takes ownership.
    virtual void AddIgnore(TParserIgnore* Rule);
    virtual void ClearIgnoreList();

    // Dictionaries.
    virtual void ReloadDictionaries();
    virtual void UnloadDictionaries();
    // The basic variables (ExpandBasicVars), then the checker's own.
    virtual std::string ExpandVars(const std::string& S);
    // Only the checker's own variable: "%ConfigID%" becomes the expanded ConfigID.
    std::string ExpandOrthosVars(const std::string& S) const;
    // The file a user dictionary's name stands for: a bare name lies in the first dictionary
    // folder; variables expanded.
    std::string UserDictionaryPath(const std::string& Name);
    TMainDictionary* GetMainDictionary(const std::string& Name);
    int MainDictionaryCount() const { return static_cast<int>(FMain.size()); }
    TMainDictionary* MainDictionary(int i) const { return FMain[static_cast<size_t>(i)].get(); }
    TCustomDictionary* ActiveCustomDictionary() const { return FActiveCustom.get(); }
    // The other user dictionaries in use, in list order.
    int CustomDictionaryCount() const { return static_cast<int>(FCustom.size()); }
    TCustomDictionary* CustomDictionary(int i) const { return FCustom[static_cast<size_t>(i)].get(); }
    TCustomDictionary* LearnedDictionary() const { return FLearned.get(); }
    TCustomDictionary& InternalDictionary() { return FInternal; }
    virtual void OptimizeMainDictionaryOrder();
    // Whether the text is a plain decimal number (sign, digits, one decimal point, exponent).
    static bool IsNumber(const std::string& Word);
    // Checks with a parser made for this one call: when the checker is not to free its parsers
    // (FFreeParser as it was at the start), it is freed here once the check returns.
    void CheckNewParser(TControlParser* Parser, TCheckType Type);

protected:
    // The parser of the running check (null outside a check).
    TControlParser* CurrentParser() const { return FParser; }
    virtual void ContinueCheck();
    virtual void CompleteCheck();
    virtual void CheckSmart(TControlParser* Parser);
    virtual void DoWordPrompt();
    virtual bool ValidRepeatedWord(const std::string& Word, TControlParser* Parser);
    virtual bool WordIsPossessive(const std::string& Word);
    virtual void PerformUndo();
    virtual void SetUndoAction(TSpellAction Action, const std::string& Text, bool Chained);
    virtual void Fire_ReplaceWord(const std::string& Text, int State);
    virtual void Fire_IgnoreWord(int State);
    virtual void Fire_UndoLast(int UndoState, TSpellAction Action, int& UndoData);
    virtual void InternalSuggest(const std::string& Word, int Max, TStrings* List);
    virtual void ExistsEvent(const char* Word, bool& Exists);
    virtual void RunInlineIgnore(char C, TControlParser* Parser, bool& Ignore);
    virtual void RunPreCheckIgnore(const std::string& Word, TControlParser* Parser, bool& Ignore);
    // Whether anybody can answer a prompt; a dialog subclass answers true. Without an answerer a
    // synchronous check would wait for ever, so it is cancelled at its first unknown word.
    virtual bool CanPrompt() const {
        return static_cast<bool>(OnPromptWord) || (UIType == suiDialog && OnCreateSpellDialog);
    }
    // The spell dialog shown during a check; the placement members move it.
    TForm* FDialog = nullptr;
    // The dialog's bridge once set up (null before).
    TConfigurationDialogCtrl* DialogControl() const { return FSetUp ? FDialogControl : nullptr; }

private:
    enum class Command {
        Ignore,
        IgnoreAll,
        Change,
        ChangeAll,
        Add,
        AutoCorrect,
        Undo,
        RepeatIgnore,
        RepeatDelete,
        ControlEdited,
        Cancel
    };
    struct Pending {
        Command command;
        std::string text;
    };
    void Submit(Command c, const std::string& text = std::string());
    void Apply(const Pending& p);
    void EnsureConfig();
    void EnsureDictionaries();
    void ConnectFinderHooks();
    std::unique_ptr<TCustomDictionary> OpenUserDictionary(const std::string& Name);
    // A new user dictionary: the owner's from OnCreateCustomDictionary, else a plain one.
    std::unique_ptr<TCustomDictionary> NewCustomDictionary();
    // ConfigDictionaryDir changed: outside reading and loading, the configuration changed too.
    void NotifyDictionariesPathChanged(TObject* Sender);
    // The main dictionary of the name from the first folder whose file is one; with Tell, a file
    // of the name that is not one is told when no folder gave a dictionary.
    std::unique_ptr<TMainDictionary> OpenMainDictionary(const std::string& Name, bool Tell);
    // A dictionary file that could not be read is left as it is; the person is told once for each
    // file where it is, what they lose by it (Loss) and why.
    void ReportUnreadableDictionary(const std::string& Path, const std::string& Kind, const std::string& Loss,
                                    const std::string& Reason);
    std::vector<std::string> FUnreadableTold;
    void SelectCurrentWordStart(int& X, int& Y);

    std::string FQuoteChars = ">";
    bool FKeepDictionariesActive = false;
    TMainParsingEngine FEngine;
    TCustomDictionary FInternal;
    std::unique_ptr<TSuggestionsGenerator> FSuggestions = std::make_unique<TSuggestionsGenerator>();
    std::unique_ptr<TPhoneticsMap> FPhonetics = std::make_unique<TPhoneticsMap>();
    void ReloadConfigurationFromStore();
    TOrthosConfig FConfig;
    TStringList FAvailableMSWordCustom;
    TStringList FAvailableMain, FAvailableCustom;
    std::vector<std::unique_ptr<TMainDictionary>> FMain;
    std::vector<std::shared_ptr<TCustomDictionary>> FCustom;
    // The word processor's user dictionaries in use, read into memory.
    std::vector<std::unique_ptr<TCustomDictionary>> FMSWordCustom;
    std::shared_ptr<TCustomDictionary> FActiveCustom;
    std::unique_ptr<TCustomDictionary> FMapping, FLearned;
    std::vector<std::unique_ptr<TParserIgnore>> FAllRules;
    std::vector<TParserIgnore*> FPreCheckRules, FLineRules;
    std::vector<TOrthosUndo> FUndo;
    TEventList FOptionsChangedList, FConfigChangedList;
    std::vector<std::pair<TObject*, TIgnoreWordEvent>> FIgnoreWordListeners;
    bool FDictionariesActive = false;

    TControlParser* FParser = nullptr;
    std::string FCurrentWord;
    std::string FLastAccepted;
    bool FRepeatedPrompt = false;
    bool FChecking = false;
    bool FCancelled = false;
    bool FChanged = false;
    bool FSequence = false;
    int FWordCounter = 0;
    int FCountdown = 100;
    int FStartX = 0, FStartY = 0;
    bool FOptionsStored = false;
    TSpellOptions FStoredOptions = 0;
    bool FPrimaryOnly = false, FRepeated = false;
    bool FLiveSpelling = true, FLiveCorrect = true;
    bool FEnglish = false;
    bool FGenericRetry = true;
    bool FFreeParser = true;
    bool FSavedKeep = false;
    bool FInPrompt = false;
    // From the start of CompleteCheck until the check is over: the end runs message loops of its
    // own (the end box, the handlers' reports), and nothing arriving there may go on checking.
    bool FCompleting = false;
    std::optional<Pending> FPending;
    // The work area of the monitor of the control being checked, or of the primary monitor.
    RECT CheckedControlWorkArea();
    void MoveDialog(int X, int Y);
    // Whether the dialog, moved to X, Y, would stand wholly on one screen.
    bool DialogFitsAScreenAt(int X, int Y);
    std::vector<std::pair<TObject*, TPopupResultHandler>> FPopupResultListeners;
    bool FPopupBusy = false;
    bool FSupplied = false; // by OnCreateSpellDialog, which also disposes of it
    TConfigurationDialogCtrl* FDialogControl = nullptr;
    TNotifyEvent FSavedOnShow, FSavedOnActivate, FSavedOnDeactivate;
    bool FSetUp = false;
    bool FShown = false;
    bool FShownDuringCheck = false;
    bool FDeactivated = false;
    int FPopupTag = spCancel;
    std::string FPopupCaption;
};

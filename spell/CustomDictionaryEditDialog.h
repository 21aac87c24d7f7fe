#pragma once
// TCustomDictionaryEditDialog: the three word lists of one user dictionary on three pages (added
// words, auto-correct pairs, excluded words). Every change goes to the dictionary at once; there is
// nothing to cancel.

#include "framework/ui/ComCtrls.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"
#include "spell/ConfigurationDialogCtrl.h"
#include "spell/SpellCheckList.h"

class TCustomDictionaryEditDialog : public TForm {
    ZEL_DECLARE_CLASS(TCustomDictionaryEditDialog)
public:
    explicit TCustomDictionaryEditDialog(TComponent* AOwner);

    TPageControl* PageControl;
    TTabSheet* AddedWordsSheet;
    TLabel* AddedWordsExplain;
    TLabel* IgnoreEditLabel;
    TListBox* IgnoreList;
    TEdit* IgnoreEdit;
    TButton* AddIgnoreButton;
    TButton* DeleteIgnoreButton;
    TTabSheet* AutoCorrectWordsSheet;
    TLabel* AutoCorrectWordsExplain;
    TLabel* ReplaceEditLabel;
    TLabel* WithEditLabel;
    TSpellCheckList* AutoCorrectList;
    TEdit* ReplaceEdit;
    TEdit* WithEdit;
    TButton* AddAutoCorrectButton;
    TButton* DeleteAutoCorrectButton;
    TTabSheet* ExcludedWordsSheet;
    TLabel* ExcludeWordsExplanation;
    TLabel* ExcludeEditLabel;
    TListBox* ExcludeList;
    TEdit* ExcludeEdit;
    TButton* AddExcludeButton;
    TButton* DeleteExcludeButton;
    TButton* OK;
    TButton* HelpButton;
    TConfigurationDialogCtrl* DialogControl;
    TTimer* Timer;

    // Fills the page shown now when its list is still empty (as showing the page does).
    void FillActivePage();

    // The handlers the dialog's parts are bound to by name.
    void DialogControlConfigurationAvailable(TObject* Sender);
    void DialogControlCustomDictionaryAvailable(TObject* Sender);
    void TimerTimer(TObject* Sender);
    void PageControlChange(TObject* Sender);
    void IgnoreEditChange(TObject* Sender);
    void IgnoreListClick(TObject* Sender);
    void AddIgnoreButtonClick(TObject* Sender);
    void DeleteIgnoreButtonClick(TObject* Sender);
    void ExcludeEditChange(TObject* Sender);
    void ExcludeListClick(TObject* Sender);
    void AddExcludeButtonClick(TObject* Sender);
    void DeleteExcludeButtonClick(TObject* Sender);
    void ReplaceEditChange(TObject* Sender = nullptr);
    void WithEditChange(TObject* Sender = nullptr);
    void AddAutoCorrectButtonClick(TObject* Sender);
    void DeleteAutoCorrectButtonClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);

protected:
    void DoShow() override;

private:
    // The added-words and excluded-words pages work alike; Kind tells them apart.
    enum class WordKind { Ignore, Exclude };
    struct WordPage {
        TListBox* List;
        TEdit* Edit;
        TButton* Add;
        TButton* Delete;
    };
    WordPage Page(WordKind Kind);
    TCustomDictionary* Dictionary() const;
    bool IsInternal() const;

    void FillWordPage(WordKind Kind);
    void FillAutoCorrectPage();
    void WordEditChange(WordKind Kind);
    void WordListClick(WordKind Kind);
    void WordAdd(WordKind Kind);
    void WordDelete(WordKind Kind);
    void AutoCorrectSelect(int Index);
    void AutoCorrectAdd();
    void AutoCorrectDelete();
    void FitReplacementColumn();
    // Tells once why a pair was refused: until a pair is stored again or another row is chosen,
    // the keystrokes that keep it too long say nothing more.
    void TellPairRefused(const std::string& Why);
    static std::string PairTooLongText();

    bool FColumnsMade = false;
    bool FToldRefusal = false;
    int FInSelect = 0;
};

#pragma once
// How a text source opens its find, replace and go-to-line dialogs, so that every view and every
// command reaches them the same way: either the modal find and replace forms, or one shared
// non-modal window with Find, Replace and Go To pages that the code editor's layer provides.
#include <functional>
#include <string>

#include "controls/foundation/InputDialogs.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoSource.h"

// The source the non-modal window acts on; a source that goes while it is the current one clears it.
extern TCustomMemoSource* CurrentFindSource;
// Makes Source the current one (a view calls it when it gets the focus) and sees to it that the
// reference is cleared when the source goes.
void SetCurrentFindSource(TCustomMemoSource* Source);
// A view that has shown a found text of Source passes its screen rectangle here: when the shared
// window is shown and acts on Source, it moves so as not to cover the text.
void KeepFoundTextVisible(TCustomMemoSource* Source, const RECT& ScreenRect);

// The source that last opened a modal dialog; cleared when that source goes, so a form that
// closes after its source was destroyed has nothing to act on.
extern TCustomMemoSource* FLastSource;

// The shared non-modal window as the text model sees it.
class TNotModalSearchForm : public TForm {
    ZEL_DECLARE_CLASS(TNotModalSearchForm)
public:
    explicit TNotModalSearchForm(TComponent* AOwner);
    ~TNotModalSearchForm() override;
    // Selects page Index (0 Find, 1 Replace, 2 Go To) and focuses its first field.
    virtual void SetActiveIndex(int Index) = 0;
    // The text of the go-to field.
    virtual void SetLineText(const std::string& Text) = 0;
    // The view that shows a found text passes its screen rectangle so the window can stop hiding it.
    virtual void MakeSearchVisible(const RECT& Rect) = 0;
};

// The one shared non-modal window, nil until a source makes it; the window clears it when it goes.
extern TNotModalSearchForm* FrmSearRepl;

// The code editor's layer makes the non-modal window; without a maker, sources use the modal forms.
using TNotModalSearchFormMaker = std::function<TNotModalSearchForm*(TComponent* Owner)>;
TNotModalSearchFormMaker SetNotModalSearchFormMaker(TNotModalSearchFormMaker Maker);

// Hands the text sources their find, replace and go-to operations (TCustomMemoSource's
// CreateSearchDialog ... SmartSearchOptions); by the program at start-up, again: no change.
void RegisterSourceDialogs();

// Asks for an integer in the one-line input form; text that is not an integer is refused inside the
// form. On OK Value takes the number and the answer is true. The form is freed in every case.
bool ReadIntegerDialog(const std::string& Caption, const std::string& Prompt, int HelpContext, int& Value,
                       const TCreateDialogEvent& OnCreate, TObject* Sender);

#include "controls/textmodel/dialogs/SourceDialogs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "controls/foundation/HSResStrings.h"
#include "controls/foundation/InputDialogs.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/SourceCommands.h"
#include "controls/textmodel/SourceHooks.h"
#include "controls/textmodel/dialogs/SearchDialogs.h"
#include "framework/core/SysUtils.h"

ZEL_DEFINE_CLASS(TNotModalSearchForm, TForm, {})

TCustomMemoSource* FLastSource = nullptr;
TNotModalSearchForm* FrmSearRepl = nullptr;
TCustomMemoSource* CurrentFindSource = nullptr;

void KeepFoundTextVisible(TCustomMemoSource* Source, const RECT& ScreenRect) {
    if (FrmSearRepl && FrmSearRepl->Visible() && Source && CurrentFindSource == Source)
        FrmSearRepl->MakeSearchVisible(ScreenRect);
}

namespace {
TNotModalSearchFormMaker& Maker() {
    static TNotModalSearchFormMaker Value;
    return Value;
}

bool Before(const TPosition& A, const TPosition& B) {
    return A.Line < B.Line || (A.Line == B.Line && A.Char <= B.Char);
}
} // namespace

TNotModalSearchFormMaker SetNotModalSearchFormMaker(TNotModalSearchFormMaker Value) {
    std::swap(Maker(), Value);
    return Value;
}

// --- TNotModalSearchForm -----------------------------------------------------------------------

TNotModalSearchForm::TNotModalSearchForm(TComponent* AOwner) : TForm(AOwner) {}

TNotModalSearchForm::~TNotModalSearchForm() {
    if (FrmSearRepl == this)
        FrmSearRepl = nullptr;
}

// --- the sources' dialog operations ---------------------------------------------------------

namespace {

// Forgets a source that goes while a global names it: a form that closes after its source was
// destroyed has nothing to act on, and the shared window closes.
class TSourceWatcher : public TComponent {
public:
    TSourceWatcher() : TComponent(nullptr) {}

protected:
    void Notification(TComponent* Component, TOperation Operation) override {
        TComponent::Notification(Component, Operation);
        if (Operation != opRemove)
            return;
        if (FLastSource == Component)
            FLastSource = nullptr;
        if (CurrentFindSource == Component) {
            CurrentFindSource = nullptr;
            if (FrmSearRepl)
                FrmSearRepl->Close();
        }
    }
};

void Watch(TCustomMemoSource* Source) {
    // Never freed: sources may go after the end of static destruction.
    static TSourceWatcher* Watcher = new TSourceWatcher;
    if (Source)
        Source->FreeNotification(Watcher);
}

void DoCreateDialog(TCustomMemoSource& Source, TForm* Dialog) {
    if (Dialog && Source.OnCreateDialog)
        Source.OnCreateDialog(&Source, Dialog);
}

TCustomForm* CreateReplaceDialog(TCustomMemoSource& Source) {
    if (Source.GetReadOnly())
        return nullptr;
    auto* Form = new TReplDialog(Application);
    DoCreateDialog(Source, Form);
    return Form;
}

TCustomForm* CreateSearchDialog(TCustomMemoSource& Source) {
    auto* Form = new TSrchDialog(Application);
    DoCreateDialog(Source, Form);
    return Form;
}

TCustomForm* CreateNotModalSearchDialog(TCustomMemoSource& Source) {
    if (!Maker())
        return nullptr;
    TNotModalSearchForm* Form = Maker()(Application);
    DoCreateDialog(Source, Form);
    return Form;
}

void SmartSearchOptions(TCustomMemoSource& Source) {
    TSearchOptions* O = GetSearchOptions();
    if (Source.HasOption(soFindTextAtCursor)) {
        // The dialogs hold code-page text, and the search sees a text held as UTF-8 the same way.
        // A word with a character the code page lacks is not taken: its stand-in would find every
        // such character.
        const std::string Word =
            Source.FileEncoding().CodePageView(Source.GetTextAtCursor(), TextCodePage::kLacked);
        if (Word.find(TextCodePage::kLacked) == std::string::npos)
            O->TextToFind = Word;
    }
    bool InBlock = false;
    if (Source.SelectionType() != stNotSelected && !Source.IsBlockEmpty()) {
        TPosition B = Source.BlockBegin(), E = Source.BlockEnd();
        if (!Before(B, E))
            std::swap(B, E);
        const TPosition& C = Source.Caret();
        if (Source.SelectionType() == stBlockSel)
            InBlock = C.Line >= B.Line && C.Line <= E.Line && C.Char >= std::min(B.Char, E.Char) &&
                      C.Char <= std::max(B.Char, E.Char);
        else
            InBlock = Before(B, C) && Before(C, E);
    }
    O->Scope = InBlock ? ssSelectedText : ssGlobal;
}

bool CheckNotModalSearchRepl(TCustomMemoSource& Source, int32_t Page) {
    if (ModalSearchAndReplace)
        return false;
    // The word at the caret is taken first, so that a window made now starts with it.
    Source.SmartSearchOptions();
    if (!FrmSearRepl) {
        auto* Made = dynamic_cast<TNotModalSearchForm*>(Source.CreateNotModalSearchDialog());
        if (!Made)
            return false;
        FrmSearRepl = Made;
    }
    // The source that opens the window is the one the user works in.
    SetCurrentFindSource(&Source);
    FrmSearRepl->SetLineText(IntToStr(Source.GetCurLine() + 1));
    FrmSearRepl->Show();
    FrmSearRepl->SetActiveIndex(Page);
    return true;
}

// Shows a modal find or replace form; Run acts on the source when the form closes with one of
// the accepted results and the source still exists.
void ShowModalSearch(TCustomMemoSource* Source, TCustomForm* Made,
                     std::initializer_list<TModalResult> Accepted, bool (TCustomMemoSource::*Run)()) {
    std::unique_ptr<TCustomForm> Form(Made);
    if (!Form)
        return;
    Watch(Source);
    FLastSource = Source;
    TModalResult Result = Form->ShowModal();
    Form.reset();
    if (FLastSource != Source)
        return;
    for (TModalResult R : Accepted)
        if (R == Result) {
            (Source->*Run)();
            return;
        }
}

void ShowSearchDialog(TCustomMemoSource& Source) {
    if (Source.CheckNotModalSearchRepl(0))
        return;
    Source.SmartSearchOptions();
    ShowModalSearch(&Source, Source.CreateSearchDialog(), {mrOk}, &TCustomMemoSource::Find);
}

void ShowReplaceDialog(TCustomMemoSource& Source) {
    if (Source.CheckNotModalSearchRepl(1))
        return;
    Source.SmartSearchOptions();
    ShowModalSearch(&Source, Source.CreateReplaceDialog(), {mrOk, mrAll}, &TCustomMemoSource::Replace);
}

void ShowGoToLineDialog(TCustomMemoSource& Source) {
    if (Source.CheckNotModalSearchRepl(2))
        return;
    TCustomMemoSource* S = &Source;
    Watch(S);
    FLastSource = S;
    int Line = S->GetCurLine() + 1;
    if (!ReadIntegerDialog(LoadResString(SCapGotoLineNumber), LoadResString(SCapEnterNewLine), 0, Line,
                           S->OnCreateDialog, S))
        return;
    if (FLastSource == S)
        S->JumpTo(0, Line - 1);
}

} // namespace

void RegisterSourceDialogs() {
    TSourceDialogHooks Hooks;
    Hooks.CreateSearchDialog = CreateSearchDialog;
    Hooks.CreateReplaceDialog = CreateReplaceDialog;
    Hooks.CreateNotModalSearchDialog = CreateNotModalSearchDialog;
    Hooks.ShowSearchDialog = ShowSearchDialog;
    Hooks.ShowReplaceDialog = ShowReplaceDialog;
    Hooks.ShowGoToLineDialog = ShowGoToLineDialog;
    Hooks.SmartSearchOptions = SmartSearchOptions;
    Hooks.CheckNotModalSearchRepl = CheckNotModalSearchRepl;
    RegisterSourceDialogHooks(Hooks);
    // The dialogs run the sources' find and replace.
    RegisterSourceCommands();
}

void SetCurrentFindSource(TCustomMemoSource* Source) {
    Watch(Source);
    CurrentFindSource = Source;
}

bool ReadIntegerDialog(const std::string& Caption, const std::string& Prompt, int HelpContext, int& Value,
                       const TCreateDialogEvent& OnCreate, TObject* Sender) {
    std::unique_ptr<TInputLineForm> Form(CreateInputForm(Caption, Prompt, HelpContext));
    Form->PropEdit->SetText(IntToStr(Value));
    // Text that is no number is refused while the form is open, so OK always carries a number.
    Form->Validate = [](const std::string& Text) {
        int32_t N;
        return TryStrToInt(Trim(Text), N) ? std::string() : Format(SInvalidInteger, Text.c_str());
    };
    if (OnCreate)
        OnCreate(Sender, Form.get());
    if (Form->ShowModal() != mrOk)
        return false;
    int32_t N = 0;
    if (!TryStrToInt(Trim(Form->PropEdit->Text()), N))
        return false;
    Value = N;
    return true;
}

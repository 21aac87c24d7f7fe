#include "editor/mainwindow/MySource.h"

#include "controls/memo/SearchReplaceForm.h"
#include "controls/textmodel/dialogs/SourceDialogs.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorMessageBox.h"
#include "editor/core/EngineDialogs.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/ui/Buttons.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"

ZEL_DEFINE_CLASS(TMySource, TCustomMemoSource, {})

namespace {

void ShowFindReplaceHelp(TObject*) {
    if (!p || !p->vol || p->vol->closing)
        return;
    ShowHelpPage(Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr,
                 "findreplacedialog.html",
                 p->vol->documentationFolder.getString() ? p->vol->documentationFolder.getString() : "", 0);
}

void EnableHelpButton(TCustomForm* Dialog) {
    if (!Dialog)
        return;
    if (auto* Help = dynamic_cast<TControl*>(Dialog->FindComponent("HelpBut"))) {
        Help->SetEnabled(true);
        Help->OnClick = ShowFindReplaceHelp;
    }
}

} // namespace

TMySource::TMySource(TComponent* AOwner) : TCustomMemoSource(AOwner) {
    OnOutsideCodePage = [](TCustomMemoSource& Source, uint32_t CodePoint, bool Taken, TTextArrival Arrival) {
        if (!ZELQEForm)
            return;
        // Every text but a typed character or a text to find is refused whole.
        static constexpr struct {
            const char* Action;
            const char* LeftOut;
        } Words[] = {{"paste", " Nothing was pasted."},
                     {"drop", " Nothing was dropped."},
                     {"type", ""},
                     {"insert", " Nothing was inserted."},
                     {"replace with", " Nothing was replaced."},
                     {"search for", ""}};
        static_assert(std::size(Words) == taSought + 1);
        ZELQEForm->SourceOutsideCodePage(&Source, CodePoint, Taken, Words[Arrival].Action,
                                         Words[Arrival].LeftOut);
    };
    // What a search has to say (nothing found, no selection to search in) comes in a box of the
    // program's own, unless a window that shows it itself has taken it already.
    OnSearchException = [](TCustomMemoSource&, const std::string& Message, bool& Handled) {
        if (Handled)
            return;
        EditorMessageBox(nullptr, Message, "Orvalent: Search", ZelBoxInformation);
        Handled = true;
    };
}

TMySource::~TMySource() = default;

TCustomForm* TMySource::CreateSearchDialog() {
    TCustomForm* D = TCustomMemoSource::CreateSearchDialog();
    EnableHelpButton(D);
    return D;
}

TCustomForm* TMySource::CreateReplaceDialog() {
    TCustomForm* D = TCustomMemoSource::CreateReplaceDialog();
    EnableHelpButton(D);
    return D;
}

TCustomMemoSource* NewMySource() {
    // Owned by its document record, which outlives the application object at shutdown.
    return new TMySource(nullptr);
}

void InstallDocumentSources() {
    SetMemoSourceFactory(&NewMySource);
    RegisterSearchReplaceWindow();
}

// Construction of the main window: its creation sequence, its link to the core, its menu hints and
// the shared operations the command files call (current document, status text, focus).
#include "editor/mainwindow/MainForm.h"

#include <array>
#include <utility>

#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/SchemeParser.h"
#include "controls/textmodel/dialogs/SourceDialogs.h"
#include "editor/core/AppState.h"
#include "editor/core/CommandLine.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/ListView.h"
#include "editor/core/MessageInfo.h"
#include "editor/core/Settings.h"
#include "editor/core/ViewSetup.h"
#include "editor/mainwindow/InterfaceBits.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MemoPrinting.h"
#include "editor/mainwindow/MenuHints.h"
#include "shellcontrols/ShellSplitter.h"
#include "editor/mainwindow/ToolbarPictures.h"
#include "framework/ui/ImgList.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"
#include "shellcontrols/ShellUtils.h"

namespace {
// The commands of the window's command object, published as the window's handlers.
template <void (TMainCommands::*Command)()> void CommandThunk(TObject* Self, TObject*) {
    (static_cast<TZELQEForm*>(Self)->Commands->*Command)();
}
template <void (TMainCommands::*Command)(TObject*)>
void CommandWithSenderThunk(TObject* Self, TObject* Sender) {
    (static_cast<TZELQEForm*>(Self)->Commands->*Command)(Sender);
}
// The routines the command object writes as it binds its items and buttons: one slot each, by the
// slot's place among MainCommandHandlerNames.
template <size_t Slot> void NamedCommandThunk(TObject* Self, TObject* Sender) {
    if (TMainCommands* Commands = static_cast<TZELQEForm*>(Self)->Commands)
        Commands->RunNamedHandler(Slot, Sender);
}
template <size_t... Slot>
constexpr std::array<TMethodCode, sizeof...(Slot)> NamedCommandSlots(std::index_sequence<Slot...>) {
    return {&NamedCommandThunk<Slot>...};
}
constexpr auto CommandSlots = NamedCommandSlots(std::make_index_sequence<256>());

#define ZEL_COMMAND(Name)                                                                                    \
    TMethodEntry {                                                                                           \
#Name, &CommandThunk < &TMainCommands::Name>                                                         \
    }

// The handlers the window binds to its menus, buttons, views and application events, by the names
// a designer finds them under.
// clang-format off
TMethodTable ZELQEFormMethods() {
    TMethodTable Table = {
        ZEL_METHOD(TZELQEForm, FileNewClick),
        ZEL_METHOD(TZELQEForm, FileOpenClick),
        ZEL_METHOD(TZELQEForm, FileSaveClick),
        ZEL_METHOD(TZELQEForm, FileSaveAsClick),
        ZEL_METHOD(TZELQEForm, FileSaveAllClick),
        ZEL_METHOD(TZELQEForm, FileCloseClick),
        ZEL_METHOD(TZELQEForm, FileCloseAllClick),
        ZEL_METHOD(TZELQEForm, FileReloadClick),
        ZEL_METHOD(TZELQEForm, FileExitClick),
        ZEL_METHOD(TZELQEForm, FilePrintClick),
        ZEL_METHOD(TZELQEForm, ReopenItemClick),
        ZEL_METHOD(TZELQEForm, ViewNextDocumentClick),
        ZEL_METHOD(TZELQEForm, ViewPreviousDocumentClick),
        ZEL_METHOD(TZELQEForm, TabControlChange),
        ZEL_METHOD(TZELQEForm, EditUndoClick),
        ZEL_METHOD(TZELQEForm, EditRedoClick),
        ZEL_METHOD(TZELQEForm, EditCutClick),
        ZEL_METHOD(TZELQEForm, EditCopyClick),
        ZEL_METHOD(TZELQEForm, EditPasteClick),
        ZEL_METHOD(TZELQEForm, EditSelectAllClick),
        ZEL_METHOD(TZELQEForm, SearchFindClick),
        ZEL_METHOD(TZELQEForm, SearchReplaceClick),
        ZEL_METHOD(TZELQEForm, EditGoToLineClick),
        ZEL_METHOD(TZELQEForm, ToolsValidateClick),
        ZEL_METHOD(TZELQEForm, ToolsValidateAllClick),
        ZEL_METHOD(TZELQEForm, ViewNextMessageClick),
        ZEL_METHOD(TZELQEForm, ViewPreviousMessageClick),
        ZEL_METHOD(TZELQEForm, ResultsListViewClick),
        ZEL_METHOD(TZELQEForm, ResultsListViewEnter),
        ZEL_METHOD(TZELQEForm, ValidateModeBtnClick),
        ZEL_METHOD(TZELQEForm, ValidateModeItemClick),
        ZEL_METHOD(TZELQEForm, ValidateModePopupPopup),
        ZEL_METHOD(TZELQEForm, SpellCheckClick),
        ZEL_METHOD(TZELQEForm, SpellCheckAllClick),
        ZEL_METHOD(TZELQEForm, SpellCheckConfigurationClick),
        ZEL_METHOD(TZELQEForm, LinksListViewDblClick),
        ZEL_METHOD(TZELQEForm, LinksNetworkOptionsBtnClick),
        ZEL_METHOD(TZELQEForm, LinksHelpBtnClick),
        ZEL_METHOD(TZELQEForm, DecorationPanelLeftResize),
        ZEL_METHOD(TZELQEForm, DecorationResultsPanelResize),
        ZEL_METHOD(TZELQEForm, ResultsPageControlChange),
        ZEL_METHOD(TZELQEForm, ResultsTreeViewClick),
        ZEL_METHOD(TZELQEForm, ResultsTreeViewEnter),
        ZEL_METHOD(TZELQEForm, ResultsPopupMenuPopup),
        ZEL_METHOD(TZELQEForm, ResultsPopupFlagClick),
        ZEL_METHOD(TZELQEForm, ResultsListClearClick),
        ZEL_METHOD(TZELQEForm, ResultsListRefreshClick),
        ZEL_METHOD(TZELQEForm, ResultsMessageSplitSplitterDrop),
        ZEL_METHOD(TZELQEForm, HSMemoEnter),
        ZEL_METHOD(TZELQEForm, GenericMemoPopupPopup),
        ZEL_METHOD(TZELQEForm, ResourcePageControlChange),
        ZEL_METHOD(TZELQEForm, OpenedListViewClick),
        ZEL_METHOD(TZELQEForm, OpenedRefreshClick),
        ZEL_METHOD(TZELQEForm, ShellListRefreshClick),
        ZEL_METHOD(TZELQEForm, ShellListNewFolderClick),
        ZEL_METHOD(TZELQEForm, HelpAboutZELClick),
        ZEL_METHOD(TZELQEForm, HelpDebuggingClick),
        ZEL_METHOD(TZELQEForm, FormShow),
        ZEL_METHOD(TZELQEForm, FormResize),
        ZEL_METHOD(TZELQEForm, NVOpenDialogFormShow),
        ZEL_METHOD(TZELQEForm, NVSaveDialogFormShow),
        ZEL_METHOD(TZELQEForm, NVOpenDialogFormClose),
        ZEL_METHOD(TZELQEForm, NVSaveDialogFormClose),
        ZEL_METHOD(TZELQEForm, AppHint),
        ZEL_METHOD(TZELQEForm, AppActivate),
        ZEL_METHOD(TZELQEForm, AppDeactivate),
        ZEL_METHOD(TZELQEForm, FormActivate),
        ZEL_METHOD(TZELQEForm, FormDestroy),
        ZEL_METHOD(TZELQEForm, HorzSplit1Change),
        ZEL_METHOD(TZELQEForm, VertSplit1Change),
        ZEL_METHOD(TZELQEForm, HorzSplit2Change),
        ZEL_METHOD(TZELQEForm, ShellListFileFilterComboChange),
        ZEL_METHOD(TZELQEForm, ViewRefreshResourceWindowClick),
        ZEL_METHOD(TZELQEForm, ResultsPopupCopyToClipboardClick),
        ZEL_METHOD(TZELQEForm, ResultsPopupExportLinksClick),
        ZEL_METHOD(TZELQEForm, LinksPlayBtnClick),
        ZEL_METHOD(TZELQEForm, LinksStopBtnClick),
        ZEL_METHOD(TZELQEForm, ResultsPopupResetLinkCacheClick),
        ZEL_METHOD(TZELQEForm, HSMemoExit),
        ZEL_METHOD(TZELQEForm, SettingsMakeDefaultEditorClick),
        ZEL_METHOD(TZELQEForm, SettingsMakeSourceViewerClick),
        ZEL_METHOD(TZELQEForm, RestoreSourceViewerinInternetExplorer1Click),
        ZEL_METHOD(TZELQEForm, WBHelpBtnClick),
        ZEL_METHOD(TZELQEForm, ToolsValidateWithBatchWizardClick),
        ZEL_METHOD(TZELQEForm, ToolsValidateAllWithBatchWizardClick),
        ZEL_METHOD(TZELQEForm, FileOpenFromTheWebClick),
        ZEL_METHOD(TZELQEForm, ViewWebBrowserClick),
        ZEL_METHOD(TZELQEForm, WBOpenURLBtnClick),
        ZEL_METHOD(TZELQEForm, WBStopButtonClick),
        ZEL_METHOD(TZELQEForm, WBBackBtnClick),
        ZEL_METHOD(TZELQEForm, WBForwardBtnClick),
        ZEL_METHOD(TZELQEForm, WBRefreshBtnClick),
        ZEL_METHOD(TZELQEForm, WBGoButtonClick),
        ZEL_METHOD(TZELQEForm, ViewWBSourceBtnClick),
        ZEL_METHOD(TZELQEForm, WBPreviewBtnClick),
        ZEL_METHOD(TZELQEForm, ViewLinkInfoPanelClick),
        ZEL_METHOD(TZELQEForm, MainResultsLocationPanelClick),
        ZEL_METHOD(TZELQEForm, EditorDecorationPanelResize),
        ZEL_METHOD(TZELQEForm, ShellListTopPanelResize),
        ZEL_METHOD(TZELQEForm, ShellListFileFilterComboEnter),
        ZEL_METHOD(TZELQEForm, ShellListFileFilterComboExit),
        ZEL_TYPED_METHOD(TZELQEForm, ShellListFileFilterComboKeyPress),
        ZEL_METHOD(TZELQEForm, ShellListFileFilterComboDropDown),
        ZEL_METHOD(TZELQEForm, ResultsListViewResize),
        ZEL_TYPED_METHOD(TZELQEForm, OpenedListViewColumnClick),
        ZEL_TYPED_METHOD(TZELQEForm, FormKeyPress),
        ZEL_METHOD(TZELQEForm, TestTimerTimer),
        ZEL_TYPED_METHOD(TZELQEForm, HSMemoMouseDown),
        ZEL_TYPED_METHOD(TZELQEForm, TabControl2MouseDown),
        ZEL_TYPED_METHOD(TZELQEForm, OpenComboKeyPress),
        ZEL_TYPED_METHOD(TZELQEForm, FormCanResize),
        ZEL_TYPED_METHOD(TZELQEForm, ShellListDblClickOpen),
        ZEL_TYPED_METHOD(TZELQEForm, TagCountListViewColumnClick),
        ZEL_TYPED_METHOD(TZELQEForm, LinksListViewColumnClick),
        ZEL_TYPED_METHOD(TZELQEForm, StructureMemo2MouseUp),
        ZEL_COMMAND(TagsColorClick),
        ZEL_COMMAND(TagsWMLPrologueClick),
        ZEL_COMMAND(ViewResultsClick),
        ZEL_COMMAND(HideResultsWindowClick),
        ZEL_COMMAND(ViewFullScreenClick),
        ZEL_COMMAND(ViewResourceClick),
        ZEL_COMMAND(OptionsWordWrapClick),
        ZEL_COMMAND(OptionsSyntaxHighlightingClick),
        ZEL_COMMAND(OptionsEditorOptionsClick),
        ZEL_COMMAND(OptionsLoggingEnableClick),
        ZEL_COMMAND(OptionsLoggingViewClick),
        ZEL_COMMAND(OptionsLoggingDeleteClick),
        ZEL_COMMAND(OptionsKeepWindowOnTopClick),
        ZEL_COMMAND(OptionsEnableHotKeysClick),
        ZEL_COMMAND(CopyProgramInfotoClipboard1Click),
        ZEL_COMMAND(EditUndoLastMajorChangeClick),
        ZEL_COMMAND(ToolsConvertClick),
        ZEL_COMMAND(ViewExternalBtnClick),
        ZEL_COMMAND(ValidateStyleSheetwithStylewright1Click),
        ZEL_COMMAND(SearchFindAgainClick),
        ZEL_COMMAND(EditorPopupOpenFileClick),
        ZEL_COMMAND(DragDropViewDragDropWindowClick),
        ZEL_COMMAND(HideDragDropWindowClick),
        ZEL_COMMAND(DragDropUseToolClick),
        ZEL_COMMAND(DragDropUseValidatorClick),
        ZEL_COMMAND(ToolsBatchWizardClick),
        TMethodEntry{"HelpCheckVersionClick", &CommandWithSenderThunk<&TMainCommands::HelpCheckVersionClick>},
    };
    const std::vector<std::string>& Named = MainCommandHandlerNames();
    if (Named.size() > CommandSlots.size())
        throw EComponentError("The main window has more command handlers than slots to publish them");
    for (size_t I = 0; I < Named.size(); ++I)
        Table.push_back(TMethodEntry{Named[I], CommandSlots[I]});
    return Table;
}
// clang-format on

} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TZELQEForm, TForm, ZELQEFormMethods, {})

TZELQEForm* ZELQEForm = nullptr;
TForm* TZELQEForm::Splash = nullptr;

using namespace mainwindow;

TZELQEForm::TZELQEForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZELQEForm");
    ZELQEForm = this;
    SetCaption("ZEL Orvalent");
    SetBounds(40, 40, 726, 820);
    SetPosition(TFormPosition::poDefault);
    Font().SetName("MS Sans Serif");
    Font().SetSize(8);
    SetKeyPreview(true);
    MemoSourceDefault = new TMemoSource(this);
    MemoSourceDefault->SetName("MemoSourceDefault");
    CSSParser = new TSyntaxParser(this);
    CSSParser->SetName("CSSParser");
    TSyntaxScheme::FillStyleSheetScheme(CSSParser->SyntaxScheme());
    // The shell views of the resource window need the shell unit for their whole life; OLE waits
    // for the first screen (the idle pass after it) or a shell view's first drop target.
    NVShellUtilsStart(TNVOleStart::nvosWhenNeeded);
    ResultsImages = new TImageList(this);
    ResultsImages->SetName("ResultsImages");
    AddMessageKindPictures(*ResultsImages);
    BuildMenus();
    BuildLayout();
    BuildFileDialogs();
    Commands = new TMainCommands(this);
    Commands->BuildMenus();
    OnCloseQuery = [this](TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
    OnShow = PublishedMethod("FormShow");
    OnResize = PublishedMethod("FormResize");
    OnActivate = PublishedMethod("FormActivate");
    OnDestroy = PublishedMethod("FormDestroy");
    OnKeyPress = PublishedTypedMethod<char&>("FormKeyPress");
}

TZELQEForm::~TZELQEForm() {
    if (ZELQEForm == this)
        ZELQEForm = nullptr;
    EditorLink() = TEditorLink();
    ViewSetupHooks() = TViewSetupHooks();
    ConfigureSpellChecker("", 16);
    // The shell views go before the shell unit ends.
    delete ShellTree;
    delete ShellList;
    ShellTree = nullptr;
    ShellList = nullptr;
    NVShellUtilsEnd();
    // The bindings and the documents outlive the window in the state record; they must not reach
    // its tab controls, nor its messages list, which a document clears when it frees its results.
    if (p && p->vol) {
        for (int32_t I = 0; I < p->vol->tabs.count(); ++I)
            if (auto* B = static_cast<tabinfoclass*>(p->vol->tabs.at(I)))
                B->tabControl = nullptr;
        for (PointerArrayManager* Records : {&p->vol->documents, &p->vol->undoFiles})
            for (int32_t I = 0; I < Records->count(); ++I)
                if (auto* D = static_cast<fileinfoclass*>(Records->at(I));
                    D && D->resultsList == ResultsListView)
                    D->resultsList = nullptr;
    }
    for (THSMemo* M : {HSMemo, HSMemo2})
        if (M)
            M->SetSource(nullptr);
    if (Application) {
        Application->OnIdle = nullptr;
        Application->OnHint = nullptr;
        Application->OnActivate = nullptr;
        Application->OnDeactivate = nullptr;
    }
}

bool TZELQEForm::Closing() const {
    return !p || !p->vol || p->vol->closing;
}

TMenuItem* TZELQEForm::Item(const std::string& Name) const {
    auto It = FItems.find(Name);
    return It == FItems.end() ? nullptr : It->second;
}

TSpeedButton* TZELQEForm::Button(const std::string& Name) const {
    auto It = FButtons.find(Name);
    return It == FButtons.end() ? nullptr : It->second;
}

void TZELQEForm::SetEnabled(const std::string& Name, bool Enabled) {
    if (TMenuItem* I = Item(Name))
        I->SetEnabled(Enabled);
    else if (TSpeedButton* B = Button(Name))
        B->SetEnabled(Enabled);
}

void TZELQEForm::SetChecked(const std::string& Name, bool Checked) {
    if (TMenuItem* I = Item(Name))
        I->SetChecked(Checked);
}

void TZELQEForm::SetDown(const std::string& Name, bool Down) {
    if (TSpeedButton* B = Button(Name))
        B->SetDown(Down);
}

void TZELQEForm::FormCreate() {
    SetSplashStatus("Entering main form constructor...");
    if (p && p->vol)
        p->vol->normalBoundsValid = 0;
    StateFlags = 0;
    // The documents' find, replace and go-to dialogs and the editor panes' printing.
    RegisterSourceDialogs();
    InstallMemoPrinting();
    BindViewSetup();
    if (p && p->iface) {
        FitFormToScreen(this, &p->iface->mainFormLeft, &p->iface->mainFormTop, &p->iface->mainFormWidth,
                        &p->iface->mainFormHeight);
    }
    CreateSpellChecker();
    ConfigureSpellChecker("", 0);
    WebSplitter->SetStyle(Bit(F2(), 15) ? TNVSplitterStyle::nvstHorizontal : TNVSplitterStyle::nvstVertical);
    // Features this program does not have.
    for (const char* Name :
         {"FileOpenFromTheWeb", "ToolsBatchWizard", "ViewFullScreen", "ViewSplitView", "ViewResource",
          "ViewExternalViewer", "ViewRefreshResourceWindow", "ViewLinkInfoPanel", "ViewWebBrowser",
          "OptionsHTMLConfigurationEditor", "OptionsConfiguration", "OptionsKeepWindowOnTop",
          "ResultsPopupCopyToClipboard", "ResultsPopupExportLinks", "ToolsValidateWithBatchWizard",
          "ToolsValidateAllWithBatchWizard"})
        if (TMenuItem* I = Item(Name))
            I->SetVisible(false);
    if (TSpeedButton* B = Button("ValidateModeBtn"))
        B->SetVisible(false);
    if (TSpeedButton* B = Button("FileOpenFromTheWebBtn"))
        B->SetEnabled(false);
    EditorVerticalPanel->SetVisible(false);
    for (TTabSheet* S : {StructureSheet, LinksSheet, ScratchSheet, TreeViewSheet, StylesSheet})
        S->SetTabVisible(false);
    ResultsPageControl->SetActivePage(MessagesSheet);

    SetSplashStatus("Initializing memos and tab controls...");
    for (THSMemo* M : {HSMemo, HSMemo2})
        InitEditorMemo(M, 0);
    for (THSMemo* M : {StructureMemo, StructureMemo2})
        InitEditorMemo(M, MemoResultsText);
    for (THSMemo* M : {ResultsMessageMemo, ResultsMessageMemo2, ResultsMessageMemo3})
        InitEditorMemo(M, MemoBrowserSource);
    InitEditorMemo(ScratchPad1Memo, MemoScratchPad1);
    InitEditorMemo(ScratchPad2Memo, MemoScratchPad2);
    for (THSMemo* M : {StructureMemo, StructureMemo2, ResultsMessageMemo, ResultsMessageMemo2,
                       ResultsMessageMemo3, ScratchPad1Memo, ScratchPad2Memo})
        M->SetPopupMenu(GenericMemoPopup);
    ActiveEditorMemo = HSMemo;
    // Both editor memos hold the styles at the same numbers, so a marked line reads the same in
    // either pane.
    EditorLink().errorLineStyle = FindTextStyle(HSMemo, ErrorLineStyleName);
    EditorLink().warningLineStyle = FindTextStyle(HSMemo, WarningLineStyleName);
    EditorLink().messageLineStyle = FindTextStyle(HSMemo, MessageLineStyleName);

    if (Application) {
        Application->OnIdle = [this](TObject* S, bool& Done) { AppIdle(S, Done); };
        Application->OnHint = PublishedMethod("AppHint");
        Application->OnActivate = PublishedMethod("AppActivate");
        Application->OnDeactivate = PublishedMethod("AppDeactivate");
    }

    if (p && p->vol) {
        for (TTabControl* T : {TabControl1, TabControl2}) {
            auto* Binding = new tabinfoclass();
            Binding->tabControl = T;
            Binding->documents = &p->vol->documents;
            T->SetTag(reinterpret_cast<intptr_t>(Binding));
            p->vol->tabs.append(Binding);
        }
    }
    for (TTabControl* T : {TabControl1, TabControl2})
        InitTabControl(T, 1);
    LinkToCore();
    SetSplashStatus("Initializing other properties...");
    SetHints();
    InitTreeView(ResultsTreeView, 1);
    InitTreeView(StyleMessagesTreeView, 2);
    InitTreeView(StructureTree, 4);
    if (p && p->iface) {
        for (int32_t I = 0; I < p->iface->fileFilters.Count(); ++I)
            ShellListFileFilterCombo->Items().Add(p->iface->fileFilters.GetText(I));
        if (const int32_t Filters = ShellListFileFilterCombo->Items().Count(); Filters > 0) {
            const int32_t Chosen = p->iface->shellFilterIndex;
            ShellListFileFilterCombo->SetItemIndex(Chosen >= 0 && Chosen < Filters ? Chosen : 0);
            ShellListFileFilterCombo->OnChange(ShellListFileFilterCombo);
        }
        ShellTree->SetShellList(ShellList);
        const char* Folder = p->iface->selectedFolder.getString();
        if (Folder && *Folder && GetFileAttributesA(Folder) != INVALID_FILE_ATTRIBUTES)
            ShellTree->SetSelectedPathName(Folder);
    }
    UpdateTabControls();
    if (p && p->iface) {
        p->iface->reopen.maximumLength = 15;
        p->iface->reopen.ReadFromRegistry(ZelRegistryReopen, 0, 15);
        BuildReopenMenu(p->iface->reopen);
        NVOpenDialog->FormWidth = p->iface->openDialogWidth;
        NVOpenDialog->FormHeight = p->iface->openDialogHeight;
        NVSaveDialog->FormWidth = p->iface->saveDialogWidth;
        NVSaveDialog->FormHeight = p->iface->saveDialogHeight;
    }

    // Splitters from the stored sizes.
    int ResultsHeight = p && p->iface ? p->iface->horzSplit1Position : 150;
    HorzSplit1->SetPosition(HorzSplit1->Extent() - ResultsHeight);
    for (TNVSplitter* S : {ResultsMessageSplit, ResultsTreeViewSplit, StylesTreeViewSplit}) {
        S->SetPaneMinSize(0, 200);
        S->SetPaneMinSize(1, 100);
        ApplyMessageMemoWidth(S);
    }
    if (p && p->iface) {
        ScratchSplitter->SetProportion(p->iface->paneProportions[0]);
        StructureSplitter->SetProportion(p->iface->paneProportions[1]);
    }
    EditorSplitPanel->SetPaneMinSize(1, 0);
    EditorSplitPanel->SetProportion(1.0);
    EditorSplitPanel->SetPaneMinSize(0, 50);
    WebSplitter->SetPaneMinSize(1, 0);
    WebSplitter->SetProportion(1.0);
    WebSplitter->SetPaneMinSize(0, 200);
    if (p && p->iface)
        VertSplit1->SetPosition(p->iface->paneSize1);

    if (Bit(F(), 14))
        SetFormWindowState(this, 2);
    // Idle processing needs a focused control: the editor has it from the start.
    SetActiveControl(HSMemo);
    LayoutReady = 1;
    ArrangePanels(10);
    Commands->Attach();
    SetSplashStatus("Exiting main form constructor...");
}

bool TZELQEForm::PrepareNextView() {
    switch (ViewsPrepared++) {
    case 0:
        ResultsListView->HandleNeeded();
        return true;
    case 1:
        // The shell's picture list is slow to make the first time; only the list of open
        // documents shows it.
        AttachSystemImageList();
        if (SystemImageList)
            OpenedListView->SetSmallImageHandle(SystemImageList);
        return true;
    default:
        ViewsPrepared = -1;
        return false;
    }
}

void TZELQEForm::LinkToCore() {
    TEditorLink& L = EditorLink();
    L.MainFormHandle = [this]() -> HWND { return HandleAllocated() ? Handle() : nullptr; };
    L.ShowMessageBox = [this](const std::string& Text, const std::string& Caption, int32_t Flags) {
        return ShowMessageBox(Text, Caption, Flags);
    };
    L.SetStatusText = [this](const std::string& Text) { SetStatusText(Text); };
    L.GetStatusText = [this] { return StatusText(); };
    L.ShowResultCounts = [this](fileinfoclass*) { ShowResultCounts(); };
    L.ShowResults = [this](fileinfoclass* Doc, int32_t Flags) {
        RefreshResults(Doc, Flags);
        if ((Flags & 16) && ResultsPageControl->ActivePage() == MessagesSheet)
            ShowResultCounts();
    };
    L.GetCurrentFileInfo = [this] { return GetCurrentFileInfo(); };
    L.ShowTab = [this](TTabControl* Tabs, int32_t Index) { SelectTab(Tabs, Index, 0); };
    L.RefreshTab = [this](fileinfoclass* Doc) {
        if (Doc && Doc->documentList)
            UpdateTab(GetActiveTabControl(), Doc->documentList->find(Doc));
    };
    L.AddNewFileTab = [this](const std::string& Name) { AddNewFileTab(nullptr, Name.c_str(), 0); };
    L.CSSParser = [this]() -> TSimpleParser* { return CSSParser; };
    L.BringToFront = [this] { BringFormToFront(this, BringAll); };
    L.CloseALLFiles = [this] { return CloseALLFiles(1) == 0; };
    L.ShowMessagesPanel = [this](bool Validated) { ShowHintPanels(Validated); };
    L.ClearMessageText = [this] {
        MessageSource->SetROnly(false);
        MessageSource->LoadFromString("");
        MessageSource->SetModified(false);
        MessageSource->SetROnly(true);
    };
    L.ClearResultsViews = [this](fileinfoclass* Doc) {
        // The record's messages go: nothing may keep pointing at them.
        bool Emptied = false;
        if (LastSelectedMessage && LastSelectedMessage->owner == Doc)
            LastSelectedMessage = nullptr;
        SelectionGuard = 1;
        for (THSTree* T : {ResultsTreeView, StyleMessagesTreeView}) {
            bool Shows = false;
            for (THSTreeNode* N = T->Items().GetFirstNode(); N && !Shows; N = N->GetNext())
                if (auto* M = static_cast<msginfoclass*>(N->Data()))
                    Shows = M->owner == Doc;
            if (Shows) {
                T->Items().Clear();
                LastSelectedTreeNode = nullptr;
                Emptied = true;
            }
        }
        SelectionGuard = 0;
        if (ResultsListView->Tag() == reinterpret_cast<intptr_t>(Doc)) {
            ResultsListView->Clear();
            ResultsListView->SetTag(0);
            Emptied = true;
        }
        if (Emptied && EditorLink().ClearMessageText)
            EditorLink().ClearMessageText();
    };
}

void TZELQEForm::SetHints() {
    for (const auto& [Name, Hint] : MenuHints())
        if (TMenuItem* I = Item(Name))
            I->SetHint(Hint);
}

fileinfoclass* TZELQEForm::GetCurrentFileInfo() {
    TTabControl* Tabs = GetActiveTabControl();
    if (!Tabs)
        return nullptr;
    auto* Binding = reinterpret_cast<tabinfoclass*>(Tabs->Tag());
    if (!Binding || !Binding->documents)
        return nullptr;
    int Index = Tabs->TabIndex();
    auto* Doc = static_cast<fileinfoclass*>(Binding->documents->at(Index));
    if (Doc)
        Doc->tabIndex = Index;
    return Doc;
}

TTabControl* TZELQEForm::GetActiveTabControl() {
    return ActiveEditorMemo ? reinterpret_cast<TTabControl*>(ActiveEditorMemo->Tag()) : nullptr;
}

int TZELQEForm::SetStatusText(const std::string& Text) {
    return SetStatusText(Text, std::string());
}

int TZELQEForm::SetStatusText(const std::string& Done, const std::string& KeptNote) {
    const std::string Line =
        KeptNote.empty() ? Done : Done + " Files kept beside it: point here to see them.";
    // The hint window shows the part before the bar, the status line the part after it: the line
    // keeps its own words while the pointer rests on it.
    StatusBar->SetHint(KeptNote.empty() ? std::string() : Done + " " + KeptNote + "|" + Line);
    StatusBar->SetShowHint(!KeptNote.empty());
    StatusBar->SetPanelText(kTextPanel, Line);
    StatusBar->Update();
    return 1;
}

std::string TZELQEForm::StatusText() const {
    return StatusBar->Panels[kTextPanel].Text;
}

void TZELQEForm::FormShow(TObject*) {
    if (Closing())
        return;
    WindowShown = 1;
    if (p && p->iface && (p->iface->flags & IfMaximised))
        SetFormWindowState(this, 2);
    ResultsPageControl->SetActivePage(MessagesSheet);
    ShowHintPanels(false);
    ResourcePageControl->SetActivePage(ShellTabSheet);
    FocusEditor();
}

TCustomMemoSource* TZELQEForm::ActiveEditorSource() const {
    return ActiveEditorMemo ? ActiveEditorMemo->GetSource() : nullptr;
}

void TZELQEForm::FocusEditor() {
    if (ActiveEditorMemo && HandleAllocated() && IsWindowVisible(Handle()))
        SafeSetFocus(ActiveEditorMemo);
}

void TZELQEForm::HelpAboutZELClick(TObject*) {
    std::string Version = "?";
    if (Engine.ZELGetString3)
        if (const char* V = Engine.ZELGetString3(17000))
            Version = V;
    ShowMessageBox("ZEL Orvalent Lite v3.00 (v3.0000, DLL v" + Version +
                       ")\n\nAn editor that checks web documents as they are written.",
                   "Orvalent: About ZEL Orvalent Lite...", BoxInformation | BoxNotInStatus);
}

void TZELQEForm::HelpDebuggingClick(TObject*) {
    if (TCustomMemoSource* Source = ActiveEditorSource())
        Source->GoToBookmark(100);
}

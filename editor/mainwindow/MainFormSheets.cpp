// The main window's further sheets: the resource window's list of open documents, its structure
// view and structure tree; the results area's Structure and Scratch sheets; and the pop-up menus of
// those views; and what the structure views show of a validation. The sheets are made with the
// window and kept out of sight as the features step says; a setting that shows one finds it laid
// out.
#include "editor/mainwindow/MainForm.h"

#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/ListView.h"
#include "shellcontrols/ShellSplitter.h"
#include "engine/include/ZelValidator.h"

void TZELQEForm::BuildPanePopups() {
    auto Popup = [this](const char* Name) {
        auto* M = new TPopupMenu(this);
        M->SetName(Name);
        return M;
    };
    GenericMemoPopup = Popup("GenericMemoPopup");
    ShellListPopupMenu = Popup("ShellListPopupMenu");
    OpenedPopupMenu = Popup("OpenedPopupMenu");
    LinkInfoPanelPopupMenu = Popup("LinkInfoPanelPopupMenu");
    SpellCheckPopupMenu = Popup("SpellCheckPopupMenu");
    struct TRow {
        TPopupMenu* Menu;
        const char* Name;
        const char* Caption;
        const char* Handler; // published by the window
    };
    const TRow Rows[] = {
        {GenericMemoPopup, "GenericMemoPopupCut", "Cu&t", "EditCutClick"},
        {GenericMemoPopup, "GenericMemoPopupCopy", "&Copy", "EditCopyClick"},
        {GenericMemoPopup, "GenericMemoPopupPaste", "&Paste", "EditPasteClick"},
        {GenericMemoPopup, "GenericMemoPopupSelectAll", "Select &All", "EditSelectAllClick"},
        {GenericMemoPopup, "GenericMemoPopupN1", "-", nullptr},
        {GenericMemoPopup, "GenericMemoPopupPrint", "&Print...", "FilePrintClick"},
        {ShellListPopupMenu, "ShellListRefresh", "&Refresh", "ShellListRefreshClick"},
        {ShellListPopupMenu, "ShellListNewFolder", "&New Folder", "ShellListNewFolderClick"},
        {OpenedPopupMenu, "OpenedValidateAll", "Validate &All", "ToolsValidateAllClick"},
        {OpenedPopupMenu, "OpenedRefresh", "&Refresh", "OpenedRefreshClick"},
        {LinkInfoPanelPopupMenu, "LinkInfoPanelNetworkOptions", "&Network Options",
         "LinksNetworkOptionsBtnClick"},
        {SpellCheckPopupMenu, "SpellCheckPopupSpellCheck", "S&pell Check...", "SpellCheckClick"},
        {SpellCheckPopupMenu, "SpellCheckPopupSpellCheckAll", "Spell Check &All...", "SpellCheckAllClick"},
        {SpellCheckPopupMenu, "SpellCheckPopupN1", "-", nullptr},
        {SpellCheckPopupMenu, "SpellCheckPopupConfiguration", "Spell Check &Configuration...",
         "SpellCheckConfigurationClick"},
    };
    for (const TRow& R : Rows)
        AddMenuItem(R.Menu->Items(), R.Name, R.Caption, 0,
                    R.Handler ? TNotifyEvent(PublishedMethod(R.Handler)) : nullptr);
    GenericMemoPopup->OnPopup = PublishedMethod("GenericMemoPopupPopup");
}

// The list follows the documents by itself; Refresh only makes sure of it.
void TZELQEForm::OpenedRefreshClick(TObject*) {
    OpenedListStale = true;
    FillOpenedList();
}

void TZELQEForm::BuildResourceSheets() {
    OpenedListView = new TListView(this);
    OpenedListView->SetName("OpenedListView");
    OpenedListView->SetParent(OpenedTabSheet);
    OpenedListView->SetAlign(TAlign::alClient);
    OpenedListView->SetColumns({{"Name", 140}, {"Folder", 400}});
    OpenedListView->SetPopupMenu(OpenedPopupMenu);
    OpenedListView->OnClick = PublishedMethod("OpenedListViewClick");
    OpenedListView->OnColumnClick = PublishedTypedMethod<int>("OpenedListViewColumnClick");
    StructureMemo2 =
        AddMemo(Structure2Sheet, "StructureMemo2", p && p->vol ? p->vol->structureSource : nullptr);
    StructureMemo2->SetWordWrap(true);
    StructureMemo2->OnMouseUp =
        PublishedTypedMethod<TMouseButton, TShiftState, int, int>("StructureMemo2MouseUp");
    StructureTree = new THSTree(this);
    StructureTree->SetName("StructureTree");
    StructureTree->SetParent(TreeStructureTabSheet);
    StructureTree->SetAlign(TAlign::alClient);
    ResourcePageControl->OnChange = PublishedMethod("ResourcePageControlChange");
}

void TZELQEForm::BuildStructureSheet() {
    // The hint runs across the sheet, above the list and the memo it speaks of.
    StructurePanel =
        AddHintPanel(StructureSheet, "StructurePanel",
                     "You must first validate the document (F6 or click here) to see the structure.");
    StructurePanel->SetAlign(TAlign::alTop);
    StructurePanel->SetHeight(24);
    StructureSplitter = AddSplitter(StructureSheet, "StructureSplitter", TNVSplitterStyle::nvstVertical);
    TagCountListView = new TListView(this);
    TagCountListView->SetName("TagCountListView");
    TagCountListView->SetParent(StructureSplitter->GetPane(0));
    TagCountListView->SetAlign(TAlign::alClient);
    TagCountListView->SetColumns({{"Tag", 120}, {"Opened", 60}, {"Closed", 60}});
    TagCountListView->OnColumnClick = PublishedTypedMethod<int>("TagCountListViewColumnClick");
    StructureMemo = AddMemo(StructureSplitter->GetPane(1), "StructureMemo",
                            p && p->vol ? p->vol->structureSource : nullptr);
}

void TZELQEForm::BuildScratchSheet() {
    ScratchSplitter = AddSplitter(ScratchSheet, "ScratchSplitter", TNVSplitterStyle::nvstVertical);
    ScratchPad1Memo =
        AddMemo(ScratchSplitter->GetPane(0), "ScratchPad1Memo", p && p->vol ? p->vol->scratchPad1 : nullptr);
    ScratchPad2Memo =
        AddMemo(ScratchSplitter->GetPane(1), "ScratchPad2Memo", p && p->vol ? p->vol->scratchPad2 : nullptr);
}

void TZELQEForm::ShowStructure(fileinfoclass* Doc) {
    if (Closing())
        return;
    // Every validation leaves the document's structure listing with its results; it is read once a
    // structure sheet is the one its pane shows (choosing a sheet comes back here). Without results,
    // or while neither sheet is chosen, both structure memos show the hint.
    const bool Validated = Doc && Doc->resultsHandle >= 0;
    const bool Chosen = ResultsPageControl->ActivePage() == StructureSheet ||
                        ResourcePageControl->ActivePage() == Structure2Sheet;
    TCustomMemoSource* Listing = Validated && Chosen ? Doc->StructureListing() : nullptr;
    if (!Listing)
        Listing = p->vol->structureSource;
    for (THSMemo* M : {StructureMemo, StructureMemo2})
        if (M->GetSource() != Listing)
            M->SetSource(Listing);
    // The hint is words, which the resource window's narrow sheet would cut; the listing keeps the
    // lines of the page's tree.
    StructureMemo2->SetWordWrap(Listing == p->vol->structureSource);
    StructurePanel->SetVisible(!Validated);
    // The tag counts are read from the engine only for a sheet in sight; out of sight the list
    // forgets what it showed, as the engine may give the same handle to later results.
    const bool InSight = ResultsPageControl->ActivePage() == StructureSheet && HorzSplit1->Proportion() < 1.0;
    const int32_t Handle = Validated && InSight ? Doc->resultsHandle : -1;
    if (InSight && Doc == TagCountDocument && Handle == TagCountHandle)
        return;
    TagCountDocument = InSight ? Doc : nullptr;
    TagCountHandle = Handle;
    TagCountListView->BeginUpdate();
    TagCountListView->Clear();
    const int32_t Rows =
        Handle >= 0 && Engine.ZELGetIntegerEZ ? Engine.ZELGetIntegerEZ(Handle, ZELID_RESULT_TAGCOUNTROWS) : 0;
    for (int32_t Row = 1; Row <= Rows && Engine.ZELGetString2 && Engine.ZELGetInteger2EZ; ++Row) {
        const char* Name = Engine.ZELGetString2(Handle, ZELID_RESULTTAGCOUNTTAGNAME, Row);
        if (!Name)
            break;
        TagCountListView->Add(
            {Name, std::to_string(Engine.ZELGetInteger2EZ(Handle, ZELID_RESULTTAGCOUNTOPEN, Row)),
             std::to_string(Engine.ZELGetInteger2EZ(Handle, ZELID_RESULTTAGCOUNTCLOSE, Row))},
            nullptr);
    }
    TagCountListView->EndUpdate();
}

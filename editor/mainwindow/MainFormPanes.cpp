// The main window's further panes and their helpers: the resource window's shell views, the Links
// sheet, the system's small icons, the spell checker, the validation-mode menu and the bindings of
// the view set-up helpers.
#include <algorithm>

#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextEncoding.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineDialogs.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/PathHelpers.h"
#include "editor/core/ViewSetup.h"
#include "editor/core/ListView.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/ToolbarPictures.h"
#include "framework/ui/ImgList.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellSplitter.h"
#include "shellcontrols/ShellTree.h"
#include "editor/mainwindow/SpellChecking.h"

#include <shellapi.h>

void TZELQEForm::AttachSystemImageList() {
    // The shell's file information needs COM on this thread, whenever it is first asked for.
    NVOleNeeded();
    SHFILEINFOA Info{};
    auto List = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON));
    if (Info.hIcon)
        DestroyIcon(Info.hIcon);
    if (!List)
        return;
    // The list belongs to the system: shared, never destroyed here.
    SystemImageList = List;
}

void TZELQEForm::BuildShellPane() {
    HorzSplit2 = AddSplitter(ShellTabSheet, "HorzSplit2", TNVSplitterStyle::nvstHorizontal);
    HorzSplit2->OnChange = PublishedMethod("HorzSplit2Change");
    ShellTree = new TNVShellTree(this);
    ShellTree->SetName("ShellTree");
    ShellTree->SetParent(HorzSplit2->GetPane(0));
    ShellTree->SetAlign(TAlign::alClient);
    ShellListTopPanel = new TPanel(this);
    ShellListTopPanel->SetName("ShellListTopPanel");
    ShellListTopPanel->SetParent(HorzSplit2->GetPane(1));
    ShellListTopPanel->SetHeight(24);
    ShellListTopPanel->SetAlign(TAlign::alTop);
    ShellListTopPanel->SetBevelOuter(TBevelCut::bvNone);
    ShellListFileFilterCombo = new TComboBox(this);
    ShellListFileFilterCombo->SetName("ShellListFileFilterCombo");
    ShellListFileFilterCombo->SetParent(ShellListTopPanel);
    ShellListFileFilterCombo->SetStyle(TComboBoxStyle::csDropDownList);
    ShellListFileFilterCombo->SetAlign(TAlign::alClient);
    ShellList = new TNVShellList(this);
    ShellList->SetName("ShellList");
    ShellList->SetParent(HorzSplit2->GetPane(1));
    ShellList->SetAlign(TAlign::alClient);
    ShellList->SetViewStyle(TNVViewStyle::vsReport);
    ShellList->SetMultiSelect(true);
    ShellList->SetPopupMenu(ShellListPopupMenu);
    // One folder opens in place (the list never asks then); the files of a selection open in the
    // editor, each in a tab of its own, in the list's order.
    ShellList->OnDblClickOpen = PublishedTypedMethod<bool&>("ShellListDblClickOpen");
    ShellListFileFilterCombo->OnChange = PublishedMethod("ShellListFileFilterComboChange");
    ShellListFileFilterCombo->OnEnter = PublishedMethod("ShellListFileFilterComboEnter");
    ShellListFileFilterCombo->OnExit = PublishedMethod("ShellListFileFilterComboExit");
    ShellListFileFilterCombo->OnKeyPress = PublishedTypedMethod<char&>("ShellListFileFilterComboKeyPress");
    ShellListFileFilterCombo->OnDropDown = PublishedMethod("ShellListFileFilterComboDropDown");
    ShellListTopPanel->OnResize = PublishedMethod("ShellListTopPanelResize");
}

void TZELQEForm::BuildLinksSheet() {
    LinksListView = new TListView(this);
    LinksListView->SetName("LinksListView");
    LinksListView->SetParent(LinksSheet);
    LinksListView->SetAlign(TAlign::alClient);
    LinksListView->ReadOnly = true;
    LinksListView->RowSelect = true;
    LinksListView->SetColumns({{"Result", 90}, {"Link", 300}, {"Absolute", 400}});
    LinksListView->SetPopupMenu(ResultsPopupMenu);
    LinksListView->OnSelectItem = [this](TObject* S, int I, bool Sel) { LinksListViewSelectItem(S, I, Sel); };
    LinksListView->OnDblClick = PublishedMethod("LinksListViewDblClick");
    LinksListView->OnColumnClick = PublishedTypedMethod<int>("LinksListViewColumnClick");
    // The link information panel below the list (shown by the view setting).
    LinksPanel = new TPanel(this);
    LinksPanel->SetName("LinksPanel");
    LinksPanel->SetParent(LinksSheet);
    LinksPanel->SetHeight(36);
    LinksPanel->SetAlign(TAlign::alBottom);
    LinksPanel->SetBevelOuter(TBevelCut::bvNone);
    LinksPanel->SetVisible(false);
    auto AddLabel = [this](const char* Name, const char* Caption, int Top) {
        auto* Title = new TLabel(this);
        Title->SetParent(LinksPanel);
        Title->SetCaption(Caption);
        Title->SetBounds(4, Top, 56, 16);
        auto* L = new TLabel(this);
        L->SetName(Name);
        L->SetAutoSize(false);
        L->SetParent(LinksPanel);
        L->SetBounds(64, Top, 0, 16);
        return L;
    };
    LinkLabel = AddLabel("LinkLabel", "Link:", 2);
    AbsoluteLabel = AddLabel("AbsoluteLabel", "Absolute:", 18);
    LinksPanel->SetPopupMenu(LinkInfoPanelPopupMenu);
    // Two buttons at the panel's right end: the engine's network options and the sheet's help.
    TSpeedButton* Network = AddButton(LinksPanel, "LinksNetworkOptionsBtn", 0, 5, 25, "Network Options",
                                      PublishedMethod("LinksNetworkOptionsBtnClick"));
    TSpeedButton* Help =
        AddButton(LinksPanel, "LinksHelpBtn", 0, 5, 25, "Help", PublishedMethod("LinksHelpBtnClick"));
    for (TSpeedButton* B : {Network, Help})
        if (!DrawButtonPicture(B->Name(), B->Glyph()))
            B->SetCaption(B == Help ? "?" : "N");
    // The addresses run to the buttons, which cut a longer one.
    LinksPanel->OnResize = [this, Network, Help](TObject*) {
        const int W = LinksPanel->Width();
        Network->SetLeft(std::max(64, W - 58));
        Help->SetLeft(std::max(92, W - 30));
        for (TLabel* L : {LinkLabel, AbsoluteLabel})
            L->SetWidth(std::max(0, W - 64 - 62));
    };
    LinksPanel->OnResize(LinksPanel);
    LinksPanel2 =
        AddHintPanel(LinksSheet, "LinksPanel2",
                     "You must first validate the document (F6 or click here) to extract the links.");
    LinksPanel2->SetVisible(false);
}

void TZELQEForm::LinksNetworkOptionsBtnClick(TObject*) {
    OpenValidatorOptions(0, 1, 0);
}

void TZELQEForm::LinksHelpBtnClick(TObject*) {
    if (Commands)
        Commands->HelpPage("resultswindowlinkstab.html");
}

void TZELQEForm::LinksListViewSelectItem(TObject*, int Index, bool Selected) {
    if (!Selected || Closing())
        return;
    if (LinksListView->Columns().size() > 2) {
        LinkLabel->SetCaption(LinksListView->ItemText(Index, 1));
        StrStore Absolute(LinksListView->ItemText(Index, 2).c_str());
        Absolute.decodeEntities();
        Absolute.urlDecode(1);
        AbsoluteLabel->SetCaption(Absolute.getString() ? Absolute.getString() : "");
    }
    if (fileinfoclass* Doc = GetCurrentFileInfo())
        Doc->ShowLinks(1);
}

void TZELQEForm::LinksListViewDblClick(TObject*) {
    static std::string Previous;
    fileinfoclass* Doc = GetCurrentFileInfo();
    int Sel = LinksListView->Selected();
    if (!Doc || !Doc->memoSource || Sel < 0)
        return;
    std::string Link = LinksListView->ItemText(Sel, 1);
    bool Again = Link == Previous;
    Previous = Link;
    TSearchOptions& O = *GetSearchOptions();
    O.TextToFind = Link;
    O.Scope = TSearchScope::ssGlobal;
    O.CaseSensitive = true;
    O.Origin = TSearchOrigin::soEntireScope;
    O.WholeWordsOnly = false;
    O.ShowNotFound = true;
    if (Again)
        Doc->memoSource->FindNext();
    else
        Doc->memoSource->Find();
    FocusEditor();
    SetStatusText("Press F3 to find the next matching link (if any).");
}

void TZELQEForm::ResultsListViewColumnClick(TObject*, int Column) {
    if (Closing())
        return;
    if (fileinfoclass* Doc = GetCurrentFileInfo())
        Doc->SortResults(Column, 1);
}

void TZELQEForm::CreateSpellChecker() {
    std::string Folder =
        p && p->vol && p->vol->programFolder.getString() ? p->vol->programFolder.getString() : "";
    SpellChecker = CreateEditorSpellChecker(this, Folder);
    BindEditorSpellEvents(SpellChecker, [this](const std::string& Text, bool Failed) {
        ShowMessageBox(Text, "Orvalent: Spell Check", Failed ? BoxStop : BoxInformation);
    });
}

void TZELQEForm::SpellCheckClick(TObject*) {
    QXSpellCheckInForm(1);
}

void TZELQEForm::SpellCheckAllClick(TObject*) {
    QXSpellCheckInForm(2);
}

void TZELQEForm::SpellCheckConfigurationClick(TObject*) {
    ConfigureSpellChecker("", 2);
}

THSMemo* TZELQEForm::MemoToSpellCheck() {
    // A scratch pad or another writable memo the user works in is checked; a read-only one is not
    // chosen over the editor.
    if (auto* Focused = dynamic_cast<THSMemo*>(ActiveControl()))
        if (Focused == ActiveEditorMemo || (Focused->GetSource() && !Focused->GetSource()->GetReadOnly()))
            return Focused;
    return ActiveEditorMemo;
}

int TZELQEForm::CanSpellCheck(THSMemo* Memo, int32_t Flags) {
    if (!(Flags & 3))
        return -1;
    if (Flags & 2)
        Memo = MemoToSpellCheck();
    TCustomMemoSource* Source = Memo ? Memo->GetSource() : nullptr;
    // A page whose characters are not told by their bytes is read-only, and its check is offered all
    // the same: the check says why it cannot read that page.
    int Result = Source && (!Source->GetReadOnly() || !Source->FileEncoding().UntoldCharset.empty()) ? 1 : 0;
    if ((Flags & 2) && Result == 1 && Source->GetStrCount() < 1)
        Result = 0;
    return Result;
}

bool TZELQEForm::ToolWindowShortCut(WORD Key, TShiftState Shift, TMenu* ToolMenu) {
    // While a modal window runs this window is disabled, and its shortcuts wait with it.
    if (Closing() || !HandleAllocated() || !IsWindowEnabled(Handle()) || !IsWindowVisible(Handle()))
        return false;
    const TShiftState Mods = Shift & (ssShift | ssCtrl | ssAlt);
    if (Mods == ssAlt && Key == VK_F4)
        return false;
    if (Mods == ssAlt && ToolMenu)
        for (int I = 0; I < ToolMenu->Items()->Count(); ++I) {
            const TMenuItem* Top = ToolMenu->Items()->Items(I);
            if (Top->Visible() && Top->Enabled() && IsAccel(Key, Top->Caption()))
                return false;
        }
    // The command runs as from here: the boxes and dialogs it opens belong to this window, which
    // they disable, and the keyboard is the editor's again after it.
    if (Menu() && Menu()->Items()->FindShortCut(::ShortCut(Key, Mods)))
        SetForegroundWindow(Handle());
    return IsShortCut(Key, Shift);
}

bool TZELQEForm::IsShortCut(WORD Key, TShiftState Shift) {
    if (TForm::IsShortCut(Key, Shift))
        return true;
    // Find Again is disabled until something was searched for, and the editor's own F3 would then
    // search for nothing and call the empty text not found: the status line says what to do.
    auto Matches = [&](TMenuItem* I) {
        return I && I->ShortCut() == ::ShortCut(Key, Shift & (ssShift | ssCtrl | ssAlt));
    };
    if (TMenuItem* Again = Item("SearchFindAgain");
        Matches(Again) && GetSearchOptions()->TextToFind.empty() && dynamic_cast<THSMemo*>(ActiveControl())) {
        SetStatusText("There is nothing to find again. Find (Ctrl+F) starts a search.");
        return true;
    }
    // Spell Check is disabled on an empty document, and a disabled item takes no key: its F7 would
    // do nothing at all, so the status line says why.
    TMenuItem* Spell = Item("ToolsSpellCheck");
    if (!Matches(Spell) || Spell->Enabled())
        return false;
    THSMemo* Memo = MemoToSpellCheck();
    if (CanSpellCheck(Memo, 1) != 1 || Memo->GetSource()->GetStrCount() > 0)
        return false;
    SetStatusText("This document is empty. There is nothing to spell check.");
    return true;
}

int TZELQEForm::QXSpellCheckInForm(int32_t Flags) {
    if (Closing())
        return 2;
    // A request while a check runs (a stray F7 reaching this window under the spell dialog) only
    // shows that check's dialog: neither the tabs nor the check may change beneath it.
    if (ShowRunningSpellCheck(SpellChecker))
        return 0;
    TTabControl* Tabs = GetActiveTabControl();
    tabinfoclass* Binding = Tabs ? reinterpret_cast<tabinfoclass*>(Tabs->Tag()) : nullptr;
    if (!Binding)
        return ShowEngineCallError(-3, "QXSpellCheckInForm", "tabinfo is NULL");
    if (Flags & 2) {
        if (!Binding->documents)
            return ShowEngineCallError(-3, "QXSpellCheckInForm", "filearray is NULL");
        const int32_t Count = Binding->documents->count();
        for (int32_t I = 0; I < Count && !Closing(); ++I) {
            if (!Binding->documents->at(I))
                continue;
            SelectTab(Tabs, I, 0);
            QXSpellCheckInForm(1 | (Flags & 4));
            if (I + 1 < Count && SpellCheckCancelled(SpellChecker) &&
                ShowMessageBox("Cancel all remaining spell checks?",
                               "Orvalent: Cancel Remaining Spell Checks?", BoxQuestion) == IDYES)
                break;
        }
        return 0;
    }
    THSMemo* Memo = MemoToSpellCheck();
    if (!Memo)
        return -4;
    TCustomMemoSource* Source = Memo->GetSource();
    if (!Source)
        return -4;
    // The checker reads a page's bytes as letters and changes words by them: in a page whose
    // characters are not told by their bytes it would take bytes inside characters for words.
    if (const std::string Refusal = UntoldCharactersRefusal(Source->FileEncoding(), "check the spelling of");
        !Refusal.empty()) {
        ShowMessageBox(Refusal + " Nothing was changed.", "Orvalent: Cannot Spell Check", BoxStop);
        return 0;
    }
    if (Source->GetReadOnly()) {
        ShowMessageBox("Cannot spell check a read only document.", "Orvalent: Cannot Spell Check", BoxStop);
        return 0;
    }
    if (!SpellChecker)
        return 0;
    std::string Error = CheckMemoSpelling(SpellChecker, Memo, (Flags & 8) != 0, !(Flags & 4));
    if (!Error.empty())
        ShowMessageBox("The spell check stopped: " + Error, "Orvalent: Spell Check", BoxStop);
    if (!Closing())
        SafeSetFocus(Memo);
    return 0;
}

void TZELQEForm::BuildValidateModePopup() {
    TMenuItem* Root = ValidateModePopup->Items();
    while (Root->Count() > 0) {
        TMenuItem* It = Root->Items(Root->Count() - 1);
        Root->Remove(It);
        delete It;
    }
    auto Add = [this, Root](const std::string& Caption, int Tag) {
        auto* It = new TMenuItem(this);
        It->SetCaption(Caption);
        It->SetTag(Tag);
        It->OnClick = PublishedMethod("ValidateModeItemClick");
        Root->Add(It);
    };
    Add("&Normal", 0);
    int32_t Options = p && p->vol ? p->vol->optionsHandle : -1;
    if (Options < 0 || !Engine.ZELGetIntegerEZ)
        return;
    int32_t Version = Engine.ZELGetInteger3EZ ? Engine.ZELGetInteger3EZ(16000) : 0;
    int32_t Modes = Engine.ZELGetIntegerEZ(Options, 4005);
    if (Version >= 45091 && Modes > 1 && Engine.ZELGetString2)
        for (int32_t I = 1; I < Modes; ++I) {
            const char* Name = Engine.ZELGetString2(Options, 11000, I);
            if (Name && *Name)
                Add(Name, I);
        }
    if (Engine.ZELGetIntegerEZ(Options, 4006) & 1)
        Add("&Link check only", -2);
}

void TZELQEForm::ValidateModePopupPopup(TObject*) {
    ApplySettingsToControls(32);
}

void TZELQEForm::ValidateModeBtnClick(TObject*) {
    if (Closing())
        return;
    // The popup's own handler makes its items as it opens.
    POINT P;
    GetCursorPos(&P);
    ValidateModePopup->Popup(P.x, P.y);
}

void TZELQEForm::ValidateModeItemClick(TObject* Sender) {
    if (auto* It = dynamic_cast<TMenuItem*>(Sender))
        ValidateCurrentDocument(Sender, 1, static_cast<int>(It->Tag()));
}

void TZELQEForm::BindViewSetup() {
    TViewSetupHooks& H = ViewSetupHooks();
    H.EditorPopup = EditorPopupMenu;
    H.ResultsPopup = ResultsPopupMenu;
    H.ResultsTreeChange = [this](TObject* S, THSTreeNode* N) { ResultsTreeViewChange(S, N); };
    H.ResultsTreeClick = PublishedMethod("ResultsTreeViewClick");
    H.ResultsTreeRightClick = [this](TObject* S, THSTreeNode* N, TRightClickAction& A) {
        ResultsTreeViewRightClickNode(S, N, A);
    };
    H.SpellCheckerSetup = [this] { SetUpSpellChecker(SpellChecker); };
}

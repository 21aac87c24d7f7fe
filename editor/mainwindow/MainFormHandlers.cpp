// The main window's own events (its close keeps the session's state), its splitters' and its shell
// views', bound by the names a designer finds them under, and the commands of features this program
// does not have.
#include <string>

#include "controls/memo/Memo.h"
#include "editor/core/AppState.h"
#include "editor/core/FileAssociations.h"
#include "editor/core/Settings.h"
#include "editor/mainwindow/DragDropForms.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellSplitter.h"
#include "shellcontrols/ShellTree.h"

void TZELQEForm::FormActivate(TObject*) {
    if (!Closing())
        CheckChangedOnDisk(0);
}

void TZELQEForm::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool&) {
    // The speed bar and the panes need this much, and the editor, the results pane and the bar
    // between them this much height.
    if (NewWidth < 480)
        NewWidth = 480;
    if (NewHeight < 400)
        NewHeight = 400;
}

void TZELQEForm::FormDestroy(TObject*) {}

namespace {

BOOL CALLBACK FindEnabledWindow(HWND Window, LPARAM Found) {
    if (!IsWindowVisible(Window) || !IsWindowEnabled(Window))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Window;
    return FALSE;
}

} // namespace

void TZELQEForm::BringModalWindowForward() {
    // The thread's windows come in z-order, so the first enabled one is the modal window on top.
    HWND Modal = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindEnabledWindow, reinterpret_cast<LPARAM>(&Modal));
    if (Modal && Modal != Handle())
        SetForegroundWindow(Modal);
}

void TZELQEForm::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
    if (Closing())
        return;
    // While one of the program's modal windows runs (a Save As, a box) this window is disabled under
    // it, yet a close can still be posted to it. Closing now would ask its questions and open its
    // dialogs a second time beneath the one that runs: the close waits, and that window comes forward.
    if (HandleAllocated() && !IsWindowEnabled(Handle())) {
        CanClose = false;
        BringModalWindowForward();
        return;
    }
    TSessionState State;
    if (HandleAllocated()) {
        State.maximised = IsZoomed(Handle()) != 0;
        RECT R;
        GetWindowRect(Handle(), &R);
        State.left = R.left;
        State.top = R.top;
        State.width = R.right - R.left;
        State.height = R.bottom - R.top;
        State.haveBounds = !IsIconic(Handle());
    }
    State.haveProportions = true;
    State.proportions[0] = static_cast<float>(ScratchSplitter->Proportion());
    State.proportions[1] = static_cast<float>(StructureSplitter->Proportion());
    State.proportions[2] = static_cast<float>(EditorSplitPanel->Proportion());
    State.proportions[3] = static_cast<float>(WebSplitter->Proportion());
    State.editorFont = &HSMemo->Font();
    if (Commands && Commands->DropWindow) {
        State.haveDropWindow = true;
        State.dropTop = Commands->DropWindow->Top();
        State.dropLeft = Commands->DropWindow->Left();
    }
    State.haveDialogSizes = true;
    State.openDialogWidth = NVOpenDialog->FormWidth;
    State.openDialogHeight = NVOpenDialog->FormHeight;
    State.saveDialogWidth = NVSaveDialog->FormWidth;
    State.saveDialogHeight = NVSaveDialog->FormHeight;
    State.haveSelectedFolder = true;
    State.selectedFolder = ShellTree ? ShellTree->GetSelectedPathName() : std::string();
    // Closes every document with its questions (a refusal keeps the window) and stores the settings.
    CanClose = SaveSessionState(State) != 0;
}

void TZELQEForm::HorzSplit1Change(TObject*) {
    // Hidden results (proportion 1) keep the height they had.
    if (p && p->iface && HorzSplit1->Proportion() < 1.0 && LayoutReady)
        p->iface->horzSplit1Position = HorzSplit1->Extent() - HorzSplit1->Position();
}

void TZELQEForm::VertSplit1Change(TObject*) {
    if (p && p->iface && VertSplit1->SplitterWidth() != 0 && LayoutReady)
        p->iface->paneSize1 = VertSplit1->Position();
}

void TZELQEForm::HorzSplit2Change(TObject*) {
    if (p && p->iface && HorzSplit2->SplitterWidth() != 0 && LayoutReady)
        p->iface->paneSize2 = HorzSplit2->Position();
}

void TZELQEForm::ShellListDblClickOpen(TObject*, bool& Handled) {
    // One folder opens in place (the list never asks then); the files of a selection open in the
    // editor, each in a tab of its own, in the list's order.
    Handled = true;
    for (int I : ShellList->SelectedIndexes()) {
        TNVShListData* Item = ShellList->GetShListData(I);
        if (!Item || Item->IsFolder())
            continue;
        const std::string Path = Item->GetPathName();
        if (!Path.empty())
            AddNewFileTab(nullptr, Path.c_str(), 0);
    }
}

void TZELQEForm::ShellListFileFilterComboChange(TObject*) {
    // The masks of an entry stand between its parentheses.
    int I = ShellListFileFilterCombo->ItemIndex();
    std::string Entry = I >= 0 ? ShellListFileFilterCombo->Items().Strings(I) : std::string();
    size_t Open = Entry.find('('), Close = Entry.find(')', Open == std::string::npos ? 0 : Open);
    std::string Masks = Open != std::string::npos && Close != std::string::npos
                            ? Entry.substr(Open + 1, Close - Open - 1)
                            : std::string("*.*");
    for (char& C : Masks)
        if (C == ',')
            C = ';';
    ShellList->SetFileFilter(Masks);
    if (I >= 0 && p && p->iface)
        p->iface->shellFilterIndex = I;
}

void TZELQEForm::ViewRefreshResourceWindowClick(TObject* Sender) {
    ShellListRefreshClick(Sender);
}

void TZELQEForm::ResultsPopupCopyToClipboardClick(TObject*) {}
void TZELQEForm::ResultsPopupExportLinksClick(TObject*) {}
void TZELQEForm::LinksPlayBtnClick(TObject*) {}
void TZELQEForm::LinksStopBtnClick(TObject*) {}
void TZELQEForm::ResultsPopupResetLinkCacheClick(TObject*) {}
void TZELQEForm::TagCountListViewColumnClick(TObject*, int) {}
void TZELQEForm::LinksListViewColumnClick(TObject*, int) {}
void TZELQEForm::HSMemoExit(TObject*) {}

void TZELQEForm::SettingsMakeDefaultEditorClick(TObject*) {
    MakeDefaultEditor(Handle());
}

void TZELQEForm::SettingsMakeSourceViewerClick(TObject*) {}
void TZELQEForm::RestoreSourceViewerinInternetExplorer1Click(TObject*) {}
void TZELQEForm::WBHelpBtnClick(TObject*) {}
void TZELQEForm::ToolsValidateWithBatchWizardClick(TObject*) {}
void TZELQEForm::ToolsValidateAllWithBatchWizardClick(TObject*) {}
void TZELQEForm::FileOpenFromTheWebClick(TObject*) {}

void TZELQEForm::ViewWebBrowserClick(TObject*) {}
void TZELQEForm::WBOpenURLBtnClick(TObject*) {}
void TZELQEForm::WBStopButtonClick(TObject*) {}
void TZELQEForm::WBBackBtnClick(TObject*) {}
void TZELQEForm::WBForwardBtnClick(TObject*) {}
void TZELQEForm::WBRefreshBtnClick(TObject*) {}
void TZELQEForm::WBGoButtonClick(TObject*) {}
void TZELQEForm::ViewWBSourceBtnClick(TObject*) {}
void TZELQEForm::WBPreviewBtnClick(TObject*) {}
void TZELQEForm::ViewLinkInfoPanelClick(TObject*) {}
void TZELQEForm::MainResultsLocationPanelClick(TObject*) {}
void TZELQEForm::EditorDecorationPanelResize(TObject*) {}
void TZELQEForm::ShellListTopPanelResize(TObject*) {}
void TZELQEForm::ShellListFileFilterComboEnter(TObject*) {}
void TZELQEForm::ShellListFileFilterComboExit(TObject*) {}
void TZELQEForm::ShellListFileFilterComboKeyPress(TObject*, char&) {}
void TZELQEForm::ShellListFileFilterComboDropDown(TObject*) {}
void TZELQEForm::ResultsListViewResize(TObject*) {}
void TZELQEForm::OpenedListViewColumnClick(TObject*, int) {}
void TZELQEForm::FormKeyPress(TObject*, char&) {}
void TZELQEForm::TestTimerTimer(TObject*) {}
void TZELQEForm::HSMemoMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TZELQEForm::TabControl2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TZELQEForm::OpenComboKeyPress(TObject* Sender, char& Key) {
    if (Key == 13) {
        WBGoButtonClick(Sender);
        Key = 0;
    }
}

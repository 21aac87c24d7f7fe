// The main window's own events, its splitters' and its shell views', bound by the names a designer
// finds them under, and the commands of features this program does not have.
#include <string>

#include "editor/core/AppState.h"
#include "editor/core/FileAssociations.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellSplitter.h"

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

// The main window's open and save dialogs: made once, and the view of their file list (its style
// and sort column) kept from one showing to the next.
#include "editor/core/AppState.h"
#include "editor/core/Settings.h"
#include "editor/mainwindow/MainForm.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/OpenDialogForm.h"

namespace {

// Restores the stored view of a dialog's file list once its form shows: the view style (the
// details button pressed for the report style) and the sort column.
void ShowStoredListView(TNVFileDlg* Dialog, int32_t StoredStyle, int32_t SortColumn) {
    TNVFrmOpenDlg* Form = Dialog ? Dialog->Form() : nullptr;
    if (!Form)
        return;
    Form->SetView(SettingToViewStyle(StoredStyle));
    Form->ShellList()->SetSortColumn(SortColumn);
}

// The view style the list had when its form closed, as the setting keeps it.
void KeepListView(TNVFileDlg* Dialog, int32_t& StoredStyle) {
    if (TNVFrmOpenDlg* Form = Dialog ? Dialog->Form() : nullptr)
        StoredStyle = ViewStyleToSetting(static_cast<int32_t>(Form->ShellList()->ViewStyle()));
}

} // namespace

void TZELQEForm::BuildFileDialogs() {
    NVOpenDialog = new TNVOpenDlg(this);
    NVOpenDialog->SetName("NVOpenDialog");
    NVOpenDialog->OnFormShow = PublishedMethod("NVOpenDialogFormShow");
    NVOpenDialog->OnFormClose = PublishedMethod("NVOpenDialogFormClose");
    NVSaveDialog = new TNVSaveDlg(this);
    NVSaveDialog->SetName("NVSaveDialog");
    NVSaveDialog->OnFormShow = PublishedMethod("NVSaveDialogFormShow");
    NVSaveDialog->OnFormClose = PublishedMethod("NVSaveDialogFormClose");
}

void TZELQEForm::NVOpenDialogFormShow(TObject*) {
    if (p && p->iface)
        ShowStoredListView(NVOpenDialog, p->iface->openDialogViewStyle, p->iface->openDialogSortColumn);
}

void TZELQEForm::NVSaveDialogFormShow(TObject*) {
    if (p && p->iface)
        ShowStoredListView(NVSaveDialog, p->iface->saveDialogViewStyle, p->iface->saveDialogSortColumn);
}

void TZELQEForm::NVOpenDialogFormClose(TObject*) {
    if (p && p->iface)
        KeepListView(NVOpenDialog, p->iface->openDialogViewStyle);
}

void TZELQEForm::NVSaveDialogFormClose(TObject*) {
    if (p && p->iface)
        KeepListView(NVSaveDialog, p->iface->saveDialogViewStyle);
}

// The window's check of the current document against its file on disk: a file gone is told once,
// and a change is asked about once, as the editor options say.
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/FileInfo.h"
#include "editor/core/Settings.h"
#include "editor/mainwindow/FileCommandScope.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/core/FileName.h"
#include "framework/ui/MessageBox.h"

int TZELQEForm::CheckChangedOnDisk(int32_t Flags) {
    if (Closing())
        return 3;
    fileinfoclass* Doc = GetCurrentFileInfo();
    if (!Doc || !Doc->IsDiskFile())
        return 0;
    int32_t R = Doc->CheckChangedOnDisk(0);
    // A report asks nothing, and a command that runs relies on it.
    if (R == 1 && (Flags & 1))
        return 1;
    if (FileCommandsRunning > 0) {
        if (R == 1 || R == 2)
            DiskCheckHeldBack = true;
        return 0;
    }
    TFileCommandScope Asking(*this);
    if (R == 2) {
        // Each document is told once that its file has gone: the record forgets the file's time
        // before the box shows, and a record without it has been told.
        if (!Doc->KnowsFileTime())
            return 0;
        Doc->CheckChangedOnDisk(1);
        ::ShowMessageBox(
            "Warning! Document " + ShownFileName(Doc->GetName(2 | 4)) +
                " no longer exists on disk. It may have been deleted, renamed, moved, or, if this is a "
                "document on a networked drive, the network connection may have failed.",
            "Orvalent: Warning", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
        return 0;
    }
    if (R != 1)
        return 0;
    // One question for one change. Only the question is remembered: the editor's text still
    // stems from the file as it was read, so a save over the change asks first.
    if (Doc->DiskChangeTold())
        return 0;
    Doc->NoteDiskChangeTold();
    const int32_t Reaction = p && p->config ? p->config->unstored[1] : 1;
    if (Reaction == 3)
        return 0;
    // The text in the editor is replaced only when the user agrees, even when it has no changes.
    // The question says what each answer keeps, so its Yes needs no second question.
    const bool Edited = Doc->memoSource->Modified();
    if (Reaction == 1 &&
        ShowMessageBox("Document " + ShownFileName(Doc->GetName(2 | 4)) +
                           " has changed on disk. Reload?\n\n" +
                           (Edited ? "Yes: the editor shows the text on disk, and your changes in the editor "
                                     "are lost.\nNo: the editor keeps your changes; "
                                   : "Yes: the editor shows the text on disk.\nNo: the editor keeps the text "
                                     "it shows; ") +
                           "the file keeps the text on disk until you save, and saving asks before it "
                           "replaces it.",
                       "Orvalent: Reload?", BoxQuestion | BoxNotInStatus) != IDYES)
        return 0;
    return ReloadDocument(Doc, Reaction == 1) == 0 ? 2 : 0;
}

// The Tools menu: the engine's text tools on the current document, undoing the last tool,
// converting a file, viewing outside, and the outside style-sheet editor.
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/FileInfo.h"
#include "editor/core/JobRunners.h"
#include "editor/core/PathHelpers.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "engine/utils/QXRegistryEx.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/ShellExec.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "shellcontrols/FileDialogs.h"

namespace {

constexpr uint32_t OptSaveBeforeOutside = 0x800;
constexpr const char* SaveTail =
    " Do you want to save this document now? (You can enable automatic saving in the "
    "Editor Options so that this question is not asked.)";

bool SavedAndUnchanged(fileinfoclass* Doc) {
    return Doc && Doc->IsDiskFile() && !(Doc->memoSource && Doc->memoSource->Modified());
}

std::string FileNameOf(fileinfoclass* Doc) {
    const char* Name = Doc ? Doc->GetName(2) : nullptr;
    return Name ? Name : "";
}

bool HasExtension(const std::string& Path) {
    const size_t Dot = Path.find_last_of('.');
    const size_t Slash = Path.find_last_of("\\/:");
    return Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash) && Dot + 1 < Path.size();
}

// The outside style-sheet editor's program, from its registry entries; empty when it is not installed.
std::string FindStylewright() {
    StrStore Found;
    {
        QXRegistryEx Reg(0);
        Reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (Reg.OpenKeyReadOnly("SOFTWARE\\Kestrel\\Stylewright"))
            Reg.ReadString("CurrentProVersion", &Found, 0);
    }
    if (Found.isEmpty()) {
        QXRegistryEx Reg(0);
        Reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (Reg.OpenKeyReadOnly("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Stylewright2.exe"))
            Reg.ReadString("", &Found, 0);
    }
    return Found.getString() ? Found.getString() : "";
}

} // namespace

void TMainCommands::RunToolCommand(int32_t Tool) {
    RunTool(Tool, ToolTakeOutput);
}

int TMainCommands::SaveForOutsideProgram(const char* Question) {
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    if (!Doc)
        return 0;
    if (!SavedAndUnchanged(Doc)) {
        bool Save = p && p->config && (p->config->flags & OptSaveBeforeOutside);
        if (!Save)
            Save = Application->MessageBox(
                       "\"" + std::string(Doc->GetName(0x200)) + "\"" + Question + SaveTail,
                       "Orvalent: Save Now?", MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
        if (!Save)
            return 0;
        Form->FileSaveClick(nullptr);
        Doc = Form->GetCurrentFileInfo();
    }
    return SavedAndUnchanged(Doc) ? 1 : 0;
}

void TMainCommands::ViewExternalBtnClick() {
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    if (!Doc)
        return;
    if (!(SavedAndUnchanged(Doc) && HasExtension(FileNameOf(Doc))) &&
        !SaveForOutsideProgram(" must be saved before viewing."))
        return;
    Doc = Form->GetCurrentFileInfo();
    const std::string Path = FileNameOf(Doc);
    if (!HasExtension(Path)) {
        Form->ShowMessageBox(
            "This file must have a file extension before Windows knows how to view it with an "
            "external viewer.",
            "Orvalent: File Extension Required", BoxInformation);
        return;
    }
    OpenDocument(Form->Handle(), ("file://" + Path).c_str());
}

void TMainCommands::ValidateStyleSheetwithStylewright1Click() {
    if (!SaveForOutsideProgram(" must be saved before validating."))
        return;
    const std::string Path = FileNameOf(Form->GetCurrentFileInfo());
    const std::string Program = FindStylewright();
    if (Program.empty()) {
        Form->ShowMessageBox("This feature requires Stylewright Pro 2.0 or greater. A compatible version of "
                             "Stylewright was not found on this system. Please see the Kestrel web site "
                             "(http://www.kestrel-software.com/) for more information.",
                             "Orvalent: Stylewright Not Found", BoxInformation);
        return;
    }
    if (!ShellExecuteSeam("open", Program, "/v \"" + Path + "\"", "", SW_SHOWDEFAULT))
        Form->ShowMessageBox("An error occurred validating this document with Stylewright.",
                             "Orvalent: Could Not Validate Document", BoxStop);
}

void TMainCommands::ToolsConvertClick() {
    if (!p || !p->vol || !p->iface || !p->config || !p->tools)
        return;
    TNVOpenDlg& Dialog = *Form->NVOpenDialog;
    Dialog.DefaultExt = p->config->DefaultExtension();
    Dialog.Filter = p->iface->combinedFilter.getString() ? p->iface->combinedFilter.getString() : "";
    Dialog.FilterIndex = p->iface->fileDialogFilterIndex;
    Dialog.Title = "Select File to Convert";
    // The last file converted names the folder the dialog starts in.
    Dialog.InitialDir.clear();
    Dialog.SetFilename(p->tools->lastToolFilename.getString() ? p->tools->lastToolFilename.getString() : "");
    // One file only, for this use.
    const TNVOpenOptions Saved = Dialog.Options;
    Dialog.Options &= ~static_cast<TNVOpenOptions>(nvofAllowMultiselect);
    bool Ok;
    {
        TScopeGuard Restore([&] { Dialog.Options = Saved; });
        Ok = Dialog.Execute();
    }
    if (!Ok || Dialog.GetFilename().empty())
        return;
    const std::string Name = Dialog.GetFilename();
    p->iface->fileDialogFilterIndex = Dialog.FilterIndex;
    bool Told = false;
    if (!AskBeforeToolRewrites(Name, "Converting", "converted", "Orvalent: Convert Text File Format?", Told))
        return;
    p->vol->fileToValidate = Name.c_str();
    // A file the tool left as it was holds no change for the editor to hear of.
    if (RunTool(ToolConvert, ToolOnFile) != ToolLeftFileAsItWas)
        AfterToolRewrote(Name, Told);
}

// A tool writes the file on disk, not the editor's text: a page open with edits not yet saved would
// then say one thing in the editor and another on disk.
bool TMainCommands::AskBeforeToolRewrites(const std::string& Name, const std::string& Doing,
                                          const std::string& Done, const std::string& Caption, bool& Told) {
    fileinfoclass* Open = Form->FindOpenDocument(Name);
    Told = Open && Open->memoSource && Open->memoSource->Modified();
    return !Told || Form->ShowMessageBox(ShownFileName(Name) +
                                             " is open in the editor with changes that are not "
                                             "saved. " +
                                             Doing +
                                             " changes the file on disk, not the text in the editor.\n\nYes: "
                                             "the file on disk is " +
                                             Done +
                                             "; the editor keeps its text and changes, and saving it asks "
                                             "before it replaces the " +
                                             Done + " file.\nNo: nothing is " + Done + ".",
                                         Caption, BoxQuestion | BoxNotInStatus) == IDYES;
}

void TMainCommands::AfterToolRewrote(const std::string& Name, bool Told) {
    fileinfoclass* Open = Form->FindOpenDocument(Name);
    if (!Open)
        return;
    if (Told)
        Open->NoteDiskChangeTold();
    else if (Open == Form->GetCurrentFileInfo())
        Form->CheckChangedOnDisk(0);
}

void TMainCommands::EditUndoLastMajorChangeClick() {
    fileinfoclass* Current = Form->GetCurrentFileInfo();
    if (!Current || Current->undoSlot < 0 || !Current->undoList)
        return;
    if (Current->memoSource && Current->memoSource->Modified() &&
        Application->MessageBox("You will lose your changes if you undo. Do you still want to undo?",
                                "Orvalent: Undo?", MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) != IDYES)
        return;
    const char* Where = "TZELQEForm::EditUndoLastMajorChangeClick()";
    auto* Previous = static_cast<fileinfoclass*>(Current->undoList->at(Current->undoSlot));
    if (!Previous) {
        ShowEngineCallError(0, Where, "could not get fileundo");
        return;
    }
    PointerArrayManager* Files = Current->documentList;
    const int32_t Index = Files ? Files->find(Current) : -1;
    if (Index < 0) {
        ShowEngineCallError(0, Where, "could not get tabindex");
        return;
    }
    Current->tabIndex = Index;
    Previous->tabIndex = Index;
    if (Current->undoList->setPointer(Current->undoSlot, nullptr, false, false, true) != 1) {
        ShowEngineCallError(0, Where, "fileinfo->undofiles->setPointer() failed");
        return;
    }
    if (Files->setPointer(Index, Previous, false, false, true) != 1) {
        ShowEngineCallError(0, Where, "fileundo->filearray->setPointer() failed");
        return;
    }
    Previous->undoSlot = -1;
    Previous->undoList = nullptr;
    Previous->documentList = Files;
    // The tool's text may have been saved over the file since: that write is the editor's own, not
    // a change on disk, and the text before the tool is then no longer what the file holds.
    const auto NameOf = [](fileinfoclass* Doc) {
        const char* N = Doc->GetName(2 | 4);
        return std::string(N ? N : "");
    };
    const auto SameFile = [](const fileinfoclass& A, const fileinfoclass& B) {
        return A.fileTimeValid == B.fileTimeValid && A.fileSize == B.fileSize &&
               CompareFileTime(&A.fileTime, &B.fileTime) == 0;
    };
    if (Previous->IsDiskFile() && Current->IsDiskFile() && SameFileName(NameOf(Previous), NameOf(Current)) &&
        !SameFile(*Previous, *Current)) {
        Previous->fileTime = Current->fileTime;
        Previous->fileTimeValid = Current->fileTimeValid;
        Previous->fileSize = Current->fileSize;
        Previous->toldTime = Current->toldTime;
        Previous->toldSize = Current->toldSize;
        Previous->toldValid = Current->toldValid;
        if (Previous->memoSource)
            Previous->memoSource->SetModified(true);
    }
    // The text before the tool comes back as it was, changed or not.
    Previous->SetModifiedState(4);
    // The shared list's slots are the previous record's again.
    for (int32_t& Position : Current->listPositions) {
        if (Position >= 0 && Current->sharedList)
            Current->sharedList->setPointer(Position, Previous);
        Position = -1;
    }
    // Every pane that shows the tool's text shows the text before it, before that text goes.
    tabinfoclass::UpdateForFileInfoChange(&p->vol->tabs, Previous, Index, Files, 4);
    Current->undoSlot = -1;
    delete Current;
    Form->RefreshResults(Previous, 0);
}

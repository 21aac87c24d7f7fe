// Documents in tabs: opening, selecting, saving, reloading and closing, and the recent-file menu.
// Both panes show the one document list; tab i is document i everywhere.
#include <algorithm>
#include <cstdio>

#include "controls/memo/Memo.h"
#include "controls/textmodel/HeldForm.h"
#include "controls/textmodel/LeadBytePages.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/FileInfo.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/MessageInfo.h"
#include "editor/core/PathHelpers.h"
#include "editor/core/Settings.h"
#include "editor/core/ListView.h"
#include "editor/mainwindow/MemoPrinting.h"
#include "editor/mainwindow/DragDropForms.h"
#include "editor/mainwindow/DocumentFailureTexts.h"
#include "editor/mainwindow/FileCommandScope.h"
#include "editor/mainwindow/MainForm.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/OpenDialogForm.h"
#include "shellcontrols/ShellTree.h"
#include "framework/core/DiskFile.h"
#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/core/CharsetLabels.h"
#include "framework/core/CodePage.h"

namespace {

constexpr uint32_t AutomaticDocument = 1;

tabinfoclass* BindingOf(TTabControl* Tabs) {
    return Tabs ? reinterpret_cast<tabinfoclass*>(Tabs->Tag()) : nullptr;
}

// What the saves of documents closed one after another kept beside their files: each close's status
// line gives way to the next, so the closing of them all says these in one box.
std::vector<std::string> KeptWhileClosing;

// The words of several saves naming what each kept beside its file, for one box, after a blank line.
std::string KeptLines(const std::vector<std::string>& Notes) {
    std::string Lines = Notes.empty() ? "" : "\n";
    for (const std::string& Note : Notes)
        Lines += "\n" + Note;
    return Lines;
}

fileinfoclass* DocumentAt(PointerArrayManager* List, int Index) {
    return List ? static_cast<fileinfoclass*>(List->at(Index)) : nullptr;
}

int IndexOf(PointerArrayManager* List, fileinfoclass* Doc) {
    return List ? List->find(Doc) : -1;
}

std::string FilePart(fileinfoclass* Doc) {
    const char* N = Doc->GetName(1 | 4);
    return N ? N : "";
}

// The status line after a save went through; the files it kept beside the page are its hint.
std::string SavedText(fileinfoclass* Doc) {
    return "Saved " + ShownFileName(FilePart(Doc)) + "." + (Doc->formNote.empty() ? "" : " " + Doc->formNote);
}

std::string FullName(fileinfoclass* Doc) {
    const char* N = Doc->GetName(2 | 4);
    return N ? N : "";
}

// Said in the status line while a document whose file the editor cannot fully show is shown.
std::string UnshownCharactersNote(fileinfoclass* Doc) {
    if (Doc->memoSource->FileEncoding().Undecodable)
        return ShownFileName(FilePart(Doc)) +
               " is in UTF-16 or UTF-32, or looks as if it were, but not all of its bytes read as characters "
               "of that form: it is shown as its bytes and opened read-only, so that they are kept as they "
               "are.";
    std::string Text = ShownFileName(FilePart(Doc)) +
                       " holds characters this editor cannot show; they are kept as they are.";
    // Held as UTF-8 in the editor, but saved in the file's own Unicode form.
    const TFileEncoding& Form = Doc->memoSource->FileEncoding();
    if (Form.HeldAsUtf8)
        Text += std::string(" What you type in it is saved as ") +
                (Form.Encoding == teUtf16LE || Form.Encoding == teUtf16BE   ? "UTF-16"
                 : Form.Encoding == teUtf32LE || Form.Encoding == teUtf32BE ? "UTF-32"
                                                                            : "UTF-8") +
                ".";
    return Text;
}

// A name without an extension whose file does not exist gets the editor's default extension.
std::string WithDefaultExtension(std::string Name, const char* Extension) {
    if (Extension && *Extension && Name.find('.', Name.find_last_of("\\/") + 1) == std::string::npos &&
        GetFileAttributesA(Name.c_str()) == INVALID_FILE_ATTRIBUTES)
        Name += std::string(".") + Extension;
    return Name;
}

// The folder a dialog starts in: the one remembered for this run, else the folder the resource
// window shows.
std::string StartFolder(const std::string& Remembered, TNVShellTree* Tree) {
    if (!Remembered.empty() || !Tree)
        return Remembered;
    return Tree->GetSelectedPathName();
}

std::vector<tabinfoclass*> Bindings() {
    std::vector<tabinfoclass*> Out;
    if (p && p->vol)
        for (int32_t I = 0; I < p->vol->tabs.count(); ++I)
            if (auto* B = static_cast<tabinfoclass*>(p->vol->tabs.at(I)))
                Out.push_back(B);
    return Out;
}

// Adds a tab to every tab control bound to the list; the new index, or -4 when they disagree.
int AddTabToTabControls(const std::string& Caption, PointerArrayManager* Documents) {
    return p && p->vol ? tabinfoclass::AddTabToTabControls(&p->vol->tabs, Caption, Documents) : -1;
}

void UpdateTabCaption(int Index, PointerArrayManager* Documents) {
    if (p && p->vol)
        tabinfoclass::UpdateTabCaption(&p->vol->tabs, Index, Documents, 0);
}

} // namespace

int TZELQEForm::UpdateTab(TTabControl* Tabs, int Index) {
    tabinfoclass* B = BindingOf(Tabs ? Tabs : GetActiveTabControl());
    if (!B)
        return ShowEngineCallError(-3, "UpdateTab", "tabinfo is NULL");
    UpdateTabCaption(Index, B->documents);
    OpenedListStale = true;
    FillOpenedList();
    return 0;
}

fileinfoclass* TZELQEForm::FindOpenDocument(const std::string& FileName, TTabControl** TabsOut) {
    if (!p || !p->vol)
        return nullptr;
    PointerArrayManager& Docs = p->vol->documents;
    const std::string Wanted = FullPathName(FileName);
    for (int32_t I = 0; I < Docs.count(); ++I) {
        auto* D = static_cast<fileinfoclass*>(Docs.at(I));
        if (D && D->fileName.getString() && SameFileName(D->fileName.getString(), Wanted)) {
            D->tabIndex = I;
            if (TabsOut)
                *TabsOut = GetActiveTabControl();
            return D;
        }
    }
    return nullptr;
}

int TZELQEForm::AddNewFileTab(TTabControl* Tabs, const char* FileName, int32_t Flags, fileinfoclass** Out) {
    if (Closing())
        return 3;
    // One form of a file's name everywhere: the tab, the caption, the status line, the questions,
    // the recent list and the comparison with the documents already open.
    std::string Name = FullPathName(FileName ? FileName : "");
    bool HasName = FileName != nullptr;
    if (HasName) {
        if (fileinfoclass* Open = FindOpenDocument(Name)) {
            if (!(Flags & 0x200) && SelectTab(GetActiveTabControl(), Open->tabIndex, 2) < 0)
                return -3;
            if (Out)
                *Out = Open;
            FocusEditor();
            return 0;
        }
        // A device, a pipe or a folder is no document: said before anything is asked about it.
        if (const std::string Why = NotADiskFileReason(Name); !Why.empty()) {
            ShowMessageBox("Cannot open " + ShownFileName(Name) + ": " + Why + ".",
                           "Orvalent: Error Opening File", BoxStop | BoxNotInStatus);
            FocusEditor();
            return -6;
        }
        if (!(Flags & 8)) {
            int32_t Kind = fileinfoclass::GetFileKind(Name.c_str(), 0);
            if (Kind == KindOther || (Kind == KindNoExtension && p->config->noExtensionFileType < 0)) {
                int Answer = ShowMessageBox("The file " + ShownFileName(Name) +
                                                " does not have a recognizable file type. Would you like to "
                                                "open this file in the editor "
                                                "anyway?\n\nNOTE: You can add your own recognizable file "
                                                "types using the Editor Options to "
                                                "avoid this message in the future.",
                                            "Orvalent: Unrecognized File Type", BoxQuestion | BoxNotInStatus);
                if (Answer != IDYES)
                    return 1;
            }
        }
    }
    if (!Tabs)
        Tabs = GetActiveTabControl();
    if (!Tabs)
        return ShowEngineCallError(-8, "AddNewFileTab", "cannot get TabControl");
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-7, "AddNewFileTab", "tabinfo is NULL");
    auto* Doc = new fileinfoclass(&p->vol->undoFiles, Binding->documents);
    if (Flags & 0x80)
        Doc->SetFlags(2, true);
    Doc->resultsList = ResultsListView;
    Doc->secondList = TagCountListView;
    Doc->thirdList = LinksListView;
    Doc->resultsPages = ResultsPageControl;
    Doc->memoSource->SetTag(reinterpret_cast<intptr_t>(Doc));
    if (Flags & 2)
        Doc->forcedKind = 1;
    if (HasName) {
        if (!(Flags & 1))
            Doc->fileName = Name.c_str();
        if (Doc->LoadFromFile(Name.c_str(), 1) < 0) {
            ShowMessageBox(OpenFailureText(Name, Doc), "Orvalent: Error Opening File",
                           BoxStop | BoxNotInStatus);
            delete Doc;
            FocusEditor();
            return -6;
        }
        if (Binding->documents->append(Doc) < 0) {
            delete Doc;
            return ShowEngineCallError(-2, "AddNewFileTab", "addPointerEx() failed");
        }
        if (!(Flags & 1)) {
            // Its file time is the one the load read with the bytes, not one read again by name.
            Doc->sourceType = 1;
            MarkTabUnchanged(Doc);
            Doc->UpdateSyntaxParser(0);
            p->iface->reopen.Add(Name.c_str(), StringArrayStore::AddRemoveEqual);
            BuildReopenMenu(p->iface->reopen);
            SetStatusText("Opened " + ShownFileName(Name) + ".");
        } else {
            Doc->sourceType = 0;
            MarkTabChanged(Doc);
            SetStatusText("Opened.");
        }
    } else {
        Doc->UpdateSyntaxParser(0);
        if (Binding->documents->append(Doc) < 0) {
            delete Doc;
            return ShowEngineCallError(-2, "AddNewFileTab", "addPointerEx() failed");
        }
        MarkTabUnchanged(Doc);
    }
    int DocIndex = IndexOf(Binding->documents, Doc);
    int TabIndex = AddTabToTabControls(tabinfoclass::TabCaption(Doc), Binding->documents);
    if (TabIndex != DocIndex)
        return ShowEngineCallError(-4, "AddNewFileTab", "addindex index mismatch");
    if (!(Flags & 0x200) && SelectTab(Tabs, TabIndex, 0) < 0)
        return -3;
    // The split view's pane shows its tab's document from the first, not only once clicked.
    ShowSecondPaneDocument();
    if (Out)
        *Out = Doc;
    if (static_cast<int>(Tabs->Tabs().size()) == 2) {
        fileinfoclass* First = DocumentAt(Binding->documents, 0);
        if (First && (First->flags & AutomaticDocument)) {
            if (First->memoSource && !First->memoSource->Modified())
                CloseFileTab(Tabs, 0, 4);
            else
                First->flags &= ~AutomaticDocument;
        }
    }
    ApplySettingsToControls(16);
    if (WindowShown && HandleAllocated()) {
        Show();
        FocusEditor();
    }
    return 0;
}

int TZELQEForm::SelectTab(TTabControl* Tabs, int Index, int32_t Flags) {
    if (Closing())
        return 3;
    if (!Tabs)
        Tabs = GetActiveTabControl();
    if (!Tabs)
        return ReportEditorError(-5, "SelectTab", 1);
    int Count = static_cast<int>(Tabs->Tabs().size());
    if (Count == 0) {
        if (UpdateTabControls() < 0)
            return -1;
        return 0;
    }
    if (Index >= Count)
        Index = Count - 1;
    else if (Index == -1)
        Index = Tabs->TabIndex();
    if (Index < 0)
        Index = 0;
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-3, "SelectTab", "tabinfo is NULL");
    if (!Binding->documents)
        return ShowEngineCallError(-4, "SelectTab", "filearray is NULL");
    fileinfoclass* Doc = DocumentAt(Binding->documents, Index);
    if (!Doc)
        return ShowEngineCallError(-2, "SelectTab", "file is NULL");
    if ((Flags & 2) && Tabs->TabIndex() == Index)
        return 2;
    auto* Memo = Tabs == TabControl2 ? HSMemo2 : HSMemo;
    Memo->SetSource(Memo == HSMemo2 && !SecondPaneShown() ? MemoSourceDefault : Doc->memoSource);
    Tabs->SetTabIndex(Index);
    Doc->tabIndex = Index;
    UpdateCaption(0);
    SetEnabled("ViewNextDocument", Count >= 2);
    SetEnabled("ViewPreviousDocument", Count >= 2);
    SetEnabled("EditUndoLastMajorChange", Doc->undoSlot >= 0);
    UpdateStatusPanels(StatusFromArguments | StatusInsertMode | StatusCaret, !Doc->memoSource->Modified(),
                       Doc->IsReadOnly());
    Doc->SetModifiedState(4);
    if (StateFlags & 1)
        SetActiveControl(ActiveEditorMemo);
    RefreshResults(Doc, 0);
    ShowResultCounts();
    if (Doc->HasUnshownCharacters())
        SetStatusText(UnshownCharactersNote(Doc));
    if (const std::string& Charset = Doc->memoSource->FileEncoding().UntoldCharset; !Charset.empty())
        SetStatusText(ShownFileName(FilePart(Doc)) + " is written in the character set " + Charset +
                      ", whose characters cannot be told apart by their bytes: it is open read-only, and is "
                      "saved as it was read.");
    if (CheckChangedOnDisk(Flags & 1) == 1)
        return 1;
    return 0;
}

void TZELQEForm::SourceOutsideCodePage(TCustomMemoSource* Source, uint32_t CodePoint, bool Taken,
                                       const char* Action, const char* LeftOut) {
    if (Closing() || !Source || !p || !p->vol)
        return;
    fileinfoclass* Doc = fileinfoclass::FindFileInfoBySource(&p->vol->documents, Source, 1);
    if (Taken) {
        if (Doc)
            SetStatusText(UnshownCharactersNote(Doc));
        return;
    }
    char Code[16];
    std::snprintf(Code, sizeof Code, "U+%04X", static_cast<unsigned>(CodePoint));
    const TFileEncoding& Form = Source->FileEncoding();
    if (!Form.UntoldCharset.empty()) {
        SetStatusText(std::string("Cannot ") + Action + " the character " + Code +
                      ": this document is saved in the character set " + Form.UntoldCharset +
                      ", whose characters cannot be told apart by their bytes; only ASCII goes into it." +
                      LeftOut);
        return;
    }
    // A page that names its set is saved in that set, named as pages name it; another in the
    // program's code page.
    const uint32_t Page = Form.LeadBytePage;
    // GB18030 has a character for every code point: what lacks one is the table this system has
    // for it (none of its own, GBK's in its place).
    const std::string Lacks =
        Page == 0 ? "code page 1252, which has no such character."
        : Page == HeldChars::kGb18030Page
            ? "GB18030 (code page 54936), which has it, but this system's table for that code page lacks it."
        : LeadBytePages::SystemLacks(Page)
            ? "the character set " + CharsetNameOfPage(Page) +
                  ", which this system has no table for: only ASCII goes into it."
            : "the character set " + CharsetNameOfPage(Page) + ", which has no such character.";
    SetStatusText(std::string("Cannot ") + Action + " the character " + Code +
                  ": this document is saved in " + Lacks + LeftOut);
}

void TZELQEForm::TabControlChange(TObject* Sender) {
    auto* Tabs = dynamic_cast<TTabControl*>(Sender);
    if (!Tabs || Closing())
        return;
    StateFlags |= 1;
    SelectTab(Tabs, Tabs->TabIndex(), 0);
    SafeSetFocus(Tabs == TabControl2 ? HSMemo2 : HSMemo);
    StateFlags &= ~1u;
}

void TZELQEForm::ViewNextDocumentClick(TObject*) {
    TTabControl* Tabs = GetActiveTabControl();
    if (!Tabs || Tabs->Tabs().empty())
        return;
    int N = static_cast<int>(Tabs->Tabs().size());
    SelectTab(Tabs, (Tabs->TabIndex() + 1) % N, 2);
}

void TZELQEForm::ViewPreviousDocumentClick(TObject*) {
    TTabControl* Tabs = GetActiveTabControl();
    if (!Tabs || Tabs->Tabs().empty())
        return;
    int N = static_cast<int>(Tabs->Tabs().size());
    SelectTab(Tabs, (Tabs->TabIndex() + N - 1) % N, 2);
}

int TZELQEForm::UpdateTabControls() {
    if (Closing())
        return 1;
    std::vector<tabinfoclass*> All = Bindings();
    if (All.empty())
        return ShowEngineCallError(-1, "UpdateTabControls", "no tabs in tabinfoarray");
    for (tabinfoclass* B : All) {
        if (!B->documents || B->documents->count() > 0)
            continue;
        fileinfoclass* Doc = nullptr;
        int R = AddNewFileTab(B->tabControl, nullptr, 0, &Doc);
        if (R != 0)
            return R;
        if (Doc)
            Doc->flags |= AutomaticDocument;
        if (IdleHasRun)
            FocusEditor();
    }
    return 0;
}

int TZELQEForm::CloseFileTab(TTabControl* Tabs, int Index, int32_t Flags) {
    if (Closing())
        return 2;
    if (!Tabs)
        return ReportEditorError(-1, "CloseFileTab", 1);
    if (Index == -1)
        Index = Tabs->TabIndex();
    if (Index < 0)
        return ShowEngineCallError(-7, "CloseFileTab", "index<0");
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-4, "CloseFileTab", "tabinfo is NULL");
    if (!Binding->documents)
        return ShowEngineCallError(-5, "CloseFileTab", "filearray is NULL");
    fileinfoclass* Doc = DocumentAt(Binding->documents, Index);
    if (!Doc)
        return ShowEngineCallError(-2, "CloseFileTab", "getPointer() failed, bad index?");
    TFileCommandScope Command(*this);
    std::string Kept;
    if (Doc->memoSource->Modified() && !(Flags & 2)) {
        int Changed = SelectTab(Tabs, Index, (Flags & 16) ? 1 : 1 | 2);
        // The tab already shown is not looked at again by its selection: its file is, here, so that
        // every road to this question names a change on disk.
        if (Changed == 2 && Doc->IsDiskFile() && Doc->CheckChangedOnDisk(0) == 1)
            Changed = 1;
        std::string Text = "Save changes to " + ShownFileName(FullName(Doc)) + "?";
        // Told of here, the change is not asked about again as the box hands back the activation.
        if (Changed == 1) {
            Text +=
                " NOTE: This file has also changed on disk. If you save, the changes on disk will be lost.";
            Doc->NoteDiskChangeTold();
        }
        UINT Style = ((Flags & 1) ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_SETFOREGROUND;
        int Answer = ::ShowMessageBox(Text, "Orvalent: Save Changes?", Style);
        if (Answer == IDCANCEL)
            return 1;
        if (Answer == IDYES) {
            // The question named the change on disk: a Yes to it is the answer about that change.
            Doc->saveNote.clear();
            // Another change while the question stood was not named in it: the save asks about that.
            int R = SaveFileTab(Tabs, Index, Changed == 1 && Doc->DiskChangeTold() ? 4 : 0);
            if (R == 1)
                return 1;
            if (R < 0)
                return -3;
            Kept = Doc->SaveNotes();
        }
    }
    // The save's status line gives way to the close's, which says what the save kept instead.
    if (!Kept.empty() && (Flags & 16))
        KeptWhileClosing.push_back(Kept);
    const std::string Status = "Closed " + FilePart(Doc) + ".", StatusNote = (Flags & 16) ? "" : Kept;
    if ((Flags & 8) && Doc->IsDiskFile())
        p->vol->openFiles.Add(FullName(Doc).c_str(), StringArrayStore::AddNoCut);
    // The memos must not keep showing a source that goes with its document.
    for (THSMemo* M : {HSMemo, HSMemo2})
        if (M->GetSource() == Doc->memoSource)
            M->SetSource(nullptr);
    if (LastSelectedMessage && LastSelectedMessage->owner == Doc)
        LastSelectedMessage = nullptr;
    if (ResultsListView->Tag() == reinterpret_cast<intptr_t>(Doc)) {
        ResultsListView->Clear();
        ResultsListView->SetTag(0);
    }
    // The pane of this tab control is shown below; the others keep what they show.
    tabinfoclass::RemoveTab(&p->vol->tabs, Index, Binding->documents, 1 | 2);
    if (!(Flags & 16)) {
        if (Binding->documents->count() == 0)
            UpdateTabControls();
        else
            SelectTab(Tabs, std::min<int>(Index, Binding->documents->count() - 1), 0);
    }
    // The other pane, where it showed the closed document, shows a document of its own tabs again.
    ShowSecondPaneDocument();
    if (!(Flags & 4))
        SetStatusText(Status, StatusNote);
    ApplySettingsToControls(16);
    return 0;
}

int TZELQEForm::CloseAllTabFiles(TTabControl* Tabs, int32_t Flags) {
    if (Closing())
        return 2;
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-1, "CloseAllTabFiles", "tabinfo is NULL");
    if (!Binding->documents)
        return ShowEngineCallError(-2, "CloseAllTabFiles", "filearray is NULL");
    TFileCommandScope Command(*this);
    // Told before the program may close, also where a later document stops the closing.
    KeptWhileClosing.clear();
    TScopeGuard TellKeptOnce([this] {
        if (!KeptWhileClosing.empty())
            ShowMessageBox("Documents were saved as they closed." + KeptLines(KeptWhileClosing),
                           "Orvalent: Unfinished Save", BoxInformation);
        KeptWhileClosing.clear();
    });
    for (int I = Binding->documents->count() - 1; I >= 0; --I) {
        int R = CloseFileTab(Tabs, I, 1 | 16 | ((Flags & 2) ? 8 : 0));
        if (R == 1)
            return 1;
        if (R < 0)
            return -3;
    }
    if (!(Flags & 1))
        UpdateTabControls();
    return 0;
}

int TZELQEForm::CloseALLFiles(int32_t Flags) {
    if (Closing())
        return 2;
    std::vector<tabinfoclass*> All = Bindings();
    if (!p || !p->vol)
        return ShowEngineCallError(-1, "CloseALLFiles", "tabinfoarray is NULL");
    int Result = 0;
    for (tabinfoclass* B : All) {
        if (CloseAllTabFiles(B->tabControl, 1 | ((Flags & 1) ? 2 : 0)) != 0) {
            Result = 1;
            break;
        }
    }
    if (!(Flags & 1) || Result != 0)
        UpdateTabControls();
    return Result;
}

int TZELQEForm::SaveFileTab(TTabControl* Tabs, int Index, int32_t Flags) {
    if (Closing())
        return -5;
    if (!Tabs)
        Tabs = GetActiveTabControl();
    if (!Tabs)
        return ShowEngineCallError(-3, "SaveFileTab", "cannot get TabControl");
    if (Index == -1)
        Index = Tabs->TabIndex();
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-4, "SaveFileTab", "tabinfo is NULL");
    fileinfoclass* Doc = DocumentAt(Binding->documents, Index);
    if (!Doc)
        return ShowEngineCallError(-1, "SaveFileTab", "file is NULL, bad index?");
    TFileCommandScope Command(*this);
    if ((Flags & 2) && Doc->IsDiskFile() && !Doc->memoSource->Modified()) {
        UpdateTab(Tabs, Index);
        return 0;
    }
    // A page open read-only holds what was read, and nothing wrote the file: it is not written
    // again, and no one is told it was saved.
    if (!(Flags & 1) && Doc->IsDiskFile() && Doc->IsReadOnly() && !Doc->memoSource->Modified()) {
        SetStatusText(ShownFileName(FilePart(Doc)) +
                      " is open read-only: nothing was saved, and the file is as it was read.");
        UpdateTab(Tabs, Index);
        return 0;
    }
    // Asked once the file changed on disk: true to write over the change.
    auto OverChange = [&] {
        for (;;) {
            // This question is the one for this change: the check after the command does not ask
            // to reload it.
            Doc->NoteDiskChangeTold();
            int Answer = ShowMessageBox(
                ShownFileName(FullName(Doc)) +
                    " has changed on disk. Are you sure that you want to save this file and "
                    "overwrite the changes on disk?\n\nYes: the file takes the editor's text, and "
                    "the changes on disk are lost.\nNo: nothing is saved; the file keeps the "
                    "changes on disk, the editor keeps its text, and the next save asks again.",
                "Orvalent: Overwrite Changes?", BoxQuestion | BoxNotInStatus);
            if (Answer != IDYES)
                return false;
            // Another change while the question stood is one the answer did not see.
            if (Doc->DiskChangeTold() || Doc->CheckChangedOnDisk(0) != 1)
                return true;
        }
    };
    if (!(Flags & 4) && Doc->IsDiskFile() && Doc->CheckChangedOnDisk(0) == 1 && !OverChange())
        return 1;
    if (Doc->IsDiskFile() && !(Flags & 1)) {
        const int32_t Written = Doc->SaveToFile(FullName(Doc).c_str(), 0, OverChange);
        if (Written == 1)
            return 1;
        if (Written == 0) {
            MarkTabUnchanged(Doc);
            Doc->flags &= ~AutomaticDocument;
            SetStatusText(SavedText(Doc), Doc->saveNote);
        } else {
            MarkTabChanged(Doc);
            std::string Text = SaveErrorText(FilePart(Doc), Doc);
            ::ShowMessageBox(Text, "Orvalent: Error", MB_OK | MB_ICONHAND | MB_SETFOREGROUND);
            SetStatusText(Text);
            UpdateTab(Tabs, Index);
            return -6;
        }
    } else {
        SelectTab(Tabs, Index, 2);
        TNVSaveDlg& Dialog = *NVSaveDialog;
        Dialog.Filter = p->iface->combinedFilter.getString() ? p->iface->combinedFilter.getString() : "";
        Dialog.FilterIndex = p->iface->fileDialogFilterIndex;
        if (Doc->IsDiskFile()) {
            Dialog.SetFilename(FullName(Doc));
            Dialog.InitialDir.clear();
        } else {
            Dialog.SetFilename("");
            Dialog.InitialDir = StartFolder(LastSaveFolder, ShellTree);
        }
        for (;;) {
            if (!Dialog.Execute())
                return 1;
            p->iface->fileDialogFilterIndex = Dialog.FilterIndex;
            if (Dialog.GetFilename().empty())
                return 1;
            std::string Name = FullPathName(
                WithDefaultExtension(Dialog.GetFilename(), p->config->DefaultExtension().c_str()));
            fileinfoclass* Other = FindOpenDocument(Name);
            if (Other && Other != Doc) {
                ShowMessageBox("Cannot save as " + ShownFileName(Name) +
                                   " because that file is opened in the editor.",
                               "Orvalent: Cannot Save", BoxStop | BoxNotInStatus);
                continue;
            }
            // A device or a pipe takes no page, and it is not asked whether it may be overwritten.
            if (const std::string Why = NotADiskFileReason(Name); Why == SNotAFileDevice) {
                ShowMessageBox("Cannot save as " + ShownFileName(Name) + ": " + Why + ".",
                               "Orvalent: Cannot Save", BoxStop | BoxNotInStatus);
                continue;
            }
            bool Own = SameFileName(Name, FullName(Doc)) && Doc->IsDiskFile();
            if (!Own && GetFileAttributesA(Name.c_str()) != INVALID_FILE_ATTRIBUTES) {
                if (ShowMessageBox("File " + ShownFileName(Name) + " already exists. Overwrite?",
                                   "Orvalent: File Already Exists", BoxQuestion | BoxNotInStatus) != IDYES)
                    continue;
            }
            // The document takes the new name only once the text is on disk under it.
            if (Doc->SaveAs(Name.c_str()) != 0) {
                MarkTabChanged(Doc);
                std::string Text = SaveErrorText(Name, Doc);
                ::ShowMessageBox(Text, "Orvalent: Error", MB_OK | MB_ICONHAND | MB_SETFOREGROUND);
                SetStatusText(Text);
                return -6;
            }
            MarkTabUnchanged(Doc);
            Doc->flags &= ~AutomaticDocument;
            size_t Slash = Name.find_last_of('\\');
            LastSaveFolder = Slash == std::string::npos ? std::string() : Name.substr(0, Slash);
            p->iface->reopen.Add(Name.c_str(), StringArrayStore::AddRemoveEqual);
            BuildReopenMenu(p->iface->reopen);
            Doc->UpdateSyntaxParser(0);
            SetStatusText(SavedText(Doc), Doc->saveNote);
            break;
        }
    }
    return UpdateTab(Tabs, Index) < 0 ? -2 : 0;
}

int TZELQEForm::SaveAllTabFiles(TTabControl* Tabs) {
    if (Closing())
        return -4;
    tabinfoclass* Binding = BindingOf(Tabs);
    if (!Binding)
        return ShowEngineCallError(-1, "SaveAllTabFiles", "tabinfo is NULL");
    if (!Binding->documents)
        return ShowEngineCallError(-2, "SaveAllTabFiles", "filearray is NULL");
    TFileCommandScope Command(*this);
    // A document the user chose not to save, or whose save failed (its box said why), does not
    // keep the others from being saved; at the end a box names every one left unsaved (the status
    // line alone gives way to the next hint).
    std::vector<std::string> NotSaved, Kept;
    std::vector<int> Tab;
    int Result = 0;
    for (int I = 0; I < Binding->documents->count(); ++I) {
        fileinfoclass* Doc = DocumentAt(Binding->documents, I);
        // An untitled document nobody typed in has no changes to save.
        if (Doc && !Doc->IsDiskFile() && !Doc->memoSource->Modified())
            continue;
        if (Doc)
            Doc->saveNote.clear();
        int R = SaveFileTab(Tabs, I, 2);
        if (R == 0 && Doc && !Doc->SaveNotes().empty())
            Kept.push_back(Doc->SaveNotes());
        if (R == 0)
            continue;
        if (Doc) {
            NotSaved.push_back(ShownFileName(FilePart(Doc)));
            Tab.push_back(I);
        }
        if (R < 0)
            Result = -3;
        else if (Result == 0)
            Result = 1;
    }
    if (!NotSaved.empty()) {
        // New documents share one name: those are told apart by their tabs, counted from 1.
        std::vector<std::string> Shown = NotSaved;
        for (size_t I = 0; I < Shown.size(); ++I)
            if (std::count(NotSaved.begin(), NotSaved.end(), NotSaved[I]) > 1)
                Shown[I] += " (tab " + std::to_string(Tab[I] + 1) + ")";
        NotSaved = std::move(Shown);
        std::string List;
        for (size_t I = 0; I < NotSaved.size(); ++I)
            List += (I == 0 ? "" : I + 1 == NotSaved.size() ? " and " : ", ") + NotSaved[I];
        ShowMessageBox("Not saved: " + List + ". Save All saved every other changed document." +
                           KeptLines(Kept),
                       "Orvalent: Save All", BoxInformation);
    } else if (!Kept.empty()) {
        // Each save's status line gave way to the next one's.
        ShowMessageBox("Save All saved every changed document." + KeptLines(Kept),
                       "Orvalent: Unfinished Save", BoxInformation);
    }
    return Result;
}

int TZELQEForm::SaveALLFiles() {
    if (Closing())
        return -3;
    if (!p || !p->vol)
        return ShowEngineCallError(-2, "SaveALLFiles", "tabinfoarray is NULL");
    TTabControl* Tabs = GetActiveTabControl();
    int Selected = Tabs ? Tabs->TabIndex() : -1;
    int Result = 0;
    // Both bindings show one list: saving it through the first is saving it.
    std::vector<tabinfoclass*> All = Bindings();
    if (!All.empty()) {
        int R = SaveAllTabFiles(All.front()->tabControl);
        Result = R == 1 ? 1 : R < 0 ? -1 : 0;
    }
    if (Tabs && Selected >= 0)
        SelectTab(Tabs, Selected, 2);
    return Result;
}

int TZELQEForm::MarkTabUnchanged(fileinfoclass* Document) {
    fileinfoclass* Doc = Document ? Document : GetCurrentFileInfo();
    if (!Doc)
        return -1;
    if (Doc->memoSource && Doc->memoSource->Modified())
        Doc->SetModifiedState(9);
    else
        Doc->SetModifiedState(1);
    if (Doc == GetCurrentFileInfo())
        UpdateStatusPanels(StatusFromArguments, true, Doc->IsReadOnly());
    int Index = IndexOf(Doc->documentList, Doc);
    if (Index >= 0)
        UpdateTabCaption(Index, Doc->documentList);
    return Doc->memoSource && !Doc->memoSource->Modified() ? 1 : 0;
}

int TZELQEForm::MarkTabChanged(fileinfoclass* Document) {
    fileinfoclass* Doc = Document ? Document : GetCurrentFileInfo();
    if (!Doc)
        return -1;
    if (Doc->memoSource && !Doc->memoSource->Modified())
        Doc->SetModifiedState(10);
    if (Doc == GetCurrentFileInfo())
        UpdateStatusPanels(StatusFromArguments, false, Doc->IsReadOnly());
    int Index = IndexOf(Doc->documentList, Doc);
    if (Index >= 0)
        UpdateTabCaption(Index, Doc->documentList);
    return 0;
}

int TZELQEForm::ReloadDocument(fileinfoclass* Doc, bool Agreed) {
    if (!Doc)
        return 1;
    TFileCommandScope Command(*this);
    if (!Doc->IsDiskFile()) {
        ::ShowMessageBox("This document cannot be reloaded.", "Orvalent: Can't Reload",
                         MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
        return 2;
    }
    if (Doc->memoSource->Modified() && !Agreed) {
        int Answer =
            ShowMessageBox("You will lose your changes if you reload this document. Do you still want to "
                           "reload " +
                               ShownFileName(FullName(Doc)) + "?",
                           "Orvalent: Reload?", BoxQuestion | BoxNotInStatus);
        if (Answer != IDYES)
            return 3;
    }
    if (Doc->Reload(0) >= 0) {
        UpdateStatusPanels(StatusFromArguments | StatusCaret, true, Doc->IsReadOnly());
        SetStatusText("Reloaded " + ShownFileName(FullName(Doc)) + ".");
        RefreshResults(Doc, 0);
    } else {
        const std::string Text = ReloadFailureText(FullName(Doc), Doc);
        SetStatusText(Text);
        ::ShowMessageBox(Text, "Orvalent: Error", MB_OK | MB_ICONHAND | MB_SETFOREGROUND);
    }
    int Index = IndexOf(Doc->documentList, Doc);
    if (Index >= 0)
        UpdateTabCaption(Index, Doc->documentList);
    return 0;
}

void TZELQEForm::BuildReopenMenu(StringArrayStore& Reopen) {
    TMenuItem* Menu = Item("FileReopen");
    if (!Menu)
        return;
    Menu->Clear();
    for (int32_t I = 0; I < std::min<int32_t>(Reopen.Count(), 15); ++I) {
        auto* It = new TMenuItem(this);
        It->SetCaption(Reopen.GetText(I));
        It->SetTag(I);
        It->OnClick = PublishedMethod("ReopenItemClick");
        Menu->Add(It);
    }
    Menu->SetEnabled(Menu->Count() > 0);
}

void TZELQEForm::ReopenItemClick(TObject* Sender) {
    auto* It = dynamic_cast<TMenuItem*>(Sender);
    if (!It || !p || !p->iface)
        return;
    std::string Name = p->iface->reopen.GetText(static_cast<int32_t>(It->Tag()));
    if (!Name.empty())
        AddNewFileTab(nullptr, Name.c_str(), 0);
}

int TZELQEForm::UpdateCaption(int32_t Flags) {
    if (!(Flags & 2))
        SetCaption(BuildTitle());
    return 0;
}

std::string TZELQEForm::BuildTitle() {
    if (Closing())
        return "[shutting down]";
    std::string Title = "ZEL Orvalent Lite v3.00";
    if (fileinfoclass* Doc = GetCurrentFileInfo()) {
        const char* Name = Doc->GetName(0x200 | 4);
        if (*Name)
            Title += " - " + SystemText(Name);
        if (Doc->IsReadOnly())
            Title += " - [READ-ONLY]";
    }
    // The task bar names the document too.
    if (Application)
        Application->SetTitle(Title);
    return Title;
}

// --- commands ----------------------------------------------------------------------------------

void TZELQEForm::FileNewClick(TObject*) {
    AddNewFileTab(nullptr, nullptr, 0);
}

void TZELQEForm::FileOpenClick(TObject*) {
    if (Closing())
        return;
    TNVOpenDlg& Dialog = *NVOpenDialog;
    Dialog.Filter = p->iface->combinedFilter.getString() ? p->iface->combinedFilter.getString() : "";
    Dialog.FilterIndex = p->iface->fileDialogFilterIndex;
    Dialog.Title = "Select File or Files to Open";
    Dialog.InitialDir = StartFolder(LastOpenFolder, ShellTree);
    Dialog.DefaultExt.clear();
    Dialog.SetFilename("");
    const TNVOpenOptions Saved = Dialog.Options;
    Dialog.Options |= nvofAllowMultiselect;
    bool Ok;
    {
        TScopeGuard Restore([&] { Dialog.Options = Saved; });
        Ok = Dialog.Execute();
    }
    if (!Ok)
        return;
    WindowControl Busy(WindowControl::SaveScreenCursor, nullptr, nullptr);
    Busy.SetCursor(crHourGlass);
    p->iface->fileDialogFilterIndex = Dialog.FilterIndex;
    std::vector<std::string> Files;
    for (int I = 0; I < Dialog.Files().Count(); ++I)
        if (!Dialog.Files()[I].empty())
            Files.push_back(Dialog.Files()[I]);
    if (Files.empty())
        return;
    size_t Slash = Files.front().find_last_of('\\');
    LastOpenFolder = Slash == std::string::npos ? std::string() : Files.front().substr(0, Slash);
    for (std::string Name : Files) {
        Name = WithDefaultExtension(Name, p->config->DefaultExtension().c_str());
        // A device is not offered to be made; opening it says why it cannot be. A page whose first
        // save was cut off is not there yet, but its text may be whole beside its name: the open
        // settles that, and no empty file is offered in its place.
        if (NotADiskFileReason(Name).empty() && GetFileAttributesA(Name.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !HasUnfinishedSave(Name)) {
            int Answer = ShowMessageBox("Cannot open the file " + ShownFileName(Name) +
                                            ". The file may not exist. Do you want to create this file?",
                                        "Orvalent: Cannot Open File", BoxQuestion | BoxNotInStatus);
            if (Answer != IDYES)
                continue;
            HANDLE H = CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
            if (H != INVALID_HANDLE_VALUE)
                CloseHandle(H);
        }
        AddNewFileTab(nullptr, Name.c_str(), 0);
    }
}

void TZELQEForm::FileSaveClick(TObject*) {
    SaveFileTab(nullptr, -1, 0);
    UpdateCaption(0);
}

void TZELQEForm::FileSaveAsClick(TObject*) {
    SaveFileTab(nullptr, -1, 1);
    UpdateCaption(0);
}

void TZELQEForm::FileSaveAllClick(TObject*) {
    SaveALLFiles();
}

void TZELQEForm::FileCloseClick(TObject*) {
    CloseFileTab(GetActiveTabControl(), -1, 1);
}

void TZELQEForm::FileCloseAllClick(TObject*) {
    CloseALLFiles(0);
}

void TZELQEForm::FileReloadClick(TObject*) {
    ReloadDocument(GetCurrentFileInfo());
}

void TZELQEForm::FileExitClick(TObject*) {
    Close();
}

void TZELQEForm::FilePrintClick(TObject*) {
    if (Closing())
        return;
    auto* Memo = dynamic_cast<THSMemo*>(PageCommandTarget());
    TCustomMemoSource* Source = Memo ? Memo->GetSource() : nullptr;
    if (!Source)
        return;
    // The title names what is printed: the document, a scratch pad, or what a results memo shows.
    std::string Title;
    fileinfoclass* Current = GetCurrentFileInfo();
    for (int32_t I = 0; p && p->vol && I < p->vol->documents.count(); ++I)
        if (auto* Doc = static_cast<fileinfoclass*>(p->vol->documents.at(I));
            Doc && Doc->memoSource == Source)
            Title = FullName(Doc);
    if (Memo == ResultsMessageMemo && Current)
        Title = "Message from " + FullName(Current);
    else if (Memo == StructureMemo && Current)
        Title = "Structure of " + FullName(Current);
    else if (Memo == ScratchPad1Memo || Memo == ScratchPad2Memo)
        Title = std::string("ZEL Orvalent Lite Scratch Pad ") + (Memo == ScratchPad1Memo ? "1" : "2");
    std::string Error = PrintMemoWithDialog(*Memo, Title);
    if (!Error.empty())
        ShowMessageBox("Printing failed: " + Error, "Orvalent: Print", BoxStop);
}

// Documents and their files, as the main window handles them: saves that fail say why, read-only
// files are not overwritten, Unicode pages show their characters, and a file gone from disk is told
// once.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "editor/mainwindow/tests/CutSave.h"
#include "editor/mainwindow/tests/MainWindowFixture.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/FileInfo.h"
#include "editor/core/ListView.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MySource.h"
#include "framework/core/CodePage.h"
#include "framework/core/SafeSave.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/core/tests/WineUnixSide.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/PngWriter.h"
#include "shellcontrols/OpenDialogForm.h"
#include "shellcontrols/ShellTree.h"

#include <commctrl.h>

namespace fs = std::filesystem;

namespace {

class DocumentFileTest : public MainWindowTest {
protected:
    // Until the modal hook is taken away, every open or save dialog gets Name typed into it and its
    // Open (or Save) button pressed.
    static void TypeIntoFileDialogs(const std::string& Name) {
        static std::string Typed;
        Typed = Name;
        SetModalHook([](TCustomForm& F) {
            auto& D = static_cast<TNVFrmOpenDlg&>(F);
            D.FileNameEdit()->SetText(Typed);
            PostMessageA(D.Handle(), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(D.OpenButton()->Handle()), BN_CLICKED),
                         reinterpret_cast<LPARAM>(D.OpenButton()->Handle()));
        });
    }
    // File > Open on the test's folder, the name typed into the dialog and Open pressed; every box
    // the open shows is answered with Answer.
    void OpenThroughTheDialog(const char* Name, int Answer) {
        char Current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, Current);
        Form->ShellTree->SetSelectedPathName(OutputDir());
        TypeIntoFileDialogs(Name);
        Boxes.clear();
        BoxAnswer = Answer;
        Form->FileOpenClick(nullptr);
        SetModalHook(nullptr);
        SetCurrentDirectoryA(Current);
    }
};

// A save that fails keeps the document changed and its file as it was. The box names the true
// cause and advice that fits it: never the usual "check the path" words before a cause that says
// otherwise, and never "open the file again" where opening cannot move what stands in the way.
TEST_F(DocumentFileTest, FailedSaveNamesTheCauseWithAdviceThatFitsIt) {
    // What spoils a save of File; what it returns holds on until the save has failed.
    using TSpoil = std::function<std::shared_ptr<void>(const std::string& File)>;
    struct Case {
        const char* name;
        TSpoil spoil;
        std::string cause, advice; // "@" in them stands for the file's full name
    } cases[] = {
        {"ro.html",
         [](const std::string& F) {
             SetFileAttributesA(F.c_str(), FILE_ATTRIBUTE_READONLY);
             return nullptr;
         },
         "\": the file is read-only.", "Clear the file's read-only attribute"},
        {"gone/page.html",
         [](const std::string& F) {
             fs::remove_all(fs::path(F).parent_path());
             return nullptr;
         },
         "\": the folder does not exist.", "Save the file in a folder that exists"},
        {"held.html",
         [](const std::string& F) {
             HANDLE H = CreateFileA(F.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             EXPECT_NE(H, INVALID_HANDLE_VALUE);
             return std::shared_ptr<void>(H, [](HANDLE Held) { CloseHandle(Held); });
         },
         ": the file is in use.", "Close the program that holds the file open, then save again."},
        // A program that writes the page and locks what it writes cannot be kept out.
        {"written.html",
         [](const std::string& F) {
             HANDLE H = CreateFileA(F.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
             EXPECT_NE(H, INVALID_HANDLE_VALUE);
             OVERLAPPED At{};
             EXPECT_TRUE(LockFileEx(H, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &At));
             return std::shared_ptr<void>(H, [](HANDLE Held) { CloseHandle(Held); });
         },
         ": another program is writing the file.",
         "Close the program that is writing the file, then save again."},
        {"record-folder.html",
         [](const std::string& F) {
             fs::create_directory(F + ".~save");
             return std::shared_ptr<void>(nullptr, [F](void*) { fs::remove(F + ".~save"); });
         },
         "A folder stands at \"@.~save\", the name the editor writes the record of a save under.",
         "Move or rename that folder, then save again."},
        {"record-fifo.html",
         [](const std::string& F) {
             return std::static_pointer_cast<void>(std::make_shared<TFifo>(F + ".~save"));
         },
         "A pipe or device stands at \"@.~save\", the name the editor writes the record of a save under.",
         "Move or rename that item, then save again."},
        // Nothing can be moved on a disk mounted read-only: the box says where the page can go.
        {"record-folder-read-only.html",
         [](const std::string& F) {
             fs::create_directory(F + ".~save");
             auto ReadOnly = std::make_shared<TSaveSeam>();
             ReadOnly->ReadOnlyDisk = true;
             SetSaveSeam(ReadOnly.get());
             return std::shared_ptr<void>(nullptr, [F, ReadOnly](void*) {
                 SetSaveSeam(nullptr);
                 fs::remove(F + ".~save");
             });
         },
         "A folder stands at \"@.~save\", the name the editor writes the record of a save under, and the "
         "disk is read-only.",
         "Save the file elsewhere with File > Save As."},
        // A disk that cannot be written, told by its refusals alone (write-protected media) or by its
        // volume's flags: nothing can be done there but a save elsewhere.
        {"write-protected.html",
         [](const std::string&) {
             auto Disk = std::make_shared<TSaveSeam>();
             Disk->RefusesChanges = ERROR_WRITE_PROTECT;
             SetSaveSeam(Disk.get());
             return std::shared_ptr<void>(nullptr, [Disk](void*) { SetSaveSeam(nullptr); });
         },
         "\": the disk is read-only.", "Save the file elsewhere with File > Save As."},
        {"read-only-volume.html",
         [](const std::string&) {
             auto Disk = std::make_shared<TSaveSeam>();
             Disk->ReadOnlyDisk = true;
             Disk->RefusesChanges = ERROR_ACCESS_DENIED;
             SetSaveSeam(Disk.get());
             return std::shared_ptr<void>(nullptr, [Disk](void*) { SetSaveSeam(nullptr); });
         },
         "\": the disk is read-only.", "Save the file elsewhere with File > Save As."},
        // A scanner still holds a side file the last save removed: the name is taken until it lets go.
        {"record-pending.html",
         [](const std::string& F) {
             auto Pending = std::make_shared<TSaveSeam>();
             Pending->DeletePending = [Side = F + ".~save"](const std::string& Name) { return Name == Side; };
             SetSaveSeam(Pending.get());
             return std::shared_ptr<void>(nullptr, [Pending](void*) { SetSaveSeam(nullptr); });
         },
         ": the name \"@.~save\" is still taken by a removed file that another program holds open.",
         "Close the program that still holds it, or wait a moment, then save again."},
    };
    auto Named = [](std::string Text, const std::string& File) {
        if (const size_t At = Text.find('@'); At != std::string::npos)
            Text.replace(At, 1, File);
        return Text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string File = WriteFile(c.name, "<p>old</p>\r\n");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
        Form->ActiveEditorSource()->InsertText("new ");
        std::shared_ptr<void> Spoilt = c.spoil(File);
        Boxes.clear();
        EXPECT_EQ(Form->SaveFileTab(nullptr, -1, 4), -6);
        Spoilt.reset();
        ASSERT_EQ(Boxes.size(), 1u);
        const std::string& Text = Boxes[0].Text;
        const std::string Part = fs::path(File).filename().string();
        EXPECT_EQ(Text.rfind("Error saving \"" + Part + "\". ", 0), 0u) << Text;
        EXPECT_NE(Text.find(Named(c.cause, File)), std::string::npos) << Text;
        EXPECT_NE(Text.find(c.advice), std::string::npos) << Text;
        EXPECT_EQ(Text.find("Check the path"), std::string::npos) << Text;
        EXPECT_EQ(Text.find("open the file again"), std::string::npos) << Text;
        EXPECT_EQ(Text.find("write protection"), std::string::npos) << Text;
        EXPECT_TRUE(Form->ActiveEditorSource()->Modified());
        if (fs::exists(File)) {
            EXPECT_EQ(ReadFile(File), "<p>old</p>\r\n");
            SetFileAttributesA(File.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        Form->CloseFileTab(Form->TabControl1, -1, 2);
    }
}

// A UTF-8 or UTF-16 page shows its characters; a page with characters outside the code page keeps
// its bytes and the status line says so.
TEST_F(DocumentFileTest, UnicodePagesShowTheirTextAndTheStatusTellsWhatCannotBeShown) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
        const char* savedAs; // the form the note names, or none
    } cases[] = {
        {"utf8.html", "<p>Caf\xC3\xA9</p>\n", "<p>Caf\xE9</p>", nullptr},
        {"utf16.html", std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "<p>\xE9", nullptr},
        {"arrow.html", "<p>\xE2\x86\x92</p>\n", "<p>\xE2\x86\x92</p>", "UTF-8"},
        {"arrow16.html", std::string("\xFF\xFE<\0p\0>\0\x92\x21", 10), "<p>\xE2\x86\x92", "UTF-16"},
    };
    for (const auto& c : cases) {
        const std::string File = WriteFile(c.name, c.bytes);
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
        TCustomMemoSource* S = Form->ActiveEditorSource();
        EXPECT_EQ(S->Strings().GetRaw(0), c.line) << c.name;
        EXPECT_EQ(Form->StatusText().find("cannot show") != std::string::npos, c.savedAs != nullptr)
            << Form->StatusText();
        if (c.savedAs) {
            EXPECT_EQ(Form->StatusText(), "\"" + std::string(c.name) +
                                              "\" holds characters this editor cannot show; they are kept "
                                              "as they are. What you type in it is saved as " +
                                              c.savedAs + ".");
        }
        S->SetModified(true);
        EXPECT_EQ(Form->SaveFileTab(nullptr, -1, 4), 0);
        EXPECT_EQ(ReadFile(File), c.bytes) << c.name;
    }
}

// A page named in letters of the system's code page beyond ASCII (Russian on a Russian system,
// where the program's own 1252 bytes would read as other letters): the status line, the list of open
// documents and the question before it closes show the name's letters beside the program's words.
TEST_F(DocumentFileTest, AFileNameShowsItsSystemsLettersBesideTheProgramsLetters) {
    const std::wstring Cyrillic = L"\u043E\u0442\u0447\u0451\u0442.html";
    const std::wstring WideName = CodePageToWide(CP_ACP, WideToCodePage(CP_ACP, Cyrillic)) == Cyrillic
                                      ? Cyrillic
                                      : L"r\u00E9sum\u00E9.html";
    const std::wstring WideFolder = CodePageToWide(CP_ACP, OutputDir()) + L"\\";
    const std::string File = WideToCodePage(CP_ACP, WideFolder + WideName);
    HANDLE H =
        CreateFileW((WideFolder + WideName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD Written = 0;
    ::WriteFile(H, "<p>x</p>", 8, &Written, nullptr);
    CloseHandle(H);

    p->iface->flags |= 0x10;
    Form->ArrangePanels(0);
    Form->Show();
    ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
    Form->ActiveEditorSource()->InsertText("caf\xE9 ");
    ASSERT_EQ(Form->SaveFileTab(nullptr, -1, 4), 0);
    wchar_t Shown[512] = {};
    SendMessageW(Form->StatusBar->Handle(), SB_GETTEXTW, kTextPanel, reinterpret_cast<LPARAM>(Shown));
    EXPECT_EQ(std::wstring(Shown), L"Saved \"" + WideName + L"\".") << Form->StatusText();
    Form->ResourcePageControl->SetActivePage(Form->OpenedTabSheet);
    Form->ResourcePageControlChange(nullptr);
    ASSERT_EQ(Form->OpenedListView->Count(), 1);
    const auto Row = [&](int Column) {
        wchar_t Text[512] = {};
        LVITEMW Item{};
        Item.iSubItem = Column;
        Item.pszText = Text;
        Item.cchTextMax = 512;
        SendMessageW(Form->OpenedListView->Handle(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&Item));
        return std::wstring(Text);
    };
    EXPECT_EQ(Row(0), WideName);
    EXPECT_EQ(Row(1), WideFolder);
    EXPECT_EQ(ShownTabText(Form->TabControl1->Handle(), 0), WideName);
    wchar_t Title[512] = {};
    GetWindowTextW(Form->Handle(), Title, 512);
    EXPECT_EQ(std::wstring(Title), L"ZEL Orvalent Lite v3.00 - " + WideFolder + WideName);
    RedrawWindow(Form->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    TBitmap Shot;
    CaptureWindow(Form->Handle(), Shot);
    SavePng(Shot,
            TestOutputFolder("mainwindow") + "\\tab_and_title_names_" + std::to_string(GetACP()) + ".png");

    Form->ActiveEditorSource()->InsertText("x");
    Boxes.clear();
    BoxAnswer = IDNO;
    ASSERT_EQ(Form->CloseFileTab(Form->TabControl1, -1, 1), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Shown, L"Save changes to \"" + WideFolder + WideName + L"\"?");
    EXPECT_EQ(Boxes[0].Text, "Save changes to \"" + File + "\"?");
    Form->Hide();
}

// The folder of open documents is deleted. The box about the current one comes once, also when the
// window is activated again while it shows, and each other document is told once when it is shown.
TEST_F(DocumentFileTest, FilesGoneFromDiskAreToldOncePerDocument) {
    std::vector<std::string> Files;
    for (const char* N : {"a.html", "b.html", "c.html"})
        Files.push_back(WriteFile(std::string("site/") + N, std::string("<p>") + N + "</p>"));
    for (const auto& F : Files)
        ASSERT_EQ(Form->AddNewFileTab(nullptr, F.c_str(), 0), 0);
    fs::remove_all(fs::path(Files[0]).parent_path());
    std::vector<std::string> Told;
    TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
        Told.push_back(R.Text);
        // The box hands the window its activation back, as the platform's box does.
        if (Told.size() < 10) {
            Form->CheckChangedOnDisk(0);
            if (Form->OnActivate)
                Form->OnActivate(Form);
        }
        return IDOK;
    });
    Form->CheckChangedOnDisk(0);
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find("\"" + Files[2] + "\" no longer exists on disk"), std::string::npos) << Told[0];
    Form->CheckChangedOnDisk(0);
    EXPECT_EQ(Told.size(), 1u) << "asked once";
    for (int Round = 0; Round < 2; ++Round) {
        for (int I = 0; I < 3; ++I) {
            Form->SelectTab(Form->TabControl1, I, 0);
            auto* Doc = static_cast<fileinfoclass*>(p->vol->documents.at(I));
            EXPECT_EQ(Form->HSMemo->GetSource(), Doc->memoSource);
            EXPECT_EQ(
                Doc->memoSource->Strings().GetRaw(0).find(fs::path(Files[size_t(I)]).filename().string()), 3u)
                << "the tab shows its own document";
        }
    }
    SetMessageRequestFunc(Saved);
    EXPECT_EQ(Told.size(), 3u);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.html**", "b.html**", "c.html**"}));
}

// A page changed by another program while it is open in the editor: what the editor shows is
// replaced only as the reaction setting says, and only after the user agreed where it asks.
TEST_F(DocumentFileTest, APageChangedOnDiskIsReloadedOnlyAsTheSettingSays) {
    struct Case {
        int32_t reaction;
        int answer; // to the question, where there is one
        bool asked, reloaded;
    } cases[] = {
        {1, IDNO, true, false},
        {1, IDYES, true, true},
        {2, IDNO, false, true},
        {3, IDYES, false, false},
    };
    int N = 0;
    for (const auto& c : cases) {
        const std::string File = WriteFile("changed" + std::to_string(N++) + ".html", "<p>mine</p>");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
        WriteFile(fs::path(File).filename().string(), "<p>written by another program</p>");
        p->config->unstored[1] = c.reaction;
        std::vector<TMessageBoxRequest> Asked;
        TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
            Asked.push_back(R);
            return c.answer;
        });
        const int Result = Form->CheckChangedOnDisk(0);
        // The question comes once per change.
        EXPECT_EQ(Form->CheckChangedOnDisk(0), 0) << c.reaction;
        SetMessageRequestFunc(Saved);
        ASSERT_EQ(Asked.size(), c.asked ? 1u : 0u) << c.reaction << " " << c.answer;
        if (c.asked) {
            EXPECT_EQ(Asked[0].Text.rfind("Document \"" + File + "\" has changed on disk. Reload?\n\n", 0),
                      0u)
                << Asked[0].Text;
            EXPECT_EQ(Asked[0].Caption, "Orvalent: Reload?");
        }
        EXPECT_EQ(Form->ActiveEditorSource()->Strings().GetRaw(0),
                  c.reloaded ? "<p>written by another program</p>" : "<p>mine</p>")
            << c.reaction << " " << c.answer;
        EXPECT_EQ(Result, c.reloaded ? 2 : 0);
    }
}

// Another program changes a page that has unsaved edits in the editor. The user is asked once
// about that change, and the question says what each answer keeps; a No to "Reload?" keeps the
// editor's text, and every save over the change asks first. The question of a save is the one for
// its change: the activation the closing box hands back to the window asks nothing more.
TEST_F(DocumentFileTest, OneChangeOnDiskBringsOneQuestionAndEverySaveOverItAsks) {
    const std::string File = WriteFile("shared.html", "<p>mine</p>\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
    Form->ActiveEditorSource()->InsertText("edited ");
    p->config->unstored[1] = 1;
    const std::string Theirs = "<p>written by another program</p>\r\n";
    WriteFile("shared.html", Theirs);
    std::vector<std::string> Asked;
    std::vector<int> Answers;
    TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
        Asked.push_back(R.Caption + "|" + R.Text);
        // The box hands the window its activation back, as the platform's box does.
        if (Form->OnActivate)
            Form->OnActivate(Form);
        const int Answer = Answers.empty() ? IDNO : Answers.front();
        if (!Answers.empty())
            Answers.erase(Answers.begin());
        return Answer;
    });
    auto Said = [&](size_t I, const std::string& Caption, const std::string& Words) {
        return I < Asked.size() && Asked[I].rfind(Caption + "|", 0) == 0 &&
               Asked[I].find(Words) != std::string::npos;
    };
    // Returning to the window: "Reload?", answered No.
    Answers = {IDNO};
    EXPECT_EQ(Form->CheckChangedOnDisk(0), 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Said(0, "Orvalent: Reload?", "No: the editor keeps your changes;")) << Asked[0];
    EXPECT_TRUE(Said(0, "Orvalent: Reload?", "your changes in the editor are lost")) << Asked[0];
    EXPECT_EQ(Form->CheckChangedOnDisk(0), 0);
    EXPECT_EQ(Asked.size(), 1u) << "one question for one change";
    // Two saves over the change: each asks first; No keeps the other program's text.
    Answers = {IDNO};
    Form->FileSaveClick(nullptr);
    ASSERT_EQ(Asked.size(), 2u) << Asked.back();
    EXPECT_TRUE(Said(1, "Orvalent: Overwrite Changes?", "No: nothing is saved;")) << Asked[1];
    EXPECT_EQ(ReadFile(File), Theirs);
    EXPECT_TRUE(Form->ActiveEditorSource()->Modified());
    Answers = {IDYES};
    Form->FileSaveClick(nullptr);
    ASSERT_EQ(Asked.size(), 3u) << Asked.back();
    EXPECT_TRUE(Said(2, "Orvalent: Overwrite Changes?", "Yes: the file takes the editor's text")) << Asked[2];
    EXPECT_EQ(ReadFile(File), "edited <p>mine</p>\r\n");
    EXPECT_FALSE(Form->ActiveEditorSource()->Modified());
    EXPECT_EQ(Form->CheckChangedOnDisk(0), 0);
    EXPECT_EQ(Asked.size(), 3u);
    // A new change is a new question; with no edits in the editor, a Yes shows the text on disk
    // without a second question.
    WriteFile("shared.html", "<p>changed again</p>\r\n");
    Answers = {IDYES};
    EXPECT_EQ(Form->CheckChangedOnDisk(0), 2);
    ASSERT_EQ(Asked.size(), 4u);
    EXPECT_TRUE(Said(3, "Orvalent: Reload?", "Yes: the editor shows the text on disk.\n")) << Asked[3];
    EXPECT_EQ(Form->ActiveEditorSource()->Strings().GetRaw(0), "<p>changed again</p>");
    // Closing an edited page whose file changed: the close question names the change, and its Yes
    // saves without asking a second time.
    Form->ActiveEditorSource()->InsertText("mine ");
    WriteFile("shared.html", "<p>theirs once more</p>\r\n");
    Answers = {IDYES};
    EXPECT_EQ(Form->CloseFileTab(Form->TabControl1, -1, 16), 0);
    SetMessageRequestFunc(Saved);
    ASSERT_EQ(Asked.size(), 5u) << Asked.back();
    EXPECT_TRUE(Said(4, "Orvalent: Save Changes?", "NOTE: This file has also changed on disk.")) << Asked[4];
    EXPECT_EQ(ReadFile(File), "mine <p>changed again</p>\r\n");
}

// Another program changes an open page, and the user clicks into the editor's text from elsewhere in
// the window: the "Reload?" question comes inside that click and is answered Yes while the button
// is still down, so that the box takes the button's release, or the release comes to the text after
// the box. The click ends there. The keys move the caret and it stays where they put it, Select All
// selects the whole page, and a save writes what the typed letter made of it.
TEST_F(DocumentFileTest, AReloadAskedInsideAClickLeavesTheMouseAtRest) {
    Form->SetBounds(0, 0, 900, 700);
    Form->Show();
    THSMemo* Memo = Form->HSMemo;
    ASSERT_TRUE(PumpUntil([&] { return Memo->HandleAllocated() && IsWindowVisible(Memo->Handle()) != 0; }));
    std::string Theirs;
    for (int I = 1; I <= 40; ++I)
        Theirs += "<p>line " + std::to_string(I) + " as another program wrote it</p>\r\n";
    p->config->unstored[1] = 1;
    auto Wait = [](int Milliseconds) { PumpUntil([] { return false; }, Milliseconds); };
    for (bool ReleaseAfterBox : {false, true}) {
        SCOPED_TRACE(ReleaseAfterBox ? "the release comes to the text after the box"
                                     : "the box takes the release");
        const std::string Name = ReleaseAfterBox ? "late.html" : "taken.html";
        const std::string File = WriteFile(Name, "<p>mine</p>\r\n<p>also mine</p>\r\n");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
        WriteFile(Name, Theirs);
        std::vector<std::string> Asked;
        TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
            Asked.push_back(R.Caption);
            return IDYES;
        });
        TScopeGuard Restore([&] { SetMessageRequestFunc(Saved); });
        SetForegroundWindow(Form->Handle());
        Form->TabControl1->SetFocus();
        Wait(50);
        ASSERT_NE(GetFocus(), Memo->Handle());
        const POINT Cell = Memo->TextToPixelPoint(POINT{6, 3});
        const LPARAM At = MAKELPARAM(Cell.x + 2, Cell.y + 4);
        PostMessageA(Memo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
        ASSERT_TRUE(PumpUntil([&] { return !Asked.empty(); }));
        if (ReleaseAfterBox)
            PostMessageA(Memo->Handle(), WM_LBUTTONUP, 0, At);
        Wait(100);
        ASSERT_EQ(Asked, std::vector<std::string>{"Orvalent: Reload?"});
        // The view shows the lines without the page's last line end.
        const std::string Shown = Theirs.substr(0, Theirs.size() - 2);
        ASSERT_EQ(Memo->GetText(), Shown);
        ASSERT_EQ(GetFocus(), Memo->Handle());

        ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}, {VK_DOWN}}));
        PumpUntil([&] { return Memo->CaretLine() == 1; }, 1500);
        // Time for the selection timer to take the caret back to the mouse, were it still running.
        Wait(200);
        EXPECT_EQ(Memo->CaretLine(), 1);
        EXPECT_EQ(Memo->CaretChar(), 0);
        EXPECT_EQ(Memo->GetSource()->SelectionType(), stNotSelected);
        ASSERT_TRUE(SendKeys({{'A', kmCtrl}}));
        Wait(200);
        EXPECT_EQ(Memo->GetSelText(), Shown);
        ASSERT_TRUE(SendText("Z"));
        PumpUntil([&] { return Memo->GetText() == "Z"; }, 1500);
        ASSERT_TRUE(SendKeys({{'S', kmCtrl}}));
        PumpUntil([&] { return ReadFile(File) == "Z\r\n"; }, 3000);
        EXPECT_EQ(ReadFile(File), "Z\r\n") << "the page keeps its last line end";
        EXPECT_EQ(Asked.size(), 1u) << Asked.back();
    }
}

// A disk that fills up while the page is saved, at any byte: the page stays as it was, the
// document stays changed, and the box says the disk is full and that the file was left as it was.
TEST_F(DocumentFileTest, AFullDiskLeavesThePageAsItWasAndSaysSo) {
    const std::string Old = "<p>old text of the page</p>\r\n";
    const std::string File = WriteFile("full.html", Old);
    ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
    Form->ActiveEditorSource()->InsertText("new ");
    for (int64_t Byte : {int64_t(0), int64_t(Old.size() / 2), int64_t(Old.size() + 3)}) {
        TSaveSeam Seam;
        Seam.BytesLeft = Byte;
        Boxes.clear();
        {
            TSaveSeamScope UseSeam(Seam);
            EXPECT_EQ(Form->SaveFileTab(nullptr, -1, 4), -6) << Byte;
        }
        ASSERT_EQ(Boxes.size(), 1u) << Byte;
        EXPECT_NE(Boxes[0].Text.find(": the disk is full. The file was left as it was."), std::string::npos)
            << Boxes[0].Text;
        EXPECT_EQ(ReadFile(File), Old) << Byte;
        EXPECT_TRUE(Form->ActiveEditorSource()->Modified());
    }
    Boxes.clear();
    EXPECT_EQ(Form->SaveFileTab(nullptr, -1, 4), 0);
    EXPECT_EQ(ReadFile(File), "new " + Old);
    EXPECT_TRUE(Boxes.empty());
}

// A name the program cannot use (characters the code page lacks arrive as '?') or a path longer
// than it can use is told as such when the page is to be opened, not as a file that may not exist.
TEST_F(DocumentFileTest, NamesTheProgramCannotUseAreToldAsSuch) {
    std::string Long = OutputDir();
    while (Long.size() < 370)
        Long += "\\a_folder_with_a_long_name";
    Long += "\\page.html";
    const struct {
        std::string Name, Said;
    } Cases[] = {
        {OutputDir() + "\\???.html",
         "\": the name holds characters this program cannot use (they show as question "
         "marks). Rename the file to open it."},
        {Long, "\": the path is longer than this program can use (" + std::to_string(LongestUsablePath()) +
                   " characters). Move the file to a shorter path to open it."},
        {OutputDir() + "\\missing.html",
         "\". The file may not exist or it may have been renamed, deleted, or moved."},
    };
    for (const auto& C : Cases) {
        Boxes.clear();
        EXPECT_EQ(Form->AddNewFileTab(nullptr, C.Name.c_str(), 0), -6) << C.Name;
        ASSERT_EQ(Boxes.size(), 1u) << C.Name;
        EXPECT_EQ(Boxes[0].Caption, "Orvalent: Error Opening File");
        const std::string& Text = Boxes[0].Text;
        EXPECT_EQ(Text.size() - std::min(Text.size(), C.Said.size()), Text.rfind(C.Said)) << Text;
    }
}

// A reload that another program's hold refuses says what the load met; one of a page that is gone
// says that it may have been moved.
TEST_F(DocumentFileTest, AReloadSaysWhatKeptItFromTheFile) {
    const std::string File = WriteFile("reloaded.html", "<p>mine</p>");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    ASSERT_NE(Doc, nullptr);
    for (const bool Held : {true, false}) {
        THandleGuard Holder;
        if (Held)
            Holder.Reset(CreateFileA(File.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                     nullptr));
        else
            DeleteFileA(File.c_str());
        ASSERT_TRUE(!Held || Holder.Valid());
        Boxes.clear();
        Form->ReloadDocument(Doc, true);
        ASSERT_EQ(Boxes.size(), 1u) << Held;
        const std::string& Text = Boxes[0].Text;
        EXPECT_EQ(Text.rfind("Error reloading \"" + File + "\".", 0), 0u) << Text;
        EXPECT_EQ(Text.find("renamed, deleted, or moved") == std::string::npos, Held) << Text;
    }
}

// A page whose last save was killed once the new text was whole in the page's own file, with a copy
// of its previous text beside it: opening it says so and asks which text the page keeps; the page
// opens with the one chosen, in its own file, and nothing stays beside it.
TEST_F(DocumentFileTest, OpeningAPageAfterAnUnfinishedSaveOffersTheWholeNewText) {
    const std::string Old = "<p>the page before</p>\r\n", New = "<p>the new text</p>\r\n";
    for (int Answer : {IDYES, IDNO}) {
        const std::string File = WriteFile("unfinished.html", Old);
        EXPECT_EQ(CutSaveOnceWhole(File, New), TSaveOutcome::Stopped);
        Boxes.clear();
        BoxAnswer = Answer;
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, "Orvalent: Unfinished Save");
        EXPECT_EQ(Boxes[0].Text,
                  "The last save of \"" + File +
                      "\" did not finish. The file holds the new text of that save, whole. "
                      "The text it had before that save is kept whole in \"" +
                      File +
                      ".~old\".\n\nKeep the new text in the file? The text it had before is "
                      "then removed. No puts back the text it had before and removes the new one.");
        EXPECT_EQ(Form->ActiveEditorSource()->SaveToFileData(), Answer == IDYES ? New : Old);
        EXPECT_EQ(ReadFile(File), Answer == IDYES ? New : Old);
        for (const auto& Entry : fs::directory_iterator(fs::path(File).parent_path()))
            EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
        Form->CloseFileTab(Form->TabControl1, -1, 2);
    }
}

// The first save of a new page was cut off once its text was whole beside the page's name. Opened
// by its name through the open dialog, the page is not offered to be made empty: the open puts the
// whole text under the name and says what it found.
TEST_F(DocumentFileTest, OpeningANewPageWhoseFirstSaveWasCutPutsItsWholeTextInPlace) {
    const std::string File = (fs::path(OutputDir()) / "first.html").string(),
                      New = "<p>the first text</p>\r\n";
    EXPECT_EQ(CutSaveOnceWhole(File, New), TSaveOutcome::Stopped);
    ASSERT_FALSE(fs::exists(File));
    OpenThroughTheDialog("first.html", IDNO);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Unfinished Save") << Boxes[0].Text;
    EXPECT_EQ(Boxes[0].Text.rfind(
                  "The last save of \"" + File + "\" did not finish. There is no file under its name.", 0),
              0u)
        << Boxes[0].Text;
    EXPECT_EQ(ReadFile(File), New);
    EXPECT_EQ(Form->ActiveEditorSource()->SaveToFileData(), New);
    for (const auto& Entry : fs::directory_iterator(OutputDir()))
        EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
}

// A page saved and cut, then renamed, leaves its record under the side names of its old name; a new
// page saved under that name twice, cut each time, took the next sets of side names (the second time
// as an earlier build did, passing the first). Opened through the open dialog, the page is not
// offered to be made empty: the first set puts its whole text under the name, and its box names the
// copy that held it. The second set's record, of a save of a page that did not exist, then finds a
// page that holds none of its texts: it is not that page's record, so the page is left as it is and
// the record and its text are kept whole beside it and named. The renamed page's save is left to that
// page.
TEST_F(DocumentFileTest, OpeningAPageWhoseSavesTookLaterSideNamesNamesEachCopy) {
    const std::string File = (fs::path(OutputDir()) / "later.html").string(),
                      Renamed = (fs::path(OutputDir()) / "renamed.html").string();
    const std::string New1 = "<p>the first text of the new page</p>\r\n",
                      New2 = "<p>the second text of the new page, longer</p>\r\n";
    WriteFile("later.html", "<p>the page before</p>\r\n");
    EXPECT_EQ(CutSaveOnceWhole(File, "<p>its new text</p>\r\n"), TSaveOutcome::Stopped);
    ASSERT_TRUE(MoveFileA(File.c_str(), Renamed.c_str()));
    EXPECT_EQ(CutSaveOnceWhole(File, New1), TSaveOutcome::Stopped);
    const std::string Record1 = SaveSideName(File, ".~save", 1), Aside = File + ".aside";
    ASSERT_TRUE(MoveFileA(Record1.c_str(), Aside.c_str()));
    EXPECT_EQ(CutSaveOnceWhole(File, New2), TSaveOutcome::Stopped);
    ASSERT_TRUE(MoveFileA(Aside.c_str(), Record1.c_str()));
    ASSERT_EQ(ReadFile(SaveSideName(File, ".~new", 2)), New2);
    ASSERT_FALSE(fs::exists(File));
    OpenThroughTheDialog("later.html", IDYES);
    ASSERT_EQ(Boxes.size(), 2u);
    for (const auto& Box : Boxes)
        EXPECT_EQ(Box.Caption, "Orvalent: Unfinished Save") << Box.Text;
    EXPECT_NE(Boxes[0].Text.find("\"" + SaveSideName(File, ".~new", 1) + "\""), std::string::npos)
        << Boxes[0].Text;
    EXPECT_NE(Boxes[1].Text.find("\"" + File + "\" was left as it is."), std::string::npos) << Boxes[1].Text;
    EXPECT_NE(Boxes[1].Text.find("they are kept whole in \"" + File + ".~kept\" and \"" + File + ".~kept2\""),
              std::string::npos)
        << Boxes[1].Text;
    EXPECT_EQ(ReadFile(File), New1);
    EXPECT_EQ(ReadFile(File + ".~kept2"), New2);
    EXPECT_EQ(ReadFile(File + ".~kept").rfind("ZEL save record\r\n", 0), 0u);
    EXPECT_EQ(Form->ActiveEditorSource()->SaveToFileData(), New1);
    for (const auto& Entry : fs::directory_iterator(OutputDir()))
        for (const char* Set : {".~1.", ".~2."})
            EXPECT_EQ(Entry.path().filename().string().find(Set), std::string::npos) << Entry.path();
    EXPECT_TRUE(FindSaveLeftovers(Renamed).Checked);
}

// A copy of a page, under a name the saves use that no record names, comes beside it while the
// box of the save's own settling stands (another program's save of the page ended there, and the
// person put a copy of their own in place of that save's copy); the save keeps it whole under a
// name of its own. Where documents are saved one after another (Save All, closing them all, as the
// program's close does), each status line gives way to the next: one box at the end names every
// copy kept and where. A single close names it in the status line that follows the save's.
TEST_F(DocumentFileTest, SavesOfDocumentsOneAfterAnotherNameEveryCopyKeptBesideThem) {
    const struct {
        const char* name;
        int pages;
        std::function<void()> run;
        const char* caption; // of the box that names them, or none: the status line does
    } roads[] = {
        {"Save All", 2, [&] { Form->SaveALLFiles(); }, "Orvalent: Unfinished Save"},
        {"closing them all", 2, [&] { Form->CloseALLFiles(0); }, "Orvalent: Unfinished Save"},
        {"closing one", 1, [&] { Form->CloseFileTab(Form->TabControl1, -1, 1); }, nullptr},
    };
    int round = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ++round;
        std::vector<std::string> files;
        std::vector<TUnvouchedCopy> later;
        for (int i = 0; i < road.pages; ++i) {
            files.push_back(
                WriteFile(std::to_string(round) + "page" + std::to_string(i) + ".html", "<p>old</p>\r\n"));
            ASSERT_EQ(Form->AddNewFileTab(nullptr, files.back().c_str(), 0), 0);
            Form->ActiveEditorSource()->InsertText("new ");
            // The person's own copy, with no record: the save's own settling keeps it, in a box.
            std::ofstream(SaveSideName(files.back(), ".~new"), std::ios::binary) << "a copy of my own";
        }
        later.resize(files.size());
        std::vector<TRecordedBox> seen;
        const TMessageRequestFunc before = SetMessageRequestFunc([&](const TMessageBoxRequest& r) {
            seen.push_back({r.Text, r.Caption, r.Flags});
            for (size_t i = 0; i < files.size(); ++i)
                if (later[i].Side.empty() &&
                    r.Text.find("\"" + SaveSideName(files[i], ".~kept") + "\"") != std::string::npos)
                    later[i] = PlantUnvouchedCopy(files[i], "<p>a later save</p>\r\n");
            const UINT type = r.Flags & MB_TYPEMASK;
            return type == MB_YESNO || type == MB_YESNOCANCEL ? IDYES : IDOK;
        });
        road.run();
        SetMessageRequestFunc(before);
        // The status line names the kept files in its hint, whole, before the bar.
        const std::string told = road.caption
                                     ? (seen.empty() ? "" : seen.back().Text)
                                     : Form->StatusBar->Hint().substr(0, Form->StatusBar->Hint().find('|'));
        if (road.caption) {
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back().Caption, road.caption) << told;
        } else {
            EXPECT_EQ(told.rfind("Closed " + fs::path(files[0]).filename().string() + ". ", 0), 0u) << told;
        }
        for (size_t i = 0; i < files.size(); ++i) {
            ASSERT_FALSE(later[i].Side.empty()) << files[i];
            EXPECT_NE(told.find(UnvouchedCopyNote(files[i], later[i])), std::string::npos) << told;
            EXPECT_EQ(ReadFile(later[i].Kept), later[i].Text);
            EXPECT_EQ(ReadFile(files[i]), "new <p>old</p>\r\n");
        }
        Form->CloseALLFiles(0);
    }
}

// A document's text model whose loads let a test act the moment the loader has read the file's
// bytes and let the file go, as another program may.
class TSourceWrittenAfterRead : public TMySource {
public:
    TSourceWrittenAfterRead() : TMySource(nullptr) {}
    static inline std::function<void(const std::string&)> AfterRead;

protected:
    void DoLoadFromFile(const std::string& fileName) override {
        TMySource::DoLoadFromFile(fileName);
        if (AfterRead)
            AfterRead(fileName);
    }
};
TCustomMemoSource* NewSourceWrittenAfterRead() {
    return new TSourceWrittenAfterRead;
}

// Another program writes a page in the instant after the editor read its bytes or put a save's
// bytes in place: that write is a change on disk, never taken for the editor's own. The window asks
// "Reload?" when it next looks at the file, and a save over that change asks before it overwrites
// the other program's text, whichever road read or wrote the page.
TEST_F(DocumentFileTest, AWriteJustAfterTheEditorsOwnReadOrSaveIsAChangeOnDisk) {
    SetMemoSourceFactory(&NewSourceWrittenAfterRead);
    TScopeGuard Factory([] {
        TSourceWrittenAfterRead::AfterRead = nullptr;
        SetMemoSourceFactory(&NewMySource);
    });
    p->config->unstored[1] = 1;
    // Longer than any text the editor writes here, so that its length alone tells it apart.
    const std::string Theirs = "<p>written by another program just then</p>\r\n";
    // The other program's one write, at the first moment it can make it.
    std::string WriteOnce;
    const auto Write = [&](const std::string& File) {
        if (!WriteOnce.empty() && SameFileName(File, WriteOnce)) {
            WriteOnce.clear();
            std::ofstream(File, std::ios::binary) << Theirs;
        }
    };
    TSourceWrittenAfterRead::AfterRead = Write;
    TSaveSeam Seam;
    Seam.AfterSave = Write;
    TSaveSeamScope UseSeam(Seam);

    std::vector<std::string> Asked;
    TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
        Asked.push_back(R.Caption);
        return IDNO;
    });
    TScopeGuard Boxes([&] { SetMessageRequestFunc(Saved); });
    const auto Open = [&](const std::string& File) {
        ASSERT_EQ(Form->AddNewFileTab(nullptr, File.c_str(), 0), 0);
    };
    const auto Edit = [&] { Form->ActiveEditorSource()->InsertText("mine "); };
    struct Road {
        const char* name;
        bool savesAs;
        std::function<void(const std::string& File)> run; // WriteOnce armed for File
    };
    int N = 0;
    const Road Roads[] = {
        {"open", false, [&](const std::string& File) { Open(File); }},
        {"reload", false, [&](const std::string&) { Form->FileReloadClick(nullptr); }},
        {"save", false,
         [&](const std::string&) {
             Edit();
             Form->FileSaveClick(nullptr);
         }},
        {"save all", false,
         [&](const std::string&) {
             Edit();
             EXPECT_EQ(Form->SaveALLFiles(), 0);
         }},
        // Save As to a name no file has: the save's new file takes that name.
        {"save as", true,
         [&](const std::string& File) {
             Edit();
             TypeIntoFileDialogs(File);
             Form->FileSaveAsClick(nullptr);
             SetModalHook(nullptr);
         }},
    };
    for (const Road& road : Roads) {
        const std::string Mine = "<p>mine</p>\r\n";
        const std::string Page = WriteFile("road" + std::to_string(N++) + ".html", Mine);
        const std::string File = road.savesAs ? fs::path(Page).replace_extension(".htm").string() : Page;
        // The other roads take the page open.
        if (std::string(road.name) != "open")
            Open(Page);
        Asked.clear();
        WriteOnce = File;
        road.run(File);
        ASSERT_TRUE(WriteOnce.empty()) << road.name << ": the other program never wrote";
        ASSERT_EQ(ReadFile(File), Theirs) << road.name;
        ASSERT_TRUE(SameFileName(Form->GetCurrentFileInfo()->GetName(2 | 4), File)) << road.name;
        // Coming back to the window: the change is told, once.
        Form->CheckChangedOnDisk(0);
        Form->CheckChangedOnDisk(0);
        EXPECT_EQ(Asked, std::vector<std::string>{"Orvalent: Reload?"}) << road.name;
        // The editor's next save asks first, and No keeps the other program's text.
        Asked.clear();
        Edit();
        Form->FileSaveClick(nullptr);
        EXPECT_EQ(Asked, std::vector<std::string>{"Orvalent: Overwrite Changes?"}) << road.name;
        EXPECT_EQ(ReadFile(File), Theirs) << road.name;
        Form->CloseFileTab(Form->TabControl1, -1, 2);
    }
}

} // namespace

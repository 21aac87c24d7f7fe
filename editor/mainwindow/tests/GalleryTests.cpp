// Every window the program can show, opened once as its user would open it, checked for overlapping,
// clipped and cut-off controls and black group boxes, and pictured in the gallery folder of the
// test output. A window added later is covered by one more line in the table.

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "CutSave.h"
#include "GalleryOpeners.h"
#include "ProgramWithEngine.h"
#include "SilentServer.h"
#include "WindowGallery.h"
#include "controls/memo/Memo.h"
#include "controls/memo/SearchReplaceForm.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/dialogs/SourceDialogs.h"
#include "controls/foundation/InputDialogs.h"
#include "controls/foundation/NameChoiceDialog.h"
#include "controls/foundation/ReaderErrorDialog.h"
#include "controls/tree/FieldsSelectDialog.h"
#include "editor/core/UpdateCheck.h"
#include "shellcontrols/FolderBrowseDialog.h"
#include "framework/ui/Printers.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorLink.h"
#include "editor/core/SaveLeftovers.h"
#include "editor/core/Settings.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/InserterConfig.h"
#include "editor/core/ListView.h"
#include "editor/core/MessageInfo.h"
#include "editor/mainwindow/DragDropForms.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MySource.h"
#include "editor/mainwindow/SplashForm.h"
#include "framework/core/Registry.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// The program as start-up leaves it, with a menu item chosen by its name.
class TProgram : public TProgramWithEngine {
public:
    void Click(const std::string& Item) {
        TMenuItem* I = Form->Item(Item);
        if (!I)
            throw std::runtime_error("no menu item " + Item);
        I->Click();
    }
};

TProgram* Program = nullptr;
TWindowGallery* Pictures = nullptr;

using THold = TWindowGallery::THold;

struct TEntry {
    const char* Name;
    std::function<THold()> Open;
};

// A form shown without a modal loop, freed after the look.
THold Keep(TComponent* Form) {
    return THold(Form);
}

// Runs Done after the look.
THold Then(std::function<void()> Done) {
    return THold(nullptr, [Done](void*) { Done(); });
}

// The main window with its panes open and every sheet of its results and resource areas offered
// once, as settings can show them.
THold MainWindow() {
    TZELQEForm* F = Program->Form;
    const uint32_t Flags = p->iface->flags;
    p->iface->flags |= 0x10 | 0x400;
    std::vector<TTabSheet*> Hidden;
    for (TPageControl* PC : {F->ResultsPageControl, F->ResourcePageControl})
        for (int I = 0; I < PC->PageCount(); ++I)
            if (!PC->Pages(I)->TabVisible()) {
                Hidden.push_back(PC->Pages(I));
                PC->Pages(I)->SetTabVisible(true);
            }
    F->ArrangePanels(0);
    Pictures->Include(F->Handle());
    return Then([F, Flags, Hidden] {
        for (TTabSheet* S : Hidden)
            S->SetTabVisible(false);
        p->iface->flags = Flags;
        F->ArrangePanels(0);
    });
}

// The Links sheet in front, with the link information panel that a setting shows below the list.
THold LinksSheet() {
    TZELQEForm* F = Program->Form;
    const uint32_t Flags = p->iface->flags, Flags2 = p->iface->flags2;
    p->iface->flags |= 0x400;
    p->iface->flags2 |= 0x10000;
    F->LinksSheet->SetTabVisible(true);
    F->ResultsPageControl->SetActivePage(F->LinksSheet);
    F->ArrangePanels(0);
    Pictures->Include(F->Handle());
    return Then([F, Flags, Flags2] {
        F->LinksSheet->SetTabVisible(false);
        F->ResultsPageControl->SetActivePage(F->MessagesSheet);
        p->iface->flags = Flags;
        p->iface->flags2 = Flags2;
        F->ArrangePanels(0);
    });
}

THold Menu(const char* Item) {
    Program->Click(Item);
    return nullptr;
}

THold Box(UINT Flags) {
    ShowMessageBox("A message of the program, long enough to need some room in its box.", "Orvalent: Message",
                   Flags);
    return nullptr;
}

// The box the next open of a page shows when its last save was cut off with both texts whole; the
// save was to keep a backup, which the question names.
THold UnfinishedSaveBox() {
    const std::string Page = TestOutputFolder("gallery") + "\\unfinished.html";
    const std::string Backup = TestOutputFolder("gallery") + "\\unfinished.~ht";
    std::ofstream(Page, std::ios::binary) << "<p>the page before</p>\r\n";
    if (CutSaveOnceWhole(Page, "<p>the new text</p>\r\n", Backup) != TSaveOutcome::Stopped)
        return nullptr;
    SettleUnfinishedSave(Page, Backup);
    return Then([Page, Backup] {
        fs::remove(Page);
        fs::remove(Backup);
    });
}

// The box the next open shows when another program wrote the page after the cut: what the page
// held is kept whole beside it, under the name the box gives, and the copy an earlier settling
// kept there (cut short) is named too.
THold UnfinishedSaveKeptBox() {
    const std::string Page = TestOutputFolder("gallery") + "\\unfinished2.html";
    std::ofstream(Page, std::ios::binary) << "<p>the page before</p>\r\n";
    if (CutSaveOnceWhole(Page, "<p>the new text</p>\r\n") != TSaveOutcome::Stopped)
        return nullptr;
    std::ofstream(Page, std::ios::binary | std::ios::trunc) << "<p>another program's text</p>\r\n";
    std::ofstream(Page + ".~kept", std::ios::binary) << "<p>another";
    SettleUnfinishedSave(Page, "");
    return Then([Page] {
        fs::remove(Page);
        fs::remove(Page + ".~kept");
        fs::remove(Page + ".~kept2");
    });
}

// The box the next open of a new page shows when its first save was cut under the later side names
// it took (a page renamed since its own cut save holds the first ones): the box names the copy that
// holds its text.
THold UnfinishedSaveLaterSetBox() {
    const std::string Page = TestOutputFolder("gallery") + "\\unfinished3.html";
    const std::string Renamed = TestOutputFolder("gallery") + "\\unfinished3-renamed.html";
    std::ofstream(Page, std::ios::binary) << "<p>the page before</p>\r\n";
    if (CutSaveOnceWhole(Page, "<p>its new text</p>\r\n") != TSaveOutcome::Stopped ||
        !MoveFileA(Page.c_str(), Renamed.c_str()) ||
        CutSaveOnceWhole(Page, "<p>the new page's text</p>\r\n") != TSaveOutcome::Stopped)
        return nullptr;
    SettleUnfinishedSave(Page, "");
    return Then([Page, Renamed] {
        for (const std::string& F :
             {Page, Renamed, SaveSideName(Page, ".~save"), SaveSideName(Page, ".~old")})
            fs::remove(F);
    });
}

// The close's question when a scratch pad cannot be written (its folder is gone), answered No by
// the gallery, so that nothing closes.
THold ScratchPadNotSavedBox() {
    const uint32_t Flags = p->config->flags;
    const StrStore File = p->config->scratchPad1File;
    p->config->flags |= OptSaveScratchPads;
    p->config->scratchPad1File = (TestOutputFolder("gallery") + "\\no such folder\\pad.txt").c_str();
    SaveSessionState(TSessionState());
    p->config->flags = Flags;
    p->config->scratchPad1File = File;
    return nullptr;
}

// The close's word when the save of a scratch pad kept a copy of it that it found beside the pad's
// file; the closing of the documents is then refused, so that nothing closes.
THold ScratchPadKeptBox() {
    const uint32_t Flags = p->config->flags;
    const StrStore File = p->config->scratchPad1File;
    const std::string Pad = TestOutputFolder("gallery") + "\\pad.txt";
    std::ofstream(Pad, std::ios::binary) << "the pad as it was";
    const TUnvouchedCopy Copy = PlantUnvouchedCopy(Pad, "the pad as an earlier save left it");
    if (Copy.Side.empty())
        return nullptr;
    const auto Close = EditorLink().CloseALLFiles;
    EditorLink().CloseALLFiles = [] { return false; };
    p->config->flags |= OptSaveScratchPads;
    p->config->scratchPad1File = Pad.c_str();
    SaveSessionState(TSessionState());
    p->config->flags = Flags;
    p->config->scratchPad1File = File;
    EditorLink().CloseALLFiles = Close;
    return Then([Pad, Copy] {
        fs::remove(Pad);
        fs::remove(Copy.Kept);
    });
}

// Runs Open on a document with a few lines (a misspelt word among them, for the spell check),
// which is emptied again afterwards.
THold WithText(const std::function<void()>& Open) {
    TCustomMemoSource* Source = Program->Form->ActiveEditorSource();
    Source->LoadFromString("<p>A tpyo in a sentense.</p>\r\n<p>Second line.</p>\r\n<p>Third line.</p>\r\n");
    Program->Form->SetActiveControl(Program->Form->HSMemo);
    Open();
    return Then([Source] {
        Source->LoadFromString("");
        Source->SetModified(false);
    });
}

// The caret inside "Second" of WithText's page: the Find box offers the word, selected.
void OnAWord() {
    Program->Form->ActiveEditorSource()->JumpTo(5, 1);
}

// The main window on a real page of the machine's documentation, opened as a file and, when asked,
// validated (the list filled, the first error chosen and its line marked); otherwise the editor
// stands on Line. The page is closed again afterwards.
THold MainWindowOnPage(const char* Page, bool Validate, int Line) {
    TZELQEForm* F = Program->Form;
    const std::string Path = std::string("Z:") + Page;
    if (F->AddNewFileTab(nullptr, Path.c_str(), 8) != 0)
        throw std::runtime_error(std::string("cannot open ") + Page);
    F->SetActiveControl(F->HSMemo);
    if (Validate) {
        // The configuration that start-up loads, with the rules the page is checked against.
        if (Engine.ZELHTMLConfiguration)
            Engine.ZELHTMLConfiguration(nullptr, p->vol->optionsHandle, 1);
        F->ValidateCurrentDocument(nullptr, 1, -1);
        // An error with a long text, so that its line shows marked and its text fills the pane.
        for (int I = 0; I < F->ResultsListView->Count(); ++I) {
            auto* M = static_cast<msginfoclass*>(F->ResultsListView->ItemData(I));
            if (M && M->kind == 1 && M->text.getStringLength() > 150) {
                F->ResultsListView->SetSelected(I);
                break;
            }
        }
    } else {
        F->ActiveEditorSource()->JumpTo(0, Line);
        F->HSMemo->CenterScreenOnLine();
    }
    Pictures->Include(F->Handle());
    return Then([F] { F->CloseFileTab(F->TabControl1, -1, 2); });
}

// The printer is a recorder here: the print dialogs need one to show.
THold Printing(const std::function<void()>& Open) {
    auto Old =
        std::make_shared<std::unique_ptr<TPageSink>>(Printer().SetSink(std::make_unique<TPageRecorder>()));
    Open();
    return Then([Old] { Printer().SetSink(std::move(*Old)); });
}

THold UpdateCheckWindow() {
    TSilentServer Server;
    UpdateCheck().scriptServer = "http://127.0.0.1:" + std::to_string(Server.Port);
    UpdateCheck().timeoutMs = 20000;
    UpdateCheck().tempFolder = fs::temp_directory_path().string().c_str();
    // Yes to the question before the check, so that its window shows.
    Pictures->Answer(IDYES);
    Program->Click("HelpCheckVersion");
    return nullptr;
}

THold EngineProgressWindow() {
    const int32_t Options = p->vol->optionsHandle;
    Engine.ZELSetInteger(Options, ZELID_OPT_PROGRESSWINDOW, 6);
    return Then([] { Engine.ZELSetInteger3(ZELID_HIDEPROGRESS, 0); });
}

THold InserterWindow(const char* Item, const char* File) {
    inserterclass* Rec = FindInserter(
        p->vol->inserters, std::string(Item) == "ViewTagInserter" ? InserterKindTag : InserterKindCSS, 1);
    if (Rec)
        Rec->configFile = (AppFolder() + File).c_str();
    Program->Click(Item);
    return Then([Item] { Program->Click(Item); });
}

// The code editor's own window with its Find, Replace and Go To pages, in place of the modal forms.
THold SearchWindow(const char* Item) {
    RegisterSearchReplaceWindow();
    ModalSearchAndReplace = false;
    Program->Click(Item);
    return Then([] {
        ModalSearchAndReplace = true;
        SetNotModalSearchFormMaker(nullptr);
    });
}

// clang-format off
const std::vector<TEntry>& Entries() {
    static const std::vector<TEntry> Rows = {
        {"MainWindow", MainWindow},
        {"LinksSheet", LinksSheet},
        {"Find", [] { return Menu("SearchFind"); }},
        {"FindOnAWord", [] { return WithText([] { OnAWord(); Program->Click("SearchFind"); }); }},
        {"FindWindowOnAWord", [] {
            THold Text = WithText(OnAWord);
            THold Window = SearchWindow("SearchFind");
            return Then([Text, Window] {});
        }},
        {"Replace", [] { return Menu("SearchReplace"); }},
        {"FindWindow", [] { return SearchWindow("SearchFind"); }},
        {"ReplaceWindow", [] { return SearchWindow("SearchReplace"); }},
        {"ReplacePrompt", [] { MessageDlg("Replace this occurence of 'td'?", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel | mbAll); return THold(); }},
        {"GoToLine", [] { return WithText([] { Program->Click("EditGoToLine"); }); }},
        {"GoToLineEmpty", [] { return Menu("EditGoToLine"); }},
        {"GoToLineNumber", [] { return WithText([] { Program->Form->ActiveEditorSource()->ShowGoToLineDialog(); }); }},
        {"MainWindowValidatedPage", [] { return MainWindowOnPage("/usr/share/doc/sqlite3/index.html", true, 0); }},
        {"MainWindowUtf8Page", [] { return MainWindowOnPage("/usr/share/doc/sqlite3/spellfix1.html", false, 406); }},
        {"EditorOptions", [] { return Menu("OptionsEditorOptions"); }},
        {"EngineOptions", [] { return Menu("OptionsValidatorOptions"); }},
        {"EngineProgress", EngineProgressWindow},
        {"SpellCheck", [] { return WithText([] { Program->Click("ToolsSpellCheck"); }); }},
        {"SpellCheckOptions", [] { return Menu("OptionsSpellChecker"); }},
        {"UserDictionaries", [] { OpenUserDictionaries(*Program->Form->SpellChecker); return THold(); }},
        {"NewUserDictionary", [] { return OpenNewUserDictionary(*Program->Form->SpellChecker); }},
        {"UserDictionaryEdit", [] { OpenUserDictionaryEdit(*Program->Form->SpellChecker); return THold(); }},
        {"Print", [] { return Printing([] { Program->Click("FilePrint"); }); }},
        {"PrintProgress", [] { return OpenPrintProgress(*Program->Form->HSMemo); }},
        {"TreePrint", [] { return Printing([] { Program->Form->StructureTree->PrintWithDialog(true); }); }},
        {"TreeFields", [] {
            TStringList Fields;
            for (const char* F : {"Kind", "Line", "Character", "Message"})
                Fields.Add(F);
            std::string Chosen = "Kind;Line";
            HSShowFieldsDialog("Fields", Chosen, Fields);
            return THold();
        }},
        {"Open", [] { return Menu("FileOpen"); }},
        {"SaveAs", [] { return Menu("FileSaveAs"); }},
        {"FolderBrowse", [] {
            TNVFolderBrowseDlg D(nullptr);
            D.BaseFolder().SetPathName(p->vol->programFolder.getString());
            D.SetStatus("Choose the folder of the dictionaries.");
            D.Execute();
            return THold();
        }},
        {"InputLine", [] { std::string S = "text"; ReadString("Input", "&Enter a text:", 0, S); return THold(); }},
        {"ReaderError", [] { bool Handled = false, All = false; ShowReaderErrorDialog("Property Caption does not exist", Handled, All); return THold(); }},
        {"NameChoice", [] { std::string N = "Lines"; ChooseName("Properties", "Memo1:", {"Align", "Font", "Lines", "ReadOnly", "ScrollBars", "Tag", "WordWrap"}, N); return THold(); }},
        {"TagInserter", [] { return InserterWindow("ViewTagInserter", "taginsertercfg.txt"); }},
        {"CSSInserter", [] { return InserterWindow("ViewCSSInserter", "cssinsertercfg.txt"); }},
        {"DropWindow", [] { Program->Click("DragDropViewDragDropWindow"); return Then([] { Program->Click("DragDropViewDragDropWindow"); }); }},
        {"DropToolDialog", [] { return Menu("DragDropOptions"); }},
        {"UpdateCheck", UpdateCheckWindow},
        {"About", [] { return Menu("HelpAboutZEL"); }},
        {"Splash", [] {
            auto* S = new TSplashForm(nullptr);
            S->SetStartTexts();
            S->SetStatus("Loading configuration...");
            S->Show();
            return Keep(S);
        }},
        {"BoxStop", [] { return Box(MB_OK | MB_ICONSTOP); }},
        {"BoxInformation", [] { return Box(MB_OK | MB_ICONINFORMATION); }},
        {"BoxWarning", [] { return Box(MB_OK | MB_ICONWARNING); }},
        {"BoxQuestion", [] { return Box(MB_YESNO | MB_ICONQUESTION); }},
        {"BoxQuestionCancel", [] { return Box(MB_YESNOCANCEL | MB_ICONQUESTION); }},
        {"UnfinishedSave", UnfinishedSaveBox},
        {"UnfinishedSaveKept", UnfinishedSaveKeptBox},
        {"UnfinishedSaveLaterSet", UnfinishedSaveLaterSetBox},
        {"ScratchPadNotSaved", ScratchPadNotSavedBox},
        {"ScratchPadKept", ScratchPadKeptBox},
        {"SettingsNotStored", [] {
            TellSettingsNotStored(nullptr, "The editor's settings",
                                  "the key HKEY_CURRENT_USER\\Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Tools "
                                  "cannot be opened");
            return THold();
        }},
        {"DeviceOpen", [] { Program->Form->AddNewFileTab(nullptr, "COM1", 0); return THold(); }},
    };
    return Rows;
}
// clang-format on

class Gallery : public ::testing::TestWithParam<TEntry> {
public:
    static void SetUpTestSuite() {
        Program = new TProgram;
        Pictures = new TWindowGallery(TestOutputFolder("gallery"));
    }
    static void TearDownTestSuite() {
        delete Pictures;
        Pictures = nullptr;
        delete Program;
        Program = nullptr;
    }
};

TEST_P(Gallery, ShowsEveryControlWhole) {
    const TEntry& E = GetParam();
    const std::vector<std::string> Faults = Pictures->Visit(E.Name, E.Open);
    std::string All;
    for (const std::string& F : Faults)
        All += F + "\n";
    EXPECT_TRUE(Faults.empty()) << All;
}

INSTANTIATE_TEST_SUITE_P(Windows, Gallery, ::testing::ValuesIn(Entries()),
                         [](const ::testing::TestParamInfo<TEntry>& I) { return std::string(I.param.Name); });

} // namespace

// Another program writes an open page while one of the editor's own questions about it stands (a
// save's, a close's, a reload's), and the user comes back to the editor: the window's activation
// asks nothing inside that question. The change is not lost: a save asks before it writes over it,
// and a change the command did not write over is asked about once, after the command.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/mainwindow/tests/CutSave.h"
#include "editor/mainwindow/tests/MainWindowFixture.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/FileInfo.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/core/SafeSave.h"
#include "framework/ui/Forms.h"
#include "framework/ui/MessageBox.h"

namespace fs = std::filesystem;

namespace {

class DiskChangeInQuestionTest : public MainWindowTest {
protected:
    // Every box shown, by caption, with a mark where it came inside another box.
    struct TAsked {
        std::string Caption, Text;
        bool Inside;
        size_t Index; // counted from 0 in the order the boxes came
        UINT Flags;
    };
    std::vector<TAsked> Asked;
    // Answers every box: Answer says what to the box it is given; While, when the box's caption and
    // words match Trigger, runs inside that box once (another program writes the page, and the user
    // clicks back into the editor).
    TMessageRequestFunc AnswerBoxes(std::function<int(const TAsked&)> Answer, std::string TriggerCaption,
                                    std::string TriggerWords, std::function<void()> While) {
        return SetMessageRequestFunc([this, Answer, TriggerCaption, TriggerWords, While,
                                      Depth = std::make_shared<int>(0),
                                      Done = std::make_shared<bool>(false)](const TMessageBoxRequest& R) {
            Asked.push_back({R.Caption, R.Text, *Depth > 0, Asked.size(), R.Flags});
            const TAsked This = Asked.back();
            ++*Depth;
            if (!*Done && R.Caption == TriggerCaption && R.Text.find(TriggerWords) != std::string::npos) {
                *Done = true;
                While();
                if (Application->OnActivate)
                    Application->OnActivate(Application);
            }
            const int Result = Answer(This);
            --*Depth;
            return Result;
        });
    }
    static std::vector<std::string> Captions(const std::vector<TAsked>& Boxes) {
        std::vector<std::string> Out;
        for (const TAsked& A : Boxes)
            Out.push_back(std::string(A.Inside ? "inside another box: " : "") + A.Caption);
        return Out;
    }
    // The idle passes after the command, where a check that could not ask inside it asks.
    void Idle() {
        bool Done = false;
        Form->AppIdle(nullptr, Done);
        Form->AppIdle(nullptr, Done);
    }
};

// The questions of a save, of a close and of a reload, each with another program writing the page
// while it stands. The user's answer to the question after it decides what the file holds; the
// editor's text changes only by a reload the user agreed to.
TEST_F(DiskChangeInQuestionTest, AChangeWhileTheEditorAsksIsAskedAboutAfterItNeverInside) {
    const std::string Mine = "<p>mine</p>\r\n", Edited = "edited <p>mine</p>\r\n",
                      Earlier = "<p>an earlier change by another program</p>\r\n",
                      Theirs = "<p>written by another program while the question stood</p>\r\n";
    struct Case {
        const char* name;
        // Before the command: Page is the file's name.
        std::function<void(const std::string& Page)> prepare;
        std::function<int(TZELQEForm&)> command;
        const char *whileCaption, *whileWords; // the box inside which the page is written
        int answerAfter;                       // to the question asked after that box
        std::vector<std::string> captions;     // every box, in order, none inside another
        std::string file, editor;              // what the file and the editor hold after
        bool modified;
        int result;
        std::vector<std::string> idleCaptions; // what the idle passes after the command ask
        int settleAnswer = IDOK;               // to the settling's question, where it asks one
    };
    auto Edit = [this](const std::string&) { Form->ActiveEditorSource()->InsertText("edited "); };
    auto EditAndChangeEarlier = [this, Earlier](const std::string& Page) {
        Form->ActiveEditorSource()->InsertText("edited ");
        WriteFile(fs::path(Page).filename().string(), Earlier);
    };
    // A copy of the user's own beside the page under a name saves use: the save's settling keeps it
    // in a box before it writes.
    auto EditWithCopyBeside = [this](const std::string& Page) {
        Form->ActiveEditorSource()->InsertText("edited ");
        std::ofstream(SaveSideName(Page, ".~new"), std::ios::binary) << "a copy of my own";
    };
    auto Save = [](TZELQEForm& F) { return F.SaveFileTab(nullptr, -1, 0); };
    auto Close = [](TZELQEForm& F) { return F.CloseFileTab(F.TabControl1, -1, 1); };
    // Close All asks about each page with the change on disk named.
    auto CloseAll = [](TZELQEForm& F) { return F.CloseALLFiles(0); };
    auto Reload = [](TZELQEForm& F) { return F.ReloadDocument(F.GetCurrentFileInfo()); };
    auto SaveAll = [](TZELQEForm& F) { return F.SaveALLFiles(); };
    // A second page, edited and changed by another program, whose save the user declines.
    auto EditBesideAPageNotSaved = [this, Earlier](const std::string& Page) {
        Form->ActiveEditorSource()->InsertText("edited ");
        const std::string Other = WriteFile("other.html", "<p>other</p>\r\n");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, Other.c_str(), 0), 0);
        Form->ActiveEditorSource()->InsertText("edited ");
        WriteFile("other.html", Earlier);
        Form->SelectTab(Form->TabControl1, 0, 0);
        ASSERT_EQ(Form->GetCurrentFileInfo(), Form->FindOpenDocument(Page));
    };
    // Another program's save of the page was cut short: the editor's save asks over that change, then
    // its settling asks which text the file keeps.
    auto EditOverACutSave = [this](const std::string& Page) {
        Form->ActiveEditorSource()->InsertText("edited ");
        EXPECT_EQ(CutSaveOnceWhole(Page, "<p>a save cut short</p>\r\n"), TSaveOutcome::Stopped);
    };
    const std::string Unfinished = "Orvalent: Unfinished Save", Overwrite = "Orvalent: Overwrite Changes?",
                      SaveChanges = "Orvalent: Save Changes?", ReloadQ = "Orvalent: Reload?";
    // clang-format off
    const Case cases[] = {
        // name, prepare, command, the box the page is written in (caption, words), the answer after it,
        // the boxes, then what the file and the editor hold, whether edited, the command's result, and
        // the questions of the idle passes after it
        {"the settling of a save, then No", EditWithCopyBeside, Save,
         "Orvalent: Unfinished Save", "no record of a save vouches for", IDNO,
         {Unfinished, Overwrite}, Theirs, Edited, true, 1, {}},
        {"the settling of a save, then Yes", EditWithCopyBeside, Save,
         "Orvalent: Unfinished Save", "no record of a save vouches for", IDYES,
         {Unfinished, Overwrite}, Edited, Edited, false, 0, {}},
        {"the overwrite question, then No", EditAndChangeEarlier, Save,
         "Orvalent: Overwrite Changes?", "", IDNO,
         {Overwrite, Overwrite}, Theirs, Edited, true, 1, {}},
        {"the overwrite question, then Yes", EditAndChangeEarlier, Save,
         "Orvalent: Overwrite Changes?", "", IDYES,
         {Overwrite, Overwrite}, Edited, Edited, false, 0, {}},
        {"the close question, then No", Edit, Close,
         "Orvalent: Save Changes?", "", IDNO,
         {SaveChanges, Overwrite}, Theirs, Edited, true, 1, {}},
        // Close on the tab already shown names the change as Close All does.
        {"the close question of the shown tab after an earlier change, then No", EditAndChangeEarlier, Close,
         "Orvalent: Save Changes?", "NOTE: This file has also changed on disk.", IDNO,
         {SaveChanges, Overwrite}, Theirs, Edited, true, 1, {}},
        {"the close question after an earlier change, then No", EditAndChangeEarlier, CloseAll,
         "Orvalent: Save Changes?", "NOTE: This file has also changed on disk.", IDNO,
         {SaveChanges, Overwrite}, Theirs, Edited, true, 1, {}},
        {"the close question after an earlier change, then Yes", EditAndChangeEarlier, CloseAll,
         "Orvalent: Save Changes?", "NOTE: This file has also changed on disk.", IDYES,
         {SaveChanges, Overwrite}, Edited, "", false, 0, {}},
        // The reload reads the page as it stands once the user agreed.
        {"the reload question, then Yes", Edit, Reload,
         "Orvalent: Reload?", "You will lose your changes", IDYES,
         {ReloadQ}, Theirs, Theirs, false, 0, {}},
        // Declined, the reload leaves the change that came meanwhile unasked: asked once, after.
        {"the reload question, then No", Edit, Reload,
         "Orvalent: Reload?", "You will lose your changes", IDNO,
         {ReloadQ}, Theirs, Edited, true, 3, {ReloadQ}},
        // The settling puts the text before that save back into the file: its own write is no
        // change to ask about.
        {"the settling's own question", EditOverACutSave, Save,
         "", "", IDYES,
         {Overwrite, Unfinished}, Edited, Edited, false, 0, {}, IDNO},
        // Written after the save wrote, while Save All says which page it did not save, the change
        // is asked about once, after the command.
        {"Save All's last box", EditBesideAPageNotSaved, SaveAll,
         "Orvalent: Save All", "Not saved:", IDNO,
         {Overwrite, "Orvalent: Save All"}, Theirs, Edited, false, 1, {ReloadQ}},
    };
    // clang-format on
    p->config->unstored[1] = 1; // ask before reloading
    int N = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string Page = WriteFile("page" + std::to_string(++N) + ".html", Mine);
        ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
        c.prepare(Page);
        Asked.clear();
        const std::string WhileCaption = c.whileCaption;
        const TMessageRequestFunc Saved = AnswerBoxes(
            [&](const TAsked& A) {
                // The box the page is written in takes Yes (No to the reload case's own answer), the
                // question after it the case's answer; an information box takes OK.
                if (A.Caption == WhileCaption && A.Index == 0 && A.Caption != ReloadQ)
                    return A.Caption == Unfinished ? IDOK : IDYES;
                if (A.Caption == Unfinished)
                    return (A.Flags & MB_TYPEMASK) == MB_OK ? IDOK : c.settleAnswer;
                return c.answerAfter;
            },
            c.whileCaption, c.whileWords, [&] { WriteFile(fs::path(Page).filename().string(), Theirs); });
        const int Result = c.command(*Form);
        const std::vector<TAsked> During = Asked;
        Asked.clear();
        Idle();
        SetMessageRequestFunc(Saved);
        EXPECT_EQ(Captions(During), c.captions) << (During.empty() ? "" : During[0].Text);
        for (const TAsked& A : During)
            EXPECT_FALSE(A.Inside) << A.Caption << ": " << A.Text;
        EXPECT_EQ(Captions(Asked), c.idleCaptions);
        EXPECT_EQ(Result, c.result);
        EXPECT_EQ(ReadFile(Page), c.file);
        fileinfoclass* Doc = Form->FindOpenDocument(Page);
        EXPECT_EQ(Doc == nullptr, c.editor.empty()) << "closed";
        if (Doc && !c.editor.empty()) {
            EXPECT_EQ(Doc->memoSource->SaveToFileData(), c.editor);
            EXPECT_EQ(Doc->memoSource->Modified(), c.modified);
        }
        if (Doc) {
            Form->SelectTab(Form->TabControl1, Doc->tabIndex, 0);
            Form->CloseFileTab(Form->TabControl1, -1, 2);
        }
        for (const auto& Entry : fs::directory_iterator(OutputDir()))
            if (Entry.path().string().find(".~") != std::string::npos)
                fs::remove(Entry.path());
    }
}

} // namespace

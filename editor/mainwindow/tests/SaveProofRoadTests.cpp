// The real zel.exe started again after a save of it was killed, where a file under the page's name
// or under a name its saves use is not that save's own: the file's bytes say whose it is, never its
// name or its number on the disk. The boxes are the program's real ones, read and answered from
// outside; every file is compared byte for byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "SaveRoadFixture.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"

namespace {

using namespace MainRoadSupport;

// A page of the web server's manual as Debian ships it.
std::string ManualPage(const char* Name) {
    return ReadFile(fs::path("Z:\\usr\\share\\doc\\apache2-doc\\manual") / Name);
}

class SaveProofRoad : public SaveRoad {
protected:
    void SetUp() override {
        SaveRoad::SetUp();
        // The first start's greeting is behind this program: every box a start shows is the save's.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }

    using TFiles = std::map<fs::path, std::string>;
    // Every file of the folder, with its bytes.
    static TFiles FilesOf(const fs::path& Folder) {
        TFiles Files;
        for (const auto& Entry : fs::directory_iterator(Folder))
            Files[Entry.path()] = ReadFile(Entry.path());
        return Files;
    }
    // The files of the folder other than Page that hold exactly Bytes.
    static std::vector<fs::path> Holding(const fs::path& Folder, const fs::path& Page,
                                         const std::string& Bytes) {
        std::vector<fs::path> Found;
        for (const auto& [Name, Held] : FilesOf(Folder))
            if (Name != Page && Held == Bytes)
                Found.push_back(Name);
        return Found;
    }
    static bool Named(const std::string& Said, const fs::path& File) {
        return Said.find("\"" + File.string() + "\"") != std::string::npos;
    }

    // What the program said on a start, box by box (caption, a tab, the words), and its window
    // once it came up on the page.
    struct TStart {
        HWND Main = nullptr;
        std::vector<std::string> Said;
        std::string All() const {
            std::string Out;
            for (const std::string& Box : Said)
                Out += Box + "\n";
            return Out;
        }
    };
    // Starts the program on Page with its real boxes. Each box it shows before its window comes up
    // on the page is read from outside once painted, pictured as Shot_1.png, Shot_2.png, ... (where
    // Shot is given), and answered with a click on Answer where the box has that button, else on its
    // OK. WhileAsked, when given, runs while the first box stands, before it is answered.
    TStart StartAnswering(const fs::path& Page, int Answer, const std::string& Shot,
                          const std::function<void()>& WhileAsked = {}) {
        TStart S;
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        if (!Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()))
            return S;
        const std::string Caption = "ZEL Orvalent Lite v3.00 - " + Page.string();
        for (int Shown = 0; Shown < 8; ++Shown) {
            const HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string& Class) {
                    return IsBox(C, Class) || C == Caption;
                },
                30000);
            if (!W)
                break;
            if (TProcessDriver::Caption(W) == Caption) {
                S.Main = W;
                break;
            }
            TProcessDriver::WaitUntil([&] { return IsWindowVisible(W) && TProcessDriver::NothingToPaint(W); },
                                      5000);
            S.Said.push_back(TProcessDriver::Caption(W) + "\t" +
                             TProcessDriver::Caption(GetDlgItem(W, 0xFFFF)));
            if (!Shot.empty())
                Screenshot(W, ShotFolder() / (Shot + "_" + std::to_string(Shown + 1) + ".png"));
            if (Shown == 0 && WhileAsked)
                WhileAsked();
            if (!ClickButton(W, GetDlgItem(W, Answer) ? Answer : IDOK)) {
                ADD_FAILURE() << "the box took no click: " << S.Said.back();
                break;
            }
        }
        return S;
    }

    // Each file that stood in the folder before the start, other than the page, is whole after it in
    // a file other than the page, which the words name.
    static void ExpectEachKeptWholeAndNamed(const TFiles& Before, const fs::path& Folder,
                                            const fs::path& Page, const std::string& Said) {
        for (const auto& [Name, Bytes] : Before) {
            if (Name == Page)
                continue;
            const std::vector<fs::path> Now = Holding(Folder, Page, Bytes);
            EXPECT_FALSE(Now.empty()) << Name << " is lost: " << Said;
            EXPECT_TRUE(
                std::any_of(Now.begin(), Now.end(), [&](const fs::path& F) { return Named(Said, F); }))
                << "what stood as " << Name << " is kept without a word: " << Said;
        }
    }
};

// The program's save of a page is killed by its process id once its new text is whole in the page.
// The person then removes the page and makes a new one under its name, of another text (on ext4 the
// new page takes the removed one's number). Started on the new page, the program says nothing of an
// unfinished save of it and puts none of the removed page's text in (a question, where one came,
// is answered Yes): the new page stays byte for byte as it was made, everything the removed page's
// save left is kept whole and named in a box, and the editor then saves the new page.
TEST_F(SaveProofRoad, ANewPageUnderARemovedPagesNameKeepsItsTextAndTheLeftoversAreNamed) {
    const std::string Removed = ManualPage("en\\bind.html"), Made = ManualPage("en\\dns-caveats.html");
    ASSERT_FALSE(Removed.empty() || Made.empty()) << "apache2-doc is missing";
    const fs::path Folder = Work / "removed", Page = Folder / "page.html";
    fs::create_directories(Folder);
    WriteFile(Page, Removed);
    ASSERT_TRUE(CutTheEditorsSave(Page, "new text written"));
    ASSERT_TRUE(ReadFile(Page) == "x" + Removed) << ReadFile(Page).size() << " bytes";
    ASSERT_TRUE(fs::exists(Page.string() + ".~save")) << "the kill left no record";
    ASSERT_TRUE(fs::remove(Page));
    WriteFile(Page, Made);
    const TFiles Before = FilesOf(Folder);

    const TStart S = StartAnswering(Page, IDYES, "removed_page_leftovers");
    ASSERT_NE(S.Main, nullptr) << S.All();
    const std::string Said = S.All();
    EXPECT_EQ(Said.find("did not finish"), std::string::npos) << Said;
    EXPECT_TRUE(ReadFile(Page) == Made) << "the new page was written: " << Said;
    ExpectEachKeptWholeAndNamed(Before, Folder, Page, Said);
    ExpectTheEditorSaves(Page, "the new page");
    for (const auto& [Name, Bytes] : Before) {
        if (Name != Page) {
            EXPECT_FALSE(Holding(Folder, Page, Bytes).empty()) << Name << " is lost with the save";
        }
    }
    Driver.Kill();
}

// The program's save of a page is killed once its new text is whole in the page, leaving its
// record and its copy of the previous text. The person then copies the page as it stands under a
// name the program's saves use: one the save made nothing under, or the name of the save's copy,
// which the person removed first. The next start keeps that copy whole under a name of its own, and
// its box names the name it stood under and where it is kept; once the question is answered and
// the page saved with Ctrl+S, the copy is still whole.
TEST_F(SaveProofRoad, APersonsCopyOfThePageUnderASideNameIsKeptWholeAndNamed) {
    const std::string Text = ManualPage("en\\urlmapping.html");
    ASSERT_FALSE(Text.empty()) << "apache2-doc is missing";
    for (const char* Suffix : {".~bak", ".~new", ".~old"}) {
        SCOPED_TRACE(Suffix);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", BoxLog.string().c_str());
        const fs::path Folder = Work / (std::string("copy") + (Suffix + 2)), Page = Folder / "page.html",
                       Copy = SaveSideName(Page.string(), Suffix);
        fs::create_directories(Folder);
        WriteFile(Page, Text);
        ASSERT_TRUE(CutTheEditorsSave(Page, "new text written"));
        const std::string Cut = ReadFile(Page);
        ASSERT_TRUE(Cut == "x" + Text) << Cut.size() << " bytes";
        ASSERT_TRUE(ReadFile(SaveSideName(Page.string(), ".~old")) == Text) << "the kill left no copy";
        if (fs::exists(Copy)) {
            ASSERT_TRUE(fs::remove(Copy));
        }
        fs::copy_file(Page, Copy);

        const TStart S = StartAnswering(Page, IDYES, std::string("persons_copy_") + (Suffix + 2));
        ASSERT_NE(S.Main, nullptr) << S.All();
        const std::string Said = S.All();
        // Each case is looked at to its end, whatever an earlier one found.
        const std::vector<fs::path> Kept = Holding(Folder, Page, Cut);
        EXPECT_EQ(Kept.size(), 1u) << "the person's copy is not whole in one file: " << Said;
        EXPECT_TRUE(Kept.size() == 1 && Named(Said, Kept[0])) << "kept without a word: " << Said;
        EXPECT_TRUE(Named(Said, Copy)) << "the name the copy stood under is not said: " << Said;
        ExpectTheEditorSaves(Page, Suffix);
        EXPECT_TRUE(Kept.size() == 1 && ReadFile(Kept[0]) == Cut) << "the copy is lost with the save";
        Driver.Kill();
    }
}

// Tools > Convert Text File Format, with its backup on, is killed by its process id once the
// converted text is whole in the page, before the previous text (whole in the save's copy beside
// the page) became the backup. On the next start another program writes its own text under the
// copy's name while the question stands: over the copy, or as a new file in its place. Yes to the
// question makes no backup of that text: "pg.html.bak" is not made, the other program's text is
// kept whole in a file a box names, and the box says that the backup was not made and why; after
// the editor's Ctrl+S all of that still holds, and the status line says nothing of a backup.
TEST_F(SaveProofRoad, AnotherProgramsTextUnderTheCopysNameNeverBecomesTheBackup) {
    const std::string Old = ManualPage("en\\dns-caveats.html"), Theirs = ManualPage("fr\\dns-caveats.html");
    ASSERT_FALSE(Old.empty() || Theirs.empty()) << "apache2-doc is missing";
    for (const bool Replaced : {false, true}) {
        const std::string What = Replaced ? "a new file in the copy's place" : "written over the copy";
        SCOPED_TRACE(What);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", BoxLog.string().c_str());
        const fs::path Folder = Work / (Replaced ? "replaced" : "overwritten"), Page = Folder / "pg.html",
                       Backup = Folder / "pg.html.bak", Copy = SaveSideName(Page.string(), ".~old");
        fs::create_directories(Folder);
        WriteFile(Page, Old);
        THandleGuard Reached;
        ASSERT_TRUE(StartStopping("", "new text written", Reached));
        const HWND Main = Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string& Class) {
                return Class == "TZELQEForm" && Caption.rfind("ZEL Orvalent Lite v3.00", 0) == 0;
            },
            30000);
        ASSERT_NE(Main, nullptr) << Boxes();
        TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F8});
        const HWND Dialog = Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "Select File to Convert"; }, 10000);
        ASSERT_NE(Dialog, nullptr) << Boxes();
        TProcessDriver::SendKey(Dialog, VK_END);
        TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
        TProcessDriver::SendText(Dialog, std::wstring(Page.wstring()));
        TProcessDriver::SendKey(Dialog, VK_RETURN);
        ASSERT_TRUE(KillAtStop(Reached)) << "the convert never reached its stop. " << Boxes();
        const std::string Converted = ReadFile(Page);
        ASSERT_TRUE(Converted != Old && !Converted.empty()) << "the page was not converted";
        ASSERT_TRUE(ReadFile(Copy) == Old) << "the kill left no copy of the previous text";
        ASSERT_FALSE(fs::exists(Backup));

        const TStart S = StartAnswering(Page, IDYES, Replaced ? "" : "their_text_under_the_copy", [&] {
            if (Replaced)
                fs::remove(Copy);
            WriteFile(Copy, Theirs);
        });
        ASSERT_NE(S.Main, nullptr) << S.All();
        const std::string Said = S.All();
        ASSERT_FALSE(S.Said.empty());
        // The question offered the backup: the save was to make it.
        EXPECT_NE(S.Said[0].find("becomes the backup \"" + Backup.string() + "\""), std::string::npos)
            << Said;
        const std::string Told = Said.substr(S.Said[0].size());
        EXPECT_EQ(Told.find("is the backup"), std::string::npos) << Told;
        EXPECT_NE(Told.find("The text it had before that save is whole in no file now, so the backup \"" +
                            Backup.string() + "\" was not made."),
                  std::string::npos)
            << Told;
        EXPECT_FALSE(fs::exists(Backup)) << "a backup made of another program's text: " << Said;
        const std::vector<fs::path> Kept = Holding(Folder, Page, Theirs);
        ASSERT_EQ(Kept.size(), 1u) << "the other program's text is not whole in one file: " << Said;
        EXPECT_TRUE(Named(Told, Kept[0])) << "kept without a word: " << Said;
        EXPECT_TRUE(ReadFile(Page) == Converted) << Said;

        ExpectTheEditorSaves(Page, What);
        const HWND Status = TProcessDriver::LargestChild(S.Main, "TStatusBar");
        const std::string Line = Status ? Driver.StatusText(Status, 3) : std::string();
        EXPECT_EQ(Line.find("backup"), std::string::npos) << Line;
        EXPECT_FALSE(fs::exists(Backup)) << "the save made a backup of another program's text";
        EXPECT_TRUE(ReadFile(Kept[0]) == Theirs) << "the other program's text is lost with the save";
        Driver.Kill();
    }
}

} // namespace

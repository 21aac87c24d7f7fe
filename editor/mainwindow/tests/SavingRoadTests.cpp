// Saving and opening in the real zel.exe, driven from outside: what reaches the disk, byte for
// byte, what the program says when the disk refuses it, and pages whose names it cannot use.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CutSave.h"
#include "MainRoadFixture.h"
#include "SaveRoadFixture.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/FileName.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/core/tests/WineUnixSide.h"
#include "tools/tests/SmallDisk.h"

namespace {

using namespace MainRoadSupport;

TEST_F(MainRoad, FailedSaveIsReportedAndKeepsTheDocumentChanged) {
    fs::path Page = Work / "locked.html";
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
    TProcessDriver::PostChars(Memo, "x");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    // A folder now stands where the file was: no write can succeed, whoever runs the test.
    fs::remove(Page);
    fs::create_directory(Page);
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Boxes().find("Orvalent: Error\tError saving \"locked.html\"") != std::string::npos; },
        10000))
        << Boxes();
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    EXPECT_EQ(Driver.StatusText(Status, 3).rfind("Error saving", 0), 0u) << Driver.StatusText(Status, 3);
    EXPECT_TRUE(fs::is_directory(Page));
    // Closing asks to save; the save fails again, so the program keeps running.
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    EXPECT_FALSE(Driver.WaitForExit(3000, Code)) << "a refused close must keep the program";
    Driver.Kill();
}

// A folder standing where the save keeps its record stops every save of the page: the box names
// the record's path and what stands there, and does not send the user to open the file again.
// Once the folder is gone, the next Ctrl+S saves.
TEST_F(MainRoad, AFolderWhereTheSaveKeepsItsRecordIsNamed) {
    const fs::path Page = Work / "page.html";
    const TEditor E = OpenOn(Page, "<p>old</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    const fs::path Record = Work / "page.html.~save";
    fs::create_directory(Record);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const std::string Said = "Orvalent: Error\tError saving \"page.html\". A folder stands at \"" +
                             Record.string() +
                             "\", the name the editor writes the record of a save under. Move or rename "
                             "that folder, then save again.";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Said) != std::string::npos; }, 10000))
        << Boxes();
    EXPECT_EQ(Boxes().find("open the file again"), std::string::npos) << Boxes();
    EXPECT_EQ(ReadFile(Page), "<p>old</p>\r\n");
    fs::remove(Record);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x<p>old</p>\r\n"; }, 10000))
        << ReadFile(Page);
    Driver.Kill();
}

// Real pages whose lines end in blanks and tabs: the caret goes to one such line and walks down
// from it to the next, one character is typed at the start of that line, and the save changes that
// line alone; the edit undone, a save gives the page back byte for byte.
TEST_F(MainRoad, UntouchedLinesOfRealPagesAreSavedByteForByte) {
    int Tried = 0;
    for (const char* Name : {"sqlanalyze.html", "vtab.html"}) {
        const std::string Original = ReadFile(fs::path("Z:\\usr\\share\\doc\\sqlite3") / Name);
        if (Original.empty())
            continue;
        ++Tried;
        std::vector<size_t> Starts{0}, Blanks;
        for (size_t I = 0; I < Original.size(); ++I)
            if (Original[I] == '\n')
                Starts.push_back(I + 1);
        for (size_t L = 0; L + 1 < Starts.size() && Blanks.size() < 2; ++L) {
            size_t End = Starts[L + 1] - 1;
            if (End > Starts[L] && Original[End - 1] == '\r')
                --End;
            if (End > Starts[L] && (Original[End - 1] == ' ' || Original[End - 1] == '\t'))
                Blanks.push_back(L);
        }
        ASSERT_EQ(Blanks.size(), 2u) << Name << " has fewer than two lines ending in blanks";
        const size_t Line = Blanks[1];
        fs::path Page = Work / Name;
        const TEditor E = OpenOn(Page, Original);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
        // Ctrl+G to the first line that ends in blanks.
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'G'});
        HWND GoTo = Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string&) { return Caption == "Go To Line"; }, 10000);
        ASSERT_NE(GoTo, nullptr);
        TProcessDriver::SendText(GoTo, std::wstring(std::to_wstring(Blanks[0] + 1)));
        TProcessDriver::SendKey(GoTo, VK_RETURN);
        ASSERT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(Status, 0) == std::to_string(Blanks[0] + 1) + ": 1"; }, 10000))
            << Driver.StatusText(Status, 0);
        // Down to the next, one press at a time (a long line wrapped takes more than one), then to
        // its start.
        const std::string Target = std::to_string(Line + 1) + ": ";
        for (int Press = 0; Driver.StatusText(Status, 0).rfind(Target, 0) != 0; ++Press) {
            ASSERT_LT(Press, 400) << Name;
            const std::string Before = Driver.StatusText(Status, 0);
            TProcessDriver::SendKey(Memo, VK_DOWN);
            ASSERT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) != Before; }, 10000))
                << Name << ": Down did not move from " << Before;
        }
        TProcessDriver::SendKey(Memo, VK_HOME);
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) == Target + "1"; }, 10000))
            << Driver.StatusText(Status, 0);
        TProcessDriver::SendText(Memo, L"x");
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        std::string Edited = Original;
        Edited.insert(Starts[Line], "x");
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Edited; }, 10000))
            << Name << ": " << ReadFile(Page).size() << " bytes saved, " << Edited.size() << " expected";
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Original; }, 10000))
            << Name << ": the undone edit does not give the page back";
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
    EXPECT_GT(Tried, 0) << "the pages of sqlite3-doc are missing";
}

// Save As offers the document's name selected, so the name a person types replaces it: the page is
// written under exactly that name, byte for byte, and nothing else appears in the folder.
TEST_F(MainRoad, SaveAsTypedNameReplacesTheOfferedOne) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TProcessDriver::SendChord(Main, {VK_SHIFT, VK_CONTROL, 'S'});
    HWND Dialog = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Save As"; }, 10000);
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::WaitUntil([&] { return PaintedAll(Dialog); }, 5000);
    const fs::path Shots = ShotFolder();
    Screenshot(Dialog, Shots / "save_as_offers_the_name_selected.png");
    // "renamed.html": the full stop is its own key.
    TProcessDriver::Type("renamed\xbehtml\r");
    fs::path Renamed = Work / "renamed.html";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Renamed) == kPage; }, 10000))
        << ReadFile(Renamed) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return TProcessDriver::Caption(Main) == "ZEL Orvalent Lite v3.00 - " + Renamed.string(); },
        10000))
        << TProcessDriver::Caption(Main);
    std::vector<std::string> Files;
    for (const auto& E : fs::directory_iterator(Work))
        Files.push_back(E.path().filename().string());
    std::sort(Files.begin(), Files.end());
    EXPECT_EQ(Files, (std::vector<std::string>{"page.html", "renamed.html"}));
    EXPECT_EQ(ReadFile(Page), kPage);
}

// A disk with room for one copy of the page and the save's small record, but not for the page's
// growth: Ctrl+S leaves the page as it was, the box says the disk is full, and the document stays
// changed; with room for the growth too, the same save goes through. A save needs room for one
// copy of the page, not two.
class SaveRoadOnASmallDisk : public MainRoad {};

TEST_F(SaveRoadOnASmallDisk, AFullDiskLeavesThePageAsItWasAndRoomForOneCopyIsEnough) {
    std::string Why;
    std::string Disk = SmallDisk::Folder(Why);
    if (Disk.empty())
        GTEST_SKIP() << Why;
    std::replace(Disk.begin(), Disk.end(), '/', '\\');
    const fs::path Page = Disk + "\\page.html", Filler = Disk + "\\filler";
    std::string Original;
    for (int I = 0; Original.size() < 204799; ++I)
        Original += "<p>Paragraph " + std::to_string(I) + " of a long page.</p>\r\n";
    Original.resize(204799);
    WriteFile(Page, Original);
    ASSERT_TRUE(SmallDisk::LeaveFree(Disk, Filler.string(), 51 * SmallDisk::kPage));
    const TEditor E = OpenOn(Page, Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    TProcessDriver::SendText(E.Memo, L"abc");
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const std::string Failed =
        "Orvalent: Error\tError saving \"page.html\". Could not write the new text into \"" + Page.string() +
        "\": the disk is full. The file was left as it was. Make room on the disk, or save the file "
        "elsewhere with File > Save As.";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Failed) != std::string::npos; }, 10000))
        << Boxes();
    EXPECT_TRUE(ReadFile(Page) == Original) << ReadFile(Page).size() << " bytes";
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");
    EXPECT_EQ(Driver.TabText(E.Tabs, 0), "page.html**");
    const std::string Log = Boxes();
    EXPECT_EQ(Log.find("Reload?"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("has changed on disk"), std::string::npos) << Log;
    Screenshot(E.Main, ShotFolder() / "main_road_disk_full.png");

    // Room for the growth as well: the same save goes through.
    const size_t Smaller = size_t(fs::file_size(Filler) - SmallDisk::kPage);
    std::ofstream(Filler, std::ios::binary | std::ios::trunc) << std::string(Smaller, 'f');
    PostMessageA(E.Main, WM_ACTIVATEAPP, TRUE, 0);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "abc" + Original; }, 10000))
        << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(E.Tabs, 0) == "page.html"; }, 10000));
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Disk, Ec))
        EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
    Driver.Kill();
    fs::remove(Filler);
    fs::remove(Page);
}

// The program started at once on a page whose last save was cut off, with the new text whole in the
// page's own file: nothing of the start holds the page while that is settled, so the box offers to
// keep the new text instead of finding the page in use, and the program opens the text chosen.
TEST_F(SaveRoad, StartedAtOnceAfterACutSaveItOffersTheNewText) {
    const fs::path Page = Work / "page.html";
    const std::string New = "<!-- the new text -->\r\n" + kPage;
    WriteFile(Page, kPage);
    ASSERT_EQ(CutSaveOnceWhole(Page.string(), New), TSaveOutcome::Stopped);
    const HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const std::string Said = "Orvalent: Unfinished Save\tThe last save of \"" + Page.string() +
                             "\" did not finish. The file holds the new text of that save, whole. The "
                             "text it had before that save is kept whole in \"" +
                             Page.string() + ".~old\".";
    EXPECT_NE(Boxes().find(Said), std::string::npos) << Boxes();
    EXPECT_EQ(Boxes().find("could not be settled"), std::string::npos) << Boxes();
    EXPECT_TRUE(ReadFile(Page) == New);
    for (const auto& Entry : fs::directory_iterator(Work))
        EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
    Driver.Kill();
}

// A viewer holds the page, so that the program writes the new text into the page itself, as on a
// disk without links; the program is killed from outside while it saves a page of many megabytes.
// Started again, it says only what it found, and leaves a whole text in the page's own file.
TEST_F(SaveRoad, KilledWhileWritingAHeldPageItsNextStartPutsAWholeTextBack) {
    const fs::path Page = Work / "big.html";
    const std::string Old = LongPage(), New = "x" + Old;
    TEditor E;
    THandleGuard Viewer;
    ASSERT_NO_FATAL_FAILURE(OpenHeld(Page, Old, E, Viewer));
    // Killed as soon as its record says the copy of the previous text is whole: in the middle of
    // writing into the page, or a little later.
    ASSERT_TRUE(SaveAndKillAt(E, Page, New.size(), "copy made")) << Boxes();
    Viewer.Close();
    const std::string Killed = ReadFile(Page);
    if (SaveEnded(Page)) {
        // The save ended: the page holds the new text, and the next start has nothing to tell.
        EXPECT_TRUE(Killed == New) << Killed.size() << " bytes";
        fs::remove(BoxLog);
        ASSERT_NE(StartOn(Page), nullptr) << Boxes();
        EXPECT_EQ(Boxes().find("Unfinished Save"), std::string::npos) << Boxes();
        EXPECT_TRUE(ReadFile(Page) == New);
        for (const auto& Entry : fs::directory_iterator(Work))
            EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
        return;
    }
    const std::string Holds =
        Killed == Old   ? "The file holds the text it had before that save, whole."
        : Killed == New ? "The file holds the new text of that save, whole."
                        : "The file holds neither the text it had before that save nor the new one whole.";

    fs::remove(BoxLog);
    ASSERT_NE(StartOn(Page), nullptr) << Boxes();
    const std::string Box = Boxes();
    EXPECT_NE(Box.find("Orvalent: Unfinished Save\tThe last save of \"" + Page.string() +
                       "\" did not finish. " + Holds),
              std::string::npos)
        << Killed.size() << " bytes: " << Box;
    // The box answers yes: the new text where it was whole, else the whole text before. A page cut
    // part-way is kept whole beside it, under the name the box gives.
    EXPECT_TRUE(ReadFile(Page) == (Killed == New ? New : Old)) << Box;
    const fs::path Kept = Page.string() + ".~kept";
    if (Killed != Old && Killed != New) {
        EXPECT_NE(Box.find("is kept whole in \"" + Kept.string() + "\"."), std::string::npos) << Box;
        EXPECT_TRUE(ReadFile(Kept) == Killed);
        fs::remove(Kept);
    }
    for (const auto& Entry : fs::directory_iterator(Work))
        EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
    Driver.Kill();
}

// A viewer holds the page, so that the program writes the new text into the page itself; the
// program is killed while it does, once the copy of the page's previous text is whole beside it.
// The viewer lets go, and another program then writes its own text into the page. Started again
// on the page, the program never writes over that text without keeping it: it is still whole on
// disk, and the box names where.
TEST_F(SaveRoad, KilledWhileSavingThenAnotherProgramSavesThePageItsTextStaysOnDisk) {
    const fs::path Page = Work / "theirs.html";
    const std::string Old = LongPage();
    TEditor E;
    THandleGuard Viewer;
    ASSERT_NO_FATAL_FAILURE(OpenHeld(Page, Old, E, Viewer));
    ASSERT_TRUE(SaveAndKillAt(E, Page, Old.size() + 1, "copy made")) << Boxes();
    Viewer.Close();
    if (SaveEnded(Page))
        GTEST_SKIP() << "the save ended before the kill landed";

    // Another program saves the page: its own text, written over what the name holds.
    const std::string Theirs = "<p>written by another program</p>\r\n";
    WriteFile(Page, Theirs);

    fs::remove(BoxLog);
    ASSERT_NE(StartOn(Page), nullptr) << Boxes();
    const std::string Box = Boxes();
    const fs::path Kept = Page.string() + ".~kept";
    EXPECT_NE(Box.find("The file holds neither the text it had before that save nor the new one whole."),
              std::string::npos)
        << Box;
    // The page takes back the whole text it had before that save.
    EXPECT_NE(Box.find("is kept whole in \"" + Kept.string() + "\"."), std::string::npos) << Box;
    EXPECT_TRUE(ReadFile(Kept) == Theirs) << Box;
    EXPECT_TRUE(ReadFile(Page) == Old) << Box;
    Driver.Kill();
}

// A folder where nothing can be made, written, renamed or removed, as a read-only share is, holds a
// page whose last save was cut. The open says that nothing there can be changed, in every sentence
// that speaks of doing, asks nothing, and opens the page as it stands; Ctrl+S then says why it
// cannot save and what to do instead. Every file stays byte for byte as the cut left it.
TEST_F(SaveRoad, OnAFolderNothingCanChangeTheOpenAndCtrlSSaySoAndOfferOnlyWhatCanBeDone) {
    const fs::path Share = Work / "share", Page = Share / "page.html";
    fs::create_directories(Share);
    const std::string New = "<!-- the new text -->\r\n" + kPage;
    WriteFile(Page, kPage);
    ASSERT_EQ(CutSaveOnceWhole(Page.string(), New), TSaveOutcome::Stopped);
    std::map<fs::path, std::string> Cut;
    for (const auto& Entry : fs::directory_iterator(Share))
        Cut[Entry.path()] = ReadFile(Entry.path());
    ASSERT_GE(Cut.size(), 3u);
    // The files and the folder made unchangeable on the Unix side, even for its administrator.
    std::string Files;
    for (const auto& [Name, Bytes] : Cut)
        Files += " '" + UnixName(Name.string()) + "'";
    const std::string Mark = (Work / "chattr").string();
    struct TUnlock {
        std::string Mark, Files;
        ~TUnlock() { RunShellOn(Mark, "chattr -i" + Files); }
    } Unlock{Mark, Files + " '" + UnixName(Share.string()) + "'"};
    if (!RunShellOn(Mark, "chattr +i" + Unlock.Files))
        GTEST_SKIP() << "files cannot be made unchangeable here";
    {
        THandleGuard Made(CreateFileA((Share / "try.txt").string().c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (Made.Valid())
            GTEST_SKIP() << "the folder still takes new files";
    }

    const HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const std::string NoChange = "You may only read the files in \"" + Share.string() + "\", not change them";
    const std::string Open = Boxes();
    EXPECT_NE(Open.find("Orvalent: Unfinished Save\tThe last save of \"" + Page.string() +
                        "\" did not finish. The file holds the new text of that save, whole. The text it had "
                        "before that save is kept whole in \"" +
                        Page.string() + ".~old\". " + NoChange +
                        ", so nothing that save left can be settled there: the file is opened as it stands, "
                        "and what that save left stays beside it as it is."),
              std::string::npos)
        << Open;
    // The only box of the save's: no question, and no word of a thing to do there.
    const size_t From = Open.find("Orvalent: Unfinished Save");
    ASSERT_NE(From, std::string::npos) << Open;
    const std::string Box = Open.substr(From, Open.find('\n', From) - From);
    EXPECT_EQ(Open.find("Orvalent: Unfinished Save", From + 1), std::string::npos) << Open;
    // The box's style, logged before its caption: its buttons are OK alone.
    ASSERT_GE(From, 2u);
    EXPECT_EQ(Open[From - 2], '0') << "a question: " << Open.substr(From - 9, 9) << Box;
    for (const char* Wrong :
         {"in use", "Yes", "No ", "Cancel", "could not be settled", "saving it keeps", "?"})
        EXPECT_EQ(Box.find(Wrong), std::string::npos) << Wrong << ": " << Box;
    Screenshot(Main, ShotFolder() / "main_road_read_only_share_open.png");

    const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    const HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Memo && Status);
    fs::remove(BoxLog);
    TProcessDriver::SendText(Memo, L"x");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Boxes().find("Orvalent: Error") != std::string::npos; }, 10000))
        << Boxes();
    const std::string Save = Boxes();
    EXPECT_NE(Save.find("Orvalent: Error\tError saving \"page.html\"."), std::string::npos) << Save;
    EXPECT_NE(Save.find("Error saving \"page.html\". You may only read the files in \"" + Share.string() +
                        "\", not change them. Save the file elsewhere with File > Save As."),
              std::string::npos)
        << Save;
    EXPECT_NE(Save.find("Save the file elsewhere with File > Save As."), std::string::npos) << Save;
    EXPECT_EQ(Save.find("in use"), std::string::npos) << Save;
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    Screenshot(Main, ShotFolder() / "main_road_read_only_share_save.png");
    Driver.Kill();
    size_t Left = 0;
    for (const auto& Entry : fs::directory_iterator(Share)) {
        ++Left;
        EXPECT_TRUE(Cut.count(Entry.path()) && ReadFile(Entry.path()) == Cut[Entry.path()]) << Entry.path();
    }
    EXPECT_EQ(Left, Cut.size());
}

// After a cut save, a file that is not the save's stands where the save looked: a person's own file
// put under the name of the save's copy once that copy was removed (on ext4 it takes the removed
// copy's number), or a new page under the name of a removed page whose save was cut. The program
// started on the page keeps that file whole, names it in its box, and writes no other text over it;
// the page that took the name opens as it is and its bytes stay as they are.
TEST_F(SaveRoad, AFileThatIsNotTheCutSavesIsKeptWholeAndNamedWhereverItStands) {
    const struct {
        const char* Name;
        bool PageTookTheName;
    } Cases[] = {{"a person's file under the copy's name", false},
                 {"a new page under a removed page's name", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const fs::path Folder = Work / (C.PageTookTheName ? "took" : "own"), Page = Folder / "page.html";
        fs::create_directories(Folder);
        const std::string New = "<!-- the new text -->\r\n" + kPage,
                          Theirs = "<p>" + std::string(C.Name) + ", none of the save's</p>\r\n";
        WriteFile(Page, kPage);
        ASSERT_EQ(CutSaveOnceWhole(Page.string(), New), TSaveOutcome::Stopped);
        const fs::path At = C.PageTookTheName ? Page : fs::path(Page.string() + ".~old");
        ASSERT_TRUE(fs::remove(At));
        WriteFile(At, Theirs);
        fs::remove(BoxLog);
        const HWND Main = StartOn(Page);
        ASSERT_NE(Main, nullptr) << Boxes();
        const std::string Told = Boxes();
        // Their bytes stay whole in one file, which a box names, and no text of the save was put
        // over them.
        std::vector<fs::path> Holding;
        for (const auto& Entry : fs::directory_iterator(Folder))
            if (ReadFile(Entry.path()) == Theirs)
                Holding.push_back(Entry.path());
        ASSERT_EQ(Holding.size(), 1u) << Told;
        if (C.PageTookTheName) {
            EXPECT_EQ(Holding[0], Page) << Told;
            EXPECT_EQ(Told.find("did not finish. The file holds"), std::string::npos) << Told;
            // What the removed page's save left is kept whole beside it, and named.
            std::vector<fs::path> Old;
            for (const auto& Entry : fs::directory_iterator(Folder))
                if (ReadFile(Entry.path()) == kPage)
                    Old.push_back(Entry.path());
            ASSERT_EQ(Old.size(), 1u) << Told;
            EXPECT_NE(Told.find("\"" + Old[0].string() + "\""), std::string::npos) << Told;
        } else {
            EXPECT_NE(Told.find("\"" + Holding[0].string() + "\""), std::string::npos) << Told;
            EXPECT_TRUE(ReadFile(Page) == New) << Told;
        }
        Driver.Kill();
    }
}

// A save cut while its new text went into the page leaves the page part-written, the previous text
// whole beside it; a folder then stands at the name the settling keeps a copy under. The program
// started on the page says that the page is part-written, where the whole previous text is, and what
// OK does; it opens the page as it stands and writes nothing.
TEST_F(SaveRoad, AFolderAtASideNameOfACutSaveStillLetsTheOpenSayThePageIsPartWritten) {
    const fs::path Page = Work / "part.html", Old = Page.string() + ".~old",
                   Side = Page.string() + ".~keeping";
    std::string OldText, NewText;
    for (int I = 0; OldText.size() < 20000; ++I)
        OldText += "<p>old " + std::to_string(I) + "</p>\r\n";
    for (int I = 0; NewText.size() < 24000; ++I)
        NewText += "<p>new " + std::to_string(I) + "</p>\r\n";
    WriteFile(Page, OldText);
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(OldText.size() + NewText.size() / 2);
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page.string(), NewText, "", Failure), TSaveOutcome::Stopped);
    }
    const std::string Mixed = ReadFile(Page);
    ASSERT_TRUE(Mixed != OldText && Mixed != NewText);
    fs::create_directory(Side);
    fs::remove(BoxLog);
    const HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const std::string Says = Boxes();
    for (const std::string& Sentence : std::vector<std::string>{
             "The last save of \"" + Page.string() + "\" did not finish.",
             "The file holds neither the text it had before that save nor the new one whole.",
             "The text it had before that save is kept whole in \"" + Old.string() + "\".",
             "is opened as it stands, part-written, and neither text of that save is put back: OK opens it "
             "so,",
             "A folder stands at \"" + Side.string() + "\"",
             "then open the file again to choose which text it keeps."})
        EXPECT_NE(Says.find(Sentence), std::string::npos) << "no \"" << Sentence << "\" in: " << Says;
    Screenshot(Main, ShotFolder() / "main_road_part_written_folder_in_the_way.png");
    Driver.Kill();
    EXPECT_TRUE(ReadFile(Page) == Mixed);
    EXPECT_TRUE(ReadFile(Old) == OldText);
    fs::remove(Side);
}

// The editor's own save of the page was cut (a program held the page for a moment) and left its
// record. Ctrl+S of the open document, through the keys, first settles that record with the
// question, since the text in the editor is newer than both of its texts, and then saves: the
// page holds the editor's text, byte for byte, and no side file is left.
TEST_F(SaveRoad, CtrlSAfterTheDocumentsOwnSaveWasCutSettlesItAndSaves) {
    const fs::path Page = Work / "own.html";
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    ASSERT_EQ(CutSaveOnceWhole(Page.string(), "<!-- the cut save -->\r\n" + kPage), TSaveOutcome::Stopped);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x" + kPage; }, 10000)) << Boxes();
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) != "CHANGED"; }, 10000));
    const std::string Log = Boxes();
    EXPECT_NE(
        Log.find("Orvalent: Unfinished Save\tThe last save of \"" + Page.string() + "\" did not finish."),
        std::string::npos)
        << Log;
    EXPECT_EQ(Log.find("open the file again"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("Orvalent: Error"), std::string::npos) << Log;
    for (const char* Side : {".~save", ".~own", ".~old", ".~new", ".~bak", ".~kept"})
        EXPECT_FALSE(fs::exists(Page.string() + Side)) << Side;
    Driver.Kill();
}

// A copy of the page under a name the saves use, which no record names, comes beside it while the
// user reads the box of the save's own settling (another program's save of the page ended there,
// and the person put a copy of their own in place of that save's copy). The save, a real Ctrl+S, asks
// before it writes over what that other save wrote, keeps that copy whole under a name of its own
// and saves; the status line says where, and the copy is there.
TEST_F(SaveRoad, AFileTheSaveKeptBesideThePageIsNamedInItsStatusLine) {
    const fs::path Page = Work / "kept.html";
    // Real boxes, answered from outside; the first start's greeting is behind this program.
    SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Main, nullptr);
    ASSERT_TRUE(E.Memo && E.Status);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    // A copy of the person's own under a side name, with no record beside it: the save's own
    // settling keeps it and says so in a box.
    const std::string First = SaveSideName(Page.string(), ".~new"),
                      FirstKept = SaveSideName(Page.string(), ".~kept");
    WriteFile(First, "<p>a copy of my own</p>\r\n");
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const HWND Box = Driver.WaitForTopWindow(IsBox, 30000);
    ASSERT_NE(Box, nullptr);
    const std::string Said = TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF));
    EXPECT_NE(Said.find(ShownFileName(FirstKept)), std::string::npos) << Said;
    const TUnvouchedCopy Second = PlantUnvouchedCopy(Page.string(), "<!-- a later save -->\r\n" + kPage);
    ASSERT_FALSE(Second.Side.empty());
    // Answered as a person does, with the key, once the box is shown and painted.
    TProcessDriver::WaitUntil([&] { return IsWindowVisible(Box) && TProcessDriver::NothingToPaint(Box); },
                              5000);
    TProcessDriver::SendKey(Box, VK_RETURN);
    // The page changed on disk while the box stood: the save asks before it writes over that change,
    // and the person keeps the edit they are saving. Nothing asks to reload it.
    const HWND Overwrite = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string& Class) {
            return Class == "#32770" && Caption == "Orvalent: Overwrite Changes?";
        },
        10000);
    ASSERT_NE(Overwrite, nullptr);
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Overwrite); }, 5000);
    TProcessDriver::SendKey(Overwrite, 'Y');
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Overwrite); }, 10000));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x" + kPage; }, 10000));
    // The status line says it in a sentence whole at the window's width; its hint says all of it.
    const std::string Saved = "Saved \"kept.html\". ";
    std::string Status;
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return (Status = Driver.StatusText(E.Status, 3)).rfind(Saved, 0) == 0; }, 10000))
        << Status;
    EXPECT_EQ(Status, Saved + "Files kept beside it: point here to see them.");
    Screenshot(E.Main, ShotFolder() / "saved_with_a_kept_copy.png");
    RECT Bar{};
    GetWindowRect(E.Status, &Bar);
    TProcessDriver::MoveMouse(POINT{Bar.left + 260, (Bar.top + Bar.bottom) / 2});
    const HWND Hint = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string& Class) {
            return Class == "THintWindow" && !Caption.empty();
        },
        10000);
    ASSERT_NE(Hint, nullptr);
    const std::string Whole = TProcessDriver::Caption(Hint);
    Screenshot(Hint, ShotFolder() / "saved_with_a_kept_copy_hint.png");
    ASSERT_EQ(Whole.rfind(Saved, 0), 0u) << Whole;
    EXPECT_EQ(Driver.StatusText(E.Status, 3), Status) << "the line keeps its words under the pointer";
    // The words name the copy by the name it stood under, and where it is kept now.
    const std::string Note = Whole.substr(Saved.size());
    EXPECT_EQ(Note.rfind(ShownFileName(Second.Side) + " stood beside " + ShownFileName(Page.string()), 0), 0u)
        << Whole;
    const std::string Where = "kept whole in \"";
    const size_t At = Note.find(Where);
    ASSERT_NE(At, std::string::npos) << Whole;
    const size_t From = At + Where.size(), To = Note.find('"', From);
    ASSERT_NE(To, std::string::npos) << Whole;
    EXPECT_EQ(Note.substr(From, To - From), Second.Kept) << Whole;
    EXPECT_TRUE(ReadFile(Second.Kept) == Second.Text) << Whole;
    EXPECT_EQ(ReadFile(FirstKept), "<p>a copy of my own</p>\r\n");
    EXPECT_FALSE(fs::exists(Second.Side));
    Driver.Kill();
}

// Another program writes an open page while the box of the save's own settling stands (a real Ctrl+S,
// a copy of the user's own beside the page), and the user clicks back into the editor's text from
// another program's window: no "Reload?" comes inside the save. The box answered with Enter, the save
// asks before it writes over that change: Yes writes the editor's text, No keeps the other
// program's. Neither is followed by a "Reload?", also when the editor is activated again.
TEST_F(SaveRoad, AChangeWhileTheSavesBoxStandsIsAskedAboutBeforeTheSaveWrites) {
    SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
    // Real pages: the user's is apache2-doc's English bind.html, and the other program writes the
    // German one over it.
    const std::string Mine = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\en\\bind.html"),
                      Theirs = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\de\\bind.html");
    ASSERT_FALSE(Mine.empty() || Theirs.empty()) << "apache2-doc is missing";
    auto BoxCaptioned = [](const char* Wanted) {
        return [Wanted](const std::string& Caption, const std::string& Class) {
            return Class == "#32770" && Caption == Wanted;
        };
    };
    // Another program's window takes the front, then the user comes back to the editor with a click
    // at a point of the editor's window On: its text, or while a box stands over it (which alone takes
    // input then), that box. A virtual display without a window manager may leave the front where it
    // was after a click into another program's window: the user then switches to it as the task
    // switcher does.
    auto ComeBack = [&](HWND On, POINT At) {
        // Away from the editor, at the screen's right end.
        const HWND Other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           GetSystemMetrics(SM_CXSCREEN) - 260, 0, 240, 120, nullptr, nullptr,
                                           nullptr, nullptr);
        SetForegroundWindow(Other);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Other; }, 5000));
        auto EditorInFront = [&] {
            DWORD Process = 0;
            GetWindowThreadProcessId(GetForegroundWindow(), &Process);
            return Process == GetProcessId(Driver.Process());
        };
        RECT R{};
        GetWindowRect(On, &R);
        TProcessDriver::Click({R.left + At.x, R.top + At.y});
        if (!TProcessDriver::WaitUntil(EditorInFront, 2000))
            SetForegroundWindow(GetAncestor(On, GA_ROOT));
        EXPECT_TRUE(TProcessDriver::WaitUntil(EditorInFront, 5000))
            << "the editor did not come back to the front";
        DestroyWindow(Other);
    };
    for (const bool Overwrite : {true, false}) {
        SCOPED_TRACE(Overwrite ? "Yes to the save's question" : "No to the save's question");
        const fs::path Page = Work / (Overwrite ? "overwritten.html" : "kept.html");
        const TEditor E = OpenOn(Page, Mine);
        ASSERT_NE(E.Main, nullptr);
        ASSERT_TRUE(E.Memo && E.Status);
        TProcessDriver::SendText(E.Memo, L"x");
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
        WriteFile(SaveSideName(Page.string(), ".~new"), "<p>a copy of my own</p>\r\n");
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        const HWND Box = Driver.WaitForTopWindow(BoxCaptioned("Orvalent: Unfinished Save"), 30000);
        ASSERT_NE(Box, nullptr);
        TProcessDriver::WaitUntil([&] { return IsWindowVisible(Box) && TProcessDriver::NothingToPaint(Box); },
                                  5000);
        WriteFile(Page, Theirs);
        // On the box's words.
        ComeBack(GetDlgItem(Box, 0xFFFF), {8, 8});
        EXPECT_EQ(Driver.WaitForTopWindow(BoxCaptioned("Orvalent: Reload?"), 2000), nullptr)
            << "asked to reload inside the save";
        ASSERT_TRUE(IsWindow(Box));
        TProcessDriver::SendKey(Box, VK_RETURN);
        const HWND Ask = Driver.WaitForTopWindow(BoxCaptioned("Orvalent: Overwrite Changes?"), 10000);
        ASSERT_NE(Ask, nullptr);
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Ask); }, 5000);
        // What the person sees: the save's own question, with no other box over it.
        if (Overwrite)
            Screenshot(Ask, ShotFolder() / "asked_over_a_change_made_in_the_save.png");
        TProcessDriver::SendKey(Ask, Overwrite ? 'Y' : 'N');
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Ask); }, 10000));
        const std::string Expected = Overwrite ? "x" + Mine : Theirs;
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Expected; }, 10000))
            << ReadFile(Page);
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(E.Status, 2) == (Overwrite ? "UNCHANGED" : "CHANGED"); }, 10000));
        // Back in the editor's text after the save: the change was asked about once, by the save.
        ComeBack(E.Memo, {40, 12});
        EXPECT_EQ(Driver.WaitForTopWindow(BoxCaptioned("Orvalent: Reload?"), 2000), nullptr)
            << "asked to reload after the save";
        EXPECT_EQ(ReadFile(Page), Expected);
        Driver.Kill();
    }
}

// The program's own save of the page, killed by its process id once the new text is whole. On the
// next start of the program the "Unfinished Save" question stands, a real box, while another
// program writes its own text into the page; then the user answers it with the mouse, each answer
// in its own run from its own kill. After every answer, and every further question, the other
// program's text is whole on disk, the page holds a whole text, every file a box says is kept is
// there, and the editor saves the page.
TEST_F(SaveRoad, AnotherProgramWritingWhileTheQuestionStandsLosesNoText) {
    const fs::path Page = Work / "standing.html";
    std::string Old;
    while (Old.size() < (size_t(1) << 20))
        Old += kPage;
    const std::string New = "x" + Old;
    const std::string Theirs = "<p>written by another program while the question stood</p>\r\n";
    for (const int Answer : {IDYES, IDNO, IDCANCEL}) {
        const std::string What = Answer == IDYES ? "yes" : Answer == IDNO ? "no" : "cancel";
        for (const auto& Entry : fs::directory_iterator(Work))
            if (Entry.path().filename().string().rfind("standing.html", 0) == 0)
                fs::remove(Entry.path());
        // The save, killed where it stops.
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", BoxLog.string().c_str());
        WriteFile(Page, Old);
        ASSERT_TRUE(CutTheEditorsSave(Page, "new text written")) << What;
        std::vector<std::pair<fs::path, std::string>> Cut;
        for (const auto& Entry : fs::directory_iterator(Work))
            if (Entry.path().filename().string().rfind("standing.html", 0) == 0)
                Cut.emplace_back(Entry.path(), ReadFile(Entry.path()));
        ASSERT_GT(Cut.size(), 1u) << What << ": the kill left no side file";

        // Real boxes, answered from outside.
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()));
        HWND Box = Driver.WaitForTopWindow(IsBox, 30000);
        ASSERT_NE(Box, nullptr) << What;
        ASSERT_EQ(TProcessDriver::Caption(Box), "Orvalent: Unfinished Save") << What;
        ASSERT_NE(GetDlgItem(Box, IDYES), nullptr) << TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF));
        if (Answer == IDYES) {
            TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Box); }, 5000);
            Screenshot(GetDesktopWindow(), ShotFolder() / "unfinished_save_question_standing.png");
        }
        // Another program saves the page while the user reads the question.
        WriteFile(Page, Theirs);
        ASSERT_TRUE(ReadFile(Page) == Theirs) << What << ": the other program could not write the page";
        std::vector<std::string> Said, Told;
        for (int Asked = 0; Box && Asked < 6; ++Asked) {
            Said.push_back(TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF)));
            if (!GetDlgItem(Box, IDYES))
                Told.push_back(Said.back());
            const int Id = GetDlgItem(Box, Answer) ? Answer : GetDlgItem(Box, IDOK) ? IDOK : IDYES;
            ASSERT_TRUE(ClickButton(Box, Id)) << What << ": " << Said.back();
            // The next box, if the answer brings one.
            Box = Driver.WaitForTopWindow(IsBox, 8000);
        }
        std::string All;
        for (const std::string& Text : Said)
            All += Text + "\n";
        ASSERT_GE(Said.size(), 2u) << What << ": asked once only: " << All;
        // The page holds no text of the save now: the record is not the page's, and the box says so.
        EXPECT_NE(Said[1].find("The file holds no text of that save"), std::string::npos)
            << What << ": " << All;
        bool TheirsKept = false;
        for (const auto& Entry : fs::directory_iterator(Work))
            if (Entry.path().filename().string().rfind("standing.html", 0) == 0) {
                TheirsKept = TheirsKept || ReadFile(Entry.path()) == Theirs;
            }
        EXPECT_TRUE(TheirsKept) << What << ": the other program's text is lost. " << All;
        const std::string Now = ReadFile(Page);
        EXPECT_TRUE(Now == Theirs || Now == Old || Now == New) << What << ": " << Now.size() << " bytes";
        // (Where the page's name held the only whole copy of the new text, the other program wrote
        // over it: that was its to do.)
        const bool NewBeside = std::any_of(Cut.begin(), Cut.end(), [&](const auto& File) {
            return File.first != Page && File.second == New;
        });
        if (Answer != IDNO && NewBeside) {
            bool NewKept = false;
            for (const auto& Entry : fs::directory_iterator(Work))
                NewKept =
                    NewKept || (Entry.path().filename().string().rfind("standing.html", 0) == 0 &&
                                fs::file_size(Entry.path()) == New.size() && ReadFile(Entry.path()) == New);
            EXPECT_TRUE(NewKept) << What << ": the new text is lost. " << All;
        }
        ExpectNamedKeptFilesExist(Told, What);
        ExpectTheEditorSaves(Page, What);
        Driver.Kill();
    }
}

// The program's own save, killed by its process id once its record says the copy of the previous
// text goes, before the copy has gone. Started again on the page, the program knows the copy for
// its save's own by its bytes: it takes it away, or keeps it and names it, and never calls it a
// file no save made. The page keeps the text the save wrote, and the editor saves it.
TEST_F(SaveRoad, KilledAsItsCopyWentTheNextStartKnowsTheCopyForTheSavesOwn) {
    const fs::path Page = Work / "going.html", Copy = Work / "going.html.~old";
    const std::string Old = kPage, New = "x" + kPage;
    WriteFile(Page, Old);
    ASSERT_TRUE(CutTheEditorsSave(Page, "removing a copy"));
    ASSERT_TRUE(ReadFile(Copy) == Old) << "the kill left no copy of the previous text";
    ASSERT_NE(ReadFile(Page.string() + ".~save").find("\r\ngone: "), std::string::npos)
        << ReadFile(Page.string() + ".~save");
    ASSERT_TRUE(ReadFile(Page) == New);

    fs::remove(BoxLog);
    ASSERT_NE(StartOn(Page), nullptr) << Boxes();
    const std::string Box = Boxes();
    EXPECT_EQ(Box.find("no save made"), std::string::npos) << Box;
    EXPECT_TRUE(ReadFile(Page) == New) << Box;
    if (fs::exists(Copy)) {
        EXPECT_TRUE(ReadFile(Copy) == Old) << Box;
        EXPECT_NE(Box.find("\"" + Copy.string() + "\""), std::string::npos) << "kept without a word: " << Box;
        fs::remove(Copy);
    }
    ExpectTheEditorSaves(Page, "after the kill");
    Driver.Kill();
}

// A save cut while its new text went in left the page mixed. A viewer holds the page, sharing
// reading only, while the program opens it: the open cannot settle, says so and what the page
// holds, and opens it as it stands. The viewer gone, a key and Ctrl+S save the page: the text it
// had before that save is whole in a file beside it, as the box says.
TEST_F(SaveRoad, AnOpenThatCannotSettleSaysSoAndItsSaveKeepsThePreviousText) {
    const fs::path Page = Work / "viewed.html";
    std::string Old;
    while (Old.size() < 20000)
        Old += kPage;
    WriteFile(Page, Old);
    // The new text has its line ends where the previous one has them, so that the mix is lines.
    std::string New = Old;
    std::replace(New.begin(), New.end(), 'p', 'P');
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Old.size()) + 5000; // the copy whole, the new text partly in
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page.string(), New, "", Failure), TSaveOutcome::Stopped);
    }
    const std::string Mixed = ReadFile(Page);
    ASSERT_NE(Mixed, Old);
    THandleGuard Viewer(CreateFileA(Page.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(Viewer.Valid());
    const HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const std::string Opened = Boxes();
    EXPECT_NE(Opened.find("could not be settled"), std::string::npos) << Opened;
    EXPECT_NE(Opened.find("The file holds neither the text it had before that save nor the new one whole."),
              std::string::npos)
        << Opened;
    EXPECT_NE(Opened.find("The file is opened as it stands"), std::string::npos) << Opened;
    Viewer.Close();
    const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo"),
               Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Memo && Status);
    TProcessDriver::PostChars(Memo, "s");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "s" + Mixed; }, 10000)) << Boxes();
    const std::string Saved = Boxes().substr(Opened.size());
    bool OldKept = false;
    for (const auto& Entry : fs::directory_iterator(Work))
        OldKept = OldKept || (Entry.path() != Page && ReadFile(Entry.path()) == Old);
    EXPECT_TRUE(OldKept) << "the text the page had before the cut save is in no file: " << Saved;
    ExpectNamedKeptFilesExist({Saved}, "saved");
    Driver.Kill();
}

// Tools > Convert Text File Format, with its backup on, killed by its process id once the converted
// text is in the page and before the backup is. On the next start the box is answered with the mouse, each
// answer from its own kill: Yes keeps the converted text and the previous one is the backup
// "pg.html.bak", as the box says; No puts the previous text back. Nothing the box says is kept is
// lost, and the editor saves the page afterwards.
TEST_F(SaveRoad, AConvertKilledBeforeItsBackupKeepsThePreviousTextWhereTheBoxSays) {
    const fs::path Page = Work / "pg.html", Backup = Work / "pg.html.bak";
    const std::string Old = "<p>old</p>\n<p>two</p>\n", Converted = "<p>old</p>\r\n<p>two</p>\r\n";
    for (const char* Step : {"new text written"})
        for (const int Answer : {IDYES, IDNO}) {
            const std::string What = std::string(Step) + (Answer == IDYES ? ", yes" : ", no");
            for (const auto& Entry : fs::directory_iterator(Work))
                if (Entry.path().filename().string().rfind("pg.", 0) == 0)
                    fs::remove(Entry.path());
            SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", BoxLog.string().c_str());
            WriteFile(Page, Old);
            THandleGuard Reached;
            ASSERT_TRUE(StartStopping("", Step, Reached));
            const HWND Main = Driver.WaitForTopWindow(
                [](const std::string& Caption, const std::string& Class) {
                    return Class == "TZELQEForm" && Caption.rfind("ZEL Orvalent Lite v3.00", 0) == 0;
                },
                30000);
            ASSERT_NE(Main, nullptr) << What << Boxes();
            TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F8});
            const HWND Dialog = Driver.WaitForTopWindow(
                [](const std::string& C, const std::string&) { return C == "Select File to Convert"; },
                10000);
            ASSERT_NE(Dialog, nullptr) << What << Boxes();
            TProcessDriver::SendKey(Dialog, VK_END);
            TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
            TProcessDriver::SendText(Dialog, std::wstring(Page.wstring()));
            TProcessDriver::SendKey(Dialog, VK_RETURN);
            ASSERT_TRUE(KillAtStop(Reached)) << What << ": the convert never reached its stop. " << Boxes();
            ASSERT_TRUE(fs::exists(Page.string() + ".~save")) << What;

            SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
            ASSERT_TRUE(
                Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()));
            const HWND Box = Driver.WaitForTopWindow(IsBox, 30000);
            ASSERT_NE(Box, nullptr) << What;
            ASSERT_EQ(TProcessDriver::Caption(Box), "Orvalent: Unfinished Save") << What;
            const std::string Said = TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF));
            EXPECT_NE(Said.find("becomes the backup \"" + Backup.string() + "\""), std::string::npos)
                << What << ": " << Said;
            if (Answer == IDYES) {
                TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Box); }, 5000);
                Screenshot(Box, ShotFolder() / "unfinished_convert_question.png");
            }
            ASSERT_TRUE(ClickButton(Box, Answer)) << What << ": " << Said;
            EXPECT_EQ(Driver.WaitForTopWindow(IsBox, 3000), nullptr) << What << ": a second box";
            if (Answer == IDYES) {
                EXPECT_EQ(ReadFile(Page), Converted) << What;
                EXPECT_EQ(ReadFile(Backup), Old) << What << ": the previous text the box kept is lost";
            } else {
                EXPECT_EQ(ReadFile(Page), Old) << What;
            }
            ExpectTheEditorSaves(Page, What);
            Driver.Kill();
        }
}

// A page named on the command line whose name holds characters the code page lacks (the program
// receives them as '?'), or whose path is longer than the program can use: the box says so.
TEST_F(SaveRoad, NamesOnTheCommandLineTheProgramCannotUseAreToldAsSuch) {
    std::string Long = Work.string();
    while (Long.size() < 370)
        Long += "\\a_folder_with_a_long_name";
    Long += "\\page.html";
    const struct {
        std::string Name, Said;
    } Cases[] = {
        {(Work / "???.html").string(),
         "Orvalent: Error Opening File\tCannot open \"" + (Work / "???.html").string() +
             "\": the name holds characters this program cannot use (they show as "
             "question marks). Rename the file to open it."},
        {Long, "Orvalent: Error Opening File\tCannot open \"" + Long +
                   "\": the path is longer than this program can use (" +
                   std::to_string(LongestUsablePath()) +
                   " characters). Move the file to a shorter path to open it."},
    };
    for (const auto& C : Cases) {
        fs::remove(BoxLog);
        ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + C.Name + "\"", Work.string()));
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Boxes().find(C.Said) != std::string::npos; }, 30000))
            << Boxes();
        Driver.Kill();
    }
    // A page that exists, named by a shell that passes its name whole: the code page lacks the
    // omega, which the program must not take for the "O" of another file.
    const fs::path Omega = Work / L"\u03A9mega.html";
    WriteFile(Omega, kPage);
    WriteFile(Work / "Omega.html", kPage);
    fs::remove(BoxLog);
    ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), L"\"" + Omega.wstring() + L"\"", Work.string()));
    const std::string Said = "Orvalent: Error Opening File\tCannot open \"" + (Work / "?mega.html").string() +
                             "\": the name holds characters this program cannot use";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Said) != std::string::npos; }, 30000))
        << Boxes();
    Driver.Kill();
}

} // namespace

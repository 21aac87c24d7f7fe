#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WineUnixSide.h"

namespace {

struct TId {
    DWORD Volume = 0, High = 0, Low = 0;
    bool operator==(const TId&) const = default;
};
TId IdOf(const std::string& Name) {
    THandleGuard H(CreateFileA(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION Info{};
    GetFileInformationByHandle(H.Get(), &Info);
    return {Info.dwVolumeSerialNumber, Info.nFileIndexHigh, Info.nFileIndexLow};
}

FILETIME WriteTime(const std::string& Name) {
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    GetFileAttributesExA(Name.c_str(), GetFileExInfoStandard, &Data);
    return Data.ftLastWriteTime;
}

void SetWriteTime(const std::string& Name, FILETIME Time) {
    THandleGuard H(CreateFileA(Name.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    SetFileTime(H.Get(), nullptr, nullptr, &Time);
}

constexpr DWORD kReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The ways a save can go: through a second name of the file; in place where the file system has
// no links; with the page held by another program, each way it lets others at it (a program that
// lets the page be written but not renamed gets it written in place; a viewer that lets it be
// renamed too gets the save through a link); and a page that does not exist yet.
struct TWay {
    const char* Name;
    bool NoLinks = false;
    bool Held = false;
    DWORD Share = 0;
    bool NewFile = false;
};
const TWay kWays[] = {
    {"link"},
    {"no links", true},
    {"held, may be written", false, true, kReadWrite},
    {"held, may be written and renamed", false, true, kShareAll},
    {"new file", false, false, 0, true},
};

class SafeSave : public ::testing::Test {
protected:
    TempFolder Folder;
    std::string Page = Folder.File("page.html");
    std::string Bak = Folder.File("page.~ht");
    const std::string OldText = PageText("old", 5000);
    const std::string NewText = PageText("new", 7000);
    const std::string ThirdText = PageText("third", 6000);
    const std::string OldBackup = "the backup before";
    const FILETIME Time{0x12345678, 0x01C00000};

    void Clear() {
        for (const std::string& N : Folder.Names()) {
            SetFileAttributesA(Folder.File(N).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(Folder.File(N).c_str());
        }
    }
    void Prepare(bool Backup, bool NewFile = false) {
        Clear();
        if (!NewFile) {
            Write(Page, OldText);
            SetWriteTime(Page, Time);
        }
        if (Backup)
            Write(Bak, OldBackup);
    }
    std::vector<std::string> Expected(bool Backup, bool Kept = false) const {
        std::vector<std::string> Names = {"page.html"};
        if (Kept)
            Names.push_back("page.html.~kept");
        if (Backup)
            Names.push_back("page.~ht");
        return Names;
    }
    // The files of the folder that hold the text whole, the backup not counted.
    std::vector<std::string> Holding(const std::string& Text) const {
        std::vector<std::string> Out;
        for (const std::string& N : Folder.Names())
            if (Folder.File(N) != Bak && Read(Folder.File(N)) == Text)
                Out.push_back(Folder.File(N));
        return Out;
    }
    // Holds the page as another program does, for as long as the holder lives.
    THandleGuard Hold(const TWay& Way) const {
        return THandleGuard(
            Way.Held ? CreateFileA(Page.c_str(), GENERIC_READ, Way.Share, nullptr, OPEN_EXISTING, 0, nullptr)
                     : INVALID_HANDLE_VALUE);
    }
};

TSaveSeam SeamFor(const TWay& Way) {
    TSaveSeam Seam;
    Seam.NoLinks = Way.NoLinks;
    return Seam;
}

// Where a save is cut off, as a killed process stops: at a step, or in the middle of a write.
struct TCut {
    std::optional<TSaveStep> Step;
    int64_t Byte = -1;
};

// Cuts a save of the page as a killed process stops, at a step or at a byte of its writes.
TSaveOutcome CutSave(const std::string& Page, const std::string& Text, const std::string& Backup,
                     const TWay& Way, const TCut& Cut) {
    TSaveSeam Seam = SeamFor(Way);
    Seam.OnStep = [&](TSaveStep S) { return !Cut.Step || S != *Cut.Step; };
    Seam.BytesLeft = Cut.Byte;
    Seam.StopAtLimit = true;
    TSaveSeamScope Scope(Seam);
    TSaveFailure Failure;
    return SaveFileSafely(Page, Text, Backup, Failure);
}

// Every way of saving, cut off at every step it reaches and in the middle of every text it
// writes, then followed by every answer the next open offers, or by a next save of the engine's
// writers, which keep the newest whole text themselves. At the cut, a whole copy of the previous
// text is on disk until the new text is in place, and a new text that was whole is still whole
// somewhere; the previous backup is as it was until the file holds the new text; and what the next
// open finds (what the box says) is true. Each answer leaves a whole text under the page's name,
// in the page's own file, with no file beside it; and a next save works.
TEST_F(SafeSave, EveryWayCutAnywhereLosesNoTextAndEveryAnswerLeavesAWholeText) {
    for (const TWay& Way : kWays) {
        for (bool Backup : {false, true}) {
            const std::string WayName = std::string(Way.Name) + (Backup ? ", backup" : "");
            // A whole save first, to learn the steps this way takes.
            std::vector<TSaveStep> Steps;
            {
                Prepare(Backup, Way.NewFile);
                TSaveSeam Seam = SeamFor(Way);
                Seam.OnStep = [&](TSaveStep S) {
                    Steps.push_back(S);
                    return true;
                };
                TSaveSeamScope Scope(Seam);
                const THandleGuard Holder = Hold(Way);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure), TSaveOutcome::Saved)
                    << WayName << ": " << Failure.Text();
                EXPECT_EQ(Read(Page), NewText) << WayName;
                EXPECT_EQ(Folder.Names(), Expected(Backup)) << WayName;
                if (Backup) {
                    EXPECT_EQ(Read(Bak), Way.NewFile ? OldBackup : OldText) << WayName;
                }
                ASSERT_FALSE(Steps.empty());
                EXPECT_EQ(Steps.back(), TSaveStep::Ended) << WayName;
            }
            std::vector<TCut> Cuts;
            for (TSaveStep S : Steps)
                Cuts.push_back({S, -1});
            // Before the first byte, and in the middle of the copy and of the new text.
            const int64_t Copy = Way.NewFile ? 0 : int64_t(OldText.size());
            for (int64_t Byte : {int64_t(0), Copy / 2, Copy + int64_t(NewText.size()) / 2})
                if (Byte > 0 || Cuts.back().Byte != 0)
                    Cuts.push_back({std::nullopt, Byte});

            for (const TCut& Cut : Cuts) {
                const std::string Where = WayName + ", cut " +
                                          (Cut.Step ? std::string("at ") + SaveStepName(*Cut.Step)
                                                    : "at byte " + std::to_string(Cut.Byte));
                // Whether the new text was whole when the save was cut.
                const bool NewWasWhole =
                    Cut.Step && std::find(Steps.begin(), Steps.end(), TSaveStep::NewWritten) <=
                                    std::find(Steps.begin(), Steps.end(), *Cut.Step);
                // The next open's answers (two when it offers a choice), then the next save of the
                // engine's writers (its output files and the configuration, which no one holds).
                enum class TThen { TakeNew, TakeOld, EngineSaves };
                std::vector<TThen> Thens = {TThen::TakeNew};
                if (!Way.Held)
                    Thens.push_back(TThen::EngineSaves);
                for (size_t T = 0; T < Thens.size(); ++T) {
                    const TThen Then = Thens[T];
                    const std::string What = Where + (Then == TThen::TakeNew   ? ", answer: the new text"
                                                      : Then == TThen::TakeOld ? ", answer: the previous text"
                                                                               : ", the engine saves again");
                    Prepare(Backup, Way.NewFile);
                    const TId Identity = IdOf(Page);
                    const THandleGuard Holder = Hold(Way);
                    ASSERT_EQ(CutSave(Page, NewText, Backup ? Bak : "", Way, Cut), TSaveOutcome::Stopped)
                        << What;

                    // Nothing is lost at the cut.
                    const std::string Now = Exists(Page) ? Read(Page) : "(none)";
                    const std::vector<std::string> OldAt = Holding(OldText), NewAt = Holding(NewText);
                    if (!Way.NewFile) {
                        EXPECT_TRUE(!OldAt.empty() || Now == NewText)
                            << What << ": the previous text is lost";
                    }
                    if (NewWasWhole) {
                        EXPECT_FALSE(NewAt.empty()) << What << ": the whole new text is lost";
                    }
                    if (Backup) {
                        const std::string B = Read(Bak);
                        EXPECT_TRUE(B == OldBackup || (B == OldText && Now == NewText)) << What;
                    }

                    // What the next open finds is so.
                    const TSaveLeftovers Left = FindSaveLeftovers(Page, Backup ? Bak : "");
                    ASSERT_TRUE(Left.Any()) << What;
                    ASSERT_TRUE(Left.Checked) << What;
                    EXPECT_TRUE(Left.Unchecked.empty()) << What;
                    const TTextCheck Holds = Now == OldText   ? TTextCheck::OldText
                                             : Now == NewText ? TTextCheck::NewText
                                             : Exists(Page)   ? TTextCheck::Damaged
                                                              : TTextCheck::Missing;
                    EXPECT_EQ(int(Left.File), int(Holds)) << What;
                    // A page cut part-way holds a text no mark knows: it is kept before it is written.
                    EXPECT_EQ(Left.Keep, Holds == TTextCheck::Damaged ? Folder.File("page.html.~kept") : "")
                        << What;
                    EXPECT_EQ(Left.OldText.empty(), OldAt.empty()) << What;
                    EXPECT_EQ(Left.NewText.empty(), NewAt.empty()) << What;
                    if (!Left.OldText.empty()) {
                        EXPECT_EQ(Read(Left.OldText), OldText) << What;
                    }
                    if (!Left.NewText.empty()) {
                        EXPECT_EQ(Read(Left.NewText), NewText) << What;
                    }
                    for (TTextCheck Text : {TTextCheck::OldText, TTextCheck::NewText})
                        if (const std::string C = Left.CopyOf(Text); !C.empty()) {
                            EXPECT_NE(C, Page) << What;
                            EXPECT_EQ(Read(C), Text == TTextCheck::OldText ? OldText : NewText) << What;
                        }
                    if (Left.Offers() && T == 0)
                        Thens.insert(Thens.begin() + 1, TThen::TakeOld);

                    const std::string BeforeBak = Backup ? Read(Bak) : "";
                    std::string Kept; // the text the page holds once the cut is settled
                    if (Then == TThen::EngineSaves) {
                        // The engine's writers keep the newest whole text and go on.
                        Kept = !NewAt.empty() ? NewText : Way.NewFile ? "" : OldText;
                    } else {
                        if (Left.Offers()) {
                            // The editor's next save does not choose for the user: it names the copy.
                            TSaveFailure Failure;
                            EXPECT_EQ(SaveFileSafely(Page, ThirdText, Backup ? Bak : "", Failure),
                                      TSaveOutcome::Failed)
                                << What;
                            const std::string Copy = Left.CopyOf(
                                Left.File == TTextCheck::NewText ? TTextCheck::OldText : TTextCheck::NewText);
                            EXPECT_NE(Failure.Text().find("\"" + Copy + "\""), std::string::npos)
                                << What << ": " << Failure.Text();
                            EXPECT_EQ(Exists(Page) ? Read(Page) : "(none)", Now) << What;
                        }
                        const TLeftoverChoice Choice =
                            Then == TThen::TakeOld ? TLeftoverChoice::TakeOld : TLeftoverChoice::TakeNew;
                        TSaveFailure Failure;
                        ASSERT_TRUE(SettleSaveLeftovers(Left, Choice, Failure))
                            << What << ": " << Failure.Text();
                        Kept = Left.Offers()    ? (Then == TThen::TakeOld ? OldText : NewText)
                               : !NewAt.empty() ? NewText
                               : Way.NewFile    ? ""
                                                : OldText;
                        if (Kept.empty()) {
                            EXPECT_FALSE(Exists(Page)) << What;
                        } else {
                            EXPECT_TRUE(Read(Page) == Kept) << What;
                        }
                        if (Backup) {
                            EXPECT_EQ(Read(Bak), Kept == NewText && !Way.NewFile ? OldText : OldBackup)
                                << What;
                        }
                        EXPECT_EQ(Folder.Names(), Kept.empty()
                                                      ? std::vector<std::string>(Backup, "page.~ht")
                                                      : Expected(Backup, Left.File == TTextCheck::Damaged))
                            << What;
                        if (!Left.Keep.empty()) {
                            EXPECT_TRUE(Read(Left.Keep) == Now) << What;
                        }
                        EXPECT_FALSE(FindSaveLeftovers(Page).Any()) << What;
                        if (!Way.NewFile) {
                            EXPECT_TRUE(IdOf(Page) == Identity)
                                << What << ": the page's own file is not back";
                        }
                        if (Kept == OldText) {
                            const FILETIME Written = WriteTime(Page);
                            EXPECT_EQ(CompareFileTime(&Written, &Time), 0)
                                << What << ": the page looks changed";
                        }
                    }

                    // A next save works, and its backup takes the text the page held.
                    TSaveFailure Failure;
                    ASSERT_EQ(SaveFileSafely(Page, ThirdText, Backup ? Bak : "", Failure,
                                             Then == TThen::EngineSaves ? TEarlierSave::KeepNewest
                                                                        : TEarlierSave::Refuse),
                              TSaveOutcome::Saved)
                        << What << ": " << Failure.Text();
                    EXPECT_TRUE(Read(Page) == ThirdText) << What;
                    if (Backup) {
                        EXPECT_TRUE(
                            Read(Bak) ==
                            (Kept.empty() ? (Then == TThen::EngineSaves ? BeforeBak : OldBackup) : Kept))
                            << What;
                    }
                    EXPECT_EQ(Folder.Names(), Expected(Backup, Left.File == TTextCheck::Damaged)) << What;
                    if (!Way.NewFile && !Kept.empty()) {
                        EXPECT_TRUE(IdOf(Page) == Identity) << What;
                    }
                }
            }
        }
    }
}

// A disk that fills up at any byte of a save leaves the page and the earlier backup exactly as
// they were, with the page's time, removes every copy it made, and says that the disk is full.
// The write that reaches the end of the room either takes part of its bytes first or none.
TEST_F(SafeSave, DiskFullAtAnyByteLeavesThePageAndItsBackupAsTheyWere) {
    for (const TWay& Way : kWays) {
        if (Way.NewFile)
            continue;
        for (bool Backup : {false, true}) {
            for (bool Short : {true, false}) {
                const int64_t Total = int64_t(OldText.size() + NewText.size());
                for (int64_t Byte : {int64_t(0), int64_t(100), int64_t(OldText.size()),
                                     int64_t(OldText.size() + 1), Total - 1}) {
                    const std::string Where = std::string(Way.Name) + (Backup ? ", backup" : "") +
                                              (Short ? ", short write" : "") + ", full at byte " +
                                              std::to_string(Byte);
                    Prepare(Backup);
                    const TId Identity = IdOf(Page);
                    TSaveFailure Failure;
                    {
                        TSaveSeam Seam = SeamFor(Way);
                        Seam.BytesLeft = Byte;
                        Seam.ShortWrite = Short;
                        TSaveSeamScope Scope(Seam);
                        const THandleGuard Holder = Hold(Way);
                        ASSERT_EQ(SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure),
                                  TSaveOutcome::Failed)
                            << Where;
                    }
                    EXPECT_TRUE(Read(Page) == OldText) << Where;
                    const FILETIME Now = WriteTime(Page);
                    EXPECT_EQ(CompareFileTime(&Time, &Now), 0) << Where;
                    EXPECT_TRUE(IdOf(Page) == Identity) << Where;
                    if (Backup) {
                        EXPECT_EQ(Read(Bak), OldBackup) << Where;
                    }
                    EXPECT_EQ(Folder.Names(), Expected(Backup)) << Where;
                    EXPECT_TRUE(Failure.FileKept) << Where;
                    EXPECT_TRUE(Failure.Kept.empty()) << Where;
                    EXPECT_EQ(Failure.Cause(), "the disk is full") << Where;
                    const std::string Text = Failure.Text();
                    EXPECT_NE(
                        Text.find(Backup
                                      ? ": the disk is full. The file and its backup were left as they were."
                                      : ": the disk is full. The file was left as it was."),
                        std::string::npos)
                        << Where << ": " << Text;
                }
            }
        }
    }
}

// The page keeps what belongs to its file: attributes, its identity and the other names (links)
// it has, which lead to the new text; the letter case of its name stays as it is on disk.
TEST_F(SafeSave, ThePageKeepsItsFileAttributesLinksAndTheCaseOfItsName) {
    for (const TWay& Way : kWays) {
        if (Way.NewFile)
            continue;
        for (bool Backup : {false, true}) {
            const std::string Where = std::string(Way.Name) + (Backup ? ", backup" : "");
            Clear();
            const std::string Proper = Folder.File("Index.html"), Given = Folder.File("index.HTML");
            Write(Proper, OldText);
            const std::string Link = Folder.File("link.html");
            ASSERT_TRUE(CreateHardLinkA(Link.c_str(), Proper.c_str(), nullptr));
            ASSERT_TRUE(SetFileAttributesA(Proper.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
            const TId Identity = IdOf(Proper);
            {
                TSaveSeam Seam = SeamFor(Way);
                TSaveSeamScope Scope(Seam);
                THandleGuard Holder(Way.Held ? CreateFileA(Proper.c_str(), GENERIC_READ, Way.Share, nullptr,
                                                           OPEN_EXISTING, 0, nullptr)
                                             : INVALID_HANDLE_VALUE);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Given, NewText, Backup ? Folder.File("Index.~ht") : "", Failure),
                          TSaveOutcome::Saved)
                    << Where << ": " << Failure.Text();
            }
            EXPECT_EQ(Read(Proper), NewText) << Where;
            EXPECT_EQ(Read(Link), NewText) << Where;
            EXPECT_TRUE(IdOf(Proper) == Identity) << Where;
            EXPECT_TRUE(GetFileAttributesA(Proper.c_str()) & FILE_ATTRIBUTE_HIDDEN) << Where;
            std::vector<std::string> Want = {"Index.html", "link.html"};
            if (Backup) {
                EXPECT_EQ(Read(Folder.File("Index.~ht")), OldText) << Where;
                Want.insert(Want.begin() + 1, "Index.~ht");
            }
            EXPECT_EQ(Folder.Names(), Want) << Where;
            SetFileAttributesA(Proper.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// What a user is told when a save cannot happen, for the causes a user meets.
TEST_F(SafeSave, FailuresSayWhatHappenedInPlainWords) {
    Prepare(false);
    struct TCase {
        const char* Name;
        std::function<void()> Arrange;
        std::string Target;
        std::string Words;
    } Cases[] = {
        {"read-only file", [&] { SetFileAttributesA(Page.c_str(), FILE_ATTRIBUTE_READONLY); }, Page,
         "Could not write the new text into \"" + Page +
             "\": the file is read-only. The file was left as it was."},
        {"missing folder", [] {}, Folder.File("no such folder\\page.html"), "the folder does not exist"},
        {"a folder's name", [&] { CreateDirectoryA(Folder.File("folder.html").c_str(), nullptr); },
         Folder.File("folder.html"), "is a folder"},
        {"an unusable name", [] {}, Folder.File("???.html"),
         "the name holds characters this program cannot use"},
    };
    for (const TCase& C : Cases) {
        C.Arrange();
        TSaveFailure Failure;
        EXPECT_EQ(SaveFileSafely(C.Target, NewText, "", Failure), TSaveOutcome::Failed) << C.Name;
        EXPECT_NE(Failure.Text().find(C.Words), std::string::npos) << C.Name << ": " << Failure.Text();
        SetFileAttributesA(Page.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(Read(Page), OldText) << C.Name;
    }
    RemoveDirectoryA(Folder.File("folder.html").c_str());

    // A program that holds the page without letting others even read it, or read but not write
    // it: nothing names a program the save cannot know.
    for (DWORD Share : {DWORD(0), DWORD(FILE_SHARE_READ), DWORD(FILE_SHARE_READ | FILE_SHARE_DELETE)}) {
        THandleGuard Locked(
            CreateFileA(Page.c_str(), GENERIC_READ, Share, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Locked.Valid());
        TSaveFailure Failure;
        EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed) << Share;
        EXPECT_EQ(Failure.Cause(), "the file is in use") << Share << ": " << Failure.Text();
        Locked.Close();
        EXPECT_EQ(Read(Page), OldText) << Share;
        EXPECT_EQ(Folder.Names(), Expected(false)) << Share;
    }
}

// A backup that a viewer holds open is told as a file in use, never as a folder that refuses new
// files; let go within a moment, the save goes through.
TEST_F(SafeSave, ABackupAViewerHoldsIsToldAsAFileInUse) {
    for (const bool LetGo : {false, true}) {
        const std::string What = LetGo ? "let go in a moment" : "held";
        Prepare(true);
        HANDLE H = CreateFileA(Bak.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(H, INVALID_HANDLE_VALUE) << What;
        std::thread Viewer([H, LetGo] {
            Sleep(LetGo ? 300 : 3000);
            CloseHandle(H);
        });
        TSaveFailure Failure;
        const TSaveOutcome Outcome = SaveFileSafely(Page, NewText, Bak, Failure);
        Viewer.join();
        if (LetGo) {
            EXPECT_EQ(Outcome, TSaveOutcome::Saved) << What << ": " << Failure.Text();
            EXPECT_TRUE(Read(Page) == NewText) << What;
            EXPECT_TRUE(Read(Bak) == OldText) << What;
            continue;
        }
        EXPECT_EQ(Outcome, TSaveOutcome::Failed) << What;
        EXPECT_NE(Failure.Cause().find("in use"), std::string::npos) << What << ": " << Failure.Text();
        EXPECT_EQ(Failure.Text().find("folder"), std::string::npos) << What << ": " << Failure.Text();
        // Every text whole: the page holds one of its texts, the backup its own.
        const std::string Now = Read(Page);
        EXPECT_TRUE(Now == OldText || Now == NewText) << What;
        EXPECT_TRUE(Read(Bak) == OldBackup) << What;
        EXPECT_FALSE(Holding(OldText).empty()) << What << ": the previous text is lost";
    }
}

// A program that reads a file of the save for a moment, without letting it be renamed, only delays
// the save: the page while the new text goes into its place (an indexer, a virus checker). The whole
// new text of a page saved for the first time is held by the save until it takes the page's name:
// such a reader cannot open it then, and the save goes through.
TEST_F(SafeSave, AReaderOfAMomentOnlyDelaysTheSave) {
    const struct {
        const char* Name;
        bool NewFile;
        TSaveStep At;
        std::string Held;
        DWORD Share;
    } Cases[] = {
        {"the page", false, TSaveStep::CopyMade, Page, kReadWrite},
        {"a new page's text", true, TSaveStep::NewWritten, SaveSideName(Page, ".~new"), FILE_SHARE_READ},
    };
    for (const auto& C : Cases) {
        Prepare(true, C.NewFile);
        std::thread Reader;
        TSaveSeam Seam;
        Seam.OnStep = [&](TSaveStep S) {
            if (S == C.At && !Reader.joinable()) {
                HANDLE H =
                    CreateFileA(C.Held.c_str(), GENERIC_READ, C.Share, nullptr, OPEN_EXISTING, 0, nullptr);
                EXPECT_EQ(H != INVALID_HANDLE_VALUE, !C.NewFile) << C.Name;
                Reader = std::thread([H] {
                    Sleep(300);
                    CloseHandle(H);
                });
            }
            return true;
        };
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        const TSaveOutcome Outcome = SaveFileSafely(Page, NewText, Bak, Failure);
        if (Reader.joinable())
            Reader.join();
        EXPECT_EQ(Outcome, TSaveOutcome::Saved) << C.Name << ": " << Failure.Text();
        EXPECT_EQ(Read(Page), NewText) << C.Name;
        EXPECT_EQ(Read(Bak), C.NewFile ? OldBackup : OldText) << C.Name;
        EXPECT_EQ(Folder.Names(), Expected(true)) << C.Name;
    }
}

// A viewer holds the page open, letting it be read, written and renamed, through three saves with
// a backup: each save puts its text in the page and the text before in the backup, a file of its
// own, and leaves nothing beside them.
TEST_F(SafeSave, ThreeSavesOfAPageAViewerHoldsKeepTheBackupApart) {
    Prepare(true);
    THandleGuard Viewer(
        CreateFileA(Page.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(Viewer.Valid());
    const std::string Texts[] = {OldText, NewText, ThirdText, PageText("fourth", 6500)};
    for (int I = 1; I <= 3; ++I) {
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, Texts[I], Bak, Failure), TSaveOutcome::Saved)
            << I << ": " << Failure.Text();
        EXPECT_TRUE(Read(Page) == Texts[I]) << I;
        EXPECT_TRUE(Read(Bak) == Texts[I - 1]) << I;
        EXPECT_FALSE(IdOf(Bak) == IdOf(Page)) << I << ": the backup is a second name of the page";
        EXPECT_EQ(Folder.Names(), Expected(true)) << I;
    }
}

// Two faults at once: the page is held so that it may be written but not renamed, and another
// program takes hold of the copy of its previous text as soon as the save that made it (and held
// it until then) is cut off. A save cut
// off while it writes into the page, or once the new text is whole, leaves a whole copy of each
// text it had; the next open says only what it checked, and its answer leaves a whole text under
// the page's name while the copy is held, and clears the copy once it is let go.
TEST_F(SafeSave, AHeldPageWhoseCopyIsHeldTooLosesNothing) {
    const std::string Old = SaveSideName(Page, ".~old");
    for (const TCut& Cut : {TCut{std::nullopt, int64_t(OldText.size() + NewText.size() / 2)},
                            TCut{TSaveStep::NewWritten, -1}}) {
        const std::string Where =
            Cut.Step ? "cut once the new text is whole" : "cut while writing into the page";
        Prepare(true);
        THandleGuard Viewer(
            CreateFileA(Page.c_str(), GENERIC_READ, kReadWrite, nullptr, OPEN_EXISTING, 0, nullptr));
        THandleGuard Other;
        {
            TSaveSeam Seam;
            Seam.OnStep = [&](TSaveStep S) { return !Cut.Step || S != *Cut.Step; };
            Seam.BytesLeft = Cut.Byte;
            Seam.StopAtLimit = true;
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Stopped) << Where;
        }
        Other.Reset(
            CreateFileA(Old.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Other.Valid()) << Where;
        EXPECT_EQ(Read(Old), OldText) << Where;
        EXPECT_EQ(Read(Bak), OldBackup) << Where;
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        EXPECT_EQ(Left.CopyOf(TTextCheck::OldText), Old) << Where;
        EXPECT_EQ(int(Left.File), int(Cut.Step ? TTextCheck::NewText : TTextCheck::Damaged)) << Where;
        EXPECT_EQ(Left.Offers(), Cut.Step.has_value()) << Where;
        // The copy cannot go while it is held: the page holds a whole text, and the copy stays.
        TSaveFailure Failure;
        EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Where;
        EXPECT_NE(Failure.Text().find("\"" + Old + "\""), std::string::npos)
            << Where << ": " << Failure.Text();
        EXPECT_EQ(Read(Page), OldText) << Where;
        EXPECT_EQ(Read(Old), OldText) << Where;
        Other.Close();
        const TSaveLeftovers Again = FindSaveLeftovers(Page);
        EXPECT_FALSE(Again.Offers()) << Where;
        ASSERT_TRUE(SettleSaveLeftovers(Again, TLeftoverChoice::TakeNew, Failure))
            << Where << ": " << Failure.Text();
        EXPECT_EQ(Read(Page), OldText) << Where;
        EXPECT_EQ(Read(Bak), OldBackup) << Where;
        // The page cut part-way was kept whole before it took its previous text back.
        EXPECT_EQ(Folder.Names(), Expected(true, !Cut.Step)) << Where;
    }
}

// A record that does not hold together (a cut write, a damaged disk) is acted on in nothing: the
// copies it would have named are only named, the next save refuses while they stand, and nothing
// is removed.
TEST_F(SafeSave, AnUnreadableRecordRemovesNothing) {
    Prepare(false);
    {
        TSaveSeam Seam;
        Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::NewWritten; };
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
    }
    const std::string Record = SaveSideName(Page, ".~save"), Own = SaveSideName(Page, ".~own"),
                      Old = SaveSideName(Page, ".~old");
    std::string Bytes = Read(Record);
    Bytes[Bytes.find("new text: ") + 10] ^= 1;
    Write(Record, Bytes);
    const TSaveLeftovers Left = FindSaveLeftovers(Page);
    EXPECT_FALSE(Left.Checked);
    EXPECT_EQ(Left.Stray, (std::vector<std::string>{Record, Old}));
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("\"" + Old + "\""), std::string::npos) << Failure.Text();
    EXPECT_EQ(Read(Page), NewText);
    EXPECT_EQ(Read(Old), OldText);
    EXPECT_EQ(Read(Record), Bytes);
    // The open keeps them whole under names of their own, and the page can be saved again.
    TSettleKept Kept;
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
    ASSERT_EQ(Kept.Strays.size(), 2u);
    EXPECT_EQ(Read(Kept.Strays[0]), Bytes);
    EXPECT_EQ(Read(Kept.Strays[1]), OldText);
    EXPECT_EQ(Read(Page), NewText);
    for (const std::string& K : Kept.Strays)
        DeleteFileA(K.c_str());

    // A file beside the page that no record names is not the save's to remove either; moved away,
    // it stops nothing.
    DeleteFileA(Record.c_str());
    DeleteFileA(Own.c_str());
    const std::string Stray = SaveSideName(Page, ".~new");
    Write(Stray, "a file of the user's");
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("\"" + Stray + "\""), std::string::npos) << Failure.Text();
    EXPECT_EQ(Read(Stray), "a file of the user's");
    // Nor is one of the page's length that differs from it only in its last byte, past the first
    // chunk of the comparison.
    const std::string Long(3 << 19, 'p');
    std::string AlmostLong = Long;
    AlmostLong.back() = 'q';
    Write(Page, Long);
    Write(Stray, AlmostLong);
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_EQ(Read(Stray), AlmostLong);
    EXPECT_EQ(Read(Page), Long);
    DeleteFileA(Stray.c_str());
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Folder.Names(), Expected(false));

    // Without a record, a second name of the page holds nothing that is not whole in the page, and
    // goes; a copy of exactly its text may be the person's own (a backup before editing): no record
    // names it, so it stays whole and is named, and the save goes on once it is moved away.
    ASSERT_TRUE(CreateHardLinkA(Own.c_str(), Page.c_str(), nullptr));
    Write(Page, Long);
    Write(Stray, Long);
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("\"" + Stray + "\""), std::string::npos) << Failure.Text();
    EXPECT_TRUE(Read(Stray) == Long);
    DeleteFileA(Stray.c_str());
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Read(Page), ThirdText);
    EXPECT_EQ(Folder.Names(), Expected(false));
}

// A new text handed out in pieces of many sizes, from a byte to more than a megabyte, as an
// output's lines and line ends are. Each reading may give another text, or stop half-way for want
// of memory, as a faulty source would.
class TPieces : public TSaveText {
public:
    std::function<std::string(int Reading)> TextOf;
    int FailAt = 0;
    int Readings() const { return FReadings; }
    uint32_t Read(const TPut& Put) const override {
        const int Reading = ++FReadings;
        const std::string Text = TextOf(Reading);
        const size_t End = Reading == FailAt ? Text.size() / 2 : Text.size();
        for (size_t At = 0, Size = 1; At < End; At += Size, Size = Size * 5 % 1300021 + 1)
            if (!Put(Text.data() + At, std::min(Size, End - At)))
                return 0;
        return Reading == FailAt ? ERROR_NOT_ENOUGH_MEMORY : 0;
    }

private:
    mutable int FReadings = 0;
};

// A folder, a FIFO or a device under one of a save's side names was made by no save, and only the
// person can move it: the writer and the settling of every road (the editor's, the tools' that keep
// the newest text) read, write and remove nothing beside the page, name what stands there, and
// say what to do; on a disk mounted read-only, where nothing can be moved, that the disk is
// read-only instead. A read from the FIFO would wait for ever.
TEST_F(SafeSave, AFolderOrAPipeAtASideNameIsNamedAndNothingIsTouched) {
    for (const char* Suffix : {".~save", ".~own", ".~old", ".~new", ".~bak"})
        for (const bool IsFolder : {true, false})
            for (const bool ReadOnly : {false, true}) {
                const std::string Side = SaveSideName(Page, Suffix);
                const std::string What = std::string(Suffix) + (IsFolder ? " folder" : " FIFO") +
                                         (ReadOnly ? ", read-only disk" : "");
                Prepare(true);
                TSaveSeam Seam;
                Seam.ReadOnlyDisk = ReadOnly;
                TSaveSeamScope Scope(Seam);
                std::optional<TFifo> Fifo;
                if (IsFolder) {
                    ASSERT_TRUE(CreateDirectoryA(Side.c_str(), nullptr)) << What;
                } else {
                    Fifo.emplace(Side);
                    ASSERT_TRUE(Fifo->Made) << What;
                }
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                EXPECT_EQ(Left.InTheWay, Side) << What;
                EXPECT_TRUE(Left.Any()) << What;
                const std::string Named = std::string(IsFolder ? "A folder" : "A pipe or device") +
                                          " stands at \"" + Side + "\", the name";
                const std::string Advice = std::string("Move or rename that ") +
                                           (IsFolder ? "folder" : "item") + ", then save again.";
                for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
                    TSaveFailure Failure;
                    EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure, Earlier), TSaveOutcome::Failed)
                        << What;
                    EXPECT_EQ(Failure.Text().rfind(Named, 0), 0u) << What << ": " << Failure.Text();
                    EXPECT_EQ(Failure.Text().find(Advice) != std::string::npos, !ReadOnly)
                        << What << ": " << Failure.Text();
                    EXPECT_EQ(Failure.Text().find("then save again") == std::string::npos, ReadOnly)
                        << What << ": " << Failure.Text();
                    if (ReadOnly) {
                        EXPECT_TRUE(Failure.Text().ends_with(", and the disk is read-only."))
                            << What << ": " << Failure.Text();
                    }
                    EXPECT_EQ(Failure.Text().find("open the file again"), std::string::npos)
                        << Failure.Text();
                }
                TSaveFailure Failure;
                EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << What;
                EXPECT_EQ(Failure.Text().rfind(Named, 0), 0u) << What << ": " << Failure.Text();
                EXPECT_EQ(Failure.Text().find("open the file again") == std::string::npos, ReadOnly)
                    << What << ": " << Failure.Text();
                EXPECT_EQ(Read(Page), OldText) << What;
                EXPECT_EQ(Read(Bak), OldBackup) << What;
                for (const char* Other : {".~save", ".~own", ".~old", ".~new", ".~bak", ".~kept"})
                    if (Other != Suffix) {
                        EXPECT_FALSE(Exists(SaveSideName(Page, Other))) << What << ": " << Other;
                    }
                if (IsFolder) {
                    EXPECT_TRUE(RemoveDirectoryA(Side.c_str())) << What;
                }
            }
}

// A save that begins between the open's look for a record and its look at the side files has made
// its record and its copy of the page by the second look: the open takes it for a running save,
// and neither takes that copy for a leftover nor removes it.
TEST_F(SafeSave, ASaveThatBeginsBetweenTheOpensTwoLooksCountsAsRunning) {
    for (const TWay& Way : {kWays[0], kWays[1]}) {
        Prepare(false);
        const std::string Copy = SaveSideName(Page, ".~old");
        TSaveSeam Seam = SeamFor(Way);
        bool Began = false;
        Seam.BetweenLooks = [&] {
            if (std::exchange(Began, true))
                return;
            // Another program's save, stopped once its copy of the page is whole beside it.
            Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::CopyMade; };
            TSaveFailure Failure;
            EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped) << Way.Name;
        };
        TSaveSeamScope Scope(Seam);
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        ASSERT_TRUE(Began) << Way.Name;
        ASSERT_TRUE(Exists(Copy)) << Way.Name;
        EXPECT_TRUE(Left.Running) << Way.Name;
        EXPECT_TRUE(Left.Scratch.empty()) << Way.Name;
        TSaveFailure Failure;
        EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Way.Name;
        EXPECT_EQ(Read(Copy), OldText) << Way.Name;
        EXPECT_NE(Read(SaveSideName(Page, ".~save")), "") << Way.Name;
    }
}

// A save that ends between the open's look for its record and its read of it takes the record away:
// the open (or another save, which looks the same way first) finds nothing left, names no file
// that could not be checked, and a save goes on.
TEST_F(SafeSave, ARecordWhoseSaveEndsBetweenTheLookAndTheReadLeavesNothingToTell) {
    for (const TWay& Way : {kWays[0], kWays[1]})
        for (const bool BySave : {false, true}) {
            const std::string What = std::string(Way.Name) + (BySave ? ", a save looks" : ", an open looks");
            Prepare(true);
            THandleGuard Paused(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
                Go(CreateEventA(nullptr, TRUE, FALSE, nullptr));
            TSaveSeam Seam = SeamFor(Way);
            // The running save waits, its new text whole, until the look has seen its record.
            Seam.OnStep = [&](TSaveStep S) {
                if (S == TSaveStep::NewWritten) {
                    SetEvent(Paused.Get());
                    WaitForSingleObject(Go.Get(), 60000);
                }
                return true;
            };
            std::thread Saver;
            bool Looked = false;
            Seam.BeforeRecordRead = [&] {
                if (std::exchange(Looked, true))
                    return;
                SetEvent(Go.Get());
                Saver.join();
            };
            TSaveSeamScope Scope(Seam);
            Saver = std::thread([&] {
                TSaveFailure Failure;
                EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Saved)
                    << What << ": " << Failure.Text();
            });
            ASSERT_EQ(WaitForSingleObject(Paused.Get(), 60000), WAIT_OBJECT_0) << What;
            if (BySave) {
                TSaveFailure Failure;
                EXPECT_EQ(SaveFileSafely(Page, ThirdText, Bak, Failure), TSaveOutcome::Saved)
                    << What << ": " << Failure.Text();
                EXPECT_TRUE(Read(Page) == ThirdText) << What;
                EXPECT_TRUE(Read(Bak) == NewText) << What;
            } else {
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                EXPECT_FALSE(Left.Any())
                    << What << ": " << Left.UncheckedNames() << " (" << Left.Cause << ")";
                EXPECT_TRUE(Read(Page) == NewText) << What;
            }
            if (Saver.joinable()) {
                SetEvent(Go.Get());
                Saver.join();
            }
            EXPECT_TRUE(Looked) << What;
            EXPECT_EQ(Folder.Names(), Expected(true)) << What;
        }
}

// A file system that gives every file an all-zero identity cannot tell two files apart by it: no
// two names are called one file. A ".~own" beside a cut save's page (an earlier build's body held
// aside), is then no second name of the page that may go: it is kept whole under a name of its own
// and named, as is a stray file beside the page with no record.
TEST_F(SafeSave, AnAllZeroIdentityTellsNoTwoFilesApartAndCallsNoneTheSame) {
    Prepare(false);
    const std::string Own = SaveSideName(Page, ".~own"), Old = SaveSideName(Page, ".~old");
    ASSERT_EQ(CutSave(Page, NewText, "", kWays[0], {TSaveStep::NewWritten}), TSaveOutcome::Stopped);
    // An earlier build's body held aside: with no identities it is no second name of the page.
    ASSERT_TRUE(CreateHardLinkA(Own.c_str(), Page.c_str(), nullptr));
    ASSERT_TRUE(SameFile(Page, Page) == true);
    TSaveSeam Seam;
    Seam.NoFileIds = true;
    TSaveSeamScope Scope(Seam);
    EXPECT_FALSE(SameFile(Page, Page).has_value());
    EXPECT_FALSE(SameFile(Own, Page).has_value());

    const TSaveLeftovers Left = FindSaveLeftovers(Page);
    EXPECT_EQ(Left.Stray, std::vector<std::string>{Own});
    for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeOld, TLeftoverChoice::TakeNew}) {
        TSaveFailure Failure;
        TSettleKept Kept;
        SettleSaveLeftovers(FindSaveLeftovers(Page), Choice, Failure, &Kept);
        EXPECT_FALSE(Exists(Own));
        for (const std::string& K : Kept.Strays)
            EXPECT_EQ(Read(K), Read(Page)) << "a name that could not be told apart is lost";
    }
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Saved) << Failure.Text();

    // With no record, a file beside the page that holds another text is no second name of it.
    Prepare(false);
    Write(Old, ThirdText);
    EXPECT_EQ(FindSaveLeftovers(Page).Stray, std::vector<std::string>{Old});
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_EQ(Read(Old), ThirdText);
}

// On Windows a name whose file was removed while another program (a virus checker, an indexer, a
// viewer) still held it stays taken, "pending deletion", until that program lets go: a new file
// under it, and a look at it, are refused with access denied. A save right after another, whose
// record or copy the other program still holds that way, waits for the name; where it stays taken,
// the failure says so, naming it, and not that the folder refuses new files.
TEST_F(SafeSave, ASideNamePendingDeletionIsWaitedForAndToldAsSuch) {
    for (const char* Suffix : {".~save", ".~old"})
        for (const int Looks : {6, -1}) { // refused for six looks, or until the save gives up
            const std::string Side = SaveSideName(Page, Suffix);
            const std::string What = std::string(Suffix) + (Looks < 0 ? ", for good" : ", for a moment");
            Prepare(true);
            int Looked = 0;
            TSaveSeam Seam;
            Seam.DeletePending = [&](const std::string& Name) {
                return Name == Side && (Looks < 0 || Looked++ < Looks);
            };
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            const TSaveOutcome Outcome = SaveFileSafely(Page, NewText, Bak, Failure);
            if (Looks > 0) {
                EXPECT_EQ(Outcome, TSaveOutcome::Saved) << What << ": " << Failure.Text();
                EXPECT_GT(Looked, Looks) << What;
                EXPECT_TRUE(Read(Page) == NewText) << What;
                EXPECT_TRUE(Read(Bak) == OldText) << What;
            } else {
                EXPECT_EQ(Outcome, TSaveOutcome::Failed) << What;
                EXPECT_NE(Failure.Text().find(": the name \"" + Side +
                                              "\" is still taken by a removed file that another program "
                                              "holds open. The file and its backup were left as they were."),
                          std::string::npos)
                    << What << ": " << Failure.Text();
                EXPECT_EQ(Failure.Text().find("read-only"), std::string::npos)
                    << What << ": " << Failure.Text();
                EXPECT_TRUE(Read(Page) == OldText) << What;
                EXPECT_TRUE(Read(Bak) == OldBackup) << What;
            }
            EXPECT_EQ(Folder.Names(), Expected(true)) << What;
        }
}

// Texts longer than the writer's chunk of a megabyte, given in pieces and copied in chunks, are
// saved whole every way, and the marks the record takes of them piece by piece are the marks of
// the files that hold them: a save cut once its new text is whole leaves both texts found whole
// by the next open. The text is read twice: once for the marks the record names it by before a
// file takes a byte of it, and once as it is written.
TEST_F(SafeSave, LongTextsInPiecesAreSavedWholeAndFoundWholeAfterACut) {
    const std::string LongOld = PageText("old", 1200000), LongNew = PageText("new", 1500000);
    for (const TWay& Way : kWays) {
        for (bool Cut : {false, true}) {
            const std::string Where = std::string(Way.Name) + (Cut ? ", cut" : "");
            TPieces Text;
            Text.TextOf = [&](int) { return LongNew; };
            Clear();
            if (!Way.NewFile)
                Write(Page, LongOld);
            Write(Bak, OldBackup);
            const THandleGuard Holder = Hold(Way);
            TSaveSeam Seam = SeamFor(Way);
            Seam.OnStep = [&](TSaveStep S) { return !Cut || S != TSaveStep::NewWritten; };
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, Text, Bak, Failure),
                      Cut ? TSaveOutcome::Stopped : TSaveOutcome::Saved)
                << Where << ": " << Failure.Text();
            // Once for its marks before a byte of it is written, and once as it is written.
            EXPECT_EQ(Text.Readings(), 2) << Where;
            if (!Cut) {
                EXPECT_TRUE(Read(Page) == LongNew) << Where;
                EXPECT_TRUE(Read(Bak) == (Way.NewFile ? OldBackup : LongOld)) << Where;
                EXPECT_EQ(Folder.Names(), Expected(true)) << Where;
                continue;
            }
            const TSaveLeftovers Left = FindSaveLeftovers(Page);
            ASSERT_TRUE(Left.Checked) << Where;
            ASSERT_FALSE(Left.NewText.empty()) << Where;
            EXPECT_TRUE(Read(Left.NewText) == LongNew) << Where;
            EXPECT_EQ(Left.OldText.empty(), Way.NewFile) << Where;
            ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure))
                << Where << ": " << Failure.Text();
            EXPECT_TRUE(Read(Page) == LongNew) << Where;
        }
    }
}

// A text that cannot be made, and a page another program changes while the save copies it: each
// save fails before the new text is in place and leaves the page as it was (or as that program
// left it), its backup too, and nothing beside them.
TEST_F(SafeSave, ATextThatCannotBeMadeOrAPageThatChangesLeavesThePageAsItWas) {
    const std::string Changed = PageText("changed", 6000);
    struct TCase {
        const char* Name;
        int FailAt;
        bool PageChanges;
        std::string Words;
    } Cases[] = {
        {"no memory while written", 1, false, ""},
        {"the page changed while copied", 0, true, "the text changed while it was read"},
    };
    for (const TWay& Way : kWays) {
        for (const TCase& C : Cases) {
            if (C.PageChanges && Way.NewFile)
                continue;
            const std::string Where = std::string(Way.Name) + ", " + C.Name;
            Prepare(true, Way.NewFile);
            TPieces Text;
            Text.FailAt = C.FailAt;
            Text.TextOf = [&](int) { return NewText; };
            const THandleGuard Holder = Hold(Way);
            TSaveSeam Seam = SeamFor(Way);
            // The page changes once the copy of it has read its first chunk, the whole page.
            if (C.PageChanges) {
                Seam.BytesLeft = 0;
                Seam.AtLimit = [&] { Write(Page, Changed); };
            }
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, Text, Bak, Failure), TSaveOutcome::Failed) << Where;
            if (Way.NewFile) {
                EXPECT_FALSE(Exists(Page)) << Where;
            } else {
                EXPECT_TRUE(Read(Page) == (C.PageChanges ? Changed : OldText)) << Where;
            }
            EXPECT_EQ(Read(Bak), OldBackup) << Where;
            EXPECT_EQ(Folder.Names(), Way.NewFile ? std::vector<std::string>{"page.~ht"} : Expected(true))
                << Where;
            EXPECT_TRUE(Failure.FileKept) << Where;
            if (C.Words.empty()) {
                EXPECT_EQ(Failure.Error, DWORD(ERROR_NOT_ENOUGH_MEMORY)) << Where << ": " << Failure.Text();
            } else {
                EXPECT_NE(Failure.Text().find(C.Words), std::string::npos) << Where << ": " << Failure.Text();
            }
        }
    }
}

// Marks taken piece by piece are the marks taken of the whole text, and the marks saves of
// earlier versions of the program recorded: a record left by one of them is still read right.
TEST(SaveMarks, AMarkIsTheSameInPiecesAndAsEarlierSavesRecordedIt) {
    std::string Hundred;
    for (int I = 0; I < 10; ++I)
        Hundred += "0123456789";
    const struct {
        std::string Text;
        uint64_t Sum;
    } Known[] = {{"", 0xEF46DB3751D8E999ull},
                 {"the previous text\r\n", 0xDE461034F7B55000ull},
                 {Hundred, 0x425CD0CDE258770Full}};
    for (const auto& K : Known) {
        EXPECT_EQ(SaveFiles::MarkOf(K.Text).Sum, K.Sum) << K.Text;
        EXPECT_EQ(SaveFiles::MarkOf(K.Text).Length, K.Text.size()) << K.Text;
    }
    const std::string Text = PageText("mark", 200);
    for (size_t A = 0; A <= Text.size(); ++A)
        for (size_t B = A; B <= Text.size(); B += 7) {
            SaveFiles::TMarker Marker;
            Marker.Add(Text.data(), A);
            Marker.Add(Text.data() + A, B - A);
            Marker.Add(Text.data() + B, Text.size() - B);
            ASSERT_TRUE(Marker.Mark() == SaveFiles::MarkOf(Text)) << A << " " << B;
        }
}

// A save killed while it writes its record has touched no file yet: the record is cut short, or
// empty, and nothing stands beside it. It names nothing that holds a text, so it stops neither the
// next open nor the next save, the editor's or the engine's, and goes without a word.
TEST_F(SafeSave, ARecordCutShortBeforeAnyCopyStopsNothing) {
    const std::string Record = SaveSideName(Page, ".~save"), Own = SaveSideName(Page, ".~own");
    Prepare(false);
    {
        TSaveSeam Seam;
        Seam.OnStep = [](TSaveStep) { return false; };
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
    }
    const std::string Whole = Read(Record);
    const size_t Check = Whole.find("check: ");
    ASSERT_NE(Check, std::string::npos);
    for (const size_t Cut : {size_t(0), size_t(9), Check, Check + 12}) {
        for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
            Prepare(false);
            Write(Record, Whole.substr(0, Cut));
            const TSaveLeftovers Left = FindSaveLeftovers(Page);
            EXPECT_TRUE(Left.Unchecked.empty()) << Cut << ": " << Left.UncheckedNames();
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure, Earlier), TSaveOutcome::Saved)
                << Cut << ": " << Failure.Text();
            EXPECT_EQ(Read(Page), NewText) << Cut;
            EXPECT_EQ(Folder.Names(), Expected(false)) << Cut;
        }
    }
    // With a copy beside it, a record that does not hold together still removes nothing.
    Prepare(false);
    Write(Record, Whole.substr(0, Check));
    Write(Own, NewText);
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure, TEarlierSave::KeepNewest), TSaveOutcome::Failed);
    EXPECT_EQ(Read(Own), NewText);
    EXPECT_EQ(Read(Page), OldText);
}

// A save asked to keep its backup away from the page's folder is refused before it touches a file,
// since the next open would not act on a record that names such a backup; and a save asked to keep
// the backup under the page's own name, which would leave the page holding its previous text, is
// refused too.
TEST_F(SafeSave, ABackupAwayFromThePageOrInItsPlaceIsNeverWrittenFromARecord) {
    TempFolder Elsewhere;
    const std::string Victim = Elsewhere.File("victim.txt");
    Prepare(false);
    Write(Victim, "a file of the user's");
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, NewText, Victim, Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("a backup is kept only in the file's own folder"), std::string::npos)
        << Failure.Text();
    EXPECT_NE(Failure.Text().find("\"" + Victim + "\""), std::string::npos) << Failure.Text();
    EXPECT_TRUE(Read(Victim) == "a file of the user's");
    EXPECT_TRUE(Read(Page) == OldText);
    EXPECT_EQ(Folder.Names(), Expected(false));

    Prepare(false);
    for (const std::string& Own : {Page, Folder.File("PAGE.HTML")}) {
        EXPECT_EQ(SaveFileSafely(Page, NewText, Own, Failure), TSaveOutcome::Failed) << Own;
        EXPECT_NE(Failure.Text().find("is the file's own"), std::string::npos) << Failure.Text();
        EXPECT_TRUE(Read(Page) == OldText) << Own;
        EXPECT_EQ(Folder.Names(), Expected(false)) << Own;
    }
}

// A page whose name leaves no room for a suffix within the platform's limit gets short side
// names in its folder, found again from the page's name.
TEST_F(SafeSave, APageAtTheLengthLimitGetsShortSideNames) {
    std::string Long = Folder.Path() + "\\";
    Long += std::string(MAX_PATH - 1 - Long.size() - 5, 'x') + ".html";
    ASSERT_EQ(Long.size(), size_t(MAX_PATH - 1));
    Write(Long, OldText);
    const std::string Side = SaveSideName(Long, ".~own");
    EXPECT_LT(Side.size(), size_t(MAX_PATH));
    EXPECT_EQ(Side.rfind(Folder.Path() + "\\~", 0), 0u) << Side;
    TSaveSeam Seam;
    Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::NewWritten; };
    {
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Long, NewText, "", Failure), TSaveOutcome::Stopped);
    }
    EXPECT_EQ(Read(Long), NewText);
    const TSaveLeftovers Left = FindSaveLeftovers(Long);
    EXPECT_EQ(Left.CopyOf(TTextCheck::OldText), SaveSideName(Long, ".~old"));
    TSaveFailure Failure;
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Failure.Text();
    EXPECT_EQ(Read(Long), NewText);
    ASSERT_EQ(SaveFileSafely(Long, ThirdText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Read(Long), ThirdText);
    EXPECT_EQ(Folder.Names().size(), 1u);
}

// Another program saves the page between a cut save and the next open: it writes its text into
// the page, or renames a file of its own over it. The page then holds no text of the record, nor a
// cut write of it: the record is not the page's (as for a page that took a removed page's name or
// number). Whatever the answer (or the engine's own settling), the page stays as it is, and what the
// record names is kept whole under names of its own. The editor's next save refuses until an open
// has kept them; the engine keeps them and saves.
TEST_F(SafeSave, APageAnotherProgramSavedAfterTheCutIsKeptWholeWhateverTheAnswer) {
    const std::string Other = PageText("another program's", 4500);
    const struct {
        const char* Name;
        TWay Way;
        TCut Cut;
        const std::string* Takes; // the whole text the page takes back
    } Cases[] = {
        {"links, cut once the copy is made", kWays[0], {TSaveStep::CopyMade}, &OldText},
        {"no links, cut once the copy is made", kWays[1], {TSaveStep::CopyMade}, &OldText},
        {"held, cut once the copy is made", kWays[2], {TSaveStep::CopyMade}, &OldText},
        {"no links, cut in the middle of the new text", kWays[1], {std::nullopt, 5000 + 3500}, &OldText},
        {"new file, cut once its text is whole", kWays[4], {TSaveStep::NewWritten}, &NewText},
    };
    enum class TBy { WriteInPlace, RenameOver };
    enum class TThen { TakeNew, TakeOld, EngineSettles, EditorSaves };
    for (const auto& C : Cases)
        for (const TBy By : {TBy::WriteInPlace, TBy::RenameOver})
            for (const TThen Then :
                 {TThen::TakeNew, TThen::TakeOld, TThen::EngineSettles, TThen::EditorSaves}) {
                const std::string What = std::string(C.Name) +
                                         (By == TBy::WriteInPlace ? ", written in place" : ", renamed over") +
                                         ", then " + std::to_string(int(Then));
                Prepare(true, C.Way.NewFile);
                {
                    const THandleGuard Holder = Hold(C.Way);
                    ASSERT_EQ(CutSave(Page, NewText, Bak, C.Way, C.Cut), TSaveOutcome::Stopped) << What;
                }
                if (By == TBy::WriteInPlace) {
                    Write(Page, Other);
                } else {
                    const std::string Own = Folder.File("theirs.tmp");
                    Write(Own, Other);
                    ASSERT_TRUE(MoveFileExA(Own.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING)) << What;
                }

                // The page holds no text of the record: the record is not the page's. Nothing is
                // offered, the page is never written, and every text of the save is kept whole.
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                EXPECT_FALSE(Left.Checked) << What;
                EXPECT_FALSE(Left.Offers()) << What;
                EXPECT_FALSE(Left.ApartRecord.empty()) << What;
                TSaveFailure Failure;
                if (Then == TThen::EditorSaves) {
                    EXPECT_EQ(SaveFileSafely(Page, ThirdText, Bak, Failure), TSaveOutcome::Failed) << What;
                    EXPECT_NE(Failure.Text().find("open the file again to keep them whole"),
                              std::string::npos)
                        << What << ": " << Failure.Text();
                    EXPECT_TRUE(Read(Page) == Other) << What;
                    continue;
                }
                if (Then == TThen::EngineSettles) {
                    // The engine asks no one: it refuses, naming them, and changes nothing.
                    EXPECT_FALSE(SettleEarlierSave(Page, TEarlierSave::KeepNewest, Failure, Bak)) << What;
                    EXPECT_NE(Failure.Text().find("the file holds no text of that save"), std::string::npos)
                        << What << ": " << Failure.Text();
                    EXPECT_TRUE(Read(Page) == Other) << What;
                    Failure = TSaveFailure{};
                }
                ASSERT_TRUE(SettleSaveLeftovers(
                    Left, Then == TThen::TakeOld ? TLeftoverChoice::TakeOld : TLeftoverChoice::TakeNew,
                    Failure))
                    << What << ": " << Failure.Text();
                EXPECT_TRUE(Read(Page) == Other) << What << ": the other program's text is lost";
                EXPECT_FALSE(Holding(*C.Takes).empty()) << What << ": the save's whole text is lost";
                EXPECT_TRUE(Read(Bak) == OldBackup) << What;
                EXPECT_FALSE(FindSaveLeftovers(Page, Bak).Any()) << What;
                ASSERT_EQ(SaveFileSafely(Page, ThirdText, Bak, Failure), TSaveOutcome::Saved)
                    << What << ": " << Failure.Text();
                EXPECT_TRUE(Read(Bak) == Other) << What;
                EXPECT_FALSE(Holding(*C.Takes).empty()) << What << ": the save's whole text is lost";
            }
}

// A second process opens the page while a save writes it, on every way of saving: it finds a save
// running, settles nothing and changes nothing, and a save of its own refuses and says why. The
// first save then ends, and says saved of a page that holds its new text.
TEST_F(SafeSave, ASaveStillRunningIsSettledByNoOne) {
    for (const TWay& Way : kWays) {
        Prepare(true, Way.NewFile);
        const THandleGuard Holder = Hold(Way);
        bool Reached = false;
        TSaveSeam Seam = SeamFor(Way);
        // In the middle of the new text.
        Seam.BytesLeft = (Way.NewFile ? 0 : int64_t(OldText.size())) + int64_t(NewText.size()) / 2;
        Seam.AtLimit = [&] {
            Reached = true;
            std::vector<std::pair<std::string, std::string>> Before;
            for (const std::string& N : Folder.Names())
                Before.emplace_back(N, Read(Folder.File(N)));
            // The other process runs on a thread of its own: the file system's sharing rules are the
            // same for any two handles.
            std::thread([&] {
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                EXPECT_TRUE(Left.Running) << Way.Name;
                EXPECT_TRUE(Left.Any()) << Way.Name;
                TSaveFailure Failure;
                EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Way.Name;
                for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
                    EXPECT_FALSE(SettleEarlierSave(Page, Earlier, Failure, Bak)) << Way.Name;
                    EXPECT_EQ(SaveFileSafely(Page, ThirdText, Bak, Failure, Earlier), TSaveOutcome::Failed)
                        << Way.Name;
                    EXPECT_NE(Failure.Text().find("nother save of this file is running"), std::string::npos)
                        << Way.Name << ": " << Failure.Text();
                }
            }).join();
            std::vector<std::pair<std::string, std::string>> After;
            for (const std::string& N : Folder.Names())
                After.emplace_back(N, Read(Folder.File(N)));
            EXPECT_TRUE(After == Before) << Way.Name << ": the running save's files changed";
        };
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Saved)
            << Way.Name << ": " << Failure.Text();
        EXPECT_TRUE(Reached) << Way.Name;
        EXPECT_TRUE(Read(Page) == NewText) << Way.Name;
        EXPECT_TRUE(Read(Bak) == (Way.NewFile ? OldBackup : OldText)) << Way.Name;
        EXPECT_EQ(Folder.Names(), Expected(true)) << Way.Name;
    }
    // Another program that holds the page for writing writes into it while the save writes it: the
    // save does not say saved.
    Prepare(false);
    TSaveSeam Seam = SeamFor(kWays[1]);
    Seam.BytesLeft = int64_t(OldText.size()) + int64_t(NewText.size()) / 2;
    THandleGuard Theirs(
        CreateFileA(Page.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    Seam.AtLimit = [&] {
        DWORD Done = 0;
        WriteFile(Theirs.Get(), "theirs", 6, &Done, nullptr);
    };
    TSaveSeamScope Scope(Seam);
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("another program changed the file while it was saved"), std::string::npos)
        << Failure.Text();
    EXPECT_TRUE(FindSaveLeftovers(Page).Any()) << "the record stays for the next open";
}

// A record is outside input: one made to look whole (its check is no secret) may name any other
// file of the folder as the backup, or the page itself under a name the platform takes for the
// page's (a trailing dot or blank). The open acts only on the backup the caller makes: each answer
// leaves such a file as it was, and the page holds the text chosen.
TEST_F(SafeSave, ARecordNamingAnotherFileAsItsBackupWritesNothingThere) {
    const std::string Index = Folder.File("index.html");
    const struct {
        std::string Backup;
        bool Checked; // the record is read at all
    } Cases[] = {{Index, true}, {Page + ".", false}, {Page + " ", false}, {Page + ". .", false}};
    enum class TThen { TakeNew, TakeOld, EngineSettles };
    for (const auto& C : Cases)
        for (const TThen Then : {TThen::TakeNew, TThen::TakeOld, TThen::EngineSettles}) {
            const std::string What = "\"" + C.Backup + "\", then " + std::to_string(int(Then));
            Prepare(true);
            Write(Index, "the index");
            ASSERT_EQ(CutSave(Page, NewText, Bak, kWays[0], {TSaveStep::NewWritten}), TSaveOutcome::Stopped);
            // The record rewritten to name the other file, its check made anew.
            const std::string Record = SaveSideName(Page, ".~save");
            SaveFiles::TSaveRecord R;
            DWORD Error = 0;
            ASSERT_TRUE(SaveFiles::ReadRecord(Record, Page, R, Error));
            R.Backup = C.Backup;
            std::string Lines = SaveFiles::RecordHead(R);
            for (const TSaveStep S :
                 {TSaveStep::FileHeld, TSaveStep::CopyMade, TSaveStep::CopyInPlace, TSaveStep::NewWritten})
                Lines += SaveFiles::StepLine(S);
            Write(Record, Lines);
            const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
            EXPECT_EQ(Left.Checked, C.Checked) << What;
            // The previous text goes to a name of the open's own, never to the one the record names.
            const std::string Before = Folder.File("page.html.~before");
            EXPECT_EQ(Left.Backup, C.Checked ? Before : "") << What;
            TSaveFailure Failure;
            if (Then == TThen::EngineSettles)
                SettleEarlierSave(Page, TEarlierSave::KeepNewest, Failure, Bak);
            else
                SettleSaveLeftovers(
                    Left, Then == TThen::TakeOld ? TLeftoverChoice::TakeOld : TLeftoverChoice::TakeNew,
                    Failure);
            EXPECT_TRUE(Read(Index) == "the index") << What;
            EXPECT_TRUE(Read(Bak) == OldBackup) << What;
            if (C.Checked && Then == TThen::TakeOld) {
                EXPECT_TRUE(Read(Page) == OldText) << What;
                EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"index.html", "page.html", "page.~ht"}))
                    << What;
            } else if (C.Checked) {
                EXPECT_TRUE(Read(Page) == NewText) << What;
                EXPECT_TRUE(Read(Before) == OldText) << What << ": the previous text is not kept";
                EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"index.html", "page.html",
                                                                    "page.html.~before", "page.~ht"}))
                    << What;
            } else {
                // Not acted on: the page keeps the new text written into it, and the previous text
                // stays whole beside it, where it was or under a name of its own.
                EXPECT_TRUE(Read(Page) == NewText) << What;
                EXPECT_FALSE(Holding(OldText).empty()) << What;
            }
        }
}

// Under Wine, a symbolic link made on the Unix side (over any link a run before left there), and
// removed there again with the object: the platform's own delete does not remove a link.
class TUnixLink {
public:
    TUnixLink(std::string Link, const std::string& Target) : FLink(std::move(Link)) {
        Made = !UnixName(Target).empty() &&
               RunShellOn(FLink, "ln -sfn '" + UnixName(Target) + "' '" + UnixName(FLink) + "'") &&
               Exists(FLink);
    }
    ~TUnixLink() { RunShellOn(FLink, "rm -f '" + UnixName(FLink) + "'"); }
    TUnixLink(const TUnixLink&) = delete;
    TUnixLink& operator=(const TUnixLink&) = delete;
    bool Made = false;

private:
    std::string FLink;
};

// A page reached through a symbolic link to another folder, with the backup the editor names
// beside the link: the backup goes beside the page itself, so that a save cut there is settled by
// the next open through the link, every answer works, and the page saves again. A backup in a third
// folder is refused before anything is touched.
TEST_F(SafeSave, APageReachedThroughALinkSavesAgainAfterACut) {
    TempFolder Target;
    const std::string Real = Target.File("real.html"), Link = Folder.File("page.html");
    const std::string BesideLink = Folder.File("page.~ht"), BesideReal = Target.File("page.~ht");
    Write(Real, OldText);
    const TUnixLink Linked(Link, Real);
    if (!Linked.Made)
        GTEST_SKIP() << "no symbolic link could be made";
    for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld}) {
        const char* What = Choice == TLeftoverChoice::TakeNew ? "new" : "old";
        for (const std::string& N : Folder.Names())
            if (N != "page.html")
                DeleteFileA(Folder.File(N).c_str());
        for (const std::string& N : Target.Names())
            DeleteFileA(Target.File(N).c_str());
        Write(Real, OldText);
        if (!AnsiSameText(SaveFiles::FinalName(Link), Real))
            GTEST_SKIP() << "the platform does not tell where the link leads";
        EXPECT_EQ(SaveBackupName(Link, BesideLink), BesideReal);
        ASSERT_EQ(CutSave(Link, NewText, BesideLink, kWays[0], {TSaveStep::NewWritten}),
                  TSaveOutcome::Stopped);

        const TSaveLeftovers Left = FindSaveLeftovers(Link, BesideLink);
        ASSERT_TRUE(Left.Checked) << What;
        EXPECT_TRUE(Left.Unchecked.empty()) << What << ": " << Left.UncheckedNames();
        EXPECT_TRUE(Left.Offers()) << What;
        EXPECT_EQ(Left.Backup, BesideReal) << What;
        TSaveFailure Failure;
        ASSERT_TRUE(SettleSaveLeftovers(Left, Choice, Failure)) << What << ": " << Failure.Text();
        EXPECT_TRUE(Read(Real) == (Choice == TLeftoverChoice::TakeNew ? NewText : OldText)) << What;
        if (Choice == TLeftoverChoice::TakeNew) {
            EXPECT_TRUE(Read(BesideReal) == OldText) << What;
        }
        ASSERT_EQ(SaveFileSafely(Link, ThirdText, BesideLink, Failure), TSaveOutcome::Saved)
            << What << ": " << Failure.Text();
        EXPECT_TRUE(Read(Real) == ThirdText) << What;
        EXPECT_EQ(Folder.Names(), std::vector<std::string>{"page.html"}) << What;
        EXPECT_EQ(Target.Names(), (std::vector<std::string>{"page.~ht", "real.html"})) << What;
    }
    TempFolder Third;
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Link, NewText, Third.File("page.~ht"), Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("a backup is kept only in the file's own folder"), std::string::npos)
        << Failure.Text();
    EXPECT_TRUE(Read(Real) == ThirdText);
}

// A seeded random campaign beside the grid, for the paths nobody named. Each round draws a way of
// saving, with or without a backup, and a step or a byte at which to cut the save; whether a second
// save starts while the first runs; whether another program then writes its own text into the
// page, renames one over it, or holds the page; and the next open's answer (either text, the
// engine's own settling, or the editor saving again at once). Every text that stood whole on disk
// at any moment of the round must still be whole somewhere after the open, unless the user's own
// answer discarded it, and what the open found must be so. ZEL_SAVE_ROUNDS sets the number of
// rounds (300 by default, about a minute here; a few thousand for a long run), ZEL_SAVE_SEED the first
// round's seed; a failing round prints its seed.
// Another program saves the page while a save of it runs: it writes into the page, or renames its
// own file over it, at every step the save reaches. The save never writes over or renames over what
// that program put there: it stops and says so, and never says saved of a page that does not hold its
// new text. Every text stays whole somewhere: the other program's, and the save's own.
TEST_F(SafeSave, AnotherProgramsSaveDuringOursIsNeverWrittenOver) {
    const std::string Other = PageText("another program's", 4500);
    enum class TBy { WritesInPlace, RenamesOver };
    for (const TWay& Way : kWays)
        for (int Step = 0; Step <= int(TSaveStep::BackupInPlace); ++Step)
            for (const TBy By : {TBy::WritesInPlace, TBy::RenamesOver})
                for (const bool Backup : {false, true}) {
                    const std::string What =
                        std::string(Way.Name) + ", at " + SaveStepName(TSaveStep(Step)) +
                        (By == TBy::WritesInPlace ? ", written in place" : ", renamed over") +
                        (Backup ? ", backup" : "");
                    Prepare(Backup, Way.NewFile);
                    bool Acted = false;
                    TSaveOutcome Outcome;
                    TSaveFailure Failure;
                    {
                        const THandleGuard Holder = Hold(Way);
                        TSaveSeam Seam = SeamFor(Way);
                        Seam.OnStep = [&](TSaveStep S) {
                            if (S != TSaveStep(Step) || Acted)
                                return true;
                            if (By == TBy::WritesInPlace) {
                                THandleGuard H(CreateFileA(Page.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                                           OPEN_ALWAYS, 0, nullptr));
                                DWORD Done = 0;
                                Acted =
                                    H.Valid() &&
                                    WriteFile(H.Get(), Other.data(), DWORD(Other.size()), &Done, nullptr) &&
                                    SetEndOfFile(H.Get());
                            } else {
                                const std::string Theirs = Folder.File("theirs.tmp");
                                Write(Theirs, Other);
                                Acted = MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING);
                                DeleteFileA(Theirs.c_str());
                            }
                            return true;
                        };
                        TSaveSeamScope Scope(Seam);
                        Outcome = SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure);
                    }
                    if (!Acted)
                        continue; // the save held the page: that program's own save failed
                    if (Outcome == TSaveOutcome::Saved) {
                        EXPECT_TRUE(Read(Page) == NewText) << What << ": saved over another program's text";
                    } else {
                        EXPECT_NE(Failure.Text().find("changed"), std::string::npos)
                            << What << ": " << Failure.Text();
                    }
                    EXPECT_FALSE(Holding(Other).empty() && !(Backup && Read(Bak) == Other))
                        << What << ": the other program's text is lost: " << Failure.Text();
                    // What the save says is kept is there.
                    if (!Failure.Kept.empty()) {
                        EXPECT_TRUE(Read(Failure.Kept) == NewText) << What << ": " << Failure.Text();
                    }
                    if (!Failure.KeptOld.empty()) {
                        EXPECT_TRUE(Read(Failure.KeptOld) == OldText) << What << ": " << Failure.Text();
                    }
                }
}

// The open's settling acts only on what it checked: another program that writes the page, or
// renames its own file over it, between the look and the answer stops the settling, with nothing
// done; a look anew then settles what stands, keeping that program's text. An answer may also leave
// the page as it is, with every text of the save kept beside it under names it gives; and where no
// whole text of the save is left, the record goes with the leftovers kept the same way, so that
// the page can be saved again.
TEST_F(SafeSave, TheSettlingActsOnlyOnWhatItChecked) {
    const std::string Other = PageText("another program's", 4500);
    for (const TWay& Way : {kWays[0], kWays[1]})
        for (const bool Rename : {false, true})
            for (const TLeftoverChoice Choice :
                 {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld, TLeftoverChoice::KeepFile}) {
                const std::string What = std::string(Way.Name) + (Rename ? ", renamed over" : ", written") +
                                         ", answer " + std::to_string(int(Choice));
                Prepare(true);
                ASSERT_EQ(CutSave(Page, NewText, Bak, Way, {TSaveStep::NewWritten}), TSaveOutcome::Stopped);
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                ASSERT_TRUE(Left.Offers()) << What;
                if (Rename) {
                    const std::string Theirs = Folder.File("theirs.tmp");
                    Write(Theirs, Other);
                    ASSERT_TRUE(MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING)) << What;
                } else {
                    Write(Page, Other);
                }
                std::vector<std::pair<std::string, std::string>> Before;
                for (const std::string& N : Folder.Names())
                    Before.emplace_back(N, Read(Folder.File(N)));
                TSaveFailure Failure;
                EXPECT_FALSE(SettleSaveLeftovers(Left, Choice, Failure)) << What;
                EXPECT_TRUE(Failure.OthersText) << What << ": " << Failure.Text();
                std::vector<std::pair<std::string, std::string>> After;
                for (const std::string& N : Folder.Names())
                    After.emplace_back(N, Read(Folder.File(N)));
                EXPECT_TRUE(After == Before) << What << ": a settling that stopped changed files";

                // Looked at anew: the page holds no text of the record, which is then not the page's;
                // whatever the answer, the page stays, and what the record names is kept whole.
                const TSaveLeftovers Now = FindSaveLeftovers(Page, Bak);
                EXPECT_FALSE(Now.Checked) << What;
                EXPECT_FALSE(Now.ApartRecord.empty()) << What;
                TSettleKept Kept;
                Failure = TSaveFailure{};
                ASSERT_TRUE(SettleSaveLeftovers(Now, Choice, Failure, &Kept))
                    << What << ": " << Failure.Text();
                EXPECT_TRUE(Read(Page) == Other) << What;
                EXPECT_TRUE(Read(Bak) == OldBackup || Read(Bak) == OldText) << What;
                EXPECT_FALSE(Holding(OldText).empty()) << What << ": the previous text is lost";
                EXPECT_FALSE(Kept.Strays.empty()) << What;
                for (const std::string& K : Kept.Strays)
                    EXPECT_TRUE(Exists(K)) << What << ": " << K;
                EXPECT_FALSE(FindSaveLeftovers(Page, Bak).Any()) << What;
                ASSERT_EQ(SaveFileSafely(Page, ThirdText, Bak, Failure), TSaveOutcome::Saved)
                    << What << ": " << Failure.Text();
            }

    // Nothing whole is left of the save: another program wrote over the page and the copy alike.
    Prepare(false);
    ASSERT_EQ(CutSave(Page, NewText, "", kWays[1], {std::nullopt, 5000 + 3000}), TSaveOutcome::Stopped);
    Write(Page, Other);
    Write(SaveSideName(Page, ".~old"), "scribbled over");
    const TSaveLeftovers Left = FindSaveLeftovers(Page);
    EXPECT_TRUE(Left.OldText.empty() && Left.NewText.empty());
    TSaveFailure Failure;
    TSettleKept Kept;
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(Read(Page) == Other);
    EXPECT_EQ(Kept.FileText, "");
    EXPECT_FALSE(Holding("scribbled over").empty());
    EXPECT_FALSE(FindSaveLeftovers(Page).Any());
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
}

// One round of the campaign: a save cut somewhere, another program's action at some moment (a step
// of the save, after the cut, or while the open's question stands), then an answer. Every text that
// stood whole is whole somewhere after it unless an answer or the other program itself discarded
// it, the backup holds a text the round allows, a save says saved only of a page holding its new
// text, and a settling leaves a whole text under the page's name.
struct TRound {
    uint64_t Seed = 0;
    size_t Way = 0;
    bool Backup = false;
    size_t OldSize = 500, NewSize = 500, OtherSize = 500;
    TCut Cut;
    enum class TAt { Step, AfterCut, Question, Settling, BetweenLooks } At = TAt::AfterCut;
    TSaveStep AtStep = TSaveStep::FileHeld;
    int AtSettle = 0; // the settling's step (TSaveSeam::OnSettleStep)
    enum class TOther { None, WritesInPlace, RenamesOver, WritesThroughLink, Holds, SecondSave, SecondOpen };
    TOther By = TOther::None;
    enum class TThen { TakeNew, TakeOld, KeepFile, EngineSettles, EditorSaves };
    TThen Then = TThen::TakeNew;

    // Open: the other program may also act inside the open, between its two looks or at a step of
    // its settling (rounds kept from before draw without it, so that they stay what they were).
    static TRound Drawn(uint64_t Seed, bool Open = true) {
        TRound R;
        R.Seed = Seed;
        std::mt19937_64 Draw(Seed);
        auto below = [&](uint64_t N) { return size_t(Draw() % N); };
        R.Way = below(std::size(kWays));
        R.Backup = below(2) == 0;
        R.OldSize = 500 + below(6000);
        R.NewSize = 500 + below(6000);
        R.OtherSize = 500 + below(6000);
        if (below(2) == 0)
            R.Cut.Step = TSaveStep(below(size_t(TSaveStep::Ended) + 1));
        else
            R.Cut.Byte = int64_t(below((kWays[R.Way].NewFile ? 0 : R.OldSize) + R.NewSize + 1));
        R.At = TAt(below(3));
        R.AtStep = TSaveStep(below(size_t(TSaveStep::Ended) + 1));
        R.By = TOther(below(7));
        R.Then = TThen(below(5));
        if (const size_t InOpen = below(8); Open && InOpen < 2) {
            R.At = InOpen == 0 ? TAt::Settling : TAt::BetweenLooks;
            R.AtSettle = int(below(5));
        }
        return R;
    }
    std::string Text() const {
        static const char* const At[] = {"at the step ", "after the cut", "while the question stands",
                                         "in the settling at its step ", "between the open's two looks"};
        static const char* const By[] = {
            "nothing",        "writes in place", "renames over", "writes through a link",
            "holds the page", "saves too",       "opens too"};
        static const char* const Then[] = {"the new text", "the previous text", "the file as it is",
                                           "the engine settles", "the editor saves"};
        return "round seed " + std::to_string(Seed) + " (ZEL_SAVE_SEED=" + std::to_string(Seed) +
               " ZEL_SAVE_ROUNDS=1): " + kWays[Way].Name + (Backup ? ", backup" : "") + ", cut " +
               (Cut.Step ? std::string("at ") + SaveStepName(*Cut.Step)
                         : "at byte " + std::to_string(Cut.Byte)) +
               ", another program " + By[int(this->By)] + " " + At[int(this->At)] +
               (this->At == TAt::Step       ? SaveStepName(AtStep)
                : this->At == TAt::Settling ? std::to_string(AtSettle)
                                            : "") +
               ", then " + Then[int(this->Then)];
    }
};

class SafeSaveCampaign : public SafeSave {
protected:
    const std::string Mirror = Folder.File("mirror.html");
    void Play(const TRound& R);
};

void SafeSaveCampaign::Play(const TRound& R) {
    SCOPED_TRACE(R.Text());
    const TWay& Way = kWays[R.Way];
    using TOther = TRound::TOther;
    using TAt = TRound::TAt;
    using TThen = TRound::TThen;
    const std::string Old = PageText("old", R.OldSize), New = PageText("new", R.NewSize),
                      Other = PageText("other", R.OtherSize), Third = PageText("third", 700);
    const std::string BakName = R.Backup ? Bak : "";
    Clear();
    if (!Way.NewFile)
        Write(Page, Old);
    if (R.Backup)
        Write(Bak, OldBackup);
    if (R.By == TOther::WritesThroughLink && !Way.NewFile) {
        ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
    }

    // Whole in some file of the folder.
    auto wholeSomewhere = [&](const std::string& Text) {
        for (const std::string& N : Folder.Names())
            if (Read(Folder.File(N)) == Text)
                return true;
        return false;
    };
    auto files = [&] {
        std::vector<std::pair<std::string, std::string>> Out;
        for (const std::string& N : Folder.Names())
            Out.emplace_back(N, Read(Folder.File(N)));
        return Out;
    };
    // What the other program writes over is its own doing: a text that stood whole only in the
    // file it writes goes with it. Noted at the moment it acts.
    bool OldGoneByOther = false, NewGoneByOther = false, OtherActed = false, OtherWrote = false;
    THandleGuard Holding;
    std::string PageAtSecond = "(no second save)";
    auto act = [&] {
        if (OtherActed)
            return;
        OtherActed = true;
        // Whole only in the given files (by identity, so that a second name of one counts as it).
        auto onlyIn = [&](const std::string& Text, std::vector<std::string> Targets) {
            std::erase_if(Targets, [&](const std::string& T) { return !Exists(T) || Read(T) != Text; });
            if (Targets.empty())
                return false;
            for (const std::string& N : Folder.Names())
                if (Read(Folder.File(N)) == Text &&
                    std::none_of(Targets.begin(), Targets.end(),
                                 [&](const std::string& T) { return IdOf(Folder.File(N)) == IdOf(T); }))
                    return false;
            return true;
        };
        switch (R.By) {
        case TOther::None:
            break;
        case TOther::WritesInPlace:
        case TOther::RenamesOver:
        case TOther::WritesThroughLink: {
            const std::string Target = R.By == TOther::WritesThroughLink && Exists(Mirror) ? Mirror : Page;
            OldGoneByOther = onlyIn(Old, {Target});
            NewGoneByOther = onlyIn(New, {Target});
            if (R.By == TOther::RenamesOver) {
                const std::string Theirs = Folder.File("theirs.tmp");
                Write(Theirs, Other);
                // A file another program holds without sharing its removal is not replaced: that
                // program's own save fails, and it keeps its text.
                if (!MoveFileExA(Theirs.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                    OldGoneByOther = NewGoneByOther = false;
                    return;
                }
            } else {
                THandleGuard H(
                    CreateFileA(Target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS, 0, nullptr));
                if (!H.Valid()) {
                    OldGoneByOther = NewGoneByOther = false;
                    return;
                }
                DWORD Done = 0;
                WriteFile(H.Get(), Other.data(), DWORD(Other.size()), &Done, nullptr);
                SetEndOfFile(H.Get());
            }
            OtherWrote = true;
            break;
        }
        case TOther::Holds:
            Holding.Reset(
                CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            break;
        case TOther::SecondSave:
        case TOther::SecondOpen: {
            const auto Before = files();
            PageAtSecond = Exists(Page) ? Read(Page) : "";
            // A second save that goes through is the newest: it settles what the first left and
            // replaces the page, and the backup with the page's text.
            std::thread([&] {
                TSaveFailure Failure;
                if (R.By == TOther::SecondSave) {
                    if (SaveFileSafely(Page, Third, BakName, Failure) == TSaveOutcome::Saved)
                        OldGoneByOther = NewGoneByOther = true;
                } else {
                    const TSaveLeftovers Left = FindSaveLeftovers(Page, BakName);
                    if (Left.Running) {
                        EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure));
                    }
                }
            }).join();
            // A second save or open during a running save finds it running and changes nothing.
            if (R.At == TAt::Step) {
                EXPECT_TRUE(files() == Before) << "a second save or open changed the first one's files";
            }
            break;
        }
        }
    };

    bool NewWhole = false;
    TSaveOutcome Outcome;
    {
        const THandleGuard Holder = Hold(Way);
        TSaveSeam Seam = SeamFor(Way);
        Seam.OnStep = [&](TSaveStep S) {
            if (S == TSaveStep::NewWritten)
                NewWhole = true;
            const bool Go = !R.Cut.Step || S != *R.Cut.Step;
            // A hold taken at a step lasts until the next one.
            if (R.At == TAt::Step && S != R.AtStep)
                Holding.Close();
            if (Go && R.At == TAt::Step && S == R.AtStep)
                act();
            return Go;
        };
        Seam.BytesLeft = R.Cut.Byte;
        Seam.StopAtLimit = true;
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        Outcome = SaveFileSafely(Page, New, BakName, Failure);
        if (Outcome == TSaveOutcome::Failed) {
            EXPECT_TRUE(OtherActed) << "a save failed with no one else at the page: " << Failure.Text();
        }
        if (Outcome == TSaveOutcome::Saved &&
            !(R.At == TAt::Step && R.AtStep == TSaveStep::Ended && OtherWrote)) {
            EXPECT_TRUE(Read(Page) == New) << "saved, but the page does not hold the new text";
        }
    }
    if (R.At == TAt::Step)
        Holding.Close();
    if (Outcome == TSaveOutcome::Saved)
        NewWhole = true;
    const bool NewInPlace = Exists(Page) && Read(Page) == New;
    if (R.At == TAt::AfterCut)
        act();

    // Inside the open: its look, and the settling of what it found, whichever road takes it.
    TSaveSeam OpenSeam;
    if (R.At == TAt::BetweenLooks)
        OpenSeam.BetweenLooks = act;
    if (R.At == TAt::Settling)
        OpenSeam.OnSettleStep = [&](int S) {
            if (S == R.AtSettle)
                act();
        };
    std::optional<TSaveSeamScope> OpenScope(std::in_place, OpenSeam);
    const TSaveLeftovers Left = FindSaveLeftovers(Page, BakName);
    if (R.At == TAt::Question)
        act();
    const auto Before = files();
    const std::string PageBefore = Exists(Page) ? Read(Page) : "";

    TSaveFailure Failure;
    bool Settled = false;
    switch (R.Then) {
    case TThen::TakeNew:
    case TThen::TakeOld:
    case TThen::KeepFile:
        Settled = SettleSaveLeftovers(Left,
                                      R.Then == TThen::TakeOld    ? TLeftoverChoice::TakeOld
                                      : R.Then == TThen::KeepFile ? TLeftoverChoice::KeepFile
                                                                  : TLeftoverChoice::TakeNew,
                                      Failure);
        break;
    case TThen::EngineSettles:
        Settled = SettleEarlierSave(Page, TEarlierSave::KeepNewest, Failure, BakName);
        break;
    case TThen::EditorSaves:
        Settled = SaveFileSafely(Page, Third, BakName, Failure) == TSaveOutcome::Saved;
        break;
    }
    Holding.Close();
    // What the other program did inside the settling is its own change of the files.
    const bool ActedInSettling = R.At == TAt::Settling && OtherActed;
    // A settling that found a file changed since it was checked did nothing.
    if (!Settled && Failure.OthersText && R.Then != TThen::EditorSaves && !ActedInSettling) {
        EXPECT_TRUE(files() == Before) << "a settling that stopped changed files: " << Failure.Text();
    }
    // After a settling the page holds a whole text.
    if (Settled && Left.Checked && R.Then != TThen::EditorSaves && Exists(Page)) {
        const std::string Now = Read(Page);
        const bool AsItWas = R.Then == TThen::KeepFile || (Left.NewText.empty() && Left.OldText.empty());
        EXPECT_TRUE(Now == Old || Now == New || Now == Other || (AsItWas && Now == PageBefore) ||
                    (R.By == TOther::SecondSave && Now == Third))
            << "the page holds no whole text after the settling";
    }
    if (R.Then == TThen::EditorSaves && !Settled && Left.Checked && (Left.Offers() || !Left.Keep.empty()) &&
        !ActedInSettling) {
        EXPECT_TRUE(files() == Before) << "a refused save changed files: " << Failure.Text();
    }

    const bool Replaced = Outcome == TSaveOutcome::Saved || Left.Finished || NewInPlace;
    const bool SavedAgain = R.Then == TThen::EditorSaves && Settled;
    const bool Chose =
        Left.Checked && Left.Offers() && (R.Then == TThen::TakeNew || R.Then == TThen::TakeOld);
    if (!Way.NewFile && !(Replaced && !R.Backup) && !(Chose && R.Then == TThen::TakeNew && !R.Backup) &&
        !SavedAgain && !OldGoneByOther) {
        EXPECT_TRUE(wholeSomewhere(Old)) << "the previous text is lost: " << Failure.Text();
    }
    if (NewWhole && !(Chose && R.Then == TThen::TakeOld) && !(SavedAgain && !R.Backup) && !NewGoneByOther) {
        EXPECT_TRUE(wholeSomewhere(New)) << "the new text is lost: " << Failure.Text();
    }
    // The other program's text stays unless the user's own next save, with nothing to settle,
    // wrote over it without a backup.
    if (OtherWrote && !(SavedAgain && !R.Backup)) {
        EXPECT_TRUE(wholeSomewhere(Other)) << "the other program's text is lost: " << Failure.Text();
    }
    // An answer that keeps the previous text, with no backup to hold it, leaves it in the page.
    if (Chose && R.Then == TThen::TakeOld && Settled && !R.Backup && !OtherWrote) {
        EXPECT_TRUE(Read(Page) == Old) << "the previous text the user kept is not in the page";
    }
    // The backup itself holds a text of the round: the one it had, or a text the page held.
    if (R.Backup) {
        const std::string Held = Exists(Bak) ? Read(Bak) : "(no backup)";
        EXPECT_TRUE(Held == OldBackup || Held == Old || Held == New || Held == Other ||
                    (R.Then == TThen::EditorSaves && Held == PageBefore) ||
                    (R.By == TOther::SecondSave && Held == PageAtSecond) ||
                    (R.Then == TThen::EditorSaves && R.By == TOther::SecondSave && Held == Third))
            << "the backup holds no text of the round";
    }
    // Whatever the round left, the next open settles it with the user's answer, and the editor's
    // save of the page then goes through: no kill or hold leaves a page that cannot be saved. (The
    // other program has let go by then, and acts no more.)
    OpenScope.reset();
    Holding.Close();
    const TSaveLeftovers Next = FindSaveLeftovers(Page, BakName);
    TSaveFailure NextFailure;
    if (Next.Any()) {
        EXPECT_TRUE(SettleSaveLeftovers(Next, TLeftoverChoice::TakeNew, NextFailure))
            << "the next open cannot settle what is left: " << NextFailure.Text();
    }
    const std::string Fourth = PageText("fourth", 900);
    EXPECT_EQ(SaveFileSafely(Page, Fourth, BakName, NextFailure), TSaveOutcome::Saved)
        << "the editor cannot save the page: " << NextFailure.Text();
    EXPECT_TRUE(Read(Page) == Fourth) << "the editor's save did not reach the page";
}

// Rounds the campaign once failed on, kept as cases: another program renaming its file over the page
// or writing into it at a step of the save, writing through a second name of the page, a second
// save while the open's question stands, and a page that did not exist taken by another program.
TEST_F(SafeSaveCampaign, RoundsOnceLostAreCasesOfTheGrid) {
    for (const uint64_t Seed : {20261266u, 20261281u, 20261322u, 20261425u, 20261971u, 20263560u})
        Play(TRound::Drawn(Seed, false));
    // And inside the open: another program writing through a second name of the page once the
    // settling had put the previous text back, before it removed that text's last copy; and a page
    // written over after a cut that left it a second name and no whole text, which the next open
    // could not settle nor the editor save.
    for (const uint64_t Seed : {20261281u, 20261337u})
        Play(TRound::Drawn(Seed));
}

TEST_F(SafeSaveCampaign, ARandomCampaignLosesNoWholeText) {
    auto fromEnvironment = [](const char* Name, uint64_t Default) {
        char Value[32] = {};
        return GetEnvironmentVariableA(Name, Value, sizeof Value) ? std::strtoull(Value, nullptr, 10)
                                                                  : Default;
    };
    const uint64_t Rounds = fromEnvironment("ZEL_SAVE_ROUNDS", 300);
    const uint64_t FirstSeed = fromEnvironment("ZEL_SAVE_SEED", 20261212);
    for (uint64_t Round = 0; Round < Rounds && !HasFailure(); ++Round)
        Play(TRound::Drawn(FirstSeed + Round));
}

} // namespace

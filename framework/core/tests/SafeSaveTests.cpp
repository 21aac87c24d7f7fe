#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "framework/core/SafeSave.h"
#include "framework/core/tests/TempFolder.h"

namespace {

void Write(const std::string& Name, const std::string& Data) {
    std::ofstream(Name, std::ios::binary) << Data;
}

std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

std::vector<std::string> Names(const std::string& Folder) {
    std::vector<std::string> Out;
    WIN32_FIND_DATAA Fd;
    HANDLE H = FindFirstFileA((Folder + "\\*").c_str(), &Fd);
    if (H == INVALID_HANDLE_VALUE)
        return Out;
    do {
        const std::string N = Fd.cFileName;
        if (N != "." && N != "..")
            Out.push_back(N);
    } while (FindNextFileA(H, &Fd));
    FindClose(H);
    std::sort(Out.begin(), Out.end());
    return Out;
}

struct TId {
    DWORD Volume = 0, High = 0, Low = 0;
    bool operator==(const TId&) const = default;
};
TId IdOf(const std::string& Name) {
    HANDLE H = CreateFileA(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION Info{};
    GetFileInformationByHandle(H, &Info);
    CloseHandle(H);
    return {Info.dwVolumeSerialNumber, Info.nFileIndexHigh, Info.nFileIndexLow};
}

FILETIME WriteTime(const std::string& Name) {
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    GetFileAttributesExA(Name.c_str(), GetFileExInfoStandard, &Data);
    return Data.ftLastWriteTime;
}

void SetWriteTime(const std::string& Name, FILETIME Time) {
    HANDLE H = CreateFileA(Name.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(H, nullptr, nullptr, &Time);
    CloseHandle(H);
}

// The seam for one test, removed when it ends.
class TSeamScope {
public:
    explicit TSeamScope(TSaveSeam& Seam) : FPrevious(SetSaveSeam(&Seam)) {}
    ~TSeamScope() { SetSaveSeam(FPrevious); }

private:
    TSaveSeam* FPrevious;
};

// A page several times the writer's chunk would be needless; a few kilobytes show every step.
std::string PageText(const char* Word, size_t Size) {
    std::string Text;
    for (int I = 0; Text.size() < Size; ++I)
        Text += "<p>" + std::string(Word) + " " + std::to_string(I) + "</p>\r\n";
    Text.resize(Size);
    return Text;
}

// The ways a save can go: through a second name of the file, by the platform's replace where
// the file system has no second names, and into the file itself while another program holds it
// so that it may be written but not replaced.
enum class TWay { Link, Replace, InPlace };
const char* WayName(TWay Way) {
    return Way == TWay::Link ? "link" : Way == TWay::Replace ? "replace" : "in place";
}

class SafeSave : public ::testing::Test {
protected:
    TempFolder Folder;
    std::string Page = Folder.File("page.html");
    std::string Bak = Folder.File("page.~ht");
    const std::string OldText = PageText("old", 5000);
    const std::string NewText = PageText("new", 7000);
    const std::string OldBackup = "the backup before";
    const FILETIME Time{0x12345678, 0x01C00000};

    void Prepare(bool Backup) {
        for (const std::string& N : Names(Folder.Path())) {
            SetFileAttributesA(Folder.File(N).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(Folder.File(N).c_str());
        }
        Write(Page, OldText);
        SetWriteTime(Page, Time);
        if (Backup)
            Write(Bak, OldBackup);
    }
    std::vector<std::string> Expected(bool Backup) const {
        return Backup ? std::vector<std::string>{"page.html", "page.~ht"}
                      : std::vector<std::string>{"page.html"};
    }

    // Holds the page as a viewer does: readable and writable by others, but not to be replaced.
    struct THolder {
        HANDLE H = INVALID_HANDLE_VALUE;
        ~THolder() {
            if (H != INVALID_HANDLE_VALUE)
                CloseHandle(H);
        }
    };
    void Hold(THolder& Holder, TWay Way) {
        if (Way == TWay::InPlace)
            Holder.H = CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    }
};

// A save stopped at any of its steps, as a killed process stops, leaves the page whole, old or
// new, and the earlier backup whole; the traces are found, and settling them leaves the page's
// own file (its identity) under its name with no side files left.
TEST_F(SafeSave, StoppedAtEveryStepLeavesThePageWholeAndItsTracesFound) {
    const TSaveStep Steps[] = {TSaveStep::FileHeld,   TSaveStep::CopyMade,   TSaveStep::CopyInPlace,
                               TSaveStep::NewWritten, TSaveStep::BackupMade, TSaveStep::BackupInPlace,
                               TSaveStep::Replaced};
    for (TWay Way : {TWay::Link, TWay::Replace, TWay::InPlace}) {
        for (bool Backup : {false, true}) {
            // Every step the save reaches, then stops part-way through each text it writes.
            std::vector<TSaveStep> Reached;
            {
                Prepare(Backup);
                TSaveSeam Seam;
                Seam.NoLinks = Way == TWay::Replace;
                Seam.OnStep = [&](TSaveStep S) {
                    Reached.push_back(S);
                    return true;
                };
                TSeamScope Scope(Seam);
                THolder Holder;
                Hold(Holder, Way);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure), TSaveOutcome::Saved)
                    << WayName(Way) << ": " << Failure.Text();
                EXPECT_EQ(Read(Page), NewText) << WayName(Way);
                EXPECT_EQ(Names(Folder.Path()), Expected(Backup)) << WayName(Way);
                if (Backup) {
                    EXPECT_EQ(Read(Bak), OldText) << WayName(Way);
                }
            }
            ASSERT_FALSE(Reached.empty());
            struct TStop {
                std::optional<TSaveStep> Step;
                int64_t Byte = -1;
            };
            std::vector<TStop> Stops;
            for (TSaveStep S : Steps)
                if (std::find(Reached.begin(), Reached.end(), S) != Reached.end())
                    Stops.push_back({S, -1});
            for (int64_t Byte : {int64_t(0), int64_t(1), int64_t(OldText.size() / 2),
                                 int64_t(OldText.size() + NewText.size() / 2)})
                Stops.push_back({std::nullopt, Byte});

            for (const TStop& Stop : Stops) {
                const std::string Where =
                    std::string(WayName(Way)) + (Backup ? ", backup, " : ", ") +
                    (Stop.Step ? SaveStepName(*Stop.Step) : "byte " + std::to_string(Stop.Byte));
                Prepare(Backup);
                const TId Identity = IdOf(Page);
                {
                    TSaveSeam Seam;
                    Seam.NoLinks = Way == TWay::Replace;
                    Seam.OnStep = [&](TSaveStep S) { return !Stop.Step || S != *Stop.Step; };
                    Seam.BytesLeft = Stop.Byte;
                    Seam.StopAtLimit = true;
                    TSeamScope Scope(Seam);
                    THolder Holder;
                    Hold(Holder, Way);
                    TSaveFailure Failure;
                    const TSaveOutcome Outcome = SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure);
                    if (Outcome == TSaveOutcome::Saved)
                        continue; // the byte was past the last one written
                    ASSERT_EQ(Outcome, TSaveOutcome::Stopped) << Where << ": " << Failure.Text();
                }
                const std::string Now = Read(Page);
                const TSaveLeftovers Left = FindSaveLeftovers(Page);
                if (Way == TWay::InPlace) {
                    // Written into, the page may be cut: the whole previous text is beside it.
                    EXPECT_TRUE(Now == OldText || Now == NewText || !Left.OldText.empty()) << Where;
                } else {
                    EXPECT_TRUE(Now == OldText || Now == NewText) << Where << ": " << Now.size() << " bytes";
                }
                if (Backup) {
                    const std::string B = Read(Bak);
                    EXPECT_TRUE(B == OldBackup || B == OldText) << Where;
                }
                // Written in place, the page's last step is turning the copy of its previous
                // text into the backup.
                const bool Finished = Stop.Step == TSaveStep::Replaced ||
                                      (Way == TWay::InPlace && Stop.Step == TSaveStep::BackupInPlace);
                EXPECT_EQ(Left.Any(), !Finished) << Where;
                if (!Left.OldText.empty()) {
                    EXPECT_EQ(Read(Left.OldText), OldText) << Where;
                }
                if (!Left.NewText.empty()) {
                    EXPECT_EQ(Read(Left.NewText), NewText) << Where;
                }
                // The user is offered the whole text a copy holds; each choice gives it whole.
                const TLeftoverChoice Choice = !Left.NewText.empty()   ? TLeftoverChoice::TakeNew
                                               : !Left.OldText.empty() ? TLeftoverChoice::TakeOld
                                                                       : TLeftoverChoice::KeepFile;
                TSaveFailure Failure;
                ASSERT_TRUE(SettleSaveLeftovers(Left, Choice, Failure)) << Where << ": " << Failure.Text();
                const std::string After = Read(Page);
                EXPECT_EQ(After, Choice == TLeftoverChoice::TakeNew   ? NewText
                                 : Choice == TLeftoverChoice::TakeOld ? OldText
                                                                      : Now)
                    << Where;
                EXPECT_TRUE(After == OldText || After == NewText) << Where;
                EXPECT_EQ(Names(Folder.Path()), Expected(Backup)) << Where;
                if (Way != TWay::Replace && Choice != TLeftoverChoice::TakeNew) {
                    EXPECT_TRUE(IdOf(Page) == Identity) << Where << ": the page's own file is not back";
                }
                EXPECT_FALSE(FindSaveLeftovers(Page).Any()) << Where;
            }
        }
    }
}

// A disk that fills up at any byte of a save leaves the page and the earlier backup exactly as
// they were, with the page's time, removes every copy it made, and says that the disk is full.
// The write that reaches the end of the room either takes part of its bytes first or none.
TEST_F(SafeSave, DiskFullAtAnyByteLeavesThePageAndItsBackupAsTheyWere) {
    for (TWay Way : {TWay::Link, TWay::Replace, TWay::InPlace}) {
        for (bool Backup : {false, true}) {
            for (bool Short : {true, false}) {
                const int64_t Total = int64_t(OldText.size() + NewText.size());
                for (int64_t Byte : {int64_t(0), int64_t(100), int64_t(OldText.size()),
                                     int64_t(OldText.size() + 1), Total - 1}) {
                    const std::string Where = std::string(WayName(Way)) + (Backup ? ", backup" : "") +
                                              (Short ? ", short write" : "") + ", full at byte " +
                                              std::to_string(Byte);
                    Prepare(Backup);
                    const TId Identity = IdOf(Page);
                    TSaveFailure Failure;
                    {
                        TSaveSeam Seam;
                        Seam.NoLinks = Way == TWay::Replace;
                        Seam.BytesLeft = Byte;
                        Seam.ShortWrite = Short;
                        TSeamScope Scope(Seam);
                        THolder Holder;
                        Hold(Holder, Way);
                        const TSaveOutcome Outcome =
                            SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure);
                        if (Outcome == TSaveOutcome::Saved) {
                            EXPECT_GE(Byte, int64_t(NewText.size())) << Where;
                            continue;
                        }
                        ASSERT_EQ(Outcome, TSaveOutcome::Failed) << Where;
                    }
                    EXPECT_TRUE(Read(Page) == OldText) << Where;
                    const FILETIME Now = WriteTime(Page);
                    EXPECT_EQ(CompareFileTime(&Time, &Now), 0) << Where;
                    if (Way != TWay::Replace) {
                        EXPECT_TRUE(IdOf(Page) == Identity) << Where;
                    }
                    if (Backup) {
                        EXPECT_EQ(Read(Bak), OldBackup) << Where;
                    }
                    EXPECT_EQ(Names(Folder.Path()), Expected(Backup)) << Where;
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

// The page keeps what belongs to its file: attributes, the links to it and its identity, and a
// link to the page stays a link that leads to the new text.
TEST_F(SafeSave, ThePageKeepsItsFileAttributesAndLinks) {
    for (bool Backup : {false, true}) {
        Prepare(Backup);
        const std::string Link = Folder.File("link.html");
        ASSERT_TRUE(CreateHardLinkA(Link.c_str(), Page.c_str(), nullptr));
        ASSERT_TRUE(SetFileAttributesA(Page.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        const TId Identity = IdOf(Page);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, Backup ? Bak : "", Failure), TSaveOutcome::Saved)
            << Failure.Text();
        EXPECT_EQ(Read(Page), NewText);
        EXPECT_EQ(Read(Link), NewText);
        EXPECT_TRUE(IdOf(Page) == Identity);
        EXPECT_TRUE(GetFileAttributesA(Page.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        if (Backup) {
            EXPECT_EQ(Read(Bak), OldText);
        }
        SetFileAttributesA(Page.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(Link.c_str());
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
         "The file is read-only."},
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

    // A program that holds the page without letting others even read it.
    HANDLE Locked = CreateFileA(Page.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Locked, INVALID_HANDLE_VALUE);
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_EQ(Failure.Cause(), "the file is in use by another program") << Failure.Text();
    CloseHandle(Locked);
    EXPECT_EQ(Read(Page), OldText);
    EXPECT_FALSE(FindSaveLeftovers(Page).Any());
}

// The platform's replace that cannot move the new text in while a backup is asked for leaves both
// files under their names: the save fails, naming the backup, and leaves the page, its backup and
// no side file behind.
TEST_F(SafeSave, AReplaceThatMovedNothingLeavesThePageAndItsBackupAsTheyWere) {
    Prepare(true);
    TSaveSeam Seam;
    Seam.NoLinks = true;
    Seam.ReplaceError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    TSeamScope Scope(Seam);
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("make the backup"), std::string::npos) << Failure.Text();
    EXPECT_NE(Failure.Text().find("The file and its backup were left as they were."), std::string::npos)
        << Failure.Text();
    EXPECT_EQ(Read(Page), OldText);
    EXPECT_EQ(Read(Bak), OldBackup);
    EXPECT_EQ(Names(Folder.Path()), Expected(true));
}

// A program that reads the page for a moment, without letting it be replaced, while the new text
// goes into its place (an indexer, a virus checker) only delays the save.
TEST_F(SafeSave, AReaderOfAMomentOnlyDelaysTheSave) {
    Prepare(true);
    std::thread Reader;
    TSaveSeam Seam;
    Seam.OnStep = [&](TSaveStep S) {
        if (S == TSaveStep::BackupInPlace && !Reader.joinable()) {
            HANDLE H = CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(H, INVALID_HANDLE_VALUE);
            Reader = std::thread([H] {
                Sleep(300);
                CloseHandle(H);
            });
        }
        return true;
    };
    TSeamScope Scope(Seam);
    TSaveFailure Failure;
    const TSaveOutcome Outcome = SaveFileSafely(Page, NewText, Bak, Failure);
    Reader.join();
    EXPECT_EQ(Outcome, TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Read(Page), NewText);
    EXPECT_EQ(Read(Bak), OldText);
    EXPECT_EQ(Names(Folder.Path()), Expected(true));
}

// A copy holding a text the user has not seen stops the next save, which names it, rather than
// being written over; settled (when the page is opened) it goes, and saving works again.
TEST_F(SafeSave, AnUnsettledCopyStopsTheNextSaveAndIsNamed) {
    Prepare(false);
    const std::string New = SaveSideName(Page, ".~new");
    Write(New, "text of a save that never ended");
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    EXPECT_NE(Failure.Text().find("\"" + New + "\""), std::string::npos) << Failure.Text();
    EXPECT_EQ(Read(Page), OldText);
    EXPECT_EQ(Read(New), "text of a save that never ended");
    ASSERT_TRUE(SettleSaveLeftovers(FindSaveLeftovers(Page), TLeftoverChoice::KeepFile, Failure));
    EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved);
    EXPECT_EQ(Names(Folder.Path()), Expected(false));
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
    Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::CopyInPlace; };
    {
        TSeamScope Scope(Seam);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Long, NewText, "", Failure), TSaveOutcome::Stopped);
    }
    EXPECT_EQ(Read(Long), OldText);
    const TSaveLeftovers Left = FindSaveLeftovers(Long);
    EXPECT_EQ(Left.HeldFile, Side);
    TSaveFailure Failure;
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::KeepFile, Failure)) << Failure.Text();
    ASSERT_EQ(SaveFileSafely(Long, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Read(Long), NewText);
    EXPECT_EQ(Names(Folder.Path()).size(), 1u);
}

} // namespace

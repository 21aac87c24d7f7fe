#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/core/DiskFile.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// A program that already has the page open for writing, sharing writing with others, as an editor
// of its own or a log writer has: the save goes in place, and that program writes its whole text
// through its own handle at some file call of the save or of the settling.
class SaveWriterKeptOut : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html");
    const std::string Bak = Folder.File("page.~ht");
    const std::string Old = PageText("old", 5000), New = PageText("new", 7000),
                      Other = PageText("other", 3000);
    THandleGuard Writer;

    void Prepare() {
        Writer.Close();
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Old);
        Write(Bak, "the backup before");
        Writer.Reset(CreateFileA(Page.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Writer.Valid());
    }
    bool WriteThrough() { return WriteLocked(Writer.Get(), Other); }
    // A seam on which the other program writes once, at the file call numbered At.
    TSaveSeam WritingAt(int At, bool& Reached, bool& Wrote, std::string& Where) {
        TSaveSeam Seam;
        Seam.AtFileCall = [this, At, Calls = 0, &Reached, &Wrote, &Where](TFileCall Call,
                                                                          const std::string& File) mutable {
            if (Calls++ != At)
                return;
            Reached = true;
            Where = std::string(FileCallName(Call)) + " " + File;
            Wrote = WriteThrough();
        };
        return Seam;
    }
};

// Whatever file call of the save it falls on, the other program's text is never written over nor
// mixed with the new one: a write that the save's lock refuses leaves the save to go through, and
// one that goes in stops the save, which says so.
TEST_F(SaveWriterKeptOut, ItsTextIsNeverWrittenOverNorMixedWhateverCallItFallsOn) {
    for (int At = 0;; ++At) {
        Prepare();
        bool Reached = false, Wrote = false;
        std::string Where;
        TSaveFailure Failure;
        TSaveOutcome Outcome;
        {
            TSaveSeam Seam = WritingAt(At, Reached, Wrote, Where);
            TSaveSeamScope Scope(Seam);
            Outcome = SaveFileSafely(Page, New, Bak, Failure);
        }
        if (!Reached)
            break;
        SCOPED_TRACE("the other program writes at call " + std::to_string(At) + " (" + Where + ")" +
                     (Wrote ? "" : ", refused"));
        const std::string Now = ReadShared(Page);
        if (Wrote) {
            // Written before the save read the page, it is the previous text the backup takes.
            EXPECT_TRUE(Now == Other ||
                        (Outcome == TSaveOutcome::Saved && Now == New && ReadShared(Bak) == Other))
                << "the other program's text was written over or mixed";
            // A failure says either that the file holds what the other program wrote or that the
            // save left it as it was: both are so only of a page holding the other program's text.
            if (Outcome == TSaveOutcome::Failed) {
                EXPECT_TRUE(Failure.OthersText ||
                            Failure.Text().find("left as they were") != std::string::npos)
                    << Failure.Text();
            }
        } else {
            EXPECT_EQ(Outcome, TSaveOutcome::Saved) << Failure.Text();
            EXPECT_TRUE(Now == New) << "saved, but the page does not hold the new text";
            EXPECT_TRUE(ReadShared(Bak) == Old) << "the backup does not hold the previous text";
        }
    }
}

// A save cut while the new text went in leaves the page mixed; the open that settles it, with the
// other program writing at any of its file calls, never writes over that program's text.
TEST_F(SaveWriterKeptOut, TheSettlingNeverWritesOverItsText) {
    for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeOld, TLeftoverChoice::KeepFile})
        for (int At = 0;; ++At) {
            Prepare();
            {
                TSaveSeam Cut;
                Cut.BytesLeft = int64_t(Old.size()) + 2000; // the copy whole, the new text partly in
                Cut.StopAtLimit = true;
                TSaveSeamScope Scope(Cut);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
            }
            const std::string Mixed = ReadShared(Page);
            bool Reached = false, Wrote = false, Settled = false;
            std::string Where;
            TSaveFailure Failure;
            TSettleKept Kept;
            {
                TSaveSeam Seam = WritingAt(At, Reached, Wrote, Where);
                TSaveSeamScope Scope(Seam);
                Settled = SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), Choice, Failure, &Kept);
            }
            if (!Reached)
                break;
            SCOPED_TRACE("the other program writes at call " + std::to_string(At) + " (" + Where + ")" +
                         (Wrote ? "" : ", refused") +
                         (Choice == TLeftoverChoice::TakeOld ? ", previous text" : ""));
            const std::string Now = ReadShared(Page);
            if (Wrote) {
                // Written before the open looked, it is what the open found under the page's name,
                // kept whole beside it before the page takes the chosen text.
                EXPECT_TRUE(Now == Other ||
                            (Settled && !Kept.FileText.empty() && ReadShared(Kept.FileText) == Other))
                    << "the other program's text was written over: " << Failure.Text();
            } else {
                EXPECT_TRUE(Settled) << Failure.Text();
                EXPECT_TRUE(Now == (Choice == TLeftoverChoice::TakeOld ? Old : Mixed)) << Failure.Text();
            }
        }
}

// A file system that does not keep the save's lock (some network shares do not, nor does Wine) lets
// a plain write through a second name of the page in while the save writes: at whatever file call
// it falls, every sentence of the save's failure about what the page holds is true of its bytes,
// and the copy it names holds the previous text whole. (Where the lock is kept, the write is
// refused and the save goes through.)
TEST_F(SaveWriterKeptOut, WordsOfAWriteThatPassesTheLockAreTrueOfThePage) {
    const std::string Mirror = Folder.File("mirror.html");
    for (int At = 0;; ++At) {
        Prepare();
        DeleteFileA(Mirror.c_str());
        ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
        bool Reached = false, Wrote = false;
        std::string Where;
        TSaveFailure Failure;
        TSaveOutcome Outcome;
        {
            TSaveSeam Seam;
            Seam.AtFileCall = [&, Calls = 0](TFileCall Call, const std::string& File) mutable {
                if (Calls++ != At)
                    return;
                Reached = true;
                Where = std::string(FileCallName(Call)) + " " + File;
                THandleGuard H(CreateFileA(Mirror.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
                DWORD Done = 0;
                Wrote = H.Valid() && WriteFile(H.Get(), Other.data(), DWORD(Other.size()), &Done, nullptr) &&
                        SetEndOfFile(H.Get());
            };
            TSaveSeamScope Scope(Seam);
            Outcome = SaveFileSafely(Page, New, Bak, Failure);
        }
        if (!Reached)
            break;
        SCOPED_TRACE("a plain write through a second name at call " + std::to_string(At) + " (" + Where +
                     ")" + (Wrote ? "" : ", refused"));
        const std::string Now = ReadShared(Page), Says = Failure.Text();
        // Saved: the write was refused, or went in once the save had read its text back.
        if (Outcome == TSaveOutcome::Saved) {
            EXPECT_TRUE(Now == New || (Wrote && Now == Other)) << "saved, but the page holds neither";
            continue;
        }
        // Written before the save read the page, the other program's text is the previous one.
        const std::string Previous = ReadShared(SaveSideName(Page, ".~old")) == Other ? Other : Old;
        struct TSaid {
            const char* Sentence;
            bool True;
        };
        for (const TSaid& Said : {TSaid{"The file holds what the other program wrote.", Now == Other},
                                  TSaid{"The file holds its previous text", Now == Previous},
                                  TSaid{"The file holds neither its previous text nor the new text whole.",
                                        Now != Previous && Now != New}})
            EXPECT_TRUE(Says.find(Said.Sentence) == std::string::npos || Said.True)
                << "untrue of the page: " << Says;
        if (const std::string Lead = "The previous text is kept whole in \"";
            Says.find(Lead) != std::string::npos) {
            const size_t From = Says.find(Lead) + Lead.size();
            EXPECT_EQ(ReadShared(Says.substr(From, Says.find('"', From) - From)), Previous) << Says;
        }
    }
}

// The new text is in, and a viewer that holds the backup keeps the copy of the previous text from
// becoming it: the save puts that text back into the page. The other program writes at any file
// call from there on: its write is refused while the save writes, or its text stays in the page
// and the previous text stays whole in the copy; the words say which.
TEST_F(SaveWriterKeptOut, APuttingBackAfterAFailedBackupNeverWritesOverItsText) {
    for (int At = 0;; ++At) {
        Prepare();
        THandleGuard Viewer(
            CreateFileA(Bak.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Viewer.Valid());
        bool NewIn = false, Reached = false, Wrote = false;
        std::string Where;
        TSaveFailure Failure;
        TSaveOutcome Outcome;
        {
            TSaveSeam Seam;
            Seam.OnStep = [&](TSaveStep Step) {
                NewIn = NewIn || Step == TSaveStep::NewWritten;
                return true;
            };
            Seam.AtFileCall = [&, Calls = 0](TFileCall Call, const std::string& File) mutable {
                if (!NewIn || Calls++ != At)
                    return;
                Reached = true;
                Where = std::string(FileCallName(Call)) + " " + File;
                Wrote = WriteThrough();
            };
            TSaveSeamScope Scope(Seam);
            Outcome = SaveFileSafely(Page, New, Bak, Failure);
        }
        Viewer.Close();
        if (!Reached)
            break;
        SCOPED_TRACE("the other program writes at call " + std::to_string(At) + " after the new text (" +
                     Where + ")" + (Wrote ? "" : ", refused"));
        ASSERT_EQ(Outcome, TSaveOutcome::Failed);
        const std::string Now = ReadShared(Page), Copy = ReadShared(SaveSideName(Page, ".~old"));
        EXPECT_EQ(ReadShared(Bak), "the backup before");
        if (Wrote) {
            EXPECT_TRUE(Now == Other) << "the other program's text was written over: " << Failure.Text();
            EXPECT_TRUE(Copy == Old) << "the previous text is in no file";
            EXPECT_EQ(Failure.Text().find("left as they were"), std::string::npos) << Failure.Text();
        } else if (Now == Old) {
            EXPECT_NE(Failure.Text().find("The file and its backup were left as they were."),
                      std::string::npos)
                << Failure.Text();
        } else {
            EXPECT_TRUE(Copy == Old) << "the previous text is in no file";
            EXPECT_NE(Failure.Text().find("may not hold its previous text"), std::string::npos)
                << Failure.Text();
        }
    }
}

// The length and time of the file under Name as any reader sees them now.
TFileStamp StampNow(const std::string& Name) {
    THandleGuard H(CreateFileA(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr));
    return FileStampOf(H.Get());
}

// The stamp a save gives back is its own text's: another program writes the page at any file call
// of the save, or as the save returns, and the page then shows that stamp exactly while it holds the
// save's text, so that a write after the save's is always told as a change, and the save's own never
// is. Both ways of saving: in place, with the other program holding the page open for writing, and
// a new file, which the other program opens by name as soon as it can.
TEST_F(SaveWriterKeptOut, TheStampASaveGivesBackIsItsOwnTexts) {
    for (const bool NewFile : {false, true})
        for (int At = 0;; ++At) {
            Prepare();
            if (NewFile) {
                Writer.Close();
                DeleteFileA(Page.c_str());
            }
            const auto WriteOther = [&] {
                if (!NewFile)
                    return WriteThrough();
                THandleGuard H(CreateFileA(Page.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
                return H.Valid() && WriteLocked(H.Get(), Other);
            };
            bool Reached = false, Wrote = false;
            std::string Where;
            TSaveFailure Failure;
            TFileStamp Stamp;
            Stamp.Known = true;
            TSaveOutcome Outcome;
            {
                TSaveSeam Seam;
                int Calls = 0;
                const auto Point = [&](const std::string& What) {
                    if (Calls++ != At || Wrote)
                        return;
                    Reached = true;
                    Where = What;
                    Wrote = WriteOther();
                };
                Seam.AtFileCall = [&](TFileCall Call, const std::string& File) {
                    Point(std::string(FileCallName(Call)) + " " + File);
                };
                Seam.AfterSave = [&](const std::string&) { Point("as the save returns"); };
                TSaveSeamScope Scope(Seam);
                Outcome = SaveFileSafely(Page, New, Bak, Failure, TEarlierSave::Refuse, &Stamp);
            }
            SCOPED_TRACE(std::string(NewFile ? "a new file" : "in place") +
                         ", the other program writes at call " + std::to_string(At) + " (" + Where + ")" +
                         (Wrote ? "" : ", refused"));
            if (Outcome != TSaveOutcome::Saved) {
                EXPECT_FALSE(Stamp.Known) << "a save that did not save gave a stamp";
            } else {
                ASSERT_TRUE(Stamp.Known);
                EXPECT_EQ(Stamp.Size, New.size());
                const bool Holds = ReadShared(Page) == New;
                EXPECT_EQ(Stamp == StampNow(Page), Holds)
                    << (Holds ? "the save's own text looks like a change on disk"
                              : "another program's text is taken for the save's own");
            }
            if (!Reached)
                break;
        }
}

// A program that locks the page itself cannot be kept out: the save says that another program is
// writing the file, and changes nothing.
TEST_F(SaveWriterKeptOut, APageItLocksItselfIsLeftAsItWasAndSaysWhy) {
    Prepare();
    OVERLAPPED At{};
    ASSERT_TRUE(
        LockFileEx(Writer.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 100, 0, &At));
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Failed);
    // Where the platform keeps readers out of a locked range too, the save stops already at its read of
    // the page; where it does not, at its write. Either way the words are the same.
    EXPECT_EQ(Failure.Cause(), "another program is writing the file");
    const std::string Left = "The file and its backup were left as they were.";
    EXPECT_EQ(Failure.Text().substr(Failure.Text().size() - std::min(Failure.Text().size(), Left.size())),
              Left)
        << Failure.Text();
    UnlockFileEx(Writer.Get(), 0, 100, 0, &At);
    EXPECT_TRUE(ReadShared(Page) == Old);
    EXPECT_EQ(ReadShared(Bak), "the backup before");
    EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"page.html", "page.~ht"}));
}

} // namespace

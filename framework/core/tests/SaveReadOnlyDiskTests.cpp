// A disk that cannot be written, as the platform tells it: write-protected media refuse every change
// with ERROR_WRITE_PROTECT whatever their volume says, and a volume mounted read-only says so in its
// flags while its refusals may say no more than "access denied". Either way every road of the writer
// and of the settling says that the disk is read-only, offers nothing that cannot be done there, and
// leaves every file beside the page as it was. A folder the user may only read (a share that refuses
// them every change as access denied) is told as such, and offers nothing either.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

struct TSign {
    const char* Name;
    uint32_t Refuses; // the error every change of a file is refused with
    bool VolumeSays;  // the volume says FILE_READ_ONLY_VOLUME
    bool ReadOnly;    // nothing can be changed there, as the writer is to tell from it
    bool Denied;      // because the user may only read the folder, not because of the disk
};
const TSign kSigns[] = {
    {"write-protected media, their volume silent", ERROR_WRITE_PROTECT, false, true, false},
    {"a volume that says it is read-only and refuses as access denied", ERROR_ACCESS_DENIED, true, true,
     false},
    {"a folder the user may only read, on a disk that can be written", ERROR_ACCESS_DENIED, false, true,
     true},
};

// Words that send the user to do what cannot be done on a read-only disk.
const char* const kAdvice[] = {"open the file",     "move it",    "move them",        "move the copy",
                               "Move or rename",    "save again", "try again",        "then save",
                               "Close the program", "Make room",  "write protection", "keep it whole under"};

// What stands beside the page before the disk stops taking writes.
enum class TLeft : uint8_t { Nothing, NewPage, TwoWholeTexts, Mixed, PageRemoved, Stray };
const char* const kLeftNames[] = {"an existing page",
                                  "a new page",
                                  "a cut save with two whole texts",
                                  "a cut save that left the page mixed",
                                  "a cut save of a page removed since",
                                  "a file of the user's under a side name"};

class SaveOnAReadOnlyDisk : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html"), Bak = Folder.File("page.~ht");
    const std::string OldText = PageText("old", 5000), NewText = PageText("new", 7000);

    void Prepare(TLeft Left) {
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        if (Left != TLeft::NewPage)
            Write(Page, OldText);
        Write(Bak, "the backup before");
        TSaveSeam Cut;
        if (Left == TLeft::TwoWholeTexts || Left == TLeft::PageRemoved)
            Cut.OnStep = [](TSaveStep Step) { return Step != TSaveStep::NewWritten; };
        if (Left == TLeft::Mixed) {
            Cut.BytesLeft = int64_t(OldText.size() + NewText.size() / 2);
            Cut.StopAtLimit = true;
        }
        if (Cut.OnStep || Cut.BytesLeft >= 0) {
            TSaveSeamScope Scope(Cut);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Stopped);
        }
        if (Left == TLeft::PageRemoved) {
            ASSERT_TRUE(DeleteFileA(Page.c_str()));
        }
        if (Left == TLeft::Stray)
            Write(SaveSideName(Page, ".~new"), "the user's own");
    }
    std::vector<std::pair<std::string, std::string>> Files() const {
        std::vector<std::pair<std::string, std::string>> Out;
        for (const std::string& N : Folder.Names())
            Out.emplace_back(N, Read(Folder.File(N)));
        return Out;
    }
};

// Every road that words a failure: the editor's save, the engine's (which keeps the newest text),
// the settling before a tool reads its file, and the settling an open makes with the user's answer.
TEST_F(SaveOnAReadOnlyDisk, EveryRoadSaysSoAndOffersNothingThatCannotBeDone) {
    for (const TSign& Sign : kSigns)
        for (const TLeft Left : {TLeft::Nothing, TLeft::NewPage, TLeft::TwoWholeTexts, TLeft::Mixed,
                                 TLeft::PageRemoved, TLeft::Stray}) {
            const std::string Case = std::string(Sign.Name) + ", " + kLeftNames[int(Left)];
            Prepare(Left);
            const auto Before = Files();
            TSaveSeam Disk;
            Disk.RefusesChanges = Sign.Refuses;
            Disk.ReadOnlyDisk = Sign.VolumeSays;
            TSaveSeamScope Scope(Disk);

            std::vector<std::pair<std::string, TSaveFailure>> Said;
            for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
                TSaveFailure Failure;
                EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure, Earlier), TSaveOutcome::Failed) << Case;
                Said.emplace_back(Earlier == TEarlierSave::Refuse ? "the editor's save" : "the engine's save",
                                  Failure);
            }
            const bool Leftovers = Left != TLeft::Nothing && Left != TLeft::NewPage;
            if (Leftovers) {
                // The volume is asked as the leftovers are found; the disk itself before a road
                // offers anything. The settling below goes by what it meets.
                const TSaveLeftovers Found = FindSaveLeftovers(Page, Bak);
                EXPECT_EQ(Found.ReadOnlyDisk, Sign.VolumeSays) << Case;
                TSaveLeftovers Asked = Found;
                EXPECT_EQ(AskReadOnlyDisk(Asked), Sign.ReadOnly) << Case;
                EXPECT_EQ(Asked.ChangesDenied, Sign.Denied) << Case;
                TSaveFailure Failure;
                EXPECT_FALSE(SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, Bak)) << Case;
                Said.emplace_back("the settling before a tool reads the file", Failure);
                for (const TLeftoverChoice Choice :
                     {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld, TLeftoverChoice::KeepFile}) {
                    TSaveFailure Settled;
                    EXPECT_FALSE(SettleSaveLeftovers(Found, Choice, Settled)) << Case;
                    Said.emplace_back("the open's settling", Settled);
                }
            }
            const std::string Cause =
                Sign.Denied ? "you may only read the files in \"" + Folder.Path() + "\", not change them"
                            : "the disk is read-only";
            for (const auto& [Road, Failure] : Said) {
                const std::string Text = Failure.Text(), What = Case + ", " + Road + ": " + Text;
                EXPECT_EQ(Failure.ReadOnlyDisk, Sign.ReadOnly) << What;
                EXPECT_EQ(Failure.ChangesDenied, Sign.Denied) << What;
                EXPECT_EQ(Failure.Cause(), Cause) << What;
                if (Sign.ReadOnly) {
                    for (const char* Advice : kAdvice)
                        EXPECT_EQ(Text.find(Advice), std::string::npos) << What;
                }
            }
            // The sentences of the saves that met no earlier save, word for word.
            if (Sign.ReadOnly && Left == TLeft::Nothing) {
                for (const auto& Road : Said)
                    EXPECT_EQ(Road.second.Text(), "Could not make a copy of the previous text of \"" + Page +
                                                      "\": " + Cause +
                                                      ". The file and its backup were left as they were.")
                        << Case;
            }
            if (Sign.ReadOnly && Left == TLeft::NewPage) {
                for (const auto& Road : Said)
                    EXPECT_EQ(Road.second.Text(),
                              "Could not write the new text into \"" + Page + "\": " + Cause + ".")
                        << Case;
            }
            EXPECT_TRUE(Files() == Before) << Case << ": a file beside the page changed";
        }
}

} // namespace

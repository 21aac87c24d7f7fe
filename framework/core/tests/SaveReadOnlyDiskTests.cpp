// A disk that cannot be written, as the platform tells it: write-protected media refuse every change
// with ERROR_WRITE_PROTECT whatever their volume says, and a volume mounted read-only says so in its
// flags while its refusals may say no more than "access denied". Either way every road of the writer
// and of the settling says that the disk is read-only, offers nothing that cannot be done there, and
// leaves every file beside the page as it was. A folder the user may only read (a share that refuses
// them every change as access denied) is told as such, and offers nothing either.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WineUnixSide.h"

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

// A refusal that lasts fails its call at once: the disk's, or a folder's the user may only read,
// which a probe of the folder tells from one that passes. One that another program's hold makes (a
// name pending deletion until that program lets go, a page it holds open without sharing) is tried
// again for a second. A folder made unchangeable on the Unix side, for its administrator too, is a
// share the user may only read as the disk itself answers it, with no seam. Told by the tries
// themselves, never by a clock: a retry is the same call at the same name, over and over, twenty
// times and more in a second, where a road's own steps make one call a few times in a row at most
// (the page opened to look, to read and to hold).
TEST_F(SaveOnAReadOnlyDisk, ARefusalThatLastsFailsAtOnceAndOneAHolderMakesIsWaitedFor) {
    struct TRefusal {
        const char* Name;
        uint32_t Refuses;
        bool VolumeSays, RecordPending, PageHeld, Unchangeable;
        bool Lasts;
        std::string Cause;
    };
    const std::string NoChanges = "you may only read the files in \"" + Folder.Path() + "\", not change them";
    const std::string Record = SaveSideName(Page, ".~save");
    const TRefusal Refusals[] = {
        {"write-protected media", ERROR_WRITE_PROTECT, false, false, false, false, true,
         "the disk is read-only"},
        {"a volume that says it is read-only, refusing as access denied", ERROR_ACCESS_DENIED, true, false,
         false, false, true, "the disk is read-only"},
        {"a folder the user may only read", ERROR_ACCESS_DENIED, false, false, false, false, true, NoChanges},
        {"a folder made unchangeable, and its files", 0, false, false, false, true, true, NoChanges},
        {"the record's name pending deletion", 0, false, true, false, false, false,
         "the name \"" + Record + "\" is still taken by a removed file that another program holds open"},
        {"the page held open by another program without sharing", 0, false, false, true, false, false,
         "the file is in use"},
    };
    constexpr int kRetries = 20; // a second of tries, 50 ms apart
    TempFolder Marks;            // the shell's marks, which the unchangeable folder would refuse
    const std::string Mark = Marks.File("chattr");
    for (const TRefusal& Refusal : Refusals)
        for (const TLeft Left : {TLeft::Nothing, TLeft::TwoWholeTexts, TLeft::Mixed}) {
            // A holder's refusal is met by a save alone; the leftovers' roads are the lasting ones'.
            if (!Refusal.Lasts && Left != TLeft::Nothing)
                continue;
            const std::string Case = std::string(Refusal.Name) + ", " + kLeftNames[int(Left)];
            Prepare(Left);
            const auto Before = Files();
            THandleGuard Holder;
            if (Refusal.PageHeld)
                Holder.Reset(CreateFileA(Page.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_EQ(Holder.Valid(), Refusal.PageHeld) << Case;
            struct TUnlock {
                std::string Mark, Names;
                ~TUnlock() {
                    if (!Names.empty())
                        RunShellOn(Mark, "chattr -i" + Names);
                }
            } Unlock{Mark, {}};
            if (Refusal.Unchangeable) {
                std::string Names = " '" + UnixName(Folder.Path()) + "'";
                for (const std::string& N : Folder.Names())
                    Names += " '" + UnixName(Folder.File(N)) + "'";
                if (!RunShellOn(Mark, "chattr +i" + Names)) {
                    std::printf("%s: files cannot be made unchangeable here; not tried\n", Case.c_str());
                    continue;
                }
                Unlock.Names = Names;
            }
            // The longest run of one call at one name; a look at a name tries nothing, and breaks no run.
            int Run = 0, Longest = 0;
            std::string Last, LongestAt;
            TSaveSeam Disk;
            Disk.RefusesChanges = Refusal.Refuses;
            Disk.ReadOnlyDisk = Refusal.VolumeSays;
            if (Refusal.RecordPending)
                Disk.DeletePending = [&](const std::string& Name) { return Name == Record; };
            Disk.AtFileCall = [&](TFileCall Call, const std::string& Name) {
                if (Call == TFileCall::Look)
                    return;
                const std::string At = std::string(FileCallName(Call)) + " " + Name;
                Run = At == Last ? Run + 1 : 1;
                Last = At;
                if (Run > Longest) {
                    Longest = Run;
                    LongestAt = At;
                }
            };
            TSaveSeamScope Scope(Disk);

            std::vector<std::pair<std::string, std::function<TSaveFailure()>>> Roads = {
                {"the editor's save",
                 [&] {
                     TSaveFailure Failure;
                     EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure), TSaveOutcome::Failed) << Case;
                     return Failure;
                 }},
                {"the engine's save",
                 [&] {
                     TSaveFailure Failure;
                     EXPECT_EQ(SaveFileSafely(Page, NewText, Bak, Failure, TEarlierSave::KeepNewest),
                               TSaveOutcome::Failed)
                         << Case;
                     return Failure;
                 }},
            };
            if (Left != TLeft::Nothing) {
                Roads.emplace_back("the settling before a tool reads the file", [&] {
                    TSaveFailure Failure;
                    EXPECT_FALSE(SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, Bak)) << Case;
                    return Failure;
                });
                for (const TLeftoverChoice Choice :
                     {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld, TLeftoverChoice::KeepFile})
                    Roads.emplace_back("the open's settling", [&, Choice] {
                        TSaveFailure Failure;
                        EXPECT_FALSE(SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), Choice, Failure))
                            << Case;
                        return Failure;
                    });
            }
            for (const auto& [Road, Take] : Roads) {
                Run = Longest = 0;
                Last.clear();
                const TSaveFailure Failure = Take();
                const std::string What = Case + ", " + Road + ": " + Failure.Text();
                EXPECT_EQ(Failure.ReadOnlyDisk, Refusal.Lasts) << What;
                EXPECT_EQ(Failure.Cause(), Refusal.Cause) << What;
                if (Refusal.Lasts)
                    EXPECT_LT(Longest, kRetries / 2)
                        << What << "\n  tried " << Longest << " times: " << LongestAt;
                else
                    EXPECT_GE(Longest, kRetries)
                        << What << "\n  tried " << Longest << " times: " << LongestAt;
            }
            Holder.Close();
            EXPECT_TRUE(Files() == Before) << Case << ": a file beside the page changed";
        }
}

} // namespace

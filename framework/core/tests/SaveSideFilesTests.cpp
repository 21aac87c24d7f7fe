// Files under the names a save uses beside a page that the save did not make: a person's own file,
// or another page's second name planted there. The settling of a cut save, on every road that
// reaches it (the open, the next save, an engine tool), removes only what it made and keeps every
// other file whole and named; and no side file it puts under the page's name is another file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

class SaveSideFiles : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html");
    const std::string Bak = Folder.File("page.~ht");
    const std::string Old = PageText("old", 5000), New = PageText("new", 7000), Edit = PageText("edit", 4000);
    const std::string Own = "<p>the person's own file</p>\r\n";

    void Clear() {
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
    }
    // The names in the folder that hold the text whole.
    std::vector<std::string> Holding(const std::string& Text) const {
        std::vector<std::string> Out;
        for (const std::string& N : Folder.Names())
            if (ReadShared(Folder.File(N)) == Text)
                Out.push_back(N);
        return Out;
    }
    // A save of the page stopped at a step (a kill there), or cut while the new text goes in.
    void CutSave(std::function<bool(TSaveStep)> OnStep, int64_t BytesLeft = -1) {
        TSaveSeam Cut;
        Cut.OnStep = std::move(OnStep);
        Cut.BytesLeft = BytesLeft;
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
    }
};

// The roads that settle what a cut save left: the open (asked, answering as the editor's default
// does), the next save, and an engine tool before it reads the page.
enum class TRoad { Open, Save, Tool };
const char* RoadName(TRoad Road) {
    return Road == TRoad::Open ? "open" : Road == TRoad::Save ? "save" : "tool";
}

// What stands beside the page when a file of the person's own appears under a side name.
enum class TBeside { CutRecord, EndedRecord, WhileAsked, NoRecord };
const char* BesideName(TBeside Beside) {
    switch (Beside) {
    case TBeside::CutRecord:
        return "beside a cut save's record";
    case TBeside::EndedRecord:
        return "beside an ended save's record";
    case TBeside::WhileAsked:
        return "made while the question stood";
    case TBeside::NoRecord:
        return "with no record";
    }
    return "?";
}

TEST_F(SaveSideFiles, APersonsFileUnderASideNameIsKeptWholeAndNamedOnEveryRoad) {
    for (const char* Suffix : {".~new", ".~bak", ".~keeping", ".~save"})
        for (const TBeside Beside :
             {TBeside::CutRecord, TBeside::EndedRecord, TBeside::WhileAsked, TBeside::NoRecord})
            for (const TRoad Road : {TRoad::Open, TRoad::Save, TRoad::Tool}) {
                // A record stands under ".~save" wherever there is one.
                if ((std::string(Suffix) == ".~save") != (Beside == TBeside::NoRecord))
                    continue;
                if (Beside == TBeside::WhileAsked && Road != TRoad::Open)
                    continue;
                SCOPED_TRACE(std::string(Suffix) + " " + BesideName(Beside) + ", settled by the " +
                             RoadName(Road));
                Clear();
                Write(Page, Old);
                const std::string Side = SaveSideName(Page, Suffix);
                if (Beside == TBeside::CutRecord)
                    CutSave({}, int64_t(Old.size()) + 2000); // the copy whole, the new text partly in
                if (Beside == TBeside::EndedRecord)
                    CutSave([](TSaveStep Step) { return Step != TSaveStep::Ended; });
                if (Beside != TBeside::WhileAsked)
                    Write(Side, Own);
                TSaveFailure Failure;
                std::string Told;
                bool Done = false;
                if (Road == TRoad::Open) {
                    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                    if (Beside == TBeside::WhileAsked)
                        Write(Side, Own);
                    TSettleKept Kept;
                    Done = SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept);
                    // Where it went, it is named with the name it stood under.
                    for (size_t I = 0; I < Kept.Strays.size() && I < Kept.StrayNames.size(); ++I)
                        if (ReadShared(Kept.Strays[I]) == Own && Kept.StrayNames[I] == Side)
                            Told = "kept";
                    if (!Done)
                        Told += Failure.Text();
                } else if (Road == TRoad::Save) {
                    Done = SaveFileSafely(Page, Edit, Bak, Failure) == TSaveOutcome::Saved;
                    Told = Done ? Failure.Note : Failure.Text();
                } else {
                    Done = SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, ToolBackupName(Page));
                    Told = Done ? Failure.Note : Failure.Text();
                }
                // Whole, under its own name or one of its own.
                const std::vector<std::string> Where = Holding(Own);
                ASSERT_EQ(Where.size(), 1u) << "the person's file is gone; " << Told;
                // Named wherever it does not stand as it stood: where it was kept, or as what stops
                // the save.
                if (Folder.File(Where.front()) != Side && Road == TRoad::Open) {
                    EXPECT_EQ(Told.substr(0, 4), "kept") << Told;
                } else if (Folder.File(Where.front()) != Side) {
                    EXPECT_TRUE(Told.find(ShownFileName(Side)) != std::string::npos &&
                                Told.find(ShownFileName(Folder.File(Where.front()))) != std::string::npos)
                        << Told;
                } else if (Road != TRoad::Open) {
                    EXPECT_FALSE(Done) << "it stands beside a page said to be saved";
                }
                if (Folder.File(Where.front()) == Side && !Done) {
                    EXPECT_NE(Told.find(ShownFileName(Side)), std::string::npos) << Told;
                }
                // The page holds a whole text of its own, or is left to its next open.
                const std::string Now = ReadShared(Page);
                EXPECT_TRUE(Now == Old || Now == New || Now == Edit || !Done) << "the page holds a mix";
            }
}

// The open's settling cut at each write of the copy it makes of the mixed page (".~keeping"): the
// next open knows that copy for the settling's own, takes it away, and settles; no ".~keeping"
// stays and the mixed text is kept whole.
TEST_F(SaveSideFiles, ACopyOfTheSettlingCutShortIsItsOwnAtTheNextOpen) {
    Write(Page, Old);
    CutSave({}, int64_t(Old.size()) + 2000);
    const std::string Mixed = ReadShared(Page), Keeping = SaveSideName(Page, ".~keeping");
    {
        struct TCut {};
        TSaveSeam Seam;
        Seam.AtFileCall = [&](TFileCall Call, const std::string& File) {
            if (Call == TFileCall::Write && SameFileName(File, Keeping))
                throw TCut{};
        };
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        EXPECT_THROW(SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), TLeftoverChoice::TakeOld, Failure),
                     TCut);
    }
    ASSERT_TRUE(Exists(Keeping));
    TSaveFailure Failure;
    TSettleKept Kept;
    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    EXPECT_TRUE(Left.Stray.empty());
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(ReadShared(Page) == Old);
    EXPECT_FALSE(Exists(Keeping));
    EXPECT_TRUE(ReadShared(Kept.FileText) == Mixed);
    EXPECT_TRUE(Kept.Strays.empty());
}

// A side file that another page's second name took the place of, holding the very text the cut
// save's copy held: the page takes that text as a file of its own, and the other page stays as it
// is, whatever is saved into the page later.
TEST_F(SaveSideFiles, AnotherPagesNamePlantedAsASideFileNeverBecomesThePage) {
    const std::string Index = Folder.File("index.html");
    struct TCase {
        const char* Suffix;
        bool Existed; // the page existed before the cut save (in place), or it was a new page
    };
    for (const TCase& C : {TCase{".~old", true}, TCase{".~new", false}}) {
        SCOPED_TRACE(C.Suffix);
        Clear();
        if (C.Existed)
            Write(Page, Old);
        // Stopped once the whole text it keeps stands under the side name.
        CutSave([&](TSaveStep Step) {
            return Step != (C.Existed ? TSaveStep::CopyMade : TSaveStep::NewWritten);
        });
        const std::string Side = SaveSideName(Page, C.Suffix);
        const std::string Text = ReadShared(Side);
        ASSERT_EQ(Text, C.Existed ? Old : New);
        // Made before the page goes, so that it does not take the page's number on the disk.
        Write(Index, Text);
        DeleteFileA(Page.c_str());
        DeleteFileA(Side.c_str());
        ASSERT_TRUE(CreateHardLinkA(Side.c_str(), Index.c_str(), nullptr));

        TSaveFailure Failure;
        TSettleKept Kept;
        ASSERT_TRUE(
            SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), TLeftoverChoice::TakeNew, Failure, &Kept))
            << Failure.Text();
        // A page removed after its save was cut takes no text of that save back under its name (a save
        // would write over it there); a new page takes its whole new text.
        if (C.Existed && !Exists(Page)) {
            EXPECT_FALSE(Kept.Texts.empty() && Kept.Strays.empty()) << "the side file is not named";
        } else {
            EXPECT_EQ(ReadShared(Page), Text);
            EXPECT_NE(SameFile(Page, Index), std::optional<bool>(true))
                << "the page is the other page's file";
        }
        EXPECT_EQ(ReadShared(Index), Text);
        ASSERT_EQ(SaveFileSafely(Page, Edit, Bak, Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_EQ(ReadShared(Page), Edit);
        EXPECT_EQ(ReadShared(Index), Text) << "the save wrote into the other page";
        // The backup is a file of its own too.
        if (Exists(Bak)) {
            EXPECT_NE(SameFile(Bak, Index), std::optional<bool>(true));
        }
    }
}

// A save that removed the copy it made and was killed as it removed its record: a file system may
// give the removed copy's identity to the next file it makes (Wine does at once), so that a person's
// file put under a side name then has the identity that the record names as the save's own copy.
// Every road that settles what the save left keeps that file whole and names it; none removes it.
TEST_F(SaveSideFiles, AFileGivenTheIdentityOfACopyTheSaveRemovedIsNeverTakenForThatCopy) {
    const std::string Record = SaveSideName(Page, ".~save");
    for (const char* Suffix : {".~old", ".~new"})
        for (const TRoad Road : {TRoad::Open, TRoad::Save, TRoad::Tool}) {
            SCOPED_TRACE(std::string(Suffix) + ", settled by the " + RoadName(Road));
            Clear();
            Write(Page, Old);
            ASSERT_TRUE(
                SaveKilledAt(Page, New, "", TSaveSeam{}, [&](TFileCall Call, const std::string& File) {
                    return Call == TFileCall::Remove && SameFileName(File, Record);
                }));
            ASSERT_TRUE(Exists(Record));
            ASSERT_FALSE(Exists(SaveSideName(Page, ".~old")));
            Write(SaveSideName(Page, Suffix), Own);
            TSaveFailure Failure;
            if (Road == TRoad::Open) {
                TSettleKept Kept;
                EXPECT_TRUE(
                    SettleSaveLeftovers(FindSaveLeftovers(Page), TLeftoverChoice::TakeNew, Failure, &Kept))
                    << Failure.Text();
                EXPECT_EQ(Kept.StrayNames, std::vector<std::string>{SaveSideName(Page, Suffix)});
            } else if (Road == TRoad::Save) {
                SaveFileSafely(Page, Edit, "", Failure);
            } else {
                SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, ToolBackupName(Page));
            }
            EXPECT_EQ(Holding(Own).size(), 1u) << "the person's file is gone; " << Failure.Text();
            EXPECT_TRUE(ReadShared(Page) == New || ReadShared(Page) == Edit);
        }
}

// The path of the file held through H, in upper case, as the volume's numbering below tells files.
std::string PathOf(void* H) {
    char Path[1024] = {};
    const DWORD Length = GetFinalPathNameByHandleA(H, Path, sizeof Path, FILE_NAME_NORMALIZED);
    const std::string Name(Path, Length < sizeof Path ? Length : 0);
    return FileNameUpper(Name.starts_with("\\\\?\\") ? Name.substr(4) : Name);
}

// A save that failed as its copy of the previous text went in removed that copy, and was killed as
// it removed its record: the page holds its previous text and the record names the removed copy as
// made. While the open settles that record, a person copies the page's bytes under a side name the
// save made nothing under; the volume gives the copy the removed copy's number and creation time, or
// a number of its own. The copy holds the very text the page is left with, and the number the record
// names: neither makes it the save's. Every road keeps it whole under a name of its own and names it.
TEST_F(SaveSideFiles, APersonsCopyOfThePageMadeWhileTheOpenSettlesIsKeptWholeAndNamed) {
    const std::string Record = SaveSideName(Page, ".~save"), OldCopy = SaveSideName(Page, ".~old");
    for (const bool Reused : {true, false})
        for (const char* Suffix : {".~bak", ".~new", ".~own", ".~keeping"})
            for (const TRoad Road : {TRoad::Open, TRoad::Save, TRoad::Tool}) {
                SCOPED_TRACE(std::string(Suffix) + (Reused ? " with the removed copy's number" : "") +
                             ", settled by the " + RoadName(Road));
                Clear();
                Write(Page, Old);
                const std::string Side = SaveSideName(Page, Suffix);
                // The volume: the save's copy, and later the person's copy, by their paths.
                std::map<std::string, std::pair<uint64_t, uint64_t>> Given;
                TSaveSeam Volume;
                Volume.FileNumbers = [&](void* H, uint64_t& Number, uint64_t& Created) {
                    const std::string Path = PathOf(H);
                    if (Path.ends_with(FileNameUpper(ExtractFileName(OldCopy))))
                        Given.emplace(OldCopy, std::pair(Number, Created));
                    else if (Reused && Path.ends_with(FileNameUpper(ExtractFileName(Side))) &&
                             Given.contains(OldCopy))
                        std::tie(Number, Created) = Given[OldCopy];
                };
                TSaveSeam Full = Volume;
                Full.BytesLeft = int64_t(Old.size()) / 2;
                ASSERT_TRUE(SaveKilledAt(Page, New, Bak, Full, [&](TFileCall Call, const std::string& File) {
                    return Call == TFileCall::Remove && SameFileName(File, Record);
                }));
                ASSERT_TRUE(Exists(Record));
                ASSERT_FALSE(Exists(OldCopy));
                ASSERT_TRUE(Given.contains(OldCopy));
                ASSERT_EQ(ReadShared(Page), Old);
                TSaveSeam Settling = Volume;
                Settling.OnSettleStep = [&](int Step) {
                    if (Step == 0 && !Exists(Side))
                        Write(Side, Old);
                };
                TSaveSeamScope Scope(Settling);
                TSaveFailure Failure;
                std::string Told;
                if (Road == TRoad::Open) {
                    TSettleKept Kept;
                    EXPECT_TRUE(SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), TLeftoverChoice::TakeOld,
                                                    Failure, &Kept))
                        << Failure.Text();
                    for (size_t I = 0; I < Kept.Strays.size() && I < Kept.StrayNames.size(); ++I)
                        if (SameFileName(Kept.StrayNames[I], Side))
                            Told += ShownFileName(Kept.Strays[I]);
                } else if (Road == TRoad::Save) {
                    const bool Saved = SaveFileSafely(Page, Edit, Bak, Failure) == TSaveOutcome::Saved;
                    Told = Saved ? Failure.Note : Failure.Text();
                    EXPECT_TRUE(Saved || ReadShared(Page) == Old) << Told;
                } else {
                    SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, ToolBackupName(Page));
                    Told = Failure.Text() + Failure.Note;
                    EXPECT_EQ(ReadShared(Page), Old) << Told;
                }
                // Whole beside the page and its backup, where it stood or under a name the words give.
                std::vector<std::string> Where;
                for (const std::string& N : Holding(Old))
                    if (!SameFileName(Folder.File(N), Page) && !SameFileName(Folder.File(N), Bak))
                        Where.push_back(Folder.File(N));
                EXPECT_EQ(Where.size(), 1u) << "the copy of the page is gone; " << Told;
                if (Where.size() == 1 && !SameFileName(Where.front(), Side)) {
                    EXPECT_NE(Told.find(ShownFileName(Where.front())), std::string::npos)
                        << Where.front() << " is named nowhere: " << Told;
                }
            }
}

// A folder under the name the settling writes its kept copies under (".~keeping") stops every
// settling of a cut save that has a text to keep: each road names the folder as the cause and says
// to move it, never that the file may not be changed nor to open the file again, which would meet
// the same folder. Once it is moved, the next save settles and writes.
TEST_F(SaveSideFiles, AFolderAtTheKeepingNameIsTheCauseTheWordsName) {
    Write(Page, Old);
    CutSave({}, int64_t(Old.size()) + 2000);
    const std::string Mixed = ReadShared(Page), Keeping = SaveSideName(Page, ".~keeping");
    ASSERT_TRUE(CreateDirectoryA(Keeping.c_str(), nullptr));
    const std::string Named =
        "A folder stands at \"" + Keeping + "\", the name the editor writes a kept copy under.";
    std::vector<std::pair<std::string, std::string>> Said;
    for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
        TSaveFailure Failure;
        EXPECT_EQ(SaveFileSafely(Page, Edit, Bak, Failure, Earlier), TSaveOutcome::Failed);
        Said.emplace_back("then save again", Failure.Text());
    }
    TSaveFailure Failure;
    EXPECT_FALSE(SettleEarlierSave(Page, TEarlierSave::KeepNewest, Failure, ToolBackupName(Page)));
    Said.emplace_back("then save again", Failure.Text());
    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    EXPECT_EQ(Left.InTheWay, Keeping);
    for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeOld, TLeftoverChoice::KeepFile}) {
        TSaveFailure Settled;
        EXPECT_FALSE(SettleSaveLeftovers(Left, Choice, Settled));
        Said.emplace_back("then open the file again", Settled.Text());
    }
    for (const auto& [Then, Text] : Said) {
        EXPECT_EQ(Text.rfind(Named, 0), 0u) << Text;
        EXPECT_TRUE(Text.ends_with("Move or rename that folder, " + Then + ".")) << Text;
        EXPECT_EQ(Text.find("may not change"), std::string::npos) << Text;
    }
    EXPECT_TRUE(ReadShared(Page) == Mixed);
    ASSERT_TRUE(RemoveDirectoryA(Keeping.c_str()));
    ASSERT_EQ(SaveFileSafely(Page, Edit, Bak, Failure, TEarlierSave::KeepNewest), TSaveOutcome::Saved)
        << Failure.Text();
    EXPECT_TRUE(ReadShared(Page) == Edit);
    EXPECT_EQ(Holding(Mixed), std::vector<std::string>{"page.html.~kept"}) << Failure.Note;
    EXPECT_NE(Failure.Note.find(ShownFileName(Page + ".~kept")), std::string::npos) << Failure.Note;
}

} // namespace

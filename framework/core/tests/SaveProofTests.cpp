// The save proves its files by their bytes: a file's number, creation time and name say only where
// to look. On a volume that gives a removed file's number to the next file made, with creation
// times that move with every write (as ext4 under the emulator does), no file is removed, renamed
// or written over for a number it shares, and no page takes another page's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/Sha256.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

std::string UpperPath(void* H) {
    char Path[1024] = {};
    const DWORD Length = GetFinalPathNameByHandleA(H, Path, sizeof Path, FILE_NAME_NORMALIZED);
    const std::string Name(Path, Length < sizeof Path ? Length : 0);
    return FileNameUpper(Name.starts_with("\\\\?\\") ? Name.substr(4) : Name);
}

// A volume that numbers a file by the name it was made under (a file made where one was removed
// takes its number), or by the name whose number it was given (Takes: a page made after another was
// removed), and whose creation times move with every write.
struct TReusingVolume {
    std::map<std::string, std::string> Takes;
    std::map<std::string, uint64_t> Writes;
    TSaveSeam Seam;
    TReusingVolume() {
        Seam.FileNumbers = [this](void* H, uint64_t& Number, uint64_t& Created) {
            std::string Path = UpperPath(H);
            if (const auto It = Takes.find(Path); It != Takes.end())
                Path = It->second;
            Number = 1469598103934665603ull;
            for (char C : Path)
                Number = (Number ^ uint8_t(C)) * 1099511628211ull;
            Created = 1000 + Writes[UpperPath(H)];
        };
        Seam.AtFileCall = [this](TFileCall Call, const std::string& File) {
            if (Call == TFileCall::Write)
                ++Writes[FileNameUpper(File)];
        };
    }
    void Take(const std::string& Name, const std::string& Of) {
        Takes[FileNameUpper(Name)] = FileNameUpper(Of);
    }
};

class SaveProof : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html"), Bak = Folder.File("page.~ht");
    const std::string Old = PageText("old", 9000), New = PageText("new", 12000);
    TReusingVolume Volume;

    // A save of Name cut (as a kill) once BytesLeft bytes of its texts are down.
    void CutSave(const std::string& Name, const std::string& Backup, int64_t BytesLeft) {
        TSaveSeam Cut = Volume.Seam;
        Cut.BytesLeft = BytesLeft;
        Cut.StopAtLimit = true;
        TSaveSeamScope Stop(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Name, New, Backup, Failure), TSaveOutcome::Stopped);
    }
    // Another program renames its own file, holding Text, over the page, and the volume gives the
    // number the page had to the next file made, Since, which then holds SinceText.
    void ReplacePage(const std::string& Text, const std::string& Since, const std::string& SinceText) {
        const std::string Theirs = Folder.File("theirs.tmp");
        Write(Theirs, Text);
        Volume.Take(Page, Theirs);
        ASSERT_TRUE(MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING));
        Volume.Take(Since, Page);
        Write(Since, SinceText);
    }
    // No set of the page's side names holds a file.
    void ExpectNoSideFiles() {
        for (int V = 0; V < 4; ++V)
            for (const char* Suffix : {".~save", ".~own", ".~old", ".~new", ".~bak"})
                EXPECT_FALSE(Exists(SaveSideName(Page, Suffix, V)))
                    << SaveSideName(Page, Suffix, V) << " is left";
    }
    // The files of the folder that hold Text, byte for byte.
    std::vector<std::string> Holding(const std::string& Text) {
        std::vector<std::string> Out;
        for (const std::string& N : Folder.Names())
            if (ReadShared(Folder.File(N)) == Text)
                Out.push_back(Folder.File(N));
        return Out;
    }
};

bool Named(const std::vector<std::string>& Names, const std::string& Name) {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const std::string& N) { return SameFileName(N, Name); });
}

// A person's own file put under ".~old" after a cut save gets the removed copy's number: it is kept
// whole under a name of its own and named, whatever answer settles the save.
TEST_F(SaveProof, APersonsFileWithTheNumberOfTheSavesCopyIsKeptAndNamed) {
    const std::string Own = PageText("the person's own", 3000), OldCopy = SaveSideName(Page, ".~old");
    TSaveSeamScope Scope(Volume.Seam);
    for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeOld, TLeftoverChoice::TakeNew}) {
        SCOPED_TRACE(Choice == TLeftoverChoice::TakeOld ? "the previous text" : "the new text");
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Old);
        // Cut with the copy whole and the new text partly in the page.
        CutSave(Page, Bak, int64_t(Old.size() + New.size() / 2));
        ASSERT_TRUE(ReadShared(OldCopy) == Old);
        ASSERT_TRUE(DeleteFileA(OldCopy.c_str()));
        Write(OldCopy, Own);
        TSaveFailure Failure;
        TSettleKept Kept;
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        SettleSaveLeftovers(Left, Choice, Failure, &Kept);
        const std::vector<std::string> Files = Holding(Own);
        ASSERT_EQ(Files.size(), 1u) << "the person's file was removed";
        EXPECT_TRUE(Named(Kept.Strays, Files[0]) || Named(Left.Stray, Files[0]))
            << Files[0] << " is named nowhere";
        EXPECT_FALSE(SameFileName(Files[0], Page)) << "the person's file became the page";
    }
}

// A person's own copy of the page, byte for byte, under a side name the cut save's record does not
// name as made (".~new" beside a save in place, ".~bak" which no save makes now) is no copy of the
// save's, though it holds the save's previous text: it is kept whole and named, whatever answer
// settles the save. So is one put there after the open looked, before the settling; and so on a
// volume that gives files no identity, where the record names its copy by its bytes alone, and the
// settling removes that copy, proven so.
TEST_F(SaveProof, APersonsCopyOfThePageUnderASideNameTheSaveDidNotMakeIsKeptAndNamed) {
    for (const bool NoIds : {false, true})
        for (const bool AfterLook : {false, true})
            for (const char* Suffix : {".~new", ".~bak"})
                for (const TLeftoverChoice Choice :
                     {TLeftoverChoice::TakeOld, TLeftoverChoice::TakeNew, TLeftoverChoice::KeepFile}) {
                    SCOPED_TRACE(std::string(Suffix) + ", answer " + std::to_string(int(Choice)) +
                                 (AfterLook ? ", put there after the look" : "") +
                                 (NoIds ? ", on a volume without file identities" : ""));
                    for (const std::string& N : Folder.Names())
                        DeleteFileA(Folder.File(N).c_str());
                    Volume.Seam.NoFileIds = NoIds;
                    std::optional<TSaveSeamScope> Scope;
                    if (NoIds)
                        Scope.emplace(Volume.Seam);
                    Write(Page, Old);
                    // Cut with the previous text whole in ".~old" and the page not yet written.
                    CutSave(Page, Bak, int64_t(Old.size()));
                    ASSERT_TRUE(ReadShared(Page) == Old);
                    const std::string Copy = SaveSideName(Page, Suffix);
                    ASSERT_FALSE(Exists(Copy));
                    if (!AfterLook)
                        Write(Copy, Old);
                    TSaveFailure Failure;
                    TSettleKept Kept;
                    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                    if (AfterLook)
                        Write(Copy, Old);
                    EXPECT_TRUE(SettleSaveLeftovers(Left, Choice, Failure, &Kept)) << Failure.Text();
                    EXPECT_TRUE(ReadShared(Page) == Old);
                    if (AfterLook) {
                        // Met by the settling alone: kept whole under a name the settling names.
                        std::vector<std::string> Named = Kept.Strays;
                        Named.insert(Named.end(), Kept.Texts.begin(), Kept.Texts.end());
                        EXPECT_TRUE(std::any_of(Named.begin(), Named.end(), [&](const std::string& N) {
                            return ReadShared(N) == Old;
                        })) << "the person's copy is lost or named nowhere";
                        continue;
                    }
                    // The copy is named by the name it stood under, and kept whole under the name it got.
                    std::string KeptAs;
                    for (size_t I = 0; I < Kept.StrayNames.size() && I < Kept.Strays.size(); ++I)
                        if (SameFileName(Kept.StrayNames[I], Copy))
                            KeptAs = Kept.Strays[I];
                    EXPECT_TRUE(Named(Left.Stray, Copy)) << "the person's copy was taken for the save's";
                    EXPECT_FALSE(KeptAs.empty()) << "the person's copy is named nowhere";
                    EXPECT_TRUE(KeptAs.empty() || ReadShared(KeptAs) == Old)
                        << "the person's copy is not kept whole";
                    // Where the record names its copy by its bytes alone, the copy is proven the save's
                    // own, and kept as no stranger's.
                    if (NoIds) {
                        EXPECT_EQ(Kept.Strays.size(), 1u)
                            << "a copy of the save's was taken for a stranger's";
                        EXPECT_FALSE(Exists(SaveSideName(Page, ".~old")));
                    }
                }
}

// On a volume that gives files no identity, a new page's save cut with its first bytes in ".~new"
// names that copy by its bytes: the settling removes it as the save's own. A person's file put
// there instead, shorter than a block (whose checksum tells nothing of a part of it), is kept whole
// and named: its first bytes are not the new text's.
TEST_F(SaveProof, OnAVolumeWithoutFileIdsACutNewPagesCopyIsProvenByItsBytes) {
    const std::string NewCopy = SaveSideName(Page, ".~new"), Own = PageText("the person's own", 100);
    Volume.Seam.NoFileIds = true;
    TSaveSeamScope Scope(Volume.Seam);
    for (const bool Theirs : {false, true}) {
        SCOPED_TRACE(Theirs ? "a person's file under the copy's name" : "the save's own copy");
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        CutSave(Page, Bak, 120);
        ASSERT_TRUE(ReadShared(NewCopy) == New.substr(0, 120));
        if (Theirs) {
            ASSERT_TRUE(DeleteFileA(NewCopy.c_str()));
            Write(NewCopy, Own);
        }
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        TSaveFailure Failure;
        TSettleKept Kept;
        EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
        if (!Theirs) {
            EXPECT_TRUE(Kept.Strays.empty()) << "the save's own copy was taken for a stranger's";
            EXPECT_TRUE(Folder.Names().empty()) << Folder.Names().front() << " is left";
            continue;
        }
        const std::vector<std::string> Files = Holding(Own);
        ASSERT_EQ(Files.size(), 1u) << "the person's file was removed";
        EXPECT_TRUE(Named(Kept.Strays, Files[0])) << Files[0] << " is named nowhere";
    }
}

// A save cut before it made any file names nothing made: cut after its record, which names every
// file its save makes, or as the record went down, with its head alone on disk (which names no file
// and no step, as an earlier build's does). A person's copy of the page's text under a side name is
// then no file of the save's, and is kept whole and named, whatever answer settles the save.
TEST_F(SaveProof, APersonsCopyBesideASaveCutBeforeItMadeAnyFileIsKept) {
    for (const bool HeadOnly : {false, true})
        for (const char* Suffix : {".~old", ".~bak"})
            for (const TLeftoverChoice Choice :
                 {TLeftoverChoice::TakeOld, TLeftoverChoice::TakeNew, TLeftoverChoice::KeepFile}) {
                SCOPED_TRACE(std::string(HeadOnly ? "the record's head alone, " : "") + Suffix + ", answer " +
                             std::to_string(int(Choice)));
                for (const std::string& N : Folder.Names())
                    DeleteFileA(Folder.File(N).c_str());
                Write(Page, Old);
                const std::string Record = SaveSideName(Page, ".~save"), Copy = SaveSideName(Page, Suffix);
                int RecordWrites = 0;
                ASSERT_TRUE(
                    SaveKilledAt(Page, New, Bak, TSaveSeam{}, [&](TFileCall Call, const std::string& File) {
                        return HeadOnly ? Call == TFileCall::Write && SameFileName(File, Record) &&
                                              ++RecordWrites == 2
                                        : Call == TFileCall::Create && !SameFileName(File, Record);
                    }));
                ASSERT_TRUE(Exists(Record));
                ASSERT_FALSE(Exists(Copy));
                Write(Copy, Old);
                const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
                TSaveFailure Failure;
                TSettleKept Kept;
                EXPECT_TRUE(SettleSaveLeftovers(Left, Choice, Failure, &Kept)) << Failure.Text();
                EXPECT_TRUE(ReadShared(Page) == Old);
                std::string KeptAs;
                for (const std::string& File : Holding(Old))
                    if (!SameFileName(File, Page) && !SameFileName(File, Bak))
                        KeptAs = File;
                ASSERT_FALSE(KeptAs.empty()) << "the person's copy is gone";
                EXPECT_TRUE(SameFileName(KeptAs, Copy) || Named(Kept.Strays, KeptAs))
                    << KeptAs << " is named nowhere";
            }
}

// A new page's save is cut with a few bytes of its text in ".~new" (fewer than a block, whose tail
// only the file's identity tells), and a person's file put under ".~keeping", after the open looked
// or while it settles, has the number of that copy: the settling removes the save's copy, proven by
// its record, and keeps the person's file whole and named, since no copy of the save's stood under
// its name.
TEST_F(SaveProof, APersonsFileWithTheNumberOfACopyUnderAnotherSideNameIsKept) {
    const std::string Own = PageText("the person's own", 600), Keeping = SaveSideName(Page, ".~keeping"),
                      NewCopy = SaveSideName(Page, ".~new");
    for (const bool Meanwhile : {false, true}) {
        SCOPED_TRACE(Meanwhile ? "put there while the open settles" : "put there after the open looked");
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Volume.Takes.clear();
        auto put = [&] {
            Write(Keeping, Own);
            Volume.Take(Keeping, NewCopy);
        };
        TSaveSeam Others = Volume.Seam;
        Others.OnSettleStep = [&](int Step) {
            if (Meanwhile && Step == 2 && !Exists(Keeping))
                put();
        };
        TSaveSeamScope Scope(Others);
        CutSave(Page, Bak, 120);
        ASSERT_TRUE(Exists(NewCopy));
        ASSERT_FALSE(Exists(Page));
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        if (!Meanwhile)
            put();
        TSaveFailure Failure;
        TSettleKept Kept;
        EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
        const std::vector<std::string> Files = Holding(Own);
        ASSERT_EQ(Files.size(), 1u) << "the person's file was removed";
        EXPECT_TRUE(Named(Kept.Strays, Files[0])) << Files[0] << " is named nowhere";
    }
}

// A page made after another page was removed takes that page's number, and a page made under a
// removed page's name takes its name (and, here, its number too): a cut save of the removed page is
// not the new page's. The new page opens as it is, is never written, and what the cut save left is
// kept whole and named; the engine's writer, which settles without asking, leaves it so too.
TEST_F(SaveProof, ARemovedPagesCutSaveIsNotTheSaveOfAPageThatTookItsNumberOrName) {
    const std::string Other = Folder.File("other.html"), Fresh = PageText("a page of its own", 5000);
    TSaveSeamScope Scope(Volume.Seam);
    for (const bool ByName : {false, true})
        for (const int64_t Cut : {int64_t(Old.size()) + 100, int64_t(Old.size() + New.size() / 2)}) {
            SCOPED_TRACE(std::string(ByName ? "under its name" : "by its number") + ", cut at " +
                         std::to_string(Cut));
            for (const std::string& N : Folder.Names())
                DeleteFileA(Folder.File(N).c_str());
            Write(Other, Old);
            CutSave(Other, ToolBackupName(Other), Cut);
            ASSERT_TRUE(DeleteFileA(Other.c_str()));
            const std::string Made = ByName ? Other : Page;
            if (!ByName)
                Volume.Take(Page, Other);
            Write(Made, Fresh);
            const TSaveLeftovers Left = FindSaveLeftovers(Made, ToolBackupName(Made));
            EXPECT_FALSE(Left.Offers()) << "the new page is offered the removed page's texts";
            TSaveFailure Failure;
            TSettleKept Kept;
            SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept);
            EXPECT_TRUE(ReadShared(Made) == Fresh) << "the new page was written";
            EXPECT_FALSE(Holding(Old).empty()) << "the removed page's previous text is in no file";
            // The engine's writer settles by itself before it writes, and backs the page up.
            const std::string Output = PageText("output", 4000);
            ASSERT_EQ(SaveFileSafely(Made, Output, ToolBackupName(Made), Failure, TEarlierSave::KeepNewest),
                      TSaveOutcome::Saved)
                << Failure.Text();
            EXPECT_TRUE(ReadShared(Made) == Output);
            EXPECT_TRUE(ReadShared(ToolBackupName(Made)) == Fresh) << "the backup holds another page's text";
            EXPECT_FALSE(Holding(Old).empty()) << "the removed page's previous text is in no file";
            Volume.Takes.clear();
            if (HasFailure())
                return;
        }
}

// A cut save's page is replaced by another program's file, and a file made since gets the removed
// page's number: that number makes the record no other file's. The next open keeps what the record
// names whole and named, and the page's next save leaves nothing under its side names.
TEST_F(SaveProof, AFileGivenAReplacedPagesNumberDoesNotTakeItsCutSave) {
    const std::string Since = Folder.File("since.html"), Other = PageText("another program's", 6000),
                      Later = PageText("later", 4000);
    TSaveSeamScope Scope(Volume.Seam);
    for (const int64_t Cut : {int64_t(Old.size()) + 100, int64_t(Old.size() + New.size() / 2)}) {
        SCOPED_TRACE("cut at " + std::to_string(Cut));
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Volume.Takes.clear();
        Write(Page, Old);
        CutSave(Page, Bak, Cut);
        ASSERT_NO_FATAL_FAILURE(ReplacePage(Other, Since, Other));
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        EXPECT_TRUE(Named(Left.Stray, SaveSideName(Page, ".~save"))) << "the cut save is left to no one";
        TSaveFailure Failure;
        SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure);
        ASSERT_EQ(SaveFileSafely(Page, Later, Bak, Failure), TSaveOutcome::Saved) << Failure.Text();
        ExpectNoSideFiles();
        EXPECT_TRUE(ReadShared(Page) == Later);
        EXPECT_TRUE(ReadShared(Since) == Other);
        EXPECT_FALSE(Holding(Old).empty()) << "the previous text is in no file";
        if (HasFailure())
            return;
    }
}

// A cut save's page has a second name, and another program renames its own file over the page
// while the open looks at the record: the page is then another file, whatever it holds (a text of
// its own, or the save's previous text), and the record's file, which its bytes prove (the cut
// write), stands under the second name. The record is that name's: the open of the page takes
// nothing of it, and the open of the second name puts a whole text back.
TEST_F(SaveProof, ARecordWhosePageIsReplacedDuringTheLookStaysWithThePagesOtherName) {
    const std::string Mirror = Folder.File("mirror.html"), Theirs = Folder.File("theirs.tmp");
    for (const std::string& Other : {PageText("another program's", 6000), Old}) {
        SCOPED_TRACE(Other == Old ? "their file holds the previous text"
                                  : "their file holds a text of its own");
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Old);
        ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
        {
            // On the volume as it numbers files: a second name has the page's number.
            TSaveSeam Cut;
            Cut.BytesLeft = int64_t(Old.size() + New.size() / 2);
            Cut.StopAtLimit = true;
            TSaveSeamScope Stop(Cut);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
        }
        TSaveSeam Replaces;
        Replaces.BeforeRecordRead = [&] {
            Write(Theirs, Other);
            MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING);
        };
        TSaveLeftovers Left;
        {
            TSaveSeamScope Scope(Replaces);
            Left = FindSaveLeftovers(Page, Bak);
        }
        ASSERT_TRUE(ReadShared(Page) == Other);
        EXPECT_FALSE(Named(Left.Stray, SaveSideName(Page, ".~save")))
            << "the second name's record taken for a stray";
        TSaveFailure Failure;
        EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Failure.Text();
        EXPECT_TRUE(ReadShared(Page) == Other) << "the other program's file was touched";
        const TSaveLeftovers Its = FindSaveLeftovers(Mirror, Bak);
        EXPECT_TRUE(Its.Checked) << "the second name finds no record of its cut save";
        EXPECT_TRUE(SettleSaveLeftovers(Its, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
        EXPECT_TRUE(ReadShared(Mirror) == Old) << "the second name holds no whole text";
    }
}

// As where a file is given a replaced page's number (above), but the page's texts are shorter than
// a block, and the file given the number is a person's. No shorter than the previous text and no
// longer than the new one, its length passes for a cut in the first block, whose checksum tells
// nothing of a part of it. It is the page moved only where its bytes prove it, byte for byte: under
// a name of its own, neither a text of its own nor the previous text with its first line changed is;
// and under a side name or a name a settling keeps texts under (which a kept copy of the previous
// text may take) no page is ever moved. The page's next open still finds the cut save and keeps
// what it names, and the page's next save leaves nothing under its side names.
TEST_F(SaveProof, AFileGivenAReplacedPagesNumberIsThePageMovedOnlyWhereItsBytesProveIt) {
    const std::string Prev = PageText("old", 529), Next = PageText("new", 4603),
                      Other = PageText("another program's", 1073), Own = PageText("the user's own", 600),
                      Later = PageText("later", 900), Edited = "<h1>Their title</h1>" + Prev.substr(20);
    TSaveSeamScope Scope(Volume.Seam);
    const std::pair<std::string, std::string> Cases[] = {
        {SaveSideName(Page, ".~keeping"), Own}, {SaveSideName(Page, ".~kept"), Prev},
        {SaveSideName(Page, ".~kept2"), Prev},  {Folder.File("notes.html"), Own},
        {Folder.File("notes.html"), Edited},
    };
    for (const auto& [Since, Holds] : Cases) {
        SCOPED_TRACE(Since + " holding " + std::to_string(Holds.size()) + " bytes");
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Volume.Takes.clear();
        Write(Page, Prev);
        {
            // Cut with the previous text whole in ".~old" and the page not yet written.
            TSaveSeam Cut = Volume.Seam;
            Cut.BytesLeft = int64_t(Prev.size());
            Cut.StopAtLimit = true;
            TSaveSeamScope Stop(Cut);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, Next, Bak, Failure), TSaveOutcome::Stopped);
        }
        ASSERT_NO_FATAL_FAILURE(ReplacePage(Other, Since, Holds));
        // The page now holds another program's text: the record is the page's, or, holding no text of
        // it, kept whole and named with what it names.
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        EXPECT_TRUE(SameFileName(Left.Record, SaveSideName(Page, ".~save")) ||
                    Named(Left.Stray, SaveSideName(Page, ".~save")))
            << "the cut save is left to no one";
        TSaveFailure Failure;
        SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure);
        ASSERT_EQ(SaveFileSafely(Page, Later, Bak, Failure), TSaveOutcome::Saved) << Failure.Text();
        ExpectNoSideFiles();
        EXPECT_TRUE(ReadShared(Page) == Later);
        EXPECT_FALSE(Holding(Holds).empty()) << "the user's file is in no file";
        EXPECT_FALSE(Holding(Other).empty()) << "the other program's text is in no file";
        EXPECT_FALSE(Holding(Prev).empty()) << "the previous text is in no file";
        if (HasFailure())
            return;
    }
}

// Under the page's own name, a file that holds neither text of a cut save in place is the save's
// cut write only where its bytes prove it: the new text's first bytes, byte for byte, up to where
// it holds the previous text. Such a cut (inside the first block, before or past the previous
// text's end) is told as part-written and kept whole before a text goes back; another program's
// file of such a length (a text of its own, or the previous text with its first line changed) is
// no part of the save's: it is opened as it is and never written, and what the record names is kept
// whole under names of its own and named.
TEST_F(SaveProof, AFileUnderThePagesNameIsACutWriteOnlyWhereItsBytesProveIt) {
    const std::string Prev = PageText("old", 529), Next = PageText("new", 4603),
                      Own = PageText("another program's", 600),
                      Edited = "<h1>Their title</h1>" + Prev.substr(20),
                      // An edit in the middle: the record names the new text's first bytes by the
                      // previous text's, all but the few the edit put in.
        Edit = Prev.substr(0, 100) + "<b>an edit</b>" + Prev.substr(100);
    struct TCase {
        const char* What;
        const std::string& New;
        int64_t Cut;       // bytes of the new text in the page when the save was cut
        std::string Since; // what another program then wrote into the page, or empty
    };
    const TCase Cases[] = {
        {"a cut before the previous text's end", Next, 300, ""},
        {"a cut past the previous text's end", Next, 1000, ""},
        {"an edit's cut after the edit", Edit, 300, ""},
        {"an edit's cut inside the edit", Edit, 105, ""},
        {"another program's text of its own", Next, 0, Own},
        {"another program's edit of the first line", Next, 0, Edited},
        {"another program's edit of the first line, beside an edit", Edit, 0, Edited},
        {"another program's edit where the edit went", Edit, 0,
         Prev.substr(0, 100) + "<i>theirs</i>" + Prev.substr(113)},
    };
    TSaveSeamScope Scope(Volume.Seam);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Prev);
        {
            TSaveSeam Cut = Volume.Seam;
            Cut.BytesLeft = int64_t(Prev.size()) + C.Cut;
            Cut.StopAtLimit = true;
            TSaveSeamScope Stop(Cut);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, C.New, Bak, Failure), TSaveOutcome::Stopped);
        }
        if (!C.Since.empty())
            Write(Page, C.Since);
        const std::string Holds = ReadShared(Page);
        ASSERT_TRUE(Holds != Prev && Holds != C.New);
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        TSaveFailure Failure;
        TSettleKept Kept;
        if (C.Since.empty()) {
            EXPECT_EQ(Left.File, TTextCheck::Damaged);
            EXPECT_TRUE(Left.ApartRecord.empty()) << "the save's cut write is not told as its own";
            EXPECT_FALSE(Left.Keep.empty()) << "the cut write is not kept before a text goes back";
            EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept))
                << Failure.Text();
            EXPECT_TRUE(ReadShared(Page) == Prev);
            EXPECT_TRUE(!Kept.FileText.empty() && ReadShared(Kept.FileText) == Holds)
                << "the cut write is not kept whole";
            continue;
        }
        EXPECT_FALSE(Left.ApartRecord.empty()) << "another program's file is told as the save's cut write";
        EXPECT_TRUE(Left.Keep.empty()) << "another program's file is told as part-written";
        EXPECT_FALSE(Left.Offers());
        SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept);
        EXPECT_TRUE(ReadShared(Page) == C.Since) << "another program's file was written";
        EXPECT_FALSE(Holding(Prev).empty()) << "the previous text is in no file";
        EXPECT_TRUE(Named(Kept.Strays, Holding(Prev).empty() ? "" : Holding(Prev)[0]))
            << "the previous text is named nowhere";
    }
}

// The record of a save with the most it names (a path at the longest a save makes, a text of as
// many blocks as the record names, its first bytes, and the lines a settling adds) stays within the
// length a record is read up to: a cut write in it is still found, told and put right.
TEST_F(SaveProof, TheLongestRecordIsStillReadWhole) {
    const std::string Folder0 = Folder.File("");
    const std::string Long =
        Folder0 + std::string(LongestMadePath - 9 - Folder0.size(), 'p') + ".html"; // room for ".~keeping"
    const std::string Backup = Long + ".bak", Record = SaveSideName(Long, ".~save");
    const std::string Big = PageText("old", 1 << 20), Bigger = PageText("new", (1 << 20) - 7);
    Write(Long, Big);
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Big.size() + Bigger.size() / 2);
        Cut.StopAtLimit = true;
        TSaveSeamScope Stop(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Long, Bigger, Backup, Failure), TSaveOutcome::Stopped);
    }
    const TSaveLeftovers Left = FindSaveLeftovers(Long, Backup);
    ASSERT_TRUE(Left.Checked) << "the record is not read";
    EXPECT_FALSE(Left.Keep.empty()) << "the cut write is not told";
    size_t Longest = 0;
    TSaveSeam Looks;
    Looks.OnSettleStep = [&](int) { Longest = std::max(Longest, ReadShared(Record).size()); };
    TSaveSeamScope Scope(Looks);
    TSaveFailure Failure;
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
    EXPECT_TRUE(ReadShared(Long) == Big);
    EXPECT_GT(Longest, 10000u);
    EXPECT_LE(Longest, 16384u - 2048) << Longest << " bytes leave too little room for a settling's lines";
}

// A save of an edit names the new text's first bytes by the previous text's, all but those the
// edit put in: on a disk with room for one copy of a page and a record of a disk page (4 KB), the
// record of a few letters typed into a long page still fits that page.
TEST_F(SaveProof, TheRecordOfAnEditFitsADiskPage) {
    const std::string Long = PageText("a long page", 204799);
    const std::string Record = SaveSideName(Page, ".~save");
    for (const std::string& Edited : {"abc" + Long, Long.substr(0, 2000) + "abc" + Long.substr(2000),
                                      Long.substr(0, 2000) + Long.substr(2003)}) {
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Long);
        size_t Size = 0;
        TSaveSeam Looks;
        Looks.OnStep = [&](TSaveStep) {
            Size = ReadShared(Record).size();
            return false;
        };
        TSaveSeamScope Scope(Looks);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, Edited, Bak, Failure), TSaveOutcome::Stopped);
        EXPECT_GT(Size, 0u);
        EXPECT_LE(Size, 4096u - 512) << "the record leaves too little room in its disk page";
    }
}

// Killed between the record's line that the copy goes and its removal: the next open knows the
// copy for the save's own by its bytes and removes it, saying nothing of a stranger's file.
TEST_F(SaveProof, ACopyLeftByAKillBetweenItsGoneLineAndItsRemovalIsTheSavesOwn) {
    const std::string OldCopy = SaveSideName(Page, ".~old");
    Write(Page, Old);
    ASSERT_TRUE(SaveKilledAt(Page, New, "", Volume.Seam, [&](TFileCall Call, const std::string& File) {
        return Call == TFileCall::Remove && SameFileName(File, OldCopy);
    }));
    TSaveSeamScope Scope(Volume.Seam);
    ASSERT_TRUE(ReadShared(OldCopy) == Old);
    const TSaveLeftovers Left = FindSaveLeftovers(Page, "");
    EXPECT_FALSE(Named(Left.Stray, OldCopy)) << "the save's own copy is taken for a stranger's";
    TSaveFailure Failure;
    TSettleKept Kept;
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(Kept.Strays.empty());
    EXPECT_TRUE(ReadShared(Page) == New);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"page.html"});
}

// A file beside the page whose name merely looks like a short side name is never read, and a file
// under a record's name that is longer than a record is not read as one: a save and an open beside
// them read nothing of them.
TEST_F(SaveProof, FilesThatAreNoRecordsAreNotRead) {
    const std::string Video = Folder.File("~holiday.vids"), Long = Folder.File("~0123ABCDs");
    for (const std::string& Name : {Video, Long}) {
        const HANDLE H = CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(H, INVALID_HANDLE_VALUE);
        const std::string Head = "ZEL save record\r\n";
        DWORD Done = 0;
        WriteFile(H, Head.data(), DWORD(Head.size()), &Done, nullptr);
        LARGE_INTEGER End{};
        End.QuadPart = 64 << 20;
        SetFilePointerEx(H, End, nullptr, FILE_BEGIN);
        SetEndOfFile(H);
        CloseHandle(H);
    }
    Write(Page, Old);
    std::vector<std::string> Reads;
    TSaveSeam Seam;
    Seam.AtFileCall = [&](TFileCall Call, const std::string& File) {
        if (Call == TFileCall::Read && (SameFileName(File, Video) || SameFileName(File, Long)))
            Reads.push_back(File);
    };
    {
        TSaveSeamScope Scope(Seam);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_FALSE(FindSaveLeftovers(Page, Bak).Any());
    }
    EXPECT_TRUE(Reads.empty()) << Reads.size() << " reads, the first of " << Reads.front();
    EXPECT_TRUE(ReadShared(Page) == New);
}

// A side file is a second name of the page only where, both open at once, they are one file with
// more than one name and the same bytes: a person's copy of the page's own bytes that the volume
// gives the page's number is kept whole and named, while a true second name goes.
TEST_F(SaveProof, ACopyWithThePagesNumberIsNoSecondNameOfIt) {
    const std::string Copy = SaveSideName(Page, ".~old"), Link = SaveSideName(Page, ".~new");
    Write(Page, Old);
    Write(Copy, Old);
    ASSERT_TRUE(CreateHardLinkA(Link.c_str(), Page.c_str(), nullptr));
    Volume.Take(Copy, Page);
    Volume.Take(Link, Page);
    TSaveSeamScope Scope(Volume.Seam);
    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    EXPECT_TRUE(Named(Left.Stray, Copy)) << "the copy was taken for the page";
    EXPECT_FALSE(Named(Left.Scratch, Copy));
    EXPECT_TRUE(Named(Left.Scratch, Link)) << "the second name was not taken for the page";
    TSaveFailure Failure;
    TSettleKept Kept;
    SettleSaveLeftovers(Left, TLeftoverChoice::KeepFile, Failure, &Kept);
    EXPECT_FALSE(Exists(Link)) << "the second name stays";
    const std::vector<std::string> Files = Holding(Old);
    ASSERT_EQ(Files.size(), 2u) << "the person's copy was removed";
    EXPECT_TRUE(Named(Files, Page));
    const std::string Kept0 = SameFileName(Files[0], Page) ? Files[1] : Files[0];
    EXPECT_TRUE(Named(Kept.Strays, Kept0)) << Kept0 << " is named nowhere";
    EXPECT_TRUE(ReadShared(Page) == Old);
}

// Another program renames its file over a page cut while its new text went in, as the open looks
// for the cut save, and the page's body stays under its second name. The record is not the file
// that now stands under the page's name, whatever that file holds (here, a text no longer than the
// first block, in which only the new text's first bytes tell a cut write): that file is never
// written, and the open of the second name, a cut inside that block, finds the save and puts the
// previous text back there.
TEST_F(SaveProof, AFileRenamedOverThePageAsTheOpenLooksIsNotTakenForItsCutWrite) {
    const std::string Mirror = Folder.File("mirror.html"), Theirs = Folder.File("theirs.tmp");
    const std::string Small = PageText("old", 1000), Longer = PageText("new", 3000),
                      Other = PageText("other", 2000);
    Write(Page, Small);
    ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Small.size() + 1500);
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, Longer, "", Failure), TSaveOutcome::Stopped);
    }
    ASSERT_TRUE(ReadShared(Mirror) != Small && ReadShared(Mirror) != Longer);
    TSaveSeam Others;
    bool Renamed = false;
    Others.BeforeRecordRead = [&] {
        if (Renamed)
            return;
        Write(Theirs, Other);
        Renamed = MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    };
    TSaveLeftovers Left;
    {
        TSaveSeamScope Scope(Others);
        Left = FindSaveLeftovers(Page);
    }
    ASSERT_TRUE(Renamed);
    TSaveFailure Failure;
    SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure);
    EXPECT_TRUE(ReadShared(Page) == Other) << "the other program's file was written as the page";
    const TSaveLeftovers Its = FindSaveLeftovers(Mirror);
    ASSERT_TRUE(Its.Checked) << "the page's body under its second name does not find its save";
    EXPECT_TRUE(SettleSaveLeftovers(Its, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
    EXPECT_TRUE(ReadShared(Mirror) == Small);
    EXPECT_TRUE(ReadShared(Page) == Other);
}

// The strong checksum is SHA-256: the standard's own examples, fed whole and a byte at a time.
TEST(SaveStrongChecksum, IsSha256) {
    const struct {
        std::string Text, Digest;
    } Cases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {std::string(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    for (const bool Portable : {false, true})
        for (const auto& C : Cases) {
            TSha256 Whole(Portable), Bytes(Portable);
            Whole.Add(C.Text.data(), C.Text.size());
            for (char B : C.Text)
                Bytes.Add(&B, 1);
            EXPECT_EQ(Whole.HexDigest(), C.Digest) << C.Text.size() << (Portable ? " portable" : "");
            EXPECT_EQ(Bytes.HexDigest(), C.Digest) << C.Text.size() << (Portable ? " portable" : "");
        }
}

// The processor's instructions and the portable code agree on every length around a block's edges
// and on a long text fed in uneven pieces; the test machine has the instructions.
TEST(SaveStrongChecksum, InstructionsAgreeWithPortableCode) {
    ASSERT_TRUE(TSha256::HasInstructions());
    std::string Text(300000, '\0');
    uint32_t Seed = 2463534242u;
    for (char& C : Text) {
        Seed ^= Seed << 13, Seed ^= Seed >> 17, Seed ^= Seed << 5;
        C = char(Seed);
    }
    for (size_t Length = 0; Length <= 200; ++Length) {
        TSha256 Fast, Portable(true);
        Fast.Add(Text.data(), Length);
        Portable.Add(Text.data(), Length);
        ASSERT_EQ(Fast.HexDigest(), Portable.HexDigest()) << Length;
    }
    TSha256 Fast, Portable(true);
    for (size_t At = 0, Step = 1; At < Text.size(); At += Step, Step = Step * 7 % 1999 + 1) {
        Fast.Add(Text.data() + At, std::min(Step, Text.size() - At));
        Portable.Add(Text.data() + At, std::min(Step, Text.size() - At));
    }
    EXPECT_EQ(Fast.HexDigest(), Portable.HexDigest());
}

} // namespace

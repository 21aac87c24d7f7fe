// The last windows of the file writer's save: a whole new text cut before anything else happened,
// a second name of the page, a putting-back while another program writes, a side file held or
// planted, a folder moved after a cut, and a save cut with only its tidying left. Each case
// reproduces one window and checks what every name holds afterwards, and that the words are true.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

bool Has(const std::string& Text, const std::string& Part) {
    return Text.find(Part) != std::string::npos;
}

class SafeSaveWindows : public ::testing::Test {
protected:
    TempFolder Folder;
    std::string Page = Folder.File("page.html");
    std::string Bak = Folder.File("page.~ht");
    const std::string OldText = PageText("old", 5000);
    const std::string NewText = PageText("new", 7000);
    const std::string ThirdText = PageText("third", 6000);
    const std::string OldBackup = "the backup before";

    void Clear() {
        for (const std::string& N : Folder.Names()) {
            SetFileAttributesA(Folder.File(N).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(Folder.File(N).c_str());
        }
    }
    // The names beside the page that hold the text whole.
    std::vector<std::string> Holding(const std::string& Text) const {
        std::vector<std::string> Out;
        for (const std::string& N : Folder.Names())
            if (Read(Folder.File(N)) == Text)
                Out.push_back(N);
        return Out;
    }
    // The page holds OldText, and a save of NewText is cut once Extra bytes of it went in: the copy of
    // the previous text is whole beside the page, and the page is a mix.
    void CutWhileTheNewTextGoesIn(int64_t Extra) {
        Write(Page, OldText);
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(OldText.size()) + Extra;
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
    }
    // A record as a save of the given way leaves it, with the steps it reached.
    void PlantRecord(SaveFiles::TSaveWay Way, bool HasOld, const SaveFiles::TTextMark& New,
                     const std::vector<TSaveStep>& Steps, const std::string& Backup = "") {
        SaveFiles::TSaveRecord R;
        R.Way = Way;
        R.File = Page;
        R.Backup = Backup;
        R.HasOld = HasOld;
        R.Old = SaveFiles::MarkOf(OldText);
        R.New = New;
        std::string Text = SaveFiles::RecordHead(R);
        for (TSaveStep S : Steps)
            Text += SaveFiles::StepLine(S);
        Write(SaveSideName(Page, ".~save"), Text);
    }
};

// The save cut right after the last byte of its new text, before it goes on: the record named that
// text before any of it was written, so the next open finds it whole wherever it is, and neither
// the open nor the engine's writers remove it or write over it. So too a record that an earlier
// build left before it knew the new text: what it cannot check is kept whole and named.
TEST_F(SafeSaveWindows, ANewTextCutBeforeItsMarkIsFoundWholeAndKept) {
    struct TCase {
        const char* What;
        bool Exists;
        bool Backup;
    };
    for (const TCase& C : {TCase{"in place, with a backup", true, true}, TCase{"in place", true, false},
                           TCase{"a new file", false, false}})
        for (bool Engine : {false, true}) {
            const std::string What =
                std::string(C.What) + (Engine ? ", the engine's writer" : ", the editor");
            Clear();
            if (C.Exists)
                Write(Page, OldText);
            if (C.Backup)
                Write(Bak, OldBackup);
            {
                TSaveSeam Seam;
                Seam.AfterNewText = [] { return false; };
                TSaveSeamScope Scope(Seam);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Page, NewText, C.Backup ? Bak : "", Failure), TSaveOutcome::Stopped)
                    << What;
            }
            const TSaveLeftovers Left = FindSaveLeftovers(Page, C.Backup ? Bak : "");
            ASSERT_TRUE(Left.Checked) << What;
            ASSERT_FALSE(Left.NewText.empty()) << What << ": the whole new text is not found";
            EXPECT_TRUE(Read(Left.NewText) == NewText) << What;
            EXPECT_TRUE(Left.Stray.empty() && Left.Unchecked.empty()) << What;
            EXPECT_EQ(Left.File, C.Exists ? TTextCheck::NewText : TTextCheck::Missing) << What;
            TSaveFailure Failure;
            if (Engine) {
                // The engine's writers keep the newest whole text, and the previous one as the backup.
                EXPECT_TRUE(SettleEarlierSave(Page, TEarlierSave::KeepNewest, Failure, C.Backup ? Bak : ""))
                    << What << ": " << Failure.Text();
            } else {
                TSettleKept Kept;
                EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept))
                    << What << ": " << Failure.Text();
            }
            EXPECT_TRUE(Read(Page) == NewText) << What;
            if (C.Backup) {
                EXPECT_TRUE(Read(Bak) == OldText) << What;
            }
            EXPECT_FALSE(FindSaveLeftovers(Page, C.Backup ? Bak : "").Any()) << What;
        }

    // An earlier build's record made before the new text was written: a first save's ".~new"
    // holding a text no mark of the record knows is kept whole under a name of its own, and named.
    Clear();
    Write(SaveSideName(Page, ".~new"), NewText);
    PlantRecord(SaveFiles::TSaveWay::NewFile, false, SaveFiles::kMarkToCome, {});
    const TSaveLeftovers Left = FindSaveLeftovers(Page);
    ASSERT_EQ(Left.Stray.size(), 1u);
    TSaveFailure Failure;
    TSettleKept Kept;
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
    ASSERT_EQ(Kept.Strays.size(), 1u);
    EXPECT_TRUE(Read(Kept.Strays[0]) == NewText);
    EXPECT_EQ(Holding(NewText), std::vector<std::string>{"page.html.~kept"});
    EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
}

// A page with a second name (a hard link), cut while its body takes the new text: the body is the
// page's own file, so the next open puts one whole text into it whatever the answer, the mix is
// kept whole beside it, and page and link stay one file holding the same whole text.
TEST_F(SafeSaveWindows, ASecondNameOfThePageHoldsAWholeTextAfterACutAndStaysThePage) {
    const std::string Mirror = Folder.File("mirror.html");
    for (TLeftoverChoice Choice : {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld}) {
        Clear();
        Write(Page, OldText);
        ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
        {
            TSaveSeam Seam;
            Seam.BytesLeft = int64_t(OldText.size()) + 2000;
            Seam.StopAtLimit = true;
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
        }
        const std::string Mix = Read(Mirror);
        ASSERT_TRUE(Mix != OldText && Mix != NewText);
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        ASSERT_TRUE(Left.Checked);
        EXPECT_EQ(Left.File, TTextCheck::Damaged);
        TSaveFailure Failure;
        TSettleKept Kept;
        ASSERT_TRUE(SettleSaveLeftovers(Left, Choice, Failure, &Kept)) << Failure.Text();
        EXPECT_EQ(SameFile(Page, Mirror), std::optional<bool>(true)) << "page and link are two files";
        EXPECT_TRUE(Read(Page) == OldText);
        EXPECT_TRUE(Read(Mirror) == OldText) << "the second name holds a mix";
        EXPECT_TRUE(Read(Kept.FileText) == Mix);
        // The next save reaches both names.
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_TRUE(Read(Mirror) == NewText);
        EXPECT_EQ(SameFile(Page, Mirror), std::optional<bool>(true));
    }
}

// The backup cannot be replaced (a viewer holds it without sharing its deletion) while another
// program that holds the page for writing has written its own text into it: the save puts no
// previous text back over that text, and says where each text is.
TEST_F(SafeSaveWindows, APuttingBackNeverWritesOverWhatAnotherProgramWrote) {
    Write(Page, OldText);
    Write(Bak, OldBackup);
    TSaveFailure Failure;
    TSaveOutcome Outcome;
    {
        THandleGuard Writer(CreateFileA(Page.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
        THandleGuard Viewer(CreateFileA(Bak.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Writer.Valid() && Viewer.Valid());
        TSaveSeam Seam;
        Seam.OnStep = [&](TSaveStep S) {
            if (S == TSaveStep::NewWritten) {
                DWORD Done = 0;
                SetFilePointer(Writer.Get(), 0, nullptr, FILE_BEGIN);
                WriteFile(Writer.Get(), ThirdText.data(), DWORD(ThirdText.size()), &Done, nullptr);
                SetEndOfFile(Writer.Get());
            }
            return true;
        };
        TSaveSeamScope Scope(Seam);
        Outcome = SaveFileSafely(Page, NewText, Bak, Failure);
    }
    ASSERT_EQ(Outcome, TSaveOutcome::Failed);
    EXPECT_TRUE(Read(Page) == ThirdText) << "the other program's text was written over";
    EXPECT_TRUE(Read(Bak) == OldBackup);
    const std::string Text = Failure.Text();
    EXPECT_TRUE(Has(Text, "The file holds what the other program wrote.")) << Text;
    EXPECT_FALSE(Has(Text, "left as")) << Text;
    ASSERT_FALSE(Failure.KeptOld.empty()) << Text;
    EXPECT_TRUE(Read(Failure.KeptOld) == OldText) << Text;
}

// A program (a virus checker, an indexer, a sync tool) opens a side file for reading without
// sharing its deletion the moment it appears, at every step of a save: the page's name is never
// empty, it holds a whole text, and a failure that says the page was left as it was is true.
TEST_F(SafeSaveWindows, ASideFileHeldAtAnyStepNeverLeavesThePagesNameEmpty) {
    const TSaveStep Steps[] = {TSaveStep::FileHeld,     TSaveStep::CopyMade,   TSaveStep::CopyInPlace,
                               TSaveStep::NewWritten,   TSaveStep::BackupMade, TSaveStep::Replaced,
                               TSaveStep::BackupInPlace};
    for (bool WithBackup : {false, true})
        for (TSaveStep At : Steps)
            for (const char* Suffix : {".~own", ".~old", ".~bak"}) {
                const std::string What =
                    std::string(SaveStepName(At)) + ", " + Suffix + (WithBackup ? ", with a backup" : "");
                Clear();
                Write(Page, OldText);
                if (WithBackup)
                    Write(Bak, OldBackup);
                const std::string Side = SaveSideName(Page, Suffix);
                THandleGuard Reader;
                bool NameEmpty = false;
                TSaveSeam Seam;
                Seam.OnStep = [&](TSaveStep S) {
                    NameEmpty = NameEmpty || !Exists(Page);
                    if (S == At && !Reader.Valid())
                        Reader.Reset(CreateFileA(Side.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                 0, nullptr));
                    return true;
                };
                TSaveFailure Failure;
                TSaveOutcome Outcome;
                {
                    TSaveSeamScope Scope(Seam);
                    Outcome = SaveFileSafely(Page, NewText, WithBackup ? Bak : "", Failure);
                }
                EXPECT_FALSE(NameEmpty) << What;
                ASSERT_TRUE(Exists(Page)) << What << ": " << Failure.Text();
                const std::string Holds = Read(Page);
                EXPECT_TRUE(Holds == OldText || Holds == NewText) << What;
                if (Outcome == TSaveOutcome::Saved) {
                    EXPECT_TRUE(Holds == NewText) << What;
                }
                const std::string Text = Failure.Text();
                if (Outcome == TSaveOutcome::Failed && Has(Text, "left as")) {
                    EXPECT_TRUE(Holds == OldText && (!WithBackup || Read(Bak) == OldBackup))
                        << What << ": " << Text;
                }
                Reader.Close();
                // Once the reader lets go, the next save settles what is left and saves.
                EXPECT_EQ(
                    SaveFileSafely(Page, ThirdText, WithBackup ? Bak : "", Failure, TEarlierSave::KeepNewest),
                    TSaveOutcome::Saved)
                    << What << ": " << Failure.Text();
            }
}

// A ".~own" beside the page that is a second name of another file holding the page's previous
// text, with a record of a save through a second name (an earlier build's) or of this build's: it
// is never taken for the page's body, so the page never becomes that other file, and no later save
// writes into it.
TEST_F(SafeSaveWindows, ASideFileThatIsAnotherFilesNameIsNeverTakenForThePage) {
    const std::string Index = Folder.File("index.html");
    const SaveFiles::TSaveWay Ways[] = {SaveFiles::TSaveWay::Link, SaveFiles::TSaveWay::InPlace};
    for (SaveFiles::TSaveWay Way : Ways)
        for (TLeftoverChoice Choice : {TLeftoverChoice::TakeNew, TLeftoverChoice::TakeOld}) {
            Clear();
            Write(Page, OldText);
            Write(Index, OldText);
            ASSERT_TRUE(CreateHardLinkA(SaveSideName(Page, ".~own").c_str(), Index.c_str(), nullptr));
            PlantRecord(Way, true, SaveFiles::MarkOf(NewText),
                        {TSaveStep::FileHeld, TSaveStep::CopyMade, TSaveStep::CopyInPlace});
            const TSaveLeftovers Left = FindSaveLeftovers(Page);
            TSaveFailure Failure;
            TSettleKept Kept;
            EXPECT_TRUE(SettleSaveLeftovers(Left, Choice, Failure, &Kept)) << Failure.Text();
            EXPECT_NE(SameFile(Page, Index), std::optional<bool>(true)) << "the page became index.html";
            EXPECT_TRUE(Read(Page) == OldText);
            ASSERT_EQ(Kept.Strays.size(), 1u);
            EXPECT_EQ(SameFile(Kept.Strays[0], Index), std::optional<bool>(true));
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
            EXPECT_TRUE(Read(Index) == OldText) << "a save of the page wrote into index.html";
        }
}

// The folder is moved, or copied, after a cut save: the record and its side files came with it and
// are read where they stand, so the next open offers both whole texts and the page can be saved.
TEST_F(SafeSaveWindows, AFolderMovedOrCopiedAfterACutIsSettledWhereItStands) {
    for (bool Copied : {false, true}) {
        const std::string Site = Folder.File(Copied ? "site-copied" : "site-moved"),
                          There = Folder.File(Copied ? "there-copied" : "there-moved");
        CreateDirectoryA(Site.c_str(), nullptr);
        const std::string From = Site + "\\page.html";
        Write(From, OldText);
        Write(Site + "\\page.~ht", OldBackup);
        {
            TSaveSeam Seam;
            Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::NewWritten; };
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(From, NewText, Site + "\\page.~ht", Failure), TSaveOutcome::Stopped);
        }
        if (Copied) {
            CreateDirectoryA(There.c_str(), nullptr);
            for (const std::string& N : TempFolder::NamesIn(Site))
                ASSERT_TRUE(CopyFileA((Site + "\\" + N).c_str(), (There + "\\" + N).c_str(), TRUE));
        } else {
            ASSERT_TRUE(MoveFileA(Site.c_str(), There.c_str()));
        }
        const std::string To = There + "\\page.html", ToBak = There + "\\page.~ht";
        const TSaveLeftovers Left = FindSaveLeftovers(To, ToBak);
        ASSERT_TRUE(Left.Checked) << Left.Cause;
        EXPECT_TRUE(Left.Unchecked.empty() && Left.Stray.empty());
        EXPECT_TRUE(Left.Offers());
        TSaveFailure Failure;
        EXPECT_FALSE(SettleEarlierSave(To, TEarlierSave::Refuse, Failure, ToBak));
        EXPECT_TRUE(Has(Failure.Cause(), "open the file again")) << Failure.Cause();
        ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Failure.Text();
        EXPECT_TRUE(Read(To) == NewText);
        EXPECT_TRUE(Read(ToBak) == OldText);
        EXPECT_EQ(TempFolder::NamesIn(There), (std::vector<std::string>{"page.html", "page.~ht"}));
        ASSERT_EQ(SaveFileSafely(To, ThirdText, ToBak, Failure), TSaveOutcome::Saved) << Failure.Text();
        if (Copied) {
            // The folder it was copied from settles on its own.
            ASSERT_TRUE(SettleSaveLeftovers(FindSaveLeftovers(From, Site + "\\page.~ht"),
                                            TLeftoverChoice::TakeOld, Failure))
                << Failure.Text();
            EXPECT_TRUE(Read(From) == OldText);
            EXPECT_TRUE(Read(To) == ThirdText);
        }
    }
}

// Files under the names of a save's side files that no record vouches for (planted, or beside a
// record that does not hold together): a save says what they are and what to do, without calling
// them an unfinished save; the open that advice sends to keeps them whole under names of their own
// and names them; and the page can then be saved.
TEST_F(SafeSaveWindows, FilesNoRecordVouchesForAreKeptNamedAndStopNoSaveForGood) {
    for (bool BrokenRecord : {false, true}) {
        Clear();
        Write(Page, OldText);
        const std::string Planted = SaveSideName(Page, ".~old");
        Write(Planted, ThirdText);
        if (BrokenRecord)
            Write(SaveSideName(Page, ".~save"), "ZEL save record\r\nway: in pla");
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
        const std::string Cause = Failure.Cause();
        EXPECT_FALSE(Has(Cause, "did not finish")) << Cause;
        EXPECT_TRUE(Has(Cause, "page.html.~old")) << Cause;
        EXPECT_TRUE(Has(Cause, "open the file again")) << Cause;
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        TSettleKept Kept;
        ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
        ASSERT_EQ(Kept.Strays.size(), BrokenRecord ? 2u : 1u);
        EXPECT_TRUE(Read(Kept.Strays.back()) == ThirdText);
        EXPECT_TRUE(Read(Page) == OldText);
        EXPECT_FALSE(FindSaveLeftovers(Page).Any());
        EXPECT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_TRUE(Read(Page) == NewText);
    }
}

// The words of the failures the reading found untrue or unhelpful.
TEST_F(SafeSaveWindows, EveryFailureNamesTheFileItIsAbout) {
    // A page another program holds so that it cannot be written: the failure names the page, and
    // the save leaves nothing beside it.
    Write(Page, OldText);
    {
        THandleGuard Holder(
            CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Holder.Valid());
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
        EXPECT_EQ(Failure.File, Page);
        EXPECT_FALSE(Has(Failure.Text(), ".~")) << Failure.Text();
        EXPECT_TRUE(Has(Failure.Text(), "The file was left as it was.")) << Failure.Text();
    }
    EXPECT_TRUE(Read(Page) == OldText);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"page.html"});

    // A side file another program holds so that it cannot be read is named as such, with advice
    // that works once that program lets go, and is not called an unfinished save.
    const std::string Side = SaveSideName(Page, ".~old");
    Write(Side, ThirdText);
    {
        THandleGuard Holder(CreateFileA(Side.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Holder.Valid());
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
        const std::string Cause = Failure.Cause();
        EXPECT_TRUE(Has(Cause, "\"" + Side + "\" beside it could not be read")) << Cause;
        EXPECT_TRUE(Has(Cause, "once no other program holds that file, save again")) << Cause;
        EXPECT_FALSE(Has(Cause, "did not finish") || Has(Cause, "open the file again")) << Cause;
    }
    EXPECT_TRUE(Read(Side) == ThirdText);
    DeleteFileA(Side.c_str());

    // A name taken by another file is named.
    TSaveFailure Taken;
    Taken.Error = ERROR_ALREADY_EXISTS;
    Taken.Doing = "keep a copy";
    Taken.File = Folder.File("page.html.~kept");
    EXPECT_TRUE(Has(Taken.Text(), "page.html.~kept")) << Taken.Text();
}

// What a later save or an engine tool says of what a cut save left names only what happened: a
// page the cut write left mixed, with no other program about, is not said to be another program's
// doing; a save that ended (and said so) is not called unfinished.
TEST_F(SafeSaveWindows, TheWordsOfALaterSaveNameOnlyWhatHappened) {
    for (const bool Tool : {false, true}) {
        SCOPED_TRACE(Tool ? "an engine tool" : "the next save");
        auto said = [&] {
            TSaveFailure Failure;
            if (Tool)
                EXPECT_FALSE(SettleEarlierSave(Page, TEarlierSave::Refuse, Failure, ToolBackupName(Page)));
            else
                EXPECT_EQ(SaveFileSafely(Page, ThirdText, "", Failure), TSaveOutcome::Failed);
            return Failure.Text();
        };
        // Cut while the new text went in: the page is mixed.
        Clear();
        ASSERT_NO_FATAL_FAILURE(CutWhileTheNewTextGoesIn(2000));
        const std::string Mixed = said();
        EXPECT_FALSE(Has(Mixed, "another program")) << Mixed;
        EXPECT_TRUE(Has(Mixed, "did not finish")) << Mixed;
        EXPECT_TRUE(Has(Mixed, "holds neither")) << Mixed;

        // Ended, with its copy held by a program that lets no one read it.
        Clear();
        Write(Page, OldText);
        {
            TSaveSeam Seam;
            Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::Ended; };
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
        }
        const std::string Copy = SaveSideName(Page, ".~old");
        THandleGuard Holder(CreateFileA(Copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Holder.Valid());
        const std::string Ended = said();
        EXPECT_FALSE(Has(Ended, "did not finish")) << Ended;
        EXPECT_TRUE(Has(Ended, "ended")) << Ended;
        EXPECT_TRUE(Has(Ended, Copy)) << Ended;
    }
}

// A save cut with only its tidying left (the record says it ended), after which another program
// wrote the page: the save had finished, so nothing offers its previous text over the newer one,
// and the settling leaves the page as it is and takes only the save's copies away.
TEST_F(SafeSaveWindows, ASaveCutAfterItEndedLeavesAnotherProgramsLaterTextAlone) {
    for (bool Engine : {false, true}) {
        Clear();
        Write(Page, OldText);
        {
            TSaveSeam Seam;
            Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::Ended; };
            TSaveSeamScope Scope(Seam);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped);
        }
        Write(Page, ThirdText);
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        EXPECT_TRUE(Left.Finished);
        EXPECT_FALSE(Left.Offers());
        EXPECT_TRUE(Left.Keep.empty());
        TSaveFailure Failure;
        if (Engine)
            EXPECT_TRUE(SettleEarlierSave(Page, TEarlierSave::Refuse, Failure)) << Failure.Text();
        else
            EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
        EXPECT_TRUE(Read(Page) == ThirdText);
        EXPECT_EQ(Folder.Names(), std::vector<std::string>{"page.html"});
    }
}

// A settling that has put a whole text into the page and then cannot take a copy away (a virus
// checker holds it without sharing its deletion) says what the page now holds, never that it was
// left as it was: the editor's open answered, and the engine's writer that settles before its own
// save.
TEST_F(SafeSaveWindows, ASettlingThatFailsAfterItsWriteSaysWhatThePageHolds) {
    for (const bool Engine : {false, true}) {
        SCOPED_TRACE(Engine ? "the engine settles" : "the open takes the previous text");
        Clear();
        ASSERT_NO_FATAL_FAILURE(CutWhileTheNewTextGoesIn(3000));
        const std::string Copy = SaveSideName(Page, ".~old");
        ASSERT_TRUE(Read(Copy) == OldText);
        THandleGuard Holder;
        TSaveSeam Seam;
        Seam.OnSettleStep = [&](int Step) {
            if (Step == 4)
                Holder.Reset(CreateFileA(Copy.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        };
        TSaveFailure Failure;
        bool Settled = false;
        {
            TSaveSeamScope Scope(Seam);
            Settled = Engine
                          ? SaveFileSafely(Page, ThirdText, "", Failure, TEarlierSave::KeepNewest) ==
                                TSaveOutcome::Saved
                          : SettleSaveLeftovers(FindSaveLeftovers(Page), TLeftoverChoice::TakeOld, Failure);
        }
        ASSERT_TRUE(Holder.Valid());
        EXPECT_FALSE(Settled);
        EXPECT_TRUE(Read(Page) == OldText);
        const std::string Says = Failure.Text();
        EXPECT_TRUE(Has(Says, "The file holds the previous text of that save.")) << Says;
        EXPECT_FALSE(Has(Says, "left as")) << Says;
        Holder.Close();
        // Once let go, the next settling takes the copy and the record away; the cut page's mix stays
        // kept whole beside the page, where the first settling put it.
        TSaveFailure Next;
        EXPECT_TRUE(SettleEarlierSave(Page, TEarlierSave::Refuse, Next)) << Next.Text();
        EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"page.html", "page.html.~kept"}));
        EXPECT_TRUE(Read(Page) == OldText);
    }
}

} // namespace

// Names of files as the file system takes them, and the names a save makes
// beside a page: two names are one only where the file system keeps one file,
// and a page the program may use can always be saved, however near its path
// comes to the limit.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveSideNames.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// The names are bytes of code page 1252; on a system of code page 1251 the same
// bytes are Cyrillic letters, and every pair keeps its answer there.
TEST(FileName, TwoNamesAreOneOnlyWhereTheFileSystemKeepsOneFile) {
    const struct {
        const char* A;
        const char* B;
        bool Same;
    } Cases[] = {
        {"page.html", "PAGE.HTML", true},
        {"C:\\Web\\Caf\xE9.html", "c:\\web\\CAF\xC9.HTML", true},
        {"\xE6sop.html", "\xC6SOP.HTML", true},
        {"a.txt", "b.txt", false},
        // A linguistic comparison takes each of these for one name; the file
        // system keeps two files.
        {"Stra\337e.html", "Strasse.html", false},
        {"\xC6sop.html", "AEsop.html", false},
        {"soft\xADhyphen.html", "softhyphen.html", false},
        {"page.html", "page.html ", false},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(SameFileName(C.A, C.B), C.Same) << C.A << " / " << C.B;
        EXPECT_EQ(SameFileName(C.B, C.A), C.Same) << C.B << " / " << C.A;
        EXPECT_EQ(FileNameKey(C.A) == FileNameKey(C.B), C.Same) << C.A << " / " << C.B;
    }
}

// A sentence names several files as it names one, each between quotes.
TEST(FileName, SeveralNamesReadAsASentence) {
    const struct {
        std::vector<std::string> Names;
        const char* Shown;
    } Cases[] = {
        {{}, ""},
        {{"a.html"}, "\"a.html\""},
        {{"a.html", "b.html"}, "\"a.html\" and \"b.html\""},
        {{"a.html", "b.html", "c.html"}, "\"a.html\", \"b.html\" and \"c.html\""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ShownFileNames(C.Names), C.Shown);
}

// The folder "\\?\" lets a test make where the code-page calls stop at 248
// characters.
std::string MakeFolderOfLength(const std::string& Base, size_t Length) {
    std::string Folder = Base + "\\" + std::string(Length - Base.size() - 1, 'd');
    const std::wstring Wide(Folder.begin(), Folder.end());
    CreateDirectoryW((L"\\\\?\\" + Wide).c_str(), nullptr);
    return Folder;
}

// Every side a save and its settling name, and kept copies numbered beyond the first.
std::vector<std::string> Suffixes() {
    std::vector<std::string> Out;
    for (const SaveFiles::TSideLetter& L : SaveFiles::kSideLetters)
        Out.push_back(L.Suffix);
    Out.push_back(std::string(SaveFiles::kKept) + "2");
    Out.push_back(std::string(SaveFiles::kKept) + "17");
    return Out;
}
const std::vector<std::string> kSuffixes = Suffixes();

// Every side name of a page the program may use fits the limit, stands in the
// page's folder, and is its own: no two sides of a page share a name, nor does
// a side take the page's. A spelling of the page in other letter case finds the
// same sides.
TEST(SaveNames, EverySideNameOfAUsablePageFitsBesideIt) {
    const std::string Base = "C:\\web";
    for (const std::string Leaf : {"page.html", "a.htm", "index-of-everything.html"})
        for (size_t Length = 230; Length <= LongestMadePath; ++Length) {
            const std::string Folder = Base + "\\" + std::string(Length - Leaf.size() - Base.size() - 2, 'd');
            const std::string Page = Folder + "\\" + Leaf;
            ASSERT_EQ(Page.size(), Length);
            std::set<std::wstring> Seen{FileNameKey(Page)};
            for (const std::string& Suffix : kSuffixes) {
                const std::string Side = SaveSideName(Page, Suffix.c_str());
                SCOPED_TRACE(Page + " " + Suffix + " -> " + Side);
                EXPECT_LE(Side.size(), LongestMadePath);
                EXPECT_EQ(ExtractFilePath(Side), Folder + "\\");
                EXPECT_TRUE(Seen.insert(FileNameKey(Side)).second);
                EXPECT_TRUE(SameFileName(SaveSideName(UpperCase(Page), Suffix.c_str()), Side));
            }
        }
}

class SaveNearTheLimit : public ::testing::Test {
protected:
    TempFolder Base;
    const std::string OldText = "<p>the text before</p>\r\n", NewText = "<p>the new text, longer</p>\r\n",
                      Others = "<p>another program's own text</p>\r\n";
};

// Pages whose paths reach the limit, saved as a person saves them: over a page
// with a backup, and a page saved for the first time. Each save leaves the
// page, its backup, and nothing else.
TEST_F(SaveNearTheLimit, APageWithinTheLimitIsSaved) {
    for (const std::string Leaf : {"page.html", "a.htm"})
        for (size_t Length = 250; Length <= LongestMadePath; ++Length) {
            const std::string Folder = MakeFolderOfLength(Base.Path(), Length - Leaf.size() - 1);
            const std::string Page = Folder + "\\" + Leaf,
                              Backup = Folder + "\\" + ChangeFileExt(Leaf, ".~ht");
            SCOPED_TRACE(Page);
            ASSERT_EQ(Page.size(), Length);
            TSaveFailure Failure;
            ASSERT_EQ(SaveFileSafely(Page, OldText, Backup, Failure), TSaveOutcome::Saved) << Failure.Text();
            ASSERT_EQ(SaveFileSafely(Page, NewText, Backup, Failure), TSaveOutcome::Saved) << Failure.Text();
            EXPECT_EQ(Read(Page), NewText);
            EXPECT_EQ(Read(Backup), OldText);
            EXPECT_EQ(TempFolder::NamesIn(Folder).size(), 2u);
            TempFolder::Remove(Folder);
        }
}

// A save cut off in place while its new text went in: the next open keeps what
// the page holds in a copy of its own beside the page before the page takes its
// previous text back. The copy goes through a name of its own on its
// way, which must fit the limit too.
TEST_F(SaveNearTheLimit, ACutSaveAndAnotherProgramsWriteAreSettled) {
    for (const std::string Leaf : {"page.html", "a.htm"})
        for (size_t Length = 248; Length <= LongestMadePath; ++Length) {
            const std::string Folder = MakeFolderOfLength(Base.Path(), Length - Leaf.size() - 1);
            const std::string Page = Folder + "\\" + Leaf;
            SCOPED_TRACE(Page);
            Write(Page, OldText);
            TSaveSeam Seam;
            Seam.NoLinks = true;
            Seam.BytesLeft = int64_t(OldText.size() + NewText.size() / 2);
            Seam.StopAtLimit = true;
            {
                TSaveSeamScope Scope(Seam);
                TSaveFailure Failure;
                ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped)
                    << Failure.Text();
            }
            // The cut write: the new text's first bytes, the previous text after them.
            const std::string Mixed = Read(Page);
            const TSaveLeftovers Left = FindSaveLeftovers(Page);
            ASSERT_FALSE(Left.Keep.empty());
            EXPECT_LE(Left.Keep.size(), LongestMadePath);
            TSaveFailure Failure;
            TSettleKept Kept;
            ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept))
                << Failure.Text();
            EXPECT_EQ(Read(Page), OldText);
            EXPECT_EQ(Read(Kept.FileText), Mixed);
            EXPECT_EQ(TempFolder::NamesIn(Folder).size(), 2u);
            ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Saved) << Failure.Text();
            TempFolder::Remove(Folder);
        }
}

// The copy of the cut write cannot be made on its way (its name is still taken
// by a removed file another program holds open): the failure names that name,
// not the one the copy was to have, and the page keeps what it holds.
TEST_F(SaveNearTheLimit, ACopyThatCannotBeMadeIsNamedByTheNameThatFailed) {
    const std::string Page = Base.File("page.html"), Keeping = SaveSideName(Page, ".~keeping");
    Write(Page, OldText);
    TSaveSeam Seam;
    Seam.NoLinks = true;
    Seam.BytesLeft = int64_t(OldText.size() + NewText.size() / 2);
    Seam.StopAtLimit = true;
    TSaveSeamScope Scope(Seam);
    TSaveFailure Failure;
    ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Stopped) << Failure.Text();
    Seam.BytesLeft = -1;
    Seam.DeletePending = [&](const std::string& Name) { return SameFileName(Name, Keeping); };
    const std::string Mixed = Read(Page);
    const TSaveLeftovers Left = FindSaveLeftovers(Page);
    ASSERT_FALSE(Left.Keep.empty());
    EXPECT_FALSE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure));
    const std::string Text = PlainText(Failure.Text());
    EXPECT_NE(Text.find("the name \"" + Keeping + "\" is still taken"), std::string::npos) << Text;
    EXPECT_EQ(Read(Page), Mixed);
}

// A name so short, at the very limit, that no side name fits beside it: the
// save refuses before it touches the page, and says which name would be too
// long.
TEST_F(SaveNearTheLimit, WhereNoSideNameFitsTheSaveNamesItAndChangesNothing) {
    const std::string Folder = MakeFolderOfLength(Base.Path(), LongestMadePath - 3);
    const std::string Page = Folder + "\\ab";
    ASSERT_EQ(Page.size(), LongestMadePath);
    Write(Page, OldText);
    TSaveFailure Failure;
    ASSERT_EQ(SaveFileSafely(Page, NewText, "", Failure), TSaveOutcome::Failed);
    const std::string Text = PlainText(Failure.Text());
    EXPECT_NE(Text.find("\"" + Page + ".~save\" is longer than this program can use"), std::string::npos)
        << Text;
    EXPECT_NE(Text.find("The file was left as it was."), std::string::npos) << Text;
    EXPECT_EQ(Read(Page), OldText);
    EXPECT_EQ(TempFolder::NamesIn(Folder).size(), 1u);
}

// A save of the page cut halfway through its new text, which leaves the page mixed.
void CutWhileTheNewTextGoesIn(const std::string& Page, const std::string& New) {
    TSaveSeam Seam;
    Seam.BytesLeft = int64_t(Read(Page).size() + New.size() / 2);
    Seam.StopAtLimit = true;
    TSaveSeamScope Scope(Seam);
    TSaveFailure Failure;
    ASSERT_EQ(SaveFileSafely(Page, New, "", Failure), TSaveOutcome::Stopped) << Failure.Text();
}

// Whether any file of the folder holds the text whole.
bool WholeIn(const std::string& Folder, const std::string& Text) {
    for (const std::string& N : TempFolder::NamesIn(Folder))
        if (ReadShared(Folder + "\\" + N) == Text)
            return true;
    return false;
}

class SaveFoundFromTheFile : public ::testing::Test {
protected:
    TempFolder Base;
    const std::string OldText = "<p>the text before</p>\r\n",
                      NewText = "<p>the new text, a good deal longer than the one before</p>\r\n",
                      Others = "<p>another document, saved under the name</p>\r\n";
};

// The page has a second name: opened or saved through it, the cut save is found, and the page
// takes a whole text back through either name.
TEST_F(SaveFoundFromTheFile, ThroughEveryNameOfThePage) {
    const std::string Page = Base.File("page.html"), Mirror = Base.File("mirror.html");
    Write(Page, OldText);
    ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
    CutWhileTheNewTextGoesIn(Page, NewText);
    ASSERT_NE(Read(Mirror), OldText);
    ASSERT_NE(Read(Mirror), NewText);
    EXPECT_TRUE(HasUnfinishedSave(Mirror));
    TSaveFailure Failure;
    EXPECT_EQ(SaveFileSafely(Mirror, Others, "", Failure), TSaveOutcome::Failed);
    EXPECT_EQ(Read(SaveSideName(Page, ".~old")), OldText);
    const TSaveLeftovers Left = FindSaveLeftovers(Mirror);
    ASSERT_TRUE(Left.Checked);
    EXPECT_EQ(Left.File, TTextCheck::Damaged);
    EXPECT_EQ(Left.OldText, SaveSideName(Page, ".~old"));
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
    EXPECT_EQ(Read(Page), OldText);
    EXPECT_EQ(Read(Mirror), OldText);
    EXPECT_FALSE(HasUnfinishedSave(Page));
    EXPECT_FALSE(HasUnfinishedSave(Mirror));
}

// The page renamed after the cut: its open under the new name finds the save, and another
// document saved under the old name takes nothing of the page's.
TEST_F(SaveFoundFromTheFile, AfterThePageIsRenamed) {
    const std::string Page = Base.File("page.html"), Renamed = Base.File("index.html");
    Write(Page, OldText);
    CutWhileTheNewTextGoesIn(Page, NewText);
    ASSERT_TRUE(MoveFileA(Page.c_str(), Renamed.c_str()));
    TSaveFailure Failure;
    const TSaveOutcome SavedAs = SaveFileSafely(Page, Others, "", Failure);
    EXPECT_TRUE(WholeIn(Base.Path(), OldText)) << Failure.Text();
    if (SavedAs == TSaveOutcome::Saved) {
        EXPECT_EQ(Read(Page), Others);
    }
    EXPECT_TRUE(HasUnfinishedSave(Renamed));
    const TSaveLeftovers Left = FindSaveLeftovers(Renamed);
    ASSERT_TRUE(Left.Checked);
    ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
    EXPECT_EQ(Read(Renamed), OldText);
    EXPECT_FALSE(HasUnfinishedSave(Renamed));
    ASSERT_EQ(SaveFileSafely(Page, Others, "", Failure), TSaveOutcome::Saved) << Failure.Text();
    EXPECT_EQ(Read(Page), Others);
    // The mix the cut left is kept beside the page, as every open keeps a text of neither kind.
    EXPECT_EQ(TempFolder::NamesIn(Base.Path()),
              (std::vector<std::string>{"index.html", "index.html.~kept", "page.html"}));
}

// The page's folder moved after the cut, so that the page's path crosses the length where its
// side names take their short form, or leave it: the open finds the save where it stands.
TEST_F(SaveFoundFromTheFile, AfterItsFolderCrossesTheLengthOfTheShortSideNames) {
    const struct {
        size_t Before, After; // the page's full path
    } Cases[] = {{250, 256}, {256, 250}, {253, 254}, {254, 253}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Before) + " -> " + std::to_string(C.After));
        const std::string Folder = MakeFolderOfLength(Base.Path(), C.Before - 10),
                          Page = Folder + "\\page.html";
        const std::string To = Base.Path() + "\\" + std::string(C.After - 10 - Base.Path().size() - 1, 'e');
        const std::string Moved = To + "\\page.html";
        ASSERT_EQ(Moved.size(), C.After);
        Write(Page, OldText);
        CutWhileTheNewTextGoesIn(Page, NewText);
        ASSERT_NE(Read(Page), OldText);
        const std::wstring From(Folder.begin(), Folder.end()), Into(To.begin(), To.end());
        ASSERT_TRUE(MoveFileW((L"\\\\?\\" + From).c_str(), (L"\\\\?\\" + Into).c_str()));
        EXPECT_TRUE(HasUnfinishedSave(Moved));
        const TSaveLeftovers Left = FindSaveLeftovers(Moved);
        ASSERT_TRUE(Left.Checked);
        TSaveFailure Failure;
        ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
        EXPECT_EQ(Read(Moved), OldText);
        // The page, and beside it the mix the cut left, kept under a name of its own.
        EXPECT_EQ(TempFolder::NamesIn(To).size(), 2u);
        for (const std::string& N : TempFolder::NamesIn(To))
            DeleteFileW((L"\\\\?\\" + Into + L"\\" + std::wstring(N.begin(), N.end())).c_str());
        RemoveDirectoryW((L"\\\\?\\" + Into).c_str());
    }
}

// Two pages of one folder whose short side names agree: each open finds its own cut save and
// leaves the other's alone, and each save takes names of its own.
TEST_F(SaveFoundFromTheFile, TwoPagesWhoseShortSideNamesAgree) {
    const std::string Folder = MakeFolderOfLength(Base.Path(), LongestMadePath - 6);
    const std::string A = Folder + "\\a.htm";
    std::string B;
    for (int I = 0; I < 100000 && B.empty(); ++I)
        if (const std::string Q = Folder + "\\q" + std::to_string(10000 + I).substr(1);
            SaveSideName(Q, ".~save") == SaveSideName(A, ".~save"))
            B = Q;
    ASSERT_FALSE(B.empty());
    ASSERT_EQ(SaveSideName(B, ".~old"), SaveSideName(A, ".~old"));
    const std::string OldB = "<p>the other page's text</p>\r\n",
                      NewB = "<p>the other page's new text, longer than the text before</p>\r\n";
    Write(A, OldText);
    Write(B, OldB);
    CutWhileTheNewTextGoesIn(A, NewText);
    ASSERT_NE(Read(A), OldText);
    EXPECT_FALSE(FindSaveLeftovers(B).Any());
    CutWhileTheNewTextGoesIn(B, NewB);
    ASSERT_NE(Read(B), OldB);
    ASSERT_NE(SaveSideName(B, ".~save", 1), SaveSideName(A, ".~save"));
    for (const auto& [Page, Old] : {std::pair(A, OldText), std::pair(B, OldB)}) {
        SCOPED_TRACE(Page);
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        ASSERT_TRUE(Left.Checked);
        TSaveFailure Failure;
        ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
        EXPECT_EQ(Read(Page), Old);
    }
    EXPECT_FALSE(HasUnfinishedSave(A));
    EXPECT_FALSE(HasUnfinishedSave(B));
    // Besides the pages, the mix of each, kept under a name of its own.
    EXPECT_EQ(TempFolder::NamesIn(Folder).size(), 4u);
}

// The page removed after the cut: a save under its name does not put the previous text there
// to write over it. The editor's save says where that text is kept; a tool keeps it beside.
TEST_F(SaveFoundFromTheFile, ASaveOfAPageGoneSinceItsCutKeepsThePreviousText) {
    const std::string Page = Base.File("page.html"), Copy = SaveSideName(Page, ".~old");
    for (const TEarlierSave Earlier : {TEarlierSave::Refuse, TEarlierSave::KeepNewest}) {
        SCOPED_TRACE(Earlier == TEarlierSave::Refuse ? "the editor" : "a tool");
        TempFolder::Remove(Base.Path());
        CreateDirectoryA(Base.Path().c_str(), nullptr);
        Write(Page, OldText);
        CutWhileTheNewTextGoesIn(Page, NewText);
        ASSERT_TRUE(DeleteFileA(Page.c_str()));
        TSaveFailure Failure;
        const TSaveOutcome Outcome = SaveFileSafely(Page, Others, "", Failure, Earlier);
        EXPECT_TRUE(WholeIn(Base.Path(), OldText));
        if (Earlier == TEarlierSave::Refuse) {
            ASSERT_EQ(Outcome, TSaveOutcome::Failed);
            EXPECT_NE(PlainText(Failure.Text()).find("is kept whole in \"" + Copy + "\""), std::string::npos)
                << Failure.Text();
            EXPECT_EQ(Read(Copy), OldText);
            EXPECT_FALSE(Exists(Page));
        } else {
            ASSERT_EQ(Outcome, TSaveOutcome::Saved) << Failure.Text();
            EXPECT_EQ(Read(Page), Others);
        }
    }
}

// A save cut once its text was whole on disk, as a kill would cut it.
void CutOnceWhole(const std::string& Page, const std::string& New) {
    TSaveSeam Seam;
    Seam.OnStep = [](TSaveStep Step) { return Step != TSaveStep::NewWritten; };
    TSaveSeamScope Scope(Seam);
    TSaveFailure Failure;
    ASSERT_EQ(SaveFileSafely(Page, New, "", Failure), TSaveOutcome::Stopped) << Failure.Text();
}

// The names of the folder that belong to a later set of side names (".~1.", ".~2.", ...).
std::vector<std::string> LaterSetNames(const std::string& Folder) {
    std::vector<std::string> Out;
    for (const std::string& N : TempFolder::NamesIn(Folder))
        for (int V = 1; V < 16; ++V)
            if (N.find(".~" + std::to_string(V) + ".~") != std::string::npos)
                Out.push_back(N);
    return Out;
}

// The page was saved and cut, then renamed: its record stands under the side names of its old
// name. A new page saved under that name takes the next set of side names and is cut there too,
// once or twice (the second time as an earlier build left it, which passed a set it did not read).
// The next open of the name, or the next save, finds every set that names the page: the open
// settles each as it settles the first, also once the renamed page has settled its own save and
// left the first set free, and the save leaves them to it; the renamed page's own save stays its own.
TEST_F(SaveFoundFromTheFile, ACutSaveUnderALaterSetOfSideNamesIsFoundByTheNextOpenAndSave) {
    const std::string New1 = "<p>the new page's first text, whole</p>\r\n",
                      New2 = "<p>the new page's second text, whole and longer</p>\r\n";
    const struct {
        bool TwoSets, BySave, FirstSettled;
    } Cases[] = {{false, false, false}, {false, true, false}, {true, false, false},
                 {true, true, false},   {false, false, true}, {true, true, true}};
    for (const auto& [TwoSets, BySave, FirstSettled] : Cases) {
        SCOPED_TRACE(std::string(TwoSets ? "two sets" : "one set") + (BySave ? ", the save" : ", the open") +
                     (FirstSettled ? ", the first set settled" : ""));
        TempFolder::Remove(Base.Path());
        CreateDirectoryA(Base.Path().c_str(), nullptr);
        const std::string Page = Base.File("page.html"), Renamed = Base.File("renamed.html");
        Write(Page, OldText);
        CutWhileTheNewTextGoesIn(Page, NewText);
        ASSERT_TRUE(MoveFileA(Page.c_str(), Renamed.c_str()));
        CutOnceWhole(Page, New1);
        ASSERT_EQ(ReadShared(SaveSideName(Page, ".~new", 1)), New1);
        if (TwoSets) {
            const std::string Record = SaveSideName(Page, ".~save", 1), Aside = Base.File("aside");
            ASSERT_TRUE(MoveFileA(Record.c_str(), Aside.c_str()));
            CutOnceWhole(Page, New2);
            ASSERT_TRUE(MoveFileA(Aside.c_str(), Record.c_str()));
            ASSERT_EQ(ReadShared(SaveSideName(Page, ".~new", 2)), New2);
        }
        ASSERT_FALSE(Exists(Page));
        TSaveFailure Failure;
        if (FirstSettled) {
            const TSaveLeftovers Its = FindSaveLeftovers(Renamed);
            ASSERT_TRUE(Its.Checked);
            ASSERT_TRUE(SettleSaveLeftovers(Its, TLeftoverChoice::TakeOld, Failure)) << Failure.Text();
            ASSERT_FALSE(Exists(SaveSideName(Page, ".~save")));
        }
        EXPECT_TRUE(HasUnfinishedSave(Page));
        if (BySave) {
            // The cut text is whole beside a name that holds nothing: a save there would put it
            // under the name only to write over it, a text nobody has seen. The save leaves it for
            // the open, which offers it, with the words saying so.
            const TSaveOutcome Outcome = SaveFileSafely(Page, Others, "", Failure);
            EXPECT_EQ(Outcome, TSaveOutcome::Failed) << Failure.Text();
            EXPECT_NE(Failure.Text().find("open the file again to settle it"), std::string::npos)
                << Failure.Text();
            EXPECT_FALSE(Exists(Page));
        }
        // The open finds each set in turn and offers its text whole. Once the page holds one set's
        // text, a later set's record, whose texts the page does not hold, is not the page's: what it
        // names is kept whole under a name of its own.
        for (int Set = 0; Set < 3 && FindSaveLeftovers(Page).Any(); ++Set) {
            const TSaveLeftovers Left = FindSaveLeftovers(Page);
            if (Set > 0 && !Left.ApartRecord.empty()) {
                ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Failure.Text();
                continue;
            }
            ASSERT_TRUE(Left.Checked) << Left.Record;
            ASSERT_FALSE(Left.NewText.empty()) << Left.Record;
            const std::string Offered = ReadShared(Left.NewText);
            EXPECT_TRUE(Offered == New1 || Offered == New2) << Left.NewText;
            ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure)) << Failure.Text();
            EXPECT_EQ(ReadShared(Page), Offered);
        }
        EXPECT_FALSE(FindSaveLeftovers(Page).Any());
        EXPECT_EQ(LaterSetNames(Base.Path()), std::vector<std::string>{});
        EXPECT_TRUE(WholeIn(Base.Path(), New1));
        if (TwoSets) {
            EXPECT_TRUE(WholeIn(Base.Path(), New2));
        }
        // The renamed page's cut save is still found, whole, from that page.
        if (FirstSettled) {
            EXPECT_EQ(ReadShared(Renamed), OldText);
        } else {
            const TSaveLeftovers Its = FindSaveLeftovers(Renamed);
            ASSERT_TRUE(Its.Checked);
            EXPECT_EQ(ReadShared(Its.OldText), OldText);
        }
        ASSERT_EQ(SaveFileSafely(Page, Others, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_EQ(ReadShared(Page), Others);
        EXPECT_EQ(LaterSetNames(Base.Path()), std::vector<std::string>{});
    }
}

// Files of other programs under the record's names of later sets of side names, one of them the
// bytes of a page, the other beginning as a record does and running past a record's size: the save
// names every one of them, and the one open its words send the user to keeps each whole under a
// name of its own, and names it by the name it stood under; the save then goes through. Beside a
// cut save of the page too, which that open settles with them.
TEST_F(SaveFoundFromTheFile, FilesOfOthersUnderLaterRecordNamesAreAllKeptByOneOpen) {
    for (const bool CutSave : {false, true}) {
        SCOPED_TRACE(CutSave ? "beside a cut save of the page" : "beside the page alone");
        TempFolder::Remove(Base.Path());
        CreateDirectoryA(Base.Path().c_str(), nullptr);
        const std::string Page = Base.File("page.html");
        Write(Page, OldText);
        if (CutSave)
            CutWhileTheNewTextGoesIn(Page, NewText);
        std::string Large = "ZEL save record\r\n";
        while (Large.size() < 20000)
            Large += "seen: a line of a file that goes on and on\r\n";
        const std::vector<std::pair<std::string, std::string>> Plants{
            {SaveSideName(Page, ".~save", 1), "<p>a page another program put here</p>\r\n"},
            {SaveSideName(Page, ".~save", 2), Large}};
        for (const auto& [Name, Text] : Plants)
            Write(Name, Text);
        TSaveFailure Failure;
        if (!CutSave) {
            ASSERT_EQ(SaveFileSafely(Page, Others, "", Failure), TSaveOutcome::Failed);
            for (const auto& [Name, Text] : Plants)
                EXPECT_NE(Failure.Text().find(ExtractFileName(Name) + "\""), std::string::npos)
                    << Failure.Text();
            EXPECT_NE(Failure.Text().find("open the file again"), std::string::npos) << Failure.Text();
            EXPECT_EQ(ReadShared(Page), OldText);
        }
        const TSaveLeftovers Left = FindSaveLeftovers(Page);
        TSettleKept Kept;
        ASSERT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept)) << Failure.Text();
        ASSERT_EQ(Kept.Strays.size(), Kept.StrayNames.size());
        for (const auto& [Name, Text] : Plants) {
            size_t At = 0;
            while (At < Kept.StrayNames.size() && !SameFileName(Kept.StrayNames[At], Name))
                ++At;
            ASSERT_LT(At, Kept.StrayNames.size()) << Name << " is not named as kept";
            EXPECT_EQ(ReadShared(Kept.Strays[At]), Text) << Kept.Strays[At];
            EXPECT_FALSE(Exists(Name));
        }
        EXPECT_EQ(ReadShared(Page), OldText);
        ASSERT_EQ(SaveFileSafely(Page, Others, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_EQ(ReadShared(Page), Others);
        EXPECT_EQ(LaterSetNames(Base.Path()), std::vector<std::string>{});
    }
}

// A folder of real pages (apache2-doc's manual) copied (not moved) after a cut save of one of them,
// across the length where the side names take their short form or leave it: the copy's page is a
// file of its own, and its record stands under the other form of the name. The copy's open finds
// that record by the name it gives, settles the copy, leaves the copy's other page and the folder it
// was copied from as they were; that folder's own open still finds its save.
TEST_F(SaveFoundFromTheFile, InACopyOfItsFolderAcrossTheLengthOfTheShortSideNames) {
    const struct {
        size_t Before, After; // the page's full path
        bool NewPage;         // the save was the page's first
    } Cases[] = {{250, 256, false}, {256, 250, false}, {250, 256, true}, {256, 250, true}};
    auto wide = [](const std::string& S) { return L"\\\\?\\" + std::wstring(S.begin(), S.end()); };
    auto contents = [&](const std::string& Folder) {
        std::vector<std::string> Out;
        for (const std::string& N : TempFolder::NamesIn(Folder))
            Out.push_back(N + ": " + ReadShared(Folder + "\\" + N));
        return Out;
    };
    const std::string Manual = "Z:\\usr\\share\\doc\\apache2-doc\\manual\\";
    const std::string Before = ReadShared(Manual + "en\\bind.html"),
                      After = ReadShared(Manual + "fr\\bind.html"),
                      Beside = ReadShared(Manual + "en\\dns-caveats.html");
    ASSERT_NE(Before, "(none)") << "apache2-doc is missing";
    ASSERT_NE(After, "(none)") << "apache2-doc is missing";
    ASSERT_NE(Beside, "(none)") << "apache2-doc is missing";
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Before) + " -> " + std::to_string(C.After) +
                     (C.NewPage ? ", new" : ""));
        TempFolder::Remove(Base.Path());
        CreateDirectoryA(Base.Path().c_str(), nullptr);
        const std::string Folder = MakeFolderOfLength(Base.Path(), C.Before - 10),
                          Page = Folder + "\\page.html";
        const std::string To = Base.Path() + "\\" + std::string(C.After - 10 - Base.Path().size() - 1, 'c');
        const std::string Copy = To + "\\page.html", Other = Folder + "\\dns.htm";
        ASSERT_EQ(Copy.size(), C.After);
        Write(Other, Beside);
        if (C.NewPage)
            CutOnceWhole(Page, After);
        else {
            Write(Page, Before);
            CutWhileTheNewTextGoesIn(Page, After);
        }
        // The copy, file by file, as a person's copy of the folder makes it.
        ASSERT_TRUE(CreateDirectoryW(wide(To).c_str(), nullptr));
        for (const std::string& N : TempFolder::NamesIn(Folder))
            ASSERT_TRUE(CopyFileW(wide(Folder + "\\" + N).c_str(), wide(To + "\\" + N).c_str(), TRUE)) << N;
        const std::vector<std::string> Original = contents(Folder);
        EXPECT_TRUE(HasUnfinishedSave(Copy));
        const TSaveLeftovers Left = FindSaveLeftovers(Copy);
        ASSERT_TRUE(Left.Checked);
        EXPECT_EQ(ExtractFilePath(Left.Record), To + "\\");
        TSaveFailure Failure;
        const TLeftoverChoice Choice = C.NewPage ? TLeftoverChoice::TakeNew : TLeftoverChoice::TakeOld;
        ASSERT_TRUE(SettleSaveLeftovers(Left, Choice, Failure)) << Failure.Text();
        EXPECT_TRUE(ReadShared(Copy) == (C.NewPage ? After : Before));
        EXPECT_TRUE(ReadShared(To + "\\dns.htm") == Beside);
        EXPECT_FALSE(HasUnfinishedSave(Copy));
        ASSERT_EQ(SaveFileSafely(Copy, Others, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_EQ(contents(Folder), Original);
        const TSaveLeftovers Its = FindSaveLeftovers(Page);
        ASSERT_TRUE(Its.Checked);
        ASSERT_TRUE(SettleSaveLeftovers(Its, Choice, Failure)) << Failure.Text();
        EXPECT_TRUE(ReadShared(Page) == (C.NewPage ? After : Before));
        for (const std::string& F : {Folder, To}) {
            for (const std::string& N : TempFolder::NamesIn(F))
                DeleteFileW(wide(F + "\\" + N).c_str());
            RemoveDirectoryW(wide(F).c_str());
        }
    }
}

} // namespace

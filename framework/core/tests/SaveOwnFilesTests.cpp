// How the save knows the files it made for its own: the record's line that names a side file is on
// disk before that file takes a byte or goes, and a file is the save's own only where its whole
// identity is the one the record names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

class SaveOwnFiles : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html");
    const std::string Bak = Folder.File("page.~ht");
    const std::string Old = PageText("old", 5000), New = PageText("new", 7000);

    // A save of the page over the volume On, stopped once BytesLeft bytes of its texts are down.
    void CutSave(const TSaveSeam& On, int64_t BytesLeft) {
        TSaveSeam Cut = On;
        Cut.BytesLeft = BytesLeft;
        Cut.StopAtLimit = true;
        TSaveSeamScope Stop(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
    }
};

// Every file call, in order, with the name it acts on.
struct TCalls {
    std::vector<std::pair<TFileCall, std::string>> Made;
    TSaveSeam Seam;
    TCalls() {
        Seam.AtFileCall = [this](TFileCall Call, const std::string& File) { Made.emplace_back(Call, File); };
    }
};

// Whether the record Record had lines written to it and not yet flushed at the moment each side
// file Side took its first byte after it was made, or was removed: names the first such call.
std::string UnflushedBefore(const TCalls& Calls, const std::string& Record, const std::string& Side) {
    bool Pending = false, Fresh = false;
    for (size_t I = 0; I < Calls.Made.size(); ++I) {
        const auto& [Call, File] = Calls.Made[I];
        if (SameFileName(File, Record)) {
            if (Call == TFileCall::Write)
                Pending = true;
            else if (Call == TFileCall::Flush)
                Pending = false;
        } else if (SameFileName(File, Side)) {
            if (Call == TFileCall::Create)
                Fresh = true;
            const bool Vouched = (Call == TFileCall::Write && Fresh) || Call == TFileCall::Remove;
            if (Call == TFileCall::Write)
                Fresh = false;
            if (Vouched && Pending)
                return std::string(FileCallName(Call)) + " #" + std::to_string(I);
        }
    }
    return "";
}

bool HasCall(const TCalls& Calls, TFileCall Call, const std::string& File) {
    for (const auto& [C, F] : Calls.Made)
        if (C == Call && SameFileName(F, File))
            return true;
    return false;
}

TEST_F(SaveOwnFiles, TheLineNamingASideFileIsOnDiskBeforeTheFileTakesAByteOrGoes) {
    const std::string Record = SaveSideName(Page, ".~save");
    // In place: ".~old" is made, written, and removed at the end; a new page: ".~new" is made,
    // written and renamed to the page.
    for (const bool Existed : {true, false}) {
        SCOPED_TRACE(Existed ? "in place" : "new page");
        DeleteFileA(Page.c_str());
        if (Existed)
            Write(Page, Old);
        TCalls Calls;
        TSaveFailure Failure;
        {
            TSaveSeamScope Scope(Calls.Seam);
            ASSERT_EQ(SaveFileSafely(Page, New, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        }
        const std::string Side = SaveSideName(Page, Existed ? ".~old" : ".~new");
        ASSERT_TRUE(HasCall(Calls, TFileCall::Write, Side));
        if (Existed) {
            ASSERT_TRUE(HasCall(Calls, TFileCall::Remove, Side));
        }
        EXPECT_EQ(UnflushedBefore(Calls, Record, Side), "");
    }
}

// The settling of a cut save keeps the mixed page under ".~keeping" first, a file its record names
// as it makes it, and removes it by a line of the record too.
TEST_F(SaveOwnFiles, TheSettlingsLinesAreOnDiskBeforeItsCopyTakesAByte) {
    Write(Page, Old);
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Old.size()) + 2000;
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
    }
    const std::string Record = SaveSideName(Page, ".~save"), Keeping = SaveSideName(Page, ".~keeping");
    TCalls Calls;
    TSaveFailure Failure;
    {
        TSaveSeamScope Scope(Calls.Seam);
        ASSERT_TRUE(SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), TLeftoverChoice::TakeOld, Failure))
            << Failure.Text();
    }
    ASSERT_TRUE(HasCall(Calls, TFileCall::Write, Keeping));
    EXPECT_EQ(UnflushedBefore(Calls, Record, Keeping), "");
    EXPECT_TRUE(ReadShared(Page) == Old);
}

// A volume that numbers its files by their place in the folder, as FAT does: a file made under the
// name of a removed one takes its number. What tells them apart is the creation time, which the
// model gives each file of the platform once, in the order it first meets it.
struct TFatVolume {
    std::map<uint64_t, uint64_t> Created;
    TSaveSeam Seam;
    TFatVolume() {
        Seam.FileNumbers = [this](void* H, uint64_t& Number, uint64_t& Created) {
            const auto It = this->Created.emplace(Number, this->Created.size() + 1).first;
            Created = It->second;
            char Path[1024] = {};
            const DWORD Length = GetFinalPathNameByHandleA(H, Path, sizeof Path, FILE_NAME_NORMALIZED);
            Number = 1469598103934665603ull;
            for (DWORD I = 0; I < Length; ++I)
                Number = (Number ^ uint8_t(std::tolower(uint8_t(Path[I])))) * 1099511628211ull;
        };
    }
};

// Another program's whole text put under Name, made under a name of its own and moved there, as an
// editor's save does: a file of its own, not the one that stood there.
void PutOwnFile(const std::string& Name, const std::string& Text) {
    const std::string Made = Name + ".tmp";
    Write(Made, Text);
    DeleteFileA(Name.c_str());
    ASSERT_TRUE(MoveFileA(Made.c_str(), Name.c_str()));
}

bool Named(const std::vector<std::string>& Names, const std::string& Name) {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const std::string& N) { return SameFileName(N, Name); });
}

TEST_F(SaveOwnFiles, AFileGivenTheNumberOfOneTheSaveMadeIsKeptAndNamed) {
    const std::string Own = PageText("the person's own", 3000);
    const std::string OldCopy = SaveSideName(Page, ".~old");
    TFatVolume Fat;
    TSaveSeamScope Scope(Fat.Seam);
    // The save is cut while its copy of the previous text goes in; the person then removes that
    // copy and puts a file of their own under its name.
    Write(Page, Old);
    CutSave(Fat.Seam, int64_t(Old.size()) / 2);
    ASSERT_TRUE(Exists(OldCopy));
    PutOwnFile(OldCopy, Own);
    TSaveFailure Failure;
    TSettleKept Kept;
    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept);
    std::string Holding;
    for (const std::string& N : Folder.Names())
        if (ReadShared(Folder.File(N)) == Own)
            Holding = Folder.File(N);
    ASSERT_FALSE(Holding.empty()) << "the person's file was removed";
    EXPECT_TRUE(Named(Kept.Strays, Holding) || Named(Left.Stray, Holding) ||
                Failure.Text().find(ShownFileName(Holding)) != std::string::npos)
        << Holding << " is named nowhere: " << Failure.Text();
    EXPECT_TRUE(ReadShared(Page) == Old);
}

// A record an earlier build wrote names its files by number alone: it is still read and settled,
// but a number alone vouches for no file, so what stands under a side name is kept, never removed.
TEST_F(SaveOwnFiles, ARecordOfAnEarlierBuildVouchesForNoFileByNumberAlone) {
    const std::string Record = SaveSideName(Page, ".~save"), OldCopy = SaveSideName(Page, ".~old");
    Write(Page, Old);
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Old.size()) / 2;
        Cut.StopAtLimit = true;
        TSaveSeamScope Stop(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
    }
    const std::string Cut = ReadShared(OldCopy);
    // The lines as the earlier build wrote them: identities without their creation time.
    std::string Lines = Read(Record), Earlier;
    for (size_t At = 0; At < Lines.size();) {
        size_t End = Lines.find("\r\n", At);
        std::string Line = Lines.substr(At, End - At);
        if (Line.starts_with("made: "))
            Line = Line.substr(0, Line.rfind('-'));
        else if (Line.starts_with("file identity: "))
            Line = Line.substr(0, Line.rfind(' '));
        Earlier += Line + "\r\n";
        At = End + 2;
    }
    ASSERT_NE(Earlier, Lines);
    Write(Record, Earlier);
    TSaveFailure Failure;
    TSettleKept Kept;
    const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(ReadShared(Page) == Old);
    std::string Holding;
    for (const std::string& N : Folder.Names())
        if (ReadShared(Folder.File(N)) == Cut)
            Holding = Folder.File(N);
    ASSERT_FALSE(Holding.empty()) << "the cut copy was removed on a number alone";
    EXPECT_TRUE(Named(Kept.Strays, Holding) || Named(Left.Stray, Holding)) << Holding;
}

// A volume whose creation times move with every write, as some file systems give the last change
// as a file's creation time: a file keeps its number, and its creation time counts the writes into
// it through the save's calls.
struct TMovingTimes {
    std::map<std::string, uint64_t> Writes;
    TSaveSeam Seam;
    static std::string PathOf(void* H) {
        char Path[1024] = {};
        const DWORD Length = GetFinalPathNameByHandleA(H, Path, sizeof Path, FILE_NAME_NORMALIZED);
        const std::string Name(Path, Length < sizeof Path ? Length : 0);
        return FileNameUpper(Name.starts_with("\\\\?\\") ? Name.substr(4) : Name);
    }
    TMovingTimes() {
        Seam.FileNumbers = [this](void* H, uint64_t&, uint64_t& Created) {
            Created = 1000 + Writes[PathOf(H)];
        };
        Seam.AtFileCall = [this](TFileCall Call, const std::string& File) {
            if (Call == TFileCall::Write)
                ++Writes[FileNameUpper(File)];
        };
    }
};

// On such a volume the save leaves creation times out of the identities it writes, where its first
// write moved one: the next open knows a copy the cut save made for the save's own (and removes it,
// rather than keeping it as a stranger's), and finds the cut save from the page after a rename.
TEST_F(SaveOwnFiles, AVolumeWhoseCreationTimesMoveWithWritesIsToldByItsNumbers) {
    TMovingTimes Moving;
    TSaveSeamScope Scope(Moving.Seam);
    // Cut while the copy of the previous text goes in.
    Write(Page, Old);
    CutSave(Moving.Seam, int64_t(Old.size()) / 2);
    TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
    EXPECT_TRUE(Left.Stray.empty()) << "the cut copy was taken for a stranger's";
    TSaveFailure Failure;
    TSettleKept Kept;
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(Kept.Strays.empty());
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"page.html"});
    EXPECT_TRUE(ReadShared(Page) == Old);

    // Cut while the new text goes into the page, which is then renamed.
    CutSave(Moving.Seam, int64_t(Old.size() + New.size() / 2));
    const std::string Mixed = ReadShared(Page), Moved = Folder.File("moved.html");
    ASSERT_TRUE(MoveFileA(Page.c_str(), Moved.c_str()));
    Left = FindSaveLeftovers(Moved, Bak);
    ASSERT_FALSE(Left.Record.empty()) << "the cut save is not found from the renamed page";
    EXPECT_TRUE(Left.Stray.empty());
    EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept)) << Failure.Text();
    EXPECT_TRUE(ReadShared(Moved) == Old);
    EXPECT_TRUE(ReadShared(Kept.FileText) == Mixed);
    EXPECT_TRUE(Kept.Strays.empty());
}

// What another program does to a side file of a running save, through its name.
enum class TAct { Write, Link, Rename, LinkOut };
const char* ActName(TAct Act) {
    switch (Act) {
    case TAct::Write:
        return "writes into it";
    case TAct::Link:
        return "puts a link to another file under its name";
    case TAct::Rename:
        return "renames it";
    case TAct::LinkOut:
        return "gives it a second name";
    }
    return "?";
}

// The names of the file, as the platform counts them; 0 where there is none.
DWORD NamesOf(const std::string& Name) {
    const HANDLE H = CreateFileA(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION Info{};
    const bool Got = H != INVALID_HANDLE_VALUE && GetFileInformationByHandle(H, &Info);
    if (H != INVALID_HANDLE_VALUE)
        CloseHandle(H);
    return Got ? Info.nNumberOfLinks : 0;
}

void Act(TAct What, const std::string& Side, const std::string& Archive, const std::string& Elsewhere,
         const std::string& Text) {
    switch (What) {
    case TAct::Write: {
        const HANDLE H =
            CreateFileA(Side.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (H != INVALID_HANDLE_VALUE) {
            WriteLocked(H, Text);
            CloseHandle(H);
        }
        break;
    }
    case TAct::Link:
        if (DeleteFileA(Side.c_str()))
            CreateHardLinkA(Side.c_str(), Archive.c_str(), nullptr);
        break;
    case TAct::Rename:
        MoveFileA(Side.c_str(), Elsewhere.c_str());
        break;
    case TAct::LinkOut:
        CreateHardLinkA(Elsewhere.c_str(), Side.c_str(), nullptr);
        break;
    }
}

// Another program acting on the side file Side through its name (What), at the At-th file call from
// the side file's making on; Acted once it did.
struct TActOnSide {
    int Calls = 0, Made = -1;
    bool Acted = false;
    TSaveSeam Seam;
    TActOnSide(TAct What, const std::string& Side, int At, const std::string& Archive,
               const std::string& Elsewhere, const std::string& Other) {
        Seam.AtFileCall = [=, this](TFileCall Call, const std::string& File) {
            if (Made < 0 && Call == TFileCall::Create && SameFileName(File, Side))
                Made = Calls;
            if (Made >= 0 && Calls++ - Made == At && !Acted) {
                Acted = true;
                Act(What, Side, Archive, Elsewhere, Other);
            }
        };
    }
    TActOnSide(const TActOnSide&) = delete;
    TActOnSide& operator=(const TActOnSide&) = delete;
};

// Another program acts on the side file a save made at each of the save's file calls from its
// making on, through the name: the save holds that file until it renames or removes it, so the act
// is refused, or the save does not say "saved" over it; the other program's file is never the page
// or the backup, and the previous text is never lost.
TEST_F(SaveOwnFiles, ASideFileIsTheSavesOwnUntilItIsRenamedOrRemoved) {
    const std::string Archive = Folder.File("archive.html"), Elsewhere = Folder.File("elsewhere.html");
    const std::string ArchiveText = PageText("archive", 3000), Other = PageText("other", 2000);
    for (const bool Existed : {true, false})
        for (const TAct What : {TAct::Write, TAct::Link, TAct::Rename, TAct::LinkOut}) {
            const std::string Side = SaveSideName(Page, Existed ? ".~old" : ".~new");
            for (int At = 0;; ++At) {
                SCOPED_TRACE(std::string(Existed ? "in place: " : "new page: ") + ActName(What) +
                             " at call " + std::to_string(At));
                for (const std::string& N : Folder.Names())
                    DeleteFileA(Folder.File(N).c_str());
                Write(Archive, ArchiveText);
                if (Existed)
                    Write(Page, Old);
                TActOnSide Another(What, Side, At, Archive, Elsewhere, Other);
                TSaveFailure Failure;
                TSaveOutcome Outcome;
                {
                    TSaveSeamScope Scope(Another.Seam);
                    Outcome = SaveFileSafely(Page, New, Existed ? Bak : "", Failure);
                }
                if (!Another.Acted)
                    break;
                EXPECT_TRUE(ReadShared(Archive) == ArchiveText);
                EXPECT_EQ(NamesOf(Archive), 1u) << "archive.html took another name";
                if (Outcome == TSaveOutcome::Saved) {
                    EXPECT_TRUE(ReadShared(Page) == New);
                    EXPECT_EQ(NamesOf(Page), 1u) << "the page is a second name of another file";
                    if (Existed) {
                        EXPECT_TRUE(ReadShared(Bak) == Old) << "the backup does not hold the previous text";
                        EXPECT_EQ(NamesOf(Bak), 1u);
                    }
                } else if (Existed) {
                    bool Kept = false;
                    for (const std::string& N : Folder.Names())
                        Kept = Kept || ReadShared(Folder.File(N)) == Old;
                    EXPECT_TRUE(Kept) << "the previous text is in no file: " << Failure.Text();
                }
                if (HasFailure())
                    return;
            }
        }
}

// The copy the settling keeps of a page that holds neither text of its cut save is written under
// ".~keeping" and then takes its kept name. Another program acts on it through that name at each
// file call from its making on: the settling holds it until it renames or removes it, so the act
// is refused, or the settling does not say it kept the page's text where that text is not; the
// other program's file never becomes the kept copy, and the page's text is never lost.
TEST_F(SaveOwnFiles, TheSettlingsCopyIsItsOwnUntilItIsRenamedOrRemoved) {
    const std::string Archive = Folder.File("archive.html"), Elsewhere = Folder.File("elsewhere.html");
    const std::string ArchiveText = PageText("archive", 3000), Other = PageText("other", 2000);
    const std::string Keeping = SaveSideName(Page, ".~keeping");
    for (const TAct What : {TAct::Write, TAct::Link, TAct::Rename, TAct::LinkOut})
        for (int At = 0;; ++At) {
            SCOPED_TRACE(std::string(ActName(What)) + " at call " + std::to_string(At));
            for (const std::string& N : Folder.Names())
                DeleteFileA(Folder.File(N).c_str());
            Write(Archive, ArchiveText);
            Write(Page, Old);
            CutSave(TSaveSeam{}, int64_t(Old.size()) + 2000);
            const std::string Mixed = ReadShared(Page);
            const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
            ASSERT_FALSE(Left.Keep.empty());
            TActOnSide Another(What, Keeping, At, Archive, Elsewhere, Other);
            TSaveFailure Failure;
            TSettleKept Kept;
            bool Settled = false;
            {
                TSaveSeamScope Scope(Another.Seam);
                Settled = SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept);
            }
            if (!Another.Acted)
                break;
            EXPECT_TRUE(ReadShared(Archive) == ArchiveText);
            EXPECT_EQ(NamesOf(Archive), 1u) << "archive.html took another name";
            if (!Kept.FileText.empty()) {
                EXPECT_TRUE(ReadShared(Kept.FileText) == Mixed) << "the kept copy is not the page's text";
                EXPECT_EQ(NamesOf(Kept.FileText), 1u) << "the kept copy is a second name of another file";
            }
            if (Settled) {
                EXPECT_TRUE(ReadShared(Page) == Old);
                EXPECT_FALSE(Kept.FileText.empty());
            }
            bool Whole = false;
            for (const std::string& N : Folder.Names())
                Whole = Whole || ReadShared(Folder.File(N)) == Mixed;
            EXPECT_TRUE(Whole) << "the page's text is in no file: " << Failure.Text();
            if (HasFailure())
                return;
        }
}

// Copies of the page a person keeps under the save's side names, with no record beside them: no
// record names them, so the open keeps each whole and names it, and the next save loses none.
TEST_F(SaveOwnFiles, CopiesOfThePageWithNoRecordAreKeptAndNamed) {
    for (const char* Suffix : {".~bak", ".~new", ".~old"}) {
        SCOPED_TRACE(Suffix);
        for (const std::string& N : Folder.Names())
            DeleteFileA(Folder.File(N).c_str());
        Write(Page, Old);
        Write(SaveSideName(Page, Suffix), Old);
        TSaveFailure Failure;
        TSettleKept Kept;
        const TSaveLeftovers Left = FindSaveLeftovers(Page, Bak);
        EXPECT_TRUE(SettleSaveLeftovers(Left, TLeftoverChoice::TakeOld, Failure, &Kept)) << Failure.Text();
        ASSERT_EQ(Kept.Strays.size(), 1u);
        EXPECT_TRUE(ReadShared(Kept.Strays[0]) == Old);
        ASSERT_EQ(SaveFileSafely(Page, New, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        EXPECT_TRUE(ReadShared(Kept.Strays[0]) == Old) << "the copy's text is in no file";
    }
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

uint64_t FromEnvironment(const char* Name, uint64_t Default) {
    char Value[32] = {};
    const DWORD Length = GetEnvironmentVariableA(Name, Value, sizeof Value);
    return Length > 0 && Length < sizeof Value ? std::strtoull(Value, nullptr, 10) : Default;
}

// Removes a folder and everything in it, through the long form of its names, which a page's path
// near the limit needs for its side files.
void RemoveTree(const std::wstring& Dir) {
    WIN32_FIND_DATAW Found;
    const HANDLE Find = FindFirstFileW((Dir + L"\\*").c_str(), &Found);
    if (Find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring N = Found.cFileName;
            if (N == L"." || N == L"..")
                continue;
            const std::wstring Full = Dir + L"\\" + N;
            SetFileAttributesW(Full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(Full);
            else
                DeleteFileW(Full.c_str());
        } while (FindNextFileW(Find, &Found));
        FindClose(Find);
    }
    RemoveDirectoryW(Dir.c_str());
}

std::wstring LongForm(const std::string& Name) {
    return L"\\\\?\\" + std::wstring(Name.begin(), Name.end());
}

// A kill, thrown from the seam at a file call: the writer lets go of its handles as a killed
// process does, and tidies nothing up.
struct TKill {};

// Where the page is held from the start of the round, if at all.
enum class TWay : uint8_t { Link, NoLinks, ReaderShares, WriterHolds, NewFile };
const char* const kWayNames[] = {"links", "no links", "a reader holds it sharing writing",
                                 "another program holds it open for writing", "new file"};

// What another program does at a file call.
enum class TAct : uint8_t {
    WritesThroughHandle, // the program that has the page open for writing writes its text through it
    RenamesOver,         // its own save: its file renamed over the page
    WritesThroughMirror, // it writes through a second name of the page
    HoldsCopy,           // a virus checker or an indexer opens a side file without sharing its deletion
    HoldsPage,           // a viewer opens the page without sharing writing or deletion
    PlantsLink,          // ".~own", a side name no save makes now, planted as a second name of another file
    PlantsSide,          // a file of the user's own put under a side name of the page
    KeepingFolder,       // a folder made at ".~keeping", where the settling writes a kept copy
    MeddlesKeeping,      // another program writes into ".~keeping", or gives it a second name
    DeniesChanges,       // the share turns read-only for the user: every change refused, access denied
    CopiesPage,          // a copy of the page's bytes put under a side name no save makes its copy under
    PlantsLater,         // a file of the user's own under a later set of side names, or a later kept name
    LargeRecord, // a large file that begins as a record does, under a record's name or shaped like one
    ActsAtStep,  // at the next rename or removal, the file it names changed, replaced or removed first
};
const char* const kActNames[] = {"writes through its handle",
                                 "renames its file over the page",
                                 "writes through a second name",
                                 "holds a side file",
                                 "holds the page",
                                 "plants .~own as a link to index.html",
                                 "puts a file of its own under a side name",
                                 "makes a folder at .~keeping",
                                 "writes into .~keeping or links it",
                                 "refuses every change as access denied, as a read-only share does,",
                                 "copies the page under a side name",
                                 "puts a file of its own under a later side name",
                                 "puts a large file shaped as a record",
                                 "acts on the file of the next rename or removal"};

// What the open does with what it found.
enum class TThen : uint8_t { TakeNew, TakeOld, KeepFile, EngineSettles, EditorSaves };
const char* const kThenNames[] = {"takes the new text", "takes the previous text", "keeps the file as it is",
                                  "the engine settles", "the editor saves"};

// The side file HoldsCopy holds, or the side name PlantsSide puts a file under.
enum class TSide : uint8_t { Old, Backup, New, Record };
const char* const kSideNames[] = {".~old", "the backup", ".~new", "the record"};
const char* const kPlantedNames[] = {".~new", ".~bak", ".~keeping", ".~old"};
// Whether the act is drawn (it stays in the draw: the settling keeps such a file whole).
constexpr bool kPlantsSideDrawn = true;

struct TAction {
    int Phase = 0; // 0: the save, 1: the open
    int Call = 0;  // the file call of that phase it falls before
    TAct Act = TAct::WritesThroughHandle;
    TSide Side = TSide::Old;
    int Pick = 0; // which name, set of names or deed the acts drawn since take
};

// The side names a copy of the page is put under, in sets 0 to 2: none a save or a settling makes
// its own copy under, then the one of ".~old" and ".~new" the round's save does not make (CopyName).
const char* const kCopyNames[] = {".~own", ".~kept", ".~kept2", ".~kept3", ".~bak"};
const char* CopyName(int Pick, bool NewFile) {
    return Pick % 6 < 5 ? kCopyNames[Pick % 6] : NewFile ? ".~old" : ".~new";
}
// The later names a user's file is put under: sets 1 and 2 of the save's names, or later kept names.
const char* const kLaterNames[] = {".~save", ".~old", ".~new", ".~bak", ".~keeping", ".~kept2", ".~kept3"};
const char* const kStepDeeds[] = {"writes into it", "renames its own file over it", "removes it",
                                  "puts a file of its own where it stood once it is gone"};
// A record's large look-alike: past a record's size under a record's name; under a name shaped as a
// record's, past the writer's chunk, so that a whole read of it takes two reads.
constexpr size_t kLargeSize = 20 * 1024, kLargerSize = 1100 * 1024;

struct TRound {
    uint64_t Seed = 0;
    TWay Way = TWay::Link;
    bool Backup = false, Mirror = false;
    size_t PathLength = 0; // 0: a short path; else the page's full path has this many characters
    size_t OldSize = 500, NewSize = 500, OtherSize = 500;
    std::optional<std::pair<int, int>> Cut; // phase and file call a kill falls on
    int64_t CutByte = -1;                   // or a byte of the save's texts
    std::vector<TAction> Actions;
    bool MovesFolder = false; // the folder moved between the cut and the open
    TThen Then = TThen::TakeNew;
    // The grid's rounds are played as they were found, before the looks at a name and the unlock
    // were points where others act: those calls are not counted in them.
    bool CountsLooks = true;
    // Where the folder is moved to, the page's full path then has this many characters (0: as many
    // as before): across the length where the side names take their short form.
    size_t MovedLength = 0;
    bool OpensMirror = false; // the open goes through the page's second name
    bool RenamesPage = false; // the page renamed between the cut and the open, its old name saved anew
    // A second page of the folder, whose side names agree with the page's where they are short, with
    // a cut save of its own from before the round.
    bool Sibling = false;
    // Pages saved under the page's name before the round, each cut and then renamed: their records
    // hold the page's first sets of side names (0: none), so that the round's save takes a later one.
    int LaterSets = 0;
    // The folder is copied between the cut and the open, not moved: the open is of the copy, and the
    // folder it was copied from stays as it was.
    bool CopiesFolder = false;
    // The volume gives a removed file's number, and the creation time it showed, to the next file made.
    int Reuse = 0;
    // A file's creation time is its last write's, as a volume that moves it with every write shows it.
    bool TimesMove = false;
    // A kill falls as soon as a file of another program's takes the name the save's own file left.
    bool KillsAfterGone = false;

    // Rounds of the first kind hold only ".~old" among the side files: the grid's earliest cases were
    // found so, and are played as they were found.
    // Rounds of the grid (Grid) draw none of the acts added since they were found; nor do rounds
    // played as found since, unless Latest: those draw the acts at ".~keeping" and the refusals
    // too, from a draw of their own, so that every earlier round stays as it was found. Latest or
    // Sets draw the pages that hold the page's first sets of side names and the copied folder.
    // Disk draws, from a draw of its own, what volumes and other programs do to the files themselves:
    // reused numbers with moving creation times, copies and plants under side names, a large file
    // shaped as a record, and another program at the steps that rename or remove.
    static TRound Drawn(uint64_t Seed, bool FirstKind = false, bool Grid = false, bool Latest = false,
                        bool Sets = false, bool Disk = false) {
        TRound R;
        R.Seed = Seed;
        std::mt19937_64 Draw(Seed);
        auto below = [&](uint64_t N) { return int(Draw() % N); };
        R.Way = TWay(below(5));
        R.Backup = below(2) == 0;
        R.Mirror = (R.Way == TWay::Link || R.Way == TWay::NoLinks) && below(3) == 0;
        if (below(5) == 0)
            R.PathLength = 250 + size_t(below(10));
        R.OldSize = 500 + size_t(below(6000));
        R.NewSize = 500 + size_t(below(6000));
        R.OtherSize = 500 + size_t(below(6000));
        // Most saves make between 30 and 90 file calls, an open's settling up to 60.
        if (const int Kind = below(8); Kind < 4)
            R.Cut = std::pair(0, below(100));
        else if (Kind < 6)
            R.CutByte = below(int((R.Way == TWay::NewFile ? 0 : R.OldSize) + R.NewSize + 1));
        else if (Kind < 7)
            R.Cut = std::pair(1, below(70));
        for (int I = 0, N = below(4); I < N; ++I)
            R.Actions.push_back({below(3) == 0 ? 1 : 0, below(90), TAct(below(6))});
        R.MovesFolder = (R.Cut || R.CutByte >= 0) && below(10) == 0;
        R.Then = TThen(below(5));
        if (!FirstKind)
            for (TAction& A : R.Actions)
                A.Side = TSide(below(4));
        if (Grid || FirstKind) {
            R.CountsLooks = false;
            return R;
        }
        for (TAction& A : R.Actions)
            if (below(7) == 0 && kPlantsSideDrawn)
                A.Act = TAct::PlantsSide;
        const bool Cut = R.Cut || R.CutByte >= 0;
        if (R.MovesFolder && below(2) == 0)
            R.MovedLength = 250 + size_t(below(10));
        R.OpensMirror = R.Mirror && below(2) == 0;
        R.RenamesPage = Cut && !R.MovesFolder && below(8) == 0;
        R.Sibling = below(8) == 0;
        // Near the limit a page of a short name has side names of a few hash digits, which another
        // page's may then share.
        if (R.Sibling)
            R.PathLength = 256 + size_t(below(4));
        if ((Latest || Sets) && below(5) == 0)
            R.LaterSets = 1 + below(2);
        // A copy of a folder holding a renamed page's record under the page's first set of side
        // names cannot tell that record from the page's: no identity is carried into a copy. Nor is
        // a second name: the copy's is a file of its own, which no record names.
        R.CopiesFolder = (Latest || Sets) && R.MovesFolder && !R.LaterSets && !R.Mirror && below(2) == 0;
        if (Latest) {
            std::mt19937_64 Later(Seed ^ 0x6b656570696e67ull);
            for (int I = 0, N = int(Later() % 3); I < N; ++I)
                R.Actions.push_back({int(Later() % 2), int(Later() % 90),
                                     TAct(int(TAct::KeepingFolder) + int(Later() % 3)), TSide::Old});
            // A share the user may only read refuses from the start of the save or of the open: the
            // words are judged against what the platform answered when they were made.
            for (TAction& A : R.Actions)
                if (A.Act == TAct::DeniesChanges)
                    A.Call = 0;
        }
        if (Disk) {
            std::mt19937_64 D(Seed ^ 0x6469736b64726177ull);
            R.Reuse = int(D() % 2);
            for (int I = 0, N = int(D() % 4); I < N; ++I)
                R.Actions.push_back({int(D() % 2), int(D() % 90), TAct(int(TAct::CopiesPage) + int(D() % 4)),
                                     TSide::Old, int(D() % 1024)});
            R.KillsAfterGone = D() % 2 == 0;
            // From a draw of its own, so that every round drawn before stays as it was found.
            R.TimesMove = std::mt19937_64(Seed ^ 0x74696d65736d6f76ull)() % 2 == 0;
        }
        return R;
    }
    static std::string Picked(const TAction& A, bool NewFile) {
        const std::string Set = " (set " + std::to_string(A.Pick / 8 % 3) + ")";
        switch (A.Act) {
        case TAct::CopiesPage:
            return std::string(" ") + CopyName(A.Pick, NewFile) + Set;
        case TAct::PlantsLater:
            return std::string(" ") + kLaterNames[A.Pick % 7] +
                   (A.Pick % 7 < 5 ? " (set " + std::to_string(1 + A.Pick / 8 % 2) + ")" : "");
        case TAct::LargeRecord:
            return A.Pick % 4 < 3 ? " under the record's name (set " + std::to_string(A.Pick % 4) + ")"
                                  : std::string(" as ~holiday.~save");
        case TAct::ActsAtStep:
            return std::string(" (") + kStepDeeds[A.Pick % 4] + ")";
        default:
            return "";
        }
    }
    std::string Text() const {
        std::string Out = "round seed " + std::to_string(Seed) + " (ZEL_SAVE_SEED=" + std::to_string(Seed) +
                          " ZEL_SAVE_ROUNDS=1): " + kWayNames[int(Way)] + (Backup ? ", backup" : "") +
                          (Mirror ? ", a second name" : "") +
                          (PathLength ? ", a path of " + std::to_string(PathLength) + " characters" : "");
        if (Cut)
            Out += std::string(", killed at call ") + std::to_string(Cut->second) +
                   (Cut->first ? " of the open" : " of the save");
        else if (CutByte >= 0)
            Out += ", killed at byte " + std::to_string(CutByte);
        if (KillsAfterGone && std::any_of(Actions.begin(), Actions.end(), [](const TAction& A) {
                return A.Act == TAct::ActsAtStep && A.Pick % 4 == 3 && A.Phase == 0;
            }))
            Out += ", killed once a file of another program's takes a name the save's own file left";
        if (Reuse)
            Out += ", the volume gives a removed file's number and creation time to the next file made";
        if (TimesMove)
            Out += ", a file's creation time moves with every write";
        for (const TAction& A : Actions)
            Out += std::string(", another program ") + kActNames[int(A.Act)] +
                   Picked(A, Way == TWay::NewFile) +
                   (A.Act == TAct::HoldsCopy    ? std::string(" (") + kSideNames[int(A.Side)] + ")"
                    : A.Act == TAct::PlantsSide ? std::string(" (") + kPlantedNames[int(A.Side)] + ")"
                                                : "") +
                   " at call " + std::to_string(A.Call) + (A.Phase ? " of the open" : " of the save");
        if (LaterSets)
            Out += ", the page's first " + std::string(LaterSets == 1 ? "set" : "two sets") +
                   " of side names another page's, cut and renamed";
        if (MovesFolder)
            Out += std::string(CopiesFolder ? ", the folder copied before the open (the copy opened)"
                                            : ", the folder moved before the open") +
                   (MovedLength ? " (the page's path then " + std::to_string(MovedLength) + " characters)"
                                : std::string());
        if (RenamesPage)
            Out += ", the page renamed before the open and another text saved under its old name after it";
        if (Sibling)
            Out += ", a second page of the folder with a cut save of its own";
        return Out + (OpensMirror ? ", then, through the second name, " : ", then ") + kThenNames[int(Then)];
    }
};

// The number the save reads for the file held through H: the long one where the platform gives it,
// else the short one; its first 8 bytes, as the seam's FileNumbers is handed them.
uint64_t NumberOf(HANDLE H) {
    struct {
        ULONGLONG Volume;
        uint8_t Id[16];
    } Long{};
    const uint8_t None[16] = {};
    uint64_t Number = 0;
    if (GetFileInformationByHandleEx(H, FILE_INFO_BY_HANDLE_CLASS(18), &Long, sizeof Long) &&
        std::memcmp(Long.Id, None, sizeof None) != 0) {
        std::memcpy(&Number, Long.Id, sizeof Number);
        return Number;
    }
    BY_HANDLE_FILE_INFORMATION Info{};
    return GetFileInformationByHandle(H, &Info) ? uint64_t(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow
                                                : 0;
}

class SaveCampaign : public ::testing::Test {
protected:
    TempFolder Root;
    // Every check of a round fails the test, in every run.
    void Play(const TRound& R);
};

// Which sentences of a failure's text are not true of the files: what it says the page holds, and
// each copy it names with the text it says that copy keeps whole.
std::vector<std::string> FalseSentences(const std::string& Text, const std::string& Page,
                                        const std::string& Old, const std::string& New,
                                        const std::string& Other) {
    std::vector<std::string> Out;
    auto named = [&](const std::string& Lead, const std::string& Holds) {
        for (size_t At = Text.find(Lead); At != std::string::npos; At = Text.find(Lead, At + 1)) {
            const size_t Open = At + Lead.size();
            const size_t Close = Text.find('"', Open + 1);
            if (Text[Open] != '"' || Close == std::string::npos)
                continue;
            const std::string Name = Text.substr(Open + 1, Close - Open - 1);
            if (ReadShared(Name) != Holds)
                Out.push_back(Lead + Name);
        }
    };
    named("The new text is kept whole in ", New);
    named("The previous text is kept whole in ", Old);
    named("the new text is kept whole in ", New);
    named("that text is kept whole in ", Old);
    named(", and the new text in ", New);
    named("the text it had before that save is kept whole in ", Old);
    named("the new text of that save is kept whole in ", New);
    if (Text.find("The file holds what the other program wrote.") != std::string::npos &&
        ReadShared(Page) != Other)
        Out.push_back("The file holds what the other program wrote.");
    if (Text.find("The file holds its previous text") != std::string::npos && ReadShared(Page) != Old)
        Out.push_back("The file holds its previous text");
    if (Text.find("The file holds the new text of that save.") != std::string::npos &&
        ReadShared(Page) != New)
        Out.push_back("The file holds the new text of that save.");
    if (Text.find("The file holds the previous text of that save.") != std::string::npos &&
        ReadShared(Page) != Old)
        Out.push_back("The file holds the previous text of that save.");
    return Out;
}

void SaveCampaign::Play(const TRound& R) {
    SCOPED_TRACE(R.Text());
    for (const std::string& N : Root.Names())
        RemoveTree(LongForm(Root.File(N)));
    // The page's folder, padded so that the page's full path has the length drawn.
    const std::string Base = Root.File("w");
    const std::string PageName = R.Sibling ? "pg.ht" : "page.html";
    std::string Dir = Base;
    if (R.PathLength)
        Dir += std::string(R.PathLength - Dir.size() - 1 - PageName.size(), 'p');
    // A folder's path of more than 247 characters is made through the long form of its name.
    ASSERT_TRUE(CreateDirectoryW(LongForm(Dir).c_str(), nullptr)) << Dir;
    auto in = [&](const char* Name) { return Dir + "\\" + Name; };
    // The folder a copy of the page's folder was made from: its files stand too.
    std::string CopiedFrom;
    // The round's volume: a file made takes the number and the creation time of the file removed last.
    // Numbers given by the platform's own number, while that file stands.
    struct TGiven {
        uint64_t Number = 0, Fixed = 0, Shown = 0;
    };
    std::map<uint64_t, TGiven> Given;
    std::vector<TGiven> Freed;
    uint64_t NextNumber = 0x5a454c0000ull;
    auto standing = [&] {
        std::set<uint64_t> Out;
        for (const std::string& Folder : {Dir, CopiedFrom})
            if (!Folder.empty())
                for (const std::string& N : TempFolder::NamesIn(Folder)) {
                    const HANDLE H = CreateFileW(LongFormOf(Folder + "\\" + N).c_str(), 0, kShareAll, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
                    if (H != INVALID_HANDLE_VALUE) {
                        Out.insert(NumberOf(H));
                        CloseHandle(H);
                    }
                }
        return Out;
    };
    auto numbers = [&](void* H, uint64_t& Number, uint64_t& Created) {
        if (R.TimesMove) {
            FILETIME Written{};
            if (GetFileTime(H, nullptr, nullptr, &Written))
                Created = uint64_t(Written.dwHighDateTime) << 32 | Written.dwLowDateTime;
            if (!R.Reuse)
                return;
        }
        auto It = Given.find(Number);
        if (It == Given.end()) {
            // A file new to the volume: the numbers of the files removed since are free.
            const std::set<uint64_t> Stands = standing();
            for (auto G = Given.begin(); G != Given.end();)
                if (!Stands.contains(G->first)) {
                    Freed.push_back(G->second);
                    G = Given.erase(G);
                } else {
                    ++G;
                }
            TGiven New;
            New.Number = NextNumber++;
            if (!Freed.empty()) {
                New.Number = Freed.back().Number;
                New.Fixed = Freed.back().Shown;
                Freed.pop_back();
            }
            It = Given.emplace(Number, New).first;
        }
        Number = It->second.Number;
        Created = It->second.Fixed ? It->second.Fixed : Created;
        It->second.Shown = Created;
    };
    auto numbered = [&](TSaveSeam& S) {
        if (R.Reuse || R.TimesMove)
            S.FileNumbers = numbers;
    };
    // The other names the round gives are no longer than the page's, so that they fit beside it.
    const bool Short = R.Sibling || (R.CountsLooks && std::max(R.PathLength, R.MovedLength) > 257);
    std::string Page = in(PageName.c_str()), Bak = R.Backup ? in(Short ? "pg.~h" : "page.~ht") : "",
                Mirror = in(Short ? "mr.ht" : "mirror.html"), Index = in(Short ? "ix.ht" : "index.html"),
                Own = SaveSideName(Page, ".~own");
    const bool NewFile = R.Way == TWay::NewFile;
    const std::string Old = PageText("old", R.OldSize), New = PageText("new", R.NewSize),
                      Other = PageText("other", R.OtherSize), Third = PageText("third", 700),
                      Fourth = PageText("fourth", 900), OldBackup = "the backup before";
    const std::string Fifth = PageText("fifth", 1100), UsersFile = PageText("the user's own", 600),
                      SiblingOld = PageText("sibling", 800), SiblingNew = PageText("sibling's new", 1300);
    const std::vector<std::string> Texts = {Old, New, Other, Third, Fourth, OldBackup, Fifth, UsersFile};
    // The pages that held the page's name before the round, renamed after their cut saves, and the
    // text each had before its save.
    std::vector<std::string> Earlier;
    auto earlierText = [](int I) {
        return PageText(("earlier page " + std::to_string(I)).c_str(), 700 + 100 * I);
    };
    for (int I = 0; I < R.LaterSets; ++I) {
        Write(Page, earlierText(I));
        TSaveSeam Cut;
        numbered(Cut);
        Cut.BytesLeft = int64_t(earlierText(I).size() + 400);
        Cut.StopAtLimit = true;
        TSaveFailure Failure;
        {
            TSaveSeamScope Scope(Cut);
            ASSERT_EQ(SaveFileSafely(Page, PageText("its cut text", 1500), "", Failure),
                      TSaveOutcome::Stopped)
                << Failure.Text();
        }
        Earlier.push_back(
            in(((Short ? "e" : "earlier") + std::to_string(I) + (Short ? ".ht" : ".html")).c_str()));
        ASSERT_TRUE(MoveFileA(Page.c_str(), Earlier.back().c_str()));
    }
    if (!NewFile)
        Write(Page, Old);
    if (R.Backup)
        Write(Bak, OldBackup);
    if (R.Mirror) {
        ASSERT_TRUE(CreateHardLinkA(Mirror.c_str(), Page.c_str(), nullptr));
    }
    // A second page, with a save of its own cut as its new text went in: the page's side names are
    // then that page's where they agree.
    std::string Sibling;
    if (R.Sibling) {
        Sibling = in("q0000");
        for (int I = 0; I < 10000; ++I)
            if (const std::string Q = in(("q" + std::to_string(10000 + I).substr(1)).c_str());
                SaveSideName(Q, ".~save") == SaveSideName(Page, ".~save")) {
                Sibling = Q;
                break;
            }
        Write(Sibling, SiblingOld);
        TSaveSeam Cut;
        numbered(Cut);
        Cut.BytesLeft = int64_t(SiblingOld.size() + SiblingNew.size() / 2);
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Sibling, SiblingNew, "", Failure), TSaveOutcome::Stopped) << Failure.Text();
    }
    // The names that hold a whole text before the round, and those another program gives one.
    std::vector<std::string> WholeNames;
    for (const std::string& N : {Page, Bak, R.Mirror ? Mirror : ""})
        if (!N.empty() && Exists(N))
            WholeNames.push_back(ExtractFileName(N));
    THandleGuard Writer, Reader, PageHeld, SideHeld[4];
    if (R.Way == TWay::WriterHolds)
        Writer.Reset(CreateFileA(Page.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    if (R.Way == TWay::ReaderShares)
        Reader.Reset(CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));

    // Files other programs put beside the page, each whole in some file after the round, and copies of
    // the page under side names: as many files beside the page and its backup hold each as were made.
    std::vector<std::string> Plants, Copies;
    // Where each was put, by the file's name: one that still stands there as it was put is kept.
    std::map<std::string, std::string> PlantedAt;
    // The names the copies of the page were put under (as PlantedAt has them).
    std::vector<std::string> CopiedTo;
    std::string Large;
    int LargeReads = 0;
    // Deeds waiting for the next rename or removal of a side file, and the name a file of another
    // program's is put under once the save's own file has left it.
    std::vector<int> AtStep;
    std::string WhereGone;
    auto wholeSomewhere = [&](const std::string& Text) {
        for (const std::string& N : TempFolder::NamesIn(Dir))
            if (ReadShared(Dir + "\\" + N) == Text)
                return true;
        return false;
    };
    // The folder's files, each with the text it holds, for a failure's message.
    auto listing = [&] {
        std::string Out;
        for (const std::string& N : TempFolder::NamesIn(Dir)) {
            const std::string Held = ReadShared(Dir + "\\" + N);
            const char* What = Held == Old                             ? "the previous text"
                               : Held == New                           ? "the new text"
                               : Held == Other                         ? "the other program's text"
                               : Held == Third                         ? "the open's save"
                               : Held == Fourth                        ? "the last save"
                               : Held == OldBackup                     ? "the backup before"
                               : Held == Fifth                         ? "the text saved under the old name"
                               : Held == UsersFile                     ? "the user's own file"
                               : Held == SiblingOld                    ? "the second page's previous text"
                               : Held == SiblingNew                    ? "the second page's new text"
                               : R.LaterSets && Held == earlierText(0) ? "the first earlier page's text"
                               : R.LaterSets > 1 && Held == earlierText(1) ? "the second earlier page's text"
                               : std::find(Plants.begin(), Plants.end(), Held) != Plants.end()
                                   ? "a file another program put there"
                                   : nullptr;
            Out +=
                "\n  " + N + ": " + (What ? What : std::to_string(Held.size()) + " bytes of no whole text");
        }
        return Out;
    };
    // A text that stood only in the files another program writes over goes with them: its doing.
    bool OldGoneByOther = false, NewGoneByOther = false, OtherWrote = false, PageTouched = false;
    bool Planted = false, PlantedSide = false, FolderMade = false, PlantedKeeping = false, Denied = false;
    auto keeping = [&] { return SaveSideName(Page, ".~keeping"); };
    // Where the folder was made: the page may be renamed or its folder moved since.
    std::string FolderAt;
    // The previous text is what the save read under the page's name: another program may have
    // written it before.
    std::string Prev = Old;
    bool PrevRead = false;
    auto onlyIn = [&](const std::string& Text, const std::string& Target) {
        if (!Exists(Target) || ReadShared(Target) != Text)
            return false;
        for (const std::string& N : TempFolder::NamesIn(Dir))
            if (ReadShared(Dir + "\\" + N) == Text && SameFile(Dir + "\\" + N, Target) != true)
                return false;
        return true;
    };
    auto writeOver = [&](const std::string& Target, const std::function<bool()>& Act) {
        const bool Old1 = onlyIn(Prev, Target), New1 = onlyIn(New, Target);
        if (!Act())
            return;
        OldGoneByOther |= Old1;
        NewGoneByOther |= New1;
        OtherWrote = PageTouched = true;
    };
    auto forgetIn = [&](const std::string& File) {
        // What another program writes over or removes is its own doing.
        const std::string Held = ReadShared(File);
        for (std::vector<std::string>* List : {&Plants, &Copies})
            if (const auto It = std::find(List->begin(), List->end(), Held); It != List->end())
                List->erase(It);
    };
    auto sameName = [](const std::string& A, const std::string& B) {
        return !A.empty() && !B.empty() &&
               lstrcmpiA(ExtractFileName(A).c_str(), ExtractFileName(B).c_str()) == 0;
    };
    auto atStep = [&](int Deed, const std::string& File) {
        const DWORD Attributes = GetFileAttributesW(LongFormOf(File).c_str());
        if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
        // The page's own names, and its backup, are the user's: only a side file is acted on.
        for (const std::string& N : {Page, Mirror, Bak, Index, Sibling})
            if (sameName(N, File))
                return;
        if (Deed == 3) {
            WhereGone = File;
            return;
        }
        forgetIn(File);
        if (Deed == 2) {
            const bool Old1 = onlyIn(Prev, File), New1 = onlyIn(New, File);
            if (DeleteFileW(LongFormOf(File).c_str())) {
                OldGoneByOther |= Old1;
                NewGoneByOther |= New1;
                PageTouched = true;
            }
            return;
        }
        writeOver(File, [&] {
            if (Deed == 0) {
                THandleGuard H(CreateFileW(LongFormOf(File).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
                DWORD Done = 0;
                return H.Valid() && WriteFile(H.Get(), Other.data(), DWORD(Other.size()), &Done, nullptr) &&
                       SetEndOfFile(H.Get());
            }
            const std::string Theirs = in("theirs.tmp");
            Write(Theirs, Other);
            return MoveFileExW(LongFormOf(Theirs).c_str(), LongFormOf(File).c_str(),
                               MOVEFILE_REPLACE_EXISTING) != 0 ||
                   (DeleteFileA(Theirs.c_str()), false);
        });
    };
    auto act = [&](const TAction& A) {
        switch (A.Act) {
        case TAct::CopiesPage: {
            const std::string Side = SaveSideName(Page, CopyName(A.Pick, NewFile), A.Pick / 8 % 3);
            if (const std::string Bytes = ReadShared(Page); Bytes != "(none)" && !Exists(Side)) {
                Write(Side, Bytes);
                Copies.push_back(Bytes);
                PlantedAt[FileNameUpper(ExtractFileName(Side))] = Bytes;
                CopiedTo.push_back(FileNameUpper(ExtractFileName(Side)));
            }
            break;
        }
        case TAct::PlantsLater: {
            const int Which = A.Pick % 7;
            const std::string Side =
                SaveSideName(Page, kLaterNames[Which], Which < 5 ? 1 + A.Pick / 8 % 2 : 0);
            if (!Exists(Side)) {
                const std::string Text =
                    PageText(("a plant " + std::to_string(Plants.size())).c_str(), 600 + 70 * Plants.size());
                Write(Side, Text);
                Plants.push_back(Text);
                PlantedAt[FileNameUpper(ExtractFileName(Side))] = Text;
            }
            break;
        }
        case TAct::LargeRecord: {
            const std::string Name =
                A.Pick % 4 < 3 ? SaveSideName(Page, ".~save", A.Pick % 4) : in("~holiday.~save");
            if (Large.empty() && !Exists(Name)) {
                std::string Text = "ZEL save record\r\n";
                const size_t Size = A.Pick % 4 < 3 ? kLargeSize : kLargerSize;
                for (int I = 0; Text.size() < Size; ++I)
                    Text += "seen: " + std::to_string(I) + " a line of a record that goes on and on\r\n";
                Text.resize(Size);
                Write(Name, Text);
                Large = Name;
                Plants.push_back(Text);
                PlantedAt[FileNameUpper(ExtractFileName(Name))] = Text;
            }
            break;
        }
        case TAct::ActsAtStep:
            AtStep.push_back(A.Pick % 4);
            break;
        case TAct::WritesThroughHandle:
            if (!Writer.Valid())
                Writer.Reset(CreateFileA(Page.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
            if (Writer.Valid())
                writeOver(Page, [&] { return WriteLocked(Writer.Get(), Other); });
            break;
        case TAct::RenamesOver:
            writeOver(Page, [&] {
                const std::string Theirs = in("theirs.tmp");
                Write(Theirs, Other);
                return MoveFileExA(Theirs.c_str(), Page.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 ||
                       (DeleteFileA(Theirs.c_str()), false);
            });
            break;
        case TAct::WritesThroughMirror:
            if (R.Mirror && Exists(Mirror))
                writeOver(Mirror, [&] {
                    // Locked as it writes, as the other writers: Windows keeps its write out of a
                    // file the save holds locked, which a plain write under Wine passes.
                    THandleGuard H(CreateFileA(Mirror.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
                    return H.Valid() && WriteLocked(H.Get(), Other);
                });
            break;
        case TAct::HoldsCopy:
            if (THandleGuard& Held = SideHeld[int(A.Side)]; !Held.Valid()) {
                const std::string Side = A.Side == TSide::Backup ? Bak
                                         : A.Side == TSide::New  ? SaveSideName(Page, ".~new")
                                         : A.Side == TSide::Old  ? SaveSideName(Page, ".~old")
                                                                 : SaveSideName(Page, ".~save");
                if (!Side.empty())
                    Held.Reset(CreateFileA(Side.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
            }
            break;
        case TAct::HoldsPage:
            if (!PageHeld.Valid())
                PageHeld.Reset(CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
            break;
        case TAct::PlantsLink:
            if (!NewFile && !Exists(Own) && !Exists(Index)) {
                Write(Index, Old);
                if (CreateHardLinkA(Own.c_str(), Index.c_str(), nullptr)) {
                    Planted = true;
                    WholeNames.push_back(ExtractFileName(Index));
                }
            }
            break;
        case TAct::KeepingFolder:
            if (!FolderMade && CreateDirectoryA(keeping().c_str(), nullptr)) {
                FolderMade = true;
                FolderAt = keeping();
            }
            break;
        case TAct::MeddlesKeeping:
            // The settling's own copy, never a file of the user's own put there, nor one another
            // program put there as it stands.
            if (const auto Put = PlantedAt.find(FileNameUpper(ExtractFileName(keeping())));
                !PlantedKeeping && !(Put != PlantedAt.end() && ReadShared(keeping()) == Put->second)) {
                THandleGuard H(CreateFileA(keeping().c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
                if (H.Valid())
                    WriteLocked(H.Get(), Other);
                else
                    CreateHardLinkA(in("keeping-link.html").c_str(), keeping().c_str(), nullptr);
            }
            break;
        case TAct::DeniesChanges:
            Denied = true;
            break;
        case TAct::PlantsSide:
            if (const std::string Side = SaveSideName(Page, kPlantedNames[int(A.Side)]);
                !PlantedSide && !Exists(Side)) {
                Write(Side, UsersFile);
                PlantedSide = true;
                PlantedKeeping = Side == keeping();
            }
            break;
        }
    };
    auto check = [&](bool Holds, const std::string& What) {
        if (!Holds)
            ADD_FAILURE() << What;
    };
    // A sentence of a failure that is not true of the files.
    auto untrue = [&](const std::string& What) { ADD_FAILURE() << What; };
    auto letGo = [&] {
        for (THandleGuard& Held : SideHeld)
            Held.Close();
        PageHeld.Close();
    };
    // Words that send the user to change something beside the page, which cannot be followed while
    // every change is refused; and the words that took a folder at ".~keeping" for a refusal.
    auto wordsFit = [&](const std::string& Road, const std::string& Says) {
        if (Denied)
            for (const char* Advice : {"open the file again", "move it", "move them", "move the copy",
                                       "save again", "then save", "Move or rename"})
                if (Says.find(Advice) != std::string::npos)
                    untrue(Road + " advises what cannot be done where every change is refused (" + Advice +
                           "): " + Says);
        if (FolderMade && Says.find(ExtractFileName(FolderAt) + "\"") != std::string::npos &&
            Says.find("you may not change the file, or it is in use") != std::string::npos)
            untrue(Road + " takes the folder at .~keeping for a refusal: " + Says);
    };

    // Counts the file calls of a phase; kills and acts where the round says.
    // What other programs did in the save and in the open: a deed the save's phase drew for its next
    // rename or removal, which the save never reached, is done in the open.
    int Phase = 0, Calls = 0, ActedInSave = 0, ActedInOpen = 0;
    bool Killed = false, Busy = false, KillNow = false;
    TSaveSeam Seam;
    Seam.NoLinks = R.Way == TWay::NoLinks;
    numbered(Seam);
    Seam.AtFileCall = [&](TFileCall Kind, const std::string& File) {
        // The other programs' own looks (SameFile) make file calls too: they are not the save's.
        if (Busy || (!R.CountsLooks && (Kind == TFileCall::Look || Kind == TFileCall::Unlock)))
            return;
        const int Call = Calls++;
        // A look for records reads a large file beside the page no further than a record's size: one
        // read of the writer's chunk after each open.
        if (sameName(Large, File) && Kind == TFileCall::Open)
            LargeReads = 0;
        if (sameName(Large, File) && Kind == TFileCall::Read && ++LargeReads == 2 &&
            sameName(Large, "~holiday.~save"))
            ADD_FAILURE() << "the large file " << Large << " shaped as a record is read past a record's size";
        Busy = true;
        // A file made where the save's own one was renamed or removed: the volume may give it that
        // file's number, and its creation time.
        if (!WhereGone.empty() && !sameName(WhereGone, File)) {
            if (!Exists(WhereGone)) {
                const std::string Text =
                    PageText(("a plant " + std::to_string(Plants.size())).c_str(), 600 + 70 * Plants.size());
                Write(WhereGone, Text);
                Plants.push_back(Text);
                PlantedAt[FileNameUpper(ExtractFileName(WhereGone))] = Text;
                KillNow = Phase == 0 && R.KillsAfterGone;
                ActedInOpen += Phase == 1;
            }
            WhereGone.clear();
        }
        for (const TAction& A : R.Actions)
            if (A.Phase == Phase && A.Call == Call) {
                act(A);
                ActedInSave += Phase == 0;
                ActedInOpen += Phase == 1;
            }
        if ((Kind == TFileCall::Rename || Kind == TFileCall::Remove) && !AtStep.empty()) {
            const int Deed = AtStep.front();
            AtStep.erase(AtStep.begin());
            atStep(Deed, File);
            ActedInSave += Phase == 0;
            ActedInOpen += Phase == 1;
        }
        Seam.RefusesChanges = Denied ? ERROR_ACCESS_DENIED : 0;
        if (Phase == 0 && !PrevRead && Kind == TFileCall::Read &&
            lstrcmpiA(File.c_str(), Page.c_str()) == 0) {
            PrevRead = true;
            Prev = ReadShared(Page);
        }
        Busy = false;
        if ((R.Cut && R.Cut->first == Phase && R.Cut->second == Call) || KillNow) {
            KillNow = false;
            Killed = true;
            throw TKill{};
        }
    };
    Seam.BytesLeft = R.CutByte;
    Seam.StopAtLimit = true;
    Seam.OnStep = [&](TSaveStep) { return true; };

    // The save.
    TSaveFailure Failure;
    TSaveOutcome Outcome = TSaveOutcome::Stopped;
    {
        TSaveSeamScope Scope(Seam);
        try {
            Outcome = SaveFileSafely(Page, New, Bak, Failure);
        } catch (const TKill&) {
        }
    }
    Killed |= Outcome == TSaveOutcome::Stopped;
    // What the kill left, once the killed save's handles are gone.
    const bool NewWholeAtKill = Killed && wholeSomewhere(New);
    letGo();
    const bool TooLong =
        Outcome == TSaveOutcome::Failed &&
        Failure.Text().find("the path is longer than this program can use") != std::string::npos;
    if (Outcome == TSaveOutcome::Failed) {
        const std::string Says = Failure.Text();
        wordsFit("the save", Says);
        EXPECT_TRUE(ActedInSave > 0 || TooLong) << "a save failed with no one else at the page: " << Says;
        for (const std::string& Wrong : FalseSentences(Says, Page, Prev, New, Other))
            untrue("the save's failure says what is not so (" + Wrong + "): " + Says);
        const bool LeftAsItWas = Says.find("left as it was") != std::string::npos ||
                                 Says.find("left as they were") != std::string::npos;
        if (LeftAsItWas && !NewFile && !PageTouched) {
            check(ReadShared(Page) == Prev, "the failure says the file was left as it was: " + Says);
        }
        if (LeftAsItWas && R.Backup) {
            check(ReadShared(Bak) == OldBackup, "the failure says the backup was left as it was: " + Says);
        }
        // A failed save never leaves the page's name empty.
        check(NewFile || Exists(Page), "a failed save left the page's name empty: " + Says);
    }
    if (Outcome == TSaveOutcome::Saved) {
        check(ReadShared(Page) == New || (PageTouched && ReadShared(Page) == Other),
              "saved, but the page does not hold the new text");
        if (R.Backup) {
            check(ReadShared(Bak) == Prev || NewFile,
                  "saved, but the backup does not hold the previous text");
        }
    }
    if (R.Backup) {
        check(ReadShared(Bak) == OldBackup || ReadShared(Bak) == Prev,
              "the backup holds no text the save allows");
    }
    const bool NewWhole = Outcome == TSaveOutcome::Saved || (Killed && NewWholeAtKill);
    // The share refused changes for the save only: the open meets it writable again.
    Denied = false;
    Seam.RefusesChanges = 0;

    // The folder moved between the cut and the open: the open is of the page in its new place.
    // A copy leaves the folder it was copied from as it was.
    std::vector<std::string> BeforeCopy;
    auto contents = [](const std::string& Folder) {
        std::vector<std::string> Out;
        for (const std::string& N : TempFolder::NamesIn(Folder))
            Out.push_back(N + ": " + ReadShared(Folder + "\\" + N));
        return Out;
    };
    if (R.MovesFolder && Killed) {
        Writer.Close();
        Reader.Close();
        const std::string Into = Root.File("v");
        const std::string To =
            R.MovedLength ? Into + std::string(R.MovedLength - Into.size() - 1 - PageName.size(), 'p')
                          : Into + Dir.substr(Base.size());
        auto copy = [&] {
            if (!CreateDirectoryW(LongForm(To).c_str(), nullptr))
                return false;
            // A folder in it (one made at ".~keeping") is copied as a folder.
            for (const std::string& N : TempFolder::NamesIn(Dir))
                if (GetFileAttributesW(LongForm(Dir + "\\" + N).c_str()) & FILE_ATTRIBUTE_DIRECTORY
                        ? !CreateDirectoryW(LongForm(To + "\\" + N).c_str(), nullptr)
                        : !CopyFileW(LongForm(Dir + "\\" + N).c_str(), LongForm(To + "\\" + N).c_str(), TRUE))
                    return false;
            CopiedFrom = Dir;
            BeforeCopy = contents(Dir);
            return true;
        };
        if (R.CopiesFolder ? copy() : MoveFileA(Dir.c_str(), To.c_str()) != 0) {
            auto moved = [&](std::string& N) {
                if (!N.empty())
                    N = To + N.substr(Dir.size());
            };
            for (std::string* N : {&Page, &Bak, &Mirror, &Index, &Sibling})
                moved(*N);
            for (std::string& N : Earlier)
                moved(N);
            Dir = To;
            Own = SaveSideName(Page, ".~own");
        }
    }

    // The page renamed after the cut: the open is of the page under its new name, and another
    // document is then saved under its old one.
    std::string OldName;
    if (R.RenamesPage && Killed) {
        Writer.Close();
        Reader.Close();
        const std::string Renamed = in(R.Sibling ? "mv.ht" : "moved.htm");
        if (MoveFileA(Page.c_str(), Renamed.c_str())) {
            OldName = Page;
            for (std::string& N : WholeNames)
                if (N == ExtractFileName(Page))
                    N = ExtractFileName(Renamed);
            Page = Renamed;
        }
    }

    // The open, and the answer.
    Phase = 1;
    Calls = 0;
    std::optional<TSaveLeftovers> Left;
    bool Settled = false, OpenKilled = false;
    TSaveFailure OpenFailure;
    const std::string PageBefore = ReadShared(Page);
    const std::string Opened = R.OpensMirror && Exists(Mirror) ? Mirror : Page;
    const std::string OpenedBefore = ReadShared(Opened);
    // What each name beside the page held as the open began, for the copies the open keeps.
    std::map<std::string, std::string> BeforeOpen;
    for (const std::string& N : TempFolder::NamesIn(Dir))
        BeforeOpen[FileNameUpper(N)] = ReadShared(Dir + "\\" + N);
    TSettleKept OpenKept;
    {
        TSaveSeamScope Scope(Seam);
        Seam.BytesLeft = -1;
        try {
            Left = FindSaveLeftovers(Opened, Bak);
            switch (R.Then) {
            case TThen::TakeNew:
            case TThen::TakeOld:
            case TThen::KeepFile:
                Settled = SettleSaveLeftovers(*Left,
                                              R.Then == TThen::TakeOld    ? TLeftoverChoice::TakeOld
                                              : R.Then == TThen::KeepFile ? TLeftoverChoice::KeepFile
                                                                          : TLeftoverChoice::TakeNew,
                                              OpenFailure, &OpenKept);
                break;
            case TThen::EngineSettles:
                Settled = SettleEarlierSave(Opened, TEarlierSave::KeepNewest, OpenFailure, Bak);
                break;
            case TThen::EditorSaves:
                Settled = SaveFileSafely(Opened, Third, Bak, OpenFailure) == TSaveOutcome::Saved;
                break;
            }
        } catch (const TKill&) {
            OpenKilled = true;
        }
    }
    letGo();
    // Every copy the open kept holds, whole, what stood under the name it names for it; and a file
    // another program put beside the page that the open moved is named where it now is.
    check(OpenKept.Strays.size() == OpenKept.StrayNames.size(),
          "the open's kept copies and their names differ");
    // (Where no other program acted during the open.)
    const bool OthersActedInOpen = ActedInOpen > 0;
    for (size_t I = 0; !OthersActedInOpen && I < std::min(OpenKept.Strays.size(), OpenKept.StrayNames.size());
         ++I)
        if (const auto Was = BeforeOpen.find(FileNameUpper(ExtractFileName(OpenKept.StrayNames[I])));
            Was != BeforeOpen.end()) {
            check(ReadShared(OpenKept.Strays[I]) == Was->second,
                  "the open says " + OpenKept.Strays[I] + " keeps what stood at " + OpenKept.StrayNames[I] +
                      ", and it does not:" + listing());
        }
    if (!OpenKilled && (R.Then == TThen::TakeNew || R.Then == TThen::TakeOld || R.Then == TThen::KeepFile))
        for (const std::vector<std::string>* List : {&Plants})
            for (const std::string& Text : *List) {
                bool Stayed = false, Named = false, Before = false;
                for (const auto& [N, Held] : BeforeOpen)
                    if (Held == Text) {
                        Before = true;
                        Stayed |= ReadShared(Dir + "\\" + N) == Text;
                    }
                if (!Before || Stayed)
                    continue;
                for (const std::string& N : TempFolder::NamesIn(Dir)) {
                    if (ReadShared(Dir + "\\" + N) != Text)
                        continue;
                    for (const std::string& K : OpenKept.Strays)
                        Named |= sameName(K, N);
                    for (const std::string& K : OpenKept.Texts)
                        Named |= sameName(K, N);
                    Named |= sameName(OpenKept.FileText, N) ||
                             OpenFailure.Text().find(N + "\"") != std::string::npos;
                }
                check(Named,
                      "the open moved a file another program put beside the page and named it nowhere:" +
                          listing());
            }
    // A copy of the page put under a side name is no save's, whatever it holds: a settling that
    // moves it keeps it as one, named by the name it stood under.
    if (!OpenKilled && !OthersActedInOpen && Settled &&
        (R.Then == TThen::TakeNew || R.Then == TThen::TakeOld || R.Then == TThen::KeepFile))
        for (const std::string& N : CopiedTo)
            if (const auto Was = BeforeOpen.find(N); Was != BeforeOpen.end() && Was->second == PlantedAt[N] &&
                                                     ReadShared(Dir + "\\" + N) != Was->second)
                check(std::any_of(OpenKept.StrayNames.begin(), OpenKept.StrayNames.end(),
                                  [&](const std::string& K) { return sameName(K, N); }),
                      "the open took a copy of the page under " + N + " for the save's own:" + listing());
    // The open's own save replaced the page (a kill after its text was in place counts too).
    const bool SavedAgain = R.Then == TThen::EditorSaves && (Settled || ReadShared(Page) == Third);
    if (!OpenKilled && !Settled)
        wordsFit("the open", OpenFailure.Text());
    // The share can be written again, and the folder at ".~keeping" is moved, as the words said.
    Denied = false;
    Seam.RefusesChanges = 0;
    if (FolderMade && !RemoveDirectoryW(LongForm(Dir + "\\" + ExtractFileName(FolderAt)).c_str()))
        RemoveDirectoryW(LongForm(FolderAt).c_str());
    if (!OpenKilled && !Settled && R.Then != TThen::EditorSaves) {
        const std::string Says = OpenFailure.Text();
        for (const std::string& Wrong : FalseSentences(Says, Page, Prev, New, Other))
            untrue("the open's failure says what is not so (" + Wrong + "): " + Says);
        // Another program that acts during the open writes only through the page's own names.
        const bool OthersInOpen = std::any_of(R.Actions.begin(), R.Actions.end(), [](const TAction& A) {
            return A.Phase == 1 && A.Act != TAct::HoldsCopy && A.Act != TAct::HoldsPage &&
                   A.Act != TAct::PlantsLink;
        });
        if (Says.find("left as it was") != std::string::npos && !OthersInOpen)
            check(ReadShared(Page) == PageBefore,
                  "the open's failure says the file was left as it was: " + Says + listing());
        check(PageBefore == "(none)" || Exists(Page), "a failed open left the page's name empty: " + Says);
    }
    // With the new text the previous one becomes the backup the save was to make.
    if (Settled && Left && Left->Checked && Left->Offers() && R.Then == TThen::TakeNew && R.Backup) {
        check(ReadShared(Bak) == Prev,
              "the open took the new text, but the backup does not hold the previous text:" + listing());
    }
    if (Settled && Left && Left->Checked && (R.Then == TThen::TakeNew || R.Then == TThen::TakeOld)) {
        const std::string Now = ReadShared(Page);
        check(std::find(Texts.begin(), Texts.end(), Now) != Texts.end() ||
                  (Left->NewText.empty() && Left->OldText.empty() && Now == PageBefore),
              "the page holds no whole text after the settling:" + listing());
    }
    // Another document saved under the renamed page's old name takes nothing of the page's.
    if (!OldName.empty()) {
        // On the round's volume, which numbers files as it did in the round.
        TSaveSeam AsVolume;
        numbered(AsVolume);
        TSaveSeamScope AsScope(AsVolume);
        TSaveFailure AsFailure;
        if (SaveFileSafely(OldName, Fifth, "", AsFailure) == TSaveOutcome::Saved) {
            check(ReadShared(OldName) == Fifth, "saved under the old name, but it does not hold that text");
            WholeNames.push_back(ExtractFileName(OldName));
        } else {
            for (const std::string& Wrong : FalseSentences(AsFailure.Text(), OldName, Prev, New, Other))
                untrue("the save under the old name says what is not so (" + Wrong +
                       "): " + AsFailure.Text());
        }
    }
    // No whole text is lost but by the user's own answer or the other program's own write.
    const bool Replaced = Outcome == TSaveOutcome::Saved || (Left && Left->Finished) || PageBefore == New;
    // The user's answer was carried out also where the settling then failed to remove a copy
    // another program held: the page holds the text chosen.
    const bool Answered =
        Settled || (R.Then == TThen::TakeOld && ReadShared(Page) == Prev) ||
        ((R.Then == TThen::TakeNew || R.Then == TThen::EngineSettles) && ReadShared(Page) == New);
    const bool Chose = Left && Left->Checked && Left->Offers() && Answered;
    const bool PrevMayGo =
        (Replaced && !R.Backup) || SavedAgain ||
        (Chose && (R.Then == TThen::TakeNew || R.Then == TThen::EngineSettles) && !R.Backup);
    if (!NewFile && !PrevMayGo && !OldGoneByOther) {
        check(wholeSomewhere(Prev), "the previous text is lost:" + listing());
    }
    if (NewWhole && !(Chose && R.Then == TThen::TakeOld) && !(SavedAgain && !R.Backup) && !NewGoneByOther &&
        !wholeSomewhere(New)) {
        // A new text whole on disk before its mark reached the record is one the record cannot name.
        check(false, "the new text is lost:" + listing());
    }
    if (OtherWrote && !SavedAgain && !(Prev == Other && PrevMayGo)) {
        check(wholeSomewhere(Other), "the other program's text is lost:" + listing());
    }

    // Whatever the round left, the next open settles it and the editor's save then goes through:
    // no kill, hold or move leaves a page that cannot be saved. The other programs have let go.
    Writer.Close();
    Reader.Close();
    // The volume numbers files as it did in the round.
    TSaveSeam Volume;
    numbered(Volume);
    TSaveSeamScope VolumeScope(Volume);
    const TSaveLeftovers Next = FindSaveLeftovers(Page, Bak);
    TSaveFailure SettleFailure, SaveFailure;
    const bool NextSettled =
        !Next.Any() || SettleSaveLeftovers(Next, TLeftoverChoice::TakeNew, SettleFailure);
    // The page's second name, which another program's file may have parted from the page, and the
    // folder's second page are opened too: each settles what is its own.
    for (const std::string& Name : {R.Mirror ? Mirror : std::string(), Sibling}) {
        if (Name.empty())
            continue;
        const TSaveLeftovers Its = FindSaveLeftovers(Name, Name == Mirror ? Bak : "");
        TSaveFailure Failure;
        check(!Its.Any() ||
                  SettleSaveLeftovers(
                      Its, Name == Sibling ? TLeftoverChoice::TakeOld : TLeftoverChoice::TakeNew, Failure),
              "the open of " + Name + " did not settle what its save left: " + Failure.Text() + listing());
    }
    if (R.Sibling) {
        check(ReadShared(Sibling) == SiblingOld,
              "the second page does not hold its previous text once opened:" + listing());
    }
    const std::string PageBeforeLast = ReadShared(Page), BakBeforeLast = R.Backup ? ReadShared(Bak) : "";
    bool NextSaved = SaveFileSafely(Page, Fourth, Bak, SaveFailure) == TSaveOutcome::Saved;
    // A save that met a file under a side name keeps it whole, names it, and says the page can be
    // saved now: the next save goes through.
    if (!NextSaved && SaveFailure.Text().find("the file can now be saved") != std::string::npos)
        NextSaved = SaveFileSafely(Page, Fourth, Bak, SaveFailure) == TSaveOutcome::Saved;
    // Files under a later set of side names, which the first open did not reach, are for the next
    // open to keep, as the save's words say: the user opens the file again, and saves.
    if (!NextSaved && SaveFailure.Text().find("open the file again") != std::string::npos) {
        const TSaveLeftovers Again = FindSaveLeftovers(Page, Bak);
        TSaveFailure AgainFailure;
        check(Again.Any() && SettleSaveLeftovers(Again, TLeftoverChoice::TakeNew, AgainFailure),
              "the save said to open the file again, and that open found or settled nothing: " +
                  AgainFailure.Text() + listing());
        NextSaved = SaveFileSafely(Page, Fourth, Bak, SaveFailure) == TSaveOutcome::Saved;
    }
    // A path near the limit whose side files would pass it is refused, with the page and its
    // backup as they were.
    auto tooLong = [&](const TSaveFailure& F) {
        return F.Text().find("the path is longer than this program can use") != std::string::npos;
    };
    const bool RefusedAsTooLong = R.PathLength && (tooLong(SettleFailure) || tooLong(SaveFailure)) &&
                                  ReadShared(Page) == PageBeforeLast &&
                                  (!R.Backup || ReadShared(Bak) == BakBeforeLast);
    const bool GoesThrough = NextSettled && NextSaved && ReadShared(Page) == Fourth;
    if (!GoesThrough) {
        const std::string Why = (NextSettled ? "" : SettleFailure.Text() + " ") + SaveFailure.Text();
        check(false, std::string("the next open or the editor's save did not go through") +
                         (RefusedAsTooLong ? " (refused as too long)" : "") + ": " + Why + listing());
    }
    // Every name that held a whole text before the round holds one after it; no other file's name
    // became a name of the page.
    for (const std::string& N : WholeNames) {
        const std::string Held = ReadShared(Dir + "\\" + N);
        // The backup takes what the page held when the last save began, whole or as the user kept it.
        // The name opened keeps what it held (a mix the cut left) where the user said to leave the file
        // as it is: the texts of the save are kept whole beside it (checked above).
        if (std::find(Texts.begin(), Texts.end(), Held) != Texts.end() ||
            (R.Backup && N == ExtractFileName(Bak) && Held == PageBeforeLast) ||
            (R.Then == TThen::KeepFile && Settled && N == ExtractFileName(Opened) && Held == OpenedBefore))
            continue;
        check(false, N + " holds no whole text after the round:" + listing());
    }
    check(!Planted || !Exists(Index) || SameFile(Index, Page) != true,
          "index.html became a name of the page");
    // Each page renamed after its cut save finds that save its own, untouched, and takes its text back.
    for (size_t I = 0; I < Earlier.size(); ++I) {
        const TSaveLeftovers Its = FindSaveLeftovers(Earlier[I]);
        TSaveFailure Failure;
        check(Its.Checked && SettleSaveLeftovers(Its, TLeftoverChoice::TakeOld, Failure) &&
                  ReadShared(Earlier[I]) == earlierText(int(I)),
              "the page renamed from the page's name does not take its own text back: " + Failure.Text() +
                  listing());
    }
    // Once the page is opened and saved, and the renamed pages take their texts back, no set of the
    // page's side names holds anything: no cut save of the page is left where no open finds it.
    if (GoesThrough) {
        for (int V = 0; V < 16; ++V)
            for (const char* Suffix : {".~save", ".~own", ".~old", ".~new", ".~bak"}) {
                // A file another program put under a later set of names, which no save of the page
                // took, stays there as it was put.
                const std::string Side = SaveSideName(Page, Suffix, V);
                const auto Put = PlantedAt.find(FileNameUpper(ExtractFileName(Side)));
                check(!Exists(Side) || (V > 0 && Put != PlantedAt.end() && ReadShared(Side) == Put->second),
                      Side + " is left beside the page:" + listing());
            }
    }
    if (!CopiedFrom.empty()) {
        check(contents(CopiedFrom) == BeforeCopy,
              "the open of the copy changed the folder it was copied from");
    }
    check(!PlantedSide || wholeSomewhere(UsersFile), "the file put under a side name is lost:" + listing());
    for (const std::string& Text : Plants)
        check(wholeSomewhere(Text), "a file another program put beside the page is lost:" + listing());
    std::map<std::string, int> Wanted;
    for (const std::string& Text : Copies)
        ++Wanted[Text];
    for (const auto& [Text, Made] : Wanted) {
        int Kept = 0;
        for (const std::string& N : TempFolder::NamesIn(Dir))
            if (!sameName(N, Page) && !sameName(N, Bak) && !sameName(N, Mirror) && !sameName(N, Index) &&
                ReadShared(Dir + "\\" + N) == Text)
                ++Kept;
        check(Kept >= Made, "a copy of the page put under a side name is lost:" + listing());
    }
    check(!Left || !Left->Checked || Large.empty() || !sameName(Left->Record, Large),
          "the large file shaped as a record was read as the page's record");
}

// A kill at each file call of a save, each way it goes: wherever the new text stood whole on disk
// at the kill (its last byte written, the file not yet cut or flushed, its mark not yet in the
// record), the open keeps it whole, whatever it is answered that does not discard it.
TEST_F(SaveCampaign, ANewTextWholeOnDiskBeforeItsMarkIsNeverRemoved) {
    const std::string Dir = Root.File("w"), Page = Dir + "\\page.html", Old = PageText("old", 3000),
                      New = PageText("new", 4000);
    for (const TWay Way : {TWay::Link, TWay::NoLinks, TWay::WriterHolds, TWay::NewFile})
        for (const TLeftoverChoice Choice : {TLeftoverChoice::TakeNew, TLeftoverChoice::KeepFile})
            for (int At = 0;; ++At) {
                RemoveTree(LongForm(Dir));
                ASSERT_TRUE(CreateDirectoryA(Dir.c_str(), nullptr));
                if (Way != TWay::NewFile)
                    Write(Page, Old);
                THandleGuard Writer(Way == TWay::WriterHolds ? CreateFileA(Page.c_str(), GENERIC_WRITE,
                                                                           FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                                           nullptr, OPEN_EXISTING, 0, nullptr)
                                                             : INVALID_HANDLE_VALUE);
                TSaveSeam Seam;
                Seam.NoLinks = Way == TWay::NoLinks;
                int Calls = 0;
                std::string Where;
                Seam.AtFileCall = [&](TFileCall Call, const std::string& File) {
                    if (Calls++ == At) {
                        Where = std::string(FileCallName(Call)) + " " + File;
                        throw TKill{};
                    }
                };
                bool Killed = false;
                {
                    TSaveSeamScope Scope(Seam);
                    TSaveFailure Failure;
                    try {
                        SaveFileSafely(Page, New, "", Failure);
                    } catch (const TKill&) {
                        Killed = true;
                    }
                }
                Writer.Close();
                if (!Killed)
                    break;
                bool Whole = false;
                for (const std::string& N : TempFolder::NamesIn(Dir))
                    Whole |= ReadShared(Dir + "\\" + N) == New;
                if (!Whole)
                    continue;
                TSaveFailure Failure;
                SettleSaveLeftovers(FindSaveLeftovers(Page), Choice, Failure);
                bool Kept = false;
                for (const std::string& N : TempFolder::NamesIn(Dir))
                    Kept |= ReadShared(Dir + "\\" + N) == New;
                EXPECT_TRUE(Kept) << kWayNames[int(Way)] << ", killed at call " << At << " (" << Where
                                  << "): the whole new text was removed by the open";
            }
}

// Rounds that reached the windows the flow once left open, played with every check: the folder
// moved after a kill (the page could no longer be saved); .~own planted as a link to index.html
// (now a stray the open keeps whole and names); a new text whole on disk before its mark reached
// the record, removed by the open; a second name of the page left holding a mix; a cut save and
// another program's write at a path of 254 characters, never settled; a failure of the open saying
// the page holds what the other program wrote where it did not; the previous text lost once the
// other program renamed its file over the page.
TEST_F(SaveCampaign, RoundsThatReachedTheWindowsOnceOpenAreCasesOfTheGrid) {
    for (const uint64_t Seed :
         {80261401u, 80261384u, 80261876u, 80261486u, 80262607u, 80261416u, 80261307u, 80262240u, 80263348u})
        Play(TRound::Drawn(Seed, true));
    // A settling that put the previous text into the page, then could not remove a copy another program
    // held, said that the page was left as it was.
    for (const uint64_t Seed : {80263586u})
        Play(TRound::Drawn(Seed, false, true));
    // The open through the page's second name settled a record that the open's own save through that
    // name left, and looked no further: a file planted under the page's own side name met the last
    // save instead. Then the folder moved so that the record's name took its short form and a copy's
    // name did not: that copy was taken for a file no save made.
    for (const uint64_t Seed : {89100909u, 89200668u})
        Play(TRound::Drawn(Seed));
    // A file a person put under a side name, which took the identity of a copy the save had removed
    // (the file system gave it the removed file's number at once), was removed by the open as the
    // save's own copy; the round no longer falls on that window since the save records what it
    // removed (SaveSideFiles holds the window itself). The page's second name, opened and left as
    // it is by the user's answer, was counted as a name that lost its whole text.
    for (const uint64_t Seed : {89400522u, 89402377u})
        Play(TRound::Drawn(Seed));
    // A page whose first set of side names another page's cut save held: its save took the next set,
    // and a kill as it made its record there left that record empty, which no open looked for, so
    // the set stayed taken for good.
    for (const uint64_t Seed : {80261213u})
        Play(TRound::Drawn(Seed, false, false, false, true));
    // Then the folder moved across the length of the short side names, where the page's ".~old"
    // keeps its long name and its record takes the short one: the other page's copy there, named by
    // that page's record under the long name, was taken for a file no record vouched for.
    for (const uint64_t Seed : {91000096u})
        Play(TRound::Drawn(Seed, false, false, false, true));
}

// Every file call of a save and of the open that follows it (each create, open, read, write, cut,
// flush, rename, remove, lock and its release, change of a file's times, and look at a name) is a point
// where a kill may fall and where other programs may act, several of them in a round; between the cut
// and the open the page may be renamed, its folder moved (across the length where the side names take
// their short form), and it may be opened through its second name; a second page of the folder may
// have a cut save of its own. The volume may give a removed file's number to the next file made, with
// creation times that move with writes; other programs copy the page under side names, put files of
// their own under later sets of them or a large file shaped as a record, and write over, replace or
// remove a side file as the save or the open is about to rename or remove it. Every check fails the
// test, in every run. ZEL_SAVE_ROUNDS sets the
// number of rounds (120 by default, 3000 for a long run), ZEL_SAVE_SEED the first.
TEST_F(SaveCampaign, ARandomCampaignLosesNoWholeText) {
    const uint64_t Rounds = FromEnvironment("ZEL_SAVE_ROUNDS", 120);
    // A new first seed every run, printed before the first round: ZEL_SAVE_SEED replays that run.
    const uint64_t FirstSeed = FromEnvironment("ZEL_SAVE_SEED", std::random_device{}() % 1000000000u);
    std::printf("campaign seed %llu (ZEL_SAVE_SEED=%llu replays it)\n", (unsigned long long)FirstSeed,
                (unsigned long long)FirstSeed);
    std::fflush(stdout);
    const auto Start = std::chrono::steady_clock::now();
    uint64_t Played = 0;
    for (; Played < Rounds && !HasFailure(); ++Played)
        Play(TRound::Drawn(FirstSeed + Played, false, false, true, false, true));
    const auto Seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start)
            .count() /
        1000.0;
    std::printf("%llu rounds in %.1f s\n", (unsigned long long)Played, Seconds);
}

} // namespace

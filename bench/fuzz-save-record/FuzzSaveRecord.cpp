// Feeds mutated save records to the next open of a page whose save was cut off, and reports
// crashes, exceptions, and any whole text lost: a record that does not hold together must change
// nothing but the removal of copies that are the page itself, and one that does must leave a whole
// text under the page's name once settled.
//
//   fuzz_save_record <case folder> [seconds] [seed]
//   fuzz_save_record --replay <case file>...
//
// The seeds are the records of real saves cut off where a choice is left: through a link once the
// new text is whole in the page's own file, in place once the new text is written, and with a
// backup once the page is back under its name. A case file is the seed's number and the record.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/FuzzFiles.h"
#include "bench/FuzzMutate.h"
#include "framework/core/SafeSave.h"

namespace {

std::string gFolder;
const std::string kOld(3000, 'o'), kNew(4000, 'n'), kBackup = "the backup before";

std::string Page() {
    return gFolder + "\\page.html";
}
std::string Backup() {
    return gFolder + "\\page.~ht";
}

std::vector<std::string> Files() {
    std::vector<std::string> Out;
    WIN32_FIND_DATAA Fd;
    HANDLE H = FindFirstFileA((gFolder + "\\*").c_str(), &Fd);
    if (H == INVALID_HANDLE_VALUE)
        return Out;
    do {
        if (!(Fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            Out.push_back(gFolder + "\\" + Fd.cFileName);
    } while (FindNextFileA(H, &Fd));
    FindClose(H);
    return Out;
}

void Clear() {
    for (const std::string& F : Files())
        DeleteFileA(F.c_str());
}

// The files a seed's cut save left, by name, with the record taken out.
struct TSeed {
    std::map<std::string, std::string> Files;
    std::string Record;
};

TSeed Cut(bool NoLinks, bool WithBackup, TSaveStep At) {
    Clear();
    writeFile(Page(), kOld);
    if (WithBackup)
        writeFile(Backup(), kBackup);
    TSaveSeam Seam;
    Seam.NoLinks = NoLinks;
    Seam.OnStep = [At](TSaveStep S) { return S != At; };
    {
        TSaveSeamScope UseSeam(Seam);
        TSaveFailure Failure;
        SaveFileSafely(Page(), kNew, WithBackup ? Backup() : "", Failure);
    }
    TSeed Seed;
    const std::string Record = SaveSideName(Page(), ".~save");
    for (const std::string& F : Files())
        (F == Record ? Seed.Record : Seed.Files[F]) = readFile(F);
    return Seed;
}

std::vector<TSeed> gSeeds;

// Empty when the case passes, else what went wrong.
std::string check(size_t SeedNumber, const std::string& Record) {
    const TSeed& Seed = gSeeds[SeedNumber % gSeeds.size()];
    Clear();
    for (const auto& [Name, Bytes] : Seed.Files)
        writeFile(Name, Bytes);
    writeFile(SaveSideName(Page(), ".~save"), Record);
    try {
        const TSaveLeftovers Left = FindSaveLeftovers(Page(), Backup());
        TSaveFailure Failure;
        const bool Settled = SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure);
        const std::string Now = readFile(Page());
        if (!Left.Checked) {
            // Nothing it could not check is written into or removed: each file keeps its bytes,
            // under its own name or under a name of its own beside the page.
            for (const auto& [Name, Bytes] : Seed.Files) {
                bool Whole = false;
                for (const std::string& F : Files())
                    Whole = Whole || readFile(F) == Bytes;
                if (!Whole)
                    return "an unchecked record lost what " + Name + " held";
            }
            return "";
        }
        if (Settled && Now != kNew && Now != kOld)
            return "settled without a whole text under the page's name";
        bool NewKept = false;
        for (const std::string& F : Files())
            NewKept = NewKept || readFile(F) == kNew;
        if (!NewKept)
            return "the whole new text is lost";
        return "";
    } catch (const std::exception& E) {
        return std::string("exception: ") + E.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string gCurrent;
LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
    std::fprintf(stderr, "crash on a case of %zu bytes\n", gCurrent.size());
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    gFolder = std::string(Temp) + "zel_fuzz_save_record";
    CreateDirectoryA(gFolder.c_str(), nullptr);
    gSeeds = {Cut(false, false, TSaveStep::NewWritten), Cut(true, false, TSaveStep::NewWritten),
              Cut(false, true, TSaveStep::Replaced)};
    // A case file: the seed's number in its first byte, then the record.
    auto split = [](const std::string& Case) {
        return std::make_pair(Case.empty() ? size_t(0) : size_t(uint8_t(Case[0])),
                              Case.empty() ? std::string() : Case.substr(1));
    };
    const FuzzArguments Args(argc, argv, "fuzz_save_record", false, 60);
    int Result = 0;
    if (Args.mode == "--replay") {
        Result = replayKeptCases(argc, argv, 2, [&](const std::string& Name) {
            const auto [Seed, Record] = split(readFile(Name));
            return check(Seed, Record);
        });
    } else if (Args.usageError) {
        Result = Args.usageError;
    } else {
        const std::string& Cases = Args.caseFolder;
        std::mt19937 Rng(Args.seed);
        SetUnhandledExceptionFilter(onCrash);
        if (!seedsPass(gSeeds.size(), [&](size_t I) { return check(I, gSeeds[I].Record); }))
            Result = 1;
        const auto End = Args.end();
        long Runs = 0, Found = 0;
        while (Result == 0 && std::chrono::steady_clock::now() < End && Found < 20) {
            const size_t Seed = Rng() % gSeeds.size();
            gCurrent = gSeeds[Seed].Record;
            for (int Round = 0, Rounds = 1 + int(Rng() % 4); Round < Rounds; ++Round)
                mutateBytes(gCurrent, Rng() % 6, Rng);
            const std::string Failure = check(Seed, gCurrent);
            ++Runs;
            if (Failure.empty())
                continue;
            const std::string Small = shrinkWhile(
                gCurrent, [&](const std::string& Smaller) { return check(Seed, Smaller) == Failure; });
            const std::string Name = Cases + "\\case" + std::to_string(++Found) + ".bin";
            writeFile(Name, std::string(1, char(Seed)) + Small);
            std::printf("%s (%zu bytes): %s\n", Name.c_str(), Small.size(), Failure.c_str());
        }
        std::printf("%ld runs, %ld failures\n", Runs, Found);
        Result = Result ? Result : Found == 0 ? 0 : 1;
    }
    Clear();
    RemoveDirectoryA(gFolder.c_str());
    return Result;
}

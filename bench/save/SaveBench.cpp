// Times the program's one file writer on a large page, each way of saving beside a baseline
// measured in the same run: the same bytes written once to a new file and flushed, which is what
// an unsafe save costs. Usage: save_bench PAGE
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchClock.h"
#include "bench/save/PlainWrite.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"

namespace {

bool ReadAll(const std::string& Name, std::string& Data) {
    HANDLE H = CreateFileA(Name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER Size{};
    GetFileSizeEx(H, &Size);
    Data.resize(size_t(Size.QuadPart));
    DWORD Got = 0;
    const bool Ok = ReadFile(H, Data.data(), DWORD(Data.size()), &Got, nullptr) && Got == Data.size();
    CloseHandle(H);
    return Ok;
}

// Makes Name a file of Size bytes that holds nothing but its length (sparse where the disk allows):
// a video or an archive beside a page, whose name a look at the folder meets.
bool MakeLargeFile(const std::string& Name, int64_t Size) {
    HANDLE H = CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER At{};
    At.QuadPart = Size;
    const bool Ok = SetFilePointerEx(H, At, nullptr, FILE_BEGIN) && SetEndOfFile(H);
    CloseHandle(H);
    return Ok;
}

// A small page saved, and its folder looked at for a cut save as an open does, in an empty folder
// and beside a 400 MB file whose name a short side name could have had: the look at the folder
// reads no file that is no record, so both cost the same.
bool SaveBesideLargeFile(const std::string& TempDir, const std::string& Small) {
    const std::string Empty = TempDir + "zel_save_bench_empty", Beside = TempDir + "zel_save_bench_beside";
    const std::string Large = Beside + "\\~holiday.vids";
    CreateDirectoryA(Empty.c_str(), nullptr);
    CreateDirectoryA(Beside.c_str(), nullptr);
    if (!MakeLargeFile(Large, int64_t(400) << 20)) {
        std::fprintf(stderr, "cannot make %s\n", Large.c_str());
        return false;
    }
    std::printf("\na 2 KB page, in an empty folder and beside a 400 MB file (~holiday.vids):\n");
    bool Ok = true;
    const int Runs = 15;
    for (const std::string& Folder : {Empty, Beside}) {
        const std::string Page = Folder + "\\page.html", Backup = Folder + "\\page.~ht";
        WritePlainFile(Page, Small);
        const double Save = BenchBest(Runs, [&](int) {
            TSaveFailure Failure;
            if (SaveFileSafely(Page, Small, Backup, Failure) != TSaveOutcome::Saved) {
                std::fprintf(stderr, "save beside: %s\n", Failure.Text().c_str());
                Ok = false;
            }
        });
        const double Look = BenchBest(Runs, [&](int) {
            if (FindSaveLeftovers(Page, Backup).Any()) {
                std::fprintf(stderr, "the look found leftovers in %s\n", Folder.c_str());
                Ok = false;
            }
        });
        std::printf("%-45s: save %8.2f ms, look at the folder %8.2f ms\n",
                    Folder == Empty ? "in an empty folder" : "beside a 400 MB file", Save * 1e3, Look * 1e3);
        DeleteFileA(Page.c_str());
        DeleteFileA(Backup.c_str());
    }
    DeleteFileA(Large.c_str());
    RemoveDirectoryA(Empty.c_str());
    RemoveDirectoryA(Beside.c_str());
    return Ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: save_bench PAGE\n");
        return 2;
    }
    std::string Text[2];
    if (!ReadAll(argv[1], Text[0])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    Text[1] = "<!-- an edit at the top -->\r\n" + Text[0];
    char TempDir[MAX_PATH];
    GetTempPathA(MAX_PATH, TempDir);
    const std::string Folder = std::string(TempDir) + "zel_save_bench";
    CreateDirectoryA(Folder.c_str(), nullptr);
    const std::string Page = Folder + "\\page.html", Backup = Folder + "\\page.~ht",
                      Plain = Folder + "\\plain.html";
    std::printf("page: %.1f MB\n", double(Text[0].size()) / (1024.0 * 1024.0));

    const int Runs = 5;
    const double Baseline = BenchBest(Runs, [&](int I) {
        if (!WritePlainFile(Plain, Text[I % 2]))
            std::fprintf(stderr, "the plain write failed\n");
    });
    std::printf("baseline: the bytes written once and flushed : %8.1f ms\n", Baseline * 1e3);
    // What a save spends on the record's marks: the checksums of the previous and the new text.
    volatile uint64_t Sink = 0;
    const double Marks =
        BenchBest(Runs, [&](int) { Sink = SaveFiles::MarkOf(Text[0]).Sum ^ SaveFiles::MarkOf(Text[1]).Sum; });
    std::printf("the checksums of both texts                  : %8.1f ms  (%.2f x baseline)\n", Marks * 1e3,
                Marks / Baseline);

    struct TWay {
        const char* Name;
        bool Backup, NoLinks, Held;
    } const Ways[] = {
        {"save", false, false, false},
        {"save with a backup", true, false, false},
        {"save without links", false, true, false},
        {"save without links, with a backup", true, true, false},
        {"save of a page another program holds", false, false, true},
    };
    for (const TWay& Way : Ways) {
        DeleteFileA(Backup.c_str());
        WritePlainFile(Page, Text[1]);
        TSaveSeam Seam;
        Seam.NoLinks = Way.NoLinks;
        TSaveSeam* Previous = SetSaveSeam(&Seam);
        HANDLE Viewer = Way.Held ? CreateFileA(Page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr)
                                 : INVALID_HANDLE_VALUE;
        bool Failed = false;
        const double T = BenchBest(Runs, [&](int I) {
            TSaveFailure Failure;
            if (SaveFileSafely(Page, Text[I % 2], Way.Backup ? Backup : "", Failure) != TSaveOutcome::Saved) {
                std::fprintf(stderr, "%s: %s\n", Way.Name, Failure.Text().c_str());
                Failed = true;
            }
        });
        if (Viewer != INVALID_HANDLE_VALUE)
            CloseHandle(Viewer);
        SetSaveSeam(Previous);
        std::printf("%-45s: %8.1f ms  (%.2f x baseline)%s\n", Way.Name, T * 1e3, T / Baseline,
                    Failed ? "  FAILED" : "");
    }
    for (const char* Name : {Page.c_str(), Backup.c_str(), Plain.c_str()})
        DeleteFileA(Name);
    RemoveDirectoryA(Folder.c_str());
    return SaveBesideLargeFile(TempDir, Text[0].substr(0, 2048)) ? 0 : 1;
}

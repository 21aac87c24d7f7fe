// The editor's own save (Ctrl+S: the text model hands its text to the program's one file writer)
// of a large page, beside the file writer alone given the page's bytes and beside a plain write
// with a flush, round after round, interleaved, so that other work on the machine weighs on all
// alike. Every round is printed in the end, sorted, so that one slow round shows as what it is:
// slow for every side (the disk, the machine) or for the editor's side alone. The memory a save
// adds is sampled while it runs: the most the process held beyond what it held before the save.
// The sampling runs around every side, so that its cost weighs on all alike. Where the page's file
// bytes are not the text as it is held (a UTF-8 file held in the code page), the editor's save
// makes them as it writes, and the writer alone is handed them made beforehand: the output says so.
//
//   editor_save_bench PAGE [rounds]
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/save/PlainWrite.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextEncoding.h"
#include "framework/core/SafeSave.h"

namespace {

// The processor time this thread has taken, in seconds: steadier than the clock on a loaded machine.
double ThreadSeconds() {
    FILETIME Created, Ended, Kernel, User;
    GetThreadTimes(GetCurrentThread(), &Created, &Ended, &Kernel, &User);
    auto seconds = [](const FILETIME& T) {
        return double(uint64_t(T.dwHighDateTime) << 32 | T.dwLowDateTime) / 1e7;
    };
    return seconds(Kernel) + seconds(User);
}

size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return C.WorkingSetSize;
}

// The most the process holds while a piece of work runs, sampled every millisecond.
class TPeakSampler {
public:
    size_t Measure(const std::function<void()>& Work) {
        Peak = WorkingSet();
        Running = true;
        std::thread Sampler([this] {
            while (Running) {
                const size_t Now = WorkingSet();
                if (Now > Peak)
                    Peak = Now;
                Sleep(1);
            }
        });
        Work();
        Running = false;
        Sampler.join();
        return std::max(Peak.load(), WorkingSet());
    }

private:
    std::atomic<bool> Running{false};
    std::atomic<size_t> Peak{0};
};

struct TSpread {
    std::vector<double> Values;
    double At(double Share) const {
        std::vector<double> V = Values;
        std::sort(V.begin(), V.end());
        return V.empty() ? 0.0 : V[size_t(Share * double(V.size() - 1) + 0.5)];
    }
    void Print(const char* Name, double Scale, const char* Unit) const {
        std::printf("%-34s: least %8.1f, median %8.1f, most %8.1f %s\n", Name, At(0) * Scale, At(0.5) * Scale,
                    At(1) * Scale, Unit);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_save_bench PAGE [rounds]\n");
        return 2;
    }
    const int Rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    char TempDir[MAX_PATH];
    GetTempPathA(MAX_PATH, TempDir);
    const std::string Folder = std::string(TempDir) + "zel_editor_save_bench";
    CreateDirectoryA(Folder.c_str(), nullptr);
    const std::string Edited = Folder + "\\edited.html", Written = Folder + "\\written.html",
                      Plain = Folder + "\\plain.html";

    // The page opened as the editor opens it (tabs kept as they are).
    TMemoSource Source;
    Source.SetOptions(Source.Options() | soUseTabCharacter);
    try {
        Source.LoadFromFile(argv[1]);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], E.what());
        return 1;
    }
    Source.SetOptions(Source.Options() & ~TStringsOptions(soUseTabCharacter));
    // What the writer alone is given: the same bytes, made once beforehand. Making them is part of
    // the editor's save (once or more), and shown apart.
    const double Made = BenchNow();
    const std::string Bytes = Source.SaveToFileData();
    std::printf("the file's bytes made from the text once: %.1f ms\n", (BenchNow() - Made) * 1e3);
    // One read of the text as the writer reads it, a piece at a time, the pieces handed to nothing.
    double Read = 1e9;
    for (int I = 0; I < 3; ++I) {
        const double T0 = BenchNow();
        Source.PutFileData([](const char*, size_t) { return true; });
        Read = std::min(Read, BenchNow() - T0);
    }
    std::printf("one read of the text as the writer reads it (least of 3): %.1f ms\n", Read * 1e3);
    const double PageMB = double(Bytes.size()) / 1048576.0;
    std::printf("page: %.1f MB in %d lines, %d rounds\n", PageMB, Source.GetStrCount(), Rounds);
    const TFileEncoding& Encoding = Source.FileEncoding();
    if (FileBytesAreHeldText(Encoding) && FileTextMark(Encoding).empty())
        std::printf("the file's bytes are the text as held: neither side converts it\n");
    else
        std::printf("the file's bytes differ from the text as held (%s): the editor's save converts the "
                    "text as it writes; the writer alone and the plain write are handed the bytes "
                    "converted beforehand\n",
                    Encoding.Encoding == teUtf8 && !Encoding.HeldAsUtf8 ? "UTF-8 held in the code page"
                                                                        : "another form");

    TSpread Editor, Writer, PlainWrite, Extra, EditorCpu, WriterCpu;
    TPeakSampler Sampler;
    bool Failed = false;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Each side first in turn, so that neither always follows the other's flush.
        for (int Side = 0; Side < 3; ++Side) {
            switch ((Side + Round) % 3) {
            case 0: {
                const size_t Before = WorkingSet();
                double Seconds = 0;
                const size_t Peak = Sampler.Measure([&] {
                    const double T0 = BenchNow(), C0 = ThreadSeconds();
                    try {
                        Source.SaveToFile(Edited);
                    } catch (const std::exception& E) {
                        std::fprintf(stderr, "the editor's save failed: %s\n", E.what());
                        Failed = true;
                    }
                    Seconds = BenchNow() - T0;
                    EditorCpu.Values.push_back(ThreadSeconds() - C0);
                });
                Editor.Values.push_back(Seconds);
                Extra.Values.push_back(double(Peak > Before ? Peak - Before : 0) / 1048576.0);
                break;
            }
            case 1: {
                double Seconds = 0;
                Sampler.Measure([&] {
                    const double T0 = BenchNow(), C0 = ThreadSeconds();
                    TSaveFailure Failure;
                    if (SaveFileSafely(Written, Bytes, "", Failure) != TSaveOutcome::Saved) {
                        std::fprintf(stderr, "the writer failed: %s\n", Failure.Text().c_str());
                        Failed = true;
                    }
                    Seconds = BenchNow() - T0;
                    WriterCpu.Values.push_back(ThreadSeconds() - C0);
                });
                Writer.Values.push_back(Seconds);
                break;
            }
            default: {
                double Seconds = 0;
                Sampler.Measure([&] {
                    const double T0 = BenchNow();
                    if (!WritePlainFile(Plain, Bytes)) {
                        std::fprintf(stderr, "the plain write failed\n");
                        Failed = true;
                    }
                    Seconds = BenchNow() - T0;
                });
                PlainWrite.Values.push_back(Seconds);
                break;
            }
            }
        }
    }
    Editor.Print("the editor's save (Ctrl+S)", 1e3, "ms");
    Writer.Print("the file writer alone", 1e3, "ms");
    PlainWrite.Print("a plain write with a flush", 1e3, "ms");
    std::printf("every round of the editor's save, sorted (ms):");
    std::vector<double> Sorted = Editor.Values;
    std::sort(Sorted.begin(), Sorted.end());
    for (double V : Sorted)
        std::printf(" %.0f", V * 1e3);
    std::printf("\nevery round of the writer alone, sorted (ms):");
    Sorted = Writer.Values;
    std::sort(Sorted.begin(), Sorted.end());
    for (double V : Sorted)
        std::printf(" %.0f", V * 1e3);
    std::printf("\n");
    Extra.Print("memory a save adds", 1.0, "MB");
    std::printf("the editor's save / the writer alone (medians): %.2f (goal at most 1.5)\n",
                Editor.At(0.5) / Writer.At(0.5));
    // What neither save can go below: the same bytes written once to a new file and flushed, with
    // no record, no copy and no rename.
    std::printf("the editor's save / a plain write with a flush (medians): %.2f\n",
                Editor.At(0.5) / PlainWrite.At(0.5));
    EditorCpu.Print("the editor's save, processor time", 1e3, "ms");
    WriterCpu.Print("the writer alone, processor time", 1e3, "ms");
    std::printf("the editor's save / the writer alone, processor time (medians): %.2f\n",
                EditorCpu.At(0.5) / WriterCpu.At(0.5));
    std::printf("memory a save adds / the page (most): %.2f (goal at most 1)\n", Extra.At(1) / PageMB);
    for (const std::string& Name : {Edited, Written, Plain})
        DeleteFileA(Name.c_str());
    RemoveDirectoryA(Folder.c_str());
    return Failed ? 1 : 0;
}

// What a big text costs the editor's view, each kind of work against its peer, in time and in peak
// memory:
//   - a paste of a page's text (put on the clipboard by another program) into a 2 MB page, beside
//     opening the same text as a file in the view: the paste should cost about what the open
//     costs. The ratio is of the whole paste, which is what a user waits for; the platform's own
//     hand-over of the text between the programs is shown as the part of it that it is. The open
//     is the view's (reading, cutting into lines, showing the first screen); the editor's whole
//     open of a page, with its window, is bench/run-mainwindow's start;
//   - opening a page, beside the page's size: its peak should stay within 6 times the page;
//   - Ctrl+End on a page just opened, beside the same jump on the smallest page: a jump paints
//     the window, it does not walk the page;
//   - each of these with word wrap on (the editor's default) beside the same step with it off, and
//     Ctrl+End after the paste and a key typed at the end of the text (the median of nine keys
//     typed there): wrapping the text must not make the window wait longer than the same work
//     unwrapped. Each Ctrl+End is the first after its open or paste: the best of five processes a
//     side, with their median.
// Each step runs in a process of its own (this program started again with --step), so that each
// peak is the step's own: the step reports its time, its peak working set and the working set it
// started from.
//
//   bigtext_bench <folder>   the folder holds page-2.html (the page pasted into), page-12.5.html,
//                            page-25.html, page-50.html and clip-100.txt (bench/run-memo makes them)
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EditorView.h"
#include "bench/BenchClipboard.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/LanguageParsers.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point T) {
    return std::chrono::duration<double>(Clock::now() - T).count();
}

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), {});
}

size_t WorkingSet(bool Peak) {
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    GetProcessMemoryInfo(GetCurrentProcess(), &C, sizeof C);
    return Peak ? C.PeakWorkingSetSize : C.WorkingSetSize;
}

// --- one step, in a process of its own -------------------------------------------------------

// The editor's view of a document, and its parser.
struct TView {
    explicit TView(bool Wrap) : Memo(ShowEditorMemo(Form, Wrap)) {}
    TForm Form{nullptr};
    THSMemo* Memo;
    THTMLParser Html;
    ~TView() { Memo->SetSource(nullptr); }
    // Opens a file as the editor does (tabs kept) and shows its first screen.
    std::unique_ptr<TMemoSource> Open(const std::string& Path) {
        auto Source = std::make_unique<TMemoSource>();
        Source->SetOptions(Source->Options() | soUseTabCharacter);
        Source->LoadFromFile(Path);
        Source->SetOptions(Source->Options() & ~TStringsOptions(soUseTabCharacter));
        Source->SetSyntaxParser(&Html);
        Memo->SetSource(Source.get());
        UpdateWindow(Memo->Handle());
        return Source;
    }
};

struct TStepResult {
    double Seconds = 0;
    double PeakMB = 0, BaseMB = 0;
    double GrowthMB() const { return PeakMB - BaseMB; }
};

// Ctrl+End as the key map runs it, and the repaint it asks for.
void CtrlEnd(THSMemo& Memo) {
    Memo.GetSource()->JumpToFileEnd();
    UpdateWindow(Memo.Handle());
}

// A letter typed at the caret, as the window gets it from the keyboard, and its repaint.
void TypeKey(THSMemo& Memo) {
    SendMessageA(Memo.Handle(), WM_CHAR, 'x', 0);
    UpdateWindow(Memo.Handle());
}

// Keys typed one after another at the same place: the median of their times. One key takes a few
// hundredths of a second, about what the machine's other work adds or takes from one step; the
// same work repeated shows what a key costs.
double TypeKeys(THSMemo& Memo) {
    constexpr int Keys = 9;
    std::vector<double> Times;
    for (int I = 0; I < Keys; ++I) {
        const Clock::time_point Start = Clock::now();
        TypeKey(Memo);
        Times.push_back(Since(Start));
    }
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

// The timed part of a step once the text is in place: keys typed at the caret, or Ctrl+End.
double KeysOrCtrlEnd(THSMemo& Memo, bool Keys) {
    if (Keys)
        return TypeKeys(Memo);
    const Clock::time_point Jump = Clock::now();
    CtrlEnd(Memo);
    return Since(Jump);
}

int RunStep(const std::string& Kind, bool Wrap, const std::string& Path, const std::string& Small,
            const std::string& Out) {
    CreateApplication();
    TStepResult R;
    {
        TView View(Wrap);
        std::unique_ptr<TMemoSource> Page = View.Open(Small);
        R.BaseMB = double(WorkingSet(false)) / 1048576.0;
        const Clock::time_point Start = Clock::now();
        if (Kind == "open") {
            std::unique_ptr<TMemoSource> Opened = View.Open(Path);
            R.Seconds = Since(Start);
        } else if (Kind == "paste") {
            View.Memo->GetSource()->JumpToFileEnd();
            View.Memo->PasteFromClipboard();
            UpdateWindow(View.Memo->Handle());
            R.Seconds = Since(Start);
        } else if (Kind == "clip") {
            // What the paste takes from the clipboard: the characters in the platform's block.
            size_t Chars = 0;
            Clipboard().WithUnicodeText([&Chars](std::wstring_view Text) { Chars = Text.size(); });
            R.Seconds = Since(Start);
            if (Chars == 0)
                return 1;
        } else if (Kind == "end" || Kind == "key") {
            View.Memo->SetSource(nullptr);
            Page.reset();
            std::unique_ptr<TMemoSource> Opened = View.Open(Path);
            if (Kind == "key")
                CtrlEnd(*View.Memo);
            R.BaseMB = double(WorkingSet(false)) / 1048576.0;
            R.Seconds = KeysOrCtrlEnd(*View.Memo, Kind == "key");
        } else if (Kind == "pasteend" || Kind == "pastekey") {
            View.Memo->GetSource()->JumpToFileEnd();
            View.Memo->PasteFromClipboard();
            UpdateWindow(View.Memo->Handle());
            View.Memo->GetSource()->JumpToFileBegin();
            UpdateWindow(View.Memo->Handle());
            if (Kind == "pastekey")
                CtrlEnd(*View.Memo);
            R.Seconds = KeysOrCtrlEnd(*View.Memo, Kind == "pastekey");
        }
        R.PeakMB = double(WorkingSet(true)) / 1048576.0;
    }
    DestroyApplication();
    FILE* F = std::fopen(Out.c_str(), "w");
    if (!F)
        return 1;
    std::fprintf(F, "%.6f %.3f %.3f\n", R.Seconds, R.PeakMB, R.BaseMB);
    std::fclose(F);
    return 0;
}

// --- the driver ------------------------------------------------------------------------------

std::string Self() {
    char Path[MAX_PATH];
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    return Path;
}

// Runs one step in a process of its own; false (said on stderr) when it failed.
bool Step(const std::string& Kind, bool Wrap, const std::string& Path, const std::string& Small,
          TStepResult& R) {
    char Dir[MAX_PATH];
    GetTempPathA(MAX_PATH, Dir);
    const std::string Out = std::string(Dir) + "zel_bigtext_step.txt";
    DeleteFileA(Out.c_str());
    std::string Line = "\"" + Self() + "\" --step " + Kind + (Wrap ? " wrap" : " nowrap") + " \"" + Path +
                       "\" \"" + Small + "\" \"" + Out + "\"";
    STARTUPINFOA Si{};
    Si.cb = sizeof Si;
    PROCESS_INFORMATION Pi{};
    if (!CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi)) {
        std::fprintf(stderr, "cannot start the %s step\n", Kind.c_str());
        return false;
    }
    WaitForSingleObject(Pi.hProcess, INFINITE);
    DWORD Code = 1;
    GetExitCodeProcess(Pi.hProcess, &Code);
    CloseHandle(Pi.hProcess);
    CloseHandle(Pi.hThread);
    FILE* F = std::fopen(Out.c_str(), "r");
    const bool Read = F && std::fscanf(F, "%lf %lf %lf", &R.Seconds, &R.PeakMB, &R.BaseMB) == 3;
    if (F)
        std::fclose(F);
    if (Code != 0 || !Read)
        std::fprintf(stderr, "the %s step on %s failed (%lu)\n", Kind.c_str(), Path.c_str(), Code);
    return Code == 0 && Read;
}

// The best of a few runs of a step: other programs on the machine only ever add time. The peak
// is the smallest seen too.
bool BestStep(const std::string& Kind, const std::string& Path, const std::string& Small, TStepResult& Best,
              int Runs, bool Wrap = false) {
    Best = TStepResult{1e30, 1e30, 0};
    for (int I = 0; I < Runs; ++I) {
        TStepResult R;
        if (!Step(Kind, Wrap, Path, Small, R))
            return false;
        Best.Seconds = std::min(Best.Seconds, R.Seconds);
        if (R.GrowthMB() < Best.GrowthMB())
            Best.PeakMB = R.PeakMB, Best.BaseMB = R.BaseMB;
    }
    return true;
}

// Ctrl+End is one step of a hundredth of a second or two, nearly all of it the window system's
// drawing of the scroll bar and the window, and only the first after an open or a paste is the step
// a user waits for: the machine's other work moves one run of it as much as it costs. Each side
// runs it in processes of its own, taken in turn (off, on, off, ...) so that a busy stretch falls
// on both; the best of them is the step's cost, as other programs only ever add time, and the
// median is shown beside it.
constexpr int JumpRuns = 5;

bool JumpSteps(const std::string& Kind, const std::string& Path, const std::string& Small, TStepResult& Off,
               TStepResult& On, double Median[2]) {
    std::vector<double> Times[2];
    for (int I = 0; I < JumpRuns; ++I)
        for (int Side = 0; Side < 2; ++Side) {
            TStepResult R;
            if (!Step(Kind, Side == 1, Path, Small, R))
                return false;
            Times[Side].push_back(R.Seconds);
        }
    for (int Side = 0; Side < 2; ++Side) {
        std::sort(Times[Side].begin(), Times[Side].end());
        (Side == 0 ? Off : On).Seconds = Times[Side].front();
        Median[Side] = Times[Side][JumpRuns / 2];
    }
    return true;
}

void Ratio(const char* Name, double Value, double Target) {
    std::printf("  %-56s %7.2f  (target under %.1f) %s\n", Name, Value, Target,
                Value < Target ? "ok" : "OVER");
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc == 7 && std::strcmp(Argv[1], "--step") == 0)
        return RunStep(Argv[2], std::strcmp(Argv[3], "wrap") == 0, Argv[4], Argv[5], Argv[6]);
    if (Argc != 2) {
        std::fprintf(stderr, "usage: bigtext_bench <folder>\n");
        return 2;
    }
    const std::string Folder = Argv[1];
    const std::string Small = Folder + "\\page-2.html";
    const struct {
        const char* Name;
        const char* File;
    } Texts[] = {{"12.5 MB page", "page-12.5.html"},
                 {"25 MB page", "page-25.html"},
                 {"50 MB page", "page-50.html"},
                 {"100 MB of <p>clip text line</p>", "clip-100.txt"}};
    // ZEL_BENCH_ONLY=<part of a file name> runs that text alone, one run a step (while developing).
    const char* Only = std::getenv("ZEL_BENCH_ONLY");
    double FirstEnd = 0;
    bool Ok = true;
    for (const auto& T : Texts) {
        if (Only && !std::strstr(T.File, Only))
            continue;
        const std::string Path = Folder + "\\" + T.File;
        const std::string Bytes = ReadAll(Path);
        if (Bytes.empty()) {
            std::fprintf(stderr, "cannot read %s\n", Path.c_str());
            return 1;
        }
        const double SizeMB = double(Bytes.size()) / 1048576.0;
        const int Runs = SizeMB > 60 || Only ? 1 : 3;
        TStepResult Open, Paste, Clip, End;
        if (!BestStep("open", Path, Small, Open, Runs) || !CopyToClipboard(Bytes) ||
            !BestStep("paste", Path, Small, Paste, Runs) || !BestStep("clip", Path, Small, Clip, Runs)) {
            Ok = false;
            continue;
        }
        const bool Page = Bytes.compare(0, 4, "<p>c") != 0;
        std::printf("%s (%.1f MB, %lld lines):\n", T.Name, SizeMB,
                    static_cast<long long>(std::count(Bytes.begin(), Bytes.end(), '\n')));
        std::printf("  open as a file in the view: %5.3f s, peak %7.1f MB (+%.1f MB over %.1f MB)\n",
                    Open.Seconds, Open.PeakMB, Open.GrowthMB(), Open.BaseMB);
        std::printf("  paste into a 2 MB page: %7.3f s, peak %7.1f MB (+%.1f MB over %.1f MB)\n",
                    Paste.Seconds, Paste.PeakMB, Paste.GrowthMB(), Paste.BaseMB);
        // The platform's hand-over between programs is part of what the user waits for: shown as
        // that part (timed in a process of its own), never taken off the paste.
        std::printf("    the clipboard's hand-over alone, in a process of its own: %.3f s, +%.1f MB\n",
                    Clip.Seconds, Clip.GrowthMB());
        Ratio("paste / open in the view, time (what a user waits for)", Paste.Seconds / Open.Seconds, 1.5);
        Ratio("paste / open, peak memory added", Paste.GrowthMB() / Open.GrowthMB(), 1.5);
        // The platform's block of the clipboard's characters is held through the whole paste and
        // the open has nothing like it: shown beside the whole, never instead of it.
        Ratio("  the same, the clipboard's own block taken off",
              (Paste.GrowthMB() - Clip.GrowthMB()) / Open.GrowthMB(), 1.5);
        if (Page) {
            Ratio("open, peak memory added / page size", Open.GrowthMB() / SizeMB, 6.0);
            if (!BestStep("end", Path, Small, End, Runs)) {
                Ok = false;
                continue;
            }
            if (FirstEnd == 0)
                FirstEnd = End.Seconds;
            std::printf("  Ctrl+End and its repaint: %6.3f s\n", End.Seconds);
            Ratio("Ctrl+End / Ctrl+End on the 12.5 MB page", End.Seconds / FirstEnd, 1.5);
        }
        // Word wrap on against off, step by step: each step the same work on both sides.
        std::printf("  word wrap on against off (each the best of %d; Ctrl+End of %d, taken in turn):\n",
                    Runs, JumpRuns);
        const struct {
            const char* Kind;
            const char* Name;
            bool Jump;
        } Steps[] = {{"open", "open as a file in the view", false},
                     {"paste", "paste into a 2 MB page", false},
                     {"end", "Ctrl+End after the open", true},
                     {"key", "a key typed at the end after the open (median of 9)", false},
                     {"pasteend", "Ctrl+End after the paste (from the top)", true},
                     {"pastekey", "a key typed at the end after the paste (median of 9)", false}};
        for (const auto& S : Steps) {
            TStepResult Off, On;
            double Median[2] = {0, 0};
            const bool Done = S.Jump ? JumpSteps(S.Kind, Path, Small, Off, On, Median)
                                     : BestStep(S.Kind, Path, Small, Off, Runs, false) &&
                                           BestStep(S.Kind, Path, Small, On, Runs, true);
            if (!Done) {
                Ok = false;
                continue;
            }
            char Name[160];
            std::snprintf(Name, sizeof Name, "%s: off %.3f s, on %.3f s; on / off", S.Name, Off.Seconds,
                          On.Seconds);
            // Steps of a few milliseconds are set beside a floor of 10 ms: a repaint's jitter is
            // no wait a user sees.
            Ratio(Name, std::max(On.Seconds, 0.01) / std::max(Off.Seconds, 0.01), 1.5);
            if (S.Jump)
                std::printf("    the medians of the %d runs: off %.3f s, on %.3f s (%.2f)\n", JumpRuns,
                            Median[0], Median[1], std::max(Median[1], 0.01) / std::max(Median[0], 0.01));
            if (std::strcmp(S.Kind, "open") == 0 || std::strcmp(S.Kind, "paste") == 0)
                std::printf("    peak memory added with wrap on %.1f MB (%.2f times the text), off %.1f MB\n",
                            On.GrowthMB(), On.GrowthMB() / SizeMB, Off.GrowthMB());
        }
    }
    return Ok ? 0 : 1;
}

// A tag tool on a large page, as a user runs it: zel.exe shows the page, the tool's key goes through
// the input queue, and the clock stops when the status line says the tool is done and the window
// has painted the changed document. The memory is zel.exe's whole process, read from outside while
// the tool runs. Beside it, the engine alone in a process of its own runs the same tool over a copy
// of the page's file, as a tool dropped on the drop window does: it reads the file, changes it and
// writes its output over it. Both sides must give the same bytes: the editor's document is saved
// with Ctrl+S afterwards and compared with the engine's file.
#include "bench/mainwindow/ToolBench.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/mainwindow/ZelWindow.h"
#include "engine/include/ZelValidator.h"

namespace {

using namespace zelbench;

struct TTool {
    const char* Name;
    WORD Key; // with Ctrl
    int32_t JobType;
    // The tool that makes the page one this tool has work on, run by the engine beforehand (0: none).
    int32_t Prepare;
};

// The documentation pages write their tags in small letters: Quick Lowercase gets them in capitals,
// as an older page writes them.
const TTool Lowercase{"Quick Lowercase (Ctrl+F5)", VK_F5, ZEL_JOBTYPE_LOWERCASE, ZEL_JOBTYPE_UPPERCASE};
const TTool Strip{"Quick Strip HTML Tags (Ctrl+F7)", VK_F7, ZEL_JOBTYPE_STRIPTAGS, 0};
const TTool Template{"Template (Ctrl+F6)", VK_F6, ZEL_JOBTYPE_TEMPLATE, 0};

const char* const Done = "Tool processing completed successfully.";

bool CopyPage(const std::string& From, const std::string& To) {
    return CopyFileA(From.c_str(), To.c_str(), FALSE) != 0;
}

std::string FileName(const std::string& Path) {
    return Path.substr(Path.find_last_of("\\/") + 1);
}

size_t LineCount(const std::string& Text) {
    size_t N = 0;
    for (size_t I = 0; I < Text.size(); ++I)
        if (Text[I] == '\n' || (Text[I] == '\r' && (I + 1 == Text.size() || Text[I + 1] != '\n')))
            ++N;
    return N + (!Text.empty() && Text.back() != '\n' && Text.back() != '\r');
}

struct TEngineTool {
    double Seconds = -1;
    TProcessMemory Before, Peak;
};

// The engine alone in a process of its own; false (said on stderr) when it failed.
bool RunEngineTool(const TTool& Tool, const std::string& File, TEngineTool& R) {
    char Self[MAX_PATH];
    GetModuleFileNameA(nullptr, Self, MAX_PATH);
    const std::string Report = OwnFolder() + "\\mainwindow_bench_tool.txt";
    DeleteFileA(Report.c_str());
    TProcessDriver Alone;
    DWORD Code = 1;
    if (!Alone.Start(Self,
                     "--engine-tool " + std::to_string(Tool.JobType) + " \"" + File + "\" \"" + Report + "\"",
                     OwnFolder()) ||
        !Alone.WaitForExit(3600000, Code) || Code != 0) {
        std::fprintf(stderr, "the engine alone failed on %s (exit %lu)\n", File.c_str(), Code);
        return false;
    }
    std::ifstream In(Report);
    return bool(In >> R.Seconds >> R.Before.WorkingSet >> R.Peak.PeakWorkingSet >> R.Before.Private >>
                R.Peak.PeakPrivate);
}

struct TEditorTool {
    double Seconds = -1;
    TProcessMemory Before, Peak;
    bool Finished = false, Saved = false;
    std::string Said;
};

// The largest working set and private bytes of a process, sampled from another thread while the
// process is busy (its window then answers nothing).
class TMemorySampler {
public:
    explicit TMemorySampler(HANDLE Process) : FProcess(Process), FThread([this] { Run(); }) {}
    ~TMemorySampler() { Stop(); }
    void Stop() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    double WorkingSet() const { return FWorkingSet; }
    double Private() const { return FPrivate; }

private:
    void Run() {
        while (!FStop) {
            const TProcessMemory M = MemoryOf(FProcess);
            FWorkingSet = std::max(FWorkingSet.load(), M.WorkingSet);
            FPrivate = std::max(FPrivate.load(), M.Private);
            Sleep(2);
        }
    }
    HANDLE FProcess;
    std::atomic<bool> FStop{false};
    std::atomic<double> FWorkingSet{0}, FPrivate{0};
    std::thread FThread;
};

// zel.exe with the page, the tool's key, until the status line says the tool is done and nothing
// waits to paint; then Ctrl+S, so that the document's bytes can be compared. A run longer than
// Limit seconds is given up.
bool RunEditorTool(const TTool& Tool, const std::string& Page, double Limit, TEditorTool& R) {
    TProcessDriver Driver;
    HWND Main, Memo, Status;
    double Opened;
    if (!StartZel(Page, Driver, Main, Memo, Status, Opened))
        return false;
    // The program settles after its first screen (its idle work): the level is read once it has.
    Sleep(1000);
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
    R.Before = MemoryOf(Driver.Process());
    {
        TMemorySampler Sampler(Driver.Process());
        const Clock::time_point Start = Clock::now();
        TProcessDriver::SendChord(Main, {VK_CONTROL, Tool.Key});
        R.Finished = WaitClosely(
            [&] {
                if (!SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, nullptr))
                    return false;
                R.Said = Driver.StatusText(Status, 3);
                return R.Said == Done && TProcessDriver::NothingToPaint(Main);
            },
            Limit);
        R.Seconds = Since(Start);
        Sampler.Stop();
        const TProcessMemory After = MemoryOf(Driver.Process());
        // The process's own peak is exact where the tool raised it above the open's; below that
        // the samples tell.
        R.Peak.PeakWorkingSet = After.PeakWorkingSet > R.Before.PeakWorkingSet
                                    ? After.PeakWorkingSet
                                    : std::max(Sampler.WorkingSet(), After.WorkingSet);
        R.Peak.PeakPrivate = After.PeakPrivate > R.Before.PeakPrivate
                                 ? After.PeakPrivate
                                 : std::max(Sampler.Private(), After.Private);
        R.Peak.WorkingSet = After.WorkingSet;
        R.Peak.Private = After.Private;
    }
    if (R.Finished) {
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        R.Saved = WaitClosely(
            [&] {
                SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
                return Driver.StatusText(Status, 3).rfind("Saved ", 0) == 0;
            },
            600);
    }
    // A document left changed asks whether to save it; the answer "no" stands in the environment.
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    if (!Driver.WaitForExit(60000, Code))
        Driver.Kill();
    if (!R.Finished)
        std::fprintf(stderr, "%s did not end within %.0f s (status \"%s\")\n", Tool.Name, Limit,
                     R.Said.c_str());
    return R.Finished;
}

bool IsTemplatePage(const std::string& Text) {
    return Text.compare(0, 18, "<!-- TEMPLATESTART") == 0;
}

} // namespace

int EngineToolProcess(int32_t JobType, const std::string& File, const std::string& Report) {
    TEngineAlone E;
    if (const int32_t Failed = E.Load(); Failed < 0)
        return -Failed + 1;
    const TProcessMemory Before = MemoryOf(GetCurrentProcess());
    const Clock::time_point Start = Clock::now();
    // The job the editor makes for a tool over a file: the file named, no completion question.
    const int32_t Job = E.NewHandle(ZEL_HANDLE_JOB);
    E.SetInteger(Job, ZELID_JOB_TYPE, JobType);
    E.SetString(Job, ZELID_JOB_INPUT, File.c_str());
    for (const uint32_t Flag : {ZEL_JOB_INPUTISFILE, 0x800u, 0x2u})
        E.SetFlag(Job, ZELID_JOB_FLAGS, static_cast<int32_t>(Flag), 1);
    const int32_t Results = E.RunJob(nullptr, E.Options, Job, 0);
    const double Seconds = Since(Start);
    const TProcessMemory Peak = MemoryOf(GetCurrentProcess());
    if (Results < 0)
        return 4;
    // A run that stopped, or left the file as it was, did not do the work being timed.
    if (E.GetFlag(Results, ZELID_RESULT_STATUS, 2) != 0 ||
        E.GetFlag(Results, ZELID_RESULT_FLAGS, static_cast<int32_t>(ZEL_RESULT_FILEUNCHANGED)) != 0)
        return 5;
    E.FreeHandle(Results, 0);
    E.FreeHandle(Job, 0);
    FILE* Out = std::fopen(Report.c_str(), "w");
    if (!Out)
        return 6;
    std::fprintf(Out, "%.6f %.3f %.3f %.3f %.3f\n", Seconds, Before.WorkingSet, Peak.PeakWorkingSet,
                 Before.Private, Peak.PeakPrivate);
    std::fclose(Out);
    return 0;
}

int ToolReport(const std::vector<std::string>& Pages) {
    const char* LimitText = std::getenv("ZEL_BENCH_TOOL_LIMIT");
    const double Limit = LimitText ? std::atof(LimitText) : 600;
    bool Ok = true;
    for (const std::string& Page : Pages) {
        const std::string Text = ReadPage(Page);
        if (Text.empty()) {
            std::fprintf(stderr, "cannot read %s\n", Page.c_str());
            return 1;
        }
        const double PageMB = double(Text.size()) / 1048576.0;
        const bool Templated = IsTemplatePage(Text);
        // Rounds a side: ZEL_BENCH_RUNS, or three on pages under 20 MB and one on larger ones.
        const char* RunsText = std::getenv("ZEL_BENCH_RUNS");
        const int Rounds = RunsText ? std::max(1, std::atoi(RunsText)) : Text.size() < (20u << 20) ? 3 : 1;
        std::printf("page %s: %.1f MB, %zu lines\n", FileName(Page).c_str(), PageMB, LineCount(Text));
        std::vector<TTool> Tools;
        if (Templated)
            Tools = {Template};
        else
            Tools = {Lowercase, Strip};
        for (const TTool& Tool : Tools) {
            // Each side works on its own copy, in the page's folder (a template is found beside it).
            const std::string Dir = Page.substr(0, Page.find_last_of("\\/") + 1);
            const std::string EditorCopy = Dir + "tool-editor-" + FileName(Page);
            const std::string EngineCopy = Dir + "tool-engine-" + FileName(Page);
            const std::string Input = Tool.Prepare ? Dir + "tool-input-" + FileName(Page) : Page;
            TEngineTool E;
            TEditorTool Z;
            if (Tool.Prepare &&
                (!CopyPage(Page, Input) || !RunEngineTool({"", 0, Tool.Prepare, 0}, Input, E))) {
                std::fprintf(stderr, "cannot make the page for %s\n", Tool.Name);
                return 1;
            }
            // The engine keeps the file it writes over as a backup where its options say so.
            DeleteFileA((Input + ".bak").c_str());
            // Each side in turn, Rounds times, each round on fresh copies.
            std::vector<double> EngineTimes, EditorTimes;
            std::string Expected, Saved;
            bool Finished = true, Same = true;
            for (int Round = 0; Round < Rounds && Finished; ++Round) {
                if (!CopyPage(Input, EngineCopy) || !CopyPage(Input, EditorCopy)) {
                    std::fprintf(stderr, "cannot copy %s\n", Page.c_str());
                    return 1;
                }
                const bool EngineRan = RunEngineTool(Tool, EngineCopy, E);
                DeleteFileA((EngineCopy + ".bak").c_str());
                if (!EngineRan) {
                    Finished = false;
                    break;
                }
                EngineTimes.push_back(E.Seconds);
                Expected = ReadPage(EngineCopy);
                Finished = RunEditorTool(Tool, EditorCopy, Limit, Z);
                if (Finished)
                    EditorTimes.push_back(Z.Seconds);
                Saved = Finished && Z.Saved ? ReadPage(EditorCopy) : std::string();
                const bool SameNow = Finished && Z.Saved && Saved == Expected;
                Same = Same && SameNow;
                // Both files stay where they differ, to be compared.
                if (SameNow || !Z.Saved) {
                    DeleteFileA(EditorCopy.c_str());
                    DeleteFileA(EngineCopy.c_str());
                }
            }
            if (Tool.Prepare)
                DeleteFileA(Input.c_str());
            std::printf("%s:\n", Tool.Name);
            if (EngineTimes.empty()) {
                Ok = false;
                continue;
            }
            std::printf("  %-40s %8.3f s  (best of %zu, median %.3f s; %zu lines after)\n",
                        "engine alone, over the file",
                        *std::min_element(EngineTimes.begin(), EngineTimes.end()), EngineTimes.size(),
                        Median(EngineTimes), LineCount(Expected));
            if (!Finished) {
                std::printf("  %-40s over %.0f s: not finished\n", "zel.exe: key to the changed document",
                            Limit);
                Ok = false;
                continue;
            }
            const double EditorBest = *std::min_element(EditorTimes.begin(), EditorTimes.end()),
                         EngineBest = *std::min_element(EngineTimes.begin(), EngineTimes.end());
            std::printf("  %-40s %8.3f s  (best of %zu, median %.3f s)\n",
                        "zel.exe: key to the changed document", EditorBest, EditorTimes.size(),
                        Median(EditorTimes));
            std::printf("  %-40s %8.2f  (medians %.2f)\n", "  zel.exe / engine alone",
                        EditorBest / EngineBest, Median(EditorTimes) / Median(EngineTimes));
            std::printf("  %-40s %8.1f MB (private %.1f MB), %.2f of the page\n", "engine alone: peak added",
                        E.Peak.PeakWorkingSet - E.Before.WorkingSet, E.Peak.PeakPrivate - E.Before.Private,
                        (E.Peak.PeakWorkingSet - E.Before.WorkingSet) / PageMB);
            std::printf("  %-40s %8.1f MB (private %.1f MB), %.2f of the page\n", "zel.exe: peak added",
                        Z.Peak.PeakWorkingSet - Z.Before.WorkingSet, Z.Peak.PeakPrivate - Z.Before.Private,
                        (Z.Peak.PeakWorkingSet - Z.Before.WorkingSet) / PageMB);
            std::printf("  %-40s %8.1f MB (private %.1f MB)\n", "zel.exe: added after the tool",
                        Z.Peak.WorkingSet - Z.Before.WorkingSet, Z.Peak.Private - Z.Before.Private);
            std::printf("  %-40s %s\n", "saved document = engine's file",
                        Same ? "yes" : (Z.Saved ? "NO: the bytes differ" : "NO: the save did not end"));
            if (Z.Saved && !Same) {
                const size_t At =
                    std::mismatch(Saved.begin(), Saved.begin() + std::min(Saved.size(), Expected.size()),
                                  Expected.begin())
                        .first -
                    Saved.begin();
                std::printf(
                    "    first difference at byte %zu, line %zu (%zu against %zu bytes): %s and %s kept\n",
                    At, LineCount(Saved.substr(0, At)) + 1, Saved.size(), Expected.size(), EditorCopy.c_str(),
                    EngineCopy.c_str());
            }
            Ok = Ok && Same;
        }
    }
    return Ok ? 0 : 1;
}

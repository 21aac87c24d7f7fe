#pragma once
// What the main-window benchmarks share: the clock, zel.exe started until its window has painted,
// the engine's exports bound by name, and a process's memory read from outside.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProcessDriver.h"
#include "engine/include/ZelValidator.h"

namespace zelbench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point T) {
    return std::chrono::duration<double>(Clock::now() - T).count();
}

inline std::string OwnFolder() {
    char Path[MAX_PATH];
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string S = Path;
    return S.substr(0, S.find_last_of('\\'));
}

inline double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

// Polls without the driver's pause between looks, so the time seen is the time taken.
inline bool WaitClosely(const std::function<bool()>& Done, double Seconds) {
    Clock::time_point Start = Clock::now();
    while (!Done()) {
        if (Since(Start) > Seconds)
            return false;
        Sleep(1);
    }
    return true;
}

inline std::string ReadPage(const std::string& Page) {
    std::ifstream In(Page, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), {});
}

template <typename Fn> inline bool Bind(HMODULE M, Fn& F, const char* Name) {
    F = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(M, Name)));
    return F != nullptr;
}

// The engine loaded from this program's folder with the exports the benchmarks call, and an options
// handle read from the registry with the configuration it names, as the editor makes at its start.
struct TEngineAlone {
    HMODULE M = nullptr;
    int32_t Options = -1;
    decltype(&ZELGetNewHandle) NewHandle = nullptr;
    decltype(&ZELFreeHandle) FreeHandle = nullptr;
    decltype(&ZELSetInteger) SetInteger = nullptr;
    decltype(&ZELSetString) SetString = nullptr;
    decltype(&ZELSetFlag) SetFlag = nullptr;
    decltype(&ZELGetFlag) GetFlag = nullptr;
    decltype(&ZELRunJob) RunJob = nullptr;
    decltype(&ZELGetIntegerEZ) GetIntegerEZ = nullptr;
    decltype(&ZELHTMLConfiguration) Configuration = nullptr;
    decltype(&ZELGetInteger2EZ) GetInteger2EZ = nullptr;
    decltype(&ZELGetString2) GetString2 = nullptr;

    // -1 when the library or an export is missing, -2 when the options or configuration fail.
    int32_t Load() {
        M = LoadLibraryA("zelvalidatorliteV30.dll");
        if (!M || !Bind(M, NewHandle, "ZELGetNewHandle") || !Bind(M, FreeHandle, "ZELFreeHandle") ||
            !Bind(M, SetInteger, "ZELSetInteger") || !Bind(M, SetString, "ZELSetString") ||
            !Bind(M, SetFlag, "ZELSetFlag") || !Bind(M, GetFlag, "ZELGetFlag") ||
            !Bind(M, RunJob, "ZELRunJob") || !Bind(M, GetIntegerEZ, "ZELGetIntegerEZ") ||
            !Bind(M, Configuration, "ZELHTMLConfiguration") || !Bind(M, GetInteger2EZ, "ZELGetInteger2EZ") ||
            !Bind(M, GetString2, "ZELGetString2"))
            return -1;
        Options = NewHandle(ZEL_HANDLE_OPTIONS | ZEL_HANDLE_READ_REGISTRY);
        return Options < 0 || Configuration(nullptr, Options, 1) < 0 ? -2 : 0;
    }
    ~TEngineAlone() {
        if (Options >= 0)
            FreeHandle(Options, 0);
        if (M)
            FreeLibrary(M);
    }
};

// Start of a windowed process until its visible window named Title and every window in it have
// painted. Seconds, or a negative value on failure.
inline double StartToPainted(const std::string& Program, const std::string& Arguments,
                             const std::string& Folder, const std::string& Title, TProcessDriver& Driver,
                             HWND& Main) {
    Clock::time_point Start = Clock::now();
    if (!Driver.Start(Program, Arguments, Folder))
        return -1;
    Main = nullptr;
    WaitClosely(
        [&] {
            HWND W = FindWindowA(nullptr, Title.c_str());
            if (W && IsWindowVisible(W))
                Main = W;
            return Main != nullptr;
        },
        600);
    if (!Main)
        return -1;
    // The window answers once it has handled what came before; then nothing in it waits to paint.
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 600000, nullptr);
    WaitClosely([&] { return TProcessDriver::NothingToPaint(Main); }, 600);
    return Since(Start);
}

// zel.exe with the page, until its window has painted; false (said on stderr) when it did not come up.
inline bool StartZel(const std::string& Page, TProcessDriver& Driver, HWND& Main, HWND& Memo, HWND& Status,
                     double& Opened) {
    // The caption names the document in full, as it was given.
    std::string Title = "ZEL Orvalent Lite v3.00 - " + Page;
    std::string Folder = OwnFolder();
    Opened = StartToPainted(Folder + "\\zel.exe", "\"" + Page + "\"", Folder, Title, Driver, Main);
    Memo = Main ? TProcessDriver::LargestChild(Main, "THSMemo") : nullptr;
    Status = Main ? TProcessDriver::LargestChild(Main, "TStatusBar") : nullptr;
    if (Opened < 0 || !Memo || !Status) {
        std::fprintf(stderr, "the window did not come up\n");
        return false;
    }
    return true;
}

struct TProcessMemory {
    double WorkingSet = 0, PeakWorkingSet = 0, Private = 0, PeakPrivate = 0; // MB
};

inline TProcessMemory MemoryOf(HANDLE Process) {
    PROCESS_MEMORY_COUNTERS C{};
    C.cb = sizeof C;
    TProcessMemory M;
    if (GetProcessMemoryInfo(Process, &C, sizeof C)) {
        M.WorkingSet = double(C.WorkingSetSize) / 1048576.0;
        M.PeakWorkingSet = double(C.PeakWorkingSetSize) / 1048576.0;
        M.Private = double(C.PagefileUsage) / 1048576.0;
        M.PeakPrivate = double(C.PeakPagefileUsage) / 1048576.0;
    }
    return M;
}

} // namespace zelbench

#include "editor/mainwindow/StageLog.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// The log file's name, read once; empty when timing is off.
const std::string& LogName() {
    static const std::string Name = [] {
        char Buffer[MAX_PATH] = {};
        DWORD N = GetEnvironmentVariableA("ZEL_STAGE_LOG", Buffer, sizeof Buffer);
        return N > 0 && N < sizeof Buffer ? std::string(Buffer, N) : std::string();
    }();
    return Name;
}

void Append(const std::string& Name, double Ms) {
    if (FILE* F = std::fopen(LogName().c_str(), "a")) {
        std::fprintf(F, "%s\t%.1f\n", Name.c_str(), Ms);
        std::fclose(F);
    }
}

} // namespace

TStageTimer::TStageTimer(const char* Name) : FName(Name), FOn(!LogName().empty()) {
    if (FOn)
        FStart = std::chrono::steady_clock::now();
}

TStageTimer::~TStageTimer() {
    if (!FOn)
        return;
    Append(FName,
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count());
}

void StageMark(const std::string& Name) {
    if (LogName().empty())
        return;
    FILETIME Created, Exited, Kernel, User, Now;
    if (!GetProcessTimes(GetCurrentProcess(), &Created, &Exited, &Kernel, &User))
        return;
    GetSystemTimeAsFileTime(&Now);
    auto Ticks = [](const FILETIME& T) { return (uint64_t(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
    Append("at " + Name, double(Ticks(Now) - Ticks(Created)) / 10000.0);
}

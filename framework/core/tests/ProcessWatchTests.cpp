#include "framework/core/ProcessWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A real program that ends with Code at once, or never (suspended) for a negative one.
HANDLE StartProgram(int Code) {
    char System[MAX_PATH];
    GetSystemDirectoryA(System, MAX_PATH);
    std::string Line =
        std::string("\"") + System + "\\cmd.exe\" /c exit " + std::to_string(Code < 0 ? 0 : Code);
    STARTUPINFOA SI{};
    SI.cb = sizeof SI;
    PROCESS_INFORMATION PI{};
    if (!CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | (Code < 0 ? CREATE_SUSPENDED : 0), nullptr, nullptr, &SI, &PI))
        return nullptr;
    CloseHandle(PI.hThread);
    return PI.hProcess;
}

// Runs the thread's messages until Done or the time is up.
bool PumpUntil(const std::function<bool()>& Done, DWORD Milliseconds) {
    const DWORD Start = GetTickCount();
    while (!Done()) {
        if (GetTickCount() - Start > Milliseconds)
            return false;
        MSG M;
        while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&M);
        Sleep(20);
    }
    return true;
}

TEST(ProcessWatch, OnlyAProgramThatEndsWithAFailureCodeInTimeIsReported) {
    std::vector<std::string> Heard;
    // Ends well: nothing to report.
    HANDLE Fine = StartProgram(0);
    ASSERT_NE(Fine, nullptr);
    HANDLE FineSeen = nullptr;
    DuplicateHandle(GetCurrentProcess(), Fine, GetCurrentProcess(), &FineSeen, SYNCHRONIZE, FALSE, 0);
    WatchProcessFailure(Fine, ViewerWatchMilliseconds,
                        [&](DWORD C) { Heard.push_back("fine " + std::to_string(C)); });
    // Still running when its time is up: let go, and its later failure is nobody's business.
    HANDLE Slow = StartProgram(-1);
    ASSERT_NE(Slow, nullptr);
    HANDLE SlowKept = nullptr;
    DuplicateHandle(GetCurrentProcess(), Slow, GetCurrentProcess(), &SlowKept, PROCESS_TERMINATE, FALSE, 0);
    WatchProcessFailure(Slow, 200, [&](DWORD C) { Heard.push_back("slow " + std::to_string(C)); });
    ASSERT_EQ(WaitForSingleObject(FineSeen, 10000), WAIT_OBJECT_0);
    CloseHandle(FineSeen);
    PumpUntil([] { return false; }, 400);
    TerminateProcess(SlowKept, 5);
    CloseHandle(SlowKept);
    // Gives up: heard once, with its code.
    HANDLE Failing = StartProgram(3);
    ASSERT_NE(Failing, nullptr);
    WatchProcessFailure(Failing, ViewerWatchMilliseconds,
                        [&](DWORD C) { Heard.push_back("failing " + std::to_string(C)); });
    EXPECT_TRUE(PumpUntil([&] { return !Heard.empty(); }, 10000));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(Heard, std::vector<std::string>{"failing 3"});
}

} // namespace

#include "framework/core/ProcessWatch.h"
#include "framework/core/tests/ChildProgram.h"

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
    PROCESS_INFORMATION PI{};
    std::string Why;
    if (!StartChildProgram(Line, PI, Why, CREATE_NO_WINDOW | (Code < 0 ? CREATE_SUSPENDED : 0))) {
        ADD_FAILURE() << Why;
        return nullptr;
    }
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

// A program that has already ended with Code, for a watch that reports it at its next look.
HANDLE EndedProgram(int Code) {
    HANDLE Process = StartProgram(Code);
    if (Process && WaitForSingleObject(Process, 30000) != WAIT_OBJECT_0) {
        CloseHandle(Process);
        return nullptr;
    }
    return Process;
}

// Every watch is looked at in the same pass: once a program watched after the others is reported,
// each watch whose time was up before is settled too. So the test waits for what the watch does,
// never for a span of time it guesses.
TEST(ProcessWatch, OnlyAProgramThatEndsWithAFailureCodeInTimeIsReported) {
    std::vector<std::string> Heard;
    auto Hear = [&](const char* Name) {
        return [&Heard, Name](DWORD C) { Heard.push_back(Name + (" " + std::to_string(C))); };
    };
    auto HeardFrom = [&](const char* Name) {
        return PumpUntil(
            [&] {
                for (const std::string& H : Heard)
                    if (H.rfind(Name, 0) == 0)
                        return true;
                return false;
            },
            30000);
    };
    // Ends well: nothing to report.
    HANDLE Fine = EndedProgram(0);
    ASSERT_NE(Fine, nullptr);
    WatchProcessFailure(Fine, ViewerWatchMilliseconds, Hear("fine"));
    // Still running when its time is up: let go, and its later failure is nobody's business.
    HANDLE Slow = StartProgram(-1);
    ASSERT_NE(Slow, nullptr);
    HANDLE SlowKept = nullptr;
    DuplicateHandle(GetCurrentProcess(), Slow, GetCurrentProcess(), &SlowKept,
                    PROCESS_TERMINATE | SYNCHRONIZE, FALSE, 0);
    const DWORD Limit = 200;
    WatchProcessFailure(Slow, Limit, Hear("slow"));
    const DWORD Watched = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return GetTickCount() - Watched > Limit; }, 30000));
    // Gives up: heard once, with its code; the same look let the slow one go.
    HANDLE Failing = EndedProgram(3);
    ASSERT_NE(Failing, nullptr);
    WatchProcessFailure(Failing, ViewerWatchMilliseconds, Hear("failing"));
    EXPECT_TRUE(HeardFrom("failing"));
    TerminateProcess(SlowKept, 5);
    ASSERT_EQ(WaitForSingleObject(SlowKept, 30000), WAIT_OBJECT_0);
    CloseHandle(SlowKept);
    // A last program, watched after the slow one failed: had the slow one still been watched, the
    // look that reports this one would report it too.
    HANDLE Last = EndedProgram(4);
    ASSERT_NE(Last, nullptr);
    WatchProcessFailure(Last, ViewerWatchMilliseconds, Hear("last"));
    EXPECT_TRUE(HeardFrom("last"));
    EXPECT_EQ(Heard, (std::vector<std::string>{"failing 3", "last 4"}));
}

} // namespace

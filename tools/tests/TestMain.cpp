// The main of every test program. A test that crashes the program or ends it early must fail the
// run: the platform's crash handling may end a crashed program with code 0 (it does under Wine
// with its debugger quiet), and a program that exits inside a test ends with whatever code it
// chose, so the run would pass with the remaining tests never run. Here such an end names the
// test it happened in and gives a failure code.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The code of a run cut short: abort's code, which the platform never gives a clean end.
constexpr UINT kCutShort = 3;

// The test running now. Fixed storage, as the crash handler must not allocate.
char RunningTest[512];

// Written straight to the handle: a crash may come with the runtime's stream locks held.
void Say(const char* What) {
    char Line[768];
    const int N = std::snprintf(Line, sizeof Line, "\n[ CUT SHORT ] %s %s\n",
                                RunningTest[0] ? RunningTest : "(outside any test)", What);
    if (N <= 0)
        return;
    DWORD Written = 0;
    const DWORD Length = N < static_cast<int>(sizeof Line) ? static_cast<DWORD>(N) : sizeof Line - 1;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Line, Length, &Written, nullptr);
}

class TRunningTestListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& Info) override {
        std::snprintf(RunningTest, sizeof RunningTest, "%s.%s", Info.test_suite_name(), Info.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { RunningTest[0] = '\0'; }
};

LONG WINAPI OnCrash(EXCEPTION_POINTERS* Pointers) {
    char What[160];
    std::snprintf(What, sizeof What, "crashed: exception 0x%08lX at %p",
                  static_cast<unsigned long>(Pointers->ExceptionRecord->ExceptionCode),
                  Pointers->ExceptionRecord->ExceptionAddress);
    Say(What);
    TerminateProcess(GetCurrentProcess(), kCutShort);
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnExit() {
    if (!RunningTest[0])
        return;
    std::fflush(stdout);
    Say("ended the program before it finished");
    _exit(kCutShort);
}

// 64-bit Windows 7 swallows an exception raised in a window procedure that the system called back
// from the kernel, by default: the test would go on after a crash. Later systems have no such
// policy, nor the functions.
void KeepCallbackExceptions() {
    HMODULE Kernel = GetModuleHandleA("kernel32.dll");
    using TGet = BOOL(WINAPI*)(DWORD*);
    using TSet = BOOL(WINAPI*)(DWORD);
    auto Get = reinterpret_cast<TGet>(
        reinterpret_cast<void*>(GetProcAddress(Kernel, "GetProcessUserModeExceptionPolicy")));
    auto Set = reinterpret_cast<TSet>(
        reinterpret_cast<void*>(GetProcAddress(Kernel, "SetProcessUserModeExceptionPolicy")));
    constexpr DWORD CallbackFilterEnabled = 1;
    DWORD Flags = 0;
    if (Get && Set && Get(&Flags))
        Set(Flags & ~CallbackFilterEnabled);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    KeepCallbackExceptions();
    SetUnhandledExceptionFilter(OnCrash);
    std::atexit(OnExit);
    testing::UnitTest::GetInstance()->listeners().Append(new TRunningTestListener);
    return RUN_ALL_TESTS();
}

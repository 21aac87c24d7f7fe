#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/foundation/ProgramRunner.h"

// These fail when the test set-up is broken, not the program: a missing display, a prefix without a registry.
TEST(Environment, RegistryRoundTrip) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZELTestEnvironment", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD value = 42;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Answer", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&value), sizeof value));
    DWORD read = 0, size = sizeof read, type = 0;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueExA(key, "Answer", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size));
    EXPECT_EQ(REG_DWORD, type);
    EXPECT_EQ(42u, read);
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZELTestEnvironment"));
}

TEST(Environment, TemporaryFolderIsWritable) {
    char dir[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, dir), 0u);
    char name[MAX_PATH];
    ASSERT_NE(0u, GetTempFileNameA(dir, "zel", 0, name));
    EXPECT_TRUE(DeleteFileA(name));
}

TEST(Environment, WindowsCanBeCreated) {
    HWND wnd = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, wnd);
    ShowWindow(wnd, SW_SHOW);
    HDC dc = GetDC(wnd);
    EXPECT_NE(nullptr, dc);
    ReleaseDC(wnd, dc);
    EXPECT_TRUE(DestroyWindow(wnd));
}

// Run only by the test below, in a program of their own.
TEST(Environment, DISABLED_Crashes) {
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
}
TEST(Environment, DISABLED_EndsTheProgram) {
    std::exit(0);
}
TEST(Environment, DISABLED_Passes) {}

// A test that crashes its program or ends it early fails the run, whatever code the platform's
// crash handling or the test's own exit would give, and the run names it; a clean run passes.
TEST(Environment, ATestProgramCutShortFails) {
    const struct {
        const char* Test;
        bool Passes;
        const char* Said;
    } Cases[] = {
        {"DISABLED_Crashes", false,
         "[ CUT SHORT ] Environment.DISABLED_Crashes crashed: exception 0xC0000005"},
        {"DISABLED_EndsTheProgram", false,
         "[ CUT SHORT ] Environment.DISABLED_EndsTheProgram ended the program before it finished"},
        {"DISABLED_Passes", true, "[  PASSED  ] 1 test."},
    };
    char Exe[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, Exe, MAX_PATH), 0u);
    for (const auto& C : Cases) {
        std::string Output;
        const bool Passed = RunProgram(std::string("\"") + Exe +
                                           "\" --gtest_color=no --gtest_also_run_disabled_tests "
                                           "--gtest_filter=Environment." +
                                           C.Test,
                                       "", Output, true);
        EXPECT_EQ(Passed, C.Passes) << C.Test << "\n" << Output;
        EXPECT_NE(Output.find(C.Said), std::string::npos) << C.Test << "\n" << Output;
    }
}

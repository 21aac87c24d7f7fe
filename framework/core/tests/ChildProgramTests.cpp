// A test's start of another program: one that starts hands back its handles; one the platform
// refuses says the platform's error code, its words and the command line, and hands back none.
#include "framework/core/tests/ChildProgram.h"
#include "framework/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string SystemFolder() {
    char System[MAX_PATH];
    GetSystemDirectoryA(System, MAX_PATH);
    return System;
}

// The exit code of a started program once it ended, its handles closed.
DWORD EndOf(PROCESS_INFORMATION& Info) {
    DWORD Code = STILL_ACTIVE;
    EXPECT_EQ(WaitForSingleObject(Info.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(Info.hProcess, &Code);
    CloseHandle(Info.hThread);
    CloseHandle(Info.hProcess);
    return Code;
}

} // namespace

TEST(ChildProgram, AStartThatFailsSaysTheErrorCodeItsWordsAndTheLine) {
    TempFolder Folder;
    const std::string NotAProgram = Folder.Path() + "\\text.exe";
    std::ofstream(NotAProgram) << "only text, no program";
    const std::string Cmd = "\"" + SystemFolder() + "\\cmd.exe\"";
    const struct {
        const char* Name;
        std::string Line;
        std::string Application;
        DWORD Error; // none: the program starts, and ends with code 7
    } Cases[] = {
        {"a program", Cmd + " /c exit 7", "", ERROR_SUCCESS},
        {"a program named apart from its line", "cmd /c exit 7", SystemFolder() + "\\cmd.exe", ERROR_SUCCESS},
        {"no such file", "\"" + Folder.Path() + "\\missing.exe\" an argument", "", ERROR_FILE_NOT_FOUND},
        {"a file that is no program", "\"" + NotAProgram + "\"", "", ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& C : Cases) {
        PROCESS_INFORMATION Info{};
        std::string Why = "left from before";
        const bool Started = StartChildProgram(C.Line, Info, Why, CREATE_NO_WINDOW, "", C.Application);
        if (C.Error == ERROR_SUCCESS) {
            ASSERT_TRUE(Started) << C.Name << ": " << Why;
            EXPECT_EQ(Why, "") << C.Name;
            EXPECT_EQ(EndOf(Info), 7u) << C.Name;
            continue;
        }
        EXPECT_FALSE(Started) << C.Name;
        EXPECT_EQ(Info.hProcess, nullptr) << C.Name;
        EXPECT_EQ(Info.hThread, nullptr) << C.Name;
        const std::string Code = "error " + std::to_string(C.Error) + " (";
        EXPECT_NE(Why.find(Code), std::string::npos) << C.Name << ": " << Why;
        // The system's own words follow the code, and the whole line ends the text.
        EXPECT_GT(Why.find(')'), Why.find(Code) + Code.size()) << C.Name << ": " << Why;
        EXPECT_EQ(Why.size() - C.Line.size(), Why.rfind(C.Line)) << C.Name << ": " << Why;
    }
}

// A command line of any characters: it starts the program, and a refusal shows the line's characters.
TEST(ChildProgram, AWideLineStartsAndARefusalShowsItsCharacters) {
    TempFolder Folder;
    wchar_t System[MAX_PATH];
    GetSystemDirectoryW(System, MAX_PATH);
    PROCESS_INFORMATION Info{};
    std::string Why;
    ASSERT_TRUE(StartChildProgram(L"\"" + std::wstring(System) + L"\\cmd.exe\" /c exit 7", Info, Why,
                                  CREATE_NO_WINDOW))
        << Why;
    EXPECT_EQ(EndOf(Info), 7u);

    const std::wstring Missing =
        std::wstring(Folder.Path().begin(), Folder.Path().end()) + L"\\\x3a9mega.exe";
    EXPECT_FALSE(StartChildProgram(L"\"" + Missing + L"\"", Info, Why, CREATE_NO_WINDOW));
    EXPECT_NE(Why.find("error " + std::to_string(ERROR_FILE_NOT_FOUND) + " ("), std::string::npos) << Why;
    EXPECT_NE(Why.find("\\\xCE\xA9mega.exe\""), std::string::npos) << Why;
}

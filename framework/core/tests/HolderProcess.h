#pragma once
// A second process that holds something another program may want (the clipboard, one of the
// engine's system-wide locks) from its start until it is told to let go or is killed: a helper
// program beside the test program, started as
//   <program> <event to set when held> <event that lets go> <argument>

#include "framework/core/tests/ChildProgram.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

class THolderProcess {
public:
    // Starts Program and waits until it holds what Argument names.
    THolderProcess(const std::string& Program, const std::string& Argument) {
        static int Serial = 0;
        const std::string Tag = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++Serial);
        const std::string HeldName = "ZELTestHeld_" + Tag, LetGoName = "ZELTestLetGo_" + Tag;
        FHeld = CreateEventA(nullptr, TRUE, FALSE, HeldName.c_str());
        FLetGo = CreateEventA(nullptr, TRUE, FALSE, LetGoName.c_str());
        char Self[MAX_PATH];
        GetModuleFileNameA(nullptr, Self, MAX_PATH);
        std::string Folder = Self;
        Folder.erase(Folder.find_last_of('\\') + 1);
        std::string CommandLine =
            "\"" + Folder + Program + "\" " + HeldName + " " + LetGoName + " \"" + Argument + "\"";
        std::string Why;
        FStarted = StartChildProgram(CommandLine, FProcess, Why);
        // A holder that did not start is never what a test means to show, unlike one that could not hold.
        if (!FStarted)
            ADD_FAILURE() << Why;
        FHolding = FStarted && Wait(FHeld);
    }
    ~THolderProcess() {
        if (FStarted) {
            Kill();
            CloseHandle(FProcess.hThread);
            CloseHandle(FProcess.hProcess);
        }
        CloseHandle(FHeld);
        CloseHandle(FLetGo);
    }
    THolderProcess(const THolderProcess&) = delete;
    THolderProcess& operator=(const THolderProcess&) = delete;

    bool Holding() const { return FHolding; }
    // Lets go as a finished holder does and waits for the process to end: true when it ended well.
    bool LetGo() {
        SetEvent(FLetGo);
        DWORD Code = 1;
        return Wait(FProcess.hProcess) && GetExitCodeProcess(FProcess.hProcess, &Code) && Code == 0;
    }
    // Ends the process where it stands, its hold with it.
    void Kill() {
        if (WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(FProcess.hProcess, 9);
            WaitForSingleObject(FProcess.hProcess, 30000);
        }
    }

private:
    // Waits up to 30 seconds for Event, handling this thread's messages meanwhile: the platform may
    // ask this program's clipboard window while the other one opens the clipboard. False when the
    // holder ended first, or the time ran out.
    bool Wait(HANDLE Event) {
        const DWORD Until = GetTickCount() + 30000;
        HANDLE Waits[2] = {Event, FProcess.hProcess};
        const DWORD Count = Event == FProcess.hProcess ? 1 : 2;
        for (;;) {
            const DWORD Left = Until - GetTickCount();
            if (static_cast<int32_t>(Left) <= 0)
                return false;
            const DWORD R = MsgWaitForMultipleObjects(Count, Waits, FALSE, Left, QS_ALLINPUT);
            if (R == WAIT_OBJECT_0)
                return true;
            if (R != WAIT_OBJECT_0 + Count)
                return false;
            MSG Msg;
            while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&Msg);
                DispatchMessageA(&Msg);
            }
        }
    }

    HANDLE FHeld = nullptr;
    HANDLE FLetGo = nullptr;
    PROCESS_INFORMATION FProcess{};
    bool FStarted = false;
    bool FHolding = false;
};

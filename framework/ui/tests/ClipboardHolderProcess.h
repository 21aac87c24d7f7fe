#pragma once
// Another program that holds the clipboard open: clipboard_holder.exe, beside the test program.

#include <windows.h>

#include <cstdint>
#include <string>

class TClipboardHolder {
public:
    // Starts the holder and waits until it holds the clipboard, for a window with Caption.
    explicit TClipboardHolder(const std::string& Caption) {
        static int Serial = 0;
        const std::string Tag = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++Serial);
        const std::string HeldName = "ZELTestClipboardHeld_" + Tag,
                          LetGoName = "ZELTestClipboardLetGo_" + Tag;
        FHeld = CreateEventA(nullptr, TRUE, FALSE, HeldName.c_str());
        FLetGo = CreateEventA(nullptr, TRUE, FALSE, LetGoName.c_str());
        char Self[MAX_PATH];
        GetModuleFileNameA(nullptr, Self, MAX_PATH);
        std::string Folder = Self;
        Folder.erase(Folder.find_last_of('\\') + 1);
        std::string CommandLine =
            "\"" + Folder + "clipboard_holder.exe\" " + HeldName + " " + LetGoName + " \"" + Caption + "\"";
        STARTUPINFOA Info{};
        Info.cb = sizeof Info;
        FStarted = CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &Info, &FProcess) != FALSE;
        FHolding = FStarted && Wait(FHeld);
    }
    ~TClipboardHolder() {
        if (FStarted) {
            LetGo();
            CloseHandle(FProcess.hThread);
            CloseHandle(FProcess.hProcess);
        }
        CloseHandle(FHeld);
        CloseHandle(FLetGo);
    }
    TClipboardHolder(const TClipboardHolder&) = delete;
    TClipboardHolder& operator=(const TClipboardHolder&) = delete;
    bool Holding() const { return FHolding; }
    // Lets the clipboard go and waits for the process to end (it is killed when it does not).
    void LetGo() {
        SetEvent(FLetGo);
        if (!Wait(FProcess.hProcess))
            TerminateProcess(FProcess.hProcess, 9);
    }

private:
    // Waits up to 30 seconds for Event, handling this thread's messages meanwhile: the platform may
    // ask this program's clipboard window while the other one opens the clipboard. False when the
    // holder ended first, or the time ran out.
    bool Wait(HANDLE Event) {
        const DWORD Until = GetTickCount() + 30000;
        HANDLE Waits[2] = {Event, FProcess.hProcess};
        for (;;) {
            const DWORD Left = Until - GetTickCount();
            if (static_cast<int32_t>(Left) <= 0)
                return false;
            const DWORD R = MsgWaitForMultipleObjects(Event == FProcess.hProcess ? 1 : 2, Waits, FALSE, Left,
                                                      QS_ALLINPUT);
            if (R == WAIT_OBJECT_0)
                return true;
            if (R != WAIT_OBJECT_0 + (Event == FProcess.hProcess ? 1 : 2))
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

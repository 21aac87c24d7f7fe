#pragma once
// The Unix side under Wine, for tests of what only it makes (FIFOs, files another Unix program
// holds): a file's Unix name, and Unix commands started through the shell.

#include "framework/core/Win.h"
#include "framework/core/tests/ChildProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// Under Wine, the Unix name of a file; empty elsewhere.
inline std::string UnixName(const std::string& name) {
    using TUnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    const std::wstring wide(name.begin(), name.end());
    char* found = unixName(wide.c_str());
    std::string out = found ? found : "";
    HeapFree(GetProcessHeap(), 0, found);
    return out;
}

// Starts a Unix command through the shell; Wine starts Unix programs as it does its own, but the
// handles it gives back do not follow the program, so callers wait for its effect. They are not
// even ours to close: Wine 8 answers success with a thread handle it never made (0x4a seen), a
// value that names whatever of this process holds it, the thread's desktop among them (the server
// ignores the low two bits). Closed, the desktop goes, and the next timer without a window
// (SetTimer(nullptr, ...)) takes the Wine server down. So they are left as they are.
inline void StartShell(const std::string& command) {
    PROCESS_INFORMATION pi{};
    std::string why;
    ASSERT_TRUE(StartChildProgram("/bin/sh -c \"" + command + "\"", pi, why)) << why;
}

// Runs a Unix command that works on the file Name and waits for it, through a mark made beside
// Name once it ended; false when it failed or did not end, or the platform is not Wine.
inline bool RunShellOn(const std::string& Name, const std::string& Command) {
    const std::string Done = Name + ".done";
    if (UnixName(Name).empty())
        return false;
    StartShell(Command + " && touch '" + UnixName(Done) + "'");
    for (int I = 0; I < 500 && GetFileAttributesA(Done.c_str()) == INVALID_FILE_ATTRIBUTES; ++I)
        Sleep(10);
    return DeleteFileA(Done.c_str()) != 0;
}

// A FIFO made under a Windows name in an existing folder, and removed with the object (some
// walks of a folder never end on one). Made is false when the platform is not Wine or the FIFO did
// not come.
struct TFifo {
    explicit TFifo(std::string AName) : Name(std::move(AName)) {
        Made = RunShellOn(Name, "mkfifo '" + UnixName(Name) + "'");
    }
    // The platform's delete leaves a FIFO where it is.
    ~TFifo() {
        if (Made)
            RunShellOn(Name, "rm -f '" + UnixName(Name) + "'");
    }
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;
    const std::string Name;
    bool Made = false;
};

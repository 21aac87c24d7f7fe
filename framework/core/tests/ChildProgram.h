#pragma once
// Starting another program from a test. Every test that starts one comes through here, so that a
// start the platform refuses says why: its error code and words, with the command line.

#include "framework/core/SysUtils.h"

#include <windows.h>

#include <tlhelp32.h>

#include <map>
#include <string>
#include <type_traits>

// What a failed start says: the error code the platform gave, its words, and the command line.
inline std::string ChildStartFailure(DWORD Error, const std::string& CommandLine) {
    return "the program did not start: error " + std::to_string(Error) + " (" + SysErrorMessage(Error) +
           ") for " + CommandLine;
}

// The error the emulator's start of a process gives now and then on a loaded machine, a fault of its
// own: the program never started, so a start again is no different from the first.
constexpr DWORD EmulatorStartFault = ERROR_INTERNAL_ERROR;

namespace ChildProgramDetail {

// The platform's start, and the error it gave, taken at once (none when the program started).
inline DWORD Refused(BOOL Started) {
    if (Started)
        return ERROR_SUCCESS;
    const DWORD Error = GetLastError();
    return Error == ERROR_SUCCESS ? DWORD(ERROR_GEN_FAILURE) : Error; // a refusal never passes for a start
}
inline DWORD Create(const std::string& Application, std::string Line, DWORD Flags, const std::string& Folder,
                    PROCESS_INFORMATION& Info) {
    STARTUPINFOA Start{};
    Start.cb = sizeof Start;
    return Refused(CreateProcessA(Application.empty() ? nullptr : Application.c_str(), Line.data(), nullptr,
                                  nullptr, FALSE, Flags, nullptr, Folder.empty() ? nullptr : Folder.c_str(),
                                  &Start, &Info));
}
inline DWORD Create(const std::wstring& Application, std::wstring Line, DWORD Flags,
                    const std::wstring& Folder, PROCESS_INFORMATION& Info) {
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    return Refused(CreateProcessW(Application.empty() ? nullptr : Application.c_str(), Line.data(), nullptr,
                                  nullptr, FALSE, Flags, nullptr, Folder.empty() ? nullptr : Folder.c_str(),
                                  &Start, &Info));
}

inline std::string Shown(const std::string& Line) {
    return Line;
}
inline std::string Shown(const std::wstring& Line) {
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Line.data(), static_cast<int>(Line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string Out(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Line.data(), static_cast<int>(Line.size()), Out.data(), Size, nullptr,
                        nullptr);
    return Out;
}

} // namespace ChildProgramDetail

// Starts the program CommandLine names (or Application, when given) in Folder (this program's
// current folder when empty) with the creation Flags; a line of any characters goes as wide text.
// True when it started, Info then holding its process and first thread, which the caller closes;
// otherwise Info holds none and Why says what the platform answered.
template <class TChar>
bool StartChildProgram(const std::basic_string<TChar>& CommandLine, PROCESS_INFORMATION& Info,
                       std::string& Why, DWORD Flags = 0,
                       const std::type_identity_t<std::basic_string<TChar>>& Folder = {},
                       const std::type_identity_t<std::basic_string<TChar>>& Application = {}) {
    Info = PROCESS_INFORMATION{};
    DWORD Error = EmulatorStartFault;
    for (int Try = 0; Try < 3 && Error == EmulatorStartFault; ++Try)
        Error = ChildProgramDetail::Create(Application, CommandLine, Flags, Folder, Info);
    if (Error == ERROR_SUCCESS) {
        Why.clear();
        return true;
    }
    Info = PROCESS_INFORMATION{};
    Why = ChildStartFailure(Error, ChildProgramDetail::Shown(CommandLine));
    return false;
}

// The programs this one started that are still running, their file names by process id: a test that
// means to leave none behind compares them before and after (one left over stays on the desktop
// every later test of the run shares).
inline std::map<DWORD, std::string> RunningChildPrograms() {
    std::map<DWORD, std::string> Running;
    const HANDLE Snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (Snapshot == INVALID_HANDLE_VALUE)
        return Running;
    PROCESSENTRY32 Entry{};
    Entry.dwSize = sizeof Entry;
    for (BOOL More = Process32First(Snapshot, &Entry); More; More = Process32Next(Snapshot, &Entry))
        if (Entry.th32ParentProcessID == GetCurrentProcessId())
            Running[Entry.th32ProcessID] = Entry.szExeFile;
    CloseHandle(Snapshot);
    return Running;
}

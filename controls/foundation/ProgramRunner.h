#pragma once
// Starting other programs, optionally capturing what they write to standard output.

#include <cstdint>
#include <string>

// RunProgram waits for the program to end, however long it takes (a compile of a large package
// may run for minutes, and cutting it short would report a failure that was none).
constexpr uint32_t DefaultRunProgramTimeout = 0xFFFFFFFFu; // INFINITE

// Runs CommandLine in Directory (empty: the current folder) and waits for it, up to TimeoutMs
// when a caller gives a limit.
// With CaptureOutput, Output receives the program's standard output, each line followed by
// CR LF. True when the program ended with code 0. Otherwise Output says why: the platform's
// text and "ErrorCode=N" when it could not start, "Program failed with code (N)" followed by
// the captured output when it failed, or a time-out (the program is then ended).
bool RunProgram(const std::string& CommandLine, const std::string& Directory, std::string& Output,
                bool CaptureOutput, uint32_t TimeoutMs = DefaultRunProgramTimeout);

// Starts FileName as a hidden command line; with Wait, waits for it to end. Answers the exit
// code as the platform reports it then (the still-running code without Wait), or -1 when the
// program could not start.
int32_t RunBatFileEx(const std::string& FileName, bool Wait);
int32_t RunBatFile(const std::string& FileName);

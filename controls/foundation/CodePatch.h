#pragma once
// Redirecting a routine of the program to another one by writing a jump over its first bytes, and
// putting those bytes back.

#include <cstddef>
#include <cstdint>

// A patched routine: its address (nil while nothing is patched) and its first bytes as they were.
struct THookInfo {
    void* Address = nullptr;
    uint8_t Saved[8] = {};
};

// Writes Size bytes into this process's memory at Address through the platform's process-memory
// write, which lifts a code page's write protection for the time of the write; true when all Size
// bytes were written.
bool WriteMemory(void* Address, const void* Buffer, size_t Size);
// Saves the first 8 bytes of Proc in Info and writes at Proc a 5-byte relative jump to NewProc.
// False, with Info emptied, when Proc cannot be read or written or NewProc lies beyond the jump's
// reach (2 GB either way, which a 64-bit program can exceed). Proc must be at least 5 bytes long.
bool SetupHook(void* Proc, void* NewProc, THookInfo& Info);
// Puts back the 5 bytes the jump covered and empties Info; nothing for an empty Info. False when
// the bytes could not be written back; Info is then kept for another try.
bool RestoreHook(THookInfo& Info);

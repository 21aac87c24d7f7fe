#pragma once
// What the writer's tests do to files as the user or another program would: write and read them
// whole, look for them, and make a page's text of a given length.

#include <fstream>
#include <string>

#include "framework/core/Win.h"

namespace SaveTest {

inline void Write(const std::string& Name, const std::string& Data) {
    std::ofstream(Name, std::ios::binary) << Data;
}

// The file's bytes, read sharing everything as a program that only looks does, or "(none)" where
// no file can be read under the name.
inline std::string Read(const std::string& Name) {
    const HANDLE H =
        CreateFileA(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return "(none)";
    std::string Out;
    char Buffer[65536];
    DWORD Got = 0;
    bool Ok = true;
    while ((Ok = ReadFile(H, Buffer, sizeof Buffer, &Got, nullptr) != 0) && Got > 0)
        Out.append(Buffer, Got);
    CloseHandle(H);
    return Ok ? Out : "(none)";
}

inline bool Exists(const std::string& Name) {
    return GetFileAttributesA(Name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A page of lines naming Word, cut to Size bytes, so that no two texts of a test share a length
// and a cut or mixed one is told apart by its bytes.
inline std::string PageText(const char* Word, size_t Size) {
    std::string Text;
    for (int I = 0; Text.size() < Size; ++I)
        Text += "<p>" + std::string(Word) + " " + std::to_string(I) + "</p>\r\n";
    Text.resize(Size);
    return Text;
}

// Another program's write of its whole text through its own handle H, from the file's start; false
// where it was refused. It locks what it writes while it writes, as programs that share a file for
// writing do, so that a range another handle holds locked refuses it on every platform (Windows
// refuses a plain write there as well).
inline bool WriteLocked(HANDLE H, const std::string& Text) {
    OVERLAPPED At{};
    if (!LockFileEx(H, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, ~DWORD(0), ~DWORD(0), &At))
        return false;
    LARGE_INTEGER Start{};
    DWORD Done = 0;
    const bool Wrote = SetFilePointerEx(H, Start, nullptr, FILE_BEGIN) &&
                       WriteFile(H, Text.data(), DWORD(Text.size()), &Done, nullptr) && Done == Text.size() &&
                       SetEndOfFile(H);
    OVERLAPPED From{};
    UnlockFileEx(H, 0, ~DWORD(0), ~DWORD(0), &From);
    return Wrote;
}

} // namespace SaveTest

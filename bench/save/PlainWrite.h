#pragma once
// What an unsafe save costs, the save benchmarks' baseline: the bytes written once to a new file
// and flushed.
#include <windows.h>

#include <string>

inline bool WritePlainFile(const std::string& Name, const std::string& Data) {
    HANDLE H =
        CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return false;
    DWORD Done = 0;
    const bool Ok = WriteFile(H, Data.data(), DWORD(Data.size()), &Done, nullptr) && Done == Data.size() &&
                    FlushFileBuffers(H);
    CloseHandle(H);
    return Ok;
}

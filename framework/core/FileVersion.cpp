#include "framework/core/FileVersion.h"

#include <windows.h>

#include <vector>

bool ReadFileVersion(const std::string& FileName, uint32_t& MS, uint32_t& LS) {
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeA(FileName.c_str(), &Ignored);
    if (Size == 0)
        return false;
    std::vector<char> Buffer(Size);
    if (!GetFileVersionInfoA(FileName.c_str(), 0, Size, Buffer.data()))
        return false;
    VS_FIXEDFILEINFO* Info = nullptr;
    UINT Len = 0;
    if (!VerQueryValueA(Buffer.data(), "\\", reinterpret_cast<void**>(&Info), &Len) || !Info ||
        Len < sizeof(VS_FIXEDFILEINFO))
        return false;
    MS = Info->dwFileVersionMS;
    LS = Info->dwFileVersionLS;
    return true;
}

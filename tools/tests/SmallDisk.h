#pragma once
// The 1 MB file system that the test run mounts for saves onto a full disk (small-disk.sh, through
// the CTest fixture of tools/CMakeLists.txt), and the means to fill it up to a chosen free space.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace SmallDisk {

// tmpfs gives out its space by pages.
constexpr ULONGLONG kPage = 4096;

inline ULONGLONG FreeBytes(const std::string& folder) {
    ULARGE_INTEGER available{}, total{}, free{};
    GetDiskFreeSpaceExA((folder + "\\").c_str(), &available, &total, &free);
    return available.QuadPart;
}

// The small disk's folder; empty, with the reason in `why`, when this run has none.
inline std::string Folder(std::string& why) {
    const char* dir = std::getenv("ZEL_SMALL_DISK");
    if (!dir || !*dir) {
        why = "ZEL_SMALL_DISK names no folder: the small disk is mounted by CTest's fixture";
        return {};
    }
    std::ifstream refused(std::string(dir) + ".refused");
    std::stringstream reason;
    reason << refused.rdbuf();
    if (!reason.str().empty()) {
        why = reason.str();
        return {};
    }
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExA((std::string(dir) + "\\").c_str(), &available, &total, &free) ||
        total.QuadPart > (ULONGLONG(2) << 20)) {
        why = std::string(dir) + " is not the small file system the fixture mounts";
        return {};
    }
    return dir;
}

// Writes `file` so that `keep` bytes stay free on the disk; false when less is free already.
inline bool LeaveFree(const std::string& folder, const std::string& file, ULONGLONG keep) {
    const ULONGLONG free = FreeBytes(folder);
    if (free < keep)
        return false;
    std::ofstream(file, std::ios::binary) << std::string(size_t(free - keep), 'f');
    return FreeBytes(folder) == keep;
}

} // namespace SmallDisk

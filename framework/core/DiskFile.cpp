#include "framework/core/DiskFile.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/core/SysUtils.h"

namespace {

// A folder cannot be opened as a file; the platform only says that access is denied.
bool IsFolder(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

HANDLE OpenDiskFile(const std::string& name, DWORD access, DWORD share, DWORD flags, std::string& refusal) {
    refusal = DeviceNameReason(name);
    if (refusal.empty()) {
        HANDLE h = CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error != ERROR_ACCESS_DENIED || !IsFolder(name)) {
                SetLastError(error);
                return h;
            }
            refusal = SNotAFileFolder;
        } else if (GetFileType(h) != FILE_TYPE_DISK) {
            // A device, a pipe, or a FIFO of the file system under it.
            CloseHandle(h);
            refusal = SNotAFileDevice;
        } else {
            return h;
        }
    }
    SetLastError(ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
}

std::string NotADiskFileReason(const std::string& name) {
    std::string refusal;
    HANDLE h = OpenDiskFile(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, refusal);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return refusal;
}

FILE* OpenDiskFileStream(const std::string& name, std::string& refusal, const char* mode) {
    refusal = DeviceNameReason(name);
    // One open: the stream's own handle tells its type.
    FILE* f = refusal.empty() ? std::fopen(name.c_str(), mode) : nullptr;
    if (f && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
        std::fclose(f);
        f = nullptr;
        refusal = SNotAFileDevice;
    } else if (!f && errno == EACCES && IsFolder(name)) {
        refusal = SNotAFileFolder;
    }
    if (!refusal.empty())
        errno = EINVAL;
    return f;
}

TFileStamp FileStampOf(HANDLE h) {
    TFileStamp stamp;
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || !h || !GetFileInformationByHandle(h, &info))
        return stamp;
    stamp.Size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.Written = info.ftLastWriteTime;
    stamp.Known = true;
    return stamp;
}

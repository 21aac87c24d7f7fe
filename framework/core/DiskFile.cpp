#include "framework/core/DiskFile.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/core/SysUtils.h"

namespace {

bool StartsWithText(const std::string& s, size_t at, const char* prefix) {
    return at <= s.size() && SameText(s.substr(at, std::strlen(prefix)), prefix);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The platform takes a device name whatever follows its first dot or colon, and whatever blanks
// end it: "nul.txt", "COM1:" and "con .log" all name devices.
bool IsDeviceComponent(const std::string& component) {
    std::string base = component.substr(0, component.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    base = UpperCase(base);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device)
            return true;
    if (base.size() != 4 || !(base.starts_with("COM") || base.starts_with("LPT")))
        return false;
    // The digits, and the superscript one, two and three of code page 1252.
    const char n = base[3];
    return (n >= '0' && n <= '9') || n == '\xB9' || n == '\xB2' || n == '\xB3';
}

// A folder cannot be opened as a file; the platform only says that access is denied.
bool IsFolder(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::string DeviceNameReason(const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '/', '\\');
    size_t start = 0;
    if (n.size() >= 4 && n[0] == '\\' && n[1] == '\\' && (n[2] == '.' || n[2] == '?') && n[3] == '\\') {
        // The device namespace: what it holds besides drive, network and volume paths is a device.
        const bool drivePath = n.size() >= 7 && IsLetter(n[4]) && n[5] == ':' && n[6] == '\\';
        const bool networkPath = StartsWithText(n, 4, "UNC\\");
        const size_t volumeEnd = StartsWithText(n, 4, "VOLUME{") ? n.find('\\', 4) : std::string::npos;
        const bool volumePath = volumeEnd != std::string::npos && volumeEnd + 1 < n.size();
        if (!drivePath && !networkPath && !volumePath)
            return SNotAFileDevice;
        // "\\?\" takes every name as written: a file may be called "nul.txt" there.
        if (n[2] == '?')
            return std::string();
        start = 4;
    } else if (n.size() > 2 && n[0] == '\\' && n[1] == '\\') {
        // "\\server\pipe\name" and "\\server\mailslot\name" reach another computer's pipes.
        const size_t serverEnd = n.find('\\', 2);
        if (serverEnd != std::string::npos) {
            const size_t shareEnd = std::min(n.find('\\', serverEnd + 1), n.size());
            const std::string share = n.substr(serverEnd + 1, shareEnd - serverEnd - 1);
            if (SameText(share, "PIPE") || SameText(share, "MAILSLOT"))
                return SNotAFileDevice;
        }
    }
    size_t last = n.find_last_of('\\');
    last = last == std::string::npos || last < start ? start : last + 1;
    // "C:nul" names the device as "nul" does.
    if (last == 0 && n.size() >= 2 && IsLetter(n[0]) && n[1] == ':')
        last = 2;
    return IsDeviceComponent(n.substr(last)) ? SNotAFileDevice : std::string();
}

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

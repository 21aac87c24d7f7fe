#include "framework/core/FileName.h"

#include <algorithm>
#include <cstring>

#include "framework/core/CodePage.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Win.h"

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

bool IsSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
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

size_t LongestUsablePath() {
    // A name the calls refuse for its length fails as too long; any other fails as not found. The
    // name is made of folders of 100 characters, each short enough for a file system, under the
    // temporary folder's drive.
    auto taken = [](size_t length) {
        char temp[MAX_PATH + 1] = {};
        const DWORD got = GetTempPathA(sizeof temp, temp);
        std::string name = got >= 3 && got < sizeof temp ? std::string(temp, 3) : std::string("C:\\");
        while (name.size() < length) {
            const size_t run = std::min<size_t>(100, length - name.size());
            name += std::string(run, 'z');
            if (name.size() < length)
                name += '\\';
        }
        if (!name.empty() && name.back() == '\\')
            name.back() = 'z';
        SetLastError(0);
        GetFileAttributesA(name.c_str());
        return GetLastError() != ERROR_FILENAME_EXCED_RANGE;
    };
    static const size_t longest = [&] {
        size_t low = MAX_PATH - 1, high = 32767;
        if (!taken(low))
            return low;
        while (low < high) {
            const size_t middle = low + (high - low + 1) / 2;
            if (taken(middle))
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }();
    return longest;
}

std::string UnusableFileNameReason(const std::string& fileName) {
    if (fileName.find_first_of("?*") != std::string::npos)
        return "the name holds characters this program cannot use";
    if (fileName.size() > LongestUsablePath())
        return "the path is longer than this program can use (" + std::to_string(LongestUsablePath()) +
               " characters)";
    return std::string();
}

std::string ShownFileName(const std::string& Name) {
    return QuoteFileName(SystemText(Name));
}

std::string ShownFileNames(const std::vector<std::string>& Names) {
    std::string Out;
    for (size_t I = 0; I < Names.size(); ++I)
        Out += (I == 0 ? "" : I + 1 == Names.size() ? " and " : ", ") + ShownFileName(Names[I]);
    return Out;
}

// The file system's table maps each 16-bit unit alone: a character of two units keeps its case, and
// no unit becomes two. The invariant locale's mapping without linguistic casing is that table.
std::wstring FileNameKey(const std::string& Name) {
    std::wstring Key(Name.size(), L'\0');
    if (!Name.empty())
        Key.resize(size_t(std::max(
            0, MultiByteToWideChar(CP_ACP, 0, Name.data(), int(Name.size()), Key.data(), int(Key.size())))));
    for (size_t I = 0; I < Key.size(); ++I) {
        if (IsSurrogate(Key[I]))
            continue;
        wchar_t Upper = 0;
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &Key[I], 1, &Upper, 1, nullptr, nullptr,
                          0) == 1)
            Key[I] = Upper;
    }
    return Key;
}

bool SameFileName(const std::string& A, const std::string& B) {
    return FileNameKey(A) == FileNameKey(B);
}

std::string FileNameUpper(const std::string& Name) {
    if (Name.empty())
        return Name;
    std::wstring Wide(Name.size(), L'\0');
    Wide.resize(size_t(std::max(
        0, MultiByteToWideChar(CP_ACP, 0, Name.data(), int(Name.size()), Wide.data(), int(Wide.size())))));
    const std::wstring Key = FileNameKey(Name);
    if (Key.size() != Wide.size())
        return Name;
    for (size_t I = 0; I < Wide.size(); ++I) {
        if (Key[I] == Wide[I])
            continue;
        // Only a letter the code page holds takes its upper case; "?" in its place would name no file.
        char Bytes[8];
        BOOL Lacks = FALSE;
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &Key[I], 1, Bytes, sizeof Bytes, nullptr,
                                &Lacks) > 0 &&
            !Lacks)
            Wide[I] = Key[I];
    }
    std::string Out(Wide.size() * 4, '\0');
    Out.resize(size_t(std::max(0, WideCharToMultiByte(CP_ACP, 0, Wide.data(), int(Wide.size()), Out.data(),
                                                      int(Out.size()), nullptr, nullptr))));
    return Out;
}

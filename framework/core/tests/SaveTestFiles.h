#pragma once
// Files as the save tests set them up and look at them: whole, byte for byte, with no translation
// of line ends.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/core/SafeSave.h"
#include "framework/core/Win.h"

inline void Write(const std::string& Name, const std::string& Data) {
    std::ofstream(Name, std::ios::binary) << Data;
}

inline std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// The file's bytes, read sharing everything as a program that only looks does, or "(none)" where
// no file can be read under the name: for checks that must tell a missing file from an empty one
// while the writer or another program may hold it.
// A name past the limit of the code-page calls (a folder moved after a cut save may carry the save's
// files there) is read through its long form.
inline std::wstring LongFormOf(const std::string& Name) {
    std::wstring Wide(Name.size(), L'\0');
    Wide.resize(
        size_t(MultiByteToWideChar(CP_ACP, 0, Name.data(), int(Name.size()), Wide.data(), int(Wide.size()))));
    return Name.size() > 259 && Name.size() > 2 && Name[1] == ':' ? L"\\\\?\\" + Wide : Wide;
}

inline std::string ReadShared(const std::string& Name) {
    const HANDLE H = CreateFileW(LongFormOf(Name).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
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
    return GetFileAttributesW(LongFormOf(Name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A page several times the writer's chunk would be needless; a few kilobytes show every step.
inline std::string PageText(const char* Word, size_t Size) {
    std::string Text;
    for (int I = 0; Text.size() < Size; ++I)
        Text += "<p>" + std::string(Word) + " " + std::to_string(I) + "</p>\r\n";
    Text.resize(Size);
    return Text;
}

// Another program's write of its whole text through its own handle H, from the file's start; false
// where it was refused. It locks what it writes while it writes, as programs that share a file for
// writing do. Windows refuses any write, locked or plain, into a range that another handle holds
// locked; under Wine a plain write passes that lock, so a plain writer here would test what no
// Windows user meets. The lock taken first makes Wine refuse it as Windows does.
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

// A save of Text as File under the seam Base, cut as a kill cuts it at the first file call that At
// answers true for (Base sees each call first): whether the kill came there. The writer holds
// nothing but handles, which close as a killed process's do.
inline bool SaveKilledAt(const std::string& File, const std::string& Text, const std::string& Backup,
                         const TSaveSeam& Base,
                         const std::function<bool(TFileCall, const std::string&)>& At) {
    struct TKill {};
    TSaveSeam Kill = Base;
    Kill.AtFileCall = [&](TFileCall Call, const std::string& Name) {
        if (Base.AtFileCall)
            Base.AtFileCall(Call, Name);
        if (At(Call, Name))
            throw TKill{};
    };
    TSaveSeamScope Scope(Kill);
    TSaveFailure Failure;
    try {
        SaveFileSafely(File, Text, Backup, Failure);
    } catch (const TKill&) {
        return true;
    }
    return false;
}

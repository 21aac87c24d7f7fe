#pragma once
// A private temporary folder per test, removed with everything in it.

#include "framework/core/SysUtils.h"
#include "framework/core/Win.h"

#include <algorithm>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        FPath = IncludeTrailingBackslash(base) +
                Format("zel_fwcore_%lu_%d", static_cast<unsigned long>(GetCurrentProcessId()), ++counter);
        CreateDirectoryA(FPath.c_str(), nullptr);
    }
    ~TempFolder() { Remove(FPath); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "\\" + name; }
    // The names the folder holds, in order.
    std::vector<std::string> Names() const { return NamesIn(FPath); }
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return out;
        do {
            const std::string n = fd.cFileName;
            if (n != "." && n != "..")
                out.push_back(n);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Removes a folder and everything in it.
    static void Remove(const std::string& dir) {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string n = fd.cFileName;
                if (n == "." || n == "..")
                    continue;
                std::string full = dir + "\\" + n;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }

private:
    std::string FPath;
};

#include "controls/foundation/FileRemoval.h"

#include <string>

#include "controls/foundation/ProgramRunner.h"
#include "framework/core/Win.h"

namespace {

// A name in double quotes for a batch file: inside the quotes the command interpreter takes every
// character as it stands except "%", which it expands even there and which doubling keeps.
std::string BatchQuoted(const std::string& Name) {
    std::string Result = "\"";
    for (char C : Name) {
        Result += C;
        if (C == '%')
            Result += '%';
    }
    return Result + "\"";
}

} // namespace

bool RemoveFile(const std::string& FileName) {
    if (FileName.empty())
        return false;
    if (DeleteFileA(FileName.c_str()))
        return true;
    const DWORD Error = GetLastError();
    if (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND)
        return true;
    // In use: a hidden batch file beside it tries again until the file is free, then removes itself.
    // Unlike a delete at the next system start, this needs no rights beyond the folder's. The batch
    // is made new: a person's own "$delme.bat", or the batch of another removal still waiting, is
    // never written over, and the next free name is taken instead.
    const size_t Slash = FileName.find_last_of("\\/:");
    const std::string Folder = Slash == std::string::npos ? std::string() : FileName.substr(0, Slash + 1);
    const std::string Quoted = BatchQuoted(FileName);
    std::string Batch;
    HANDLE Out = INVALID_HANDLE_VALUE;
    for (int N = 1; N <= 100 && Out == INVALID_HANDLE_VALUE; ++N) {
        Batch = Folder + (N == 1 ? std::string("$delme") : "$delme" + std::to_string(N)) + ".bat";
        Out =
            CreateFileA(Batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Out == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (Out == INVALID_HANDLE_VALUE)
        return false;
    const std::string Script = ":Repeat\r\ndel " + Quoted + "\r\ndel " + Quoted + " /aH\r\nif exist " +
                               Quoted + " goto Repeat\r\ndel " + BatchQuoted(Batch) + "\r\n";
    DWORD Written = 0;
    const bool Whole = WriteFile(Out, Script.data(), DWORD(Script.size()), &Written, nullptr) &&
                       Written == Script.size() && FlushFileBuffers(Out);
    CloseHandle(Out);
    if (!Whole) {
        DeleteFileA(Batch.c_str());
        return false;
    }
    return RunBatFile("\"" + Batch + "\"") >= 0;
}

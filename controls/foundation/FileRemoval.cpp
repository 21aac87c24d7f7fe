#include "controls/foundation/FileRemoval.h"

#include <fstream>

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
    // Unlike a delete at the next system start, this needs no rights beyond the folder's.
    const size_t Slash = FileName.find_last_of("\\/:");
    const std::string Batch =
        (Slash == std::string::npos ? std::string() : FileName.substr(0, Slash + 1)) + "$delme.bat";
    const std::string Quoted = BatchQuoted(FileName);
    {
        std::ofstream Out(Batch, std::ios::binary | std::ios::trunc);
        Out << ":Repeat\r\n"
            << "del " << Quoted << "\r\n"
            << "del " << Quoted << " /aH\r\n"
            << "if exist " << Quoted << " goto Repeat\r\n"
            << "del " << BatchQuoted(Batch) << "\r\n";
        if (!Out.flush())
            return false;
    }
    return RunBatFile("\"" + Batch + "\"") >= 0;
}

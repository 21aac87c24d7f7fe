#pragma once
// Reading only what is a disk file. A name the program reads from (a stored setting, a line of a
// configuration, a dialog's choice, the command line) may name a device ("COM1", "\\.\COM1",
// "nul.txt"), a pipe, a FIFO or a folder, and a read from a serial port or a pipe waits for data
// that may never come. The check decides from the name first, then from the type of the opened
// handle (opening waits for nothing); it never reads.

#include "framework/core/FileName.h"
#include "framework/core/Win.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Opens an existing file as CreateFileA does with OPEN_EXISTING, when it is a disk file. A name
// that is not one gives INVALID_HANDLE_VALUE with its reason in refusal (SNotAFileDevice or
// SNotAFileFolder) and ERROR_BAD_FILE_TYPE as the last error; any other failure leaves refusal
// empty and the platform's error as it was.
HANDLE OpenDiskFile(const std::string& name, DWORD access, DWORD share, DWORD flags, std::string& refusal);

// The same for readers on C streams: the file opened with the mode ("rb" unless given), or null,
// with refusal as above and errno set by the open otherwise.
FILE* OpenDiskFileStream(const std::string& name, std::string& refusal, const char* mode = "rb");

// Why the name cannot be read as a disk file (SNotAFileDevice, SNotAFileFolder), found without
// reading it; empty when it is a disk file, and when it cannot be opened at all (missing, or no
// access), which the reader's own open then tells.
std::string NotADiskFileReason(const std::string& name);

// A file's length and last-write time, read through a handle open on it: what tells a later
// change of the file by another program from the bytes that handle read or wrote. Read through
// the reader's or writer's own handle, while it still keeps other writers out, so that no other
// program's write can come between the bytes and their stamp. Known is false where the platform
// could not tell them.
struct TFileStamp {
    uint64_t Size = 0;
    FILETIME Written{};
    bool Known = false;
    bool operator==(const TFileStamp& o) const {
        return Known == o.Known && Size == o.Size && Written.dwLowDateTime == o.Written.dwLowDateTime &&
               Written.dwHighDateTime == o.Written.dwHighDateTime;
    }
};
TFileStamp FileStampOf(HANDLE h);

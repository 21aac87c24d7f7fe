#pragma once
// Reading only what is a disk file. A name the program reads from (a stored setting, a line of a
// configuration, a dialog's choice, the command line) may name a device ("COM1", "\\.\COM1",
// "nul.txt"), a pipe, a FIFO or a folder, and a read from a serial port or a pipe waits for data
// that may never come. The check decides from the name first, then from the type of the opened
// handle (opening waits for nothing); it never reads.

#include "framework/core/Win.h"

#include <cstdio>
#include <string>

// The reasons given for a name that is not a disk file; callers put them after the name.
inline constexpr const char* SNotAFileDevice = "it names a device, not a file";
inline constexpr const char* SNotAFileFolder = "it names a folder, not a file";

// SNotAFileDevice when the name alone shows a device or a pipe: a device name ("CON", "PRN",
// "AUX", "NUL", "COM0".."COM9", "LPT0".."LPT9", "CONIN$", "CONOUT$") in any folder, with or without
// an extension or a colon; a path of the platform's device namespace ("\\.\COM1", "\\.\C:",
// "\\?\GLOBALROOT\...") other than a drive or network path written in it; a pipe of another
// computer ("\\server\pipe\name"). Empty when the name may name a file.
std::string DeviceNameReason(const std::string& name);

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

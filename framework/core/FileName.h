#pragma once
// What a name of a file is to the program, in one place: whether the name alone shows a device,
// whether the program's file calls can take it, the form a box shows it in, and when two names
// are one. The platform's "A" file calls read a name in the system's ANSI code page (CP_ACP), not
// the program's, and every answer here reads it so. Opening only what is a disk file, with the
// folder and the device told apart by the opened handle, is DiskFile.h's.

#include <cstddef>
#include <string>
#include <vector>

// The reasons given for a name that is not a disk file; callers put them after the name.
inline constexpr const char* SNotAFileDevice = "it names a device, not a file";
inline constexpr const char* SNotAFileFolder = "it names a folder, not a file";

// SNotAFileDevice when the name alone shows a device or a pipe: a device name ("CON", "PRN",
// "AUX", "NUL", "COM0".."COM9", "LPT0".."LPT9", "CONIN$", "CONOUT$") in any folder, with or without
// an extension or a colon; a path of the platform's device namespace ("\\.\COM1", "\\.\C:",
// "\\?\GLOBALROOT\...") other than a drive or network path written in it; a pipe of another
// computer ("\\server\pipe\name"). Empty when the name may name a file.
std::string DeviceNameReason(const std::string& name);

// The longest path the platform's code-page file calls take, in characters: 259 on a system that
// counts the closing zero in its limit of 260, more on one that does not. Asked of the platform
// once, with names that name nothing.
size_t LongestUsablePath();

// The longest path the program makes a name of its own for (a save's side file, a kept copy):
// 259, the limit every system's code-page calls keep, whatever LongestUsablePath says of this one.
inline constexpr size_t LongestMadePath = 259;

// Why the program's file calls, which take code-page names of fewer than 260 characters, cannot
// use a name: "the name holds characters this program cannot use" (a character the code page
// lacks arrives as '?'; no file name holds '?' or '*') or "the path is longer than this program
// can use"; empty for a usable name.
std::string UnusableFileNameReason(const std::string& fileName);

// A file's name, of the system's code page, between double quotes (QuoteFileName), as every message
// that is shown names a file.
std::string ShownFileName(const std::string& Name);
// Names of files for a sentence, each shown as ShownFileName shows it: "a"; "a" and "b"; "a", "b"
// and "c". Empty for no names.
std::string ShownFileNames(const std::vector<std::string>& Names);

// The name as the file system compares names: read in the system's code page as UTF-16, and each
// unit upper-cased by the platform's simple case mapping, with no normalisation and no expansion
// ("ß" stays, and is not "SS"). Two names are one name exactly when their keys are equal.
std::wstring FileNameKey(const std::string& Name);

// Two names of files are one name as the file system compares them: ordinal, and blind to the
// case of letters only (FileNameKey). "Straße" and "Strasse", or "Æsop" and "AEsop", are two names.
bool SameFileName(const std::string& A, const std::string& B);

// The name in upper case as the file system folds it (FileNameKey), in the system's code page: a
// letter whose upper case that code page lacks stays as it is, so the name still names its file.
// Two names give one upper case exactly when they are one name.
std::string FileNameUpper(const std::string& Name);

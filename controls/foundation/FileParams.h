#pragma once
// %NAME% parameters replaced in strings and text files.

#include <cstdint>
#include <string>

#include "framework/core/Win.h"

class TStrings;

// Writes S as the whole file; raises when the file cannot be made. Answers the sentences naming what
// the settling of an earlier save kept beside the file (TSaveFailure::Note), empty when it kept
// nothing: the caller tells its user, who would otherwise never learn where that file went.
[[nodiscard]] std::string SaveStringToFile(const std::string& S, const std::string& FileName);

// For every NAME=VALUE line of Params, replaces Delim + NAME + Delim (ignoring case) by VALUE.
std::string ChangeParamsEx(const std::string& S, const TStrings* Params, const std::string& Delim);
void ChangeParamsInStringsEx(TStrings* Strings, const TStrings* Params, const std::string& Delim);
void ChangeParamsInStrings(TStrings* Strings, const TStrings* Params);
// Each answers what the writes kept beside the files (SaveStringToFile), empty when nothing.
std::string ChangeParamsInFile(const std::string& FileName, const TStrings* Params);
std::string ChangeParamsInFiles(const std::string& Folder, const std::string& Masks, uint32_t Attr,
                                const TStrings* Params, bool Recursive);

#pragma once
// The version numbers a program file carries in its version resource.
#include <cstdint>
#include <string>

// The file's version (high and low 32 bits); false, with both left as they were, when the file has
// no version resource or cannot be read.
bool ReadFileVersion(const std::string& FileName, uint32_t& MS, uint32_t& LS);

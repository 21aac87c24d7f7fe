#pragma once
// Removing a file that may be in use, for the family's setup tools.

#include <string>

// Deletes the file; when it is in use, writes "$delme.bat" in its folder, which deletes it as soon
// as it is free and then itself, and starts that hidden without waiting. True when the file is
// gone (a missing file counts as gone) or the batch file runs; false otherwise.
bool RemoveFile(const std::string& FileName);

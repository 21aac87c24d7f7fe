#pragma once
// A save that never ended (the program killed, the machine stopped) leaves a whole copy of each
// text it had and a record of what it did (see framework/core/SafeSave.h). When the file is next
// opened, before anything reads it, the user is told what was checked, asked which text the file
// keeps when both are whole, and the copies are settled; a file that could not be checked is only
// named.

#include <string>

constexpr const char* UnfinishedSaveCaption = "Orvalent: Unfinished Save";

// 0 when nothing was left or it was settled, -1 when the copies could not be settled or a save of
// the file is still running (the user was told why; the file is opened as it stands). backupName
// is the backup the editor makes for the file: a record that names another is not followed there.
int SettleUnfinishedSave(const std::string& fileName, const std::string& backupName);

#pragma once
// A save that never ended (the program killed, the machine stopped) leaves the file whole and its
// copies beside it (see framework/core/SafeSave.h). When the file is next opened the user is told,
// offered the whole text a copy holds, and the copies are settled, all before the file is read.

#include <string>

constexpr const char* UnfinishedSaveCaption = "Orvalent: Unfinished Save";

// 0 when nothing was left or it was settled, -1 when the copies could not be settled (the user
// was told why; the file is opened as it stands).
int SettleUnfinishedSave(const std::string& fileName);

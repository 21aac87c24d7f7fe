#pragma once
// A save that never ended (the program killed, the machine stopped) leaves a whole copy of each
// text it had and a record of what it did (see framework/core/SafeSave.h). When the file is next
// opened, before anything reads it, the user is told what was checked, asked which text the file
// keeps when both are whole, and the copies are settled; a file that could not be checked is only
// named.

#include <functional>
#include <string>

constexpr const char* UnfinishedSaveCaption = "Orvalent: Unfinished Save";

// Who settles: the open of the file, or a save of it (which settles its document's own earlier
// record first, and whose failure itself names a folder or a device standing at a side name), or
// a save of a document opened as the file stood while that settling failed: the document holds
// neither text of that save, so every text of it is kept beside the file, unasked.
enum class TSettleRoad { Open, Save, SaveOverUnsettled };

// 0 when nothing was left or it was settled, -1 when the copies could not be settled, a save of
// the file is still running, or a folder, a pipe or a device stands at a side name (the user was
// told why, on the open; the file is opened as it stands). backupName is the backup the editor
// makes for the file: a record that names another is not followed there. textPut, when given, is
// called each time the settling has put a text of that save into the file, before it says anything:
// a save tells the settling's own write from another program's by the file as it stood then.
int SettleUnfinishedSave(const std::string& fileName, const std::string& backupName,
                         TSettleRoad road = TSettleRoad::Open, const std::function<void()>& textPut = {});

#pragma once
// The memo unit's own state: the list of live memos, which of them show a source, and the unit's
// start-up and shut-down by the program.

#include <cstdint>
#include <vector>

#include "framework/core/Win.h"

class TCustomHSMemo;
class TCustomMemoSource;
class TSyntaxBlock;

// The list of every live memo, in creation order.
const std::vector<TCustomHSMemo*>& MemoList();
// The first memo (in MemoList order) that shows the source, or nullptr.
TCustomHSMemo* GetConnectedMemo(TCustomMemoSource* Source);
// Clears List, then appends every memo that shows the source.
void GetConnectedMemos(TCustomMemoSource* Source, std::vector<TCustomHSMemo*>& List);
int32_t GetConnectedMemoCount(TCustomMemoSource* Source);
// The source of the memo that last received the focus (the find and replace window works on it).
TCustomMemoSource* LastFocusedMemoSource();
// Start-up of the memo unit, once, by the program: registers the memo's default key map under the
// name "Default" and the clipboard format "Rich Text Format". DoneMemoUnit empties the unit's lists.
void InitMemoUnit();
void DoneMemoUnit();
// The clipboard format number of "Rich Text Format" (0 before InitMemoUnit).
UINT MemoRtfClipboardFormat();
// The syntax block at the caret of a memo whose parser is a TSyntaxParser; null otherwise.
const TSyntaxBlock* GetSyntaxBlockAtCursor(TCustomHSMemo& Memo);

#pragma once
// Keeps each source's scroll and caret position while a memo shows another source.

#include <cstdint>
#include <vector>

#include "framework/core/Win.h"

class TComponent;
class TCustomHSMemo;
class TCustomMemoSource;

class TMemoPostionStore {
public:
    void SavePosition(TCustomHSMemo& Memo);
    void RestorePosition(TCustomHSMemo& Memo);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Drops the entry of a source that goes away, whether shown or not: a source made later at the
    // same address is another text, and starts where a new text starts.
    void Forget(const TComponent* Source);

private:
    struct TStoredPosition {
        const TComponent* Source;
        int32_t WinLine, WinChar;
        POINT Caret;
    };
    std::vector<TStoredPosition> FItems; // ordered by source identity
};

#pragma once
// State that the search commands keep per source. It lives beside the source and goes when the
// source is freed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Object.h"

class TCustomMemoSource;

struct TMemoSourceExtras {
    // Replacements made by the last replace command.
    int32_t ReplaceCount = 0;
    // Where the last forward search found an empty match (line, 0-based column; -1: none). A
    // search that starts there again begins one column on, so it does not find the same spot.
    int32_t EmptyMatchLine = -1, EmptyMatchChar = -1;
};

TMemoSourceExtras& SourceExtras(TCustomMemoSource& source);
// Nil when none were made yet.
const TMemoSourceExtras* FindSourceExtras(const TCustomMemoSource& source);

#pragma once
// A tool's output put into the document in place of its text, as one step that Undo takes back.

#include <cstdint>
#include <string>
#include <vector>

class TCustomMemoSource;

// Changes the lines where they stand, so that every line end the tool did not take away stays as it
// was (framework/core/OutputLineEnds.h); lines the tool added end as the document's lines usually
// end. Lines the tool left as they were keep their bytes; those far from any change are not touched.
// Stretches of changed lines go in whole, so the time grows with the page, not with its square.
void PutToolOutput(TCustomMemoSource& Source, const std::vector<std::string>& Lines, uint8_t Reason);

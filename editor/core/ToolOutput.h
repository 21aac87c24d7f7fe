#pragma once
// A tool's output put into the document in place of its text, as one step that Undo takes back.

#include <cstdint>
#include <string>
#include <vector>

class TCustomMemoSource;

// Changes each line where it stands, so that every line end the tool did not take away stays as it
// was (framework/core/OutputLineEnds.h); lines the tool added end as the document's lines usually
// end. Lines the tool left as they were are not touched.
void PutToolOutput(TCustomMemoSource& Source, const std::vector<std::string>& Lines, uint8_t Reason);

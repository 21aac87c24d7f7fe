#pragma once
// Markup read as the tag tools and the inserters read it: tag and attribute names apart from
// values, text, comments, declarations, CDATA sections and the text of elements that hold text
// (script, style, title, textarea and their kind). Where a markup's end cannot be told (a quote
// never closed, or closed by the next value's opening quote) all from its "<" on is text.

#include <string>
#include <vector>

namespace zel::text {

// The tag-case tool: only tag and attribute names change case (ASCII letters, in names written
// in ASCII alone).
enum class TagCase { Upper, Lower };
std::vector<std::string> convertTagCase(const std::vector<std::string>& lines, TagCase to);
// The strip tool: the text between the tags, line for line.
std::vector<std::string> stripTags(const std::vector<std::string>& lines);
// A snippet of markup with its tag and attribute names in capitals: values, entities, text,
// comments and declarations stay as written.
std::string markupNamesInCapitals(const std::string& text);

} // namespace zel::text

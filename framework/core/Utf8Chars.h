#pragma once
// The UTF-8 form of a code point, written and read by one rule for every layer: the letter-case
// home below the text model, and the text model's own forms above it (TextCodePage).

#include <cstdint>
#include <string>
#include <string_view>

namespace Utf8Chars {
void AppendUtf8(std::string& out, uint32_t codePoint);
// The code point of strict UTF-8 at `i`, moving `i` past it; false, with `i` unchanged, when the
// bytes there are not UTF-8 (an overlong form, a surrogate, anything past U+10FFFF, a cut end).
bool NextUtf8(std::string_view s, size_t& i, uint32_t& codePoint);
} // namespace Utf8Chars

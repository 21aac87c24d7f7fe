#pragma once
// What a page's held bytes show: each of its characters read in the page's own set (the program's
// code page, UTF-8, or the page's code page), one glyph a character over the columns its bytes
// take. The view, printing, the exports and every list that quotes a page's lines read the page's
// text through here, so that they all show the characters copy and save give.

#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/textmodel/TextEncoding.h"

// A character as it is shown: the column (byte) it begins at, the columns (bytes) it takes, and its
// code point; kShownMark for a byte that is no character of the page's set.
struct TShownChar {
    int32_t Column;
    int32_t Columns;
    uint32_t Char;
};
// The mark a byte that is no character of the set is shown as (never another letter).
inline constexpr uint32_t kShownMark = 0xFFFD;

namespace ShownCharacters {
// Every byte of the held text is a character of the program's code page, shown as that character:
// the held bytes are shown as they are, with no reading of their own.
bool ShownAsProgramText(const TFileEncoding& form);
// The characters of `held` that hold the bytes from `from` to `to` (the one that holds byte `from`
// from its first byte on, the one that holds byte `to - 1` to its last), appended to `out` in the
// page's order. `known` is a place at or before `from` where a character begins.
void Read(const TFileEncoding& form, std::string_view held, int32_t from, int32_t to,
          std::vector<TShownChar>& out, int32_t known = 0);
// A shown character's capital as the page's own set holds it (TFileEncoding::ChangeCase): itself
// where the set has none, or where the capital is no one character of the set.
uint32_t Capital(const TFileEncoding& form, uint32_t c);
// A line's characters as UTF-16 (each mark as kShownMark), for a list or a hint that quotes it.
std::wstring Wide(const TFileEncoding& form, std::string_view held);
// The same within a text the program shows (ShownText, CodePage.h): the held bytes themselves
// where they are the program's own characters, else the characters enclosed as entered text.
std::string ProgramShown(const TFileEncoding& form, std::string_view held);
} // namespace ShownCharacters

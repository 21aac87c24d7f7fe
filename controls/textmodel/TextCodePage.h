#pragma once
// The program's own code page (1252), one byte a character, and the UTF-8 and UTF-16 forms its
// characters and every other character take.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/Utf8Chars.h"

namespace TextCodePage {
// Stands for a character the code page lacks where held text is seen as code-page characters (a
// search, the spell checker): the byte of a control character no one types.
constexpr char kLacked = '\x81';
// Stands for such a character where the page's own set counts it a letter (or a mark on one), so
// that the spell checker's word runs through it; no dictionary of the program's code page holds
// a word with it. Another byte the code page leaves undefined.
constexpr char kLackedLetter = '\x8F';
// The character of a code-page byte. The five bytes the code page leaves undefined stand for the
// control characters of the same number, so every byte has one character and back.
uint32_t ToUnicode(uint8_t byte);
// The byte of a character; false when the code page has none.
bool FromUnicode(uint32_t codePoint, char& byte);
using Utf8Chars::AppendUtf8;
// One UTF-16 unit, or a surrogate pair above the first plane.
void AppendUtf16(std::wstring& out, uint32_t codePoint);
// The number of bytes of the strict UTF-8 character that begins at `i` (no overlong forms, no
// surrogates, nothing past U+10FFFF); 0 when none begins there.
size_t Utf8Length(std::string_view s, size_t i);
using Utf8Chars::NextUtf8;
// The bytes of a code point in UTF-8.
size_t Utf8Size(uint32_t codePoint);
// The code point of UTF-16 at `i` (up to `end`), moving `i` past it; a lone surrogate is no
// character: U+FFFD.
uint32_t NextWide(std::wstring_view wide, size_t end, size_t& i);
// The character of held text at `i`, moving `i` past it: in held UTF-8 a byte that begins no UTF-8
// character stands for its code-page character, as when the file is written.
uint32_t NextHeld(const std::string& held, bool utf8, size_t& i);
// Code-page text as UTF-8 bytes, and back; false (and `text` unchanged) when `utf8` holds bytes
// that are not UTF-8 of code-page characters.
std::string ToUtf8(std::string_view text);
void AppendUtf8Text(std::string& out, std::string_view text);
bool FromUtf8(std::string_view utf8, std::string& text);
// The index in code-page text of the character whose UTF-8 bytes hold the byte at `offset` of the
// text's UTF-8 form; an offset past that form's end lies as far past the text's end.
size_t IndexOfUtf8Offset(std::string_view text, size_t offset);
} // namespace TextCodePage

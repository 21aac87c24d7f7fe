#pragma once
// Text files in a Unicode form of two or four bytes a character, known by their byte-order mark
// (or, UTF-16 without one, by the look of its bytes), turned into the 8-bit text the engine
// checks: code page 1252 when every character has a place there (one byte a character, so
// positions are the characters the user sees), else UTF-8.

#include <string>
#include <string_view>

namespace zel::text {

enum class UnicodeForm { None, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The form the text's byte-order mark names; None without one.
UnicodeForm unicodeForm(const char* bytes, size_t size);
// The form of text without a byte-order mark: UTF-16 or UTF-32 where its bytes are it, by the same
// rule the editor's text model opens a page by; None for any other text, and with `unholdable` set
// for one that only looks like such a form (UnmarkedUtf16).
UnicodeForm unmarkedForm(const char* bytes, size_t size, bool* unholdable = nullptr);
// The length in bytes of the form's byte-order mark (0 for None).
size_t markSize(UnicodeForm form);

// The characters of bytes (without their mark) in the given form, as UTF-16. A unit cut off at the
// end and a code that names no character become U+FFFD; lone halves of a pair stay as they are.
std::wstring unicodeToWide(const std::string& bytes, UnicodeForm form);

// Replaces bytes (without their mark) in the given form by 8-bit text. A unit cut off at the end
// and a code that names no character become U+FFFD. False when the text does not fit in memory.
// heldPage, when given, is set to the code page of the 8-bit text (the program's, or CP_UTF8).
bool decodeUnicode(std::string& bytes, UnicodeForm form, unsigned* heldPage = nullptr);

// The form's byte-order mark (empty for None).
std::string unicodeMark(UnicodeForm form);
// Appends 8-bit text in heldPage (as decodeUnicode made it) to out in the given form, without a
// mark. A piece must end between characters. False, out as it was, where the text holds bytes that
// are no character of that page, or memory runs out.
bool appendUnicode(std::string& out, const char* text, size_t length, unsigned heldPage, UnicodeForm form);

// Whether text is exactly one character of the code page: one whole UTF-8 sequence in CP_UTF8, a
// lead byte and its trail byte or one byte that leads nothing in a double-byte code page, one byte
// in a code page of one byte a character. Broken or cut-off bytes are no character.
bool isOneCharacter(std::string_view text, unsigned codePage);
// Whether text holds only whole UTF-8 sequences (plain ASCII does).
bool isUtf8(std::string_view text);
// Whether the code page has characters of two bytes.
bool isDoubleBytePage(unsigned codePage);

} // namespace zel::text

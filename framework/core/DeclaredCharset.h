#pragma once
// The character set a page names for itself, as the editor and the engine's tools both read it.

#include <string>
#include <string_view>

// The character set a page names near its top, in lower case, as browsers read it: the charset of a
// <meta> element, or the charset in the content of one whose http-equiv is Content-Type, found in
// the first 1024 bytes past comments and other tags (the word "charset" in a comment, a title, a
// script or an inline style names nothing); failing that, the encoding of an XML declaration that
// begins the text, or the @charset a style sheet begins with. A <meta> that names a set no
// browser knows is passed over for a later one, and is the answer only where none follows; one
// that names UTF-16 names UTF-8 (bytes read as a page's are no UTF-16). Empty when it names none.
std::string DeclaredCharset(std::string_view bytes);

// A character set, named in lower case, whose bytes below 128 may stand for something else than
// themselves, as an escape or a shift earlier in the text says (ISO-2022, HZ, UTF-7): where a
// character begins, and which it is, cannot be told from its own bytes. A command that reads or
// maps bytes as characters (an edit, a check of the markup, a change of case) cannot run over such
// a page byte by byte without misreading or changing its characters. GB18030 is none: its
// characters are told by their bytes.
bool CharsetHidesCharacters(const std::string& charset);

// The form of a text that has no byte-order mark but looks like UTF-16 or UTF-32, by the signs the
// platform's test of text reads: NUL bytes in the high half of the many units that are characters
// of the first 256 (markup, blanks, line ends: one unit in eight at least, and two units at least)
// and hardly one in the low half; in UTF-32 the top byte of every unit NUL. A page in a code page
// or in UTF-8 has no such NUL bytes. A page of mostly Chinese, Japanese or Korean text has few
// such units, but its NUL bytes stand in the high half of a unit (but for the few letters such as
// U+4E00 whose low byte is NUL), which a page of one byte a
// character that holds NUL bytes hardly shows: that is a sign too, where every sign of the whole
// text agrees (below), or, where one disagrees, where its line ends are nonetheless all units of
// that form (then it is Unholdable); elsewhere such a page keeps its bytes. The first 64 KiB are
// looked at, as the platform reads a sample. A text that looks so is held by its characters only where every
// sign agrees, over the whole text: its length is a number of units, every unit is a character (no lone
// surrogate, no U+0000, nothing beyond U+10FFFF), and its line ends are units of that form (no more bytes of
// a line end stand outside such units than in them). Where one disagrees (a Latin page with a run of letters
// each followed by a NUL, a page of UTF-16 cut short) it is Unholdable: it cannot be read by its characters,
// nor edited as bytes without breaking them. The editor's text model and the engine's file reader both go by
// this one rule, so that a file the editor holds by its characters is validated and changed by its characters
// on every road.
enum class TUnmarkedUtf16 { None, LittleEndian, BigEndian, Utf32LittleEndian, Utf32BigEndian, Unholdable };
TUnmarkedUtf16 UnmarkedUtf16(std::string_view bytes);

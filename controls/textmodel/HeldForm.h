#pragma once
// The form a source holds its text in (TFileEncoding::HeldAsUtf8), and where its characters begin
// and end. Text held in the code page has one byte a character. Text held as UTF-8 has one to four
// bytes a character, and the view shows each byte in a column of its own, so a character takes as
// many columns as it has bytes. A page in a character set of one- and two-byte characters (EUC-KR,
// Shift_JIS, ...; TFileEncoding::LeadBytePage) is held byte for byte and shown the same way: its
// characters begin where the platform's lead-byte table of that code page says. Every place the caret, a
// selection, the mouse or an edit stands on lies between whole characters: the text model, the view, the
// clipboard and the mouse ask here where the character at a column begins and ends
// (TCustomMemoSource::CharBounds). A byte that begins no UTF-8 character (in a page that was not valid UTF-8)
// is a character of its own, as it is written back.
//
// The members of TCustomMemoSource that change or take the held form are defined in
// HeldForm.cpp too: HoldTextAsUtf8, HeldFormOf and the change of form that undo replays.

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/textmodel/TextEncoding.h"

namespace HeldChars {
// Bytes of the character that begins at `index` of held text: one in code-page text, at a byte
// that begins no UTF-8 character, and outside the text.
int32_t LengthAt(std::string_view held, bool utf8, int32_t index);
// Where the character that holds byte `index` begins; `index` itself where a character begins
// and outside the text.
int32_t StartOf(std::string_view held, bool utf8, int32_t index);
// The same in text of any form: held UTF-8, a double-byte code page's bytes, or one byte a
// character. In EUC-JP a character of three bytes is one (IsThreeByteStart), in GB18030 one of four
// (IsFourByteStart). A lead byte with no
// trail byte after it (at the end of the line, or before a byte
// that no double-byte character ends in) is a character of its own.
int32_t LengthAt(std::string_view held, const TFileEncoding& form, int32_t index);
// `from` is a place at or before `index` where a character is known to begin (a caller that cuts
// a line into rows carries the last one it found), so that a double-byte page is not read from the
// line's start at every call.
int32_t StartOf(std::string_view held, const TFileEncoding& form, int32_t index, int32_t from = 0);
// The byte begins a character of two bytes in the double-byte code page (IsDBCSLeadByteEx).
bool IsLeadByte(uint32_t codePage, uint8_t byte);
// A character of three bytes begins at `index`: in EUC-JP (20932) 0x8F and two bytes from 0xA1 to
// 0xFE (a character of JIS X 0212). The platform's tables know no such character: it has no lead
// byte 0x8F, and reads the bytes as two characters.
bool IsThreeByteStart(uint32_t codePage, std::string_view held, size_t index);
// A character of four bytes begins at `index`: in GB18030 (54936) a lead byte (0x81 to 0xFE), a
// digit, a lead byte and a digit. Its characters of one and two bytes are those of GBK.
bool IsFourByteStart(uint32_t codePage, std::string_view held, size_t index);
// The platform's number of GB18030.
inline constexpr uint32_t kGb18030Page = 54936;
} // namespace HeldChars

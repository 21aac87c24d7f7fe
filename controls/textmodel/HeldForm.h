#pragma once
// The form a source holds its text in (TFileEncoding::HeldAsUtf8), and where its characters begin
// and end. Text held in the code page has one byte a character. Text held as UTF-8 has one to four
// bytes a character, and the view shows each byte in a column of its own, so a character takes as
// many columns as it has bytes. Every place the caret, a selection, the mouse or an edit stands on
// lies between whole characters: the text model, the view, the clipboard and the mouse ask here
// where the character at a column begins and ends (TCustomMemoSource::CharBounds). A byte that
// begins no UTF-8 character (in a page that was not valid UTF-8) is a character of its own, as it
// is written back.
//
// The members of TCustomMemoSource that change or take the held form are defined in
// HeldForm.cpp too: HoldTextAsUtf8, HeldFormOf and the change of form that undo replays.

#include <cstdint>
#include <string>

namespace HeldChars {
// Bytes of the character that begins at `index` of held text: one in code-page text, at a byte
// that begins no UTF-8 character, and outside the text.
int32_t LengthAt(const std::string& held, bool utf8, int32_t index);
// Where the character that holds byte `index` begins; `index` itself where a character begins
// and outside the text.
int32_t StartOf(const std::string& held, bool utf8, int32_t index);
} // namespace HeldChars

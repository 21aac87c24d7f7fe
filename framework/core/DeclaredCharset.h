#pragma once
// The character set a page names for itself, as the editor and the engine's tools both read it.

#include <string>
#include <string_view>

// The character set a page names near its top (a meta charset, the content of an http-equiv, an
// XML declaration or a style sheet's @charset), in lower case; empty when it names none.
std::string DeclaredCharset(std::string_view bytes);

// A character set, named in lower case, whose bytes below 128 may stand for something else than
// themselves (an escape or a shift in the text says what they are: ISO-2022, HZ, UTF-7, the
// four-byte forms of GB18030). A command that maps bytes to others cannot run over such a page
// byte by byte without changing its characters.
bool CharsetHidesCharacters(const std::string& charset);

#pragma once
// The code page of the program's own strings: menus, dialogs, messages, the text model's code-page
// text, the engine's texts and what they are made from. It is 1252 whatever the system's ANSI code
// page is, so the program reads and writes the same bytes on every system. Names of files are the
// one exception: the platform's "A" file functions read them in the system's ANSI code page
// (CP_ACP), and they are converted with that.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/LetterCase.h"

inline constexpr uint32_t ProgramCodePage = 1252;

// Text in a code page as UTF-16, through the platform.
std::wstring CodePageToWide(uint32_t CodePage, const std::string& Text);
// UTF-16 text in a code page. A character the code page lacks becomes one question mark, never a
// look-alike: also one beyond 16 bits, which no code page but UTF-8 holds (platforms differ on how
// many marks its two units would make). UTF-8 takes every character.
std::string WideToCodePage(uint32_t CodePage, std::wstring Text);

// The case of text held in a code page has its home in LetterCase.h (included here).

// The platform's comparison of two texts of the program's code page in the user's locale
// (CompareStringW with Flags, NORM_IGNORECASE and so on): CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN, 0 when the platform fails. AnsiCompareText is this with NORM_IGNORECASE.
int CompareProgramText(uint32_t Flags, const std::string& A, const std::string& B);

// Text that is shown (a box, the status line, a list) joins the program's own words with text the
// system gave in its own code page: names of files, the system's error texts. The one is 1252, the
// other CP_ACP; where they differ in what a byte means, the system's text is enclosed between
// SystemTextOpen and SystemTextClose (the old shift-out and shift-in controls, which no text of
// either code page holds, nor any byte of a character of two bytes), so that the text can still be
// joined, formatted and passed on as one string, and is read right where it is shown.
inline constexpr char SystemTextOpen = '\x0E';
inline constexpr char SystemTextClose = '\x0F';
// Text of the system's code page for a text that is shown. Unchanged where the system's code page
// is the program's, or where the text is plain ASCII, which reads the same in both.
std::string SystemText(const std::string& Text);
// What the user entered, held as UTF-8, within a text that is shown: it is enclosed between
// EnteredTextOpen and SystemTextClose, so that every character entered is shown as it is, whatever
// either code page holds. Unchanged where the text is plain ASCII; the marks themselves, which
// nobody types, are dropped from it.
inline constexpr char EnteredTextOpen = '\x10';
std::string EnteredText(const std::string& Utf8);
// A shown text as UTF-16: the program's words read in its code page, the system's text in the
// system's, the text entered as UTF-8.
std::wstring ShownText(const std::string& Text);
// A shown text without its marks: the bytes as they were joined, for what is not shown (a test that
// compares a name as the program holds it, a command line).
std::string PlainText(const std::string& Text);

// A shown text's long words broken as BreakLongWords (SysUtils.h) breaks them.
std::wstring BreakLongWords(const std::wstring& Text, size_t Longest = 40);

// The platform's message box (MessageBoxW; Owner a window or none) with the program's own text and
// caption (ShownText), its long words broken (BreakLongWords). The narrow box would read their bytes
// in the system's code page and show other letters than the program holds.
int ProgramMessageBox(void* Owner, const std::string& Text, const std::string& Caption, uint32_t Flags);

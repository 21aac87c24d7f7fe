#pragma once
// What a letter's other case is, for every command that changes or ignores case: the case
// commands, the search blind to case, the spell checker, the program's own strings. The answer
// comes from the platform's casing of Unicode characters (one character to one, the same on every
// system and in every language), and for the bytes of a code page from what those bytes are there.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

// A character's capital: I for the Turkish dotless ı, Σ for the Greek final ς, Ÿ for ÿ. Itself
// where it has none, or where its capital is two characters (ß).
uint32_t UpperCaseOf(uint32_t Char);
// A character's small letter, taken only where that letter's capital is this very character:
// İ keeps (its small letter is an i with a dot above, two characters), as do ẞ, the Kelvin sign
// and the title-case digraphs. Itself where it has none.
uint32_t LowerCaseOf(uint32_t Char);
// Whether the platform counts the character as a letter, or as a mark set on the letter before it
// (a tone, an accent): a character of a word.
bool IsLetterChar(uint32_t Char);

// Toggle: a character whose capital differs from it becomes that capital, every other its small
// letter. Capitalize: the first character of a word becomes its capital, every other its small
// letter; a word's characters are those not in the delimiters given (bytes of the text).
enum class TCaseChange : uint8_t { Upper, Lower, Toggle, Capitalize };

// The case change of one character (Capitalize reads as Lower: it needs the neighbours).
uint32_t CaseChangeOf(TCaseChange Change, uint32_t Char);

// Text held in a code page with its characters' case changed: each character is read in that
// code page, changed, and written back where the code page holds the result in as many bytes
// (with no look-alike), else it stays as it is. A byte of a one-byte character never becomes a
// lead byte, nor a character of two bytes a pair of single bytes. UTF-8 (CP_UTF8) is read by its
// characters, and a character may change its length there (ı is two bytes, I one); a byte that
// begins no character stays. The system's own code page plays no part unless it is the one
// named (CP_ACP), so a text reads the same on every system. Delimiters are read for Capitalize
// only (none given: no delimiter but the bytes up to the blank).
std::string ChangeCaseIn(uint32_t CodePage, const std::string& Text, TCaseChange Change,
                         const std::bitset<256>* Delimiters = nullptr);
// AnsiUpperCase and AnsiLowerCase (SysUtils.h) are these of ProgramCodePage.
std::string UpperCaseIn(uint32_t CodePage, const std::string& Text);
std::string LowerCaseIn(uint32_t CodePage, const std::string& Text);
// A byte that is by itself a letter of a code page (a lead byte, or no character, is none).
bool IsLetterIn(uint32_t CodePage, uint8_t Byte);
// The capital and the small letter of each byte of a code page by itself, as ChangeCaseIn changes
// a character of one byte (a lead byte stays), for a caller that changes one byte at a time.
const std::array<char, 256>& UpperBytesOf(uint32_t CodePage);
const std::array<char, 256>& LowerBytesOf(uint32_t CodePage);

#pragma once
// Pages held in a character set of their own (TFileEncoding::LeadBytePage): one of one- and two-byte
// characters, or one of one-byte characters other than the program's code page; read and made
// through the platform's code page of that set.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TFileEncoding;

namespace LeadBytePages {
// The page's held bytes as UTF-16.
std::wstring ToWide(const std::string& held, const TFileEncoding& form);
// UTF-16 text (up to `end`) in a double-byte code page; false, with `missing` the first character
// the code page lacks.
bool FromWide(uint32_t codePage, std::wstring_view wide, size_t end, std::string& held, uint32_t& missing);

// The characters of a double-byte page's bytes that stand alone, in the program's code page, and
// back, read once from the platform: a view of the page maps each of its bytes. -1 where a code
// page lacks the other's character; a lead byte of the page is the program's character of none.
struct TSingleBytes {
    uint32_t codePage;
    std::array<int16_t, 256> toProgram, fromProgram;
};
const TSingleBytes& SingleBytesOf(uint32_t codePage);
// Every character of the page is one byte (windows-1251, KOI8-R, ...): its bytes are its
// characters, and a change of case is made in its own code page.
bool IsOneBytePage(uint32_t codePage);
// A set of one byte a character whose code page this system lacks (ISO-8859-10, -14 and -16 on
// Windows): a page in it is held as its bytes, takes ASCII and nothing else, hands other programs
// U+FFFD for each byte it cannot read, and a change of case changes its ASCII letters only.
bool SystemLacks(uint32_t codePage);
// The platform has a code page of GB18030 (else its characters are read through GBK's and the
// rule of numbers of its four-byte ones).
bool PlatformHasGb18030();
// windows-1258 writes a letter with its tone whole where the set has that letter ("\xE1" for
// "\u00E1") or as the letter and the tone's combining byte ("a\xEC"), as programs differ: the
// byte of the whole letter that `letter` and `tone` make, or -1 where they make none.
int WholeVietnameseLetter(uint8_t letter, uint8_t tone);
} // namespace LeadBytePages

#pragma once
// Pages for the random byte-keeping test: every character set the editor holds, made from the
// documentation pages of a Debian package through the platform's own conversion, with the bytes
// that commands have been known to break (NULs, mixed line ends, server blocks and comments inside
// tags, tags that run over line ends, raw text, CDATA, a stray quote). Beside them, what each
// command may do to a page, worked out apart from the product: case through the platform's
// conversion of the page's own set, tags read by a scanner of this file's own.
#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class TPageForm { Bytes, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
// Which letters a change of case changes on a page: every letter of its one-byte set, only those
// of ASCII (a set of one- and two-byte characters, or one the system has no table for), every
// letter with one other case of one character (a page of Unicode characters, held by them), none
// (a page the editor cannot tell the characters of).
enum class TCaseScope { Set, Ascii, Characters, None };

struct TPageKind {
    const char* Name;    // for the report
    const char* Charset; // as the page's head declares it; nullptr: none
    UINT CodePage;       // of the page's bytes (Bytes form)
    TPageForm Form;
    bool Bom;
    const char* Language; // the manual's folder the text comes from
    TCaseScope Case;
    bool ReadOnly; // characters not told by their bytes
    // A one-byte set the system has no table for: its bytes beyond ASCII are kept as they are, and
    // nothing but ASCII goes into it.
    bool AsciiOnly = false;
};
const std::vector<TPageKind>& PageKinds();
// The one-byte sets among them that browsers have a name for: those the system has a code page
// for, and those it lacks (held as their bytes, AsciiOnly).
const std::vector<TPageKind>& OneByteSetsOfTheSystem();

// One character of a page: its bytes in the page and its code point.
struct TUnit {
    std::string Bytes;
    uint32_t Code = 0;
};
using TUnits = std::vector<TUnit>;

struct TPage {
    const TPageKind* Kind = nullptr;
    std::string Bom;
    TUnits Units;
    bool HasNul = false;
    // A template the template tool fills from TemplateFileName, beside the page.
    bool HasTemplate = false;
    std::string Material; // the manual page the text came from
    std::string Bytes() const;
    std::string BytesOf(const TUnits& Units) const;
};

// The template file a page may name, and its lines (ASCII, written with CR LF).
extern const char* const TemplateFileName;
const std::vector<std::string>& TemplateFileLines();

// The bytes of a character in the page's form; false where it cannot go into the page: the set lacks
// it (a round trip through the platform's conversion does not give it back), or the system has no
// table for the set and the character is beyond ASCII.
bool EncodeUnit(const TPageKind& Kind, uint32_t Code, std::string& Bytes);
// A page of that kind with a slice of a real manual page; false when no material was found.
bool MakePage(const TPageKind& Kind, std::mt19937& Random, TPage& Page, std::string& Why);

// The index of each line's first unit, and one more for the end; line ends (CR LF, LF, CR) stay with
// the line they end.
std::vector<size_t> LineStarts(const TUnits& Units);
// The line's units without its line end.
size_t LineContentEnd(const TUnits& Units, size_t Begin, size_t End);
bool IsLineEnd(uint32_t Code);

// The other case of a character as a change of case on that page makes it; the character itself
// where the page's rules leave it. A page of Unicode characters is held by its characters, whatever
// they are: every letter with one other case of one character changes.
uint32_t CaseOf(const TPageKind& Kind, uint32_t Code, bool Upper);

// What the tag tools may do to each unit of a page.
enum class TTagRole : uint8_t {
    Kept,   // text, a value, a block, a comment: never changed, kept by Strip Tags
    Markup, // markup that Strip Tags takes away and the case tools leave as it is
    Loose,  // a letter of a tag's body: the case tools may change it, Strip Tags takes it
    Name,   // a letter of a tag's name: the case tools change it
};
struct TTagReading {
    std::vector<TTagRole> Roles;
    // Where a tag whose quoted value runs over a line end begins (the scanner cannot tell where
    // such a tag ends); Units.size() when there is none.
    size_t Unclear = 0;
};
TTagReading ReadTags(const TUnits& Units);

// The first place where two byte strings differ, with the bytes around it in hexadecimal.
std::string DescribeDifference(const std::string& Expected, const std::string& Actual);

#pragma once
// The names a page may give its character set, read as browsers read them: every label of a set
// comes to that set, which has one name (the one a word to the user gives) and one platform code
// page. The one table for the editor and the engine's tools.

#include <cstdint>
#include <string>
#include <string_view>

struct TCharsetOfLabel {
    // The set's own name, as a page writes it ("ISO-8859-2", "windows-1251", "macintosh").
    const char* name;
    // The platform's code page of the set, whether or not this system has it: 65001 for UTF-8,
    // 1200 and 1201 for UTF-16; 0 for a set of no code page (one whose characters are not told by
    // their bytes, or x-user-defined).
    uint32_t codePage;
};

// The set a label names (in any case, blanks around it ignored); null for a name no browser reads.
const TCharsetOfLabel* CharsetOfLabel(std::string_view label);

// The name a page gives the set of a code page, for words to the user ("ISO-8859-2", not "code
// page 28592"); "code page N" for a code page no set has.
std::string CharsetNameOfPage(uint32_t codePage);

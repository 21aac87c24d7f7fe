#pragma once
// Characters of the character sets whose bytes below 128 may be part of a character, so that a page
// in one of them is told only by the character set it names: the text model's tests and the
// editor's tests try their roads on the same three.

#include <string>

struct TUntoldCharsetPage {
    const char* Charset;
    std::string Characters; // "日本語", whose bytes include "F", "K", "8" and "l"
};

inline const TUntoldCharsetPage UntoldCharsetPages[] = {
    {"iso-2022-jp", "\x1B$BF|K\\8l\x1B(B"},
    {"hz-gb-2312", "~{HU1>So~}"},
    {"utf-7", "+ZeVnLIqe-"},
};

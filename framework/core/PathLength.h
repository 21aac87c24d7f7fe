#pragma once
// How long a path the program's file calls can take.

#include <cstddef>

// The longest path the platform's code-page file calls take, in characters: 259 on a system that
// counts the closing zero in its limit of 260, more on one that does not. Asked of the platform
// once, with names that name nothing. UnusableFileNameReason (SysUtils.h) refuses longer ones.
size_t LongestUsablePath();

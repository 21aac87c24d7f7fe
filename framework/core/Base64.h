#pragma once
// Base64 (the standard alphabet, "=" padding): the save's record keeps bytes in it, the HTTP
// client's credentials go in it, and UTF-7 spells its characters in its digits.

#include <string>
#include <string_view>

std::string Base64(std::string_view Bytes);
// False, with Bytes empty, where Text is no whole Base64 (a length not a multiple of four, a
// character beyond the alphabet, padding before the end).
bool FromBase64(std::string_view Text, std::string& Bytes);
// The digit's value (0 to 63), or -1 for a character beyond the alphabet.
int Base64Value(char C);

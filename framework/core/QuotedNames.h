#pragma once
// How every message of the program shows a file's name, or any other name it quotes.

#include <string>

// The name between double quotes; quote characters inside stay as they are.
inline std::string QuoteFileName(const std::string& fileName) {
    return "\"" + fileName + "\"";
}

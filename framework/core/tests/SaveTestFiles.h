#pragma once
// Files as the save tests set them up and look at them: whole, byte for byte, with no translation
// of line ends.
#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/Win.h"

inline void Write(const std::string& Name, const std::string& Data) {
    std::ofstream(Name, std::ios::binary) << Data;
}

inline std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

inline bool Exists(const std::string& Name) {
    return GetFileAttributesA(Name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A page several times the writer's chunk would be needless; a few kilobytes show every step.
inline std::string PageText(const char* Word, size_t Size) {
    std::string Text;
    for (int I = 0; Text.size() < Size; ++I)
        Text += "<p>" + std::string(Word) + " " + std::to_string(I) + "</p>\r\n";
    Text.resize(Size);
    return Text;
}

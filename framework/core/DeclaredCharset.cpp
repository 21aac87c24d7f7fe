#include "framework/core/DeclaredCharset.h"

#include <cctype>
#include <cstdint>
#include <cstring>

std::string DeclaredCharset(std::string_view bytes) {
    std::string head(bytes.substr(0, 1024));
    for (char& c : head)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const bool xml = head.compare(0, 5, "<?xml") == 0;
    for (const char* key : {"charset", "encoding"}) {
        if (key[0] == 'e' && !xml)
            continue;
        for (size_t at = head.find(key); at != std::string::npos; at = head.find(key, at + 1)) {
            size_t p = at + std::strlen(key);
            const auto skipBlanks = [&] {
                while (p < head.size() &&
                       (head[p] == ' ' || head[p] == '\t' || head[p] == '\r' || head[p] == '\n'))
                    ++p;
            };
            skipBlanks();
            if (p < head.size() && head[p] == '=') {
                ++p;
                skipBlanks();
            } else if (!(at > 0 && head[at - 1] == '@')) {
                continue;
            }
            if (p < head.size() && (head[p] == '"' || head[p] == '\''))
                ++p;
            size_t end = p;
            while (end < head.size() && (std::isalnum(uint8_t(head[end])) || std::strchr("-_.:", head[end])))
                ++end;
            if (end > p)
                return head.substr(p, end - p);
        }
    }
    return {};
}

bool CharsetHidesCharacters(const std::string& charset) {
    static const char* const kNames[] = {
        "iso-2022-jp",   "csiso2022jp", "iso-2022-jp-1",   "iso-2022-jp-2",     "csiso2022jp2",
        "iso-2022-jp-3", "iso-2022-kr", "csiso2022kr",     "iso-2022-cn",       "iso-2022-cn-ext",
        "hz-gb-2312",    "utf-7",       "csunicode11utf7", "unicode-1-1-utf-7", "x-unicode-2-0-utf-7",
    };
    for (const char* name : kNames)
        if (charset == name)
            return true;
    return false;
}

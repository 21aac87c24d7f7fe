#include "framework/core/DeclaredCharset.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/CharsetLabels.h"

namespace {

// How much of a page's head is looked at for the set it names, as browsers look at it.
constexpr size_t kHeadSize = 1024;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

char Lower(char c) {
    return char(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The head of a page read as browsers read it before they know its set: comments are passed
// over, and so is every tag but <meta>, attributes and all, and the text between tags; only a
// <meta> element's attributes can name the set. Running out of the head ends the reading.
class TPrescan {
public:
    explicit TPrescan(std::string_view head) : FHead(head) {}

    // The first label a <meta> names that is the name of a set; failing that, the first it
    // names at all (a page that names a set no browser knows is still no page of ours to read
    // as another); empty when none does.
    std::string Run() {
        std::string unknown;
        while (FAt < FHead.size()) {
            if (Starts("<!--")) {
                // The comment's own dashes may end it: "<!-->" is a comment.
                const size_t end = FHead.find("-->", FAt + 2);
                if (end == std::string_view::npos)
                    break;
                FAt = end + 3;
                continue;
            }
            if (StartsMeta()) {
                FAt += 5;
                std::string charset;
                if (!ReadMeta(charset))
                    break;
                while (!charset.empty() && IsSpace(charset.back()))
                    charset.pop_back();
                charset.erase(0, std::min(charset.size(), charset.find_first_not_of(" \t\n\f\r")));
                if (!charset.empty()) {
                    if (const TCharsetOfLabel* set = CharsetOfLabel(charset)) {
                        // A page read by bytes is never UTF-16, whatever it says of itself.
                        if (set->codePage == 1200 || set->codePage == 1201)
                            return "utf-8";
                        if (std::string_view(set->name) == "x-user-defined")
                            return "windows-1252";
                        return charset;
                    }
                    if (unknown.empty())
                        unknown = charset;
                }
            } else if (FHead[FAt] == '<' && FAt + 1 < FHead.size() &&
                       (IsLetter(FHead[FAt + 1]) ||
                        (FHead[FAt + 1] == '/' && FAt + 2 < FHead.size() && IsLetter(FHead[FAt + 2])))) {
                // Any other tag: its name, then its attributes, whose values may hold a ">".
                while (FAt < FHead.size() && !IsSpace(FHead[FAt]) && FHead[FAt] != '>')
                    ++FAt;
                std::string name, value;
                while (Attribute(name, value)) {
                }
                if (FAt >= FHead.size())
                    break;
            } else if (Starts("<!") || Starts("</") || Starts("<?")) {
                const size_t end = FHead.find('>', FAt + 2);
                if (end == std::string_view::npos)
                    break;
                FAt = end;
            }
            ++FAt;
        }
        return unknown;
    }

private:
    bool Starts(std::string_view what) const { return FHead.substr(FAt, what.size()) == what; }

    bool StartsMeta() const {
        if (FAt + 5 >= FHead.size())
            return false;
        for (size_t k = 0; k < 5; ++k)
            if (Lower(FHead[FAt + k]) != "<meta"[k])
                return false;
        return IsSpace(FHead[FAt + 5]) || FHead[FAt + 5] == '/';
    }

    // The attributes of a <meta> up to its ">"; `charset` the label it names by a charset
    // attribute, or by the content of an http-equiv of Content-Type. False where the head ends
    // within the tag.
    bool ReadMeta(std::string& charset) {
        std::vector<std::string> seen;
        bool gotPragma = false;
        // 0: no label, 1: one from a charset attribute, 2: one from a content that needs the pragma.
        int need = 0;
        std::string name, value;
        while (Attribute(name, value)) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            if (name == "http-equiv") {
                gotPragma = gotPragma || value == "content-type";
            } else if (name == "content") {
                if (need == 0 && FromContent(value, charset))
                    need = 2;
            } else if (name == "charset") {
                charset = value;
                need = 1;
            }
        }
        if (FAt >= FHead.size())
            return false;
        if (need == 0 || (need == 2 && !gotPragma))
            charset.clear();
        return true;
    }

    // The next attribute of a tag, its name and value in lower case; false at the tag's ">" (or
    // the head's end).
    bool Attribute(std::string& name, std::string& value) {
        name.clear();
        value.clear();
        while (FAt < FHead.size() && (IsSpace(FHead[FAt]) || FHead[FAt] == '/'))
            ++FAt;
        if (FAt >= FHead.size() || FHead[FAt] == '>')
            return false;
        for (;; ++FAt) {
            if (FAt >= FHead.size())
                return false;
            const char c = FHead[FAt];
            if (c == '=' && !name.empty()) {
                ++FAt;
                return Value(value);
            }
            if (IsSpace(c))
                break;
            if (c == '/' || c == '>')
                return true;
            name += Lower(c);
        }
        while (FAt < FHead.size() && IsSpace(FHead[FAt]))
            ++FAt;
        if (FAt >= FHead.size())
            return false;
        if (FHead[FAt] != '=')
            return true;
        ++FAt;
        return Value(value);
    }

    bool Value(std::string& value) {
        while (FAt < FHead.size() && IsSpace(FHead[FAt]))
            ++FAt;
        if (FAt >= FHead.size())
            return false;
        const char quote = FHead[FAt];
        if (quote == '"' || quote == '\'') {
            for (++FAt; FAt < FHead.size(); ++FAt) {
                if (FHead[FAt] == quote) {
                    ++FAt;
                    return true;
                }
                value += Lower(FHead[FAt]);
            }
            return false;
        }
        if (quote == '>')
            return true;
        for (; FAt < FHead.size(); ++FAt) {
            if (IsSpace(FHead[FAt]) || FHead[FAt] == '>')
                return true;
            value += Lower(FHead[FAt]);
        }
        return false;
    }

    // The label in an http-equiv's content ("text/html; charset=koi8-r").
    static bool FromContent(const std::string& content, std::string& charset) {
        for (size_t at = content.find("charset"); at != std::string::npos; at = content.find("charset", at)) {
            at += 7;
            while (at < content.size() && IsSpace(content[at]))
                ++at;
            if (at >= content.size() || content[at] != '=')
                continue;
            ++at;
            while (at < content.size() && IsSpace(content[at]))
                ++at;
            if (at >= content.size())
                return false;
            if (content[at] == '"' || content[at] == '\'') {
                const size_t close = content.find(content[at], at + 1);
                if (close == std::string::npos)
                    return false;
                charset = content.substr(at + 1, close - at - 1);
                return true;
            }
            size_t end = at;
            while (end < content.size() && !IsSpace(content[end]) && content[end] != ';')
                ++end;
            charset = content.substr(at, end - at);
            return true;
        }
        return false;
    }

    std::string_view FHead;
    size_t FAt = 0;
};

// The label in the quotes after `key` and an equals sign, from `at` on; empty where there is none.
std::string QuotedAfter(const std::string& text, const char* key, size_t at, size_t end) {
    at = text.find(key, at);
    if (at == std::string::npos || at >= end)
        return {};
    at += std::strlen(key);
    while (at < end && IsSpace(text[at]))
        ++at;
    if (at >= end || text[at] != '=')
        return {};
    ++at;
    while (at < end && IsSpace(text[at]))
        ++at;
    if (at >= end || (text[at] != '"' && text[at] != '\''))
        return {};
    const size_t close = text.find(text[at], at + 1);
    return close == std::string::npos || close > end ? std::string() : text.substr(at + 1, close - at - 1);
}

} // namespace

std::string DeclaredCharset(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kHeadSize);
    // A style sheet names its set in its very first bytes, or not at all.
    constexpr std::string_view sheet = "@charset \"";
    if (head.substr(0, sheet.size()) == sheet) {
        const size_t close = head.find("\";", sheet.size());
        if (close == std::string_view::npos)
            return {};
        std::string name(head.substr(sheet.size(), close - sheet.size()));
        for (char& c : name)
            c = Lower(c);
        return name;
    }
    std::string declared = TPrescan(head).Run();
    if (!declared.empty())
        return declared;
    // An XML document names its set in its declaration, the text's first thing.
    std::string lower(head);
    for (char& c : lower)
        c = Lower(c);
    if (lower.compare(0, 5, "<?xml") == 0 && lower.size() > 5 && IsSpace(lower[5])) {
        const size_t end = lower.find("?>");
        if (end != std::string::npos)
            return QuotedAfter(lower, "encoding", 5, end);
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

namespace {

// The unit of `size` bytes at `at`, little- or big-endian.
uint32_t UnitAt(std::string_view bytes, size_t at, size_t size, bool little) {
    uint32_t v = 0;
    for (size_t k = 0; k < size; ++k)
        v |= uint32_t(uint8_t(bytes[at + k])) << (8 * (little ? k : size - 1 - k));
    return v;
}

// Every sign of the whole text agrees with the form of `size` bytes a unit.
bool EverySignAgrees(std::string_view bytes, size_t size, bool little) {
    if (bytes.size() % size != 0)
        return false;
    size_t ends = 0, stray = 0;
    for (size_t at = 0; at < bytes.size(); at += size) {
        uint32_t unit = UnitAt(bytes, at, size, little);
        if (unit == 0 || unit > 0x10FFFF || unit == 0xFFFE || unit == 0xFFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // UTF-16: a high surrogate and a low one make one character; nothing else does.
            if (size == 4 || unit > 0xDBFF || at + 2 >= bytes.size())
                return false;
            const uint32_t low = UnitAt(bytes, at + 2, 2, little);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            at += 2;
            continue;
        }
        if (unit == '\n' || unit == '\r') {
            ++ends;
            continue;
        }
        // A byte of a line end as the low byte of a character: a letter such as U+4E0A in a real
        // page, the line ends of a page in another form where it only looks like this one.
        const uint8_t lowByte = uint8_t(unit);
        stray += lowByte == '\n' || lowByte == '\r';
    }
    return stray <= ends;
}

// No byte of a line end stands in the high half of a unit, where no line end of UTF-16 stands (nor
// the low byte of a CJK letter): a page of one byte a character with a CR LF has one there.
bool NoLineEndInHighHalf(std::string_view bytes, bool little) {
    for (size_t at = little ? 1 : 0; at < bytes.size(); at += 2)
        if (bytes[at] == '\n' || bytes[at] == '\r')
            return false;
    return true;
}

// The text holds line ends that are units of UTF-16 (CR or LF with its NUL byte), no byte of a
// line end in the high half of a unit, and no more in the low half of another character (a letter
// such as U+4E0A) than in such units.
bool LineEndsAreUnits(std::string_view bytes, bool little) {
    size_t ends = 0, stray = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const uint8_t lowByte = uint8_t(bytes[little ? at : at + 1]);
        const uint8_t highByte = uint8_t(bytes[little ? at + 1 : at]);
        if (highByte == '\n' || highByte == '\r')
            return false;
        if (lowByte == '\n' || lowByte == '\r')
            ++(highByte == 0 ? ends : stray);
    }
    return ends > 0 && stray <= ends;
}

} // namespace

TUnmarkedUtf16 UnmarkedUtf16(std::string_view bytes) {
    if (bytes.size() < 4)
        return TUnmarkedUtf16::None;
    const size_t size = std::min<size_t>(bytes.size(), 64 * 1024) & ~size_t(3);
    // Nothing without a NUL byte: most files are that, and are passed at the platform's speed.
    if (!std::memchr(bytes.data(), 0, size))
        return TUnmarkedUtf16::None;
    size_t nul[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < size; ++i)
        nul[i % 4] += bytes[i] == '\0';
    const auto judged = [&](TUnmarkedUtf16 form, size_t unit, bool little) {
        return EverySignAgrees(bytes, unit, little) ? form : TUnmarkedUtf16::Unholdable;
    };
    // UTF-32: the top byte of every unit NUL (and the one below it of nearly every), the lowest
    // hardly ever.
    const size_t units32 = size / 4;
    if (nul[3] == units32 && nul[2] * 8 >= units32 * 7 && nul[0] * 8 <= units32)
        return judged(TUnmarkedUtf16::Utf32LittleEndian, 4, true);
    if (nul[0] == units32 && nul[1] * 8 >= units32 * 7 && nul[3] * 8 <= units32)
        return judged(TUnmarkedUtf16::Utf32BigEndian, 4, false);
    const size_t odd = nul[1] + nul[3], even = nul[0] + nul[2];
    const size_t units = size / 2;
    // The high byte of a little-endian unit is at the odd places, of a big-endian one at the even.
    for (const bool little : {true, false}) {
        const size_t high = little ? odd : even, low = little ? even : odd;
        if (high < 2 || high * 8 < units || low * 8 > high)
            continue;
        return judged(little ? TUnmarkedUtf16::LittleEndian : TUnmarkedUtf16::BigEndian, 2, little);
    }
    // A page of text beyond the first 256 characters (Chinese, Japanese, Korean) has few such
    // units, and so few NUL bytes; but they stand in the high half of a unit (but for the few
    // letters such as U+3000 or U+4E00 whose low byte is NUL), where the NUL bytes a page of one
    // byte a character holds stand as often at the one place as at the other.
    // Such a page is UTF-16 where every sign of the whole text agrees; a page of one byte a
    // character it only looks like (its NUL bytes happen to stand so) keeps its bytes.
    // Where a sign disagrees but every line end of the sample is a unit of that form and no byte
    // of one stands elsewhere, it is such a page cut short or broken: it is not edited as bytes.
    for (const bool little : {true, false}) {
        const size_t high = little ? odd : even, low = little ? even : odd;
        if (high < 2 || low * 8 > high)
            continue;
        if (EverySignAgrees(bytes, 2, little))
            return little ? TUnmarkedUtf16::LittleEndian : TUnmarkedUtf16::BigEndian;
        // NUL bytes all in the high half, none in the low, are as strong a sign as many of them
        // where no byte of a line end stands in the high half either (as one of a CR LF of a page
        // of one byte a character does): such a page of one line cut short is that form broken.
        if (low == 0 && NoLineEndInHighHalf(bytes.substr(0, size), little))
            return TUnmarkedUtf16::Unholdable;
        if (LineEndsAreUnits(bytes.substr(0, size), little))
            return TUnmarkedUtf16::Unholdable;
    }
    return TUnmarkedUtf16::None;
}

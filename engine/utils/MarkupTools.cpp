#include "engine/utils/MarkupTools.h"

#include <cctype>
#include <map>

#include "engine/utils/TrimBlanks.h"

namespace zel::text {

namespace {

bool startsWith(const std::string& s, size_t at, const char* p) {
    return s.compare(at, std::char_traits<char>::length(p), p) == 0;
}

// Where the markup scanner of the tools stands; it lasts across lines.
struct MarkupState {
    enum Where { Text, TagName, TagBody, Value, Comment, Declaration, Block, Raw, CData } where = Text;
    char quote = 0;                // inside a quoted value of a tag
    bool valueBegun = false;       // an unquoted value has begun; until then blanks and line ends are skipped
    const char* closer = "";       // what ends a comment, declaration or block
    Where resume = Text;           // where a comment or block goes back to when it ends
    std::string name;              // the tag's name, lower case; in Raw, the element whose end tag ends it
    bool endTag = false;           // "</name"
    bool selfClosed = false;       // the last thing in the tag so far is "/"
    bool quoteCrossedLine = false; // the quoted value went on over a line end
    bool rawSelfClosed = false;    // raw text was opened by a tag written "<name/>"
    bool untold = false;           // a quote was paired with the wrong one: the markup cannot be told
};

// What a character is to the tools: text (strip keeps it, nothing changes it), a tag or attribute
// name (the tag-case tools change it), or the rest of a markup.
enum class MarkupRole { Text, Name, Markup };

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A "<" opens markup only before a letter, "/" and a letter, "!", "?" or "%"; any other "<"
// ("a < b", "x<=y" in text) is text.
bool opensMarkup(const std::string& line, size_t i) {
    if (i + 1 >= line.size())
        return false;
    const char next = line[i + 1];
    if (next == '/')
        return i + 2 < line.size() && isAsciiLetter(line[i + 2]);
    return isAsciiLetter(next) || next == '!' || next == '?' || next == '%';
}

// These elements hold text, not markup: up to their end tag everything is text, whatever "<" and
// quotes it holds (script and style code, a title or a form's box that quotes a tag). Plaintext
// has no end tag: all that follows it is text. A browser reads "<textarea/>" as a start tag too;
// whether its text follows is told by the walk (an end tag of it must follow).
bool holdsRawText(const MarkupState& st) {
    static const char* const kRawTextElements[] = {"script", "style",   "title",    "textarea", "xmp",
                                                   "iframe", "noembed", "noframes", "plaintext"};
    if (st.endTag)
        return false;
    for (const char* e : kRawTextElements)
        if (st.name == e)
            return true;
    return false;
}

bool endsRawText(const std::string& line, size_t i, const std::string& element) {
    if (element == "plaintext")
        return false;
    if (line.compare(i, 2, "</") != 0 || line.size() - i - 2 < element.size())
        return false;
    for (size_t k = 0; k < element.size(); ++k)
        if (asciiLower(line[i + 2 + k]) != element[k])
            return false;
    const size_t after = i + 2 + element.size();
    return after == line.size() || isTrimBlank(line[after]) || line[after] == '>' || line[after] == '/';
}

// Moves over a markup opening at line[i] ('<'); returns how many characters it takes and sets
// the state. Only called outside tags.
size_t openMarkup(const std::string& line, size_t i, MarkupState& st) {
    // "<!--" and "<![CDATA[" before "<!": the first opener that matches wins.
    static const struct {
        const char* opener;
        MarkupState::Where where;
        const char* closer;
    } kOpeners[] = {
        {"<!--", MarkupState::Comment, "-->"}, {"<![CDATA[", MarkupState::CData, "]]>"},
        {"<!", MarkupState::Declaration, ">"}, {"<?", MarkupState::Block, "?>"},
        {"<%", MarkupState::Block, "%>"},
    };
    for (const auto& o : kOpeners)
        if (startsWith(line, i, o.opener)) {
            st.where = o.where;
            st.closer = o.closer;
            st.resume = MarkupState::Text;
            return std::char_traits<char>::length(o.opener);
        }
    st.where = MarkupState::TagName;
    st.name.clear();
    st.endTag = line[i + 1] == '/';
    st.selfClosed = false;
    return st.endTag ? 2 : 1;
}

// A server block ("<?...?>", "<%...%>") or a comment inside a tag: the server fills a block in
// before any browser reads the tag, so what it holds (a program's names, quotes, a ">") is
// neither a name nor the tag's end, and the tag goes on after it. Inside a quoted value only a
// server block opens, since its quotes are the program's.
struct InsideOpener {
    const char* opener;
    MarkupState::Where where;
    const char* closer;
};

const InsideOpener* openerInsideTag(const std::string& line, size_t i, bool inQuotes) {
    static const InsideOpener kOpeners[] = {
        {"<?", MarkupState::Block, "?>"},
        {"<%", MarkupState::Block, "%>"},
        {"<!--", MarkupState::Comment, "-->"},
    };
    for (const InsideOpener& o : kOpeners)
        if (!(inQuotes && o.where == MarkupState::Comment) && startsWith(line, i, o.opener))
            return &o;
    return nullptr;
}

// Opens what openerInsideTag finds at line[i]; how many characters its opener takes, 0 for none.
size_t openInsideTag(const std::string& line, size_t i, MarkupState& st, bool inQuotes) {
    const InsideOpener* o = openerInsideTag(line, i, inQuotes);
    if (!o)
        return 0;
    st.resume = st.where;
    st.where = o->where;
    st.closer = o->closer;
    return std::char_traits<char>::length(o->opener);
}

// One step of the scanner at line[i]: how many characters it takes (0 when only the state moves
// on) and what they are.
size_t stepMarkup(const std::string& line, size_t i, MarkupState& st, MarkupRole& role) {
    const char c = line[i];
    role = MarkupRole::Markup;
    switch (st.where) {
    case MarkupState::Text:
        if (c == '<' && opensMarkup(line, i))
            return openMarkup(line, i, st);
        role = MarkupRole::Text;
        return 1;
    case MarkupState::Raw:
        if (endsRawText(line, i, st.name)) {
            st.where = MarkupState::Text;
            return 0;
        }
        role = MarkupRole::Text;
        return 1;
    case MarkupState::CData:
        // What a CDATA section holds is text, its markers are markup.
        if (!startsWith(line, i, st.closer)) {
            role = MarkupRole::Text;
            return 1;
        }
        st.where = MarkupState::Text;
        return std::char_traits<char>::length(st.closer);
    case MarkupState::Comment:
    case MarkupState::Declaration:
    case MarkupState::Block:
        if (!startsWith(line, i, st.closer))
            return 1;
        st.where = st.resume;
        return std::char_traits<char>::length(st.closer);
    case MarkupState::Value:
        if (c == '<') {
            // A value may be a server block, or hold one: "href=<%= url %>".
            const bool quoted = st.quote != 0, begun = st.valueBegun;
            st.valueBegun = true;
            if (const size_t n = openInsideTag(line, i, st, quoted))
                return n;
            st.valueBegun = begun;
        }
        if (st.quote) {
            if (c == '\r' || c == '\n')
                st.quoteCrossedLine = true;
            if (c != st.quote)
                return 1;
            // A value that went on over a line end and whose closing quote runs straight into a name
            // ("...<img src="A.GIF">" two lines after a stray quote) was closed by another value's
            // opening quote: where the tag ends cannot be told.
            if (st.quoteCrossedLine && i + 1 < line.size() && !isTrimBlank(line[i + 1]) &&
                line[i + 1] != '>' && line[i + 1] != '/')
                st.untold = true;
            st.quote = 0, st.where = MarkupState::TagBody;
            return 1;
        }
        if (!st.valueBegun) {
            // The value may start on a later line than its "=": only its first character tells a
            // quoted value from an unquoted one.
            if (c == '"' || c == '\'')
                st.quote = c, st.quoteCrossedLine = false;
            else if (c == '>')
                st.where = MarkupState::TagBody;
            else if (!isTrimBlank(c))
                st.valueBegun = true;
            return c == '>' ? 0 : 1;
        }
        if (isTrimBlank(c) || c == '>') {
            // An unquoted value runs to a blank or the tag's end and keeps its case.
            st.where = MarkupState::TagBody;
            return 0;
        }
        return 1;
    case MarkupState::TagName:
        if (isTrimBlank(c) || c == '>' || c == '/' || c == '=' || c == '"' || c == '\'' ||
            (c == '<' && openerInsideTag(line, i, false))) {
            st.where = MarkupState::TagBody;
            return 0;
        }
        st.name += asciiLower(c);
        role = MarkupRole::Name;
        return 1;
    case MarkupState::TagBody:
        if (c == '<') {
            if (const size_t n = openInsideTag(line, i, st, false)) {
                st.selfClosed = false;
                return n;
            }
        }
        if (c == '>') {
            st.where = holdsRawText(st) ? MarkupState::Raw : MarkupState::Text;
            st.rawSelfClosed = st.where == MarkupState::Raw && st.selfClosed;
        } else if (c == '=') {
            st.where = MarkupState::Value, st.quote = 0, st.valueBegun = false;
            st.selfClosed = false;
        } else if (c == '/') {
            st.selfClosed = true;
        } else if (!isTrimBlank(c)) {
            st.selfClosed = false;
            // A quote opens a value only after "=" (above); a stray one, as in class="a"", is
            // passed over and changes nothing.
            if (c != '"' && c != '\'')
                role = MarkupRole::Name;
        }
        return 1;
    }
    return 1;
}

struct Place {
    size_t line = 0, at = 0;
    bool operator<(const Place& o) const { return line != o.line ? line < o.line : at < o.at; }
};

// The place after which no end tag of element stands any more (before the first line when there
// is none).
Place lastEndTag(const std::vector<std::string>& lines, const std::string& element) {
    for (size_t l = lines.size(); l-- > 0;)
        for (size_t i = lines[l].size(); i-- > 0;)
            if (lines[l][i] == '<' && endsRawText(lines[l], i, element))
                return Place{l, i + 1};
    return Place{};
}

// Walks the lines with one state, calling visit(line index, position, role) for every character.
// A markup still open at the end of the lines (a quote never closed, a comment never ended), or one
// whose quotes pair up wrongly, has no end anyone can tell: from its "<" on, every character is
// text, which no tool changes or takes away. The walk is made twice for that, the first time only
// to find such a markup.
template <class Visit> void walkMarkup(const std::vector<std::string>& lines, Visit visit) {
    std::map<std::string, Place> endTags;
    auto walk = [&](Place untold, auto each) {
        MarkupState st;
        Place opened;
        for (size_t l = 0; l < lines.size(); ++l) {
            const std::string& line = lines[l];
            for (size_t i = 0; i < line.size();) {
                if (!(Place{l, i} < untold)) {
                    each(l, i, MarkupRole::Text);
                    ++i;
                    continue;
                }
                const bool wasOutside = st.where == MarkupState::Text;
                MarkupRole role;
                const size_t n = stepMarkup(line, i, st, role);
                if (st.untold)
                    return opened;
                if (wasOutside && st.where != MarkupState::Text)
                    opened = Place{l, i};
                if (st.rawSelfClosed) {
                    // "<textarea/>" holds text only up to an end tag of its own; without one the page
                    // is read as one that closed it there.
                    st.rawSelfClosed = false;
                    auto found = endTags.find(st.name);
                    if (found == endTags.end())
                        found = endTags.emplace(st.name, lastEndTag(lines, st.name)).first;
                    if (!(Place{l, i} < found->second))
                        st.where = MarkupState::Text;
                }
                for (size_t k = i; k < i + n && k < line.size(); ++k)
                    each(l, k, role);
                i += n;
            }
            // A line end is a blank: it ends a tag's name and an unquoted value that has begun.
            if (st.where == MarkupState::TagName)
                st.where = MarkupState::TagBody;
            if (st.where == MarkupState::Value && !st.quote && st.valueBegun)
                st.where = MarkupState::TagBody;
            if (st.where == MarkupState::Value && st.quote)
                st.quoteCrossedLine = true;
        }
        const bool open = st.where != MarkupState::Text && st.where != MarkupState::Raw;
        return open ? opened : Place{lines.size(), 0};
    };
    const Place untold = walk(Place{lines.size(), 0}, [](size_t, size_t, MarkupRole) {});
    walk(untold, visit);
}

} // namespace

// Calls change(line, first, end) for each name of a tag or attribute written in ASCII alone. A
// name holding any byte above 127 is left whole: in Shift_JIS, Big5 or GBK a letter may be the
// second byte of a character, and changing its case would make it another character.
template <class Change> void eachAsciiName(const std::vector<std::string>& lines, Change change) {
    size_t line = 0, first = 0, end = 0;
    bool ascii = true;
    auto flush = [&] {
        if (end > first && ascii)
            change(line, first, end);
        first = end = 0, ascii = true;
    };
    walkMarkup(lines, [&](size_t l, size_t i, MarkupRole role) {
        if (role != MarkupRole::Name)
            return;
        if (l != line || i != end || end == first)
            flush(), line = l, first = i;
        end = i + 1;
        ascii = ascii && static_cast<unsigned char>(lines[l][i]) < 0x80;
    });
    flush();
}

std::vector<std::string> convertTagCase(const std::vector<std::string>& lines, TagCase to) {
    std::vector<std::string> out = lines;
    eachAsciiName(lines, [&](size_t l, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            char& c = out[l][i];
            if (to == TagCase::Upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (to == TagCase::Lower && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    });
    return out;
}

std::vector<std::string> stripTags(const std::vector<std::string>& lines) {
    std::vector<std::string> out(lines.size());
    walkMarkup(lines, [&](size_t l, size_t i, MarkupRole role) {
        if (role == MarkupRole::Text)
            out[l] += lines[l][i];
    });
    return out;
}

std::string markupNamesInCapitals(const std::string& text) {
    return convertTagCase(std::vector<std::string>{text}, TagCase::Upper)[0];
}

} // namespace zel::text

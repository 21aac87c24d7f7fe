#include "engine/run/PathJobs.h"

#include <windows.h>

#include <cctype>
#include <map>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/JobClass.h"
#include "engine/OptionBits.h"
#include "engine/ResultClass.h"
#include "engine/program/TemplateEvaluator.h"
#include "engine/run/DateTime.h"
#include "engine/run/PathResolve.h"
#include "engine/run/RunBoxes.h"
#include "engine/run/TrimBlanks.h"
#include "engine/run/ValidateArgs.h"
#include "framework/core/CodePage.h"
#include "framework/core/DeclaredCharset.h"
#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"

namespace zel::run {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool startsWith(const std::string& s, size_t at, const char* p) {
    return s.compare(at, std::char_traits<char>::length(p), p) == 0;
}

// Where the markup scanner of the tools stands; it lasts across lines.
struct MarkupState {
    enum Where { Text, TagName, TagBody, Value, Comment, Declaration, Block, Raw } where = Text;
    char quote = 0;          // inside a quoted value of a tag
    bool valueBegun = false; // an unquoted value has begun; until then blanks and line ends are skipped
    const char* closer = ""; // what ends a comment, declaration or block
    std::string name;        // the tag's name, lower case; in Raw, the element whose end tag ends it
    bool endTag = false;     // "</name"
    bool selfClosed = false; // the last thing in the tag so far is "/"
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
// has no end tag: all that follows it is text.
bool holdsRawText(const MarkupState& st) {
    static const char* const kRawTextElements[] = {"script", "style",   "title",    "textarea", "xmp",
                                                   "iframe", "noembed", "noframes", "plaintext"};
    if (st.endTag || st.selfClosed)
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
    // "<!--" before "<!": the first opener that matches wins.
    static const struct {
        const char* opener;
        MarkupState::Where where;
        const char* closer;
    } kOpeners[] = {
        {"<!--", MarkupState::Comment, "-->"},
        {"<!", MarkupState::Declaration, ">"},
        {"<?", MarkupState::Block, "?>"},
        {"<%", MarkupState::Block, "%>"},
    };
    for (const auto& o : kOpeners)
        if (startsWith(line, i, o.opener)) {
            st.where = o.where;
            st.closer = o.closer;
            return std::char_traits<char>::length(o.opener);
        }
    st.where = MarkupState::TagName;
    st.name.clear();
    st.endTag = line[i + 1] == '/';
    st.selfClosed = false;
    return st.endTag ? 2 : 1;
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
    case MarkupState::Comment:
    case MarkupState::Declaration:
    case MarkupState::Block:
        if (!startsWith(line, i, st.closer))
            return 1;
        st.where = MarkupState::Text;
        return std::char_traits<char>::length(st.closer);
    case MarkupState::Value:
        if (st.quote) {
            if (c == st.quote)
                st.quote = 0, st.where = MarkupState::TagBody;
            return 1;
        }
        if (!st.valueBegun) {
            // The value may start on a later line than its "=": only its first character tells a
            // quoted value from an unquoted one.
            if (c == '"' || c == '\'')
                st.quote = c;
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
        if (isTrimBlank(c) || c == '>' || c == '/' || c == '=' || c == '"' || c == '\'') {
            st.where = MarkupState::TagBody;
            return 0;
        }
        st.name += asciiLower(c);
        role = MarkupRole::Name;
        return 1;
    case MarkupState::TagBody:
        if (c == '>') {
            st.where = holdsRawText(st) ? MarkupState::Raw : MarkupState::Text;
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

// Walks the lines with one state, calling visit(line index, position, role) for every character.
// A markup still open at the end of the lines (a quote never closed, a comment never ended) has no
// end anyone can tell: from its "<" on, every character is text, which no tool changes or takes
// away. The walk is made twice for that, the first time only to find such a markup.
template <class Visit> void walkMarkup(const std::vector<std::string>& lines, Visit visit) {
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
                if (wasOutside && st.where != MarkupState::Text)
                    opened = Place{l, i};
                for (size_t k = i; k < i + n && k < line.size(); ++k)
                    each(l, k, role);
                i += n;
            }
            // A line end is a blank: it ends a tag's name and an unquoted value that has begun.
            if (st.where == MarkupState::TagName)
                st.where = MarkupState::TagBody;
            if (st.where == MarkupState::Value && !st.quote && st.valueBegun)
                st.where = MarkupState::TagBody;
        }
        const bool open = st.where != MarkupState::Text && st.where != MarkupState::Raw;
        return open ? opened : Place{lines.size(), 0};
    };
    const Place untold = walk(Place{lines.size(), 0}, [](size_t, size_t, MarkupRole) {});
    walk(untold, visit);
}

} // namespace

std::vector<std::string> convertTagCase(const std::vector<std::string>& lines, TagCase to) {
    std::vector<std::string> out = lines;
    walkMarkup(lines, [&](size_t l, size_t i, MarkupRole role) {
        if (role != MarkupRole::Name)
            return;
        const auto u = static_cast<unsigned char>(out[l][i]);
        out[l][i] = static_cast<char>(to == TagCase::Upper ? std::toupper(u) : std::tolower(u));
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

namespace {

const char kStartMarker[] = "<!-- TEMPLATESTART";
const char kEndMarker[] = "<!-- TEMPLATEEND -->";

class TemplateTool {
public:
    explicit TemplateTool(const TemplateInput& in) : in_(in) {}

    bool run(std::vector<std::string>& out);

private:
    bool fail(const std::string& text, const std::string& caption) {
        showRunBox(text, "Orvalent: " + caption);
        return false;
    }
    bool readSymbols(size_t from, size_t& listEnd);
    bool substitute(const std::string& line, int32_t lineNumber, const std::string& templateName,
                    std::string& out);

    const TemplateInput& in_;
    std::map<std::string, std::string> symbols_; // by upper-cased name
};

bool TemplateTool::readSymbols(size_t from, size_t& listEnd) {
    const std::string& doc = in_.documentName;
    for (size_t i = from; i < in_.lines.size(); ++i) {
        const std::string line = trimBlanks(in_.lines[i]);
        if (line.compare(0, 3, "-->") == 0) {
            listEnd = i;
            return true;
        }
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        const bool expression = eq != std::string::npos && eq > 0 && line[eq - 1] == ':';
        const std::string name =
            eq == std::string::npos ? std::string() : trimBlanks(line.substr(0, expression ? eq - 1 : eq));
        bool nameOk = !name.empty();
        for (const char c : name)
            nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!nameOk)
            return fail("Cannot get a valid symbol and value from line number " + std::to_string(i + 1) +
                            " in " + QuoteFileName(doc),
                        "Error In Symbol List");
        std::string value = trimBlanks(line.substr(eq + 1));
        if (expression) {
            ErrorStore errors;
            StrStoreEx source(value.c_str(), SpecificLocation{});
            const StrStoreEx result = evaluateTemplateLine(engineInterpreter(), source, errors);
            if (errors.number() != 0)
                return fail("An error occurred processing the template tool function in the line " +
                                QuoteFileName(in_.lines[i]) + ". Error " + errors.text().getString() + ".",
                            "Template Tool Function Error");
            value = result.getString();
        } else if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        symbols_[upper(name)] = value;
    }
    return fail("Reached the end of the document without finding the end of the symbol list in " +
                    QuoteFileName(doc),
                "Cannot Find End Of Symbol List");
}

bool TemplateTool::substitute(const std::string& line, int32_t lineNumber, const std::string& templateName,
                              std::string& out) {
    out.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '$' || i + 1 >= line.size() || line[i + 1] != '"') {
            out += line[i];
            continue;
        }
        const size_t close = line.find('"', i + 2);
        if (close == std::string::npos || close == i + 2)
            return fail("A format error occurred processing line number " + std::to_string(lineNumber) +
                            " in the template file " + QuoteFileName(templateName) + " called from " +
                            QuoteFileName(in_.documentName) +
                            ". The correct format for specifying a symbol in a template file is $" +
                            QuoteFileName("SYMBOLNAME") + " (with double quotes).",
                        "Format Error");
        const std::string name = line.substr(i + 2, close - i - 2);
        auto it = symbols_.find(upper(name));
        if (it == symbols_.end())
            return fail("Unknown symbol " + QuoteFileName(name) + " in template file " +
                            QuoteFileName(templateName) + " called from " + QuoteFileName(in_.documentName),
                        "Unknown Symbol");
        out += it->second;
        i = close;
    }
    return true;
}

bool TemplateTool::run(std::vector<std::string>& out) {
    const std::string& doc = in_.documentName;
    size_t start = in_.lines.size();
    for (size_t i = 0; i < in_.lines.size() && start == in_.lines.size(); ++i)
        if (in_.lines[i].find(kStartMarker) != std::string::npos)
            start = i;
    if (start == in_.lines.size()) {
        // A document without a template is left as it is.
        out = in_.lines;
        return true;
    }
    symbols_["CURRENTFILE"] = doc;
    symbols_["VALIDATORVERSION"] = "3.00";
    size_t listEnd = 0;
    if (!readSymbols(start + 1, listEnd))
        return false;
    auto symbol = [&](const char* name) {
        auto it = symbols_.find(name);
        return it == symbols_.end() ? std::string() : it->second;
    };
    const std::string dateFormat = symbols_.count("DATEFORMAT") ? symbol("DATEFORMAT") : in_.dateFormat;
    const std::string timeFormat = symbols_.count("TIMEFORMAT") ? symbol("TIMEFORMAT") : in_.timeFormat;
    symbols_["CURRENTDATE"] = currentDateText(dateFormat.empty() ? nullptr : dateFormat.c_str());
    symbols_["CURRENTTIME"] = currentTimeText(timeFormat.empty() ? nullptr : timeFormat.c_str());

    if (!symbols_.count("TEMPLATE"))
        return fail("The symbol TEMPLATE was not defined in the symbol list in " + QuoteFileName(doc) +
                        ". This symbol must be defined.",
                    "TEMPLATE Symbol Not Defined");
    const std::string templateName = symbol("TEMPLATE");
    int32_t code = 0;
    const std::string path = resolvePath(
        doc, templateName, pathflag::Backslash | pathflag::BaseIsFile | pathflag::SlashesToBackslash, code);
    if (code < 0 || path.empty())
        return fail("Could not get an absolute path to the template file from the base filename path " +
                        QuoteFileName(doc) + " and the template path (as defined by TEMPLATE) " +
                        QuoteFileName(templateName) +
                        ". Please make sure that TEMPLATE specifies a valid path to a template file.",
                    "Cannot Get Path To Template File");
    size_t end = in_.lines.size();
    for (size_t i = listEnd + 1; i < in_.lines.size() && end == in_.lines.size(); ++i)
        if (in_.lines[i].find(kEndMarker) != std::string::npos)
            end = i;
    if (end == in_.lines.size())
        return fail("Cannot find the TEMPLATEEND marker in " + QuoteFileName(doc),
                    "Cannot Find <!-- TEMPLATEEND -->");
    FileStore templ;
    if (templ.loadFile(path.c_str(), "rb") < 0)
        return fail("The template file (as defined by TEMPLATE) " + QuoteFileName(templateName) +
                        " cannot be opened in " + QuoteFileName(doc) +
                        ". The full path of the file that could not be opened is " + QuoteFileName(path),
                    "Cannot Open Template File");

    std::vector<std::string> result(in_.lines.begin(),
                                    in_.lines.begin() + static_cast<std::ptrdiff_t>(listEnd) + 1);
    std::string line;
    for (int32_t i = 0; i < templ.lineCount(); ++i) {
        if (!substitute(templ.lineAt(i), i + 1, templateName, line))
            return false;
        result.push_back(line);
    }
    result.insert(result.end(), in_.lines.begin() + static_cast<std::ptrdiff_t>(end), in_.lines.end());
    out = std::move(result);
    return true;
}

} // namespace

bool runTemplateTool(const TemplateInput& input, std::vector<std::string>& out) {
    TemplateTool tool(input);
    return tool.run(out);
}

int32_t runPathJob(ArgsClass& args, int32_t) {
    if (!args.job || !args.results || !args.options)
        return -2;
    JobClass& job = *args.job;
    ResultClass& results = *args.results;
    results.flags &= ~bits::results::Stopped;
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(job.paths.lineCount()));
    for (int32_t i = 0; i < job.paths.lineCount(); ++i)
        lines.emplace_back(job.paths.lineAt(i));

    // The tag tools read "<", ">", quotes and letters byte by byte: on a page whose bytes below 128
    // may be part of its characters they would change those characters.
    if (job.jobType >= 1 && job.jobType <= 3) {
        std::string head;
        for (size_t i = 0; i < lines.size() && head.size() < 1024; ++i)
            head += lines[i] + "\n";
        const std::string charset = DeclaredCharset(head);
        if (CharsetHidesCharacters(charset)) {
            const std::string name = job.input.isEmpty() ? "" : job.input.getString();
            showRunBox("Orvalent cannot work on the tags of " +
                           (name.empty() ? std::string("this document") : ShownFileName(name)) +
                           ": it is written in the character set " + charset +
                           ", whose characters cannot be told apart by their bytes. The document was not "
                           "changed.",
                       "Orvalent: Character Set Not Supported");
            results.flags |= bits::results::Stopped;
            return 0;
        }
    }
    std::vector<std::string> out;
    switch (job.jobType) {
    case 1:
    case 2:
        out = convertTagCase(lines, job.jobType == 1 ? TagCase::Upper : TagCase::Lower);
        break;
    case 3:
        out = stripTags(lines);
        break;
    case 4: {
        TemplateInput in;
        in.lines = std::move(lines);
        in.documentName = job.input.getString();
        in.dateFormat = args.options->tools.DefaultDateFormat.getString();
        in.timeFormat = args.options->tools.DefaultTimeFormat.getString();
        if (!runTemplateTool(in, out)) {
            results.flags |= bits::results::Stopped;
            return 0;
        }
        break;
    }
    case 5:
        out = std::move(lines);
        break;
    default:
        return -3;
    }
    for (const std::string& l : out)
        if (results.lines1.addLine(l.c_str(), 0) < 0)
            return -1;
    return 0;
}

} // namespace zel::run

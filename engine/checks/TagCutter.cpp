#include "engine/checks/TagCutter.h"

#include <array>
#include <cstring>

#include "engine/run/MessageIds.h"
#include "engine/utils/StrStore.h"

namespace zel::checks {

namespace {

// What one token was; its text is written into a string the caller gives, an entry's own, whose
// room the entry keeps from tag to tag.
struct Token {
    size_t pos = 0;
    int32_t quoting = 0;
    bool equal = false;
};

// The characters that end a plain stretch of a token: the blanks, '=' and the quotation marks.
const std::array<bool, 256> kTokenStops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[static_cast<size_t>(c)] = isBlank(static_cast<char>(c));
    for (const char c : {'=', '"', '\''})
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}();

bool endsStretch(char c) {
    return kTokenStops[static_cast<unsigned char>(c)];
}

// A quoted token at cut.pos with its closing mark before the tag's end, as nearly every value is:
// its text appended to text, as readToken reads it. false, with nothing read, for any other.
bool readQuoted(CheckRun& run, CutState& cut, bool quiet, std::string& text, Token& k) {
    const std::string& t = run.args.piece.text;
    const char c = t[cut.pos];
    if (c != '"' && c != '\'')
        return false;
    const void* found = std::memchr(t.data() + cut.pos + 1, c, cut.end - cut.pos - 1);
    if (!found)
        return false;
    const size_t close = static_cast<size_t>(static_cast<const char*>(found) - t.data());
    k.pos = cut.pos;
    k.quoting = c == '"' ? 2 : 1;
    text.append(t.data() + cut.pos + 1, close - cut.pos - 1);
    cut.pos = close + 1;
    if (!quiet && cut.pos < cut.end && !isBlank(t[cut.pos]) && t[cut.pos] != '=' &&
        !run.placeholderAt(t, cut.pos)) {
        const MsgLocation at = run.at(cut.pos, 1);
        run.args.emitter.addMessage(msg::TextAfterQuotedString, &at);
    }
    return true;
}

// One token at cut.pos (which must not stand on a blank or at the end), its text into text.
Token readToken(CheckRun& run, CutState& cut, bool quiet, std::string& text) {
    const std::string& t = run.args.piece.text;
    run::MessageEmitter& e = run.args.emitter;
    Token k;
    k.pos = cut.pos;
    const char c = t[cut.pos];
    if (!endsStretch(c)) {
        // Most tokens are one plain stretch, ended by a blank, "=" or the tag's end: copied at once.
        size_t stop = cut.pos + 1;
        while (stop < cut.end && !endsStretch(t[stop]))
            ++stop;
        if (stop == cut.end || t[stop] == '=' || isBlank(t[stop])) {
            // Emptied and appended to: an assignment takes the longer way of a replacement.
            text.clear();
            text.append(t.data() + cut.pos, stop - cut.pos);
            cut.pos = stop;
            return k;
        }
    }
    text.clear();
    if (c == '=') {
        k.equal = true;
        text.assign(1, '=');
        ++cut.pos;
        return k;
    }
    if (c == '"' || c == '\'') {
        const size_t close = t.find(c, cut.pos + 1);
        if (close != std::string::npos && close < cut.end) {
            text.append(t.data() + cut.pos + 1, close - cut.pos - 1);
            k.quoting = c == '"' ? 2 : 1;
            cut.pos = close + 1;
            if (!quiet && cut.pos < cut.end && !isBlank(t[cut.pos]) && t[cut.pos] != '=' &&
                !run.placeholderAt(t, cut.pos)) {
                const MsgLocation at = run.at(cut.pos, 1);
                e.addMessage(msg::TextAfterQuotedString, &at);
            }
            return k;
        }
        // A mark without its partner is passed over and the token read again without it.
        if (!quiet)
            e.addMessage(msg::MissingQuoteInTag);
        ++cut.pos;
        k.pos = cut.pos;
    }
    while (cut.pos < cut.end && !isBlank(t[cut.pos]) && t[cut.pos] != '=') {
        const char d = t[cut.pos];
        if (d == '"' || d == '\'') {
            if (!quiet) {
                const MsgLocation at = run.at(cut.pos, 1);
                e.addMessage(msg::QuoteInText, &at);
            }
            ++cut.pos;
            continue;
        }
        // The characters up to the next blank, '=' or quotation mark, at once.
        size_t stop = cut.pos + 1;
        while (stop < cut.end && !endsStretch(t[stop]))
            ++stop;
        text.append(t.data() + cut.pos, stop - cut.pos);
        cut.pos = stop;
    }
    return k;
}

// An attribute's name at cut.pos when it is one plain stretch of ASCII characters, ended by a
// blank, "=" or the tag's end, as nearly every name is: copied and upper-cased in one pass into the
// entry, which is as made. false, with nothing read, for any other name.
bool readPlainName(const std::string& t, CutState& cut, TagEntry& entry) {
    constexpr size_t kLongest = 64;
    char upper[kLongest];
    const size_t from = cut.pos;
    size_t stop = from;
    for (; stop < cut.end && !endsStretch(t[stop]); ++stop) {
        const char c = t[stop];
        // Another script's byte needs the locale's upper case, and a NUL its rule (upperCaseInto).
        if (stop - from == kLongest || c == 0 || static_cast<unsigned char>(c) >= 0x80)
            return false;
        upper[stop - from] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (stop == from || (stop < cut.end && t[stop] != '=' && !isBlank(t[stop])))
        return false;
    entry.text.append(t.data() + from, stop - from);
    entry.upper.append(upper, stop - from);
    cut.pos = stop;
    return true;
}

void skipBlanks(const std::string& t, CutState& cut) {
    while (cut.pos < cut.end && isBlank(t[cut.pos]))
        ++cut.pos;
}

// The value was read into entry.value already.
void setValue(TagEntry& entry, const Token& k) {
    entry.hasValue = true;
    entry.valuePos = k.pos;
    entry.quoting = k.quoting;
    if (entry.value.find('&') != std::string::npos) {
        StrStore s(entry.value.c_str());
        s.decodeEntities();
        entry.decoded = s.getString();
        entry.decodedApart = true;
    } else {
        entry.decodedApart = false;
    }
}

} // namespace

void setEntryText(TagEntry& entry, const std::string& text, size_t pos) {
    entry.text = text;
    upperCaseInto(text, entry.upper);
    entry.textPos = pos;
}

MsgLocation entryLocation(const CheckRun& run, const TagEntry& entry) {
    return run.at(entry.textPos, entry.text.size());
}

bool plainToken(const std::string& text, size_t from, size_t end) {
    for (size_t i = from; i < end; ++i)
        if (endsStretch(text[i]))
            return false;
    return true;
}

bool hasUpperCase(const CheckRun& run, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = run.placeholderAt(text, i)) {
            i += n;
            continue;
        }
        if (text[i] >= 'A' && text[i] <= 'Z')
            return true;
        ++i;
    }
    return false;
}

bool cutName(CheckRun& run, CutState& cut, bool closingMode) {
    const std::string& t = run.args.piece.text;
    skipBlanks(t, cut);
    if (cut.pos >= cut.end)
        return false;
    // Read in its place in the list, as the attributes are.
    TagEntry& entry = run.entries.emplace_back();
    const Token k = readToken(run, cut, closingMode, entry.text);
    if (k.equal && !closingMode) {
        run.entries.pop_back();
        run.args.emitter.addMessage(msg::MisplacedEqual, nullptr, t.substr(0, cut.end).c_str());
        return false;
    }
    if (k.quoting && !closingMode) {
        const MsgLocation at = run.at(k.pos, entry.text.size() + 2);
        run.args.emitter.addMessage(msg::QuotedTagName, &at, entry.text.c_str());
    }
    // A closing tag's check reads its names as written. An opening tag's name is upper-cased once
    // for the run, kept with the run's tag names and not copied into its entry.
    if (!closingMode) {
        TagName& name = run.tagNames.opening(entry.text);
        if (!name.known) {
            upperCaseInto(entry.text, name.upper);
            name.known = true;
        }
        run.tagNames.current = &name;
    }
    entry.textPos = k.pos;
    return true;
}

bool cutAttributes(CheckRun& run, CutState& cut, bool closingMode) {
    const std::string& t = run.args.piece.text;
    run::MessageEmitter& e = run.args.emitter;
    // The tag's name for a message, the first entry when the cut began with one: read when a
    // message needs it, not copied for every tag.
    const bool named = !run.entries.empty();
    auto tagName = [&] { return named ? run.entries[0].text.c_str() : ""; };
    while (true) {
        skipBlanks(t, cut);
        if (cut.pos >= cut.end)
            return true;
        if (run.entries.size() >= kMaxEntries) {
            if (!closingMode)
                e.addMessage(msg::TooManyAttributes, nullptr, nullptr, nullptr,
                             static_cast<int32_t>(kMaxEntries));
            return true;
        }
        // Read in its place in the list: the entries of a tag are not copied again. A token that
        // makes no entry takes its place back.
        TagEntry& entry = run.entries.emplace_back();
        const size_t namePos = cut.pos;
        if (!closingMode && readPlainName(t, cut, entry)) {
            entry.textPos = namePos;
        } else {
            const Token k = readToken(run, cut, closingMode, entry.text);
            if (k.equal) {
                run.entries.pop_back();
                if (closingMode) {
                    // "</b=x>": the name gets a value, which the closing check reports.
                    if (!run.entries.empty())
                        run.entries.back().hasValue = true;
                    continue;
                }
                e.addMessage(msg::MisplacedEqual, nullptr, tagName());
                return false;
            }
            if (entry.text.empty() && !k.quoting) {
                run.entries.pop_back();
                continue;
            }
            if (k.quoting && !closingMode) {
                const MsgLocation at = run.at(k.pos, entry.text.size() + 2);
                e.addMessage(msg::QuotedAttributeName, &at, entry.text.c_str());
            }
            if (!closingMode)
                upperCaseInto(entry.text, entry.upper);
            entry.textPos = k.pos;
        }
        const size_t afterName = cut.pos;
        skipBlanks(t, cut);
        const bool blanksBefore = cut.pos > afterName;
        if (cut.pos < cut.end && t[cut.pos] == '=') {
            const size_t equalPos = cut.pos++;
            const size_t afterEqual = cut.pos;
            skipBlanks(t, cut);
            const bool blanksAfter = cut.pos > afterEqual;
            if (cut.pos >= cut.end) {
                if (!closingMode) {
                    const MsgLocation at = entryLocation(run, entry);
                    e.addMessage(msg::NoAttributeValue, &at, entry.text.c_str());
                }
                entry.hasValue = true;
                entry.valuePos = equalPos;
                entry.accepted = true;
                return true;
            }
            // The value's text is empty here, as the entry was made.
            Token v;
            if (!readQuoted(run, cut, closingMode, entry.value, v))
                v = readToken(run, cut, closingMode, entry.value);
            if (v.equal && !closingMode) {
                run.entries.pop_back();
                e.addMessage(msg::MisplacedEqual, nullptr, tagName());
                return false;
            }
            if ((blanksBefore || blanksAfter) && !closingMode && !run.validator(vf::AllowSpacesAroundEqual)) {
                const MsgLocation at = run.at(equalPos, 1);
                e.addMessage(msg::SpacesAroundEqual, &at);
            }
            setValue(entry, v);
        } else {
            cut.pos = afterName;
            entry.valueMessage = msg::AttributeNeedsValue;
        }
    }
}

} // namespace zel::checks

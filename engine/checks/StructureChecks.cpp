#include "engine/checks/StructureChecks.h"

#include <windows.h>

#include <algorithm>

#include "engine/EngineMessageBox.h"
#include "engine/checks/TagCutter.h"
#include "engine/run/MessageIds.h"
#include "engine/run/OutputWriter.h"
#include "framework/core/SysUtils.h"

namespace zel::checks {

namespace {

constexpr size_t kMaxNameRecords = 999;

enum PseudoElement : int32_t { Everywhere = 1, FirstTag = 2 };

MsgLocation nameLocation(const CheckRun& run) {
    const TagEntry& name = run.entries[0];
    return run.at(name.textPos, name.text.size());
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int32_t countedTags(const CheckRun& run) {
    return run.args.structure->countOf(run::EntryOpeningTag) - run.args.statistics[run::StatUncountedTags];
}

// The closing rule a record gives the current tag; mark314 is set when a tag that must be closed
// by a closing tag closed itself.
int32_t closingRuleOf(const CheckRun& run, const Placement& r, bool& mark314) {
    const int32_t rule = r.closingRule;
    if (run.validator(vf::XMLCompatibility) && run.quickClose) {
        if (rule == 0)
            mark314 = true;
        return 2;
    }
    if (run.validator(vf::RequireOptionalClosingTags) && rule == 1)
        return 0;
    return rule;
}

void addName(std::vector<std::string>& names, const char* name) {
    for (const std::string& n : names)
        if (namesEqual(n.c_str(), name))
            return;
    names.emplace_back(name);
}

std::vector<std::string> quoted(const std::vector<std::string>& names) {
    std::vector<std::string> q;
    for (const std::string& n : names)
        q.push_back("\"" + n + "\"");
    return q;
}

// The tag name records of the current tag's name, looked up once for each name a run meets.
const std::vector<int32_t>& nameRecordsOf(CheckRun& run) {
    const std::string& name = run.entries[0].text;
    // A name ending in a placeholder word is looked up without its placeholder words.
    for (const std::string& w : run.placeholders()) {
        if (!endsWith(name, w))
            continue;
        std::string lookup = name;
        for (const std::string& x : run.placeholders())
            for (size_t at = lookup.find(x); at != std::string::npos; at = lookup.find(x, at))
                lookup.erase(at, x.size());
        if (lookup.size() != name.size())
            return run.tagRecords(upperCase(lookup));
        break;
    }
    // The cutter made the name's upper case already.
    return run.tagRecords(run.tagNames.current->upper);
}

} // namespace

bool placeElement(CheckRun& run, bool recheck) {
    ValidateArgsClass& a = run.args;
    run::MessageEmitter& e = a.emitter;
    const CfgStore& cfg = *run.cfg;
    // The entries stay as they are while the element is placed.
    const std::string& name = run.entries[0].text;
    run.nameRecords.clear();

    // The name's location, worked out for a message only.
    const auto at = [&run] { return nameLocation(run); };
    TagName& tagName = *run.tagNames.current;
    if (!tagName.records)
        tagName.records = &nameRecordsOf(run);
    const std::vector<int32_t>& all = *tagName.records;
    if (all.empty()) {
        run.refused = true;
        run.closingRule = 1;
        if (run.placeholderAt(name, 0)) {
            run.closingRule = 2;
            return true;
        }
        if (run.flags1021(bits::flags250::IgnoreTagsWithColons) && name.find(':') != std::string::npos)
            return true;
        const MsgLocation where = at();
        e.addMessage(msg::UnknownElement, &where, name.c_str());
        return true;
    }
    for (const int32_t number : all) {
        if (!run.usable(CFG_TAGNAME, number, msg::UndefinedCategory, name.c_str()))
            continue;
        if (run.nameRecords.size() >= kMaxNameRecords) {
            const std::string text = "There is a limit of " + std::to_string(kMaxNameRecords) + " entries.";
            engineMessageBox(nullptr, text.c_str(), "Orvalent: Limit Reached", ZEL_BOX_ERROR);
            continue;
        }
        run.nameRecords.push_back(number);
    }
    if (run.nameRecords.empty()) {
        run.refused = true;
        run.closingRule = 1;
        run.inactive = true;
        e.addMessage(msg::InactiveElement, nullptr, name.c_str());
        return true;
    }
    for (const int32_t number : run.nameRecords)
        if (run.placement(number).configMessage && run.configMessagesGiven.insert(number).second)
            emitConfigMessage(a, cfg.record(CFG_TAGNAME, number)->getString(0));

    // Judge every record: may the element stand here by it?
    const bool cfml = run.validator(vf::CFML);
    const bool firstTagStands = countedTags(run) == 0 || run.validator(vf::FirstTagAnywhere);
    // The records are judged and closed up in place; the run's scratch list keeps the verdicts,
    // so a tag check makes no allocations of its own for them.
    std::vector<int32_t>& records = run.nameRecords;
    const size_t count = records.size();
    std::vector<int32_t> removed;
    bool anyExcluded = false;
    std::vector<char>& keep = run.scratchKeep;
    if (keep.size() < count)
        keep.resize(count);
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
        const Placement& placement = run.placement(records[k]);
        const std::vector<CheckRun::Container>& valid = placement.elements[0];
        const std::vector<CheckRun::Container>& excluding = placement.elements[1];
        int32_t decision = 0; // 1 valid, -1 excluded, -2 not contained
        if (run.validator(vf::TagRangeAlwaysValid))
            decision = 1;
        // The lists are read side by side: the first pseudo-element that lets the tag stand
        // decides, a valid one before an excluding one at the same place.
        if (decision == 0) {
            const auto standing = [&](int32_t list) {
                return std::min(placement.everywhere[list],
                                firstTagStands ? placement.firstTag[list] : Placement::kNone);
            };
            const size_t validAt = standing(0), excludingAt = standing(1);
            if (validAt != Placement::kNone && validAt <= excludingAt)
                decision = 1;
            else if (excludingAt != Placement::kNone)
                decision = -1;
        }
        while (decision == 0) {
            int32_t validDepth = run::kNotOpen, excludingDepth = run::kNotOpen;
            if (k == 0 && !tagName.excludingMade) {
                for (const CheckRun::Container& x : excluding)
                    tagName.excluding.push_back(&run.open(x));
                tagName.excludingMade = true;
            }
            if (k == 0) {
                for (const run::StructureStore::OpenRecord* x : tagName.excluding)
                    excludingDepth =
                        std::max(excludingDepth, a.structure->findOpenIn(*x, 1 | (cfml ? 2 : 0)));
            } else {
                for (const CheckRun::Container& x : excluding)
                    excludingDepth =
                        std::max(excludingDepth, a.structure->findOpenIn(run.open(x), 1 | (cfml ? 2 : 0)));
            }
            // The first valid container open inside every excluding one decides: the rest of a
            // long list (an inline element's) is not looked at.
            for (const CheckRun::Container& v : valid) {
                validDepth =
                    std::max(validDepth, a.structure->findOpenIn(run.open(v), 1 | 4 | (cfml ? 2 : 0)));
                if (validDepth > excludingDepth && validDepth >= -1)
                    break;
            }
            if (validDepth > excludingDepth && validDepth >= -1) {
                decision = 1;
            } else if (excludingDepth > validDepth && excludingDepth >= -1) {
                // An excluding element whose closing tag is optional ends where this tag begins
                // (a paragraph before a list); one that must be closed makes this tag misplaced.
                const run::StructureEntry* x = a.structure->entry(excludingDepth);
                if (x && x->closingRule == 1 && a.structure->closeImplied(excludingDepth))
                    continue;
                decision = -1;
            } else {
                decision = -2;
            }
        }
        keep[k] = decision == 1;
        if (decision == 1) {
            ++kept;
        } else {
            removed.push_back(records[k]);
            anyExcluded = anyExcluded || decision == -1;
        }
    }
    // The records that remain close up: each hole takes the last remaining record from the back.
    // In place: a record is written only where one was read already.
    if (kept < count) {
        size_t back = count, written = 0;
        for (size_t k = 0; k < back; ++k) {
            if (keep[k]) {
                records[written++] = records[k];
                continue;
            }
            while (back > k + 1 && !keep[back - 1])
                --back;
            if (back > k + 1) {
                records[written++] = records[--back];
                keep[back] = 0;
            }
        }
        records.resize(written);
    }

    if (!run.nameRecords.empty()) {
        bool mark314 = false;
        const Placement& first = run.placement(run.nameRecords[0]);
        const int32_t firstRule = closingRuleOf(run, first, mark314);
        auto ignores = [](const Placement& r) {
            return r.ignore == CFG_IGNORE_TEXT || r.ignore == CFG_IGNORE_FOREIGN;
        };
        const bool firstIgnore = ignores(first);
        bool ignore = firstIgnore;
        run.closingRule = firstRule;
        run.requiresAttributes = first.requiresAttributes;
        bool warned100 = false, warned105 = false;
        for (size_t k = 1; k < run.nameRecords.size(); ++k) {
            const Placement& r = run.placement(run.nameRecords[k]);
            run.requiresAttributes = run.requiresAttributes || r.requiresAttributes;
            if (closingRuleOf(run, r, mark314) != firstRule) {
                if (!warned100)
                    e.addMessage(msg::ElementClosingRuleConflict, nullptr, name.c_str());
                warned100 = true;
                run.closingRule = 1;
            }
            if (ignores(r) != firstIgnore) {
                if (!warned105)
                    e.addMessage(msg::ElementIgnoreRuleConflict, nullptr, name.c_str());
                warned105 = true;
                ignore = false;
            }
        }
        if (mark314) {
            const MsgLocation where = at();
            e.addMessage(msg::ClosingTagRequired, &where, name.c_str());
        }
        // A tag that closed itself has no text to ignore: ignoring would swallow the document.
        if (ignore && !(run.quickClose && run.closingRule == 2))
            a.startIgnoring(name, a.piece.start.line, first.ignore == CFG_IGNORE_FOREIGN);
        return true;
    }

    std::vector<std::string> validContainers, excludingContainers;
    for (const int32_t number : removed) {
        const TagStore* r = cfg.record(CFG_TAGNAME, number);
        for (int32_t list = 0; list < 2; ++list)
            if (const std::vector<int32_t>* l = r->list(list))
                for (const int32_t c : *l)
                    if (const char* n = cfg.getName(CFG_TAGNAME, c))
                        addName(list == 0 ? validContainers : excludingContainers, n);
    }
    if (!recheck && countedTags(run) == 0) {
        std::string container;
        for (const std::string& n : validContainers) {
            const int32_t number = cfg.findByName(CFG_TAGNAME, n.c_str());
            const TagStore* r = number >= 0 ? cfg.record(CFG_TAGNAME, number) : nullptr;
            if (r && (r->getWord(2) == Everywhere || r->getWord(2) == FirstTag))
                continue;
            if (AnsiSameText(n, "body") || AnsiSameText(n, "head") || AnsiSameText(n, "form") ||
                AnsiSameText(n, "html")) {
                container = n;
                break;
            }
            if (container.empty() &&
                !(n.size() >= 2 && (n[0] == 'c' || n[0] == 'C') && (n[1] == 'f' || n[1] == 'F')))
                container = n;
        }
        if (!container.empty()) {
            e.addHint(msg::HintFirstTagOutOfRange, container.c_str());
            run.closingRule = 1;
            a.structure->pushAssumed(container);
            return placeElement(run, true);
        }
    }
    std::string suffix;
    if (run.output(of::ShowExtendedInfo)) {
        if (!validContainers.empty()) {
            suffix += " This element may be contained in " + joinList(quoted(validContainers), "and") + ".";
            for (const std::string& n : validContainers)
                if (n == "(first tag)")
                    e.addHint(msg::HintFirstTagAnywhere);
        }
        if (!excludingContainers.empty())
            suffix +=
                " This element may not be contained in " + joinList(quoted(excludingContainers), "and") + ".";
    }
    suffix += anyExcluded ? " The tag is currently contained within an element that may not contain it."
                          : " The tag is currently not contained in an element that allows its use.";
    const MsgLocation where = at();
    e.addMessage(msg::ElementNotValidHere, &where, name.c_str(), suffix.c_str());
    run.refused = true;
    run.closingRule = 1;
    return true;
}

bool recordOpening(CheckRun& run) {
    ValidateArgsClass& a = run.args;
    const run::Piece& p = a.piece;
    const std::string& text = run.entries[0].text;
    TagName& tagName = *run.tagNames.current;
    if (!tagName.structure)
        tagName.structure = &a.structure->name(text);
    const int32_t index = a.structure->add(*tagName.structure, run::EntryOpeningTag, text, p.start.line,
                                           p.start.character, run.closingRule);
    run::StructureEntry* entry = a.structure->entry(index);
    if (!entry)
        return false;
    entry->quickClose = run.quickClose;
    entry->inactive = run.inactive;
    if (run.closingRule == 0)
        run.openRequired.push_back(index);
    return true;
}

namespace {

// Cuts a closing tag that is not its name alone, with the messages of its extra text and its
// name's case. false when the tag has no name.
bool cutCloseTag(CheckRun& run, size_t end, bool slashEnd) {
    run::MessageEmitter& e = run.args.emitter;
    const std::string& t = run.args.piece.text;
    CutState cut;
    cut.end = slashEnd ? end - 1 : end;
    if (!cutName(run, cut, true))
        return false;
    cutAttributes(run, cut, true);
    TagEntries& entries = run.entries;
    if (entries.size() > 1 || entries[0].hasValue) {
        const std::string shown = t.substr(0, end);
        if (entries[0].text == "/" && entries.size() > 1) {
            const bool exact = entries.size() == 2 && !entries[0].hasValue && !entries[1].hasValue;
            entries[0].text += entries[1].text;
            entries.erase(1);
            e.addMessage(msg::ClosingTagSpaceAfterSlash, nullptr, shown.c_str());
            if (!exact)
                e.addMessage(msg::ClosingTagExtraText, nullptr, shown.c_str());
        } else {
            e.addMessage(msg::ClosingTagExtraText, nullptr, shown.c_str());
        }
    }
    if (run.validator(vf::RequireLowercaseTags)) {
        for (const TagEntry& entry : entries) {
            if (hasUpperCase(run, entry.text)) {
                const MsgLocation at = run.at(entry.textPos, entry.text.size());
                e.addMessage(msg::UppercaseName, &at, entry.text.c_str());
                break;
            }
        }
    }
    if (slashEnd)
        e.addMessage(msg::QuickCloseAsClosingTag, nullptr, entries[0].text.c_str());
    if (entries[0].text == "/") {
        e.addMessage(msg::MissingClosingTag);
        return false;
    }
    return true;
}

} // namespace

int validateCloseTag(CheckRun& run) {
    ValidateArgsClass& a = run.args;
    run::MessageEmitter& e = a.emitter;
    const std::string& t = a.piece.text;
    run.entries.clear();
    size_t end = t.size();
    while (end > 0 && isBlank(t[end - 1]))
        --end;
    const bool slashEnd = run.validator(vf::XMLCompatibility) && end > 1 && t[end - 1] == '/';
    // Nearly every closing tag is its "/" and name alone, which is read where it stands: the
    // tag's text is the name the cutter would make.
    const bool plain = !slashEnd && end == t.size() && end > 1 && plainToken(t, 1, end);
    if (!plain && !cutCloseTag(run, end, slashEnd))
        return 1;
    const std::string& written = plain ? t : run.entries[0].text;
    TagName& closing = run.tagNames.closing(written);
    if (plain && run.validator(vf::RequireLowercaseTags)) {
        if (closing.hasUpper < 0)
            closing.hasUpper = hasUpperCase(run, t) ? 1 : 0;
        if (closing.hasUpper) {
            const MsgLocation at = run.at(0, t.size());
            e.addMessage(msg::UppercaseName, &at, t.c_str());
        }
    }
    // The name without its "/", made once for each closing tag's text a run meets.
    if (!closing.structure) {
        closing.unslashed = written.substr(1);
        closing.structure = &a.structure->name(closing.unslashed);
    }
    const std::string& name = closing.unslashed;
    const run::Piece& p = a.piece;
    const int32_t opened =
        a.structure->addClosingTag(*closing.structure, name, p.start.line, p.start.character);
    if (opened == run::kNotOpen) {
        e.addMessage(msg::ClosingTagNeverOpened, nullptr, name.c_str());
        return 1;
    }
    run::StructureEntry* element = a.structure->entry(opened);
    if (!element) // a container assumed open before the first tag
        return 1;
    element->closed = true;
    for (size_t k = run.openRequired.size(); k-- > 0;) {
        if (run.openRequired[k] == opened) {
            run.openRequired.erase(run.openRequired.begin() + static_cast<std::ptrdiff_t>(k));
            // The room of a deep nesting goes back as it closes.
            if (run.openRequired.capacity() > 4096 &&
                run.openRequired.size() < run.openRequired.capacity() / 4)
                run.openRequired.shrink_to_fit();
            break;
        }
    }
    if (element->closingRule == 2)
        e.addMessage(msg::ClosingTagNotAllowed, nullptr, a.structure->text(opened).c_str(),
                     a.structure->text(opened).c_str());
    if (!run.validator(vf::CheckNesting) || run.openRequired.empty())
        return 1;
    // The innermost element after the closed one that still waits for its closing tag.
    const int32_t innerIndex = run.openRequired.back();
    if (innerIndex <= opened)
        return 1;
    run::StructureEntry* inner = a.structure->entry(innerIndex);
    if (!inner || inner->nestingReported || AnsiSameText(a.structure->text(innerIndex), name))
        return 1;
    e.addMessage(msg::NestingError, nullptr, a.structure->text(innerIndex).c_str(),
                 a.structure->text(opened).c_str(), inner->line);
    inner->nestingReported = true;
    return 1;
}

} // namespace zel::checks

#pragma once
// The state the tag, closing-tag and entity checks keep for one validation run, and the small
// helpers they share: option bits, record usability, locations and suggestion lists.

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/checks/TagNames.h"
#include "engine/checks/ValueKinds.h"
#include "engine/config/CfgStore.h"
#include "engine/run/MessageIds.h"
#include "engine/run/ValidateArgs.h"
#include "engine/utils/CharClasses.h"
#include "engine/utils/NameHash.h"
#include "engine/utils/RecentNames.h"

namespace zel::checks {

using run::MsgLocation;
using run::ValidateArgsClass;

// Short names of the option words' bit sets the checks read (OptionBits.h is their one home).
namespace vf = bits::validator;
namespace of = bits::output;
namespace ef = bits::entity;

// One token of the current tag: entry 0 is the name, the others its attributes.
struct TagEntry {
    std::string text;
    // The text upper-cased, for the case-blind comparisons of attributes. A tag's name leaves it
    // empty: an opening tag's name is upper-cased once a run, in its TagName (tagNames.current).
    std::string upper;
    size_t textPos = 0;
    bool hasValue = false;
    std::string value; // as written, without its quotation marks
    // The value with its character entities translated: the value itself when it holds none (most
    // values, which are then not copied).
    const std::string& decodedValue() const { return decodedApart ? decoded : value; }
    std::string decoded;       // the translated value when decodedApart
    bool decodedApart = false; // the value holds an ampersand
    size_t valuePos = 0;
    int32_t quoting = 0; // 0 none, 1 single, 2 double quotation marks
    bool matched = false;
    bool accepted = false;
    int32_t attributeMessage = msg::AttributeMessage;
    int32_t valueMessage = msg::ValueMessage;
    bool added = false;
    int32_t server = -1; // -1 not yet known, 0 no, 1 yes
    int32_t badAmpersands = 0;
    std::vector<int32_t> candidates; // value record numbers met while checking the value

    // As made, keeping the room of its strings and list for the next tag's entry. A page's values
    // have every length: a long one's room is given back rather than kept for every later tag.
    void reset() {
        constexpr size_t kKeptRoom = 1024;
        text.clear();
        upper.clear();
        textPos = 0;
        hasValue = false;
        if (value.capacity() > kKeptRoom)
            std::string().swap(value);
        value.clear();
        if (decoded.capacity() > kKeptRoom)
            std::string().swap(decoded);
        decoded.clear();
        decodedApart = false;
        valuePos = 0;
        quoting = 0;
        matched = accepted = added = false;
        attributeMessage = msg::AttributeMessage;
        valueMessage = msg::ValueMessage;
        server = -1;
        badAmpersands = 0;
        candidates.clear();
    }
};

// The current tag's entries. The entries stay made from tag to tag, each reused with its strings'
// room, so that cutting a tag makes and frees no entries and its names and values mostly need no
// allocation. A list, as a vector would be: adding may move the entries.
class TagEntries {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TagEntry& operator[](size_t i) { return kept_[i]; }
    const TagEntry& operator[](size_t i) const { return kept_[i]; }
    TagEntry& back() { return kept_[size_ - 1]; }
    TagEntry* begin() { return kept_.data(); }
    TagEntry* end() { return kept_.data() + size_; }
    const TagEntry* begin() const { return kept_.data(); }
    const TagEntry* end() const { return kept_.data() + size_; }
    // A new last entry, as made.
    TagEntry& emplace_back() {
        if (size_ == kept_.size())
            return kept_.emplace_back(), ++size_, kept_.back();
        TagEntry& entry = kept_[size_++];
        entry.reset();
        return entry;
    }
    void pop_back() { --size_; }
    // Removes entry i, keeping the order of the others.
    void erase(size_t i) {
        std::rotate(kept_.begin() + static_cast<std::ptrdiff_t>(i),
                    kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    kept_.begin() + static_cast<std::ptrdiff_t>(size_));
        --size_;
    }
    // Empties the list for the next tag; each entry is made new as it is used again.
    void clear() { size_ = 0; }

private:
    std::vector<TagEntry> kept_;
    size_t size_ = 0;
};

// What the tag check needs of one attribute record, read once per run.
struct AttributeInfo {
    bool known = false;
    std::string upper; // the name upper-cased; a prefix name ("data-*") without its "*"
    bool prefix = false;
    bool requiredOrRecommended = false;
    bool ignoreAll = false; // the "(ignore all)" record
    bool undefinedCategory = false;
    // Whether the record gives a configuration message when found (0) or when its value is
    // refused (1): most give none, and the tag check asks for every attribute it matched.
    bool configMessage[2] = {false, false};
    // The record itself, and its value records as the value check reads them for every value:
    // records stay in place for as long as the tables that point at them are kept (a change of
    // the configuration makes new tables).
    const TagStore* record = nullptr;
    struct Value {
        int32_t number;
        const TagStore* record;
        int32_t code;     // the built-in kind, 0 for a literal value
        int32_t quoting;  // property 0, its quoting rule
        int32_t caseRule; // property 1
    };
    bool hasValues = false; // the record has a value list
    std::vector<Value> values;
};

// The attribute records of one tag name record, indexed for the tag check.
struct AttributeIndex {
    std::vector<int32_t> records;              // the expanded list, in order
    std::vector<size_t> byName;                // positions of the plain names, sorted by name
    std::vector<size_t> prefixed;              // positions of the names ending in "*"
    std::vector<size_t> requiredOrRecommended; // positions
    std::vector<size_t> undefinedCategory;     // positions
    // The positions every tag of the element looks at, whatever its attributes: those above and
    // the prefixed names, sorted, each once; and the same without the prefixed names that only a
    // name of the tag could match, for a tag without attributes.
    std::vector<size_t> always;
    std::vector<size_t> alwaysBare;
    // Each plain name's stretch [first, last) of byName, in a table by the name's hash (open
    // addressing, a power of two long; last 0 marks an empty place): an attribute's name is looked
    // up once, not compared along the list, and the table keeps no copy of the names (an element's
    // hundred names would take more than its whole index).
    struct Stretch {
        uint32_t first = 0;
        uint32_t last = 0;
    };
    std::vector<Stretch> nameStretches;
    bool ignoreAll = false; // lists "(ignore all)"
};

// An element that may (or may not) contain a tag: its key's place among all containers' keys
// (CfgTables::slotKeys), by which a run finds its open record (CheckRun::open).
struct Container {
    size_t slot;
};

// A tag name record's containers as the placement check reads them: the elements of its valid
// (list 0) and excluding (list 1) containers, and where in each list the first pseudo-element
// that lets the tag stand anywhere ("(everywhere)") or as the first tag ("(first tag)") is.
struct Placement {
    static constexpr size_t kNone = SIZE_MAX;
    std::vector<Container> elements[2];
    size_t everywhere[2] = {kNone, kNone};
    size_t firstTag[2] = {kNone, kNone};
    // The record's properties the placement check reads for every tag.
    int32_t closingRule = 0;
    int32_t ignore = 0; // CFG_IGNORE_TEXT, CFG_IGNORE_FOREIGN or another
    bool requiresAttributes = false;
    bool configMessage = false; // the record gives a configuration message
};

// What the checks derive for a record, kept by the record's number and made on first use.
template <class T> class ByRecord {
public:
    // The record's item, or nullptr before it is made.
    const T* find(int32_t number) const {
        return number >= 0 && static_cast<size_t>(number) < items_.size()
                   ? items_[static_cast<size_t>(number)].get()
                   : nullptr;
    }
    // A new item for the record (number >= 0).
    T& make(int32_t number) {
        const auto n = static_cast<size_t>(number);
        if (n >= items_.size())
            items_.resize(n + 1);
        items_[n] = std::make_unique<T>();
        return *items_[n];
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// What the checks derive from a configuration store's content alone, looked up once and then
// shared by the runs of that store for as long as its change count stays the same (an edit of
// the configuration, through recordAt() too, makes the next run derive them anew). Filled as the
// runs meet the names and records.
struct CfgTables {
    uint64_t changeCount = 0;
    std::unordered_map<std::string, std::vector<int32_t>, NameHash> tagRecords; // upper-cased name -> numbers
    std::unordered_map<std::string, int32_t, NameHash> entityPositions;
    ByRecord<AttributeIndex> attributes; // by tag name record
    std::vector<AttributeInfo> attributeInfo;
    ByRecord<Placement> placements;                                   // by tag name record
    std::unordered_map<std::string, size_t, NameHash> containerSlots; // key -> slot
    std::vector<std::string> slotKeys;                                // slot -> key
    std::string prepend112; // the configuration's prefix of message 112
    // The names of the attributes valid for a set of tag name records (the unknown-attribute
    // message lists them, for some elements hundreds): quoted, each once, in the configuration's
    // order. Kept only for sets none of whose attributes has an undefined category, whose use
    // gives a message every time.
    struct ValidAttributes {
        size_t count = 0;
        std::string first;
        std::string joined; // "a", "b", and "c"
    };
    std::map<std::vector<int32_t>, ValidAttributes> validAttributes;
};

// Where the entity scan found the next ";" of a line, searching from a position on.
struct SemicolonCache {
    int32_t line = -1;
    size_t from = 0;
    size_t at = 0;
};

class CheckRun {
public:
    CheckRun(ValidateArgsClass& args, CfgStore* cfg);

    ValidateArgsClass& args;
    // Read only: the forms of CfgStore that hand out records for change count as changes, and
    // would make every run derive its tables anew.
    const CfgStore* cfg;

    bool validator(uint32_t bit) const { return args.runOptions.validator(bit); }
    bool output(uint32_t bit) const { return args.runOptions.output(bit); }
    bool entity(uint32_t bit) const { return args.runOptions.entity(bit); }
    bool flags1021(uint32_t bit) const { return (args.runOptions.validatorFlags250 & bit) != 0; }

    // Whether a record may be used: its category is active, or in the configuration's own list. A
    // record without a category has neither (the configuration compiler gives every record one).
    // The undefined category gives warnId naming name.
    bool usable(int32_t kind, int32_t number, int32_t warnId, const char* name,
                const MsgLocation* at = nullptr) {
        // Asked for every record of every tag: a record already judged is answered here.
        if (kind >= 0 && kind < CFG_KINDS && number >= 0 &&
            static_cast<size_t>(number) < usable_[kind].size()) {
            const int8_t known = usable_[kind][static_cast<size_t>(number)];
            if (known == 0 || known == 1)
                return known == 1;
        }
        return usableSlow(kind, number, warnId, name, at);
    }

    // Tag name record numbers with the name (case-blind), in the configuration's name order.
    const std::vector<int32_t>& tagRecords(const std::string& upperName);
    // The position of the first entity record with the name (case-blind), or -1; looked up
    // through the locale once per spelling and run, as pages repeat the same few entities.
    int32_t entityPosition(const std::string& name);
    const AttributeIndex& attributes(int32_t tagNumber) {
        // Asked twice for every tag: an index made already is answered here.
        if (const AttributeIndex* index = tables_->attributes.find(tagNumber))
            return *index;
        return attributesSlow(tagNumber);
    }
    // The attribute record's information, or nullptr for a number without a record.
    const AttributeInfo* attributeInfo(int32_t number) {
        const std::vector<AttributeInfo>& all = tables_->attributeInfo;
        if (number >= 0 && static_cast<size_t>(number) < all.size() && all[static_cast<size_t>(number)].known)
            return &all[static_cast<size_t>(number)];
        return attributeInfoSlow(number);
    }
    // The attributes valid for the current tag's name records (see CfgTables::ValidAttributes).
    const CfgTables::ValidAttributes& validAttributes();
    // Appends the positions of the index's plain names equal to upperName.
    void findByName(const AttributeIndex& index, const std::string& upperName, std::vector<size_t>& out);

    // A tag name record's containers (a record its number does not give, none).
    using Container = checks::Container;
    const Placement& placement(int32_t tagNumber) {
        if (const Placement* made = tables_->placements.find(tagNumber))
            return *made;
        return placementSlow(tagNumber);
    }
    // The container's record in the run's structure store (elements only), so that placing a tag
    // does not look every container up by name.
    run::StructureStore::OpenRecord& open(const Container& c) {
        // Asked for every container of every tag: a known record is answered here.
        if (c.slot < openBySlot_.size())
            if (run::StructureStore::OpenRecord* record = openBySlot_[c.slot])
                return *record;
        return openSlow(c);
    }

    KindOptions kindOptions;
    // Settles kindOptions.codePage before the first value of a kind that counts characters: it
    // may read the whole page, which most runs never need.
    void settleTextPage() {
        if (!textPageSettled_) {
            kindOptions.codePage = textPageOf(args.input.lines, args.input.codePage);
            textPageSettled_ = true;
        }
    }
    // The code page the document's text is in: the one its Unicode form was decoded into; else the
    // one the job's caller says it holds the lines in (told, 0 where it said none); else UTF-8
    // where they begin with UTF-8's byte-order mark or their bytes are UTF-8 throughout, beyond
    // ASCII somewhere; else the system's code page where that has characters of two bytes, or the
    // program's.
    static uint32_t textPageOf(const run::DocumentLines& lines, uint32_t told = 0);
    QuotingOptions quotingOptions;
    std::vector<size_t> positions;          // scratch of the attribute match
    std::vector<char> scratchKeep;          // scratch of the placement check
    std::vector<int32_t> scratchCandidates; // scratch of the value check
    std::vector<int32_t> scratchFound;      // scratch of the attribute match
    std::vector<int32_t> scratchRefused;
    SemicolonCache semicolons; // of the entity scan

    // The placeholder words of the collapses enabled in this run.
    const std::vector<std::string>& placeholders() const { return placeholders_; }
    // Length of the placeholder word at text[pos], or 0.
    size_t placeholderAt(const std::string& text, size_t pos) const {
        // Asked for every name, and for every character of a name checked for upper case: a
        // character no placeholder word begins with settles it here.
        if (pos >= text.size() || !placeholderStarts_[static_cast<unsigned char>(text[pos])])
            return 0;
        return placeholderWordAt(text, pos);
    }

    MsgLocation at(size_t piecePos, size_t length = 0) const;

    TagNames tagNames; // the tag names met in this run

    // The current tag.
    TagEntries entries;
    std::vector<int32_t> nameRecords; // usable records of the element, in 32 bits
    bool requiresAttributes = false;
    bool refused = false;
    bool skipAttributes = false;
    bool quickClose = false;
    bool inactive = false;
    int32_t closingRule = 0;

    // Opening entries that need a closing tag and have not had it yet, by structure index in
    // ascending order (entries are added in that order; closings are mostly near the end).
    std::vector<int32_t> openRequired;
    // Tag name records whose configuration message was given in this run.
    std::unordered_set<int32_t> configMessagesGiven;

private:
    run::StructureStore::OpenRecord& openSlow(const Container& c);
    bool usableSlow(int32_t kind, int32_t number, int32_t warnId, const char* name, const MsgLocation* at);
    const AttributeInfo* attributeInfoSlow(int32_t number);
    const AttributeIndex& attributesSlow(int32_t tagNumber);
    const Placement& placementSlow(int32_t tagNumber);
    CfgStore* store_; // for the expanded attribute lists, which the store builds on first use
    std::shared_ptr<CfgTables> tables_;
    std::vector<std::string> placeholders_;
    bool placeholderStarts_[256] = {}; // the first characters of the placeholder words
    bool textPageSettled_ = false;
    RecentNames<const std::vector<int32_t>> recentTagRecords_; // of the tables' tagRecords
    size_t placeholderWordAt(const std::string& text, size_t pos) const;
    std::vector<int8_t> usable_[CFG_KINDS]; // -1 not yet known, 0 no, 1 yes
    std::vector<run::StructureStore::OpenRecord*> openBySlot_;
    CfgTables::ValidAttributes scratchValidAttributes_;
};

// The run's check state, made on first use; nullptr when the run has no configuration.
CheckRun* makeCheckRun(ValidateArgsClass& args);
inline CheckRun* checkRun(ValidateArgsClass& args) {
    // Asked for every tag and entity: the state made already is answered here.
    if (args.checkState)
        return static_cast<CheckRun*>(args.checkState.get());
    return makeCheckRun(args);
}

std::string upperCase(const std::string& s);
// upperCase into a string the caller keeps, whose buffer is used again.
void upperCaseInto(const std::string& s, std::string& upper);
// Case-blind comparison of names: the configuration's own, with a fast path for plain ASCII.
bool namesEqual(const char* a, const char* b);
using chars::isBlank;
// Items joined for a message: "a", "a or b", "a, b, or c" (word "or" or "and").
std::string joinList(const std::vector<std::string>& items, const char* word);
// A message-kind record with a free text at the tag's start (configuration messages).
void emitConfigMessage(ValidateArgsClass& args, const std::string& text);

} // namespace zel::checks

#pragma once
// The ordered record of a document's pieces that a validation run builds: tags, closing tags,
// comments, text runs, ignored stretches and entities, with an index of the open elements.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/utils/NameHash.h"
#include "engine/utils/RecentNames.h"
#include "engine/utils/TextArena.h"

namespace zel::run {

enum StructureKind : int32_t {
    EntryOpeningTag = 0,
    EntryEntity = 3,
    EntryClosingTag = 4,
    EntryText = 5,
    EntryDeclaration = 6,
    EntryIgnored = 7,
};

constexpr int32_t kNotOpen = -2;

// An entry's text: kept by the store that made it, as long as that store is not reset.
class StructureText {
public:
    StructureText() = default;
    explicit StructureText(const char* text) : text_(text) {}
    const char* c_str() const { return text_; }
    bool empty() const { return *text_ == 0; }
    size_t size() const;
    std::string str() const { return text_; }
    operator std::string() const { return text_; } // NOLINT: passed where names are wanted
    friend bool operator==(const StructureText& a, const char* b);
    friend bool operator==(const StructureText& a, const std::string& b) { return a == b.c_str(); }
    friend std::string operator+(const char* a, const StructureText& b) { return std::string(a) + b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const StructureText& t) { return out << t.text_; }

private:
    const char* text_ = "";
};

// Kept small: a long document has about one entry for every ten of its characters, and a deeply
// nested one one for every five or six.
struct StructureEntry {
    int32_t line;
    int32_t character;
    // The tag or entity name, by number (StructureStore::text); 0 none. One type for all the bit
    // fields: they share one word under every layout rule.
    uint32_t name : 23;
    uint32_t kind : 3;
    // 0, 1 and 2 as given; 3 for any other rule up to 2^20, 1 beyond (see StructureStore::add).
    uint32_t closingRule : 2;
    uint32_t closed : 1;
    uint32_t nestingReported : 1;
    uint32_t quickClose : 1;
    uint32_t inactive : 1;
    // Left unset as made: a document's entries are made a block at a time, each block written
    // entry by entry as the entries are added, never read before. An entry a caller makes is
    // one of made().
    StructureEntry() = default;
    static StructureEntry made() {
        StructureEntry e;
        e.line = e.character = -1;
        e.name = 0;
        e.kind = EntryText;
        e.closingRule = 0;
        e.closed = e.nestingReported = e.quickClose = e.inactive = false;
        return e;
    }
};
static_assert(std::is_trivially_default_constructible_v<StructureEntry>, "blocks of entries are made unset");
static_assert(sizeof(StructureEntry) == 12, "a structure entry grew");

class StructureStore {
public:
    // Name numbers from bigName on are kept beside the entries (a test gives a small one).
    explicit StructureStore(uint32_t bigName = (1u << 23) - 1) : bigName_(bigName) {
        // Room for a page's names at once, not grown step by step for every page.
        open_.reserve(64);
        byName_.reserve(64);
    }

    // Appends an entry; returns its index. Opening tags with a closing rule other than 2 stand
    // open until a closing tag of their name pops them; closing tags pop the name's top entry.
    // Only tags and entities keep their text, the name: nothing reads that of the other kinds.
    int32_t add(int32_t kind, const std::string& text, int32_t line, int32_t character,
                int32_t closingRule = 0);
    struct OpenRecord;
    // A tag or entity name as written: its number, and for a tag the open record of its key.
    struct Name {
        uint32_t number = 0;
        OpenRecord* record = nullptr;
    };
    // The name of a text, found or made. A caller that adds tags of the same few names again and
    // again keeps it (it stays in place until the store is reset) and adds them through it, so
    // that the name is not found by its text for every tag.
    Name& name(const std::string& text);
    // add() and addClosingTag() of a tag whose name(text) the caller kept.
    int32_t add(Name& n, int32_t kind, const std::string& text, int32_t line, int32_t character,
                int32_t closingRule = 0) {
        return addEntry(&n, kind, text, line, character, closingRule);
    }
    int32_t addClosingTag(Name& n, const std::string& text, int32_t line, int32_t character);
    // add() of an entry that keeps no text (a text run, a declaration, an ignored stretch): a
    // page's text runs are a third of its entries, and nothing of them but their place is kept.
    int32_t addUnnamed(int32_t kind, int32_t line, int32_t character) {
        if (count_ == blocks_.size() << kBlockShift)
            addBlock();
        StructureEntry& e = at(count_);
        e = StructureEntry::made();
        e.kind = static_cast<uint32_t>(kind) & 7;
        e.line = line;
        e.character = character;
        if (kind >= 0 && kind < 8)
            ++kindCounts_[kind];
        return static_cast<int32_t>(count_++);
    }
    // The index of the top open entry of the name (case-blind), or kNotOpen. With flags 2 and 4
    // together, a "body" that was never seen counts as open (-1): a fragment stands in a body.
    int32_t findOpen(const std::string& name, int32_t flags = 1) const;
    // add() of a closing tag, answering what findOpen(text, 1) answered just before it.
    int32_t addClosingTag(const std::string& text, int32_t line, int32_t character);
    // Marks a container as open before the document's first tag: it stands on the name's stack
    // with the index -1 (there is no entry for it).
    void pushAssumed(const std::string& name);
    // Closes an open entry without a closing tag (an element whose closing tag is optional,
    // ended by what follows it): marks it closed and takes it off its name's stack. False when
    // the entry is not the top open entry of its name.
    bool closeImplied(int32_t index);
    void reset();

    int32_t count() const { return static_cast<int32_t>(count_); }
    int32_t countOf(int32_t kind) const;
    // Asked for many times for each tag: defined here, so that callers index the entries directly.
    const StructureEntry* entry(int32_t i) const {
        return i >= 0 && i < count() ? &at(static_cast<size_t>(i)) : nullptr;
    }
    StructureEntry* entry(int32_t i) { return i >= 0 && i < count() ? &at(static_cast<size_t>(i)) : nullptr; }
    // The case-blind key of a name, as findOpenKey takes it.
    static std::string key(const std::string& name);
    // findOpen for a name already made a key: callers that ask about the same names for every
    // tag make their keys once.
    int32_t findOpenKey(const std::string& key, int32_t flags) const;
    int32_t lastAdded() const { return count() - 1; }
    // Entry i's text: the element or entity name of a tag or entity, else empty.
    StructureText text(int32_t i) const;
    // The number of entry i's name, the same for every entry of one spelling; 0 none. Asked for
    // every entry at a run's end: defined here.
    uint32_t nameNumber(int32_t i) const {
        const StructureEntry* e = entry(i);
        if (!e)
            return 0;
        return e->name != bigName_ ? e->name : bigNameNumber(i);
    }
    // Calls f(index, entry) for every entry in order: a walk over all entries a block at a time,
    // without finding each one by its index.
    template <class F> void forEachEntry(F&& f) const {
        size_t k = 0;
        for (size_t b = 0; k < count_; ++b) {
            const StructureEntry* block = blocks_[b].get();
            const size_t first = k, end = std::min(count_, k + kBlockEntries);
            for (; k < end; ++k)
                f(static_cast<int32_t>(k), block[k - first]);
        }
    }
    // The numbers of names given so far: every nameNumber() is smaller.
    size_t nameCount() const { return names_.size(); }
    // The text of a name number (nameNumber(), tallies()); empty for a number never given.
    const char* nameText(uint32_t number) const { return number < names_.size() ? names_[number] : ""; }
    // The tags of one spelling, counted as they are added: the tag counts of a run are read from
    // these, not from a walk over every entry.
    struct NameTally {
        int32_t firstTag = -1; // the index of its first opening or closing tag; -1 none yet
        int32_t openings = 0;
        int32_t closings = 0;
    };
    // By name number; a number without a tag may have no tally or an empty one.
    const std::vector<NameTally>& tallies() const { return tallies_; }

    // The open entries of one name. A caller that asks about the same names for every tag keeps
    // the record (it stays in place until the store is reset) and skips the lookup by name.
    struct OpenRecord {
        std::vector<int32_t> stack;
        int32_t openings = 0;
        int32_t closings = 0;
        bool seen = false; // a tag of the name was added, or the name was assumed open
        bool body = false; // the key is "BODY"
    };
    OpenRecord& openRecord(const std::string& key);
    // Asked for every container of every tag: defined here.
    int32_t findOpenIn(const OpenRecord& record, int32_t flags) const {
        if (!record.seen)
            return (flags & 6) == 6 && record.body ? -1 : kNotOpen;
        const std::vector<int32_t>& stack = record.stack;
        if (stack.empty())
            return kNotOpen;
        if (!(flags & 1) && stack.back() == lastAdded())
            return stack.size() > 1 ? stack[stack.size() - 2] : kNotOpen;
        return stack.back();
    }

private:
    uint32_t bigNameNumber(int32_t i) const;
    void addBlock();
    int32_t addEntry(Name* n, int32_t kind, const std::string& text, int32_t line, int32_t character,
                     int32_t closingRule);
    // Blocks of entries, each made once: a long document's entries grow without copying them
    // on every growth, and a page's few thousand cost a few allocations, not one for every
    // forty entries.
    static constexpr size_t kBlockShift = 10;
    static constexpr size_t kBlockEntries = size_t{1} << kBlockShift;
    StructureEntry& at(size_t k) const { return blocks_[k >> kBlockShift][k & (kBlockEntries - 1)]; }
    std::vector<std::unique_ptr<StructureEntry[]>> blocks_;
    size_t count_ = 0;
    int32_t kindCounts_[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::unordered_map<std::string, OpenRecord, NameHash> open_;
    std::unordered_map<std::string, Name, NameHash> byName_;
    RecentNames<Name> recentNames_; // of byName_
    // Each name's one kept copy, by number; number 0 is the empty text.
    std::deque<const char*> names_{""};
    // A name number too large for an entry is kept here, by entry; the entry holds bigName_.
    uint32_t bigName_;
    std::unordered_map<int32_t, uint32_t> bigNames_;
    std::vector<NameTally> tallies_;
    TextArena text_;
};

} // namespace zel::run

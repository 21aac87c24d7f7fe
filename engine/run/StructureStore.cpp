#include "engine/run/StructureStore.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/core/SysUtils.h"

namespace zel::run {

std::string StructureStore::key(const std::string& name) {
    std::string k = name;
    // Element names are nearly always plain ASCII; only others need the locale's upper case.
    bool ascii = true;
    for (char& c : k) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    if (!ascii) {
        k = AnsiUpperCase(name);
    }
    return k;
}

size_t StructureText::size() const {
    return std::strlen(text_);
}

bool operator==(const StructureText& a, const char* b) {
    return std::strcmp(a.text_, b ? b : "") == 0;
}

StructureStore::Name& StructureStore::name(const std::string& text) {
    if (Name* recent = recentNames_.find(text))
        return *recent;
    auto [it, made] = byName_.try_emplace(text);
    if (made) {
        const char* kept = text_.add(text.data(), text.size());
        if (!kept || names_.size() >= UINT32_MAX) {
            byName_.erase(it);
            throw std::bad_alloc();
        }
        try {
            names_.push_back(kept);
        } catch (...) {
            byName_.erase(it);
            throw;
        }
        it->second.number = static_cast<uint32_t>(names_.size() - 1);
    }
    recentNames_.put(text, &it->second);
    return it->second;
}

namespace {

// An open stack gives back its room once it has shrunk well below it: a document nested a
// million deep must not keep that depth's room to its end.
void popShrinking(std::vector<int32_t>& stack) {
    stack.pop_back();
    if (stack.capacity() > 4096 && stack.size() < stack.capacity() / 4)
        stack.shrink_to_fit();
}

} // namespace

int32_t StructureStore::add(int32_t kind, const std::string& text, int32_t line, int32_t character,
                            int32_t closingRule) {
    const bool tag = kind == EntryOpeningTag || kind == EntryClosingTag;
    // One copy of each tag and entity name, found once here for both its text and its record.
    Name* n = tag || (kind == EntryEntity && !text.empty()) ? &name(text) : nullptr;
    return addEntry(n, kind, text, line, character, closingRule);
}

int32_t StructureStore::addClosingTag(const std::string& text, int32_t line, int32_t character) {
    // The name is found once for both the question and the entry.
    return addClosingTag(name(text), text, line, character);
}

int32_t StructureStore::addClosingTag(Name& n, const std::string& text, int32_t line, int32_t character) {
    const int32_t opened = n.record ? findOpenIn(*n.record, 1) : findOpenKey(key(text), 1);
    addEntry(&n, EntryClosingTag, text, line, character, 0);
    return opened;
}

int32_t StructureStore::addEntry(Name* n, int32_t kind, const std::string& text, int32_t line,
                                 int32_t character, int32_t closingRule) {
    const bool tag = kind == EntryOpeningTag || kind == EntryClosingTag;
    StructureEntry e = StructureEntry::made();
    e.kind = static_cast<uint32_t>(kind) & 7;
    const uint32_t number = n && !text.empty() ? n->number : 0;
    e.name = std::min(number, bigName_);
    e.line = line;
    e.character = character;
    // Readers ask for 0, 1 and 2: other rules keep their class, a rule outside the range the
    // configuration writes counting as 1.
    e.closingRule = closingRule >= 0 && closingRule <= 2         ? static_cast<uint32_t>(closingRule)
                    : closingRule > 2 && closingRule < (1 << 20) ? 3
                                                                 : 1;
    const int32_t index = count();
    if (number >= bigName_)
        bigNames_[index] = number;
    try {
        if (count_ == blocks_.size() << kBlockShift)
            addBlock();
    } catch (...) {
        bigNames_.erase(index);
        throw;
    }
    at(count_++) = e;
    if (kind >= 0 && kind < 8)
        ++kindCounts_[kind];
    if (!tag)
        return index;
    if (number != 0) {
        if (number >= tallies_.size())
            tallies_.resize(std::max<size_t>(number + 1, tallies_.size() * 2));
        NameTally& tally = tallies_[number];
        if (tally.firstTag < 0)
            tally.firstTag = index;
        ++(kind == EntryOpeningTag ? tally.openings : tally.closings);
    }
    if (!n->record)
        n->record = &openRecord(key(text));
    OpenRecord& r = *n->record;
    r.seen = true;
    if (kind == EntryOpeningTag) {
        ++r.openings;
        if (closingRule != 2)
            r.stack.push_back(index);
    } else {
        ++r.closings;
        if (!r.stack.empty())
            popShrinking(r.stack);
    }
    return index;
}

void StructureStore::addBlock() {
    blocks_.push_back(std::unique_ptr<StructureEntry[]>(new StructureEntry[kBlockEntries]));
}

int32_t StructureStore::findOpen(const std::string& name, int32_t flags) const {
    // A name already written in a tag knows its record.
    const auto it = byName_.find(name);
    if (it != byName_.end() && it->second.record)
        return findOpenIn(*it->second.record, flags);
    return findOpenKey(key(name), flags);
}

StructureStore::OpenRecord& StructureStore::openRecord(const std::string& nameKey) {
    auto [it, made] = open_.try_emplace(nameKey);
    if (made)
        it->second.body = nameKey == "BODY";
    return it->second;
}

int32_t StructureStore::findOpenKey(const std::string& nameKey, int32_t flags) const {
    auto it = open_.find(nameKey);
    if (it == open_.end())
        return (flags & 6) == 6 && nameKey == "BODY" ? -1 : kNotOpen;
    return findOpenIn(it->second, flags);
}

bool StructureStore::closeImplied(int32_t index) {
    StructureEntry* e = entry(index);
    if (!e || e->kind != EntryOpeningTag)
        return false;
    auto it = open_.find(key(text(index)));
    if (it == open_.end() || it->second.stack.empty() || it->second.stack.back() != index)
        return false;
    popShrinking(it->second.stack);
    e->closed = true;
    return true;
}

void StructureStore::pushAssumed(const std::string& name) {
    OpenRecord& r = openRecord(key(name));
    r.seen = true;
    r.stack.push_back(-1);
}

void StructureStore::reset() {
    // The first block stays for the next document, as the rest of the store's room does not.
    blocks_.resize(std::min<size_t>(blocks_.size(), 1));
    count_ = 0;
    for (int32_t& c : kindCounts_)
        c = 0;
    open_.clear();
    byName_.clear();
    recentNames_.clear();
    bigNames_.clear();
    tallies_.clear();
    names_.assign(1, "");
    text_.clear();
}

uint32_t StructureStore::bigNameNumber(int32_t i) const {
    const auto it = bigNames_.find(i);
    return it == bigNames_.end() ? 0 : it->second;
}

StructureText StructureStore::text(int32_t i) const {
    const uint32_t number = nameNumber(i);
    return StructureText(number < names_.size() ? names_[number] : "");
}

int32_t StructureStore::countOf(int32_t kind) const {
    return kind >= 0 && kind < 8 ? kindCounts_[kind] : 0;
}

} // namespace zel::run

// The structure store's compact entries and the run's view of the job's lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/DocumentLines.h"
#include "engine/run/StructureStore.h"
#include "engine/run/TagCountStore.h"
#include "engine/utils/FileStore.h"

using namespace zel::run;

namespace {

// Tag and entity names are kept once and read back whole for every entry of the name, however
// many names there are (numbers past what an entry holds are kept beside it); the other kinds
// keep no text. A reset leaves a store that works as new.
TEST(StructureStore, EntriesKeepTheirNames) {
    StructureStore s(100);
    const std::string longName(100000, 'n');
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 3 == 0 ? EntryOpeningTag : i % 3 == 1 ? EntryEntity : EntryClosingTag;
        names.push_back(i % 2 ? "td" : "name" + std::to_string(i));
        EXPECT_EQ(s.add(kind, names.back(), i + 1, 3, 1), i);
    }
    EXPECT_EQ(s.add(EntryText, "a text run", 1, 1), 3000);
    EXPECT_EQ(s.add(EntryOpeningTag, longName, 1, 1), 3001);
    EXPECT_EQ(s.add(EntryDeclaration, "!DOCTYPE html", 1, 1), 3002);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(s.text(i), names[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(s.entry(i)->line, i + 1);
    }
    EXPECT_TRUE(s.text(3000).empty());
    EXPECT_EQ(s.text(3001).str(), longName);
    EXPECT_TRUE(s.text(3002).empty());
    EXPECT_EQ(s.countOf(EntryText), 1);
    // One copy of each name, one number for all its entries, past the entries' own room too.
    EXPECT_EQ(s.text(1).c_str(), s.text(2999).c_str());
    EXPECT_EQ(s.nameNumber(1), s.nameNumber(2999));
    EXPECT_GT(s.nameNumber(2998), 100u);
    EXPECT_NE(s.nameNumber(2998), s.nameNumber(2996));
    EXPECT_EQ(s.findOpen("NAME2994"), 2994);

    s.reset();
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.add(EntryOpeningTag, "p", 1, 1), 0);
    EXPECT_EQ(s.text(0), "p");
    EXPECT_EQ(s.findOpen("P"), 0);
}

// The entries that keep no text, added the short way among tags, read back as any entry: their
// kind and place, no name, no open record, counted by kind; across the store's blocks, and after
// a reset (which keeps its first block) as before it.
TEST(StructureStore, UnnamedEntriesStandAmongTags) {
    StructureStore s;
    const int32_t kinds[] = {EntryText, EntryDeclaration, EntryIgnored};
    for (int round = 0; round < 2; ++round) {
        s.reset();
        for (int32_t i = 0; i < 3000; ++i) {
            const int32_t at = i % 4 == 3 ? s.add(EntryOpeningTag, "p", i + 1, 2)
                                          : s.addUnnamed(kinds[i % 4 % 3], i + 1, i % 7 + 1);
            ASSERT_EQ(at, i);
        }
        int32_t text = 0;
        for (int32_t i = 0; i < 3000; ++i) {
            const StructureEntry& e = *s.entry(i);
            ASSERT_EQ(e.line, i + 1) << i;
            if (i % 4 == 3) {
                ASSERT_EQ(s.text(i), "p") << i;
                continue;
            }
            text += i % 4 == 0;
            ASSERT_EQ(static_cast<int32_t>(e.kind), kinds[i % 4 % 3]) << i;
            ASSERT_EQ(e.character, i % 7 + 1) << i;
            ASSERT_TRUE(s.text(i).empty() && s.nameNumber(i) == 0) << i;
            ASSERT_FALSE(e.closed || e.quickClose || e.inactive || e.nestingReported || e.closingRule) << i;
        }
        EXPECT_EQ(s.countOf(EntryText), text);
        EXPECT_EQ(s.countOf(EntryDeclaration), 750);
        EXPECT_EQ(s.countOf(EntryIgnored), 750);
        EXPECT_EQ(s.countOf(EntryOpeningTag), 750);
        EXPECT_EQ(s.findOpen("P"), 2999);
    }
}

// A run's tag counts: a row for each name (case-blind) under its first spelling, in the order of
// the names' first tags, whatever came of the name before (an entity, another kind of entry);
// opening and closing tags apart; a tag without a name counts nowhere. Twice over, as a store
// reset for the next document counts afresh; counted at once, and when first read, which counts
// once however the rows are read.
TEST(StructureStore, TagCountsGoByEachNamesFirstTag) {
    const auto shared = std::make_shared<StructureStore>();
    StructureStore& s = *shared;
    for (int round = 0; round < 4; ++round) {
        s.reset();
        s.add(EntryEntity, "b", 1, 1);
        s.add(EntryText, "p", 1, 2);
        s.add(EntryOpeningTag, "I", 1, 3);
        s.add(EntryOpeningTag, "b", 1, 4);
        s.addClosingTag("B", 1, 5);
        s.add(EntryOpeningTag, "", 1, 6);
        s.add(EntryClosingTag, "i", 1, 7);
        s.add(EntryOpeningTag, "p", 1, 8, 2);
        s.add(EntryOpeningTag, "b", 1, 9);
        TagCountStore counts;
        if (round < 2)
            countTags(s, counts);
        else
            counts.countWhenRead(shared);
        if (round == 3) {
            ASSERT_NE(counts.rowAt(1), nullptr);
        }
        const struct {
            const char* name;
            int32_t openings, closings;
        } rows[] = {{"I", 1, 1}, {"b", 2, 1}, {"p", 1, 0}};
        ASSERT_EQ(counts.rowCount(), 3) << round;
        for (int32_t i = 0; i < 3; ++i) {
            const TagCountStore::Row* row = counts.rowAt(i + 1);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->name, rows[i].name) << round;
            EXPECT_EQ(row->counts[0], rows[i].openings) << rows[i].name;
            EXPECT_EQ(row->counts[1], rows[i].closings) << rows[i].name;
        }
    }
}

// A closing tag answers the entry it closes as findOpen answered it just before: for a name
// never seen, a name written only as an entity, another spelling of an open name, a nested
// name and the body assumed open.
TEST(StructureStore, ClosingTagAnswersTheEntryFindOpenFound) {
    StructureStore s;
    s.pushAssumed("body");
    s.add(EntryOpeningTag, "div", 1, 1, 0); // 0
    s.add(EntryEntity, "amp", 1, 5);        // 1
    s.add(EntryOpeningTag, "DIV", 1, 9, 0); // 2
    s.add(EntryOpeningTag, "br", 1, 14, 2); // 3, never open
    const struct {
        const char* name;
        int32_t opened;
    } closings[] = {{"span", kNotOpen}, {"amp", kNotOpen}, {"div", 2},   {"Div", 0},
                    {"div", kNotOpen},  {"br", kNotOpen},  {"BODY", -1}, {"body", kNotOpen}};
    for (const auto& c : closings) {
        const int32_t before = s.findOpen(c.name, 1);
        EXPECT_EQ(before, c.opened) << c.name;
        const int32_t count = s.count();
        EXPECT_EQ(s.addClosingTag(c.name, 2, 1), before) << c.name;
        ASSERT_EQ(s.count(), count + 1);
        EXPECT_EQ(s.entry(count)->kind, static_cast<uint32_t>(EntryClosingTag));
        EXPECT_EQ(s.text(count), c.name);
    }
}

// Closing rules are told apart as 0, 1, 2 and any other; a rule the entry cannot hold as it is
// must stay in its class, both on the entry and for the open stack.
TEST(StructureStore, ClosingRulesKeepTheirClass) {
    struct Case {
        int32_t rule;
        bool zero, two, staysOpen;
        int32_t kept;
    } cases[] = {
        {0, true, false, true, 0},
        {1, false, false, true, 1},
        {2, false, true, false, 2},
        {7, false, false, true, 3},
        {-1, false, false, true, 1},
        {1 << 24, false, false, true, 1},
        {INT32_MIN, false, false, true, 1},
        {(1 << 20) + 2, false, false, true, 1},
        {(1 << 20) - 1, false, false, true, 3},
    };
    for (const Case& c : cases) {
        StructureStore s;
        const int32_t i = s.add(EntryOpeningTag, "div", 1, 1, c.rule);
        const StructureEntry& e = *s.entry(i);
        EXPECT_EQ(e.closingRule == 0, c.zero) << c.rule;
        EXPECT_EQ(e.closingRule == 2, c.two) << c.rule;
        EXPECT_EQ(s.findOpen("div") == i, c.staysOpen) << c.rule;
        EXPECT_EQ(e.kind, static_cast<uint32_t>(EntryOpeningTag));
        EXPECT_EQ(static_cast<int32_t>(e.closingRule), c.kept) << c.rule;
        EXPECT_FALSE(e.closed || e.quickClose || e.inactive || e.nestingReported);
    }
}

// The run reads the job's line store in place: the lines it had when the run began, nothing
// added later, and the store left on its last line as when it was read up front.
TEST(DocumentLines, ReadsTheStoreInPlace) {
    FileStore store;
    store.addLine("<p>\nsecond line\n\nlast");
    DocumentLines lines;
    lines.refer(store);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "<p>");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "last");
    EXPECT_EQ(lines[1].data(), store.lineAt(1));
    EXPECT_EQ(store.property(FileStore::CurrentLine), 4);
    EXPECT_EQ(documentByteSize(lines), 4 + 12 + 1 + 5);
    store.addLine("added later");
    EXPECT_EQ(lines.size(), 4u);

    lines = std::vector<std::string>{"own", "lines"};
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "lines");
    FileStore empty;
    lines.refer(empty);
    EXPECT_TRUE(lines.empty());
}

} // namespace

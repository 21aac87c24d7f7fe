#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/textmodel/LineStore.h"
#include "controls/textmodel/TabRack.h"
#include "framework/core/Object.h"

TEST(LineStore, OutOfRangeAccessChangesNothing) {
    TInternalStrings store;
    TObject marker;
    store.Add("a");
    store.Add("b");
    for (int32_t bad : {-1, 2, 100}) {
        EXPECT_EQ(store.Get(bad), "");
        EXPECT_EQ(store.GetObject(bad), nullptr);
        store.Put(bad, "x");
        store.PutObject(bad, &marker);
        store.Delete(bad);
    }
    store.Insert(3, "ignored");
    store.Exchange(0, 1);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.Get(0), "a");
    EXPECT_EQ(store.Get(1), "b");
    store.Insert(2, "c");
    EXPECT_EQ(store.Get(2), "c");
}

TEST(LineStore, CapacityGrowsByHalfOrAtLeast64) {
    TInternalStrings store;
    EXPECT_EQ(store.GetCapacity(), 0);
    store.Add("x");
    EXPECT_EQ(store.GetCapacity(), 64);
    while (store.GetCount() < 64)
        store.Add("x");
    EXPECT_EQ(store.GetCapacity(), 64);
    store.Add("x");
    EXPECT_EQ(store.GetCapacity(), 128);
    while (store.GetCount() < 128)
        store.Add("x");
    store.Add("x");
    EXPECT_EQ(store.GetCapacity(), 192);
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.GetCapacity(), 0);
}

TEST(LineStore, JoinedTextHasNoFinalLineEnd) {
    struct Case {
        std::vector<std::string> lines;
        std::string text;
    } cases[] = {
        {{"a", "b"}, "a\r\nb"},
        {{"a", ""}, "a\r\n"},
        {{"a", "", ""}, "a\r\n\r\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TInternalStrings store;
        for (const auto& l : c.lines)
            store.Add(l);
        EXPECT_EQ(store.GetTextStr(), c.text);
    }
}

TEST(LineStore, GetStringHandlerAppliesUnlessRaw) {
    TInternalStrings store;
    store.OnGetString = [](std::string& s) { s = "<" + s + ">"; };
    store.Add("t");
    EXPECT_EQ(store.Get(0), "<t>");
    EXPECT_EQ(store.GetRaw(0), "t");
    store.Raw = true;
    EXPECT_EQ(store.Get(0), "t");
    store.Item(0)->Set(isWasParsed, true);
    store.Put(0, "u");
    EXPECT_FALSE(store.Item(0)->Has(isWasParsed));
}

TEST(TextRoutines, TrimAndPad) {
    using namespace TextRoutines;
    EXPECT_EQ(Trim(" \t a b \t ", tmLeft), "a b \t ");
    EXPECT_EQ(Trim(" a b \t ", tmRight), " a b");
    EXPECT_EQ(Trim(" a b \t", tmRight, true), " a b \t");
    EXPECT_EQ(Trim("  a  ", tmBoth), "a");
    EXPECT_EQ(PadTo("abc", 2), "ab");
    EXPECT_EQ(PadTo("ab", 4), std::string("ab\0\0", 4));
    EXPECT_EQ(FindChar("a\tb\t", '\t', 1), 2);
    EXPECT_EQ(FindChar("a\tb\t", '\t', 3), 4);
    EXPECT_EQ(FindChar("a\tb\t", '\t', 5), 0);
}

// The search tests eight or sixteen bytes at once: every offset in and around a block, the bytes
// just below and above 14, and bytes above 127 (which must not count as low) are tried.
TEST(TextRoutines, LowBytesAndTabsAreFoundAtEveryOffset) {
    const unsigned char bytes[] = {0, 9, 10, 13, 14, 32, 0x7F, 0x80, 0x8D, 0x8E, 0xFF};
    for (const char filler : {'a', char(0x8E), char(0xFF)})
        for (size_t size = 0; size <= 40; ++size)
            for (size_t at = 0; at < size; ++at)
                for (const unsigned char b : bytes) {
                    std::string s(size, filler);
                    s[at] = char(b);
                    const bool low = b < 14;
                    SCOPED_TRACE(testing::Message() << size << " " << at << " " << int(b));
                    EXPECT_EQ(TextRoutines::FindLowByte(s.data(), 0, size), low ? at : size);
                    EXPECT_EQ(TextRoutines::FindLowByte(s.data(), at + 1, size), size);
                    EXPECT_EQ(TextRoutines::FindLowByte(s.data(), at, size), low ? at : size);
                    EXPECT_EQ(TextRoutines::FindTab(s), b == 9 ? at : size);
                }
    // A tab after other low bytes in the same word.
    const std::string mixed = std::string("ab\r\n\x01", 5) + "xyz\tend";
    EXPECT_EQ(TextRoutines::FindLowByte(mixed.data(), 0, mixed.size()), 2u);
    EXPECT_EQ(TextRoutines::FindTab(mixed), 8u);
    EXPECT_FALSE(TextRoutines::HasTab(std::string(40, 'x')));
}

TEST(TabRack, TabWidthsFollowStops) {
    struct Case {
        const char* rack;
        int32_t column;
        int32_t width;
    } cases[] = {
        {"9,17", 0, 9}, {"9,17", 8, 1}, {"9,17", 10, 7}, {"9,17", 20, 5}, {"9,17", 25, 8},
        {"4", 0, 4},    {"4", 3, 1},    {"4", 4, 4},     {"4", 13, 3},    {"", 0, 8},
    };
    for (const auto& c : cases) {
        TTabRack rack;
        rack.SetTabStops(c.rack);
        EXPECT_EQ(rack.TabWidthAt(c.column + 1), c.width) << c.rack << " at " << c.column;
    }
}

// The widest tab bounds every line's columns; a bound below some tab's width would let the longest
// line be passed over.
TEST(TabRack, WidestTabIsTheWidestAnywhere) {
    for (const char* stops : {"9,17", "4", "", "2,30", "4,20", "3,5,40,41", "1", "10,11,12"}) {
        TTabRack rack;
        rack.SetTabStops(stops);
        int32_t widest = 0;
        for (int32_t pos = 1; pos <= 200; ++pos)
            widest = std::max(widest, rack.TabWidthAt(pos));
        EXPECT_EQ(rack.WidestTab(), widest) << stops;
    }
}

TEST(TabRack, InvalidRacksAreRefusedAndKeepTheOldStops) {
    for (const char* bad : {"8,8", "0", "9,5", "a", "9,,17", "-1"}) {
        TTabRack rack;
        rack.SetTabStops("4");
        EXPECT_THROW(
            {
                try {
                    rack.SetTabStops(bad);
                } catch (const EMemoSourceError& e) {
                    EXPECT_STREQ(e.what(), "Invalid Tab Rack");
                    throw;
                }
            },
            EMemoSourceError)
            << bad;
        EXPECT_EQ(rack.TabStops(), "4");
    }
}

TEST(TabRack, DisplayAndStoredColumnsBothWays) {
    TTabRack rack; // "9,17"
    const std::string s = "\tab\tc";
    EXPECT_EQ(rack.Expand(s), std::string(9, ' ') + "ab" + std::string(6, ' ') + "c");
    // stored index -> display column
    const int32_t display[] = {0, 9, 10, 11, 17, 18};
    for (int32_t i = 0; i <= 5; ++i)
        EXPECT_EQ(rack.RelativeIndex(s, i), display[i]) << i;
    // Characters before the first tab, and past the end, are one column each.
    struct Index {
        const char* text;
        int32_t index, column;
    } indexes[] = {{"abc\td", -1, 0}, {"abc\td", 3, 3}, {"abc\td", 4, 9}, {"abc\td", 5, 10},
                   {"abc\td", 7, 12}, {"plain", 5, 5},  {"plain", 9, 9},  {"", 2, 2}};
    for (const auto& c : indexes)
        EXPECT_EQ(rack.RelativeIndex(c.text, c.index), c.column) << c.text << " " << c.index;
    // display column -> stored index; columns inside a tab map to the tab, past the end one per column
    struct Case {
        int32_t col, index;
    } cases[] = {{0, 0}, {4, 0}, {8, 0}, {9, 1}, {10, 2}, {11, 3}, {16, 3}, {17, 4}, {18, 5}, {20, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(rack.RealIndex(s, c.col), c.index) << c.col;
    int32_t delta = 0;
    EXPECT_TRUE(rack.TabDelta(s, 4, delta, true));
    EXPECT_EQ(delta, 5);
    EXPECT_TRUE(rack.TabDelta(s, 4, delta, false));
    EXPECT_EQ(delta, 4);
    EXPECT_FALSE(rack.TabDelta(s, 0, delta, true));
    EXPECT_FALSE(rack.TabDelta(s, 9, delta, true));
}

// A large text has millions of line records: one holds its text, one pointer for its colours and the
// marks few lines have, and small numbers. The strings read as empty until set, and a copied
// record's strings and marks are its own.
TEST(LineStore, ALineRecordIsSmallAndItsRareStringsAreItsOwn) {
    EXPECT_LE(sizeof(TStringItem), sizeof(std::string) + sizeof(void*) + 24);
    TObject marker;
    TStringItem item;
    EXPECT_TRUE(item.ColorData.empty());
    EXPECT_EQ(item.Marks().Data(), "");
    EXPECT_EQ(item.Marks().Object(), nullptr);
    item.ColorData.assign(3, '\x05');
    item.Marks().SetData("data");
    item.Marks().SetObject(&marker);
    item.LineEnd = leCR;
    item.Set(isCollapsed, true);
    TStringItem copy = item;
    copy.ColorData[0] = '\x07';
    copy.Marks().SetData(copy.Marks().Data() + "+");
    copy.Marks().SetObject(nullptr);
    EXPECT_EQ(item.ColorData.Get(), std::string(3, '\x05'));
    EXPECT_EQ(item.Marks().Data(), "data");
    EXPECT_EQ(item.Marks().Object(), &marker);
    EXPECT_EQ(copy.Marks().Data(), "data+");
    EXPECT_EQ(copy.Marks().Object(), nullptr);
    EXPECT_EQ(copy.LineEnd, leCR);
    EXPECT_TRUE(copy.Has(isCollapsed));
    EXPECT_EQ(item.Marks().TakeData(), "data");
    EXPECT_EQ(item.Marks().Data(), "");
    EXPECT_EQ(item.Marks().Object(), &marker);
    item.ColorData.clear();
    item.Marks().SetObject(nullptr);
    EXPECT_TRUE(item.ColorData.empty());
    EXPECT_EQ(copy.ColorData.size(), 3u);
    EXPECT_EQ(copy.Marks().TakeData(), "data+");
    // Colours and marks share one block: taking either away leaves the other.
    TStringItem both;
    both.ColorData = std::string("\x01\x02");
    both.Marks().SetData("d");
    both.ColorData.clear();
    EXPECT_EQ(both.Marks().Data(), "d");
    both.ColorData = std::string("\x03");
    EXPECT_EQ(both.Marks().TakeData(), "d");
    EXPECT_EQ(both.ColorData.Get(), "\x03");
    both.Marks().SetObject(&marker);
    both.ColorData = std::string();
    EXPECT_TRUE(both.ColorData.empty());
    EXPECT_EQ(both.Marks().Object(), &marker);
    const TStringItem& constBoth = both;
    EXPECT_EQ(constBoth.Marks().Object(), &marker);
}

// Lines joining a store at its start, its middle and its end, whether they join few lines with
// room made for them (a large paste's records) or many: the joined store holds both in order, the
// joining records themselves, and takes and frees lines afterwards.
TEST(LineStore, SplicedLinesJoinInOrderWithTheirRecords) {
    for (const bool room : {false, true}) {
        for (const int32_t at : {0, 1, 2}) {
            SCOPED_TRACE(std::string(room ? "with room, at " : "many, at ") + std::to_string(at));
            TInternalStrings store, joining;
            for (const char* s : {"a", "b"})
                store.Add(s);
            if (!room)
                for (int i = 0; i < 3; ++i)
                    store.Add("m" + std::to_string(i));
            joining.SetCapacity(room ? 8 : 3);
            for (const char* s : {"x", "y", "z"})
                joining.Add(s);
            const TStringItem* first = joining.Item(0);
            std::vector<std::string> expected;
            for (int32_t i = 0; i < store.GetCount(); ++i)
                expected.push_back(store.Get(i));
            expected.insert(expected.begin() + at, {"x", "y", "z"});
            store.Splice(at, joining);
            EXPECT_EQ(joining.GetCount(), 0);
            ASSERT_EQ(store.GetCount(), int32_t(expected.size()));
            for (int32_t i = 0; i < store.GetCount(); ++i)
                EXPECT_EQ(store.Get(i), expected[size_t(i)]) << i;
            EXPECT_EQ(store.Item(at), first);
            store.Delete(at);
            store.Add("last");
            EXPECT_EQ(store.Get(at), "y");
            EXPECT_EQ(store.Get(store.GetCount() - 1), "last");
        }
    }
}

// A line's text must act as a string does under every change, on both sides of the length it holds
// inside itself: random changes are given to it and to a string, and text of the line itself put
// into it again (which may move its block) is among them. Whether it holds a tab, which a long text
// keeps once asked, must stay true through each change, a write through a character included.
TEST(LineText, EveryChangeGivesWhatAStringGives) {
    std::mt19937 random(20261213);
    const auto pick = [&](size_t n) { return size_t(random() % (n + 1)); };
    const auto word = [&] {
        std::string w(pick(40), 'a');
        for (char& c : w)
            c = random() % 50 == 0 ? '\t' : char('a' + random() % 26);
        return w;
    };
    for (int run = 0; run < 300; ++run) {
        TLineText text;
        std::string expected, steps;
        for (int step = 0; step < 40; ++step) {
            const size_t at = pick(expected.size()), n = pick(12);
            const std::string w = word();
            const unsigned op = random() % 12;
            steps += std::to_string(op) + " ";
            switch (op) {
            case 0:
                text.insert(at, w), expected.insert(at, w);
                break;
            case 1:
                text.erase(at, n), expected.erase(at, n);
                break;
            case 2:
                text.append(w), expected.append(w);
                break;
            case 3:
                text.replace(at, n, w), expected.replace(at, n, w);
                break;
            case 4:
                text.resize(pick(45), 'z'), expected.resize(text.size(), 'z');
                break;
            case 5:
                text = w, expected = w;
                break;
            case 6: {
                const char c = random() % 4 == 0 ? '\t' : '-';
                text.insert(at, n, c), expected.insert(at, n, c);
                break;
            }
            case 7: {
                // The line's own text, put into it again.
                const std::string part = expected.substr(at, n);
                text.append(text.view().substr(at, n)), expected += part;
                break;
            }
            case 8: {
                const std::string part = expected.substr(at, n);
                text.assign(text.view().substr(at, n)), expected = part;
                break;
            }
            case 9: {
                TLineText moved(std::move(text));
                TLineText copy(moved);
                text = std::move(copy);
                break;
            }
            case 10:
                if (!expected.empty()) {
                    const char c = random() % 3 == 0 ? '\t' : 'q';
                    const size_t i = at % expected.size();
                    text[i] = c, expected[i] = c;
                }
                break;
            default:
                text.clear(), expected.clear();
                break;
            }
            ASSERT_EQ(text.view(), expected) << steps;
            ASSERT_EQ(text.c_str()[text.size()], '\0') << steps;
            if (random() % 2) {
                ASSERT_EQ(text.HasTab(), expected.find('\t') != std::string::npos) << steps;
            }
        }
    }
}

TEST(LineText, AShortTextIsHeldInsideAndAPositionPastTheEndIsRefused) {
    const size_t inside = sizeof(std::string) - 1;
    const auto within = [](const TLineText& t) {
        const auto* at = reinterpret_cast<const char*>(&t);
        return t.data() >= at && t.data() < at + sizeof(t);
    };
    TLineText text(std::string_view(std::string(inside, 'x')));
    EXPECT_TRUE(within(text));
    EXPECT_EQ(text.size(), inside);
    text += "y";
    EXPECT_FALSE(within(text));
    text = std::string_view("short again");
    EXPECT_TRUE(within(text));
    EXPECT_THROW(text.insert(12, "x"), std::out_of_range);
    EXPECT_THROW(text.erase(12), std::out_of_range);
    EXPECT_THROW((void)text.substr(12), std::out_of_range);
    EXPECT_EQ(text, std::string_view("short again"));
    EXPECT_EQ(text.substr(6), "again");
}

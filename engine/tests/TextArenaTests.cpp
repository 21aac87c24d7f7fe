#include "engine/utils/TextArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Growing a text copies it elsewhere unless it really ends the last block: the text after it,
// and the old copy a reader may still hold, must stay as they were.
TEST(TextArena, GrowsOnlyTheTextThatEndsTheArena) {
    TextArena a;
    char* first = a.add("first", 5);
    char* second = a.add("second", 6);
    ASSERT_TRUE(first && second);

    char* grownSecond = a.growLast(second, 6, "+more", 5);
    EXPECT_EQ(grownSecond, second); // room in its block: grows in place
    EXPECT_STREQ(second, "second+more");

    char* grownFirst = a.growLast(first, 5, "!", 1); // not the last text: a copy
    ASSERT_NE(grownFirst, nullptr);
    EXPECT_NE(grownFirst, first);
    EXPECT_STREQ(grownFirst, "first!");
    EXPECT_STREQ(first, "first");
    EXPECT_STREQ(second, "second+more");

    const std::string big(200000, 'b');
    char* grownBig = a.growLast(grownFirst, 6, big.c_str(), big.size()); // past any block
    ASSERT_NE(grownBig, nullptr);
    EXPECT_EQ(std::string(grownBig), "first!" + big);
    EXPECT_STREQ(grownFirst, "first!");

    // Positions lead back to the texts they were taken for.
    const uint64_t at = a.positionOfLast(grownBig);
    EXPECT_EQ(a.at(at), grownBig);
    char* last = a.add("x", 1);
    EXPECT_EQ(a.at(a.positionOfLast(last)), last);
    EXPECT_EQ(a.at(uint64_t(1) << 40), nullptr);
    a.clear();
    EXPECT_EQ(a.at(0), nullptr);
}

// A block taken whole holds its texts where they stand, after the blocks before it, and counts
// among what the arenas hold until the arena is cleared.
TEST(TextArena, AdoptedBlocksKeepTheirTextsInPlace) {
    const uint64_t before = TextArena::heldBytes();
    TextArena a;
    char* first = a.add("before", 6);
    ASSERT_NE(first, nullptr);
    const uint64_t withFirst = TextArena::heldBytes();
    EXPECT_GT(withFirst, before);
    char* block = new char[12];
    std::memcpy(block, "one\0two\0six", 12);
    ASSERT_TRUE(a.adopt(block, 12));
    EXPECT_EQ(TextArena::heldBytes(), withFirst + 12);
    const uint64_t at = a.positionOfLast(block + 4);
    EXPECT_EQ(a.at(at), block + 4);
    EXPECT_STREQ(a.at(at), "two");
    EXPECT_STREQ(first, "before");
    char* after = a.add("after", 5); // a new block: the adopted one is full
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(a.at(a.positionOfLast(after)), after);
    a.clear();
    EXPECT_EQ(TextArena::heldBytes(), before);
}

// A block that one arena let go is what the next arena writes into: a run's texts reuse the
// memory that the run before freed.
TEST(TextArena, BlocksGoBackToThePoolForTheNextArena) {
    TextArena::releasePool();
    const char* used;
    {
        TextArena a;
        used = a.add("first", 5);
        ASSERT_NE(used, nullptr);
    }
    TextArena b;
    const char* reused = b.add("second", 6);
    EXPECT_EQ(reused, used);
    EXPECT_STREQ(reused, "second");

    TextArena::releasePool();
}

} // namespace

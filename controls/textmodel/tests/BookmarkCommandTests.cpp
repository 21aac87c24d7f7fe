#include <gtest/gtest.h>

#include "SourceTestUtil.h"
#include "controls/foundation/NotifierList.h"

namespace {

TEST(BookmarkCommands, SetToggleAndJump) {
    TMemoSource source;
    source.LoadFromStrings(std::vector<std::string>(12, "some text"));
    int32_t c = 0, l = 0;

    source.JumpTo(4, 2);
    source.ToggleBookMark0();
    EXPECT_EQ(10, source.FGetBookmark(2));
    source.JumpTo(6, 2);
    source.ToggleBookMark0(); // same line: cleared
    EXPECT_EQ(0, source.FGetBookmark(2));
    EXPECT_FALSE(source.FindBookMark(10, c, l));
    EXPECT_EQ(-1, c);
    EXPECT_EQ(-1, l);

    source.JumpTo(1, 2);
    source.SetBookmark(3);
    source.JumpTo(5, 8);
    source.SetBookmark(3); // moves it
    EXPECT_EQ(0, source.FGetBookmark(2));
    EXPECT_EQ(3, source.FGetBookmark(8));
    EXPECT_EQ(4, source.NextBookmarkNumber());

    source.JumpTo(0, 0);
    source.GoToBookMark3();
    EXPECT_EQ("5,8", CaretText(source));
    EXPECT_FALSE(source.ForcedMove);

    source.ToggleBookMarkForLine(1, 40); // past the end: nothing
    EXPECT_EQ("5,8", CaretText(source));
    EXPECT_FALSE(source.FindBookMark(1, c, l));
    source.ToggleBookMarkForLine(1, 4);
    EXPECT_EQ("5,8", CaretText(source));
    ASSERT_TRUE(source.FindBookMark(1, c, l));
    EXPECT_EQ(4, l);

    source.FSetBookMark(6, 7);
    ASSERT_TRUE(source.FindBookMark(7, c, l));
    EXPECT_EQ(0, c);
    source.ClearBookmark(7);
    EXPECT_EQ(0, source.FGetBookmark(6));
    source.SetBookmark(0); // no bookmark number: ignored
    source.SetBookmark(11);
    EXPECT_EQ(3, source.FGetBookmark(8));
    EXPECT_EQ(0, source.FGetBookmark(99));
    EXPECT_EQ(0, source.UpdateCount());
}

// The source's range lookups answer what its bookmark list answers.
TEST(BookmarkCommands, RangeLookupsOfTheSourceAreThoseOfItsList) {
    TMemoSource source;
    source.LoadFromStrings(std::vector<std::string>(4, "some text here"));
    source.JumpTo(2, 1);
    source.SetBookmark(5);
    source.JumpTo(9, 1);
    source.SetBookmark(6);
    const struct {
        int32_t line, from, to, first;
        size_t count;
    } cases[] = {{1, 0, 20, 5, 2}, {1, 3, 10, 6, 1}, {1, 2, 3, 5, 1}, {1, 3, 9, 0, 0}, {0, 0, 20, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.from << ".." << c.to);
        EXPECT_EQ(c.first, source.GetBookmarkFromRange(c.line, c.from, c.to));
        EXPECT_EQ(source.BookMarks().GetBookmarkFromRange(c.line, c.from, c.to),
                  source.GetBookmarkFromRange(c.line, c.from, c.to));
        std::vector<TBookMarkRec> list{TBookMarkRec{}};
        source.GetBookmarksFromRange(c.line, c.from, c.to, list);
        EXPECT_EQ(c.count, list.size());
    }
}

// What the views are told of each update: whether the caret jumped to a bookmark in it.
std::vector<bool> gJumps;
TCustomMemoSource* gTold = nullptr;
void NoteJump(TObject*, int32_t, int32_t) {
    gJumps.push_back(gTold->BookmarkJumped());
}

// Views learn that a jump went to a bookmark (to centre on it), also when the caret stands on it
// already, and only for that update.
TEST(BookmarkCommands, AJumpToABookmarkIsReported) {
    TMemoSource source;
    source.LoadFromStrings(std::vector<std::string>(50, "some text"));
    gTold = &source;
    source.RegisterNotifier(THSNotifyEvent(&NoteJump), false);
    source.JumpTo(2, 30);
    source.SetBookmark(4);
    source.JumpTo(0, 0);
    gJumps.clear();
    source.GoToBookMark4();
    source.GoToBookMark4();
    source.JumpTo(0, 40);
    source.GoToBookMark5(); // not set: no jump
    EXPECT_EQ(gJumps, (std::vector<bool>{true, true, false}));
    EXPECT_EQ("0,40", CaretText(source));
    EXPECT_FALSE(source.BookmarkJumped());
    source.UnregisterNotifier(THSNotifyEvent(&NoteJump));
}

} // namespace

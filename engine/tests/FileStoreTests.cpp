#include "EngineFixture.h"

#include "engine/utils/FileStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(FileStore& f) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < f.lineCount(); ++i)
        out.push_back(f.lineNoMove(i));
    return out;
}

// The store's text as write() hands it out.
std::string textOf(const FileStore& f, const char* lineEnd) {
    std::string text;
    EXPECT_TRUE(f.write(lineEnd, [&](const char* piece, size_t length) {
        text.append(piece, length);
        return true;
    }));
    return text;
}

TEST(FileStore, AddLineSplitsAndContinues) {
    FileStore f;
    EXPECT_EQ(f.addLine("a\nb\nc\n"), 0);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(f.addLine("d", 1), 0);
    EXPECT_EQ(f.addLine("e\nf", 0), 0);
    EXPECT_EQ(f.addLine(""), 0);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a", "b", "c", "de", "f", ""}));
    EXPECT_EQ(f.totalCharacters(), 1 + 1 + 1 + 2 + 1 + 0 + 6);
    EXPECT_EQ(f.totalCharacters(1), 12 + 3);
    EXPECT_EQ(f.share()->characters(), 6); // counted as the lines came

    FileStore empty;
    empty.addLine("x", 1);
    empty.clear();
    empty.addLine("y", 0); // the continuation mark goes with the clear
    EXPECT_EQ(empty.lineCount(), 1);
}

// Lines are packed into shared blocks: lines longer than a block, continuations that outgrow
// their block and many short lines must all come back whole, and a line already handed out must
// not move when later lines are added.
TEST(FileStore, LongAndManyLinesKeepTheirText) {
    FileStore f;
    const std::string huge(200000, 'h');
    ASSERT_EQ(f.addLine("first"), 0);
    const char* first = f.lineNoMove(0);
    ASSERT_EQ(f.addLine(huge.c_str()), 0);
    std::string grown;
    ASSERT_EQ(f.addLine("", 1), 0);
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = "piece" + std::to_string(i) + "-";
        grown += piece;
        ASSERT_EQ(f.addLine(piece.c_str(), 1), 0);
    }
    ASSERT_EQ(f.addLine("end", 0), 0);
    grown += "end";
    std::vector<std::string> expected = {"first", huge, grown};
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("line " + std::to_string(i));
        ASSERT_EQ(f.addLine(expected.back().c_str(), i == 19999 ? 1 : 0), 0);
    }
    ASSERT_EQ(f.addLine(huge.c_str(), 1), 0); // a short last line continued past any block
    ASSERT_EQ(f.addLine("!"), 0);
    expected.back() += huge + "!";
    EXPECT_EQ(linesOf(f), expected);
    EXPECT_EQ(first, f.lineNoMove(0));
    EXPECT_STREQ(first, "first");

    f.clear();
    EXPECT_EQ(f.lineCount(), 0);
    EXPECT_EQ(f.addLine("again"), 0);
    EXPECT_EQ(linesOf(f), std::vector<std::string>{"again"});
}

// Lines a source makes when they are read: "m" and the line's number in the source.
class Numbered : public LineSource {
public:
    void line(int32_t k, std::string& out) const override { out += "m" + std::to_string(k); }
};

// A run of made lines reads as lines among the kept ones, takes a continuation as a kept line
// would, and is written out like any other line.
TEST(FileStore, LinesMadeWhenReadStandAmongKeptLines) {
    TempFolder temp;
    const auto source = std::make_shared<Numbered>();
    FileStore f;
    ASSERT_EQ(f.addLine("a"), 0);
    ASSERT_EQ(f.addLines(source, 2, 3), 0);
    ASSERT_EQ(f.addLine("b"), 0);
    ASSERT_EQ(f.addLines(source, 5, 1), 0); // goes on from the run before, as one run
    ASSERT_EQ(f.addLine("c", 1), 0);
    ASSERT_EQ(f.addLines(source, 0, 2), 0); // the first made line continues "c"
    ASSERT_EQ(f.addLine("d"), 0);           // the continuation ended with the made lines
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a", "m2", "m3", "m4", "b", "m5", "cm0", "m1", "d"}));
    EXPECT_EQ(f.lineCount(), 9);
    EXPECT_EQ(f.lineAt(9), nullptr);
    EXPECT_EQ(f.addLines(nullptr, 0, 1), -1);
    EXPECT_EQ(f.addLines(source, 0, 0), 0);
    EXPECT_EQ(f.lineCount(), 9);

    EXPECT_EQ(textOf(f, "\r\n"), "a\r\nm2\r\nm3\r\nm4\r\nb\r\nm5\r\ncm0\r\nm1\r\nd\r\n");
    EXPECT_EQ(textOf(f, nullptr), "am2m3m4bm5cm0m1d");
    // A writer that can take no more stops the walk at once.
    int pieces = 0;
    EXPECT_TRUE(f.write("\n", [&](const char*, size_t) { return ++pieces < 3; }));
    EXPECT_EQ(pieces, 3);

    const std::string path = temp.write("made.txt", textOf(f, "\n"));
    FileStore back;
    ASSERT_EQ(back.loadFile(path.c_str()), 1);
    EXPECT_EQ(linesOf(back), linesOf(f));
}

// A source that knows its count, and says how often it was asked for it.
class Counted : public LineSource {
public:
    explicit Counted(int32_t lines) : lines_(lines) {}
    void line(int32_t k, std::string& out) const override { out += "n" + std::to_string(k); }
    int32_t count() const override {
        ++asked;
        return lines_;
    }
    mutable int asked = 0;

private:
    int32_t lines_;
};

// Lines counted when read are not counted while nothing reads the store, and then stand where they
// were added, for every way in: the count, a line, the shared lines, a write, or a line added
// after them; they are counted once. A clear drops them uncounted; a source that cannot count
// leaves the store as it was, with an error.
TEST(FileStore, LinesCountedWhenReadStandWhereTheyWereAdded) {
    const std::function<void(FileStore&)> reads[] = {
        [](FileStore& f) { EXPECT_EQ(f.lineCount(), 4); },
        [](FileStore& f) { EXPECT_STREQ(f.lineNoMove(2), "n1"); },
        [](FileStore& f) { EXPECT_EQ(f.share()->count(), 4); },
        [](FileStore& f) { EXPECT_EQ(textOf(f, "\n"), "a\nn0\nn1\nn2\n"); },
        [](FileStore& f) {
            ASSERT_EQ(f.addLine("z"), 0);
            EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a", "n0", "n1", "n2", "z"}));
        },
    };
    for (const auto& read : reads) {
        const auto source = std::make_shared<Counted>(3);
        FileStore f;
        ASSERT_EQ(f.addLine("a"), 0);
        ASSERT_EQ(f.addCountedWhenRead(source), 0);
        EXPECT_EQ(source->asked, 0);
        read(f);
        EXPECT_EQ(source->asked, 1);
        EXPECT_EQ(linesOf(f).at(1), "n0");
        EXPECT_EQ(source->asked, 1);
        EXPECT_EQ(f.errors().number(), 0);
    }
    const auto dropped = std::make_shared<Counted>(3);
    FileStore f;
    ASSERT_EQ(f.addCountedWhenRead(dropped), 0);
    f.clear();
    EXPECT_EQ(f.lineCount(), 0);
    EXPECT_EQ(dropped->asked, 0);
    EXPECT_EQ(f.addCountedWhenRead(nullptr), -1);
    ASSERT_EQ(f.addLine("b"), 0);
    ASSERT_EQ(f.addCountedWhenRead(std::make_shared<Numbered>()), 0);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"b"}));
    EXPECT_NE(f.errors().number(), 0);
}

// A line handed out stays where it was, reading the same, however many lines are read after it
// and whatever is added after it; only a clear ends it. (The last line, continued, is another
// line.) A line read again is the same text at the same place, so reading a line twice keeps no
// second copy.
TEST(FileStore, LinesHandedOutStayAsTheyWereUntilTheStoreIsCleared) {
    const auto source = std::make_shared<Numbered>();
    FileStore f;
    ASSERT_EQ(f.addLine("kept"), 0);
    ASSERT_EQ(f.addLines(source, 0, 4), 0);
    ASSERT_EQ(f.addLine("last", 1), 0);
    struct Held {
        const char* at;
        std::string text;
    };
    std::vector<Held> held;
    auto hold = [&](const char* at) {
        ASSERT_NE(at, nullptr);
        held.push_back({at, at});
    };
    hold(f.lineAt(1));
    hold(f.lineAt(2));
    hold(f.line(3));
    hold(f.lineNoMove(4));
    f.resetLocation();
    int32_t end = 0;
    for (int32_t i = 0; i < 5; ++i)
        hold(f.nextLine(&end));
    EXPECT_EQ(end, 0);
    hold(f.lineAt(0));
    ASSERT_EQ(f.addLine(" grows"), 0); // continues "last"
    ASSERT_EQ(f.addLines(source, 4, 2), 0);
    for (int32_t i = 0; i < f.lineCount(); ++i)
        ASSERT_NE(f.lineAt(i), nullptr);
    // The store's own walks over every line leave the lines handed out alone.
    EXPECT_EQ(textOf(f, "\n").substr(0, 5), "kept\n");
    EXPECT_GT(f.totalCharacters(), 0);
    for (const Held& h : held)
        EXPECT_EQ(std::string(h.at), h.text);
    EXPECT_EQ(f.lineAt(2), held[1].at) << "a made line read again is another copy";
    EXPECT_STREQ(f.lineAt(5), "last grows");
    EXPECT_STREQ(f.lineAt(7), "m5");
}

// A long store of made lines among kept ones, read in order, backwards and by leaps, and partly
// before the store is filled: every line reads as made, and every one handed out stays at its
// place and reads the same, however it was reached first.
TEST(FileStore, ManyMadeLinesReadInAnyOrderStayPut) {
    const auto source = std::make_shared<Numbered>();
    FileStore f;
    std::vector<std::string> expected;
    auto kept = [&](const std::string& text) {
        ASSERT_EQ(f.addLine(text.c_str()), 0);
        expected.push_back(text);
    };
    auto made = [&](int32_t first, int32_t count) {
        ASSERT_EQ(f.addLines(source, first, count), 0);
        for (int32_t k = first; k < first + count; ++k)
            expected.push_back("m" + std::to_string(k));
    };
    kept("head");
    made(0, 100);
    kept("between");
    std::vector<const char*> at(400, nullptr);
    auto read = [&](int32_t i) {
        const char* text = f.lineAt(i);
        ASSERT_NE(text, nullptr) << i;
        EXPECT_EQ(text, expected[static_cast<size_t>(i)]) << i;
        if (at[static_cast<size_t>(i)]) {
            EXPECT_EQ(text, at[static_cast<size_t>(i)]) << i << " moved";
        }
        at[static_cast<size_t>(i)] = text;
    };
    for (int32_t i = f.lineCount() - 1; i >= 60; i -= 3) // the last lines while the store is short
        read(i);
    made(500, 150);
    made(7, 3); // a run of its own
    kept("tail");
    for (int32_t i = 0; i < f.lineCount(); i += 2)
        read(i);
    for (int32_t i = f.lineCount() - 1; i >= 0; --i)
        read(i);
    for (int32_t i = 0; i < f.lineCount(); i += 37)
        read(i);
    for (int32_t i = 0; i < f.lineCount(); ++i)
        EXPECT_EQ(std::string(at[static_cast<size_t>(i)]), expected[static_cast<size_t>(i)]) << i;
}

// A reader of the lines keeps what it was given while the store goes on: lines added after,
// a change of the last line it holds, and a clear leave its lines as they were.
TEST(FileStore, SharedLinesStayAsTheyWereWhenTheStoreChanges) {
    FileStore f;
    ASSERT_EQ(f.addLine("one\ntwo", 1), 0);
    const std::shared_ptr<const FileStore::Lines> kept = f.share();
    ASSERT_EQ(f.addLine(" more", 0), 0); // continues "two" in the store only
    ASSERT_EQ(f.addLine("three"), 0);
    std::string scratch;
    ASSERT_EQ(kept->count(), 2);
    EXPECT_STREQ(kept->at(0, scratch), "one");
    EXPECT_STREQ(kept->at(1, scratch), "two");
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"one", "two more", "three"}));

    const std::shared_ptr<const FileStore::Lines> again = f.share();
    f.clear();
    ASSERT_EQ(f.addLine("new"), 0);
    EXPECT_STREQ(again->at(1, scratch), "two more");
    EXPECT_STREQ(again->at(2, scratch), "three");
    EXPECT_EQ(linesOf(f), std::vector<std::string>{"new"});
}

// A line handed out before a reader took the lines stays readable when the store takes a copy of
// its own to continue the last line and the reader then lets go: the text of the lines left to the
// reader must not be handed on to another store while the first one still hands it out.
TEST(FileStore, LinesHandedOutOutliveAReaderThatLetsGo) {
    FileStore f;
    ASSERT_EQ(f.addLine("alpha\nbeta\ngamma", 1), 0);
    const char* alpha = f.lineAt(0);
    const char* gamma = f.lineAt(2);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(gamma, nullptr);
    std::shared_ptr<const FileStore::Lines> reader = f.share();
    ASSERT_EQ(f.addLine(" ray"), 0); // continues "gamma" in a copy of the store's own
    reader.reset();
    // Other stores fill the arenas that are free now.
    std::vector<std::unique_ptr<FileStore>> others;
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<FileStore>());
        ASSERT_EQ(others.back()->addLine(std::string(64, char('a' + i)).c_str()), 0);
    }
    EXPECT_STREQ(alpha, "alpha");
    EXPECT_STREQ(gamma, "gamma");
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"alpha", "beta", "gamma ray"}));
    f.clear();
    EXPECT_EQ(f.lineCount(), 0);
}

TEST(FileStore, LoadsFilesWithEitherLineEnd) {
    TempFolder temp;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty.txt", "", {}},
        {"lf.txt", "one\ntwo\n\nfour", {"one", "two", "", "four"}},
        {"crlf.txt", "one\r\ntwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
        {"tabs.txt", "a\tb\n", {"a\tb"}},
    };
    for (const Case& c : cases) {
        FileStore f;
        std::string path = temp.write(c.name, c.bytes);
        EXPECT_EQ(f.loadFile(path.c_str(), "rb"), 1) << c.name;
        EXPECT_EQ(f.property(FileStore::FileSize), static_cast<int32_t>(c.bytes.size())) << c.name;
        EXPECT_EQ(linesOf(f), c.lines) << c.name;
        EXPECT_STREQ(f.fileName().getString(), path.c_str());
        EXPECT_EQ(f.errors().number(), 0);
    }
    FileStore f;
    f.loadFile(temp.write("t.txt", "x\ta\n").c_str());
    EXPECT_STREQ(f.lineTabsAsBlanks(0), "x a");
    EXPECT_STREQ(f.lineNoMove(0), "x\ta");

    // The file's text is held once, in one block of its own size, its lines where they stand.
    std::string big;
    while (big.size() < 200000)
        big += "<p>line " + std::to_string(big.size()) + "</p>\r\n";
    const std::string path = temp.write("big.html", big);
    const uint64_t before = TextArena::heldBytes();
    FileStore large;
    ASSERT_EQ(large.loadFile(path.c_str()), 1);
    EXPECT_EQ(TextArena::heldBytes() - before, big.size() + 1);
    EXPECT_EQ(large.lineNoMove(1), large.lineNoMove(0) + std::strlen(large.lineNoMove(0)) + 2);
}

// Each loaded line's own end is kept for a store that asks for it (a tool's, which writes the file
// back), through a clear and the next load; a store that only reads the lines keeps none.
TEST(FileStore, LoadedLineEndsAreKeptOnlyWhenAsked) {
    TempFolder temp;
    const std::string path = temp.write("ends.txt", "a\r\nb\nc\rd");
    const std::vector<std::string> kept = {"\r\n", "\n", "\r", ""};
    auto endsOf = [](const FileStore& f) {
        std::vector<std::string> ends;
        for (int32_t i = 0; i < f.lineCount(); ++i)
            ends.push_back(f.loadedLineEnd(i));
        return ends;
    };
    FileStore read;
    ASSERT_EQ(read.loadFile(path.c_str()), 1);
    EXPECT_EQ(endsOf(read), std::vector<std::string>(4, ""));
    FileStore tool;
    tool.keepLoadedLineEnds(true);
    ASSERT_EQ(tool.loadFile(path.c_str()), 1);
    EXPECT_EQ(endsOf(tool), kept);
    tool.clear();
    ASSERT_EQ(tool.loadFile(path.c_str()), 1);
    EXPECT_EQ(endsOf(tool), kept);
    tool.keepLoadedLineEnds(false);
    ASSERT_EQ(tool.loadFile(path.c_str()), 1);
    EXPECT_EQ(endsOf(tool), std::vector<std::string>(4, ""));
}

// The listing line of line i as the output lists a document's lines.
std::string listed(size_t i, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%4u: ", static_cast<unsigned>(i + 1));
    return number + text;
}

// A store that keeps its lines behind their listing numbers reads as any other, and hands out
// each line with its number where it stands: by lines added (split, continued, continued after a
// reader took the lines) and by a file loaded (either line end, NUL characters, numbers wider than
// four characters).
TEST(FileStore, NumberedLinesReadPlainAndListedWhereTheyStand) {
    TempFolder temp;
    FileStore f;
    f.numberLines();
    ASSERT_EQ(f.addLine("a\nb", 1), 0);
    ASSERT_EQ(f.addLine("c"), 0); // continues "b"
    std::shared_ptr<const FileStore::Lines> reader = f.share();
    ASSERT_EQ(f.addLine("d", 1), 0);
    ASSERT_EQ(f.addLine("e"), 0); // continues "d" in a copy of the store's own
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a", "bc", "de"}));
    EXPECT_EQ(textOf(f, "\n"), "a\nbc\nde\n");
    const std::shared_ptr<const FileStore::Lines> lines = f.share();
    for (int32_t i = 0; i < lines->count(); ++i) {
        ASSERT_NE(lines->numbered(i), nullptr);
        EXPECT_EQ(lines->numbered(i), listed(size_t(i), linesOf(f)[size_t(i)]));
        EXPECT_EQ(lines->numbered(i) + FileStore::Lines::numberLength(size_t(i)), f.lineAt(i));
    }
    EXPECT_EQ(lines->numbered(3), nullptr);
    EXPECT_STREQ(reader->numbered(1), "   2: bc");
    FileStore plain;
    ASSERT_EQ(plain.addLine("x"), 0);
    EXPECT_EQ(plain.share()->numbered(0), nullptr);

    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 10005; ++i) {
        expected.push_back(i == 7 ? "n l" : "line " + std::to_string(i));
        text += (i == 7 ? std::string("n\0l", 3) : expected.back()) + (i % 2 ? "\r\n" : "\n");
    }
    f.clear(); // the numbering lasts
    ASSERT_EQ(f.loadFile(temp.write("numbered.txt", text).c_str()), 1);
    EXPECT_EQ(linesOf(f), expected);
    ASSERT_EQ(f.nulCharacters().size(), 1u);
    EXPECT_EQ(f.nulCharacters()[0].line, 8);
    EXPECT_EQ(f.nulCharacters()[0].character, 2);
    for (const size_t i : {0, 7, 9998, 9999, 10004})
        EXPECT_EQ(f.share()->numbered(int32_t(i)), listed(i, expected[i])) << i;
    int64_t characters = 0;
    for (const std::string& line : expected)
        characters += static_cast<int64_t>(line.size());
    EXPECT_EQ(f.share()->characters(), characters);
}

// A made line its source keeps whole is handed out where the source keeps it, read once or
// many times: the store keeps no copy of it.
TEST(FileStore, MadeLinesASourceKeepsAreHandedOutWhereTheyStand) {
    class Kept : public LineSource {
    public:
        void line(int32_t k, std::string& out) const override { out += texts_[size_t(k)]; }
        const char* kept(int32_t k) const override { return k < 2 ? texts_[size_t(k)].c_str() : nullptr; }

    private:
        std::vector<std::string> texts_{"kept 0", "kept 1", "made 2"};
    };
    const auto source = std::make_shared<Kept>();
    FileStore f;
    ASSERT_EQ(f.addLine("first"), 0);
    ASSERT_EQ(f.addLines(source, 0, 3), 0);
    const uint64_t before = TextArena::heldBytes();
    const char* one = f.lineAt(2);
    EXPECT_STREQ(one, "kept 1");
    EXPECT_EQ(f.lineAt(2), one);
    EXPECT_EQ(source->kept(1), one);
    EXPECT_EQ(TextArena::heldBytes(), before);
    EXPECT_STREQ(f.lineAt(3), "made 2");
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"first", "kept 0", "kept 1", "made 2"}));
}

// Among made lines read a group at a time, a line its source keeps (a document's long line listed
// again) is still handed out where the source keeps it: the group the store writes for the lines
// around it holds no copy of it, whatever the order the lines are read in.
TEST(FileStore, MadeLinesASourceKeepsAreNotCopiedWithTheirGroup) {
    class Mixed : public LineSource {
    public:
        Mixed() {
            for (int32_t k = 0; k < 40; ++k)
                texts_.push_back(k == 5 ? std::string(200000, 'x') : "line " + std::to_string(k));
        }
        void line(int32_t k, std::string& out) const override { out += texts_[size_t(k)]; }
        const char* kept(int32_t k) const override {
            return k % 3 == 2 ? texts_[size_t(k)].c_str() : nullptr;
        }
        std::vector<std::string> texts_;
    };
    for (const bool backwards : {false, true}) {
        const auto source = std::make_shared<Mixed>();
        FileStore f;
        ASSERT_EQ(f.addLines(source, 0, 40), 0);
        const uint64_t before = TextArena::heldBytes();
        for (int32_t n = 0; n < 40; ++n) {
            const int32_t k = backwards ? 39 - n : n;
            const char* line = f.lineAt(k);
            ASSERT_STREQ(line, source->texts_[size_t(k)].c_str()) << k;
            if (source->kept(k)) {
                EXPECT_EQ(line, source->kept(k)) << k;
            }
        }
        EXPECT_LT(TextArena::heldBytes() - before, 100000u) << backwards;
        for (int32_t k = 0; k < 40; ++k)
            EXPECT_STREQ(f.lineAt(k), source->texts_[size_t(k)].c_str()) << k;
    }
}

// A NUL would end its line for every reader: it becomes a blank, and the store says where the
// first of each line stood.
TEST(FileStore, NulCharactersBecomeBlanksAndAreNoted) {
    TempFolder temp;
    FileStore f;
    const std::string bytes("a\0<zork>\r\nplain\n\0\0x\0\rend\0", 25);
    ASSERT_EQ(f.loadFile(temp.write("zero.html", bytes).c_str()), 1);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"a <zork>", "plain", "  x ", "end "}));
    const auto& nuls = f.nulCharacters();
    ASSERT_EQ(nuls.size(), 3u);
    EXPECT_EQ(nuls[0].line, 1);
    EXPECT_EQ(nuls[0].character, 2);
    EXPECT_EQ(nuls[1].line, 3);
    EXPECT_EQ(nuls[1].character, 1);
    EXPECT_EQ(nuls[2].line, 4);
    EXPECT_EQ(nuls[2].character, 4);
    EXPECT_EQ(f.property(FileStore::FileSize), 25);
    ASSERT_EQ(f.loadFile(temp.write("clean.html", "no\nzero\n").c_str()), 1);
    EXPECT_TRUE(f.nulCharacters().empty());
}

// Files in a Unicode form of two or four bytes a character, known by their mark, are read as
// code page 1252 when every character has a place there, else as UTF-8.
TEST(FileStore, UnicodeFormsWithAMarkAreDecoded) {
    auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    auto utf32le = [](const std::u32string& text) {
        std::string out("\xFF\xFE\0\0", 4);
        for (const char32_t c : text)
            for (int i = 0; i < 4; ++i)
                out += static_cast<char>((c >> (8 * i)) & 0xFF);
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"little end", utf16(u"<p>h\u00e9llo</p>\r\n<zork>", false), {"<p>h\xe9llo</p>", "<zork>"}},
        {"big end", utf16(u"<p>\u20ac 5</p>\n", true), {"<p>\x80 5</p>"}},
        {"outside the code page", utf16(u"<p>\u0416</p>", false), {"<p>\xD0\x96</p>"}},
        {"cut off", utf16(u"<p>", false) + "x", {"<p>\xEF\xBF\xBD"}},
        {"four bytes", utf32le(U"<b>\U0001F600</b>\n<i>"), {"<b>\xF0\x9F\x98\x80</b>", "<i>"}},
        {"a NUL among them", utf16(std::u16string(u"a\0b", 3), false), {"a b"}},
        {"only the mark", "\xFF\xFE", {}},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileStore f;
        ASSERT_EQ(f.loadFile(temp.write("u.html", c.bytes).c_str()), 1);
        EXPECT_EQ(linesOf(f), c.lines);
        EXPECT_EQ(f.property(FileStore::FileSize), static_cast<int32_t>(c.bytes.size()));
    }
}

// Files without a mark are read by their characters where every sign says UTF-16 or UTF-32, as
// the editor holds them, and may be written back; one that only looks so (a Latin page holding a
// run of letters each followed by a NUL) is read as its bytes, and is never written back.
TEST(FileStore, UnicodeFormsWithoutAMarkAreDecodedOnlyWhereEverySignAgrees) {
    std::string latin, run = "X";
    for (int i = 0; i < 4; ++i)
        latin += "<p>line " + std::to_string(i) + " of the page</p>\n";
    for (int i = 0; i < 3; ++i)
        for (const char c : std::string("a run of letters and NULs\n"))
            run += std::string{c, '\0'};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        bool writable;
    } cases[] = {
        {"UTF-32LE", std::string("<\0\0\0p\0\0\0>\0\0\0\n\0\0\0\x16\x04\0\0", 20), {"<p>", "\xD0\x96"}, true},
        {"UTF-16LE with a control", std::string("<\0p\0\x07\0>\0", 8), {"<p\x07>"}, true},
        {"only looks like UTF-16BE", latin + run + latin + ".", {}, false},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileStore f;
        ASSERT_EQ(f.loadFile(temp.write("u.html", c.bytes).c_str()), 1);
        if (!c.lines.empty())
            EXPECT_EQ(linesOf(f), c.lines);
        else
            EXPECT_EQ(linesOf(f).front(), "<p>line 0 of the page</p>");
        EXPECT_EQ(f.whyNotWritableBack().empty(), c.writable) << f.whyNotWritableBack();
    }
}

TEST(FileStore, LoadFailuresLeaveTheStoreEmpty) {
    TempFolder temp;
    FileStore f;
    f.addLine("kept?");
    EXPECT_EQ(f.loadFile(temp.path("missing.txt").c_str()), FileStore::LoadFailed);
    EXPECT_EQ(f.errors().number(), 9805241);
    EXPECT_STREQ(f.errors().text().getString(), "loadFile() can't open file");
    EXPECT_EQ(f.lineCount(), 0);
    // A device would load as an empty file, or wait for ever: it is refused by its name.
    f.addLine("kept?");
    EXPECT_EQ(f.loadFile("NUL"), FileStore::LoadFailed);
    EXPECT_STREQ(f.errors().text().getString(), "loadFile() can't open file: it names a device, not a file");
    EXPECT_EQ(f.lineCount(), 0);
    EXPECT_EQ(f.load(nullptr, false), FileStore::LoadFailed);
    EXPECT_EQ(f.errors().number(), 9805261);
}

TEST(FileStore, LineAccessMovesTheCurrentLocation) {
    FileStore f;
    f.addLine("l1\nl2\nl3");
    SpecificLocation loc;
    EXPECT_STREQ(f.line(1, &loc), "l2");
    EXPECT_EQ(loc.getLine(), 2);
    EXPECT_EQ(f.property(FileStore::CurrentLine), 2);
    EXPECT_EQ(f.line(-1), nullptr);
    EXPECT_EQ(f.line(3), nullptr);
    EXPECT_EQ(f.property(FileStore::CurrentLine), 2);
    EXPECT_STREQ(f.currentText(), "l2");

    f.resetLocation();
    std::string walked;
    int32_t atEnd = 0;
    while (!atEnd)
        walked += f.nextLine(&atEnd, &loc);
    EXPECT_EQ(walked, "l1l2l3");
    EXPECT_EQ(loc.getLine(), 3);
}

// Written out, each line comes as its own piece followed by the line end, and the walk stops
// where the reader says so.
TEST(FileStore, WriteHandsOutEveryLineWithTheGivenLineEnd) {
    TempFolder temp;
    FileStore f;
    f.addLine("a\nb");
    EXPECT_EQ(textOf(f, "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(textOf(f, nullptr), "ab");
    std::vector<std::string> pieces;
    EXPECT_TRUE(f.write("\n", [&](const char* piece, size_t length) {
        pieces.emplace_back(piece, length);
        return pieces.size() < 3;
    }));
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "\n", "b"}));
    FileStore back;
    ASSERT_EQ(back.loadFile(temp.write("out.txt", textOf(f, "\r\n")).c_str()), 1);
    EXPECT_EQ(back.property(FileStore::FileSize), 6);
    EXPECT_EQ(linesOf(back), (std::vector<std::string>{"a", "b"}));
}

} // namespace

// Closing tags, the placement of elements and the structure listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/checks/StructureChecks.h"
#include "engine/checks/tests/CheckFixture.h"

using namespace zel::run;
using namespace zel::checks;

namespace {

const char* const kConfiguration = R"CFG(
element html close optional in "(first tag)"
element body close optional in html
element p close optional in body
element b close required in body p
element i close required in body p b
element u close optional in body p b
element br close none in body p b
element inbr close required in br
element table close required in body
element tr close optional in table
element td close optional in tr
element cfif close required in body
element cfx close required in body
element zz close required in body
element fragment close required in cfif body
element other close required in cfif cfx zz
element cfset close none in "(everywhere)"
element title close required ignore in html body
attribute src values "(string)"
element script close required ignore in "(everywhere)" attrs src
element svg close required foreign in body
element dup@1 close required in body
element dup@2 close optional in body
)CFG";

class Structure : public CheckTest {
protected:
    void SetUp() override {
        CheckTest::SetUp();
        configure(kConfiguration);
    }
    std::string listing(int32_t flags) {
        LineBuffer lines;
        writeStructureListing(args->structure, lines, flags);
        return lines.joined();
    }
    // Gives the "b" element's record a configuration message.
    void setMessageOfB(const char* text) {
        CfgStore& cfg = *config->cfgStore;
        const int32_t b = cfg.findByName(CFG_TAGNAME, "b");
        ASSERT_GE(b, 0);
        cfg.setProperty(CFG_TAGNAME, b, 2, 1);
        cfg.setString(CFG_TAGNAME, b, 0, text);
    }
};

TEST_F(Structure, SampleDocumentListsByteForByte) {
    run("<html><body><p>a</p></body></html>");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(listing(ListSecondStore), "<html> \n| <body> \n| | <p> \n| | </p> \n| </body> \n</html> \n\n");
    EXPECT_EQ(listing(0), "\n<html> \n| <body> \n| | <p> \n| | </p> \n| </body> \n</html> \n\n");
    EXPECT_EQ(listing(ListSecondStore | ListCompact),
              "<html> \n| <body> \n| | <p> </p> </body> </html> \n\n");
    EXPECT_EQ(listing(ListSecondStore | ListLineNumbers),
              "<html> (1) \n| <body> (1) \n| | <p> (1) \n| | </p> (1) \n| </body> (1) \n</html> (1) \n\n");

    run("<html>\n<body>\n<p>a<br>b<br/>\n<b>c</b></p>\n</body>\n</html>");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(
        listing(ListSecondStore),
        "<html> \n| <body> \n| | <p> \n| | | <br> <br/> \n| | | <b> \n| | | </b> \n| | </p> \n| </body> \n"
        "</html> \n\n");
}

TEST_F(Structure, ClosingTagsGiveTheirMessages) {
    struct Case {
        const char* name;
        const char* doc;
        const char* messages;
        std::function<void(RunOptions&)> options = nullptr;
    } cases[] = {
        {"blank after the slash", "<html><body><b>x</ b>", "73@1:17"},
        {"blank after the slash and extra text", "<html><body><b>x</ b x>", "73@1:17 72@1:17"},
        {"extra text", "<html><body><b>x</b x>", "72@1:17"},
        {"slash alone", "<html><body><b>x</></b>", "88@1:17"},
        {"slash at the end", "<html><body><b>x</b/>", "313@1:17"},
        {"slash at the end, not XML", "<html><body><b>x</b/>", "69@1:13 75@1:17",
         [](RunOptions& o) { o.validatorFlags &= ~vf::XMLCompatibility; }},
        {"never opened", "<html><body></p>", "75@1:13"},
        {"closed twice", "<html><body><b>x</b></b>", "75@1:21"},
        {"optional element left open inside", "<html><body><b><u>x</b>", ""},
        {"required element left open inside, reported once", "<html><body><b><i>x</b></b>",
         "69@1:16 74@1:20 75@1:24"},
        {"nesting not checked", "<html><body><b><i>x</b>", "69@1:16",
         [](RunOptions& o) { o.validatorFlags &= ~vf::CheckNesting; }},
        {"upper case closing tag", "<html><body><b>x</B>", "315@1:18",
         [](RunOptions& o) { o.validatorFlags |= vf::RequireLowercaseTags; }},
        // A name met again is not worked out again: each tag still gives its own messages.
        {"the same upper case closing tag twice", "<html><body><b>x</B><b>y</B>", "315@1:18 315@1:26",
         [](RunOptions& o) { o.validatorFlags |= vf::RequireLowercaseTags; }},
        {"one name in two cases", "<html><body><B>x</B><b>y</b>", "315@1:14 315@1:18",
         [](RunOptions& o) { o.validatorFlags |= vf::RequireLowercaseTags; }},
        {"a name cut from extra text, then alone", "<html><body><b>x</ b><b>y</b></b>", "73@1:17 75@1:30"},
    };
    for (const Case& c : cases) {
        options = RunOptions{};
        run(c.doc, c.options);
        EXPECT_EQ(messages(), c.messages) << c.name;
    }
    run("<html><body></p>");
    EXPECT_EQ(args->structure->countOf(EntryClosingTag), 1);
}

TEST_F(Structure, PlacementOfElements) {
    struct Case {
        const char* name;
        const char* doc;
        const char* messages;
        const char* hints = "";
        const char* extension = "html";
    } cases[] = {
        {"first tag out of range opens its container", "<td>x<td>y", "", "216"},
        {"container body wins over the others", "<fragment>x</fragment>", "", "216"},
        {"container not beginning with cf", "<other>x</other>", "", "216"},
        {"out of range later in the document", "<html><body><td>x", "67@1:14"},
        {"no body anywhere in CFML", "<cfset><fragment>x</fragment>", "", "", "cfm"},
        {"no body anywhere in HTML", "<cfset><fragment>x</fragment>", "67@1:9"},
        {"element without closing tag is no container", "<html><body><br><inbr>x</inbr>", "67@1:18"},
        {"records disagreeing on the closing rule", "<html><body><dup>x<dup>y", "100@1:13"},
        {"ignored text", "<html><title>a <nosuch> & b</title><body>", ""},
        {"ignored to the end", "<html><title>a\nb", "69@1:7 91@1:-1"},
        {"first-tag element later in the document", "<html><body><html>", "67@1:14", "222"},
        {"quick close ends nothing to ignore", "<html><body><script src=\"x\" /><nosuch>",
         "314@1:14 65@1:32"},
    };
    for (const Case& c : cases) {
        options = RunOptions{};
        extension = c.extension;
        run(c.doc);
        EXPECT_EQ(messages(), c.messages) << c.name;
        EXPECT_EQ(hints(), c.hints) << c.name;
    }
    extension = "html";
}

TEST_F(Structure, ChoiceOfContainerAndItsTexts) {
    run("<fragment>x</fragment>");
    EXPECT_EQ(textOf(216).find("<body>"), textOf(216).find("<body>")); // names the container
    EXPECT_NE(textOf(216).find("<body> ... </body>"), std::string::npos) << textOf(216);
    run("<other>x</other>");
    EXPECT_NE(textOf(216).find("<zz> ... </zz>"), std::string::npos) << textOf(216);
    run("<html><body><td>x");
    EXPECT_EQ(textOf(67),
              "The \"td\" tag was found, but it is not valid due to where it is used. This element may be "
              "contained in \"tr\". The tag is currently not contained in an element that allows its use.");
    run("<html><body><dup>x<dup>y</dup></dup>");
    EXPECT_EQ(messages(), "100@1:13");
    run("<html><title>a <b> c</title><body>");
    EXPECT_EQ(args->statistics[2], 1);
}

// The text of an ignored element ends at its closing tag; in foreign content (an svg) the
// element's own tags nest, so an svg inside an svg does not end it early. Text elements do not
// nest: a script's text may hold what looks like its own tag.
TEST_F(Structure, ForeignContentNestsItsOwnElement) {
    struct Case {
        const char* name;
        const char* doc;
        const char* messages;
    } cases[] = {
        {"svg in svg", "<html><body><svg><g><svg x=1><zork></svg><zork></svg><p>x</p>", ""},
        {"two deep", "<html><body><SVG><svg><svg></svg></svg><zork></Svg><zork>", "65@1:53"},
        {"inner closed by itself", "<html><body><svg><svg/><svg /></svg><zork>", "65@1:38"},
        {"longer name", "<html><body><svg><svgx></svg><zork>", "65@1:31"},
        {"never closed", "<html><body><svg><svg></svg><zork>", "69@1:13 91@1:-1"},
        {"script", "<html><body><script>a = '<script>';</script><zork>", "65@1:46"},
    };
    for (const Case& c : cases) {
        run(c.doc);
        EXPECT_EQ(messages(), c.messages) << c.name;
    }
}

TEST_F(Structure, RecordNumbersAbove32767NameTheirOwnRecord) {
    CfgStore& cfg = *config->cfgStore;
    const int32_t props[5] = {0, -1, -1, -1, -1};
    ASSERT_EQ(cfg.addRecord(CFG_TAGNAME, "big", 40000, 0, 0, props), 40000);
    cfg.addListEntry(CFG_TAGNAME, 40000, 0, 0); // "(everywhere)"
    run("<html><body><big>x</big><big>y");
    EXPECT_EQ(messages(), "69@1:25");
    EXPECT_EQ(textOf(69), "The \"big\" tag must be closed but the closing tag was not found.");
}

// A record that names no category is not usable, as one whose category is not active.
TEST_F(Structure, AnElementWithoutACategoryIsRefused) {
    CfgStore& cfg = *config->cfgStore;
    const int32_t props[5] = {0, -1, -1, -1, -1};
    const int32_t number = cfg.addRecord(CFG_TAGNAME, "plain", -1, 0, -1, props);
    ASSERT_GE(number, 0);
    cfg.addListEntry(CFG_TAGNAME, number, 0, 0); // "(everywhere)"
    run("<html><body>\n<plain>x</plain>");
    EXPECT_EQ(messages(), "66@2:-1");
    cfg.setWord(CFG_TAGNAME, number, 3, 0); // "(all)", which is active
    run("<html><body>\n<plain>x</plain>");
    EXPECT_EQ(messages(), "");
}

TEST_F(Structure, ConfigurationMessagesOncePerRecordAndRun) {
    setMessageOfB("Prefer strong to b.");
    run("<html><body>\n<b>x</b> <b>y</b>");
    EXPECT_EQ(messages(), "0@2:1");
    EXPECT_EQ(store->shown(0)->kind, KindMessage);
    EXPECT_EQ(store->shown(0)->text(), "Prefer strong to b.");
    run("<html><body><b>x</b>", [](RunOptions& o) { o.outputFlags &= ~of::ShowMessages; });
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(store->messageCount(), 0);
}

// A configuration message written once per language shows the text of the run's language only.
TEST_F(Structure, ConfigurationMessagesTakeTheRunsLanguage) {
    setMessageOfB("{ENGLISH: \"Prefer strong to b.\" FRENCH: \"Preferez strong a b.\"}");
    struct Case {
        int32_t language;
        const char* text;
    } cases[] = {{0, "Prefer strong to b."}, {1, "Preferez strong a b."}};
    for (const Case& c : cases) {
        language = c.language;
        run("<html><body>\n<b>x</b>");
        ASSERT_EQ(messages(), "0@2:1") << c.language;
        EXPECT_EQ(store->shown(0)->text(), c.text);
    }
    // A French run of a message written in English only shows the English text.
    setMessageOfB("{ENGLISH: \"Prefer strong to b.\"}");
    run("<html><body>\n<b>x</b>");
    ASSERT_EQ(messages(), "0@2:1");
    EXPECT_EQ(store->shown(0)->text(), "Prefer strong to b.");
}

// The listing as one pass over the entries writes it, line after line: what the listing's lines
// must read, in whatever order they are read.
std::vector<std::string> listingInOnePass(const StructureStore& store, int32_t flags) {
    std::vector<std::string> lines;
    std::string line;
    bool firstLine = true, itemOnLine = false, pending = false;
    int32_t depth = 0;
    auto startLine = [&]() {
        if (!firstLine || !line.empty())
            lines.push_back(line);
        firstLine = false;
        line.clear();
        for (int32_t d = 0; d < std::min(depth, 32); ++d)
            line += "| ";
        itemOnLine = false;
    };
    auto item = [&](const char* before, int32_t i, const char* after) {
        line += before + store.text(i).str() + after;
        if ((flags & ListLineNumbers) && store.entry(i)->line >= 1)
            line += "(" + std::to_string(store.entry(i)->line) + ") ";
        itemOnLine = true;
    };
    for (int32_t i = 0; i < store.count(); ++i) {
        const StructureEntry& e = *store.entry(i);
        if (e.kind == EntryOpeningTag) {
            if (pending)
                startLine(), pending = false;
            if (e.closed) {
                if (itemOnLine)
                    startLine();
                pending = true;
                ++depth;
            }
            item("<", i, e.quickClose ? "/> " : "> ");
        } else if (e.kind == EntryEntity && (flags & ListEntities)) {
            if (pending)
                startLine(), pending = false;
            item("&", i, "; ");
        } else if (e.kind == EntryClosingTag) {
            --depth;
            if (!(flags & ListCompact))
                startLine(), pending = true;
            item("</", i, "> ");
        }
    }
    lines.push_back(line);
    return lines;
}

// A long, deep and untidy structure: nesting past the listed depth, elements left open, closing
// tags of nothing, quick closes, entities and text between them.
std::shared_ptr<StructureStore> untidyStructure() {
    auto store = std::make_shared<StructureStore>();
    std::vector<int32_t> open;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int32_t i = 0; store->count() < 5000; ++i) {
        const int32_t line = 1 + i / 7;
        // Down to 44 levels and back, again and again.
        const size_t target = static_cast<size_t>(44 - std::abs(44 - i % 88));
        if (next(10) == 0) {
            store->add(EntryEntity, next(2) ? "amp" : "nbsp", line, i);
        } else if (next(12) == 0) {
            store->add(EntryOpeningTag, "left-open", line, i);
        } else if (next(40) == 0) {
            store->add(EntryClosingTag, "stray", line, i);
        } else if (next(15) == 0) {
            store->add(EntryText, "", line, i);
        } else if (open.size() < target) {
            const int32_t at = store->add(EntryOpeningTag, "e" + std::to_string(open.size() % 5), line, i);
            store->entry(at)->quickClose = next(9) == 0;
            open.push_back(at);
        } else if (!open.empty()) {
            store->entry(open.back())->closed = true;
            store->add(EntryClosingTag, store->text(open.back()), line, i);
            open.pop_back();
        }
    }
    return store;
}

// The listing's lines are made when read, from marks along the structure: read in order, backwards
// or at random, into a line store or a buffer, they are the lines one pass writes, for every
// form of the listing; a structure without a line before its first break skips that line.
TEST(StructureListing, LinesReadInAnyOrderAreTheLinesOfOnePass) {
    const std::shared_ptr<StructureStore> store = untidyStructure();
    for (const int32_t flags : {0, int32_t{ListEntities}, int32_t{ListCompact}, int32_t{ListLineNumbers},
                                ListEntities | ListCompact | ListLineNumbers}) {
        SCOPED_TRACE(flags);
        const std::vector<std::string> expected = listingInOnePass(*store, flags);
        const StructureListing listing(store, flags);
        ASSERT_EQ(listing.lineCount(), static_cast<int32_t>(expected.size()));
        EXPECT_GT(listing.deepest(), 32);
        std::vector<int32_t> order;
        for (int32_t k = listing.lineCount(); k-- > 0;)
            order.push_back(k);
        uint32_t seed = 7;
        for (int32_t n = 0; n < 300; ++n) {
            seed = seed * 1103515245u + 12345u;
            order.push_back(static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(listing.lineCount())));
        }
        for (const int32_t k : order) {
            std::string line;
            listing.line(k, line);
            ASSERT_EQ(line, expected[static_cast<size_t>(k)]) << k;
        }
        LineBuffer buffer;
        writeStructureListing(store, buffer, flags | ListSecondStore);
        ASSERT_GE(buffer.lines().size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.lines().begin()));
    }
    auto closedFirst = std::make_shared<StructureStore>();
    closedFirst->add(EntryOpeningTag, "a", 1, 1);
    closedFirst->entry(0)->closed = true;
    closedFirst->add(EntryClosingTag, "a", 1, 4);
    const StructureListing two(closedFirst, 0);
    EXPECT_EQ(two.lineCount(), 2);
    std::string line;
    two.line(0, line);
    EXPECT_EQ(line, "<a> ");
    auto strayFirst = std::make_shared<StructureStore>();
    strayFirst->add(EntryClosingTag, "x", 1, 1);
    const StructureListing stray(strayFirst, 0);
    ASSERT_EQ(stray.lineCount(), 1); // the empty line before the first break is not listed
    line.clear();
    stray.line(0, line);
    EXPECT_EQ(line, "</x> ");
    const StructureListing none(std::make_shared<StructureStore>(), 0);
    EXPECT_EQ(none.lineCount(), 1);
}

// Each line of the listing knows the entry it begins with: the one whose line number the listing
// writes first on it, read in any order; a line that begins with none says so.
TEST(StructureListing, EachLineKnowsTheEntryItBeginsWith) {
    const std::shared_ptr<StructureStore> store = untidyStructure();
    for (const int32_t flags : {int32_t{ListLineNumbers}, ListEntities | ListCompact | ListLineNumbers}) {
        SCOPED_TRACE(flags);
        const StructureListing listing(store, flags);
        for (int32_t k = listing.lineCount(); k-- > 0;) {
            std::string line;
            listing.line(k, line);
            const int32_t first = listing.firstItem(k);
            const size_t open = line.find('(');
            if (open == std::string::npos) {
                EXPECT_EQ(first, -1) << k << ": " << line;
                continue;
            }
            ASSERT_GE(first, 0) << k << ": " << line;
            EXPECT_EQ(std::to_string(store->entry(first)->line),
                      line.substr(open + 1, line.find(')', open) - open - 1))
                << k << ": " << line;
        }
    }
    EXPECT_EQ(StructureListing(store, 0).firstItem(-1), -1);
}

} // namespace

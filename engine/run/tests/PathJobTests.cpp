// Path resolution, the tool jobs, the output file with its backup and the completion step, as
// the editor reaches them through ZELRunJob.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/JobClass.h"
#include "engine/OptionBits.h"
#include "engine/ResultClass.h"
#include "engine/config/CfgStore.h"
#include "engine/include/ZelValidator.h"
#include "engine/run/DateTime.h"
#include "engine/run/PathJobs.h"
#include "engine/run/PathResolve.h"
#include "engine/run/RunOptions.h"
#include "engine/tests/EngineFixture.h"
#include "framework/core/SafeSave.h"

using namespace zel::run;

namespace {

namespace gb = zel::bits::general;
namespace tb = zel::bits::tools;

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(PathResolve, ResolvesRelativePathsAgainstADocument) {
    using namespace pathflag;
    struct Case {
        const char *base, *relative;
        int32_t flags;
        const char* result;
        int32_t code;
    } cases[] = {
        {"C:\\a\\b\\page.html", "..\\x.html", Backslash | BaseIsFile, "C:\\a\\x.html", 0},
        {"C:\\a\\b\\page.html", "..\\..\\..\\x.html", Backslash | BaseIsFile, "", -1},
        {"C:\\a\\b\\page.html", "inc/head.tpl", BaseIsFile | SlashesToBackslash, "C:\\a\\b\\inc\\head.tpl",
         0},
        {"C:\\a\\b\\page.html", ".\\x.html", Backslash | BaseIsFile, "C:\\a\\b\\x.html", 0},
        {"C:\\a\\b\\", "x.html", Backslash | BaseIsFile, "C:\\a\\b\\x.html", 0},
        {"C:\\a\\b\\page.html", "\\top.html", Backslash | BaseIsFile, "C:\\top.html", 0},
        {"C:\\a\\b\\page.html", "D:\\other\\x.html", Backslash | BaseIsFile, "D:\\other\\x.html", 0},
        {"http://h/a/b.html", "c/d.html", Slash | BaseIsFile, "http://h/a/c/d.html", 0},
        {"http://h/a/b.html", "#top", Slash | BaseIsFile | FragmentOfBase, "http://h/a/b.html#top", 0},
        {"http://h/a/b.html", "x.html", NoDriveGivesBase, "http://h/a/b.html", 0},
        {"C:\\a", "x", BaseIsFile, "", -2},
    };
    for (const Case& c : cases) {
        int32_t code = 99;
        EXPECT_EQ(resolvePath(c.base, c.relative, c.flags, code), c.result) << c.base << " + " << c.relative;
        EXPECT_EQ(code, c.code) << c.base << " + " << c.relative;
    }
}

TEST(PathResolve, NormalisesAndCutsAddresses) {
    int32_t code = 9;
    EXPECT_EQ(normalisePath("/a/./b/../c.html", 2, code), "/a/c.html");
    EXPECT_EQ(code, 0);
    normalisePath("C:\\..\\x", 1, code);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(normalisePath("a/b", 3, code), "");
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(hasDriveOrScheme("  C:\\x"));
    EXPECT_TRUE(hasDriveOrScheme("mailto:x@y"));
    EXPECT_FALSE(hasDriveOrScheme("a/b:c"));
    EXPECT_EQ(stripFragment("a/b.html#top"), "a/b.html");
    EXPECT_EQ(stripFragment("a#b/c.html"), "a#b/c.html");
    EXPECT_EQ(fileOfAddress("http://h/a/b.cgi?x=1#f", 0), "b.cgi");
    EXPECT_EQ(fileOfAddress("http://h/a/b.html#f", 2), "b.html");
    EXPECT_EQ(fileOfAddress("http://h/a/b.html#f", 0), "b.html#f");
}

TEST(PathTools, TagCaseChangesNamesOnlyAcrossLines) {
    const std::vector<std::string> in = {
        "<P Class=Big TITLE='Keep Me'>Some Text<!-- Keep <B>",
        "Me --><A",
        "HREF=\"Foo.HTML\" Target = _Top>x</A><?php Echo ?><!DOCTYPE Html>",
    };
    const std::vector<std::string> lower = convertTagCase(in, TagCase::Lower);
    EXPECT_EQ(lower, (std::vector<std::string>{
                         "<p class=Big title='Keep Me'>Some Text<!-- Keep <B>",
                         "Me --><a",
                         "href=\"Foo.HTML\" target = _Top>x</a><?php Echo ?><!DOCTYPE Html>",
                     }));
    EXPECT_EQ(convertTagCase(in, TagCase::Upper)[0], "<P CLASS=Big TITLE='Keep Me'>Some Text<!-- Keep <B>");
}

// A line end is a blank to the tag-case tools: splitting a tag at a blank or beside an "=" must
// convert exactly what the unsplit line converts, and never a quoted value.
TEST(PathTools, TagCaseGivesTheSameResultWhereverATagIsSplit) {
    const std::string one = "<A Href=\"Foo Bar.html\" Title = 'Keep This Value' Class=Big>x</A> <P Id=\"Q\">";
    const std::string upper =
        "<A HREF=\"Foo Bar.html\" TITLE = 'Keep This Value' CLASS=Big>x</A> <P ID=\"Q\">";
    ASSERT_EQ(convertTagCase({one}, TagCase::Upper), std::vector<std::string>{upper});
    for (size_t at = 1; at < one.size(); ++at) {
        const auto breakable = [](char c) { return c == ' ' || c == '='; };
        if (!breakable(one[at - 1]) && !breakable(one[at]))
            continue;
        const std::vector<std::string> out =
            convertTagCase({one.substr(0, at), one.substr(at)}, TagCase::Upper);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0] + out[1], upper) << "split before " << at << ": " << one.substr(at);
    }
}

TEST(PathTools, TagCaseKeepsValuesThatBeginOnTheNextLine) {
    struct Case {
        std::vector<std::string> in, lower;
    } cases[] = {
        // The quote that opens the value starts the next line.
        {{"<P TITLE=", "\"Keep This Value\" CLASS=X><A HREF=\"Foo Bar.html\">"},
         {"<p title=", "\"Keep This Value\" class=X><a href=\"Foo Bar.html\">"}},
        // Blank lines and indentation between "=" and the value.
        {{"<IMG SRC =", "", "   'Big Picture.PNG'", "  ALT=\"A > B\">"},
         {"<img src =", "", "   'Big Picture.PNG'", "  alt=\"A > B\">"}},
        // A quoted value spanning lines.
        {{"<A TITLE=\"One", "Two ' Three\" NAME=Q>"}, {"<a title=\"One", "Two ' Three\" name=Q>"}},
        // An unquoted value ends at the line's end; the next line holds names again.
        {{"<A HREF=Page.HTML", "TARGET=_Top>"}, {"<a href=Page.HTML", "target=_Top>"}},
        // An "=" with no value before the tag's end.
        {{"<A HREF=", ">Text<B>"}, {"<a href=", ">Text<b>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertTagCase(c.in, TagCase::Lower), c.lower) << c.in[0];
}

TEST(PathTools, StripTagsKeepsTheTextBetweenThem) {
    const std::vector<std::string> in = {"<p title=\"a > b\">One <b>two</b><!-- gone",
                                         "still gone --> three <a", "href=x>four</a>"};
    EXPECT_EQ(stripTags(in), (std::vector<std::string>{"One two", " three ", "four"}));
}

// Only tags change: the code of scripts and style sheets, a "<" in text and everything after a
// stray quote in a tag stay as written, and strip keeps them as text.
TEST(PathTools, TagToolsLeaveScriptsStylesAndTextAlone) {
    struct Case {
        const char* what;
        std::vector<std::string> in, lower, stripped;
    } cases[] = {
        {"a comparison in a script",
         {"<SCRIPT Type=\"text/javascript\">if (count<Max) { Total = 'A'; }", "for (I=0; I<N.Length; I++) {}",
          "</SCRIPT><P>Hello There</P>"},
         {"<script type=\"text/javascript\">if (count<Max) { Total = 'A'; }", "for (I=0; I<N.Length; I++) {}",
          "</script><p>Hello There</p>"},
         {"if (count<Max) { Total = 'A'; }", "for (I=0; I<N.Length; I++) {}", "Hello There"}},
        {"markup written by a script",
         {"<Script>H = \"<SPAN Class='X'>\" + A + \"</SPAN>\";</Script >"},
         {"<script>H = \"<SPAN Class='X'>\" + A + \"</SPAN>\";</script >"},
         {"H = \"<SPAN Class='X'>\" + A + \"</SPAN>\";"}},
        {"a style sheet",
         {"<STYLE>", "#Sponsors > A { Width:80%; }", "</STYLE><B>X</B>"},
         {"<style>", "#Sponsors > A { Width:80%; }", "</style><b>X</b>"},
         {"", "#Sponsors > A { Width:80%; }", "X"}},
        {"a stray doubled quote",
         {"<P Class=\"A\"\">Hello There <I>Now</I>", "<Script>Say(\"Hi There\")</Script>"},
         {"<p class=\"A\"\">Hello There <i>Now</i>", "<script>Say(\"Hi There\")</script>"},
         {"Hello There Now", "Say(\"Hi There\")"}},
        {"a quote that does not follow \"=\"",
         {"<P 'Odd Title=X>Keep This</P>"},
         {"<p 'odd title=X>Keep This</p>"},
         {"Keep This"}},
        {"a \"<\" in text",
         {"<P>A < B and C<=D, X <", "Y</P>"},
         {"<p>A < B and C<=D, X <", "Y</p>"},
         {"A < B and C<=D, X <", "Y"}},
        {"a self-closed script and a word that begins like one",
         {"<SCRIPT Src=\"A.js\" /><P>Text</P><Scripts>Keep</Scripts>"},
         {"<script src=\"A.js\" /><p>Text</p><scripts>Keep</scripts>"},
         {"TextKeep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convertTagCase(c.in, TagCase::Lower), c.lower);
        EXPECT_EQ(stripTags(c.in), c.stripped);
    }
}

// Every element whose contents are text keeps them as written under both tools: sample markup in
// a form's box or a title, and a quote in it, is what the reader sees.
TEST(PathTools, TagToolsLeaveTheTextOfEveryRawTextElementAlone) {
    for (const char* element :
         {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "PlainText"}) {
        SCOPED_TRACE(element);
        const std::string open = std::string("<") + element + " Class=X>";
        const std::string close = std::string("</") + element + ">";
        const std::vector<std::string> in = {open + "<B>Keep</b> \"this <I>", "<!-- and this",
                                             close + "<P>After</P>"};
        const bool plain = std::string(element) == "PlainText";
        std::string name = element;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::vector<std::string> lower = convertTagCase(in, TagCase::Lower);
        const std::string openLower = "<" + name + " class=X>", closeLower = "</" + name + ">";
        // Plaintext never ends: its "end tag" and all after it are text too.
        EXPECT_EQ(lower, (std::vector<std::string>{openLower + in[0].substr(open.size()), in[1],
                                                   plain ? in[2] : closeLower + "<p>After</p>"}));
        EXPECT_EQ(stripTags(in),
                  (std::vector<std::string>{in[0].substr(open.size()), in[1], plain ? in[2] : "After"}));
    }
}

// A markup that never ends (a quote never closed, a comment never ended) leaves the tools unable to
// tell where it ends: from its "<" on the lines stay as written, and the lines before it are done.
TEST(PathTools, TagToolsLeaveAMarkupThatNeverEndsAsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> in, lower, stripped;
    } cases[] = {
        {"a stray quote",
         {"<B>Bold</B>", "<P>One <P Title=\"stray>Quoted Text <B>after</B> stray</P>", "<!-- A Comment -->",
          "    <DIV>indented four</DIV>", "Plain Text", "</Body>"},
         {"<b>Bold</b>", "<p>One <P Title=\"stray>Quoted Text <B>after</B> stray</P>", "<!-- A Comment -->",
          "    <DIV>indented four</DIV>", "Plain Text", "</Body>"},
         {"Bold", "One <P Title=\"stray>Quoted Text <B>after</B> stray</P>", "<!-- A Comment -->",
          "    <DIV>indented four</DIV>", "Plain Text", "</Body>"}},
        {"a comment never ended",
         {"<P>Text</P><!-- open", "<B>x</B>"},
         {"<p>Text</p><!-- open", "<B>x</B>"},
         {"Text<!-- open", "<B>x</B>"}},
        {"a stray quote closed by the quote of a value two lines later",
         {"<P Title=\"Stray>Text", "<B>Bold</B>", "<IMG SRC=\"A.GIF\">", "<P>After"},
         {"<P Title=\"Stray>Text", "<B>Bold</B>", "<IMG SRC=\"A.GIF\">", "<P>After"},
         {"<P Title=\"Stray>Text", "<B>Bold</B>", "<IMG SRC=\"A.GIF\">", "<P>After"}},
        {"a quoted value over lines still ends",
         {"<A Title=\"One", "Two\">Link</A>"},
         {"<a title=\"One", "Two\">Link</a>"},
         {"", "Link"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convertTagCase(c.in, TagCase::Lower), c.lower);
        EXPECT_EQ(stripTags(c.in), c.stripped);
    }
}

// A CDATA section is text whatever it holds (strip takes its markers only), and "<textarea/>" is read as a
// browser reads it, as the start of a text box whose text runs to its end tag; without an end tag after it,
// as closed.
TEST(PathTools, TagToolsLeaveCDataAndTheTextAfterASelfClosedTextAreaAlone) {
    struct Case {
        const char* what;
        std::vector<std::string> in, lower, stripped;
    } cases[] = {
        {"a CDATA section over lines",
         {"<P>One<![CDATA[ if (A<B && C>D) <B>Keep</B>", "<I>This</I> ]]><B>Two</B>"},
         {"<p>One<![CDATA[ if (A<B && C>D) <B>Keep</B>", "<I>This</I> ]]><b>Two</b>"},
         {"One if (A<B && C>D) <B>Keep</B>", "<I>This</I> Two"}},
        {"a self-closed text area with its end tag after it",
         {"<TEXTAREA/><B>Keep</B> \"This", "</TEXTAREA><B>After</B>"},
         {"<textarea/><B>Keep</B> \"This", "</textarea><b>After</b>"},
         {"<B>Keep</B> \"This", "After"}},
        {"a self-closed text area without one",
         {"<TEXTAREA Name=X /><B>Bold</B>"},
         {"<textarea name=X /><b>Bold</b>"},
         {"Bold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convertTagCase(c.in, TagCase::Lower), c.lower);
        EXPECT_EQ(stripTags(c.in), c.stripped);
    }
}

// The inserters' capitals: names only, read across the whole snippet.
TEST(PathTools, CapitalsOfASnippetAreItsNamesOnly) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<html lang=\"en\">", "<HTML LANG=\"en\">"},
        {"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
         "<META NAME=\"viewport\" CONTENT=\"width=device-width, initial-scale=1\">"},
        {"&amp;", "&amp;"},
        {"<p>text &nbsp; more</p>", "<P>text &nbsp; more</P>"},
        {"<!-- note -->", "<!-- note -->"},
        {"<!DOCTYPE html>\r\n<html>\r\n<title>x</title>", "<!DOCTYPE html>\r\n<HTML>\r\n<TITLE>x</TITLE>"},
        {"<a href=x.html target=_top>", "<A HREF=x.html TARGET=_top>"},
        {"<meta http-equiv=\"Content-Style-Type\" content=\"text/css2\">",
         "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css2\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zel::text::markupNamesInCapitals(c.in), c.out) << c.in;
}

// In Shift_JIS, Big5 and GBK the second byte of a character may be an ASCII letter: a name holding
// such a character keeps every byte under both cases and as a snippet in capitals, and the names
// beside it still change.
TEST(PathTools, TagCaseLeavesNamesWithCharactersOfSeveralBytesWhole) {
    const struct {
        const char *set, *in, *upper, *lower;
    } cases[] = {
        {"shift_jis", "<p \x83\x41x=1 Id=2>\x82\x61</p>", "<P \x83\x41x=1 ID=2>\x82\x61</P>",
         "<p \x83\x41x=1 id=2>\x82\x61</p>"},
        {"big5", "<p \xA4\x61 Class=a>", "<P \xA4\x61 CLASS=a>", "<p \xA4\x61 class=a>"},
        {"gbk", "<Div \x81\x41\x81\x62>", "<DIV \x81\x41\x81\x62>", "<div \x81\x41\x81\x62>"},
        {"utf-8", "<caf\xC3\xA9 Lang=x>", "<caf\xC3\xA9 LANG=x>", "<caf\xC3\xA9 lang=x>"},
    };
    using zel::text::TagCase;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(zel::text::convertTagCase({c.in}, TagCase::Upper), std::vector<std::string>{c.upper});
        EXPECT_EQ(zel::text::convertTagCase({c.in}, TagCase::Lower), std::vector<std::string>{c.lower});
        EXPECT_EQ(zel::text::markupNamesInCapitals(c.in), c.upper);
    }
}

class PathJobs : public EngineTest {
protected:
    int32_t options = -1;
    TempFolder temp;

    void SetUp() override {
        EngineTest::SetUp();
        options = newOptionsWithDefaults();
        ConfigClass* o = optionsObject(options);
        for (const char* name : {"p", "html", "body"}) {
            const int32_t props[5] = {1, -1, -1, -1, -1};
            const int32_t number = o->cfgStore->addRecord(CFG_TAGNAME, name, -1, 0, 0, props);
            o->cfgStore->addListEntry(CFG_TAGNAME, number, 0, 0);
        }
        auto& seams = dateTimeSeams();
        seams.formatDate = [](const SYSTEMTIME&, const char*, std::string& out) {
            out = "Friday, May 17, 2024";
            return true;
        };
    }
    void TearDown() override {
        resetDateTimeSeams();
        EngineTest::TearDown();
    }
    int32_t newJob(const std::string& doc, int32_t type, const std::string& name) {
        const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
        ZELSetInteger(job, ZELID_JOB_TYPE, type);
        for (const std::string& line : documentLines(doc))
            ZELSetString(job, ZELID_JOB_ADDPATH, line.c_str());
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
        ZELSetString(job, ZELID_JOB_INPUT, name.c_str());
        return job;
    }
    static std::string lines1(int32_t results) {
        std::string text;
        for (int32_t i = 0; i < ZELGetIntegerEZ(results, ZELID_RESULT_LINES1); ++i)
            text += std::string(ZELGetString2(results, ZELID_RESULT_LINE1, i)) + "\n";
        return text;
    }
};

TEST_F(PathJobs, PathJobsWriteTheirLinesAndKeepABackupWhenAsked) {
    const std::string out = temp.path("page.html");
    for (int round = 0; round < 2; ++round) {
        const int32_t job = newJob(round == 0 ? "<P>One" : "<P>Two", 2, out);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT | ZEL_JOB_INPUTISFILE, 0);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
        ZELSetString(job, ZELID_JOB_OUTPUTFILE, out.c_str());
        optionsObject(options)->tools.Flags40 = round == 0 ? 0 : tb::ToolsCreateBAKFiles;
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        EXPECT_EQ(lines1(results), round == 0 ? "<p>One\n" : "<p>Two\n");
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0);
        EXPECT_EQ(readFileBytes(out), round == 0 ? "<p>One\r\n" : "<p>Two\r\n");
    }
    EXPECT_EQ(readFileBytes(out + ".bak"), "<p>One\r\n");

    // Without the option no backup is made, and a ".bak" file that stands there, the user's or an
    // earlier run's, stays as it is.
    optionsObject(options)->tools.Flags40 = 0;
    const int32_t job = newJob("x", 5, out);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
    ZELSetString(job, ZELID_JOB_OUTPUTFILE, out.c_str());
    ZELSetInteger(job, ZELID_JOB_LINEEND, 2);
    ASSERT_GE(ZELRunJob(nullptr, options, job, 0), 0);
    EXPECT_EQ(readFileBytes(out), "x\n");
    EXPECT_EQ(readFileBytes(out + ".bak"), "<p>One\r\n");
}

// The fault: a job that asked for its output file came back as a success with no file written.
TEST_F(PathJobs, OutputThatCannotBeWrittenIsReportedInTheResults) {
    const std::string good = temp.path("report.txt");
    const std::string bad = temp.path("no such folder\\report.txt");
    for (const std::string& name : {good, bad}) {
        const int32_t job = newJob("<p>text", ZEL_JOBTYPE_VALIDATE, "page.html");
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
        ZELSetString(job, ZELID_JOB_OUTPUTFILE, name.c_str());
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        if (name == good) {
            EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0);
            EXPECT_NE(readFileBytes(good).find("0 errors"), std::string::npos) << readFileBytes(good);
            EXPECT_TRUE(recordedBoxes().empty());
        } else {
            EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 1);
            EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_STATUS, 2), 1);
            const BoxRecord box = onlyBox();
            EXPECT_EQ(box.caption, "Orvalent: Error Opening Output File");
            EXPECT_EQ(box.text, "There was an error opening the output file \"" + bad +
                                    "\": the folder does not exist. Orvalent cannot continue with this "
                                    "operation.");
            EXPECT_FALSE(exists(bad));
        }
    }
}

// A tool's output over its own page with a backup: a disk that fills up at any byte leaves the
// page and the earlier backup as they were, and the box says the disk is full. A run cut off at
// any step of the write (as a killed program stops) leaves a whole text of the page on disk, and
// the next run settles what it left by itself, keeping the newest whole text, and writes: an
// output file is never blocked until someone opens it.
TEST_F(PathJobs, ToolOutputOverItsPageIsWholeWhateverStopsIt) {
    const std::string page = temp.path("conv.html"), bak = page + ".bak";
    const std::string before = "<P>Old text\r\n<P>Second line\r\n";
    const std::string after = "<p>Old text\r\n<p>Second line\r\n";
    auto prepare = [&] {
        std::ofstream(page, std::ios::binary) << before;
        std::ofstream(bak, std::ios::binary) << "the backup before";
    };
    auto convert = [&] {
        const int32_t job = newJob("<P>Old text\n<P>Second line", 2, page);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
        ZELSetString(job, ZELID_JOB_OUTPUTFILE, page.c_str());
        optionsObject(options)->tools.Flags40 = tb::ToolsCreateBAKFiles;
        return ZELRunJob(nullptr, options, job, 0);
    };
    for (int64_t byte : {int64_t(0), int64_t(10), int64_t(before.size()), int64_t(before.size() + 5)}) {
        prepare();
        recordedBoxes().clear();
        TSaveSeam seam;
        seam.BytesLeft = byte;
        int32_t results = 0;
        {
            TSaveSeamScope useSeam(seam);
            results = convert();
        }
        ASSERT_GE(results, 0);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 1) << byte;
        EXPECT_EQ(readFileBytes(page), before) << byte;
        EXPECT_EQ(readFileBytes(bak), "the backup before") << byte;
        const BoxRecord box = onlyBox();
        EXPECT_EQ(box.caption, "Orvalent: Error Writing Output File");
        EXPECT_NE(
            box.text.find(": the disk is full. The file and its backup were left as they were. Orvalent "
                          "cannot continue with this operation."),
            std::string::npos)
            << box.text;
        EXPECT_FALSE(FindSaveLeftovers(page).Any()) << byte;
    }
    for (TSaveStep step :
         {TSaveStep::CopyMade, TSaveStep::NewWritten, TSaveStep::BackupInPlace, TSaveStep::Ended}) {
        prepare();
        TSaveSeam seam;
        seam.OnStep = [step](TSaveStep reached) { return reached != step; };
        {
            TSaveSeamScope useSeam(seam);
            ASSERT_GE(convert(), 0);
        }
        const std::string now = readFileBytes(page);
        EXPECT_TRUE(now == before || now == after) << SaveStepName(step);
        const std::string backup = readFileBytes(bak);
        EXPECT_TRUE(backup == "the backup before" || backup == before) << SaveStepName(step);
        ASSERT_TRUE(FindSaveLeftovers(page).Any()) << SaveStepName(step);

        // The next run: the newest whole text the cut run left is the one its backup takes.
        recordedBoxes().clear();
        const int32_t results = convert();
        ASSERT_GE(results, 0);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0) << SaveStepName(step);
        EXPECT_TRUE(recordedBoxes().empty()) << SaveStepName(step);
        EXPECT_EQ(readFileBytes(page), after);
        EXPECT_EQ(readFileBytes(bak), step >= TSaveStep::NewWritten ? after : before) << SaveStepName(step);
        EXPECT_FALSE(FindSaveLeftovers(page).Any()) << SaveStepName(step);
    }
}

// A tool run on a file reads the file it writes over. Where the last write of that file was cut
// off while the new text went into the file itself (a disk without links, or a page another
// program holds), the file holds a text that no mark of the cut write knows: it may be another
// program's. The tool does not settle that for the user: it refuses, says that the file is to be
// opened in the editor first, and changes nothing. Once the editor has settled it (the text the
// file held kept whole beside it), the tool reads the whole text the file keeps, and the text
// before the cut write is kept whole in its backup. The output may name the file the job reads
// under another spelling.
TEST_F(PathJobs, AToolReadsTheWholeTextOfAFileWhoseLastWriteWasCut) {
    const std::string page = temp.path("conv.html"), bak = page + ".bak";
    ASSERT_TRUE(CreateDirectoryA(temp.path("sub").c_str(), nullptr));
    std::string before, after;
    for (int i = 0; i < 200; ++i) {
        before += "<P>Line " + std::to_string(i) + " of the page\n";
        after += "<P>Line " + std::to_string(i) + " of the page\r\n";
    }
    for (const std::string& output : {std::string(), temp.path("sub") + "\\..\\conv.html"})
        for (bool backup : {true, false}) {
            SCOPED_TRACE("output \"" + output + "\"");
            std::ofstream(page, std::ios::binary | std::ios::trunc) << before;
            std::remove(bak.c_str());
            optionsObject(options)->tools.Flags40 = backup ? tb::ToolsCreateBAKFiles : 0;
            auto convert = [&](const std::string& outputName) {
                const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
                ZELSetInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_COPY);
                ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
                ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
                ZELSetString(job, ZELID_JOB_INPUT, page.c_str());
                if (!outputName.empty())
                    ZELSetString(job, ZELID_JOB_OUTPUTFILE, outputName.c_str());
                return ZELRunJob(nullptr, options, job, 0);
            };
            {
                // Cut off halfway through the new text, written into the file itself.
                TSaveSeam seam;
                seam.NoLinks = true;
                seam.BytesLeft = int64_t(before.size() + after.size() / 2);
                seam.StopAtLimit = true;
                TSaveSeamScope useSeam(seam);
                ASSERT_GE(convert(""), 0);
            }
            const std::string cut = readFileBytes(page);
            ASSERT_NE(cut, before);
            ASSERT_NE(cut, after);
            recordedBoxes().clear();
            // Refused with its box: a stopped run, which no caller reports again.
            const int32_t refused = convert(output);
            ASSERT_GE(refused, 0) << backup;
            EXPECT_EQ(ZELGetFlag(refused, ZELID_RESULT_FLAGS, ZEL_RESULT_STOPPED), 1);
            const BoxRecord box = onlyBox();
            EXPECT_EQ(box.caption, "Orvalent: Unfinished Save");
            EXPECT_NE(box.text.find("Open the file in the editor first."), std::string::npos) << box.text;
            EXPECT_TRUE(readFileBytes(page) == cut) << backup;
            ASSERT_TRUE(FindSaveLeftovers(page).Any()) << backup;

            // The editor's open settles it.
            const TSaveLeftovers left = FindSaveLeftovers(page, bak);
            ASSERT_FALSE(left.Keep.empty());
            TSaveFailure failure;
            ASSERT_TRUE(SettleSaveLeftovers(left, TLeftoverChoice::TakeNew, failure)) << failure.Text();
            EXPECT_TRUE(readFileBytes(left.Keep) == cut);
            std::remove(left.Keep.c_str());
            recordedBoxes().clear();
            const int32_t results = convert(output);
            ASSERT_GE(results, 0);
            EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0) << backup;
            EXPECT_TRUE(recordedBoxes().empty()) << backup;
            EXPECT_TRUE(readFileBytes(page) == after) << backup << ": " << readFileBytes(page).substr(0, 200);
            if (backup) {
                EXPECT_TRUE(readFileBytes(bak) == before);
            } else {
                EXPECT_FALSE(exists(bak));
            }
            EXPECT_FALSE(FindSaveLeftovers(page).Any()) << backup;
        }
}

// On a disk that cannot be written, told by its refusals alone (write-protected media) or by its
// volume's flags, a tool over a file says that the disk is read-only and sends no one to the
// editor, whose open could settle nothing there either: over a file whose last write was cut, and
// over one with nothing beside it. The file stays as it is.
TEST_F(PathJobs, AToolOnAReadOnlyDiskSaysSoAndSendsNoOneToTheEditor) {
    const std::string before = "<P>one\n<P>two\n", after = "<P>one\r\n<P>two\r\n";
    std::string page;
    auto convert = [&] {
        const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
        ZELSetInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_COPY);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
        ZELSetString(job, ZELID_JOB_INPUT, page.c_str());
        return ZELRunJob(nullptr, options, job, 0);
    };
    const struct {
        const char* name;
        bool volumeSays;
        uint32_t refuses;
    } signs[] = {
        {"write-protected media, their volume silent", false, ERROR_WRITE_PROTECT},
        {"a volume that says read-only and refuses as access denied", true, ERROR_ACCESS_DENIED},
    };
    for (const auto& sign : signs)
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(std::string(sign.name) + (cut ? ", a cut write" : ", nothing beside the file"));
            page =
                temp.path(std::string(sign.volumeSays ? "volume" : "media") + (cut ? "-cut" : "") + ".html");
            std::ofstream(page, std::ios::binary | std::ios::trunc) << before;
            if (cut) {
                TSaveSeam seam;
                seam.NoLinks = true;
                seam.BytesLeft = int64_t(before.size() + after.size() / 2);
                seam.StopAtLimit = true;
                TSaveSeamScope useSeam(seam);
                ASSERT_GE(convert(), 0);
            }
            const std::string held = readFileBytes(page);
            TSaveSeam disk;
            disk.ReadOnlyDisk = sign.volumeSays;
            disk.RefusesChanges = sign.refuses;
            TSaveSeamScope useDisk(disk);
            recordedBoxes().clear();
            convert();
            const BoxRecord box = onlyBox();
            EXPECT_EQ(box.text, cut ? "Orvalent cannot work on \"" + page +
                                          "\": the disk is read-only. Orvalent cannot continue with this "
                                          "operation."
                                    : "There was an error opening the output file \"" + page +
                                          "\": the disk is read-only. Orvalent cannot continue with this "
                                          "operation.");
            EXPECT_EQ(box.text.find("editor"), std::string::npos) << box.text;
            EXPECT_TRUE(readFileBytes(page) == held);
        }
}

// A tool over a file changes what it is for, and never how the file ends: a last line without a
// line end stays without one. Convert gives the other lines the line end of the conversion; the
// tag tools keep every line's own (LF, a lone CR, CR LF, mixed), also where the lines are more.
TEST_F(PathJobs, AToolOverAFileKeepsHowItsLastLineEnds) {
    const std::string page = temp.path("ends.html");
    optionsObject(options)->tools.Flags40 = 0;
    const struct {
        int32_t type;
        const char* before;
        const char* after;
    } cases[] = {
        {ZEL_JOBTYPE_COPY, "<html>\n<p>a</p>\n</html>", "<html>\r\n<p>a</p>\r\n</html>"},
        {ZEL_JOBTYPE_COPY, "<html>\n<p>a</p>\n</html>\n", "<html>\r\n<p>a</p>\r\n</html>\r\n"},
        {ZEL_JOBTYPE_COPY, "one line", "one line"},
        {ZEL_JOBTYPE_COPY, "\r", "\r\n"},
        {ZEL_JOBTYPE_COPY, "", ""},
        {ZEL_JOBTYPE_LOWERCASE, "<P>One\r<P>Two", "<p>One\r<p>Two"},
        {ZEL_JOBTYPE_LOWERCASE, "<P>One\r\n", "<p>One\r\n"},
        {ZEL_JOBTYPE_LOWERCASE, "<P>One\n<P>Two\n", "<p>One\n<p>Two\n"},
        {ZEL_JOBTYPE_UPPERCASE, "<p>a\r\n<p>b\n<p>c\r<p>d\n\n", "<P>a\r\n<P>b\n<P>c\r<P>d\n\n"},
        {ZEL_JOBTYPE_STRIPTAGS, "<b>x</b>\n<i>y</i>\r\r<u>z</u>", "x\ny\r\rz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::ofstream(page, std::ios::binary | std::ios::trunc) << c.before;
        const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
        ZELSetInteger(job, ZELID_JOB_TYPE, c.type);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
        ZELSetString(job, ZELID_JOB_INPUT, page.c_str());
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0);
        EXPECT_EQ(readFileBytes(page), c.after);
    }
}

// Text in a Unicode form, units of `width` bytes (2 or 4), with its byte-order mark.
std::string unicodeBytes(const std::u32string& text, size_t width, bool bigEndian) {
    std::string out;
    auto unit = [&](uint32_t v) {
        for (size_t i = 0; i < width; ++i)
            out.push_back(static_cast<char>((v >> (8 * (bigEndian ? width - 1 - i : i))) & 0xFF));
    };
    unit(0xFEFF);
    for (const char32_t c : text) {
        if (width == 2 && c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// A tool over a file writes it back in the file's own form, with its byte-order mark, and changes
// only what the tool changes. A file whose bytes its lines cannot give back (a NUL byte, a code
// that is no character) and a page whose characters are not told by their bytes are refused with
// a box that says why, and the file stays byte for byte as it was.
TEST_F(PathJobs, AToolOverAFileWritesItBackInItsOwnFormOrLeavesIt) {
    const std::string page = temp.path("form.html");
    optionsObject(options)->tools.Flags40 = 0;
    // The template the template tool's pages name, so that nothing but their character set stops it.
    temp.write("head.tpl", "<h1>head</h1>\n");
    const std::string loneHalf =
        unicodeBytes(U"<P>a", 2, false) + std::string("\x00\xD8", 2) + unicodeBytes(U"b", 2, false).substr(2);
    const struct {
        const char* what;
        int32_t type;
        std::string before, after; // after empty: refused
        const char* caption;
    } cases[] = {
        {"UTF-16LE in the code page, converted", ZEL_JOBTYPE_COPY,
         unicodeBytes(U"<P>Caf\u00E9\n<P>x", 2, false), unicodeBytes(U"<P>Caf\u00E9\r\n<P>x", 2, false), ""},
        {"UTF-16BE beyond the code page, lower case", ZEL_JOBTYPE_LOWERCASE,
         unicodeBytes(U"<P Class=X>\u65E5\u672C\r\n", 2, true),
         unicodeBytes(U"<p class=X>\u65E5\u672C\r\n", 2, true), ""},
        {"UTF-32LE above the first plane, stripped", ZEL_JOBTYPE_STRIPTAGS,
         unicodeBytes(U"<B>\U0001F600</B> \u00E9", 4, false), unicodeBytes(U"\U0001F600 \u00E9", 4, false),
         ""},
        {"UTF-16LE with a lone half of a pair", ZEL_JOBTYPE_COPY, loneHalf, "",
         "Orvalent: Cannot Write File Back"},
        {"a NUL byte", ZEL_JOBTYPE_COPY, std::string("<P>One\n<P>a\0b\n", 14), "",
         "Orvalent: Cannot Write File Back"},
        {"a NUL byte, lower case", ZEL_JOBTYPE_LOWERCASE, std::string("<P>a\0b", 6), "",
         "Orvalent: Cannot Write File Back"},
        {"ISO-2022-JP, lower case", ZEL_JOBTYPE_LOWERCASE,
         "<meta charset=\"iso-2022-jp\">\n<P>\x1B$BF|K\\8l\x1B(B</P>\n", "",
         "Orvalent: Character Set Not Supported"},
        {"HZ, stripped", ZEL_JOBTYPE_STRIPTAGS, "<meta charset=HZ-GB-2312>\n<P>~{HU1>So~}</P>\n", "",
         "Orvalent: Character Set Not Supported"},
        {"UTF-7, template", ZEL_JOBTYPE_TEMPLATE,
         "<meta charset=utf-7>\n<!-- TEMPLATESTART\nTEMPLATE=head.tpl\n-->\n+ZeVnLIqe-\n<!-- TEMPLATEEND "
         "-->\n",
         "", "Orvalent: Character Set Not Supported"},
        {"ISO-2022-JP, template", ZEL_JOBTYPE_TEMPLATE,
         "<meta charset=\"iso-2022-jp\">\n<!-- TEMPLATESTART\nTEMPLATE=head.tpl\n-->\n\x1B$BF|K\\8l\x1B(B\n"
         "<!-- TEMPLATEEND -->\n",
         "", "Orvalent: Character Set Not Supported"},
        {"GB18030, told by its bytes, lower case", ZEL_JOBTYPE_LOWERCASE,
         "<meta charset=GB18030>\n<P>\x81\x41\x95\x32\x82\x36</P>\n",
         "<meta charset=GB18030>\n<p>\x81\x41\x95\x32\x82\x36</p>\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(page, std::ios::binary | std::ios::trunc) << c.before;
        recordedBoxes().clear();
        const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
        ZELSetInteger(job, ZELID_JOB_TYPE, c.type);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
        ZELSetString(job, ZELID_JOB_INPUT, page.c_str());
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        if (!c.after.empty()) {
            EXPECT_TRUE(recordedBoxes().empty()) << onlyBox().text;
            EXPECT_EQ(readFileBytes(page), c.after);
            continue;
        }
        // A refusal the user was told of is a stopped run, not a failed one: the caller says
        // nothing more.
        ASSERT_GE(results, 0);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_STOPPED), 1);
        EXPECT_EQ(readFileBytes(page), c.before);
        const BoxRecord box = onlyBox();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_NE(box.text.find(page), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("not changed"), std::string::npos) << box.text;
    }
    // Where the NUL stands is said.
    std::ofstream(page, std::ios::binary | std::ios::trunc) << std::string("<P>One\n<P>a\0b\n", 14);
    recordedBoxes().clear();
    const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
    ZELSetInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_COPY);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
    ZELSetString(job, ZELID_JOB_INPUT, page.c_str());
    const int32_t stopped = ZELRunJob(nullptr, options, job, 0);
    ASSERT_GE(stopped, 0);
    EXPECT_EQ(ZELGetFlag(stopped, ZELID_RESULT_FLAGS, ZEL_RESULT_STOPPED), 1);
    EXPECT_NE(onlyBox().text.find("NUL character (line 2, character 5)"), std::string::npos)
        << onlyBox().text;
}

// Real pages in Japanese, Korean and English made UTF-16 without a byte-order mark, as a program
// that writes UTF-16 may leave them, are read by their characters on every road through a file, as
// the editor opens them: validated, they give the messages the same page with its mark gives;
// converted or given to a tag tool, they are written back in UTF-16 still without a mark, each byte
// as that page with its mark is written.
TEST_F(PathJobs, RealPagesInUtf16WithoutAMarkAreReadByTheirCharactersOnEveryRoad) {
    optionsObject(options)->tools.Flags40 = 0;
    optionsObject(options)->general.Flags40 = gb::UseVALFiles | gb::NeverOpenVALFiles;
    const struct {
        const char* file;
        UINT codePage;
    } pages[] = {
        {"Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html", CP_UTF8},
        {"Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html", 949},
        {"Z:\\usr\\share\\doc\\sqlite3\\index.html", CP_UTF8},
    };
    const auto utf16 = [](const std::wstring& text, bool big, bool mark) {
        std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const wchar_t c : text) {
            const char lo = char(c & 0xFF), hi = char((c >> 8) & 0xFF);
            out += big ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    // What a road makes of the bytes: the file's bytes after a tool, or the messages a validation
    // reports.
    const std::string page = temp.path("page.html");
    const auto road = [&](int32_t type, const std::string& bytes) {
        std::ofstream(page, std::ios::binary | std::ios::trunc) << bytes;
        recordedBoxes().clear();
        const int32_t job = newJob("", type, page);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        std::string made = "(failed)";
        if (results >= 0) {
            EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_STOPPED), 0);
            made = type == ZEL_JOBTYPE_VALIDATE ? shownMessageList(*resultsObject(results)->messages)
                                                : readFileBytes(page);
            ZELFreeHandle(results, 0);
        }
        ZELFreeHandle(job, 0);
        DeleteFileA((page + ".val").c_str());
        for (const BoxRecord& box : recordedBoxes())
            EXPECT_EQ(box.caption, type == ZEL_JOBTYPE_VALIDATE ? "Orvalent: Validation Check Complete" : "")
                << box.text;
        return made;
    };
    for (const auto& p : pages) {
        const std::string original = readFileBytes(p.file);
        ASSERT_GT(original.size(), 1000u) << p.file << " is missing";
        const int n = MultiByteToWideChar(p.codePage, MB_ERR_INVALID_CHARS, original.data(),
                                          int(original.size()), nullptr, 0);
        ASSERT_GT(n, 500) << p.file;
        std::wstring characters(size_t(n), L'\0');
        MultiByteToWideChar(p.codePage, MB_ERR_INVALID_CHARS, original.data(), int(original.size()),
                            characters.data(), n);
        for (const bool big : {false, true}) {
            const std::string marked = utf16(characters, big, true), unmarked = marked.substr(2);
            for (const int32_t type : {ZEL_JOBTYPE_VALIDATE, ZEL_JOBTYPE_COPY, ZEL_JOBTYPE_UPPERCASE}) {
                SCOPED_TRACE(std::string(p.file) + (big ? " big-endian" : " little-endian") + ", job type " +
                             std::to_string(type));
                const std::string withMark = road(type, marked);
                ASSERT_NE(withMark, "(failed)");
                if (type == ZEL_JOBTYPE_VALIDATE) {
                    EXPECT_NE(withMark, "");
                    EXPECT_EQ(road(type, unmarked), withMark);
                } else {
                    // The road changes the page (its line ends, its tags), and keeps its mark.
                    ASSERT_NE(withMark, marked);
                    ASSERT_EQ(withMark.substr(0, 2), marked.substr(0, 2));
                    EXPECT_TRUE(road(type, unmarked) == withMark.substr(2));
                }
            }
        }
    }
}

TEST_F(PathJobs, CompletionOpensTheViewerOrRemovesACleanOutput) {
    struct Case {
        const char* name;
        const char* doc;
        uint32_t general;
        const char* question; // caption of the box, "" for none
        bool viewer;
        bool outputStays;
    } cases[] = {
        {"always open", "<p>", gb::UseVALFiles | gb::AlwaysOpenViewer, "", true, true},
        {"quiet when clean", "<p>", gb::UseVALFiles | gb::IfNoErrorsWarningsDontView,
         "Orvalent: Open Viewer?", true, true},
        {"errors open without a question", "<>", gb::UseVALFiles | gb::IfNoErrorsWarningsDontView, "", true,
         true},
        {"ask otherwise", "<>", gb::UseVALFiles, "Orvalent: Open Viewer?", true, true},
        {"never, with a box", "<>", gb::UseVALFiles | gb::NeverOpenVALFiles,
         "Orvalent: Validation Check Complete", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = temp.write("doc.html", c.doc);
        optionsObject(options)->general.Flags40 = c.general;
        const int32_t job = newJob("", ZEL_JOBTYPE_VALIDATE, input);
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE, 1);
        startedPrograms().clear();
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        if (*c.question) {
            EXPECT_EQ(onlyBox().caption, c.question);
        }
        EXPECT_EQ(startedPrograms().size(), c.viewer ? 1u : 0u);
        if (c.viewer && !startedPrograms().empty()) {
            EXPECT_EQ(startedPrograms()[0].commandLine, "notepad.exe \"" + input + ".val\"");
        }
        EXPECT_EQ(exists(input + ".val"), c.outputStays);
        DeleteFileA((input + ".val").c_str());
        ZELFreeHandle(results, 0);
        ZELFreeHandle(job, 0);
    }
    // A clean document, quiet when clean, and a job that wants no viewer: the empty report goes.
    const std::string input = temp.write("clean.html", "<p>");
    optionsObject(options)->general.Flags40 = gb::UseVALFiles | gb::IfNoErrorsWarningsDontView;
    const int32_t job = newJob("", ZEL_JOBTYPE_VALIDATE, input);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_INPUTISFILE | zel::bits::job::NoCompletionQuestion2, 1);
    startedPrograms().clear();
    ASSERT_GE(ZELRunJob(nullptr, options, job, 0), 0);
    EXPECT_TRUE(startedPrograms().empty());
    EXPECT_FALSE(exists(input + ".val"));
}

TEST_F(PathJobs, TemplateToolFillsTheTemplateBetweenItsMarkers) {
    temp.write("head.tpl",
               "<h1>$\"TITLE\"</h1>\r\n<p>$\"CURRENTFILE\" by $\"AUTHOR\" on $\"CURRENTDATE\"</p>\r\n");
    temp.write("note.txt", "noted");
    const std::string doc = temp.path("page.html");
    // Backslashes in a string literal of an expression are escapes: the path gives them doubled.
    std::string notePath;
    for (const char c : temp.path("note.txt"))
        notePath += c == '\\' ? std::string("\\\\") : std::string(1, c);
    const std::string escaped = "<html>\n<!-- TEMPLATESTART\nTEMPLATE=head.tpl\nTITLE = \"Hello\"\n"
                                "AUTHOR := \"Ann \" + FileContents(\"" +
                                notePath +
                                "\")\n-->\n"
                                "old generated text\n<!-- TEMPLATEEND -->\n</html>";
    const int32_t job = newJob(escaped, 4, doc);
    const int32_t results = ZELRunJob(nullptr, options, job, 0);
    ASSERT_GE(results, 0);
    const std::string text = lines1(results);
    EXPECT_NE(text.find("-->\n<h1>Hello</h1>\n<p>" + doc +
                        " by Ann noted on Friday, May 17, 2024</p>\n"
                        "<!-- TEMPLATEEND -->\n</html>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("old generated text"), std::string::npos);
}

TEST_F(PathJobs, ALongSymbolLineIsReadInOnePass) {
    // A megabyte of joined terms on one symbol line, written in the ways a person may write them: a
    // reading that went back over the line for every term would not end for many minutes.
    temp.write("big.tpl", "[$\"BIG\"]\r\n");
    const size_t terms = 256 * 1024;
    for (const char* term : {"'a'+", "'a' + ", "/**/'a'/**/+"}) {
        SCOPED_TRACE(term);
        recordedBoxes().clear();
        std::string line = "BIG := ";
        for (size_t i = 0; i < terms; ++i)
            line += term;
        line += "'b'";
        const std::string page =
            "<!-- TEMPLATESTART\nTEMPLATE=big.tpl\n" + line + "\n-->\n<!-- TEMPLATEEND -->";
        const int32_t job = newJob(page, 4, temp.path("page.html"));
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        EXPECT_TRUE(recordedBoxes().empty());
        const std::string text = lines1(results);
        EXPECT_NE(text.find("-->\n[" + std::string(terms, 'a') + "b]\n<!-- TEMPLATEEND -->"),
                  std::string::npos);
        ZELFreeHandle(results, 0);
        ZELFreeHandle(job, 0);
    }
}

TEST_F(PathJobs, TemplateFaultsStopTheToolWithTheirBox) {
    temp.write("t.tpl", "$\"NOSUCH\"\n");
    temp.write("bad.tpl", "a $\" b\n");
    struct Case {
        const char* name;
        std::string page;
        const char* caption;
    } cases[] = {
        {"no TEMPLATE", "<!-- TEMPLATESTART\nX=1\n-->\n<!-- TEMPLATEEND -->",
         "Orvalent: TEMPLATE Symbol Not Defined"},
        {"no end of list", "<!-- TEMPLATESTART\nX=1\n", "Orvalent: Cannot Find End Of Symbol List"},
        {"bad line", "<!-- TEMPLATESTART\nno symbol here\n-->", "Orvalent: Error In Symbol List"},
        {"no end marker", "<!-- TEMPLATESTART\nTEMPLATE=t.tpl\n-->\n",
         "Orvalent: Cannot Find <!-- TEMPLATEEND -->"},
        {"missing template", "<!-- TEMPLATESTART\nTEMPLATE=gone.tpl\n-->\n<!-- TEMPLATEEND -->",
         "Orvalent: Cannot Open Template File"},
        {"unknown symbol", "<!-- TEMPLATESTART\nTEMPLATE=t.tpl\n-->\n<!-- TEMPLATEEND -->",
         "Orvalent: Unknown Symbol"},
        {"format error", "<!-- TEMPLATESTART\nTEMPLATE=bad.tpl\n-->\n<!-- TEMPLATEEND -->",
         "Orvalent: Format Error"},
        {"failing expression", "<!-- TEMPLATESTART\nTEMPLATE := Nope(\"x\")\n-->\n<!-- TEMPLATEEND -->",
         "Orvalent: Template Tool Function Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = temp.path("out.html");
        DeleteFileA(out.c_str());
        const int32_t job = newJob(c.page, 4, temp.path("page.html"));
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
        ZELSetString(job, ZELID_JOB_OUTPUTFILE, out.c_str());
        const int32_t results = ZELRunJob(nullptr, options, job, 0);
        ASSERT_GE(results, 0);
        const BoxRecord box = onlyBox();
        EXPECT_EQ(box.caption, c.caption) << box.text;
        EXPECT_EQ(box.style, 0x10010u);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_STOPPED), 1);
        EXPECT_FALSE(exists(out)) << "a stopped tool writes no file";
    }
}

} // namespace

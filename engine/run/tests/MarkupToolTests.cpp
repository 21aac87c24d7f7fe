// The tag tools' reading of markup where a server fills in parts of a tag, and of bytes that end a
// text for the platform's string calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/MarkupTools.h"

using zel::text::convertTagCase;
using zel::text::stripTags;
using zel::text::TagCase;

namespace {

// A server block or a comment inside a tag is the server's or the writer's: both case tools leave
// it byte for byte (a program's variable renamed breaks the page), and the tag around it is still
// one tag, which strip takes away whole, block and all.
TEST(MarkupTools, BlocksAndCommentsInsideATagAreKeptAndTheTagStaysATag) {
    struct Case {
        const char* what;
        std::vector<std::string> in, lower, stripped;
    } cases[] = {
        {"a PHP block among the attributes",
         {"<P>Before<INPUT TYPE=\"checkbox\" <?php if ($isChecked) echo 'Checked'; ?>>After</P>"},
         {"<p>Before<input type=\"checkbox\" <?php if ($isChecked) echo 'Checked'; ?>>After</p>"},
         {"BeforeAfter"}},
        {"a block as an unquoted value",
         {"<A HREF=<%= myUrl %>>Link</A>"},
         {"<a href=<%= myUrl %>>Link</a>"},
         {"Link"}},
        {"blocks around an attribute",
         {"<TD <% If IsRed Then %>CLASS=\"Red\"<% End If %>>Cell</TD>"},
         {"<td <% If IsRed Then %>class=\"Red\"<% End If %>>Cell</td>"},
         {"Cell"}},
        {"a block right after the name and one closing an unquoted value",
         {"<TD<% If X Then %> CLASS=A<% End If %>>Cell</TD>"},
         {"<td<% If X Then %> class=A<% End If %>>Cell</td>"},
         {"Cell"}},
        {"a block with quotes and \">\" in a quoted value",
         {"<INPUT VALUE=\"<?php echo \"A>B\"; ?>\" NAME=Q>Text"},
         {"<input value=\"<?php echo \"A>B\"; ?>\" name=Q>Text"},
         {"Text"}},
        {"a comment inside a tag",
         {"<P <!-- Note: A > B, 'Quoted --> CLASS=X>Text</P>"},
         {"<p <!-- Note: A > B, 'Quoted --> class=X>Text</p>"},
         {"Text"}},
        {"a block over lines inside a tag",
         {"<IMG SRC=\"A.png\" <?php", "  if ($Big) echo 'WIDTH=\"100\"'; ?>", "ALT=X>After"},
         {"<img src=\"A.png\" <?php", "  if ($Big) echo 'WIDTH=\"100\"'; ?>", "alt=X>After"},
         {"", "", "After"}},
        {"a block inside a tag that never ends",
         {"<B>Bold</B><P CLASS=X <?php echo $Y;", "<B>Bold</B>"},
         {"<b>Bold</b><P CLASS=X <?php echo $Y;", "<B>Bold</B>"},
         {"Bold<P CLASS=X <?php echo $Y;", "<B>Bold</B>"}},
        {"a \"<\" in a tag that opens no block",
         {"<P TITLE=\"a<b\" DATA-X=a<b>Text"},
         {"<p title=\"a<b\" data-x=a<b>Text"},
         {"Text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convertTagCase(c.in, TagCase::Lower), c.lower);
        EXPECT_EQ(stripTags(c.in), c.stripped);
    }
    EXPECT_EQ(zel::text::markupNamesInCapitals("<td <% if red then %>class=\"red\"<% end if %>>"),
              "<TD <% if red then %>CLASS=\"red\"<% end if %>>");
}

// A NUL byte is a character like any other to the tools: it and all after it stay.
TEST(MarkupTools, ANulByteAndWhatFollowsItAreKept) {
    using namespace std::string_literals;
    const struct {
        std::string in, lower, upper, stripped;
    } cases[] = {
        {"<P>antes\0despues</P>"s, "<p>antes\0despues</p>"s, "<P>antes\0despues</P>"s, "antes\0despues"s},
        {"<P CLASS=A\0B TITLE='\0'>x"s, "<p class=A\0B title='\0'>x"s, "<P CLASS=A\0B TITLE='\0'>x"s, "x"s},
        {"\0<b>\0</b>\0"s, "\0<b>\0</b>\0"s, "\0<B>\0</B>\0"s, "\0\0\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertTagCase({c.in, "<B>"}, TagCase::Lower), (std::vector<std::string>{c.lower, "<b>"}));
        EXPECT_EQ(convertTagCase({c.in}, TagCase::Upper), std::vector<std::string>{c.upper});
        EXPECT_EQ(stripTags({c.in}), std::vector<std::string>{c.stripped});
        EXPECT_EQ(zel::text::markupNamesInCapitals(c.in), c.upper);
    }
}

} // namespace

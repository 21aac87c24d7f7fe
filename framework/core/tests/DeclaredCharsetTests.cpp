// The set a page names, read from its head as browsers read it.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/CharsetLabels.h"
#include "framework/core/DeclaredCharset.h"

// Only a <meta> element names the set: the word "charset" in a comment, a title, a script, an inline
// style sheet's @charset or another tag's attribute names nothing, and a <meta> is read by its
// attributes in any order and any quotes. A page whose comment once named 1251 stays KOI8-R.
TEST(DeclaredCharset, OnlyAMetaElementNamesThePagesSet) {
    const std::string far(1100, ' ');
    const struct {
        const char* name;
        std::string head;
        const char* declared;
    } cases[] = {
        {"meta charset", "<meta charset=\"koi8-r\">", "koi8-r"},
        {"http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
         "windows-1251"},
        {"content first, unquoted, capitals",
         "<META CONTENT='text/html;Charset=KOI8-R' HTTP-EQUIV=content-type>", "koi8-r"},
        {"a quoted label in the content",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset='iso-8859-2'\">", "iso-8859-2"},
        {"blanks around the label", "<meta charset=\" koi8-r \">", "koi8-r"},
        {"a slash before the attribute", "<meta/charset=koi8-r>", "koi8-r"},
        {"content without http-equiv", "<meta content=\"text/html; charset=windows-1251\"><p>x</p>", ""},
        {"http-equiv of another kind", "<meta http-equiv=\"refresh\" content=\"5; charset=windows-1251\">",
         ""},
        {"the charset attribute over the content",
         "<meta http-equiv=content-type content=\"text/html; charset=iso-8859-2\" charset=koi8-r>", "koi8-r"},
        {"an attribute named twice", "<meta charset=\"koi8-r\" charset=\"windows-1251\">", "koi8-r"},
        {"the first of two", "<meta charset=\"koi8-r\"><meta charset=\"windows-1251\">", "koi8-r"},
        {"a comment naming a set", "<!-- charset=windows-1251 once -->\n<meta charset=\"koi8-r\">", "koi8-r"},
        {"a comment only", "<!-- saved as charset=windows-1251 once -->\n<p>\xF0\xD2\xC9</p>", ""},
        {"a meta in a comment", "<!-- <meta charset=\"windows-1251\"> --><meta charset=\"koi8-r\">",
         "koi8-r"},
        {"a comment ended by its own dashes", "<!--><meta charset=\"koi8-r\"> -->", "koi8-r"},
        {"a title", "<title>charset=windows-1251</title><meta charset=koi8-r>", "koi8-r"},
        {"a script", "<script>var s = 'charset=windows-1251';</script><meta charset=\"koi8-r\">", "koi8-r"},
        {"a script only", "<script>document.charset = \"windows-1251\";</script>", ""},
        {"an inline style's @charset", "<style>@charset \"koi8-r\";</style><p>\xF0\xD2\xC9</p>", ""},
        {"another tag's charset attribute",
         "<script charset=\"windows-1251\" src=\"a.js\"></script><meta charset=\"koi8-r\">", "koi8-r"},
        {"a meta inside another tag's attribute",
         "<a title=\"<meta charset=windows-1251>\">x</a><meta charset=\"koi8-r\">", "koi8-r"},
        {"an end tag's attribute", "</p charset=windows-1251><meta charset=koi8-r>", "koi8-r"},
        {"a processing instruction",
         "<?xml-stylesheet href=\"a.css\" charset=\"windows-1251\"?><meta charset=\"koi8-r\">", "koi8-r"},
        {"no meta but a word", "<metacharset=\"koi8-r\">", ""},
        {"a name no browser knows, then one", "<meta charset=\"x-nonsense\"><meta charset=\"koi8-r\">",
         "koi8-r"},
        {"a name no browser knows alone", "<meta charset=\"x-nonsense\">", "x-nonsense"},
        {"UTF-16 in a page read by bytes", "<meta charset=\"utf-16\">", "utf-8"},
        {"an unterminated tag", "<meta charset=\"koi8-r", ""},
        {"an unterminated meta", "<meta charset=koi8-r", ""},
        {"an unterminated comment", "<!-- <meta charset=\"koi8-r\">", ""},
        {"beyond the head", far + "<meta charset=\"koi8-r\">", ""},
        {"an XML declaration", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<p/>", "shift_jis"},
        {"an XML declaration and a meta",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><meta charset=\"koi8-r\">", "koi8-r"},
        {"encoding outside the declaration", "<?xml version=\"1.0\"?><p>encoding=\"koi8-r\"</p>", ""},
        {"a style sheet", "@charset \"UTF-8\";\np{}", "utf-8"},
        {"a style sheet's later @charset", "p{}\n@charset \"koi8-r\";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeclaredCharset(c.head), c.declared) << c.name;
}

TEST(DeclaredCharset, ASetIsNamedAsPagesNameIt) {
    EXPECT_EQ(CharsetNameOfPage(28592), "ISO-8859-2");
    EXPECT_EQ(CharsetNameOfPage(10000), "macintosh");
    EXPECT_EQ(CharsetNameOfPage(20866), "KOI8-R");
    EXPECT_EQ(CharsetNameOfPage(28604), "ISO-8859-14");
    EXPECT_EQ(CharsetNameOfPage(12345), "code page 12345");
}

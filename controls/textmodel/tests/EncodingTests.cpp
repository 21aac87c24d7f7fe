#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextEncoding.h"
#include "framework/core/DeclaredCharset.h"
#include "controls/textmodel/tests/SourceTestUtil.h"

namespace {

std::string ReadData(const std::string& name) {
    const char* root = std::getenv("ZEL_TEST_DATA");
    std::ifstream f(std::string(root ? root : ".") + "/data/encoding/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string CodePage(const std::string& utf8) {
    const std::wstring w = Wide(utf8);
    std::string out(w.size(), '\0');
    BOOL lost = FALSE;
    WideCharToMultiByte(1252, 0, w.data(), int(w.size()), out.data(), int(out.size()), nullptr, &lost);
    return lost ? std::string() : out;
}

std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : Wide(utf8)) {
        const char lo = char(c & 0xFF), hi = char((c >> 8) & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::string Utf32(const std::string& utf8, bool bigEndian) {
    const std::wstring w = Wide(utf8);
    std::string out;
    auto put = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out += char((v >> (8 * (bigEndian ? 3 - k : k))) & 0xFF);
    };
    put(0xFEFF);
    for (size_t i = 0; i < w.size(); ++i) {
        uint32_t c = w[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (w[++i] - 0xDC00);
        put(c);
    }
    return out;
}

std::string Saved(const TMemoSource& s) {
    TMemoryStream stream;
    s.SaveToStream(stream);
    stream.SetPosition(0);
    return stream.ReadRemaining();
}

// The character in the form the text holds it, as typing puts it in.
std::string Typed(const TMemoSource& s, const std::wstring& character) {
    std::string typed;
    uint32_t missing = 0;
    EXPECT_TRUE(s.FileEncoding().FromWideText(character, typed, missing));
    return typed;
}

// Types "é" (code page 0xE9, or UTF-8 where the text is held as UTF-8) into a line.
void TypeInLine(TMemoSource& s, int32_t line) {
    const std::string typed = Typed(s, L"\u00E9");
    s.JumpTo(0, line);
    s.Insert(typed);
}

} // namespace

// Real pages from documentation packages: one whose characters all exist in the code page is shown
// decoded; a page with a character outside it (a thin space) keeps its bytes. Either way a save
// without edits gives the file back, and an "é" typed into one line changes only that line, where
// it lands as UTF-8.
TEST(EncodingTest, RealUtf8PagesRoundTripWithAnEditInOneLine) {
    struct Case {
        const char* file;
        bool held;
        const char* shown; // a line's text as the source holds it
    } cases[] = {
        {"cmake-labels.html", false, "title=\"Permalink to this headline\">\xB6</a></h1>"},
        {"ninja-manual.html", true, "\xE2\x80\x94"},
    };
    for (const auto& c : cases) {
        const std::string page = ReadData(c.file);
        ASSERT_GT(page.size(), 1000u) << c.file;
        ASSERT_TRUE(IsUtf8(page));
        TMemoSource s;
        LoadFileBytes(s, page);
        EXPECT_EQ(s.FileEncoding().Encoding, teUtf8) << c.file;
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, c.held) << c.file;
        EXPECT_EQ(s.FileEncoding().HasUnshownCharacters(), c.held) << c.file;
        EXPECT_NE(Text(s).find(c.shown), std::string::npos) << c.file;
        EXPECT_EQ(Saved(s), page) << c.file;

        const int32_t edited = s.GetStrCount() / 2;
        TypeInLine(s, edited);
        const std::string saved = Saved(s);
        EXPECT_TRUE(IsUtf8(saved)) << c.file;
        std::istringstream in(page), out(saved);
        std::string a, b;
        for (int32_t line = 0; std::getline(in, a); ++line) {
            ASSERT_TRUE(std::getline(out, b)) << c.file << " ends early at line " << line;
            EXPECT_EQ(b, line == edited ? "\xC3\xA9" + a : a) << c.file << " line " << line;
        }
        EXPECT_FALSE(std::getline(out, b)) << c.file << " has more lines";
    }
}

// The same page under every byte-order mark opens as the text the user can read, saves back byte for
// byte, and an edit in one line leaves every other byte as it was.
TEST(EncodingTest, EveryByteOrderMarkDecodesAndRoundTrips) {
    const std::string page =
        "<p>Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5</p>\r\n<p>second</p>\r\nlast";
    const std::string shown = CodePage(page);
    ASSERT_EQ(shown, "<p>Caf\xE9 \x93quoted\x94 \x80 5</p>\r\n<p>second</p>\r\nlast");
    const std::string edited =
        "<p>Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5</p>\r\n\xC3\xA9<p>second</p>\r\nlast";
    struct Case {
        TTextEncoding encoding;
        std::string bytes, editedBytes;
    } cases[] = {
        {teUtf8, "\xEF\xBB\xBF" + page, "\xEF\xBB\xBF" + edited},
        {teUtf16LE, Utf16(page, false), Utf16(edited, false)},
        {teUtf16BE, Utf16(page, true), Utf16(edited, true)},
        {teUtf32LE, Utf32(page, false), Utf32(edited, false)},
        {teUtf32BE, Utf32(page, true), Utf32(edited, true)},
    };
    for (const auto& c : cases) {
        TMemoSource s;
        LoadFileBytes(s, c.bytes);
        EXPECT_EQ(s.FileEncoding().Encoding, c.encoding);
        EXPECT_TRUE(s.FileEncoding().Bom);
        EXPECT_FALSE(s.FileEncoding().HasUnshownCharacters());
        EXPECT_EQ(Text(s), "<p>Caf\xE9 \x93quoted\x94 \x80 5</p>|<p>second</p>|last") << int(c.encoding);
        EXPECT_EQ(Saved(s), c.bytes) << int(c.encoding);
        TypeInLine(s, 1);
        EXPECT_EQ(Saved(s), c.editedBytes) << int(c.encoding);
    }
}

// A UTF-16 page with characters outside the code page is held as UTF-8 (never as bytes with a zero
// between every letter); what is typed into it is saved as UTF-16 again, characters beyond the
// basic plane included.
TEST(EncodingTest, Utf16WithCharactersOutsideTheCodePageIsHeldAsUtf8) {
    const std::string page = "<p>\xE2\x86\x92 arrow, \xF0\x9F\x98\x80 face, caf\xC3\xA9</p>\nend";
    for (bool big : {false, true}) {
        TMemoSource s;
        LoadFileBytes(s, Utf16(page, big));
        EXPECT_TRUE(s.FileEncoding().HeldAsUtf8);
        EXPECT_EQ(Text(s), "<p>\xE2\x86\x92 arrow, \xF0\x9F\x98\x80 face, caf\xC3\xA9</p>|end");
        EXPECT_EQ(Saved(s), Utf16(page, big));
        TypeInLine(s, 1);
        EXPECT_EQ(Saved(s), Utf16("<p>\xE2\x86\x92 arrow, \xF0\x9F\x98\x80 face, caf\xC3\xA9</p>\n\xC3\xA9"
                                  "end",
                                  big));
    }
}

// Real pages in Japanese and Korean made UTF-16 without a byte-order mark (and, to compare, with
// one): each is held by its characters, written back byte for byte, and a letter typed at the very
// start of the text goes in as one unit before the first character, after the mark where there is
// one, never between the bytes of a unit.
TEST(EncodingTest, RealPagesInUtf16WithoutAMarkAreHeldByTheirCharacters) {
    const auto read = [](const char* name) {
        std::ifstream f(name, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    const struct {
        const char* file;
        UINT codePage;
    } pages[] = {
        {"Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html", CP_UTF8},
        {"Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html", 949},
    };
    for (const auto& p : pages) {
        const std::string original = read(p.file);
        ASSERT_GT(original.size(), 1000u) << p.file << " is missing";
        const std::wstring characters = Wide(original, p.codePage);
        ASSERT_GT(characters.size(), 500u) << p.file;
        const auto utf16 = [](const std::wstring& text, bool big, bool mark) {
            std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
            for (wchar_t c : text) {
                const char lo = char(c & 0xFF), hi = char((c >> 8) & 0xFF);
                out += big ? std::string{hi, lo} : std::string{lo, hi};
            }
            return out;
        };
        for (const auto& [big, mark] :
             {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
            SCOPED_TRACE(std::string(p.file) + (big ? " big-endian" : " little-endian") +
                         (mark ? " with a mark" : " without a mark"));
            const std::string bytes = utf16(characters, big, mark);
            TMemoSource s;
            LoadFileBytes(s, bytes);
            EXPECT_EQ(s.FileEncoding().Encoding, big ? teUtf16BE : teUtf16LE);
            EXPECT_EQ(s.FileEncoding().Bom, mark);
            EXPECT_FALSE(s.FileEncoding().Undecodable);
            EXPECT_TRUE(s.FileEncoding().HeldAsUtf8);
            EXPECT_EQ(Saved(s) == bytes, true);
            s.JumpTo(0, 0);
            s.Insert(Typed(s, L"\u00E9"));
            EXPECT_EQ(Saved(s) == utf16(L"\u00E9" + characters, big, mark), true);
        }
    }
}

// Which bytes are taken for UTF-8, and which keep their bytes as code-page text.
TEST(EncodingTest, DetectionOfTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        TTextEncoding encoding;
        bool held, undecodable;
        std::string text;
    } cases[] = {
        {"plain ASCII", "<p>plain</p>", teCodePage, false, false, "<p>plain</p>"},
        {"code-page bytes", "caf\xE9", teCodePage, false, false, "caf\xE9"},
        {"UTF-8 content", "Caf\xC3\xA9 \xE2\x80\x9C", teUtf8, false, false, "Caf\xE9 \x93"},
        {"declared other set", "<meta charset=\"iso-8859-1\">Caf\xC3\xA9", teCodePage, false, false,
         "<meta charset=\"iso-8859-1\">Caf\xC3\xA9"},
        {"declared UTF-8, ASCII", "<meta charset=\"UTF-8\"><p>x", teUtf8, false, false,
         "<meta charset=\"UTF-8\"><p>x"},
        {"http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", teUtf8,
         false, false, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
        {"style sheet", "@charset \"UTF-8\";\np{}", teUtf8, false, false, "@charset \"UTF-8\";\np{}"},
        {"XML declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\xC2\xA9", teUtf8, false, false,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\xA9"},
        {"declared UTF-8, broken", "<meta charset=utf-8>caf\xE9", teUtf8, true, false,
         "<meta charset=utf-8>caf\xE9"},
        {"mark, broken",
         "\xEF\xBB\xBF"
         "caf\xE9",
         teUtf8, true, false, "caf\xE9"},
        {"overlong form", "a\xC0\xAF", teCodePage, false, false, "a\xC0\xAF"},
        {"encoded surrogate", "a\xED\xA0\x80", teCodePage, false, false, "a\xED\xA0\x80"},
        {"cut sequence", "a\xE2\x82", teCodePage, false, false, "a\xE2\x82"},
        {"UTF-16 of odd length", std::string("\xFF\xFE\x41\x00\x42", 5), teCodePage, false, true,
         std::string("\xFF\xFE\x41\x00\x42", 5)},
        {"UTF-16 lone surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), teCodePage, false, true,
         std::string("\xFF\xFE\x00\xD8\x41\x00", 6)},
        // UTF-16 without a mark, by its NUL bytes in every other place; written back without one.
        {"UTF-16LE without a mark", std::string("<\0p\0>\0c\0a\0f\0\xE9\0\r\0\n\0", 18), teUtf16LE, false,
         false, "<p>caf\xE9\r\n"},
        {"UTF-16BE without a mark", std::string("\0<\0p\0>\0c\0a\0f\0\xE9\0\r\0\n", 18), teUtf16BE, false,
         false, "<p>caf\xE9\r\n"},
        {"UTF-16LE without a mark, beyond the code page", std::string("a\0b\0\x92\x21", 6), teUtf16LE, true,
         false, "ab\xE2\x86\x92"},
        {"UTF-16LE without a mark, lone surrogate",
         std::string("a\0b\0\x01\xD8"
                     "c\0",
                     8),
         teCodePage, false, true,
         std::string("a\0b\0\x01\xD8"
                     "c\0",
                     8)},
        // UTF-32 without a mark, by the NUL bytes of every unit's top; a control is a character too.
        {"UTF-32LE without a mark", std::string("a\0\0\0b\0\0\0\n\0\0\0", 12), teUtf32LE, false, false,
         "ab\n"},
        {"UTF-32BE without a mark", std::string("\0\0\0a\0\0\0\xE9\0\0\x21\x92", 12), teUtf32BE, true, false,
         "a\xC3\xA9\xE2\x86\x92"},
        {"UTF-16LE without a mark, a control", std::string("a\0\x1B\0b\0c\0", 8), teUtf16LE, false, false,
         "a\x1B"
         "bc"},
        // Looks like UTF-16 or UTF-32 but a sign disagrees: neither its characters nor its bytes
        // can be edited, so it is held as bytes, read-only.
        {"UTF-16LE without a mark, odd length", std::string("a\0b\0c\0d", 7), teCodePage, false, true,
         std::string("a\0b\0c\0d", 7)},
        {"UTF-16LE without a mark, a unit of U+0000", std::string("a\0\0\0b\0c\0d\0e\0f\0g\0h\0", 18),
         teCodePage, false, true, std::string("a\0\0\0b\0c\0d\0e\0f\0g\0h\0", 18)},
        {"UTF-32LE without a mark, beyond U+10FFFF",
         std::string("a\0\0\0a\0\0\0a\0\0\0b\0\x11\0c\0\0\0c\0\0\0c\0\0\0c\0\0\0", 32), teCodePage, false,
         true, std::string("a\0\0\0a\0\0\0a\0\0\0b\0\x11\0c\0\0\0c\0\0\0c\0\0\0c\0\0\0", 32)},
        // Not UTF-16: NUL bytes in both halves, or too few of them.
        {"NUL bytes in both halves", std::string("a\0\0bc\0\0d", 8), teCodePage, false, false,
         std::string("a\0\0bc\0\0d", 8)},
        {"one NUL in code-page text", std::string("caf\xE9\0x", 6), teCodePage, false, false,
         std::string("caf\xE9\0x", 6)},
        {"undefined code-page bytes", "\xC2\x81\xC2\x8D", teUtf8, false, false, "\x81\x8D"},
        {"a control outside", "\xC2\x80", teUtf8, true, false, "\xC2\x80"},
    };
    for (const auto& c : cases) {
        std::string text;
        const TFileEncoding e = DecodeFileText(c.bytes, text);
        EXPECT_EQ(e.Encoding, c.encoding) << c.name;
        EXPECT_EQ(e.HeldAsUtf8, c.held) << c.name;
        EXPECT_EQ(e.Undecodable, c.undecodable) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(EncodeFileText(text, e), c.bytes) << c.name;
    }
}

// A Latin page that holds a run of letters each followed by a NUL, after an odd number of bytes,
// looks like UTF-16BE by its NUL bytes; its line ends are no units of that form, so it is held as
// its bytes, read-only, never as characters that would turn its lines into ideographs. The same
// page made UTF-16 without a mark, whose line ends are units, is held by its characters.
TEST(EncodingTest, APageThatOnlyLooksLikeUtf16IsNotHeldAsIt) {
    std::string latin;
    for (int i = 0; i < 4; ++i)
        latin += "<p>line " + std::to_string(i) + " of the page</p>\n";
    std::string run = "X";
    for (int i = 0; i < 3; ++i)
        for (const char c : std::string("a run of letters and NULs\n"))
            run += std::string{c, '\0'};
    const std::string page = latin + run + latin + ".";
    ASSERT_EQ(UnmarkedUtf16(page), TUnmarkedUtf16::Unholdable);
    std::string text;
    const TFileEncoding e = DecodeFileText(page, text);
    EXPECT_EQ(e.Encoding, teCodePage);
    EXPECT_TRUE(e.Undecodable);
    EXPECT_EQ(text == page, true);
    EXPECT_EQ(EncodeFileText(text, e) == page, true);

    std::string wide;
    for (const char c : latin + latin)
        wide += std::string{'\0', c};
    EXPECT_EQ(UnmarkedUtf16(wide), TUnmarkedUtf16::BigEndian);
    const TFileEncoding held = DecodeFileText(wide, text);
    EXPECT_EQ(held.Encoding, teUtf16BE);
    EXPECT_FALSE(held.Undecodable);
    EXPECT_EQ(text, latin + latin);
}

// Japanese text of a real page in UTF-16LE without a mark (made by iconv) has few characters of
// the first 256, so few NUL bytes, but all but a few in the high half of a unit: it is held by its
// characters, and a letter typed into it is written as a unit of two bytes, every character after
// it as it was. Cut short by a byte it is held read-only, never edited as bytes. A page of one
// byte a character holding NUL bytes that happen to stand so is held as its bytes, as before.
TEST(EncodingTest, AnUnmarkedUtf16PageOfFewNulBytesIsHeldByItsCharacters) {
    const std::string page = ReadData("ja-utf16le-unmarked.txt");
    ASSERT_GT(page.size(), 1000u);
    ASSERT_EQ(UnmarkedUtf16(page), TUnmarkedUtf16::LittleEndian);
    TMemoSource s;
    LoadFileBytes(s, page);
    ASSERT_EQ(s.FileEncoding().Encoding, teUtf16LE);
    EXPECT_FALSE(s.FileEncoding().Bom);
    EXPECT_EQ(Saved(s), page);
    s.JumpTo(0, 0);
    s.Insert(Typed(s, L"x"));
    EXPECT_EQ(Saved(s), std::string("x\0", 2) + page);
    s.JumpTo(0, 3);
    s.Insert(Typed(s, L"\u65E5"));
    const std::string edited = Saved(s);
    EXPECT_EQ(edited.size() % 2, 0u);
    EXPECT_EQ(UnmarkedUtf16(edited), TUnmarkedUtf16::LittleEndian);

    std::string text;
    const TFileEncoding cut = DecodeFileText(page.substr(0, page.size() - 1), text);
    EXPECT_TRUE(cut.Undecodable);
    EXPECT_EQ(text, page.substr(0, page.size() - 1));

    // Its lines that hold no character whose low byte reads as NUL or a line end (U+4E00, U+4E0A),
    // joined by blanks into one line with no line end to tell: every NUL byte stands in the high
    // half of a unit, which says it is UTF-16: held by its characters whole, and read-only cut
    // short by a byte.
    std::string line, unitsOfLine;
    bool kept = true;
    for (size_t i = 0; i + 1 < page.size(); i += 2) {
        const bool end = page[i + 1] == '\0' && (page[i] == '\n' || page[i] == '\r');
        if (!end) {
            kept = kept && (page[i + 1] == '\0' || (page[i] != '\0' && page[i] != '\n' && page[i] != '\r'));
            unitsOfLine += page.substr(i, 2);
            continue;
        }
        if (kept && !unitsOfLine.empty())
            line += (line.empty() ? "" : std::string(" \0", 2)) + unitsOfLine;
        unitsOfLine.clear();
        kept = true;
    }
    ASSERT_GT(line.size(), 1000u);
    EXPECT_EQ(UnmarkedUtf16(line), TUnmarkedUtf16::LittleEndian);
    for (const size_t cut : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(cut);
        const std::string shortened = line.substr(0, line.size() - cut);
        const TFileEncoding oneLine = DecodeFileText(shortened, text);
        EXPECT_TRUE(oneLine.Undecodable);
        EXPECT_EQ(text == shortened, true);
    }

    // Latin lines with two NUL bytes, both at odd places: its line ends are no units.
    const std::string latin =
        std::string("<p>caf\xE9 one\0</p>\r\n<p>twoo\0 three</p>\r\n<p>fours</p>\r\n", 52);
    ASSERT_EQ(latin[11], '\0');
    ASSERT_EQ(latin[25], '\0');
    EXPECT_EQ(UnmarkedUtf16(latin), TUnmarkedUtf16::None);
    const TFileEncoding bytes = DecodeFileText(latin, text);
    EXPECT_EQ(bytes.Encoding, teCodePage);
    EXPECT_FALSE(bytes.Undecodable);
    EXPECT_EQ(text, latin);
}

// A new text, held in the code page, is written in the set its head declares: the file reads back
// as the same text in the same form, as a page opened with that declaration. A set other than the
// code page's and UTF-8 takes only plain ASCII; otherwise the text stays in the code page and the
// set is named.
TEST(EncodingTest, ANewTextIsWrittenInTheSetItDeclares) {
    struct Case {
        const char* name;
        std::string text;
        bool taken;
        std::string bytes; // as written, where taken
        std::string declared;
    } cases[] = {
        {"no declaration", "caf\xE9", true, "caf\xE9", ""},
        {"UTF-8", "<meta charset=\"UTF-8\">caf\xE9 \x80", true,
         "<meta charset=\"UTF-8\">caf\xC3\xA9 \xE2\x82\xAC", "utf-8"},
        {"UTF-8 by http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\xE9",
         true, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\xC3\xA9", "utf-8"},
        {"Latin-1", "<meta charset=\"iso-8859-1\">caf\xE9", true, "<meta charset=\"iso-8859-1\">caf\xE9",
         "iso-8859-1"},
        {"Shift_JIS, plain ASCII", "<meta charset=\"shift_jis\">{cafe}", true,
         "<meta charset=\"shift_jis\">{cafe}", "shift_jis"},
        {"EUC-KR, plain ASCII", "<meta charset=\"euc-kr\">x", true, "<meta charset=\"euc-kr\">x", "euc-kr"},
        {"Shift_JIS and a letter beyond ASCII", "<meta charset=\"shift_jis\">caf\xE9", false, "",
         "shift_jis"},
        {"Latin-2 and a letter beyond ASCII", "<meta charset=\"iso-8859-2\">caf\xE9", false, "",
         "iso-8859-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFileEncoding form;
        form.Bom = true;
        std::string declared;
        const bool beyondAscii =
            std::any_of(c.text.begin(), c.text.end(), [](char b) { return uint8_t(b) >= 0x80; });
        EXPECT_EQ(DeclaredFormOfNewText(c.text, beyondAscii, form, declared), c.taken);
        EXPECT_EQ(declared, c.declared);
        if (!c.taken) {
            EXPECT_TRUE(form == TFileEncoding());
            continue;
        }
        const std::string bytes = EncodeFileText(c.text, form);
        EXPECT_EQ(bytes, c.bytes);
        std::string read;
        EXPECT_TRUE(DecodeFileText(bytes, read) == form);
        EXPECT_EQ(read, c.text);
    }
}

// Every code-page byte has one character and back, as the platform's own table has it (the five
// undefined bytes stand for the controls of their number).
TEST(EncodingTest, CodePageTableAgreesWithThePlatform) {
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t w = 0;
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, &w, 1), 1);
        EXPECT_EQ(TextCodePage::ToUnicode(uint8_t(b)), uint32_t(w)) << b;
        char back = 0;
        EXPECT_TRUE(TextCodePage::FromUnicode(w, back));
        EXPECT_EQ(uint8_t(back), b);
    }
    char none = 0;
    for (uint32_t cp : {0x100u, 0x2192u, 0x1F600u, 0xFFFDu})
        EXPECT_FALSE(TextCodePage::FromUnicode(cp, none)) << cp;
}

// A place counted in the UTF-8 bytes of code-page text (as the engine counts a page given to it as
// its file's UTF-8) is the character whose bytes hold it: a byte inside a character of two or three
// bytes is that character, and a place past the end lies as far past the text's end.
TEST(EncodingTest, AByteOfTheUtf8FormIsTheCharacterThatHoldsIt) {
    // "a", e-acute (2 bytes), "b", the euro sign (3 bytes), "c": bytes a=0, e=1-2, b=3, euro=4-6, c=7.
    const std::string text = "a\xE9"
                             "b\x80"
                             "c";
    ASSERT_EQ(TextCodePage::ToUtf8(text).size(), 8u);
    const struct {
        size_t offset, index;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 4}, {8, 5}, {11, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(TextCodePage::IndexOfUtf8Offset(text, c.offset), c.index) << c.offset;
    EXPECT_EQ(TextCodePage::IndexOfUtf8Offset("", 2), 2u);
}

// A pasted text is taken a run of plain ASCII at a time: whatever the length of a run and wherever
// a character outside ASCII falls, the text comes out as its characters taken one by one do, up to
// a closing zero, and a character the code page lacks still refuses the whole text.
TEST(EncodingTest, LongPastedTextsComeOutAsTheirCharactersOneByOne) {
    const std::wstring pieces[] = {L"a", L"bc", L"def", L"ghij", L"klmnopq", L"\u00E9", L"\u20AC", L"\t\r\n"};
    for (const bool held : {false, true}) {
        TFileEncoding e;
        e.Encoding = teUtf8;
        e.HeldAsUtf8 = held;
        std::wstring text;
        std::string expected;
        uint32_t missing = 0;
        for (size_t i = 0; text.size() < 4000; ++i) {
            const std::wstring& piece = pieces[(i * 7 + i / 5) % std::size(pieces)];
            text += piece;
            for (wchar_t c : piece) {
                std::string one;
                ASSERT_TRUE(e.FromWideText(std::wstring(1, c), one, missing));
                expected += one;
            }
        }
        std::string out;
        ASSERT_TRUE(e.FromWideText(text, out, missing)) << held;
        EXPECT_EQ(out, expected) << held;
        ASSERT_TRUE(e.FromWideText(text + L'\0' + L"after the zero", out, missing)) << held;
        EXPECT_EQ(out, expected) << held;
        const bool takesArrow = e.FromWideText(text + L"abcdefgh\u2192abcd", out, missing);
        EXPECT_EQ(takesArrow, held);
        if (held)
            EXPECT_EQ(out, expected + "abcdefgh\xE2\x86\x92" + "abcd");
        else
            EXPECT_EQ(missing, 0x2192u);
    }
}

TEST(EncodingTest, TypedCharactersFollowTheHeldText) {
    struct Case {
        bool held;
        std::wstring typed;
        bool ok;
        std::string bytes;
    } cases[] = {
        {false, L"a", true, "a"},
        {false, L"\u00E9", true, "\xE9"},
        {false, L"\u20AC", true, "\x80"},
        {false, L"\u2192", false, ""},
        {true, L"a", true, "a"},
        {true, L"\u00E9", true, "\xC3\xA9"},
        {true, L"\u2192", true, "\xE2\x86\x92"},
        {true, L"\U0001F600", true, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        TFileEncoding e;
        e.Encoding = teUtf8;
        e.HeldAsUtf8 = c.held;
        std::string out;
        uint32_t missing = 0;
        EXPECT_EQ(e.FromWideText(c.typed, out, missing), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes);
        }
    }
}

// A file written under a name is the file read: the encoding goes with the text through a save.
TEST(EncodingTest, LoadedFileSavesInItsOwnEncoding) {
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    const std::string file =
        std::string(dir) + "zel_encoding_" + std::to_string(GetCurrentProcessId()) + ".htm";
    const std::string bytes = Utf16("caf\xC3\xA9\r\nline", false);
    std::ofstream(file, std::ios::binary) << bytes;
    TMemoSource s;
    s.SetOptions(s.Options() | soUseTabCharacter);
    s.LoadFromFile(file);
    EXPECT_EQ(Text(s), "caf\xE9|line");
    s.SaveToFile(file);
    std::ifstream f(file, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    f.close();
    EXPECT_EQ(ss.str(), bytes);
    DeleteFileA(file.c_str());
    // Text not read from a file is code-page text.
    s.LoadFromString("caf\xE9");
    EXPECT_EQ(s.FileEncoding(), TFileEncoding{});
}

// A UTF-8 page whose characters all exist in the code page is held as code-page text; a character
// the code page lacks makes the text go over to UTF-8 bytes first. The positions keep to their
// characters (five "é" before a tab now take ten columns, so the tab reaches the next stop), the
// page's other bytes stay as they were, and one undo takes back the character and the change of
// form: the page saves as it was read. A page in the code page itself cannot take such a character.
TEST(EncodingTest, TextGoesOverToUtf8ToTakeACharacterTheCodePageLacks) {
    const std::string five = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const std::string page = "<meta charset=\"utf-8\">\r\n<p>" + five + "\tx</p>\r\nlast \xC3\xA9";
    TMemoSource s;
    LoadFileBytes(s, page);
    ASSERT_FALSE(s.FileEncoding().HeldAsUtf8);
    ASSERT_EQ(Text(s), "<meta charset=\"utf-8\">|<p>\xE9\xE9\xE9\xE9\xE9\tx</p>|last \xE9");
    // "<p>" and the five take 8 columns, the tab reaches the stop at 9, "x" stands there.
    s.JumpTo(10, 1);
    s.BookMarks().SetBookMark(9, 1, 3);
    s.BookMarks().SetBookMark(5, 2, 4);
    {
        s.BeginUpdate(0);
        EXPECT_TRUE(s.HoldTextAsUtf8());
        s.Insert(Typed(s, L"\u2192"));
        s.EndUpdate();
    }
    EXPECT_TRUE(s.FileEncoding().HeldAsUtf8);
    EXPECT_EQ(Text(s), "<meta charset=\"utf-8\">|<p>" + five + "\tx\xE2\x86\x92</p>|last \xC3\xA9");
    TBookMarkRec mark;
    ASSERT_TRUE(s.BookMarks().FindBookMark(3, mark));
    EXPECT_EQ(mark.Char, 17) << "13 columns before the tab, which now reaches the stop at 17";
    ASSERT_TRUE(s.BookMarks().FindBookMark(4, mark));
    EXPECT_EQ(mark.Char, 5);
    const std::string edited =
        "<meta charset=\"utf-8\">\r\n<p>" + five + "\tx\xE2\x86\x92</p>\r\nlast \xC3\xA9";
    EXPECT_EQ(Saved(s), edited);
    EXPECT_TRUE(s.Modified());

    s.Undo();
    EXPECT_FALSE(s.FileEncoding().HeldAsUtf8);
    EXPECT_EQ(Text(s), "<meta charset=\"utf-8\">|<p>\xE9\xE9\xE9\xE9\xE9\tx</p>|last \xE9");
    EXPECT_EQ(CaretText(s), "10,1");
    EXPECT_EQ(Saved(s), page);
    EXPECT_FALSE(s.Modified());
    s.Redo();
    EXPECT_TRUE(s.FileEncoding().HeldAsUtf8);
    EXPECT_EQ(Saved(s), edited);
    // Typed on: code-page characters go in as UTF-8 too, and are saved as the characters they are.
    s.Insert(Typed(s, L"\u00F1"));
    EXPECT_TRUE(IsUtf8(Saved(s)));
    EXPECT_NE(Saved(s).find("\xC3\xB1"), std::string::npos) << Saved(s);

    for (const std::string& other : {std::string("caf\xE9"), std::string("<p>\xE2\x86\x92</p>")}) {
        TMemoSource t;
        LoadFileBytes(t, other);
        const TFileEncoding before = t.FileEncoding();
        EXPECT_FALSE(t.HoldTextAsUtf8()) << other;
        EXPECT_EQ(t.FileEncoding(), before);
        EXPECT_EQ(Saved(t), other);
        EXPECT_FALSE(t.UndoAvailable());
    }
}

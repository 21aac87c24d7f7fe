// Text that crosses into a page and out of it (the clipboard, case changes) as characters, in the
// form the page holds its text: UTF-8 bytes in a page held as UTF-8, code-page bytes elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "ClipboardCharacters.h"
#include "SourceTestUtil.h"
#include "UntoldCharsetPages.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/HeldForm.h"
#include "controls/textmodel/TextLoading.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/tests/OtherProgramClipboard.h"

namespace {

const std::string kMeta = "<meta charset=\"utf-8\">\r\n";
// 한국 and 日本 in the pages' own character sets.
const std::string kKorean = "<meta charset=\"euc-kr\">\xC7\xD1\xB1\xB9";
const std::string kJapanese = "<meta charset=\"shift_jis\">\x93\xFA\x96\x7B";
const std::string kUhc = "<meta charset=\"cp949\">\xC7\xD1\xB1\xB9";

std::string ClipboardCodePage() {
    const std::vector<uint8_t> bytes = Clipboard().GetBuffer(CF_TEXT);
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

} // namespace

// Another program's text pasted at the start of a page, then the whole page copied: the file gets
// the characters in its own form, and what other programs read back are the same characters. A
// page in the code page takes no character it cannot hold: nothing of such a text goes in.
TEST(HeldText, PastedAndCopiedTextKeepsItsCharacters) {
    TMemoryClipboardInPlace clipboard;
    struct Case {
        const char* name;
        std::string page;
        std::wstring pasted;
        std::string saved;
        bool heldAsUtf8;
        UINT file = CP_UTF8; // the form of the file's bytes
    } cases[] = {
        {"a page held as UTF-8", kMeta + "\xE4\xB8\xAD", L"\u00E9\u2192\U0001F600",
         "\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80" + kMeta + "\xE4\xB8\xAD", true},
        {"lines into a page held as UTF-8", kMeta + "\xE4\xB8\xAD", L"\u00E9\r\n\u00E8\r\n",
         "\xC3\xA9\r\n\xC3\xA8\r\n" + kMeta + "\xE4\xB8\xAD", true},
        {"a UTF-8 page held in the code page", kMeta + "caf\xC3\xA9", L"\u00F1\u20AC",
         "\xC3\xB1\xE2\x82\xAC" + kMeta + "caf\xC3\xA9", false},
        {"a UTF-8 page going over to UTF-8", kMeta + "caf\xC3\xA9", L"\u00F1\u2192",
         "\xC3\xB1\xE2\x86\x92" + kMeta + "caf\xC3\xA9", true},
        {"a code-page page", "caf\xE9", L"\u00F1\u20AC",
         "\xF1\x80"
         "caf\xE9",
         false, 1252},
        {"a code-page page and a character it lacks", "caf\xE9", L"a\u2192", "caf\xE9", false, 1252},
        // Pages of a double-byte character set take and give the characters of their own code page.
        {"an EUC-KR page", kKorean, L"\uD55C\uAD6D\r\n", "\xC7\xD1\xB1\xB9\r\n" + kKorean, false, 949},
        {"an EUC-KR page and a character it lacks", kKorean, L"\uD55C\u0E01", kKorean, false, 949},
        // 똠 is 8C 63 in code page 949, outside the bytes of KS X 1001; browsers read it in a page
        // that names EUC-KR, so the page takes it.
        {"an EUC-KR page and a character only code page 949 has", kKorean, L"\uD55C\uB620",
         "\xC7\xD1\x8C\x63" + kKorean, false, 949},
        {"a page of code page 949", kUhc, L"\uB620", "\x8C\x63" + kUhc, false, 949},
        // The trail byte of 本 is "{".
        {"a Shift_JIS page", kJapanese, L"\u65E5\u672C", "\x93\xFA\x96\x7B" + kJapanese, false, 932},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, c.page);
        PutCharacters(c.pasted);
        s.PasteBlock();
        EXPECT_EQ(s.SaveToFileData(), c.saved);
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, c.heldAsUtf8);
        s.SelectAll();
        s.CopyBlock();
        const std::wstring characters = Wide(c.saved, c.file);
        EXPECT_TRUE(ClipboardCharacters() == characters);
        // A character beyond 16 bits is one "?" too.
        std::wstring units = characters;
        for (size_t i = units.find(L'\xD83D'); i != std::wstring::npos; i = units.find(L'\xD83D'))
            units.replace(i, 2, L"?");
        EXPECT_EQ(ClipboardCodePage(), SystemCodePageOf(units));
    }
}

// A page takes what browsers read under the name it gives its character set: every name of EUC-KR
// is code page 949 with the Hangul it adds (똠, 8C 63), every name of Shift_JIS code page 932 with
// its circled digits (①, 87 40), GBK code page 936 with the euro sign (80), Big5 code page 950.
// Typed, pasted and dragged from another page of the same code page, the character goes in as
// those bytes and nothing else is told.
TEST(HeldText, APageTakesWhatBrowsersReadUnderItsName) {
    TMemoryClipboardInPlace clipboard;
    const struct {
        const char* name;
        uint32_t codePage;
        std::wstring character;
        std::string bytes;
    } names[] = {
        {"euc-kr", 949, L"\uB620", "\x8C\x63"},
        {"EUC-KR", 949, L"\uB620", "\x8C\x63"},
        {"ks_c_5601-1987", 949, L"\uB620", "\x8C\x63"},
        {"ks_c_5601-1989", 949, L"\uB620", "\x8C\x63"},
        {"korean", 949, L"\uB620", "\x8C\x63"},
        {"iso-ir-149", 949, L"\uB620", "\x8C\x63"},
        {"ksc5601", 949, L"\uB620", "\x8C\x63"},
        {"ksc_5601", 949, L"\uB620", "\x8C\x63"},
        {"csksc56011987", 949, L"\uB620", "\x8C\x63"},
        {"cseuckr", 949, L"\uB620", "\x8C\x63"},
        {"windows-949", 949, L"\uB620", "\x8C\x63"},
        {"shift_jis", 932, L"\u2460", "\x87\x40"},
        {"sjis", 932, L"\u2460", "\x87\x40"},
        {"ms932", 932, L"\u2460", "\x87\x40"},
        {"windows-31j", 932, L"\u2460", "\x87\x40"},
        {"gbk", 936, L"\u20AC", "\x80"},
        {"gb2312", 936, L"\u20AC", "\x80"},
        {"chinese", 936, L"\u20AC", "\x80"},
        {"iso-ir-58", 936, L"\u20AC", "\x80"},
        {"csiso58gb231280", 936, L"\u20AC", "\x80"},
        {"gb_2312", 936, L"\u20AC", "\x80"},
        {"big5", 950, L"\u5F71", "\xBC\x76"},
        {"cn-big5", 950, L"\u5F71", "\xBC\x76"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const std::string page = std::string("<meta charset=\"") + n.name + "\">x";
        TMemoSource s;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, n.codePage);
        std::vector<uint32_t> told;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool, TCustomMemoSource::TTextArrival) {
            told.push_back(c);
        };
        std::string held;
        ASSERT_TRUE(s.HeldFormOf(L"a" + n.character, held, TCustomMemoSource::taTyped));
        EXPECT_EQ(held, "a" + n.bytes);
        s.JumpToFileEnd();
        s.InsertText(held);
        PutCharacters(n.character);
        s.PasteBlock();
        // The same bytes from another page of the code page, under a name of its own.
        TMemoSource other;
        LoadFileBytes(other, "<meta charset=\"cp" + std::to_string(n.codePage) + "\">");
        std::vector<std::string> lines{n.bytes};
        ASSERT_TRUE(s.HeldFormOf(other.FileEncoding(), lines, TCustomMemoSource::taDropped));
        EXPECT_EQ(lines, std::vector<std::string>{n.bytes});
        EXPECT_EQ(s.SaveToFileData(), page + "a" + n.bytes + n.bytes);
        EXPECT_TRUE(told.empty());
        s.SelectAll();
        s.CopyBlock();
        EXPECT_TRUE(ClipboardCharacters() ==
                    std::wstring(page.begin(), page.end()) + L"a" + n.character + n.character);
    }
}

// The bytes of characters in a code page (CP_UTF8 too); empty where it lacks one.
std::string BytesIn(const std::wstring& text, UINT codePage) {
    std::string out(text.size() * 4, '\0');
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(codePage, codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                                      int(text.size()), out.data(), int(out.size()), nullptr,
                                      codePage == CP_UTF8 ? nullptr : &lost);
    out.resize(lost ? 0 : size_t(std::max(n, 0)));
    return out;
}

// A whole page pasted into a new, empty text makes it take the character set the page names, where
// that set holds every character of the page: it goes in and is saved in that set, and one undo
// takes back the paste and the set together. A page the set it names lacks a character of, or that
// names none the text can hold, is refused as before; so is any page pasted into a text read from
// a file or one that holds text already.
TEST(HeldText, ANewTextTakesTheCharacterSetOfAPagePastedWhole) {
    TMemoryClipboardInPlace clipboard;
    const std::wstring korean = L"<p>\uD55C\uAD6D\uC5B4 \uB620</p>"; // 한국어 똠
    const struct {
        const char* name;
        std::wstring page;
        bool newText;
        std::string before; // the text's own
        UINT saved;         // the code page the page is saved in; 0 where nothing goes in
    } cases[] = {
        {"UTF-8", L"<meta charset=\"utf-8\">\r\n" + korean, true, "", CP_UTF8},
        {"UTF-8 by http-equiv",
         L"<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n" + korean, true, "",
         CP_UTF8},
        {"EUC-KR", L"<meta charset=\"EUC-KR\">\r\n" + korean, true, "", 949},
        {"Shift_JIS by an XML declaration",
         L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<p>\u65E5\u672C\u2460</p>", true, "", 932},
        {"Latin-1", L"<meta charset=\"iso-8859-1\">\r\n<p>citt\u00E0</p>", true, "", 1252},
        {"Shift_JIS, which lacks Hangul", L"<meta charset=\"shift_jis\">\r\n" + korean, true, "", 0},
        {"no set named", korean, true, "", 0},
        {"a set the editor does not hold", L"<meta charset=\"koi8-r\">\r\n" + korean, true, "", 0},
        {"a text read from a file", L"<meta charset=\"utf-8\">\r\n" + korean, false, "", 0},
        {"a new text that holds a line", L"<meta charset=\"utf-8\">\r\n" + korean, true, "x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, c.before);
        s.SetFormFollowsText(c.newText);
        s.JumpToFileEnd();
        std::vector<uint32_t> refused;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t ch, bool taken,
                                  TCustomMemoSource::TTextArrival) {
            if (!taken)
                refused.push_back(ch);
        };
        PutCharacters(c.page);
        s.PasteBlock();
        if (c.saved == 0) {
            EXPECT_EQ(s.SaveToFileData(), c.before);
            EXPECT_TRUE(s.FileEncoding() == TFileEncoding());
            EXPECT_EQ(refused.size(), 1u);
            continue;
        }
        const std::string bytes = BytesIn(c.page, c.saved);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(s.SaveToFileData(), bytes);
        EXPECT_TRUE(refused.empty());
        // Read back as a page, the file is the same characters in the same form.
        TMemoSource read;
        LoadFileBytes(read, bytes);
        EXPECT_TRUE(read.FileEncoding() == s.FileEncoding());
        s.Undo();
        EXPECT_EQ(s.SaveToFileData(), "");
        EXPECT_TRUE(s.FileEncoding() == TFileEncoding());
        s.Redo();
        EXPECT_EQ(s.SaveToFileData(), bytes);
        EXPECT_TRUE(read.FileEncoding() == s.FileEncoding());
    }
    // Lines dragged from a UTF-8 page come in as its characters: the same.
    TMemoSource page;
    LoadFileBytes(page, BytesIn(L"<meta charset=\"utf-8\">\r\n" + korean, CP_UTF8));
    TMemoSource s;
    s.SetFormFollowsText(true);
    std::vector<std::string> lines{std::string(page.Strings().GetRaw(0)),
                                   std::string(page.Strings().GetRaw(1))};
    ASSERT_TRUE(s.HeldFormOf(page.FileEncoding(), lines, TCustomMemoSource::taDropped));
    EXPECT_EQ(s.FileEncoding().Encoding, teUtf8);
    EXPECT_EQ(lines[1], std::string(page.Strings().GetRaw(1)));
}

// A page whose characters are not told by their bytes is held as its own bytes: a character beyond
// ASCII, typed or the program's own (an inserted tag, a replacement), would go in as a byte of the
// code page that stands for something else there or begins another character. Every road refuses
// it whole through the page's form, telling the character; ASCII goes in as it is.
TEST(HeldText, APageOfUntoldCharactersTakesOnlyAscii) {
    for (const auto& P : UntoldCharsetPages) {
        SCOPED_TRACE(P.Charset);
        TMemoSource s;
        const std::string page = std::string("<meta charset=\"") + P.Charset + "\">\r\n<p>" + P.Characters;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().UntoldCharset, P.Charset);
        std::vector<std::pair<uint32_t, TCustomMemoSource::TTextArrival>> told;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool taken,
                                  TCustomMemoSource::TTextArrival a) {
            EXPECT_FALSE(taken);
            told.emplace_back(c, a);
        };
        std::string held;
        EXPECT_FALSE(s.HeldFormOf(std::wstring(L"a\u00E9"), held, TCustomMemoSource::taTyped));
        EXPECT_FALSE(s.HeldFormOf(std::wstring(L"\u0E01"), held, TCustomMemoSource::taPasted));
        EXPECT_FALSE(s.HeldFormOf(std::wstring(L"\U0001F600"), held, TCustomMemoSource::taTyped));
        EXPECT_FALSE(s.HeldFormOfProgramText("<q>\xAB", held, TCustomMemoSource::taInserted));
        EXPECT_FALSE(s.HeldFormOfProgramText("caf\xE9", held, TCustomMemoSource::taReplaced));
        EXPECT_EQ(told, (std::vector<std::pair<uint32_t, TCustomMemoSource::TTextArrival>>{
                            {0xE9, TCustomMemoSource::taTyped},
                            {0xE01, TCustomMemoSource::taPasted},
                            {0x1F600, TCustomMemoSource::taTyped},
                            {0xAB, TCustomMemoSource::taInserted},
                            {0xE9, TCustomMemoSource::taReplaced}}));
        EXPECT_TRUE(s.HeldFormOf(std::wstring(L"<b>"), held, TCustomMemoSource::taTyped));
        EXPECT_EQ(held, "<b>");
        EXPECT_TRUE(s.HeldFormOfProgramText("</b>", held, TCustomMemoSource::taInserted));
        EXPECT_EQ(held, "</b>");
        EXPECT_EQ(s.SaveToFileData(), page);
    }
}

// A character the code page lacks makes a UTF-8 page held in the code page go over to UTF-8, and
// one undo takes the paste and the change of form back together; a code-page page refuses the paste
// and keeps its selection. Either way the page's owner is told which character it was.
TEST(HeldText, APasteThatNeedsUtf8IsOneStepOrRefusedWhole) {
    TMemoryClipboardInPlace clipboard;
    using TTold = std::vector<std::pair<uint32_t, bool>>;
    TTold told;
    auto listen = [&](TMemoSource& s) {
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool taken,
                                  TCustomMemoSource::TTextArrival a) {
            told.emplace_back(c, taken);
            EXPECT_EQ(a, TCustomMemoSource::taPasted);
        };
    };
    TMemoSource utf8;
    const std::string page = kMeta + "caf\xC3\xA9";
    LoadFileBytes(utf8, page);
    listen(utf8);
    utf8.JumpTo(3, 1);
    PutCharacters(L"\u00E9\u2192");
    utf8.PasteBlock();
    EXPECT_EQ(utf8.SaveToFileData(), kMeta + "caf\xC3\xA9\xE2\x86\x92\xC3\xA9");
    EXPECT_EQ(told, (TTold{{0x2192, true}}));
    utf8.Undo();
    EXPECT_EQ(utf8.SaveToFileData(), page);
    EXPECT_FALSE(utf8.FileEncoding().HeldAsUtf8);
    EXPECT_FALSE(utf8.Modified());
    EXPECT_EQ(CaretText(utf8), "3,1");

    told.clear();
    TMemoSource codePage;
    LoadFileBytes(codePage, "caf\xE9");
    listen(codePage);
    codePage.SetOptions(codePage.Options() | soOverwriteBlocks);
    codePage.SetSelection(stStreamSel, 1, 0, 3, 0);
    PutCharacters(L"x\u0142y");
    codePage.PasteBlock();
    EXPECT_EQ(Text(codePage), "caf\xE9");
    EXPECT_EQ(codePage.SelectionType(), stStreamSel);
    EXPECT_FALSE(codePage.Modified());
    EXPECT_EQ(told, (TTold{{0x142, false}}));
}

// Case changes in a page held as UTF-8 change its characters, never single bytes of one: those the
// code page lacks (Ł, Ź) as well as its own.
TEST(HeldText, CaseChangesWorkOnCharacters) {
    TMemoSource s;
    LoadFileBytes(s, kMeta + "CAF\xC3\x89 \xC5\x81\xC3\x93"
                             "D\xC5\xB9");
    ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
    s.JumpTo(0, 1);
    s.LowerCaseLine();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "caf\xC3\xA9 \xC5\x82\xC3\xB3"
                                          "d\xC5\xBA");
    s.UpperCaseLine();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "CAF\xC3\x89 \xC5\x81\xC3\x93"
                                          "D\xC5\xB9");
    s.ToggleLineCase();
    s.CapitalizeWord();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "Caf\xC3\xA9 \xC5\x82\xC3\xB3"
                                          "d\xC5\xBA");
}

// Where characters begin in held text: a byte that begins no UTF-8 character, and a continuation
// byte no lead owns, are characters of their own; code-page text has one byte a character.
TEST(HeldText, CharactersOfHeldTextBeginAtTheirFirstByte) {
    struct Case {
        const char* name;
        std::string held;
        bool utf8;
        std::vector<int32_t> starts;  // for every byte, where its character begins
        std::vector<int32_t> lengths; // for every byte, the length of a character beginning there
    } cases[] = {
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80",
         true,
         {0, 0, 2, 2, 2, 5, 5, 5, 5},
         {2, 1, 3, 1, 1, 4, 1, 1, 1}},
        {"code-page text", "\xC3\xA9", false, {0, 1}, {1, 1}},
        {"a lead without its bytes", "\xE2\x86x\xC3", true, {0, 1, 2, 3}, {1, 1, 1, 1}},
        {"continuation bytes no lead owns", "a\x80\x80\x80\x80", true, {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}},
        {"an overlong form",
         "\xC0\xAF"
         "b",
         true,
         {0, 1, 2},
         {1, 1, 1}},
        {"a surrogate", "\xED\xA0\x80", true, {0, 1, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < int32_t(c.held.size()); ++i) {
            EXPECT_EQ(HeldChars::StartOf(c.held, c.utf8, i), c.starts[size_t(i)]) << i;
            EXPECT_EQ(HeldChars::LengthAt(c.held, c.utf8, i), c.lengths[size_t(i)]) << i;
        }
        EXPECT_EQ(HeldChars::StartOf(c.held, c.utf8, int32_t(c.held.size())), int32_t(c.held.size()));
    }
}

namespace {

// "café → x", then a tab before "純" and an emoji: é has two bytes, → three, 純 three and the
// emoji four; the view shows each byte in a column.
const std::string kLine1 = "caf\xC3\xA9 \xE2\x86\x92 x";
const std::string kLine2 = "\t\xE7\xB4\x94\xF0\x9F\x98\x80!";

// The block's columns, as "begin-end".
std::string Marked(const TCustomMemoSource& s) {
    return std::to_string(s.BlockBegin().Char) + "-" + std::to_string(s.BlockEnd().Char);
}

// Shift+Right from a column of line 1, a cut and a paste at the line's end: answers the block marked.
std::string CutOneToLineEnd(TMemoSource& s, int32_t col) {
    s.JumpTo(col, 1);
    s.MarkRight();
    const std::string marked = Marked(s);
    s.CutBlock();
    s.JumpToLineEnd();
    s.PasteBlock();
    return marked;
}

std::string Positions(const TCustomMemoSource& s, const std::function<void()>& step, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        step();
        out += (i ? " " : "") + CaretText(s);
    }
    return out;
}

} // namespace

// Where characters begin in a page of a double-byte character set, by the platform's lead-byte
// tables: a lead byte takes the byte after it unless that byte ends no character of any such set
// (a blank, a tab, a digit, a mark of the markup), and a trail byte may look like a lead byte or
// like ASCII, so only its place after a lead tells.
TEST(HeldText, CharactersOfADoubleBytePageBeginWhereTheLeadByteTablesSay) {
    struct Case {
        const char* name;
        uint32_t codePage;
        std::string held;
        std::vector<int32_t> starts;  // for every byte, where its character begins
        std::vector<int32_t> lengths; // for every character, its bytes
    } cases[] = {
        // "한국" and a blank.
        {"EUC-KR", 949, "\xC7\xD1\xB1\xB9 ", {0, 0, 2, 2, 4}, {2, 2, 1}},
        // "ア", "A" and "表", whose trail byte is a backslash.
        {"Shift_JIS with ASCII trail bytes",
         932,
         "\x83\x41"
         "A\x95\x5C",
         {0, 0, 2, 3, 3},
         {2, 1, 2}},
        {"a lead byte before a blank and at the end", 949, "\xC7 \xC7", {0, 1, 2}, {1, 1, 1}},
        {"Big5", 950, "\xA4\xA4\xA4\xE5", {0, 0, 2, 2}, {2, 2}},
        {"GBK",
         936,
         "\xD6\xD0"
         "a\xCE\xC4",
         {0, 0, 2, 3, 3},
         {2, 1, 2}},
        // "丂" (JIS X 0212, three bytes from 0x8F), "a" and "亜".
        {"EUC-JP with a character of three bytes",
         20932,
         "\x8F\xB0\xA1"
         "a\xB0\xA1",
         {0, 0, 0, 3, 4, 4},
         {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFileEncoding form;
        form.LeadBytePage = c.codePage;
        std::vector<int32_t> lengths;
        for (int32_t i = 0; i < int32_t(c.held.size()); ++i) {
            EXPECT_EQ(HeldChars::StartOf(c.held, form, i), c.starts[size_t(i)]) << i;
            if (c.starts[size_t(i)] == i)
                lengths.push_back(HeldChars::LengthAt(c.held, form, i));
        }
        EXPECT_EQ(lengths, c.lengths);
        // The platform reads as many characters from text of its character set.
        const int n = MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.held.data(), int(c.held.size()),
                                          nullptr, 0);
        // Its tables know no character of three bytes.
        if (n > 0 && c.codePage != 20932) {
            EXPECT_EQ(n, int(c.lengths.size()));
        }
    }
}

// Where a character of a double-byte page begins, found from the run of lead bytes before it (and
// from a known start a caller gives), is where a walk from the line's start finds it: on random
// bytes of every such page, rich in lead bytes, trail bytes below 0x80, blanks and 0x7F.
TEST(HeldText, CharacterStartsOfDoubleBytePagesAreThoseOfAWalkFromTheLineStart) {
    uint32_t seed = 11;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (uint32_t codePage : {932u, 936u, 949u, 950u, 20932u, HeldChars::kGb18030Page}) {
        SCOPED_TRACE(codePage);
        TFileEncoding form;
        form.LeadBytePage = codePage;
        for (int round = 0; round < 20; ++round) {
            std::string held;
            for (int i = 0; i < 400; ++i) {
                const uint8_t r = next();
                held += char(r < 16 ? " \x7F@[\\{|a"[r % 8] : r < 40 ? 0x40 + r : 0x80 | r);
            }
            // Every other EUC-JP round is made of its own characters (long runs without a byte
            // that ends one alone), with a stray 0x8F and lead byte here and there.
            if (codePage == 20932 && round % 2 == 1) {
                static const char* const pieces[] = {"\x8F\xB0\xA1", "\xB0\xA1", "\xC6\xFC", "\x8E\xB6",
                                                     "\x8F",         "\xA1",     "a"};
                held.clear();
                while (held.size() < 400)
                    held += pieces[next() % 16 < 12 ? next() % 4 : 4 + next() % 3];
            }
            // GB18030's characters of four bytes hold digits, which also stand alone or after a
            // lead byte that begins no character.
            if (codePage == HeldChars::kGb18030Page && round % 2 == 1) {
                static const char* const pieces[] = {
                    "\x81\x30\x89\x38", "\x95\x32\x82\x36", "\xD5Z", "\xCE\xD2", "\x81", "7", "a"};
                held.clear();
                while (held.size() < 400)
                    held += pieces[next() % 16 < 12 ? next() % 4 : 4 + next() % 3];
            }
            std::vector<int32_t> starts;
            for (int32_t i = 0; i < int32_t(held.size());) {
                int32_t n = 1;
                const uint8_t b = uint8_t(held[size_t(i)]);
                const auto digit = [&](int32_t k) {
                    return k < int32_t(held.size()) && held[size_t(k)] >= '0' && held[size_t(k)] <= '9';
                };
                const auto gbLead = [&](int32_t k) {
                    return k < int32_t(held.size()) && uint8_t(held[size_t(k)]) >= 0x81 &&
                           uint8_t(held[size_t(k)]) <= 0xFE;
                };
                const bool gb18030 = codePage == HeldChars::kGb18030Page;
                if (HeldChars::IsThreeByteStart(codePage, held, size_t(i))) {
                    n = 3;
                } else if (gb18030 && gbLead(i) && digit(i + 1) && gbLead(i + 2) && digit(i + 3)) {
                    n = 4;
                } else if ((gb18030 ? gbLead(i) : IsDBCSLeadByteEx(codePage, b) != 0) &&
                           i + 1 < int32_t(held.size())) {
                    const uint8_t t = uint8_t(held[size_t(i) + 1]);
                    n = t >= 0x40 && t != 0x7F ? 2 : 1;
                }
                starts.insert(starts.end(), size_t(n), i);
                i += n;
            }
            for (int32_t i = 0; i < int32_t(held.size()); ++i) {
                ASSERT_EQ(HeldChars::StartOf(held, form, i), starts[size_t(i)]) << i;
                const int32_t known = starts[size_t(std::max(0, i - int32_t(next() % 9)))];
                ASSERT_EQ(HeldChars::StartOf(held, form, i, known), starts[size_t(i)])
                    << i << " from " << known;
                const int32_t farBack = starts[size_t(next() % (i + 1))];
                ASSERT_EQ(HeldChars::StartOf(held, form, i, farBack), starts[size_t(i)])
                    << i << " from " << farBack;
            }
        }
    }
}

namespace {
// One action on a page of a double-byte character set (its meta line and one line of text), from
// the line's start: what it shows (`seen`) and the line it saves (`saved`), still that character
// set; undoing every step gives the page back.
struct TPageCase {
    const char* name;
    std::function<std::string(TMemoSource&)> action;
    std::string seen, saved;
};
void ActOnPages(const std::string& meta, const std::string& line, uint32_t codePage,
                const std::vector<TPageCase>& cases) {
    for (const TPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, meta + line);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, codePage);
        s.JumpTo(0, 1);
        EXPECT_EQ(c.action(s), c.seen);
        const std::string saved = s.SaveToFileData();
        EXPECT_EQ(saved, meta + c.saved);
        EXPECT_GT(
            MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, saved.data(), int(saved.size()), nullptr, 0),
            0);
        while (s.UndoAvailable())
            s.Undo();
        EXPECT_EQ(s.SaveToFileData(), meta + line);
    }
}
} // namespace

// A page that names a double-byte character set, as a user edits it: no key, selection, block
// command or search stands between the two bytes of a character, and what is saved is still that
// character set.
TEST(HeldText, KeysSelectionsAndBlocksKeepTheCharactersOfADoubleBytePageWhole) {
    TMemoryClipboardInPlace clipboard;
    const std::string meta = "<meta charset=\"EUC-KR\">\r\n";
    // "a한국 b어": 한 at columns 1-2, 국 at 3-4, 어 at 7-8.
    const std::string line = "a\xC7\xD1\xB1\xB9 b\xBE\xEE";
    ActOnPages(
        meta, line, 949,
        {
            {"Right",
             [](TMemoSource& s) {
                 return Positions(
                     s, [&] { s.CursorRight(); }, 6);
             },
             "1,1 3,1 5,1 6,1 7,1 9,1", line},
            {"Left",
             [](TMemoSource& s) {
                 s.JumpToLineEnd();
                 return Positions(
                     s, [&] { s.CursorLeft(); }, 4);
             },
             "7,1 6,1 5,1 3,1", line},
            {"Right twice, Delete",
             [](TMemoSource& s) {
                 s.CursorRight(), s.CursorRight();
                 s.DeleteCharRight();
                 return CaretText(s);
             },
             "3,1", "a\xC7\xD1 b\xBE\xEE"},
            {"Backspace",
             [](TMemoSource& s) {
                 s.JumpTo(5, 1);
                 s.DeleteCharLeft();
                 return CaretText(s);
             },
             "3,1", "a\xC7\xD1 b\xBE\xEE"},
            {"a jump into a character from the left goes past it",
             [](TMemoSource& s) {
                 s.JumpTo(2, 1);
                 return CaretText(s);
             },
             "3,1", line},
            {"Shift+Right, cut, paste at the end", [](TMemoSource& s) { return CutOneToLineEnd(s, 1); },
             "1-3", "a\xB1\xB9 b\xBE\xEE\xC7\xD1"},
            {"a block set inside characters takes them whole",
             [](TMemoSource& s) {
                 s.SetSelection(stStreamSel, 2, 1, 8, 1);
                 const std::string marked = Marked(s);
                 s.DeleteBlock();
                 return marked;
             },
             "1-9", "a"},
            {"a column block cuts at whole characters",
             [](TMemoSource& s) {
                 s.SetSelection(stBlockSel, 2, 1, 2, 1);
                 s.DeleteBlock();
                 return std::string();
             },
             "", "a\xB1\xB9 b\xBE\xEE"},
            {"a change of case leaves the characters alone",
             [](TMemoSource& s) {
                 s.SetSelection(stStreamSel, 0, 1, 9, 1);
                 s.UpperCaseBlock();
                 return std::string();
             },
             "", "A\xC7\xD1\xB1\xB9 B\xBE\xEE"},
        });
}

// The case commands on a page in Shift_JIS, whose bytes 0xA1 to 0xDF alone are half-width katakana:
// they are no letters, and the program's letters of those bytes ("\u00C0" and so on) become lead
// bytes when lowered. Only the letters change; every other character keeps its bytes, and a
// case-blind search for a letter of the program's code page never stops on a katakana.
TEST(HeldText, CaseCommandsAndCaseBlindSearchOnAShiftJisPageKeepItsKatakanaAndProgramsLetters) {
    const std::string meta = "<meta charset=\"Shift_JIS\">\r\n";
    // "\uFF76\uFF80\uFF76\uFF85\u6F22x Ab{\u672C}": katakana, a kanji, letters, and 本 (trail byte "{").
    const std::string line = "\xB6\xC0\xB6\xC5\x8A\xBFx Ab{\x96\x7B}";
    const auto with = [](const std::string& letters) {
        return "\xB6\xC0\xB6\xC5\x8A\xBF" + letters.substr(0, 4) + "{\x96\x7B}";
    };
    const auto command = [](void (TMemoSource::*change)()) {
        return [change](TMemoSource& s) {
            (s.*change)();
            return std::string();
        };
    };
    ActOnPages(meta, line, 932,
               {
                   {"Lower Case", command(&TMemoSource::LowerCaseLine), "", with("x ab")},
                   {"Upper Case", command(&TMemoSource::UpperCaseLine), "", with("X AB")},
                   {"Toggle Case", command(&TMemoSource::ToggleLineCase), "", with("X aB")},
                   // The kanji is no delimiter: "x" goes on the word it begins.
                   {"Capitalize", command(&TMemoSource::CapitalizeLine), "", with("x Ab")},
               });
    // "\u00E0" and "\u00C0" are letters of the program's code page; the page's bytes E0 and C0 are a
    // lead byte and "\uFF80".
    TMemoSource s;
    LoadFileBytes(s, meta + line);
    for (const wchar_t* find : {L"\u00E0", L"\u00C0"}) {
        SCOPED_TRACE(int(find[0]));
        EXPECT_FALSE(ReplaceAllOver(s, find, L"X", false));
        EXPECT_EQ(s.SaveToFileData(), meta + line);
    }
}

// A page of the program's code page is the same text on a system of code page 1251, where its bytes
// are other letters with other case pairs ("\u00A3" is "\u0408" there, whose lower case is at 0xBC):
// the case commands and a case-blind search read it in its own code page.
TEST(HeldText, CaseCommandsAndCaseBlindSearchReadProgramsLettersOnEverySystem) {
    // "£ ¡ ª ß ÿ Œ à"
    const std::string line = "\xA3 \xA1 \xAA \xDF \xFF \x8C \xE0";
    struct Case {
        const char* name;
        std::function<void(TMemoSource&)> command;
        std::string saved;
    } cases[] = {
        {"Lower Case", [](TMemoSource& s) { s.LowerCaseLine(); }, "\xA3 \xA1 \xAA \xDF \xFF \x9C \xE0"},
        {"Upper Case", [](TMemoSource& s) { s.UpperCaseLine(); }, "\xA3 \xA1 \xAA \xDF \x9F \x8C \xC0"},
        {"Toggle Case", [](TMemoSource& s) { s.ToggleLineCase(); }, "\xA3 \xA1 \xAA \xDF \x9F \x9C \xC0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, line);
        c.command(s);
        EXPECT_EQ(s.SaveToFileData(), c.saved);
    }
    // "ß" is found where it stands, never on "ÿ" (whose capital is "ß" in code page 1251).
    TMemoSource s;
    LoadFileBytes(s, "\xFF \xDF");
    TSearchOptions& o = *GetSearchOptions();
    o.InitValues();
    o.TextToFind = "\xDF";
    SetOnSearchException(s, [](TCustomMemoSource&, const std::string&, bool& handled) { handled = true; });
    EXPECT_TRUE(s.Find());
    EXPECT_EQ(s.GetCurChar(), 3);
    o.InitValues();
}

// Word boundaries in a page of a double-byte character set: the trail byte of 本 is the byte of "{",
// a word delimiter, but it is no character of its own, so 日本語 is one word.
TEST(HeldText, ATrailByteIsNoWordDelimiter) {
    const std::string meta = "<meta charset=\"Shift_JIS\">\r\n";
    // "日本語 x{y": 日 at 0-1, 本 at 2-3 (trail "{"), 語 at 4-5.
    const std::string line = "\x93\xFA\x96\x7B\x8C\xEA x{y";
    TMemoSource s;
    LoadFileBytes(s, meta + line);
    s.SetDelimeters("/{}+-*():=,;><$.#[]^@&~|%'");
    ASSERT_EQ(s.FileEncoding().LeadBytePage, 932u);
    s.JumpTo(6, 1);
    s.JumpWordLeft();
    EXPECT_EQ(s.GetCurChar(), 0);
    s.JumpWordRight();
    EXPECT_EQ(s.GetCurChar(), 7);
    s.JumpWordRight();
    EXPECT_EQ(s.GetCurChar(), 9); // the real "{" after x is one
    EXPECT_EQ(s.GetTextAt(3, 1), "\x93\xFA\x96\x7B\x8C\xEA");
    s.JumpTo(2, 1);
    s.MarkWord();
    EXPECT_EQ(s.BlockBegin().Char, 0);
    EXPECT_EQ(s.BlockEnd().Char, 6);
}

namespace {

// A character of more than two bytes in a set told by its bytes, walked as a user meets it: Right
// from the line's start steps over whole characters; a copy gives other programs the characters;
// Delete (after a character typed where the caret stood, in the character's middle) takes one whole;
// characters pasted go in as the set's bytes; Left steps back over them, and a copy gives them back.
struct TSeveralByteWalk {
    const char* charset;
    uint32_t leadBytePage;
    std::string line;
    std::string right;      // carets after Right from the line's start, one per character
    int32_t copyEnd;        // the first copy takes the line up to here
    std::wstring copied;    // and gives these characters
    int32_t editAt;         // where the caret is put for the edit
    int32_t editCaret;      // where it stands then, at the start of the character it was put in
    std::string typed;      // typed there first ("" for nothing)
    std::string edited;     // the line after the typing and Delete
    int32_t pasteAt;        // where characters are pasted
    std::wstring pasted;    // the characters pasted
    std::string afterPaste; // the line after the paste
    std::string left;       // carets after Left from the paste's end
};

void WalkCharactersOfSeveralBytes(const TSeveralByteWalk& w) {
    TMemoryClipboardInPlace clipboard;
    const std::string meta = std::string("<meta charset=\"") + w.charset + "\">\r\n";
    TMemoSource s;
    LoadFileBytes(s, meta + w.line);
    ASSERT_EQ(s.FileEncoding().LeadBytePage, w.leadBytePage);
    EXPECT_EQ(s.FileEncoding().UntoldCharset, "");
    EXPECT_FALSE(s.GetReadOnly());
    s.JumpTo(0, 1);
    EXPECT_EQ(Positions(
                  s, [&] { s.CursorRight(); }, int(std::count(w.right.begin(), w.right.end(), ' ') + 1)),
              w.right);
    s.SetSelection(stStreamSel, 0, 1, w.copyEnd, 1);
    s.CopyBlock();
    EXPECT_EQ(ClipboardCharacters(), w.copied);
    s.SetSelectionType(stNotSelected);
    // A byte typed between a character's bytes would make another one of them.
    s.JumpTo(w.editAt, 1);
    EXPECT_EQ(s.GetCurChar(), w.editCaret);
    if (!w.typed.empty()) {
        s.InsertText(w.typed);
        EXPECT_EQ(s.GetCurChar(), w.editCaret + int32_t(w.typed.size()));
    }
    s.DeleteCharRight();
    EXPECT_EQ(s.SaveToFileData(), meta + w.edited);
    s.JumpTo(w.pasteAt, 1);
    PutCharacters(w.pasted);
    s.PasteBlock();
    EXPECT_EQ(s.SaveToFileData(), meta + w.afterPaste);
    const int32_t pasteEnd = s.GetCurChar();
    EXPECT_EQ(Positions(
                  s, [&] { s.CursorLeft(); }, int(std::count(w.left.begin(), w.left.end(), ' ') + 1)),
              w.left);
    s.SetSelection(stStreamSel, w.pasteAt, 1, pasteEnd, 1);
    s.CopyBlock();
    EXPECT_EQ(ClipboardCharacters(), w.pasted);
}

} // namespace

// EUC-JP's characters of three bytes (0x8F and two more, JIS X 0212) are stepped, deleted and
// copied whole, and other programs get the character itself, never another kanji. One pasted goes in
// as those three bytes, which other programs read as EUC-JP, and not in the platform's own form of
// two bytes (0xAB 0x31 for "\u00E9"), which would be a stray byte and a "1" here.
TEST(HeldText, ACharacterOfThreeBytesInEucJpIsOneCharacter) {
    // "a丂亜b": 丂 at 1-3, 亜 at 4-5.
    WalkCharactersOfSeveralBytes({"EUC-JP", 20932u,
                                  "a\x8F\xB0\xA1\xB0\xA1"
                                  "b",
                                  "1,1 4,1 6,1", 7, L"a\u4E02\u4E9Cb", 1, 1, "",
                                  "a\xB0\xA1"
                                  "b",
                                  4, L"\u00E9\u4E02x\uFF76",
                                  "a\xB0\xA1"
                                  "b\x8F\xAB\xB1\x8F\xB0\xA1x\x8E\xB6",
                                  "11,1 10,1 7,1 4,1"});
}

// GB18030's characters of four bytes (a lead byte, a digit, a lead byte, a digit) are one character
// to every key, go to other programs as themselves, and typed or pasted go in as those four bytes;
// a digit or a letter typed beside one stands beside it.
TEST(HeldText, ACharacterOfFourBytesInGb18030IsOneCharacter) {
    // "a我们𠀀b": 我 at 1-2, 们 at 3-4, 𠀀 (U+20000) at 5-8.
    WalkCharactersOfSeveralBytes({"gb18030", HeldChars::kGb18030Page,
                                  "a\xCE\xD2\xC3\xC7\x95\x32\x82\x36"
                                  "b",
                                  "1,1 3,1 5,1 9,1 10,1", 10, L"a\u6211\u4EEC\U00020000b", 7, 5, "8",
                                  "a\xCE\xD2\xC3\xC7"
                                  "8b",
                                  1, L"\U00020001\u6211x",
                                  "a\x95\x32\x82\x37\xCE\xD2x\xCE\xD2\xC3\xC7"
                                  "8b",
                                  "7,1 5,1 1,1"});
}

// A page in a character set whose characters are not told by their bytes (an escape or a shift
// before a byte says what it stands for) is read-only: no key, paste, cut, block command or undo
// changes a byte of it, and it is saved as it was read. A copy hands other programs its
// characters, read from the escapes before the block, never its bytes taken one by one; a
// character whose first byte lies before the block is not copied.
TEST(HeldText, APageWhoseCharactersAreNotToldByTheirBytesIsReadOnlyAndCopiesItsCharacters) {
    TMemoryClipboardInPlace clipboard;
    wchar_t korean[2] = {};
    ASSERT_EQ(MultiByteToWideChar(949, 0, "\xB1\xA1", 2, korean, 2), 1);
    const struct {
        const char* charset;
        std::string line;
        std::wstring characters;
        int32_t from; // a block from here to the line's end
        std::wstring fromCharacters;
    } cases[] = {
        {"iso-2022-jp", "<p>\x1B$B$o$l$o$l\x1B(B ok~\\</p>", L"<p>\u308F\u308C\u308F\u308C ok~\\</p>", 8,
         L"\u308C\u308F\u308C ok~\\</p>"},
        {"iso-2022-jp", "<p>\x1B$B$o$l$o$l\x1B(B ok</p>", L"<p>\u308F\u308C\u308F\u308C ok</p>", 7,
         L"\u308C\u308F\u308C ok</p>"},
        {"iso-2022-jp", "\x1B(J~\\\x1B(I12\x1B(B", L"\u203E\u00A5\uFF71\uFF72", 4, L"\u00A5\uFF71\uFF72"},
        {"hz-gb-2312", "<p>~{NRCG~} ok ~~</p>", L"<p>\u6211\u4EEC ok ~</p>", 7, L"\u4EEC ok ~</p>"},
        {"utf-7", "<p>+ZeVnLIqe- a+-b</p>", L"<p>\u65E5\u672C\u8A9E a+b</p>", 3,
         L"\u65E5\u672C\u8A9E a+b</p>"},
        {"iso-2022-kr", "\x1B$)C<p>\x0E\x31\x21\x0F!</p>", std::wstring(L"<p>") + korean[0] + L"!</p>", 11,
         std::wstring(L"!</p>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::string page = std::string("<meta charset=\"") + c.charset + "\">\r\n" + c.line + "\r\n";
        TMemoSource s;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().UntoldCharset, c.charset);
        EXPECT_TRUE(s.GetReadOnly());
        const int32_t end = int32_t(c.line.size());
        s.SetSelection(stStreamSel, 0, 1, end, 1);
        s.CopyBlock();
        EXPECT_EQ(ClipboardCharacters(), c.characters);
        s.SetSelection(stStreamSel, c.from, 1, end, 1);
        s.CopyBlock();
        EXPECT_EQ(ClipboardCharacters(), c.fromCharacters);
        // A column block would read each line from an escape state of its own.
        s.SetSelection(stBlockSel, 0, 1, 4, 1);
        EXPECT_THROW(s.CopyBlock(), EMemoSourceError);
        EXPECT_EQ(ClipboardCharacters(), c.fromCharacters);

        // Every road that changes text, in and around the shifted run.
        for (int32_t at : {0, 4, 5, 6, 9}) {
            s.JumpTo(at, 1);
            s.InsertText("x");
            s.InsertString("<b>");
            s.DeleteCharRight();
            s.DeleteCharLeft();
            PutCharacters(L"8l");
            s.PasteBlock();
        }
        s.SetSelection(stStreamSel, 4, 1, 8, 1);
        s.CutBlock();
        s.DeleteBlock();
        s.IndentBlock();
        s.SelectAll();
        EXPECT_THROW(s.UpperCaseBlock(), EMemoSourceError);
        s.Undo();
        EXPECT_EQ(s.SaveToFileData(), page);
        EXPECT_FALSE(s.Modified());
        // Another page pasted into takes the characters or refuses them (a page of the code page
        // lacks them), never the bytes the copy came from.
        s.SetSelection(stStreamSel, 0, 1, end, 1);
        s.CopyBlock();
        TMemoSource other;
        LoadFileBytes(other, "x");
        other.JumpTo(1, 0);
        other.PasteBlock();
        EXPECT_EQ(other.SaveToFileData(), "x");
    }
}

// In EUC-JP no character ends in a byte below 0x80, but the platform's own form of JIS X 0212 is a
// lead byte and such a byte: a broken page's lead byte before an ASCII letter is copied as that
// lead byte alone and the letter, as a lead byte at the end of a line is, never as a kanji the page
// does not hold (0xC2 "e" is U+66CF in the platform's form).
TEST(HeldText, ALeadByteBeforeAsciiInEucJpIsCopiedAsTheByteAndTheLetter) {
    TMemoryClipboardInPlace clipboard;
    const std::string meta = "<meta charset=\"EUC-JP\">\r\n";
    TFileEncoding form;
    form.LeadBytePage = 20932;
    static const struct {
        const char* lead;
        const char* letter;
    } cases[] = {{"\xC2", "e"}, {"\xB9", "t"}, {"\xBF", "t"}, {"\xFB", "e"}, {"\xB0", "1"}, {"\x8E", "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lead);
        TMemoSource s;
        LoadFileBytes(s, meta + "a" + c.lead + c.letter + "b");
        ASSERT_EQ(s.FileEncoding().LeadBytePage, 20932u);
        s.SetSelection(stStreamSel, 0, 1, 4, 1);
        s.CopyBlock();
        EXPECT_EQ(ClipboardCharacters(), L"a" + form.WideText(c.lead) + wchar_t(c.letter[0]) + L"b");
    }
}

// A real Korean page in EUC-KR: on every line Right stops only between characters, as the
// platform reads them; Right twice and Delete on each line that holds Korean text leave a page the
// platform still reads whole as EUC-KR, one character shorter for each.
TEST(HeldText, RightAndDeleteOnARealKoreanPageKeepItEucKr) {
    std::ifstream f("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html", std::ios::binary);
    if (!f)
        GTEST_SKIP() << "apache2-doc is not installed";
    const std::string page{std::istreambuf_iterator<char>(f), {}};
    const auto characters = [](const std::string& bytes) {
        return MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    };
    ASSERT_GT(characters(page), 0);
    TMemoSource s;
    LoadFileBytes(s, page);
    ASSERT_EQ(s.FileEncoding().LeadBytePage, 949u);
    int edited = 0;
    for (int32_t line = 0; line < s.GetStrCount(); ++line) {
        const std::string text(s.Strings().GetRaw(line));
        if (text.find('\t') != std::string::npos ||
            std::none_of(text.begin(), text.end(), [](char c) { return uint8_t(c) >= 0x80; }))
            continue;
        s.JumpTo(0, line);
        for (int32_t last = -1; s.GetCurChar() != last && s.GetCurChar() < int32_t(text.size());) {
            last = s.GetCurChar();
            s.CursorRight();
            const std::string before =
                text.substr(0, size_t(std::min<int32_t>(s.GetCurChar(), int32_t(text.size()))));
            ASSERT_TRUE(before.empty() || characters(before) > 0)
                << "line " << line << " column " << s.GetCurChar();
        }
        const std::string whole = s.SaveToFileData();
        s.JumpTo(0, line);
        s.CursorRight(), s.CursorRight();
        s.DeleteCharRight();
        const std::string saved = s.SaveToFileData();
        ASSERT_GT(characters(saved), 0) << "line " << line;
        EXPECT_EQ(characters(saved), characters(whole) - 1) << "line " << line;
        ++edited;
    }
    EXPECT_GT(edited, 10);
}

// In a page held as UTF-8 every key moves, selects and deletes whole characters, whichever way it
// comes at one: the caret steps over a character, a place inside one is left the way the caret
// travels, and a block a caller set inside one takes it whole.
TEST(HeldText, KeysMoveSelectAndDeleteWholeCharacters) {
    TMemoryClipboardInPlace clipboard;
    using TAction = std::function<std::string(TMemoSource&)>;
    struct Case {
        const char* name;
        TAction action; // answers what it saw of the caret, or ""
        std::string seen;
        std::string line1, line2;
    } cases[] = {
        {"Right",
         [](TMemoSource& s) {
             s.JumpTo(0, 1);
             return Positions(
                 s, [&] { s.CursorRight(); }, 8);
         },
         "1,1 2,1 3,1 5,1 6,1 9,1 10,1 11,1", kLine1, kLine2},
        {"Left",
         [](TMemoSource& s) {
             s.JumpTo(11, 1);
             return Positions(
                 s, [&] { s.CursorLeft(); }, 5);
         },
         "10,1 9,1 6,1 5,1 3,1", kLine1, kLine2},
        {"Right from a tab's expansion over the line's characters",
         [](TMemoSource& s) {
             s.JumpTo(8, 2);
             return Positions(
                 s, [&] { s.CursorRight(); }, 4);
         },
         "9,2 12,2 16,2 17,2", kLine1, kLine2},
        {"Home, Right three times, Delete",
         [](TMemoSource& s) {
             s.JumpTo(0, 1);
             s.CursorRight(), s.CursorRight(), s.CursorRight();
             s.DeleteCharRight();
             return CaretText(s);
         },
         "3,1", "caf \xE2\x86\x92 x", kLine2},
        {"Backspace after an arrow",
         [](TMemoSource& s) {
             s.JumpTo(9, 1);
             s.DeleteCharLeft();
             return CaretText(s);
         },
         "6,1", "caf\xC3\xA9  x", kLine2},
        {"Backspace after the emoji and after the Chinese character",
         [](TMemoSource& s) {
             s.JumpTo(16, 2);
             s.DeleteCharLeft();
             s.DeleteCharLeft();
             return CaretText(s);
         },
         "9,2", kLine1, "\t!"},
        {"Delete with the caret put inside a character from the left",
         [](TMemoSource& s) {
             s.JumpTo(7, 1);
             s.DeleteCharRight();
             return CaretText(s);
         },
         "9,1", "caf\xC3\xA9 \xE2\x86\x92x", kLine2},
        {"a jump into a character from the right stops before it",
         [](TMemoSource& s) {
             s.JumpTo(11, 1);
             s.JumpTo(7, 1);
             return CaretText(s);
         },
         "6,1", kLine1, kLine2},
        {"a column kept going down lands behind the character, going up before it",
         [](TMemoSource& s) {
             s.JumpTo(4, 0);
             s.JumpToLine(1);
             std::string seen = CaretText(s);
             s.JumpTo(7, 2); // in the tab's expansion
             s.JumpToLine(1);
             return seen + " " + CaretText(s);
         },
         "5,1 6,1", kLine1, kLine2},
        {"DeleteRight of one byte takes the character",
         [](TMemoSource& s) {
             s.JumpTo(9, 2);
             s.DeleteRight(1);
             return CaretText(s);
         },
         "9,2", kLine1, "\t\xF0\x9F\x98\x80!"},
        {"Shift+Right, cut and paste at the line's end", [](TMemoSource& s) { return CutOneToLineEnd(s, 3); },
         "3-5", "caf \xE2\x86\x92 x\xC3\xA9", kLine2},
        {"word moves",
         [](TMemoSource& s) {
             s.JumpTo(0, 1);
             return Positions(
                 s, [&] { s.JumpWordRight(); }, 3);
         },
         "6,1 10,1 11,1", kLine1, kLine2},
        {"a block set inside characters takes them whole",
         [](TMemoSource& s) {
             s.SetSelection(stStreamSel, 4, 1, 7, 1);
             const std::string marked = Marked(s);
             s.CopyBlock();
             s.DeleteBlock();
             s.JumpTo(0, 2);
             s.PasteBlock();
             return marked;
         },
         "3-9", "caf x", "\xC3\xA9 \xE2\x86\x92\t\xE7\xB4\x94\xF0\x9F\x98\x80!"},
        {"a column block cuts each line at whole characters",
         [](TMemoSource& s) {
             // Columns 9 and 10: " x" on line 1, the first two bytes of 純 on line 2.
             s.SetSelection(stBlockSel, 9, 1, 10, 2);
             s.DeleteBlock();
             return std::string();
         },
         "", "caf\xC3\xA9 \xE2\x86\x92", "\t\xF0\x9F\x98\x80!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, kMeta + kLine1 + "\r\n" + kLine2);
        ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
        EXPECT_EQ(c.action(s), c.seen);
        EXPECT_EQ(s.SaveToFileData(), kMeta + c.line1 + "\r\n" + c.line2);
        EXPECT_TRUE(IsUtf8(s.SaveToFileData()));
        // Whatever was done, undo gives the page back.
        while (s.UndoAvailable())
            s.Undo();
        EXPECT_EQ(s.SaveToFileData(), kMeta + kLine1 + "\r\n" + kLine2);
    }
}

// Block tools on a column block whose edge falls inside a character on some line: the character
// goes whole, and every line's part comes back where it was taken from.
TEST(HeldText, BlockToolsOnAColumnBlockKeepCharactersWholeAndInPlace) {
    struct Case {
        const char* name;
        std::function<void(TMemoSource&)> tool;
        std::string line1, line2;
    } cases[] = {
        {"upper case", [](TMemoSource& s) { s.UpperCaseBlock(); },
         "a\xE7\xB4\x94"
         "B\xC3\xA9",
         "abCD\xC3\x89"},
        {"indent", [](TMemoSource& s) { s.IndentBlock(); },
         "a \xE7\xB4\x94"
         "b\xC3\xA9",
         "ab cd\xC3\xA9"},
        {"quote", [](TMemoSource& s) { s.QuoteBlock(); },
         "a>\xE7\xB4\x94"
         "b\xC3\xA9",
         "ab>cd\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        // Columns 2 to 4: the end of 純 (columns 1 to 3) and "b" on the first line, "cd" and the
        // first byte of é on the second.
        LoadFileBytes(s, kMeta + "a\xE7\xB4\x94"
                                 "b\xC3\xA9\r\nabcd\xC3\xA9");
        s.SetSelection(stBlockSel, 2, 1, 4, 2);
        c.tool(s);
        EXPECT_EQ(s.SaveToFileData(), kMeta + c.line1 + "\r\n" + c.line2);
        s.Undo();
        EXPECT_EQ(s.SaveToFileData(), kMeta + "a\xE7\xB4\x94"
                                              "b\xC3\xA9\r\nabcd\xC3\xA9");
    }
}

// The column block of the last case copied: " x", then "純" whole.
TEST(HeldText, AColumnBlockCopiesWholeCharacters) {
    TMemoryClipboardInPlace clipboard;
    TMemoSource s;
    LoadFileBytes(s, kMeta + kLine1 + "\r\n" + kLine2);
    s.SetSelection(stBlockSel, 9, 1, 10, 2);
    s.CopyBlock();
    EXPECT_TRUE(ClipboardCharacters() == L" x\r\n\u7D14");
}

// A page that is not valid UTF-8 keeps each byte that begins no character as a character of its
// own: keys step over it and delete it alone, and the bytes around an edit stay as they were.
TEST(HeldText, BytesThatAreNoUtf8AreCharactersOfTheirOwn) {
    TMemoSource s;
    const std::string page = kMeta + "a\xE9"
                                     "b\xE2\x86\x92\x80";
    LoadFileBytes(s, page);
    ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
    s.JumpTo(0, 1);
    EXPECT_EQ(Positions(
                  s, [&] { s.CursorRight(); }, 5),
              "1,1 2,1 3,1 6,1 7,1");
    s.JumpTo(2, 1);
    s.DeleteCharRight();
    s.JumpTo(5, 1);
    s.DeleteCharRight();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "a\xE9\xE2\x86\x92");
}

// The bytes after every step, then undone step by step and done again: across the step that made
// the page go over to UTF-8, undo gives back the exact bytes before it and redo those after it.
TEST(HeldText, UndoAndRedoAcrossTheChangeOfFormGiveBackTheBytes) {
    TMemoryClipboardInPlace clipboard;
    TMemoSource s;
    const std::string page = kMeta + "caf\xC3\xA9 M\xC3\xBCller";
    LoadFileBytes(s, page);
    s.SetOptions(s.Options() & ~soGroupUndo);
    ASSERT_FALSE(s.FileEncoding().HeldAsUtf8);
    const auto paste = [&](const std::wstring& text) {
        PutCharacters(text);
        s.PasteBlock();
    };
    const std::vector<std::function<void()>> steps = {
        [&] { s.JumpTo(3, 1), paste(L"\u00FC"); },
        [&] { s.JumpTo(10, 1), s.DeleteCharLeft(); },
        [&] { s.JumpTo(5, 1), paste(L"\u2192\u7D14"); },
        [&] { s.JumpTo(3, 1), s.DeleteCharRight(); },
        [&] { s.JumpTo(0, 1), s.MarkRight(), s.MarkRight(), s.CutBlock(); },
        [&] { s.JumpToLineEnd(), paste(L"\U0001F600\r\n"); },
        [&] { s.JumpTo(1, 1), s.DeleteCharLeft(), s.DeleteCharRight(); },
    };
    std::vector<std::string> bytes{s.SaveToFileData()};
    std::vector<bool> held{false};
    for (const auto& step : steps) {
        // Each step one undo step.
        s.BeginUndoBlock();
        step();
        s.EndUndoBlock();
        bytes.push_back(s.SaveToFileData());
        held.push_back(s.FileEncoding().HeldAsUtf8);
        EXPECT_TRUE(IsUtf8(bytes.back())) << bytes.size() - 1;
    }
    ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
    for (size_t i = steps.size(); i > 0; --i) {
        s.Undo();
        EXPECT_EQ(s.SaveToFileData(), bytes[i - 1]) << "undo of step " << i;
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, held[i - 1]) << "undo of step " << i;
    }
    EXPECT_EQ(s.SaveToFileData(), page);
    EXPECT_FALSE(s.Modified());
    for (size_t i = 1; i <= steps.size(); ++i) {
        s.Redo();
        EXPECT_EQ(s.SaveToFileData(), bytes[i]) << "redo of step " << i;
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, held[i]) << "redo of step " << i;
    }
}

// When the text held as UTF-8 has come to hold what code-page text cannot (a change no undo
// record knows of), undo cannot take it back over the change of form: it stops there, and the
// records made before are never replayed on text in the other form.
TEST(HeldText, UndoThatCannotGoBackOverTheChangeOfFormStopsThere) {
    TMemoryClipboardInPlace clipboard;
    TMemoSource s;
    LoadFileBytes(s, kMeta + "caf\xC3\xA9");
    s.SetOptions(s.Options() & ~soGroupUndo);
    s.JumpTo(0, 1);
    PutCharacters(L"\u00E9");
    s.PasteBlock();
    PutCharacters(L"\u2192");
    s.PasteBlock();
    ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
    s.GetStringItem(1)->Text += "\xE4\xB8\xAD";
    s.Undo();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "\xC3\xA9"
                                          "caf\xC3\xA9\xE4\xB8\xAD");
    EXPECT_TRUE(s.FileEncoding().HeldAsUtf8);
    EXPECT_FALSE(s.UndoAvailable());
    s.Redo();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "\xC3\xA9\xE2\x86\x92"
                                          "caf\xC3\xA9\xE4\xB8\xAD");
}

// Another program's text is pasted from the clipboard's own block: a long one goes in whole, line
// by line. One with a character the page cannot hold as it is is settled only once the clipboard is
// let go, so that the owner, told of the character, may ask the user while other programs can
// reach the clipboard: a UTF-8 page held in the code page goes over to UTF-8, a code-page page
// refuses the paste.
TEST(HeldText, PastesOfOtherProgramsReadTheClipboardInPlaceAndLetItGoBeforeTelling) {
    std::wstring text;
    for (int i = 0; text.size() < 300000; ++i)
        text += L"<p>line " + std::to_wstring(i) + L" caf\u00E9</p>\r\n";
    const int32_t lines = int32_t(std::count(text.begin(), text.end(), L'\n'));
    ASSERT_TRUE(OtherProgramCopies(text));
    TMemoSource page;
    page.LoadFromString("end");
    page.PasteBlock();
    ASSERT_EQ(page.GetStrCount(), lines + 1);
    EXPECT_EQ(page.Lines()[lines], "end");
    EXPECT_EQ(page.Lines()[0], "<p>line 0 caf\xE9</p>");
    EXPECT_EQ(page.Lines()[lines - 1], "<p>line " + std::to_string(lines - 1) + " caf\xE9</p>");

    for (const bool utf8 : {true, false}) {
        TMemoSource s;
        LoadFileBytes(s, utf8 ? kMeta + "caf\xC3\xA9" : std::string("caf\xE9"));
        s.JumpTo(0, utf8 ? 1 : 0);
        bool told = false, clipboardFree = false;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool, TCustomMemoSource::TTextArrival) {
            told = c == 0x2192;
            clipboardFree = OtherProgramCanOpenClipboard();
        };
        ASSERT_TRUE(OtherProgramCopies(L"abcdefgh\u2192ij "));
        s.PasteBlock();
        EXPECT_TRUE(told) << utf8;
        EXPECT_TRUE(clipboardFree) << utf8;
        EXPECT_EQ(s.SaveToFileData(),
                  utf8 ? kMeta + "abcdefgh\xE2\x86\x92ij caf\xC3\xA9" : std::string("caf\xE9"))
            << utf8;
    }
}

// Another program's characters become lines a step at a time: wherever a step ends (in a CR LF,
// between a lead and a trail byte's character, in a pair of surrogates), the lines, their ends and
// what is said of them are those of the whole text converted at once, and a character the form
// lacks refuses the whole text, in every form a page holds its text.
TEST(HeldText, CharactersBecomeTheSameLinesWhereverTheirStepsEnd) {
    struct Case {
        const char* name;
        bool heldAsUtf8;
        uint32_t leadBytePage;
        std::wstring text;
        std::string bytes; // joined by their line ends; empty where the form lacks a character
        uint32_t missing = 0;
    } cases[] = {
        {"the code page", false, 0, L"caf\u00E9\r\nx\ty \rz\n\r\n\n\u00FF",
         "caf\xE9\r\nx\ty \rz\n\r\n\n\xFF"},
        {"the code page and a character it lacks", false, 0, L"ab\r\n\u00E9\r\u2192\n", "", 0x2192},
        {"UTF-8", true, 0, L"\u00E9\r\n\U0001F600\r\u2192\n\r\n\u4E2D",
         "\xC3\xA9\r\n\xF0\x9F\x98\x80\r\xE2\x86\x92\n\r\n\xE4\xB8\xAD"},
        {"Shift_JIS", false, 932, L"\u65E5\u672C\r\n\uFF71\r\r\n{", "\x93\xFA\x96\x7B\r\n\xB1\r\r\n{"},
        {"Shift_JIS and a character it lacks", false, 932, L"\u65E5\r\n\u0E01", "", 0x0E01},
        {"GBK", false, 936, L"\u4E2D\u6587\n\u4E2D\r\n", "\xD6\xD0\xCE\xC4\n\xD6\xD0\r\n"},
        {"EUC-KR", false, 949, L"\uD55C\r\uAD6D\r\n", "\xC7\xD1\r\xB1\xB9\r\n"},
        {"Big5", false, 950, L"\u4E2D\r\n\u6587", "\xA4\xA4\r\n\xA4\xE5"},
        // A character of JIS X 0212 is three bytes in EUC-JP.
        {"EUC-JP", false, 20932, L"\u00E9\r\n\u65E5\n", "\x8F\xAB\xB1\r\n\xC6\xFC\n"},
    };
    const char* const ends[] = {"", "\r\n", "\n", "\r"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFileEncoding form;
        form.HeldAsUtf8 = c.heldAsUtf8;
        form.LeadBytePage = c.leadBytePage;
        if (c.leadBytePage && !IsValidCodePage(c.leadBytePage))
            GTEST_SKIP() << "code page " << c.leadBytePage << " is not installed";
        // The whole text at once, as a paste took it before.
        std::string whole;
        uint32_t wholeMissing = 0;
        const bool wholeTaken = form.FromWideText(c.text, whole, wholeMissing);
        TLoadedLines once;
        SplitLoadedText(whole, once);
        ASSERT_EQ(wholeTaken, !c.bytes.empty());
        EXPECT_EQ(wholeMissing, c.missing);
        for (size_t step = 1; step <= c.text.size() + 1; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Straight from the characters, and from a copy kept in steps (given back as it goes).
            TLoadedLines stepped, copied;
            uint32_t missing = 0, copiedMissing = 0;
            std::vector<std::wstring> steps = WideTextSteps(c.text, step);
            ASSERT_EQ(SplitWideText(c.text, form, stepped, missing, 0, step), wholeTaken);
            ASSERT_EQ(SplitWideText(steps, form, copied, copiedMissing), wholeTaken);
            EXPECT_TRUE(steps.empty());
            if (!wholeTaken) {
                EXPECT_EQ(missing, c.missing);
                EXPECT_EQ(copiedMissing, c.missing);
                EXPECT_EQ(stepped.Lines.GetCount(), 0);
                EXPECT_EQ(copied.Lines.GetCount(), 0);
                continue;
            }
            for (const TLoadedLines* made : {&stepped, &copied}) {
                std::string joined;
                ASSERT_EQ(made->Lines.GetCount(), once.Lines.GetCount());
                for (int32_t i = 0; i < made->Lines.GetCount(); ++i) {
                    const TStringItem* item = made->Lines.Item(i);
                    EXPECT_EQ(item->LineEnd, once.Lines.Item(i)->LineEnd) << i;
                    joined += item->Text.str() + ends[item->LineEnd];
                }
                EXPECT_EQ(joined, c.bytes);
                EXPECT_TRUE(std::equal(std::begin(made->EndCounts), std::end(made->EndCounts),
                                       std::begin(once.EndCounts)));
                EXPECT_EQ(made->AnyTab, once.AnyTab);
                EXPECT_EQ(made->AnyTrailingBlank, once.AnyTrailingBlank);
            }
        }
    }
}

// A paste of more than one step: a CR LF across the first step's end stays one line end, a
// character the page lacks in a later step refuses the whole paste (or takes it as UTF-8 where
// the page can go over), and undo gives back the page as it was.
TEST(HeldText, APasteOfManyStepsIsTheTextPastedWhole) {
    TMemoryClipboardInPlace clipboard;
    std::wstring text;
    std::string bytes;
    for (int i = 0; text.size() < kWideTextStep - 40; ++i) {
        const std::string line = "<p>line " + std::to_string(i) + "</p>";
        text += std::wstring(line.begin(), line.end()) + L"\r\n";
        bytes += line + "\r\n";
    }
    text.append(kWideTextStep - 1 - text.size(), L'a');
    bytes.append(kWideTextStep - 1 - bytes.size(), 'a');
    ASSERT_EQ(text.size(), kWideTextStep - 1);
    // The CR ends the first step, the LF begins the second.
    text += L"\r\ncaf\u00E9\r\nx\r\n";
    bytes += "\r\ncaf\xE9\r\nx\r\n";
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "a UTF-8 page held in the code page" : "a code-page page");
        const std::string page = utf8 ? kMeta + "caf\xC3\xA9" : std::string("caf\xE9");
        TMemoSource s;
        LoadFileBytes(s, page);
        std::vector<uint32_t> told;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool, TCustomMemoSource::TTextArrival) {
            told.push_back(c);
        };
        PutCharacters(text);
        s.PasteBlock();
        const std::string pasted = utf8 ? std::string(bytes).replace(bytes.size() - 6, 1, "\xC3\xA9") : bytes;
        EXPECT_TRUE(s.SaveToFileData() == pasted + page);
        EXPECT_EQ(s.GetStrCount(), int32_t(std::count(bytes.begin(), bytes.end(), '\n')) + (utf8 ? 2 : 1));
        EXPECT_TRUE(told.empty());
        s.Undo();
        EXPECT_TRUE(s.SaveToFileData() == page);

        PutCharacters(text + L"\u2192");
        s.PasteBlock();
        EXPECT_EQ(told, std::vector<uint32_t>{0x2192});
        EXPECT_TRUE(s.SaveToFileData() == (utf8 ? pasted + "\xE2\x86\x92" + page : page));
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, utf8);
        s.Undo();
        EXPECT_TRUE(s.SaveToFileData() == page);
        EXPECT_FALSE(s.FileEncoding().HeldAsUtf8);
    }
}

// Blind to case, a letter is found by its capital as the page's case change gives it, on a page of
// characters in whatever form it is held now: µ and ƒ, letters of code page 1252 whose capitals
// (Μ, Ƒ) lie beyond it, are found as Μ, μ and Ƒ, and find them. Matching case, or on a page in
// code page 1252 itself, each is only itself.
TEST(HeldText, ACaseBlindSearchFindsALetterByItsCapitalBeyondTheProgramsCodePage) {
    const std::string micro = "\xC2\xB5", mu = "\xCE\xBC", capitalMu = "\xCE\x9C", hook = "\xC6\x92",
                      capitalHook = "\xC6\x91", zhe = "\xD0\x96";
    const std::string cp1252 = "<meta charset=\"windows-1252\">\r\n";
    struct Case {
        std::string page;
        const wchar_t* sought;
        bool matchCase;
        std::string saved;
    } cases[] = {
        // Held in code page 1252 for now: every character is one of it.
        {kMeta + "5 " + micro + "m", L"\u039Cm", false, kMeta + "5 x"},
        {kMeta + "5 " + micro + "m", L"\u03BCm", false, kMeta + "5 x"},
        {kMeta + "5 " + micro + "m " + hook, L"\u0191", false, kMeta + "5 " + micro + "m x"},
        {kMeta + "5 " + micro + "m", L"\u039Cm", true, kMeta + "5 " + micro + "m"},
        {kMeta + "5 " + micro + "m", L"\u0416", false, kMeta + "5 " + micro + "m"},
        // Held as UTF-8: the page holds characters beyond the code page.
        {kMeta + micro + " " + mu + " " + capitalMu + " " + zhe, L"\u00B5", false, kMeta + "x x x " + zhe},
        {kMeta + micro + " " + mu + " " + capitalMu + " " + zhe, L"\u039C", false, kMeta + "x x x " + zhe},
        {kMeta + micro + " " + mu + " " + capitalMu + " " + zhe, L"\u00B5", true,
         kMeta + "x " + mu + " " + capitalMu + " " + zhe},
        {kMeta + hook + " " + capitalHook + " " + zhe, L"\u0192", false, kMeta + "x x " + zhe},
        // A page in code page 1252 holds no Μ: µ is only itself.
        {cp1252 + "5 \xB5m", L"\u00B5M", false, cp1252 + "5 x"},
        {cp1252 + "5 \xB5m", L"\u039Cm", false, cp1252 + "5 \xB5m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + (c.matchCase ? ", match case" : ", blind to case"));
        TMemoSource s;
        LoadFileBytes(s, c.page);
        ReplaceAllOver(s, c.sought, L"x", c.matchCase);
        EXPECT_EQ(s.SaveToFileData(), c.saved);
    }
}

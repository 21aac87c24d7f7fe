// Pages in a set of one byte a character other than the program's code page (windows-1251,
// KOI8-R, ISO-8859-7, ...): held in that set, whatever the system's code page is.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "ClipboardCharacters.h"
#include "SourceTestUtil.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/LeadBytePages.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/TextEncoding.h"

namespace {

// Characters in a code page by the platform; fails the test where the page lacks one.
std::string InPage(const std::wstring& text, UINT codePage) {
    std::string out(text.size() * 2, '\0');
    BOOL lacked = FALSE;
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()),
                                      out.data(), int(out.size()), nullptr, &lacked);
    EXPECT_FALSE(lacked) << "code page " << codePage;
    out.resize(size_t(std::max(n, 0)));
    return out;
}

std::string Utf8Of(const std::wstring& text) {
    std::string out(text.size() * 4, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()),
                                      nullptr, nullptr);
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// The page's bytes with every letter in its other case where the set holds it, each character
// through the platform's conversion of that set and its casing of one character to one (with
// which the final ς has Σ for its capital).
std::string CaseOf(const std::string& bytes, UINT codePage, bool upper) {
    std::string out;
    for (const char b : bytes) {
        wchar_t c = 0;
        MultiByteToWideChar(codePage, 0, &b, 1, &c, 1);
        const wchar_t given = c;
        LCMapStringEx(LOCALE_NAME_INVARIANT,
                      (upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE) | LCMAP_LINGUISTIC_CASING, &given, 1, &c, 1,
                      nullptr, nullptr, 0);
        char back[4];
        BOOL lacked = FALSE;
        const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, back, int(sizeof back),
                                          nullptr, &lacked);
        out += n == 1 && !lacked ? back[0] : b;
    }
    return out;
}

struct TOneByteSet {
    const char* name;
    UINT codePage;
    // Words of the set: the first is looked for in its other case.
    std::wstring word, rest;
};

// "Создание" and "яблоко" (1251's я is 0xFF, 1252's ÿ), Ukrainian, Czech and Polish, Greek with
// its final sigma, Lithuanian, and the Mac sets browsers read (Russian, French).
const TOneByteSet kSets[] = {
    {"windows-1251", 1251, L"\u0421\u043E\u0437\u0434\u0430\u043D\u0438\u0435",
     L" \u044F\u0431\u043B\u043E\u043A\u043E \u0401\u0436 \u0447"},
    {"koi8-r", 20866, L"\u0421\u043E\u0437\u0434\u0430\u043D\u0438\u0435",
     L" \u044F\u0431\u043B\u043E\u043A\u043E \u0401\u0436 \u0447"},
    {"iso-8859-5", 28595, L"\u0421\u043E\u0437\u0434\u0430\u043D\u0438\u0435", L" \u044F\u0431\u043B\u043E"},
    {"koi8-u", 21866, L"\u0490\u0430\u043D\u043E\u043A", L" \u0456 \u0457\u0436\u0430\u043A"},
    {"windows-1250", 1250, L"\u017Dlu\u0165ou\u010Dk\u00FD", L" k\u016F\u0148 \u0142\u00F3d\u017A"},
    {"iso-8859-2", 28592, L"\u017Dlu\u0165ou\u010Dk\u00FD", L" k\u016F\u0148 \u0142\u00F3d\u017A"},
    {"windows-1253", 1253, L"\u0394\u03B7\u03BC\u03B9\u03BF\u03C5\u03C1\u03B3\u03AF\u03B1",
     L" \u03C3\u03B5\u03BB\u03AF\u03B4\u03B1\u03C2"},
    {"iso-8859-7", 28597, L"\u0394\u03B7\u03BC\u03B9\u03BF\u03C5\u03C1\u03B3\u03AF\u03B1",
     L" \u03C3\u03B5\u03BB\u03AF\u03B4\u03B1\u03C2"},
    {"windows-1257", 1257, L"\u0104\u017Euolas", L" \u0117gl\u0117"},
    // Sets under the names browsers give them: French in the Mac set, Russian in the Mac and DOS
    // sets, Lithuanian in ISO-8859-13, French with its "\u0153" in ISO-8859-15.
    {"macintosh", 10000, L"\u00C9t\u00E9", L" \u00E0 \u00FCber \u00E7a \u00F1"},
    {"x-mac-cyrillic", 10007, L"\u041F\u0440\u0438\u0432\u0435\u0442", L" \u043C\u0438\u0440 \u044F"},
    {"IBM866", 866, L"\u041F\u0440\u0438\u0432\u0435\u0442", L" \u043C\u0438\u0440 \u044F"},
    {"iso-8859-13", 28603, L"\u0104\u017Euolas", L" \u0117gl\u0117"},
    {"l9", 28605, L"\u0152uvre", L" \u0153uf \u00E9t\u00E9"},
    {"x-mac-greek", 10006, L"\u0394\u03B7\u03BC\u03B9\u03BF\u03C5\u03C1\u03B3\u03AF\u03B1",
     L" \u03C3\u03B5\u03BB\u03AF\u03B4\u03B1\u03C2"},
    {"windows-874", 874, L"\u0E20\u0E32\u0E29\u0E32", L" \u0E44\u0E17\u0E22"},
};

} // namespace

// A page that names a one-byte set takes typed and pasted characters as that set's bytes, hands
// other programs its characters, and changes a letter's case by that set: never into the letter
// the program's code page has at the same byte. Run also on a system of code page 1251.
TEST(OneBytePage, APageKeepsItsOwnLettersNotTheProgramsLetters) {
    TMemoryClipboardInPlace clipboard;
    for (const TOneByteSet& set : kSets) {
        SCOPED_TRACE(set.name);
        const UINT cp = set.codePage;
        const std::string page =
            std::string("<meta charset=\"") + set.name + "\">\r\n" + InPage(set.word + set.rest, cp);
        TMemoSource s;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, cp);
        std::string typed;
        ASSERT_TRUE(s.HeldFormOf(set.word.substr(0, 1), typed, TCustomMemoSource::taTyped));
        EXPECT_EQ(typed, InPage(set.word.substr(0, 1), cp));
        s.JumpToFileEnd();
        PutCharacters(L" " + set.word);
        s.PasteBlock();
        const std::string pasted = page + InPage(L" " + set.word, cp);
        EXPECT_EQ(s.SaveToFileData(), pasted);
        s.SelectAll();
        s.CopyBlock();
        EXPECT_TRUE(ClipboardCharacters() == Wide(pasted, cp));
        s.SelectAll();
        s.UpperCaseBlock();
        const std::string upper = CaseOf(pasted, cp, true);
        EXPECT_EQ(s.SaveToFileData(), upper);
        s.SelectAll();
        s.LowerCaseBlock();
        EXPECT_EQ(s.SaveToFileData(), CaseOf(upper, cp, false));
        while (s.UndoAvailable())
            s.Undo();
        EXPECT_EQ(s.SaveToFileData(), page);
    }
    // 1251's я (0xFF) is Я (0xDF) in capitals, not 1252's Ÿ (0x9F); KOI8-R's capitals lie where
    // 1252's small letters do.
    TMemoSource s;
    LoadFileBytes(s, "<meta charset=\"windows-1251\">\xFF\xF7\xB8");
    s.SelectAll();
    s.UpperCaseBlock();
    EXPECT_EQ(s.SaveToFileData(), "<META CHARSET=\"WINDOWS-1251\">\xDF\xD7\xA8");
    LoadFileBytes(s, "<meta charset=\"KOI8-R\">\xF3\xCF\xDA\xC4\xC1\xCE\xC9\xC5");
    s.SelectAll();
    s.LowerCaseBlock();
    EXPECT_EQ(s.SaveToFileData(), "<meta charset=\"koi8-r\">\xD3\xCF\xDA\xC4\xC1\xCE\xC9\xC5");
}

// A word of the set typed into Find is found in the page, blind to case or not, and Replace All
// puts the new word in as the set's bytes.
TEST(OneBytePage, FindAndReplaceTakeTheSetsWordsNotTheProgramsLetters) {
    for (const TOneByteSet& set : kSets) {
        for (const bool matchCase : {true, false}) {
            SCOPED_TRACE(std::string(set.name) + (matchCase ? ", match case" : ", blind to case"));
            const UINT cp = set.codePage;
            const std::string meta = std::string("<meta charset=\"") + set.name + "\">\r\n";
            const std::string word = InPage(set.word, cp), rest = InPage(set.rest, cp);
            TMemoSource s;
            LoadFileBytes(s, meta + word + rest + "\r\n" + rest + word);
            std::wstring sought = set.word;
            if (!matchCase)
                CharUpperBuffW(sought.data(), DWORD(sought.size()));
            ReplaceAllOver(s, sought, set.rest.substr(1), matchCase);
            const std::string with = rest.substr(1);
            EXPECT_EQ(s.SaveToFileData(), meta + with + rest + "\r\n" + rest + with);
        }
    }
}

// Every name browsers read a set by comes to that set's code page, whatever its case; the program's
// own code page, UTF-8 and the names of no set come to none.
TEST(OneBytePage, EveryNameOfASetComesToItsCodePage) {
    const struct {
        const char* label;
        uint32_t codePage;
    } names[] = {
        {"macintosh", 10000},
        {"csmacintosh", 10000},
        {"mac", 10000},
        {"x-mac-roman", 10000},
        {"x-mac-cyrillic", 10007},
        {"x-mac-ukrainian", 10007},
        {"x-mac-greek", 10006},
        {"x-mac-ce", 10029},
        {"x-mac-turkish", 10081},
        {"ibm866", 866},
        {"866", 866},
        {"csibm866", 866},
        {"cp866", 866},
        {"windows-874", 874},
        {"dos-874", 874},
        {"tis-620", 874},
        {"iso885911", 874},
        {"iso-8859-2", 28592},
        {"iso-ir-101", 28592},
        {"iso_8859-2:1987", 28592},
        {"l2", 28592},
        {"csisolatin3", 28593},
        {"l4", 28594},
        {"iso-ir-144", 28595},
        {"cyrillic", 28595},
        {"asmo-708", 28596},
        {"iso-8859-6-i", 28596},
        {"ecma-118", 28597},
        {"sun_eu_greek", 28597},
        {"visual", 28598},
        {"iso-8859-8-i", 28598},
        {"logical", 28598},
        {"iso-8859-10", 28600},
        {"latin6", 28600},
        {"iso885913", 28603},
        {"iso-8859-14", 28604},
        {"csisolatin9", 28605},
        {"iso-8859-16", 28606},
        {"koi8-r", 20866},
        {"KOI8_R", 20866},
        {"koi", 20866},
        {"koi8-ru", 21866},
        {"x-cp1250", 1250},
        {"cp1251", 1251},
        {"x-cp1253", 1253},
        {"csisolatin5", 1254},
        {"l5", 1254},
        {"iso-8859-9", 1254},
        {"x-cp1255", 1255},
        {"windows-1256", 1256},
        {"x-cp1257", 1257},
        {"x-cp1258", 1258},
        {"windows-31j", 932},
        {"ms_kanji", 932},
        {"ks_c_5601-1989", 949},
        {"x-gbk", 936},
        {"gb18030", 54936},
        {"big5-hkscs", 950},
        {"x-euc-jp", 20932},
        // None: the program's own code page, UTF-8, UTF-16, the sets told by escapes, no set.
        {"windows-1252", 0},
        {"iso-8859-1", 0},
        {"us-ascii", 0},
        {"utf-8", 0},
        {"unicode-1-1-utf-8", 0},
        {"utf-16le", 0},
        {"iso-2022-jp", 0},
        {"x-nonsense", 0},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.label);
        std::string lower = n.label;
        for (char& c : lower)
            c = char(tolower(uint8_t(c)));
        EXPECT_EQ(LeadBytePageOf(lower), n.codePage);
        TFileEncoding form;
        const bool held = FormOfCharset(lower, form);
        EXPECT_EQ(form.LeadBytePage, n.codePage);
        EXPECT_EQ(held, n.codePage != 0 || lower == "windows-1252" || lower == "iso-8859-1" ||
                            lower == "us-ascii" || lower == "utf-8" || lower == "unicode-1-1-utf-8");
    }
    TFileEncoding form;
    ASSERT_TRUE(FormOfCharset("unicode11utf8", form));
    EXPECT_EQ(form.Encoding, teUtf8);
    // A page whose head names KOI8-R in capitals and with blanks is held in it.
    TMemoSource s;
    LoadFileBytes(s, "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset= KOI8-R\">\r\n\xF0\xD2");
    EXPECT_EQ(s.FileEncoding().LeadBytePage, 20866u);
}

// A KOI8-R page whose comment names windows-1251, or whose inline style names another set, is held
// in KOI8-R: its capitals stay capitals by KOI8-R, never 1251's small letters at the same bytes.
TEST(OneBytePage, ACommentOrAStyleNamingASetLeavesThePageInItsOwn) {
    const std::string koi = InPage(L"\u041F\u0420\u0418\u0412\u0415\u0422 \u041C\u0438\u0440", 20866);
    for (const std::string& head : {std::string("<!-- saved as charset=windows-1251 once -->\r\n"),
                                    std::string("<style>@charset \"windows-1251\";</style>\r\n")}) {
        SCOPED_TRACE(head);
        const std::string page = head + "<meta charset=\"koi8-r\">\r\n<p>" + koi + "</p>";
        TMemoSource s;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, 20866u);
        s.SelectAll();
        s.UpperCaseBlock();
        const std::string upper = CaseOf(page, 20866, true);
        EXPECT_EQ(s.SaveToFileData(), upper);
        EXPECT_NE(upper.find(InPage(L"\u041F\u0420\u0418\u0412\u0415\u0422 \u041C\u0418\u0420", 20866)),
                  std::string::npos);
    }
}

// A page in a set of one byte a character this system has no code page for keeps every byte: a
// letter beyond ASCII typed, pasted or put in by a tool is refused (the reason names the set), a
// change of case changes its ASCII letters only, and a copy hands other programs U+FFFD for each
// byte it cannot read, never another letter. Its own bytes copied and pasted within it go back as
// they were, over the text they were copied from.
TEST(OneBytePage, APageInASetTheSystemLacksKeepsItsBytes) {
    for (const char* name : {"iso-8859-14", "iso-8859-10", "iso-8859-16"}) {
        const uint32_t cp = LeadBytePageOf(name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(LeadBytePages::SystemLacks(cp)) << "a set this system has its code page for";
        TMemoryClipboardInPlace clipboard;
        const std::string page = std::string("<meta charset=\"") + name + "\">\r\nCaf\xE9 \xA1\xA2 \xF8x";
        TMemoSource s;
        LoadFileBytes(s, page);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, cp);
        std::vector<uint32_t> refused;
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool, TCustomMemoSource::TTextArrival) {
            refused.push_back(c);
        };
        std::string held;
        EXPECT_FALSE(s.HeldFormOf(L"\u00E9", held, TCustomMemoSource::taTyped));
        EXPECT_FALSE(s.HeldFormOfProgramText("\xE9t\xE9", held, TCustomMemoSource::taInserted));
        s.JumpToFileEnd();
        PutCharacters(L" \u0175 w");
        s.PasteBlock();
        EXPECT_EQ(refused, (std::vector<uint32_t>{0xE9, 0xE9, 0x175}));
        EXPECT_EQ(s.SaveToFileData(), page);
        PutCharacters(L" ok");
        s.PasteBlock();
        EXPECT_EQ(s.SaveToFileData(), page + " ok");
        s.SelectAll();
        s.UpperCaseBlock();
        std::string upper = page + " ok";
        for (char& c : upper)
            c = char(uint8_t(c) < 0x80 ? toupper(uint8_t(c)) : c);
        EXPECT_EQ(s.SaveToFileData(), upper);
        s.SelectAll();
        s.LowerCaseBlock();
        std::string lower = upper;
        for (char& c : lower)
            c = char(uint8_t(c) < 0x80 ? tolower(uint8_t(c)) : c);
        EXPECT_EQ(s.SaveToFileData(), lower);
        s.SelectAll();
        s.CopyBlock();
        std::wstring shown;
        for (const char c : lower)
            shown += uint8_t(c) < 0x80 ? wchar_t(c) : L'\xFFFD';
        EXPECT_TRUE(ClipboardCharacters() == shown);
        s.PasteBlock();
        EXPECT_EQ(s.SaveToFileData(), lower);
    }
}

// windows-1258 holds a Vietnamese letter with its tone as a letter it has and a combining byte. A
// letter typed or pasted whole, as input methods and programs give it, or taken apart, goes in so;
// Find finds "h\u1EA1t nh\u00E2n" on a page that holds it, whichever form the text to find is in.
TEST(OneBytePage, AVietnameseLetterGoesInAsTheSetHoldsIt) {
    TMemoryClipboardInPlace clipboard;
    const std::string meta = "<meta charset=\"windows-1258\"> ";
    const struct {
        const wchar_t* typed;
        const char* held;
    } letters[] = {
        {L"\u1EA1", "a\xF2"},    // a with dot below
        {L"a\u0323", "a\xF2"},   // the same, taken apart
        {L"\u1EBF", "\xEA\xEC"}, // e with circumflex and acute
        {L"e\u0302\u0301", "\xEA\xEC"},
        {L"\u1EC7", "\xEA\xF2"},       // e with circumflex and dot below
        {L"\u01B0\u0303", "\xFD\xDE"}, // u with horn, and a tilde after it
        {L"\u1EEF", "\xFD\xDE"},       // the same letter whole
        {L"\u00E0", "\xE0"},           // a letter the set has whole
        {L"Vi\u1EC7t Nam", "Vi\xEA\xF2t Nam"},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(Utf8Of(l.typed));
        TMemoSource s;
        LoadFileBytes(s, meta);
        ASSERT_EQ(s.FileEncoding().LeadBytePage, 1258u);
        std::string typed;
        ASSERT_TRUE(s.HeldFormOf(l.typed, typed, TCustomMemoSource::taTyped));
        EXPECT_EQ(typed, l.held);
        s.JumpToFileEnd();
        PutCharacters(l.typed);
        s.PasteBlock();
        EXPECT_EQ(s.SaveToFileData(), meta + l.held);
    }
    // A letter that no letter and marks of the set make is still refused.
    TMemoSource s;
    LoadFileBytes(s, meta);
    std::string typed;
    EXPECT_FALSE(s.HeldFormOf(L"\u0103\u0302", typed, TCustomMemoSource::taTyped));
    EXPECT_FALSE(s.HeldFormOf(L"\u0161", typed, TCustomMemoSource::taTyped));

    const std::string line = "Nh\xE0 m\xE1y \xF0i\xEA\xF2n ha\xF2t nh\xE2n";
    for (const wchar_t* sought : {L"h\u1EA1t nh\u00E2n", L"ha\u0323t nha\u0302n", L"H\u1EA0T NH\u00C2N"}) {
        for (const bool matchCase : {true, false}) {
            if (matchCase && sought[0] == L'H')
                continue;
            SCOPED_TRACE(Utf8Of(sought) + (matchCase ? ", match case" : ", blind to case"));
            LoadFileBytes(s, meta + line);
            ReplaceAllOver(s, sought, L"\u0111i\u1EC7n", matchCase);
            EXPECT_EQ(s.SaveToFileData(), meta + "Nh\xE0 m\xE1y \xF0i\xEA\xF2n \xF0i\xEA\xF2n");
        }
    }
}

// A page in windows-1258 may hold a letter whose tone the set has it with whole ("\xE0") or as
// the letter and the tone's combining byte after it ("a\xCC"), as programs write it: Find finds it
// in either form, whether the text to find holds it whole or taken apart, and of either case.
TEST(OneBytePage, FindFindsAVietnameseLetterWholeOrWithItsToneApart) {
    const std::string meta = "<meta charset=\"windows-1258\"> ";
    for (const std::string& line :
         {std::string("Nh\xE0 m\xE1y \xF0i\xEA\xF2n"), std::string("Nha\xCC ma\xECy \xF0i\xEA\xF2n")}) {
        for (const wchar_t* sought : {L"h\u00E0 m\u00E1y", L"ha\u0300 ma\u0301y", L"H\u00C0 M\u00C1Y"}) {
            for (const bool matchCase : {true, false}) {
                if (matchCase && sought[0] == L'H')
                    continue;
                SCOPED_TRACE(Utf8Of(sought) + (matchCase ? ", match case" : ", blind to case") + " in " +
                             line);
                TMemoSource s;
                LoadFileBytes(s, meta + line);
                ASSERT_EQ(s.FileEncoding().LeadBytePage, 1258u);
                ReplaceAllOver(s, sought, L"x", matchCase);
                EXPECT_EQ(s.SaveToFileData(), meta + "Nx \xF0i\xEA\xF2n");
            }
        }
    }
}

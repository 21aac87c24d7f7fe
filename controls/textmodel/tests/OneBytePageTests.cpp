// Pages in a set of one byte a character other than the program's code page (windows-1251,
// KOI8-R, ISO-8859-7, ...): held in that set, whatever the system's code page is.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ClipboardCharacters.h"
#include "SourceTestUtil.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoOptions.h"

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
    {"x-mac-cyrillic", 10007, L"\u0421\u043E\u0437\u0434\u0430\u043D\u0438\u0435",
     L" \u044F\u0431\u043B\u043E"},
    {"macintosh", 10000, L"\u00C9t\u00E9", L" \u00E8 \u00FC"},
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
            TSearchOptions& o = *GetSearchOptions();
            o.InitValues();
            o.Origin = soEntireScope;
            o.PromptOnReplace = false;
            o.ReplaceAll = true;
            o.CaseSensitive = matchCase;
            o.SetFindChars(sought);
            o.SetReplaceChars(set.rest.substr(1));
            SetOnSearchException(
                s, [](TCustomMemoSource&, const std::string&, bool& handled) { handled = true; });
            s.Replace();
            const std::string with = rest.substr(1);
            EXPECT_EQ(s.SaveToFileData(), meta + with + rest + "\r\n" + rest + with);
            o.InitValues();
        }
    }
}

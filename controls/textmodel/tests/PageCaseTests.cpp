// The case commands and the search blind to case on pages of every form: each letter takes its
// other case as the page holds it, whatever the program's own code page lacks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "SourceTestUtil.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoOptions.h"

namespace {

// A file's bytes for characters, by the platform's conversion alone (and by hand for the forms it
// has no code page of here).
std::string FileOf(const std::wstring& text, const std::string& form) {
    if (form == "utf-16le") {
        std::string out = "\xFF\xFE";
        for (wchar_t c : text)
            out += char(c & 0xFF), out += char(uint16_t(c) >> 8);
        return out;
    }
    if (form == "utf-32le") {
        std::string out("\xFF\xFE\0\0", 4);
        for (size_t i = 0; i < text.size(); ++i) {
            uint32_t c = uint16_t(text[i]);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
                c = 0x10000 + ((c - 0xD800) << 10) + (uint16_t(text[++i]) - 0xDC00);
            for (int k = 0; k < 4; ++k)
                out += char((c >> (8 * k)) & 0xFF);
        }
        return out;
    }
    const UINT cp = form == "utf-8" ? CP_UTF8 : form == "windows-1254" ? 1254 : 1253;
    std::string out(text.size() * 4, '\0');
    const int n = WideCharToMultiByte(cp, 0, text.data(), int(text.size()), out.data(), int(out.size()),
                                      nullptr, nullptr);
    out.resize(size_t(std::max(n, 0)));
    return (form == "utf-8" ? "\xEF\xBB\xBF" : "") + out;
}

struct TPageCase {
    const char* form;
    std::wstring text, upper, lower, toggle;
};

const std::wstring kPolish = L"Nie b\u0119dziemy ukrywa\u0107 problem\u00F3w.";
const std::wstring kPolishUpper = L"NIE B\u0118DZIEMY UKRYWA\u0106 PROBLEM\u00D3W.";
const std::wstring kTurkish = L" K\u0131z\u0131l \u0131\u015F\u0131k";
const std::wstring kTurkishUpper = L" KIZIL I\u015EIK";
const std::wstring kGreek = L" \u03C3\u03BF\u03C6\u03CC\u03C2";
const std::wstring kGreekUpper = L" \u03A3\u039F\u03A6\u038C\u03A3";

const TPageCase kPages[] = {
    {"utf-16le", kPolish + kTurkish + kGreek, kPolishUpper + kTurkishUpper + kGreekUpper,
     L"nie b\u0119dziemy ukrywa\u0107 problem\u00F3w. kizil i\u015Fik \u03C3\u03BF\u03C6\u03CC\u03C3",
     L"nIE B\u0118DZIEMY UKRYWA\u0106 PROBLEM\u00D3W. kIZIL I\u015EIK" + kGreekUpper},
    {"utf-8", kPolish + kTurkish + kGreek, kPolishUpper + kTurkishUpper + kGreekUpper,
     L"nie b\u0119dziemy ukrywa\u0107 problem\u00F3w. kizil i\u015Fik \u03C3\u03BF\u03C6\u03CC\u03C3",
     L"nIE B\u0118DZIEMY UKRYWA\u0106 PROBLEM\u00D3W. kIZIL I\u015EIK" + kGreekUpper},
    {"utf-32le", kPolish + kTurkish + L" \U00010428", kPolishUpper + kTurkishUpper + L" \U00010400",
     L"nie b\u0119dziemy ukrywa\u0107 problem\u00F3w. kizil i\u015Fik \U00010428",
     L"nIE B\u0118DZIEMY UKRYWA\u0106 PROBLEM\u00D3W. kIZIL I\u015EIK \U00010400"},
    // Every character is one of code page 1252, but the capitals of µ and ƒ are not.
    {"utf-8", L"\u00B5 \u0192 \u00FFe", L"\u039C \u0191 \u0178E", L"\u03BC \u0192 \u00FFe",
     L"\u039C \u0191 \u0178E"},
    {"utf-16le", L"\u00B5 \u0192 \u00FFe", L"\u039C \u0191 \u0178E", L"\u03BC \u0192 \u00FFe",
     L"\u039C \u0191 \u0178E"},
    {"windows-1254", L"<meta charset=\"windows-1254\">" + kTurkish + L" \u0130i",
     L"<META CHARSET=\"WINDOWS-1254\">" + kTurkishUpper + L" \u0130I",
     L"<meta charset=\"windows-1254\"> kizil i\u015Fik \u0130i",
     L"<META CHARSET=\"WINDOWS-1254\"> kIZIL I\u015EIK \u0130I"},
    {"windows-1253", L"<meta charset=\"windows-1253\">" + kGreek,
     L"<META CHARSET=\"WINDOWS-1253\">" + kGreekUpper,
     L"<meta charset=\"windows-1253\"> \u03C3\u03BF\u03C6\u03CC\u03C3",
     L"<META CHARSET=\"WINDOWS-1253\">" + kGreekUpper},
};

} // namespace

// Upper, lower and toggled case of a whole page, saved as the page's own bytes, and undone.
TEST(PageCase, EveryLetterOfThePageChangesCaseAsThePageHoldsIt) {
    for (const TPageCase& page : kPages) {
        SCOPED_TRACE(page.form);
        const std::string bytes = FileOf(page.text, page.form);
        TMemoSource s;
        LoadFileBytes(s, bytes);
        ASSERT_EQ(s.SaveToFileData(), bytes);
        s.SelectAll();
        s.UpperCaseBlock();
        EXPECT_EQ(s.SaveToFileData(), FileOf(page.upper, page.form));
        s.SelectAll();
        s.LowerCaseBlock();
        // The lower case of the upper: ı's capital I has i for its small letter, and ς's Σ has σ.
        EXPECT_EQ(s.SaveToFileData(), FileOf(page.lower, page.form));
        while (s.UndoAvailable())
            s.Undo();
        EXPECT_EQ(s.SaveToFileData(), bytes);
        s.SelectAll();
        s.ToggleBlockCase();
        EXPECT_EQ(s.SaveToFileData(), FileOf(page.toggle, page.form));
    }
}

// A search blind to case finds a word of the page in either case, also where its letters are ones
// the program's code page lacks (ı, ς, ę), and Replace All puts the new word in each place.
TEST(PageCase, ASearchBlindToCaseFindsEveryCaseOfThePagesLetters) {
    const struct {
        const char* form;
        std::wstring head, text, sought, replaced;
    } rows[] = {
        {"windows-1254", L"<meta charset=\"windows-1254\">", L"k\u0131rm\u0131z\u0131 KIRMIZI ye\u015Fil",
         L"KIRMIZI", L"mavi mavi ye\u015Fil"},
        {"windows-1254", L"<meta charset=\"windows-1254\">", L"k\u0131rm\u0131z\u0131 KIRMIZI ye\u015Fil",
         L"k\u0131rm\u0131z\u0131", L"mavi mavi ye\u015Fil"},
        {"windows-1253", L"<meta charset=\"windows-1253\">",
         L"\u03C3\u03BF\u03C6\u03BF\u03C2 \u03A3\u039F\u03A6\u039F\u03A3", L"\u03C3\u03BF\u03C6\u03BF\u03C3",
         L"mavi mavi"},
        {"utf-16le", L"", L"B\u0119dziemy B\u0118DZIEMY b\u0119dziemy", L"B\u0118DZIEMY", L"mavi mavi mavi"},
        {"utf-16le", L"", L"k\u0131rm\u0131z\u0131 KIRMIZI \u03C3\u03BF\u03C6\u03BF\u03C2",
         L"kIrm\u0131z\u0131", L"mavi mavi \u03C3\u03BF\u03C6\u03BF\u03C2"},
        {"utf-8", L"", L"\u03C3\u03BF\u03C6\u03BF\u03C2 \u03A3\u039F\u03A6\u039F\u03A3 \u0119",
         L"\u03A3\u039F\u03A6\u039F\u03A3", L"mavi mavi \u0119"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.form) + " " + std::to_string(&row - rows));
        TMemoSource s;
        LoadFileBytes(s, FileOf(row.head + row.text, row.form));
        ReplaceAllOver(s, row.sought, L"mavi", false);
        EXPECT_EQ(s.SaveToFileData(), FileOf(row.head + row.replaced, row.form));
    }
}

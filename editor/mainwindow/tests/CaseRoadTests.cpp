// A change of case in the real zel.exe, driven from outside with the keys a person presses: every
// letter of the page takes its other case as the page holds it, and the saved file is the page's
// own bytes of exactly that.
#include <gtest/gtest.h>

#include <windows.h>

#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

std::string BytesOf(const std::wstring& Text, UINT CodePage) {
    std::string Out(Text.size() * 4, '\0');
    Out.resize(size_t(std::max(0, WideCharToMultiByte(CodePage, 0, Text.data(), int(Text.size()), Out.data(),
                                                      int(Out.size()), nullptr, nullptr))));
    return Out;
}
std::wstring CharactersOf(const std::string& Bytes, UINT CodePage) {
    std::wstring Out(Bytes.size(), L'\0');
    Out.resize(size_t(std::max(
        0, MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()), Out.data(), int(Out.size())))));
    return Out;
}
std::string Utf16Of(const std::wstring& Text) {
    std::string Out = "\xFF\xFE";
    for (wchar_t C : Text)
        Out += char(C & 0xFF), Out += char(uint16_t(C) >> 8);
    return Out;
}

// The platform's capitals of one character each, the final ς's Σ and the dotless ı's I among them.
std::wstring CapitalsOf(const std::wstring& Text) {
    std::wstring Out(Text.size(), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, Text.data(),
                  int(Text.size()), Out.data(), int(Out.size()), nullptr, nullptr, 0);
    return Out;
}

struct TCasePage {
    const char* name;
    std::wstring text;
    // The file's code page; 0 for UTF-16 with its mark.
    UINT codePage;
    std::string Bytes(const std::wstring& Text) const {
        return codePage ? BytesOf(Text, codePage) : Utf16Of(Text);
    }
};

} // namespace

// The web server's Turkish manual made windows-1254 and UTF-16, a Greek page in windows-1253 and
// the Polish line of a UTF-16 page: Ctrl+A, Ctrl+K N and Ctrl+S save every letter in capitals
// (ı as I, ς as Σ, ę as Ę); Ctrl+K O then saves the small letters of those capitals.
TEST_F(MainRoad, TheCaseKeysChangeEveryLetterAsThePageHoldsIt) {
    const std::string Utf8 = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\tr\\bind.html");
    ASSERT_FALSE(Utf8.empty()) << "apache2-doc is missing";
    std::wstring Turkish = CharactersOf(Utf8, CP_UTF8);
    const size_t Named = Turkish.find(L"charset=UTF-8");
    ASSERT_NE(Named, std::wstring::npos);
    ASSERT_NE(Turkish.find(L'\u0131'), std::wstring::npos);
    std::wstring Turkish1254 = Turkish;
    Turkish1254.replace(Named + 8, 5, L"windows-1254");
    Turkish.replace(Named + 8, 5, L"UTF-16");
    const std::wstring Polish = L"<p>Nie b\u0119dziemy ukrywa\u0107 problem\u00F3w.</p>\r\n";
    const TCasePage Pages[] = {
        {"turkish-1254.html", Turkish1254, 1254},
        {"turkish-utf16.html", Turkish, 0},
        {"greek-1253.html",
         L"<meta charset=\"windows-1253\">\r\n<p>\u039F \u03BB\u03CC\u03B3\u03BF\u03C2 \u03C4\u03BF\u03C5 "
         L"\u03C3\u03BF\u03C6\u03BF\u03CD.</p>\r\n",
         1253},
        {"polish-utf16.html", Polish, 0},
    };
    for (const TCasePage& P : Pages) {
        SCOPED_TRACE(P.name);
        const std::string Page = P.Bytes(P.text);
        const std::wstring Upper = CapitalsOf(P.text);
        const std::string Expected = P.Bytes(Upper);
        if (P.codePage) {
            ASSERT_EQ(CharactersOf(Page, P.codePage), P.text);
            ASSERT_EQ(CharactersOf(Expected, P.codePage), Upper);
        }
        const fs::path File = Work / P.name;
        TEditor E = OpenOn(File, Page);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'K'});
        TProcessDriver::SendKey(E.Main, 'N');
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == Expected; }, 10000))
            << Difference(ReadFile(File), Expected);
        // The picture once the program has painted what it saved.
        Settle(E.Main);
        int W = 0, H = 0;
        if (const std::vector<uint8_t> Pixels = SteadyPixels(E.Main, W, H); !Pixels.empty())
            SavePng(Pixels, W, H, ShotFolder() / (std::string("main_road_case_") + P.name + ".png"));
        if (P.text == Polish) {
            TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
            TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'K'});
            TProcessDriver::SendKey(E.Main, 'O');
            TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
            const std::string Lower = Utf16Of(L"<p>nie b\u0119dziemy ukrywa\u0107 problem\u00F3w.</p>\r\n");
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == Lower; }, 10000))
                << Difference(ReadFile(File), Lower);
        }
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
}

// Validation in the real zel.exe, driven from outside: waiting for the engine, the messages of each
// tab, choosing and walking them, and the tools that change a page through the engine.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "KeyInput.h"
#include "MainRoadFixture.h"
#include "framework/core/tests/HolderProcess.h"

namespace {

using namespace MainRoadSupport;

// Another program holds the engine's run lock (a real second process): F6 leaves the editor
// alive, answering and painting while the status bar says what it waits for; Esc gives up. Once
// that program is killed inside its hold, F6 validates.
TEST_F(MainRoad, ValidationWaitingForAnotherProgramKeepsTheWindowAliveAndEscGivesUp) {
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
    auto StatusShows = [&](const std::string& Text) {
        for (int Panel = 0; Panel < 5; ++Panel)
            if (Driver.StatusText(Status, Panel).find(Text) != std::string::npos)
                return true;
        return false;
    };

    THolderProcess Holder("engine_lock_holder.exe", "run");
    ASSERT_TRUE(Holder.Holding());
    TProcessDriver::PostKey(Memo, VK_F6);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return StatusShows("Waiting for another program"); }, 30000))
        << Boxes();
    DWORD_PTR Ignored = 0;
    EXPECT_NE(SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored), 0)
        << "the window does not answer while the run waits";
    RedrawWindow(Main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return GetUpdateRect(Main, nullptr, FALSE) == FALSE; }, 5000))
        << "the window is not painted while the run waits";
    const fs::path Shots = ShotFolder();
    Screenshot(Main, Shots / "main_road_waiting_for_engine.png");

    TProcessDriver::PostKey(Memo, VK_ESCAPE);
    // Given up: the wait ends while the other program still holds the lock, with no results.
    // The status line keeps saying so: a cancel is not a failure.
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return StatusShows("Validation cancelled."); }, 10000));
    EXPECT_FALSE(StatusShows("Waiting for another program"));
    EXPECT_FALSE(StatusShows("A problem occurred."));
    HWND Empty = TProcessDriver::LargestChild(Main, "TListView");
    EXPECT_TRUE(!Empty || Driver.ListCount(Empty) == 0);
    EXPECT_EQ(Boxes(), "");

    Holder.Kill();
    TProcessDriver::PostKey(Memo, VK_F6);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            HWND List = TProcessDriver::LargestChild(Main, "TListView");
            return List && Driver.ListCount(List) > 0;
        },
        30000))
        << Boxes();
}

// F12 before anything was validated by name does nothing: no box about a file without a name, and
// the page's own validation that follows it comes as usual.
TEST_F(MainRoad, RevalidateBeforeAnyValidationDoesNothing) {
    HKEY Tools;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kRegistryKey) + "\\Editor\\Tools").c_str(), 0,
                      KEY_SET_VALUE, &Tools) == ERROR_SUCCESS) {
        RegDeleteValueA(Tools, "LastValidateToolFilename");
        RegCloseKey(Tools);
    }
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo);
    TProcessDriver::PostKey(E.Memo, VK_F12);
    TProcessDriver::PostKey(E.Memo, VK_F6);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            HWND List = TProcessDriver::LargestChild(E.Main, "TListView");
            return List && Driver.ListCount(List) > 0;
        },
        30000))
        << Boxes();
    EXPECT_EQ(Boxes().find("Cannot Read File"), std::string::npos) << Boxes();
}

// The program started on a page that the quick tools change; a test saves it after each step.
class ToolRoad : public MainRoad {
protected:
    // Writes the page and starts the program on it; false when it did not come up.
    bool OpenPage(const std::string& Name, const std::string& Bytes) {
        Page = Work / Name;
        WriteFile(Page, Bytes);
        Main = StartOn(Page);
        Status = Main ? TProcessDriver::LargestChild(Main, "TStatusBar") : nullptr;
        return Main && Status;
    }
    // Saves with Ctrl+S and answers the bytes on disk once the page reads unchanged again.
    std::string Saved() {
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000);
        return ReadFile(Page);
    }
    bool Changed() {
        return TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 30000);
    }
    // Row Row of the messages list, holding more than AtLeast rows, is the chosen one.
    bool RowChosen(int Row, int AtLeast) {
        return TProcessDriver::WaitUntil(
            [&] {
                const HWND List = TProcessDriver::LargestChild(Main, "TListView");
                return List && Driver.ListCount(List) > AtLeast && Driver.ListSelected(List) == Row;
            },
            30000);
    }
    // F6 on a page of two faults, each with characters of more than one byte before it on its line
    // (Head, then Before + After and Before2 + After2, the faults at the starts of After and After2):
    // the row F6 chooses puts the caret on the first fault's first character and Alt+Down on the
    // next's; a letter typed at each lands there, as the saved bytes show. Shot names the picture.
    void ExpectF6LandsOnEachFault(const std::string& Name, const std::string& Head, const std::string& Before,
                                  const std::string& After, const std::string& Before2,
                                  const std::string& After2, const std::string& Shot) {
        ASSERT_TRUE(OpenPage(Name, Head + Before + After + Before2 + After2)) << Boxes();
        const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
        ASSERT_TRUE(Memo);
        TProcessDriver::PostKey(Memo, VK_F6);
        ASSERT_TRUE(RowChosen(0, 2)) << Boxes();
        TProcessDriver::SendText(Memo, L"X");
        ASSERT_TRUE(Changed());
        TProcessDriver::SendChord(Main, {VK_MENU, VK_DOWN});
        ASSERT_TRUE(RowChosen(1, 2)) << Boxes();
        TProcessDriver::SendText(Memo, L"Y");
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 5000);
        Screenshot(Main, ShotFolder() / Shot);
        EXPECT_EQ(Saved(), Head + Before + "X" + After + Before2 + "Y" + After2);
        EXPECT_EQ(Boxes(), "");
    }
    // Where two pages part, for a failure's word (a page is too long to print whole).
    static size_t FirstDifference(const std::string& A, const std::string& B) {
        const size_t Common = std::min(A.size(), B.size());
        return static_cast<size_t>(std::mismatch(A.begin(), A.begin() + Common, B.begin()).first - A.begin());
    }
    fs::path Page;
    HWND Main = nullptr, Status = nullptr;
};

// The quick tools do what their names say, through the real engine: tags and attribute names change
// case (quoted values, text and comments stay as they are) or go, and one Ctrl+Z takes a tool's
// change back. Each state is saved and compared byte for byte.
TEST_F(ToolRoad, QuickToolsDoWhatTheirNamesSayAndOneUndoTakesThemBack) {
    const std::string Original = "<HTML>\r\n<Body BGColor=\"White\">\r\n<!-- Keep THIS -->\r\n"
                                 "<P Class=\"Note\">Some Text</P>\r\n</Body>\r\n</HTML>\r\n";
    ASSERT_TRUE(OpenPage("tools.html", Original)) << Boxes();
    HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    ASSERT_TRUE(Tabs);
    // Quick Uppercase has no shortcut: the Tools menu through the keyboard.
    auto Uppercase = [&] {
        SetForegroundWindow(Main);
        ASSERT_TRUE(SendKeys({{'T', kmAlt}, {'U'}}));
    };
    struct TStep {
        const char* Tool;
        std::function<void()> Run;
        std::string After;
    };
    const TStep Steps[] = {
        {"Quick Lowercase (Ctrl+F5)",
         [&] {
             TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F5});
         },
         "<html>\r\n<body bgcolor=\"White\">\r\n<!-- Keep THIS -->\r\n<p class=\"Note\">Some Text</p>\r\n"
         "</body>\r\n</html>\r\n"},
        {"Quick Uppercase (Tools menu)", Uppercase,
         "<HTML>\r\n<BODY BGCOLOR=\"White\">\r\n<!-- Keep THIS -->\r\n<P CLASS=\"Note\">Some Text</P>\r\n"
         "</BODY>\r\n</HTML>\r\n"},
        {"Quick Strip HTML Tags (Ctrl+F7)",
         [&] {
             TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F7});
         },
         "\r\n\r\n\r\nSome Text\r\n\r\n\r\n"},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Tool);
        S.Run();
        ASSERT_TRUE(Changed()) << Boxes();
        EXPECT_EQ(Saved(), S.After);
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
        ASSERT_TRUE(Changed());
        EXPECT_EQ(Saved(), Original);
    }
    EXPECT_EQ(Driver.TabCount(Tabs), 1);
}

// The quick tools on a real page (the sqlite documentation's front page: a style sheet, and a
// script that compares with "<" and writes markup in strings), with one stray doubled quote in a
// tag: only tags change case, and strip keeps the script, the style sheet and the text. Text
// outside tags, and script and style contents, come out byte for byte.
TEST_F(ToolRoad, QuickToolsLeaveScriptsStylesAndTextOfARealPageAlone) {
    std::string Original = ReadFile("Z:\\usr\\share\\doc\\sqlite3\\index.html");
    if (Original.empty())
        GTEST_SKIP() << "sqlite3-doc is not installed";
    const std::string Div = "<div id=\"sponsors\"></div>";
    ASSERT_NE(Original.find(Div), std::string::npos);
    Original.replace(Original.find(Div), Div.size(), "<div id=\"sponsors\"\"></div>");
    const std::string Script = "for(var i=0; i<sponsors.length; i++){sponsors[i].idx = Math.random();}";
    const std::string Style = ".onesponsor a img {\n  width:200px;";
    const std::string Text = "This page last modified on";
    for (const std::string* Kept : {&Script, &Style, &Text})
        ASSERT_NE(Original.find(*Kept), std::string::npos) << *Kept;
    ASSERT_TRUE(OpenPage("index.html", Original)) << Boxes();
    auto Lower = [](std::string T) {
        for (char& C : T)
            C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        return T;
    };

    SetForegroundWindow(Main);
    ASSERT_TRUE(SendKeys({{'T', kmAlt}, {'U'}}));
    ASSERT_TRUE(Changed()) << Boxes();
    const std::string Upper = Saved();
    EXPECT_NE(Upper.find("<DIV ID=\"sponsors\"\"></DIV>"), std::string::npos);
    EXPECT_NE(Upper.find("</SCRIPT>"), std::string::npos);
    EXPECT_TRUE(Lower(Upper) == Lower(Original)) << "the tool changed more than letter case";
    for (const std::string* Kept : {&Script, &Style, &Text})
        EXPECT_NE(Upper.find(*Kept), std::string::npos) << *Kept;
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
    ASSERT_TRUE(Changed());
    ASSERT_TRUE(Saved() == Original);

    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F7});
    ASSERT_TRUE(Changed()) << Boxes();
    const std::string Stripped = Saved();
    EXPECT_EQ(Stripped.find("<div"), std::string::npos);
    for (const std::string* Kept : {&Script, &Style, &Text})
        EXPECT_NE(Stripped.find(*Kept), std::string::npos) << *Kept;
}

// The quick tools on a real page (apache2-doc's Japanese page, UTF-8) with a plaintext element
// before its end: plaintext has no end tag, so all after its start tag is text, and every tool
// leaves it byte for byte, quotes and sample markup in it too.
TEST_F(ToolRoad, QuickToolsLeaveAllAfterPlaintextAsWritten) {
    const std::string Real = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ja\\bind.html");
    ASSERT_FALSE(Real.empty()) << "apache2-doc is missing";
    const size_t End = Real.find("</body>");
    ASSERT_NE(End, std::string::npos);
    const std::string Tail =
        "\n<B>Keep</B> \"all <I> of this\n<P Class='X'>and this</P>\n" + Real.substr(End);
    const std::string Page = Real.substr(0, End) + "<PLAINTEXT>" + Tail;
    ASSERT_TRUE(OpenPage("bind.html", Page)) << Boxes();
    auto Lower = [](std::string T) {
        for (char& C : T)
            C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        return T;
    };
    auto EndsWithTail = [&](const std::string& T) {
        return T.size() >= Tail.size() && T.compare(T.size() - Tail.size(), Tail.size(), Tail) == 0;
    };
    const std::function<void()> Tools[] = {
        [&] {
            TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F5});
        },
        [&] {
            SetForegroundWindow(Main);
            ASSERT_TRUE(SendKeys({{'T', kmAlt}, {'U'}}));
        },
        [&] {
            TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F7});
        },
    };
    for (size_t I = 0; I < std::size(Tools); ++I) {
        SCOPED_TRACE(I);
        Tools[I]();
        ASSERT_TRUE(Changed()) << Boxes();
        const std::string After = Saved();
        EXPECT_TRUE(EndsWithTail(After)) << After.substr(After.size() - std::min<size_t>(After.size(), 200));
        if (I < 2)
            EXPECT_TRUE(Lower(After) == Lower(Page)) << "the tool changed more than letter case";
        else
            EXPECT_EQ(After.find("<div"), std::string::npos);
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
        ASSERT_TRUE(Changed());
        ASSERT_TRUE(Saved() == Page);
    }
    EXPECT_EQ(Boxes(), "");
}

// The template tool, Ctrl+F6, on a real UTF-8 page whose characters all fit the program's code page
// (the sqlite documentation's page on INSERT, its first half a template block), filled from another
// such page (its architecture page): the no-break spaces of both are saved as the UTF-8 they were,
// byte for byte what the engine writes over the file, and one Ctrl+Z gives the page back.
TEST_F(ToolRoad, TheTemplateToolKeepsTheBytesOfAUtf8PageHeldInTheCodePage) {
    const std::string Real = ReadFile("Z:\\usr\\share\\doc\\sqlite3\\lang_insert.html");
    const std::string Filling = ReadFile("Z:\\usr\\share\\doc\\sqlite3\\arch.html");
    ASSERT_FALSE(Real.empty() || Filling.empty()) << "sqlite3-doc is missing";
    ASSERT_NE(Real.find("\xC2\xA0"), std::string::npos);
    ASSERT_NE(Filling.find("\xC2\xA0"), std::string::npos);
    WriteFile(Work / "arch.tpl", Filling);
    size_t Half = Real.size() / 2;
    Half = Real.find('\n', Half) + 1;
    const std::string Head = "<!-- TEMPLATESTART\nTEMPLATE=arch.tpl\n-->\n", End = "<!-- TEMPLATEEND -->\n";
    const std::string Page = Head + Real.substr(0, Half) + End + Real.substr(Half);
    ASSERT_TRUE(OpenPage("insert.html", Page)) << Boxes();
    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F6});
    ASSERT_TRUE(Changed()) << Boxes();
    const std::string Want = Head + Filling + End + Real.substr(Half);
    const std::string After = Saved();
    EXPECT_TRUE(After == Want) << "the saved page differs at byte " << FirstDifference(After, Want);
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
    ASSERT_TRUE(Changed());
    EXPECT_TRUE(Saved() == Page);
    EXPECT_EQ(Boxes(), "");
}

// F6 on a UTF-8 page whose characters all fit the program's code page, in the words of the French
// FAQ, with letters above ASCII before a fault on its line: the row F6 chooses puts the caret on the
// fault's first character, and Alt+Down on the next fault's; a letter typed at each lands there, as
// the saved bytes show. The check judges the page's own bytes as UTF-8, so a value of two characters
// of two bytes each is a fault here as it is over the file.
TEST_F(ToolRoad, F6OnAUtf8PageHeldInTheCodePageLandsOnEachFaultsCharacters) {
    const std::string Head = "<html><head><meta charset=utf-8><title>La FAQ Debian</title></head><body>\r\n";
    const std::string Before = "<p>Qu'est-ce que \xC2\xAB Debian \xC2\xBB ? \xE2\x80\x94 D\xC3\xA9"
                               "finitions <font ",
                      After = "colour=\"red\">x</font></p>\r\n",
                      Before2 = "<table><tr><td>Num\xC3\xA9ro \xC2\xBD \xE2\x82\xAC</td><td char=",
                      After2 = "\"\xC2\xB7\xC2\xB7\">1</td></tr></table>\r\n</body></html>\r\n";
    ExpectF6LandsOnEachFault("faq.html", Head, Before, After, Before2, After2,
                             "tool_road_utf8_page_validated.png");
}

// F6 on a Shift_JIS page, whatever the system's code page: the check counts a value's characters
// in Shift_JIS, so a kanji (whose two bytes are two letters of windows-1252) is one character and
// no fault, and two kanji are. Japanese before each fault on its line, its trail bytes "\" among
// them: the row F6 chooses puts the caret on the fault's first character, and Alt+Down on the
// next fault's, as the letters typed there show in the saved bytes.
TEST_F(ToolRoad, F6OnAShiftJisPageCountsItsCharactersAndLandsOnEachFault) {
    const std::string Head = "<html><head><meta charset=\"Shift_JIS\"><title>\x93\xFA\x96\x7B\x8C\xEA</title>"
                             "</head><body>\r\n";
    const std::string Before = "<p>\x83\x5C\x83\x74\x83\x67\x82\xCC\x95\x5C\x8E\xA6 <font ",
                      After = "colour=\"red\">x</font></p>\r\n",
                      Before2 = "<table><tr><td char=\"\x8A\xBF\">\x95\x5C</td><td char=",
                      After2 = "\"\x8A\xBF\x8E\x9A\">1</td></tr></table>\r\n</body></html>\r\n";
    ExpectF6LandsOnEachFault("sjis.html", Head, Before, After, Before2, After2,
                             "tool_road_shift_jis_page_validated.png");
}

// F6 on the Russian page of the server's manual made windows-1251, with a value that quotes its
// first words where one character belongs: the messages list shows the quoted words in their own
// letters, as the page holds them, never as the letters 1252 has at their bytes.
TEST_F(ToolRoad, F6OnAWindows1251PageShowsTheQuotedWordsInTheirOwnLetters) {
    const std::string Manual = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ru\\getting-started.html");
    const size_t From = Manual.find("<title>"), To = Manual.find(" - ", From);
    ASSERT_TRUE(From != std::string::npos && To != std::string::npos) << "apache2-doc is missing";
    const std::string Utf8Words = Manual.substr(From + 7, To - From - 7);
    std::wstring Words(Utf8Words.size(), L'\0');
    Words.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, Utf8Words.data(), int(Utf8Words.size()), Words.data(),
                                            int(Words.size()))));
    std::string Held(Words.size() * 2, '\0');
    Held.resize(size_t(WideCharToMultiByte(1251, 0, Words.data(), int(Words.size()), Held.data(),
                                           int(Held.size()), nullptr, nullptr)));
    ASSERT_EQ(Held.size(), Words.size());
    ASSERT_TRUE(OpenPage("ru.html", "<html><head><meta charset=\"windows-1251\"><title>" + Held +
                                        "</title></head><body>\r\n<table><tr><td char=\"" + Held +
                                        "\">1</td></tr></table>\r\n</body></html>\r\n"))
        << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    ASSERT_TRUE(Memo);
    HWND List = nullptr;
    std::wstring Listed;
    TProcessDriver::PostKey(Memo, VK_F6);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            List = TProcessDriver::LargestChild(Main, "TListView");
            Listed.clear();
            for (int Row = 0, N = List ? Driver.ListCount(List) : 0; Row < N; ++Row)
                Listed += Driver.ListWideText(List, Row, 2) + L"\n";
            return Listed.find(L"\"" + Words + L"\"") != std::wstring::npos;
        },
        30000))
        << Listed.size() << " characters listed; " << Boxes();
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 5000);
    Screenshot(Main, ShotFolder() / "tool_road_windows_1251_page_validated.png");
    EXPECT_EQ(Boxes(), "");
}

// The same on a real page no one here wrote: a chapter of the French FAQ, its head one long line with
// accented words before the first fault (an attribute its meta element may not take). The letter
// typed after F6 stands before that attribute, and nowhere else.
TEST_F(ToolRoad, F6OnARealFrenchPageLandsOnItsFirstFault) {
    const std::string Real = ReadFile("Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html");
    ASSERT_FALSE(Real.empty()) << "debian-faq-fr is missing";
    const std::string Fault = "<meta xmlns=\"\"";
    const size_t At = Real.find(Fault);
    ASSERT_NE(At, std::string::npos);
    ASSERT_NE(Real.find("\xC3", Real.find('\n')), std::string::npos);
    ASSERT_LT(Real.find("\xC3", Real.find('\n')), At) << "no accented letter before the fault on its line";
    ASSERT_TRUE(OpenPage("basic-defs.fr.html", Real)) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    ASSERT_TRUE(Memo);
    TProcessDriver::PostKey(Memo, VK_F6);
    ASSERT_TRUE(RowChosen(0, 0)) << Boxes();
    TProcessDriver::SendText(Memo, L"X");
    ASSERT_TRUE(Changed());
    std::string Want = Real;
    Want.insert(At + std::string("<meta ").size(), "X");
    const std::string After = Saved();
    EXPECT_TRUE(After == Want) << "the saved page differs at byte " << FirstDifference(After, Want)
                               << " where the letter belongs at " << At + 6;
    EXPECT_EQ(Boxes(), "");
}

// A tool that gives the page back as it was (the template tool on a page without a template)
// changes nothing: the page stays unchanged, with nothing to undo, and the status line says so.
TEST_F(MainRoad, ATemplateToolThatChangesNothingLeavesThePageUnchanged) {
    const std::string Original = "<html>\r\n<body>\r\n<p>No template here.</p>\r\n</body>\r\n</html>\r\n";
    fs::path Page = Work / "plain.html";
    WriteFile(Page, Original);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Status);
    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F6});
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(Status, 3) == "The tool made no change to this document."; }, 30000))
        << Driver.StatusText(Status, 3) << Boxes();
    EXPECT_EQ(Driver.StatusText(Status, 2), "UNCHANGED");
    EXPECT_EQ(ReadFile(Page), Original);
    EXPECT_EQ(Boxes(), "");
}

// Two pages with faults of their own, validated and changed by a tool in turn, the tabs switched
// with the keyboard: the messages list, its detail pane and the counts always belong to the tab in
// front, and F6 on a page with errors never says that there are no messages.
TEST_F(MainRoad, EachTabShowsOnlyItsOwnMessagesThroughToolsAndValidations) {
    const fs::path A = Work / "a.html", B = Work / "b.html";
    // A tag in capitals, so that Quick Lowercase has a tag to change.
    std::string PageA = kPage;
    PageA.replace(PageA.find("<img src"), 4, "<IMG");
    WriteFile(A, PageA);
    std::string OtherPage = kPage;
    OtherPage.replace(OtherPage.find("<blink2>unknown</blink2>"), 24, "<blink3>other</blink3>");
    WriteFile(B, OtherPage);
    ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + A.string() + "\" \"" + B.string() + "\"",
                             Work.string()));
    HWND Main = Driver.WaitForTopWindow(
        [&](const std::string& Caption, const std::string&) {
            return Caption.rfind("ZEL Orvalent Lite v3.00 - ", 0) == 0;
        },
        30000);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Tabs && Status);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == 2; }, 10000));
    // Ctrl+Tab until the tab captioned Name is in front.
    auto Front = [&](const std::string& Name) {
        for (int Tries = 0; Tries < 3; ++Tries) {
            if (TProcessDriver::WaitUntil(
                    [&] {
                        const int I = TProcessDriver::TabSelected(Tabs);
                        return I >= 0 && Driver.TabText(Tabs, I).rfind(Name, 0) == 0;
                    },
                    2000))
                return true;
            TProcessDriver::SendChord(Main, {VK_CONTROL, VK_TAB});
        }
        return false;
    };
    // The message texts the list shows (none while it is hidden behind its hint).
    auto Listed = [&] {
        std::string All;
        HWND List = TProcessDriver::LargestChild(Main, "TListView");
        if (List)
            for (int R = 0, N = Driver.ListCount(List); R < N; ++R)
                All += Driver.ListText(List, R, 2) + "\n";
        return All;
    };
    auto Shows = [&](const char* Text) { return Listed().find(Text) != std::string::npos; };
    auto Validate = [&](const char* Own) {
        // Through the input queue, behind the release of the Ctrl+Tab that chose the tab: a key
        // posted past it would find Ctrl still down and be taken for Ctrl+F6.
        TProcessDriver::SendKey(TProcessDriver::LargestChild(Main, "THSMemo"), VK_F6);
        return TProcessDriver::WaitUntil(
            [&] { return Shows(Own) && Driver.StatusText(Status, 3).find(" error") != std::string::npos; },
            30000);
    };
    // The detail pane under the list: the memo of the results pane.
    auto DetailLines = [&] {
        for (HWND M : TProcessDriver::Children(Main, "THSMemo", true))
            if (M != TProcessDriver::LargestChild(Main, "THSMemo"))
                return static_cast<int>(SendMessageA(M, EM_GETLINECOUNT, 0, 0));
        return -1;
    };

    ASSERT_TRUE(Front("a.html"));
    ASSERT_TRUE(Validate("blink2")) << Listed() << Boxes();
    // A tool's output is a new text without results.
    TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F5});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 30000));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Listed().empty(); }, 5000)) << Listed();

    ASSERT_TRUE(Front("b.html"));
    ASSERT_TRUE(Validate("blink3")) << Listed() << Boxes();
    EXPECT_FALSE(Shows("blink2")) << Listed();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return DetailLines() > 0; }, 5000))
        << "the chosen message shows";

    ASSERT_TRUE(Front("a.html"));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Listed().empty(); }, 5000))
        << "a.html shows another tab's messages:\n"
        << Listed();
    EXPECT_EQ(DetailLines(), 0) << "the detail pane keeps b.html's message";
    EXPECT_EQ(Driver.StatusText(Status, 3), "");
    ASSERT_TRUE(Validate("blink2")) << Listed() << Boxes();
    EXPECT_FALSE(Shows("blink3")) << Listed();

    ASSERT_TRUE(Front("b.html"));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Shows("blink3") && !Shows("blink2"); }, 5000))
        << Listed();
    EXPECT_EQ(DetailLines(), 0) << "the detail pane keeps a.html's message";
    EXPECT_EQ(Boxes().find("There are no messages available"), std::string::npos) << Boxes();
}

// The first validation uncovers the results views and fills them with their drawing held, and
// choosing a message moves the editor with its drawing held: each time the editor and the results
// pane end up showing what a whole repaint shows. The page puts its faults far down, so the editor
// scrolls to them, and makes more messages than the list shows at once, so the list gains a scroll
// bar.
TEST_F(MainRoad, ValidationAndChoosingMessagesLeaveTheScreenAsAWholeRepaintDrawsIt) {
    std::string Text = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n"
                       "<head><title>Many faults</title></head>\r\n<body>\r\n";
    for (int I = 0; I < 150; ++I)
        Text += "<p>Line " + std::to_string(I) + " of plain text.</p>\r\n";
    for (int I = 0; I < 40; ++I)
        Text += "<blink2>unknown " + std::to_string(I) + "</blink2><img src=\"a.png\">\r\n";
    Text += "</body>\r\n</html>\r\n";
    fs::path Page = Work / "many.html";
    WriteFile(Page, Text);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Memo && Status);
    // The first screen is drawn whole, the tool bar, the results pane and the status bar with the
    // editor, though the window was made long before it was shown. The inserters come up over it
    // in an idle pass after the start; both pictures are taken once they stand.
    for (const char* Tool : {"Tag Inserter", "CSS Inserter"})
        EXPECT_NE(Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Tool; },
                                          10000),
                  nullptr)
            << Tool;
    ExpectSameAsRepaintedWhole(Main, {Main}, "start");

    TProcessDriver::PostKey(Memo, VK_F6);
    HWND List = nullptr;
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            List = TProcessDriver::LargestChild(Main, "TListView");
            return List && Driver.ListCount(List) > 0 && Driver.ListSelected(List) >= 0 &&
                   Driver.StatusText(Status, 3).find(" comment") != std::string::npos;
        },
        30000))
        << Boxes();
    int Rows = Driver.ListCount(List);
    EXPECT_GE(Rows, 40);
    EXPECT_NE(GetWindowLongA(List, GWL_STYLE) & WS_VSCROLL, 0) << "more rows than the list shows";
    int First = Driver.ListSelected(List);
    std::string FirstLine = Driver.ListText(List, First, 1);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(Status, 0).rfind(FirstLine + ": ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0) << " for line " << FirstLine;
    EXPECT_GT(std::stoi(FirstLine), 150);
    HWND Pages = PagesHolding(Main, List);
    ASSERT_NE(Pages, nullptr);
    std::vector<HWND> Views{Memo, Pages};
    ExpectSameAsRepaintedWhole(Main, Views, "first_validation");

    // The last message with a line, far down the list, then F6 again on the filled list.
    int Last = Rows - 1;
    while (Last > 0 && Driver.ListText(List, Last, 1).empty())
        --Last;
    ASSERT_TRUE(Driver.ListSelect(List, Last));
    std::string LastLine = Driver.ListText(List, Last, 1);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(Status, 0).rfind(LastLine + ": ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0) << " for line " << LastLine;
    ExpectSameAsRepaintedWhole(Main, Views, "message_chosen");
    TProcessDriver::PostKey(Memo, VK_F6);
    // The list chooses the first message before the editor goes to it; the caret's line in the
    // status bar tells when it has.
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.ListSelected(List) == First &&
                   Driver.StatusText(Status, 0).rfind(FirstLine + ": ", 0) == 0;
        },
        30000))
        << Driver.StatusText(Status, 0) << " for line " << FirstLine;
    ExpectSameAsRepaintedWhole(Main, Views, "validation_again");

    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 1234;
    EXPECT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
}

// A click on a message row gives the editor the keyboard, at the message. The list keeps the
// keyboard while a person moves through it with its own keys (reached with Tab from its sheet's
// tab): each key moves the row, and the editor follows without taking the focus.
TEST_F(MainRoad, MessagesListKeepsItsKeysWhileItHasTheFocus) {
    const TValidated V = StartValidated(2);
    ASSERT_NE(V.List, nullptr) << Boxes();
    HWND Main = V.Main, Memo = V.Memo, Status = V.Status, List = V.List;
    const int Rows = Driver.ListCount(List);
    // A message of the whole page has no line to go to.
    auto LineShown = [&](int Row) {
        const std::string Line = Driver.ListText(List, Row, 1);
        return Line.empty() ||
               TProcessDriver::WaitUntil(
                   [&] { return Driver.StatusText(Status, 0).rfind(Line + ": ", 0) == 0; }, 10000);
    };

    // Tab from the Messages sheet's tab to the list.
    HWND Pages = PagesHolding(Main, List);
    ASSERT_NE(Pages, nullptr);
    RECT Tabs;
    GetWindowRect(Pages, &Tabs);
    TProcessDriver::Click(POINT{Tabs.left + 20, Tabs.top + 8});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return FocusOf(Main) == Pages; }, 5000));
    TProcessDriver::Type("\t");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return FocusOf(Main) == List; }, 5000));

    // Where each key takes the chosen row, from the row chosen before.
    enum TLands { OneDown, OneUp, First, Last, PageDown };
    struct Step {
        const char* Key;
        char Code;
        TLands Lands;
    } Steps[] = {
        {"Down", VK_DOWN, OneDown},   {"Down again", VK_DOWN, OneDown}, {"End", VK_END, Last},
        {"Home", VK_HOME, First},     {"Page Down", VK_NEXT, PageDown}, {"Up", VK_UP, OneUp},
        {"Page Up", VK_PRIOR, First},
    };
    auto Landed = [&](TLands L, int Row, int Before) {
        switch (L) {
        case OneDown:
            return Row == Before + 1;
        case OneUp:
            return Row == Before - 1;
        case First:
            return Row == 0;
        case Last:
            return Row == Rows - 1;
        case PageDown:
            return Row > Before + 1;
        }
        return false;
    };
    int Row = Driver.ListSelected(List);
    for (const Step& S : Steps) {
        const int Before = Row;
        TProcessDriver::Type(std::string(1, S.Code));
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Landed(S.Lands, Driver.ListSelected(List), Before); }, 5000))
            << S.Key << ": row " << Driver.ListSelected(List) << " after " << Before;
        Row = Driver.ListSelected(List);
        EXPECT_TRUE(LineShown(Row)) << S.Key << ": the editor did not follow to line "
                                    << Driver.ListText(List, Row, 1);
        PaintedAll(Main);
        EXPECT_EQ(FocusOf(Main), List) << S.Key << " took the keyboard from the list";
    }
    EXPECT_EQ(Driver.StatusText(Status, 2), "UNCHANGED");

    // A click on a row chooses it and gives the editor the keyboard at its message.
    RECT Second = Driver.ListRowRect(List, 1);
    TProcessDriver::Click(POINT{Second.left + 30, (Second.top + Second.bottom) / 2});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == 1; }, 5000));
    EXPECT_TRUE(LineShown(1));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return FocusOf(Main) == Memo; }, 5000));
}

} // namespace

namespace {

// The program ends whole, with code 0, with a validated page and its messages showing, however the
// user closes it: by the close button, by Alt+F4 and by File > Exit. The window goes before the
// page's record, which frees its results after it. Wine can end a crashed program with code 0, so
// the program's own line at the end of its run, in the stage log, tells that it came to its end.
TEST_F(MainRoad, TheProgramEndsWholeAfterAValidationHoweverItIsClosed) {
    const struct {
        const char* Name;
        std::function<void(HWND Main)> Close;
    } Ways[] = {
        {"close button", [](HWND Main) { TProcessDriver::Click(FramePoint(Main, HTCLOSE)); }},
        {"Alt+F4",
         [](HWND) {
             SendKeys({{VK_F4, kmAlt}});
         }},
        {"File > Exit",
         [](HWND) {
             SendKeys({{'F', kmAlt}, {'X'}});
         }},
    };
    const fs::path Stages = Work / "stages.log";
    SetEnvironmentVariableA("ZEL_STAGE_LOG", Stages.string().c_str());
    struct TLogOff {
        ~TLogOff() { SetEnvironmentVariableA("ZEL_STAGE_LOG", nullptr); }
    } LogOff;
    for (const auto& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        std::error_code Ec;
        fs::remove(Stages, Ec);
        const TValidated V = StartValidated(0);
        ASSERT_NE(V.List, nullptr) << Boxes();
        Settle(V.Main);
        SetForegroundWindow(V.Main);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == V.Main; }, 5000));
        Way.Close(V.Main);
        DWORD Code = 1234;
        EXPECT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
        EXPECT_EQ(Code, 0u) << Boxes();
        const std::string Log = ReadFile(Stages);
        EXPECT_TRUE(Log.rfind("run\t") == 0 || Log.find("\nrun\t") != std::string::npos)
            << "the program did not come to the end of its run:\n"
            << Log;
        Driver.Kill();
    }
}

} // namespace

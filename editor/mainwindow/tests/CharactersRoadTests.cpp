// Characters in the real zel.exe, driven from outside: typed, pasted from and copied to other
// programs through the system's clipboard, found and replaced, in pages held in a code page or as
// UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include "MainRoadFixture.h"
#include "controls/foundation/RegistryStorage.h"
#include "framework/ui/tests/OtherProgramClipboard.h"

namespace {

using namespace MainRoadSupport;

// What a box of a dialog held before goes: the text typed or pasted next replaces it.
void ClearBox(HWND Dialog) {
    TProcessDriver::SendKey(Dialog, VK_END);
    TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
}

enum class TWith { Typed, Pasted };

// Replace All over the whole page through the program's Replace dialog, the text to find typed as
// Unicode key input, the replacement typed so or pasted from another program; false when the
// dialog did not come or did not go.
bool ReplaceAllThroughTheDialog(TProcessDriver& Driver, HWND Main, const std::wstring& Find,
                                const std::wstring& With, TWith How = TWith::Typed) {
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'R'});
    HWND Replace = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string&) { return Caption == "Replace Text"; }, 10000);
    if (!Replace)
        return false;
    ClearBox(Replace);
    TProcessDriver::SendText(Replace, Find);
    TProcessDriver::SendChord(Replace, {VK_MENU, 'R'});
    if (How == TWith::Pasted && !OtherProgramCopies(With))
        return false;
    ClearBox(Replace);
    if (How == TWith::Pasted)
        TProcessDriver::SendChord(Replace, {VK_CONTROL, 'V'});
    else
        TProcessDriver::SendText(Replace, With);
    TProcessDriver::SendChord(Replace, {VK_MENU, 'G'});
    TProcessDriver::SendChord(Replace, {VK_MENU, 'E'});
    TProcessDriver::SendChord(Replace, {VK_MENU, 'A'});
    return TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Replace); }, 10000);
}

// The program on a page that a test types into and saves.
class CharactersRoad : public MainRoad {
protected:
    // Opens Bytes as the page Name, types Typed into it as Unicode key input and saves with Ctrl+S;
    // the page on disk is then Saved. The editor's windows are left in E.
    void TypeAndSave(const char* Name, const std::string& Bytes, const std::wstring& Typed,
                     const std::string& Saved) {
        const fs::path Page = Work / Name;
        E = OpenOn(Page, Bytes);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        TProcessDriver::SendText(E.Memo, Typed);
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Saved; }, 10000))
            << Name << ": " << Difference(ReadFile(Page), Saved);
    }
    // Types a character the page cannot hold: the status line gives Reason.
    void Refused(const std::wstring& Typed, const std::string& Reason) {
        TProcessDriver::SendText(E.Memo, Typed);
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 3) == Reason; }, 10000))
            << Driver.StatusText(E.Status, 3);
    }
    TEditor E;
};

// A page stored as UTF-8 keeps every character typed into it, also when all it held so far was
// characters of code page 1252; undoing each gives the page back. A page in the code page refuses
// what it cannot hold, with the reason in the status line, and keeps the rest.
TEST_F(CharactersRoad, CharactersTheCodePageLacksAreKeptInUtf8PagesAndRefusedWithAReasonElsewhere) {
    const std::string Utf8 = "<html><head><meta charset=\"utf-8\"><title>Caf\xC3\xA9</title></head>\r\n"
                             "<body></body></html>\r\n";
    const std::string CodePage = "<html><head><title>Caf\xE9</title></head>\r\n<body></body></html>\r\n";
    struct Case {
        const char* name;
        const std::string& bytes;
        std::string saved;
        std::string status;
    } Cases[] = {
        {"utf8.html", Utf8, "Z\xC3\xA9\xE2\x86\x92\xE4\xB8\xAD\xC3\xB1" + Utf8,
         "\"utf8.html\" holds characters this editor cannot show; they are kept as they are. What you type "
         "in "
         "it is saved as UTF-8."},
        {"cp.html", CodePage, "Z\xE9\xF1" + CodePage,
         "Cannot type the character U+4E2D: this document is saved in code page 1252, which has no such "
         "character."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.name);
        const fs::path Page = Work / C.name;
        ASSERT_NO_FATAL_FAILURE(TypeAndSave(C.name, C.bytes, L"Z\u00E9\u2192\u4E2D\u00F1", C.saved));
        const HWND Main = E.Main;
        // The reason stays until something else is said; the save says so after it.
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(E.Status, 3) == "Saved \"" + std::string(C.name) + "\"."; },
            10000));
        Refused(L"\u4E2D", C.status);
        // Every character typed, one undo each.
        for (int I = 0; I < 6; ++I)
            TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.bytes; }, 10000))
            << C.name << ": " << ReadFile(Page);
        EXPECT_EQ(Boxes(), "");
        // The save is over only once the program has gone idle after it: killed sooner, it leaves
        // its record beside the page, and the next start on the page finds a cut save.
        Settle(Main);
        Driver.Kill();
    }
    // A new document is stored in the code page: it refuses such a character too, and says so.
    ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "", Work.string()));
    HWND Main = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string&) {
            return Caption == "ZEL Orvalent Lite v3.00 - [Untitled]";
        },
        30000);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_NE(Memo, nullptr);
    TProcessDriver::SendText(Memo, L"\u0141\u00F3d\u017A");
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(Status, 3) ==
                   "Cannot type the character U+017A: this document is saved in "
                   "code page 1252, which has no such character.";
        },
        10000))
        << Driver.StatusText(Status, 3);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) == "1: 3"; }, 10000))
        << "\"ó\" and \"d\" are typed: " << Driver.StatusText(Status, 0);
    fs::path Shots = ShotFolder();
    Screenshot(Main, Shots / "main_road_character_refused.png");
}

// Characters that arrive as Unicode key input (input methods, on-screen keyboards) in the real
// program: a page held as UTF-8 and a Shift_JIS page save them as their own bytes; the Shift_JIS
// page refuses "é", which its code page has not, with the reason in the status line.
TEST_F(CharactersRoad, UnicodeKeyInputIsSavedAsThePagesOwnCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string saved;
        std::string status;
    } Cases[] = {
        {"held.html", "<meta charset=\"utf-8\"><p>\xE4\xB8\xAD</p>\r\n",
         "\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9<meta charset=\"utf-8\"><p>\xE4\xB8\xAD</p>\r\n", ""},
        {"sjis.html", "<meta charset=\"Shift_JIS\"><p>\x92\x86</p>\r\n",
         "\x93\xFA\x96\x7B<meta charset=\"Shift_JIS\"><p>\x92\x86</p>\r\n",
         "Cannot type the character U+00E9: this document is saved in the character set Shift_JIS, which "
         "has no such character."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.name);
        ASSERT_NO_FATAL_FAILURE(TypeAndSave(C.name, C.bytes, L"\u65E5\u672C\u00E9", C.saved));
        if (!C.status.empty())
            Refused(L"\u00E9", C.status);
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
}

// A KOI8-R page whose comment once named windows-1251 is held in KOI8-R: Russian typed into it
// through the platform's key input is saved as KOI8-R's bytes, never 1251's. A page in ISO-8859-14,
// a set this system has no table for, takes ASCII and refuses "\u00E9" with a word that names the
// set; its bytes are saved as they were.
TEST_F(CharactersRoad, APageIsHeldInTheSetItsMetaNamesAndOneTheSystemLacksKeepsItsBytes) {
    const std::string Koi = "<!-- saved as charset=windows-1251 once -->\r\n<meta charset=\"koi8-r\">\r\n"
                            "<p>\xED\xC9\xD2</p>\r\n";
    const std::string Celtic = "<meta charset=\"iso-8859-14\">\r\n<p>\xA1\xA2 \xD0\xF7</p>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring typed;
        std::string saved;
        std::string status;
    } Cases[] = {
        // "Привет " in KOI8-R; 1251 would be "\xCF\xF0\xE8\xE2\xE5\xF2".
        {"koi8.html", Koi, L"\u041F\u0440\u0438\u0432\u0435\u0442 ", "\xF0\xD2\xC9\xD7\xC5\xD4 " + Koi,
         "Cannot type the character U+00E9: this document is saved in the character set KOI8-R, which has "
         "no such character."},
        {"celtic.html", Celtic, L"Caf", "Caf" + Celtic,
         "Cannot type the character U+00E9: this document is saved in the character set ISO-8859-14, which "
         "this system has no table for: only ASCII goes into it."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.name);
        ASSERT_NO_FATAL_FAILURE(TypeAndSave(C.name, C.bytes, C.typed, C.saved));
        Refused(L"\u00E9", C.status);
        EXPECT_EQ(Boxes(), "");
        Screenshot(E.Main, ShotFolder() / (std::string("main_road_set_") + C.name + ".png"));
        Settle(E.Main);
        Driver.Kill();
    }
}

// Japanese typed into the Replace dialog of a Shift_JIS page is held whole: Replace All finds every
// 設定 and writes 設置 in Shift_JIS, and leaves the question marks of the page as they were.
TEST_F(MainRoad, ReplaceAllOnAShiftJisPageTakesJapaneseFromTheDialog) {
    const std::string Line = "\x90\xDD\x92\xE8 Really?? \x90\xDD\x92\xE8\r\n";
    const std::string Head = "<meta charset=\"Shift_JIS\">\r\n";
    fs::path Page = Work / "sjis.html";
    const TEditor E = OpenOn(Page, Head + Line + Line);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"\u8A2D\u5B9A", L"\u8A2D\u7F6E")) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const std::string Replaced = "\x90\xDD\x92\x75 Really?? \x90\xDD\x92\x75\r\n";
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Head + Replaced + Replaced; }, 10000))
        << Difference(ReadFile(Page), Head + Replaced + Replaced);
    Screenshot(E.Main, ShotFolder() / "main_road_replaced_shift_jis.png");
    EXPECT_EQ(Boxes(), "");
}

// A Find or a Replace that finds nothing says so in a box captioned as every box of the program is,
// and leaves the page as it was.
TEST_F(MainRoad, FindAndReplaceThatFindNothingSaySoInTheProgramsBox) {
    const std::string Text = "<p>Nothing to see here.</p>\r\n";
    const fs::path Page = Work / "nothing.html";
    const TEditor E = OpenOn(Page, Text);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    const std::string Said = "Orvalent: Search\tSearch string 'zzz' not found";
    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"zzz", L"y")) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Said) != std::string::npos; }, 10000))
        << Boxes();
    fs::remove(BoxLog);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'F'});
    HWND Find = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string&) { return Caption == "Find Text"; }, 10000);
    ASSERT_NE(Find, nullptr);
    ClearBox(Find);
    TProcessDriver::SendText(Find, L"zzz");
    TProcessDriver::SendKey(Find, VK_RETURN);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Said) != std::string::npos; }, 10000))
        << Boxes();
    EXPECT_EQ(Boxes().find("Information"), std::string::npos) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    Sleep(500);
    EXPECT_EQ(ReadFile(Page), Text);
}

// The first text box of a dialog of the program, as the characters it holds.
std::wstring FirstBoxText(HWND Dialog) {
    const std::vector<HWND> Boxes = TProcessDriver::Children(Dialog, "Edit", true);
    if (Boxes.empty())
        return L"(no box)";
    // The text of another program's control is read through its window's procedure, not the window's
    // own caption.
    wchar_t Text[256] = {};
    DWORD_PTR Length = 0;
    SendMessageTimeoutW(Boxes.front(), WM_GETTEXT, std::size(Text), reinterpret_cast<LPARAM>(Text),
                        SMTO_NORMAL, 5000, &Length);
    return Text;
}

// Japanese on a Shift_JIS page, pasted into Find and typed into Replace, is held whole by the
// dialogs: Find stops behind the first 設定, also when it is picked from the list the next time;
// Replace All of 設定 typed with 設置 pasted changes
// exactly the 17 lines that hold 設定, and leaves the question marks
// and half-width katakana of the others as they were. A replacement the page cannot hold changes
// nothing and says why. A Korean replacement typed on an EUC-KR page is saved in EUC-KR.
TEST_F(MainRoad, FindAndReplaceHoldTheJapaneseAndKoreanTypedOrPastedIntoThem) {
    const std::string Head = "<meta charset=\"Shift_JIS\">\r\n";
    std::string Page = Head, Replaced = Head;
    for (int I = 0; I < 34; ++I) {
        const std::string End = std::to_string(I) + "</p>\r\n";
        Page += I % 2 ? "<p>Really?? \xB6\xC0\xB6\xC5 " + End : "<p>\x90\xDD\x92\xE8 " + End;
        Replaced += I % 2 ? "<p>Really?? \xB6\xC0\xB6\xC5 " + End : "<p>\x90\xDD\x92\x75 " + End;
    }
    // The lists of earlier searches start empty: the keys below pick from what this test searched.
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\Halden Soft\\") + HSFamilyName + "\\Version " +
                                       HSFamilyVersion + "\\EditHistory")
                                          .c_str());
    const fs::path File = Work / "sjis.html";
    TEditor E = OpenOn(File, Page);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    auto Open = [&](WORD Key, const std::string& Caption) {
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, Key});
        return Driver.WaitForTopWindow(
            [&](const std::string& Shown, const std::string&) { return Shown == Caption; }, 10000);
    };
    auto Found = [&](const std::string& At) {
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 0) == At; }, 10000))
            << Driver.StatusText(E.Status, 0) << " " << Boxes();
    };
    HWND Find = Open('F', "Find Text");
    ASSERT_NE(Find, nullptr) << Boxes();
    ASSERT_TRUE(OtherProgramCopies(L"\u8A2D\u5B9A"));
    ClearBox(Find);
    TProcessDriver::SendChord(Find, {VK_CONTROL, 'V'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return FirstBoxText(Find) == L"\u8A2D\u5B9A"; }, 10000));
    // Return belongs to the text's history list; from the next field it presses the OK button.
    TProcessDriver::SendKey(Find, VK_TAB);
    TProcessDriver::SendKey(Find, VK_RETURN);
    Found("2: 8");
    // Opened again, Find offers what was found in its list: picked by the keys, it finds it again.
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, VK_HOME});
    Found("1: 1");
    Find = Open('F', "Find Text");
    ASSERT_NE(Find, nullptr) << Boxes();
    ClearBox(Find);
    TProcessDriver::SendText(Find, L"z");
    TProcessDriver::SendChord(Find, {VK_MENU, VK_DOWN});
    TProcessDriver::SendKey(Find, VK_DOWN);
    TProcessDriver::SendKey(Find, VK_RETURN);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return FirstBoxText(Find) == L"\u8A2D\u5B9A"; }, 10000))
        << Boxes();
    TProcessDriver::SendKey(Find, VK_TAB);
    TProcessDriver::SendKey(Find, VK_RETURN);
    Found("2: 8");

    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"\u8A2D\u5B9A", L"\u8A2D\u7F6E", TWith::Pasted))
        << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == Replaced; }, 10000))
        << Difference(ReadFile(File), Replaced);
    Screenshot(E.Main, ShotFolder() / "main_road_find_replace_shift_jis.png");

    // "é" is not in code page 932.
    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"Really", L"R\u00E9ally")) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(E.Status, 3) ==
                   "Cannot replace with the character U+00E9: this document is saved in the character set "
                   "Shift_JIS, which has no such character. Nothing was replaced.";
        },
        10000))
        << Driver.StatusText(E.Status, 3);
    // Nothing but what is typed next is in the page saved.
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, VK_HOME});
    TProcessDriver::SendText(E.Memo, L"z");
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == "z" + Replaced; }, 10000))
        << Difference(ReadFile(File), "z" + Replaced);
    EXPECT_EQ(Boxes(), "");
    Driver.Kill();

    // 설정 test -> 설정 시험
    const std::string Korean = "<meta charset=\"EUC-KR\">\r\n<p>\xBC\xB3\xC1\xA4 test</p>\r\n<p>test</p>\r\n";
    const fs::path KoreanFile = Work / "euc-kr.html";
    E = OpenOn(KoreanFile, Korean);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"test", L"\uC2DC\uD5D8")) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const std::string KoreanReplaced = "<meta charset=\"EUC-KR\">\r\n<p>\xBC\xB3\xC1\xA4 "
                                       "\xBD\xC3\xC7\xE8</p>\r\n<p>\xBD\xC3\xC7\xE8</p>\r\n";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(KoreanFile) == KoreanReplaced; }, 10000))
        << Difference(ReadFile(KoreanFile), KoreanReplaced);
    EXPECT_EQ(Boxes(), "");
}

// Text another program copied goes into a page as the characters it is: a page stored as UTF-8
// saves them as UTF-8 (going over to holding UTF-8 for one the code page lacks, which one undo
// takes back with the paste), and what is copied from it reaches other programs as the same
// characters. A page in the code page refuses a text with a character it cannot hold, with the
// reason in the status line. Find, with "é" typed into its dialog, finds the "é" of a page held as
// UTF-8. Keys go through the platform's input; the clipboard is the system's.
TEST_F(MainRoad, PastedAndCopiedTextKeepsItsCharactersAndFindFindsThem) {
    const std::string Utf8 = "<html><head><meta charset=\"utf-8\"><title>Caf\xC3\xA9</title></head>\r\n"
                             "<body></body></html>\r\n";
    const std::string CodePage = "<html><head><title>Caf\xE9</title></head>\r\n<body></body></html>\r\n";
    struct Case {
        const char* name;
        const std::string& bytes;
        UINT form; // of the page's bytes
        std::string saved;
        std::string status;
    } Cases[] = {
        {"utf8.html", Utf8, CP_UTF8, "\xC3\xA9\xE2\x86\x92\xC3\xB1" + Utf8,
         "\"utf8.html\" holds characters this editor cannot show; they are kept as they are. What you type "
         "in "
         "it is saved as UTF-8."},
        {"cp.html", CodePage, 1252, CodePage,
         "Cannot paste the character U+2192: this document is saved in code page 1252, which has no such "
         "character. Nothing was pasted."},
    };
    for (const auto& C : Cases) {
        fs::path Page = Work / C.name;
        const TEditor E = OpenOn(Page, C.bytes);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        HWND Main = E.Main, Status = E.Status;
        ASSERT_TRUE(OtherProgramCopies(L"\u00E9\u2192\u00F1"));
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'V'});
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == C.status; }, 10000))
            << C.name << ": " << Driver.StatusText(Status, 3);
        Screenshot(Main, ShotFolder() / ("main_road_pasted_" + std::string(C.name) + ".png"));
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.saved; }, 10000))
            << C.name << ": " << ReadFile(Page);
        // One undo takes the paste back, with the change of form it needed.
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'Z'});
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.bytes; }, 10000))
            << C.name << ": " << ReadFile(Page);
        // Pasted once more, the whole page goes to another program, its last line end included: as
        // characters, and in the code page for a program that reads only that.
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'V'});
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'A'});
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'C'});
        const std::string& Text = C.saved;
        std::wstring Characters(Text.size(), L'\0');
        Characters.resize(size_t(MultiByteToWideChar(C.form, 0, Text.data(), int(Text.size()),
                                                     Characters.data(), int(Characters.size()))));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return OtherProgramReads() == Characters; }, 10000))
            << C.name;
        // The copy came from a window of the program: Windows refuses to write a clipboard that was
        // emptied for no window.
        DWORD Program = 0, Owner = 0;
        GetWindowThreadProcessId(Main, &Program);
        GetWindowThreadProcessId(GetClipboardOwner(), &Owner);
        EXPECT_EQ(Owner, Program) << C.name;
        EXPECT_EQ(OtherProgramReads(CF_TEXT), InSystemCodePage(Characters)) << C.name;
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }

    // "é" typed into the Find dialog: the caret stops behind the page's "é", which is two bytes
    // there (the caret counts bytes in a page held as UTF-8): "<p>", a Chinese character of three
    // bytes, a blank, "caf" and the "é" end at byte 12.
    fs::path Page = Work / "find.html";
    const TEditor E = OpenOn(Page, "<p>\xE4\xB8\xAD caf\xC3\xA9</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'F'});
    HWND Find = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string&) { return Caption == "Find Text"; }, 10000);
    ASSERT_NE(Find, nullptr) << Boxes();
    TProcessDriver::SendText(Find, L"\u00E9");
    // Return belongs to the text's history list; from the next field it presses the OK button.
    TProcessDriver::SendKey(Find, VK_TAB);
    TProcessDriver::SendKey(Find, VK_RETURN);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 0) == "1: 13"; }, 10000))
        << Driver.StatusText(E.Status, 0) << " " << Boxes();
    EXPECT_EQ(Boxes(), "");
}

// What another program reads when the given UTF-8 page is copied whole: its lines with CR LF after
// each, the last too when the page ends with a line end.
std::wstring CopiedCharacters(const std::string& Utf8) {
    std::string Lines;
    for (char C : Utf8)
        Lines += C == '\n' ? std::string("\r\n") : std::string(1, C);
    std::wstring Wide(Lines.size(), L'\0');
    Wide.resize(size_t(
        MultiByteToWideChar(CP_UTF8, 0, Lines.data(), int(Lines.size()), Wide.data(), int(Wide.size()))));
    return Wide;
}

std::string ReplacedEverywhere(std::string Text, const std::string& From, const std::string& To) {
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
    return Text;
}

// Real pages stored as UTF-8. One holds only characters of code page 1252 ("ä", "ß", "æ"): text
// from another program with an arrow goes over to UTF-8, Replace turns each "ä" into "é" as UTF-8,
// and the save changes nothing else; the whole page copied reaches another program as its
// characters. The other holds box-drawing characters from the start, and copies out as them too.
TEST_F(MainRoad, RealUtf8PagesTakePastesAndReplacementsAndCopyOutAsCharacters) {
    const fs::path Docs("Z:\\usr\\share\\doc\\sqlite3");
    const std::string Original = ReadFile(Docs / "spellfix1.html");
    ASSERT_NE(Original.find("\xC3\xA4"), std::string::npos) << "the pages of sqlite3-doc are missing";
    fs::path Page = Work / "spellfix1.html";
    TEditor E = OpenOn(Page, Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    ASSERT_TRUE(OtherProgramCopies(L"\u2192 "));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'V'});
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(E.Status, 3).find("is saved as UTF-8") != std::string::npos; }, 10000))
        << Driver.StatusText(E.Status, 3);
    // The pasted text is still marked: the whole page is searched.
    ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, E.Main, L"\u00E4", L"\u00E9")) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    const std::string Saved = "\xE2\x86\x92 " + ReplacedEverywhere(Original, "\xC3\xA4", "\xC3\xA9");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Saved; }, 10000))
        << Difference(ReadFile(Page), Saved);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'C'});
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return OtherProgramReads() == CopiedCharacters(Saved); }, 10000));
    EXPECT_EQ(Boxes(), "");
    Driver.Kill();

    const std::string Boxed = ReadFile(Docs / "floatingpoint.html");
    ASSERT_NE(Boxed.find("\xE2\x94\x80"), std::string::npos);
    E = OpenOn(Work / "floatingpoint.html", Boxed);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'C'});
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return OtherProgramReads() == CopiedCharacters(Boxed); }, 10000));
    EXPECT_EQ(Boxes(), "");
}

// Pages in each character set whose bytes below 128 may be part of a character ("日本語" in
// ISO-2022-JP and UTF-7, "日本语" in HZ, with text beside it that the bytes of 本 and 語 hold), and, told by
// their bytes, GB18030 (日 and 𠀀 of four bytes, a digit of whose ends the text beside it is) and
// EUC-JP (丂 of three bytes), as a user meets them. The first three open read-only, and say so in
// the title and the status line: the whole page copied reaches another program as its characters;
// typing, cut, paste, undo, Replace, the case commands, the spell check and F6 change no byte, F6 and
// a change of case say which character set stops them, and the page is saved as it was read. The
// others take every command a character at a time, and the save holds their characters whole.
TEST_F(MainRoad, PagesOfEveryCharacterSetKeepTheirCharactersUnderEveryCommand) {
    const struct {
        const char* Charset;
        std::string Characters; // text of the page's own bytes, then " " and Find
        std::wstring Shown;
        std::wstring SecondCharacter; // the paragraph's second character, for told sets
        const char* Find;
        bool ReadOnly;
    } Pages[] = {
        {"iso-2022-jp", "\x1B$BF|K\\8l\x1B(B", L"\u65E5\u672C\u8A9E", L"", "8l", true},
        {"hz-gb-2312", "~{HU1>So~}", L"\u65E5\u672C\u8BED", L"", "So", true},
        {"utf-7", "+ZeVnLIqe-", L"\u65E5\u672C\u8A9E", L"", "LI", true},
        {"gb18030", "\xC8\xD5\x95\x32\x82\x36", L"\u65E5\U00020000", L"\U00020000", "6", false},
        {"euc-jp", "\xC6\xFC\x8F\xB0\xA1", L"\u65E5\u4E02", L"\u4E02", "q", false},
    };
    for (const auto& P : Pages) {
        SCOPED_TRACE(P.Charset);
        const std::string Head = std::string("<HTML><HEAD><META Charset=\"") + P.Charset +
                                 "\"><TITLE>t</TITLE></HEAD>\r\n<BODY><P>";
        const std::string Tail = std::string(" ") + P.Find + "</P></BODY></HTML>\r\n";
        const std::string Bytes = Head + P.Characters + Tail;
        const auto Wide = [](const std::string& Ascii) { return std::wstring(Ascii.begin(), Ascii.end()); };
        const fs::path Page = Work / "page.html";
        WriteFile(Page, Bytes);
        ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()));
        const std::string Title =
            "ZEL Orvalent Lite v3.00 - " + Page.string() + (P.ReadOnly ? " - [READ-ONLY]" : "");
        const HWND Main = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) { return Caption == Title; }, 30000);
        ASSERT_NE(Main, nullptr) << Boxes();
        const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
        const HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
        ASSERT_TRUE(Memo && Status);
        SetForegroundWindow(Main);
        Settle(Main);
        if (P.ReadOnly) {
            const std::string Said = std::string("\"page.html\" is written in the character set ") +
                                     P.Charset +
                                     ", whose characters cannot be told apart by their bytes: it is open "
                                     "read-only, and is saved as it was read.";
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == Said; }, 10000))
                << Driver.StatusText(Status, 3);
            EXPECT_EQ(Driver.StatusText(Status, 2), "READ ONLY");
            Screenshot(Main, ShotFolder() / ("read_only_" + std::string(P.Charset) + ".png"));
        }

        // The whole page copied: its characters, never its bytes.
        ASSERT_TRUE(SendKeys({{'A', kmCtrl}, {'C', kmCtrl}}));
        const std::wstring Whole = Wide(Head) + P.Shown + Wide(Tail);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return OtherProgramReads() == Whole; }, 10000))
            << Boxes();

        // After the paragraph's first character: type, cut the next character, paste it back and
        // delete the blank after it; a read-only page then also takes Backspace and Undo.
        ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}, {VK_DOWN}, {VK_HOME}}));
        for (int I = 0; I < 10; ++I)
            ASSERT_TRUE(SendKeys({{VK_RIGHT}}));
        TProcessDriver::SendText(Memo, Wide(P.Find));
        ASSERT_TRUE(SendKeys({{VK_RIGHT, kmShift}, {'X', kmCtrl}}));
        if (!P.ReadOnly) {
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return OtherProgramReads() == P.SecondCharacter; }, 10000));
        }
        ASSERT_TRUE(SendKeys({{'V', kmCtrl}, {VK_DELETE}}));
        std::string Edited = Bytes;
        if (P.ReadOnly) {
            ASSERT_TRUE(SendKeys({{VK_BACK}, {'Z', kmCtrl}}));
            // Replace is not offered: Ctrl+R brings no dialog.
            TProcessDriver::SendChord(Main, {VK_CONTROL, 'R'});
            Settle(Main);
            EXPECT_EQ(FindWindowA(nullptr, "Replace Text"), nullptr);
        } else {
            // Replace All finds the text only where it stands alone, not in the last bytes of 𠀀.
            ASSERT_TRUE(ReplaceAllThroughTheDialog(Driver, Main, Wide(P.Find), L"xy")) << Boxes();
            const size_t FirstLength = P.Characters.size() - (P.Charset == std::string("gb18030") ? 4 : 3);
            Edited = Head + P.Characters.substr(0, FirstLength) + "xy" + P.Characters.substr(FirstLength) +
                     "xy" + Tail.substr(1 + std::string(P.Find).size());
        }
        // GB18030 has 한, as it has every character; a system whose table for it is GBK's lacks it,
        // and the refusal says so rather than that GB18030 has no such character.
        if (P.Charset == std::string("gb18030") && !IsValidCodePage(54936)) {
            TProcessDriver::SendText(Memo, L"\uD55C");
            EXPECT_TRUE(TProcessDriver::WaitUntil(
                [&] {
                    return Driver.StatusText(Status, 3) ==
                           "Cannot type the character U+D55C: this document is saved in GB18030 (code page "
                           "54936), which has it, but this system's table for that code page lacks it.";
                },
                10000))
                << Driver.StatusText(Status, 3);
        }
        TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F5});
        Settle(Main);
        if (P.ReadOnly) {
            // The spell check (F7) and the block's Lowercase (Ctrl+K O) say which character set stops
            // them; Quick Lowercase is not offered.
            TProcessDriver::SendChord(Main, {VK_F7});
            EXPECT_TRUE(TProcessDriver::WaitUntil(
                [&] {
                    return Boxes().find(std::string("Orvalent: Cannot Spell Check\tCannot check the spelling "
                                                    "of this page: it is written in the character set ") +
                                        P.Charset) != std::string::npos;
                },
                10000))
                << Boxes();
            ASSERT_TRUE(SendKeys({{'A', kmCtrl}, {'K', kmCtrl}, {'O'}}));
            EXPECT_TRUE(TProcessDriver::WaitUntil(
                [&] {
                    return Boxes().find(
                               std::string("Cannot change the case of this page: it is written in the "
                                           "character set ") +
                               P.Charset) != std::string::npos;
                },
                10000))
                << Boxes();
        } else {
            // Quick Lowercase lowers the names of tags and attributes, all the page's capitals; the
            // characters keep their bytes.
            for (char& C : Edited)
                if (C >= 'A' && C <= 'Z')
                    C = char(C + 32);
        }
        TProcessDriver::SendChord(Main, {VK_F6});
        const std::string Refusal =
            "Cannot validate \"" + Page.string() + "\": it is written in the character set " + P.Charset +
            ", whose characters cannot be told apart by their bytes, so its markup cannot be "
            "read. Nothing was checked.";
        if (P.ReadOnly) {
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return Boxes().find(Refusal) != std::string::npos; }, 10000))
                << Boxes();
            EXPECT_NE(Boxes().find("Orvalent: Character Set Not Supported"), std::string::npos);
        }
        Settle(Main);
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Edited; }, 10000))
            << Difference(ReadFile(Page), Edited);
        if (!P.ReadOnly) {
            EXPECT_EQ(Boxes().find("Cannot"), std::string::npos) << Boxes();
        } else {
            // Nothing was written, and nothing says it was saved.
            EXPECT_TRUE(TProcessDriver::WaitUntil(
                [&] {
                    return Driver.StatusText(Status, 3) == "\"page.html\" is open read-only: nothing was "
                                                           "saved, and the file is as it was read.";
                },
                10000))
                << Driver.StatusText(Status, 3);
        }
        // The save is over only once the program has gone idle after it: killed sooner, it leaves
        // its record beside the page, and the next start on the page finds a cut save.
        Settle(Main);
        Driver.Kill();
        std::error_code Ec;
        fs::remove(BoxLog, Ec);
    }
}

// Every tool of the Tools menu over a page in each of those sets, and in Shift_JIS, whose second
// bytes may be ASCII letters too: the page names an attribute with such a character and fills a
// template with it. The read-only pages take none of the editor's tools; on the others the template
// goes in, the case of the names changes there and back (the name holding the character keeps its
// bytes), the tags are stripped, each saved as the tool left it. Convert then gives every page CR LF
// line ends and changes no other byte.
TEST_F(MainRoad, EveryToolKeepsTheCharactersOfPagesInEveryCharacterSet) {
    const struct {
        const char* Charset;
        std::string Character;
        bool ReadOnly;
    } Pages[] = {
        {"iso-2022-jp", "\x1B$BF|\x1B(B", true},
        {"hz-gb-2312", "~{HU~}", true},
        {"utf-7", "+ZeU-", true},
        {"gb18030", "\x81\x61", false},
        {"euc-jp", "\xC6\xFC", false},
        {"shift_jis", "\x83\x61", false},
    };
    WriteFile(Work / "t.tpl", "<p>$\"WORD\"</p>\n");
    for (const auto& P : Pages) {
        SCOPED_TRACE(P.Charset);
        const std::string C = P.Character;
        const auto Page = [&](const std::string& Head, const std::string& Body, const std::string& Filled,
                              const std::string& End) {
            return Head + "<meta charset=\"" + P.Charset + "\"><title>t</title></head>\n" + Body + "<p n" +
                   C + "=1>" + C + "</p>\n<!-- TEMPLATESTART\nTEMPLATE=t.tpl\nWORD=" + C + "\n-->\n" +
                   Filled + "<!-- TEMPLATEEND -->\n" + End + "\n";
        };
        const std::string Bytes = Page("<html><head>", "<body>", "", "</body></html>");
        const std::string Filled = Page("<html><head>", "<body>", "<p>" + C + "</p>\n", "</body></html>");
        std::string Upper = Page("<HTML><HEAD>", "<BODY>", "<P>" + C + "</P>\n", "</BODY></HTML>");
        Upper.replace(Upper.find("<meta charset"), 13, "<META CHARSET");
        Upper.replace(Upper.find("<title>t</title></head>"), 23, "<TITLE>t</TITLE></HEAD>");
        Upper.replace(Upper.find("<p n"), 4, "<P n");
        Upper.replace(Upper.find("</p>"), 4, "</P>");
        const std::string Stripped = "t\n" + C + "\n\n\n\n\n" + C + "\n\n\n";

        const fs::path File = Work / "page.html";
        WriteFile(File, Bytes);
        ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + File.string() + "\"", Work.string()));
        const std::string Title =
            "ZEL Orvalent Lite v3.00 - " + File.string() + (P.ReadOnly ? " - [READ-ONLY]" : "");
        const HWND Main = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) { return Caption == Title; }, 30000);
        ASSERT_NE(Main, nullptr) << Boxes();
        SetForegroundWindow(Main);
        Settle(Main);
        const auto SavedAs = [&](const std::string& Wanted) {
            Settle(Main);
            TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
            return TProcessDriver::WaitUntil([&] { return ReadFile(File) == Wanted; }, 10000);
        };
        // Template, Quick Uppercase from the menu, Quick Lowercase, Quick Strip HTML Tags.
        ASSERT_TRUE(SendKeys({{VK_F6, kmCtrl}}));
        EXPECT_TRUE(SavedAs(P.ReadOnly ? Bytes : Filled)) << Difference(ReadFile(File), Filled) << Boxes();
        ASSERT_TRUE(SendKeys({{'T', kmAlt}, {'U'}}));
        if (P.ReadOnly) {
            ASSERT_TRUE(SendKeys({{VK_ESCAPE}, {VK_ESCAPE}}));
        }
        EXPECT_TRUE(SavedAs(P.ReadOnly ? Bytes : Upper)) << Difference(ReadFile(File), Upper) << Boxes();
        ASSERT_TRUE(SendKeys({{VK_F5, kmCtrl}}));
        EXPECT_TRUE(SavedAs(P.ReadOnly ? Bytes : Filled)) << Difference(ReadFile(File), Filled) << Boxes();
        ASSERT_TRUE(SendKeys({{VK_F7, kmCtrl}}));
        const std::string Tooled = P.ReadOnly ? Bytes : Stripped;
        EXPECT_TRUE(SavedAs(Tooled)) << Difference(ReadFile(File), Stripped) << Boxes();

        // Convert on the page's file, through its dialog.
        TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F8});
        const HWND Dialog =
            Driver.WaitForTopWindow([](const std::string& Caption,
                                       const std::string&) { return Caption == "Select File to Convert"; },
                                    10000);
        ASSERT_NE(Dialog, nullptr) << Boxes();
        TProcessDriver::SendKey(Dialog, VK_END);
        TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
        TProcessDriver::SendText(Dialog, File.wstring());
        TProcessDriver::SendKey(Dialog, VK_RETURN);
        std::string Converted;
        for (char Byte : Tooled)
            Converted += Byte == '\n' ? std::string("\r\n") : std::string(1, Byte);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == Converted; }, 10000))
            << Difference(ReadFile(File), Converted) << Boxes();
        Settle(Main);
        EXPECT_EQ(Boxes().find("Cannot"), std::string::npos) << Boxes();
        Driver.Kill();
        std::error_code Ec;
        fs::remove(BoxLog, Ec);
        fs::remove(File.string() + ".bak", Ec);
    }
}

} // namespace

namespace {

// Characters in a code page, and back, by the platform.
std::string BytesIn(const std::wstring& Text, UINT CodePage) {
    std::string Out(Text.size() * 4, '\0');
    Out.resize(size_t(std::max(0, WideCharToMultiByte(CodePage, 0, Text.data(), int(Text.size()), Out.data(),
                                                      int(Out.size()), nullptr, nullptr))));
    return Out;
}
std::wstring CharactersIn(const std::string& Bytes, UINT CodePage) {
    std::wstring Out(Bytes.size(), L'\0');
    Out.resize(size_t(std::max(
        0, MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()), Out.data(), int(Out.size())))));
    return Out;
}

} // namespace

// The Russian page of the web server's manual made windows-1251 and KOI8-R, on every system code
// page: Я typed at its top goes in as the set's byte, a word typed into Find in capitals is found
// in small letters and copied to other programs as its characters, and Ctrl+A, Ctrl+K N makes
// capitals of the set's own letters (1251's я is Я, never 1252's Ÿ at 0x9F); the saved page is
// the set's bytes of exactly that.
TEST_F(MainRoad, ARussianPageInAOneByteSetTakesFindsCopiesAndChangesTheCaseOfItsOwnLetters) {
    const std::string Utf8 = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ru\\getting-started.html");
    ASSERT_FALSE(Utf8.empty()) << "apache2-doc is missing";
    const std::wstring Russian = CharactersIn(Utf8, CP_UTF8);
    const size_t Named = Russian.find(L"charset=UTF-8");
    ASSERT_NE(Named, std::wstring::npos);
    const std::wstring Word = L"\u041D\u0410\u0427\u0410\u041B\u041E"; // НАЧАЛО
    for (const auto& [Set, CodePage] : {std::pair<const wchar_t*, UINT>{L"windows-1251", 1251},
                                        std::pair<const wchar_t*, UINT>{L"KOI8-R", 20866}}) {
        SCOPED_TRACE(CodePage);
        std::wstring Characters = Russian;
        Characters.replace(Named + 8, 5, Set);
        const std::string Page = BytesIn(Characters, CodePage);
        ASSERT_EQ(CharactersIn(Page, CodePage), Characters);
        const fs::path File = Work / "getting-started.html";
        TEditor E = OpenOn(File, Page);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, VK_HOME});
        TProcessDriver::SendText(E.Memo, L"\u042F");
        const std::wstring Typed = L"\u042F" + Characters;
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 0) == "1: 2"; }, 10000))
            << Driver.StatusText(E.Status, 0) << " " << Driver.StatusText(E.Status, 3);
        // Where Find stops: behind the first НАЧАЛО of any case.
        std::wstring Upper = Typed;
        CharUpperBuffW(Upper.data(), DWORD(Upper.size()));
        const size_t At = Upper.find(Word);
        ASSERT_NE(At, std::wstring::npos);
        const size_t LineStart = Typed.rfind(L'\n', At) + 1;
        const std::string Behind =
            std::to_string(std::count(Typed.begin(), Typed.begin() + long(At), L'\n') + 1) + ": " +
            std::to_string(At - LineStart + Word.size() + 1);
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'F'});
        HWND Find = Driver.WaitForTopWindow(
            [&](const std::string& Shown, const std::string&) { return Shown == "Find Text"; }, 10000);
        ASSERT_NE(Find, nullptr) << Boxes();
        ClearBox(Find);
        TProcessDriver::SendText(Find, Word);
        TProcessDriver::SendKey(Find, VK_TAB);
        TProcessDriver::SendKey(Find, VK_RETURN);
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 0) == Behind; }, 10000))
            << Driver.StatusText(E.Status, 0) << " " << Boxes();
        // The line Find stopped on, selected from its start to its end and copied.
        TProcessDriver::SendKey(E.Main, VK_HOME);
        TProcessDriver::SendChord(E.Main, {VK_SHIFT, VK_END});
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'C'});
        const size_t LineEnd = Typed.find_first_of(L"\r\n", At);
        const std::wstring Line = Typed.substr(LineStart, LineEnd - LineStart);
        std::wstring Copied;
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return (Copied = OtherProgramReads()) == Line; }, 10000))
            << Copied.size() << " characters on the clipboard, " << Line.size() << " on the line";
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'K'});
        TProcessDriver::SendKey(E.Main, 'N');
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        // Every letter of the set in capitals, through the platform's case of its characters.
        const std::string Expected = BytesIn(Upper, CodePage);
        ASSERT_EQ(CharactersIn(Expected, CodePage), Upper);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(File) == Expected; }, 10000))
            << Difference(ReadFile(File), Expected);
        Screenshot(E.Main, ShotFolder() / ("main_road_russian_" + std::to_string(CodePage) + ".png"));
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
}

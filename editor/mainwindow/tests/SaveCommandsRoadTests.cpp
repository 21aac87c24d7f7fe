// The save commands in the real zel.exe, driven from outside as a person uses them: a save over a
// page another program changed, Save All past a Save As that is cancelled, and Convert Text File
// Format on a page as it stands on disk. What counts is the bytes on disk and the questions asked.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "MainRoadFixture.h"
#include "framework/core/HandleGuard.h"

namespace {

using namespace MainRoadSupport;

class SaveCommandsRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // Past the welcome of a first start: the questions counted are the commands' own.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }
    // How many times the box log holds Text (a box's line is its style, caption and text, tab-separated;
    // a text with line breaks runs on over several lines).
    size_t Count(const std::string& Text) {
        const std::string Log = Boxes();
        size_t N = 0;
        for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1))
            ++N;
        return N;
    }
    HWND WaitForDialog(const std::string& Caption) {
        return Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Caption; },
                                       10000);
    }
    // Tools > Convert Text File Format (Ctrl+F8) on File, its name typed into the dialog.
    bool Convert(HWND Main, const fs::path& File) {
        TProcessDriver::SendChord(Main, {VK_CONTROL, VK_F8});
        const HWND Dialog = WaitForDialog("Select File to Convert");
        if (!Dialog)
            return false;
        // The name the box offers (the file converted last) is replaced by the one typed.
        TProcessDriver::SendKey(Dialog, VK_END);
        TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
        TProcessDriver::SendText(Dialog, std::wstring(File.wstring()));
        TProcessDriver::SendKey(Dialog, VK_RETURN);
        return TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 10000);
    }
};

// Tried as a new user would: another program changes a page that has unsaved edits; back on the
// page's tab the editor asks "Reload?", saying what each answer keeps, and the user answers No. The
// editor keeps its text, and every Ctrl+S over that change asks first: No leaves the other
// program's text on disk, Yes writes the editor's. The change is asked about to reload only once.
TEST_F(SaveCommandsRoad, AChangeOnDiskIsAskedAboutOnceAndEverySaveOverItAsksFirst) {
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "no,no,yes");
    const fs::path Page = Work / "shared.html";
    const TEditor E = OpenOn(Page, "<p>mine</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    const std::string Theirs = "<p>written by another program</p>\r\n";
    WriteFile(Page, Theirs);
    // Another document, then back to the page's tab.
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'N'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(E.Tabs) == 2; }, 10000));
    TProcessDriver::TabSelect(E.Tabs, 0);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Count("Orvalent: Reload?\t") == 1; }, 10000))
        << Boxes();
    EXPECT_EQ(Count("Orvalent: Reload?\tDocument \"" + Page.string() +
                    "\" has changed on disk. Reload?\n\nYes: the editor shows the text on disk, and your "
                    "changes in the editor are lost.\nNo: the editor keeps your changes; the file keeps the "
                    "text on disk until you save, and saving asks before it replaces it.\n"),
              1u)
        << Boxes();
    Settle(E.Main);
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");

    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Count("Orvalent: Overwrite Changes?\t") == 1; }, 10000))
        << Boxes();
    Settle(E.Main);
    EXPECT_EQ(ReadFile(Page), Theirs);
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");

    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x<p>mine</p>\r\n"; }, 10000))
        << ReadFile(Page) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(E.Tabs, 0) == "shared.html"; }, 10000));
    // The window's activation after the save asks nothing of a change that is saved over.
    PostMessageA(E.Main, WM_ACTIVATEAPP, FALSE, 0);
    PostMessageA(E.Main, WM_ACTIVATEAPP, TRUE, 0);
    Settle(E.Main);
    EXPECT_EQ(
        Count("overwrite the changes on disk?\n\nYes: the file takes the editor's text, and the changes "
              "on disk are lost.\nNo: nothing is saved; the file keeps the changes on disk, the editor "
              "keeps its text, and the next save asks again.\n"),
        2u)
        << Boxes();
    EXPECT_EQ(Count("Orvalent: Reload?\t"), 1u) << Boxes();
    Driver.Kill();
}

// Quick Strip HTML Tags, a save, then Edit > Undo Last Major Change/Last Tool: the file was written
// by the editor itself, so nothing asks to reload it; the text before the tool is not what the file
// holds, so the document is changed, and closing it asks; Yes saves the text before the tool.
TEST_F(SaveCommandsRoad, UndoOfAToolAfterItWasSavedIsAChangeThatAsksBeforeClosing) {
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "yes");
    const fs::path Page = Work / "tool.html";
    const std::string Original = "<p>Keep <b>this</b></p>\r\n";
    const TEditor E = OpenOn(Page, Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, VK_F7});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "Keep this\r\n"; }, 10000))
        << ReadFile(Page) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(E.Tabs, 0) == "tool.html"; }, 10000));
    // Edit, its third item.
    TProcessDriver::SendChord(E.Main, {VK_MENU, 'E'});
    Settle(E.Main);
    for (WORD Key : {VK_DOWN, VK_DOWN, VK_RETURN})
        TProcessDriver::SendChord(E.Main, {Key});
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(E.Tabs, 0) == "tool.html**"; }, 10000))
        << Driver.TabText(E.Tabs, 0);
    Screenshot(E.Main, ShotFolder() / "undo_of_a_saved_tool.png");
    // Another window's turn and back, as when the user looks elsewhere: still nothing to reload.
    PostMessageA(E.Main, WM_ACTIVATEAPP, FALSE, 0);
    PostMessageA(E.Main, WM_ACTIVATEAPP, TRUE, 0);
    Settle(E.Main);
    EXPECT_EQ(Count("Orvalent: Reload?\t"), 0u) << Boxes();
    EXPECT_EQ(ReadFile(Page), "Keep this\r\n");
    const std::string Asked = "Orvalent: Save Changes?\tSave changes to \"" + Page.string() + "\"?\n";
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'W'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Original; }, 10000))
        << ReadFile(Page) << Boxes();
    EXPECT_EQ(Count(Asked), 1u) << Boxes();
    EXPECT_EQ(Count("Orvalent: Reload?\t"), 0u) << Boxes();
    Driver.Kill();
}

// A real UTF-8 page (apache2-doc's French env.html, every letter of it in the code page) copied
// whole into a new document and saved with Save As: the file is the page in UTF-8, as the page
// declares, and takes a character beyond the code page afterwards as the opened page would. A new
// page that declares a set the editor cannot write its letters in is saved all the same, and the
// status line says in what and why.
TEST_F(SaveCommandsRoad, ANewDocumentIsSavedInTheCharacterSetItsTextDeclares) {
    const std::string Original = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\fr\\env.html");
    ASSERT_FALSE(Original.empty()) << "apache2-doc is missing";
    ASSERT_NE(Original.find("charset=UTF-8"), std::string::npos);
    ASSERT_NE(Original.find("\xC5\x93"), std::string::npos)
        << "an oe ligature, in the code page beyond ASCII";
    const TEditor E = OpenOn(Work / "env.html", Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    const auto SaveNewAs = [&](const char* Typed) {
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        const HWND Dialog = WaitForDialog("Save As");
        if (!Dialog)
            return false;
        TProcessDriver::Type(Typed);
        return TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 10000);
    };
    const auto WithoutCr = [](std::string Text) {
        Text.erase(std::remove(Text.begin(), Text.end(), '\r'), Text.end());
        return Text;
    };
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'A'});
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'C'});
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'N'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(E.Tabs) == 2; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'V'});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    const fs::path Copy = Work / "copy.html";
    ASSERT_TRUE(SaveNewAs("copy\xbehtml\r")) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return WithoutCr(ReadFile(Copy)) == Original; }, 10000))
        << Difference(WithoutCr(ReadFile(Copy)), Original);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(E.Status, 3) == "Saved \"copy.html\"."; }, 10000))
        << Driver.StatusText(E.Status, 3);
    // An arrow at the start, which the code page has not.
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, VK_HOME});
    TProcessDriver::SendText(E.Memo, L"\u2192");
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return WithoutCr(ReadFile(Copy)) == "\xE2\x86\x92" + Original; }, 10000))
        << Difference(WithoutCr(ReadFile(Copy)), "\xE2\x86\x92" + Original);

    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'N'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(E.Tabs) == 3; }, 10000));
    const std::wstring Czech = L"<meta charset=\"iso-8859-2\"><p>caf\u00E9</p>";
    TProcessDriver::SendText(E.Memo, Czech);
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(E.Status, 0) == "1: " + std::to_string(Czech.size() + 1); }, 10000))
        << Driver.StatusText(E.Status, 0);
    const fs::path Declared = Work / "czech.html";
    ASSERT_TRUE(SaveNewAs("czech\xbehtml\r")) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return ReadFile(Declared) == "<meta charset=\"iso-8859-2\"><p>caf\xE9</p>"; }, 10000))
        << ReadFile(Declared);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(E.Status, 3) ==
                   "Saved \"czech.html\". It is in code page 1252, not in \"iso-8859-2\" as the page "
                   "declares: "
                   "a new document is written in the character set it declares only when that is UTF-8 or "
                   "its text is plain ASCII.";
        },
        10000))
        << Driver.StatusText(E.Status, 3);
    Screenshot(E.Main, ShotFolder() / "new_document_not_in_its_declared_set.png");
    Driver.Kill();
}

// Save All with an untitled page first: its Save As is cancelled, and the two changed pages after it
// are saved all the same; a box names the one left unsaved, whose tab still shows it changed.
TEST_F(SaveCommandsRoad, SaveAllGoesOnPastACancelledSaveAsAndNamesWhatItLeftUnsaved) {
    const HWND Main = StartWithoutPage();
    ASSERT_NE(Main, nullptr) << Boxes();
    const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    const HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    ASSERT_TRUE(Memo && Tabs);
    TProcessDriver::SendText(Memo, L"notes");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 0) == "[Untitled]**"; }, 10000));
    // The pages come from a second start, as from a double click on them.
    const fs::path A = Work / "a.html", B = Work / "b.html";
    WriteFile(A, "<p>a</p>\r\n");
    WriteFile(B, "<p>b</p>\r\n");
    TProcessDriver Second;
    ASSERT_TRUE(Second.Start((Program / "zel.exe").string(), "\"" + A.string() + "\" \"" + B.string() + "\"",
                             Work.string()));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == 3; }, 30000)) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return TProcessDriver::TabSelected(Tabs) == 2; }, 10000));
    TProcessDriver::SendText(Memo, L"2");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 2) == "b.html**"; }, 10000));
    TProcessDriver::TabSelect(Tabs, 1);
    Settle(Main);
    TProcessDriver::SendText(Memo, L"1");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 1) == "a.html**"; }, 10000));

    // File > Save All.
    TProcessDriver::SendChord(Main, {VK_MENU, 'F'});
    TProcessDriver::Type("V");
    const HWND Dialog = WaitForDialog("Save As");
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::SendKey(Dialog, VK_ESCAPE);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(A) == "1<p>a</p>\r\n"; }, 10000))
        << ReadFile(A);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(B) == "2<p>b</p>\r\n"; }, 10000))
        << ReadFile(B);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Count("Orvalent: Save All\tNot saved: \"[Untitled]\". Save All saved every other changed "
                         "document.\n") == 1;
        },
        10000))
        << Boxes();
    Settle(Main);
    EXPECT_EQ(Driver.TabText(Tabs, 0), "[Untitled]**");
    EXPECT_EQ(Driver.TabText(Tabs, 1), "a.html");
    EXPECT_EQ(Driver.TabText(Tabs, 2), "b.html");
    // The page shown before Save All is shown again.
    EXPECT_EQ(TProcessDriver::TabSelected(Tabs), 1);
    EXPECT_EQ(TProcessDriver::Caption(Main), "ZEL Orvalent Lite v3.00 - " + A.string());
    Screenshot(Main, ShotFolder() / "save_all_past_a_cancelled_save_as.png");
    Driver.Kill();
}

// Two new documents typed in, both left unsaved by Save All: the box tells them apart by their tabs.
TEST_F(SaveCommandsRoad, SaveAllTellsTwoUnsavedNewDocumentsApart) {
    const HWND Main = StartWithoutPage();
    ASSERT_NE(Main, nullptr) << Boxes();
    const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    const HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    ASSERT_TRUE(Memo && Tabs);
    TProcessDriver::SendText(Memo, L"one");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 0) == "[Untitled]**"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'N'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == 2; }, 10000));
    TProcessDriver::SendText(Memo, L"two");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 1) == "[Untitled]**"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_MENU, 'F'});
    TProcessDriver::Type("V");
    for (int I = 0; I < 2; ++I) {
        const HWND Dialog = WaitForDialog("Save As");
        ASSERT_NE(Dialog, nullptr) << Boxes();
        TProcessDriver::SendKey(Dialog, VK_ESCAPE);
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 10000));
    }
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Count("Orvalent: Save All\tNot saved: \"[Untitled]\" (tab 1) and \"[Untitled]\" (tab 2). "
                         "Save "
                         "All saved every other changed document.\n") == 1;
        },
        10000))
        << Boxes();
    Driver.Kill();
}

// Tools > Convert Text File Format on a name typed with an extension of no registered type: that
// very file is converted, its line ends only, and its last line stays without a line end as it was.
// A page open with unsaved edits is converted only after a question that says what stays where: No
// converts nothing; after Yes the editor keeps its text, and its save asks before it replaces the
// converted file.
TEST_F(SaveCommandsRoad, ConvertChangesOnlyTheLineEndsOfTheFileTypedAndAsksAboutUnsavedEdits) {
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "no,yes,yes");
    const fs::path Page = Work / "page.html", Notes = Work / "notes2.notes";
    const TEditor E = OpenOn(Page, "<p>old</p>\n<p>two</p>");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    WriteFile(Notes, "<html>\n<p>notes</p>\n</html>");
    auto Convert = [&](const fs::path& File) { return SaveCommandsRoad::Convert(E.Main, File); };
    ASSERT_TRUE(Convert(Notes)) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return ReadFile(Notes) == "<html>\r\n<p>notes</p>\r\n</html>"; }, 10000))
        << ReadFile(Notes) << Boxes();
    EXPECT_EQ(Boxes().find("does not exist"), std::string::npos) << Boxes();

    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    const std::string Asked =
        "\"" + Page.string() + "\" is open in the editor with changes that are not saved.";
    ASSERT_TRUE(Convert(Page)) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Count("Orvalent: Convert Text File Format?\t" + Asked) == 1; }, 10000))
        << Boxes();
    Settle(E.Main);
    EXPECT_EQ(ReadFile(Page), "<p>old</p>\n<p>two</p>");
    ASSERT_TRUE(Convert(Page)) << Boxes();
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "<p>old</p>\r\n<p>two</p>"; }, 10000))
        << ReadFile(Page) << Boxes();
    EXPECT_EQ(Count("Orvalent: Convert Text File Format?\t" + Asked), 2u) << Boxes();
    Settle(E.Main);
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");
    EXPECT_EQ(Count("Orvalent: Reload?\t"), 0u) << Boxes();
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x<p>old</p>\n<p>two</p>"; }, 10000))
        << ReadFile(Page) << Boxes();
    EXPECT_EQ(Count("Orvalent: Overwrite Changes?\t"), 1u) << Boxes();
    Driver.Kill();
}

// Convert Text File Format on real pages in other forms (apache2-doc's Japanese page as UTF-16LE and
// UTF-16BE, with their byte-order marks and without, and with a NUL byte): the UTF-16 pages come back
// in their own form, with their mark or still without one, with only their line ends changed; the page
// with a NUL byte is refused with a box that says where the NUL stands, and stays byte for byte as it
// was.
TEST_F(SaveCommandsRoad, ConvertWritesAFileBackInItsOwnFormOrLeavesItAsItWas) {
    const std::string Real = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ja\\bind.html");
    ASSERT_FALSE(Real.empty()) << "apache2-doc is missing";
    ASSERT_EQ(Real.find('\r'), std::string::npos);
    std::string Crlf;
    for (const char C : Real)
        Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
    auto Utf16 = [](const std::string& Utf8, bool BigEndian, bool Mark) {
        std::wstring Wide(Utf8.size(), L'\0');
        Wide.resize(size_t(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Utf8.data(), int(Utf8.size()),
                                               Wide.data(), int(Wide.size()))));
        std::string Out = !Mark ? "" : BigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const wchar_t W : Wide) {
            const char Hi = char(uint16_t(W) >> 8), Lo = char(uint16_t(W) & 0xFF);
            Out += BigEndian ? std::string{Hi, Lo} : std::string{Lo, Hi};
        }
        return Out;
    };
    const fs::path Page = Work / "page.html";
    const TEditor E = OpenOn(Page, "<p>open</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    for (const auto& Form :
         {std::pair{false, true}, std::pair{true, true}, std::pair{false, false}, std::pair{true, false}}) {
        const bool BigEndian = Form.first, Mark = Form.second;
        const fs::path File =
            Work / (std::string(BigEndian ? "bind-be" : "bind-le") + (Mark ? "" : "-unmarked") + ".html");
        WriteFile(File, Utf16(Real, BigEndian, Mark));
        ASSERT_TRUE(Convert(E.Main, File)) << Boxes();
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return ReadFile(File) == Utf16(Crlf, BigEndian, Mark); }, 10000))
            << File << ": " << ReadFile(File).substr(0, 64) << Boxes();
    }
    const fs::path Nul = Work / "bind-nul.html";
    std::string WithNul = Real;
    const size_t Line2 = WithNul.find('\n') + 1;
    WithNul.insert(Line2 + 2, 1, '\0');
    WriteFile(Nul, WithNul);
    ASSERT_TRUE(Convert(E.Main, Nul)) << Boxes();
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Count("Orvalent: Cannot Write File Back\t") == 1; }, 10000))
        << Boxes();
    EXPECT_EQ(Count("\"" + Nul.string() + "\": it holds a NUL character (line 2, character 3)"), 1u)
        << Boxes();
    Settle(E.Main);
    // The one box says it all: no second one claims the file could not be read.
    EXPECT_EQ(Count("Cannot Read File"), 0u) << Boxes();
    EXPECT_TRUE(ReadFile(Nul) == WithNul);
    Driver.Kill();
}

// Convert Text File Format refused on a page that holds a NUL byte says so in its one box, and
// leaves nothing holding the file: File > Open right after the refusal opens the page, byte for byte
// as it was, and no box says that it could not be read or opened.
TEST_F(SaveCommandsRoad, APageConvertRefusedOpensRightAfter) {
    const TEditor E = OpenOn(Work / "page.html", "<p>open</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Tabs);
    // Not "nul.html": the system takes that name for its device NUL.
    const fs::path Page = Work / "with-a-zero-byte.html";
    const std::string Bytes("<p>one</p>\r\n<p>t\0wo</p>\r\n", 25);
    WriteFile(Page, Bytes);
    ASSERT_TRUE(Convert(E.Main, Page)) << Boxes();
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Count("Orvalent: Cannot Write File Back\t") == 1; }, 10000))
        << Boxes();
    // File > Open (Ctrl+O) at once, the name typed into its dialog.
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'O'});
    const HWND Dialog = WaitForDialog("Select File or Files to Open");
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::SendKey(Dialog, VK_END);
    TProcessDriver::SendChord(Dialog, {VK_SHIFT, VK_HOME});
    TProcessDriver::SendText(Dialog, Page.wstring());
    TProcessDriver::SendKey(Dialog, VK_RETURN);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.TabIndex(E.Tabs, "with-a-zero-byte.html") >= 0; }, 10000))
        << Boxes();
    Settle(E.Main);
    EXPECT_EQ(Count("could not"), 0u) << Boxes();
    EXPECT_EQ(Count("Orvalent: Error Opening File"), 0u) << Boxes();
    EXPECT_TRUE(ReadFile(Page) == Bytes);
    Driver.Kill();
}

// Two pages whose names a linguistic comparison takes for one, "Straße.html" and "Strasse.html",
// are two files on disk, and the editor keeps them two: opening the second while the first is open
// gives it a tab of its own, whose save goes to it; Save As from the first onto the second asks
// before it replaces that file, and No leaves it as it was.
TEST_F(SaveCommandsRoad, PagesWhoseNamesDifferOnlyLinguisticallyStayTwoFiles) {
    // Names in the system's code page, as the program's file calls take them.
    const std::string Sharp = Work.string() + "\\Stra\337e.html", Double = Work.string() + "\\Strasse.html";
    auto Put = [](const std::string& Name, const std::string& Bytes) {
        THandleGuard H(CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD Done = 0;
        return H.Valid() && ::WriteFile(H.Get(), Bytes.data(), DWORD(Bytes.size()), &Done, nullptr) &&
               Done == Bytes.size();
    };
    auto Get = [](const std::string& Name) {
        THandleGuard H(CreateFileA(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
        std::string Bytes(4096, '\0');
        DWORD Done = 0;
        if (!H.Valid() || !::ReadFile(H.Get(), Bytes.data(), DWORD(Bytes.size()), &Done, nullptr))
            return std::string("(unreadable)");
        Bytes.resize(Done);
        return Bytes;
    };
    ASSERT_TRUE(Put(Sharp, "<p>sharp</p>\r\n"));
    ASSERT_TRUE(Put(Double, "<p>double</p>\r\n"));
    // The program takes its answers to questions when it starts.
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "no");
    ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + Sharp + "\"", Work.string()));
    const HWND Main = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string& Class) {
            return Class == "TZELQEForm" && Caption.find("Stra") != std::string::npos;
        },
        30000);
    ASSERT_NE(Main, nullptr) << Boxes();
    const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    const HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    ASSERT_TRUE(Memo && Tabs);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == 1; }, 10000));

    // Save As onto the other name: asked about, answered No, then the dialog cancelled.
    TProcessDriver::SendChord(Main, {VK_SHIFT, VK_CONTROL, 'S'});
    HWND Dialog = WaitForDialog("Save As");
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::Type("Strasse\xbehtml\r");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Count("Orvalent: File Already Exists\t") == 1; }, 10000))
        << Boxes();
    EXPECT_EQ(Count("Orvalent: File Already Exists\tFile \"" + Double + "\" already exists. Overwrite?"), 1u)
        << Boxes();
    Dialog = WaitForDialog("Save As");
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::SendKey(Dialog, VK_ESCAPE);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 10000));
    Settle(Main);
    EXPECT_EQ(Get(Double), "<p>double</p>\r\n");
    EXPECT_EQ(Get(Sharp), "<p>sharp</p>\r\n");

    // The other page opened from a second start, as from a double click on it: a tab of its own.
    TProcessDriver Second;
    ASSERT_TRUE(Second.Start((Program / "zel.exe").string(), "\"" + Double + "\"", Work.string()));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == 2; }, 30000)) << Boxes();
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return TProcessDriver::TabSelected(Tabs) == 1; }, 10000));
    EXPECT_EQ(Driver.TabText(Tabs, 1), "Strasse.html");
    Settle(Main);
    TProcessDriver::SendText(Memo, L"2");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 1) == "Strasse.html**"; }, 10000));
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Get(Double) == "2<p>double</p>\r\n"; }, 10000))
        << Get(Double) << Boxes();
    EXPECT_EQ(Get(Sharp), "<p>sharp</p>\r\n");
    Driver.Kill();
}

// A page at the very limit of a path whose name is too short for any name of a save's side file
// beside it: Ctrl+S says which name would be too long and what to do, and the page keeps its text.
TEST_F(SaveCommandsRoad, ASaveThatCannotMakeItsSideFileNamesItAndKeepsThePage) {
    // The folder is made through "\\?\", as the code-page calls stop at 248 characters for a folder.
    const std::string Folder = Work.string() + "\\" + std::string(259 - 3 - Work.string().size() - 1, 'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + std::wstring(Folder.begin(), Folder.end())).c_str(), nullptr));
    const std::string Page = Folder + "\\ab";
    ASSERT_EQ(Page.size(), 259u);
    WriteFile(Page, "<p>kept</p>\r\n");
    const TEditor E = OpenOn(Page, "<p>kept</p>\r\n");
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Count("Orvalent: Error\t") == 1; }, 10000)) << Boxes();
    EXPECT_EQ(Count("the path \"" + Page + ".~save\" is longer than this program can use"), 1u) << Boxes();
    EXPECT_EQ(Count("The file was left as it was. Save the file under a shorter path with File > Save As."),
              1u)
        << Boxes();
    Settle(E.Main);
    EXPECT_EQ(ReadFile(Page), "<p>kept</p>\r\n");
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");
    Driver.Kill();
    // The next start's clearing of the work folder reads no path this long.
    DeleteFileA(Page.c_str());
    RemoveDirectoryW((L"\\\\?\\" + std::wstring(Folder.begin(), Folder.end())).c_str());
}

// A page with a NUL byte on its line 34, as a user met it: Quick Lowercase (Ctrl+F5), Quick Strip
// HTML Tags (Ctrl+F7) and Template (Ctrl+F6) each refuse it, in the box that Convert shows for the
// same file, naming where the NUL stands, and change nothing. A letter typed and Ctrl+S then save
// every byte of the page, the NUL and all after it.
TEST_F(SaveCommandsRoad, TheTagToolsRefuseAPageWithANulAndKeepEveryByte) {
    const fs::path Page = Work / "zero-byte.html";
    std::string Bytes;
    for (int I = 1; I < 34; ++I)
        Bytes += "<P>Line " + std::to_string(I) + "</P>\r\n";
    Bytes += std::string("<P>antes\0despues</P>\r\n", 23) + "<P>After</P>\r\n";
    const TEditor E = OpenOn(Page, Bytes);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    const std::string Refusal = "\tOrvalent cannot work on \"" + Page.string() +
                                "\": it holds a NUL character (line 34, character 9)";
    // The page's tools write no file: each box names the tool refused.
    const struct {
        WORD Key;
        const char* Caption;
    } Tools[] = {{VK_F5, "Orvalent: Cannot Use Quick Lowercase"},
                 {VK_F7, "Orvalent: Cannot Use Quick Strip HTML Tags"},
                 {VK_F6, "Orvalent: Cannot Use Template"}};
    for (const auto& Tool : Tools) {
        SCOPED_TRACE(Tool.Caption);
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, Tool.Key});
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Count(Tool.Caption + Refusal) == 1; }, 10000))
            << Boxes();
        Settle(E.Main);
        EXPECT_NE(Driver.StatusText(E.Status, 2), "CHANGED");
    }
    EXPECT_EQ(Count(Refusal + ", which the tools cannot take: the text after it would be lost. The document "
                              "was not changed.\n"),
              3u)
        << Boxes();
    EXPECT_EQ(Count("Cannot Write File Back"), 0u) << Boxes();
    Screenshot(E.Main, ShotFolder() / "tag_tool_refused_a_nul.png");
    // Convert writes the file back, and says it cannot.
    ASSERT_TRUE(Convert(E.Main, Page)) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Count("Orvalent: Cannot Write File Back" + Refusal) == 1; }, 10000))
        << Boxes();
    Settle(E.Main);
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x" + Bytes; }, 10000))
        << ReadFile(Page).size() << " bytes saved of " << Bytes.size() + 1 << Boxes();
    Settle(E.Main);
    EXPECT_EQ(Count("Overwrite"), 0u) << Boxes();
    Driver.Kill();
}

// Convert over an open page whose file it gives back byte for byte: the status line says that
// nothing changed, the file keeps its time, and the next Ctrl+S, after a letter typed, saves
// without asking about a change on disk that never was.
TEST_F(SaveCommandsRoad, AConvertThatChangesNothingLeavesTheFileAndTheNextSaveAlone) {
    const fs::path Page = Work / "converted.html";
    const std::string Bytes = "<p>one</p>\r\n<p>two</p>\r\n";
    const TEditor E = OpenOn(Page, Bytes);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    const auto WriteTime = [&] {
        WIN32_FILE_ATTRIBUTE_DATA A{};
        GetFileAttributesExW(Page.c_str(), GetFileExInfoStandard, &A);
        return (uint64_t(A.ftLastWriteTime.dwHighDateTime) << 32) | A.ftLastWriteTime.dwLowDateTime;
    };
    const uint64_t Before = WriteTime();
    ASSERT_TRUE(Convert(E.Main, Page)) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(E.Status, 3) ==
                   "The tool made no change to the file: it was left as it was.";
        },
        10000))
        << Driver.StatusText(E.Status, 3);
    EXPECT_EQ(WriteTime(), Before);
    EXPECT_FALSE(fs::exists(Page.string() + ".bak"));
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "x" + Bytes; }, 10000))
        << ReadFile(Page) << Boxes();
    Settle(E.Main);
    EXPECT_EQ(Boxes(), "");
    Driver.Kill();
}

} // namespace

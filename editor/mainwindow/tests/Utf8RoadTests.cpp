// Pages held as UTF-8 or in a double-byte character set edited in the real zel.exe with keys and
// clicks through the platform's input, as a person does it: every key and click works on whole characters,
// and what counts is the file the program saves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "KeyInput.h"
#include "MainRoadFixture.h"
#include "framework/ui/tests/OtherProgramClipboard.h"

namespace {

using namespace MainRoadSupport;

const std::string kMeta = "<meta charset=\"utf-8\">\r\n";

// The lines of a text with its line ends (CR LF, LF or CR) cut off.
std::vector<std::string> LinesOf(const std::string& Text) {
    std::vector<std::string> Lines;
    size_t At = 0;
    for (;;) {
        const size_t End = Text.find_first_of("\r\n", At);
        Lines.push_back(Text.substr(At, End == std::string::npos ? std::string::npos : End - At));
        if (End == std::string::npos)
            return Lines;
        At = End + (Text.compare(End, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Line N (from 1) of a text, to show where two texts part.
std::string LineOf(const std::string& Text, int N) {
    const std::vector<std::string> Lines = LinesOf(Text);
    return N >= 1 && size_t(N) <= Lines.size() ? Lines[size_t(N - 1)] : "(no such line)";
}

bool IsUtf8(const std::string& Bytes) {
    return Bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Bytes.data(),
                                                int(Bytes.size()), nullptr, 0) > 0;
}

// Characters (not bytes) of UTF-8 text.
int CharacterCount(const std::string& Utf8) {
    return int(std::count_if(Utf8.begin(), Utf8.end(), [](char C) { return (uint8_t(C) & 0xC0) != 0x80; }));
}

class Utf8Road : public EditorRoad {
public:
    void SetUp() override {
        EditorRoad::SetUp();
        // The program has been started before: no first-start questions come between the keys.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }
    // The cases of a table drive the program through these.
    using EditorRoad::PressEach;
    using EditorRoad::TypeEach;
    // The caret's column (from 0, in bytes) as the status line tells it ("line: column", both from
    // 1); -1 when it tells none.
    int Column() {
        const std::string W = Driver.StatusText(Status, 0);
        const size_t At = W.find(": ");
        return At == std::string::npos ? -1 : std::atoi(W.c_str() + At + 2) - 1;
    }
    // Keys go through the input queue, so the status line is waited for: until it shows the caret
    // at Line and Col (from 0), or the column once it is no longer Old.
    bool ShowsCaretAt(int Line, int Col) {
        const std::string Wanted = std::to_string(Line + 1) + ": " + std::to_string(Col + 1);
        if (TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) == Wanted; }, 10000))
            return true;
        ADD_FAILURE() << "the status line shows \"" << Driver.StatusText(Status, 0) << "\", not \"" << Wanted
                      << "\"";
        return false;
    }
    int ColumnAfter(int Old) {
        int C = Old;
        TProcessDriver::WaitUntil([&] { return (C = Column()) != Old; }, 5000);
        return C;
    }
    // The caret's rectangle in the editor's client area, once the caret stands in column Col.
    RECT CaretAt(int Col) {
        TProcessDriver::WaitUntil([&] { return Column() == Col; }, 5000);
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        GetGUIThreadInfo(GetWindowThreadProcessId(Memo, nullptr), &Info);
        return Info.rcCaret;
    }
    // A left click at a point of the editor's client area. Windows of programs tested beside this
    // one on the same screen stay below the editor meanwhile.
    void ClickAt(int X, int Y) {
        POINT P{X, Y};
        ClientToScreen(Memo, &P);
        SetWindowPos(Main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TProcessDriver::Click(P);
        Settle(Memo);
        SetWindowPos(Main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Goes to a line (from 1) through Go To Line, keeping the caret's column.
    testing::AssertionResult GoToLine(int Line) {
        SendKeys({{'G', kmCtrl}});
        HWND GoTo = Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "Go To Line"; }, 10000);
        if (!GoTo)
            return testing::AssertionFailure() << "no Go To Line box came";
        // The box's state is waited for between the keys, so that no key loses its Shift.
        HWND Edit = TProcessDriver::LargestChild(GoTo, "TEdit");
        const auto Text = [&] { return TProcessDriver::Caption(Edit); };
        SendKeys({{VK_HOME}, {VK_END, kmShift}});
        if (!Edit || !TProcessDriver::WaitUntil(
                         [&] {
                             const DWORD Sel = DWORD(SendMessageA(Edit, EM_GETSEL, 0, 0));
                             return LOWORD(Sel) == 0 && size_t(HIWORD(Sel)) == Text().size();
                         },
                         10000))
            return testing::AssertionFailure() << "the box's number was not marked: \"" << Text() << "\"";
        SendText(std::to_string(Line));
        if (!TProcessDriver::WaitUntil([&] { return Text() == std::to_string(Line); }, 10000))
            return testing::AssertionFailure() << "the box holds \"" << Text() << "\"";
        SendKeys({{VK_RETURN}});
        if (!TProcessDriver::WaitUntil([&] { return !IsWindowVisible(GoTo); }, 5000))
            return testing::AssertionFailure() << "the box stayed after Enter";
        if (!TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Main; }, 5000))
            return testing::AssertionFailure() << "the main window did not come back to the front";
        return testing::AssertionSuccess();
    }
};

// One line a case, each reached from the top of the page: keys, then a typed letter that shows
// where the caret stood. é has two bytes, → and 純 three, the emoji four.
TEST_F(Utf8Road, KeysAndClicksWorkOnWholeCharacters) {
    struct Case {
        const char* name;
        std::string line, edited;
        std::function<void(Utf8Road&)> keys;
    };
    const std::vector<Case> Cases = {
        {"Home, Right three times, Delete", "caf\xC3\xA9 \xE2\x86\x92 x", "cafZ \xE2\x86\x92 x",
         [](Utf8Road& R) {
             EXPECT_TRUE(R.PressEach({{VK_RIGHT, 0, 3}, {VK_DELETE}}) && R.TypeEach("Z"));
         }},
        {"Right steps over each character", "caf\xC3\xA9 \xE2\x86\x92 x", "caf\xC3\xA9 \xE2\x86\x92Z x",
         [](Utf8Road& R) {
             std::string Seen;
             for (int I = 0, Col = 0; I < 6; ++I) {
                 R.PressEach({{VK_RIGHT}});
                 Col = R.ColumnAfter(Col);
                 Seen += (I ? " " : "") + std::to_string(Col);
             }
             EXPECT_EQ(Seen, "1 2 3 5 6 9");
             R.TypeEach("Z");
         }},
        {"Backspace after a Chinese character", "ab\xE7\xB4\x94x", "abZx",
         [](Utf8Road& R) {
             EXPECT_TRUE(R.PressEach({{VK_RIGHT, 0, 3}, {VK_BACK}}) && R.TypeEach("Z"));
         }},
        {"Shift+Right, cut, paste at the end",
         "a\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80"
         "b",
         "\xE2\x86\x92\xF0\x9F\x98\x80"
         "ba\xC3\xA9Z",
         [](Utf8Road& R) {
             EXPECT_TRUE(R.PressEach({{VK_RIGHT, kmShift, 2}, {'X', kmCtrl}, {VK_END}, {'V', kmCtrl}}) &&
                         R.TypeEach("Z"));
         }},
        {"Ctrl+Right and Ctrl+Left", "one \xE7\xB4\x94 two", "one Y\xE7\xB4\x94 Ztwo",
         [](Utf8Road& R) {
             R.PressEach({{VK_RIGHT, kmCtrl, 2}});
             R.TypeEach("Z");
             R.PressEach({{VK_LEFT, kmCtrl, 2}});
             R.TypeEach("Y");
         }},
        {"Left back over an emoji, Delete", "x\xF0\x9F\x98\x80y", "xZy",
         [](Utf8Road& R) {
             EXPECT_TRUE(R.PressEach({{VK_RIGHT, 0, 2}, {VK_LEFT}, {VK_DELETE}}) && R.TypeEach("Z"));
         }},
        {"overwriting replaces whole characters",
         "a\xC3\xA9\xE2\x86\x92"
         "b",
         "aYZb",
         [](Utf8Road& R) {
             R.PressEach({{VK_RIGHT}, {VK_INSERT}});
             R.TypeEach("YZ");
             R.PressEach({{VK_INSERT}});
         }},
        {"clicks on the first and last shown byte of a character",
         "ab\xE7\xB4\x94"
         "cd",
         "abX\xE7\xB4\x94Ycd",
         [](Utf8Road& R) {
             // The caret before and after the character gives its columns' pixels.
             R.PressEach({{VK_RIGHT, 0, 2}});
             const RECT Before = R.CaretAt(2);
             R.PressEach({{VK_RIGHT}});
             const RECT After = R.CaretAt(5);
             ASSERT_GT(After.left, Before.left);
             const int Cell = (After.left - Before.left) / 3, Y = (Before.top + Before.bottom) / 2;
             R.ClickAt(Before.left + Cell / 2, Y);
             R.TypeEach("X");
             // The character stands one column further right now.
             R.ClickAt(Before.left + Cell + 2 * Cell + Cell / 2, Y);
             R.TypeEach("Y");
         }},
        {"a click on the second shown byte of a character", "\xC3\xA9\xC3\xA9", "\xC3\xA9Z\xC3\xA9",
         [](Utf8Road& R) {
             const RECT Before = R.CaretAt(0);
             R.PressEach({{VK_RIGHT}});
             const RECT After = R.CaretAt(2);
             ASSERT_GT(After.left, Before.left);
             const int Cell = (After.left - Before.left) / 2;
             // The left part of the second byte's cell: nearer the character's end than its start.
             R.ClickAt(Before.left + Cell + Cell / 4 + 1, (Before.top + Before.bottom) / 2);
             R.TypeEach("Z");
         }},
        {"Go To Line keeps the column behind the character it falls in", "kk\xE7\xB4\x94kk",
         "kk\xE7\xB4\x94Zkk",
         [](Utf8Road& R) {
             R.PressEach({{VK_HOME, kmCtrl}, {VK_RIGHT, 0, 3}});
             ASSERT_TRUE(R.GoToLine(11));
             R.TypeEach("Z");
         }},
    };
    std::string Page = kMeta, Expected = kMeta;
    for (const Case& C : Cases) {
        Page += C.line + "\r\n";
        Expected += C.edited + "\r\n";
    }
    const fs::path File = Work / "keys.html";
    ASSERT_TRUE(StartEditing(File, Page, true)) << Boxes();
    for (size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(Cases[I].name);
        ASSERT_TRUE(InFront());
        PressEach({{VK_HOME, kmCtrl}, {VK_DOWN, 0, int(I) + 1}, {VK_HOME}});
        ASSERT_TRUE(ShowsCaretAt(int(I) + 1, 0));
        Cases[I].keys(*this);
    }
    const std::string Saved = SaveAndRead(File, Expected);
    EXPECT_TRUE(IsUtf8(Saved));
    const std::vector<std::string> Got = LinesOf(Saved);
    for (size_t I = 0; I < Cases.size(); ++I)
        EXPECT_EQ(I + 1 < Got.size() ? Got[I + 1] : "(no line)", Cases[I].edited) << Cases[I].name;
    EXPECT_EQ(Saved, Expected);
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Main); }, 5000);
    Screenshot(Main, ShotFolder() / "utf8_keys_and_clicks.png");
    EXPECT_EQ(Boxes(), "");
}

// A real Japanese page: the caret goes to "純" by Right, one key a character, and Backspace,
// Delete, Shift+Right with cut and paste take whole characters. Undo takes every edit back.
TEST_F(Utf8Road, ARealJapanesePageIsEditedInWholeCharacters) {
    const std::string Original = ReadFile("Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html");
    const std::string Line =
        "<p>\xE5\x8D\x98\xE7\xB4\x94\xE3\x81\xAA\xE3\x83\x91\xE3\x83\x83\xE3\x82\xB1"; // <p>単純なパッケ
    const size_t At = Original.find(Line);
    ASSERT_NE(At, std::string::npos) << "the pages of maint-guide-ja are missing";
    const size_t LineStart = Original.rfind('\n', At) + 1;
    const int LineNumber =
        int(std::count(Original.begin(), Original.begin() + std::ptrdiff_t(LineStart), '\n')) + 1;
    const int Behind = CharacterCount(Original.substr(LineStart, At - LineStart)) + 5; // and "<p>単純"
    const fs::path Page = Work / "first.ja.html";
    ASSERT_TRUE(StartEditing(Page, Original, true)) << Boxes();
    ASSERT_TRUE(GoToLine(LineNumber));
    // Right to behind 純, Backspace takes it, Delete takes な; two characters marked, cut, pasted at
    // the line's end, and a letter typed.
    PressEach({{VK_HOME},
               {VK_RIGHT, 0, Behind},
               {VK_BACK},
               {VK_DELETE},
               {VK_RIGHT, kmShift, 2},
               {'X', kmCtrl},
               {VK_END},
               {'V', kmCtrl}});
    TypeEach("Z");
    std::string Edited = Original;
    const size_t End = Edited.find('\n', At);
    Edited.insert(End, "\xE3\x83\x91\xE3\x83\x83Z"); // パッ and Z at the line's end
    Edited.erase(At + 6, 12);                        // 純なパッ
    const std::string Saved = SaveAndRead(Page, Edited);
    EXPECT_TRUE(IsUtf8(Saved));
    EXPECT_EQ(Saved == Edited, true) << LineOf(Saved, LineNumber);
    PressEach({{'Z', kmCtrl, 80}});
    const std::string Undone = SaveAndRead(Page, Original);
    EXPECT_EQ(Undone == Original, true) << Difference(Undone, Original);
    EXPECT_EQ(Boxes(), "");
}

// A real page in German and English that holds only characters of code page 1252 (ä, ß) goes over
// to UTF-8 when "純" is pasted into it; from then on its umlauts take the keys as whole characters
// too. Undo step by step gives back the page before that paste byte for byte, and redo the edits.
TEST_F(Utf8Road, AnUmlautPageThatWentOverToUtf8KeepsItsCharactersWholeThroughUndo) {
    const std::string Original = ReadFile("Z:\\usr\\share\\doc\\sqlite3\\spellfix1.html");
    const std::string Umlaut = "VALUES(0, 'a', '\xC3\xA4', 5);";
    const size_t At = Original.find(Umlaut);
    ASSERT_NE(At, std::string::npos) << "the pages of sqlite3-doc are missing";
    const int LineNumber = int(std::count(Original.begin(), Original.begin() + std::ptrdiff_t(At), '\n')) + 1;
    const fs::path Page = Work / "spellfix1.html";
    ASSERT_TRUE(StartEditing(Page, Original, true)) << Boxes();
    ASSERT_TRUE(OtherProgramCopies(L"\u7D14"));
    PressEach({{'V', kmCtrl}});
    ASSERT_TRUE(GoToLine(LineNumber));
    // "ä" marked with Shift+Right, copied and deleted; pasted behind the "'" after it, taken
    // back with Backspace, pasted again, and a letter typed.
    PressEach({{VK_HOME},
               {VK_RIGHT, 0, 16},
               {VK_RIGHT, kmShift},
               {'C', kmCtrl},
               {VK_DELETE},
               {VK_RIGHT},
               {'V', kmCtrl},
               {VK_BACK},
               {'V', kmCtrl}});
    TypeEach("Z");
    std::string Edited = Original;
    Edited.replace(At + 15, 4, "''\xC3\xA4Z");
    Edited = "\xE7\xB4\x94" + Edited;
    const std::string Saved = SaveAndRead(Page, Edited);
    EXPECT_TRUE(IsUtf8(Saved));
    EXPECT_EQ(Saved == Edited, true) << LineOf(Saved, LineNumber);
    // More undos than steps (every caret move is one): the page comes back as it was read, the
    // paste that went over to UTF-8 undone last; and as many redos give the edits back.
    PressEach({{'Z', kmCtrl, 80}});
    const std::string Undone = SaveAndRead(Page, Original);
    EXPECT_EQ(Undone == Original, true) << Difference(Undone, Original);
    PressEach({{'Z', kmCtrl | kmShift, 80}});
    const std::string Redone = SaveAndRead(Page, Edited);
    EXPECT_EQ(Redone == Edited, true) << Difference(Redone, Edited);
    EXPECT_EQ(Boxes(), "");
}

// Each line end as CR LF, the form the clipboard carries text in and new documents are written in.
std::string WithWindowsLineEnds(const std::string& Text) {
    std::string Out;
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\n' && (I == 0 || Text[I - 1] != '\r'))
            Out += '\r';
        Out += Text[I];
    }
    return Out;
}

// The characters of bytes in a code page, and back.
std::wstring CharactersOf(const std::string& Bytes, UINT CodePage) {
    std::wstring Out(Bytes.size(), L'\0');
    Out.resize(size_t(std::max(
        MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()), Out.data(), int(Out.size())), 0)));
    return Out;
}
std::string InCodePage(const std::wstring& Text, UINT CodePage) {
    std::string Out(Text.size() * 4, '\0');
    Out.resize(size_t(std::max(WideCharToMultiByte(CodePage, 0, Text.data(), int(Text.size()), Out.data(),
                                                   int(Out.size()), nullptr, nullptr),
                               0)));
    return Out;
}

// A whole page copied (Ctrl+A, Ctrl+C) is the whole page, its last line end included: pasted into
// a new document (Ctrl+N, Ctrl+V) and saved, it gives the page back. A new document is written with
// CR LF line ends, in the character set its text names (else in the code page), so a page that is
// not gives back its characters and lines in that form. The pages are large ones, as pages people copy whole
// are, and a real one; the clipboard is left to the program alone meanwhile, as another program reading it
// could keep it from writing.
TEST_F(Utf8Road, APastedTextKeepsItsLastLineEnd) {
    std::string Body;
    for (int I = 0; Body.size() < (1u << 20); ++I)
        Body +=
            "<p>Line " + std::to_string(I) + " of a long page, with nothing but plain text in it.</p>\r\n";
    const std::string Reference =
        ReadFile("Z:\\usr\\share\\developers-reference\\de\\developers-reference.html");
    ASSERT_FALSE(Reference.empty()) << "developers-reference-de is missing";
    const std::string Japanese = ReadFile("Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html");
    ASSERT_FALSE(Japanese.empty()) << "maint-guide-ja is missing";
    const std::string Korean = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html");
    ASSERT_FALSE(Korean.empty()) << "apache2-doc is missing";
    // The Korean page made UTF-8, under a word that says so.
    std::string KoreanUtf8 = InCodePage(CharactersOf(Korean, 949), CP_UTF8);
    const size_t Named = KoreanUtf8.find("charset=EUC-KR");
    ASSERT_NE(Named, std::string::npos);
    KoreanUtf8.replace(Named, 14, "charset=UTF-8");
    const struct {
        const char* Name;
        std::string Page, Saved;
    } Cases[] = {
        {"one line end at the end", Body, Body},
        {"an empty last line", Body + "\r\n", Body + "\r\n"},
        // The page names UTF-8, so the new document it was pasted into is saved in it.
        {"developers-reference.html", Reference, WithWindowsLineEnds(Reference)},
        // Pages of characters the code page lacks make the new document take the set they name.
        {"first.ja.html, UTF-8", Japanese, WithWindowsLineEnds(Japanese)},
        {"bind.html made UTF-8", KoreanUtf8, WithWindowsLineEnds(KoreanUtf8)},
        {"bind.html, EUC-KR", Korean, WithWindowsLineEnds(Korean)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(StartEditing(Work / "long.html", C.Page, true)) << Boxes();
        PressEach({{'A', kmCtrl}, {'C', kmCtrl}});
        PressEach({{'N', kmCtrl}});
        Settle(Memo);
        PressEach({{'V', kmCtrl}});
        Settle(Memo);
        SendKeys({{'S', kmCtrl | kmShift}});
        HWND Dialog = Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string&) { return Caption == "Save As"; }, 10000);
        ASSERT_NE(Dialog, nullptr) << Boxes();
        TProcessDriver::Type("pasted\xbehtml\r");
        const fs::path Pasted = Work / "pasted.html";
        TProcessDriver::WaitUntil([&] { return ReadFile(Pasted).size() >= C.Saved.size(); }, 20000);
        const std::string Saved = ReadFile(Pasted);
        EXPECT_EQ(Saved.size(), C.Saved.size());
        EXPECT_EQ(Saved == C.Saved, true) << Difference(Saved, C.Saved);
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
        std::error_code Ec;
        fs::remove(Pasted, Ec);
    }
}

// UTF-16 of characters, little- or big-endian, with or without a byte-order mark.
std::string Utf16Of(const std::wstring& Text, bool Big, bool Mark) {
    std::string Out = Mark ? (Big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const wchar_t C : Text) {
        const char Lo = char(C & 0xFF), Hi = char((C >> 8) & 0xFF);
        Out += Big ? std::string{Hi, Lo} : std::string{Lo, Hi};
    }
    return Out;
}

// Real pages made UTF-16 without a byte-order mark are held by their characters: a letter typed at
// Ctrl+Home and one at the end of the first line go in as characters, and the page is saved as
// UTF-16 without a mark again. A marked UTF-16 page that holds half of a surrogate pair is shown as
// its bytes, read-only, and the status line says why: the letter typed at Ctrl+Home goes nowhere
// (before the mark it would change every character after it), and the file stays as it was.
TEST_F(Utf8Road, Utf16PagesTakeKeysAsCharactersOrNone) {
    const std::string Japanese = ReadFile("Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html");
    ASSERT_FALSE(Japanese.empty()) << "maint-guide-ja is missing";
    const std::string Korean = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html");
    ASSERT_FALSE(Korean.empty()) << "apache2-doc is missing";
    std::wstring Broken = CharactersOf(Japanese, CP_UTF8);
    Broken.insert(Broken.find(L"<title>") + 7, 1, L'\xD800');
    const struct {
        const char* Name;
        std::wstring Characters;
        bool Big, Mark, Editable;
    } Cases[] = {
        {"first.ja.html, UTF-16LE without a mark", CharactersOf(Japanese, CP_UTF8), false, false, true},
        {"bind.html, UTF-16BE without a mark", CharactersOf(Korean, 949), true, false, true},
        {"first.ja.html, UTF-16LE with a lone surrogate", Broken, false, true, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Original = Utf16Of(C.Characters, C.Big, C.Mark);
        const fs::path Page = Work / "utf16.html";
        if (C.Editable) {
            ASSERT_TRUE(StartEditing(Page, Original, true)) << Boxes();
        } else {
            // The caption says the page is read-only, and the status line why.
            WriteFile(Page, Original);
            ASSERT_TRUE(
                Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()));
            Main = Driver.WaitForTopWindow(
                [&](const std::string& Caption, const std::string&) {
                    return Caption == "ZEL Orvalent Lite v3.00 - " + Page.string() + " - [READ-ONLY]";
                },
                30000);
            ASSERT_NE(Main, nullptr) << Boxes();
            Memo = TProcessDriver::LargestChild(Main, "THSMemo");
            Status = TProcessDriver::LargestChild(Main, "TStatusBar");
            ToolsAside(1000);
            ASSERT_TRUE(InFront());
        }
        if (!C.Editable) {
            const std::string Said =
                "\"utf16.html\" is in UTF-16 or UTF-32, or looks as if it were, but not all of its "
                "bytes read as characters of that form: it is shown as its bytes and opened "
                "read-only, so that they are kept as they are.";
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == Said; }, 10000))
                << Driver.StatusText(Status, 3);
            Screenshot(Main, ShotFolder() / "utf16_lone_surrogate_read_only.png");
        }
        PressEach({{VK_HOME, kmCtrl}});
        TypeEach("Z");
        if (!C.Editable) {
            SendKeys({{'S', kmCtrl}});
            Settle(Memo);
            const std::string Saved = ReadFile(Page);
            EXPECT_EQ(Saved == Original, true) << Difference(Saved, Original);
        } else {
            ASSERT_TRUE(ShowsCaretAt(0, 1));
            PressEach({{VK_END}});
            TypeEach("Y");
            std::wstring Edited = L"Z" + C.Characters;
            Edited.insert(Edited.find_first_of(L"\r\n"), 1, L'Y');
            const std::string Expected = Utf16Of(Edited, C.Big, false);
            const std::string Saved = SaveAndRead(Page, Expected);
            EXPECT_EQ(Saved == Expected, true) << Difference(Saved, Expected);
        }
        EXPECT_EQ(Boxes(), "");
        // The save is over only once the program has gone idle after it: killed sooner, it leaves
        // its record beside the page, and the next case's start on the page finds a cut save.
        Settle(Main);
        Driver.Kill();
    }
}

// A page of characters the code page lacks, copied whole: the clipboard holds every one of them and
// the line end after the last line.
TEST_F(Utf8Road, AWholeUtf8PageCopiedIsTheWholePage) {
    const std::string Page = ReadFile("Z:\\usr\\share\\debian-reference\\ch01.zh-cn.html");
    ASSERT_FALSE(Page.empty()) << "debian-reference-zh-cn is missing";
    ASSERT_EQ(Page.back(), '\n');
    ASSERT_TRUE(StartEditing(Work / "ch01.zh-cn.html", Page, true)) << Boxes();
    PressEach({{'A', kmCtrl}, {'C', kmCtrl}});
    Settle(Memo);
    const std::string Copied = WithWindowsLineEnds(Page);
    std::wstring Expected(Copied.size(), L'\0');
    Expected.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, Copied.data(), int(Copied.size()), Expected.data(),
                                               int(Expected.size()))));
    std::wstring Clip;
    TProcessDriver::WaitUntil([&] { return (Clip = OtherProgramReads()).size() == Expected.size(); }, 10000);
    EXPECT_EQ(Clip.size(), Expected.size());
    EXPECT_EQ(Clip == Expected, true);
    EXPECT_EQ(Boxes(), "");
}

// The characters of bytes in a code page; empty when they are not valid there.
std::wstring CharactersIn(const std::string& Bytes, UINT CodePage) {
    std::wstring Out(Bytes.size(), L'\0');
    const int N = MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Bytes.data(), int(Bytes.size()),
                                      Out.data(), int(Out.size()));
    Out.resize(size_t(std::max(N, 0)));
    return Out;
}

// A real Korean page in EUC-KR: what is copied and cut from it reaches other programs as its
// Korean characters, not as the bytes read in another code page; Korean text another program
// copied is saved in the page's own bytes, also a syllable only the code page browsers read such a
// page in has, and a character that code page lacks is refused with the reason.
TEST_F(Utf8Road, ARealKoreanPageCopiesAndPastesItsOwnCharacters) {
    const std::string Original = ReadFile("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html");
    ASSERT_FALSE(Original.empty()) << "apache2-doc is missing";
    std::vector<std::string> Lines = LinesOf(Original);
    ASSERT_GT(Lines.size(), 52u);
    ASSERT_EQ(Original.find('\r'), std::string::npos);
    const fs::path Page = Work / "bind.html";
    ASSERT_TRUE(StartEditing(Page, Original, true)) << Boxes();
    // Line 50, from where Home takes the caret to its end, copied, then cut.
    ASSERT_TRUE(GoToLine(50));
    // Home goes to the line's start or to its first word (four blanks in): End first, so that
    // the column the status line shows is Home's.
    PressEach({{VK_END}, {VK_HOME}});
    int From = -1;
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return (From = Column()) == 0 || From == 4; }, 10000));
    const std::string Marked = Lines[49].substr(size_t(From));
    const std::wstring Korean = CharactersIn(Marked, 949);
    ASSERT_FALSE(Korean.empty());
    ASSERT_NE(Korean.find(L'\uC694'), std::wstring::npos); // 요 of 요청을
    PressEach({{VK_END, kmShift}, {'C', kmCtrl}});
    std::wstring Clip;
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return (Clip = OtherProgramReads()) == Korean; }, 10000))
        << Clip.size() << " characters on the clipboard";
    ASSERT_TRUE(OtherProgramCopies(L"-"));
    PressEach({{'X', kmCtrl}});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return (Clip = OtherProgramReads()) == Korean; }, 10000));
    // The cut text back at the end of the next line (the program's own copy), then Korean text
    // from another program, then a Thai letter EUC-KR has not.
    // Each paste is waited for (the caret behind it) before the clipboard changes again.
    PressEach({{VK_DOWN}, {VK_END}, {'V', kmCtrl}});
    const int End = int(Lines[50].size() + Marked.size());
    ASSERT_TRUE(ShowsCaretAt(50, End));
    const std::wstring Pasted = L" \uD55C\uAD6D\uC5B4\uB97C \uBD99\uC5EC \uB123\uB2E4"; // 한국어를 붙여 넣다
    std::string PastedBytes(64, '\0');
    PastedBytes.resize(
        size_t(WideCharToMultiByte(949, 0, Pasted.data(), int(Pasted.size()), PastedBytes.data(),
                                   int(PastedBytes.size()), nullptr, nullptr)));
    ASSERT_TRUE(OtherProgramCopies(Pasted));
    PressEach({{'V', kmCtrl}});
    ASSERT_TRUE(ShowsCaretAt(50, End + int(PastedBytes.size())));
    // A Thai letter the page's code page lacks is refused with the reason.
    ASSERT_TRUE(OtherProgramCopies(L"\u0E01"));
    PressEach({{'V', kmCtrl}});
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(Status, 3) ==
                   "Cannot paste the character U+0E01: this document is saved in the character set EUC-KR, "
                   "which has no such character. Nothing was pasted.";
        },
        10000))
        << Driver.StatusText(Status, 3);
    // 똠, which browsers read in a page that names EUC-KR (as 8C 63 of code page 949), pasted and
    // typed, goes in as those bytes.
    ASSERT_TRUE(OtherProgramCopies(L"\uB620"));
    PressEach({{'V', kmCtrl}});
    ASSERT_TRUE(ShowsCaretAt(50, End + int(PastedBytes.size()) + 2));
    ASSERT_TRUE(SendUnicodeText(L"\uB620"));
    ASSERT_TRUE(ShowsCaretAt(50, End + int(PastedBytes.size()) + 4));
    Lines[50] += Marked + PastedBytes + "\x8C\x63\x8C\x63";
    Lines[49].resize(size_t(From));
    std::string Edited;
    for (size_t I = 0; I < Lines.size(); ++I)
        Edited += (I ? "\n" : "") + Lines[I];
    const std::string Saved = SaveAndRead(Page, Edited);
    EXPECT_FALSE(CharactersIn(Saved, 949).empty()) << "the saved page is no EUC-KR";
    EXPECT_EQ(Saved == Edited, true) << Difference(Saved, Edited);
    fs::path Shots = ShotFolder();
    Screenshot(Main, Shots / "korean_page_pasted.png");
    EXPECT_EQ(Boxes(), "");
}

// The French page of the Debian FAQ, stored as UTF-8 and held in the code page: on line after line,
// Home, Shift+Right three times and Shift+X through the platform's input put a capital X in place of
// the three letters, and the screen shows that capital. What is shown equals a repaint of the whole
// window after each line, and the same lines shown again after a switch to another document and
// back; the saved page has every capital.
TEST_F(Utf8Road, ShiftXOverMarkedLettersShowsTheCapitalOnEveryLine) {
    const std::string Original = ReadFile("Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html");
    ASSERT_FALSE(Original.empty()) << "debian-faq-fr is missing";
    std::vector<std::string> Lines = LinesOf(Original);
    const fs::path Page = Work / "basic-defs.fr.html";
    ASSERT_TRUE(StartEditing(Page, Original, true)) << Boxes();
    ToolsAside(0);
    // The memo's picture as the screen shows it, the caret left out.
    auto MemoPicture = [&] {
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
        int W, H;
        std::vector<uint8_t> Pixels = SteadyPixels(Main, W, H);
        RECT Frame, View;
        GetWindowRect(Main, &Frame);
        GetWindowRect(Memo, &View);
        OffsetRect(&View, -Frame.left, -Frame.top);
        const RECT Caret = CaretInPicture(Main);
        std::vector<uint8_t> Out;
        for (int Y = std::max<int>(View.top, 0); Y < std::min<int>(View.bottom, H); ++Y)
            for (int X = std::max<int>(View.left, 0); X < std::min<int>(View.right, W); ++X) {
                const POINT P{X, Y};
                const size_t I = (size_t(Y) * size_t(W) + size_t(X)) * 4;
                for (int K = 0; K < 3; ++K)
                    Out.push_back(PtInRect(&Caret, P) ? 0 : Pixels[I + size_t(K)]);
            }
        return Out;
    };
    std::string Edited;
    int Done = 0;
    for (size_t L = 20; L < Lines.size() && Done < 14; ++L) {
        const std::string& Line = Lines[L];
        // Lines that begin with three letters of one byte each, that Home takes the caret before.
        if (Line.size() < 6 ||
            !std::all_of(Line.begin(), Line.begin() + 3, [](char C) { return std::isalpha(uint8_t(C)); }))
            continue;
        ++Done;
        SCOPED_TRACE("line " + std::to_string(L + 1));
        ASSERT_TRUE(GoToLine(int(L) + 1));
        PressEach({{VK_HOME}, {VK_RIGHT, kmShift, 3}, {'X', kmShift}});
        ASSERT_TRUE(ShowsCaretAt(int(L), 1));
        Lines[L] = "X" + Line.substr(3);
        ExpectSameAsRepaintedWhole(Main, {Memo}, "faq_shift_x_line_" + std::to_string(L + 1));
    }
    EXPECT_EQ(Done, 14);
    const std::vector<uint8_t> Shown = MemoPicture();
    // A new document, then back to the page with Ctrl+Tab.
    PressEach({{'N', kmCtrl}});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) == "1: 1"; }, 10000));
    PressEach({{VK_TAB, kmCtrl}});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) != "1: 1"; }, 10000));
    EXPECT_EQ(MemoPicture() == Shown, true) << "the page shows otherwise once shown again";
    for (size_t I = 0; I < Lines.size(); ++I)
        Edited += (I ? "\n" : "") + Lines[I];
    const std::string Saved = SaveAndRead(Page, Edited);
    EXPECT_EQ(Saved == Edited, true) << Difference(Saved, Edited);
    Screenshot(Main, ShotFolder() / "faq_shift_x.png");
    EXPECT_EQ(Boxes(), "");
}

} // namespace

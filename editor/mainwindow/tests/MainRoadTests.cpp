// The first minute of a user, against the real zel.exe: start it on a page with known faults from
// an installed program folder, edit, validate, walk the messages, save, close. Everything is done
// from outside, through the windows the program shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "MainRoadFixture.h"
#include "engine/tests/LockHolderProcess.h"
#include "framework/ui/tests/OtherProgramClipboard.h"
#include "tools/tests/SmallDisk.h"

namespace {

using namespace MainRoadSupport;

// Every shown window of Main has painted all it was asked to repaint, and the program is idle.
bool PaintedAll(HWND Main) {
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored);
    return TProcessDriver::NothingToPaint(Main);
}

// The outer splitter of the main window, which holds the editor above and the results below, and
// its two panes in screen coordinates, the upper one first.
struct TOuterSplit {
    HWND Splitter = nullptr;
    HWND Upper = nullptr, Lower = nullptr;
    RECT UpperRect{}, LowerRect{};
};

TOuterSplit OuterSplit(HWND Main) {
    TOuterSplit S;
    S.Splitter = TProcessDriver::LargestChild(Main, "TPaneSplitter");
    if (!S.Splitter)
        return S;
    std::vector<HWND> Panes;
    for (HWND W = GetWindow(S.Splitter, GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT))
        Panes.push_back(W);
    auto Top = [](HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return R.top;
    };
    std::sort(Panes.begin(), Panes.end(), [&](HWND A, HWND B) { return Top(A) < Top(B); });
    if (Panes.size() == 2) {
        S.Upper = Panes[0];
        S.Lower = Panes[1];
        GetWindowRect(S.Upper, &S.UpperRect);
        GetWindowRect(S.Lower, &S.LowerRect);
    }
    return S;
}

// Height in pixels of the editor the upper pane shows; 0 when it shows none.
int EditorHeight(const TOuterSplit& S) {
    int Best = 0;
    if (!S.Upper || !IsWindowVisible(S.Upper))
        return 0;
    for (HWND M : TProcessDriver::Children(S.Upper, "THSMemo", true)) {
        RECT R;
        GetClientRect(M, &R);
        Best = std::max<int>(Best, R.bottom);
    }
    return Best;
}

// The point of the window's frame where a click hits the given part (a caption button, a border).
POINT FramePoint(HWND Wnd, LRESULT Part) {
    RECT R;
    GetWindowRect(Wnd, &R);
    for (int Y = R.top; Y < R.top + 40; ++Y)
        for (int X = R.right - 1; X > R.left; --X)
            if (SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == Part)
                return POINT{X, Y};
    return POINT{-1, -1};
}

TEST_F(MainRoad, OpenEditValidateWalkSaveClose) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    // Named with forward slashes, as a Unix shell hands a path over: the program names it in the
    // platform's own form everywhere.
    std::string Slashed = Page.string();
    std::replace(Slashed.begin(), Slashed.end(), '\\', '/');
    ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + Slashed + "\"", Work.string()));

    // 1. The window comes up with the page.
    HWND Main = Driver.WaitForTopWindow(
        [&](const std::string& Caption, const std::string&) {
            return Caption == "ZEL Orvalent Lite v3.00 - " + Page.string();
        },
        30000);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    ASSERT_NE(Memo, nullptr);
    ASSERT_NE(Status, nullptr);
    ASSERT_NE(Tabs, nullptr);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 0) == "page.html"; }, 10000))
        << Driver.TabText(Tabs, 0);
    EXPECT_EQ(Driver.TabCount(Tabs), 1) << "the automatic untitled document goes when a file opens";
    EXPECT_EQ(Driver.StatusText(Status, 2), "UNCHANGED");

    // 2. An edit at the start of the text marks the document changed.
    const std::string Edit = "<!-- edited -->";
    TProcessDriver::PostChars(Memo, Edit);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000))
        << Driver.StatusText(Status, 2);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 0) == "page.html**"; }, 10000))
        << Driver.TabText(Tabs, 0);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(Status, 0) == "1: " + std::to_string(Edit.size() + 1); }, 10000))
        << Driver.StatusText(Status, 0);

    // 3. F6 validates: the list fills and the status bar counts.
    TProcessDriver::PostKey(Memo, VK_F6);
    HWND List = nullptr;
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            List = TProcessDriver::LargestChild(Main, "TListView");
            return List && Driver.ListCount(List) > 0;
        },
        30000))
        << Boxes();
    std::string Counts = Driver.StatusText(Status, 3);
    EXPECT_NE(Counts.find(" error"), std::string::npos) << Counts;
    EXPECT_NE(Counts.find(" warning"), std::string::npos) << Counts;
    int Rows = Driver.ListCount(List);
    std::ostringstream Seen;
    bool SawError = false, SawUnknown = false;
    for (int R = 0; R < Rows; ++R) {
        std::string Kind = Driver.ListText(List, R, 0), Line = Driver.ListText(List, R, 1),
                    Text = Driver.ListText(List, R, 2);
        Seen << Kind << " | " << Line << " | " << Text << "\n";
        SawError |= Kind == "Error";
        SawUnknown |= Line == "6" && Text.find("blink2") != std::string::npos;
        EXPECT_TRUE(Kind == "Error" || Kind == "Warning" || Kind == "Comment" || Kind == "Message") << Kind;
    }
    EXPECT_TRUE(SawError) << Seen.str();
    EXPECT_TRUE(SawUnknown) << Seen.str();
    // The first error or warning is chosen at once and the editor stands on its line.
    int First = Driver.ListSelected(List);
    ASSERT_GE(First, 0) << Seen.str();
    std::string FirstLine = Driver.ListText(List, First, 1);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(Status, 0).rfind(FirstLine + ": ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0) << " for line " << FirstLine;

    // 4. Choosing the unknown element's message moves the caret to its line.
    int Unknown = -1;
    for (int R = 0; R < Rows; ++R)
        if (Driver.ListText(List, R, 1) == "6" &&
            Driver.ListText(List, R, 2).find("blink2") != std::string::npos)
            Unknown = R;
    ASSERT_GE(Unknown, 0);
    ASSERT_TRUE(Driver.ListSelect(List, Unknown));
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0).rfind("6: ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0);
    // Next and previous message walk the list, wrapping at its ends.
    TProcessDriver::SendChord(Main, VK_MENU, VK_DOWN);
    int After = (Unknown + 1) % Rows;
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == After; }, 10000))
        << Driver.ListSelected(List);
    TProcessDriver::SendChord(Main, VK_MENU, VK_UP);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == Unknown; }, 10000))
        << Driver.ListSelected(List);

    // The results pane offers the Messages sheet alone, and what shows there is the list itself:
    // the window under the middle of the list's rectangle belongs to the list.
    HWND Pages = nullptr;
    for (HWND H : TProcessDriver::Children(Main, "TPageControl", true))
        if (IsChild(H, List))
            Pages = H;
    ASSERT_NE(Pages, nullptr);
    EXPECT_EQ(Driver.TabCount(Pages), 1);
    EXPECT_EQ(Driver.TabText(Pages, 0), "Messages");
    EXPECT_EQ(TProcessDriver::TabSelected(Pages), 0);
    auto ListIsOnTop = [&] {
        RECT R;
        GetWindowRect(List, &R);
        POINT Middle{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
        HWND Seen = WindowFromPoint(Middle);
        return Seen == List || IsChild(List, Seen);
    };
    EXPECT_TRUE(IsWindowVisible(List));
    EXPECT_TRUE(TProcessDriver::WaitUntil(ListIsOnTop, 5000)) << "another window covers the messages list";
    for (HWND T : TProcessDriver::Children(Main, "THSTree", true))
        ADD_FAILURE() << "a results tree shows beside the Messages sheet: " << T;
    ASSERT_TRUE(Driver.ListSelect(List, After));
    ASSERT_TRUE(Driver.ListSelect(List, Unknown));
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0).rfind("6: ", 0) == 0; }, 10000))
        << Driver.StatusText(Status, 0);

    const fs::path Shots = ShotFolder();
    // The picture is taken once the program has painted what the last selection changed.
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored);
    TProcessDriver::WaitUntil([] { return false; }, 500);
    Screenshot(Main, Shots / "main_road.png");

    // 5. Save: the edit and, byte for byte, the rest with its line ends.
    TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Edit + kPage; }, 10000))
        << ReadFile(Page);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(Tabs, 0) == "page.html"; }, 10000));
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000));

    // 6. Another edit, then close: the question comes, "yes" saves, and the program ends with 0.
    TProcessDriver::PostChars(Memo, "!");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 1234;
    ASSERT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
    EXPECT_EQ(Code, 0u) << Boxes();
    std::string Log = Boxes();
    EXPECT_EQ(Log.find("Unrecognized File Type"), std::string::npos)
        << "a page.html is a known kind: " << Log;
    EXPECT_NE(Log.find("Orvalent: Save Changes?\tSave changes to \"" + Page.string() + "\"?"),
              std::string::npos)
        << Log;
    // The "!" went in where the chosen message put the caret: on line 6.
    std::string Saved = ReadFile(Page);
    bool OnLine6 = false;
    for (size_t I = 0; I < Saved.size() && !OnLine6; ++I)
        OnLine6 = Saved[I] == '!' && std::string(Saved).erase(I, 1) == Edit + kPage &&
                  std::count(Saved.begin(), Saved.begin() + static_cast<long>(I), '\n') == 5;
    EXPECT_TRUE(OnLine6) << Saved;
    EXPECT_EQ(RegistryString(std::string(kRegistryKey) + "\\Editor\\Reopen", "String0"), Page.string());
}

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

    LockHolder Holder("run");
    ASSERT_TRUE(Holder.holding());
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

    Holder.kill();
    TProcessDriver::PostKey(Memo, VK_F6);
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            HWND List = TProcessDriver::LargestChild(Main, "TListView");
            return List && Driver.ListCount(List) > 0;
        },
        30000))
        << Boxes();
}

TEST_F(MainRoad, FailedSaveIsReportedAndKeepsTheDocumentChanged) {
    fs::path Page = Work / "locked.html";
    const TEditor E = OpenOn(Page, kPage);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status);
    HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
    TProcessDriver::PostChars(Memo, "x");
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
    // A folder now stands where the file was: no write can succeed, whoever runs the test.
    fs::remove(Page);
    fs::create_directory(Page);
    TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Boxes().find("Orvalent: Error\tError saving \"locked.html\"") != std::string::npos; },
        10000))
        << Boxes();
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    EXPECT_EQ(Driver.StatusText(Status, 3).rfind("Error saving", 0), 0u) << Driver.StatusText(Status, 3);
    EXPECT_TRUE(fs::is_directory(Page));
    // Closing asks to save; the save fails again, so the program keeps running.
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    EXPECT_FALSE(Driver.WaitForExit(3000, Code)) << "a refused close must keep the program";
    Driver.Kill();
}

// Real pages whose lines end in blanks and tabs: the caret goes to one such line and walks down
// from it to the next, one character is typed at the start of that line, and the save changes that
// line alone; the edit undone, a save gives the page back byte for byte.
TEST_F(MainRoad, UntouchedLinesOfRealPagesAreSavedByteForByte) {
    int Tried = 0;
    for (const char* Name : {"sqlanalyze.html", "vtab.html"}) {
        const std::string Original = ReadFile(fs::path("Z:\\usr\\share\\doc\\sqlite3") / Name);
        if (Original.empty())
            continue;
        ++Tried;
        std::vector<size_t> Starts{0}, Blanks;
        for (size_t I = 0; I < Original.size(); ++I)
            if (Original[I] == '\n')
                Starts.push_back(I + 1);
        for (size_t L = 0; L + 1 < Starts.size() && Blanks.size() < 2; ++L) {
            size_t End = Starts[L + 1] - 1;
            if (End > Starts[L] && Original[End - 1] == '\r')
                --End;
            if (End > Starts[L] && (Original[End - 1] == ' ' || Original[End - 1] == '\t'))
                Blanks.push_back(L);
        }
        ASSERT_EQ(Blanks.size(), 2u) << Name << " has fewer than two lines ending in blanks";
        const size_t Line = Blanks[1];
        fs::path Page = Work / Name;
        const TEditor E = OpenOn(Page, Original);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
        // Ctrl+G to the first line that ends in blanks.
        TProcessDriver::SendChord(Main, VK_CONTROL, 'G');
        HWND GoTo = Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string&) { return Caption == "Go To Line"; }, 10000);
        ASSERT_NE(GoTo, nullptr);
        TProcessDriver::SendText(GoTo, std::wstring(std::to_wstring(Blanks[0] + 1)));
        TProcessDriver::SendKey(GoTo, VK_RETURN);
        ASSERT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(Status, 0) == std::to_string(Blanks[0] + 1) + ": 1"; }, 10000))
            << Driver.StatusText(Status, 0);
        // Down to the next, one press at a time (a long line wrapped takes more than one), then to
        // its start.
        const std::string Target = std::to_string(Line + 1) + ": ";
        for (int Press = 0; Driver.StatusText(Status, 0).rfind(Target, 0) != 0; ++Press) {
            ASSERT_LT(Press, 400) << Name;
            const std::string Before = Driver.StatusText(Status, 0);
            TProcessDriver::SendKey(Memo, VK_DOWN);
            ASSERT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) != Before; }, 10000))
                << Name << ": Down did not move from " << Before;
        }
        TProcessDriver::SendKey(Memo, VK_HOME);
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 0) == Target + "1"; }, 10000))
            << Driver.StatusText(Status, 0);
        TProcessDriver::SendText(Memo, L"x");
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        std::string Edited = Original;
        Edited.insert(Starts[Line], "x");
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Edited; }, 10000))
            << Name << ": " << ReadFile(Page).size() << " bytes saved, " << Edited.size() << " expected";
        TProcessDriver::SendChord(Main, VK_CONTROL, 'Z');
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Original; }, 10000))
            << Name << ": the undone edit does not give the page back";
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
    EXPECT_GT(Tried, 0) << "the pages of sqlite3-doc are missing";
}

// A page stored as UTF-8 keeps every character typed into it, also when all it held so far was
// characters of code page 1252; undoing each gives the page back. A page in the code page refuses
// what it cannot hold, with the reason in the status line, and keeps the rest.
TEST_F(MainRoad, CharactersTheCodePageLacksAreKeptInUtf8PagesAndRefusedWithAReasonElsewhere) {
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
        fs::path Page = Work / C.name;
        const TEditor E = OpenOn(Page, C.bytes);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        HWND Main = E.Main, Memo = E.Memo, Status = E.Status;
        TProcessDriver::SendText(Memo, L"Z\u00E9\u2192\u4E2D\u00F1");
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.saved; }, 10000))
            << C.name << ": " << ReadFile(Page);
        // The reason stays until something else is said; the save says so after it.
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return Driver.StatusText(Status, 3) == "Saved \"" + std::string(C.name) + "\"."; }, 10000));
        TProcessDriver::SendText(Memo, L"\u4E2D");
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == C.status; }, 10000))
            << C.name << ": " << Driver.StatusText(Status, 3);
        // Every character typed, one undo each.
        for (int I = 0; I < 6; ++I)
            TProcessDriver::SendChord(Main, VK_CONTROL, 'Z');
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.bytes; }, 10000))
            << C.name << ": " << ReadFile(Page);
        EXPECT_EQ(Boxes(), "");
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
        TProcessDriver::SendChord(Main, VK_CONTROL, 'V');
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 3) == C.status; }, 10000))
            << C.name << ": " << Driver.StatusText(Status, 3);
        Screenshot(Main, ShotFolder() / ("main_road_pasted_" + std::string(C.name) + ".png"));
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.saved; }, 10000))
            << C.name << ": " << ReadFile(Page);
        // One undo takes the paste back, with the change of form it needed.
        TProcessDriver::SendChord(Main, VK_CONTROL, 'Z');
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == C.bytes; }, 10000))
            << C.name << ": " << ReadFile(Page);
        // Pasted once more, the whole page goes to another program: as characters, and in the code
        // page for a program that reads only that.
        TProcessDriver::SendChord(Main, VK_CONTROL, 'V');
        TProcessDriver::SendChord(Main, VK_CONTROL, 'A');
        TProcessDriver::SendChord(Main, VK_CONTROL, 'C');
        const std::string Text = C.saved.substr(0, C.saved.size() - 2);
        std::wstring Characters(Text.size(), L'\0');
        Characters.resize(size_t(MultiByteToWideChar(C.form, 0, Text.data(), int(Text.size()),
                                                     Characters.data(), int(Characters.size()))));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return OtherProgramReads() == Characters; }, 10000))
            << C.name;
        std::wstring Narrow = Characters;
        std::replace(Narrow.begin(), Narrow.end(), L'\u2192', L'?');
        EXPECT_EQ(OtherProgramReads(CF_TEXT), Narrow) << C.name;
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
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'F');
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

namespace {

// What another program reads when the given UTF-8 lines are copied: CR LF between lines, none after
// the last.
std::wstring CopiedCharacters(std::string Utf8) {
    if (!Utf8.empty() && Utf8.back() == '\n')
        Utf8.pop_back();
    std::string Lines;
    for (char C : Utf8)
        Lines += C == '\n' ? std::string("\r\n") : std::string(1, C);
    std::wstring Wide(Lines.size(), L'\0');
    Wide.resize(size_t(
        MultiByteToWideChar(CP_UTF8, 0, Lines.data(), int(Lines.size()), Wide.data(), int(Wide.size()))));
    return Wide;
}

// Where two texts part, with a little of each from there.
std::string Difference(const std::string& Got, const std::string& Wanted) {
    const size_t At =
        size_t(std::mismatch(Got.begin(), Got.end(), Wanted.begin(), Wanted.end()).first - Got.begin());
    return "from byte " + std::to_string(At) + ": \"" + Got.substr(At, 40) + "\" instead of \"" +
           Wanted.substr(At, 40) + "\"";
}

std::string ReplacedEverywhere(std::string Text, const std::string& From, const std::string& To) {
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
    return Text;
}

} // namespace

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
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'V');
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return Driver.StatusText(E.Status, 3).find("is saved as UTF-8") != std::string::npos; }, 10000))
        << Driver.StatusText(E.Status, 3);
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'R');
    HWND Replace = Driver.WaitForTopWindow(
        [](const std::string& Caption, const std::string&) { return Caption == "Replace Text"; }, 10000);
    ASSERT_NE(Replace, nullptr) << Boxes();
    TProcessDriver::SendText(Replace, L"\u00E4");
    TProcessDriver::SendChord(Replace, VK_MENU, 'R');
    TProcessDriver::SendText(Replace, L"\u00E9");
    // The pasted text is still marked: the whole page is searched.
    TProcessDriver::SendChord(Replace, VK_MENU, 'G');
    TProcessDriver::SendChord(Replace, VK_MENU, 'E');
    TProcessDriver::SendChord(Replace, VK_MENU, 'A');
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Replace); }, 10000)) << Boxes();
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'S');
    const std::string Saved = "\xE2\x86\x92 " + ReplacedEverywhere(Original, "\xC3\xA4", "\xC3\xA9");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Saved; }, 10000))
        << Difference(ReadFile(Page), Saved);
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'A');
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'C');
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return OtherProgramReads() == CopiedCharacters(Saved); }, 10000));
    EXPECT_EQ(Boxes(), "");
    Driver.Kill();

    const std::string Boxed = ReadFile(Docs / "floatingpoint.html");
    ASSERT_NE(Boxed.find("\xE2\x94\x80"), std::string::npos);
    E = OpenOn(Work / "floatingpoint.html", Boxed);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'A');
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'C');
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return OtherProgramReads() == CopiedCharacters(Boxed); }, 10000));
    EXPECT_EQ(Boxes(), "");
}

// A save onto a nearly full disk: room for the two copies the save makes, not for the page's
// growth. The page stays as it was, the box names the platform's cause, the document stays
// changed, and nothing takes the failed save for a change on disk (no question to reload it).
class MainRoadOnASmallDisk : public MainRoad {};

TEST_F(MainRoadOnASmallDisk, AFullDiskLeavesThePageAsItWasAndTheDocumentChanged) {
    std::string Why;
    std::string Disk = SmallDisk::Folder(Why);
    if (Disk.empty())
        GTEST_SKIP() << Why;
    std::replace(Disk.begin(), Disk.end(), '/', '\\');
    const fs::path Page = Disk + "\\page.html", Filler = Disk + "\\filler";
    std::string Original;
    for (int I = 0; Original.size() < 204799; ++I)
        Original += "<p>Paragraph " + std::to_string(I) + " of a long page.</p>\r\n";
    Original.resize(204799);
    WriteFile(Page, Original);
    ASSERT_TRUE(SmallDisk::LeaveFree(Disk, Filler.string(), 101 * SmallDisk::kPage));
    const TEditor E = OpenOn(Page, Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    HWND Main = E.Main, Memo = E.Memo, Status = E.Status, Tabs = E.Tabs;
    TProcessDriver::SendText(Memo, L"abc");
    TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
    const std::string Failed =
        "Orvalent: Error\tError saving \"page.html\". Check the path, filename, and disk "
        "access rights. Cannot write file \"" +
        Page.string() + "\": " + SmallDisk::DiskFullText() + ". The file was left as it was.";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Failed) != std::string::npos; }, 10000))
        << Boxes();
    EXPECT_TRUE(ReadFile(Page) == Original) << ReadFile(Page).size() << " bytes";
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    EXPECT_EQ(Driver.TabText(Tabs, 0), "page.html**");
    // The window comes to the front again and the user saves once more.
    PostMessageA(Main, WM_ACTIVATEAPP, TRUE, 0);
    TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            const std::string Log = Boxes();
            return Log.find(Failed, Log.find(Failed) + 1) != std::string::npos;
        },
        10000))
        << Boxes();
    const std::string Log = Boxes();
    EXPECT_EQ(Log.find("exists"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("Reload?"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("has changed on disk"), std::string::npos) << Log;
    EXPECT_TRUE(ReadFile(Page) == Original);
    EXPECT_EQ(Driver.StatusText(Status, 2), "CHANGED");
    fs::path Shots = ShotFolder();
    Screenshot(Main, Shots / "main_road_disk_full.png");
    Driver.Kill();
    fs::remove(Filler);
    fs::remove(Page);
}

// The quick tools do what their names say, through the real engine: tags and attribute names change
// case (quoted values, text and comments stay as they are) or go, and one Ctrl+Z takes a tool's
// change back. Each state is saved and compared byte for byte.
TEST_F(MainRoad, QuickToolsDoWhatTheirNamesSayAndOneUndoTakesThemBack) {
    const std::string Original = "<HTML>\r\n<Body BGColor=\"White\">\r\n<!-- Keep THIS -->\r\n"
                                 "<P Class=\"Note\">Some Text</P>\r\n</Body>\r\n</HTML>\r\n";
    fs::path Page = Work / "tools.html";
    WriteFile(Page, Original);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_TRUE(Tabs && Status);
    // Saves and waits until the file holds what the editor shows.
    auto SavedAs = [&](const std::string& Want) {
        TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
        return TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Want; }, 10000) &&
               TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000);
    };
    auto Changed = [&] {
        return TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 30000);
    };
    // Quick Uppercase has no shortcut: the Tools menu through the keyboard.
    auto Uppercase = [&] {
        SetForegroundWindow(Main);
        INPUT In[6] = {};
        const WORD Keys[6] = {VK_MENU, 'T', 'T', VK_MENU, 'U', 'U'};
        for (int I = 0; I < 6; ++I) {
            In[I].type = INPUT_KEYBOARD;
            In[I].ki.wVk = Keys[I];
            In[I].ki.dwFlags = (I == 2 || I == 3 || I == 5) ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(6, In, sizeof(INPUT));
    };
    struct TStep {
        const char* Tool;
        std::function<void()> Run;
        std::string After;
    };
    const TStep Steps[] = {
        {"Quick Lowercase (Ctrl+F5)", [&] { TProcessDriver::SendChord(Main, VK_CONTROL, VK_F5); },
         "<html>\r\n<body bgcolor=\"White\">\r\n<!-- Keep THIS -->\r\n<p class=\"Note\">Some Text</p>\r\n"
         "</body>\r\n</html>\r\n"},
        {"Quick Uppercase (Tools menu)", Uppercase,
         "<HTML>\r\n<BODY BGCOLOR=\"White\">\r\n<!-- Keep THIS -->\r\n<P CLASS=\"Note\">Some Text</P>\r\n"
         "</BODY>\r\n</HTML>\r\n"},
        {"Quick Strip HTML Tags (Ctrl+F7)", [&] { TProcessDriver::SendChord(Main, VK_CONTROL, VK_F7); },
         "\r\n\r\n\r\nSome Text\r\n\r\n\r\n"},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Tool);
        S.Run();
        ASSERT_TRUE(Changed()) << Boxes();
        EXPECT_TRUE(SavedAs(S.After)) << ::testing::PrintToString(ReadFile(Page));
        TProcessDriver::SendChord(Main, VK_CONTROL, 'Z');
        ASSERT_TRUE(Changed());
        EXPECT_TRUE(SavedAs(Original)) << ::testing::PrintToString(ReadFile(Page));
    }
    EXPECT_EQ(Driver.TabCount(Tabs), 1);
}

// Two pages with faults of their own, validated and changed by a tool in turn, the tabs switched
// with the keyboard: the messages list, its detail pane and the counts always belong to the tab in
// front, and F6 on a page with errors never says that there are no messages.
TEST_F(MainRoad, EachTabShowsOnlyItsOwnMessagesThroughToolsAndValidations) {
    const fs::path A = Work / "a.html", B = Work / "b.html";
    WriteFile(A, kPage);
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
            TProcessDriver::SendChord(Main, VK_CONTROL, VK_TAB);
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
        TProcessDriver::PostKey(TProcessDriver::LargestChild(Main, "THSMemo"), VK_F6);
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
    TProcessDriver::SendChord(Main, VK_CONTROL, VK_F5);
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

// The visible child of Parent with this caption, or null.
struct TCaptionSearch {
    std::string Caption;
    HWND Found = nullptr;
};

BOOL CALLBACK FindCaptioned(HWND Wnd, LPARAM L) {
    auto* S = reinterpret_cast<TCaptionSearch*>(L);
    if (IsWindowVisible(Wnd) && TProcessDriver::Caption(Wnd) == S->Caption) {
        S->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

HWND ChildCaptioned(HWND Parent, const std::string& Caption) {
    TCaptionSearch S{Caption};
    EnumChildWindows(Parent, FindCaptioned, reinterpret_cast<LPARAM>(&S));
    return S.Found;
}

// The shell starts a viewer for a help page, and the viewer finds no program to show it with: every
// way to open help says so, naming the page. The viewer here is the platform's own, kept from finding
// any program of this machine.
TEST_F(MainRoad, HelpThatNoProgramCanShowIsReportedWithThePagesPath) {
    const fs::path Docs = Program / "Documentation";
    fs::create_directories(Docs);
    for (const fs::directory_entry& E : fs::directory_iterator(fs::path(OwnFolder()) / "Documentation"))
        fs::copy_file(E.path(), Docs / E.path().filename(), fs::copy_options::overwrite_existing);
    const char* Viewer = "Software\\Wine\\WineBrowser";
    const std::string Before = RegistryString(Viewer, "Browsers");
    SetRegistryString(Viewer, "Browsers", "zel-no-such-browser");
    struct TRestore {
        std::string Value;
        ~TRestore() {
            if (Value.empty())
                RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", "Browsers");
            else
                SetRegistryString("Software\\Wine\\WineBrowser", "Browsers", Value);
        }
    } Restore{Before};

    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    auto Told = [&](const char* Name) {
        const std::string Line =
            "Orvalent: Could Not Open Document\tThe operating system was unable to open the "
            "document \"" +
            (Docs / Name).string() + "\"";
        return TProcessDriver::WaitUntil([&] { return Boxes().find(Line) != std::string::npos; }, 15000);
    };
    // F1 through the keyboard.
    SetForegroundWindow(Main);
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_KEYBOARD;
    In[0].ki.wVk = In[1].ki.wVk = VK_F1;
    In[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, In, sizeof(INPUT));
    EXPECT_TRUE(Told("contents.html")) << Boxes();

    // The Help buttons of the editor's options dialog and of the engine's.
    struct TDialog {
        WORD Key, Modifier;
        const char* Caption;
        const char* Button;
        const char* Page;
    };
    for (const TDialog& D :
         {TDialog{VK_F4, 0, "ZEL Orvalent Integrated Editor Options", "&Help", "editoreditortab.html"},
          TDialog{VK_F4, VK_CONTROL, nullptr, "Help", "valenginegeneraltab.html"}}) {
        if (D.Modifier)
            TProcessDriver::SendChord(Main, D.Modifier, D.Key);
        else
            TProcessDriver::PostKey(TProcessDriver::LargestChild(Main, "THSMemo"), D.Key);
        HWND Dialog = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string& Class) {
                return D.Caption ? Caption == D.Caption : Class == "TValOptionsForm";
            },
            10000);
        ASSERT_NE(Dialog, nullptr) << D.Page;
        HWND Help = ChildCaptioned(Dialog, D.Button);
        ASSERT_NE(Help, nullptr) << D.Page;
        PostMessageA(Help, BM_CLICK, 0, 0);
        EXPECT_TRUE(Told(D.Page)) << Boxes();
        PostMessageA(Dialog, WM_CLOSE, 0, 0);
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 10000));
    }
}

// What the screen shows of the views once Main has painted, and what a repaint of everything from
// scratch shows then: the two differ where a view was left undrawn or half drawn. The blinking caret
// is left out. On a difference both pictures of the window are kept beside the test's output.
void ExpectSameAsRepaintedWhole(HWND Main, const std::vector<HWND>& Views, const std::string& Name) {
    // Painted, and then given the time the window system takes to bring a painted window to the
    // screen.
    auto Settled = [&] {
        bool Done = TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
        TProcessDriver::WaitUntil([] { return false; }, 500);
        return Done;
    };
    ASSERT_TRUE(Settled());
    int W, H, W2, H2;
    std::vector<uint8_t> Shown = ScreenPixels(Main, W, H);
    RedrawWindow(Main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ASSERT_TRUE(Settled());
    std::vector<uint8_t> Whole = ScreenPixels(Main, W2, H2);
    ASSERT_TRUE(W == W2 && H == H2 && !Shown.empty());
    RECT Frame;
    GetWindowRect(Main, &Frame);
    // Rectangles in the window's picture.
    auto InPicture = [&](RECT R) {
        OffsetRect(&R, -Frame.left, -Frame.top);
        return R;
    };
    RECT Caret{};
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) && Info.hwndCaret) {
        Caret = Info.rcCaret;
        MapWindowPoints(Info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&Caret), 2);
        Caret = InPicture(Caret);
        InflateRect(&Caret, 2, 2);
    }
    std::vector<RECT> Compared;
    for (HWND V : Views) {
        RECT R;
        GetWindowRect(V, &R);
        Compared.push_back(InPicture(R));
    }
    int Differ = 0;
    RECT Where{W, H, -1, -1};
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            POINT P{X, Y};
            size_t I = (static_cast<size_t>(Y) * W + X) * 4;
            if (PtInRect(&Caret, P) ||
                std::none_of(Compared.begin(), Compared.end(),
                             [&](const RECT& R) { return PtInRect(&R, P); }) ||
                std::equal(&Shown[I], &Shown[I] + 3, &Whole[I]))
                continue;
            ++Differ;
            Where = {std::min<LONG>(Where.left, X), std::min<LONG>(Where.top, Y),
                     std::max<LONG>(Where.right, X), std::max<LONG>(Where.bottom, Y)};
        }
    if (Differ > 0) {
        const fs::path Shots = ShotFolder();
        SavePng(Shown, W, H, Shots / (Name + "_shown.png"));
        SavePng(Whole, W, H, Shots / (Name + "_repainted.png"));
    }
    EXPECT_EQ(Differ, 0) << Name << ": pixels from (" << Where.left << "," << Where.top << ") to ("
                         << Where.right << "," << Where.bottom << ") differ from a whole repaint";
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
    // editor, though the window was made long before it was shown.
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
    HWND Pages = nullptr;
    for (HWND H : TProcessDriver::Children(Main, "TPageControl", true))
        if (IsChild(H, List))
            Pages = H;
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
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == First; }, 30000));
    ExpectSameAsRepaintedWhole(Main, Views, "validation_again");

    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 1234;
    EXPECT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
}

// The window that has the keyboard focus in the program's thread.
HWND FocusOf(HWND Main) {
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) ? Info.hwndFocus : nullptr;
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
    HWND Pages = nullptr;
    for (HWND H : TProcessDriver::Children(Main, "TPageControl", true))
        if (IsChild(H, List))
            Pages = H;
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

// A handled Alt chord is the whole of what the keys do: the menu bar is not left active as after
// a lone Alt, so the letters typed next go into the page, not to the menus' mnemonics.
TEST_F(MainRoad, LettersTypedAfterAnAltChordGoIntoThePage) {
    const TValidated V = StartValidated(1);
    ASSERT_NE(V.List, nullptr) << Boxes();
    HWND Main = V.Main, Status = V.Status, List = V.List;
    const fs::path Page = V.Page;
    auto InMenu = [&] {
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) &&
               (Info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
    };
    struct Case {
        const char* What;
        WORD Key;
        bool AltUpFirst;
        std::string Typed; // begins with a menu bar mnemonic
        std::string Saved; // what the page holds for it
    } Cases[] = {
        {"Alt+Down, next message", VK_DOWN, false, "fz", "fz"},
        {"Alt+Down, Alt lifted first", VK_DOWN, true, "ez", "ez"},
        // The second paragraph goes in between the first one's tags, after the letters.
        {"Alt+P, a paragraph", 'P', false, "tq", "<p>tq<p>"},
        {"Alt+P, Alt lifted first", 'P', true, "sq", "<p>sq</p></p>"},
    };
    // Alt alone still gives the menu bar the keyboard, and Esc takes it back.
    TProcessDriver::Type("\x12");
    EXPECT_TRUE(TProcessDriver::WaitUntil(InMenu, 5000));
    TProcessDriver::Type("\x1b");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !InMenu(); }, 5000));
    for (const Case& C : Cases) {
        const int Before = Driver.ListSelected(List);
        TProcessDriver::SendChord(Main, VK_MENU, C.Key, C.AltUpFirst);
        if (C.Key == VK_DOWN) {
            EXPECT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) != Before; }, 10000));
        }
        PaintedAll(Main);
        EXPECT_FALSE(InMenu()) << C.What << " left the menu bar active";
        TProcessDriver::Type(C.Typed);
        PaintedAll(Main);
        EXPECT_FALSE(InMenu()) << C.What << ": typing opened a menu";
        // Whatever a wrong road opened is closed before the next case.
        for (int I = 0; I < 3 && InMenu(); ++I) {
            TProcessDriver::Type("\x1b");
            PaintedAll(Main);
        }
    }
    TProcessDriver::SendChord(Main, VK_CONTROL, 'S');
    EXPECT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000));
    std::string Saved = ReadFile(Page);
    for (const Case& C : Cases)
        EXPECT_NE(Saved.find(C.Saved), std::string::npos) << C.What << ":\n" << Saved;
}

// The layout settings of a test start from the defaults and go with the test, so the programs
// that follow do not inherit its window.
struct TFreshLayout {
    TProcessDriver& Program;
    const std::string Key = std::string(kRegistryKey) + "\\Editor\\Interface";
    explicit TFreshLayout(TProcessDriver& P) : Program(P) { RegDeleteTreeA(HKEY_CURRENT_USER, Key.c_str()); }
    ~TFreshLayout() {
        Program.Kill();
        RegDeleteTreeA(HKEY_CURRENT_USER, Key.c_str());
    }
};

// The tool windows (the two inserters and the drop window) are owned by the main window: a click
// in the editor leaves them over it, they go while it is minimised and come back with it, and their
// own close buttons hide them as the menus do, for the next start too.
TEST_F(MainRoad, ToolWindowsStayOverTheMainWindowAndCloseWithTheirButtons) {
    TFreshLayout Fresh(Driver);
    const DWORD DropWindowShown = 0x2FC2039F | 0x1000;
    SetRegistryWord(Fresh.Key, "Flags40", DropWindowShown);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    const char* const Names[] = {"Tag Inserter", "CSS Inserter", "ZEL Orvalent Drag and Drop Window"};
    std::vector<HWND> Tools;
    for (const char* Name : Names) {
        HWND W = Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Name; },
                                         10000);
        ASSERT_NE(W, nullptr) << Name;
        EXPECT_EQ(GetWindow(W, GW_OWNER), Main) << Name;
        Tools.push_back(W);
    }
    // The drop window goes over the editor, where the other two are already.
    RECT Editor;
    GetWindowRect(TProcessDriver::LargestChild(Main, "THSMemo"), &Editor);
    RECT Drop;
    GetWindowRect(Tools[2], &Drop);
    TProcessDriver::Drag(POINT{(Drop.left + Drop.right) / 2, Drop.top + 5},
                         POINT{Editor.right - 100, Editor.bottom - 60});
    // What the screen shows, not only what the program's order of windows says: the tool window's
    // caption bar in a caption colour, somewhere no other tool window covers.
    auto OnScreen = [&](size_t Index) {
        RECT R;
        GetWindowRect(Tools[Index], &R);
        int W, H;
        std::vector<uint8_t> Shown = ScreenPixels(GetDesktopWindow(), W, H);
        const COLORREF Captions[] = {GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_INACTIVECAPTION),
                                     GetSysColor(COLOR_GRADIENTACTIVECAPTION),
                                     GetSysColor(COLOR_GRADIENTINACTIVECAPTION)};
        for (int X = R.right - 30; X > R.left + 10; X -= 10)
            for (int Y = R.top + 2; Y < R.top + 20; ++Y) {
                POINT At{X, Y};
                bool Covered = false;
                for (size_t J = 0; J < Tools.size(); ++J) {
                    RECT Other;
                    GetWindowRect(Tools[J], &Other);
                    Covered |= J != Index && IsWindowVisible(Tools[J]) && PtInRect(&Other, At);
                }
                if (Covered || X < 0 || Y < 0 || X >= W || Y >= H)
                    continue;
                const uint8_t* Px = &Shown[(static_cast<size_t>(Y) * W + X) * 4];
                const COLORREF Seen = RGB(Px[2], Px[1], Px[0]);
                if (std::find(std::begin(Captions), std::end(Captions), Seen) != std::end(Captions))
                    return true;
            }
        return false;
    };
    TProcessDriver::Click(POINT{Editor.left + 300, Editor.bottom - 20});
    PaintedAll(Main);
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return OnScreen(I); }, 2000))
            << Names[I] << " fell behind the main window";
    const fs::path Shots = ShotFolder();
    for (HWND T : Tools)
        TProcessDriver::WaitUntil([&] { return PaintedAll(T); }, 5000);
    Screenshot(GetDesktopWindow(), Shots / "tool_windows_over_main.png");

    // Minimised, the main window takes its tool windows along; restored, it brings them back.
    TProcessDriver::Click(FramePoint(Main, HTMINBUTTON));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsIconic(Main) != 0; }, 5000));
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Tools[I]); }, 5000)) << Names[I];
    // What a click on the program's button in a task bar asks.
    PostMessageA(Main, WM_SYSCOMMAND, SC_RESTORE, 0);
    for (size_t I = 0; I < Tools.size(); ++I)
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(Tools[I]) != 0; }, 5000))
            << Names[I];

    // The close buttons of the tag inserter and the drop window.
    for (size_t I : {size_t{0}, size_t{2}}) {
        POINT Close = FramePoint(Tools[I], HTCLOSE);
        ASSERT_GE(Close.x, 0) << Names[I];
        TProcessDriver::Click(Close);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Tools[I]); }, 5000)) << Names[I];
    }
    // Later idle passes and activations leave them closed.
    TProcessDriver::Click(POINT{Editor.left + 300, Editor.bottom - 20});
    TProcessDriver::WaitUntil([] { return false; }, 500);
    PaintedAll(Main);
    EXPECT_FALSE(IsWindowVisible(Tools[0]));
    EXPECT_TRUE(IsWindowVisible(Tools[1]));
    EXPECT_FALSE(IsWindowVisible(Tools[2]));
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 1234;
    ASSERT_TRUE(Driver.WaitForExit(30000, Code)) << Boxes();
    Driver.Kill();
    EXPECT_EQ(RegistryWord(Fresh.Key, "Flags2V45") & 0x4400000, 0x4000000u) << "only the CSS inserter stays";
    EXPECT_EQ(RegistryWord(Fresh.Key, "Flags40") & 0x1000, 0u) << "the drop window stays hidden";
}

// The engine's options dialog, opened with its shortcut, stands over the middle of the main window.
TEST_F(MainRoad, ValidatorOptionsOpenOverTheMainWindow) {
    TFreshLayout Fresh(Driver);
    const struct {
        const char* Name;
        DWORD Value;
    } Bounds[] = {
        {"MainFormLeft", 300}, {"MainFormTop", 200}, {"MainFormWidth", 800}, {"MainFormHeight", 640}};
    for (const auto& B : Bounds)
        SetRegistryWord(Fresh.Key, B.Name, B.Value);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TProcessDriver::SendChord(Main, VK_CONTROL, VK_F4);
    HWND Options = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) {
            return C == "Validator Engine Options (Validator/Logging/Tools/Network)";
        },
        10000);
    ASSERT_NE(Options, nullptr) << Boxes();
    RECT M, O;
    GetWindowRect(Main, &M);
    GetWindowRect(Options, &O);
    EXPECT_LE(std::abs((O.left + O.right) - (M.left + M.right)), 2) << O.left;
    EXPECT_LE(std::abs((O.top + O.bottom) - (M.top + M.bottom)), 2) << O.top;
    TProcessDriver::WaitUntil([&] { return PaintedAll(Options); }, 5000);
    const fs::path Shots = ShotFolder();
    Screenshot(GetDesktopWindow(), Shots / "validator_options_over_main.png");
    TProcessDriver::Type("\x1b");
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Options); }, 5000));
}

// The widest run of blank columns inside one line of a menu's text, and where it ends.
struct TInkGap {
    int Width = 0;
    int End = 0;
};

// The lines of text a menu window shows, top to bottom, each with its widest inner gap. Ink is
// what differs clearly from the menu's own colour; a line shorter than a letter (a separator) is
// not text.
std::vector<TInkGap> MenuTextLines(HWND Menu) {
    int W, H;
    std::vector<uint8_t> Px = ScreenPixels(Menu, W, H);
    std::vector<TInkGap> Lines;
    if (Px.empty())
        return Lines;
    auto At = [&](int X, int Y) { return Px.data() + (static_cast<size_t>(Y) * W + X) * 4; };
    const uint8_t* Back = At(W / 2, 3);
    const int Border = 3;
    auto Ink = [&](int X, int Y) {
        const uint8_t* P = At(X, Y);
        for (int C = 0; C < 3; ++C)
            if (std::abs(P[C] - Back[C]) > 64)
                return true;
        return false;
    };
    auto RowHasInk = [&](int Y) {
        for (int X = Border; X < W - Border; ++X)
            if (Ink(X, Y))
                return true;
        return false;
    };
    for (int Y = Border; Y < H - Border;) {
        if (!RowHasInk(Y)) {
            ++Y;
            continue;
        }
        int Top = Y;
        while (Y < H - Border && RowHasInk(Y))
            ++Y;
        if (Y - Top < 5)
            continue;
        TInkGap Line;
        int Last = -1;
        for (int X = Border; X < W - Border; ++X) {
            bool Any = false;
            for (int R = Top; R < Y && !Any; ++R)
                Any = Ink(X, R);
            if (!Any)
                continue;
            if (Last >= 0 && X - Last - 1 > Line.Width)
                Line = TInkGap{X - Last - 1, X};
            Last = X;
        }
        Lines.push_back(Line);
    }
    return Lines;
}

// An open menu shows the shortcuts in a column of their own, apart from the widest caption as from
// every other: on each line with a shortcut, the widest gap is the one before the shortcut, it is
// wide, and it ends at the same place on every such line.
TEST_F(MainRoad, MenuShortcutsStandInTheirOwnColumn) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    // A click on "File" in the menu bar, just above the window's client area.
    POINT Client{0, 0};
    ClientToScreen(Main, &Client);
    TProcessDriver::Click(POINT{Client.x + 12, Client.y - GetSystemMetrics(SM_CYMENU) / 2});
    HWND Menu =
        Driver.WaitForTopWindow([](const std::string&, const std::string& C) { return C == "#32768"; }, 5000);
    ASSERT_NE(Menu, nullptr);
    // New, Open, Reload, Reopen, Save, Save As, Save All, Close, Close All, Print, Exit; seven with
    // shortcuts.
    std::vector<TInkGap> Lines;
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            Lines = MenuTextLines(Menu);
            return Lines.size() == 11;
        },
        5000))
        << Lines.size();
    const fs::path Shots = ShotFolder();
    Screenshot(Menu, Shots / "file_menu.png");
    std::map<int, int> Ends;
    for (const TInkGap& L : Lines)
        if (L.Width >= 8)
            ++Ends[L.End];
    int Column = 0, Count = 0;
    for (auto [End, N] : Ends)
        if (N > Count) {
            Column = End;
            Count = N;
        }
    std::ostringstream Seen;
    for (const TInkGap& L : Lines)
        Seen << L.Width << " blank columns before x " << L.End << "\n";
    EXPECT_EQ(Count, 7) << "lines whose shortcut stands apart at x " << Column << ":\n" << Seen.str();
    TProcessDriver::Type("\x1b\x1b");
}

// Save As offers the document's name selected, so the name a person types replaces it: the page is
// written under exactly that name, byte for byte, and nothing else appears in the folder.
TEST_F(MainRoad, SaveAsTypedNameReplacesTheOfferedOne) {
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    TProcessDriver::SendChord(Main, {VK_SHIFT, VK_CONTROL, 'S'});
    HWND Dialog = Driver.WaitForTopWindow(
        [](const std::string& C, const std::string&) { return C == "Save As"; }, 10000);
    ASSERT_NE(Dialog, nullptr) << Boxes();
    TProcessDriver::WaitUntil([&] { return PaintedAll(Dialog); }, 5000);
    const fs::path Shots = ShotFolder();
    Screenshot(Dialog, Shots / "save_as_offers_the_name_selected.png");
    // "renamed.html": the full stop is its own key.
    TProcessDriver::Type("renamed\xbehtml\r");
    fs::path Renamed = Work / "renamed.html";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Renamed) == kPage; }, 10000))
        << ReadFile(Renamed) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return TProcessDriver::Caption(Main) == "ZEL Orvalent Lite v3.00 - " + Renamed.string(); },
        10000))
        << TProcessDriver::Caption(Main);
    std::vector<std::string> Files;
    for (const auto& E : fs::directory_iterator(Work))
        Files.push_back(E.path().filename().string());
    std::sort(Files.begin(), Files.end());
    EXPECT_EQ(Files, (std::vector<std::string>{"page.html", "renamed.html"}));
    EXPECT_EQ(ReadFile(Page), kPage);
}

// Restarts bring the window back as the user left it, and the editor keeps a usable height
// whatever the stored results pane says. First a normal window is made larger by its corner and
// closed; then it is maximised, the results pane is dragged up over nearly all of it, and the
// program ends: the next start is maximised, and the window restored to its normal size keeps the
// editor in sight.
TEST_F(MainRoad, RestartBringsTheWindowBackAsLeftWithAUsableEditor) {
    TFreshLayout Fresh(Driver);
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    const fs::path Shots = ShotFolder();
    auto Bounds = [](HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return R;
    };
    // The outer splitter once the program has laid it out and painted it.
    auto Settled = [&](HWND Main) {
        TOuterSplit S;
        TProcessDriver::WaitUntil(
            [&] {
                TOuterSplit Before = OuterSplit(Main);
                if (!PaintedAll(Main))
                    return false;
                S = OuterSplit(Main);
                return S.Lower && EqualRect(&Before.UpperRect, &S.UpperRect) &&
                       EqualRect(&Before.LowerRect, &S.LowerRect);
            },
            10000);
        return S;
    };
    auto Validate = [&](HWND Main) {
        TProcessDriver::PostKey(TProcessDriver::LargestChild(Main, "THSMemo"), VK_F6);
        return TProcessDriver::WaitUntil(
            [&] {
                HWND List = TProcessDriver::LargestChild(Main, "TListView");
                return List && Driver.ListCount(List) > 0;
            },
            30000);
    };
    auto Close = [&](HWND Main) {
        PostMessageA(Main, WM_CLOSE, 0, 0);
        DWORD Code = 1234;
        bool Ended = Driver.WaitForExit(30000, Code) && Code == 0;
        Driver.Kill();
        return Ended;
    };

    // 1. A normal window made larger by a drag on its lower right corner.
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    ASSERT_TRUE(Validate(Main)) << Boxes();
    RECT Before = Bounds(Main);
    POINT Corner{Before.right - 2, Before.bottom - 2};
    ASSERT_EQ(SendMessageA(Main, WM_NCHITTEST, 0, MAKELPARAM(Corner.x, Corner.y)), HTBOTTOMRIGHT);
    TProcessDriver::Drag(Corner, POINT{Corner.x + 150, Corner.y + 120});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return Bounds(Main).bottom > Before.bottom + 100; }, 5000));
    Settled(Main);
    RECT Normal = Bounds(Main);
    ASSERT_TRUE(Close(Main)) << Boxes();

    Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    RECT Again = Bounds(Main);
    EXPECT_TRUE(EqualRect(&Again, &Normal)) << "came back at " << Again.left << "," << Again.top << " "
                                            << Again.right - Again.left << "x" << Again.bottom - Again.top;

    // 2. Maximised, with the results pane dragged up to the top.
    POINT Max = FramePoint(Main, HTMAXBUTTON);
    ASSERT_GE(Max.x, 0);
    TProcessDriver::Click(Max);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) != 0; }, 10000));
    ASSERT_TRUE(Validate(Main)) << Boxes();
    TOuterSplit S = Settled(Main);
    ASSERT_NE(S.Lower, nullptr);
    RECT Whole = Bounds(S.Splitter);
    POINT Bar{(Whole.left + Whole.right) / 2, (S.UpperRect.bottom + S.LowerRect.top) / 2};
    TProcessDriver::Drag(Bar, POINT{Bar.x, Whole.top + 2});
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return OuterSplit(Main).UpperRect.bottom < Bar.y - 200; }, 5000));
    S = Settled(Main);
    EXPECT_GE(EditorHeight(S), 80) << "the drag took the editor away";
    ASSERT_TRUE(Close(Main)) << Boxes();

    Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) != 0; }, 10000))
        << "the window comes back maximised";
    S = Settled(Main);
    EXPECT_GE(EditorHeight(S), 80);
    Screenshot(Main, Shots / "main_restarted_maximised.png");

    // Restored, the window takes its normal bounds, and the results pane stored for the maximised
    // window is cut to leave the editor its room.
    TProcessDriver::Click(FramePoint(Main, HTMAXBUTTON));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsZoomed(Main) == 0; }, 10000));
    S = Settled(Main);
    Again = Bounds(Main);
    EXPECT_TRUE(EqualRect(&Again, &Normal));
    EXPECT_GE(EditorHeight(S), 80);
    EXPECT_GE(S.LowerRect.top - S.UpperRect.bottom, 4) << "a bar too thin to take";
    Screenshot(Main, Shots / "main_restarted_restored.png");
}

} // namespace

// The first minute of a user, against the real zel.exe: start it on a page with known faults from
// an installed program folder, edit, validate, walk the messages, save, close. Everything is done
// from outside, through the windows the program shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MainRoadFixture.h"
#include "engine/tests/LockHolderProcess.h"

namespace {

using namespace MainRoadSupport;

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
    fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_NE(Memo, nullptr);
    ASSERT_NE(Status, nullptr);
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
    WriteFile(Page, kPage);
    HWND Main = StartOn(Page);
    ASSERT_NE(Main, nullptr) << Boxes();
    HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
    HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
    ASSERT_NE(Memo, nullptr);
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

// Every shown window of Main has painted all it was asked to repaint, and the program is idle.
bool PaintedAll(HWND Main) {
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored);
    return TProcessDriver::NothingToPaint(Main);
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

} // namespace

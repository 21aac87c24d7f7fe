// The first minute of a user, against the real zel.exe: start it on a page with known faults from
// an installed program folder, edit, validate, walk the messages, save, close. Everything is done
// from outside, through the windows the program shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>

#include "MainRoadFixture.h"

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
    TProcessDriver::SendChord(Main, {VK_MENU, VK_DOWN});
    int After = (Unknown + 1) % Rows;
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == After; }, 10000))
        << Driver.ListSelected(List);
    TProcessDriver::SendChord(Main, {VK_MENU, VK_UP});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListSelected(List) == Unknown; }, 10000))
        << Driver.ListSelected(List);

    // The results pane offers the Messages sheet alone, and what shows there is the list itself:
    // the window under the middle of the list's rectangle belongs to the list.
    HWND Pages = PagesHolding(Main, List);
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
    // The picture is taken once the program has painted what the last selection changed and the
    // screen shows it.
    TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
    int ShotW, ShotH;
    const std::vector<uint8_t> Shot = SteadyPixels(Main, ShotW, ShotH);
    if (!Shot.empty())
        SavePng(Shot, ShotW, ShotH, Shots / "main_road.png");

    // 5. Save: the edit and, byte for byte, the rest with its line ends.
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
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

} // namespace

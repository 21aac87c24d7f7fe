// A press of the mouse that brings the real zel.exe back from another program, while a box opens
// from that coming back with the button still down: the box takes the button's release, and the
// editor must not go on as if the button were held. What counts is the bytes saved and where the
// main window stands.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

// A window of a program other than the editor (this test's own), where the user works while
// another program changes the page. A thread of its own answers its messages.
class TOtherWindow {
public:
    explicit TOtherWindow(RECT At) {
        HANDLE Ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        FThread = std::thread([this, At, Ready] {
            FThreadId = GetCurrentThreadId();
            FWnd = CreateWindowExA(0, "STATIC", "Another Program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, At.left,
                                   At.top, At.right - At.left, At.bottom - At.top, nullptr, nullptr, nullptr,
                                   nullptr);
            SetEvent(Ready);
            MSG M;
            while (GetMessageA(&M, nullptr, 0, 0) > 0) {
                TranslateMessage(&M);
                DispatchMessageA(&M);
            }
            if (FWnd)
                DestroyWindow(FWnd);
        });
        WaitForSingleObject(Ready, 10000);
        CloseHandle(Ready);
    }
    ~TOtherWindow() {
        PostThreadMessageA(FThreadId, WM_QUIT, 0, 0);
        FThread.join();
    }
    TOtherWindow(const TOtherWindow&) = delete;
    TOtherWindow& operator=(const TOtherWindow&) = delete;

    // The user works here: true once it is the window in front.
    bool InFront() {
        SetForegroundWindow(FWnd);
        return FWnd && TProcessDriver::WaitUntil([&] { return StillInFront(); }, 5000);
    }
    bool StillInFront() const { return FWnd && GetForegroundWindow() == FWnd; }

private:
    std::thread FThread;
    DWORD FThreadId = 0;
    HWND FWnd = nullptr;
};

// Whether Got is Text with the one character C put in somewhere.
bool OneAdded(const std::string& Got, const std::string& Text, char C) {
    if (Got.size() != Text.size() + 1)
        return false;
    const size_t At = size_t(std::mismatch(Text.begin(), Text.end(), Got.begin()).second - Got.begin());
    return Got[At] == C && Got.compare(At + 1, std::string::npos, Text, At) == 0;
}

POINT Center(HWND Wnd) {
    RECT R{};
    GetWindowRect(Wnd, &R);
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

class PressRoad : public EditorRoad {
protected:
    void SetUp() override {
        EditorRoad::SetUp();
        // The boxes are the platform's own, answered with keys and clicks.
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }
    // The editor on a copy of a page of apache2-doc's manual; Text is the screen rectangle of its
    // text, Press a point on a word near its top.
    void StartOnTheManualPage() {
        Real = ReadFile("/usr/share/doc/apache2-doc/manual/en/bind.html");
        ASSERT_GT(Real.size(), 4000u) << "the page is missing";
        Page = Work / "bind.html";
        ASSERT_TRUE(StartEditing(Page, Real));
        // The editor's start ends with its tool windows, which come forward as they show: the user
        // goes to the other program only after that, or its coming forward is the editor's own.
        for (const char* Tool : {"Tag Inserter", "CSS Inserter"})
            ASSERT_TRUE(Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Tool; }, 30000))
                << Tool << " did not show";
        Settle(Main);
        GetWindowRect(Memo, &Text);
        Press = POINT{Text.left + 160, Text.top + 50};
    }
    // Another program writes Bytes as the page while the user is in Other; the user comes back with
    // the left button pressed at At. The question about the change opens while the button is
    // down, and the button is released while it shows. The box, or null when none opened.
    HWND ComeBackWithAPress(TOtherWindow& Other, const std::string& Bytes, POINT At) {
        // The editor has seen itself go behind before the page changes: once it has taken its
        // messages, the other window is still the one in front.
        bool Behind = false;
        for (int Try = 0; Try < 3 && !Behind; ++Try) {
            Behind = Other.InFront();
            Settle(Main);
            Behind = Behind && Other.StillInFront();
        }
        EXPECT_TRUE(Behind) << "the other window does not stay in front";
        if (!Behind)
            return nullptr;
        // A press that lands on the other window brings nothing back, and no question comes.
        DWORD Editor = 0, Under = 0;
        GetWindowThreadProcessId(Main, &Editor);
        GetWindowThreadProcessId(WindowFromPoint(At), &Under);
        EXPECT_EQ(Under, Editor) << "the point (" << At.x << "," << At.y << ") shows no window of the editor";
        if (Under != Editor)
            return nullptr;
        WriteFile(Page, Bytes);
        TProcessDriver::MoveMouse(At);
        TProcessDriver::LeftButton(true);
        const HWND Box = Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string& Class) {
                return Class == "#32770" && Caption == "Orvalent: Reload?";
            },
            10000);
        TProcessDriver::LeftButton(false);
        if (!Box) {
            char Caption[256] = "";
            GetWindowTextA(GetForegroundWindow(), Caption, sizeof Caption);
            ADD_FAILURE() << "no question came; the window in front is \"" << Caption << "\"";
        }
        return Box;
    }
    // The mouse goes on from From, with no button down, a step at a time as a hand moves it.
    static void MoveOn(POINT From, int Dx, int Dy) {
        for (int Step = 1; Step <= 8; ++Step) {
            Sleep(30);
            TProcessDriver::MoveMouse(POINT{From.x + Dx * Step / 8, From.y + Dy * Step / 8});
        }
    }
    // The window where the user works stands below and to the right of the press, clear of it
    // and of the title bar.
    RECT OtherPlace() const { return RECT{Press.x + 60, Press.y + 60, Press.x + 360, Press.y + 240}; }
    std::string Real;
    fs::path Page;
    RECT Text{};
    POINT Press{};
};

// Another program changes the open page while the user is in another window; the user comes back
// by pressing the left button in the editor's text, and "Reload?" opens while the button is down.
// The button is released; Yes is answered with Enter, and the next time with a click on the box's
// button. Then the mouse moves over the text with no button down: it selects nothing, so the
// letter typed next goes in and replaces nothing, and Ctrl+S saves the other program's page with
// that letter added. Pressed on the title bar instead, the main window stays where it is when the
// mouse moves on.
TEST_F(PressRoad, ABoxOpenedByAPressFromAnotherWindowLeavesTheMouseAtRest) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheManualPage());
    TOtherWindow Other(OtherPlace());
    std::string Theirs = Real;
    for (const bool ByClick : {false, true}) {
        SCOPED_TRACE(ByClick ? "Yes clicked" : "Yes by Enter");
        Theirs =
            "<!-- written by another program " + std::string(ByClick ? "again" : "first") + " -->\n" + Theirs;
        const HWND Box = ComeBackWithAPress(Other, Theirs, Press);
        ASSERT_NE(Box, nullptr);
        if (ByClick)
            TProcessDriver::Click(Center(GetDlgItem(Box, IDYES)));
        else
            TProcessDriver::SendKey(Box, VK_RETURN);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Box); }, 10000));
        Settle(Main);
        MoveOn(Press, 220, 160);
        Settle(Main);
        ASSERT_TRUE(InFront());
        ASSERT_TRUE(SendText("Z"));
        Settle(Main);
        SendKeys({{'S', kmCtrl}});
        TProcessDriver::WaitUntil([&] { return ReadFile(Page) != Theirs; }, 10000);
        // The save is over only when the editor has taken the saved file's time, after its bytes
        // are in place; the next change on disk must come after that to be one.
        Settle(Main);
        const std::string Saved = ReadFile(Page);
        ASSERT_TRUE(OneAdded(Saved, Theirs, 'Z')) << Difference(Saved, Theirs);
        Theirs = Saved;
    }

    // The title bar: the platform's move of the window ends with the press.
    RECT Before{}, After{};
    GetWindowRect(Main, &Before);
    const POINT Caption = FramePoint(Main, HTCAPTION);
    ASSERT_GE(Caption.x, 0);
    Theirs = "<!-- written by another program once more -->\n" + Theirs;
    const HWND Box = ComeBackWithAPress(Other, Theirs, Caption);
    ASSERT_NE(Box, nullptr);
    TProcessDriver::SendKey(Box, VK_RETURN);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Box); }, 10000));
    Settle(Main);
    MoveOn(Caption, -200, 150);
    Settle(Main);
    GetWindowRect(Main, &After);
    EXPECT_TRUE(EqualRect(&Before, &After)) << "the window moved from (" << Before.left << "," << Before.top
                                            << ") to (" << After.left << "," << After.top << ")";
    Screenshot(GetDesktopWindow(), ShotFolder() / "press_from_another_window.png");
}

// A double click of the user's own, both presses read by the text, marks the word under the mouse:
// the letter typed next replaces that word and nothing else.
TEST_F(PressRoad, ADoubleClickInTheTextMarksTheWordUnderTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheManualPage());
    TProcessDriver::Click(Press);
    TProcessDriver::Click(Press);
    Settle(Main);
    ASSERT_TRUE(SendText("Z"));
    Settle(Main);
    SendKeys({{'S', kmCtrl}});
    TProcessDriver::WaitUntil([&] { return ReadFile(Page) != Real; }, 10000);
    const std::string Saved = ReadFile(Page);
    ASSERT_LT(Saved.size(), Real.size()) << Difference(Saved, Real);
    const size_t From = size_t(std::mismatch(Real.begin(), Real.end(), Saved.begin()).first - Real.begin());
    const size_t To = Real.size() - (Saved.size() - From - 1);
    ASSERT_EQ(Saved[From], 'Z');
    EXPECT_EQ(Saved.compare(From + 1, std::string::npos, Real, To), 0) << Difference(Saved, Real);
    const auto InWord = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; };
    const std::string Word = Real.substr(From, To - From);
    EXPECT_GE(Word.size(), 2u) << "replaced \"" << Word << "\"";
    EXPECT_TRUE(std::all_of(Word.begin(), Word.end(), InWord)) << "replaced \"" << Word << "\"";
    EXPECT_FALSE(From > 0 && InWord(Real[From - 1])) << "replaced \"" << Word << "\"";
    EXPECT_FALSE(To < Real.size() && InWord(Real[To])) << "replaced \"" << Word << "\"";
}

} // namespace

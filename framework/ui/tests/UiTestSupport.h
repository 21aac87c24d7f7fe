#pragma once
// Shared set-up for the window tests: one application and screen for the run, a message-box seam
// that records instead of showing, and helpers that post real input to real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/Dialogs.h"
#include "framework/ui/Forms.h"

// Copies the client area of a shown form, as the screen shows it.
void CaptureClient(TCustomForm& Form, TBitmap& Shot);
// The text a tab control shows on one of its tabs, as characters.
std::wstring ShownTabText(HWND Tabs, int Index);
// The folder beside the test programs where screenshots for people to look at are kept.
std::string TestOutputFolder(const std::string& Name = "framework_ui");

// Sets the system's wheel scroll lines (WHEEL_PAGESCROLL: a screen per notch) for its lifetime and
// gives the old setting back.
class TWheelScrollLinesScope {
public:
    explicit TWheelScrollLinesScope(UINT Lines) {
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &FSaved, 0);
        SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, Lines, nullptr, 0);
    }
    ~TWheelScrollLinesScope() { SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, FSaved, nullptr, 0); }
    TWheelScrollLinesScope(const TWheelScrollLinesScope&) = delete;
    TWheelScrollLinesScope& operator=(const TWheelScrollLinesScope&) = delete;

private:
    UINT FSaved = 3;
};

// Mouse messages posted by a test read as the input queue's own do: as each is taken from the
// queue, the thread's state of the left button becomes the one it reports, so that a control asking
// whether the button is still down hears what a person's hand would have told it. A message sent
// (not posted) changes nothing, as a press read only after its release does not.
class TPostedMouseInput {
public:
    TPostedMouseInput();
    ~TPostedMouseInput();
    TPostedMouseInput(const TPostedMouseInput&) = delete;
    TPostedMouseInput& operator=(const TPostedMouseInput&) = delete;

private:
    HHOOK FHook;
};

struct TRecordedBox {
    std::string Text, Caption;
    UINT Flags;
    // The buttons offered, also those the platform box lacks.
    TMsgDlgButtons Buttons = 0;
    HWND Owner = nullptr;
    // The text as the box shows it.
    std::wstring Shown{};
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Posts a key press (down and up) to Wnd, as the keyboard would.
    static void PostKey(HWND Wnd, WORD Key);
    // Posts typed characters.
    static void PostChars(HWND Wnd, const std::string& Text);
    // Clicks the middle of Control with the left button through the platform's mouse input; false
    // when the platform refused the input.
    static bool ClickOn(TControl* Control);
    // Moves the platform's mouse to a client point of Control, with button flags of SendInput
    // (MOUSEEVENTF_LEFTDOWN ...) if any, and handles what that brings.
    static void MouseAt(TControl* Control, int X, int Y, DWORD ButtonFlags = 0);
    // Handles queued messages until Done says so or the time runs out (no endless wait).
    static bool PumpUntil(const std::function<bool()>& Done, int Milliseconds = 3000);
    // A folder of its own for files the test writes; removed afterwards unless keep-output is asked.
    std::string OutputDir();

    std::vector<TRecordedBox> Boxes;
    int BoxAnswer = IDOK;

private:
    TMessageRequestFunc FSavedBox;
    std::string FOutputDir;
};

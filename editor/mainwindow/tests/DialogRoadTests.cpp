// The real zel.exe's dialogs driven with real keys and clicks, their boxes shown by the system (no
// box log): a box opened from a dialog belongs to that dialog, and once it is closed the dialog has
// the keyboard again, above the main window it keeps disabled; Ctrl+Tab steps a tabbed dialog's
// pages; the page's commands reach the page from a pane that holds no text.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "MainRoadFixture.h"

namespace {

using namespace MainRoadSupport;

POINT Middle(HWND Wnd) {
    RECT R;
    GetWindowRect(Wnd, &R);
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// True when Upper stands above Lower in the system's order of windows.
bool Above(HWND Upper, HWND Lower) {
    for (HWND W = GetWindow(Upper, GW_HWNDNEXT); W; W = GetWindow(W, GW_HWNDNEXT))
        if (W == Lower)
            return true;
    return false;
}

// A dialog by its caption, and the key (with a modifier, or 0) that opens it from the main window.
struct TDialog {
    const char* Caption;
    WORD Modifier, Key;
    void Open(HWND Main) const {
        if (Modifier)
            TProcessDriver::SendChord(Main, {Modifier, Key});
        else
            TProcessDriver::SendChord(Main, {Key});
    }
};
const TDialog kEditorOptions{"ZEL Orvalent Integrated Editor Options", 0, VK_F4};
const TDialog kEngineOptions{"Validator Engine Options (Validator/Logging/Tools/Network)", VK_CONTROL, VK_F4};
const TDialog kFind{"Find Text", VK_CONTROL, 'F'};
const TDialog kDropTool{"Drag and Drop Default Tool Select", VK_CONTROL, VK_F3};

class DialogRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // The system's own boxes, as a person meets them, after the first start's questions.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
    }
    HWND WaitForCaption(const std::string& Caption, DWORD Wait = 10000) {
        return Driver.WaitForTopWindow([&](const std::string& C, const std::string&) { return C == Caption; },
                                       Wait);
    }
    // The dialog has the keyboard, stands above Main, and Main waits disabled under it.
    ::testing::AssertionResult DialogInFront(HWND Dialog, HWND Main) {
        if (!TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Dialog; }, 5000))
            return ::testing::AssertionFailure()
                   << "the foreground window is \"" << TProcessDriver::Caption(GetForegroundWindow()) << "\"";
        if (!IsWindowEnabled(Dialog) || IsWindowEnabled(Main))
            return ::testing::AssertionFailure()
                   << "the dialog is " << (IsWindowEnabled(Dialog) ? "" : "not ")
                   << "enabled, the main window " << (IsWindowEnabled(Main) ? "" : "not ") << "enabled";
        if (!Above(Dialog, Main))
            return ::testing::AssertionFailure() << "the main window stands above the dialog";
        return ::testing::AssertionSuccess();
    }
};

// Each dialog's Help, where no help page is installed, and the engine options' Save: the box comes
// up owned by the dialog; OK on it gives the dialog the keyboard back with the main window still
// disabled under it, and Esc then closes the dialog and gives the main window back.
TEST_F(DialogRoad, ABoxFromADialogBelongsToItAndGivesItTheKeyboardBack) {
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr);
    struct TCase {
        const TDialog& Dialog;
        const char* Button;
        const char* Box;
    };
    const TCase Cases[] = {
        {kEditorOptions, "Help", "Orvalent: Could Not Open Document"},
        {kEngineOptions, "Help", "Orvalent: Could Not Open Document"},
        {kEngineOptions, "Save", "Orvalent: Success"},
        {kFind, "Help", "Orvalent: Could Not Open Document"},
        {kDropTool, "Help", "Orvalent: Could Not Open Document"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Dialog.Caption) + ", " + C.Button);
        C.Dialog.Open(E.Main);
        const HWND Dialog = WaitForCaption(C.Dialog.Caption);
        ASSERT_NE(Dialog, nullptr);
        const HWND Button = TProcessDriver::ChildCaptioned(Dialog, C.Button);
        ASSERT_NE(Button, nullptr);
        TProcessDriver::Click(Middle(Button));
        const HWND Box = WaitForCaption(C.Box);
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(GetWindow(Box, GW_OWNER), Dialog)
            << "owned by \"" << TProcessDriver::Caption(GetWindow(Box, GW_OWNER)) << "\"";
        TProcessDriver::WaitUntil([&] { return PaintedAll(Box); }, 5000);
        Screenshot(GetDesktopWindow(), ShotFolder() / (std::string("dialog_box_") + C.Button + "_" +
                                                       std::to_string(&C - Cases) + ".png"));
        TProcessDriver::SendKey(Box, VK_RETURN);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Box); }, 5000));
        // Save closes its dialog after its box.
        if (std::string(C.Button) != "Save") {
            EXPECT_TRUE(DialogInFront(Dialog, E.Main));
            SendKeys({{VK_ESCAPE}});
        }
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 5000));
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return IsWindowEnabled(E.Main) && GetForegroundWindow() == E.Main; }, 5000))
            << "after the dialog, \"" << TProcessDriver::Caption(GetForegroundWindow()) << "\" is in front";
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab step the pages of the two tabbed option dialogs, wrapping round over
// the tabs they show.
TEST_F(DialogRoad, CtrlTabStepsTheTabbedDialogsPages) {
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr);
    for (const TDialog* C : {&kEditorOptions, &kEngineOptions}) {
        SCOPED_TRACE(C->Caption);
        C->Open(E.Main);
        const HWND Dialog = WaitForCaption(C->Caption);
        ASSERT_NE(Dialog, nullptr);
        HWND Tabs = TProcessDriver::LargestChild(Dialog, "TPageControl");
        if (!Tabs)
            Tabs = TProcessDriver::LargestChild(Dialog, WC_TABCONTROLA);
        ASSERT_NE(Tabs, nullptr);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Dialog; }, 5000));
        const int Count = static_cast<int>(SendMessageA(Tabs, TCM_GETITEMCOUNT, 0, 0));
        ASSERT_GE(Count, 3);
        const auto Selected = [&] { return static_cast<int>(SendMessageA(Tabs, TCM_GETCURSEL, 0, 0)); };
        const int First = Selected();
        const auto Steps = [&](std::initializer_list<WORD> Chord, int Wanted) {
            ::SendChord(Chord);
            return TProcessDriver::WaitUntil([&] { return Selected() == Wanted; }, 5000);
        };
        EXPECT_TRUE(Steps({VK_CONTROL, VK_TAB}, (First + 1) % Count)) << Selected();
        EXPECT_TRUE(Steps({VK_CONTROL, VK_SHIFT, VK_TAB}, First)) << Selected();
        for (int I = 1; I <= Count; ++I)
            ASSERT_TRUE(Steps({VK_CONTROL, VK_SHIFT, VK_TAB}, ((First - I) % Count + Count) % Count))
                << "step " << I << ": " << Selected();
        Screenshot(Dialog, ShotFolder() / (std::string("dialog_ctrl_tab_") +
                                           (C == &kEditorOptions ? "editor" : "engine") + ".png"));
        SendKeys({{VK_ESCAPE}});
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 5000));
    }
}

// With the resource window's file list holding the keyboard, Find, Replace (Ctrl+F, Ctrl+R, and
// Search > Find... from the menu bar's keys) open their dialogs on the page, and Ctrl+Z undoes the
// page's last edit, as from the tool windows.
TEST_F(DialogRoad, ThePagesCommandsReachItFromTheFileList) {
    SetRegistryWord(LayoutKey(), "Flags40", 0x2FC2038Fu | 0x10u);
    const TEditor E = OpenOn(Work / "page.html", kPage);
    ASSERT_NE(E.Main, nullptr);
    ASSERT_TRUE(E.Memo && E.Status);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return PaintedAll(E.Main); }, 10000));
    TProcessDriver::SendText(E.Memo, L"x");
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000));
    const HWND List = TProcessDriver::LargestChild(E.Main, "TNVShellList");
    ASSERT_NE(List, nullptr);
    const auto InList = [&] {
        const HWND Focus = FocusOf(E.Main);
        return Focus == List || IsChild(List, Focus);
    };
    const auto FocusList = [&] {
        if (!InList())
            TProcessDriver::Click(Middle(List));
        return TProcessDriver::WaitUntil(InList, 5000);
    };
    struct TCase {
        const char* Name;
        std::function<void()> Press;
        const char* Dialog;
    };
    const TCase Cases[] = {
        {"Ctrl+F",
         [&] {
             TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'F'});
         },
         "Find Text"},
        {"Ctrl+R",
         [&] {
             TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'R'});
         },
         "Replace Text"},
        {"Search > Find...",
         [&] {
             TProcessDriver::SendChord(E.Main, {VK_MENU, 'S'});
             TProcessDriver::Type("F");
         },
         "Find Text"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(FocusList());
        C.Press();
        const HWND Dialog = WaitForCaption(C.Dialog);
        ASSERT_NE(Dialog, nullptr) << "\"" << TProcessDriver::Caption(GetForegroundWindow())
                                   << "\" is in front";
        TProcessDriver::WaitUntil([&] { return PaintedAll(Dialog); }, 5000);
        if (&C == Cases)
            Screenshot(GetDesktopWindow(), ShotFolder() / "find_from_the_file_list.png");
        SendKeys({{VK_ESCAPE}});
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 5000));
    }
    ASSERT_TRUE(FocusList());
    TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'Z'});
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) != "CHANGED"; }, 10000))
        << Driver.StatusText(E.Status, 2);
    EXPECT_TRUE(InList()) << "the keyboard stays in the file list";
}

} // namespace

// The memo and the mouse, driven by posted mouse messages on real windows: clicks, drag selection
// with the timer, multiple clicks, block drags inside and between memos, hot strings, the gutter
// and the context menu.
#include <gtest/gtest.h>

#include <windowsx.h>

#include <cstring>
#include <functional>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "controls/memo/Memo.h"
#include "framework/core/ShellExec.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Menus.h"
#include "framework/ui/MessageBox.h"

namespace {

// A popup menu that records where it would open instead of tracking (which would wait for a click).
class TRecordingMenu : public TPopupMenu {
public:
    explicit TRecordingMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
    void Popup(int X, int Y) override { Shown.push_back(POINT{X, Y}); }
    std::vector<POINT> Shown;
};

// Holds a key down in the thread's keyboard state for the length of a scope.
class TKeyHeld {
public:
    explicit TKeyHeld(BYTE Key) : FKey(Key) {
        GetKeyboardState(FSaved);
        BYTE Keys[256];
        std::copy(std::begin(FSaved), std::end(FSaved), Keys);
        Keys[FKey] |= 0x80;
        SetKeyboardState(Keys);
    }
    ~TKeyHeld() { SetKeyboardState(FSaved); }

private:
    BYTE FKey;
    BYTE FSaved[256];
};

class MemoMouse : public UiTest {
protected:
    static void SetUpTestSuite() { InitMemoUnit(); }
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 560, 300);
        A = MakeMemo(0);
        B = MakeMemo(280);
    }
    THSMemo* MakeMemo(int Left) {
        auto* M = new THSMemo(Form.get());
        M->SetParent(Form.get());
        M->SetBounds(Left, 0, 260, 240);
        M->SetBorderStyle(TBorderStyle::bsNone);
        M->SetFixedMetrics(8, 16);
        M->SetOptions(moThumbTracking);
        M->GetSource()->SetUndoLimit(100);
        return M;
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    void Show() {
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
        A->SetFocus();
        Settle();
    }
    static void Settle() {
        PumpUntil([] { return false; }, 30);
    }
    // The client point in the middle-left of a character cell of memo M.
    static POINT Cell(THSMemo* M, int Col, int Row) {
        const POINT P = M->TextToPixelPoint(POINT{Col, Row});
        return POINT{P.x + 2, P.y + 8};
    }
    static void Post(THSMemo* M, UINT Msg, WPARAM Flags, POINT P) {
        PostMessageA(M->Handle(), Msg, Flags, MAKELPARAM(WORD(SHORT(P.x)), WORD(SHORT(P.y))));
    }
    static void Click(THSMemo* M, POINT P, WPARAM Flags = 0) {
        Post(M, WM_LBUTTONDOWN, MK_LBUTTON | Flags, P);
        Post(M, WM_LBUTTONUP, Flags, P);
        Settle();
    }
    static void Drag(THSMemo* M, POINT From, POINT To, WPARAM Flags = 0) {
        Post(M, WM_LBUTTONDOWN, MK_LBUTTON | Flags, From);
        Post(M, WM_MOUSEMOVE, MK_LBUTTON | Flags, To);
        Post(M, WM_LBUTTONUP, Flags, To);
        Settle();
    }
    static void Tick(THSMemo* M, int Times = 1) {
        for (int I = 0; I < Times; ++I)
            PostMessageA(M->Handle(), WM_TIMER, kMemoSelTimer, 0);
        Settle();
    }
    // A point of memo To's client area in memo From's client coordinates.
    static POINT Across(THSMemo* From, THSMemo* To, POINT P) {
        ::ClientToScreen(To->Handle(), &P);
        ::ScreenToClient(From->Handle(), &P);
        return P;
    }
    TPostedMouseInput MouseInput;
    std::unique_ptr<TForm> Form;
    THSMemo* A = nullptr;
    THSMemo* B = nullptr;
};

TEST_F(MemoMouse, AClickPlacesTheCaretAndADragSelects) {
    A->SetText("alpha beta gamma\r\nsecond line here\r\nthird");
    Show();
    Click(A, Cell(A, 6, 0));
    EXPECT_EQ(A->CaretChar(), 6);
    EXPECT_EQ(A->CaretLine(), 0);
    // Right of the line's end the caret stays where the mouse is, beyond-file-end or not.
    ASSERT_FALSE(A->GetSource()->HasOption(soBeyondFileEnd));
    Click(A, Cell(A, 20, 2));
    EXPECT_EQ(A->CaretChar(), 20);
    EXPECT_EQ(A->CaretLine(), 2);
    EXPECT_FALSE(A->GetSource()->HasOption(soBeyondFileEnd));

    Drag(A, Cell(A, 6, 0), Cell(A, 3, 1));
    EXPECT_EQ(A->GetSource()->SelectionType(), stStreamSel);
    EXPECT_EQ(A->GetSelText(), "beta gamma\r\nsec");
    EXPECT_EQ(A->MouseState(), msmIdle);
    // Shift extends from the caret to the new point.
    Click(A, Cell(A, 5, 2), MK_SHIFT);
    EXPECT_EQ(A->GetSelText(), "beta gamma\r\nsecond line here\r\nthird");
    // A plain click drops the selection.
    Click(A, Cell(A, 1, 1));
    EXPECT_EQ(A->GetSource()->SelectionType(), stNotSelected);
}

TEST_F(MemoMouse, DoubleAndTripleClicksSelectWordsAndLines) {
    struct Case {
        const char* Name;
        TMemoOptions Options;
        bool Triple;
        int ThirdCol; // column of the third press
        const char* Selected;
    } Cases[] = {
        {"double click marks the word", moThumbTracking, false, 0, "beta"},
        {"double click with moDblClickLine marks the line", moThumbTracking | moDblClickLine, false, 0,
         "alpha beta gamma\r\n"},
        {"triple click marks the line", moThumbTracking | moTripleClick, true, 8, "alpha beta gamma\r\n"},
        {"triple click needs moTripleClick", moThumbTracking, true, 8, ""},
        {"the third press must stay in the double-click rectangle", moThumbTracking | moTripleClick, true, 14,
         ""},
    };
    A->SetText("alpha beta gamma\r\nnext");
    Show();
    for (const Case& C : Cases) {
        A->SetOptions(C.Options);
        A->GetSource()->ClearSelection();
        const POINT P = Cell(A, 8, 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON, P);
        Post(A, WM_LBUTTONUP, 0, P);
        Post(A, WM_LBUTTONDBLCLK, MK_LBUTTON, P);
        Post(A, WM_LBUTTONUP, 0, P);
        if (C.Triple) {
            const POINT Q = Cell(A, C.ThirdCol, 0);
            Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Q);
            Post(A, WM_LBUTTONUP, 0, Q);
        }
        Settle();
        EXPECT_EQ(A->GetSelText(), C.Selected) << C.Name;
        EXPECT_EQ(A->MouseState(), msmIdle) << C.Name;
    }
}

TEST_F(MemoMouse, AltSwitchesToColumnsAndTheTimerScrollsWhileTheMouseRestsOutside) {
    std::string Text;
    for (int I = 0; I < 100; ++I)
        Text += (I ? "\r\n" : "") + std::string("line ") + std::to_string(I) + " text";
    A->SetText(Text);
    Show();
    Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 1, 1));
    Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 4, 3));
    Settle();
    EXPECT_EQ(A->MouseState(), msmSelecting);
    EXPECT_EQ(A->GetSource()->SelectionType(), stStreamSel);
    {
        TKeyHeld Alt(VK_MENU);
        Tick(A);
        EXPECT_EQ(A->GetSource()->SelectionType(), stBlockSel);
        // A column block includes its end column.
        EXPECT_EQ(A->GetSelText(), "ine \r\nine \r\nine ");
    }
    Tick(A);
    EXPECT_EQ(A->GetSource()->SelectionType(), stStreamSel);

    // Below the window every tick moves the caret one row further and the view follows.
    RECT R{};
    GetClientRect(A->Handle(), &R);
    Post(A, WM_MOUSEMOVE, MK_LBUTTON, POINT{20, R.bottom + 10});
    Tick(A, 10);
    const int32_t Down = A->WinLine();
    EXPECT_GT(Down, 5);
    EXPECT_GT(A->CaretLine(), 20);
    EXPECT_TRUE(A->IsPointVisible(A->GetCaretPoint()));
    EXPECT_EQ(A->GetSource()->BlockBegin().Line, 1);
    // Above it the text scrolls back.
    Post(A, WM_MOUSEMOVE, MK_LBUTTON, POINT{20, -10});
    Tick(A, 4);
    EXPECT_LT(A->WinLine(), Down);
    Post(A, WM_LBUTTONUP, 0, POINT{20, -10});
    Settle();
    EXPECT_EQ(A->MouseState(), msmIdle);
    EXPECT_NE(A->GetSource()->SelectionType(), stNotSelected);
    // Stopped: more ticks change nothing.
    const int32_t Line = A->CaretLine();
    Tick(A, 3);
    EXPECT_EQ(A->CaretLine(), Line);
}

// Another window takes the mouse while its button is down: the platform tells the active window
// (WM_CANCELMODE), or the memo loses the capture. The selecting or the block drag ends where it
// stood, as a release would end it: the selection made so far stays, the block is not moved, the
// capture goes, the timer and a later mouse move change nothing, and the button's late release is
// no click that drops the selection.
TEST_F(MemoMouse, AWindowThatTakesTheMouseEndsTheSelectingAndTheDrag) {
    struct Case {
        const char* Name;
        bool BlockDrag;
        bool ByCapture; // another window captures the mouse; else the form hears WM_CANCELMODE
    } Cases[] = {
        {"selecting, a box", false, false},
        {"selecting, another window captures", false, true},
        {"block drag, a box", true, false},
        {"block drag, another window captures", true, true},
    };
    const std::string Text = "alpha beta gamma\r\nsecond line here\r\nthird";
    Show();
    for (const Case& C : Cases) {
        A->SetText(Text);
        A->SetFocus();
        Settle();
        if (C.BlockDrag) {
            A->GetSource()->JumpTo(10, 0);
            A->GetSource()->SetSelection(stStreamSel, 6, 0, 10, 0);
            Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 7, 0));
            Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 2, 1));
        } else {
            Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 6, 0));
            Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 3, 1));
        }
        Settle();
        ASSERT_EQ(A->MouseState(), C.BlockDrag ? msmDragging : msmSelecting) << C.Name;
        ASSERT_EQ(GetCapture(), A->Handle()) << C.Name;
        if (C.ByCapture) {
            SetCapture(B->Handle());
            ReleaseCapture();
        } else {
            SendMessageA(Form->Handle(), WM_CANCELMODE, 0, 0);
        }
        EXPECT_EQ(A->MouseState(), msmIdle) << C.Name;
        EXPECT_NE(GetCapture(), A->Handle()) << C.Name;
        EXPECT_EQ(A->DragShowCursor(), crDefault) << C.Name;
        // The mouse goes on and the button comes up over the text; nothing follows it.
        Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 2, 2));
        Tick(A, 3);
        Post(A, WM_LBUTTONUP, 0, Cell(A, 2, 2));
        Settle();
        EXPECT_EQ(A->GetText(), Text) << C.Name;
        EXPECT_EQ(A->GetSelText(), C.BlockDrag ? "beta" : "beta gamma\r\nsec") << C.Name;
        EXPECT_EQ(A->MouseState(), msmIdle) << C.Name;
    }
}

// A box that opens while the memo takes the focus for a press (the program asks whether to reload
// a page changed on disk) takes the mouse, and the button's release with it; it is answered while
// the button is still down. The press ends there: no selecting follows, the memo holds no capture,
// and the keys move the caret where they should and it stays there.
TEST_F(MemoMouse, ABoxOpenedInsideAPressLeavesTheMouseAtRest) {
    const std::string Reloaded = "line zero\r\nline one\r\nline two\r\nline three";
    A->SetText("old text");
    Show();
    B->SetFocus();
    Settle();
    int Asked = 0;
    A->OnEnter = [&](TObject*) {
        if (Asked++ == 0 && ShowMessageBox("Reload?", "Reload?", MB_YESNO) == IDYES)
            A->SetText(Reloaded);
    };
    BoxAnswer = IDYES;
    Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 5, 2));
    Settle();
    ASSERT_EQ(Boxes.size(), 1u);
    ASSERT_EQ(A->GetText(), Reloaded);
    EXPECT_EQ(GetFocus(), A->Handle());
    EXPECT_EQ(A->MouseState(), msmIdle);
    EXPECT_NE(GetCapture(), A->Handle());
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}, {VK_DOWN}}));
    PumpUntil([&] { return A->CaretLine() == 1; }, 1500);
    // Time for the selection timer to bring the caret back to the mouse, had it run on.
    Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 5, 2));
    Tick(A, 3);
    EXPECT_EQ(A->CaretLine(), 1);
    EXPECT_EQ(A->CaretChar(), 0);
    EXPECT_EQ(A->GetSource()->SelectionType(), stNotSelected);
    ASSERT_TRUE(SendKeys({{'A', kmCtrl}}));
    Tick(A, 3);
    EXPECT_EQ(A->GetSelText(), Reloaded);
    ASSERT_TRUE(SendText("Z"));
    PumpUntil([&] { return A->GetText() == "Z"; }, 1500);
    EXPECT_EQ(A->GetText(), "Z");
    A->OnEnter = nullptr;
}

// A press whose release never comes here (a box that the press's own activation opened took it)
// ends at the next move without the button down, or when the keyboard goes elsewhere: from then on
// the mouse selects and drags nothing, and the late release, should it come, changes nothing.
TEST_F(MemoMouse, APressWhoseReleaseWentElsewhereEndsThere) {
    const std::string Text = "alpha beta gamma\r\nsecond line here\r\nthird line";
    Show();
    struct Case {
        const char* Name;
        bool OnBlock;
        std::function<void()> End;
    } Cases[] = {
        {"a move without the button", false, [&] { Post(A, WM_MOUSEMOVE, 0, Cell(A, 5, 2)); }},
        {"a move without the button over a block", true, [&] { Post(A, WM_MOUSEMOVE, 0, Cell(A, 0, 1)); }},
        {"the keyboard gone to another control", false, [&] { B->SetFocus(); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        A->SetText(Text);
        A->SetFocus();
        A->GetSource()->JumpTo(10, 0);
        if (C.OnBlock)
            A->GetSource()->SetSelection(stStreamSel, 6, 0, 10, 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 7, 0));
        Settle();
        ASSERT_EQ(A->MouseState(), C.OnBlock ? msmDragging : msmSelecting);
        C.End();
        Settle();
        EXPECT_EQ(A->MouseState(), msmIdle);
        EXPECT_NE(GetCapture(), A->Handle());
        // The timer and later moves, with the button or without, take the caret nowhere.
        Tick(A, 3);
        Post(A, WM_MOUSEMOVE, 0, Cell(A, 3, 2));
        Post(A, WM_MOUSEMOVE, MK_LBUTTON, Cell(A, 4, 1));
        Tick(A, 3);
        Post(A, WM_LBUTTONUP, 0, Cell(A, 4, 1));
        Settle();
        EXPECT_EQ(A->GetText(), Text);
        EXPECT_EQ(A->CaretLine(), 0);
        EXPECT_EQ(A->CaretChar(), 7);
        EXPECT_EQ(A->GetSelText(), C.OnBlock ? "beta" : "");
    }
}

// The press that brings the program back from another one is read only after a box has run: the
// activation the press caused asked whether to reload the page, and the box read the button's
// release (and the click that answered it) first. When the memo gets the press at last the button
// is up. It places the caret and ends there: the memo holds no capture, and the selection timer, a
// turn of the wheel under the resting mouse or the late release select nothing.
TEST_F(MemoMouse, APressReadAfterItsReleaseSelectsNothing) {
    std::string Text;
    for (int Line = 0; Line < 40; ++Line)
        Text += "line " + std::to_string(Line) + " of the page\r\n";
    Show();
    struct Case {
        const char* Name;
        WPARAM Flags;
        bool OnBlock;
        const char* Selected;
    } Cases[] = {
        {"a press", 0, false, ""},
        {"a press on a block", 0, true, "of the"},
        {"a press with Shift", MK_SHIFT, false, "0 of the page\r\nline 1 of the page\r\nline 2 of"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        A->SetText(Text);
        const std::string Before = A->GetText();
        A->GetSource()->JumpTo(5, 0);
        if (C.OnBlock)
            A->GetSource()->SetSelection(stStreamSel, 7, 2, 13, 2);
        // The release went to the box (here the other memo); the press comes after it, unposted.
        Post(B, WM_LBUTTONUP, 0, Cell(B, 1, 1));
        Settle();
        ASSERT_GE(GetKeyState(VK_LBUTTON), 0);
        const POINT At = Cell(A, 9, 2);
        SendMessageA(A->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | C.Flags, MAKELPARAM(At.x, At.y));
        EXPECT_EQ(A->MouseState(), msmIdle);
        EXPECT_NE(GetCapture(), A->Handle());
        EXPECT_EQ(A->CaretLine(), 2);
        EXPECT_EQ(A->CaretChar(), 9);
        // The wheel turns the text under the mouse that rests where it pressed.
        SendMessageA(A->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        Tick(A, 3);
        Post(A, WM_LBUTTONUP, 0, Cell(A, 3, 4));
        Settle();
        EXPECT_EQ(A->GetText(), Before);
        EXPECT_EQ(A->CaretLine(), 2);
        EXPECT_EQ(A->CaretChar(), 9);
        EXPECT_EQ(A->GetSelText(), C.Selected);
    }
}

// The platform makes a double click of two presses at one point in this window, also where the
// memo read the first only after its release (the box the press's activation opened read the
// release and the click that answered it). The memo never placed the caret by that press, so the
// second is a press of its own: it marks no word, and what is typed next replaces nothing.
TEST_F(MemoMouse, ADoubleClickPairsOnlyWithAPressTheMemoReadAsOne) {
    A->SetText("alpha beta gamma\r\nnext line");
    Show();
    const POINT At = Cell(A, 8, 0);
    struct Case {
        const char* Name;
        std::function<void()> FirstPress;
        const char* Selected;
    } Cases[] = {
        {"a first press read as one", [&] { Click(A, At); }, "beta"},
        {"a first press read after its release",
         [&] {
             Post(B, WM_LBUTTONUP, 0, Cell(B, 1, 1));
             Settle();
             SendMessageA(A->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.x, At.y));
         },
         ""},
        {"no first press", [] {}, ""},
        {"a first press at another point", [&] { Click(A, Cell(A, 3, 1)); }, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        SendMessageA(A->Handle(), WM_CANCELMODE, 0, 0);
        A->GetSource()->ClearSelection();
        A->GetSource()->JumpTo(4, 1);
        C.FirstPress();
        Post(A, WM_LBUTTONDBLCLK, MK_LBUTTON, At);
        Post(A, WM_LBUTTONUP, 0, At);
        Settle();
        EXPECT_EQ(A->GetSelText(), C.Selected);
        EXPECT_EQ(A->MouseState(), msmIdle);
        if (*C.Selected)
            continue;
        EXPECT_EQ(A->CaretLine(), 0);
        EXPECT_EQ(A->CaretChar(), 8);
        PostMessageA(A->Handle(), WM_CHAR, 'Z', 0);
        Settle();
        EXPECT_EQ(A->GetText(), "alpha beZta gamma\r\nnext line");
        A->GetSource()->Undo();
    }
}

TEST_F(MemoMouse, DraggingABlockMovesItOrCopiesItWithCtrl) {
    struct Case {
        const char* Name;
        WPARAM Flags;
        TMemoOptions Options;
        const char* Text;
    } Cases[] = {
        {"move", 0, moThumbTracking, "alpha  gamma\r\nbetasecond"},
        {"copy with Ctrl", MK_CONTROL, moThumbTracking, "alpha beta gamma\r\nbetasecond"},
        {"moDisableDrag starts a new selection", 0, moThumbTracking | moDisableDrag,
         "alpha beta gamma\r\nsecond"},
    };
    Show();
    for (const Case& C : Cases) {
        A->SetOptions(C.Options);
        A->SetText("alpha beta gamma\r\nsecond");
        A->SetSelection(stStreamSel, 6, 0, 10, 0);
        A->GetSource()->JumpTo(10, 0);
        A->GetSource()->SetSelection(stStreamSel, 6, 0, 10, 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON | C.Flags, Cell(A, 7, 0));
        Settle();
        const bool Drags = !(C.Options & moDisableDrag);
        EXPECT_EQ(A->MouseState(), Drags ? msmDragging : msmSelecting) << C.Name;
        Post(A, WM_MOUSEMOVE, MK_LBUTTON | C.Flags, Cell(A, 0, 1));
        Settle();
        if (Drags) {
            EXPECT_EQ(A->DragShowCursor(), A->DragCursor()) << C.Name;
            Post(A, WM_MOUSEMOVE, MK_LBUTTON | C.Flags, Cell(A, 8, 0));
            Settle();
            EXPECT_EQ(A->DragShowCursor(), crNoDrop) << C.Name;
            Post(A, WM_MOUSEMOVE, MK_LBUTTON | C.Flags, Cell(A, 0, 1));
        }
        Post(A, WM_LBUTTONUP, C.Flags, Cell(A, 0, 1));
        Settle();
        EXPECT_EQ(A->GetText(), C.Text) << C.Name;
        EXPECT_EQ(A->DragShowCursor(), crDefault) << C.Name;
        EXPECT_EQ(A->MouseState(), msmIdle) << C.Name;
    }
    // The move is one step of undo.
    A->SetOptions(moThumbTracking);
    A->SetText("one two");
    A->GetSource()->ClearUndoBuffer();
    A->GetSource()->SetSelection(stStreamSel, 0, 0, 3, 0);
    A->GetSource()->JumpTo(3, 0);
    A->GetSource()->SetSelection(stStreamSel, 0, 0, 3, 0);
    Drag(A, Cell(A, 1, 0), Cell(A, 7, 0));
    EXPECT_EQ(A->GetText(), " twoone");
    A->Undo();
    EXPECT_EQ(A->GetText(), "one two");
}

TEST_F(MemoMouse, ABlockDroppedOnAnotherMemoMovesThereOrIsCopiedWithCtrl) {
    struct Case {
        const char* Name;
        WPARAM Flags;
        const char* Source;
        const char* Target;
    } Cases[] = {
        {"move", 0, "alpha  gamma", "xbetay"},
        {"copy with Ctrl", MK_CONTROL, "alpha beta gamma", "xbetay"},
    };
    Show();
    for (const Case& C : Cases) {
        A->SetText("alpha beta gamma");
        B->SetText("xy");
        // The drop focuses the target; a press on an unfocused memo would drop the selection.
        A->SetFocus();
        A->GetSource()->SetSelection(stStreamSel, 6, 0, 10, 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON | C.Flags, Cell(A, 7, 0));
        const POINT Target = Across(A, B, Cell(B, 1, 0));
        Post(A, WM_MOUSEMOVE, MK_LBUTTON | C.Flags, Target);
        Settle();
        EXPECT_EQ(A->DragShowCursor(), A->DragCursor()) << C.Name;
        // The source's caret stays put while the mouse is over the other memo.
        EXPECT_EQ(A->CaretLine(), 0) << C.Name;
        Post(A, WM_LBUTTONUP, C.Flags, Target);
        Settle();
        EXPECT_EQ(A->GetText(), C.Source) << C.Name;
        EXPECT_EQ(B->GetText(), C.Target) << C.Name;
        B->Undo();
        EXPECT_EQ(B->GetText(), "xy") << C.Name;
    }
    // A read-only target takes nothing and the source keeps its text.
    A->SetText("alpha beta gamma");
    B->SetText("xy");
    B->SetReadOnly(true);
    A->SetFocus();
    A->GetSource()->SetSelection(stStreamSel, 6, 0, 10, 0);
    Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 7, 0));
    Post(A, WM_MOUSEMOVE, MK_LBUTTON, Across(A, B, Cell(B, 1, 0)));
    Post(A, WM_LBUTTONUP, 0, Across(A, B, Cell(B, 1, 0)));
    Settle();
    EXPECT_EQ(A->GetText(), "alpha beta gamma");
    EXPECT_EQ(B->GetText(), "xy");
}

// A dropped block's tab characters stay in a text that keeps tab characters; in one that does not,
// each becomes the blanks up to that text's tab stop from where the block lands.
TEST_F(MemoMouse, ADroppedBlocksTabsFollowTheTargetsUseTabCharacter) {
    Show();
    for (bool Tabs : {true, false}) {
        TCustomMemoSource* S = A->GetSource();
        TCustomMemoSource* T = B->GetSource();
        S->SetOptions(S->Options() | soUseTabCharacter);
        S->SetTabStops("3,6");
        T->SetOptions(Tabs ? T->Options() | soUseTabCharacter
                           : T->Options() & ~TStringsOptions(soUseTabCharacter));
        T->SetTabStops("3,6");
        A->SetText("a\tb c");
        B->SetText("xy");
        A->SetFocus();
        // "a", the tab to column 3, "b".
        S->SetSelection(stStreamSel, 0, 0, 4, 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 1, 0));
        const POINT Target = Across(A, B, Cell(B, 1, 0));
        Post(A, WM_MOUSEMOVE, MK_LBUTTON, Target);
        Post(A, WM_LBUTTONUP, 0, Target);
        Settle();
        EXPECT_EQ(A->GetText(), " c") << Tabs;
        EXPECT_EQ(B->GetText(), Tabs ? "xa\tby" : "xa by") << Tabs;
    }
}

// A block dropped on a memo whose text is held in another form goes in as the same characters; a
// memo that cannot hold one of them takes nothing, and the block stays where it was.
TEST_F(MemoMouse, ABlockDroppedOnATextHeldInAnotherFormKeepsItsCharacters) {
    const TFileEncoding Utf8{teUtf8, false, true, false};
    struct Case {
        const char* Name;
        bool FromUtf8;
        const char* Source;
        const char* Moved;
        const char* Left;
        const char* Target;
    } Cases[] = {
        {"UTF-8 into the code page", true, "[\xC3\xA9]\xE2\x86\x92", "\xC3\xA9", "[]\xE2\x86\x92", "x\xE9y"},
        {"the code page into UTF-8", false, "[\xF1]", "\xF1", "[]", "x\xC3\xB1y"},
        {"refused", true, "[\xE2\x86\x92]", "\xE2\x86\x92", "[\xE2\x86\x92]", "xy"},
    };
    Show();
    for (const Case& C : Cases) {
        A->GetSource()->SetFileEncoding(C.FromUtf8 ? Utf8 : TFileEncoding{});
        B->GetSource()->SetFileEncoding(C.FromUtf8 ? TFileEncoding{} : Utf8);
        A->SetText(C.Source);
        B->SetText("xy");
        A->SetFocus();
        A->GetSource()->SetSelection(stStreamSel, 1, 0, 1 + int32_t(strlen(C.Moved)), 0);
        Post(A, WM_LBUTTONDOWN, MK_LBUTTON, Cell(A, 1, 0));
        const POINT Target = Across(A, B, Cell(B, 1, 0));
        Post(A, WM_MOUSEMOVE, MK_LBUTTON, Target);
        Post(A, WM_LBUTTONUP, 0, Target);
        Settle();
        EXPECT_EQ(A->GetText(), C.Left) << C.Name;
        EXPECT_EQ(B->GetText(), C.Target) << C.Name;
    }
}

// A text held as UTF-8 shows each byte of a character in a cell of its own: a click on any of
// them puts the caret at the character's nearer edge, a drag selects whole characters, Up and Down
// keep the caret's pixel column as nearly as whole characters allow, and a dragged block drops at
// a character's edge.
TEST_F(MemoMouse, TheMouseAndUpAndDownStopBetweenWholeCharacters) {
    A->GetSource()->SetFileEncoding(TFileEncoding{teUtf8, false, true, false});
    // "ab純cdéx": 純 in cells 2 to 4, é in cells 7 and 8.
    A->SetText("ab\xE7\xB4\x94"
               "cd\xC3\xA9x\r\nabcdefghij");
    Show();
    struct Case {
        int Cell, Dx, Caret;
    } Cases[] = {
        {2, 2, 2}, {2, 6, 2}, {3, 2, 2}, {3, 6, 5}, {4, 2, 5},
        {4, 6, 5}, {7, 2, 7}, {7, 6, 7}, {8, 2, 9}, {8, 6, 9},
    };
    for (const Case& C : Cases) {
        const POINT P = A->TextToPixelPoint(POINT{C.Cell, 0});
        Click(A, POINT{P.x + C.Dx, P.y + 8});
        EXPECT_EQ(A->CaretChar(), C.Caret) << "cell " << C.Cell << " + " << C.Dx;
    }
    const POINT From = A->TextToPixelPoint(POINT{0, 0}), To = A->TextToPixelPoint(POINT{3, 0});
    Drag(A, POINT{From.x + 2, From.y + 8}, POINT{To.x + 6, To.y + 8});
    EXPECT_EQ(A->GetSelText(), "ab\xE7\xB4\x94");
    for (const auto& [Col, Up] : std::vector<std::pair<int, int>>{{3, 2}, {4, 5}, {8, 7}}) {
        A->SetCaretPoint(POINT{Col, 1});
        A->MemoCursorUp();
        EXPECT_EQ(A->CaretChar(), Up) << "from column " << Col;
    }
    // "ab" dragged onto the right part of the character's middle byte goes behind it.
    A->GetSource()->SetSelection(stStreamSel, 0, 0, 2, 0);
    const POINT Middle = A->TextToPixelPoint(POINT{3, 0});
    Drag(A, POINT{From.x + 2, From.y + 8}, POINT{Middle.x + 6, Middle.y + 8});
    EXPECT_EQ(A->GetText(), "\xE7\xB4\x94"
                            "abcd\xC3\xA9x\r\nabcdefghij");
}

// Marks words with an "@" as URLs (style 12), as a language parser may.
class TMailParser : public TSimpleParser {
public:
    TMailParser() : TSimpleParser(nullptr) {}
    int32_t ColorString(const std::string& Text, int32_t StartState, std::string& ColorData) override {
        ColorData.assign(Text.size(), '\0');
        size_t I = 0;
        while (I < Text.size()) {
            const size_t End = std::min(Text.find(' ', I), Text.size());
            if (Text.substr(I, End - I).find('@') != std::string::npos)
                std::fill(ColorData.begin() + long(I), ColorData.begin() + long(End), char(12));
            I = End + 1;
        }
        return StartState;
    }
    bool StoreColorData() override { return true; }
};

TEST_F(MemoMouse, HotStringsOpenOnClickThroughTheShellSeam) {
    std::vector<std::string> Opened;
    const TShellExecuteFunc Old = SetShellExecuteFunc(
        [&](const std::string&, const std::string& File, const std::string&, const std::string&, int) {
            Opened.push_back(File);
            return true;
        });
    TMailParser Parser;
    A->GetSource()->SetSyntaxParser(&Parser);
    A->GetSource()->SetHighlightUrls(true);
    A->SetText("see www.example.org now\r\nmail someone@example.org\r\nMailTo:x@example.org\r\nplain");
    Show();
    Click(A, Cell(A, 8, 0));
    Click(A, Cell(A, 9, 1));
    Click(A, Cell(A, 3, 2));
    Click(A, Cell(A, 2, 3));
    // A drag that starts on an address selects; it opens nothing.
    Drag(A, Cell(A, 8, 0), Cell(A, 2, 1));
    SetShellExecuteFunc(Old);
    EXPECT_EQ(Opened, (std::vector<std::string>{"http://www.example.org", "mailto:someone@example.org",
                                                "MailTo:x@example.org"}));

    // The hand over an address, the I-beam elsewhere.
    Post(A, WM_MOUSEMOVE, 0, Cell(A, 8, 0));
    Settle();
    EXPECT_EQ(A->Cursor(), crMemoHandPoint);
    Post(A, WM_MOUSEMOVE, 0, Cell(A, 1, 0));
    Settle();
    EXPECT_EQ(A->Cursor(), crIBeam);
    A->GetSource()->SetSyntaxParser(nullptr);
}

TEST_F(MemoMouse, GutterClicksReportTheLineAndTheImage) {
    A->SetOptions(moThumbTracking | moDrawGutter);
    A->SetGutterWidth(40);
    A->SetText("zero\r\none\r\ntwo");
    for (int I = 0; I < 2; ++I)
        A->GutterImgs().GetItem(I)->Glyph().SetSize(9, 9);
    A->GetSource()->SetImageBit(1, 0, true);
    A->GetSource()->SetImageBit(1, 1, true);
    Show();
    // A right click would open the default menu, which waits for a choice.
    A->SetPopupMenu(new TRecordingMenu(Form.get()));
    struct TClick {
        int32_t Line, Image;
        TShiftState Shift;
    };
    std::vector<TClick> Clicks;
    A->OnClickGutter = [&](TObject*, int32_t Line, int32_t Image, TShiftState Shift) {
        Clicks.push_back({Line, Image, Shift});
    };
    // Image slots from x = 1, each 9 + 1 pixels wide.
    Click(A, POINT{3, 16 + 4});
    Click(A, POINT{12, 16 + 4});
    Click(A, POINT{30, 16 + 4});
    Click(A, POINT{3, 2 * 16 + 4});
    Post(A, WM_RBUTTONDOWN, MK_RBUTTON, POINT{3, 4});
    Post(A, WM_RBUTTONUP, 0, POINT{3, 4});
    Settle();
    ASSERT_EQ(Clicks.size(), 5u);
    const TClick Expected[] = {
        {1, 0, ssLeft}, {1, 1, ssLeft}, {1, -1, ssLeft}, {2, -1, ssLeft}, {0, -1, ssRight}};
    for (size_t I = 0; I < Clicks.size(); ++I) {
        EXPECT_EQ(Clicks[I].Line, Expected[I].Line) << I;
        EXPECT_EQ(Clicks[I].Image, Expected[I].Image) << I;
        EXPECT_TRUE(Clicks[I].Shift & Expected[I].Shift) << I;
    }
    // The right-aligned slots run from the gutter's right edge to the left.
    A->SetGutterImgsAlign(iaRight);
    EXPECT_EQ(A->PointToImageIndex(40 - 4 - 3, 16 + 4), 0);
    EXPECT_EQ(A->PointToImageIndex(40 - 4 - 13, 16 + 4), 1);
    EXPECT_EQ(A->PointToImageIndex(3, 16 + 4), -1);
}

TEST_F(MemoMouse, RightClicksMoveTheCaretUnlessDisabledAndOpenTheAssignedMenu) {
    A->SetText("alpha beta\r\ngamma");
    Show();
    auto* Menu = new TRecordingMenu(Form.get());
    A->SetPopupMenu(Menu);
    Post(A, WM_RBUTTONDOWN, MK_RBUTTON, Cell(A, 3, 1));
    Post(A, WM_RBUTTONUP, 0, Cell(A, 3, 1));
    Settle();
    EXPECT_EQ(A->CaretLine(), 1);
    EXPECT_EQ(A->CaretChar(), 3);
    ASSERT_EQ(Menu->Shown.size(), 1u);
    POINT Expected = Cell(A, 3, 1);
    ::ClientToScreen(A->Handle(), &Expected);
    EXPECT_EQ(Menu->Shown[0].x, Expected.x);
    EXPECT_EQ(Menu->Shown[0].y, Expected.y);
    EXPECT_EQ(Menu->PopupComponent, A);
    // The assigned menu wins over the default one, and stays assigned.
    EXPECT_EQ(A->PopupMenu(), Menu);

    A->SetOptions(moThumbTracking | moDisableRightClickMove);
    Post(A, WM_RBUTTONDOWN, MK_RBUTTON, Cell(A, 1, 0));
    Post(A, WM_RBUTTONUP, 0, Cell(A, 1, 0));
    Settle();
    EXPECT_EQ(A->CaretLine(), 1);
    EXPECT_EQ(A->CaretChar(), 3);

    // From the keyboard the menu opens right of the caret.
    SendMessageA(A->Handle(), WM_CONTEXTMENU, WPARAM(A->Handle()), MAKELPARAM(0xFFFF, 0xFFFF));
    ASSERT_EQ(Menu->Shown.size(), 3u);
    POINT Caret = A->TextToPixelPoint(A->GetCaretPoint());
    Caret.x += A->GetCaretWidth();
    ::ClientToScreen(A->Handle(), &Caret);
    EXPECT_EQ(Menu->Shown[2].x, Caret.x);
    EXPECT_EQ(Menu->Shown[2].y, Caret.y);
}

TEST_F(MemoMouse, TheDefaultMenuFollowsWhatTheTextAllows) {
    Clipboard().Clear();
    A->SetText("alpha beta");
    A->GetSource()->ClearUndoBuffer();
    Show();
    TPopupMenu* Menu = A->GetDefaultMenu();
    ASSERT_NE(Menu, nullptr);
    std::vector<std::string> Captions;
    for (int I = 0; I < Menu->Items()->Count(); ++I)
        Captions.push_back(Menu->Items()->Items(I)->Caption());
    EXPECT_EQ(Captions, (std::vector<std::string>{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                                                  "Se&lect All"}));
    auto States = [&] {
        std::string S;
        for (int I : {0, 2, 3, 4, 5, 7})
            S += Menu->Items()->Items(I)->Enabled() ? '1' : '0';
        return S;
    };
    struct Step {
        const char* Name;
        std::function<void()> Do;
        const char* Enabled; // Undo, Cut, Copy, Paste, Delete, Select All
    } Steps[] = {
        {"fresh text, empty clipboard", [] {}, "000001"},
        {"a selection",
         [&] {
             A->GetSource()->SetSelection(stStreamSel, 0, 0, 5, 0);
             A->GetSource()->ClearUndoBuffer();
         },
         "011011"},
        {"text on the clipboard", [&] { Clipboard().SetAsText("x"); }, "011111"},
        {"an edit to undo", [&] { A->SetSelText("omega"); }, "100101"},
        {"read-only",
         [&] {
             A->GetSource()->SetSelection(stStreamSel, 0, 0, 5, 0);
             A->SetReadOnly(true);
         },
         "101001"},
    };
    for (const Step& S : Steps) {
        S.Do();
        ASSERT_TRUE(A->CheckMenuPopup()) << S.Name;
        EXPECT_EQ(A->PopupMenu(), Menu) << S.Name;
        EXPECT_EQ(States(), S.Enabled) << S.Name;
        A->SetPopupMenu(nullptr);
    }
    A->SetReadOnly(false);
    Menu->Items()->Items(7)->Click();
    EXPECT_EQ(A->GetSelText(), "omega beta");
    Menu->Items()->Items(5)->Click();
    EXPECT_EQ(A->GetText(), "");
    Menu->Items()->Items(0)->Click();
    EXPECT_EQ(A->GetText(), "omega beta");
    // Without UseDefaultMenu nothing is assigned.
    A->SetUseDefaultMenu(false);
    EXPECT_FALSE(A->CheckMenuPopup());
    EXPECT_EQ(A->PopupMenu(), nullptr);
    Clipboard().Clear();
}

} // namespace

TEST_F(MemoMouse, TheFocusedMemoIsWhatTheSharedFindWindowSearches) {
    Show();
    A->SetFocus();
    Settle();
    EXPECT_EQ(CurrentFindSource, A->GetSource());
    B->SetFocus();
    Settle();
    EXPECT_EQ(CurrentFindSource, B->GetSource());
}

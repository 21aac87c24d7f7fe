// The edit control with a drop-down button in a real window: dropping the list, choosing with keys
// and mouse, cancelling, and taking long values whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "controls/tree/EditButtons.h"
#include "controls/tree/HSToolTip.h"
#include "controls/tree/PopupListBox.h"
#include "framework/core/Properties.h"
#include "framework/ui/StdCtrls.h"

namespace {

class EditWithButtons : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(100, 100, 360, 240);
        Form->SetCaption("Edit with buttons");
        Edit = new THSEdit(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(20, 20, 160, 22);
        for (const char* S : {"alpha", "beta", "gamma", "delta"})
            Edit->PopupWindow()->Items().Add(S);
        Edit->OnChange = [this](TObject*) { ++Changes; };
        Edit->OnDropDown = [this](TObject*) { ++Drops; };
        Form->Show();
        Edit->Edit()->SetFocus();
        Edit->SetEditText("beta");
        PumpUntil([] { return false; }, 80);
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    void Pump() {
        PumpUntil([] { return false; }, 60);
    }
    bool ListShowing() {
        TPopupListBox* L = Edit->PopupWindow();
        return L->HandleAllocated() && IsWindowVisible(L->Handle());
    }
    HWND Inner() { return Edit->Edit()->Handle(); }

    std::unique_ptr<TForm> Form;
    THSEdit* Edit = nullptr;
    int Changes = 0;
    int Drops = 0;
};

TEST_F(EditWithButtons, TheButtonDropsTheListUnderTheControlWithTheCurrentValueSelected) {
    Edit->Button1()->Click();
    Pump();
    ASSERT_TRUE(Edit->DroppedDown());
    ASSERT_TRUE(ListShowing());
    EXPECT_EQ(1, Drops);
    EXPECT_EQ(1, Edit->PopupWindow()->ItemIndex());
    RECT Me, L;
    GetWindowRect(Edit->Handle(), &Me);
    GetWindowRect(Edit->PopupWindow()->Handle(), &L);
    EXPECT_EQ(Me.bottom, L.top);
    EXPECT_EQ(Me.right, L.right);
    EXPECT_EQ(Inner(), GetFocus()) << "the list never takes the focus";
    // A second click on the button closes it and takes the value.
    Edit->Button1()->Click();
    Pump();
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ("beta", Edit->EditText());
}

TEST_F(EditWithButtons, KeysChooseEnterTakesEscapeKeepsTheOldText) {
    struct Case {
        const char* Name;
        WORD Close;
        const char* Text;
        int Changes;
    } Cases[] = {{"Enter", VK_RETURN, "delta", 1}, {"Escape", VK_ESCAPE, "beta", 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->SetEditText("beta");
        Changes = 0;
        // Alt+Down drops the list.
        PostMessageA(Inner(), WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
        Pump();
        ASSERT_TRUE(Edit->DroppedDown());
        PostKey(Inner(), VK_DOWN);
        PostKey(Inner(), VK_DOWN);
        Pump();
        EXPECT_EQ(3, Edit->PopupWindow()->ItemIndex());
        PostKey(Inner(), C.Close);
        Pump();
        EXPECT_FALSE(Edit->DroppedDown());
        EXPECT_FALSE(ListShowing());
        EXPECT_EQ(C.Text, Edit->EditText());
        EXPECT_EQ(C.Changes, Changes);
    }
    // Enter on a closed control is swallowed: nothing drops, the text stays.
    PostKey(Inner(), VK_RETURN);
    Pump();
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ("beta", Edit->EditText());
}

// On a form with a default and a cancel button, Enter and Esc typed while the list shows close the
// list and press neither button; with the list closed they are the form's again.
TEST_F(EditWithButtons, EnterAndEscapeCloseTheListBeforeTheFormsButtons) {
    int Oks = 0, Cancels = 0;
    auto AddButton = [&](int Left, const char* Caption, int& Clicks) {
        auto* B = new TButton(Form.get());
        B->SetParent(Form.get());
        B->SetBounds(Left, 120, 75, 25);
        B->SetCaption(Caption);
        B->OnClick = [&Clicks](TObject*) { ++Clicks; };
        return B;
    };
    AddButton(20, "OK", Oks)->SetDefault(true);
    AddButton(110, "Cancel", Cancels)->SetCancel(true);
    struct Case {
        const char* Name;
        WORD Close;
        const char* Text;
    } Cases[] = {{"Enter", VK_RETURN, "delta"}, {"Escape", VK_ESCAPE, "beta"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->SetEditText("beta");
        SetForegroundWindow(Form->Handle());
        Edit->Edit()->SetFocus();
        Pump();
        ASSERT_TRUE(ClickOn(Edit->Button1()));
        ASSERT_TRUE(PumpUntil([&] { return Edit->DroppedDown(); }));
        ASSERT_TRUE(SendKeys({{VK_DOWN, 0, 2}}));
        ASSERT_TRUE(PumpUntil([&] { return Edit->PopupWindow()->ItemIndex() == 3; }));
        ASSERT_TRUE(SendKeys({{C.Close, 0}}));
        EXPECT_TRUE(PumpUntil([&] { return !Edit->DroppedDown(); }));
        Pump();
        EXPECT_FALSE(ListShowing());
        EXPECT_EQ(C.Text, Edit->EditText());
        EXPECT_EQ(0, Oks);
        EXPECT_EQ(0, Cancels);
    }
    // Closed, the keys press the form's buttons.
    ASSERT_TRUE(SendKeys({{VK_RETURN, 0}, {VK_ESCAPE, 0}}));
    EXPECT_TRUE(PumpUntil([&] { return Oks == 1 && Cancels == 1; }));
}

TEST_F(EditWithButtons, AClickOnAnItemTakesItAndAClickOutsideCancels) {
    Edit->Drop();
    Pump();
    HWND L = Edit->PopupWindow()->Handle();
    int H = static_cast<int>(SendMessageA(L, LB_GETITEMHEIGHT, 0, 0));
    PostMessageA(L, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2 * H + 2));
    PostMessageA(L, WM_LBUTTONUP, 0, MAKELPARAM(5, 2 * H + 2));
    Pump();
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ("gamma", Edit->EditText());

    Edit->Drop();
    Pump();
    PostKey(Inner(), VK_DOWN);
    Pump();
    POINT P = Form->ClientToScreen(POINT{330, 200});
    SetCursorPos(P.x, P.y);
    INPUT In[2]{};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, In, sizeof(INPUT));
    PumpUntil([&] { return !Edit->DroppedDown(); }, 1000);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ("gamma", Edit->EditText());
}

TEST_F(EditWithButtons, NearTheScreenBottomTheListOpensAboveTheControl) {
    int SH = GetSystemMetrics(SM_CYSCREEN);
    Form->SetBounds(100, SH - 120, 360, 110);
    Edit->SetBounds(20, 40, 160, 22);
    Pump();
    Edit->Drop();
    Pump();
    ASSERT_TRUE(ListShowing());
    RECT Me, L;
    GetWindowRect(Edit->Handle(), &Me);
    GetWindowRect(Edit->PopupWindow()->Handle(), &L);
    EXPECT_EQ(Me.top, L.bottom);
    EXPECT_LE(L.bottom, SH);
    Edit->CloseDropped(false);
}

TEST_F(EditWithButtons, ALongValueIsTakenWhole) {
    std::string Long(3000, 'x');
    Long += "end";
    Edit->PopupWindow()->Items().Add(Long);
    Edit->SetEditText(Long);
    Edit->Drop();
    Pump();
    EXPECT_EQ(4, Edit->PopupWindow()->ItemIndex());
    Edit->SetEditText("");
    PostKey(Inner(), VK_RETURN);
    Pump();
    EXPECT_EQ(Long, Edit->EditText());
}

TEST_F(EditWithButtons, ButtonCountsAndOwnClickHandlers) {
    int Own = 0;
    Edit->OnButton2Click = [&](TObject*) { ++Own; };
    struct Case {
        int Set, Expect;
        bool B1, B2;
    } Cases[] = {{2, 2, true, true}, {3, 2, true, true}, {0, 0, false, false}, {1, 1, true, false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Set);
        Edit->SetNumButtons(C.Set);
        EXPECT_EQ(C.Expect, Edit->NumButtons());
        EXPECT_EQ(C.B1, Edit->Button1()->Visible());
        EXPECT_EQ(C.B2, Edit->Button2()->Visible());
        int Buttons = (C.B1 ? Edit->Button1()->Width() : 0) + (C.B2 ? Edit->Button2()->Width() : 0);
        EXPECT_EQ(Edit->ClientWidth() - Buttons, Edit->Edit()->Width());
    }
    Edit->SetNumButtons(2);
    Edit->Button2()->Click();
    Pump();
    EXPECT_EQ(1, Own);
    EXPECT_FALSE(Edit->DroppedDown()) << "a button with its own handler does not drop the list";
}

// A form sets the control by its published names; its buttons are reached as parts.
TEST_F(EditWithButtons, PublishedPropertiesSetTheControlByName) {
    const struct {
        const char* Name;
        const char* Text;
    } Cases[] = {{"NumButtons", "1"},
                 {"DropOnClick", "True"},
                 {"Flat", "True"},
                 {"UseHaldenBorder", "True"},
                 {"HaldenBorderStyle", "dbsLine"},
                 {"LineColor", "clRed"},
                 {"HideCaret", "True"},
                 {"ReadOnly", "True"},
                 {"Text", "gamma"},
                 {"BorderStyle", "bsNone"}};
    for (const auto& C : Cases) {
        const TPropInfo* Info = GetPropInfo(Edit, C.Name);
        ASSERT_NE(Info, nullptr) << C.Name;
        SetPropValueText(Edit, Info, C.Text);
        EXPECT_EQ(GetPropValueText(Edit, Info), C.Text) << C.Name;
    }
    EXPECT_EQ(Edit->NumButtons(), 1);
    EXPECT_TRUE(Edit->Flat());
    EXPECT_EQ(Edit->HaldenBorderStyle(), dbsLine);
    EXPECT_EQ(Edit->LineColor(), clRed);
    // The text and the read-only state are the inner editor's; the border is the window's edge.
    EXPECT_EQ(Edit->Edit()->Text(), "gamma");
    EXPECT_TRUE(Edit->ReadOnly());
    EXPECT_EQ(Edit->BorderStyle(), TBorderStyle::bsNone);
    auto* Plain = new THSEdit(Form.get());
    Plain->SetParent(Form.get());
    EXPECT_TRUE(GetWindowLongA(Plain->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    Plain->SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_FALSE(GetWindowLongA(Plain->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    for (const char* Event : {"OnChange", "OnDropDown", "OnMouseDown", "OnKeyPress", "OnEnter", "OnExit"}) {
        const TPropInfo* Info = GetPropInfo(Edit, Event);
        ASSERT_NE(Info, nullptr) << Event;
        EXPECT_EQ(Info->Kind, tkMethod) << Event;
    }
    EXPECT_EQ(GetObjectProp(Edit, GetPropInfo(Edit, "Button1")), Edit->Button1());
    EXPECT_EQ(GetPropValueText(Edit, GetPropInfo(Edit, "EditClass")), Edit->EditClass());
    // The instances behind the class names are reached by name and never written to a form.
    const std::pair<const char*, TObject*> Instances[] = {
        {"PopupWindow", Edit->PopupControl()}, {"Edit", Edit->Edit()}, {"EditSource", Edit->EditSource()}};
    for (const auto& [Name, Instance] : Instances) {
        const TPropInfo* Info = GetPropInfo(Edit, Name);
        ASSERT_NE(Info, nullptr) << Name;
        EXPECT_NE(Instance, nullptr) << Name;
        EXPECT_EQ(GetObjectProp(Edit, Info), Instance) << Name;
        EXPECT_FALSE(IsStoredProp(Edit, Info)) << Name;
    }
    for (const char* Event : {"OnButton1Click", "OnButton2Click"})
        EXPECT_NE(GetPropInfo(Edit, Event), nullptr) << Event;
}

// A form sets a button through its parameters by name, a list-box column and a tooltip by theirs;
// each name reaches the object it stands for.
TEST_F(EditWithButtons, ButtonColumnAndTipParametersAreSetByName) {
    TButtonParams& P = Edit->Button1Params();
    THSListBoxColumns Columns;
    auto* Column = static_cast<THSListBoxColumn*>(Columns.Add());
    THSToolTip Tip(nullptr);
    const struct {
        TObject* Object;
        const char* Name;
        const char* Text;
        std::function<bool()> Took;
    } Cases[] = {
        {&P, "Width", "23", [&] { return Edit->Button1()->Width() == 23; }},
        {&P, "Cursor", "crHandPoint", [&] { return Edit->Button1()->Cursor() == crHandPoint; }},
        {&P, "Kind", "bkDots", [&] { return P.Kind() == TButtonKind::bkDots; }},
        {&P, "Hint", "Pick one", [&] { return Edit->Button1()->Hint() == "Pick one"; }},
        {&P, "NumGlyphs", "2", [&] { return P.NumGlyphs() == 2; }},
        {&P, "ShowHint", "True", [&] { return P.ShowHint() && !P.ParentShowHint(); }},
        {&P, "ParentShowHint", "True", [&] { return P.ParentShowHint(); }},
        {&P, "Visible", "False", [&] { return !Edit->Button1()->Visible(); }},
        {Column, "ColumnSize", "40", [&] { return Column->ColumnSize == 40; }},
        {Column, "Alignment", "lrRightJustify",
         [&] { return Column->Alignment == TLeftRightAlign::lrRightJustify; }},
        {&Tip, "Options", "[toNoPrefox]", [&] { return Tip.Options == 1; }},
    };
    for (const auto& C : Cases) {
        const TPropInfo* Info = GetPropInfo(C.Object, C.Name);
        ASSERT_NE(Info, nullptr) << C.Name;
        SetPropValueText(C.Object, Info, C.Text);
        EXPECT_TRUE(C.Took()) << C.Name;
        EXPECT_EQ(GetPropValueText(C.Object, Info), C.Text) << C.Name;
    }
    EXPECT_ANY_THROW(SetPropValueText(&P, GetPropInfo(&P, "Kind"), "bkNothing"));
    SetObjectProp(&Tip, GetPropInfo(&Tip, "Parent"), Edit);
    EXPECT_EQ(Tip.Parent(), Edit);
    for (const char* Event : {"OnShow", "OnHide"})
        EXPECT_NE(GetPropInfo(&Tip, Event), nullptr) << Event;
}

BOOL CALLBACK FindHintWindow(HWND Wnd, LPARAM Found) {
    char Class[32] = {};
    GetClassNameA(Wnd, Class, sizeof(Class));
    if (std::string(Class) != "THintWindow" || !IsWindowVisible(Wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Wnd;
    return FALSE;
}

// A button shows its hint when the edit control shows hints, until it is given a value of its own;
// the parameters say so and carry it over to another control.
TEST_F(EditWithButtons, AButtonsHintFollowsTheEditUnlessItHasItsOwnValue) {
    TButtonParams& P = Edit->Button1Params();
    P.SetHint("Choose a value");
    EXPECT_TRUE(P.ParentShowHint());
    EXPECT_FALSE(P.ShowHint()) << "the edit shows no hints yet";
    Edit->SetShowHint(true);
    EXPECT_TRUE(P.ShowHint());

    // The hint comes up when the pointer rests on the button.
    const int SavedPause = Application->HintPause;
    Application->HintPause = 10;
    TEditButton* B = Edit->Button1();
    HWND Hint = nullptr;
    const bool Shown = PumpUntil([&] {
        // Other programs on the display move the pointer; the move is posted until the hint shows.
        PostMessageA(Edit->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(B->Left() + 3, B->Top() + 3));
        Hint = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindHintWindow, reinterpret_cast<LPARAM>(&Hint));
        return Hint != nullptr;
    });
    Application->HintPause = SavedPause;
    ASSERT_TRUE(Shown);
    char Text[64] = {};
    GetWindowTextA(Hint, Text, sizeof(Text));
    EXPECT_STREQ(Text, "Choose a value");
    Application->CancelHint();

    P.SetShowHint(false);
    EXPECT_FALSE(P.ParentShowHint()) << "a value of its own ends following the edit";
    EXPECT_FALSE(P.ShowHint());
    TButtonParams Copy(Edit->Button2());
    Copy.Assign(&P);
    EXPECT_FALSE(Copy.ParentShowHint());
    EXPECT_FALSE(Copy.ShowHint());
    P.SetParentShowHint(true);
    Copy.Assign(&P);
    EXPECT_TRUE(Copy.ParentShowHint());
    Edit->SetShowHint(false);
    EXPECT_FALSE(P.ShowHint());
    EXPECT_FALSE(Copy.ShowHint());
}

// Editing begins when the focus comes from another control and ends with Enter; going back
// restores the text of that moment and leaves the editor unmodified.
TEST_F(EditWithButtons, GoingBackRestoresTheTextOfTheStartOrEndOfEditing) {
    auto* Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(20, 80, 100, 22);
    SetForegroundWindow(Form->Handle());
    Other->SetFocus();
    Pump();
    Edit->Edit()->SetFocus();
    Pump();
    ASSERT_TRUE(SendKeys({{VK_END}}) && SendText("xy"));
    PumpUntil([this] { return Edit->EditText() == "betaxy"; }, 1000);
    ASSERT_EQ("betaxy", Edit->EditText());
    Edit->RestoreSavedText();
    EXPECT_EQ("beta", Edit->EditText());
    EXPECT_FALSE(Edit->GetModified());

    ASSERT_TRUE(SendKeys({{VK_END}}) && SendText("q") && SendKeys({{VK_RETURN}}) && SendText("z"));
    PumpUntil([this] { return Edit->EditText() == "betaqz"; }, 1000);
    ASSERT_EQ("betaqz", Edit->EditText());
    Edit->RestoreSavedText();
    EXPECT_EQ("betaq", Edit->EditText());
}

// The control's height fits one line of the editor's font and a pixel above and below it, with
// the platform's edge and with a border the control draws.
TEST_F(EditWithButtons, AdjustHeightFitsOneLineOfTheEditorsFont) {
    for (bool Flat : {false, true})
        for (int Size : {8, 14, 24}) {
            SCOPED_TRACE(std::to_string(Size) + (Flat ? " flat" : ""));
            Edit->SetFlat(Flat);
            Edit->Edit()->Font().SetSize(Size);
            Edit->AdjustHeight();
            Pump();
            TEXTMETRICA TM{};
            HDC DC = GetDC(Inner());
            HGDIOBJ Old = SelectObject(DC, Edit->Edit()->Font().Handle());
            GetTextMetricsA(DC, &TM);
            SelectObject(DC, Old);
            ReleaseDC(Inner(), DC);
            EXPECT_EQ(TM.tmHeight + 2, Edit->Edit()->Height());
            RECT R{};
            GetClientRect(Inner(), &R);
            EXPECT_EQ(TM.tmHeight + 2, R.bottom - R.top) << "the editor has no edge of its own";
        }
}

} // namespace

// Typing marks the text as changed; a program that has taken it clears the mark.
TEST_F(EditWithButtons, TypingSetsTheModifiedFlagAndTheProgramClearsIt) {
    Edit->SetModified(false);
    EXPECT_FALSE(Edit->GetModified());
    SetForegroundWindow(Form->Handle());
    Edit->Edit()->SetFocus();
    ASSERT_TRUE(SendText("x"));
    PumpUntil([this] { return Edit->GetModified(); }, 1000);
    EXPECT_TRUE(Edit->GetModified());
    Edit->SetModified(false);
    EXPECT_FALSE(Edit->GetModified());
}

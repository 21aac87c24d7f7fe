#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "framework/ui/Forms.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

namespace {

// A small input dialog laid out at 120 pixels per inch, as data.
class TInputForm : public TForm {
public:
    explicit TInputForm(TComponent* AOwner) : TForm(AOwner) {
        BuildForm(*this, {"Input",
                          393,
                          129,
                          120,
                          TFormBorderStyle::bsDialog,
                          TFormPosition::poScreenCenter,
                          {
                              {"TLabel", "InputLabel", "", 16, 16, 100, 16, "&Value:", {}, nullptr, nullptr},
                              {"TEdit", "PropEdit", "", 16, 40, 345, 21, "", {}, nullptr, nullptr},
                              {"TButton",
                               "OkBut",
                               "",
                               152,
                               96,
                               73,
                               25,
                               "OK",
                               {{"Default", "True"}, {"ModalResult", "1"}},
                               nullptr,
                               nullptr},
                              {"TButton",
                               "CancelBut",
                               "",
                               232,
                               96,
                               73,
                               25,
                               "Cancel",
                               {{"Cancel", "True"}, {"ModalResult", "2"}},
                               nullptr,
                               nullptr},
                          },
                          "PropEdit"});
    }
    TEdit* Edit() { return static_cast<TEdit*>(FindComponent("PropEdit")); }
};

class FormTest : public UiTest {};

TEST_F(FormTest, DataModulesStandBesideTheFormsAndAnnounceTheirEndWithTheirComponentsStillThere) {
    const int Before = Screen->DataModuleCount();
    auto* First = new TDataModule(nullptr);
    TDataModule Second(nullptr);
    auto* Part = new TComponent(First);
    Part->SetName("Part");
    ASSERT_EQ(Screen->DataModuleCount(), Before + 2);
    EXPECT_EQ(Screen->DataModules(Before), First);
    EXPECT_EQ(Screen->DataModules(Before + 1), &Second);
    bool SawPart = false, Destroying = false;
    First->OnDestroy = [&](TObject* Sender) {
        EXPECT_EQ(Sender, First);
        SawPart = First->FindComponent("Part") == Part;
        Destroying = First->HasState(csDestroying);
    };
    delete First;
    EXPECT_TRUE(SawPart);
    EXPECT_TRUE(Destroying);
    ASSERT_EQ(Screen->DataModuleCount(), Before + 1);
    EXPECT_EQ(Screen->DataModules(Before), &Second);
}

TEST_F(FormTest, ModalFormClosedByPostedKeys) {
    struct Case {
        const char* Name;
        std::string Typed;
        WORD Key;
        TModalResult Expected;
    };
    const Case Cases[] = {
        {"Enter presses the default button", "42", VK_RETURN, mrOk},
        {"Escape presses the cancel button", "17", VK_ESCAPE, mrCancel},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TInputForm Form(nullptr);
        std::string TextAtClose;
        Form.OnCloseQuery = [&](TObject*, bool&) { TextAtClose = Form.Edit()->Text(); };
        SetModalHook([&](TCustomForm&) {
            HWND Focus = GetFocus();
            ASSERT_EQ(Focus, Form.Edit()->Handle());
            PostChars(Focus, C.Typed);
            PostKey(Focus, C.Key);
        });
        EXPECT_EQ(Form.ShowModal(), C.Expected);
        EXPECT_EQ(TextAtClose, C.Typed);
        EXPECT_FALSE(Form.Visible());
    }
    EXPECT_TRUE(Boxes.empty());
}

// Enter and Escape in an open drop-down list only close the list, Enter keeping the item it
// chose; with the list closed they reach the form's default and cancel buttons again.
TEST_F(FormTest, EnterAndEscapeInAnOpenListCloseOnlyTheList) {
    TInputForm Form(nullptr);
    auto* List = new TComboBox(&Form);
    List->SetParent(&Form);
    List->SetStyle(TComboBoxStyle::csDropDownList);
    List->SetBounds(16, 66, 150, 21);
    List->Items().Add("first");
    List->Items().Add("second");
    List->SetItemIndex(0);
    SetModalHook([&](TCustomForm&) {
        List->SetFocus();
        for (WORD Key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
            List->SetDroppedDown(true);
            ASSERT_TRUE(List->DroppedDown());
            if (Key == VK_RETURN)
                PostKey(List->Handle(), VK_DOWN);
            PostKey(List->Handle(), Key);
            EXPECT_TRUE(PumpUntil([&] { return !List->DroppedDown(); })) << Key;
            PumpUntil([] { return false; }, 100);
            EXPECT_TRUE(Form.Visible()) << Key << " closed the form";
            EXPECT_EQ(List->ItemIndex(), 1) << Key;
        }
        PostKey(List->Handle(), VK_RETURN);
    });
    EXPECT_EQ(Form.ShowModal(), mrOk);
    EXPECT_EQ(List->ItemIndex(), 1);
}

// A form's caption is the program's letters on every system, set before the window is made or
// after: on a system of code page 1251, where the bytes of "\xE9" and "\x80" are other letters, as on
// one of 1252. The platform paints it and hands it to whoever asks as those characters.
TEST_F(FormTest, ACaptionShowsTheProgramsLettersOnEverySystem) {
    TForm Form(nullptr);
    Form.SetCaption("Caf\xE9 \x80");
    Form.SetBounds(100, 100, 360, 90);
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    const auto Shown = [&] {
        wchar_t Kept[64] = {}, Asked[64] = {};
        InternalGetWindowText(Form.Handle(), Kept, 64);
        GetWindowTextW(Form.Handle(), Asked, 64);
        EXPECT_STREQ(Kept, Asked);
        return std::wstring(Asked);
    };
    EXPECT_EQ(Shown(), L"Caf\u00E9 \u20AC");
    EXPECT_EQ(Form.Caption(), "Caf\xE9 \x80");
    Form.SetCaption("Na\xEFve \xC9t\xE9");
    EXPECT_EQ(Shown(), L"Na\u00EFve \u00C9t\u00E9");
    TBitmap Window;
    UpdateWindow(Form.Handle());
    CaptureWindow(Form.Handle(), Window);
    SavePng(Window, TestOutputFolder() + "\\form_caption_letters_" + std::to_string(GetACP()) + ".png");
}

TEST_F(FormTest, TabMovesFocusInTabOrderAndReturnOnAFocusedButtonClicksIt) {
    TInputForm Form(nullptr);
    bool CancelClicked = false;
    static_cast<TButton*>(Form.FindComponent("CancelBut"))->OnClick = [&](TObject*) { CancelClicked = true; };
    SetModalHook([&](TCustomForm&) {
        // Edit -> OK -> Cancel; Return on the focused Cancel button.
        PostKey(GetFocus(), VK_TAB);
    });
    Form.OnShow = nullptr;
    std::vector<std::string> Focused;
    Screen->OnActiveControlChange = [&](TObject*) {
        if (Screen->ActiveControl())
            Focused.push_back(Screen->ActiveControl()->Name());
        if (Focused.size() == 2)
            PostKey(GetFocus(), VK_TAB);
        if (Focused.size() == 3)
            PostKey(GetFocus(), VK_RETURN);
    };
    EXPECT_EQ(Form.ShowModal(), mrCancel);
    Screen->OnActiveControlChange = nullptr;
    EXPECT_TRUE(CancelClicked);
    ASSERT_GE(Focused.size(), 3u);
    EXPECT_EQ(Focused[0], "PropEdit");
    EXPECT_EQ(Focused[1], "OkBut");
    EXPECT_EQ(Focused[2], "CancelBut");
}

// Tab walks the fields in reading order, whatever order they were made in: rows from the top, each
// row from the left, into a group where the group stands. Once the form gives a field its place,
// that order holds.
TEST_F(FormTest, TabFollowsTheScreenUnlessTheFormSetsTheOrder) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 320, 220);
    auto Make = [&](TWinControl* Control, TWinControl* Parent, const char* Name, int L, int T, int W, int H) {
        Control->SetName(Name);
        Control->SetParent(Parent);
        Control->SetBounds(L, T, W, H);
        return Control;
    };
    auto* Group = Make(new TGroupBox(&Form), &Form, "Group", 8, 70, 170, 50);
    Make(new TCheckBox(&Form), Group, "CaseBox", 8, 18, 150, 17);
    auto* Ok = Make(new TButton(&Form), &Form, "OkBut", 8, 140, 75, 25);
    Make(new TEdit(&Form), &Form, "ReplaceEdit", 100, 36, 150, 21);
    auto* Cancel = Make(new TButton(&Form), &Form, "CancelBut", 90, 140, 75, 25);
    auto* Find = Make(new TEdit(&Form), &Form, "FindEdit", 100, 8, 150, 21);
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    SetForegroundWindow(Form.Handle());
    Find->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Find->Handle(); }));
    auto Walk = [&](std::vector<TKeyStroke> Keys) {
        std::vector<std::string> Names;
        for (const TKeyStroke& K : Keys) {
            const HWND Before = GetFocus();
            EXPECT_TRUE(SendKeys({K}));
            PumpUntil([&] { return GetFocus() != Before; }, 2000);
            TWinControl* Now = TWinControl::FindControl(GetFocus());
            Names.push_back(Now ? Now->Name() : "?");
        }
        return Names;
    };
    EXPECT_EQ(
        Walk({{VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_TAB, kmShift}}),
        (std::vector<std::string>{"ReplaceEdit", "CaseBox", "OkBut", "CancelBut", "FindEdit", "CancelBut"}));
    Cancel->SetTabOrder(0);
    EXPECT_EQ(Cancel->TabOrder(), 0);
    EXPECT_EQ(Find->TabOrder(), 1);
    Ok->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Ok->Handle(); }));
    EXPECT_EQ(Walk({{VK_TAB}, {VK_TAB}}), (std::vector<std::string>{"CancelBut", "FindEdit"}));
}

// A form that maximises itself as it is shown (as a stored window state asks) stays maximised.
TEST_F(FormTest, FormMaximisedWhileBeingShownIsShownMaximised) {
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 300, 200);
    Form.OnShow = [&](TObject*) { SendMessageA(Form.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0); };
    Form.Show();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(IsZoomed(Form.Handle()));
    EXPECT_EQ(Form.WindowState(), TWindowState::wsMaximized);
    SendMessageA(Form.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(Form.Handle()));
    EXPECT_EQ(Form.Width(), 300);
}

// A tool window owned by another window, topmost or not, counting the times the system really
// moved it in the order of windows.
class TOwnedToolForm : public TForm {
public:
    TOwnedToolForm(HWND Owner, bool Topmost) : TForm(nullptr), FOwner(Owner) {
        SetBorderStyle(TFormBorderStyle::bsToolWindow);
        if (Topmost)
            SetFormStyle(TFormStyle::fsStayOnTop);
    }
    int Moves = 0;

protected:
    void CreateParams(TCreateParams& Params) override {
        TForm::CreateParams(Params);
        Params.WndParent = FOwner;
    }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_WINDOWPOSCHANGED &&
            !(reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_NOZORDER))
            ++Moves;
        TForm::WndProc(Message);
    }

private:
    HWND FOwner;
};

BOOL CALLBACK CollectShownTopWindow(HWND Wnd, LPARAM L) {
    if (IsWindowVisible(Wnd))
        reinterpret_cast<std::vector<std::pair<HWND, bool>>*>(L)->emplace_back(
            Wnd, (GetWindowLongA(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    return TRUE;
}

// The shown windows of this thread from the top of the system's order down, each with its band.
std::vector<std::pair<HWND, bool>> ShownWindowOrder() {
    std::vector<std::pair<HWND, bool>> Out;
    EnumThreadWindows(GetCurrentThreadId(), CollectShownTopWindow, reinterpret_cast<LPARAM>(&Out));
    return Out;
}

// The focus moving between the fields of a form, and the form's activation, leave its shown owned
// windows where they stood in the system's order and in their bands (topmost or not), the form's own
// band too. On a display that raises the form's frame over them when the focus moves inside it
// (FocusRaisesFrame), each of them really moves where it can on the way, which is what puts it back
// on top there: a lone one, first of all windows, steps under a hidden window the form owns (as a
// program's main window owns its message windows and tool tips). Elsewhere the system keeps them
// over the form and a focus move moves none of them. Right above its owner, or among windows of
// both bands, a window has no such way, and there only the order and the bands are looked at.
TEST_F(FormTest, FocusMovesAndActivationKeepAFormsOwnedWindowsOverItWhereTheyStood) {
    struct TCase {
        const char* Name;
        bool OwnerTopmost;
        std::vector<bool> ToolsTopmost; // in the order they are shown
        bool HiddenOwned, Moves;
    };
    const TCase Cases[] = {
        {"a lone topmost tool window", false, {true}, true, true},
        {"a lone ordinary tool window", false, {false}, true, true},
        {"two topmost ones", false, {true, true}, false, true},
        {"a lone topmost one right above its owner", false, {true}, false, false},
        {"a lone ordinary one right above its owner", false, {false}, false, false},
        {"a topmost and an ordinary one", false, {true, false}, true, false},
        {"a topmost form's own topmost one", true, {true}, true, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm Owner(nullptr);
        Owner.SetBounds(100, 100, 400, 200);
        if (C.OwnerTopmost)
            Owner.SetFormStyle(TFormStyle::fsStayOnTop);
        auto* First = new TEdit(&Owner);
        First->SetParent(&Owner);
        First->SetBounds(10, 10, 100, 21);
        auto* Second = new TEdit(&Owner);
        Second->SetParent(&Owner);
        Second->SetBounds(10, 40, 100, 21);
        Owner.Show();
        First->SetFocus();
        ASSERT_EQ(GetFocus(), First->Handle());
        TOwnedToolForm Hidden(Owner.Handle(), false);
        if (C.HiddenOwned)
            Hidden.HandleNeeded();
        std::vector<std::unique_ptr<TOwnedToolForm>> Tools;
        for (size_t I = 0; I < C.ToolsTopmost.size(); ++I) {
            Tools.push_back(std::make_unique<TOwnedToolForm>(Owner.Handle(), C.ToolsTopmost[I]));
            Tools.back()->SetBounds(120 + 40 * static_cast<int>(I), 130 + 40 * static_cast<int>(I), 200, 60);
            ShowWindow(Tools.back()->Handle(), SW_SHOWNOACTIVATE);
        }
        const auto Before = ShownWindowOrder();
        const auto OwnerAt =
            std::find(Before.begin(), Before.end(), std::make_pair(Owner.Handle(), C.OwnerTopmost));
        ASSERT_NE(OwnerAt, Before.end());
        for (auto& T : Tools) {
            EXPECT_LT(std::find_if(Before.begin(), Before.end(),
                                   [&](const auto& W) { return W.first == T->Handle(); }),
                      OwnerAt);
            T->Moves = 0;
        }

        // At once, before the display's answers to the showing come in and move anything.
        Second->SetFocus();
        ASSERT_EQ(GetFocus(), Second->Handle());
        EXPECT_EQ(ShownWindowOrder(), Before);
        for (size_t I = 0; I < Tools.size(); ++I) {
            if (!FocusRaisesFrame()) {
                EXPECT_EQ(Tools[I]->Moves, 0) << "tool window " << I;
            } else if (C.Moves) {
                EXPECT_GT(Tools[I]->Moves, 0) << "tool window " << I;
            }
        }

        // Another window active, then the form again.
        TForm Other(nullptr);
        Other.SetBounds(500, 400, 100, 60);
        Other.Show();
        SetActiveWindow(Other.Handle());
        ASSERT_EQ(GetActiveWindow(), Other.Handle());
        SetActiveWindow(Owner.Handle());
        ASSERT_EQ(GetActiveWindow(), Owner.Handle());
        auto After = ShownWindowOrder();
        std::erase_if(After, [&](const auto& W) { return W.first == Other.Handle(); });
        EXPECT_EQ(After, Before);
    }
}

// A form keeps the control that had its focus, to give it back when the form is active again. One
// owned elsewhere (here by nobody) tells the form when it goes: a control made later in its storage,
// in another window, must not take the focus when the form comes back.
TEST_F(FormTest, AFocusedControlOwnedElsewhereIsForgottenWhenItGoes) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 300, 150);
    TForm Other(nullptr);
    Other.SetBounds(380, 40, 300, 150);
    alignas(TEdit) unsigned char Place[sizeof(TEdit)];
    auto* Gone = new (Place) TEdit(nullptr);
    Gone->SetParent(&Form);
    Gone->SetBounds(10, 10, 150, 21);
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetBounds(10, 50, 75, 25);
    Form.Show();
    SetForegroundWindow(Form.Handle());
    ASSERT_TRUE(PumpUntil([&] { return Gone->HandleAllocated() && GetFocus() == Gone->Handle(); }));
    ASSERT_EQ(Form.ActiveControl(), Gone);
    Gone->~TEdit();
    EXPECT_EQ(Form.ActiveControl(), nullptr);

    auto* Later = new (Place) TEdit(nullptr);
    Later->SetParent(&Other);
    Later->SetBounds(10, 10, 150, 21);
    Other.Show();
    SetForegroundWindow(Other.Handle());
    PumpUntil([&] { return GetForegroundWindow() == Other.Handle(); });
    SetForegroundWindow(Form.Handle());
    PumpUntil([&] { return GetFocus() && GetFocus() != Other.Handle(); });
    EXPECT_EQ(GetFocus(), Button->Handle());
    Other.Hide();
    Form.Hide();
    Later->~TEdit();
}

TEST_F(FormTest, LayoutIsScaledFromItsPixelsPerInch) {
    TInputForm Form(nullptr);
    int Ppi = Screen->PixelsPerInch();
    auto* Ok = static_cast<TButton*>(Form.FindComponent("OkBut"));
    EXPECT_EQ(Ok->Left(), MulDiv(152, Ppi, 120));
    EXPECT_EQ(Ok->Width(), MulDiv(225, Ppi, 120) - MulDiv(152, Ppi, 120));
    EXPECT_EQ(Form.ClientWidth(), MulDiv(393, Ppi, 120));
    EXPECT_EQ(Form.PixelsPerInch(), Ppi);
}

TEST_F(FormTest, BuildFormSetsNestedPropertiesByDottedName) {
    TForm Form(nullptr);
    TFormLayout Layout;
    Layout.Items.push_back(
        {"TLabel",
         "Title",
         "",
         0,
         0,
         10,
         10,
         "Hi",
         {{"Font.Style", "[fsBold, fsItalic]"}, {"Font.Name", "Arial"}, {"Font.Color", "clRed"}},
         nullptr,
         nullptr});
    BuildForm(Form, Layout);
    auto* L = static_cast<TLabel*>(Form.FindComponent("Title"));
    EXPECT_EQ(L->Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(L->Font().Name(), "Arial");
    EXPECT_EQ(L->Font().Color(), clRed);
    EXPECT_FALSE(L->ParentFont());
    TFormLayout Bad;
    Bad.Items.push_back({"TLabel", "X", "", 0, 0, 10, 10, "", {{"Caption.Size", "1"}}, nullptr, nullptr});
    TForm Other(nullptr);
    EXPECT_THROW(BuildForm(Other, Bad), EPropertyError);
}

TEST_F(FormTest, IdleRunsOnceTheQueueIsEmpty) {
    std::vector<std::string> Order;
    TForm Form(nullptr);
    PostMessageA(Form.Handle(), WM_NULL, 0, 0);
    Application->OnIdle = [&](TObject*, bool& Done) {
        Order.push_back("idle");
        Done = false; // no waiting for a message
    };
    Application->OnMessage = [&](MSG& Msg, bool&) {
        if (Msg.hwnd == Form.Handle() && Msg.message == WM_NULL)
            Order.push_back("message");
    };
    Application->HandleMessage();
    Application->HandleMessage();
    Application->OnIdle = nullptr;
    Application->OnMessage = nullptr;
    EXPECT_EQ(Order, (std::vector<std::string>{"message", "idle"}));
}

TEST_F(FormTest, MemoKeepsReturnButTabAndEscapeGoToTheDialog) {
    TInputForm Form(nullptr);
    auto* Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetBounds(16, 70, 200, 20);
    Memo->SetTabOrder(1);
    SetModalHook([&](TCustomForm&) {
        Memo->SetFocus();
        PostKey(Memo->Handle(), VK_RETURN); // a new line, not the default button
        PostKey(Memo->Handle(), VK_TAB);    // moves on to the OK button
    });
    std::vector<std::string> Focused;
    Screen->OnActiveControlChange = [&](TObject*) {
        if (Screen->ActiveControl()) {
            Focused.push_back(Screen->ActiveControl()->Name().empty() ? "Memo"
                                                                      : Screen->ActiveControl()->Name());
            if (Focused.back() == "OkBut")
                PostKey(GetFocus(), VK_ESCAPE);
        }
    };
    EXPECT_EQ(Form.ShowModal(), mrCancel);
    Screen->OnActiveControlChange = nullptr;
    EXPECT_EQ(Memo->Text(), "\r\n");
    ASSERT_GE(Focused.size(), 2u);
    EXPECT_EQ(Focused.back(), "OkBut");
}

TEST_F(FormTest, ClosingAsksFirstAndThenHidesOrFrees) {
    TForm Form(nullptr);
    bool Allow = false;
    Form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Allow; };
    Form.Show();
    PostMessageA(Form.Handle(), WM_CLOSE, 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Form.Visible()); // refused
    Allow = true;
    PostMessageA(Form.Handle(), WM_CLOSE, 0, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(Form.Visible()); // hidden, not freed

    // A form that asks to be freed goes once the queued messages are handled.
    auto* Owner = new TComponent(nullptr);
    auto* Freed = new TForm(Owner);
    Freed->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Freed->Show();
    Freed->Close();
    EXPECT_EQ(Owner->ComponentCount(), 1);
    Application->ProcessMessages();
    EXPECT_EQ(Owner->ComponentCount(), 0);
    delete Owner;
}

TEST_F(FormTest, ShowModalRefusesAVisibleForm) {
    TForm Form(nullptr);
    Form.Show();
    EXPECT_THROW(Form.ShowModal(), EInvalidOperation);
    Form.Hide();
}

BOOL CALLBACK FindHintWindow(HWND Wnd, LPARAM Found) {
    char Class[32] = {};
    GetClassNameA(Wnd, Class, sizeof(Class));
    if (std::string(Class) != "THintWindow")
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Wnd;
    return FALSE;
}

TEST_F(FormTest, HintOfTheControlUnderThePointerIsShownAfterThePause) {
    TForm Form(nullptr);
    auto* B = new TButton(&Form);
    B->SetParent(&Form);
    B->SetHint("Save|Saves the document");
    B->SetShowHint(true);
    std::vector<std::string> LongHints;
    Application->OnHint = [&](TObject*) { LongHints.push_back(Application->Hint()); };
    int SavedPause = Application->HintPause;
    Application->HintPause = 10;
    Form.Show();
    HWND HintWnd = nullptr;
    bool Shown = PumpUntil([&] {
        // Test programs running beside this one move the display's pointer, and the moves that
        // brings over this form take the hint away again; the move is posted until the hint shows.
        PostMessageA(B->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        // Other test programs share the display and may have hint windows of their own.
        HintWnd = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindHintWindow, reinterpret_cast<LPARAM>(&HintWnd));
        return HintWnd && IsWindowVisible(HintWnd);
    });
    Application->HintPause = SavedPause;
    Application->OnHint = nullptr;
    ASSERT_TRUE(Shown);
    char Text[64] = {};
    GetWindowTextA(HintWnd, Text, sizeof(Text));
    EXPECT_STREQ(Text, "Save");
    ASSERT_FALSE(LongHints.empty());
    EXPECT_EQ(LongHints[0], "Saves the document");
    Application->CancelHint();
    Form.Hide();
}

// A busy cursor must show at once over our window, without the pointer being moved to make the
// window ask again.
TEST_F(FormTest, ScreenCursorShowsAtOnceOverTheWindowUnderThePointer) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 300, 200);
    Form.Show();
    SetWindowPos(Form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntil([] { return false; }, 50);
    RECT Client;
    GetClientRect(Form.Handle(), &Client);
    POINT Centre{Client.right / 2, Client.bottom / 2};
    ClientToScreen(Form.Handle(), &Centre);
    SetCursorPos(Centre.x, Centre.y);
    ::SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));
    Screen->SetCursor(crDefault);
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));
    Form.Hide();
}

TEST_F(FormTest, BuildFormRefusesUnknownClassesParentsAndProperties) {
    struct Case {
        const char* Name;
        TFormItem Item;
    };
    const Case Cases[] = {
        {"unknown class", {"TNoSuchControl", "X", "", 0, 0, 10, 10, "", {}, nullptr, nullptr}},
        {"unknown parent", {"TButton", "X", "NoPanel", 0, 0, 10, 10, "", {}, nullptr, nullptr}},
        {"unknown property", {"TButton", "X", "", 0, 0, 10, 10, "", {{"NoSuchProp", "1"}}, nullptr, nullptr}},
        {"bad property value",
         {"TButton", "X", "", 0, 0, 10, 10, "", {{"Default", "Maybe"}}, nullptr, nullptr}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm Form(nullptr);
        TFormLayout Layout;
        Layout.Items.push_back(C.Item);
        EXPECT_THROW(BuildForm(Form, Layout), Exception);
    }
}

TEST_F(FormTest, ExceptionInAHandlerIsReportedThroughTheBoxAndTheLoopGoesOn) {
    TInputForm Form(nullptr);
    Form.Edit()->OnChange = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    SetModalHook([&](TCustomForm&) {
        PostChars(GetFocus(), "x");     // raises inside the window procedure
        PostKey(GetFocus(), VK_ESCAPE); // the form still answers afterwards
    });
    EXPECT_EQ(Form.ShowModal(), mrCancel);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "'x' is not a valid integer value.");
    EXPECT_TRUE(Boxes[0].Flags & MB_ICONSTOP);
}

} // namespace

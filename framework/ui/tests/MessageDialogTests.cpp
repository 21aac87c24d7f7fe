#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

#include <commctrl.h>

namespace {

class MessageDialogTest : public UiTest {
protected:
    static TButton* Button(TForm& Form, const char* Name) {
        return dynamic_cast<TButton*>(Form.FindComponent(Name));
    }
    // The buttons of the dialog from left to right, by name.
    static std::vector<std::string> ButtonRow(TForm& Form) {
        std::vector<TButton*> Found;
        for (int I = 0; I < Form.ComponentCount(); ++I)
            if (auto* B = dynamic_cast<TButton*>(Form.Components(I)))
                Found.push_back(B);
        std::sort(Found.begin(), Found.end(), [](TButton* A, TButton* B) { return A->Left() < B->Left(); });
        std::vector<std::string> Names;
        for (TButton* B : Found)
            Names.push_back(B->Name());
        return Names;
    }
};

TEST_F(MessageDialogTest, SeamSeesEveryButtonOfferedAndTheNearestPlatformFlags) {
    struct Case {
        const char* Name;
        TMsgDlgButtons Buttons;
        UINT Flags;
        TMsgDlgButtons Seen;
    };
    const Case Cases[] = {
        {"replace question", mbYesNoCancel | mbAll, MB_ICONQUESTION | MB_YESNOCANCEL, mbYesNoCancel | mbAll},
        {"to-all answers", mbYes | mbNo | mbYesToAll | mbNoToAll, MB_ICONQUESTION | MB_YESNO,
         mbYes | mbNo | mbYesToAll | mbNoToAll},
        {"ignore beside OK", mbOK | mbIgnore, MB_ICONQUESTION | MB_OK, mbOK | mbIgnore},
        {"platform set with help", mbOKCancel | mbHelp, MB_ICONQUESTION | MB_OKCANCEL | MB_HELP,
         mbOKCancel | mbHelp},
        {"no buttons at all", 0, MB_ICONQUESTION | MB_OK, mbOK},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Boxes.clear();
        BoxAnswer = mrAll;
        EXPECT_EQ(MessageDlg("Replace this?", TMsgDlgType::mtConfirmation, C.Buttons), mrAll);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "Replace this?");
        EXPECT_EQ(Boxes[0].Caption, "Confirm");
        EXPECT_EQ(Boxes[0].Flags, C.Flags);
        EXPECT_EQ(Boxes[0].Buttons, C.Seen);
    }
    // A plain box tells its buttons too.
    Boxes.clear();
    ShowMessageBox("Stop?", "Title", MB_ICONSTOP | MB_ABORTRETRYIGNORE);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Buttons, mbAbortRetryIgnore);
}

TEST_F(MessageDialogTest, BothSeamFormsReplaceEachOtherAndRestoreUnchanged) {
    // An older-style answer function sees the nearest platform set and may answer with mrAll.
    UINT SeenFlags = 0;
    TMessageBoxFunc Saved = SetMessageBoxFunc([&](const std::string&, const std::string&, UINT Flags) {
        SeenFlags = Flags;
        return mrAll;
    });
    ASSERT_TRUE(Saved);
    EXPECT_EQ(MessageDlg("Q", TMsgDlgType::mtWarning, mbYesNoCancel | mbAll), mrAll);
    EXPECT_EQ(SeenFlags, UINT(MB_ICONWARNING | MB_YESNOCANCEL));
    EXPECT_TRUE(Boxes.empty());

    // Handing back what was returned restores the recording seam with its view of the buttons.
    SetMessageBoxFunc(Saved);
    BoxAnswer = mrNoToAll;
    EXPECT_EQ(MessageDlg("Q", TMsgDlgType::mtWarning, mbYes | mbNoToAll), mrNoToAll);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Buttons, mbYes | mbNoToAll);

    // And the other way round: an older-style function saved by the new setter comes back whole.
    TMessageRequestFunc Recorder = SetMessageRequestFunc(nullptr);
    SetMessageBoxFunc([](const std::string&, const std::string&, UINT) { return IDRETRY; });
    TMessageRequestFunc Plain = SetMessageRequestFunc(Recorder);
    ASSERT_TRUE(Plain);
    EXPECT_EQ(Plain(TMessageBoxRequest{"Again?", "T", MB_RETRYCANCEL, mbRetry | mbCancel}), IDRETRY);
    TMessageBoxFunc Back = SetMessageBoxFunc(nullptr); // the recorder, in the older form
    SetMessageRequestFunc(Plain);
    EXPECT_EQ(ShowMessageBox("Again?", "T", MB_RETRYCANCEL), IDRETRY);
    SetMessageBoxFunc(Back);
    Boxes.clear();
    MessageDlg("Last", TMsgDlgType::mtInformation, mbOK | mbAll);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Buttons, mbOK | mbAll);
}

TEST_F(MessageDialogTest, ReplaceQuestionDialogHasFourButtonsInOrderWithDefaultAndCancel) {
    std::unique_ptr<TForm> Form(CreateMessageDialog("Replace this occurence of 'a&b'?",
                                                    TMsgDlgType::mtConfirmation, mbYesNoCancel | mbAll));
    EXPECT_EQ(Form->Caption(), "Confirm");
    auto* Text = dynamic_cast<TLabel*>(Form->FindComponent("Message"));
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->Caption(), "Replace this occurence of 'a&b'?");
    EXPECT_FALSE(Text->ShowAccelChar());
    EXPECT_EQ(ButtonRow(*Form), (std::vector<std::string>{"Yes", "No", "Cancel", "All"}));
    struct Expect {
        const char* Name;
        const char* Caption;
        TModalResult Result;
        bool Default, Cancel;
    };
    for (const Expect& E :
         {Expect{"Yes", "&Yes", mrYes, true, false}, Expect{"No", "&No", mrNo, false, false},
          Expect{"Cancel", "Cancel", mrCancel, false, true}, Expect{"All", "&All", mrAll, false, false}}) {
        SCOPED_TRACE(E.Name);
        TButton* B = Button(*Form, E.Name);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->Caption(), E.Caption);
        EXPECT_EQ(B->ModalResult(), E.Result);
        EXPECT_EQ(B->Default(), E.Default);
        EXPECT_EQ(B->Cancel(), E.Cancel);
        // The buttons sit below the text and inside the form.
        EXPECT_GE(B->Top(), Text->Top() + Text->Height());
        EXPECT_LE(B->Left() + B->Width(), Form->ClientWidth());
        EXPECT_LE(B->Top() + B->Height(), Form->ClientHeight());
    }
}

TEST_F(MessageDialogTest, EveryButtonHasItsCaptionAndResult) {
    std::unique_ptr<TForm> Form(CreateMessageDialog("All of them", TMsgDlgType::mtCustom, 0x7FF));
    const std::vector<std::string> Order = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                                            "Ignore", "All", "NoToAll", "YesToAll", "Help"};
    EXPECT_EQ(ButtonRow(*Form), Order);
    struct Expect {
        const char* Name;
        const char* Caption;
        TModalResult Result;
    };
    const Expect Table[] = {
        {"Yes", "&Yes", mrYes},
        {"No", "&No", mrNo},
        {"OK", "OK", mrOk},
        {"Cancel", "Cancel", mrCancel},
        {"Abort", "&Abort", mrAbort},
        {"Retry", "&Retry", mrRetry},
        {"Ignore", "&Ignore", mrIgnore},
        {"All", "&All", mrAll},
        {"NoToAll", "N&o to All", mrNoToAll},
        {"YesToAll", "Yes to &All", mrYesToAll},
        {"Help", "&Help", mrNone},
    };
    for (const Expect& E : Table) {
        SCOPED_TRACE(E.Name);
        TButton* B = Button(*Form, E.Name);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->Caption(), E.Caption);
        EXPECT_EQ(B->ModalResult(), E.Result);
    }
    // OK is the default when offered, Cancel the cancel button.
    EXPECT_TRUE(Button(*Form, "OK")->Default());
    EXPECT_FALSE(Button(*Form, "Yes")->Default());
    EXPECT_TRUE(Button(*Form, "Cancel")->Cancel());

    // Without OK or Yes the first button is the default; without Cancel, No cancels.
    std::unique_ptr<TForm> Other(
        CreateMessageDialog("Go on?", TMsgDlgType::mtWarning, mbNo | mbRetry | mbAll));
    EXPECT_TRUE(Button(*Other, "No")->Default());
    EXPECT_TRUE(Button(*Other, "No")->Cancel());
    EXPECT_FALSE(Button(*Other, "All")->Default());
}

TEST_F(MessageDialogTest, ShownDialogAnswersByPostedClickOrKey) {
    struct Case {
        const char* Name;
        std::function<void(TForm&)> Act;
        TModalResult Expected;
    };
    auto Click = [](const char* Name) {
        return [Name](TForm& F) { PostMessageA(Button(F, Name)->Handle(), BM_CLICK, 0, 0); };
    };
    auto Key = [](WORD K) { return [K](TForm&) { PostKey(GetFocus(), K); }; };
    auto AltChar = [](char C) {
        return [C](TForm&) { PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(C), 1 | (1 << 29)); };
    };
    const Case Cases[] = {
        {"click Yes", Click("Yes"), mrYes},
        {"click No", Click("No"), mrNo},
        {"click Cancel", Click("Cancel"), mrCancel},
        {"click All", Click("All"), mrAll},
        {"Enter takes the default", Key(VK_RETURN), mrYes},
        {"Escape takes the cancel button", Key(VK_ESCAPE), mrCancel},
        {"Alt+A is All", AltChar('a'), mrAll},
        {"Alt+N is No", AltChar('n'), mrNo},
        {"closing the window cancels", [](TForm& F) { PostMessageA(F.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Form(
            CreateMessageDialog("Replace this?", TMsgDlgType::mtConfirmation, mbYesNoCancel | mbAll));
        bool Hooked = false;
        SetModalHook([&](TCustomForm& Shown) {
            Hooked = &Shown == Form.get();
            EXPECT_EQ(GetFocus(), Button(*Form, "Yes")->Handle());
            C.Act(*Form);
        });
        EXPECT_EQ(Form->ShowModal(), C.Expected);
        EXPECT_TRUE(Hooked);
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(MessageDialogTest, MessageDlgShowsItsOwnDialogWhenThePlatformBoxLacksAButton) {
    TMessageRequestFunc Recorder = SetMessageRequestFunc(nullptr);
    std::vector<std::string> Shown;
    SetModalHook([&](TCustomForm& Form) {
        Shown = ButtonRow(static_cast<TForm&>(Form));
        PostMessageA(Button(static_cast<TForm&>(Form), "YesToAll")->Handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(MessageDlg("Overwrite?", TMsgDlgType::mtWarning, mbYes | mbNo | mbYesToAll | mbNoToAll),
              mrYesToAll);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Yes", "No", "NoToAll", "YesToAll"}));
    SetMessageRequestFunc(Recorder);
}

TEST_F(MessageDialogTest, ShownDialogDrawsItsIconAndTextScreenshot) {
    std::unique_ptr<TForm> Form(CreateMessageDialog("Replace this occurence of 'colour'?",
                                                    TMsgDlgType::mtConfirmation, mbYesNoCancel | mbAll));
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MessageDialog.png");
    Form->Hide();
    // Counts the pixels in R that differ from the dialog's face.
    auto Marked = [&](RECT R) {
        const COLORREF Face = ColorToRGB(clBtnFace);
        int Count = 0;
        for (int Y = R.top; Y < R.bottom && Y < Shot.Height(); ++Y) {
            const uint8_t* Line = Shot.ScanLine(Y);
            for (int X = R.left; X < R.right && X < Shot.Width(); ++X)
                if (RGB(Line[X * 3 + 2], Line[X * 3 + 1], Line[X * 3]) != Face)
                    ++Count;
        }
        return Count;
    };
    auto* Text = Form->FindComponent("Message");
    auto* Label = dynamic_cast<TControl*>(Text);
    ASSERT_NE(Label, nullptr);
    const int IconSize = GetSystemMetrics(SM_CXICON);
    EXPECT_GT(Label->Left(), IconSize);
    EXPECT_GT(Marked({0, 0, Label->Left(), Label->Top() + IconSize}), IconSize * IconSize / 8);
    EXPECT_GT(
        Marked({Label->Left(), Label->Top(), Label->Left() + Label->Width(), Label->Top() + Label->Height()}),
        20);
}

} // namespace

namespace {

// What the real box looked like while it was shown.
struct TShownBox {
    const char* Caption = nullptr;
    // The caption as the platform shows it, where it is not ASCII; and the text the box showed.
    std::wstring WideCaption;
    std::wstring Text;
    RECT Rect{};
    bool Found = false;
    std::unique_ptr<TBitmap> Shot;
    // The window the box belongs to, and whether the box held it disabled.
    HWND Owner = nullptr;
    bool OwnerDisabled = false;
};
TShownBox* GShown = nullptr;

// Runs in the box's own modal loop: once the box shows, it is measured, captured and closed.
void CALLBACK WatchForTheBox(HWND, UINT, UINT_PTR Timer, DWORD) {
    HWND Box = GShown->WideCaption.empty() ? FindWindowA("#32770", GShown->Caption)
                                           : FindWindowW(L"#32770", GShown->WideCaption.c_str());
    if (!Box || !IsWindowVisible(Box))
        return;
    // The platform's box shows its text in a static control of this number.
    wchar_t Text[256] = {};
    GetDlgItemTextW(Box, 0xFFFF, Text, 256);
    GShown->Text = Text;
    KillTimer(nullptr, Timer);
    GetWindowRect(Box, &GShown->Rect);
    GShown->Owner = GetWindow(Box, GW_OWNER);
    GShown->OwnerDisabled = GShown->Owner && !IsWindowEnabled(GShown->Owner);
    GShown->Shot = std::make_unique<TBitmap>();
    const int W = GShown->Rect.right - GShown->Rect.left, H = GShown->Rect.bottom - GShown->Rect.top;
    GShown->Shot->SetSize(W, H);
    HDC DC = GetWindowDC(Box);
    BitBlt(GShown->Shot->Canvas().Handle(), 0, 0, W, H, DC, 0, 0, SRCCOPY);
    ReleaseDC(Box, DC);
    GShown->Found = true;
    PostMessageA(Box, WM_COMMAND, IDOK, 0);
}

// A real box naming a page at a 370-character path wraps the path and fits the screen, whole
// and on it; its picture is kept for people to look at.
TEST_F(MessageDialogTest, ARealBoxWithALongPathFitsTheScreen) {
    std::string Path = "C:\\";
    while (Path.size() < 370)
        Path += "folder_of_pages_" + std::to_string(Path.size()) + "\\";
    Path += "page.html";
    ASSERT_GE(Path.size(), 370u);
    TShownBox Shown;
    Shown.Caption = "Orvalent: Error Opening File";
    GShown = &Shown;
    TMessageRequestFunc Seam = SetMessageRequestFunc(nullptr);
    const UINT_PTR Timer = SetTimer(nullptr, 0, 20, &WatchForTheBox);
    ShowMessageBox("Cannot open \"" + Path +
                       "\": the path is longer than this program can use (259 characters). "
                       "Move the file to a shorter path to open it.",
                   Shown.Caption, MB_OK | MB_ICONHAND);
    KillTimer(nullptr, Timer);
    SetMessageRequestFunc(Seam);
    GShown = nullptr;
    ASSERT_TRUE(Shown.Found);
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    EXPECT_GE(Shown.Rect.left, Work.left);
    EXPECT_GE(Shown.Rect.top, Work.top);
    EXPECT_LE(Shown.Rect.right, Work.right);
    EXPECT_LE(Shown.Rect.bottom, Work.bottom);
    EXPECT_LT(Shown.Rect.right - Shown.Rect.left, 700);
    SavePng(*Shown.Shot, TestOutputFolder() + "\\message_box_long_path.png");
}

// A real box belongs to the window it is given, whichever window is active; without one, or with
// one that is gone, it belongs to the active window. So does one shown by the platform's box
// directly (as the engine's are) without a window.
TEST_F(MessageDialogTest, ARealBoxBelongsToTheWindowItIsGiven) {
    TForm Active(nullptr), Given(nullptr);
    for (TForm* F : {&Active, &Given}) {
        F->SetBounds(100, 100, 200, 100);
        F->Show();
    }
    const HWND GoneWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
    DestroyWindow(GoneWindow);
    ASSERT_FALSE(IsWindow(GoneWindow));
    SetActiveWindow(Active.Handle());
    ASSERT_EQ(GetActiveWindow(), Active.Handle());
    TMessageRequestFunc Seam = SetMessageRequestFunc(nullptr);
    struct TCase {
        HWND Owner;
        HWND Expected;
        bool Platform;
    } Cases[] = {{Given.Handle(), Given.Handle(), false},
                 {nullptr, Active.Handle(), false},
                 {GoneWindow, Active.Handle(), false},
                 {nullptr, Active.Handle(), true}};
    for (const TCase& C : Cases) {
        TShownBox Shown;
        Shown.Caption = "Orvalent: Whose Box";
        GShown = &Shown;
        const UINT_PTR Timer = SetTimer(nullptr, 0, 20, &WatchForTheBox);
        EXPECT_EQ(C.Platform ? ProgramMessageBox(C.Owner, "Whose box is this?", Shown.Caption, MB_OK)
                             : ShowMessageBox("Whose box is this?", Shown.Caption, MB_OK, C.Owner),
                  IDOK);
        KillTimer(nullptr, Timer);
        GShown = nullptr;
        ASSERT_TRUE(Shown.Found);
        EXPECT_EQ(Shown.Owner, C.Expected);
        EXPECT_TRUE(Shown.OwnerDisabled);
        EXPECT_TRUE(IsWindowEnabled(C.Expected)) << "enabled again after the box";
        SetActiveWindow(Active.Handle());
    }
    SetMessageRequestFunc(Seam);

    // The seam is told the owner too.
    Boxes.clear();
    ShowMessageBox("Whose box is this?", "T", MB_OK, Given.Handle());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Owner, Given.Handle());
}

// A real box shows the program's own letters, whatever code page the system uses: the same on a
// system of code page 1251 (where the bytes of "é" and "€" are other letters) as on one of 1252.
TEST_F(MessageDialogTest, ARealBoxShowsTheProgramsLettersOnEverySystem) {
    TShownBox Shown;
    Shown.WideCaption = L"\u00C9t\u00E9";
    GShown = &Shown;
    TMessageRequestFunc Seam = SetMessageRequestFunc(nullptr);
    const UINT_PTR Timer = SetTimer(nullptr, 0, 20, &WatchForTheBox);
    EXPECT_EQ(ShowMessageBox("Caf\xE9 \x80 na\xEFve", "\xC9t\xE9", MB_OK), IDOK);
    KillTimer(nullptr, Timer);
    SetMessageRequestFunc(Seam);
    GShown = nullptr;
    ASSERT_TRUE(Shown.Found);
    EXPECT_EQ(Shown.Text, L"Caf\u00E9 \u20AC na\u00EFve");
    SavePng(*Shown.Shot, TestOutputFolder() + "\\message_box_letters_" + std::to_string(GetACP()) + ".png");
}

// A file's name comes from the system's calls in the system's code page, the words around it are the
// program's: a box, a message dialog and the status line each show both as they are, also on a
// system of code page 1251 (where the same bytes would be other letters). The seam is told the
// name's bytes as the system gave them.
TEST_F(MessageDialogTest, BoxesAndTheStatusLineShowTheProgramsLettersAndTheSystemsNames) {
    // A Russian name on a Russian system; elsewhere a name of the system's own letters.
    const std::wstring Cyrillic = L"\u043E\u0442\u0447\u0451\u0442.html";
    const std::wstring WideName = CodePageToWide(CP_ACP, WideToCodePage(CP_ACP, Cyrillic)) == Cyrillic
                                      ? Cyrillic
                                      : L"r\u00E9sum\u00E9.html";
    const std::string Name = WideToCodePage(CP_ACP, WideName);
    const std::string Why = SysErrorMessage(ERROR_ACCESS_DENIED);
    const std::string Text = "Caf\xE9 \x80: cannot open " + ShownFileName("C:\\" + Name) + ": " + Why + ".";
    const std::wstring Expected = L"Caf\u00E9 \u20AC: cannot open \"C:\\" + WideName + L"\": " +
                                  CodePageToWide(CP_ACP, PlainText(Why)) + L".";

    ShowMessageBox(Text, "Orvalent: Error", MB_OK);
    MessageDlg(Text, TMsgDlgType::mtError, mbOK | mbAll);
    ASSERT_EQ(Boxes.size(), 2u);
    for (const TRecordedBox& Box : Boxes) {
        EXPECT_EQ(Box.Shown, Expected);
        EXPECT_EQ(Box.Text, "Caf\xE9 \x80: cannot open \"C:\\" + Name + "\": " + PlainText(Why) + ".");
    }

    TShownBox Shown;
    Shown.Caption = "Orvalent: Named File";
    GShown = &Shown;
    TMessageRequestFunc Seam = SetMessageRequestFunc(nullptr);
    const UINT_PTR Timer = SetTimer(nullptr, 0, 20, &WatchForTheBox);
    ShowMessageBox(Text, Shown.Caption, MB_OK);
    KillTimer(nullptr, Timer);
    SetMessageRequestFunc(Seam);
    GShown = nullptr;
    ASSERT_TRUE(Shown.Found);
    EXPECT_EQ(Shown.Text, Expected);
    SavePng(*Shown.Shot, TestOutputFolder() + "\\message_box_names_" + std::to_string(GetACP()) + ".png");

    TForm Form(nullptr);
    Form.SetBounds(100, 100, 600, 120);
    auto* Status = new TStatusBar(&Form);
    Status->SetParent(&Form);
    Status->SetSimplePanel(true);
    Form.Show();
    Status->SetSimpleText(Text);
    wchar_t Line[256] = {};
    SendMessageW(Status->Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(Line));
    EXPECT_EQ(std::wstring(Line), Expected);
    TBitmap Shot;
    CaptureClient(Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\status_line_names_" + std::to_string(GetACP()) + ".png");

    // A tab shows the same, and a window's caption names the file in the system's letters, also for
    // a caption set before the window is made.
    const std::string Caption = "Orvalent - " + ShownFileName("C:\\" + Name);
    const std::wstring ShownCaption = L"Orvalent - \"C:\\" + WideName + L"\"";
    TForm Titled(nullptr);
    Titled.SetCaption(Caption);
    Titled.SetBounds(100, 260, 600, 120);
    auto* Tabs = new TTabControl(&Titled);
    Tabs->SetParent(&Titled);
    Tabs->SetBounds(0, 0, 580, 60);
    Titled.Show();
    Tabs->SetTabs({Text, "plain"});
    wchar_t Title[256] = {};
    GetWindowTextW(Titled.Handle(), Title, 256);
    EXPECT_EQ(std::wstring(Title), ShownCaption);
    Titled.SetCaption("[" + Caption + "]");
    GetWindowTextW(Titled.Handle(), Title, 256);
    EXPECT_EQ(std::wstring(Title), L"[" + ShownCaption + L"]");
    EXPECT_EQ(ShownTabText(Tabs->Handle(), 0), Expected);
    TBitmap Window;
    UpdateWindow(Titled.Handle());
    CaptureWindow(Titled.Handle(), Window);
    SavePng(Window, TestOutputFolder() + "\\caption_and_tab_names_" + std::to_string(GetACP()) + ".png");
}

} // namespace

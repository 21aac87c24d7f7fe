#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "OtherProgramClipboard.h"
#include "ScreenPixels.h"
#include "UiTestSupport.h"
#include "framework/ui/Buttons.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/ImgList.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

#include <commctrl.h>

namespace {

class ControlTest : public UiTest {};

// A form that shows most controls at once, described as data.
class TSampleForm : public TForm {
public:
    explicit TSampleForm(TComponent* AOwner) : TForm(AOwner) {
        TFormLayout L;
        L.Caption = "Sample";
        L.ClientWidth = 420;
        L.ClientHeight = 300;
        L.BorderStyle = TFormBorderStyle::bsSingle;
        L.Items = {
            {"TPanel",
             "Top",
             "",
             0,
             0,
             420,
             34,
             "",
             {{"Align", "alTop"}, {"BevelOuter", "bvRaised"}},
             nullptr,
             nullptr},
            {"TSpeedButton",
             "Bold",
             "Top",
             4,
             5,
             24,
             24,
             "B",
             {{"GroupIndex", "1"}, {"Down", "True"}},
             nullptr,
             nullptr},
            {"TSpeedButton", "Italic", "Top", 28, 5, 24, 24, "I", {{"GroupIndex", "1"}}, nullptr, nullptr},
            {"TStatusBar",
             "Status",
             "",
             0,
             0,
             420,
             20,
             "",
             {{"SimplePanel", "True"}, {"SimpleText", "Ready"}},
             nullptr,
             nullptr},
            {"TPageControl", "Pages", "", 8, 42, 260, 200, "", {}, nullptr, nullptr},
            {"TTabSheet",
             "General",
             "",
             0,
             0,
             0,
             0,
             "General",
             {},
             nullptr,
             [](TControl& C) {
                 static_cast<TTabSheet&>(C).SetPageControl(
                     static_cast<TPageControl*>(C.Owner()->FindComponent("Pages")));
             }},
            {"TTabSheet",
             "More",
             "",
             0,
             0,
             0,
             0,
             "More",
             {},
             nullptr,
             [](TControl& C) {
                 static_cast<TTabSheet&>(C).SetPageControl(
                     static_cast<TPageControl*>(C.Owner()->FindComponent("Pages")));
             }},
            {"TLabel", "NameLabel", "General", 8, 10, 60, 16, "&Name:", {}, nullptr, nullptr},
            {"TEdit", "NameEdit", "General", 70, 8, 170, 21, "", {{"Text", "index.html"}}, nullptr, nullptr},
            {"TComboBox",
             "Kind",
             "General",
             70,
             36,
             170,
             21,
             "",
             {{"Style", "csDropDownList"}},
             nullptr,
             [](TControl& C) {
                 auto& B = static_cast<TComboBox&>(C);
                 B.Items().Add("HTML");
                 B.Items().Add("CSS");
                 B.SetItemIndex(0);
             }},
            {"TCheckBox",
             "Backup",
             "General",
             8,
             66,
             150,
             17,
             "Make &backup",
             {{"Checked", "True"}},
             nullptr,
             nullptr},
            {"TRadioButton", "Unix", "General", 8, 88, 110, 17, "&Unix", {}, nullptr, nullptr},
            {"TRadioButton",
             "Dos",
             "General",
             120,
             88,
             110,
             17,
             "&Windows",
             {{"Checked", "True"}},
             nullptr,
             nullptr},
            {"TBevel", "Line", "General", 8, 112, 232, 2, "", {{"Shape", "bsTopLine"}}, nullptr, nullptr},
            {"TProgressBar",
             "Progress",
             "General",
             8,
             122,
             232,
             16,
             "",
             {{"Position", "60"}},
             nullptr,
             nullptr},
            {"TListBox",
             "Files",
             "",
             276,
             42,
             136,
             160,
             "",
             {{"Sorted", "True"}},
             nullptr,
             [](TControl& C) {
                 auto& B = static_cast<TListBox&>(C);
                 for (const char* S : {"style.css", "index.html", "about.html"})
                     B.Items().Add(S);
                 B.SetItemIndex(1);
             }},
            {"TButton",
             "OkBut",
             "",
             256,
             250,
             75,
             25,
             "OK",
             {{"Default", "True"}, {"ModalResult", "1"}},
             nullptr,
             nullptr},
            {"TButton",
             "CancelBut",
             "",
             337,
             250,
             75,
             25,
             "Cancel",
             {{"Cancel", "True"}, {"ModalResult", "2"}},
             nullptr,
             nullptr},
        };
        L.PixelsPerInch = Screen->PixelsPerInch();
        BuildForm(*this, L);
    }
    template <class T> T* Get(const char* Name) { return static_cast<T*>(FindComponent(Name)); }
};

TEST_F(ControlTest, SampleFormScreenshotIsWrittenAsPng) {
    TSampleForm Form(nullptr);
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    TBitmap Shot;
    CaptureClient(Form, Shot);
    std::string File = TestOutputFolder() + "\\SampleForm.png";
    SavePng(Shot, File);
    Form.Hide();

    std::ifstream In(File, std::ios::binary);
    std::vector<uint8_t> Png((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    ASSERT_GT(Png.size(), 33u);
    EXPECT_EQ(std::string(Png.begin() + 1, Png.begin() + 4), "PNG");
    auto BE32 = [&](size_t At) {
        return (Png[At] << 24) | (Png[At + 1] << 16) | (Png[At + 2] << 8) | Png[At + 3];
    };
    EXPECT_EQ(BE32(16), Shot.Width());
    EXPECT_EQ(BE32(20), Shot.Height());
    // The picture shows the controls, not one flat colour: the default button's frame is dark,
    // the form's face is the button face colour.
    COLORREF Face = ColorToRGB(clBtnFace);
    int Distinct = 0;
    for (int Y = 0; Y < Shot.Height(); Y += 3) {
        const uint8_t* Line = Shot.ScanLine(Y);
        for (int X = 0; X < Shot.Width(); X += 3)
            if (RGB(Line[X * 3 + 2], Line[X * 3 + 1], Line[X * 3]) != Face)
                ++Distinct;
    }
    EXPECT_GT(Distinct, 200);
    EXPECT_EQ(Shot.Canvas().Pixel(Shot.Width() - 3, Shot.Height() / 2 + 40) & 0xFFFFFF,
              static_cast<TColor>(Face));
}

TEST_F(ControlTest, AlignedChildrenShareTheClientArea) {
    TSampleForm Form(nullptr);
    Form.Show();
    auto* Top = Form.Get<TPanel>("Top");
    auto* Status = Form.Get<TStatusBar>("Status");
    EXPECT_EQ(Top->Top(), 0);
    EXPECT_EQ(Top->Width(), Form.ClientWidth());
    EXPECT_EQ(Status->Top() + Status->Height(), Form.ClientHeight());
    EXPECT_EQ(Status->Width(), Form.ClientWidth());
    // The active page fills the display area; the hidden one stays hidden.
    auto* Pages = Form.Get<TPageControl>("Pages");
    auto* General = Form.Get<TTabSheet>("General");
    auto* More = Form.Get<TTabSheet>("More");
    EXPECT_EQ(Pages->ActivePage(), General);
    EXPECT_TRUE(IsWindowVisible(General->Handle()));
    EXPECT_FALSE(IsWindowVisible(More->Handle()));
    RECT D = Pages->DisplayRect();
    EXPECT_EQ(General->Left(), D.left);
    EXPECT_EQ(General->Width(), D.right - D.left);
    Pages->SetActivePageIndex(1);
    EXPECT_TRUE(IsWindowVisible(More->Handle()));
    EXPECT_FALSE(IsWindowVisible(General->Handle()));
    EXPECT_EQ(SendMessageA(Pages->Handle(), TCM_GETCURSEL, 0, 0), 1);
    Form.Hide();
}

TEST_F(ControlTest, PageControlShowsThePageOfTheTabTheUserChose) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 400, 300);
    auto* Pages = new TPageControl(&Form);
    Pages->SetParent(&Form);
    Pages->SetAlign(TAlign::alClient);
    std::vector<TTabSheet*> Sheets;
    for (const char* Caption : {"Messages", "Hidden", "Grouped", "Styles"}) {
        auto* S = new TTabSheet(&Form);
        S->SetCaption(Caption);
        S->SetPageControl(Pages);
        Sheets.push_back(S);
    }
    Sheets[1]->SetTabVisible(false);
    int Changes = 0;
    Pages->OnChange = [&](TObject*) { ++Changes; };
    Form.Show();
    Pages->SetActivePage(Sheets[0]);
    auto Visible = [&] {
        std::vector<int> V;
        for (TTabSheet* S : Sheets)
            V.push_back(IsWindowVisible(S->Handle()) ? 1 : 0);
        return V;
    };
    // A click on a tab moves the tab control's focus; the page must follow, there and back.
    struct Step {
        int Tab;
        TTabSheet* Page;
    } Steps[] = {{1, Sheets[2]}, {2, Sheets[3]}, {0, Sheets[0]}, {1, Sheets[2]}, {0, Sheets[0]}};
    for (const Step& S : Steps) {
        SendMessageA(Pages->Handle(), TCM_SETCURFOCUS, static_cast<WPARAM>(S.Tab), 0);
        Application->ProcessMessages();
        EXPECT_EQ(SendMessageA(Pages->Handle(), TCM_GETCURSEL, 0, 0), S.Tab);
        EXPECT_EQ(Pages->ActivePage(), S.Page) << "tab " << S.Tab;
        std::vector<int> Want(Sheets.size(), 0);
        Want[static_cast<size_t>(S.Page->PageIndex())] = 1;
        EXPECT_EQ(Visible(), Want) << "tab " << S.Tab;
    }
    EXPECT_EQ(Changes, 5);
    Form.Hide();
}

TEST_F(ControlTest, ListAndComboKeepItemsAndSelectionAcrossWindowRecreation) {
    TSampleForm Form(nullptr);
    auto* Files = Form.Get<TListBox>("Files");
    ASSERT_EQ(Files->Items().Count(), 3);
    EXPECT_EQ(Files->Items()[0], "about.html");
    EXPECT_EQ(Files->Items()[1], "index.html");
    EXPECT_EQ(SendMessageA(Files->Handle(), LB_GETCOUNT, 0, 0), 3);
    char Buf[64] = {};
    SendMessageA(Files->Handle(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(Buf));
    EXPECT_STREQ(Buf, "style.css");
    auto* Kind = Form.Get<TComboBox>("Kind");
    EXPECT_EQ(Kind->ItemIndex(), 0);
    Kind->SetItemIndex(1);
    Kind->SetStyle(TComboBoxStyle::csDropDown); // a new window
    EXPECT_EQ(Kind->ItemIndex(), 1);
    EXPECT_EQ(SendMessageA(Kind->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Kind->Text(), "CSS");
}

// A form of its own with one combo box on it.
TComboBox* ComboBoxOn(TForm& Form) {
    Form.SetBounds(30, 30, 300, 120);
    auto* Box = new TComboBox(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 200, 21);
    return Box;
}

// A box the user types into holds what was typed whole, also characters beyond the program's and the
// system's code pages as an input method sends them (Unicode key input); its code-page text has
// a "?" for each. Characters set before the window exists are there once it does.
TEST_F(ControlTest, AComboBoxKeepsUnicodeKeyInputWhole) {
    TForm Form(nullptr);
    TComboBox* Box = ComboBoxOn(Form);
    Box->SetWideText(L"\u8A2D\u00E9");
    EXPECT_EQ(Box->Text(), "?\xE9");
    std::string Pressed;
    Box->OnKeyPress = [&](TObject*, char& Key) { Pressed += Key; };
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    EXPECT_EQ(Box->WideText(), L"\u8A2D\u00E9");
    Box->SetWideText(L"");
    SetForegroundWindow(Form.Handle());
    Box->SetFocus();
    ASSERT_TRUE(SendUnicodeText(L"\u8A2D\u5B9Aa\u00E9"));
    PumpUntil([&] { return Box->WideText().size() == 4; });
    EXPECT_EQ(Box->WideText(), L"\u8A2D\u5B9Aa\u00E9");
    // Key handlers see the characters of the program's code page as they are.
    EXPECT_EQ(Pressed, "a\xE9");
}

// A combo box and the edit it makes are wide windows: its items of the program's code page show as
// their own characters on every system (read narrow, the platform would take them in the system's
// code page, "caf\xE9" as "cafй" on a 1251 system), and a text pasted from another program stays
// whole. Its code-page text has a "?" for each character beyond the program's code page.
TEST_F(ControlTest, AComboBoxShowsTheProgramsLettersAndKeepsAPasteWhole) {
    TForm Form(nullptr);
    TComboBox* Box = ComboBoxOn(Form);
    Box->Items().Add("caf\xE9");
    Box->Items().Add("\x80 5");
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    EXPECT_TRUE(IsWindowUnicode(Box->Handle()));
    ASSERT_NE(Box->EditHandle(), nullptr);
    EXPECT_TRUE(IsWindowUnicode(Box->EditHandle()));
    for (const auto& [Index, Shown] : {std::pair{0, L"caf\u00E9"}, std::pair{1, L"\u20AC 5"}}) {
        wchar_t Item[32] = {};
        SendMessageW(Box->Handle(), CB_GETLBTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(Item));
        EXPECT_STREQ(Item, Shown);
    }
    Box->SetItemIndex(1);
    EXPECT_EQ(Box->WideText(), L"\u20AC 5");
    EXPECT_EQ(Box->Text(), "\x80 5");
    Box->SetText("na\xEFve");
    EXPECT_EQ(Box->WideText(), L"na\u00EFve");
    Box->SetText("");
    SetForegroundWindow(Form.Handle());
    Box->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Box->EditHandle(); }));
    ASSERT_TRUE(OtherProgramCopies(L"\u8A2D\u5B9A \u00E9"));
    ASSERT_TRUE(SendChord({VK_CONTROL, 'V'}));
    PumpUntil([&] { return !Box->WideText().empty(); });
    EXPECT_EQ(Box->WideText(), L"\u8A2D\u5B9A \u00E9");
    EXPECT_EQ(Box->Text(), "?? \xE9");
    Form.Hide();
}

TEST_F(ControlTest, CheckRadioAndSpeedButtonGroupsKeepOneChoice) {
    TSampleForm Form(nullptr);
    Form.Show();
    auto* Unix = Form.Get<TRadioButton>("Unix");
    auto* Dos = Form.Get<TRadioButton>("Dos");
    SendMessageA(Unix->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Unix->Checked());
    EXPECT_FALSE(Dos->Checked());
    EXPECT_EQ(SendMessageA(Dos->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    auto* Backup = Form.Get<TCheckBox>("Backup");
    int Clicks = 0;
    Backup->OnClick = [&](TObject*) { ++Clicks; };
    SendMessageA(Backup->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(Backup->Checked());
    EXPECT_EQ(Clicks, 1);
    auto* Bold = Form.Get<TSpeedButton>("Bold");
    auto* Italic = Form.Get<TSpeedButton>("Italic");
    // A real click on the graphic button goes through its parent's window.
    HWND Panel = Form.Get<TPanel>("Top")->Handle();
    LPARAM At = MAKELPARAM(Italic->Left() + 5, Italic->Top() + 5);
    SendMessageA(Panel, WM_LBUTTONDOWN, MK_LBUTTON, At);
    SendMessageA(Panel, WM_LBUTTONUP, 0, At);
    EXPECT_TRUE(Italic->Down());
    EXPECT_FALSE(Bold->Down());
    Italic->SetDown(false); // the last one down stays down without AllowAllUp
    EXPECT_TRUE(Italic->Down());
    Form.Hide();
}

// A speed button that cannot be pressed shows its picture greyed: none of the picture's colours,
// its shape etched in the shadow colour.
TEST_F(ControlTest, DisabledSpeedButtonEtchesItsGlyphInGrey) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetAlign(TAlign::alClient);
    Panel->SetBevelOuter(TBevelCut::bvNone);
    const COLORREF Red = RGB(220, 0, 0);
    TSpeedButton* Buttons[2];
    for (int I = 0; I < 2; ++I) {
        auto* B = new TSpeedButton(&Form);
        B->SetParent(Panel);
        B->SetBounds(10 + I * 40, 10, 23, 22);
        B->SetFlat(true);
        TBitmap& G = B->Glyph();
        G.SetSize(16, 16);
        TCanvas& C = G.Canvas();
        C.Brush().SetColor(clWhite);
        C.FillRect(RECT{0, 0, 16, 16});
        C.Brush().SetColor(static_cast<TColor>(Red));
        C.FillRect(RECT{4, 4, 12, 12});
        Buttons[I] = B;
    }
    Buttons[1]->SetEnabled(false);
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    Form.Repaint();
    TBitmap Shot;
    CaptureClient(Form, Shot);
    Form.Hide();
    auto Count = [&](TSpeedButton* B, COLORREF Colour) {
        int N = 0;
        for (int Y = B->Top(); Y < B->Top() + B->Height(); ++Y) {
            const uint8_t* Line = Shot.ScanLine(Y);
            for (int X = B->Left(); X < B->Left() + B->Width(); ++X) {
                const uint8_t* Px = Line + static_cast<size_t>(X) * 3;
                N += RGB(Px[2], Px[1], Px[0]) == Colour;
            }
        }
        return N;
    };
    EXPECT_EQ(Count(Buttons[0], Red), 64);
    EXPECT_EQ(Count(Buttons[1], Red), 0);
    EXPECT_GE(Count(Buttons[1], ColorToRGB(clBtnShadow)), 64) << "the square etched in the shadow colour";
}

TEST_F(ControlTest, AltWithAnAcceleratorActsOnItsControl) {
    TSampleForm Form(nullptr);
    Form.Get<TLabel>("NameLabel")->SetFocusControl(Form.Get<TEdit>("NameEdit"));
    Form.Show();
    auto* Backup = Form.Get<TCheckBox>("Backup");
    auto* Unix = Form.Get<TRadioButton>("Unix");
    HWND Files = Form.Get<TListBox>("Files")->Handle();
    SetFocus(Files);
    struct Case {
        char Key;
        std::function<bool()> Check;
    };
    const Case Cases[] = {
        {'b', [&] { return !Backup->Checked(); }},
        {'U', [&] { return Unix->Checked(); }},
        {'n', [&] { return GetFocus() == Form.Get<TEdit>("NameEdit")->Handle(); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Key);
        PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(C.Key), 0x20000000);
        Application->ProcessMessages();
        EXPECT_TRUE(C.Check());
    }
    int Oks = 0;
    Form.Get<TButton>("OkBut")->SetCaption("&Apply");
    Form.Get<TButton>("OkBut")->OnClick = [&](TObject*) { ++Oks; };
    PostMessageA(GetFocus(), WM_SYSCHAR, 'a', 0x20000000);
    Application->ProcessMessages();
    EXPECT_EQ(Oks, 1);
    EXPECT_TRUE(IsAccel('S', "Save &s"));
    EXPECT_FALSE(IsAccel('S', "Fish && Chips"));
    Form.Hide();
}

TEST_F(ControlTest, WindowClassNameIsSettableAndFindsTheObject) {
    TForm Form(nullptr);
    Form.SetWindowClassName("TZELTestMessageWindow");
    Form.SetCaption("ZEL Test Window");
    HWND Found = FindWindowA("TZELTestMessageWindow", "ZEL Test Window");
    EXPECT_EQ(Found, nullptr); // no window until one is needed
    HWND Wnd = Form.Handle();
    Found = FindWindowA("TZELTestMessageWindow", "ZEL Test Window");
    EXPECT_EQ(Found, Wnd);
    EXPECT_EQ(TWinControl::FromHandle(Found), &Form);
    // A window of someone else is not taken for ours.
    EXPECT_EQ(TWinControl::FromHandle(GetDesktopWindow()), nullptr);
}

TEST_F(ControlTest, MenuShortcutRunsItsItemOnceAndItemsUpdateTheMenu) {
    TForm Form(nullptr);
    auto* Menu = new TMainMenu(&Form);
    auto* File = new TMenuItem(&Form);
    File->SetCaption("&File");
    auto* Save = new TMenuItem(&Form);
    Save->SetCaption("&Save");
    Save->SetShortCut(ShortCut('S', ssCtrl));
    int Saved = 0;
    Save->OnClick = [&](TObject*) { ++Saved; };
    File->Add(Save);
    Menu->Items()->Add(File);
    Form.SetMenu(Menu);
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    Form.Show();
    Edit->SetFocus();

    BYTE Keys[256];
    GetKeyboardState(Keys);
    Keys[VK_CONTROL] = 0x80;
    SetKeyboardState(Keys);
    PostKey(Edit->Handle(), 'S');
    Application->ProcessMessages();
    Keys[VK_CONTROL] = 0;
    SetKeyboardState(Keys);
    EXPECT_EQ(Saved, 1);
    EXPECT_EQ(Edit->Text(), ""); // the shortcut did not type into the edit

    HMENU Bar = GetMenu(Form.Handle());
    ASSERT_NE(Bar, nullptr);
    HMENU Sub = GetSubMenu(Bar, 0);
    char Text[64] = {};
    GetMenuStringA(Sub, 0, Text, sizeof(Text), MF_BYPOSITION);
    // The caption, a tab, the shortcut: the text a screen reader reads.
    EXPECT_STREQ(Text, "&Save\tCtrl+S");
    Save->SetEnabled(false);
    EXPECT_TRUE(GetMenuState(Sub, 0, MF_BYPOSITION) & MF_GRAYED);
    // A menu command reaches the item through the form.
    Save->SetEnabled(true);
    SendMessageA(Form.Handle(), WM_COMMAND, Save->Command(), 0);
    EXPECT_EQ(Saved, 2);
    Form.Hide();
}

// The items of a popup menu are drawn here, with the shortcuts in a column of their own two
// average characters after the widest caption, on every platform alike; the platform finds each
// item's accelerator in its text, and the window hands over the key when it does not.
TEST_F(ControlTest, PopupMenuItemsKeepTheirShortcutsInAColumnOfTheirOwn) {
    TForm Form(nullptr);
    auto* Menu = new TMainMenu(&Form);
    auto* File = new TMenuItem(&Form);
    File->SetCaption("&File");
    struct TEntry {
        const char* Caption;
        TShortCut Keys;
    };
    std::vector<TMenuItem*> Items;
    for (const TEntry& E :
         {TEntry{"&New", ShortCut('N', ssCtrl)}, TEntry{"Save &As...", ShortCut('S', ssCtrl | ssShift)},
          TEntry{"-", scNone}, TEntry{"&Reload", scNone}, TEntry{"Re&name", scNone}}) {
        auto* Item = new TMenuItem(&Form);
        Item->SetCaption(E.Caption);
        Item->SetShortCut(E.Keys);
        File->Add(Item);
        Items.push_back(Item);
    }
    Menu->Items()->Add(File);
    Form.SetMenu(Menu);
    Form.Show();
    HMENU Sub = GetSubMenu(GetMenu(Form.Handle()), 0);
    ASSERT_NE(Sub, nullptr);
    MENUITEMINFOA Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(Sub, 0, TRUE, &Info));
    EXPECT_TRUE(Info.fType & MFT_OWNERDRAW);
    // Each item measures to the same width: room for the widest caption, the gap and the widest
    // shortcut.
    HDC DC = GetDC(nullptr);
    NONCLIENTMETRICSA Metrics{};
    Metrics.cbSize = sizeof Metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
    HFONT Font = CreateFontIndirectA(&Metrics.lfMenuFont);
    HGDIOBJ Old = SelectObject(DC, Font);
    SIZE Caption{}, Keys{};
    GetTextExtentPoint32A(DC, "Save As...", 10, &Caption);
    GetTextExtentPoint32A(DC, "Shift+Ctrl+S", 12, &Keys);
    TEXTMETRICA Text{};
    GetTextMetricsA(DC, &Text);
    SelectObject(DC, Old);
    DeleteObject(Font);
    ReleaseDC(nullptr, DC);
    std::vector<UINT> Widths;
    for (int I : {0, 1, 3}) {
        MEASUREITEMSTRUCT Measure{};
        Measure.CtlType = ODT_MENU;
        Measure.itemData = reinterpret_cast<ULONG_PTR>(Items[size_t(I)]);
        SendMessageA(Form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
        Widths.push_back(Measure.itemWidth);
        EXPECT_GE(Measure.itemHeight, UINT(Text.tmHeight)) << I;
    }
    EXPECT_EQ(Widths[0], Widths[1]);
    EXPECT_EQ(Widths[0], Widths[2]);
    EXPECT_GE(Widths[0], UINT(Caption.cx + 2 * Text.tmAveCharWidth + Keys.cx));
    // Accelerators the platform hands over: one item runs, several are stepped to from the
    // highlighted one on, wrapping, none is refused.
    struct TPress {
        int Highlighted;
        char Key;
        LRESULT Answer;
        const char* Why;
    };
    for (const TPress& P :
         {TPress{-1, 'a', MAKELRESULT(1, MNC_EXECUTE), "only Save As"},
          TPress{-1, 'N', MAKELRESULT(0, MNC_SELECT), "New and Rename"},
          TPress{0, 'n', MAKELRESULT(4, MNC_SELECT), "again: on to Rename"},
          TPress{4, 'N', MAKELRESULT(0, MNC_SELECT), "again: round to New"}, TPress{-1, 'x', 0, "none"}}) {
        for (int I = 0; I < GetMenuItemCount(Sub); ++I) {
            MENUITEMINFOA State{};
            State.cbSize = sizeof State;
            State.fMask = MIIM_STATE;
            State.fState = I == P.Highlighted ? MFS_HILITE : 0;
            SetMenuItemInfoA(Sub, UINT(I), TRUE, &State);
        }
        EXPECT_EQ(SendMessageA(Form.Handle(), WM_MENUCHAR, MAKEWPARAM(P.Key, MF_POPUP),
                               reinterpret_cast<LPARAM>(Sub)),
                  P.Answer)
            << P.Why;
    }
    Form.Hide();
}

// The columns from the first to the last that hold a dark pixel in a picture of W by H pixels
// (blue, green, red, unused), or 0 when none does.
int InkSpan(const std::vector<uint8_t>& Bgra, int W, int H) {
    int Left = W, Right = -1;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const uint8_t* P = &Bgra[(size_t(Y) * size_t(W) + size_t(X)) * 4];
            if (P[0] < 128 && P[1] < 128 && P[2] < 128) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
        }
    return Right < 0 ? 0 : Right - Left + 1;
}

// Each item of a menu bar shows the whole ink of its caption: the platform's own bar clips a
// caption at its advance, and in some menu fonts the ink of a last "w" reaches past it ("View"
// showed as "Viev"). What the screen shows of each item is compared with the caption drawn unclipped
// in the menu font. The accelerators stand inside the captions, so that an underline shown in one
// and hidden in the other changes neither end. Alt with an item's letter opens that item's menu.
TEST_F(ControlTest, MenuBarItemsShowTheWholeInkOfTheirCaptions) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 640, 200);
    auto* Menu = new TMainMenu(&Form);
    const std::vector<std::string> Captions = {"Fi&le", "Vi&ew", "Wi&ndow", "Ta&gs", "Dra&g and Drop"};
    for (const std::string& Caption : Captions) {
        auto* Item = new TMenuItem(&Form);
        Item->SetCaption(Caption);
        auto* Child = new TMenuItem(&Form);
        Child->SetCaption("&Item");
        Item->Add(Child);
        Menu->Items()->Add(Item);
    }
    Form.SetMenu(Menu);
    Form.Show();
    SetForegroundWindow(Form.Handle());
    RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Application->ProcessMessages();
    HDC Screen = GetDC(nullptr);
    NONCLIENTMETRICSA Metrics{};
    Metrics.cbSize = sizeof Metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
    HFONT Font = CreateFontIndirectA(&Metrics.lfMenuFont);
    HMENU Bar = GetMenu(Form.Handle());
    for (int I = 0; I < static_cast<int>(Captions.size()); ++I) {
        SCOPED_TRACE(Captions[size_t(I)]);
        RECT Item{};
        ASSERT_TRUE(GetMenuItemRect(Form.Handle(), Bar, UINT(I), &Item));
        const std::vector<uint8_t> Shown = PixelsOf(Screen, Item);
        // The caption unclipped, black on white, with a line's height of room on either side.
        HDC Mem = CreateCompatibleDC(Screen);
        HGDIOBJ OldFont = SelectObject(Mem, Font);
        RECT Text{};
        DrawTextA(Mem, Captions[size_t(I)].c_str(), -1, &Text, DT_SINGLELINE | DT_CALCRECT);
        const int H = Text.bottom, W = Text.right + 2 * H;
        HBITMAP Bitmap = CreateCompatibleBitmap(Screen, W, H);
        HGDIOBJ OldBitmap = SelectObject(Mem, Bitmap);
        RECT All{0, 0, W, H};
        FillRect(Mem, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(Mem, TRANSPARENT);
        SetTextColor(Mem, RGB(0, 0, 0));
        RECT At{H, 0, H + Text.right, H};
        DrawTextA(Mem, Captions[size_t(I)].c_str(), -1, &At, DT_SINGLELINE | DT_NOCLIP);
        SelectObject(Mem, OldBitmap);
        SelectObject(Mem, OldFont);
        HDC Source = CreateCompatibleDC(Screen);
        OldBitmap = SelectObject(Source, Bitmap);
        const std::vector<uint8_t> Drawn = PixelsOf(Source, All);
        SelectObject(Source, OldBitmap);
        DeleteDC(Source);
        DeleteObject(Bitmap);
        DeleteDC(Mem);
        EXPECT_EQ(InkSpan(Shown, Item.right - Item.left, Item.bottom - Item.top), InkSpan(Drawn, W, H));
    }
    DeleteObject(Font);
    ReleaseDC(nullptr, Screen);
    EXPECT_EQ(SendMessageA(Form.Handle(), WM_MENUCHAR, MAKEWPARAM('n', 0), reinterpret_cast<LPARAM>(Bar)),
              MAKELRESULT(2, MNC_EXECUTE));
    Form.Hide();
}

TEST_F(ControlTest, PanesThatWaitToBeShownGetTheirWindowsWhenShownInTheirPlace) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 300, 200);
    auto Panel = [&](TWinControl* Parent, bool Visible, bool Waits) {
        auto* P = new TPanel(&Form);
        P->SetParent(Parent);
        P->SetBounds(0, 0, 100, 100);
        P->SetVisible(Visible);
        P->SetCreateWhenShown(Waits);
        return P;
    };
    TPanel* Bottom = Panel(&Form, true, false);
    TPanel* Waiting = Panel(&Form, false, true);
    TPanel* Inside = Panel(Waiting, true, false);
    TPanel* PlainHidden = Panel(&Form, false, false);
    TPanel* Top = Panel(&Form, true, false);
    TPanel* AskedFor = Panel(&Form, false, true);
    Form.Show();
    EXPECT_TRUE(Bottom->HandleAllocated());
    EXPECT_TRUE(PlainHidden->HandleAllocated()) << "only those that ask wait";
    EXPECT_FALSE(Waiting->HandleAllocated());
    EXPECT_FALSE(Inside->HandleAllocated());
    EXPECT_FALSE(AskedFor->HandleAllocated());

    // Shown: its window and its children's come, between its siblings as the children list has it
    // (the platform's order is top first).
    Waiting->SetVisible(true);
    ASSERT_TRUE(Waiting->HandleAllocated());
    EXPECT_TRUE(Inside->HandleAllocated());
    EXPECT_EQ(GetParent(Inside->Handle()), Waiting->Handle());
    EXPECT_TRUE(IsWindowVisible(Inside->Handle()));
    std::vector<HWND> Order;
    for (HWND W = GetWindow(Form.Handle(), GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT))
        Order.push_back(W);
    EXPECT_EQ(Order,
              (std::vector<HWND>{Top->Handle(), PlainHidden->Handle(), Waiting->Handle(), Bottom->Handle()}));

    // Its handle asked for while hidden: made hidden, and in its place too.
    HWND Asked = AskedFor->Handle();
    EXPECT_FALSE(IsWindowVisible(Asked));
    EXPECT_EQ(GetWindow(Form.Handle(), GW_CHILD), Asked);
    // Hidden again, it keeps its window.
    Waiting->SetVisible(false);
    EXPECT_TRUE(Waiting->HandleAllocated());
    Form.Hide();
}

TEST_F(ControlTest, MenuChangesAtEveryLevelReachTheMenusShown) {
    TForm Form(nullptr);
    auto* Menu = new TMainMenu(&Form);
    auto* File = new TMenuItem(&Form);
    File->SetCaption("&File");
    auto* Recent = new TMenuItem(&Form);
    Recent->SetCaption("&Recent");
    auto* First = new TMenuItem(&Form);
    First->SetCaption("a.html");
    Recent->Add(First);
    File->Add(Recent);
    Menu->Items()->Add(File);
    Form.SetMenu(Menu);
    Form.Show();
    HMENU Bar = GetMenu(Form.Handle());
    ASSERT_NE(Bar, nullptr);
    HMENU FileMenu = GetSubMenu(Bar, 0);
    HMENU RecentMenu = GetSubMenu(FileMenu, 0);
    ASSERT_NE(RecentMenu, nullptr);
    auto Text = [](HMENU M, int I) {
        char Buffer[64] = {};
        GetMenuStringA(M, static_cast<UINT>(I), Buffer, sizeof(Buffer), MF_BYPOSITION);
        return std::string(Buffer);
    };
    // Deep in the tree: the submenu shown for it changes, the levels above keep their submenus.
    First->SetCaption("b.html");
    First->SetChecked(true);
    EXPECT_EQ(Text(RecentMenu, 0), "b.html");
    EXPECT_TRUE(GetMenuState(RecentMenu, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(GetSubMenu(FileMenu, 0), RecentMenu);
    auto* Second = new TMenuItem(&Form);
    Second->SetCaption("c.html");
    Recent->Add(Second);
    EXPECT_EQ(GetMenuItemCount(RecentMenu), 2);
    EXPECT_EQ(Text(RecentMenu, 1), "c.html");
    First->SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(RecentMenu), 1);
    EXPECT_EQ(Text(RecentMenu, 0), "c.html");
    // On the bar itself.
    File->SetCaption("&Document");
    EXPECT_EQ(Text(Bar, 0), "&Document");
    Form.Hide();
}

void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

TEST_F(ControlTest, PopupMenuRunsTheChosenItem) {
    TForm Form(nullptr);
    auto* Popup = new TPopupMenu(&Form);
    std::vector<std::string> Ran;
    for (const char* Caption : {"&Cut", "-", "&Paste"}) {
        auto* Item = new TMenuItem(&Form);
        Item->SetCaption(Caption);
        Item->OnClick = [&Ran, Caption](TObject*) { Ran.push_back(Caption); };
        Popup->Items()->Add(Item);
    }
    int Popups = 0;
    Popup->OnPopup = [&](TObject*) { ++Popups; };
    Form.SetPopupMenu(Popup);
    Form.Show();
    // The menu's own loop reads the keys: down to "&Paste" (the separator is skipped), then Enter.
    for (WORD Key : {VK_DOWN, VK_DOWN, VK_RETURN})
        PostKey(Form.Handle(), Key);
    // Never hang the run if the loop ignores them.
    UINT_PTR Guard = SetTimer(nullptr, 0, 3000, &EndMenuTimer);
    SendMessageA(Form.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form.Handle()), MAKELPARAM(50, 50));
    KillTimer(nullptr, Guard);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Ran, (std::vector<std::string>{"&Paste"}));
    Form.Hide();
}

TEST_F(ControlTest, AControlWithoutAWindowOffersItsOwnPopupMenu) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    auto* FormMenu = new TPopupMenu(&Form);
    auto* ButtonMenu = new TPopupMenu(&Form);
    for (TPopupMenu* M : {FormMenu, ButtonMenu}) {
        auto* Item = new TMenuItem(&Form);
        Item->SetCaption("&Item");
        M->Items()->Add(Item);
    }
    std::vector<std::string> Shown;
    FormMenu->OnPopup = [&](TObject*) { Shown.push_back("form"); };
    ButtonMenu->OnPopup = [&](TObject*) { Shown.push_back("button"); };
    Form.SetPopupMenu(FormMenu);
    auto* Button = new TSpeedButton(&Form);
    Button->SetParent(&Form);
    Button->SetBounds(10, 10, 25, 25);
    Button->SetPopupMenu(ButtonMenu);
    Form.Show();
    auto ContextMenuAt = [&](POINT Client) {
        PostKey(Form.Handle(), VK_ESCAPE);
        UINT_PTR Guard = SetTimer(nullptr, 0, 3000, &EndMenuTimer);
        const POINT P = Form.ClientToScreen(Client);
        SendMessageA(Form.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form.Handle()),
                     MAKELPARAM(P.x, P.y));
        KillTimer(nullptr, Guard);
    };
    ContextMenuAt(POINT{20, 20});
    ContextMenuAt(POINT{100, 80});
    EXPECT_EQ(Shown, (std::vector<std::string>{"button", "form"}));
    EXPECT_EQ(ButtonMenu->PopupComponent, Button);
    Form.Hide();
}

TEST_F(ControlTest, ShortCutTextRoundTrips) {
    struct Case {
        TShortCut Value;
        const char* Text;
    };
    const Case Cases[] = {{ShortCut('S', ssCtrl), "Ctrl+S"},
                          {ShortCut(VK_F3, ssShift), "Shift+F3"},
                          {ShortCut(VK_RETURN, ssAlt), "Alt+Enter"},
                          {ShortCut(VK_DELETE, ssShift | ssCtrl), "Shift+Ctrl+Del"},
                          {ShortCut(VK_F12, 0), "F12"},
                          // Punctuation is the main row's key, not the number pad's of the same sign.
                          {ShortCut(VK_OEM_PERIOD, ssAlt), "Alt+."},
                          {ShortCut(VK_OEM_PERIOD, ssShift | ssAlt), "Shift+Alt+."},
                          {ShortCut(VK_OEM_COMMA, ssAlt), "Alt+,"},
                          {ShortCut(VK_OEM_MINUS, ssCtrl), "Ctrl+-"},
                          {ShortCut(VK_OEM_2, ssCtrl), "Ctrl+/"},
                          {ShortCut(VK_DECIMAL, ssAlt), "Alt+Num ."},
                          {ShortCut(VK_SUBTRACT, ssCtrl), "Ctrl+Num -"},
                          {ShortCut(VK_SEPARATOR, 0), "Num Sep"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(ShortCutToText(C.Value), C.Text);
        EXPECT_EQ(TextToShortCut(C.Text), C.Value);
    }
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), scNone);
}

TEST_F(ControlTest, TimerTicksThroughTheMessageLoopUntilDisabled) {
    TTimer Timer(nullptr);
    int Ticks = 0;
    Timer.SetInterval(10);
    Timer.OnTimer = [&](TObject*) {
        if (++Ticks == 3)
            Timer.SetEnabled(false);
    };
    EXPECT_TRUE(PumpUntil([&] { return Ticks >= 3; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Ticks, 3);
}

TEST_F(ControlTest, DestroyingAFormFreesControlsParentedOnItButOwnedElsewhere) {
    // A control owned by one component but placed on a form goes with the form, and leaves its owner.
    TComponent Owner(nullptr);
    {
        TForm Form(nullptr);
        auto* B = new TButton(&Owner);
        B->SetParent(&Form);
        Form.HandleNeeded();
        EXPECT_EQ(Owner.ComponentCount(), 1);
    }
    EXPECT_EQ(Owner.ComponentCount(), 0);
}

TEST_F(ControlTest, ImageListDrawsItsImagesWithTheMaskColourLeftOut) {
    TImageList Images(nullptr);
    TBitmap Strip;
    Strip.SetSize(32, 16); // two images side by side
    Strip.Canvas().Brush().SetColor(clFuchsia);
    Strip.Canvas().FillRect(RECT{0, 0, 32, 16});
    Strip.Canvas().Brush().SetColor(clGreen);
    Strip.Canvas().FillRect(RECT{4, 4, 12, 12});
    Strip.Canvas().Brush().SetColor(clBlue);
    Strip.Canvas().FillRect(RECT{16, 0, 32, 16});
    EXPECT_EQ(Images.AddMasked(Strip, clFuchsia), 0);
    EXPECT_EQ(Images.Count(), 2);
    TBitmap Out;
    Out.SetSize(40, 20);
    Out.Canvas().Brush().SetColor(clYellow);
    Out.Canvas().FillRect(RECT{0, 0, 40, 20});
    Images.Draw(Out.Canvas(), 0, 0, 0);
    Images.Draw(Out.Canvas(), 20, 0, 1);
    EXPECT_EQ(Out.Canvas().Pixel(1, 1), clYellow); // masked out
    EXPECT_EQ(Out.Canvas().Pixel(8, 8), clGreen);
    EXPECT_EQ(Out.Canvas().Pixel(25, 5), clBlue);
    Images.Delete(0);
    EXPECT_EQ(Images.Count(), 1);
    EXPECT_THROW(Images.Delete(5), EListError);
    TBitmap Empty;
    EXPECT_THROW(Images.Add(Empty), EInvalidOperation);
}

TEST_F(ControlTest, ImageShowsItsPictureWholeOrStretchedAndFollowsItsChanges) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    Form.SetColor(clWhite);
    auto* Image = new TImage(&Form);
    Image->SetParent(&Form);
    Image->SetBounds(10, 10, 40, 20);
    TBitmap& P = Image->Picture();
    P.SetSize(10, 10);
    P.Canvas().Brush().SetColor(clRed);
    P.Canvas().FillRect(RECT{0, 0, 10, 10});
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    auto At = [&](int X, int Y) {
        Form.Repaint();
        TBitmap Shot;
        CaptureClient(Form, Shot);
        return Shot.Canvas().Pixel(X, Y);
    };
    EXPECT_EQ(At(15, 15), clRed);
    EXPECT_EQ(At(45, 25), clWhite) << "the picture at its own size";
    Image->SetStretch(true);
    EXPECT_EQ(At(45, 25), clRed);
    EXPECT_EQ(At(55, 25), clWhite) << "not past the image's bounds";
    P.Canvas().Brush().SetColor(clBlue);
    P.Canvas().FillRect(RECT{0, 0, 10, 10});
    EXPECT_EQ(At(15, 15), clBlue);
    Form.Hide();
}

TEST_F(ControlTest, TabControlKeepsTabsAndReportsChanges) {
    TForm Form(nullptr);
    auto* Tabs = new TTabControl(&Form);
    Tabs->SetParent(&Form);
    Tabs->SetTabs({"index.html", "style.css", "app.js"});
    Tabs->SetTabIndex(1);
    Form.Show();
    EXPECT_EQ(SendMessageA(Tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    int Changes = 0;
    bool Allow = false;
    Tabs->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
    Tabs->OnChange = [&](TObject*) { ++Changes; };
    // A click on a tab comes as notifications from the control.
    NMHDR Hdr{Tabs->Handle(), 0, static_cast<UINT>(TCN_SELCHANGING)};
    EXPECT_EQ(SendMessageA(Form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Hdr)), 1); // refused
    Allow = true;
    EXPECT_EQ(SendMessageA(Form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Hdr)), 0);
    Hdr.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessageA(Form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Hdr));
    EXPECT_EQ(Changes, 1);
    Form.Hide();
}

} // namespace

TEST_F(ControlTest, FormThatPreviewsKeysSeesThemFirstAndMaySwallowThem) {
    TForm Form(nullptr);
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    std::vector<std::string> Seen;
    Form.OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        Seen.push_back("form down");
        if (Key == VK_F5)
            Key = 0;
    };
    Form.OnKeyUp = [&](TObject*, WORD&, TShiftState) { Seen.push_back("form up"); };
    Edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { Seen.push_back("edit down"); };
    Edit->OnKeyUp = [&](TObject*, WORD&, TShiftState) { Seen.push_back("edit up"); };
    Form.Show();
    Edit->SetFocus();

    PostKey(Edit->Handle(), VK_F4);
    Application->ProcessMessages();
    EXPECT_EQ(Seen, std::vector<std::string>({"edit down", "edit up"})); // the form is not asked
    Seen.clear();

    Form.SetKeyPreview(true);
    PostKey(Edit->Handle(), VK_F4);
    Application->ProcessMessages();
    EXPECT_EQ(Seen, std::vector<std::string>({"form down", "edit down", "form up", "edit up"}));
    Seen.clear();
    PostKey(Edit->Handle(), VK_F5);
    Application->ProcessMessages();
    EXPECT_EQ(Seen, std::vector<std::string>({"form down", "form up", "edit up"}));
    Form.Hide();
}

namespace {

// Three panels in a row: the first is dragged (its press begins a drag that waits for 5 pixels),
// the second takes drags from it, the third refuses every drag. Each records what it heard.
class DragTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(60, 60, 480, 200);
        Source = Panel(10);
        Taker = Panel(170);
        Refuser = Panel(330);
        Source->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
            if (Button == TMouseButton::mbLeft)
                Source->BeginDrag(false, 5);
        };
        Source->OnClick = [this](TObject*) { ++Clicks; };
        Source->OnStartDrag = [this](TObject*) { Heard.push_back("start"); };
        Source->OnEndDrag = [this](TObject*, TObject* Target, int X, int Y) {
            EndTarget = Target;
            EndPoint = POINT{X, Y};
            Heard.push_back("end");
        };
        Taker->OnDragOver = [this](TObject*, TObject* From, int, int, TDragState State, bool& Accept) {
            Accept = From == Source;
            if (State == TDragState::dsDragMove)
                ++TakerMoves;
            else
                Heard.push_back(State == TDragState::dsDragEnter ? "taker enter" : "taker leave");
        };
        Taker->OnDragDrop = [this](TObject*, TObject* From, int X, int Y) {
            EXPECT_EQ(From, Source);
            DropPoint = POINT{X, Y};
            Heard.push_back("drop");
        };
        Refuser->OnDragOver = [this](TObject*, TObject*, int, int, TDragState State, bool& Accept) {
            Accept = false;
            if (State != TDragState::dsDragMove)
                Heard.push_back(State == TDragState::dsDragEnter ? "refuser enter" : "refuser leave");
        };
        Form->Show();
        SetForegroundWindow(Form->Handle());
        PumpUntil([] { return false; }, 50);
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    TCustomControl* Panel(int Left) {
        auto* P = new TCustomControl(Form);
        P->SetParent(Form);
        P->SetBounds(Left, 20, 140, 120);
        return P;
    }
    void Press() { MouseAt(Source, 40, 40, MOUSEEVENTF_LEFTDOWN); }
    TForm* Form = nullptr;
    TCustomControl *Source = nullptr, *Taker = nullptr, *Refuser = nullptr;
    std::vector<std::string> Heard;
    int Clicks = 0;
    TObject* EndTarget = reinterpret_cast<TObject*>(1);
    POINT EndPoint{-1, -1}, DropPoint{-1, -1};
    int TakerMoves = 0;
};

} // namespace

TEST_F(DragTest, AControlDraggedOntoAnotherThatTakesItIsDroppedThere) {
    Press();
    MouseAt(Source, 44, 40);
    EXPECT_TRUE(Heard.empty()) << "4 pixels are not yet a drag";
    EXPECT_TRUE(Source->Dragging()) << "the drag waits for the mouse to travel";
    MouseAt(Refuser, 30, 30);
    EXPECT_EQ(GetCursor(), CursorHandle(crNoDrop)) << "a control that refuses shows no-drop";
    MouseAt(Taker, 50, 60);
    EXPECT_EQ(GetCursor(), CursorHandle(Source->DragCursor())) << "one that takes it shows the drag cursor";
    MouseAt(Taker, 52, 61);
    MouseAt(Taker, 52, 61, MOUSEEVENTF_LEFTUP);
    const std::vector<std::string> Expected{"start",       "refuser enter", "refuser leave",
                                            "taker enter", "drop",          "end"};
    EXPECT_EQ(Heard, Expected);
    EXPECT_GE(TakerMoves, 1);
    EXPECT_EQ(DropPoint.x, 52);
    EXPECT_EQ(DropPoint.y, 61);
    EXPECT_EQ(EndTarget, Taker);
    EXPECT_EQ(EndPoint.x, 52);
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(Clicks, 0) << "a drag is no click";
    EXPECT_NE(GetCapture(), Source->Handle()) << "the mouse is let go";
}

// A press that never travels far enough stays a click; Esc and a release where nobody takes the
// drag end it with no target; each time the next press can drag again.
TEST_F(DragTest, ShortPressesClickAndCancelledDragsEndWithoutATarget) {
    struct Case {
        const char* Name;
        std::function<void()> Finish;
        std::vector<std::string> Heard;
        int Clicks;
    } Cases[] = {
        {"release within 4 pixels",
         [&] {
             MouseAt(Source, 43, 43);
             MouseAt(Source, 43, 43, MOUSEEVENTF_LEFTUP);
         },
         {},
         1},
        {"Esc over the taker",
         [&] {
             MouseAt(Taker, 20, 20);
             INPUT Esc[2] = {};
             Esc[0].type = Esc[1].type = INPUT_KEYBOARD;
             Esc[0].ki.wVk = Esc[1].ki.wVk = VK_ESCAPE;
             Esc[1].ki.dwFlags = KEYEVENTF_KEYUP;
             SendInput(2, Esc, sizeof(INPUT));
             PumpUntil([] { return false; }, 30);
             MouseAt(Taker, 20, 20, MOUSEEVENTF_LEFTUP);
         },
         {"start", "taker enter", "taker leave", "end"},
         0},
        {"release over the refuser",
         [&] { MouseAt(Refuser, 20, 20, MOUSEEVENTF_LEFTUP); },
         {"start", "refuser enter", "refuser leave", "end"},
         0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Heard.clear();
        Clicks = 0;
        EndTarget = reinterpret_cast<TObject*>(1);
        Press();
        C.Finish();
        EXPECT_EQ(Heard, C.Heard);
        EXPECT_EQ(Clicks, C.Clicks);
        if (!C.Heard.empty()) {
            EXPECT_EQ(EndTarget, nullptr);
        }
        EXPECT_FALSE(Source->Dragging());
    }
}

// The source going away in the middle of its drag ends the drag; nothing is called on it later.
TEST_F(DragTest, ASourceFreedWhileDraggedEndsTheDrag) {
    Press();
    MouseAt(Taker, 20, 20);
    ASSERT_TRUE(Source->Dragging());
    delete Source;
    Source = nullptr;
    MouseAt(Taker, 30, 30);
    MouseAt(Taker, 30, 30, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(std::count(Heard.begin(), Heard.end(), "drop"), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The system has no cursor for a dragged control; ours is the arrow with a box at its tail,
// drawn with the screen showing through around it.
TEST_F(ControlTest, TheDragCursorIsAnArrowWithABox) {
    const HCURSOR Drag = CursorHandle(crDrag);
    ASSERT_NE(Drag, nullptr);
    EXPECT_NE(Drag, CursorHandle(crArrow));
    TBitmap Shot;
    Shot.SetSize(32, 32);
    Shot.Canvas().Brush().SetColor(clLime);
    Shot.Canvas().FillRect(RECT{0, 0, 32, 32});
    ASSERT_TRUE(DrawIconEx(Shot.Canvas().Handle(), 0, 0, Drag, 32, 32, 0, nullptr, DI_NORMAL));
    SavePng(Shot, TestOutputFolder() + "\\DragCursor.png");
    const struct {
        int X, Y;
        COLORREF Colour;
    } Pixels[] = {{0, 0, RGB(0, 0, 0)},         {2, 4, RGB(255, 255, 255)}, {11, 15, RGB(0, 0, 0)},
                  {16, 17, RGB(255, 255, 255)}, {22, 21, RGB(0, 0, 0)},     {28, 28, RGB(0, 255, 0)},
                  {5, 25, RGB(0, 255, 0)}};
    for (const auto& P : Pixels)
        EXPECT_EQ(GetPixel(Shot.Canvas().Handle(), P.X, P.Y), P.Colour) << P.X << "," << P.Y;
}

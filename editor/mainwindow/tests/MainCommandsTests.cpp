// The main window's menu commands that change text, its view toggles, the editor options dialog,
// the inserter windows, files dropped on the window and the outside programs it starts.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <climits>
#include <iterator>
#include <filesystem>
#include <fstream>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "controls/foundation/FormDesigner.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/ListView.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/JobRunners.h"
#include "editor/core/Settings.h"
#include "editor/mainwindow/DragDropForms.h"
#include "editor/mainwindow/EditorOptionsForm.h"
#include "editor/mainwindow/GoToLineForm.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MySource.h"
#include "editor/mainwindow/TagInserterForm.h"
#include "framework/core/FileName.h"
#include "framework/core/Registry.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/ShellExec.h"
#include "framework/core/tests/PublishedChecks.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/Printers.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/OpenDialogForm.h"

namespace fs = std::filesystem;

namespace {

class CommandsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetMemoSourceFactory(&NewMySource);
        p = new prgclass;
        p->config->htmlExtensions = "htm,html";
        // No inserter windows unless a test asks for them.
        p->iface->flags2 &= ~(InserterKindTag | InserterKindCSS);
        Form = new TZELQEForm(Application);
        Form->FormCreate();
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetCommonDialogHook(nullptr);
        delete Form;
        delete p;
        p = nullptr;
        UiTest::TearDown();
    }
    TCustomMemoSource* Source() { return Form->ActiveEditorSource(); }
    // The document's text with "|" at the caret and "{" "}" around a stream selection.
    void Load(const std::string& Marked) {
        std::string Text;
        int Line = 0, Char = 0, CaretLine = 0, CaretChar = 0, SelLine[2] = {-1, -1}, SelChar[2] = {0, 0};
        for (char C : Marked) {
            if (C == '|') {
                CaretLine = Line, CaretChar = Char;
            } else if (C == '{' || C == '}') {
                SelLine[C == '}'] = Line, SelChar[C == '}'] = Char;
            } else {
                Text += C;
                if (C == '\n')
                    ++Line, Char = 0;
                else
                    ++Char;
            }
        }
        Source()->LoadFromString(Text);
        // The caret first: a move of the caret alone drops the selection.
        Source()->JumpTo(CaretChar, CaretLine);
        if (SelLine[0] >= 0)
            Source()->SetSelection(stStreamSel, SelChar[0], SelLine[0], SelChar[1], SelLine[1]);
        Source()->ClearUndoBuffer();
        Form->SetActiveControl(Form->HSMemo);
    }
    std::string Text() {
        std::string T;
        for (int32_t I = 0; I < Source()->GetStrCount(); ++I)
            T += (I ? "\n" : "") + Source()->Lines()[I];
        return T;
    }
    std::string Selected() { return Form->ActiveEditorMemo->GetSelText(); }
    void Click(const std::string& Name) {
        TMenuItem* I = Form->Item(Name);
        ASSERT_NE(I, nullptr) << Name;
        I->Click();
    }
    // The drop window, shown by its View item (which another click hides again); null, and the test
    // failed, when it did not come.
    TDragDropForm* ShowDropWindow() {
        Click("DragDropViewDragDropWindow");
        TDragDropForm* Drop = Form->Commands->DropWindow;
        EXPECT_NE(Drop, nullptr) << "the drop window did not come";
        return Drop;
    }
    // The drop window's menu item of this caption, wherever the menu puts it; null when none.
    static TMenuItem* DropMenuItem(TDragDropForm* Drop, const std::string& Caption) {
        TMenuItem* Root = Drop->DragPopupMenu->Items();
        for (int I = 0; I < Root->Count(); ++I)
            if (Root->Items(I)->Caption() == Caption)
                return Root->Items(I);
        return nullptr;
    }
    // The editor's pop-up menu opened: of its bookmark items only Set's is checked, and only Set's
    // Go To is offered (-1: none set).
    void ExpectPopupBookmarks(int Set) {
        Form->EditorPopupMenu->OnPopup(Form->EditorPopupMenu);
        for (int Digit = 0; Digit <= 9; ++Digit) {
            const std::string D = std::to_string(Digit);
            EXPECT_EQ(Form->Item("EditorPopupToggleBookmark" + D)->Checked(), Digit == Set) << D;
            EXPECT_EQ(Form->Item("EditorPopupGotoBookmark" + D)->Enabled(), Digit == Set) << D;
        }
    }
    std::string WriteFile(const std::string& Name, const std::string& Content) {
        fs::path F = fs::path(OutputDir()) / Name;
        std::ofstream(F, std::ios::binary) << Content;
        return F.string();
    }
    static std::string ReadFile(const std::string& Name) {
        std::ifstream In(Name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    TZELQEForm* Form = nullptr;
};

// --- commands that change text ------------------------------------------------------------------

TEST_F(CommandsTest, TextCommandsChangeTheDocumentAndOneUndoRestoresIt) {
    struct TCase {
        const char* Before;
        const char* Command;
        uint32_t OptionBits; // set in the option word for this case
        const char* After;
        const char* SelectedAfter;
    };
    const TCase Cases[] = {
        {"ab|cd", "TagsBold", 0, "ab<b></b>cd", ""},
        {"x {word}| y", "TagsBold", 0, "x <b>word</b> y", "word"},
        {"x |{word} y", "TagsBold", 0, "x <b>word</b> y", "word"},
        {"{two\nlines}|", "TagsParagraph", 0, "<p>two\nlines</p>", "two\r\nlines"},
        // The caret outside the selection: the texts go in at the caret, the selection stays.
        {"{ab} c|d", "TagsItalic", 0, "ab c<i></i>d", "ab"},
        {"|", "TagsEntitiesTrademark", 0, "&trade;", ""},
        {"|", "TagsFormsINPUT", 0, "<input type=\"\">", ""},
        {"|", "TagsMediaIMG", 0, "<img src=\"\" alt=\"\">", ""},
        {"a|", "TagsBreakAndNewline", 0, "a<br>\n", ""},
        // Blocks are overwritten by default: a single text replaces the selection.
        {"{sel}|", "TagsBreak", 0, "<br>", ""},
        {"|", "TagsBold", 0x400, "<B></B>", ""},
        // Capitals change the names of tags and attributes, never what a value or an entity says.
        {"|", "TagsMetaDescription", 0x400, "<META NAME=\"description\" CONTENT=\"\">", ""},
        {"|", "TagsMetaCSS2", 0x400, "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css2\">\n", ""},
        {"{x}|", "TagsA", 0x400, "<A HREF=\"x\"></A>", "x"},
        {"|", "TagsFramesFRAME", 0x400, "<FRAME SRC=\"\">", ""},
        {"|", "TagsEntitiesCopyright", 0x400, "&copy;", ""},
        {"|", "TagsHTML401Strict", 0x400,
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n",
         ""},
        {"|", "TagsWMLPrologue", 0,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.2//EN\" "
         "\"http://www.wapforum.org/DTD/wml_1.2.xml\">\n",
         ""},
        {"{MiXed}|", "EditorPopupLowercase", 0, "mixed", "mixed"},
        {"{MiXed}|", "EditorPopupUppercase", 0, "MIXED", "MIXED"},
    };
    const uint32_t Flags = p->config->flags;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Command) + " on " + C.Before);
        p->config->flags = (Flags & ~0x400u) | C.OptionBits;
        Load(C.Before);
        const std::string Original = Text();
        Click(C.Command);
        EXPECT_EQ(Text(), C.After);
        EXPECT_EQ(Selected(), C.SelectedAfter);
        Form->EditUndoClick(nullptr);
        EXPECT_EQ(Text(), Original);
        EXPECT_TRUE(Boxes.empty());
    }
    p->config->flags = Flags;
}

// An inserter's snippet has no flag to keep its case: with capitals on, its names alone change.
TEST_F(CommandsTest, CapitalsLeaveTheEntitiesAndValuesOfASnippetAsWritten) {
    const uint32_t Flags = p->config->flags;
    p->config->flags |= 0x400;
    const struct {
        const char *Before, *After, *Inserted;
    } Cases[] = {
        {"&amp;", "", "&amp;"},
        {"<html lang=\"en\">\r\n", "\r\n</html>", "<HTML LANG=\"en\">\n\n</HTML>"},
        {"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "",
         "<META NAME=\"viewport\" CONTENT=\"width=device-width, initial-scale=1\">"},
    };
    for (const auto& C : Cases) {
        Load("|");
        EXPECT_EQ(Form->InsertAroundSelection(C.Before, C.After, 0), 0);
        EXPECT_EQ(Text(), C.Inserted);
    }
    p->config->flags = Flags;
}

TEST_F(CommandsTest, BoldWithoutSelectionLeavesTheCaretBetweenTheTags) {
    Load("ab|");
    Click("TagsBold");
    EXPECT_EQ(Source()->GetCurChar(), 5);
}

TEST_F(CommandsTest, WithoutOverwrittenBlocksASingleTextKeepsTheSelection) {
    Load("x{sel}|y");
    const TStringsOptions Options = Source()->Options() & ~soOverwriteBlocks;
    Source()->SetOptions(Options);
    Click("TagsBreak");
    EXPECT_EQ(Text(), "xsel<br>y");
    EXPECT_EQ(Selected(), "sel");
    EXPECT_EQ(Source()->Options(), Options);
}

TEST_F(CommandsTest, ColumnSelectionIsNotWrapped) {
    Load("abc\ndef|");
    Source()->SetSelection(stBlockSel, 0, 0, 1, 1);
    Source()->JumpTo(3, 1);
    Click("TagsBold");
    EXPECT_EQ(Text(), "abc\ndef<b></b>");
}

TEST_F(CommandsTest, ReadOnlyDocumentOrFocusElsewhereInsertsNothing) {
    Load("a|");
    Source()->SetROnly(true);
    Click("TagsBold");
    EXPECT_EQ(Text(), "a");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Document is read only. Cannot insert text.");
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Read Only");
    Source()->SetROnly(false);
    Boxes.clear();
    Form->SetActiveControl(nullptr);
    Form->InsertAroundSelection("<b>", "</b>", 0);
    EXPECT_EQ(Text(), "a");
    EXPECT_TRUE(Boxes.empty());

    // A page whose characters are not told by their bytes is read-only for its character set, and
    // the box says so.
    Form->SetActiveControl(Form->HSMemo);
    Source()->SetFileEncoding(TFileEncoding{teCodePage, false, false, false, 0, "iso-2022-jp"});
    Click("TagsBold");
    EXPECT_EQ(Text(), "a");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              "Cannot insert text into this page: it is written in the character set iso-2022-jp, "
              "whose characters cannot be told apart by their bytes. It is open read-only.");
    Source()->SetFileEncoding(TFileEncoding{});
}

// A Korean page lacks "«" and "»": the tag is refused whole, as a typed "«" would be, with the reason in the
// status line; the text and the selection it would go around stay as they were.
TEST_F(CommandsTest, ATagThePageCannotHoldIsRefusedWhole) {
    const struct {
        TFileEncoding Encoding;
        const char* Reason;
    } Pages[] = {
        {TFileEncoding{teCodePage, false, false, false, 949},
         "the character set EUC-KR, which has no such character."},
    };
    for (const auto& P : Pages) {
        SCOPED_TRACE(P.Reason);
        Load("x{sel}|y");
        Source()->SetFileEncoding(P.Encoding);
        Source()->ClearUndoBuffer();
        EXPECT_EQ(Form->InsertAroundSelection("<q>\xAB", "\xBB</q>", 0), 1);
        EXPECT_EQ(Text(), "xsely");
        EXPECT_EQ(Selected(), "sel");
        EXPECT_EQ(Form->StatusBar->Panels[kTextPanel].Text,
                  std::string("Cannot insert the character U+00AB: this document is saved in ") + P.Reason +
                      " Nothing was inserted.");
        EXPECT_FALSE(Source()->UndoAvailable());
        // What it can hold goes in as before.
        Click("TagsBold");
        EXPECT_EQ(Text(), "x<b>sel</b>y");
        EXPECT_TRUE(Boxes.empty());
    }
}

TEST_F(CommandsTest, InsertColorWritesTheChosenColourInHexadecimal) {
    SetCommonDialogHook([](TCommonDialog& D) {
        static_cast<TColorDialog&>(D).Color = static_cast<TColor>(RGB(255, 0, 0x0a));
        return true;
    });
    for (bool Capitals : {false, true}) {
        p->config->flags = Capitals ? (p->config->flags | 0x400) : (p->config->flags & ~0x400u);
        Load("|");
        Click("TagsInsertColor");
        EXPECT_EQ(Text(), Capitals ? "#FF000A" : "#ff000a");
    }
}

// Enter typed in the browser's address box is the Go button's: the handler bound by name uses it
// up, and the other keys reach the box as typed.
TEST_F(CommandsTest, EnterInTheAddressBoxIsUsedUp) {
    Form->Show();
    // Greyed while there is no browser behind it; a person with one types here.
    Form->OpenCombo->SetEnabled(true);
    const HWND Edit = FindWindowExA(Form->OpenCombo->Handle(), nullptr, "Edit", nullptr);
    ASSERT_NE(Edit, nullptr);
    const auto Bound = Form->OpenCombo->OnKeyPress;
    std::string Passed;
    Form->OpenCombo->OnKeyPress = [&](TObject* S, char& Key) {
        Bound(S, Key);
        Passed += Key ? Key : '0';
    };
    PostChars(Edit, "ab\rc");
    PumpUntil([&] { return Passed.size() == 4; });
    EXPECT_EQ(Passed, "ab0c");
    EXPECT_EQ(Form->OpenCombo->Text(), "abc");
}

// The three colour buttons of the editor options, bound by their names, each pick the colour of
// its own and show it where the dialog shows it; OK keeps all three.
TEST_F(CommandsTest, EditorOptionsColourButtonsPickTheirOwnColours) {
    Form->Show();
    TColor Next = static_cast<TColor>(RGB(1, 2, 3));
    SetCommonDialogHook([&](TCommonDialog& D) {
        static_cast<TColorDialog&>(D).Color = Next;
        return true;
    });
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TEditorOptionsForm&>(F);
        const struct {
            const char* Button;
            const char* Handler;
            TColor Picked;
            int32_t& Work;
        } Buttons[] = {
            {"ChangeColorBtn", "ChangeColorBtnClick", static_cast<TColor>(RGB(10, 20, 30)),
             D.Work.editorFontColor},
            {"BackgroundColorBtn", "BackgroundColorBtnClick", static_cast<TColor>(RGB(40, 50, 60)),
             D.Work.editorBackgroundColor},
            {"LineNumberColorBtn", "LineNumberColorBtnClick", static_cast<TColor>(RGB(70, 80, 90)),
             D.Work.editorLineNumberColor},
        };
        for (const auto& B : Buttons) {
            SCOPED_TRACE(B.Button);
            auto* Button = dynamic_cast<TButton*>(D.FindComponent(B.Button));
            ASSERT_NE(Button, nullptr);
            ExpectBoundByName(D, Button->OnClick, B.Handler);
            Next = B.Picked;
            Button->Click();
            EXPECT_EQ(B.Work, static_cast<int32_t>(B.Picked));
        }
        EXPECT_EQ(D.FontExampleLabel->Font().Color(), static_cast<TColor>(RGB(10, 20, 30)));
        EXPECT_EQ(D.FontExampleLabel->Color(), static_cast<TColor>(RGB(40, 50, 60)));
        EXPECT_NE(D.MethodAddress("FormCreate"), TMethod{});
        D.OKBtn->Click();
    });
    Click("OptionsEditorOptions");
    SetCommonDialogHook(nullptr);
    EXPECT_EQ(p->config->editorFontColor, static_cast<int32_t>(RGB(10, 20, 30)));
    EXPECT_EQ(p->config->editorBackgroundColor, static_cast<int32_t>(RGB(40, 50, 60)));
    EXPECT_EQ(p->config->editorLineNumberColor, static_cast<int32_t>(RGB(70, 80, 90)));
}

// A refused number leaves the dialog open with the text selected: the user corrects it and OK
// goes to the line; Cancel instead leaves the caret where it was.
TEST_F(CommandsTest, GoToLineRefusesTextThatIsNotANumberAndStaysForACorrection) {
    Load("a\nb\n|c");
    for (const char* Typed : {"abc", "2x", "1.5", "0", "4"})
        for (bool Corrected : {false, true}) {
            SCOPED_TRACE(std::string(Typed) + (Corrected ? ", corrected" : ", cancelled"));
            Source()->JumpTo(0, 2);
            Boxes.clear();
            std::string Selected;
            SetModalHook([&](TCustomForm& F) {
                auto& D = dynamic_cast<TGoToLineForm&>(F);
                D.GoToLineEdit->SetText(Typed);
                D.SetModalResult(mrOk);
                // What the user does once the box is answered, through the dialog's own windows.
                D.OnCloseQuery = [&, Query = D.OnCloseQuery](TObject* S, bool& CanClose) {
                    if (Query)
                        Query(S, CanClose);
                    if (CanClose)
                        return;
                    Selected = D.GoToLineEdit->SelText();
                    if (Corrected)
                        D.GoToLineEdit->SetText("2");
                    PostMessageA((Corrected ? D.OKButton : D.CancelButton)->Handle(), BM_CLICK, 0, 0);
                };
            });
            Form->EditGoToLineClick(nullptr);
            SetModalHook(nullptr);
            EXPECT_EQ(Source()->GetCurLine(), Corrected ? 1 : 2);
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Caption, "Orvalent: Invalid Line Number");
            EXPECT_EQ(Selected, Typed);
        }
}

// --- view toggles -----------------------------------------------------------------------------------

TEST_F(CommandsTest, ViewTogglesFlipTheirBitAndTheWindowFollows) {
    Form->Show();
    struct TCase {
        const char* Command;
        uint32_t Bit;
        std::function<bool()> Shown;
    };
    const TCase Cases[] = {
        {"ViewGutter", 0x100,
         [&] { return Form->HSMemo->HasOption(moDrawGutter) && Form->HSMemo2->HasOption(moDrawGutter); }},
        {"ViewLineNumbers", 0x80,
         [&] { return Form->HSMemo->HasOption(moLineNumbers) && Form->HSMemo2->HasOption(moLineNumbers); }},
        {"ViewRightMargin", 0x200, [&] { return Form->HSMemo->HasOption(moDrawMargin); }},
        {"ViewStatusBar", 0x8, [&] { return Form->StatusBar->Visible(); }},
        {"ViewSpeedBar", 0x4, [&] { return Form->SpeedBarPanel->Visible(); }},
        {"OptionsWordWrap", 0x2, [&] { return Form->HSMemo->WordWrap(); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Command);
        const bool Before = p->iface->flags & C.Bit;
        EXPECT_EQ(C.Shown(), Before);
        Click(C.Command);
        EXPECT_EQ((p->iface->flags & C.Bit) != 0, !Before);
        EXPECT_EQ(C.Shown(), !Before);
        EXPECT_EQ(Form->Item(C.Command)->Checked(), !Before);
        Click(C.Command);
        EXPECT_EQ(C.Shown(), Before);
    }
    // The pop-up's hide item only hides.
    p->iface->flags |= 0x8;
    Form->ArrangePanels(0);
    for (int I = 0; I < 2; ++I) {
        Click("HideStatusBar");
        EXPECT_FALSE(Form->StatusBar->Visible());
    }
}

// --- the editor options dialog ------------------------------------------------------------------------

TEST_F(CommandsTest, EditorOptionsOkWritesTheSettingsAndTheWindowFollows) {
    Form->Show();
    p->config->rightMargin = 80;
    p->config->flags &= ~0x400u;
    p->iface->flags2 |= 0x10 | 0x40;
    p->config->noExtensionFileType = 77; // not in the kind table
    std::string ShownKind;
    bool IncludeBoxEnabled = true;
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TEditorOptionsForm&>(F);
        ShownKind = D.NoExtensionFileTypeComboBox->Items()[D.NoExtensionFileTypeComboBox->ItemIndex()];
        IncludeBoxEnabled = D.Box("IncludeGroupedMessagesCheckBox")->Enabled();
        D.Box("InsertHTMLUppercase")->SetChecked(true);
        D.Edit("RightMarginEdit")->SetText("100");
        D.Edit("CSSExtensionsEdit")->SetText("css,less");
        D.NoExtensionFileTypeComboBox->SetItemIndex(4); // HTML
        D.OKBtn->Click();
    });
    Click("OptionsEditorOptions");
    EXPECT_EQ(ShownKind, "Unrecognized");
    EXPECT_FALSE(IncludeBoxEnabled);
    EXPECT_TRUE(p->config->flags & 0x400);
    EXPECT_EQ(p->config->rightMargin, 100);
    EXPECT_STREQ(p->config->cssExtensions.getString(), "css,less");
    EXPECT_EQ(p->config->noExtensionFileType, 1);
    EXPECT_EQ(p->iface->flags2 & (0x10 | 0x40), 0u);
    EXPECT_EQ(Form->HSMemo->MarginPos(), 100);
    // The window's commands follow the stored options.
    Load("|");
    Click("TagsBold");
    EXPECT_EQ(Text(), "<B></B>");
    // The settings reached the registry.
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKeyReadOnly(ZelRegistryInterface));
    EXPECT_EQ(Reg.ReadInteger("RightMargin"), 100);
}

// The editor font draws the document's code page in cells of one width: the picker offers only such
// fonts, with no effects, and the chosen font is kept without its style.
TEST_F(CommandsTest, EditorFontPickerOffersFixedPitchCodePageFontsWithoutEffects) {
    DWORD Flags = 0;
    SetCommonDialogHook([&](TCommonDialog& D) {
        auto& F = dynamic_cast<TFontDialog&>(D);
        Flags = F.Flags();
        F.Font().SetName("Courier New");
        F.Font().SetSize(12);
        F.Font().SetStyle(fsBold | fsItalic);
        return true;
    });
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TEditorOptionsForm&>(F);
        auto* Button = dynamic_cast<TButton*>(D.FindComponent("ChangeFontBtn"));
        ASSERT_NE(Button, nullptr);
        Button->Click();
        D.OKBtn->Click();
    });
    Click("OptionsEditorOptions");
    EXPECT_EQ(Flags, DWORD(CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_SCRIPTSONLY |
                           CF_FORCEFONTEXIST | CF_NOVECTORFONTS));
    ASSERT_TRUE(p->config->editorFont);
    EXPECT_EQ(p->config->editorFont->Name(), "Courier New");
    EXPECT_EQ(p->config->editorFont->Size(), 12);
    EXPECT_EQ(p->config->editorFont->Style(), 0);
}

// The platform's own font dialog, as the options dialog opens it: no effects (strike-out,
// underline, colour) to choose. Pictured for people to look at.
HWND FontDialogShown = nullptr;
bool StrikeOutShown = true;

BOOL CALLBACK NoteFontDialog(HWND W, LPARAM) {
    char Class[32] = {};
    GetClassNameA(W, Class, sizeof(Class));
    if (!IsWindowVisible(W) || std::string(Class) != "#32770" || !GetDlgItem(W, cmb1))
        return TRUE;
    FontDialogShown = W;
    return FALSE;
}

void CALLBACK LookAtTheFontDialog(HWND, UINT, UINT_PTR Id, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), NoteFontDialog, 0);
    if (!FontDialogShown)
        return;
    KillTimer(nullptr, Id);
    const HWND StrikeOut = GetDlgItem(FontDialogShown, chx1);
    StrikeOutShown = StrikeOut && IsWindowVisible(StrikeOut);
    RECT R;
    GetWindowRect(FontDialogShown, &R);
    TBitmap Shot;
    Shot.SetSize(R.right - R.left, R.bottom - R.top);
    HDC Screen = GetDC(nullptr);
    BitBlt(Shot.Canvas().Handle(), 0, 0, R.right - R.left, R.bottom - R.top, Screen, R.left, R.top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    SavePng(Shot, TestOutputFolder("mainwindow") + "\\EditorFontPicker.png");
    PostMessageA(FontDialogShown, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(CommandsTest, EditorFontPickerShowsNoEffects) {
    SetCommonDialogHook(nullptr);
    FontDialogShown = nullptr;
    StrikeOutShown = true;
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TEditorOptionsForm&>(F);
        auto* Button = dynamic_cast<TButton*>(D.FindComponent("ChangeFontBtn"));
        ASSERT_NE(Button, nullptr);
        const UINT_PTR Timer = SetTimer(nullptr, 0, 100, &LookAtTheFontDialog);
        Button->Click();
        KillTimer(nullptr, Timer);
        D.SetModalResult(mrCancel);
    });
    Click("OptionsEditorOptions");
    ASSERT_NE(FontDialogShown, nullptr) << "the font dialog did not show";
    EXPECT_FALSE(StrikeOutShown);
}

TEST_F(CommandsTest, EditorOptionsCancelAndBadMarginsKeepTheSettings) {
    const uint32_t Flags = p->config->flags, IfFlags = p->iface->flags;
    p->config->rightMargin = 80;
    struct TCase {
        const char* Margin;
        bool Ok;
    };
    for (const TCase& C : {TCase{"120", false}, TCase{"1", true}, TCase{"0", true}, TCase{"wide", true}}) {
        SetModalHook([&](TCustomForm& F) {
            auto& D = dynamic_cast<TEditorOptionsForm&>(F);
            D.Edit("RightMarginEdit")->SetText(C.Margin);
            D.Box("SmartTabCheckBox")->SetChecked(!D.Box("SmartTabCheckBox")->Checked());
            if (C.Ok)
                D.OKBtn->Click();
            else
                D.SetModalResult(mrCancel);
        });
        Click("OptionsEditorOptions");
        EXPECT_EQ(p->config->rightMargin, 80) << C.Margin;
        if (!C.Ok) {
            EXPECT_EQ(p->iface->flags, IfFlags);
        }
    }
    EXPECT_EQ(p->config->flags, Flags);
}

// --- inserter windows -----------------------------------------------------------------------------

TEST_F(CommandsTest, InserterWindowsInsertTheirSnippetsAndReloadTheirFile) {
    const std::string Config = WriteFile(
        "tags.txt", "<zeltaginserterconfiguration version=\"1\">\n"
                    "<tag menu=\"&amp;Table\" caption=\"td\" inserttext=\"&lt;td&gt;|&lt;/td&gt;\"/>\n"
                    "<tag menu=\"&amp;Table\" caption=\"hr\" inserttext=\"&lt;hr&gt;\"/>\n"
                    "<tag menu=\"&amp;Table\" flags=\"4\"/>\n"
                    "<tag menu=\"&amp;Table\" caption=\"Close\" flags=\"8\"/>\n"
                    "</zeltaginserterconfiguration>\n");
    inserterclass* Rec = FindInserter(p->vol->inserters, InserterKindTag, 1);
    ASSERT_NE(Rec, nullptr);
    Rec->configFile = Config.c_str();
    Rec->left = -40;
    Click("ViewTagInserter");
    EXPECT_TRUE(p->iface->flags2 & InserterKindTag);
    EXPECT_TRUE(Form->Item("ViewTagInserter")->Checked());
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindTag);
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->Left(), 0);
    TMenuItem* Menu = W->TagInserterMenu->Items();
    ASSERT_EQ(Menu->Count(), 1);
    EXPECT_EQ(Menu->Items(0)->Caption(), "&Table");
    ASSERT_EQ(Menu->Items(0)->Count(), 4);

    Load("a {word}| b");
    Menu->Items(0)->Items(0)->Click();
    EXPECT_EQ(Text(), "a <td>word</td> b");
    Load("x|y");
    Menu->Items(0)->Items(1)->Click();
    EXPECT_EQ(Text(), "x<hr>y");
    Menu->Items(0)->Items(2)->Click(); // the separator does nothing
    EXPECT_EQ(Text(), "x<hr>y");
    // With the focus outside the editor a snippet goes nowhere.
    Form->SetActiveControl(nullptr);
    Menu->Items(0)->Items(1)->Click();
    EXPECT_EQ(Text(), "x<hr>y");

    // The close item hides the window and clears its check mark.
    Menu->Items(0)->Items(3)->Click();
    EXPECT_FALSE(p->iface->flags2 & InserterKindTag);
    EXPECT_FALSE(Form->Item("ViewTagInserter")->Checked());

    // Reload reads the changed file; an unreadable one leaves no snippets and no message.
    p->iface->flags2 |= InserterKindTag;
    WriteFile("tags.txt",
              "<zeltaginserterconfiguration>\n<tag menu=\"New\" caption=\"one\" inserttext=\"1\"/>\n"
              "</zeltaginserterconfiguration>\n");
    Click("OptionsTagInserterReload");
    W = Form->Commands->InserterWindow(InserterKindTag);
    ASSERT_NE(W, nullptr);
    ASSERT_EQ(W->TagInserterMenu->Items()->Count(), 1);
    EXPECT_EQ(W->TagInserterMenu->Items()->Items(0)->Caption(), "New");
    Rec->configFile = (Config + ".missing").c_str();
    Click("OptionsTagInserterReload");
    W = Form->Commands->InserterWindow(InserterKindTag);
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->TagInserterMenu->Items()->Count(), 0);
    EXPECT_TRUE(Boxes.empty());

    // A line broken by the edit is named: here the value of line 3 lost its quotation marks.
    Rec->configFile = Config.c_str();
    WriteFile("tags.txt",
              "<zeltaginserterconfiguration>\n<tag menu=\"New\" caption=\"one\" inserttext=\"1\"/>\n"
              "<tag menu=\"New\" caption=two inserttext=\"2\"/>\n</zeltaginserterconfiguration>\n");
    Click("OptionsTagInserterReload");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Error In Inserter Configuration");
    EXPECT_EQ(Boxes[0].Text.rfind("Line 3 of the configuration file \"" + Config + "\" has an attribute", 0),
              0u)
        << Boxes[0].Text;
}

// A configuration file that cannot be read, or ends before its closing line, gives either inserter
// an empty menu, with nothing naming the other inserter and no message.
TEST_F(CommandsTest, AnUnreadableInserterFileLeavesAnEmptyMenu) {
    const std::string Cut =
        WriteFile("cut.txt", "<zeltaginserterconfiguration>\n"
                             "<tag menu=\"Box\" caption=\"margin\" inserttext=\"margin: 0;\"/>\n");
    const struct {
        uint32_t Kind;
        std::string File;
    } Cases[] = {
        {InserterKindCSS, Cut + ".missing"},
        {InserterKindCSS, Cut},
        {InserterKindTag, Cut + ".missing"},
    };
    for (const auto& C : Cases) {
        inserterclass* Rec = FindInserter(p->vol->inserters, C.Kind, 1);
        ASSERT_NE(Rec, nullptr);
        Rec->configFile = C.File.c_str();
        p->iface->flags2 |= C.Kind;
        Form->Commands->InserterCommand(C.Kind, 2);
        TTagInserterForm* W = Form->Commands->InserterWindow(C.Kind);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->TagInserterMenu->Items()->Count(), 0) << C.File;
        if (C.Kind == InserterKindCSS) {
            W->ShowInserter(0);
            RedrawWindow(W->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            RECT R;
            GetWindowRect(W->Handle(), &R);
            TBitmap Shot;
            Shot.SetSize(R.right - R.left, R.bottom - R.top);
            HDC Screen = GetDC(nullptr);
            BitBlt(Shot.Canvas().Handle(), 0, 0, R.right - R.left, R.bottom - R.top, Screen, R.left, R.top,
                   SRCCOPY);
            ReleaseDC(nullptr, Screen);
            SavePng(Shot, TestOutputFolder("mainwindow") + "\\CSSInserterUnreadable.png");
        }
    }
    EXPECT_TRUE(Boxes.empty());
}

// The inserter window's own events run the routines it publishes under their names, and bound by
// name they keep the window as it should be: no client area, the record's caption.
TEST_F(CommandsTest, TheInserterWindowBindsItsEventsByName) {
    inserterclass* Rec = FindInserter(p->vol->inserters, InserterKindTag, 1);
    ASSERT_NE(Rec, nullptr);
    Rec->configFile = WriteFile("tags.txt", "<zeltaginserterconfiguration version=\"1\">\n"
                                            "<tag menu=\"B\" caption=\"b\" inserttext=\"&lt;b&gt;\"/>\n"
                                            "</zeltaginserterconfiguration>\n")
                          .c_str();
    Click("ViewTagInserter");
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindTag);
    ASSERT_NE(W, nullptr);
    const struct {
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {W->OnShow, "FormShow"},
        {W->OnHide, "FormHide"},
        {W->OnResize, "FormResize"},
        {W->OnActivate, "FormActivate"},
        {W->OnDeactivate, "FormDeactivate"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Handler);
        ExpectBoundByName(*W, C.Event, C.Handler);
    }
    ExpectUnpublishedNameRefused(*W);
    EXPECT_NE(W->MethodAddress("MenuItemClick"), TMethod{});

    W->SetClientHeight(120);
    EXPECT_EQ(W->ClientHeight(), 0);
    W->SetCaption("elsewhere");
    W->MethodAddress("FormDeactivate")(W);
    EXPECT_EQ(W->Caption(), Rec->title.getString());
    // Hidden through its own event, the window gives up its bit and its check mark.
    W->MethodAddress("FormHide")(W);
    EXPECT_FALSE(p->iface->flags2 & InserterKindTag);
    EXPECT_FALSE(Form->Item("ViewTagInserter")->Checked());
    W->MethodAddress("FormShow")(W);
    EXPECT_TRUE(p->iface->flags2 & InserterKindTag);
    EXPECT_TRUE(Form->Item("ViewTagInserter")->Checked());
}

// What the commands put into a page (an inserter's snippet, a tag, a change of case) is code-page
// text: a page held as UTF-8 takes it as UTF-8. A paste into a page in the code page that needs a
// character the code page lacks goes nowhere, and the status line says why.
TEST_F(CommandsTest, CommandsPutTextInTheFormThePageHoldsIt) {
    const std::string Config =
        WriteFile("quotes.txt", "<zeltaginserterconfiguration version=\"1\">\n"
                                "<tag menu=\"Q\" caption=\"guillemets\" inserttext=\"\xAB|\xBB\"/>\n"
                                "</zeltaginserterconfiguration>\n");
    inserterclass* Rec = FindInserter(p->vol->inserters, InserterKindTag, 1);
    ASSERT_NE(Rec, nullptr);
    Rec->configFile = Config.c_str();
    Click("ViewTagInserter");
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindTag);
    ASSERT_NE(W, nullptr);

    const std::string Head = "<meta charset=\"utf-8\">\r\n<p>\xE4\xB8\xAD ";
    const std::string Page = WriteFile("utf8.html", Head + "CAF\xC3\x89</p>\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
    ASSERT_TRUE(Source()->FileEncoding().HeldAsUtf8);
    Form->SetActiveControl(Form->HSMemo);
    // "CAFÉ" takes the bytes 7 to 11 of the second line.
    Source()->JumpTo(12, 1);
    Source()->SetSelection(stStreamSel, 7, 1, 12, 1);
    Click("EditorPopupLowercase");
    W->TagInserterMenu->Items()->Items(0)->Items(0)->Click();
    Form->SetActiveControl(Form->HSMemo);
    Click("TagsBold");
    EXPECT_EQ(Source()->SaveToFileData(), Head + "\xC2\xAB<b>caf\xC3\xA9</b>\xC2\xBB</p>\r\n");

    auto Old = SetClipboard(std::make_unique<TMemoryClipboard>());
    const std::wstring Arrow = L"\u2192";
    Clipboard().SetBuffer(CF_UNICODETEXT, Arrow.c_str(), (Arrow.size() + 1) * sizeof(wchar_t));
    const std::string CodePage = WriteFile("cp.html", "<p>caf\xE9</p>\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, CodePage.c_str(), 0), 0);
    Form->SetActiveControl(Form->HSMemo);
    Form->EditPasteClick(nullptr);
    EXPECT_EQ(Source()->SaveToFileData(), "<p>caf\xE9</p>\r\n");
    EXPECT_EQ(Form->StatusBar->Panels[kTextPanel].Text,
              "Cannot paste the character U+2192: this document is saved in code page 1252, which has no "
              "such character. Nothing was pasted.");
    SetClipboard(std::move(Old));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CommandsTest, InserterWindowsComeAfterTheFirstIdlePass) {
    p->iface->flags2 |= InserterKindCSS;
    bool Done = true;
    Form->AppIdle(nullptr, Done); // the first pass, where the command line's files open
    EXPECT_EQ(Form->Commands->InserterWindow(InserterKindCSS), nullptr)
        << "not before the main window paints";
    Form->AppIdle(nullptr, Done);
    EXPECT_NE(Form->Commands->InserterWindow(InserterKindCSS), nullptr);
}

TEST_F(CommandsTest, InserterWindowFloatsWithoutATaskBarButton) {
    p->iface->flags2 |= InserterKindCSS;
    Form->Commands->UpdateInserters(1 | 2);
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindCSS);
    ASSERT_NE(W, nullptr);
    const LONG Ex = GetWindowLongA(W->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(Ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(Ex & WS_EX_TOPMOST);
    EXPECT_FALSE(Ex & WS_EX_APPWINDOW);
}

TEST_F(CommandsTest, AnInserterRecordMakesKeepsAndClosesItsOwnWindow) {
    p->iface->flags2 |= InserterKindCSS;
    inserterclass* Rec = FindInserter(p->vol->inserters, InserterKindCSS, 1);
    ASSERT_NE(Rec, nullptr);
    EXPECT_EQ(Rec->Update(1), 0);
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindCSS);
    ASSERT_NE(W, nullptr);
    W->SetBounds(123, 45, 310, W->Height());
    EXPECT_EQ(Rec->Update(8), 0);
    EXPECT_EQ(Rec->left, 123);
    EXPECT_EQ(Rec->top, 45);
    EXPECT_EQ(Rec->width, 310);
    EXPECT_EQ(Rec->Update(4), 0);
    EXPECT_EQ(Form->Commands->InserterWindow(InserterKindCSS), nullptr);
    // Without a window layer a record cannot make its window, and says so.
    auto Layer = inserterclass::windowUpdate;
    inserterclass::windowUpdate = nullptr;
    EXPECT_EQ(Rec->Update(1), -1);
    inserterclass::windowUpdate = Layer;
    EXPECT_EQ(Form->Commands->InserterWindow(InserterKindCSS), nullptr);
}

// The inserter list's own update: an inserter without a usable file takes its default one in the
// program folder, and its window comes and goes by the flags; the main window's inserter command
// hides it and turns its View item off.
TEST_F(CommandsTest, TheInserterListUpdatesItsRecordsAndTheMainWindowRunsTheirCommands) {
    p->vol->programFolder = "C:\\Zel";
    inserterclass* Rec = FindInserter(p->vol->inserters, InserterKindCSS, 1);
    ASSERT_NE(Rec, nullptr);
    for (const char* Unusable : {"", "\\", "/"}) {
        Rec->configFile = Unusable;
        EXPECT_EQ(UpdateInserters(p->vol->inserters, 1), 0);
        EXPECT_EQ(std::string(Rec->configFile.getString()),
                  std::string("C:\\Zel\\") + Rec->defaultConfigName.getString())
            << "'" << Unusable << "'";
    }
    Rec->configFile = "D:\\mine.txt";
    UpdateInserters(p->vol->inserters, 1);
    EXPECT_EQ(std::string(Rec->configFile.getString()), "D:\\mine.txt") << "a usable file stays";

    p->iface->flags2 |= InserterKindCSS;
    EXPECT_EQ(UpdateInserters(p->vol->inserters, 2), 0);
    TTagInserterForm* W = Form->Commands->InserterWindow(InserterKindCSS);
    ASSERT_NE(W, nullptr);
    W->ShowInserter(1);
    UpdateInserters(p->vol->inserters, 16);
    EXPECT_FALSE(W->Visible());
    W->ShowInserter(1);
    EXPECT_EQ(Form->InserterCommand(InserterKindCSS, 16), 0);
    EXPECT_FALSE(W->Visible());
    EXPECT_FALSE(p->iface->flags2 & InserterKindCSS);
    EXPECT_EQ(Form->InserterCommand(0x1234, 16), 0) << "no inserter of that kind: nothing happens";
}

// Typing a text with its keys into a text model, under the main window's name for it.
TEST_F(CommandsTest, TheMainWindowTypesTextWithItsKeys) {
    Load("a|");
    EXPECT_EQ(Form->InsertTextWithControls(nullptr, "b", 0), 2);
    EXPECT_EQ(Form->InsertTextWithControls(Source(), nullptr, 0), 1);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(Form->InsertTextWithControls(Source(), "b\r\ncd\bx\ny", 0), 0);
    EXPECT_EQ(Text(), "ab\ncx\ny");
}

// --- dropped files --------------------------------------------------------------------------------

// A drop as the shell makes it: a DROPFILES header and the names, each ended by a zero, then one more.
HGLOBAL MakeDrop(const std::vector<std::string>& Names) {
    std::string List;
    for (const std::string& N : Names)
        List += N + '\0';
    List += '\0';
    HGLOBAL H = GlobalAlloc(GHND, sizeof(DROPFILES) + List.size());
    auto* D = static_cast<DROPFILES*>(GlobalLock(H));
    D->pFiles = sizeof(DROPFILES);
    D->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(D) + sizeof(DROPFILES), List.data(), List.size());
    GlobalUnlock(H);
    return H;
}

TEST_F(CommandsTest, FilesDroppedOnTheWindowOpenAndFoldersAreSkipped) {
    Form->Show();
    const std::string A = WriteFile("dropped-a.html", "<p>a</p>\r\n");
    const std::string B = WriteFile("dropped-b.html", "<p>b</p>\r\n");
    const std::string Folder = (fs::path(OutputDir()) / "folder").string();
    fs::create_directory(Folder);
    ASSERT_TRUE(
        PostMessageA(Form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({A, Folder, B})), 0));
    ASSERT_TRUE(PumpUntil([&] { return Form->TabControl1->Tabs().size() == 2; }));
    EXPECT_EQ(Form->TabControl1->Tabs(), (std::vector<std::string>{"dropped-a.html", "dropped-b.html"}));
}

TEST_F(CommandsTest, DroppedNamesAreReadWhateverTheirLength) {
    const std::string Long = "C:\\" + std::string(300, 'n') + "\\page.html";
    HGLOBAL H = MakeDrop({"C:\\short.htm", Long});
    EXPECT_EQ(DroppedFileNames(static_cast<HDROP>(H)), (std::vector<std::string>{"C:\\short.htm", Long}));
    GlobalFree(H);
}

TEST_F(CommandsTest, DropWindowRefusesADropWithoutAnAction) {
    p->config->flags &= ~3u;
    ASSERT_NE(ShowDropWindow(), nullptr);
    EXPECT_TRUE(Form->Item("DragDropViewDragDropWindow")->Checked());
    const std::string A = WriteFile("drop.html", "<p>a</p>");
    Form->Commands->DropWindow->DropFiles(static_cast<HDROP>(MakeDrop({A})));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Drag And Drop Action Not Specified");
    // A cancelled tool dialog processes nothing either.
    Boxes.clear();
    Click("DragDropUseTool");
    p->tools->flags |= 1;
    bool Asked = false;
    SetModalHook([&](TCustomForm& F) {
        Asked = dynamic_cast<TDragDropToolForm*>(&F) != nullptr;
        F.SetModalResult(mrCancel);
    });
    Form->Commands->DropWindow->DropFiles(static_cast<HDROP>(MakeDrop({A})));
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_STRNE(p->vol->fileToValidate.getString() ? p->vol->fileToValidate.getString() : "", A.c_str());
    Click("DragDropViewDragDropWindow");
    EXPECT_FALSE(Form->Commands->DropWindow->Visible());
    // Shown again from a place off the screen's edges, it comes back onto the screen.
    Form->Commands->DropWindow->SetBounds(-40, -30, Form->Commands->DropWindow->Width(),
                                          Form->Commands->DropWindow->Height());
    Click("DragDropViewDragDropWindow");
    EXPECT_TRUE(Form->Commands->DropWindow->Visible());
    EXPECT_EQ(Form->Commands->DropWindow->Left(), 0);
    EXPECT_EQ(Form->Commands->DropWindow->Top(), 0);
    // The engine has no configuration editor: its item stays out of sight, as in the main menu.
    TMenuItem* Root = Form->Commands->DropWindow->DragPopupMenu->Items();
    for (int I = 0; I < Root->Count(); ++I)
        EXPECT_FALSE(Root->Items(I)->Visible() && Root->Items(I)->Caption() == "C&onfiguration Editor...");
}

// A file dropped for the tool while it is open with changes not saved is asked about first, as
// Convert asks; No leaves the file on disk as it was and runs no tool.
TEST_F(CommandsTest, TheDropWindowsToolAsksBeforeItRewritesAnOpenChangedPage) {
    p->config->flags = (p->config->flags & ~3u) | 2u;
    p->tools->flags &= ~1u;
    ASSERT_NE(ShowDropWindow(), nullptr);
    const std::string Bytes = "<P>Open</P>\n";
    const std::string A = WriteFile("open-changed.html", Bytes);
    ASSERT_EQ(Form->AddNewFileTab(nullptr, A.c_str(), 0), 0);
    Source()->JumpTo(0, 0);
    Source()->InsertString("x");
    ASSERT_TRUE(Source()->Modified());
    Boxes.clear();
    BoxAnswer = IDNO;
    Form->Commands->DropWindow->DropFiles(static_cast<HDROP>(MakeDrop({A})));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Use Tool on Open File?");
    EXPECT_NE(Boxes[0].Text.find("is open in the editor with changes that are not saved"), std::string::npos)
        << Boxes[0].Text;
    EXPECT_EQ(ReadFile(A), Bytes);
    EXPECT_EQ(Source()->Lines().GetText().substr(0, 4), "x<P>");
    Click("DragDropViewDragDropWindow");
}

// In each menu of the menu bar an access letter opens or runs one item: no two items shown side by
// side share one, so a letter never only steps between them.
TEST_F(CommandsTest, EachMenuGivesAnAccessLetterToOneItem) {
    std::function<void(TMenuItem*, const std::string&)> Walk = [&](TMenuItem* Menu, const std::string& Path) {
        std::map<char, std::string> Owner;
        for (int I = 0; I < Menu->Count(); ++I) {
            TMenuItem* It = Menu->Items(I);
            if (!It->Visible() || It->Caption() == "-")
                continue;
            const std::string& C = It->Caption();
            for (size_t At = C.find('&'); At != std::string::npos && At + 1 < C.size();
                 At = C.find('&', At + 2)) {
                if (C[At + 1] == '&')
                    continue;
                const char Letter = static_cast<char>(std::tolower(static_cast<unsigned char>(C[At + 1])));
                const auto [Where, Fresh] = Owner.emplace(Letter, C);
                EXPECT_TRUE(Fresh) << Path << ": \"" << C << "\" and \"" << Where->second << "\" share "
                                   << Letter;
                break;
            }
            if (It->Count() > 0)
                Walk(It, Path + " > " + C);
        }
    };
    Walk(Form->MainMenu1->Items(), "menu bar");
}

// While a box of the drop window's run over files stands, the rest of the program takes no keys and
// no clicks, as under the program's other boxes: a click on the page and a letter typed, through
// the platform's input, change nothing in it.
TEST_F(CommandsTest, TheDropRunsBoxesHoldTheWholeProgram) {
    p->config->flags = (p->config->flags & ~3u) | 2u;
    p->tools->flags &= ~1u;
    const std::string Bytes = "<p>the page</p>\r\n";
    const std::string Page = WriteFile("open.html", Bytes);
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
    Form->Show();
    ASSERT_NE(ShowDropWindow(), nullptr);
    PumpUntil([] { return false; }, 100);
    const TPosition Caret = Source()->Caret();
    const std::string Text = Source()->Lines().GetText();
    // No engine: the tool fails on the dropped file, and its boxes stand.
    std::vector<std::string> Captions;
    std::vector<bool> MainTookInput;
    const TMessageRequestFunc Saved = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
        Captions.push_back(R.Caption);
        MainTookInput.push_back(IsWindowEnabled(Form->Handle()) != FALSE);
        ClickOn(Form->HSMemo);
        SendKeys({{'Q'}});
        PumpUntil([] { return false; }, 200);
        return IDOK;
    });
    Form->Commands->DropWindow->DropFiles(
        static_cast<HDROP>(MakeDrop({WriteFile("dropped.html", "<p>x</p>")})));
    SetMessageRequestFunc(Saved);
    // The engine's own word on the failed job comes first; each box holds the program.
    ASSERT_FALSE(Captions.empty());
    EXPECT_EQ(Captions.back(), "Orvalent: Error Using Tool On Dropped File");
    for (size_t I = 0; I < Captions.size(); ++I)
        EXPECT_FALSE(MainTookInput[I]) << Captions[I];
    EXPECT_EQ(Source()->Lines().GetText(), Text);
    EXPECT_EQ(Source()->Caret().Line, Caret.Line);
    EXPECT_EQ(Source()->Caret().Char, Caret.Char);
    // The run over, the program takes input again.
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    Click("DragDropViewDragDropWindow");
}

// An engine whose tool job puts a line in front of its file, and whose validation of a file ends by
// starting the viewer with the results, as the engine's does once a check is complete; both are
// written down in the order they come, with the boxes the editor shows between them.
struct TViewerRoad {
    std::vector<std::string> Events;
    int32_t JobType = 0;
    std::string Input;
};
TViewerRoad& ViewerRoad() {
    static TViewerRoad Road;
    return Road;
}
int32_t ZELAPI RoadNewHandle(int32_t Kind) {
    return Kind == ZEL_HANDLE_JOB ? 11 : 0;
}
int32_t ZELAPI RoadSetInteger(int32_t, int32_t Id, int32_t Value) {
    if (Id == ZELID_JOB_TYPE)
        ViewerRoad().JobType = Value;
    return 0;
}
int32_t ZELAPI RoadSetString(int32_t, int32_t Id, const char* Text) {
    if (Id == ZELID_JOB_INPUT)
        ViewerRoad().Input = Text ? Text : "";
    return 0;
}
int32_t ZELAPI RoadSetFlag(int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
int32_t ZELAPI RoadGetFlag(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t ZELAPI RoadFree(int32_t, int32_t) {
    return 0;
}
int32_t ZELAPI RoadRun(HWND, int32_t, int32_t, int32_t) {
    TViewerRoad& R = ViewerRoad();
    if (R.JobType == ZEL_JOBTYPE_VALIDATE) {
        R.Events.push_back("viewer");
        return 32;
    }
    std::ifstream In(R.Input, std::ios::binary);
    const std::string Old((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    In.close();
    std::ofstream(R.Input, std::ios::binary | std::ios::trunc) << "<!-- tool -->\n" << Old;
    R.Events.push_back("tool");
    return 31;
}

int32_t ZELAPI RoadCounts(int32_t, int32_t Id) {
    return Id == 6000 ? 2 : Id == 6001 ? 1 : 0;
}

// F12 validates the last file validated, whose results go to its output file and the viewer: the
// status line says what was done, and not the current document's counts as they were before.
TEST_F(CommandsTest, RevalidateLastDocumentSaysWhatItDid) {
    EngineFunctionTable Saved = Engine;
    TScopeGuard Restore([&] { Engine = Saved; });
    Engine.ZELGetNewHandle = &RoadNewHandle;
    Engine.ZELSetInteger = &RoadSetInteger;
    Engine.ZELSetString = &RoadSetString;
    Engine.ZELSetFlag = &RoadSetFlag;
    Engine.ZELGetFlag = &RoadGetFlag;
    Engine.ZELFreeHandle = &RoadFree;
    Engine.ZELRunJob = &RoadRun;
    Engine.ZELGetIntegerEZ = &RoadCounts;
    const std::string Page = WriteFile("last.html", "<P>Last</P>\n");
    p->tools->lastValidateToolFilename = Page.c_str();
    ViewerRoad() = {};
    Click("RevalidateLastDocument1");
    EXPECT_EQ(ViewerRoad().Events, std::vector<std::string>{"viewer"});
    EXPECT_EQ(ViewerRoad().Input, Page);
    EXPECT_EQ(Form->StatusBar->Panels[kTextPanel].Text,
              "Validated " + ShownFileName(Page) +
                  ": 2 errors, 1 warning. The results are in its output file.");
}

// A file dropped on the drop window for the tool and the validator while it is open in the editor:
// every question about the page is asked and answered before the engine starts its viewer, which
// would otherwise come up over the question's box while the editor waits for it; and each box
// belongs to the window the user works in, shown and enabled, so that it stands in front of the
// editor's windows.
TEST_F(CommandsTest, DropWindowToolAsksItsQuestionsBeforeTheViewerStarts) {
    EngineFunctionTable Saved = Engine;
    TScopeGuard Restore([&] { Engine = Saved; });
    Engine.ZELGetNewHandle = &RoadNewHandle;
    Engine.ZELSetInteger = &RoadSetInteger;
    Engine.ZELSetString = &RoadSetString;
    Engine.ZELSetFlag = &RoadSetFlag;
    Engine.ZELGetFlag = &RoadGetFlag;
    Engine.ZELFreeHandle = &RoadFree;
    Engine.ZELRunJob = &RoadRun;
    const uint32_t Flags = p->config->flags;
    p->config->flags = (p->config->flags & ~3u) | 3u;
    p->tools->defaultDragAndDropTool = ToolUppercase;
    p->tools->flags &= ~1u;
    Form->Show();
    ASSERT_NE(ShowDropWindow(), nullptr);
    const struct {
        const char* Name;
        bool Edited;                // the page holds changes not saved when it is dropped
        const char* Question;       // the box about the page
        const char* ShownAfterward; // the editor's first line once the question is answered Yes
    } Cases[] = {
        {"dropped-unchanged.html", false, "Orvalent: Reload?", "<!-- tool -->"},
        {"dropped-edited.html", true, "Orvalent: Use Tool on Open File?", "x<P>Open</P>"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Page = WriteFile(C.Name, "<P>Open</P>\n");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
        if (C.Edited) {
            Source()->JumpTo(0, 0);
            Source()->InsertString("x");
        }
        ViewerRoad() = {};
        std::vector<std::string> NotInFront;
        const TMessageRequestFunc Recorder = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
            ViewerRoad().Events.push_back(R.Caption);
            const HWND Owner = R.Owner ? R.Owner : DialogOwner();
            DWORD Process = 0;
            GetWindowThreadProcessId(Owner, &Process);
            if (!Owner || Owner != GetActiveWindow() || !IsWindowVisible(Owner) || !IsWindowEnabled(Owner) ||
                Process != GetCurrentProcessId())
                NotInFront.push_back(R.Caption);
            return IDYES;
        });
        TScopeGuard Back([&] { SetMessageRequestFunc(Recorder); });
        Form->Commands->DropWindow->DropFiles(static_cast<HDROP>(MakeDrop({Page})));
        EXPECT_EQ(ViewerRoad().Events, (std::vector<std::string>{C.Edited ? C.Question : "tool",
                                                                 C.Edited ? "tool" : C.Question, "viewer"}));
        EXPECT_EQ(NotInFront, std::vector<std::string>{});
        EXPECT_EQ(Source()->Lines()[0], C.ShownAfterward);
    }
    Click("DragDropViewDragDropWindow");
    p->config->flags = Flags;
}

// The main window's own events, its splitters', its memos' and the drop window's items are bound by
// the names a form file gives them; the commands of features the program lacks are published too.
TEST_F(CommandsTest, WindowsBindTheirHandlersByName) {
    const struct {
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {Form->OnActivate, "FormActivate"},
        {Form->OnDestroy, "FormDestroy"},
        {Form->HorzSplit1->OnChange, "HorzSplit1Change"},
        {Form->VertSplit1->OnChange, "VertSplit1Change"},
        {Form->HorzSplit2->OnChange, "HorzSplit2Change"},
        {Form->ShellListFileFilterCombo->OnChange, "ShellListFileFilterComboChange"},
        {Form->HSMemo->OnExit, "HSMemoExit"},
        {Form->HSMemo2->OnExit, "HSMemoExit"},
        {Form->EditorPopupMenu->OnPopup, "EditorPopupMenuPopup"},
        {Form->ShellListFileFilterCombo->OnEnter, "ShellListFileFilterComboEnter"},
        {Form->ShellListFileFilterCombo->OnExit, "ShellListFileFilterComboExit"},
        {Form->ShellListFileFilterCombo->OnDropDown, "ShellListFileFilterComboDropDown"},
        {Form->ShellListTopPanel->OnResize, "ShellListTopPanelResize"},
        {Form->ResultsListView->OnResize, "ResultsListViewResize"},
        {Form->MainResultsLocationPanel->OnClick, "MainResultsLocationPanelClick"},
        {Form->TestTimer->OnTimer, "TestTimerTimer"},
        {Form->Button("WBGoButton")->OnClick, "WBGoButtonClick"},
        {Form->Button("WBBackBtn")->OnClick, "WBBackBtnClick"},
        {Form->Button("WBForwardBtn")->OnClick, "WBForwardBtnClick"},
        {Form->Button("WBStopButton")->OnClick, "WBStopButtonClick"},
        {Form->Button("WBRefreshBtn")->OnClick, "WBRefreshBtnClick"},
        {Form->Button("WBViewSourceBtn")->OnClick, "ViewWBSourceBtnClick"},
        {Form->Button("WBPreviewBtn")->OnClick, "WBPreviewBtnClick"},
        {Form->Button("WBHelpBtn")->OnClick, "WBHelpBtnClick"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Handler);
        ExpectBoundByName(*Form, C.Event, C.Handler);
    }
    // Handlers of events of other types, bound by the same names.
    ExpectTypedBoundByName(*Form, Form->OpenCombo->OnKeyPress, "OpenComboKeyPress");
    ExpectTypedBoundByName(*Form, Form->ShellListFileFilterCombo->OnKeyPress,
                           "ShellListFileFilterComboKeyPress");
    ExpectTypedBoundByName(*Form, Form->OnKeyPress, "FormKeyPress");
    ExpectTypedBoundByName(*Form, Form->ShellList->OnDblClickOpen, "ShellListDblClickOpen");
    ExpectTypedBoundByName(*Form, Form->TagCountListView->OnColumnClick, "TagCountListViewColumnClick");
    ExpectTypedBoundByName(*Form, Form->LinksListView->OnColumnClick, "LinksListViewColumnClick");
    ExpectTypedBoundByName(*Form, Form->OpenedListView->OnColumnClick, "OpenedListViewColumnClick");
    ExpectTypedBoundByName(*Form, Form->StructureMemo2->OnMouseUp, "StructureMemo2MouseUp");
    ExpectTypedBoundByName(*Form, Form->HSMemo->OnMouseDown, "HSMemoMouseDown");
    ExpectTypedBoundByName(*Form, Form->HSMemo2->OnMouseDown, "HSMemoMouseDown");
    ExpectTypedBoundByName(*Form, Form->TabControl2->OnMouseDown, "TabControl2MouseDown");
    // Enter is the Go button's and used up; any other key goes on as typed.
    auto OpenComboKeyPress = Form->PublishedTypedMethod<char&>("OpenComboKeyPress");
    for (const auto& [Typed, After] : {std::pair{'\r', '\0'}, std::pair{'a', 'a'}, std::pair{'\n', '\n'}}) {
        char Key = Typed;
        OpenComboKeyPress(Form->OpenCombo, Key);
        EXPECT_EQ(Key, After) << int(Typed);
    }
    for (const char* Name :
         {"ResultsPopupCopyToClipboardClick", "ResultsPopupExportLinksClick", "LinksPlayBtnClick",
          "LinksStopBtnClick", "ResultsPopupResetLinkCacheClick", "SettingsMakeDefaultEditorClick",
          "SettingsMakeSourceViewerClick", "RestoreSourceViewerinInternetExplorer1Click", "WBHelpBtnClick",
          "ToolsValidateWithBatchWizardClick", "ToolsValidateAllWithBatchWizardClick",
          "FileOpenFromTheWebClick", "ViewRefreshResourceWindowClick", "ViewWebBrowserClick",
          "WBOpenURLBtnClick", "ViewLinkInfoPanelClick", "EditorDecorationPanelResize"})
        EXPECT_NE(Form->MethodAddress(Name), TMethod{}) << Name;
    // Too narrow a window is widened to what its speed bar needs, by the handler published for it.
    auto FormCanResize = Form->PublishedTypedMethod<int&, int&, bool&>("FormCanResize");
    for (int Asked : {200, 479, 480, 900}) {
        int Width = Asked, Height = 300;
        bool Resize = true;
        FormCanResize(Form, Width, Height, Resize);
        EXPECT_EQ(Width, std::max(Asked, 480));
        EXPECT_TRUE(Resize);
    }

    TDragDropForm* Drop = ShowDropWindow();
    ASSERT_NE(Drop, nullptr);
    const struct {
        TMenuItem* Item;
        const char* Handler;
    } Items[] = {
        {Drop->RevalidateLastDocumentPopup, "RevalidateLastDocumentPopupClick"},
        {Drop->HideDragDropWindowPopup, "HideDragDropWindowPopupClick"},
        {Drop->DragDropUseToolPopup, "DragDropUseToolPopupClick"},
        {Drop->DragDropUseValidatorPopup, "DragDropUseValidatorPopupClick"},
        {Drop->DragDropOptionsPopup, "DragDropOptionsPopupClick"},
        {Drop->DragDropValidatorEngineOptions, "DragDropValidatorEngineOptionsClick"},
        {Drop->DragDropHTMLConfigurationEditor, "DragDropHTMLConfigurationEditorClick"},
        {Drop->DragDropBatchWizard, "DragDropBatchWizardClick"},
    };
    for (const auto& I : Items) {
        SCOPED_TRACE(I.Handler);
        ExpectBoundByName(*Drop, I.Item->OnClick, I.Handler);
    }
    ExpectBoundByName(*Drop, Drop->OnDestroy, "FormDestroy");
    ExpectTypedBoundByName(*Drop, Drop->OnMouseDown, "FormMouseDown");
    ExpectTypedBoundByName(*Drop, Drop->OnMouseUp, "FormMouseUp");
    ExpectTypedBoundByName(*Drop, Drop->OrvalentIconImage->OnMouseUp, "OrvalentIconImageMouseUp");
    ExpectUnpublishedNameRefused(*Drop);
    // The use items toggle the main window's drop actions; Hide Window hides the window.
    const uint32_t Before = p->config->flags;
    Drop->MethodAddress("DragDropUseToolPopupClick")(Drop);
    Drop->MethodAddress("DragDropUseValidatorPopupClick")(Drop);
    EXPECT_EQ(p->config->flags ^ Before, 3u); // the tool (2) and the validator (1)
    EXPECT_TRUE(Drop->Visible());
    Drop->MethodAddress("HideDragDropWindowPopupClick")(Drop);
    EXPECT_FALSE(Drop->Visible());
    EXPECT_FALSE(Form->Item("DragDropViewDragDropWindow")->Checked());
}

// There is no batch wizard: the drop window's item says so instead of doing nothing.
TEST_F(CommandsTest, BatchWizardItemsSayThereIsNoWizard) {
    TDragDropForm* Drop = ShowDropWindow();
    ASSERT_NE(Drop, nullptr);
    TMenuItem* Wizard = DropMenuItem(Drop, "&Batch Wizard");
    ASSERT_NE(Wizard, nullptr);
    EXPECT_TRUE(Wizard->Visible() && Wizard->Enabled());
    EXPECT_EQ(Wizard->ShortCut(), TextToShortCut("F2"));
    Wizard->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Batch Wizard Not Available");
    EXPECT_EQ(Boxes[0].Text.rfind("The Batch Wizard is not part of this version", 0), 0u) << Boxes[0].Text;
    // The program's mark covers the window and offers the window's menu.
    ASSERT_NE(Drop->OrvalentIconImage, nullptr);
    EXPECT_EQ(Drop->OrvalentIconImage->BoundsRect().right, Drop->ClientWidth());
    EXPECT_EQ(Drop->OrvalentIconImage->PopupMenu(), Drop->DragPopupMenu);
    EXPECT_FALSE(Drop->OrvalentIconImage->Picture().Empty());
    Click("DragDropViewDragDropWindow");
}

// A right click on the drop window (its picture covers it whole) opens the window's menu, as the
// Apps key does.
TEST_F(CommandsTest, ARightClickOnTheDropWindowOpensItsMenu) {
    TDragDropForm* Drop = ShowDropWindow();
    ASSERT_NE(Drop, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Drop->HandleAllocated() && IsWindowVisible(Drop->Handle()); }));
    SetForegroundWindow(Drop->Handle());
    int Opened = 0;
    const TNotifyEvent Own = Drop->DragPopupMenu->OnPopup;
    Drop->DragPopupMenu->OnPopup = [&](TObject* Sender) {
        ++Opened;
        Own(Sender);
        // Closes the menu at once: its loop takes the key from the queue.
        PostMessageA(Drop->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    const int X = Drop->ClientWidth() / 2, Y = Drop->ClientHeight() / 2;
    MouseAt(Drop, X, Y);
    MouseAt(Drop, X, Y, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(Drop, X, Y, MOUSEEVENTF_RIGHTUP);
    EXPECT_TRUE(PumpUntil([&] { return Opened == 1; })) << "no menu on a right click";
    Drop->DragPopupMenu->OnPopup = Own;
    Click("DragDropViewDragDropWindow");
}

// The drop window's menu shows the drop actions and offers revalidation only with a document to
// revalidate, each on its own item whatever the order of the menu.
TEST_F(CommandsTest, DropWindowMenuShowsTheDropActions) {
    TDragDropForm* Drop = ShowDropWindow();
    ASSERT_NE(Drop, nullptr);
    TMenuItem* Revalidate = DropMenuItem(Drop, "&Revalidate Last Document");
    TMenuItem* UseTool = DropMenuItem(Drop, "Use Selected &Tool on Dropped Files");
    TMenuItem* UseValidator = DropMenuItem(Drop, "Use &Validator on Dropped Files");
    ASSERT_TRUE(Revalidate && UseTool && UseValidator);
    const struct {
        uint32_t Actions;
        const char* Last;
        bool Tool, Validator, CanRevalidate;
    } Cases[] = {
        {0, "", false, false, false},
        {1, "C:\\pages\\a.html", false, true, true},
        {2, "", true, false, false},
        {3, "C:\\pages\\a.html", true, true, true},
    };
    for (const auto& C : Cases) {
        p->config->flags = (p->config->flags & ~3u) | C.Actions;
        p->tools->lastValidateToolFilename = C.Last;
        Drop->DragPopupMenu->OnPopup(Drop->DragPopupMenu);
        EXPECT_EQ(UseTool->Checked(), C.Tool) << C.Actions;
        EXPECT_EQ(UseValidator->Checked(), C.Validator) << C.Actions;
        EXPECT_EQ(Revalidate->Enabled(), C.CanRevalidate) << C.Actions;
    }
    Click("DragDropViewDragDropWindow");
}

int32_t OptionsDialogsOpened = 0;
int32_t ZELAPI CountOptionsDialog(HWND, int32_t, int32_t) {
    ++OptionsDialogsOpened;
    return 0;
}

// The link information panel, as a setting shows it on the Links sheet: its buttons pressed with
// the mouse open the engine's options and the sheet's help page; its menu offers the options too.
TEST_F(CommandsTest, LinkInformationPanelOpensTheNetworkOptionsAndItsHelp) {
    p->iface->flags |= 0x400;
    p->iface->flags2 |= 0x10000;
    Form->SetBounds(0, 0, 900, 700);
    Form->Show();
    Form->LinksSheet->SetTabVisible(true);
    Form->ResultsPageControl->SetActivePage(Form->LinksSheet);
    Form->ArrangePanels(0);
    ASSERT_TRUE(PumpUntil(
        [&] { return Form->LinksPanel->HandleAllocated() && IsWindowVisible(Form->LinksPanel->Handle()); }));

    const auto SavedDialog = Engine.ZELOpenValidatorOptions;
    Engine.ZELOpenValidatorOptions = CountOptionsDialog;
    OptionsDialogsOpened = 0;
    std::vector<std::string> Opened;
    SetShellExecuteFunc(
        [&](const std::string&, const std::string& F, const std::string&, const std::string&, int) {
            Opened.push_back(F);
            return true;
        });
    p->vol->documentationFolder = "C:\\Zel\\Documentation";
    auto Press = [&](const char* Name) {
        TSpeedButton* B = Form->Button(Name);
        const LPARAM At = MAKELPARAM(B->Left() + B->Width() / 2, B->Top() + B->Height() / 2);
        PostMessageA(Form->LinksPanel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
        PostMessageA(Form->LinksPanel->Handle(), WM_LBUTTONUP, 0, At);
    };
    Press("LinksNetworkOptionsBtn");
    EXPECT_TRUE(PumpUntil([] { return OptionsDialogsOpened == 1; }));
    Click("LinkInfoPanelNetworkOptions");
    EXPECT_EQ(OptionsDialogsOpened, 2);
    Press("LinksHelpBtn");
    EXPECT_TRUE(PumpUntil([&] { return !Opened.empty(); }));
    SetShellExecuteFunc(nullptr);
    Engine.ZELOpenValidatorOptions = SavedDialog;
    EXPECT_EQ(Opened, (std::vector<std::string>{"C:\\Zel\\Documentation\\resultswindowlinkstab.html"}));
}

TEST_F(CommandsTest, ToolDialogStoresTheChosenToolOnlyOnOk) {
    p->tools->defaultDragAndDropTool = 2;
    p->tools->flags |= 1;
    for (bool Ok : {false, true}) {
        SetModalHook([&](TCustomForm& F) {
            auto& D = dynamic_cast<TDragDropToolForm&>(F);
            EXPECT_TRUE(D.ToolButtons[1]->Checked());
            D.ToolButtons[3]->SetChecked(true);
            D.ShowDragDropToolDialogCheckBox->SetChecked(false);
            if (Ok)
                D.OKBtn->Click();
            else
                D.SetModalResult(mrCancel);
        });
        Click("DragDropOptions");
        EXPECT_EQ(p->tools->defaultDragAndDropTool, Ok ? 4 : 2);
        EXPECT_EQ(p->tools->flags & 1, Ok ? 0u : 1u);
        p->tools->defaultDragAndDropTool = 2;
        p->tools->flags |= 1;
    }
}

// --- outside programs -----------------------------------------------------------------------------

struct TShellCall {
    std::string Verb, File, Parameters;
};

TEST_F(CommandsTest, StyleSheetEditorIsFoundByItsRegistryKeysOrSaidMissing) {
    std::vector<TShellCall> Calls;
    SetShellExecuteFunc(
        [&](const std::string& V, const std::string& F, const std::string& P, const std::string&, int) {
            Calls.push_back({V, F, P});
            return true;
        });
    const std::string Sheet = WriteFile("site.css", "p { color: red }\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Sheet.c_str(), 0), 0);
    const char* Key = "SOFTWARE\\Kestrel\\Stylewright";
    {
        TRegistry Reg;
        Reg.SetRootKey(HKEY_LOCAL_MACHINE);
        Reg.DeleteKey(Key);
    }
    Click("ValidateStyleSheetwithStylewright1");
    EXPECT_TRUE(Calls.empty());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Stylewright Not Found");
    EXPECT_EQ(Boxes[0].Text.rfind("This feature requires Stylewright Pro 2.0 or greater.", 0), 0u);

    {
        TRegistry Reg;
        Reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Reg.OpenKey(Key, true));
        Reg.WriteString("CurrentProVersion", "C:\\Kestrel\\sw.exe");
    }
    Click("ValidateStyleSheetwithStylewright1");
    {
        TRegistry Reg;
        Reg.SetRootKey(HKEY_LOCAL_MACHINE);
        Reg.DeleteKey(Key);
    }
    SetShellExecuteFunc(nullptr);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Verb, "open");
    EXPECT_EQ(Calls[0].File, "C:\\Kestrel\\sw.exe");
    EXPECT_EQ(Calls[0].Parameters, "/v \"" + Sheet + "\"");
}

TEST_F(CommandsTest, HelpAndLinkCommandsOpenThroughTheShell) {
    std::vector<TShellCall> Calls;
    SetShellExecuteFunc(
        [&](const std::string& V, const std::string& F, const std::string& P, const std::string&, int) {
            Calls.push_back({V, F, P});
            return true;
        });
    p->vol->documentationFolder = "C:\\Zel\\Documentation";
    Click("HelpContents");
    Click("ToolsHelp");
    Click("LinksSpecsCSS2");
    SetShellExecuteFunc(nullptr);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[0].File, "C:\\Zel\\Documentation\\contents.html");
    EXPECT_EQ(Calls[1].File, "C:\\Zel\\Documentation\\usingthetools.html");
    EXPECT_EQ(Calls[2].File.rfind("https://www.w3.org/", 0), 0u);
}

// The find dialog's help page stands in the documentation folder, or is opened by its bare name
// when there is no folder (not from the root of the drive).
TEST_F(CommandsTest, FindDialogHelpJoinsTheFolderOnlyWhenThereIsOne) {
    std::vector<std::string> Opened;
    SetShellExecuteFunc(
        [&](const std::string&, const std::string& F, const std::string&, const std::string&, int) {
            Opened.push_back(F);
            return true;
        });
    SetModalHook([&](TCustomForm& F) {
        if (auto* Help = dynamic_cast<TButton*>(F.FindComponent("HelpBut")))
            Help->Click();
        F.SetModalResult(mrCancel);
    });
    for (const char* Folder : {"", "C:\\Zel\\Documentation"}) {
        p->vol->documentationFolder = Folder;
        Click("SearchFind");
    }
    SetShellExecuteFunc(nullptr);
    EXPECT_EQ(Opened, (std::vector<std::string>{"findreplacedialog.html",
                                                "C:\\Zel\\Documentation\\findreplacedialog.html"}));
}

// Every way to help that a user has opens a page that is installed in the documentation folder:
// F1, the speed bar's button, the Tools and Help menus, the Help button of each dialog and the
// question of the first start.
TEST_F(CommandsTest, EveryHelpCommandOpensAnInstalledPage) {
    std::vector<std::string> Opened;
    bool ShellSucceeds = true;
    SetShellExecuteFunc(
        [&](const std::string&, const std::string& F, const std::string&, const std::string&, int) {
            Opened.push_back(F);
            return ShellSucceeds;
        });
    char Own[MAX_PATH];
    GetModuleFileNameA(nullptr, Own, MAX_PATH);
    const fs::path Folder = fs::path(Own).parent_path() / "Documentation";
    p->vol->documentationFolder = Folder.string().c_str();
    std::vector<std::string> Expected;
    auto Expect = [&](const char* Page) { Expected.push_back((Folder / Page).string()); };

    Form->Show();
    Form->SetActiveControl(Form->HSMemo);
    PostKey(Form->HSMemo->Handle(), VK_F1);
    EXPECT_TRUE(PumpUntil([&] { return !Opened.empty(); }));
    Expect("contents.html");
    ASSERT_NE(Form->Button("HelpContentsBtn"), nullptr);
    Form->Button("HelpContentsBtn")->Click();
    Expect("contents.html");
    Click("ToolsHelp");
    Expect("usingthetools.html");
    Click("HelpOrdering");
    Expect("orderinginformation.html");
    Form->Button("LinksHelpBtn")->Click();
    Expect("resultswindowlinkstab.html");

    // The editor options: the Help button of each sheet the user sees.
    const std::pair<const char*, const char*> Sheets[] = {{"Editor 1", "editoreditortab.html"},
                                                          {"Editor 2", "editoreditortab.html"},
                                                          {"HTML and Results", "editorhtmltab.html"},
                                                          {"File Types", "editorfiletypestab.html"}};
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TEditorOptionsForm&>(F);
        auto* Help = dynamic_cast<TButton*>(D.FindComponent("HelpBtn"));
        ASSERT_NE(Help, nullptr);
        for (const auto& [Sheet, Page] : Sheets) {
            D.EditorOptionsPageControl->SetActivePage(D.Sheets.at(Sheet));
            Help->Click();
            Expect(Page);
        }
        D.SetModalResult(mrCancel);
    });
    Click("OptionsEditorOptions");

    SetModalHook([&](TCustomForm& F) {
        dynamic_cast<TDragDropToolForm&>(F).HelpBtn->Click();
        F.SetModalResult(mrCancel);
    });
    Click("DragDropOptions");
    Expect("draganddropdefaulttoolselectdialogbox.html");

    SetModalHook([&](TCustomForm& F) {
        auto* Help = dynamic_cast<TButton*>(F.FindComponent("HelpBut"));
        ASSERT_NE(Help, nullptr);
        EXPECT_TRUE(Help->Enabled());
        Help->Click();
        F.SetModalResult(mrCancel);
    });
    Click("SearchFind");
    Click("SearchReplace");
    Expect("findreplacedialog.html");
    Expect("findreplacedialog.html");
    SetModalHook(nullptr);

    // The first start asks whether to show the getting started page. The shell refuses here, so
    // that the program does not wait for a browser to come up; the page asked for is what counts.
    ShellSucceeds = false;
    BoxAnswer = IDYES;
    Boxes.clear();
    FirstRun();
    Expect("gettingstarted.html");
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes[0].Text, "Would you like to view the Getting Started documentation page (recommended)?");
    SetShellExecuteFunc(nullptr);

    EXPECT_EQ(Opened, Expected);
    for (const std::string& Page : Opened)
        EXPECT_TRUE(fs::is_regular_file(Page)) << Page;
}

} // namespace

namespace {

// --- editor pop-up and window handlers --------------------------------------------------------------

TEST_F(CommandsTest, PopupBookmarkItemsFollowTheDocument) {
    Load("one\ntwo\n|three");
    Form->Item("EditorPopupToggleBookmark3")->Click();
    ExpectPopupBookmarks(3);
    Source()->JumpTo(0, 0);
    Form->Item("EditorPopupGotoBookmark3")->Click();
    EXPECT_EQ(Source()->GetCurLine(), 2);
    Form->Item("EditorPopupToggleBookmark3")->Click();
    ExpectPopupBookmarks(-1);
}

// A designer over the real windows finds the handlers their menus, buttons and events are bound to
// under the names the windows publish, and binds the same routines by those names.
TEST_F(CommandsTest, ADesignerFindsTheHandlersTheWindowsBind) {
    TEditorOptionsForm Options(nullptr);
    TDragDropToolForm Tool(nullptr);
    auto BoundTo = [](const TNotifyEvent& Event) {
        const TMethod* M = Event.target<TMethod>();
        return M ? *M : TMethod{};
    };
    struct TCase {
        TCustomForm* Form;
        TNotifyEvent Event;
        const char* Handler;
    } Cases[] = {
        {Form, Form->Item("FileSave")->OnClick, "FileSaveClick"},
        {Form, Form->Item("EditorPopupCopy")->OnClick, "EditCopyClick"},
        {Form, Form->Button("FileSaveBtn")->OnClick, "FileSaveClick"},
        {Form, Form->Item("OptionsWordWrap")->OnClick, "OptionsWordWrapClick"},
        {Form, Form->Button("OptionsWordWrapBtn")->OnClick, "OptionsWordWrapClick"},
        {Form, Form->Item("ViewValidationLog")->OnClick, "OptionsLoggingViewClick"},
        {Form, Form->Item("HelpCheckVersion")->OnClick, "HelpCheckVersionClick"},
        {Form, Form->Item("HelpDebugging")->OnClick, "HelpDebuggingClick"},
        {Form, Form->ResultsPopupMenu->OnPopup, "ResultsPopupMenuPopup"},
        {Form, Form->OnShow, "FormShow"},
        {&Options, Options.OKBtn->OnClick, "OKBtnClick"},
        {&Options, Options.OnShow, "FormShow"},
        {&Tool, Tool.OKBtn->OnClick, "OKBtnClick"},
        {&Tool, Tool.HelpBtn->OnClick, "HelpBtnClick"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Handler);
        TFDesigner D;
        D.SetCustomForm(C.Form);
        const TMethod Bound = BoundTo(C.Event);
        EXPECT_EQ(Bound.Data, C.Form);
        EXPECT_EQ(D.GetMethodName(Bound), C.Handler);
        EXPECT_TRUE(D.MethodExists(C.Handler));
        EXPECT_EQ(D.CreateMethod(C.Handler, &NotifyEventType()), Bound);
    }

    // Every item and button of the main window runs a routine of its own that it publishes: none
    // runs one a designer cannot name.
    TFDesigner D;
    D.SetCustomForm(Form);
    int Named = 0;
    for (int I = 0; I < Form->ComponentCount(); ++I) {
        TComponent* C = Form->Components(I);
        TNotifyEvent Event;
        if (auto* Item = dynamic_cast<TMenuItem*>(C))
            Event = Item->OnClick;
        else if (auto* B = dynamic_cast<TSpeedButton*>(C))
            Event = B->OnClick;
        const TMethod Bound = BoundTo(Event);
        EXPECT_EQ(static_cast<bool>(Event), static_cast<bool>(Bound)) << C->Name();
        if (!Bound)
            continue;
        EXPECT_NE(D.GetMethodName(Bound), "") << C->Name();
        ++Named;
    }
    EXPECT_GT(Named, 60);

    // A routine the designer binds by its name runs the command.
    Load("one\ntwo");
    D.CreateMethod("EditSelectAllClick", nullptr)(Form);
    EXPECT_EQ(Selected(), "one\r\ntwo");
}

// Every item and button whose handler the window's description names is bound to the routine the
// window publishes under that name, so that a designer lists and rebinds it.
TEST_F(CommandsTest, ItemsAndButtonsAreBoundToTheHandlersTheirNamesSay) {
    struct TCase {
        const char* Component;
        const char* Handler;
    } Cases[] = {
        {"ViewGutter", "ViewGutterClick"},
        {"ViewGutterBtn", "ViewGutterClick"},
        {"ViewLineNumbers", "ViewLineNumbersClick"},
        {"ViewLineNumbersBtn", "ViewLineNumbersClick"},
        {"ViewRightMargin", "ViewRightMarginClick"},
        {"ViewSpeedBar", "ViewSpeedBarClick"},
        {"SpeedBarPopupViewSpeedBar", "ViewSpeedBarClick"},
        {"HideSpeedBar", "HideSpeedBarClick"},
        {"ViewStatusBar", "ViewStatusBarClick"},
        {"StatusBarPopupViewStatusBar", "ViewStatusBarClick"},
        {"HideStatusBar", "HideStatusBarClick"},
        {"ViewSplitView", "ViewSplitViewClick"},
        {"ViewSplitViewBtn", "ViewSplitViewClick"},
        {"ViewHorzSplitBtn", "ViewHorzSplitBtnClick"},
        {"ViewLineSeparators", "ViewLineSeparatorsClick"},
        {"ViewSpecialSymbols", "ViewSymbolsButtonClick"},
        {"ViewSymbolsButton", "ViewSymbolsButtonClick"},
        {"ViewBrowserBtn", "ViewBrowserBtnClick"},
        {"WBHorzSplitBtn", "WBHorzSplitBtnClick"},
        {"MoveResourceToTopBtn", "MoveResourceToTopBtnClick"},
        {"MoveResourceToLeftBtn", "MoveResourceToLeftBtnClick"},
        {"ViewTagInserter", "ViewTagInserterClick"},
        {"ViewCSSInserter", "ViewCSSInserterClick"},
        {"ViewRefreshMainWindow", "ViewRefreshMainWindowClick"},
        {"ToolsLowercase", "ToolsLowercaseClick"},
        {"ToolsUppercase", "ToolsUppercaseClick"},
        {"ToolsStrip", "ToolsStripClick"},
        {"ToolsTemplate", "ToolsTemplateClick"},
        {"ToolsHelp", "ToolsHelpClick"},
        {"ToolsSpellCheck", "ToolsSpellCheckClick"},
        {"SpellCheckSmallBtn", "ToolsSpellCheckClick"},
        {"ToolsSpellCheckAll", "ToolsSpellCheckAllClick"},
        {"OptionsSpellChecker", "OptionsSpellCheckerClick"},
        {"DragDropOptions", "DragDropOptionsClick"},
        {"RevalidateLastDocument1", "RevalidateLastDocument1Click"},
        {"OptionsValidatorOptions", "OptionsValidatorOptionsClick"},
        {"OptionsHTMLConfigurationEditor", "OptionsHTMLConfigurationEditorClick"},
        {"SettingsHTMLConfigReset1", "SettingsHTMLConfigReset1Click"},
        {"SettingsHTMLConfigClean1", "SettingsHTMLConfigClean1Click"},
        {"SettingsHTMLConfigLoad1", "SettingsHTMLConfigLoad1Click"},
        {"SettingsHTMLConfigSave1", "SettingsHTMLConfigSave1Click"},
        {"SettingsHTMLConfigSaveAs1", "SettingsHTMLConfigSaveAs1Click"},
        {"OptionsAddAssociations", "OptionsAddAssociationsClick"},
        {"OptionsRemoveAssociations", "OptionsRemoveAssociationsClick"},
        {"OptionsTagInserterEdit", "OptionsTagInserterEditClick"},
        {"OptionsTagInserterReload", "OptionsTagInserterReloadClick"},
        {"OptionsCSSInserterEdit", "OptionsCSSInserterEditClick"},
        {"OptionsCSSInserterReload", "OptionsCSSInserterReloadClick"},
        {"LinksZELHome", "LinksZELHomeClick"},
        {"LinksDownload", "LinksDownloadClick"},
        {"LinksOrdering", "LinksOrderingClick"},
        {"LinksSupport", "LinksSupportClick"},
        {"LinksInternetContentRatingAssociation", "LinksInternetContentRatingAssociationClick"},
        {"LinksSection508Accessibility", "LinksSection508AccessibilityClick"},
        {"LinksWPForum", "LinksWPForumClick"},
        {"LinksWorldWideWebConsortium", "LinksWorldWideWebConsortiumClick"},
        {"LinksSpecsHTML401", "LinksSpecsHTML401Click"},
        {"LinksSpecsXHTML10", "LinksSpecsXHTML10Click"},
        {"LinksSpecsXHTML11", "LinksSpecsXHTML11Click"},
        {"LinksSpecsCSS1", "LinksSpecsCSS1Click"},
        {"LinksSpecsCSS2", "LinksSpecsCSS2Click"},
        {"HelpContents", "HelpContentsClick"},
        {"HelpContentsBtn", "HelpContentsClick"},
        {"HelpOrdering", "HelpOrderingClick"},
        {"HelpOnline", "HelpOnlineClick"},
        {"EditorPopupLowercase", "EditorPopupLowercaseClick"},
        {"EditorPopupUppercase", "EditorPopupUppercaseClick"},
        {"EditorPopupSpellCheck", "EditorPopupSpellCheckClick"},
        {"EditorPopupToggleBookmark0", "EditorPopupToggleBookmarkClick"},
        {"EditorPopupGotoBookmark9", "EditorPopupGotoBookmarkClick"},
        {"IndentBtn", "IndentBtnClick"},
        {"UnindentBtn", "UnindentBtnClick"},
        {"FirstTabBtn", "FirstTabBtnClick"},
        {"LastTabBtn", "LastTabBtnClick"},
        {"TagsBold", "TagsBoldClick"},
        {"TagsHTML401Strict", "TagsHTML401StrictClick"},
        {"TagsEntitiesCopyright", "TagsEntitiesCopyrightClick"},
        {"TagsTablesTD", "TagsTablesTDClick"},
        {"TagsMetaRSACiRating", "TagsMetaRSACiRatingClick"},
        {"TagsTextU", "TagsTextUClick"},
    };
    TFDesigner D;
    D.SetCustomForm(Form);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Component);
        TNotifyEvent Event;
        if (TMenuItem* Item = Form->Item(C.Component))
            Event = Item->OnClick;
        else if (TSpeedButton* B = Form->Button(C.Component))
            Event = B->OnClick;
        else
            ADD_FAILURE() << "no such item or button";
        const TMethod* Bound = Event.target<TMethod>();
        ASSERT_NE(Bound, nullptr);
        EXPECT_EQ(Bound->Data, Form);
        EXPECT_EQ(D.GetMethodName(*Bound), C.Handler);
    }

    // The routines bound by name do their commands, the bookmark ones by the sender's number.
    Load("one\ntwo\nthree");
    D.CreateMethod("EditSelectAllClick", nullptr)(Form);
    D.CreateMethod("EditorPopupUppercaseClick", nullptr)(Form);
    EXPECT_EQ(Text(), "ONE\nTWO\nTHREE");
    Load("one\ntwo\n|three");
    D.CreateMethod("EditorPopupToggleBookmarkClick", nullptr)(Form->Item("EditorPopupToggleBookmark4"));
    Source()->JumpTo(0, 0);
    D.CreateMethod("EditorPopupGotoBookmarkClick", nullptr)(Form->Item("EditorPopupGotoBookmark4"));
    EXPECT_EQ(Source()->GetCurLine(), 2);
    // A sender that carries no number leaves the caret alone.
    Source()->JumpTo(0, 0);
    D.CreateMethod("EditorPopupGotoBookmarkClick", nullptr)(Form);
    EXPECT_EQ(Source()->GetCurLine(), 0);
}

// The hidden Debugging item sends the editor to bookmark 100, which no one can set: nothing moves.
TEST_F(CommandsTest, HiddenDebuggingItemLeavesTheCaretWhereItIs) {
    TMenuItem* Debugging = Form->Item("HelpDebugging");
    ASSERT_NE(Debugging, nullptr);
    EXPECT_FALSE(Debugging->Visible());
    EXPECT_EQ(Debugging->Caption(), "Debugging");
    Load("one\ntwo\n|three");
    Source()->SetBookmark(10);
    Source()->JumpTo(1, 0);
    Debugging->Click();
    EXPECT_EQ(Source()->GetCurLine(), 0);
    EXPECT_EQ(Source()->GetCurChar(), 1);
    EXPECT_EQ(Text(), "one\ntwo\nthree");
}

// The editor memo with its key handling in reach.
struct TKeyedMemo : THSMemo {
    using THSMemo::KeyDown;
};

// The pop-up, the keys and the gutter number the bookmarks alike: items 0 to 9 carry the keys that
// do the same, and 0 is bookmark 10, the one a gutter click sets.
TEST_F(CommandsTest, BookmarkItemsNumberAsTheKeysAndTheGutter) {
    TMenuItem* Toggle = Form->Item("EditorPopupToggleBookmark");
    TMenuItem* GoTo = Form->Item("EditorPopupGotoBookmark");
    ASSERT_EQ(Toggle->Count(), 10);
    ASSERT_EQ(GoTo->Count(), 10);
    for (int Digit = 0; Digit <= 9; ++Digit) {
        const std::string D = std::to_string(Digit);
        for (TMenuItem* I : {Toggle->Items(Digit), GoTo->Items(Digit)}) {
            EXPECT_EQ(I->Caption(), "Bookmark &" + D);
            EXPECT_EQ(I->Tag(), Digit == 0 ? 10 : Digit) << D;
        }
        EXPECT_EQ(ShortCutToText(Toggle->Items(Digit)->ShortCut()), "Shift+Ctrl+" + D);
        EXPECT_EQ(ShortCutToText(GoTo->Items(Digit)->ShortCut()), "Ctrl+" + D);
    }
    Load("one\ntwo\nthree");
    Form->HSMemoClickGutter(Form->HSMemo, 1, -1, ssLeft);
    ExpectPopupBookmarks(0);
    Source()->JumpTo(0, 0);
    Form->Item("EditorPopupGotoBookmark0")->Click();
    EXPECT_EQ(Source()->GetCurLine(), 1);
    // The key the item names reaches the same bookmark.
    Source()->JumpTo(0, 2);
    WORD Zero = '0';
    static_cast<TKeyedMemo*>(Form->HSMemo)->KeyDown(Zero, ssCtrl);
    EXPECT_EQ(Zero, 0) << "the key map took the key";
    EXPECT_EQ(Source()->GetCurLine(), 1);
}

TEST_F(CommandsTest, OpenFileFromTheSelectionResolvesAgainstTheDocument) {
    fs::create_directory(fs::path(OutputDir()) / "img");
    const std::string Target = WriteFile("img\\a.html", "<p>a</p>\r\n");
    const std::string Page = WriteFile("index.html", "img\\a.html#top\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
    Source()->SetSelection(stStreamSel, 0, 0, 14, 0);
    Form->Item("EditorPopupOpenFile")->Click();
    EXPECT_EQ(Form->TabControl1->Tabs(), (std::vector<std::string>{"index.html", "a.html"}));
    (void)Target;
}

TEST_F(CommandsTest, TheWindowIsNeverNarrowerThan480Pixels) {
    Form->Show();
    SetWindowPos(Form->Handle(), nullptr, 0, 0, 300, 500, SWP_NOMOVE | SWP_NOZORDER);
    RECT R;
    GetWindowRect(Form->Handle(), &R);
    EXPECT_GE(R.right - R.left, 300); // a program may size it; the user's drag is what the limit stops
    MINMAXINFO Info{};
    SendMessageA(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.ptMinTrackSize.x, 480);
}

// The engine's log file name, as the logging commands ask the engine for it.
std::string LogFileForTest;
const char* ZELAPI LogFileName(int32_t, int32_t Identifier) {
    return Identifier == 7008 ? LogFileForTest.c_str() : "";
}

TEST_F(CommandsTest, DeletingTheLogAsksAboutUnsavedEditsInItsTab) {
    auto Saved = Engine.ZELGetString;
    Engine.ZELGetString = &LogFileName;
    BoxAnswer = IDYES; // a log is not of a known document type: opened all the same
    struct TCase {
        int SaveAnswer;
        bool FileStays;
    } Cases[] = {{IDCANCEL, true}, {IDNO, false}};
    for (const TCase& C : Cases) {
        LogFileForTest = WriteFile("zel.log", "validated index.html\r\n");
        ASSERT_EQ(Form->AddNewFileTab(nullptr, LogFileForTest.c_str(), 0), 0);
        fileinfoclass* Log = Form->FindOpenDocument(LogFileForTest);
        ASSERT_NE(Log, nullptr);
        Log->memoSource->InsertText("my note ");
        std::vector<std::string> Captions;
        TMessageRequestFunc Previous = SetMessageRequestFunc([&](const TMessageBoxRequest& R) {
            Captions.push_back(R.Caption);
            if (R.Caption == "Orvalent: Save Changes?")
                return C.SaveAnswer;
            return R.Caption == "Orvalent: Delete Log File?" ? IDYES : IDOK;
        });
        Click("OptionsLoggingDelete");
        SetMessageRequestFunc(Previous);
        // The edits in the tab are the user's: closing it for the deletion asks about them.
        EXPECT_NE(std::find(Captions.begin(), Captions.end(), "Orvalent: Save Changes?"), Captions.end())
            << C.SaveAnswer;
        EXPECT_EQ(fs::exists(LogFileForTest), C.FileStays) << C.SaveAnswer;
        fileinfoclass* Still = Form->FindOpenDocument(LogFileForTest);
        EXPECT_EQ(Still != nullptr, C.FileStays) << C.SaveAnswer;
        if (Still) {
            EXPECT_EQ(Still->memoSource->Lines()[0], "my note validated index.html");
            TTabControl* Tabs = nullptr;
            Form->FindOpenDocument(LogFileForTest, &Tabs);
            Form->CloseFileTab(Tabs, Still->tabIndex, 2);
        }
    }
    Engine.ZELGetString = Saved;
}

int32_t LoggingFlags = 0;
int32_t ZELAPI LoggingFlag(int32_t, int32_t Identifier, int32_t Bits) {
    return Identifier == 1006 ? (LoggingFlags & Bits) : 0;
}

// View Validation Log with logging off says so, whether or not an old log is there to show; with
// logging on it only shows the log, or says there is none.
TEST_F(CommandsTest, ViewingTheLogWithLoggingOffSaysLoggingIsOff) {
    const auto SavedString = Engine.ZELGetString;
    const auto SavedFlag = Engine.ZELGetFlag;
    Engine.ZELGetString = &LogFileName;
    Engine.ZELGetFlag = &LoggingFlag;
    BoxAnswer = IDYES; // a log is not of a known document type: opened all the same
    const std::string Off =
        "Logging is off: validations are not written to the log. Options, Logging, Enable "
        "Logging turns it on.";
    const struct {
        int32_t Flags;
        bool LogThere;
    } Cases[] = {{0, true}, {0, false}, {8, true}, {8, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Flags) + (C.LogThere ? " with a log" : " without a log"));
        LoggingFlags = C.Flags;
        LogFileForTest = WriteFile("view.log", "validated index.html\r\n");
        if (!C.LogThere)
            fs::remove(LogFileForTest);
        Boxes.clear();
        Form->SetStatusText("");
        Click("ViewValidationLog");
        EXPECT_EQ(Form->StatusText() == Off, C.Flags == 0) << Form->StatusText();
        EXPECT_EQ(Form->FindOpenDocument(LogFileForTest) != nullptr, C.LogThere);
        const bool NoLogBox = !Boxes.empty() && Boxes[0].Text == "There is currently no log file on disk.";
        EXPECT_EQ(NoLogBox, !C.LogThere);
        TTabControl* Tabs = nullptr;
        if (fileinfoclass* Open = Form->FindOpenDocument(LogFileForTest, &Tabs))
            Form->CloseFileTab(Tabs, Open->tabIndex, 2);
    }
    Engine.ZELGetString = SavedString;
    Engine.ZELGetFlag = SavedFlag;
}

TEST_F(CommandsTest, HotKeyBringsTheWindowBack) {
    Form->Show();
    ShowWindow(Form->Handle(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(Form->Handle()));
    SendMessageA(Form->Handle(), WM_HOTKEY, 0, 0);
    EXPECT_FALSE(IsIconic(Form->Handle()));
}

} // namespace

#include "SilentServer.h"
#include "editor/core/UpdateCheck.h"

namespace {

struct TDuringCheck {
    bool Ran = false, Running = false, ItemEnabled = true, SecondReturned = false;
    TZELQEForm* Form = nullptr;
};
TDuringCheck* During = nullptr;

void CALLBACK WhileChecking(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    if (!During || During->Ran)
        return;
    During->Ran = true;
    During->Running = IsUpdateCheckRunning();
    During->ItemEnabled = During->Form->Item("HelpCheckVersion")->Enabled();
    // A second check is refused at once while the first waits.
    RunUpdateCheck(nullptr, UpdateCheckAlreadyAsked);
    During->SecondReturned = true;
    CancelUpdateCheck();
}

TEST_F(CommandsTest, UpdateCheckKeepsTheWindowUsableRefusesASecondAndCanBeCancelled) {
    TSilentServer Server;
    UpdateCheck().scriptServer = "http://127.0.0.1:" + std::to_string(Server.Port);
    UpdateCheck().timeoutMs = 10000;
    p->vol->tempFolder = OutputDir().c_str();
    UpdateCheck().tempFolder = OutputDir().c_str();
    TDuringCheck State;
    State.Form = Form;
    During = &State;
    BoxAnswer = IDYES;
    SetTimer(nullptr, 0, 300, &WhileChecking);
    const DWORD Start = GetTickCount();
    Form->Item("HelpCheckVersion")->Click();
    During = nullptr;
    EXPECT_LT(GetTickCount() - Start, 5000u) << "the cancel ends the wait";
    EXPECT_TRUE(State.Ran);
    EXPECT_TRUE(State.Running);
    EXPECT_FALSE(State.ItemEnabled);
    EXPECT_TRUE(State.SecondReturned);
    EXPECT_FALSE(IsUpdateCheckRunning());
    EXPECT_TRUE(Form->Item("HelpCheckVersion")->Enabled());
    // Only the question before the check: no failure box after a cancel.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Continue With The Update Check?");
}

} // namespace

namespace {

TEST_F(CommandsTest, PrintTakesTheFocusedMemoUnderTheDocumentsName) {
    std::string Page = WriteFile("printed.html", "<p>one</p>\r\n<p>two</p>\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0, nullptr), 0);
    Form->SetActiveControl(Form->HSMemo);
    auto* Recorder = new TPageRecorder;
    std::unique_ptr<TPageSink> Old = Printer().SetSink(std::unique_ptr<TPageSink>(Recorder));
    std::string Dialog;
    SetModalHook([&](TCustomForm& F) {
        Dialog = F.ClassName();
        F.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Form->Item("FilePrint")->OnClick);
    Click("FilePrint");
    SetModalHook(nullptr);
    EXPECT_FALSE(Dialog.empty()) << "the print dialog asks first";
    EXPECT_TRUE(Recorder->Finished);
    EXPECT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_NE(Recorder->Title.find("printed.html"), std::string::npos) << Recorder->Title;
    // Cancel in the dialog prints nothing.
    Recorder->Pages.clear();
    Recorder->Finished = false;
    SetModalHook([&](TCustomForm& F) { F.SetModalResult(mrCancel); });
    Click("FilePrint");
    SetModalHook(nullptr);
    EXPECT_TRUE(Recorder->Pages.empty());
    // The memos of the results area print under what they hold, from their own pop-up.
    SetModalHook([&](TCustomForm& F) { F.SetModalResult(mrOk); });
    const std::pair<THSMemo*, std::string> Titled[] = {
        {Form->ScratchPad2Memo, "ZEL Orvalent Lite Scratch Pad 2"},
        {Form->StructureMemo, "Structure of " + Page},
    };
    for (const auto& [Memo, Title] : Titled) {
        Memo->GetSource()->SetROnly(false);
        Memo->GetSource()->LoadFromString("some text");
        Form->SetActiveControl(Memo);
        Click("GenericMemoPopupPrint");
        EXPECT_EQ(Recorder->Title, Title);
    }
    SetModalHook(nullptr);
    Printer().SetSink(std::move(Old));
}

// --- spelling ----------------------------------------------------------------------------------

// Closes the spell dialog by its frame whenever it shows (the check then ends as cancelled) and
// counts how often that was.
int SpellDialogsClosed = 0;
BOOL CALLBACK CloseIfSpellDialog(HWND W, LPARAM) {
    char Class[64] = {};
    GetClassNameA(W, Class, sizeof Class);
    if (IsWindowVisible(W) && std::string(Class) == "TSpellDialog") {
        PostMessageA(W, WM_CLOSE, 0, 0);
        ++SpellDialogsClosed;
        return FALSE;
    }
    return TRUE;
}
void CALLBACK CloseSpellDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseIfSpellDialog, 0);
}

TEST_F(CommandsTest, SpellCheckFromTheToolsMenuRunsOverTheActiveMemo) {
    // The checker finds the dictionaries the build made beside this program.
    char Exe[MAX_PATH];
    GetModuleFileNameA(nullptr, Exe, MAX_PATH);
    delete Form;
    p->vol->programFolder = fs::path(Exe).parent_path().string().c_str();
    Form = new TZELQEForm(Application);
    Form->FormCreate();
    ASSERT_NE(Form->SpellChecker, nullptr);

    // What may be checked: a writable memo with text.
    Load("");
    EXPECT_EQ(Form->CanSpellCheck(nullptr, 2), 0) << "an empty document";
    EXPECT_EQ(Form->CanSpellCheck(Form->HSMemo, 1), 1);
    EXPECT_EQ(Form->CanSpellCheck(nullptr, 1), 0);
    EXPECT_EQ(Form->CanSpellCheck(Form->HSMemo, 0), -1);
    Load("A tpyo here.|");
    EXPECT_EQ(Form->CanSpellCheck(nullptr, 2), 1);
    ASSERT_TRUE(Form->Item("ToolsSpellCheck")->OnClick);

    // A read-only document is refused with its reason.
    Source()->SetROnly(true);
    EXPECT_EQ(Form->CanSpellCheck(nullptr, 2), 0);
    Click("ToolsSpellCheck");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Cannot spell check a read only document.");
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Cannot Spell Check");
    Source()->SetROnly(false);

    // The check stops at the unknown word in the modal dialog; closing it cancels, the text stays
    // and the end says so in the editor's words.
    Boxes.clear();
    SpellDialogsClosed = 0;
    UINT_PTR Timer = SetTimer(nullptr, 0, 50, CloseSpellDialog);
    Click("ToolsSpellCheck");
    EXPECT_EQ(SpellDialogsClosed, 1);
    EXPECT_EQ(Text(), "A tpyo here.");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "The spell check was cancelled.");

    // Spell Check All: cancelling the first document offers to skip the rest; yes skips them.
    Boxes.clear();
    SpellDialogsClosed = 0;
    Form->FileNewClick(nullptr);
    Load("Another tpyo.|");
    BoxAnswer = IDYES;
    Click("ToolsSpellCheckAll");
    KillTimer(nullptr, Timer);
    EXPECT_EQ(SpellDialogsClosed, 1);
    bool Asked = false;
    for (const TRecordedBox& B : Boxes)
        Asked |= B.Text == "Cancel all remaining spell checks?" &&
                 B.Caption == "Orvalent: Cancel Remaining Spell Checks?";
    EXPECT_TRUE(Asked);
}

// The words the spell dialog stops at, each answered with Ignore All through its button.
std::vector<std::string> SpellPrompts;
std::string LastIgnored;

BOOL CALLBACK FindNotFoundWord(HWND W, LPARAM L) {
    auto* Best = reinterpret_cast<std::pair<LONG, std::string>*>(L);
    char Class[64] = {};
    GetClassNameA(W, Class, sizeof Class);
    RECT R;
    GetWindowRect(W, &R);
    if (IsWindowVisible(W) && std::string(Class) == "TEdit" && R.top < Best->first) {
        char Text[256] = {};
        GetWindowTextA(W, Text, sizeof Text);
        *Best = {R.top, Text};
    }
    return TRUE;
}

// Ignore All, or Ignore for a repeated word, where only that answer is offered.
BOOL CALLBACK ClickIgnoreAll(HWND W, LPARAM) {
    char Text[64] = {};
    GetWindowTextA(W, Text, sizeof Text);
    const std::string Caption = Text;
    if (IsWindowVisible(W) && IsWindowEnabled(W) && (Caption == "&Ignore All" || Caption == "I&gnore")) {
        PostMessageA(W, BM_CLICK, 0, 0);
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK IgnoreAllIfSpellDialog(HWND W, LPARAM) {
    char Class[64] = {};
    GetClassNameA(W, Class, sizeof Class);
    if (!IsWindowVisible(W) || std::string(Class) != "TSpellDialog")
        return TRUE;
    // The word in the Not Found box, the topmost edit of the dialog.
    std::pair<LONG, std::string> Word{LONG_MAX, ""};
    EnumChildWindows(W, FindNotFoundWord, reinterpret_cast<LPARAM>(&Word));
    // A new word is answered at once; a prompt that stays (a repeated word comes back with the
    // same text) is answered again after a while.
    static int Waited = 0;
    if (Word.second.empty())
        return FALSE;
    if (Word.second != LastIgnored) {
        LastIgnored = Word.second;
        SpellPrompts.push_back(Word.second);
        Waited = 0;
        EnumChildWindows(W, ClickIgnoreAll, 0);
    } else if (++Waited >= 10) {
        Waited = 0;
        EnumChildWindows(W, ClickIgnoreAll, 0);
    }
    return FALSE;
}

void CALLBACK AnswerSpellDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), IgnoreAllIfSpellDialog, 0);
}

// The text of a page as a reader sees it, without tags and comments.
std::string OutsideMarkup(const std::string& Page) {
    std::string Out;
    for (size_t I = 0; I < Page.size();) {
        if (Page.compare(I, 4, "<!--") == 0) {
            size_t End = Page.find("-->", I + 4);
            I = End == std::string::npos ? Page.size() : End + 3;
        } else if (Page[I] == '<') {
            size_t End = Page.find('>', I);
            I = End == std::string::npos ? Page.size() : End + 1;
            Out += ' ';
        } else {
            Out += Page[I++];
        }
    }
    return Out;
}

// F7 on real pages of the machine's documentation, with "Ignore markup languages" on as it is by
// default: the check stops only at words a reader of the page sees, never at a tag's names or at
// the values of its attributes (the "en" of lang="en", the "viewport" of a meta tag).
TEST_F(CommandsTest, SpellCheckWithMarkupIgnoredStopsOnlyAtTheTextOfRealPages) {
    char Exe[MAX_PATH];
    GetModuleFileNameA(nullptr, Exe, MAX_PATH);
    // A program whose checker finds the dictionaries the build made beside this program.
    delete Form;
    delete p;
    p = new prgclass;
    p->config->htmlExtensions = "htm,html";
    p->iface->flags2 &= ~(InserterKindTag | InserterKindCSS);
    p->vol->programFolder = fs::path(Exe).parent_path().string().c_str();
    Form = new TZELQEForm(Application);
    Form->FormCreate();
    ASSERT_NE(Form->SpellChecker, nullptr);
    Form->Show();
    for (const char* Page : {"/usr/share/doc/cmake-data/html/prop_test/LABELS.html",
                             "/usr/share/doc/cmake-data/html/command/add_test.html"}) {
        SCOPED_TRACE(Page);
        std::ifstream In(Page, std::ios::binary);
        ASSERT_TRUE(In) << "the cmake-data package's pages are part of the build machine";
        const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        ASSERT_NE(Text.find("<html lang=\"en\">"), std::string::npos);
        ASSERT_EQ(Form->AddNewFileTab(nullptr, (std::string("Z:") + Page).c_str(), 8), 0);
        Form->SetActiveControl(Form->HSMemo);
        SpellPrompts.clear();
        LastIgnored.clear();
        Boxes.clear();
        UINT_PTR Timer = SetTimer(nullptr, 0, 20, AnswerSpellDialog);
        PostKey(Form->HSMemo->Handle(), VK_F7);
        const bool Ended = PumpUntil([&] { return !Boxes.empty(); }, 60000);
        KillTimer(nullptr, Timer);
        ASSERT_TRUE(Ended);
        EXPECT_EQ(Boxes[0].Text, "The spell check is complete.");
        const std::string Seen = OutsideMarkup(Text);
        std::string Stray;
        // A repeated word is shown twice with a blank between.
        for (const std::string& Prompt : SpellPrompts) {
            const std::string W = Prompt.substr(0, Prompt.find(' '));
            if (Seen.find(W) == std::string::npos || W == "en")
                Stray += W + " ";
        }
        EXPECT_EQ(Stray, "") << "words from inside tags among " << SpellPrompts.size() << " stops";
        EXPECT_FALSE(SpellPrompts.empty()) << "the words of the page's text are checked";
        Form->CloseFileTab(Form->TabControl1, -1, 2);
    }
}

TEST_F(CommandsTest, ConvertAsksForOneFileAndCancelLeavesEverythingAsItWas) {
    std::string Last = WriteFile("last.html", "<p>x</p>\r\n");
    p->tools->lastToolFilename = Last.c_str();
    p->config->defaultFileExtension = "html";
    Form->NVOpenDialog->Options |= nvofAllowMultiselect;
    const TNVOpenOptions Before = Form->NVOpenDialog->Options;
    Form->NVOpenDialog->InitialDir = "C:\\";
    std::string Caption, Name, Folder;
    bool Multiple = true;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        Caption = D.Caption();
        Name = D.FileNameEdit()->Text();
        Folder = D.ShellList()->Folder().GetPathName();
        Multiple = (D.Options() & nvofAllowMultiselect) != 0;
        D.SetModalResult(mrCancel);
    });
    Form->Commands->ToolsConvertClick();
    SetModalHook(nullptr);
    EXPECT_EQ(Caption, "Select File to Convert");
    EXPECT_EQ(Name, "last.html");
    auto Folded = [](std::string P) {
        while (!P.empty() && P.back() == '\\')
            P.pop_back();
        std::transform(P.begin(), P.end(), P.begin(),
                       [](unsigned char C) { return static_cast<char>(tolower(C)); });
        return P;
    };
    EXPECT_EQ(Folded(Folder), Folded(fs::path(Last).parent_path().string()))
        << "the last file's folder, whatever Open left";
    EXPECT_FALSE(Multiple) << "one file at a time";
    EXPECT_EQ(Form->NVOpenDialog->Options, Before);
    EXPECT_EQ(std::string(p->tools->lastToolFilename.getString()), Last);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CommandsTest, UndoLastMajorChangeBringsBackTheTextBeforeTheTool) {
    const std::string Page = WriteFile("tool.html", "<P>OLD</P>\r\n");
    ASSERT_EQ(Form->AddNewFileTab(nullptr, Page.c_str(), 0), 0);
    fileinfoclass* Old = Form->GetCurrentFileInfo();
    ASSERT_NE(Old, nullptr);
    // What a tool run leaves: a new record in the old one's tab, the old one in the undo list.
    auto* Fresh = new fileinfoclass(Old->sharedList, Old->documentList);
    Fresh->Assign(Old, 2);
    Fresh->memoSource->LoadFromString("<p>old</p>\r\n");
    const int32_t Index = Old->documentList->find(Old);
    const int32_t Slot = p->vol->undoFiles.append(Old);
    ASSERT_EQ(Old->documentList->setPointer(Index, Fresh, false, false, true), 1);
    Fresh->undoSlot = Slot;
    Fresh->undoList = &p->vol->undoFiles;
    // A document with nothing to undo greys the command; the tool's text offers it.
    EXPECT_FALSE(Form->Item("EditUndoLastMajorChange")->Enabled());
    Form->SelectTab(Form->TabControl1, Index, 0);
    ASSERT_EQ(Text(), "<p>old</p>");
    EXPECT_TRUE(Form->Item("EditUndoLastMajorChange")->Enabled());

    Click("EditUndoLastMajorChange");
    EXPECT_FALSE(Form->Item("EditUndoLastMajorChange")->Enabled());
    EXPECT_EQ(Form->GetCurrentFileInfo(), Old);
    EXPECT_EQ(Form->HSMemo->GetSource(), Old->memoSource);
    EXPECT_EQ(Text(), "<P>OLD</P>");
    EXPECT_EQ(p->vol->undoFiles.at(Slot), nullptr);
    EXPECT_LT(Old->undoSlot, 0);
    // Nothing left to undo.
    Click("EditUndoLastMajorChange");
    EXPECT_EQ(Form->GetCurrentFileInfo(), Old);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CommandsTest, OptionCommandsFlipTheirSettingsAndSaySo) {
    struct TCase {
        const char* Command;
        uint32_t* Word;
        uint32_t Bit;
        const char* Box; // caption of the box shown when the bit becomes set, or ""
    };
    const TCase Cases[] = {
        {"OptionsSyntaxHighlighting", &p->config->flags, 0x200000, ""},
        {"DragDropUseValidator", &p->config->flags, 1, ""},
        {"DragDropUseTool", &p->config->flags, 2, ""},
        {"OptionsKeepWindowOnTop", &p->iface->flags, 0x40, "Orvalent: Notice"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Command);
        for (int Round = 0; Round < 2; ++Round) {
            Boxes.clear();
            const bool Before = *C.Word & C.Bit;
            Click(C.Command);
            EXPECT_EQ((*C.Word & C.Bit) != 0, !Before);
            const bool Told = !Boxes.empty() && Boxes[0].Caption == C.Box;
            EXPECT_EQ(Told, *C.Box && !Before);
        }
    }
}

TEST_F(CommandsTest, ProgramInformationGoesToTheClipboard) {
    Click("CopyProgramInfotoClipboard1");
    const std::string Text = Clipboard().AsText();
    for (const char* Key :
         {"PROGRAM NAME: ZEL Orvalent Lite\n", "VERSIONSTRING: 3.00\n", "VERSIONINTERNALSTRING: 3.0000\n",
          "DLLVERSIONSTRING: ", "ZELCFGVERSION: ", "DATE: ", "TIME: "})
        EXPECT_NE(Text.find(Key), std::string::npos) << Key;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Information Copied");
}

} // namespace

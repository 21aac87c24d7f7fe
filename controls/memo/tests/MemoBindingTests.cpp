// Memos and their sources, the global editor options and the text styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "MemoTestSupport.h"
#include "controls/memo/MemoUnit.h"
#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptions.h"
#include "TestRegistryKey.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/OptionObjects.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/MessageBox.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WriterCases.h"
#include "controls/textmodel/SchemeParser.h"

namespace {

std::string ReadFile(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& Name, const std::string& Data) {
    std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
    Out << Data;
}

std::string TempName(const std::string& Base) {
    char Dir[MAX_PATH];
    GetTempPathA(MAX_PATH, Dir);
    return std::string(Dir) + "zel_memo_" + std::to_string(GetCurrentProcessId()) + "_" + Base;
}

TEST(MemoBinding, SeveralMemosFollowOneEditOfTheirSource) {
    TMemoSource Source(nullptr);
    THSMemo A(nullptr), B(nullptr), Other(nullptr);
    A.SetFixedMetrics(8, 16);
    B.SetFixedMetrics(8, 16);
    A.SetSource(&Source);
    B.SetSource(&Source);
    int ChangesA = 0, ChangesB = 0;
    A.OnChange = [&](TObject*) { ++ChangesA; };
    B.OnChange = [&](TObject*) { ++ChangesB; };
    Source.Lines().SetText("one\r\ntwo");
    const int BaseA = ChangesA, BaseB = ChangesB;
    {
        Source.BeginUpdate(0);
        Source.JumpTo(3, 0);
        Source.Insert("!?");
        Source.JumpTo(0, 1);
        Source.EndUpdate();
    }
    EXPECT_EQ(ChangesA - BaseA, 1);
    EXPECT_EQ(ChangesB - BaseB, 1);
    EXPECT_EQ(A.GetText(), "one!?\r\ntwo");
    EXPECT_EQ(B.GetText(), A.GetText());

    std::vector<TCustomHSMemo*> List{&Other};
    GetConnectedMemos(&Source, List);
    EXPECT_EQ(List, (std::vector<TCustomHSMemo*>{&A, &B}));
    EXPECT_EQ(GetConnectedMemo(&Source), &A);
    EXPECT_EQ(GetConnectedMemoCount(&Source), 2);
    TMemoSource Nobody(nullptr);
    GetConnectedMemos(&Nobody, List);
    EXPECT_TRUE(List.empty());
    // Without the focus anywhere, the memo bound last is the source's active view.
    EXPECT_EQ(Source.ActiveView, &B);
}

TEST(MemoBinding, AFoundRangeIsMarkedOnItsOwnLineOnly) {
    // The source stores a match as (first char, line) to (char after the last, line + 1), the way
    // the search and the results list both set it; the next line holds none of it.
    TMemoSource Source(nullptr);
    THSMemo Memo(nullptr);
    Memo.SetSource(&Source);
    Source.Lines().SetText("<p>\r\n<blink2>unknown</blink2>\r\n<img src=\"a.png\">");
    EXPECT_FALSE(Memo.InFoundRect(1, 1));
    Source.SetFoundRect(TMemoRect{1, 1, 7, 2});
    struct Case {
        int32_t Line, Char;
        bool In;
    } Cases[] = {{1, 0, false}, {1, 1, true},  {1, 6, true}, {1, 7, false},
                 {2, 1, false}, {2, 5, false}, {0, 2, false}};
    for (const Case& C : Cases)
        EXPECT_EQ(Memo.InFoundRect(C.Line, C.Char), C.In) << C.Line << ":" << C.Char;
}

TEST(MemoBinding, AFreedSourceLeavesTheMemoOnItsDefaultSource) {
    THSMemo Memo(nullptr);
    Memo.SetText("own text");
    TCustomMemoSource* Default = Memo.GetSource();
    {
        TMemoSource Source(nullptr);
        Source.Lines().SetText("shared");
        Memo.SetSource(&Source);
        EXPECT_EQ(Memo.GetText(), "shared");
    }
    EXPECT_EQ(Memo.GetSource(), Default);
    EXPECT_EQ(Memo.MemoSource(), nullptr);
    EXPECT_EQ(Memo.GetText(), "own text");
}

// Taking the focus is reachable without a window: a caller makes a view the one its source and
// the shared find window work with, and only a view that measures its own lines leaves its
// line-measure handler behind.
TEST(MemoBinding, DoSetFocusMakesTheViewTheActiveOneOfItsSource) {
    TMemoSource Source(nullptr);
    Source.Lines().SetText("one\r\ntwo");
    THSMemo Fixed(nullptr), Measuring(nullptr);
    Fixed.SetFixedMetrics(8, 16);
    Measuring.SetUseMonoFont(false);
    Fixed.SetSource(&Source);
    Measuring.SetSource(&Source);
    ASSERT_EQ(Source.ActiveView, &Measuring);
    SetCurrentFindSource(nullptr);

    TCustomHSMemo& View = Fixed;
    View.DoSetFocus();
    EXPECT_EQ(Source.ActiveView, &Fixed);
    EXPECT_EQ(CurrentFindSource, &Source);
    EXPECT_TRUE(bool(Source.NavigateHandler));
    EXPECT_FALSE(bool(Source.LineMeasureHandler));

    static_cast<TCustomHSMemo&>(Measuring).DoSetFocus();
    EXPECT_EQ(Source.ActiveView, &Measuring);
    EXPECT_TRUE(bool(Source.LineMeasureHandler));
    SetCurrentFindSource(nullptr);
}

// The text the user last worked in is forgotten when it goes, also once the memo has moved on to
// another: a text made later in its storage is not taken for it.
TEST(MemoBinding, TheLastFocusedTextIsForgottenWhenItGoes) {
    THSMemo Memo(nullptr);
    Memo.SetFixedMetrics(8, 16);
    TMemoSource Shown(nullptr);
    alignas(TMemoSource) unsigned char Place[sizeof(TMemoSource)];
    auto* Closed = new (Place) TMemoSource(nullptr);
    Memo.SetSource(Closed);
    static_cast<TCustomHSMemo&>(Memo).DoSetFocus();
    ASSERT_EQ(LastFocusedMemoSource(), Closed);
    Memo.SetSource(&Shown);
    Closed->~TMemoSource();
    EXPECT_EQ(LastFocusedMemoSource(), nullptr);
    auto* Later = new (Place) TMemoSource(nullptr);
    EXPECT_NE(LastFocusedMemoSource(), Later);
    Later->~TMemoSource();
    SetCurrentFindSource(nullptr);
}

// A memo that goes while its source stays leaves nothing of itself behind in the source: edits
// after it reach only the memos that are left.
TEST(MemoBinding, AMemoThatGoesLeavesItsSourceToTheOthers) {
    TMemoSource Source(nullptr);
    Source.Lines().SetText("one\r\ntwo");
    THSMemo Stays(nullptr);
    Stays.SetFixedMetrics(8, 16);
    Stays.SetSource(&Source);
    auto* Goes = new THSMemo(nullptr);
    Goes->SetUseMonoFont(false);
    Goes->SetSource(&Source);
    ASSERT_EQ(Source.ActiveView, Goes);
    ASSERT_TRUE(bool(Source.LineMeasureHandler));
    delete Goes;
    EXPECT_EQ(Source.ActiveView, nullptr);
    EXPECT_FALSE(bool(Source.NavigateHandler));
    EXPECT_FALSE(bool(Source.LineMeasureHandler));
    EXPECT_EQ(GetConnectedMemoCount(&Source), 1);
    EXPECT_EQ(GetConnectedMemo(&Source), &Stays);

    int Changes = 0;
    Stays.OnChange = [&](TObject*) { ++Changes; };
    {
        Source.BeginUpdate(0);
        Source.JumpTo(3, 0);
        Source.Insert("!");
        Source.EndUpdate();
    }
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Stays.GetText(), "one!\r\ntwo");
}

TEST(MemoBinding, EachSourceComesBackWhereItWasLeft) {
    THSMemo Memo(nullptr);
    Memo.SetFixedMetrics(8, 16);
    TMemoSource First(nullptr), Second(nullptr);
    std::string Text;
    for (int I = 0; I < 100; ++I)
        Text += "line\r\n";
    First.Lines().SetText(Text);
    Second.Lines().SetText(Text);
    Memo.SetSource(&First);
    Memo.SetCaretPoint(POINT{2, 40});
    Memo.SetWinLine(35);
    Memo.SetSource(&Second);
    EXPECT_EQ(Memo.WinLine(), 0); // never shown before: left alone
    Memo.SetSource(&First);
    EXPECT_EQ(Memo.WinLine(), 35);
    EXPECT_EQ(Memo.CaretLine(), 40);
    EXPECT_EQ(Memo.CaretChar(), 2);
}

// A text closed while another is shown leaves nothing behind: a text made later at its address (the
// heap gives a freed block out again) opens at the top, not at the caret the closed one had; typing
// went in there.
TEST(MemoBinding, ATextMadeWhereAClosedOneStoodStartsAtTheTop) {
    THSMemo Memo(nullptr);
    Memo.SetFixedMetrics(8, 16);
    TMemoSource Shown(nullptr);
    std::string Text;
    for (int I = 0; I < 100; ++I)
        Text += "line\r\n";
    alignas(TMemoSource) unsigned char Place[sizeof(TMemoSource)];
    auto* Closed = new (Place) TMemoSource(nullptr);
    Closed->Lines().SetText(Text);
    Memo.SetSource(Closed);
    Memo.SetCaretPoint(POINT{4, 40});
    Memo.SetWinLine(35);
    Memo.SetSource(&Shown);
    Closed->~TMemoSource();

    auto* Later = new (Place) TMemoSource(nullptr);
    Later->Lines().SetText(Text);
    Memo.SetSource(Later);
    EXPECT_EQ(Memo.WinLine(), 0);
    EXPECT_EQ(Memo.CaretLine(), 0);
    EXPECT_EQ(Memo.CaretChar(), 0);
    Memo.SetSource(&Shown);
    Later->~TMemoSource();
}

TEST(MemoBinding, AMemoReadFromAFormStartsCleanAtTheTop) {
    THSMemo Memo(nullptr);
    Memo.SetText("one\r\ntwo");
    Memo.SetCaretPoint(POINT{2, 1});
    Memo.GetSource()->Insert("x");
    ASSERT_TRUE(Memo.GetSource()->Modified());
    Memo.Loaded();
    EXPECT_FALSE(Memo.GetSource()->Modified());
    EXPECT_FALSE(Memo.GetSource()->UndoAvailable());
    EXPECT_EQ(Memo.CaretLine(), 0);
    EXPECT_EQ(Memo.CaretChar(), 0);
}

TEST(MemoBinding, AnUpdateBracketClosesWhenAHandlerThrows) {
    THSMemo Memo(nullptr);
    Memo.SetText("abc");
    Memo.OnChange = [](TObject*) { throw Exception("handler failed"); };
    Memo.SetSelection(stStreamSel, 0, 0, 1, 0);
    EXPECT_THROW(Memo.SetSelText("X"), Exception);
    EXPECT_EQ(Memo.GetSource()->UpdateCount(), 0);
    Memo.OnChange = nullptr;
    Memo.SetText("later"); // the source still notifies
    EXPECT_EQ(Memo.GetText(), "later");
}

class GlobalOptions : public ::testing::Test {
protected:
    TTestRegistryKey Key;
    void TearDown() override { FreeGlobalOptions(); }
};

TEST_F(GlobalOptions, MemosThatFollowThemCopyTheListedProperties) {
    TMemoEnvOptions* G = GlobalMemoOptions();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->GetKey(), "CodeEdit\\");
    EXPECT_EQ(G->MarginPos(), 80);
    EXPECT_EQ(G->TextStyles()->Count(), 25);
    THSMemo Follower(nullptr), Loner(nullptr);
    Follower.SetUseGlobalOptions(true);
    G->SetMarginPos(72);
    G->SetOptions(G->Options() | moLineNumbers);
    G->TextStyles()->GetItem(1)->Font().SetColor(clPurple);
    EXPECT_EQ(Follower.MarginPos(), 72);
    EXPECT_TRUE(Follower.HasOption(moLineNumbers));
    EXPECT_EQ(Follower.TextStyles().GetItem(1)->Font().Color(), clPurple);
    EXPECT_EQ(Loner.MarginPos(), 80);
    EXPECT_FALSE(Loner.HasOption(moLineNumbers));
    Loner.Perform(CM_MEMOOPTIONSUPDATE);
    EXPECT_EQ(Loner.MarginPos(), 80);
    // A memo on its own source hands the switch to it: the text model's global settings follow.
    GlobalMemoSourceOptions()->SetTabStops("5,9");
    THSMemo Late(nullptr);
    EXPECT_NE(Late.GetSource()->TabStops(), "5,9");
    Late.SetUseGlobalOptions(true);
    EXPECT_EQ(Late.GetSource()->TabStops(), "5,9");
    EXPECT_TRUE(Late.GetSource()->GetUseGlobalOptions());
    Late.SetUseGlobalOptions(false);
    EXPECT_FALSE(Late.GetSource()->GetUseGlobalOptions());
}

TEST_F(GlobalOptions, TheyAreKeptInTheRegistryUnderCodeEdit) {
    TMemoEnvOptions* G = GlobalMemoOptions();
    G->SetMarginPos(66);
    G->SetOptions(G->Options() | moLineNumbers);
    G->Font()->SetSize(12);
    G->TextStyles()->GetItem(2)->Font().SetColor(clTeal);
    SaveGlobalOptions();
    HKEY K = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (Key.Key() + "\\CodeEdit").c_str(), 0, KEY_READ, &K),
              ERROR_SUCCESS);
    RegCloseKey(K);
    FreeGlobalOptions();
    TMemoEnvOptions* Again = GlobalMemoOptions();
    EXPECT_EQ(Again->MarginPos(), 66);
    EXPECT_TRUE(Again->Options() & moLineNumbers);
    EXPECT_EQ(Again->Font()->Size(), 12);
    EXPECT_EQ(Again->TextStyles()->GetItem(2)->Font().Color(), clTeal);
}

TEST_F(GlobalOptions, PensStayThinAndUnchangedValuesSendNothing) {
    TMemoEnvOptions* G = GlobalMemoOptions();
    THSMemo Follower(nullptr);
    Follower.SetUseGlobalOptions(true);
    int Updates = 0;
    Follower.OnStateChange = nullptr;
    auto Count = [&] {
        Follower.SetMarginPos(1); // a value the options never send
        G->SetMarginPos(G->MarginPos());
        return Follower.MarginPos() == 1;
    };
    EXPECT_TRUE(Count()); // setting a value to itself sends no message
    (void)Updates;
    TPen Wide;
    Wide.SetWidth(5);
    G->SetMarginPen(&Wide);
    EXPECT_EQ(G->MarginPen()->Width(), 2);
    TLineSeparator Sep;
    Sep.Pen().SetWidth(3);
    EXPECT_EQ(Sep.Pen().Width(), 2);
    TLineHighlight A, B;
    A.SetShape(shSingleLine);
    B.SetVisible(true);
    A.Assign(&B);
    EXPECT_EQ(A.Shape(), shSingleLine);
    EXPECT_TRUE(A.Visible());
}

TEST_F(GlobalOptions, TheScriptStylesAddedLaterAreTakenOutAgain) {
    TTextStyles* Styles = GlobalMemoOptions()->TextStyles();
    Styles->AddStyle("Script String", clRed, clWhite);
    Styles->AddStyle("my style", clRed, clWhite);
    Styles->AddStyle("EMPHASIS", clRed, clWhite);
    RemoveExtraStyles();
    std::vector<std::string> Names;
    EnumTextStyles([&](const std::string& Name) { Names.push_back(Name); });
    ASSERT_FALSE(Names.empty());
    EXPECT_EQ(Names.back(), "my style");
    for (const std::string& Name : Names)
        for (const char* Extra : {"Emphasis", "System Variable", "Script Whitespace", "Script Delimiters",
                                  "Script Comment", "Script String", "Script Number", "Script ResWord"})
            EXPECT_NE(CompareText(Name, Extra), 0) << Name;
    EXPECT_NE(std::find(Names.begin(), Names.end(), "Whitespace"), Names.end()) << "the others stay";
}

TEST_F(GlobalOptions, ASchemeParserThatFollowsThemTakesTheWhitespaceStyle) {
    TMemoEnvOptions* G = GlobalMemoOptions();
    TSyntaxParser Follows, Alone;
    Follows.SetUseGlobalOptions(true);
    TTextStyle* White = G->TextStyles()->GetItem(G->TextStyles()->IndexOfName("Whitespace"));
    White->Font().SetColor(clPurple);
    White->SetColor(clYellow);
    EXPECT_EQ(Follows.GetFont(-1)->Color(), clPurple);
    uint32_t Back = 0;
    ASSERT_TRUE(Follows.GetBackColor(-1, Back));
    EXPECT_EQ(TColor(Back), clYellow);
    EXPECT_NE(Alone.GetFont(-1)->Color(), clPurple);
    THSMemo Memo(nullptr);
    Memo.SetSyntaxParser(&Follows);
    EXPECT_EQ(GetSyntaxBlockAtCursor(Memo), nullptr); // a scheme without blocks
    Memo.SetSyntaxParser(nullptr);
}

// The block at the caret is the one the text before the caret's column opens, also after tabs,
// which take several columns of the screen each.
TEST(MemoUnit, TheSyntaxBlockAtTheCaretFollowsTheColumnsOfTabs) {
    TSyntaxParser Sheets;
    TSyntaxScheme::FillStyleSheetScheme(Sheets.SyntaxScheme());
    THSMemo Memo(nullptr);
    Memo.SetSyntaxParser(&Sheets);
    Memo.GetSource()->SetOptions(Memo.GetSource()->Options() | soUseTabCharacter);
    Memo.GetSource()->Lines().SetText("\t\t\tp {color: red}\r\np {color: red}");
    ASSERT_EQ(Memo.GetSource()->Lines().GetText(), "\t\t\tp {color: red}\r\np {color: red}");
    // Columns on the screen: the tabs are as wide as the source's tab stops make them.
    const int Brace = static_cast<int>(Memo.GetSource()->ExpandTabString("\t\t\tp {").size());
    const struct {
        POINT Caret;
        bool InBlock;
    } Cases[] = {{{Brace, 0}, true},
                 {{Brace - 1, 0}, false},
                 {{Brace + 12, 0}, false},
                 {{3, 1}, true},
                 {{2, 1}, false}};
    for (const auto& C : Cases) {
        Memo.SetCaretPoint(C.Caret);
        const TSyntaxBlock* Block = GetSyntaxBlockAtCursor(Memo);
        EXPECT_EQ(Block != nullptr && Block->Name == "Style", C.InBlock) << C.Caret.x << "," << C.Caret.y;
    }
    Memo.SetSyntaxParser(nullptr);
}

TEST(MemoUnit, StartUpRegistersTheDefaultKeyMapAndTheRtfFormat) {
    InitMemoUnit();
    EXPECT_NE(MemoRtfClipboardFormat(), 0u);
    THSMemo Memo(nullptr);
    Memo.SetKeyMapping("Default");
    EXPECT_NE(Memo.KeyList().FindKeyData(VK_HOME, 0, 0), nullptr);
    EXPECT_NE(Memo.KeyList().FindKeyData('Z', ssCtrl, 0), nullptr);
    // Styles that follow the memo's colour follow a change of it.
    Memo.SetColor(clAqua);
    EXPECT_EQ(Memo.TextStyles().GetItem(0)->Color(), clAqua);
    EXPECT_EQ(Memo.TextStyles().GetItem(13)->Color(), clRed);
    DoneMemoUnit();
}

TEST(MemoUnit, AFormTableSetsTheMemoByPropertyNames) {
    InitMemoUnit();
    TForm Form(nullptr);
    TFormLayout L;
    L.ClientWidth = 300;
    L.ClientHeight = 200;
    L.Items = {{"THSMemo",
                "HSMemo",
                "",
                0,
                0,
                300,
                200,
                "",
                {{"Options", "[moDrawMargin, moDrawGutter, moThumbTracking, moColorSyntax]"},
                 {"ScrollBars", "ssBoth"},
                 {"LineNumAlign", "taLeftJustify"},
                 {"SelBackColor", "clNavy"},
                 {"GutterBrush.Color", "clBtnFace"},
                 {"MarginPen.Color", "clGrayText"},
                 {"LineHighlight.Visible", "False"},
                 {"SpecialSymbols.EOFString", "#"},
                 {"StringsOptions", "[soBackUnindents, soGroupUndo, soAutoIndent]"},
                 {"TabStops", "9,17"},
                 {"UseGlobalOptions", "False"},
                 {"WordSelectionType", "wsUntilNextWord"},
                 {"GutterImgsAlign", "iaRight"},
                 {"ClipboardType", "cbRtf"},
                 {"BkgndOption", "boTile"},
                 {"UseDefaultMenu", "False"},
                 {"TemplateFont.Size", "11"}},
                nullptr,
                nullptr}};
    L.PixelsPerInch = 96;
    BuildForm(Form, L);
    auto* Memo = static_cast<THSMemo*>(Form.FindComponent("HSMemo"));
    ASSERT_NE(Memo, nullptr);
    EXPECT_EQ(Memo->Options(), TMemoOptions(moDrawMargin | moDrawGutter | moThumbTracking | moColorSyntax));
    EXPECT_EQ(Memo->ScrollBars(), TScrollStyle::ssBoth);
    EXPECT_EQ(Memo->LineNumAlign(), TAlignment::taLeftJustify);
    EXPECT_EQ(Memo->SelBackColor(), clNavy);
    EXPECT_EQ(Memo->GutterBrush().Color(), clBtnFace);
    EXPECT_EQ(Memo->GetSource()->TabStops(), "9,17");
    EXPECT_EQ(Memo->SpecialSymbols().EOFString(), "#");
    EXPECT_TRUE(Memo->GetSource()->HasOption(soAutoIndent));
    EXPECT_FALSE(Memo->GetSource()->HasOption(soSmartTab));
    EXPECT_EQ(Memo->WordSelectionType(), TCustomMemoSource::wsUntilNextWord);
    EXPECT_EQ(Memo->GutterImgsAlign(), iaRight);
    EXPECT_EQ(Memo->ClipboardType(), cbRtf);
    EXPECT_FALSE(Memo->PlainText());
    EXPECT_EQ(Memo->BkgndOption(), TBkgndOption::boTile);
    EXPECT_FALSE(Memo->UseDefaultMenu());
    EXPECT_EQ(Memo->TemplateFont().Size(), 11);
    // The memo's events are listed by name for a designer.
    for (const char* Event :
         {"OnHintPopup", "OnTemplateInsert", "OnGetLineNumber", "OnExportString", "OnJumpToUrl",
          "OnCreateDialog", "OnCustomString", "OnCustomDraw", "OnDrawGutter", "OnBeforePrint"})
        EXPECT_NE(GetPropInfo(Memo, Event), nullptr) << Event;
    // A form binds the memo to a text source by name, and reaches its gutter images.
    TMemoSource Other(nullptr);
    Other.LoadFromStrings({"other text"});
    SetObjectProp(Memo, GetPropInfo(Memo, "MemoSource"), &Other);
    EXPECT_EQ(Memo->GetSource(), &Other);
    EXPECT_EQ(GetObjectProp(Memo, GetPropInfo(Memo, "GutterImgs")), &Memo->GutterImgs());
    // The code templates named on the memo are those of the text model it shows.
    TMemoCodeTemplates Templates;
    Templates.AddTemplate("tbl", "a table", "<table>");
    SetObjectProp(Memo, GetPropInfo(Memo, "CodeTemplates"), &Templates);
    EXPECT_EQ(GetObjectProp(Memo, GetPropInfo(Memo, "CodeTemplates")), Other.CodeTemplates());
    ASSERT_EQ(Other.CodeTemplates()->Count(), 1);
    EXPECT_EQ(Other.CodeTemplates()->GetItem(0)->Name(), "tbl");
    // The source's parser and lines are the memo's by name too; with its own source they stream
    // with the memo, with another one they stay that source's.
    TDigitParser Parser;
    SetObjectProp(Memo, GetPropInfo(Memo, "SyntaxParser"), &Parser);
    EXPECT_EQ(Other.SyntaxParser(), &Parser);
    EXPECT_EQ(GetObjectProp(Memo, GetPropInfo(Memo, "Lines")), Other.GetLinesProp());
    EXPECT_FALSE(IsStoredProp(Memo, GetPropInfo(Memo, "Lines")));
    EXPECT_FALSE(IsStoredProp(Memo, GetPropInfo(Memo, "SyntaxParser")));
    SetObjectProp(Memo, GetPropInfo(Memo, "SyntaxParser"), nullptr);
    EXPECT_EQ(Other.SyntaxParser(), nullptr);
    SetObjectProp(Memo, GetPropInfo(Memo, "MemoSource"), nullptr);
    EXPECT_NE(Memo->GetSource(), &Other);
    auto* Lines = static_cast<TStrings*>(GetObjectProp(Memo, GetPropInfo(Memo, "Lines")));
    Lines->SetText("one\r\ntwo\r\n");
    EXPECT_EQ(Memo->GetText(), "one\r\ntwo");
    EXPECT_TRUE(IsStoredProp(Memo, GetPropInfo(Memo, "Lines")));
    // The family's version, shown and never stored; and the platform's events and properties.
    const TPropInfo* Version = GetPropInfo(Memo, "Version");
    ASSERT_NE(Version, nullptr);
    EXPECT_EQ(GetStrProp(Memo, Version), "4.01");
    EXPECT_FALSE(IsStoredProp(Memo, Version));
    for (const char* Name : {"OnMouseDown", "OnMouseUp", "OnMouseMove", "OnKeyDown", "OnKeyUp", "OnKeyPress",
                             "OnEnter", "OnExit", "OnDragDrop", "OnDragOver", "PopupMenu", "Cursor",
                             "Anchors", "DragCursor", "BorderWidth"})
        EXPECT_NE(GetPropInfo(Memo, Name), nullptr) << Name;
    DoneMemoUnit();
}

TEST(MemoUnit, TheBackgroundPictureIsSetAndReadByNameAsBitmapBytes) {
    THSMemo Memo(nullptr);
    const TPropInfo* Info = GetPropInfo(&Memo, "Background");
    ASSERT_NE(Info, nullptr);
    EXPECT_EQ(GetStrProp(&Memo, Info), "");
    EXPECT_FALSE(IsStoredProp(&Memo, Info)) << "no picture, nothing in the form";
    TBitmap Picture;
    Picture.SetSize(3, 2);
    Picture.Canvas().Brush().SetColor(clRed);
    Picture.Canvas().FillRect(RECT{0, 0, 3, 2});
    Picture.Canvas().SetPixel(2, 1, clBlue);
    const std::string Bytes = Picture.ImageBytes();
    SetStrProp(&Memo, Info, Bytes);
    EXPECT_EQ(Memo.Background().Width(), 3);
    EXPECT_EQ(Memo.Background().Height(), 2);
    EXPECT_EQ(Memo.Background().Canvas().Pixel(2, 1), clBlue);
    EXPECT_EQ(Memo.Background().Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(GetStrProp(&Memo, Info), Bytes);
    EXPECT_TRUE(IsStoredProp(&Memo, Info));
    // Bytes that are no bitmap are refused and the picture stays.
    std::string Cut = Bytes.substr(0, Bytes.size() - 4);
    std::string Huge = Bytes;
    const int32_t Wide = 30000;
    std::memcpy(&Huge[18], &Wide, sizeof(Wide)); // biWidth: far more pixels than the bytes hold
    std::string Packed = Bytes;
    const uint32_t Rle = BI_RLE8;
    std::memcpy(&Packed[30], &Rle, sizeof(Rle)); // biCompression
    for (const std::string& Bad : {std::string("BM"), Cut, Huge, Packed, std::string(Bytes.size(), 'x')}) {
        EXPECT_THROW(SetStrProp(&Memo, Info, Bad), std::runtime_error);
        EXPECT_EQ(GetStrProp(&Memo, Info), Bytes);
    }
    // Empty bytes take the picture away.
    SetStrProp(&Memo, Info, "");
    EXPECT_TRUE(Memo.Background().Empty());
}

TEST(TextStyles, DefaultTableAndTheMemoColoursItDrives) {
    THSMemo Memo(nullptr);
    TTextStyles& S = Memo.TextStyles();
    ASSERT_EQ(S.Count(), 25);
    EXPECT_EQ(S.GetItem(0)->Name(), "Whitespace");
    EXPECT_EQ(S.GetItem(13)->Name(), "BreakPoint");
    EXPECT_EQ(S.GetItem(13)->Color(), clRed);
    EXPECT_FALSE(S.GetItem(13)->UseMemoColor());
    EXPECT_EQ(S.GetItem(6)->Font().Style(), fsBold);
    // "Marked Block" drives the selection colours; it never follows the memo's font.
    TTextStyle* Marked = S.GetItem(15);
    Marked->SetUseMemoFont(true);
    EXPECT_FALSE(Marked->UseMemoFont());
    TTextStyle* Match = S.GetItem(16);
    Match->Font().SetColor(clYellow);
    EXPECT_EQ(Memo.MatchColor(), clYellow);
    Marked->SetColor(clTeal);
    EXPECT_EQ(Memo.SelBackColor(), clTeal);
    // Setting a colour leaves the memo's colour behind.
    TTextStyle* Str = S.GetItem(1);
    Str->SetColor(clSilver);
    EXPECT_FALSE(Str->UseMemoColor());
    TTextStyles Empty(nullptr, nullptr);
    EXPECT_EQ(Empty.GetMaxCharWidth(), -1);
    EXPECT_EQ(Empty.GetMaxCharHeight(), -1);
}

TEST(TextStyles, AColourStyleFileRoundTripsByteForByte) {
    const std::string A = TempName("a.rgb"), B = TempName("b.rgb");
    THSMemo One(nullptr), Two(nullptr);
    One.TextStyles().AddStyle("ZELWarning line", clBlack, clYellow);
    One.TextStyles().SaveToFile(A);
    const std::string Text = ReadFile(A);
    EXPECT_EQ(Text.rfind("object TPersHolder", 0), 0u) << Text.substr(0, 40);
    EXPECT_NE(Text.find("Name = 'BreakPoint'"), std::string::npos);
    EXPECT_NE(Text.find("Color = clRed"), std::string::npos);
    Two.TextStyles().LoadFromFile(A);
    EXPECT_EQ(Two.TextStyles().Count(), 26);
    EXPECT_EQ(Two.TextStyles().GetItem(25)->Color(), clYellow);
    Two.TextStyles().SaveToFile(B);
    EXPECT_EQ(ReadFile(B), Text);
    DeleteFile(A);
    DeleteFile(B);
}

TEST(TextStyles, ACorruptOrTruncatedFileIsRefusedAndTheStylesKept) {
    const std::string Good = TempName("good.rgb"), Bad = TempName("bad.rgb");
    THSMemo Memo(nullptr);
    Memo.TextStyles().SaveToFile(Good);
    const std::string Text = ReadFile(Good);
    THSMemo Target(nullptr);
    Target.TextStyles().GetItem(2)->Font().SetColor(clFuchsia);
    const std::string Cases[] = {
        Text.substr(0, Text.size() / 2), "garbage", "",
        "object TPersHolder\r\n  P = <\r\n    item\r\n      Name = 'x'\r\n      Bogus = 1\r\n"
        "    end>\r\nend\r\n"};
    for (const auto& Data : Cases) {
        WriteFile(Bad, Data);
        EXPECT_THROW(Target.TextStyles().LoadFromFile(Bad), EHSError) << Data.size();
        EXPECT_EQ(Target.TextStyles().Count(), 25);
        EXPECT_EQ(Target.TextStyles().GetItem(2)->Font().Color(), clFuchsia);
    }
    EXPECT_THROW(Target.TextStyles().LoadFromFile(TempName("missing.rgb")), EHSError);
    // A three-style file leaves three styles.
    TTextStyles Three(nullptr, nullptr);
    Three.AddStyle("a", clBlack, clWhite);
    Three.AddStyle("b", clBlack, clWhite);
    Three.AddStyle("c", clBlack, clWhite);
    Three.SaveToFile(Bad);
    Target.TextStyles().LoadFromFile(Bad);
    EXPECT_EQ(Target.TextStyles().Count(), 3);
    DeleteFile(Good);
    DeleteFile(Bad);
}

TEST(TextStyles, SavingThroughTheDialogForcesTheRgbExtension) {
    const std::string Chosen = TempName("scheme.txt");
    TCommonDialogHook Old = SetCommonDialogHook([&](TCommonDialog& D) {
        static_cast<TSaveDialog&>(D).FileName = Chosen;
        return true;
    });
    THSMemo Memo(nullptr);
    EXPECT_TRUE(Memo.TextStyles().SaveColorStyles());
    SetCommonDialogHook(Old);
    const std::string Written = ChangeFileExt(Chosen, ".RGB");
    EXPECT_TRUE(FileExists(Written));
    EXPECT_FALSE(FileExists(Chosen));
    DeleteFile(Written);
}

// The colour-style file goes through the one file writer (see WriterCases.h).
TEST(TextStyles, TheColourStyleFileIsWrittenThroughTheOneWriter) {
    THSMemo Memo(nullptr);
    TempFolder Folder;
    CheckWriterCases(
        {"TTextStyles::SaveToFile", [&](const std::string& F) { return Memo.TextStyles().SaveToFile(F); }},
        Folder.Path(), "colors.ini");
}

// Saved through the dialog, the person is told in a box what the save kept beside the file.
TEST(TextStyles, SavingThroughTheDialogTellsWhatWasKeptBesideTheFile) {
    TempFolder Folder;
    const std::string Written = Folder.File("scheme.RGB");
    WriteFile(Written, "object TPersHolder\r\nend\r\n");
    const TUnvouchedCopy Copy = PlantUnvouchedCopy(Written, "an earlier save\r\n");
    ASSERT_FALSE(Copy.Side.empty());
    TCommonDialogHook Old = SetCommonDialogHook([&](TCommonDialog& D) {
        static_cast<TSaveDialog&>(D).FileName = Written;
        return true;
    });
    std::vector<std::string> Told;
    TMessageBoxFunc OldBox = SetMessageBoxFunc([&](const std::string& Text, const std::string&, UINT) {
        Told.push_back(Text);
        return IDOK;
    });
    THSMemo Memo(nullptr);
    EXPECT_TRUE(Memo.TextStyles().SaveColorStyles());
    SetMessageBoxFunc(OldBox);
    SetCommonDialogHook(Old);
    EXPECT_EQ(Told, std::vector<std::string>{UnvouchedCopyNote(Written, Copy)});
    EXPECT_EQ(ReadFile(Copy.Kept), Copy.Text);
    EXPECT_EQ(ReadFile(Written).rfind("object TPersHolder", 0), 0u);
}

} // namespace

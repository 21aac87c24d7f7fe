// Memo printing through the printer seam: each page is recorded as a metafile and read back.
#include <gtest/gtest.h>

#include "framework/core/Win.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MemoTestSupport.h"
#include "UiTestSupport.h"
#include "controls/memo/MemoAttributes.h"
#include "controls/memo/MemoPrint.h"
#include "controls/memo/MemoPrintForm.h"
#include "controls/tree/MemoPrintProgress.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/core/Streams.h"
#include "framework/core/tests/WriterCases.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/tests/OtherProgramClipboard.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/Printers.h"

namespace {

// Stops the print from the progress window once a number of pages has gone out.
class TCancellingRecorder : public TPageRecorder {
public:
    using TPageRecorder::TPageRecorder;
    int CancelAfter = 1000;
    TMemoPrinter* Source = nullptr;
    void AddPage(std::unique_ptr<TMetafile> Page) override {
        TPageRecorder::AddPage(std::move(Page));
        if (static_cast<int>(Pages.size()) == CancelAfter && Source && Source->Progress())
            Source->Progress()->SetModalResult(mrCancel);
    }
};

bool PageShows(TMetafile& Page, const std::string& Text) {
    std::vector<uint8_t> Bits = Page.Bits();
    std::string Raw(Bits.begin(), Bits.end());
    std::string Wide;
    for (char C : Text) {
        Wide += C;
        Wide += '\0';
    }
    return Raw.find(Text) != std::string::npos || Raw.find(Wide) != std::string::npos;
}

// A recorded page at a fifth of its size, for people to look at.
void SavePageShot(TMetafile& Page, const std::string& Name) {
    const int W = Page.Width() / 5, H = Page.Height() / 5;
    TBitmap Shot;
    Shot.SetSize(W, H);
    Shot.Canvas().Brush().SetColor(clWhite);
    Shot.Canvas().FillRect(RECT{0, 0, W, H});
    Shot.Canvas().StretchDraw(RECT{0, 0, W, H}, Page);
    SavePng(Shot, TestOutputFolder() + "\\" + Name);
}

int CALLBACK NoteFontHeight(HDC, HANDLETABLE*, const ENHMETARECORD* R, int, LPARAM Data) {
    if (R->iType == EMR_EXTCREATEFONTINDIRECTW) {
        const LOGFONTW& F = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(R)->elfw.elfLogFont;
        int& T = *reinterpret_cast<int*>(Data);
        T = std::max(T, int(std::abs(F.lfHeight)));
    }
    return 1;
}

// The tallest font a recorded page uses, in its own units.
int TallestFont(TMetafile& Page) {
    int Tallest = 0;
    EnumEnhMetaFile(nullptr, Page.Handle(), NoteFontHeight, &Tallest, nullptr);
    return Tallest;
}

// Letters only, so that a colouring parser keeps each name in one run.
std::string RowName(int I) {
    return std::string("Row") + char('a' + I / 26) + char('a' + I % 26) + "x";
}

class MemoPrint : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterMemoPrinting();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 400, 300);
        Memo = new THSMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
        Form->Show();
        Printer_ = std::make_unique<TMemoPrinter>(*Memo);
    }
    void TearDown() override {
        Printer_.reset();
        Form.reset();
        if (Saved)
            Printer().SetSink(std::move(Saved));
        UiTest::TearDown();
    }
    // A page that holds Lines rows of the memo's font below a header line.
    void UsePage(int Lines, bool Header) {
        const int LH = Memo->GetAveLineHeight();
        const int ScreenRows = (Lines + (Header ? 1 : 0)) * LH + LH / 2;
        HDC DC = GetDC(nullptr);
        const int Ppi = GetDeviceCaps(DC, LOGPIXELSY);
        ReleaseDC(nullptr, DC);
        UsePageOfHeight(ScreenRows * 600 / Ppi);
    }
    void UsePageOfHeight(int Height) {
        auto R = std::make_unique<TCancellingRecorder>(5100, Height);
        Recorder = R.get();
        Recorder->Source = Printer_.get();
        auto Old = Printer().SetSink(std::move(R));
        if (!Saved)
            Saved = std::move(Old);
    }
    void Fill(int Rows) {
        std::string Text;
        for (int I = 1; I <= Rows; ++I)
            Text += RowName(I) + "\r\n";
        Memo->SetText(Text);
    }
    // The first and last row that the page shows, and that no other row is on it.
    void ExpectRows(int Page, int First, int Last, int Total) {
        for (int I = 1; I <= Total; ++I)
            EXPECT_EQ(PageShows(*Recorder->Pages[Page], RowName(I)), I >= First && I <= Last)
                << "page " << Page + 1 << ", " << RowName(I);
    }
    std::unique_ptr<TForm> Form;
    THSMemo* Memo = nullptr;
    std::unique_ptr<TMemoPrinter> Printer_;
    TCancellingRecorder* Recorder = nullptr;
    std::unique_ptr<TPageSink> Saved;
};

TEST_F(MemoPrint, ThreePagesCarryTheirRowsHeaderAndPageNumbers) {
    Fill(25);
    UsePage(10, true);
    Printer_->FileName = "demo.html";
    Printer_->PrintOptions = poShowProgress | poPrintHeader;
    int BarMax = -1;
    std::vector<int> BarAtFooter;
    std::string Caption, Status;
    Printer_->OnBeforePrint = [&](TObject*, std::string&, TPrintType Kind) {
        BarMax = Printer_->Progress()->ProgressBar->Max();
        if (Kind == ptFooter)
            BarAtFooter.push_back(Printer_->Progress()->ProgressBar->Position());
        Caption = Printer_->Progress()->Caption();
        Status = Printer_->Progress()->lblProgress->Caption();
    };
    Printer_->Print();
    EXPECT_EQ(Printer_->LinesPerPage(), 10);
    EXPECT_EQ(Printer_->PageCount(), 3);
    EXPECT_EQ(BarMax, 12) << "four steps a page";
    EXPECT_EQ(BarAtFooter, (std::vector<int>{3, 7, 11})) << "the fourth step of a page follows its footer";
    EXPECT_EQ(Caption, "Printing Status");
    EXPECT_EQ(Status, "Printing page 3 from 3");
    ASSERT_EQ(Recorder->Pages.size(), 3u);
    EXPECT_TRUE(Recorder->Finished);
    EXPECT_EQ(Recorder->Title, "demo.html");
    ExpectRows(0, 1, 10, 25);
    ExpectRows(1, 11, 20, 25);
    ExpectRows(2, 21, 25, 25);
    for (int P = 0; P < 3; ++P) {
        EXPECT_TRUE(PageShows(*Recorder->Pages[P], "demo.html"));
        EXPECT_TRUE(PageShows(*Recorder->Pages[P], "Page " + std::to_string(P + 1) + "/3"));
    }
    EXPECT_EQ(Printer_->Progress(), nullptr) << "the progress window lives only while printing";
}

// A page in a set of its own (windows-1251) prints its characters, as the view shows them, not
// its bytes read in the program's code page ("\u00CF\u00F0\u00E8...").
TEST_F(MemoPrint, APageInASetOfItsOwnPrintsItsCharacters) {
    TMemoryStream Stream;
    Stream.WriteString("<meta charset=\"windows-1251\">\r\n\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0\r\n");
    Stream.SetPosition(0);
    Memo->GetSource()->LoadFromStream(Stream);
    ASSERT_EQ(Memo->GetSource()->FileEncoding().LeadBytePage, 1251u);
    UsePage(10, false);
    Printer_->PrintOptions = 0;
    Printer_->Print();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    const std::wstring Letters = L"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440";
    const std::vector<uint8_t> Bits = Recorder->Pages[0]->Bits();
    const std::string Raw(Bits.begin(), Bits.end());
    const std::string Wide(reinterpret_cast<const char*>(Letters.data()), Letters.size() * sizeof(wchar_t));
    EXPECT_NE(Raw.find(Wide), std::string::npos);
    SavePageShot(*Recorder->Pages[0], "MemoPrintedInItsOwnSet.png");
}

TEST_F(MemoPrint, AMonospacedViewPrintsWholeLinesPerPage) {
    Memo->SetUseMonoFont(true);
    Fill(25);
    UsePage(10, false);
    Printer_->PrintOptions = 0;
    Printer_->Print();
    EXPECT_EQ(Printer_->LinesPerPage(), 10);
    ASSERT_EQ(Recorder->Pages.size(), 3u);
    ExpectRows(0, 1, 10, 25);
    ExpectRows(1, 11, 20, 25);
    ExpectRows(2, 21, 25, 25);
}

// The view prints itself with its own settings and events, and a view class that makes its own
// progress window has it shown; without the printing registered the view says so.
TEST_F(MemoPrint, TheViewPrintsItselfThroughItsOwnMembers) {
    class TOwnProgressMemo : public THSMemo {
    public:
        using THSMemo::THSMemo;
        TForm* CreatePrintProgressDialog() override {
            TForm* Form = THSMemo::CreatePrintProgressDialog();
            Form->SetCaption("Own progress");
            return Form;
        }
    };
    auto* Own = new TOwnProgressMemo(Form.get());
    Own->SetParent(Form.get());
    Own->SetBounds(0, 0, 300, 200);
    Own->SetText("one\r\ntwo\r\n");
    Own->SetPrintOptions(poShowProgress | poPrintHeader);
    std::vector<std::string> Made, Heads;
    Own->OnCreateDialog = [&](TObject* Sender, TForm* Dialog) {
        EXPECT_EQ(Sender, Own);
        Made.push_back(Dialog->ClassName());
    };
    Own->OnBeforePrint = [&](TObject*, std::string& S, TPrintType Kind) {
        if (Kind == ptHeader) {
            Heads.push_back(S);
            S = "Own head";
        }
    };
    UsePage(10, true);
    Own->Print();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "Own head"));
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "two"));
    EXPECT_EQ(Made, (std::vector<std::string>{"TMemoPrintProgress"}));
    EXPECT_EQ(Heads, (std::vector<std::string>{"<Unknown>"}));
    EXPECT_EQ(Own->DoBeforePrint("x", ptHeader), "Own head");
    EXPECT_EQ(Own->DoBeforePrint("Page 1/1", ptFooter), "Page 1/1");
    std::unique_ptr<TForm> Progress(Own->CreatePrintProgressDialog());
    EXPECT_EQ(Progress->Caption(), "Own progress");
    std::unique_ptr<TForm> Dialog(Own->CreatePrintDialog());
    EXPECT_NE(dynamic_cast<TMemoPrintForm*>(Dialog.get()), nullptr);
    // The printer takes the view's own window, so a print shows the view class's progress.
    EXPECT_EQ(TMemoPrinter(*Own).CreatePrintProgressDialog()->Caption(), "Own progress");

    RegisterMemoPrintHooks({});
    EXPECT_THROW(Own->Print(), EComponentError);
    EXPECT_THROW(Own->CreatePrintDialog(), EComponentError);
    RegisterMemoPrinting();
}

TEST_F(MemoPrint, HandlersReplaceHeaderAndFooterAndMayEmptyThem) {
    Fill(3);
    UsePage(10, true);
    Printer_->PrintOptions = poPrintHeader;
    Printer_->OnBeforePrint = [](TObject*, std::string& S, TPrintType Kind) {
        S = Kind == ptHeader ? "Custom head" : "";
    };
    Printer_->Print();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "Custom head"));
    EXPECT_FALSE(PageShows(*Recorder->Pages[0], "Page 1/1"));
    EXPECT_FALSE(PageShows(*Recorder->Pages[0], "<Unknown>"));
    ExpectRows(0, 1, 3, 3);
}

TEST_F(MemoPrint, SelectionPrintsOnlyTheBlockUnderItsOwnHeader) {
    Fill(8);
    UsePage(10, true);
    Memo->SetSelection(stStreamSel, 0, 2, 0, 5); // rows 3 to 5
    Printer_->PrintOptions = poPrintHeader | poPrintSel;
    Printer_->Print();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "<Selected block>"));
    ExpectRows(0, 3, 5, 8);
}

TEST_F(MemoPrint, APageTooSmallForOneLineIsRefused) {
    Fill(5);
    UsePageOfHeight(20);
    Printer_->PrintOptions = poShowProgress | poPrintHeader;
    EXPECT_THROW(Printer_->Print(), EMemoPrintError);
    EXPECT_TRUE(Recorder->Pages.empty());
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(FindWindowA(nullptr, "Printing Status"), nullptr);
}

TEST_F(MemoPrint, AHandlerExceptionAbortsTheJobAndClosesTheProgressWindow) {
    Fill(25);
    UsePage(10, true);
    Printer_->PrintOptions = poShowProgress | poPrintHeader;
    int Calls = 0;
    Printer_->OnBeforePrint = [&](TObject*, std::string&, TPrintType) {
        if (++Calls == 3) // header of the second page
            throw Exception("handler failed");
    };
    EXPECT_THROW(Printer_->Print(), Exception);
    EXPECT_TRUE(Recorder->Aborted);
    EXPECT_FALSE(Recorder->Finished);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(FindWindowA(nullptr, "Printing Status"), nullptr);
    EXPECT_EQ(Printer_->Progress(), nullptr);
}

TEST_F(MemoPrint, CancelKeepsSentPagesAndClosesTheJob) {
    Fill(25);
    UsePage(10, false);
    Recorder->CancelAfter = 1;
    Printer_->PrintOptions = poShowProgress;
    Printer_->Print();
    // The page is handed over when the next one starts: the cancel is seen before the third.
    EXPECT_LT(Recorder->Pages.size(), 3u);
    EXPECT_GE(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(Recorder->Finished);
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(MemoPrint, AnEmptyViewPrintsNothing) {
    UsePage(10, false);
    Printer_->Print();
    EXPECT_TRUE(Recorder->Pages.empty());
    EXPECT_FALSE(Recorder->Finished);
    EXPECT_EQ(Printer_->PageCount(), 0);
}

TEST_F(MemoPrint, DialogChoicesReachThePrintAndCancelPrintsNothing) {
    Fill(12);
    UsePage(10, true);
    Printer_->PrintOptions = poPrintHeader | poLineNumbers;
    Printer_->PrintIndent = 7;
    struct Choice {
        const char* Margin;
        bool Ok;
    } Answer{"12px", true};
    THSPrintOptions Shown = 0;
    Memo->OnCreateDialog = [&](TObject*, TForm* Dialog) {
        auto* F = static_cast<TMemoPrintForm*>(Dialog);
        F->OnShow = [&, F](TObject*) {
            Shown = (F->HeaderCheck->Checked() ? poPrintHeader : 0) |
                    (F->LineNumbersCheck->Checked() ? poLineNumbers : 0) |
                    (F->ShowPrintProgress->Checked() ? poShowProgress : 0);
            F->HeaderCheck->SetChecked(false);
            F->LeftMarginEdit->SetText(Answer.Margin);
            PostMessage((Answer.Ok ? F->OkBut : F->CancelBut)->Handle(), BM_CLICK, 0, 0);
        };
    };
    Printer_->PrintWithDialog();
    EXPECT_EQ(Shown, poPrintHeader | poLineNumbers) << "the boxes show the options";
    EXPECT_EQ(Printer_->PrintOptions, poLineNumbers) << "OK builds the options from the boxes";
    EXPECT_EQ(Printer_->PrintIndent, 0) << "a margin that is not a number";
    EXPECT_EQ(Memo->PrintOptions(), poLineNumbers) << "the view keeps the choice for its next print";
    EXPECT_EQ(TMemoPrinter(*Memo).PrintOptions, poLineNumbers);
    EXPECT_EQ(Recorder->Pages.size(), 2u) << "without the header line a page takes eleven rows";
    Recorder->Pages.clear();
    Recorder->Finished = false;
    Answer = {"5", false};
    Printer_->PrintWithDialog();
    EXPECT_TRUE(Recorder->Pages.empty());
    EXPECT_FALSE(Recorder->Finished);
}

// The view's print settings, set by name as a form sets them, are where every print starts; the
// printer's font takes the place of the view's only when the view says so.
TEST_F(MemoPrint, TheViewsPublishedPrintSettingsReachEveryPrint) {
    Fill(3);
    UsePage(10, true);
    EXPECT_EQ(GetPropValueText(Memo, GetPropInfo(Memo, "PrintOptions")), "[poShowProgress]");
    auto* Font = dynamic_cast<TFont*>(GetObjectProp(Memo, GetPropInfo(Memo, "PrinterFont")));
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font->Name(), "Courier New");
    EXPECT_EQ(Font->Size(), 10);
    SetPropValueText(Memo, GetPropInfo(Memo, "PrintOptions"), "[poPrintHeader]");
    SetOrdProp(Memo, GetPropInfo(Memo, "PrintIndent"), 9);
    Font->SetSize(40);
    auto PrintAndMeasure = [&] {
        Printer_ = std::make_unique<TMemoPrinter>(*Memo);
        Recorder->Source = Printer_.get();
        Recorder->Pages.clear();
        Printer_->Print();
        return Recorder->Pages.empty() ? 0 : TallestFont(*Recorder->Pages[0]);
    };
    Memo->OnBeforePrint = [](TObject* Sender, std::string& S, TPrintType Kind) {
        if (Kind == ptHeader && dynamic_cast<THSMemo*>(Sender))
            S = "Headed by the view";
    };
    const int ViewFont = PrintAndMeasure();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "Headed by the view")) << "the view's own event";
    EXPECT_EQ(Printer_->PrintOptions, poPrintHeader);
    EXPECT_EQ(Printer_->PrintIndent, 9);
    EXPECT_FALSE(Printer_->UsePrinterFont);
    SetOrdProp(Memo, GetPropInfo(Memo, "UsePrinterFont"), 1);
    const int PrinterFont = PrintAndMeasure();
    EXPECT_TRUE(Printer_->UsePrinterFont);
    EXPECT_EQ(Printer_->PrinterFont.Size(), 40);
    EXPECT_GT(PrinterFont, ViewFont * 3) << "the printer's font, four times the view's, prints";
}

// Without a title of its own a print is headed by the text model's object name: the dialog shows
// it and the header and the job carry it; a model without a name prints as "<Unknown>".
static TMemoPrintForm* ShotDialog = nullptr;
static void CALLBACK ShootAndConfirm(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    UpdateWindow(ShotDialog->Handle());
    TBitmap Shot;
    CaptureClient(*ShotDialog, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoPrintDialogTitle.png");
    PostMessage(ShotDialog->OkBut->Handle(), BM_CLICK, 0, 0);
}

TEST_F(MemoPrint, TheModelsObjectNameTitlesThePrint) {
    Fill(3);
    UsePage(10, true);
    std::string Shown;
    auto Run = [&](bool Shoot) {
        TMemoPrinter P(*Memo);
        P.PrintOptions = poPrintHeader;
        Memo->OnCreateDialog = [&](TObject*, TForm* Dialog) {
            auto* F = static_cast<TMemoPrintForm*>(Dialog);
            F->OnShow = [&, F](TObject*) {
                Shown = F->lblFileName->Caption();
                // Once the dialog is on the screen, a picture of it for people to look at.
                ShotDialog = F;
                if (Shoot)
                    SetTimer(nullptr, 0, 10, ShootAndConfirm);
                else
                    PostMessage(F->OkBut->Handle(), BM_CLICK, 0, 0);
            };
        };
        P.PrintWithDialog();
    };
    Memo->GetSource()->SetObjectName("C:\\site\\notes.txt");
    Run(true);
    EXPECT_EQ(Shown, "C:\\site\\notes.txt");
    EXPECT_EQ(Recorder->Title, "C:\\site\\notes.txt");
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_TRUE(PageShows(*Recorder->Pages[0], "notes.txt"));
    Recorder->Pages.clear();
    Memo->GetSource()->SetObjectName("");
    Run(false);
    EXPECT_EQ(Shown, "<Unknown>");
    EXPECT_EQ(Recorder->Title, "<Unknown>");
}

// The dialog's buttons run the routines it publishes under their names, so that a designer finds
// and binds them by name; the selection box's routine names the dialog after what it prints.
TEST_F(MemoPrint, DialogButtonsAreBoundToTheRoutinesItPublishes) {
    TMemoPrintForm F(nullptr);
    struct TCase {
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {{F.SetupBut->OnClick, "SetupButClick"},
                 {F.PrintSelCheck->OnClick, "PrintSelCheckClick"},
                 {F.OkBut->OnClick, "OkButClick"},
                 {F.CancelBut->OnClick, "CancelButClick"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Handler);
        const TMethod* Bound = C.Event.target<TMethod>();
        ASSERT_NE(Bound, nullptr);
        EXPECT_EQ(Bound->Data, &F);
        EXPECT_EQ(F.ClassType()->MethodName(Bound->Code), C.Handler);
    }
    for (bool Checked : {true, false}) {
        F.PrintSelCheck->SetChecked(Checked);
        F.MethodAddress("PrintSelCheckClick")(F.PrintSelCheck);
        EXPECT_EQ(F.Caption(), Checked ? "Print Selection" : "Print");
    }
}

TEST_F(MemoPrint, WithoutAPrinterTheDialogNeverShows) {
    Fill(3);
    auto Old = Printer().SetSink(std::make_unique<TSystemPrinterSink>("ZEL printer that is not there"));
    if (!Saved)
        Saved = std::move(Old);
    bool Made = false;
    Memo->OnCreateDialog = [&](TObject*, TForm*) { Made = true; };
    EXPECT_THROW(Printer_->PrintWithDialog(), EInvalidOperation);
    EXPECT_FALSE(Made);
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(MemoPrint, SyntaxLineNumbersAndWrappingPrintEveryRow) {
    TDigitParser Parser;
    Memo->SetSyntaxParser(&Parser);
    Fill(25);
    // One long line wraps on paper: the rows after it move on.
    Memo->GetSource()->Lines().Insert(0, std::string(400, 'w') + " end");
    UsePage(10, false);
    Printer_->PrintOptions = poPrintSyntax | poInColor | poLineNumbers | poWrapLines;
    Printer_->Print();
    ASSERT_GE(Recorder->Pages.size(), 3u);
    int Seen = 0;
    for (int I = 1; I <= 25; ++I)
        for (auto& Page : Recorder->Pages)
            Seen += PageShows(*Page, RowName(I));
    EXPECT_EQ(Seen, 25) << "each row on exactly one page";
    Memo->SetSyntaxParser(nullptr);
}

int CALLBACK NoteUnderline(HDC, HANDLETABLE*, const ENHMETARECORD* R, int, LPARAM Data) {
    if (R->iType == EMR_EXTCREATEFONTINDIRECTW &&
        reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(R)->elfw.elfLogFont.lfUnderline)
        *reinterpret_cast<bool*>(Data) = true;
    return 1;
}

int CALLBACK NoteText(HDC, HANDLETABLE*, const ENHMETARECORD* R, int, LPARAM Data) {
    if (R->iType == EMR_EXTTEXTOUTW) {
        const auto* T = reinterpret_cast<const EMREXTTEXTOUTW*>(R);
        const auto* Chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(R) + T->emrtext.offString);
        std::string Text;
        for (DWORD I = 0; I < T->emrtext.nChars; ++I)
            Text += char(Chars[I]);
        reinterpret_cast<std::vector<std::string>*>(Data)->push_back(Text);
    }
    return 1;
}

// The paper follows the view's text settings: addresses marked on screen are marked on paper, and
// a wrapped row breaks at the view's own word delimiters, so no word is cut in two.
TEST_F(MemoPrint, PaperTakesTheViewsAddressMarkingAndDelimiters) {
    std::vector<std::string> Words;
    std::string Long;
    for (int I = 0; I < 60; ++I) {
        Words.push_back(RowName(I));
        Long += Words.back() + "!";
    }
    Memo->SetText("see http://example.com/page now\r\n" + Long + "\r\nend");
    Memo->GetSource()->SetDelimeters("!");
    Memo->GetSource()->SetHighlightUrls(true);
    UsePage(40, false);
    Printer_->PrintOptions = poInColor | poWrapLines;
    Printer_->Print();
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    TMetafile& Page = *Recorder->Pages[0];
    bool Underlined = false;
    EnumEnhMetaFile(nullptr, Page.Handle(), NoteUnderline, &Underlined, nullptr);
    EXPECT_TRUE(Underlined) << "the address is not marked on paper";
    // Every row of the long line ends at one of its delimiters.
    std::vector<std::string> Texts;
    EnumEnhMetaFile(nullptr, Page.Handle(), NoteText, &Texts, nullptr);
    int Rows = 0;
    for (const std::string& T : Texts)
        if (T.find("Row") != std::string::npos) {
            ++Rows;
            EXPECT_EQ(T.back(), '!') << "a word is cut in two at the end of \"" << T << "\"";
        }
    EXPECT_GE(Rows, 2) << "the long line should wrap on paper";
    SavePageShot(Page, "MemoPrintUrlsAndDelimiters.png");
}

TEST_F(MemoPrint, TallerRowsMoveTheRowsAfterThemToTheNextPage) {
    // Proportional layout: a 28 point line takes the room of several rows of the memo's font.
    Memo->SetUseMonoFont(false);
    Memo->Font().SetName("Arial");
    Fill(25);
    UsePage(10, true);
    TMemoAttributes& Attributes = Memo->SelAttributes();
    Memo->SetSelection(stStreamSel, 0, 4, 6, 4);
    Attributes.SetSize(28);
    Memo->ClearSelection();
    const int Tall = Memo->GetRealLineHeight(4), Plain = Memo->GetRealLineHeight(3);
    ASSERT_GE(Tall, 2 * Plain);
    Printer_->PrintOptions = poPrintSyntax | poInColor | poPrintHeader;
    Printer_->Print();
    ASSERT_EQ(int(Recorder->Pages.size()), Printer_->PageCount());
    EXPECT_EQ(Printer_->PageCount(), 3);
    // The first page holds the tall row and as many plain rows as fit beside it; every row is
    // printed, once, and the pages follow each other without a gap.
    int Seen = 0, Next = 1;
    for (size_t P = 0; P < Recorder->Pages.size(); ++P) {
        EXPECT_TRUE(PageShows(*Recorder->Pages[P], RowName(Next)))
            << "page " << P + 1 << " starts at " << Next;
        while (Next <= 25 && PageShows(*Recorder->Pages[P], RowName(Next))) {
            ++Next;
            ++Seen;
        }
        SavePageShot(*Recorder->Pages[P], "memo-printed-tall-row-" + std::to_string(P + 1) + ".png");
    }
    EXPECT_EQ(Seen, 25);
    EXPECT_FALSE(PageShows(*Recorder->Pages[0], RowName(10))) << "the tall row took the room of plain ones";
    for (int I = 1; I <= 25; ++I) {
        int On = 0;
        for (auto& Page : Recorder->Pages)
            On += PageShows(*Page, RowName(I));
        EXPECT_EQ(On, 1) << RowName(I);
    }

    // A selected block keeps its formatting too; without syntax printing it is plain text.
    Memo->SetSelection(stStreamSel, 2, 3, 3, 5);
    int Tallest[2] = {};
    for (int Syntax = 0; Syntax < 2; ++Syntax) {
        Printer_->PrintOptions = poPrintSel | poInColor | (Syntax ? poPrintSyntax : 0);
        Printer_->Print();
        ASSERT_EQ(Recorder->Pages.size(), 1u);
        EXPECT_TRUE(PageShows(*Recorder->Pages[0], "wafx"));
        Tallest[Syntax] = TallestFont(*Recorder->Pages[0]);
    }
    EXPECT_GE(Tallest[1], 2 * Tallest[0]);
}

TEST(MemoPrintMath, PageCountAndFooterPlacement) {
    EXPECT_EQ(MemoPrintPageCount(130, 62), 3);
    EXPECT_EQ(MemoPrintPageCount(124, 62), 2);
    EXPECT_EQ(MemoPrintPageCount(1, 62), 1);
    EXPECT_EQ(MemoPrintPageCount(0, 62), 0);
    EXPECT_THROW(MemoPrintPageCount(10, 0), EMemoPrintError);
    EXPECT_EQ(MemoFooterX(1000, 80, 8), 910);
    EXPECT_EQ(MemoFooterX(1000, 0, 0), 1000) << "an empty footer divides by nothing";
}

TEST_F(MemoPrint, PicturesGoToFilesInEachFormat) {
    Fill(5);
    const std::string Dir = OutputDir();
    struct Case {
        THSGraphicsFormat Format;
        const char* Name;
    } Cases[] = {{gfBitmap, "view.bmp"}, {gfMetafile, "view.wmf"}, {gfEnhancedMetafile, "view.emf"}};
    for (const Case& C : Cases) {
        const std::string Path = Dir + "\\" + C.Name;
        EXPECT_EQ(Memo->DrawToFile(Path, C.Format), "");
        std::ifstream In(Path, std::ios::binary);
        std::string Bytes((std::istreambuf_iterator<char>(In)), {});
        ASSERT_GT(Bytes.size(), 44u) << C.Name;
        switch (C.Format) {
        case gfBitmap:
            EXPECT_EQ(Bytes.substr(0, 2), "BM");
            break;
        case gfMetafile:
            EXPECT_TRUE(Bytes[0] == 1 || Bytes[0] == 2) << "a metafile header of memory or disk type";
            break;
        case gfEnhancedMetafile:
            EXPECT_EQ(Bytes.substr(40, 4), " EMF");
            break;
        }
    }
    TMetafile M;
    Memo->DrawToMetaFile(M, nullptr);
    EXPECT_TRUE(PageShows(M, RowName(1)));
}

} // namespace

namespace {
// A copy of the picture file that no save made, under a name the bitmap writer's saves use, is kept
// whole under a name of its own as the view's picture is saved, and each road answers where.
TEST_F(MemoPrint, ABitmapPictureAnswersWhereItKeptACopyBesideTheFile) {
    Fill(5);
    const struct {
        const char* Name;
        std::function<std::string(TCustomHSMemo&, const std::string&)> Draw;
    } Roads[] = {
        {"DrawToBMPFile", [](TCustomHSMemo& M, const std::string& F) { return M.DrawToBMPFile(F); }},
        {"DrawToFile", [](TCustomHSMemo& M, const std::string& F) { return M.DrawToFile(F, gfBitmap); }},
    };
    for (const auto& R : Roads) {
        SCOPED_TRACE(R.Name);
        const std::string Path = OutputDir() + "\\" + R.Name + ".bmp";
        std::ofstream(Path, std::ios::binary) << "BM the picture before";
        const TUnvouchedCopy Copy = PlantUnvouchedCopy(Path, "BM of an earlier save");
        ASSERT_FALSE(Copy.Side.empty());
        EXPECT_EQ(R.Draw(*Memo, Path), UnvouchedCopyNote(Path, Copy));
        std::ifstream Kept(Copy.Kept, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(Kept)), {}), Copy.Text);
        std::ifstream Saved(Path, std::ios::binary);
        EXPECT_GT(std::string((std::istreambuf_iterator<char>(Saved)), {}).size(), 44u);
    }
}

// The metafiles, which the platform would write straight over the file, go through the one file
// writer as the bitmap does (see WriterCases.h).
TEST_F(MemoPrint, TheMetafilePicturesAreWrittenThroughTheOneWriter) {
    Fill(5);
    const TWriterUnderTest Roads[] = {
        {"DrawToEMFWMF enhanced", [&](const std::string& F) { return Memo->DrawToEMFWMF(F, true); }},
        {"DrawToEMFWMF plain", [&](const std::string& F) { return Memo->DrawToEMFWMF(F, false); }},
        {"DrawToFile enhanced",
         [&](const std::string& F) { return Memo->DrawToFile(F, gfEnhancedMetafile); }},
        {"DrawToFile plain", [&](const std::string& F) { return Memo->DrawToFile(F, gfMetafile); }},
    };
    for (const TWriterUnderTest& R : Roads) {
        const std::string Dir = OutputDir() + "\\" + R.Name;
        CreateDirectoryA(Dir.c_str(), nullptr);
        CheckWriterCases(R, Dir, "view.emf");
    }

    // The bytes are those the platform's own copy to a file writes, and it reads them back.
    TMetafile M;
    Memo->DrawToMetaFile(M, nullptr);
    const std::string Ours = OutputDir() + "\\ours.emf", Platform = OutputDir() + "\\platform.emf";
    M.SaveToFile(Ours);
    DeleteEnhMetaFile(CopyEnhMetaFileA(M.Handle(), Platform.c_str()));
    EXPECT_EQ(WriterCaseBytes(Ours), WriterCaseBytes(Platform));
    const std::string Plain = OutputDir() + "\\plain.wmf";
    Memo->DrawToEMFWMF(Plain, false);
    HMETAFILE Back = GetMetaFileA(Plain.c_str());
    ASSERT_NE(Back, nullptr) << "the plain metafile does not read back";
    EXPECT_EQ(GetMetaFileBitsEx(Back, 0, nullptr), WriterCaseBytes(Plain).size());
    const std::string PlatformPlain = OutputDir() + "\\platform.wmf";
    DeleteMetaFile(CopyMetaFileA(Back, PlatformPlain.c_str()));
    DeleteMetaFile(Back);
    EXPECT_EQ(WriterCaseBytes(Plain), WriterCaseBytes(PlatformPlain));
}

} // namespace

namespace {
// Each picture of the view under its own name: the files by their headers, the metafile moved up
// by an offset, the bitmap at the client size, and both clipboard forms.
TEST_F(MemoPrint, EachPictureOfTheViewUnderItsOwnName) {
    Fill(40);
    const std::string Dir = OutputDir();
    const struct {
        const char* Name;
        std::function<void(TCustomHSMemo&, const std::string&)> Draw;
        size_t At;
        const char* Magic;
    } Files[] = {
        {"named.bmp", [](TCustomHSMemo& M, const std::string& F) { M.DrawToBMPFile(F); }, 0, "BM"},
        {"named.emf", [](TCustomHSMemo& M, const std::string& F) { M.DrawToEMFWMF(F, true); }, 40, " EMF"},
        {"named.wmf", [](TCustomHSMemo& M, const std::string& F) { M.DrawToEMFWMF(F, false); }, 0, nullptr},
    };
    for (const auto& C : Files) {
        const std::string Path = Dir + "\\" + C.Name;
        C.Draw(*Memo, Path);
        std::ifstream In(Path, std::ios::binary);
        std::string Bytes((std::istreambuf_iterator<char>(In)), {});
        ASSERT_GT(Bytes.size(), 44u) << C.Name;
        if (C.Magic)
            EXPECT_EQ(Bytes.substr(C.At, std::strlen(C.Magic)), C.Magic) << C.Name;
        else
            EXPECT_TRUE(Bytes[0] == 1 || Bytes[0] == 2) << "a plain metafile header";
    }

    TBitmap B;
    Memo->DrawToBitmap(B);
    EXPECT_EQ(B.Width(), Memo->ClientWidth());
    EXPECT_EQ(B.Height(), Memo->ClientHeight());

    // Moved up by the height of the view, the picture shows the rows that follow the first screen.
    TMetafile Top, Below;
    Memo->DrawToMetaFileEx(Top, nullptr, 0);
    Memo->DrawToMetaFileEx(Below, nullptr, Memo->ClientHeight());
    const int Next = Memo->ClientHeight() / Memo->GetAveLineHeight() + 2;
    EXPECT_TRUE(PageShows(Top, RowName(1)));
    EXPECT_FALSE(PageShows(Top, RowName(Next)));
    EXPECT_TRUE(PageShows(Below, RowName(Next)));

    auto Old = SetClipboard(std::make_unique<TMemoryClipboard>());
    Memo->DrawBitmapToClipboard();
    EXPECT_TRUE(Clipboard().HasFormat(CF_DIB));
    Memo->DrawMetaFileToClipboard(true);
    EXPECT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
    Memo->DrawMetaFileToClipboard(false);
    EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
    SetClipboard(std::move(Old));

    // A view without area has no picture to give, and says so.
    Memo->SetAlign(TAlign::alNone);
    Memo->SetBounds(0, 0, 0, 0);
    EXPECT_THROW(Memo->DrawToBitmap(B), EMemoPrintError);
    EXPECT_THROW(Memo->DrawToMetaFile(Top, nullptr), EMemoPrintError);
}

TEST_F(MemoPrint, TheBitmapAndBothMetafilesGoToTheClipboard) {
    Fill(3);
    auto Old = SetClipboard(std::make_unique<TMemoryClipboard>());
    Memo->CopyGraphicToClipboard(gfBitmap);
    std::vector<uint8_t> Dib = Clipboard().GetBuffer(CF_DIB);
    ASSERT_GE(Dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER Info;
    std::memcpy(&Info, Dib.data(), sizeof Info);
    EXPECT_EQ(Info.biWidth, Memo->ClientWidth());
    EXPECT_EQ(Info.biHeight, Memo->ClientHeight());

    // The enhanced metafile shows the view's text.
    Memo->CopyGraphicToClipboard(gfEnhancedMetafile);
    std::vector<uint8_t> Emf = Clipboard().GetMetafileBits(CF_ENHMETAFILE);
    ASSERT_GT(Emf.size(), 44u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Emf.data()) + 40, 4), " EMF");
    TMetafile Back;
    Back.SetHandle(SetEnhMetaFileBits(static_cast<UINT>(Emf.size()), Emf.data()));
    EXPECT_TRUE(PageShows(Back, RowName(1)));

    // The plain one travels in a picture record sized in hundredths of a millimetre.
    Memo->CopyGraphicToClipboard(gfMetafile);
    std::vector<uint8_t> Pict = Clipboard().GetMetafileBits(CF_METAFILEPICT);
    ASSERT_GT(Pict.size(), sizeof(METAFILEPICT) + 18);
    METAFILEPICT Header;
    std::memcpy(&Header, Pict.data(), sizeof Header);
    EXPECT_EQ(MM_ANISOTROPIC, Header.mm);
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    EXPECT_EQ(MulDiv(Memo->ClientWidth(), 2540, Dpi), Header.xExt);
    EXPECT_TRUE(Pict[sizeof Header] == 1 || Pict[sizeof Header] == 2) << "a plain metafile header";
    SetClipboard(std::move(Old));
}

TEST_F(MemoPrint, TheEnhancedMetafileReachesTheSystemClipboard) {
    Fill(3);
    Memo->CopyGraphicToClipboard(gfEnhancedMetafile);
    ASSERT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
    std::vector<uint8_t> Emf = Clipboard().GetMetafileBits(CF_ENHMETAFILE);
    ASSERT_GT(Emf.size(), 44u);
    TMetafile Back;
    Back.SetHandle(SetEnhMetaFileBits(static_cast<UINT>(Emf.size()), Emf.data()));
    EXPECT_TRUE(PageShows(Back, RowName(1)));
    Clipboard().Clear();
}

// Each picture is on the system clipboard once the copy returns, and the clipboard is free again
// for other programs.
TEST_F(MemoPrint, EveryPictureReachesTheSystemClipboardAndLeavesItFree) {
    Fill(3);
    const struct {
        THSGraphicsFormat Format;
        UINT ClipboardFormat;
    } Cases[] = {{gfBitmap, CF_DIB}, {gfEnhancedMetafile, CF_ENHMETAFILE}, {gfMetafile, CF_METAFILEPICT}};
    for (const auto& C : Cases) {
        Clipboard().Clear();
        Memo->CopyGraphicToClipboard(C.Format);
        EXPECT_TRUE(Clipboard().HasFormat(C.ClipboardFormat)) << int(C.Format);
        EXPECT_TRUE(OtherProgramCanOpenClipboard()) << int(C.Format);
    }
    Clipboard().Clear();
}
} // namespace

namespace {

// A PostScript printer on the FILE: port, made for the test with the platform's own driver and a
// minimal printer description. False when the platform takes no such printer. Its jobs are raw
// PostScript passed on by the standard print processor: with metafile spooling the spooler here
// hands the driver's processor an empty job and the file stays empty.
bool InstallFilePrinter(const char* Name) {
    static const char Ppd[] =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ZELFILE.PPD\"\n*Manufacturer: \"ZEL\"\n"
        "*Product: \"(ZEL File Printer)\"\n*ModelName: \"ZEL File Printer\"\n*NickName: \"ZEL File "
        "Printer\"\n"
        "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
        "*TTRasterizer: Type42\n*DefaultResolution: 300dpi\n*OpenUI *PageSize: PickOne\n"
        "*DefaultPageSize: Letter\n*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*CloseUI: *PageSize\n*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 "
        "756\"\n"
        "*DefaultPaperDimension: Letter\n*PaperDimension Letter/US Letter: \"612 792\"\n";
    char Dir[MAX_PATH] = {};
    DWORD Got = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(Dir), sizeof Dir, &Got))
        return false;
    const std::string PpdFile = std::string(Dir) + "\\zel-file.ppd";
    if (FILE* F = std::fopen(PpdFile.c_str(), "wb")) {
        std::fwrite(Ppd, 1, sizeof Ppd - 1, F);
        std::fclose(F);
    } else {
        return false;
    }
    DRIVER_INFO_3A D{};
    D.cVersion = 3;
    D.pName = const_cast<char*>("ZEL PostScript");
    D.pDriverPath = const_cast<char*>("wineps.drv");
    D.pDataFile = const_cast<char*>("zel-file.ppd");
    D.pConfigFile = const_cast<char*>("wineps.drv");
    if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&D)))
        return false;
    PRINTER_INFO_2A P{};
    P.pPrinterName = const_cast<char*>(Name);
    P.pPortName = const_cast<char*>("FILE:");
    P.pDriverName = const_cast<char*>("ZEL PostScript");
    P.pPrintProcessor = const_cast<char*>("winprint");
    P.pDatatype = const_cast<char*>("RAW");
    HANDLE H = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&P));
    if (H)
        ClosePrinter(H);
    HANDLE Open = nullptr;
    if (!OpenPrinterA(const_cast<char*>(Name), &Open, nullptr))
        return false;
    ClosePrinter(Open);
    return true;
}

TEST_F(MemoPrint, TheRealPrinterPathPrintsToAFile) {
    const char* Name = "ZEL File Printer";
    if (!InstallFilePrinter(Name))
        GTEST_SKIP() << "the platform takes no file printer here";
    auto Sink = std::make_unique<TSystemPrinterSink>(Name);
    TSystemPrinterSink* Real = Sink.get();
    try {
        Real->ReferenceDC();
    } catch (const Exception&) {
        GTEST_SKIP() << "the printer driver makes no device context here";
    }
    // Laid out for the real device: 300 dots per inch on the printable part of a letter page.
    EXPECT_EQ(300, GetDeviceCaps(Real->ReferenceDC(), LOGPIXELSY));
    EXPECT_GT(Real->PageHeight(), Real->PageWidth());
    const std::string Out = OutputDir() + "\\memo.ps";
    Real->OutputFile = Out;
    auto Old = Printer().SetSink(std::move(Sink));
    if (!Saved)
        Saved = std::move(Old);
    Fill(130);
    Printer_->PrintOptions = poPrintHeader;
    // Every platform call of the job succeeds (a refused page or job would throw), and the job is
    // handed to the file rather than the port.
    EXPECT_NO_THROW(Printer_->Print());
    EXPECT_GE(Printer_->PageCount(), 2);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_FALSE(Printer().Aborted());
    Printer().SetSink(std::move(Saved));
    std::ifstream In(Out, std::ios::binary);
    const std::string Job((std::istreambuf_iterator<char>(In)), {});
    // The driver wrote a PostScript job with one page for each page laid out.
    ASSERT_EQ(Job.rfind("%!PS", 0), 0u)
        << "a PostScript job in the file, not " << Job.size() << " bytes: " << Job.substr(0, 200);
    int Pages = 0;
    for (size_t At = Job.find("\n%%Page:"); At != std::string::npos; At = Job.find("\n%%Page:", At + 1))
        ++Pages;
    EXPECT_EQ(Pages, Printer_->PageCount());
    EXPECT_NE(Job.find("%%EOF"), std::string::npos) << "the job was ended, not cut off";
}

} // namespace

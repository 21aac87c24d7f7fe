// A memo on a real form under the virtual display.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "MemoTestSupport.h"
#include "UiTestSupport.h"
#include "controls/foundation/FontWidthCache.h"
#include "controls/memo/MemoAttributes.h"
#include "controls/memo/MemoDrawSink.h"
#include "controls/textmodel/LanguageParsers.h"
#include "framework/core/Streams.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

namespace {

class MemoWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 260);
        Memo = new THSMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
        Memo->SetBorderStyle(TBorderStyle::bsNone);
        Memo->SetFixedMetrics(8, 16);
        Memo->SetOptions(moDrawGutter | moLineNumbers | moColorSyntax | moLimitLineNumbers | moThumbTracking);
        Memo->SetGutterWidth(24);
        Memo->GetSource()->SetSyntaxParser(&Parser);
    }
    void TearDown() override {
        Memo->GetSource()->SetSyntaxParser(nullptr);
        Form.reset();
        UiTest::TearDown();
    }
    // Lines "row From" to "row To - 1", each with its line end.
    static std::string NumberedRows(int From, int To) {
        std::string Text;
        for (int I = From; I < To; ++I)
            Text += "row " + std::to_string(I) + "\r\n";
        return Text;
    }
    void ShowForm() {
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
        Memo->SetFocus();
        UpdateWindow(Memo->Handle());
        PumpUntil([] { return false; }, 100);
    }
    TColor ScreenPixel(int X, int Y) {
        HDC DC = GetDC(Memo->Handle());
        const COLORREF C = GetPixel(DC, X, Y);
        ReleaseDC(Memo->Handle(), DC);
        return TColor(C);
    }
    // The memo's text area as the screen shows it now, and as a fresh paint of the text model
    // draws it, without the caret.
    void ScreenAndFreshPaint(TBitmap& Screen, TBitmap& Fresh) {
        const HWND W = Memo->Handle();
        UpdateWindow(W);
        HideCaret(W);
        const int Width = Memo->ClientWidth(), Height = Memo->ClientHeight();
        Screen.SetSize(Width, Height);
        HDC DC = GetDC(W);
        BitBlt(Screen.Canvas().Handle(), 0, 0, Width, Height, DC, 0, 0, SRCCOPY);
        ReleaseDC(W, DC);
        ShowCaret(W);
        Fresh.SetSize(Width, Height);
        TCanvasDrawSink Sink(Fresh.Canvas());
        Memo->PaintTo(Sink, RECT{0, 0, Width, Height});
    }
    // The text of every row painted from the text model, by row.
    std::vector<std::string> PaintedRows() {
        TRecordingSink Sink;
        Memo->PaintTo(Sink, RECT{0, 0, Memo->ClientWidth(), Memo->ClientHeight()});
        std::vector<std::string> Rows(size_t(Memo->ClientHeight() / 16 + 1));
        for (const TRecordedOp& Op : Sink.Ops)
            if (Op.Kind == TRecordedOp::opText && Op.R.left >= Memo->GetPaintX() &&
                size_t(Op.R.top / 16) < Rows.size())
                Rows[size_t(Op.R.top / 16)] += Op.Text;
        return Rows;
    }
    TDigitParser Parser;
    // The rows of the window's picture that differ from what a full repaint paints; where any do,
    // the picture as it stood is saved under Name.
    int RowsUnlikeAFullRepaint(const std::string& Name) {
        auto Shot = [&](TBitmap& B) {
            // The caret blinks on a clock of its own.
            HideCaret(Memo->Handle());
            CaptureClient(*Form, B);
            ShowCaret(Memo->Handle());
        };
        TBitmap Shown, Repainted;
        Shot(Shown);
        Memo->Invalidate();
        Shot(Repainted);
        int Differing = 0;
        for (int Y = 0; Y < Shown.Height(); ++Y)
            Differing +=
                std::memcmp(Shown.ScanLine(Y), Repainted.ScanLine(Y), size_t(Shown.Width()) * 3) != 0;
        if (Differing)
            SavePng(Shown, TestOutputFolder() + "\\" + Name + ".png");
        return Differing;
    }
    std::unique_ptr<TForm> Form;
    THSMemo* Memo = nullptr;
};

std::string FileBytes(const std::string& Path) {
    std::ifstream F(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(F), {});
}

// Characters of bytes in a code page, by the platform; empty when they are not of that code page.
std::wstring CharactersOf(const std::string& Bytes, UINT CodePage) {
    std::wstring Out(Bytes.size(), L'\0');
    const int N = MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Bytes.data(), int(Bytes.size()),
                                      Out.data(), int(Out.size()));
    Out.resize(size_t(std::max(N, 0)));
    return Out;
}

TEST_F(MemoWindow, PaintedPixelsAgreeWithTheRecordedCells) {
    Memo->SetText("<p>Hello 42 ###</p>\r\nplain text 7\r\n# marked\r\n\r\nlast 123");
    Memo->SetSelection(stStreamSel, 0, 1, 5, 1);
    ShowForm();
    // The caret waits on the empty line, away from the probed cells.
    Memo->SetCaretPoint(POINT{0, 3});
    Memo->SetSelection(stStreamSel, 0, 1, 5, 1);
    UpdateWindow(Memo->Handle());
    const int X0 = Memo->GetPaintX();
    ASSERT_EQ(X0, 24 + 16);
    TRecordingSink Sink;
    Memo->PaintTo(Sink, RECT{0, 0, Memo->ClientWidth(), Memo->ClientHeight()});
    struct Probe {
        int Col, Row;
    } Probes[] = {{0, 0}, {6, 0}, {12, 0}, {0, 1}, {4, 1}, {8, 1}, {0, 2}, {3, 2}, {0, 4}, {30, 3}};
    for (const auto& P : Probes) {
        const int X = X0 + P.Col * 8, Y = P.Row * 16;
        TColor Recorded = -1;
        ASSERT_TRUE(Sink.BackAt(X + 1, Y + 1, Recorded)) << P.Col << "," << P.Row;
        // The top-left pixel of a cell is background in every font at 16 pixels a row.
        EXPECT_EQ(ScreenPixel(X, Y), TColor(ColorToRGB(Recorded))) << P.Col << "," << P.Row;
    }
    // The gutter and its edge.
    EXPECT_EQ(ScreenPixel(2, 2), TColor(ColorToRGB(Memo->GutterBrush().Color())));
    EXPECT_EQ(ScreenPixel(23, 40), TColor(ColorToRGB(Memo->GutterLineColor())));
    // A '#' cell is red, a selected one the selection colour.
    EXPECT_EQ(ScreenPixel(X0 + 12 * 8, 0), TColor(ColorToRGB(clRed)));
    EXPECT_EQ(ScreenPixel(X0 + 1 * 8, 16), TColor(ColorToRGB(Memo->SelBackColor())));

    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoView.png");
}

// A proportional font on the screen: the glyphs stand where the mapping says, the caret too.
TEST_F(MemoWindow, AProportionalFontIsDrawnWhereTheCaretAndClicksFindIt) {
    Memo->GetSource()->SetSyntaxParser(nullptr);
    Memo->SetFixedMetrics(0, 0);
    Memo->SetUseMonoFont(false);
    Memo->Font().SetName("Arial");
    Memo->Font().SetSize(14);
    const std::string Line = "W iii W ii WW";
    Memo->SetText(Line + "\r\n\r\nend");
    ShowForm();
    Memo->SetCaretPoint(POINT{0, 2});
    UpdateWindow(Memo->Handle());
    const int H = Memo->GetAveLineHeight();
    auto Ink = [&](int From, int To) {
        int N = 0;
        for (int X = From; X < To; ++X)
            for (int Y = 0; Y < H; ++Y)
                N += ScreenPixel(X, Y) != TColor(ColorToRGB(clWindow)) ? 1 : 0;
        return N;
    };
    for (int32_t K = 0; K < int32_t(Line.size()); ++K) {
        const int A = Memo->TextToPixelChar(POINT{K, 0}), B = Memo->TextToPixelChar(POINT{K + 1, 0});
        ASSERT_GT(B, A) << K;
        if (Line[size_t(K)] == 'W') {
            EXPECT_GT(Ink(A, B), 0) << K;
        }
    }
    const int End = Memo->TextToPixelChar(POINT{int32_t(Line.size()), 0});
    EXPECT_EQ(Ink(End + 2, Memo->ClientWidth()), 0);
    // A click on the right half of the second 'W' puts the caret after it, at its measured edge.
    const int A = Memo->TextToPixelChar(POINT{6, 0}), B = Memo->TextToPixelChar(POINT{7, 0});
    const LPARAM At = MAKELPARAM((A + B) / 2 + 1, H / 2);
    Memo->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    Memo->Perform(WM_LBUTTONUP, 0, At);
    EXPECT_EQ(Memo->CaretChar(), 7);
    EXPECT_EQ(Memo->CaretLine(), 0);
    POINT Caret{};
    GetCaretPos(&Caret);
    EXPECT_EQ(Caret.x, B);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoProportional.png");
}

// Pictures behind the text and the gutter: text on the memo's colour shows the picture, selected
// text does not, and the picture stays put while the text scrolls over it.
TEST_F(MemoWindow, BackgroundPicturesShowBehindTheTextAndTheGutter) {
    Memo->GetSource()->SetSyntaxParser(nullptr);
    std::string Text;
    for (int I = 0; I < 40; ++I)
        Text += "line " + std::to_string(I) + "\r\n";
    Memo->SetText(Text);
    TBitmap Tile;
    Tile.SetSize(8, 8);
    Tile.Canvas().Brush().SetColor(clYellow);
    Tile.Canvas().FillRect(RECT{0, 0, 8, 8});
    Memo->SetBackground(Tile);
    Memo->SetBkgndOption(TBkgndOption::boTile);
    TBitmap Aqua;
    Aqua.SetSize(4, 4);
    Aqua.Canvas().Brush().SetColor(clAqua);
    Aqua.Canvas().FillRect(RECT{0, 0, 4, 4});
    Memo->GutterBackground().SetBackground(Aqua);
    Memo->GutterBackground().SetOption(TBkgndOption::boStretch);
    ShowForm();
    Memo->SetCaretPoint(POINT{0, 30});
    Memo->SetWinLine(0);
    Memo->SetSelection(stStreamSel, 0, 2, 3, 2);
    UpdateWindow(Memo->Handle());
    const int X0 = Memo->GetPaintX();
    const TColor Yellow = TColor(ColorToRGB(clYellow));
    EXPECT_EQ(ScreenPixel(X0 + 100, 3), Yellow); // after the text
    EXPECT_EQ(ScreenPixel(X0, 16), Yellow);      // the top-left pixel of a text cell
    EXPECT_EQ(ScreenPixel(X0 + 8, 32), TColor(ColorToRGB(Memo->SelBackColor())));
    EXPECT_EQ(ScreenPixel(3, 40), TColor(ColorToRGB(clAqua)));
    EXPECT_EQ(ScreenPixel(23, 40), TColor(ColorToRGB(Memo->GutterLineColor())));
    Memo->ScrollDown();
    UpdateWindow(Memo->Handle());
    EXPECT_EQ(Memo->WinLine(), 1);
    EXPECT_EQ(ScreenPixel(X0 + 100, 3), Yellow);
    EXPECT_EQ(ScreenPixel(X0 + 8, 16), TColor(ColorToRGB(Memo->SelBackColor())));
    EXPECT_EQ(ScreenPixel(3, 100), TColor(ColorToRGB(clAqua)));

    // A picture drawn into in place shows without anything else being set.
    TBitmap& Picture = Memo->MemoBackground().Background();
    Picture.Canvas().Brush().SetColor(clLime);
    Picture.Canvas().FillRect(RECT{0, 0, 8, 4});
    UpdateWindow(Memo->Handle());
    EXPECT_EQ(ScreenPixel(X0 + 100, 3), TColor(ColorToRGB(clLime)));
    EXPECT_EQ(ScreenPixel(X0 + 100, 5), Yellow);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoBackgroundRedrawn.png");
}

// Resizing a wrapping memo brings a caret that stood past its line's end back to the end.
TEST_F(MemoWindow, ResizingAWrappingMemoPullsACaretPastTheEndBack) {
    Memo->SetText("a short line\r\nsecond");
    Memo->SetWordWrap(true);
    ShowForm();
    TCustomMemoSource* S = Memo->GetSource();
    S->SetOptions(S->Options() | soBeyondFileEnd);
    Memo->SetCaretPoint(POINT{30, 0});
    ASSERT_EQ(Memo->CaretChar(), 30);
    Form->SetBounds(40, 40, 300, 260);
    EXPECT_EQ(Memo->CaretLine(), 0);
    EXPECT_EQ(Memo->CaretChar(), 12);
}

// Wrapped rows end inside the room the view has for the text also where its size changes
// through the window system rather than through its bounds: a scroll bar that comes or goes, a
// pane laid out by a splitter's window.
TEST_F(MemoWindow, WrappedRowsFollowTheRoomTheWindowSystemGivesTheView) {
    Memo->SetScrollBars(TScrollStyle::ssVertical);
    Memo->SetWordWrap(true);
    Memo->SetText("words that go on past the right edge of the window, so that the line wraps\r\n");
    ShowForm();
    auto RowsFit = [&] {
        RECT Client;
        GetClientRect(Memo->Handle(), &Client);
        return Memo->WBCount() == (Client.right - 8 - Memo->GetPaintX()) / 8;
    };
    EXPECT_TRUE(RowsFit());
    for (const int Width : {250, 330, 180}) {
        SetWindowPos(Memo->Handle(), nullptr, 0, 0, Width, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        EXPECT_TRUE(RowsFit()) << Width << " wide: " << Memo->WBCount() << " characters a row";
    }
    ShowScrollBar(Memo->Handle(), SB_VERT, FALSE);
    EXPECT_TRUE(RowsFit()) << "without the bar: " << Memo->WBCount() << " characters a row";
}

// A memo that has no room yet (a pane not laid out, a sheet not shown) keeps the caret at the
// start of the line in view without scrolling: it has its text from the first column once it
// gets its size.
// The platform's events every control publishes reach a memo's handlers from a person's mouse
// and keys, besides what the memo itself does with them.
TEST_F(MemoWindow, MouseKeyAndFocusEventsReachTheMemosHandlers) {
    Memo->SetText("first\r\nsecond");
    auto* Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetAlign(TAlign::alTop);
    ShowForm();
    std::vector<std::string> Seen;
    Memo->OnMouseDown = [&](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
        Seen.push_back(std::string(S == Memo ? "down " : "down? ") + std::to_string(int(B)) + " " +
                       std::to_string(X) + "," + std::to_string(Y));
    };
    Memo->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Seen.push_back("up"); };
    Memo->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_END)
            Seen.push_back("keydown end");
    };
    Memo->OnKeyPress = [&](TObject*, char& Key) { Seen.push_back(std::string("press ") + Key); };
    Memo->OnExit = [&](TObject*) { Seen.push_back("exit"); };
    Memo->OnEnter = [&](TObject*) { Seen.push_back("enter"); };
    Other->SetFocus();
    PumpUntil([&] { return Other->Focused(); });
    Seen.clear();
    MouseAt(Memo, 60, 24, MOUSEEVENTF_LEFTDOWN);
    MouseAt(Memo, 60, 24, MOUSEEVENTF_LEFTUP);
    PumpUntil([&] { return Memo->Focused(); });
    PostKey(Memo->Handle(), VK_END);
    PostChars(Memo->Handle(), "x");
    PumpUntil([&] { return Memo->GetText().find('x') != std::string::npos; });
    Other->SetFocus();
    PumpUntil([&] { return Other->Focused(); });
    EXPECT_EQ(Seen,
              (std::vector<std::string>{"enter", "down 0 60,24", "up", "keydown end", "press x", "exit"}));
    EXPECT_EQ(Memo->GetText(), "first\r\nsecondx") << "the memo did its own work with them";
}

TEST_F(MemoWindow, AMemoWithoutRoomDoesNotScrollTheCaretIntoView) {
    Memo->SetText("a line longer than the memo is wide before it is laid out");
    ShowForm();
    Memo->SetAlign(TAlign::alNone);
    for (int Width : {0, 30}) {
        Memo->SetBounds(0, 0, Width, 100);
        Memo->EnsureCaretVisible();
        EXPECT_EQ(Memo->WinChar(), 0) << Width;
    }
    Memo->SetBounds(0, 0, 400, 100);
    EXPECT_EQ(Memo->WinChar(), 0);
}

// Typing that gives a line another row moves the rows below it: they are painted again.
TEST_F(MemoWindow, ALineThatGainsARowRepaintsTheRowsBelowIt) {
    Memo->SetText("short\r\nsecond\r\nthird\r\nfourth");
    Memo->SetWordWrap(true);
    ShowForm();
    ASSERT_EQ(Memo->GetRealStrCount(), 3);
    for (bool Grows : {false, true}) {
        SCOPED_TRACE(Grows ? "a row more" : "the same rows");
        ValidateRect(Memo->Handle(), nullptr);
        TCustomMemoSource* S = Memo->GetSource();
        S->JumpTo(int32_t(S->Strings().Get(0).size()), 0);
        S->Insert(Grows ? " and many more words than one row of the memo holds" : "!");
        ASSERT_EQ(Memo->GetRealStrCount() > 3, Grows);
        RECT Update{};
        ASSERT_TRUE(GetUpdateRect(Memo->Handle(), &Update, FALSE));
        if (Grows)
            EXPECT_GE(Update.bottom, Memo->TextToPixelPoint(POINT{0, 3}).y + 16);
        else
            EXPECT_LE(Update.bottom, 16);
        UpdateWindow(Memo->Handle());
    }
}

// Keys typed into a long wrapped line repaint its rows from shortly before the change on, not the
// rows above: at its end, in a row the window shows (the text after the key moves on through
// every row below), a blank that lets a word go down a row, and with the caret's row highlighted.
// After each key the window shows what a full repaint shows.
TEST_F(MemoWindow, KeysTypedIntoALongWrappedLineShowWhatAFullRepaintShows) {
    std::string Line;
    for (int I = 0; Line.size() < 3000; ++I)
        Line += "word" + std::to_string(I) + (I % 9 == 4 ? "abcdefghijklmnopqrstuvwxyz12345 " : " ");
    Memo->SetText(Line + "\r\nthe line below");
    Memo->SetWordWrap(true);
    Memo->LineHighlight().SetVisible(true);
    ShowForm();
    TCustomMemoSource* S = Memo->GetSource();
    S->JumpTo(int32_t(Line.size()), 0);
    UpdateWindow(Memo->Handle());
    const struct {
        int32_t Back; // characters before the line's end; -1: the end
        char Key;
    } Keys[] = {{-1, 'x'}, {-1, ' '}, {-1, 'y'}, {120, 'q'}, {120, ' '}, {60, 'z'}, {35, ' '}, {-1, 'w'}};
    for (const auto& K : Keys) {
        const int32_t End = int32_t(S->Strings().GetRaw(0).size());
        S->JumpTo(K.Back < 0 ? End : End - K.Back, 0);
        UpdateWindow(Memo->Handle());
        ValidateRect(Memo->Handle(), nullptr);
        Memo->Perform(WM_CHAR, WPARAM(uint8_t(K.Key)), 0);
        RECT Update{};
        ASSERT_TRUE(GetUpdateRect(Memo->Handle(), &Update, FALSE));
        if (K.Back < 0) {
            EXPECT_GT(Update.top, 0) << "the rows above the change were painted again";
        }
        UpdateWindow(Memo->Handle());
        EXPECT_EQ(RowsUnlikeAFullRepaint("long-wrapped-line-key"), 0) << "'" << K.Key << "' " << K.Back;
    }
}

// Without word wrap, an edit that makes a line of a proportional font taller or lower moves the
// rows below it: they are painted again. An edit that keeps the height paints its line only.
TEST_F(MemoWindow, ALineThatChangesItsHeightRepaintsTheRowsBelowIt) {
    TCustomMemoSource* S = Memo->GetSource();
    S->SetSyntaxParser(nullptr);
    S->SetUndoLimit(100);
    Memo->SetFixedMetrics(0, 0);
    Memo->SetUseMonoFont(false);
    Memo->Font().SetName("Arial");
    Memo->SetText("first line\r\nsmall BIG small\r\nthird line\r\nfourth");
    ShowForm();
    S->SetSelection(stStreamSel, 6, 1, 9, 1);
    Memo->SelAttributes().SetSize(28); // an attribute parser of the memo's own
    S->ClearSelection();
    UpdateWindow(Memo->Handle());
    const int H = Memo->GetAveLineHeight();
    ASSERT_GT(Memo->GetRealLineHeight(1), H + 10);
    struct Step {
        const char* Name;
        std::function<void()> Edit;
        bool Moves;
    } Steps[] = {
        {"typing on the third line", [&] { S->Insert("!"); }, false},
        {"deleting the large word",
         [&] {
             S->SetSelection(stStreamSel, 6, 1, 9, 1);
             S->DeleteBlock();
         },
         true},
        {"undoing that", [&] { S->Undo(); }, true},
    };
    S->JumpTo(10, 2);
    for (const Step& St : Steps) {
        SCOPED_TRACE(St.Name);
        UpdateWindow(Memo->Handle());
        ValidateRect(Memo->Handle(), nullptr);
        St.Edit();
        RECT Update{};
        ASSERT_TRUE(GetUpdateRect(Memo->Handle(), &Update, FALSE));
        const int Third = Memo->TextToPixelPoint(POINT{0, 2}).y,
                  Fourth = Memo->TextToPixelPoint(POINT{0, 3}).y;
        if (St.Moves) {
            EXPECT_GE(Update.bottom, Fourth + H);
        } else {
            EXPECT_GE(Update.top, Third);
            EXPECT_LE(Update.bottom, Fourth);
        }
    }
    EXPECT_EQ(S->Strings().Get(1), "small BIG small");
    EXPECT_GT(Memo->GetRealLineHeight(1), H + 10);
}

// A horizontal bar that hides itself spans the longest line: in characters with a monospaced
// layout, in pixels with a proportional one, and it follows edits of that line.
TEST_F(MemoWindow, AHidingHorizontalBarSpansTheLongestLine) {
    TCustomMemoSource* S = Memo->GetSource();
    S->SetSyntaxParser(nullptr);
    S->SetUndoLimit(100);
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->SetHideScrollBars(true);
    const std::string Long(80, 'W');
    Memo->SetText("short\r\n" + Long + "\r\nend");
    ShowForm();
    auto Bar = [&] {
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_HORZ, &Info);
        return Info;
    };
    const int Text = Memo->ClientWidth() - Memo->GetPaintX();
    EXPECT_EQ(Bar().nMax, 80);
    EXPECT_EQ(int(Bar().nPage), Text / 8);
    Memo->SetWinChar(3);
    EXPECT_EQ(GetScrollPos(Memo->Handle(), SB_HORZ), 3);
    Memo->SetWinChar(0);
    S->SetSelection(stStreamSel, 20, 1, 80, 1);
    S->DeleteBlock(); // the longest line is now the one of 20 characters
    EXPECT_EQ(Bar().nMax, 20);

    S->Undo();
    Memo->SetFixedMetrics(0, 0);
    Memo->SetUseMonoFont(false);
    Memo->Font().SetName("Arial");
    ASSERT_EQ(S->Strings().Get(1), Long);
    const int Width = Memo->TextToPixelChar(POINT{80, 1}) - Memo->GetPaintX();
    EXPECT_GT(Width, 80 * Memo->GetAveCharWidth());
    EXPECT_EQ(Bar().nMax, Width);
    EXPECT_EQ(int(Bar().nPage), Memo->ClientWidth() - Memo->GetPaintX());
    Memo->SetWinChar(3);
    EXPECT_EQ(GetScrollPos(Memo->Handle(), SB_HORZ), 3 * Memo->GetAveCharWidth());

    // Rows wrapped at a margin beyond the window: the bar spans the margin in pixels.
    Memo->SetOptions(Memo->Options() | moBreakWordAtMargin);
    Memo->SetMarginPos(200);
    Memo->SetWordWrap(true);
    ASSERT_GT(Memo->GetWrapMargin(), Memo->ClientWidth());
    EXPECT_EQ(Bar().nMax, Memo->GetWrapMargin());
    EXPECT_EQ(int(Bar().nPage), Memo->ClientWidth());
}

TEST_F(MemoWindow, LeftAndRightEdgeOfTheBarGoToTheEdgesWhereverTheCaretIs) {
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->SetHideScrollBars(false);
    Memo->SetText(std::string(300, 'x'));
    ShowForm();
    auto Thumb = [&] {
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_HORZ, &Info);
        return Info;
    };
    const SCROLLINFO Bar = Thumb();
    ASSERT_GT(Bar.nMax, int(Bar.nPage));
    for (int Caret : {2, 40}) {
        Memo->GetSource()->JumpTo(Caret, 0);
        Memo->SetWinChar(30);
        SendMessageA(Memo->Handle(), WM_HSCROLL, SB_LEFT, 0);
        EXPECT_EQ(Memo->WinChar(), 0) << "caret " << Caret;
        EXPECT_EQ(Thumb().nPos, 0);
        SendMessageA(Memo->Handle(), WM_HSCROLL, SB_RIGHT, 0);
        EXPECT_EQ(Thumb().nPos, Bar.nMax - int(Bar.nPage) + 1) << "caret " << Caret;
        EXPECT_EQ(Memo->WinChar(), Bar.nMax - int(Bar.nPage) + 1) << "caret " << Caret;
        EXPECT_EQ(Memo->CaretChar(), Caret) << "the caret stays";
    }
    Memo->SetText("left edge: " + std::string(200, '-') + " :right edge");
    SendMessageA(Memo->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoRightEdge.png");
}

// A source bound to a wrapping memo whose bar hides itself: once wrapping stops, the horizontal bar
// spans the longest line and follows its edits.
TEST_F(MemoWindow, AWrappedTextGetsItsLongestLineOnceWrappingStops) {
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->SetHideScrollBars(true);
    Memo->SetWordWrap(true);
    ShowForm();
    TMemoSource Other;
    Other.Lines().SetText("short\r\n" + std::string(90, 'W') + "\r\nend");
    Memo->SetSource(&Other);
    auto Max = [&] {
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_HORZ, &Info);
        return Info.nMax;
    };
    Memo->SetWordWrap(false);
    EXPECT_EQ(Max(), 90);
    Other.JumpTo(3, 2);
    Other.Insert(std::string(117, 'x'));
    EXPECT_EQ(Max(), 120);
    Memo->SetWordWrap(true);
    Other.SetSelection(stStreamSel, 3, 2, 120, 2);
    Other.DeleteBlock();
    ASSERT_EQ(Other.Strings().GetRaw(2), "end");
    Memo->SetWordWrap(false);
    EXPECT_EQ(Max(), 90);
    Memo->SetSource(nullptr);
}

// The caret line's highlight: its brush behind the text, its pen along the edges (doubled inward
// when two pixels wide), and a clear brush that leaves the background alone.
TEST_F(MemoWindow, TheCaretLineIsHighlightedWithTheBrushAndPen) {
    Memo->GetSource()->SetSyntaxParser(nullptr);
    Memo->SetText("one\r\ntwo\r\nthree");
    Memo->LineHighlight().Brush().SetColor(clYellow);
    Memo->LineHighlight().Pen().SetColor(clRed);
    Memo->LineHighlight().Pen().SetWidth(2);
    Memo->LineHighlight().SetVisible(true);
    ShowForm();
    Memo->SetCaretPoint(POINT{0, 1});
    UpdateWindow(Memo->Handle());
    const int X = Memo->GetPaintX() + 100;
    const TColor Red = TColor(ColorToRGB(clRed)), Yellow = TColor(ColorToRGB(clYellow));
    for (int Y : {16, 17, 30, 31})
        EXPECT_EQ(ScreenPixel(X, Y), Red) << Y;
    EXPECT_EQ(ScreenPixel(X, 24), Yellow);
    EXPECT_EQ(ScreenPixel(X, 8), TColor(ColorToRGB(clWindow)));
    Memo->LineHighlight().Brush().SetStyle(TBrushStyle::bsClear);
    Memo->Invalidate();
    UpdateWindow(Memo->Handle());
    EXPECT_EQ(ScreenPixel(X, 24), TColor(ColorToRGB(clWindow)));
    EXPECT_EQ(ScreenPixel(X, 31), Red);
}

// A real page of the sqlite3-doc package, coloured by the HTML parser and wrapped to the window.
TEST_F(MemoWindow, ARealPageWrapsScrollsAndMapsBack) {
    const std::string Page = "Z:\\usr\\share\\doc\\sqlite3\\about.html";
    if (!FileExists(Page))
        GTEST_SKIP() << "sqlite3-doc is not installed";
    THTMLParser Html(nullptr);
    Memo->GetSource()->SetSyntaxParser(&Html);
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->GetSource()->LoadFromFile(Page);
    EXPECT_FALSE(Memo->GetSource()->Modified());
    Memo->SetWordWrap(true);
    ShowForm();
    const int32_t Lines = Memo->GetSource()->GetStrCount();
    ASSERT_GT(Lines, 50);
    for (int32_t Line = 0; Line < Lines; Line += 7) {
        const int32_t Len = int32_t(Memo->GetSource()->Strings().Get(Line).size());
        for (int32_t X = 0; X < Len; X += 3) {
            const POINT R = Memo->GetRealPosition(Memo->GetWBPosition(POINT{X, Line}));
            ASSERT_EQ(R.x, X) << Line;
            ASSERT_EQ(R.y, Line) << X;
        }
    }
    // Paging to the end keeps the caret on screen; the scroll bar follows the top row.
    int32_t Guard = 0;
    while (Memo->CaretLine() < Lines - 1 && ++Guard < 2000) {
        Memo->PageDown();
        const POINT P = Memo->TextToPixelPoint(Memo->GetCaretPoint());
        ASSERT_GE(P.y, 0);
        ASSERT_LT(P.y, Memo->ClientHeight());
    }
    EXPECT_EQ(Memo->CaretLine(), Lines - 1);
    SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Memo->Handle(), SB_VERT, &Info);
    EXPECT_EQ(Info.nMax, Memo->GetRealStrCountEx());
    EXPECT_EQ(Info.nPos, std::min<int>(Memo->WinLine(), Info.nMax - int(Info.nPage) + 1));
    // Typing into the page by keys edits its text model; undo gives the page back unchanged. The
    // installed page cannot be written, so it opens read-only and refuses typing first.
    const std::string Original = Memo->GetText();
    if (Memo->ReadOnly()) {
        Memo->SetCaretPoint(POINT{0, 0});
        Memo->Perform(WM_CHAR, WPARAM('x'), 0);
        EXPECT_EQ(Memo->GetText(), Original);
        Memo->SetReadOnly(false);
    }
    const int32_t Mid = Lines / 2;
    Memo->SetCaretPoint(POINT{0, Mid});
    const std::string Before = Memo->GetSource()->Strings().Get(Mid);
    for (char C : std::string("<b>zel</b>"))
        Memo->Perform(WM_CHAR, WPARAM(uint8_t(C)), 0);
    EXPECT_EQ(Memo->GetSource()->Strings().Get(Mid), "<b>zel</b>" + Before);
    EXPECT_TRUE(Memo->GetSource()->Modified());
    const POINT Typed = Memo->TextToPixelPoint(Memo->GetCaretPoint());
    EXPECT_GE(Typed.y, 0);
    EXPECT_LT(Typed.y, Memo->ClientHeight());
    while (Memo->GetSource()->UndoAvailable())
        Memo->Undo();
    EXPECT_EQ(Memo->GetText(), Original);
    Memo->GetSource()->JumpToFileBegin();
    Memo->SetWinLine(0);
    UpdateWindow(Memo->Handle());
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoRealPage.png");
    Memo->GetSource()->SetSyntaxParser(&Parser);
}

// A large text is wrapped where the window needs it: Ctrl+End, Page Up, a key typed at the end,
// a drag of the bar's thumb and Ctrl+Home leave the caret, the window's top line and the painted
// rows where they stand when every line was wrapped first, and only a part of the text is wrapped
// on the way.
TEST_F(MemoWindow, AWrappedLargeTextShowsWhatAWholeWrapShowsWhereverKeysTakeIt) {
    std::string Text;
    const int32_t Lines = 60000;
    for (int32_t I = 0; I < Lines; ++I) {
        Text += "row " + std::to_string(I);
        // Every seventh line takes three or four rows: words, then a run without a blank.
        if (I % 7 == 3)
            Text +=
                " of words that go on and on past the margin of the window" + std::string(70 + I % 5, 'w');
        Text += "\r\n";
    }
    Memo->SetScrollBars(TScrollStyle::ssVertical);
    ShowForm();
    struct TState {
        POINT Caret{}, Top{}, CaretPixel{};
        std::vector<std::string> Rows;
        bool operator==(const TState& O) const {
            return Caret.x == O.Caret.x && Caret.y == O.Caret.y && Top.x == O.Top.x && Top.y == O.Top.y &&
                   CaretPixel.x == O.CaretPixel.x && CaretPixel.y == O.CaretPixel.y && Rows == O.Rows;
        }
    };
    const auto State = [&] {
        TState S;
        UpdateWindow(Memo->Handle());
        S.Caret = Memo->GetCaretPoint();
        S.Top = Memo->GetRealPosition(POINT{0, Memo->WinLine()});
        S.CaretPixel = Memo->TextToPixelPoint(S.Caret);
        S.Rows = PaintedRows();
        return S;
    };
    const auto Keys = [&](std::vector<TKeyStroke> Strokes) {
        Memo->SetFocus();
        const POINT Before = Memo->GetCaretPoint();
        EXPECT_TRUE(SendKeys(Strokes));
        PumpUntil([&] {
            const POINT Now = Memo->GetCaretPoint();
            return Now.x != Before.x || Now.y != Before.y;
        });
        PumpUntil([] { return false; }, 50);
    };
    std::vector<TState> Seen[2];
    int32_t BreaksAfterEnd[2] = {0, 0};
    for (int Whole = 0; Whole < 2; ++Whole) {
        SCOPED_TRACE(Whole ? "wrapped whole first" : "wrapped as needed");
        Memo->SetWordWrap(false);
        Memo->GetSource()->Lines().SetText(Text);
        Memo->SetWordWrap(true);
        if (Whole)
            Memo->WrapAllLines();
        UpdateWindow(Memo->Handle());
        std::vector<TState>& S = Seen[Whole];
        Keys({{VK_END, kmCtrl}});
        ASSERT_GE(Memo->GetCaretPoint().y, Lines - 1);
        S.push_back(State());
        BreaksAfterEnd[Whole] = Memo->WordWrapList().Count();
        Keys({{VK_UP, 0, 1}, {VK_PRIOR, 0, 3}});
        S.push_back(State());
        Keys({{VK_END}, {'X', kmShift}});
        S.push_back(State());
        // The thumb dragged to the middle of the bar (its row), then a click on the bar below it:
        // the rows painted there are the lines' rows.
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_VERT, &Info);
        Memo->SetWinLine(Info.nMax / 2);
        for (int Click = 0; Click < 2; ++Click) {
            if (Click)
                SendMessageA(Memo->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
            UpdateWindow(Memo->Handle());
            const std::vector<std::string> Rows = PaintedRows();
            const POINT Top = Memo->GetRealPosition(POINT{0, Memo->WinLine()});
            EXPECT_GT(Top.y, Lines / 3);
            EXPECT_EQ(Rows[0], Memo->GetSource()->Strings().Get(Top.y).substr(size_t(Top.x), Rows[0].size()));
            const POINT Next = Memo->GetRealPosition(POINT{0, Memo->WinLine() + 1});
            EXPECT_EQ(Rows[1],
                      Memo->GetSource()->Strings().Get(Next.y).substr(size_t(Next.x), Rows[1].size()));
        }
        Keys({{VK_HOME, kmCtrl}});
        S.push_back(State());
    }
    EXPECT_LT(BreaksAfterEnd[0], BreaksAfterEnd[1] / 4);
    ASSERT_EQ(Seen[0].size(), Seen[1].size());
    for (size_t I = 0; I < Seen[0].size(); ++I) {
        EXPECT_TRUE(Seen[0][I] == Seen[1][I])
            << "step " << I << ": caret " << Seen[0][I].Caret.y << "," << Seen[0][I].Caret.x << " against "
            << Seen[1][I].Caret.y << "," << Seen[1][I].Caret.x << "; top " << Seen[0][I].Top.y << ","
            << Seen[0][I].Top.x << " against " << Seen[1][I].Top.y << "," << Seen[1][I].Top.x;
    }
}

// A move in a large wrapped text sets the vertical bar's range and place once, as it moves: the
// paint that follows finds the rows it shows already wrapped and leaves the bar as it is (each
// drawing of the bar is a wait for the window system).
TEST_F(MemoWindow, AMoveInALargeWrappedTextSetsTheBarBeforeThePaint) {
    std::string Text;
    for (int32_t I = 0; I < 60000; ++I)
        Text += "row " + std::to_string(I) + (I % 5 == 2 ? std::string(150, 'w') + " words\r\n" : "\r\n");
    Memo->SetScrollBars(TScrollStyle::ssVertical);
    ShowForm();
    Memo->GetSource()->Lines().SetText(Text);
    Memo->SetWordWrap(true);
    UpdateWindow(Memo->Handle());
    const auto Bar = [&] {
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_VERT, &Info);
        return Info;
    };
    const struct {
        const char* Name;
        std::function<void()> Move;
    } Moves[] = {
        {"Ctrl+End", [&] { Memo->GetSource()->JumpToFileEnd(); }},
        {"the thumb dragged to the middle", [&] { Memo->SetWinLine(Bar().nMax / 2); }},
        {"a click on the bar below the thumb",
         [&] { SendMessageA(Memo->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0); }},
        {"Ctrl+Home", [&] { Memo->GetSource()->JumpToFileBegin(); }},
    };
    for (const auto& M : Moves) {
        SCOPED_TRACE(M.Name);
        M.Move();
        const SCROLLINFO Moved = Bar();
        const int32_t Top = Memo->WinLine();
        UpdateWindow(Memo->Handle());
        const SCROLLINFO Painted = Bar();
        EXPECT_EQ(Memo->WinLine(), Top);
        EXPECT_EQ(Painted.nMax, Moved.nMax);
        EXPECT_EQ(Painted.nPos, Moved.nPos);
    }
}

// Keys pressed into real pages, line after line: Home, Shift+Right three times and Shift+X in
// Turkish and Japanese pages (both held as UTF-8) and in a French page coloured as HTML (held in
// the code page), Home, Right twice and Delete in a Korean page in EUC-KR. Each edit changes the characters
// the keys say and keeps the page in its character set; after each, every visible row paints the text model's
// line, and the screen shows what a fresh paint of the model draws, in cells of one width and in the memo's
// own font, wrapped.
TEST_F(MemoWindow, KeysOnRealPagesLeaveTheScreenShowingTheTextModel) {
    const std::string Manual = "Z:\\usr\\share\\doc\\apache2-doc\\manual\\";
    struct Case {
        const char* Name;
        std::string Page;
        UINT CodePage; // of the held bytes
        std::vector<TKeyStroke> Keys;
        // The line's characters after the keys, from those before.
        std::function<std::wstring(std::wstring)> Edit;
        // Only lines with characters beyond ASCII are edited.
        bool BeyondAscii = true;
        // Coloured as HTML, as the editor shows a page.
        bool Coloured = false;
    } Cases[] = {
        {"Turkish",
         Manual + "tr\\env.html",
         CP_UTF8,
         {{VK_HOME}, {VK_RIGHT, kmShift, 3}, {'X', kmShift}},
         [](std::wstring L) { return L"X" + L.substr(3); }},
        {"Japanese",
         Manual + "ja\\bind.html",
         CP_UTF8,
         {{VK_HOME}, {VK_RIGHT, kmShift, 3}, {'X', kmShift}},
         [](std::wstring L) { return L"X" + L.substr(3); }},
        {"Korean",
         Manual + "ko\\bind.html",
         949,
         {{VK_HOME}, {VK_RIGHT, 0, 2}, {VK_DELETE}},
         [](std::wstring L) { return L.erase(2, 1); }},
        // A UTF-8 page of French, held in the code page: "disponibles" becomes "Xponibles", and the
        // screen must show the capital the text holds.
        {"French",
         "Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html",
         1252,
         {{VK_HOME}, {VK_RIGHT, kmShift, 3}, {'X', kmShift}},
         [](std::wstring L) { return L"X" + L.substr(3); },
         false,
         true},
    };
    THTMLParser Html(nullptr);
    // The fixture's parser back before Html goes, also when a case stops the test.
    struct TParserBack {
        TCustomMemoSource* S;
        TDigitParser* P;
        ~TParserBack() { S->SetSyntaxParser(P); }
    } Back{Memo->GetSource(), &Parser};
    bool FormShown = false;
    // In cells of one width, unwrapped; then in the memo's own font, wrapped.
    for (bool Wrapped : {false, true})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Wrapped ? ", wrapped" : ""));
            const std::string Bytes = FileBytes(C.Page);
            if (Bytes.empty())
                GTEST_SKIP() << C.Page << " is missing";
            if (Wrapped) {
                Memo->SetFixedMetrics(0, 0);
                Memo->SetUseMonoFont(false);
                Memo->SetWordWrap(true);
            }
            TCustomMemoSource* S = Memo->GetSource();
            S->SetSyntaxParser(C.Coloured ? &Html : nullptr);
            TMemoryStream Stream;
            Stream.WriteString(Bytes);
            Stream.SetPosition(0);
            S->LoadFromStream(Stream);
            ASSERT_EQ(S->FileEncoding().HeldAsUtf8, C.CodePage == CP_UTF8);
            if (!FormShown)
                ShowForm();
            FormShown = true;
            int Edited = 0;
            for (int32_t Line = 0; Line < S->GetStrCount() && Edited < 14; ++Line) {
                const std::string Before(S->Strings().GetRaw(Line));
                const std::wstring Chars = CharactersOf(Before, C.CodePage);
                // Lines of words with characters beyond ASCII, that Home takes to their start.
                if (Chars.size() < 6 || Before.find('\t') != std::string::npos || Before[0] == ' ' ||
                    (C.BeyondAscii &&
                     std::none_of(Before.begin(), Before.end(), [](char Ch) { return uint8_t(Ch) >= 0x80; })))
                    continue;
                ++Edited;
                S->JumpTo(0, Line);
                Memo->SetFocus();
                ASSERT_TRUE(SendKeys(C.Keys));
                ASSERT_TRUE(PumpUntil([&] { return S->Strings().GetRaw(Line) != Before; }))
                    << "line " << Line;
                PumpUntil([] { return false; }, 50);
                const std::string After(S->Strings().GetRaw(Line));
                EXPECT_EQ(CharactersOf(After, C.CodePage), C.Edit(Chars)) << "line " << Line;
                const std::vector<std::string> Rows = Wrapped ? std::vector<std::string>() : PaintedRows();
                for (int32_t Row = 0; Row < int32_t(Rows.size()) - 1; ++Row) {
                    const int32_t RowLine = Memo->WinLine() + Row;
                    if (RowLine >= S->GetStrCount())
                        break;
                    const std::string Model = S->Strings().Get(RowLine);
                    const std::string Visible = Model.size() > size_t(Memo->WinChar())
                                                    ? Model.substr(size_t(Memo->WinChar()))
                                                    : std::string();
                    EXPECT_EQ(Rows[size_t(Row)], Visible.substr(0, Rows[size_t(Row)].size()))
                        << "line " << RowLine;
                    EXPECT_GE(Rows[size_t(Row)].size(), std::min<size_t>(Visible.size(), 40))
                        << "line " << RowLine;
                }
                TBitmap Screen, Fresh;
                ScreenAndFreshPaint(Screen, Fresh);
                int Differing = 0;
                for (int Y = 0; Y < Screen.Height(); ++Y)
                    Differing += std::memcmp(Screen.ScanLine(Y) + Memo->GetPaintX() * 3,
                                             Fresh.ScanLine(Y) + Memo->GetPaintX() * 3,
                                             size_t((Screen.Width() - Memo->GetPaintX()) * 3)) != 0;
                EXPECT_EQ(Differing, 0) << "line " << Line;
            }
            EXPECT_GE(Edited, 10);
            TBitmap Shot;
            CaptureClient(*Form, Shot);
            SavePng(Shot, TestOutputFolder() + "\\MemoKeysOn" + C.Name +
                              (Wrapped ? "WrappedPage.png" : "Page.png"));
        }
    Memo->GetSource()->SetSyntaxParser(&Parser);
}

// The memo draws and measures the program's own letters on every system: the same on a system of
// code page 1251 (where the bytes of "é" and "€" are other letters) as on one of 1252. A run drawn
// by the memo's painter is the run the platform draws from the same characters in UTF-16, and the
// widths the layout uses are those of these characters.
TEST_F(MemoWindow, ThePaintShowsTheProgramsLettersOnEverySystem) {
    const std::string Held = "Caf\xE9 \x80 na\xEFve";
    const std::wstring Letters = L"Caf\u00E9 \u20AC na\u00EFve";
    TFont& F = Memo->Font();
    const int W = 200, H = 24;
    TBitmap Painted, Expected;
    for (TBitmap* B : {&Painted, &Expected}) {
        B->SetSize(W, H);
        B->Canvas().Brush().SetColor(clWhite);
        B->Canvas().FillRect(RECT{0, 0, W, H});
    }
    {
        TCanvasDrawSink Sink(Painted.Canvas());
        Sink.TextOut(RECT{0, 0, W, H}, 2, 2, Held, F, clBlack, clWhite, false, nullptr);
    }
    TCanvas& C = Expected.Canvas();
    C.Font().Assign(F);
    C.TextExtent("");
    SetTextColor(C.Handle(), RGB(0, 0, 0));
    SetBkColor(C.Handle(), RGB(255, 255, 255));
    const RECT Cell{0, 0, W, H};
    ExtTextOutW(C.Handle(), 2, 2, ETO_CLIPPED | ETO_OPAQUE, &Cell, Letters.data(), UINT(Letters.size()),
                nullptr);
    int Differing = 0;
    for (int Y = 0; Y < H; ++Y)
        Differing += std::memcmp(Painted.ScanLine(Y), Expected.ScanLine(Y), size_t(Painted.RowBytes())) != 0;
    EXPECT_EQ(Differing, 0);
    SIZE Size{};
    GetTextExtentPoint32W(C.Handle(), Letters.data(), int(Letters.size()), &Size);
    EXPECT_EQ(FontManager().GetWidth(F.Handle(), Held.data(), int(Held.size())), Size.cx);

    // The memo shows the line with them, and its picture is kept for people to look at.
    Memo->SetFixedMetrics(0, 0);
    Memo->SetUseMonoFont(false);
    Memo->SetText(Held);
    ShowForm();
    Memo->SetCaretPoint(POINT{int32_t(Held.size()), 0});
    UpdateWindow(Memo->Handle());
    EXPECT_EQ(Memo->TextToPixelPoint(POINT{int32_t(Held.size()), 0}).x -
                  Memo->TextToPixelPoint(POINT{0, 0}).x,
              Size.cx);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoLetters" + std::to_string(GetACP()) + ".png");
}

// The case keys on a real Japanese page in Shift_JIS with a line of half-width katakana, whose bytes
// alone are the program's letters "\u00B6\u00C0" and so on: Ctrl+A, then Ctrl+K Ctrl+O (Lower
// Case) and Ctrl+K Ctrl+N (Upper Case) change the Latin letters and keep every other character's
// bytes, on every system. Then Ctrl+Left goes over 日本語 whole, though the trail byte of 本 is "{".
TEST_F(MemoWindow, CaseKeysOnAShiftJisPageKeepItsCharactersAndProgramsLetters) {
    const std::wstring Extra = L"\uFF76\uFF80\uFF76\uFF85\u6F22x Ab \u65E5\u672C\u8A9E";
    const std::string Page = JapanesePageIn(932, "Shift_JIS", Extra);
    if (Page.empty())
        GTEST_SKIP() << "apache2-doc is not installed";
    TCustomMemoSource* S = Memo->GetSource();
    TMemoryStream Stream;
    Stream.WriteString(Page);
    Stream.SetPosition(0);
    S->LoadFromStream(Stream);
    ASSERT_EQ(S->FileEncoding().LeadBytePage, 932u);
    ShowForm();
    const auto Characters = [&] { return CharactersOf(S->SaveToFileData(), 932); };
    const std::wstring Before = Characters();
    ASSERT_NE(Before.find(Extra), std::wstring::npos);
    // Only the letters of ASCII: the page holds no other letter with a case alone.
    const auto Cased = [&](bool Upper) {
        std::wstring Text = Before;
        for (wchar_t& C : Text)
            if (C < 0x80)
                C = wchar_t(Upper ? std::toupper(C) : std::tolower(C));
        return Text;
    };
    for (const bool Upper : {false, true}) {
        SCOPED_TRACE(Upper ? "Upper Case" : "Lower Case");
        const std::string Was = S->SaveToFileData();
        ASSERT_TRUE(SendKeys({{'A', kmCtrl}}));
        ASSERT_TRUE(PumpUntil([&] { return S->SelectionType() != stNotSelected; }));
        // Ctrl held down through both keys of the chord, as a hand does.
        std::vector<INPUT> In;
        AppendKeyInput(In, VK_CONTROL, false);
        for (const WORD K : {WORD('K'), WORD(Upper ? 'N' : 'O')})
            AppendKeyInput(In, K, false), AppendKeyInput(In, K, true);
        AppendKeyInput(In, VK_CONTROL, true);
        ASSERT_TRUE(Queue(In));
        ASSERT_TRUE(PumpUntil([&] { return S->SaveToFileData() != Was; }));
        PumpUntil([] { return false; }, 50);
        const std::wstring Now = Characters(), Wanted = Cased(Upper);
        const size_t At =
            std::mismatch(Now.begin(), Now.end(), Wanted.begin(), Wanted.end()).first - Now.begin();
        EXPECT_EQ(At, Now.size()) << "the first character that differs";
        EXPECT_EQ(Now.size(), Wanted.size());
    }
    int32_t Line = 0;
    while (Line < S->GetStrCount() &&
           S->Strings().GetRaw(Line).find("\x93\xFA\x96\x7B\x8C\xEA") == std::string::npos)
        ++Line;
    ASSERT_LT(Line, S->GetStrCount());
    S->SetSelectionType(stNotSelected);
    S->JumpTo(int32_t(S->Strings().GetRaw(Line).size()), Line);
    ASSERT_TRUE(SendKeys({{VK_LEFT, kmCtrl}}));
    const int32_t Word = int32_t(S->Strings().GetRaw(Line).size()) - 6;
    EXPECT_TRUE(PumpUntil([&] { return S->GetCurChar() != Word + 6; }));
    EXPECT_EQ(S->GetCurChar(), Word);
}

TEST_F(MemoWindow, KeysMoveTheCaretTypeAndSelect) {
    Memo->SetText("abc\r\ndefgh\r\nij");
    ShowForm();
    HWND W = Memo->Handle();
    PostKey(W, VK_DOWN);
    PostKey(W, VK_END);
    PostChars(W, "XY");
    ASSERT_TRUE(PumpUntil([&] { return Memo->GetText() == "abc\r\ndefghXY\r\nij"; })) << Memo->GetText();
    EXPECT_EQ(Memo->CaretLine(), 1);
    EXPECT_EQ(Memo->CaretChar(), 7);
    POINT Caret{};
    GetCaretPos(&Caret);
    const POINT Expected = Memo->TextToPixelPoint(Memo->GetCaretPoint());
    EXPECT_EQ(Caret.x, Expected.x);
    EXPECT_EQ(Caret.y, Expected.y);
    PostKey(W, VK_RETURN);
    PostKey(W, VK_BACK);
    PostKey(W, VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return Memo->GetText() == "abc\r\ndefghX\r\nij"; })) << Memo->GetText();
    PostKey(W, VK_HOME);
    PostKey(W, VK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return Memo->GetText() == "abc\r\nefghX\r\nij"; })) << Memo->GetText();
}

// Shift+Left marks "ree" at the end of the middle line; a move without Shift then drops the mark,
// so the typed Z goes in at the caret and deletes nothing. Where blocks are kept, the mark stays
// and typing goes in beside it, never over it.
TEST_F(MemoWindow, ACaretMoveByKeyDropsTheMarkUnlessBlocksAreKept) {
    struct Case {
        const char* Name;
        bool Keep;
        std::vector<TKeyStroke> Move;
        const char* Text;
        const char* Marked;
    } Cases[] = {
        {"Right, Home", false, {{VK_RIGHT}, {VK_HOME}}, "0123456789abcd|Zone two three|0123456789abcd", ""},
        {"Up", false, {{VK_UP}}, "0123456789Zabcd|one two three|0123456789abcd", ""},
        {"Down", false, {{VK_DOWN}}, "0123456789abcd|one two three|0123456789Zabcd", ""},
        {"kept: Right, Home",
         true,
         {{VK_RIGHT}, {VK_HOME}},
         "0123456789abcd|Zone two three|0123456789abcd",
         "ree"},
    };
    ShowForm();
    TCustomMemoSource* S = Memo->GetSource();
    const TStringsOptions Options = S->Options();
    for (const Case& C : Cases) {
        S->SetOptions(C.Keep ? Options | soPersistentBlocks : Options);
        Memo->SetText("0123456789abcd\r\none two three\r\n0123456789abcd");
        S->JumpTo(13, 1);
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        std::vector<TKeyStroke> Keys{{VK_LEFT, kmShift, 3}};
        Keys.insert(Keys.end(), C.Move.begin(), C.Move.end());
        ASSERT_TRUE(SendKeys(Keys));
        ASSERT_TRUE(SendText("Z"));
        std::string Text = C.Text;
        for (size_t At = Text.find('|'); At != std::string::npos; At = Text.find('|'))
            Text.replace(At, 1, "\r\n");
        PumpUntil([&] { return Memo->GetText() == Text; }, 1500);
        EXPECT_EQ(Memo->GetText(), Text) << C.Name;
        EXPECT_EQ(Memo->GetSelText(), C.Marked) << C.Name;
    }
    S->SetOptions(Options);
}

// A selection made whole (Ctrl+A, the menu's Select All, a drag to the end) or by Shift+End, then a
// key that moves the caret to where it already stands: the key drops the selection all the same,
// and what is typed or pasted next goes in at the caret and replaces nothing. Where blocks are kept
// the selection stays, and the typed text goes in beside it.
TEST_F(MemoWindow, AMoveKeyDropsTheSelectionAlsoWhereTheCaretStaysPut) {
    const std::string Text = "one two\r\nthree four\r\nfive six";
    const std::string AtEnd = Text + "Z";
    const std::string AtLineEnd = "one two\r\nthree fourZ\r\nfive six";
    enum TSelect { slCtrlA, slMenu, slDrag, slShiftEnd };
    // The drag's posted button holds the thread's button state as a hand's would.
    TPostedMouseInput MouseInput;
    struct Case {
        const char* Name;
        TSelect Select;
        std::vector<TKeyStroke> Move;
        bool Keep, Paste;
        std::string Result, Marked;
    } Cases[] = {
        {"Ctrl+A, Ctrl+End", slCtrlA, {{VK_END, kmCtrl}}, false, false, AtEnd, ""},
        {"Ctrl+A, End", slCtrlA, {{VK_END}}, false, false, AtEnd, ""},
        {"Ctrl+A, Right", slCtrlA, {{VK_RIGHT}}, false, false, AtEnd, ""},
        {"Ctrl+A, Down", slCtrlA, {{VK_DOWN}}, false, false, AtEnd, ""},
        {"Ctrl+A, PgDn", slCtrlA, {{VK_NEXT}}, false, false, AtEnd, ""},
        {"Ctrl+A, Ctrl+End, paste", slCtrlA, {{VK_END, kmCtrl}}, false, true, AtEnd, ""},
        {"Select All, Ctrl+End", slMenu, {{VK_END, kmCtrl}}, false, false, AtEnd, ""},
        {"Select All, Down", slMenu, {{VK_DOWN}}, false, false, AtEnd, ""},
        {"a drag to the end, End", slDrag, {{VK_END}}, false, false, AtEnd, ""},
        {"a drag to the end, Ctrl+End", slDrag, {{VK_END, kmCtrl}}, false, false, AtEnd, ""},
        {"Shift+End, End", slShiftEnd, {{VK_END}}, false, false, AtLineEnd, ""},
        {"kept: Ctrl+A, Ctrl+End", slCtrlA, {{VK_END, kmCtrl}}, true, false, AtEnd, Text},
        {"kept: Shift+End, End", slShiftEnd, {{VK_END}}, true, false, AtLineEnd, "three four"},
    };
    ShowForm();
    TCustomMemoSource* S = Memo->GetSource();
    const TStringsOptions Original = S->Options();
    // As the editor sets it: the caret stops at a line's end.
    const TStringsOptions Options = Original | soLimitEOL;
    ASSERT_TRUE(S->HasOption(soOverwriteBlocks));
    for (const Case& C : Cases) {
        S->SetOptions(C.Keep ? Options | soPersistentBlocks : Options);
        Memo->SetText(Text);
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        switch (C.Select) {
        case slCtrlA:
            ASSERT_TRUE(SendKeys({{'A', kmCtrl}}));
            break;
        case slMenu:
            Memo->GetDefaultMenu()->Items()->Items(7)->Click();
            break;
        case slDrag: {
            const POINT From = Memo->TextToPixelPoint(POINT{0, 0});
            const POINT To = Memo->TextToPixelPoint(POINT{8, 2});
            const HWND W = Memo->Handle();
            PostMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(From.x + 1, From.y + 8));
            PostMessageA(W, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(To.x + 1, To.y + 8));
            PostMessageA(W, WM_LBUTTONUP, 0, MAKELPARAM(To.x + 1, To.y + 8));
            break;
        }
        case slShiftEnd:
            S->JumpTo(0, 1);
            ASSERT_TRUE(SendKeys({{VK_END, kmShift}}));
            break;
        }
        const std::string Selected = C.Select == slShiftEnd ? "three four" : Text;
        PumpUntil([&] { return Memo->GetSelText() == Selected; }, 1500);
        ASSERT_EQ(Memo->GetSelText(), Selected) << C.Name;
        ASSERT_TRUE(SendKeys(C.Move));
        if (C.Paste) {
            Clipboard().SetAsText("Z");
            ASSERT_TRUE(SendKeys({{'V', kmCtrl}}));
        } else {
            ASSERT_TRUE(SendText("Z"));
        }
        PumpUntil([&] { return Memo->GetText() == C.Result; }, 1500);
        EXPECT_EQ(Memo->GetText(), C.Result) << C.Name;
        EXPECT_EQ(Memo->GetSelText(), C.Marked) << C.Name;
    }
    S->SetOptions(Original);
    Clipboard().Clear();
}

TEST_F(MemoWindow, AWheelStepScrollsByTheSystemSetting) {
    const std::string Text = NumberedRows(0, 200);
    Memo->SetText(Text);
    ShowForm();
    // The setting is the system's: set here for the test, whatever another program left in it.
    const UINT PerNotch = 3;
    TWheelScrollLinesScope Lines(PerNotch);
    Memo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-60)), 0);
    EXPECT_EQ(Memo->WinLine(), 0);
    Memo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-60)), 0);
    EXPECT_EQ(Memo->WinLine(), int32_t(PerNotch));
    {
        // Set to a screen per notch, the wheel pages the way it turns.
        TWheelScrollLinesScope PageWise(WHEEL_PAGESCROLL);
        const int32_t Page = Memo->ClientHeight() / 16;
        ASSERT_GT(Page, 1);
        Memo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
        EXPECT_EQ(Memo->WinLine(), int32_t(PerNotch) + Page);
        Memo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), 0);
        EXPECT_EQ(Memo->WinLine(), int32_t(PerNotch));
    }
    Memo->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Memo->WinLine(), int32_t(PerNotch) + Memo->ClientHeight() / 16);
    EXPECT_EQ(GetScrollPos(Memo->Handle(), SB_VERT), 0); // no scroll bars asked for
    // Dragging the thumb shows the top line in a hint, unless the handler says no.
    Memo->SetOptions(Memo->Options() | moShowScrollHint);
    std::string Seen;
    Memo->OnVerticalScroll = [&](TObject*, int32_t Top, bool End, bool& Show, std::string& Hint) {
        Seen = Hint + (End ? " end" : "");
        Show = Top < 1000;
    };
    Memo->Perform(WM_VSCROLL, SB_THUMBTRACK, 0);
    EXPECT_EQ(Seen, "~Line~ " + std::to_string(Memo->WinLine() + 1));
    ASSERT_NE(Memo->PopupHint(), nullptr);
    EXPECT_TRUE(Memo->PopupHint()->Visible());
    Memo->Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_NE(Seen.find(" end"), std::string::npos);
    EXPECT_FALSE(Memo->PopupHint()->Visible());
}

// A bar is set again only when its range or page changes: every change of the text or of the
// wrap still reaches it, in both directions and back to an earlier size.
TEST_F(MemoWindow, TheVerticalBarFollowsTheTextBackAndForth) {
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    ShowForm();
    auto Lines = [](int Count, const std::string& Line) {
        std::string Text;
        for (int I = 0; I < Count; ++I)
            Text += Line + "\r\n";
        return Text;
    };
    const std::string Long = "words that go on past the right edge of the window, so each wraps";
    struct Step {
        const char* Name;
        std::string Text;
        bool Wrap;
    } Steps[] = {
        {"300 lines", Lines(300, "short"), false}, {"3 lines", Lines(3, "short"), false},
        {"300 again", Lines(300, "short"), false}, {"300 long", Lines(300, Long), false},
        {"wrapped", Lines(300, Long), true},       {"unwrapped", Lines(300, Long), false},
        {"wrapped, 3", Lines(3, Long), true},      {"wrapped, 300", Lines(300, Long), true},
    };
    for (const Step& S : Steps) {
        Memo->SetWordWrap(S.Wrap);
        Memo->SetText(S.Text);
        SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Memo->Handle(), SB_VERT, &Info);
        EXPECT_GT(Info.nPage, 1u) << S.Name;
        EXPECT_EQ(Info.nMax, std::max(Memo->GetRealStrCountEx(), int(Info.nPage))) << S.Name;
        if (S.Wrap) {
            EXPECT_GT(Memo->GetRealStrCountEx(), Memo->GetSource()->GetStrCount()) << S.Name;
        }
    }
}

TEST_F(MemoWindow, ScrollBarsTrackAHugeDocumentPastSixteenBits) {
    std::string Text;
    Text.reserve(100000 * 8);
    for (int I = 0; I < 100000; ++I)
        Text += "r" + std::to_string(I) + "\r\n";
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->SetText(Text);
    ShowForm();
    SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Memo->Handle(), SB_VERT, &Info);
    EXPECT_EQ(Info.nMax, Memo->GetRealStrCountEx());
    EXPECT_GT(Info.nMax, 65535);
    int Moves = 0;
    Memo->OnMemoScroll = [&](TObject*, TScrollStyle Style, int32_t) {
        Moves += Style == TScrollStyle::ssVertical;
    };
    Memo->CenteredJumpTo(0, 90000);
    Memo->OnMemoScroll = nullptr;
    EXPECT_EQ(Moves, 1) << "the window moves once, straight to the centred line";
    EXPECT_EQ(Memo->CaretLine(), 90000);
    EXPECT_EQ(GetScrollPos(Memo->Handle(), SB_VERT), Memo->WinLine());
    EXPECT_GT(Memo->WinLine(), 65535);
    const POINT P = Memo->TextToPixelPoint(Memo->GetCaretPoint());
    EXPECT_NEAR(P.y, Memo->ClientHeight() / 2, 16);
}

TEST_F(MemoWindow, AnExceptionInAHandlerIsReportedNotThrownThroughTheWindow) {
    Memo->SetText("abc");
    Memo->OnChange = [](TObject*) { throw Exception("the change handler failed"); };
    ShowForm();
    PostChars(Memo->Handle(), "z");
    ASSERT_TRUE(PumpUntil([&] { return !Boxes.empty(); }));
    EXPECT_NE(Boxes[0].Text.find("the change handler failed"), std::string::npos);
    EXPECT_EQ(Memo->GetSource()->UpdateCount(), 0);
    Memo->OnChange = nullptr;
}

// Characters that arrive as Unicode key input (as on-screen keyboards and input tools send them)
// are typed like any key: as code-page characters, or as UTF-8 where the text holds its file's
// characters as UTF-8, or in the page's own double-byte character set. A UTF-8 page held as
// code-page text goes over to UTF-8 for a character the code page lacks; a code-page text refuses
// it, never types it as something else, and says so.
TEST_F(MemoWindow, UnicodeKeyInputIsTyped) {
    using TSaid = std::vector<std::pair<uint32_t, bool>>;
    struct Case {
        TFileEncoding encoding;
        std::wstring typed;
        std::string text;
        TSaid said;
    } cases[] = {
        {{}, L"a\u00E9\u20AC", "a\xE9\x80", {}},
        {{}, L"x\u2192y", "xy", {{0x2192, false}}},
        {{teUtf8, false, false, false},
         L"\u00E9\u2192\u00E9",
         "\xC3\xA9\xE2\x86\x92\xC3\xA9",
         {{0x2192, true}}},
        {{teUtf8, false, true, false}, L"a\u00E9\u2192", "a\xC3\xA9\xE2\x86\x92", {{0x2192, true}}},
        {{teUtf8, false, true, false}, L"\U0001F600", "\xF0\x9F\x98\x80", {{0x1F600, true}}},
        // A Korean page takes "€" and "한" in EUC-KR, and refuses "é", which EUC-KR has not.
        {{teCodePage, false, false, false, 949},
         L"a\u20AC\u00E9\uD55C",
         "a\xA2\xE6\xC7\xD1",
         {{0xE9, false}}},
        // A Japanese page takes "日本" in Shift_JIS (the trail byte of 本 is "{"), and refuses "é".
        {{teCodePage, false, false, false, 932}, L"\u65E5\u00E9\u672C", "\x93\xFA\x96\x7B", {{0xE9, false}}},
    };
    ShowForm();
    TSaid said;
    Memo->GetSource()->OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t Char, bool Taken,
                                               TCustomMemoSource::TTextArrival Arrival) {
        EXPECT_EQ(Arrival, TCustomMemoSource::taTyped);
        said.emplace_back(Char, Taken);
    };
    for (const auto& c : cases) {
        Memo->SetText("");
        Memo->GetSource()->SetFileEncoding(c.encoding);
        said.clear();
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        std::vector<INPUT> in = UnicodeKeyInput(c.typed);
        ASSERT_EQ(SendInput(UINT(in.size()), in.data(), sizeof(INPUT)), in.size());
        PumpUntil([&] { return Memo->GetText() == c.text && said.size() == c.said.size(); }, 1500);
        EXPECT_EQ(Memo->GetText(), c.text) << int(c.encoding.Encoding) << c.encoding.HeldAsUtf8;
        EXPECT_EQ(said, c.said) << c.text;
    }
    Memo->GetSource()->OnOutsideCodePage = nullptr;
    // The same through the messages an input method or another program sends.
    Memo->SetText("");
    Memo->GetSource()->SetFileEncoding(TFileEncoding{teUtf8, false, true, false});
    SendMessageW(Memo->Handle(), WM_UNICHAR, 0x2192, 0);
    SendMessageW(Memo->Handle(), WM_IME_CHAR, 0x00E9, 0);
    EXPECT_EQ(SendMessageW(Memo->Handle(), WM_UNICHAR, UNICODE_NOCHAR, 0), TRUE)
        << "WM_UNICHAR is understood";
    EXPECT_EQ(Memo->GetText(), "\xE2\x86\x92\xC3\xA9");
}

// A character typed over a selected block takes the block's place, whether the code page has it or
// the memo types it itself; one the page refuses leaves the block as it was.
TEST_F(MemoWindow, UnicodeInputOverABlockReplacesIt) {
    const struct {
        TFileEncoding encoding;
        wchar_t typed;
        const char* text;
    } cases[] = {
        {{},
         L'\u20AC',
         "ab\x80"
         "cd"},
        {{}, L'\u2192', "ab<!cd"},
        {{teUtf8, false, false, false},
         L'\u65E5',
         "ab\xE6\x97\xA5"
         "cd"},
        {{teUtf8, false, true, false},
         L'\u00E9',
         "ab\xC3\xA9"
         "cd"},
        {{teCodePage, false, false, false, 949},
         L'\uD55C',
         "ab\xC7\xD1"
         "cd"},
        {{teCodePage, false, false, false, 949}, L'\u00E9', "ab<!cd"},
    };
    ShowForm();
    Memo->GetSource()->SetOptions(Memo->GetSource()->Options() | soOverwriteBlocks);
    for (const auto& c : cases) {
        for (UINT message : {UINT(WM_CHAR), UINT(WM_IME_CHAR)}) {
            Memo->SetText("ab<!cd");
            Memo->GetSource()->SetFileEncoding(c.encoding);
            Memo->GetSource()->JumpTo(4, 0);
            Memo->GetSource()->SetSelection(stStreamSel, 2, 0, 4, 0);
            SendMessageW(Memo->Handle(), message, c.typed, 0);
            EXPECT_EQ(Memo->GetText(), c.text) << std::hex << unsigned(c.typed) << " " << message;
        }
    }
}

// Keys go through the platform's queue to the focused memo.
TEST_F(MemoWindow, BlockMarksFromTheKeysWaitForTheirOtherEnd) {
    ShowForm();
    const struct {
        const char* Name;
        POINT First, Second;
        WORD FirstKey, SecondKey;
    } Orders[] = {{"begin, then end", {2, 0}, {3, 1}, 'B', 'K'},
                  {"end, then begin", {3, 1}, {2, 0}, 'K', 'B'}};
    for (const auto& O : Orders) {
        SCOPED_TRACE(O.Name);
        Memo->SetText("alpha beta\r\ngamma delta");
        Memo->SetCaretPoint(O.First);
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        ASSERT_TRUE(SendKeys({{'K', kmCtrl}, {O.FirstKey, 0}}));
        ASSERT_TRUE(PumpUntil([&] { return Memo->KeyState() == 0; }));
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(Memo->GetSelText(), "");
        // The caret goes to the other end by the arrow keys, as a user moves it.
        ASSERT_TRUE(SendKeys({{WORD(O.Second.y > O.First.y ? VK_DOWN : VK_UP), 0},
                              {WORD(O.Second.x > O.First.x ? VK_RIGHT : VK_LEFT), 0}}));
        ASSERT_TRUE(
            PumpUntil([&] { return Memo->CaretLine() == O.Second.y && Memo->CaretChar() == O.Second.x; }));
        ASSERT_TRUE(SendKeys({{'K', kmCtrl}, {O.SecondKey, 0}}));
        EXPECT_TRUE(PumpUntil([&] { return Memo->GetSelText() == "pha beta\r\ngam"; }))
            << "selected: " << Memo->GetSelText();
    }
}

// Alt chords through the platform's queue, on a form with a menu bar: a chord the key map binds
// runs its command and opens no menu, one it does not bind opens the menu (Alt+F, then N, runs the
// File menu's New). Brief binds Alt+Backspace, Epsilon Alt+D and Alt+F.
TEST_F(MemoWindow, AltChordsReachTheKeyMapBeforeTheMenuBar) {
    InitMemoUnit();
    auto* Menu = new TMainMenu(Form.get());
    auto* File = new TMenuItem(Form.get());
    File->SetCaption("&File");
    auto* New = new TMenuItem(Form.get());
    New->SetCaption("&New");
    int NewRuns = 0;
    New->OnClick = [&](TObject*) { ++NewRuns; };
    File->Add(New);
    Menu->Items()->Add(File);
    Form->SetMenu(Menu);
    ShowForm();
    const struct {
        const char* Map;
        WORD DeleteWordKey;
        const char* AfterAltFN;
        int NewRuns;
    } Cases[] = {{"Brief", VK_BACK, "!bar", 1}, {"Epsilon", 'D', "barn!", 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Map);
        Memo->SetKeyMapping(C.Map);
        Memo->SetText("foo, bar");
        Memo->SetCaretPoint(POINT{0, 0});
        NewRuns = 0;
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        ASSERT_TRUE(SendKeys({{C.DeleteWordKey, kmAlt}}));
        EXPECT_TRUE(PumpUntil([&] { return Memo->GetText() == "bar"; })) << Memo->GetText();
        // Alt+F, then N: the menu's New, or a word jump and a typed letter. The "!" typed after them
        // shows that both have arrived, and where the caret stood.
        ASSERT_TRUE(SendKeys({{'F', kmAlt}, {'N'}}) && SendText("!"));
        EXPECT_TRUE(PumpUntil([&] { return Memo->GetText() == C.AfterAltFN; })) << Memo->GetText();
        EXPECT_EQ(NewRuns, C.NewRuns);
    }
}

// Ctrl+V through the platform's queue, with plain text on the clipboard and, beside it, the same
// text as RTF: the caret stands after the pasted text with nothing marked, plain or formatted, so
// that with blocks overwritten the key typed next goes in after the paste instead of over it.
TEST_F(MemoWindow, APasteLeavesTheCaretAfterThePastedTextWithNothingMarked) {
    InitMemoUnit();
    Memo->GetSource()->SetSyntaxParser(nullptr);
    std::unique_ptr<TClipboard> System = SetClipboard(std::make_unique<TMemoryClipboard>());
    TScopeGuard Back([&] { SetClipboard(std::move(System)); });
    ShowForm();
    const std::string Rtf = "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\cf1 one\\par two}";
    for (TClipboardType Type : {cbNormal, cbRtf}) {
        SCOPED_TRACE(Type == cbRtf ? "formatted" : "plain");
        Memo->SetClipboardType(Type);
        TCustomMemoSource* S = Memo->GetSource();
        S->SetOptions((S->Options() | soOverwriteBlocks) & ~soPersistentBlocks);
        Memo->SetText("abRED");
        Memo->SetCaretPoint(POINT{2, 0});
        Clipboard().Clear();
        Clipboard().SetAsText("one\r\ntwo");
        Clipboard().SetBuffer(MemoRtfClipboardFormat(), Rtf.c_str(), Rtf.size() + 1);
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        ASSERT_TRUE(SendKeys({{'V', kmCtrl}}) && SendText("x"));
        EXPECT_TRUE(PumpUntil([&] { return Memo->GetText() != "abRED"; })) << "nothing arrived";
        PumpUntil([&] { return Memo->GetText() == "abone\r\ntwoxRED"; });
        EXPECT_EQ(Memo->GetText(), "abone\r\ntwoxRED");
        EXPECT_EQ(Memo->GetSelText(), "");
        EXPECT_EQ(Memo->CaretLine(), 1);
        EXPECT_EQ(Memo->CaretChar(), 4);
    }
}

} // namespace

// A caret step past the window's edge scrolls the picture once, by one row or one column: what the
// screen then shows is what a full repaint paints, in each direction.
TEST_F(MemoWindow, ACaretStepPastTheEdgeScrollsThePictureOnce) {
    const std::string Text = "wide " + std::string(120, 'w') + "\r\n" + NumberedRows(2, 61);
    Memo->SetText(Text);
    ShowForm();
    const struct {
        const char* Name;
        WORD Key;
        int Presses;
        bool FromTop;
    } Runs[] = {{"down", VK_DOWN, 30, true}, {"up", VK_UP, 25, false}, {"right", VK_RIGHT, 80, true}};
    for (const auto& R : Runs) {
        SCOPED_TRACE(R.Name);
        if (R.FromTop) {
            Memo->SetCaretPoint(POINT{0, 0});
            UpdateWindow(Memo->Handle());
        }
        const int32_t WinLine = Memo->WinLine(), WinChar = Memo->WinChar();
        for (int N = 0; N < R.Presses; ++N) {
            Memo->Perform(WM_KEYDOWN, R.Key, 1);
            UpdateWindow(Memo->Handle());
        }
        ASSERT_TRUE(Memo->WinLine() != WinLine || Memo->WinChar() != WinChar) << "the keys did not scroll";
        EXPECT_EQ(RowsUnlikeAFullRepaint(std::string("MemoKeyScroll_") + R.Name), 0)
            << "rows differ from a full repaint";
    }
}

// Keys typed at the start of a wrapped line move its words from row to row, with the line's count
// of rows kept or grown: what the screen then shows is what a full repaint paints.
TEST_F(MemoWindow, KeysTypedIntoAWrappedLinePaintWhatAFullRepaintPaints) {
    std::string Long;
    for (int I = 0; I < 60; ++I)
        Long += "word" + std::to_string(I) + " ";
    Memo->SetWordWrap(true);
    Memo->SetText("above\r\n" + Long + "\r\n" + NumberedRows(2, 20));
    ShowForm();
    const struct {
        const char* Name;
        std::string Typed;
    } Runs[] = {{"rows kept", "ab "}, {"rows grown", std::string(200, 'x') + " "}};
    for (const auto& R : Runs) {
        SCOPED_TRACE(R.Name);
        Memo->SetCaretPoint(POINT{0, 1});
        UpdateWindow(Memo->Handle());
        for (char C : R.Typed) {
            Memo->Perform(WM_CHAR, static_cast<unsigned char>(C), 1);
            UpdateWindow(Memo->Handle());
        }
        EXPECT_EQ(RowsUnlikeAFullRepaint(std::string("MemoWrappedTyping_") + R.Name), 0)
            << "rows differ from a full repaint";
    }
}

// Bookmark 3 set by key far down the page, then the caret taken elsewhere and the bookmark jumped
// to by key: with moCenterOnBookmark the window is centred on the bookmark's line, else it only
// scrolls as far as needed to show the caret. A jump to the bookmark the caret already stands on
// scrolled out of view centres again.
TEST_F(MemoWindow, ABookmarkJumpCentresTheWindowWhenAsked) {
    Memo->SetText(NumberedRows(0, 400));
    ShowForm();
    const int32_t Rows = Memo->ClientHeight() / 16;
    ASSERT_GT(Rows, 4);
    const struct {
        const char* Name;
        bool Centre;
        int32_t Mark, Start;
        int32_t Top;
    } Cases[] = {
        {"far below, centred", true, 300, 0, 300 - Rows / 2},
        {"far above, centred", true, 100, 390, 100 - Rows / 2},
        {"near the top, centred", true, 3, 390, 0},
        {"far below, not centred", false, 300, 0, 300 - (Rows - 1)},
        {"far above, not centred", false, 100, 390, 100},
    };
    const TMemoOptions Plain = Memo->Options();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Memo->SetOptions(C.Centre ? Plain | moCenterOnBookmark : Plain);
        Memo->SetCaretPoint(POINT{2, C.Mark});
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        ASSERT_TRUE(SendKeys({{'3', kmCtrl | kmShift}}));
        ASSERT_TRUE(PumpUntil([&] { return Memo->GetSource()->FGetBookmark(C.Mark) == 3; }));
        Memo->SetCaretPoint(POINT{0, C.Start});
        UpdateWindow(Memo->Handle());
        ASSERT_TRUE(SendKeys({{'3', kmCtrl}}));
        ASSERT_TRUE(PumpUntil([&] { return Memo->CaretLine() == C.Mark; }));
        EXPECT_EQ(Memo->CaretChar(), 2);
        EXPECT_EQ(Memo->WinLine(), C.Top);
    }
    // Scrolled away with the caret left on the bookmark, the jump brings it back to the middle.
    Memo->SetOptions(Plain | moCenterOnBookmark);
    Memo->SetCaretPoint(POINT{0, 250});
    Memo->GetSource()->SetBookmark(5);
    Memo->SetWinLine(0);
    ASSERT_TRUE(SendKeys({{'5', kmCtrl}}));
    ASSERT_TRUE(PumpUntil([&] { return Memo->WinLine() == 250 - Rows / 2; })) << Memo->WinLine();
    UpdateWindow(Memo->Handle());
    TBitmap Shot;
    HideCaret(Memo->Handle());
    CaptureClient(*Form, Shot);
    ShowCaret(Memo->Handle());
    SavePng(Shot, TestOutputFolder() + "\\MemoBookmarkCentred.png");
    Memo->SetOptions(Plain);
}

// Under word wrap a bookmark stands in the gutter beside the row that holds its character, not
// beside the first row of its line; bookmarks are set by key as a user sets them.
TEST_F(MemoWindow, WrappedRowsShowTheBookmarksOfTheirOwnCharacters) {
    std::string Long;
    for (int I = 0; I < 30; ++I)
        Long += "word" + std::to_string(I) + " ";
    Memo->SetText("first line\r\n" + Long + "\r\nlast line");
    Memo->SetWordWrap(true);
    ShowForm();
    struct Mark {
        int32_t Char, Line;
        WORD Key;
    } Marks[] = {{3, 0, '1'}, {100, 1, '2'}, {int32_t(Long.size()), 1, '3'}, {0, 2, '4'}};
    for (const Mark& M : Marks) {
        Memo->SetCaretPoint(POINT{M.Char, M.Line});
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        ASSERT_TRUE(SendKeys({{M.Key, kmCtrl | kmShift}}));
        const int32_t Number = M.Key - '0';
        TBookMarkRec Set;
        ASSERT_TRUE(PumpUntil([&] { return Memo->GetSource()->BookMarks().FindBookMark(Number, Set); }))
            << M.Key;
        EXPECT_EQ(Set.Char, M.Char) << M.Key;
    }
    std::vector<int32_t> Expected;
    for (const Mark& M : Marks)
        Expected.push_back(Memo->GetWBPosition(POINT{M.Char, M.Line}).y);
    ASSERT_GT(Expected[2], Expected[1]) << "the line should wrap past the second bookmark's row";
    ASSERT_GT(Expected[1], Expected[0] + 1) << "the second bookmark should stand on a later row";
    TRecordingSink Sink;
    Memo->PaintTo(Sink, RECT{0, 0, Memo->ClientWidth(), Memo->ClientHeight()});
    std::vector<int32_t> Rows;
    UpdateWindow(Memo->Handle());
    const TColor Gutter = TColor(ColorToRGB(Memo->GutterBrush().Color()));
    for (const auto& Op : Sink.Ops)
        if (Op.Kind == TRecordedOp::opBitmap && Op.R.right <= Memo->GetRealGutterWidth()) {
            Rows.push_back(Op.R.top / 16);
            // The window shows the mark too: setting it by key repainted its row's gutter.
            bool Drawn = false;
            for (int Y = Op.R.top; Y < Op.R.bottom && !Drawn; ++Y)
                for (int X = Op.R.left; X < Op.R.right && !Drawn; ++X)
                    Drawn = ScreenPixel(X, Y) != Gutter;
            EXPECT_TRUE(Drawn) << "row " << Rows.back();
        }
    EXPECT_EQ(Rows, Expected);

    TBitmap Shot;
    HideCaret(Memo->Handle());
    CaptureClient(*Form, Shot);
    ShowCaret(Memo->Handle());
    SavePng(Shot, TestOutputFolder() + "\\MemoWrappedBookmarks.png");
}

// A jump to the end of a long page paints the window without parsing every line above it first;
// the colours it shows are then made right while the program waits for input, here those of a
// comment that opened on the first line.
TEST_F(MemoWindow, AJumpFarAheadPaintsAtOnceAndItsColoursComeRight) {
    THTMLParser Html;
    std::string Text = "<!-- a comment that runs to the end\r\n";
    for (int I = 0; I < 60000; ++I)
        Text += "<p>text " + std::to_string(I) + "</p>\r\n";
    Text += "-->";
    Memo->GetSource()->SetSyntaxParser(&Html);
    Memo->SetText(Text);
    ShowForm();
    TCustomMemoSource* S = Memo->GetSource();
    const int32_t Last = S->GetStrCount() - 1;
    TMemoSource Whole;
    Whole.Lines().SetText(Text);
    Whole.SetSyntaxParser(&Html);
    const std::string Comment = Whole.GetColorData(Last - 1);
    ASSERT_FALSE(Comment.empty());
    S->JumpToFileEnd();
    UpdateWindow(Memo->Handle());
    EXPECT_LT(S->FirstUnparsedLine(), Last / 2) << "the jump parsed the page above the window";
    EXPECT_TRUE(PumpUntil([&] {
        const TStringItem* Item = S->GetStringItem(Last - 1);
        return S->FirstUnparsedLine() > Last && Item->Has(isWasParsed) && Item->ColorData == Comment;
    }));
    TBitmap Shot;
    HideCaret(Memo->Handle());
    CaptureClient(*Form, Shot);
    ShowCaret(Memo->Handle());
    SavePng(Shot, TestOutputFolder() + "\\MemoJumpToTheEnd.png");
    Memo->GetSource()->SetSyntaxParser(&Parser);
}

// On the screen: a word selected in the second row of a wrapped line shows only that word
// selected; the room after the first and third rows stays the window's colour.
TEST_F(MemoWindow, AWordSelectedInAWrappedRowShowsOnlyThatWord) {
    Memo->GetSource()->SetSyntaxParser(nullptr);
    Memo->SetScrollBars(TScrollStyle::ssVertical);
    Memo->SetWordWrap(true);
    Memo->SetText("a first short row, then a second row that holds the chosen word, and a third row at the "
                  "end of the line\r\nnext line");
    ShowForm();
    const std::string Line = Memo->GetSource()->Lines().Get(0);
    const int32_t Word = int32_t(Line.find("chosen"));
    Memo->SetCaretPoint(POINT{0, 1});
    Memo->SetSelection(stStreamSel, Word, 0, Word + 6, 0);
    UpdateWindow(Memo->Handle());
    const POINT At = Memo->TextToPixelPoint(POINT{Word, 0});
    ASSERT_GT(At.y, 0) << "the word stands in a later row";
    const TColor Sel = TColor(ColorToRGB(Memo->SelBackColor())), Window = TColor(ColorToRGB(clWindow));
    EXPECT_EQ(ScreenPixel(At.x + 2, At.y + 1), Sel);
    EXPECT_EQ(ScreenPixel(At.x - 6, At.y + 1), Window);
    // Every row of the line: the pixel left of the scroll bar.
    const int Right = Memo->ClientWidth() - 2;
    for (int Y = 1; Y < 3 * 16; Y += 16)
        EXPECT_EQ(ScreenPixel(Right, Y), Window) << Y;
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoWrappedRowSelection.png");
}

// On the screen: letters of a style marked for capitals show in capitals, in the cells the caret
// and clicks count, while the text keeps its own letters.
TEST_F(MemoWindow, AStyleMarkedForCapitalsShowsItsLettersInCapitals) {
    Memo->TextStyles().GetItem(6)->SetUpperCase(true);
    Memo->SetText("<p>shown in capitals 42</p>\r\nplain # line");
    ShowForm();
    Memo->SetCaretPoint(POINT{0, 1});
    UpdateWindow(Memo->Handle());
    EXPECT_EQ(Memo->GetSource()->Lines().Get(0), "<p>shown in capitals 42</p>");
    const std::vector<std::string> Rows = PaintedRows();
    EXPECT_EQ(Rows[0], "<P>SHOWN IN CAPITALS 42</P>");
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoUpperCaseStyle.png");
}

// On the screen: the collapse mark of a tall line stands in the middle of the line's height.
TEST_F(MemoWindow, TheCollapseMarkOfATallLineStandsInItsMiddle) {
    Memo->GetSource()->SetSyntaxParser(nullptr);
    Memo->SetFixedMetrics(0, 0);
    Memo->SetUseMonoFont(false);
    SetTallCollapsedLine(*Memo);
    ShowForm();
    Memo->SetCaretPoint(POINT{0, 2});
    UpdateWindow(Memo->Handle());
    const int H = Memo->GetAveLineHeight(), Big = Memo->GetRealLineHeight(0);
    // The mark's frame crosses the strip's middle column; above it the strip is the memo's colour.
    const int X = Memo->GetPaintX() - H / 2;
    const TColor Window = TColor(ColorToRGB(Memo->Color()));
    EXPECT_EQ(ScreenPixel(X, 1), Window);
    bool Drawn = false;
    for (int Y = (Big - H) / 2; Y < (Big + H) / 2; ++Y)
        Drawn = Drawn || ScreenPixel(X, Y) != Window;
    EXPECT_TRUE(Drawn);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\MemoTallCollapseMark.png");
}

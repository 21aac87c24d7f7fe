// The view's measures and conversions, gutter members and drawing hook, on fixed 8 x 16 cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoTestSupport.h"
#include "controls/memo/GutterImages.h"

namespace {

class MemoMembers : public FixedCellMemo {};

// Rows of "aaaa bbbb cccc dddd eeee" (line 1): "aaaa bbbb " | "cccc dddd " | "eeee".
TEST_F(MemoMembers, RowsOfAWrappedLineByTheirBreaks) {
    SetText("first\r\naaaa bbbb cccc dddd eeee\r\nlast");
    Memo->SetWordWrap(true);
    struct {
        int32_t Pos, End, Next;
    } Rows[] = {{1, 10, 11}, {11, 20, 21}, {21, 24, 25}, {5, 10, 11}};
    for (const auto& R : Rows) {
        int32_t Pos = R.Pos;
        EXPECT_EQ(Memo->GetWrappedPos(1, Pos), R.End) << R.Pos;
        EXPECT_EQ(Pos, R.Next) << R.Pos;
    }
    int32_t Pos = 1;
    EXPECT_EQ(Memo->GetWrappedPos(0, Pos), 5) << "a line of one row ends at its end";
    EXPECT_EQ(Memo->GetWordBreakCount(0, 2), 2);
    EXPECT_EQ(Memo->GetWordBreakCount(2, 2), 0);
    EXPECT_EQ(Memo->GetWordBreakCount(1, INT_MAX), 2);
    const int32_t Lengths[] = {5, 10, 10, 4, 4}; // rows 0..4
    for (int32_t Row = 0; Row < 5; ++Row)
        EXPECT_EQ(Memo->GetWBStringLength(Row), Lengths[Row]) << Row;

    // Wrapped to real tells whether the row is one a break opens.
    struct {
        POINT Wrapped, Real;
        bool Exact;
    } Back[] = {
        {{2, 1}, {2, 1}, false}, {{2, 2}, {12, 1}, true}, {{1, 3}, {21, 1}, true}, {{0, 4}, {0, 2}, false}};
    for (const auto& B : Back) {
        bool Exact = !B.Exact;
        const POINT R = Memo->GetRealPositionEx(B.Wrapped, Exact);
        EXPECT_EQ(R.x, B.Real.x) << B.Wrapped.y;
        EXPECT_EQ(R.y, B.Real.y) << B.Wrapped.y;
        EXPECT_EQ(Exact, B.Exact) << B.Wrapped.y;
        EXPECT_EQ(Memo->GetRealPosition(B.Wrapped).x, R.x);
    }

    std::string Text, Colors;
    Memo->GetStrDataEx(POINT{12, 1}, Text, Colors);
    EXPECT_EQ(Text, "cccc dddd ");
    Memo->GetStrDataEx(POINT{22, 1}, Text, Colors);
    EXPECT_EQ(Text, "eeee");
    Memo->SetWordWrap(false);
    Memo->GetStrDataEx(POINT{12, 1}, Text, Colors);
    EXPECT_EQ(Text, "aaaa bbbb cccc dddd eeee");
    Pos = 1;
    EXPECT_EQ(Memo->GetWrappedPos(1, Pos), 24) << "without word wrap a line is one row";
    EXPECT_EQ(Memo->GetWordBreakCount(0, 2), 0);
}

// The caret as the window shows it: after the first visible column and row, and in wrapped rows.
TEST_F(MemoMembers, TheCaretInTheWindowAndTheMeasuresOfText) {
    std::string Lines;
    for (int I = 0; I < 30; ++I)
        Lines += "line " + std::to_string(I) + " of the text\r\n";
    SetText(Lines);
    Memo->GetSource()->JumpTo(7, 12);
    Memo->SetWinLine(10);
    Memo->SetWinChar(3);
    EXPECT_EQ(Memo->GetCaretLine(), 2);
    EXPECT_EQ(Memo->GetCaretChar(), 4);
    Memo->SetWinChar(0);
    Memo->SetWordWrap(true);
    Memo->GetSource()->JumpTo(12, 0); // "line 0 of the text": "line 0 of " | "the text"
    Memo->SetWinLine(0);
    EXPECT_EQ(Memo->GetCaretLine(), 1);
    EXPECT_EQ(Memo->GetCaretChar(), 2);
    Memo->SetWordWrap(false);

    EXPECT_EQ(Memo->GetStringSize(0, 0, 4), 4 * CW);
    EXPECT_EQ(Memo->GetStringSize(0, 5, 99), 13 * CW) << "cut at the line's end";
    EXPECT_EQ(Memo->GetStringSize(0, 6, 2), 0);
    EXPECT_EQ(Memo->GetRealLineWidth(0), 18 * CW);
    EXPECT_EQ(Memo->GetRealLineWidth(99), 0);
    EXPECT_EQ(Memo->CalcSpacesSize(3, POINT{40, 0}), 3 * CW);
    EXPECT_EQ(Memo->CalcSpacesSize(0, POINT{0, 0}), 0);
    for (bool Limit : {false, true}) {
        const POINT A = Memo->ConvertMousePosEx(3 * CW + 1, 40 * LH, Limit);
        const POINT B = Memo->MouseToTextPoint(3 * CW + 1, 40 * LH, Limit);
        EXPECT_EQ(A.x, B.x);
        EXPECT_EQ(A.y, B.y);
    }
}

// The rows of "aaaa bbbb cccc dddd eeee" (line 1) measured one at a time and whole, found by pixel
// and measured in pixels, and the cells left before the margin on a line's last row.
TEST_F(MemoMembers, RowsMeasuredAndFoundByPixels) {
    SetText("first\r\naaaa bbbb cccc dddd eeee\r\nlast");
    Memo->SetWordWrap(true);
    struct {
        int32_t Start;
        bool After, One;
        int32_t Height, Next;
    } Heights[] = {
        {0, false, false, 3 * LH, 24}, {0, false, true, LH, 10},     {12, false, true, LH, 20},
        {20, false, true, LH, 24},     {3, true, false, 2 * LH, 24}, {3, true, true, LH, 20},
        {21, true, false, 0, 24},
    };
    for (const auto& H : Heights) {
        int32_t Start = H.Start, Base = -1;
        EXPECT_EQ(Memo->GetWrappedLineHeightEx(1, Start, Base, H.After, H.One), H.Height) << H.Start;
        EXPECT_EQ(Start, H.Next) << H.Start;
    }
    int32_t Start = 0, Base = 0;
    EXPECT_EQ(Memo->GetWrappedLineHeightEx(1, Start, Base, false, false), Memo->GetWrappedLineHeight(1));
    struct {
        int32_t Start;
        bool One;
        int32_t Width, Next;
    } Widths[] = {{0, false, 10 * CW, 24}, {20, true, 4 * CW, 24}, {11, true, 10 * CW, 20}};
    for (const auto& W : Widths) {
        Start = W.Start;
        EXPECT_EQ(Memo->GetWrappedLineWidth(1, Start, W.One), W.Width) << W.Start;
        EXPECT_EQ(Start, W.Next) << W.Start;
    }

    // Rows 0 | 1 2 3 | 4: lines 0, 1 and 2.
    EXPECT_EQ(Memo->LineToPixel(0, 2), 4 * LH);
    EXPECT_EQ(Memo->LineToPixel(1, 2, 12), 2 * LH);
    EXPECT_EQ(Memo->LineToPixel(2, 0), -4 * LH);
    struct {
        int32_t WinLine, Y, Line, RowStart, RowY;
    } Pixels[] = {{0, 5, 0, 0, 5}, {0, 2 * LH + 5, 1, 10, 5}, {0, 4 * LH, 2, 0, 0}, {2, -1, 1, 0, LH - 1}};
    for (const auto& P : Pixels) {
        Memo->SetWinLine(P.WinLine);
        int32_t Y = P.Y, RowStart = -1;
        EXPECT_EQ(Memo->PixelToTextLine(Y, RowStart), P.Line) << P.Y;
        EXPECT_EQ(RowStart, P.RowStart) << P.Y;
        EXPECT_EQ(Y, P.RowY) << P.Y;
    }
    Memo->SetWinLine(0);

    // The last row of line 1 ("eeee", from column 20) shows columns up to 31: 7 blank cells.
    POINT Fit{};
    EXPECT_EQ(Memo->CalcWrapPos(1, 20, Fit), 7);
    EXPECT_EQ(Fit.x, 31);
    EXPECT_EQ(Fit.y, 1);
    EXPECT_EQ(Memo->GetWBPosition(POINT{31, 1}).y, 3);
    EXPECT_EQ(Memo->GetWBPosition(POINT{32, 1}).y, 4) << "past the margin: the next row";

    // The caret's window position leads back to its text position, wrapped or scrolled.
    Memo->GetSource()->JumpTo(13, 1);
    EXPECT_EQ(Memo->GetRealPoint().x, 13);
    EXPECT_EQ(Memo->GetRealPoint().y, 1);
    Memo->SetWordWrap(false);
    Memo->SetWinLine(1);
    Memo->SetWinChar(3);
    Memo->GetSource()->JumpTo(7, 2);
    EXPECT_EQ(Memo->GetRealPoint().x, 7);
    EXPECT_EQ(Memo->GetRealPoint().y, 2);
    Start = 0;
    EXPECT_EQ(Memo->GetWrappedLineWidth(1, Start, false), Memo->GetRealLineWidth(1));
}

TEST_F(MemoMembers, GutterRectangleImagesAndTheirSizes) {
    Memo->SetOptions(moDrawGutter);
    Memo->SetGutterWidth(32);
    struct {
        RECT Update;
        bool Need;
        RECT Part;
    } Cases[] = {{{0, 0, 88, 160}, true, {0, 0, 32, 160}},
                 {{10, 20, 20, 30}, true, {10, 20, 20, 30}},
                 {{32, 0, 88, 160}, false, {0, 0, 0, 0}},
                 {{0, 150, 88, 400}, true, {0, 150, 32, 161}}};
    for (const auto& C : Cases) {
        RECT R{-1, -1, -1, -1};
        EXPECT_EQ(Memo->NeedPaintGutter(C.Update, R), C.Need) << C.Update.left << "," << C.Update.top;
        EXPECT_TRUE(R.left == C.Part.left && R.top == C.Part.top && R.right == C.Part.right &&
                    R.bottom == C.Part.bottom)
            << C.Update.left << "," << C.Update.top;
    }
    Memo->SetOptions(0);
    RECT R;
    EXPECT_FALSE(Memo->NeedPaintGutter(RECT{0, 0, 88, 160}, R));

    // An image taller than a line is drawn a pixel lower than the line; a missing one has no size.
    THSGutterImages Images(nullptr);
    for (int H : {8, 40}) {
        TBitmap B;
        B.SetSize(6, H);
        static_cast<TGutterImage*>(Images.Add())->SetGlyph(B);
    }
    Memo->SetGutterImgs(Images);
    ASSERT_EQ(Memo->GutterImgs().Count(), 2);
    struct {
        int32_t Index, Width, Height;
    } Sizes[] = {{0, 6, 8}, {1, 6, LH - 1}, {2, 0, 0}, {-1, 0, 0}};
    for (const auto& S : Sizes) {
        int32_t W = -1, H = -1;
        Memo->CalcGutterImgSize(S.Index, W, H);
        EXPECT_EQ(W, S.Width) << S.Index;
        EXPECT_EQ(H, S.Height) << S.Index;
    }
}

// A view class hears every drawn run through its own CustomDraw, and may take one over.
TEST(MemoCustomDraw, AViewClassDrawsThroughItsOwnHook) {
    class TOwnDraw : public THSMemo {
    public:
        using THSMemo::THSMemo;
        std::vector<std::string> Runs;

    protected:
        bool CustomDraw(TMemoDrawSink& Sink, const RECT& Rect, const std::string& Text, int32_t Line,
                        int32_t Char, TDrawStates State) override {
            if ((State & dsBeforePaint) && (State & dsText))
                Runs.push_back(Text);
            THSMemo::CustomDraw(Sink, Rect, Text, Line, Char, State);
            return Text == "skip";
        }
    };
    TOwnDraw Memo(nullptr);
    Memo.SetFixedMetrics(CW, LH);
    Memo.SetBounds(0, 0, 200, 48);
    Memo.GetSource()->Lines().SetText("keep\r\nskip");
    int Heard = 0;
    Memo.OnCustomDraw = [&](TObject*, TMemoDrawSink&, const RECT&, int32_t, int32_t, const std::string&,
                            TDrawStates, bool&) { ++Heard; };
    TRecordingSink Sink;
    Memo.PaintTo(Sink, RECT{0, 0, 200, 48});
    EXPECT_EQ(Memo.Runs, (std::vector<std::string>{"keep", "skip"}));
    EXPECT_GT(Heard, 2) << "the event is still told";
    for (const TRecordedOp& Op : Sink.Ops)
        EXPECT_NE(Op.Text, "skip");
}

} // namespace

#include <algorithm>
#include <climits>

#include "controls/memo/Memo.h"

namespace {
int32_t PaintedLength(TCustomHSMemo& Memo, int32_t Line) {
    std::string Text, ColorS;
    Memo.GetStrData(Line, Text, ColorS);
    return int32_t(Text.size());
}
} // namespace

int32_t TCustomHSMemo::GetCaretChar() {
    return GetWBPosition(GetCaretPoint()).x - FWinChar;
}

int32_t TCustomHSMemo::GetCaretLine() {
    return CheckVisibleIndex(GetWBPosition(GetCaretPoint()).y, true) - FWinLine;
}

POINT TCustomHSMemo::GetRealPoint() {
    const int32_t Row = CheckVisibleIndex(GetCaretLine() + FWinLine, false);
    return GetRealPosition(POINT{GetCaretChar() + FWinChar, Row});
}

int32_t TCustomHSMemo::LineToPixel(int32_t From, int32_t To, int32_t Start) {
    const int32_t FromRow = CheckVisibleIndex(GetWBPosition(POINT{Start, From}).y, true);
    const int32_t ToRow = CheckVisibleIndex(GetWBPosition(POINT{0, To}).y, true);
    return RowTop(ToRow) - RowTop(FromRow);
}

int32_t TCustomHSMemo::PixelToTextLine(int32_t& Y, int32_t& RowStart) {
    int32_t Top = 0;
    const TRowInfo Row = RowInfo(RowAtY(Y, Top));
    Y -= Top;
    RowStart = Row.Start;
    return Row.Line;
}

int32_t TCustomHSMemo::CalcWrapPos(int32_t Line, int32_t Char, POINT& P) {
    if (FUseMonoFont) {
        // A monospaced row holds WBCount cells and one more for the caret at its end.
        CheckWBCount(false);
        P = POINT{Char + FWBCount + 1, Line};
        return std::max(0, int32_t(P.x) - PaintedLength(*this, Line));
    }
    std::string Text, ColorS;
    GetStrData(Line, Text, ColorS);
    const int32_t Len = int32_t(Text.size());
    const int32_t Room = GetWrapMargin() - GetPaintX() - MeasureChars(Line, Text, ColorS, Char, Len);
    const int32_t Cells = std::max(0, Room) / std::max(1, SpaceWidth());
    P = POINT{Len + Cells, Line};
    return Cells;
}

int32_t TCustomHSMemo::GetWrappedLineHeightEx(int32_t Line, int32_t& Start, int32_t& BaseLine,
                                              bool AfterStart, bool OneRow) {
    int32_t Height = 0;
    for (TRowInfo Row = RowInfoAt(POINT{Start, Line});; Row = RowInfoAt(POINT{Row.End, Line})) {
        if (!AfterStart) {
            Height += Row.Height;
            BaseLine = Row.BaseLine;
        }
        Start = Row.Last ? PaintedLength(*this, Line) : Row.End;
        if (Row.Last || (OneRow && !AfterStart))
            break;
        AfterStart = false;
    }
    return Height;
}

int32_t TCustomHSMemo::GetWrappedLineWidth(int32_t Line, int32_t& Start, bool OneRow) {
    int32_t Width = 0;
    for (TRowInfo Row = RowInfoAt(POINT{Start, Line});; Row = RowInfoAt(POINT{Row.End, Line})) {
        Width = std::max(Width, GetStringSize(Line, Row.Start, Row.End));
        Start = Row.Last ? PaintedLength(*this, Line) : Row.End;
        if (Row.Last || OneRow)
            break;
    }
    return Width;
}

int32_t TCustomHSMemo::CalcSpacesSize(int32_t Count, POINT P) {
    if (Count <= 0)
        return 0;
    if (FUseMonoFont)
        return Count * GetAveCharWidth();
    std::string Text, ColorS;
    GetStrData(P.y, Text, ColorS);
    // Past the line's end the blanks take the style of its last character.
    std::string Colors;
    if (!ColorS.empty())
        Colors.assign(size_t(Count), ColorS[size_t(std::clamp<int32_t>(P.x, 0, int32_t(ColorS.size()) - 1))]);
    return CalcStringSize(P.y, std::string(size_t(Count), ' '), Colors, 0, Count).x;
}

int32_t TCustomHSMemo::GetStringSize(int32_t Line, int32_t From, int32_t To) {
    std::string Text, ColorS;
    GetStrData(Line, Text, ColorS);
    From = std::max(From, 0);
    To = std::min<int32_t>(To, int32_t(Text.size()));
    if (To <= From)
        return 0;
    if (FUseMonoFont)
        return (To - From) * GetAveCharWidth();
    return CalcStringSize(Line, Text, ColorS, From, To - From).x;
}

int32_t TCustomHSMemo::GetRealLineWidth(int32_t Line) {
    return GetStringSize(Line, 0, INT_MAX);
}

void TCustomHSMemo::GetStrDataEx(POINT P, std::string& Text, std::string& ColorS) {
    GetStrData(P.y, Text, ColorS);
    const TRowInfo Row = RowInfoAt(P);
    const size_t Start = std::min(size_t(std::max(Row.Start, 0)), Text.size());
    const size_t End =
        Row.End == INT_MAX ? Text.size() : std::min(size_t(std::max(Row.End, Row.Start)), Text.size());
    Text = Text.substr(Start, End - Start);
    if (!ColorS.empty())
        ColorS = ColorS.substr(std::min(Start, ColorS.size()), End - Start);
}

int32_t TCustomHSMemo::GetWrappedPos(int32_t Line, int32_t& Pos) {
    std::string Text, ColorS;
    GetStrData(Line, Text, ColorS);
    const int32_t Len = int32_t(Text.size());
    int32_t End = Len;
    if (FWordWrap) {
        CheckLastWrappedLine(Line);
        // A break record holds the column the next row starts at, which is this row's 1-based end.
        const TWordWrapList& Breaks = *FWordWrapList;
        for (int32_t I = 0; I < Breaks.Count(); ++I) {
            const TWBPoint& R = Breaks.Item(I);
            if (R.Line == Line && R.Char >= Pos) {
                End = R.Char;
                break;
            }
        }
    }
    Pos = End + 1;
    return End;
}

int32_t TCustomHSMemo::GetWordBreakCount(int32_t First, int32_t Last) {
    if (!FWordWrap)
        return 0;
    Last = std::min(Last, GetSource()->GetStrCount() - 1);
    if (Last < First)
        return 0;
    WrapShifted(WrapGaps(std::max(First, 0), Last));
    return FWordWrapList->CountInRange(First, Last);
}

int32_t TCustomHSMemo::GetWBStringLength(int32_t Row) {
    const POINT Start = GetRealPosition(POINT{0, CheckVisibleIndex(Row, false)});
    int32_t Pos = int32_t(Start.x) + 1;
    return std::max<int32_t>(0, GetWrappedPos(Start.y, Pos) - int32_t(Start.x));
}

#include "controls/memo/MemoDrawSink.h"

#include <vector>

#include "controls/foundation/DrawingUtils.h"
#include "framework/core/CodePage.h"

TCanvasDrawSink::~TCanvasDrawSink() {
    if (FClipped && FCanvas.HandleAllocated())
        SelectClipRgn(FCanvas.Handle(), nullptr);
}

void TCanvasDrawSink::UseFont(TFont& Font) {
    if (FFontSet && FFontName == Font.Name() && FFontHeight == Font.Height() && FFontStyle == Font.Style() &&
        FFontCharset == Font.Charset())
        return;
    FCanvas.Font().Assign(Font);
    FFontName = Font.Name();
    FFontHeight = Font.Height();
    FFontStyle = Font.Style();
    FFontCharset = Font.Charset();
    FFontSet = true;
}

void TCanvasDrawSink::FillRect(const RECT& R, TColor Color) {
    if (R.right <= R.left || R.bottom <= R.top)
        return;
    FCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    FCanvas.Brush().SetColor(Color);
    FCanvas.FillRect(R);
}

void TCanvasDrawSink::TextOut(const RECT& Cell, int X, int Y, const std::string& Text, TFont& Font,
                              TColor FontColor, TColor BackColor, bool Transparent, const int* Advances) {
    UseFont(Font);
    HDC DC = FCanvas.Handle();
    // Selects the font into the context; the colours are set on the context itself below.
    FCanvas.TextExtent("");
    SetTextColor(DC, ColorToRGB(FontColor));
    SetBkColor(DC, ColorToRGB(BackColor));
    SetBkMode(DC, Transparent ? TRANSPARENT : OPAQUE);
    // The held bytes are the program's code page, whatever the system's is: the narrow call would
    // read them in the system's and paint other letters than copy and save give.
    const std::wstring Wide = CodePageToWide(ProgramCodePage, Text);
    std::vector<INT> Dx;
    if (Advances)
        Dx.assign(Advances, Advances + Text.size());
    // The code page has one UTF-16 unit for each byte, so the advances stay one a character.
    const bool Aligned = Wide.size() == Text.size();
    ExtTextOutW(DC, X, Y, ETO_CLIPPED | (Transparent ? 0 : ETO_OPAQUE), &Cell, Wide.data(), UINT(Wide.size()),
                Advances && Aligned ? Dx.data() : nullptr);
    SetBkMode(DC, OPAQUE);
}

namespace {
// A unit the platform draws in its place within a run of others: of a left-to-right or neutral
// direction, and no mark that combines with the character before it.
bool StandsInRun(wchar_t Unit, WORD Type2, WORD Type3) {
    // The controls of direction and joining act on the characters around them within a call.
    if ((Unit >= 0x200B && Unit <= 0x200F) || (Unit >= 0x202A && Unit <= 0x202E) ||
        (Unit >= 0x2060 && Unit <= 0x206F) || Unit == 0x061C || Unit == 0xFEFF)
        return false;
    switch (Type2) {
    case C2_RIGHTTOLEFT:
    case C2_ARABICNUMBER:
        return false;
    default:
        return !(Type3 & (C3_NONSPACING | C3_VOWELMARK));
    }
}
} // namespace

void TCanvasDrawSink::ShownTextOut(const RECT& Cell, int X, int Y, const std::string& Text,
                                   const TShownRun& Shown, TFont& Font, TColor FontColor, TColor BackColor,
                                   bool Transparent) {
    (void)Text;
    UseFont(Font);
    HDC DC = FCanvas.Handle();
    FCanvas.TextExtent("");
    SetTextColor(DC, ColorToRGB(FontColor));
    SetBkColor(DC, ColorToRGB(BackColor));
    if (!Transparent)
        ExtTextOutW(DC, Cell.left, Cell.top, ETO_OPAQUE, &Cell, L"", 0, nullptr);
    // The glyphs are drawn over the filled cell, so that one reaching into its neighbour's place
    // (a mark, a wide letter) does not wipe it.
    SetBkMode(DC, TRANSPARENT);
    const int Count = int(Shown.Units.size());
    FTypes2.resize(size_t(Count));
    FTypes3.resize(size_t(Count));
    if (Count > 0) {
        GetStringTypeW(CT_CTYPE2, Shown.Units.data(), Count, FTypes2.data());
        GetStringTypeW(CT_CTYPE3, Shown.Units.data(), Count, FTypes3.data());
    }
    const wchar_t* Units = Shown.Units.data();
    int At = X;
    for (int I = 0; I < Count;) {
        const bool Pair = I + 1 < Count && Units[I] >= 0xD800 && Units[I] < 0xDC00 &&
                          Units[I + 1] >= 0xDC00 && Units[I + 1] < 0xE000;
        if (Pair || !StandsInRun(Units[I], FTypes2[size_t(I)], FTypes3[size_t(I)])) {
            const int N = Pair ? 2 : 1;
            ExtTextOutW(DC, At, Y, ETO_CLIPPED, &Cell, Units + I, UINT(N), nullptr);
            At += Shown.Advances[I] + (Pair ? Shown.Advances[I + 1] : 0);
            I += N;
            continue;
        }
        int J = I + 1;
        int Width = Shown.Advances[I];
        while (J < Count && !(Units[J] >= 0xD800 && Units[J] < 0xE000) &&
               StandsInRun(Units[J], FTypes2[size_t(J)], FTypes3[size_t(J)]))
            Width += Shown.Advances[J++];
        ExtTextOutW(DC, At, Y, ETO_CLIPPED, &Cell, Units + I, UINT(J - I), Shown.Advances + I);
        At += Width;
        I = J;
    }
    SetBkMode(DC, OPAQUE);
}

void TCanvasDrawSink::Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width) {
    FCanvas.Pen().SetColor(Color);
    FCanvas.Pen().SetWidth(Width);
    FCanvas.Pen().SetStyle(TPenStyle::psSolid);
    FCanvas.MoveTo(X1, Y1);
    FCanvas.LineTo(X2, Y2);
}

void TCanvasDrawSink::Triangle(const POINT (&Points)[3], TColor Color) {
    FCanvas.Pen().SetColor(Color);
    FCanvas.Pen().SetWidth(1);
    FCanvas.Pen().SetStyle(TPenStyle::psSolid);
    FCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    FCanvas.Brush().SetColor(Color);
    FCanvas.Polygon(Points, 3);
}

void TCanvasDrawSink::DrawBitmap(TBitmap& Bitmap, const RECT& Dest, TColor TransparentColor) {
    if (Bitmap.Empty())
        return;
    HDC Src = Bitmap.Canvas().Handle();
    GdiTransparentBlt(FCanvas.Handle(), Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top,
                      Src, 0, 0, Bitmap.Width(), Bitmap.Height(), ColorToRGB(TransparentColor));
}

void TCanvasDrawSink::CopyBackground(TBitmap& Picture, const RECT& Dest) {
    if (Picture.Empty() || Dest.right <= Dest.left || Dest.bottom <= Dest.top)
        return;
    BitBlt(FCanvas.Handle(), Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top,
           Picture.Canvas().Handle(), Dest.left, Dest.top, SRCCOPY);
}

void TCanvasDrawSink::SetClip(const RECT* R) {
    HDC DC = FCanvas.Handle();
    if (!R) {
        SelectClipRgn(DC, nullptr);
        FClipped = false;
        return;
    }
    HRGN Rgn = CreateRectRgn(R->left, R->top, R->right, R->bottom);
    SelectClipRgn(DC, Rgn);
    DeleteObject(Rgn);
    FClipped = true;
}

SIZE TCanvasDrawSink::MeasureText(TFont& Font, const std::string& Text) {
    UseFont(Font);
    // Selects the font into the context, and gives the height of an empty text.
    SIZE Size = FCanvas.TextExtent("");
    const std::wstring Wide = CodePageToWide(ProgramCodePage, Text);
    if (!Wide.empty())
        GetTextExtentPoint32W(FCanvas.Handle(), Wide.data(), int(Wide.size()), &Size);
    return Size;
}

void TCanvasDrawSink::ExpandCollapseButton(int X, int Y, int Inset, int Size, bool Collapsed) {
    PaintExpandCollapse(FCanvas, X, Y, Inset, Size, !Collapsed);
}

#pragma once
// A drawing sink that records what the memo paints, a small colouring parser, and a memo on fixed
// character cells, for the memo tests.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/foundation/SimpleParser.h"
#include "controls/memo/Memo.h"
#include "controls/memo/MemoAttributes.h"

// Fixed character cells, so that positions in pixels do not depend on the fonts the platform has.
inline constexpr int CW = 8, LH = 16;

// A memo without a window on fixed cells, 88 x 160 pixels: with no gutter a row holds
// (88 - 8) / 8 = 10 characters (+1 at a hard cut).
class FixedCellMemo : public ::testing::Test {
protected:
    void SetUp() override {
        Memo = std::make_unique<THSMemo>(nullptr);
        Memo->SetFixedMetrics(CW, LH);
        Memo->SetBounds(0, 0, 88, 160);
    }
    void SetText(const std::string& Text) { Memo->GetSource()->Lines().SetText(Text); }
    std::unique_ptr<THSMemo> Memo;
};

struct TRecordedOp {
    enum TKind { opFill, opText, opLine, opTriangle, opBitmap, opButton } Kind;
    RECT R{};
    std::string Text;
    TColor FontColor = 0, BackColor = 0;
    TFontStyles Style = 0;
    int TextY = 0; // where a run's text was put (its cell is R)
    // A run shown as the page's characters: their UTF-16, where the first glyph stands, and the
    // room of each unit.
    std::wstring Shown = {};
    int ShownX = 0;
    std::vector<int> Advances = {};
};

class TRecordingSink : public TMemoDrawSink {
public:
    void FillRect(const RECT& R, TColor Color) override {
        Ops.push_back({TRecordedOp::opFill, R, "", 0, Color, 0});
    }
    void TextOut(const RECT& Cell, int, int Y, const std::string& Text, TFont& Font, TColor FontColor,
                 TColor BackColor, bool, const int*) override {
        Ops.push_back({TRecordedOp::opText, Cell, Text, FontColor, BackColor, Font.Style(), Y});
    }
    void ShownTextOut(const RECT& Cell, int X, int Y, const std::string& Text, const TShownRun& Shown,
                      TFont& Font, TColor FontColor, TColor BackColor, bool) override {
        Ops.push_back({TRecordedOp::opText, Cell, Text, FontColor, BackColor, Font.Style(), Y,
                       std::wstring(Shown.Units), X,
                       std::vector<int>(Shown.Advances, Shown.Advances + Shown.Units.size())});
    }
    void Line(int X1, int Y1, int X2, int Y2, TColor Color, int) override {
        Ops.push_back({TRecordedOp::opLine, RECT{X1, Y1, X2, Y2}, "", Color, 0, 0});
    }
    void Triangle(const POINT (&P)[3], TColor Color) override {
        Ops.push_back({TRecordedOp::opTriangle, RECT{P[0].x, P[2].y, P[1].x, P[0].y}, "", Color, Color, 0});
    }
    void DrawBitmap(TBitmap&, const RECT& Dest, TColor) override {
        Ops.push_back({TRecordedOp::opBitmap, Dest, "", 0, 0, 0});
    }
    void SetClip(const RECT*) override {}
    void ExpandCollapseButton(int X, int Y, int, int Size, bool Collapsed) override {
        Ops.push_back(
            {TRecordedOp::opButton, RECT{X, Y, X + Size, Y + Size}, Collapsed ? "+" : "-", 0, 0, 0});
    }
    SIZE MeasureText(TFont&, const std::string& Text) override { return SIZE{LONG(Text.size() * 8), 16}; }

    // The text run that covers the pixel, or nullptr.
    const TRecordedOp* TextAt(int X, int Y) const {
        for (auto It = Ops.rbegin(); It != Ops.rend(); ++It)
            if (It->Kind == TRecordedOp::opText && X >= It->R.left && X < It->R.right && Y >= It->R.top &&
                Y < It->R.bottom)
                return &*It;
        return nullptr;
    }
    // The background at a pixel: the last text cell or fill that covers it.
    bool BackAt(int X, int Y, TColor& Color) const {
        for (auto It = Ops.rbegin(); It != Ops.rend(); ++It)
            if ((It->Kind == TRecordedOp::opText || It->Kind == TRecordedOp::opFill) && X >= It->R.left &&
                X < It->R.right && Y >= It->R.top && Y < It->R.bottom) {
                Color = It->BackColor;
                return true;
            }
        return false;
    }
    std::vector<TRecordedOp> Ops;
};

// Colours digits as "Integer" (4), '#' as "BreakPoint" (13, red background), letters as
// "Reserved words" (6) and everything else as "Whitespace" (0).
class TDigitParser : public TSimpleParser {
public:
    TDigitParser() : TSimpleParser(nullptr) {}
    int32_t ColorString(const std::string& Text, int32_t StartState, std::string& ColorData) override {
        ColorData.assign(Text.size(), '\0');
        for (size_t I = 0; I < Text.size(); ++I) {
            const unsigned char C = static_cast<unsigned char>(Text[I]);
            ColorData[I] = char(C >= '0' && C <= '9' ? 4 : C == '#' ? 13 : isalpha(C) ? 6 : 0);
        }
        return StartState;
    }
    bool StoreColorData() override { return true; }
};

// In hidden-lines mode: "small BIG small" with "BIG" in a 28-point font, collapsed over a hidden
// line, then "shown".
inline void SetTallCollapsedLine(THSMemo& Memo) {
    Memo.SetOptions(moDrawGutter | moColorSyntax | moHideInvisibleLines);
    Memo.GetSource()->Lines().SetText("small BIG small\r\nhidden\r\nshown");
    TMemoAttributes& A = Memo.SelAttributes();
    Memo.GetSource()->SetSelection(stStreamSel, 6, 0, 9, 0);
    A.SetSize(28);
    Memo.GetSource()->ClearSelection();
    Memo.GetSource()->SetCollapseState(0, csCollapsed);
    Memo.GetSource()->SetLineVisible(1, false);
}

// A real Japanese page (the server manual's, in UTF-8) in another character set of the platform,
// the name in its head changed to that one, with `Extra` as its line after the title: every line
// of it that the code page holds whole. Empty when the page is not installed.
inline std::string JapanesePageIn(UINT CodePage, const std::string& Charset, const std::wstring& Extra) {
    std::ifstream F("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ja\\bind.html", std::ios::binary);
    const std::string Utf8{std::istreambuf_iterator<char>(F), {}};
    std::string Page;
    for (size_t From = 0; From < Utf8.size();) {
        const size_t End = std::min(Utf8.find('\n', From), Utf8.size());
        std::string Line = Utf8.substr(From, End - From);
        From = End + 1;
        if (const size_t At = Line.find("charset=UTF-8"); At != std::string::npos)
            Line.replace(At + 8, 5, Charset);
        std::wstring Wide(Line.size(), L'\0');
        Wide.resize(size_t(std::max(0, MultiByteToWideChar(CP_UTF8, 0, Line.data(), int(Line.size()),
                                                           Wide.data(), int(Wide.size())))));
        if (Line.find("</title>") != std::string::npos)
            Wide += L"\n" + Extra;
        std::string Bytes(Wide.size() * 3 + 1, '\0');
        BOOL Lacked = FALSE;
        Bytes.resize(size_t(
            std::max(0, WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, Wide.data(), int(Wide.size()),
                                            Bytes.data(), int(Bytes.size()), nullptr, &Lacked))));
        if (!Lacked && (Bytes.size() > 0 || Wide.empty()))
            Page += Bytes + "\n";
    }
    return Page;
}

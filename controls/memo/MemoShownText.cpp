// The characters the memo paints in a row's columns: the page's own, read through ShownCharacters,
// each glyph over the columns its bytes take. The columns themselves (the caret's steps, clicks,
// selections, tabs) stay one a byte; only what is drawn in them is read in the page's set.
#include <algorithm>

#include "controls/memo/Memo.h"

bool TCustomHSMemo::PaintsShownChars(int32_t Line) {
    TCustomMemoSource* S = GetSource();
    return Line >= 0 && Line < S->GetStrCount() && !ShownCharacters::ShownAsProgramText(S->FileEncoding());
}

void TCustomHSMemo::ReadShownChars(int32_t Line, std::string_view Painted, int32_t From, int32_t To,
                                   int32_t Known, std::vector<TShownChar>& Out) {
    Out.clear();
    TCustomMemoSource* S = GetSource();
    const TFileEncoding& Form = S->FileEncoding();
    if (!HasOption(moDrawSpecialSymbols) && !ChangesPaintedStrings()) {
        ShownCharacters::Read(Form, Painted, From, To, Out, Known);
        return;
    }
    // Symbols stand in the painted text for blanks, tabs and the line's end (a symbol's byte may
    // be a lead byte of the page's set): the characters are read from the line itself, and a column
    // whose byte the painted text changed shows the symbol, a character of the program's.
    const std::string Plain = S->Strings().Get(Line);
    const int32_t PlainLen = int32_t(Plain.size()), PaintedLen = int32_t(Painted.size());
    ShownCharacters::Read(Form, Plain, From, std::min(To, PlainLen), Out, Known);
    for (TShownChar& C : Out)
        if (C.Columns == 1 && C.Column < PaintedLen && Painted[size_t(C.Column)] != Plain[size_t(C.Column)])
            C.Char = TextCodePage::ToUnicode(uint8_t(Painted[size_t(C.Column)]));
    for (int32_t I = std::max(From, PlainLen); I < std::min(To, PaintedLen); ++I)
        Out.push_back({I, 1, TextCodePage::ToUnicode(uint8_t(Painted[size_t(I)]))});
}

int32_t TCustomHSMemo::MakeShownRun(const std::vector<TShownChar>& Chars, size_t& Next, std::string_view S,
                                    int32_t I, int32_t J, TFont& F, bool Upper) {
    FShownUnits.clear();
    FShownAdvances.clear();
    while (Next < Chars.size() && Chars[Next].Column + Chars[Next].Columns <= I)
        ++Next;
    // The room of the bytes from one column to another in the run's font (a fixed cell each where
    // the layout is monospaced, as the run's cell is measured).
    const int32_t CW = std::max(1, GetAveCharWidth());
    auto Room = [&](int32_t A, int32_t B) {
        if (B <= A)
            return 0;
        if (FUseMonoFont)
            return (B - A) * CW;
        int32_t W = 0;
        for (int32_t K = A; K < B; ++K)
            W += K < int32_t(S.size()) ? TextWidth(F, std::string(1, S[size_t(K)])) : SpaceWidth();
        return W;
    };
    int32_t Lead = 0;
    for (size_t K = Next; K < Chars.size() && Chars[K].Column < J; ++K) {
        const TShownChar& C = Chars[K];
        if (K == Next)
            Lead = Room(C.Column, I);
        const uint32_t Ch = Upper ? ShownCharacters::Capital(GetSource()->FileEncoding(), C.Char) : C.Char;
        const size_t At = FShownUnits.size();
        TextCodePage::AppendUtf16(FShownUnits, Ch);
        FShownAdvances.resize(FShownUnits.size(), 0);
        FShownAdvances[At] = Room(C.Column, C.Column + C.Columns);
    }
    return Lead;
}

// The memo's export through a writer and its import of formatted text.
#include <algorithm>
#include <climits>
#include <optional>

#include "controls/memo/HtmlExporter.h"
#include "controls/memo/Importers.h"
#include "controls/memo/Memo.h"
#include "controls/memo/MemoAttributes.h"
#include "controls/memo/RtfExporter.h"
#include "controls/textmodel/CommandScope.h"
#include "framework/ui/Clipbrd.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

uint8_t GMemoColumnInsert = 0;

namespace {

std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines(1);
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\r' || Text[I] == '\n') {
            if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
            Lines.emplace_back();
        } else {
            Lines.back() += Text[I];
        }
    }
    return Lines;
}

void StartFontStyles(THSExporter& E, TFontStyles Style) {
    if (Style & fsBold)
        E.StartBold();
    if (Style & fsItalic)
        E.StartItalic();
    if (Style & fsUnderline)
        E.StartUnderline();
    if (Style & fsStrikeOut)
        E.StartStrikeOut();
}

void FinishFontStyles(THSExporter& E, TFontStyles Style) {
    if (Style & fsStrikeOut)
        E.FinishStrikeOut();
    if (Style & fsUnderline)
        E.FinishUnderline();
    if (Style & fsItalic)
        E.FinishItalic();
    if (Style & fsBold)
        E.FinishBold();
}

} // namespace

void TCustomHSMemo::ExportToEx(THSExporter& E, bool SelectionOnly) {
    TCustomMemoSource* S = GetSource();
    int32_t SC = 0, SL = 0, EC = INT_MAX, EL = S->GetStrCount() - 1;
    TSelectionType Type = stStreamSel;
    if (SelectionOnly) {
        Type = GetSelection(SC, SL, EC, EL);
        if (Type == stNotSelected)
            EL = SL - 1; // an empty document
    }
    // A page held as UTF-8 or in a set of its own reaches the writer as the characters the view
    // shows: those of the code page as its text, each other in the writer's own escape.
    const TFileEncoding& Held = S->FileEncoding();
    std::vector<TShownChar> Chars;
    auto Translate = [&](const std::string& Text) {
        if (ShownCharacters::ShownAsProgramText(Held))
            return E.TranslateString(Text);
        std::string Out, Run;
        Chars.clear();
        ShownCharacters::Read(Held, Text, 0, int32_t(Text.size()), Chars);
        for (const TShownChar& C : Chars) {
            char B;
            if (TextCodePage::FromUnicode(C.Char, B)) {
                Run += B;
                continue;
            }
            Out += E.TranslateString(Run) + E.TranslateCharacter(C.Char);
            Run.clear();
        }
        return Out + E.TranslateString(Run);
    };
    auto Write = [&](const std::string& Text) {
        std::string T = Translate(Text);
        if (OnExportString)
            OnExportString(this, T);
        E.WriteString(T);
    };
    // A writer that keeps tab characters gets each line as stored, with its own colour bytes;
    // another gets the line with its tabs expanded and the bytes spread over the tabs' columns.
    const bool KeepTabs = E.UseTabCharacter();
    TFont& MemoFont = Font();
    const bool Colouring = NeedSyntaxPaint();
    E.StartDocument(S->ObjectName());
    E.StartBackground(Color());
    E.StartFontWithCharSet(MemoFont.Name(), MemoFont.Charset());
    E.StartFontSize(MemoFont.Size());
    const TFontStyles MemoStyle = Colouring ? 0 : MemoFont.Style();
    StartFontStyles(E, MemoStyle);
    E.StartColor(MemoFont.Color());
    struct TPiece {
        std::string Line;
        size_t From, To;
        bool Empty() const { return To <= From; }
    };
    auto PieceOf = [&](int32_t L) {
        TPiece P{KeepTabs ? S->GetStringItem(L)->Text.str() : S->Lines().Get(L), 0, 0};
        P.To = P.Line.size();
        // Selection columns are screen columns: a stored line with tabs has its own positions.
        auto Index = [&](int32_t Column) {
            return size_t(std::max(0, KeepTabs ? S->GetRealTabIndex(P.Line, Column) : Column));
        };
        // A column block takes its end column, as its copy as plain text does.
        if (SelectionOnly && (Type == stBlockSel || L == SL))
            P.From = std::min(P.Line.size(), Index(SC));
        if (SelectionOnly && (Type == stBlockSel || L == EL))
            P.To = std::min(P.Line.size(), Index(Type == stBlockSel ? EC + 1 : EC));
        return P;
    };
    // How a run looks, by value: what the writer is told, to be compared with the run before.
    struct TLook {
        TFont* Font;
        std::string Face;
        uint8_t Charset;
        int Size;
        COLORREF Fore, Back;
        bool SameFace(const TLook& O) const { return Face == O.Face && Charset == O.Charset; }
        bool operator==(const TLook& O) const {
            return SameFace(O) && Size == O.Size && Fore == O.Fore && Back == O.Back &&
                   Font->Style() == O.Font->Style();
        }
    };
    auto LookOf = [&](int32_t Style) {
        TFont* F = nullptr;
        TColor Fore = 0, Back = 0;
        StyleColors(Style, F, Fore, Back);
        return TLook{F, F->Name(), F->Charset(), F->Size(), ColorToRGB(Fore), ColorToRGB(Back)};
    };
    const TLook Memo{&MemoFont,
                     MemoFont.Name(),
                     MemoFont.Charset(),
                     MemoFont.Size(),
                     ColorToRGB(MemoFont.Color()),
                     ColorToRGB(Color())};
    const int32_t First = std::max(0, SL), Last = std::min(EL, S->GetStrCount() - 1);
    for (int32_t L = First; L <= Last; ++L) {
        if (L > First)
            E.NewLine();
        const TPiece P = PieceOf(L);
        if (P.Empty())
            continue;
        if (!Colouring) {
            Write(P.Line.substr(P.From, P.To - P.From));
            continue;
        }
        const std::string Colors = KeepTabs ? S->GetColorData(L) : S->GetStoredColorData(L);
        // Each run as the painter shows it: the style of its bytes through the text styles, the
        // parser's own fonts or the attribute table. Bytes that look alike make one run.
        int32_t Through = L;
        std::optional<TLook> Prev;
        for (size_t I = P.From; I < P.To;) {
            const int32_t Style = StyleAt(Colors, int32_t(I), L);
            const TLook Look = LookOf(Style);
            size_t J = I + 1;
            for (; J < P.To; ++J) {
                const int32_t Next = StyleAt(Colors, int32_t(J), L);
                if (Next != Style && !(LookOf(Next) == Look))
                    break;
            }
            // A line's first run names its face, size and colour; later runs only what changes
            // or what the document's own font does not give them.
            const TLook& Before = Prev ? *Prev : Memo;
            const bool Face = !Prev || !Look.SameFace(Before) || !Look.SameFace(Memo);
            const bool Size = !Prev || Look.Size != Before.Size || Look.Size != Memo.Size;
            const bool Fore = !Prev || Look.Fore != Before.Fore || Look.Fore != Memo.Fore;
            const bool Back = Look.Back != Before.Back || Look.Back != Memo.Back;
            TFont& F = *Look.Font;
            if (Face)
                E.StartFontWithCharSet(Look.Face, Look.Charset);
            if (Size)
                E.StartFontSize(Look.Size);
            StartFontStyles(E, F.Style());
            if (Fore)
                E.StartColor(TColor(Look.Fore));
            if (Back)
                E.StartBackColor(TColor(Look.Back));
            Write(P.Line.substr(I, J - I));
            // Empty lines after the line's last run are written inside its attributes.
            if (J == P.To)
                for (; Through < Last && PieceOf(Through + 1).Empty(); ++Through)
                    E.NewLine();
            if (Back)
                E.FinishBackColor();
            if (Fore)
                E.FinishColor();
            FinishFontStyles(E, F.Style());
            if (Size)
                E.FinishFontSize();
            if (Face)
                E.FinishFont();
            Prev = Look;
            I = J;
        }
        L = Through;
    }
    E.FinishColor();
    FinishFontStyles(E, MemoStyle);
    E.FinishFontSize();
    E.FinishFont();
    E.FinishBackground();
    E.FinishDocument();
}

void TCustomHSMemo::ExportToRtfStreamEx(TStream& Stream, bool SelectionOnly) {
    THSRTFExporter E(&Stream);
    ExportToEx(E, SelectionOnly);
}

void TCustomHSMemo::ExportToHtmlStreamEx(TStream& Stream, bool SelectionOnly) {
    THSHTMLExporter E(&Stream);
    ExportToEx(E, SelectionOnly);
}

std::string TCustomHSMemo::ExportToHtmlFileEx(const std::string& Name, bool SelectionOnly) {
    return ExportToFileEx(Name, &ExporterClassOf<THSHTMLExporter>, SelectionOnly);
}

std::string TCustomHSMemo::ExportToRtfFileEx(const std::string& Name, bool SelectionOnly) {
    return ExportToFileEx(Name, &ExporterClassOf<THSRTFExporter>, SelectionOnly);
}

void TCustomHSMemo::PasteFromImportStream(TStream& Stream, THSImporter& Importer) {
    TCustomMemoSource* S = GetSource();
    if (S->GetReadOnly())
        return;
    Stream.SetPosition(0);
    const std::string Data = Stream.ReadRemaining();
    if (Data.empty())
        return;
    TStringStream Probe(Data);
    TCommandScope Scope(*S, kImportReason);
    // Marked as an import for its whole length: a line broken by the paste carries no style over
    // to what the user types next, and the last line is coloured once, at the end.
    const bool WasImport = S->ImportFlag;
    S->ImportFlag = true;
    TScopeGuard EndImport([&] { S->ImportFlag = WasImport; });
    // Imported text is code-page text; the runs are kept in the form the source holds its text.
    const TFileEncoding& Held = S->FileEncoding();
    if (!Importer.IsValidStream(Probe)) {
        if (std::string Text; S->HeldFormOfProgramText(Data, Text, TCustomMemoSource::taInserted))
            S->InsertStrings(SplitLines(Text), false);
        return;
    }
    std::string Text;
    // The first run the page cannot hold: the import goes in whole or not at all.
    std::optional<std::string> Refused;
    // A memo without a parser gets an attribute parser here, so that each run keeps its font and
    // background; under another parser the text takes that parser's colours.
    SelAttributes();
    auto* Attributes = dynamic_cast<TAttributeParser*>(S->SyntaxParser());
    struct TRun {
        size_t From, To;
        std::unique_ptr<TMemoAttributes> Attr;
    };
    std::vector<TRun> Runs;
    Importer.OnTextChanged = [&](THSImporter&, const std::string& Run, TFont& F, TColor Back) {
        std::string T;
        if (uint32_t Missing = 0; Refused || !Held.HeldText(Run, T, Missing)) {
            if (!Refused)
                Refused = Run;
            return;
        }
        if (Attributes && !T.empty()) {
            auto A = std::make_unique<TMemoAttributes>(nullptr);
            A->SafeAssign(&F);
            A->SetBkColor(Back == TColor(-1) ? Color() : Back);
            A->SetChangedAttrs(A->GetAllAttributes(true));
            Runs.push_back({Text.size(), Text.size() + T.size(), std::move(A)});
        }
        Text += T;
    };
    Importer.ParseText(Data);
    Importer.OnTextChanged = nullptr;
    // Told as every refusal of text is.
    if (std::string Unused;
        Refused && !S->HeldFormOfProgramText(*Refused, Unused, TCustomMemoSource::taInserted))
        return;
    if (Text.empty())
        return;
    const POINT Start = GetCaretPoint();
    // Through the text model, so that one undo takes the whole paste back.
    const std::vector<std::string> Rows = SplitLines(Text);
    const bool Column = GMemoColumnInsert != 0;
    S->PasteBlockFromStrings(Rows, Column);
    if (!Attributes)
        return;
    // Each row of the pasted text as offsets into Text, and where it went: its line, and the
    // stored index of its first character there. A column puts every row at the caret's column,
    // a stream only its first.
    struct TRow {
        size_t From, To;
        int32_t Line, Char;
    };
    std::vector<TRow> Placed;
    for (size_t I = 0, From = 0; I < Rows.size(); ++I) {
        TRow R{From, From + Rows[I].size(), Start.y + int32_t(I), 0};
        const TStringItem* Item = S->GetStringItem(R.Line);
        if (Item && (I == 0 || (Column && Rows.size() > 1)))
            R.Char = S->GetRealTabIndex(Item->Text, Start.x);
        Placed.push_back(R);
        From = R.To + (Text.compare(R.To, 2, "\r\n") == 0 ? 2 : 1);
    }
    // Each run on each row it covers; line breaks carry no characters to format.
    for (const TRun& Run : Runs) {
        auto Row = std::upper_bound(Placed.begin(), Placed.end(), Run.From,
                                    [](size_t Offset, const TRow& R) { return Offset < R.From; }) -
                   1;
        for (; Row != Placed.end() && Row->From < Run.To; ++Row) {
            const TRow& R = *Row;
            const size_t From = std::max(Run.From, R.From), To = std::min(Run.To, R.To);
            const TStringItem* Item = S->GetStringItem(R.Line);
            if (To <= From || !Item)
                continue;
            const TLineText& Stored = Item->Text;
            Attributes->SetStrAttribute(
                R.Line, S->GetRelativeTabIndex(Stored, R.Char + int32_t(From - R.From)),
                S->GetRelativeTabIndex(Stored, R.Char + int32_t(To - R.From)), *Run.Attr);
        }
    }
}

void TCustomHSMemo::PasteFromRtfStream(TStream& Stream) {
    THSRtfImporter Importer;
    PasteFromImportStream(Stream, Importer);
}

void TCustomHSMemo::PasteFromHtmlStream(TStream& Stream) {
    THSHTMLImporter Importer;
    PasteFromImportStream(Stream, Importer);
}

void TCustomHSMemo::PasteFromHtmlFile(const std::string& Name) {
    TFileStream F(Name, fmOpenRead | fmShareDenyWrite);
    PasteFromHtmlStream(F);
}

void TCustomHSMemo::PasteFromRtfFile(const std::string& Name) {
    TFileStream F(Name, fmOpenRead | fmShareDenyWrite);
    PasteFromRtfStream(F);
}

namespace {

void LoadImported(TCustomHSMemo& Memo, TStream& Stream, bool Rtf) {
    TCustomMemoSource* S = Memo.GetSource();
    const int32_t OldLimit = S->UndoLimit();
    struct TRestore {
        TCustomMemoSource* S;
        int32_t Limit;
        ~TRestore() { S->SetUndoLimit(Limit); }
    } Restore{S, OldLimit};
    S->SetUndoLimit(0);
    S->BeginUpdate(0);
    struct TEnd {
        TCustomMemoSource* S;
        ~TEnd() { S->EndUpdate(); }
    } End{S};
    // Loading replaces the text as SetText does, read-only or not: read-only keeps the user's keys
    // out, not the caller's load. The paste below refuses a read-only text, so the flag is lifted
    // around it (else the old text went and the file's never came).
    TScopeGuard KeepReadOnly([S, Was = S->ReadOnly()] { S->SetROnly(Was); });
    S->SetROnly(false);
    Memo.SetText("");
    if (auto* Attributes = dynamic_cast<TAttributeParser*>(S->SyntaxParser()))
        Attributes->ClearStyles();
    if (Rtf)
        Memo.PasteFromRtfStream(Stream);
    else
        Memo.PasteFromHtmlStream(Stream);
    S->ClearSelection();
    S->JumpTo(0, 0);
    S->ClearUndoBuffer();
    S->SetModified(false);
}

} // namespace

void TCustomHSMemo::LoadFromHtmlStream(TStream& Stream) {
    LoadImported(*this, Stream, false);
}

void TCustomHSMemo::LoadFromRtfStream(TStream& Stream) {
    LoadImported(*this, Stream, true);
}

void TCustomHSMemo::LoadFromHtmlFile(const std::string& Name) {
    TFileStream F(Name, fmOpenRead | fmShareDenyWrite);
    LoadFromHtmlStream(F);
}

void TCustomHSMemo::LoadFromRtfFile(const std::string& Name) {
    TFileStream F(Name, fmOpenRead | fmShareDenyWrite);
    LoadFromRtfStream(F);
}

void TCustomHSMemo::LoadFromFile(const std::string& Name) {
    GetSource()->LoadFromFile(Name);
    GetSource()->SetObjectName(Name);
}

std::string TCustomHSMemo::SaveToFile(const std::string& Name) {
    std::string Kept = GetSource()->SaveToFile(Name);
    GetSource()->SetObjectName(Name);
    return Kept;
}

void TCustomHSMemo::ExportToStreamEx(TStream& Stream, TExporterClass ExporterClass, bool SelectionOnly) {
    std::unique_ptr<THSExporter> E = ExporterClass(&Stream);
    ExportToEx(*E, SelectionOnly);
}

std::string TCustomHSMemo::ExportToFileEx(const std::string& Name, TExporterClass ExporterClass,
                                          bool SelectionOnly) {
    // Made in memory first, so that a failed export leaves no half-written file.
    TMemoryStream Data;
    ExportToStreamEx(Data, ExporterClass, SelectionOnly);
    return Data.SaveToFile(Name);
}

void TCustomHSMemo::ImportText(TObject*, const std::string& Text, TFont& F, TColor BackColor) {
    TCustomMemoSource* S = GetSource();
    if (S->GetReadOnly() || Text.empty())
        return;
    TCommandScope Scope(*S, kImportReason);
    const bool WasImport = S->ImportFlag;
    S->ImportFlag = true;
    TScopeGuard EndImport([&] { S->ImportFlag = WasImport; });
    const POINT Start = GetCaretPoint();
    // Text the page cannot hold is refused whole, and told as every refusal of text is.
    std::string Held;
    if (!S->HeldFormOfProgramText(Text, Held, TCustomMemoSource::taInserted))
        return;
    // A paragraph break is "\r\n" alone: two empty rows break the line at the caret.
    const std::vector<std::string> Rows = SplitLines(Held);
    S->InsertStrings(Rows, false);
    S->ClearSelection();
    auto* Attributes = dynamic_cast<TAttributeParser*>(S->SyntaxParser());
    if (!Attributes)
        return;
    TMemoAttributes A(nullptr);
    A.SafeAssign(&F);
    A.SetBkColor(BackColor == TColor(-1) ? Color() : BackColor);
    A.SetChangedAttrs(A.GetAllAttributes(true));
    const POINT End = GetCaretPoint();
    for (int32_t Line = Start.y; Line <= End.y; ++Line) {
        const int32_t From = Line == Start.y ? Start.x : 0;
        const int32_t To = Line == End.y ? End.x : INT_MAX;
        if (To > From)
            Attributes->SetStrAttribute(Line, From, To, A);
    }
}

void TCustomHSMemo::GetClipboardBuffer(UINT Format, TStream& Stream) {
    TClipboard& C = Clipboard();
    C.Open();
    TScopeGuard Closed([&C] { C.Close(); });
    if (!C.HasFormat(Format))
        return;
    const std::vector<uint8_t> Data = C.GetBuffer(Format);
    if (!Data.empty())
        Stream.WriteBuffer(Data.data(), int32_t(Data.size()));
    Stream.SetPosition(0);
}

void TCustomHSMemo::SetClipboardBuffer(UINT Format, const void* Buffer, size_t Size) {
    TClipboard& C = Clipboard();
    C.Open();
    TScopeGuard Closed([&C] { C.Close(); });
    C.SetBuffer(Format, Buffer, Size);
}

#pragma once
// The code-editor view: a window that shows, scrolls and edits one text model. The view owns no
// text; every edit goes to its source (TCustomMemoSource), which tells every view that shows it
// what changed once per outermost update bracket. Several views may show one source.
//
// Positions are POINTs: x the character column, y the line, both from 0. Wrapped positions count
// screen rows instead of lines.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/foundation/HSCommon.h"
#include "controls/foundation/HSHints.h"
#include "framework/ui/StdCtrls.h"
#include "controls/memo/MemoDrawSink.h"
#include "controls/memo/MemoTypes.h"
#include "controls/memo/MemoUnit.h"
#include "controls/memo/GutterBackground.h"
#include "controls/memo/GutterImages.h"
#include "controls/memo/MemoEnvOptions.h"
#include "controls/memo/MemoEvents.h"
#include "controls/memo/MemoPositionStore.h"
#include "controls/memo/MemoPrintHooks.h"
#include "controls/memo/MemoWordWrap.h"
#include "controls/memo/TextStyles.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/ShownCharacters.h"
#include "controls/textmodel/dialogs/SourceDialogs.h"

class TStream;
class THSExporter;
class THSImporter;
class TPopupMenu;
class TMenuItem;
class TMemoPopupList;
class TAttributeParser;
class TMemoAttributes;
class TMemoCodeTemplates;

class TCustomHSMemo : public THSCustomControl, public TTextStyleHost, public TMemoEvents {
    ZEL_DECLARE_CLASS(TCustomHSMemo)
public:
    explicit TCustomHSMemo(TComponent* AOwner);
    ~TCustomHSMemo() override;

    // --- source binding
    // The assigned source, else the memo's own default source; never null.
    TCustomMemoSource* GetSource() const { return FMemoSource ? FMemoSource : FDefaultSource; }
    TCustomMemoSource* MemoSource() const { return FMemoSource; }
    // Null falls back to the default source. Several memos may show one source.
    void SetSource(TCustomMemoSource* Value);
    void SetMemoSource(TCustomMemoSource* Value) { SetSource(Value); }
    // What taking the focus does to the source: this view becomes its active view, with its
    // navigation and line-measure handlers, and the shared find window works on it. The caret
    // is made only while the view really holds the focus.
    void DoSetFocus();
    // The source's callback before it moves the caret: a vertical move goes by the rows this view
    // shows and keeps its pixel column; any other move is left as it is.
    void GetNavigation(int32_t& DY, int32_t& DX);
    TCustomMemoSource* DefaultSource() const { return FDefaultSource; }
    TSimpleParser* GetSyntaxParser() const { return GetSource()->SyntaxParser(); }
    void SetSyntaxParser(TSimpleParser* Parser) { GetSource()->SetSyntaxParser(Parser); }
    TStrings* GetLines() const { return &GetSource()->Lines(); }
    // Passes a focus or double-click message to the source's MemoNotify; true when the memo may go on.
    bool NotifySource(UINT Message);

    // --- text
    std::string GetText() const override;
    void SetText(const std::string& Value);
    std::string GetSelText() const;
    // Replaces the selection (an empty text deletes it) in one update.
    void SetSelText(const std::string& Value);
    // The same from a zero-terminated buffer (none deletes the selection).
    void SetSelTextBuf(const char* Buffer) { SetSelText(Buffer ? Buffer : ""); }
    int32_t SelLength() const;
    void SelectAll();
    void ClearSelection();
    // Selection in text positions; type stNotSelected clears it.
    void SetSelection(TSelectionType Type, int32_t StartChar, int32_t StartLine, int32_t EndChar,
                      int32_t EndLine);
    TSelectionType GetSelection(int32_t& StartChar, int32_t& StartLine, int32_t& EndChar,
                                int32_t& EndLine) const;

    // --- caret and window position
    POINT GetCaretPoint() const;
    void GetCaretPoint(POINT& P) const { P = GetCaretPoint(); }
    void SetCaretPoint(POINT P);
    // Column and line from 0, as a pair of calls.
    int32_t CaretLine() const { return GetSource()->GetCurLine(); }
    int32_t CaretChar() const { return GetSource()->GetCurChar(); }
    int32_t WinLine() const { return FWinLine; }
    int32_t WinChar() const { return FWinChar; }
    // Scroll by the difference to the first visible row or column.
    void SetWinLine(int32_t Value);
    void SetWinChar(int32_t Value);
    void EnsureCaretVisible();
    void EnsurePointVisible(POINT P);
    // Scrolls to the start (UseStart) or end of a found text, then asks the shared find window to
    // stop covering it when that window works on this view's source.
    void MakeSearchPointVisible(const TMemoRect& R, bool UseStart);
    void RecalculatePosition();
    void CenteredJumpTo(int32_t Char, int32_t Line);
    void CenterScreenOnLine();
    void CenterScreenOnLineEx();
    bool IsPointVisible(POINT P);
    // Asks for a line number and jumps there; false when cancelled.
    bool PromptedGotoLine();
    std::string GetCurPosText() const;

    // --- commands bound by the key maps
    // Runs a key's caret move. Unless blocks are kept (soPersistentBlocks), the key drops the
    // selection, also where the caret already stands where the key takes it. A cursor key that
    // scrolls instead while the caret is hidden (ScrollsWithoutCaret) keeps it.
    void MoveCaretByKey(const std::function<void()>& Move, bool ScrollsWithoutCaret = false);
    void MemoCursorUp();
    void MemoCursorDown();
    void MemoCursorLeft();
    void MemoCursorRight();
    void MemoMarkUp();
    void MemoMarkDown();
    void MemoMarkLeft();
    void MemoMarkRight();
    void MemoMarkToLineBegin();
    void MemoMarkToLineEnd();
    void MemoJumpToLineBegin();
    void MemoJumpToLineEnd();
    void JumpToScreenTop();
    void JumpToScreenBottom();
    void JumpLeftMost();
    void JumpRightMost();
    void PageUp();
    void PageDown();
    void PageLeft();
    void PageRight();
    void MarkToTop();
    void MarkToBottom();
    void MarkPageUp();
    void MarkPageDown();
    void MarkColToTop();
    void MarkColToBottom();
    void MarkColPageUp();
    void MarkColPageDown();
    void ScrollScreenVert(int32_t Delta);
    void ScrollScreenHorz(int32_t Delta);
    void ScrollUp() { ScrollScreenVert(-1); }
    void ScrollDown() { ScrollScreenVert(1); }
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollLeft() { ScrollScreenHorz(-1); }
    void ScrollRight() { ScrollScreenHorz(1); }
    void ScrollPageLeft();
    void ScrollPageRight();
    // Cancels a drag, then the source's escape handling.
    void ProcessEscape();
    void InsertSpace() { InsertChar(' '); }
    void Undo() { GetSource()->Undo(); }
    void Redo() { GetSource()->Redo(); }
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    // cbRtf: copying adds the block as "Rich Text Format", pasting prefers it.
    TClipboardType ClipboardType() const { return FClipboardType; }
    void SetClipboardType(TClipboardType Value) { FClipboardType = Value; }
    bool PlainText() const { return FClipboardType == cbNormal; }
    void SetPlainText(bool Value) { SetClipboardType(Value ? cbNormal : cbRtf); }
    // Moves or copies the block to the caret; false (and nothing done) when the caret is inside it.
    bool MoveBlockToPosEx(bool Move);
    // The text (or only the selected block) as RTF with the text styles as fonts and colours, and
    // RTF inserted at the caret through the text model (MemoRtfTransfer.cpp).
    void ExportToRtfStreamEx(TStream& Stream, bool SelectionOnly);
    void PasteFromRtfStream(TStream& Stream);
    // Export of the text, or of the selection only, through a writer (MemoImportExport.cpp).
    void ExportTo(THSExporter& Exporter) { ExportToEx(Exporter, false); }
    void ExportToEx(THSExporter& Exporter, bool SelectionOnly);
    void ExportToRtfStream(TStream& Stream) { ExportToRtfStreamEx(Stream, false); }
    void ExportToHtmlStream(TStream& Stream) { ExportToHtmlStreamEx(Stream, false); }
    void ExportToHtmlStreamEx(TStream& Stream, bool SelectionOnly);
    // The file is written only once the whole document is made.
    // These answer what the file's save kept beside it (ExportToFileEx).
    std::string ExportToHtmlFileEx(const std::string& Name, bool SelectionOnly);
    std::string ExportToRtfFileEx(const std::string& Name, bool SelectionOnly);
    std::string ExportToHtmlFile(const std::string& Name) { return ExportToHtmlFileEx(Name, false); }
    std::string ExportToRtfFile(const std::string& Name) { return ExportToRtfFileEx(Name, false); }
    // Formatted text inserted at the caret as one undoable step; text the importer does not
    // accept goes in as plain lines.
    void PasteFromImportStream(TStream& Stream, THSImporter& Importer);
    void PasteFromHtmlStream(TStream& Stream);
    void PasteFromHtmlFile(const std::string& Name);
    void PasteFromRtfFile(const std::string& Name);
    // The whole text replaced by the imported one: nothing to undo, not modified.
    void LoadFromHtmlStream(TStream& Stream);
    void LoadFromRtfStream(TStream& Stream);
    void LoadFromHtmlFile(const std::string& Name);
    void LoadFromRtfFile(const std::string& Name);
    // The text model's file, read or written through it; the file's name becomes the text's name.
    void LoadFromFile(const std::string& Name);
    std::string SaveToFile(const std::string& Name);
    // The whole text replaced by the lines.
    void SetLines(TStrings* Strings) { GetSource()->SetLines(Strings); }
    bool GetReadOnly() const { return GetSource()->GetReadOnly(); }
    // One run of imported text (an importer's callback): inserted at the caret in its font and
    // background (-1: the memo colour) where the text keeps attributes; "\r\n" breaks the line.
    void ImportText(TObject* Sender, const std::string& Text, TFont& Font, TColor BackColor);
    // A writer made on a stream, chosen by the caller (ExporterClassOf<THSHTMLExporter>).
    using TExporterClass = std::unique_ptr<THSExporter> (*)(TStream* Stream);
    void ExportToStream(TStream& Stream, TExporterClass ExporterClass) {
        ExportToStreamEx(Stream, ExporterClass, false);
    }
    void ExportToStreamEx(TStream& Stream, TExporterClass ExporterClass, bool SelectionOnly);
    std::string ExportToFile(const std::string& Name, TExporterClass ExporterClass) {
        return ExportToFileEx(Name, ExporterClass, false);
    }
    // The whole document is made first, then written through the one file writer
    // (SaveBytesToFile): a failure leaves the file as it was. Answers what the save kept beside it.
    std::string ExportToFileEx(const std::string& Name, TExporterClass ExporterClass, bool SelectionOnly);
    // One clipboard format copied into the stream (rewound; nothing when the format is absent),
    // and a block of memory put on the clipboard under a format.
    static void GetClipboardBuffer(UINT Format, TStream& Stream);
    static void SetClipboardBuffer(UINT Format, const void* Buffer, size_t Size);

    // --- options and appearance
    TMemoOptions Options() const { return FOptions; }
    void SetOptions(TMemoOptions Value);
    bool HasOption(TMemoOption O) const { return (FOptions & O) != 0; }
    bool UseGlobalOptions() const { return FUseGlobalOptions; }
    virtual void SetUseGlobalOptions(bool Value);
    virtual void LoadGlobalOptions();
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool UseMonoFont() const { return FUseMonoFont; }
    void SetUseMonoFont(bool Value);
    bool ReadOnly() const { return GetSource()->ReadOnly(); }
    void SetReadOnly(bool Value) { GetSource()->SetROnly(Value); }
    bool HideCaret() const { return FHideCaret; }
    void SetHideCaret(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int32_t MarginPos() const { return FMarginPos; }
    void SetMarginPos(int32_t Value);
    int32_t GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int32_t Value);
    int32_t GutterLineIndent() const { return FGutterLineIndent; }
    void SetGutterLineIndent(int32_t Value);
    int32_t LeftIndent() const { return FLeftIndent; }
    void SetLeftIndent(int32_t Value);
    TAlignment LineNumAlign() const { return FLineNumAlign; }
    void SetLineNumAlign(TAlignment Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool HideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool Value);
    int32_t HorzMaxPos() const { return FHorzMaxPos; }
    void SetHorzMaxPos(int32_t Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    void SetTabStops(const std::string& Value) { GetSource()->SetTabStops(Value); }
    TGutterImgsAlign GutterImgsAlign() const { return FGutterImgsAlign; }
    void SetGutterImgsAlign(TGutterImgsAlign Value);

    TColor SelColor() const { return FSelColor; }
    void SetSelColor(TColor Value);
    TColor SelBackColor() const { return FSelBackColor; }
    void SetSelBackColor(TColor Value);
    TColor MatchColor() const { return FMatchColor; }
    void SetMatchColor(TColor Value);
    TColor MatchBackColor() const { return FMatchBackColor; }
    void SetMatchBackColor(TColor Value);
    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor Value);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(TColor Value);
    TColor LineNumColor() const { return FLineNumColor; }
    void SetLineNumColor(TColor Value);
    TColor LineNumBackColor() const { return FLineNumBackColor; }
    void SetLineNumBackColor(TColor Value);
    TColor GutterBackColor() const { return FGutterBackColor; }
    void SetGutterBackColor(TColor Value);
    TColor GutterLineColor() const { return FGutterLineColor; }
    void SetGutterLineColor(TColor Value);
    TColor LineBookmarkColor() const { return FLineBookmarkColor; }
    void SetLineBookmarkColor(TColor Value);

    TBrush& GutterBrush() { return *FGutterBrush; }
    void SetGutterBrush(const TBrush& Value) { FGutterBrush->Assign(Value); }
    TPen& MarginPen() { return *FMarginPen; }
    void SetMarginPen(const TPen& Value);
    TLineSeparator& LineSeparator() { return *FLineSeparator; }
    void SetLineSeparator(TLineSeparator* Value) { FLineSeparator->Assign(Value); }
    TLineHighlight& LineHighlight() { return *FLineHighlight; }
    void SetLineHighlight(TLineHighlight* Value) { FLineHighlight->Assign(Value); }
    TSpecialSymbols& SpecialSymbols() { return *FSpecialSymbols; }
    void SetSpecialSymbols(TSpecialSymbols* Value) { FSpecialSymbols->Assign(Value); }
    TTextStyles& TextStyles() { return *FTextStyles; }
    void SetTextStyles(TTextStyles* Value);
    THSGutterImages& GutterImgs() { return *FGutterImgs; }
    void SetGutterImgs(const THSGutterImages& Value);
    // With moDrawGutter: the gutter (0, 0, real width, client height + 1) cut with Update into
    // Rect; true when something of it is left to paint.
    bool NeedPaintGutter(const RECT& Update, RECT& Rect);
    // The size an image is drawn in: its bitmap's, no higher than the average line height - 1
    // (0 x 0 for an index the images lack).
    void CalcGutterImgSize(int32_t Index, int32_t& Width, int32_t& Height);
    // Pictures or gradients behind the text and behind the gutter.
    TControlBackground& MemoBackground() { return *FMemoBackground; }
    void SetMemoBackground(TControlBackground* Value) { FMemoBackground->Assign(Value); }
    TGutterBackground& GutterBackground() { return *FGutterBackground; }
    void SetGutterBackground(TControlBackground* Value);
    TBitmap& Background() { return FMemoBackground->Background(); }
    void SetBackground(TBitmap& Value) { FMemoBackground->SetBackground(Value); }
    TBkgndOption BkgndOption() const { return FMemoBackground->Option(); }
    void SetBkgndOption(TBkgndOption Value) { FMemoBackground->SetOption(Value); }
    // Looks the style up by name and highlights the line in it until the next change.
    void TempHighlightLineWithStyle(int32_t Line, const std::string& StyleName);
    void ToggleImageAndTextStyle(const std::string& Name);

    // --- metrics and mapping (in client pixels)
    int32_t GetAveLineHeight();
    int32_t GetAveCharWidth();
    void UpdateLineHeight();
    bool IsMemoFontMonoSpaced();
    int32_t GetPaintX();
    int32_t GetRealGutterWidth() const;
    int32_t GetRealLeftIndent();
    int32_t GetLineNumbersLength();
    int32_t GetLineNumbersWidth();
    // Answers whether the width changed; with Rewrap a wrapping memo then wraps its text again and
    // the caret moves with the text.
    bool UpdateLineNumbersWidth(bool Rewrap = true);
    int32_t GetWrapMargin();
    int32_t GetMaxCaretLine();
    int32_t GetMaxCaretLineEx(int32_t Height);
    int32_t GetMaxCaretChar() { return GetMaxCaretCharEx(false); }
    int32_t GetMaxCaretCharEx(bool Whole);
    bool HideLines() const { return HasOption(moHideInvisibleLines) && !FWordWrap; }
    int32_t TextToPixelLine(POINT P);
    int32_t TextToPixelChar(POINT P);
    POINT TextToPixelPoint(POINT P);
    void TextToPixelPoint(POINT P, POINT& Out) { Out = TextToPixelPoint(P); }
    POINT GetCurentPosinPixels() { return TextToPixelPoint(GetCaretPoint()); }
    // Column, counted from the row's start, of client x on a row (a wrapped row with word wrap).
    int32_t PixelToTextChar(int32_t Row, int32_t X, bool Wrapped);
    // A line's text as painted (with special symbols, tabs expanded, as the owner's OnCustomString
    // leaves it) and its colour data when the memo paints colours, without the end symbols; empty
    // for a line that does not exist. Wrapping, the caret and clicks measure this text.
    void GetStrData(int32_t Line, std::string& Text, std::string& ColorS);
    // The same with the end-of-line (or end-of-file) symbol that the painter draws after the text;
    // TextLen is the length of the text before the symbol. Without Colors the colour data stays
    // empty (a monospaced layout needs only the text).
    // Item, when given, is the line's own item, whose colour data is read directly (the source is
    // parsing it).
    void GetPaintedLine(int32_t Line, std::string& Text, std::string& ColorS, int32_t& TextLen,
                        bool Colors = true, const TStringItem* Item = nullptr);
    // Pixel width of Count characters of Text from Start, each in its style's font, and the height
    // of a row that holds them; BaseLine receives that row's base line.
    POINT CalcStringSize(int32_t Line, std::string_view Text, const std::string& ColorS, int32_t Start,
                         int32_t Count, int32_t* BaseLine = nullptr);
    // How many characters of Text from From (before To) fit into Width, each in its style's font;
    // unless WholeOnly, a character more than half of which fits counts too. Used gets their width.
    int32_t SymbolsDrawn(int32_t Line, std::string_view Text, const std::string& ColorS, int32_t From,
                         int32_t To, int32_t Width, bool WholeOnly, int32_t& Used);
    // Width of one blank in the memo's font: the cell of a column past the end of a line.
    int32_t SpaceWidth();
    // Height and base line (ascent) of a whole line as painted: the tallest of its fonts, never
    // lower than the average line. A wrapped row is as high as the fonts on that row.
    int32_t GetRealLineHeight(int32_t Line);
    // The source's line-measurement callback: the line's height, width and base line in pixels
    // into the item's measures, so that the source sees a line change height or width.
    void GetLineHeight(int32_t Line, TStringItem& Item);
    int32_t GetBaseLine(int32_t Line);
    // All rows of a line together.
    int32_t GetWrappedLineHeight(int32_t Line);
    // One row: its line, its characters Start..End (End INT_MAX on the line's last row), its height
    // and base line (0 when all of it stands on the row's top).
    struct TRowInfo {
        int32_t Line = 0, Start = 0, End = INT_MAX;
        bool Last = true;
        int32_t Height = 0, BaseLine = 0;
    };
    // The row of a visible, wrapped row index, and the row that holds a real position.
    TRowInfo RowInfo(int32_t Row);
    TRowInfo RowInfoAt(POINT P);
    // Height of a row (a visible, wrapped row index), its top in client pixels, and the row at a
    // client y with that row's top.
    int32_t RowHeight(int32_t Row);
    int32_t RowTop(int32_t Row);
    int32_t RowAtY(int32_t Y, int32_t& Top);
    // The text position under a point of the client area: a column inside a character of several
    // bytes (a page held as UTF-8 shows each byte) goes to that character's edge nearer to X.
    POINT MouseToTextPoint(int32_t X, int32_t Y, bool LimitToText);
    // P, or the edge of the character around P's column whose pixel lies nearer to X.
    POINT NearestCharEdge(POINT P, int32_t X);
    POINT ConvertMousePos(int32_t X, int32_t Y) { return MouseToTextPoint(X, Y, false); }
    POINT ConvertMousePosEx(int32_t X, int32_t Y, bool LimitToText) {
        return MouseToTextPoint(X, Y, LimitToText);
    }

    // --- measures and conversions (MemoMeasures.cpp)
    // The caret in the window: its column after WinChar and its (wrapped, visible) row after WinLine.
    int32_t GetCaretChar();
    int32_t GetCaretLine();
    // The text position the caret's window column and row stand for (the way back from those two).
    POINT GetRealPoint();
    // Pixels from the row of line From that starts at column Start down to the first row of line
    // To (negative when To lies above), over the rows as they are shown.
    int32_t LineToPixel(int32_t From, int32_t To, int32_t Start = 0);
    // The line shown at client y Y; Y becomes relative to that row's top and RowStart the row's
    // first column.
    int32_t PixelToTextLine(int32_t& Y, int32_t& RowStart);
    // The blank cells that fit between the end of Line's text and the wrap margin on its last row,
    // which starts at column Char; P gets the last position still shown on that row.
    int32_t CalcWrapPos(int32_t Line, int32_t Char, POINT& P);
    // Heights of Line's rows from the one that holds column Start (the one after it with
    // AfterStart), one row alone with OneRow; Start moves to the next row's start (the line's
    // length after its last row) and BaseLine gets the last row's base line.
    int32_t GetWrappedLineHeightEx(int32_t Line, int32_t& Start, int32_t& BaseLine, bool AfterStart,
                                   bool OneRow);
    // The widest of those rows, moving Start the same way.
    int32_t GetWrappedLineWidth(int32_t Line, int32_t& Start, bool OneRow);
    // Width of Count blanks in the font of the style at the text position P.
    int32_t CalcSpacesSize(int32_t Count, POINT P);
    // Width of a line's characters From up to (not including) To, each in its style's font.
    int32_t GetStringSize(int32_t Line, int32_t From, int32_t To);
    int32_t GetRealLineWidth(int32_t Line);
    // The painted text and colours of the row that holds the text position P.
    void GetStrDataEx(POINT P, std::string& Text, std::string& ColorS);
    // Wrapped to real; Exact tells that P's row starts at a break, whose column was added.
    POINT GetRealPositionEx(POINT P, bool& Exact);
    // Wraps the lines up to Line that a conversion is about to read, when they are not yet.
    void CheckLastWrappedLine(int32_t Line) { WrapNear(Line); }
    // The end (1-based, inclusive) of the row of Line that starts at 1-based Pos; Pos becomes the
    // next row's start (the line's length + 1 after its last row).
    int32_t GetWrappedPos(int32_t Line, int32_t& Pos);
    // Breaks of the lines First..Last (their rows less one each).
    int32_t GetWordBreakCount(int32_t First, int32_t Last);
    // Characters of a wrapped row (a visible row index).
    int32_t GetWBStringLength(int32_t Row);

    // --- word wrap
    int32_t WBCount() const { return FWBCount; }
    void WordWrapLines(int32_t First, int32_t Last, bool Force);
    // Ends of the row that starts at 1-based Pos; Pos moves to the next row's start.
    int32_t FindWordBreak(int32_t Line, int32_t& Pos);
    POINT GetWBPosition(POINT P);
    // A position past the end of a line's last row that would stand beyond the wrap margin is
    // shown at the start of the next row; PastMargin tells when that happened.
    POINT GetWBPositionEx(POINT P, int32_t& RowStart, bool& MoreRows, bool* PastMargin = nullptr);
    POINT GetRealPosition(POINT P);
    // Index of the last row. In a large text the lines not wrapped yet count one row each (the
    // rows they get move the window's row numbers, not its text); WrapAllLines wraps them all.
    int32_t GetRealStrCount();
    void WrapAllLines();
    // One more row when the end-of-file symbol is drawn.
    int32_t GetRealStrCountEx();
    const TWordWrapList& WordWrapList() const { return *FWordWrapList; }
    const TLineInfoList& LineInfoList() const { return *FLineInfoList; }
    int32_t CheckVisibleIndex(int32_t Index, bool ToVisible) const;

    // --- painting
    // The text as the rows it is shown in: every row of every line (a line that is not wrapped is
    // one row), tabs expanded. Strings is emptied first.
    void GetWrapLines(TStrings* Strings);
    // The selected text cut the same way: each selected part of a line, as many rows as the line's
    // rows it crosses; a column selection's parts padded to its width. Empty without a selection.
    void GetBlockWrapLines(TStrings* Strings);

    // Paints the visible text, gutter and line numbers into a sink. Without a window the caller
    // passes the rectangle to paint; the memo paints nothing when it has no sink.
    void PaintTo(TMemoDrawSink& Sink, const RECT& UpdateRect);
    // The memo measures with these metrics instead of the font (headless layout and tests).
    void SetFixedMetrics(int32_t CharWidth, int32_t LineHeight);
    void InvalidateLines(int32_t First, int32_t Last, bool ParseOnly = false);
    bool NeedSyntaxPaint() const;
    // Whether the character lies in the source's found rectangle: lines top up to (not including)
    // bottom, characters left up to (not including) right.
    bool InFoundRect(int32_t Line, int32_t Char) const;
    void Refresh() { Invalidate(); }

    // --- scroll bars
    // WithPos: the vertical bar takes the window's top row in the same step.
    void UpdateScrollSize(bool WithPos = false);
    void UpdateScrollPos();
    void UpdateMaxLine(bool Force = false);
    // Pixels per step of the horizontal bar: a character cell, or one pixel when the bar hides
    // itself and measures a wrap margin beyond the window or a proportional text's longest line.
    int32_t CharScrollSize();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // --- caret
    void UpdateCaret();
    bool UpdateCaretMode();
    int32_t GetCaretWidth();
    // The caret's size and how far below its row's top it starts (a smaller font on a taller line).
    void GetCaretSize(int32_t& Width, int32_t& Height, int32_t& BaseOffset);
    // The hint shown while the vertical thumb is dragged (null until the memo makes it).
    THSHint* PopupHint() const { return FPopupHint; }

    // --- mouse (MemoMouse.cpp)
    TMemoMouseState MouseState() const { return FMouseState; }
    // One step of selecting or block dragging towards the last mouse point; the selection timer
    // runs it every 30 ms, so a mouse held outside the window scrolls the text.
    void DoSelTimer();
    // Ends selecting or dragging (the selection stays); CancelDragging also clears it.
    void KillTimer();
    void CancelDragging();
    // Another window took the mouse while its button was down (a box, a menu, a window that
    // captured it): the press, selection or block drag ends as a release would end it, without
    // selecting further and without moving the block, and the capture goes.
    void CancelMouseMode();
    // Whether a double click at the client point pairs with the memo's own last press there.
    bool PairsWithFirstPress(int32_t X, int32_t Y) const;
    // Caret to the client point; a point right of a line's end puts the caret there.
    void SetPosByMouse(int32_t X, int32_t Y);
    bool PosInBlock(int32_t Line, int32_t Char);
    bool CheckMouseOnButton(int32_t X, int32_t Y, int32_t& Line);
    // True when the text position is on a URL (colour byte 12); unless OnlyTest, S gets the URL.
    bool IsUrlUnderPoint(POINT P, std::string& S, bool OnlyTest);
    bool MouseAtHotString(int32_t X, int32_t Y);
    // The word at a client point.
    std::string TextAtMousePoint(POINT P);
    // The gutter image slot under a client point, -1 when none.
    int32_t PointToImageIndex(int32_t X, int32_t Y);
    // The cursor a running block drag shows (crNoDrop over the block, DragCursor elsewhere),
    // crDefault when no drag runs.
    TCursor DragShowCursor() const { return FDragShowCursor; }
    TCustomMemoSource::TWordSelectionType WordSelectionType() const { return FWordSelectionType; }
    void SetWordSelectionType(TCustomMemoSource::TWordSelectionType Value) { FWordSelectionType = Value; }

    // --- context menu (MemoMouse.cpp)
    bool UseDefaultMenu() const { return FUseDefaultMenu; }
    void SetUseDefaultMenu(bool Value) { FUseDefaultMenu = Value; }
    // Undo, -, Cut, Copy, Paste, Delete, -, Select All; made once, owned by the memo.
    TPopupMenu* GetDefaultMenu();
    // With UseDefaultMenu and no PopupMenu: updates the default menu's items and assigns it as
    // PopupMenu; true when it did (the caller sets PopupMenu back to none afterwards).
    bool CheckMenuPopup();
    bool CanPaste();
    // Opens the popup menu for a client point; a negative X means the keyboard (at the caret).
    void ContextMenu(POINT P);
    void UndoClick(TObject* Sender);
    void CutClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    void PasteClick(TObject* Sender);
    void DeleteClick(TObject* Sender);
    void SelectAllClick(TObject* Sender);

    // --- completion list and hint box (MemoPopups.cpp)
    TStrings& PopupItems() { return *FPopupItems; }
    int32_t HintDelay() const { return FHintDelay; }
    void SetHintDelay(int32_t Value) { FHintDelay = Value; }
    TFont& TemplateFont() { return *FTemplateFont; }
    virtual bool ActivatePopupBox(int32_t& Kind);
    virtual bool PopupHintBox();
    bool PopupHintBoxEx(bool Flag);
    void ShowPopupHint(const std::string& Text, POINT ScreenPoint, bool Flag);
    void HidePopupHint();
    void ShowPopupListBox(TStrings& Items) { ShowPopupListBoxEx(Items, false, 0, true); }
    void ShowPopupListBoxEx(TStrings& Items, bool RightAligned, int32_t MaxWidth, bool Sizeable);
    void FreePopupListBox();
    virtual void ClosePopupListBox(WORD Key, TShiftState Shift) {
        (void)Key;
        (void)Shift;
    }
    // The open list (null when none).
    TMemoPopupList* PopupListBox() const { return FPopupList.get(); }
    bool PopupListVisible() const;
    virtual void HintCallBack(TObject* Sender, int32_t Index);
    virtual void InsertHint(const std::string& Text);
    virtual void HintInsert(std::string& S);
    virtual bool DoFindInPopupBox(TStrings* Items, const std::string& Text, int32_t& Index);
    void KillHintTimer();
    POINT HintPos() const { return FHintPos; }

    // --- print settings (MemoPrint.cpp): where a print of this view starts; the print dialog
    // leaves the user's choices here for the next print.
    THSPrintOptions PrintOptions() const { return FPrintOptions; }
    void SetPrintOptions(THSPrintOptions Value) { FPrintOptions = Value; }
    // Left indent on paper, in pixels of the view (a view with moLeftIndent prints its own).
    int32_t PrintIndent() const { return FPrintIndent; }
    void SetPrintIndent(int32_t Value) { FPrintIndent = Value < 0 ? 0 : Value; }
    // The printer's font, used instead of the view's when UsePrinterFont is set.
    TFont& PrinterFont() { return *FPrinterFont; }
    void SetPrinterFont(TFont* Value) { FPrinterFont->Assign(*Value); }
    bool UsePrinterFont() const { return FUsePrinterFont; }
    void SetUsePrinterFont(bool Value) { FUsePrinterFont = Value; }
    // Printing itself is the printing library's, which fills these in when a program registers it
    // (RegisterMemoPrinting); until then they raise EComponentError.
    void Print();
    // Asks for the options in the print dialog (kept for the next print), then prints.
    void PrintWithDialog();
    // The print options form and the progress window, offered to OnCreateDialog; the caller frees them.
    virtual TForm* CreatePrintDialog();
    virtual TForm* CreatePrintProgressDialog();
    // The header or footer text after OnBeforePrint has had its say.
    std::string DoBeforePrint(const std::string& Text, TPrintType Kind);

    // --- pictures of the view (MemoPicture.cpp): what it shows, in a bitmap, a metafile, an image
    // file or on the clipboard. A view without area, or a picture that cannot be made or written,
    // raises EMemoPrintError.
    // Paints the view into the metafile at Width x Height (0: the view's size), the picture moved up
    // by YOffset pixels; Reference is the device whose resolution the metafile takes (nullptr: screen).
    void DrawToMetaFileEx(TMetafile& Metafile, HDC Reference, int YOffset, int Width = 0, int Height = 0);
    void DrawToMetaFile(TMetafile& Metafile, HDC Reference) { DrawToMetaFileEx(Metafile, Reference, 0); }
    // Paints the client area into the bitmap, which takes the client size.
    void DrawToBitmap(TBitmap& Bitmap);
    // The bitmap file's writer may keep a file it finds beside the file under a name of its own:
    // these answer the sentences that name it (TGraphic::SaveToFile), empty when nothing was kept.
    std::string DrawToBMPFile(const std::string& FileName);
    // Enhanced: an enhanced metafile; otherwise a plain (old-style) metafile.
    std::string DrawToEMFWMF(const std::string& FileName, bool Enhanced);
    std::string DrawToFile(const std::string& FileName, THSGraphicsFormat Format);
    // The picture on the clipboard as a device-independent bitmap.
    void DrawBitmapToClipboard();
    // The picture on the clipboard: an enhanced metafile, or a plain one in a METAFILEPICT.
    void DrawMetaFileToClipboard(bool Enhanced);
    void CopyGraphicToClipboard(THSGraphicsFormat Format);

    // --- code templates (MemoPopups.cpp)
    // The templates of the view's text model (its templates type chooses the built-in set).
    TMemoCodeTemplates& CodeTemplates();
    void SetCodeTemplates(TMemoCodeTemplates* Value);
    TStrings& TemplateList() { return *FTemplateList; }
    std::string GetTemplatesType() const;
    void SetTemplatesType(const std::string& Value);
    void ShowCodeTemplates();
    void CodeTemplCallBack(TObject* Sender, int32_t Index);
    virtual void MarkWordOnTemplate();
    virtual void TemplateInsert(TStrings* Strings);

    // --- per-character attributes (MemoAttributes.cpp)
    // Without a parser the memo gets an attribute parser of its own; with one, the attributes are
    // read at the caret or at the selection's start. Setting them formats the selection.
    TMemoAttributes& SelAttributes();
    TMemoAttributes& GetSelAttributes() { return SelAttributes(); }
    void SetSelAttributes(TMemoAttributes* Value);

    void WndProc(TMessage& Message) override;
    // The key-map builder registered as "Default": the memo's own map.
    static void BuildDefaultKeyMap(TObject* Control);
    // After reading from a form: caret at the start, nothing to undo, not modified.
    void Loaded() override;
    // Memo-side view of the source's notification: state gathered in the bracket, changed lines.
    virtual void SourceChanged(TObject* Sender, TMemoStates State, int32_t First, int32_t Last);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateHandleDone() override;
    void DestroyWnd() override;
    // Inserts typed bytes at the caret as typing one character does (overwrite, blocks, style).
    // Brackets is how many update brackets the typing itself opened before this.
    void InsertTyped(const std::string& Text, int32_t Brackets = 0);
    // The memo's window takes characters in Unicode form; see MemoMessages.cpp.
    static LRESULT CALLBACK UnicodeWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    uint16_t FHighSurrogate = 0;
    void Paint() override;
    void InitDefaultKeyMapping() override;
    bool InsertChar(char Ch) override;
    // A typed character the code page lacks (Unicode key input, an input method): UTF-8 where the
    // source's file can carry it (the text goes over to UTF-8 first), else refused with a beep;
    // the source tells its OnOutsideCodePage either way.
    void TypeUnicodeChar(uint32_t CodePoint);
    void KeyPress(char& Key) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual TCustomMemoSource* CreateDefaultMemoSource();
    virtual void StateChanged(TMemoStates State);
    virtual void SelectionChanged();
    virtual void DoMemoScroll(TScrollStyle Style, int32_t Delta);
    virtual void VerticalScroll(int32_t Code);
    virtual void DoGetColorStyle(POINT P, int32_t& Style);
    virtual void DoCustomString(std::string& S, std::string& ColorS);
    virtual void DoGetFontFromStyle(int32_t Style, TFont* Font, TColor& Color);
    // Whether DoCustomString may change a line; a descendant that overrides it answers true, else
    // wrapping measures lines by their stored text.
    virtual bool ChangesPaintedStrings() const { return bool(OnCustomString); }
    virtual bool DoPaintGutter(TMemoDrawSink& Sink, const RECT& Rect, TDrawStates State);
    // A run of text (or the room after a row's text, Text empty) before and after it is painted;
    // answers OnCustomDraw's Handled: true before painting leaves the run to the handler.
    virtual bool CustomDraw(TMemoDrawSink& Sink, const RECT& Rect, const std::string& Text, int32_t Line,
                            int32_t Char, TDrawStates State);
    virtual void DoClickGutter(int32_t Line, int32_t ImageIndex, TShiftState Shift);
    virtual void MemoJumpToUrl(const std::string& Url);
    virtual bool CollapseStateChanging(int32_t Line, bool Collapsed);
    virtual void CollapseStateChanged(int32_t Line, bool Collapsed);

private:
    friend class TMemoPostionStore;
    void SourceNotify(TObject* Sender, int32_t First, int32_t Last);
    void BindSource(TCustomMemoSource* Source, bool Initial);
    void UnbindSource(TCustomMemoSource* Source);
    void InstallViewHandlers(TCustomMemoSource* Source);
    void FontOnChange();
    // The base entry of an attribute parser's table takes the memo's font and colour, so that
    // plain parts of formatted text follow them.
    void AssignAttributeFont();
    void FontChanged() override;
    void ColorChanged() override;
    void EnabledChanged() override;
    // TTextStyleHost
    TFont& HostFont() override { return Font(); }
    TColor HostColor() const override { return Color(); }
    void HostSetTextColors(TColor FontColor, TColor BackColor) override;
    void HostSetSelectionColors(TColor FontColor, TColor BackColor) override;
    void HostSetMatchColors(TColor FontColor, TColor BackColor) override;
    bool HostUseMonoFont() const override { return FUseMonoFont; }
    void HostParserChanged() override;
    void HostStylesUpdated(bool ParserWasChanged) override;
    // Painting pieces (MemoPaint.cpp).
    void PaintGutter(TMemoDrawSink& Sink, const RECT& Update);
    void PaintLineNumbers(TMemoDrawSink& Sink, const RECT& Update);
    void PaintGutterImages(TMemoDrawSink& Sink, const RECT& Update);
    void PaintLeftIndent(TMemoDrawSink& Sink, const RECT& Update);
    void RealPaint(TMemoDrawSink& Sink, const RECT& Update);
    void PaintRow(TMemoDrawSink& Sink, const RECT& Update, int32_t Line, int32_t RowStart, int32_t RowEnd,
                  bool LastRow, std::string_view S, std::string_view ColorS, int32_t Y, int32_t H,
                  int32_t Ascent, int32_t MarginX);
    int32_t StyleAt(std::string_view ColorS, int32_t Index, int32_t Line);
    // Shown characters (MemoShownText.cpp): the line's bytes are painted as characters of the
    // page's own set, not as the program's code page; the characters of its painted text's columns
    // From to To (Known: a column where one begins); the run of columns I to J of them as glyphs
    // (FShownUnits, FShownAdvances), with the room before I that its first glyph begins at.
    bool PaintsShownChars(int32_t Line);
    void ReadShownChars(int32_t Line, std::string_view Painted, int32_t From, int32_t To, int32_t Known,
                        std::vector<TShownChar>& Out);
    int32_t MakeShownRun(const std::vector<TShownChar>& Chars, size_t& Next, std::string_view S, int32_t I,
                         int32_t J, TFont& F, bool Upper);
    // Fills with a colour, or, where the colour is the memo's and a picture is shown, with the picture.
    void FillBack(TMemoDrawSink& Sink, const RECT& R, TColor Color);
    // The part of a row after its text, offered to OnCustomDraw before and after it is filled.
    void FillAfterText(TMemoDrawSink& Sink, const RECT& R, TColor Fill, bool Selected, int32_t Line,
                       int32_t Char);
    void DoBoundsChanged();
    bool UsesColorData() const;
    TFont& RunFont(int32_t Style, bool& Upper);
    // A style of the table drawn in capitals, unless the parser gives the fonts itself.
    bool IsUpperCaseStyle(int32_t Style);
    // A run of such a style as it is shown: as many bytes, never a character of several bytes cut.
    void UpperCaseRun(std::string& Run) const;
    int32_t TextWidth(TFont& Font, const std::string& Text);
    int32_t MeasureChars(int32_t Line, std::string_view Text, const std::string& ColorS, int32_t From,
                         int32_t To);
    // Pixels from a row's start to a column of its line (space cells past the end of the text).
    int32_t RowWidthTo(int32_t Line, int32_t RowStart, int32_t Char);
    int32_t LineMetrics(int32_t Line, int32_t& Ascent);
    // Height of characters From..To of a painted line: the tallest ascent and descent of their
    // fonts and the memo's; Ascent 0 when the line has no colour data (all in the memo's font).
    int32_t RunMetrics(int32_t Line, std::string_view Text, const std::string& ColorS, int32_t From,
                       int32_t To, int32_t& Ascent);
    // FindWordBreak on a line's painted text (Len characters of it wrap); Plain is the line's own
    // text, whose characters decide where words end. Row receives the row's pixel size. CharStart,
    // when given, is a byte of Plain where a character is known to begin, at or before the row;
    // a hard cut moves it on to the character it leaves for the next row.
    int32_t FindWordBreakIn(int32_t Line, std::string_view Text, const std::string& ColorS,
                            std::string_view Plain, int32_t Len, int32_t& Pos, TWBPoint* Row,
                            int32_t* CharStart = nullptr);
    // The break and line-info records of one line whose painted text is longer than a row, from
    // the row that starts at From (a place where a character begins) on.
    void AddLineBreaks(int32_t Line, std::string_view Text, const std::string& ColorS, std::string_view Plain,
                       int32_t Len, int32_t From = 0);
    TRowInfo FillRowInfo(int32_t Index, int32_t Line, int32_t Start);
    void StyleColors(int32_t Style, TFont*& Font, TColor& FontColor, TColor& BackColor);
    TColor CheckReadOnlyColor(TColor Value) const;
    void EnsureBookmarkGlyphs();
    int32_t ClientW();
    int32_t ClientH();
    void UpdateAveSize();
    // The memo's own hint window (scroll hint, popup hint), made on first use.
    THSHint& EnsurePopupHint();
    void DoKillFocus();
    void CreateCaretNow();
    // PageDown (Down) or PageUp.
    void PageMove(bool Down);
    // Index of the character whose size the caret at C takes on a line of Len characters.
    int32_t CaretCharIndex(POINT C, int32_t Len);
    void QuickPaint(int32_t OldChar, int32_t OldLine);
    void ModifyScrollBar(int Kind, int Code, int32_t Pos);
    void MouseWheel(int Delta);
    // Mouse pieces (MemoMouse.cpp).
    void MoveCaretByMouse(POINT Target);
    void SetDragShowCursor(TCursor Value);
    bool DoSetCursor();
    bool WMSetCursor(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    TCustomHSMemo* MemoUnderPoint(int32_t X, int32_t Y);
    void DropOnMemo(TCustomHSMemo& Target, int32_t X, int32_t Y, bool Copy);
    void PopupBoxKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void PopupBoxKeyPress(TObject* Sender, char& Key);
    void CheckWBCount(bool Force);
    // A large text is wrapped where it is asked for (WrapNear, WrapNearRow, WrapView): the lines
    // around a line asked for, and those the window shows. Lines in between count as one row each
    // until then, and the window keeps its top line as the lines above it get their rows.
    void WrapNear(int32_t Line);
    void WrapNearRow(int32_t Row);
    // Returns the rows the lines above the window got (its top row moved down as many).
    int32_t WrapView();
    // Wraps the lines of First..Last not wrapped yet; answers the rows they added above the
    // window's top line, which its top row moved by.
    int32_t WrapGaps(int32_t First, int32_t Last);
    void WrapShifted(int32_t Above);
    // The line of a row by the rows known now, wrapping nothing.
    int32_t KnownLineOfRow(int32_t Row) const;
    // Lays out the rows of lines First..Last (their records made again), nothing else; Kept bytes
    // at the start of a single line are known to be as they were when it was laid out last.
    void LayOutLines(int32_t First, int32_t Last, int32_t Kept = 0);
    bool LayOutLineAfter(int32_t Line, std::string_view Stored, int32_t Kept);
    // Where the rows of a wrapped line after its first begin (character offsets), in order.
    std::vector<int32_t> RowStarts(int32_t Line) const;
    void WordWrapUpdated();
    int32_t GetRealLineIndex(int32_t Row);
    void ClearWrapRange(int32_t First, int32_t Last);
    bool HasFocus();
    int32_t VisibleRows();
    int32_t TextWidthForWrap();
    // Lays the wrapped text out again where the room for it is not what it was laid out for.
    void RewrapForNewWidth();

    TCustomMemoSource* FDefaultSource = nullptr;
    TCustomMemoSource* FMemoSource = nullptr;
    TMemoOptions FOptions = kDefaultMemoOptions;
    bool FUseGlobalOptions = false;
    bool FWordWrap = false;
    bool FUseMonoFont = true;
    // The last paint showed colours the parse from the top has not confirmed yet.
    bool FPaintedProvisionally = false;
    TClipboardType FClipboardType = cbNormal;
    bool FHideCaret = false;
    bool FHideSelection = false;
    int32_t FMarginPos = 80;
    int32_t FGutterWidth = 32;
    int32_t FGutterLineIndent = 0;
    int32_t FLeftIndent = 0;
    TAlignment FLineNumAlign = TAlignment::taRightJustify;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    bool FHideScrollBars = false;
    int32_t FHorzMaxPos = 512;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TGutterImgsAlign FGutterImgsAlign = iaLeft;
    TColor FSelColor = clHighlightText, FSelBackColor = clHighlight;
    TColor FMatchColor = clLime, FMatchBackColor = clWindowText;
    TColor FDisabledColor = clGrayText, FReadOnlyColor = clWindow;
    TColor FLineNumColor = clWindowText, FLineNumBackColor = clWindow;
    TColor FGutterBackColor = clWindow, FGutterLineColor = clGray;
    TColor FLineBookmarkColor = clRed;

    std::unique_ptr<TBrush> FGutterBrush;
    std::unique_ptr<TPen> FMarginPen;
    std::unique_ptr<TLineSeparator> FLineSeparator;
    std::unique_ptr<TLineHighlight> FLineHighlight;
    std::unique_ptr<TSpecialSymbols> FSpecialSymbols;
    std::unique_ptr<TTextStyles> FTextStyles;
    std::unique_ptr<THSGutterImages> FGutterImgs;
    std::unique_ptr<TControlBackground> FMemoBackground;
    std::unique_ptr<TGutterBackground> FGutterBackground;
    // Set for the length of a paint when the memo background shows a picture or gradient.
    bool FPaintPicture = false;
    std::unique_ptr<TMemoPostionStore> FPositionStore;
    // The scroll hint; owned by the memo as a component.
    THSHint* FPopupHint = nullptr;
    std::unique_ptr<TWordWrapList> FWordWrapList;
    std::unique_ptr<TLineInfoList> FLineInfoList;

    int32_t FWinLine = 0;
    int32_t FWinChar = 0;
    int16_t FWheelAccumulator = 0;
    int32_t FAveLineHeight = 0;
    int32_t FAveCharWidth = 0;
    int32_t FFixedCharWidth = 0;
    int32_t FFixedLineHeight = 0;
    int32_t FLineNumDigits = 0;
    int32_t FLineNumWidth = 0;
    int32_t FWBCount = 0;
    TWrappedLines FWrapped;
    // Rows were added by a wrap on demand: the scroll bar learns of them at the next paint.
    bool FWrapRowsChanged = false;
    // The room for the text the last whole wrap laid the rows out for.
    int32_t FWrapWidth = -1;
    bool FLazyWrapping = false;
    // Wraps of the whole text, so that SetSource wraps a new text only when binding did not.
    int32_t FFullWrapCount = 0;
    bool FNavigating = false;
    int32_t FNavX = 0, FNavWinChar = 0;
    bool FNavValid = false;
    // A move other than by rows was asked for; the remembered column goes once the update it came
    // in ends with the caret elsewhere.
    bool FNavAside = false;
    // Set while one of the memo's own vertical caret commands runs.
    bool FRowNavigation = false;
    int32_t FCaretWidth = 0, FCaretHeight = 0, FCaretOffset = 0;
    int32_t FLastCaretLine = -1, FLastCaretChar = -1;
    bool FCaretCreated = false;
    TMemoMouseState FMouseState = msmIdle;
    POINT FMousePoint{0, 0};
    POINT FLastMousePos{-1, -1};
    POINT FSelAnchor{0, 0};
    bool FMoveRight = true;
    bool FWordExtend = false;
    bool FWordAdjusted = false;
    DWORD FDblClickTick = 0;
    POINT FDblClickPoint{0, 0};
    bool FDblClickValid = false;
    bool FPressOnButton = false, FPressOnHotString = false, FPressInGutter = false;
    // Counts the times another window took the mouse, so that a press can tell that one did while
    // it took the focus; the release of a press so ended is no click.
    uint32_t FMouseCancels = 0;
    bool FPressCancelled = false;
    // The last left press the memo read as one, with the button still down: the only kind the
    // platform's double click may pair with; none once a box or the release took the last one.
    struct TFirstPress {
        bool Live = false;
        DWORD Time = 0;
        POINT At{0, 0};
    } FFirstPress;
    TCursor FSavedCursor = 0;
    bool FHandCursor = false;
    TCursor FDragShowCursor = crDefault;
    bool FUseDefaultMenu = true;
    TPopupMenu* FDefaultMenu = nullptr;
    TCustomMemoSource::TWordSelectionType FWordSelectionType = TCustomMemoSource::wsWordOnly;
    std::unique_ptr<TFont> FTemplateFont;
    THSPrintOptions FPrintOptions = kDefaultPrintOptions;
    int32_t FPrintIndent = 0;
    bool FUsePrinterFont = false;
    std::unique_ptr<TFont> FPrinterFont;
    std::unique_ptr<TStringList> FTemplateList;
    std::unique_ptr<TStringList> FPopupItems;
    std::unique_ptr<TMemoPopupList> FPopupList;
    int32_t FHintDelay = 500;
    POINT FHintPos{-1, -1};
    bool FHintTimerOn = false;
    std::unique_ptr<TMemoAttributes> FSelAttributes;
    std::unique_ptr<TAttributeParser> FOwnAttributeParser;
    bool FSavedBlockOptionValid = false;
    TBlockOption FSavedBlockOption = bkBoth;
    bool FRewrapOnParserChange = true;
    std::vector<int32_t> FCharSp;
    std::vector<TShownChar> FShownChars;
    std::wstring FShownUnits;
    std::vector<int> FShownAdvances;
};

// The published form; adds nothing but the class name that forms and other programs see.
class THSMemo : public TCustomHSMemo {
    ZEL_DECLARE_CLASS(THSMemo)
public:
    explicit THSMemo(TComponent* AOwner) : TCustomHSMemo(AOwner) {}
};

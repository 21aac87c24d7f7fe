#pragma once
// The text model of the code editor: lines, caret, selection, undo and redo, bookmarks,
// collapsed regions, colouring through an attached parser, loading and saving. Views never
// change the text themselves; they call the source and get one notification per outermost
// update bracket.

#include <bitset>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/foundation/NotifierList.h"
#include "controls/foundation/SimpleParser.h"
#include "controls/textmodel/ColorResume.h"
#include "controls/textmodel/LineStore.h"
#include "controls/textmodel/MemoPositions.h"
#include "controls/textmodel/MemoSourceTypes.h"
#include "controls/textmodel/SourceStrings.h"
#include "framework/core/Component.h"
#include "controls/textmodel/TabRack.h"
#include "controls/textmodel/TextEncoding.h"
#include "controls/textmodel/UndoList.h"
#include "framework/core/DiskFile.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

class TCustomMemoSource;
class TMemoCodeTemplates;
class TSearchOptions;
class TStream;
class TCustomForm;
class TForm;
struct TLoadedLines;

// Offered every dialog a source or a view makes, before it is shown (to change or disable parts of it).
using TCreateDialogEvent = std::function<void(TObject* Sender, TForm* Dialog)>;

class TCustomMemoSource : public TComponent {
    ZEL_DECLARE_CLASS(TCustomMemoSource)
public:
    using TNavigateHandler = std::function<void(int32_t& lineDelta, int32_t& charDelta)>;
    using TLineMeasureHandler = std::function<void(int32_t line, TStringItem& item)>;
    using TAfterParseHandler =
        std::function<void(int32_t line, const std::string& text, std::string& colorData)>;
    using TGetBackupNameEvent =
        std::function<void(TCustomMemoSource& sender, const std::string& fileName, std::string& backupName)>;

    explicit TCustomMemoSource(TComponent* owner = nullptr);
    ~TCustomMemoSource() override;

    static const std::vector<TCustomMemoSource*>& MemoSources();
    // Typing mode and the kind of the last clipboard selection: one of each for all sources.
    enum TClipSelection : uint8_t { cfStreamSel, cfBlockSel };
    static bool GetOverwrite() { return SharedOverwrite(); }
    static void SetOverwrite(bool value) { SharedOverwrite() = value; }
    static TClipSelection ClipSelection() { return SharedClipSelection(); }
    static void SetClipSelToStream() { SharedClipSelection() = cfStreamSel; }
    // The one search-options object all sources share, and a copy of `options` into it (none: unchanged).
    static TSearchOptions* GetSearchOptions();
    static void SetSearchOptions(TSearchOptions* options);

    // The source's own code templates and the name of the set they were filled from ("None" until
    // one is chosen). A name that no registered set carries changes nothing.
    const std::string& TemplatesType() const { return FTemplatesType; }
    void SetTemplatesType(const std::string& name);
    TMemoCodeTemplates* CodeTemplates() const { return FCodeTemplates.get(); }
    // Copies `value` into the source's own collection; raises EPropertyError for anything that is
    // not a collection of code templates.
    void SetCodeTemplates(TPersistent* value);
    bool GetUseGlobalOptions() const { return FUseGlobalOptions; }
    // Switching it on loads the shared options at once.
    virtual void SetUseGlobalOptions(bool value);
    // Takes the shared editing options (GlobalMemoSourceOptions).
    void LoadGlobalOptions();

    // --- find, replace and go-to dialogs, made by the dialogs library above this one, which fills
    // these in when a program registers it (RegisterSourceDialogs); until then they raise
    // EComponentError. A source class may override the makers (to add help, another layout).
    // Every dialog made is offered to OnCreateDialog before it is shown.
    TCreateDialogEvent OnCreateDialog;
    virtual TCustomForm* CreateSearchDialog();
    // Nil for a read-only source.
    virtual TCustomForm* CreateReplaceDialog();
    // Nil when the code editor's layer has registered no window.
    virtual TCustomForm* CreateNotModalSearchDialog();
    virtual void ShowSearchDialog();
    virtual void ShowReplaceDialog();
    virtual void ShowGoToLineDialog();
    // With modal dialogs off: shows the shared window on page (0 Find, 1 Replace, 2 Go To) and
    // answers true; false when the modal forms are in use.
    bool CheckNotModalSearchRepl(int32_t page);
    // The word at the caret becomes the text to find (with soFindTextAtCursor); the scope is the
    // selection when the caret lies in or at the edge of one.
    void SmartSearchOptions();

    // --- notifications and update brackets
    // Views register a method (sender, first changed line, last changed line). With `initial` the
    // new view gets one full notification at once. A view that is a component is also told, through
    // its Notification, when the source goes.
    void RegisterNotifier(const THSNotifyEvent& method, bool initial);
    void UnregisterNotifier(const THSNotifyEvent& method);
    // The view that installed the navigation and line-measure handlers; cleared when it goes.
    TComponent* ActiveView = nullptr;
    void BeginUpdate(uint8_t reason);
    void BeginSafeUpdate(uint8_t reason);
    virtual void EndUpdate();
    void UpdateChanged(int32_t first, int32_t last);
    void UpdateChangedLines(int32_t first, int32_t last);
    void UpdateSavedPos();
    uint16_t MemoState = 0;
    int32_t UpdateCount() const { return FUpdateCount; }

    // --- properties
    TStringsOptions Options() const { return FOptions; }
    void SetOptions(TStringsOptions value);
    bool HasOption(TStringsOption o) const { return (FOptions & o) != 0; }
    const std::string& TabStops() const { return FTabs.TabStops(); }
    void SetTabStops(const std::string& value);
    const TTabRack& Tabs() const { return FTabs; }
    int32_t SpacesInTab() const { return FSpacesInTab; }
    void SetSpacesInTab(int32_t n) { FSpacesInTab = (n >= 1 && n <= 10) ? n : 8; }
    int32_t BlockIndent() const { return FBlockIndent; }
    void SetBlockIndent(int32_t n) { FBlockIndent = n < 0 ? 0 : n; }
    bool ReadOnly() const { return FReadOnly; }
    void SetROnly(bool value);
    // Read-only too is a page whose characters are not told by their bytes (UntoldCharset): an
    // edit would go in between the bytes of its characters, or change what they stand for.
    virtual bool GetReadOnly() const { return FReadOnly || !FFileEncoding.UntoldCharset.empty(); }
    TOutFormatType OutFormat() const { return FOutFormat; }
    // Choosing a format explicitly also drops the line ends remembered from a mixed file.
    void SetOutFormat(TOutFormatType value);
    bool KeepTrailingBlanks = false;
    TBlockOption BlockOption() const { return FBlockOption; }
    void SetBlockOption(TBlockOption value);
    const std::string& ObjectName() const { return FObjectName; }
    virtual bool ChangeObjectName(const std::string& name);
    // The name printing and export put over the text; a file name after load and save.
    virtual void SetObjectName(const std::string& name) { ChangeObjectName(name); }
    // File part of the object name without its extension.
    std::string GetShortObjectName() const;

    // --- lines
    TInternalStrings& Strings() { return FStrings; }
    const TInternalStrings& Strings() const { return FStrings; }
    TExternalStrings& Lines() { return FLines; }
    TStrings* GetLinesProp() const { return const_cast<TExternalStrings*>(&FLines); }
    void SetLines(TStrings* list) { FLines.Assign(list); }
    // After streaming: an unmodified text with the caret at its start and nothing to undo.
    void Loaded() override;
    TSelectionStrings& Selection() { return FSelection; }
    int32_t GetStrCount() const { return FStrings.GetCount(); }
    TStringItem* GetStringItem(int32_t line) const { return FStrings.Item(line); }
    // The line's display text, zero-terminated; valid until the next call (empty outside the text).
    const char* GetStrAddr(int32_t line) {
        FStrAddrText = FStrings.Get(line);
        return FStrAddrText.c_str();
    }
    bool GetLineReadOnly(int32_t line) const;
    void SetLineReadOnly(int32_t line, bool value);
    bool GetImageBit(int32_t line, int32_t bit) const;
    void SetImageBit(int32_t line, int32_t bit, bool value);
    uint8_t GetLineTextStyle(int32_t line) const;
    void SetLineTextStyle(int32_t line, uint8_t style);
    bool SetLineState(int32_t first, int32_t last, uint8_t stateBit, bool value);

    // --- caret and selection
    const TPosition& Caret() const { return FCaret; }
    const TPosition& BlockBegin() const { return FBlockBegin; }
    const TPosition& BlockEnd() const { return FBlockEnd; }
    int32_t GetCurChar() const { return FCaret.Char; }
    int32_t GetCurLine() const { return FCaret.Line; }
    // The caret as it stood when the outermost update began.
    TPosition GetOldPosition() const { return FStartCaret; }
    void GetCaretPoint(TMemoPoint& p) const { p = {FCaret.Char, FCaret.Line}; }
    TSelectionType SelectionType() const { return FSelectionType; }
    void SetSelectionType(TSelectionType t);
    void SetSelectionRect(const TMemoRect& r);
    // Block begin as (Left, Top), block end as (Right, Bottom); SelectionType says whether the
    // block is a selection at all.
    void GetSelectionRect(TMemoRect& r) const {
        r = {FBlockBegin.Char, FBlockBegin.Line, FBlockEnd.Char, FBlockEnd.Line};
    }
    // Where the last search found its text; cleared by every outermost bracket.
    const TMemoRect& FoundRect() const { return FFoundRect; }
    void SetFoundRect(const TMemoRect& r);
    // Number of replacements the last replace command made.
    int32_t ReplacementCount = 0;
    void ClearSelection() { SetSelectionType(stNotSelected); }
    // Whether a block of the type is empty: one whose start does not lie before its end.
    bool IsBlockEmpty(TSelectionType type) const;
    bool IsBlockEmpty() const { return IsBlockEmpty(FSelectionType); }
    virtual void CheckSelectionType(TSelectionType& t);
    TPosition* CopyPosition(const TPosition& p);
    void RestorePosition(TPosition* copy);
    void FreePosition(TPosition* copy);

    // --- shift-marking: the block follows the caret
    void UnivMark(const std::function<void()>& move, TSelectionType selType);
    bool IsValidBlockPos(int32_t chr, int32_t line) const;
    void MarkLeft();
    void MarkRight();
    void MarkUp();
    void MarkDown();
    void MarkColLeft();
    void MarkColRight();
    void MarkColUp();
    void MarkColDown();
    void MarkBriefRight();
    void MarkBriefColRight();

    // --- words
    const std::string& Delimeters() const { return FDelimeters; }
    void SetDelimeters(const std::string& text);
    // True when the character at 1-based `index` of `s` (a line of this source) is a word delimiter
    // (or lies outside `s`). A byte inside a character of several bytes is none: the trail byte of
    // a double-byte character may be the byte of "{" or "\\".
    bool InDelimSet(std::string_view s, int32_t index) const {
        return index < 1 || index > int32_t(s.size()) ||
               (FDelimSet[uint8_t(s[size_t(index - 1)])] && !InsideCharacter(s, index - 1));
    }
    std::string GetTextAt(int32_t chr, int32_t line) const;
    std::string GetTextAtCursor() const { return GetTextAt(FCaret.Char, FCaret.Line); }
    std::string CorrectTextAt(int32_t chr, int32_t line) const;

    // --- justify: widens the gaps between words so the text reaches `width`
    static std::string ExpandString(const std::string& s, int32_t width);
    static void ExpandStrings(std::vector<std::string>& list, int32_t width);

    // Asks the view's navigation handler for the indent of a new line.
    int32_t GetMemoIndent(int32_t indent);
    bool IndentMode() const { return FIndentMode; }

    // Inserts text that may hold line ends at the caret and leaves the caret after it. Like every
    // edit of the source it takes text in the form the source holds it (FileEncoding): code-page
    // text from elsewhere goes through HeldFormOfProgramText first.
    void InsertText(const std::string& text);
    // Inserts lines at the caret, each with its colour bytes where `colorLines` has them (missing
    // ones are plain text), and leaves the caret after them.
    void InsertLines(const std::vector<std::string>& lines, const std::vector<std::string>& colorLines);

    // A line shown in another style until the next change of the source.
    void TempHighlightLine(int32_t line, uint8_t style);
    virtual void TempUnhighlightLine();

    // --- undo
    bool AllowUndo() const { return FAllowUndo; }
    void SetAllowUndo(bool value);
    int32_t UndoLimit() const { return FUndoLimit; }
    void SetUndoLimit(int32_t n);
    // Exchanges the roles of the undo and redo lists (Redo runs Undo between two swaps).
    void SwapUndoRedoLists() { FSwapped = !FSwapped; }
    // The index of the last record below `Limit` (clipped to the current undo list) that edits the
    // text, passing over caret moves and colour updates; -1 when there is none.
    int32_t FindModifiedRecord(int32_t Limit) const;
    bool UndoAvailable() const { return !CurrentUndoList().Empty(); }
    bool RedoAvailable() const { return !CurrentRedoList().Empty(); }
    void Undo();
    void Redo();
    void BeginUndoBlock() { ++FUndoBlockCount; }
    void EndUndoBlock();
    void ClearUndoBuffer();
    void ClearRedoBuffer() { CurrentRedoList().Clear(); }
    // Takes on a copy of Other's undo and redo steps and its changed state, for a source that holds
    // the same text as Other: a record that takes another's place keeps what the user can take back.
    void CopyHistoryFrom(const TCustomMemoSource& Other);
    bool Modified() const { return FModified; }
    void SetModified(bool value);
    void CheckModified(bool value) { SafeCheckModified(value, true); }
    bool IsSourceModified() const;
    const TUndoList& UndoList() const { return FUndoList; }
    const TUndoList& RedoList() const { return FRedoList; }

    // --- primitives
    virtual void Navigate(int32_t lineDelta, int32_t charDelta);
    virtual bool Insert(const std::string& text);
    int32_t InsertEx(const std::string& text, const std::string& colorData);
    virtual void BreakLine();
    virtual void JoinLines();
    virtual void DeleteRight(int32_t count);
    // Breaks the caret's line at the caret and puts `first` before the break and `lines` after it,
    // the part after the caret following the last of them, as one edit that moves no line of the
    // text (a large paste costs what loading its text costs). The caret stays; the answer is the
    // width of the last line's new part. Colour data that is data, not made by parsing, does not
    // take this way. `lines` is left empty.
    int32_t InsertLinesAtCaret(std::string first, TInternalStrings& lines);
    // Takes out the text from the caret through `lineBreaks` line breaks and the first `lastCount`
    // characters after the last of them, as one edit.
    void DeleteLinesAtCaret(int32_t lineBreaks, int32_t lastCount);
    void DiscardTrailingTabs(bool byDelete);
    // A text that is one empty line becomes no lines at all.
    void DeleteLastEmptyLine();
    bool AfterLastLine() const { return FCaret.Line >= GetStrCount(); }
    bool ReadOnlyLine() const { return GetReadOnly() || GetLineReadOnly(FCaret.Line); }
    bool ReadOnlyNextLine() const { return GetReadOnly() || GetLineReadOnly(FCaret.Line + 1); }

    // --- caret movement
    void CursorUp() { Navigate(-1, 0); }
    void CursorDown() { Navigate(1, 0); }
    void CursorLeft();
    void CursorRight();
    void TabCursorLeft();
    void TabCursorRight();
    void JumpTo(int32_t chr, int32_t line);
    void JumpToChar(int32_t chr) { JumpTo(chr, FCaret.Line); }
    void JumpToLine(int32_t line) { JumpTo(FCaret.Char, line); }
    void JumpToFileBegin() { JumpTo(0, 0); }
    void JumpToFileEnd();
    void JumpToLineBegin() { JumpTo(0, FCaret.Line); }
    void JumpToLineEnd();
    void ResetPositions();
    std::string GetSpecialString(int32_t line, bool special, char tabChar, char spaceChar) const;

    // --- tabs
    std::string ExpandTabString(const std::string& s) const { return FTabs.Expand(s); }
    int32_t GetRealTabIndex(std::string_view s, int32_t col) const { return FTabs.RealIndex(s, col); }
    int32_t GetRelativeTabIndex(std::string_view s, int32_t index) const {
        return FTabs.RelativeIndex(s, index);
    }
    bool GetTabDelta(int32_t chr, int32_t line, int32_t& delta, bool forward) const;
    // Replaces the tab at 1-based `pos` of `s` by `ch` up to its tab stop; `tabIndex` is the index of
    // the first stop the tab may reach and is left at the stop it reached. Returns the number of
    // characters put in; 0, with `s` unchanged, when there is no tab at `pos`.
    int32_t ChangeTabStringEx(std::string& s, int32_t pos, char ch, int32_t& tabIndex) const;
    int32_t ChangeTabString(std::string& s, int32_t pos, int32_t& tabIndex) const {
        return ChangeTabStringEx(s, pos, ' ', tabIndex);
    }
    // Expands every tab of `s` in place: the line store's get-string handler, called for every line
    // a view reads.
    void CheckForTabs(TObject*, std::string& s) const {
        if (TextRoutines::HasTab(s))
            s = FTabs.Expand(s);
    }
    // A display column of `s` in, the index of its stored character out.
    void ChangeTabIndex(std::string_view s, int32_t& index) const { index = FTabs.RealIndex(s, index); }

    // --- bookmarks and collapsed blocks
    TMemoBookMarkList& BookMarks() { return FBookMarks; }
    TVisibleLinesList& VisibleLines() { return FVisibleLines; }
    // False for a line marked hidden, also when the block around it is expanded.
    bool GetLineVisible(int32_t line) const;
    // False only for a line that a collapsed block hides from view now.
    bool GetRealLineVisible(int32_t line) const { return FVisibleLines.GetLineVisible(line); }
    int32_t RealToVisibleIndex(int32_t real) const { return FVisibleLines.RealToVisibleIndex(real); }
    int32_t VisibleToRealIndex(int32_t visible) const { return FVisibleLines.VisibleToRealIndex(visible); }
    TCollapseState GetCollapseState(int32_t line) const;
    void SetCollapseState(int32_t line, TCollapseState state);
    void SetLineVisible(int32_t line, bool visible);
    void ExpandPrevLine(int32_t line);
    // Shows or hides the hidden lines below `line` as its collapse state says.
    void CheckCollapsed(int32_t line);

    // --- colouring
    TSimpleParser* SyntaxParser() const { return FParser; }
    void SetSyntaxParser(TSimpleParser* parser);
    // The method registered with the attached parser.
    virtual void ParserOnChange(TObject* sender, int32_t a, int32_t b);
    bool StoreColorData() const { return FParser && FParser->StoreColorData(); }
    // Puts `bytes` into the stored colour data of `line` from 1-based `pos`, as one undoable change
    // (a parser whose colours are data, not computed from the text, formats text this way).
    void ReplaceColorData(int32_t line, int32_t pos, const std::string& bytes);
    void ParseStrings(int32_t first, int32_t last, bool force);
    void ParseToString(int32_t line, bool force);
    // Colours the lines first..last for a view that shows them now. Lines far below the last one
    // parsed would have every line above them parsed first: instead the lines between get their
    // states only, a slice at each call, and the shown lines are coloured from a state taken a
    // little above them. False while their colours may still differ from those a parse from the
    // top gives: the view asks again (its next paint) until the answer is true.
    bool ParseForView(int32_t first, int32_t last);
    // The reference stays valid until the text or its colours change.
    const std::string& GetColorData(int32_t line);
    // The colour data with one byte per displayed column: a tab's byte is repeated over its expansion.
    std::string GetStoredColorData(int32_t line);
    bool UpdateString(int32_t line, int32_t keptBefore = 0);
    void ParserChanged();
    uint8_t GetAttr(int32_t chr, int32_t line);
    int32_t GetMaxLen(int32_t line);
    void ReCalculateMaxLine();
    void UpdateMaxLine();
    int32_t MaxLineIndex() const { return FMaxLineIndex; }
    int32_t MaxLineLength() const { return FMaxLineLength; }
    // Whether UpdateMaxLine switched the tracking of the longest line on.
    bool MaxLineTracked() const { return FMaxLineEnabled; }
    int32_t FirstUnparsedLine() const { return FFirstUnparsed; }
    // Bytes at the start of `line` that the update being told of left as they were, when it changed
    // that line alone, by typing; 0 otherwise.
    int32_t UnchangedBefore(int32_t line) const { return line == FEditedLine ? FEditedFrom : 0; }
    int32_t InitialParserState = 0;
    int32_t CarriedStyle = -1;
    bool CarriedStyleFresh = false;
    bool ImportFlag = false;

    // --- loading and saving
    void LoadFromFile(const std::string& fileName) { DoLoadFromFile(fileName); }
    void QuickLoadFromFile(const std::string& fileName) { DoLoadFromFile(fileName); }
    void LoadFromString(const std::string& data);
    // Takes lines cut beforehand (see TextLoading.h) as a load of their text; `lines` is left empty.
    void LoadLines(TLoadedLines& lines);
    // Streams carry a file's bytes: they are decoded and encoded as files are (TextEncoding.h).
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const { stream.WriteString(SaveToFileData()); }
    void LoadFromStrings(const std::vector<std::string>& list);
    // True when the last load had to change the text (tabs converted, trailing blanks cut). The
    // load still leaves the source unmodified: nothing was edited, so closing asks nothing.
    bool LoadAltered() const { return FLoadAltered; }
    // Whether the last written line ends with a line end. A load sets it from the file; until then
    // it follows the format (none after the last line for ofWindows, one otherwise).
    enum TFinalLineEnd : uint8_t { fleAuto, fleYes, fleNo };
    TFinalLineEnd FinalLineEnd = fleAuto;
    // Whether a save writes a line end after the last line, which no line of the text shows.
    bool WritesFinalLineEnd() const;
    // Refuses a read-only file. An existing file is written in place, keeping its attributes and
    // links (see SafeSave.h): a whole copy of its previous text stands beside it until it holds the
    // new text whole, which the next open puts back after a cut. With soCreateBackups the previous
    // text replaces the backup. A failure leaves the file and its backup as they were, or says where
    // each text is, and why. Saved, it gives the sentences naming what the settling of an earlier
    // cut save kept beside the file (the caller tells the user), or nothing.
    std::string SaveToFile(const std::string& fileName);
    // The text as the source holds it (code-page characters, or UTF-8 bytes; see FileEncoding).
    std::string SaveToString() const;
    // The text as its file's bytes.
    std::string SaveToFileData() const;
    // The same handed to Put a piece at a time (pieces of about a megabyte that end at a line's
    // end), until Put answers false (false then): a long text is never made whole.
    bool PutFileData(const std::function<bool(const char* Data, size_t Size)>& Put) const;
    // How the text was decoded from its file, and so how it is written back. Every load sets it;
    // a text not loaded from a file is code-page text.
    const TFileEncoding& FileEncoding() const { return FFileEncoding; }
    void SetFileEncoding(const TFileEncoding& encoding) { FFileEncoding = encoding; }
    // The length and last-write time of the file the text was last read from (before its bytes)
    // or saved to (once the save's bytes were in place), taken through the reader's or the save's
    // own hold on the file, so that another program's write just after is a change on disk, never
    // taken for the source's own. Unknown after a load of text that is no file's and after a
    // failed save.
    const TFileStamp& FileStamp() const { return FFileStamp; }
    // The text is read from no file (a new document): while it is empty and held in the code
    // page, a text coming in that declares its character set in its head (a whole page pasted or
    // dropped) first gives it that set's form, where this source can hold it (FormOfCharset), as
    // part of the same undo step; so it takes and saves the page's characters in the set the page
    // names. Every load ends it.
    void SetFormFollowsText(bool value) { FFormFollowsText = value; }
    bool FormFollowsText() const { return FFormFollowsText; }
    // Text held as code-page characters for a file of a Unicode form goes over to UTF-8 bytes, so
    // that a character the code page lacks can go in; positions move with their characters, and
    // undo brings the code-page form back. The file's bytes stay as they were. False, changing
    // nothing, when the file cannot carry such characters or the text is held so already.
    bool HoldTextAsUtf8();
    // How text came that a source could not take as it was (see HeldFormOf).
    enum TTextArrival : uint8_t { taPasted, taDropped, taTyped, taInserted, taReplaced, taSought };
    // Text from another program (through the clipboard), from another document or from the
    // keyboard, in the form this source holds its text. A character the held code page lacks
    // makes the text of a Unicode file go over to UTF-8 first, inside the caller's update bracket,
    // so that one undo takes back both; the text of a code-page file refuses the whole text
    // instead: false, with a beep, and nothing changed. Either way OnOutsideCodePage is told, with
    // that character.
    bool HeldFormOf(const std::wstring& text, std::string& held, TTextArrival arrival);
    // The same for a text already found lacking `missing` (its first character this source cannot
    // hold): `take` is what takes it once it is held as UTF-8.
    bool HoldOtherwise(uint32_t missing, TTextArrival arrival, const std::function<bool()>& take);
    // Lines of text held in the form `from` in the form this source holds its text, as above.
    bool HeldFormOf(const TFileEncoding& from, std::vector<std::string>& lines, TTextArrival arrival);
    // The program's own code-page text (a date, a tag, a completion, an import, a replacement) in
    // the form this source holds it. Every such text goes in through here: where a double-byte
    // page lacks one of its characters the whole text is refused as a typed one is, false with a
    // beep and OnOutsideCodePage told, and nothing changed.
    bool HeldFormOfProgramText(const std::string& codePageText, std::string& held, TTextArrival arrival);
    std::function<void(TCustomMemoSource& sender, uint32_t codePoint, bool taken, TTextArrival arrival)>
        OnOutsideCodePage;
    // Where the character at display column `col` of a line begins and ends (end excluded). In
    // text held as UTF-8 a character of several bytes takes as many columns, and no position may
    // stand inside it; a column of a tab's expansion, past the line's end or off the text is a
    // place of its own (begin `col`, end `col` + 1). See HeldForm.h.
    // `known`: a column at or before `col` where a character is known to begin.
    void CharBounds(int32_t line, int32_t col, int32_t& begin, int32_t& end, int32_t known = 0) const;
    // `col` where a character begins there, else the end (forward) or the start of the character
    // that covers it.
    int32_t CharEdge(int32_t line, int32_t col, bool forward, int32_t known = 0) const;
    // Widens the columns [from, to) of a line to whole characters.
    void WholeChars(int32_t line, int32_t& from, int32_t& to) const;
    // The byte at `index` (from 0) of a line's text is not the first of its character.
    bool InsideCharacter(std::string_view s, int32_t index) const;
    virtual std::string GetBackupName(const std::string& fileName);
    TGetBackupNameEvent OnGetBackupName;
    // Asked for every selection kind a command asks for, after BlockOption has had its say.
    std::function<void(TCustomMemoSource& sender, TSelectionType& type)> OnGetSelectionType;

    // Handlers a view installs.
    TNavigateHandler NavigateHandler;
    TLineMeasureHandler LineMeasureHandler;
    TAfterParseHandler AfterParseHandler;
    bool ForcedMove = false;
    bool Reveal = false;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    virtual void DoLoadFromFile(const std::string& fileName);
    virtual std::string DoSaveToFile(const std::string& fileName);
    virtual void AfterParse(int32_t line, const std::string& text, std::string& colorData);

private:
    static bool& SharedOverwrite() {
        static bool value = false;
        return value;
    }
    static TClipSelection& SharedClipSelection() {
        static TClipSelection value = cfStreamSel;
        return value;
    }
    friend class TExternalStrings;
    friend class TSelectionStrings;

public:
    // Puts `src` into `dest` at 1-based `pos`, recording the bytes it replaces for undo.
    void MoveColorData(const std::string& src, std::string& dest, int32_t pos, int32_t line);
    // Records the colour data `old` that stood at `pos` of `line` (only while undo is allowed).
    void ColorDataChanged(const std::string& old, int32_t line, int32_t pos);
    // The undo and redo lists, exchanged while a redo runs.
    TUndoList& CurrentUndoList() { return FSwapped ? FRedoList : FUndoList; }
    TUndoList& CurrentRedoList() { return FSwapped ? FUndoList : FRedoList; }
    const TUndoList& CurrentUndoList() const { return FSwapped ? FRedoList : FUndoList; }
    const TUndoList& CurrentRedoList() const { return FSwapped ? FUndoList : FRedoList; }
    // A new record of the operation on the current undo list; null while undo is off.
    TUndoRecord* CreateNewUndoRecord(TStringsOperation op);
    // Calls every registered notifier with this source and the changed lines.
    void NotifyEvents(int32_t first, int32_t last);

private:
    void CheckUndoLimit();
    // False when the record cannot be replayed on the text as it stands; the records below it
    // must not be replayed either.
    bool ReplayRecord(const TUndoRecord& rec);
    void SafeCheckModified(bool value, bool notify);
    // A change that leaves no undo record (through Lines, loading) still gives the text a new identity.
    void TextChangedOutsideUndo() { FTextState = ++FStateCounter; }

    // Moves the tracked positions with an edit at the caret: `delta` columns, and for the edits of
    // whole lines `lines` line breaks.
    void UpdatePositions(TStringsOperation op, int32_t delta, int32_t lines = 0);
    // After an insertion or deletion at the caret of a line with a tab after it: the places right
    // of the caret on that line are mapped through the bytes they stand at, as the tab's width may
    // change by another amount than the text's (`column` gives a place's new column).
    void UpdatePositionsOnLine(const std::function<int32_t(int32_t)>& column);
    // Where the place (line, chr) goes when whole lines go in at (atLine, atChar) (soInsertLines:
    // `lines` line breaks, the last line's new part `width` columns wide; a place at atLine from
    // atChar on moves with the text after it when `right`) or come out (soDeleteLines: through
    // `lines` line breaks and `width` columns of the last line). Other edits move nothing here.
    static void MoveOverLines(TStringsOperation op, int32_t atLine, int32_t atChar, int32_t width,
                              int32_t lines, bool right, int32_t& line, int32_t& chr);
    void MarkBlockLines(int32_t fromLine, int32_t toLine);
    void CheckStringItem(TStringItem& item) const;
    // The text with its tabs as blanks to the next stop of FSpacesInTab.
    std::string ExpandTabsOnLoad(std::string_view s) const;
    // Blanks for every tab of a text whose first character will stand at display column
    // `column`, each reaching the tab stop in use, so the text stays where the view showed it.
    void ExpandTabsAsShown(std::string& s, int32_t column = 0) const;
    void MarkUrls(int32_t line, const std::string& text, std::string& colorData);
    // Parses the lines first..last from `state`, leaving alone those already parsed from it.
    void ParseRange(int32_t first, int32_t last, int32_t state);
    bool ResumeColoring(int32_t line, int32_t state, int32_t keptBefore);
    // A line coloured to the end: its end state, the last line whose end changed, and its measure.
    void LineColored(int32_t line, TStringItem& item, int32_t endState);
    // The lines' parser states only, from the first unparsed line on through `last`.
    void ParseStates(int32_t last);
    void LineLengthChanged(int32_t line, bool endStateChanged, int32_t columns = -1);
    void LinesDeletedFromStore(int32_t line);
    void StoreLoadedText(TLoadedLines& lines);
    // A paste of several lines at the caret as one edit of the whole lines (InsertLinesAtCaret);
    // false, with nothing done, where the caret first needs blanks put in (beyond its line's end,
    // inside a tab's blanks).
    bool PasteLinesAtCaret(TLoadedLines& pasted);
    // False, changing nothing, when text held as UTF-8 holds what code-page text cannot.
    bool ChangeHeldForm(bool toUtf8);
    // The form a new, empty text takes from what comes into it (SetFormFollowsText); the change
    // is recorded, and undo gives the text its form before it.
    void TakeFormDeclaredBy(std::wstring_view text);
    void ChangeFileForm(TFileEncoding form);
    // A stream block's ends go out to whole characters (HeldForm.cpp).
    void KeepBlockOnCharacters();
    void ChangeBlockCase(uint8_t reason, TCaseChange change);

    TInternalStrings FStrings;
    TExternalStrings FLines{*this};
    TSelectionStrings FSelection{*this};
    std::string FDelimeters;
    std::bitset<256> FDelimSet;
    bool FIndentMode = false;
    int32_t FTempLine = 0;
    uint8_t FTempStyle = 0;
    TTabRack FTabs;
    TStringsOptions FOptions = kDefaultStringsOptions;
    int32_t FSpacesInTab = 8;
    int32_t FBlockIndent = 1;
    bool FReadOnly = false;
    TOutFormatType FOutFormat = ofWindows;
    TBlockOption FBlockOption = bkBoth;
    std::string FObjectName, FPrevObjectName;

    TNotifierList FNotifiers;
    bool FDestroying = false;
    std::unique_ptr<TMemoCodeTemplates> FCodeTemplates;
    std::string FTemplatesType = "None";
    bool FUseGlobalOptions = false;

    // Update bracket.
    int32_t FUpdateCount = 0;
    uint8_t FReason = 0;
    int32_t FFirstChanged = INT_MAX, FLastChanged = -INT_MAX;
    int32_t FStartCount = 0;
    bool FStartModified = false;
    TPosition FStartCaret, FStartBlockBegin, FStartBlockEnd;
    TSelectionType FStartSelectionType = stNotSelected;
    TMemoRect FFoundRect, FStartFoundRect;
    int32_t FLastReparsed = -1;
    bool FSafeSaved = false;
    bool FBookmarkJump = false;
    TSelectionType FSafeSelectionType = stNotSelected;
    TPosition FSafeBlockBegin, FSafeBlockEnd, FSafeCaret;

    // Positions.
    TPosition FCaret;
    TPosition FBlockBegin{0, 0, true};
    TPosition FBlockEnd{0, 0, true};
    std::vector<std::unique_ptr<TPosition>> FCopies;
    TSelectionType FSelectionType = stNotSelected;
    // The end that Mark Block Begin or End set alone (0 none, 1 begin, 2 end): the empty block it
    // makes is dropped, and the mark waits for its other end. Any other change of the block
    // forgets it.
    uint8_t FLoneMark = 0;
    int32_t KeepSelection = 0;

    // Undo.
    TUndoList FUndoList, FRedoList;
    std::string FStrAddrText;
    bool FSwapped = false;
    bool FAllowUndo = true;
    int32_t FUndoLimit = 0;
    int32_t FUndoBlockCount = 0;
    bool FStepStart = false;
    bool FModified = false;
    int64_t FStateCounter = 0;
    int64_t FTextState = 0;
    int64_t FSavedState = 0;
    const TUndoRecord* FReplaying = nullptr;
    bool FLoading = false;
    bool FLoadAltered = false;
    TFileEncoding FFileEncoding;
    TFileStamp FFileStamp;
    bool FFormFollowsText = false;
    // The forms a text had before each recorded change of form (soFileForm names one by its index).
    std::vector<TFileEncoding> FFormsBefore;
    // Set once a caller chose the output format; loading then keeps it instead of detecting one.
    bool FOutFormatChosen = false;

    // Edits.
    std::string FPendingColorData;
    bool FHasPendingColorData = false;
    int32_t FInsertWidth = 0;
    TMemoBookMarkList FBookMarks;
    TVisibleLinesList FVisibleLines;

    // Colouring.
    TSimpleParser* FParser = nullptr;
    bool FHighlightUrls = false;
    int32_t FFirstUnparsed = 0;
    TColorResume FColorResume;
    int32_t FEditedLine = -1, FEditedFrom = 0;
    bool FNoStore = false;
    bool FMaxLineEnabled = false;
    int32_t FMaxLineLength = 0;
    int32_t FMaxLineIndex = -1;
    bool FCopyingToClipboard = false;

public:
    bool HighlightUrls() const { return FHighlightUrls; }
    void SetHighlightUrls(bool value);
    // Set while a command wants the selection kept over caret moves.
    int32_t& SelectionKeeping() { return KeepSelection; }

    // --- find and replace; the search options are shared by all sources. The virtual members call
    // the command library through its hooks (SourceHooks.h); the Do... bodies are its own.
    // The rectangle of the last match, as views mark it; cleared when an outer bracket opens.
    TMemoRect& FoundRect() { return FFoundRect; }
    virtual bool Find();
    virtual bool Replace();
    virtual bool FindNext();
    bool DoFind();
    bool DoReplace();
    bool DoFindNext();
    void KeyFindNext() { FindNext(); }
    void KeyReplace() { Replace(); }
    static void ToggleCaseSensitiveSearch();
    static void ToggleRegularExprSearch();
    bool InternalFind(int32_t& len);
    bool InternalReplace();
    // True when the message needs no box; an OnSearchException handler may change the answer.
    virtual bool HandleSearchException(const std::string& message);
    virtual void BeforeFindReplace(bool isReplace);
    std::function<void(TCustomMemoSource& sender, const std::string& message, bool& handled)>
        OnSearchException;
    // Told before every find (false) and replace (true).
    std::function<void(TCustomMemoSource& sender, bool isReplace)> OnBeforeFindReplace;

    // --- numbered bookmarks 1 to 10 (BookmarkCommands.cpp); keyboard bookmark 0 is number 10,
    // number 0 is no bookmark and every command ignores it
    void SetBookmark(int32_t n);
    void ClearBookmark(int32_t n);
    void ToggleBookMark(int32_t n);
    void ToggleBookMarkForLine(int32_t n, int32_t line);
    void GoToBookmark(int32_t n);
    // True while the views are told of an update in which the caret jumped to a bookmark.
    bool BookmarkJumped() const { return FBookmarkJump; }
    void ToggleBookMark0() { ToggleBookMark(10); }
    void ToggleBookMark1() { ToggleBookMark(1); }
    void ToggleBookMark2() { ToggleBookMark(2); }
    void ToggleBookMark3() { ToggleBookMark(3); }
    void ToggleBookMark4() { ToggleBookMark(4); }
    void ToggleBookMark5() { ToggleBookMark(5); }
    void ToggleBookMark6() { ToggleBookMark(6); }
    void ToggleBookMark7() { ToggleBookMark(7); }
    void ToggleBookMark8() { ToggleBookMark(8); }
    void ToggleBookMark9() { ToggleBookMark(9); }
    void GoToBookMark0() { GoToBookmark(10); }
    void GoToBookMark1() { GoToBookmark(1); }
    void GoToBookMark2() { GoToBookmark(2); }
    void GoToBookMark3() { GoToBookmark(3); }
    void GoToBookMark4() { GoToBookmark(4); }
    void GoToBookMark5() { GoToBookmark(5); }
    void GoToBookMark6() { GoToBookmark(6); }
    void GoToBookMark7() { GoToBookmark(7); }
    void GoToBookMark8() { GoToBookmark(8); }
    void GoToBookMark9() { GoToBookmark(9); }
    // Column and line of bookmark n; (-1, -1) and false when it is not set.
    bool FindBookMark(int32_t n, int32_t& chr, int32_t& line) const;
    void FSetBookMark(int32_t line, int32_t n);
    int32_t FGetBookmark(int32_t line) const;
    int32_t NextBookmarkNumber() const;
    // The bookmarks on `line` with from <= character < to (the first one's number, 0 when none).
    int32_t GetBookmarkFromRange(int32_t line, int32_t from, int32_t to) const {
        return FBookMarks.GetBookmarkFromRange(line, from, to);
    }
    void GetBookmarksFromRange(int32_t line, int32_t from, int32_t to,
                               std::vector<TBookMarkRec>& list) const {
        FBookMarks.GetBookmarksFromRange(line, from, to, list);
    }
    void UpdateGutterImg(int32_t line);
    void ClearImageBit(int32_t line);

    // --- block commands (MemoBlocks.cpp)
    enum TWordSelectionType : uint8_t { wsWordOnly, wsWordWithSpace, wsUntilNextWord };
    void MarkBlockBegin();
    void MarkBlockEnd();
    void SetSelection(TSelectionType type, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void SelectAll();
    void MarkLine();
    void MarkWord() { MarkWordWithType(wsWordOnly); }
    void MarkWordWithType(TWordSelectionType type);
    // 1-based bounds of the word around display column x; an empty line gives 0, 0.
    void WordBounds(int32_t x, int32_t line, TWordSelectionType type, int32_t& start, int32_t& end) const;
    void JumpToBlockBegin();
    void JumpToBlockEnd();
    // The selected display columns of a line (end excluded).
    void SelectionBounds(int32_t line, int32_t& startX, int32_t& endX) const;
    bool IsPosInBlock(int32_t x, int32_t line) const;
    bool CanCopy() const { return FSelectionType != stNotSelected && !IsBlockEmpty(); }
    // The block is a stream block from the start of the text through the end of its last line.
    bool BlockIsWholeText() const;
    static bool CanPaste();
    // Deletes a selected block when block overwriting is on; true when it did. Depth is how many
    // update brackets the typing command itself holds open; deeper ones belong to a command that
    // types as one of its steps.
    bool CheckOverwriteBlock(int32_t Depth = 1);
    // Defined with the core model (MemoSelection.cpp), since the selection view needs it.
    void DeleteBlock();
    // Deletes the whole text as one undoable step and puts the caret at 0,0.
    void Clear();
    // Copy, cut, paste and Enter are virtual, reached through the hooks as find is.
    virtual void CopyBlock();
    void DoCopyBlock();
    // The characters of the block, held as `held`, of a page whose characters are not told by
    // their bytes.
    std::wstring UntoldBlockCharacters(const std::string& held) const;
    // True while this source puts its own block on the clipboard (a collecting source skips it).
    bool CopyingToClipboard() const { return FCopyingToClipboard; }
    virtual void CutBlock();
    virtual void PasteBlock();
    void DoCutBlock();
    void DoPasteBlock();
    // What every paste leaves marked: the pasted block where blocks are kept, else nothing.
    void SettlePastedBlock() {
        if (!HasOption(soPersistentBlocks))
            SetSelectionType(stNotSelected);
    }
    void DuplicateBlock();
    void MoveBlock() { MoveBlockEx(true); }
    // The keyboard map's move-block command.
    void KeyMoveBlock() { MoveBlockEx(true); }
    void CopyBlockToPos() { MoveBlockEx(false); }
    void MoveBlockEx(bool deleteFirst);
    // Lines inserted at the caret, as stream or column text; the inserted text becomes the block.
    void PasteBlockFromStrings(const std::vector<std::string>& lines, bool columnBlock) {
        PasteBlockFromStringsEx(lines, {}, columnBlock);
    }
    // As PasteBlockFromStrings, every line with its colour bytes where `colorLines` has them.
    void PasteBlockFromStringsEx(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& colorLines, bool columnBlock);
    // As PasteBlockFromStrings, with tabs expanded first unless tab characters are in use.
    void InsertStrings(const std::vector<std::string>& lines, bool columnBlock);
    void QuoteBlock();
    // A change of case of the block makes a character the program's code page lacks.
    bool BlockCaseLeavesCodePage(TCaseChange change) const;
    std::vector<std::string> BlockLines() const;
    // Applies `routine` to every line of the block and puts the lines back as the block.
    void DoWithBlockStr(uint8_t reason, bool restoreCaret,
                        const std::function<std::string(const std::string&)>& routine);
    // Runs a block command (`action`) on what `mark` selects (a word, a line) in one update with
    // `reason`, then gives back the user's block and selection type, and the caret when asked.
    void DoWithBlock(uint8_t reason, bool restoreCaret, const std::function<void()>& action,
                     const std::function<void()>& mark);
    // Lines about to be pasted from the clipboard: hands them to OnPasteFromClipboard, which may
    // change them.
    virtual void PasteFromClipboard(std::vector<std::string>& lines) {
        if (OnPasteFromClipboard)
            OnPasteFromClipboard(*this, lines);
    }
    // True when pastes must pass through PasteFromClipboard line by line (else a large paste goes
    // in whole); a descendant that overrides the hook answers true as well.
    virtual bool HasPasteHook() const { return bool(OnPasteFromClipboard); }
    // The character attributes of the selection were changed (by a view's selection attributes).
    virtual void SelAttributesUpdated() {}

    // --- editing commands (EditCommands.cpp)
    void DeleteCharLeft();
    void DeleteCharRight();
    void DeleteLine();
    void DeleteToLineBegin();
    void DeleteToLineEnd();
    void JumpWordRight();
    void JumpWordLeft();
    virtual void PressEnter();
    void DoPressEnter();
    void PressTab();
    void PressShiftTab();
    int32_t GetSmartTabPos(int32_t stopIndex, int32_t x, int32_t line);
    // Width of the line's leading blanks when greater than x, else -1.
    int32_t GetFirstNonSpaceChar(int32_t line, int32_t x) const;
    void IndentBlock();
    void OutDentBlock();
    // Text that Tab and Shift+Tab put before or take from every block line; empty: BlockIndent blanks.
    std::string BlockIndentText;
    void UpperCaseBlock();
    void LowerCaseBlock();
    void CapitalizeBlock();
    void ToggleBlockCase();
    void UpperCaseLine();
    void LowerCaseLine();
    void CapitalizeLine();
    void ToggleLineCase();
    void UpperCaseWord();
    void LowerCaseWord();
    void CapitalizeWord();
    void ToggleWordCase();
    void InsertString(const std::string& text);
    void ChangeBlockTo(const std::string& text);
    // Pads every line with blanks to the longest line's length, as one undo step.
    void JustifyText();
    virtual bool IsSyntaxParser() const;
    bool NextBracket();
    bool PrevBracket();
    bool FindNextBracket();
    // The matching bracket after (or before) the one at `point`; moves the caret there when asked.
    bool FindCloseBracket(char bracket, bool moveCaret, int32_t& chr, int32_t& line);
    bool FindOpenBracket(char bracket, bool moveCaret, int32_t& chr, int32_t& line);
    // 1-based position of the next (or previous) occurrence of `word` in the line, skipping strings
    // and comments of a language parser; 0 when none.
    int32_t FindWord(const std::string& word, int32_t chr, int32_t line, bool forward, bool wholeWord);
    void DeleteWordRight();
    void DeleteWordLeft();
    void DeleteWord();
    void InsertLine();
    void MarkToLineEnd() {
        UnivMark([this] { JumpToLineEnd(); }, stStreamSel);
    }
    void MarkToLineBegin() {
        UnivMark([this] { JumpToLineBegin(); }, stStreamSel);
    }
    void MarkToFileBegin() {
        UnivMark([this] { JumpToFileBegin(); }, stStreamSel);
    }
    void MarkToFileEnd() {
        UnivMark([this] { JumpToFileEnd(); }, stStreamSel);
    }
    void MarkWordRight() {
        UnivMark([this] { JumpWordRight(); }, stStreamSel);
    }
    void MarkWordLeft() {
        UnivMark([this] { JumpWordLeft(); }, stStreamSel);
    }
    void MarkColToLineEnd() {
        UnivMark([this] { JumpToLineEnd(); }, stBlockSel);
    }
    void MarkColToLineBegin() {
        UnivMark([this] { JumpToLineBegin(); }, stBlockSel);
    }
    void MarkColToFileBegin() {
        UnivMark([this] { JumpToFileBegin(); }, stBlockSel);
    }
    void MarkColToFileEnd() {
        UnivMark([this] { JumpToFileEnd(); }, stBlockSel);
    }
    void MarkColWordRight() {
        UnivMark([this] { JumpWordRight(); }, stBlockSel);
    }
    void MarkColWordLeft() {
        UnivMark([this] { JumpWordLeft(); }, stBlockSel);
    }
    void SetBlockAsColBlock();
    void SetBlockAsLineBlock();
    // Date and time in the short formats of the clock and locale seams; a new GUID as "['{...}']".
    void InsertDate();
    void InsertTime();
    void InsertGUID();
    // The overwrite mode is shared by all sources; a change notifies this source's views.
    void SetOverwriteMode() { ChangeOverwrite(true); }
    void SetInsertMode() { ChangeOverwrite(false); }
    void ToggleInsMode() { ChangeOverwrite(!GetOverwrite()); }
    void ChangeOverwrite(bool value);
    // The block's lines, joined by CR LF, to a stream; nothing without a block.
    void WriteBlockToStream(TStream& stream);
    void ReadBlockFromStream(TStream& stream) { ReadBlockFromStreamEx(stream, false); }
    void ReadBlockFromStreamEx(TStream& stream, bool columnBlock);
    // Through the one file writer (SaveBytesToFile); answers what the save kept beside the file.
    std::string WriteBlockToFile(const std::string& fileName);
    void ReadBlockFromFile(const std::string& fileName);
    // Marks from the caret up to the next word's start (on delimiters), else to the end of the word
    // under the caret with one following blank, or through the following delimiters.
    void CorrectMarkWordRight();
    void CorrectDeleteWordRight();
    // Pads the block's lines with blanks to the longest and puts them back as the block.
    void JustifyBlock();
    // Each tab becomes blanks up to the next multiple of `spacesInTab`.
    static std::string ExpandTabs(const std::string& text, int32_t spacesInTab);
    // Dest gets Source's lines through ExpandTabs (Source and Dest may be one list).
    static void ExpandTabsinStrings(const TStrings& source, TStrings& dest, int32_t spacesInTab);
    // Lines about to be pasted; the handler may change them.
    std::function<void(TCustomMemoSource& sender, std::vector<std::string>& lines)> OnPasteFromClipboard;

    // --- view hooks
    // Saves the document; descendants that keep it elsewhere override it. A source without a file
    // name has nowhere to save and raises.
    virtual void Save();
    // A view's Escape key.
    virtual void ProcessEscape() {}
    // Whether a view may go on handling a focus or double-click message (the window message).
    virtual bool MemoNotify(TObject* view, uint32_t message) {
        (void)view;
        (void)message;
        return true;
    }

    // --- source services (BookmarkCommands.cpp)
    // For a named source with unsaved changes asks " Save changes to %s ?": Yes saves, No keeps,
    // both answer true; Cancel answers false. Other sources answer true.
    bool SaveWithQuestion();
    static TCustomMemoSource* MemoSourceByName(const std::string& name);
    // With soExcludeReadOnlyLines: the lines (of the block, or all) that are not read-only.
    void AssignLines(TStrings* lines, bool selectedOnly);
    // The text from (or into) a string property of an object; with no object the text is cleared.
    // Raises EPropertyError for a property the object does not have.
    void LoadFromProp(TObject* object, const std::string& propName);
    void SaveToProp(TObject* object, const std::string& propName);
};

// The published form: its properties are streamed in the order of its property table.
class TMemoSource : public TCustomMemoSource {
    ZEL_DECLARE_CLASS(TMemoSource)
public:
    using TCustomMemoSource::TCustomMemoSource;
};

// Chooses modal dialogs; also the default "handled" answer of HandleSearchException is its negation.
extern bool ModalSearchAndReplace;

// The clipboard's text as lines (cleared first; nothing when it holds no text); a text that ends
// with a line break gets an empty last line.
void ClipboardToStrings(TStrings& lines);

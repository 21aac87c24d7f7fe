#include <algorithm>
#include <climits>

#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextLines.h"
#include "controls/textmodel/TextLoading.h"
#include "framework/core/ScopeGuard.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Screen.h"

namespace {

constexpr uint8_t kSelectAllReason = 18, kMarkLineReason = 19, kMoveBlockReason = 23, kMarkWordReason = 30,
                  kSetSelectionReason = 31, kPasteReason = 21, kQuoteReason = 67, kDuplicateReason = 69;

// 1 when the program's last copy was a column block, else 0; with what was copied, so that a later
// copy by another program pastes as running text. The copy is known again by all its characters,
// not by a hash of them: another program's text that only hashes alike must paste as itself. Its
// bytes are kept only where its characters do not give them back (held UTF-8 with a byte that is
// no UTF-8, which other programs get as the code-page character it stands for), so that a paste
// into text held the same way gets exactly what was copied.
uint8_t ClipSelType = 0;
struct TLastCopy {
    std::wstring text;
    std::string held;
    bool heldAsUtf8 = false;
    // The bytes of a double-byte page are only its own code page's characters.
    uint32_t leadBytePage = 0;
};
TLastCopy& LastCopy() {
    static TLastCopy copy;
    return copy;
}

bool IsLastCopy(std::wstring_view text) {
    return text == LastCopy().text;
}

std::string JoinWithLineBreaks(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

// The colour bytes of a line whose text a block routine changed in length. The routine's own
// output cannot serve as colours (it would put character codes in as styles), so the bytes of
// the unchanged start and end are kept and the changed span takes the style next to it.
std::string ColoursForChangedText(const std::string& before, const std::string& after, std::string colours) {
    colours.resize(before.size(), '\0');
    const size_t common = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < common && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t removed = before.size() - head - tail, added = after.size() - head - tail;
    char fill = '\0';
    if (head > 0)
        fill = colours[head - 1];
    else if (tail > 0)
        fill = colours[before.size() - tail];
    return colours.substr(0, head) + std::string(added, fill) + colours.substr(head + removed);
}

} // namespace

void TCustomMemoSource::MarkBlockBegin() {
    TCommandScope scope(*this, 11);
    const bool alone = FSelectionType == stNotSelected;
    // Without a block the other end is the one marked alone before, else the caret.
    const TPosition e = !alone || FLoneMark == 2 ? FBlockEnd : FCaret;
    SetSelectionRect({FCaret.Char, FCaret.Line, e.Char, e.Line});
    if (alone)
        SetSelectionType(stStreamSel);
    if (IsBlockEmpty())
        FLoneMark = 1;
}

void TCustomMemoSource::MarkBlockEnd() {
    TCommandScope scope(*this, 12);
    const bool alone = FSelectionType == stNotSelected;
    const TPosition b = !alone || FLoneMark == 1 ? FBlockBegin : FCaret;
    SetSelectionRect({b.Char, b.Line, FCaret.Char, FCaret.Line});
    if (alone)
        SetSelectionType(stStreamSel);
    if (IsBlockEmpty())
        FLoneMark = 2;
}

void TCustomMemoSource::SetSelection(TSelectionType type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TCommandScope scope(*this, kSetSelectionReason);
    SetSelectionRect({x1, y1, x2, y2});
    SetSelectionType(type);
}

void TCustomMemoSource::SelectAll() {
    if (FBlockOption == bkNone)
        return;
    TCommandScope scope(*this, kSelectAllReason);
    const int32_t last = std::max(GetStrCount() - 1, 0);
    const int32_t endCol = GetStrCount() ? int32_t(FStrings.Get(last).size()) : 0;
    JumpTo(endCol, last);
    SetSelectionRect({0, 0, endCol, last});
    SetSelectionType(stStreamSel);
}

void TCustomMemoSource::MarkLine() {
    TCommandScope scope(*this, kMarkLineReason);
    SetSelectionRect({0, FCaret.Line, 0, FCaret.Line + 1});
    SetSelectionType(stStreamSel);
}

void TCustomMemoSource::WordBounds(int32_t x, int32_t line, TWordSelectionType type, int32_t& start,
                                   int32_t& end) const {
    start = end = 0;
    if (line < 0 || line >= GetStrCount())
        return;
    const std::string s = FStrings.Get(line);
    const int32_t n = int32_t(s.size());
    if (n == 0)
        return;
    auto delim = [&](int32_t i) { return InDelimSet(s, i + 1); };
    int32_t i = std::min(std::max(x, 0), n - 1);
    if (delim(i)) {
        while (i > 0 && delim(i))
            --i;
    }
    while (i > 0 && !delim(i - 1))
        --i;
    while (i < n && delim(i))
        ++i;
    if (i >= n)
        return;
    start = i + 1;
    int32_t e = i;
    while (e + 1 < n && !delim(e + 1))
        ++e;
    end = e + 1;
    if (type == wsWordWithSpace && end < n && s[size_t(end)] == ' ')
        ++end;
    if (type == wsUntilNextWord)
        while (end < n && delim(end))
            ++end;
}

void TCustomMemoSource::MarkWordWithType(TWordSelectionType type) {
    TCommandScope scope(*this, kMarkWordReason);
    ClearSelection();
    int32_t start = 0, end = 0;
    WordBounds(FCaret.Char, FCaret.Line, type, start, end);
    if (start <= 0)
        return;
    JumpTo(start - 1, FCaret.Line);
    SetSelectionRect({start - 1, FCaret.Line, end, FCaret.Line});
    SetSelectionType(stStreamSel);
}

void TCustomMemoSource::JumpToBlockBegin() {
    if (FSelectionType == stNotSelected)
        return;
    ++KeepSelection;
    JumpTo(FBlockBegin.Char, FBlockBegin.Line);
    --KeepSelection;
}

void TCustomMemoSource::JumpToBlockEnd() {
    if (FSelectionType == stNotSelected)
        return;
    ++KeepSelection;
    JumpTo(FBlockEnd.Char, FBlockEnd.Line);
    --KeepSelection;
}

void TCustomMemoSource::SelectionBounds(int32_t line, int32_t& startX, int32_t& endX) const {
    startX = endX = 0;
    if (FSelectionType == stNotSelected || line < FBlockBegin.Line || line > FBlockEnd.Line)
        return;
    if (FSelectionType == stBlockSel) {
        startX = FBlockBegin.Char;
        endX = FBlockEnd.Char + 1;
    } else {
        startX = line == FBlockBegin.Line ? FBlockBegin.Char : 0;
        endX = line == FBlockEnd.Line ? FBlockEnd.Char : INT_MAX;
    }
    if (startX > endX)
        std::swap(startX, endX);
    if (endX == INT_MAX)
        startX = CharEdge(line, startX, false);
    else
        WholeChars(line, startX, endX);
}

bool TCustomMemoSource::IsPosInBlock(int32_t x, int32_t line) const {
    int32_t a = 0, b = 0;
    SelectionBounds(line, a, b);
    return a <= x && x < b;
}

bool TCustomMemoSource::CanPaste() {
    return Clipboard().HasText();
}

bool TCustomMemoSource::CheckOverwriteBlock(int32_t Depth) {
    // A kept block is typed after, not over; and a command that types as one of its steps (inside
    // a bracket of its own) has already decided what becomes of the block.
    if (UpdateCount() > Depth || !HasOption(soOverwriteBlocks) || HasOption(soPersistentBlocks) ||
        FSelectionType == stNotSelected || IsBlockEmpty())
        return false;
    DeleteBlock();
    return true;
}

std::vector<std::string> TCustomMemoSource::BlockLines() const {
    std::vector<std::string> lines;
    // A stream block may end at column 0 below the last line: that line does not exist.
    for (int32_t i = 0; i < FSelection.GetCount() && FBlockBegin.Line + i < GetStrCount(); ++i)
        lines.push_back(FSelection.Get(i));
    return lines;
}

bool TCustomMemoSource::BlockIsWholeText() const {
    if (FSelectionType != stStreamSel || GetStrCount() == 0 ||
        !(FBlockBegin.Line == 0 && FBlockBegin.Char == 0))
        return false;
    const int32_t last = GetStrCount() - 1;
    return FBlockEnd.Line > last ||
           (FBlockEnd.Line == last &&
            FBlockEnd.Char >=
                FTabs.RelativeIndex(FStrings.GetRaw(last), int32_t(FStrings.GetRaw(last).size())));
}

std::wstring TCustomMemoSource::UntoldBlockCharacters(const std::string& held) const {
    // What a byte stands for is said by the escapes and shifts before it: they are followed from
    // the page's start to the block's, so that the block reads as the page reads there.
    const std::string& charset = FFileEncoding.UntoldCharset;
    TUntoldState state;
    const int32_t first = std::min(FBlockBegin.Line, GetStrCount());
    for (int32_t i = 0; i < first; ++i) {
        UntoldCharacters(charset, FStrings.GetRaw(i), state, nullptr);
        UntoldCharacters(charset, "\n", state, nullptr);
    }
    if (first < GetStrCount()) {
        const std::string_view line = FStrings.GetRaw(first);
        const int32_t index = std::clamp(FTabs.RealIndex(line, FBlockBegin.Char), 0, int32_t(line.size()));
        UntoldCharacters(charset, line.substr(0, size_t(index)), state, nullptr);
    }
    std::wstring text;
    UntoldCharacters(charset, held, state, &text);
    return text;
}

void TCustomMemoSource::DoCopyBlock() {
    if (!CanCopy())
        return;
    // Each line of a column block would begin in a state of the page's escapes of its own.
    if (FSelectionType == stBlockSel)
        if (const std::string refusal = UntoldCharactersRefusal(FFileEncoding, "copy a column block of");
            !refusal.empty())
            throw EMemoSourceError(refusal + " Copy it as running text instead.");
    std::string held = JoinWithLineBreaks(BlockLines());
    // A copy of the whole text is the whole text: the line end after its last line, which no line
    // shows, goes with it.
    if (BlockIsWholeText() && WritesFinalLineEnd())
        held += "\r\n";
    // Other programs get the characters, whatever form this text holds them in.
    const bool untold = !FFileEncoding.UntoldCharset.empty();
    const std::wstring text = untold ? UntoldBlockCharacters(held) : FFileEncoding.WideText(held);
    // The clipboard tells its viewers while the text is being set; a collecting source must know
    // the change is its own.
    struct TOwnCopy {
        bool& flag;
        explicit TOwnCopy(bool& f) : flag(f) { flag = true; }
        ~TOwnCopy() { flag = false; }
    } own(FCopyingToClipboard);
    Clipboard().SetAsUnicodeText(text);
    std::string back;
    uint32_t missing = 0;
    const bool givesBack = FFileEncoding.FromWideText(text, back, missing) && back == held;
    // The bytes of a page whose characters are not told by them are no text of another page's.
    LastCopy() = TLastCopy{text, givesBack || untold ? std::string() : held, FFileEncoding.HeldAsUtf8,
                           FFileEncoding.HeldAsUtf8 ? 0 : FFileEncoding.LeadBytePage};
    ClipSelType = FSelectionType == stBlockSel ? 1 : 0;
}

void TCustomMemoSource::DoCutBlock() {
    if (!CanCopy())
        return;
    TCommandScope scope(*this, 20);
    CopyBlock();
    DeleteBlock();
}

void TCustomMemoSource::DoPasteBlock() {
    if (GetReadOnly())
        return;
    if (!CanPaste()) {
        // Another program that holds the clipboard open may be putting text there: the paste
        // does not happen, and the opening that fails says so and names that program.
        Clipboard().Open();
        Clipboard().Close();
        return;
    }
    // A large text takes a while.
    THourGlassCursor busy;
    TCommandScope scope(*this, kPasteReason);
    TLoadedLines pasted;
    bool ownCopy = false;
    {
        // The characters are taken from the clipboard's own block, without a copy of them first,
        // and become lines a step at a time: a large text is never held whole in this one's form
        // beside its lines. Only a text this one cannot hold as it is (which may ask to hold it
        // otherwise) is copied, to be settled once the clipboard is let go.
        bool taken = false, copiedHere = false;
        uint32_t missing = 0;
        std::string text;
        std::vector<std::wstring> refused;
        Clipboard().WithUnicodeText([&](std::wstring_view wide) {
            TakeFormDeclaredBy(wide);
            ownCopy = IsLastCopy(wide);
            if (ownCopy && !LastCopy().held.empty() && LastCopy().heldAsUtf8 == FFileEncoding.HeldAsUtf8 &&
                LastCopy().leadBytePage == (FFileEncoding.HeldAsUtf8 ? 0 : FFileEncoding.LeadBytePage)) {
                text = LastCopy().held;
                copiedHere = true;
            } else if (SplitWideText(wide, FFileEncoding, pasted, missing, GetStrCount())) {
                taken = true;
            } else {
                refused = WideTextSteps(wide);
            }
        });
        if (!taken && !copiedHere) {
            // The copy's steps are given back as they become lines.
            const auto split = [&] {
                uint32_t lacking = 0;
                return SplitWideText(refused, FFileEncoding, pasted, lacking, GetStrCount());
            };
            if (!HoldOtherwise(missing, taPasted, split))
                return;
            taken = true;
        }
        if (!taken)
            SplitLoadedText(text, pasted);
    }
    CheckOverwriteBlock();
    // Text another program copied is running text, whatever was copied here before.
    if (!ownCopy)
        ClipSelType = 0;
    TInternalStrings& lines = pasted.Lines;
    // A text that ends with a line end leaves the caret on the line after it; but pasted into an
    // empty text that writes a line end after its last line, it has that one (as an empty last
    // line besides, it would be written twice: a whole text cut and pasted back would grow).
    const bool emptyText = GetStrCount() == 0 || (GetStrCount() == 1 && FStrings.GetRaw(0).empty());
    if (lines.GetCount() > 0 && lines.Item(lines.GetCount() - 1)->LineEnd != leDefault &&
        !(emptyText && WritesFinalLineEnd()))
        lines.AddText(std::string_view());
    if (lines.GetCount() == 0)
        return;
    if (ClipSelType == 1 || HasPasteHook() || StoreColorData() || lines.GetCount() == 1 ||
        !PasteLinesAtCaret(pasted)) {
        std::vector<std::string> list;
        list.reserve(size_t(lines.GetCount()));
        for (int32_t i = 0; i < lines.GetCount(); ++i)
            list.push_back(lines.Item(i)->Text.str());
        lines.Clear();
        PasteFromClipboard(list);
        // A paste gives the text that was copied, tabs and all: the Tab options are about the Tab key.
        PasteBlockFromStrings(list, ClipSelType == 1);
    }
    SettlePastedBlock();
}

bool TCustomMemoSource::PasteLinesAtCaret(TLoadedLines& pasted) {
    if (GetStrCount() == 0) {
        FStrings.Add(std::string());
        TextChangedOutsideUndo();
        UpdateChanged(0, INT_MAX);
    }
    // A caret beyond its line's end or inside a tab's blanks first needs blanks of its own.
    int32_t back = 0;
    if (AfterLastLine() || ReadOnlyLine())
        return false;
    std::string_view here = FStrings.GetRaw(FCaret.Line);
    if (FTabs.RelativeIndex(here, int32_t(here.size())) < FCaret.Char ||
        FTabs.TabDelta(here, FCaret.Char, back, false))
        return false;
    TInternalStrings& lines = pasted.Lines;
    const bool trimBlanks = pasted.AnyTrailingBlank && !KeepTrailingBlanks;
    for (int32_t i = 0; trimBlanks && i < lines.GetCount(); ++i) {
        TLineText& s = lines.Item(i)->Text;
        // As typed lines are: all but the last, which the rest of the caret's line follows.
        if (i + 1 < lines.GetCount())
            s.erase(std::min(s.find_last_not_of(" \t") + 1, s.size()));
    }
    const int32_t col = FCaret.Char, top = FCaret.Line;
    std::string first = lines.Item(0)->Text.str();
    lines.Delete(0);
    const int32_t breaks = lines.GetCount();
    const int32_t width = InsertLinesAtCaret(std::move(first), lines);
    Navigate(breaks, width - col);
    SetSelectionRect({col, top, FCaret.Char, FCaret.Line});
    SetSelectionType(stStreamSel);
    return true;
}

void TCustomMemoSource::ExpandTabsAsShown(std::string& s, int32_t column) const {
    if (s.find('\t') == std::string::npos)
        return;
    const size_t lead = size_t(std::max(column, 0));
    s = FTabs.Expand(std::string(lead, ' ') + s).substr(lead);
}

void TCustomMemoSource::InsertStrings(const std::vector<std::string>& lines, bool columnBlock) {
    if (HasOption(soUseTabCharacter)) {
        PasteBlockFromStrings(lines, columnBlock);
        return;
    }
    // A column block's lines all start at the caret's column, running text's later lines at 0.
    std::vector<std::string> expanded = lines;
    for (size_t i = 0; i < expanded.size(); ++i)
        ExpandTabsAsShown(expanded[i], i == 0 || columnBlock ? FCaret.Char : 0);
    PasteBlockFromStrings(expanded, columnBlock);
}

void TCustomMemoSource::PasteBlockFromStringsEx(const std::vector<std::string>& lines,
                                                const std::vector<std::string>& colorLines,
                                                bool columnBlock) {
    if (lines.empty() || GetReadOnly())
        return;
    TCommandScope scope(*this, kPasteReason);
    const int32_t col = FCaret.Char, top = FCaret.Line;
    if (columnBlock && lines.size() > 1) {
        int32_t width = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t line = top + int32_t(i);
            if (line >= GetStrCount()) {
                const int32_t last = GetStrCount() - 1;
                JumpTo(int32_t(FStrings.Get(last).size()), last);
                BreakLine();
            }
            JumpTo(col, line);
            if (!lines[i].empty()) {
                if (colorLines.empty())
                    Insert(lines[i]);
                else
                    InsertEx(lines[i], i < colorLines.size() ? colorLines[i] : std::string());
            }
            width = std::max(width, int32_t(lines[i].size()));
        }
        JumpTo(col, top + int32_t(lines.size()) - 1);
        CursorDown();
        SetSelectionRect({col, top, col + std::max(width, 1) - 1, top + int32_t(lines.size()) - 1});
        SetSelectionType(stBlockSel);
        return;
    }
    if (colorLines.empty())
        InsertText(JoinWithLineBreaks(lines));
    else
        InsertLines(lines, colorLines);
    SetSelectionRect({col, top, FCaret.Char, FCaret.Line});
    SetSelectionType(stStreamSel);
    if (columnBlock) {
        JumpTo(col, top);
        CursorDown();
    }
}

void TCustomMemoSource::MoveBlockEx(bool deleteFirst) {
    if (!CanCopy() || GetReadOnly())
        return;
    TCommandScope scope(*this, kMoveBlockReason);
    const std::vector<std::string> lines = BlockLines();
    const bool column = FSelectionType == stBlockSel;
    TPosition* target = CopyPosition(FCaret);
    if (deleteFirst)
        DeleteBlock();
    RestorePosition(target);
    PasteBlockFromStrings(lines, column);
}

void TCustomMemoSource::DuplicateBlock() {
    if (!CanCopy() || GetReadOnly())
        return;
    TCommandScope scope(*this, kDuplicateReason);
    const std::vector<std::string> lines = BlockLines();
    const bool column = FSelectionType == stBlockSel;
    PasteBlockFromStrings(lines, column);
    SetSelectionType(stNotSelected);
}

void TCustomMemoSource::DoWithBlockStr(uint8_t reason, bool restoreCaret,
                                       const std::function<std::string(const std::string&)>& routine) {
    if (!CanCopy() || GetReadOnly())
        return;
    TCommandScope scope(*this, reason);
    const std::vector<std::string> lines = BlockLines();
    // Colours that the source keeps itself cannot be made again by parsing: they go back with the
    // lines.
    std::vector<std::string> colours;
    if (StoreColorData())
        for (size_t i = 0; i < lines.size(); ++i)
            colours.push_back(FSelection.GetColorData(int32_t(i)));
    std::vector<std::string> changed(lines.size());
    // Where each part lies is read before any of them changes: the block's ends move with the
    // edits.
    std::vector<TSelectionStrings::TPart> parts(lines.size());
    bool anyChanged = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        changed[i] = routine(lines[i]);
        parts[i] = FSelection.Part(int32_t(i));
        if (!colours.empty() && changed[i].size() != lines[i].size())
            colours[i] = ColoursForChangedText(lines[i], changed[i], colours[i]);
        anyChanged = anyChanged || changed[i] != lines[i];
    }
    // A block the routine leaves as it is (lower case of lower-case text) is not an edit: there
    // would be nothing for undo to take back.
    if (!anyChanged)
        return;
    const bool column = FSelectionType == stBlockSel;
    const TPosition start = FBlockBegin, end = FBlockEnd;
    // The lines keep their places, so the caret goes back to the same coordinates.
    const TPosition caret = FCaret;
    // Each line's part is changed where it stands. The line ends between the parts are never taken
    // out and put back, so each line keeps the end it has (a page may end its lines in several
    // ways), and so does the text around the parts.
    int32_t endChar = end.Char, widest = end.Char - start.Char + 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TSelectionStrings::TPart& part = parts[i];
        const std::string_view raw = FStrings.GetRaw(part.Line);
        const int32_t held =
            std::clamp(part.To, part.From, std::max(int32_t(raw.size()), part.From)) - part.From;
        std::string text = changed[i];
        // The blanks that pad a column block's part beyond a short line are not the line's: they
        // do not go into it, and a line that ends left of the block holds none of it.
        const size_t padding = lines[i].size() - std::min(lines[i].size(), size_t(held));
        if (padding > 0 && text.size() >= padding &&
            text.compare(text.size() - padding, padding, lines[i], size_t(held)) == 0)
            text.resize(text.size() - padding);
        if (text == lines[i].substr(0, size_t(held)) || (column && held == 0))
            continue;
        JumpTo(FTabs.RelativeIndex(raw, part.From), part.Line);
        DeleteRight(held);
        if (!text.empty()) {
            if (colours.empty())
                Insert(text);
            else
                InsertEx(text, colours[i]);
        }
        const std::string_view now = FStrings.GetRaw(part.Line);
        const int32_t from = FTabs.RelativeIndex(now, part.From);
        const int32_t to = FTabs.RelativeIndex(now, part.From + int32_t(text.size()));
        if (part.Line == end.Line)
            endChar = column ? endChar : to;
        widest = std::max(widest, to - from);
    }
    if (column)
        endChar = start.Char + widest - 1;
    SetSelectionRect({start.Char, start.Line, endChar, end.Line});
    SetSelectionType(column ? stBlockSel : stStreamSel);
    if (restoreCaret)
        JumpTo(caret.Char, caret.Line);
}

void TCustomMemoSource::QuoteBlock() {
    DoWithBlockStr(kQuoteReason, true, [](const std::string& s) { return ">" + s; });
}

void TCustomMemoSource::ExpandTabsinStrings(const TStrings& source, TStrings& dest, int32_t spacesInTab) {
    std::vector<std::string> lines;
    lines.reserve(size_t(source.Count()));
    for (int32_t i = 0; i < source.Count(); ++i)
        lines.push_back(ExpandTabs(source.Get(i), spacesInTab));
    dest.BeginUpdate();
    TScopeGuard end([&dest] { dest.EndUpdate(); });
    dest.Clear();
    for (const std::string& line : lines)
        dest.Add(line);
}

void ClipboardToStrings(TStrings& lines) {
    lines.Clear();
    if (!Clipboard().HasText())
        return;
    const std::string text = Clipboard().AsText();
    lines.SetText(text);
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        lines.Add(std::string());
}

void TCustomMemoSource::JustifyBlock() {
    if (!CanCopy() || GetReadOnly())
        return;
    std::vector<std::string> lines = BlockLines();
    size_t longest = 0;
    for (const std::string& l : lines)
        longest = std::max(longest, l.size());
    TCommandScope scope(*this, kPasteReason);
    const bool keep = KeepTrailingBlanks;
    KeepTrailingBlanks = true;
    TScopeGuard restore([this, keep] { KeepTrailingBlanks = keep; });
    DoWithBlockStr(kPasteReason, true, [longest](const std::string& l) {
        return l.size() < longest ? l + std::string(longest - l.size(), ' ') : l;
    });
}

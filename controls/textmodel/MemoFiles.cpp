#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/foundation/FileSystem.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextEncoding.h"
#include "controls/textmodel/TextLines.h"
#include "controls/textmodel/TextLoading.h"
#include "framework/core/OutputLineEnds.h"
#include "framework/core/SafeSave.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"

namespace {
// Writes the file through the program's one file writer (see SafeSave.h). An existing file is
// written in place, after a whole copy of its previous text is on disk beside it: while the new
// text goes in, the file holds part of it, and a cut there leaves that copy for the next open,
// which puts a whole text back into the file. A new file takes its name only once whole. Saved,
// the sentences that name what the settling of an earlier cut save kept beside the file; `stamp`
// takes the saved file's length and time, unknown when the save failed.
std::string WriteSafely(const std::string& fileName, const TSaveText& text, const std::string& backupName,
                        TFileStamp& stamp) {
    TSaveFailure failure;
    switch (SaveFileSafely(fileName, text, backupName, failure, TEarlierSave::Refuse, &stamp)) {
    case TSaveOutcome::Saved:
        return failure.Note;
    case TSaveOutcome::Failed:
        throw EMemoSourceError(failure.Text());
    case TSaveOutcome::Stopped:
        throw EMemoSourceError("The save of \"" + fileName + "\" was stopped");
    }
    return {};
}

const char* EolText(uint8_t lineEnd, TOutFormatType format) {
    switch (lineEnd) {
    case leCRLF:
        return "\r\n";
    case leLF:
        return "\n";
    case leCR:
        return "\r";
    default:
        return format == ofWindows ? "\r\n" : format == ofUnix ? "\n" : "\r";
    }
}

// Hands the source's text to Put a piece at a time: its lines, each but the last (or each, with a
// final line end) followed by its own line end, put into the piece by Append (as they are held, or
// as the file's bytes), in pieces of about PieceSize bytes that end at a line's end. False when
// Put answered false. A save reads a long text this way, so the walk is kept lean: each
// kind of line end is made once, and the lines a little ahead are fetched from memory while one
// is put (each line lives in a block of its own, and waiting for it is most of a walk's time).
// The pieces are made in Piece, whose room the caller gives: new memory of a megabyte costs as
// much as making the piece. Whole (PieceSize SIZE_MAX), the text comes in one piece, which begins
// with Lead and is made in room reserved once: with Growing, room for text that grows as Append
// makes it.
template <typename TAppend, typename TPutPiece>
bool PutText(const TCustomMemoSource& Source, std::string& Piece, size_t PieceSize, TAppend&& Append,
             TPutPiece&& Put, std::string_view Lead = {}, bool Growing = false) {
    const TInternalStrings& Lines = Source.Strings();
    const int32_t Count = Lines.GetCount();
    const bool Exclude = Source.HasOption(soExcludeReadOnlyLines);
    Piece.clear();
    if (PieceSize == SIZE_MAX) {
        size_t Total = Lead.size();
        for (int32_t I = 0; I < Count; ++I)
            Total += Lines.GetRaw(I).size() + 2;
        Piece.reserve(Growing ? Total + Total / 8 : Total);
    }
    Piece.append(Lead);
    std::string Ends[4];
    for (uint8_t End = leDefault; End <= leCR; ++End)
        Append(Ends[End], EolText(End, Source.OutFormat()));
    constexpr int32_t kAhead = 8;
    const std::string* PendingEnd = nullptr; // the line end of the line put last
    for (int32_t I = 0; I < Count; ++I) {
        if (I + kAhead < Count)
            __builtin_prefetch(Lines.Item(I + kAhead));
        if (I + kAhead / 2 < Count)
            __builtin_prefetch(Lines.Item(I + kAhead / 2)->Text.data());
        const TStringItem* Item = Lines.Item(I);
        if (Exclude && Item->Has(isReadOnly))
            continue;
        if (PendingEnd)
            Piece.append(*PendingEnd);
        if (Piece.size() >= PieceSize) {
            if (!Put(Piece))
                return false;
            Piece.clear();
        }
        Append(Piece, Item->Text);
        PendingEnd = &Ends[Item->LineEnd <= leCR ? Item->LineEnd : uint8_t(leDefault)];
    }
    if (PendingEnd && Source.WritesFinalLineEnd())
        Piece.append(*PendingEnd);
    return Piece.empty() || Put(Piece);
}

// A piece of a file's bytes, and room for its last line: a piece ends after the line that
// reaches this size.
constexpr size_t kPieceSize = size_t(1) << 20;
constexpr size_t kPieceRoom = kPieceSize + kPieceSize / 4;

bool PutFileBytes(const TCustomMemoSource& Source, std::string& Piece,
                  const std::function<bool(const char* Data, size_t Size)>& Put) {
    const TFileEncoding& Encoding = Source.FileEncoding();
    const std::string Mark = FileTextMark(Encoding);
    if (!Mark.empty() && !Put(Mark.data(), Mark.size()))
        return false;
    if (Piece.capacity() < kPieceRoom)
        Piece.reserve(kPieceRoom);
    return PutText(
        Source, Piece, kPieceSize,
        [&Encoding](std::string& Into, std::string_view Text) { AppendFileText(Into, Text, Encoding); },
        [&Put](const std::string& Made) { return Put(Made.data(), Made.size()); });
}

// The source's text as its file's bytes, made a piece at a time as the file writer reads it (once,
// as it writes it): a save holds a piece of the text, never a second copy of it whole.
class TMemoFileText : public TSaveText {
public:
    explicit TMemoFileText(const TCustomMemoSource& Source) : FSource(Source) {}
    uint32_t Read(const TPut& Put) const override {
        try {
            PutFileBytes(FSource, FPiece, Put);
        } catch (const std::bad_alloc&) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        return 0;
    }

private:
    const TCustomMemoSource& FSource;
    mutable std::string FPiece;
};

} // namespace

// ---------------------------------------------------------------- loading

std::string TCustomMemoSource::ExpandTabs(const std::string& text, int32_t spacesInTab) {
    if (spacesInTab < 1)
        spacesInTab = 1;
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out.append(size_t(spacesInTab - int32_t(out.size()) % spacesInTab), ' ');
        else
            out += c;
    }
    return out;
}

// Each tab reaches the next multiple of SpacesInTab rather than standing for a fixed count of
// blanks: a tab in the middle of a line (a comment after code, a column of values) then lands where
// the file's author saw it, which fixed blanks would break for every tab after text. The editor
// shows a tab the same way and ExpandTabs converts the same way, so a text looks alike before and
// after its tabs become blanks, whichever road (a load, Lines.Put, Lines.Insert) took them.
std::string TCustomMemoSource::ExpandTabsOnLoad(std::string_view s) const {
    return ExpandTabs(std::string(s), FSpacesInTab);
}

void TCustomMemoSource::StoreLoadedText(TLoadedLines& loaded) {
    FStrings.Swap(loaded.Lines);
    FBookMarks.Clear();
    FVisibleLines.Clear();
    FLoadAltered = false;
    const bool convertTabs = loaded.AnyTab && !HasOption(soUseTabCharacter);
    const bool trimBlanks = loaded.AnyTrailingBlank && !KeepTrailingBlanks;
    const int32_t count = FStrings.GetCount();
    for (int32_t k = 0; (convertTabs || trimBlanks) && k < count; ++k) {
        TLineText& s = FStrings.Item(k)->Text;
        if (convertTabs && s.find('\t') != std::string::npos) {
            s = ExpandTabsOnLoad(s);
            FLoadAltered = true;
        }
        if (trimBlanks && !s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            size_t keep = s.size();
            while (keep > 0 && (s[keep - 1] == ' ' || s[keep - 1] == '\t'))
                --keep;
            s.erase(keep);
            FLoadAltered = true;
        }
    }
    FFileEncoding = loaded.Encoding;
    FFormFollowsText = false;
    FFormsBefore.clear();
    const int32_t* counts = loaded.EndCounts;
    // A format the caller chose stays; every line then ends in it.
    if (!FOutFormatChosen && counts[leCRLF] + counts[leLF] + counts[leCR] > 0) {
        const int32_t usual = UsualLineEnd(counts[leCRLF], counts[leLF], counts[leCR]);
        FOutFormat = usual == 0 ? ofWindows : usual == 1 ? ofUnix : ofMac;
    }
    const uint8_t dominant = FOutFormat == ofWindows ? leCRLF : FOutFormat == ofUnix ? leLF : leCR;
    FinalLineEnd = count > 0 && FStrings.Item(count - 1)->LineEnd != leDefault ? fleYes : fleNo;
    for (int32_t k = 0; k < count; ++k) {
        TStringItem* item = FStrings.Item(k);
        if (FOutFormatChosen || item->LineEnd == dominant)
            item->LineEnd = leDefault;
    }
    // The records this source held go with `loaded`.
    loaded.Lines.Clear();
}

void TCustomMemoSource::LoadFromString(const std::string& data) {
    TLoadedLines lines;
    SplitLoadedText(data, lines);
    LoadLines(lines);
}

void TCustomMemoSource::LoadLines(TLoadedLines& lines) {
    FFileStamp = lines.Stamp;
    {
        TUpdateScope update(*this, 48);
        {
            TUpdateScope load(*this, 60);
            {
                FLoading = true;
                TScopeGuard loaded([this] { FLoading = false; });
                StoreLoadedText(lines);
            }
            TextChangedOutsideUndo();
            ReCalculateMaxLine();
            FCaret.SetPosition(0, 0);
        }
        MemoState = kFullUpdateState;
        UpdateChangedLines(0, INT_MAX);
        ResetPositions();
    }
    ClearUndoBuffer();
    // The loaded text is the document as it stands, converted or not: LoadAltered tells whether
    // converting changed it, and an untouched document never asks to be saved.
    SetModified(false);
}

void TCustomMemoSource::LoadFromStrings(const std::vector<std::string>& list) {
    FFileStamp = TFileStamp();
    BeginUpdate(48);
    ResetPositions();
    ClearUndoBuffer();
    FStrings.Clear();
    FBookMarks.Clear();
    FVisibleLines.Clear();
    for (const auto& s : list)
        FStrings.Add(s);
    TextChangedOutsideUndo();
    // Modified is left as it was; an unmodified source counts the new text as its saved state.
    if (!FModified)
        FSavedState = FTextState;
    UpdateChangedLines(0, INT_MAX);
    MemoState |= msCountChanged | msBlockChanged;
    FFirstUnparsed = 0;
    EndUpdate();
}

void TCustomMemoSource::DoLoadFromFile(const std::string& fileName) {
    // A file named at start may have been read and cut while the windows were made.
    if (std::unique_ptr<TLoadedLines> lines = TakePreloadedText(fileName)) {
        LoadLines(*lines);
        return;
    }
    std::string error;
    TLoadedLines lines;
    if (!LoadTextFile(fileName, lines, error))
        throw EMemoSourceError(error);
    LoadLines(lines);
}

void TCustomMemoSource::LoadFromStream(TStream& stream) {
    TLoadedLines lines;
    SplitFileBytes(stream.ReadRemaining(), lines);
    LoadLines(lines);
}

// ---------------------------------------------------------------- saving

bool TCustomMemoSource::WritesFinalLineEnd() const {
    return FinalLineEnd == fleYes ||
           (FinalLineEnd == fleAuto && (HasOption(soExcludeReadOnlyLines) || FOutFormat != ofWindows));
}

std::string TCustomMemoSource::SaveToString() const {
    std::string out, piece;
    PutText(
        *this, piece, SIZE_MAX, [](std::string& Piece, std::string_view Text) { Piece.append(Text); },
        [&out](std::string& whole) {
            out.swap(whole);
            return true;
        });
    return out;
}

std::string TCustomMemoSource::DoSaveToFile(const std::string& fileName) {
    return WriteSafely(fileName, TMemoFileText(*this), std::string(), FFileStamp);
}

bool TCustomMemoSource::PutFileData(const std::function<bool(const char* Data, size_t Size)>& Put) const {
    std::string Piece;
    return PutFileBytes(*this, Piece, Put);
}

std::string TCustomMemoSource::SaveToFileData() const {
    // Made in the one string it is handed back in: a large text's bytes are new memory, which
    // costs as much as making them, so no copy of the text comes before them.
    const TFileEncoding& Encoding = FFileEncoding;
    std::string Out, Whole;
    PutText(
        *this, Whole, SIZE_MAX,
        [&Encoding](std::string& Piece, std::string_view Text) { AppendFileText(Piece, Text, Encoding); },
        [&Out](std::string& Made) {
            Out.swap(Made);
            return true;
        },
        FileTextMark(Encoding), !FileBytesAreHeldText(Encoding));
    return Out;
}

std::string TCustomMemoSource::GetBackupName(const std::string& fileName) {
    std::string bak = FileBakName(fileName);
    if (OnGetBackupName)
        OnGetBackupName(*this, fileName, bak);
    return bak;
}

void TCustomMemoSource::Save() {
    if (FObjectName.empty())
        throw EHSError("The text has no file name to save to");
    SaveToFile(FObjectName);
    // The document now matches its own file, which is what an unchanged document means; a save
    // under another name (SaveToFile) leaves that to its caller.
    SetModified(false);
}

std::string TCustomMemoSource::SaveToFile(const std::string& fileName) {
    if (!HasOption(soCreateBackups))
        return DoSaveToFile(fileName);
    return WriteSafely(fileName, TMemoFileText(*this), GetBackupName(fileName), FFileStamp);
}

// ---------------------------------------------------------------- Lines view

int TExternalStrings::GetCount() const {
    return FSource.GetStrCount();
}
std::string TExternalStrings::Get(int index) const {
    return FSource.FStrings.Get(index);
}
TObject* TExternalStrings::GetObject(int index) const {
    return FSource.FStrings.GetObject(index);
}
void TExternalStrings::PutObject(int index, TObject* object) {
    FSource.FStrings.PutObject(index, object);
}
std::string TExternalStrings::SaveToString() const {
    return FSource.SaveToString();
}
void TExternalStrings::SaveToStream(TStream& stream) const {
    stream.WriteString(FSource.SaveToFileData());
}

std::string TExternalStrings::GetText() const {
    std::string out;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (i)
            out += "\r\n";
        out += FSource.FStrings.GetRaw(i);
    }
    return out;
}

void TExternalStrings::SetUpdateState(bool updating) {
    if (updating)
        FSource.BeginSafeUpdate(60);
    else
        FSource.EndUpdate();
}

void TExternalStrings::Assign(TPersistent* source) {
    TStrings::Assign(source);
    FSource.BeginUpdate(60);
    FSource.FCaret.SetPosition(0, 0);
    FSource.UpdateSavedPos();
    FSource.EndUpdate();
    FSource.ClearUndoBuffer();
}

void TExternalStrings::Put(int index, const std::string& s) {
    TCustomMemoSource& src = FSource;
    if (!src.FStrings.Item(index))
        return;
    std::string text = s;
    if (!src.HasOption(soUseTabCharacter) && text.find('\t') != std::string::npos)
        text = src.ExpandTabsOnLoad(text);
    src.BeginSafeUpdate(59);
    src.FStrings.Put(index, text);
    src.CheckStringItem(*src.FStrings.Item(index));
    src.TextChangedOutsideUndo();
    src.UpdateChanged(index, index);
    src.LineLengthChanged(index, src.UpdateString(index));
    src.EndUpdate();
    src.ClearUndoBuffer();
}

void TExternalStrings::SetText(const std::string& text) {
    TCustomMemoSource& src = FSource;
    {
        TUpdateScope update(src, 60);
        {
            src.FLoading = true;
            TScopeGuard loaded([&src] { src.FLoading = false; });
            TLoadedLines lines;
            SplitLoadedText(text, lines);
            src.FStrings.Clear();
            src.FBookMarks.Clear();
            src.FVisibleLines.Clear();
            for (int32_t i = 0; i < lines.Lines.GetCount(); ++i)
                Insert(GetCount(), std::string(lines.Lines.GetRaw(i)));
        }
        src.TextChangedOutsideUndo();
        src.ReCalculateMaxLine();
        src.FCaret.SetPosition(0, 0);
        src.UpdateChanged(0, INT_MAX);
    }
    src.ClearUndoBuffer();
}

void TExternalStrings::Clear() {
    TCustomMemoSource& src = FSource;
    src.BeginSafeUpdate(58);
    src.FStrings.Clear();
    src.FCaret.SetPosition(0, 0);
    src.FSelectionType = stNotSelected;
    src.UpdateSavedPos();
    src.FBookMarks.Clear();
    src.FVisibleLines.Clear();
    src.TextChangedOutsideUndo();
    src.UpdateChanged(0, INT_MAX);
    src.ReCalculateMaxLine();
    src.EndUpdate();
    src.ClearUndoBuffer();
}

void TExternalStrings::Delete(int index) {
    TCustomMemoSource& src = FSource;
    if (!src.FStrings.Item(index))
        return;
    src.BeginUpdate(9);
    const TPosition caret = src.FCaret;
    src.FCaret.SetPosition(0, index);
    std::string_view raw = src.FStrings.GetRaw(index);
    src.UpdatePositions(soDeleteRight, src.FTabs.RelativeIndex(raw, int32_t(raw.size())));
    src.UpdatePositions(soJoinLines, 0);
    src.FStrings.Delete(index);
    if (src.FMaxLineEnabled) {
        if (src.FMaxLineIndex == index)
            src.ReCalculateMaxLine();
        else if (src.FMaxLineIndex > index)
            --src.FMaxLineIndex;
    }
    // Bookmarks stay with their text: those on the line go with it, those below move up.
    src.FBookMarks.LineDeleted(index);
    src.FVisibleLines.SetLineVisible(index, true);
    src.FVisibleLines.LineChanged(index, -1);
    src.FCaret = caret;
    if (caret.Line > index)
        --src.FCaret.Line;
    else if (caret.Line == index)
        src.FCaret.Char = 0;
    src.TextChangedOutsideUndo();
    src.UpdateChanged(index, INT_MAX);
    src.EndUpdate();
    src.ClearUndoBuffer();
}

void TExternalStrings::Insert(int index, const std::string& s) {
    TCustomMemoSource& src = FSource;
    if (index < 0 || index > GetCount())
        return;
    std::string text = s;
    if (!src.HasOption(soUseTabCharacter) && text.find('\t') != std::string::npos)
        text = src.ExpandTabsOnLoad(text);
    if (src.FLoading) {
        if (!src.KeepTrailingBlanks) {
            size_t keep = text.find_last_not_of(" \t");
            text.erase(keep == std::string::npos ? 0 : keep + 1);
        }
        src.FStrings.Insert(index, text);
        return;
    }
    src.BeginUpdate(39);
    const TPosition caret = src.FCaret;
    src.FCaret.SetPosition(0, index);
    src.UpdatePositions(soBreakLine, 0);
    src.FStrings.Insert(index, text);
    if (src.FMaxLineEnabled && src.FMaxLineIndex >= index)
        ++src.FMaxLineIndex;
    src.LineLengthChanged(index, false);
    src.FBookMarks.LineChanged(index, 0, 1);
    src.FVisibleLines.LineChanged(index - 1, 1);
    src.FCaret = caret;
    if (caret.Line >= index && index < GetCount() - 1)
        ++src.FCaret.Line;
    src.TextChangedOutsideUndo();
    src.UpdateChanged(index, INT_MAX);
    src.EndUpdate();
    src.ClearUndoBuffer();
}

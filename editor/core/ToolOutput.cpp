#include "editor/core/ToolOutput.h"

#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/core/OutputLineEnds.h"

#include <algorithm>

namespace {

// The read lines from Top, Gone of them, give way to the output lines from Top, Made of them, as at
// most three edits of whole lines, whatever their number: a page of a million lines costs what
// loading it costs, not a million edits each moving every line below it. Ends holds the line end
// of each output line from Top on; the last of those put in place of others keeps the end of the
// last read line it replaces, and a line put in after the text's last line takes that line's end.
void ReplaceLines(TCustomMemoSource& Source, int32_t Top, int32_t Gone, const std::vector<std::string>& Lines,
                  int32_t Made, const std::string& Ends) {
    // First goes in at the caret, the lines [From, To) after it, each line ending as LineEnds says
    // (one a line, the caret's first), the rest of the caret's line after them, on a line of its
    // own when Apart.
    auto putLines = [&](std::string First, size_t From, size_t To, bool Apart, const std::string& LineEnds) {
        TInternalStrings Parts;
        for (size_t i = From; i < To; ++i)
            Parts.AddText(Lines[i]);
        if (Apart)
            Parts.AddText(std::string());
        const int32_t Line = Source.Caret().Line,
                      Count = std::min(Parts.GetCount(), static_cast<int32_t>(LineEnds.size()));
        Source.InsertLinesAtCaret(std::move(First), Parts);
        // Undo of the insertion gives the caret's line its end back and keeps these for Redo.
        for (int32_t i = 0; i < Count; ++i)
            if (TStringItem* Item = Source.Strings().Item(Line + i))
                Item->LineEnd = static_cast<uint8_t>(LineEnds[static_cast<size_t>(i)]) & 3;
    };
    const size_t From = static_cast<size_t>(Top);
    if (Gone > 0) {
        Source.JumpTo(0, Top);
        // The lines taken out leave one empty line that ends as the last of them did.
        const auto lengthOf = [&](int32_t Line) {
            return static_cast<int32_t>(Source.Strings().GetRaw(Line).size());
        };
        if (Gone > 1)
            Source.DeleteLinesAtCaret(Gone - 1, lengthOf(Top + Gone - 1));
        else
            Source.DeleteRight(lengthOf(Top));
        if (Made == 0) {
            // No line takes their place: the empty line goes too, by the line after it or,
            // at the text's end, into the line before it, which keeps the text's last end.
            if (Top + 1 < Source.GetStrCount()) {
                Source.DeleteLinesAtCaret(1, 0);
            } else if (Top > 0) {
                Source.JumpTo(static_cast<int32_t>(Source.Strings().Get(Top - 1).size()), Top - 1);
                Source.DeleteLinesAtCaret(1, 0);
            }
        } else if (Made == 1) {
            if (!Lines[From].empty())
                Source.Insert(Lines[From]);
        } else if (Source.GetStrCount() == 0) {
            // The text was that one line, and a text of one empty line has no lines at all.
            Source.InsertLines({Lines.begin() + Top, Lines.begin() + Top + Made}, {});
        } else {
            putLines(Lines[From], From + 1, From + static_cast<size_t>(Made), false,
                     Ends.substr(0, size_t(Made - 1)));
        }
        return;
    }
    if (Top < Source.GetStrCount()) {
        // Lines put in before the line that stands at Top.
        Source.JumpTo(0, Top);
        putLines(Lines[From], From + 1, From + static_cast<size_t>(Made), true, Ends);
        return;
    }
    // Lines put in after the text's last line, which now ends as Ends' first says.
    Source.JumpTo(static_cast<int32_t>(Source.Strings().Get(Top - 1).size()), Top - 1);
    putLines(std::string(), From, From + static_cast<size_t>(Made), false, Ends.substr(0, size_t(Made)));
}

} // namespace

void PutToolOutput(TCustomMemoSource& Source, const std::vector<std::string>& Lines, uint8_t Reason) {
    const int32_t Read = Source.GetStrCount(), Made = static_cast<int32_t>(Lines.size());
    const TOutputLineEnds Ends(Read, Made, [&](int32_t R, int32_t M) {
        return Source.Strings().GetRaw(R) == Lines[static_cast<size_t>(M)];
    });
    // Each output line's end, read before any line changes.
    auto endOf = [&](int32_t Line) {
        const int32_t Kept = Ends.KeptEndOf(Line);
        const TStringItem* Item = Kept >= 0 ? Source.Strings().Item(Kept) : nullptr;
        return Item ? static_cast<char>(Item->LineEnd) : static_cast<char>(leDefault);
    };
    TUndoStepScope Step(Source, Reason);
    if (Read == 0) {
        Source.JumpTo(0, 0);
        Source.InsertLines(Lines, {});
    } else if (Read == Made) {
        // Each stretch of changed lines is put in whole, each line keeping its end. Lines the tool
        // left as they were among them go out and in again with the same text and end; a stretch
        // ends where Apart such lines follow, which are not touched.
        constexpr int32_t Apart = 64;
        const auto same = [&](int32_t Line) {
            return Source.Strings().GetRaw(Line) == Lines[static_cast<size_t>(Line)];
        };
        for (int32_t i = 0; i < Read;) {
            if (same(i)) {
                ++i;
                continue;
            }
            int32_t End = i + 1, Kept = 0;
            for (int32_t Line = End; Line < Read && Kept < Apart; ++Line) {
                Kept = same(Line) ? Kept + 1 : 0;
                if (!Kept)
                    End = Line + 1;
            }
            std::string LineEnds;
            for (int32_t Line = i; Line < End; ++Line)
                LineEnds += endOf(Line);
            ReplaceLines(Source, i, End - i, Lines, End - i, LineEnds);
            i = End;
        }
    } else if (Made == 0) {
        Source.Clear();
    } else {
        // Only the lines between those the tool kept at the top and at the bottom change.
        const int32_t Top = Ends.Top();
        std::string LineEnds;
        // Lines put in after the last line also give that line its end.
        if (Top == Read)
            LineEnds += endOf(Top - 1);
        for (int32_t Line = Top; Line < Ends.MadeEnd(); ++Line)
            LineEnds += endOf(Line);
        ReplaceLines(Source, Top, Ends.ReadEnd() - Top, Lines, Ends.MadeEnd() - Top, LineEnds);
    }
    Source.JumpTo(0, 0);
}

#include "editor/core/ToolOutput.h"

#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/core/OutputLineEnds.h"

namespace {

// The line's text becomes Text; its line end stays.
void SetLineText(TCustomMemoSource& Source, int32_t Line, const std::string& Text) {
    const std::string_view Held = Source.Strings().GetRaw(Line);
    if (Held == Text)
        return;
    Source.JumpTo(0, Line);
    Source.DeleteRight(static_cast<int32_t>(Held.size()));
    if (!Text.empty())
        Source.Insert(Text);
}

// The line goes with its end; the line after it keeps its own.
void TakeLine(TCustomMemoSource& Source, int32_t Line) {
    SetLineText(Source, Line, std::string());
    Source.JumpTo(0, Line);
    Source.JoinLines();
}

} // namespace

void PutToolOutput(TCustomMemoSource& Source, const std::vector<std::string>& Lines, uint8_t Reason) {
    const int32_t Read = Source.GetStrCount(), Made = static_cast<int32_t>(Lines.size());
    const TOutputLineEnds Ends(Read, Made, [&](int32_t R, int32_t M) {
        return Source.Strings().GetRaw(R) == Lines[static_cast<size_t>(M)];
    });
    TUndoStepScope Step(Source, Reason);
    if (Read == Made) {
        for (int32_t i = 0; i < Read; ++i)
            SetLineText(Source, i, Lines[static_cast<size_t>(i)]);
        Source.JumpTo(0, 0);
        return;
    }
    // Only the lines between those the tool kept at the top and at the bottom change. A line broken
    // gives its end to the part after the break, and lines joined keep the end of the last: so the
    // end before the kept lines below (or the text's own end) stays where it was.
    const int32_t Top = Ends.Top(), Gone = Ends.ReadEnd() - Top;
    const bool Below = Ends.ReadEnd() < Read;
    std::vector<std::string> Middle(Lines.begin() + Top, Lines.begin() + Ends.MadeEnd());
    if (Gone > 0) {
        // Each line taken away goes with its end, by a join that Undo takes back end and all.
        for (int32_t i = 1; i < Gone; ++i)
            TakeLine(Source, Top);
        if (!Middle.empty()) {
            SetLineText(Source, Top, std::string());
            Source.JumpTo(0, Top);
            Source.InsertLines(Middle, {});
        } else if (Below) {
            TakeLine(Source, Top);
        } else if (Top > 0) {
            SetLineText(Source, Top, std::string());
            Source.JumpTo(0, Top - 1);
            Source.JumpToLineEnd();
            Source.JoinLines();
        } else {
            Source.Clear();
        }
    } else if (Below) {
        Middle.emplace_back();
        Source.JumpTo(0, Top);
        Source.InsertLines(Middle, {});
    } else if (Top > 0) {
        Middle.insert(Middle.begin(), std::string());
        Source.JumpTo(0, Top - 1);
        Source.JumpToLineEnd();
        Source.InsertLines(Middle, {});
    } else {
        Source.JumpTo(0, 0);
        Source.InsertLines(Middle, {});
    }
    Source.JumpTo(0, 0);
}

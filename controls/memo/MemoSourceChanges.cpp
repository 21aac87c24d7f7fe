// How the memo follows its source: after each update bracket of the source it wraps the changed
// lines again, brings the caret or a found text into view, repaints what changed and tells its
// owner.
#include <algorithm>
#include <climits>

#include "controls/memo/Memo.h"

// --- following the source -------------------------------------------------------------------

void TCustomHSMemo::SourceNotify(TObject* Sender, int32_t First, int32_t Last) {
    auto* Source = dynamic_cast<TCustomMemoSource*>(Sender);
    if (!Source || Source != GetSource())
        return;
    SourceChanged(Sender, Source->MemoState, First, Last);
}

void TCustomHSMemo::SourceChanged(TObject* Sender, TMemoStates State, int32_t First, int32_t Last) {
    (void)Sender;
    TCustomMemoSource* Source = GetSource();
    // The column Up and Down keep goes with a move of the caret to another place by anything else.
    if (FNavAside && (State & msPositionChanged))
        FNavValid = false;
    FNavAside = false;
    const int32_t OldLine = FWinLine, OldChar = FWinChar;
    const int32_t OldNumWidth = FLineNumWidth;
    if (State & msCountChanged)
        Last = INT_MAX;
    // Line numbers of another width move the text: it is wrapped again from the top, once, before
    // anything measures it (a large text loaded into a view was wrapped three times).
    const bool NumbersMoved = (State & msCountChanged) && UpdateLineNumbersWidth(false);
    if (FWordWrap) {
        if (State & msCountChanged)
            ClearWrapRange(Source->GetStrCount(), INT_MAX);
        if (NumbersMoved)
            WordWrapLines(0, INT_MAX, true);
        else if ((State & msEdited) || ((State & msParserChanged) && FRewrapOnParserChange))
            WordWrapLines(First, Last, false);
    } else if (NumbersMoved) {
        UpdateCaret();
    }
    if ((State & msReadOnlyChanged) && Color() != FReadOnlyColor)
        Invalidate();
    const bool Active = Source->ActiveView == this;
    // Where the picture on the screen stands. Bringing the caret or a found text into view scrolls
    // the picture itself; scrolled again from the old place, every row would show twice.
    int32_t ShownLine = OldLine, ShownChar = OldChar;
    bool PictureLost = false;
    if (Active && ((State & msPositionChanged) || ((State & msEdited) && !FUseMonoFont))) {
        const int32_t Line = FWinLine, Char = FWinChar;
        if ((State & msFoundRectChanged) && !(Source->FoundRect() == TMemoRect())) {
            const TMemoRect& R = Source->FoundRect();
            EnsurePointVisible(POINT{R.Right, std::max(R.Top, R.Bottom - 1)});
            MakeSearchPointVisible(R, true);
        }
        if (Source->BookmarkJumped() && HasOption(moCenterOnBookmark))
            CenterScreenOnLine();
        else
            RecalculatePosition();
        if (FWinLine != Line || FWinChar != Char) {
            // A scroll from a place the picture did not show moved the wrong pixels.
            PictureLost = Line != ShownLine || Char != ShownChar;
            ShownLine = FWinLine;
            ShownChar = FWinChar;
        }
    } else if (Active && (State & msInsState)) {
        UpdateCaretMode();
    }
    StateChanged(State);
    if (State & (msPositionChanged | msEdited)) {
        if (Source->CarriedStyleFresh)
            Source->CarriedStyleFresh = false;
        else
            Source->CarriedStyle = -1;
    }
    if (State & (msPositionChanged | msBlockChanged))
        SelectionChanged();
    if (HandleAllocated()) {
        if (OldNumWidth != FLineNumWidth || PictureLost) {
            Invalidate();
        } else {
            const bool Repaint = (State & (msEdited | msBlockChanged | msFoundRectChanged | msNeedInvalidate |
                                           msParserChanged)) != 0;
            if (OldLine == FWinLine && OldChar == FWinChar) {
                // Keys typed into a long wrapped line change its rows from the one cut again
                // first (two before the change) on; the rows above it are painted as they were.
                const bool OnlyText =
                    (State & (msBlockChanged | msFoundRectChanged | msNeedInvalidate | msParserChanged)) == 0;
                const int32_t Kept =
                    FWordWrap && First == Last && OnlyText ? Source->UnchangedBefore(First) : 0;
                const int32_t From =
                    Kept > 0 ? CheckVisibleIndex(GetWBPosition(POINT{Kept, First}).y, true) - 2 : 0;
                if (Repaint && From > FWinLine) {
                    // To the line's last row: the row before the next line's first row.
                    int32_t LastRow = CheckVisibleIndex(GetWBPosition(POINT{0, First + 1}).y, true) - 1;
                    if (First + 1 >= Source->GetStrCount())
                        LastRow = std::max(LastRow, GetRealStrCount());
                    RECT R{0, RowTop(From), ClientW(), std::min<int32_t>(ClientH(), RowTop(LastRow + 1))};
                    if (R.bottom > R.top)
                        InvalidateRect(Handle(), &R, FALSE);
                } else if (Repaint) {
                    InvalidateLines(First, Last);
                }
            } else if (Repaint) {
                Invalidate();
            } else if (ShownLine != FWinLine || ShownChar != FWinChar) {
                QuickPaint(ShownChar, ShownLine);
            }
        }
        if ((State & msEdited) && (State & msCountChanged) && HasOption(moDrawSpecialSymbols))
            InvalidateLines(std::max(0, Source->GetCurLine() - 1), INT_MAX);
        if ((State & msCountChanged) || (FHideScrollBars && (State & (msEdited | msParserChanged))))
            UpdateScrollSize();
        if (State & (msCountChanged | msPositionChanged))
            UpdateScrollPos();
    }
    if (State & msEdited)
        DoEvent(OnChange, this);
}

void TCustomHSMemo::StateChanged(TMemoStates State) {
    if (State != 0 && OnStateChange)
        OnStateChange(this, State);
}

void TCustomHSMemo::SelectionChanged() {
    DoEvent(OnSelectionChange, this);
}

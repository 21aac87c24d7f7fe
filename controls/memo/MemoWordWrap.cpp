#include "controls/memo/MemoWordWrap.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "controls/memo/Memo.h"

int32_t TWordWrapList::FindNear(int32_t Char, int32_t Line, bool ByRow, bool& Exact) const {
    Exact = false;
    int32_t Lo = 0, Hi = Count();
    // The last record at or before the point.
    while (Lo < Hi) {
        const int32_t Mid = (Lo + Hi) / 2;
        const TWBPoint& R = Item(Mid);
        bool AtOrBefore;
        if (ByRow) {
            const int64_t Row = int64_t(R.Line) + Mid + 1;
            AtOrBefore = Row <= Line;
        } else {
            AtOrBefore = R.Line < Line || (R.Line == Line && R.Char <= Char);
        }
        if (AtOrBefore)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    const int32_t Index = Lo - 1;
    if (Index >= 0) {
        const TWBPoint& R = Item(Index);
        Exact = ByRow ? int64_t(R.Line) + Index + 1 == Line : R.Line == Line;
    }
    return Index;
}

int32_t TWordWrapList::FindRange(int32_t First, int32_t Last, int32_t& Begin) const {
    Begin = 0;
    if (First > Last)
        return 0;
    int32_t End = 0;
    Find(INT_MIN, First, Begin);
    if (Last == INT_MAX)
        End = Count();
    else
        Find(INT_MIN, Last + 1, End);
    return End - Begin;
}

void TWordWrapList::ClearRange(int32_t First, int32_t Last) {
    int32_t Begin = 0;
    const int32_t N = FindRange(First, Last, Begin);
    DeleteRange(Begin, N);
}

int32_t TWordWrapList::CountInRange(int32_t First, int32_t Last) const {
    int32_t Begin = 0;
    return FindRange(First, Last, Begin);
}

// ---- the lines that are wrapped

bool TWrappedLines::Has(int32_t Line) const {
    auto It = std::upper_bound(FSpans.begin(), FSpans.end(), Line,
                               [](int32_t L, const std::pair<int32_t, int32_t>& S) { return L < S.first; });
    return It != FSpans.begin() && Line <= std::prev(It)->second;
}

void TWrappedLines::Remove(int32_t First, int32_t Last) {
    if (First > Last)
        return;
    std::vector<std::pair<int32_t, int32_t>> Kept;
    Kept.reserve(FSpans.size() + 1);
    for (const auto& S : FSpans) {
        if (S.second < First || S.first > Last) {
            Kept.push_back(S);
            continue;
        }
        if (S.first < First)
            Kept.emplace_back(S.first, First - 1);
        if (S.second > Last)
            Kept.emplace_back(Last + 1, S.second);
    }
    FSpans.swap(Kept);
}

void TWrappedLines::Add(int32_t First, int32_t Last) {
    if (First > Last)
        return;
    Remove(First, Last);
    auto It = std::lower_bound(FSpans.begin(), FSpans.end(), std::make_pair(First, Last));
    It = FSpans.insert(It, {First, Last});
    // Spans that touch are one.
    if (It + 1 != FSpans.end() && (It + 1)->first == Last + 1) {
        It->second = (It + 1)->second;
        FSpans.erase(It + 1);
    }
    if (It != FSpans.begin() && std::prev(It)->second + 1 == First) {
        std::prev(It)->second = It->second;
        FSpans.erase(It);
    }
}

std::vector<std::pair<int32_t, int32_t>> TWrappedLines::Spans(int32_t First, int32_t Last) const {
    std::vector<std::pair<int32_t, int32_t>> R;
    for (const auto& S : FSpans)
        if (S.second >= First && S.first <= Last)
            R.emplace_back(std::max(S.first, First), std::min(S.second, Last));
    return R;
}

std::vector<std::pair<int32_t, int32_t>> TWrappedLines::Gaps(int32_t First, int32_t Last) const {
    std::vector<std::pair<int32_t, int32_t>> R;
    int32_t From = First;
    for (const auto& S : Spans(First, Last)) {
        if (S.first > From)
            R.emplace_back(From, S.first - 1);
        From = S.second + 1;
    }
    if (From <= Last)
        R.emplace_back(From, Last);
    return R;
}

int64_t TWrappedLines::Missing(int32_t Last) const {
    int64_t Wrapped = 0;
    for (const auto& S : Spans(0, Last))
        Wrapped += int64_t(S.second) - S.first + 1;
    return int64_t(Last) + 1 - Wrapped;
}

// ---- the text as wrapped rows

namespace {

// Text from From up to (not including) To, cut where the line's rows begin; an empty part stays
// one (empty) row.
void AddRows(TStrings& Strings, const std::string& Text, int32_t From, int32_t To,
             const std::vector<int32_t>& RowStarts) {
    for (int32_t Start : RowStarts) {
        if (Start <= From)
            continue;
        if (Start >= To)
            break;
        Strings.Add(Text.substr(size_t(From), size_t(Start - From)));
        From = Start;
    }
    Strings.Add(Text.substr(size_t(From), size_t(std::max(To - From, 0))));
}

} // namespace

std::vector<int32_t> TCustomHSMemo::RowStarts(int32_t Line) const {
    std::vector<int32_t> Starts;
    if (!FWordWrap)
        return Starts;
    int32_t Index = 0;
    FWordWrapList->Find(INT_MIN, Line, Index);
    for (; Index < FWordWrapList->Count() && FWordWrapList->Item(Index).Line == Line; ++Index)
        Starts.push_back(FWordWrapList->Item(Index).Char);
    return Starts;
}

void TCustomHSMemo::GetWrapLines(TStrings* Strings) {
    if (!Strings)
        return;
    TCustomMemoSource* S = GetSource();
    const int32_t Count = S->GetStrCount();
    WrapShifted(WrapGaps(0, Count - 1));
    Strings->BeginUpdate();
    Strings->Clear();
    for (int32_t L = 0; L < Count; ++L) {
        const std::string Text = S->Strings().Get(L);
        AddRows(*Strings, Text, 0, int32_t(Text.size()), RowStarts(L));
    }
    Strings->EndUpdate();
}

void TCustomHSMemo::GetBlockWrapLines(TStrings* Strings) {
    if (!Strings)
        return;
    TCustomMemoSource* S = GetSource();
    Strings->BeginUpdate();
    Strings->Clear();
    const TSelectionType Kind = S->SelectionType();
    if (Kind != stNotSelected && !S->IsBlockEmpty()) {
        const int32_t Last = std::min(S->BlockEnd().Line, S->GetStrCount() - 1);
        WrapShifted(WrapGaps(S->BlockBegin().Line, Last));
        for (int32_t L = std::max(S->BlockBegin().Line, 0); L <= Last; ++L) {
            std::string Text = S->Strings().Get(L);
            int32_t From = 0, To = 0;
            S->SelectionBounds(L, From, To);
            // A column block holds its end column; short lines are filled with blanks.
            if (Kind == stBlockSel && int32_t(Text.size()) < To)
                Text.resize(size_t(To), ' ');
            To = std::min(To, int32_t(Text.size()));
            From = std::clamp(From, 0, To);
            AddRows(*Strings, Text, From, To, RowStarts(L));
        }
    }
    Strings->EndUpdate();
}

#include "controls/memo/MemoPositionStore.h"

#include <algorithm>

#include "controls/memo/Memo.h"
#include "controls/memo/MemoScopes.h"

void TMemoPostionStore::SavePosition(TCustomHSMemo& Memo) {
    TCustomMemoSource* Source = Memo.GetSource();
    auto It = std::lower_bound(FItems.begin(), FItems.end(), static_cast<const TComponent*>(Source),
                               [](const TStoredPosition& P, const TComponent* S) { return P.Source < S; });
    const TStoredPosition Entry{Source, Memo.WinLine(), Memo.WinChar(), Memo.GetCaretPoint()};
    if (It != FItems.end() && It->Source == Source)
        *It = Entry;
    else
        FItems.insert(It, Entry);
}

void TMemoPostionStore::RestorePosition(TCustomHSMemo& Memo) {
    TCustomMemoSource* Source = Memo.GetSource();
    auto It = std::lower_bound(FItems.begin(), FItems.end(), static_cast<const TComponent*>(Source),
                               [](const TStoredPosition& P, const TComponent* S) { return P.Source < S; });
    if (It == FItems.end() || It->Source != Source)
        return;
    TSourceUpdate Update(*Source, 2);
    Memo.FWinLine = It->WinLine;
    Memo.FWinChar = It->WinChar;
    Source->JumpTo(It->Caret.x, It->Caret.y);
}

void TMemoPostionStore::Forget(const TComponent* Source) {
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [Source](const TStoredPosition& P) { return P.Source == Source; }),
                 FItems.end());
}

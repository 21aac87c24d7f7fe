// A list of item id lists with an object each, kept sorted in the order of the folder that holds
// them when it is sorted.
#include "shellcontrols/ShellUtils.h"

#include <algorithm>

#include "framework/core/List.h"

ZEL_DEFINE_CLASS(TNVPidlList, TObject, {})

namespace {

// The folder that a running sort or search of a TNVPidlList compares with.
IShellFolder* GCompareFolder = nullptr;

} // namespace

TNVPidlList::~TNVPidlList() {
    Clear();
}

int TNVPidlList::Compare(LPCITEMIDLIST A, LPCITEMIDLIST B) const {
    IShellFolder* Folder = GCompareFolder ? GCompareFolder : ShellFolder;
    if (Folder) {
        HRESULT R = Folder->CompareIDs(0, A, B);
        return static_cast<int16_t>(HRESULT_CODE(R));
    }
    uint32_t LA = IdListLen(A), LB = IdListLen(B);
    const BYTE* PA = reinterpret_cast<const BYTE*>(A);
    const BYTE* PB = reinterpret_cast<const BYTE*>(B);
    uint32_t N = std::min(LA, LB);
    for (uint32_t I = 0; I < N; ++I)
        if (PA[I] != PB[I])
            return PA[I] < PB[I] ? -1 : 1;
    return LA == LB ? 0 : (LA < LB ? -1 : 1);
}

bool TNVPidlList::Find(LPCITEMIDLIST Key, int& Index) const {
    struct TFolderSlot {
        explicit TFolderSlot(IShellFolder* F) { GCompareFolder = F; }
        ~TFolderSlot() { GCompareFolder = nullptr; }
    } Slot(ShellFolder);
    bool Found = false;
    int Low = 0, High = Count() - 1;
    while (Low <= High) {
        int Mid = static_cast<int>(static_cast<unsigned>(Low + High) >> 1);
        int C = Compare(FPairs[static_cast<size_t>(Mid)].IdList, Key);
        if (C < 0) {
            Low = Mid + 1;
        } else {
            High = Mid - 1;
            if (C == 0) {
                Found = true;
                if (Duplicates != TNVPidlDuplicates::dupAccept)
                    Low = Mid;
            }
        }
    }
    Index = Low;
    return Found;
}

int TNVPidlList::AddObject(LPITEMIDLIST IdList, void* Object) {
    int Index = Count();
    if (FSorted) {
        if (Find(IdList, Index)) {
            if (Duplicates == TNVPidlDuplicates::dupIgnore)
                return Index;
            if (Duplicates == TNVPidlDuplicates::dupError)
                throw EListError("TNVPidlList: Duplicate PIDL");
        }
    }
    InsertObject(Index, IdList, Object);
    return Index;
}

void TNVPidlList::InsertObject(int Index, LPITEMIDLIST IdList, void* Object) {
    if (Index < 0 || Index > Count())
        TList::Error("List index out of bounds (%d)", Index);
    FPairs.insert(FPairs.begin() + Index, TPair{IdList, Object});
}

int TNVPidlList::IndexOf(LPCITEMIDLIST IdList) const {
    if (FSorted) {
        int Index = 0;
        return Find(IdList, Index) ? Index : -1;
    }
    for (int I = 0; I < Count(); ++I)
        if (Compare(FPairs[static_cast<size_t>(I)].IdList, IdList) == 0)
            return I;
    return -1;
}

void TNVPidlList::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        TList::Error("List index out of bounds (%d)", Index);
    if (Malloc && FPairs[static_cast<size_t>(Index)].IdList)
        Malloc->Free(FPairs[static_cast<size_t>(Index)].IdList);
    FPairs.erase(FPairs.begin() + Index);
}

void TNVPidlList::Clear() {
    if (Malloc)
        for (TPair& P : FPairs)
            if (P.IdList)
                Malloc->Free(P.IdList);
    FPairs.clear();
}

void TNVPidlList::Sort() {
    struct TFolderSlot {
        explicit TFolderSlot(IShellFolder* F) { GCompareFolder = F; }
        ~TFolderSlot() { GCompareFolder = nullptr; }
    } Slot(ShellFolder);
    std::stable_sort(FPairs.begin(), FPairs.end(),
                     [this](const TPair& A, const TPair& B) { return Compare(A.IdList, B.IdList) < 0; });
}

void TNVPidlList::SetCapacity(int Value) {
    if (Value >= Count())
        FPairs.reserve(static_cast<size_t>(Value));
}

void TNVPidlList::SetSorted(bool Value) {
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}

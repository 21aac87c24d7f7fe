// Filling the shell list from its folder: the columns the folder offers, the items it holds that
// pass the options and the filter, their sort, and the refresh that follows changes on the disk.
#include "shellcontrols/ShellList.h"

#include <algorithm>

#include "framework/core/FileName.h"
#include "framework/core/Registry.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "shellcontrols/ColumnWidthStore.h"
#include "shellcontrols/ComObject.h"
#include "shellcontrols/ShellScopeGuards.h"
#include "shellcontrols/ShellTexts.h"
#include "shellcontrols/ShellUtils.h"

namespace {

// Column texts of a folder that offers IShellFolder2: its columns end at the first one the folder
// does not show by default.
class TShellFolder2ToShellDetailsAdapter : public TNVComObject<IShellDetails, IID_IShellDetails> {
public:
    explicit TShellFolder2ToShellDetailsAdapter(IShellFolder2* Folder)
        : FFolder(TComPtr<IShellFolder2>::Share(Folder)) {}
    HRESULT STDMETHODCALLTYPE GetDetailsOf(PCUITEMID_CHILD Item, UINT Column,
                                           SHELLDETAILS* Details) override {
        SHCOLSTATEF State = 0;
        HRESULT R = FFolder->GetDefaultColumnState(Column, &State);
        if (SUCCEEDED(R) && !(State & SHCOLSTATE_ONBYDEFAULT))
            return E_INVALIDARG;
        return FFolder->GetDetailsOf(Item, Column, Details);
    }
    HRESULT STDMETHODCALLTYPE ColumnClick(UINT) override { return E_NOTIMPL; }

private:
    virtual ~TShellFolder2ToShellDetailsAdapter() = default;
    TComPtr<IShellFolder2> FFolder;
};

} // namespace

IShellDetails* TNVCustomShellList::CurrentFolderDetails() {
    if (FDetailsFetched || !FCurFolder)
        return FDetails.Get();
    FDetailsFetched = true;
    TComPtr<IShellFolder2> Folder2 = FCurFolder.Query<IShellFolder2>(IID_IShellFolder2);
    SHELLDETAILS Probe{};
    if (Folder2 && SUCCEEDED(Folder2->GetDetailsOf(nullptr, 0, &Probe))) {
        StrretFree(Probe.str);
        FDetails = TComPtr<IShellDetails>(new TShellFolder2ToShellDetailsAdapter(Folder2.Get()));
    } else {
        FDetails = FCurFolder.Query<IShellDetails>(IID_IShellDetails);
        if (!FDetails && FAILED(FCurFolder->CreateViewObject(nullptr, IID_IShellDetails, FDetails.PutVoid())))
            FDetails.Reset();
    }
    return FDetails.Get();
}

// ---- Filling ----

SHCONTF TNVCustomShellList::EnumFlags() const {
    SHCONTF Flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    if (FOptions & nvsloShowHidden)
        Flags |= SHCONTF_INCLUDEHIDDEN;
    return Flags;
}

void TNVCustomShellList::FillItems() {
    if (!HandleAllocated())
        return;
    if (FRefreshRunning || FEditing) {
        FRefreshPending = true;
        return;
    }
    THourGlassCursor Wait;
    DeleteAllItems();
    TComPtr<IShellFolder> Folder;
    NVOleCheck(ShellGetFolderFromIdList(FFolder->GetIdList(), Folder));
    ShellMemFree(FCurFolderIdList);
    FCurFolderIdList = CopyIdList(nullptr, FFolder->GetIdList());
    FCurFolder = Folder;
    FDetails.Reset();
    FDetailsFetched = false;
    FilterPreApply();
    struct TPost {
        TNVCustomShellList* L;
        ~TPost() { L->FilterPostApply(); }
    } Post{this};
    FillList();
    if ((FOptions & nvsloDynamicRefresh))
        InstallChangeHandler();
}

std::vector<int> TNVCustomShellList::ColumnWidths() {
    std::vector<int> Widths;
    if (!HandleAllocated())
        return Widths;
    HWND Header = GetHeaderHandle();
    int Count = Header ? static_cast<int>(SendMessageA(Header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int I = 0; I < Count; ++I)
        Widths.push_back(
            static_cast<int>(SendMessageA(FHandle, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(I), 0)));
    return Widths;
}

void TNVCustomShellList::SaveColumnWidths() {
    if (!FFileSystemColumns)
        return;
    std::vector<int> Widths = ColumnWidths();
    if (!Widths.empty())
        NVSaveColumnWidths(Widths);
}

void TNVCustomShellList::InitColumns() {
    SaveColumnWidths();
    while (SendMessageA(FHandle, LVM_DELETECOLUMN, 0, 0))
        ;
    int Count = 0;
    if (IShellDetails* Details = CurrentFolderDetails()) {
        const bool FileSystem = !ShellGetPathFromIdList(FCurFolderIdList).empty();
        for (UINT Col = 0; Col < 64; ++Col) {
            SHELLDETAILS D{};
            if (FAILED(Details->GetDetailsOf(nullptr, Col, &D)))
                break;
            std::string Title = StrretToString(nullptr, D.str);
            StrretFree(D.str);
            LVCOLUMNA C{};
            C.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
            C.fmt = D.fmt == 1 ? LVCFMT_RIGHT : D.fmt == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
            C.cx = 7 * (D.cxChar > 0 ? D.cxChar : 15);
            C.pszText = Title.data();
            C.iSubItem = static_cast<int>(Col);
            SendMessageA(FHandle, LVM_INSERTCOLUMNA, Col, reinterpret_cast<LPARAM>(&C));
            ++Count;
        }
        if (Count > 0) {
            if (FileSystem) {
                std::vector<int> Kept = NVLoadColumnWidths();
                for (size_t I = 0; I < Kept.size() && I < static_cast<size_t>(Count); ++I)
                    SendMessageA(FHandle, LVM_SETCOLUMNWIDTH, I, Kept[I]);
            }
            FFileSystemColumns = FileSystem;
        }
    }
    if (Count == 0) {
        // The shell's own remembered widths of its four standard columns, when it keeps them; a
        // value too long for them is not the shell's.
        uint16_t Widths[11] = {200, 60, 100, 120, 50};
        std::vector<uint8_t> Bytes{200, 0, 60, 0, 100, 0, 120, 0, 50, 0};
        TRegistry Reg(KEY_READ);
        Reg.SetRootKey(HKEY_CURRENT_USER);
        if (Reg.OpenKeyReadOnly("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer") &&
            Reg.ValueExists("DirectoryCols")) {
            TRegDataInfo Info;
            if (Reg.GetDataInfo("DirectoryCols", Info) && Info.DataSize > 0 && Info.DataSize <= 22) {
                uint8_t Read[22] = {};
                try {
                    Reg.ReadBinaryData("DirectoryCols", Read, Info.DataSize);
                    Bytes.assign(Read, Read + Info.DataSize);
                    for (int I = 0; I < Info.DataSize / 2; ++I)
                        Widths[I] = static_cast<uint16_t>(Read[2 * I] | (Read[2 * I + 1] << 8));
                } catch (const ERegistryException&) {
                }
            }
        }
        // Widths the user gave the columns win, unless the shell's own changed meanwhile.
        std::vector<int> Kept = NVLoadColumnWidths();
        const bool UseKept = NVSameDirectoryColsAsBefore(Bytes) && !Kept.empty();
        const uint16_t Titles[4] = {nvshell::SColumnName, nvshell::SColumnSize, nvshell::SColumnType,
                                    nvshell::SColumnModified};
        for (int I = 0; I < 4; ++I) {
            std::string Title = NVResStr(Titles[I]);
            LVCOLUMNA Col{};
            Col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
            Col.fmt = I == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            Col.cx =
                UseKept && static_cast<size_t>(I) < Kept.size() ? Kept[static_cast<size_t>(I)] : Widths[I];
            Col.pszText = Title.data();
            Col.iSubItem = I;
            SendMessageA(FHandle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&Col));
        }
        Count = 4;
        FFileSystemColumns = true;
    }
    SetHeaderODStyle();
    if (std::abs(FSortValue) > Count) {
        FSortValue = 1;
        if (HeaderSortColumn() >= 0) {
            SetHeaderSortColumn(0);
            SetHeaderSortDirection(TNVLvSortDirection::nvsdDesc);
        }
    }
}

void TNVCustomShellList::FillList() {
    TNoErrorBoxes NoBoxes;
    TNoRedraw Guard(FHandle);
    FillStart();
    InitColumns();
    TComPtr<IEnumIDList> Enum;
    if (FAILED(FCurFolder->EnumObjects(OwnerWindow(), EnumFlags(), Enum.Put())) || !Enum)
        return;
    std::vector<LPITEMIDLIST> Collected;
    HRESULT R;
    LPITEMIDLIST Item = nullptr;
    while ((R = Enum->Next(1, &Item, nullptr)) == S_OK) {
        if (Item)
            Collected.push_back(Item);
        Item = nullptr;
    }
    auto FreeRest = [&Collected](size_t From) {
        for (size_t I = From; I < Collected.size(); ++I)
            ShellMemFree(Collected[I]);
    };
    if (R != S_FALSE && R != HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS) && FAILED(R)) {
        FreeRest(0);
        if (R == E_FAIL)
            return;
        throw ENVOleError(R);
    }
    SendMessageA(FHandle, LVM_SETITEMCOUNT, Collected.size(), 0);
    FFilling = true;
    struct TFillFlag {
        bool& F;
        ~TFillFlag() { F = false; }
    } Flag{FFilling};
    for (size_t I = 0; I < Collected.size(); ++I) {
        SFGAOF Attrs = 0;
        bool Keep;
        {
            TFailureGuard freeRest([&FreeRest, I] { FreeRest(I); });
            Keep = ShouldInclude(Collected[I], Attrs);
        }
        if (!Keep) {
            ShellMemFree(Collected[I]);
            continue;
        }
        auto* Data = new TNVShListData(this);
        Data->SetData(Collected[I]);
        InsertItem(Data, Attrs);
    }
    SortList();
    if (ItemCount() > 0) {
        LVITEMA St{};
        St.stateMask = LVIS_FOCUSED;
        St.state = LVIS_FOCUSED;
        SendMessageA(FHandle, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&St));
    }
    FillComplete();
}

bool TNVCustomShellList::ShouldInclude(LPCITEMIDLIST Rel, SFGAOF& Attribs) {
    Attribs = 0xF20B0000;
    LPCITEMIDLIST Items[1] = {Rel};
    if (FAILED(FCurFolder->GetAttributesOf(1, Items, &Attribs)))
        Attribs = 0;
    if (!(FOptions & nvsloNonFilesystemAncestors) && !(Attribs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return false;
    // The tree beside the list already shows the folders; a zip file is a shell folder too, but
    // not a file-system folder, so it stays in the list with the files.
    const SFGAOF FileSystemFolder = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    if ((FOptions & nvsloHideFoldersWhenLinkedToTree) && FShellTree &&
        (Attribs & FileSystemFolder) == FileSystemFolder)
        return false;
    return CanAdd(FCurFolder.Get(), FCurFolderIdList, Rel, Attribs);
}

bool TNVCustomShellList::CanAdd(IShellFolder* Folder, LPCITEMIDLIST FolderAbs, LPCITEMIDLIST ItemRel,
                                SFGAOF Attribs) {
    bool Allow = true;
    if (FFilteredNames && !(Attribs & SFGAO_FOLDER)) {
        std::string Name = ExtractFileName(
            ShellGetFriendlyNameFromIdList(Folder, ItemRel, TNVFriendlyNameFlags::nvfnForParsing));
        Allow = FilterApply(Name, Attribs);
    }
    if (Allow && OnAddItem)
        OnAddItem(this, Folder, FolderAbs, ItemRel, Attribs, Allow);
    return Allow;
}

void TNVCustomShellList::InsertItem(TNVShListData* Data, SFGAOF Attribs) {
    LVITEMA Item{};
    Item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    Item.iItem = ItemCount();
    Item.pszText = LPSTR_TEXTCALLBACKA;
    Item.iImage = I_IMAGECALLBACK;
    Item.lParam = reinterpret_cast<LPARAM>(Data);
    if (Attribs & SFGAO_SHARE)
        Item.state |= INDEXTOOVERLAYMASK(1);
    else if (Attribs & SFGAO_LINK)
        Item.state |= INDEXTOOVERLAYMASK(2);
    if (Attribs & SFGAO_GHOSTED)
        Item.state |= LVIS_CUT;
    Item.stateMask = LVIS_OVERLAYMASK | LVIS_CUT;
    if (SendMessageA(FHandle, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&Item)) < 0)
        delete Data;
}

// ---- Filter ----

void TNVCustomShellList::SetFileFilter(const std::string& Value) {
    if (Value == FFileFilter) {
        if (Value.empty())
            FMasks.reset();
        return;
    }
    FFileFilter = Value;
    if (!FMasks)
        FMasks = std::make_unique<TStringList>();
    FMasks->Clear();
    size_t Start = 0;
    while (Start <= Value.size()) {
        size_t End = Value.find(';', Start);
        if (End == std::string::npos)
            End = Value.size();
        // "*.htm; *.html" means two masks, not a second one that starts with a blank.
        std::string Mask = Trim(Value.substr(Start, End - Start));
        if (!Mask.empty())
            FMasks->Add(Mask);
        Start = End + 1;
    }
    if (FOptions & nvsloAutoFill)
        FillItems();
}

void TNVCustomShellList::FilterPreApply() {
    FilterPostApply();
    std::string Path = ShellGetPathFromIdList(FCurFolderIdList);
    if (Path.empty() || !FMasks || FMasks->Count() == 0 || FFileFilter == "*" || FFileFilter == "*.*")
        return;
    FFilteredNames = std::make_unique<std::set<std::wstring>>();
    Path = EnsureTrailingCharDB(Path, '\\');
    TNoErrorBoxes NoBoxes;
    for (int I = 0; I < FMasks->Count(); ++I) {
        WIN32_FIND_DATAA Data;
        HANDLE Find = FindFirstFileA((Path + (*FMasks)[I]).c_str(), &Data);
        if (Find == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND)
                continue;
            break;
        }
        do {
            if (!(Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                FFilteredNames->insert(FileNameKey(Data.cFileName));
        } while (FindNextFileA(Find, &Data));
        FindClose(Find);
    }
}

bool TNVCustomShellList::FilterApply(const std::string& Name, SFGAOF Attribs) {
    if (Attribs & SFGAO_FOLDER)
        return true;
    return FFilteredNames && FFilteredNames->contains(FileNameKey(Name));
}

void TNVCustomShellList::FilterPostApply() {
    FFilteredNames.reset();
}

// ---- Sorting ----

int CALLBACK TNVCustomShellList::CompareItems(LPARAM A, LPARAM B, LPARAM Self) {
    auto* List = reinterpret_cast<TNVCustomShellList*>(Self);
    auto* DA = reinterpret_cast<TNVShListData*>(A);
    auto* DB = reinterpret_cast<TNVShListData*>(B);
    if (!DA || !DB || !List->FCurFolder)
        return 0;
    HRESULT R = List->FCurFolder->CompareIDs(static_cast<LPARAM>(std::abs(List->FSortValue) - 1),
                                             DA->RelPidl(), DB->RelPidl());
    int C = FAILED(R) ? 0 : static_cast<int16_t>(HRESULT_CODE(R));
    return List->FSortValue < 0 ? -C : C;
}

void TNVCustomShellList::SortList() {
    if (HandleAllocated() && FSortValue != 0)
        SendMessageA(FHandle, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                     reinterpret_cast<LPARAM>(&CompareItems));
}

void TNVCustomShellList::SetSortColumn(int Value) {
    FSortSetByCaller = true;
    // The arrow points up for an ascending sort: the header's "descending" glyph.
    SetHeaderSortColumn(std::abs(Value) - 1);
    SetHeaderSortDirection(Value >= 0 ? TNVLvSortDirection::nvsdDesc : TNVLvSortDirection::nvsdAsc);
    if (Value == FSortValue)
        return;
    FSortValue = Value;
    SortList();
}

// ---- Refresh ----

void TNVCustomShellList::RefreshItems() {
    if (!HandleAllocated())
        return;
    if (FRefreshRunning || FEditing) {
        FRefreshPending = true;
        return;
    }
    if (ItemCount() == 0 || !FCurFolder) {
        FillItems();
        return;
    }
    FRefreshPending = false;
    THourGlassCursor Wait;
    FRefreshRunning = true;
    struct TRunning {
        bool& F;
        ~TRunning() { F = false; }
    } Running{FRefreshRunning};
    FillStart();
    FilterPreApply();
    struct TPost {
        TNVCustomShellList* L;
        ~TPost() { L->FilterPostApply(); }
    } Post{this};

    TNVPidlList Old;
    Old.ShellFolder = FCurFolder.Get();
    Old.Duplicates = TNVPidlDuplicates::dupAccept;
    Old.SetSorted(true);
    for (int I = 0, N = ItemCount(); I < N; ++I)
        if (TNVShListData* D = GetShListData(I))
            Old.AddObject(const_cast<LPITEMIDLIST>(D->RelPidl()), D);

    TNVPidlList New;
    New.ShellFolder = FCurFolder.Get();
    New.Malloc = ShellIMalloc();
    New.SetSorted(true);
    TComPtr<IEnumIDList> Enum;
    if (FAILED(FCurFolder->EnumObjects(OwnerWindow(), EnumFlags(), Enum.Put())) || !Enum) {
        // The folder can no longer be read (another program removed it): as a fill that cannot
        // enumerate, the list is left empty rather than showing items that no longer exist, and the
        // fill that was started is completed.
        DeleteAllItems();
        FillComplete();
        return;
    }
    LPITEMIDLIST Item = nullptr;
    while (Enum->Next(1, &Item, nullptr) == S_OK) {
        // An enumeration that names one item twice must not stop the refresh: keep the first.
        if (!Item || New.IndexOf(Item) >= 0)
            ShellMemFree(Item);
        else
            New.Add(Item);
        Item = nullptr;
    }
    std::vector<TNVShListData*> Gone;
    for (int I = 0; I < Old.Count(); ++I) {
        int J = New.IndexOf(Old.PIDLs(I));
        if (J >= 0)
            New.Delete(J);
        else
            Gone.push_back(static_cast<TNVShListData*>(Old.Objects(I)));
    }
    {
        TNoRedraw Guard(FHandle);
        for (TNVShListData* D : Gone) {
            LVFINDINFOA Find{};
            Find.flags = LVFI_PARAM;
            Find.lParam = reinterpret_cast<LPARAM>(D);
            int Index = static_cast<int>(SendMessageA(FHandle, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(&Find)));
            if (Index >= 0)
                SendMessageA(FHandle, LVM_DELETEITEM, static_cast<WPARAM>(Index), 0);
        }
        FFilling = true;
        struct TFillFlag {
            bool& F;
            ~TFillFlag() { F = false; }
        } Flag{FFilling};
        for (int I = 0; I < New.Count(); ++I) {
            LPITEMIDLIST Rel = New.PIDLs(I);
            SFGAOF Attrs = 0;
            if (!ShouldInclude(Rel, Attrs))
                continue;
            New.SetPIDLs(I, nullptr); // the item data takes it over
            auto* Data = new TNVShListData(this);
            Data->SetData(Rel);
            InsertItem(Data, Attrs);
        }
    }
    FillComplete();
}

#include "shellcontrols/ShellList.h"

#include <dbt.h>

#include <algorithm>
#include <cstring>

#include "framework/core/PublishedFields.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"
#include "shellcontrols/ColumnWidthStore.h"
#include "shellcontrols/ComObject.h"
#include "shellcontrols/ShellCombo.h"
#include "shellcontrols/ShellMenus.h"
#include "shellcontrols/ShellScopeGuards.h"
#include "shellcontrols/ShellTexts.h"
#include "shellcontrols/ShellTree.h"
#include "shellcontrols/ShellUtils.h"
#include "shellcontrols/ShellWheel.h"

ZEL_DEFINE_CLASS(TNVCustomShellList, TNVCustomListView, {})
namespace {

const TEnumInfo ShellListOptionInfo{{"nvsloAutoFill", "nvsloNonFilesystemAncestors", "nvsloDesignInteractive",
                                     "nvsloDefaultKeyHandling", "nvsloContextMenus", "nvsloDontChangeFolder",
                                     "nvsloDontGoBelowBase", "nvsloDynamicRefresh",
                                     "nvsloHideFoldersWhenLinkedToTree", "nvsloOleDrag", "nvsloOleDrop",
                                     "nvsloFolderContextMenu", "nvsloShowHidden"}};

using TShList = TNVCustomShellList;

} // namespace

// A linked tree or combo keeps the folder, so the list stores it only when it stands alone.
ZEL_DEFINE_CLASS(
    TNVShellList, TNVCustomShellList,
    (NVListViewProperties({
        Prop::Set<TShList>("Options", &ShellListOptionInfo, &TShList::Options, &TShList::SetOptions)
            .WithDefault(NVShellListDefaultOptions),
        PropField::Owned("Folder", &TShList::Folder).StoredIf([](TObject* O) {
            auto* L = static_cast<TShList*>(O);
            return !L->ShellTree() && !L->ShellCombo();
        }),
        Prop::String<TShList>("FileFilter", &TShList::FileFilter, &TShList::SetFileFilter),
        Prop::Bool<TShList>("ReadOnly", &TShList::ReadOnly, &TShList::SetReadOnly).WithDefault(0),
        Prop::Method("OnAddItem"),
        Prop::Method("OnDeleteItem"),
        Prop::Method("OnPopupHint"),
        Prop::Method("OnDblClickOpen"),
        Prop::Method("OnCustomDrawSh"),
        Prop::Method("OnCustomDrawShEx"),
        Prop::Method("OnFillComplete", &NotifyEventType()),
        Prop::Method("OnFillStart", &NotifyEventType()),
        Prop::Method("OnFolderChanged", &NotifyEventType()),
    })))

namespace {

void CopyText(char* Dest, int Size, const std::string& S) {
    if (!Dest || Size <= 0)
        return;
    size_t N = std::min(S.size(), static_cast<size_t>(Size - 1));
    std::memcpy(Dest, S.data(), N);
    Dest[N] = 0;
}

void CopyTextW(wchar_t* Dest, int Size, const std::string& S) {
    if (!Dest || Size <= 0)
        return;
    std::wstring W = ToWide(S, static_cast<size_t>(Size - 1));
    std::memcpy(Dest, W.data(), W.size() * sizeof(wchar_t));
    Dest[W.size()] = 0;
}

} // namespace

TNVCustomShellList::TNVCustomShellList(TComponent* AOwner)
    : TNVCustomListView(AOwner), FFolder(std::make_unique<TNVShellLocator>()) {
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetColor(clWindow);
    SetRowSelect(true);
    FFolder->OnChange = [this](TObject* Sender) { HandleOnFolderChanged(Sender); };
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->OnTimer = [this](TObject* Sender) { TimerElapsed(Sender); };
    NVDeviceChangeHandler()->Add(this, [this](TObject*, const TMessage& M) {
        if (M.WParam != DBT_DEVICEARRIVAL && M.WParam != DBT_DEVICEREMOVECOMPLETE)
            return;
        FlushDriveInfoCache();
        LockFlushDriveInfoCache();
        struct TUnlock {
            ~TUnlock() { UnlockFlushDriveInfoCache(); }
        } Unlock;
        if (ShellFindCSIDLFromIdList(FCurFolderIdList) == csidlDrives)
            FillItems();
    });
}

TNVCustomShellList::~TNVCustomShellList() {
    if (TNVDeviceChangeHandler* H = NVExistingDeviceChangeHandler())
        H->Remove(this);
    if (FShellTree)
        FShellTree->FShellList = nullptr;
    if (FShellCombo)
        FShellCombo->FShellList = nullptr;
    FTimer->SetEnabled(false);
    FThread.reset();
    RegisterDrop(false);
    if (HandleAllocated()) {
        // The window goes after this object's part of the destruction: keep the widths now.
        SaveColumnWidths();
        DeleteAllItems();
    }
    FCurFolder.Reset();
    ShellMemFree(FCurFolderIdList);
    FCurFolderIdList = nullptr;
}

HWND TNVCustomShellList::OwnerWindow() {
    TCustomForm* Form = GetParentForm();
    return Form && Form->HandleAllocated() ? Form->Handle() : FHandle;
}

void TNVCustomShellList::CreateParams(TCreateParams& Params) {
    TNVCustomListView::CreateParams(Params);
    if (!FReadOnly)
        Params.Style |= LVS_EDITLABELS;
}

void TNVCustomShellList::CreateHandleDone() {
    TNVCustomListView::CreateHandleDone();
    SendMessageA(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(ShellGetSystemImageList(TNVShellIconSize::nvsizSmall)));
    SendMessageA(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(ShellGetSystemImageList(TNVShellIconSize::nvsizLarge)));
    if (FOptions & nvsloOleDrop)
        RegisterDrop(true);
    if (FOptions & nvsloAutoFill)
        PostMessageA(FHandle, AMDeferredFill, 0, 0);
}

void TNVCustomShellList::DestroyWnd() {
    SaveColumnWidths();
    FTimer->SetEnabled(false);
    RegisterDrop(false);
    DeleteAllItems();
    TNVCustomListView::DestroyWnd();
}

void TNVCustomShellList::HandleDestroyed() {
    FThread.reset();
    TNVCustomListView::HandleDestroyed();
}

void TNVCustomShellList::RegisterDrop(bool On) {
    if (On) {
        if (FDropTarget || !FHandle)
            return;
        NVOleNeeded();
        FDropTarget = new TNVDropTargetForwarder(this);
        if (FAILED(RegisterDragDrop(FHandle, FDropTarget))) {
            FDropTarget->Detach();
            FDropTarget->Release();
            FDropTarget = nullptr;
        }
    } else if (FDropTarget) {
        if (FHandle)
            RevokeDragDrop(FHandle);
        FDropTarget->Detach();
        FDropTarget->Release();
        FDropTarget = nullptr;
    }
}

void TNVCustomShellList::SetOptions(TNVShellListOptions Value) {
    if (Value == FOptions)
        return;
    TNVShellListOptions Changed = Value ^ FOptions;
    FOptions = Value;
    if (!HandleAllocated())
        return;
    if (Changed & nvsloOleDrop)
        RegisterDrop((FOptions & nvsloOleDrop) != 0);
    if (Changed & nvsloDynamicRefresh) {
        if (FOptions & nvsloDynamicRefresh)
            InstallChangeHandler();
        else if (FThread)
            FThread->RemoveAll();
    }
    if (Changed & (nvsloShowHidden | nvsloHideFoldersWhenLinkedToTree))
        RefreshItems();
}

// ---- Items ----

int TNVCustomShellList::ItemCount() {
    return HandleAllocated() ? static_cast<int>(SendMessageA(FHandle, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

TNVShListData* TNVCustomShellList::GetShListData(int Index) {
    if (!HandleAllocated() || Index < 0)
        return nullptr;
    LVITEMA Item{};
    Item.mask = LVIF_PARAM;
    Item.iItem = Index;
    if (!SendMessageA(FHandle, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&Item)))
        return nullptr;
    return reinterpret_cast<TNVShListData*>(Item.lParam);
}

std::vector<int> TNVCustomShellList::SelectedIndexes() {
    std::vector<int> Result;
    if (!HandleAllocated())
        return Result;
    int I = -1;
    while ((I = static_cast<int>(
                SendMessageA(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(I), LVNI_SELECTED))) >= 0)
        Result.push_back(I);
    return Result;
}

TNVShListData* TNVCustomShellList::GetSelectedItem() {
    std::vector<int> Sel = SelectedIndexes();
    return Sel.empty() ? nullptr : GetShListData(Sel.front());
}

int TNVCustomShellList::ShellSelCount() {
    int N = 0;
    for (int I : SelectedIndexes())
        if (GetShListData(I))
            ++N;
    return N;
}

std::string TNVCustomShellList::ItemCaption(int Index) {
    TNVShListData* D = GetShListData(Index);
    return D ? D->GetDisplayName() : std::string();
}

int TNVCustomShellList::FindCaption(const std::string& Caption) {
    for (int I = 0, N = ItemCount(); I < N; ++I)
        if (ItemCaption(I) == Caption)
            return I;
    return -1;
}

void TNVCustomShellList::SelectItem(int Index, bool Only) {
    if (!HandleAllocated())
        return;
    LVITEMA Item{};
    Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (Only)
        SendMessageA(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&Item));
    Item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Item));
}

void TNVCustomShellList::SelectAll() {
    if (!HandleAllocated() || !MultiSelect())
        return;
    TNoRedraw Guard(FHandle);
    LVITEMA Item{};
    Item.stateMask = LVIS_SELECTED;
    Item.state = LVIS_SELECTED;
    SendMessageA(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&Item));
}

void TNVCustomShellList::DeleteAllItems() {
    if (HandleAllocated())
        SendMessageA(FHandle, LVM_DELETEALLITEMS, 0, 0);
}

// ---- Custom draw ----

void TNVCustomShellList::NVCustomDrawSh(TNVCustomDraw* CD, int Item, TNVShListData* Data) {
    if (OnCustomDrawShEx)
        OnCustomDrawShEx(this, CD, Item, Data);
    if (OnCustomDrawSh && CD->DrawStage() == TNVCustomDrawStage::nvcdsItemPrePaint)
        OnCustomDrawSh(this, CD, Item, Data);
}

void TNVCustomShellList::NVCustomDrawItem(TNVCustomDraw* CD, int Item, LPARAM Param) {
    NVCustomDrawSh(CD, Item, Item >= 0 ? reinterpret_cast<TNVShListData*>(Param) : nullptr);
}

// ---- Following the disk ----

void TNVCustomShellList::InstallChangeHandler() {
    FTimer->SetEnabled(false);
    if (!HandleAllocated())
        return;
    if (!FThread)
        FThread = std::make_unique<TChangeHandlerThread>(FHandle, AMChangeNotify);
    else
        FThread->RemoveAll();
    std::string Path = ShellGetPathFromIdList(FCurFolderIdList);
    int Slot = -1;
    if (!Path.empty())
        FThread->Add(Path, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME, Slot, false);
}

void TNVCustomShellList::TimerElapsed(TObject*) {
    FTimer->SetEnabled(false);
    RefreshItems();
}

void TNVCustomShellList::SetShellTree(TNVCustomShellTree* Value) {
    if (Value)
        Value->SetShellList(this);
    else if (FShellTree)
        FShellTree->SetShellList(nullptr);
}

void TNVCustomShellList::SetShellCombo(TNVCustomShellCombo* Value) {
    if (Value)
        Value->SetShellList(this);
    else if (FShellCombo)
        FShellCombo->SetShellList(nullptr);
}

void TNVCustomShellList::Synchronize(bool AlsoLinked) {
    if (AlsoLinked && FShellCombo)
        FShellCombo->Synchronize(false);
    if (AlsoLinked && FShellTree)
        FShellTree->Synchronize(false);
    if (FTimer->Enabled())
        TimerElapsed(FTimer);
}

void TNVCustomShellList::HandleOnFolderChanged(TObject*) {
    if (FSyncCount == 0) {
        ++FSyncCount;
        struct TSync {
            int& C;
            ~TSync() { --C; }
        } Sync{FSyncCount};
        if (FShellTree)
            FShellTree->DoSetSelectedIdList(FFolder->GetIdList());
        else if (FShellCombo)
            FShellCombo->SelectedFolder().SetIdList(FFolder->GetIdList());
        FillItems();
    }
    FolderChanged();
}

void TNVCustomShellList::TreeChanged(TNVShTreeData* Data) {
    if (Data)
        FFolder->SetIdList(Data->GetAbsPidl());
}

void TNVCustomShellList::Notification(TComponent* AComponent, TOperation Operation) {
    TNVCustomListView::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FShellTree)
        FShellTree = nullptr;
    if (Operation == opRemove && AComponent == FShellCombo)
        FShellCombo = nullptr;
}

void TNVCustomShellList::GoUp(int Levels) {
    if ((FOptions & nvsloDontChangeFolder) || Levels <= 0)
        return;
    if (FShellTree) {
        FShellTree->GoUp(Levels);
        return;
    }
    if (FShellCombo) {
        FShellCombo->GoUp(Levels);
        return;
    }
    TNVIdListArray Chain(FFolder->GetIdList());
    if (Chain.GetCount() == 0)
        return;
    LPITEMIDLIST Up = Chain.GoUp(std::min(Levels, Chain.GetCount()));
    TNVIdListHolder Copy(CopyIdList(nullptr, Up));
    FFolder->SetIdList(Copy.Get());
}

void TNVCustomShellList::WndProc(TMessage& Message) {
    if (FMenuSession && FMenuSession->HandleMenuMessage(Message))
        return;
    switch (Message.Msg) {
    case WM_DESTROY:
        SaveColumnWidths();
        break;
    case AMChangeNotify:
        if (FIgnoreNextChange || FRefreshRunning) {
            FIgnoreNextChange = false;
            return;
        }
        FTimer->SetEnabled(false);
        FTimer->SetInterval(Focused() ? 400 : 2000);
        FTimer->SetEnabled(true);
        return;
    case AMDeferredFill:
        if (ItemCount() == 0)
            FillItems();
        return;
    case WM_MOUSEWHEEL:
        NVShellMouseWheel(this, Message);
        return;
    case WMGetIShellBrowser: {
        Message.Result = 0;
        IUnknown* Instance = nullptr;
        if (SUCCEEDED(SHGetInstanceExplorer(&Instance)) && Instance) {
            IShellBrowser* Browser = nullptr;
            if (SUCCEEDED(Instance->QueryInterface(IID_IShellBrowser, reinterpret_cast<void**>(&Browser))))
                Message.Result = reinterpret_cast<LRESULT>(Browser);
            Instance->Release();
        }
        return;
    }
    case AMDeferredEdit: {
        int Index = FindCaption(FDeferredEditName);
        if (Index >= 0) {
            SetFocus();
            SelectItem(Index);
            SendMessageA(FHandle, LVM_EDITLABELA, static_cast<WPARAM>(Index), 0);
        }
        return;
    }
    case CN_NOTIFY:
        HandleNotify(Message);
        return;
    default:
        break;
    }
    TNVCustomListView::WndProc(Message);
}

void TNVCustomShellList::HandleNotify(TMessage& Message) {
    auto* Hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    Message.Result = 0;
    switch (Hdr->code) {
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW: {
        // Both layouts begin alike; only the text pointer's character width differs.
        auto* Info = reinterpret_cast<NMLVDISPINFOA*>(Hdr);
        auto* D = reinterpret_cast<TNVShListData*>(Info->item.lParam);
        if (!D)
            return;
        if (Info->item.mask & LVIF_TEXT) {
            std::string Text =
                Info->item.iSubItem == 0 ? D->GetDisplayName() : D->GetColText(Info->item.iSubItem);
            if (Hdr->code == LVN_GETDISPINFOA)
                CopyText(Info->item.pszText, Info->item.cchTextMax, Text);
            else
                CopyTextW(reinterpret_cast<NMLVDISPINFOW*>(Hdr)->item.pszText, Info->item.cchTextMax, Text);
        }
        if ((Info->item.mask & LVIF_IMAGE) && Info->item.iSubItem == 0)
            Info->item.iImage = ShellGetIconIndex(D->GetAbsoluteIdList(), SHGFI_SMALLICON);
        return;
    }
    case LVN_DELETEITEM: {
        auto* Nm = reinterpret_cast<NMLISTVIEW*>(Hdr);
        auto* D = reinterpret_cast<TNVShListData*>(Nm->lParam);
        if (D) {
            if (OnDeleteItem)
                OnDeleteItem(this, Nm->iItem, D);
            delete D;
        }
        return;
    }
    case LVN_BEGINLABELEDITA:
    case LVN_BEGINLABELEDITW: {
        auto* Info = reinterpret_cast<NMLVDISPINFOA*>(Hdr);
        bool Allow = CanEdit(Info->item.iItem);
        FEditing = Allow;
        Message.Result = Allow ? 0 : 1;
        return;
    }
    case LVN_ENDLABELEDITA:
    case LVN_ENDLABELEDITW: {
        FEditing = false;
        auto* Info = reinterpret_cast<NMLVDISPINFOA*>(Hdr);
        Message.Result = 0;
        if (Info->item.pszText) {
            std::string Text;
            if (Hdr->code == LVN_ENDLABELEDITA) {
                Text = Info->item.pszText;
            } else {
                Text = FromWide(reinterpret_cast<NMLVDISPINFOW*>(Hdr)->item.pszText);
            }
            Edit(Info->item.iItem, Text);
        } else if (FRefreshPending) {
            PostMessageA(FHandle, AMChangeNotify, 0, 0);
        }
        return;
    }
    case NM_CUSTOMDRAW:
        CustomDraw(Message);
        return;
    case NM_RCLICK:
        TNVCustomListView::WndProc(Message);
        return;
    case LVN_COLUMNCLICK: {
        if (!ColumnClick())
            return;
        auto* Nm = reinterpret_cast<NMLISTVIEW*>(Hdr);
        FSortSetByCaller = false;
        if (OnColumnClick)
            OnColumnClick(this, Nm->iSubItem);
        if (!FSortSetByCaller) {
            int Column = Nm->iSubItem + 1;
            SetSortColumn(FSortValue == Column ? -Column : Column);
        }
        return;
    }
    case NM_DBLCLK:
        OpenSelectedItems();
        return;
    case LVN_ITEMCHANGED: {
        auto* Nm = reinterpret_cast<NMLISTVIEW*>(Hdr);
        if ((Nm->uChanged & LVIF_STATE) && ((Nm->uOldState ^ Nm->uNewState) & LVIS_SELECTED))
            DoEvent(OnSelectionChange, this);
        return;
    }
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        if (FOptions & nvsloOleDrag)
            OleBeginDrag(Hdr->code == LVN_BEGINDRAG ? MK_LBUTTON : MK_RBUTTON);
        return;
    default:
        return;
    }
}

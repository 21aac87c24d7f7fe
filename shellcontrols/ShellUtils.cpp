#include "shellcontrols/ShellUtils.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

#include "framework/core/CodePage.h"
#include "framework/core/FileVersion.h"
#include "framework/core/List.h"
#include "framework/core/Registry.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Screen.h"
#include "framework/ui/Controls.h"
#include "shellcontrols/ColumnWidthStore.h"
#include "shellcontrols/DragAutoScroll.h"

ZEL_DEFINE_CLASS(TNVIdListArray, TObject, {})
ZEL_DEFINE_CLASS(TNVDeviceChangeHandler, TObject, {})

namespace {

int GStartCount = 0;
bool GComInitialised = false;
// OLE asked for and not yet tried: the start left it to the first drop target or drag. It is
// the starting thread's (drag and drop needs it on the window's thread), never another's.
bool GOleWaits = false;
DWORD GStartThread = 0;
OSVERSIONINFOA GOSVersion{};
TNVModuleVersion GComCtlVersion;
bool GComCtlVersionRead = false;
IMalloc* GMalloc = nullptr;
bool GOverlaysInstalled = false;
int GDriveCacheLock = 0;
TNVDeviceChangeHandler* GDeviceHandler = nullptr;

const OSVERSIONINFOA& OSVersion() {
    if (GOSVersion.dwOSVersionInfoSize == 0) {
        GOSVersion.dwOSVersionInfoSize = sizeof(GOSVersion);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExA(&GOSVersion);
#pragma GCC diagnostic pop
    }
    return GOSVersion;
}

// The items of a list walked with their counts; stops at the terminator.
const SHITEMID* NextItem(const SHITEMID* Item) {
    return reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(Item) + Item->cb);
}

uint32_t ItemsBytes(LPCITEMIDLIST L) {
    uint32_t N = 0;
    if (!L)
        return 0;
    for (const SHITEMID* I = &L->mkid; I->cb != 0; I = NextItem(I))
        N += I->cb;
    return N;
}

LPITEMIDLIST AllocList(IMalloc* Malloc, SIZE_T Size) {
    void* P = Malloc ? Malloc->Alloc(Size) : ShellMemAlloc(Size);
    return static_cast<LPITEMIDLIST>(P);
}

} // namespace

std::wstring ToWide(const std::string& S, size_t MaxChars) {
    std::wstring W = CodePageToWide(CP_ACP, S);
    if (W.size() > MaxChars)
        W.resize(MaxChars);
    return W;
}

std::string FromWide(const wchar_t* W) {
    return W ? WideToCodePage(CP_ACP, W) : std::string();
}

// ---- Errors ----

std::string NVErrorText(HRESULT Code) {
    return SystemErrorText(static_cast<uint32_t>(Code));
}

ENVOleError::ENVOleError(HRESULT Code) : Exception(""), FCode(Code) {
    std::string Text = NVErrorText(Code);
    if (Text.empty())
        Text = Format("OLE error %08X", static_cast<unsigned>(Code));
    SetMessage(Text);
}

HRESULT NVOleCheck(HRESULT Result) {
    if (FAILED(Result))
        throw ENVOleError(Result);
    return Result;
}

// ---- Start and end ----

void NVShellUtilsStart(TNVOleStart Ole) {
    if (GStartCount++ > 0)
        return;
    OSVersion();
    GOleWaits = true;
    GStartThread = GetCurrentThreadId();
    if (Ole == TNVOleStart::nvosNow)
        NVOleNeeded();
    ShellIMalloc();
    NVClearColumnWidths();
    NVReadMouseHoverSettings();
}

void NVShellUtilsEnd() {
    if (GStartCount == 0 || --GStartCount > 0)
        return;
    delete GDeviceHandler;
    GDeviceHandler = nullptr;
    NVClearColumnWidths();
    if (GMalloc) {
        GMalloc->Release();
        GMalloc = nullptr;
    }
    if (GComInitialised) {
        OleUninitialize();
        GComInitialised = false;
    }
    GOleWaits = false;
}

bool NVOleNeeded() {
    if (GOleWaits && GetCurrentThreadId() == GStartThread) {
        GOleWaits = false;
        // Drag and drop needs OLE, not only COM, on the GUI thread.
        GComInitialised = SUCCEEDED(OleInitialize(nullptr));
    }
    return GComInitialised;
}

// ---- Platform version ----

bool IsWin95() {
    return OSVersion().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}
bool IsOSR2OrGreater() {
    return IsWin95() && (OSVersion().dwBuildNumber & 0xFFFF) > 1000;
}
bool IsWinNT() {
    return OSVersion().dwPlatformId == VER_PLATFORM_WIN32_NT;
}
bool IsWin2000() {
    return IsWinNT() && OSVersion().dwMajorVersion >= 5;
}
bool HasWin95Shell() {
    return IsWin95() || (IsWinNT() && OSVersion().dwMajorVersion >= 4);
}

bool GetModuleVersion(const std::string& FileName, TNVModuleVersion& Version) {
    uint32_t MS = 0, LS = 0;
    if (!ReadFileVersion(FileName, MS, LS))
        return false;
    Version.VersionMS = MS;
    Version.VersionLS = LS;
    return true;
}

TNVModuleVersion ComCtlVersion() {
    // Read when first asked: reading a file's version is slow, and most starts never ask.
    if (!GComCtlVersionRead) {
        GComCtlVersionRead = true;
        if (!GetModuleVersion("comctl32.dll", GComCtlVersion))
            GComCtlVersion = TNVModuleVersion{};
    }
    return GComCtlVersion;
}

// ---- Allocator ----

IMalloc* ShellIMalloc() {
    if (!GMalloc)
        SHGetMalloc(&GMalloc);
    return GMalloc;
}

void* ShellMemAlloc(SIZE_T Size) {
    IMalloc* M = ShellIMalloc();
    return M ? M->Alloc(Size) : nullptr;
}

void* ShellMemRealloc(void* P, SIZE_T Size) {
    if (!P)
        return nullptr;
    IMalloc* M = ShellIMalloc();
    return M ? M->Realloc(P, Size) : nullptr;
}

void ShellMemFree(void* P) {
    if (!P)
        return;
    if (IMalloc* M = ShellIMalloc())
        M->Free(P);
}

// ---- ID lists ----

uint32_t IdListLen(LPCITEMIDLIST L) {
    return L ? ItemsBytes(L) + 2 : 0;
}

bool IdListIsEmpty(LPCITEMIDLIST L) {
    return !L || L->mkid.cb == 0;
}

LPITEMIDLIST CopyIdList(IMalloc* Malloc, LPCITEMIDLIST L) {
    return ConcatIdLists(Malloc, L, nullptr);
}

LPITEMIDLIST ConcatIdLists(IMalloc* Malloc, LPCITEMIDLIST A, LPCITEMIDLIST B) {
    uint32_t NA = ItemsBytes(A), NB = ItemsBytes(B);
    LPITEMIDLIST R = AllocList(Malloc, NA + NB + 2);
    if (!R)
        return nullptr;
    BYTE* P = reinterpret_cast<BYTE*>(R);
    if (NA)
        std::memcpy(P, A, NA);
    if (NB)
        std::memcpy(P + NA, B, NB);
    P[NA + NB] = 0;
    P[NA + NB + 1] = 0;
    return R;
}

int CompareAbsIdLists(LPCITEMIDLIST A, LPCITEMIDLIST B) {
    if (!A && !B)
        return 0;
    if (!A || !B)
        return -1;
    bool EA = IdListIsEmpty(A), EB = IdListIsEmpty(B);
    if (EA && EB)
        return 0;
    if (EA || EB)
        return -1;
    TComPtr<IShellFolder> Desktop;
    if (FAILED(ShellGetDesktopFolder(Desktop)))
        return NVNotComparable;
    HRESULT R = Desktop->CompareIDs(0, A, B);
    if (FAILED(R))
        return NVNotComparable;
    return static_cast<int16_t>(HRESULT_CODE(R));
}

TNVIdListArray::~TNVIdListArray() {
    SetResult(nullptr);
}

void TNVIdListArray::SetResult(LPITEMIDLIST L) {
    ShellMemFree(FResult);
    FResult = L;
}

int TNVIdListArray::GetCount() const {
    int N = 0;
    if (!FList)
        return 0;
    for (const SHITEMID* I = &FList->mkid; I->cb != 0; I = NextItem(I))
        ++N;
    return N;
}

LPITEMIDLIST TNVIdListArray::GetItem(int Index) {
    SetResult(nullptr);
    int Count = GetCount();
    if (!FList || Index < 0 || (Index >= Count && Count != 0))
        return nullptr;
    if (Count == 0) {
        SetResult(CopyIdList(nullptr, FList));
        return FResult;
    }
    const SHITEMID* I = &FList->mkid;
    for (int K = 0; K < Index; ++K)
        I = NextItem(I);
    LPITEMIDLIST R = AllocList(nullptr, I->cb + 2u);
    if (R) {
        std::memcpy(R, I, I->cb);
        reinterpret_cast<BYTE*>(R)[I->cb] = 0;
        reinterpret_cast<BYTE*>(R)[I->cb + 1] = 0;
    }
    SetResult(R);
    return FResult;
}

LPITEMIDLIST TNVIdListArray::GoUp(int Levels) {
    SetResult(nullptr);
    int Keep = GetCount() - Levels;
    if (!FList || Keep < 0)
        return nullptr;
    uint32_t Bytes = 0;
    const SHITEMID* I = &FList->mkid;
    for (int K = 0; K < Keep; ++K) {
        Bytes += I->cb;
        I = NextItem(I);
    }
    LPITEMIDLIST R = AllocList(nullptr, Bytes + 2);
    if (R) {
        std::memcpy(R, FList, Bytes);
        reinterpret_cast<BYTE*>(R)[Bytes] = 0;
        reinterpret_cast<BYTE*>(R)[Bytes + 1] = 0;
    }
    SetResult(R);
    return FResult;
}

// ---- Paths, folders, names ----

HRESULT ShellGetDesktopFolder(TComPtr<IShellFolder>& Folder) {
    NVOleNeeded();
    return SHGetDesktopFolder(Folder.Put());
}

HRESULT ShellGetFolderFromIdList(LPCITEMIDLIST IdList, TComPtr<IShellFolder>& Folder) {
    Folder.Reset();
    TComPtr<IShellFolder> Desktop;
    HRESULT R = ShellGetDesktopFolder(Desktop);
    if (FAILED(R))
        return R;
    if (IdListIsEmpty(IdList)) {
        Folder = Desktop;
        return S_OK;
    }
    return Desktop->BindToObject(IdList, nullptr, IID_IShellFolder, Folder.PutVoid());
}

HRESULT ShellGetIdListFromPath(const std::string& Path, LPITEMIDLIST& IdList) {
    IdList = nullptr;
    TComPtr<IShellFolder> Desktop;
    HRESULT R = ShellGetDesktopFolder(Desktop);
    if (FAILED(R))
        return R;
    std::wstring W = ToWide(Path, MAX_PATH);
    ULONG Eaten = 0;
    return Desktop->ParseDisplayName(nullptr, nullptr, W.data(), &Eaten, &IdList, nullptr);
}

void ShellWaitForNewFolder(int Milliseconds) {
    THourGlassCursor Wait;
    const TDateTime Until = Now() + Milliseconds / 86400000.0;
    while (Now() < Until)
        Sleep(10);
}

std::string ShellGetPathFromIdList(LPCITEMIDLIST IdList) {
    static const USHORT Empty = 0;
    char Buffer[MAX_PATH + 1] = {};
    LPCITEMIDLIST L = IdList ? IdList : reinterpret_cast<LPCITEMIDLIST>(&Empty);
    if (!SHGetPathFromIDListA(L, Buffer))
        return std::string();
    return Buffer;
}

std::string ShellGetDisplayPathName(const std::string& Path) {
    TNVIdListHolder L;
    if (FAILED(ShellGetIdListFromPath(Path, *L.Put())) || !L.Get())
        return std::string();
    return ShellGetPathFromIdList(L.Get());
}

HRESULT ShellGetSpecialFolderIdList(HWND Owner, TCSIDL Csidl, LPITEMIDLIST& IdList) {
    NVOleNeeded();
    IdList = nullptr;
    return SHGetSpecialFolderLocation(Owner, static_cast<int>(Csidl) & 0x7F, &IdList);
}

std::string ShellGetSpecialFolderPath(HWND Owner, TCSIDL Csidl) {
    TNVIdListHolder L;
    if (FAILED(ShellGetSpecialFolderIdList(Owner, Csidl, *L.Put())) || !L.Get())
        return std::string();
    return ShellGetPathFromIdList(L.Get());
}

TCSIDL ShellFindCSIDLFromIdList(LPCITEMIDLIST IdList) {
    for (int C = 0; C < static_cast<int>(csidlNone); ++C) {
        TNVIdListHolder L;
        if (FAILED(ShellGetSpecialFolderIdList(nullptr, static_cast<TCSIDL>(C), *L.Put())) || !L.Get())
            continue;
        if (CompareAbsIdLists(L.Get(), IdList) == 0)
            return static_cast<TCSIDL>(C);
    }
    return csidlNone;
}

std::string ShellGetFriendlyNameFromIdList(IShellFolder* Folder, LPCITEMIDLIST IdList,
                                           TNVFriendlyNameFlags Flags) {
    TComPtr<IShellFolder> Held = TComPtr<IShellFolder>::Share(Folder);
    if (!Held && FAILED(ShellGetDesktopFolder(Held)))
        return std::string();
    static const USHORT Empty = 0;
    LPCITEMIDLIST L = IdList ? IdList : reinterpret_cast<LPCITEMIDLIST>(&Empty);
    SHGDNF F = Flags == TNVFriendlyNameFlags::nvfnInFolder     ? SHGDN_INFOLDER
               : Flags == TNVFriendlyNameFlags::nvfnForParsing ? SHGDN_FORPARSING
                                                               : SHGDN_NORMAL;
    STRRET Ret{};
    if (FAILED(Held->GetDisplayNameOf(L, F, &Ret)))
        return std::string();
    std::string S = StrretToString(L, Ret);
    StrretFree(Ret);
    return S;
}

std::string ShellGetFriendlyNameForLastIdListElement(LPCITEMIDLIST IdList) {
    TNVIdListArray Chain(IdList);
    if (Chain.GetCount() > 1) {
        TComPtr<IShellFolder> Parent;
        NVOleCheck(ShellGetFolderFromIdList(Chain.GoUp(1), Parent));
        TNVIdListHolder Last(CopyIdList(nullptr, Chain.GetItem(Chain.GetCount() - 1)));
        return ShellGetFriendlyNameFromIdList(Parent.Get(), Last.Get(), TNVFriendlyNameFlags::nvfnInFolder);
    }
    return ShellGetFriendlyNameFromIdList(nullptr, IdList, TNVFriendlyNameFlags::nvfnInFolder);
}

std::string StrretToString(LPCITEMIDLIST IdList, const STRRET& StrRet) {
    switch (StrRet.uType) {
    case STRRET_WSTR:
        return FromWide(StrRet.pOleStr);
    case STRRET_OFFSET:
        if (!IdList)
            return std::string();
        return reinterpret_cast<const char*>(IdList) + StrRet.uOffset;
    case STRRET_CSTR: {
        const char* C = StrRet.cStr;
        return std::string(C, strnlen(C, sizeof(StrRet.cStr)));
    }
    default:
        return std::string();
    }
}

void StrretFree(STRRET& StrRet) {
    if (StrRet.uType == STRRET_WSTR && StrRet.pOleStr) {
        CoTaskMemFree(StrRet.pOleStr);
        StrRet.pOleStr = nullptr;
    }
}

HRESULT ShellBindToParent(LPCITEMIDLIST AbsList, TComPtr<IShellFolder>& Parent, LPITEMIDLIST& ParentList,
                          LPITEMIDLIST& RelList) {
    Parent.Reset();
    ParentList = nullptr;
    RelList = nullptr;
    TNVIdListHolder DesktopList;
    LPCITEMIDLIST L = AbsList;
    if (TNVIdListArray(L).GetCount() == 0) {
        std::string Path = ShellGetSpecialFolderPath(nullptr, csidlDesktopDirectory);
        HRESULT R = ShellGetIdListFromPath(Path, *DesktopList.Put());
        if (FAILED(R))
            return R;
        L = DesktopList.Get();
    }
    TNVIdListArray Chain(L);
    int Count = Chain.GetCount();
    if (Count == 0)
        return E_FAIL;
    if (Count == 1) {
        RelList = CopyIdList(nullptr, L);
        return ShellGetDesktopFolder(Parent);
    }
    ParentList = CopyIdList(nullptr, Chain.GoUp(1));
    RelList = CopyIdList(nullptr, Chain.GetItem(Count - 1));
    return ShellGetFolderFromIdList(ParentList, Parent);
}

// ---- Icons ----

int ShellGetIconIndex(LPCITEMIDLIST IdList, UINT Flags) {
    NVOleNeeded();
    SHFILEINFOA Info{};
    static const USHORT Empty = 0;
    LPCITEMIDLIST L = IdList ? IdList : reinterpret_cast<LPCITEMIDLIST>(&Empty);
    if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(L), 0, &Info, sizeof(Info),
                        Flags | SHGFI_PIDL | SHGFI_SYSICONINDEX))
        return 0;
    return Info.iIcon;
}

int ShellGetIconIndexFromPath(const std::string& Path, UINT Flags) {
    NVOleNeeded();
    SHFILEINFOA Info{};
    if (!SHGetFileInfoA(Path.c_str(), 0, &Info, sizeof(Info), Flags | SHGFI_SYSICONINDEX))
        return 0;
    return Info.iIcon;
}

int ShellGetIconIndexFromExt(const std::string& Ext, UINT Flags) {
    NVOleNeeded();
    SHFILEINFOA Info{};
    if (!SHGetFileInfoA(Ext.c_str(), 0, &Info, sizeof(Info),
                        Flags | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        return 0;
    return Info.iIcon;
}

int ShellGetSpecialFolderIconIndex(TCSIDL Csidl, UINT Flags) {
    TNVIdListHolder L;
    NVOleCheck(ShellGetSpecialFolderIdList(nullptr, Csidl, *L.Put()));
    return ShellGetIconIndex(L.Get(), Flags);
}

namespace {
void InstallOverlays() {
    NVOleNeeded();
    if (GOverlaysInstalled || !IsWinNT() || ComCtlVersion().VersionMS < 0x00040047)
        return;
    HMODULE Shell = LoadLibraryA("shell32.dll");
    if (!Shell)
        return;
    SHFILEINFOA Info{};
    auto Small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &Info, sizeof(Info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    auto Large =
        reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &Info, sizeof(Info), SHGFI_SYSICONINDEX));
    const int Ordinals[2] = {29, 30};
    for (int K = 0; K < 2; ++K) {
        const int Sizes[2] = {16, 32};
        HIMAGELIST Lists[2] = {Small, Large};
        for (int S = 0; S < 2; ++S) {
            auto Icon = static_cast<HICON>(LoadImageA(Shell, MAKEINTRESOURCEA(Ordinals[K]), IMAGE_ICON,
                                                      Sizes[S], Sizes[S], LR_DEFAULTCOLOR));
            if (!Icon || !Lists[S]) {
                if (Icon)
                    DestroyIcon(Icon);
                continue;
            }
            int Index = ImageList_AddIcon(Lists[S], Icon);
            if (Index >= 0)
                ImageList_SetOverlayImage(Lists[S], Index, K + 1);
            DestroyIcon(Icon);
        }
    }
    FreeLibrary(Shell);
    GOverlaysInstalled = true;
}
} // namespace

HIMAGELIST ShellGetSystemImageList(TNVShellIconSize Size) {
    NVOleNeeded();
    InstallOverlays();
    SHFILEINFOA Info{};
    UINT Flags = SHGFI_SYSICONINDEX | (Size == TNVShellIconSize::nvsizSmall ? SHGFI_SMALLICON : 0);
    return reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &Info, sizeof(Info), Flags));
}

// ---- Shortcuts ----

namespace {

// A shell link object and the file side it is loaded from and saved to.
HRESULT NewShellLink(TComPtr<IShellLinkA>& Link, TComPtr<IPersistFile>& File) {
    NVOleNeeded();
    HRESULT R =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, Link.PutVoid());
    if (FAILED(R))
        return R;
    return Link->QueryInterface(IID_IPersistFile, File.PutVoid());
}

} // namespace

HRESULT CreateShortcut(const std::string& LinkFileName, const TLinkData& LinkData) {
    TComPtr<IShellLinkA> Link;
    TComPtr<IPersistFile> File;
    HRESULT R = NewShellLink(Link, File);
    if (FAILED(R))
        return R;
    if (FAILED(R = Link->SetPath(LinkData.Path.c_str())))
        return R;
    if ((LinkData.Options & ldoUseDesc) && FAILED(R = Link->SetDescription(LinkData.Description.c_str())))
        return R;
    if ((LinkData.Options & ldoUseArgs) && FAILED(R = Link->SetArguments(LinkData.Arguments.c_str())))
        return R;
    if ((LinkData.Options & ldoUseIcon) &&
        FAILED(R = Link->SetIconLocation(LinkData.IconLocation.c_str(), LinkData.IconIndex)))
        return R;
    if ((LinkData.Options & ldoUseWorkDir) &&
        FAILED(R = Link->SetWorkingDirectory(LinkData.WorkingDirectory.c_str())))
        return R;
    if ((LinkData.Options & ldoUseHotKey) && FAILED(R = Link->SetHotkey(LinkData.HotKey)))
        return R;
    if ((LinkData.Options & ldoUseShowCmd) && FAILED(R = Link->SetShowCmd(LinkData.ShowCmd)))
        return R;
    std::wstring W = ToWide(LinkFileName, MAX_PATH);
    return File->Save(W.c_str(), TRUE);
}

HRESULT CreateQuickShortcut(const std::string& LinkFileName, const std::string& Target) {
    TLinkData D;
    D.Path = Target;
    D.Description = Target;
    D.WorkingDirectory = ExtractFilePath(Target);
    D.Options = ldoUseDesc | ldoUseWorkDir;
    return CreateShortcut(LinkFileName, D);
}

HRESULT ResolveShortcut(const std::string& LinkFileName, TLinkData& LinkData, bool WantIdList) {
    TComPtr<IShellLinkA> Link;
    TComPtr<IPersistFile> File;
    HRESULT R = NewShellLink(Link, File);
    if (FAILED(R))
        return R;
    std::wstring W = ToWide(LinkFileName, MAX_PATH);
    if (FAILED(R = File->Load(W.c_str(), 0)))
        return R;
    // Without user interface the shell must not ask the user where a moved target went.
    DWORD Flags = LinkData.NoUI ? static_cast<DWORD>(SLR_NO_UI | (1u << 16)) : 0;
    if (FAILED(R = Link->Resolve(nullptr, Flags)))
        return R;
    char Buffer[262];
    auto Text = [&Buffer]() { return std::string(Buffer, strnlen(Buffer, 261)); };
    std::memset(Buffer, 0, sizeof(Buffer));
    if (FAILED(R = Link->GetPath(Buffer, 261, &LinkData.FindData, 0)))
        return R;
    LinkData.Path = Text();
    std::memset(Buffer, 0, sizeof(Buffer));
    if (FAILED(R = Link->GetArguments(Buffer, 261)))
        return R;
    LinkData.Arguments = Text();
    std::memset(Buffer, 0, sizeof(Buffer));
    if (FAILED(R = Link->GetDescription(Buffer, 261)))
        return R;
    LinkData.Description = Text();
    std::memset(Buffer, 0, sizeof(Buffer));
    int Icon = 0;
    if (FAILED(R = Link->GetIconLocation(Buffer, 261, &Icon)))
        return R;
    LinkData.IconLocation = Text();
    LinkData.IconIndex = Icon;
    std::memset(Buffer, 0, sizeof(Buffer));
    if (FAILED(R = Link->GetWorkingDirectory(Buffer, 261)))
        return R;
    LinkData.WorkingDirectory = Text();
    int Show = 0;
    if (FAILED(R = Link->GetShowCmd(&Show)))
        return R;
    LinkData.ShowCmd = Show;
    WORD Hot = 0;
    if (FAILED(R = Link->GetHotkey(&Hot)))
        return R;
    LinkData.HotKey = Hot;
    LinkData.Options = ldoUseDesc | ldoUseArgs | ldoUseIcon | ldoUseWorkDir | ldoUseHotKey | ldoUseShowCmd;
    LinkData.IdList = nullptr;
    if (WantIdList && FAILED(R = Link->GetIDList(&LinkData.IdList)))
        return R;
    return S_OK;
}

// ---- File type to class ----

bool NVClsidFromFileType(const std::string& Ext, CLSID& Clsid) {
    TRegistry Reg(KEY_READ);
    Reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (Ext.empty() || !Reg.OpenKeyReadOnly("\\" + Ext))
        return false;
    std::string TypeName;
    try {
        TypeName = Reg.ReadString("");
    } catch (const ERegistryException&) {
        return false;
    }
    std::string Text;
    if (TypeName.size() >= 6 && SameText(TypeName.substr(0, 6), "clsid\\")) {
        Text = TypeName.substr(6, 255);
    } else if (Reg.KeyExists("CLSID") && Reg.OpenKeyReadOnly("\\" + Ext + "\\CLSID")) {
        Text = Reg.ReadString("");
    } else {
        Reg.CloseKey();
        if (TypeName.empty() || !Reg.OpenKeyReadOnly("\\" + TypeName + "\\CLSID"))
            return false;
        Text = Reg.ReadString("");
    }
    std::wstring W = ToWide(Text, 79);
    CLSID Value{};
    if (FAILED(CLSIDFromString(W.c_str(), &Value)))
        return false;
    Clsid = Value;
    return true;
}

// ---- Drive cache ----

void FlushDriveInfoCache() {
    if (GDriveCacheLock > 0)
        return;
    TNVIdListHolder Drives;
    NVOleCheck(ShellGetSpecialFolderIdList(nullptr, csidlDrives, *Drives.Put()));
    TComPtr<IShellFolder> Folder;
    NVOleCheck(ShellGetFolderFromIdList(Drives.Get(), Folder));
    SFGAOF Attrs = SFGAO_VALIDATE;
    Folder->GetAttributesOf(0, nullptr, &Attrs);
}

void LockFlushDriveInfoCache() {
    ++GDriveCacheLock;
}
void UnlockFlushDriveInfoCache() {
    --GDriveCacheLock;
}

// ---- Device changes ----

namespace {
const char DeviceWindowClass[] = "TNVDeviceChangeWindow";
}

TNVDeviceChangeHandler::TNVDeviceChangeHandler() {
    WNDCLASSA Cls{};
    Cls.lpfnWndProc = &TNVDeviceChangeHandler::WndProc;
    Cls.hInstance = GetModuleHandleA(nullptr);
    Cls.lpszClassName = DeviceWindowClass;
    RegisterClassA(&Cls);
    // A top-level hidden window: message-only windows do not receive broadcasts.
    FWnd = CreateWindowExA(0, DeviceWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    if (FWnd)
        SetWindowLongPtrA(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TNVDeviceChangeHandler::~TNVDeviceChangeHandler() {
    if (FWnd) {
        SetWindowLongPtrA(FWnd, GWLP_USERDATA, 0);
        DestroyWindow(FWnd);
    }
}

void TNVDeviceChangeHandler::Add(const void* Key, TNVDeviceChangeEvent Handler) {
    FHandlers.push_back({Key, std::move(Handler), FNextSerial++});
}

void TNVDeviceChangeHandler::Remove(const void* Key) {
    auto It = std::find_if(FHandlers.begin(), FHandlers.end(), [Key](const auto& R) { return R.Key == Key; });
    if (It != FHandlers.end())
        FHandlers.erase(It);
}

LRESULT CALLBACK TNVDeviceChangeHandler::WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TNVDeviceChangeHandler*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (Msg == WM_DEVICECHANGE) {
        PostMessageA(Wnd, NVDeviceChangeMessage, WParam, LParam);
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    }
    if (Msg == NVDeviceChangeMessage && Self) {
        if (Self->Enabled) {
            TMessage M{NVDeviceChangeMessage, WParam, LParam, 0};
            // A copy: a handler may remove itself, or free another control, whose registration goes
            // with it and is not called any more.
            const auto Handlers = Self->FHandlers;
            for (const auto& H : Handlers) {
                const bool Live = std::any_of(Self->FHandlers.begin(), Self->FHandlers.end(),
                                              [&](const TRegistration& R) { return R.Serial == H.Serial; });
                if (!Live || !H.Handler)
                    continue;
                try {
                    H.Handler(Self, M);
                } catch (...) {
                    HandleUiException(Self);
                }
            }
        }
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

TNVDeviceChangeHandler* NVDeviceChangeHandler() {
    if (!GDeviceHandler)
        GDeviceHandler = new TNVDeviceChangeHandler();
    return GDeviceHandler;
}

TNVDeviceChangeHandler* NVExistingDeviceChangeHandler() {
    return GDeviceHandler;
}

HWND NVCreateSizeGrip(HWND Form) {
    RECT Client{};
    GetClientRect(Form, &Client);
    // Child, visible, clipping siblings and children, size grip.
    HWND Grip = CreateWindowExA(0, "SCROLLBAR", nullptr, 0x56000010, Client.right - 13, Client.bottom - 13,
                                13, 13, Form, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (Grip)
        SetWindowPos(Grip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return Grip;
}

void NVPlaceSizeGrip(HWND Grip, int ClientWidth, int ClientHeight) {
    if (Grip)
        SetWindowPos(Grip, HWND_TOP, ClientWidth - 13, ClientHeight - 13, 0, 0, SWP_NOSIZE);
}

void NVSetMinTrackSize(TMessage& Message, POINT MinSize) {
    reinterpret_cast<MINMAXINFO*>(Message.LParam)->ptMinTrackSize = MinSize;
    Message.Result = 0;
}

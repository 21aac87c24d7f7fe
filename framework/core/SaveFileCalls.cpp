// The save's file calls, each told to a test's seam first, and the holds and looks built on them.
#include "framework/core/DiskFile.h"
#include "framework/core/FileName.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/CodePage.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SysUtils.h"

namespace SaveFiles {

namespace {

TSaveSeam* GSeam = nullptr;

// The name of the file a handle is open on, for a test's seam.
std::string NameOf(HANDLE H) {
    char Buffer[2 * MAX_PATH + 16];
    const DWORD Length = GetFinalPathNameByHandleA(H, Buffer, sizeof Buffer, FILE_NAME_NORMALIZED);
    const std::string Path =
        Length > 0 && Length < sizeof Buffer ? std::string(Buffer, Length) : std::string();
    return Path.rfind("\\\\?\\", 0) == 0 ? Path.substr(4) : Path;
}

} // namespace

TSaveSeam* TestSeam() {
    return GSeam;
}

// Tells the test's seam of a file call about to be made; the platform's last error is the call's.
void AtCall(TFileCall Call, const std::string& Name) {
    if (const TSaveSeam* S = Seam(); S && S->AtFileCall)
        S->AtFileCall(Call, Name);
}
void AtCall(TFileCall Call, HANDLE H) {
    if (const TSaveSeam* S = Seam(); S && S->AtFileCall)
        S->AtFileCall(Call, NameOf(H));
}

// A call that would change a file, refused as a test's disk refuses it (TSaveSeam::RefusesChanges),
// with the error set as the platform sets it.
bool Refused() {
    if (!GSeam || !GSeam->RefusesChanges)
        return false;
    SetLastError(GSeam->RefusesChanges);
    return true;
}

// The name as the platform's wide calls take it. A save never makes a name past the limit of the
// code-page calls, but a folder moved or renamed after a cut save may carry the save's files past
// it: the long form of the name still reaches them.
std::wstring WideName(const std::string& Name) {
    std::wstring Wide = CodePageToWide(CP_ACP, Name);
    if (Name.size() <= LongestMadePath)
        return Wide;
    std::replace(Wide.begin(), Wide.end(), L'/', L'\\');
    if (Wide.size() > 2 && Wide[1] == L':' && Wide[2] == L'\\')
        return L"\\\\?\\" + Wide;
    if (Wide.starts_with(L"\\\\") && !Wide.starts_with(L"\\\\?\\") && !Wide.starts_with(L"\\\\.\\"))
        return L"\\\\?\\UNC\\" + Wide.substr(2);
    return Wide;
}

namespace {

// A name a test says is pending deletion (TSaveSeam::DeletePending), refused as Windows refuses it.
bool DeletePending(const std::string& Name) {
    const TSaveSeam* S = Seam();
    if (!S || !S->DeletePending || !S->DeletePending(Name))
        return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

} // namespace

HANDLE OpenFile(const std::string& Name, DWORD Access, DWORD Share, DWORD Disposition, DWORD Flags) {
    AtCall(Disposition == CREATE_NEW ? TFileCall::Create : TFileCall::Open, Name);
    if (Disposition == CREATE_NEW && DeletePending(Name))
        return INVALID_HANDLE_VALUE;
    // A name past the limit is reached where it stands, never made.
    if (Disposition != OPEN_EXISTING && Name.size() > LongestMadePath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    constexpr DWORD Changing = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE;
    if (((Access & Changing) || Disposition != OPEN_EXISTING) && Refused())
        return INVALID_HANDLE_VALUE;
    return CreateFileW(WideName(Name).c_str(), Access, Share, nullptr, Disposition, Flags, nullptr);
}

bool ReadSome(HANDLE H, void* Data, DWORD Size, DWORD& Got) {
    AtCall(TFileCall::Read, H);
    Got = 0;
    return ReadFile(H, Data, Size, &Got, nullptr) != 0;
}

bool WriteSome(HANDLE H, const void* Data, DWORD Size, DWORD& Done) {
    AtCall(TFileCall::Write, H);
    Done = 0;
    if (Refused())
        return false;
    return WriteFile(H, Data, Size, &Done, nullptr) != 0;
}

bool CutHere(HANDLE H) {
    AtCall(TFileCall::Cut, H);
    if (Refused())
        return false;
    return SetEndOfFile(H) != 0;
}

bool Flush(HANDLE H) {
    AtCall(TFileCall::Flush, H);
    return FlushFileBuffers(H) != 0;
}

bool MoveName(const std::string& From, const std::string& To, DWORD Flags) {
    AtCall(TFileCall::Rename, From);
    if (To.size() > LongestMadePath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    if (Refused())
        return false;
    return MoveFileExW(WideName(From).c_str(), WideName(To).c_str(), Flags) != 0;
}

bool DeleteName(const std::string& Name) {
    AtCall(TFileCall::Remove, Name);
    if (Refused())
        return false;
    return DeleteFileW(WideName(Name).c_str()) != 0;
}

bool SetWritten(HANDLE H, const FILETIME& Written) {
    AtCall(TFileCall::Attributes, H);
    if (Refused())
        return false;
    return SetFileTime(H, nullptr, nullptr, &Written) != 0;
}

DWORD AttributesOf(const std::string& Name) {
    AtCall(TFileCall::Look, Name);
    return GetFileAttributesW(WideName(Name).c_str());
}

bool AttributesOf(const std::string& Name, WIN32_FILE_ATTRIBUTE_DATA& Data) {
    AtCall(TFileCall::Look, Name);
    return GetFileAttributesExW(WideName(Name).c_str(), GetFileExInfoStandard, &Data) != 0;
}

std::string NotADiskFile(const std::string& Name) {
    AtCall(TFileCall::Look, Name);
    return NotADiskFileReason(Name);
}

// Opens an existing file, waiting a second for a program that holds it for a moment.
HANDLE OpenExisting(const std::string& Name, DWORD Access, DWORD Share) {
    HANDLE H = INVALID_HANDLE_VALUE;
    Retrying(Name, [&] {
        H = OpenFile(Name, Access, Share, OPEN_EXISTING);
        return H != INVALID_HANDLE_VALUE;
    });
    return H;
}

namespace {

// Locks the whole of the open file, exclusively: no other handle reads or writes it until the
// lock goes (with the handle, at the latest). A program that holds a lock of its own for a moment
// is waited for; a lock is refused only by another's lock, never for good, so no name is asked.
bool LockWhole(HANDLE H) {
    return Retrying(std::string(), [&] {
        AtCall(TFileCall::Lock, H);
        OVERLAPPED From{};
        return LockFileEx(H, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, ~DWORD(0), ~DWORD(0),
                          &From) != 0;
    });
}

} // namespace

namespace {

// A program a test starts with ZEL_SAVE_STOP naming a step (SaveStepName), or "removing a copy"
// (the moment the copy of the previous text is to go, its record's line saying so already down),
// stops there in every save, once it has set the event ZEL_SAVE_STOP_EVENT names, and waits there
// to be killed by its process id, as a crash or a power cut stops a program. Without both, nothing
// is stopped.
TSaveSeam* StopFromEnvironment() {
    static TSaveSeam Stop;
    static const bool On = [] {
        char Step[64] = {}, Event[MAX_PATH] = {};
        const DWORD StepLength = GetEnvironmentVariableA("ZEL_SAVE_STOP", Step, sizeof Step);
        const DWORD EventLength = GetEnvironmentVariableA("ZEL_SAVE_STOP_EVENT", Event, sizeof Event);
        if (StepLength == 0 || StepLength >= sizeof Step || EventLength == 0 || EventLength >= sizeof Event)
            return false;
        const auto StopHere = [Name = std::string(Event)] {
            if (HANDLE Reach = OpenEventA(EVENT_MODIFY_STATE, FALSE, Name.c_str())) {
                SetEvent(Reach);
                CloseHandle(Reach);
            }
            Sleep(INFINITE);
        };
        if (std::string(Step) == "removing a copy") {
            Stop.AtFileCall = [StopHere](TFileCall Call, const std::string& File) {
                if (Call == TFileCall::Remove && File.ends_with(kOld))
                    StopHere();
            };
            return true;
        }
        Stop.OnStep = [At = std::string(Step), StopHere](TSaveStep Reached) {
            if (At != SaveStepName(Reached))
                return true;
            StopHere();
            return false;
        };
        return true;
    }();
    return On ? &Stop : nullptr;
}

} // namespace

TSaveSeam* Seam() {
    return GSeam ? GSeam : StopFromEnvironment();
}
bool Exists(const std::string& Name) {
    return !DeletePending(Name) && AttributesOf(Name) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// Whether the volume that holds Name says it is read-only. A volume that does not answer says
// nothing: a disk that refuses writes then tells it by its refusals.
bool VolumeSaysReadOnly(const std::string& Name) {
    AtCall(TFileCall::Look, Name);
    if (const TSaveSeam* S = Seam(); S && S->ReadOnlyDisk)
        return true;
    const std::wstring Wide = WideName(Name);
    std::vector<wchar_t> Root(Wide.size() + MAX_PATH + 2);
    DWORD Flags = 0;
    return GetVolumePathNameW(Wide.c_str(), Root.data(), DWORD(Root.size())) &&
           GetVolumeInformationW(Root.data(), nullptr, 0, nullptr, nullptr, &Flags, nullptr, 0) &&
           (Flags & FILE_READ_ONLY_VOLUME);
}

} // namespace

namespace {

// Whether the folder that holds Name refuses the user every change, as a share or a folder they
// may only read does: opened for making and removing files in it, which changes nothing, it
// answers access denied. A share may let that open be and refuse each change itself: there, a new
// file is refused (tried under a name nothing else uses, with no access for anyone else, and gone
// as its handle closes), and so is a write into Name where it stands.
bool FolderRefusesChanges(const std::string& Name) {
    const std::string Folder = ExtractFileDir(Name);
    if (Folder.empty())
        return false;
    THandleGuard H(OpenFile(Folder, FILE_ADD_FILE | FILE_DELETE_CHILD, kShareAll, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS));
    if (!H.Valid())
        return GetLastError() == ERROR_ACCESS_DENIED;
    const std::string Probe = Folder + (Folder.back() == '\\' ? "" : "\\") + "~" +
                              Hex(uint64_t(GetCurrentProcessId()) << 32 ^ GetTickCount64()) + ".~try";
    THandleGuard Made(CreateFileW(WideName(Probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (Made.Valid() || GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    const DWORD Attributes = GetFileAttributesW(WideName(Name).c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Attributes == INVALID_FILE_ATTRIBUTES;
    THandleGuard File(
        CreateFileW(WideName(Name).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return !File.Valid() && GetLastError() == ERROR_ACCESS_DENIED;
}

} // namespace

bool DiskIsReadOnly(const std::string& Name, DWORD Error, bool Probe, bool* Denied) {
    if (Denied)
        *Denied = false;
    if (Error == ERROR_WRITE_PROTECT)
        return true;
    if (VolumeSaysReadOnly(Name))
        return true;
    // A refusal as access denied is the folder's where the folder refuses every change.
    if ((Error == ERROR_ACCESS_DENIED || (Probe && Error == 0)) && FolderRefusesChanges(Name)) {
        if (Denied)
            *Denied = true;
        return true;
    }
    // A folder, a pipe or a device (which gives no attributes under some file systems) is not
    // opened: an open of a pipe may wait for ever.
    const DWORD Attributes = Probe && Error == 0 ? AttributesOf(Name) : INVALID_FILE_ATTRIBUTES;
    if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Opened for writing, never written: write-protected media refuse the open itself.
    THandleGuard H(OpenFile(Name, GENERIC_WRITE, kShareAll, OPEN_EXISTING));
    return !H.Valid() && GetLastError() == ERROR_WRITE_PROTECT;
}

bool Taken(const std::string& Name) {
    if (Exists(Name))
        return true;
    const DWORD Error = GetLastError();
    return Error != ERROR_FILE_NOT_FOUND && Error != ERROR_PATH_NOT_FOUND;
}

std::vector<std::string> FilesIn(const std::string& Folder, const char* Pattern) {
    std::vector<std::string> Out;
    const std::string Look = Folder + Pattern;
    AtCall(TFileCall::Look, Look);
    WIN32_FIND_DATAW Found;
    const HANDLE Find = FindFirstFileW(WideName(Look).c_str(), &Found);
    if (Find == INVALID_HANDLE_VALUE)
        return Out;
    do {
        if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            Out.push_back(Folder + WideToCodePage(CP_ACP, Found.cFileName));
    } while (FindNextFileW(Find, &Found));
    FindClose(Find);
    return Out;
}
HANDLE CreateNew(const std::string& Name, DWORD Access) {
    HANDLE H = INVALID_HANDLE_VALUE;
    Retrying(Name, [&] {
        H = OpenFile(Name, Access, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        return H != INVALID_HANDLE_VALUE;
    });
    if (H == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // A folder that refuses new files says the name is not found; a name still taken by a
        // removed file that a program holds says access is denied; a file that stands is in use.
        if (Exists(Name))
            SetLastError(ERROR_SHARING_VIOLATION);
        else if (GetLastError() == ERROR_ACCESS_DENIED)
            SetLastError(ERROR_DELETE_PENDING);
        else
            SetLastError(ERROR_ACCESS_DENIED);
    }
    return H;
}

bool ReadWhole(const std::string& Name, std::string& Data, DWORD& Error, uint64_t Limit) {
    // Shared with no writer: a save that still writes the file keeps it from being read.
    THandleGuard H(OpenExisting(Name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE));
    LARGE_INTEGER Size{};
    if (!H.Valid() || !GetFileSizeEx(H.Get(), &Size)) {
        Error = GetLastError();
        return false;
    }
    // Longer than the caller takes: not read at all, so that a look costs the same beside a file
    // of any length.
    if (uint64_t(Size.QuadPart) > Limit) {
        Data.clear();
        Error = 0;
        return false;
    }
    if (Size.QuadPart >= 0x7FFFFFFF) {
        Error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    Data.resize(size_t(Size.QuadPart));
    DWORD Got = 0;
    if (!Data.empty() && !(ReadSome(H.Get(), Data.data(), DWORD(Data.size()), Got) && Got == Data.size())) {
        Error = Got != Data.size() && GetLastError() == 0 ? ERROR_READ_FAULT : GetLastError();
        return false;
    }
    return true;
}
bool THeldFile::Hold(const std::string& Name, DWORD Access, DWORD& Error, bool WritersMayStay) {
    Release();
    // A program that holds the file open for writing refuses a hold that shares no writing at once:
    // it is not waited for, but let stay and locked out.
    if (WritersMayStay)
        FH.Reset(OpenFile(Name, GENERIC_READ | Access, FILE_SHARE_READ, OPEN_EXISTING));
    if (!FH.Valid() && WritersMayStay && GetLastError() == ERROR_SHARING_VIOLATION) {
        FH.Reset(OpenExisting(Name, GENERIC_READ | Access, FILE_SHARE_READ | FILE_SHARE_WRITE));
        if (FH.Valid() && !LockWhole(FH.Get())) {
            FH.Close();
            Error = ERROR_LOCK_VIOLATION;
            return false;
        }
        FLocked = FSharesWriting = FH.Valid();
    } else if (!FH.Valid()) {
        FH.Reset(OpenExisting(Name, GENERIC_READ | Access, FILE_SHARE_READ));
    }
    Error = FH.Valid() ? 0 : GetLastError();
    return FH.Valid();
}

void THeldFile::Unlock() {
    if (!FLocked)
        return;
    OVERLAPPED From{};
    AtCall(TFileCall::Unlock, FH.Get());
    UnlockFileEx(FH.Get(), 0, ~DWORD(0), ~DWORD(0), &From);
    FLocked = false;
}

bool THeldFile::Relock() {
    if (!FH.Valid() || !FSharesWriting || FLocked)
        return FH.Valid();
    if (!LockWhole(FH.Get())) {
        SetLastError(ERROR_LOCK_VIOLATION);
        return false;
    }
    FLocked = true;
    return true;
}

DWORD THeldFile::Names() const {
    BY_HANDLE_FILE_INFORMATION Info{};
    return FH.Valid() && GetFileInformationByHandle(FH.Get(), &Info) ? Info.nNumberOfLinks : 0;
}

void THeldFile::Adopt(HANDLE H) {
    Release();
    FH.Reset(H);
}

bool THeldFile::RenameToFree(const std::string& To) {
    return RenameTo(To, false, false);
}

bool THeldFile::RenameTo(const std::string& To, bool Replace, bool OneName) {
    // The platform takes the name as a path, as it takes a name to open (a relative one from the
    // current folder).
    const std::string& Part = To;
    const int Length = MultiByteToWideChar(CP_ACP, 0, Part.c_str(), int(Part.size()), nullptr, 0);
    if (Length <= 0)
        return false;
    std::vector<char> Info(sizeof(FILE_RENAME_INFO) + size_t(Length) * sizeof(WCHAR));
    auto* Rename = reinterpret_cast<FILE_RENAME_INFO*>(Info.data());
    Rename->ReplaceIfExists = Replace;
    Rename->RootDirectory = nullptr;
    Rename->FileNameLength = DWORD(Length) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, Part.c_str(), int(Part.size()), Rename->FileName, Length);
    // A program that reads the file under To for a moment holds the rename off: tried again for a
    // second.
    return Retrying(To, [&] {
        AtCall(TFileCall::Rename, FH.Get());
        if (Refused())
            return false;
        // Looked at last: a second name given to the file would make its new name another file's.
        if (OneName && Names() != 1) {
            SetLastError(ERROR_FILE_INVALID);
            return false;
        }
        return SetFileInformationByHandle(FH.Get(), FileRenameInfo, Rename, DWORD(Info.size())) != 0;
    });
}

bool RemoveHeldName(HANDLE H) {
    FILE_DISPOSITION_INFO Dispose{TRUE};
    AtCall(TFileCall::Remove, H);
    if (Refused())
        return false;
    return SetFileInformationByHandle(H, FileDispositionInfo, &Dispose, sizeof Dispose) != 0;
}

bool THeldFile::RemoveName() {
    return RemoveHeldName(FH.Get());
}

TRemoval RemoveProven(const std::string& Name, const std::function<bool(const THeldFile& Held)>& Proof,
                      DWORD& Error) {
    THeldFile Held;
    Error = 0;
    if (!Held.Hold(Name, DELETE, Error))
        return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND ? TRemoval::Missing
                                                                              : TRemoval::Failed;
    if (!Proof(Held))
        return TRemoval::NotProven;
    if (!Held.RemoveName()) {
        Error = GetLastError();
        return TRemoval::Failed;
    }
    return TRemoval::Removed;
}

std::string FinalName(const std::string& Name) {
    std::string Final = Name;
    {
        THandleGuard H(OpenFile(Name, 0, kShareAll, OPEN_EXISTING));
        if (!H.Valid())
            return Name;
        char Buffer[2 * MAX_PATH + 16];
        const DWORD Length = GetFinalPathNameByHandleA(H.Get(), Buffer, sizeof Buffer, FILE_NAME_NORMALIZED);
        if (Length > 0 && Length < sizeof Buffer) {
            std::string Path(Buffer, Length);
            if (Path.rfind("\\\\?\\UNC\\", 0) == 0)
                Path = "\\\\" + Path.substr(8);
            else if (Path.rfind("\\\\?\\", 0) == 0)
                Path = Path.substr(4);
            // The same name spelt otherwise (its folders' case, say) stays as the caller wrote it.
            if (Path.size() < MAX_PATH && !SameFileName(Path, Name))
                Final = Path;
        }
    }
    // A save writes the file under the name it is given; the name keeps the case it has on disk.
    WIN32_FIND_DATAA Found;
    AtCall(TFileCall::Look, Final);
    HANDLE Find = FindFirstFileA(Final.c_str(), &Found);
    if (Find == INVALID_HANDLE_VALUE)
        return Final;
    FindClose(Find);
    const size_t Slash = Final.find_last_of("\\/");
    const size_t Start = Slash == std::string::npos ? 0 : Slash + 1;
    if (SameFileName(Final.substr(Start), Found.cFileName))
        Final.replace(Start, std::string::npos, Found.cFileName);
    return Final;
}

} // namespace SaveFiles

const char* FileCallName(TFileCall Call) {
    static const char* const Names[] = {"create", "open",   "read", "write",      "cut",    "flush",
                                        "rename", "remove", "lock", "attributes", "unlock", "look"};
    return Names[int(Call)];
}

TSaveSeam* SetSaveSeam(TSaveSeam* Seam) {
    TSaveSeam* Old = SaveFiles::GSeam;
    SaveFiles::GSeam = Seam;
    return Old;
}

#include "framework/core/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "framework/core/SysUtils.h"
#include "framework/core/Win.h"

namespace {

constexpr const char* kTmp = ".~tmp"; // a file being written: nothing in it is worth keeping
constexpr const char* kOld = ".~old"; // the previous text, whole, while the file takes the new one in place
constexpr const char* kOwn = ".~own"; // the file's own body, held aside while a copy stands in its place
constexpr const char* kNew = ".~new"; // the new text, whole, not yet in the file's place
constexpr const char* kBak = ".~bak"; // the previous text on its way to the backup name

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

TSaveSeam* GSeam = nullptr;

// Moves a whole file over a name. A program that reads the file under that name for a moment
// (an indexer, a virus checker, a viewer) without sharing its deletion holds the move off until
// it is done, so a refusal is tried again for a second before it counts.
bool MoveOver(const std::string& From, const std::string& To) {
    for (int Try = 0;; ++Try) {
        if (MoveFileExA(From.c_str(), To.c_str(), kMoveFlags))
            return true;
        const DWORD Error = GetLastError();
        if (Try == 20 || (Error != ERROR_ACCESS_DENIED && Error != ERROR_SHARING_VIOLATION))
            return false;
        Sleep(50);
        SetLastError(Error);
    }
}

enum class TWrite : uint8_t { Ok, Failed, Stopped };

bool Reached(TSaveStep Step) {
    return !GSeam || !GSeam->OnStep || GSeam->OnStep(Step);
}

bool Exists(const std::string& Name) {
    return GetFileAttributesA(Name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct THandle {
    HANDLE H = INVALID_HANDLE_VALUE;
    explicit THandle(HANDLE Handle) : H(Handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }
    bool Valid() const { return H != INVALID_HANDLE_VALUE; }
    void Close() {
        if (Valid())
            CloseHandle(H);
        H = INVALID_HANDLE_VALUE;
    }
};

// Writes the whole of Data at the start of the open file, cuts the file there and flushes it to
// the disk. A write that takes only part of the bytes (a disk filling up) reports no error of its
// own: the platform tells why only when asked for the rest. Restoring writes put back bytes the
// file held before, into room it had; the seam does not count them.
TWrite WriteWhole(HANDLE H, const std::string& Data, DWORD& Error, bool Restoring = false) {
    LARGE_INTEGER Start{};
    if (!SetFilePointerEx(H, Start, nullptr, FILE_BEGIN)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    TSaveSeam* Seam = Restoring ? nullptr : GSeam;
    for (size_t At = 0; At < Data.size();) {
        DWORD Chunk = DWORD(std::min<size_t>(Data.size() - At, size_t(1) << 24));
        if (Seam && Seam->BytesLeft >= 0) {
            if (Seam->BytesLeft == 0 && Seam->AtLimit) {
                Seam->BytesLeft = -1;
                Seam->AtLimit();
                continue;
            }
            if (Seam->BytesLeft == 0) {
                if (Seam->StopAtLimit)
                    return TWrite::Stopped;
                Error = Seam->FailError;
                return TWrite::Failed;
            }
            if (Chunk > Seam->BytesLeft) {
                if (!Seam->ShortWrite && !Seam->StopAtLimit && !Seam->AtLimit) {
                    Seam->BytesLeft = 0;
                    Error = Seam->FailError;
                    return TWrite::Failed;
                }
                Chunk = DWORD(Seam->BytesLeft);
            }
        }
        DWORD Done = 0;
        if (!WriteFile(H, Data.data() + At, Chunk, &Done, nullptr)) {
            Error = GetLastError();
            return TWrite::Failed;
        }
        if (Seam && Seam->BytesLeft >= 0)
            Seam->BytesLeft -= Done;
        if (Done == 0) {
            Error = ERROR_DISK_FULL;
            return TWrite::Failed;
        }
        At += Done;
    }
    if (!SetEndOfFile(H) || !FlushFileBuffers(H)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    return TWrite::Ok;
}

// A new file holding Data, flushed; a failed one is removed again (a stopped one stays). Made
// tells whether the file could be made at all, so that a refusal is the folder's.
TWrite MakeFile(const std::string& Name, const std::string& Data, DWORD& Error, bool& Made) {
    THandle H(CreateFileA(Name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    Made = H.Valid();
    if (!H.Valid()) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    const TWrite Result = WriteWhole(H.H, Data, Error);
    H.Close();
    if (Result == TWrite::Failed)
        DeleteFileA(Name.c_str());
    return Result;
}

bool ReadWhole(const std::string& Name, std::string& Data, DWORD& Error, FILETIME* Written = nullptr) {
    THandle H(CreateFileA(Name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER Size{};
    if (!H.Valid() || !GetFileSizeEx(H.H, &Size)) {
        Error = GetLastError();
        return false;
    }
    if (Size.QuadPart >= 0x7FFFFFFF) {
        Error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    if (Written && !GetFileTime(H.H, nullptr, nullptr, Written)) {
        Error = GetLastError();
        return false;
    }
    Data.resize(size_t(Size.QuadPart));
    DWORD Got = 0;
    if (!Data.empty() &&
        !(ReadFile(H.H, Data.data(), DWORD(Data.size()), &Got, nullptr) && Got == Data.size())) {
        Error = Got != Data.size() && GetLastError() == 0 ? ERROR_READ_FAULT : GetLastError();
        return false;
    }
    return true;
}

// Puts Data back into the existing file Name (its body, attributes and links stay), with its
// last-write time when one is given, so that nothing takes the text for a change made on disk.
bool RewriteFile(const std::string& Name, const std::string& Data, const FILETIME* Written, DWORD& Error) {
    THandle H(CreateFileA(Name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr));
    if (!H.Valid()) {
        Error = GetLastError();
        return false;
    }
    if (WriteWhole(H.H, Data, Error, true) != TWrite::Ok)
        return false;
    if (Written && !SetFileTime(H.H, nullptr, nullptr, Written)) {
        Error = GetLastError();
        return false;
    }
    return true;
}

struct TFileId {
    DWORD Volume = 0, High = 0, Low = 0;
    bool operator==(const TFileId&) const = default;
};

bool FileIdOf(const std::string& Name, TFileId& Id) {
    THandle H(CreateFileA(Name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!H.Valid() || !GetFileInformationByHandle(H.H, &Info))
        return false;
    Id = {Info.dwVolumeSerialNumber, Info.nFileIndexHigh, Info.nFileIndexLow};
    return true;
}

bool SameFile(const std::string& A, const std::string& B) {
    TFileId IdA, IdB;
    return FileIdOf(A, IdA) && FileIdOf(B, IdB) && IdA == IdB;
}

// The file a name leads to: a symbolic link's target, so that the link stays a link.
std::string FinalName(const std::string& Name) {
    THandle H(CreateFileA(Name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!H.Valid())
        return Name;
    char Buffer[2 * MAX_PATH + 16];
    const DWORD Length = GetFinalPathNameByHandleA(H.H, Buffer, sizeof Buffer, FILE_NAME_NORMALIZED);
    if (Length == 0 || Length >= sizeof Buffer)
        return Name;
    std::string Final(Buffer, Length);
    if (Final.rfind("\\\\?\\UNC\\", 0) == 0)
        Final = "\\\\" + Final.substr(8);
    else if (Final.rfind("\\\\?\\", 0) == 0)
        Final = Final.substr(4);
    if (Final.size() >= MAX_PATH || lstrcmpiA(Final.c_str(), Name.c_str()) == 0)
        return Name;
    return Final;
}

std::string Quoted(const std::string& Name) {
    return "\"" + Name + "\"";
}

std::string Capitalised(std::string Text) {
    if (!Text.empty())
        Text[0] = char(std::toupper(uint8_t(Text[0])));
    return Text;
}

class TSaver {
public:
    TSaver(const std::string& Name, const std::string& Data, const std::string& Backup, TSaveFailure& Failure)
        : FName(Name), FData(Data), FBackup(Backup), F(Failure) {}

    TSaveOutcome Run();

private:
    TSaveOutcome Fail(DWORD Error, const std::string& Doing, const std::string& File, bool InFolder = false) {
        F.Error = Error;
        F.Doing = Doing;
        F.File = File;
        F.InFolder = InFolder;
        return TSaveOutcome::Failed;
    }
    TSaveOutcome Refuse(const std::string& Reason) {
        F.Reason = Reason;
        return TSaveOutcome::Failed;
    }
    std::string Side(const char* Suffix) const { return SaveSideName(FName, Suffix); }
    std::string WriteNewDoing() const { return "write the new text into " + Quoted(FName); }
    std::string CopyDoing() const { return "make a copy of the previous text of " + Quoted(FName); }
    std::string BackupDoing() const { return "make the backup " + Quoted(FBackup); }
    std::string PlaceDoing() const { return "put the new text of " + Quoted(FName) + " in place"; }

    // Writes Data whole under the side name Tmp; an outcome means the save cannot go on.
    std::optional<TSaveOutcome> MakeSide(const std::string& Tmp, const std::string& Data,
                                         const std::string& Doing) {
        DWORD Error = 0;
        bool Made = false;
        const TWrite Written = MakeFile(Tmp, Data, Error, Made);
        if (Written == TWrite::Stopped)
            return TSaveOutcome::Stopped;
        if (Written == TWrite::Failed)
            return Fail(Error, Doing, Tmp, !Made);
        return std::nullopt;
    }

    TSaveOutcome SaveNewFile();
    TSaveOutcome SaveThroughLink(const std::string& Own);
    TSaveOutcome SaveByReplacing();
    TSaveOutcome SaveWithCopyBeside();
    TSaveOutcome SaveInPlace(const std::string& Copy);
    // The file's own body, which has taken (part of) the new text, gets its previous text back and
    // returns under its name. False leaves the copy of the previous text in the file's place and
    // the body aside, for the next open to settle.
    bool PutBackPrevious(const std::string& Own);

    const std::string& FName;
    const std::string& FData;
    const std::string& FBackup;
    TSaveFailure& F;
    std::string FOld;
    FILETIME FWritten{};
};

TSaveOutcome TSaver::Run() {
    const DWORD Attributes = GetFileAttributesA(FName.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD Error = GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND)
            return SaveNewFile();
        F.Existed = false;
        return Fail(Error, WriteNewDoing(), FName, Error == ERROR_PATH_NOT_FOUND);
    }
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(Quoted(FName) + " is a folder");
    if (Attributes & FILE_ATTRIBUTE_READONLY)
        return Refuse("the file is read-only");

    if (!FBackup.empty()) {
        const DWORD Backup = GetFileAttributesA(FBackup.c_str());
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_DIRECTORY))
            return Refuse("the backup's name " + Quoted(FBackup) + " is a folder's");
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_READONLY))
            return Refuse("the backup " + Quoted(FBackup) + " is read-only");
    }

    // What an earlier save left is settled first: its scratch copies go and the file's own body
    // returns. A copy holding a text the user has not seen stops the save, naming it.
    const TSaveLeftovers Earlier = FindSaveLeftovers(FName);
    if (!Earlier.NewText.empty() || !Earlier.OldText.empty()) {
        const std::string& Copy = !Earlier.NewText.empty() ? Earlier.NewText : Earlier.OldText;
        return Refuse("an earlier save of this file did not finish and left the copy " + Quoted(Copy) +
                      " beside it; open the file again to settle it, or move the copy away");
    }
    if (Earlier.Any() && !SettleSaveLeftovers(Earlier, TLeftoverChoice::KeepFile, F))
        return TSaveOutcome::Failed;

    DWORD Error = 0;
    if (!ReadWhole(FName, FOld, Error, &FWritten))
        return Fail(Error, "read the previous text of " + Quoted(FName), FName);

    // A program that holds the file without letting it be deleted lets it be written, not replaced.
    {
        THandle H(CreateFileA(FName.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!H.Valid() &&
            (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED))
            return SaveWithCopyBeside();
    }
    const std::string Own = Side(kOwn);
    if (!(GSeam && GSeam->NoLinks) && CreateHardLinkA(Own.c_str(), FName.c_str(), nullptr))
        return SaveThroughLink(Own);
    return SaveByReplacing();
}

TSaveOutcome TSaver::SaveWithCopyBeside() {
    const std::string Tmp = Side(kTmp);
    if (const auto Outcome = MakeSide(Tmp, FOld, CopyDoing()))
        return *Outcome;
    if (!Reached(TSaveStep::CopyMade))
        return TSaveOutcome::Stopped;
    return SaveInPlace(Tmp);
}

TSaveOutcome TSaver::SaveNewFile() {
    F.Existed = false;
    const std::string Tmp = Side(kTmp);
    if (const auto Outcome = MakeSide(Tmp, FData, WriteNewDoing()))
        return *Outcome;
    if (!Reached(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    // Not over a file that appeared meanwhile: that one is someone else's.
    if (!MoveFileExA(Tmp.c_str(), FName.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD Error = GetLastError();
        DeleteFileA(Tmp.c_str());
        return Fail(Error, PlaceDoing(), FName, true);
    }
    return Reached(TSaveStep::Replaced) ? TSaveOutcome::Saved : TSaveOutcome::Stopped;
}

TSaveOutcome TSaver::SaveThroughLink(const std::string& Own) {
    if (!Reached(TSaveStep::FileHeld))
        return TSaveOutcome::Stopped;
    const std::string Tmp = Side(kTmp);
    if (const auto Outcome = MakeSide(Tmp, FOld, CopyDoing())) {
        if (*Outcome == TSaveOutcome::Failed)
            DeleteFileA(Own.c_str());
        return *Outcome;
    }
    if (!Reached(TSaveStep::CopyMade))
        return TSaveOutcome::Stopped;
    if (!MoveFileExA(Tmp.c_str(), FName.c_str(), kMoveFlags)) {
        const DWORD Error = GetLastError();
        DeleteFileA(Own.c_str());
        // Another program holds the file so that it may not be replaced, only written.
        if (Error == ERROR_ACCESS_DENIED || Error == ERROR_SHARING_VIOLATION)
            return SaveInPlace(Tmp);
        DeleteFileA(Tmp.c_str());
        return Fail(Error, PlaceDoing(), FName);
    }
    if (!Reached(TSaveStep::CopyInPlace))
        return TSaveOutcome::Stopped;

    DWORD Error = 0;
    {
        THandle H(CreateFileA(Own.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
        if (!H.Valid()) {
            Error = GetLastError();
            MoveOver(Own, FName);
            return Fail(Error, WriteNewDoing(), FName);
        }
        const TWrite Written = WriteWhole(H.H, FData, Error);
        if (Written == TWrite::Stopped)
            return TSaveOutcome::Stopped;
        if (Written == TWrite::Failed) {
            H.Close();
            PutBackPrevious(Own);
            return Fail(Error, WriteNewDoing(), FName);
        }
    }
    if (!Reached(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;

    if (!FBackup.empty()) {
        // The copy of the previous text, now under the file's name, becomes the backup: first
        // under a name of its own, then in the old backup's place in one step.
        const std::string Bak = Side(kBak);
        DeleteFileA(Bak.c_str());
        if (!CreateHardLinkA(Bak.c_str(), FName.c_str(), nullptr)) {
            Error = GetLastError();
            PutBackPrevious(Own);
            return Fail(Error, BackupDoing(), FBackup, true);
        }
        if (!Reached(TSaveStep::BackupMade))
            return TSaveOutcome::Stopped;
        if (!MoveOver(Bak, FBackup)) {
            Error = GetLastError();
            DeleteFileA(Bak.c_str());
            PutBackPrevious(Own);
            return Fail(Error, BackupDoing(), FBackup, true);
        }
        if (!Reached(TSaveStep::BackupInPlace))
            return TSaveOutcome::Stopped;
    }

    if (!MoveOver(Own, FName)) {
        Error = GetLastError();
        // The file's name still holds the previous text, whole; the new text is kept whole. The
        // backup already holds that previous text, so it is not as it was.
        F.WithBackup = false;
        const std::string New = Side(kNew);
        if (MoveFileExA(Own.c_str(), New.c_str(), kMoveFlags))
            F.Kept = New;
        return Fail(Error, PlaceDoing(), FName);
    }
    return Reached(TSaveStep::Replaced) ? TSaveOutcome::Saved : TSaveOutcome::Stopped;
}

bool TSaver::PutBackPrevious(const std::string& Own) {
    DWORD Error = 0;
    return RewriteFile(Own, FOld, &FWritten, Error) && MoveOver(Own, FName);
}

TSaveOutcome TSaver::SaveByReplacing() {
    const std::string Tmp = Side(kTmp), New = Side(kNew);
    if (const auto Outcome = MakeSide(Tmp, FData, WriteNewDoing()))
        return *Outcome;
    DWORD Error = 0;
    if (!MoveFileExA(Tmp.c_str(), New.c_str(), kMoveFlags)) {
        Error = GetLastError();
        DeleteFileA(Tmp.c_str());
        return Fail(Error, WriteNewDoing(), New, true);
    }
    if (!Reached(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    // The platform moves the file to the backup name (replacing an earlier backup) and the new
    // text into its place, keeping the file's attributes, security and creation time.
    const bool Replaced =
        GSeam && GSeam->ReplaceError
            ? (SetLastError(GSeam->ReplaceError), false)
            : ReplaceFileA(FName.c_str(), New.c_str(), FBackup.empty() ? nullptr : FBackup.c_str(),
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr);
    if (Replaced)
        return Reached(TSaveStep::Replaced) ? TSaveOutcome::Saved : TSaveOutcome::Stopped;
    Error = GetLastError();
    switch (Error) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // With a backup asked for, the first of these leaves both files under their names: the
        // save failed, the file and its backup are as they were.
        if (GetFileAttributesA(FName.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileA(New.c_str());
            return Fail(Error, FBackup.empty() ? PlaceDoing() : BackupDoing(), FName);
        }
        // Otherwise the file went (to its backup); the new text stands whole beside its name.
        if (MoveOver(New, FName))
            return Reached(TSaveStep::Replaced) ? TSaveOutcome::Saved : TSaveOutcome::Stopped;
        Error = GetLastError();
        F.Kept = New;
        F.FileKept = false;
        return Fail(Error, PlaceDoing(), FName);
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        DeleteFileA(New.c_str());
        return SaveWithCopyBeside();
    default:
        DeleteFileA(New.c_str());
        return Fail(Error, PlaceDoing(), FName);
    }
}

TSaveOutcome TSaver::SaveInPlace(const std::string& Copy) {
    const std::string Old = Side(kOld);
    DWORD Error = 0;
    if (!MoveFileExA(Copy.c_str(), Old.c_str(), kMoveFlags)) {
        Error = GetLastError();
        DeleteFileA(Copy.c_str());
        return Fail(Error, CopyDoing(), Old, true);
    }
    if (!Reached(TSaveStep::CopyInPlace))
        return TSaveOutcome::Stopped;
    THandle H(CreateFileA(FName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr));
    if (!H.Valid()) {
        Error = GetLastError();
        DeleteFileA(Old.c_str());
        return Fail(Error, WriteNewDoing(), FName);
    }
    const TWrite Written = WriteWhole(H.H, FData, Error);
    if (Written == TWrite::Stopped)
        return TSaveOutcome::Stopped;
    auto restore = [&](DWORD Cause, const std::string& Doing, const std::string& File, bool InFolder) {
        DWORD Ignored = 0;
        if (WriteWhole(H.H, FOld, Ignored, true) == TWrite::Ok &&
            SetFileTime(H.H, nullptr, nullptr, &FWritten)) {
            DeleteFileA(Old.c_str());
        } else {
            F.Kept = Old;
            F.FileKept = false;
        }
        return Fail(Cause, Doing, File, InFolder);
    };
    if (Written == TWrite::Failed)
        return restore(Error, WriteNewDoing(), FName, false);
    if (!Reached(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    if (!FBackup.empty()) {
        if (!MoveOver(Old, FBackup))
            return restore(GetLastError(), BackupDoing(), FBackup, true);
        if (!Reached(TSaveStep::BackupInPlace))
            return TSaveOutcome::Stopped;
    } else {
        DeleteFileA(Old.c_str());
    }
    return Reached(TSaveStep::Replaced) ? TSaveOutcome::Saved : TSaveOutcome::Stopped;
}

} // namespace

const char* SaveStepName(TSaveStep Step) {
    switch (Step) {
    case TSaveStep::FileHeld:
        return "file held";
    case TSaveStep::CopyMade:
        return "copy made";
    case TSaveStep::CopyInPlace:
        return "copy in place";
    case TSaveStep::NewWritten:
        return "new text written";
    case TSaveStep::BackupMade:
        return "backup made";
    case TSaveStep::BackupInPlace:
        return "backup in place";
    case TSaveStep::Replaced:
        return "replaced";
    }
    return "?";
}

TSaveSeam* SetSaveSeam(TSaveSeam* Seam) {
    TSaveSeam* Old = GSeam;
    GSeam = Seam;
    return Old;
}

namespace {

// The platform's words for a file error, as TSaveFailure::Cause gives them. InFolder: the call
// made a new file, so that a refusal is the folder's.
std::string FileErrorWords(uint32_t Error, bool InFolder) {
    switch (Error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return "the file is in use by another program";
    case ERROR_ACCESS_DENIED:
        return InFolder ? "the folder is read-only, or you may not make files in it"
                        : "you may not change the file, or another program holds it";
    case ERROR_WRITE_PROTECT:
        return "the disk is write-protected";
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the path is longer than this program can use";
    case ERROR_INVALID_NAME:
        return "the name holds characters this program cannot use";
    case ERROR_NOT_READY:
        return "the drive is not ready";
    case ERROR_FILE_TOO_LARGE:
        return "the file is too large";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return "the network place cannot be reached";
    default:
        break;
    }
    std::string Text = SystemErrorText(Error);
    if (Text.empty())
        return "the system reports error " + std::to_string(Error);
    Text[0] = char(std::tolower(uint8_t(Text[0])));
    return Text;
}

} // namespace

std::string TSaveFailure::Cause() const {
    return Reason.empty() ? FileErrorWords(Error, InFolder) : Reason;
}

std::string TSaveFailure::Text() const {
    std::string Out =
        Doing.empty() ? Capitalised(Cause()) + "." : "Could not " + Doing + ": " + Cause() + ".";
    if (!FileKept) {
        Out += " The file may not hold its previous text";
        Out += Kept.empty() ? "." : "; that text is kept whole in " + Quoted(Kept) + ".";
    } else if (!Kept.empty()) {
        Out += " The file holds its previous text; the other text is kept whole in " + Quoted(Kept) + ".";
    } else if (!Doing.empty() && Existed) {
        Out +=
            WithBackup ? " The file and its backup were left as they were." : " The file was left as it was.";
    }
    return Out;
}

std::string SaveSideName(const std::string& FileName, const char* Suffix) {
    std::string Name = FileName + Suffix;
    if (Name.size() < MAX_PATH)
        return Name;
    // FNV-1a over the name as the platform compares it, so that every spelling finds the same side.
    uint32_t Hash = 2166136261u;
    for (char C : AnsiUpperCase(FileName))
        Hash = (Hash ^ uint8_t(C)) * 16777619u;
    const size_t Slash = FileName.find_last_of("\\/");
    return FileName.substr(0, Slash == std::string::npos ? 0 : Slash + 1) + Format("~%08X", Hash) + Suffix;
}

TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure) {
    Failure = TSaveFailure{};
    Failure.WithBackup = !BackupName.empty();
    const std::string Name = FinalName(FileName);
    TSaver Saver(Name, Data, BackupName, Failure);
    return Saver.Run();
}

TSaveLeftovers FindSaveLeftovers(const std::string& FileName) {
    TSaveLeftovers Found;
    Found.Target = FinalName(FileName);
    const std::string& Name = Found.Target;
    for (const char* Suffix : {kTmp, kBak})
        if (const std::string Side = SaveSideName(Name, Suffix); Exists(Side))
            Found.Scratch.push_back(Side);
    if (const std::string Own = SaveSideName(Name, kOwn); Exists(Own)) {
        // Only a second name of the file itself, or the body held aside while a copy stood in.
        if (SameFile(Own, Name))
            Found.Scratch.push_back(Own);
        else
            Found.HeldFile = Own;
    }
    // A copy whose text the file holds anyway is nothing to offer.
    auto sameText = [&](const std::string& Side) {
        std::string A, B;
        DWORD Error = 0;
        return ReadWhole(Side, A, Error) && ReadWhole(Name, B, Error) && A == B;
    };
    if (const std::string New = SaveSideName(Name, kNew); Exists(New)) {
        if (Exists(Name) && sameText(New))
            Found.Scratch.push_back(New);
        else
            Found.NewText = New;
    }
    if (const std::string Old = SaveSideName(Name, kOld); Exists(Old)) {
        if (sameText(Old))
            Found.Scratch.push_back(Old);
        else
            Found.OldText = Old;
    }
    return Found;
}

bool SettleSaveLeftovers(const TSaveLeftovers& Leftovers, TLeftoverChoice Choice, TSaveFailure& Failure) {
    const std::string& Name = Leftovers.Target;
    auto fail = [&](DWORD Error, const std::string& Doing, const std::string& File) {
        Failure.Error = Error;
        Failure.Doing = Doing;
        Failure.File = File;
        Failure.Kept.clear();
        return false;
    };
    for (const std::string& Side : Leftovers.Scratch)
        if (!DeleteFileA(Side.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            return fail(GetLastError(), "remove " + Quoted(Side), Side);
    DWORD Error = 0;
    if (!Leftovers.HeldFile.empty()) {
        // The file's own body takes the text the copy in its place holds, and returns.
        std::string Text;
        FILETIME Written{};
        if (!ReadWhole(Name, Text, Error, &Written) ||
            !RewriteFile(Leftovers.HeldFile, Text, &Written, Error) ||
            !MoveFileExA(Leftovers.HeldFile.c_str(), Name.c_str(), kMoveFlags))
            return fail(Error ? Error : GetLastError(), "put " + Quoted(Name) + " back in its place",
                        Leftovers.HeldFile);
    }
    if (!Leftovers.NewText.empty()) {
        const std::string& New = Leftovers.NewText;
        if (Choice == TLeftoverChoice::TakeNew) {
            const bool Placed =
                Exists(Name) ? ReplaceFileA(Name.c_str(), New.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                            nullptr, nullptr) ||
                                   MoveFileExA(New.c_str(), Name.c_str(), kMoveFlags)
                             : MoveFileExA(New.c_str(), Name.c_str(), kMoveFlags);
            if (!Placed)
                return fail(GetLastError(), "put the new text of " + Quoted(Name) + " in place", New);
        } else if (!DeleteFileA(New.c_str())) {
            return fail(GetLastError(), "remove " + Quoted(New), New);
        }
    }
    if (!Leftovers.OldText.empty()) {
        const std::string& Old = Leftovers.OldText;
        if (Choice == TLeftoverChoice::TakeOld) {
            std::string Text;
            if (!ReadWhole(Old, Text, Error) || !RewriteFile(Name, Text, nullptr, Error))
                return fail(Error, "put the previous text of " + Quoted(Name) + " back", Name);
        }
        if (!DeleteFileA(Old.c_str()))
            return fail(GetLastError(), "remove " + Quoted(Old), Old);
    }
    return true;
}

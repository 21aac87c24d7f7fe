#include "framework/core/CodePage.h"
#include "framework/core/DiskFile.h"
#include "framework/core/FileName.h"
#include "framework/core/SaveFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SysUtils.h"

namespace SaveFiles {

namespace {

TSaveSeam* GSeam = nullptr;

// A checksum of 64 bits over four lanes of eight bytes at a time, so that marking a page of many
// megabytes costs little beside writing it.
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                   kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

uint64_t Rotl(uint64_t X, int R) {
    return (X << R) | (X >> (64 - R));
}
uint64_t Load64(const char* P) {
    uint64_t V;
    std::memcpy(&V, P, 8);
    return V;
}
uint64_t Round(uint64_t Acc, uint64_t Lane) {
    return Rotl(Acc + Lane * kP2, 31) * kP1;
}
uint64_t Merge(uint64_t Acc, uint64_t Lane) {
    return (Acc ^ Round(0, Lane)) * kP1 + kP4;
}

uint64_t Checksum(const char* Data, size_t Size) {
    TMarker Marker;
    Marker.Add(Data, Size);
    return Marker.Mark().Sum;
}

std::string Hex(uint64_t V) {
    return IntToHex(int64_t(V), 16);
}

bool ParseHex(const std::string& Text, uint64_t& V) {
    if (Text.size() != 16)
        return false;
    V = 0;
    for (char C : Text) {
        const int D = C >= '0' && C <= '9' ? C - '0' : C >= 'A' && C <= 'F' ? C - 'A' + 10 : -1;
        if (D < 0)
            return false;
        V = V << 4 | uint64_t(D);
    }
    return true;
}

bool ParseCount(const std::string& Text, uint64_t& V) {
    if (Text.empty() || Text.size() > 19)
        return false;
    V = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return false;
        V = V * 10 + uint64_t(C - '0');
    }
    return true;
}

std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> Out;
    for (size_t At = 0; At <= Text.size();) {
        const size_t Blank = Text.find(' ', At);
        Out.push_back(Text.substr(At, Blank == std::string::npos ? std::string::npos : Blank - At));
        if (Blank == std::string::npos)
            break;
        At = Blank + 1;
    }
    return Out;
}

constexpr const char* kTitle = "ZEL save record";
const char* const kWayNames[] = {"link", "in place", "new file"};

// Momentary holders: an indexer, a virus checker, a viewer reading the file.
bool Momentary(DWORD Error) {
    return Error == ERROR_SHARING_VIOLATION || Error == ERROR_ACCESS_DENIED || Error == ERROR_LOCK_VIOLATION;
}

// Runs Call until it succeeds, or for a second while it fails for a momentary holder.
template <class F> bool Retrying(F Call) {
    for (int Try = 0;; ++Try) {
        if (Call())
            return true;
        const DWORD Error = GetLastError();
        if (Try == 20 || !Momentary(Error))
            return false;
        Sleep(50);
        SetLastError(Error);
    }
}

// The name of the file a handle is open on, for a test's seam.
std::string NameOf(HANDLE H) {
    char Buffer[2 * MAX_PATH + 16];
    const DWORD Length = GetFinalPathNameByHandleA(H, Buffer, sizeof Buffer, FILE_NAME_NORMALIZED);
    const std::string Path =
        Length > 0 && Length < sizeof Buffer ? std::string(Buffer, Length) : std::string();
    return Path.rfind("\\\\?\\", 0) == 0 ? Path.substr(4) : Path;
}

// Tells the test's seam of a file call about to be made; the platform's last error is the call's.
void AtCall(TFileCall Call, const std::string& Name) {
    if (GSeam && GSeam->AtFileCall)
        GSeam->AtFileCall(Call, Name);
}
void AtCall(TFileCall Call, HANDLE H) {
    if (GSeam && GSeam->AtFileCall)
        GSeam->AtFileCall(Call, NameOf(H));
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

} // namespace

HANDLE OpenFile(const std::string& Name, DWORD Access, DWORD Share, DWORD Disposition, DWORD Flags) {
    AtCall(Disposition == CREATE_NEW ? TFileCall::Create : TFileCall::Open, Name);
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

namespace {

// Opens an existing file, waiting a second for a program that holds it for a moment.
HANDLE OpenExisting(const std::string& Name, DWORD Access, DWORD Share) {
    HANDLE H = INVALID_HANDLE_VALUE;
    Retrying([&] {
        H = OpenFile(Name, Access, Share, OPEN_EXISTING);
        return H != INVALID_HANDLE_VALUE;
    });
    return H;
}

// Locks the whole of the open file, exclusively: no other handle reads or writes it until the
// lock goes (with the handle, at the latest). A program that holds a lock of its own for a moment
// is waited for.
bool LockWhole(HANDLE H) {
    return Retrying([&] {
        AtCall(TFileCall::Lock, H);
        OVERLAPPED From{};
        return LockFileEx(H, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, ~DWORD(0), ~DWORD(0),
                          &From) != 0;
    });
}

// The name as the platform takes it: trailing dots and blanks of its last part are not part of it.
std::string PlatformName(std::string Name) {
    const size_t Slash = Name.find_last_of("\\/");
    const size_t Start = Slash == std::string::npos ? 0 : Slash + 1;
    while (Name.size() > Start && (Name.back() == '.' || Name.back() == ' '))
        Name.pop_back();
    return Name;
}

} // namespace

bool BackupBeside(const std::string& Backup, const std::string& File) {
    const std::string Name = PlatformName(Backup);
    if (!SameFileName(ExtractFilePath(Backup), ExtractFilePath(File)) || ExtractFileName(Name).empty() ||
        SameFileName(Name, File) || SameFileName(Name, SaveSideName(File, kRecord)))
        return false;
    return std::none_of(std::begin(kSides), std::end(kSides),
                        [&](const char* Suffix) { return SameFileName(Name, SaveSideName(File, Suffix)); });
}

TTextMark MarkOf(const std::string& Text) {
    return {Text.size(), Checksum(Text.data(), Text.size())};
}

TMarker::TMarker() : FLanes{kP1 + kP2, kP2, 0, 0 - kP1} {}

// Four lanes take eight bytes each of every whole stripe of 32; what is left of the text past its
// last whole stripe is taken at the end.
void TMarker::Add(const char* Data, size_t Size) {
    FLength += Size;
    if (FHeld + Size < sizeof FStripe) {
        if (Size)
            std::memcpy(FStripe + FHeld, Data, Size);
        FHeld += Size;
        return;
    }
    uint64_t V1 = FLanes[0], V2 = FLanes[1], V3 = FLanes[2], V4 = FLanes[3];
    auto stripe = [&](const char* P) {
        V1 = Round(V1, Load64(P));
        V2 = Round(V2, Load64(P + 8));
        V3 = Round(V3, Load64(P + 16));
        V4 = Round(V4, Load64(P + 24));
    };
    if (FHeld) {
        const size_t Fill = sizeof FStripe - FHeld;
        std::memcpy(FStripe + FHeld, Data, Fill);
        stripe(FStripe);
        Data += Fill;
        Size -= Fill;
        FHeld = 0;
    }
    for (; Size >= sizeof FStripe; Data += sizeof FStripe, Size -= sizeof FStripe)
        stripe(Data);
    FLanes[0] = V1, FLanes[1] = V2, FLanes[2] = V3, FLanes[3] = V4;
    if (Size)
        std::memcpy(FStripe, Data, Size);
    FHeld = Size;
}

TTextMark TMarker::Mark() const {
    uint64_t H = kP5;
    if (FLength >= sizeof FStripe) {
        const uint64_t V1 = FLanes[0], V2 = FLanes[1], V3 = FLanes[2], V4 = FLanes[3];
        H = Rotl(V1, 1) + Rotl(V2, 7) + Rotl(V3, 12) + Rotl(V4, 18);
        H = Merge(Merge(Merge(Merge(H, V1), V2), V3), V4);
    }
    H += FLength;
    const char* P = FStripe;
    const char* const End = FStripe + FHeld;
    for (; End - P >= 8; P += 8)
        H = Rotl(H ^ Round(0, Load64(P)), 27) * kP1 + kP4;
    for (; P < End; ++P)
        H = Rotl(H ^ (uint8_t(*P) * kP5), 11) * kP1;
    H ^= H >> 33;
    H *= kP2;
    H ^= H >> 29;
    H *= kP3;
    return {FLength, H ^ (H >> 32)};
}

uint32_t MarkOfText(const TSaveText& Text, TTextMark& Mark) {
    TMarker Marker;
    const uint32_t Error = Text.Read([&](const char* Data, size_t Size) {
        Marker.Add(Data, Size);
        return true;
    });
    Mark = Marker.Mark();
    return Error;
}

namespace {

// A program a test starts with ZEL_SAVE_STOP naming a step (SaveStepName) stops at that step of
// every save, once it has set the event ZEL_SAVE_STOP_EVENT names, and waits there to be killed
// by its process id, as a crash or a power cut stops a program. Without both, nothing is stopped.
TSaveSeam* StopFromEnvironment() {
    static TSaveSeam Stop;
    static const bool On = [] {
        char Step[64] = {}, Event[MAX_PATH] = {};
        const DWORD StepLength = GetEnvironmentVariableA("ZEL_SAVE_STOP", Step, sizeof Step);
        const DWORD EventLength = GetEnvironmentVariableA("ZEL_SAVE_STOP_EVENT", Event, sizeof Event);
        if (StepLength == 0 || StepLength >= sizeof Step || EventLength == 0 || EventLength >= sizeof Event)
            return false;
        Stop.OnStep = [At = std::string(Step), Name = std::string(Event)](TSaveStep Reached) {
            if (At != SaveStepName(Reached))
                return true;
            if (HANDLE Reach = OpenEventA(EVENT_MODIFY_STATE, FALSE, Name.c_str())) {
                SetEvent(Reach);
                CloseHandle(Reach);
            }
            Sleep(INFINITE);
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

std::string RecordHead(const TSaveRecord& Record) {
    const uint64_t Written =
        uint64_t(Record.OldWritten.dwHighDateTime) << 32 | Record.OldWritten.dwLowDateTime;
    std::string Head = std::string(kTitle) + "\r\n";
    Head += "way: " + std::string(kWayNames[int(Record.Way)]) + "\r\n";
    Head += "file: " + Record.File + "\r\n";
    Head += "backup: " + Record.Backup + "\r\n";
    Head += Record.HasOld ? "previous text: " + std::to_string(Record.Old.Length) + " " +
                                Hex(Record.Old.Sum) + " " + Hex(Written) + "\r\n"
                          : std::string("previous text: none\r\n");
    std::string NewLength = std::to_string(Record.New.Length);
    NewLength.insert(0, 19 - std::min<size_t>(NewLength.size(), 19), '0');
    Head += "new text: " + NewLength + " " + Hex(Record.New.Sum) + "\r\n";
    for (const char* Suffix : kSides)
        Head += "side file: " + SaveSideName(Record.File, Suffix, Record.Variant) + "\r\n";
    return Head + "check: " + Hex(Checksum(Head.data(), Head.size())) + "\r\n";
}

// After the record's fixed part, so that a record of this build reads as one of an earlier build
// did, and an earlier build's record, which has no such line, reads as it did.
constexpr const char* kIdKey = "file identity: ";

std::string IdLine(const TFileId& Id) {
    std::string Line = std::string(kIdKey) + Hex(Id.Volume) + " ";
    for (uint8_t B : Id.Id)
        Line += IntToHex(B, 2);
    return Line + "\r\n";
}

namespace {

bool ParseId(const std::string& Text, TFileId& Id) {
    const std::vector<std::string> Parts = Words(Text);
    if (Parts.size() != 2 || Parts[1].size() != 32 || !ParseHex(Parts[0], Id.Volume))
        return false;
    for (size_t I = 0; I < 16; ++I) {
        uint64_t Byte = 0;
        if (!ParseHex(std::string(14, '0') + Parts[1].substr(2 * I, 2), Byte))
            return false;
        Id.Id[I] = uint8_t(Byte);
    }
    return true;
}

std::string IdText(const TFileId& Id) {
    std::string Out = Hex(Id.Volume);
    for (uint8_t B : Id.Id)
        Out += IntToHex(B, 2);
    return Out;
}

} // namespace

bool RecordBytes(const std::string& Text) {
    const std::string Title = std::string(kTitle) + "\r\n";
    return Text.size() <= 16384 && (Text.starts_with(Title) || Title.starts_with(Text));
}

bool AppendToRecord(const std::string& Record, const std::string& Line) {
    THandleGuard H(OpenFile(Record, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
    const LARGE_INTEGER None{};
    DWORD Done = 0;
    return H.Valid() && SetFilePointerEx(H.Get(), None, nullptr, FILE_END) &&
           WriteSome(H.Get(), Line.data(), DWORD(Line.size()), Done) && Done == Line.size();
}

std::string FileIdText(HANDLE H) {
    TFileId Id;
    return FileIdOf(H, Id) && Id.Known() ? IdText(Id) : std::string();
}

std::string MadeLine(const char* Suffix, const std::string& Id) {
    return std::string("made: ") + Suffix + " " + Id + "\r\n";
}

std::string GoneLine(const std::string& Id) {
    return "gone: " + Id + "\r\n";
}

bool TSaveRecord::MadeHere(const char* Suffix, HANDLE H) const {
    const std::string Text = FileIdText(H);
    return !Text.empty() && std::find(Gone.begin(), Gone.end(), Text) == Gone.end() &&
           std::any_of(Made.begin(), Made.end(),
                       [&](const auto& M) { return M.first == Suffix && M.second == Text; });
}

std::string StepLine(TSaveStep Step) {
    return std::string("step: ") + SaveStepName(Step) + "\r\n";
}

std::string WayLine(TSaveWay Way) {
    return std::string("way: ") + kWayNames[int(Way)] + "\r\n";
}

bool ReadRecord(const std::string& Name, const std::string& File, TSaveRecord& Record, DWORD& Error) {
    if (!ParseRecord(Name, Record, Error))
        return false;
    // Another file's record is not this file's. One of a file of the same name in another folder
    // came with its folder, moved or copied after the cut: its side files stand beside the file
    // here, and it is read as this folder's (what it names is acted on only as checked here).
    if (!SameFileName(Record.File, File)) {
        if (!SameFileName(ExtractFileName(Record.File), ExtractFileName(File)))
            return false;
        Record.File = File;
        if (!Record.Backup.empty())
            Record.Backup = ExtractFilePath(File) + ExtractFileName(Record.Backup);
    }
    return true;
}

bool ParseRecord(const std::string& Name, TSaveRecord& Record, DWORD& Error) {
    Error = 0;
    Record = TSaveRecord{};
    std::string Text;
    if (!ReadWhole(Name, Text, Error))
        return false;
    // A record is a few hundred bytes; anything much longer is not one.
    if (Text.size() > 16384)
        return false;
    std::vector<std::string> Lines;
    for (size_t At = 0;;) {
        const size_t End = Text.find("\r\n", At);
        if (End == std::string::npos)
            break; // a line cut short by a stop is not a line
        Lines.push_back(Text.substr(At, End - At));
        At = End + 2;
    }
    const size_t Head = 11;
    if (Lines.size() < Head || Lines[0] != kTitle)
        return false;
    auto field = [&](size_t Line, const char* Key, std::string& Value) {
        const size_t Length = std::strlen(Key);
        if (Lines[Line].compare(0, Length, Key) != 0)
            return false;
        Value = Lines[Line].substr(Length);
        return true;
    };
    std::string Way, Old, New, Check;
    if (!field(1, "way: ", Way) || !field(2, "file: ", Record.File) || !field(3, "backup: ", Record.Backup) ||
        !field(4, "previous text: ", Old) || !field(5, "new text: ", New) || !field(10, "check: ", Check))
        return false;
    size_t HeadBytes = 0;
    for (size_t I = 0; I < 10; ++I)
        HeadBytes += Lines[I].size() + 2;
    uint64_t Sum = 0;
    if (!ParseHex(Check, Sum) || Sum != Checksum(Text.data(), HeadBytes))
        return false;
    // A backup stands beside its file, under a name of its own: a record naming one elsewhere, or
    // the file or a side file of it, is not a save's (settling it would move a text there).
    if (!Record.Backup.empty() && !BackupBeside(Record.Backup, Record.File))
        return false;
    // The side files are the file's own, of one set: a record names no other file to act on.
    for (size_t I = 0; I < 4; ++I)
        if (!field(6 + I, "side file: ", Record.Sides[I]))
            return false;
    Record.Variant = -1;
    for (int V = 0; V < kSideVariants && Record.Variant < 0; ++V)
        if (Record.Sides[0] == SaveSideName(Record.File, kSides[0], V))
            Record.Variant = V;
    if (Record.Variant < 0)
        return false;
    for (size_t I = 1; I < 4; ++I)
        if (Record.Sides[I] != SaveSideName(Record.File, kSides[I], Record.Variant))
            return false;
    auto wayOf = [](const std::string& Text, TSaveWay& Way) {
        for (int I = 0; I < 3; ++I)
            if (Text == kWayNames[I]) {
                Way = TSaveWay(I);
                return true;
            }
        return false;
    };
    if (!wayOf(Way, Record.Way))
        return false;
    const std::vector<std::string> NewWords = Words(New);
    if (NewWords.size() != 2 || !ParseCount(NewWords[0], Record.New.Length) ||
        !ParseHex(NewWords[1], Record.New.Sum))
        return false;
    Record.HasOld = Old != "none";
    if (Record.HasOld) {
        const std::vector<std::string> OldWords = Words(Old);
        uint64_t Written = 0;
        if (OldWords.size() != 3 || !ParseCount(OldWords[0], Record.Old.Length) ||
            !ParseHex(OldWords[1], Record.Old.Sum) || !ParseHex(OldWords[2], Written))
            return false;
        Record.OldWritten = {DWORD(Written), DWORD(Written >> 32)};
    }
    // The steps the save reached guide a reader of the record; the next open checks every copy
    // itself and needs to know only whether the save ended. A line cut short by a stop counts not.
    for (size_t I = Head; I < Lines.size(); ++I) {
        std::string Value;
        if (field(I, "way: ", Value))
            wayOf(Value, Record.Way);
        else if (Lines[I] + "\r\n" == StepLine(TSaveStep::Ended))
            Record.Ended = true;
        else if (Lines[I] == kMarkOrder)
            Record.MarkBeforeLast = true;
        else if (field(I, kIdKey, Value) && !ParseId(Value, Record.Id))
            Record.Id = TFileId{};
        else if (field(I, "made: ", Value)) {
            const std::vector<std::string> Made = Words(Value);
            if (Made.size() == 2)
                Record.Made.emplace_back(Made[0], Made[1]);
        } else if (field(I, "gone: ", Value)) {
            const std::vector<std::string> Gone = Words(Value);
            if (Gone.size() == 1)
                Record.Gone.push_back(Gone[0]);
        }
    }
    return true;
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

bool DiskIsReadOnly(const std::string& Name, DWORD Error, bool Probe) {
    if (Error == ERROR_WRITE_PROTECT)
        return true;
    if (VolumeSaysReadOnly(Name))
        return true;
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

bool SidesExist(const std::string& Name) {
    if (Taken(SaveSideName(Name, kRecord)) ||
        std::any_of(std::begin(kSides), std::end(kSides),
                    [&](const char* Suffix) { return Taken(SaveSideName(Name, Suffix)); }))
        return true;
    TFileId Id;
    return FileIdOf(Name, Id) && Id.Known() && !RecordElsewhere(Name, Id).empty();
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

namespace {

// Whether the name is one a record of a save may have: "<name>.~save" (".~<n>.~save"), or a short
// one, "~<hash>.~save" or "~<hash>s".
bool RecordShaped(const std::string& Path) {
    const std::string Name = FileNameUpper(ExtractFileName(Path));
    return Name.ends_with(".~SAVE") || (Name.starts_with("~") && Name.ends_with("S"));
}

// The other names (links) of the file, where the platform lists them: a second name in another
// folder then leads to the records beside it too.
std::vector<std::string> OtherNames(const std::string& Name) {
    std::vector<std::string> Out;
    using TFirst = HANDLE(WINAPI*)(LPCWSTR, DWORD, LPDWORD, PWSTR);
    using TNext = BOOL(WINAPI*)(HANDLE, LPDWORD, PWSTR);
    const HMODULE Kernel = GetModuleHandleA("kernel32.dll");
    const auto First =
        Kernel
            ? reinterpret_cast<TFirst>(reinterpret_cast<void*>(GetProcAddress(Kernel, "FindFirstFileNameW")))
            : nullptr;
    const auto Next =
        Kernel ? reinterpret_cast<TNext>(reinterpret_cast<void*>(GetProcAddress(Kernel, "FindNextFileNameW")))
               : nullptr;
    char Root[MAX_PATH + 1] = {};
    if (!First || !Next || !GetVolumePathNameA(Name.c_str(), Root, MAX_PATH))
        return Out;
    const std::wstring Wide = CodePageToWide(CP_ACP, Name);
    AtCall(TFileCall::Look, Name);
    wchar_t Buffer[32768];
    DWORD Length = DWORD(std::size(Buffer));
    const HANDLE Find = First(Wide.c_str(), 0, &Length, Buffer);
    if (Find == INVALID_HANDLE_VALUE)
        return Out;
    std::string Volume = Root;
    if (!Volume.empty() && (Volume.back() == '\\' || Volume.back() == '/'))
        Volume.pop_back();
    // A bounded number: a file of thousands of names is looked for beside the first of them.
    for (int I = 0; I < 64; ++I) {
        Out.push_back(Volume + WideToCodePage(CP_ACP, Buffer));
        Length = DWORD(std::size(Buffer));
        if (!Next(Find, &Length, Buffer))
            break;
    }
    FindClose(Find);
    return Out;
}

} // namespace

std::vector<std::string> RecordsNear(const std::string& Name) {
    std::vector<std::string> Folders{ExtractFilePath(Name)};
    for (const std::string& Other : OtherNames(Name))
        if (const std::string Folder = ExtractFilePath(Other);
            std::none_of(Folders.begin(), Folders.end(),
                         [&](const std::string& F) { return SameFileName(F, Folder); }))
            Folders.push_back(Folder);
    std::vector<std::string> Out;
    for (const std::string& Folder : Folders)
        for (const char* Pattern : {"*.~save", "~*"})
            for (const std::string& Found : FilesIn(Folder, Pattern))
                if (RecordShaped(Found) && std::none_of(Out.begin(), Out.end(), [&](const std::string& N) {
                        return SameFileName(N, Found);
                    }))
                    Out.push_back(Found);
    return Out;
}

bool FileOfIdIn(const std::string& Folder, const TFileId& Id, const std::vector<std::string>& Not) {
    if (!Id.Known())
        return false;
    for (const std::string& Found : FilesIn(Folder, "*")) {
        if (std::any_of(Not.begin(), Not.end(), [&](const std::string& N) { return SameFileName(N, Found); }))
            continue;
        TFileId Other;
        if (FileIdOf(Found, Other) && Other == Id)
            return true;
    }
    return false;
}

std::string RecordElsewhere(const std::string& Name, const TFileId& Id) {
    if (!Id.Known())
        return {};
    for (const std::string& Record : RecordsNear(Name)) {
        TSaveRecord R;
        DWORD Error = 0;
        if (ParseRecord(Record, R, Error) && R.Id == Id)
            return Record;
    }
    return {};
}

bool MoveOver(const std::string& From, const std::string& To) {
    return Retrying([&] { return MoveName(From, To, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); });
}

bool MoveToFree(const std::string& From, const std::string& To) {
    return Retrying([&] { return MoveName(From, To, MOVEFILE_WRITE_THROUGH); });
}

HANDLE CreateNew(const std::string& Name) {
    HANDLE H = INVALID_HANDLE_VALUE;
    Retrying([&] {
        if (DeletePending(Name))
            return false;
        H = OpenFile(Name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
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

bool Remove(const std::string& Name) {
    return Retrying([&] { return DeleteName(Name) || GetLastError() == ERROR_FILE_NOT_FOUND; });
}

bool ReadWhole(const std::string& Name, std::string& Data, DWORD& Error) {
    // Shared with no writer: a save that still writes the file keeps it from being read.
    THandleGuard H(OpenExisting(Name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE));
    LARGE_INTEGER Size{};
    if (!H.Valid() || !GetFileSizeEx(H.Get(), &Size)) {
        Error = GetLastError();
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

namespace {

// The size of the writer's reads and writes: a text of any length costs a chunk or two of memory.
constexpr size_t kChunk = size_t(1) << 20;

// Writes Size bytes at the file's pointer, through the seam's count of bytes when it is given.
TWrite WriteBytes(HANDLE H, const char* Data, size_t Size, DWORD& Error, TSaveSeam* Seam) {
    for (size_t At = 0; At < Size;) {
        DWORD Chunk = DWORD(std::min(Size - At, kChunk));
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
        if (!WriteSome(H, Data + At, Chunk, Done)) {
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
    return TWrite::Ok;
}

} // namespace

namespace {

// Reads the open file from its start to its end, a chunk at a time.
uint32_t ReadFrom(HANDLE H, const TSaveText::TPut& Put) {
    LARGE_INTEGER Size{}, Start{};
    if (!GetFileSizeEx(H, &Size) || !SetFilePointerEx(H, Start, nullptr, FILE_BEGIN))
        return GetLastError();
    const size_t Room = size_t(std::min<uint64_t>(uint64_t(Size.QuadPart), kChunk));
    if (Room == 0)
        return 0;
    std::unique_ptr<char[]> Buffer(new (std::nothrow) char[Room]);
    if (!Buffer)
        return ERROR_NOT_ENOUGH_MEMORY;
    for (;;) {
        DWORD Got = 0;
        if (!ReadSome(H, Buffer.get(), DWORD(Room), Got)) {
            const DWORD Error = GetLastError();
            return Error ? Error : ERROR_READ_FAULT;
        }
        if (Got == 0 || !Put(Buffer.get(), Got))
            return 0;
    }
}

} // namespace

uint32_t TFileText::Read(const TPut& Put) const {
    THandleGuard H(OpenExisting(FName, GENERIC_READ, kShareAll));
    if (!H.Valid() || (FWritten && !GetFileTime(H.Get(), nullptr, nullptr, FWritten)))
        return GetLastError();
    return ReadFrom(H.Get(), Put);
}

uint32_t THandleText::Read(const TPut& Put) const {
    return ReadFrom(FH, Put);
}

namespace {

// Writes Text from the file's start; its bytes must have the mark Expected when that is given.
// Marked takes the mark of what was written. The last bytes read are held back until the text has
// been read whole, and BeforeLast (when given) takes its mark before they are written.
TWrite WriteText(HANDLE H, const TSaveText& Text, const TTextMark* Expected, TTextMark& Marked, DWORD& Error,
                 bool Counted, const std::function<bool(const TTextMark&, DWORD&)>* BeforeLast = nullptr) {
    LARGE_INTEGER Start{};
    if (!SetFilePointerEx(H, Start, nullptr, FILE_BEGIN)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    TSaveSeam* Seam = Counted ? GSeam : nullptr;
    // Short pieces (an output's lines and line ends) are gathered into chunks; a long one is
    // written from where it stands, all but its last byte.
    const size_t Room = Expected ? size_t(std::min<uint64_t>(Expected->Length, kChunk)) : kChunk;
    std::unique_ptr<char[]> Buffer(Room ? new (std::nothrow) char[Room] : nullptr);
    if (Room && !Buffer) {
        Error = ERROR_NOT_ENOUGH_MEMORY;
        return TWrite::Failed;
    }
    size_t Used = 0;
    TMarker Marker;
    TWrite State = TWrite::Ok;
    auto write = [&](const char* Data, size_t Size) {
        State = WriteBytes(H, Data, Size, Error, Seam);
        return State == TWrite::Ok;
    };
    const uint32_t NotMade = Text.Read([&](const char* Data, size_t Size) {
        Marker.Add(Data, Size);
        // No room: the text is to be empty, and any byte of it makes it another.
        if (Room == 0)
            return write(Data, Size);
        if (Used == 0 && Size > 1 && Size >= std::min(Room, kChunk / 16)) {
            if (!write(Data, Size - 1))
                return false;
            Data += Size - 1;
            Size = 1;
        }
        while (Size > 0) {
            // A full chunk is written only once more bytes come: the last ones stay held back.
            if (Used == Room) {
                if (!write(Buffer.get(), Used))
                    return false;
                Used = 0;
            }
            const size_t Take = std::min(Size, Room - Used);
            std::memcpy(Buffer.get() + Used, Data, Take);
            Used += Take;
            Data += Take;
            Size -= Take;
        }
        return true;
    });
    if (State == TWrite::Ok && NotMade) {
        Error = NotMade;
        return TWrite::Failed;
    }
    if (State != TWrite::Ok)
        return State;
    Marked = Marker.Mark();
    if (Expected && !(Marked == *Expected))
        return TWrite::Changed;
    if (BeforeLast && *BeforeLast && !(*BeforeLast)(Marked, Error))
        return TWrite::Failed;
    if (Used > 0 && !write(Buffer.get(), Used))
        return State;
    if (!CutHere(H) || !Flush(H)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    return TWrite::Ok;
}

} // namespace

TWrite WriteWhole(HANDLE H, const TSaveText& Text, const TTextMark& Expected, DWORD& Error, bool Counted) {
    TTextMark Marked;
    return WriteText(H, Text, &Expected, Marked, Error, Counted);
}

TWrite WriteMarking(HANDLE H, const TSaveText& Text, TTextMark& Mark, DWORD& Error, bool Counted,
                    const std::function<bool(const TTextMark&, DWORD&)>& BeforeLast) {
    TTextMark Marked;
    const TWrite Written = WriteText(H, Text, nullptr, Marked, Error, Counted, &BeforeLast);
    if (Written == TWrite::Ok)
        Mark = Marked;
    return Written;
}

TWrite RewriteFile(const std::string& Name, const TSaveText& Text, const TTextMark& Expected,
                   const FILETIME* Written, DWORD& Error) {
    THandleGuard H(OpenExisting(Name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
    if (!H.Valid()) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    if (const TWrite Done = WriteWhole(H.Get(), Text, Expected, Error, false); Done != TWrite::Ok)
        return Done;
    if (Written && !SetWritten(H.Get(), *Written)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    return TWrite::Ok;
}

bool SameBytes(const std::string& A, const std::string& B) {
    THandleGuard HB(OpenExisting(B, GENERIC_READ, kShareAll));
    WIN32_FILE_ATTRIBUTE_DATA InfoA{};
    LARGE_INTEGER SizeB{};
    if (!HB.Valid() || !GetFileSizeEx(HB.Get(), &SizeB) || !AttributesOf(A, InfoA) ||
        ((uint64_t(InfoA.nFileSizeHigh) << 32) | InfoA.nFileSizeLow) != uint64_t(SizeB.QuadPart))
        return false;
    // A's chunks, as its reader hands them out (never more than a chunk), each against as many
    // bytes of B.
    const size_t Room = size_t(std::min<uint64_t>(uint64_t(SizeB.QuadPart), kChunk));
    std::unique_ptr<char[]> Other(new (std::nothrow) char[Room]);
    if (!Other)
        return false;
    uint64_t Compared = 0;
    bool Same = true;
    const uint32_t NotRead = TFileText(A).Read([&](const char* Data, size_t Size) {
        DWORD Got = 0;
        Same = Size <= Room && ReadSome(HB.Get(), Other.get(), DWORD(Size), Got) && Got == Size &&
               std::memcmp(Other.get(), Data, Size) == 0;
        Compared += Size;
        return Same;
    });
    return NotRead == 0 && Same && Compared == uint64_t(SizeB.QuadPart);
}

bool TFileId::Known() const {
    const uint8_t None[16] = {};
    return std::memcmp(Id, None, sizeof None) != 0;
}

// Where the platform gives the 128-bit number it is taken, since the 64-bit one is not unique on
// every file system.
bool FileIdOf(HANDLE H, TFileId& Id) {
    if (const TSaveSeam* S = Seam(); S && S->NoFileIds) {
        Id = TFileId{};
        return true;
    }
    // The platform's FILE_ID_INFO, asked for by its class's number, which the headers of the oldest
    // platform the program runs on do not name. A platform without it refuses the class; one that
    // answers without filling the number in gets the 64-bit one asked for instead.
    struct {
        ULONGLONG Volume;
        uint8_t Id[16];
    } Long{};
    constexpr auto kFileIdInfo = FILE_INFO_BY_HANDLE_CLASS(18);
    const uint8_t None[16] = {};
    if (GetFileInformationByHandleEx(H, kFileIdInfo, &Long, sizeof Long) &&
        std::memcmp(Long.Id, None, sizeof None) != 0) {
        Id.Volume = Long.Volume;
        std::memcpy(Id.Id, Long.Id, sizeof Id.Id);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!GetFileInformationByHandle(H, &Info))
        return false;
    Id.Volume = Info.dwVolumeSerialNumber;
    const uint64_t Index = uint64_t(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow;
    std::memcpy(Id.Id, &Index, sizeof Index);
    return true;
}

bool FileIdOf(const std::string& Name, TFileId& Id) {
    THandleGuard H(OpenFile(Name, 0, kShareAll, OPEN_EXISTING));
    return H.Valid() && FileIdOf(H.Get(), Id);
}

std::string SeenOf(HANDLE H, TTextMark* Mark) {
    // A file system that gives no identity leaves the mark alone to tell.
    TFileId Id;
    TTextMark Read;
    if (MarkOfText(THandleText(H), Read) != 0)
        return "";
    if (Mark)
        *Mark = Read;
    const std::string Out = FileIdOf(H, Id) && Id.Known() ? IdText(Id) : "-";
    return Out + " " + std::to_string(Read.Length) + " " + Hex(Read.Sum);
}

std::string SeenOf(const std::string& Name, TTextMark* Mark) {
    THandleGuard H(OpenExisting(Name, GENERIC_READ, kShareAll));
    return H.Valid() ? SeenOf(H.Get(), Mark) : std::string();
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

bool THeldFile::Is(const TFileId& Id) const {
    TFileId Mine;
    return FH.Valid() && Id.Known() && FileIdOf(FH.Get(), Mine) && Mine.Known() && Mine == Id;
}

bool THeldFile::Holds(const TTextMark& Mark) const {
    TTextMark Mine;
    return FH.Valid() && MarkOfText(THandleText(FH.Get()), Mine) == 0 && Mine == Mark;
}

DWORD THeldFile::Names() const {
    BY_HANDLE_FILE_INFORMATION Info{};
    return FH.Valid() && GetFileInformationByHandle(FH.Get(), &Info) ? Info.nNumberOfLinks : 0;
}

bool THeldFile::RenameToFree(const std::string& To) {
    // The platform takes the name as a path, as it takes a name to open (a relative one from the
    // current folder).
    const std::string& Part = To;
    const int Length = MultiByteToWideChar(CP_ACP, 0, Part.c_str(), int(Part.size()), nullptr, 0);
    if (Length <= 0)
        return false;
    std::vector<char> Info(sizeof(FILE_RENAME_INFO) + size_t(Length) * sizeof(WCHAR));
    auto* Rename = reinterpret_cast<FILE_RENAME_INFO*>(Info.data());
    Rename->ReplaceIfExists = FALSE;
    Rename->RootDirectory = nullptr;
    Rename->FileNameLength = DWORD(Length) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, Part.c_str(), int(Part.size()), Rename->FileName, Length);
    AtCall(TFileCall::Rename, FH.Get());
    if (Refused())
        return false;
    return SetFileInformationByHandle(FH.Get(), FileRenameInfo, Rename, DWORD(Info.size())) != 0;
}

bool THeldFile::RemoveName() {
    FILE_DISPOSITION_INFO Dispose{TRUE};
    AtCall(TFileCall::Remove, FH.Get());
    if (Refused())
        return false;
    return SetFileInformationByHandle(FH.Get(), FileDispositionInfo, &Dispose, sizeof Dispose) != 0;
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

std::optional<bool> SameFile(const std::string& A, const std::string& B) {
    SaveFiles::TFileId IdA, IdB;
    // An identity of all zeros tells nothing: a file system may give it to every file.
    if (!SaveFiles::FileIdOf(A, IdA) || !SaveFiles::FileIdOf(B, IdB) || !IdA.Known() || !IdB.Known())
        return std::nullopt;
    return IdA == IdB;
}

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

// The save's record: its lines as the save writes them, their reading back, and where a record of
// a file's save may stand.
#include "framework/core/FileName.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Base64.h"
#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"

namespace SaveFiles {

namespace {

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
    return Line + " " + Hex(Id.Created) + "\r\n";
}

namespace {

bool ParseId(const std::string& Text, TFileId& Id) {
    const std::vector<std::string> Parts = Words(Text);
    // An earlier build wrote no creation time: its identity is read, but never whole.
    Id.Whole = Parts.size() == 3;
    if ((Parts.size() != 2 && !Id.Whole) || Parts[1].size() != 32 || !ParseHex(Parts[0], Id.Volume) ||
        (Id.Whole && !ParseHex(Parts[2], Id.Created)))
        return false;
    for (size_t I = 0; I < 16; ++I) {
        uint64_t Byte = 0;
        if (!ParseHex(std::string(14, '0') + Parts[1].substr(2 * I, 2), Byte))
            return false;
        Id.Id[I] = uint8_t(Byte);
    }
    return true;
}

} // namespace

bool RecordBytes(const std::string& Text) {
    const std::string Title = std::string(kTitle) + "\r\n";
    return Text.size() <= kLongestRecord && (Text.starts_with(Title) || Title.starts_with(Text));
}

bool AppendToRecord(const std::string& Record, const std::string& Line) {
    THandleGuard H(OpenFile(Record, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
    const LARGE_INTEGER None{};
    DWORD Done = 0;
    return H.Valid() && SetFilePointerEx(H.Get(), None, nullptr, FILE_END) &&
           WriteSome(H.Get(), Line.data(), DWORD(Line.size()), Done) && Done == Line.size() && Flush(H.Get());
}
std::string MadeLine(const char* Suffix, const std::string& Id, const TTextMark* Text) {
    std::string Line = std::string("made: ") + Suffix + " " + Id;
    if (Text && Text->HasStrong)
        Line += " " + std::to_string(Text->Length) + " " + Text->StrongHex();
    return Line + "\r\n";
}

constexpr const char* kNewBytesKey = "new text bytes: ";
constexpr const char* kNewStartKey = "new text start: ";

std::string NewStartLine(const std::string& New, const std::string* Old, uint64_t NewLength,
                         uint64_t OldLength) {
    const size_t N = size_t(std::min<uint64_t>(NewLength, kNewStartBytes));
    size_t From = 0, To = N;
    if (Old && New.size() >= N) {
        // The bytes the new text shares with the previous one from the start, and, shifted by the
        // difference in length, before the end of its first bytes.
        const size_t Same = std::min<size_t>(N, size_t(std::min<uint64_t>(OldLength, Old->size())));
        while (From < Same && New[From] == (*Old)[From])
            ++From;
        const int64_t Shift = int64_t(NewLength) - int64_t(OldLength);
        auto old = [&](size_t I) { return int64_t(I) - Shift; }; // where byte I of the new text stood
        while (To > From && old(To - 1) >= 0 &&
               old(To - 1) < int64_t(std::min<uint64_t>(OldLength, Old->size())) &&
               New[To - 1] == (*Old)[size_t(old(To - 1))])
            --To;
    }
    return std::string(kNewStartKey) + std::to_string(From) + " " + std::to_string(To) + " " +
           Base64(New.substr(From, To - From)) + "\r\n";
}

std::string NewBytesLine(const TTextMark& Mark, uint64_t Block, const std::vector<uint64_t>& Blocks) {
    std::string Line = std::string(kNewBytesKey) + std::to_string(Mark.Length) + " " + Mark.StrongHex() +
                       " " + std::to_string(Block);
    for (uint64_t Sum : Blocks)
        Line += " " + Hex(Sum);
    return Line + "\r\n";
}

uint64_t NewBlockSize(uint64_t Length) {
    constexpr uint64_t kPage = 4096, kMostBlocks = 256;
    const uint64_t Pages = (Length + kPage * kMostBlocks - 1) / (kPage * kMostBlocks);
    return std::max<uint64_t>(1, Pages) * kPage;
}

std::string GoneLine(const std::string& Id) {
    return "gone: " + Id + "\r\n";
}

std::string TSaveRecord::IdOf(HANDLE H) const {
    return FileIdText(H, TimesMove);
}

std::string TSaveRecord::MadeIdOf(HANDLE H) const {
    const std::string Id = IdOf(H);
    return Id.empty() ? kNoId : Id;
}

namespace {

// Whether the bytes of the file held through H are the first bytes of the file Whole, which holds
// Text whole (checked by its mark, strong where Text is), and fewer.
bool FirstBytesOf(HANDLE H, const std::string& Whole, const TTextMark& Text) {
    THandleGuard W(OpenFile(Whole, GENERIC_READ, kShareAll, OPEN_EXISTING));
    TTextMark Its;
    LARGE_INTEGER Size{};
    if (!W.Valid() || !GetFileSizeEx(H, &Size) || uint64_t(Size.QuadPart) >= Text.Length ||
        MarkOfText(THandleText(W.Get()), Its, Text.HasStrong) != 0 || Its.Length != Text.Length ||
        (Text.HasStrong ? Its.Strong != Text.Strong : Its.Sum != Text.Sum))
        return false;
    const LARGE_INTEGER Start{};
    if (!SetFilePointerEx(W.Get(), Start, nullptr, FILE_BEGIN))
        return false;
    std::string Other;
    bool Same = true;
    const uint32_t Error = THandleText(H).Read([&](const char* Data, size_t Size) {
        Other.resize(Size);
        DWORD Got = 0;
        Same = ReadSome(W.Get(), Other.data(), DWORD(Size), Got) && Got == Size &&
               std::memcmp(Other.data(), Data, Size) == 0;
        return Same;
    });
    return Error == 0 && Same;
}

} // namespace

// Whether every whole block of the file held through H (shorter than the new text) is the new
// text's block there, as the record names it, and its first bytes are the new text's first bytes
// (where the record names them; a new file's record names them whole): the file is the new text cut
// short. The bytes past both, fewer than a block, are told by nothing else.
bool FirstBlocksOf(HANDLE H, const TSaveRecord& R) {
    TPageMarker Pages;
    const uint32_t Error = THandleText(H).Read([&](const char* Data, size_t Size) {
        Pages.Add(Data, Size);
        return true;
    });
    if (Error || R.NewBlock == 0 || R.NewBlock % kPageBytes != 0)
        return false;
    std::vector<uint64_t> Mine = Pages.Pages();
    const size_t PerBlock = size_t(R.NewBlock / kPageBytes);
    LARGE_INTEGER Size{};
    if (!GetFileSizeEx(H, &Size))
        return false;
    const size_t Whole = size_t(uint64_t(Size.QuadPart) / R.NewBlock);
    Mine.resize(std::min(Mine.size(), Whole * PerBlock));
    const std::vector<uint64_t> Blocks = BlockSums(Mine, R.NewBlock);
    if (Blocks.size() != Whole || Whole > R.NewBlocks.size() ||
        !std::equal(Blocks.begin(), Blocks.end(), R.NewBlocks.begin()))
        return false;
    return !R.NewStartKnown || StartsAsNewText(H, uint64_t(Size.QuadPart), R, nullptr);
}

namespace {

// Whether the file held through H, of the mark Mine, is the one the record's line M names: the text
// the line names it by, or the record's own texts where the line names no bytes; cut short, the
// first bytes of a whole copy of that text one of Wholes holds.
bool ProvenBy(const TSaveRecord& R, const TSaveRecord::TMade& M, const char* Suffix, HANDLE H,
              const TTextMark& Mine, const std::vector<std::string>& Wholes) {
    // The text the file was made to hold: named by the line itself, or by the record's texts.
    TTextMark Want;
    std::vector<TTextMark> Wants;
    if (M.HasBytes) {
        Want.Length = M.Length;
        Want.HasStrong = M.Strong.size() == 64;
        for (size_t I = 0; Want.HasStrong && I < 32; ++I) {
            uint64_t Byte = 0;
            Want.HasStrong = ParseHex(std::string(14, '0') + M.Strong.substr(2 * I, 2), Byte);
            Want.Strong[I] = uint8_t(Byte);
        }
        if (!Want.HasStrong)
            return false;
    }
    const bool IsNew = std::string(Suffix) == kNew, IsOld = std::string(Suffix) == kOld;
    if (M.HasBytes) {
        if (Mine.Length == Want.Length && Mine.Strong == Want.Strong)
            return true;
        // A made file's weak mark is known only where the text is one of the record's.
        if (R.HasOld && Want.Length == R.Old.Length)
            Want.Sum = R.Old.Sum;
        else if (Want.Length == R.New.Length)
            Want.Sum = R.New.Sum;
        Wants.push_back(Want);
    } else {
        // The new text's file, or an earlier build's line: the record's own texts tell its bytes.
        if (IsNew && R.NewBytesKnown && Mine.Length == R.NewLength && Mine.StrongHex() == R.NewStrong)
            return true;
        // The new text's file cut short while it was written: its whole blocks are the new text's.
        if (IsNew && R.NewBytesKnown && Mine.Length < R.NewLength && FirstBlocksOf(H, R))
            return true;
        if (!IsNew && R.HasOld)
            Wants.push_back(R.Old);
        if (!IsOld && !(R.New == kMarkToCome))
            Wants.push_back(R.New);
        for (const TTextMark& W : Wants)
            if (Mine == W)
                return true;
    }
    // Cut short while it was written: its bytes are the first of a whole copy of its text.
    for (const TTextMark& W : Wants)
        for (const std::string& Whole : Wholes)
            if (FirstBytesOf(H, Whole, W))
                return true;
    return false;
}

} // namespace

bool TSaveRecord::MadeHere(const char* Suffix, HANDLE H, const std::vector<std::string>& Wholes) const {
    // The identity says where to look; a line that names none (made on a volume that gives files
    // none) names its file by its bytes alone.
    const std::string Text = IdOf(H);
    auto names = [&](const TMade& M) {
        return M.Suffix == Suffix && (M.Id == kNoId || (!Text.empty() && M.Id == Text));
    };
    if (std::none_of(Made.begin(), Made.end(), names))
        return false;
    TTextMark Mine;
    if (MarkOfText(THandleText(H), Mine, true) != 0)
        return false;
    // Cut before its first byte: it holds nothing, so nothing is lost with it.
    if (Mine.Length == 0)
        return true;
    return std::any_of(Made.begin(), Made.end(), [&](const TMade& M) {
        return names(M) && ProvenBy(*this, M, Suffix, H, Mine, Wholes);
    });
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
    // A record is a few hundred bytes, a few kilobytes at most; anything longer is not one, and is
    // not read.
    if (!ReadWhole(Name, Text, Error, kLongestRecord))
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
        else if (Lines[I].starts_with("step: ")) {
            Record.Stepped = true;
            Record.Ended = Record.Ended || Lines[I] + "\r\n" == StepLine(TSaveStep::Ended);
        } else if (Lines[I] == kMarkOrder)
            Record.MarkBeforeLast = true;
        else if (Lines[I] == kTimesMove)
            Record.TimesMove = true;
        else if (field(I, kIdKey, Value) && !ParseId(Value, Record.Id))
            Record.Id = TFileId{};
        else if (field(I, "made: ", Value)) {
            const std::vector<std::string> Made = Words(Value);
            TSaveRecord::TMade M;
            if (Made.size() == 4 && ParseCount(Made[2], M.Length) && Made[3].size() == 64) {
                M.HasBytes = true;
                M.Strong = Made[3];
            }
            if (Made.size() == 2 || M.HasBytes) {
                M.Suffix = Made[0];
                M.Id = Made[1];
                Record.Made.push_back(M);
            }
        } else if (field(I, kNewBytesKey, Value)) {
            const std::vector<std::string> Bytes = Words(Value);
            uint64_t Block = 0;
            std::vector<uint64_t> Blocks;
            bool Whole = Bytes.size() >= 3 && ParseCount(Bytes[0], Record.NewLength) &&
                         Bytes[1].size() == 64 && ParseCount(Bytes[2], Block) && Block > 0;
            for (size_t B = 3; Whole && B < Bytes.size(); ++B)
                Whole = ParseHex(Bytes[B], Blocks.emplace_back());
            // Every block of the text, or none of them.
            if (Whole && (Record.NewLength + Block - 1) / Block == Blocks.size()) {
                Record.NewBytesKnown = true;
                Record.NewStrong = Bytes[1];
                Record.NewBlock = Block;
                Record.NewBlocks = std::move(Blocks);
            }
        } else if (field(I, kNewStartKey, Value)) {
            const std::vector<std::string> Start = Words(Value);
            Record.NewStartKnown = Start.size() == 3 && ParseCount(Start[0], Record.NewStartFrom) &&
                                   ParseCount(Start[1], Record.NewStartTo) &&
                                   FromBase64(Start[2], Record.NewStartBytes);
        } else if (field(I, "gone: ", Value)) {
            const std::vector<std::string> Gone = Words(Value);
            if (Gone.size() == 1)
                Record.Gone.push_back(Gone[0]);
        }
    }
    // First bytes that do not fit the texts' lengths prove nothing.
    if (Record.NewStartKnown) {
        const uint64_t N = std::min(Record.NewLength, kNewStartBytes), From = Record.NewStartFrom,
                       To = Record.NewStartTo;
        const int64_t Shift = int64_t(Record.NewLength) - int64_t(Record.Old.Length);
        const bool ByOld = From > 0 || To < N;
        Record.NewStartKnown =
            Record.NewBytesKnown && From <= To && To <= N && Record.NewStartBytes.size() == To - From &&
            (!ByOld ||
             (Record.HasOld && From <= Record.Old.Length &&
              (To == N || (int64_t(To) - Shift >= 0 && int64_t(N) - Shift <= int64_t(Record.Old.Length)))));
    }
    // A record this build's earlier saves made under Wine left every creation time out unsaid.
    const std::string None = "-" + Hex(0);
    Record.TimesMove = Record.TimesMove || (Record.Id.Whole && Record.Id.Known() && Record.Id.Created == 0) ||
                       std::any_of(Record.Made.begin(), Record.Made.end(),
                                   [&](const auto& M) { return M.Id.ends_with(None); });
    return true;
}
bool SidesExist(const std::string& Name) {
    if (Taken(SaveSideName(Name, kRecord)) ||
        std::any_of(std::begin(kSides), std::end(kSides),
                    [&](const char* Suffix) { return Taken(SaveSideName(Name, Suffix)); }))
        return true;
    TFileId Id;
    return (FileIdOf(Name, Id) && Id.Known() && !RecordElsewhere(Name, Id).empty()) ||
           !RecordsNamingFile(Name).empty();
}
namespace {

// Whether the name is one a record of a save may have: "<name>.~save" (".~<n>.~save"), or a short
// one, "~<hash>.~save" or, near the longest path, "~" and one to eight digits of the hash and "s".
// No other name is read as a record, whatever its file holds.
bool RecordShaped(const std::string& Path) {
    const std::string Name = FileNameUpper(ExtractFileName(Path));
    if (Name.ends_with(".~SAVE"))
        return Name.size() > 6;
    if (Name.size() < 3 || Name.size() > 10 || Name.front() != '~' || Name.back() != 'S')
        return false;
    return std::all_of(Name.begin() + 1, Name.end() - 1,
                       [](char C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F'); });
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

int LaterSetOf(const std::string& Name, const std::string& Record) {
    for (int V = 1; V < kSideVariants; ++V)
        if (SameFileName(Record, SaveSideName(Name, kRecord, V)))
            return V;
    return 0;
}

std::vector<std::string> RecordsNamingFile(const std::string& Name) {
    const std::string Folder = ExtractFilePath(Name), First = SaveSideName(Name, kRecord);
    std::vector<std::string> Out;
    for (const std::string& Found : RecordsNear(Name)) {
        if (!SameFileName(ExtractFilePath(Found), Folder) || SameFileName(Found, First))
            continue;
        TSaveRecord R;
        DWORD Error = 0;
        if (!ParseRecord(Found, R, Error)) {
            if (LaterSetOf(Name, Found) > 0)
                Out.push_back(Found);
            continue;
        }
        // By the record, not by its name alone: it names a file of this name, and stands under the
        // name its own save gave it (in the form the path of that save gave it, long or short).
        if (SameFileName(ExtractFileName(R.File), ExtractFileName(Name)) &&
            SameFileName(ExtractFileName(Found), ExtractFileName(SaveSideName(R.File, kRecord, R.Variant))))
            Out.push_back(Found);
    }
    return Out;
}

bool FileOfIdIn(const std::string& Folder, const TFileId& Id, const std::vector<std::string>& Not,
                const std::function<bool(const std::string& Name)>& Proves) {
    if (!Id.Known())
        return false;
    for (const std::string& Found : FilesIn(Folder, "*")) {
        if (std::any_of(Not.begin(), Not.end(), [&](const std::string& N) { return SameFileName(N, Found); }))
            continue;
        TFileId Other;
        if (FileIdOf(Found, Other) && (Id.Whole ? IsFileOf(Id, Other) : Other.SameNumber(Id)) &&
            Proves(Found))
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
        if (ParseRecord(Record, R, Error) && IsFileOf(R.Id, Id))
            return Record;
    }
    return {};
}
} // namespace SaveFiles

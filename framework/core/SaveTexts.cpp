// The mark of a text, and the reading and writing of whole texts a chunk at a time.
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "framework/core/HandleGuard.h"
#include "framework/core/SysUtils.h"

namespace SaveFiles {

namespace {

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

} // namespace

uint64_t Checksum(const char* Data, size_t Size) {
    TMarker Marker;
    Marker.Add(Data, Size);
    return Marker.Mark().Sum;
}

std::string Hex(uint64_t V) {
    return IntToHex(int64_t(V), 16);
}
TTextMark MarkOf(const std::string& Text) {
    return {Text.size(), Checksum(Text.data(), Text.size())};
}

TMarker::TMarker(bool Strong) : FLanes{kP1 + kP2, kP2, 0, 0 - kP1} {
    if (Strong)
        FStrong.emplace();
}

std::string TTextMark::StrongHex() const {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string Out;
    if (HasStrong)
        for (uint8_t B : Strong) {
            Out += kDigits[B >> 4];
            Out += kDigits[B & 15];
        }
    return Out;
}

// Four lanes take eight bytes each of every whole stripe of 32; what is left of the text past its
// last whole stripe is taken at the end.
void TMarker::Add(const char* Data, size_t Size) {
    if (FStrong)
        FStrong->Add(Data, Size);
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
    TTextMark Out{FLength, H ^ (H >> 32)};
    if (FStrong) {
        TSha256 Copy = *FStrong;
        Out.Strong = Copy.Digest();
        Out.HasStrong = true;
    }
    return Out;
}

void TPageMarker::Add(const char* Data, size_t Size) {
    while (Size > 0) {
        const size_t Take = size_t(std::min<uint64_t>(Size, kPageBytes - FInPage));
        FPage.Add(Data, Take);
        FInPage += Take;
        Data += Take;
        Size -= Take;
        if (FInPage == kPageBytes) {
            FPages.push_back(FPage.Mark().Sum);
            FPage = TMarker();
            FInPage = 0;
        }
    }
}

std::vector<uint64_t> TPageMarker::Pages() {
    if (FInPage > 0) {
        FPages.push_back(FPage.Mark().Sum);
        FPage = TMarker();
        FInPage = 0;
    }
    return FPages;
}

std::vector<uint64_t> BlockSums(const std::vector<uint64_t>& Pages, uint64_t Block) {
    const size_t PerBlock = size_t(std::max<uint64_t>(1, Block / kPageBytes));
    std::vector<uint64_t> Out;
    for (size_t At = 0; At < Pages.size(); At += PerBlock) {
        const size_t Count = std::min(PerBlock, Pages.size() - At);
        Out.push_back(Checksum(reinterpret_cast<const char*>(Pages.data() + At), Count * sizeof(uint64_t)));
    }
    return Out;
}

uint32_t MarkOfText(const TSaveText& Text, TTextMark& Mark, bool Strong) {
    TMarker Marker(Strong);
    const uint32_t Error = Text.Read([&](const char* Data, size_t Size) {
        Marker.Add(Data, Size);
        return true;
    });
    Mark = Marker.Mark();
    return Error;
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
                 bool Counted, const std::function<bool(const TTextMark&, DWORD&)>* BeforeLast = nullptr,
                 bool Strong = false, std::vector<uint64_t>* Pages = nullptr) {
    LARGE_INTEGER Start{};
    if (!SetFilePointerEx(H, Start, nullptr, FILE_BEGIN)) {
        Error = GetLastError();
        return TWrite::Failed;
    }
    TSaveSeam* Seam = Counted ? TestSeam() : nullptr;
    // Short pieces (an output's lines and line ends) are gathered into chunks; a long one is
    // written from where it stands, all but its last byte.
    const size_t Room = Expected ? size_t(std::min<uint64_t>(Expected->Length, kChunk)) : kChunk;
    std::unique_ptr<char[]> Buffer(Room ? new (std::nothrow) char[Room] : nullptr);
    if (Room && !Buffer) {
        Error = ERROR_NOT_ENOUGH_MEMORY;
        return TWrite::Failed;
    }
    size_t Used = 0;
    TMarker Marker(Strong);
    TPageMarker PageMarker;
    TWrite State = TWrite::Ok;
    auto write = [&](const char* Data, size_t Size) {
        State = WriteBytes(H, Data, Size, Error, Seam);
        return State == TWrite::Ok;
    };
    const uint32_t NotMade = Text.Read([&](const char* Data, size_t Size) {
        Marker.Add(Data, Size);
        if (Pages)
            PageMarker.Add(Data, Size);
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
    if (Pages)
        *Pages = PageMarker.Pages();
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
                    const std::function<bool(const TTextMark&, DWORD&)>& BeforeLast,
                    std::vector<uint64_t>* Pages) {
    TTextMark Marked;
    const TWrite Written = WriteText(H, Text, nullptr, Marked, Error, Counted, &BeforeLast, true, Pages);
    if (Written == TWrite::Ok)
        Mark = Marked;
    return Written;
}

} // namespace SaveFiles

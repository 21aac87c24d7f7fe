// A file's identity on its volume, as the save tells its own files by it.
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"

#include <cstring>
#include <optional>
#include <string>

#include "framework/core/HandleGuard.h"
#include "framework/core/SysUtils.h"

namespace SaveFiles {

// The creation time after the number, so that the identity of a record of an earlier build, which
// has none, is never the text of a file's.
std::string IdText(const TFileId& Id) {
    std::string Out = Hex(Id.Volume);
    for (uint8_t B : Id.Id)
        Out += IntToHex(B, 2);
    return Out + "-" + Hex(Id.Created);
}

std::string FileIdText(HANDLE H, bool TimesMove) {
    TFileId Id;
    if (!FileIdOf(H, Id) || !Id.Known())
        return std::string();
    if (TimesMove)
        Id.Created = 0;
    return IdText(Id);
}

bool IsFileOf(const TFileId& Recorded, TFileId File) {
    if (Recorded.Whole && Recorded.Created == 0)
        File.Created = 0;
    return Recorded.Known() && Recorded == File;
}
bool TFileId::Known() const {
    const uint8_t None[16] = {};
    return std::memcmp(Id, None, sizeof None) != 0;
}

bool TFileId::SameNumber(const TFileId& Other) const {
    return Volume == Other.Volume && std::memcmp(Id, Other.Id, sizeof Id) == 0;
}

// Where the platform gives the 128-bit number it is taken, since the 64-bit one is not unique on
// every file system.
bool FileIdOf(HANDLE H, TFileId& Id) {
    Id = TFileId{};
    const TSaveSeam* S = Seam();
    if (S && S->NoFileIds)
        return true;
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!GetFileInformationByHandle(H, &Info))
        return false;
    Id.Created = uint64_t(Info.ftCreationTime.dwHighDateTime) << 32 | Info.ftCreationTime.dwLowDateTime;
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
    } else {
        Id.Volume = Info.dwVolumeSerialNumber;
        const uint64_t Index = uint64_t(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow;
        std::memcpy(Id.Id, &Index, sizeof Index);
    }
    if (S && S->FileNumbers) {
        uint64_t Number = 0;
        std::memcpy(&Number, Id.Id, sizeof Number);
        S->FileNumbers(H, Number, Id.Created);
        std::memset(Id.Id, 0, sizeof Id.Id);
        std::memcpy(Id.Id, &Number, sizeof Number);
    }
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

std::string SeenOf(const std::string& Name, TTextMark* Mark, TFileId* Id) {
    THandleGuard H(OpenExisting(Name, GENERIC_READ, kShareAll));
    if (Id && !(H.Valid() && FileIdOf(H.Get(), *Id)))
        *Id = TFileId();
    return H.Valid() ? SeenOf(H.Get(), Mark) : std::string();
}
bool THeldFile::Is(const TFileId& Id) const {
    TFileId Mine;
    return FH.Valid() && Id.Known() && FileIdOf(FH.Get(), Mine) && Mine.Known() && Mine == Id;
}

bool THeldFile::Holds(const TTextMark& Mark) const {
    TTextMark Mine;
    return FH.Valid() && MarkOfText(THandleText(FH.Get()), Mine) == 0 && Mine == Mark;
}

namespace {

DWORD LinksOf(HANDLE H) {
    BY_HANDLE_FILE_INFORMATION Info{};
    return GetFileInformationByHandle(H, &Info) ? Info.nNumberOfLinks : 0;
}

// Whether the two open files hold the same bytes, compared a chunk at a time.
bool SameBytes(HANDLE A, HANDLE B) {
    TTextMark MarkA, MarkB;
    return MarkOfText(THandleText(A), MarkA) == 0 && MarkOfText(THandleText(B), MarkB) == 0 && MarkA == MarkB;
}

} // namespace

bool SecondNameOf(HANDLE Side, HANDLE Page) {
    TFileId SideId, PageId;
    return FileIdOf(Side, SideId) && FileIdOf(Page, PageId) && SideId.Known() && SideId == PageId &&
           LinksOf(Side) > 1 && LinksOf(Page) > 1 && SameBytes(Side, Page);
}

std::optional<bool> SecondName(const std::string& Side, const std::string& Page) {
    THandleGuard S(OpenFile(Side, GENERIC_READ, kShareAll, OPEN_EXISTING));
    THandleGuard P(OpenFile(Page, GENERIC_READ, kShareAll, OPEN_EXISTING));
    if (!S.Valid() || !P.Valid())
        return std::nullopt;
    return SecondNameOf(S.Get(), P.Get());
}

} // namespace SaveFiles

std::optional<bool> SameFile(const std::string& A, const std::string& B) {
    // Both open at once: a number equal on a volume that gives a removed file's number to the
    // next file made proves nothing of a file that was let go before the other was opened.
    THandleGuard HA(SaveFiles::OpenFile(A, 0, SaveFiles::kShareAll, OPEN_EXISTING));
    THandleGuard HB(SaveFiles::OpenFile(B, 0, SaveFiles::kShareAll, OPEN_EXISTING));
    SaveFiles::TFileId IdA, IdB;
    // An identity of all zeros tells nothing: a file system may give it to every file.
    if (!HA.Valid() || !HB.Valid() || !SaveFiles::FileIdOf(HA.Get(), IdA) ||
        !SaveFiles::FileIdOf(HB.Get(), IdB) || !IdA.Known() || !IdB.Known())
        return std::nullopt;
    return IdA == IdB;
}

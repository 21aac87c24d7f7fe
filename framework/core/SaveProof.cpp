// The proof by bytes that a file under a page's name is a save's own cut write: the new text's
// blocks up to a place, and the previous text after it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"

namespace SaveFiles {

namespace {

bool SizeOf(HANDLE H, uint64_t& Size) {
    LARGE_INTEGER S{};
    if (!GetFileSizeEx(H, &S))
        return false;
    Size = uint64_t(S.QuadPart);
    return true;
}

bool ReadAt(HANDLE H, uint64_t At, char* Data, DWORD Size, DWORD& Got) {
    LARGE_INTEGER Where{};
    Where.QuadPart = int64_t(At);
    return SetFilePointerEx(H, Where, nullptr, FILE_BEGIN) && ReadSome(H, Data, Size, Got);
}

} // namespace

bool HoldsMix(HANDLE Page, const TSaveRecord& R, HANDLE OldCopy) {
    if (!R.HasOld || !R.NewBytesKnown || R.NewBlock == 0 || R.NewBlock % kPageBytes != 0)
        return false;
    uint64_t Length = 0, OldLength = 0;
    const uint64_t NewLength = R.NewLength, Block = R.NewBlock;
    if (!SizeOf(Page, Length) || !SizeOf(OldCopy, OldLength) || OldLength != R.Old.Length)
        return false;
    // A write in place never makes the file shorter before the new text is whole in it.
    if (Length < OldLength || Length > std::max(OldLength, NewLength))
        return false;
    constexpr DWORD kRead = 1 << 20;
    std::unique_ptr<char[]> A(new (std::nothrow) char[kRead]), B(new (std::nothrow) char[kRead]);
    if (!A || !B)
        return false;
    // The file's pages in the new text's grid, up to the new text's length, and how many of the new
    // text's blocks the file holds from its start.
    std::vector<uint64_t> Pages;
    TPageMarker Marker;
    const uint64_t Span = std::min(Length, NewLength);
    for (uint64_t At = 0; At < Span;) {
        DWORD Got = 0;
        if (!ReadAt(Page, At, A.get(), DWORD(std::min<uint64_t>(kRead, Span - At)), Got) || Got == 0)
            return false;
        Marker.Add(A.get(), Got);
        At += Got;
    }
    Pages = Marker.Pages();
    const size_t PerBlock = size_t(Block / kPageBytes);
    size_t Whole = 0;
    while (Whole < R.NewBlocks.size()) {
        const uint64_t End = std::min((Whole + 1) * Block, NewLength);
        if (End > Span)
            break;
        const size_t First = Whole * PerBlock,
                     Count = size_t((End - Whole * Block + kPageBytes - 1) / kPageBytes);
        if (First + Count > Pages.size() || Checksum(reinterpret_cast<const char*>(Pages.data() + First),
                                                     Count * sizeof(uint64_t)) != R.NewBlocks[Whole])
            break;
        ++Whole;
    }
    // From there on the file holds the previous text, but for the first bytes of the next block,
    // where the cut write may have stopped: Cut is the first place from which it holds only that.
    const uint64_t From = Whole * Block;
    uint64_t Cut = From;
    for (uint64_t At = From; At < Length;) {
        const DWORD Want = DWORD(std::min<uint64_t>(kRead, Length - At));
        DWORD Got = 0, Old = 0;
        if (!ReadAt(Page, At, A.get(), Want, Got) || Got == 0)
            return false;
        const DWORD Both = At < OldLength ? DWORD(std::min<uint64_t>(Got, OldLength - At)) : 0;
        if (Both && (!ReadAt(OldCopy, At, B.get(), Both, Old) || Old != Both))
            return false;
        for (DWORD I = 0; I < Got; ++I)
            if (I >= Both || A[I] != B[I])
                Cut = At + I + 1;
        At += Got;
    }
    // Whole: the file is the new text, or the previous one; neither is a mix.
    if ((Cut >= NewLength && Length == NewLength) || Cut == 0 || Cut > std::min(From + Block, NewLength))
        return false;
    // Cut inside the first block, nothing but the new text's first bytes tells the bytes before the
    // cut: they must be those, byte for byte. Past a whole block, the blocks' checksums told them.
    return Whole > 0 || StartsAsNewText(Page, Cut, R, OldCopy);
}

bool NewStartOf(const TSaveRecord& R, HANDLE OldCopy, std::string& Start) {
    if (!R.NewStartKnown)
        return false;
    const uint64_t N = std::min(R.NewLength, kNewStartBytes), From = R.NewStartFrom, To = R.NewStartTo;
    const int64_t Shift = int64_t(R.NewLength) - int64_t(R.Old.Length);
    Start.assign(size_t(N), '\0');
    std::memcpy(Start.data() + From, R.NewStartBytes.data(), size_t(To - From));
    if (From == 0 && To == N)
        return true;
    DWORD Got = 0;
    if (!OldCopy || (From > 0 && (!ReadAt(OldCopy, 0, Start.data(), DWORD(From), Got) || Got != From)))
        return false;
    return To == N ||
           (ReadAt(OldCopy, uint64_t(int64_t(To) - Shift), Start.data() + To, DWORD(N - To), Got) &&
            Got == N - To);
}

bool StartsAsNewText(HANDLE H, uint64_t Length, const TSaveRecord& R, HANDLE OldCopy) {
    std::string Start;
    if (!NewStartOf(R, OldCopy, Start))
        return false;
    const uint64_t Want = std::min<uint64_t>(Length, Start.size());
    if (Want == 0)
        return true;
    std::string Got(size_t(Want), '\0');
    DWORD Read = 0;
    return ReadAt(H, 0, Got.data(), DWORD(Want), Read) && Read == Want &&
           std::memcmp(Got.data(), Start.data(), size_t(Want)) == 0;
}

} // namespace SaveFiles

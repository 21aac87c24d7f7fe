#include "controls/foundation/CodePatch.h"

#include <cstring>

#include "framework/core/Win.h"

namespace {

constexpr size_t kJumpSize = 5;
constexpr uint8_t kJumpOpcode = 0xE9;

void Clear(THookInfo& Info) {
    Info.Address = nullptr;
    std::memset(Info.Saved, 0, sizeof Info.Saved);
}

// Whether every byte of the range lies in memory that holds pages: some platforms' process-memory
// write would otherwise fill reserved address space, which a later read would fault on.
bool Committed(const void* Address, size_t Size) {
    auto* At = static_cast<const uint8_t*>(Address);
    const uint8_t* End = At + Size;
    while (At < End) {
        MEMORY_BASIC_INFORMATION Info{};
        if (VirtualQuery(At, &Info, sizeof Info) != sizeof Info || Info.State != MEM_COMMIT ||
            (Info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0)
            return false;
        At = static_cast<const uint8_t*>(Info.BaseAddress) + Info.RegionSize;
    }
    return true;
}

} // namespace

bool WriteMemory(void* Address, const void* Buffer, size_t Size) {
    SIZE_T Written = 0;
    if (!Address || !Buffer || !Committed(Address, Size) ||
        !WriteProcessMemory(GetCurrentProcess(), Address, Buffer, static_cast<SIZE_T>(Size), &Written) ||
        Written != Size)
        return false;
    // The processor may hold the old instructions.
    FlushInstructionCache(GetCurrentProcess(), Address, static_cast<SIZE_T>(Size));
    return true;
}

bool SetupHook(void* Proc, void* NewProc, THookInfo& Info) {
    Clear(Info);
    if (!Proc || !NewProc)
        return false;
    const int64_t Distance = static_cast<int64_t>(reinterpret_cast<intptr_t>(NewProc)) -
                             (static_cast<int64_t>(reinterpret_cast<intptr_t>(Proc)) + kJumpSize);
    if (Distance < INT32_MIN || Distance > INT32_MAX)
        return false;
    uint8_t Saved[sizeof Info.Saved];
    SIZE_T Read = 0;
    // Read through the platform so that an address that is not mapped answers false, not a fault.
    if (!ReadProcessMemory(GetCurrentProcess(), Proc, Saved, sizeof Saved, &Read) || Read != sizeof Saved)
        return false;
    uint8_t Jump[kJumpSize];
    Jump[0] = kJumpOpcode;
    const uint32_t Rel = static_cast<uint32_t>(static_cast<int32_t>(Distance));
    for (size_t I = 0; I < 4; ++I)
        Jump[1 + I] = static_cast<uint8_t>(Rel >> (8 * I));
    if (!WriteMemory(Proc, Jump, sizeof Jump))
        return false;
    Info.Address = Proc;
    std::memcpy(Info.Saved, Saved, sizeof Saved);
    return true;
}

bool RestoreHook(THookInfo& Info) {
    if (!Info.Address)
        return true;
    if (!WriteMemory(Info.Address, Info.Saved, kJumpSize))
        return false;
    Clear(Info);
    return true;
}

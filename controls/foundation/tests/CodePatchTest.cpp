#include "controls/foundation/CodePatch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/Win.h"

namespace {

volatile int gCalls = 0;

// noipa: neither inlined nor folded into its callers, so a call really runs the code at its
// address; the counter makes each longer than the 5 bytes a jump covers.
__attribute__((noipa)) int Original(int X) {
    gCalls = gCalls + 1;
    return X + 1;
}

__attribute__((noipa)) int Replacement(int X) {
    gCalls = gCalls + 100;
    return X * 10;
}

// Called through a pointer the compiler cannot see through.
int (*volatile Call)(int) = &Original;

void* Address(int (*F)(int)) {
    return reinterpret_cast<void*>(F);
}

TEST(CodePatch, APatchedRoutineRunsTheOtherOneUntilRestored) {
    uint8_t Before[8];
    std::memcpy(Before, Address(&Original), sizeof Before);
    ASSERT_EQ(Call(4), 5);

    THookInfo Info;
    ASSERT_TRUE(SetupHook(Address(&Original), Address(&Replacement), Info));
    EXPECT_EQ(Info.Address, Address(&Original));
    EXPECT_EQ(std::memcmp(Info.Saved, Before, sizeof Before), 0);
    const auto* Code = static_cast<const uint8_t*>(Address(&Original));
    EXPECT_EQ(Code[0], 0xE9);
    gCalls = 0;
    EXPECT_EQ(Call(4), 40);
    EXPECT_EQ(gCalls, 100);

    ASSERT_TRUE(RestoreHook(Info));
    EXPECT_EQ(std::memcmp(Address(&Original), Before, sizeof Before), 0);
    EXPECT_EQ(Info.Address, nullptr);
    gCalls = 0;
    EXPECT_EQ(Call(4), 5);
    EXPECT_EQ(gCalls, 1);
    EXPECT_TRUE(RestoreHook(Info)); // an empty record has nothing to put back
    EXPECT_EQ(Call(4), 5);
}

TEST(CodePatch, WhatCannotBePatchedLeavesTheRecordEmpty) {
    // Address space that is reserved but holds no memory: neither readable nor writable.
    void* Hole = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(Hole, nullptr);
    const uint8_t Byte = 0x90;
    EXPECT_FALSE(WriteMemory(Hole, &Byte, 1));

    THookInfo Info;
    Info.Address = Address(&Replacement); // a stale record is emptied too
    EXPECT_FALSE(SetupHook(Hole, Address(&Replacement), Info));
    EXPECT_EQ(Info.Address, nullptr);
    VirtualFree(Hole, 0, MEM_RELEASE);

    if constexpr (sizeof(void*) == 8) {
        // 4 GB away: beyond what a 5-byte jump reaches, so the routine is left as it was.
        uint8_t Before[8];
        std::memcpy(Before, Address(&Original), sizeof Before);
        void* Far = static_cast<uint8_t*>(Address(&Original)) + (int64_t{1} << 32);
        EXPECT_FALSE(SetupHook(Address(&Original), Far, Info));
        EXPECT_EQ(Info.Address, nullptr);
        EXPECT_EQ(std::memcmp(Address(&Original), Before, sizeof Before), 0);
        EXPECT_EQ(Call(4), 5);
    }
}

} // namespace

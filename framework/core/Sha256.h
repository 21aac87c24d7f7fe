#pragma once
// A strong checksum of bytes (SHA-256), taken piece by piece: what the save's record names a file's
// bytes by, so that no file is taken for another whose bytes merely share a length or a weak sum.
// Where the processor has instructions for it (checked once, as the program runs) they take the
// blocks, several times faster than the portable code, which every other processor runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
public:
    // Portable: the portable code even where the processor's instructions are there (a test compares
    // the two).
    explicit TSha256(bool Portable = false);
    void Add(const void* Data, size_t Size);
    // The digest of every byte added; the checksum takes no more bytes after it.
    std::array<uint8_t, 32> Digest();
    // The digest as 64 hex digits, upper case.
    std::string HexDigest();
    // Whether this processor has the instructions, and the program can use them.
    static bool HasInstructions();

private:
    void Blocks(const uint8_t* P, size_t Count);
    uint32_t FState[8];
    uint8_t FBuffer[64];
    size_t FHeld = 0;
    uint64_t FLength = 0;
    bool FFast;
};

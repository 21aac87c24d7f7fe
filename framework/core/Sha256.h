#pragma once
// A strong checksum of bytes (SHA-256), taken piece by piece: what the save's record names a file's
// bytes by, so that no file is taken for another whose bytes merely share a length or a weak sum.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
public:
    TSha256();
    void Add(const void* Data, size_t Size);
    // The digest of every byte added; the checksum takes no more bytes after it.
    std::array<uint8_t, 32> Digest();
    // The digest as 64 hex digits, upper case.
    std::string HexDigest();

private:
    void Block(const uint8_t* P);
    uint32_t FState[8];
    uint8_t FBuffer[64];
    size_t FHeld = 0;
    uint64_t FLength = 0;
};

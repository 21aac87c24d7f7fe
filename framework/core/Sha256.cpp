#include "framework/core/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define ZEL_SHA_INSTRUCTIONS 1
#endif

namespace {

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t Rotr(uint32_t X, int N) {
    return (X >> N) | (X << (32 - N));
}

void PortableBlock(uint32_t* State, const uint8_t* P) {
    uint32_t W[64];
    for (int I = 0; I < 16; ++I)
        W[I] = uint32_t(P[4 * I]) << 24 | uint32_t(P[4 * I + 1]) << 16 | uint32_t(P[4 * I + 2]) << 8 |
               P[4 * I + 3];
    for (int I = 16; I < 64; ++I) {
        const uint32_t S0 = Rotr(W[I - 15], 7) ^ Rotr(W[I - 15], 18) ^ (W[I - 15] >> 3);
        const uint32_t S1 = Rotr(W[I - 2], 17) ^ Rotr(W[I - 2], 19) ^ (W[I - 2] >> 10);
        W[I] = W[I - 16] + S0 + W[I - 7] + S1;
    }
    uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4], F = State[5], G = State[6],
             H = State[7];
    for (int I = 0; I < 64; ++I) {
        const uint32_t T1 =
            H + (Rotr(E, 6) ^ Rotr(E, 11) ^ Rotr(E, 25)) + ((E & F) ^ (~E & G)) + kK[I] + W[I];
        const uint32_t T2 = (Rotr(A, 2) ^ Rotr(A, 13) ^ Rotr(A, 22)) + ((A & B) ^ (A & C) ^ (B & C));
        H = G;
        G = F;
        F = E;
        E = D + T1;
        D = C;
        C = B;
        B = A;
        A = T1 + T2;
    }
    State[0] += A, State[1] += B, State[2] += C, State[3] += D;
    State[4] += E, State[5] += F, State[6] += G, State[7] += H;
}

#ifdef ZEL_SHA_INSTRUCTIONS
bool ProcessorHasSha() {
    unsigned A = 0, B = 0, C = 0, D = 0;
    if (!__get_cpuid(1, &A, &B, &C, &D))
        return false;
    const bool Ssse3 = C & (1u << 9), Sse41 = C & (1u << 19);
    if (!Ssse3 || !Sse41 || __get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, A, B, C, D);
    return B & (1u << 29);
}

// The blocks through the processor's SHA instructions: the state is held as ABEF and CDGH, two
// rounds an instruction, and the message words four at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void FastBlocks(uint32_t* State, const uint8_t* P, size_t Count) {
    const __m128i Swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i Tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State));
    __m128i State1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State + 4));
    Tmp = _mm_shuffle_epi32(Tmp, 0xB1);               // CDAB
    State1 = _mm_shuffle_epi32(State1, 0x1B);         // EFGH
    __m128i State0 = _mm_alignr_epi8(Tmp, State1, 8); // ABEF
    State1 = _mm_blend_epi16(State1, Tmp, 0xF0);      // CDGH
    for (; Count > 0; --Count, P += 64) {
        const __m128i Abef = State0, Cdgh = State1;
        __m128i M[4];
        for (int I = 0; I < 4; ++I)
            M[I] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * I)), Swap);
        for (int I = 0; I < 16; ++I) {
            __m128i Msg =
                _mm_add_epi32(M[I & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kK + 4 * I)));
            State1 = _mm_sha256rnds2_epu32(State1, State0, Msg);
            Msg = _mm_shuffle_epi32(Msg, 0x0E);
            State0 = _mm_sha256rnds2_epu32(State0, State1, Msg);
            if (I < 12) {
                // The next four words: W[t-16] + s0(W[t-15]), then W[t-7], then s1(W[t-2]).
                __m128i Next = _mm_sha256msg1_epu32(M[I & 3], M[(I + 1) & 3]);
                Next = _mm_add_epi32(Next, _mm_alignr_epi8(M[(I + 3) & 3], M[(I + 2) & 3], 4));
                M[I & 3] = _mm_sha256msg2_epu32(Next, M[(I + 3) & 3]);
            }
        }
        State0 = _mm_add_epi32(State0, Abef);
        State1 = _mm_add_epi32(State1, Cdgh);
    }
    Tmp = _mm_shuffle_epi32(State0, 0x1B);       // FEBA
    State1 = _mm_shuffle_epi32(State1, 0xB1);    // DCHG
    State0 = _mm_blend_epi16(Tmp, State1, 0xF0); // DCBA
    State1 = _mm_alignr_epi8(State1, Tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(State), State0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(State + 4), State1);
}
#endif

} // namespace

bool TSha256::HasInstructions() {
#ifdef ZEL_SHA_INSTRUCTIONS
    static const bool Has = ProcessorHasSha();
    return Has;
#else
    return false;
#endif
}

TSha256::TSha256(bool Portable)
    : FState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      FFast(!Portable && HasInstructions()) {}

void TSha256::Blocks(const uint8_t* P, size_t Count) {
#ifdef ZEL_SHA_INSTRUCTIONS
    if (FFast) {
        FastBlocks(FState, P, Count);
        return;
    }
#endif
    for (; Count > 0; --Count, P += 64)
        PortableBlock(FState, P);
}

void TSha256::Add(const void* Data, size_t Size) {
    const uint8_t* P = static_cast<const uint8_t*>(Data);
    FLength += Size;
    if (FHeld) {
        const size_t Fill = std::min(Size, sizeof FBuffer - FHeld);
        std::memcpy(FBuffer + FHeld, P, Fill);
        FHeld += Fill;
        P += Fill;
        Size -= Fill;
        if (FHeld < sizeof FBuffer)
            return;
        Blocks(FBuffer, 1);
        FHeld = 0;
    }
    Blocks(P, Size / 64);
    P += Size / 64 * 64;
    Size %= 64;
    if (Size)
        std::memcpy(FBuffer, P, Size);
    FHeld = Size;
}

std::array<uint8_t, 32> TSha256::Digest() {
    const uint64_t Bits = FLength * 8;
    const uint8_t One = 0x80, Zero = 0;
    Add(&One, 1);
    while (FHeld != 56)
        Add(&Zero, 1);
    uint8_t Length[8];
    for (int I = 0; I < 8; ++I)
        Length[I] = uint8_t(Bits >> (56 - 8 * I));
    Add(Length, 8);
    std::array<uint8_t, 32> Out{};
    for (int I = 0; I < 8; ++I)
        for (int J = 0; J < 4; ++J)
            Out[size_t(4 * I + J)] = uint8_t(FState[I] >> (24 - 8 * J));
    return Out;
}

std::string TSha256::HexDigest() {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string Out;
    for (uint8_t B : Digest()) {
        Out += kDigits[B >> 4];
        Out += kDigits[B & 15];
    }
    return Out;
}

#pragma once
// Pages in a character set whose characters are not told apart by their bytes (ISO-2022, HZ,
// UTF-7): an escape or a shift in the text says what a byte below 128 stands for.

#include <cstdint>
#include <string>
#include <string_view>

struct TFileEncoding;

// The refusal of a command that maps bytes (`command`, as "change the case of") on a page whose
// characters are not told by their bytes; empty where the command may run.
std::string UntoldCharactersRefusal(const TFileEncoding& encoding, const char* command);

// What the escapes and shifts of a page whose characters are not told by their bytes have said up
// to a place in its text (UntoldCharacters); a new one stands at the page's start.
struct TUntoldState {
    // The set its bytes below 128 stand in (0: ASCII), and in ISO-2022-KR and -CN whether they are
    // shifted out to it.
    uint8_t Mode = 0;
    bool Shifted = false;
    // Bytes of an escape, a shift or a character begun and not ended.
    std::string Pending = {};
    // UTF-7: the bits of a run read and not yet a unit of UTF-16.
    uint32_t Bits = 0;
    uint8_t BitCount = 0;
};

// The characters, as other programs take them, of bytes of a page whose characters are not told
// by their bytes (`charset`, its UntoldCharset), read from `state` on, which is left where the
// bytes end; with `out` null only the state is followed. A character begun before the bytes is
// none of theirs, and one they begin and do not end is left in the state. Bytes that are no
// character of the set become U+FFFD.
void UntoldCharacters(const std::string& charset, std::string_view bytes, TUntoldState& state,
                      std::wstring* out);

#pragma once
// The text model holds code-page 1252 text. A file in a Unicode form (UTF-8, UTF-16, UTF-32) is
// decoded into it when it is read and encoded back when it is written, so that the user sees and
// types real characters. A file whose characters do not all exist in the code page cannot be held
// that way: it keeps its characters as UTF-8 bytes, shown byte for byte as before, and text typed
// into it is held as UTF-8 too, so the file is never damaged.

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/textmodel/TextCodePage.h"
#include "controls/textmodel/UntoldCharacters.h"
#include "framework/core/LetterCase.h"

enum TTextEncoding : uint8_t { teCodePage, teUtf8, teUtf16LE, teUtf16BE, teUtf32LE, teUtf32BE };

struct TFileEncoding {
    TTextEncoding Encoding = teCodePage;
    // The file began with a byte-order mark, and is written with one.
    bool Bom = false;
    // The text holds the file's characters as UTF-8 bytes, not as code-page characters.
    bool HeldAsUtf8 = false;
    // The file announced a Unicode form by its byte-order mark, or looks like one without it
    // (UnmarkedUtf16), but its bytes are not that form: they are held as they are, read-only.
    bool Undecodable = false;
    // A page that names a character set of one- and two-byte characters (EUC-KR, EUC-JP,
    // Shift_JIS, GBK, GB2312, Big5), or of one-byte characters other than the program's code page
    // (windows-1251, KOI8-R, ISO-8859-2, ...), is held byte for byte in that set; this is the
    // platform's code page of it, whose lead bytes (where it has any) say where each of its
    // characters begins, so that nothing stands between the two bytes of one, and which reads,
    // makes and changes the case of its characters. 0 for every other text.
    uint32_t LeadBytePage = 0;
    // A page that names a character set whose characters are not told apart by their bytes (an
    // escape or a shift in the text says what a byte below 128 stands for: ISO-2022, HZ, UTF-7) is
    // held byte for byte too, and read-only (TCustomMemoSource::GetReadOnly); this is that set's
    // name, so that a command that maps bytes to others (a change of case, a search blind to case)
    // refuses with it, and a copy reads the characters from the escapes (UntoldCharacters). Empty
    // for every other text.
    std::string UntoldCharset = {};

    // Characters of the file that the editor shows as bytes rather than as themselves.
    bool HasUnshownCharacters() const { return HeldAsUtf8 || Undecodable; }
    // The file's form carries every character, so text held as code-page characters may go over
    // to UTF-8 to take one the code page lacks.
    bool CanHoldAsUtf8() const { return Encoding != teCodePage && !HeldAsUtf8; }
    // The held bytes are not the program's code-page characters one for one: some characters take
    // more than one byte, or the page's bytes are characters of its own code page.
    bool HasMultiByteChars() const { return HeldAsUtf8 || LeadBytePage != 0; }
    // Code-page text (what the program's own strings hold: menus, dialogs, dictionaries) in the
    // form this text holds it; false, with `missing` the first character it cannot hold, where a
    // double-byte page's code page lacks a letter of it (never a "?" or a look-alike instead). A
    // source that takes such text reports a refusal as typing does (HeldFormOfProgramText).
    bool HeldText(const std::string& codePageText, std::string& held, uint32_t& missing) const;
    // The characters of held text, and the same in UTF-16 for other programs. In held UTF-8 a
    // byte that begins no UTF-8 character stands for its code-page character, as when the file is
    // written. A page held in its own set is read in its code page (LeadBytePage).
    std::u32string Characters(const std::string& held) const;
    std::wstring WideText(const std::string& held) const;
    // UTF-16 text from another program in the form this text holds it; false, with `missing` the
    // first character it cannot hold, for code-page text (the program's, or the page's own code
    // page) and a character the code page lacks, which never becomes a look-alike. The
    // text ends at its first zero; a lone surrogate is no character and becomes U+FFFD.
    bool FromWideText(std::wstring_view wide, std::string& held, uint32_t& missing) const;
    // Held text as code-page characters, one byte a character, `unknown` for each character the
    // code page lacks. With `offsets`, (*offsets)[i] is where character i begins in `held`, and
    // one more entry gives held.size().
    std::string CodePageView(const std::string& held, char unknown,
                             std::vector<int32_t>* offsets = nullptr) const;
    // Held text with the case of its characters changed (LetterCase.h), as the page holds them:
    // text of the program's code page and a page held in a set of its own by that set (every
    // character stays its bytes' length), held UTF-8 by its characters, where a letter changes
    // whenever it has another case, and may change its length. A byte that begins no UTF-8
    // character is its code-page character. The delimiters (bytes of the program's code page, or
    // of the page's own set) end the words that Capitalize begins with a capital.
    std::string ChangeCase(const std::string& held, TCaseChange change,
                           const std::bitset<256>& delimiters) const;
    bool operator==(const TFileEncoding&) const = default;
};

// A line of held text seen as code-page characters (CodePageView with TextCodePage::kLacked), and
// the places in it: what code-page text (a search, the spell checker) finds in the view is where
// it stands in the held text.
class TCodePageLine {
public:
    TCodePageLine(const TFileEncoding& encoding, const std::string& held);
    const std::string& Text() const { return FText; }
    // The place between characters (from 0) that a place between held bytes comes to, and back. A
    // place inside a character comes to its end; one past the end stays as far past it.
    int32_t ToView(int32_t held) const;
    int32_t ToHeld(int32_t view) const;

private:
    std::string FText;
    std::vector<int32_t> FOffsets;
};

// The platform's code page of a character set name (in lower case) whose characters are one or
// two bytes, as browsers read a page under that name: every name of EUC-KR is code page 949 with
// the Hangul it adds (such as U+B620), every name of Shift_JIS code page 932 with its circled
// digits, every name of a one-byte set other than the program's code page (windows-1251, KOI8-R,
// ISO-8859-5, ...) that set's code page, where the platform has it; 0 for any other name.
uint32_t LeadBytePageOf(const std::string& charset);

// The form a text that names the character set `charset` (in lower case) is held and written in,
// where this program holds that set's characters: UTF-8, a set of one- and two-byte characters
// (LeadBytePageOf), or the code page itself under one of the names browsers read as it. False,
// with `form` the code page's, for any other name and for none.
bool FormOfCharset(const std::string& charset, TFileEncoding& form);

// The form a new text (held in the code page, read from no file) is written in, so that the file is
// in the character set its head declares and reads back as an opened page with that declaration
// does: UTF-8, or a double-byte set's own form for a text of plain ASCII. False, with `form` the
// code page's, where the declared set is neither the code page's nor UTF-8 and the text has
// characters beyond ASCII, which the code page's bytes would not be in that set; `declared`
// names the set (empty when the head declares none).
bool DeclaredFormOfNewText(std::string_view head, bool beyondAscii, TFileEncoding& form,
                           std::string& declared);

// Decodes a file's bytes into the text a source holds, and says how to write it back. The bytes
// are taken: where the text is the bytes themselves they become it, not a copy of them.
TFileEncoding DecodeFileText(std::string bytes, std::string& text);
// True, with the form, when the text a source holds is the file's bytes from `from` on, as they
// are (a file with no character to convert): a reader may then cut the bytes into lines directly.
bool FileBytesAreText(std::string_view bytes, TFileEncoding& form, size_t& from);
// The file's bytes for the text; every line decoded from a file comes back byte for byte.
std::string EncodeFileText(const std::string& text, const TFileEncoding& encoding);
// The same for a text that is not needed afterwards: where the bytes are the text itself, it
// becomes them instead of being copied.
std::string EncodeFileText(std::string&& text, const TFileEncoding& encoding);
// The file's bytes for a text made a piece at a time: the mark that opens the file (empty for
// most), then each piece's bytes in order. A piece ends where a line ends, never inside a
// character. FileBytesAreHeldText tells when a piece's bytes are the piece itself.
std::string FileTextMark(const TFileEncoding& encoding);
void AppendFileText(std::string& out, std::string_view text, const TFileEncoding& encoding);
bool FileBytesAreHeldText(const TFileEncoding& encoding);

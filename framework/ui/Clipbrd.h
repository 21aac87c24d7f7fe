#pragma once
// The clipboard, reached through Clipboard(); tests put an in-memory one in its place.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Win.h"

class TClipboard {
public:
    virtual ~TClipboard() = default;
    // Opening nests; the platform clipboard is opened by the outermost Open.
    virtual void Open();
    virtual void Close();
    virtual void Clear();
    virtual bool HasFormat(UINT Format);
    // Text in the program's code page (1252), read from and written as characters: what the
    // clipboard holds as CF_UNICODETEXT, or CF_TEXT in the system's code page.
    virtual std::string AsText();
    virtual void SetAsText(const std::string& Text);
    // Text as characters (CF_UNICODETEXT, up to its zero); made from CF_TEXT, read in the system's
    // code page, when a program put only that and nothing made the other form.
    virtual std::wstring AsUnicodeText();
    // The same text handed to Use while the clipboard is held open: read in the platform's own
    // block, so that a paste of a hundred megabytes makes no copy of it first. Use must not wait
    // for the user (no box): no other program can reach the clipboard meanwhile.
    virtual void WithUnicodeText(const std::function<void(std::wstring_view Text)>& Use);
    // Text as characters, and beside it in the system's code page for programs that read only
    // CF_TEXT; a character that code page lacks is a question mark there.
    virtual void SetAsUnicodeText(const std::wstring& Text);
    bool HasText() { return HasFormat(CF_UNICODETEXT) || HasFormat(CF_TEXT); }
    // Raw data of one format (the bytes of its global memory block).
    virtual std::vector<uint8_t> GetBuffer(UINT Format);
    virtual void SetBuffer(UINT Format, const void* Data, size_t Size);
    // A metafile handed over whole: CF_ENHMETAFILE takes an HENHMETAFILE, CF_METAFILEPICT a global
    // memory block holding a METAFILEPICT. The clipboard owns the handle from then on, also when
    // the call fails.
    virtual void SetMetafile(UINT Format, HANDLE Handle);
    // The metafile of that format as bytes: the enhanced metafile's records, or the METAFILEPICT
    // (its handle field zero) followed by the plain metafile's records; empty when there is none.
    virtual std::vector<uint8_t> GetMetafileBits(UINT Format);
    // Registers (or finds) a named clipboard format.
    static UINT RegisterFormat(const std::string& Name);
    // True when this program put what the clipboard holds now.
    virtual bool OwnedHere();
    // The hidden window of this program that owns what it puts on the clipboard: the platform
    // lets only a clipboard opened for a window be emptied and written.
    static HWND OwnerWindow();
    // What Open says when the clipboard cannot be opened: another program holds it, and which one
    // (its file and its window's caption) when the platform can tell.
    static std::string HeldMessage();

protected:
    int FOpenRefCount = 0;
    bool FEmptied = false;
};

// A clipboard that lives in the process; nothing reaches the system's.
class TMemoryClipboard : public TClipboard {
public:
    void Open() override {}
    void Close() override {}
    void Clear() override { FData.clear(); }
    bool HasFormat(UINT Format) override { return FData.count(Format) != 0; }
    void SetAsUnicodeText(const std::wstring& Text) override;
    std::wstring AsUnicodeText() override;
    void WithUnicodeText(const std::function<void(std::wstring_view Text)>& Use) override {
        Use(AsUnicodeText());
    }
    bool OwnedHere() override { return true; }
    std::vector<uint8_t> GetBuffer(UINT Format) override;
    void SetBuffer(UINT Format, const void* Data, size_t Size) override;
    // Keeps the metafile's bytes and frees the handle.
    void SetMetafile(UINT Format, HANDLE Handle) override;
    std::vector<uint8_t> GetMetafileBits(UINT Format) override { return GetBuffer(Format); }

private:
    std::map<UINT, std::vector<uint8_t>> FData;
};

TClipboard& Clipboard();
// Puts Replacement in place of the current clipboard object and returns the old one.
std::unique_ptr<TClipboard> SetClipboard(std::unique_ptr<TClipboard> Replacement);

#include "framework/ui/Clipbrd.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "framework/core/CodePage.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"

namespace {
std::unique_ptr<TClipboard>& Current() {
    static std::unique_ptr<TClipboard> Instance;
    return Instance;
}
} // namespace

TClipboard& Clipboard() {
    if (!Current())
        Current() = std::make_unique<TClipboard>();
    return *Current();
}

std::unique_ptr<TClipboard> SetClipboard(std::unique_ptr<TClipboard> Replacement) {
    std::unique_ptr<TClipboard> Old = std::move(Current());
    Current() = std::move(Replacement);
    return Old;
}

UINT TClipboard::RegisterFormat(const std::string& Name) {
    return RegisterClipboardFormatA(Name.c_str());
}

HWND TClipboard::OwnerWindow() {
    // Kept for the life of the process: what it put on the clipboard stays there after the program
    // ends, as the platform keeps data handed over whole. The application object makes it on the UI
    // thread, which handles the messages the platform sends to the clipboard's owner. The platform
    // destroys a window with the thread that made it, so when that thread has ended (a program
    // without an application object whose first user was a passing thread) the caller makes a new one.
    static std::mutex Lock;
    static HWND Window = nullptr;
    std::lock_guard<std::mutex> Hold(Lock);
    if (!Window || !IsWindow(Window)) {
        WNDCLASSA Class{};
        Class.lpfnWndProc = DefWindowProcA;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = "TClipboardOwner";
        RegisterClassA(&Class);
        Window = CreateWindowExA(0, Class.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 Class.hInstance, nullptr);
    }
    return Window;
}

bool TClipboard::OwnedHere() {
    HWND Owner = GetClipboardOwner();
    return Owner && Owner == OwnerWindow();
}

void TClipboard::Open() {
    if (FOpenRefCount == 0) {
        // Another program may hold the clipboard for a moment.
        HWND Owner = OwnerWindow();
        if (!Owner)
            throw Exception("Cannot open the clipboard: no window could be made to own it.");
        bool Opened = false;
        for (int Try = 0; Try < 10 && !Opened; ++Try) {
            Opened = OpenClipboard(Owner) != 0;
            if (!Opened)
                Sleep(10);
        }
        if (!Opened)
            throw Exception(HeldMessage());
        FEmptied = false;
    }
    ++FOpenRefCount;
}

std::string TClipboard::HeldMessage() {
    const std::string Said = "Cannot open the clipboard: another program holds it";
    HWND Window = GetOpenClipboardWindow();
    if (!Window)
        return Said + ".";
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    if (Process == GetCurrentProcessId())
        return "Cannot open the clipboard: another window of this program holds it.";
    std::string Holder;
    if (HANDLE P = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Process)) {
        char Path[MAX_PATH * 2] = {};
        DWORD Size = sizeof Path;
        if (QueryFullProcessImageNameA(P, 0, Path, &Size))
            Holder = ExtractFileName(std::string(Path, Size));
        CloseHandle(P);
    }
    // The window the clipboard was opened for, else the window it belongs to; the platform reads
    // another program's caption without asking that program.
    char Caption[256] = {};
    for (HWND W : {Window, GetAncestor(Window, GA_ROOTOWNER)})
        if (W && !*Caption)
            GetWindowTextA(W, Caption, sizeof Caption);
    if (*Caption)
        Holder += (Holder.empty() ? "\"" : ", \"") + std::string(Caption) + "\"";
    return Said + (Holder.empty() ? "" : " (" + Holder + ")") + ".";
}

void TClipboard::Close() {
    if (FOpenRefCount == 0)
        return;
    if (--FOpenRefCount == 0)
        CloseClipboard();
}

void TClipboard::Clear() {
    Open();
    EmptyClipboard();
    FEmptied = true;
    Close();
}

bool TClipboard::HasFormat(UINT Format) {
    return IsClipboardFormatAvailable(Format) != 0;
}

std::vector<uint8_t> TClipboard::GetBuffer(UINT Format) {
    std::vector<uint8_t> Result;
    Open();
    HANDLE Data = GetClipboardData(Format);
    if (Data) {
        if (void* P = GlobalLock(Data)) {
            Result.assign(static_cast<uint8_t*>(P), static_cast<uint8_t*>(P) + GlobalSize(Data));
            GlobalUnlock(Data);
        }
    }
    Close();
    return Result;
}

void TClipboard::SetBuffer(UINT Format, const void* Data, size_t Size) {
    Open();
    TScopeGuard Cleanup([&] { Close(); });
    // One Open/Close may carry several formats; only the first write empties.
    if (!FEmptied) {
        EmptyClipboard();
        FEmptied = true;
    }
    HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size ? Size : 1);
    if (!Mem)
        throw EOutOfMemory("Out of memory");
    void* P = GlobalLock(Mem);
    if (Size)
        std::memcpy(P, Data, Size);
    GlobalUnlock(Mem);
    if (!SetClipboardData(Format, Mem)) {
        GlobalFree(Mem);
        throw Exception("Cannot write to the clipboard");
    }
}

namespace {

// The bytes of a metafile handle of a clipboard format (see GetMetafileBits); the handle stays.
std::vector<uint8_t> MetafileHandleBits(UINT Format, HANDLE Handle) {
    std::vector<uint8_t> R;
    if (!Handle)
        return R;
    if (Format == CF_ENHMETAFILE) {
        auto* E = static_cast<HENHMETAFILE>(Handle);
        const UINT Size = GetEnhMetaFileBits(E, 0, nullptr);
        R.resize(Size);
        if (Size && GetEnhMetaFileBits(E, Size, R.data()) != Size)
            R.clear();
        return R;
    }
    if (Format == CF_METAFILEPICT) {
        auto* Pict = static_cast<METAFILEPICT*>(GlobalLock(Handle));
        if (!Pict)
            return R;
        METAFILEPICT Header = *Pict;
        GlobalUnlock(Handle);
        const UINT Size = Header.hMF ? GetMetaFileBitsEx(Header.hMF, 0, nullptr) : 0;
        R.resize(sizeof Header + Size);
        if (Size && GetMetaFileBitsEx(Header.hMF, Size, R.data() + sizeof Header) != Size)
            return {};
        Header.hMF = nullptr;
        std::memcpy(R.data(), &Header, sizeof Header);
    }
    return R;
}

void FreeMetafileHandle(UINT Format, HANDLE Handle) {
    if (!Handle)
        return;
    if (Format == CF_ENHMETAFILE) {
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(Handle));
    } else if (Format == CF_METAFILEPICT) {
        if (auto* Pict = static_cast<METAFILEPICT*>(GlobalLock(Handle))) {
            if (Pict->hMF)
                DeleteMetaFile(Pict->hMF);
            GlobalUnlock(Handle);
        }
        GlobalFree(Handle);
    }
}

} // namespace

void TClipboard::SetMetafile(UINT Format, HANDLE Handle) {
    bool Owned = true;
    TScopeGuard FreeUnlessGiven([&] {
        if (Owned)
            FreeMetafileHandle(Format, Handle);
    });
    if (Format != CF_ENHMETAFILE && Format != CF_METAFILEPICT)
        throw Exception("Not a metafile clipboard format");
    Open();
    TScopeGuard Cleanup([&] { Close(); });
    if (!FEmptied) {
        EmptyClipboard();
        FEmptied = true;
    }
    if (!SetClipboardData(Format, Handle))
        throw Exception("Cannot write to the clipboard");
    Owned = false; // the system has it now
}

std::vector<uint8_t> TClipboard::GetMetafileBits(UINT Format) {
    Open();
    TScopeGuard Cleanup([&] { Close(); });
    return MetafileHandleBits(Format, GetClipboardData(Format));
}

void TMemoryClipboard::SetMetafile(UINT Format, HANDLE Handle) {
    TScopeGuard FreeIt([&] { FreeMetafileHandle(Format, Handle); });
    if (Format != CF_ENHMETAFILE && Format != CF_METAFILEPICT)
        throw Exception("Not a metafile clipboard format");
    FData[Format] = MetafileHandleBits(Format, Handle);
}

namespace {

std::wstring WideUpToZero(const std::vector<uint8_t>& B) {
    std::wstring W(B.size() / sizeof(wchar_t), L'\0');
    std::memcpy(W.data(), B.data(), W.size() * sizeof(wchar_t));
    W.resize(std::min(W.find(L'\0'), W.size()));
    return W;
}

std::string NarrowUpToZero(const std::vector<uint8_t>& B) {
    return std::string(B.begin(), std::find(B.begin(), B.end(), uint8_t{0}));
}

} // namespace

std::wstring TClipboard::AsUnicodeText() {
    // Read from the platform's block itself: a text of a hundred megabytes is copied once.
    std::wstring Text;
    WithUnicodeText([&Text](std::wstring_view Held) { Text.assign(Held); });
    return Text;
}

void TClipboard::WithUnicodeText(const std::function<void(std::wstring_view Text)>& Use) {
    if (!HasFormat(CF_UNICODETEXT)) {
        Use(CodePageToWide(GetACP(), NarrowUpToZero(GetBuffer(CF_TEXT))));
        return;
    }
    Open();
    TScopeGuard Cleanup([&] { Close(); });
    HANDLE Data = GetClipboardData(CF_UNICODETEXT);
    const auto* P = Data ? static_cast<const wchar_t*>(GlobalLock(Data)) : nullptr;
    if (!P) {
        Use(std::wstring_view());
        return;
    }
    TScopeGuard Unlock([Data] { GlobalUnlock(Data); });
    Use(std::wstring_view(P, size_t(std::find(P, P + GlobalSize(Data) / sizeof(wchar_t), L'\0') - P)));
}

std::wstring TMemoryClipboard::AsUnicodeText() {
    if (HasFormat(CF_UNICODETEXT))
        return WideUpToZero(GetBuffer(CF_UNICODETEXT));
    return CodePageToWide(GetACP(), NarrowUpToZero(GetBuffer(CF_TEXT)));
}

std::string TClipboard::AsText() {
    return WideToCodePage(ProgramCodePage, AsUnicodeText());
}

void TClipboard::SetAsText(const std::string& Text) {
    SetAsUnicodeText(CodePageToWide(ProgramCodePage, Text));
}

void TClipboard::SetAsUnicodeText(const std::wstring& Text) {
    Open();
    TScopeGuard Cleanup([&] { Close(); });
    SetBuffer(CF_UNICODETEXT, Text.c_str(), (Text.size() + 1) * sizeof(wchar_t));
    const std::string CodePageText = WideToCodePage(GetACP(), Text);
    SetBuffer(CF_TEXT, CodePageText.c_str(), CodePageText.size() + 1);
}

void TMemoryClipboard::SetAsUnicodeText(const std::wstring& Text) {
    FData.clear();
    TClipboard::SetAsUnicodeText(Text);
}

std::vector<uint8_t> TMemoryClipboard::GetBuffer(UINT Format) {
    auto It = FData.find(Format);
    return It == FData.end() ? std::vector<uint8_t>() : It->second;
}

void TMemoryClipboard::SetBuffer(UINT Format, const void* Data, size_t Size) {
    auto* P = static_cast<const uint8_t*>(Data);
    FData[Format] = std::vector<uint8_t>(P, P + Size);
}

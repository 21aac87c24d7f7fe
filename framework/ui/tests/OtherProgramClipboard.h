#pragma once
// The system clipboard as another program uses it, straight through the platform: text put there as
// characters alone, and each form of the text read back.
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>

// The window the other program owns the clipboard with: a clipboard opened for no window cannot
// be written once emptied.
inline HWND OtherProgramWindow() {
    static HWND Window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return Window;
}

inline bool OtherProgramCopies(const std::wstring& Text) {
    if (!OpenClipboard(OtherProgramWindow()))
        return false;
    EmptyClipboard();
    const size_t Size = (Text.size() + 1) * sizeof(wchar_t);
    HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE, Size);
    bool Given = false;
    if (void* P = Mem ? GlobalLock(Mem) : nullptr) {
        std::memcpy(P, Text.c_str(), Size);
        GlobalUnlock(Mem);
        Given = SetClipboardData(CF_UNICODETEXT, Mem) != nullptr;
    }
    if (!Given && Mem)
        GlobalFree(Mem);
    CloseClipboard();
    return Given;
}

// CF_UNICODETEXT as it stands; CF_TEXT with each byte as the character of its own number.
inline std::wstring OtherProgramReads(UINT Format = CF_UNICODETEXT) {
    std::wstring Text;
    if (!OpenClipboard(nullptr))
        return L"(the clipboard cannot be opened)";
    if (HANDLE Data = GetClipboardData(Format)) {
        if (const void* P = GlobalLock(Data)) {
            if (Format == CF_UNICODETEXT)
                Text = static_cast<const wchar_t*>(P);
            else
                for (const char* C = static_cast<const char*>(P); *C; ++C)
                    Text += wchar_t(uint8_t(*C));
            GlobalUnlock(Data);
        }
    }
    CloseClipboard();
    return Text;
}

// What CF_TEXT holds for these characters, read as OtherProgramReads gives it: the system's code
// page, a character it lacks a question mark.
inline std::wstring InSystemCodePage(const std::wstring& Text) {
    std::string Bytes(Text.size() * 4, '\0');
    const int N = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Text.data(), int(Text.size()),
                                      Bytes.data(), int(Bytes.size()), nullptr, nullptr);
    std::wstring Read;
    for (int I = 0; I < N; ++I)
        Read += wchar_t(uint8_t(Bytes[size_t(I)]));
    return Read;
}

// Whether another program could open the clipboard now: not while this program keeps it open. The
// asking is done as a program does it, by a window of its own (on a thread of its own here).
inline bool OtherProgramCanOpenClipboard() {
    bool Opened = false;
    std::thread([&Opened] {
        HWND Wnd = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        Opened = Wnd && OpenClipboard(Wnd);
        if (Opened)
            CloseClipboard();
        if (Wnd)
            DestroyWindow(Wnd);
    }).join();
    return Opened;
}

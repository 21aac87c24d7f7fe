#pragma once
// The benchmarks' clipboard: a page's characters put there by the benchmark's process as another
// program puts them.
#include <windows.h>

#include <string>

// Read as UTF-8 where the bytes are, otherwise in code page 1252. The owner window stays for the
// process's life, so that the clipboard's data is never without a window that gave it.
inline bool CopyToClipboard(const std::string& Bytes) {
    int N = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Bytes.data(), int(Bytes.size()), nullptr, 0);
    const UINT CodePage = N > 0 ? CP_UTF8 : 1252;
    if (N <= 0)
        N = MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()), nullptr, 0);
    HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE, (size_t(N) + 1) * sizeof(wchar_t));
    auto* P = Mem ? static_cast<wchar_t*>(GlobalLock(Mem)) : nullptr;
    if (!P)
        return false;
    MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()), P, N);
    P[N] = 0;
    GlobalUnlock(Mem);
    static HWND Owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!OpenClipboard(Owner)) {
        GlobalFree(Mem);
        return false;
    }
    EmptyClipboard();
    const bool Given = SetClipboardData(CF_UNICODETEXT, Mem) != nullptr;
    if (!Given)
        GlobalFree(Mem);
    CloseClipboard();
    return Given;
}

#pragma once
// Text as Unicode key input, press and release per character, as on-screen keyboards and input tools
// type any character; for SendInput.
#include <windows.h>

#include <string>
#include <vector>

inline std::vector<INPUT> UnicodeKeyInput(const std::wstring& Text) {
    std::vector<INPUT> In;
    for (wchar_t C : Text)
        for (DWORD Up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT K{};
            K.type = INPUT_KEYBOARD;
            K.ki.wScan = C;
            K.ki.dwFlags = KEYEVENTF_UNICODE | Up;
            In.push_back(K);
        }
    return In;
}

#pragma once
// Keys through the platform's input queue, as a keyboard sends them: they go to the window with the
// keyboard focus in the foreground window, and the receiver finds the modifiers in its keyboard
// state. Posting key messages would skip both, so a fault that lies in either goes unseen.
#include <windows.h>

#include <string>
#include <vector>

// The bits are those of the layout's answer for a character (VkKeyScan).
constexpr unsigned kmShift = 1, kmCtrl = 2, kmAlt = 4;

struct TKeyStroke {
    WORD Key;
    unsigned Modifiers = 0;
    int Times = 1;
};

inline void AppendKeyInput(std::vector<INPUT>& In, WORD Key, bool Up) {
    INPUT I{};
    I.type = INPUT_KEYBOARD;
    I.ki.wVk = Key;
    I.ki.wScan = static_cast<WORD>(MapVirtualKeyA(Key, MAPVK_VK_TO_VSC));
    I.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    In.push_back(I);
}

inline void AppendStroke(std::vector<INPUT>& In, WORD Key, unsigned Modifiers) {
    static const struct {
        unsigned Bit;
        WORD Key;
    } Mods[] = {{kmCtrl, VK_CONTROL}, {kmAlt, VK_MENU}, {kmShift, VK_SHIFT}};
    for (const auto& M : Mods)
        if (Modifiers & M.Bit)
            AppendKeyInput(In, M.Key, false);
    AppendKeyInput(In, Key, false);
    AppendKeyInput(In, Key, true);
    for (const auto& M : Mods)
        if (Modifiers & M.Bit)
            AppendKeyInput(In, M.Key, true);
}

// True when every stroke was queued.
inline bool SendKeys(const std::vector<TKeyStroke>& Strokes) {
    std::vector<INPUT> In;
    for (const TKeyStroke& S : Strokes)
        for (int N = 0; N < S.Times; ++N)
            AppendStroke(In, S.Key, S.Modifiers);
    return SendInput(static_cast<UINT>(In.size()), In.data(), sizeof(INPUT)) == In.size();
}

// Types printable characters with the keys the keyboard layout puts them on; false when a character
// has no key or the input was not queued.
inline bool SendText(const std::string& Text) {
    std::vector<INPUT> In;
    for (char C : Text) {
        const SHORT Scan = VkKeyScanA(C);
        if (Scan == -1)
            return false;
        AppendStroke(In, LOBYTE(Scan), HIBYTE(Scan) & (kmShift | kmCtrl | kmAlt));
    }
    return SendInput(static_cast<UINT>(In.size()), In.data(), sizeof(INPUT)) == In.size();
}

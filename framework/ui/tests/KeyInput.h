#pragma once
// Keys through the platform's input queue, as a keyboard sends them: they go to the window with the
// keyboard focus in the foreground window, and the receiver finds the modifiers in its keyboard
// state. Posting key messages would skip both, so a fault that lies in either goes unseen. The one
// helper for key input of every test: keys by their virtual codes, chords, text by the keys of the
// layout, and text as Unicode key input.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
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

inline bool Queue(std::vector<INPUT>& In) {
    return In.empty() || SendInput(static_cast<UINT>(In.size()), In.data(), sizeof(INPUT)) == In.size();
}

// True when every stroke was queued.
inline bool SendKeys(const std::vector<TKeyStroke>& Strokes) {
    std::vector<INPUT> In;
    for (const TKeyStroke& S : Strokes)
        for (int N = 0; N < S.Times; ++N)
            AppendStroke(In, S.Key, S.Modifiers);
    return Queue(In);
}

// Keys pressed in the order given and released in the reverse order, as a hand makes a chord of
// several modifiers (Shift, Ctrl, S); with ModifiersUpFirst the first keys are lifted before the
// last one, as a hand may.
inline bool SendChord(std::initializer_list<WORD> Keys, bool ModifiersUpFirst = false) {
    std::vector<INPUT> In;
    for (WORD Key : Keys)
        AppendKeyInput(In, Key, false);
    std::vector<WORD> Up(Keys.begin(), Keys.end());
    if (!ModifiersUpFirst)
        std::reverse(Up.begin(), Up.end());
    for (WORD Key : Up)
        AppendKeyInput(In, Key, true);
    return Queue(In);
}

// Text as Unicode key input, press and release per character, as on-screen keyboards and input
// tools type any character, whatever key the layout has for it.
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

inline bool SendUnicodeText(const std::wstring& Text) {
    std::vector<INPUT> In = UnicodeKeyInput(Text);
    return Queue(In);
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
    return Queue(In);
}

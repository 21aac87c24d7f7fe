#include "framework/core/CodePage.h"

#include "framework/core/Win.h"

#include <algorithm>

#include "framework/core/SysUtils.h"

std::wstring CodePageToWide(uint32_t CodePage, const std::string& Text) {
    if (Text.empty())
        return std::wstring();
    std::wstring W(Text.size(), L'\0');
    const int N = MultiByteToWideChar(CodePage, 0, Text.data(), int(Text.size()), W.data(), int(W.size()));
    W.resize(size_t(std::max(N, 0)));
    return W;
}

std::string WideToCodePage(uint32_t CodePage, std::wstring Text) {
    if (Text.empty())
        return std::string();
    const bool Utf8 = CodePage == CP_UTF8;
    if (!Utf8)
        for (size_t I = 0; I < Text.size(); ++I) {
            if (Text[I] < 0xD800 || Text[I] > 0xDFFF)
                continue;
            const bool Pair =
                Text[I] <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF;
            Text.replace(I, Pair ? 2 : 1, 1, L'?');
        }
    const DWORD Flags = Utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* Unknown = Utf8 ? nullptr : "?";
    const int Size =
        WideCharToMultiByte(CodePage, Flags, Text.data(), int(Text.size()), nullptr, 0, Unknown, nullptr);
    std::string S(size_t(std::max(Size, 0)), '\0');
    if (Size > 0)
        WideCharToMultiByte(CodePage, Flags, Text.data(), int(Text.size()), S.data(), Size, Unknown, nullptr);
    return S;
}

std::wstring ShownText(const std::string& Text) {
    std::wstring Out;
    for (size_t At = 0; At < Text.size();) {
        const size_t Open = Text.find_first_of(std::string{SystemTextOpen, EnteredTextOpen}, At);
        Out += CodePageToWide(ProgramCodePage, Text.substr(At, Open - At));
        if (Open == std::string::npos)
            break;
        // An unclosed span runs to the end of the text.
        const size_t Close = std::min(Text.find(SystemTextClose, Open + 1), Text.size());
        Out += CodePageToWide(Text[Open] == EnteredTextOpen ? CP_UTF8 : CP_ACP,
                              Text.substr(Open + 1, Close - Open - 1));
        At = Close + 1;
    }
    return Out;
}

std::string EnteredText(const std::string& Utf8) {
    std::string Out = Utf8;
    std::erase_if(Out,
                  [](char C) { return C == SystemTextOpen || C == SystemTextClose || C == EnteredTextOpen; });
    if (std::all_of(Out.begin(), Out.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; }))
        return Out;
    return EnteredTextOpen + Out + SystemTextClose;
}

int ProgramMessageBox(void* Owner, const std::string& Text, const std::string& Caption, uint32_t Flags) {
    // A box that names no window belongs to the one the user works in: a box of no window leaves
    // that window (a modal dialog among them) open to the keys and may come up behind it.
    return MessageBoxW(Owner ? static_cast<HWND>(Owner) : GetActiveWindow(),
                       BreakLongWords(ShownText(Text)).c_str(), ShownText(Caption).c_str(), Flags);
}

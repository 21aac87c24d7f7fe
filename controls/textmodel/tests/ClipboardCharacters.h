#pragma once
// The clipboard as another program leaves and reads it, for the text model's tests, with the
// program's clipboard held in memory meanwhile.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Clipbrd.h"

// The clipboard as another program leaves it: characters only.
inline void PutCharacters(const std::wstring& text) {
    Clipboard().Clear();
    Clipboard().SetBuffer(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

inline std::wstring ClipboardCharacters() {
    const std::vector<uint8_t> bytes = Clipboard().GetBuffer(CF_UNICODETEXT);
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(bytes.begin(), bytes.begin() + long(text.size() * sizeof(wchar_t)),
              reinterpret_cast<uint8_t*>(text.data()));
    return text.substr(0, text.find(L'\0'));
}

struct TMemoryClipboardInPlace {
    std::unique_ptr<TClipboard> old = SetClipboard(std::make_unique<TMemoryClipboard>());
    ~TMemoryClipboardInPlace() { SetClipboard(std::move(old)); }
};

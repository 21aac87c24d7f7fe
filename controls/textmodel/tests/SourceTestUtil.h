#pragma once
// Helpers shared by the text model's tests.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/core/Streams.h"

// Loads the bytes as a file is loaded, keeping the text as it stands.
inline void LoadFileBytes(TCustomMemoSource& s, const std::string& bytes) {
    s.KeepTrailingBlanks = true;
    s.SetOptions(s.Options() | soUseTabCharacter);
    TMemoryStream stream;
    stream.WriteString(bytes);
    stream.SetPosition(0);
    s.LoadFromStream(stream);
}

// The platform's own conversions stand apart from ours, so a test does not check the code with
// itself: UTF-8 (or code page 1252) as UTF-16, and back to the code page with "?" for what it lacks.
inline std::wstring Wide(const std::string& bytes, UINT codePage = CP_UTF8) {
    std::wstring out(bytes.size(), L'\0');
    const int n = MultiByteToWideChar(codePage, codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, bytes.data(),
                                      int(bytes.size()), out.data(), int(out.size()));
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// Characters as CF_TEXT holds them: in the system's code page, whatever the program's own is.
inline std::string SystemCodePageOf(const std::wstring& text) {
    std::string out(text.size() * 2, '\0');
    const int n = WideCharToMultiByte(GetACP(), WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()),
                                      out.data(), int(out.size()), "?", nullptr);
    out.resize(size_t(std::max(n, 0)));
    return out;
}

inline bool IsUtf8(const std::string& bytes) {
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                int(bytes.size()), nullptr, 0) > 0;
}

// Stored lines joined by '|', so a failing comparison shows every line.
inline std::string Text(const TCustomMemoSource& s) {
    std::string out;
    for (int32_t i = 0; i < s.GetStrCount(); ++i) {
        if (i)
            out += '|';
        out += s.Strings().GetRaw(i);
    }
    return out;
}

// The inverse of Text: "a|b" gives the lines "a" and "b".
inline std::vector<std::string> SplitBars(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

inline std::string CaretText(const TCustomMemoSource& s) {
    return std::to_string(s.GetCurChar()) + "," + std::to_string(s.GetCurLine());
}

// A view that records every notification a source sends.
class NotificationLog : public TComponent {
public:
    NotificationLog() : TComponent(nullptr) {}
    ~NotificationLog() override {
        if (FSource)
            FSource->UnregisterNotifier(THSNotifyEvent(this, &NotificationLog::Changed));
    }
    struct Entry {
        uint16_t state;
        int32_t first, last;
    };
    std::vector<Entry> entries;
    // Line count the source still had when it told this view that it goes; -1 when not told.
    int32_t countWhenDestroyed = -1;

    void Attach(TCustomMemoSource& s, bool initial = false) {
        FSource = &s;
        s.RegisterNotifier(THSNotifyEvent(this, &NotificationLog::Changed), initial);
    }
    void Changed(TObject* sender, int32_t first, int32_t last) {
        entries.push_back({static_cast<TCustomMemoSource*>(sender)->MemoState, first, last});
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == FSource) {
            countWhenDestroyed = FSource->GetStrCount();
            FSource = nullptr;
        }
    }

private:
    TCustomMemoSource* FSource = nullptr;
};

// Replace All of `find` by `with` over the whole text, asking nothing and telling no error (as the
// search options' defaults but for these); answers what Replace answers.
inline bool ReplaceAllOver(TCustomMemoSource& s, const std::wstring& find, const std::wstring& with,
                           bool matchCase) {
    TSearchOptions& o = *GetSearchOptions();
    o.InitValues();
    o.Origin = soEntireScope;
    o.PromptOnReplace = false;
    o.ReplaceAll = true;
    o.CaseSensitive = matchCase;
    o.SetFindChars(find);
    o.SetReplaceChars(with);
    SetOnSearchException(s, [](TCustomMemoSource&, const std::string&, bool& handled) { handled = true; });
    const bool replaced = s.Replace();
    o.InitValues();
    return replaced;
}

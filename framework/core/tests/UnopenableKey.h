#pragma once
// A registry key of the current user that exists but cannot be opened or created through: a link
// to nowhere, made where no key stands. The link, not what it points to, goes with the object.
#include <windows.h>

#include <string>

class TUnopenableKey {
public:
    explicit TUnopenableKey(const std::string& Path) : FPath(Path) {
        // The keys above it are plain keys; only the last is made a link.
        const size_t Last = Path.find_last_of('\\');
        HKEY Parent, Link;
        if (Last == std::string::npos ||
            RegCreateKeyExA(HKEY_CURRENT_USER, Path.substr(0, Last).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &Parent, nullptr) != ERROR_SUCCESS)
            return;
        if (RegCreateKeyExA(Parent, Path.substr(Last + 1).c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                            KEY_ALL_ACCESS, nullptr, &Link, nullptr) == ERROR_SUCCESS) {
            const wchar_t Target[] = L"\\Registry\\Nowhere\\At\\All";
            Made =
                RegSetValueExW(Link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(Target),
                               sizeof Target - sizeof(wchar_t)) == ERROR_SUCCESS;
            RegCloseKey(Link);
        }
        RegCloseKey(Parent);
    }
    ~TUnopenableKey() {
        HKEY Link;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, FPath.c_str(), REG_OPTION_OPEN_LINK, KEY_ALL_ACCESS, &Link) ==
            ERROR_SUCCESS) {
            RegDeleteKeyA(Link, "");
            RegCloseKey(Link);
        }
    }
    TUnopenableKey(const TUnopenableKey&) = delete;
    TUnopenableKey& operator=(const TUnopenableKey&) = delete;
    bool Made = false; // false where the registry has no links, or a key stands there
private:
    std::string FPath;
};

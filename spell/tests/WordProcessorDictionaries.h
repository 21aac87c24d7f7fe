#pragma once
// The word processor's user dictionaries in a test: registered where the checker looks for them,
// for the life of the object, and their files written as the word processor writes them.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class TRegisteredWordDictionaries {
public:
    static constexpr const char* Key =
        "Software\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries";

    // Whether the machine has a list of its own, which a test must leave alone.
    static bool RegisteredAlready() {
        HKEY K;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, Key, 0, KEY_READ, &K) != ERROR_SUCCESS)
            return false;
        RegCloseKey(K);
        return true;
    }

    // A word list as the word processor writes it: UTF-16 with its byte-order mark, a word a line.
    static std::string Utf16List(const std::wstring& Words) {
        std::string Bytes = "\xFF\xFE";
        for (wchar_t C : Words) {
            Bytes += static_cast<char>(C & 0xFF);
            Bytes += static_cast<char>(C >> 8);
        }
        return Bytes;
    }

    // Registers each (number, file) as the word processor does.
    explicit TRegisteredWordDictionaries(const std::vector<std::pair<std::string, std::string>>& Numbered) {
        HKEY K;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_WRITE, nullptr, &K, nullptr) !=
            ERROR_SUCCESS)
            return;
        for (const auto& [Number, File] : Numbered)
            RegSetValueExA(K, Number.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(File.c_str()),
                           static_cast<DWORD>(File.size() + 1));
        RegCloseKey(K);
    }
    ~TRegisteredWordDictionaries() { RegDeleteTreeA(HKEY_CURRENT_USER, Key); }
    TRegisteredWordDictionaries(const TRegisteredWordDictionaries&) = delete;
    TRegisteredWordDictionaries& operator=(const TRegisteredWordDictionaries&) = delete;
};

// The editor's spelling checker's settings, stored with the program's settings at close.
#include <windows.h>

#include <memory>

#include <gtest/gtest.h>

#include "editor/mainwindow/SpellChecking.h"
#include "framework/core/tests/UnopenableKey.h"
#include "spell/OrthosSpell.h"

namespace {

constexpr const char* kDictionaryKey = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Dictionary";

// Settings the registry refuses are answered with the reason, for the close to tell; settings it
// takes are answered with nothing.
TEST(SpellSettings, AStoreTheRegistryRefusesAnswersWhy) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kDictionaryKey);
    std::unique_ptr<TOrthosSpell3> Checker(CreateEditorSpellChecker(nullptr, "C:\\nowhere"));
    ASSERT_NE(Checker, nullptr);
    EXPECT_EQ(StoreSpellCheckerSettings(nullptr), "");
    Checker->Configuration().SetConfigurationData("Probe", "1");
    {
        TUnopenableKey Refused(kDictionaryKey);
        if (!Refused.Made)
            GTEST_SKIP() << "the registry here makes no links";
        const std::string Why = StoreSpellCheckerSettings(Checker.get());
        EXPECT_FALSE(Why.empty());
        EXPECT_NE(Why.back(), '.') << Why;
    }
    // Still to be stored, and stored once the key can be opened.
    EXPECT_EQ(StoreSpellCheckerSettings(Checker.get()), "");
    HKEY Key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kDictionaryKey, 0, KEY_READ, &Key), ERROR_SUCCESS);
    RegCloseKey(Key);
    RegDeleteTreeA(HKEY_CURRENT_USER, kDictionaryKey);
}

} // namespace

// The editor's spelling checker's settings, stored with the program's settings at close.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/mainwindow/SpellChecking.h"
#include "framework/core/tests/UnopenableKey.h"
#include "framework/core/tests/UnvouchedCopy.h"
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

std::string Bytes(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The end of a check stores the user dictionary that learned a word; where its store keeps a
// person's file beside the dictionary, the end says so and where it is, as a told fact, not as a
// failure.
TEST(SpellSettings, TheEndOfACheckTellsWhatTheStoreOfADictionaryKeptBesideIt) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kDictionaryKey);
    char Temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, Temp);
    const std::string Folder = std::string(Temp) + "zel-spell-kept";
    CreateDirectoryA(Folder.c_str(), nullptr);
    const std::string File = Folder + "\\user.wdu";
    for (const char* Name : {"user.wdu", "user.wdu.~old", "user.wdu.~kept", "user.wdu.~save", "other.wdu"})
        DeleteFileA((Folder + "\\" + Name).c_str());
    // Two stores of the dictionary: the earlier one's text is what the person's copy holds.
    std::string Later;
    for (const bool Earlier : {true, false}) {
        const std::string Into = Earlier ? File : Folder + "\\other.wdu";
        TCustomDictionary D;
        D.WriteFilename(Into);
        ASSERT_TRUE(D.AddIgnore("earlier"));
        ASSERT_TRUE(Earlier || D.AddIgnore("later"));
        ASSERT_TRUE(D.SaveAs(Into)) << D.LastError();
        Later = Bytes(Into);
    }
    const TUnvouchedCopy Copy = PlantUnvouchedCopy(File, Later);
    ASSERT_FALSE(Copy.Side.empty());

    std::unique_ptr<TOrthosSpell3> Checker(CreateEditorSpellChecker(nullptr, Folder));
    ASSERT_NE(Checker, nullptr);
    std::vector<std::pair<std::string, bool>> Told;
    BindEditorSpellEvents(Checker.get(),
                          [&](const std::string& Text, bool Failed) { Told.emplace_back(Text, Failed); });
    Checker->Configuration().ActiveCustom = File;
    Checker->ReloadDictionaries();
    TCustomDictionary* Active = Checker->ActiveCustomDictionary();
    ASSERT_NE(Active, nullptr);
    ASSERT_TRUE(Active->AddIgnore("learned"));
    Checker->OnCompleteCheck(nullptr);

    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0].first, UnvouchedCopyNote(File, Copy));
    EXPECT_FALSE(Told[0].second) << "told as a failure";
    EXPECT_EQ(Bytes(Copy.Kept), Copy.Text) << "not where the words say";
    EXPECT_NE(Bytes(File).find("learned"), std::string::npos);
    Checker.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, kDictionaryKey);
}

} // namespace

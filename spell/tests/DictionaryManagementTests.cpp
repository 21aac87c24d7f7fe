// Managing user dictionary files: renaming keeps every word in one file, listing shows each
// file once, and enabling follows the configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/IniFiles.h"
#include "framework/core/Properties.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"
#include "spell/ConfigurationDialogCtrl.h"
#include "spell/SpellBase.h"
#include "spell/tests/SpellTestSupport.h"
#include "spell/tests/WordProcessorDictionaries.h"

namespace {

void Prepare(TOrthosSpell3Base& spell, const TempFolder& tmp) {
    spell.ConfigStorage = TConfigStorage::csNone;
    spell.ConfigDictionaryDir.Clear();
    spell.ConfigDictionaryDir.Add(tmp.Path());
    spell.ConfigDefaultMain.Clear();
    spell.ConfigDefaultActiveCustom = "mine.wdu";
    spell.SuggestionsLearningDict = tmp.File("learned.wdl");
}

// A user dictionary saved at path, holding the one word.
void SaveDictionaryWith(const std::string& path, const std::string& word) {
    TCustomDictionary d;
    d.WriteFilename(path);
    d.AddIgnore(word);
    d.Save();
}

bool HasIgnoreWord(const std::string& path, const std::string& word) {
    TCustomDictionary d;
    d.WriteFilename(path);
    return d.IgnoreExists(word);
}

} // namespace

TEST(DictionaryManagement, RenamingTheModifiedActiveDictionaryKeepsAllItsWords) {
    TempFolder tmp;
    {
        TOrthosSpell3Base spell(nullptr);
        Prepare(spell, tmp);
        spell.WriteKeepDictionariesActive(true);
        spell.ReloadDictionaries();
        ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
        spell.ActiveCustomDictionary()->AddIgnore("firstword");
        spell.ActiveCustomDictionary()->Save();
        spell.ActiveCustomDictionary()->AddIgnore("unsavedword"); // modified, not yet written
        ASSERT_TRUE(spell.RenameCustomDictionary("mine.wdu", "renamed"));
        EXPECT_EQ(spell.Configuration().ActiveCustom, "renamed.wdu");
        EXPECT_EQ(spell.Configuration().CustomDictionaries.IndexOf("mine.wdu"), -1);
        EXPECT_GE(spell.Configuration().CustomDictionaries.IndexOf("renamed.wdu"), 0);
        // The reopened active dictionary is the renamed file and still knows both words.
        ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
        EXPECT_EQ(spell.ActiveCustomDictionary()->GetFilename(), tmp.File("renamed.wdu"));
        EXPECT_TRUE(spell.ActiveCustomDictionary()->IgnoreExists("unsavedword"));
        spell.WriteKeepDictionariesActive(false);
    }
    EXPECT_FALSE(FileExists(tmp.File("mine.wdu")));
    EXPECT_TRUE(HasIgnoreWord(tmp.File("renamed.wdu"), "firstword"));
    EXPECT_TRUE(HasIgnoreWord(tmp.File("renamed.wdu"), "unsavedword"));
}

// The first start stores the default user dictionary with only the checker's own variable
// expanded, so a folder given by a variable follows the variable; and the active dictionary is not
// opened a second time as one of the others when the list names its file in another case or
// through a variable.
TEST(DictionaryManagement, TheActiveDictionaryKeepsItsVariablesAndOpensOnce) {
    TempFolder tmp;
    SetEnvironmentVariableA("ZELSPELLDICTS", tmp.Path().c_str());
    const struct {
        const char* defaultActive;
        std::vector<std::string> others;
        const char* stored;
        int othersOpened;
    } cases[] = {
        {"%ConfigID%.wdu", {"BETA.wdu", "gamma.wdu"}, "beta.wdu", 1},
        {"%ZELSPELLDICTS%\\%ConfigID%.wdu", {}, "%ZELSPELLDICTS%\\beta.wdu", 0},
        {"%ZELSPELLDICTS%\\%ConfigID%.wdu",
         {tmp.File("Beta.WDU"), "gamma.wdu"},
         "%ZELSPELLDICTS%\\beta.wdu",
         1},
        {"beta.wdu", {"%ZELSPELLDICTS%\\BETA.wdu"}, "beta.wdu", 0},
    };
    for (const auto& c : cases) {
        TOrthosSpell3Base spell(nullptr);
        Prepare(spell, tmp);
        spell.ConfigID = "beta";
        spell.ConfigDefaultActiveCustom = c.defaultActive;
        for (const std::string& o : c.others)
            spell.ConfigDefaultCustom.Add(o);
        spell.ReloadDictionaries();
        EXPECT_EQ(spell.Configuration().ActiveCustom, c.stored) << c.defaultActive;
        EXPECT_TRUE(SameText(spell.Configuration().ReadActiveCustom(), spell.ExpandVars(c.stored)));
        ASSERT_NE(spell.ActiveCustomDictionary(), nullptr) << c.defaultActive;
        EXPECT_TRUE(SameText(spell.ActiveCustomDictionary()->GetFilename(), tmp.File("beta.wdu")));
        EXPECT_EQ(spell.CustomDictionaryCount(), c.othersOpened) << c.defaultActive;
    }
    SetEnvironmentVariableA("ZELSPELLDICTS", nullptr);
}

TEST(DictionaryManagement, RenameRefusesAnExistingNameAndCreateAddsOnce) {
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    spell.CreateNewCustomDictionary("C:\\elsewhere\\other.txt");
    EXPECT_TRUE(FileExists(tmp.File("other.wdu")));
    spell.CreateNewCustomDictionary("other");
    spell.CreateNewCustomDictionary("third.wdu");
    TStringList& list = spell.Configuration().CustomDictionaries;
    EXPECT_EQ(list.GetText(), "mine.wdu\r\nother.wdu\r\nthird.wdu\r\n");
    EXPECT_FALSE(spell.RenameCustomDictionary("other.wdu", "third"));
    EXPECT_FALSE(spell.RenameCustomDictionary("other.wdu", "other.wdu"));
    EXPECT_TRUE(FileExists(tmp.File("other.wdu")));
    // A name that is neither a file nor configured has nothing to rename.
    EXPECT_FALSE(spell.RenameCustomDictionary("nosuch.wdu", "fourth"));
    EXPECT_FALSE(FileExists(tmp.File("fourth.wdu")));
    EXPECT_EQ(list.IndexOf("fourth.wdu"), -1);

    spell.EnableCustomDictionary("third.wdu", false);
    EXPECT_EQ(list.IndexOf("third.wdu"), -1);
    spell.EnableCustomDictionary("mine.wdu", false); // the active one: the first remaining takes over
    EXPECT_EQ(spell.Configuration().ActiveCustom, "other.wdu");
    spell.RemoveCustomDictionary("other.wdu");
    EXPECT_FALSE(FileExists(tmp.File("other.wdu")));
}

TEST(DictionaryManagement, SameFileInTwoDirectoriesIsListedOnceFromTheFirst) {
    TempFolder a, b;
    for (const TempFolder* t : {&a, &b})
        SaveDictionaryWith(t->File("shared.wdu"), "x");
    SaveDictionaryWith(b.File("only.wdu"), "y");
    TOrthosSpell3Base spell(nullptr);
    spell.ConfigStorage = TConfigStorage::csNone;
    spell.ConfigDictionaryDir.Clear();
    spell.ConfigDictionaryDir.Add(a.Path());
    spell.ConfigDictionaryDir.Add(b.Path());
    spell.ConfigDefaultActiveCustom = "";
    TStringList list;
    spell.GetAvailableDictionaries("wdu", list);
    EXPECT_EQ(list.GetText(), "shared.wdu\r\nonly.wdu\r\n");
    std::shared_ptr<TCustomDictionary> d = spell.GetCustomDictionary("shared.wdu");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFilename(), a.File("shared.wdu"));
}

TEST(PropertyWriters, StoreWritersReloadFromTheNewPlaceOnlyWhereItMatters) {
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    spell.ConfigStorage = TConfigStorage::csFile;
    spell.ConfigFilename = tmp.File("a.cfg");
    spell.ConfigID = "first";
    const TSpellOptions mine = SpellOptionBit(soHTML) | SpellOptionBit(soNumbers);
    const TSpellOptions defaults = spell.ConfigDefaultOptions;
    ASSERT_NE(mine, defaults);
    spell.SetSpellOptions(mine);
    auto options = [&] { return spell.Configuration().SpellOptions; };

    struct Step {
        const char* name;
        std::function<void()> write;
        TSpellOptions expected;
    } steps[] = {
        // Another store kind's place: no reload, the unsaved choice stays.
        {"registry key while on a file", [&] { spell.WriteConfigRegistryKey("Software\\ZelSpellTest\\x"); },
         mine},
        // A fresh file: the old one got the choice, the new one starts from the defaults.
        {"new file", [&] { spell.WriteConfigFilename(tmp.File("b.cfg")); }, defaults},
        {"back to the first file", [&] { spell.WriteConfigFilename(tmp.File("a.cfg")); }, mine},
        {"another configuration id", [&] { spell.WriteConfigID("second"); }, defaults},
        {"first id again", [&] { spell.WriteConfigID("first"); }, mine},
        {"no store", [&] { spell.WriteConfigStorage(TConfigStorage::csNone); }, defaults},
        {"file store again", [&] { spell.WriteConfigStorage(TConfigStorage::csFile); }, mine},
    };
    for (const Step& s : steps) {
        s.write();
        EXPECT_EQ(options(), s.expected) << s.name;
    }
    TIniFile ini(tmp.File("a.cfg"));
    EXPECT_EQ(ini.ReadString("first", "_soHTML", "?"), "+");
}

TEST(PropertyWriters, DictionaryFolderWriterListsTheNewFolders) {
    TempFolder a, b;
    SaveDictionaryWith(a.File("inA.wdu"), "x");
    SaveDictionaryWith(b.File("inB.wdu"), "x");
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, a);
    spell.ConfigDefaultActiveCustom = "";
    EXPECT_EQ(spell.ReadAvailableCustom()->GetText(), "inA.wdu\r\n");
    TStringList dirs;
    dirs.Add(b.Path());
    spell.WriteConfigDictionaryDir(dirs);
    EXPECT_EQ(spell.ConfigDictionaryDir.GetText(), b.Path() + "\r\n");
    EXPECT_EQ(spell.ReadAvailableCustom()->GetText(), "inB.wdu\r\n");

    TStringList mains;
    mains.Add("One.wdm");
    mains.Add("Two.wdm");
    spell.WriteDefaultMain(mains);
    EXPECT_EQ(spell.ConfigDefaultMain.GetText(), "One.wdm\r\nTwo.wdm\r\n");
    spell.WriteDefaultCustom(mains);
    EXPECT_EQ(spell.ConfigDefaultCustom.GetText(), "One.wdm\r\nTwo.wdm\r\n");
}

TEST(PropertyWriters, LearningAndMappingWritersSwapTheirDictionaries) {
    TempFolder tmp;
    {
        TCustomDictionary map;
        map.WriteFilename(tmp.File("map.wdu"));
        map.AddAutoCorrect("colour", "color");
        map.Save();
    }
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    spell.WriteKeepDictionariesActive(true);
    spell.ReloadDictionaries();
    ASSERT_NE(spell.LearnedDictionary(), nullptr);
    spell.LearnSuggestion("teh", "the");

    // Off: the learned pairs are written and the dictionary let go; on again: read back.
    spell.WriteLearnSuggestions(false);
    EXPECT_EQ(spell.LearnedDictionary(), nullptr);
    {
        TCustomDictionary learned;
        learned.WriteFilename(tmp.File("learned.wdl"));
        std::string c;
        EXPECT_TRUE(learned.AutoCorrectExists("teh", c));
    }
    spell.WriteLearnSuggestions(true);
    ASSERT_NE(spell.LearnedDictionary(), nullptr);
    std::string c;
    EXPECT_TRUE(spell.LearnedDictionary()->AutoCorrectExists("teh", c));
    spell.WriteSuggestionsDictFN(tmp.File("other.wdl"));
    ASSERT_NE(spell.LearnedDictionary(), nullptr);
    EXPECT_EQ(spell.LearnedDictionary()->GetFilename(), tmp.File("other.wdl"));

    EXPECT_FALSE(spell.WordHasCorrection("colour", c));
    spell.WriteMappingDictionary(tmp.File("map.wdu"));
    EXPECT_TRUE(spell.WordHasCorrection("colour", c));
    EXPECT_EQ(c, "color");
    spell.WriteMappingDictionary("");
    EXPECT_FALSE(spell.WordHasCorrection("colour", c));

    // A generator or map handed over replaces the old one; null keeps it.
    auto* generator = new TSuggestionsGenerator();
    spell.WriteSuggestions(generator);
    EXPECT_EQ(&spell.Suggestions(), generator);
    spell.WriteSuggestions(nullptr);
    EXPECT_EQ(&spell.Suggestions(), generator);
    auto* map = new TPhoneticsMap();
    spell.WritePhoneticsMap(map);
    EXPECT_EQ(&spell.PhoneticsMap(), map);
    spell.WriteKeepDictionariesActive(false);
}

// The folder list changed in place, as the editor sets it up, counts as a configuration change:
// the lists of available dictionaries are read from the new folders, and dictionaries kept open
// are opened there again.
TEST(PropertyWriters, ChangingTheFolderListInPlaceIsAConfigurationChange) {
    TempFolder a, b;
    SaveDictionaryWith(a.File("inA.wdu"), "x");
    SaveDictionaryWith(b.File("inB.wdu"), "x");
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, a);
    int changes = 0;
    spell.OnConfigChanged = [&](TObject*) { ++changes; };
    spell.WriteKeepDictionariesActive(true);
    spell.ReloadDictionaries();
    ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
    EXPECT_EQ(spell.ActiveCustomDictionary()->GetFilename(), a.File("mine.wdu"));
    EXPECT_EQ(spell.ReadAvailableCustom()->GetText(), "mine.wdu\r\ninA.wdu\r\n");
    changes = 0;
    spell.ConfigDictionaryDir.Clear();
    spell.ConfigDictionaryDir.Add(b.Path());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(spell.ReadAvailableCustom()->GetText(), "mine.wdu\r\ninB.wdu\r\n");
    ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
    EXPECT_EQ(spell.ActiveCustomDictionary()->GetFilename(), b.File("mine.wdu"));
    spell.WriteKeepDictionariesActive(false);
}

namespace {
// A user dictionary of the program's own kind.
class TOwnDictionary : public TCustomDictionary {};
} // namespace

// Every user dictionary the component makes, listed, active, kept open or read from the word
// processor's list, is the kind the owner hands over; without a handler, the plain one.
TEST(DictionaryManagement, TheOwnerMayHandOverItsOwnKindOfUserDictionary) {
    TempFolder tmp;
    const std::string word = tmp.File("word.dic");
    WriteBytes(word, {'o', 'n', 'e', '\r', '\n'});
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    std::shared_ptr<TCustomDictionary> plain = spell.GetCustomDictionary("other.wdu");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TOwnDictionary*>(plain.get()), nullptr);
    int made = 0;
    spell.OnCreateCustomDictionary = [&](TObject* sender, TCustomDictionary*& d) {
        EXPECT_EQ(sender, &spell);
        ++made;
        d = new TOwnDictionary;
    };
    std::shared_ptr<TCustomDictionary> listed = spell.GetCustomDictionary("other.wdu");
    ASSERT_NE(listed, nullptr);
    EXPECT_NE(dynamic_cast<TOwnDictionary*>(listed.get()), nullptr);
    EXPECT_EQ(listed->GetFilename(), tmp.File("other.wdu"));
    std::unique_ptr<TCustomDictionary> fromWord(spell.GetMSWordCustomDictionary(word));
    ASSERT_NE(fromWord, nullptr);
    EXPECT_NE(dynamic_cast<TOwnDictionary*>(fromWord.get()), nullptr);
    EXPECT_TRUE(fromWord->IgnoreExists("one"));
    spell.WriteKeepDictionariesActive(true);
    spell.ReloadDictionaries();
    ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
    EXPECT_NE(dynamic_cast<TOwnDictionary*>(spell.ActiveCustomDictionary()), nullptr);
    ASSERT_NE(spell.LearnedDictionary(), nullptr);
    EXPECT_NE(dynamic_cast<TOwnDictionary*>(spell.LearnedDictionary()), nullptr);
    EXPECT_EQ(made, 4);
    spell.WriteKeepDictionariesActive(false);
}

// A word list is read a line at a time: each word in the program's code page, whatever form the
// list is in, and a line the code page cannot hold (a character beyond it, a unit cut off at the
// end) left out without costing the other lines. One such line once turned the whole list into
// UTF-8, so its accented words never matched a page's.
TEST(DictionaryManagement, WordListsAreReadALineAtATime) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } lists[] = {
        {"UTF-16 with a word beyond the code page",
         TRegisteredWordDictionaries::Utf16List(L"caf\u00E9\r\n\u4E2D\u6587\r\nna\u00EFve\r\n"),
         {"caf\xE9", "na\xEFve"}},
        {"UTF-16 cut inside its last character",
         TRegisteredWordDictionaries::Utf16List(L"one\ntwo") + "x",
         {"one"}},
        {"only a mark and half a character", "\xFF\xFE\n", {}},
        {"the code page", "caf\xE9\r\n\r\none", {"caf\xE9", "one"}},
    };
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        const std::string path = tmp.File("word.dic");
        WriteBytes(path, std::vector<uint8_t>(list.bytes.begin(), list.bytes.end()));
        std::unique_ptr<TCustomDictionary> d(spell.GetMSWordCustomDictionary(path));
        ASSERT_NE(d, nullptr);
        std::vector<std::string> words;
        for (int i = 0; i < d->IgnoreCount(); ++i)
            words.push_back(d->GetIgnoreWord(static_cast<unsigned>(i)));
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, list.words);
    }
}

// A user dictionary damaged on disk, in its banner or in its table, is left exactly as it is, its
// words stop counting and words cannot be added to it; the person is told once, with the file's
// place and the reason.
TEST(DictionaryManagement, ADamagedUserDictionaryIsToldOnceAndLeftAsItIs) {
    struct Damage {
        const char* name;
        size_t at, length;
        const char* reason;
    } damages[] = {
        {"the slot table scrambled", 141, 64, "is damaged"},
        {"the banner's first line", 0, 8, "is not a user dictionary"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder tmp;
        const std::string path = tmp.File("mine.wdu");
        {
            TOrthosSpell3Base spell(nullptr);
            Prepare(spell, tmp);
            spell.ReloadDictionaries();
            ASSERT_NE(spell.ActiveCustomDictionary(), nullptr);
            for (const char* word : {"zelword", "htmlish", "markupy"})
                ASSERT_TRUE(spell.ActiveCustomDictionary()->AddIgnore(word));
            ASSERT_TRUE(spell.ActiveCustomDictionary()->Save());
        }
        std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), size_t(200));
        for (size_t i = 0; i < damage.length; ++i)
            bytes[damage.at + i] = uint8_t(i * 37 + 11);
        WriteBytes(path, bytes);

        RecordedBoxes told;
        {
            TOrthosSpell3Base spell(nullptr);
            Prepare(spell, tmp);
            spell.ReloadDictionaries();
            EXPECT_EQ(spell.ActiveCustomDictionary(), nullptr);
            EXPECT_FALSE(spell.WordExists("zelword"));
            spell.ReloadDictionaries();
        }
        ASSERT_EQ(told.Texts.size(), 1u) << "told once";
        const std::string& text = told.Texts[0];
        EXPECT_EQ(text.rfind("The user dictionary \"" + path + "\" could not be read", 0), 0u) << text;
        EXPECT_NE(text.find(damage.reason), std::string::npos) << text;
        EXPECT_EQ(told.Flags[0] & MB_ICONMASK, UINT(MB_ICONWARNING));
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

// A form reaches the checker's dictionaries only through its dialog bridge: every request goes
// to the attached checker, and a bridge with none answers nothing.
TEST(DictionaryManagement, TheDialogBridgeManagesDictionariesThroughTheChecker) {
    TempFolder tmp;
    TConfigurationDialogCtrl loose(nullptr);
    loose.CreateNewCustomDictionary("nowhere");
    EXPECT_FALSE(loose.RenameCustomDictionary("a.wdu", "b"));
    EXPECT_EQ(loose.ReadAvailableMain(), nullptr);
    EXPECT_EQ(loose.ReadAvailableCustom(), nullptr);
    EXPECT_EQ(loose.GetCustomDictionary("mine.wdu"), nullptr);
    loose.SetupCustomDictionaries();
    loose.HelpConfigDialog();

    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    TConfigurationDialogCtrl ctrl(nullptr);
    ctrl.WriteOrthosSpell(&spell);
    ctrl.CreateNewCustomDictionary("other");
    ctrl.CreateNewCustomDictionary("third");
    TStringList& list = spell.Configuration().CustomDictionaries;
    EXPECT_EQ(list.GetText(), "mine.wdu\r\nother.wdu\r\nthird.wdu\r\n");
    ASSERT_NE(ctrl.ReadAvailableCustom(), nullptr);
    EXPECT_GE(ctrl.ReadAvailableCustom()->IndexOf("third.wdu"), 0);
    EXPECT_NE(ctrl.ReadAvailableMain(), nullptr);
    EXPECT_FALSE(ctrl.RenameCustomDictionary("other.wdu", "third"));
    EXPECT_TRUE(ctrl.RenameCustomDictionary("third.wdu", "fourth"));
    EXPECT_TRUE(FileExists(tmp.File("fourth.wdu")));
    ctrl.EnableCustomDictionary("fourth.wdu", false);
    EXPECT_EQ(list.IndexOf("fourth.wdu"), -1);
    ctrl.EnableCustomDictionary("fourth.wdu", true);
    EXPECT_GE(list.IndexOf("fourth.wdu"), 0);
    ctrl.RemoveCustomDictionary("other.wdu");
    EXPECT_EQ(list.IndexOf("other.wdu"), -1);
    const std::shared_ptr<TCustomDictionary> d = ctrl.GetCustomDictionary("fourth.wdu");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(SameText(d->GetFilename(), tmp.File("fourth.wdu")));
    // The bare checker has no dialogs of its own: with no one handling its OnShow... events a
    // set-up shows nothing and changes nothing.
    const std::string Before = list.GetText();
    ctrl.Setup();
    ctrl.SetupCustomDictionaries();
    ctrl.SetupAddDictionaryDir();
    ctrl.EditCustomDictionary(d.get());
    spell.Setup();
    EXPECT_EQ(list.GetText(), Before);
    EXPECT_EQ(spell.Configuration().NewDictionaryPaths.Count(), 0);
}

// The bare checker has no forms, but a program that handles its OnShow... events shows its own
// dialogs through the same members, and a form's dialog control is bound to it by name.
TEST(BareChecker, ShowEventsStandInForTheDialogsAndAFormIsBoundToIt) {
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    std::vector<std::string> shown;
    TComponent* seenOwner = nullptr;
    TCustomDictionary* seenDictionary = nullptr;
    auto note = [&](const char* what) {
        return [&, what](TObject* Sender, TComponent* Owner) {
            EXPECT_EQ(Sender, &spell);
            seenOwner = Owner;
            shown.push_back(what);
        };
    };
    TCustomDictionary dictionary;
    const struct {
        const char* Event;
        std::function<void()> Call;
    } Cases[] = {
        {"OnShowConfigDialog", [&] { spell.Setup(); }},
        {"OnShowCustomDictionariesDialog", [&] { spell.SetupCustomDictionaries(); }},
        {"OnShowAddDictionaryDir", [&] { spell.SetupAddDictionaryDir(); }},
        {"OnShowEditCustomDictionaryDialog", [&] { spell.EditCustomDictionary(&dictionary); }},
    };
    for (const auto& C : Cases) {
        EXPECT_NE(GetPropInfo(&spell, C.Event), nullptr) << C.Event;
        EXPECT_NO_THROW(C.Call()) << C.Event;
    }
    EXPECT_TRUE(shown.empty()) << "nothing is shown until an event is handled";
    spell.OnShowConfigDialog = note("config");
    spell.OnShowCustomDictionariesDialog = note("dictionaries");
    spell.OnShowAddDictionaryDir = note("folder");
    spell.OnShowEditCustomDictionaryDialog = [&](TObject*, TComponent* Owner, TCustomDictionary* D) {
        seenOwner = Owner;
        seenDictionary = D;
        shown.push_back("edit");
    };
    for (const auto& C : Cases) {
        seenOwner = nullptr;
        C.Call();
        EXPECT_EQ(seenOwner, &spell) << C.Event;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"config", "dictionaries", "folder", "edit"}));
    EXPECT_EQ(seenDictionary, &dictionary);
    // Through the dialog bridge the bridge is the owner.
    TConfigurationDialogCtrl bridge(nullptr);
    bridge.WriteOrthosSpell(&spell);
    bridge.Setup();
    EXPECT_EQ(seenOwner, &bridge);

    // A form's first dialog control is bound to the checker and the dictionary; none, none.
    TForm form(nullptr);
    EXPECT_EQ(spell.SetupDialogControl(&form, nullptr), nullptr);
    EXPECT_EQ(spell.SetupDialogControl(nullptr, nullptr), nullptr);
    auto* first = new TConfigurationDialogCtrl(&form);
    new TConfigurationDialogCtrl(&form);
    EXPECT_EQ(spell.SetupDialogControl(&form, &dictionary), first);
    EXPECT_EQ(first->OrthosSpell(), &spell);
    EXPECT_EQ(first->CustomDictionary(), &dictionary);

    // The user options' captions are the checker's own, set by name, and the bridge reads them.
    SetPropValueText(&spell, GetPropInfo(&spell, "ConfigUserOption2"), "Check sums");
    EXPECT_EQ(first->GetOptionString(soUser2), "Check sums");
}

// Each event is published under the name of its handler's type, as a designer offers it.
TEST(BareChecker, EventsArePublishedWithTheirTypes) {
    TOrthosSpell3Base spell(nullptr);
    const std::pair<const char*, const char*> Events[] = {
        {"OnConfigChanged", "TNotifyEvent"},
        {"OnConfigReadString", "TReadStringEvent"},
        {"OnConfigWriteString", "TWriteStringEvent"},
        {"OnWordCheck", "TWordCheckEvent"},
        {"OnPromptWord", "TWordPromptEvent"},
        {"OnCreateSpellDialog", "TCustomSpellDialogEvent"},
        {"OnShowConfigDialog", "TModalDialogEvent"},
        {"OnShowCustomDictionariesDialog", "TModalDialogEvent"},
        {"OnShowAddDictionaryDir", "TModalDialogEvent"},
        {"OnShowEditCustomDictionaryDialog", "TModalDictEditEvent"},
        {"OnGetString", "TGetStringEvent"},
        {"OnSpellDialogShow", "TNotifyEvent"},
        {"OnSpellDialogHide", "TNotifyEvent"},
        {"OnShowEndMessage", "TNotifyEvent"},
        {"OnDialogDeactivate", "TNotifyEvent"},
        {"OnDialogActivate", "TNotifyEvent"},
        {"OnParserReplaceWord", "TReplaceWordEvent"},
        {"OnParserIgnoreWord", "TIgnoreWordEvent"},
        {"OnParserUndoLast", "TUndoLastEvent"},
        {"OnCreateCustomDictionary", "TCreateCustomDictEvent"},
        {"OnPopupDoMenu", "TPopupDoMenuEvent"},
        {"OnPopupAddMenuItem", "TPopupAddMenuItemEvent"},
        {"OnPopupCreateMenu", "TPopupCreateMenuEvent"},
        {"OnPopupResult", "TPopupResultEvent"}};
    for (const auto& [Name, Type] : Events) {
        const TPropInfo* Info = GetPropInfo(&spell, Name);
        ASSERT_NE(Info, nullptr) << Name;
        EXPECT_EQ(Info->Kind, tkMethod) << Name;
        EXPECT_EQ(PropTypeName(Info), Type) << Name;
    }
    // A handler of the named type is what the event holds.
    TGetStringEvent Caps = [](TObject*, TSpellLanguageString, std::string& Text) { Text = "OVERRIDDEN"; };
    spell.OnGetString = Caps;
    EXPECT_EQ(spell.GetString(lsDlgOK), "OVERRIDDEN");
}

// The word popup of the bare checker: each answer acts on the dictionaries, and the result event
// may change the outcome.
TEST(BareChecker, PopupAnswersActOnTheDictionaries) {
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    Prepare(spell, tmp);
    spell.WriteKeepDictionariesActive(true);
    for (const char* Event : {"OnPopupDoMenu", "OnPopupAddMenuItem", "OnPopupCreateMenu", "OnPopupResult"})
        EXPECT_NE(GetPropInfo(&spell, Event), nullptr) << Event;
    std::vector<std::pair<std::string, int>> items;
    int answer = spCancel;
    std::string answerWord;
    spell.OnPopupDoMenu = [&](TObject*, TPopupMenu* Menu, int, int, int& Action, std::string& Word) {
        items.clear();
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            items.emplace_back(Menu->Items()->Items(i)->Caption(), Menu->Items()->Items(i)->Tag());
        Action = answer;
        Word = answerWord;
    };
    const struct {
        TSpellPopupOption Answer;
        const char* Word;
        std::function<bool()> Took;
    } Cases[] = {
        {spIgnoreAll, "zorbling", [&] { return spell.InternalDictionary().IgnoreExists("zorbling"); }},
        {spAdd, "quimble", [&] { return spell.ActiveCustomDictionary()->IgnoreExists("quimble"); }},
        {spIgnore, "fribble",
         [&] { return !spell.InternalDictionary().IgnoreExists("fribble") && !spell.WordExists("fribble"); }},
    };
    for (const auto& C : Cases) {
        answer = C.Answer;
        std::string word = C.Word;
        EXPECT_EQ(spell.ShowPopupMenu(nullptr, SpellPopupBit(C.Answer), 5, 5, word), C.Answer) << C.Word;
        EXPECT_TRUE(C.Took()) << C.Word;
        EXPECT_EQ(word, C.Word);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().second, C.Answer) << C.Word;
    }
    // A change made in the menu (a caption of the user's choosing) comes back in the word; the
    // result event may turn it into a plain cancel.
    answer = spReplace;
    answerWord = "thimble";
    std::string word = "thimbel";
    EXPECT_EQ(spell.ShowPopupMenu(nullptr, SpellPopupBit(spReplace), 5, 5, word), spReplace);
    EXPECT_EQ(word, "thimble");
    spell.OnPopupResult = [](TObject*, const std::string& Before, std::string& Result, TSpellPopupOption& R) {
        Result = Before;
        R = spCancel;
    };
    word = "thimbel";
    EXPECT_EQ(spell.ShowPopupMenu(nullptr, SpellPopupBit(spReplace), 5, 5, word), spCancel);
    EXPECT_EQ(word, "thimbel");
    // An empty word shows no menu.
    items.clear();
    word.clear();
    EXPECT_EQ(spell.ShowPopupMenu(nullptr, 0xFF, 5, 5, word), spCancel);
    EXPECT_TRUE(items.empty());
}

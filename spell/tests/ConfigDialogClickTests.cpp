// The spelling dialogs' check lists under the mouse: a click on a main dictionary's caption or file
// name checks or clears it as a click on its box does, the configuration follows at once, and no
// row stays highlighted; a click on a box of the word processor's dictionaries puts their words in
// use or out of it at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "UiTestSupport.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/PngWriter.h"
#include "spell/CustomDictionariesDialog.h"
#include "spell/CustomDictionary.h"
#include "spell/OrthosSpell.h"
#include "spell/SpellCheckConfigDialog.h"
#include "spell/tests/SpellTestSupport.h"
#include "spell/tests/WordProcessorDictionaries.h"

namespace {

class ConfigDialogClicks : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 500, 200);
        form->Show();
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, BuildDictionaryFolder(), tmp);
    }
    void TearDown() override {
        SetModalHook(nullptr);
        delete form;
        UiTest::TearDown();
    }
    TempFolder tmp;
    TForm* form = nullptr;
    TOrthosSpell3* spell = nullptr;
};

RECT ItemRect(TSpellCheckList& list, int index, int part) {
    RECT r{};
    r.left = part;
    SendMessageA(list.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

void PostClick(TSpellCheckList& list, POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageA(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list.Handle(), WM_LBUTTONUP, 0, at);
}

bool InUse(TOrthosSpell3& spell, const char* file) {
    return spell.Configuration().MainDictionaries.IndexOf(file) >= 0;
}

} // namespace

TEST_F(ConfigDialogClicks, AClickOnARowChecksItAndNoRowStaysChosen) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    bool ran = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
        TSpellCheckList& list = *d.MainDictionaries;
        ran = true;
        int american = -1, kivra = -1;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.SubItem(i) == "American.wdm")
                american = i;
            if (list.SubItem(i) == "KivraAdd.wdm")
                kivra = i;
        }
        ASSERT_GE(american, 0);
        ASSERT_GE(kivra, 0);
        ASSERT_TRUE(list.Checked(american));
        ASSERT_FALSE(list.Checked(kivra));
        auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
        const RECT caption = ItemRect(list, kivra, LVIR_LABEL);
        const RECT bounds = ItemRect(list, kivra, LVIR_BOUNDS);
        struct Step {
            const char* what;
            int row;
            POINT at;
            bool checked;
        } steps[] = {
            {"the caption checks a row", kivra, middle(caption), true},
            {"the file name clears one", american,
             POINT{caption.right + 20, middle(ItemRect(list, american, LVIR_LABEL)).y}, false},
            // The box itself is the list's own: one click, one change.
            {"the box clears a row", kivra, POINT{(bounds.left + caption.left) / 2, middle(caption).y},
             false},
        };
        for (const Step& s : steps) {
            PostClick(list, s.at);
            EXPECT_TRUE(PumpUntil([&] { return list.Checked(s.row) == s.checked; })) << s.what;
            PumpUntil([] { return false; }, 100);
            EXPECT_EQ(list.Checked(s.row), s.checked) << s.what;
            EXPECT_EQ(InUse(*spell, list.SubItem(s.row).c_str()), s.checked) << s.what;
            EXPECT_EQ(list.Selected(), -1) << s.what << ": a row stayed chosen";
        }
        // Checked again from the caption, for the picture.
        PostClick(list, middle(caption));
        PumpUntil([&] { return list.Checked(kivra); });
        TBitmap shot;
        CaptureClient(d, shot);
        SavePng(shot, TestOutputFolder("spell") + "\\spelling_options_clicked.png");
        d.SetModalResult(mrOk);
    });
    spell->Setup();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(InUse(*spell, "American.wdm"));
    EXPECT_TRUE(InUse(*spell, "KivraAdd.wdm"));
}

// The drop-down of user dictionaries shows the active one chosen as it reads expanded, also when its
// stored name holds a variable, another case or the folder.
TEST_F(ConfigDialogClicks, TheActiveUserDictionaryIsChosenInTheDropDown) {
    spell->ConfigDictionaryDir.Clear();
    spell->ConfigDictionaryDir.Add(tmp.Path());
    for (const char* name : {"alpha.wdu", "beta.wdu"}) {
        TCustomDictionary d;
        d.WriteFilename(tmp.File(name));
        d.AddIgnore("word");
        d.Save();
    }
    spell->ConfigID = "beta";
    const std::string stored[] = {"beta.wdu", "%ConfigID%.wdu", "BETA.WDU", tmp.File("Beta.wdu")};
    for (const std::string& name : stored) {
        const bool bare = name.find('\\') == std::string::npos;
        spell->Configuration().WriteActiveCustom(name);
        std::string chosen = "<nothing>";
        SetModalHook([&](TCustomForm& f) {
            auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
            if (d.CustomCombo->ItemIndex() >= 0)
                chosen = d.CustomCombo->Items()[d.CustomCombo->ItemIndex()];
            if (name == "%ConfigID%.wdu") {
                TBitmap shot;
                CaptureClient(d, shot);
                SavePng(shot, TestOutputFolder("spell") + "\\spelling_options_active_by_variable.png");
            }
            d.SetModalResult(mrCancel);
        });
        spell->Setup();
        // A bare name, variable or not, is shown as the file's own entry, not in its stored form.
        if (bare) {
            EXPECT_EQ(chosen, "beta.wdu") << name;
        }
        EXPECT_TRUE(SameText(spell->UserDictionaryPath(chosen), tmp.File("beta.wdu")))
            << name << ": " << chosen;
    }
}

// Shown, the reset button can be pressed, even where the program leaves the command disabled:
// it only brings back the checker's own defaults.
TEST_F(ConfigDialogClicks, TheResetButtonCanBePressedWheneverItIsShown) {
    spell->CommandsEnabled &= ~SpellCommandBit(sdcResetDefaults);
    bool shown = false, enabled = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
        shown = d.ResetButton->Visible();
        enabled = d.ResetButton->Enabled();
        TBitmap shot;
        CaptureClient(d, shot);
        SavePng(shot, TestOutputFolder("spell") + "\\spelling_options_reset_offered.png");
        d.SetModalResult(mrCancel);
    });
    spell->Setup();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(enabled);
}

// The word processor's dictionaries registered on the machine are listed in the order of their
// numbers up to the first gap; a click on a box in the dictionaries dialog puts the words of that
// list in use, a second click takes them out again, each at once.
TEST_F(ConfigDialogClicks, TheWordProcessorsDictionariesAreSwitchedInTheDictionariesDialog) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    if (TRegisteredWordDictionaries::RegisteredAlready())
        GTEST_SKIP() << "the word processor's own list of dictionaries is registered here";
    const std::string unicode = tmp.File("custom.dic"), ansi = tmp.File("old.dic"),
                      late = tmp.File("late.dic");
    const std::string words = TRegisteredWordDictionaries::Utf16List(L"Zelvarith\r\nQuoxbr\u00e4u\r\n");
    WriteBytes(unicode, std::vector<uint8_t>(words.begin(), words.end()));
    WriteBytes(ansi, {'P', 'l', 'i', 'm', 'v', 'o', 'k', '\r', '\n'});
    WriteBytes(late, {'D', 'r', 'e', 'v', 'n', 'a', 'k', '\n'});
    TRegisteredWordDictionaries registered({{"1", unicode}, {"2", ansi}, {"4", late}});
    EXPECT_EQ(spell->ReadAvailableMSWordCustom()->GetText(), unicode + "\r\n" + ansi + "\r\n");
    spell->WriteKeepDictionariesActive(true);
    spell->ReloadDictionaries();
    auto known = [&] {
        std::string out;
        for (const char* w : {"Zelvarith", "Quoxbr\xe4u", "Plimvok", "Drevnak"})
            if (spell->WordAcceptable(w))
                out += std::string(out.empty() ? "" : " ") + w;
        return out;
    };
    ASSERT_EQ(known(), "") << "none is in use before it is switched on";

    bool ran = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TCustomDictionariesDialog&>(f);
        TSpellCheckList& list = *d.CustomDictionaries;
        ran = true;
        auto row = [&](const std::string& caption) {
            for (int i = 0; i < list.Count(); ++i)
                if (list.Caption(i) == caption)
                    return i;
            return -1;
        };
        const int first = row("custom.dic"), second = row("old.dic");
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        EXPECT_EQ(row("late.dic"), -1);
        auto box = [&](int i) {
            const RECT bounds = ItemRect(list, i, LVIR_BOUNDS), caption = ItemRect(list, i, LVIR_LABEL);
            return POINT{(bounds.left + caption.left) / 2, (caption.top + caption.bottom) / 2};
        };
        struct Step {
            int row;
            bool checked;
            const char* known;
        } steps[] = {
            {first, true, "Zelvarith Quoxbr\xe4u"},
            {second, true, "Zelvarith Quoxbr\xe4u Plimvok"},
            {first, false, "Plimvok"},
        };
        for (const Step& s : steps) {
            PostClick(list, box(s.row));
            EXPECT_TRUE(PumpUntil([&] { return list.Checked(s.row) == s.checked; })) << s.known;
            EXPECT_EQ(known(), s.known);
        }
        TBitmap shot;
        CaptureClient(d, shot);
        SavePng(shot, TestOutputFolder("spell") + "\\dictionaries_word_processor.png");
        d.SetModalResult(mrOk);
    });
    spell->SetupCustomDictionaries();
    ASSERT_TRUE(ran);
    EXPECT_EQ(spell->Configuration().MSWordCustomDictionaries.GetText(), ansi + "\r\n");
    spell->WriteKeepDictionariesActive(false);
}

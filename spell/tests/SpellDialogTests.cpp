// The spell dialog over a real edit control, driven by button clicks while the check runs, and
// the dialog's states for words without suggestions, doubled words and hidden commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "framework/ui/Application.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "spell/OrthosSpell.h"
#include "spell/CustomDictionariesDialog.h"
#include "spell/NewCustomDictionaryDialog.h"
#include "spell/SpellCheckConfigDialog.h"
#include "framework/core/SysUtils.h"
#include "spell/SpellDialog.h"
#include "spell/SpellUtils.h"
#include "spell/WinApiControlParser.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Registry.h"
#include "framework/core/tests/GivenMonitors.h"
#include "framework/core/tests/PublishedChecks.h"
#include "spell/CustomDictionaryEditDialog.h"
#include "spell/tests/SpellTestSupport.h"

namespace {

std::function<void()> gTick;
void CALLBACK TickProc(HWND, UINT, UINT_PTR, DWORD) {
    if (gTick)
        gTick();
}

std::string EditText(HWND h) {
    int n = GetWindowTextLengthA(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

void Click(TWinControl* b) {
    SendMessageA(b->Handle(), BM_CLICK, 0, 0);
}

class SpellDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dict = BuildDictionaryFolder();
        haveDictionary = HaveBuildDictionary();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 500, 200);
        form->Show();
        edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 5, 5,
                               400, 100, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, dict, tmp);
    }
    void TearDown() override {
        gTick = nullptr;
        delete form; // frees the checker and its dialog
        UiTest::TearDown();
    }
    // Runs a whole check of the edit control; Step is called every few milliseconds with the
    // dialog while the check waits for an answer, and answers by clicking.
    void RunCheck(const std::function<void(TSpellDialog&)>& Step, TCheckType Type = ctAll) {
        int ticks = 0;
        gTick = [&] {
            if (++ticks > 400) { // about 8 s: give up rather than hang the run
                spell->StopCheck(true);
                return;
            }
            TSpellDialog* d = spell->SpellDialog();
            if (d && d->Showing() && spell->Checking())
                Step(*d);
        };
        UINT_PTR timer = SetTimer(nullptr, 0, 20, TickProc);
        spell->CheckWinControl(edit, Type);
        KillTimer(nullptr, timer);
        gTick = nullptr;
        ASSERT_LE(ticks, 400) << "the check did not finish";
    }
    // Runs a check in which Step sees each prompt once, when the dialog first shows its word;
    // the words shown are kept in Shown, in order.
    void RunPerWord(std::vector<std::string>& Shown,
                    const std::function<void(TSpellDialog&, const std::string&)>& Step) {
        RunCheck([&](TSpellDialog& d) {
            std::string word = d.NotFoundEdit->Text();
            if (!Shown.empty() && Shown.back() == word)
                return; // still the same prompt
            Shown.push_back(word);
            Step(d, word);
        });
    }

    // The checker's four dialogs, each set up by the checker as it sets up one it shows.
    struct TFourDialogs {
        explicit TFourDialogs(TOrthosSpell3* Spell)
            : Spelling(Spell), Options(Spell), List(Spell), Edit(Spell) {
            Spell->SetupDialogControl(&Spelling, nullptr);
            Spell->SetupDialogControl(&Options, nullptr);
            Spell->SetupDialogControl(&List, nullptr);
            Spell->SetupDialogControl(&Edit, &Spell->InternalDictionary());
        }
        TSpellDialog Spelling;
        TSpellCheckConfigDialog Options;
        TCustomDictionariesDialog List;
        TCustomDictionaryEditDialog Edit;
    };

    TempFolder tmp;
    std::string dict;
    bool haveDictionary = false;
    TForm* form = nullptr;
    HWND edit = nullptr;
    TOrthosSpell3* spell = nullptr;
    std::string newName;
};

} // namespace

TEST_F(SpellDialogTest, ClicksChangeIgnoreAndChangeAllWords) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    SetWindowTextA(edit, "This sentense has a tpyo, a speling slip and another speling slip.");
    std::vector<std::string> shown;
    bool shot = false;
    RunPerWord(shown, [&](TSpellDialog& d, const std::string& word) {
        EXPECT_EQ(d.Caption(), spell->GetString(lsSpelling));
        EXPECT_EQ(d.NotFoundText->Caption(), spell->GetString(lsDlgNotFound));
        EXPECT_EQ(d.CancelButton->Caption(), spell->GetString(lsDlgCancel));
        if (word == "sentense") {
            if (!shot) {
                shot = true;
                TBitmap bmp;
                CaptureClient(d, bmp);
                auto dir = std::filesystem::path(ProgramFolder()).parent_path() / "test-output" / "spell";
                std::filesystem::create_directories(dir);
                SavePng(bmp, (dir / "spell_dialog.png").string());
            }
            EXPECT_GE(d.SuggestionsListbox->Items().IndexOf("sentence"), 0);
            d.ReplaceWithEdit->SetText("sentence");
            Click(d.ChangeButton);
        } else if (word == "tpyo") {
            Click(d.IgnoreButton);
        } else if (word == "speling") {
            d.ReplaceWithEdit->SetText("spelling");
            Click(d.ChangeAllButton);
        } else {
            ADD_FAILURE() << "unexpected prompt " << word;
            Click(d.CancelButton);
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"sentense", "tpyo", "speling"}));
    EXPECT_EQ(EditText(edit), "This sentence has a tpyo, a spelling slip and another spelling slip.");
    EXPECT_FALSE(spell->Cancelled());
    // The end message, from the language strings, through the box seam.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, spell->GetString(lsEndMessage));
    EXPECT_EQ(spell->SpellDialog(), nullptr);
}

// At a word it stops at, the checker puts the main dictionary that knew most words first; the
// dialog, which makes its suggestions from that order when it is told the word, is told after it.
TEST_F(SpellDialogTest, TheDialogIsToldTheWordOnceTheDictionariesAreReordered) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    spell->ConfigDefaultMain.Clear();
    spell->ConfigDefaultMain.Add("American.wdm");
    spell->ConfigDefaultMain.Add("KivraAdd.wdm");
    SetWindowTextA(edit, "Orvalent Zel Orvalenlite Orvalent Zel Orvalenlite qwzxq");
    std::string firstWhenTold;
    spell->OnSpellDialogShow = [&](TObject*) {
        TSpellDialog* d = spell->SpellDialog();
        if (!d)
            return;
        const TWordPromptEvent Own = d->DialogControl->OnPromptWord;
        d->DialogControl->OnPromptWord = [&, Own](TObject* s, const std::string& w, bool r) {
            if (firstWhenTold.empty())
                firstWhenTold = spell->MainDictionary(0)->GetFilename();
            Own(s, w, r);
        };
    };
    std::vector<std::string> shown;
    RunPerWord(shown, [&](TSpellDialog& d, const std::string&) { Click(d.CancelButton); });
    EXPECT_EQ(shown, std::vector<std::string>{"qwzxq"});
    EXPECT_NE(firstWhenTold.find("KivraAdd"), std::string::npos) << firstWhenTold;
}

TEST_F(SpellDialogTest, WordWithoutSuggestionsAndCancel) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    SetWindowTextA(edit, "A qqxzqjv here and a tset there.");
    std::vector<std::string> shown;
    RunPerWord(shown, [&](TSpellDialog& d, const std::string&) {
        EXPECT_EQ(d.SuggestionsListbox->Items().Count(), 1);
        EXPECT_EQ(d.SuggestionsListbox->Items()[0], spell->GetString(lsMnNoSuggestions));
        EXPECT_FALSE(d.SuggestionsListbox->Enabled());
        EXPECT_EQ(d.ReplaceWithEdit->Text(), "");
        EXPECT_FALSE(d.ChangeButton->Enabled());
        EXPECT_FALSE(d.ChangeAllButton->Enabled());
        EXPECT_FALSE(d.AutoCorrectButton->Enabled());
        EXPECT_TRUE(d.AddButton->Enabled());
        Click(d.CancelButton);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"qqxzqjv"}));
    EXPECT_TRUE(spell->Cancelled());
    EXPECT_EQ(EditText(edit), "A qqxzqjv here and a tset there.");
    EXPECT_TRUE(Boxes.empty()); // no end message after a cancel
}

TEST_F(SpellDialogTest, ReturningToTheDialogKeepsTheControlsOfTheShownWord) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    struct Case {
        const char* text;
        const char* shown;
        bool doubled;
    };
    // A word without suggestions (an enabled Change would replace it with nothing) and a doubled
    // word (only Ignore and Change answer it).
    const Case cases[] = {{"A qqxzqjv here.", "qqxzqjv", false}, {"It is the the end.", "the the", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetWindowTextA(edit, c.text);
        int returns = 0;
        // Between prompts, as when the user clicks into the document and back: the check
        // resumes and shows the same word again.
        RunCheck([&](TSpellDialog& d) {
            if (returns++ > 0)
                return;
            SendMessageA(d.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
            SendMessageA(d.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
            EXPECT_EQ(d.NotFoundEdit->Text(), c.shown);
            EXPECT_EQ(d.RepeatedMode(), c.doubled);
            EXPECT_TRUE(d.IgnoreButton->Enabled());
            EXPECT_EQ(d.ChangeButton->Enabled(), c.doubled);
            EXPECT_FALSE(d.ChangeAllButton->Enabled());
            EXPECT_FALSE(d.AutoCorrectButton->Enabled());
            EXPECT_EQ(d.IgnoreAllButton->Enabled(), !c.doubled);
            EXPECT_EQ(d.AddButton->Enabled(), !c.doubled);
            TBitmap bmp;
            CaptureClient(d, bmp);
            auto dir = std::filesystem::path(ProgramFolder()).parent_path() / "test-output" / "spell";
            std::filesystem::create_directories(dir);
            SavePng(bmp,
                    (dir / (c.doubled ? "spell_dialog_back_doubled.png" : "spell_dialog_back.png")).string());
            Click(d.CancelButton);
        });
        EXPECT_EQ(EditText(edit), c.text);
    }
}

TEST_F(SpellDialogTest, DoubledWordIsDeletedByChange) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    SetWindowTextA(edit, "It is the the end.");
    spell->EndMessageWordCount = true;
    int prompts = 0;
    RunCheck([&](TSpellDialog& d) {
        if (prompts++ > 0)
            return;
        EXPECT_TRUE(d.RepeatedMode());
        EXPECT_EQ(d.NotFoundText->Caption(), spell->GetString(lsDlgRepeatedWord));
        EXPECT_EQ(d.ReplaceWithEdit->Text(), "the");
        EXPECT_TRUE(d.IgnoreButton->Enabled());
        EXPECT_TRUE(d.ChangeButton->Enabled());
        EXPECT_FALSE(d.IgnoreAllButton->Enabled());
        EXPECT_FALSE(d.AddButton->Enabled());
        Click(d.ChangeButton);
    });
    EXPECT_EQ(EditText(edit), "It is the end.");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              spell->GetString(lsEndMessage) + "\r\n\r\n" + spell->GetString(lsWordsChecked) + " 5");
}

TEST_F(SpellDialogTest, HiddenCommandsAndNoUserDictionary) {
    spell->ConfigDefaultActiveCustom = "";
    spell->CommandsVisible &= ~SpellCommandBit(sdcOptions);
    spell->HelpCtxSpellDialog = 0;
    TSpellDialog d(spell);
    spell->SetupDialogControl(&d, nullptr);
    EXPECT_EQ(d.UndoButton->Top(), d.OptionsButton->Top());
    EXPECT_FALSE(d.OptionsButton->Visible());
    EXPECT_FALSE(d.HelpButton->Visible()); // no help context, though its bit is visible
    d.DialogControl->FirePromptWord("wrod", false);
    EXPECT_FALSE(d.AddButton->Enabled());
    EXPECT_FALSE(d.AutoCorrectButton->Enabled());
    EXPECT_EQ(d.NotFoundEdit->Text(), "wrod");
    // A bridge without a checker answers nothing.
    TConfigurationDialogCtrl lone(nullptr);
    EXPECT_EQ(lone.GetString(lsDlgOK), "");
    EXPECT_EQ(lone.ReadCommandsVisible(), 0u);
    EXPECT_TRUE(lone.ReadUseExcludeWords());
}

// The Help button of each of the four dialogs asks the application's help for the dialog's own
// context number.
TEST_F(SpellDialogTest, HelpButtonsShowTheirDialogsHelpContexts) {
    spell->HelpCtxSpellDialog = 11;
    spell->HelpCtxConfigDialog = 12;
    spell->HelpCtxDictionariesDialog = 13;
    spell->HelpCtxDictionaryEditDialog = 14;
    std::vector<std::pair<WORD, ULONG_PTR>> Asked;
    Application->OnHelp = [&](WORD Command, ULONG_PTR Data, bool& CallHelp) {
        Asked.push_back({Command, Data});
        CallHelp = false;
        return true;
    };
    TFourDialogs Dialogs(spell);
    auto& [Spelling, Options, List, Edit] = Dialogs;
    ExpectBoundByName(Options, Options.HelpButton->OnClick, "HelpButtonClick");
    ExpectBoundByName(List, List.HelpButton->OnClick, "HelpButtonClick");
    ExpectBoundByName(Edit, Edit.HelpButton->OnClick, "HelpButtonClick");
    for (TButton* Help : {Spelling.HelpButton, Options.HelpButton, List.HelpButton, Edit.HelpButton}) {
        EXPECT_TRUE(Help->Visible() && Help->Enabled()) << Help->Owner()->ClassName();
        Help->Click();
    }
    Application->OnHelp = nullptr;
    EXPECT_EQ(Asked, (std::vector<std::pair<WORD, ULONG_PTR>>{
                         {HELP_CONTEXT, 11}, {HELP_CONTEXT, 12}, {HELP_CONTEXT, 13}, {HELP_CONTEXT, 14}}));
    // With no one to answer and no help file, the request says it was not shown.
    EXPECT_FALSE(Application->HelpContext(11));
}

// The topics of the checker's dialogs are looked up in the checker's help file when it names one,
// and in the program's when it does not; the program's file is its own again afterwards.
TEST_F(SpellDialogTest, HelpButtonsLookInTheCheckersHelpFile) {
    spell->HelpCtxSpellDialog = 11;
    spell->HelpCtxConfigDialog = 12;
    std::vector<std::string> Files;
    Application->HelpFile = "zel.hlp";
    Application->OnHelp = [&](WORD, ULONG_PTR, bool& CallHelp) {
        Files.push_back(Application->HelpFile);
        CallHelp = false;
        return true;
    };
    TFourDialogs Dialogs(spell);
    for (const char* File : {"C:\\Orthos\\orthos.hlp", ""}) {
        spell->HelpFile = File;
        Dialogs.Spelling.HelpButton->Click();
        Dialogs.Options.HelpButton->Click();
        EXPECT_EQ(Application->HelpFile, "zel.hlp");
    }
    Application->OnHelp = nullptr;
    Application->HelpFile.clear();
    EXPECT_EQ(Files, (std::vector<std::string>{"C:\\Orthos\\orthos.hlp", "C:\\Orthos\\orthos.hlp", "zel.hlp",
                                               "zel.hlp"}));
}

TEST_F(SpellDialogTest, TheFormsComponentsAreFoundByTheirNames) {
    TSpellDialog d(spell);
    const std::pair<const char*, TComponent*> Named[] = {{"NotFoundEdit", d.NotFoundEdit},
                                                         {"NotFoundText", d.NotFoundText},
                                                         {"ReplaceWithText", d.ReplaceWithText},
                                                         {"ReplaceWithEdit", d.ReplaceWithEdit},
                                                         {"SuggestionsListbox", d.SuggestionsListbox},
                                                         {"SuggestionsText", d.SuggestionsText},
                                                         {"UndoButton", d.UndoButton},
                                                         {"OptionsButton", d.OptionsButton},
                                                         {"IgnoreAllButton", d.IgnoreAllButton},
                                                         {"IgnoreButton", d.IgnoreButton},
                                                         {"ChangeAllButton", d.ChangeAllButton},
                                                         {"ChangeButton", d.ChangeButton},
                                                         {"AddButton", d.AddButton},
                                                         {"AutoCorrectButton", d.AutoCorrectButton},
                                                         {"HelpButton", d.HelpButton},
                                                         {"CancelButton", d.CancelButton},
                                                         {"DialogControl", d.DialogControl}};
    for (const auto& [Name, Field] : Named)
        EXPECT_EQ(d.FindComponent(Name), Field) << Name;
    // A handler found by name does the work of the button it belongs to.
    spell->SetupDialogControl(&d, nullptr);
    d.DialogControl->FirePromptWord("wrod", false);
    auto* Edit = dynamic_cast<TEdit*>(d.FindComponent("NotFoundEdit"));
    ASSERT_NE(Edit, nullptr);
    TMethod Copy = d.PublishedMethod("NotFoundEditDblClick");
    ASSERT_TRUE(Copy);
    Copy(&d);
    EXPECT_EQ(dynamic_cast<TEdit*>(d.FindComponent("ReplaceWithEdit"))->Text(), "wrod");
    EXPECT_EQ(PropTypeName(GetPropInfo(spell, "OnCreateSpellDialog")), "TCustomSpellDialogEvent");
}

TEST_F(SpellDialogTest, SelectionQuestionUsesTheLanguageStrings) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    spell->UILanguage = ltGerman;
    SetWindowTextA(edit, "good words only here");
    SendMessageA(edit, EM_SETSEL, 0, 4);
    BoxAnswer = IDNO;
    RunCheck([](TSpellDialog&) {}, ctSmart);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes[0].Text, GetString(lsEndSelectionMessage, ltGerman));
    EXPECT_EQ(Boxes[0].Caption, GetString(lsSpelling, ltGerman));
    EXPECT_NE(Boxes[0].Text, GetString(lsEndSelectionMessage, ltEnglish));
}

namespace {

const char* const kEditorKey = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Dictionary";

std::string RegValue(const std::string& id, const std::string& name) {
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(std::string("\\") + kEditorKey + "\\" + id) || !reg.ValueExists(name))
        return "<absent>";
    return reg.ReadString(name);
}

void UseEditorKey(TOrthosSpell3& spell, const std::string& id, const std::string& dict) {
    spell.ConfigStorage = TConfigStorage::csRegistry;
    spell.ConfigRegistryKey = kEditorKey;
    spell.ConfigID = id;
    spell.ConfigDictionaryDir.Clear();
    spell.ConfigDictionaryDir.Add(dict);
    spell.ConfigDefaultActiveCustom = "";
}

} // namespace

TEST_F(SpellDialogTest, OptionsDialogWritesTheValueNamesAndReadsThemBack) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    std::string id = "DialogTest" + std::to_string(GetCurrentProcessId());
    TRegistry().DeleteKey(std::string("\\") + kEditorKey + "\\" + id);
    UseEditorKey(*spell, id, dict);
    bool ran = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
        ran = true;
        EXPECT_EQ(d.Caption(), spell->GetString(lsSpellingOptions));
        // Four options offered: six boxes hidden and their room given back.
        EXPECT_EQ(d.ClientHeight(), 397 - 6 * 16);
        EXPECT_EQ(d.Option[0]->Caption(), spell->GetString(lsIgnoreUpcase));
        EXPECT_EQ(d.Option[3]->Caption(), spell->GetString(lsRepeated));
        EXPECT_FALSE(d.Option[4]->Visible());
        EXPECT_FALSE(d.Option[0]->Checked());
        EXPECT_TRUE(d.Option[3]->Checked());
        EXPECT_TRUE(d.ResetButton->Enabled());
        Click(d.Option[0]); // ignore upper case on
        Click(d.Option[3]); // repeated words off
        int american = -1, kivra = -1;
        for (int i = 0; i < d.MainDictionaries->Count(); ++i) {
            if (d.MainDictionaries->SubItem(i) == "American.wdm")
                american = i;
            if (d.MainDictionaries->SubItem(i) == "KivraAdd.wdm")
                kivra = i;
        }
        ASSERT_GE(american, 0);
        ASSERT_GE(kivra, 0);
        EXPECT_TRUE(d.MainDictionaries->Checked(american));
        EXPECT_NE(d.MainDictionaries->Caption(american), "???");
        d.MainDictionaries->SetChecked(kivra, true);
        d.MainDictionaries->SetChecked(american, false);
        Click(d.OK);
    });
    spell->Setup();
    SetModalHook(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(RegValue(id, "_FirstRun"), "+");
    EXPECT_EQ(RegValue(id, "_soUpcase"), "+");
    EXPECT_EQ(RegValue(id, "_soRepeated"), "-");
    EXPECT_EQ(RegValue(id, "_soLiveSpelling"), "+");
    EXPECT_EQ(RegValue(id, "_Main_count"), "1");
    EXPECT_EQ(RegValue(id, "_Main_0"), "KivraAdd.wdm");

    // A second checker reads them back and shows them.
    auto* again = new TOrthosSpell3(form);
    UseEditorKey(*again, id, dict);
    again->CommandsEnabled &= ~SpellCommandBit(sdcResetDefaults);
    ran = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
        ran = true;
        EXPECT_TRUE(d.Option[0]->Checked());
        EXPECT_FALSE(d.Option[3]->Checked());
        for (int i = 0; i < d.MainDictionaries->Count(); ++i)
            EXPECT_EQ(d.MainDictionaries->Checked(i), d.MainDictionaries->SubItem(i) == "KivraAdd.wdm")
                << d.MainDictionaries->SubItem(i);
        // Shown, the reset button can be pressed, whatever the enabled commands say.
        EXPECT_TRUE(d.ResetButton->Visible());
        EXPECT_TRUE(d.ResetButton->Enabled());
        f.SetModalResult(mrOk);
    });
    again->Setup();
    SetModalHook(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(again->Configuration().ReadSpellOptions() & SpellOptionBit(soUpcase), SpellOptionBit(soUpcase));
    TRegistry().DeleteKey(std::string("\\") + kEditorKey + "\\" + id);
}

TEST_F(SpellDialogTest, UserDictionariesDialogSwitchesRenamesCreatesAndDeletes) {
    for (const char* n : {"alpha.wdu", "beta.wdu"}) {
        TCustomDictionary d;
        d.WriteFilename(tmp.File(n));
        d.SaveAs(tmp.File(n));
    }
    spell->ConfigDictionaryDir.Clear();
    spell->ConfigDictionaryDir.Add(tmp.Path());
    spell->ConfigDefaultActiveCustom = "alpha.wdu";
    BoxAnswer = IDYES;
    bool ran = false;
    SetModalHook([&](TCustomForm& f) {
        if (auto* ask = dynamic_cast<TNewCustomDictionary*>(&f)) {
            EXPECT_EQ(ask->Caption(), spell->GetString(lsNewCustomTitle));
            ask->NameEdit->SetText(newName);
            Click(ask->OKButton);
            return;
        }
        auto& d = dynamic_cast<TCustomDictionariesDialog&>(f);
        ran = true;
        TSpellCheckList& list = *d.CustomDictionaries;
        auto row = [&](const std::string& caption) {
            for (int i = 0; i < list.Count(); ++i)
                if (list.Caption(i) == caption)
                    return i;
            return -1;
        };
        ASSERT_EQ(list.Count(), 2);
        EXPECT_TRUE(list.Checked(row("alpha.wdu")));
        EXPECT_FALSE(list.Checked(row("beta.wdu")));
        EXPECT_FALSE(d.DeleteButton->Enabled());
        // Rebuilding the list frees the rows of the old one.
        d.PopulateList();
        d.PopulateList();
        EXPECT_EQ(d.EntryCount(), 2u);

        list.SetChecked(row("beta.wdu"), true);
        EXPECT_GE(spell->Configuration().CustomDictionaries.IndexOf("beta.wdu"), 0);

        bool accept = false;
        list.OnEdited(&list, row("beta.wdu"), "gamma", accept);
        EXPECT_TRUE(accept);
        EXPECT_TRUE(FileExists(tmp.File("gamma.wdu")));
        EXPECT_FALSE(FileExists(tmp.File("beta.wdu")));
        EXPECT_GE(spell->Configuration().CustomDictionaries.IndexOf("gamma.wdu"), 0);
        // The list view shows an accepted edit as typed; the same row renamed again renames
        // the file again.
        list.SetItemCaption(row("beta.wdu"), "gamma");
        accept = false;
        list.OnEdited(&list, row("gamma"), "epsilon", accept);
        EXPECT_TRUE(accept);
        EXPECT_TRUE(FileExists(tmp.File("epsilon.wdu")));
        EXPECT_FALSE(FileExists(tmp.File("gamma.wdu")));
        EXPECT_GE(spell->Configuration().CustomDictionaries.IndexOf("epsilon.wdu"), 0);
        EXPECT_EQ(spell->Configuration().CustomDictionaries.IndexOf("gamma.wdu"), -1);

        newName = "alpha"; // already listed: only selected
        Click(d.NewButton);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Selected(), row("alpha.wdu"));
        newName = "delta.txt";
        Click(d.NewButton);
        EXPECT_TRUE(FileExists(tmp.File("delta.wdu")));
        ASSERT_GE(row("delta.wdu"), 0);
        EXPECT_EQ(list.Selected(), row("delta.wdu"));
        EXPECT_EQ(d.EntryCount(), static_cast<size_t>(list.Count()));

        EXPECT_TRUE(d.DeleteButton->Enabled());
        Click(d.DeleteButton);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, spell->GetString(lsRemoveCustomDict));
        EXPECT_EQ(Boxes[0].Caption, spell->GetString(lsConfirmation));
        EXPECT_FALSE(FileExists(tmp.File("delta.wdu")));
        EXPECT_EQ(row("delta.wdu"), -1);
        Click(d.OK);
    });
    spell->SetupCustomDictionaries();
    SetModalHook(nullptr);
    EXPECT_TRUE(ran);
}

namespace {

std::vector<std::string> Captions(TMenuItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->Count(); ++i)
        out.push_back(parent->Items(i)->Caption());
    return out;
}

TMenuItem* FindItem(TMenuItem* parent, const std::string& caption) {
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Caption() == caption)
            return parent->Items(i);
    return nullptr;
}

} // namespace

TEST_F(SpellDialogTest, PopupMenuOffersSuggestionsAndAnswers) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    const TSpellPopupOptions all = 0xFF;
    std::vector<std::string> top;
    spell->OnPopupDoMenu = [&](TObject*, TPopupMenu* menu, int, int, int& action, std::string& word) {
        top = Captions(menu->Items());
        if (FindItem(menu->Items(), "spelling")) {
            action = spReplace;
            word = "spelling";
        } else {
            action = spAdd;
        }
    };
    std::string word = "speling";
    EXPECT_EQ(spell->ShowPopupMenu(form, all, 10, 10, word), spReplace);
    EXPECT_EQ(word, "spelling");
    ASSERT_FALSE(top.empty());
    EXPECT_NE(std::find(top.begin(), top.end(), spell->GetString(lsMnChangeAll)), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), spell->GetString(lsMnAutoCorrect)), top.end());
    EXPECT_EQ(top.back(), spell->GetString(lsMnSpelling));

    // No suggestions: one disabled entry and no submenus; Add stores the word.
    bool disabledFirst = false;
    spell->OnPopupDoMenu = [&](TObject*, TPopupMenu* menu, int, int, int& action, std::string&) {
        top = Captions(menu->Items());
        disabledFirst = !menu->Items()->Items(0)->Enabled();
        action = spAdd;
    };
    word = "qqxzqjv";
    EXPECT_EQ(spell->ShowPopupMenu(form, all, 10, 10, word), spAdd);
    EXPECT_EQ(top.front(), spell->GetString(lsMnNoSuggestions));
    EXPECT_TRUE(disabledFirst);
    EXPECT_EQ(std::find(top.begin(), top.end(), spell->GetString(lsMnChangeAll)), top.end());
    TCustomDictionary user;
    user.WriteFilename(tmp.File("user.wdu"));
    EXPECT_TRUE(user.IgnoreExists("qqxzqjv"));

    // An empty word shows nothing.
    bool shown = false;
    spell->OnPopupDoMenu = [&](TObject*, TPopupMenu*, int, int, int&, std::string&) { shown = true; };
    word.clear();
    EXPECT_EQ(spell->ShowPopupMenu(form, all, 10, 10, word), spCancel);
    EXPECT_FALSE(shown);
}

TEST_F(SpellDialogTest, PopupMenuWithoutUserDictionary) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    spell->ConfigDefaultActiveCustom = "";
    std::vector<std::string> top;
    bool addEnabled = true;
    spell->OnPopupDoMenu = [&](TObject*, TPopupMenu* menu, int, int, int&, std::string&) {
        top = Captions(menu->Items());
        if (TMenuItem* add = FindItem(menu->Items(), spell->GetString(lsMnAdd)))
            addEnabled = add->Enabled();
    };
    std::string word = "speling";
    EXPECT_EQ(spell->ShowPopupMenu(form, 0xFF, 10, 10, word), spCancel);
    EXPECT_EQ(word, "speling");
    EXPECT_FALSE(addEnabled);
    EXPECT_EQ(std::find(top.begin(), top.end(), spell->GetString(lsMnAutoCorrect)), top.end());
}

TEST_F(SpellDialogTest, BrowseRowAddsAFolderAndNeverStaysChecked) {
    TempFolder extra;
    {
        std::vector<uint8_t> wdm = TinyWdm{}.Build();
        WriteBytes(extra.File("Tiny.wdm"), wdm);
    }
    spell->ConfigDictionaryDir.Clear();
    spell->ConfigDictionaryDir.Add(tmp.Path());
    spell->ConfigDefaultMain.Clear();
    int browsed = 0;
    spell->OnShowAddDictionaryDir = [&](TObject*, TComponent*) {
        ++browsed;
        spell->Configuration().ReadNewDictionaryPaths().Add(extra.Path());
    };
    bool ran = false;
    SetModalHook([&](TCustomForm& f) {
        auto& d = dynamic_cast<TSpellCheckConfigDialog&>(f);
        ran = true;
        TSpellCheckList& list = *d.MainDictionaries;
        ASSERT_EQ(list.Count(), 1); // only the browse row
        EXPECT_EQ(list.Caption(0), spell->GetString(lsDlgBrowseForMain));
        list.SetChecked(0, true);
        EXPECT_FALSE(list.Checked(0));
        Application->ProcessMessages();
        EXPECT_EQ(browsed, 1);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.SubItem(0), "Tiny.wdm");
        EXPECT_FALSE(list.Checked(0));
        EXPECT_EQ(list.Caption(1), spell->GetString(lsDlgBrowseForMain));
        list.SetChecked(0, true);
        EXPECT_EQ(spell->Configuration().MainDictionaries.GetText(), "Tiny.wdm\r\n");
        f.SetModalResult(mrOk);
    });
    spell->Setup();
    SetModalHook(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(SpellDialogTest, EditingWhileTheDialogIsInactiveResumesFromTheCaret) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    SetWindowTextA(edit, "A sentense and a tpyo.");
    std::vector<std::string> shown;
    RunPerWord(shown, [&](TSpellDialog& d, const std::string& word) {
        if (word == "sentense") {
            SendMessageA(d.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
            EXPECT_TRUE(d.Deactivated());
            EXPECT_FALSE(d.IgnoreButton->Enabled());
            // The user mends the word in the document, with the caret at the start.
            SetWindowTextA(edit, "A sentence and a tpyo.");
            SendMessageA(edit, EM_SETSEL, 0, 0);
            SendMessageA(d.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
            return;
        }
        EXPECT_FALSE(d.Deactivated());
        EXPECT_TRUE(d.IgnoreButton->Enabled());
        Click(d.IgnoreButton);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"sentense", "tpyo"}));
    EXPECT_EQ(EditText(edit), "A sentence and a tpyo.");
}

namespace {

RECT WindowRect(TWinControl& w) {
    RECT r{};
    GetWindowRect(w.Handle(), &r);
    return r;
}

} // namespace

TEST_F(SpellDialogTest, DialogPlacementFollowsTheInitialPosition) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    TWinAPIControlParser probe;
    probe.Initialize(edit);
    RECT control{};
    probe.GetControlScreenPosition(control);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        TSpellDialogInitialPos pos;
        int storedX, storedY; // the configuration's last position before the check
        bool remembers;       // the position is stored again at the end
    } cases[] = {
        {"screen centre", ipScreenCenter, -1, -1, false},
        {"below the control", ipAvoidControl, -1, -1, false},
        {"by the program", ipUserDefined, -1, -1, false},
        {"last position", ipLastUserPos, 120, 130, true},
        {"no last position yet", ipLastUserPos, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit, "One tpyo here.");
        spell->DialogInitialPos = c.pos;
        spell->DialogSelectionAvoid = saNone;
        spell->Configuration().WriteDialogX(c.storedX);
        spell->Configuration().WriteDialogY(c.storedY);
        int positioned = 0;
        spell->OnPositionDialog = [&](TObject*) {
            ++positioned;
            spell->SpellForm()->SetBounds(33, 44, spell->SpellForm()->Width(), spell->SpellForm()->Height());
        };
        RECT at{};
        RunCheck([&](TSpellDialog& d) {
            at = WindowRect(d);
            Click(d.CancelButton);
        });
        const int w = at.right - at.left, h = at.bottom - at.top;
        switch (c.pos) {
        case ipScreenCenter:
            EXPECT_NEAR(at.left, (screenW - w) / 2, 2);
            EXPECT_NEAR(at.top, (screenH - h) / 2, 2);
            break;
        case ipUserDefined:
            EXPECT_EQ(positioned, 1);
            EXPECT_EQ(at.left, 33);
            EXPECT_EQ(at.top, 44);
            break;
        case ipLastUserPos:
            if (c.storedX != -1) {
                EXPECT_EQ(at.left, c.storedX);
                EXPECT_EQ(at.top, c.storedY);
                break;
            }
            [[fallthrough]];
        default:
            EXPECT_EQ(at.left, control.left);
            EXPECT_EQ(at.top, control.bottom);
            break;
        }
        if (c.pos != ipUserDefined) {
            EXPECT_EQ(positioned, 0);
        }
        EXPECT_EQ(spell->Configuration().ReadDialogX(), c.remembers ? at.left : c.storedX);
        EXPECT_EQ(spell->Configuration().ReadDialogY(), c.remembers ? at.top : c.storedY);
    }
}

// A second monitor left of the primary, taller, its task bar at its foot: a place stored there is
// kept while the dialog stands whole on that monitor's work area, and counts as none where it does
// not.
TEST_F(SpellDialogTest, AStoredPlaceOnASecondMonitorIsKept) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    RECT primary{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0);
    GivenMonitors two({primary, {-1280, 0, 0, 984}});
    TWinAPIControlParser probe;
    probe.Initialize(edit);
    RECT control{};
    probe.GetControlScreenPosition(control);
    struct Case {
        int storedX, storedY;
        POINT want;
    } cases[] = {{-900, 100, {-900, 100}}, {-900, 970, {control.left, control.bottom}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedY);
        SetWindowTextA(edit, "One tpyo here.");
        spell->DialogInitialPos = ipLastUserPos;
        spell->DialogSelectionAvoid = saNone;
        spell->Configuration().WriteDialogX(c.storedX);
        spell->Configuration().WriteDialogY(c.storedY);
        RECT at{};
        RunCheck([&](TSpellDialog& d) {
            at = WindowRect(d);
            Click(d.CancelButton);
        });
        EXPECT_EQ(at.left, c.want.x);
        EXPECT_EQ(at.top, c.want.y);
    }
}

TEST_F(SpellDialogTest, DialogKeepsClearOfTheWordShown) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    // The program puts the dialog right over the text; the avoidance rule decides what follows.
    struct Case {
        TSpellDialogAvoidPos avoid;
        bool overlaps;
        bool besideSelection; // left edge at the word, top edge under it
    } cases[] = {
        {saNone, true, false},
        {saAvoid, false, true},
        {saAvoidUpDown, false, false},
        {saMove, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.avoid));
        SetWindowTextA(edit, "Some tpyo.");
        spell->DialogInitialPos = ipUserDefined;
        spell->DialogSelectionAvoid = c.avoid;
        spell->OnPositionDialog = [&](TObject*) {
            RECT e{};
            GetWindowRect(edit, &e);
            spell->SpellForm()->SetBounds(e.left, e.top, spell->SpellForm()->Width(),
                                          spell->SpellForm()->Height());
        };
        RECT at{}, sel{};
        RunCheck([&](TSpellDialog& d) {
            TWinAPIControlParser probe;
            probe.Initialize(edit);
            probe.GetSelectionScreenPosition(sel);
            at = WindowRect(d);
            Click(d.CancelButton);
        });
        RECT overlap{};
        EXPECT_EQ(IntersectRect(&overlap, &at, &sel) != FALSE, c.overlaps);
        if (c.besideSelection) {
            EXPECT_EQ(at.left, sel.left);
            EXPECT_EQ(at.top, sel.bottom);
        }
    }
}

TEST_F(SpellDialogTest, ModalDialogRunsTheCheckFromItsOwnLoop) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "shown at once" : "shown at the first word");
        SetWindowTextA(edit, "A tpyo and a speling slip.");
        spell->DialogShowModal = true;
        spell->DialogShowImmediate = immediate;
        spell->EndMessage = emNever;
        std::vector<std::string> shown;
        bool modal = true;
        RunPerWord(shown, [&](TSpellDialog& d, const std::string& word) {
            modal = modal && d.ShowingModal();
            d.ReplaceWithEdit->SetText(word == "tpyo" ? "typo" : "spelling");
            Click(d.ChangeButton);
        });
        EXPECT_EQ(shown, (std::vector<std::string>{"tpyo", "speling"}));
        EXPECT_TRUE(modal);
        EXPECT_EQ(EditText(edit), "A typo and a spelling slip.");
        EXPECT_FALSE(spell->Checking());
        EXPECT_EQ(spell->SpellForm(), nullptr);
    }
    // Closed by its frame instead of an answer: the check ends as cancelled and nothing waits.
    SetWindowTextA(edit, "Another tpyo.");
    spell->DialogShowImmediate = false;
    RunCheck([&](TSpellDialog& d) { PostMessageA(d.Handle(), WM_CLOSE, 0, 0); });
    EXPECT_FALSE(spell->Checking());
    EXPECT_TRUE(spell->Cancelled());
    EXPECT_EQ(EditText(edit), "Another tpyo.");
}

TEST_F(SpellDialogTest, SuppliedDialogIsUsedAndHandedBack) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    SetWindowTextA(edit, "One tpyo, one speling.");
    TSpellDialog* mine = nullptr;
    std::vector<std::pair<TForm*, bool>> calls;
    spell->OnCreateSpellDialog = [&](TObject*, TForm*& f, bool create) {
        calls.emplace_back(f, create);
        if (create)
            f = mine = new TSpellDialog(form);
        else
            f->Release(); // the answer that ended the check may still run inside it
    };
    std::vector<std::string> shown;
    RunPerWord(shown, [&](TSpellDialog& d, const std::string&) {
        EXPECT_EQ(&d, mine);
        Click(d.IgnoreButton);
    });
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].second);
    EXPECT_EQ(calls[1].first, mine);
    EXPECT_FALSE(calls[1].second);
    EXPECT_EQ(spell->SpellForm(), nullptr);
}

// The bare checker hosts a dialog a program supplies: shown, told each word, its activation
// watched, the end message and its disposal, all through the base class. Supplying none leaves
// nobody to answer, and the check is cancelled rather than left waiting.
TEST_F(SpellDialogTest, TheBareCheckerHostsASuppliedDialog) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    auto* bare = new TOrthosSpell3Base(form);
    UseDictionaries(*bare, dict, tmp);
    TOrthosSpell3Base& host = *bare;
    host.UIType = suiDialog;
    host.EndMessage = emAlways;
    TSpellDialog* mine = nullptr;
    std::vector<std::string> events;
    bool supply = true;
    host.OnCreateSpellDialog = [&](TObject*, TForm*& f, bool create) {
        events.push_back(create ? "create" : "dispose");
        if (!create)
            f->Release();
        else if (supply)
            f = mine = new TSpellDialog(form);
    };
    host.OnSpellDialogShow = [&](TObject*) { events.push_back("show"); };
    host.OnSpellDialogHide = [&](TObject*) { events.push_back("hide"); };
    host.OnShowEndMessage = [&](TObject*) { events.push_back("end"); };
    // Only the handlers' own calls count here: the window manager may move the activation too.
    bool stepping = false;
    host.OnDialogDeactivate = [&](TObject*) {
        if (stepping)
            events.push_back("deactivate");
    };
    host.OnDialogActivate = [&](TObject*) {
        if (stepping)
            events.push_back("activate");
    };
    const std::string text = "One tpyo here.";
    SetWindowTextA(edit, text.c_str());
    std::vector<std::string> shown;
    int ticks = 0;
    gTick = [&] {
        if (++ticks > 400) {
            host.StopCheck(true);
            return;
        }
        auto* d = dynamic_cast<TSpellDialog*>(host.SpellForm());
        if (!d || !d->Showing() || !host.Checking() || !shown.empty())
            return;
        shown.push_back(d->NotFoundEdit->Text());
        EXPECT_EQ(d, mine);
        EXPECT_EQ(d->Caption(), host.GetString(lsSpelling));
        EXPECT_TRUE(host.BringDialogForward());
        // Leaving the dialog and coming back resumes at the same word (the first call settles
        // any leaving the window manager made before).
        host.Form_OnActivate(d);
        stepping = true;
        host.Form_OnDeactivate(d);
        host.Form_OnDeactivate(d);
        host.Form_OnActivate(d);
        stepping = false;
        EXPECT_EQ(d->NotFoundEdit->Text(), "tpyo");
        Click(d->IgnoreButton);
    };
    UINT_PTR timer = SetTimer(nullptr, 0, 20, TickProc);
    host.CheckWinControl(edit, ctAll);
    ASSERT_LE(ticks, 400) << "the check did not finish";
    EXPECT_EQ(shown, std::vector<std::string>{"tpyo"});
    EXPECT_FALSE(host.Cancelled());
    EXPECT_EQ(EditText(edit), text);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "deactivate", "activate", "end", "hide",
                                                "dispose"}));
    EXPECT_EQ(host.SpellForm(), nullptr);

    events.clear();
    supply = false;
    host.EndMessage = emExceptCancel;
    ticks = 0;
    host.CheckWinControl(edit, ctAll);
    KillTimer(nullptr, timer);
    gTick = nullptr;
    ASSERT_LE(ticks, 400) << "the check waited for an answer nobody gives";
    EXPECT_TRUE(host.Cancelled());
    EXPECT_FALSE(host.Checking());
    EXPECT_EQ(events, std::vector<std::string>{"create"});
    EXPECT_EQ(EditText(edit), text);
}

TEST_F(SpellDialogTest, PopupMenuAndItemsMadeByTheProgram) {
    if (!haveDictionary)
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    TPopupMenu* supplied = nullptr;
    spell->OnPopupCreateMenu = [&](TObject*, TComponent*, TPopupMenu*& menu) {
        menu = supplied = new TPopupMenu(form);
    };
    struct Made {
        std::string caption;
        bool hasChildren;
        int tag;
        bool sub;
    };
    std::vector<Made> made;
    spell->OnPopupAddMenuItem = [&](TObject*, TPopupMenu* menu, TMenuItem* subMenu,
                                    const std::string& caption, bool enable, bool hasChildren, int tag,
                                    TMenuItem*& item) {
        made.push_back({caption, hasChildren, tag, subMenu != nullptr});
        item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetEnabled(enable);
        item->SetTag(tag);
        (subMenu ? subMenu : menu->Items())->Add(item);
    };
    spell->OnPopupDoMenu = [&](TObject*, TPopupMenu* menu, int, int, int&, std::string&) {
        EXPECT_EQ(menu, supplied);
        // The program's own item answers through the hook.
        spell->PopupMenuHook(FindItem(menu->Items(), spell->GetString(lsMnIgnoreAll)));
    };
    std::vector<TSpellPopupOption> heard;
    TObject listener;
    spell->AddPopupResultListener(&listener, [&](TObject*, TSpellPopupOption r) { heard.push_back(r); });
    std::string word = "speling";
    EXPECT_EQ(spell->ShowPopupMenu(form, 0xFF, 10, 10, word), spIgnoreAll);
    EXPECT_TRUE(spell->InternalDictionary().IgnoreExists("speling"));
    EXPECT_EQ(heard, (std::vector<TSpellPopupOption>{spIgnoreAll}));
    auto parent = std::find_if(made.begin(), made.end(),
                               [&](const Made& m) { return m.caption == spell->GetString(lsMnChangeAll); });
    ASSERT_NE(parent, made.end());
    EXPECT_TRUE(parent->hasChildren);
    EXPECT_TRUE(
        std::any_of(made.begin(), made.end(), [](const Made& m) { return m.sub && m.tag == spChangeAll; }));
    EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](const Made& m) { return m.sub && m.hasChildren; }));

    spell->RemovePopupResultListener(&listener);
    word = "speling";
    spell->ShowPopupMenu(form, 0xFF, 10, 10, word);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SpellDialogTest, InterfaceFontsReachTheDialogsOnlyWhenAskedFor) {
    spell->UILanguageFontControls().SetName("Tahoma");
    spell->UILanguageFontControls().SetHeight(-15);
    spell->UILanguageFontText().SetName("Courier New");
    spell->UILanguageFontText().SetHeight(-17);
    {
        TSpellDialog d(spell);
        const std::string before = d.IgnoreButton->Font().Name();
        spell->SetupFormFonts(&d, true); // UILanguageUseFonts is off
        EXPECT_EQ(d.IgnoreButton->Font().Name(), before);
        EXPECT_EQ(d.ReplaceWithEdit->Font().Name(), before);
    }
    spell->UILanguageUseFonts = true;
    struct Case {
        bool textFont;
        const char* listFont;
    } cases[] = {{true, "Courier New"}, {false, "Tahoma"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textFont);
        TSpellDialog d(spell);
        spell->SetupFormFonts(&d, c.textFont);
        EXPECT_EQ(d.IgnoreButton->Font().Name(), "Tahoma");
        EXPECT_EQ(d.NotFoundText->Font().Height(), -15);
        EXPECT_EQ(d.SuggestionsListbox->Font().Name(), c.listFont);
        EXPECT_EQ(d.ReplaceWithEdit->Font().Name(), c.listFont);
        // Copied, not shared: the checker's font stays as it is.
        d.IgnoreButton->Font().SetName("Arial");
        EXPECT_EQ(spell->UILanguageFontControls().Name(), "Tahoma");
        // The check lists of the options and dictionaries dialogs are list views.
        TSpellCheckConfigDialog options(spell);
        spell->SetupFormFonts(&options, c.textFont);
        EXPECT_EQ(options.MainDictionaries->Font().Name(), c.listFont);
        EXPECT_EQ(options.CustomCombo->Font().Name(), c.listFont);
        TCustomDictionariesDialog dictionaries(spell);
        spell->SetupFormFonts(&dictionaries, c.textFont);
        EXPECT_EQ(dictionaries.CustomDictionaries->Font().Name(), c.listFont);
    }
    // An assigned event replaces the options dialog entirely: no modal form is shown.
    int shown = 0, replaced = 0;
    SetModalHook([&](TCustomForm& f) {
        ++shown;
        f.SetModalResult(mrCancel);
    });
    spell->OnShowConfigDialog = [&](TObject* sender, TComponent* owner) {
        ++replaced;
        EXPECT_EQ(sender, spell);
        EXPECT_EQ(owner, spell);
    };
    spell->Setup();
    SetModalHook(nullptr);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(shown, 0);
}

// Every answer of the dialog runs a routine the dialog publishes under its control's name, so that
// a designer finds it and binds it again by that name.
class SpellDialogHandlers : public UiTest {};

TEST_F(SpellDialogHandlers, ControlsAreBoundToTheRoutinesTheDialogPublishes) {
    TSpellDialog Dialog(nullptr);
    struct TCase {
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {Dialog.IgnoreButton->OnClick, "IgnoreButtonClick"},
        {Dialog.IgnoreAllButton->OnClick, "IgnoreAllButtonClick"},
        {Dialog.ChangeButton->OnClick, "ChangeButtonClick"},
        {Dialog.ChangeAllButton->OnClick, "ChangeAllButtonClick"},
        {Dialog.AddButton->OnClick, "AddButtonClick"},
        {Dialog.AutoCorrectButton->OnClick, "AutoCorrectButtonClick"},
        {Dialog.UndoButton->OnClick, "UndoButtonClick"},
        {Dialog.HelpButton->OnClick, "HelpButtonClick"},
        {Dialog.CancelButton->OnClick, "CancelButtonClick"},
        {Dialog.OptionsButton->OnClick, "OptionsButtonClick"},
        {Dialog.SuggestionsListbox->OnClick, "SuggestionsListboxClick"},
        {Dialog.SuggestionsListbox->OnDblClick, "SuggestionsListboxDblClick"},
        {Dialog.NotFoundEdit->OnDblClick, "NotFoundEditDblClick"},
        {Dialog.ReplaceWithEdit->OnChange, "ReplaceWithEditChange"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Handler);
        const TMethod* Bound = C.Event.target<TMethod>();
        ASSERT_NE(Bound, nullptr);
        EXPECT_EQ(Bound->Data, &Dialog);
        EXPECT_EQ(Dialog.ClassType()->MethodName(Bound->Code), C.Handler);
        EXPECT_EQ(Dialog.MethodAddress(C.Handler), *Bound);
    }
    // Bound by name, the routine does its answer: a click on a suggestion copies it over.
    Dialog.SuggestionsListbox->Items().Add("word");
    Dialog.SuggestionsListbox->Items().Add("ward");
    Dialog.SuggestionsListbox->SetItemIndex(1);
    Dialog.MethodAddress("SuggestionsListboxClick")(Dialog.SuggestionsListbox);
    EXPECT_EQ(Dialog.ReplaceWithEdit->Text(), "ward");
}

// The checker's settings are published: read and written by name, and streamed to the text form
// and back into another checker, defaults left out.
TEST_F(SpellDialogHandlers, TheCheckerPublishesItsSettingsByName) {
    TOrthosSpell3 Spell(nullptr);
    Spell.SetName("Spell");
    auto Text = [&Spell](const char* Name) {
        const TPropInfo* Info = GetPropInfo(&Spell, Name);
        return Info ? GetPropValueText(&Spell, Info) : std::string("<none>");
    };
    const struct {
        const char* Name;
        const char* Value;
    } Defaults[] = {
        {"ConfigStorage", "csRegistry"},
        {"ConfigID", "%UserName%"},
        {"ConfigAvailableOptions", "[soUpcase,soNumbers,soPrimaryOnly,soRepeated]"},
        {"ConfigDefaultOptions", "[soLiveSpelling,soLiveCorrect,soInternet,soAbbreviations,soRepeated]"},
        {"QuoteChars", ">"},
        {"MaxUndo", "-1"},
        {"DialogInitialPos", "ipLastUserPos"},
        {"UILanguage", "ltEnglish"},
        {"UIType", "suiDialog"},
        {"EndMessage", "emExceptCancel"},
        {"UILanguageUseFonts", "False"},
    };
    for (const auto& D : Defaults)
        EXPECT_EQ(Text(D.Name), D.Value) << D.Name;
    // The version is the family's: a value written to it (as an older form file holds) is taken
    // and changes nothing.
    const TPropInfo* Version = GetPropInfo(&Spell, "Version");
    ASSERT_NE(Version, nullptr);
    SetStrProp(&Spell, Version, "1.0");
    EXPECT_EQ(GetStrProp(&Spell, Version), GetOrthosVersion());
    Spell.WriteVersion("1.0");
    EXPECT_EQ(Spell.ReadVersion(), GetOrthosVersion());
    // The events are listed among them, of both the checker and its dialog layer.
    for (const char* Event : {"OnConfigChanged", "OnWordCheck", "OnParserUndoLast", "OnSpellDialogShow"}) {
        const TPropInfo* Info = GetPropInfo(&Spell, Event);
        ASSERT_NE(Info, nullptr) << Event;
        EXPECT_EQ(Info->Kind, tkMethod) << Event;
    }

    const struct {
        const char* Name;
        const char* Value;
    } Changes[] = {
        {"MaxSuggestions", "7"},
        {"DialogInitialPos", "ipScreenCenter"},
        {"CommandsVisible", "[sdcIgnore,sdcCancel]"},
        {"QuoteChars", "|"},
        {"ConfigUserOption2", "Mine"},
        {"SuggestionsAutoReplace", "True"},
        {"UILanguage", "ltFrench"},
        {"EndMessage", "emNever"},
        {"UILanguageUseFonts", "True"},
    };
    for (const auto& C : Changes) {
        SetPropValueText(&Spell, GetPropInfo(&Spell, C.Name), C.Value);
        EXPECT_EQ(Text(C.Name), C.Value) << C.Name;
    }
    EXPECT_EQ(Spell.MaxSuggestions, 7);
    EXPECT_EQ(Spell.CommandsVisible, SpellCommandBit(sdcIgnore) | SpellCommandBit(sdcCancel));
    EXPECT_EQ(Spell.QuoteChars(), "|");
    EXPECT_EQ(Spell.ConfigUserOption[1], "Mine");
    EXPECT_TRUE(Spell.UILanguageUseFonts);
    Spell.UILanguageFontText().SetName("Courier New");
    Spell.ConfigDefaultMain.Clear();
    Spell.ConfigDefaultMain.Add("British.wdm");

    const std::string Stored = ObjectToText(&Spell);
    EXPECT_NE(Stored.find("MaxSuggestions = 7"), std::string::npos) << Stored;
    EXPECT_NE(Stored.find("British.wdm"), std::string::npos) << Stored;
    EXPECT_NE(Stored.find("Courier New"), std::string::npos) << Stored;
    EXPECT_EQ(Stored.find("MaxUndo"), std::string::npos) << "a default is left out";
    EXPECT_EQ(Stored.find("Version"), std::string::npos) << "not stored";

    TOrthosSpell3 Copy(nullptr);
    ObjectFromText(Stored, &Copy);
    EXPECT_EQ(Copy.MaxSuggestions, 7);
    EXPECT_EQ(Copy.DialogInitialPos, ipScreenCenter);
    EXPECT_EQ(Copy.UILanguage, ltFrench);
    EXPECT_EQ(Copy.ConfigUserOption[1], "Mine");
    EXPECT_EQ(Copy.UILanguageFontText().Name(), "Courier New");
    ASSERT_EQ(Copy.ConfigDefaultMain.Count(), 1);
    EXPECT_EQ(Copy.ConfigDefaultMain[0], "British.wdm");
    EXPECT_EQ(ObjectToText(&Copy), Stored);
}

// The phonetic search's settings are the phonetics map's, read and written by name and streamed;
// the live options are read only, on until the options say otherwise, and never stored.
TEST_F(SpellDialogHandlers, ThePhoneticAndLiveSettingsArePublished) {
    TOrthosSpell3 Spell(nullptr);
    Spell.ConfigStorage = TConfigStorage::csNone;
    ExpectPublishedTable(
        Spell,
        {{"PhoneticMaxDistance", "4", "6"}, {"PhoneticDivisor", "2", "3"}, {"PhoneticDepth", "2", "5"}});
    EXPECT_EQ(Spell.PhoneticsMap().MaxDistance(), 6);
    EXPECT_EQ(Spell.PhoneticsMap().Divisor(), 3);
    EXPECT_EQ(Spell.PhoneticsMap().StartDepth(), 5);
    // The map refuses a divisor or depth below 1; the property shows what the map kept.
    for (const char* Name : {"PhoneticDivisor", "PhoneticDepth"}) {
        const std::string Kept = PublishedText(&Spell, Name);
        SetPropValueText(&Spell, GetPropInfo(&Spell, Name), "0");
        EXPECT_EQ(PublishedText(&Spell, Name), Kept) << Name;
    }
    // A new map brings its own settings.
    Spell.WritePhoneticsMap(new TPhoneticsMap);
    EXPECT_EQ(PublishedText(&Spell, "PhoneticMaxDistance"), "4");

    for (const char* Name : {"LiveSpelling", "LiveCorrect"}) {
        const TPropInfo* Info = GetPropInfo(&Spell, Name);
        ASSERT_NE(Info, nullptr) << Name;
        EXPECT_TRUE(Info->IsReadOnly()) << Name;
        EXPECT_EQ(PublishedText(&Spell, Name), "True") << Name;
    }
    Spell.SetSpellOptions(SpellOptionBit(soLiveCorrect) | SpellOptionBit(soRepeated));
    EXPECT_EQ(PublishedText(&Spell, "LiveSpelling"), "False");
    EXPECT_EQ(PublishedText(&Spell, "LiveCorrect"), "True");
    const std::string Stored = ObjectToText(&Spell);
    EXPECT_EQ(Stored.find("Live"), std::string::npos) << Stored;
}

// The user dictionary dialogs bind their bridge, buttons, edits, lists, pages and timer to the
// routines they publish under those parts' names, and the spelling and options dialogs their
// bridge; a name they do not publish is refused.
TEST_F(SpellDialogHandlers, TheDictionaryDialogsBindTheirPartsByName) {
    TCustomDictionariesDialog List(nullptr);
    TCustomDictionaryEditDialog Edit(nullptr);
    TNewCustomDictionary New(nullptr);
    TSpellDialog Spelling(nullptr);
    TSpellCheckConfigDialog Options(nullptr);
    struct TCase {
        TForm& Owner;
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {List, List.DialogControl->OnConfigurationAvailable, "DialogControlConfigurationAvailable"},
        {List, List.NewButton->OnClick, "NewButtonClick"},
        {List, List.DeleteButton->OnClick, "DeleteButtonClick"},
        {List, List.EditButton->OnClick, "EditButtonClick"},
        {Edit, Edit.DialogControl->OnConfigurationAvailable, "DialogControlConfigurationAvailable"},
        {Edit, Edit.DialogControl->OnCustomDictionaryAvailable, "DialogControlCustomDictionaryAvailable"},
        {Edit, Edit.Timer->OnTimer, "TimerTimer"},
        {Edit, Edit.PageControl->OnChange, "PageControlChange"},
        {Edit, Edit.IgnoreEdit->OnChange, "IgnoreEditChange"},
        {Edit, Edit.IgnoreList->OnClick, "IgnoreListClick"},
        {Edit, Edit.AddIgnoreButton->OnClick, "AddIgnoreButtonClick"},
        {Edit, Edit.DeleteIgnoreButton->OnClick, "DeleteIgnoreButtonClick"},
        {Edit, Edit.ExcludeEdit->OnChange, "ExcludeEditChange"},
        {Edit, Edit.ExcludeList->OnClick, "ExcludeListClick"},
        {Edit, Edit.AddExcludeButton->OnClick, "AddExcludeButtonClick"},
        {Edit, Edit.DeleteExcludeButton->OnClick, "DeleteExcludeButtonClick"},
        {Edit, Edit.ReplaceEdit->OnChange, "ReplaceEditChange"},
        {Edit, Edit.WithEdit->OnChange, "WithEditChange"},
        {Edit, Edit.AddAutoCorrectButton->OnClick, "AddAutoCorrectButtonClick"},
        {Edit, Edit.DeleteAutoCorrectButton->OnClick, "DeleteAutoCorrectButtonClick"},
        {New, New.DialogControl->OnConfigurationAvailable, "DialogControlConfigurationAvailable"},
        {Spelling, Spelling.DialogControl->OnConfigurationAvailable, "DialogControlConfigurationAvailable"},
        {Options, Options.DialogControl->OnConfigurationAvailable, "DialogControlConfigurationAvailable"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Owner.ClassName() + "." + C.Handler);
        ExpectBoundByName(C.Owner, C.Event, C.Handler);
    }
    for (TForm* Form : std::initializer_list<TForm*>{&List, &Edit, &New, &Spelling, &Options})
        ExpectUnpublishedNameRefused(*Form);

    // Bound by name, the routine does its work: the checker's arrival gives the captions.
    TOrthosSpell3 Spell(nullptr);
    Spell.ConfigStorage = TConfigStorage::csNone;
    New.DialogControl->WriteOrthosSpell(&Spell);
    EXPECT_EQ(New.Caption(), Spell.GetString(lsNewCustomTitle));
    EXPECT_EQ(New.OKButton->Caption(), Spell.GetString(lsDlgOK));
}

// The dialogs' bridge lists its events among its published properties and tells the family's
// version, which it never stores.
TEST_F(SpellDialogHandlers, TheDialogBridgePublishesItsEventsAndVersion) {
    TConfigurationDialogCtrl Bridge(nullptr);
    Bridge.SetName("Bridge");
    for (const char* Event : {"OnConfigurationAvailable", "OnCustomDictionaryAvailable", "OnPromptWord"}) {
        const TPropInfo* Info = GetPropInfo(&Bridge, Event);
        ASSERT_NE(Info, nullptr) << Event;
        EXPECT_EQ(Info->Kind, tkMethod) << Event;
    }
    const TPropInfo* Version = GetPropInfo(&Bridge, "Version");
    ASSERT_NE(Version, nullptr);
    EXPECT_EQ(GetStrProp(&Bridge, Version), GetOrthosVersion());
    EXPECT_EQ(ObjectToText(&Bridge).find("Version"), std::string::npos);
    // A form file that names a version is read, and the version stays the family's.
    ObjectFromText("object Bridge: TConfigurationDialogCtrl\r\n  Version = '1.0'\r\nend\r\n", &Bridge);
    EXPECT_EQ(GetStrProp(&Bridge, Version), GetOrthosVersion());
}

// The options dialog's boxes and buttons run the routines it publishes under their names; the ten
// option boxes share one, which tells them apart by the sender.
TEST_F(SpellDialogHandlers, OptionsDialogIsBoundToTheRoutinesItPublishes) {
    TSpellCheckConfigDialog Dialog(nullptr);
    std::vector<std::pair<const TNotifyEvent*, const char*>> Cases = {
        {&Dialog.CustomCombo->OnChange, "CustomComboChange"},
        {&Dialog.DictionariesButton->OnClick, "DictionariesButtonClick"},
        {&Dialog.ResetButton->OnClick, "ResetButtonClick"},
    };
    for (TCheckBox* Box : Dialog.Option)
        Cases.push_back({&Box->OnClick, "OptionsClick"});
    for (const auto& [Event, Handler] : Cases) {
        SCOPED_TRACE(Handler);
        const TMethod* Bound = Event->target<TMethod>();
        ASSERT_NE(Bound, nullptr);
        EXPECT_EQ(Bound->Data, &Dialog);
        EXPECT_EQ(Dialog.ClassType()->MethodName(Bound->Code), Handler);
    }
    // Without a configuration, or from a sender that is no box, a click changes nothing.
    Dialog.OptionsClick(&Dialog);
    Dialog.OptionsClick(Dialog.Option[0]);
}

// The word-list editor of one user dictionary, shown modally by the checker and driven through
// the modal seam: typing, Enter, list clicks and buttons change the dictionary at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/PngWriter.h"
#include "spell/CustomDictionariesDialog.h"
#include "spell/CustomDictionaryEditDialog.h"
#include "spell/OrthosSpell.h"
#include "spell/tests/SpellTestSupport.h"

namespace {

void Click(TWinControl* b) {
    SendMessageA(b->Handle(), BM_CLICK, 0, 0);
}

std::vector<std::string> Items(TListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Items().Count(); ++i)
        out.push_back(list.Items()[i]);
    return out;
}

std::vector<std::string> Rows(TSpellCheckList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Caption(i) + "=" + list.SubItem(i));
    return out;
}

class DictionaryEditDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(60, 60, 400, 300);
        form->Show();
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, tmp.Path(), tmp);
        dict.WriteFilename(tmp.File("words.wdu"));
        for (const char* w : {"gamma", "alpha", "beta"})
            dict.AddIgnore(w);
        dict.AddExclude("wrongly");
        dict.AddAutoCorrect("teh", "the");
    }
    void TearDown() override {
        SetModalHook(nullptr);
        delete form;
        UiTest::TearDown();
    }
    // Shows the editor for Dictionary through the checker; Step drives it and closes it.
    void Edit(TCustomDictionary* Dictionary, const std::function<void(TCustomDictionaryEditDialog&)>& Step) {
        bool ran = false;
        SetModalHook([&](TCustomForm& f) {
            auto* d = dynamic_cast<TCustomDictionaryEditDialog*>(&f);
            ASSERT_NE(d, nullptr);
            ran = true;
            Step(*d);
            if (d->ModalResult() == mrNone)
                Click(d->OK);
        });
        spell->EditCustomDictionary(Dictionary);
        SetModalHook(nullptr);
        EXPECT_TRUE(ran);
    }
    // A click on the tab of Sheet, as the mouse gives it.
    void ClickTab(TPageControl& pc, TTabSheet* Sheet) {
        RECT r{};
        SendMessageA(pc.Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(Sheet->TabIndex()),
                     reinterpret_cast<LPARAM>(&r));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageA(pc.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(pc.Handle(), WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(PumpUntil([&] { return pc.ActivePage() == Sheet; }));
    }

    TempFolder tmp;
    TForm* form = nullptr;
    TOrthosSpell3* spell = nullptr;
    TCustomDictionary dict;
};

} // namespace

TEST_F(DictionaryEditDialogTest, AddedWordsPageFollowsTheEditAndChangesTheDictionary) {
    Edit(&dict, [&](TCustomDictionaryEditDialog& d) {
        EXPECT_EQ(d.Caption(), "words.wdu");
        EXPECT_EQ(d.AddedWordsSheet->Caption(), spell->GetString(lsDlgAddedWords));
        EXPECT_EQ(d.IgnoreEditLabel->Caption(), spell->GetString(lsDlgIgnoreThisWord));
        EXPECT_EQ(d.PageControl->ActivePage(), d.AddedWordsSheet);
        EXPECT_EQ(Items(*d.IgnoreList), (std::vector<std::string>{"alpha", "beta", "gamma"}));
        EXPECT_FALSE(d.AddIgnoreButton->Enabled());
        EXPECT_FALSE(d.DeleteIgnoreButton->Enabled());

        struct Typed {
            const char* text;
            bool add, del;
            int selected;
        } typed[] = {
            {"beta", false, true, 1},      // already there: selected, deletable
            {"wrongly", false, false, -1}, // an excluded word is not also an added one
            {"teh", false, false, -1},     // nor an auto-correct word
            {"", false, false, -1},        {"delta", true, false, -1},
        };
        for (const Typed& t : typed) {
            d.IgnoreEdit->SetText(t.text);
            EXPECT_EQ(d.AddIgnoreButton->Enabled(), t.add) << t.text;
            EXPECT_EQ(d.DeleteIgnoreButton->Enabled(), t.del) << t.text;
            EXPECT_EQ(d.IgnoreList->ItemIndex(), t.selected) << t.text;
        }
        // Enter in the edit adds the word.
        d.IgnoreEdit->SetFocus();
        PostKey(d.IgnoreEdit->Handle(), VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return d.IgnoreList->Items().Count() == 4; }));
        EXPECT_TRUE(dict.IgnoreExists("delta"));
        EXPECT_EQ(Items(*d.IgnoreList), (std::vector<std::string>{"alpha", "beta", "delta", "gamma"}));
        EXPECT_EQ(d.ModalResult(), mrNone); // Enter did not close the dialog
        // The box is empty for the next word: typed and added, it is a word of its own.
        EXPECT_EQ(d.IgnoreEdit->Text(), "");
        EXPECT_FALSE(d.AddIgnoreButton->Enabled());
        EXPECT_FALSE(d.DeleteIgnoreButton->Enabled());
        PostChars(d.IgnoreEdit->Handle(), "omega");
        PostKey(d.IgnoreEdit->Handle(), VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return d.IgnoreList->Items().Count() == 5; }));
        EXPECT_TRUE(dict.IgnoreExists("omega"));
        EXPECT_FALSE(dict.IgnoreExists("deltaomega"));

        // A click on the last entry, then Delete: the new last entry is selected and shown, and a
        // word typed then replaces it in the box instead of joining it.
        d.IgnoreList->SetItemIndex(4);
        d.IgnoreList->OnClick(d.IgnoreList);
        EXPECT_EQ(d.IgnoreEdit->Text(), "omega");
        Click(d.DeleteIgnoreButton);
        EXPECT_FALSE(dict.IgnoreExists("omega"));
        EXPECT_EQ(Items(*d.IgnoreList), (std::vector<std::string>{"alpha", "beta", "delta", "gamma"}));
        EXPECT_EQ(d.IgnoreList->ItemIndex(), 3);
        EXPECT_EQ(d.IgnoreEdit->Text(), "gamma");
        EXPECT_TRUE(d.DeleteIgnoreButton->Enabled());
        EXPECT_EQ(GetFocus(), d.IgnoreEdit->Handle());
        {
            TBitmap shot;
            CaptureClient(d, shot);
            SavePng(shot, TestOutputFolder("spell") + "\\dictionary_edit_after_delete.png");
        }
        PostChars(d.IgnoreEdit->Handle(), "kappa");
        EXPECT_TRUE(PumpUntil([&] { return d.IgnoreEdit->Text() == "kappa"; })) << d.IgnoreEdit->Text();
    });

    // The excluded-words page is filled when first shown and works the same way.
    Edit(&dict, [&](TCustomDictionaryEditDialog& d) {
        EXPECT_TRUE(d.ExcludeList->Items().Count() == 0);
        ClickTab(*d.PageControl, d.ExcludedWordsSheet);
        EXPECT_EQ(Items(*d.ExcludeList), (std::vector<std::string>{"wrongly"}));
        d.ExcludeEdit->SetText("alpha"); // an added word cannot be excluded as well
        EXPECT_FALSE(d.AddExcludeButton->Enabled());
        d.ExcludeEdit->SetText("badly");
        EXPECT_TRUE(d.AddExcludeButton->Enabled());
        Click(d.AddExcludeButton);
        EXPECT_TRUE(dict.ExcludeExists("badly"));
        EXPECT_EQ(Items(*d.ExcludeList), (std::vector<std::string>{"badly", "wrongly"}));
    });
}

TEST_F(DictionaryEditDialogTest, AutoCorrectPagePairsRowsWithTheEdits) {
    dict.AddAutoCorrect("adn", "and");
    Edit(&dict, [&](TCustomDictionaryEditDialog& d) {
        ClickTab(*d.PageControl, d.AutoCorrectWordsSheet);
        TSpellCheckList& list = *d.AutoCorrectList;
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"adn=and", "teh=the"}));
        EXPECT_EQ(list.ColumnWidth(0), d.WithEdit->Left() - d.ReplaceEdit->Left());

        // Selecting a row shows its pair and changes nothing.
        list.Select(1);
        EXPECT_EQ(d.ReplaceEdit->Text(), "teh");
        EXPECT_EQ(d.WithEdit->Text(), "the");
        EXPECT_FALSE(d.AddAutoCorrectButton->Enabled());
        EXPECT_TRUE(d.DeleteAutoCorrectButton->Enabled());
        std::string stored;
        EXPECT_TRUE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(stored, "the");
        // Editing the replacement of the selected row stores it at each keystroke.
        d.WithEdit->SetFocus();
        PostKey(d.WithEdit->Handle(), VK_END);
        PostChars(d.WithEdit->Handle(), "e");
        EXPECT_TRUE(PumpUntil([&] { return d.WithEdit->Text() == "thee"; }));
        EXPECT_TRUE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(stored, "thee");
        EXPECT_EQ(list.SubItem(1), "thee");
        // Emptying it on the way to a new text keeps the stored pair.
        d.WithEdit->SetText("");
        EXPECT_TRUE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(stored, "thee");

        // A new pair: unknown word, both edits filled, Enter in the second edit adds it.
        d.ReplaceEdit->SetText("recieve");
        EXPECT_EQ(list.Focused(), -1);
        EXPECT_FALSE(d.DeleteAutoCorrectButton->Enabled());
        EXPECT_FALSE(d.AddAutoCorrectButton->Enabled()); // no replacement yet
        d.WithEdit->SetText("receive");
        EXPECT_TRUE(d.AddAutoCorrectButton->Enabled());
        d.WithEdit->SetFocus();
        PostKey(d.WithEdit->Handle(), VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return list.Count() == 3; }));
        EXPECT_TRUE(dict.AutoCorrectExists("recieve", stored));
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"adn=and", "recieve=receive", "teh=thee"}));
        EXPECT_EQ(list.Selected(), 1);
        EXPECT_FALSE(d.AddAutoCorrectButton->Enabled());
        EXPECT_EQ(d.ModalResult(), mrNone);

        // Words of the other lists cannot become pairs.
        for (const char* w : {"alpha", "wrongly"}) {
            d.ReplaceEdit->SetText(w);
            EXPECT_FALSE(d.AddAutoCorrectButton->Enabled()) << w;
        }

        // A row that loses its selection gets it back from the edit a moment later.
        d.ReplaceEdit->SetText("adn");
        EXPECT_EQ(list.Selected(), 0);
        list.SelectNone();
        EXPECT_TRUE(PumpUntil([&] { return list.Selected() == 0; }, 1000));
        EXPECT_FALSE(d.Timer->Enabled());

        // Deleting the last row selects the new last one.
        list.Select(2);
        EXPECT_EQ(d.ReplaceEdit->Text(), "teh");
        Click(d.DeleteAutoCorrectButton);
        EXPECT_FALSE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"adn=and", "recieve=receive"}));
        EXPECT_EQ(list.Selected(), 1);
        EXPECT_EQ(d.ReplaceEdit->Text(), "recieve");
        EXPECT_EQ(d.WithEdit->Text(), "receive");
    });
}

// A replacement that would make the pair too long for the dictionary leaves the pair as it was, in
// the dictionary and in the list, and says why, once.
TEST_F(DictionaryEditDialogTest, AReplacementTooLongKeepsThePairAndSaysWhy) {
    RecordedBoxes boxes;
    Edit(&dict, [&](TCustomDictionaryEditDialog& d) {
        ClickTab(*d.PageControl, d.AutoCorrectWordsSheet);
        TSpellCheckList& list = *d.AutoCorrectList;
        list.Select(0);
        ASSERT_EQ(d.ReplaceEdit->Text(), "teh");
        // Pasted over the replacement: with the word it passes 500 bytes.
        const std::string pasted(TCustomDictionary::MaxEntryBytes - 2, 'x');
        HWND with = d.WithEdit->Handle();
        SendMessageA(with, EM_SETSEL, 0, -1);
        SendMessageA(with, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
        ASSERT_EQ(d.WithEdit->Text(), pasted);
        std::string stored;
        EXPECT_TRUE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(stored, "the");
        EXPECT_EQ(Rows(list), std::vector<std::string>{"teh=the"});
        ASSERT_EQ(boxes.Texts.size(), 1u);
        EXPECT_EQ(boxes.Texts[0],
                  "A word and its replacement may hold at most 500 bytes together, so \"teh\" "
                  "keeps its previous replacement.");
        // Typing on says nothing more; a replacement that fits is stored again.
        d.WithEdit->SetFocus();
        PostKey(d.WithEdit->Handle(), VK_END);
        PostChars(d.WithEdit->Handle(), "y");
        EXPECT_TRUE(PumpUntil([&] { return d.WithEdit->Text() == pasted + "y"; }));
        EXPECT_EQ(boxes.Texts.size(), 1u);
        d.WithEdit->SetText(std::string(TCustomDictionary::MaxEntryBytes - 3, 'z'));
        EXPECT_TRUE(dict.AutoCorrectExists("teh", stored));
        EXPECT_EQ(stored, std::string(TCustomDictionary::MaxEntryBytes - 3, 'z'));
        EXPECT_EQ(list.SubItem(0), stored);
        EXPECT_EQ(boxes.Texts.size(), 1u);

        // A new pair too long for the dictionary is not added either, and the box says so.
        d.ReplaceEdit->SetText("recieve");
        d.WithEdit->SetText(pasted);
        ASSERT_TRUE(d.AddAutoCorrectButton->Enabled());
        Click(d.AddAutoCorrectButton);
        EXPECT_FALSE(dict.AutoCorrectExists("recieve", stored));
        EXPECT_EQ(list.Count(), 1);
        ASSERT_EQ(boxes.Texts.size(), 2u);
        EXPECT_EQ(
            boxes.Texts[1],
            "A word and its replacement may hold at most 500 bytes together, so this pair was not added.");
    });
}

TEST_F(DictionaryEditDialogTest, PagesCaptionsAndHelpFollowTheCheckerAndTheDictionary) {
    spell->InternalDictionary().AddIgnore("zork");
    const TSpellDialogCommands all = AllSpellDialogCommands;
    struct Case {
        const char* name;
        bool internal;
        TSpellDialogCommands visible;
        bool useExclude;
        int helpContext;
        bool added, autoCorrect, excluded, help;
    } cases[] = {
        {"own dictionary", false, all, true, 0, true, true, true, false},
        {"internal: no excluded page", true, all, true, 0, true, true, false, false},
        {"exclusion off", false, all, false, 0, true, true, false, false},
        {"pairs hidden", false, all & ~SpellCommandBit(sdcAutoCorrectEdit), true, 0, true, false, true,
         false},
        {"added hidden", false, all & ~SpellCommandBit(sdcAddedEdit), true, 0, false, true, true, false},
        {"help", false, all, true, 7, true, true, true, true},
        {"help hidden", false, all & ~SpellCommandBit(sdcHelp), true, 7, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spell->CommandsVisible = c.visible;
        spell->UseExcludeWords = c.useExclude;
        spell->HelpCtxDictionaryEditDialog = c.helpContext;
        TCustomDictionary* target = c.internal ? &spell->InternalDictionary() : &dict;
        Edit(target, [&](TCustomDictionaryEditDialog& d) {
            EXPECT_EQ(d.AddedWordsSheet->TabVisible(), c.added);
            EXPECT_EQ(d.AutoCorrectWordsSheet->TabVisible(), c.autoCorrect);
            EXPECT_EQ(d.ExcludedWordsSheet->TabVisible(), c.excluded);
            EXPECT_EQ(d.HelpButton->Visible(), c.help);
            ASSERT_NE(d.PageControl->ActivePage(), nullptr);
            EXPECT_TRUE(d.PageControl->ActivePage()->TabVisible());
            if (c.internal) {
                EXPECT_EQ(d.Caption(), spell->GetString(lsIgnoreAllChangeAllTitle));
                EXPECT_EQ(d.AddedWordsSheet->Caption(), spell->GetString(lsDlgIgnoreAll));
                EXPECT_EQ(d.AutoCorrectWordsSheet->Caption(), spell->GetString(lsDlgChangeAll));
                EXPECT_EQ(Items(*d.IgnoreList), (std::vector<std::string>{"zork"}));
            } else {
                EXPECT_EQ(d.Caption(), "words.wdu");
            }
        });
    }
    // Without a dictionary the dialog closes itself at once.
    TCustomDictionaryEditDialog lone(form);
    spell->SetupDialogControl(&lone, nullptr);
    SetModalHook([&](TCustomForm& f) {
        EXPECT_EQ(f.ModalResult(), mrCancel);
        if (f.ModalResult() == mrNone)
            f.SetModalResult(mrOk);
    });
    EXPECT_EQ(lone.ShowModal(), mrCancel);
}

TEST_F(DictionaryEditDialogTest, EditButtonOfTheDictionariesDialogSavesTheEditedFile) {
    ASSERT_TRUE(dict.SaveAs(tmp.File("words.wdu")));
    spell->ConfigDefaultCustom.Add("words.wdu");
    bool edited = false;
    SetModalHook([&](TCustomForm& f) {
        if (auto* e = dynamic_cast<TCustomDictionaryEditDialog*>(&f)) {
            edited = true;
            EXPECT_EQ(Items(*e->IgnoreList), (std::vector<std::string>{"alpha", "beta", "gamma"}));
            e->IgnoreEdit->SetText("omega");
            Click(e->AddIgnoreButton);
            Click(e->OK);
            return;
        }
        auto& d = dynamic_cast<TCustomDictionariesDialog&>(f);
        TSpellCheckList& list = *d.CustomDictionaries;
        int row = list.FindCaption("words.wdu");
        ASSERT_GE(row, 0);
        list.Select(row);
        EXPECT_TRUE(d.EditButton->Enabled());
        Click(d.EditButton);
        Click(d.OK);
    });
    spell->SetupCustomDictionaries();
    SetModalHook(nullptr);
    EXPECT_TRUE(edited);
    TCustomDictionary reread;
    reread.WriteFilename(tmp.File("words.wdu"));
    EXPECT_TRUE(reread.IgnoreExists("omega"));
    EXPECT_TRUE(reread.IgnoreExists("alpha"));
}

// A word added during a check and deleted afterwards in Options > Dictionaries > Edit is gone for
// good: the next check stops at it again, and the file does not hold it, neither at once nor after
// the checker has written its dictionaries on its way out.
TEST_F(DictionaryEditDialogTest, AWordAddedInACheckAndDeletedInTheEditorIsGone) {
    // As the editor has it: the dictionaries stay loaded from one check to the next.
    spell->WriteKeepDictionariesActive(true);
    std::vector<std::string> prompted;
    bool add = true;
    spell->OnPromptWord = [&](TObject*, const std::string& word, bool) {
        prompted.push_back(word);
        if (add)
            spell->Check_Add();
        else
            spell->Check_Ignore();
    };
    std::string text = "zorblax";
    spell->CheckString(text);
    ASSERT_EQ(prompted, std::vector<std::string>{"zorblax"});
    const std::string file = tmp.File("user.wdu");
    auto fileHolds = [&](const std::string& word) {
        TCustomDictionary reread;
        reread.WriteFilename(file);
        return reread.IgnoreExists(word);
    };
    // The editor writes the dictionaries after each check.
    ASSERT_NE(spell->ActiveCustomDictionary(), nullptr);
    ASSERT_TRUE(spell->ActiveCustomDictionary()->Save());
    ASSERT_TRUE(fileHolds("zorblax"));

    bool edited = false;
    SetModalHook([&](TCustomForm& f) {
        if (auto* e = dynamic_cast<TCustomDictionaryEditDialog*>(&f)) {
            edited = true;
            EXPECT_EQ(Items(*e->IgnoreList), std::vector<std::string>{"zorblax"});
            e->IgnoreEdit->SetText("zorblax");
            ASSERT_TRUE(e->DeleteIgnoreButton->Enabled());
            Click(e->DeleteIgnoreButton);
            Click(e->OK);
            return;
        }
        auto& d = dynamic_cast<TCustomDictionariesDialog&>(f);
        const int row = d.CustomDictionaries->FindCaption("user.wdu");
        ASSERT_GE(row, 0);
        d.CustomDictionaries->Select(row);
        Click(d.EditButton);
        Click(d.OK);
    });
    spell->SetupCustomDictionaries();
    SetModalHook(nullptr);
    ASSERT_TRUE(edited);
    EXPECT_FALSE(fileHolds("zorblax")) << "the deletion reaches the file when the editor closes";

    add = false;
    prompted.clear();
    text = "zorblax";
    spell->CheckString(text);
    EXPECT_EQ(prompted, std::vector<std::string>{"zorblax"}) << "the next check no longer accepts it";
    delete spell;
    spell = nullptr;
    EXPECT_FALSE(fileHolds("zorblax"));
}

// Ctrl+Tab and Ctrl+Shift+Tab from the keyboard turn the editor's three pages, wrapping round,
// from a field of a page as from its tabs.
TEST_F(DictionaryEditDialogTest, CtrlTabTurnsThePagesFromTheKeyboard) {
    Edit(&dict, [&](TCustomDictionaryEditDialog& d) {
        SetForegroundWindow(d.Handle());
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == d.Handle(); }));
        TPageControl& pc = *d.PageControl;
        ASSERT_EQ(pc.ActivePageIndex(), 0);
        d.IgnoreEdit->SetFocus();
        PumpUntil([] { return false; }, 50);
        const struct {
            bool Back;
            int Page;
        } Steps[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}, {true, 0}, {true, 2}};
        for (const auto& Step : Steps) {
            SCOPED_TRACE(std::string(Step.Back ? "Ctrl+Shift+Tab to page " : "Ctrl+Tab to page ") +
                         std::to_string(Step.Page));
            if (Step.Back)
                ASSERT_TRUE(SendChord({VK_CONTROL, VK_SHIFT, VK_TAB}));
            else
                ASSERT_TRUE(SendChord({VK_CONTROL, VK_TAB}));
            EXPECT_TRUE(PumpUntil([&] { return pc.ActivePageIndex() == Step.Page; })) << pc.ActivePageIndex();
            // The page shown is the one the tabs name, filled as a click on its tab fills it.
            EXPECT_EQ(SendMessageA(pc.Handle(), TCM_GETCURSEL, 0, 0), Step.Page);
        }
        EXPECT_EQ(Items(*d.ExcludeList), std::vector<std::string>{"wrongly"});
    });
}

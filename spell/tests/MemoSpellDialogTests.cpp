// The spell dialog over a code-editor memo, the way the editor runs it: a real memo window, the
// checker with its dialogs, answers given by clicking the dialog's buttons while the check runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/ui/Forms.h"
#include "spell/MemoParser.h"
#include "spell/OrthosSpell.h"
#include "spell/SpellDialog.h"
#include "spell/tests/SpellTestSupport.h"

namespace {

std::function<void()> gTick;
void CALLBACK TickProc(HWND, UINT, UINT_PTR, DWORD) {
    if (gTick)
        gTick();
}

void Click(TWinControl* b) {
    SendMessageA(b->Handle(), BM_CLICK, 0, 0);
}

class MemoSpellDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 520, 260);
        memo = new THSMemo(form);
        memo->SetParent(form);
        memo->SetAlign(TAlign::alClient);
        form->Show();
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, BuildDictionaryFolder(), tmp);
    }
    void TearDown() override {
        gTick = nullptr;
        delete form; // frees the memo, the checker and its dialog
        UiTest::TearDown();
    }
    std::string Text() const { return memo->GetLines()->GetText(); }
    void RunOnce();

    TempFolder tmp;
    TForm* form = nullptr;
    THSMemo* memo = nullptr;
    TOrthosSpell3* spell = nullptr;
};

} // namespace

TEST_F(MemoSpellDialogTest, ClicksChangeAndIgnoreWordsAndEachUndoTakesOneChangeBack) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    // Modeless, answered through the queue the check pumps; and modal, as the editor runs it.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        Boxes.clear();
        // A fresh checker: Ignore All and Change All of the first run live on in its memory.
        delete spell;
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, BuildDictionaryFolder(), tmp);
        spell->DialogShowModal = modal;
        spell->DialogSelectionAvoid = modal ? saNone : saAvoid;
        spell->EndMessage = modal ? emAlways : emExceptCancel;
        RunOnce();
    }
}

void MemoSpellDialogTest::RunOnce() {
    spell->SetSpellOptions(spell->Configuration().SpellOptions | SpellOptionBit(soHTML));
    const std::string original = "<p class=\"x\">This sentense has a tpyo,</p>\r\n"
                                 "a <b>speling</b> slip, a qzxv and another speling slip.";
    memo->GetLines()->SetText(original);
    // As the editor keeps its pages: every step its own, none grouped with the next.
    TCustomMemoSource* src = memo->GetSource();
    src->SetOptions(src->Options() & ~TStringsOptions(soGroupUndo));
    src->ClearUndoBuffer();
    memo->GetSource()->ClearUndoBuffer();

    std::vector<std::string> shown;
    std::vector<std::string> selected; // the memo's selection when each word was shown
    int ticks = 0;
    gTick = [&] {
        if (++ticks > 400) { // about 8 s: give up rather than hang the run
            spell->StopCheck(true);
            return;
        }
        TSpellDialog* d = spell->SpellDialog();
        if (!d || !d->Showing() || !spell->Checking())
            return;
        const std::string word = d->NotFoundEdit->Text();
        if (!shown.empty() && shown.back() == word)
            return; // still the same prompt
        shown.push_back(word);
        selected.push_back(memo->GetSelText());
        if (word == "sentense") {
            EXPECT_GE(d->SuggestionsListbox->Items().IndexOf("sentence"), 0);
            d->ReplaceWithEdit->SetText("sentence");
            Click(d->ChangeButton);
        } else if (word == "tpyo") {
            Click(d->IgnoreButton);
        } else if (word == "speling") {
            d->ReplaceWithEdit->SetText("spelling");
            Click(d->ChangeAllButton);
        } else if (word == "qzxv") {
            Click(d->IgnoreAllButton);
        } else {
            ADD_FAILURE() << "unexpected prompt " << word;
            Click(d->CancelButton);
        }
    };
    UINT_PTR timer = SetTimer(nullptr, 0, 20, TickProc);
    auto* parser = new THSMemoParser();
    parser->Initialize(memo);
    spell->CheckNewParser(parser, ctAll);
    KillTimer(nullptr, timer);
    gTick = nullptr;
    ASSERT_LE(ticks, 400) << "the check did not finish";

    // Tag and attribute names are skipped by the markup option; the second "speling" is changed
    // without a prompt.
    EXPECT_EQ(shown, (std::vector<std::string>{"sentense", "tpyo", "speling", "qzxv"}));
    EXPECT_EQ(selected, shown);
    const std::string checked = "<p class=\"x\">This sentence has a tpyo,</p>\r\n"
                                "a <b>spelling</b> slip, a qzxv and another spelling slip.";
    EXPECT_EQ(Text(), checked);
    EXPECT_FALSE(spell->Cancelled());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, spell->GetString(lsEndMessage));
    EXPECT_EQ(spell->SpellDialog(), nullptr);

    // Each change of the check is one step of the memo's undo, the last first; the change made
    // without a prompt is a change of its own.
    const std::string steps[] = {"<p class=\"x\">This sentence has a tpyo,</p>\r\na <b>spelling</b> slip, a "
                                 "qzxv and another speling slip.",
                                 "<p class=\"x\">This sentence has a tpyo,</p>\r\na <b>speling</b> slip, a "
                                 "qzxv and another speling slip.",
                                 original};
    for (const std::string& step : steps) {
        memo->Undo();
        EXPECT_EQ(Text(), step);
    }
    for (int i = 0; i < 3; ++i)
        memo->Redo();
    EXPECT_EQ(Text(), checked);
}

namespace {

// A box seam that takes the activation as the platform's box does: its window is owned by the
// active window, and when it closes the system activates that owner again.
class ActivatingBox {
public:
    explicit ActivatingBox(std::vector<std::string>& Shown) : FShown(Shown) {
        FSaved = SetMessageRequestFunc([this](const TMessageBoxRequest& R) { return Show(R); });
    }
    ~ActivatingBox() { SetMessageRequestFunc(FSaved); }

private:
    int Show(const TMessageBoxRequest& R) {
        FShown.push_back(R.Text);
        // A checker that shows its end box again and again is answered without a window after a
        // few, so that the test ends.
        if (FShown.size() > 3)
            return IDOK;
        HWND Box = CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", R.Text.c_str(), WS_POPUP | WS_CAPTION, 100,
                                   100, 240, 90, DialogOwner(), nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(Box, SW_SHOW);
        SetActiveWindow(Box);
        Pump();
        DestroyWindow(Box);
        Pump();
        return IDOK;
    }
    static void Pump() {
        MSG M;
        while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&M);
            DispatchMessageA(&M);
        }
    }
    std::vector<std::string>& FShown;
    TMessageRequestFunc FSaved;
};

struct LastAnswer {
    const char* Name;
    TButton* TSpellDialog::*Button;
    const char* Text; // the memo's text after the check
};

} // namespace

// Whatever answer ends the check, the end box comes once and the dialog is gone after it, even
// though the box takes the activation from the dialog and gives it back when it closes.
TEST_F(MemoSpellDialogTest, TheEndBoxComesOnceAfterEveryLastAnswer) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    const LastAnswer Answers[] = {
        {"Change", &TSpellDialog::ChangeButton, "<p>the</p>"},
        {"Change All", &TSpellDialog::ChangeAllButton, "<p>the</p>"},
        {"Add", &TSpellDialog::AddButton, "<p>teh</p>"},
        {"Ignore", &TSpellDialog::IgnoreButton, "<p>teh</p>"},
        {"Ignore All", &TSpellDialog::IgnoreAllButton, "<p>teh</p>"},
        {"Cancel", &TSpellDialog::CancelButton, "<p>teh</p>"},
    };
    for (const LastAnswer& A : Answers) {
        SCOPED_TRACE(A.Name);
        // A fresh checker and user dictionary: words learnt by one answer would skip the prompt.
        delete spell;
        TempFolder words;
        spell = new TOrthosSpell3(form);
        UseDictionaries(*spell, BuildDictionaryFolder(), words);
        spell->SetSpellOptions(spell->Configuration().SpellOptions | SpellOptionBit(soHTML));
        spell->DialogShowModal = true;
        spell->DialogSelectionAvoid = saNone;
        spell->EndMessage = emAlways;
        memo->GetLines()->SetText("<p>teh</p>");
        form->Show();
        SetActiveWindow(form->Handle());

        std::vector<std::string> shown;
        ActivatingBox Box(shown);
        int ticks = 0;
        bool answered = false;
        gTick = [&] {
            if (++ticks > 400) {
                spell->StopCheck(true);
                return;
            }
            TSpellDialog* d = spell->SpellDialog();
            if (answered || !d || !d->Showing() || d->NotFoundEdit->Text() != "teh")
                return;
            answered = true;
            d->ReplaceWithEdit->SetText("the");
            Click(d->*A.Button);
        };
        UINT_PTR timer = SetTimer(nullptr, 0, 20, TickProc);
        auto* parser = new THSMemoParser();
        parser->Initialize(memo);
        spell->CheckNewParser(parser, ctAll);
        KillTimer(nullptr, timer);
        gTick = nullptr;

        EXPECT_TRUE(answered);
        EXPECT_FALSE(spell->Checking());
        EXPECT_EQ(shown, std::vector<std::string>{spell->GetString(lsEndMessage)});
        EXPECT_EQ(spell->SpellDialog(), nullptr);
        EXPECT_EQ(Text(), A.Text);
    }
}

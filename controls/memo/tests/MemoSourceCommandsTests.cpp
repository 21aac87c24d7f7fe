// A source class that replaces the editing commands is reached by the user's keys: Enter, the
// clipboard keys, the Find and Replace dialogs and Find Next all go through its own members.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogTestUtil.h"
#include "KeyInput.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoOptions.h"
#include "framework/ui/Clipbrd.h"

namespace {

// Records each command it is asked for, then runs the inherited one, so the text shows both.
class TRecordingSource : public TMemoSource {
public:
    using TMemoSource::TMemoSource;
    void PressEnter() override {
        Run("enter", [&] { TMemoSource::PressEnter(); });
    }
    void CopyBlock() override {
        Run("copy", [&] { TMemoSource::CopyBlock(); });
    }
    void CutBlock() override {
        Run("cut", [&] { TMemoSource::CutBlock(); });
    }
    void PasteBlock() override {
        Run("paste", [&] { TMemoSource::PasteBlock(); });
    }
    bool Find() override {
        return Answer("find", [&] { return TMemoSource::Find(); });
    }
    bool Replace() override {
        return Answer("replace", [&] { return TMemoSource::Replace(); });
    }
    bool FindNext() override {
        return Answer("next", [&] { return TMemoSource::FindNext(); });
    }
    std::string Calls;

private:
    template <class F> void Run(const char* Name, F Inherited) {
        Calls += std::string(Name) + " ";
        Inherited();
    }
    template <class F> bool Answer(const char* Name, F Inherited) {
        Calls += std::string(Name) + " ";
        return Inherited();
    }
};

class MemoSourceCommands : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        InitMemoUnit();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 200);
        Source = new TRecordingSource(Form.get());
        Memo = new THSMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
        Memo->SetFixedMetrics(8, 16);
        Memo->SetSource(Source);
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    }
    void TearDown() override {
        SetModalHook(nullptr);
        Form.reset();
        DialogTest::TearDown();
    }
    // Keys to the focused memo; true once the queue has run them all.
    bool Keys(const std::vector<TKeyStroke>& Strokes) {
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        if (!SendKeys(Strokes))
            return false;
        PumpUntil([] { return false; }, 100);
        return Memo->KeyState() == 0;
    }
    // The next modal dialog gets the keys given, as the user types them over its fields.
    void AnswerDialog(const std::vector<std::string>& Fields) {
        SetModalHook([Fields](TCustomForm& Dialog) {
            CancelLater(Dialog);
            SetForegroundWindow(Dialog.Handle());
            for (size_t I = 0; I < Fields.size(); ++I)
                EXPECT_TRUE((I == 0 || SendKeys({{VK_TAB}})) && SendKeys({{VK_HOME}, {VK_END, kmShift}}) &&
                            SendText(Fields[I]));
            EXPECT_TRUE(SendKeys({{VK_RETURN}}));
        });
    }
    std::unique_ptr<TForm> Form;
    TRecordingSource* Source = nullptr;
    THSMemo* Memo = nullptr;
};

TEST_F(MemoSourceCommands, EnterAndTheClipboardKeysReachTheSourcesOwnMembers) {
    Source->LoadFromString("alpha beta\r\ngamma");
    Memo->SetCaretPoint({5, 0});
    ASSERT_TRUE(Keys({{VK_RETURN}}));
    EXPECT_EQ(Source->Calls, "enter ");
    EXPECT_EQ(Source->Lines().GetText(), "alpha\r\n beta\r\ngamma");

    // The view's cut copies through the source's own copy, then deletes the block.
    struct {
        const char* Name;
        TKeyStroke Key;
        const char* Calls;
        const char* Text;
    } Cases[] = {
        {"Ctrl+C", {'C', kmCtrl}, "copy ", "alpha\r\n beta\r\ngamma"},
        {"Ctrl+X", {'X', kmCtrl}, "copy ", "\r\n beta\r\ngamma"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Source->LoadFromString("alpha\r\n beta\r\ngamma");
        Source->Calls.clear();
        Clipboard().SetAsText("kept");
        Memo->SetCaretPoint({5, 0});
        Source->SetSelection(stStreamSel, 0, 0, 5, 0);
        ASSERT_TRUE(Keys({C.Key}));
        EXPECT_EQ(Source->Calls, C.Calls);
        EXPECT_EQ(Source->Lines().GetText(), C.Text);
        EXPECT_EQ(Clipboard().AsText(), "alpha");
    }

    Source->Calls.clear();
    Memo->SetCaretPoint({0, 1});
    ASSERT_TRUE(Keys({{'V', kmCtrl}}));
    EXPECT_EQ(Source->Calls, "paste ");
    EXPECT_EQ(Source->Lines().GetText(), "\r\nalpha beta\r\ngamma");

    // The Edit menu's cut is the source's own; reached through the base class as the menu does.
    Source->Calls.clear();
    Source->SetSelection(stStreamSel, 0, 1, 5, 1);
    static_cast<TCustomMemoSource*>(Source)->CutBlock();
    EXPECT_EQ(Source->Calls, "cut copy ");
    EXPECT_EQ(Source->Lines().GetText(), "\r\n beta\r\ngamma");
    EXPECT_EQ(Clipboard().AsText(), "alpha");
}

TEST_F(MemoSourceCommands, TheFindAndReplaceDialogsAndFindNextRunTheSourcesOwnMembers) {
    Source->LoadFromString("one cat\r\ntwo cat\r\nthree cat");
    Memo->SetCaretPoint({0, 0});
    AnswerDialog({"cat"});
    ASSERT_TRUE(Keys({{'F', kmCtrl}}));
    EXPECT_EQ(Source->Calls, "find ");
    EXPECT_EQ(Source->GetCurLine(), 0);
    EXPECT_EQ(GetSearchOptions()->TextToFind, "cat");

    Source->Calls.clear();
    ASSERT_TRUE(Keys({{VK_F3}}));
    EXPECT_EQ(Source->Calls, "next ");
    EXPECT_EQ(Source->GetCurLine(), 1) << "the second cat";

    Source->Calls.clear();
    Memo->SetCaretPoint({0, 0});
    AnswerDialog({"cat", "dog"});
    ASSERT_TRUE(Keys({{'R', kmCtrl}}));
    EXPECT_EQ(Source->Calls, "replace ");
    EXPECT_EQ(Source->Lines().GetText(), "one dog\r\ntwo cat\r\nthree cat");

    // Find Next goes on replacing, through the same member.
    Source->Calls.clear();
    ASSERT_TRUE(Keys({{VK_F3}}));
    EXPECT_EQ(Source->Calls, "next ");
    EXPECT_EQ(Source->Lines().GetText(), "one dog\r\ntwo dog\r\nthree cat");
    EXPECT_TRUE(Boxes.empty());
}

} // namespace

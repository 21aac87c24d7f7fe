// Block marks set from the keyboard through the platform's queue, and what the edit keys then do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "controls/memo/Memo.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Forms.h"

namespace {

// A memo that keeps its own record of the clipboard operations it was asked for.
class TRecordingMemo : public THSMemo {
public:
    using THSMemo::THSMemo;
    void CopyToClipboard() override {
        Calls += "copy ";
        THSMemo::CopyToClipboard();
    }
    void CutToClipboard() override {
        Calls += "cut ";
        THSMemo::CutToClipboard();
    }
    void PasteFromClipboard() override {
        Calls += "paste ";
        THSMemo::PasteFromClipboard();
    }
    std::string Calls;
};

class MemoBlockKeys : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InitMemoUnit();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 200);
        Memo = new TRecordingMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
        Memo->SetFixedMetrics(8, 16);
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    // Keys to the focused memo; true once the queue has run them all.
    bool Type(const std::vector<TKeyStroke>& Keys) {
        SetForegroundWindow(Form->Handle());
        Memo->SetFocus();
        if (!SendKeys(Keys))
            return false;
        PumpUntil([] { return false; }, 100);
        return Memo->KeyState() == 0;
    }
    std::unique_ptr<TForm> Form;
    TRecordingMemo* Memo = nullptr;
};

// Ctrl+K B, then Ctrl+K K at an earlier place: the start lies after the end, so there is no block.
// Nothing is shown selected, and every edit key acts as it does without a block.
TEST_F(MemoBlockKeys, ABlockWhoseStartLiesAfterItsEndIsNoBlock) {
    const struct {
        const char* Name;
        POINT Begin, End;
    } Cases[] = {{"end on an earlier line", {3, 1}, {2, 0}},
                 {"end earlier on the same line", {4, 0}, {2, 0}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Memo->SetText("alpha beta\r\ngamma delta");
        Memo->GetSource()->SetOptions(Memo->GetSource()->Options() | soOverwriteBlocks);
        Memo->SetCaretPoint(C.Begin);
        ASSERT_TRUE(Type({{'K', kmCtrl}, {'B', 0}}));
        Memo->SetCaretPoint(C.End);
        ASSERT_TRUE(Type({{'K', kmCtrl}, {'K', 0}}));
        EXPECT_EQ(Memo->GetSource()->SelectionType(), stNotSelected);
        EXPECT_EQ(Memo->GetSelText(), "");

        Clipboard().SetAsText("kept");
        ASSERT_TRUE(Type({{'C', kmCtrl}, {'X', kmCtrl}}));
        EXPECT_EQ(Clipboard().AsText(), "kept");
        EXPECT_EQ(Memo->GetText(), "alpha beta\r\ngamma delta");

        // Delete takes the character after the caret; a typed one goes in before the next.
        ASSERT_TRUE(Type({{VK_DELETE, 0}, {'X', kmShift}}));
        EXPECT_EQ(Memo->GetText(), "alXha beta\r\ngamma delta");
    }
}

// The keys and the clipboard messages reach a descendant's clipboard operations, which do the
// work through the memo's own.
TEST_F(MemoBlockKeys, KeysAndMessagesReachADescendantsClipboardOperations) {
    Memo->SetText("one two");
    Memo->SetSelection(stStreamSel, 0, 0, 3, 0);
    ASSERT_TRUE(Type({{'C', kmCtrl}}));
    EXPECT_EQ(Clipboard().AsText(), "one");
    ASSERT_TRUE(Type({{'X', kmCtrl}}));
    EXPECT_EQ(Memo->GetText(), " two");
    Memo->SetCaretPoint({4, 0});
    ASSERT_TRUE(Type({{'V', kmCtrl}}));
    EXPECT_EQ(Memo->GetText(), " twoone");
    EXPECT_EQ(Memo->Calls, "copy cut copy paste ");

    Memo->Calls.clear();
    for (const UINT Message : {UINT(WM_COPY), UINT(WM_CUT), UINT(WM_PASTE)})
        SendMessageW(Memo->Handle(), Message, 0, 0);
    EXPECT_EQ(Memo->Calls, "copy cut paste ");
}

} // namespace

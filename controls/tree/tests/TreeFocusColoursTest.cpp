// The colours and place of the focus rectangle and of a row behind a node, as a derived tree sees
// and may change them.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "controls/tree/HSTree.h"
#include "framework/ui/Forms.h"

namespace {

class TreeFocusColours : public UiTest {};

TEST_F(TreeFocusColours, FollowTheFocusedNodeAndTheRowSelection) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(40, 40, 300, 200);
    auto* Tree = new THSTree(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetAlign(TAlign::alClient);
    Form->Show();
    EXPECT_EQ(Tree->GetFocusPenColor(), clHighlight) << "no focused node";
    EXPECT_EQ(Tree->GetFocusBrushColor(), clBlack);
    const RECT None = Tree->GetFocusRect();
    EXPECT_TRUE(None.left == 0 && None.right == 0 && None.top == 0 && None.bottom == 0);

    THSTreeNode* A = Tree->Items().Add(nullptr, "alpha");
    Tree->Items().Add(nullptr, "beta");
    Tree->SetSelected(A);
    Tree->SetActiveSelectedColor(clRed);
    EXPECT_EQ(Tree->GetFocusPenColor(), clRed);
    EXPECT_EQ(Tree->GetFocusBrushColor(), clRed);
    const RECT Text = Tree->GetNodeFocusRect(A);
    const RECT Focus = Tree->GetFocusRect();
    EXPECT_TRUE(Focus.left == Text.left && Focus.right == Text.right && Focus.top == Text.top);
    EXPECT_GT(Focus.right, Focus.left);
    A->SetSelected(false);
    EXPECT_EQ(Tree->GetFocusPenColor(), clHighlight) << "focused but not selected";
    EXPECT_EQ(Tree->GetFocusBrushColor(), clBlack);

    // Behind a row: the selection's colour only with a full-row selection.
    A->SetSelected(true);
    Tree->SetFocus();
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Tree->GetSelectedColor(A, clYellow), clYellow);
    Tree->SetRowSelect(true);
    Tree->SetRowSelectType(rtFull);
    EXPECT_EQ(Tree->GetSelectedColor(A, clYellow), Tree->GetNodeBrushColor(A, clYellow));
    EXPECT_EQ(Tree->GetNodeBackgroundColor(A), Tree->GetSelectedColor(A, Tree->Color()));
    EXPECT_EQ(Tree->GetSelectedColor(nullptr, clYellow), clYellow);
}

} // namespace

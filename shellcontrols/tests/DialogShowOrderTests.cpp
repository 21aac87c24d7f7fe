// The open and folder dialogs tell their caller they are shown only once they are ready: the
// starting folder chosen and the tree filled.
#include <gtest/gtest.h>

#include <string>

#include "ShellTestFolder.h"
#include "UiTestSupport.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/FolderBrowseDialog.h"
#include "shellcontrols/OpenDialogForm.h"

namespace {

class DialogShowOrder : public UiTest {
protected:
    void TearDown() override {
        SetModalHook(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(DialogShowOrder, TheOpenDialogsShowEventFindsTheStartingFolderInPlace) {
    TShellTestFolder Dir({"one.txt", "sub\\"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.InitialDir = Dir.Root();
    Dlg.Filter = "All files|*.*";
    std::string ListFolder, ComboFolder;
    bool Shown = false;
    Dlg.OnFormShow = [&](TObject* Sender) {
        auto& D = static_cast<TNVFrmOpenDlg&>(*Sender);
        Shown = true;
        ListFolder = D.ShellList()->Folder().GetPathName();
        ComboFolder = D.ShellCombo()->SelectedFolder().GetPathName();
    };
    SetModalHook([&](TCustomForm& F) { F.SetModalResult(mrCancel); });
    EXPECT_FALSE(Dlg.Execute());
    ASSERT_TRUE(Shown);
    EXPECT_EQ(ListFolder, Dir.Root());
    EXPECT_EQ(ComboFolder, Dir.Root());
}

TEST_F(DialogShowOrder, TheFolderDialogsShowEventFindsTheTreeFilled) {
    TShellTestFolder Dir({"first\\", "second\\"});
    TNVFolderBrowseDlg Dlg(nullptr);
    Dlg.BaseFolder().SetPathName(Dir.Root());
    Dlg.SetSelectedPathName(Dir.Path("second"));
    std::string Selected;
    bool Shown = false;
    Dlg.OnFormShow = [&](TObject* Sender) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(*Sender);
        Shown = true;
        if (HTREEITEM Node = D.ShellTree()->Selected())
            Selected = D.ShellTree()->NodeText(Node);
    };
    SetModalHook([&](TCustomForm& F) { F.SetModalResult(mrCancel); });
    EXPECT_FALSE(Dlg.Execute());
    ASSERT_TRUE(Shown);
    EXPECT_EQ(Selected, "second");
}

} // namespace

// The family's components publish their settings by name, with the defaults a designer sees, and
// a form file keeps what was changed and gives it back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ShellTestFolder.h"
#include "UiTestSupport.h"
#include "framework/core/tests/PublishedChecks.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/FolderBrowseDialog.h"
#include "shellcontrols/ImageCombo.h"
#include "shellcontrols/ShellCombo.h"
#include "shellcontrols/ShellFrames.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellSplitter.h"
#include "shellcontrols/ShellTree.h"

namespace {

class ShellPublishedTest : public UiTest {};

struct TComponentCases {
    const char* Class;
    std::function<TComponent*()> Make;
    std::vector<TPublishedCase> Cases;
};

} // namespace

TEST_F(ShellPublishedTest, EveryComponentPublishesItsSettingsWithTheirDefaults) {
    const std::vector<TPublishedCase> FileDialog = {
        {"FormWidth", "-1", "640"},
        {"FormHeight", "-1", "480"},
        {"FormWindowState", "wsNormal", "wsMaximized"},
        {"Title", "", "Pick a page"},
        {"Options", "[nvofHideReadOnly,nvofAllowTree,nvofShowHints,nvofOleDrag,nvofOleDrop,nvofShowHidden]",
         "[nvofOverwritePrompt,nvofShowTree]"},
        {"DefaultExt", "", "htm"},
        {"Filter", "", "Pages|*.htm;*.html|All|*.*"},
        {"FilterIndex", "1", "2"},
        {"HelpContext", "0", "17"},
        {"InitialDir", "", "C:\\Pages"},
        {"FormSplitterPos", "-1", "200"},
    };
    const std::vector<TPublishedCase> Frame = {
        {"Alignment", "taCenter", "taLeftJustify"},
        {"DefaultDrawing", "True", "False"},
        {"FrameSpace", "2", "5"},
    };
    auto With = [](std::vector<TPublishedCase> Cases, std::vector<TPublishedCase> More) {
        Cases.insert(Cases.end(), More.begin(), More.end());
        return Cases;
    };
    const TComponentCases Components[] = {
        {"TNVOpenDlg", [] { return new TNVOpenDlg(nullptr); }, FileDialog},
        {"TNVSaveDlg", [] { return new TNVSaveDlg(nullptr); }, FileDialog},
        {"TNVFolderBrowseDlg",
         [] { return new TNVFolderBrowseDlg(nullptr); },
         {{"FormWidth", "-1", "400"},
          {"Title", "", "Where to?"},
          {"Options", "[nvfbContextMenus,nvfbCreateFolderIcon,nvfbDeleteFolderIcon,nvfbShowHidden]",
           "[nvfbCreateDeleteButtons,nvfbReadOnly]"},
          {"Status", "", "Pick a folder"}}},
        {"TNVGroup", [] { return new TNVGroup(nullptr); },
         With(Frame, {{"FrameStyle", "nvfsGroup", "nvfsRaised"}})},
        // A splitter's pane is a group with a lowered frame unless told otherwise.
        {"TNVPane", [] { return new TNVPane(nullptr); },
         With(Frame,
              {{"FrameStyle", "nvfsLowered", "nvfsGroup"}, {"MinSize", "20", "48"}, {"Index", "0", "1"}})},
        {"TNVFrame", [] { return new TNVFrame(nullptr); },
         With(Frame, {{"FrameStyle", "nvfsLowered", "nvfsBump"}})},
        {"TNVImageCombo",
         [] { return new TNVImageCombo(nullptr); },
         {{"AutoSizeHeight", "True", "False"}, {"IndentPixels", "12", "20"}, {"DropDownCount", "8", "12"}}},
        {"TNVShellCombo",
         [] { return new TNVShellCombo(nullptr); },
         {{"Options", "[nvscoAutofill,nvscoNonFilesystemAncestors]", "[nvscoNonFilesystemAncestors]"},
          {"AutoDropDownCount", "True", "False"},
          {"IndentPixels", "12", "16"},
          {"DropDownCount", "8", "16"},
          {"Sorted", "False", "True"}}},
        {"TNVShellTree",
         [] { return new TNVShellTree(nullptr); },
         {{"Options",
           "[nvstoAutoFill,nvstoVirtualFolders,nvstoDefaultKeyHandling,nvstoContextMenus,nvstoDynamicRefresh,"
           "nvstoOleDrag,nvstoOleDrop,nvstoShowHidden]",
           "[nvstoContextMenus,nvstoIncludeNonFolders]"},
          {"ReadOnly", "False", "True"},
          {"AutoExpand", "False", "True"},
          {"ChangeDelay", "0", "300"},
          {"ToolTips", "True", "False"},
          {"ShowButtons", "True", "False"},
          {"ShowLines", "True", "False"},
          {"HideSelection", "True", "False"},
          {"Indent", "19", "30"},
          {"DragMode", "dmManual", "dmAutomatic"},
          {"DragCursor", "crDrag", "crHandPoint"}}},
        {"TNVTreeView",
         [] { return new TNVTreeView(nullptr); },
         {{"ShowRoot", "True", "False"},
          {"ShowButtons", "True", "False"},
          {"ShowLines", "True", "False"},
          {"HideSelection", "True", "False"},
          {"Indent", "19", "0"},
          {"BorderStyle", "bsSingle", "bsNone"}}},
        {"TNVShellList",
         [] { return new TNVShellList(nullptr); },
         {{"Options",
           "[nvsloAutoFill,nvsloNonFilesystemAncestors,nvsloDefaultKeyHandling,nvsloContextMenus,"
           "nvsloDynamicRefresh,nvsloOleDrag,nvsloOleDrop,nvsloFolderContextMenu,nvsloShowHidden]",
           "[nvsloContextMenus,nvsloDontGoBelowBase]"},
          {"FileFilter", "", "*.htm;*.html"},
          {"ReadOnly", "False", "True"},
          {"HeaderSortDisplayMode", "nvlvRightOfText", "nvlvLeftAlign"},
          {"MultiSelect", "False", "True"},
          {"ColumnClick", "True", "False"}}},
        {"TNVListView", [] { return new TNVListView(nullptr); }, {{"ColumnClick", "True", "False"}}},
    };
    for (const TComponentCases& C : Components) {
        SCOPED_TRACE(C.Class);
        std::unique_ptr<TComponent> Obj(C.Make());
        EXPECT_EQ(Obj->ClassName(), C.Class);
        ExpectPublishedTable(*Obj, C.Cases);
    }
}

// The events are listed among the published properties, so that a designer binds them.
TEST_F(ShellPublishedTest, TheComponentsListTheirEvents) {
    TNVOpenDlg Open(nullptr);
    TNVFolderBrowseDlg Browse(nullptr);
    TNVShellTree Tree(nullptr);
    TNVShellList List(nullptr);
    TNVShellCombo Combo(nullptr);
    TNVFrame Frame(nullptr);
    TNVGroup Group(nullptr);
    const struct {
        TObject* Obj;
        const char* Event;
    } Cases[] = {
        {&Open, "OnFormShow"},     {&Open, "OnFormClose"},     {&Open, "OnTypeChanged"},
        {&Open, "OnAddListItem"},  {&Browse, "OnSelChange"},   {&Browse, "OnInitialized"},
        {&Tree, "OnAddItem"},      {&Tree, "OnFillComplete"},  {&Tree, "OnNodeContextMenu"},
        {&List, "OnDblClickOpen"}, {&List, "OnFolderChanged"}, {&List, "OnItemContextMenu"},
        {&Combo, "OnDeleteItem"},  {&Combo, "OnSelEndOk"},     {&Frame, "OnPaint"},
        {&Group, "OnPaint"},
    };
    for (const auto& C : Cases) {
        const TPropInfo* Info = GetPropInfo(C.Obj, C.Event);
        ASSERT_NE(Info, nullptr) << C.Obj->ClassName() << "." << C.Event;
        EXPECT_EQ(Info->Kind, tkMethod) << C.Event;
    }
}

// A folder is kept in a form file as the locator's block: a special folder by its number, any
// other folder by its item list. A linked list leaves its folder to the tree; a block that holds
// no folder refuses the file and changes nothing.
TEST_F(ShellPublishedTest, FoldersAreStreamedAsTheirLocatorsBlock) {
    TShellTestFolder Dir({"pages\\"});
    TNVShellList List(nullptr);
    List.SetName("List");
    EXPECT_EQ(ObjectToText(&List).find("Folder.Pidl"), std::string::npos) << "the desktop is the default";
    List.Folder().SetCSIDL(csidlDrives);
    std::string Stored = ObjectToText(&List);
    EXPECT_NE(Stored.find("Folder.Pidl = {"), std::string::npos) << Stored;
    TNVShellList Copy(nullptr);
    ObjectFromText(Stored, &Copy);
    EXPECT_EQ(Copy.Folder().GetCSIDL(), csidlDrives);

    List.Folder().SetPathName(Dir.Path("pages"));
    ObjectFromText(ObjectToText(&List), &Copy);
    EXPECT_EQ(Copy.Folder().GetPathName(), Dir.Path("pages"));

    TNVShellTree Tree(nullptr);
    Tree.SetName("Tree");
    Tree.BaseFolder().SetPathName(Dir.Root());
    TNVShellTree TreeCopy(nullptr);
    ObjectFromText(ObjectToText(&Tree), &TreeCopy);
    EXPECT_EQ(TreeCopy.BaseFolder().GetPathName(), Dir.Root());

    // The shell tree starts without root lines, unlike the plain tree whose default it publishes,
    // so every form keeps the value it has.
    EXPECT_FALSE(Tree.ShowRoot());
    EXPECT_NE(ObjectToText(&Tree).find("ShowRoot = False"), std::string::npos);
    Tree.SetShowRoot(true);
    ObjectFromText(ObjectToText(&Tree), &TreeCopy);
    EXPECT_TRUE(TreeCopy.ShowRoot()) << "a stored default still reaches a new tree";

    Tree.SetShellList(&List);
    EXPECT_EQ(ObjectToText(&List).find("Folder.Pidl"), std::string::npos) << "the linked tree keeps it";
    Tree.SetShellList(nullptr);

    // A list of items whose length runs past the block's end.
    const std::string Broken = "object List: TNVShellList\n  Folder.Pidl = {\n    00FF000000}\nend\n";
    EXPECT_ANY_THROW(ObjectFromText(Broken, &Copy));
    EXPECT_EQ(Copy.Folder().GetPathName(), Dir.Path("pages"));
}

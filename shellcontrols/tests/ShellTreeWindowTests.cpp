#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellTestFolder.h"
#include "KeyInput.h"
#include "UiTestSupport.h"
#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"
#include "shellcontrols/ShellCombo.h"
#include "shellcontrols/ShellDragDrop.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"
#include "shellcontrols/ShellUtils.h"

namespace {

class ShellTreeTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(40, 40, 640, 400);
        Tree = new TNVShellTree(Form);
        // Whole drives are not watched here: the tests refresh by hand.
        Tree->SetOptions(Tree->Options() & ~nvstoDynamicRefresh);
        Tree->SetParent(Form);
        Tree->SetAlign(TAlign::alLeft);
        Tree->SetWidth(250);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    void Root(const std::string& Path) {
        Tree->BaseFolder().SetPathName(Path);
        PumpUntil([] { return false; }, 50);
    }
    // A list filling the rest of the form, showing Path.
    TNVShellList* FilledList(const std::string& Path) {
        auto* List = new TNVShellList(Form);
        List->SetParent(Form);
        List->SetAlign(TAlign::alClient);
        List->Folder().SetPathName(Path);
        List->FillItems();
        Application->ProcessMessages();
        return List;
    }
    TForm* Form = nullptr;
    TNVShellTree* Tree = nullptr;
};

std::vector<std::string> ManyFolders(int Count) {
    std::vector<std::string> Many;
    for (int I = 0; I < Count; ++I)
        Many.push_back("folder " + std::to_string(100 + I) + "\\");
    return Many;
}

} // namespace

TEST_F(ShellTreeTest, FillsFoldersOnlyAndExpandsOnDemand) {
    TShellTestFolder Dir({"beta\\", "alpha\\", "alpha\\inner\\", "file.txt"});
    Root(Dir.Root());
    HTREEITEM Top = Tree->FirstNode();
    ASSERT_NE(Top, nullptr);
    EXPECT_EQ(Tree->NodeText(Top), ExtractFileName(Dir.Root()));
    HTREEITEM A = Tree->FirstChild(Top);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(Tree->NodeText(A), "alpha");
    EXPECT_EQ(Tree->NodeText(Tree->NextSibling(A)), "beta");
    EXPECT_EQ(Tree->NextSibling(Tree->NextSibling(A)), nullptr); // no files
    EXPECT_EQ(Tree->FirstChild(A), nullptr);                     // read on expansion
    Tree->ExpandNode(A);
    EXPECT_EQ(Tree->NodeText(Tree->FirstChild(A)), "inner");
    EXPECT_EQ(Tree->NodeData(A)->GetPathName(), Dir.Path("alpha"));
    EXPECT_FALSE(Tree->NodeData(Top)->GetEditable());
    EXPECT_TRUE(Tree->NodeData(A)->GetEditable());
}

TEST_F(ShellTreeTest, SelectingADeepPathExpandsEachLevel) {
    TShellTestFolder Dir({"a\\", "a\\b\\", "a\\b\\c\\", ".hidden\\"});
    Root(Dir.Root());
    Tree->SetSelectedPathName(Dir.Path("a\\b\\c"));
    HTREEITEM Sel = Tree->Selected();
    ASSERT_NE(Sel, nullptr);
    EXPECT_EQ(Tree->NodeText(Sel), "c");
    EXPECT_EQ(Tree->NodeData(Sel)->GetPathName(), Dir.Path("a\\b\\c"));
    EXPECT_EQ(Tree->NodeText(Tree->Parent(Sel)), "b");

    // A hidden folder that the enumeration left out is added under its parent when selected.
    Tree->SetOptions(Tree->Options() & ~nvstoShowHidden);
    Tree->FillItems();
    EXPECT_EQ(Tree->FindChildByText(Tree->FirstNode(), ".hidden"), nullptr);
    Tree->SetSelectedPathName(Dir.Path(".hidden"));
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->NodeData(Tree->Selected())->GetPathName(), Dir.Path(".hidden"));

    Tree->GoUp(5);
    EXPECT_EQ(Tree->Selected(), Tree->FirstNode());
}

TEST_F(ShellTreeTest, TreeAndListFollowEachOther) {
    TShellTestFolder Dir({"docs\\", "docs\\page.html", "pics\\", "pics\\x.png"});
    auto* List = new TNVShellList(Form);
    List->SetParent(Form);
    List->SetAlign(TAlign::alClient);
    Tree->SetShellList(List);
    Root(Dir.Root());
    Application->ProcessMessages();

    // A selection made without a click reaches the list after half a second.
    HTREEITEM Docs = Tree->FindChildByText(Tree->FirstNode(), "docs");
    ASSERT_NE(Docs, nullptr);
    Tree->SelectNode(Docs);
    EXPECT_TRUE(Tree->TimerWaiting());
    EXPECT_EQ(Tree->TimerDelay(), 500);
    EXPECT_TRUE(PumpUntil([&] { return List->Folder().GetPathName() == Dir.Path("docs"); }, 2000));
    EXPECT_EQ(List->ItemCount(), 1);
    EXPECT_EQ(Tree->GetSelectedPathName(), Dir.Path("docs"));

    // The list going up moves the tree's selection, and the list shows the root again.
    List->GoUp(1);
    Application->ProcessMessages();
    EXPECT_EQ(Tree->Selected(), Tree->FirstNode());
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Root());
    EXPECT_EQ(List->ItemCount(), 2);

    // Opening a folder in the list selects it in the tree.
    List->OpenItem(List->FindCaption("pics"));
    Application->ProcessMessages();
    EXPECT_EQ(Tree->NodeText(Tree->Selected()), "pics");
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("pics"));
    EXPECT_EQ(List->ItemCount(), 1);
}

// A tree selection still waiting its half second is passed on at once when a linked control is
// synchronised with its links: opening from the list works on the folder the tree shows.
TEST_F(ShellTreeTest, SynchronizingWithTheLinksPassesOnAWaitingSelection) {
    TShellTestFolder Dir({"docs\\", "docs\\page.html", "pics\\", "pics\\x.png", "pics\\y.png"});
    auto* List = new TNVShellList(Form);
    List->SetParent(Form);
    List->SetAlign(TAlign::alClient);
    List->SetShellTree(Tree);
    EXPECT_EQ(Tree->ShellList(), List);
    Root(Dir.Root());
    Application->ProcessMessages();
    for (int Way = 0; Way < 3; ++Way) {
        SCOPED_TRACE(Way);
        const char* Name = Way == 1 ? "pics" : "docs";
        Tree->SelectNode(Tree->FindChildByText(Tree->FirstNode(), Name));
        ASSERT_TRUE(Tree->TimerWaiting());
        if (Way == 0)
            List->Synchronize(false); // its own refresh only: the tree still waits
        else if (Way == 1)
            List->Synchronize(true);
        else
            Tree->Synchronize(false);
        EXPECT_EQ(Tree->TimerWaiting(), Way == 0);
        if (Way > 0) {
            EXPECT_EQ(List->Folder().GetPathName(), Dir.Path(Name));
        }
        Tree->Synchronize(true);
        EXPECT_FALSE(Tree->TimerWaiting());
    }
    List->SetShellTree(nullptr);
    EXPECT_EQ(Tree->ShellList(), nullptr);
    EXPECT_EQ(List->ShellTree(), nullptr);

    // The node data a caller asks for by selection, by index in the tree's order and at the top.
    EXPECT_EQ(Tree->GetSelectedItem(), Tree->NodeData(Tree->Selected()));
    EXPECT_EQ(Tree->GetFirstRootLevelShellNode(), Tree->FirstNode());
    EXPECT_EQ(Tree->GetShTreeData(0), Tree->NodeData(Tree->FirstNode()));
    HTREEITEM First = Tree->FirstChild(Tree->FirstNode());
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(Tree->GetShTreeData(1), Tree->NodeData(First));
    EXPECT_EQ(Tree->NodeText(First), "docs");
    EXPECT_EQ(Tree->GetShTreeData(-1), nullptr);
    EXPECT_EQ(Tree->GetShTreeData(1000), nullptr);
}

TEST_F(ShellTreeTest, RefreshTakesAwayWhatWentAndAddsWhatCame) {
    TShellTestFolder Dir({"keep\\", "gone\\", "gone\\deep\\"});
    Root(Dir.Root());
    Tree->SetSelectedPathName(Dir.Path("gone\\deep"));
    ASSERT_EQ(Tree->NodeText(Tree->Selected()), "deep");
    RemoveTree(Dir.Path("gone"));
    Dir.MakeFolder("new one");
    Tree->RefreshNodes();
    HTREEITEM Top = Tree->FirstNode();
    EXPECT_EQ(Tree->FindChildByText(Top, "gone"), nullptr);
    EXPECT_NE(Tree->FindChildByText(Top, "keep"), nullptr);
    EXPECT_NE(Tree->FindChildByText(Top, "new one"), nullptr);
    EXPECT_EQ(Tree->Selected(), Top); // the selection was inside the removed folder
}

TEST_F(ShellTreeTest, AddInsertAndDeleteEventsSeeTheShellItems) {
    TShellTestFolder Dir({"keep\\", "hidden from tree\\", "gone\\"});
    std::vector<std::string> Asked, Inserted, Deleted;
    Tree->OnAddItem = [&](TObject*, IShellFolder* Folder, LPCITEMIDLIST, LPCITEMIDLIST Item, SFGAOF Attribs,
                          bool& Allow) {
        EXPECT_TRUE(Attribs & SFGAO_FOLDER);
        std::string Name = ShellGetFriendlyNameFromIdList(Folder, Item, TNVFriendlyNameFlags::nvfnInFolder);
        Asked.push_back(Name);
        if (Name == "hidden from tree")
            Allow = false;
    };
    Tree->OnInsertItem = [&](TObject*, HTREEITEM Node) { Inserted.push_back(Tree->NodeText(Node)); };
    Tree->OnDeleteItem = [&](TObject*, HTREEITEM Node, TNVShTreeData* Data) {
        ASSERT_NE(Data, nullptr);
        EXPECT_EQ(Data, Tree->NodeData(Node));
        Deleted.push_back(Data->GetPathName());
    };
    Root(Dir.Root());
    HTREEITEM Top = Tree->FirstNode();
    EXPECT_EQ(Tree->FindChildByText(Top, "hidden from tree"), nullptr) << "the handler refused it";
    EXPECT_NE(Tree->FindChildByText(Top, "keep"), nullptr);
    EXPECT_EQ(Asked.size(), 3u);
    std::vector<std::string> Expected{ExtractFileName(Dir.Root()), "gone", "keep"};
    std::sort(Inserted.begin(), Inserted.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Inserted, Expected) << "the first-level node and each child";

    Deleted.clear();
    RemoveTree(Dir.Path("gone"));
    Tree->RefreshNodes();
    EXPECT_EQ(Deleted, std::vector<std::string>{Dir.Path("gone")});
    Tree->OnAddItem = nullptr;
    Tree->OnInsertItem = nullptr;
    Tree->OnDeleteItem = nullptr;
}

TEST_F(ShellTreeTest, RenameAndNewFolder) {
    TShellTestFolder Dir({"before\\"});
    Root(Dir.Root());
    HTREEITEM Node = Tree->FindChildByText(Tree->FirstNode(), "before");
    ASSERT_NE(Node, nullptr);
    EXPECT_TRUE(Tree->RenameNode(Node, "after"));
    EXPECT_TRUE(DirectoryExists(Dir.Path("after")));
    EXPECT_EQ(Tree->NodeText(Node), "after");
    EXPECT_EQ(Tree->NodeData(Node)->GetPathName(), Dir.Path("after"));
    EXPECT_FALSE(Tree->RenameNode(Tree->FirstNode(), "top")); // first-level nodes keep their names

    Tree->SelectNode(Tree->FirstNode());
    ASSERT_TRUE(Tree->CreateNewFolder());
    EXPECT_TRUE(DirectoryExists(Dir.Path("New Folder")));
    EXPECT_NE(Tree->FindChildByText(Tree->FirstNode(), "New Folder"), nullptr);
    PostKey(GetFocus(), VK_ESCAPE);
    Application->ProcessMessages();
}

// A new folder on the desktop node goes into the desktop's folder on disk, after the longer wait the
// desktop needs, and its name is then open for editing; elsewhere the wait is shorter. The waits
// are read off a clock that moves a millisecond at each look.
TEST_F(ShellTreeTest, ANewFolderOnTheDesktopWaitsLongerAndIsEditedThen) {
    static int64_t Ms = 0;
    SetNowFunction([] { return 46000.0 + static_cast<double>(++Ms) / 86400000.0; });
    struct TRestoreClock {
        ~TRestoreClock() { SetNowFunction(nullptr); }
    } RestoreClock;
    const std::string Desktop = ShellGetPathFromIdList(nullptr);
    ASSERT_FALSE(Desktop.empty());
    ASSERT_FALSE(DirectoryExists(Desktop + "\\New Folder")) << "left over from an earlier run";
    PumpUntil([] { return false; }, 50);
    ASSERT_NE(Tree->FirstNode(), nullptr);
    Tree->SelectNode(Tree->FirstNode());
    ASSERT_EQ(Tree->NodeData(Tree->FirstNode())->GetPathName(), "")
        << "the desktop node has no path of its own";
    const int64_t Before = Ms;
    const bool Made = Tree->CreateNewFolder();
    const int64_t Waited = Ms - Before;
    const bool Editing = TreeView_GetEditControl(Tree->Handle()) != nullptr;
    if (Editing)
        PostKey(GetFocus(), VK_ESCAPE);
    Application->ProcessMessages();
    const bool OnDisk = DirectoryExists(Desktop + "\\New Folder");
    RemoveDirectoryA((Desktop + "\\New Folder").c_str());
    ASSERT_TRUE(Made);
    EXPECT_TRUE(OnDisk);
    EXPECT_TRUE(Editing) << "the new node's name is open for editing";
    EXPECT_GE(Waited, 2100);
    EXPECT_LT(Waited, 3000);

    TShellTestFolder Dir({"sub\\"});
    Root(Dir.Root());
    Tree->SelectNode(Tree->FirstNode());
    const int64_t Start = Ms;
    ASSERT_TRUE(Tree->CreateNewFolder());
    EXPECT_GE(Ms - Start, 1000);
    EXPECT_LT(Ms - Start, 2000);
    EXPECT_TRUE(DirectoryExists(Dir.Path("New Folder")));
    PostKey(GetFocus(), VK_ESCAPE);
    Application->ProcessMessages();
}

// The tree links a combo through the combo, so both ends agree; a combo that already drives a
// list stays with it, and a freed combo is forgotten.
TEST_F(ShellTreeTest, TheTreeLinksAndUnlinksAPathCombo) {
    auto* Combo = new TNVShellCombo(Form);
    Tree->SetShellCombo(Combo);
    EXPECT_EQ(Tree->ShellCombo(), Combo);
    EXPECT_EQ(Combo->ShellTree(), Tree);
    Tree->SetShellCombo(nullptr);
    EXPECT_EQ(Tree->ShellCombo(), nullptr);
    EXPECT_EQ(Combo->ShellTree(), nullptr);

    auto* List = new TNVShellList(Form);
    Combo->SetShellList(List);
    Tree->SetShellCombo(Combo);
    EXPECT_EQ(Tree->ShellCombo(), nullptr);
    EXPECT_EQ(Combo->ShellList(), List);
    Combo->SetShellList(nullptr);

    Tree->SetShellCombo(Combo);
    delete Combo;
    EXPECT_EQ(Tree->ShellCombo(), nullptr);
}

TEST_F(ShellTreeTest, ARenameTypedInTheTreeKeepsAccentsOnDiskAndMovesEveryLinkedControl) {
    const std::wstring Typed = L"Caf\u00e9 \u00fcber Stra\u00dfe";
    const std::string Ansi = WideToCodePage(CP_ACP, Typed);
    if (CodePageToWide(CP_ACP, Ansi) != Typed)
        GTEST_SKIP() << "the system's code page cannot name this folder";
    TShellTestFolder Dir({"plain\\", "plain\\inner\\", "plain\\inner\\page.html"});
    auto* Combo = new TNVShellCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(260, 0, 300, 24);
    auto* List = new TNVShellList(Form);
    List->SetParent(Form);
    List->SetBounds(260, 40, 360, 300);
    Tree->SetShellList(List);
    Combo->SetShellTree(Tree);
    Root(Dir.Root());
    Tree->SetSelectedPathName(Dir.Path("plain\\inner"));
    Tree->Synchronize();
    Application->ProcessMessages();
    ASSERT_EQ(List->Folder().GetPathName(), Dir.Path("plain\\inner"));

    // The user renames the parent of the folder shown, typing the new name into the tree.
    HTREEITEM Plain = Tree->FindChildByText(Tree->FirstNode(), "plain");
    ASSERT_NE(Plain, nullptr);
    SetForegroundWindow(Form->Handle());
    Tree->SetFocus();
    HWND Edit = reinterpret_cast<HWND>(
        SendMessageA(Tree->Handle(), TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(Plain)));
    ASSERT_NE(Edit, nullptr);
    SendMessageA(Edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(SendUnicodeText(Typed));
    ASSERT_TRUE(SendKeys({{VK_RETURN}}));
    const std::string Renamed = Dir.Path(Ansi);
    PumpUntil([&] { return DirectoryExists(Renamed); }, 3000);

    const std::wstring WideRoot = CodePageToWide(CP_ACP, Dir.Root());
    EXPECT_NE(GetFileAttributesW((WideRoot + L"\\" + Typed).c_str()), INVALID_FILE_ATTRIBUTES)
        << "the folder on disk has the very name typed";
    EXPECT_FALSE(DirectoryExists(Dir.Path("plain")));
    EXPECT_EQ(Tree->NodeText(Plain), Ansi);
    EXPECT_EQ(Tree->NodeData(Plain)->GetPathName(), Renamed);
    // The folder shown before lies under the old name: the renamed folder takes its place.
    EXPECT_EQ(Tree->Selected(), Plain);
    EXPECT_EQ(Tree->GetSelectedPathName(), Renamed);
    EXPECT_EQ(List->Folder().GetPathName(), Renamed);
    EXPECT_EQ(Combo->SelectedFolder().GetPathName(), Renamed);
    EXPECT_NE(List->FindCaption("inner"), -1);
}

TEST_F(ShellTreeTest, AListThatHidesFoldersShowsOnlyFilesAndTheTreeOpensTheLastFolder) {
    TShellTestFolder Dir({"a\\", "a\\sub\\", "a\\page.html", "b\\"});
    auto* List = new TNVShellList(Form);
    List->SetParent(Form);
    List->SetAlign(TAlign::alClient);
    auto Expanded = [&](HTREEITEM Node) {
        return (TreeView_GetItemState(Tree->Handle(), Node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    struct {
        bool Hide, Linked;
        int Items;
        bool LastOpen;
    } Cases[] = {{false, true, 2, false}, {true, true, 1, true}, {true, false, 2, false}};
    Root(Dir.Root());
    Tree->SetSelectedPathName(Dir.Path("a"));
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "hide " << C.Hide << ", linked " << C.Linked);
        List->SetOptions(C.Hide ? List->Options() | nvsloHideFoldersWhenLinkedToTree
                                : List->Options() & ~nvsloHideFoldersWhenLinkedToTree);
        Tree->SetShellList(C.Linked ? List : nullptr);
        Tree->FillItems();
        Tree->Synchronize();
        List->Folder().SetPathName(Dir.Path("a"));
        List->FillItems();
        HTREEITEM A = Tree->FindChildByText(Tree->FirstNode(), "a");
        ASSERT_NE(A, nullptr);
        EXPECT_EQ(Tree->Selected(), A);
        EXPECT_EQ(Expanded(A), C.LastOpen);
        EXPECT_EQ(List->ItemCount(), C.Items);
        EXPECT_EQ(List->FindCaption("sub") != -1, C.Items == 2);
    }
}

TEST_F(ShellTreeTest, TheWheelScrollsTheShellControlUnderThePointer) {
    // Enough for the list's columns to run past its right edge in the list view.
    TShellTestFolder Dir(ManyFolders(150));
    Root(Dir.Root());
    TNVShellList* List = FilledList(Dir.Root());
    UINT Lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    ASSERT_NE(Lines, WHEEL_PAGESCROLL);
    auto TopOfList = [&] { return static_cast<int>(SendMessageA(List->Handle(), LVM_GETTOPINDEX, 0, 0)); };
    auto Wheel = [&](TWinControl* Over, int Delta) {
        POINT Centre = Over->ClientToScreen(POINT{Over->Width() / 2, Over->Height() / 2});
        SetCursorPos(Centre.x, Centre.y);
        // The platform gives the wheel to the window with the keyboard focus, wherever the pointer is.
        SendMessageA(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, Delta), MAKELPARAM(Centre.x, Centre.y));
    };
    Tree->SetFocus();
    ASSERT_EQ(GetFocus(), Tree->Handle());
    const int TreeStart = GetScrollPos(Tree->Handle(), SB_VERT);
    Wheel(List, -WHEEL_DELTA);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeStart) << "the focused tree stays where it is";
    EXPECT_EQ(TopOfList(), static_cast<int>(Lines)) << "the list under the pointer scrolls";
    Wheel(Tree, -2 * WHEEL_DELTA);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeStart + 2 * static_cast<int>(Lines));
    Wheel(Tree, WHEEL_DELTA);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeStart + static_cast<int>(Lines));

    // A list that runs in columns moves sideways, a column at a time, when the list has the focus.
    List->SetViewStyle(TNVViewStyle::vsList);
    List->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(NVScrollBarHasRoom(List->Handle(), SB_HORZ));
    const int Before = GetScrollPos(List->Handle(), SB_HORZ);
    Wheel(List, -WHEEL_DELTA);
    EXPECT_GT(GetScrollPos(List->Handle(), SB_HORZ), Before);
    const int TreeNow = GetScrollPos(Tree->Handle(), SB_VERT);
    Wheel(Tree, -WHEEL_DELTA);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeNow + static_cast<int>(Lines))
        << "from the focused list to the tree under the pointer";
}

TEST_F(ShellTreeTest, ADraggedFolderIsOfferedAsAFileList) {
    TShellTestFolder Dir({"drag me\\"});
    Root(Dir.Root());
    EXPECT_FALSE(Tree->CreateNodeDataObject(Tree->FirstNode())); // first-level nodes stay put
    TComPtr<IDataObject> Data =
        Tree->CreateNodeDataObject(Tree->FindChildByText(Tree->FirstNode(), "drag me"));
    ASSERT_TRUE(Data);
    FORMATETC Fmt{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM Medium{};
    ASSERT_EQ(Data->GetData(&Fmt, &Medium), S_OK);
    EXPECT_EQ(ReadHDrop(Medium.hGlobal), std::vector<std::string>{Dir.Path("drag me")});
    EXPECT_EQ(GlobalSize(Medium.hGlobal), 20 + Dir.Path("drag me").size() + 1 + 1);
    ReleaseStgMedium(&Medium);
}

TEST_F(ShellTreeTest, DragAndDropOptionsTakeEffectOnALiveTree) {
    ASSERT_TRUE(Tree->HandleAllocated());
    const HWND Wnd = Tree->Handle();
    auto DragDisabled = [this] {
        return (GetWindowLongPtrA(Tree->Handle(), GWL_STYLE) & TVS_DISABLEDRAGDROP) != 0;
    };
    ASSERT_NE(Tree->DropTarget(), nullptr);
    EXPECT_FALSE(DragDisabled());

    Tree->SetOptions(Tree->Options() & ~(nvstoOleDrop | nvstoOleDrag));
    EXPECT_EQ(Tree->DropTarget(), nullptr);
    // The window no longer takes drops: nothing is left registered for it.
    EXPECT_EQ(RevokeDragDrop(Wnd), DRAGDROP_E_NOTREGISTERED);
    EXPECT_TRUE(DragDisabled());

    Tree->SetOptions(Tree->Options() | nvstoOleDrop | nvstoOleDrag);
    ASSERT_NE(Tree->DropTarget(), nullptr);
    EXPECT_FALSE(DragDisabled());
    // Registered again: a second registration of the window is refused.
    EXPECT_EQ(RegisterDragDrop(Wnd, Tree->DropTarget()), DRAGDROP_E_ALREADYREGISTERED);

    // The tree watches for drags of either kind: only with neither is it told not to.
    const struct {
        bool OleDrag;
        TDragMode Mode;
        bool Disabled;
    } Cases[] = {{true, dmManual, false},
                 {true, dmAutomatic, false},
                 {false, dmAutomatic, false},
                 {false, dmManual, true}};
    for (const auto& C : Cases) {
        Tree->SetDragMode(C.Mode);
        Tree->SetOptions(C.OleDrag ? Tree->Options() | nvstoOleDrag : Tree->Options() & ~nvstoOleDrag);
        EXPECT_EQ(DragDisabled(), C.Disabled) << C.OleDrag << " " << C.Mode;
        Tree->RecreateWnd();
        EXPECT_EQ(DragDisabled(), C.Disabled) << "made again: " << C.OleDrag << " " << C.Mode;
    }
}

// With the automatic drag mode and no shell drag, a node dragged with the real mouse onto another
// control of the program is dropped there, with the tree as its source.
TEST_F(ShellTreeTest, AnAutomaticDragCarriesTheTreeToAControlThatTakesIt) {
    TShellTestFolder Dir({"alpha\\", "beta\\"});
    Root(Dir.Root());
    Tree->SetOptions(Tree->Options() & ~nvstoOleDrag);
    Tree->SetDragMode(dmAutomatic);
    auto* Target = new TCustomControl(Form);
    Target->SetParent(Form);
    Target->SetBounds(300, 40, 200, 200);
    TObject* DroppedFrom = nullptr;
    TObject* EndedOn = nullptr;
    bool Ended = false;
    Target->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == Tree;
    };
    Target->OnDragDrop = [&](TObject*, TObject* Source, int, int) { DroppedFrom = Source; };
    Tree->OnEndDrag = [&](TObject*, TObject* On, int, int) {
        EndedOn = On;
        Ended = true;
    };
    SetForegroundWindow(Form->Handle());
    HTREEITEM Alpha = Tree->FirstChild(Tree->FirstNode());
    ASSERT_NE(Alpha, nullptr);
    RECT R{};
    ASSERT_TRUE(TreeView_GetItemRect(Tree->Handle(), Alpha, &R, TRUE));
    const POINT From = Tree->ClientToScreen(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    const POINT Away = POINT{From.x, From.y + 30};
    const POINT To = Target->ClientToScreen(POINT{100, 100});
    // All of it queued at once: the tree watches the mouse itself until it sees a drag begin.
    auto At = [](POINT P, DWORD Flags) {
        INPUT In{};
        In.type = INPUT_MOUSE;
        In.mi.dx = MulDiv(P.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        In.mi.dy = MulDiv(P.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | Flags;
        return In;
    };
    SetCursorPos(From.x, From.y);
    INPUT Steps[] = {At(From, MOUSEEVENTF_LEFTDOWN), At(Away, 0), At(To, 0), At(To, MOUSEEVENTF_LEFTUP)};
    ASSERT_EQ(SendInput(4, Steps, sizeof(INPUT)), 4u);
    PumpUntil([&] { return Ended; });
    EXPECT_TRUE(Ended);
    EXPECT_EQ(DroppedFrom, Tree);
    EXPECT_EQ(EndedOn, Target);
    EXPECT_FALSE(Tree->Dragging());
}

TEST_F(ShellTreeTest, ABurstOfChangesGivesOneRefresh) {
    TShellTestFolder Dir({"x\\"});
    Root(Dir.Root());
    int Refreshes = 0;
    Tree->OnFillStart = [&](TObject*) { ++Refreshes; };
    for (int I = 0; I < 10; ++I)
        PostMessageA(Tree->Handle(), AMChangeNotify, 0, 0);
    Dir.MakeFolder("y");
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(Tree->TimerWaiting());
    EXPECT_EQ(Tree->TimerDelay(), Tree->Focused() ? 400 : 2000);
    EXPECT_EQ(Refreshes, 0);
    EXPECT_TRUE(PumpUntil([&] { return Refreshes > 0; }, 3000));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Refreshes, 1);
    EXPECT_NE(Tree->FindChildByText(Tree->FirstNode(), "y"), nullptr);
}

TEST_F(ShellTreeTest, PluggingInADriveRefreshesTheTree) {
    TShellTestFolder Dir({"x\\"});
    Root(Dir.Root());
    Dir.MakeFolder("arrived");
    int Refreshes = 0;
    Tree->OnFillStart = [&](TObject*) { ++Refreshes; };
    SendMessageA(NVDeviceChangeHandler()->Handle(), WM_DEVICECHANGE, 0x8007, 0); // not a drive event
    SendMessageA(NVDeviceChangeHandler()->Handle(), WM_DEVICECHANGE, 0x8000, 0);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Refreshes, 1);
    EXPECT_NE(Tree->FindChildByText(Tree->FirstNode(), "arrived"), nullptr);
}

// ---- Dragging over the tree: hover opens a node, the edges scroll ----

namespace {

int64_t GFakeMs = 0;
TDateTime FakeNow() {
    return 46000.0 + static_cast<double>(GFakeMs) / 86400000.0;
}

// Drives the tree's registered drop target as the platform's drag loop would, on a moved clock.
class ShellTreeDragTest : public ShellTreeTest {
protected:
    void SetUp() override {
        ShellTreeTest::SetUp();
        GFakeMs = 0;
        SetNowFunction(&FakeNow);
        NVDragScrollSettings() = TNVDragScrollSettings{};
    }
    void TearDown() override {
        if (Entered)
            Tree->DropTarget()->DragLeave();
        SetNowFunction(nullptr);
        ShellTreeTest::TearDown();
    }
    POINT NodePoint(HTREEITEM Node) {
        RECT R{};
        TreeView_GetItemRect(Tree->Handle(), Node, &R, TRUE);
        return Tree->ClientToScreen(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    }
    void Enter(const TShellTestFolder& Dir, POINT Screen) {
        Data = ShellDataObjectOf(Dir.Path("dragged.txt"));
        ASSERT_TRUE(Data);
        ASSERT_NE(Tree->DropTarget(), nullptr);
        DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(Tree->DropTarget()->DragEnter(Data.Get(), MK_LBUTTON, POINTL{Screen.x, Screen.y}, &Effect),
                  S_OK);
        Entered = true;
    }
    void Over(POINT Screen, int AfterMs) {
        GFakeMs += AfterMs;
        DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(Tree->DropTarget()->DragOver(MK_LBUTTON, POINTL{Screen.x, Screen.y}, &Effect), S_OK);
    }
    bool Expanded(HTREEITEM Node) {
        return (TreeView_GetItemState(Tree->Handle(), Node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    TComPtr<IDataObject> Data;
    bool Entered = false;
};

} // namespace

TEST_F(ShellTreeDragTest, RestingOnANodeLongerThanTheHoverTimeOpensIt) {
    TShellTestFolder Dir({"alpha\\", "alpha\\inner\\", "beta\\", "beta\\deep\\", "dragged.txt"});
    Root(Dir.Root());
    HTREEITEM Alpha = Tree->FindChildByText(Tree->FirstNode(), "alpha");
    HTREEITEM Beta = Tree->FindChildByText(Tree->FirstNode(), "beta");
    ASSERT_TRUE(Alpha && Beta);
    ASSERT_FALSE(Expanded(Alpha));
    const int Hover = NVDragScrollSettings().HoverMs;

    Enter(Dir, NodePoint(Alpha));
    Over(NodePoint(Alpha), Hover / 2);
    EXPECT_FALSE(Expanded(Alpha)) << "not yet";
    Over(NodePoint(Alpha), Hover / 2 + 10);
    EXPECT_TRUE(Expanded(Alpha));
    EXPECT_NE(Tree->FindChildByText(Alpha, "inner"), nullptr);

    // Passing over a node does not open it: the hover starts again where the cursor went.
    Over(NodePoint(Beta), Hover + 10);
    EXPECT_FALSE(Expanded(Beta));
    POINT Away = NodePoint(Beta);
    Away.y += 30;
    Over(Away, Hover + 10);
    EXPECT_FALSE(Expanded(Beta));
}

TEST_F(ShellTreeDragTest, NearTheLowerEdgeTheTreeScrollsALineAtATime) {
    std::vector<std::string> Names{"dragged.txt"};
    for (int I = 0; I < 60; ++I)
        Names.push_back("folder" + std::to_string(100 + I) + "\\");
    TShellTestFolder Dir(Names);
    Root(Dir.Root());
    Tree->ExpandNode(Tree->FirstNode());
    ASSERT_TRUE(NVScrollBarHasRoom(Tree->Handle(), SB_VERT));
    RECT Client{};
    GetClientRect(Tree->Handle(), &Client);
    POINT Middle = Tree->ClientToScreen(POINT{Client.right / 2, Client.bottom / 2});
    POINT Low = Tree->ClientToScreen(POINT{Client.right / 2, Client.bottom - 5});
    Enter(Dir, Middle);
    const int Start = GetScrollPos(Tree->Handle(), SB_VERT);
    Over(Middle, 150);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), Start) << "the middle does not scroll";
    Over(Low, 150);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), Start + 1);
    Over(Low, 50);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), Start + 1) << "not before the scroll delay";
    Over(Low, 60);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), Start + 2);
    POINT High = Tree->ClientToScreen(POINT{Client.right / 2, 3});
    Over(High, 150);
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), Start + 1) << "the upper edge scrolls back";
}

namespace {
void CALLBACK CloseTreeMenu(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    EndMenu();
}

// A real right click (press and release) at a screen point.
void RightClickAt(POINT Screen) {
    SetCursorPos(Screen.x, Screen.y);
    INPUT In[2] = {};
    In[0].type = In[1].type = INPUT_MOUSE;
    In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, In, sizeof(INPUT));
}
} // namespace

TEST_F(ShellTreeTest, ContextMenuHandlerSeesTheNodeUnderTheMouse) {
    TShellTestFolder Dir({"alpha\\", "beta\\"});
    Root(Dir.Root());
    Tree->SetOptions(Tree->Options() & ~nvstoContextMenus);
    HTREEITEM Beta = Tree->FindChildByText(Tree->FirstNode(), "beta");
    ASSERT_NE(Beta, nullptr);
    Tree->SelectNode(Tree->FindChildByText(Tree->FirstNode(), "alpha"));
    RECT R{};
    TreeView_GetItemRect(Tree->Handle(), Beta, &R, TRUE);
    POINT Screen = Tree->ClientToScreen(POINT{R.left + 2, R.top + 2});
    auto* Popup = new TPopupMenu(Form);
    auto* Item = new TMenuItem(Popup);
    Item->SetCaption("Own");
    Popup->Items()->Add(Item);
    int Shown = 0;
    Popup->OnPopup = [&Shown](TObject*) { ++Shown; };
    Tree->SetPopupMenu(Popup);
    HTREEITEM Seen = nullptr;
    Tree->OnNodeContextMenu = [&Seen](TObject*, HTREEITEM Node, POINT&, TPopupMenu*& Menu) {
        Seen = Node;
        Menu = nullptr;
    };
    RightClickAt(Screen);
    PumpUntil([&Seen] { return Seen != nullptr; }, 2000);
    EXPECT_EQ(Seen, Beta) << "the node under the mouse, not the selected one";
    EXPECT_EQ(Shown, 0) << "the handler dropped the menu";
    Tree->OnNodeContextMenu = nullptr;
    SetTimer(nullptr, 0, 300, &CloseTreeMenu);
    Tree->SetFocus();
    PostKey(Tree->Handle(), VK_APPS);
    PumpUntil([&Shown] { return Shown > 0; }, 2000);
    EXPECT_EQ(Shown, 1) << "the Applications key opens it at the selected node";
    SendMessageA(Tree->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree->Handle()), -1);
    EXPECT_EQ(Shown, 1) << "the platform's keyboard request that follows the key opens nothing more";

    POINT At{};
    Tree->OnNodeContextMenu = [&](TObject*, HTREEITEM Node, POINT& Pos, TPopupMenu*& Menu) {
        Seen = Node;
        At = Pos;
        Menu = nullptr;
    };
    Tree->SelectNode(Beta);
    Seen = nullptr;
    PostKey(Tree->Handle(), VK_APPS);
    PumpUntil([&Seen, Beta] { return Seen == Beta; }, 2000);
    EXPECT_EQ(Seen, Beta);
    EXPECT_EQ(At.x, (R.left + R.right) / 2) << "the centre of the node's text";
    EXPECT_EQ(At.y, (R.top + R.bottom) / 2);
}

TEST_F(ShellTreeTest, ThePlainTreeViewDrawsThroughItsEventsAndOpensNodeMenus) {
    auto* View = new TNVTreeView(Form);
    View->SetParent(Form);
    View->SetBounds(300, 10, 200, 200);
    HTREEITEM Items[2] = {};
    const char* Texts[2] = {"one", "two"};
    for (int I = 0; I < 2; ++I) {
        TVINSERTSTRUCTA Ins{};
        Ins.hParent = TVI_ROOT;
        Ins.hInsertAfter = TVI_LAST;
        Ins.item.mask = TVIF_TEXT;
        Ins.item.pszText = const_cast<char*>(Texts[I]);
        Items[I] = reinterpret_cast<HTREEITEM>(
            SendMessageA(View->Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&Ins)));
    }
    EXPECT_EQ(View->NodeText(View->FirstNode()), "one");
    EXPECT_EQ(View->NextSibling(View->FirstNode()), Items[1]);

    int Stages = 0;
    std::vector<HTREEITEM> ItemPre;
    View->OnNVCustomDrawEx = [&](TObject*, TNVCustomDraw*, HTREEITEM) { ++Stages; };
    View->OnNVCustomDraw = [&](TObject*, TNVCustomDraw*, HTREEITEM Node) { ItemPre.push_back(Node); };
    InvalidateRect(View->Handle(), nullptr, TRUE);
    UpdateWindow(View->Handle());
    EXPECT_GT(Stages, static_cast<int>(ItemPre.size())) << "the Ex event sees the other stages too";
    ASSERT_GE(ItemPre.size(), 2u) << "the plain event sees each item before it is painted";
    EXPECT_EQ(ItemPre[0], Items[0]);

    HTREEITEM Seen = nullptr;
    View->OnNodeContextMenu = [&Seen](TObject*, HTREEITEM Node, POINT&, TPopupMenu*& Menu) {
        Seen = Node;
        Menu = nullptr;
    };
    View->SelectNode(Items[1]);
    View->SetFocus();
    PostKey(View->Handle(), VK_APPS);
    PumpUntil([&Seen] { return Seen != nullptr; }, 1000);
    EXPECT_EQ(Seen, Items[1]);
    View->OnNVCustomDrawEx = nullptr;
    View->OnNVCustomDraw = nullptr;
    View->OnNodeContextMenu = nullptr;
}

namespace {

// A drop source that ends the drag at once, as Escape would, and counts how often it was made.
class TCancellingSource : public TNVComObject<IDropSource, IID_IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return DRAGDROP_S_CANCEL; }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class TSourceTree : public TNVShellTree {
public:
    using TNVShellTree::TNVShellTree;
    TComPtr<IDropSource> CreateIDropSource(DWORD Button, IDataObject* Data) override {
        Buttons.push_back(Button);
        HadData = Data != nullptr;
        return TComPtr<IDropSource>(new TCancellingSource());
    }
    std::vector<DWORD> Buttons;
    bool HadData = false;
};

} // namespace

// A node's drag members: what its folder lets a drag do, the drop source, a drag begun by a
// caller (through the drop source the tree makes, and never for a first-level node), and Send To
// of a node that cannot be sent, told as an error.
TEST_F(ShellTreeTest, ANodesDragMembersAndSendToTellWhatTheyCannotDo) {
    TShellTestFolder Dir({"moved\\", "moved\\inside.txt"});
    auto* Own = new TSourceTree(Form);
    Own->SetOptions(Own->Options() & ~nvstoDynamicRefresh);
    Own->SetParent(Form);
    Own->SetAlign(TAlign::alClient);
    Own->BaseFolder().SetPathName(Dir.Root());
    PumpUntil([Own] { return Own->FirstNode() != nullptr; }, 2000);
    HTREEITEM Top = Own->FirstNode();
    HTREEITEM Moved = Own->FindChildByText(Top, "moved");
    ASSERT_NE(Moved, nullptr);

    EXPECT_EQ(Own->GetDragDropAttributesForNode(Moved) & DROPEFFECT_COPY,
              static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(Own->GetDragDropAttributesForNode(nullptr),
              static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    TComPtr<IDropSource> Plain = Tree->CreateIDropSource(MK_LBUTTON, nullptr);
    ASSERT_TRUE(Plain);
    EXPECT_EQ(Plain->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_EQ(Plain->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);

    Own->OleBeginDrag(Top, MK_LBUTTON);
    EXPECT_TRUE(Own->Buttons.empty()) << "a first-level node is never dragged";
    Own->OleBeginDrag(Moved, MK_RBUTTON);
    EXPECT_EQ(Own->Buttons, std::vector<DWORD>{MK_RBUTTON});
    EXPECT_TRUE(Own->HadData);
    EXPECT_EQ(TreeView_GetDropHilight(Own->Handle()), nullptr) << "the node is no longer shown as dragged";
    EXPECT_TRUE(FileExists(Dir.Path("moved\\inside.txt")));
    // The tree refreshes again once the drag is over.
    Dir.MakeFolder("later");
    Own->RefreshNodes();
    EXPECT_NE(Own->FindChildByText(Top, "later"), nullptr);

    EXPECT_THROW(Own->ProcessSendTo(Top, 0), ENVOleError);
    try {
        Own->ProcessSendTo(Moved, static_cast<int>(NVSendToList().size()));
        ADD_FAILURE() << "no such Send To entry";
    } catch (const ENVOleError& E) {
        EXPECT_EQ(E.ErrorCode(), E_INVALIDARG);
    }
    EXPECT_TRUE(FileExists(Dir.Path("moved\\inside.txt")));
}

// One notch of the wheel, asked of the list by a caller: over the tree it scrolls the tree, over
// the list in the report view the list by the system's wheel lines.
TEST_F(ShellTreeTest, AWheelNotchGoesToTheControlUnderThePoint) {
    TShellTestFolder Dir(ManyFolders(80));
    Root(Dir.Root());
    Tree->ExpandNode(Tree->FirstNode());
    TNVShellList* List = FilledList(Dir.Root());
    List->SetViewStyle(TNVViewStyle::vsReport);
    Application->ProcessMessages();
    UINT Lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    ASSERT_NE(Lines, WHEEL_PAGESCROLL);
    auto Centre = [](TWinControl* C) { return C->ClientToScreen(POINT{C->Width() / 2, C->Height() / 2}); };
    const int TreeStart = GetScrollPos(Tree->Handle(), SB_VERT);
    EXPECT_TRUE(List->DoMouseWheelDown(0, Centre(Tree)));
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeStart + static_cast<int>(Lines));
    EXPECT_EQ(SendMessageA(List->Handle(), LVM_GETTOPINDEX, 0, 0), 0) << "the list stays";
    EXPECT_TRUE(List->DoMouseWheelDown(0, Centre(List)));
    EXPECT_EQ(SendMessageA(List->Handle(), LVM_GETTOPINDEX, 0, 0), static_cast<LRESULT>(Lines));
    EXPECT_TRUE(Tree->DoMouseWheelUp(0, Centre(List)));
    EXPECT_EQ(SendMessageA(List->Handle(), LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(Tree->DoMouseWheelUp(0, Centre(Tree)));
    EXPECT_EQ(GetScrollPos(Tree->Handle(), SB_VERT), TreeStart);
}

// A caller adds a node for an item as a fill does (OnAddItem may refuse it), reads its icons, and
// takes nodes out of the tree, which leaves the folders on disk.
TEST_F(ShellTreeTest, ACallerAddsReadsAndTakesOutNodes) {
    TShellTestFolder Dir({"kept\\", "kept\\inner\\"});
    Root(Dir.Root());
    HTREEITEM Top = Tree->FirstNode();
    HTREEITEM Kept = Tree->FindChildByText(Top, "kept");
    ASSERT_NE(Kept, nullptr);
    EXPECT_GE(Tree->GetImageIndex(Kept), 0);
    EXPECT_GE(Tree->GetSelectedIndex(Kept), 0);
    EXPECT_EQ(Tree->GetImageIndex(nullptr), -1);

    Dir.MakeFolder("later");
    TNVShTreeData* TopData = Tree->NodeData(Top);
    TComPtr<IShellFolder> Folder = TopData->GetThisIShf();
    ASSERT_TRUE(Folder);
    TNVIdListHolder Later;
    ULONG Eaten = 0;
    wchar_t Name[] = L"later";
    ASSERT_EQ(Folder->ParseDisplayName(nullptr, nullptr, Name, &Eaten, Later.Put(), nullptr), S_OK);
    bool Refuse = true;
    Tree->OnAddItem = [&Refuse](TObject*, IShellFolder*, LPCITEMIDLIST, LPCITEMIDLIST, SFGAOF, bool& Allow) {
        if (Refuse)
            Allow = false;
    };
    HTREEITEM Added = Top;
    EXPECT_EQ(Tree->AddNewShellNode(Folder.Get(), TopData->GetAbsPidl(), Top, Later.Get(), Added), S_OK);
    EXPECT_EQ(Added, nullptr) << "OnAddItem refused it";
    Refuse = false;
    ASSERT_EQ(Tree->AddNewShellNode(Folder.Get(), TopData->GetAbsPidl(), Top, Later.Get(), Added), S_OK);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Tree->NodeText(Added), "later");
    EXPECT_EQ(Tree->NodeData(Added)->GetPathName(), Dir.Path("later"));

    std::vector<std::string> Gone;
    Tree->OnDeleteItem = [&Gone](TObject*, HTREEITEM, TNVShTreeData* D) { Gone.push_back(D->GetPathName()); };
    Tree->ExpandNode(Kept);
    EXPECT_TRUE(Tree->Delete(Kept));
    EXPECT_EQ(Gone, (std::vector<std::string>{Dir.Path("kept\\inner"), Dir.Path("kept")}));
    EXPECT_EQ(Tree->FindChildByText(Top, "kept"), nullptr);
    EXPECT_TRUE(DirectoryExists(Dir.Path("kept\\inner")));
    EXPECT_FALSE(Tree->Delete(nullptr));
    Tree->OnDeleteItem = nullptr;
    Tree->OnAddItem = nullptr;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestFolder.h"
#include "KeyInput.h"
#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "framework/ui/PngWriter.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/PublishedChecks.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/FolderBrowseDialog.h"
#include "shellcontrols/ShellUtils.h"
#include "shellcontrols/OpenDialogForm.h"
#include "shellcontrols/ShellTexts.h"

namespace {

// Presses a button of a shown form the way the platform reports a click.
void PostClick(TCustomForm& Form, TButton* Button) {
    PostMessageA(Form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Button->Handle()));
}

class OpenDialogTest : public UiTest {
protected:
    void TearDown() override {
        SetModalHook(nullptr);
        UiTest::TearDown();
    }
};

// The help context of the last WM_HELP a listener window heard, or -1.
int gHeardHelp = -1;
LRESULT CALLBACK HelpListener(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_HELP) {
        gHeardHelp = static_cast<int>(reinterpret_cast<const HELPINFO*>(L)->dwContextId);
        return TRUE;
    }
    return DefWindowProcA(Wnd, Msg, W, L);
}

} // namespace

// The dialog's help context is the form's, and its Help button asks the window that opened the
// dialog for help on it, as the platform's boxes do.
TEST_F(OpenDialogTest, TheHelpButtonAsksTheCallerForHelpOnTheDialogsContext) {
    WNDCLASSA Class{};
    Class.lpfnWndProc = HelpListener;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = "ZelHelpListener";
    RegisterClassA(&Class);
    HWND Caller = CreateWindowExA(0, "ZelHelpListener", "Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                                  200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Caller, nullptr);
    SetActiveWindow(Caller);
    gHeardHelp = -1;
    TShellTestFolder Dir({"a.html"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.InitialDir = Dir.Root();
    Dlg.Options |= nvofShowHelp;
    Dlg.HelpContext = 4321;
    int FormContext = 0;
    bool HelpShown = false;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        FormContext = D.HelpContext();
        HelpShown = D.HelpButton()->Visible();
        PostClick(D, D.HelpButton());
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(FormContext, 4321);
    EXPECT_TRUE(HelpShown);
    EXPECT_EQ(gHeardHelp, 4321);
    DestroyWindow(Caller);
}

TEST_F(OpenDialogTest, SaveDialogRefusesAMissingFolderWhenThePathMustExist) {
    TShellTestFolder Dir({"a.html"});
    TNVSaveDlg Dlg(nullptr);
    Dlg.Options |= nvofPathMustExist | nvofOverwritePrompt;
    Dlg.InitialDir = Dir.Root();
    Dlg.DefaultExt = "html";
    Dlg.Filter = "HTML files (*.html)|*.html|All files|*.*";
    std::string Caption, Button;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        Caption = D.Caption();
        Button = D.OpenButton()->Caption();
        D.FileNameEdit()->SetText("missing\\page");
        PostClick(D, D.OpenButton());
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(Caption, "Save As");
    EXPECT_EQ(Button, "&Save");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Dir.Path("missing\\page.html") +
                                 "\nPath does not exist.\nPlease verify the correct path was given.");
    EXPECT_EQ(Boxes[0].Caption, "Save As");
    EXPECT_EQ(Dlg.Files().Count(), 0);
    EXPECT_FALSE(Dlg.Executing());
}

TEST_F(OpenDialogTest, SavingANewNameReturnsItWithTheDefaultExtension) {
    TShellTestFolder Dir({"a.html", "sub\\"});
    TNVSaveDlg Dlg(nullptr);
    Dlg.Options |= nvofPathMustExist | nvofOverwritePrompt | nvofNoChangeDir | nvofExtensionDifferent;
    Dlg.SetFilename(Dir.Path("sub\\draft"));
    Dlg.DefaultExt = "html";
    Dlg.Filter = "HTML files|*.html|Text|*.txt";
    Dlg.FilterIndex = 1;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        PostClick(D, D.OpenButton());
    });
    ASSERT_TRUE(Dlg.Execute());
    EXPECT_EQ(Dlg.GetFilename(), Dir.Path("sub\\draft.html"));
    EXPECT_FALSE(Dlg.Options & nvofExtensionDifferent);
    EXPECT_EQ(Dlg.FilterIndex, 1);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_GT(Dlg.FormWidth, 0);
}

TEST_F(OpenDialogTest, OpenDialogWithWildcardStaysAndFiltersThenOpensAFile) {
    TShellTestFolder Dir({"one.txt", "two.html", "three.txt"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.Options |= nvofFileMustExist | nvofNoChangeDir;
    Dlg.InitialDir = Dir.Root();
    Dlg.Filter = "All files|*.*";
    int ListCount = -1;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        D.FileNameEdit()->SetText("*.txt");
        D.SetModalResult(mrOk);
        EXPECT_FALSE(D.CloseQuery()); // a pattern filters the list and keeps the dialog open
        D.SetModalResult(mrNone);
        ListCount = D.ShellList()->ItemCount();
        D.FileNameEdit()->SetText("nothere.txt");
        D.SetModalResult(mrOk);
        EXPECT_FALSE(D.CloseQuery());
        D.SetModalResult(mrNone);
        D.FileNameEdit()->SetText("three.txt");
        PostClick(D, D.OpenButton());
    });
    ASSERT_TRUE(Dlg.Execute());
    EXPECT_EQ(ListCount, 2);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              Dir.Path("nothere.txt") + "\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_EQ(Dlg.GetFilename(), Dir.Path("three.txt"));
}

// A file whose name holds characters the code page lacks shows with question marks. Choosing it
// in Open, or typing such a name in Save As, tells that the program cannot use the name: it is
// never taken for a wildcard filter, and the dialog stays open.
TEST_F(OpenDialogTest, NamesWithCharactersTheCodePageLacksAreToldNotTakenForFilters) {
    TShellTestFolder Dir({"plain.html"});
    const std::wstring Root(Dir.Root().begin(), Dir.Root().end());
    HANDLE H = CreateFileW((Root + L"\\\u65E5\u672C\u8A9E.html").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_NEW, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    CloseHandle(H);
    const std::string Told =
        Dir.Path("???.html") +
        "\nThe name holds characters this program cannot use.\nPlease rename the file or "
        "choose another.";
    for (bool Save : {false, true}) {
        std::unique_ptr<TNVFileDlg> Dlg;
        if (Save)
            Dlg = std::make_unique<TNVSaveDlg>(nullptr);
        else
            Dlg = std::make_unique<TNVOpenDlg>(nullptr);
        Dlg->Options |= nvofNoChangeDir | (Save ? nvofOverwritePrompt : nvofFileMustExist);
        Dlg->InitialDir = Dir.Root();
        Dlg->Filter = "All files|*.*";
        int Before = -1, After = -1;
        std::string Shown;
        SetModalHook([&](TCustomForm& F) {
            auto& D = static_cast<TNVFrmOpenDlg&>(F);
            TNVShellList* List = D.ShellList();
            Before = List->ItemCount();
            if (Save) {
                // Typed through the platform's Unicode characters, as a keyboard or input method sends them.
                for (wchar_t C : std::wstring(L"\u65E5\u672C\u8A9E.html"))
                    SendMessageW(D.FileNameEdit()->Handle(), WM_CHAR, C, 0);
            } else {
                for (int I = 0; I < Before; ++I)
                    if (List->GetShListData(I)->GetFilename().find('?') != std::string::npos)
                        List->SelectItem(I);
            }
            Shown = D.FileNameEdit()->Text();
            D.SetModalResult(mrOk);
            EXPECT_FALSE(D.CloseQuery());
            D.SetModalResult(mrNone);
            After = List->ItemCount();
            PostClick(D, D.CancelButton());
        });
        Boxes.clear();
        EXPECT_FALSE(Dlg->Execute());
        EXPECT_EQ(Shown, "???.html") << (Save ? "typed" : "chosen");
        EXPECT_EQ(Before, 2);
        EXPECT_EQ(After, Before) << "the name was taken for a filter";
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, Told);
    }
}

// Such a character typed and taken back again leaves nothing the program cannot use: a pattern
// typed after it filters the list as any pattern does.
TEST_F(OpenDialogTest, ACharacterTheCodePageLacksTakenBackLeavesAPatternAFilter) {
    TShellTestFolder Dir({"plain.html", "other.txt"});
    TNVSaveDlg Dlg(nullptr);
    Dlg.Options |= nvofNoChangeDir;
    Dlg.InitialDir = Dir.Root();
    Dlg.Filter = "All files|*.*";
    int After = -1;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        for (wchar_t C : std::wstring(L"\u65E5\bplain*"))
            SendMessageW(D.FileNameEdit()->Handle(), WM_CHAR, C, 0);
        D.SetModalResult(mrOk);
        EXPECT_FALSE(D.CloseQuery());
        D.SetModalResult(mrNone);
        After = D.ShellList()->ItemCount();
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(After, 1) << "the pattern was not taken for a filter";
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OpenDialogTest, TheComponentsEventsReachTheFormAndItsControls) {
    TShellTestFolder Dir({"keep.txt", "skip.txt", "sub\\"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.InitialDir = Dir.Root();
    Dlg.Filter = "All files|*.*|Text|*.txt";
    int TypeChanges = 0, SelectionChanges = 0, FolderChanges = 0;
    int IndexSeen = 0;
    Dlg.OnTypeChanged = [&](TObject*) {
        ++TypeChanges;
        IndexSeen = Dlg.GetFilterIndex();
    };
    std::string NameInHandler;
    Dlg.SetFilename("initial.txt");
    Dlg.OnSelectionChanged = [&](TObject*) {
        ++SelectionChanges;
        NameInHandler = Dlg.GetFilename();
    };
    Dlg.OnFolderChanged = [&](TObject*) { ++FolderChanges; };
    Dlg.SetOnAddListItem([](TObject*, IShellFolder* Folder, LPCITEMIDLIST, LPCITEMIDLIST Item, SFGAOF,
                            bool& Allow) {
        std::string Name = ShellGetFriendlyNameFromIdList(Folder, Item, TNVFriendlyNameFlags::nvfnForParsing);
        if (ExtractFileName(Name) == "skip.txt")
            Allow = false;
    });
    int Skipped = -1, Kept = -1, TypesSeen = -1, SelectionsSeen = -1;
    std::string Named;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        TNVShellList* L = D.ShellList();
        Skipped = L->FindCaption("skip.txt");
        Kept = L->FindCaption("keep.txt");
        if (Kept < 0) // the shell may hide known extensions
            Kept = L->FindCaption("keep");
        // The first letter of a type's name, typed into the closed box, chooses it.
        D.FileTypes()->SetFocus();
        PostChars(D.FileTypes()->Handle(), "T");
        PumpUntil([&] { return TypeChanges > 0; }, 3000);
        TypesSeen = TypeChanges;
        if (Kept >= 0)
            L->SelectItem(Kept);
        PumpUntil([&] { return SelectionChanges > 0; }, 1000);
        SelectionsSeen = SelectionChanges;
        Named = D.FileNameEdit()->Text();
        L->Folder().SetPathName(Dir.Path("sub"));
        PumpUntil([&] { return FolderChanges > 0; }, 1000);
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_LT(Skipped, 0) << "the add-item handler reached the list";
    ASSERT_GE(Kept, 0);
    EXPECT_EQ(TypesSeen, 1);
    EXPECT_EQ(IndexSeen, 2) << "the handler reads the form's choice";
    EXPECT_EQ(Dlg.GetFilterIndex(), 2) << "and the component keeps it";
    EXPECT_GE(SelectionsSeen, 1);
    EXPECT_EQ(Named, "keep.txt");
    EXPECT_EQ(NameInHandler, "keep.txt") << "a handler reads the chosen name, not the initial one";
    EXPECT_GE(FolderChanges, 1);
}

// A tree pane the user made narrow comes back as narrow, and is kept so again.
TEST_F(OpenDialogTest, TheTreePaneComesBackAtItsStoredWidthThoughNarrow) {
    TShellTestFolder Dir({"a.txt", "sub\\"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.InitialDir = Dir.Root();
    Dlg.Options = NVOpenDefaultOptions | nvofShowTree;
    Dlg.FormSplitterPos = 90;
    int Position = -1, TreeWidth = -1;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        PumpUntil([&] { return D.ShellList()->ItemCount() > 0; }, 2000);
        Position = D.Splitter()->Position();
        TreeWidth = D.Splitter()->GetPane(0)->Width();
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(Position, 90);
    EXPECT_EQ(TreeWidth, 90);
    EXPECT_EQ(Dlg.FormSplitterPos, 90);
}

// What a caller changes on the component while its form shows reaches the form at once.
TEST_F(OpenDialogTest, SettersReachTheShowingForm) {
    TShellTestFolder Dir({"a.txt", "b.htm"});
    TNVOpenDlg Dlg(nullptr);
    Dlg.InitialDir = Dir.Root();
    Dlg.SetFilter("All files|*.*|Text|*.txt");
    int Types = -1, Index = -1, Position = -1, Stored = -1;
    bool HelpShown = false;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        Dlg.SetFilter("All files|*.*|Text|*.txt|Pages|*.htm");
        Types = D.FileTypes()->Items().Count();
        Dlg.SetFilterIndex(3);
        Index = D.FilterIndex();
        Dlg.SetOptions(Dlg.Options | nvofShowHelp);
        HelpShown = (D.Options() & nvofShowHelp) != 0;
        Dlg.SetFormSplitterPos(120);
        Position = D.Splitter()->Position();
        Stored = Dlg.GetFormSplitterPos();
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(Types, 3);
    EXPECT_EQ(Index, 3);
    EXPECT_TRUE(HelpShown);
    EXPECT_EQ(Position, 120);
    EXPECT_EQ(Stored, 120);
    EXPECT_EQ(Dlg.FilterIndex, 3);
    EXPECT_EQ(Dlg.Filter, "All files|*.*|Text|*.txt|Pages|*.htm");
}

TEST_F(OpenDialogTest, FolderBrowseDialogPicksTheSelectedFolder) {
    TShellTestFolder Dir({"first\\", "second\\", "second\\inner\\"});
    TNVFolderBrowseDlg Dlg(nullptr);
    EXPECT_THROW(Dlg.SetOkEnabled(false), EInvalidOperation);
    Dlg.BaseFolder().SetPathName(Dir.Root());
    Dlg.SetSelectedPathName(Dir.Path("first"));
    Dlg.Options |= nvfbCreateDeleteButtons;
    std::vector<std::string> Seen;
    Dlg.OnSelChange = [&](TObject*, LPCITEMIDLIST Folder) { Seen.push_back(ShellGetPathFromIdList(Folder)); };
    std::string Caption;
    bool CreateEnabled = false;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(F);
        Caption = D.Caption();
        Dlg.SetOkEnabled(true);
        EXPECT_EQ(D.ShellTree()->NodeText(D.ShellTree()->Selected()), "first");
        D.ShellTree()->SetSelectedPathName(Dir.Path("second\\inner"));
        CreateEnabled = D.CreateButton()->Enabled();
        PostClick(D, D.OkButton());
    });
    ASSERT_TRUE(Dlg.Execute());
    EXPECT_EQ(Caption, "Browse for Folder");
    EXPECT_TRUE(CreateEnabled);
    EXPECT_EQ(Dlg.GetSelectedPathName(), Dir.Path("second\\inner"));
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), Dir.Path("second\\inner"));

    // Cancel leaves the chosen folder alone.
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(F);
        D.ShellTree()->SetSelectedPathName(Dir.Path("first"));
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    EXPECT_EQ(Dlg.GetSelectedPathName(), Dir.Path("second\\inner"));
}

// A dialog class makes, fills and reads back its form through the dialog's own members, in that
// order; the folders it is given are copies, so the caller's stay as they were.
TEST_F(OpenDialogTest, DialogsMakeFillAndReadTheirFormsThroughTheirMembers) {
    TShellTestFolder Dir({"first\\", "second\\"});
    struct TBrowse : TNVFolderBrowseDlg {
        using TNVFolderBrowseDlg::TNVFolderBrowseDlg;
        std::vector<std::string> Steps;
        std::unique_ptr<TNVFrmFolderBrowseDlg> CreateForm() override {
            Steps.push_back("create");
            return TNVFolderBrowseDlg::CreateForm();
        }
        void InitForm(TNVFrmFolderBrowseDlg& Form) override {
            TNVFolderBrowseDlg::InitForm(Form);
            Steps.push_back("init " + Form.Caption());
        }
        void SaveFormSettings(TNVFrmFolderBrowseDlg& Form, bool Ok) override {
            TNVFolderBrowseDlg::SaveFormSettings(Form, Ok);
            Steps.push_back(Ok ? "save ok" : "save cancel");
        }
    } Browse(nullptr);
    TNVShellLocator Base, Selected;
    Base.SetPathName(Dir.Root());
    Selected.SetPathName(Dir.Path("first"));
    Browse.SetBaseFolder(&Base);
    Browse.SetSelectedFolder(&Selected);
    Browse.Title = "Pick a folder";
    std::string Shown;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(F);
        Shown = D.ShellTree()->NodeText(D.ShellTree()->Selected());
        D.ShellTree()->SetSelectedPathName(Dir.Path("second"));
        PostClick(D, D.OkButton());
    });
    ASSERT_TRUE(Browse.Execute());
    EXPECT_EQ(Browse.Steps, (std::vector<std::string>{"create", "init Pick a folder", "save ok"}));
    EXPECT_EQ(Shown, "first");
    EXPECT_EQ(Browse.GetSelectedPathName(), Dir.Path("second"));
    EXPECT_EQ(Selected.GetPathName(), Dir.Path("first")) << "the caller's folder is not the dialog's";
    EXPECT_EQ(Browse.BaseFolder().GetPathName(), Dir.Root());
    Browse.SetSelectedFolder(nullptr);
    EXPECT_EQ(Browse.SelectedFolder().GetIdList(), nullptr) << "no folder: the desktop";

    struct TOpen : TNVOpenDlg {
        using TNVOpenDlg::TNVOpenDlg;
        int Made = 0;
        std::unique_ptr<TNVFrmOpenDlg> CreateForm() override {
            ++Made;
            return TNVOpenDlg::CreateForm();
        }
    } Open(nullptr);
    Open.InitialDir = Dir.Root();
    std::string Caption;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        Caption = D.Caption();
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Open.Execute());
    EXPECT_EQ(Open.Made, 1);
    EXPECT_EQ(Caption, "Open");
}

// A size kept from an earlier run, and the user's drag on the grip, give the tree the room and keep
// the buttons in reach at the right.
TEST_F(OpenDialogTest, FolderBrowseDialogLaysItselfOutForTheSizeItIsGiven) {
    TShellTestFolder Dir({"first\\"});
    TNVFolderBrowseDlg Dlg(nullptr);
    Dlg.BaseFolder().SetPathName(Dir.Root());
    Dlg.Options |= nvfbCreateDeleteButtons;
    Dlg.FormWidth = 640;
    Dlg.FormHeight = 520;
    struct TLaidOut {
        int W, H;
        RECT Tree, Ok, Cancel, Delete, NewFolderIcon;
        bool GripAtCorner;
    };
    std::vector<TLaidOut> Seen;
    MINMAXINFO Info{};
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(F);
        auto Take = [&] {
            auto Box = [](TControl* C) {
                return RECT{C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()};
            };
            bool Corner = false;
            if (HWND Grip = D.SizeGrip()) {
                RECT G{};
                GetWindowRect(Grip, &G);
                POINT P{G.left, G.top};
                ScreenToClient(D.Handle(), &P);
                Corner = P.x == D.ClientWidth() - 13 && P.y == D.ClientHeight() - 13;
            }
            Seen.push_back({D.ClientWidth(), D.ClientHeight(), Box(D.ShellTree()), Box(D.OkButton()),
                            Box(D.CancelButton()), Box(D.DeleteButton()), Box(D.CreateNewFolderButton()),
                            Corner});
        };
        D.Update();
        Take();
        TBitmap Shot;
        CaptureClient(D, Shot);
        SavePng(Shot, TestOutputFolder("shellcontrols") + "\\folder-browse-dialog-large.png");
        D.SetBounds(D.Left(), D.Top(), D.Width() - 150, D.Height() - 100);
        PumpUntil([] { return false; }, 50);
        Take();
        SendMessageA(D.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    ASSERT_EQ(Seen.size(), 2u);
    for (const TLaidOut& L : Seen) {
        EXPECT_GT(L.W, 400);
        EXPECT_EQ(L.Tree.right, L.W - 9) << "the tree takes the width";
        EXPECT_EQ(L.Tree.bottom, L.H - 40) << "and the height down to the buttons";
        EXPECT_EQ(L.Cancel.right, L.W - 17) << "the buttons keep to the right, left of the grip";
        EXPECT_EQ(L.Ok.right, L.Cancel.left - 5);
        EXPECT_EQ(L.Ok.bottom, L.H - 8) << "and to the bottom";
        EXPECT_EQ(L.Delete.bottom, L.H - 8);
        EXPECT_EQ(L.NewFolderIcon.right, L.W - 40);
        EXPECT_TRUE(L.GripAtCorner);
    }
    EXPECT_EQ(Seen[0].W - Seen[1].W, 150);
    EXPECT_EQ(Info.ptMinTrackSize.x, 366);
    EXPECT_EQ(Info.ptMinTrackSize.y, 340);
    EXPECT_EQ(Dlg.FormWidth, 490) << "the size the user left is kept";
}

TEST_F(OpenDialogTest, FolderBrowseDialogIconsMakeFoldersAndTheTreeEventsReachTheCaller) {
    TShellTestFolder Dir({"first\\", "refused\\"});
    TNVFolderBrowseDlg Dlg(nullptr);
    Dlg.BaseFolder().SetPathName(Dir.Root());
    Dlg.SetSelectedPathName(Dir.Path("first"));
    Dlg.OnAddItem = [](TObject*, IShellFolder* Folder, LPCITEMIDLIST, LPCITEMIDLIST Item, SFGAOF,
                       bool& Allow) {
        if (ShellGetFriendlyNameFromIdList(Folder, Item, TNVFriendlyNameFlags::nvfnInFolder) == "refused")
            Allow = false;
    };
    std::vector<std::string> Drawn;
    int Stages = 0;
    Dlg.OnTvCustomDrawSh = [&](TObject*, TNVCustomDraw*, HTREEITEM, TNVShTreeData* Data) {
        if (Data)
            Drawn.push_back(Data->GetPathName());
    };
    Dlg.OnTvCustomDrawShEx = [&](TObject*, TNVCustomDraw*, HTREEITEM, TNVShTreeData*) { ++Stages; };
    struct TButtons {
        bool Create, Delete;
    };
    std::vector<TButtons> States;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmFolderBrowseDlg&>(F);
        TNVShellTree* Tree = D.ShellTree();
        EXPECT_TRUE(D.CreateNewFolderButton()->Visible() && D.DeleteFolderButton()->Visible())
            << "both icons in the default options";
        EXPECT_FALSE(D.CreateButton()->Visible());
        EXPECT_FALSE(D.CreateNewFolderButton()->Glyph().Empty());
        EXPECT_FALSE(D.DeleteFolderButton()->Glyph().Empty());
        EXPECT_EQ(Tree->FindChildByText(Tree->FirstNode(), "refused"), nullptr) << "the caller refused it";
        auto Buttons = [&] {
            States.push_back({D.CreateNewFolderButton()->Enabled(), D.DeleteFolderButton()->Enabled()});
        };
        Tree->SelectNode(Tree->FirstNode());
        Buttons();
        Tree->SelectNode(Tree->FindChildByText(Tree->FirstNode(), "first"));
        Buttons();
        D.Update();
        TBitmap Shot;
        CaptureClient(D, Shot);
        SavePng(Shot, TestOutputFolder("shellcontrols") + "\\folder-browse-dialog.png");
        D.CreateNewFolderButton()->Click();
        if (HWND Edit = TreeView_GetEditControl(Tree->Handle()))
            SendMessageA(Edit, WM_KEYDOWN, VK_ESCAPE, 0);
        PostClick(D, D.CancelButton());
    });
    EXPECT_FALSE(Dlg.Execute());
    ASSERT_EQ(States.size(), 2u);
    EXPECT_TRUE(States[0].Create);
    EXPECT_FALSE(States[0].Delete) << "the top folder of the tree is not deleted from here";
    EXPECT_TRUE(States[1].Create && States[1].Delete);
    EXPECT_TRUE(DirectoryExists(Dir.Path("first\\New Folder")))
        << "the icon made a folder in the selected one";
    EXPECT_GT(Stages, static_cast<int>(Drawn.size()));
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), Dir.Path("first")), Drawn.end());
}

// ---- The form's tool buttons, view menu, keys and size grip ----

namespace {

class OpenDialogFormTest : public UiTest {
protected:
    void Open(TNVOpenOptions Options) {
        Form = new TNVFrmOpenDlg(Application);
        Form->SetOptions(Options);
        Form->SetInitialDir(Dir.Root());
        Form->Show();
        PumpUntil([this] { return Form->ShellList()->ItemCount() > 0; }, 2000);
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    void Key(HWND Wnd, WORD K) {
        PostKey(Wnd, K);
        PumpUntil([] { return false; }, 60);
    }
    bool TreeShown() {
        return (Form->Options() & nvofShowTree) && Form->Splitter()->Position() >= 0 &&
               Form->ShellCombo()->ShellTree() == Form->ShellTree();
    }
    TShellTestFolder Dir{{"a.txt", "sub\\"}};
    TNVFrmOpenDlg* Form = nullptr;
};

} // namespace

TEST_F(OpenDialogFormTest, ViewButtonsAndMenuItemsShowOneViewTogether) {
    Open(NVOpenDefaultOptions);
    for (TSpeedButton* B :
         {Form->UpOneLevelButton(), Form->ShowDesktopButton(), Form->CreateNewFolderButton(),
          Form->ShowTreeButton(), Form->ListButton(), Form->DetailsButton()})
        EXPECT_FALSE(B->Glyph().Empty()) << B->Hint();
    EXPECT_EQ(Form->ShellList()->ViewStyle(), TNVViewStyle::vsList);
    EXPECT_TRUE(Form->ListButton()->Down());
    EXPECT_FALSE(Form->ViewMenuItem(0)->Enabled());
    EXPECT_FALSE(Form->ViewMenuItem(1)->Enabled());
    EXPECT_EQ(Form->ShellList()->PopupMenu(), Form->ListPopup());

    Form->DetailsButton()->Click();
    EXPECT_EQ(Form->ShellList()->ViewStyle(), TNVViewStyle::vsReport);
    EXPECT_TRUE(Form->DetailsButton()->Down());
    EXPECT_FALSE(Form->ListButton()->Down());
    EXPECT_TRUE(Form->ViewMenuItem(3)->Checked());
    EXPECT_FALSE(Form->ViewMenuItem(2)->Checked());

    Form->ViewMenuItem(2)->Click();
    EXPECT_EQ(Form->ShellList()->ViewStyle(), TNVViewStyle::vsList);
    EXPECT_TRUE(Form->ListButton()->Down());
    EXPECT_FALSE(Form->DetailsButton()->Down());
    EXPECT_TRUE(Form->ViewMenuItem(2)->Checked());

    Form->ShowDesktopButton()->Click();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(IdListIsEmpty(Form->ShellList()->CurrentFolderIdList())) << "the desktop is shown";
}

// A real click on the list button after the details view leaves the file list as a full paint of
// it draws it, not half of the old view.
TEST_F(OpenDialogFormTest, TheListButtonRepaintsTheWholeFileList) {
    Open(NVOpenDefaultOptions);
    SetForegroundWindow(Form->Handle());
    TNVShellList* List = Form->ShellList();
    auto Screen = [&](TBitmap& B) {
        const HWND W = List->Handle();
        UpdateWindow(W);
        RECT R;
        GetClientRect(W, &R);
        B.SetSize(R.right, R.bottom);
        HDC DC = GetDC(W);
        BitBlt(B.Canvas().Handle(), 0, 0, R.right, R.bottom, DC, 0, 0, SRCCOPY);
        ReleaseDC(W, DC);
    };
    ASSERT_TRUE(ClickOn(Form->DetailsButton()));
    ASSERT_TRUE(PumpUntil([&] { return List->ViewStyle() == TNVViewStyle::vsReport; }, 2000));
    PumpUntil([] { return false; }, 100);
    ASSERT_TRUE(ClickOn(Form->ListButton()));
    ASSERT_TRUE(PumpUntil([&] { return List->ViewStyle() == TNVViewStyle::vsList; }, 2000));
    PumpUntil([] { return false; }, 100);
    TBitmap Shown, Fresh;
    Screen(Shown);
    TBitmap Whole;
    CaptureClient(*Form, Whole);
    SavePng(Whole, TestOutputFolder("shellcontrols") + "\\open-dialog-list-after-details.png");
    InvalidateRect(List->Handle(), nullptr, TRUE);
    Screen(Fresh);
    ASSERT_EQ(Shown.Width(), Fresh.Width());
    ASSERT_EQ(Shown.Height(), Fresh.Height());
    int Differing = 0;
    for (int Y = 0; Y < Shown.Height(); ++Y)
        Differing += std::memcmp(Shown.ScanLine(Y), Fresh.ScanLine(Y), size_t(Shown.Width()) * 3) != 0;
    EXPECT_EQ(Differing, 0) << "rows of the list not painted since the view changed";
}

TEST_F(OpenDialogFormTest, F12TogglesTheTreeOnlyWhenItIsAllowed) {
    Open(NVOpenDefaultOptions & ~static_cast<TNVOpenOptions>(nvofAllowTree));
    EXPECT_FALSE(Form->ShowTreeButton()->Visible());
    EXPECT_EQ(Form->ListButton()->Left(), 368) << "the view buttons close the gap";
    HWND Edit = Form->FileNameEdit()->Handle();
    Key(Edit, VK_F12);
    EXPECT_FALSE(TreeShown());
    delete Form;
    Form = nullptr;

    Open(NVOpenDefaultOptions | nvofAllowTree);
    ASSERT_FALSE(TreeShown());
    EXPECT_EQ(Form->ListButton()->Left(), 400);
    Key(Form->FileNameEdit()->Handle(), VK_F12);
    EXPECT_TRUE(TreeShown());
    EXPECT_TRUE(Form->ShowTreeButton()->Down());
    Key(Form->FileNameEdit()->Handle(), VK_F12);
    EXPECT_FALSE(TreeShown());
    EXPECT_FALSE(Form->ShowTreeButton()->Down());
    Form->ShowTreeButton()->Click();
    EXPECT_TRUE(TreeShown()) << "the tree button shows it too";
}

TEST_F(OpenDialogFormTest, F4OpensTheLookInBoxAndTakesItsChoice) {
    Open(NVOpenDefaultOptions);
    HWND Combo = Form->ShellCombo()->Handle();
    Key(Form->FileNameEdit()->Handle(), VK_F4);
    EXPECT_TRUE(SendMessageA(Combo, CB_GETDROPPEDSTATE, 0, 0));
    // Choose the folder above and press F4 again: the list goes there.
    const std::string Before = Form->ShellList()->Folder().GetPathName();
    int Selected = Form->ShellCombo()->ItemIndex();
    ASSERT_GT(Selected, 0);
    Key(Combo, VK_UP);
    Key(Combo, VK_F4);
    EXPECT_FALSE(SendMessageA(Combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(Form->ShellList()->Focused());
    PumpUntil([] { return false; }, 100);
    const std::string After = Form->ShellList()->Folder().GetPathName();
    EXPECT_EQ(After, Form->ShellCombo()->SelectedFolder().GetPathName());
    EXPECT_NE(After, Before);
    EXPECT_EQ(Before.rfind(After, 0), 0u) << "a folder above " << Before;
}

TEST_F(OpenDialogFormTest, ClickingAnotherFolderInTheTreeEmptiesTheFileName) {
    Dir.MakeFile("sub\\inside.txt");
    Open(NVOpenDefaultOptions | nvofAllowTree | nvofShowTree);
    ASSERT_TRUE(TreeShown());
    TNVShellTree* Tree = Form->ShellTree();
    // The tree fills once shown and then selects the folder the list shows.
    PumpUntil([&] { return Tree->NodeData(Tree->Selected()) && Tree->GetSelectedPathName() == Dir.Root(); });
    ASSERT_EQ(Tree->GetSelectedPathName(), Dir.Root());
    Tree->ExpandNode(Tree->Selected());
    HTREEITEM Sub = Tree->FindChildByText(Tree->Selected(), "sub");
    ASSERT_NE(Sub, nullptr);
    TreeView_EnsureVisible(Tree->Handle(), Sub);
    SetForegroundWindow(Form->Handle());
    Form->FileNameEdit()->SetFocus();
    ASSERT_TRUE(SendText("a.txt"));
    PumpUntil([this] { return Form->FileNameEdit()->Text() == "a.txt"; }, 2000);
    ASSERT_EQ(Form->FileNameEdit()->Text(), "a.txt");
    RECT R{};
    ASSERT_TRUE(TreeView_GetItemRect(Tree->Handle(), Sub, &R, TRUE));
    const POINT At = Tree->ClientToScreen(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    SetCursorPos(At.x, At.y);
    INPUT Click[2] = {};
    Click[0].type = Click[1].type = INPUT_MOUSE;
    Click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, Click, sizeof(INPUT)), 2u);
    PumpUntil([this] { return Form->ShellList()->Folder().GetPathName() == Dir.Path("sub"); }, 3000);
    EXPECT_EQ(Tree->Selected(), Sub);
    EXPECT_EQ(Form->ShellList()->Folder().GetPathName(), Dir.Path("sub"));
    EXPECT_EQ(Form->FileNameEdit()->Text(), "") << "the name typed for the other folder is gone";

    Form->Update();
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder("shellcontrols") + "\\open-dialog-tree.png");
}

TEST_F(OpenDialogFormTest, SizeGripAndButtonsFollowTheCorner) {
    Open(NVOpenDefaultOptions);
    HWND Grip = Form->SizeGrip();
    ASSERT_NE(Grip, nullptr);
    EXPECT_TRUE(GetWindowLongA(Grip, GWL_STYLE) & SBS_SIZEGRIP);
    auto GripAtCorner = [&] {
        RECT G{};
        GetWindowRect(Grip, &G);
        POINT P{G.left, G.top};
        ScreenToClient(Form->Handle(), &P);
        return P.x == Form->ClientWidth() - 13 && P.y == Form->ClientHeight() - 13;
    };
    EXPECT_TRUE(GripAtCorner());
    Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 100, Form->Height() + 60);
    PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(GripAtCorner());
    EXPECT_EQ(Form->OpenButton()->Left(), Form->ClientWidth() - Form->OpenButton()->Width() - 16);
    EXPECT_EQ(Form->FileNameEdit()->Left() + Form->FileNameEdit()->Width(), Form->OpenButton()->Left() - 8);
    auto* Panel = dynamic_cast<TWinControl*>(Form->FindComponent("Panel1"));
    auto* Container = dynamic_cast<TWinControl*>(Form->FindComponent("SplitterContainer"));
    ASSERT_TRUE(Panel && Container);
    EXPECT_EQ(Form->OpenButton()->Parent(), Panel);
    EXPECT_EQ(Form->OpenButton()->Top(), 4);
    EXPECT_EQ(Panel->Top() + Panel->Height(), Form->ClientHeight());
    EXPECT_EQ(Form->Splitter()->Parent(), Container);
    EXPECT_EQ(Container->Left() + Container->Width(), Form->ClientWidth() - 4);
    EXPECT_EQ(Container->Top() + Container->Height(), Panel->Top());

    MINMAXINFO Info{};
    SendMessageA(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.ptMinTrackSize.x, 459);
    EXPECT_EQ(Info.ptMinTrackSize.y, 274);
}

// The form's buttons, boxes, menu items, tree and list run the routines the form publishes under
// their names, and so do the folder browse form's; a name neither publishes is refused.
TEST_F(OpenDialogFormTest, TheFormsBindTheirPartsByName) {
    Open(NVOpenDefaultOptions);
    TNVFrmFolderBrowseDlg Browse(nullptr);
    struct TCase {
        TForm& Owner;
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {*Form, Form->UpOneLevelButton()->OnClick, "UpOneLevelBtnClick"},
        {*Form, Form->ShowDesktopButton()->OnClick, "ShowDesktopBtnClick"},
        {*Form, Form->CreateNewFolderButton()->OnClick, "CreateNewFolderBtnClick"},
        {*Form, Form->ShowTreeButton()->OnClick, "ShowTreeBtnClick"},
        {*Form, Form->ListButton()->OnClick, "ViewBtnClick"},
        {*Form, Form->DetailsButton()->OnClick, "ViewBtnClick"},
        {*Form, Form->ViewMenuItem(2)->OnClick, "ViewBtnClick"},
        {*Form, Form->ViewMenuItem(3)->OnClick, "ViewBtnClick"},
        {*Form, Form->ShellTree()->OnChange, "NVShellTree1Change"},
        {*Form, Form->ShellList()->OnSelectionChange, "NVShellList1Change"},
        {*Form, Form->ShellList()->OnFolderChanged, "NVShellList1FolderChanged"},
        {*Form, Form->FileNameEdit()->OnChange, "FileNameEdtChange"},
        {*Form, Form->FileTypes()->OnSelEndOk, "FileTypesCbxSelEndOk"},
        {*Form, Form->HelpButton()->OnClick, "HelpBtnClick"},
        {*Form, Form->ReadOnlyCheck()->OnClick, "ReadOnlyChkClick"},
        {Browse, Browse.ShellTree()->OnChange, "NVShellTree1Change"},
        {Browse, Browse.CreateButton()->OnClick, "CreateBtnClick"},
        {Browse, Browse.CreateNewFolderButton()->OnClick, "CreateBtnClick"},
        {Browse, Browse.DeleteButton()->OnClick, "DeleteBtnClick"},
        {Browse, Browse.DeleteFolderButton()->OnClick, "DeleteBtnClick"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Owner.ClassName() + "." + C.Handler);
        ExpectBoundByName(C.Owner, C.Event, C.Handler);
    }
    ExpectUnpublishedNameRefused(*Form);
    ExpectUnpublishedNameRefused(Browse);
    // The paste and properties items hold their routines too.
    TMenuItem* Items = Form->ListPopup()->Items();
    int Bound = 0;
    for (int I = 0; I < Items->Count(); ++I)
        if (const TMethod* M = Items->Items(I)->OnClick.target<TMethod>()) {
            const std::string Name = Form->ClassType()->MethodName(M->Code);
            EXPECT_TRUE(Name == "Paste1MitmClick" || Name == "Properties1MitmClick") << Name;
            ++Bound;
        }
    EXPECT_EQ(Bound, 2);
}

// The rebound form still answers the mouse: a real click on the details button shows the details
// view, one on the read-only box gives the read-only option, one on the list button goes back.
TEST_F(OpenDialogFormTest, RealClicksOnTheReboundButtonsStillWork) {
    Open(NVOpenDefaultOptions & ~static_cast<TNVOpenOptions>(nvofHideReadOnly));
    SetForegroundWindow(Form->Handle());
    ASSERT_TRUE(ClickOn(Form->DetailsButton()));
    PumpUntil([this] { return Form->ShellList()->ViewStyle() == TNVViewStyle::vsReport; }, 2000);
    EXPECT_EQ(Form->ShellList()->ViewStyle(), TNVViewStyle::vsReport);
    EXPECT_TRUE(Form->DetailsButton()->Down());
    EXPECT_TRUE(Form->ViewMenuItem(3)->Checked());

    ASSERT_TRUE(Form->ReadOnlyCheck()->Visible());
    ASSERT_TRUE(ClickOn(Form->ReadOnlyCheck()));
    PumpUntil([this] { return (Form->Options() & nvofReadOnly) != 0; }, 2000);
    EXPECT_TRUE(Form->Options() & nvofReadOnly);

    Form->Update();
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder("shellcontrols") + "\\open-dialog-rebound-details.png");

    ASSERT_TRUE(ClickOn(Form->ListButton()));
    PumpUntil([this] { return Form->ShellList()->ViewStyle() == TNVViewStyle::vsList; }, 2000);
    EXPECT_EQ(Form->ShellList()->ViewStyle(), TNVViewStyle::vsList);
    EXPECT_TRUE(Form->ViewMenuItem(2)->Checked());
}

// Every part the form is made of is found by its name; its texts come back from the family's
// strings when translated again, and the boxes line up after the longer of their labels with their
// right edges kept.
TEST_F(OpenDialogFormTest, ThePartsAreFoundByNameAndLineUpAfterTheirLabels) {
    Open(NVOpenDefaultOptions & ~static_cast<TNVOpenOptions>(nvofHideReadOnly));
    const struct {
        const char* Name;
        TComponent* Part;
    } Parts[] = {{"LookInTxt", nullptr},
                 {"SplitterContainer", Form->Splitter()->Parent()},
                 {"Panel1", Form->OpenButton()->Parent()},
                 {"NVShellCombo1", Form->ShellCombo()},
                 {"UpOneLevelBtn", Form->UpOneLevelButton()},
                 {"ShowDesktopBtn", Form->ShowDesktopButton()},
                 {"CreateNewFolderBtn", Form->CreateNewFolderButton()},
                 {"ShowTreeBtn", Form->ShowTreeButton()},
                 {"ListBtn", Form->ListButton()},
                 {"DetailsBtn", Form->DetailsButton()},
                 {"NVSplitter1", Form->Splitter()},
                 {"NVShellTree1", Form->ShellTree()},
                 {"NVShellList1", Form->ShellList()},
                 {"FileNameTxt", nullptr},
                 {"FilesOfTypeTxt", nullptr},
                 {"FileNameEdt", Form->FileNameEdit()},
                 {"FileNameCbx", nullptr},
                 {"FileTypesCbx", Form->FileTypes()},
                 {"OpenBtn", Form->OpenButton()},
                 {"CancelBtn", Form->CancelButton()},
                 {"HelpBtn", Form->HelpButton()},
                 {"ReadOnlyChk", Form->ReadOnlyCheck()},
                 {"LvPopup", Form->ListPopup()},
                 {"View1Mitm", nullptr},
                 {"LargeIcons1Mitm", Form->ViewMenuItem(0)},
                 {"Smallicons1MItm", Form->ViewMenuItem(1)},
                 {"List1Mitm", Form->ViewMenuItem(2)},
                 {"Details1Mitm", Form->ViewMenuItem(3)},
                 {"Paste1Mitm", nullptr},
                 {"New1Mitm", nullptr},
                 {"Folder1Mitm", nullptr},
                 {"Properties1Mitm", nullptr}};
    for (const auto& P : Parts) {
        TComponent* Found = Form->FindComponent(P.Name);
        ASSERT_NE(Found, nullptr) << P.Name;
        if (P.Part) {
            EXPECT_EQ(Found, P.Part) << P.Name;
        }
    }
    auto* Paste = dynamic_cast<TMenuItem*>(Form->FindComponent("Paste1Mitm"));
    ASSERT_NE(Paste, nullptr);
    EXPECT_EQ(Paste->OnClick.target<TMethod>() != nullptr, true);
    EXPECT_EQ(Paste->Caption(), NVResStr(nvshell::SEditPasteMenu));
    auto* Cbx = dynamic_cast<TWinControl*>(Form->FindComponent("FileNameCbx"));
    ASSERT_NE(Cbx, nullptr);
    EXPECT_FALSE(Cbx->Visible());

    // A longer label moves the boxes right; their right edges stay where they were.
    auto* Types = dynamic_cast<TLabel*>(Form->FindComponent("FilesOfTypeTxt"));
    auto* LookIn = dynamic_cast<TLabel*>(Form->FindComponent("LookInTxt"));
    ASSERT_TRUE(Types && LookIn);
    const int EditRight = Form->FileNameEdit()->Left() + Form->FileNameEdit()->Width();
    const int TypesRight = Form->FileTypes()->Left() + Form->FileTypes()->Width();
    const int CheckRight = Form->ReadOnlyCheck()->Left() + Form->ReadOnlyCheck()->Width();
    const int ComboRight = Form->ShellCombo()->Left() + Form->ShellCombo()->Width();
    Types->SetCaption("Files of the &type:");
    LookIn->SetCaption("Look for them &in:");
    Paste->SetCaption("changed");
    Form->DoTranslation();
    const int X = Types->Left() + Types->Width() + 8;
    EXPECT_GT(X, 88);
    for (TControl* C :
         std::initializer_list<TControl*>{Form->FileNameEdit(), Form->FileTypes(), Form->ReadOnlyCheck()})
        EXPECT_EQ(C->Left(), X);
    EXPECT_EQ(Form->FileNameEdit()->Left() + Form->FileNameEdit()->Width(), EditRight);
    EXPECT_EQ(Form->FileTypes()->Left() + Form->FileTypes()->Width(), TypesRight);
    EXPECT_EQ(Form->ReadOnlyCheck()->Left() + Form->ReadOnlyCheck()->Width(), CheckRight);
    EXPECT_EQ(Form->ShellCombo()->Left(), LookIn->Left() + LookIn->Width() + 8);
    EXPECT_EQ(Form->ShellCombo()->Left() + Form->ShellCombo()->Width(), ComboRight);
    EXPECT_EQ(Paste->Caption(), NVResStr(nvshell::SEditPasteMenu));
    EXPECT_EQ(Form->CancelButton()->Caption(), NVResStr(nvshell::SCancelButton));
    Form->Invalidate();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(CheckWindowLayout(Form->Handle()), std::vector<std::string>{});

    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder("shellcontrols") + "\\open-dialog-long-labels.png");
}

// What OK chose is handed over in order, into a list that is emptied first; the splitter's place
// is read and set through the form.
TEST_F(OpenDialogFormTest, TheChosenFilesAndTheSplitterAreReadThroughTheForm) {
    Dir.MakeFile("b.txt");
    Open(NVOpenDefaultOptions | nvofAllowMultiselect | nvofAllowTree | nvofShowTree);
    ASSERT_TRUE(Form->ParseInputString("\"b.txt\" \"a.txt\""));
    TStringList Into;
    Into.Add("left over");
    Form->GetSelectedFiles(&Into);
    ASSERT_EQ(Into.Count(), 2);
    EXPECT_EQ(Into[0], Dir.Path("b.txt"));
    EXPECT_EQ(Into[1], Dir.Path("a.txt"));
    TStrings* Files = Form->GetFiles();
    ASSERT_EQ(Files->Count(), 2);
    EXPECT_EQ((*Files)[1], Dir.Path("a.txt"));
    EXPECT_FALSE(Form->ParseInputString("\"missing.txt\"") && (Form->Options() & nvofFileMustExist));

    Form->SetFormSplitterPos(180);
    EXPECT_EQ(Form->GetFormSplitterPos(), 180);
    EXPECT_EQ(Form->Splitter()->Position(), 180);
    EXPECT_EQ(Form->GetFilterIndex(), Form->FilterIndex());
}

// The bottom panel is as high as the controls it shows, so the file list takes the room of a
// hidden read-only box and gives room to a shown Help button.
TEST_F(OpenDialogFormTest, TheBottomPanelFitsTheControlsItShows) {
    const struct {
        TNVOpenOptions Options;
        std::vector<const char*> Lowest; // the lowest of these ends the panel, 4 above its edge
    } Cases[] = {{NVOpenDefaultOptions | nvofHideReadOnly, {"CancelBtn", "FileTypesCbx"}},
                 {NVOpenDefaultOptions & ~static_cast<TNVOpenOptions>(nvofHideReadOnly), {"ReadOnlyChk"}},
                 {NVOpenDefaultOptions | nvofShowHelp, {"HelpBtn"}}};
    std::vector<int> Heights;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Lowest.front());
        Open(C.Options);
        auto* Panel = dynamic_cast<TWinControl*>(Form->FindComponent("Panel1"));
        ASSERT_NE(Panel, nullptr);
        int Bottom = 0;
        for (const char* Name : C.Lowest) {
            auto* Part = dynamic_cast<TControl*>(Form->FindComponent(Name));
            ASSERT_NE(Part, nullptr);
            Bottom = std::max(Bottom, Part->Top() + Part->Height());
        }
        EXPECT_EQ(Panel->Height(), Bottom + 4);
        Heights.push_back(Panel->Height());
        EXPECT_EQ(Panel->Top() + Panel->Height(), Form->ClientHeight());
        EXPECT_EQ(Form->Splitter()->Parent()->Top() + Form->Splitter()->Parent()->Height(), Panel->Top());
        Form->Update();
        EXPECT_EQ(CheckWindowLayout(Form->Handle()), std::vector<std::string>{});
        if (C.Options & nvofShowHelp) {
            TBitmap Shot;
            CaptureClient(*Form, Shot);
            SavePng(Shot, TestOutputFolder("shellcontrols") + "\\open-dialog-help.png");
        }
        delete Form;
        Form = nullptr;
    }
    ASSERT_EQ(Heights.size(), 3u);
    EXPECT_LT(Heights[0], Heights[1]) << "a hidden read-only box gives its room to the list";
    EXPECT_LT(Heights[1], Heights[2]);
}

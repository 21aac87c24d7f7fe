#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ShellTestFolder.h"
#include "UiTestSupport.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/ChildProgram.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "shellcontrols/ColumnWidthStore.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellUtils.h"

namespace {

// Makes a file from another process, as another program would.
void MakeFileFromOutside(const std::string& Path) {
    PROCESS_INFORMATION Pi{};
    std::string Why;
    ASSERT_TRUE(StartChildProgram("cmd.exe /c echo outside> \"" + Path + "\"", Pi, Why, CREATE_NO_WINDOW))
        << Why;
    while (WaitForSingleObject(Pi.hProcess, 20) == WAIT_TIMEOUT)
        Application->ProcessMessages();
    CloseHandle(Pi.hProcess);
    CloseHandle(Pi.hThread);
}

class ShellListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(50, 50, 500, 360);
        List = new TNVShellList(Form);
        List->SetParent(Form);
        List->SetAlign(TAlign::alClient);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    // Shows Path and waits for the fill.
    void Browse(const std::string& Path) {
        List->Folder().SetPathName(Path);
        PumpUntil([] { return false; }, 100);
    }
    std::set<std::string> Captions() {
        std::set<std::string> S;
        for (int I = 0; I < List->ItemCount(); ++I)
            S.insert(List->ItemCaption(I));
        return S;
    }
    // Names as the list shows them, compared by their first letters so that a hidden extension
    // does not matter.
    bool Shows(const std::string& Stem) {
        for (const std::string& C : Captions())
            if (C.rfind(Stem, 0) == 0)
                return true;
        return false;
    }
    // A left click in the middle of a column's header item.
    void ClickHeader(HWND Header, int Column) {
        RECT R{};
        SendMessageA(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Column), reinterpret_cast<LPARAM>(&R));
        LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
        PostMessageA(Header, WM_LBUTTONDOWN, MK_LBUTTON, At);
        PostMessageA(Header, WM_LBUTTONUP, 0, At);
        PumpUntil([] { return false; }, 60);
    }
    TForm* Form = nullptr;
    TNVShellList* List = nullptr;
};

} // namespace

TEST_F(ShellListTest, FillsFromTheFolderAndSortsByName) {
    TShellTestFolder Dir({"zeta.txt", "alpha.html", "Middle\\"});
    Browse(Dir.Root());
    ASSERT_EQ(List->ItemCount(), 3);
    EXPECT_TRUE(Shows("zeta") && Shows("alpha") && Shows("Middle"));
    // The folder's own order: the folder before the files, then by name.
    EXPECT_EQ(List->ItemCaption(0), "Middle");
    EXPECT_EQ(List->ItemCaption(1).substr(0, 5), "alpha");
    List->SetSortColumn(-1);
    EXPECT_EQ(List->ItemCaption(2), "Middle");
    TNVShListData* D = List->GetShListData(List->FindCaption("Middle"));
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->IsFolder());
    EXPECT_EQ(D->GetPathName(), Dir.Path("Middle"));

    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(List->Handle(), LVM_GETBKCOLOR, 0, 0)),
              ColorToRGB(clWindow));
    List->SetColor(static_cast<TColor>(RGB(250, 240, 200)));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(List->Handle(), LVM_GETBKCOLOR, 0, 0)), RGB(250, 240, 200));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(List->Handle(), LVM_GETTEXTBKCOLOR, 0, 0)),
              RGB(250, 240, 200));
}

TEST_F(ShellListTest, FilterMasksKeepFoldersAndIgnoreBlanks) {
    TShellTestFolder Dir({"a.htm", "b.html", "c.txt", "sub\\"});
    List->SetFileFilter("*.htm; *.html");
    Browse(Dir.Root());
    EXPECT_TRUE(Shows("a"));
    EXPECT_TRUE(Shows("b"));
    EXPECT_TRUE(Shows("sub"));
    EXPECT_FALSE(Shows("c"));
    EXPECT_EQ(List->ItemCount(), 3);

    // A first mask in a missing folder stops the scan: only folders are left.
    List->SetFileFilter("nosuch\\*.txt;*.htm");
    EXPECT_EQ(List->ItemCount(), 1);
    List->SetFileFilter("*.*");
    EXPECT_EQ(List->ItemCount(), 4);
    List->SetFileFilter("");
    EXPECT_EQ(List->ItemCount(), 4);
}

TEST_F(ShellListTest, AFileMadeOutsideAppearsWithinTheRefreshTime) {
    TShellTestFolder Dir({"first.txt"});
    Browse(Dir.Root());
    ASSERT_EQ(List->ItemCount(), 1);
    MakeFileFromOutside(Dir.Path("outside.txt"));
    // The list waits 400 ms after the last change while it has the focus, 2 seconds when not.
    EXPECT_TRUE(PumpUntil([this] { return List->RefreshPending(); }, 3000));
    EXPECT_EQ(List->RefreshDelay(), List->Focused() ? 400 : 2000);
    EXPECT_TRUE(PumpUntil([this] { return Shows("outside"); }, 4000));
    EXPECT_EQ(List->ItemCount(), 2);

    // A deletion outside takes the item away again, and only it.
    ASSERT_TRUE(DeleteFileA(Dir.Path("first.txt").c_str()));
    EXPECT_TRUE(PumpUntil([this] { return !Shows("first"); }, 5000));
    EXPECT_EQ(List->ItemCount(), 1);
    EXPECT_TRUE(Shows("outside"));
}

TEST_F(ShellListTest, AFolderRemovedOutsideLeavesTheListEmpty) {
    TShellTestFolder Dir({"shown\\", "shown\\one.txt", "shown\\two.html"});
    int Starts = 0, Completes = 0;
    List->OnFillStart = [&](TObject*) { ++Starts; };
    List->OnFillComplete = [&](TObject*) { ++Completes; };
    // The watch on the folder would hold it open, and this platform then refuses to remove it; the
    // refresh is asked for by hand instead.
    List->SetOptions(List->Options() & ~nvsloDynamicRefresh);
    Browse(Dir.Path("shown"));
    ASSERT_EQ(List->ItemCount(), 2);
    RemoveTree(Dir.Path("shown"));
    ASSERT_EQ(GetFileAttributesA(Dir.Path("shown").c_str()), INVALID_FILE_ATTRIBUTES);
    List->RefreshItems();
    EXPECT_EQ(List->ItemCount(), 0);
    EXPECT_EQ(Starts, Completes) << "every fill that started was completed";
}

TEST_F(ShellListTest, OpeningMovesIntoFoldersAndLetsTheHandlerTakeFiles) {
    TShellTestFolder Dir({"inner\\", "inner\\deep.txt", "page.html"});
    int Handled = 0;
    List->OnDblClickOpen = [&](TObject*, bool& H) {
        ++Handled;
        H = true;
    };
    Browse(Dir.Root());
    List->OpenItem(List->FindCaption("inner"));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("inner"));
    EXPECT_TRUE(Shows("deep"));
    EXPECT_EQ(Handled, 0);

    List->SelectItem(0);
    List->OpenSelectedItems();
    EXPECT_EQ(Handled, 1);

    // Backspace goes up one level.
    List->SetFocus();
    PostChars(List->Handle(), "\b");
    EXPECT_TRUE(PumpUntil([&] { return List->Folder().GetPathName() == Dir.Root(); }));
    EXPECT_TRUE(Shows("page"));

    List->SetOptions(List->Options() | nvsloDontChangeFolder);
    List->OpenItem(List->FindCaption("inner"));
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Root());
}

TEST_F(ShellListTest, NewFolderAndRename) {
    TShellTestFolder Dir({"old.txt"});
    Browse(Dir.Root());
    ASSERT_TRUE(List->CreateNewFolder(false));
    EXPECT_TRUE(DirectoryExists(Dir.Path("New Folder")));
    EXPECT_TRUE(Shows("New Folder"));

    int Index = List->FindCaption(List->ItemCaption(0).rfind("old", 0) == 0 ? List->ItemCaption(0)
                                                                            : List->ItemCaption(1));
    ASSERT_GE(Index, 0);
    EXPECT_TRUE(List->RenameItem(Index, "renamed.txt"));
    EXPECT_TRUE(FileExists(Dir.Path("renamed.txt")));
    EXPECT_FALSE(FileExists(Dir.Path("old.txt")));
    EXPECT_EQ(List->GetShListData(Index)->GetFilename(), "renamed.txt");

    // A folder that went away: no folder is made, the user is told, nothing is selected. (The
    // watch is dropped first: a watched folder cannot be removed.)
    List->SetOptions(List->Options() & ~nvsloDynamicRefresh);
    RemoveTree(Dir.Root());
    ASSERT_FALSE(DirectoryExists(Dir.Root()));
    EXPECT_FALSE(List->CreateNewFolder(true));
    // Each pass ends at its first failure that is not "already exists", and says so; then the
    // failure of both is told once more.
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[0].Text.rfind("Unable to create the folder 'New Folder'", 0), 0u);
    EXPECT_EQ(Boxes[1].Text.rfind("Unable to create the folder 'fldr'", 0), 0u);
    EXPECT_EQ(Boxes[2].Text.rfind("Unable to create the folder 'New Folder'", 0), 0u);
    CreateDirectoryA(Dir.Root().c_str(), nullptr);
}

TEST_F(ShellListTest, DraggingTwoFilesOffersAFileListNamingBoth) {
    TShellTestFolder Dir({"one.html", "two.css", "three.js"});
    List->SetMultiSelect(true);
    Browse(Dir.Root());
    List->SelectItem(List->FindCaption(List->ItemCaption(0)));
    ASSERT_EQ(List->ItemCount(), 3);
    int One = -1, Two = -1;
    for (int I = 0; I < 3; ++I) {
        if (List->GetShListData(I)->GetFilename() == "one.html")
            One = I;
        if (List->GetShListData(I)->GetFilename() == "two.css")
            Two = I;
    }
    List->SelectItem(One);
    List->SelectItem(Two, false);
    EXPECT_EQ(List->ShellSelCount(), 2);
    TComPtr<IDataObject> Data = List->CreateSelectionDataObject();
    ASSERT_TRUE(Data);
    FORMATETC Fmt{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM Medium{};
    ASSERT_EQ(Data->GetData(&Fmt, &Medium), S_OK);
    std::vector<std::string> Names = ReadHDrop(Medium.hGlobal);
    ReleaseStgMedium(&Medium);
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names, (std::vector<std::string>{Dir.Path("one.html"), Dir.Path("two.css")}));
    EXPECT_EQ(AllowedEffectsOf(Data.Get()) & DROPEFFECT_COPY, static_cast<DWORD>(DROPEFFECT_COPY));
}

// Driven as the platform's drag loop drives the list's registered drop target: the folder under the
// pointer is highlighted as where the drop goes, a file or empty space highlights nothing, and
// leaving or dropping takes the highlight away.
TEST_F(ShellListTest, TheFolderUnderADragIsHighlightedAsTheDropTarget) {
    TShellTestFolder Dir({"box\\", "crate\\", "dragged.txt", "plain.txt"});
    Browse(Dir.Root());
    ASSERT_EQ(List->ItemCount(), 4);
    auto IndexOf = [&](const std::string& Name) {
        for (int I = 0; I < List->ItemCount(); ++I)
            if (List->GetShListData(I)->GetFilename() == Name)
                return I;
        return -1;
    };
    auto PointOn = [&](int Index) {
        RECT R{};
        R.left = LVIR_LABEL;
        SendMessageA(List->Handle(), LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&R));
        return List->ClientToScreen(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    };
    auto Highlighted = [&] {
        std::vector<std::string> Names;
        for (int I = 0; I < List->ItemCount(); ++I)
            if (SendMessageA(List->Handle(), LVM_GETITEMSTATE, WPARAM(I), LVIS_DROPHILITED) &
                LVIS_DROPHILITED)
                Names.push_back(List->GetShListData(I)->GetFilename());
        return Names;
    };
    const int Box = IndexOf("box"), Crate = IndexOf("crate"), Plain = IndexOf("plain.txt");
    ASSERT_GE(Box, 0);
    ASSERT_GE(Crate, 0);
    ASSERT_GE(Plain, 0);
    TComPtr<IDataObject> Data = ShellDataObjectOf(Dir.Path("dragged.txt"));
    ASSERT_TRUE(Data);
    IDropTarget* Target = List->DropTarget();
    ASSERT_NE(Target, nullptr);
    auto At = [](POINT Pt) { return POINTL{Pt.x, Pt.y}; };

    DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(Target->DragEnter(Data.Get(), MK_LBUTTON, At(PointOn(Box)), &Effect), S_OK);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"box"});
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\shell-list-drop-target.png");
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(Target->DragOver(MK_LBUTTON, At(PointOn(Crate)), &Effect), S_OK);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"crate"});
    EXPECT_EQ(List->DropTargetIndex(), Crate);
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(Target->DragOver(MK_LBUTTON, At(PointOn(Plain)), &Effect), S_OK);
    EXPECT_TRUE(Highlighted().empty()) << "a file is no place to drop into";
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(Target->DragOver(MK_LBUTTON, At(PointOn(Box)), &Effect), S_OK);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"box"});
    EXPECT_EQ(Target->DragLeave(), S_OK);
    EXPECT_TRUE(Highlighted().empty());

    // A drop into the folder leaves nothing highlighted.
    Effect = DROPEFFECT_COPY;
    ASSERT_EQ(Target->DragEnter(Data.Get(), MK_LBUTTON | MK_CONTROL, At(PointOn(Box)), &Effect), S_OK);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"box"});
    Effect = DROPEFFECT_COPY;
    EXPECT_EQ(Target->Drop(Data.Get(), MK_CONTROL, At(PointOn(Box)), &Effect), S_OK);
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(List->DropTargetIndex(), -1);
}

TEST_F(ShellListTest, SaveNamesAreCheckedAgainstTheListsFolder) {
    TShellTestFolder Dir({"exists.html", "sub\\"});
    Browse(Dir.Root());
    TNVShellListFileView View(*List);
    std::vector<std::string> Chosen;
    TNVOpenOptions Save = nvofPathMustExist | nvofOverwritePrompt;
    EXPECT_FALSE(NVParseInputString("nofolder\\page", View, "html", "*.html", Save, "Save As", Chosen));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Dir.Path("nofolder\\page.html") +
                                 "\nPath does not exist.\nPlease verify the correct path was given.");
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Root());

    // A typed folder moves the list into it.
    EXPECT_FALSE(NVParseInputString("sub", View, "html", "*.html", Save, "Save As", Chosen));
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("sub"));
    EXPECT_TRUE(NVParseInputString("..\\new", View, "html", "*.html", Save, "Save As", Chosen));
    EXPECT_EQ(Chosen, std::vector<std::string>{Dir.Path("new.html")});
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Root());

    // An existing file asks first; No keeps the dialog open.
    BoxAnswer = IDNO;
    EXPECT_FALSE(NVParseInputString("exists", View, "html", "*.html", Save, "Save As", Chosen));
    EXPECT_EQ(Boxes.back().Text, Dir.Path("exists.html") + " already exists.\nDo you want to replace it?");
}

// Where a typed name answers to more than one item, the first is put before the user: selected
// alone, focused, and the list holds the input focus.
TEST_F(ShellListTest, TheFirstOfAnAmbiguousNameIsSelectedAndFocused) {
    TShellTestFolder Dir({"a.txt", "b.txt", "c.txt"});
    Browse(Dir.Root());
    ASSERT_EQ(List->ItemCount(), 3);
    List->SelectItem(0);
    TNVShellListFileView View(*List);
    View.SelectAndFocus(Dir.Path("b.txt"));
    TNVShListData* D = List->GetSelectedItem();
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->GetPathName(), Dir.Path("b.txt"));
    EXPECT_EQ(List->SelectedIndexes().size(), 1u);
    const int Focused = static_cast<int>(
        SendMessageA(List->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    ASSERT_GE(Focused, 0);
    EXPECT_EQ(List->GetShListData(Focused), D);
    EXPECT_EQ(GetFocus(), List->Handle());
}

namespace {
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    EndMenu();
}
} // namespace

TEST_F(ShellListTest, TheShellsContextMenuShowsAndClosesWithoutACommand) {
    TShellTestFolder Dir({"menu.txt"});
    Browse(Dir.Root());
    List->SelectItem(0);
    // The menu runs its own loop; a timer inside it closes the menu again.
    SetTimer(nullptr, 0, 300, &CloseMenu);
    List->ProcessMenuForAllSelected(List->ClientToScreen(POINT{10, 10}));
    EXPECT_EQ(List->ItemCount(), 1);
    EXPECT_TRUE(FileExists(Dir.Path("menu.txt")));
    // The list takes change notices again once the menu is gone.
    Dir.MakeFile("after.txt");
    EXPECT_TRUE(PumpUntil([this] { return List->ItemCount() == 2; }, 4000));
}

TEST_F(ShellListTest, ColumnsComeFromTheFolder) {
    TShellTestFolder Dir({"sized.txt"});
    Browse(Dir.Root());
    HWND Header = reinterpret_cast<HWND>(SendMessageA(List->Handle(), LVM_GETHEADER, 0, 0));
    int Columns = static_cast<int>(SendMessageA(Header, HDM_GETITEMCOUNT, 0, 0));
    EXPECT_GE(Columns, 2);
    TNVShListData* D = List->GetShListData(0);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->GetColText(0), "");
    if (List->CurrentFolderDetails())
        EXPECT_FALSE(D->GetColText(1).empty()); // the folder's own size text
    else
        EXPECT_EQ(D->GetColText(1), "1KB");
}

// ---- Header sort arrow, shared column widths, custom draw ----

namespace {

// Pixels of Color inside Rect of a window as the screen shows it.
int CountPixels(HWND Wnd, RECT Rect, COLORREF Color) {
    UpdateWindow(Wnd);
    HDC DC = GetDC(Wnd);
    int N = 0;
    for (int Y = Rect.top; Y < Rect.bottom; ++Y)
        for (int X = Rect.left; X < Rect.right; ++X)
            N += GetPixel(DC, X, Y) == Color;
    ReleaseDC(Wnd, DC);
    return N;
}

RECT HeaderItemRect(HWND Header, int Column) {
    RECT R{};
    SendMessageA(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Column), reinterpret_cast<LPARAM>(&R));
    InflateRect(&R, -3, -3);
    return R;
}

int HeaderFormat(HWND Header, int Column) {
    HDITEMA Item{};
    Item.mask = HDI_FORMAT;
    SendMessageA(Header, HDM_GETITEMA, static_cast<WPARAM>(Column), reinterpret_cast<LPARAM>(&Item));
    return Item.fmt;
}

} // namespace

TEST_F(ShellListTest, HeaderShowsTheSortArrowOnTheSortColumn) {
    TShellTestFolder Dir({"b.txt", "a.txt"});
    Browse(Dir.Root());
    HWND Header = List->GetHeaderHandle();
    ASSERT_NE(Header, nullptr);
    ASSERT_GE(List->ColumnWidths().size(), 2u);
    EXPECT_EQ(List->HeaderSortColumn(), -1) << "no arrow before a sort is set";
    EXPECT_TRUE(HeaderFormat(Header, 0) & HDF_OWNERDRAW);

    List->SetSortColumn(2);
    EXPECT_EQ(List->HeaderSortColumn(), 1);
    EXPECT_EQ(List->HeaderSortDirection(), TNVLvSortDirection::nvsdDesc) << "ascending shows the up arrow";
    const COLORREF Shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_GT(CountPixels(Header, HeaderItemRect(Header, 1), Shadow), 3);
    EXPECT_EQ(CountPixels(Header, HeaderItemRect(Header, 0), Shadow), 0);
    List->SetSortColumn(-1);
    EXPECT_EQ(List->HeaderSortColumn(), 0);
    EXPECT_EQ(List->HeaderSortDirection(), TNVLvSortDirection::nvsdAsc);
    EXPECT_GT(CountPixels(Header, HeaderItemRect(Header, 0), Shadow), 3);
    EXPECT_EQ(CountPixels(Header, HeaderItemRect(Header, 1), Shadow), 0);

    // A new folder's columns are owner-drawn again, and the arrow stays.
    TShellTestFolder Other({"c.txt"});
    Browse(Other.Root());
    Header = List->GetHeaderHandle();
    EXPECT_TRUE(HeaderFormat(Header, 0) & HDF_OWNERDRAW);
    EXPECT_GT(CountPixels(Header, HeaderItemRect(Header, 0), Shadow), 3);

    List->SetHeaderSortDisplayMode(TNVLvHeaderSortDisplayMode::nvlvNone);
    EXPECT_FALSE(HeaderFormat(Header, 0) & HDF_OWNERDRAW);
    EXPECT_TRUE(HeaderFormat(Header, 0) & HDF_STRING);
}

TEST_F(ShellListTest, ColumnWidthsFollowFromFolderToFolderAndListToList) {
    NVClearColumnWidths();
    TShellTestFolder A({"a.txt"}), B({"b.txt"});
    Browse(A.Root());
    SendMessageA(List->Handle(), LVM_SETCOLUMNWIDTH, 0, 321);
    Browse(B.Root());
    ASSERT_FALSE(List->ColumnWidths().empty());
    EXPECT_EQ(List->ColumnWidths()[0], 321) << "the width goes with the list into the next folder";

    // The computer's drives are no file-system folder: their widths are their own.
    List->Folder().SetCSIDL(csidlDrives);
    PumpUntil([] { return false; }, 100);
    ASSERT_FALSE(List->ColumnWidths().empty());
    EXPECT_NE(List->ColumnWidths()[0], 321);
    SendMessageA(List->Handle(), LVM_SETCOLUMNWIDTH, 0, 111);
    Browse(A.Root());
    EXPECT_EQ(List->ColumnWidths()[0], 321) << "widths of other folders are not kept";

    // Another list of the program starts with the widths the first one left.
    SendMessageA(List->Handle(), LVM_SETCOLUMNWIDTH, 0, 250);
    delete List;
    List = nullptr;
    TForm* Second = new TForm(Application);
    Second->SetBounds(60, 60, 400, 300);
    auto* Other = new TNVShellList(Second);
    Other->SetParent(Second);
    Other->SetAlign(TAlign::alClient);
    Second->Show();
    Other->Folder().SetPathName(B.Root());
    PumpUntil([] { return false; }, 100);
    ASSERT_FALSE(Other->ColumnWidths().empty());
    EXPECT_EQ(Other->ColumnWidths()[0], 250);
    delete Second;
    NVClearColumnWidths();
}

TEST_F(ShellListTest, CustomDrawEventsSeeTheStagesAndColourTheItem) {
    TShellTestFolder Dir({"alpha.txt", "beta.txt"});
    Browse(Dir.Root());
    std::set<TNVCustomDrawStage> ExStages;
    int ItemCalls = 0, ItemsWithoutData = 0, ShOutsideItemPrePaint = 0;
    List->OnCustomDrawShEx = [&](TObject*, TNVCustomDraw* CD, int Item, TNVShListData* Data) {
        ExStages.insert(CD->DrawStage());
        if (CD->IsItem()) {
            ++ItemCalls;
            ItemsWithoutData += Item < 0 || !Data;
        }
    };
    List->OnCustomDrawSh = [&](TObject*, TNVCustomDraw* CD, int, TNVShListData* Data) {
        ShOutsideItemPrePaint += CD->DrawStage() != TNVCustomDrawStage::nvcdsItemPrePaint;
        if (Data && Data->GetDisplayName().rfind("alpha", 0) == 0)
            CD->Font().SetColor(clRed);
    };
    InvalidateRect(List->Handle(), nullptr, TRUE);
    RECT Row{};
    int Alpha = List->FindCaption(List->ItemCaption(0).rfind("alpha", 0) == 0 ? List->ItemCaption(0)
                                                                              : List->ItemCaption(1));
    ASSERT_GE(Alpha, 0);
    Row.left = LVIR_LABEL;
    SendMessageA(List->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(Alpha), reinterpret_cast<LPARAM>(&Row));
    EXPECT_GT(CountPixels(List->Handle(), Row, RGB(255, 0, 0)), 5) << "the handler's colour is used";
    RECT Other{};
    Other.left = LVIR_LABEL;
    SendMessageA(List->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(1 - Alpha),
                 reinterpret_cast<LPARAM>(&Other));
    EXPECT_EQ(CountPixels(List->Handle(), Other, RGB(255, 0, 0)), 0);
    EXPECT_TRUE(ExStages.count(TNVCustomDrawStage::nvcdsPrePaint));
    EXPECT_TRUE(ExStages.count(TNVCustomDrawStage::nvcdsItemPrePaint));
    EXPECT_GE(ItemCalls, 2);
    EXPECT_EQ(ItemsWithoutData, 0);
    EXPECT_EQ(ShOutsideItemPrePaint, 0);
}

TEST_F(ShellListTest, HeaderClicksSortAndReverseUnlessTheHandlerSorts) {
    TShellTestFolder Dir({"b.txt", "a.txt"});
    Browse(Dir.Root());
    HWND Header = List->GetHeaderHandle();
    ASSERT_NE(Header, nullptr);
    auto Click = [this, Header](int Column) { ClickHeader(Header, Column); };
    std::vector<int> Clicked;
    List->OnColumnClick = [&](TObject*, int Column) { Clicked.push_back(Column); };
    Click(1);
    EXPECT_EQ(List->SortColumn(), 2);
    EXPECT_EQ(List->HeaderSortColumn(), 1);
    Click(1);
    EXPECT_EQ(List->SortColumn(), -2) << "a second click reverses";
    EXPECT_EQ(List->HeaderSortDirection(), TNVLvSortDirection::nvsdAsc);
    Click(1);
    EXPECT_EQ(List->SortColumn(), 2) << "a descending column sorts ascending";
    EXPECT_EQ(Clicked, (std::vector<int>{1, 1, 1}));

    List->OnColumnClick = [&](TObject*, int) { List->SetSortColumn(-1); };
    Click(1);
    EXPECT_EQ(List->SortColumn(), -1) << "the handler's sort stands";
    EXPECT_EQ(List->HeaderSortColumn(), 0);
}

// With header clicks off, a click on a column header neither tells the handler nor sorts; turned
// on again on the live list, the same click sorts.
TEST_F(ShellListTest, HeaderClicksDoNothingWhileColumnClickIsOff) {
    TShellTestFolder Dir({"b.txt", "a.txt"});
    Browse(Dir.Root());
    EXPECT_TRUE(List->ColumnClick()) << "on by default";
    HWND Header = List->GetHeaderHandle();
    ASSERT_NE(Header, nullptr);
    auto Click = [this, Header](int Column) { ClickHeader(Header, Column); };
    int Clicks = 0;
    List->OnColumnClick = [&](TObject*, int) { ++Clicks; };
    const int Before = List->SortColumn();
    List->SetColumnClick(false);
    Click(1);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(List->SortColumn(), Before);
    List->SetColumnClick(true);
    Click(1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(List->SortColumn(), 2);
}

namespace {
// Inside a shown menu: moves to its first item (the owner hears of it), then closes the menu.
void CALLBACK HighlightThenClose(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    SetTimer(nullptr, 0, 200, &CloseMenu);
}
} // namespace

TEST_F(ShellListTest, ContextMenuHandlerSeesTheItemAndMaySuppressTheMenu) {
    TShellTestFolder Dir({"menu.txt"});
    Browse(Dir.Root());
    List->SelectItem(0);
    List->SetFocus();
    int Calls = 0, ItemSeen = -2;
    POINT PosSeen{};
    std::vector<std::string> Hints;
    List->OnItemContextMenu = [&](TObject*, int Item, POINT& Pos, TPopupMenu*&) {
        ++Calls;
        ItemSeen = Item;
        PosSeen = Pos;
    };
    List->OnPopupHint = [&](TObject*, const std::string& Hint) { Hints.push_back(Hint); };
    POINT Screen = List->ClientToScreen(POINT{12, 14});
    SetTimer(nullptr, 0, 300, &HighlightThenClose);
    SendMessageA(List->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List->Handle()),
                 MAKELPARAM(Screen.x, Screen.y));
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(ItemSeen, 0);
    EXPECT_EQ(PosSeen.x, 12);
    EXPECT_EQ(PosSeen.y, 14);
    EXPECT_FALSE(Hints.empty()) << "moving in the shell's menu reports its hints";
    EXPECT_EQ(0, SendMessageA(List->Handle(), WMGetIShellBrowser, 0, 0)) << "no shell instance runs here";

    // Without the shell's menus the control's own popup menu shows, unless the handler drops it.
    List->SetOptions(List->Options() & ~nvsloContextMenus);
    auto* Popup = new TPopupMenu(Form);
    auto* Item = new TMenuItem(Popup);
    Item->SetCaption("Own");
    Popup->Items()->Add(Item);
    int Shown = 0;
    Popup->OnPopup = [&Shown](TObject*) { ++Shown; };
    List->SetPopupMenu(Popup);
    List->OnItemContextMenu = [](TObject*, int, POINT&, TPopupMenu*& Menu) { Menu = nullptr; };
    SendMessageA(List->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List->Handle()),
                 MAKELPARAM(Screen.x, Screen.y));
    EXPECT_EQ(Shown, 0);
    List->OnItemContextMenu = nullptr;
    // The request came with a right click: its release ends that click's menu.
    SendMessageA(List->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(12, 14));
    SetTimer(nullptr, 0, 300, &CloseMenu);
    SendMessageA(List->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List->Handle()),
                 MAKELPARAM(Screen.x, Screen.y));
    EXPECT_EQ(Shown, 1);
}

TEST_F(ShellListTest, ThePlainListViewDrawsThroughItsEventsAndOpensItemMenus) {
    List->SetVisible(false);
    auto* View = new TNVListView(Form);
    View->SetParent(Form);
    View->SetBounds(10, 10, 300, 200);
    LVCOLUMNA Col{};
    Col.mask = LVCF_TEXT | LVCF_WIDTH;
    Col.cx = 120;
    Col.pszText = const_cast<char*>("Name");
    SendMessageA(View->Handle(), LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&Col));
    for (int I = 0; I < 2; ++I) {
        LVITEMA Item{};
        Item.mask = LVIF_TEXT;
        Item.iItem = I;
        Item.pszText = const_cast<char*>(I == 0 ? "first" : "second");
        SendMessageA(View->Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&Item));
    }
    int Stages = 0;
    std::vector<int> ItemPre;
    View->OnNVCustomDrawEx = [&](TObject*, TNVCustomDraw*, int) { ++Stages; };
    View->OnNVCustomDraw = [&](TObject*, TNVCustomDraw*, int Item) { ItemPre.push_back(Item); };
    InvalidateRect(View->Handle(), nullptr, TRUE);
    PumpUntil([&ItemPre] { return ItemPre.size() >= 2; }, 1000);
    EXPECT_GT(Stages, static_cast<int>(ItemPre.size()));
    ASSERT_GE(ItemPre.size(), 2u);
    EXPECT_EQ(ItemPre[0], 0);
    EXPECT_EQ(ItemPre[1], 1);

    View->SetHeaderSortColumn(0);
    HDITEMA H{};
    H.mask = HDI_FORMAT;
    SendMessageA(View->GetHeaderHandle(), HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&H));
    EXPECT_NE(0, H.fmt & HDF_OWNERDRAW) << "the header draws its sort arrow itself";

    int Seen = -2;
    View->OnItemContextMenu = [&Seen](TObject*, int Item, POINT&, TPopupMenu*& Menu) {
        Seen = Item;
        Menu = nullptr;
    };
    ListView_SetItemState(View->Handle(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    View->SetFocus();
    PostKey(View->Handle(), VK_APPS);
    PumpUntil([&Seen] { return Seen != -2; }, 1000);
    EXPECT_EQ(Seen, 1);
    View->OnNVCustomDrawEx = nullptr;
    View->OnNVCustomDraw = nullptr;
    View->OnItemContextMenu = nullptr;
}

namespace {

// Answers the shell's own confirmation box with a button, from a timer that runs inside the box's
// modal loop; keeps the box's texts for the test to read.
struct TShellBoxAnswer {
    static inline int Button = IDNO;
    static inline std::string Texts;
    static BOOL CALLBACK Child(HWND Wnd, LPARAM) {
        char Buf[512] = {};
        GetWindowTextA(Wnd, Buf, sizeof(Buf));
        Texts += std::string(Buf) + "|";
        return TRUE;
    }
    static BOOL CALLBACK Top(HWND Wnd, LPARAM Found) {
        char Class[64] = {};
        GetClassNameA(Wnd, Class, sizeof(Class));
        if (!IsWindowVisible(Wnd) || std::string(Class) != "#32770")
            return TRUE;
        char Buf[512] = {};
        GetWindowTextA(Wnd, Buf, sizeof(Buf));
        Texts += std::string(Buf) + "|";
        EnumChildWindows(Wnd, &Child, 0);
        PostMessageA(Wnd, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Wnd, Button)));
        *reinterpret_cast<bool*>(Found) = true;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
        bool Found = false;
        EnumThreadWindows(GetCurrentThreadId(), &Top, reinterpret_cast<LPARAM>(&Found));
        if (Found)
            KillTimer(nullptr, Id);
    }
    explicit TShellBoxAnswer(int Answer) {
        Button = Answer;
        Texts.clear();
        FTimer = SetTimer(nullptr, 0, 200, &Tick);
    }
    ~TShellBoxAnswer() { KillTimer(nullptr, FTimer); }
    UINT_PTR FTimer;
};

// The index of the item that shows File (the list may hide extensions).
int IndexOf(TNVShellList* List, const std::string& File) {
    for (int I = 0; I < List->ItemCount(); ++I)
        if (TNVShListData* D = List->GetShListData(I); D && D->GetFilename() == File)
            return I;
    return -1;
}

} // namespace

// The shell's delete of one item asks first: No leaves the file, Yes removes it and the list
// follows; the Del key goes the same way for the selection. A missing item is an error, asked of
// no one.
TEST_F(ShellListTest, TheShellsDeleteAsksFirstAndANoChangesNothing) {
    TShellTestFolder Dir({"keep.txt", "gone.txt", "keyed.txt"});
    Browse(Dir.Root());
    ASSERT_EQ(List->ItemCount(), 3);
    {
        TShellBoxAnswer No(IDNO);
        EXPECT_EQ(List->DoCommandForItem(IndexOf(List, "gone.txt"), "delete"), S_OK);
        EXPECT_EQ(TShellBoxAnswer::Texts.rfind("Confirm file deletion|", 0), 0u) << TShellBoxAnswer::Texts;
    }
    EXPECT_TRUE(FileExists(Dir.Path("gone.txt")));
    {
        TShellBoxAnswer Yes(IDYES);
        EXPECT_EQ(List->DoCommandForItem(IndexOf(List, "gone.txt"), "delete"), S_OK);
        EXPECT_FALSE(TShellBoxAnswer::Texts.empty());
    }
    EXPECT_FALSE(FileExists(Dir.Path("gone.txt")));
    EXPECT_TRUE(PumpUntil([this] { return List->ItemCount() == 2; }, 4000)) << "the change reaches the list";
    {
        TShellBoxAnswer Unasked(IDYES);
        EXPECT_EQ(List->DoCommandForItem(List->ItemCount(), "delete"), E_INVALIDARG);
        EXPECT_EQ(List->DoCommandForItem(-1, "delete"), E_INVALIDARG);
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(TShellBoxAnswer::Texts, "") << "no box for an item that is not there";
    }
    EXPECT_TRUE(FileExists(Dir.Path("keep.txt")));
    EXPECT_TRUE(FileExists(Dir.Path("keyed.txt")));

    // Del on the selection, answered No, then Yes.
    List->SelectItem(IndexOf(List, "keyed.txt"));
    List->SetFocus();
    {
        TShellBoxAnswer No(IDNO);
        PostKey(List->Handle(), VK_DELETE);
        PumpUntil([] { return !TShellBoxAnswer::Texts.empty(); }, 3000);
        PumpUntil([] { return false; }, 100);
    }
    EXPECT_TRUE(FileExists(Dir.Path("keyed.txt")));
    {
        TShellBoxAnswer Yes(IDYES);
        PostKey(List->Handle(), VK_DELETE);
        PumpUntil([&Dir] { return !FileExists(Dir.Path("keyed.txt")); }, 3000);
    }
    EXPECT_FALSE(FileExists(Dir.Path("keyed.txt")));
    EXPECT_TRUE(FileExists(Dir.Path("keep.txt")));
    EXPECT_TRUE(PumpUntil([this] { return List->ItemCount() == 1; }, 4000));
}

// A rename typed in place (F2, the name, Enter) goes through Edit: the handler may change the
// text, and the file takes the handler's name. Escape renames nothing; a name another file holds
// is refused and both files stay as they were.
TEST_F(ShellListTest, EditRenamesTheFileAsTheHandlerLeavesTheName) {
    TShellTestFolder Dir({"first.txt", "taken.txt"});
    Browse(Dir.Root());
    std::vector<std::string> Edited;
    List->OnEdited = [&Edited](TObject*, int, std::string& Text) {
        Edited.push_back(Text);
        if (Text == "typed.txt")
            Text = "handled.txt";
    };
    const int First = IndexOf(List, "first.txt");
    ASSERT_GE(First, 0);
    EXPECT_TRUE(List->CanEdit(First));
    EXPECT_FALSE(List->CanEdit(-1));
    EXPECT_FALSE(List->CanEdit(List->ItemCount()));
    List->SetReadOnly(true);
    EXPECT_FALSE(List->CanEdit(First));
    List->SetReadOnly(false);

    SetForegroundWindow(Form->Handle());
    List->SetFocus();
    List->SelectItem(First);
    auto TypeName = [this](const std::string& Name, WORD Last) {
        PostKey(List->Handle(), VK_F2);
        HWND Editor = nullptr;
        PumpUntil(
            [&] {
                Editor = reinterpret_cast<HWND>(SendMessageA(List->Handle(), LVM_GETEDITCONTROL, 0, 0));
                return Editor != nullptr;
            },
            2000);
        ASSERT_NE(Editor, nullptr);
        SetWindowTextA(Editor, Name.c_str());
        PostKey(Editor, Last);
        PumpUntil([this] { return !SendMessageA(List->Handle(), LVM_GETEDITCONTROL, 0, 0); }, 2000);
    };
    TypeName("escaped.txt", VK_ESCAPE);
    EXPECT_TRUE(Edited.empty());
    EXPECT_TRUE(FileExists(Dir.Path("first.txt")));
    EXPECT_FALSE(FileExists(Dir.Path("escaped.txt")));

    TypeName("typed.txt", VK_RETURN);
    EXPECT_EQ(Edited, std::vector<std::string>{"typed.txt"});
    EXPECT_TRUE(FileExists(Dir.Path("handled.txt")));
    EXPECT_FALSE(FileExists(Dir.Path("typed.txt")));
    EXPECT_FALSE(FileExists(Dir.Path("first.txt")));
    EXPECT_EQ(List->GetShListData(First)->GetFilename(), "handled.txt");

    EXPECT_FALSE(List->Edit(First, "taken.txt"));
    EXPECT_TRUE(FileExists(Dir.Path("handled.txt")));
    EXPECT_EQ(List->GetShListData(First)->GetFilename(), "handled.txt");
    EXPECT_EQ(List->GetShListData(IndexOf(List, "taken.txt"))->GetFilename(), "taken.txt");
}

// Delete takes an item out of the list only: the handler sees it with its data, the file stays.
TEST_F(ShellListTest, DeleteTakesTheItemOutOfTheListAndLeavesTheFile) {
    TShellTestFolder Dir({"one.txt", "two.txt"});
    Browse(Dir.Root());
    std::vector<std::string> Seen;
    List->OnDeleteItem = [&Seen](TObject*, int, TNVShListData* D) { Seen.push_back(D->GetFilename()); };
    EXPECT_TRUE(List->Delete(IndexOf(List, "one.txt")));
    EXPECT_EQ(Seen, std::vector<std::string>{"one.txt"});
    EXPECT_EQ(List->ItemCount(), 1);
    EXPECT_EQ(List->GetShListData(0)->GetFilename(), "two.txt");
    EXPECT_TRUE(FileExists(Dir.Path("one.txt")));
    EXPECT_FALSE(List->Delete(1));
    EXPECT_FALSE(List->Delete(-1));
    EXPECT_EQ(Seen.size(), 1u);
    List->OnDeleteItem = nullptr;
}

// The folder's objects for one item and for the selection, what a drag of them may do, and the
// drop source a drag uses; none of them for items that are not there.
TEST_F(ShellListTest, UIObjectsAndDragAttributesOfAnItemAndOfTheSelection) {
    TShellTestFolder Dir({"a.txt", "b.txt", "sub\\"});
    List->SetMultiSelect(true);
    Browse(Dir.Root());
    const int A = IndexOf(List, "a.txt"), B = IndexOf(List, "b.txt");
    TComPtr<IContextMenu> Menu;
    EXPECT_EQ(List->GetUIObjectForItem(A, IID_IContextMenu, Menu.PutVoid()), S_OK);
    EXPECT_TRUE(Menu);
    void* None = &Menu;
    EXPECT_EQ(List->GetUIObjectForItem(List->ItemCount(), IID_IContextMenu, &None), E_INVALIDARG);
    EXPECT_EQ(None, nullptr);
    EXPECT_EQ(List->GetUIObjectForAllSelected(IID_IContextMenu, &None), E_INVALIDARG) << "nothing selected";
    EXPECT_EQ(List->GetDragDropAttributesForAllSelected(), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(List->GetDragDropAttributesForItem(-1), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(List->GetDragDropAttributesForItem(A) & DROPEFFECT_COPY, static_cast<DWORD>(DROPEFFECT_COPY));

    List->SelectItem(A);
    List->SelectItem(B, false);
    TComPtr<IContextMenu> Both;
    EXPECT_EQ(List->GetUIObjectForAllSelected(IID_IContextMenu, Both.PutVoid()), S_OK);
    EXPECT_TRUE(Both);
    EXPECT_EQ(List->GetDragDropAttributesForAllSelected() & DROPEFFECT_COPY,
              static_cast<DWORD>(DROPEFFECT_COPY));

    TComPtr<IDropSource> Source = List->CreateIDropSource(MK_RBUTTON, nullptr);
    ASSERT_TRUE(Source);
    EXPECT_EQ(Source->QueryContinueDrag(FALSE, MK_RBUTTON), S_OK);
    EXPECT_EQ(Source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(Source->QueryContinueDrag(FALSE, MK_RBUTTON | MK_LBUTTON), DRAGDROP_S_CANCEL);
}

// Send To an entry that is not there is told as an error, nothing selected too, and no file moves;
// a menu of one item that closes without a choice changes nothing.
TEST_F(ShellListTest, SendToAndTheMenuOfOneItemReportWhatTheyCannotDo) {
    TShellTestFolder Dir({"sent.txt"});
    Browse(Dir.Root());
    const int Beyond = static_cast<int>(NVSendToList().size());
    EXPECT_THROW(List->ProcessSendTo(0), ENVOleError) << "nothing is selected";
    List->SelectItem(0);
    try {
        List->ProcessSendTo(Beyond);
        ADD_FAILURE() << "no such Send To entry";
    } catch (const ENVOleError& E) {
        EXPECT_EQ(E.ErrorCode(), E_INVALIDARG);
    }
    SetTimer(nullptr, 0, 300, &CloseMenu);
    List->ProcessMenu(0, List->ClientToScreen(POINT{10, 10}));
    List->ProcessMenu(5, List->ClientToScreen(POINT{10, 10})); // no such item: no menu
    EXPECT_EQ(List->ItemCount(), 1);
    EXPECT_TRUE(FileExists(Dir.Path("sent.txt")));
}

// A caller asks the filter of names as a fill does: the masks' names pass, other files do not,
// folders always do; items are read by their index.
TEST_F(ShellListTest, ACallerAsksTheFilterAndReadsItemsByIndex) {
    TShellTestFolder Dir({"page.htm", "notes.txt"});
    Browse(Dir.Root());
    List->SetFileFilter("*.htm");
    ASSERT_EQ(List->ItemCount(), 1);
    EXPECT_TRUE(List->ItemHasData(0));
    EXPECT_EQ(List->GetDataFromItem(0), List->GetShListData(0));
    EXPECT_FALSE(List->ItemHasData(-1));
    EXPECT_FALSE(List->ItemHasData(1));
    List->FilterPreApply();
    EXPECT_TRUE(List->FilterApply("page.htm", 0));
    EXPECT_TRUE(List->FilterApply("PAGE.HTM", 0));
    EXPECT_FALSE(List->FilterApply("notes.txt", 0));
    EXPECT_TRUE(List->FilterApply("notes.txt", SFGAO_FOLDER));
    List->FilterPostApply();
}

// The filter knows a file by its name as the file system compares names: blind to the case of every
// letter, and never taking another name that only a linguistic comparison calls equal. The names are
// bytes of code page 1252.
TEST_F(ShellListTest, TheFilterMatchesNamesAsTheFileSystemDoes) {
    TShellTestFolder Dir({"Stra\xDF"
                          "e.htm",
                          "\xE9t\xE9.htm", "soft\xADhyphen.htm", "\xC6sop.htm", "notes.txt"});
    Browse(Dir.Root());
    List->SetFileFilter("*.htm");
    List->FilterPreApply();
    const struct {
        const char* Name;
        bool Passes;
    } Cases[] = {
        {"Stra\xDF"
         "e.htm",
         true},
        {"STRA\xDF"
         "E.HTM",
         true},
        {"\xC9T\xC9.HTM", true},
        {"\xC6SOP.HTM", true},
        {"\xE6sop.htm", true},
        {"Strasse.htm", false},
        {"STRASSE.HTM", false},
        {"softhyphen.htm", false},
        {"AEsop.htm", false},
        {"notes.txt", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(List->FilterApply(C.Name, 0), C.Passes) << C.Name;
    List->FilterPostApply();
}

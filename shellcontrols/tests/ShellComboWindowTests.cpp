#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellTestFolder.h"
#include "UiTestSupport.h"
#include "framework/ui/PngWriter.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/GivenMonitors.h"
#include "shellcontrols/ImageCombo.h"
#include "shellcontrols/ShellCombo.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"
#include "shellcontrols/ShellUtils.h"

namespace {

class ShellComboTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(30, 30, 600, 400);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    TForm* Form = nullptr;
};

} // namespace

TEST_F(ShellComboTest, ImageComboOwnsItsItems) {
    auto* Combo = new TNVImageCombo(Form);
    Combo->SetParent(Form);
    Combo->Font().SetSize(8);
    Combo->SetImageList(ShellGetSystemImageList(TNVShellIconSize::nvsizSmall));
    int Deleted = 0;
    Combo->OnDeleteItem = [&](TObject*, TNVImageComboItem*) { ++Deleted; };
    Combo->AddItem("one", 0, 0);
    TNVImageComboItem* Two = Combo->AddItem("two", 1, 2);
    EXPECT_EQ(Two->Index(), 1);
    EXPECT_EQ(Combo->GetImageComboItem(1), Two);
    EXPECT_EQ(Combo->ItemHeight(), 16); // the 16-pixel images are taller than an 8-point line
    Combo->DeleteItem(0);
    EXPECT_EQ(Deleted, 1);
    EXPECT_EQ(Two->Index(), 0);
    EXPECT_EQ(Combo->ItemCount(), 1);
    Combo->SetItemIndex(0);
    Combo->Repaint();
}

namespace {
class TNamedData : public TObject {
public:
    explicit TNamedData(std::string N) : Name(std::move(N)) {}
    std::string Name;
};
} // namespace

// The object of every entry comes back once when the entry goes, however it goes, with or
// without a window, and those still held come back when the combo goes.
TEST_F(ShellComboTest, ComboboxHandsBackTheObjectOfEveryEntryThatGoes) {
    for (bool Window : {false, true}) {
        SCOPED_TRACE(Window ? "with a window" : "without a window");
        auto* Combo = new TNVCombobox(Form);
        Combo->SetParent(Form);
        Combo->SetStyle(TComboBoxStyle::csDropDownList);
        if (Window)
            Combo->HandleNeeded();
        std::vector<std::string> Back;
        Combo->OnDeleteItem = [&](TObject* Sender, TObject* Data) {
            EXPECT_EQ(Sender, Combo);
            Back.push_back(static_cast<TNamedData*>(Data)->Name);
            delete Data;
        };
        TStrings& Items = Combo->Items();
        for (const char* N : {"a", "b", "c"})
            Items.AddObject(N, new TNamedData(N));
        Items.Add("no object");
        Items.Delete(1);
        EXPECT_EQ(Back, (std::vector<std::string>{"b"}));
        Items.Put(0, "A"); // a new text keeps the entry's object
        EXPECT_EQ(Back.size(), 1u);
        EXPECT_EQ(Items[0], "A");
        EXPECT_EQ(static_cast<TNamedData*>(Items.Objects(0))->Name, "a");
        Items.Clear();
        EXPECT_EQ(Back, (std::vector<std::string>{"b", "a", "c"}));
        Items.AddObject("d", new TNamedData("d"));
        Items.AddObject("e", new TNamedData("e"));
        if (Window) {
            EXPECT_EQ(SendMessageA(Combo->Handle(), CB_GETCOUNT, 0, 0), 2);
            char Text[16] = {};
            SendMessageA(Combo->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(Text));
            EXPECT_STREQ(Text, "e");
        }
        Back.clear();
        delete Combo;
        EXPECT_EQ(Back, (std::vector<std::string>{"d", "e"}));
    }
}

// Taking a choice in the open list and leaving it are told apart, and both close the list.
TEST_F(ShellComboTest, ComboboxTellsAChoiceTakenFromAChoiceLeft) {
    auto* Combo = new TNVCombobox(Form);
    Combo->SetParent(Form);
    Combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* N : {"one", "two", "three"})
        Combo->Items().Add(N);
    Combo->SetItemIndex(0);
    std::string Seen;
    Combo->OnSelEndOk = [&](TObject*) { Seen += "ok "; };
    Combo->OnSelEndCancel = [&](TObject*) { Seen += "cancel "; };
    Combo->OnCloseUp = [&](TObject*) { Seen += "closed "; };
    Combo->SetFocus();
    struct Case {
        WORD Key;
        const char* Seen;
        int Index;
    } Cases[] = {{VK_RETURN, "ok closed ", 1}, {VK_ESCAPE, "cancel closed ", -1}};
    for (const Case& C : Cases) {
        Seen.clear();
        Combo->SetDroppedDown(true);
        ASSERT_TRUE(PumpUntil([&] { return Combo->DroppedDown(); }));
        PostKey(Combo->Handle(), VK_DOWN);
        PostKey(Combo->Handle(), C.Key);
        EXPECT_TRUE(
            PumpUntil([&] { return !Combo->DroppedDown() && Seen.find("closed") != std::string::npos; }));
        EXPECT_EQ(Seen, C.Seen) << C.Key;
        if (C.Index >= 0) {
            EXPECT_EQ(Combo->ItemIndex(), C.Index) << C.Key;
        }
    }
    delete Combo;
}

TEST_F(ShellComboTest, TheLookInBoxShowsTheChainAndDrivesTheList) {
    TShellTestFolder Dir({"one\\", "one\\two\\", "one\\two\\file.txt"});
    auto* Combo = new TNVShellCombo(Form);
    Combo->SetParent(Form);
    Combo->SetWidth(300);
    auto* List = new TNVShellList(Form);
    List->SetParent(Form);
    List->SetBounds(0, 40, 500, 300);
    Combo->SetShellList(List);
    Application->ProcessMessages();

    Combo->SelectedFolder().SetPathName(Dir.Path("one\\two"));
    Application->ProcessMessages();
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("one\\two"));
    EXPECT_EQ(List->ItemCount(), 1);

    // Desktop at level 0; the chain's last folder is selected, named and one level below its parent.
    ASSERT_GT(Combo->ItemCount(), 3);
    EXPECT_EQ(Combo->GetImageComboItem(0)->Indent(), 0);
    int Sel = Combo->ItemIndex();
    ASSERT_GT(Sel, 0);
    TNVImageComboItem* Last = Combo->GetImageComboItem(Sel);
    EXPECT_EQ(Last->Caption(), "two");
    EXPECT_EQ(ShellGetPathFromIdList(Combo->GetShComboData(Sel)->AbsPidl()), Dir.Path("one\\two"));
    TNVImageComboItem* Parent = Combo->GetImageComboItem(Sel - 1);
    EXPECT_EQ(Parent->Indent(), Last->Indent() - 1);
    EXPECT_EQ(ShellGetPathFromIdList(Combo->GetShComboData(Sel - 1)->AbsPidl()), Dir.Path("one"));

    // The list moving into a folder shows it in the box; going up moves both.
    List->GoUp(1);
    Application->ProcessMessages();
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("one"));
    EXPECT_EQ(Combo->SelectedFolder().GetPathName(), Dir.Path("one"));
    EXPECT_EQ(Combo->GetImageComboItem(Combo->ItemIndex())->Caption(), "one");
    List->OpenItem(List->FindCaption("two"));
    Application->ProcessMessages();
    EXPECT_EQ(Combo->SelectedFolder().GetPathName(), Dir.Path("one\\two"));

    // Choosing an entry in the box takes the list there.
    Combo->SetItemIndex(Combo->ItemIndex() - 1);
    SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(Combo->Handle()));
    Application->ProcessMessages();
    EXPECT_EQ(List->Folder().GetPathName(), Dir.Path("one"));
}

namespace {
// The captions of the entries in the order the drop-down shows them: the entry at each position
// must also carry that position's item, since the box draws an entry by its position.
std::vector<std::string> ShownCaptions(TNVCustomImageCombo* Combo) {
    std::vector<std::string> Captions;
    const int Count = static_cast<int>(SendMessageA(Combo->Handle(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(Count, Combo->ItemCount());
    for (int I = 0; I < Count; ++I) {
        TNVImageComboItem* Item = Combo->GetImageComboItem(I);
        EXPECT_EQ(Item->Index(), I);
        EXPECT_EQ(SendMessageA(Combo->Handle(), CB_GETITEMDATA, static_cast<WPARAM>(I), 0),
                  reinterpret_cast<LRESULT>(Item))
            << I;
        Captions.push_back(Item->Caption());
    }
    return Captions;
}
} // namespace

// A sorted box orders its entries by caption, case ignored, keeps the chosen entry chosen, and
// puts a later entry in its place; the look-in box sorts the folders it shows once it has them.
TEST_F(ShellComboTest, ASortedBoxKeepsItsEntriesInCaptionOrder) {
    using TNames = std::vector<std::string>;
    auto* Combo = new TNVImageCombo(Form);
    Combo->SetParent(Form);
    EXPECT_FALSE(Combo->Sorted());
    for (const char* Caption : {"pages", "About", "styles"})
        Combo->AddItem(Caption, -1, 0);
    EXPECT_EQ(ShownCaptions(Combo), (TNames{"pages", "About", "styles"})) << "in the order added";
    Combo->SetItemIndex(0);
    Combo->SetSorted(true);
    EXPECT_EQ(ShownCaptions(Combo), (TNames{"About", "pages", "styles"}));
    EXPECT_EQ(Combo->GetImageComboItem(Combo->ItemIndex())->Caption(), "pages") << "the choice stays";
    Combo->AddItem("index", -1, 0);
    Combo->AddItem("Zebra", -1, 0);
    EXPECT_EQ(ShownCaptions(Combo), (TNames{"About", "index", "pages", "styles", "Zebra"}));
    EXPECT_EQ(Combo->GetImageComboItem(Combo->ItemIndex())->Caption(), "pages");
    Combo->SetSorted(false);
    Combo->AddItem("Beta", -1, 0);
    EXPECT_EQ(ShownCaptions(Combo).back(), "Beta") << "unsorted again: added at the end";

    TShellTestFolder Dir({"one\\", "one\\Two\\", "one\\Two\\alpha\\"});
    auto* Shell = new TNVShellCombo(Form);
    Shell->SetParent(Form);
    Shell->SetTop(40);
    Shell->SetSorted(true);
    Application->ProcessMessages();
    Shell->SelectedFolder().SetPathName(Dir.Path("one\\Two"));
    Application->ProcessMessages();
    const TNames Shown = ShownCaptions(Shell);
    EXPECT_TRUE(std::is_sorted(Shown.begin(), Shown.end(), [](const std::string& A, const std::string& B) {
        return AnsiCompareText(A, B) < 0;
    }));
    ASSERT_GE(Shell->ItemIndex(), 0);
    EXPECT_EQ(Shell->GetImageComboItem(Shell->ItemIndex())->Caption(), "Two");
    EXPECT_EQ(ShellGetPathFromIdList(Shell->GetShComboData(Shell->ItemIndex())->AbsPidl()),
              Dir.Path("one\\Two"));
}

TEST_F(ShellComboTest, TheListOpensAsLongAsTheScreenBelowAllows) {
    auto* Combo = new TNVShellCombo(Form);
    Combo->SetParent(Form);
    Combo->SetWidth(300);
    Application->ProcessMessages();
    ASSERT_GT(Combo->ItemCount(), 0);
    RECT Before{};
    SendMessageA(Combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&Before));
    RECT Box{};
    GetWindowRect(Combo->Handle(), &Box);
    const int Row = Combo->ItemHeight();
    ASSERT_GT(Row, 0);
    Combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Combo->Handle()));
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(Combo->Handle(), MONITOR_DEFAULTTONEAREST), &Monitor));
    const int Expected = (Monitor.rcWork.bottom - Box.bottom - 1) / Row;
    EXPECT_EQ(Combo->DropDownCount(), Expected);
    RECT After{};
    SendMessageA(Combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&After));
    EXPECT_GT(After.bottom - After.top, Before.bottom - Before.top) << "the window took the new count";

    Combo->AutoDropDownCount = false;
    Combo->SetDropDownCount(5);
    Combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Combo->Handle()));
    EXPECT_EQ(Combo->DropDownCount(), 5);
}

// The rows below the box are counted on the work area of the box's own monitor, here one whose task
// bar leaves four rows' room below the box.
TEST_F(ShellComboTest, TheListCountsTheRowsOfItsOwnMonitorsWorkArea) {
    auto* Combo = new TNVShellCombo(Form);
    Combo->SetParent(Form);
    Combo->SetWidth(300);
    Application->ProcessMessages();
    ASSERT_GT(Combo->ItemCount(), 0);
    RECT Box{};
    GetWindowRect(Combo->Handle(), &Box);
    const int Row = Combo->ItemHeight();
    ASSERT_GT(Row, 0);
    GivenMonitors One({{Box.left - 100, Box.top - 100, Box.right + 100, Box.bottom + 1 + 4 * Row + Row / 2}});
    Combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Combo->Handle()));
    EXPECT_EQ(Combo->DropDownCount(), 4);
}

TEST_F(ShellComboTest, AtTheScreensBottomTheListStillShowsRowsOnScreen) {
    auto* Combo = new TNVShellCombo(Form);
    Combo->SetParent(Form);
    Combo->SetWidth(300);
    Application->ProcessMessages();
    ASSERT_GT(Combo->ItemCount(), 1);
    const int Screen = GetSystemMetrics(SM_CYSCREEN);
    // The form dragged down so far that the box is cut by the screen's bottom edge.
    for (int Overhang : {Combo->Height() / 2, Combo->Height() - 2}) {
        RECT Box{};
        GetWindowRect(Combo->Handle(), &Box);
        Form->SetTop(Form->Top() + (Screen - Box.top) - Combo->Height() + Overhang);
        GetWindowRect(Combo->Handle(), &Box);
        ASSERT_GT(Box.bottom, Screen - Combo->ItemHeight());
        SendMessageA(Combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
        Application->ProcessMessages();
        EXPECT_GE(Combo->DropDownCount(), 2) << "the rows above the box are used";
        COMBOBOXINFO Info{};
        Info.cbSize = sizeof(Info);
        ASSERT_TRUE(GetComboBoxInfo(Combo->Handle(), &Info));
        RECT ListRect{};
        GetWindowRect(Info.hwndList, &ListRect);
        EXPECT_TRUE(IsWindowVisible(Info.hwndList));
        EXPECT_GE(ListRect.top, 0);
        EXPECT_LE(ListRect.bottom, Screen);
        EXPECT_GT(ListRect.bottom - ListRect.top, Combo->ItemHeight());
        {
            // What the user sees: the list over the box, the box at the screen's bottom edge.
            RECT Shot{std::min(ListRect.left, Box.left), std::min(ListRect.top, Box.top),
                      std::max(ListRect.right, Box.right), Screen};
            TBitmap Picture;
            Picture.SetSize(Shot.right - Shot.left, Shot.bottom - Shot.top);
            HDC DC = GetDC(nullptr);
            BitBlt(Picture.Canvas().Handle(), 0, 0, Shot.right - Shot.left, Shot.bottom - Shot.top, DC,
                   Shot.left, Shot.top, SRCCOPY);
            ReleaseDC(nullptr, DC);
            SavePng(Picture, TestOutputFolder("shellcontrols") + "\\look-in-list-at-screen-bottom-" +
                                 std::to_string(Overhang) + ".png");
        }
        SendMessageA(Combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
        Application->ProcessMessages();
    }
}

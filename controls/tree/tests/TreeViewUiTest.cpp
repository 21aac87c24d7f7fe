// The tree in a real window: painting, scrolling, keys, clicks, tooltips and in-place editing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "controls/tree/HSPopup.h"
#include "controls/tree/HSToolTip.h"
#include "controls/tree/HSTree.h"
#include "framework/core/Modules.h"
#include "framework/core/Properties.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/GivenMonitors.h"
#include "framework/ui/ImgList.h"
#include "framework/ui/PngWriter.h"

#include <commctrl.h>

namespace {

std::string ShotFolder() {
    std::filesystem::path Dir = std::filesystem::path(TestOutputFolder()).parent_path() / "tree";
    std::filesystem::create_directories(Dir);
    return Dir.string();
}

class TreeWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 360, 300);
        Form->SetCaption("Tree");
        Tree = new THSTree(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetAlign(TAlign::alClient);
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    // 1000 groups of 9 messages: 10,000 nodes.
    void Fill() {
        THSTreeUpdateGuard Batch(Tree->Items());
        for (int G = 0; G < 1000; ++G) {
            THSTreeNode* Group = Tree->Items().Add(nullptr, "Group " + std::to_string(G));
            for (int M = 0; M < 9; ++M)
                Tree->Items().AddChildObject(Group, "Message " + std::to_string(G) + "." + std::to_string(M),
                                             &Records[M]);
        }
    }
    void ShowForm() {
        Form->Show();
        Tree->SetFocus();
        PumpUntil([] { return false; }, 150);
    }
    HWND TreeWnd() { return Tree->Handle(); }
    void Click(int X, int Y, bool Double = false) {
        PostMessageA(TreeWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
        PostMessageA(TreeWnd(), WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
        if (Double) {
            PostMessageA(TreeWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(X, Y));
            PostMessageA(TreeWnd(), WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
        }
        PumpUntil([] { return false; }, 30);
    }
    // Centre of a node's text on screen.
    POINT TextCentre(THSTreeNode* N) {
        RECT R = N->DisplayRect(true);
        return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }
    std::unique_ptr<TForm> Form;
    THSTree* Tree = nullptr;
    int Records[9] = {};
};

// Each scroll bar style keeps the bars in step with the view, the flat ones through the platform's
// flat scroll bars, whether set before the window is made, on a live tree or kept through a new
// window.
// A form sets the tree by property names, as its table lists them; the events are listed too.
TEST_F(TreeWindow, PublishedPropertiesSetTheTreeByName) {
    const struct {
        const char* Name;
        const char* Text;
        std::function<bool()> Took;
    } Cases[] = {
        {"ActiveSelectedColor", "clRed", [&] { return Tree->ActiveSelectedColor() == clRed; }},
        {"LinesColor", "clNavy", [&] { return Tree->LinesColor() == clNavy; }},
        {"RowSelectType", "rtFull", [&] { return Tree->RowSelectType() == rtFull; }},
        {"CheckBoxesType", "ctAll", [&] { return Tree->CheckBoxesType() == ctAll; }},
        {"DropTargetKind", "tkDown", [&] { return Tree->DropTargetKind() == tkDown; }},
        {"ScrollBarsStyle", "ssFlat", [&] { return Tree->ScrollBarsStyle() == ssFlat; }},
        {"SortOrder", "soDescending", [&] { return Tree->SortOrder() == soDescending; }},
        {"SortType", "stText", [&] { return Tree->SortType() == stText; }},
        {"BorderStyle", "bsNone", [&] { return Tree->BorderStyle() == TBorderStyle::bsNone; }},
        {"FlatChecks", "True", [&] { return Tree->FlatChecks(); }},
        {"ShowRoot", "False", [&] { return !Tree->ShowRoot(); }},
        {"MultiSelect", "True", [&] { return Tree->MultiSelect(); }},
        {"DragExpandDelay", "250", [&] { return Tree->DragExpandDelay() == 250; }},
        {"Indent", "25", [&] { return Tree->Indent() == 25; }},
    };
    for (const auto& C : Cases) {
        const TPropInfo* Info = GetPropInfo(Tree, C.Name);
        ASSERT_NE(Info, nullptr) << C.Name;
        SetPropValueText(Tree, Info, C.Text);
        EXPECT_TRUE(C.Took()) << C.Name;
    }
    // A negative delay is refused as the setter refuses it.
    EXPECT_ANY_THROW(SetPropValueText(Tree, GetPropInfo(Tree, "DragExpandDelay"), "-1"));
    for (const char* Event : {"OnChange", "OnExpanding", "OnCompare", "OnEdited", "OnCreateNode"})
        EXPECT_NE(GetPropInfo(Tree, Event), nullptr) << Event;
    // The image lists are set by name; the nodes and the print options are reached as parts.
    TImageList Pictures(nullptr), States(nullptr);
    SetObjectProp(Tree, GetPropInfo(Tree, "Images"), &Pictures);
    SetObjectProp(Tree, GetPropInfo(Tree, "StateImages"), &States);
    EXPECT_EQ(Tree->Images(), &Pictures);
    EXPECT_EQ(Tree->StateImages(), &States);
    SetObjectProp(Tree, GetPropInfo(Tree, "Images"), nullptr);
    SetObjectProp(Tree, GetPropInfo(Tree, "StateImages"), nullptr);
    EXPECT_EQ(Tree->Images(), nullptr);
    EXPECT_EQ(GetObjectProp(Tree, GetPropInfo(Tree, "Items")), &Tree->Items());
    EXPECT_EQ(GetObjectProp(Tree, GetPropInfo(Tree, "PrintOptions")), &Tree->PrintOptions());
}

// One picture list shown as both the pictures and the states, owned elsewhere: letting either
// property go of it (or on to another list) must leave the tree told when the list is freed, or the
// next paint draws through the freed list.
TEST_F(TreeWindow, AListHeldByBothPicturePropertiesStillClearsThemWhenFreed) {
    THSTreeNode* Node = Tree->Items().Add(nullptr, "pictured");
    Node->SetImageIndex(0);
    Node->SetStateIndex(0);
    ShowForm();
    TImageList Other(nullptr);
    struct Case {
        const char* Name;
        std::function<void()> Change;
        TImageList* Images; // what each property holds once the shared list is gone
        TImageList* States;
    } Cases[] = {
        {"state pictures cleared", [&] { Tree->SetStateImages(nullptr); }, nullptr, nullptr},
        {"pictures cleared", [&] { Tree->SetImages(nullptr); }, nullptr, nullptr},
        {"state pictures moved on", [&] { Tree->SetStateImages(&Other); }, nullptr, &Other},
        {"pictures moved on", [&] { Tree->SetImages(&Other); }, &Other, nullptr},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Tree->SetImages(nullptr);
        Tree->SetStateImages(nullptr);
        auto* Shared = new TImageList(nullptr);
        Shared->SetWidth(16);
        Shared->SetHeight(16);
        TBitmap Picture;
        Picture.SetSize(16, 16);
        Shared->Add(Picture);
        Tree->SetImages(Shared);
        Tree->SetStateImages(Shared);
        C.Change();
        delete Shared;
        EXPECT_EQ(Tree->Images(), C.Images);
        EXPECT_EQ(Tree->StateImages(), C.States);
        Tree->Invalidate();
        UpdateWindow(TreeWnd());
    }
}

TEST_F(TreeWindow, EveryScrollBarStyleKeepsTheBarsInStep) {
    Fill();
    Tree->Items().Item(0)->Expand(false);
    Tree->SetScrollBarsStyle(ssFlat);
    ShowForm();
    const struct {
        TScrollBarStyle Style;
        int Mode;
        bool Recreate;
    } Cases[] = {{ssFlat, FSB_FLAT_MODE, false},
                 {ssHotTrack, FSB_ENCARTA_MODE, false},
                 {ssRegular, FSB_REGULAR_MODE, false},
                 {ssHotTrack, FSB_ENCARTA_MODE, true},
                 {ssRegular, FSB_REGULAR_MODE, true}};
    // As the program finds them: the 32-bit import library of the tool chain lacks them.
    HMODULE Controls = GetModuleHandleA("comctl32.dll");
    decltype(&FlatSB_GetScrollInfo) FlatInfo = nullptr;
    decltype(&FlatSB_GetScrollProp) FlatProp = nullptr;
    ASSERT_TRUE(BindProc(Controls, "FlatSB_GetScrollInfo", FlatInfo) &&
                BindProc(Controls, "FlatSB_GetScrollProp", FlatProp));
    int Top = 100;
    for (const auto& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.Style << (C.Recreate ? " in a new window" : ""));
        Tree->SetScrollBarsStyle(C.Style);
        if (C.Recreate)
            Tree->RecreateWnd();
        EXPECT_EQ(Tree->ScrollBarsStyle(), C.Style);
        Tree->SetTopItem(Tree->Items().GetVisibleItem(Top));
        SendMessageA(TreeWnd(), WM_VSCROLL, SB_LINEDOWN, 0);
        ++Top;
        EXPECT_EQ(Tree->TopItem()->VisibleIndex(), Top);
        SCROLLINFO Flat{}, Plain{};
        Flat.cbSize = Plain.cbSize = sizeof(SCROLLINFO);
        Flat.fMask = Plain.fMask = SIF_POS | SIF_RANGE;
        ASSERT_TRUE(FlatInfo(TreeWnd(), SB_VERT, &Flat));
        ASSERT_TRUE(GetScrollInfo(TreeWnd(), SB_VERT, &Plain));
        EXPECT_EQ(Flat.nPos, Top);
        EXPECT_EQ(Plain.nPos, Top);
        EXPECT_EQ(Flat.nMax, 1008);
        // Where the platform keeps the flat bars' mode, it is the style's.
        int Mode = -1;
        if (FlatProp(TreeWnd(), WSB_PROP_VSTYLE, &Mode)) {
            EXPECT_EQ(Mode, C.Mode);
        }
        Top += 50;
    }
}

TEST_F(TreeWindow, TenThousandNodesPaintScrollAndKeepTheirGeometry) {
    Fill();
    ASSERT_EQ(Tree->Items().Count(), 10000);
    Tree->Items().Item(0)->Expand(false);
    ShowForm();
    EXPECT_EQ(Tree->Items().VisibleCount(), 1009);

    // Rows: the font's cached height made even plus the borders, stacked from the top.
    THSTreeNode* First = Tree->Items().GetFirstNode();
    THSTreeNode* Second = First->GetFirstChild();
    int H = First->GetHeight();
    EXPECT_GE(H, 16);
    EXPECT_EQ(H % 2, 0);
    EXPECT_EQ(Second->DisplayRect(true).top, H);
    EXPECT_EQ(Tree->GetNodeAt(TextCentre(Second).x, TextCentre(Second).y), Second);
    RECT Button = Second->DisplayRectPart(npButton, npButton);
    EXPECT_EQ(Tree->GetNodeAt(Button.left + 2, Button.top + 2), nullptr) << "the indent cell is no item";
    EXPECT_EQ(Tree->GetHitTest(Button.left + 9, Button.top + 9), HitBit(dhtOnIndent))
        << "no children: no button";
    EXPECT_EQ(Tree->GetHitTest(TextCentre(First).x + 200, TextCentre(First).y), 0)
        << "right of the text: the node with an empty set";
    // The node list asks the tree, and names the node hit.
    THSTreeNode* Hit = nullptr;
    EXPECT_EQ(Tree->Items().GetHitTest(TextCentre(Second).x, TextCentre(Second).y, &Hit),
              Tree->GetHitTest(TextCentre(Second).x, TextCentre(Second).y));
    EXPECT_EQ(Hit, Second);
    EXPECT_EQ(Tree->Items().GetHitTest(Button.left + 9, Button.top + 9), HitBit(dhtOnIndent));

    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(TreeWnd(), SB_VERT, &SI));
    EXPECT_EQ(SI.nMax, 1008);
    EXPECT_EQ(SI.nPos, 0);
    int Page = Tree->GetPageSize();
    EXPECT_EQ(static_cast<int>(SI.nPage), Page);

    // Page down by the scroll bar, then to the very end: the last page stays full.
    SendMessageA(TreeWnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Tree->TopItem()->VisibleIndex(), Page - 1);
    THSTreeNode* Last = Tree->Items().GetLastVisibleNode();
    Tree->SetTopItem(Last);
    RECT C;
    GetClientRect(TreeWnd(), &C);
    RECT LastRect = Last->DisplayRect(false);
    EXPECT_LE(LastRect.bottom, C.bottom);
    EXPECT_GT(LastRect.bottom + H, C.bottom) << "the last node sits on the bottom row";
    GetScrollInfo(TreeWnd(), SB_VERT, &SI);
    EXPECT_EQ(SI.nPos, Tree->TopItem()->VisibleIndex());

    // One wheel notch moves the system's number of lines.
    Tree->SetTopItem(Tree->Items().GetVisibleItem(500));
    // The setting is the system's: set here for the test, whatever another program left in it.
    const UINT Lines = 3;
    TWheelScrollLinesScope LineWise(Lines);
    SendMessageA(TreeWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(Tree->TopItem()->VisibleIndex(), 500 + static_cast<int>(Lines));

    // With the system set to a screen per notch, a notch pages the way the wheel turns.
    {
        TWheelScrollLinesScope PageWise(WHEEL_PAGESCROLL);
        UINT Now = 0;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Now, 0);
        ASSERT_EQ(Now, WHEEL_PAGESCROLL);
        Tree->SetTopItem(Tree->Items().GetVisibleItem(500));
        SendMessageA(TreeWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        EXPECT_EQ(Tree->TopItem()->VisibleIndex(), 500 + Page - 1);
        SendMessageA(TreeWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0);
        EXPECT_EQ(Tree->TopItem()->VisibleIndex(), 500 - (Page - 1));
    }

    // Selecting a far node brings it into view, as the main window's jump to a message does.
    THSTreeNode* Far = Tree->Items().Item(9000);
    Tree->SetSelected(Far);
    EXPECT_TRUE(Far->IsVisible());
    int Top = 0;
    EXPECT_TRUE(Tree->GetNodeTop(Far, Top));
    Form->Update();
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, ShotFolder() + "\\tree-10000-nodes.png");
}

TEST_F(TreeWindow, KeysClicksAndQuickSearchMoveTheSelection) {
    Fill();
    ShowForm();
    std::vector<std::string> Changes;
    Tree->OnChange = [&](TObject*, THSTreeNode* N) { Changes.push_back(N ? N->Text() : "-"); };
    THSTreeNode* G0 = Tree->Items().GetFirstNode();
    THSTreeNode* G1 = G0->GetNextSibling();
    Tree->SetSelected(G0);
    PostKey(TreeWnd(), VK_DOWN);
    PumpUntil([&] { return Tree->Selected() == G1; });
    EXPECT_EQ(Tree->Selected(), G1);
    PostKey(TreeWnd(), VK_RIGHT);
    PumpUntil([&] { return G1->Expanded(); });
    EXPECT_TRUE(G1->Expanded());
    PostKey(TreeWnd(), VK_RIGHT);
    PumpUntil([&] { return Tree->Selected() == G1->GetFirstChild(); });
    EXPECT_EQ(Tree->Selected(), G1->GetFirstChild());
    PostKey(TreeWnd(), VK_LEFT);
    PumpUntil([&] { return Tree->Selected() == G1; });
    PostKey(TreeWnd(), VK_LEFT);
    PumpUntil([&] { return !G1->Expanded(); });
    EXPECT_FALSE(G1->Expanded());
    EXPECT_EQ(Tree->Selected(), G1);
    PostKey(TreeWnd(), VK_LEFT);
    PumpUntil([] { return false; }, 30);
    EXPECT_EQ(Tree->Selected(), G1) << "Left on a collapsed top-level node does nothing";
    EXPECT_EQ(Changes, (std::vector<std::string>{"Group 1", "Message 1.0", "Group 1"}));

    // Typed letters within half a second search together, in either case; after a longer pause a
    // letter starts a new search.
    static TDateTime Clock = 46000.5;
    SetNowFunction([] { return Clock; });
    struct TRestoreClock {
        ~TRestoreClock() { SetNowFunction(nullptr); }
    } RestoreClock;
    const double Ms = 1.0 / (24 * 60 * 60 * 1000);
    // Each word is typed a letter every 100 ms, after the pause before it.
    const struct {
        double PauseBefore;
        const char* Word;
        const char* Selected;
    } Typed[] = {{0, "group 1", "Group 1"},
                 {499, "3", "Group 13"},
                 {501, "group 2", "Group 20"},
                 {100, "x", "Group 20"},
                 {600, "group 99", "Group 99"}};
    for (const auto& T : Typed) {
        Clock += T.PauseBefore * Ms;
        for (const char* C = T.Word; *C; ++C) {
            PostChars(TreeWnd(), std::string(1, *C));
            PumpUntil([] { return false; }, 20);
            Clock += 100 * Ms;
        }
        Clock -= 100 * Ms;
        EXPECT_EQ(Tree->Selected()->Text(), T.Selected) << T.Word << " after " << T.PauseBefore << " ms";
    }

    // A click on a text selects; a click on a button expands; a double click toggles.
    THSTreeNode* G2 = G1->GetNextSibling();
    Tree->SetTopItem(G0);
    POINT P = TextCentre(G2);
    Click(P.x, P.y);
    EXPECT_EQ(Tree->Selected(), G2);
    RECT B = G2->DisplayRectPart(npButton, npButton);
    Click((B.left + B.right) / 2, (B.top + B.bottom) / 2);
    EXPECT_TRUE(G2->Expanded());
    P = TextCentre(G0);
    Click(P.x, P.y, true);
    EXPECT_TRUE(G0->Expanded());
    EXPECT_EQ(Tree->Selected(), G0);
}

TEST_F(TreeWindow, CheckBoxesAnswerClicksAndTheSpaceBar) {
    THSTreeNode* A = Tree->Items().Add(nullptr, "alpha");
    THSTreeNode* Plain = Tree->Items().Add(nullptr, "plain");
    Tree->SetCheckBoxesType(ctCustom);
    A->SetNodeType(ntCheckBox);
    ShowForm();
    int Clicks = 0;
    Tree->OnCheckClick = [&](TObject*, THSTreeNode*) { ++Clicks; };
    RECT Box = A->DisplayRectPart(npCheckBox, npCheckBox);
    Click((Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2);
    EXPECT_TRUE(A->Checked());
    Tree->SetSelected(A);
    PostChars(TreeWnd(), " ");
    PumpUntil([&] { return !A->Checked(); });
    EXPECT_FALSE(A->Checked());
    EXPECT_EQ(Clicks, 2);
    Tree->SetSelected(Plain);
    PostChars(TreeWnd(), " ");
    PumpUntil([] { return false; }, 30);
    EXPECT_EQ(Clicks, 2) << "on a plain node the space bar only searches";
}

TEST_F(TreeWindow, LabelsAreEditedInPlace) {
    Fill();
    ShowForm();
    THSTreeNode* N = Tree->Items().Item(20);
    std::vector<std::string> Log;
    Tree->OnEdited = [&](TObject*, THSTreeNode*, std::string& S) { Log.push_back("edited " + S); };
    Tree->OnAfterEditing = [&](TObject*, THSTreeNode*, bool Cancelled) {
        Log.push_back(Cancelled ? "cancelled" : "done");
    };

    // Enter accepts the typed text.
    N->EditText();
    ASSERT_TRUE(Tree->IsEditing());
    TWinControl* Ed = Tree->EditorControl();
    ASSERT_NE(Ed, nullptr);
    EXPECT_TRUE(IsWindowVisible(Ed->Handle()));
    RECT TextRect = N->DisplayRect(true);
    EXPECT_NEAR(Ed->Left(), TextRect.left, 2) << "the editor lies over the node's text";
    PostChars(Ed->Handle(), "Renamed node");
    PumpUntil([&] { return Ed->Text() == "Renamed node"; });
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, ShotFolder() + "\\tree-editing.png");
    PostKey(Ed->Handle(), VK_RETURN);
    PumpUntil([&] { return !Tree->IsEditing(); });
    EXPECT_EQ(N->Text(), "Renamed node");
    EXPECT_EQ(Log, (std::vector<std::string>{"edited Renamed node", "done"}));
    PumpUntil([&] { return !IsWindowVisible(Ed->Handle()); });
    EXPECT_FALSE(IsWindowVisible(Ed->Handle()));

    // Esc keeps the old text.
    Log.clear();
    N->EditText();
    PostChars(Tree->EditorControl()->Handle(), "thrown away");
    PumpUntil([&] { return Tree->EditorControl()->Text() == "thrown away"; });
    PostKey(Tree->EditorControl()->Handle(), VK_ESCAPE);
    PumpUntil([&] { return !Tree->IsEditing(); });
    EXPECT_EQ(N->Text(), "Renamed node");
    EXPECT_EQ(Log, std::vector<std::string>{"cancelled"});

    // A validation that asks to go on editing keeps the editor open and the node unchanged.
    Tree->OnValidateEditText = [](TObject*, THSTreeNode*, std::string& S, THSValidateCode& Code) {
        if (S.empty())
            Code = vcContinueEditing;
    };
    N->EditText();
    SetWindowTextA(Tree->EditorControl()->Handle(), "");
    Tree->EndEditNode(false);
    EXPECT_TRUE(Tree->IsEditing());
    EXPECT_EQ(N->Text(), "Renamed node");
    Tree->EndEditNode(true);
    EXPECT_FALSE(Tree->IsEditing());

    // A read-only node never opens an editor.
    N->SetReadOnly(true);
    N->EditText();
    EXPECT_FALSE(Tree->IsEditing());
}

// Width of the editor's text in the editor's font.
int EditorTextWidth(TWinControl& Ed) {
    HDC DC = GetDC(Ed.Handle());
    HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HFONT>(SendMessageA(Ed.Handle(), WM_GETFONT, 0, 0)));
    const std::string Text = Ed.Text();
    SIZE Size{};
    GetTextExtentPoint32A(DC, Text.c_str(), int(Text.size()), &Size);
    SelectObject(DC, Old);
    ReleaseDC(Ed.Handle(), DC);
    return Size.cx;
}

TEST_F(TreeWindow, TheRenameBoxGrowsWithItsTextUpToTheWindowsEdge) {
    Fill();
    ShowForm();
    THSTreeNode* N = Tree->Items().Item(20);
    N->EditText();
    ASSERT_TRUE(Tree->IsEditing());
    TWinControl* Ed = Tree->EditorControl();
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, ShotFolder() + "\\tree-rename-start.png");
    // Typed one character at a time, as a user does, and then a longer name put in at once (as
    // a paste does): each time the box holds the whole text from its first letter on.
    auto HoldsItsText = [&](const std::string& Text) {
        PumpUntil([&] { return Ed->Text() == Text; });
        RECT Layout; // where the edit lays out its text
        SendMessageA(Ed->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&Layout));
        EXPECT_EQ(SendMessageA(Ed->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << Text;
        EXPECT_GE(Layout.right - Layout.left, EditorTextWidth(*Ed)) << Text;
    };
    std::string Typed;
    for (char C : std::string("Renamed node")) {
        Typed += C;
        PostChars(Ed->Handle(), std::string(1, C));
        HoldsItsText(Typed);
    }
    CaptureClient(*Form, Shot);
    SavePng(Shot, ShotFolder() + "\\tree-rename-typed.png");
    const std::string Pasted = "A much longer name put in at once";
    SendMessageA(Ed->Handle(), EM_SETSEL, 0, -1);
    SendMessageA(Ed->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Pasted.c_str()));
    HoldsItsText(Pasted);

    // A text wider than the window fills the box to the window's edge and no further.
    PostChars(Ed->Handle(), std::string(60, 'W'));
    PumpUntil([&] { return Ed->Text().size() == Pasted.size() + 60; });
    RECT Box;
    GetWindowRect(Ed->Handle(), &Box);
    MapWindowPoints(nullptr, Tree->Handle(), reinterpret_cast<POINT*>(&Box), 2);
    EXPECT_EQ(Box.right, Tree->ClientWidth());
    Tree->EndEditNode(true);
}

TEST_F(TreeWindow, ClippedTextsGetATooltipOverTheirText) {
    Tree->Items().Add(nullptr, "short");
    THSTreeNode* Long = Tree->Items().Add(nullptr, std::string(120, 'W'));
    ShowForm();
    // The tip lies over the node's text exactly, where the text is cut by the window's edge.
    // (Hover delays of the platform are not waited for: the tool is placed, not shown.)
    Tree->SetSelected(Long);
    RECT LongText = Long->DisplayRect(true);
    EXPECT_GT(LongText.right, Tree->ClientWidth());
    EXPECT_EQ(Tree->GetNodeAt(LongText.left + 5, TextCentre(Long).y), Long);
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    SavePng(Shot, ShotFolder() + "\\tree-long-text.png");
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(TreeWnd(), SB_HORZ, &SI))
        << "a text wider than the window needs a horizontal bar";
    EXPECT_EQ(SI.nMax + 1, Tree->GetMaxWidth());
    SendMessageA(TreeWnd(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(Tree->HorzOffset(), 5);
}

} // namespace

namespace {

TEST_F(TreeWindow, ClicksFireTheControlEventsAndASecondClickEdits) {
    Fill();
    ShowForm();
    int Clicks = 0, DblClicks = 0;
    Tree->OnClick = [&](TObject*) { ++Clicks; };
    Tree->OnDblClick = [&](TObject*) { ++DblClicks; };
    THSTreeNode* G3 = Tree->Items().GetFirstNode()->GetNextSibling()->GetNextSibling()->GetNextSibling();
    POINT P = TextCentre(G3);
    Click(P.x, P.y);
    EXPECT_EQ(Tree->Selected(), G3);
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Tree->IsEditing());
    // A second single click on the selected node's text starts editing after a pause.
    Click(P.x, P.y);
    EXPECT_FALSE(Tree->IsEditing()) << "not at once";
    EXPECT_TRUE(PumpUntil([&] { return Tree->IsEditing(); }, 2000));
    Tree->EndEditNode(true);
    // A double click toggles and edits nothing.
    Click(P.x, P.y, true);
    EXPECT_EQ(DblClicks, 1);
    EXPECT_TRUE(G3->Expanded());
    PumpUntil([] { return false; }, 900);
    EXPECT_FALSE(Tree->IsEditing());
}

// The platform's mouse and key events reach the tree's handlers from real input, besides what the
// tree does with it.
TEST_F(TreeWindow, MouseAndKeyEventsReachTheTreesHandlers) {
    Fill();
    ShowForm();
    std::vector<std::string> Seen;
    Tree->OnMouseDown = [&](TObject* S, TMouseButton B, TShiftState, int, int) {
        Seen.push_back(std::string(S == Tree ? "down " : "down? ") + std::to_string(int(B)));
    };
    Tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Seen.push_back("up"); };
    Tree->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_DOWN)
            Seen.push_back("keydown down");
    };
    Tree->OnKeyPress = [&](TObject*, char& Key) { Seen.push_back(std::string("press ") + Key); };
    THSTreeNode* G1 = Tree->Items().GetFirstNode()->GetNextSibling();
    const POINT P = TextCentre(G1);
    MouseAt(Tree, P.x, P.y, MOUSEEVENTF_LEFTDOWN);
    MouseAt(Tree, P.x, P.y, MOUSEEVENTF_LEFTUP);
    PostKey(TreeWnd(), VK_DOWN);
    PostChars(TreeWnd(), "z");
    PumpUntil([&] { return Seen.size() >= 4; });
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 0", "up", "keydown down", "press z"}));
    EXPECT_EQ(Tree->Selected(), G1->GetNextSibling()) << "the tree moved on with the key";
}

TEST_F(TreeWindow, CtrlAndShiftClicksSelectSeveralNodes) {
    Fill();
    Tree->SetMultiSelect(true);
    ShowForm();
    std::vector<THSTreeNode*> G;
    for (THSTreeNode* N = Tree->Items().GetFirstNode(); N && G.size() < 6; N = N->GetNextSibling())
        G.push_back(N);
    POINT P1 = TextCentre(G[1]), P4 = TextCentre(G[4]);
    Click(P1.x, P1.y);
    PostMessageA(TreeWnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(P4.x, P4.y));
    PostMessageA(TreeWnd(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(P4.x, P4.y));
    PumpUntil([&] { return Tree->SelectionCount() == 4; });
    EXPECT_EQ(Tree->SelectionCount(), 4);
    EXPECT_TRUE(G[2]->Selected() && G[3]->Selected());
    EXPECT_EQ(Tree->Selected(), G[4]);
    POINT P2 = TextCentre(G[2]);
    PostMessageA(TreeWnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(P2.x, P2.y));
    PostMessageA(TreeWnd(), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(P2.x, P2.y));
    PumpUntil([&] { return !G[2]->Selected(); });
    EXPECT_FALSE(G[2]->Selected());
    EXPECT_EQ(Tree->SelectionCount(), 3);
    Tree->SetMultiSelect(false);
    EXPECT_EQ(Tree->SelectionCount(), 1) << "switching multi-selection off keeps the focused node";

    // Selecting only siblings: a Ctrl click on a node under another parent changes nothing.
    Tree->SetMultiSelect(true);
    Tree->SetSelectOnlySiblings(true);
    G[0]->Expand(false);
    Tree->SetTopItem(G[0]);
    THSTreeNode* Child = G[0]->GetFirstChild();
    THSTreeNode* Before = Tree->Selected();
    int Changes = 0;
    Tree->OnChange = [&](TObject*, THSTreeNode*) { ++Changes; };
    POINT PC = TextCentre(Child);
    PostMessageA(TreeWnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(PC.x, PC.y));
    PostMessageA(TreeWnd(), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(PC.x, PC.y));
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(Child->Selected());
    EXPECT_EQ(Tree->Selected(), Before) << "the refused node takes no focus";
    EXPECT_EQ(Changes, 0);
}

TEST_F(TreeWindow, NodesAreDraggedOnlyPastFivePixels) {
    Fill();
    Tree->SetDragMode(dmAutomatic);
    ShowForm();
    THSTreeNode* From = Tree->Items().GetFirstNode();
    THSTreeNode* To = From->GetNextSibling()->GetNextSibling();
    THSTreeNode* Dropped = nullptr;
    bool Started = false;
    Tree->OnStartDrag = [&](TObject*) { Started = true; };
    Tree->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    Tree->OnDragDrop = [&](TObject*, TObject*, int, int) { Dropped = Tree->DropTarget(); };
    POINT P = TextCentre(From), Q = TextCentre(To);
    auto Send = [&](UINT Msg, WPARAM W, int X, int Y) { SendMessageA(TreeWnd(), Msg, W, MAKELPARAM(X, Y)); };
    Send(WM_LBUTTONDOWN, MK_LBUTTON, P.x, P.y);
    Send(WM_MOUSEMOVE, MK_LBUTTON, P.x + 4, P.y);
    EXPECT_FALSE(Started) << "4 pixels start no drag";
    Send(WM_MOUSEMOVE, MK_LBUTTON, P.x, P.y + 5);
    EXPECT_TRUE(Started);
    Tree->SetDragCursor(crHandPoint);
    Send(WM_MOUSEMOVE, MK_LBUTTON, Q.x, Q.y);
    EXPECT_EQ(Tree->DropTarget(), To);
    EXPECT_EQ(GetCursor(), CursorHandle(crHandPoint)) << "an accepted drag shows the tree's drag cursor";
    Send(WM_LBUTTONUP, 0, Q.x, Q.y);
    EXPECT_EQ(Dropped, To) << "the drop handler reads the node under the release point";
    EXPECT_EQ(Tree->DropTarget(), nullptr);
}

// Another control dragged over the tree with the real mouse: the node under the pointer is the
// drop target while the drag stays, the drop handler reads the node it landed on, and a drag that
// leaves takes the mark with it.
TEST_F(TreeWindow, ADragFromAnotherControlMarksTheNodeUnderThePointer) {
    Tree->SetAlign(TAlign::alNone);
    Tree->SetBounds(150, 0, 200, 260);
    auto* Panel = new TCustomControl(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 140, 260);
    Panel->OnMouseDown = [Panel](TObject*, TMouseButton, TShiftState, int, int) {
        Panel->BeginDrag(false, 5);
    };
    THSTreeNode* One = Tree->Items().Add(nullptr, "one");
    THSTreeNode* Two = Tree->Items().Add(nullptr, "two");
    THSTreeNode* Three = Tree->Items().Add(nullptr, "three");
    TObject* From = nullptr;
    THSTreeNode* Landed = nullptr;
    Tree->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == Panel;
    };
    Tree->OnDragDrop = [&](TObject*, TObject* Source, int, int) {
        From = Source;
        Landed = Tree->DropTarget();
    };
    ShowForm();
    SetForegroundWindow(Form->Handle());
    auto Over = [&](THSTreeNode* N, DWORD Flags = 0) {
        const POINT P = TextCentre(N);
        MouseAt(Tree, P.x, P.y, Flags);
    };

    MouseAt(Panel, 50, 50, MOUSEEVENTF_LEFTDOWN);
    Over(One);
    EXPECT_EQ(Tree->DropTarget(), One);
    MouseAt(Panel, 60, 60);
    EXPECT_EQ(Tree->DropTarget(), nullptr) << "the mark leaves with the drag";
    EXPECT_FALSE(One->DropTarget());
    MouseAt(Panel, 60, 60, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(From, nullptr) << "dropped back on its own panel, which takes nothing";

    MouseAt(Panel, 50, 50, MOUSEEVENTF_LEFTDOWN);
    Over(Two);
    EXPECT_EQ(Tree->DropTarget(), Two);
    Over(Three);
    EXPECT_EQ(Tree->DropTarget(), Three);
    EXPECT_FALSE(Two->DropTarget()) << "one drop target at a time";
    Over(Three, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(From, Panel);
    EXPECT_EQ(Landed, Three);
    EXPECT_EQ(Tree->DropTarget(), nullptr);
    EXPECT_FALSE(Three->DropTarget());
}

TEST_F(TreeWindow, TheDragImageIsTheNodesIconAndEscapeCancelsTheDrag) {
    TImageList Icons(nullptr);
    Icons.SetWidth(16);
    Icons.SetHeight(16);
    TBitmap Red;
    Red.SetSize(16, 16);
    Red.Canvas().Brush().SetColor(clRed);
    Red.Canvas().FillRect(RECT{0, 0, 16, 16});
    TBitmap Icon; // a copy: the painted bitmap stays selected into its canvas
    Icon.Assign(Red);
    Icons.Add(Icon);
    Tree->SetImages(&Icons);
    THSTreeNode* WithIcon = Tree->Items().Add(nullptr, "with icon");
    THSTreeNode* Beyond = Tree->Items().Add(nullptr, "index beyond the list");
    THSTreeNode* Target = Tree->Items().Add(nullptr, "target");
    WithIcon->SetImageIndex(0);
    Beyond->SetImageIndex(5);
    Target->SetImageIndex(0);
    Tree->SetDragMode(dmAutomatic);
    ShowForm();
    SetForegroundWindow(Form->Handle());
    Tree->SetFocus();
    int Drops = 0, Ends = 0;
    Tree->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    Tree->OnDragDrop = [&](TObject*, TObject*, int, int) { ++Drops; };
    Tree->OnEndDrag = [&](TObject*, TObject*, int, int) { ++Ends; };
    auto Send = [&](UINT Msg, WPARAM W, POINT P) { SendMessageA(TreeWnd(), Msg, W, MAKELPARAM(P.x, P.y)); };

    struct Case {
        THSTreeNode* Node;
        bool Image;
    } Cases[] = {{WithIcon, true}, {Beyond, false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Node->Text());
        POINT P = TextCentre(C.Node), Q = TextCentre(Target);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, P);
        Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{P.x, P.y + 6});
        ASSERT_TRUE(Tree->Dragging());
        TImageList* Images = Tree->GetDragImages();
        EXPECT_EQ(C.Image, Images != nullptr);
        if (Images) {
            TBitmap Shown;
            Images->GetBitmap(0, Shown);
            EXPECT_EQ(RGB(255, 0, 0), ColorToRGB(Shown.Canvas().Pixel(8, 8))) << "the node's icon";
        }
        Send(WM_MOUSEMOVE, MK_LBUTTON, Q);
        Send(WM_LBUTTONUP, 0, Q);
        EXPECT_FALSE(Tree->Dragging());
        EXPECT_EQ(nullptr, Tree->GetDragImages()) << "the image goes with the drag";
    }
    EXPECT_EQ(2, Drops);

    // Esc while the drag is over the tree ends it without a drop, and the key is swallowed.
    int Escapes = 0;
    Tree->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Escapes += Key == VK_ESCAPE; };
    POINT P = TextCentre(WithIcon);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, P);
    Send(WM_MOUSEMOVE, MK_LBUTTON, TextCentre(Target));
    ASSERT_TRUE(Tree->Dragging());
    INPUT In[2]{};
    In[0].type = In[1].type = INPUT_KEYBOARD;
    In[0].ki.wVk = In[1].ki.wVk = VK_ESCAPE;
    In[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, In, sizeof(INPUT));
    PumpUntil([&] { return !Tree->Dragging(); }, 1000);
    EXPECT_FALSE(Tree->Dragging());
    EXPECT_EQ(2, Drops) << "a cancelled drag drops nothing";
    EXPECT_EQ(3, Ends);
    EXPECT_EQ(0, Escapes);
    Send(WM_LBUTTONUP, 0, TextCentre(Target));
    EXPECT_EQ(2, Drops);
    Tree->SetImages(nullptr);
}

std::function<void()> Pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    if (auto F = std::move(Pending))
        F();
}

TEST_F(TreeWindow, PopupShowsTheTreeAsADropDownAndGivesItBack) {
    Fill();
    Tree->SetAlign(TAlign::alNone);
    Tree->SetBounds(10, 10, 200, 150);
    ShowForm();
    THSTreeNode* Second = Tree->Items().GetFirstNode()->GetNextSibling();
    // The popup's modal loop runs this from a timer: it chooses a node and accepts, as Enter would.
    bool InPopup = false;
    Pending = [&] {
        InPopup = Tree->Parent() != Form.get();
        Tree->SetSelected(Second);
        if (THSPopupWindow* W = THSPopupWindow::ShowingPopupWindow())
            W->PopupHide(1);
    };
    SetTimer(nullptr, 0, 120, &RunPending);
    const bool Accepted = Tree->Popup(30, 40);
    EXPECT_TRUE(InPopup);
    EXPECT_TRUE(Accepted);
    EXPECT_EQ(Second, Tree->Selected());
    EXPECT_EQ(Form.get(), Tree->Parent()) << "the tree is back in its form";
    EXPECT_EQ(10, Tree->Left());
    EXPECT_EQ(200, Tree->Width());
}

// Two monitors, the second left of the primary and taller, each with a task bar at its foot: a
// popup dropped from a point on the second near its corner stands whole on the second's work area.
TEST_F(TreeWindow, APopupStandsOnTheWorkAreaOfTheMonitorOfItsPoint) {
    Fill();
    Tree->SetAlign(TAlign::alNone);
    Tree->SetBounds(10, 10, 200, 150);
    ShowForm();
    const RECT Primary{0, 0, 1024, 738}, Second{-1280, 0, 0, 984};
    GivenMonitors Two({Primary, Second});
    struct Case {
        POINT At;
        RECT Work;
    } Cases[] = {{{-5, 980}, Second}, {{-1400, -40}, Second}, {{1020, 730}, Primary}};
    for (const Case& C : Cases) {
        RECT Shown{};
        Pending = [&] {
            if (THSPopupWindow* W = THSPopupWindow::ShowingPopupWindow()) {
                GetWindowRect(W->Handle(), &Shown);
                if (EqualRect(&C.Work, &Primary)) { // the one on the display the test has: pictured
                    TBitmap Shot;
                    Shot.SetSize(Shown.right - Shown.left + 40, Shown.bottom - Shown.top + 40);
                    HDC Screen = GetDC(nullptr);
                    BitBlt(Shot.Canvas().Handle(), 0, 0, Shot.Width(), Shot.Height(), Screen, Shown.left - 20,
                           Shown.top - 20, SRCCOPY);
                    ReleaseDC(nullptr, Screen);
                    SavePng(Shot, ShotFolder() + "\\popup-at-the-work-areas-corner.png");
                }
                W->PopupHide(mrCancel);
            }
        };
        SetTimer(nullptr, 0, 120, &RunPending);
        SizeablePopup(Tree, nullptr, C.At.x, C.At.y, true);
        RECT Inside;
        EXPECT_TRUE(!IsRectEmpty(&Shown) && IntersectRect(&Inside, &Shown, &C.Work) &&
                    EqualRect(&Inside, &Shown))
            << C.At.x << "," << C.At.y << ": " << Shown.left << "," << Shown.top << " to " << Shown.right
            << "," << Shown.bottom;
    }
    EXPECT_EQ(Form.get(), Tree->Parent()) << "the tree is back in its form";
}

TEST_F(TreeWindow, TheTipShowsAClippedTextOnlyWhereItIsCut) {
    THSTreeNode* Short = Tree->Items().Add(nullptr, "short");
    THSTreeNode* Long = Tree->Items().Add(nullptr, std::string(120, 'W'));
    ShowForm();
    ASSERT_NE(Tree->ToolTip(), nullptr);
    ASSERT_TRUE(Tree->ToolTip()->HandleAllocated());
    Tree->ToolTip()->SetNode(Short);
    EXPECT_EQ(Tree->ToolTip()->Node(), nullptr) << "a text that fits gets no tip";
    Tree->ToolTip()->SetNode(Long);
    EXPECT_EQ(Tree->ToolTip()->Node(), Long);
    RECT Text = Long->DisplayRect(true);
    POINT Origin = Tree->ClientToScreen(POINT{0, 0});
    EXPECT_NEAR(Tree->ToolTip()->TipRect().left, Origin.x + Text.left, 3)
        << "the tip lies over the node's text";
    // Hiding the tree takes its tip away; shown again, the tree can show tips again.
    Tree->SetVisible(false);
    EXPECT_FALSE(Tree->ToolTip()->HandleAllocated());
    EXPECT_EQ(Tree->ToolTip()->Node(), nullptr);
    Tree->SetVisible(true);
    ASSERT_TRUE(Tree->ToolTip()->HandleAllocated());
    Tree->ToolTip()->SetNode(Long);
    EXPECT_EQ(Tree->ToolTip()->Node(), Long);
    Tree->SetToolTips(false);
    EXPECT_EQ(Tree->ToolTip(), nullptr);
}

// The tip lies exactly over the clipped text under the pointer; moving on over it, the pointer is
// on the tip window, and the tip stays instead of hiding and showing again.
TEST_F(TreeWindow, TheTipStaysWhileTheMouseMovesOverIt) {
    Tree->Items().Add(nullptr, "short");
    THSTreeNode* Long = Tree->Items().Add(nullptr, std::string(120, 'W'));
    ShowForm();
    SetForegroundWindow(Form->Handle());
    ASSERT_NE(Tree->ToolTip(), nullptr);
    int Hides = 0;
    Tree->ToolTip()->OnHide = [&](TObject*) { ++Hides; };
    const RECT Text = Long->DisplayRect(true);
    const POINT Start = Tree->ClientToScreen(POINT{Text.left + 20, (Text.top + Text.bottom) / 2});
    // The first move over the node registers it with the tip control, which then waits for the
    // pointer to rest on it.
    for (int Step = 0; Step < 3 && !Tree->ToolTip()->Shown(); ++Step) {
        SetCursorPos(Start.x + Step, Start.y);
        PumpUntil([&] { return Tree->ToolTip()->Shown(); }, 1000);
    }
    ASSERT_TRUE(Tree->ToolTip()->Shown());
    EXPECT_EQ(Tree->ToolTip()->Node(), Long);
    for (int Step = 1; Step <= 6; ++Step) {
        SetCursorPos(Start.x + Step * 12, Start.y);
        PumpUntil([] { return false; }, 150);
        POINT At;
        GetCursorPos(&At);
        ASSERT_EQ(WindowFromPoint(At), Tree->ToolTip()->Handle()) << "the pointer should be on the tip";
    }
    EXPECT_TRUE(Tree->ToolTip()->Shown());
    EXPECT_EQ(Hides, 0);
    // From the screen, where the tip window lies over the tree.
    RECT Client;
    GetClientRect(Form->Handle(), &Client);
    const POINT Corner = Form->ClientToScreen(POINT{0, 0});
    TBitmap Shot;
    Shot.SetSize(Client.right, Client.bottom);
    HDC Screen = GetDC(nullptr);
    BitBlt(Shot.Canvas().Handle(), 0, 0, Client.right, Client.bottom, Screen, Corner.x, Corner.y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    SavePng(Shot, ShotFolder() + "\\TreeTipUnderTheMouse.png");

    // The tip goes as it does when its time is up; resting on the node again shows it again.
    const HWND Tip = Tree->ToolTip()->Handle();
    SendMessageA(Tip, TTM_POP, 0, 0);
    EXPECT_FALSE(Tree->ToolTip()->Shown());
    EXPECT_EQ(Tree->ToolTip()->Node(), nullptr);
    EXPECT_EQ(SendMessageA(Tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    for (int Step = 0; Step < 3 && !Tree->ToolTip()->Shown(); ++Step) {
        SetCursorPos(Start.x + Step, Start.y);
        PumpUntil([&] { return Tree->ToolTip()->Shown(); }, 1000);
    }
    EXPECT_TRUE(Tree->ToolTip()->Shown());
    EXPECT_EQ(Tree->ToolTip()->Node(), Long);
}

// Shift and Ctrl with the keys, typed as a keyboard does; changes within the delay come once.
TEST_F(TreeWindow, ShiftKeysExtendTheSelectionAndCtrlKeysScroll) {
    Fill();
    ShowForm();
    Tree->SetMultiSelect(true);
    THSTreeNode* G0 = Tree->Items().GetFirstNode();
    THSTreeNode* G1 = G0->GetNextSibling();
    THSTreeNode* G2 = G1->GetNextSibling();
    Tree->SetSelected(G0);
    int Sel = 0;
    Tree->OnSelectionChanged = [&](TObject*, THSTreeNode*) { ++Sel; };
    SendKeys({{VK_DOWN, kmShift, 2}});
    PumpUntil([&] { return Tree->SelectionCount() == 3; });
    EXPECT_EQ(Tree->SelectionCount(), 3);
    EXPECT_EQ(Tree->Selected(), G2);
    SendKeys({{VK_UP, kmShift}});
    PumpUntil([&] { return Tree->SelectionCount() == 2; });
    EXPECT_EQ(Tree->SelectionCount(), 2);
    EXPECT_EQ(Tree->Selected(), G1);
    THSTreeNode* Top = Tree->TopItem();
    SendKeys({{VK_DOWN, kmCtrl, 3}});
    PumpUntil([&] { return Tree->TopItem() != Top; });
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Tree->TopItem()->Text(), "Group 3");
    EXPECT_EQ(Tree->Selected(), G1);
    SendKeys({{VK_END, kmShift}});
    PumpUntil([&] { return Tree->SelectionCount() > 100; });
    EXPECT_EQ(Tree->SelectionCount(), 1000);
    EXPECT_EQ(Tree->Selected()->Text(), "Group 999");
    Tree->SetMultiSelect(false);
    EXPECT_EQ(Tree->SelectionCount(), 1);
    Tree->SetChangeDelay(40);
    Sel = 0;
    Tree->SetSelected(G0);
    Tree->SetSelected(G1);
    Tree->SetSelected(G2);
    PumpUntil([&] { return Sel > 0; });
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(Sel, 1);
    SendKeys({{VK_MULTIPLY, kmCtrl}});
    PumpUntil([&] { return G0->Expanded(); });
    EXPECT_EQ(Tree->Items().VisibleCount(), 10000);
}

// A right click with RightClickSelect highlights the node until the button goes up; what stays
// selected afterwards is what Selections holds.
TEST_F(TreeWindow, ARightClickHighlightsTheNodeAndKeepsTheSelectionListTrue) {
    Fill();
    ShowForm();
    THSTreeNode* G0 = Tree->Items().GetFirstNode();
    THSTreeNode* G1 = G0->GetNextSibling();
    auto Send = [&](UINT Msg, WPARAM W, int X, int Y) { SendMessageA(TreeWnd(), Msg, W, MAKELPARAM(X, Y)); };
    Tree->SetRightClickSelect(true);
    TRightClickAction Answer = raSelect;
    Tree->OnRightClickNode = [&](TObject*, THSTreeNode*, TRightClickAction& A) { A = Answer; };
    const POINT P = TextCentre(G1);
    struct Case {
        TRightClickAction Answer;
        bool OthersClearedWhileDown;
        THSTreeNode* SelectedAfter;
    } Cases[] = {{raSelect, true, G0}, {raNothing, false, G0}, {raMakeSelected, true, G1}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Answer));
        Tree->SetSelected(G0);
        Answer = C.Answer;
        Send(WM_RBUTTONDOWN, MK_RBUTTON, P.x, P.y);
        EXPECT_TRUE(G1->Selected()) << "drawn as selected while the button is down";
        EXPECT_EQ(G0->Selected(), !C.OthersClearedWhileDown);
        Send(WM_RBUTTONUP, 0, P.x, P.y);
        EXPECT_EQ(Tree->Selected(), C.SelectedAfter);
        ASSERT_EQ(Tree->SelectionCount(), 1);
        EXPECT_EQ(Tree->Selections(0), C.SelectedAfter);
        for (THSTreeNode* N : {G0, G1})
            EXPECT_EQ(N->Selected(), N == C.SelectedAfter) << N->Text();
    }

    // A rubber band drawn afterwards takes every text it crosses, the focused node's too.
    Tree->SetSelected(G0);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, P.x, P.y);
    Send(WM_RBUTTONUP, 0, P.x, P.y);
    Tree->SetMultiSelect(true);
    RECT T0 = G0->DisplayRect(true);
    RECT T3 = G1->GetNextSibling()->GetNextSibling()->DisplayRect(true);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, T0.right + 30, T0.top + 2);
    Send(WM_MOUSEMOVE, MK_LBUTTON, T0.left + 3, T3.top + 2);
    Send(WM_LBUTTONUP, 0, T0.left + 3, T3.top + 2);
    EXPECT_EQ(Tree->SelectionCount(), 4);
    EXPECT_TRUE(G0->Selected());
}

// Characters and clicks that open and close nodes.
TEST_F(TreeWindow, CharactersDoubleClicksAndAutoExpandOpenAndCloseNodes) {
    Fill();
    ShowForm();
    THSTreeNode* G0 = Tree->Items().GetFirstNode();
    THSTreeNode* G1 = G0->GetNextSibling();
    THSTreeNode* G2 = G1->GetNextSibling();
    POINT P = TextCentre(G1);
    EXPECT_EQ(Tree->GetHitTestInfoAt(P.x, P.y), (1u << 3) | (1u << 7)) << "on the item, on the label";
    EXPECT_EQ(Tree->GetHitTestInfoAt(P.x, -1), 1u << 0) << "above";

    // A double click on the line cell of a child closes its parent.
    G0->Expand(false);
    THSTreeNode* Child = G0->GetFirstChild()->GetNextSibling();
    RECT B = Child->DisplayRectPart(npButton, npButton);
    PostMessageA(TreeWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM((B.left + B.right) / 2, (B.top + B.bottom) / 2));
    PostMessageA(TreeWnd(), WM_LBUTTONUP, 0, MAKELPARAM((B.left + B.right) / 2, (B.top + B.bottom) / 2));
    PumpUntil([&] { return !G0->Expanded(); });
    EXPECT_FALSE(G0->Expanded());

    Tree->SetSelected(G2);
    PostChars(TreeWnd(), "+");
    PumpUntil([&] { return G2->Expanded(); });
    EXPECT_TRUE(G2->Expanded());
    PostChars(TreeWnd(), "-");
    PumpUntil([&] { return !G2->Expanded(); });
    EXPECT_FALSE(G2->Expanded());

    // With AutoExpand a click opens the node and closes the one selected before.
    Tree->SetAutoExpand(true);
    Click(TextCentre(G1).x, TextCentre(G1).y);
    EXPECT_TRUE(G1->Expanded());
    EXPECT_EQ(Tree->Selected(), G1);
    P = TextCentre(G1->GetNextSibling());
    Click(P.x, P.y);
    EXPECT_FALSE(G1->Expanded());
    EXPECT_TRUE(G2->Expanded());
    EXPECT_EQ(Tree->Selected(), G2);
}

// A deleted anchor hands over to the next node towards the focus; a deletion inside an update
// selects a neighbour at its end; Page Down, a tree without root lines and a long text in view.
TEST_F(TreeWindow, SelectionAndViewFollowDeletionsPagesAndLongTexts) {
    Fill();
    ShowForm();
    THSTreeNode* G0 = Tree->Items().GetFirstNode();
    THSTreeNode* G1 = G0->GetNextSibling();
    THSTreeNode* G2 = G1->GetNextSibling();
    THSTreeNode* G3 = G2->GetNextSibling();
    THSTreeNode* G4 = G3->GetNextSibling();
    Tree->SetMultiSelect(true);
    Tree->SetSelected(G1);
    SendKeys({{VK_DOWN, kmShift, 2}});
    PumpUntil([&] { return Tree->SelectionCount() == 3; });
    ASSERT_EQ(Tree->Selected(), G3);
    G1->Delete();
    SendKeys({{VK_DOWN, kmShift}});
    PumpUntil([&] { return Tree->Selected() == G4; });
    EXPECT_EQ(Tree->SelectionCount(), 3);
    EXPECT_TRUE(G2->Selected());
    Tree->SetMultiSelect(false);
    {
        THSTreeUpdateGuard B(Tree->Items());
        Tree->SetSelected(G4);
        G4->Delete();
        EXPECT_NE(Tree->Selected(), nullptr);
    }
    EXPECT_NE(Tree->Selected(), nullptr);
    std::string S = Tree->Selected() ? Tree->Selected()->Text() : "-";
    EXPECT_EQ(S, "Group 5");
    Tree->SetSelected(G0);
    Tree->SetTopItem(G0);
    int Page = Tree->GetPageSize();
    PostKey(TreeWnd(), VK_NEXT);
    PumpUntil([&] { return Tree->Selected() != G0; });
    EXPECT_EQ(Tree->Selected()->VisibleIndex(), Page - 1);
    Tree->SetShowRoot(false);
    RECT T = G0->DisplayRectPart(npText, npText);
    EXPECT_EQ(T.left, 0) << "top-level nodes have no indent cell";
    // A text wider than the view starts at its left edge.
    THSTreeNode* Long = Tree->Items().AddChild(G0, std::string(100, 'W'));
    G0->Expand(false);
    Long->MakeVisible();
    RECT R = Long->DisplayRectPart(npButton, npText);
    EXPECT_EQ(R.left, 0);
}

} // namespace

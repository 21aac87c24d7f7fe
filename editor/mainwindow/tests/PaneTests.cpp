// The main window's panes that the features step keeps out of sight (the resource window, the
// browser pane's tool row, the editor's button column, the Structure and Scratch sheets), the
// handlers of their views and the hints of the menus.
#include <algorithm>
#include <functional>
#include <set>

#include "controls/memo/Memo.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/ListView.h"
#include "editor/core/ViewSetup.h"
#include "engine/include/ZelValidator.h"
#include "editor/mainwindow/MenuHints.h"
#include "shellcontrols/ShellSplitter.h"
#include "editor/mainwindow/tests/MainWindowFixture.h"
#include "KeyInput.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"

namespace fs = std::filesystem;

namespace {

bool Overlap(const RECT& A, const RECT& B) {
    return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

// Every shown control under Parent lies inside its parent's client area, keeps clear of its shown
// siblings and has room to be seen.
void ExpectLaidOut(TWinControl* Parent) {
    const RECT Client = Parent->ClientRect();
    std::vector<TControl*> Shown;
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (TControl* C = Parent->Controls(I); C->Visible())
            Shown.push_back(C);
    for (size_t I = 0; I < Shown.size(); ++I) {
        const RECT R = Shown[I]->BoundsRect();
        const std::string Name = Parent->Name() + "/" + Shown[I]->Name();
        EXPECT_GT(R.right - R.left, 0) << Name;
        EXPECT_GT(R.bottom - R.top, 0) << Name;
        EXPECT_TRUE(R.left >= Client.left && R.top >= Client.top && R.right <= Client.right &&
                    R.bottom <= Client.bottom)
            << Name << " past its parent";
        for (size_t J = I + 1; J < Shown.size(); ++J)
            EXPECT_FALSE(Overlap(R, Shown[J]->BoundsRect())) << Name << " over " << Shown[J]->Name();
        if (auto* W = dynamic_cast<TWinControl*>(Shown[I]))
            ExpectLaidOut(W);
    }
}

void Screenshot(TZELQEForm& Form, const std::string& Name) {
    Form.Repaint();
    TBitmap Shot;
    CaptureClient(Form, Shot);
    SavePng(Shot, TestOutputFolder() + "\\" + Name + ".png");
}

class PaneTest : public MainWindowTest {
protected:
    // Starts the window again from settings as a start reads them.
    void Restart(const std::function<void()>& Settings) {
        delete Form;
        delete p;
        p = new prgclass;
        p->config->htmlExtensions = "htm,html,HTM,HTML";
        if (Settings)
            Settings();
        Form = new TZELQEForm(Application);
        Form->FormCreate();
        Form->SetBounds(0, 0, 900, 700);
        Form->Show();
        PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; });
    }
    bool Seen(TWinControl* C) { return C->HandleAllocated() && IsWindowVisible(C->Handle()); }
    // The left button pressed at From, moved in steps and released at To through the platform's input
    // queue, this thread handling each step before the next.
    static void DragWithMouse(POINT From, POINT To) {
        auto Send = [](DWORD Button, POINT At) {
            INPUT In{};
            In.type = INPUT_MOUSE;
            In.mi.dwFlags = Button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            In.mi.dx = MulDiv(At.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
            In.mi.dy = MulDiv(At.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
            SendInput(1, &In, sizeof In);
            PumpUntil([] { return false; }, 30);
        };
        Send(0, From);
        Send(MOUSEEVENTF_LEFTDOWN, From);
        for (int Step = 1; Step <= 6; ++Step)
            Send(0, POINT{From.x + (To.x - From.x) * Step / 6, From.y + (To.y - From.y) * Step / 6});
        Send(MOUSEEVENTF_LEFTUP, To);
    }
};

// A setting that shows one of the panes hidden at start finds it made and laid out; the screenshots
// are kept for people to look at.
TEST_F(PaneTest, StoredSettingsShowTheHiddenPanesLaidOut) {
    struct TCase {
        const char* Name;
        std::function<void()> Settings; // before the window is made
        std::function<void()> Show;     // after it shows, what the user would do (or nothing)
        std::function<TWinControl*()> Pane;
        std::function<void()> Check;
    };
    const TCase Cases[] = {
        {"resource_left", [] { p->iface->flags |= 0x10; }, nullptr,
         [this] { return Form->VertSplit1->GetPane(0); },
         [this] {
             EXPECT_EQ(Form->VertSplit1->Style(), TNVSplitterStyle::nvstVertical);
             EXPECT_EQ(Form->VertSplit1->Position(), 140) << "the stored size";
             EXPECT_EQ(Form->HorzSplit2->Style(), TNVSplitterStyle::nvstHorizontal) << "tree above the list";
             EXPECT_EQ(Form->HorzSplit2->Position(), std::min(225, Form->HorzSplit2->Extent() - 50));
             EXPECT_EQ(p->iface->paneSize2, 225) << "kept for a larger window";
             EXPECT_TRUE(Seen(Form->ShellList));
             EXPECT_FALSE(Form->Button("MoveResourceToLeftBtn")->Enabled());
             EXPECT_TRUE(Form->Button("MoveResourceToTopBtn")->Enabled());
             EXPECT_TRUE(Form->Button("ViewResourceBtn")->Down());
         }},
        {"resource_top", [] { p->iface->flags |= 0x10 | 0x2000; }, nullptr,
         [this] { return Form->VertSplit1->GetPane(0); },
         [this] {
             EXPECT_EQ(Form->VertSplit1->Style(), TNVSplitterStyle::nvstHorizontal);
             EXPECT_EQ(Form->HorzSplit2->Style(), TNVSplitterStyle::nvstVertical) << "tree left of the list";
             EXPECT_TRUE(Form->Button("MoveResourceToLeftBtn")->Enabled());
             EXPECT_FALSE(Form->Button("MoveResourceToTopBtn")->Enabled());
         }},
        {"browser_beside",
         [] {
             p->iface->flags |= 0x100000;
             p->iface->flags2 &= ~0x8000u;
         },
         nullptr, [this] { return Form->WBPanel; },
         [this] {
             EXPECT_EQ(Form->WebSplitter->Style(), TNVSplitterStyle::nvstVertical);
             EXPECT_LT(Form->WebSplitter->Proportion(), 1.0);
             EXPECT_TRUE(Seen(Form->OpenCombo));
             EXPECT_TRUE(Form->Button("WBHorzSplitBtn")->Enabled());
             // Placing and closing the pane work; what needs a browser is greyed.
             EXPECT_TRUE(Form->Button("WBCloseBtn")->Enabled());
             for (const char* Name : {"WBBackBtn", "WBForwardBtn", "WBStopButton", "WBRefreshBtn",
                                      "WBViewSourceBtn", "WBPreviewBtn", "WBHelpBtn", "WBGoButton"})
                 EXPECT_FALSE(Form->Button(Name)->Enabled()) << Name;
             EXPECT_FALSE(Form->OpenCombo->Enabled());
         }},
        {"browser_below",
         [] {
             p->iface->flags |= 0x100000;
             p->iface->flags2 |= 0x8000;
         },
         nullptr, [this] { return Form->WBPanel; },
         [this] {
             EXPECT_EQ(Form->WebSplitter->Style(), TNVSplitterStyle::nvstHorizontal);
             EXPECT_TRUE(Form->Button("WBHorzSplitBtn")->Down());
         }},
        {"structure_sheet", [] { p->iface->paneProportions[1] = 0.3f; },
         [this] {
             Form->StructureSheet->SetTabVisible(true);
             Form->ResultsPageControl->SetActivePage(Form->StructureSheet);
         },
         [this] { return Form->StructureSheet; },
         [this] {
             EXPECT_NEAR(Form->StructureSplitter->Proportion(), 0.3, 0.01);
             EXPECT_TRUE(Seen(Form->StructurePanel));
             EXPECT_TRUE(Seen(Form->TagCountListView));
             EXPECT_TRUE(Seen(Form->StructureMemo));
             EXPECT_EQ(Form->StructureMemo->GetSource(), p->vol->structureSource);
             EXPECT_EQ(Form->StructureMemo->WinChar(), 0) << "the hint's text from its first column";
         }},
        {"scratch_sheet", [] { p->iface->paneProportions[0] = 0.7f; },
         [this] {
             Form->ScratchSheet->SetTabVisible(true);
             Form->ResultsPageControl->SetActivePage(Form->ScratchSheet);
         },
         [this] { return Form->ScratchSheet; },
         [this] {
             EXPECT_NEAR(Form->ScratchSplitter->Proportion(), 0.7, 0.01);
             EXPECT_TRUE(Seen(Form->ScratchPad1Memo));
             EXPECT_TRUE(Seen(Form->ScratchPad2Memo));
             EXPECT_EQ(Form->ScratchPad2Memo->GetSource(), p->vol->scratchPad2);
             EXPECT_FALSE(Form->ScratchPad1Memo->GetSource()->GetReadOnly());
         }},
        {"links_panel", [] { p->iface->flags2 |= 0x10000; },
         [this] {
             Form->LinksSheet->SetTabVisible(true);
             Form->ResultsPageControl->SetActivePage(Form->LinksSheet);
         },
         [this] { return Form->LinksPanel; },
         [this] {
             TSpeedButton* Network = Form->Button("LinksNetworkOptionsBtn");
             TSpeedButton* Help = Form->Button("LinksHelpBtn");
             for (TSpeedButton* B : {Network, Help}) {
                 EXPECT_TRUE(B->Visible() && B->Enabled()) << B->Name();
                 EXPECT_FALSE(B->Glyph().Empty()) << B->Name();
             }
             EXPECT_EQ(Help->Left() + Help->Width(), Form->LinksPanel->Width() - 5) << "at the right end";
             EXPECT_GT(Form->LinkLabel->Width(), 200) << "the address keeps the rest";
             EXPECT_EQ(Form->LinksPanel->PopupMenu(), Form->LinkInfoPanelPopupMenu);
         }},
        {"editor_buttons", nullptr, [this] { Form->EditorVerticalPanel->SetVisible(true); },
         [this] { return Form->EditorVerticalPanel; },
         [this] {
             EXPECT_EQ(Form->EditorSpeedBtnPanel->ControlCount(), 17);
             EXPECT_TRUE(Form->Button("ViewLineNumbersBtn")->Down()) << "line numbers are on at first";
             EXPECT_FALSE(Form->Button("ViewSplitViewBtn")->Down());
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart([&] {
            p->iface->flags |= 0x400; // the results area, so the results sheets have room
            if (C.Settings)
                C.Settings();
        });
        if (C.Show)
            C.Show();
        Form->ArrangePanels(0);
        PumpUntil([] { return false; }, 200);
        TWinControl* Pane = C.Pane();
        ASSERT_TRUE(Seen(Pane));
        ExpectLaidOut(Pane);
        C.Check();
        Screenshot(*Form, std::string("panes_") + C.Name);
    }
}

// The grooves of the resource window's title row and of the results area's title column run the
// whole length of their strips, however the window is sized.
TEST_F(PaneTest, TitleStripGroovesStretchWithTheirStrips) {
    Restart([] { p->iface->flags |= 0x10 | 0x400; });
    Form->ArrangePanels(0);
    auto Check = [&](const char* When) {
        SCOPED_TRACE(When);
        for (TBevel* B : {Form->DecorationBevelTop, Form->DecorationBevelBottom}) {
            EXPECT_EQ(B->Width(), Form->DecorationPanelLeft->Width()) << B->Name();
            EXPECT_GT(B->Width(), 50) << B->Name();
        }
        for (TBevel* B : {Form->DecorationBevelLeft, Form->DecorationBevelRight}) {
            EXPECT_EQ(B->Height(), Form->DecorationResultsPanel->Height()) << B->Name();
            EXPECT_GT(B->Height(), 50) << B->Name();
        }
        ExpectLaidOut(Form->MainResourceLocationPanel);
        ExpectLaidOut(Form->Panel7);
    };
    Check("as started");
    Form->SetBounds(0, 0, 1100, 820);
    PumpUntil([] { return false; }, 100);
    Check("larger");
    // Hidden and shown again with another height, the results area's grooves follow.
    Form->Button("SpeedButton2")->Click();
    ASSERT_EQ(Form->HorzSplit1->Proportion(), 1.0);
    Form->SetBounds(0, 0, 800, 600);
    Form->Item("ViewResults")->Click();
    PumpUntil([] { return false; }, 100);
    Check("shown again");
}

TEST_F(PaneTest, ButtonColumnTogglesFlipTheirSettingAndStayDownWithIt) {
    struct TCase {
        const char* Button;
        bool Second; // the second interface word
        uint32_t Mask;
    };
    const TCase Cases[] = {
        {"ViewLineNumbersBtn", false, 0x80}, {"OptionsWordWrapBtn", false, 0x2},
        {"ViewGutterBtn", false, 0x100},     {"ViewSymbolsButton", true, 0x8},
        {"ViewSplitViewBtn", false, 0x8000}, {"ViewResourceBtn", false, 0x10},
        {"ViewBrowserBtn", false, 0x100000}, {"WBHorzSplitBtn", true, 0x8000},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Button);
        uint32_t& Word = C.Second ? p->iface->flags2 : p->iface->flags;
        TSpeedButton* B = Form->Button(C.Button);
        ASSERT_NE(B, nullptr);
        for (int Round = 0; Round < 2; ++Round) {
            const bool Before = Word & C.Mask;
            B->Click();
            EXPECT_EQ((Word & C.Mask) != 0, !Before);
            EXPECT_EQ(B->Down(), !Before);
        }
    }
    // The horizontal split is offered with the split view only.
    EXPECT_FALSE(Form->Button("ViewHorzSplitBtn")->Enabled());
    Form->Button("ViewSplitViewBtn")->Click();
    EXPECT_TRUE(Form->Button("ViewHorzSplitBtn")->Enabled());
    for (int Round = 0; Round < 2; ++Round) {
        Form->Button("ViewHorzSplitBtn")->Click();
        EXPECT_EQ(Form->EditorSplitPanel->Style(), p->iface->flags & 0x400000
                                                       ? TNVSplitterStyle::nvstHorizontal
                                                       : TNVSplitterStyle::nvstVertical);
    }
    // Closing the browser pane from its own row.
    Form->Button("ViewBrowserBtn")->Click();
    ASSERT_LT(Form->WebSplitter->Proportion(), 1.0);
    Form->Button("WBCloseBtn")->Click();
    EXPECT_EQ(Form->WebSplitter->Proportion(), 1.0);
    EXPECT_FALSE(p->iface->flags & 0x100000);
}

// The split view as the user sizes it: the bar between the editor panes (one above the other, as
// at first) dragged with the mouse, the upper pane keeps its height when the window grows or
// shrinks, while the closed browser pane stays closed; turned off and on again, the split view comes
// back at the share it was given, which the settings keep with the other pane proportions.
TEST_F(PaneTest, SplitViewKeepsItsFirstPaneThroughResizesAndComesBackAtItsShare) {
    Restart(nullptr);
    SetForegroundWindow(Form->Handle());
    Form->Button("ViewSplitViewBtn")->Click();
    PumpUntil([this] { return Seen(Form->HSMemo2); });
    TNVSplitter* Split = Form->EditorSplitPanel;
    ASSERT_LT(Split->Proportion(), 1.0);
    ASSERT_TRUE(Seen(Form->HSMemo2));
    ASSERT_EQ(Split->Style(), TNVSplitterStyle::nvstHorizontal);
    EXPECT_EQ(Split->GetPaneStyle(1), TNVFrameStyle::nvfsHorzLine);
    Screenshot(*Form, "panes_split_view_opened");

    const int Dragged = Split->Position() - 120;
    const POINT Bar = Split->ClientToScreen(POINT{200, Split->Position() + Split->SplitterWidth() / 2});
    DragWithMouse(Bar, POINT{Bar.x, Bar.y - 120});
    ASSERT_EQ(Split->Position(), Dragged);
    EXPECT_EQ(Split->GetPane(0)->Height(), Dragged);
    const double Share = static_cast<double>(Dragged) / Split->Extent();
    EXPECT_NEAR(Split->Proportion(), Share, 1e-9);
    for (int Height : {860, 560}) {
        SCOPED_TRACE(Height);
        Form->SetBounds(0, 0, 900, Height);
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(Split->GetPane(0)->Height(), Dragged);
        const RECT Second = Split->GetPane(1)->BoundsRect();
        EXPECT_EQ(Second.top, Dragged + Split->SplitterWidth());
        EXPECT_EQ(Second.bottom, Split->ClientHeight());
        EXPECT_EQ(Form->WebSplitter->Proportion(), 1.0);
        EXPECT_FALSE(Seen(Form->WBPanel));
        const RECT Editor = Form->EditorPanel->BoundsRect(), Whole = Form->WebSplitter->ClientRect();
        EXPECT_TRUE(EqualRect(&Editor, &Whole)) << "the editor fills the place of the closed browser pane";
    }
    Screenshot(*Form, "panes_split_view_dragged");

    Form->Button("ViewSplitViewBtn")->Click();
    EXPECT_EQ(Split->Proportion(), 1.0);
    EXPECT_FALSE(Seen(Form->HSMemo2));
    EXPECT_EQ(Split->GetPane(0)->Height(), Split->ClientHeight());
    EXPECT_NEAR(p->iface->paneProportions[2], Share, 1e-6);
    Form->SetBounds(0, 0, 900, 700);
    Form->Button("ViewSplitViewBtn")->Click();
    PumpUntil([this] { return Seen(Form->HSMemo2); });
    EXPECT_NEAR(Split->Proportion(), Share, 1e-6);
    EXPECT_EQ(Split->GetPane(0)->Height(), Dragged) << "the window as high as when the bar was dropped";
}

// The stored view bits of the separators reach the option of both editor memos they name, as the
// layout is made at start and as View > Line Separators flips its bit; nothing else sets them.
TEST_F(PaneTest, EachStoredSeparatorBitReachesTheMemosOptionItNames) {
    constexpr uint32_t Lines = 1u << 28, Wrapped = 1u << 18;
    const struct {
        uint32_t Bits;
        TSeparatorOptions Want;
    } Cases[] = {{0, 0},
                 {Lines, moDrawLineSeparator},
                 {Wrapped, moWrappedLineSeparator},
                 {Lines | Wrapped, moDrawLineSeparator | moWrappedLineSeparator}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Bits);
        p->iface->flags = (p->iface->flags & ~(Lines | Wrapped)) | C.Bits;
        Form->ArrangePanels(0);
        for (THSMemo* M : {Form->HSMemo, Form->HSMemo2})
            EXPECT_EQ(M->LineSeparator().Options(), C.Want) << M->Name();
    }
    // The menu flips bit 28 and the memos follow at once, the wrapped lines' bit kept.
    p->iface->flags = (p->iface->flags & ~(Lines | Wrapped)) | Wrapped;
    Form->ArrangePanels(0);
    Form->Item("ViewLineSeparators")->Click();
    EXPECT_TRUE(p->iface->flags & Lines);
    EXPECT_TRUE(Form->Item("ViewLineSeparators")->Checked());
    for (THSMemo* M : {Form->HSMemo, Form->HSMemo2})
        EXPECT_EQ(M->LineSeparator().Options(), moDrawLineSeparator | moWrappedLineSeparator) << M->Name();
    Form->Item("ViewLineSeparators")->Click();
    for (THSMemo* M : {Form->HSMemo, Form->HSMemo2})
        EXPECT_EQ(M->LineSeparator().Options(), moWrappedLineSeparator) << M->Name();
}

// A tall editor pane made in a maximised window: restored to a smaller size, the window keeps the
// results pane and the bar above it inside, and the bar can be grabbed; maximised again, the
// editor pane has the height the user gave it. The window is never made lower than its panes need.
TEST_F(PaneTest, AShrunkWindowKeepsTheResultsPaneAndItsBarInside) {
    Restart([] { p->iface->flags |= 0x400; });
    Form->SetBounds(40, 40, 800, 520);
    PumpUntil([] { return false; }, 50);
    TNVSplitter* Split = Form->HorzSplit1;
    ASSERT_LT(Split->Proportion(), 1.0);
    SetForegroundWindow(Form->Handle());
    ShowWindow(Form->Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(Form->Handle()) && Split->Extent() > 600; }));
    PumpUntil([] { return false; }, 100);
    // The bar dragged down by the mouse until the results pane has its least height.
    const POINT Bar = Split->ClientToScreen(POINT{300, Split->Position() + Split->SplitterWidth() / 2});
    DragWithMouse(Bar, POINT{Bar.x, Bar.y + 2000});
    const int Tall = Split->Position();
    ASSERT_GT(Tall, 450) << "a tall editor pane";
    ASSERT_EQ(Split->GetPane(0)->Height(), Tall);

    auto Inside = [&](const char* When) {
        SCOPED_TRACE(When);
        const RECT Client = Split->ClientRect();
        const RECT Results = Split->GetPane(1)->BoundsRect();
        EXPECT_EQ(Results.bottom, Client.bottom);
        EXPECT_GE(Results.bottom - Results.top, 150 - Split->SplitterWidth())
            << "the results pane keeps its least height";
        EXPECT_EQ(Split->GetPane(0)->Height() + Split->SplitterWidth(), Results.top)
            << "the bar lies between";
    };
    ShowWindow(Form->Handle(), SW_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(Form->Handle()) && Split->Extent() < Tall; }));
    PumpUntil([] { return false; }, 100);
    Inside("restored");
    Screenshot(*Form, "panes_restored_after_a_tall_editor");

    ShowWindow(Form->Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(Form->Handle()) && Split->Extent() > Tall; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Split->GetPane(0)->Height(), Tall) << "the room back, the user's height comes back";

    // Restored again, the bar is grabbed where it shows and dragged up.
    ShowWindow(Form->Handle(), SW_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(Form->Handle()) && Split->Extent() < Tall; }));
    PumpUntil([] { return false; }, 100);
    const int Shown = Split->GetPane(0)->Height();
    const POINT Grab = Split->ClientToScreen(POINT{300, Shown + Split->SplitterWidth() / 2});
    DragWithMouse(Grab, POINT{Grab.x, Grab.y - 60});
    EXPECT_EQ(Split->GetPane(0)->Height(), Shown - 60);
    EXPECT_EQ(Split->Position(), Shown - 60);
    Inside("dragged up");

    // Sizing by its frame stops at the window's least size.
    MINMAXINFO Info{};
    SendMessageA(Form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&Info));
    EXPECT_GE(Info.ptMinTrackSize.y, 400);
    EXPECT_GE(Info.ptMinTrackSize.x, 400);
}

TEST_F(PaneTest, TabButtonsAndTheOpenListChooseDocuments) {
    std::vector<fileinfoclass*> Docs;
    for (const char* Name : {"a.html", "b.html", "c.html"}) {
        fileinfoclass* Doc = nullptr;
        ASSERT_EQ(Form->AddNewFileTab(nullptr, WriteFile(Name, "<p>x</p>\r\n").c_str(), 0, &Doc), 0);
        Docs.push_back(Doc);
    }
    Form->Button("FirstTabBtn")->Click();
    EXPECT_EQ(Form->GetCurrentFileInfo(), Docs[0]);
    Form->Button("LastTabBtn")->Click();
    EXPECT_EQ(Form->GetCurrentFileInfo(), Docs[2]);

    // Out of sight the list only notes that it is behind.
    EXPECT_EQ(Form->OpenedListView->Count(), 0);
    EXPECT_TRUE(Form->OpenedListStale);
    p->iface->flags |= 0x10;
    Form->ArrangePanels(0);
    Form->Show();
    Form->ResourcePageControl->SetActivePage(Form->OpenedTabSheet);
    Form->ResourcePageControlChange(nullptr);
    ASSERT_EQ(Form->OpenedListView->Count(), 3);
    const std::string Folder = fs::path(OutputDir()).string() + "\\";
    EXPECT_EQ(Form->OpenedListView->ItemText(1, 0), "b.html");
    EXPECT_EQ(Form->OpenedListView->ItemText(1, 1), Folder);
    EXPECT_GE(Form->OpenedListView->ItemImage(1), 0) << "the shell's picture of the file";
    EXPECT_EQ(Form->OpenedTabSheet->Caption(), "Open (3)");
    Screenshot(*Form, "panes_open_list");

    Form->OpenedListView->SetSelected(1);
    Form->OpenedListViewClick(Form->OpenedListView);
    EXPECT_EQ(Form->GetCurrentFileInfo(), Docs[1]);
    EXPECT_EQ(Form->TabControl1->TabIndex(), 1);
    // Closing a document takes its row away at once while the list shows.
    ASSERT_EQ(Form->CloseFileTab(Form->TabControl1, 0, 2), 0);
    ASSERT_EQ(Form->OpenedListView->Count(), 2);
    EXPECT_EQ(Form->OpenedListView->ItemText(0, 0), "b.html");
    Form->Hide();
}

TEST_F(PaneTest, GutterClickTogglesBookmarkTenAwayFromPictures) {
    Form->SetBounds(0, 0, 700, 500);
    Form->Show();
    TCustomMemoSource* S = Form->ActiveEditorSource();
    S->LoadFromString("one\ntwo\nthree\nfour\n");
    PumpUntil([&] { return IsWindowVisible(Form->HSMemo->Handle()) != 0; });
    ASSERT_GT(Form->HSMemo->GetRealGutterWidth(), 4);
    // A real click in the gutter beside the third line, twice.
    const int Y = Form->HSMemo->GetAveLineHeight() * 2 + Form->HSMemo->GetAveLineHeight() / 2;
    auto Click = [&] {
        SendMessageA(Form->HSMemo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, Y));
        SendMessageA(Form->HSMemo->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, Y));
    };
    Click();
    EXPECT_EQ(S->FGetBookmark(2), 10);
    Click();
    EXPECT_NE(S->FGetBookmark(2), 10) << "a second click takes it away";

    struct TCase {
        int32_t Image;
        TShiftState Shift;
        bool Toggles;
    };
    const TCase Cases[] = {{-1, ssLeft, true}, {0, ssLeft, true}, {3, ssLeft, false}, {-1, ssRight, false}};
    for (const TCase& C : Cases) {
        Form->HSMemoClickGutter(Form->HSMemo, 1, C.Image, C.Shift);
        EXPECT_EQ(S->FGetBookmark(1) == 10, C.Toggles) << C.Image << " " << int(C.Shift);
        if (S->FGetBookmark(1) == 10)
            S->ToggleBookMarkForLine(10, 1);
    }
    Form->Hide();
}

// The gutter numbers the lines a page has and no more: below a one-line page it shows nothing but
// its own colour, however many rows the window has.
TEST_F(PaneTest, TheGutterNumbersOnlyTheLinesThePageHas) {
    Form->SetBounds(0, 0, 700, 500);
    Form->Show();
    TCustomMemoSource* S = Form->ActiveEditorSource();
    S->LoadFromString("<p>one line</p>");
    THSMemo* Memo = Form->HSMemo;
    PumpUntil([&] { return IsWindowVisible(Memo->Handle()) != 0; });
    ASSERT_TRUE(Memo->HasOption(moLineNumbers));
    const int Gutter = Memo->GetRealGutterWidth(), Row = Memo->GetAveLineHeight();
    ASSERT_GT(Gutter, 8);
    RedrawWindow(Memo->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT Client;
    GetClientRect(Memo->Handle(), &Client);
    ASSERT_GT(Client.bottom, 5 * Row);
    HDC DC = GetDC(Memo->Handle());
    const COLORREF Back = GetPixel(DC, 1, Client.bottom - 2);
    // Ink of the first line's number; none in the rows below it (the gutter's two edge lines aside).
    auto InkIn = [&](int Top, int Bottom) {
        int Ink = 0;
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = 0; X < Gutter - 2; ++X)
                Ink += GetPixel(DC, X, Y) != Back;
        return Ink;
    };
    const int FirstRow = InkIn(0, Row), Below = InkIn(Row, Client.bottom);
    ReleaseDC(Memo->Handle(), DC);
    Screenshot(*Form, "gutter_one_line_page");
    EXPECT_GT(FirstRow, 0) << "the first line has no number";
    EXPECT_EQ(Below, 0) << "lines past the page's one line are numbered";
    Form->Hide();
}

TEST_F(PaneTest, MemoPopupOffersWhatTheMemoItOpensOnAllows) {
    Clipboard().SetAsText("clip");
    struct TCase {
        const char* Name;
        THSMemo* Memo;
        const char* Text;
        bool Select;
        bool Cut, Copy, Paste, SelectAll;
    };
    const TCase Cases[] = {
        {"scratch pad, selection", Form->ScratchPad1Memo, "notes\n", true, true, true, true, true},
        {"scratch pad, nothing chosen", Form->ScratchPad2Memo, "notes\n", false, false, false, true, true},
        {"read-only structure", Form->StructureMemo, nullptr, true, false, true, false, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TCustomMemoSource* S = C.Memo->GetSource();
        if (C.Text)
            S->LoadFromString(C.Text);
        if (C.Select)
            S->SelectAll();
        else
            S->ClearSelection();
        EXPECT_EQ(C.Memo->PopupMenu(), Form->GenericMemoPopup);
        Form->GenericMemoPopup->PopupComponent = C.Memo;
        Form->GenericMemoPopupPopup(Form->GenericMemoPopup);
        EXPECT_EQ(Form->Item("GenericMemoPopupCut")->Enabled(), C.Cut);
        EXPECT_EQ(Form->Item("GenericMemoPopupCopy")->Enabled(), C.Copy);
        EXPECT_EQ(Form->Item("GenericMemoPopupPaste")->Enabled(), C.Paste);
        EXPECT_EQ(Form->Item("GenericMemoPopupSelectAll")->Enabled(), C.SelectAll);
    }
}

int32_t ZELAPI StructureRows(int32_t, int32_t Id, int32_t Row) {
    // Row 1 points at line 3, character 2.
    return Row != 1 ? -1 : Id == ZELID_RESULT_STRUCTURELINE ? 3 : Id == ZELID_RESULT_STRUCTURECHAR ? 2 : -1;
}

TEST_F(PaneTest, StructureViewMovesTheEditorToWhereItsLinePoints) {
    auto Saved = Engine;
    Engine.ZELGetInteger2EZ = &StructureRows;
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    Form->ActiveEditorSource()->LoadFromString("first\nsecond\nthird line\nfourth\n");
    Doc->resultsHandle = 5;
    TCustomMemoSource* Structure = Form->StructureMemo2->GetSource();
    Structure->SetROnly(false);
    Structure->LoadFromString("html\n  body\n");
    Structure->SetROnly(true);
    Structure->JumpTo(0, 1);
    Form->StructureMemo2MouseUp(Form->StructureMemo2, TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(Form->ActiveEditorSource()->GetCurLine(), 2);
    EXPECT_EQ(Form->ActiveEditorSource()->GetCurChar(), 1);
    const int32_t Lit = FindTextStyle(Form->StructureMemo2, StructLineStyleName);
    ASSERT_GE(Lit, 0);
    EXPECT_EQ(Structure->GetLineTextStyle(1), Lit);
    EXPECT_EQ(Form->ActiveEditorSource()->GetLineTextStyle(2), 0) << "the editor's line only lights up";
    // A row that points nowhere leaves the editor where it is.
    Structure->JumpTo(0, 0);
    Form->StructureMemo2MouseUp(Form->StructureMemo2, TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(Form->ActiveEditorSource()->GetCurLine(), 2);
    EXPECT_EQ(Structure->GetLineTextStyle(1), 0);
    Doc->resultsHandle = -1;
    Engine = Saved;
}

// A made-up run's structure listing and tag counts, as the engine gives them: listing lines from
// 0, tag rows from 1.
const char* const kListing[] = {"<html> ", "| <body> ", "| </body> ", "</html> "};
struct TTagRow {
    const char* Name;
    int32_t Opened, Closed;
};
const TTagRow kTagRows[] = {{"html", 1, 1}, {"body", 1, 0}};
int32_t TagRowReads = 0, ListingReads = 0;
int32_t ZELAPI ListingCounts(int32_t, int32_t Id) {
    TagRowReads += Id == 6006;
    return Id == 6004 ? 4 : Id == 6006 ? 2 : 0;
}
const char* ZELAPI ListingLines(int32_t, int32_t Id, int32_t I) {
    ListingReads += Id == 12002;
    if (Id == 12002)
        return I >= 0 && I < 4 ? kListing[I] : nullptr;
    return Id == 12003 && I >= 1 && I <= 2 ? kTagRows[I - 1].Name : nullptr;
}
int32_t ZELAPI TagCounts(int32_t, int32_t Id, int32_t Row) {
    if (Row < 1 || Row > 2)
        return -1;
    return Id == 15006 ? kTagRows[Row - 1].Opened : Id == 15007 ? kTagRows[Row - 1].Closed : 0;
}

TEST_F(PaneTest, StructureViewsShowTheLastValidationsListingAndTagCounts) {
    auto Saved = Engine;
    Engine.ZELGetIntegerEZ = &ListingCounts;
    Engine.ZELGetString2 = &ListingLines;
    Engine.ZELGetInteger2EZ = &TagCounts;
    Form->SetBounds(0, 0, 900, 700);
    Form->Show();
    PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; });
    p->iface->flags |= 0x400;
    Form->ArrangePanels(0);
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    ASSERT_NE(Doc, nullptr);
    Form->ActiveEditorSource()->LoadFromString("<html><body></body></html>\n");
    auto Rows = [&] {
        std::vector<std::string> R;
        for (int I = 0; I < Form->TagCountListView->Count(); ++I)
            R.push_back(Form->TagCountListView->ItemText(I, 0) + " " +
                        Form->TagCountListView->ItemText(I, 1) + " " +
                        Form->TagCountListView->ItemText(I, 2));
        return R;
    };
    auto ShowListing = [](THSMemo* M) {
        ASSERT_NE(M->GetSource(), nullptr);
        EXPECT_EQ(M->GetSource()->Lines().Count(), 4) << M->Name();
        EXPECT_EQ(M->GetSource()->Lines()[1], "| <body> ") << M->Name();
    };
    // Validated while neither Structure sheet is chosen: the listing and the counts wait, and the
    // memos keep the hint.
    TagRowReads = ListingReads = 0;
    ASSERT_EQ(Doc->SetResultsHandle(7, 1), 0);
    Form->RefreshResults(Doc, 0);
    for (THSMemo* M : {Form->StructureMemo, Form->StructureMemo2})
        EXPECT_EQ(M->GetSource(), p->vol->structureSource) << M->Name();
    EXPECT_EQ(ListingReads, 0);
    EXPECT_EQ(TagRowReads, 0);
    EXPECT_FALSE(Form->StructurePanel->Visible());
    Form->StructureSheet->SetTabVisible(true);
    Form->ResultsPageControl->SetActivePage(Form->StructureSheet);
    Form->ResultsPageControlChange(nullptr);
    for (THSMemo* M : {Form->StructureMemo, Form->StructureMemo2})
        ShowListing(M);
    EXPECT_EQ(ListingReads, 4);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"html 1 1", "body 1 0"}));
    // Another look at the same results reads nothing again.
    Form->ResultsPageControlChange(nullptr);
    EXPECT_EQ(TagRowReads, 1);
    EXPECT_EQ(ListingReads, 4);
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(Seen(Form->StructureMemo));
    EXPECT_FALSE(Seen(Form->StructurePanel));
    Screenshot(*Form, "panes_structure_validated");
    Form->Hide();
    // Results cleared: the hint comes back in both memos and the counts go.
    Doc->ClearResults(1 | 8);
    Form->RefreshResults(Doc, 0);
    for (THSMemo* M : {Form->StructureMemo, Form->StructureMemo2})
        EXPECT_EQ(M->GetSource(), p->vol->structureSource) << M->Name();
    EXPECT_TRUE(Form->StructurePanel->Visible());
    EXPECT_TRUE(Rows().empty());
    // The hint's words wrap at the resource window's narrow sheet; the listing keeps its lines.
    EXPECT_TRUE(Form->StructureMemo2->WordWrap());
    // Validated again with only the resource window's Structure sheet chosen: its memo shows the
    // new listing.
    Form->ResultsPageControl->SetActivePage(Form->MessagesSheet);
    Form->ResourcePageControl->SetActivePage(Form->Structure2Sheet);
    ListingReads = 0;
    ASSERT_EQ(Doc->SetResultsHandle(8, 1), 0);
    Form->RefreshResults(Doc, 0);
    ShowListing(Form->StructureMemo2);
    EXPECT_FALSE(Form->StructureMemo2->WordWrap());
    EXPECT_EQ(ListingReads, 4);
    Form->ResourcePageControl->SetActivePage(Form->ShellTabSheet);
    Doc->ClearResults(1 | 8);
    Engine = Saved;
}

TEST_F(PaneTest, ShellListRefreshAndNewFolderWorkOnTheShownFolder) {
    p->iface->flags |= 0x10;
    Form->ArrangePanels(0);
    Form->Show();
    const std::string Folder = OutputDir();
    WriteFile("first.html", "<p>1</p>");
    Form->ShellTree->SetSelectedPathName(Folder);
    ASSERT_TRUE(PumpUntil([&] { return Form->ShellList->FindCaption("first.html") >= 0; }));
    // Written behind the list's back (the change thread is not waited for): a refresh shows it.
    WriteFile("second.html", "<p>2</p>");
    Form->ShellListRefreshClick(nullptr);
    EXPECT_GE(Form->ShellList->FindCaption("second.html"), 0);
    WriteFile("third.html", "<p>3</p>");
    Form->Item("ViewRefreshResourceWindow")->Click();
    EXPECT_GE(Form->ShellList->FindCaption("third.html"), 0);
    EXPECT_EQ(Form->ShellList->PopupMenu(), Form->ShellListPopupMenu);
    Form->ShellListNewFolderClick(nullptr);
    bool Made = false;
    for (const auto& Entry : fs::directory_iterator(Folder))
        Made = Made || Entry.is_directory();
    EXPECT_TRUE(Made) << "a new folder in " << Folder;
    PostKey(Form->ShellList->Handle(), VK_ESCAPE);
    Form->Hide();
}

TEST_F(PaneTest, ADoubleClickInTheFileListOpensEverySelectedFile) {
    p->iface->flags |= 0x10;
    Form->ArrangePanels(0);
    Form->Show();
    const std::string Folder = OutputDir();
    WriteFile("one.html", "<p>1</p>");
    WriteFile("two.html", "<p>2</p>");
    WriteFile("three.html", "<p>3</p>");
    WriteFile("inner\\four.html", "<p>4</p>");
    Form->ShellTree->SetSelectedPathName(Folder);
    TNVShellList* List = Form->ShellList;
    ASSERT_TRUE(PumpUntil([&] { return List->FindCaption("three.html") >= 0; }));
    EXPECT_EQ(List->ViewStyle(), TNVViewStyle::vsReport);
    EXPECT_TRUE(List->MultiSelect());

    // The user clicks "one", then Ctrl-clicks the folder and "three".
    auto ItemCentre = [&](const std::string& Caption) {
        RECT R{LVIR_LABEL, 0, 0, 0};
        const int I = List->FindCaption(Caption);
        SendMessageA(List->Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(I), FALSE);
        SendMessageA(List->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&R));
        return POINT{R.left + 4, (R.top + R.bottom) / 2};
    };
    auto Click = [&](const std::string& Caption, bool Ctrl) {
        const POINT At = List->ClientToScreen(ItemCentre(Caption));
        SetCursorPos(At.x, At.y);
        std::vector<INPUT> In;
        if (Ctrl)
            AppendKeyInput(In, VK_CONTROL, false);
        for (DWORD Flag : {DWORD(MOUSEEVENTF_LEFTDOWN), DWORD(MOUSEEVENTF_LEFTUP)}) {
            INPUT M{};
            M.type = INPUT_MOUSE;
            M.mi.dwFlags = Flag;
            In.push_back(M);
        }
        if (Ctrl)
            AppendKeyInput(In, VK_CONTROL, true);
        ASSERT_TRUE(Queue(In));
        // Beyond the double-click time, so that two clicks stay two clicks.
        PumpUntil([] { return false; }, static_cast<int>(GetDoubleClickTime()) + 100);
    };
    SetForegroundWindow(Form->Handle());
    Click("one.html", false);
    Click("inner", true);
    Click("three.html", true);
    std::string Chosen;
    for (int I : List->SelectedIndexes())
        Chosen += List->ItemCaption(I) + " ";
    ASSERT_EQ(List->SelectedIndexes().size(), 3u) << Chosen;
    // The second press of a double click, as the platform reports it to the list.
    const POINT At = ItemCentre("three.html");
    SendMessageA(List->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(At.x, At.y));
    SendMessageA(List->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(At.x, At.y));
    PumpUntil([&] { return TabTexts().size() >= 3; }, 2000);
    const std::vector<std::string> Tabs = TabTexts();
    auto Has = [&](const std::string& Name) {
        return std::any_of(Tabs.begin(), Tabs.end(),
                           [&](const std::string& T) { return T.find(Name) != std::string::npos; });
    };
    EXPECT_TRUE(Has("one.html") && Has("three.html")) << "both files open, each in a tab";
    EXPECT_FALSE(Has("two.html")) << "a file not selected stays closed";
    EXPECT_EQ(List->Folder().GetPathName(), Folder) << "the list did not move into the selected folder";
    Screenshot(*Form, "file_list_multiple_selection");
    Form->Hide();
}

TEST_F(MainWindowTest, EveryMenuHintNamesAMenuItem) {
    int Tags = 0;
    for (const auto& [Name, Hint] : MenuHints()) {
        TMenuItem* I = Form->Item(Name);
        ASSERT_NE(I, nullptr) << Name;
        EXPECT_EQ(I->Hint(), Hint) << Name;
        Tags +=
            std::string(Name).rfind("Tags", 0) == 0 || std::string(Name).rfind("OptionsTagInserter", 0) == 0;
    }
    EXPECT_EQ(Tags, 77);
    EXPECT_EQ(
        Form->Item("TagsMetaRSACiRating")->Hint(),
        "Content rating metainformation. Used to rate a document's content (see http://www.icra.org/).");
    // The text formatting commands the hints name put their tags around the selection.
    Form->ActiveEditorSource()->LoadFromString("word");
    Form->ActiveEditorSource()->SelectAll();
    Form->Item("TagsTextSTRONG")->Click();
    EXPECT_EQ(Form->ActiveEditorSource()->Lines().Text(), "<strong>word</strong>");
}

} // namespace

// The folder tree follows every fixed drive with all its folders below, Z: too, whatever the
// drive holds; the file filter chosen is kept.
TEST_F(MainWindowTest, TheResourceWindowWatchesEveryDriveWithItsSubtreeAndKeepsItsFilter) {
    EXPECT_EQ(Form->ShellTree->ShellList(), Form->ShellList);
    EXPECT_EQ(Form->ShellTree->Options(), NVShellTreeDefaultOptions);
    EXPECT_NE(Form->ShellTree->Options() & nvstoDynamicRefresh, 0);
    // The drives are watched once the tree is first filled, after its window is made.
    (void)Form->ShellTree->Handle();
    ASSERT_TRUE(PumpUntil([&] { return Form->ShellTree->ChangeThread() != nullptr; }));
    std::set<std::string> Watched;
    for (const TChangeHandlerThread::TWatch& W : Form->ShellTree->ChangeThread()->Watches()) {
        EXPECT_TRUE(W.Subtree) << W.Path;
        Watched.insert(W.Path);
    }
    if (GetDriveTypeA("Z:\\") == DRIVE_FIXED) {
        EXPECT_EQ(Watched.count("Z:\\"), 1u);
    }
    ASSERT_GT(Form->ShellListFileFilterCombo->Items().Count(), 0);
    int Html = -1;
    for (int I = 0; I < Form->ShellListFileFilterCombo->Items().Count(); ++I)
        if (Form->ShellListFileFilterCombo->Items().Strings(I).find("*.htm") != std::string::npos && Html < 0)
            Html = I;
    ASSERT_GE(Html, 0);
    Form->ShellListFileFilterCombo->SetItemIndex(Html);
    Form->ShellListFileFilterCombo->OnChange(Form->ShellListFileFilterCombo);
    EXPECT_NE(Form->ShellList->FileFilter().find("*.htm"), std::string::npos)
        << Form->ShellList->FileFilter() << " from " << Form->ShellListFileFilterCombo->Items().Strings(Html)
        << " at " << Form->ShellListFileFilterCombo->ItemIndex() << " of " << Html;
    EXPECT_EQ(Form->ShellList->FileFilter().find('('), std::string::npos);
    EXPECT_EQ(p->iface->shellFilterIndex, Html);
    // The next entry chosen with the keyboard is the one kept.
    ASSERT_LT(Html + 1, Form->ShellListFileFilterCombo->Items().Count());
    HWND Combo = Form->ShellListFileFilterCombo->Handle();
    SetFocus(Combo);
    SendMessageA(Combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(Combo, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(Form->ShellListFileFilterCombo->ItemIndex(), Html + 1);
    EXPECT_EQ(p->iface->shellFilterIndex, Html + 1);
}

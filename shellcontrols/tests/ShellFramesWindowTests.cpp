#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestSupport.h"
#include "framework/core/ObjectText.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/ShellFrames.h"
#include "shellcontrols/ShellSplitter.h"

namespace {

class FramesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(60, 60, 700, 500);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    // The bands between the window's edges and its client area.
    static RECT Bands(HWND Wnd) {
        RECT W, C;
        GetWindowRect(Wnd, &W);
        GetClientRect(Wnd, &C);
        MapWindowPoints(Wnd, nullptr, reinterpret_cast<POINT*>(&C), 2);
        return RECT{C.left - W.left, C.top - W.top, W.right - C.right, W.bottom - C.bottom};
    }
    TForm* Form = nullptr;
};

int LineHeight(TFont& Font) {
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font.Handle());
    SIZE S{};
    GetTextExtentPoint32A(DC, "0", 1, &S);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    return S.cy;
}

} // namespace

TEST(ShellFrames, AdjustRectForFrame) {
    struct {
        TNVFrameStyle Style;
        RECT Expected;
    } Cases[] = {
        {TNVFrameStyle::nvfsNone, {0, 0, 100, 20}},     {TNVFrameStyle::nvfsGroup, {0, 0, 100, 20}},
        {TNVFrameStyle::nvfsLowered, {2, 2, 98, 18}},   {TNVFrameStyle::nvfsRaised, {2, 2, 98, 18}},
        {TNVFrameStyle::nvfsDint, {1, 1, 99, 19}},      {TNVFrameStyle::nvfsSingle, {1, 1, 99, 19}},
        {TNVFrameStyle::nvfsHorzLine, {0, 2, 100, 20}}, {TNVFrameStyle::nvfsHorzEdge, {0, 2, 100, 18}},
        {TNVFrameStyle::nvfsVertLine, {2, 0, 100, 20}}, {TNVFrameStyle::nvfsVertEdge, {2, 0, 98, 20}},
    };
    for (const auto& C : Cases) {
        RECT R = AdjustRectForFrame(C.Style, RECT{0, 0, 100, 20});
        EXPECT_TRUE(EqualRect(&R, &C.Expected)) << static_cast<int>(C.Style);
    }
}

TEST_F(FramesTest, GroupPanelKeepsItsFrameOutsideTheChildren) {
    auto* Group = new TNVGroup(Form);
    Group->SetParent(Form);
    Group->SetBounds(10, 10, 200, 120);
    auto* Child = new TButton(Form);
    Child->SetParent(Group);
    Child->SetAlign(TAlign::alClient);
    Application->ProcessMessages();

    RECT B = Bands(Group->Handle());
    EXPECT_EQ(B.left, 2);
    EXPECT_EQ(B.top, 2);
    EXPECT_EQ(B.right, 2);
    EXPECT_EQ(B.bottom, 2);

    Group->SetCaption("Files");
    Application->ProcessMessages();
    B = Bands(Group->Handle());
    EXPECT_EQ(B.top, LineHeight(Group->Font()));
    EXPECT_EQ(B.left, 2);

    Group->SetFrameStyle(TNVFrameStyle::nvfsNone);
    Application->ProcessMessages();
    B = Bands(Group->Handle());
    EXPECT_EQ(B.top + B.left + B.right + B.bottom, 0);
    EXPECT_EQ(Child->Width(), 200);

    Group->SetEnabled(false);
    EXPECT_FALSE(Child->Enabled());
    Group->SetEnabled(true);
    EXPECT_TRUE(Child->Enabled());
}

// OnPaint draws over the frame and the caption on the control's own canvas, for the window-less
// frame and for the group panel alike; the event's former name is the same event.
TEST_F(FramesTest, OnPaintDrawsOverTheFrameOnTheControlsCanvas) {
    auto* Frame = new TNVFrame(Form);
    Frame->SetParent(Form);
    Frame->SetBounds(10, 10, 120, 60);
    Frame->SetCaption("Files");
    auto* Group = new TNVGroup(Form);
    Group->SetParent(Form);
    Group->SetBounds(150, 10, 120, 60);
    Group->SetFrameStyle(TNVFrameStyle::nvfsLowered);
    Group->SetCaption("Pages");
    std::vector<TObject*> Painted;
    auto Mark = [&Painted](TObject* Sender, TCanvas& C) {
        Painted.push_back(Sender);
        C.Brush().SetStyle(TBrushStyle::bsSolid);
        C.Brush().SetColor(clRed);
        C.FillRect(RECT{4, 4, 14, 14});
    };
    Frame->OnPaint = Mark;
    Group->OnPaintFrame = Mark;
    EXPECT_TRUE(Group->OnPaint) << "the former name sets the same event";
    for (const char* Class : {"TNVFrame", "TNVGroup"}) {
        TObject* Obj = std::string(Class) == "TNVFrame" ? static_cast<TObject*>(Frame) : Group;
        const TPropInfo* Info = GetPropInfo(Obj, "OnPaint");
        ASSERT_NE(Info, nullptr) << Class;
        EXPECT_EQ(Info->Kind, tkMethod) << Class;
    }
    Form->Repaint();
    Application->ProcessMessages();
    EXPECT_NE(std::find(Painted.begin(), Painted.end(), Frame), Painted.end());
    EXPECT_NE(std::find(Painted.begin(), Painted.end(), Group), Painted.end());
    auto PixelAt = [](HWND Wnd, int X, int Y) {
        HDC DC = GetDC(Wnd);
        const COLORREF C = GetPixel(DC, X, Y);
        ReleaseDC(Wnd, DC);
        return C;
    };
    EXPECT_EQ(PixelAt(Form->Handle(), 10 + 8, 10 + 8), RGB(255, 0, 0)) << "over the frame's own drawing";
    EXPECT_EQ(PixelAt(Group->Handle(), 8, 8), RGB(255, 0, 0));
    EXPECT_NE(PixelAt(Form->Handle(), 10 + 60, 10 + 50), RGB(255, 0, 0)) << "only where the handler drew";
}

TEST_F(FramesTest, SplitterPositionIsClampedByThePanes) {
    auto* S = new TNVSplitter(Form);
    S->SetParent(Form);
    S->SetBounds(0, 0, 600, 300);
    // Made in code: no panes yet, so pane settings and layout do nothing.
    S->SetPaneMinSize(0, 100);
    EXPECT_EQ(S->GetPaneMinSize(0), 0);
    S->CreatePanes();
    ASSERT_NE(S->GetPane(1), nullptr);
    int Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };

    struct {
        int Min0, Min1, Set, Expected;
    } Cases[] = {{100, 50, 20, 100},
                 {100, 50, 580, 550},
                 {100, 50, 300, 300},
                 {400, 400, 0, 400},
                 {400, 400, 599, 200}};
    for (const auto& C : Cases) {
        S->SetPaneMinSize(0, C.Min0);
        S->SetPaneMinSize(1, C.Min1);
        S->SetPosition(C.Set);
        EXPECT_EQ(S->Position(), C.Expected) << C.Set;
    }
    S->SetPaneMinSize(0, 20);
    S->SetPaneMinSize(1, 20);
    S->SetPosition(250);
    Changes = 0;
    S->SetPosition(250);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(S->GetPane(0)->Width(), 250);
    EXPECT_EQ(S->GetPane(1)->Left(), 253);
    EXPECT_EQ(S->GetPane(1)->Width(), S->ClientWidth() - 253);
}

// One pane at a time is the active one; the splitter lists its two panes as its children.
TEST_F(FramesTest, SplitterActivePaneAndChildren) {
    auto* S = new TNVSplitter(Form);
    S->SetParent(Form);
    S->SetBounds(0, 0, 600, 300);
    std::vector<TComponent*> Children;
    S->GetChildren([&](TComponent* C) { Children.push_back(C); });
    EXPECT_TRUE(Children.empty());
    S->SetActivePane(0); // no panes yet: nothing to mark
    S->CreatePanes();
    S->GetChildren([&](TComponent* C) { Children.push_back(C); });
    EXPECT_EQ(Children, (std::vector<TComponent*>{S->GetPane(0), S->GetPane(1)}));
    const struct {
        int Index;
        bool Active0, Active1;
    } Cases[] = {{0, true, false}, {1, false, true}, {1, false, true}, {5, false, true}, {0, true, false}};
    for (const auto& C : Cases) {
        S->SetActivePane(C.Index);
        EXPECT_EQ(S->GetPane(0)->Active(), C.Active0) << C.Index;
        EXPECT_EQ(S->GetPane(1)->Active(), C.Active1) << C.Index;
    }
}

TEST_F(FramesTest, SplitterResizesInProportionOrKeepsItsPixels) {
    auto* P = new TNVSplitter(Form);
    P->SetParent(Form);
    P->CreatePanes();
    P->SetBounds(0, 0, 200, 100);
    P->SetPosition(50);
    P->SetWidth(400);
    EXPECT_EQ(P->Position(), 100);

    auto* K = new TNVSplitter(Form);
    K->SetParent(Form);
    K->CreatePanes();
    K->SetProportional(false);
    K->SetBounds(0, 120, 200, 100);
    K->SetPosition(50);
    K->SetWidth(400);
    EXPECT_EQ(K->Position(), 50);

    // Given a share while it had no room, one that keeps its pixels takes the share once it has room.
    auto* Z = new TNVSplitter(Form);
    Z->SetParent(Form);
    Z->CreatePanes();
    Z->SetProportional(false);
    Z->SetBounds(0, 240, 0, 100);
    Z->SetProportion(0.3);
    Z->SetWidth(600);
    EXPECT_EQ(Z->Position(), 180);
    Z->SetWidth(700);
    EXPECT_EQ(Z->Position(), 180);

    auto* H = new TNVSplitter(Form);
    H->SetParent(Form);
    H->CreatePanes();
    H->SetStyle(TNVSplitterStyle::nvstHorizontal);
    H->SetBounds(300, 0, 100, 301);
    H->SetProportion(0.5);
    EXPECT_EQ(H->Position(), 150); // 150.5 goes to the even neighbour
    EXPECT_EQ(H->GetPane(0)->Height(), 150);
}

TEST_F(FramesTest, DraggingTheBarMovesItOnceInOutlineMode) {
    auto* S = new TNVSplitter(Form);
    S->SetParent(Form);
    S->SetBounds(0, 0, 600, 300);
    S->CreatePanes();
    S->SetFullDragMode(TNVFullDragMode::nvfdOff);
    S->SetPosition(200);
    Application->ProcessMessages();
    int Changes = 0, Dropped = -1;
    S->OnChange = [&](TObject*) { ++Changes; };
    S->OnSplitterDrop = [&](TObject*, int Pos) { Dropped = Pos; };
    HWND W = S->Handle();
    auto At = [](int X, int Y) { return static_cast<LPARAM>(MAKELONG(X, Y)); };

    SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, At(201, 50));
    EXPECT_TRUE(S->Dragging());
    SendMessageA(W, WM_MOUSEMOVE, MK_LBUTTON, At(301, 60));
    EXPECT_EQ(S->Position(), 200);                 // the outline moves, not the panes
    SendMessageA(W, WM_RBUTTONUP, 0, At(301, 60)); // another button's release does nothing
    EXPECT_TRUE(S->Dragging());
    SendMessageA(W, WM_LBUTTONUP, 0, At(351, 60));
    EXPECT_FALSE(S->Dragging());
    EXPECT_EQ(S->Position(), 350);
    EXPECT_EQ(Dropped, 350);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(S->GetPane(0)->Width(), 350);

    // A second button during a drag ends it with the panes unchanged.
    SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, At(351, 50));
    SendMessageA(W, WM_MOUSEMOVE, MK_LBUTTON, At(100, 50));
    SendMessageA(W, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(100, 50));
    EXPECT_FALSE(S->Dragging());
    EXPECT_EQ(S->Position(), 350);
    EXPECT_EQ(Changes, 1);
}

// A proportion of 1.0 collapses the second pane through every resize, whether the splitter keeps its
// share or its pixels, until a position opens it again; a first pane closed to nothing with no bar
// to drag it open is hidden; and the panes are laid out before the splitter has a window, so that a
// hidden pane never gets windows made for its controls.
TEST_F(FramesTest, SplitterKeepsACollapsedPaneHiddenAtEverySize) {
    for (bool Proportional : {true, false}) {
        SCOPED_TRACE(Proportional ? "proportional" : "keeping its pixels");
        auto* S = new TNVSplitter(Form);
        S->SetStyle(TNVSplitterStyle::nvstHorizontal);
        S->SetProportional(Proportional);
        S->CreatePanes();
        S->SetPaneMinSize(1, 0);
        S->SetBounds(0, 0, 300, 400);
        S->SetProportion(1.0);
        ASSERT_FALSE(S->HandleAllocated());
        EXPECT_FALSE(S->GetPane(1)->Visible());
        EXPECT_EQ(S->GetPane(0)->Height(), 400);
        S->SetParent(Form);
        for (int Height : {250, 460}) {
            S->SetBounds(0, 0, 300, Height);
            EXPECT_EQ(S->Proportion(), 1.0) << Height;
            EXPECT_EQ(S->Position(), Height);
            EXPECT_EQ(S->GetPane(0)->Height(), Height);
            EXPECT_FALSE(S->GetPane(1)->Visible());
            EXPECT_FALSE(IsWindowVisible(S->GetPane(1)->Handle()));
        }
        S->SetPosition(300);
        EXPECT_LT(S->Proportion(), 1.0);
        EXPECT_TRUE(S->GetPane(1)->Visible());
        EXPECT_EQ(S->GetPane(0)->Height(), 300);
        EXPECT_EQ(S->GetPane(1)->Top(), 303);
        EXPECT_EQ(S->GetPane(1)->Height(), 157);

        S->SetPaneMinSize(0, 0);
        S->SetSplitterWidth(0);
        S->SetPosition(0);
        EXPECT_FALSE(S->GetPane(0)->Visible()) << "closed, with no bar to open it";
        EXPECT_EQ(S->GetPane(1)->Height(), 460);
        S->SetSplitterWidth(3);
        EXPECT_TRUE(S->GetPane(0)->Visible()) << "a bar to drag it open";
        delete S;
    }
}

// The splitter's settings are published: the panes' values by name through the splitter (reads
// give the pane's value, writes reach the pane, both nothing without panes), and its own values
// streamed to the text form and back, the panes' values left to the panes.
TEST_F(FramesTest, SplitterPublishesItsAndItsPanesSettings) {
    auto* S = new TNVSplitter(Form);
    S->SetParent(Form);
    S->SetBounds(0, 0, 600, 300);
    S->CreatePanes();
    TNVSplitter Bare(nullptr);
    Bare.SetName("Split");
    const struct {
        TNVSplitter* Splitter;
        const char* Name;
        const char* Value;
    } Cases[] = {
        {S, "Pane1Color", "clWindow"},
        {S, "Pane2Color", "clRed"},
        {S, "Pane1FrameStyle", "nvfsRaised"},
        {S, "Pane2FrameStyle", "nvfsNone"},
        {S, "Pane1MinSize", "40"},
        {S, "Pane2MinSize", "60"},
        {&Bare, "Style", "nvstHorizontal"},
        {&Bare, "SplitterWidth", "5"},
        {&Bare, "FullDragMode", "nvfdOn"},
        {&Bare, "Proportional", "False"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPropInfo* Info = GetPropInfo(C.Splitter, C.Name);
        ASSERT_NE(Info, nullptr);
        SetPropValueText(C.Splitter, Info, C.Value);
        EXPECT_EQ(GetPropValueText(C.Splitter, Info), C.Value);
    }
    EXPECT_EQ(S->GetPane(0)->Color(), clWindow);
    EXPECT_EQ(S->GetPaneStyle(1), TNVFrameStyle::nvfsNone);
    EXPECT_EQ(S->GetPane(1)->MinSize(), 60);
    EXPECT_EQ(GetPropValueText(&Bare, GetPropInfo(&Bare, "Pane1Color")), "clBtnFace");
    SetPropValueText(&Bare, GetPropInfo(&Bare, "Pane1MinSize"), "90");
    EXPECT_EQ(Bare.GetPaneMinSize(0), 0);

    const std::string Stored = ObjectToText(&Bare);
    EXPECT_NE(Stored.find("SplitterWidth = 5"), std::string::npos) << Stored;
    EXPECT_EQ(Stored.find("Pane1"), std::string::npos) << "each pane stores its own";
    TNVSplitter Copy(nullptr);
    ObjectFromText(Stored, &Copy);
    EXPECT_EQ(Copy.Style(), TNVSplitterStyle::nvstHorizontal);
    EXPECT_EQ(Copy.SplitterWidth(), 5);
    EXPECT_EQ(Copy.FullDragMode(), TNVFullDragMode::nvfdOn);
    EXPECT_FALSE(Copy.Proportional());
    EXPECT_EQ(ObjectToText(&Copy), Stored);
}

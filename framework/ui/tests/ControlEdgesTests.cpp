// The events and properties every control publishes, fired by real input, and what keeps a
// control's edges: its anchors to its parent and its border band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "framework/core/ObjectText.h"
#include "framework/core/tests/PublishedChecks.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

namespace {

class ControlEdgesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(40, 40, 420, 300);
        Form->SetCaption("Edges");
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    TForm* Form = nullptr;
};

// Every windowed control of the framework and of the families above it takes these from the
// framework's own tables; the properties stream with their defaults left out.
TEST_F(ControlEdgesTest, TheFrameworksEventsAndPropertiesArePublishedOnceForEveryControl) {
    const char* const Events[] = {"OnMouseDown", "OnMouseUp", "OnMouseMove", "OnKeyDown",  "OnKeyUp",
                                  "OnKeyPress",  "OnEnter",   "OnExit",      "OnDragDrop", "OnDragOver"};
    for (TClass C : {TEdit::StaticClass(), TPanel::StaticClass(), TComboBox::StaticClass()}) {
        SCOPED_TRACE(C->ClassName());
        for (const char* Name : Events) {
            const TPropInfo* Info = C->FindProperty(Name);
            ASSERT_NE(Info, nullptr) << Name;
            EXPECT_EQ(Info->Kind, tkMethod) << Name;
        }
        for (const char* Name : {"PopupMenu", "Cursor", "Anchors", "DragCursor", "BorderWidth"})
            EXPECT_NE(C->FindProperty(Name), nullptr) << Name;
    }
    // Declared once: by the control and the windowed control, not again below them.
    for (TClass C : {TEdit::StaticClass(), TPanel::StaticClass()})
        for (TClass Own = C; Own != TWinControl::StaticClass(); Own = Own->ClassParent())
            for (const TPropInfo& P : Own->OwnProperties())
                for (const char* Name : {"OnMouseDown", "OnKeyPress", "Cursor", "Anchors", "BorderWidth"})
                    EXPECT_NE(P.Name, Name) << Own->ClassName();

    auto* Edit = new TEdit(Form);
    ExpectPublishedTable(*Edit, {{"Anchors", "[akLeft,akTop]", "[akTop,akRight,akBottom]"},
                                 {"Cursor", "crDefault", "crHandPoint"},
                                 {"DragCursor", "crDrag", "crNoDrop"},
                                 {"BorderWidth", "0", "3"}});
    auto* Menu = new TPopupMenu(Form);
    Menu->SetName("EditMenu");
    SetObjectProp(Edit, GetPropInfo(Edit, "PopupMenu"), Menu);
    EXPECT_EQ(Edit->PopupMenu(), Menu);
}

// A person's mouse and keys reach the events through the platform's input.
TEST_F(ControlEdgesTest, RealMouseAndKeysReachTheEvents) {
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(10, 10, 200, 100);
    auto* First = new TEdit(Form);
    First->SetParent(Form);
    First->SetBounds(10, 130, 150, 24);
    auto* Second = new TEdit(Form);
    Second->SetParent(Form);
    Second->SetBounds(10, 170, 150, 24);
    Form->Show();
    Application->ProcessMessages();

    std::vector<std::string> Seen;
    Panel->OnMouseDown = [&](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
        Seen.push_back((S == Panel ? "down " : "down? ") + std::to_string(int(B)) + " " + std::to_string(X) +
                       "," + std::to_string(Y));
    };
    Panel->OnMouseUp = [&](TObject*, TMouseButton B, TShiftState, int X, int Y) {
        Seen.push_back("up " + std::to_string(int(B)) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    std::string Moved;
    Panel->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) {
        Moved = std::to_string(X) + "," + std::to_string(Y);
    };
    MouseAt(Panel, 30, 40);
    EXPECT_EQ(Moved, "30,40");
    MouseAt(Panel, 30, 40, MOUSEEVENTF_LEFTDOWN);
    MouseAt(Panel, 30, 40, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 0 30,40", "up 0 30,40"}));

    Second->SetFocus();
    PumpUntil([&] { return Second->Focused(); });
    Seen.clear();
    First->OnEnter = [&](TObject* S) { Seen.push_back(S == First ? "enter first" : "enter?"); };
    First->OnExit = [&](TObject* S) { Seen.push_back(S == First ? "exit first" : "exit?"); };
    Second->OnEnter = [&](TObject*) { Seen.push_back("enter second"); };
    First->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        Seen.push_back("keydown " + std::to_string(Key));
    };
    First->OnKeyUp = [&](TObject*, WORD& Key, TShiftState) {
        Seen.push_back("keyup " + std::to_string(Key));
    };
    First->OnKeyPress = [&](TObject*, char& Key) {
        Seen.push_back(std::string("press ") + Key);
        if (Key == 'b')
            Key = 0; // used up: it never reaches the box
    };
    First->SetFocus();
    PumpUntil([&] { return First->Focused(); });
    PostKey(First->Handle(), VK_F5);
    PostChars(First->Handle(), "ab");
    PumpUntil([&] { return First->Text() == "a"; }, 500);
    Second->SetFocus();
    PumpUntil([&] { return Second->Focused(); });
    EXPECT_EQ(Seen, (std::vector<std::string>{"enter first", "keydown 116", "keyup 116", "press a", "press b",
                                              "exit first", "enter second"}));
    EXPECT_EQ(First->Text(), "a");
}

// A control keeps its distance to the edges it is anchored to as its parent grows, stretches
// between two opposite ones and keeps its centre in proportion between none; scaling the form
// moves nothing twice.
TEST_F(ControlEdgesTest, AnchoredControlsFollowTheirParentsEdges) {
    auto* Parent = new TPanel(Form);
    Parent->SetParent(Form);
    Parent->SetBevelOuter(TBevelCut::bvNone);
    Parent->SetBounds(0, 0, 200, 100);
    const struct {
        TAnchors Anchors;
        RECT Grown; // after the parent grows by 100 x 50
    } Cases[] = {
        {kDefaultAnchors, {120, 40, 160, 70}},
        {AnchorBit(akRight) | AnchorBit(akBottom), {220, 90, 260, 120}},
        {AnchorBit(akLeft) | AnchorBit(akRight) | AnchorBit(akTop), {120, 40, 260, 70}},
        {AnchorBit(akTop) | AnchorBit(akBottom), {190, 40, 230, 120}},
    };
    std::vector<TButton*> Children;
    for (const auto& C : Cases) {
        auto* B = new TButton(Form);
        B->SetParent(Parent);
        B->SetBounds(120, 40, 40, 30);
        B->SetAnchors(C.Anchors);
        Children.push_back(B);
    }
    Parent->SetBounds(0, 0, 300, 150);
    for (size_t I = 0; I < Children.size(); ++I) {
        const RECT R = Children[I]->BoundsRect();
        EXPECT_TRUE(EqualRect(&R, &Cases[I].Grown))
            << I << ": " << R.left << "," << R.top << "," << R.right << "," << R.bottom;
    }
    // Back to the size they were placed at: back to their places.
    Parent->SetBounds(0, 0, 200, 100);
    for (TButton* B : Children)
        EXPECT_EQ(B->Left() + B->Top() * 1000 + B->Width() * 1000000, 120 + 40 * 1000 + 40 * 1000000);

    // Doubled with the form: each control is where twice its place is, then follows from there.
    Form->ScaleBy(2, 1);
    EXPECT_EQ(Children[1]->Left(), 240);
    EXPECT_EQ(Children[1]->Top(), 80);
    Parent->SetBounds(0, 0, 500, 200);
    EXPECT_EQ(Children[1]->Left(), 340) << "kept 80 pixels from the right edge";
    EXPECT_EQ(Children[2]->Width(), 180) << "stretched with the 100 pixels the parent grew";
}

// The band of BorderWidth lies inside the control's edge in its colour; its client area and the
// children aligned in it start inside the band.
TEST_F(ControlEdgesTest, BorderWidthKeepsABandInsideTheEdge) {
    auto* Box = new TCustomControl(Form);
    Box->SetParent(Form);
    Box->SetBounds(20, 20, 120, 80);
    Box->SetColor(clRed);
    Box->SetBorderWidth(6);
    auto* Inner = new TPanel(Form);
    Inner->SetParent(Box);
    Inner->SetBevelOuter(TBevelCut::bvNone);
    Inner->SetParentColor(false);
    Inner->SetColor(clBlue);
    Inner->SetAlign(TAlign::alClient);
    EXPECT_EQ(Box->ClientWidth(), 108) << "without a window yet";
    Form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Box->ClientWidth(), 108);
    EXPECT_EQ(Box->ClientHeight(), 68);
    EXPECT_EQ(Inner->Width(), 108);
    EXPECT_EQ(Inner->Left(), 0);

    Box->SetBorderWidth(10);
    Application->ProcessMessages();
    EXPECT_EQ(Inner->Width(), 100) << "a new width reaches the window and its children";
    TBitmap Shot;
    CaptureClient(*Form, Shot);
    HDC DC = Shot.Canvas().Handle();
    EXPECT_EQ(GetPixel(DC, 20 + 3, 20 + 40), RGB(255, 0, 0)) << "the band";
    EXPECT_EQ(GetPixel(DC, 20 + 12, 20 + 40), RGB(0, 0, 255)) << "the child inside it";
    EXPECT_EQ(GetPixel(DC, 20 + 60, 20 + 77), RGB(255, 0, 0)) << "the band at the bottom";
    SavePng(Shot, TestOutputFolder() + "\\border_width.png");
}

} // namespace

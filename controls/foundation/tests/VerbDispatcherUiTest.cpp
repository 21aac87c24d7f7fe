#include "controls/foundation/VerbDispatcher.h"

#include <gtest/gtest.h>

#include "controls/foundation/DesignKit.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"
#include "framework/ui/StdCtrls.h"

namespace {

TVerbState gState = vsVisible | vsEnabled;
int gRuns = 0;
int gUpdatesDuringRun = 0;
void VerbState(TVerbState& State) {
    State = gState;
}
void VerbRun() {
    ++gRuns;
    gUpdatesDuringRun = IDEUpdateCount();
}

TEST(VerbDispatcher, ItemsShowTheVerbsStateAndRunIt) {
    RegisterVerb("ToggleThing", &VerbState, &VerbRun);
    gState = vsVisible | vsEnabled | vsChecked;
    gRuns = 0;
    TForm Form(nullptr);
    auto* Menu = new TMenuItem(&Form);
    Menu->SetName("ThingItem");
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    auto* Dispatcher = new TVerbDispatcher(&Form);
    TVerbListItem* MenuVerb = Dispatcher->VerbList()->AddVerb(" togglething ", Menu);
    Dispatcher->VerbList()->AddVerb("ToggleThing", Button);
    TVerbListItem* Unknown = Dispatcher->VerbList()->AddVerb("NoSuchVerb", new TMenuItem(&Form));

    EXPECT_EQ(MenuVerb->VerbName(), "togglething");
    EXPECT_EQ(MenuVerb->GetDisplayName(), "ThingItem - togglething");
    EXPECT_TRUE(Menu->Checked());
    EXPECT_TRUE(Menu->Enabled());
    ASSERT_TRUE(Menu->OnClick);
    ASSERT_TRUE(Button->OnClick);
    EXPECT_FALSE(static_cast<TMenuItem*>(Unknown->VerbComp())->OnClick);

    Menu->OnClick(Menu);
    Button->OnClick(Button);
    EXPECT_EQ(gRuns, 2);
    EXPECT_EQ(gUpdatesDuringRun, 1); // inside the environment's update bracket
    EXPECT_EQ(IDEUpdateCount(), 0);

    // A change of the environment applies the new state.
    gState = vsVisible;
    IDEChanged();
    EXPECT_FALSE(Menu->Enabled());
    EXPECT_FALSE(Menu->Checked());
    EXPECT_FALSE(Button->Enabled());
    // Not while an update bracket is open.
    IDEBeginUpdate();
    gState = vsVisible | vsEnabled;
    Dispatcher->UpdateControls();
    EXPECT_FALSE(Menu->Enabled());
    IDEEndUpdate();
    Dispatcher->UpdateControls();
    EXPECT_TRUE(Menu->Enabled());

    // A removed component leaves its item; a freed item unbinds its component.
    delete Menu;
    EXPECT_EQ(MenuVerb->VerbComp(), nullptr);
    EXPECT_EQ(MenuVerb->GetDisplayName(), "togglething");
    Dispatcher->VerbList()->Delete(1);
    EXPECT_FALSE(Button->OnClick);
    delete Dispatcher;
    UnRegisterClassExt(TVerbObject::StaticClass());
}

// An action bound to a verb takes the verb's state and runs it; one without a known verb stays
// visible and enabled and runs nothing.
TEST(VerbDispatcher, AnActionOfAVerbTakesItsStateAndRunsIt) {
    RegisterVerb("ToggleThing", &VerbState, &VerbRun);
    gRuns = 0;
    gState = vsVisible | vsChecked;
    THSIDEAction Action(nullptr);
    EXPECT_FALSE(Action.Execute());
    Action.SetVerbName("  togglething ");
    EXPECT_EQ(Action.VerbName(), "togglething");
    EXPECT_TRUE(Action.Visible());
    EXPECT_FALSE(Action.Enabled());
    EXPECT_TRUE(Action.Checked());
    gState = vsEnabled;
    EXPECT_TRUE(Action.Update());
    EXPECT_FALSE(Action.Visible());
    EXPECT_TRUE(Action.Enabled());
    EXPECT_FALSE(Action.Checked());
    EXPECT_TRUE(Action.Execute());
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(gUpdatesDuringRun, 1);
    EXPECT_EQ(IDEUpdateCount(), 0);

    THSIDEAction Unknown(nullptr);
    Unknown.SetVisible(false);
    Unknown.SetChecked(true);
    Unknown.SetVerbName("NoSuchVerb");
    EXPECT_TRUE(Unknown.Update());
    EXPECT_TRUE(Unknown.Visible());
    EXPECT_TRUE(Unknown.Enabled());
    EXPECT_FALSE(Unknown.Checked());
    EXPECT_FALSE(Unknown.Execute());

    // While designed, the name is only stored.
    THSIDEAction Designed(nullptr);
    Designed.SetState(csDesigning, true);
    Designed.SetVerbName("ToggleThing");
    EXPECT_FALSE(Designed.Execute());
    UnRegisterClassExt(TVerbObject::StaticClass());
}

// The class registry may be emptied (a module unloaded, the registry freed): a dispatcher made
// afterwards registers the assign procedures again and still binds its components.
TEST(VerbDispatcher, BindingSurvivesAnEmptiedRegistry) {
    {
        TForm Earlier(nullptr);
        new TVerbDispatcher(&Earlier);
    }
    FreeObjectParamList();
    RegisterVerb("AfterFree", &VerbState, &VerbRun);
    gState = vsVisible | vsEnabled;
    TForm Form(nullptr);
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    auto* Dispatcher = new TVerbDispatcher(&Form);
    Dispatcher->VerbList()->AddVerb("AfterFree", Button);
    EXPECT_TRUE(Button->OnClick);
    EXPECT_TRUE(VerbAssignable(TButton::StaticClass()));
    EXPECT_FALSE(VerbAssignable(TEdit::StaticClass()));
    UnRegisterClassExt(TVerbObject::StaticClass());
}

// When a module is unloaded, the verbs it registered go from the registry first; a bound item must
// then neither ask for the state nor run the code of a module that is gone.
int gStateAsked = 0;
void CountedState(TVerbState& State) {
    ++gStateAsked;
    State = vsVisible | vsEnabled;
}

TEST(VerbDispatcher, AVerbOfAnUnloadedModuleIsNoLongerCalled) {
    RegisterVerb("FromModule", &CountedState, &VerbRun);
    RegisterVerb("Staying", &VerbState, &VerbRun);
    TForm Form(nullptr);
    auto* Gone = new TMenuItem(&Form);
    auto* Stays = new TMenuItem(&Form);
    auto* Dispatcher = new TVerbDispatcher(&Form);
    Dispatcher->VerbList()->AddVerb("FromModule", Gone);
    Dispatcher->VerbList()->AddVerb("Staying", Stays);
    THSIDEAction Action(nullptr);
    Action.SetVerbName("FromModule");
    gRuns = 0;
    ASSERT_TRUE(Gone->OnClick);
    Gone->OnClick(Gone);
    EXPECT_EQ(gRuns, 1);

    TVerbGetStateProc State = nullptr;
    TVerbExecuteProc Execute = nullptr;
    TObjectParamList& Registry = ObjectParamList();
    for (int32_t I = Registry.Count() - 1; I >= 0; --I)
        if (Registry.Item(I) == GetVerbProcAddr("FromModule", State, Execute))
            Registry.Delete(I);
    ASSERT_EQ(GetVerbProcAddr("FromModule", State, Execute), nullptr);
    BroadCastToNotifiers(nullptr, HS_MODULEUNLOADED, reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr)),
                         0);

    gStateAsked = 0;
    IDEChanged();
    EXPECT_EQ(gStateAsked, 0);
    if (Gone->OnClick)
        Gone->OnClick(Gone);
    EXPECT_EQ(gRuns, 1);
    // An action of the verb neither asks for its state nor runs it.
    EXPECT_TRUE(Action.Update());
    EXPECT_EQ(gStateAsked, 0);
    EXPECT_FALSE(Action.Execute());
    EXPECT_EQ(gRuns, 1);
    ASSERT_TRUE(Stays->OnClick) << "a verb still registered stays bound";
    Stays->OnClick(Stays);
    EXPECT_EQ(gRuns, 2);
    UnRegisterClassExt(TVerbObject::StaticClass());
}

} // namespace

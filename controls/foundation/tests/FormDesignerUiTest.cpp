// The form designer outside a development environment: finding an object's designer, what it
// broadcasts, its selection, names and published routines, and opening a property's editor by
// its path.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "controls/foundation/Broadcasts.h"
#include "controls/foundation/DesignKit.h"
#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/PropertyEditorCalls.h"
#include "controls/foundation/PropertyServices.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/StandardPropEditors.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/StdCtrls.h"

namespace {

class TDesignedForm : public TForm {
    ZEL_DECLARE_CLASS(TDesignedForm)
public:
    explicit TDesignedForm(TComponent* AOwner) : TForm(AOwner) {}
    int Saves = 0;
    void SaveClick(TObject*) { ++Saves; }
    void OpenClick(TObject*) {}
};
TMethodTable DesignedFormMethods() {
    return {ZEL_METHOD(TDesignedForm, SaveClick), ZEL_METHOD(TDesignedForm, OpenClick)};
}
ZEL_DEFINE_CLASS_WITH_METHODS(TDesignedForm, TForm, DesignedFormMethods, {})

// A designer that is not a form designer.
class TPlainDesigner : public IDesigner {
public:
    void Modified() override {}
    void Notification(TComponent*, TOperation) override {}
    TCustomForm* GetCustomForm() override { return nullptr; }
    void SetCustomForm(TCustomForm*) override {}
    bool GetIsControl() override { return false; }
    void SetIsControl(bool) override {}
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    void PaintGrid() override {}
    void ValidateRename(TComponent*, const std::string&, const std::string&) override {}
};

struct THeard {
    uint32_t Msg;
    std::vector<TObject*> List; // the list a broadcast carried, as it was then
    intptr_t A, B;
    std::string Text;
};

class FormDesigner : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InitDesignKit();
        Form = new TDesignedForm(nullptr);
        Form->SetName("Form1");
        Button = new TButton(Form);
        Button->SetName("Button1");
        Button->SetParent(Form);
        Listener.OnMessage = [this](THSMessage& M) {
            if (M.Msg < HS_DESIGNERVALIDATERENAME || M.Msg > HS_DESIGNERSELECTIONCHANGED)
                return;
            THeard H{M.Msg, {}, M.A, M.B, {}};
            if (M.Msg == HS_DESIGNERMODIFIED || M.Msg == HS_DESIGNERSELECTIONCHANGED) {
                const auto* L = reinterpret_cast<const TList*>(M.A);
                for (int I = 0; I < L->Count(); ++I)
                    H.List.push_back(static_cast<TPersistent*>(L->Get(I)));
            }
            if (M.Msg == HS_DESIGNERVALIDATERENAME)
                H.Text = reinterpret_cast<const char*>(M.B);
            Heard.push_back(H);
        };
    }
    void TearDown() override {
        delete Form;
        DoneDesignKit();
        UiTest::TearDown();
    }
    TDesignedForm* Form = nullptr;
    TButton* Button = nullptr;
    TMessageAnswer Listener;
    std::vector<THeard> Heard;
};

TEST_F(FormDesigner, ObjectsFindTheDesignerOfTheirFormOrOfTheirDataModulesWrapper) {
    EXPECT_EQ(GetDesigner(Button), nullptr);
    const int32_t Before = DesignerList()->Count();
    auto D = std::make_unique<TFDesigner>();
    D->SetCustomForm(Form);
    EXPECT_EQ(DesignerList()->Count(), Before + 1);
    EXPECT_EQ(DesignerList()->GetDesigner(Before), D.get());
    EXPECT_EQ(GetDesigner(Button), D.get());
    EXPECT_EQ(GetDesigner(Form), D.get());
    EXPECT_EQ(GetDesignerProc(Button), D.get()) << "the kit's hook is the lookup";
    EXPECT_EQ(D->GetRoot(), Form);
    EXPECT_EQ(BuildCompName(Form, ""), "Form1: TForm1") << "a designed form as its design would name it";
    TPlainDesigner Plain;
    EXPECT_TRUE(IsFDesigner(D.get()));
    EXPECT_FALSE(IsFDesigner(&Plain));
    EXPECT_FALSE(IsFDesigner(nullptr));

    {
        // A data module is designed on a wrapper form; its components find that form's designer.
        auto* Module = new TDataModule(nullptr);
        auto* Field = new TComponent(Module);
        auto* Wrapper = new TForm(nullptr);
        TFDesigner ModuleDesigner;
        ModuleDesigner.SetCustomForm(Wrapper);
        EXPECT_EQ(GetDesigner(Field), nullptr);
        DataModuleWrappers()->Add(Module, Wrapper);
        EXPECT_EQ(GetDataModuleWrapper(Module), Wrapper);
        EXPECT_EQ(DataModuleByWrapper(Wrapper), Module);
        EXPECT_EQ(GetDesigner(Field), &ModuleDesigner);
        delete Wrapper; // the entry and the designer's form go with it
        EXPECT_EQ(GetDataModuleWrapper(Module), nullptr);
        EXPECT_EQ(ModuleDesigner.GetCustomForm(), nullptr);
        EXPECT_EQ(GetDesigner(Field), nullptr);
        delete Module;
    }
    D.reset();
    EXPECT_EQ(DesignerList()->Count(), Before);
    EXPECT_EQ(GetDesigner(Button), nullptr);
}

// A designer lets go of the objects it points to when they are freed.
TEST_F(FormDesigner, FreedObjectsLeaveTheDesigner) {
    TFDesigner D;
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    D.SetCustomForm(Form);
    D.SetLimitControl(Panel);
    D.SelectComponent(Button);
    delete Panel;
    delete Button;
    EXPECT_EQ(D.GetLimitControl(), nullptr);
    EXPECT_EQ(D.Selection().Count(), 0);
    delete Form;
    Form = nullptr;
    EXPECT_EQ(D.GetCustomForm(), nullptr);
    EXPECT_EQ(D.GetRoot(), nullptr);
    D.Modified(); // no root: an empty list, no crash
    ASSERT_FALSE(Heard.empty());
    EXPECT_TRUE(Heard.back().List.empty());
}

TEST_F(FormDesigner, BroadcastsTellWhatChangedInTheDesign) {
    TFDesigner D;
    D.SetCustomForm(Form);

    // Without a selection the root stands for it, and only for the broadcast.
    D.Modified();
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Msg, HS_DESIGNERMODIFIED);
    EXPECT_EQ(Heard[0].List, std::vector<TObject*>{Form});
    EXPECT_EQ(D.Selection().Count(), 0);

    D.SelectComponent(Button);
    ASSERT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard[1].Msg, HS_DESIGNERSELECTIONCHANGED);
    EXPECT_EQ(Heard[1].List, std::vector<TObject*>{Button});
    EXPECT_EQ(Heard[1].B, reinterpret_cast<intptr_t>(static_cast<IFormDesigner*>(&D)));
    DesignerModified(Button);
    EXPECT_EQ(Heard.back().List, std::vector<TObject*>{Button});

    // A rename names the component, or the root for none; the old name is not passed on.
    D.ValidateRename(nullptr, "Form1", "MainForm");
    EXPECT_EQ(Heard.back().Msg, HS_DESIGNERVALIDATERENAME);
    EXPECT_EQ(Heard.back().A, reinterpret_cast<intptr_t>(static_cast<TComponent*>(Form)));
    EXPECT_EQ(Heard.back().Text, "MainForm");
    D.ValidateRename(Button, "Button1", "OK");
    EXPECT_EQ(Heard.back().A, reinterpret_cast<intptr_t>(static_cast<TComponent*>(Button)));

    // Only a removal of the root's own components is told.
    TForm Other(nullptr);
    auto* Elsewhere = new TButton(&Other);
    Heard.clear();
    D.Notification(Elsewhere, opRemove);
    D.Notification(Button, opInsert);
    EXPECT_TRUE(Heard.empty());
    D.Notification(Button, opRemove);
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Msg, HS_DESIGNERCOMPONENTREMOVED);
    EXPECT_EQ(Heard[0].A, reinterpret_cast<intptr_t>(static_cast<TComponent*>(Button)));
}

// A notifier may change the selection while it hears of a change; what it selected stays.
TEST_F(FormDesigner, ANotifierMaySelectWhileHearingOfAChange) {
    TFDesigner D;
    D.SetCustomForm(Form);
    TMessageAnswer Selector;
    Selector.OnMessage = [&](THSMessage& M) {
        if (M.Msg == HS_DESIGNERMODIFIED)
            D.SelectComponent(Form);
    };
    D.Modified();
    EXPECT_TRUE(D.IsSelected(Form));
}

TEST_F(FormDesigner, TheSelectionIsKeptValid) {
    TFDesigner D;
    D.SetCustomForm(Form);
    auto* Module = new TDataModule(nullptr);
    auto* Wrapper = new TForm(nullptr);
    DataModuleWrappers()->Add(Module, Wrapper);

    struct Case {
        const char* Name;
        std::vector<TPersistent*> Given;
        bool Limited;
        std::vector<TObject*> Kept;
    } Cases[] = {
        {"nothing selected: the root", {}, false, {Form}},
        {"nil entries go", {nullptr, Button, nullptr}, false, {Button}},
        {"only nils: the root", {nullptr}, false, {Form}},
        {"with a limit nothing stays nothing", {}, true, {}},
        {"a wrapper form stands for its data module", {Wrapper, Button}, false, {Module, Button}},
    };
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        D.SetLimitControl(C.Limited ? Panel : nullptr);
        TDesignerSelectionList Given;
        for (TPersistent* P : C.Given)
            Given.Add(P);
        D.SetSelections(&Given);
        std::vector<TObject*> Kept;
        for (int I = 0; I < D.Selection().Count(); ++I)
            Kept.push_back(static_cast<TPersistent*>(D.Selection().Get(I)));
        EXPECT_EQ(Kept, C.Kept);
        TDesignerSelectionList Out;
        D.GetSelections(&Out);
        EXPECT_EQ(Out.Count(), static_cast<int32_t>(C.Kept.size()));
    }
    D.SetLimitControl(nullptr);
    D.SelectComponent(Button);
    EXPECT_TRUE(D.IsSelected(Button));
    D.DeselectComponent(Button);
    EXPECT_FALSE(D.IsSelected(Button));
    EXPECT_TRUE(D.IsSelected(Form)) << "an emptied selection falls back to the root";
    delete Wrapper;
    delete Module;
}

// Only a control that holds controls can limit the design; a refused one keeps the old limit.
TEST_F(FormDesigner, LimitControlMustHoldControls) {
    TFDesigner D;
    D.SetCustomForm(Form);
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    auto* Group = new TGroupBox(Form);
    Group->SetParent(Form);
    D.SetLimitControl(Panel);
    EXPECT_THROW(D.SetLimitControl(Button), EPropertyError);
    EXPECT_EQ(D.GetLimitControl(), Panel);
    D.SetLimitControl(Group);
    EXPECT_EQ(D.GetLimitControl(), Group);
    D.SetLimitControl(Form);
    EXPECT_EQ(D.GetLimitControl(), Form);
    D.SetLimitControl(nullptr);
    EXPECT_EQ(D.GetLimitControl(), nullptr);
}

TEST_F(FormDesigner, ComponentsByNameAndNamesOfComponents) {
    TFDesigner D;
    D.SetCustomForm(Form);
    auto* Edit = new TEdit(Form);
    Edit->SetName("Edit1");
    auto* Holder = new TComponent(Form);
    Holder->SetName("Holder");
    auto* Inner = new TComponent(Holder);
    Inner->SetName("Inner");
    TForm Other(nullptr);
    Other.SetName("OtherForm");
    auto* Far = new TButton(&Other);
    Far->SetName("FarButton");

    EXPECT_EQ(D.GetComponent("form1"), Form);
    EXPECT_EQ(D.GetComponent("BUTTON1"), Button);
    EXPECT_EQ(D.GetComponent("OtherForm.FarButton"), Far) << "a dotted name is looked up everywhere";
    EXPECT_EQ(D.GetComponent("FarButton"), nullptr);
    EXPECT_EQ(D.GetComponent(""), nullptr);
    EXPECT_EQ(D.GetComponentName(Edit), "Edit1");
    EXPECT_EQ(D.GetComponentName(Inner), "Holder.Inner");
    EXPECT_EQ(D.GetComponentName(Far), "OtherForm.FarButton");
    EXPECT_EQ(D.GetComponentName(nullptr), "");
    EXPECT_EQ(D.GetObjectName(Edit), "Edit1");
    EXPECT_EQ(D.GetObjectName(&Form->Font()), Form->Font().GetNamePath());
    EXPECT_EQ(D.UniqueName("Button"), "Button2");
    EXPECT_EQ(D.UniqueName("Label"), "Label1");
    EXPECT_EQ(D.GetRootClassName(), "TDesignedForm");
    std::vector<std::string> Buttons;
    D.GetComponentNames(TButton::StaticClass(), [&](const std::string& N) { Buttons.push_back(N); });
    EXPECT_EQ(Buttons, std::vector<std::string>{"Button1"});
    EXPECT_EQ(D.GetContainerWindow(), Form);
    POINT P{3, 4};
    EXPECT_EQ(D.GetScrollRanges(P).x, 3);
    EXPECT_NE(D.GetPrivateDirectory(), "");
    EXPECT_EQ(D.GetPrivateDirectory().back(), '\\');
}

// The root's published routines are what the designer binds events to; it makes none.
TEST_F(FormDesigner, MethodsAreTheRootsPublishedRoutines) {
    TFDesigner D;
    D.SetCustomForm(Form);
    TMethod Save = D.CreateMethod("saveclick", &NotifyEventType());
    ASSERT_TRUE(Save);
    EXPECT_EQ(Save.Data, Form);
    Save(Button);
    EXPECT_EQ(Form->Saves, 1);
    EXPECT_FALSE(D.CreateMethod("MissingClick", nullptr));
    static const TMethodTypeData KeyEvent{0, {{0, "Sender", "TObject"}, {pfVar, "Key", "Char"}}, ""};
    EXPECT_FALSE(D.CreateMethod("SaveClick", &KeyEvent)) << "a handler of another type cannot be bound";
    EXPECT_TRUE(D.MethodExists("OpenClick"));
    EXPECT_FALSE(D.MethodExists("CloseClick"));
    EXPECT_EQ(D.GetMethodName(Save), "SaveClick");
    EXPECT_EQ(D.GetMethodName(TMethod{Save.Code, Button}), "") << "bound to another object";
    EXPECT_EQ(D.GetMethodName(TMethod{}), "");
    EXPECT_FALSE(D.MethodFromAncestor(Save));
}

TEST_F(FormDesigner, PastingNeedsTextOnTheClipboard) {
    auto Saved = SetClipboard(std::make_unique<TMemoryClipboard>());
    TFDesigner D;
    EXPECT_FALSE(DesignerCanPaste());
    Clipboard().SetAsText("object Button1: TButton end");
    EXPECT_TRUE(DesignerCanPaste());
    EXPECT_TRUE(D.CanPaste());
    Clipboard().Clear();
    EXPECT_FALSE(D.CanPaste());
    SetClipboard(std::move(Saved));
}

TEST_F(FormDesigner, SelectionsCopyBetweenTheirFormsInOrder) {
    TComponent A(nullptr), B(nullptr), C(nullptr);
    TDesignerSelectionList Sel;
    Sel.Add(&A);
    Sel.Add(&B);
    Sel.Add(&C);
    TList List;
    List.Add(&C); // cleared first
    IDesignerSelectionsToList(&Sel, &List);
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.Get(0), &A);
    EXPECT_EQ(List.Get(2), &C);
    TList Second;
    CompListToList(&Sel, &Second);
    EXPECT_EQ(Second.Count(), 3);
    EXPECT_EQ(Second.Get(1), &B);
    List.Delete(1);
    TDesignerSelectionList Back;
    Back.Add(&B);
    ListToCompList(&List, &Back);
    EXPECT_EQ(Back.Items(), (std::vector<TPersistent*>{&A, &C}));
    EXPECT_FALSE(Back.Equals(&Sel));
    ListToCompList(&Second, &Back);
    EXPECT_TRUE(Back.Equals(&Sel));
    IDesignerSelectionsToList(nullptr, &List);
    EXPECT_EQ(List.Count(), 0);
}

// A path goes into sub-properties; the editors passed on the way are freed, except a set's, which
// its element's editor depends on.
TEST_F(FormDesigner, PropertyEditorsByTheirPath) {
    const int32_t Designers = DesignerList()->Count();
    std::unique_ptr<TPropertyEditor> SetEditor;
    auto Size = GetPropertyEditor(Button, "font.size", SetEditor);
    ASSERT_NE(Size, nullptr);
    EXPECT_EQ(Size->GetName(), "Size");
    EXPECT_EQ(Size->EditorName(), "TFontSizePropEdit");
    EXPECT_EQ(SetEditor, nullptr);
    EXPECT_EQ(DesignerList()->Count(), Designers + 1) << "a designer is made for the editor";
    Size->SetValue("16");
    EXPECT_EQ(Button->Font().Size(), 16);
    Size.reset();
    EXPECT_EQ(DesignerList()->Count(), Designers);

    auto Bold = GetPropertyEditor(Button, "Font.Style.fsBold", SetEditor);
    ASSERT_NE(Bold, nullptr);
    ASSERT_NE(SetEditor, nullptr);
    EXPECT_NE(dynamic_cast<TSetProperty*>(SetEditor.get()), nullptr);
    EXPECT_EQ(Bold->GetValue(), "False");
    Bold->SetValue("True");
    EXPECT_EQ(SetEditor->GetValue(), "[fsBold]");
    Bold.reset();
    SetEditor.reset();

    // The rest of a path is looked for under the property it went into only, never among the
    // object's own properties that come after it.
    for (const char* Missing :
         {"Nothing", "Font.Nothing", "Caption.Size", "", "Font.Style.fsNothing", "Font.Width", "Font.Caption",
          "Font.Left", "Caption.Width", "Font.Style.Width"})
        EXPECT_EQ(GetPropertyEditor(Button, Missing, SetEditor), nullptr) << Missing;
    EXPECT_EQ(GetPropertyEditor(nullptr, "Font", SetEditor), nullptr);

    // A form with a designer of its own lends it to the editors.
    TFDesigner D;
    D.SetCustomForm(Form);
    auto Caption = GetPropertyEditor(Button, "Caption", SetEditor);
    EXPECT_EQ(Caption->Designer(), &D);
    EXPECT_EQ(Caption->EditorName(), "TCaptionProperty");
    Heard.clear();
    Caption->SetValue("Go");
    EXPECT_EQ(Button->Caption(), "Go");
    ASSERT_EQ(Heard.size(), 1u) << "the change is told through the designer";
    EXPECT_EQ(Heard[0].List, std::vector<TObject*>{Form});
}

// A changed property reaches the property-change notifiers of the form, through the designer.
TEST_F(FormDesigner, ChangesThroughAnEditorReachThePropertyChangeNotifiers) {
    int Calls = 0;
    RegisterPropChangesNotifier(Form, [&](void*, const TList&) { ++Calls; });
    std::unique_ptr<TPropertyEditor> SetEditor;
    GetPropertyEditor(Button, "Caption", SetEditor)->SetValue("Stop");
    EXPECT_EQ(Calls, 1);
    UnRegisterPropChangesNotifier(Form);
}

TEST_F(FormDesigner, CallPropertyEditorOpensTheNamedPropertysDialog) {
    Button->SetColor(clRed);
    int Opened = 0;
    TColor Answer = clGreen;
    TCommonDialogHook Old = SetCommonDialogHook([&](TCommonDialog& Dialog) {
        ++Opened;
        auto& Colors = dynamic_cast<TColorDialog&>(Dialog);
        EXPECT_EQ(Colors.Color, Button->Color()) << "the dialog starts at the colour";
        Colors.Color = Answer;
        return true;
    });
    CallPropertyEditor(Button, "color");
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Button->Color(), clGreen);
    CallPropertyEditor(Button, "NoSuchProperty");
    CallPropertyEditor(nullptr, "Color");
    Answer = clYellow;
    CallPropertyEdit(Button, "Color"); // the family's entry, served by the kit
    EXPECT_EQ(Opened, 2);
    EXPECT_EQ(Button->Color(), clYellow);
    SetCommonDialogHook(Old);
}

} // namespace

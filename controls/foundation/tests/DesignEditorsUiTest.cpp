// The design kit's editors of names, file names, the family's version and component references,
// their registration at start-up, and the module-unload hook.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "controls/foundation/Broadcasts.h"
#include "controls/foundation/ClassRegistry.h"
#include "controls/foundation/ComponentNameEditors.h"
#include "controls/foundation/DesignKit.h"
#include "controls/foundation/DialogPropEdits.h"
#include "controls/foundation/NameChoiceDialog.h"
#include "controls/foundation/PropEditorRegistry.h"
#include "controls/foundation/PropNameEditors.h"
#include "controls/foundation/PropertyEditorCalls.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/VerbDispatcher.h"
#include "controls/foundation/VerbListEditor.h"
#include "framework/core/Collection.h"
#include "framework/core/Modules.h"
#include "framework/core/Strings.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Menus.h"
#include "framework/ui/StdCtrls.h"

namespace {

class TEdSample : public TComponent {
    ZEL_DECLARE_CLASS(TEdSample)
public:
    explicit TEdSample(TComponent* AOwner = nullptr)
        : TComponent(AOwner), Items(TCollectionItem::StaticClass()) {}
    std::string FileName, Version = "stored";
    TStringList Lines, Notes;
    TCollection Items;
    std::string GetFileName() const { return FileName; }
    void SetFileName(const std::string& V) { FileName = V; }
    std::string GetVersion() const { return Version; }
    void SetVersion(const std::string& V) { Version = V; }
    TStringList* GetLines() const { return const_cast<TStringList*>(&Lines); }
    TStringList* GetNotes() const { return const_cast<TStringList*>(&Notes); }
    TCollection* GetItems() const { return const_cast<TCollection*>(&Items); }
};
ZEL_DEFINE_CLASS(TEdSample, TComponent,
                 {Prop::String<TEdSample>("FileName", &TEdSample::GetFileName, &TEdSample::SetFileName),
                  Prop::String<TEdSample>("Version", &TEdSample::GetVersion, &TEdSample::SetVersion),
                  Prop::Object<TEdSample>("Lines", &TEdSample::GetLines),
                  Prop::Object<TEdSample>("notes", &TEdSample::GetNotes),
                  Prop::Object<TEdSample>("Items", &TEdSample::GetItems), Prop::Method("OnChange")})

std::string Join(const std::vector<std::string>& V) {
    std::string S;
    for (const std::string& E : V)
        S += (S.empty() ? "" : ",") + E;
    return S;
}

// Answers the name dialog with real input: Down moves the selection by Downs rows, then OK (or
// Cancel) is clicked; what the dialog offered is kept.
struct TNameDialogAnswer {
    int Downs = 0;
    bool Ok = true;
    std::string Offered, Caption, Prompt;
    void Install() {
        SetModalHook([this](TCustomForm& F) {
            auto& D = static_cast<TNameChoiceDlg&>(F);
            Caption = D.Caption();
            Prompt = D.PromptLabel->Caption();
            Offered.clear();
            for (int I = 0; I < D.NameList->Items().Count(); ++I)
                Offered += (I ? "," : "") + D.NameList->Items()[I];
            for (int I = 0; I < Downs; ++I)
                PostMessageA(D.NameList->Handle(), WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA((Ok ? D.OKBtn : D.CancelBtn)->Handle(), BM_CLICK, 0, 0);
        });
    }
};

class DesignEditors : public UiTest {
protected:
    void TearDown() override {
        SetModalHook(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(DesignEditors, PropertyNamesAreOfferedByKindAndCheckedWhenSet) {
    TEdSample S;
    std::string Value;
    THSPropName Any(Value, &S);
    TStringsPropName Lists(Value, &S);
    TCollPropName Colls(Value, &S);
    EXPECT_EQ(Join(Any.GetValues()), "FileName,Items,Lines,Name,notes,Tag,Version") << "no events, sorted";
    EXPECT_EQ(Join(Lists.GetValues()), "Lines,notes");
    EXPECT_EQ(Join(Colls.GetValues()), "Items");
    EXPECT_TRUE(THSPropName(Value, nullptr).GetValues().empty());

    Lists.SetValue(" NOTES ");
    EXPECT_EQ(Value, "notes") << "stored as the property spells it";
    for (const char* Refused : {"FileName", "OnChange", "Missing"}) {
        EXPECT_THROW(Lists.SetValue(Refused), EPropertyError) << Refused;
        EXPECT_EQ(Value, "notes") << Refused;
    }
    try {
        Colls.SetValue("Lines");
    } catch (const EPropertyError& E) {
        EXPECT_STREQ(E.what(), "Invalid property Lines");
    }
    Colls.SetValue("");
    EXPECT_EQ(Value, "");
}

TEST_F(DesignEditors, NamesAreChosenInTheDialog) {
    TEdSample S;
    S.SetName("Sample1");
    std::string Value = "Lines";
    TPropNameEditor Editor(Value, &S);
    EXPECT_TRUE(TPropNameEditor::GetAttributes() & paDialog);
    TNameDialogAnswer Answer;
    Answer.Downs = 2;
    Answer.Install();
    Editor.Edit();
    EXPECT_EQ(Answer.Caption, "Properties");
    EXPECT_EQ(Answer.Prompt, "Sample1:");
    EXPECT_EQ(Answer.Offered, "FileName,Items,Lines,Name,notes,Tag,Version");
    EXPECT_EQ(Value, "notes") << "two rows below the current value";
    Answer.Ok = false;
    Editor.Edit();
    EXPECT_EQ(Value, "notes");

    // Nothing to choose from: said, not shown.
    std::string None;
    TPropNameEditor Empty(None, nullptr);
    EXPECT_THROW(Empty.Edit(), Exception);

    // A double-click on a row chooses it.
    SetModalHook([](TCustomForm& F) {
        auto& D = static_cast<TNameChoiceDlg&>(F);
        RECT R{};
        SendMessageA(D.NameList->Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&R));
        const LPARAM At = MAKELPARAM(R.left + 4, (R.top + R.bottom) / 2);
        for (UINT Msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            PostMessageA(D.NameList->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, At);
    });
    std::string Chosen;
    EXPECT_TRUE(ChooseName("Pick", "Names:", {"one", "two", "three"}, Chosen));
    EXPECT_EQ(Chosen, "two");
    EXPECT_FALSE(ChooseName("Pick", "Names:", {}, Chosen));
    EXPECT_EQ(Chosen, "two");
}

TEST_F(DesignEditors, ComponentEditorOpensTheChosenPropertysEditor) {
    TEdSample S;
    S.SetName("Sample1");
    TPropEditCompEditor Editor(&S);
    ASSERT_EQ(Editor.GetVerbCount(), 1);
    EXPECT_EQ(Editor.GetVerb(0), "Properties");
    TNameDialogAnswer Answer;
    Answer.Install();
    // Without a design environment no property editor can open: said before asking.
    EXPECT_THROW(Editor.ExecuteVerb(0), Exception);
    EXPECT_EQ(Answer.Caption, "");

    static std::string Opened;
    Opened.clear();
    CallPropEditProc = [](TObject* Instance, const std::string& Name) {
        Opened = static_cast<TComponent*>(Instance)->Name() + "." + Name;
    };
    Answer.Downs = 1;
    Editor.ExecuteVerb(0);
    EXPECT_EQ(Opened, "Sample1.Items");
    Opened.clear();
    Answer.Ok = false;
    Editor.ExecuteVerb(0);
    EXPECT_EQ(Opened, "");
    CallPropEditProc = nullptr;
}

TEST_F(DesignEditors, VerbNamesComeFromTheVerbRegistry) {
    RegisterVerb("ZZTestSave", nullptr, nullptr);
    RegisterVerb("aaTestOpen", nullptr, nullptr);
    RegisterVerb("ZZTESTSAVE", nullptr, nullptr);
    const std::vector<std::string> Values = TVerbNamePropEdit::GetValues();
    UnRegisterClassExt(TVerbObject::StaticClass());
    const std::string All = Join(Values);
    EXPECT_NE(All.find("aaTestOpen"), std::string::npos) << All;
    EXPECT_LT(All.find("aaTestOpen"), All.find("ZZTestSave")) << "sorted ignoring case";
    EXPECT_EQ(All.find("ZZTESTSAVE"), std::string::npos) << "each name once";
    std::string Value;
    TVerbNamePropEdit Edit(Value);
    Edit.SetValue("  LaterVerb ");
    EXPECT_EQ(Value, "LaterVerb");
}

TEST_F(DesignEditors, ComponentReferencesAreLimitedToWhatTheEditorAccepts) {
    class TOnlyEnabled : public TLimitComponentProperty {
    public:
        using TLimitComponentProperty::TLimitComponentProperty;

    protected:
        bool AcceptComponent(TComponent* C) const override { return static_cast<TControl*>(C)->Enabled(); }
    };
    TForm Form(nullptr);
    Form.SetName("EdForm");
    auto* A = new TButton(&Form);
    A->SetName("Ok");
    auto* B = new TButton(&Form);
    B->SetName("cancel");
    B->SetEnabled(false);
    auto* L = new TLabel(&Form);
    L->SetName("Hint");
    TComponent* Value = nullptr;
    TOnlyEnabled Prop(Value, &Form, TButton::StaticClass());
    EXPECT_EQ(Join(Prop.GetValues()), "Ok");
    Prop.SetValue("OK");
    EXPECT_EQ(Value, A);
    EXPECT_EQ(Prop.GetValue(), "Ok");
    for (const char* Refused : {"cancel", "Hint", "Nothing"}) {
        EXPECT_THROW(Prop.SetValue(Refused), EPropertyError) << Refused;
        EXPECT_EQ(Value, A) << Refused;
    }
    Prop.SetValue("");
    EXPECT_EQ(Value, nullptr);

    // Across forms: "Form.Component", found again by that name.
    TForm Other(nullptr);
    Other.SetName("OtherForm");
    auto* C = new TButton(&Other);
    C->SetName("Apply");
    TExtCompEditor Ext(Value, TButton::StaticClass());
    const std::string All = Join(Ext.GetValues());
    EXPECT_NE(All.find("EdForm.cancel,EdForm.Ok"), std::string::npos) << All;
    EXPECT_NE(All.find("OtherForm.Apply"), std::string::npos) << All;
    EXPECT_EQ(All.find("Hint"), std::string::npos) << All;
    Ext.SetValue("otherform.apply");
    EXPECT_EQ(Value, C);
    EXPECT_EQ(Ext.GetValue(), "OtherForm.Apply");
    EXPECT_THROW(Ext.SetValue("EdForm.Hint"), EPropertyError);
    EXPECT_THROW(Ext.SetValue("EdForm"), EPropertyError);
    EXPECT_EQ(Value, C);
}

TEST_F(DesignEditors, FileNamesAreChosenWithTheOpenDialog) {
    std::string Seen;
    bool Accept = true;
    TCommonDialogHook Old = SetCommonDialogHook([&](TCommonDialog& D) {
        auto& Open = static_cast<TOpenDialog&>(D);
        Seen = Open.FileName + "|" + Open.DefaultExt + "|" + Open.Filter;
        Open.FileName = "C:\\chosen." + (Open.DefaultExt.empty() ? std::string("txt") : Open.DefaultExt);
        return Accept;
    });
    std::string Name = "C:\\start.txt", Video = "C:\\clip.avi";
    TFileNameEdit Plain(Name);
    TAVIFileNameEdit Avi(Video);
    Plain.Edit();
    EXPECT_EQ(Seen, "C:\\start.txt||All files (*.*)|*.*");
    Avi.Edit();
    EXPECT_EQ(Seen, "C:\\clip.avi|avi|Video files (*.avi)|*.avi|All files (*.*)|*.*");
    EXPECT_EQ(Name, "C:\\chosen.txt");
    EXPECT_EQ(Video, "C:\\chosen.avi");
    Accept = false;
    Avi.Edit();
    EXPECT_EQ(Video, "C:\\chosen.avi");
    SetCommonDialogHook(Old);
}

TEST_F(DesignEditors, VersionIsShownAndToldAbout) {
    EXPECT_EQ(THSVersionEditor::GetValue(), "4.01");
    EXPECT_TRUE(THSVersionEditor::GetAttributes() & paReadOnly);
    THSVersionEditor::Edit();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "About");
    EXPECT_NE(Boxes[0].Text.find("Darudar Iririv"), std::string::npos);
    EXPECT_NE(Boxes[0].Text.find("4.01"), std::string::npos);
}

// The kit registers its editors at start-up in a group of its own, and they go with it.
TEST_F(DesignEditors, KitRegistersItsEditorsForTheirProperties) {
    ASSERT_FALSE(DesignKitStarted());
    TEdSample S;
    TFont Font;
    std::unique_ptr<TPropertyEditor> SetEditor;
    EXPECT_EQ(GetPropertyEditor(&S, "FileName", SetEditor)->EditorName(), "TStringProperty");
    InitDesignKit();
    auto File = GetPropertyEditor(&S, "filename", SetEditor);
    ASSERT_NE(File, nullptr);
    EXPECT_EQ(File->EditorName(), "TFileNameEdit");
    TCommonDialogHook Old = SetCommonDialogHook([](TCommonDialog& D) {
        static_cast<TOpenDialog&>(D).FileName = "C:\\picked.txt";
        return true;
    });
    File->Edit();
    SetCommonDialogHook(Old);
    EXPECT_EQ(S.FileName, "C:\\picked.txt") << "the choice is stored in the property";

    auto Version = GetPropertyEditor(&S, "Version", SetEditor);
    ASSERT_NE(Version, nullptr);
    EXPECT_EQ(Version->GetValue(), "4.01");
    EXPECT_THROW(Version->SetValue("9"), EPropertyError);
    EXPECT_EQ(S.Version, "stored");

    auto Size = GetPropertyEditor(&Font, "Size", SetEditor);
    ASSERT_NE(Size, nullptr);
    EXPECT_EQ(Size->GetValues().back(), "72");
    Size->SetValue("14");
    EXPECT_EQ(Font.Size(), 14);
    EXPECT_EQ(GetPropertyEditor(&S, "Lines", SetEditor)->EditorName(), "TClassProperty");

    DoneDesignKit();
    EXPECT_EQ(GetPropertyEditor(&S, "FileName", SetEditor)->EditorName(), "TStringProperty");
}

// "Assign Verbs" opens the dispatcher's list in its dialog: the rows are its bindings, the
// components offered are those of the form that can show a verb, and a confirmed dialog binds
// what it shows; a cancelled one changes nothing.
TEST_F(DesignEditors, AssignVerbsBindsVerbsToTheFormsComponents) {
    InitDesignKit();
    TForm Form(nullptr);
    Form.SetName("VerbForm");
    auto* Dispatcher = new TVerbDispatcher(&Form);
    Dispatcher->SetName("Verbs1");
    auto* Save = new TButton(&Form);
    Save->SetName("SaveButton");
    Save->SetParent(&Form);
    auto* Menu = new TMenuItem(&Form);
    Menu->SetName("OpenItem");
    auto* Edit = new TEdit(&Form);
    Edit->SetName("NameEdit");
    RegisterVerb("ZZFileSave", nullptr, nullptr);
    RegisterVerb("ZZFileOpen", nullptr, nullptr);
    Dispatcher->VerbList()->AddVerb("ZZFileSave", Save);

    std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(Dispatcher, nullptr);
    ASSERT_EQ(Editor->GetVerbCount(), 1);
    EXPECT_EQ(Editor->GetVerb(0), "Assign Verbs");

    std::vector<std::string> Rows, Components, Verbs;
    bool Confirm = true;
    SetModalHook([&](TCustomForm& F) {
        auto& D = dynamic_cast<TVerbListDlg&>(F);
        Rows.clear();
        Components.clear();
        Verbs.clear();
        for (int I = 0; I < D.BindingList->Items().Count(); ++I)
            Rows.push_back(D.BindingList->Items()[I]);
        for (int I = 0; I < D.ComponentCombo->Items().Count(); ++I)
            Components.push_back(D.ComponentCombo->Items()[I]);
        for (int I = 0; I < D.VerbCombo->Items().Count(); ++I)
            Verbs.push_back(D.VerbCombo->Items()[I]);
        // A new row: the component one down from "(none)", the verb typed.
        PostMessageA(D.AddBtn->Handle(), BM_CLICK, 0, 0);
        PostMessageA(D.ComponentCombo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(D.ComponentCombo->Handle(), WM_KEYUP, VK_DOWN, 0);
        for (char C : std::string("ZZFileOpen"))
            PostMessageA(D.VerbCombo->EditHandle(), WM_CHAR, static_cast<WPARAM>(C), 0);
        PostMessageA((Confirm ? D.OKBtn : D.CancelBtn)->Handle(), BM_CLICK, 0, 0);
    });
    Confirm = false;
    Editor->ExecuteVerb(0);
    EXPECT_EQ(Rows, std::vector<std::string>{"SaveButton - ZZFileSave"});
    EXPECT_EQ(Components, (std::vector<std::string>{"(none)", "OpenItem", "SaveButton"}))
        << "the edit cannot show a verb";
    EXPECT_NE(std::find(Verbs.begin(), Verbs.end(), "ZZFileOpen"), Verbs.end());
    ASSERT_EQ(Dispatcher->VerbList()->Count(), 1) << "cancelled: nothing changes";

    Confirm = true;
    Editor->ExecuteVerb(0);
    SetModalHook(nullptr);
    ASSERT_EQ(Dispatcher->VerbList()->Count(), 2);
    EXPECT_EQ(Dispatcher->VerbList()->Verb(0)->GetDisplayName(), "SaveButton - ZZFileSave");
    EXPECT_EQ(Dispatcher->VerbList()->Verb(1)->VerbComp(), Menu);
    EXPECT_EQ(Dispatcher->VerbList()->Verb(1)->VerbName(), "ZZFileOpen");

    TWindowGallery Gallery(TestOutputFolder("assign_verbs"));
    EXPECT_EQ(Gallery.Visit("AssignVerbsDialog",
                            [&] {
                                Editor->ExecuteVerb(0);
                                return TWindowGallery::THold();
                            }),
              std::vector<std::string>{});
    EXPECT_EQ(Dispatcher->VerbList()->Count(), 2) << "the gallery cancels";
    UnRegisterClassExt(TVerbObject::StaticClass());
    Editor.reset();
    DoneDesignKit();
}

// A module being unloaded takes its class-registry entries with it, and is announced.
TEST_F(DesignEditors, UnloadedModuleTakesItsRegistrationsAlong) {
    static int Chained = 0;
    Chained = 0;
    FreeCustomModulesProc = [](HMODULE) { ++Chained; };
    InitDesignKit();
    RegisterClassExt(TEdSample::StaticClass(), {"Test.Unload"}, {THSVariant(1)});
    std::vector<uintptr_t> Heard;
    TMessageAnswer Answer;
    Answer.OnMessage = [&](THSMessage& M) {
        if (M.Msg == HS_MODULEUNLOADED)
            Heard.push_back(static_cast<uintptr_t>(M.A));
    };
    auto Registered = [] {
        return GetItemEqual(TEdSample::StaticClass(), {"Test.Unload"}, {THSVariant(1)}) != nullptr;
    };
    ASSERT_TRUE(Registered());

    FreeCustomModulesProc(GetModuleHandleA("kernel32.dll")); // another module's unloading
    EXPECT_TRUE(Registered());
    FreeCustomModulesProc(GetModuleHandleA(nullptr));
    EXPECT_FALSE(Registered());
    EXPECT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard.back(), reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
    EXPECT_EQ(Chained, 2) << "whatever was set before the kit is still told";

    DoneDesignKit();
    ASSERT_NE(FreeCustomModulesProc, nullptr);
    FreeCustomModulesProc(nullptr);
    EXPECT_EQ(Chained, 3) << "shut-down puts the earlier procedure back";
    FreeCustomModulesProc = nullptr;
}

} // namespace

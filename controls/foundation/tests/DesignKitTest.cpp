#include "controls/foundation/DesignKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/foundation/Broadcasts.h"
#include "controls/foundation/DesignerServices.h"
#include "controls/foundation/PropertyServices.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/StandardPropEditors.h"
#include "framework/core/Component.h"
#include "framework/ui/Graphics.h"

namespace {

class TKitSample : public TComponent {
    ZEL_DECLARE_CLASS(TKitSample)
public:
    using TComponent::TComponent;
    std::string FileName, Caption;
    int32_t Color = 0;
    TFont Font;
    std::string GetFileName() const { return FileName; }
    void SetFileName(const std::string& V) { FileName = V; }
    std::string GetCaption() const { return Caption; }
    void SetCaption(const std::string& V) { Caption = V; }
    int32_t GetColor() const { return Color; }
    void SetColor(int32_t V) { Color = V; }
    TFont* GetFont() const { return const_cast<TFont*>(&Font); }
};
ZEL_DEFINE_CLASS(
    TKitSample, TComponent,
    {Prop::String<TKitSample>("FileName", &TKitSample::GetFileName, &TKitSample::SetFileName),
     Prop::String<TKitSample>("Caption", &TKitSample::GetCaption, &TKitSample::SetCaption).OfType("TCaption"),
     Prop::Int<TKitSample>("Color", &TKitSample::GetColor, &TKitSample::SetColor, &ColorIdents()),
     Prop::Object<TKitSample>("Font", &TKitSample::GetFont)})

// The name of the editor each property of the object gets.
std::string EditorsOf(TPersistent* Obj) {
    std::string Names;
    GetComponentProperties({Obj}, tkAny, nullptr, [&](std::unique_ptr<TPropertyEditor> E) {
        Names += (Names.empty() ? "" : ",") + E->GetName() + "=" + E->EditorName();
    });
    return Names;
}

TEST(DesignKit, StartsOnceAndStopsWithTheLastShutDown) {
    ASSERT_FALSE(DesignKitStarted());
    InitDesignKit();
    InitDesignKit();
    EXPECT_NE(GetClass("TPropFileSystem"), nullptr);
    EXPECT_NE(GetClass("TResFileSystem"), nullptr);
    TComponent C(nullptr);
    C.SetName("Button1");
    EXPECT_EQ(BuildCompName(&C, ""), "Button1: TComponent");
    DoneDesignKit();
    EXPECT_TRUE(DesignKitStarted());
    DoneDesignKit();
    EXPECT_FALSE(DesignKitStarted());
    EXPECT_EQ(BuildCompNameFunc, nullptr);
    DoneDesignKit(); // one too many does nothing
    EXPECT_FALSE(DesignKitStarted());
}

// The kit's registrations land in an editor group of their own: start-up opens one when none is
// open, and only then.
TEST(DesignKit, StartUpOpensAnEditorGroupWhenNoneIsOpen) {
    ASSERT_FALSE(DesignKitStarted());
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE(Round);
        const int Before = CurrentEditorGroup();
        InitDesignKit();
        EXPECT_EQ(CurrentEditorGroup(), Before < 0 ? Before + 1 : Before);
        DoneDesignKit();
    }
    EXPECT_GE(CurrentEditorGroup(), 0);
}

// Outside a development environment start-up registers the standard editors, the kit's own and
// its stand-ins, and installs the hooks; shut-down takes all of it back.
TEST(DesignKit, StartUpRegistersTheEditorsAndInstallsTheHooks) {
    ASSERT_FALSE(DesignKitStarted());
    TKitSample S(nullptr);
    TFont Font;
    const std::string Bare = EditorsOf(&S);
    EXPECT_EQ(Bare, "Name=TStringProperty,Tag=TIntegerProperty,FileName=TStringProperty,"
                    "Caption=TStringProperty,Color=TIntegerProperty,Font=TClassProperty");
    EXPECT_FALSE(IsUnderIDE());
    const TBuildCompNameFunc OwnCaption = [](TComponent*, const std::string&) { return std::string("own"); };
    BuildCompNameFunc = OwnCaption;

    InitDesignKit();
    EXPECT_FALSE(UnderIDE);
    EXPECT_EQ(EditorsOf(&S), "Name=TComponentNameProperty,Tag=TIntegerProperty,FileName=TFileNameEdit,"
                             "Caption=TCaptionProperty,Color=TColorProperty,Font=TFontProperty");
    EXPECT_NE(EditorsOf(&Font).find("Size=TFontSizePropEdit"), std::string::npos) << EditorsOf(&Font);
    EXPECT_NE(EditorsOf(&Font).find("Name=TFontNameProperty"), std::string::npos) << EditorsOf(&Font);
    EXPECT_NE(EditorsOf(&Font).find("Charset=TFontCharsetProperty"), std::string::npos) << EditorsOf(&Font);
    TFakeComponent Fake(nullptr);
    EXPECT_NE(dynamic_cast<TFakeComponentEditor*>(GetComponentEditor(&Fake, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<TDefaultEditor*>(GetComponentEditor(&S, nullptr).get()), nullptr);
    EXPECT_TRUE(IsUnderIDE()) << "the colour editor is there now";
    EXPECT_EQ(GetDesignerProc, &GetDesigner);
    EXPECT_NE(CallPropEditProc, nullptr);
    EXPECT_EQ(DesignerModifiedProc, &DesignerModified);
    EXPECT_NE(BuildCompNameFunc, OwnCaption);

    DoneDesignKit();
    EXPECT_EQ(EditorsOf(&S), Bare);
    EXPECT_EQ(BuildCompNameFunc, OwnCaption);
    EXPECT_EQ(GetDesignerProc, nullptr);
    EXPECT_EQ(CallPropEditProc, nullptr);
    EXPECT_EQ(DesignerModifiedProc, nullptr);
    BuildCompNameFunc = nullptr;
}

// A development environment that registered the standard editors first keeps them: start-up
// registers neither the standard editors nor the run-time ones.
TEST(DesignKit, UnderAnEnvironmentTheStandardEditorsAreNotRegisteredAgain) {
    ASSERT_FALSE(DesignKitStarted());
    const int HostGroup = NewEditorGroup();
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TColor"), nullptr, "", "HostColorProperty",
                           EditorOf<TColorProperty>());
    EXPECT_TRUE(IsUnderIDE());
    InitDesignKit();
    EXPECT_TRUE(UnderIDE);
    TKitSample S(nullptr);
    EXPECT_EQ(EditorsOf(&S), "Name=TStringProperty,Tag=TIntegerProperty,FileName=TStringProperty,"
                             "Caption=TStringProperty,Color=HostColorProperty,Font=TClassProperty");
    TFont Font;
    EXPECT_NE(EditorsOf(&Font).find("Size=TIntegerProperty"), std::string::npos) << EditorsOf(&Font);
    DoneDesignKit();
    EXPECT_FALSE(UnderIDE);
    FreeEditorGroup(HostGroup);
    EXPECT_FALSE(IsUnderIDE());
}

TEST(DesignKit, ModifiedObjectsReachEachNotifierOnce) {
    InitDesignKit();
    TComponent A(nullptr), B(nullptr), Other(nullptr);
    std::vector<std::string> Calls;
    int DataA = 1, DataA2 = 3, DataB = 2;
    auto Record = [&](const char* Who) {
        return [&Calls, Who](void* D, const TList& L) {
            Calls.push_back(Who + std::to_string(*static_cast<int*>(D)) + ":" + std::to_string(L.Count()));
        };
    };
    RegisterPropChangesNotifier(&A, Record("A"), &DataA);
    RegisterPropChangesNotifier(&B, Record("B"), &DataB);
    RegisterPropChangesNotifier(&A, Record("A"), &DataA2);
    TList Changed;
    for (TObject* O : {static_cast<TObject*>(&A), static_cast<TObject*>(&Other), static_cast<TObject*>(&A),
                       static_cast<TObject*>(&B)})
        Changed.Add(O);
    BroadCastToNotifiers(nullptr, HS_DESIGNERMODIFIED, reinterpret_cast<intptr_t>(&Changed), 0);
    std::sort(Calls.begin(), Calls.end());
    EXPECT_EQ(Calls, (std::vector<std::string>{"A1:4", "A3:4", "B2:4"}))
        << "every entry once, with the whole list, though A changed twice";

    // Removing takes one entry of the instance; the other stays.
    Calls.clear();
    UnRegisterPropChangesNotifier(&A);
    UnRegisterPropChangesNotifier(&Other); // none: nothing
    BroadCastToNotifiers(nullptr, HS_DESIGNERMODIFIED, reinterpret_cast<intptr_t>(&Changed), 0);
    std::sort(Calls.begin(), Calls.end());
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].substr(0, 1), "A");
    EXPECT_EQ(Calls[1], "B2:4");

    // A procedure that takes its own entry out does not disturb the others.
    Calls.clear();
    RegisterPropChangesNotifier(
        &Other,
        [&](void*, const TList&) {
            UnRegisterPropChangesNotifier(&B);
            Calls.push_back("O");
        },
        nullptr);
    BroadCastToNotifiers(nullptr, HS_DESIGNERMODIFIED, reinterpret_cast<intptr_t>(&Changed), 0);
    EXPECT_EQ(Calls.size(), 3u);

    Calls.clear();
    DoneDesignKit();
    BroadCastToNotifiers(nullptr, HS_DESIGNERMODIFIED, reinterpret_cast<intptr_t>(&Changed), 0);
    EXPECT_TRUE(Calls.empty());
    RegisterPropChangesNotifier(&A, Record("A"), &DataA); // without the kit: nothing, no crash
}

} // namespace

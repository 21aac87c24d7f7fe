#include "controls/foundation/PropertyServices.h"

#include <gtest/gtest.h>

#include "framework/core/Component.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"

namespace {

const TEnumInfo kAlign{{"alNone", "alTop", "alClient"}};

class TPropsSample : public TComponent {
    ZEL_DECLARE_CLASS(TPropsSample)
public:
    explicit TPropsSample(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    int32_t Width = 10, Align = 0;
    bool Enabled = true;
    double Ratio = 0;
    std::string Caption;
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t V) { Width = V; }
    int32_t GetAlign() const { return Align; }
    void SetAlign(int32_t V) { Align = V; }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool V) { Enabled = V; }
    double GetRatio() const { return Ratio; }
    void SetRatio(double V) { Ratio = V; }
    std::string GetCaption() const { return Caption; }
    void SetCaption(const std::string& V) { Caption = V; }
};
ZEL_DEFINE_CLASS(
    TPropsSample, TComponent,
    {Prop::Int<TPropsSample>("Width", &TPropsSample::GetWidth, &TPropsSample::SetWidth),
     Prop::Enum<TPropsSample>("Align", &kAlign, &TPropsSample::GetAlign, &TPropsSample::SetAlign),
     Prop::Bool<TPropsSample>("Enabled", &TPropsSample::GetEnabled, &TPropsSample::SetEnabled),
     Prop::Float<TPropsSample>("Ratio", &TPropsSample::GetRatio, &TPropsSample::SetRatio),
     Prop::String<TPropsSample>("Caption", &TPropsSample::GetCaption, &TPropsSample::SetCaption)})

class TPropsChild : public TPropsSample {
    ZEL_DECLARE_CLASS(TPropsChild)
public:
    using TPropsSample::TPropsSample;
};
ZEL_DEFINE_CLASS(TPropsChild, TPropsSample, {})

class TOtherChild : public TComponent {
    ZEL_DECLARE_CLASS(TOtherChild)
public:
    using TComponent::TComponent;
};
ZEL_DEFINE_CLASS(TOtherChild, TComponent, {})

TEST(PropertyServices, ValuesByName) {
    TPropsSample S;
    SetPropValue(&S, "Width", THSVariant(42));
    SetPropValue(&S, "Caption", THSVariant("hi"));
    SetPropValue(&S, "Missing", THSVariant(1));
    SetPropValue(nullptr, "Width", THSVariant(1));
    EXPECT_EQ(GetPropValue(&S, "Width"), THSVariant(42));
    EXPECT_EQ(GetPropValue(&S, "caption"), THSVariant("hi"));
    EXPECT_TRUE(GetPropValue(&S, "Missing").IsEmpty());
    EXPECT_TRUE(GetPropValue(nullptr, "Width").IsEmpty());
    EXPECT_TRUE(PropertyExists(&S, "Ratio"));
    EXPECT_FALSE(PropertyExists(&S, "Missing"));
    EXPECT_FALSE(PropertyExists(nullptr, "Ratio"));

    TPropsSample A, B;
    TComponent Plain(nullptr);
    SetEnabledControls({&A, &Plain, nullptr, &B}, false);
    EXPECT_FALSE(A.Enabled);
    EXPECT_FALSE(B.Enabled);

    TStringList Names;
    PropNamesToStrings(&S, &Names);
    EXPECT_GE(Names.IndexOf("Align"), 0);
    EXPECT_GE(Names.IndexOf("Caption"), 0);
}

TEST(PropertyServices, AssignPropsFromStringsIsAllOrNothing) {
    TPropsSample S;
    TStringList Lines;
    Lines.SetText("Width=77\nAlign=alClient\nCaption= a = b\nEnabled=False\nNoSuch=1\nno equals sign\n");
    AssignPropsFromStrings(&S, &Lines);
    EXPECT_EQ(S.Width, 77);
    EXPECT_EQ(S.Align, 2);
    EXPECT_EQ(S.Caption, " a = b");
    EXPECT_FALSE(S.Enabled);

    TStringList Bad;
    Bad.SetText("Width=5\nCaption=changed\nAlign=alNowhere\n");
    EXPECT_THROW(AssignPropsFromStrings(&S, &Bad), EPropertyError);
    EXPECT_EQ(S.Width, 77);
    EXPECT_EQ(S.Caption, " a = b");
    EXPECT_EQ(S.Align, 2);
}

TEST(PropertyServices, CommonParents) {
    struct Case {
        TClass A, B, Common;
    } Cases[] = {
        {TPropsChild::StaticClass(), TPropsSample::StaticClass(), TPropsSample::StaticClass()},
        {TPropsChild::StaticClass(), TOtherChild::StaticClass(), TComponent::StaticClass()},
        {TPropsChild::StaticClass(), TPropsChild::StaticClass(), TPropsChild::StaticClass()},
        {TPropsChild::StaticClass(), nullptr, nullptr},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(GetCommonParent(C.A, C.B), C.Common) << (C.B ? C.B->ClassName() : "nil");
        EXPECT_EQ(GetCommonParent(C.B, C.A), C.Common);
    }
    TPropsChild X;
    TOtherChild Y(nullptr);
    TPropsSample Z;
    EXPECT_EQ(GetCommonClassesParent({&X, &Z}), TPropsSample::StaticClass());
    EXPECT_EQ(GetCommonClassesParent({&X, &Y, &Z}), TComponent::StaticClass());
    EXPECT_EQ(GetCommonClassesParent({}), nullptr);
}

// Two equal texts in different buffers, and equal numbers of different types, compare equal:
// comparing the raw bytes of the values would tell them apart.
TEST(PropertyServices, VariantsCompareByValue) {
    THSVariant Small = THSVariant::Of(varSmallint);
    Small.Int = 1;
    std::string Long(100, 'x');
    struct Case {
        const char* What;
        THSVariant A, B;
        int32_t Result;
    } Cases[] = {
        {"equal long texts", THSVariant(Long), THSVariant(std::string(100, 'x')), 0},
        {"texts", THSVariant("abc"), THSVariant("abd"), -1},
        {"integer and real", THSVariant(1), THSVariant(1.0), 0},
        {"smallint and integer", Small, THSVariant(1), 0},
        {"true and one", THSVariant(true), THSVariant(1), 0},
        {"negative before positive", THSVariant(-5), THSVariant(3), -1},
        {"reals", THSVariant(2.5), THSVariant(2.25), 1},
        {"empty before null", THSVariant(), THSVariant::Null(), -1},
        {"null before numbers", THSVariant::Null(), THSVariant(0), -1},
        {"numbers before texts", THSVariant(99), THSVariant(""), -1},
        {"two empties", THSVariant(), THSVariant(), 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(CompareVariants(C.A, C.B), C.Result) << C.What;
        EXPECT_EQ(CompareVariants(C.B, C.A), -C.Result) << C.What;
    }
}

TEST(PropertyServices, DesignPositionsKeepSixteenSignedBitsEach) {
    TComponent C(nullptr);
    struct Case {
        int16_t Left, Top;
    } Cases[] = {{0, 0}, {12, 340}, {-1, 7}, {5, -2}, {-32768, 32767}};
    for (const Case& K : Cases) {
        SetComponentTopLeft(&C, K.Left, K.Top);
        int16_t Left = 1, Top = 1;
        GetComponentTopLeft(&C, Left, Top);
        EXPECT_EQ(Left, K.Left);
        EXPECT_EQ(Top, K.Top);
    }
    SetComponentTopLeft(&C, 3, 4);
    EXPECT_EQ(C.DesignInfo(), (4 << 16) | 3);
    int16_t Left = 9, Top = 9;
    GetComponentTopLeft(nullptr, Left, Top);
    EXPECT_EQ(Left, 0);
    EXPECT_EQ(Top, 0);
    SetComponentTopLeft(nullptr, 1, 1);
}

TEST(PropertyServices, NamesForDesigners) {
    TPropsSample S;
    S.SetName("Panel1");
    EXPECT_EQ(BuildCompName(&S, ""), "Panel1: TPropsSample");
    EXPECT_EQ(BuildCompName(&S, "Other"), "Other: TPropsSample");
    EXPECT_EQ(BuildCompName(nullptr, "x"), "");
    TPropsSample Unnamed;
    EXPECT_EQ(BuildCompName(&Unnamed, ""), "");
    BuildCompNameFunc = [](TComponent*, const std::string&) { return std::string("hooked"); };
    EXPECT_EQ(BuildCompName(&S, ""), "hooked");
    BuildCompNameFunc = nullptr;

    struct Case {
        int32_t Code;
        const char* Name;
    } Cases[] = {{0, ""},           {1, ""},          {2, "Smallint"}, {7, "TDateTime"},
                 {15, ""},          {16, "ShortInt"}, {25, "HResult"}, {30, "PChar"},
                 {31, "PWideChar"}, {32, ""},         {-1, ""}};
    for (const Case& C : Cases)
        EXPECT_EQ(AutomationTypeName(C.Code), C.Name) << C.Code;
}

// A class's unit is the source file that defines it; its name is the one its record keeps.
TEST(PropertyServices, ClassUnitsAndNames) {
    TPropsSample S;
    TStringList L;
    EXPECT_EQ(GetClassUnit(&S), "PropertyServicesTest");
    EXPECT_EQ(GetClassUnit(&L), "Strings");
    EXPECT_EQ(GetClassUnit(nullptr), "");
    EXPECT_EQ(*ClassNamePtr(TPropsSample::StaticClass()), "TPropsSample");
    EXPECT_EQ(ClassNamePtr(TPropsSample::StaticClass()), ClassNamePtr(S.ClassType()))
        << "one record per class";
    EXPECT_EQ(ClassNamePtr(nullptr), nullptr);
}

// Renaming a class in place renames it for every object and for the class registry, and its own
// name comes back; a name another registered class holds is refused and changes nothing.
TEST(PropertyServices, ClassRenamedInPlace) {
    TPropsChild C;
    RegisterClass(TPropsChild::StaticClass());
    RegisterClass(TOtherChild::StaticClass());
    static const std::string Renamed = "TRenamedChild", Taken = "TOtherChild";
    SetClassNamePtr(TPropsChild::StaticClass(), &Renamed);
    EXPECT_EQ(C.ClassName(), "TRenamedChild");
    EXPECT_EQ(ClassNamePtr(C.ClassType()), &Renamed);
    EXPECT_EQ(GetClass("TRenamedChild"), TPropsChild::StaticClass());
    EXPECT_EQ(GetClass("TPropsChild"), nullptr);
    EXPECT_TRUE(C.InheritsFromName("TRenamedChild"));

    EXPECT_THROW(SetClassNamePtr(TPropsChild::StaticClass(), &Taken), EFilerError);
    EXPECT_EQ(C.ClassName(), "TRenamedChild");
    EXPECT_EQ(GetClass("TOtherChild"), TOtherChild::StaticClass());

    SetClassNamePtr(TPropsChild::StaticClass(), nullptr);
    EXPECT_EQ(C.ClassName(), "TPropsChild");
    EXPECT_EQ(GetClass("TPropsChild"), TPropsChild::StaticClass());
    EXPECT_EQ(GetClass("TRenamedChild"), nullptr);
    SetClassNamePtr(nullptr, &Renamed);
    UnRegisterClass(TPropsChild::StaticClass());
    UnRegisterClass(TOtherChild::StaticClass());
}

class THandlerForm : public TPropsSample {
    ZEL_DECLARE_CLASS(THandlerForm)
public:
    using TPropsSample::TPropsSample;
    std::string Heard;
    void SaveClick(TObject* Sender) { Heard += "save:" + Sender->ClassName() + ";"; }
    void OpenClick(TObject*) { Heard += "open;"; }
};
TMethodTable HandlerFormMethods() {
    return {ZEL_METHOD(THandlerForm, SaveClick), ZEL_METHOD(THandlerForm, OpenClick)};
}
ZEL_DEFINE_CLASS_WITH_METHODS(THandlerForm, TPropsSample, HandlerFormMethods, {})

class THandlerChild : public THandlerForm {
    ZEL_DECLARE_CLASS(THandlerChild)
public:
    using THandlerForm::THandlerForm;
    void CloseClick(TObject*) { Heard += "close;"; }
};
TMethodTable HandlerChildMethods() {
    return {ZEL_METHOD(THandlerChild, CloseClick)};
}
ZEL_DEFINE_CLASS_WITH_METHODS(THandlerChild, THandlerForm, HandlerChildMethods, {})

// A class's published routines are found by name through its ancestors, bound to the object and
// named back from their code; a replaced table is what lookups see until it is put back.
TEST(PropertyServices, PublishedMethodTables) {
    THandlerChild F;
    ASSERT_NE(MethodTable(THandlerForm::StaticClass()), nullptr);
    EXPECT_EQ(MethodTable(THandlerForm::StaticClass())->size(), 2u);
    EXPECT_EQ(MethodTable(TPropsSample::StaticClass()), nullptr) << "publishes no routines";
    EXPECT_EQ(MethodTable(nullptr), nullptr);

    TMethod Save = F.MethodAddress("saveclick");
    ASSERT_TRUE(Save);
    EXPECT_EQ(Save.Data, &F);
    TPropsSample Sender;
    Save(&Sender);
    F.MethodAddress("CloseClick")(&F);
    EXPECT_EQ(F.Heard, "save:TPropsSample;close;");
    EXPECT_FALSE(F.MethodAddress("NoSuchClick"));
    EXPECT_EQ(F.ClassType()->MethodName(Save.Code), "SaveClick");
    EXPECT_EQ(F.ClassType()->MethodName(nullptr), "");

    const TMethodTable* Own = MethodTable(THandlerChild::StaticClass());
    static const TMethodTable Replacement{ZEL_METHOD(THandlerChild, OpenClick)};
    SetMethodTable(THandlerChild::StaticClass(), &Replacement);
    EXPECT_FALSE(F.MethodAddress("CloseClick"));
    EXPECT_EQ(F.ClassType()->MethodName(F.MethodAddress("OpenClick").Code), "OpenClick");
    SetMethodTable(THandlerChild::StaticClass(), nullptr);
    EXPECT_FALSE(F.MethodAddress("CloseClick"));
    EXPECT_TRUE(F.MethodAddress("SaveClick")) << "the ancestor's table stays";
    SetMethodTable(THandlerChild::StaticClass(), Own);
    EXPECT_TRUE(F.MethodAddress("CloseClick"));
}

} // namespace

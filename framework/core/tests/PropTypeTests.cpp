// The type a property's value has, as design-time editors are chosen by it.
#include <gtest/gtest.h>

#include "framework/core/Component.h"

namespace {

const TEnumInfo kModeInfo{{"mdOne", "mdTwo"}};

class TTypedThing : public TComponent {
    ZEL_DECLARE_CLASS(TTypedThing)
public:
    using TComponent::TComponent;
    int32_t Int() const { return 0; }
    void SetInt(int32_t) {}
    int64_t Big() const { return 0; }
    void SetBig(int64_t) {}
    bool Flag() const { return false; }
    void SetFlag(bool) {}
    double Real() const { return 0; }
    void SetReal(double) {}
    std::string Text() const { return ""; }
    void SetText(const std::string&) {}
    TComponent* Link() const { return nullptr; }
    void SetLink(TComponent*) {}
};
ZEL_DEFINE_CLASS(
    TTypedThing, TComponent,
    {Prop::Int<TTypedThing>("Plain", &TTypedThing::Int, &TTypedThing::SetInt),
     Prop::Int<TTypedThing>("Color", &TTypedThing::Int, &TTypedThing::SetInt, &ColorIdents()),
     Prop::Int<TTypedThing>("Charset", &TTypedThing::Int, &TTypedThing::SetInt, &CharsetIdents()),
     Prop::Int<TTypedThing>("Cursor", &TTypedThing::Int, &TTypedThing::SetInt).OfType("TCursor"),
     Prop::Int<TTypedThing>("Tinted", &TTypedThing::Int, &TTypedThing::SetInt, &ColorIdents())
         .OfType("TTint"),
     Prop::Int64<TTypedThing>("Big", &TTypedThing::Big, &TTypedThing::SetBig),
     Prop::Bool<TTypedThing>("Flag", &TTypedThing::Flag, &TTypedThing::SetFlag),
     Prop::Enum<TTypedThing>("Mode", &kModeInfo, &TTypedThing::Int, &TTypedThing::SetInt),
     Prop::Float<TTypedThing>("Real", &TTypedThing::Real, &TTypedThing::SetReal),
     Prop::Float<TTypedThing>("When", &TTypedThing::Real, &TTypedThing::SetReal).OfType("TDateTime"),
     Prop::String<TTypedThing>("Text", &TTypedThing::Text, &TTypedThing::SetText),
     Prop::Object<TTypedThing>("Link", &TTypedThing::Link, &TTypedThing::SetLink),
     Prop::Method("OnClick", &NotifyEventType()), Prop::Method("OnKey")})

TEST(PropType, DeclaredOrFollowingFromKindConstantsOrClass) {
    struct Case {
        const char* Prop;
        const char* Type;
    } Cases[] = {
        {"Plain", "Integer"},        {"Color", "TColor"}, {"Charset", "TFontCharset"},
        {"Cursor", "TCursor"},       {"Tinted", "TTint"}, {"Big", "Int64"},
        {"Flag", "Boolean"},         {"Mode", ""},        {"Real", "Double"},
        {"When", "TDateTime"},       {"Text", "string"},  {"Link", "TComponent"},
        {"OnClick", "TNotifyEvent"}, {"OnKey", ""},       {"Name", "TComponentName"},
        {"Tag", "Integer"},
    };
    TTypedThing T(nullptr);
    for (const Case& C : Cases)
        EXPECT_EQ(PropTypeName(GetPropInfo(&T, C.Prop)), C.Type) << C.Prop;
    EXPECT_EQ(PropTypeName(nullptr), "");
}

} // namespace

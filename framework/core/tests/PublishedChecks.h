#pragma once
// Checks shared by the tests of every family that publishes properties and handlers: a table of
// published names with their defaults and a changed value each, and handlers bound by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Component.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Properties.h"

// One published property: its value in a fresh object and another value a stream must keep. Both
// as the object text writes them (enumerations by name, sets as "[a,b]", booleans True/False).
struct TPublishedCase {
    const char* Name;
    const char* Default;
    const char* Changed;
};

// A property's value as text, or "<none>" when the object does not publish it.
inline std::string PublishedText(TObject* Obj, const std::string& Name) {
    const TPropInfo* Info = GetPropInfo(Obj, Name);
    return Info ? GetPropValueText(Obj, Info) : std::string("<none>");
}

// Whether a fresh object's text leaves its defaults out (the usual) or writes every value (a
// family whose properties have no stored default).
enum class TDefaultsInText { LeftOut, Written };

// Every name is published with its default; each changed value, set by name, reads back; the
// object's text keeps the changed values and gives a fresh object of the same class the same
// values. Obj must be fresh and is left changed.
inline void ExpectPublishedTable(TComponent& Obj, const std::vector<TPublishedCase>& Cases,
                                 TDefaultsInText Defaults = TDefaultsInText::LeftOut) {
    if (Obj.Name().empty())
        Obj.SetName("Sample");
    for (const TPublishedCase& C : Cases)
        EXPECT_EQ(PublishedText(&Obj, C.Name), C.Default) << C.Name << " in a fresh " << Obj.ClassName();
    const std::string Fresh = ObjectToText(&Obj);
    for (const TPublishedCase& C : Cases) {
        if (Defaults == TDefaultsInText::LeftOut) {
            EXPECT_EQ(Fresh.find(std::string(" ") + C.Name + " = "), std::string::npos)
                << C.Name << ": a default is left out\n"
                << Fresh;
        }
        const TPropInfo* Info = GetPropInfo(&Obj, C.Name);
        if (!Info)
            continue;
        SetPropValueText(&Obj, Info, C.Changed);
        EXPECT_EQ(PublishedText(&Obj, C.Name), C.Changed) << C.Name << " written by name";
    }
    const std::string Stored = ObjectToText(&Obj);
    for (const TPublishedCase& C : Cases)
        EXPECT_NE(Stored.find(std::string(" ") + C.Name + " = "), std::string::npos)
            << C.Name << " is streamed\n"
            << Stored;
    std::unique_ptr<TObject> Copy(Obj.ClassType()->Create(nullptr));
    auto* Read = dynamic_cast<TComponent*>(Copy.get());
    ASSERT_NE(Read, nullptr) << Obj.ClassName();
    ObjectFromText(Stored, Read);
    for (const TPublishedCase& C : Cases)
        EXPECT_EQ(PublishedText(Read, C.Name), C.Changed) << C.Name << " read back from the stream";
    EXPECT_EQ(ObjectToText(Read), Stored);
}

// The event holds the routine Owner publishes under Handler, bound to Owner.
inline void ExpectBoundByName(TObject& Owner, const std::function<void(TObject*)>& Event,
                              const std::string& Handler) {
    const TMethod* Bound = Event.target<TMethod>();
    ASSERT_NE(Bound, nullptr) << Handler << " is not bound by name";
    EXPECT_EQ(Bound->Data, &Owner) << Handler;
    EXPECT_EQ(Owner.ClassType()->MethodName(Bound->Code), Handler);
    EXPECT_EQ(Owner.MethodAddress(Handler), *Bound) << Handler;
}

// The same for an event of another type (a key press, a mouse button, a column click).
template <class... A>
void ExpectTypedBoundByName(TObject& Owner, const std::function<void(TObject*, A...)>& Event,
                            const std::string& Handler) {
    const auto* Bound = Event.template target<TTypedMethod<A...>>();
    ASSERT_NE(Bound, nullptr) << Handler << " is not bound by name";
    EXPECT_EQ(Bound->Data, &Owner) << Handler;
    EXPECT_EQ(Owner.ClassType()->TypedMethodName(reinterpret_cast<TAnyMethodCode>(Bound->Code)), Handler);
    EXPECT_EQ(Owner.TypedMethodAddress<A...>(Handler), *Bound) << Handler;
}

// A name the class does not publish is refused loudly, never bound to nothing.
inline void ExpectUnpublishedNameRefused(TObject& Owner) {
    EXPECT_FALSE(Owner.MethodAddress("NoSuchButtonClick"));
    EXPECT_THROW(Owner.PublishedMethod("NoSuchButtonClick"), EComponentError) << Owner.ClassName();
}

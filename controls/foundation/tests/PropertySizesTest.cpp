#include <gtest/gtest.h>

#include "controls/foundation/PropertyUtils.h"

namespace {

TEnumInfo Names(size_t Count) {
    TEnumInfo Info;
    for (size_t I = 0; I < Count; ++I)
        Info.Names.push_back("v" + std::to_string(I));
    return Info;
}

TPropInfo Kind(TTypeKind K, const TEnumInfo* Enum = nullptr) {
    TPropInfo Info;
    Info.Name = "P";
    Info.Kind = K;
    Info.EnumType = Enum;
    return Info;
}

// The size of an ordinal is the unit that holds every value of its type, not the 32 bits the
// accessors pass it in; a string's is its length now.
TEST(PropertySizes, EachKindTakesTheBytesItsValueNeeds) {
    const TEnumInfo Three = Names(3), Byte = Names(256), Word = Names(257), Eight = Names(8), Nine = Names(9),
                    Sixteen = Names(16), Seventeen = Names(17);
    struct Case {
        const char* What;
        TPropInfo Info;
        int32_t Size;
    } Cases[] = {
        {"a character", Kind(tkChar), 1},
        {"a boolean", Kind(tkBool), 1},
        {"an enumeration of 3", Kind(tkEnumeration, &Three), 1},
        {"an enumeration of 256", Kind(tkEnumeration, &Byte), 1},
        {"an enumeration of 257", Kind(tkEnumeration, &Word), 2},
        {"a set of 8", Kind(tkSet, &Eight), 1},
        {"a set of 9", Kind(tkSet, &Nine), 2},
        {"a set of 16", Kind(tkSet, &Sixteen), 2},
        {"a set of 17", Kind(tkSet, &Seventeen), 4},
        {"an integer", Kind(tkInteger), 4},
        {"a 64-bit integer", Kind(tkInt64), 8},
        {"a real", Kind(tkFloat), 8},
        {"an object", Kind(tkClass), static_cast<int32_t>(sizeof(void*))},
        {"an event", Kind(tkMethod), 0},
        {"an unknown kind", Kind(tkUnknown), 0},
    };
    TPersistent Obj;
    for (const Case& C : Cases)
        EXPECT_EQ(GetPropValueSize(&Obj, &C.Info), C.Size) << C.What;
    EXPECT_EQ(GetPropValueSize(&Obj, nullptr), 0);

    std::string Value = "four";
    for (TTypeKind K : {tkString, tkBinary}) {
        TPropInfo Text = Kind(K);
        Text.GetStr = [&](TObject*) { return Value; };
        Value = "four";
        EXPECT_EQ(GetPropValueSize(&Obj, &Text), 4);
        Value = std::string("a\0b", 3);
        EXPECT_EQ(GetPropValueSize(&Obj, &Text), 3) << "zero bytes count too";
        Value.clear();
        EXPECT_EQ(GetPropValueSize(&Obj, &Text), 0);
    }
}

} // namespace

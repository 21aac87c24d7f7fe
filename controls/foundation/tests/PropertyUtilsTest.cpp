#include "controls/foundation/PropertyUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "TestFolder.h"
#include "framework/core/SafeSave.h"
#include "framework/core/Strings.h"

namespace {

class TSample : public TPersistent {
    ZEL_DECLARE_CLASS(TSample)
public:
    int32_t Count() const { return FCount; }
    void SetCount(int32_t V) { FCount = V; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool V) { FFlag = V; }
    double Ratio() const { return FRatio; }
    void SetRatio(double V) { FRatio = V; }
    std::string Title() const { return FTitle; }
    void SetTitle(const std::string& V) { FTitle = V; }

private:
    int32_t FCount = 0;
    bool FFlag = false;
    double FRatio = 0;
    std::string FTitle;
};

ZEL_DEFINE_CLASS(TSample, TPersistent,
                 {Prop::String<TSample>("Title", &TSample::Title, &TSample::SetTitle),
                  Prop::Int<TSample>("Count", &TSample::Count, &TSample::SetCount).WithDefault(0),
                  Prop::Bool<TSample>("Flag", &TSample::Flag, &TSample::SetFlag).WithDefault(0),
                  Prop::Float<TSample>("Ratio", &TSample::Ratio, &TSample::SetRatio)})

TSample* Filled(TSample* S) {
    S->SetCount(42);
    S->SetFlag(true);
    S->SetRatio(1.5);
    S->SetTitle("It's\r\ntwo");
    return S;
}

TEST(PropertyUtils, AssignAllPropsCopiesPublishedValues) {
    TSample A, B;
    Filled(&A);
    AssignAllProps(&A, &A);
    AssignAllProps(nullptr, &B);
    EXPECT_EQ(B.Count(), 0);
    TStringList Exclude;
    Exclude.Add("ratio");
    AssignAllPropsExclude(&A, &B, &Exclude);
    EXPECT_EQ(B.Count(), 42);
    EXPECT_TRUE(B.Flag());
    EXPECT_EQ(B.Title(), A.Title());
    EXPECT_EQ(B.Ratio(), 0);
    AssignProp(&A, &B, "Ratio");
    EXPECT_EQ(B.Ratio(), 1.5);
    AssignProp(&A, &B, "Missing");
}

TEST(PropertyUtils, PropertyValuesAsVariants) {
    TSample S;
    Filled(&S);
    const TPropInfo* Count = GetPropInfo(&S, "Count");
    EXPECT_EQ(GetPropValueByPropInfo(&S, Count).VType, varInteger);
    EXPECT_EQ(GetPropValueByPropInfo(&S, Count).Int, 42);
    EXPECT_EQ(GetPropValueByPropInfo(&S, GetPropInfo(&S, "Flag")), THSVariant(true));
    EXPECT_EQ(GetPropValueByPropInfo(&S, GetPropInfo(&S, "Title")), THSVariant("It's\r\ntwo"));
    EXPECT_TRUE(GetPropValueByPropInfo(&S, nullptr).IsEmpty());

    SetPropValueByPropInfo(&S, Count, THSVariant("17"));
    EXPECT_EQ(S.Count(), 17);
    SetPropValueByPropInfo(&S, Count, THSVariant(true));
    EXPECT_EQ(S.Count(), 1);
    EXPECT_THROW(SetPropValueByPropInfo(&S, Count, THSVariant("x")), EConvertError);
    SetPropValueByPropInfo(&S, GetPropInfo(&S, "Ratio"), THSVariant(int32_t{3}));
    EXPECT_EQ(S.Ratio(), 3.0);

    std::vector<std::string> Names;
    ForEachProp(
        &S, [&](TObject*, const TPropInfo* Info, void*) { Names.push_back(Info->Name); }, nullptr, true);
    EXPECT_EQ(Names, (std::vector<std::string>{"Count", "Flag", "Ratio", "Title"}));
    Names.clear();
    IterateProps(
        &S, KindBit(tkString) | KindBit(tkBool),
        [&](TObject*, const TPropInfo* Info, void*) { Names.push_back(Info->Name); }, nullptr, false);
    EXPECT_EQ(Names, (std::vector<std::string>{"Flag", "Title"}));
}

TEST(PropertyUtils, SmallHelpers) {
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_TRUE(StrToBool("TRUE"));
    EXPECT_FALSE(StrToBool("1"));
    EXPECT_EQ(GetDWordSize(0), 0);
    EXPECT_EQ(GetDWordSize(5), 2);
    EXPECT_EQ(GetDWordSize(8), 2);
    int32_t A = 5, B = 2;
    SwapMaxInt(A, B);
    EXPECT_EQ(A, 2);
    EXPECT_EQ(B, 5);

    struct Case {
        const char* Sub;
        const char* S;
        int32_t Start;
        int32_t Pos;
        int32_t Back;
    };
    const Case Cases[] = {
        {"ab", "xabyab", 1, 2, 0},  {"ab", "xabyab", 3, 5, 2}, {"ab", "xabyab", 6, 0, 5},
        {"ab", "xabyab", 99, 0, 5}, {"", "abc", 1, 0, 0},      {"abcd", "abc", 1, 0, 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(PosEx(C.Sub, C.S, C.Start), C.Pos) << C.Sub << " in " << C.S << " from " << C.Start;
        EXPECT_EQ(BackPosEx(C.Sub, C.S, C.Start), C.Back) << C.Sub << " in " << C.S << " from " << C.Start;
    }

    TStringList Counted;
    AddToCountedStrings(&Counted, "a");
    AddToCountedStrings(&Counted, "a");
    RemoveFromCountedStrings(&Counted, "a");
    ASSERT_EQ(Counted.Count(), 1);
    EXPECT_EQ(CountedStringsCount(&Counted, 0), 1);
    RemoveFromCountedStrings(&Counted, "a");
    EXPECT_EQ(Counted.Count(), 0);

    TStringList Parts;
    ParseString("a;b;;c;", ';', &Parts);
    EXPECT_EQ(Parts.Text(), "a\r\nb\r\n\r\nc\r\n");
    ParseAndCompactString(" d ; ;e", ';', &Parts);
    EXPECT_EQ(Parts.Text(), "a\r\nb\r\n\r\nc\r\nd\r\ne\r\n");
}

TEST(PropertyUtils, GetMem0GivesZeroedBlockAndFreePointerClearsTheVariable) {
    uint8_t* P = reinterpret_cast<uint8_t*>(1);
    GetMem0(P, 37);
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(std::all_of(P, P + 37, [](uint8_t B) { return B == 0; }));
    P[36] = 7;
    FreePointer(P);
    EXPECT_EQ(P, nullptr);
    FreePointer(P); // a second free of the cleared variable does nothing
    EXPECT_EQ(P, nullptr);

    GetMem0(P, 0);
    EXPECT_EQ(P, nullptr);

    // A size no memory holds is refused and leaves the variable as it was.
    uint8_t* Kept = P = reinterpret_cast<uint8_t*>(&Kept);
    volatile size_t Huge = SIZE_MAX; // out of the compiler's sight, which would refuse the constant
    EXPECT_THROW(GetMem0(P, Huge), EOutOfMemory);
    EXPECT_EQ(P, Kept);
}

namespace {
int GRecordsFreed = 0;
struct TCountedRecord {
    int Value = 0;
    ~TCountedRecord() { ++GRecordsFreed; }
};
} // namespace

TEST(PropertyUtils, DisposeListFreesRecordsListAndVariable) {
    TList* List = new TList;
    for (int I = 0; I < 3; ++I)
        List->Add(new TCountedRecord{I});
    GRecordsFreed = 0;
    DisposeList<TCountedRecord>(List);
    EXPECT_EQ(GRecordsFreed, 3);
    EXPECT_EQ(List, nullptr);
    DisposeList<TCountedRecord>(List);
    EXPECT_EQ(GRecordsFreed, 3);
}

TEST(PropertyUtils, ClassesAndMethodReferences) {
    TStringList List;
    TComponent Owner(nullptr);
    EXPECT_EQ(GetVMT(&List), TStringList::StaticClass());
    EXPECT_EQ(GetVMT(&Owner), TComponent::StaticClass());
    EXPECT_EQ(GetVMT(nullptr), nullptr);

    const TMethodCode Code = [](TObject*, TObject*) {};
    const TMethodCode Other = [](TObject* Self, TObject*) { static_cast<TStringList*>(Self)->Clear(); };
    const struct {
        TMethod A, B;
        bool Equal;
    } Cases[] = {
        {{Code, &List}, {Code, &List}, true},   {{Code, &List}, {Code, &Owner}, false},
        {{Code, &List}, {Other, &List}, false}, {{}, {}, true},
        {{Code, nullptr}, {}, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(isMethodsEqual(C.A, C.B), C.Equal);
}

TEST(PropertyUtils, ObjectTextFileRoundTrip) {
    TTestFolder Folder;
    TSample A, B;
    Filled(&A);
    WriteObjToTextFile(&A, Folder / "sample.txt");
    ReadObjFromTextFile(&B, Folder / "sample.txt");
    EXPECT_EQ(B.Count(), 42);
    EXPECT_TRUE(B.Flag());
    EXPECT_EQ(B.Ratio(), 1.5);
    EXPECT_EQ(B.Title(), "It's\r\ntwo");
    EXPECT_THROW(ReadObjFromTextFile(&B, Folder / "missing.txt"), EFOpenError);

    // A write that fails half-way keeps the object stored before.
    const std::string Before = ReadWholeFile(Folder / "sample.txt");
    WriteObjToFile(&A, Folder / "sample.bin");
    const std::string BeforeBinary = ReadWholeFile(Folder / "sample.bin");
    TSaveSeam Seam;
    Seam.BytesLeft = 10;
    {
        TSaveSeamScope UseSeam(Seam);
        TSample Other;
        EXPECT_THROW(WriteObjToTextFile(&Other, Folder / "sample.txt"), EWriteError);
        EXPECT_THROW(WriteObjToFile(&Other, Folder / "sample.bin"), EWriteError);
    }
    EXPECT_EQ(ReadWholeFile(Folder / "sample.txt"), Before);
    EXPECT_EQ(ReadWholeFile(Folder / "sample.bin"), BeforeBinary);
}

} // namespace

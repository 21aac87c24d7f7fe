#include "framework/core/ObjectText.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/Component.h"
#include "framework/core/Streams.h"

// Values a class stores besides its published properties: written with the object, read back
// through the reader, which may leave them.
namespace {

class TDefSample : public TComponent {
    ZEL_DECLARE_CLASS(TDefSample)
public:
    explicit TDefSample(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string Caption, Notes, Blob;
    std::string GetCaption() const { return Caption; }
    void SetCaption(const std::string& v) { Caption = v; }

    void DefineProperties(TFiler& Filer) override {
        TComponent::DefineProperties(Filer);
        Filer.DefineProperty(
            "Notes", [this](const std::string& v) { Notes = v; }, [this] { return Notes; }, !Notes.empty());
        Filer.DefineBinaryProperty(
            "Blob", [this](const std::string& v) { Blob = v; }, [this] { return Blob; }, !Blob.empty());
    }
};
ZEL_DEFINE_CLASS(TDefSample, TComponent,
                 {Prop::String<TDefSample>("Caption", &TDefSample::GetCaption, &TDefSample::SetCaption)})

// A reader that reads no defined value.
class TPublishedOnlyReader : public TReader {
public:
    using TReader::TReader;
    void DefineProperty(const std::string&, const TDefinedReadProc&, const TDefinedWriteProc&,
                        bool) override {}
    void DefineBinaryProperty(const std::string&, const TDefinedReadProc&, const TDefinedWriteProc&,
                              bool) override {}
};

class DefinedProperties : public ::testing::Test {
protected:
    void SetUp() override { RegisterClass(TDefSample::StaticClass()); }
    void TearDown() override { UnRegisterClass(TDefSample::StaticClass()); }
};

TEST_F(DefinedProperties, TravelWithTheObjectInBothForms) {
    TDefSample Root;
    Root.SetName("Root");
    auto* Child = new TDefSample(&Root);
    Child->SetName("Child");
    Child->Caption = "c";
    Child->Notes = "it's";
    Child->Blob = std::string("\x00\xFF", 2);
    const std::string Text = ObjectToText(&Root);
    EXPECT_NE(Text.find("Notes = 'it''s'"), std::string::npos) << Text;
    EXPECT_NE(Text.find("00FF}"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Notes = ''"), std::string::npos) << "an empty value has no data to store";

    for (const std::string& Form : {Text, ObjectToBinary(&Root)}) {
        // The child is made by the stream, so its definitions are asked of a scratch one first.
        TDefSample Copy;
        ObjectFromAnyForm(Form, &Copy);
        auto* Made = static_cast<TDefSample*>(Copy.FindComponent("Child"));
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->Caption, "c");
        EXPECT_EQ(Made->Notes, "it's");
        EXPECT_EQ(Made->Blob, std::string("\x00\xFF", 2));
    }
}

TEST_F(DefinedProperties, AReaderMayLeaveThemAndRefusesWhatNothingDefines) {
    TDefSample Source;
    Source.Caption = "cap";
    Source.Notes = "n";
    Source.Blob = "b";
    TMemoryStream Stream;
    WriteObjectBinary(Stream, &Source);
    const int64_t End = Stream.Position();
    Stream.WriteString("after");

    struct Case {
        const char* Name;
        bool ReadsDefined;
    } Cases[] = {{"the plain reader", true}, {"a reader that leaves them", false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Stream.SetPosition(0);
        TDefSample Target;
        std::unique_ptr<TReader> Reader(C.ReadsDefined ? new TReader(Stream)
                                                       : new TPublishedOnlyReader(Stream));
        Reader->ReadRootComponent(&Target);
        EXPECT_EQ(Stream.Position(), End);
        EXPECT_EQ(Target.Caption, "cap");
        EXPECT_EQ(Target.Notes, C.ReadsDefined ? "n" : "");
        EXPECT_EQ(Target.Blob, C.ReadsDefined ? "b" : "");
    }

    // A defined value of the wrong kind, or a name nothing defines, is refused before anything
    // changes; the stream stays where it was.
    for (const char* Bad : {"object T: TDefSample\n  Caption = 'x'\n  Blob = 'text'\nend\n",
                            "object T: TDefSample\n  Caption = 'x'\n  Other = 'y'\nend\n"}) {
        SCOPED_TRACE(Bad);
        TMemoryStream In;
        In.WriteString(Bad);
        In.SetPosition(0);
        TDefSample Target;
        TPublishedOnlyReader Reader(In);
        EXPECT_THROW(Reader.ReadRootComponent(&Target), Exception);
        EXPECT_EQ(Target.Caption, "");
        EXPECT_EQ(In.Position(), 0);
    }
}

} // namespace

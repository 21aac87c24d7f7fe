// The standard property editors as an object inspector uses them: each type's text form, the
// values it offers, what it refuses, and its dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "WindowGallery.h"
#include "controls/foundation/DesignKit.h"
#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/StandardPropEditors.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Controls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Menus.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/StdCtrls.h"

namespace {

const TEnumInfo kAlignInfo{{"alNone", "alTop", "alClient"}};
const TEnumInfo kPartInfo{{"pxA", "pxB", "pxC"}};

class TTypedSample : public TComponent {
    ZEL_DECLARE_CLASS(TTypedSample)
public:
    using TComponent::TComponent;
    int32_t Color = 0, Cursor = 0, ModalResult = 0, ShortCut = 0, Charset = 1, Count = 0, Align = 0,
            Parts = 0;
    int32_t TabOrder = 0;
    int64_t Big = 0;
    char Ch = 'x';
    bool Flag = false;
    double When = 0, Day = 0, Time = 0;
    std::string Caption, FontName, Ime;
    TFont Font;
    TButton* Link = nullptr;
#define ZEL_SAMPLE_FIELD(T, F)                                                                               \
    T Get##F() const {                                                                                       \
        return F;                                                                                            \
    }                                                                                                        \
    void Set##F(T V) {                                                                                       \
        F = V;                                                                                               \
    }
    ZEL_SAMPLE_FIELD(int32_t, Color)
    ZEL_SAMPLE_FIELD(int32_t, Cursor)
    ZEL_SAMPLE_FIELD(int32_t, ModalResult)
    ZEL_SAMPLE_FIELD(int32_t, ShortCut)
    ZEL_SAMPLE_FIELD(int32_t, Charset)
    ZEL_SAMPLE_FIELD(int32_t, Count)
    ZEL_SAMPLE_FIELD(int32_t, Align)
    ZEL_SAMPLE_FIELD(int32_t, Parts)
    ZEL_SAMPLE_FIELD(int32_t, TabOrder)
    ZEL_SAMPLE_FIELD(int64_t, Big)
    ZEL_SAMPLE_FIELD(char, Ch)
    ZEL_SAMPLE_FIELD(bool, Flag)
    ZEL_SAMPLE_FIELD(double, When)
    ZEL_SAMPLE_FIELD(double, Day)
    ZEL_SAMPLE_FIELD(double, Time)
    ZEL_SAMPLE_FIELD(TButton*, Link)
#undef ZEL_SAMPLE_FIELD
    std::string GetCaption() const {
        return Caption;
    }
    void SetCaption(const std::string& V) {
        Caption = V;
    }
    std::string GetFontName() const {
        return FontName;
    }
    void SetFontName(const std::string& V) {
        FontName = V;
    }
    std::string GetIme() const {
        return Ime;
    }
    void SetIme(const std::string& V) {
        Ime = V;
    }
    TFont* GetFont() const {
        return const_cast<TFont*>(&Font);
    }
};
using S = TTypedSample;
ZEL_DEFINE_CLASS(TTypedSample, TComponent,
                 {Prop::Int<S>("Color", &S::GetColor, &S::SetColor, &ColorIdents()),
                  Prop::Int<S>("Cursor", &S::GetCursor, &S::SetCursor).OfType("TCursor"),
                  Prop::Int<S>("ModalResult", &S::GetModalResult, &S::SetModalResult).OfType("TModalResult"),
                  Prop::Int<S>("ShortCut", &S::GetShortCut, &S::SetShortCut).OfType("TShortCut"),
                  Prop::Int<S>("Charset", &S::GetCharset, &S::SetCharset, &CharsetIdents()),
                  Prop::Int<S>("Count", &S::GetCount, &S::SetCount),
                  Prop::Int<S>("TabOrder", &S::GetTabOrder, &S::SetTabOrder).OfType("TTabOrder"),
                  Prop::Int64<S>("Big", &S::GetBig, &S::SetBig),
                  Prop::Char<S>("Ch", &S::GetCh, &S::SetCh),
                  Prop::Bool<S>("Flag", &S::GetFlag, &S::SetFlag),
                  Prop::Enum<S>("Align", &kAlignInfo, &S::GetAlign, &S::SetAlign),
                  Prop::Set<S>("Parts", &kPartInfo, &S::GetParts, &S::SetParts),
                  Prop::Float<S>("When", &S::GetWhen, &S::SetWhen).OfType("TDateTime"),
                  Prop::Float<S>("Day", &S::GetDay, &S::SetDay).OfType("TDate"),
                  Prop::Float<S>("Time", &S::GetTime, &S::SetTime).OfType("TTime"),
                  Prop::String<S>("Caption", &S::GetCaption, &S::SetCaption).OfType("TCaption"),
                  Prop::String<S>("FontName", &S::GetFontName, &S::SetFontName).OfType("TFontName"),
                  Prop::String<S>("Ime", &S::GetIme, &S::SetIme).OfType("TImeName"),
                  Prop::Object<S>("Font", &S::GetFont),
                  Prop::Object<S>("Link", &S::GetLink, &S::SetLink)})

class StandardEditors : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InitDesignKit();
        TFormatSettings F;
        F.ShortDateFormat = "dd.mm.yyyy";
        F.LongTimeFormat = "hh:nn:ss";
        F.DateSeparator = '.';
        F.TimeSeparator = ':';
        SetFormatSettings(F);
        Form = new TForm(nullptr);
        Form->SetName("EditorsForm");
        Sample = new TTypedSample(Form);
        Sample->SetName("Sample1");
        Designer.SetCustomForm(Form);
    }
    void TearDown() override {
        delete Form;
        ResetFormatSettings();
        DoneDesignKit();
        UiTest::TearDown();
    }
    // The editor of one property of the sample (or of the objects given).
    std::unique_ptr<TPropertyEditor> Editor(const std::string& Name, std::vector<TPersistent*> Objects = {}) {
        if (Objects.empty())
            Objects.push_back(Sample);
        std::unique_ptr<TPropertyEditor> Found;
        GetComponentProperties(Objects, tkAny, &Designer, [&](std::unique_ptr<TPropertyEditor> E) {
            if (E->GetName() == Name)
                Found = std::move(E);
        });
        return Found;
    }
    TForm* Form = nullptr;
    TTypedSample* Sample = nullptr;
    TFDesigner Designer;
};

// Each type's editor shows its value in its text form and takes that form back; what is no value
// of the type is refused and changes nothing.
TEST_F(StandardEditors, TextsAreTakenAndShownInTheTypesForm) {
    enum Refusal { None, Convert, Property };
    struct Case {
        const char* Prop;
        const char* Given;
        const char* Shown; // after the change; for a refusal, what stays
        Refusal Error;
    } Cases[] = {
        {"Color", "clBlue", "clBlue", None},
        {"Color", "$00123456", "$00123456", None},
        {"Color", "255", "clRed", None},
        {"Color", "clBtnFace", "clBtnFace", None},
        {"Color", "clNoSuchColour", "clBtnFace", Convert},
        {"Cursor", "crhourglass", "crHourGlass", None},
        {"Cursor", "7", "7", None},
        {"Cursor", "crBogus", "7", Convert},
        {"ModalResult", "mrYes", "mrYes", None},
        {"ModalResult", "2", "mrCancel", None},
        {"ModalResult", "42", "42", None},
        {"ShortCut", "Ctrl+S", "Ctrl+S", None},
        {"ShortCut", "(None)", "(None)", None},
        {"ShortCut", "Shift+F5", "Shift+F5", None},
        {"ShortCut", "Hyper+Q", "Shift+F5", Property},
        {"ShortCut", "", "(None)", None},
        {"Charset", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET", None},
        {"Charset", "1", "DEFAULT_CHARSET", None},
        {"Charset", "300", "DEFAULT_CHARSET", Property},
        {"Count", "12", "12", None},
        {"Count", "$10", "16", None},
        {"Count", "x12", "16", Convert},
        {"Count", "4294967296", "16", Property},
        {"Big", "4294967296", "4294967296", None},
        {"Ch", "A", "A", None},
        {"Ch", "#9", "#9", None},
        {"Ch", " ", "#32", None},
        {"Ch", "#300", "#32", Property},
        {"Ch", "AB", "#32", Property},
        {"Flag", "true", "True", None},
        {"Flag", "Yes", "True", Property},
        {"Align", "alclient", "alClient", None},
        {"Align", "alNowhere", "alClient", Property},
        {"Caption", "&Save", "&Save", None},
        {"TabOrder", "3", "3", None},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Prop) + " <- " + C.Given);
        auto E = Editor(C.Prop);
        ASSERT_NE(E, nullptr);
        switch (C.Error) {
        case None:
            E->SetValue(C.Given);
            break;
        case Convert:
            EXPECT_THROW(E->SetValue(C.Given), EConvertError);
            break;
        case Property:
            EXPECT_THROW(E->SetValue(C.Given), EPropertyError);
            break;
        }
        EXPECT_EQ(Editor(C.Prop)->GetValue(), C.Shown);
    }
    EXPECT_EQ(Sample->ShortCut, 0);
    EXPECT_EQ(Sample->Charset, 1);
    EXPECT_EQ(Sample->Ch, ' ');
}

TEST_F(StandardEditors, EachTypeOffersItsValues) {
    auto Has = [](const std::vector<std::string>& V, const std::string& S) {
        return std::find(V.begin(), V.end(), S) != V.end();
    };
    const std::vector<std::string> Colors = Editor("Color")->GetValues();
    EXPECT_TRUE(Has(Colors, "clRed") && Has(Colors, "clBtnFace") && Has(Colors, "clWindowText"));
    const std::vector<std::string> Cursors = Editor("Cursor")->GetValues();
    EXPECT_EQ(Cursors.size(), 22u);
    EXPECT_TRUE(Has(Cursors, "crHandPoint") && Has(Cursors, "crSizeAll"));
    const std::vector<std::string> Results = Editor("ModalResult")->GetValues();
    ASSERT_EQ(Results.size(), 11u);
    EXPECT_EQ(Results.front(), "mrNone");
    EXPECT_EQ(Results.back(), "mrYesToAll");
    const std::vector<std::string> Keys = Editor("ShortCut")->GetValues();
    ASSERT_FALSE(Keys.empty());
    EXPECT_EQ(Keys.front(), "(None)");
    EXPECT_TRUE(Has(Keys, ShortCutToText(::ShortCut('A', ssCtrl))));
    EXPECT_TRUE(Has(Keys, ShortCutToText(::ShortCut(VK_F12, ssShift | ssCtrl))));
    EXPECT_TRUE(Has(Keys, ShortCutToText(::ShortCut(VK_DELETE, ssCtrl))));
    // Every offered text is taken back as the same shortcut.
    auto Key = Editor("ShortCut");
    for (const std::string& K : Keys) {
        Key->SetValue(K);
        EXPECT_EQ(Key->GetValue(), K);
    }
    EXPECT_EQ(Editor("Flag")->GetValues(), (std::vector<std::string>{"False", "True"}));
    EXPECT_TRUE(Has(Editor("Charset")->GetValues(), "OEM_CHARSET"));
    EXPECT_EQ(Editor("Align")->GetValues(), kAlignInfo.Names);
    const std::vector<std::string> Fonts = Editor("FontName")->GetValues();
    EXPECT_FALSE(Fonts.empty()) << "the screen's fonts";
    // Input methods are those of the system, often none; the list is what the platform says.
    EXPECT_NO_THROW(Editor("Ime")->GetValues());
}

TEST_F(StandardEditors, AttributesSayHowTheInspectorOffersEachProperty) {
    struct Case {
        const char* Prop;
        const char* Editor;
        uint32_t Has, HasNot;
    } Cases[] = {
        {"Color", "TColorProperty", paDialog | paValueList | paMultiSelect, paReadOnly},
        {"Font", "TFontProperty", paDialog | paSubProperties | paReadOnly, paValueList},
        {"Caption", "TCaptionProperty", paAutoUpdate | paMultiSelect, paValueList},
        {"TabOrder", "TTabOrderProperty", 0, paMultiSelect},
        {"Name", "TComponentNameProperty", 0, paMultiSelect},
        {"Cursor", "TCursorProperty", paValueList | paSortList, paDialog},
        {"Parts", "TSetProperty", paSubProperties | paReadOnly, paValueList},
        {"Link", "TComponentProperty", paValueList | paSortList, paReadOnly},
        {"FontName", "TFontNameProperty", paValueList | paSortList, 0},
        {"When", "TDateTimeProperty", paMultiSelect, paValueList},
        {"Day", "TDateProperty", paMultiSelect, 0},
        {"Time", "TTimeProperty", paMultiSelect, 0},
        {"Ime", "TImeNameProperty", paValueList, 0},
        {"Flag", "TBoolProperty", paValueList, 0},
        {"Align", "TEnumProperty", paValueList, 0},
        {"Count", "TIntegerProperty", paMultiSelect, paValueList},
        {"Big", "TIntegerProperty", paMultiSelect, 0},
        {"Ch", "TCharProperty", paMultiSelect, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Prop);
        auto E = Editor(C.Prop);
        ASSERT_NE(E, nullptr);
        EXPECT_EQ(E->EditorName(), C.Editor);
        EXPECT_EQ(E->GetAttributes() & C.Has, C.Has);
        EXPECT_EQ(E->GetAttributes() & C.HasNot, 0u);
    }
}

// Several objects at once: only what every one of them publishes and what allows several; a
// value goes to all.
TEST_F(StandardEditors, SeveralObjectsAreEditedTogether) {
    auto* Second = new TTypedSample(Form);
    Second->SetName("Sample2");
    std::vector<std::string> Names;
    GetComponentProperties({Sample, Second, Form}, tkAny, &Designer,
                           [&](std::unique_ptr<TPropertyEditor> E) { Names.push_back(E->GetName()); });
    EXPECT_EQ(Names, (std::vector<std::string>{"Tag", "Color", "Cursor", "Caption", "Font"}))
        << "only what the form publishes too, with the same type, and not the names";
    Names.clear();
    GetComponentProperties({Sample, Second}, tkAny, &Designer,
                           [&](std::unique_ptr<TPropertyEditor> E) { Names.push_back(E->GetName()); });
    EXPECT_EQ(std::count(Names.begin(), Names.end(), "Name"), 0);
    EXPECT_EQ(std::count(Names.begin(), Names.end(), "TabOrder"), 0);
    EXPECT_EQ(std::count(Names.begin(), Names.end(), "Color"), 1);
    Editor("Color", {Sample, Second})->SetValue("clLime");
    EXPECT_EQ(Sample->Color, clLime);
    EXPECT_EQ(Second->Color, clLime);
    auto Parts = Editor("Parts", {Sample, Second});
    Sample->Parts = 1;
    Second->Parts = 4;
    Parts->GetProperties([](std::unique_ptr<TPropertyEditor> E) {
        if (E->GetName() == "pxB")
            E->SetValue("True");
    });
    EXPECT_EQ(Sample->Parts, 3) << "each object keeps its other elements";
    EXPECT_EQ(Second->Parts, 6);
}

TEST_F(StandardEditors, SetsAndObjectsAreEditedThroughTheirParts) {
    Sample->Parts = 5;
    auto Parts = Editor("Parts");
    EXPECT_EQ(Parts->GetValue(), "[pxA,pxC]");
    EXPECT_THROW(Parts->SetValue("[pxB]"), EPropertyError);
    std::vector<std::string> Elements;
    Parts->GetProperties([&](std::unique_ptr<TPropertyEditor> E) {
        Elements.push_back(E->GetName() + "=" + E->GetValue());
        if (E->GetName() == "pxA")
            E->SetValue("False");
    });
    EXPECT_EQ(Elements, (std::vector<std::string>{"pxA=True", "pxB=False", "pxC=True"}));
    EXPECT_EQ(Sample->Parts, 4);

    auto Font = Editor("Font");
    EXPECT_EQ(Font->GetValue(), "(TFont)");
    std::vector<std::string> Subs;
    Font->GetProperties([&](std::unique_ptr<TPropertyEditor> E) {
        Subs.push_back(E->GetName());
        if (E->GetName() == "Color")
            E->SetValue("clMaroon");
    });
    EXPECT_NE(std::find(Subs.begin(), Subs.end(), "Size"), Subs.end());
    EXPECT_NE(std::find(Subs.begin(), Subs.end(), "Style"), Subs.end());
    EXPECT_EQ(Sample->Font.Color(), clMaroon);

    // The button of a value list takes the next value, the first after the last.
    Sample->Align = 2;
    Editor("Align")->Edit();
    EXPECT_EQ(Sample->Align, 0);
    Editor("Align")->Edit();
    EXPECT_EQ(Sample->Align, 1);
}

TEST_F(StandardEditors, ComponentReferencesNameComponentsOfTheForm) {
    auto* One = new TButton(Form);
    One->SetName("Button1");
    auto* Two = new TButton(Form);
    Two->SetName("Button2");
    auto* Edit = new TEdit(Form);
    Edit->SetName("Edit1");
    auto Link = Editor("Link");
    EXPECT_EQ(Link->GetValue(), "");
    EXPECT_EQ(Link->GetValues(), (std::vector<std::string>{"Button1", "Button2"}));
    Link->SetValue("button2");
    EXPECT_EQ(Sample->Link, Two);
    EXPECT_EQ(Link->GetValue(), "Button2");
    EXPECT_THROW(Link->SetValue("Edit1"), EPropertyError) << "not a button";
    EXPECT_THROW(Link->SetValue("Nothing"), EPropertyError);
    EXPECT_EQ(Sample->Link, Two);
    Link->SetValue("");
    EXPECT_EQ(Sample->Link, nullptr);

    // Without a designer of its own the editor asks the form the object lies on.
    std::unique_ptr<TPropertyEditor> Alone;
    GetComponentProperties({Sample}, tkAny, nullptr, [&](std::unique_ptr<TPropertyEditor> E) {
        if (E->GetName() == "Link")
            Alone = std::move(E);
    });
    Alone->SetValue("Button1");
    EXPECT_EQ(Sample->Link, One);
}

TEST_F(StandardEditors, DatesAndTimesInTheUsersForm) {
    const double Christmas = EncodeDate(2023, 12, 24) + EncodeTime(10, 30, 0, 0);
    auto When = Editor("When");
    EXPECT_EQ(When->GetValue(), "") << "no date yet";
    When->SetValue(DateTimeToStr(Christmas));
    EXPECT_NEAR(Sample->When, Christmas, 1e-6);
    EXPECT_EQ(When->GetValue(), DateTimeToStr(Christmas));
    EXPECT_THROW(When->SetValue("not a date"), EConvertError);
    EXPECT_NEAR(Sample->When, Christmas, 1e-6);
    When->SetValue("");
    EXPECT_EQ(Sample->When, 0);

    auto Day = Editor("Day");
    Day->SetValue(DateTimeToStr(Christmas));
    EXPECT_EQ(Sample->Day, std::trunc(Christmas)) << "a date keeps no time";
    EXPECT_EQ(Day->GetValue(), DateToStr(Christmas));

    auto Time = Editor("Time");
    Sample->Time = EncodeDate(2024, 1, 2);
    Time->SetValue("14:30");
    EXPECT_NEAR(Sample->Time, EncodeDate(2024, 1, 2) + EncodeTime(14, 30, 0, 0), 1e-6) << "the date stays";
    EXPECT_EQ(Time->GetValue(), "14:30:00");
    for (const char* Bad : {"25:00", "14", "14:", "14:30:99", "x:30"}) {
        EXPECT_THROW(Time->SetValue(Bad), EConvertError) << Bad;
    }
    Time->SetValue("7:05:09");
    EXPECT_EQ(Time->GetValue(), "07:05:09");
}

// The dialogs are the framework's common dialogs: they start at the value, a confirmed one is
// stored, a cancelled one changes nothing.
TEST_F(StandardEditors, ColourAndFontDialogs) {
    Sample->Color = clNavy;
    COLORREF Custom = 0;
    bool Confirm = true;
    TCommonDialogHook Old = SetCommonDialogHook([&](TCommonDialog& D) {
        if (auto* C = dynamic_cast<TColorDialog*>(&D)) {
            EXPECT_EQ(C->Color, clNavy);
            Custom = C->CustomColors[0];
            C->CustomColors[0] = RGB(1, 2, 3);
            C->Color = clTeal;
        } else if (auto* F = dynamic_cast<TFontDialog*>(&D)) {
            EXPECT_EQ(F->Font().Size(), Sample->Font.Size());
            F->Font().SetName("Courier New");
            F->Font().SetSize(15);
        }
        return Confirm;
    });
    Confirm = false;
    Editor("Color")->Edit();
    EXPECT_EQ(Sample->Color, clNavy);
    Confirm = true;
    Editor("Color")->Edit();
    EXPECT_EQ(Sample->Color, clTeal);
    Sample->Color = clNavy;
    Editor("Color")->Edit();
    EXPECT_EQ(Custom, RGB(1, 2, 3)) << "custom colours stay for the next dialog";

    Confirm = false;
    Editor("Font")->Edit();
    EXPECT_NE(Sample->Font.Size(), 15);
    Confirm = true;
    Editor("Font")->Edit();
    EXPECT_EQ(Sample->Font.GetName(), "Courier New");
    EXPECT_EQ(Sample->Font.Size(), 15);
    SetCommonDialogHook(Old);
}

// Waits for the platform dialog that the code under test opens, keeps its picture once it has
// stood still for a tick and cancels it. The dialog's own code lies between this timer and the
// test: nothing may be thrown through it, so failures are kept and looked at afterwards.
struct TPlatformDialogShot {
    explicit TPlatformDialogShot(std::string AFile) : File(std::move(AFile)) {}
    std::string File;
    bool Taken = false;
    std::string Error;
    int Ticks = 0;

    static inline TPlatformDialogShot* Current = nullptr;

    static BOOL CALLBACK FindDialog(HWND Window, LPARAM Found) {
        char Class[16] = {};
        GetClassNameA(Window, Class, sizeof Class);
        if (IsWindowVisible(Window) && std::string(Class) == "#32770") {
            *reinterpret_cast<HWND*>(Found) = Window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TPlatformDialogShot* Shot = Current;
        HWND Dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&Dialog));
        if (!Shot || !Dialog || ++Shot->Ticks < 3)
            return;
        Current = nullptr;
        try {
            RedrawWindow(Dialog, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            TBitmap Picture;
            CaptureWindow(Dialog, Picture);
            SavePng(Picture, Shot->File);
            Shot->Taken = true;
        } catch (const std::exception& E) {
            Shot->Error = E.what();
        }
        PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0);
    }
    void Run(const std::function<void()>& Open) {
        Current = this;
        const UINT_PTR Timer = SetTimer(nullptr, 0, 100, &Tick);
        Open();
        KillTimer(nullptr, Timer);
        Current = nullptr;
    }
};

// The platform's own dialogs, opened for real and cancelled, for people to look at.
TEST_F(StandardEditors, DialogsAsTheUserSeesThem) {
    const std::string Folder = TestOutputFolder("property_editors");
    Sample->Color = clTeal;
    TPlatformDialogShot Colour(Folder + "\\ColorPropertyDialog.png");
    Colour.Run([&] { Editor("Color")->Edit(); });
    EXPECT_TRUE(Colour.Taken) << Colour.Error;
    EXPECT_EQ(Sample->Color, clTeal) << "cancelled: no choice";
    Sample->Font.SetName("Courier New");
    Sample->Font.SetSize(12);
    Sample->Font.SetStyle(fsBold);
    TPlatformDialogShot Font(Folder + "\\FontPropertyDialog.png");
    Font.Run([&] { Editor("Font")->Edit(); });
    EXPECT_TRUE(Font.Taken) << Font.Error;
    EXPECT_EQ(Sample->Font.Size(), 12);
}

} // namespace

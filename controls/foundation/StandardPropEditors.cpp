#include "controls/foundation/StandardPropEditors.h"

#include <imm.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/FormServices.h"
#include "framework/core/Component.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Controls.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Menus.h"
#include "framework/ui/Screen.h"

namespace {

std::vector<std::string> IdentNames(const TIdentMap& Map) {
    std::vector<std::string> Names;
    for (const TIdentMapEntry& E : Map.Entries)
        Names.emplace_back(E.Name);
    return Names;
}

// A name of the map, else a number ("$" for hexadecimal); EConvertError for anything else.
int64_t IdentOrNumber(const TIdentMap& Map, const std::string& Text) {
    int32_t Named = 0;
    if (Map.IdentToInt(Trim(Text), Named))
        return Named;
    int64_t N = 0;
    if (!TryStrToInt64(Text, N))
        throw EConvertError(Format(SInvalidInteger, Text.c_str()));
    return N;
}

// The range a property of that kind can hold.
void OrdinalRange(const TPropInfo* Info, int64_t& Low, int64_t& High) {
    if (Info && Info->Kind == tkInt64) {
        Low = std::numeric_limits<int64_t>::min();
        High = std::numeric_limits<int64_t>::max();
    } else {
        Low = std::numeric_limits<int32_t>::min();
        High = std::numeric_limits<int32_t>::max();
    }
}

const TEnumInfo* EnumOf(const TPropInfo* Info) {
    if (Info && Info->Kind == tkBool)
        return &BooleanInfo();
    return Info ? Info->EnumType : nullptr;
}

// "h:n" or "h:n:s" with the user's time separator (or ":"); false for anything else.
bool TryTextToTime(const std::string& Text, double& Time) {
    const std::string T = Trim(Text);
    int Parts[3] = {0, 0, 0};
    int Count = 0;
    size_t I = 0;
    while (I < T.size() && Count < 3) {
        size_t Start = I;
        int V = 0;
        while (I < T.size() && T[I] >= '0' && T[I] <= '9' && I - Start < 2)
            V = V * 10 + (T[I++] - '0');
        if (I == Start)
            return false;
        Parts[Count++] = V;
        if (I < T.size()) {
            if (T[I] != ':' && T[I] != FormatSettings().TimeSeparator)
                return false;
            ++I;
            if (I == T.size())
                return false;
        }
    }
    if (I != T.size() || Count < 2 || Parts[0] > 23 || Parts[1] > 59 || Parts[2] > 59)
        return false;
    Time = (Parts[0] * 3600.0 + Parts[1] * 60.0 + Parts[2]) / 86400.0;
    return true;
}

// Shortcuts offered in the list, as menus of the platform use them.
std::vector<TShortCut> OfferedShortCuts() {
    std::vector<TShortCut> List;
    for (WORD K = 'A'; K <= 'Z'; ++K)
        List.push_back(ShortCut(K, ssCtrl));
    for (TShiftState Shift :
         {TShiftState(0), TShiftState(ssCtrl), TShiftState(ssShift), TShiftState(ssShift | ssCtrl)})
        for (WORD K = VK_F1; K <= VK_F12; ++K)
            List.push_back(ShortCut(K, Shift));
    for (TShiftState Shift : {TShiftState(0), TShiftState(ssShift), TShiftState(ssCtrl)})
        List.push_back(ShortCut(VK_INSERT, Shift));
    for (TShiftState Shift : {TShiftState(0), TShiftState(ssShift), TShiftState(ssCtrl)})
        List.push_back(ShortCut(VK_DELETE, Shift));
    List.push_back(ShortCut(VK_BACK, ssAlt));
    List.push_back(ShortCut(VK_BACK, ssShift | ssAlt));
    return List;
}

const char* const kNoShortCut = "(None)";

COLORREF GCustomColors[16] = {};

} // namespace

// ---- numbers and characters ----

std::string TIntegerProperty::GetValue() const {
    return IntToStr(GetOrdValue());
}

void TIntegerProperty::SetValue(const std::string& Value) {
    int64_t N = 0;
    if (!TryStrToInt64(Value, N))
        throw EConvertError(Format(SInvalidInteger, Value.c_str()));
    int64_t Low = 0, High = 0;
    OrdinalRange(GetPropInfo(), Low, High);
    if (N < Low || N > High)
        throw EPropertyError(Format("Value must be between %lld and %lld", static_cast<long long>(Low),
                                    static_cast<long long>(High)));
    SetOrdValue(N);
}

std::string TCharProperty::GetValue() const {
    const auto Ch = static_cast<uint8_t>(GetOrdValue());
    if (Ch > 32 && Ch < 127)
        return std::string(1, static_cast<char>(Ch));
    return "#" + IntToStr(Ch);
}

void TCharProperty::SetValue(const std::string& Value) {
    if (Value.size() == 1)
        return SetOrdValue(static_cast<uint8_t>(Value[0]));
    int32_t Code = -1;
    if (Value.size() > 1 && Value[0] == '#' && TryStrToInt(Value.substr(1), Code) && Code >= 0 && Code <= 255)
        return SetOrdValue(Code);
    throw EPropertyError(SInvalidPropertyValue);
}

std::string TFloatProperty::GetValue() const {
    return FloatToStr(GetFloatValue());
}

void TFloatProperty::SetValue(const std::string& Value) {
    SetFloatValue(StrToFloat(Value));
}

// ---- enumerations and sets ----

std::string TEnumProperty::GetValue() const {
    const TEnumInfo* Enum = EnumOf(GetPropInfo());
    const int64_t V = GetOrdValue();
    if (!Enum)
        return IntToStr(V);
    if (GetPropInfo()->Kind == tkBool)
        return Enum->NameOf(V != 0 ? 1 : 0);
    const std::string Name = Enum->NameOf(V);
    return Name.empty() ? IntToStr(V) : Name;
}

std::vector<std::string> TEnumProperty::GetValues() const {
    const TEnumInfo* Enum = EnumOf(GetPropInfo());
    return Enum ? Enum->Names : std::vector<std::string>{};
}

void TEnumProperty::SetValue(const std::string& Value) {
    const TEnumInfo* Enum = EnumOf(GetPropInfo());
    const int Index = Enum ? Enum->IndexOf(Trim(Value)) : -1;
    if (Index < 0)
        throw EPropertyError(SInvalidPropertyValue);
    SetOrdValue(Index);
}

std::string TSetProperty::GetValue() const {
    return GetTextValue();
}

void TSetProperty::GetProperties(const TGetPropEditProc& Proc) {
    const TEnumInfo* Enum = GetPropInfo()->EnumType;
    if (!Enum)
        return;
    std::vector<TPropTarget> Targets;
    for (int32_t I = 0; I < PropCount(); ++I)
        Targets.push_back({GetComponent(I), GetPropInfo(I)});
    for (size_t E = 0; E < Enum->Names.size() && E < 64; ++E) {
        auto Editor = std::make_unique<TSetElementProperty>(Designer(), Targets, static_cast<int32_t>(E));
        Editor->SetEditorName("TSetElementProperty");
        Proc(std::move(Editor));
    }
}

TSetElementProperty::TSetElementProperty(IFormDesigner* Designer, const std::vector<TPropTarget>& Targets,
                                         int32_t Element)
    : TPropertyEditor(Designer, Targets), FElement(Element) {}

std::string TSetElementProperty::GetName() const {
    const TEnumInfo* Enum = GetPropInfo()->EnumType;
    return Enum ? Enum->NameOf(FElement) : std::string();
}

std::string TSetElementProperty::GetValue() const {
    return (GetOrdValue() >> FElement) & 1 ? "True" : "False";
}

void TSetElementProperty::SetValue(const std::string& Value) {
    const int Index = BooleanInfo().IndexOf(Trim(Value));
    if (Index < 0)
        throw EPropertyError(SInvalidPropertyValue);
    const int64_t Bit = int64_t{1} << FElement;
    // Each object keeps its other elements.
    for (int32_t I = 0; I < PropCount(); ++I) {
        if (GetPropInfo(I)->IsReadOnly())
            throw EPropertyError(SReadOnlyProperty);
    }
    for (int32_t I = 0; I < PropCount(); ++I) {
        const int64_t Old = GetOrdProp(GetComponent(I), GetPropInfo(I));
        SetOrdProp(GetComponent(I), GetPropInfo(I), Index ? (Old | Bit) : (Old & ~Bit));
    }
    Modified();
}

// ---- objects and component references ----

std::string TClassProperty::GetValue() const {
    const TMetaClass* Declared = GetPropInfo()->PropClass;
    if (Declared)
        return "(" + Declared->ClassName() + ")";
    TObject* Value = GetObjectValue();
    return Value ? "(" + Value->ClassName() + ")" : std::string();
}

void TClassProperty::GetProperties(const TGetPropEditProc& Proc) {
    std::vector<TPersistent*> Values;
    for (int32_t I = 0; I < PropCount(); ++I) {
        auto* Value = dynamic_cast<TPersistent*>(GetObjectValue(I));
        if (!Value)
            return;
        Values.push_back(Value);
    }
    GetComponentProperties(Values, tkAny, Designer(), Proc);
}

namespace {

// The designer of the object, or a stand-in over the form or data module that holds it.
template <class F> auto WithDesigner(IFormDesigner* Designer, TPersistent* Instance, F&& Use) {
    if (Designer)
        return Use(*Designer);
    TFDesigner StandIn;
    StandIn.SetOwnerControl(GetTopOwner(Instance));
    return Use(static_cast<IFormDesigner&>(StandIn));
}

TClass ReferenceClass(const TPropInfo* Info) {
    const TMetaClass* Declared = Info->PropClass;
    return Declared ? Declared : TComponent::StaticClass();
}

} // namespace

std::string TComponentProperty::GetValue() const {
    auto* Value = dynamic_cast<TComponent*>(GetObjectValue());
    if (!Value)
        return std::string();
    return WithDesigner(Designer(), GetComponent(),
                        [&](IFormDesigner& D) { return D.GetComponentName(Value); });
}

std::vector<std::string> TComponentProperty::GetValues() const {
    std::vector<std::string> Names;
    WithDesigner(Designer(), GetComponent(), [&](IFormDesigner& D) {
        D.GetComponentNames(ReferenceClass(GetPropInfo()), [&](const std::string& N) { Names.push_back(N); });
        return 0;
    });
    return Names;
}

void TComponentProperty::SetValue(const std::string& Value) {
    const std::string Name = Trim(Value);
    if (Name.empty())
        return SetObjectValue(nullptr);
    TComponent* Found =
        WithDesigner(Designer(), GetComponent(), [&](IFormDesigner& D) { return D.GetComponent(Name); });
    if (!Found || !Found->InheritsFrom(ReferenceClass(GetPropInfo())))
        throw EPropertyError(SInvalidPropertyValue);
    SetObjectValue(Found);
}

// ---- colours and fonts ----

std::string TColorProperty::GetValue() const {
    const auto Color = static_cast<int32_t>(GetOrdValue());
    std::string Name;
    if (ColorIdents().IntToIdent(Color, Name))
        return Name;
    return Format("$%.8X", static_cast<unsigned>(Color));
}

std::vector<std::string> TColorProperty::GetValues() const {
    return IdentNames(ColorIdents());
}

void TColorProperty::SetValue(const std::string& Value) {
    const int64_t N = IdentOrNumber(ColorIdents(), Value);
    if (N < std::numeric_limits<int32_t>::min() || N > 0xFFFFFFFFll)
        throw EPropertyError(SInvalidPropertyValue);
    SetOrdValue(static_cast<int32_t>(static_cast<uint32_t>(N)));
}

void TColorProperty::Edit() {
    TColorDialog Dialog(nullptr);
    Dialog.Color = static_cast<TColor>(GetOrdValue());
    std::copy(std::begin(GCustomColors), std::end(GCustomColors), Dialog.CustomColors);
    const bool Chosen = Dialog.Execute();
    std::copy(std::begin(Dialog.CustomColors), std::end(Dialog.CustomColors), GCustomColors);
    if (Chosen)
        SetOrdValue(static_cast<int32_t>(Dialog.Color));
}

void TFontProperty::Edit() {
    auto* Current = dynamic_cast<TFont*>(GetObjectValue());
    if (!Current)
        return;
    TFontDialog Dialog(nullptr);
    Dialog.Font().Assign(Current);
    if (!Dialog.Execute())
        return;
    for (int32_t I = 0; I < PropCount(); ++I)
        if (auto* Font = dynamic_cast<TFont*>(GetObjectValue(I)))
            Font->Assign(&Dialog.Font());
    Modified();
}

std::vector<std::string> TFontNameProperty::GetValues() const {
    return Screen ? Screen->Fonts() : std::vector<std::string>{};
}

// ---- named numbers ----

const TIdentMap& CursorIdents() {
    static const TIdentMap Map{{
        {crDefault, "crDefault"},
        {-1, "crNone"},
        {crArrow, "crArrow"},
        {-3, "crCross"},
        {crIBeam, "crIBeam"},
        {-6, "crSizeNESW"},
        {-7, "crSizeNS"},
        {-8, "crSizeNWSE"},
        {-9, "crSizeWE"},
        {-10, "crUpArrow"},
        {crHourGlass, "crHourGlass"},
        {crDrag, "crDrag"},
        {crNoDrop, "crNoDrop"},
        {-14, "crHSplit"},
        {-15, "crVSplit"},
        {-16, "crMultiDrag"},
        {-17, "crSQLWait"},
        {-18, "crNo"},
        {-19, "crAppStart"},
        {-20, "crHelp"},
        {crHandPoint, "crHandPoint"},
        {-22, "crSizeAll"},
    }};
    return Map;
}

std::string TCursorProperty::GetValue() const {
    std::string Name;
    const auto V = static_cast<int32_t>(GetOrdValue());
    return CursorIdents().IntToIdent(V, Name) ? Name : IntToStr(V);
}

std::vector<std::string> TCursorProperty::GetValues() const {
    return IdentNames(CursorIdents());
}

void TCursorProperty::SetValue(const std::string& Value) {
    TIntegerProperty::SetValue(IntToStr(IdentOrNumber(CursorIdents(), Value)));
}

const TIdentMap& ModalResultIdents() {
    static const TIdentMap Map{{
        {mrNone, "mrNone"},
        {mrOk, "mrOk"},
        {mrCancel, "mrCancel"},
        {mrAbort, "mrAbort"},
        {mrRetry, "mrRetry"},
        {mrIgnore, "mrIgnore"},
        {mrYes, "mrYes"},
        {mrNo, "mrNo"},
        {mrAll, "mrAll"},
        {mrNoToAll, "mrNoToAll"},
        {mrYesToAll, "mrYesToAll"},
    }};
    return Map;
}

std::string TModalResultProperty::GetValue() const {
    std::string Name;
    const auto V = static_cast<int32_t>(GetOrdValue());
    return ModalResultIdents().IntToIdent(V, Name) ? Name : IntToStr(V);
}

std::vector<std::string> TModalResultProperty::GetValues() const {
    return IdentNames(ModalResultIdents());
}

void TModalResultProperty::SetValue(const std::string& Value) {
    TIntegerProperty::SetValue(IntToStr(IdentOrNumber(ModalResultIdents(), Value)));
}

std::string TFontCharsetProperty::GetValue() const {
    std::string Name;
    const auto V = static_cast<int32_t>(GetOrdValue());
    return CharsetIdents().IntToIdent(V, Name) ? Name : IntToStr(V);
}

std::vector<std::string> TFontCharsetProperty::GetValues() const {
    return IdentNames(CharsetIdents());
}

void TFontCharsetProperty::SetValue(const std::string& Value) {
    const int64_t N = IdentOrNumber(CharsetIdents(), Value);
    if (N < 0 || N > 255)
        throw EPropertyError("Value must be between 0 and 255");
    SetOrdValue(N);
}

std::string TShortCutProperty::GetValue() const {
    const auto Key = static_cast<TShortCut>(GetOrdValue());
    return Key == scNone ? kNoShortCut : ShortCutToText(Key);
}

std::vector<std::string> TShortCutProperty::GetValues() const {
    std::vector<std::string> Texts{kNoShortCut};
    for (TShortCut Key : OfferedShortCuts())
        Texts.push_back(ShortCutToText(Key));
    return Texts;
}

void TShortCutProperty::SetValue(const std::string& Value) {
    const std::string Text = Trim(Value);
    if (Text.empty() || SameText(Text, kNoShortCut))
        return SetOrdValue(scNone);
    const TShortCut Key = TextToShortCut(Text);
    if (Key == scNone)
        throw EPropertyError(SInvalidPropertyValue);
    SetOrdValue(Key);
}

// ---- dates and times ----

std::string TDateTimeProperty::GetValue() const {
    const double V = GetFloatValue();
    return V == 0 ? std::string() : DateTimeToStr(V);
}

void TDateTimeProperty::SetValue(const std::string& Value) {
    SetFloatValue(Trim(Value).empty() ? 0.0 : StrToDateTime(Value));
}

std::string TDateProperty::GetValue() const {
    const double V = GetFloatValue();
    return V == 0 ? std::string() : DateToStr(V);
}

void TDateProperty::SetValue(const std::string& Value) {
    SetFloatValue(Trim(Value).empty() ? 0.0 : std::trunc(StrToDateTime(Value)));
}

std::string TTimeProperty::GetValue() const {
    return TimeToStr(GetFloatValue());
}

void TTimeProperty::SetValue(const std::string& Value) {
    double Time = 0;
    if (Trim(Value).empty())
        return SetFloatValue(0.0);
    if (!TryTextToTime(Value, Time))
        throw EConvertError(Format("'%s' is not a valid time", Value.c_str()));
    // The date part stays.
    const double Old = GetFloatValue();
    SetFloatValue(std::trunc(Old) + (Old < 0 ? -Time : Time));
}

// ---- input methods ----

std::vector<std::string> TImeNameProperty::GetValues() const {
    std::vector<std::string> Names;
    const int N = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> Layouts(static_cast<size_t>(std::max(N, 0)));
    const int Got = N > 0 ? GetKeyboardLayoutList(N, Layouts.data()) : 0;
    for (int I = 0; I < Got; ++I) {
        if (!ImmIsIME(Layouts[static_cast<size_t>(I)]))
            continue;
        char Name[256] = {};
        const UINT Length = ImmGetDescriptionA(Layouts[static_cast<size_t>(I)], Name, sizeof Name - 1);
        if (Length > 0)
            Names.emplace_back(Name, std::min<size_t>(Length, sizeof Name - 1));
    }
    return Names;
}

// ---- by kind and registration ----

std::unique_ptr<TPropertyEditor> MakeKindEditor(IFormDesigner* Designer,
                                                const std::vector<TPropTarget>& Targets, std::string& Name) {
    switch (Targets.empty() || !Targets[0].Info ? tkUnknown : Targets[0].Info->Kind) {
    case tkInteger:
    case tkInt64:
        Name = "TIntegerProperty";
        return std::make_unique<TIntegerProperty>(Designer, Targets);
    case tkChar:
        Name = "TCharProperty";
        return std::make_unique<TCharProperty>(Designer, Targets);
    case tkEnumeration:
    case tkBool:
        Name = "TEnumProperty";
        return std::make_unique<TEnumProperty>(Designer, Targets);
    case tkSet:
        Name = "TSetProperty";
        return std::make_unique<TSetProperty>(Designer, Targets);
    case tkFloat:
        Name = "TFloatProperty";
        return std::make_unique<TFloatProperty>(Designer, Targets);
    case tkString:
        Name = "TStringProperty";
        return std::make_unique<TStringProperty>(Designer, Targets);
    case tkClass:
        Name = "TClassProperty";
        return std::make_unique<TClassProperty>(Designer, Targets);
    case tkMethod:
        Name = "TMethodProperty";
        return std::make_unique<TMethodProperty>(Designer, Targets);
    default:
        Name.clear();
        return nullptr;
    }
}

void RegisterStandardPropEditors() {
    RegisterPropertyEditor(TPropType::OfClass(TObject::StaticClass()), nullptr, "", "TClassProperty",
                           EditorOf<TClassProperty>());
    RegisterPropertyEditor(TPropType::OfClass(TComponent::StaticClass()), nullptr, "", "TComponentProperty",
                           EditorOf<TComponentProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "Integer"), nullptr, "", "TIntegerProperty",
                           EditorOf<TIntegerProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInt64, "Int64"), nullptr, "", "TIntegerProperty",
                           EditorOf<TIntegerProperty>());
    RegisterPropertyEditor(TPropType::Named(tkChar, "Char"), nullptr, "", "TCharProperty",
                           EditorOf<TCharProperty>());
    RegisterPropertyEditor(TPropType::Named(tkString, "string"), nullptr, "", "TStringProperty",
                           EditorOf<TStringProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TColor"), nullptr, "", "TColorProperty",
                           EditorOf<TColorProperty>());
    RegisterPropertyEditor(TPropType::OfClass(TFont::StaticClass()), nullptr, "", "TFontProperty",
                           EditorOf<TFontProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TCursor"), nullptr, "", "TCursorProperty",
                           EditorOf<TCursorProperty>());
    RegisterPropertyEditor(TPropType::Named(tkString, "TCaption"), nullptr, "", "TCaptionProperty",
                           EditorOf<TCaptionProperty>());
    RegisterPropertyEditor(TPropType::Named(tkString, "TFontName"), nullptr, "", "TFontNameProperty",
                           EditorOf<TFontNameProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TModalResult"), nullptr, "", "TModalResultProperty",
                           EditorOf<TModalResultProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TShortCut"), nullptr, "", "TShortCutProperty",
                           EditorOf<TShortCutProperty>());
    RegisterPropertyEditor(TPropType::Named(tkString, "TComponentName"), nullptr, "",
                           "TComponentNameProperty", EditorOf<TComponentNameProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TTabOrder"), nullptr, "", "TTabOrderProperty",
                           EditorOf<TTabOrderProperty>());
    RegisterPropertyEditor(TPropType::Named(tkFloat, "TDateTime"), nullptr, "", "TDateTimeProperty",
                           EditorOf<TDateTimeProperty>());
    RegisterPropertyEditor(TPropType::Named(tkInteger, "TFontCharset"), nullptr, "", "TFontCharsetProperty",
                           EditorOf<TFontCharsetProperty>());
    RegisterPropertyEditor(TPropType::Named(tkString, "TImeName"), nullptr, "", "TImeNameProperty",
                           EditorOf<TImeNameProperty>());
    RegisterPropertyEditor(TPropType::Named(tkFloat, "TDate"), nullptr, "", "TDateProperty",
                           EditorOf<TDateProperty>());
    RegisterPropertyEditor(TPropType::Named(tkFloat, "TTime"), nullptr, "", "TTimeProperty",
                           EditorOf<TTimeProperty>());
    RegisterPropertyEditor(TPropType::Named(tkBool, "Boolean"), nullptr, "", "TBoolProperty",
                           EditorOf<TBoolProperty>());
}

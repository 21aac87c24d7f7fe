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
    return GetTextValue();
}

std::vector<std::string> TEnumProperty::GetValues() const {
    const TEnumInfo* Enum = EnumOf(GetPropInfo());
    return Enum ? Enum->Names : std::vector<std::string>{};
}

void TEnumProperty::SetValue(const std::string& Value) {
    SetTextValue(Value);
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
    CheckWritable();
    // Each object keeps its other elements.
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
    std::unique_ptr<TFDesigner> StandIn;
    return Use(*DesignerOrStandIn(Designer, Instance, StandIn));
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
    const std::string Text = Trim(Value);
    if (Text.empty())
        return SetFloatValue(0.0);
    // The editor wants minutes too: an hour alone is refused.
    TDateTime Time = 0;
    if (Text.find_first_of(std::string{':', FormatSettings().TimeSeparator}) == std::string::npos ||
        !TryStrToTime(Text, Time))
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
    static const struct {
        TTypeKind Kind;
        const char* Name;
        TPropEditorFactory Make;
    } Kinds[] = {
        {tkInteger, "TIntegerProperty", EditorOf<TIntegerProperty>()},
        {tkInt64, "TIntegerProperty", EditorOf<TIntegerProperty>()},
        {tkChar, "TCharProperty", EditorOf<TCharProperty>()},
        {tkEnumeration, "TEnumProperty", EditorOf<TEnumProperty>()},
        {tkBool, "TEnumProperty", EditorOf<TEnumProperty>()},
        {tkSet, "TSetProperty", EditorOf<TSetProperty>()},
        {tkFloat, "TFloatProperty", EditorOf<TFloatProperty>()},
        {tkString, "TStringProperty", EditorOf<TStringProperty>()},
        {tkClass, "TClassProperty", EditorOf<TClassProperty>()},
        {tkMethod, "TMethodProperty", EditorOf<TMethodProperty>()},
    };
    const TTypeKind Kind = Targets.empty() || !Targets[0].Info ? tkUnknown : Targets[0].Info->Kind;
    for (const auto& K : Kinds)
        if (K.Kind == Kind) {
            Name = K.Name;
            return K.Make(Designer, Targets);
        }
    Name.clear();
    return nullptr;
}

void RegisterStandardPropEditors() {
    const struct {
        TPropType Type;
        const char* Name;
        TPropEditorFactory Make;
    } Editors[] = {
        {TPropType::OfClass(TObject::StaticClass()), "TClassProperty", EditorOf<TClassProperty>()},
        {TPropType::OfClass(TComponent::StaticClass()), "TComponentProperty", EditorOf<TComponentProperty>()},
        {TPropType::Named(tkInteger, "Integer"), "TIntegerProperty", EditorOf<TIntegerProperty>()},
        {TPropType::Named(tkInt64, "Int64"), "TIntegerProperty", EditorOf<TIntegerProperty>()},
        {TPropType::Named(tkChar, "Char"), "TCharProperty", EditorOf<TCharProperty>()},
        {TPropType::Named(tkString, "string"), "TStringProperty", EditorOf<TStringProperty>()},
        {TPropType::Named(tkInteger, "TColor"), "TColorProperty", EditorOf<TColorProperty>()},
        {TPropType::OfClass(TFont::StaticClass()), "TFontProperty", EditorOf<TFontProperty>()},
        {TPropType::Named(tkInteger, "TCursor"), "TCursorProperty", EditorOf<TCursorProperty>()},
        {TPropType::Named(tkString, "TCaption"), "TCaptionProperty", EditorOf<TCaptionProperty>()},
        {TPropType::Named(tkString, "TFontName"), "TFontNameProperty", EditorOf<TFontNameProperty>()},
        {TPropType::Named(tkInteger, "TModalResult"), "TModalResultProperty",
         EditorOf<TModalResultProperty>()},
        {TPropType::Named(tkInteger, "TShortCut"), "TShortCutProperty", EditorOf<TShortCutProperty>()},
        {TPropType::Named(tkString, "TComponentName"), "TComponentNameProperty",
         EditorOf<TComponentNameProperty>()},
        {TPropType::Named(tkInteger, "TTabOrder"), "TTabOrderProperty", EditorOf<TTabOrderProperty>()},
        {TPropType::Named(tkFloat, "TDateTime"), "TDateTimeProperty", EditorOf<TDateTimeProperty>()},
        {TPropType::Named(tkInteger, "TFontCharset"), "TFontCharsetProperty",
         EditorOf<TFontCharsetProperty>()},
        {TPropType::Named(tkString, "TImeName"), "TImeNameProperty", EditorOf<TImeNameProperty>()},
        {TPropType::Named(tkFloat, "TDate"), "TDateProperty", EditorOf<TDateProperty>()},
        {TPropType::Named(tkFloat, "TTime"), "TTimeProperty", EditorOf<TTimeProperty>()},
        {TPropType::Named(tkBool, "Boolean"), "TBoolProperty", EditorOf<TBoolProperty>()},
    };
    for (const auto& E : Editors)
        RegisterPropertyEditor(E.Type, nullptr, "", E.Name, E.Make);
}

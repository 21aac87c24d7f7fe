#include "controls/foundation/PropEditorRegistry.h"

#include <algorithm>

#include "controls/foundation/DesignKit.h"
#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/StandardPropEditors.h"
#include "framework/core/Component.h"
#include "framework/core/SysUtils.h"

namespace {

struct TEditorEntry {
    TPropType Type;
    TClass ComponentClass;
    std::string PropName;
    std::string EditorName;
    TPropEditorFactory Factory;
    int Group;
};

struct TCompEditorEntry {
    TClass ComponentClass;
    TComponentEditorFactory Factory;
    int Group;
};

std::vector<TEditorEntry>& Entries() {
    static std::vector<TEditorEntry> List;
    return List;
}

std::vector<TCompEditorEntry>& CompEntries() {
    static std::vector<TCompEditorEntry> List;
    return List;
}

bool TypeMatches(const TPropType& T, const TPropInfo& Info) {
    if (T.Class) {
        const TMetaClass* Declared = Info.PropClass;
        return Info.Kind == tkClass && Declared && Declared->InheritsFrom(T.Class);
    }
    if (T.Kind != Info.Kind)
        return false;
    return T.Name.empty() || SameText(T.Name, PropTypeName(&Info));
}

bool TypeExact(const TPropType& T, const TPropInfo& Info) {
    if (T.Class) {
        const TMetaClass* Declared = Info.PropClass;
        return Declared == T.Class;
    }
    if (!T.Name.empty())
        return true;
    // A kind stands for its plain type (string for strings), not for the types of its kind
    // that have names of their own (TCaption).
    TPropInfo Plain;
    Plain.Kind = Info.Kind;
    return PropTypeName(&Plain) == PropTypeName(&Info);
}

// Enumerations and sets are of one type when they name the same elements' table.
bool SameType(const TPropInfo& A, const TPropInfo& B) {
    return A.Kind == B.Kind && SameText(PropTypeName(&A), PropTypeName(&B)) && A.EnumType == B.EnumType;
}

// Whether P fits the property better than C, both fitting it.
bool Better(const TEditorEntry& P, const TEditorEntry& C, const TPropInfo& Info) {
    if (!C.ComponentClass && P.ComponentClass)
        return true;
    if (C.PropName.empty() && !P.PropName.empty())
        return true;
    if (!TypeExact(C.Type, Info) && TypeExact(P.Type, Info))
        return true;
    if (P.Type.Class && C.Type.Class && P.Type.Class != C.Type.Class &&
        P.Type.Class->InheritsFrom(C.Type.Class))
        return true;
    return P.ComponentClass && C.ComponentClass && P.ComponentClass != C.ComponentClass &&
           P.ComponentClass->InheritsFrom(C.ComponentClass);
}

const TEditorEntry* BestEntry(TPersistent* Instance, const TPropInfo& Info) {
    const TEditorEntry* Best = nullptr;
    const auto& List = Entries();
    // From the latest: on a tie the later registration stays chosen.
    for (auto It = List.rbegin(); It != List.rend(); ++It) {
        const TEditorEntry& E = *It;
        if (!E.Factory || !TypeMatches(E.Type, Info))
            continue;
        if (E.ComponentClass && !Instance->InheritsFrom(E.ComponentClass))
            continue;
        if (!E.PropName.empty() && !SameText(E.PropName, Info.Name))
            continue;
        if (!Best || Better(E, *Best, Info))
            Best = &E;
    }
    return Best;
}

} // namespace

// ---- TPropertyEditor ----

TPropertyEditor::TPropertyEditor(IFormDesigner* Designer, std::vector<TPropTarget> Targets)
    : FDesigner(Designer), FTargets(std::move(Targets)) {}

TPropertyEditor::~TPropertyEditor() = default;

std::string TPropertyEditor::GetName() const {
    return FTargets.empty() || !FTargets[0].Info ? std::string() : FTargets[0].Info->Name;
}

uint32_t TPropertyEditor::GetAttributes() const {
    return paMultiSelect;
}

std::string TPropertyEditor::GetValue() const {
    return "(unknown)";
}

void TPropertyEditor::SetValue(const std::string&) {
    throw EPropertyError(SReadOnlyProperty);
}

void TPropertyEditor::Edit() {
    if (!(GetAttributes() & paValueList) || (GetAttributes() & paReadOnly))
        return;
    const std::vector<std::string> Values = GetValues();
    if (Values.empty())
        return;
    const std::string Current = GetValue();
    size_t Next = 0;
    for (size_t I = 0; I < Values.size(); ++I)
        if (SameText(Values[I], Current)) {
            Next = (I + 1) % Values.size();
            break;
        }
    SetValue(Values[Next]);
}

void TPropertyEditor::CheckWritable() const {
    for (const TPropTarget& T : FTargets)
        if (!T.Info || T.Info->IsReadOnly())
            throw EPropertyError(SReadOnlyProperty);
}

int64_t TPropertyEditor::GetOrdValue() const {
    return GetOrdProp(GetComponent(), GetPropInfo());
}

void TPropertyEditor::SetOrdValue(int64_t Value) {
    CheckWritable();
    for (const TPropTarget& T : FTargets)
        SetOrdProp(T.Instance, T.Info, Value);
    Modified();
}

double TPropertyEditor::GetFloatValue() const {
    return GetFloatProp(GetComponent(), GetPropInfo());
}

void TPropertyEditor::SetFloatValue(double Value) {
    CheckWritable();
    for (const TPropTarget& T : FTargets)
        SetFloatProp(T.Instance, T.Info, Value);
    Modified();
}

std::string TPropertyEditor::GetStrValue() const {
    return GetStrProp(GetComponent(), GetPropInfo());
}

void TPropertyEditor::SetStrValue(const std::string& Value) {
    CheckWritable();
    for (const TPropTarget& T : FTargets)
        SetStrProp(T.Instance, T.Info, Value);
    Modified();
}

TObject* TPropertyEditor::GetObjectValue(int32_t Index) const {
    return GetObjectProp(GetComponent(Index), GetPropInfo(Index));
}

void TPropertyEditor::SetObjectValue(TObject* Value) {
    CheckWritable();
    for (const TPropTarget& T : FTargets)
        SetObjectProp(T.Instance, T.Info, Value);
    Modified();
}

std::string TPropertyEditor::GetTextValue() const {
    return GetPropValueText(GetComponent(), GetPropInfo());
}

void TPropertyEditor::SetTextValue(const std::string& Value) {
    CheckWritable();
    for (const TPropTarget& T : FTargets)
        SetPropValueText(T.Instance, T.Info, Value);
    Modified();
}

void TPropertyEditor::Modified() {
    if (FDesigner)
        FDesigner->Modified();
}

// ---- registrations ----

TPropType TPropType::Named(TTypeKind AKind, std::string AName) {
    TPropType T(AKind);
    T.Name = std::move(AName);
    return T;
}

TPropType TPropType::OfClass(TClass AClass) {
    TPropType T(tkClass);
    T.Class = AClass;
    return T;
}

void RegisterPropertyEditor(const TPropType& Type, TClass ComponentClass, const std::string& PropName,
                            const std::string& EditorName, TPropEditorFactory Factory) {
    Entries().push_back(
        {Type, ComponentClass, PropName, EditorName, std::move(Factory), CurrentEditorGroup()});
}

std::unique_ptr<TPropertyEditor> MakePropertyEditor(IFormDesigner* Designer,
                                                    const std::vector<TPropTarget>& Targets) {
    if (Targets.empty() || !Targets[0].Instance || !Targets[0].Info)
        return nullptr;
    std::unique_ptr<TPropertyEditor> Editor;
    std::string Name;
    if (const TEditorEntry* E = BestEntry(Targets[0].Instance, *Targets[0].Info)) {
        Editor = E->Factory(Designer, Targets);
        Name = E->EditorName;
    } else {
        Editor = MakeKindEditor(Designer, Targets, Name);
    }
    if (Editor)
        Editor->SetEditorName(Name);
    return Editor;
}

void GetComponentProperties(const std::vector<TPersistent*>& Selection, uint32_t Kinds,
                            IFormDesigner* Designer, const TGetPropEditProc& Proc) {
    if (Selection.empty() || !Selection[0] || !Proc)
        return;
    for (const TPropInfo* Info : GetPropList(Selection[0])) {
        if ((Kinds & KindBit(Info->Kind)) == 0)
            continue;
        std::vector<TPropTarget> Targets{{Selection[0], Info}};
        bool Everywhere = true;
        for (size_t I = 1; I < Selection.size() && Everywhere; ++I) {
            const TPropInfo* Other = Selection[I] ? ::GetPropInfo(Selection[I], Info->Name) : nullptr;
            Everywhere = Other && SameType(*Other, *Info);
            if (Everywhere)
                Targets.push_back({Selection[I], Other});
        }
        if (!Everywhere)
            continue;
        std::unique_ptr<TPropertyEditor> Editor = MakePropertyEditor(Designer, Targets);
        if (!Editor || (Targets.size() > 1 && !(Editor->GetAttributes() & paMultiSelect)))
            continue;
        Proc(std::move(Editor));
    }
}

int32_t PropertyEditorCount() {
    return static_cast<int32_t>(Entries().size());
}

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory) {
    CompEntries().push_back({ComponentClass, std::move(Factory), CurrentEditorGroup()});
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IFormDesigner* Designer) {
    if (!Component)
        return nullptr;
    const TCompEditorEntry* Best = nullptr;
    const auto& List = CompEntries();
    for (auto It = List.rbegin(); It != List.rend(); ++It)
        if (It->Factory && It->ComponentClass && Component->InheritsFrom(It->ComponentClass) &&
            (!Best || (It->ComponentClass != Best->ComponentClass &&
                       It->ComponentClass->InheritsFrom(Best->ComponentClass))))
            Best = &*It;
    if (Best)
        return Best->Factory(Component, Designer);
    return std::make_unique<TDefaultEditor>(Component, Designer);
}

void FreeEditorGroup(int Group) {
    std::erase_if(Entries(), [&](const TEditorEntry& E) { return E.Group == Group; });
    std::erase_if(CompEntries(), [&](const TCompEditorEntry& E) { return E.Group == Group; });
}

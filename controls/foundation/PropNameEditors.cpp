#include "controls/foundation/PropNameEditors.h"

#include <algorithm>

#include "controls/foundation/ClassRegistry.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/HSResStrings.h"
#include "controls/foundation/NameChoiceDialog.h"
#include "controls/foundation/PropertyUtils.h"
#include "framework/core/Collection.h"
#include "framework/core/Properties.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"

namespace {

bool HoldsClass(const TPropInfo& Info, TClass Class) {
    if (Info.Kind != tkClass)
        return false;
    TClass Declared = Info.PropClass;
    return Declared && Declared->InheritsFrom(Class);
}

void SortNames(std::vector<std::string>& Names) {
    std::sort(Names.begin(), Names.end(),
              [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
    Names.erase(std::unique(Names.begin(), Names.end(),
                            [](const std::string& A, const std::string& B) { return SameText(A, B); }),
                Names.end());
}

std::string ObjectCaption(TPersistent* Obj) {
    return Obj ? Obj->GetNamePath() : std::string();
}

} // namespace

std::vector<std::string> THSPropName::GetValues() const {
    std::vector<std::string> Names;
    for (const TPropInfo* Info : GetPropList(FLinked))
        if (AcceptProp(*Info))
            Names.push_back(Info->Name);
    SortNames(Names);
    return Names;
}

void THSPropName::SetValue(const std::string& Name) {
    const std::string Trimmed = Trim(Name);
    if (Trimmed.empty()) {
        FValue.clear();
        return;
    }
    for (const std::string& Known : GetValues())
        if (SameText(Known, Trimmed)) {
            FValue = Known;
            return;
        }
    throw EPropertyError(Format(LoadResString(SErrInvalidProperty).c_str(), Trimmed.c_str()));
}

bool THSPropName::AcceptProp(const TPropInfo& Info) const {
    return Info.Kind != tkMethod && Info.Kind != tkUnknown;
}

bool TStringsPropName::AcceptProp(const TPropInfo& Info) const {
    return HoldsClass(Info, TStrings::StaticClass());
}

bool TCollPropName::AcceptProp(const TPropInfo& Info) const {
    return HoldsClass(Info, TCollection::StaticClass());
}

void TPropNameEditor::Edit() {
    const std::vector<std::string> Names = GetValues();
    if (Names.empty())
        throw EHSError(Format(LoadResString(SErrno_props).c_str(), ObjectCaption(Linked()).c_str()));
    std::string Chosen = Value();
    if (ChooseName(LoadResString(SVerbProperties), ObjectCaption(Linked()) + ":", Names, Chosen))
        SetValue(Chosen);
}

std::vector<std::string> TVerbNamePropEdit::GetValues() {
    std::vector<std::string> Names;
    TObjectParamList& List = ObjectParamList();
    for (int32_t I = 0; I < List.Count(); ++I) {
        TObjectParamListItem* Item = List.Item(I);
        if (Item->IsClass() && Item->GetClassPtr() == TVerbObject::StaticClass()) {
            const THSVariant Name = Item->GetParamByName("Verb.Name");
            if (Name.IsText() && !Name.Str.empty())
                Names.push_back(Name.Str);
        }
    }
    SortNames(Names);
    return Names;
}

void TVerbNamePropEdit::SetValue(const std::string& Name) {
    FValue = Trim(Name);
}

std::string TPropEditCompEditor::GetVerb(int32_t Index) {
    return Index == 0 ? LoadResString(SVerbProperties) : std::string();
}

void TPropEditCompEditor::ExecuteVerb(int32_t Index) {
    if (Index != 0)
        return;
    if (!CallPropEditProc)
        throw EHSError("No property editor can be opened: the design kit has not started");
    std::string Name;
    THSPropName Names(Name, Component());
    const std::vector<std::string> Values = Names.GetValues();
    if (Values.empty())
        throw EHSError(Format(LoadResString(SErrno_props).c_str(), ObjectCaption(Component()).c_str()));
    if (ChooseName(LoadResString(SVerbProperties), ObjectCaption(Component()) + ":", Values, Name))
        CallPropertyEdit(Component(), Name);
}

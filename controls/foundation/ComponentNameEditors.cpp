#include "controls/foundation/ComponentNameEditors.h"

#include <algorithm>

#include "controls/foundation/FormServices.h"
#include "controls/foundation/PropertyStreams.h"
#include "framework/core/Component.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Screen.h"

namespace {

void SortNames(std::vector<std::string>& Names) {
    std::sort(Names.begin(), Names.end(),
              [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
}

} // namespace

std::vector<std::string> TLimitComponentProperty::GetValues() const {
    std::vector<std::string> Names;
    if (!FRoot)
        return Names;
    for (int I = 0; I < FRoot->ComponentCount(); ++I) {
        TComponent* C = FRoot->Components(I);
        if (!C->Name().empty() && (!FClass || C->InheritsFrom(FClass)) && AcceptComponent(C))
            Names.push_back(C->Name());
    }
    SortNames(Names);
    return Names;
}

std::string TLimitComponentProperty::GetValue() const {
    return FValue ? FValue->Name() : std::string();
}

void TLimitComponentProperty::SetValue(const std::string& Name) {
    const std::string Trimmed = Trim(Name);
    if (Trimmed.empty()) {
        FValue = nullptr;
        return;
    }
    TComponent* Found = FRoot ? FRoot->FindComponent(Trimmed) : nullptr;
    if (!Found || (FClass && !Found->InheritsFrom(FClass)) || !AcceptComponent(Found))
        throw EPropertyError(SInvalidPropertyValue);
    FValue = Found;
}

std::vector<std::string> TExtCompEditor::GetValues() const {
    std::vector<TComponent*> Owners;
    for (int32_t I = 0; I < ScreenFormCount(); ++I)
        Owners.push_back(ScreenForms(I));
    if (Screen)
        for (int I = 0; I < Screen->DataModuleCount(); ++I)
            Owners.push_back(Screen->DataModules(I));
    std::vector<std::string> Names;
    for (TComponent* Owner : Owners)
        if (!Owner->Name().empty())
            CompNamesToProc(Owner, nullptr, FClass, [&](const std::string& N) { Names.push_back(N); });
    SortNames(Names);
    return Names;
}

std::string TExtCompEditor::GetValue() const {
    if (!FValue)
        return std::string();
    TComponent* Owner = FValue->Owner();
    return Owner && !Owner->Name().empty() ? Owner->Name() + "." + FValue->Name() : FValue->Name();
}

void TExtCompEditor::SetValue(const std::string& Name) {
    const std::string Trimmed = Trim(Name);
    if (Trimmed.empty()) {
        FValue = nullptr;
        return;
    }
    auto* Found = dynamic_cast<TComponent*>(GlobalFindObject(Trimmed));
    if (!Found || (FClass && !Found->InheritsFrom(FClass)))
        throw EPropertyError(SInvalidPropertyValue);
    FValue = Found;
}

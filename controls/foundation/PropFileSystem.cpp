#include "controls/foundation/PropFileSystem.h"

#include <cstdio>
#include <map>

#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/HSResStrings.h"
#include "controls/foundation/PropertyStreams.h"
#include "framework/core/Properties.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/core/WatchedReference.h"

namespace {

// Forgets a component when it is freed.
class TComponentIds : public TComponent {
public:
    TComponentIds() : TComponent(nullptr) {}
    std::map<int32_t, TComponent*> ById;
    std::map<TComponent*, int32_t> ByComponent;
    int32_t Next = 1;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove)
            return;
        auto It = ByComponent.find(AComponent);
        if (It == ByComponent.end())
            return;
        ById.erase(It->second);
        ByComponent.erase(It);
    }
};

TComponentIds* gIds = nullptr;

} // namespace

int32_t ComponentIdOf(TComponent* Component) {
    if (!Component)
        return 0;
    if (!gIds)
        gIds = new TComponentIds;
    auto It = gIds->ByComponent.find(Component);
    if (It != gIds->ByComponent.end())
        return It->second;
    const int32_t Id = gIds->Next++;
    gIds->ById[Id] = Component;
    gIds->ByComponent[Component] = Id;
    Component->FreeNotification(gIds);
    return Id;
}

TComponent* ComponentById(int32_t Id) {
    if (!gIds)
        return nullptr;
    auto It = gIds->ById.find(Id);
    return It == gIds->ById.end() ? nullptr : It->second;
}

TComponent* ComponentByAddress(uintptr_t Address) {
    if (!gIds)
        return nullptr;
    for (const auto& [Component, Id] : gIds->ByComponent)
        if (reinterpret_cast<uintptr_t>(Component) == Address)
            return Component;
    return nullptr;
}

void FreeComponentIds() {
    delete gIds;
    gIds = nullptr;
}

ZEL_DEFINE_CLASS(TPropFileSystem, TFileSystem,
                 {Prop::String<TPropFileSystem>("PropName", &TPropFileSystem::PropName,
                                                &TPropFileSystem::SetPropName),
                  Prop::Int<TPropFileSystem>("ComponentId", &TPropFileSystem::ComponentId,
                                             &TPropFileSystem::SetComponentId)
                      .WithDefault(0),
                  // The number is what a descriptor keeps; the address is only shown.
                  Prop::String<TPropFileSystem>("ComponentPtr", &TPropFileSystem::ComponentPtr,
                                                &TPropFileSystem::SetComponentPtr)
                      .NotStored()})

std::string TPropFileSystem::ComponentPtr() const {
    // Known to the id table, so that the text can be set back while the component lives.
    ComponentIdOf(FComponent);
    char Text[24];
    std::snprintf(Text, sizeof Text, "$%08llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(FComponent)));
    return Text;
}

void TPropFileSystem::SetComponentPtr(const std::string& Value) {
    const std::string Trimmed = Trim(Value);
    if (Trimmed.size() < 2 || Trimmed[0] != '$')
        throw EConvertError(Format("'%s' is not a valid integer value", Value.c_str()));
    uint64_t Address = 0;
    for (size_t I = 1; I < Trimmed.size(); ++I) {
        const char C = Trimmed[I];
        const int Digit = C >= '0' && C <= '9'   ? C - '0'
                          : C >= 'A' && C <= 'F' ? C - 'A' + 10
                          : C >= 'a' && C <= 'f' ? C - 'a' + 10
                                                 : -1;
        if (Digit < 0 || I > 16)
            throw EConvertError(Format("'%s' is not a valid integer value", Value.c_str()));
        Address = Address * 16 + static_cast<uint64_t>(Digit);
    }
    SetComponent(ComponentByAddress(static_cast<uintptr_t>(Address)));
}

TPropFileSystem::~TPropFileSystem() {
    SetComponent(nullptr);
}

void TPropFileSystem::SetComponent(TComponent* Value) {
    ReplaceWatched(this, FComponent, Value);
}

void TPropFileSystem::Notification(TComponent* AComponent, TOperation Operation) {
    TFileSystem::Notification(AComponent, Operation);
    // The store stays (its cache entry is released by its users); it just has no file any more.
    if (Operation == opRemove && AComponent == FComponent)
        FComponent = nullptr;
}

TStream* TPropFileSystem::GetFileStream(const std::string&, uint16_t Mode) {
    if (!FComponent)
        throw EHSError(LoadResString(SErrNoComp));
    return new TPropStream(FComponent, Mode, FPropName);
}

bool TPropFileSystem::FileExists(const std::string&) {
    if (!FComponent || FPropName.empty())
        return false;
    const TPropInfo* Info = GetPropInfo(FComponent, FPropName);
    if (!Info)
        return false;
    if (Info->Kind == tkString || Info->Kind == tkChar)
        return true;
    return Info->Kind == tkClass && dynamic_cast<TStrings*>(GetObjectProp(FComponent, Info)) != nullptr;
}

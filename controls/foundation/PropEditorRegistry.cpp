#include "controls/foundation/PropEditorRegistry.h"

#include "controls/foundation/DesignKit.h"
#include "framework/core/SysUtils.h"

namespace {

struct TEditorEntry {
    TTypeKind Kind;
    TClass ComponentClass;
    std::string PropName;
    std::string EditorName;
    TPropEditorFactory Factory;
    int Group;
};

std::vector<TEditorEntry>& Entries() {
    static std::vector<TEditorEntry> List;
    return List;
}

} // namespace

void RegisterPropertyEditor(TTypeKind Kind, TClass ComponentClass, const std::string& PropName,
                            const std::string& EditorName, TPropEditorFactory Factory) {
    Entries().push_back(
        {Kind, ComponentClass, PropName, EditorName, std::move(Factory), CurrentEditorGroup()});
}

std::unique_ptr<TPropEditorLink> GetPropertyEditor(TPersistent* Instance, const std::string& PropName) {
    const TPropInfo* Info = GetPropInfo(Instance, PropName);
    if (!Info)
        return nullptr;
    const auto& List = Entries();
    for (auto It = List.rbegin(); It != List.rend(); ++It)
        if (It->Kind == Info->Kind && (!It->ComponentClass || Instance->InheritsFrom(It->ComponentClass)) &&
            (It->PropName.empty() || SameText(It->PropName, Info->Name)) && It->Factory)
            return It->Factory(Instance, *Info);
    return nullptr;
}

int32_t PropertyEditorCount() {
    return static_cast<int32_t>(Entries().size());
}

void FreeEditorGroup(int Group) {
    std::erase_if(Entries(), [&](const TEditorEntry& E) { return E.Group == Group; });
}

#include "controls/textmodel/SourceExtras.h"

#include <map>

#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/MemoSource.h"

namespace {

// Drops a source's extras when the source is freed.
class TExtrasKeeper : public TComponent {
public:
    TExtrasKeeper() : TComponent(nullptr) {}
    std::map<const TCustomMemoSource*, std::unique_ptr<TMemoSourceExtras>> Items;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove)
            Items.erase(static_cast<const TCustomMemoSource*>(component));
    }
};

TExtrasKeeper& Keeper() {
    // Never freed: sources may outlive the end of static destruction order.
    static TExtrasKeeper* keeper = new TExtrasKeeper;
    return *keeper;
}

TCustomMemoSource& SourceOf(TObject* object) {
    return *static_cast<TCustomMemoSource*>(object);
}

} // namespace

// The published rows of a source whose state is kept here, so that a source read or written by
// name reaches the same state as the commands, and the core's ways to the shared options.
void RegisterMemoSourceCommands() {
    TPropInfo templates;
    templates.Name = "CodeTemplates";
    templates.Kind = tkClass;
    templates.PropClass = []() -> const TMetaClass* { return TMemoCodeTemplates::StaticClass(); };
    templates.GetObj = [](TObject* o) -> TObject* { return &GetCodeTemplates(SourceOf(o)); };
    templates.SetObj = [](TObject* o, TObject* v) {
        auto* value = dynamic_cast<TMemoCodeTemplates*>(v);
        if (v && !value)
            throw EPropertyError(SInvalidPropertyValue);
        SetCodeTemplates(SourceOf(o), value);
    };
    RegisterMemoSourceProperty(templates);

    TPropInfo type;
    type.Name = "TemplatesType";
    type.Kind = tkString;
    type.GetStr = [](TObject* o) { return GetTemplatesType(SourceOf(o)); };
    type.SetStr = [](TObject* o, const std::string& v) { SetTemplatesType(SourceOf(o), v); };
    RegisterMemoSourceProperty(type);

    TPropInfo global;
    global.Name = "UseGlobalOptions";
    global.Kind = tkBool;
    global.GetOrd = [](TObject* o) -> int64_t { return GetUseGlobalOptions(SourceOf(o)); };
    global.SetOrd = [](TObject* o, int64_t v) { SetUseGlobalOptions(SourceOf(o), v != 0); };
    RegisterMemoSourceProperty(global);

    TMemoSourceCommandHooks hooks;
    hooks.GetSearchOptions = [] { return GetSearchOptions(); };
    hooks.SetSearchOptions = [](TSearchOptions* options) { SetSearchOptions(options); };
    hooks.LoadGlobalOptions = [](TCustomMemoSource& source) { LoadGlobalOptions(source); };
    RegisterMemoSourceCommandHooks(hooks);
}

TMemoSourceExtras& SourceExtras(TCustomMemoSource& source) {
    auto& items = Keeper().Items;
    auto it = items.find(&source);
    if (it != items.end())
        return *it->second;
    source.FreeNotification(&Keeper());
    return *items.emplace(&source, std::make_unique<TMemoSourceExtras>()).first->second;
}

const TMemoSourceExtras* FindSourceExtras(const TCustomMemoSource& source) {
    auto& items = Keeper().Items;
    auto it = items.find(&source);
    return it == items.end() ? nullptr : it->second.get();
}

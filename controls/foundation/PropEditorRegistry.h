#pragma once
// The design kit's registry of property editors: which editor edits which property, per property
// kind, component class and property name, grouped so that a group's registrations can go
// together.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/foundation/PropertyEditors.h"
#include "framework/core/Object.h"

// One editor bound to one property of one object, as an inspector uses it.
class TPropEditorLink {
public:
    virtual ~TPropEditorLink() = default;
    virtual std::string EditorName() const = 0;
    virtual uint32_t GetAttributes() const = 0;
    virtual std::vector<std::string> GetValues() const { return {}; }
    virtual std::string GetValue() const = 0;
    virtual void SetValue(const std::string& Value) = 0;
    virtual void Edit() {}
};

using TPropEditorFactory =
    std::function<std::unique_ptr<TPropEditorLink>(TPersistent* Instance, const TPropInfo& Info)>;

// An editor for the properties of Kind that ComponentClass (nil: every class) and its descendants
// publish, named PropName (empty: any name). It belongs to the current editor group.
void RegisterPropertyEditor(TTypeKind Kind, TClass ComponentClass, const std::string& PropName,
                            const std::string& EditorName, TPropEditorFactory Factory);
// The latest registration that fits the named property of Instance; nil when none does or the
// property is missing.
std::unique_ptr<TPropEditorLink> GetPropertyEditor(TPersistent* Instance, const std::string& PropName);
int32_t PropertyEditorCount();
// Frees the registrations of that group.
void FreeEditorGroup(int Group);

// The link of an editor class whose value is the property's text: E is made over that text
// (E(std::string&)) when it can be, else used through its static members; every change is stored
// back into the property.
template <class E> class TTextEditorLink : public TPropEditorLink {
public:
    TTextEditorLink(std::string Name, TPersistent* Instance, const TPropInfo& Info)
        : FName(std::move(Name)), FInstance(Instance), FInfo(Info), FText(GetPropValueText(Instance, &Info)) {
        if constexpr (std::is_constructible_v<E, std::string&>)
            FEditor.emplace(FText);
    }
    std::string EditorName() const override { return FName; }
    uint32_t GetAttributes() const override { return E::GetAttributes(); }
    std::vector<std::string> GetValues() const override {
        if constexpr (std::is_constructible_v<E, std::string&> && requires(const E& e) { e.GetValues(); })
            return FEditor->GetValues();
        else if constexpr (requires { E::GetValues(); })
            return E::GetValues();
        else
            return {};
    }
    std::string GetValue() const override {
        if constexpr (requires { E::GetValue(); })
            return E::GetValue();
        else
            return FText;
    }
    // A read-only value raises EPropertyError and stays.
    void SetValue(const std::string& Value) override {
        if (GetAttributes() & paReadOnly)
            throw EPropertyError(SReadOnlyProperty);
        if constexpr (requires(E & e) { e.SetValue(Value); })
            FEditor->SetValue(Value);
        else
            FText = Value;
        Store();
    }
    void Edit() override {
        if constexpr (requires { E::Edit(); }) {
            E::Edit();
        } else if constexpr (requires(E & e) { e.Edit(); }) {
            FEditor->Edit();
            Store();
        }
    }

private:
    void Store() {
        if (!FInfo.IsReadOnly())
            SetPropValueText(FInstance, &FInfo, FText);
    }
    std::string FName;
    TPersistent* FInstance;
    const TPropInfo& FInfo;
    std::string FText;
    std::optional<E> FEditor;
};

template <class E> TPropEditorFactory TextPropEditor(const std::string& Name) {
    return [Name](TPersistent* Instance, const TPropInfo& Info) -> std::unique_ptr<TPropEditorLink> {
        return std::make_unique<TTextEditorLink<E>>(Name, Instance, Info);
    };
}

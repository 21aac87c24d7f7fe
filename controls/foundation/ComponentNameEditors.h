#pragma once
// Editors of a reference to a component, chosen by name: among the components of one root that
// the editor accepts, or among the components of every form and data module.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/foundation/PropertyEditors.h"
#include "framework/core/Object.h"

class TComponent;

// A reference to a component owned by Root, of Class, that AcceptComponent accepts.
class TLimitComponentProperty {
public:
    TLimitComponentProperty(TComponent*& Value, TComponent* Root, TClass Class)
        : FValue(Value), FRoot(Root), FClass(Class) {}
    virtual ~TLimitComponentProperty() = default;
    static uint32_t GetAttributes() { return paValueList | paSortList | paMultiSelect; }
    // The accepted components' names, sorted ignoring case.
    std::vector<std::string> GetValues() const;
    // The component's name; empty for none.
    std::string GetValue() const;
    // An accepted component's name (ignoring case), or empty for none. Any other name raises
    // EPropertyError ("Invalid property value") and keeps the reference.
    void SetValue(const std::string& Name);

protected:
    // Every component of the class.
    virtual bool AcceptComponent(TComponent*) const { return true; }

private:
    TComponent*& FValue;
    TComponent* FRoot;
    TClass FClass;
};

// A reference to a component of Class on any form or data module, named "Form.Component".
class TExtCompEditor {
public:
    TExtCompEditor(TComponent*& Value, TClass Class) : FValue(Value), FClass(Class) {}
    static uint32_t GetAttributes() { return paValueList | paSortList | paMultiSelect; }
    // "Form.Component" for every named component of the class on the screen's forms and data
    // modules, sorted ignoring case.
    std::vector<std::string> GetValues() const;
    // "Owner.Component", the bare name for a component without a named owner; empty for none.
    std::string GetValue() const;
    // A name GlobalFindObject finds as a component of the class, or empty for none. Anything else
    // raises EPropertyError ("Invalid property value") and keeps the reference.
    void SetValue(const std::string& Name);

private:
    TComponent*& FValue;
    TClass FClass;
};

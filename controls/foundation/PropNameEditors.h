#pragma once
// Editors of values that name something by its name: a published property of a linked object
// (any, a string list or a collection), a verb of the family's verb registry, and a component
// editor that opens the editor of a property chosen by name.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/foundation/ComponentPopup.h"
#include "controls/foundation/PropertyEditors.h"

class TPersistent;
struct TPropInfo;

// A property that names a published property of a linked object.
class THSPropName {
public:
    THSPropName(std::string& Value, TPersistent* Linked) : FValue(Value), FLinked(Linked) {}
    virtual ~THSPropName() = default;
    static uint32_t GetAttributes() { return paValueList | paSortList | paMultiSelect; }
    // The linked object's properties that the editor accepts, sorted ignoring case; none without
    // a linked object.
    std::vector<std::string> GetValues() const;
    std::string GetValue() const { return FValue; }
    // One of GetValues (ignoring case; stored as the property spells it) or empty. Any other name
    // raises EPropertyError ("Invalid property Name") and keeps the value.
    void SetValue(const std::string& Name);

protected:
    // Every published property that is not an event.
    virtual bool AcceptProp(const TPropInfo& Info) const;
    std::string& Value() const { return FValue; }
    TPersistent* Linked() const { return FLinked; }

private:
    std::string& FValue;
    TPersistent* FLinked;
};

// Only properties that hold a string list.
class TStringsPropName : public THSPropName {
public:
    using THSPropName::THSPropName;

protected:
    bool AcceptProp(const TPropInfo& Info) const override;
};

// Only properties that hold a collection.
class TCollPropName : public THSPropName {
public:
    using THSPropName::THSPropName;

protected:
    bool AcceptProp(const TPropInfo& Info) const override;
};

// A property name chosen from a list in a dialog as well as from the value list.
class TPropNameEditor : public THSPropName {
public:
    using THSPropName::THSPropName;
    static uint32_t GetAttributes() { return THSPropName::GetAttributes() | paDialog; }
    // Offers the values in the name dialog; a cancelled dialog keeps the value. With no values,
    // raises EHSError ("X has no properties").
    void Edit();
};

// The name of a verb of the family's verb registry (RegisterVerb).
class TVerbNamePropEdit {
public:
    explicit TVerbNamePropEdit(std::string& Value) : FValue(Value) {}
    static uint32_t GetAttributes() { return paValueList | paSortList | paMultiSelect; }
    // Every registered verb once, sorted ignoring case.
    static std::vector<std::string> GetValues();
    std::string GetValue() const { return FValue; }
    // Trimmed; a name the registry does not know is taken too, since the package that registers it
    // may load later.
    void SetValue(const std::string& Name);

private:
    std::string& FValue;
};

// One verb, "Properties", that asks which property of the component to edit and opens its
// editor (CallPropertyEdit, served by the design kit).
class TPropEditCompEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    int32_t GetVerbCount() override { return 1; }
    std::string GetVerb(int32_t Index) override;
    // Raises EHSError when no property editor can be opened (the design kit has not started) and
    // when the component has no properties.
    void ExecuteVerb(int32_t Index) override;
};

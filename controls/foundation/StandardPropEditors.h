#pragma once
// The standard property editors: one for each kind of property (numbers, characters, names of an
// enumeration, sets with an editor per element, texts, objects with their sub-properties) and
// one for each type that has a text form or a dialog of its own (colours, fonts, cursors,
// captions, font names, modal results, shortcuts, component names, tab orders, dates and times,
// charsets, input methods, component references, true or false).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/foundation/PropEditorRegistry.h"

// A whole number. A text that is none raises EConvertError; one outside the property's range
// (32 bits for Integer) EPropertyError ("Value must be between %d and %d").
class TIntegerProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    void SetValue(const std::string& Value) override;
};

// One character: printable ones as themselves, others as "#" and the code; "#65" or "A" are taken.
class TCharProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    void SetValue(const std::string& Value) override;
};

// One of the names of an enumeration (or False and True for a boolean without its own editor).
class TEnumProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override;
    // A name of the list, ignoring case; any other text raises EPropertyError.
    void SetValue(const std::string& Value) override;
};

// False or True.
class TBoolProperty : public TEnumProperty {
public:
    using TEnumProperty::TEnumProperty;
};

// A set, shown as "[a,b]"; each element is a sub-property of its own, False or True.
class TSetProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paSubProperties | paReadOnly; }
    std::string GetValue() const override;
    void GetProperties(const TGetPropEditProc& Proc) override;
};

// One element of a set: whether the set holds it.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(IFormDesigner* Designer, const std::vector<TPropTarget>& Targets, int32_t Element);
    std::string GetName() const override;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override { return {"False", "True"}; }
    void SetValue(const std::string& Value) override;

private:
    int32_t FElement;
};

// A real number. A text that is none raises EConvertError.
class TFloatProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    void SetValue(const std::string& Value) override;
};

class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override { return GetStrValue(); }
    void SetValue(const std::string& Value) override { SetStrValue(Value); }
};

// An object, shown as its class in brackets and edited through its published properties.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paSubProperties | paReadOnly; }
    std::string GetValue() const override;
    void GetProperties(const TGetPropEditProc& Proc) override;
};

// An event. The framework's events are bound in code and its property tables do not reach
// them, so the editor shows nothing and takes nothing.
class TMethodProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paReadOnly; }
    std::string GetValue() const override { return std::string(); }
};

// A reference to a component of the designed form, by the name the designer gives it.
class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::string GetValue() const override;
    // The names of the form's components that the property can hold.
    std::vector<std::string> GetValues() const override;
    // Empty for none; a name the designer does not know, or a component the property cannot
    // hold, raises EPropertyError ("Invalid property value").
    void SetValue(const std::string& Value) override;
};

// A colour: its name (clRed) or "$" and eight hexadecimal digits; the colour dialog chooses one.
class TColorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paDialog | paValueList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override;
    // A name or a number; anything else raises EConvertError.
    void SetValue(const std::string& Value) override;
    // The colour dialog, starting at the colour; a cancelled dialog changes nothing. The custom
    // colours stay for the next dialog while the program runs.
    void Edit() override;
};

// A font: its sub-properties, and the font dialog for all of it at once.
class TFontProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    uint32_t GetAttributes() const override { return TClassProperty::GetAttributes() | paDialog; }
    // The font dialog, starting at the font; a cancelled dialog changes nothing.
    void Edit() override;
};

// A mouse cursor by its name (crHourGlass) or number.
class TCursorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override;
    void SetValue(const std::string& Value) override;
};

// A caption: shown on the control as it is typed.
class TCaptionProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paAutoUpdate; }
};

// A font's name, from the screen's fonts.
class TFontNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::vector<std::string> GetValues() const override;
};

// The answer a button gives its form: mrNone, mrOk, ... or a number.
class TModalResultProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override;
    void SetValue(const std::string& Value) override;
};

// A keyboard shortcut as its text ("Ctrl+S"), "(None)" for none.
class TShortCutProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList; }
    std::string GetValue() const override;
    // The shortcuts menus commonly use, "(None)" first.
    std::vector<std::string> GetValues() const override;
    // "(None)" or empty for none; a text that names no shortcut raises EPropertyError.
    void SetValue(const std::string& Value) override;
};

// A component's own name: one component at a time.
class TComponentNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    uint32_t GetAttributes() const override { return 0; }
};

// A control's place in the tab order: one control at a time.
class TTabOrderProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    uint32_t GetAttributes() const override { return 0; }
};

// A date and time in the user's format; empty for none (0).
class TDateTimeProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    // Raises EConvertError for a text that is no date (and time).
    void SetValue(const std::string& Value) override;
};

// A date alone; a time given with it is dropped.
class TDateProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    void SetValue(const std::string& Value) override;
};

// A time of day ("14:30" or "14:30:05").
class TTimeProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() const override;
    void SetValue(const std::string& Value) override;
};

// A font's character set by its name (ANSI_CHARSET) or number.
class TFontCharsetProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paSortList | paValueList; }
    std::string GetValue() const override;
    std::vector<std::string> GetValues() const override;
    void SetValue(const std::string& Value) override;
};

// The name of an input method editor, from those installed.
class TImeNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    uint32_t GetAttributes() const override { return paMultiSelect | paValueList | paSortList; }
    std::vector<std::string> GetValues() const override;
};

// The names of the modal results.
const TIdentMap& ModalResultIdents();

// The editor of a property's kind when no registration fits it; Name is what it is called. Nil
// for a kind that has none.
std::unique_ptr<TPropertyEditor> MakeKindEditor(IFormDesigner* Designer,
                                                const std::vector<TPropTarget>& Targets, std::string& Name);
// Registers the standard editors by their types, in the current editor group.
void RegisterStandardPropEditors();

#pragma once
// The property editors whose values come from the screen or from a dialog: monospaced font
// names, a font without its dialog, a folder, a computer of the network, a file name, the
// family's version and a choice of fields.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/foundation/PropertyEditors.h"

class TStrings;

// A font name restricted to the screen's monospaced fonts, as a code view needs.
class TMonoSpaceFontNamesProperty {
public:
    explicit TMonoSpaceFontNamesProperty(std::string& Value) : FValue(Value) {}
    static uint32_t GetAttributes() { return paValueList | paMultiSelect | paSortList; }
    // The screen's monospaced fonts.
    static std::vector<std::string> GetValues();
    std::string GetValue() const { return FValue; }
    // Raises an Exception ("Only monospaced fonts can be used") and keeps the old name when the
    // font is not monospaced.
    void SetValue(const std::string& Name);

private:
    std::string& FValue;
};

// A font edited through its sub-properties only: the font dialog would offer proportional fonts.
class TMonoFontProperty {
public:
    static uint32_t GetAttributes() { return paSubProperties | paMultiSelect; }
    static void Edit() {}
};

// A folder name, typed or chosen with the folder browser.
class TDirectoryProperty {
public:
    explicit TDirectoryProperty(std::string& Value) : FValue(Value) {}
    static uint32_t GetAttributes() { return paMultiSelect | paDialog; }
    // Asks for a folder ("Select Directory"), starting at the current value; a cancelled
    // question keeps it.
    void Edit();

private:
    std::string& FValue;
};

// The name of a computer of the network, typed or chosen by browsing the network.
class TComputerNameProperty {
public:
    explicit TComputerNameProperty(std::string& Value) : FValue(Value) {}
    static uint32_t GetAttributes() { return paMultiSelect | paDialog; }
    // A cancelled question keeps the current name.
    void Edit();

private:
    std::string& FValue;
};

// A file name, typed or chosen with the open dialog.
class TFileNameEdit {
public:
    explicit TFileNameEdit(std::string& Value) : FValue(Value) {}
    virtual ~TFileNameEdit() = default;
    static uint32_t GetAttributes() { return paMultiSelect | paDialog; }
    std::string GetValue() const { return FValue; }
    void SetValue(const std::string& Name) { FValue = Name; }
    // Opens the open dialog at the current name, with the editor's default extension and filter;
    // a cancelled dialog keeps the name.
    void Edit();

protected:
    virtual std::string GetDefaultExt() const { return std::string(); }
    // "All files (*.*)|*.*"
    virtual std::string GetFilter() const;

private:
    std::string& FValue;
};

// A video file's name.
class TAVIFileNameEdit : public TFileNameEdit {
public:
    using TFileNameEdit::TFileNameEdit;

protected:
    std::string GetDefaultExt() const override { return "avi"; }
    // "Video files (*.avi)|*.avi|All files (*.*)|*.*"
    std::string GetFilter() const override;
};

// The family's version, shown and not changed; its dialog tells about the family.
class THSVersionEditor {
public:
    static uint32_t GetAttributes() { return paDialog | paReadOnly; }
    static std::string GetValue();
    // A box titled "About" with the family's product name and version.
    static void Edit();
};

// The field-selection dialog of the tree and edit controls, which install it: false when the user
// did not confirm (Chosen then unchanged), true with the choice in Chosen.
using TShowFieldsDialogProc = bool (*)(const std::string& Caption, std::string& Chosen, TStrings& Available);
extern TShowFieldsDialogProc ShowFieldsDialogProc;

// A choice of fields kept as one text of names separated by ";", made in the field-selection
// dialog from the fields GetFieldsList offers.
class THSMultiFieldsProperty {
public:
    // ClassName: the edited component's class, the dialog's caption.
    THSMultiFieldsProperty(std::string& Value, const std::string& ClassName)
        : FValue(Value), FClassName(ClassName) {}
    virtual ~THSMultiFieldsProperty() = default;
    static uint32_t GetAttributes() { return paDialog; }
    std::string GetValue() const { return FValue; }
    void SetValue(const std::string& Fields) { FValue = Fields; }
    // Offers GetFieldsList's fields with the current value as the chosen ones and takes the answer
    // when the user confirms. Raises EHSError when no field-selection dialog is installed.
    void Edit();

protected:
    // The fields the component offers; none in the base.
    virtual void GetFieldsList(TStrings&) {}

private:
    std::string& FValue;
    std::string FClassName;
};

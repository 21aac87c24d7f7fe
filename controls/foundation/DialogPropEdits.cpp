#include "controls/foundation/DialogPropEdits.h"

#include "controls/foundation/FolderDialog.h"
#include "controls/foundation/FontMetrics.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/HSResStrings.h"
#include "controls/foundation/RegistryStorage.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/ui/Application.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Screen.h"

namespace {

bool IsMonoSpacedName(const std::string& Name) {
    TFont Font;
    Font.SetName(Name);
    return IsFontMonoSpaced(Font);
}

} // namespace

std::vector<std::string> TMonoSpaceFontNamesProperty::GetValues() {
    std::vector<std::string> Names;
    if (!Screen)
        return Names;
    for (const std::string& Name : Screen->Fonts())
        if (IsMonoSpacedName(Name))
            Names.push_back(Name);
    return Names;
}

void TMonoSpaceFontNamesProperty::SetValue(const std::string& Name) {
    if (!IsMonoSpacedName(Name))
        throw Exception(LoadResString(SErrNonMonoSpacedFont));
    FValue = Name;
}

void TDirectoryProperty::Edit() {
    std::string Dir = FValue;
    if (QueryDirectory(LoadResString(SSelectDirectory), Dir))
        FValue = Dir;
}

void TComputerNameProperty::Edit() {
    std::string Computer = FValue;
    if (QueryComputer("Select Computer", Computer))
        FValue = Computer;
}

void TFileNameEdit::Edit() {
    TOpenDialog Dialog(nullptr);
    Dialog.FileName = FValue;
    Dialog.DefaultExt = GetDefaultExt();
    Dialog.Filter = GetFilter();
    if (Dialog.Execute())
        FValue = Dialog.FileName;
}

std::string TFileNameEdit::GetFilter() const {
    return LoadResString(SAllFiles);
}

std::string TAVIFileNameEdit::GetFilter() const {
    return LoadResString(SAVIFilesFilter);
}

std::string THSVersionEditor::GetValue() {
    return HSFamilyVersion;
}

void THSVersionEditor::Edit() {
    ShowMessageBox(std::string(HSFamilyName) + "\nVersion " + HSFamilyVersion, "About",
                   MB_OK | MB_ICONINFORMATION);
}

TShowFieldsDialogProc ShowFieldsDialogProc = nullptr;

void THSMultiFieldsProperty::Edit() {
    if (!ShowFieldsDialogProc)
        throw EHSError("No field-selection dialog is installed");
    TStringList Available;
    GetFieldsList(Available);
    std::string Chosen = FValue;
    if (ShowFieldsDialogProc(FClassName, Chosen, Available))
        FValue = Chosen;
}

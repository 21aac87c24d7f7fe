#pragma once
// The editor of a verb dispatcher's list: which verb each menu item, button or speed button of
// the form shows and runs, chosen in the "Assign Verbs" dialog.

#include <string>
#include <utility>
#include <vector>

#include "controls/foundation/PropEditorRegistry.h"
#include "framework/ui/Forms.h"

class TLabel;
class TListBox;
class TComboBox;
class TButton;
class TComponent;
class TVerbList;

class TVerbListDlg : public TForm {
    ZEL_DECLARE_CLASS(TVerbListDlg)
public:
    explicit TVerbListDlg(TComponent* AOwner);

    TLabel* BindingsLabel = nullptr;
    TListBox* BindingList = nullptr;
    TLabel* ComponentLabel = nullptr;
    TComboBox* ComponentCombo = nullptr;
    TLabel* VerbLabel = nullptr;
    TComboBox* VerbCombo = nullptr;
    TButton* AddBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // One binding per row: a component's name (empty: none yet) and a verb's name.
    std::vector<std::pair<std::string, std::string>> Bindings;
    // Fills the lists: the components that can show a verb, and the registered verbs.
    void Setup(const std::vector<std::string>& Components, const std::vector<std::string>& Verbs);

private:
    void ShowBindings();
    void RowChosen();
    void ComboChanged();
    bool FShowing = false;
};

// Edits the bindings of List, whose components belong to Root, in the dialog; true when the user
// confirmed (the list then holds the bindings with both a component and a verb, in order).
bool EditVerbList(TVerbList* List, TComponent* Root);

// A verb dispatcher's VerbList: "(TVerbList)", and the "Assign Verbs" dialog.
class TVerbListProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    uint32_t GetAttributes() const override { return paDialog | paReadOnly; }
    std::string GetValue() const override;
    void Edit() override;
};

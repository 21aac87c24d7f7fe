#include "controls/foundation/VerbListEditor.h"

#include <algorithm>
#include <memory>

#include "controls/foundation/FontMetrics.h"
#include "controls/foundation/PropNameEditors.h"
#include "controls/foundation/VerbDispatcher.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Application.h"
#include "framework/ui/FormBuilder.h"
#include "framework/ui/StdCtrls.h"

ZEL_DEFINE_CLASS(TVerbListDlg, TForm, {})

namespace {

const char* const kNoComponent = "(none)";

std::string RowText(const std::pair<std::string, std::string>& B) {
    const std::string Comp = B.first.empty() ? kNoComponent : B.first;
    return B.second.empty() ? Comp : Comp + " - " + B.second;
}

void SelectText(TComboBox* Combo, const std::string& Text) {
    const int Index = Combo->Items().IndexOf(Text);
    if (Index >= 0 || Combo->Style() == TComboBoxStyle::csDropDownList)
        Combo->SetItemIndex(Index);
    else
        Combo->SetText(Text);
}

std::string ComboText(TComboBox* Combo) {
    if (Combo->Style() == TComboBoxStyle::csDropDownList) {
        const int Index = Combo->ItemIndex();
        return Index < 0 ? std::string() : Combo->Items().Get(Index);
    }
    return Trim(Combo->Text());
}

} // namespace

TVerbListDlg::TVerbListDlg(TComponent* AOwner) : TForm(AOwner) {
    TFormLayout L;
    L.Caption = "Assign Verbs";
    L.ClientWidth = 360;
    L.ClientHeight = 300;
    L.BorderStyle = TFormBorderStyle::bsDialog;
    L.Position = TFormPosition::poScreenCenter;
    L.ActiveControl = "BindingList";
    L.Items = {
        FormItem("TLabel", "BindingsLabel", "", 8, 8, 256, 16, "&Bindings:"),
        FormItem("TListBox", "BindingList", "", 8, 26, 262, 170),
        FormItem("TButton", "AddBtn", "", 277, 26, 75, 25, "&Add"),
        FormItem("TButton", "DeleteBtn", "", 277, 57, 75, 25, "&Delete"),
        FormItem("TLabel", "ComponentLabel", "", 8, 208, 80, 16, "&Component:"),
        FormItem("TComboBox", "ComponentCombo", "", 92, 204, 178, 21, "", {{"Style", "csDropDownList"}}),
        FormItem("TLabel", "VerbLabel", "", 8, 236, 80, 16, "&Verb:"),
        FormItem("TComboBox", "VerbCombo", "", 92, 232, 178, 21, "", {{"Sorted", "True"}}),
        FormItem("TButton", "OKBtn", "", 196, 267, 75, 25, "OK", {{"Default", "True"}, {"ModalResult", "1"}}),
        FormItem("TButton", "CancelBtn", "", 277, 267, 75, 25, "Cancel",
                 {{"Cancel", "True"}, {"ModalResult", "2"}}),
    };
    BuildForm(*this, L);
    BindingsLabel = FindOwned<TLabel>(*this, "BindingsLabel");
    BindingList = FindOwned<TListBox>(*this, "BindingList");
    ComponentLabel = FindOwned<TLabel>(*this, "ComponentLabel");
    ComponentCombo = FindOwned<TComboBox>(*this, "ComponentCombo");
    VerbLabel = FindOwned<TLabel>(*this, "VerbLabel");
    VerbCombo = FindOwned<TComboBox>(*this, "VerbCombo");
    AddBtn = FindOwned<TButton>(*this, "AddBtn");
    DeleteBtn = FindOwned<TButton>(*this, "DeleteBtn");
    OKBtn = FindOwned<TButton>(*this, "OKBtn");
    CancelBtn = FindOwned<TButton>(*this, "CancelBtn");
    BindingsLabel->SetFocusControl(BindingList);
    ComponentLabel->SetFocusControl(ComponentCombo);
    VerbLabel->SetFocusControl(VerbCombo);
    SetFormFont(this);
    BindingList->OnClick = [this](TObject*) { RowChosen(); };
    ComponentCombo->OnChange = [this](TObject*) { ComboChanged(); };
    VerbCombo->OnChange = [this](TObject*) { ComboChanged(); };
    AddBtn->OnClick = [this](TObject*) {
        Bindings.emplace_back();
        ShowBindings();
        BindingList->SetItemIndex(static_cast<int>(Bindings.size()) - 1);
        RowChosen();
        ComponentCombo->SetFocus();
    };
    DeleteBtn->OnClick = [this](TObject*) {
        const int Row = BindingList->ItemIndex();
        if (Row < 0 || Row >= static_cast<int>(Bindings.size()))
            return;
        Bindings.erase(Bindings.begin() + Row);
        ShowBindings();
        BindingList->SetItemIndex(std::min(Row, static_cast<int>(Bindings.size()) - 1));
        RowChosen();
    };
}

void TVerbListDlg::Setup(const std::vector<std::string>& Components, const std::vector<std::string>& Verbs) {
    ComponentCombo->Items().Clear();
    ComponentCombo->Items().Add(kNoComponent);
    for (const std::string& C : Components)
        ComponentCombo->Items().Add(C);
    VerbCombo->Items().Clear();
    for (const std::string& V : Verbs)
        VerbCombo->Items().Add(V);
    ShowBindings();
    BindingList->SetItemIndex(Bindings.empty() ? -1 : 0);
    RowChosen();
}

void TVerbListDlg::ShowBindings() {
    FShowing = true;
    const int Row = BindingList->ItemIndex();
    BindingList->Items().Clear();
    for (const auto& B : Bindings)
        BindingList->Items().Add(RowText(B));
    if (Row < static_cast<int>(Bindings.size()))
        BindingList->SetItemIndex(Row);
    FShowing = false;
}

void TVerbListDlg::RowChosen() {
    const int Row = BindingList->ItemIndex();
    const bool Any = Row >= 0 && Row < static_cast<int>(Bindings.size());
    ComponentCombo->SetEnabled(Any);
    VerbCombo->SetEnabled(Any);
    DeleteBtn->SetEnabled(Any);
    FShowing = true;
    if (Any) {
        const auto& B = Bindings[static_cast<size_t>(Row)];
        SelectText(ComponentCombo, B.first.empty() ? kNoComponent : B.first);
        SelectText(VerbCombo, B.second);
    } else {
        ComponentCombo->SetItemIndex(-1);
        VerbCombo->SetText("");
    }
    FShowing = false;
}

void TVerbListDlg::ComboChanged() {
    if (FShowing)
        return;
    const int Row = BindingList->ItemIndex();
    if (Row < 0 || Row >= static_cast<int>(Bindings.size()))
        return;
    auto& B = Bindings[static_cast<size_t>(Row)];
    const std::string Comp = ComboText(ComponentCombo);
    B.first = Comp == kNoComponent ? std::string() : Comp;
    B.second = ComboText(VerbCombo);
    FShowing = true;
    BindingList->Items().Put(Row, RowText(B));
    BindingList->SetItemIndex(Row);
    FShowing = false;
}

bool EditVerbList(TVerbList* List, TComponent* Root) {
    if (!List)
        return false;
    std::unique_ptr<TVerbListDlg> Dialog(new TVerbListDlg(Application));
    for (int I = 0; I < List->Count(); ++I) {
        TVerbListItem* Item = List->Verb(I);
        Dialog->Bindings.emplace_back(Item->VerbComp() ? Item->VerbComp()->Name() : std::string(),
                                      Item->VerbName());
    }
    std::vector<std::string> Components;
    if (Root)
        for (int I = 0; I < Root->ComponentCount(); ++I) {
            TComponent* C = Root->Components(I);
            if (!C->Name().empty() && VerbAssignable(C->ClassType()))
                Components.push_back(C->Name());
        }
    std::sort(Components.begin(), Components.end(),
              [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
    Dialog->Setup(Components, TVerbNamePropEdit::GetValues());
    if (Dialog->ShowModal() != mrOk)
        return false;
    List->Clear();
    for (const auto& [Comp, Verb] : Dialog->Bindings) {
        TComponent* Found = Root && !Comp.empty() ? Root->FindComponent(Comp) : nullptr;
        if (Found && !Verb.empty())
            List->AddVerb(Verb, Found);
    }
    return true;
}

std::string TVerbListProperty::GetValue() const {
    return "(TVerbList)";
}

void TVerbListProperty::Edit() {
    auto* List = dynamic_cast<TVerbList*>(GetObjectValue());
    auto* Dispatcher = dynamic_cast<TComponent*>(GetComponent());
    if (List && EditVerbList(List, Dispatcher ? Dispatcher->Owner() : nullptr))
        Modified();
}

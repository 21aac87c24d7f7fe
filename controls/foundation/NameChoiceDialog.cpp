#include "controls/foundation/NameChoiceDialog.h"

#include <memory>

#include "controls/foundation/FontMetrics.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Application.h"
#include "framework/ui/FormBuilder.h"
#include "framework/ui/StdCtrls.h"

ZEL_DEFINE_CLASS(TNameChoiceDlg, TForm, {})

TNameChoiceDlg::TNameChoiceDlg(TComponent* AOwner) : TForm(AOwner) {
    TFormLayout L;
    L.ClientWidth = 260;
    L.ClientHeight = 268;
    L.BorderStyle = TFormBorderStyle::bsDialog;
    L.Position = TFormPosition::poScreenCenter;
    L.ActiveControl = "NameList";
    L.Items = {
        FormItem("TLabel", "PromptLabel", "", 8, 8, 244, 16, ""),
        FormItem("TListBox", "NameList", "", 8, 28, 244, 198),
        FormItem("TButton", "OKBtn", "", 96, 236, 75, 25, "OK", {{"Default", "True"}, {"ModalResult", "1"}}),
        FormItem("TButton", "CancelBtn", "", 177, 236, 75, 25, "Cancel",
                 {{"Cancel", "True"}, {"ModalResult", "2"}}),
    };
    BuildForm(*this, L);
    PromptLabel = FindOwned<TLabel>(*this, "PromptLabel");
    NameList = FindOwned<TListBox>(*this, "NameList");
    OKBtn = FindOwned<TButton>(*this, "OKBtn");
    CancelBtn = FindOwned<TButton>(*this, "CancelBtn");
    SetFormFont(this);
    NameList->OnDblClick = [this](TObject*) {
        if (NameList->ItemIndex() >= 0)
            SetModalResult(mrOk);
    };
}

bool ChooseName(const std::string& Caption, const std::string& Prompt, const std::vector<std::string>& Names,
                std::string& Name) {
    if (Names.empty())
        return false;
    std::unique_ptr<TNameChoiceDlg> Dialog(new TNameChoiceDlg(Application));
    Dialog->SetCaption(Caption);
    Dialog->PromptLabel->SetCaption(Prompt);
    int Selected = -1;
    for (const std::string& N : Names) {
        if (Selected < 0 && SameText(N, Name))
            Selected = Dialog->NameList->Items().Count();
        Dialog->NameList->Items().Add(N);
    }
    Dialog->NameList->SetItemIndex(Selected < 0 ? 0 : Selected);
    if (Dialog->ShowModal() != mrOk)
        return false;
    const int Index = Dialog->NameList->ItemIndex();
    if (Index < 0)
        return false;
    Name = Dialog->NameList->Items().Get(Index);
    return true;
}

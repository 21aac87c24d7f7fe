#pragma once
// A modal dialog that offers a list of names and answers the one chosen: a property of a
// component, a verb, a component of a form.

#include <string>
#include <vector>

#include "framework/ui/Forms.h"

class TLabel;
class TListBox;
class TButton;

class TNameChoiceDlg : public TForm {
    ZEL_DECLARE_CLASS(TNameChoiceDlg)
public:
    explicit TNameChoiceDlg(TComponent* AOwner);

    TLabel* PromptLabel = nullptr;
    TListBox* NameList = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
};

// Shows Names (in the order given) under Prompt, with Name selected when it is among them (else
// the first); OK or a double-click chooses. True with the choice in Name; false, Name unchanged,
// when cancelled or when there is nothing to choose.
bool ChooseName(const std::string& Caption, const std::string& Prompt, const std::vector<std::string>& Names,
                std::string& Name);

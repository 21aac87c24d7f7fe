// The Go to Line command of the main window.
#include "controls/textmodel/MemoSource.h"
#include "editor/mainwindow/GoToLineForm.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/core/SysUtils.h"

void TZELQEForm::EditGoToLineClick(TObject*) {
    TCustomMemoSource* Source = ActiveEditorSource();
    if (!Source)
        return;
    TGoToLineForm Dialog(Application);
    int32_t N = Source->GetStrCount();
    if (N < 1) {
        ShowMessageBox("This document is empty. Can't go to a line.", "Orvalent: Document Empty",
                       BoxInformation);
        return;
    }
    Dialog.GoToLineLabel->SetCaption("Go to line (1-" + std::to_string(N) + "):");
    // Text that is not a whole number is refused like a line out of range, and the dialog stays
    // with the text selected, for the user to correct it; the caret stays where it is.
    int32_t Line = 0;
    Dialog.OnCloseQuery = [&](TObject*, bool& CanClose) {
        const std::string Text = Dialog.GoToLineEdit->Text();
        if (Dialog.ModalResult() != mrOk || Text.empty() ||
            (TryStrToInt(Text, Line) && Line >= 1 && Line <= N))
            return;
        Line = 0;
        ShowMessageBox("You've entered an invalid line number. Enter a line number from 1 to " +
                           std::to_string(N) + ".",
                       "Orvalent: Invalid Line Number", BoxStop);
        CanClose = false;
        if (Dialog.GoToLineEdit->CanFocus())
            Dialog.GoToLineEdit->SetFocus();
        Dialog.GoToLineEdit->SelectAll();
    };
    if (Dialog.ShowModal() != mrOk || Line < 1)
        return;
    Source->JumpToLine(Line - 1);
    FocusEditor();
}

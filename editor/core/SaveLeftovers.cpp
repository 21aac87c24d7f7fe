#include "editor/core/SaveLeftovers.h"

#include "editor/core/EditorMessageBox.h"
#include "controls/foundation/PathUtils.h"
#include "framework/core/SafeSave.h"

int SettleUnfinishedSave(const std::string& fileName) {
    const TSaveLeftovers left = FindSaveLeftovers(fileName);
    if (!left.Any())
        return 0;
    TLeftoverChoice choice = TLeftoverChoice::KeepFile;
    if (!left.NewText.empty()) {
        const int answer = EditorMessageBox(
            nullptr,
            "The last save of " + QuoteFileName(fileName) +
                " did not finish. The file holds the text it had before that save, whole, and the new text "
                "of "
                "that save was kept whole in " +
                QuoteFileName(left.NewText) +
                ".\n\nPut the new text in the file's place? No keeps the file as it is and removes the copy.",
            UnfinishedSaveCaption, ZelBoxQuestion);
        if (answer == IDYES)
            choice = TLeftoverChoice::TakeNew;
    } else if (!left.OldText.empty()) {
        const int answer = EditorMessageBox(
            nullptr,
            "The last save of " + QuoteFileName(fileName) +
                " was stopped while it wrote into the file, so the file may be damaged. The text the file "
                "had "
                "before that save was kept whole in " +
                QuoteFileName(left.OldText) +
                ".\n\nPut that text back into the file? No keeps the file as it is and removes the copy.",
            UnfinishedSaveCaption, MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND);
        if (answer == IDYES)
            choice = TLeftoverChoice::TakeOld;
    }
    TSaveFailure failure;
    if (!SettleSaveLeftovers(left, choice, failure)) {
        EditorMessageBox(nullptr,
                         "The copies that an unfinished save of " + QuoteFileName(fileName) +
                             " left beside it could not be settled. " + failure.Text(),
                         UnfinishedSaveCaption, ZelBoxError);
        return -1;
    }
    if (left.NewText.empty() && left.OldText.empty())
        EditorMessageBox(nullptr,
                         "The last save of " + QuoteFileName(fileName) +
                             " did not finish. The file holds the text it had before that save, whole; the "
                             "copies that save made beside it were removed.",
                         UnfinishedSaveCaption, ZelBoxInformation);
    return 0;
}

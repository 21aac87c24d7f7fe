#include "editor/core/SaveLeftovers.h"

#include "editor/core/EditorMessageBox.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"

namespace {

std::string TextWords(TTextCheck text, bool first = false) {
    return std::string(first ? "T" : "t") +
           (text == TTextCheck::OldText ? "he text it had before that save" : "he new text of that save");
}

// When the user is told: asked before the settling, after it, or after it could not be done.
enum class TTold { Asking, Settled, Failed };

// What the open checked, and nothing more: what the file under its name holds, and where a whole
// text that it does not hold is kept, or was kept until the settling removed the copy.
std::string WhatWasFound(const TSaveLeftovers& left, TTold told = TTold::Asking) {
    const bool settled = told == TTold::Settled;
    std::string out;
    switch (left.File) {
    case TTextCheck::OldText:
    case TTextCheck::NewText:
        out = "The file holds " + TextWords(left.File) + ", whole.";
        break;
    case TTextCheck::Damaged:
        out = "The file holds neither the text it had before that save nor the new one whole.";
        if (!left.Keep.empty() && told != TTold::Failed)
            out += settled ? " What it held is kept whole in " + QuoteFileName(left.Keep) + "."
                           : " What it holds will be kept whole in " + QuoteFileName(left.Keep) + ".";
        break;
    case TTextCheck::Missing:
        out = "There is no file under its name.";
        break;
    case TTextCheck::Unreadable:
        out = "The file could not be read (" + left.Cause + ").";
        break;
    }
    for (TTextCheck text : {TTextCheck::OldText, TTextCheck::NewText})
        if (const std::string copy = left.CopyOf(text); !copy.empty())
            out += " " + TextWords(text, true) + (settled ? " was" : " is") + " kept whole in " +
                   QuoteFileName(copy) + ".";
    return out;
}

std::string UncheckedWords(const TSaveLeftovers& left) {
    if (left.Unchecked.empty())
        return "";
    const bool one = left.Unchecked.size() == 1;
    return " " + left.UncheckedNames() + " could not be checked" +
           (left.Cause.empty() ? "" : " (" + left.Cause + ")") + ", and " + (one ? "was" : "were") +
           " left as " + (one ? "it is." : "they are.");
}

} // namespace

// Where the previous text goes when the new one is kept.
std::string BackupWords(const TSaveLeftovers& left) {
    return left.Backup.empty() ? ""
                               : " With the new text, the text it had before becomes the backup " +
                                     QuoteFileName(left.Backup) + ".";
}

int SettleUnfinishedSave(const std::string& fileName, const std::string& backupName) {
    if (!HasUnfinishedSave(fileName))
        return 0;
    const TSaveLeftovers left = FindSaveLeftovers(fileName, backupName);
    if (!left.Any())
        return 0;
    if (left.Running) {
        EditorMessageBox(nullptr,
                         "Another save of " + QuoteFileName(fileName) +
                             " is running, in this program or another. The file is opened as it stands, "
                             "which may be part of its text; open it again once that save has ended.",
                         UnfinishedSaveCaption, ZelBoxInformation);
        return -1;
    }
    const std::string lead = "The last save of " + QuoteFileName(fileName) + " did not finish. ";
    TLeftoverChoice choice = TLeftoverChoice::TakeNew;
    if (left.Checked && left.Offers()) {
        const char* question =
            left.File == TTextCheck::OldText ? "Put the new text in the file's place? No keeps the text it "
                                               "had before and removes the copy."
            : left.File == TTextCheck::NewText
                ? "Keep the new text in the file? No puts back the text it had before and removes the copy."
                : "Put the new text in the file's place? No puts back the text it had before instead. The "
                  "copy "
                  "not chosen is removed.";
        const int answer = EditorMessageBox(
            nullptr, lead + WhatWasFound(left) + UncheckedWords(left) + "\n\n" + question + BackupWords(left),
            UnfinishedSaveCaption, ZelBoxQuestion);
        if (answer != IDYES)
            choice = TLeftoverChoice::TakeOld;
    }
    TSaveFailure failure;
    if (!SettleSaveLeftovers(left, choice, failure)) {
        // What stands now, checked again: part of the settling may have been done.
        const TSaveLeftovers now = FindSaveLeftovers(fileName, backupName);
        // A copy of what the file held may have been made before the settling stopped.
        const std::string kept =
            !left.Keep.empty() && GetFileAttributesA(left.Keep.c_str()) != INVALID_FILE_ATTRIBUTES
                ? " What the file held is kept whole in " + QuoteFileName(left.Keep) + "."
                : std::string();
        EditorMessageBox(nullptr,
                         "The copies that an unfinished save of " + QuoteFileName(fileName) +
                             " left beside it could not be settled. " + failure.Text() +
                             (now.Checked ? " " + WhatWasFound(now, TTold::Failed) : std::string()) + kept +
                             UncheckedWords(now),
                         UnfinishedSaveCaption, ZelBoxError);
        return -1;
    }
    // A save that had ended, or traces that hold nothing, need no word.
    if (left.Offers() || ((left.Finished || !left.Checked) && left.Unchecked.empty()))
        return 0;
    std::string text;
    if (!left.Checked) {
        text = "Beside " + QuoteFileName(fileName) +
               " stand files that an unfinished save of it may have left." + UncheckedWords(left);
    } else {
        text = lead + WhatWasFound(left, TTold::Settled);
        const TTextCheck kept = !left.NewText.empty() ? TTextCheck::NewText : TTextCheck::OldText;
        if (left.File != kept && (!left.NewText.empty() || !left.OldText.empty()))
            text += " The file now holds " + TextWords(kept) + ", whole.";
        if (kept == TTextCheck::NewText && !left.Backup.empty() && !left.OldText.empty())
            text += " The text it had before is the backup " + QuoteFileName(left.Backup) + ".";
        text += UncheckedWords(left);
    }
    EditorMessageBox(nullptr, text, UnfinishedSaveCaption, ZelBoxInformation);
    return 0;
}

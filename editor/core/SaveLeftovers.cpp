#include "editor/core/SaveLeftovers.h"

#include "editor/core/EditorMessageBox.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

std::string TextWords(TTextCheck text, bool first = false) {
    return std::string(first ? "T" : "t") +
           (text == TTextCheck::OldText ? "he text it had before that save" : "he new text of that save");
}

// The copies earlier settlings kept beside the file, named where a new one is kept beside them, so
// that a cut or stray one is never passed over in silence.
std::string EarlierWords(const TSaveLeftovers& left) {
    if (left.EarlierKept.empty())
        return "";
    const bool one = left.EarlierKept.size() == 1;
    return " " + ShownFileNames(left.EarlierKept) +
           (one ? " stood beside it already, and is" : " stood beside it already, and are") + " left as " +
           (one ? "it is." : "they are.");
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
        // Settled, Keep is the copy the settling made, or empty where it made none.
        if (!left.Keep.empty() && told != TTold::Failed)
            out += (settled ? " What it held is kept whole in " + ShownFileName(left.Keep) + "."
                            : " Before a text of that save is put back, what it holds is kept whole in " +
                                  ShownFileName(left.Keep) + ".") +
                   EarlierWords(left);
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
                   ShownFileName(copy) + ".";
    return out;
}

// Where each file that no record vouched for is kept, once the settling has kept it.
std::string StrayWords(const TSaveLeftovers& left, const TSettleKept& kept) {
    if (kept.Strays.empty() || kept.StrayNames.size() != kept.Strays.size())
        return "";
    const std::vector<std::string>& stood = kept.StrayNames;
    const bool one = kept.Strays.size() == 1;
    // A record found by the file's name or number, whose texts the file does not hold.
    if (!left.ApartRecord.empty())
        return " " + ShownFileNames(stood) + " stood beside it: the record of an unfinished save" +
               (one ? "" : " and what it names") + ". The file holds no text of that save, so " +
               (one ? "it is" : "they are") +
               " not the file's (another program wrote the file since, or the file took the place of "
               "the one saved); " +
               (one ? "it is" : "they are") + " kept whole in " + ShownFileNames(kept.Strays) + ".";
    return " " + ShownFileNames(stood) + (one ? ", under a name" : ", under names") +
           " that this program's saves use and that no record of a save vouches for, stood beside it; " +
           (one ? "it is" : "they are") + " kept whole in " + ShownFileNames(kept.Strays) + ".";
}

// What the user is told first when the files that no record vouched for were all there was.
std::string StrayLead(const std::string& fileName) {
    return ShownFileName(fileName) + " was left as it is.";
}

std::string UncheckedWords(const TSaveLeftovers& left) {
    if (left.Unchecked.empty())
        return "";
    const bool one = left.Unchecked.size() == 1;
    return " " + left.UncheckedNames() + " could not be checked" +
           (left.Cause.empty() ? "" : " (" + left.Cause + ")") + ", and " + (one ? "was" : "were") +
           " left as " + (one ? "it is." : "they are.");
}

// What becomes of the text the file had before when the new one is kept.
std::string BackupWords(const TSaveLeftovers& left) {
    if (left.OldText.empty())
        return "";
    return left.Backup.empty()
               ? " The text it had before is then removed."
               : " The text it had before then becomes the backup " + ShownFileName(left.Backup) + ".";
}

// What became of the backup an earlier answer was told of, where the settling could not make it:
// the copy of the text the file had before changed while the user was asked (another program
// wrote it), and no whole copy of that text is left to make it from.
std::string BackupNotMadeWords(const std::string& offered, const TSaveLeftovers& left,
                               const TSettleKept& kept) {
    if (offered.empty() || !kept.Backup.empty() || !left.OldText.empty())
        return "";
    return " The text it had before that save is whole in no file now, so the backup " +
           ShownFileName(offered) + " was not made.";
}

// The question, when the user has one to answer, and the choice each answer makes. IDCANCEL
// stands for the third answer where there is one.
struct TQuestion {
    std::string text;
    UINT style = ZelBoxQuestion;
};

std::optional<TQuestion> QuestionFor(const TSaveLeftovers& left) {
    // A save that ended left only its tidying: whatever the file holds now stays, unasked.
    if (!left.Checked || left.Finished)
        return std::nullopt;
    const bool damaged = left.File == TTextCheck::Damaged;
    if (left.Offers()) {
        if (left.File == TTextCheck::OldText)
            return TQuestion{"Put the new text in the file's place?" + BackupWords(left) +
                             " No keeps the text it had before and removes the copy of the new one."};
        if (left.File == TTextCheck::NewText)
            return TQuestion{"Keep the new text in the file?" + BackupWords(left) +
                             " No puts back the text it had before and removes the new one."};
        return TQuestion{"Put the new text in the file's place?" + BackupWords(left) +
                             " No puts back the text it had before instead, and removes the new one. "
                             "Cancel leaves the file as it is, and keeps both texts of that save whole "
                             "beside it under names of their own.",
                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND};
    }
    // One whole text, and the file holds another: the user says whether it goes back.
    if (damaged && (!left.NewText.empty() || !left.OldText.empty())) {
        const TTextCheck text = !left.NewText.empty() ? TTextCheck::NewText : TTextCheck::OldText;
        return TQuestion{"Put " + TextWords(text) +
                         " back in the file's place? No leaves the file as it is, and keeps that text "
                         "whole beside it under a name of its own."};
    }
    return std::nullopt;
}

// Where nothing can be changed beside the file (a read-only disk, or a folder the user may only
// read), the open can only say so.
std::string ReadOnlyWords(bool denied, const std::string& fileName) {
    std::string cause = NoChangesCause(denied, fileName);
    cause[0] = char(std::toupper(uint8_t(cause[0])));
    return cause + ", so nothing that save left can be settled there: the file is opened as it stands, and "
                   "what that save left stays beside it as it is.";
}

// A folder, a pipe or a device stands at a side name, so nothing of the save can be settled: the
// open says what that save left, as checked (the file part-written, where each whole text is kept),
// and that the file is opened as it stands, before it says what to move.
std::string InTheWayWords(const TSaveLeftovers& left, const std::string& fileName) {
    const bool cut = left.Checked && !left.Finished;
    std::string out;
    if (cut) {
        TSaveLeftovers shown = left;
        // Nothing is kept before the settling, which cannot be done now.
        shown.Keep.clear();
        out = "The last save of " + ShownFileName(fileName) + " did not finish. " + WhatWasFound(shown) + " ";
    }
    const bool part = cut && left.File == TTextCheck::Damaged;
    const bool choice = cut && (!left.OldText.empty() || !left.NewText.empty());
    out += ShownFileName(fileName) + " is opened as it stands" +
           (part ? ", part-written, and neither text of that save is put back: OK opens it so," : ",") +
           " and it cannot be saved under its name for now. ";
    if (left.ReadOnlyDisk)
        return out + left.InTheWayText("") + " Save the file elsewhere with File > Save As.";
    return out +
           left.InTheWayText(choice ? "open the file again to choose which text it keeps" : "save the file");
}

std::string AnswerNotCarriedOut(const std::string& fileName) {
    return "While you were asked about the unfinished save of " + ShownFileName(fileName) +
           ", another open of the file settled it, in another window or another program. Your answer was "
           "not carried out: the file is opened as that open left it.";
}

// Settles what one save that never ended left, the first FindSaveLeftovers finds, as
// SettleUnfinishedSave says; record takes the record it found first, empty where there was none.
int settleOneSave(const std::string& fileName, const std::string& backupName, TSettleRoad road,
                  std::string& record, const std::function<void()>& textPut) {
    // Another program that writes the file while the question stands has its text kept: the
    // settling then does nothing, and the user is asked again about what stands now.
    bool answered = false;
    // The backup the user was told the answer makes, until a later question says otherwise.
    std::string offeredBackup;
    for (int round = 0;; ++round) {
        TSaveLeftovers left = FindSaveLeftovers(fileName, backupName);
        if (round == 0)
            record = left.Record;
        if (!left.Any()) {
            // The user answered in an earlier round, and another open settled that save meanwhile.
            if (answered)
                EditorMessageBox(nullptr, AnswerNotCarriedOut(fileName), UnfinishedSaveCaption,
                                 ZelBoxInformation);
            return 0;
        }
        // Asked before anything is offered: on a disk that cannot be written no answer and no
        // advice could be carried out.
        AskReadOnlyDisk(left);
        if (!left.InTheWay.empty()) {
            if (road == TSettleRoad::Open)
                EditorMessageBox(nullptr, InTheWayWords(left, fileName), "Orvalent: Cannot Save",
                                 MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
            return -1;
        }
        if (left.Running) {
            EditorMessageBox(nullptr,
                             "Another save of " + ShownFileName(fileName) +
                                 " is running, in this program or another. The file is opened as it stands, "
                                 "which may be part of its text; open it again once that save has ended.",
                             UnfinishedSaveCaption, ZelBoxInformation);
            return -1;
        }
        // A save that ended, and said so, left only copies it could not remove: it is not called
        // unfinished.
        const std::string lead =
            "The last save of " + ShownFileName(fileName) +
            (left.Finished ? " ended, but left copies beside the file that it could not remove. "
                           : " did not finish. ");
        // No answer could be carried out there, so none is asked for; the save's own failure says why.
        if (left.ReadOnlyDisk) {
            if (road == TSettleRoad::Open)
                EditorMessageBox(nullptr,
                                 lead + (left.Checked ? WhatWasFound(left) + " " : std::string()) +
                                     ReadOnlyWords(left.ChangesDenied, left.Target) + UncheckedWords(left),
                                 UnfinishedSaveCaption, ZelBoxInformation);
            return -1;
        }
        TLeftoverChoice choice = TLeftoverChoice::TakeNew;
        const bool keepAll = road == TSettleRoad::SaveOverUnsettled && left.Checked && !left.Finished;
        if (keepAll)
            choice = TLeftoverChoice::KeepFile;
        const std::optional<TQuestion> question = keepAll ? std::nullopt : QuestionFor(left);
        if (question) {
            const int answer = EditorMessageBox(
                nullptr, lead + WhatWasFound(left) + UncheckedWords(left) + "\n\n" + question->text,
                UnfinishedSaveCaption, question->style);
            // A box that could not be shown was not answered: everything stays as it is.
            if (answer != IDYES && answer != IDNO && answer != IDCANCEL)
                return -1;
            answered = true;
            offeredBackup = answer == IDYES && !left.OldText.empty() ? left.Backup : "";
            if (answer == IDCANCEL || (answer == IDNO && !left.Offers()))
                choice = TLeftoverChoice::KeepFile;
            else if (answer == IDNO)
                choice = TLeftoverChoice::TakeOld;
        }
        TSaveFailure failure;
        TSettleKept kept;
        if (!SettleSaveLeftovers(left, choice, failure, &kept)) {
            if (failure.OthersText && round < 2)
                continue;
            // Another open of the file (another window, or another program) settled that save while
            // this question stood: its answer stands, and this one is not carried out.
            if (left.Checked && !SaveRecordStands(left)) {
                EditorMessageBox(nullptr, AnswerNotCarriedOut(fileName), UnfinishedSaveCaption,
                                 ZelBoxInformation);
                return 0;
            }
            // What stands now, checked again: part of the settling may have been done.
            const TSaveLeftovers now = FindSaveLeftovers(fileName, backupName);
            // Copies may have been made before the settling stopped: those, and only those, are named.
            std::string made;
            if (!kept.FileText.empty())
                made += " What the file held is kept whole in " + ShownFileName(kept.FileText) + ".";
            if (!kept.Texts.empty())
                made += " What that save left is kept whole in " + ShownFileNames(kept.Texts) + ".";
            if (!made.empty())
                made += EarlierWords(left);
            EditorMessageBox(
                nullptr,
                (left.Finished ? "The copies that the last save of "
                               : "The copies that an unfinished save of ") +
                    ShownFileName(fileName) + " left beside it could not be settled. " + failure.Text() +
                    (now.Checked ? " " + WhatWasFound(now, TTold::Failed) : std::string()) + made +
                    UncheckedWords(now) +
                    // Nothing can be settled nor saved there: no save would keep anything.
                    (failure.ReadOnlyDisk && road == TSettleRoad::Open
                         ? " " + ReadOnlyWords(failure.ChangesDenied, left.Target)
                     : road == TSettleRoad::Open
                         ? " The file is opened as it stands; saving it keeps what that save left "
                           "beside it."
                         : ""),
                UnfinishedSaveCaption, ZelBoxError);
            return -1;
        }
        // Kept beside the file, the texts left it as it was.
        if (textPut && choice != TLeftoverChoice::KeepFile && kept.Texts.empty())
            textPut();
        // Files kept because no record vouched for them, and a backup that could not be made.
        const std::string keptWords = StrayWords(left, kept) + BackupNotMadeWords(offeredBackup, left, kept);
        if (!kept.Texts.empty()) {
            EditorMessageBox(nullptr,
                             lead + "The file was left as it is. What that save left is kept whole in " +
                                 ShownFileNames(kept.Texts) + "." + keptWords + EarlierWords(left) +
                                 UncheckedWords(left),
                             UnfinishedSaveCaption, ZelBoxInformation);
            return 0;
        }
        // The question named where what the file held would be kept; another file took that name
        // while it stood, so the copy got the next one, which the user is told.
        if (question && !kept.FileText.empty() && kept.FileText != left.Keep) {
            EditorMessageBox(nullptr,
                             lead + "What the file held is kept whole in " + ShownFileName(kept.FileText) +
                                 ", as another file took the name " + ShownFileName(left.Keep) +
                                 " while you were asked." + EarlierWords(left),
                             UnfinishedSaveCaption, ZelBoxInformation);
            return 0;
        }
        // A save that had ended, an answer the user gave, or traces that hold nothing, need no word;
        // files kept because no record vouched for them are always named.
        if (question || ((left.Finished || !left.Checked) && left.Unchecked.empty())) {
            if (!keptWords.empty())
                EditorMessageBox(
                    nullptr, (question ? lead.substr(0, lead.size() - 1) : StrayLead(fileName)) + keptWords,
                    UnfinishedSaveCaption, ZelBoxInformation);
            return 0;
        }
        std::string text;
        if (!left.Checked) {
            text = "Beside " + ShownFileName(fileName) +
                   " stand files that an unfinished save of it may have left." + keptWords +
                   UncheckedWords(left);
        } else {
            TSaveLeftovers done = left;
            // The box says only what was done: a copy that was not made is not named.
            done.Keep = kept.FileText;
            text = lead + WhatWasFound(done, TTold::Settled);
            const TTextCheck holds = !left.NewText.empty() ? TTextCheck::NewText : TTextCheck::OldText;
            if (left.File != holds && (!left.NewText.empty() || !left.OldText.empty()))
                text += " The file now holds " + TextWords(holds) + ", whole.";
            if (holds == TTextCheck::NewText && !kept.Backup.empty())
                text += " The text it had before is the backup " + ShownFileName(kept.Backup) + ".";
            text += keptWords + UncheckedWords(left);
        }
        EditorMessageBox(nullptr, text, UnfinishedSaveCaption, ZelBoxInformation);
        return 0;
    }
}

} // namespace

int SettleUnfinishedSave(const std::string& fileName, const std::string& backupName, TSettleRoad road,
                         const std::function<void()>& textPut) {
    if (!HasUnfinishedSave(fileName))
        return 0;
    // Each set of side names a save of the file took holds a record of its own: each is settled, and
    // named, in turn.
    std::vector<std::string> settled;
    for (;;) {
        std::string record;
        const int result = settleOneSave(fileName, backupName, road, record, textPut);
        if (result != 0 || record.empty() || settled.size() > 16 ||
            std::any_of(settled.begin(), settled.end(),
                        [&](const std::string& r) { return SameFileName(r, record); }))
            return result;
        settled.push_back(record);
    }
}

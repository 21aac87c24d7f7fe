// The words of what a save that never ended left beside a file.
#include <string>

#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"

using namespace SaveFiles;

std::string TSaveLeftovers::CopyOf(TTextCheck Text) const {
    const std::string& Where = Text == TTextCheck::OldText   ? OldText
                               : Text == TTextCheck::NewText ? NewText
                                                             : Target;
    return File == Text ? std::string() : Where;
}

std::string TSaveLeftovers::InTheWayText(const std::string& Then) const {
    if (InTheWay.empty())
        return {};
    const struct {
        const char* Suffix;
        const char* Use;
    } Sides[] = {
        {kRecord, "the record of a save"},
        {kOld, "the copy of the previous text"},
        {kNew, "the new text of a file"},
        {kOwn, "the file while an earlier version saved it"},
        {kBak, "the previous text on its way to the backup"},
        {kKeeping, "a kept copy"},
    };
    std::string Use = "the files of a save";
    for (const auto& Side : Sides)
        if (SameFileName(InTheWay, SaveSideName(Target, Side.Suffix)))
            Use = Side.Use;
    const char* What = InTheWayIsFolder ? "folder" : "pipe or device";
    const std::string Stands = std::string("A ") + What + " stands at " + ShownFileName(InTheWay) +
                               ", the name the editor writes " + Use + " under";
    // Nothing can be moved there, nor saved, until the disk can be written.
    if (ReadOnlyDisk)
        return Stands + ", and " + NoChangesCause(ChangesDenied, InTheWay) + ".";
    return Stands + ". Move or rename that " + (InTheWayIsFolder ? "folder" : "item") + ", then " + Then +
           ".";
}

bool TSaveLeftovers::InTheWayFailure(TSaveFailure& Failure, const std::string& Then) const {
    if (InTheWay.empty())
        return false;
    TSaveLeftovers Asked = *this;
    Failure.File = InTheWay;
    Failure.ReadOnlyDisk = AskReadOnlyDisk(Asked);
    Failure.ChangesDenied = Asked.ChangesDenied;
    const std::string Words = Asked.InTheWayText(Then);
    Failure.Reason = "a" + Words.substr(1, Words.size() - 2);
    return true;
}

std::string TSaveLeftovers::UncheckedNames() const {
    return ShownFileNames(Unchecked);
}

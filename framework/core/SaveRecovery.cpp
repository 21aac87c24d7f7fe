// Finding and settling what a save that never ended left beside a file: every copy is checked
// against the save's record before anything is done with it, and a file that cannot be checked is
// only named.
#include <algorithm>
#include <optional>

#include "framework/core/CodePage.h"
#include "framework/core/DiskFile.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

using namespace SaveFiles;

namespace {

// What a file holds, checked against the record's marks. The length comes first: a file of
// another length is told apart without being read.
TTextCheck CheckText(const std::string& Name, const TSaveRecord& Record, std::string& Cause) {
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (!GetFileAttributesExA(Name.c_str(), GetFileExInfoStandard, &Data)) {
        const DWORD Error = GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND)
            return TTextCheck::Missing;
        Cause = FileErrorWords(Error, false);
        return TTextCheck::Unreadable;
    }
    if (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return TTextCheck::Damaged;
    const uint64_t Size = uint64_t(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow;
    const bool MayBeOld = Record.HasOld && Size == Record.Old.Length, MayBeNew = Size == Record.New.Length;
    if (!MayBeOld && !MayBeNew)
        return TTextCheck::Damaged;
    TTextMark Mark;
    if (const DWORD Error = MarkOfText(TFileText(Name), Mark)) {
        Cause = FileErrorWords(Error, false);
        return TTextCheck::Unreadable;
    }
    if (MayBeNew && Mark == Record.New)
        return TTextCheck::NewText;
    if (MayBeOld && Mark == Record.Old)
        return TTextCheck::OldText;
    return TTextCheck::Damaged;
}

// Which text of the record a file of the mark Mark holds.
TTextCheck Verdict(const TTextMark& Mark, const TSaveRecord& Record) {
    if (Mark == Record.New)
        return TTextCheck::NewText;
    if (Record.HasOld && Mark == Record.Old)
        return TTextCheck::OldText;
    return TTextCheck::Damaged;
}

// Without a record that holds together, only what needs none can be checked: a second name of
// the file itself, or a copy of exactly the text the file holds, loses nothing when it goes.
// A copy is compared with the file a chunk at a time, so that a file of any length is checked and
// costs two chunks of memory; a reader that settles before each read (the engine's tools) nearly
// always finds no side file, and reads nothing.
void CheckWithoutRecord(TSaveLeftovers& Found) {
    const std::string& Name = Found.Target;
    for (const char* Suffix : kSides) {
        const std::string Side = SaveSideName(Name, Suffix);
        if (!Exists(Side))
            continue;
        if (SameFile(Side, Name) == true || SameBytes(Side, Name))
            Found.Scratch.push_back(Side);
        else
            Found.Unchecked.push_back(Side);
    }
}

bool Listed(const std::vector<std::string>& Files, const std::string& Name) {
    return std::find(Files.begin(), Files.end(), Name) != Files.end();
}

// The I-th name (from 1) of a text kept beside the file under the suffix: ".~kept", ".~kept2", ...
std::string KeptName(const std::string& Name, const std::string& Suffix, int I) {
    return SaveSideName(Name, (I == 1 ? Suffix : Suffix + std::to_string(I)).c_str());
}

// A name beside the file that no file has, for a text of its own to be kept under.
std::string FreeKeepName(const std::string& Name, const std::string& Suffix) {
    for (int I = 1;; ++I) {
        const std::string Keep = KeptName(Name, Suffix, I);
        if (!Exists(Keep) || I == 1000)
            return Keep;
    }
}

// The copies that earlier settlings kept beside the file, up to the first name FreeKeepName gives.
std::vector<std::string> KeptBeside(const std::string& Name) {
    std::vector<std::string> Out;
    for (int I = 1; I < 1000 && Exists(KeptName(Name, ".~kept", I)); ++I)
        Out.push_back(KeptName(Name, ".~kept", I));
    return Out;
}

// Gives a copy the kept name Keep through Place, which puts it under a name no file has; where
// another file took that name since it was chosen, the next free one is taken. Got takes the name.
template <class F> bool PlaceKept(const std::string& Name, std::string Keep, F Place, std::string& Got) {
    for (int Try = 0;; ++Try) {
        if (Place(Keep)) {
            Got = Keep;
            return true;
        }
        const DWORD Error = GetLastError();
        if (Try == 10 || (Error != ERROR_ALREADY_EXISTS && Error != ERROR_FILE_EXISTS))
            return false;
        Keep = FreeKeepName(Name, ".~kept");
        SetLastError(Error);
    }
}

// A copy of the file on its way to its kept name: cut short, it holds nothing that the file under
// its name does not (the settling writes nothing into the file before the copy is whole).
constexpr const char* kKeeping = ".~keeping";

// Copies the text of the file Name, read through the settling's hold on it (Text), whole to the
// new file Keep (or the next free kept name, where another file took that one meanwhile: Got takes
// the name); false, with Error, when it could not (nothing is then left under either name). The
// copy is written beside the file and takes its kept name only once whole, checked against the
// mark the file had when the copy began.
bool KeepCopy(const std::string& Name, const TSaveText& Text, const std::string& Keep, DWORD& Error,
              bool& Changed, std::string& Got) {
    TTextMark Mark;
    if ((Error = MarkOfText(Text, Mark)) != 0)
        return false;
    const std::string Keeping = SaveSideName(Name, kKeeping);
    if (!Remove(Keeping)) {
        Error = GetLastError();
        return false;
    }
    THandleGuard H(CreateNew(Keeping));
    if (!H.Valid()) {
        Error = GetLastError();
        return false;
    }
    const TWrite Written = WriteWhole(H.Get(), Text, Mark, Error, false);
    H.Close();
    if (Written == TWrite::Ok &&
        PlaceKept(
            Name, Keep, [&](const std::string& To) { return MoveToFree(Keeping, To); }, Got))
        return true;
    if (Written == TWrite::Ok)
        Error = GetLastError();
    Changed = Written == TWrite::Changed;
    Remove(Keeping);
    return false;
}

} // namespace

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
        {kOwn, "the file while it is saved"},
        {kBak, "the previous text on its way to the backup"},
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
        return Stands + ", and the disk is read-only.";
    return Stands + ". Move or rename that " + (InTheWayIsFolder ? "folder" : "item") + ", then " + Then +
           ".";
}

std::string TSaveLeftovers::UncheckedNames() const {
    std::string Out;
    for (size_t I = 0; I < Unchecked.size(); ++I)
        Out += (I == 0 ? "" : I + 1 == Unchecked.size() ? " and " : ", ") + ShownFileName(Unchecked[I]);
    return Out;
}

bool HasUnfinishedSave(const std::string& FileName) {
    return SidesExist(FinalName(FileName));
}

namespace {

TSaveLeftovers FindLeftovers(const std::string& FileName, const std::string& Backup) {
    TSaveLeftovers Found;
    Found.Target = FinalName(FileName);
    const std::string& Name = Found.Target;
    const std::string Record = SaveSideName(Name, kRecord);
    // A folder, a pipe or a device under a side name is told before anything is opened: a read
    // from a pipe may wait for ever, and no save made it, so nothing of it is settled.
    for (const char* Suffix : {kRecord, kOwn, kOld, kNew, kBak}) {
        const std::string Side = SaveSideName(Name, Suffix);
        const DWORD Attributes = GetFileAttributesA(Side.c_str());
        if (Attributes == INVALID_FILE_ATTRIBUTES && !Taken(Side))
            continue;
        const bool Folder = Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (Folder || NotADiskFileReason(Side) == SNotAFileDevice) {
            Found.InTheWay = Side;
            Found.InTheWayIsFolder = Folder;
            return Found;
        }
    }
    if (!Exists(Record)) {
        if (const TSaveSeam* S = Seam(); S && S->BetweenLooks)
            S->BetweenLooks();
        CheckWithoutRecord(Found);
        // A save that began while the side files were looked at made its record first: what was
        // found is that save's, still running, and nothing of it is touched.
        if (Exists(Record)) {
            Found = TSaveLeftovers{};
            Found.Target = Name;
            Found.Record = Record;
            Found.Running = true;
        }
        return Found;
    }
    Found.Record = Record;
    if (const TSaveSeam* S = Seam(); S && S->BeforeRecordRead)
        S->BeforeRecordRead();
    TSaveRecord R;
    DWORD Error = 0;
    const bool Read = ReadRecord(Record, Name, R, Error);
    if (!Read && (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND)) {
        // The save ended between the look and the read, and took its record: what it left, if
        // anything, is looked at anew.
        Found.Record.clear();
        CheckWithoutRecord(Found);
        return Found;
    }
    if (!Read && Error == ERROR_SHARING_VIOLATION) {
        // The save that writes the record still runs: nothing of it is touched, nor checked.
        Found.Running = true;
        return Found;
    }
    // A backup that no caller makes takes no text, since a record may name any file: the previous
    // text then goes to a name of its own beside the file, never to the one the record names.
    bool OwnBackupName = false;
    if (Read && !R.Backup.empty() && !SameFileName(R.Backup, SaveBackupName(FileName, Backup)) &&
        !SameFileName(R.Backup, SaveBackupName(FileName, ToolBackupName(FileName)))) {
        R.Backup = FreeKeepName(Name, ".~before");
        OwnBackupName = true;
    }
    if (!Read) {
        CheckWithoutRecord(Found);
        // With no side file beside it, a record that does not hold together names nothing that
        // holds a text: the save was cut off while it wrote the record, before it made a copy.
        if (!Error && Found.Scratch.empty() && Found.Unchecked.empty()) {
            Found.Scratch.push_back(Record);
            return Found;
        }
        Found.Cause = Error ? FileErrorWords(Error, false) : "the record of the save does not hold together";
        Found.Unchecked.insert(Found.Unchecked.begin(), Record);
        return Found;
    }
    Found.File = CheckText(Name, R, Found.Cause);
    if (Found.File == TTextCheck::Unreadable) {
        // Nothing can be decided while the file itself cannot be read.
        Found.Unchecked.push_back(Record);
        for (const char* Suffix : kSides)
            if (const std::string Side = SaveSideName(Name, Suffix); Exists(Side))
                Found.Unchecked.push_back(Side);
        return Found;
    }
    Found.Checked = true;
    Found.Body = Name;
    if (Found.File != TTextCheck::Missing) {
        // What the file holds is told from the one reading the settling checks it against.
        TTextMark Mark;
        Found.FileSeen = SeenOf(Name, &Mark);
        Found.File = Found.FileSeen.empty() ? TTextCheck::Damaged : Verdict(Mark, R);
    }
    // A text no mark of the record knows is not the save's to write over: another program wrote it
    // since the save was cut (or the cut write left it mixed, which no reading can tell apart).
    if (Found.File == TTextCheck::Damaged)
        Found.Keep = FreeKeepName(Name, ".~kept");
    Found.EarlierKept = KeptBeside(Name);
    // The places each whole text was found in, the file's own body first: a text already in the
    // body need not be written again.
    std::vector<std::string> Old, New;
    auto found = [&](const std::string& Where, TTextCheck Holds) {
        if (Holds == TTextCheck::OldText)
            Old.push_back(Where);
        else if (Holds == TTextCheck::NewText)
            New.push_back(Where);
    };
    const std::string Own = SaveSideName(Name, kOwn);
    TTextCheck OwnHolds = TTextCheck::Missing;
    if (Exists(Own)) {
        // With no file under the name (the save cut while the body returned to it), the body
        // aside is the file's.
        const std::optional<bool> Same =
            Found.File == TTextCheck::Missing ? std::optional<bool>(false) : SameFile(Own, Name);
        std::string Cause;
        if (!Same) {
            Found.Unchecked.push_back(Own);
        } else if (*Same) {
            Found.Scratch.push_back(Own);
        } else {
            // The file's own body, held aside while a copy stood in its place.
            OwnHolds = CheckText(Own, R, Cause);
            TTextMark Mark;
            if (OwnHolds != TTextCheck::Unreadable && OwnHolds != TTextCheck::Missing) {
                Found.BodySeen = SeenOf(Own, &Mark);
                OwnHolds = Found.BodySeen.empty() ? TTextCheck::Damaged : Verdict(Mark, R);
            }
            THeldFile Held;
            DWORD Error = 0;
            if (OwnHolds == TTextCheck::Unreadable) {
                Found.Unchecked.push_back(Own);
                Found.Cause = Cause;
            } else if (OwnHolds == TTextCheck::Damaged && Held.Hold(Own, 0, Error) && Held.Names() > 1) {
                // Another name of a file that holds neither text: a link to some other file, or
                // the body that another program wrote through another of its names. Its text
                // stays whole under those names; nothing is written into it.
                Found.Alias = Own;
            } else {
                Found.Body = Own;
                found(Own, OwnHolds);
            }
        }
    }
    found(Name, Found.File);
    for (const char* Suffix : {kOld, kNew, kBak}) {
        const std::string Side = SaveSideName(Name, Suffix);
        std::string Cause;
        const TTextCheck Holds = CheckText(Side, R, Cause);
        if (Holds == TTextCheck::Missing)
            continue;
        if (Holds == TTextCheck::Unreadable) {
            Found.Unchecked.push_back(Side);
            Found.Cause = Cause;
            continue;
        }
        if (Holds == TTextCheck::Damaged)
            Found.Scratch.push_back(Side);
        found(Side, Holds);
    }
    if (const std::string Keeping = SaveSideName(Name, kKeeping); Exists(Keeping))
        Found.Scratch.push_back(Keeping);
    if (!Old.empty())
        Found.OldText = Old.front();
    if (!New.empty())
        Found.NewText = New.front();
    Found.Finished = R.Ended && Found.File == TTextCheck::NewText;
    // The backup is still to be made unless it holds the previous text already.
    std::string Cause;
    if (!R.Backup.empty() &&
        (OwnBackupName || !(R.HasOld && CheckText(R.Backup, R, Cause) == TTextCheck::OldText)))
        Found.Backup = R.Backup;
    return Found;
}

} // namespace

TSaveLeftovers FindSaveLeftovers(const std::string& FileName, const std::string& Backup) {
    TSaveLeftovers Found = FindLeftovers(FileName, Backup);
    Found.ReadOnlyDisk = Found.Any() && !Found.Running && OnReadOnlyDisk(Found.Target);
    return Found;
}

std::string ToolBackupName(const std::string& FileName) {
    return FileName + ".bak";
}

bool SettleSaveLeftovers(const TSaveLeftovers& Left, TLeftoverChoice Choice, TSaveFailure& Failure,
                         TSettleKept* Kept) {
    TSettleKept Made;
    if (!Kept)
        Kept = &Made;
    *Kept = TSettleKept{};
    const std::string& Name = Left.Target;
    auto fail = [&](DWORD Error, const std::string& Doing, const std::string& File) {
        Failure.Error = Error;
        Failure.Doing = Doing;
        Failure.File = File;
        Failure.Kept.clear();
        return false;
    };
    auto removeAll = [&](const std::vector<std::string>& Files) {
        for (const std::string& Side : Files)
            if (!Remove(Side))
                return fail(GetLastError(), "remove " + ShownFileName(Side), Side);
        return true;
    };
    // A file that is no longer what was checked: nothing more is done, and what stands is kept.
    auto changed = [&](const std::string& File) {
        Failure.Doing = "settle what the unfinished save of " + ShownFileName(Name) + " left";
        Failure.File = File;
        Failure.Reason = "another program changed " + ShownFileName(File) + " since it was checked";
        Failure.OthersText = true;
        return false;
    };
    if (Left.Running) {
        Failure.Reason = "another save of it is running; open it again once that save has ended";
        return false;
    }
    if (!Left.InTheWay.empty()) {
        Failure.File = Left.InTheWay;
        Failure.Reason = Left.InTheWayText("open the file again");
        // A cause, as the failure's other causes are: lower case, no full stop.
        Failure.Reason = "a" + Failure.Reason.substr(1, Failure.Reason.size() - 2);
        return false;
    }
    auto reached = [](int Step) {
        if (const TSaveSeam* S = Seam(); S && S->OnSettleStep)
            S->OnSettleStep(Step);
    };
    if (Left.ReadOnlyDisk) {
        Failure.Doing = "settle what the unfinished save of " + ShownFileName(Name) + " left";
        Failure.File = Name;
        Failure.Reason = "the disk is read-only";
        return false;
    }
    if (!Left.Checked)
        return removeAll(Left.Scratch);

    // The record is read again for the marks, so that a copy changed since it was checked is
    // not taken for a whole text.
    TSaveRecord R;
    DWORD Error = 0;
    if (!ReadRecord(Left.Record, Name, R, Error)) {
        Failure.Reason =
            "the record of its unfinished save " + ShownFileName(Left.Record) + " cannot be read";
        return false;
    }
    const bool TakeNew = !Left.NewText.empty() &&
                         (Choice == TLeftoverChoice::TakeNew || Left.OldText.empty() || Left.Finished);
    const std::string& Source = TakeNew ? Left.NewText : Left.OldText;
    const char* Which = TakeNew ? "new text" : "previous text";
    // No whole text, and nothing to lose by removing the record: a new file whose first text never
    // became whole, or a record whose copies are gone (the file changed or removed since).
    const bool NoCopies = std::none_of(std::begin(kSides), std::end(kSides), [&](const char* Suffix) {
        return Exists(SaveSideName(Name, Suffix));
    });
    const bool NothingToKeep =
        Source.empty() && (NoCopies || (!R.HasOld && Left.File == TTextCheck::Missing));
    const bool BodyAside = Left.Body != Name;

    // Every file acted on is held from here on, and checked to be what was seen.
    THeldFile Page, Body, Alias;
    if (!NothingToKeep) {
        if (Left.File != TTextCheck::Missing) {
            if (!Page.Hold(Name, BodyAside ? DELETE : GENERIC_WRITE, Error, !BodyAside))
                return fail(Error, "settle what the unfinished save of " + ShownFileName(Name) + " left",
                            Name);
            if (Left.FileSeen.empty() || SeenOf(Page.Get()) != Left.FileSeen)
                return changed(Name);
        } else if (Exists(Name)) {
            return changed(Name);
        }
        if (BodyAside) {
            if (!Body.Hold(Left.Body, GENERIC_WRITE | DELETE, Error))
                return fail(Error, "settle what the unfinished save of " + ShownFileName(Name) + " left",
                            Left.Body);
            if (Left.BodySeen.empty() || SeenOf(Body.Get()) != Left.BodySeen)
                return changed(Left.Body);
        }
        if (!Left.Alias.empty()) {
            if (!Alias.Hold(Left.Alias, DELETE, Error) || SeenOf(Alias.Get()) != Left.BodySeen ||
                Alias.Names() < 2)
                return changed(Left.Alias);
        }
    }

    reached(0);
    // The file keeps what it holds, and every text of the save is kept beside it under a name of its
    // own: the user's choice, or all there is to do when no whole text is left to put back.
    if (Choice == TLeftoverChoice::KeepFile || (Source.empty() && !NothingToKeep)) {
        std::vector<std::string> Names;
        for (const char* Suffix : kSides) {
            const std::string Side = SaveSideName(Name, Suffix);
            if (Side == Left.Alias || Listed(Left.Unchecked, Side) || !Exists(Side))
                continue;
            // Another name of the file under its name (the body held before its copy was made) is
            // no text of its own: it is not kept, and goes once the file is let go.
            if (Side != Left.Body && SameFile(Side, Name).value_or(false)) {
                Names.push_back(Side);
                continue;
            }
            THeldFile Copy;
            const std::string To = FreeKeepName(Name, ".~kept");
            THeldFile& Held = Side == Left.Body ? Body : Copy;
            std::string Got;
            if ((!Held.Held() && !Held.Hold(Side, DELETE, Error)) ||
                !PlaceKept(
                    Name, To, [&](const std::string& At) { return Held.RenameToFree(At); }, Got))
                return fail(Held.Held() ? GetLastError() : Error,
                            "keep " + ShownFileName(Side) + " as " + ShownFileName(To), Side);
            Kept->Texts.push_back(Got);
        }
        if (Alias.Held() && !Alias.RemoveName())
            return fail(GetLastError(), "remove " + ShownFileName(Left.Alias), Left.Alias);
        Alias.Release();
        Page.Release();
        Body.Release();
        if (!removeAll(Names))
            return false;
        reached(1);
        if (Left.Unchecked.empty() && !Remove(Left.Record))
            return fail(GetLastError(), "remove " + ShownFileName(Left.Record), Left.Record);
        return true;
    }

    // The file under the name, which neither text of the record is, is kept whole before anything
    // writes over it or takes its name: moved aside where the body is aside, else copied.
    bool PageMoved = false;
    if (!NothingToKeep && !Left.Keep.empty()) {
        if (BodyAside) {
            if (!PlaceKept(
                    Name, Left.Keep, [&](const std::string& To) { return Page.RenameToFree(To); },
                    Kept->FileText))
                return fail(GetLastError(),
                            "keep the text of " + ShownFileName(Name) + " in " + ShownFileName(Left.Keep),
                            Left.Keep);
            PageMoved = true;
        } else {
            bool Changed = false;
            if (!KeepCopy(Name, THandleText(Page.Get()), Left.Keep, Error, Changed, Kept->FileText)) {
                if (Changed)
                    Failure.Reason = ShownFileName(Name) + " changed while it was copied";
                return fail(Error,
                            "keep the text of " + ShownFileName(Name) + " in " + ShownFileName(Left.Keep),
                            Left.Keep);
            }
        }
    }

    reached(1);
    // With the new text the previous one becomes the backup the save was to make. Where it stands
    // only under the file's name (the copy in the body's place), it moves to the way there first.
    std::string ToBackup;
    if (TakeNew && !Left.Finished && !Left.Backup.empty() && !Left.OldText.empty()) {
        ToBackup = Left.OldText;
        if (ToBackup == Name && BodyAside) {
            const std::string Bak = SaveSideName(Name, kBak);
            if (!Remove(Bak) || !Page.RenameToFree(Bak))
                return fail(GetLastError(), "make the backup " + ShownFileName(Left.Backup), Left.Backup);
            PageMoved = true;
            ToBackup = Bak;
        } else if (ToBackup == Left.Body) {
            ToBackup.clear();
        }
    }

    // The chosen text goes into the file's own body, which returns under the file's name.
    if (!NothingToKeep && Source != Left.Body) {
        const TTextMark& Expected = TakeNew ? R.New : R.Old;
        TTextMark Mark;
        if ((Error = MarkOfText(TFileText(Source), Mark)) != 0)
            return fail(Error, "read " + ShownFileName(Source), Source);
        const std::string Changed = ShownFileName(Source) + " has changed since it was checked";
        if (Mark != Expected) {
            Failure.Reason = Changed;
            return false;
        }
        THeldFile& Into = BodyAside ? Body : Page;
        if (Into.Held()) {
            TWrite Put = WriteWhole(Into.Get(), TFileText(Source), Expected, Error, false);
            if (Put == TWrite::Ok && !TakeNew && !SetWritten(Into.Get(), R.OldWritten)) {
                Error = GetLastError();
                Put = TWrite::Failed;
            }
            if (Put == TWrite::Changed)
                Failure.Reason = Changed;
            if (Put != TWrite::Ok)
                return fail(Error, std::string("put the ") + Which + " into " + ShownFileName(Name),
                            Left.Body);
        } else if (!MoveName(Source, Name, MOVEFILE_WRITE_THROUGH)) {
            return fail(GetLastError(),
                        std::string("put the ") + Which + " of " + ShownFileName(Name) + " in place", Source);
        }
    }
    reached(2);
    if (!NothingToKeep && BodyAside) {
        // The copy under the name has given its text, or is not the one chosen: its name goes, and
        // the body takes it, never from a file that another program put there meanwhile.
        if (Page.Held() && !PageMoved && !Page.RemoveName())
            return fail(GetLastError(), "put " + ShownFileName(Name) + " back in its place", Left.Body);
        Page.Release();
        if (!Body.RenameToFree(Name))
            return fail(GetLastError(), "put " + ShownFileName(Name) + " back in its place", Left.Body);
    }
    // The file stays held, with the text it was given, until every copy of the save has gone: no
    // other program writes over that text while its last other copy is removed.
    if (Alias.Held() && !Alias.RemoveName())
        return fail(GetLastError(), "remove " + ShownFileName(Left.Alias), Left.Alias);
    Alias.Release();
    reached(3);
    if (!ToBackup.empty()) {
        if (!MoveOver(ToBackup, Left.Backup))
            return fail(GetLastError(), "make the backup " + ShownFileName(Left.Backup), Left.Backup);
        Kept->Backup = Left.Backup;
    }

    // Every checked copy goes; the record stays while a file it names could not be checked, so
    // that the next open checks that one. Another name of the file's own body is no copy: the
    // platform removes no name of a held file, so it goes once the file is let go.
    std::vector<std::string> Copies, Names;
    for (const char* Suffix : kSides)
        if (const std::string Side = SaveSideName(Name, Suffix);
            !Listed(Left.Unchecked, Side) && Exists(Side))
            (SameFile(Side, Name).value_or(false) ? Names : Copies).push_back(Side);
    if (const std::string Keeping = SaveSideName(Name, kKeeping); Exists(Keeping))
        Copies.push_back(Keeping);
    reached(4);
    if (!removeAll(Copies))
        return false;
    Page.Release();
    Body.Release();
    if (!removeAll(Names))
        return false;
    if (Left.Unchecked.empty() && !Remove(Left.Record))
        return fail(GetLastError(), "remove " + ShownFileName(Left.Record), Left.Record);
    return true;
}

// Settling what a save that never ended left beside a file, as FindSaveLeftovers found it: each
// step acts on a file only while it is held and still what was checked; what no record vouches
// for is kept whole under a name of its own and named.
#include <algorithm>
#include <functional>
#include <memory>

#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

using namespace SaveFiles;

bool SettleSaveLeftovers(const TSaveLeftovers& Left, TLeftoverChoice Choice, TSaveFailure& Failure,
                         TSettleKept* Kept) {
    TSettleKept Made;
    if (!Kept)
        Kept = &Made;
    *Kept = TSettleKept{};
    const std::string& Name = Left.Target;
    const std::string Settle =
        std::string(Left.Finished ? "remove what the last save of " : "settle what the unfinished save of ") +
        ShownFileName(Name) + " left";
    auto fail = [&](DWORD Error, const std::string& Doing, const std::string& File) {
        Failure.Error = Error;
        Failure.Doing = Doing;
        Failure.File = File;
        Failure.Kept.clear();
        Failure.ReadOnlyDisk = Error != 0 && DiskIsReadOnly(File, Error, false, &Failure.ChangesDenied);
        return false;
    };
    // What the save made, and what loses nothing when it goes, is removed while it is held and
    // proves so; anything else under a side name is someone's own, and is kept (below).
    std::function<bool(const std::string&, std::vector<std::string>&)> keep;
    auto removeAll = [&](const std::vector<std::string>& Files,
                         const std::function<bool(const std::string&, const THeldFile&)>& Proof) {
        for (const std::string& Side : Files) {
            DWORD Error = 0;
            const TRemoval Removed = RemoveProven(
                Side, [&](const THeldFile& Held) { return Proof(Side, Held); }, Error);
            if (Removed == TRemoval::Failed)
                return fail(Error, "remove " + ShownFileName(Side), Side);
            if (Removed == TRemoval::NotProven && !keep(Side, Kept->Strays))
                return false;
        }
        return true;
    };
    // The file under its name, as it is when a side file is checked against it.
    auto isPage = [&](const THeldFile& Held) {
        THandleGuard Page(OpenFile(Name, GENERIC_READ, kShareAll, OPEN_EXISTING));
        return Page.Valid() && SecondNameOf(Held.Get(), Page.Get());
    };
    // A file that is no longer what was checked: nothing more is done, and what stands is kept.
    auto changed = [&](const std::string& File) {
        Failure.Doing = Settle;
        Failure.File = File;
        Failure.Reason = "another program changed " + ShownFileName(File) + " since it was checked";
        Failure.OthersText = true;
        return false;
    };
    // Keeps the side file whole under the next free kept name: the held file itself is renamed,
    // never copied nor written into, so that a second name of another file stays that file's. One
    // kept because nothing vouches for it is named with the name it stood under.
    keep = [&](const std::string& Side, std::vector<std::string>& Into) {
        THeldFile Held;
        DWORD Error = 0;
        const std::string To = FreeKeepName(Name, kKept);
        std::string Got;
        if (!Held.Hold(Side, DELETE, Error))
            return fail(Error, "keep " + ShownFileName(Side) + " as " + ShownFileName(To), Side);
        if (!PlaceKept(
                Name, To, [&](const std::string& At) { return Held.RenameToFree(At); }, Got))
            return fail(GetLastError(), "keep " + ShownFileName(Side) + " as " + ShownFileName(To), To);
        Into.push_back(Got);
        if (&Into == &Kept->Strays)
            Kept->StrayNames.push_back(Side);
        return true;
    };
    if (Left.Running) {
        Failure.Reason = "another save of it is running; open it again once that save has ended";
        return false;
    }
    if (Left.InTheWayFailure(Failure, "open the file again"))
        return false;
    auto reached = [](int Step) {
        if (const TSaveSeam* S = Seam(); S && S->OnSettleStep)
            S->OnSettleStep(Step);
    };
    if (Left.ReadOnlyDisk) {
        Failure.Doing = Settle;
        Failure.File = Name;
        Failure.ReadOnlyDisk = true;
        Failure.ChangesDenied = Left.ChangesDenied;
        return false;
    }
    // What no record vouches for is kept whole, named, and out of the way of the next save.
    for (const std::string& Side : Left.Stray)
        if (Exists(Side) && !keep(Side, Kept->Strays))
            return false;
    // Without a record, what goes is a second name of the file itself, or a record cut short
    // before it named anything: a file that no record names is never removed.
    if (!Left.Checked) {
        return removeAll(Left.Scratch, [&](const std::string& Side, const THeldFile& Held) {
            if (SameFileName(Side, Left.Record))
                return RecordShapedFile(Held.Get());
            return isPage(Held);
        });
    }

    // The record is read again for the marks, so that a copy changed since it was checked is
    // not taken for a whole text.
    TSaveRecord R;
    DWORD Error = 0;
    if (!ParseRecord(Left.Record, R, Error)) {
        Failure.Reason =
            "the record of its unfinished save " + ShownFileName(Left.Record) + " cannot be read";
        return false;
    }
    const bool TakeNew =
        !Left.NewText.empty() && (Choice == TLeftoverChoice::TakeNew || Left.OldText.empty());
    const std::string& Source = Left.Finished ? Name : TakeNew ? Left.NewText : Left.OldText;
    const char* Which = TakeNew ? "new text" : "previous text";
    // The side files of the save that are still to go: each was checked (or is a second name of
    // the file itself); what could not be checked stays, with the record.
    auto sides = [&](std::vector<std::string>& Copies, std::vector<std::string>& Names) {
        for (const char* Suffix : kSides)
            if (const std::string Side = SideOf(Left, Suffix); !Listed(Left.Unchecked, Side) && Exists(Side))
                (SecondName(Side, Name).value_or(false) ? Names : Copies).push_back(Side);
    };
    // The suffix of the side name Side stands under: one of the record's, or the settling's own.
    auto suffixOf = [&](const std::string& Side) {
        for (const char* Suffix : kSides)
            if (SameFileName(SideOf(Left, Suffix), Side))
                return Suffix;
        return kKeeping;
    };
    // A file the record names as made by the save or by a settling of it under the side name it
    // stands under: a volume gives a removed file's number to the next file made, under any name.
    auto made = [&](const std::string& Side, const THeldFile& Held) {
        return R.MadeHere(suffixOf(Side), Held.Get(), {Name, Left.Backup});
    };
    auto finish = [&](std::vector<std::string>& Names) {
        if (!removeAll(Names, [&](const std::string&, const THeldFile& Held) { return isPage(Held); }))
            return false;
        if (Left.Unchecked.empty() &&
            !removeAll({Left.Record}, [&](const std::string&, const THeldFile& Held) {
                return RecordShapedFile(Held.Get());
            }))
            return false;
        return true;
    };
    // No whole text, and nothing to lose by removing the record: a new file whose first text never
    // became whole, or a record whose copies are gone (the file changed or removed since).
    const bool NoCopies = std::none_of(std::begin(kSides), std::end(kSides),
                                       [&](const char* Suffix) { return Exists(SideOf(Left, Suffix)); });
    const bool NothingToKeep =
        Source.empty() && (NoCopies || (!R.HasOld && Left.File == TTextCheck::Missing));

    // The file under its name is held from here on, and checked to be what was seen.
    THeldFile Page;
    if (!NothingToKeep && !Left.Finished) {
        if (Left.File != TTextCheck::Missing) {
            if (!Page.Hold(Name, GENERIC_WRITE, Error, true))
                return fail(Error, Settle, Name);
            if (Left.FileSeen.empty() || SeenOf(Page.Get()) != Left.FileSeen)
                return changed(Name);
        } else if (Exists(Name)) {
            return changed(Name);
        }
    }

    // The file's text is read through the hold: a program the hold shares the file with is locked
    // out of it, and so is every other handle, this process's too.
    const auto PageText = [&]() -> std::unique_ptr<TSaveText> {
        if (Page.Held())
            return std::make_unique<THandleText>(Page.Get());
        return std::make_unique<TFileText>(Name);
    };

    reached(0);
    // The file keeps what it holds, and every text of the save is kept beside it under a name of its
    // own: the user's choice, or all there is to do when no whole text is left to put back.
    if (!Left.Finished && (Choice == TLeftoverChoice::KeepFile || (Source.empty() && !NothingToKeep))) {
        std::vector<std::string> Copies, Names;
        sides(Copies, Names);
        for (const std::string& Side : Copies)
            if (!keep(Side, Kept->Texts))
                return false;
        Page.Release();
        reached(1);
        return finish(Names);
    }

    // The file under the name, which neither text of the record is, is kept whole before anything
    // writes over it.
    if (!NothingToKeep && !Left.Finished && !Left.Keep.empty()) {
        std::string Why, At;
        if (!KeepCopy(Name, Left.Record, R, *PageText(), Left.Keep, Error, Why, Kept->FileText, At)) {
            Failure.Reason = Why;
            return fail(Error, "keep the text of " + ShownFileName(Name) + " in " + ShownFileName(Left.Keep),
                        At);
        }
    }

    reached(1);
    // With the new text the previous one becomes the backup the save was to make, from a copy of
    // it beside the file. Where the file under its name is its only copy, that text is kept whole
    // beside it before the file takes the new one.
    std::string ToBackup;
    if (TakeNew && !Left.Finished && !Left.OldText.empty()) {
        ToBackup = Left.OldCopy;
        if (ToBackup.empty()) {
            std::string Why, Got, At;
            if (!KeepCopy(Name, Left.Record, R, *PageText(), FreeKeepName(Name, kKept), Error, Why, Got,
                          At)) {
                Failure.Reason = Why;
                return fail(Error, "keep the previous text of " + ShownFileName(Name), At);
            }
            Kept->Texts.push_back(Got);
        }
        if (Left.Backup.empty())
            ToBackup.clear();
    }

    // The chosen text goes into the file under its name, through the hold, or, where no file stands
    // there, a checked copy of it takes the free name.
    if (!NothingToKeep && !Left.Finished && Source != Name) {
        const TTextMark& Expected = TakeNew ? R.New : R.Old;
        TTextMark Mark;
        if ((Error = MarkOfText(TFileText(Source), Mark)) != 0)
            return fail(Error, "read " + ShownFileName(Source), Source);
        const std::string Changed = ShownFileName(Source) + " has changed since it was checked";
        if (Mark != Expected) {
            Failure.Reason = Changed;
            return false;
        }
        if (Page.Held()) {
            // From the first byte on, the file no longer holds what it held; the copies and the record
            // stay until the text is whole in it.
            Failure.FileNow =
                "The file may not hold a whole text; what the unfinished save left stays beside it.";
            TWrite Put = WriteWhole(Page.Get(), TFileText(Source), Expected, Error, false);
            if (Put == TWrite::Ok)
                Failure.FileNow = std::string("The file holds the ") + Which + " of that save.";
            if (Put == TWrite::Ok && !TakeNew && !SetWritten(Page.Get(), R.OldWritten)) {
                Error = GetLastError();
                Put = TWrite::Failed;
            }
            if (Put == TWrite::Changed)
                Failure.Reason = Changed;
            if (Put != TWrite::Ok)
                return fail(Error, std::string("put the ") + Which + " into " + ShownFileName(Name), Name);
        } else {
            THeldFile Copy;
            if (!Copy.Hold(Source, DELETE, Error) || !Copy.Holds(Expected))
                return fail(Error ? Error : DWORD(ERROR_FILE_INVALID),
                            std::string("put the ") + Which + " of " + ShownFileName(Name) + " in place",
                            Source);
            // A copy with another name would make the file's name that of another file too: its text
            // is copied to the free name instead, and the copy is left to the checks below.
            const bool OneName = Copy.Names() == 1;
            if (!OneName) {
                THandleGuard To(CreateNew(Name));
                if (!To.Valid()) {
                    const DWORD Refused = GetLastError();
                    if (Exists(Name))
                        return changed(Name);
                    return fail(Refused,
                                std::string("put the ") + Which + " of " + ShownFileName(Name) + " in place",
                                Name);
                }
                const std::string Id = R.IdOf(To.Get());
                DWORD Refused = 0;
                TWrite Put = WriteWhole(To.Get(), THandleText(Copy.Get()), Expected, Refused, false);
                if (Put == TWrite::Ok && !TakeNew && !SetWritten(To.Get(), R.OldWritten)) {
                    Refused = GetLastError();
                    Put = TWrite::Failed;
                }
                To.Close();
                if (Put != TWrite::Ok) {
                    // What this settling made under the name goes again.
                    DWORD Ignored = 0;
                    RemoveProven(
                        Name, [&](const THeldFile& Held) { return !Id.empty() && R.IdOf(Held.Get()) == Id; },
                        Ignored);
                    if (Put == TWrite::Changed)
                        Failure.Reason = ShownFileName(Source) + " has changed since it was checked";
                    return fail(Refused,
                                std::string("put the ") + Which + " of " + ShownFileName(Name) + " in place",
                                Name);
                }
            }
            if (OneName && !Copy.RenameToFree(Name)) {
                const DWORD Refused = GetLastError();
                if (Refused == ERROR_ALREADY_EXISTS || Refused == ERROR_FILE_EXISTS)
                    return changed(Name);
                return fail(Refused,
                            std::string("put the ") + Which + " of " + ShownFileName(Name) + " in place",
                            Source);
            }
            Failure.FileNow = std::string("The file holds the ") + Which + " of that save.";
            if (OneName && ToBackup == Source)
                ToBackup.clear();
        }
    }
    reached(2);
    reached(3);
    if (!ToBackup.empty()) {
        // A copy with another name is copied on its way to the backup, so that the backup is never
        // another file's name.
        // Held with delete access from its check to its rename, and renamed through that hold: no
        // other program's file becomes the backup, and the backup never becomes a second name of one.
        const std::string Doing = "make the backup " + ShownFileName(Left.Backup);
        THeldFile Copy;
        if (!Copy.Hold(ToBackup, DELETE, Error))
            return fail(Error, Doing, ToBackup);
        if (!Copy.Holds(R.Old))
            return changed(ToBackup);
        if (Copy.Names() != 1) {
            std::string Why, At, From;
            if (!KeepCopy(Name, Left.Record, R, THandleText(Copy.Get()), FreeKeepName(Name, kKept), Error,
                          Why, From, At)) {
                Failure.Reason = Why;
                return fail(Error, Doing, At);
            }
            if (!Copy.Hold(From, DELETE, Error))
                return fail(Error, Doing, From);
            if (!Copy.Holds(R.Old))
                return changed(From);
        }
        if (!Copy.RenameTo(Left.Backup, true, true))
            return fail(GetLastError(), Doing, Left.Backup);
        Copy.Release();
        Kept->Backup = Left.Backup;
    }

    // Every checked copy goes; the record stays while a file it names could not be checked, so
    // that the next open checks that one. The file stays held, with the text it was given, until
    // every copy of the save has gone: no other program writes over that text while its last other
    // copy is removed. Another name of the file itself is no copy: the platform removes no name of a
    // held file, so it goes once the file is let go.
    std::vector<std::string> Copies, Names;
    sides(Copies, Names);
    // A folder there is no copy of the save's, and no text of it: it stays, as its owner left it.
    if (const std::string Keeping = SaveSideName(Name, kKeeping);
        Exists(Keeping) && !(AttributesOf(Keeping) & FILE_ATTRIBUTE_DIRECTORY))
        Copies.push_back(Keeping);
    reached(4);
    // A file the save made goes; every other is kept whole and named, whatever it holds (a copy of
    // the page put there after the look too). Only a record that names nothing made (an earlier
    // build's, or one on a file system that tells no files apart) lets a copy go for its text: where
    // the file under its name now holds that very text, nothing is lost with it.
    TTextMark PageNow;
    const bool PageRead = MarkOfText(Page.Held() ? static_cast<const TSaveText&>(THandleText(Page.Get()))
                                                 : static_cast<const TSaveText&>(TFileText(Name)),
                                     PageNow) == 0;
    if (!removeAll(Copies, [&](const std::string& Side, const THeldFile& Held) {
            if (made(Side, Held))
                return AppendToRecord(Left.Record, GoneLine(R.MadeIdOf(Held.Get())));
            return !NamesItsFiles(R) && PageRead && Held.Names() == 1 && Held.Holds(PageNow);
        }))
        return false;
    Page.Release();
    if (!finish(Names))
        return false;
    // Settled: a save that goes on from here says its own words.
    Failure.FileNow.clear();
    return true;
}

// Keeping a text beside the file under a name of its own (".~kept", ".~kept2", ...), where a
// settling finds a text it may not remove: the copy is made under the save's record and held from
// its making, so that no other program's file is ever taken for it.
#include <functional>

#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

namespace SaveFiles {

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
    for (int I = 1; I < 1000 && Exists(KeptName(Name, kKept, I)); ++I)
        Out.push_back(KeptName(Name, kKept, I));
    return Out;
}

// Gives a copy the kept name Keep through Place, which puts it under a name no file has; where
// another file took that name since it was chosen, the next free one is taken. Got takes the name.
bool PlaceKept(const std::string& Name, std::string Keep,
               const std::function<bool(const std::string&)>& Place, std::string& Got) {
    for (int Try = 0;; ++Try) {
        if (Place(Keep)) {
            Got = Keep;
            return true;
        }
        const DWORD Error = GetLastError();
        if (Try == 10 || (Error != ERROR_ALREADY_EXISTS && Error != ERROR_FILE_EXISTS))
            return false;
        Keep = FreeKeepName(Name, kKept);
        SetLastError(Error);
    }
}

// Copies the text of the file Name, read through the settling's hold on it where it has one
// (Text), whole to the new file Keep (or the next free kept name, where another file took that one
// meanwhile: Got takes the name); false, with Error, when it could not (nothing it made is then
// left under either name), and Why where the words of the error would not tell it. The copy is
// written beside the file under ".~keeping", named in the save's record (Record) before a byte goes
// in, and takes its kept name only once whole, checked against the mark the file had when the copy
// began. It is held from its making, sharing reading only, and renamed or removed through that
// hold, checked through it first: no other program writes it, renames it or puts another file under
// its name meanwhile. A file under ".~keeping" that the settling did not make is in the way, and
// stays. At takes the file that the call which failed worked on, which the failure names.
bool KeepCopy(const std::string& Name, const std::string& Record, const TSaveRecord& R, const TSaveText& Text,
              const std::string& Keep, DWORD& Error, std::string& Why, std::string& Got, std::string& At) {
    TTextMark Mark;
    At = Name;
    // Strong: the record names the copy by its bytes.
    if ((Error = MarkOfText(Text, Mark, true)) != 0)
        return false;
    const std::string Keeping = SaveSideName(Name, kKeeping);
    At = Keeping;
    // A folder made there since the leftovers were looked at is the cause, and only the person can
    // move it.
    if (const DWORD Attributes = AttributesOf(Keeping);
        Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Error = ERROR_DIRECTORY;
        // Where nothing beside the file can be changed, it cannot be moved either: no advice.
        bool Denied = false;
        const bool NoChanges = DiskIsReadOnly(Keeping, 0, true, &Denied);
        Why = "a folder stands at " + ShownFileName(Keeping) +
              ", the name the editor writes a kept copy under" +
              (NoChanges ? ", and " + NoChangesCause(Denied, Keeping)
                         : "; move or rename that folder, then open the file again");
        return false;
    }
    // One an earlier settling of this save made, cut short before it took its kept name, goes.
    if (RemoveProven(
            Keeping,
            [&](const THeldFile& Held) {
                return R.MadeHere(kKeeping, Held.Get(), {Name}) &&
                       AppendToRecord(Record, GoneLine(R.MadeIdOf(Held.Get())));
            },
            Error) == TRemoval::Failed)
        return false;
    THeldFile Held;
    Held.Adopt(CreateNew(Keeping, GENERIC_READ | GENERIC_WRITE | DELETE));
    if (!Held.Held()) {
        Error = GetLastError();
        return false;
    }
    // Named whether or not the volume gives it an identity: the next open proves it by its bytes.
    const std::string Id = R.MadeIdOf(Held.Get());
    AppendToRecord(Record, MadeLine(kKeeping, Id, &Mark));
    const TWrite Written = WriteWhole(Held.Get(), Text, Mark, Error, false);
    if (Written == TWrite::Ok) {
        // Under its one name only: a second name given to it would make the kept copy another file's.
        if (Held.Holds(Mark) &&
            PlaceKept(
                Name, Keep, [&](const std::string& To) { return Held.RenameTo(To, false, true); }, Got))
            return true;
        Error = GetLastError();
        if (Error == ERROR_FILE_INVALID)
            Why = "another program gave the copy " + ShownFileName(Keeping) + " another name";
        else
            At = Keep;
    }
    if (Written == TWrite::Changed)
        Why = ShownFileName(Name) + " changed while it was copied";
    // What this settling made goes, through its hold, which it kept from the copy's making.
    if (R.MadeIdOf(Held.Get()) == Id && AppendToRecord(Record, GoneLine(Id)))
        Held.RemoveName();
    return false;
}

} // namespace SaveFiles

// Finding what a save that never ended left beside a file: every copy is checked against the
// save's record before anything is done with it (SaveSettling.cpp settles it); a file that cannot be
// read is only named, and one that no record vouches for is kept whole under a name of its own and
// named.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/CodePage.h"
#include "framework/core/DiskFile.h"
#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SaveFilesInner.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

using namespace SaveFiles;

namespace SaveFiles {

// The record's side file of the suffix, where it stands (TSaveLeftovers::Sides).
std::string SideOf(const TSaveLeftovers& Left, const char* Suffix) {
    for (size_t I = 0; I < std::size(kSides); ++I)
        // By the suffix's letters: a suffix from another source file may be another copy of them.
        if (std::string(kSides[I]) == Suffix && I < Left.Sides.size() && !Left.Sides[I].empty())
            return Left.Sides[I];
    return SaveSideName(Left.Target, Suffix);
}

bool Listed(const std::vector<std::string>& Files, const std::string& Name) {
    return std::find(Files.begin(), Files.end(), Name) != Files.end();
}

// Whether the record names every file its save made: so does one that names a file made (by its
// identity, or by kNoId where the volume gives none); one that names no step its save reached,
// whose save made no side file whole (its head may be all a cut left of it); and one of a build
// that names them (it names the new text's bytes) of a page on a volume that gives files an
// identity. A record of an earlier build, which named nothing made on a volume that tells no files
// apart though its save made copies, is read as it was: there the texts' marks tell.
bool NamesItsFiles(const TSaveRecord& R) {
    return !R.Made.empty() || !R.Stepped || (R.NewBytesKnown && R.Id.Known());
}

// Whether the file under Name holds the bytes of a record, or of one cut short while it was made.
bool RecordShapedFile(HANDLE H) {
    std::string Text;
    const uint32_t Error = THandleText(H).Read([&](const char* Data, size_t Size) {
        Text.append(Data, std::min<size_t>(Size, kLongestRecord + 1));
        return Text.size() <= kLongestRecord;
    });
    return Error == 0 && RecordBytes(Text);
}

} // namespace SaveFiles

namespace {

// What a file holds, checked against the record's marks. The length comes first: a file of
// another length is told apart without being read.
TTextCheck CheckText(const std::string& Name, const TSaveRecord& Record, std::string& Cause) {
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (!AttributesOf(Name, Data)) {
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

// Whether the file can be opened for reading now: one that another program holds so that it
// cannot be read is told apart from one that merely holds no text of a save.
bool Readable(const std::string& Name) {
    THandleGuard H(OpenFile(Name, GENERIC_READ, kShareAll, OPEN_EXISTING));
    return H.Valid();
}

// Whether a folder, a pipe or a device stands under the side name (TSaveLeftovers::Blocked): it is
// never opened, read or settled.
bool IsBlocked(const TSaveLeftovers& Found, const std::string& Side) {
    return std::any_of(Found.Blocked.begin(), Found.Blocked.end(),
                       [&](const std::string& B) { return SameFileName(B, Side); });
}

// Without a record that holds together, only what needs none can be checked: a second name of
// the file itself, or a copy of exactly the text the file holds, loses nothing when it goes.
// A copy is compared with the file a chunk at a time, so that a file of any length is checked and
// costs two chunks of memory; a reader that settles before each read (the engine's tools) nearly
// always finds no side file, and reads nothing.
// Variant: the set of side names looked at. A side file that a record standing beside the file
// names as its own is that record's, whatever file it is of (one under the other form of a name,
// where the folder moved across the length of the short side names): its own open settles it.
void CheckWithoutRecord(TSaveLeftovers& Found, int Variant = 0) {
    const std::string& Name = Found.Target;
    std::optional<std::vector<std::string>> Named;
    auto named = [&](const std::string& Side) {
        if (!Named) {
            Named.emplace();
            for (const std::string& Record : RecordsNear(Name)) {
                TSaveRecord R;
                DWORD Error = 0;
                if (SameFileName(ExtractFilePath(Record), ExtractFilePath(Name)) &&
                    ParseRecord(Record, R, Error))
                    for (const std::string& Its : R.Sides)
                        Named->push_back(ExtractFilePath(Record) + ExtractFileName(Its));
            }
        }
        return std::any_of(Named->begin(), Named->end(),
                           [&](const std::string& N) { return SameFileName(N, Side); });
    };
    for (const char* Suffix : kSides) {
        const std::string Side = SaveSideName(Name, Suffix, Variant);
        if (IsBlocked(Found, Side) || !Exists(Side) || named(Side))
            continue;
        // A second name of the file itself holds no text of its own; a copy of what the file holds
        // may be the person's own (a backup before editing), and no record says the save made it.
        if (SecondName(Side, Name) == true)
            Found.Scratch.push_back(Side);
        else if (Readable(Side))
            Found.Stray.push_back(Side);
        else
            Found.Unchecked.push_back(Side);
    }
}

// Whether the file under Name holds the save's cut write in place (HoldsMix), with OldCopy the
// previous text whole.
bool CutWriteOf(const std::string& Name, const TSaveRecord& R, const std::string& OldCopy) {
    THandleGuard Page(OpenFile(Name, GENERIC_READ, kShareAll, OPEN_EXISTING));
    THandleGuard Old(OpenFile(OldCopy, GENERIC_READ, kShareAll, OPEN_EXISTING));
    return Page.Valid() && Old.Valid() && HoldsMix(Page.Get(), R, Old.Get());
}

// Whether the record R, standing as RecordName, is of the file under Name (of identity Id, where
// HasId). A record that names its file by identity is that file's wherever the file is: under
// another name, or in a moved folder. A file of another identity (or none) under the name is that
// record's file only where the record's file stands under no other name beside the record or the
// name: another program's file took the name, or the file was removed. A record without an
// identity is the file's where it names it (one of another folder came with its folder).
bool Owns(const TSaveRecord& R, const std::string& RecordName, const std::string& Name, bool HasId,
          const TFileId& Id) {
    if (R.Id.Known()) {
        if (HasId && IsFileOf(R.Id, Id))
            return true;
        std::vector<std::string> Not{Name, RecordName};
        for (const std::string& Side : R.Sides)
            Not.push_back(ExtractFilePath(RecordName) + ExtractFileName(Side));
        // The settling's own side name too, where it keeps a text on its way to its kept name: no
        // save or settling ever moves the page there.
        Not.push_back(ExtractFilePath(RecordName) +
                      ExtractFileName(SaveSideName(R.File, kKeeping, R.Variant)));
        Not.push_back(SaveSideName(Name, kKeeping));
        // Nor to the names a settling keeps texts under (".~kept", ".~kept2", ..., and ".~before"
        // where the backup's name is taken): it copies the page there, or renames a side file.
        const std::string RecordFile = ExtractFilePath(RecordName) + ExtractFileName(R.File);
        auto kept = [&](const std::string& File) {
            if (ExtractFileName(File).find('~') == std::string::npos)
                return false; // every kept name, long or short, has one
            for (const std::string& Of : {Name, RecordFile})
                for (const char* Suffix : {kKept, kBefore})
                    for (int I = 1; I <= 1000; ++I)
                        if (SameFileName(File, KeptName(Of, Suffix, I)))
                            return true;
            return false;
        };
        // A file system may give a removed file's identity to the next file it makes: one that is a
        // side file of the record itself (a name planted there) is no page of the record's.
        const bool ASide = std::any_of(Not.begin() + 2, Not.end(), [&](const std::string& Side) {
            TFileId Its;
            return FileIdOf(Side, Its) && IsFileOf(R.Id, Its);
        });
        // The identity only says where to look: a file found by it is the record's only where it
        // cannot be read, or its bytes are a text of the record or a cut write of one; any other was
        // made since, and given the identity of a file removed.
        const std::string Here = ExtractFilePath(RecordName), There = ExtractFilePath(Name),
                          Old = Here +
                                ExtractFileName(R.Sides[std::find(kSides, std::end(kSides), kOld) - kSides]);
        auto proves = [&](const std::string& File) {
            if (kept(File))
                return false;
            std::string Cause;
            const TTextCheck Holds = CheckText(File, R, Cause);
            return Holds == TTextCheck::Damaged
                       ? CheckText(Old, R, Cause) == TTextCheck::OldText && CutWriteOf(File, R, Old)
                       : Holds != TTextCheck::Missing;
        };
        if (!ASide && (FileOfIdIn(Here, R.Id, Not, proves) ||
                       (!SameFileName(Here, There) && FileOfIdIn(There, R.Id, Not, proves))))
            return false;
    }
    return SameFileName(R.File, Name) || SameFileName(ExtractFileName(R.File), ExtractFileName(Name));
}

// The record read as the file's: its side files where the record stands, its backup beside the
// file.
void Adopt(TSaveRecord& R, const std::string& RecordName, const std::string& Name, TSaveLeftovers& Found) {
    Found.Sides.clear();
    for (const std::string& Side : R.Sides)
        Found.Sides.push_back(ExtractFilePath(RecordName) + ExtractFileName(Side));
    if (!SameFileName(R.File, Name)) {
        if (!R.Backup.empty())
            R.Backup = ExtractFilePath(Name) + ExtractFileName(R.Backup);
        R.File = Name;
    }
}

// Whether the record names what its save made, and nothing under the suffix: a file under that side
// name is then someone's own, whatever it holds (a copy of the page too).
bool MadeNothingUnder(const TSaveRecord& R, const char* Suffix) {
    return NamesItsFiles(R) &&
           std::none_of(R.Made.begin(), R.Made.end(), [&](const auto& M) { return M.Suffix == Suffix; });
}

// Whether the file opened under Name is one the record names as made under the suffix, proven by
// its bytes (TSaveRecord::MadeHere).
bool MadeBySave(const TSaveRecord& Record, const char* Suffix, const std::string& Name,
                const std::vector<std::string>& Wholes = {}) {
    THandleGuard H(OpenFile(Name, GENERIC_READ, kShareAll, OPEN_EXISTING));
    return H.Valid() && Record.MadeHere(Suffix, H.Get(), Wholes);
}

} // namespace

bool HasUnfinishedSave(const std::string& FileName) {
    return SidesExist(FinalName(FileName));
}

bool SaveRecordStands(const TSaveLeftovers& Leftovers) {
    return !Leftovers.Record.empty() && Exists(Leftovers.Record);
}

namespace {

TSaveLeftovers FindLeftovers(const std::string& FileName, const std::string& Backup) {
    TSaveLeftovers Found;
    Found.Target = FinalName(FileName);
    const std::string& Name = Found.Target;
    std::string Record = SaveSideName(Name, kRecord);
    // A folder, a pipe or a device under a side name is told before anything is opened: a read
    // from a pipe may wait for ever, and no save made it, so nothing of it is settled, and it is
    // never opened. Where the record is a file, it is still read, so that the open can say what the
    // file holds and where each whole text is.
    std::vector<std::string> Blocked;
    for (const char* Suffix : {kRecord, kOwn, kOld, kNew, kBak, kKeeping}) {
        const std::string Side = SaveSideName(Name, Suffix);
        const DWORD Attributes = AttributesOf(Side);
        if (Attributes == INVALID_FILE_ATTRIBUTES && !Taken(Side))
            continue;
        const bool Folder = Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (Folder || NotADiskFile(Side) == SNotAFileDevice) {
            if (Found.InTheWay.empty()) {
                Found.InTheWay = Side;
                Found.InTheWayIsFolder = Folder;
            }
            Blocked.push_back(Side);
            if (Suffix == kRecord)
                return Found;
        }
    }
    Found.Blocked = Blocked;
    // The record of the file's save is found from the file itself: under its own side name, unless
    // another file's record stands there, or else under another name or path of the file.
    TFileId Id;
    const bool HasId = FileIdOf(Name, Id) && Id.Known();
    bool Others = false;
    int Set = 0; // the set of side names of a record that cannot be read
    if (Exists(Record)) {
        TSaveRecord Peek;
        DWORD PeekError = 0;
        Others = ParseRecord(Record, Peek, PeekError) && !Owns(Peek, Record, Name, HasId, Id);
    }
    if (Others || !Exists(Record)) {
        std::string Elsewhere = HasId ? RecordElsewhere(Name, Id) : std::string();
        // A save whose first side names another file's save held took a later set; a folder copied
        // with its record carries it under the form of the name the save gave it. Each such record
        // is the file's only as the record itself tells: it names this file, by identity or else by
        // a name no other file beside it has taken over. One under a name of the file's own later
        // sets that cannot be read is the file's as one under its first set's name is, and what
        // stands under that set's names is looked at.
        for (const std::string& Named :
             Elsewhere.empty() ? RecordsNamingFile(Name) : std::vector<std::string>{}) {
            TSaveRecord Its;
            DWORD ItsError = 0;
            if (ParseRecord(Named, Its, ItsError) ? Owns(Its, Named, Name, HasId, Id)
                                                  : (Set = LaterSetOf(Name, Named)) > 0) {
                Elsewhere = Named;
                break;
            }
        }
        if (!Elsewhere.empty())
            Record = Elsewhere;
        else if (Others)
            return Found; // what stands under the file's side names is another file's save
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
    const bool Read = ParseRecord(Record, R, Error);
    // Another file's save took the name since it was looked at: nothing of it is this file's.
    if (Read && !Owns(R, Record, Name, HasId, Id)) {
        TSaveLeftovers None;
        None.Target = Name;
        return None;
    }
    if (Read)
        Adopt(R, Record, Name, Found);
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
        R.Backup = FreeKeepName(Name, kBefore);
        OwnBackupName = true;
    }
    if (!Read) {
        CheckWithoutRecord(Found, Set);
        // With no side file beside it, a record cut short names nothing that holds a text: the save
        // was cut off while it wrote the record, before it made a copy. A file of other bytes under
        // the record's name is not a save's.
        if (!Error && Found.Stray.empty() && Found.Unchecked.empty()) {
            THandleGuard H(OpenFile(Record, GENERIC_READ, kShareAll, OPEN_EXISTING));
            (H.Valid() && RecordShapedFile(H.Get()) ? Found.Scratch : Found.Stray).push_back(Record);
            return Found;
        }
        // A record that cannot be read now (another program holds it) is named, and waited for.
        if (Error) {
            Found.Cause = FileErrorWords(Error, false);
            Found.Unchecked.insert(Found.Unchecked.begin(), Record);
            return Found;
        }
        // One that does not hold together vouches for nothing: it, and every side file that is not
        // the file's own text, is kept whole under a name of its own and named, and the file under
        // its name stays as it is.
        Found.Stray.insert(Found.Stray.begin(), Record);
        return Found;
    }
    Found.File = CheckText(Name, R, Found.Cause);
    if (Found.File == TTextCheck::Unreadable) {
        // Nothing can be decided while the file itself cannot be read.
        Found.Unchecked.push_back(Record);
        for (const char* Suffix : kSides)
            if (const std::string Side = SideOf(Found, Suffix); !IsBlocked(Found, Side) && Exists(Side))
                Found.Unchecked.push_back(Side);
        return Found;
    }
    Found.Checked = true;
    if (Found.File != TTextCheck::Missing) {
        // What the file holds is told from the one reading the settling checks it against, and so is
        // the identity of the file read.
        TTextMark Mark;
        TFileId Now;
        Found.FileSeen = SeenOf(Name, &Mark, &Now);
        Found.File = Found.FileSeen.empty() ? TTextCheck::Damaged : Verdict(Mark, R);
        // Another program may have put a file of its own under the name since the file's identity
        // was read, whatever it holds (the previous text too): where the record's file, which its
        // bytes prove, stands under another name of it, the record is that file's, and the open of
        // that name settles it.
        if (!Found.FileSeen.empty() && !(HasId && Now == Id) && !Owns(R, Record, Name, Now.Known(), Now)) {
            TSaveLeftovers None;
            None.Target = Name;
            return None;
        }
    }
    // A save that ended is done, whatever the file holds now (another program may have written it
    // since): only its copies and its record are left to go, and the file is not touched.
    Found.Finished = R.Ended;
    Found.FileGone = R.HasOld && Found.File == TTextCheck::Missing;
    Found.EarlierKept = KeptBeside(Name);
    // A record an earlier build made before the new text was written does not know that text: a
    // side file that holds neither known text may then be it, whole, and is kept, not removed.
    const bool NewKnown = R.MarkBeforeLast || !(R.New == kMarkToCome);
    // The places each whole text was found in, the file under its name first: a text already
    // there need not be written again.
    std::vector<std::string> Old, New;
    std::vector<std::pair<const char*, std::string>> Cut;
    auto found = [&](const std::string& Where, TTextCheck Holds) {
        if (Holds == TTextCheck::OldText)
            Old.push_back(Where);
        else if (Holds == TTextCheck::NewText)
            New.push_back(Where);
    };
    found(Name, Found.File);
    // The file's body never stands aside: a ".~own" (which only an earlier build's save through a
    // second name made) is never taken for the file. A second name of the file itself goes; any
    // other is kept whole under a name of its own, never written into.
    if (const std::string Own = SideOf(Found, kOwn); !IsBlocked(Found, Own) && Exists(Own)) {
        if (SecondName(Own, Name) == true)
            Found.Scratch.push_back(Own);
        else if (Readable(Own))
            Found.Stray.push_back(Own);
        else
            Found.Unchecked.push_back(Own);
    }
    for (const char* Suffix : {kOld, kNew, kBak}) {
        const std::string Side = SideOf(Found, Suffix);
        if (IsBlocked(Found, Side))
            continue;
        std::string Cause;
        const TTextCheck Holds = CheckText(Side, R, Cause);
        if (Holds == TTextCheck::Missing)
            continue;
        if (Holds == TTextCheck::Unreadable) {
            Found.Unchecked.push_back(Side);
            Found.Cause = Cause;
            continue;
        }
        if (Holds == TTextCheck::Damaged) {
            Cut.emplace_back(Suffix, Side);
            continue;
        }
        // Under a name the record made nothing under, a whole text is a person's own copy: it is
        // kept whole and named.
        (MadeNothingUnder(R, Suffix) ? Found.Stray.push_back(Side) : found(Side, Holds));
    }
    // A copy cut short is the save's only where its record names the file as made, and its bytes
    // are the first of a whole copy of its text: any other file under the name is someone's own.
    std::vector<std::string> Wholes = Old;
    Wholes.insert(Wholes.end(), New.begin(), New.end());
    for (const auto& [Suffix, Side] : Cut)
        (NewKnown && MadeBySave(R, Suffix, Side, Wholes) ? Found.Scratch : Found.Stray).push_back(Side);
    // A file under the name that holds neither text: the save's cut write (the new text's blocks up
    // to a place, the previous text after it) is kept whole beside it before a whole text goes back.
    // Any other text is not this record's page: the record was found by a number or a name another
    // file took (a page made after the saved one was removed). The file is left as it is, and what
    // the record names is kept whole under names of its own, and named.
    if (Found.File == TTextCheck::Damaged && !Found.Finished) {
        if (!Old.empty() && CutWriteOf(Name, R, Old.front())) {
            Found.Keep = FreeKeepName(Name, kKept);
        } else {
            TSaveLeftovers Apart;
            Apart.Target = Name;
            Apart.Stray.push_back(Record);
            Apart.ApartRecord = Record;
            for (const char* Suffix : {kOwn, kOld, kNew, kBak, kKeeping})
                if (const std::string Side =
                        Suffix == kKeeping ? SaveSideName(Name, kKeeping) : SideOf(Found, Suffix);
                    !IsBlocked(Found, Side) && !Listed(Found.Unchecked, Side) &&
                    AttributesOf(Side) != INVALID_FILE_ATTRIBUTES &&
                    !(AttributesOf(Side) & FILE_ATTRIBUTE_DIRECTORY))
                    Apart.Stray.push_back(Side);
            Apart.InTheWay = Found.InTheWay;
            Apart.InTheWayIsFolder = Found.InTheWayIsFolder;
            Apart.Blocked = Found.Blocked;
            Apart.Unchecked = Found.Unchecked;
            Apart.Cause = Found.Cause;
            return Apart;
        }
    }
    // The settling keeps a text under ".~keeping" on its way to its kept name: a folder, a pipe or a
    // device there (made since the first look too) stops every settling of the save, and only the
    // person can move it.
    if (const std::string Keeping = SaveSideName(Name, kKeeping);
        !IsBlocked(Found, Keeping) && Taken(Keeping)) {
        const DWORD Attributes = AttributesOf(Keeping);
        const bool Folder = Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (Folder || NotADiskFile(Keeping) == SNotAFileDevice) {
            if (Found.InTheWay.empty()) {
                Found.InTheWay = Keeping;
                Found.InTheWayIsFolder = Folder;
            }
            Found.Blocked.push_back(Keeping);
        } else {
            (MadeBySave(R, kKeeping, Keeping, {Name}) ? Found.Scratch : Found.Stray).push_back(Keeping);
        }
    }
    // A whole text under the file's name is named first; a copy beside it stands for it where the
    // file takes the other text.
    if (!Old.empty())
        Found.OldText = Old.front();
    if (!New.empty())
        Found.NewText = New.front();
    if (Old.size() > 1)
        Found.OldCopy = Old[1];
    else if (!Old.empty() && Old.front() != Name)
        Found.OldCopy = Old.front();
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
    // A record found under another name or path of the file leaves the file's own side names
    // unlooked at: what stands there with no record of its own is no save's, and is kept whole and
    // named as any such file is, so that the next save does not meet it.
    if (const std::string Own = SaveSideName(Found.Target, kRecord);
        !Found.Running && !Found.Record.empty() && !SameFileName(Found.Record, Own) && !Exists(Own)) {
        TSaveLeftovers Here;
        Here.Target = Found.Target;
        Here.Blocked = Found.Blocked;
        CheckWithoutRecord(Here);
        // A name the record gives one of its own files (the same where only the record's name
        // changed form) is the record's.
        auto theRecords = [&](const std::string& Side) {
            return std::any_of(Found.Sides.begin(), Found.Sides.end(),
                               [&](const std::string& Its) { return SameFileName(Its, Side); });
        };
        for (const auto* From : {&Here.Scratch, &Here.Stray})
            for (const std::string& Side : *From)
                if (!theRecords(Side) && !Listed(Found.Stray, Side) && !Listed(Found.Scratch, Side))
                    Found.Stray.push_back(Side);
        for (const std::string& Side : Here.Unchecked)
            if (!theRecords(Side) && !Listed(Found.Unchecked, Side))
                Found.Unchecked.push_back(Side);
    }
    // A file under a record's name of a later set of the file's side names whose bytes are no
    // record's, whole or cut short as it was written, is no save's: it is kept whole and named with
    // the rest, so that the one open a save's words send the user to keeps every such file, not the
    // first alone. A record there, whoever's, is left to its own look; so is a file that cannot be
    // read now. A record found apart from the file names only its own files in its words.
    if (Found.Any() && !Found.Running && Found.ApartRecord.empty())
        for (int V = 1; V < kSideVariants; ++V) {
            const std::string Later = SaveSideName(Found.Target, kRecord, V);
            auto named = [&](const std::vector<std::string>& Files) {
                return std::any_of(Files.begin(), Files.end(),
                                   [&](const std::string& F) { return SameFileName(F, Later); });
            };
            if (SameFileName(Later, Found.Record) || named(Found.Stray) || named(Found.Scratch) ||
                named(Found.Unchecked) || IsBlocked(Found, Later))
                continue;
            const DWORD Attributes = AttributesOf(Later);
            if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                NotADiskFile(Later) == SNotAFileDevice)
                continue;
            THandleGuard H(OpenFile(Later, GENERIC_READ, kShareAll, OPEN_EXISTING));
            if (H.Valid() && !RecordShapedFile(H.Get()))
                Found.Stray.push_back(Later);
        }
    Found.ReadOnlyDisk =
        Found.Any() && !Found.Running && DiskIsReadOnly(Found.Target, 0, false, &Found.ChangesDenied);
    return Found;
}

bool AskReadOnlyDisk(TSaveLeftovers& Leftovers) {
    if (Leftovers.ReadOnlyDisk || !Leftovers.Any() || Leftovers.Running)
        return Leftovers.ReadOnlyDisk;
    // Asked through the save's own record where it can be read, rather than the page, which another
    // program may hold.
    const bool ByRecord = !Leftovers.Record.empty() && !Listed(Leftovers.Unchecked, Leftovers.Record);
    Leftovers.ReadOnlyDisk =
        DiskIsReadOnly(ByRecord ? Leftovers.Record : Leftovers.Target, 0, true, &Leftovers.ChangesDenied);
    return Leftovers.ReadOnlyDisk;
}

std::string ToolBackupName(const std::string& FileName) {
    return FileName + ".bak";
}

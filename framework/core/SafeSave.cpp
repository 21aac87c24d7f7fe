#include "framework/core/CodePage.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"

#include <cctype>
#include <optional>
#include <vector>

#include "framework/core/DiskFile.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

using namespace SaveFiles;

namespace {

std::string Capitalised(std::string Text) {
    if (!Text.empty())
        Text[0] = char(std::toupper(uint8_t(Text[0])));
    return Text;
}

// One save of one file. Each step is added to the save's record before the seam hears of it, so
// that a save stopped there (as a killed process stops) leaves the record as a kill would.
class TSaver {
public:
    TSaver(const std::string& Name, const TSaveText& Text, const std::string& Backup, TSaveFailure& Failure)
        : FName(Name), FText(Text), FBackup(Backup), F(Failure) {}

    TSaveOutcome Run(TEarlierSave Earlier);

private:
    TSaveOutcome Fail(DWORD Error, const std::string& Doing, const std::string& File, bool InFolder = false) {
        F.Error = Error;
        F.Doing = Doing;
        F.File = File;
        F.InFolder = InFolder;
        return TSaveOutcome::Failed;
    }
    TSaveOutcome Refuse(const std::string& Reason) {
        F.Reason = Reason;
        return TSaveOutcome::Failed;
    }
    std::string Side(const char* Suffix) const { return SaveSideName(FName, Suffix); }
    std::string WriteNewDoing() const { return "write the new text into " + ShownFileName(FName); }
    std::string CopyDoing() const { return "make a copy of the previous text of " + ShownFileName(FName); }
    std::string BackupDoing() const { return "make the backup " + ShownFileName(FBackup); }
    std::string PlaceDoing() const { return "put the new text of " + ShownFileName(FName) + " in place"; }

    // The record: made and flushed before the save touches a file, a line added at each step.
    // A failure to make it is the folder's, as it is the first file the save makes there.
    std::optional<TSaveOutcome> BeginRecord(TSaveWay Way);
    // Adds the step to the record and tells the seam; false when the save is to stop there. A
    // step that cannot be added costs nothing but a guide: the next open checks every copy.
    bool Step(TSaveStep Step);
    void Append(const std::string& Line);
    // Everything is as it was before the save, or as the save leaves it: the record goes.
    void DropRecord();

    // The copy that stands under the file's name for a moment takes the file's attributes and
    // its access rules, so that no one reads it who may not read the file. False when they could
    // not be given (a file system without access rules has none to give).
    bool GiveFilesAccess(const std::string& Copy);

    // The outcome of a write that did not end well, which counts as Doing on File.
    TSaveOutcome WriteFailed(TWrite Written, DWORD Error, const std::string& Doing, const std::string& File) {
        if (Written == TWrite::Stopped)
            return TSaveOutcome::Stopped;
        Fail(Error, Doing, File);
        if (Written == TWrite::Changed)
            F.Reason = "the text changed while it was read";
        return TSaveOutcome::Failed;
    }
    // Writes Text, of the mark Mark, whole into the new side file Name (the new text where Mark is
    // null: see WriteNew); an outcome means the save cannot go on (a failed file is removed again,
    // a stopped one stays).
    std::optional<TSaveOutcome> MakeSide(const std::string& Name, const TSaveText& Text,
                                         const TTextMark* Mark, const std::string& Doing);
    // Writes the new text whole into H, reading it once: the mark of the bytes written goes into
    // the record, flushed, before the save goes on. A record that cannot take it fails the write.
    TWrite WriteNew(HANDLE H, DWORD& Error);

    TSaveOutcome SaveNewFile();
    TSaveOutcome SaveThroughLink();
    TSaveOutcome SaveInPlace(bool CopyMade);
    // The file's own body gets its previous text back (unless Written: it holds it already) and
    // returns under the file's name, which the checked copy of that text gives up. Anything but
    // Done leaves the record for the next open; Taken: another program put a file under the name.
    enum class TPlaced : uint8_t { Done, Failed, Taken };
    TPlaced PutBackPrevious(const std::string& Own, bool Written);
    // Another program wrote or replaced the file while the save ran: nothing of its is written
    // over; the save's texts stay whole where they are (New, Previous), with the record.
    TSaveOutcome OthersWrote(const std::string& New, const std::string& Previous);
    // The record says the save ended; its copy made in place and its record go.
    TSaveOutcome End(const std::string& Copy);

    const std::string& FName;
    const TSaveText& FText;
    const std::string& FBackup;
    TSaveFailure& F;
    TSaveRecord FRecord;
    THandleGuard FRecordFile;
    TFileId FBodyId, FCopyId; // the file's own body, and the copy of its previous text
};

TSaveOutcome TSaver::Run(TEarlierSave Earlier) {
    if (SidesExist(FName) && !SettleEarlierSave(FName, Earlier, F, FBackup))
        return TSaveOutcome::Failed;

    const DWORD Attributes = GetFileAttributesA(FName.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD Error = GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND)
            return SaveNewFile();
        F.Existed = false;
        return Fail(Error, WriteNewDoing(), FName, Error == ERROR_PATH_NOT_FOUND);
    }
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(ShownFileName(FName) + " is a folder");
    if (Attributes & FILE_ATTRIBUTE_READONLY) {
        F.Doing = WriteNewDoing();
        F.File = FName;
        return Refuse("the file is read-only");
    }
    if (!FBackup.empty()) {
        // A backup under the file's own name would put the previous text back over the new one.
        if (SameFileName(FinalName(FBackup), FName))
            return Refuse("the backup's name " + ShownFileName(FBackup) + " is the file's own");
        const DWORD Backup = GetFileAttributesA(FBackup.c_str());
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_DIRECTORY))
            return Refuse("the backup's name " + ShownFileName(FBackup) + " is a folder's");
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_READONLY))
            return Refuse("the backup " + ShownFileName(FBackup) + " is read-only");
        // The next open acts only on a backup beside the file: one elsewhere would leave a record
        // it could not act on, and every later save refused.
        if (!BackupBeside(FBackup, FName)) {
            const std::string Folder = ExtractFileDir(FBackup);
            const DWORD There = Folder.empty() ? 0 : GetFileAttributesA(Folder.c_str());
            if (There == INVALID_FILE_ATTRIBUTES || !(There & FILE_ATTRIBUTE_DIRECTORY))
                return Fail(ERROR_PATH_NOT_FOUND, BackupDoing(), FBackup, true);
            F.Doing = BackupDoing();
            F.File = FBackup;
            return Refuse("a backup is kept only in the file's own folder, " +
                          ShownFileName(ExtractFileDir(FName)) + ", under a name of its own");
        }
    }

    if (const DWORD Error = MarkOfText(TFileText(FName, &FRecord.OldWritten), FRecord.Old))
        return Fail(Error, "read the previous text of " + ShownFileName(FName), FName);
    FRecord.HasOld = true;

    // A file another program holds open is written in place. Its name could not be replaced while
    // it is held, and a second name of it could not be removed (the platform keeps the name of a
    // held file until it is let go), so the way through a link is only for a file no one holds.
    {
        THandleGuard H(OpenFile(FName, DELETE, 0, OPEN_EXISTING));
        if (!H.Valid() &&
            (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED)) {
            if (const auto Outcome = BeginRecord(TSaveWay::InPlace))
                return *Outcome;
            return SaveInPlace(false);
        }
    }
    return SaveThroughLink();
}

std::optional<TSaveOutcome> TSaver::BeginRecord(TSaveWay Way) {
    FRecord.Way = Way;
    FRecord.File = FName;
    // A file that did not exist has no previous text to keep.
    FRecord.Backup = Way == TSaveWay::NewFile ? std::string() : FBackup;
    // The new text is read once, as it is written: its mark comes once it is.
    FRecord.New = kMarkToCome;
    DWORD Error = 0;
    const std::string Name = Side(kRecord);
    // Held for writing until the save ends: its readers share it with no writer, so that none of
    // them takes a running save for one that was cut off, and settles it under its feet.
    FRecordFile.Reset(CreateNew(Name));
    if (!FRecordFile.Valid()) {
        Error = GetLastError();
        return Fail(Error, F.Existed ? CopyDoing() : WriteNewDoing(), Name, true);
    }
    const std::string Head = RecordHead(FRecord);
    DWORD Done = 0;
    if (!WriteSome(FRecordFile.Get(), Head.data(), DWORD(Head.size()), Done) || Done != Head.size() ||
        !Flush(FRecordFile.Get())) {
        Error = Done != Head.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
        DropRecord();
        return Fail(Error, F.Existed ? CopyDoing() : WriteNewDoing(), Name, true);
    }
    return std::nullopt;
}

void TSaver::Append(const std::string& Line) {
    DWORD Done = 0;
    if (FRecordFile.Valid())
        WriteSome(FRecordFile.Get(), Line.data(), DWORD(Line.size()), Done);
}

bool TSaver::Step(TSaveStep Step) {
    Append(StepLine(Step));
    // A save the user saw end stays ended after a power cut: the next open offers no undoing it.
    if (Step == TSaveStep::Ended && FRecordFile.Valid())
        Flush(FRecordFile.Get());
    TSaveSeam* S = Seam();
    return !S || !S->OnStep || S->OnStep(Step);
}

void TSaver::DropRecord() {
    FRecordFile.Close();
    DeleteName(Side(kRecord));
}

TWrite TSaver::WriteNew(HANDLE H, DWORD& Error) {
    const TWrite Written = WriteMarking(H, FText, FRecord.New, Error, true);
    if (Written != TWrite::Ok)
        return Written;
    // The head keeps its length, so the step lines after it stay as they are.
    const std::string Head = RecordHead(FRecord);
    const LARGE_INTEGER Start{};
    DWORD Done = 0;
    if (!SetFilePointerEx(FRecordFile.Get(), Start, nullptr, FILE_BEGIN) ||
        !WriteSome(FRecordFile.Get(), Head.data(), DWORD(Head.size()), Done) || Done != Head.size() ||
        !SetFilePointerEx(FRecordFile.Get(), Start, nullptr, FILE_END) || !Flush(FRecordFile.Get())) {
        Error = GetLastError() ? GetLastError() : DWORD(ERROR_DISK_FULL);
        return TWrite::Failed;
    }
    return TWrite::Ok;
}

std::optional<TSaveOutcome> TSaver::MakeSide(const std::string& Name, const TSaveText& Text,
                                             const TTextMark* Mark, const std::string& Doing) {
    // Never over a file that stands there: it is not this save's.
    THandleGuard H(CreateNew(Name));
    DWORD Error = 0;
    if (!H.Valid()) {
        Error = GetLastError();
        return Fail(Error, Doing, Name, true);
    }
    const TWrite Written = Mark ? WriteWhole(H.Get(), Text, *Mark, Error, true) : WriteNew(H.Get(), Error);
    H.Close();
    if (Written == TWrite::Ok)
        return std::nullopt;
    if (Written != TWrite::Stopped)
        Remove(Name);
    return WriteFailed(Written, Error, Doing, Name);
}

TSaveOutcome TSaver::SaveNewFile() {
    F.Existed = false;
    if (const auto Outcome = BeginRecord(TSaveWay::NewFile))
        return *Outcome;
    const std::string New = Side(kNew);
    if (const auto Outcome = MakeSide(New, FText, nullptr, WriteNewDoing())) {
        if (*Outcome == TSaveOutcome::Failed)
            DropRecord();
        return *Outcome;
    }
    if (!Step(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    // Not over a file that appeared meanwhile: that one is someone else's.
    if (!MoveToFree(New, FName)) {
        const DWORD Error = GetLastError();
        if (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS)
            return OthersWrote(New, "");
        Remove(New);
        DropRecord();
        return Fail(Error, PlaceDoing(), FName, true);
    }
    if (!Step(TSaveStep::Replaced))
        return TSaveOutcome::Stopped;
    return End("");
}

TSaveOutcome TSaver::SaveThroughLink() {
    if (const auto Outcome = BeginRecord(TSaveWay::Link))
        return *Outcome;
    const std::string Own = Side(kOwn), Old = Side(kOld);
    TSaveSeam* S = Seam();
    if ((S && S->NoLinks) || !LinkName(Own, FName)) {
        // A file system without links: the file is written in place.
        Append(WayLine(TSaveWay::InPlace));
        return SaveInPlace(false);
    }
    if (!Step(TSaveStep::FileHeld))
        return TSaveOutcome::Stopped;
    // A second name of the file itself: nothing is lost with it.
    auto dropLink = [&] { return Remove(Own); };
    if (const auto Outcome = MakeSide(Old, TFileText(FName), &FRecord.Old, CopyDoing())) {
        if (*Outcome == TSaveOutcome::Failed && dropLink())
            DropRecord();
        return *Outcome;
    }
    if (!Step(TSaveStep::CopyMade))
        return TSaveOutcome::Stopped;
    if (!GiveFilesAccess(Old)) {
        // Where the copy cannot take the file's access rules, the file is written in place.
        if (!dropLink())
            return Fail(GetLastError(), "remove " + ShownFileName(Own), Own);
        Append(WayLine(TSaveWay::InPlace));
        return SaveInPlace(true);
    }
    FileIdOf(Own, FBodyId);
    FileIdOf(Old, FCopyId);
    // The copy takes the file's name from the file's own body, held and checked to be that body:
    // a file that another program put under the name since is its own, and is not replaced.
    DWORD Error = 0;
    {
        THeldFile Page;
        if (!Page.Hold(FName, DELETE, Error)) {
            if (!dropLink())
                return Fail(GetLastError(), "remove " + ShownFileName(Own), Own);
            // Another program holds the file so that it may not be renamed, only written: the copy
            // just made serves the save in place.
            if (Error == ERROR_ACCESS_DENIED || Error == ERROR_SHARING_VIOLATION) {
                Append(WayLine(TSaveWay::InPlace));
                return SaveInPlace(true);
            }
            Remove(Old);
            DropRecord();
            return Fail(Error, PlaceDoing(), FName);
        }
        if (!Page.Is(FBodyId) || !Page.Holds(FRecord.Old)) {
            // Another program put its own file under the name, or wrote into the file: what it
            // wrote stays, and so does the previous text, in its copy (and the body, when that is
            // another file), with the record for the next open.
            Page.Release();
            return OthersWrote("", Old);
        }
        if (!Page.RemoveName()) {
            Error = GetLastError();
            Page.Release();
            if (dropLink() && Remove(Old))
                DropRecord();
            return Fail(Error, PlaceDoing(), FName);
        }
    }
    // The body stands under its second name alone until the copy has the file's name.
    if (!MoveToFree(Old, FName)) {
        Error = GetLastError();
        if (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS)
            return OthersWrote("", Own);
        if (MoveToFree(Own, FName) && Remove(Old))
            DropRecord();
        return Fail(Error, PlaceDoing(), FName);
    }
    if (!Step(TSaveStep::CopyInPlace))
        return TSaveOutcome::Stopped;

    // The copy of the previous text under the file's name is held, and checked, from before the
    // body takes the new text until it moves aside: the previous text stays whole there while the
    // body holds none.
    THeldFile Copy;
    if (!Copy.Hold(FName, DELETE, Error)) {
        PutBackPrevious(Own, true);
        return Fail(Error, WriteNewDoing(), FName);
    }
    if (!Copy.Is(FCopyId) || !Copy.Holds(FRecord.Old)) {
        Copy.Release();
        return OthersWrote("", Own);
    }
    {
        // The body is held while it is checked and written: a program that writes through another
        // name of the file (a link) meanwhile has its text kept, not written over.
        THeldFile Body;
        if (!Body.Hold(Own, GENERIC_WRITE, Error)) {
            Copy.Release();
            if (PutBackPrevious(Own, true) != TPlaced::Taken)
                return Fail(Error, WriteNewDoing(), FName);
            return OthersWrote("", Own);
        }
        if (!Body.Is(FBodyId) || !Body.Holds(FRecord.Old)) {
            // What the body holds now is another program's; the copy of the previous text keeps
            // the file's name, and the record tells the next open where each text is.
            F.Reason = "another program wrote the file through another of its names while it was saved";
            F.Doing = WriteNewDoing();
            F.File = FName;
            return TSaveOutcome::Failed;
        }
        const TWrite Written = WriteNew(Body.Get(), Error);
        if (Written != TWrite::Ok && Written != TWrite::Stopped) {
            DWORD Ignored = 0;
            const bool Back =
                WriteWhole(Body.Get(), TFileText(FName), FRecord.Old, Ignored, false) == TWrite::Ok &&
                SetWritten(Body.Get(), FRecord.OldWritten);
            Body.Release();
            Copy.Release();
            if (Back)
                PutBackPrevious(Own, true);
        }
        if (Written != TWrite::Ok)
            return WriteFailed(Written, Error, WriteNewDoing(), FName);
    }
    if (!Step(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;

    // The copy of the previous text, under the file's name, is held and checked, then moves aside:
    // to the way to the backup, or to its side name to go once the body has the file's name. The
    // body then takes the name, which it never takes from a file that stands there.
    const std::string Bak = Side(kBak);
    if (!Copy.RenameToFree(FBackup.empty() ? Old : Bak)) {
        Error = GetLastError();
        Copy.Release();
        F.Kept = Own;
        return Fail(Error, FBackup.empty() ? PlaceDoing() : BackupDoing(), FBackup.empty() ? FName : FBackup,
                    true);
    }
    if (!FBackup.empty() && !Step(TSaveStep::BackupMade))
        return TSaveOutcome::Stopped;
    if (!MoveToFree(Own, FName)) {
        Error = GetLastError();
        const std::string Aside = FBackup.empty() ? Old : Bak;
        if (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS)
            return OthersWrote(Own, Aside);
        // The copy takes the name back: the file holds its previous text, and the new text stays
        // whole in the body for the next open.
        if (Copy.RenameToFree(FName)) {
            Copy.Release();
            F.Kept = Own;
            return Fail(Error, PlaceDoing(), FName);
        }
        Copy.Release();
        F.Kept = Own;
        F.KeptOld = Aside;
        F.FileKept = false;
        return Fail(Error, PlaceDoing(), FName);
    }
    if (FBackup.empty())
        Copy.RemoveName();
    Copy.Release();
    if (!Step(TSaveStep::Replaced))
        return TSaveOutcome::Stopped;
    if (!FBackup.empty()) {
        if (!MoveOver(Bak, FBackup)) {
            Error = GetLastError();
            // The file takes its previous text back, so that a failed save leaves the file and
            // its backup as they were.
            DWORD Ignored = 0;
            if (RewriteFile(FName, TFileText(Bak), FRecord.Old, &FRecord.OldWritten, Ignored) != TWrite::Ok) {
                F.FileKept = false;
                F.Kept = Bak;
            } else if (Remove(Bak)) {
                DropRecord();
            }
            return Fail(Error, BackupDoing(), FBackup, !Exists(FBackup));
        }
        if (!Step(TSaveStep::BackupInPlace))
            return TSaveOutcome::Stopped;
    }
    return End("");
}

TSaver::TPlaced TSaver::PutBackPrevious(const std::string& Own, bool Written) {
    DWORD Error = 0;
    // The copy of the previous text stands under the file's name; the body takes that text back
    // unless it holds it still, then its name.
    if (!Written && RewriteFile(Own, TFileText(FName), FRecord.Old, &FRecord.OldWritten, Error) != TWrite::Ok)
        return TPlaced::Failed;
    THeldFile Copy;
    if (!Copy.Hold(FName, DELETE, Error) || !Copy.Is(FCopyId) || !Copy.Holds(FRecord.Old) ||
        !Copy.RenameToFree(SaveSideName(FName, kOld)))
        return TPlaced::Failed;
    if (!MoveToFree(Own, FName)) {
        const DWORD Refused = GetLastError();
        return Refused == ERROR_ALREADY_EXISTS || Refused == ERROR_FILE_EXISTS ? TPlaced::Taken
                                                                               : TPlaced::Failed;
    }
    Copy.RemoveName();
    Copy.Release();
    DropRecord();
    return TPlaced::Done;
}

TSaveOutcome TSaver::OthersWrote(const std::string& New, const std::string& Previous) {
    F.Reason = "another program changed the file while it was saved";
    F.Doing = WriteNewDoing();
    F.File = FName;
    F.OthersText = true;
    F.FileKept = false;
    F.Kept = New;
    F.KeptOld = Previous;
    return TSaveOutcome::Failed;
}

TSaveOutcome TSaver::SaveInPlace(bool CopyMade) {
    const std::string Old = Side(kOld);
    if (!CopyMade) {
        if (const auto Outcome = MakeSide(Old, TFileText(FName), &FRecord.Old, CopyDoing())) {
            if (*Outcome == TSaveOutcome::Failed)
                DropRecord();
            return *Outcome;
        }
        if (!Step(TSaveStep::CopyMade))
            return TSaveOutcome::Stopped;
    }
    DWORD Error = 0;
    // Held with no other writer while it is checked and written: a program that holds it open for
    // writing stays, locked out until the new text is in (or, where it cannot be locked out,
    // nothing is written).
    THeldFile H;
    if (!H.Hold(FName, GENERIC_WRITE, Error, true)) {
        if (Remove(Old))
            DropRecord();
        return Fail(Error, WriteNewDoing(), FName);
    }
    TTextMark Now;
    if (MarkOfText(THandleText(H.Get()), Now) != 0 || !(Now == FRecord.Old)) {
        // Another program wrote the file since its copy was made: nothing is written over its
        // text, and the copy of the text before stays with the record for the next open.
        H.Release();
        return OthersWrote("", Old);
    }
    const TWrite Written = WriteNew(H.Get(), Error);
    if (Written == TWrite::Stopped)
        return TSaveOutcome::Stopped;
    // The file takes its previous text back from the copy; the copy goes only once it has.
    auto restore = [&] {
        DWORD Ignored = 0;
        if (WriteWhole(H.Get(), TFileText(Old), FRecord.Old, Ignored, false) != TWrite::Ok ||
            !SetWritten(H.Get(), FRecord.OldWritten)) {
            F.Kept = Old;
            F.FileKept = false;
        } else if (Remove(Old)) {
            DropRecord();
        }
    };
    if (Written != TWrite::Ok) {
        restore();
        return WriteFailed(Written, Error, WriteNewDoing(), FName);
    }
    H.Unlock();
    if (!Step(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    if (!FBackup.empty()) {
        if (!MoveOver(Old, FBackup)) {
            Error = GetLastError();
            restore();
            return Fail(Error, BackupDoing(), FBackup, !Exists(FBackup));
        }
        if (!Step(TSaveStep::BackupInPlace))
            return TSaveOutcome::Stopped;
        return End("");
    }
    return End(Old);
}

bool TSaver::GiveFilesAccess(const std::string& Copy) {
    const DWORD Attributes = GetFileAttributesA(FName.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const SECURITY_INFORMATION What = DACL_SECURITY_INFORMATION;
    DWORD Needed = 0;
    if (!GetFileSecurityA(FName.c_str(), What, nullptr, 0, &Needed) && Needed > 0) {
        std::vector<char> Rules(Needed);
        if (!GetFileSecurityA(FName.c_str(), What, Rules.data(), Needed, &Needed) ||
            !SetAccessRules(Copy, What, Rules.data()))
            return false;
    } else if (GetLastError() != ERROR_NOT_SUPPORTED && GetLastError() != ERROR_INVALID_FUNCTION) {
        return false;
    }
    constexpr DWORD kGiven = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    return SetAttributes(Copy, (Attributes & kGiven) ? Attributes & kGiven : FILE_ATTRIBUTE_NORMAL);
}

TSaveOutcome TSaver::End(const std::string& Copy) {
    // Another program may have written the file while the save ran: the save says saved only of
    // a file that holds its new text, and leaves its record and copies for the next open to check.
    TTextMark Mark;
    if (const DWORD Error = MarkOfText(TFileText(FName), Mark))
        return Fail(Error, "read back the new text of " + ShownFileName(FName), FName);
    // The record stays: the next open asks the user before it puts any text of this save in the
    // place of what the file holds.
    if (!(Mark == FRecord.New))
        return OthersWrote("", Copy);
    if (!Step(TSaveStep::Ended))
        return TSaveOutcome::Stopped;
    // A copy that another program holds on and on stays, with the record that says the save
    // ended: the next open or save removes it. So does a second name of the file that a program
    // which took hold of the file during the save keeps from going.
    if ((!Copy.empty() && !Remove(Copy)) || Exists(Side(kOwn)))
        return TSaveOutcome::Saved;
    DropRecord();
    return TSaveOutcome::Saved;
}

} // namespace

// Nothing tells which program holds a file, so none is named.
std::string SaveFiles::FileErrorWords(uint32_t Error, bool InFolder) {
    switch (Error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_SHARING_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "the file is in use";
    // The only lock the writer asks for is over the whole file, while it writes it: refused, it
    // means that a program that has the file open for writing keeps a lock of its own on it.
    case ERROR_LOCK_VIOLATION:
        return "another program is writing the file";
    case ERROR_ACCESS_DENIED:
        return InFolder ? "the folder is read-only, or you may not make files in it"
                        : "you may not change the file, or it is in use";
    case ERROR_WRITE_PROTECT:
        return "the disk is write-protected";
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the path is longer than this program can use";
    case ERROR_INVALID_NAME:
        return "the name holds characters this program cannot use";
    case ERROR_NOT_READY:
        return "the drive is not ready";
    case ERROR_FILE_TOO_LARGE:
        return "the file is too large";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "a file of that name is in the way";
    case ERROR_DELETE_PENDING:
        return "the name is still taken by a removed file that another program holds open";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return "the network place cannot be reached";
    default:
        break;
    }
    std::string Text = SystemErrorText(Error);
    if (Text.empty())
        return "the system reports error " + std::to_string(Error);
    Text[0] = char(std::tolower(uint8_t(Text[0])));
    return Text;
}

const char* SaveStepName(TSaveStep Step) {
    switch (Step) {
    case TSaveStep::FileHeld:
        return "file held";
    case TSaveStep::CopyMade:
        return "copy made";
    case TSaveStep::CopyInPlace:
        return "copy in place";
    case TSaveStep::NewWritten:
        return "new text written";
    case TSaveStep::BackupMade:
        return "backup made";
    case TSaveStep::Replaced:
        return "replaced";
    case TSaveStep::BackupInPlace:
        return "backup in place";
    case TSaveStep::Ended:
        return "ended";
    }
    return "?";
}

std::string TSaveFailure::Cause() const {
    if (!Reason.empty())
        return Reason;
    // The name is the cause: it is one of the save's side files, which no other words name.
    if (Error == ERROR_DELETE_PENDING && !File.empty())
        return "the name " + ShownFileName(File) +
               " is still taken by a removed file that another program holds open";
    return FileErrorWords(Error, InFolder);
}

std::string TSaveFailure::Text() const {
    std::string Out =
        Doing.empty() ? Capitalised(Cause()) + "." : "Could not " + Doing + ": " + Cause() + ".";
    if (OthersText) {
        Out += " The file holds what the other program wrote.";
        if (!Kept.empty())
            Out += " The new text is kept whole in " + ShownFileName(Kept) + ".";
        if (!KeptOld.empty())
            Out += " The previous text is kept whole in " + ShownFileName(KeptOld) + ".";
    } else if (!FileKept && !KeptOld.empty()) {
        Out += " The file may not hold its previous text; that text is kept whole in " +
               ShownFileName(KeptOld) +
               (Kept.empty() ? "." : ", and the new text in " + ShownFileName(Kept) + ".");
    } else if (!FileKept) {
        Out += " The file may not hold its previous text";
        Out += Kept.empty() ? "." : "; that text is kept whole in " + ShownFileName(Kept) + ".";
    } else if (!Kept.empty()) {
        Out +=
            " The file holds its previous text; the new text is kept whole in " + ShownFileName(Kept) + ".";
    } else if (!Doing.empty() && Existed) {
        Out +=
            WithBackup ? " The file and its backup were left as they were." : " The file was left as it was.";
    }
    return Out;
}

std::string SaveSideName(const std::string& FileName, const char* Suffix) {
    std::string Name = FileName + Suffix;
    if (Name.size() < MAX_PATH)
        return Name;
    // FNV-1a over the name as the platform compares it, so that every spelling finds the same side.
    uint32_t Hash = 2166136261u;
    for (char C : UpperCaseIn(CP_ACP, FileName))
        Hash = (Hash ^ uint8_t(C)) * 16777619u;
    const size_t Slash = FileName.find_last_of("\\/");
    return FileName.substr(0, Slash == std::string::npos ? 0 : Slash + 1) + Format("~%08X", Hash) + Suffix;
}

std::string SaveBackupName(const std::string& FileName, const std::string& Backup) {
    if (Backup.empty())
        return Backup;
    const std::string Folder = ExtractFilePath(FinalName(FileName));
    if (SameFileName(ExtractFilePath(Backup), ExtractFilePath(FileName)) &&
        !SameFileName(Folder, ExtractFilePath(FileName)))
        return Folder + ExtractFileName(Backup);
    return Backup;
}

bool SettleEarlierSave(const std::string& FileName, TEarlierSave Earlier, TSaveFailure& Failure,
                       const std::string& Backup) {
    const TSaveLeftovers Left = FindSaveLeftovers(FileName, Backup);
    if (!Left.Any())
        return true;
    if (Left.Running) {
        Failure.Reason = "another save of this file is running; try again once it has ended";
        return false;
    }
    if (!Left.InTheWay.empty()) {
        Failure.File = Left.InTheWay;
        Failure.Reason = Left.InTheWayText("save again");
        // A cause, as the failure's other causes are: lower case, no full stop.
        Failure.Reason = "a" + Failure.Reason.substr(1, Failure.Reason.size() - 2);
        return false;
    }
    // Nothing can be written there, nor settled: no open of the file could help.
    if (Left.ReadOnlyDisk) {
        Failure.File = Left.Target;
        Failure.Reason = "the disk is read-only";
        return false;
    }
    if (!Left.Unchecked.empty()) {
        Failure.Reason = "an earlier save of this file did not finish and left " + Left.UncheckedNames() +
                         " beside it, which could not be checked" +
                         (Left.Cause.empty() ? std::string() : " (" + Left.Cause + ")") +
                         "; open the file again to settle it, or move " +
                         (Left.Unchecked.size() == 1 ? "that file" : "those files") + " away";
        return false;
    }
    if (Left.Offers() && Earlier == TEarlierSave::Refuse) {
        const std::string Copy =
            Left.CopyOf(Left.File == TTextCheck::NewText ? TTextCheck::OldText : TTextCheck::NewText);
        Failure.Reason = "an earlier save of this file did not finish and left the copy " +
                         ShownFileName(Copy) +
                         " beside it; open the file again to settle it, or move the copy away";
        return false;
    }
    // The user is told, by the next open, where the text another program wrote is kept.
    if (!Left.Keep.empty() && Earlier == TEarlierSave::Refuse) {
        Failure.Reason = "an earlier save of this file did not finish, and the file was changed since by "
                         "another program; open the file again to settle it";
        return false;
    }
    return SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure);
}

TSaveOutcome SaveFileSafely(const std::string& FileName, const TSaveText& Text, const std::string& BackupName,
                            TSaveFailure& Failure, TEarlierSave Earlier) {
    Failure = TSaveFailure{};
    Failure.WithBackup = !BackupName.empty();
    // A device or a pipe can hold a save up for ever at its first open or write: such a name is
    // told without waiting and refused before the save touches anything (a folder's is told below).
    for (const std::string* N : {&FileName, &BackupName})
        if (!N->empty() && NotADiskFileReason(*N) == SNotAFileDevice) {
            Failure.File = *N;
            Failure.Reason = N == &FileName ? SNotAFileDevice
                                            : "the backup's name " + ShownFileName(*N) +
                                                  " cannot be used: " + SNotAFileDevice;
            return TSaveOutcome::Failed;
        }
    const std::string Name = FinalName(FileName);
    const std::string Backup = SaveBackupName(FileName, BackupName);
    TSaver Saver(Name, Text, Backup, Failure);
    return Saver.Run(Earlier);
}

TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure, TEarlierSave Earlier) {
    class TWholeText : public TSaveText {
    public:
        explicit TWholeText(const std::string& Data) : FData(Data) {}
        uint32_t Read(const TPut& Put) const override {
            Put(FData.data(), FData.size());
            return 0;
        }

    private:
        const std::string& FData;
    };
    return SaveFileSafely(FileName, TWholeText(Data), BackupName, Failure, Earlier);
}

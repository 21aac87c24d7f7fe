#include "framework/core/CodePage.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/core/DiskFile.h"
#include "framework/core/FileName.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SysUtils.h"

#include "framework/core/SaveCallsOnly.h"

using namespace SaveFiles;

namespace {

// A text read through, its first Most bytes kept in First as they go by.
class TFirstBytes : public TSaveText {
public:
    TFirstBytes(const TSaveText& Text, std::string& First, size_t Most)
        : FText(Text), FFirst(First), FMost(Most) {}
    uint32_t Read(const TPut& Put) const override {
        FFirst.clear();
        return FText.Read([&](const char* Data, size_t Size) {
            FFirst.append(Data, std::min(Size, FMost - FFirst.size()));
            return Put(Data, Size);
        });
    }

private:
    const TSaveText& FText;
    std::string& FFirst;
    size_t FMost;
};

// One save of one file. Each step is added to the save's record before the seam hears of it, so
// that a save stopped there (as a killed process stops) leaves the record as a kill would.
// A side file the save holds that no longer holds what it wrote under its one name: another program
// gave it a second name (the hold keeps every writer out). THeldFile::RenameTo says so too.
constexpr DWORD kNotAsChecked = ERROR_FILE_INVALID;

class TSaver {
public:
    TSaver(const std::string& Name, const TSaveText& Text, const std::string& Backup, TSaveFailure& Failure)
        : FName(Name), FText(Text), FBackup(Backup), F(Failure) {}

    TSaveOutcome Run(TEarlierSave Earlier);
    // The saved file's length and time (TakeStamp); unknown until the save put its text in place.
    const TFileStamp& Stamp() const { return FStamp; }

private:
    TSaveOutcome Fail(DWORD Error, const std::string& Doing, const std::string& File, bool InFolder = false) {
        F.Error = Error;
        F.Doing = Doing;
        F.File = File;
        F.InFolder = InFolder;
        F.ReadOnlyDisk = Error != 0 && DiskIsReadOnly(File, Error, false, &F.ChangesDenied);
        return TSaveOutcome::Failed;
    }
    TSaveOutcome Refuse(const std::string& Reason) {
        F.Reason = Reason;
        return TSaveOutcome::Failed;
    }
    std::string Side(const char* Suffix) const { return SaveSideName(FName, Suffix, FRecord.Variant); }
    // Takes the first set of side names that no file has (another file's cut save may hold the
    // first); false where every set is taken.
    bool FreeSides();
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
    // Adds a line that vouches for a side file (made:, gone:) and flushes it, before the file it
    // names takes a byte or goes: a disk that writes back in another order never holds a side file
    // whose line it lost.
    void AppendFlushed(const std::string& Line) {
        Append(Line);
        if (FRecordFile.Valid())
            Flush(FRecordFile.Get());
    }
    // The new text's last byte is down: the seam may stop the save there.
    static bool NewTextDown() {
        const TSaveSeam* S = Seam();
        return !S || !S->AfterNewText || S->AfterNewText();
    }
    // Everything is as it was before the save, or as the save leaves it: the record goes (but where
    // a file it names had to stay).
    void DropRecord();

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
    std::optional<TSaveOutcome> MakeSide(const char* Suffix, const TSaveText& Text, const TTextMark* Mark,
                                         const std::string& Doing);
    // Removes a side file this save made, while it is still the one its record names (or, where
    // the file system tells no files apart, while it holds Text whole); false leaves it as it is.
    bool RemoveOwn(const char* Suffix, const TTextMark* Text = nullptr);
    // Writes the new text whole into H, reading it once: the mark of its bytes goes into the
    // record, flushed, once the text has been read whole and before its last bytes are written, so
    // that no file holds the whole new text while the record cannot name it. A record that cannot
    // take the mark fails the write.
    TWrite WriteNew(HANDLE H, DWORD& Error);

    TSaveOutcome SaveNewFile();
    TSaveOutcome SaveInPlace();
    // Another program wrote or replaced the file while the save ran: nothing of its is written
    // over; the save's texts stay whole where they are (New, Previous), with the record.
    TSaveOutcome OthersWrote(const std::string& New, const std::string& Previous);
    // The record says the save ended; its copy made in place and its record go.
    TSaveOutcome End(const std::string& Copy);
    // The length and time of the file under the name, once it holds the new text, read through the
    // hold H the save still has on it (no other program writes it meanwhile), before the read-back
    // of End: a write that comes before the read-back fails the save, one after it moves the time
    // away from this stamp. The time is then set to what was read, through the same hold: the
    // platform may move the time of a file written through a handle again as that handle closes,
    // and the save's own write would then look like another program's.
    void TakeStamp(HANDLE H) {
        FStamp = FileStampOf(H);
        if (FStamp.Known)
            SetWritten(H, FStamp.Written);
    }
    TFileStamp FStamp;

    const std::string& FName;
    const TSaveText& FText;
    const std::string& FBackup;
    TSaveFailure& F;
    TSaveRecord FRecord;
    THandleGuard FRecordFile;
    // A save in place marks its new text (strong, and block by block) before the record is made, so
    // that a cut write into the file leaves a mix the next open tells by its bytes.
    bool FNewMarked = false;
    std::vector<uint64_t> FNewBlocks;
    // The new text's first bytes (kNewStartBytes), and the previous text's (twice as many), which the
    // record names the new text's by.
    std::string FNewStart, FOldStart;
    // Reads the new text once for its marks; 0 or the code of what kept it from being read.
    uint32_t MarkNewText();
    // A side file of this save stays that could not be removed: the record that names it stays too.
    bool FKeepRecord = false;
    // The side files this save made (".~old", ".~new"), each held from its making, sharing reading
    // only, until the save renames or removes it through the hold: no other program writes one,
    // renames it, or puts another file under its name meanwhile.
    THeldFile FOldHeld, FNewHeld;
    THeldFile& HoldOf(const char* Suffix) { return Suffix == kOld ? FOldHeld : FNewHeld; }
    // Gives the held side file the name To (over a file there where Replace), once checked through
    // the hold to hold Text whole under no other name; false with the error, kNotAsChecked
    // where the check failed. With Stamped, the file's stamp is taken under its new name before the
    // hold lets go (TakeStamp).
    bool PlaceHeld(const char* Suffix, const std::string& To, bool Replace, const TTextMark& Text,
                   bool Stamped = false);
};

TSaveOutcome TSaver::Run(TEarlierSave Earlier) {
    if (SidesExist(FName) && !SettleEarlierSave(FName, Earlier, F, FBackup))
        return TSaveOutcome::Failed;
    // What is left under the file's side names once its own earlier save is settled is another
    // file's: the save takes names of its own.
    if (!FreeSides())
        return Fail(ERROR_ALREADY_EXISTS, WriteNewDoing(), Side(kRecord), true);

    const DWORD Attributes = AttributesOf(FName.c_str());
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
        const DWORD Backup = AttributesOf(FBackup.c_str());
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_DIRECTORY))
            return Refuse("the backup's name " + ShownFileName(FBackup) + " is a folder's");
        if (Backup != INVALID_FILE_ATTRIBUTES && (Backup & FILE_ATTRIBUTE_READONLY))
            return Refuse("the backup " + ShownFileName(FBackup) + " is read-only");
        // The next open acts only on a backup beside the file: one elsewhere would leave a record
        // it could not act on, and every later save refused.
        if (!BackupBeside(FBackup, FName)) {
            const std::string Folder = ExtractFileDir(FBackup);
            const DWORD There = Folder.empty() ? 0 : AttributesOf(Folder.c_str());
            if (There == INVALID_FILE_ATTRIBUTES || !(There & FILE_ATTRIBUTE_DIRECTORY))
                return Fail(ERROR_PATH_NOT_FOUND, BackupDoing(), FBackup, true);
            F.Doing = BackupDoing();
            F.File = FBackup;
            return Refuse("a backup is kept only in the file's own folder, " +
                          ShownFileName(ExtractFileDir(FName)) + ", under a name of its own");
        }
    }

    // Strong: the record names the copy of it by its bytes.
    if (const DWORD Error = MarkOfText(
            TFirstBytes(TFileText(FName, &FRecord.OldWritten), FOldStart, size_t(2 * kNewStartBytes)),
            FRecord.Old, true))
        return Fail(Error, "read the previous text of " + ShownFileName(FName), FName);
    FRecord.HasOld = true;
    if (const DWORD Error = MarkNewText())
        return Fail(Error, WriteNewDoing(), FName);
    if (const auto Outcome = BeginRecord(TSaveWay::InPlace))
        return *Outcome;
    return SaveInPlace();
}

std::optional<TSaveOutcome> TSaver::BeginRecord(TSaveWay Way) {
    FRecord.Way = Way;
    FRecord.File = FName;
    // A file that did not exist has no previous text to keep.
    FRecord.Backup = Way == TSaveWay::NewFile ? std::string() : FBackup;
    // Marked before (MarkNewText); a saver that did not mark it names its mark before its last byte.
    if (!FNewMarked)
        FRecord.New = kMarkToCome;
    DWORD Error = 0;
    const std::string Name = Side(kRecord);
    // Held for writing until the save ends: its readers share it with no writer, so that none of
    // them takes a running save for one that was cut off, and settles it under its feet.
    // With delete access: the record goes through this hold, never by its name once let go.
    FRecordFile.Reset(CreateNew(Name, GENERIC_WRITE | DELETE));
    if (!FRecordFile.Valid()) {
        Error = GetLastError();
        return Fail(Error, F.Existed ? CopyDoing() : WriteNewDoing(), Name, true);
    }
    // The record's first write is the save's first: where the volume moves the record's creation time
    // with it, a creation time there tells no file from another, and every identity the record
    // gives leaves it out. The answer is the volume's own, read through the record's handle.
    TFileId Made, Written;
    const bool Before = FileIdOf(FRecordFile.Get(), Made);
    std::string Head = RecordHead(FRecord) + kMarkOrder + "\r\n";
    DWORD Done = 0;
    bool Down = WriteSome(FRecordFile.Get(), Head.data(), DWORD(Head.size()), Done) && Done == Head.size();
    if (Down) {
        FRecord.TimesMove =
            !Before || !FileIdOf(FRecordFile.Get(), Written) || Written.Created != Made.Created;
        // The file saved in place is named by its identity too, so that its record is found from the
        // file under any name or path it is opened by.
        Head = FRecord.TimesMove ? std::string(kTimesMove) + "\r\n" : std::string();
        if (Way == TSaveWay::InPlace && FileIdOf(FName, FRecord.Id) && FRecord.Id.Known()) {
            if (FRecord.TimesMove)
                FRecord.Id.Created = 0;
            Head += IdLine(FRecord.Id);
        }
        if (FNewMarked)
            Head += NewBytesLine(FRecord.New, NewBlockSize(FRecord.New.Length), FNewBlocks) +
                    NewStartLine(FNewStart, FRecord.HasOld ? &FOldStart : nullptr, FRecord.New.Length,
                                 FRecord.Old.Length);
        Done = 0;
        Down = Head.empty() ||
               (WriteSome(FRecordFile.Get(), Head.data(), DWORD(Head.size()), Done) && Done == Head.size());
    }
    if (!Down || !Flush(FRecordFile.Get())) {
        Error = Done != Head.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
        DropRecord();
        return Fail(Error, F.Existed ? CopyDoing() : WriteNewDoing(), Name, true);
    }
    return std::nullopt;
}

bool TSaver::FreeSides() {
    // Only a file that stands moves the save to other names: a name that is too long, or still
    // taken by a removed file, fails the first call on it, which says so.
    for (FRecord.Variant = 0; FRecord.Variant < kSideVariants; ++FRecord.Variant)
        if (!Exists(Side(kRecord)) && std::none_of(std::begin(kSides), std::end(kSides),
                                                   [&](const char* S) { return Exists(Side(S)); }))
            return true;
    FRecord.Variant = 0;
    return false;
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
    // Through the save's own hold on it: a file another program put under the record's name after
    // the hold let go is never removed.
    if (!FKeepRecord && FRecordFile.Valid())
        RemoveHeldName(FRecordFile.Get());
    FRecordFile.Close();
}

uint32_t TSaver::MarkNewText() {
    TMarker Marker(true);
    TPageMarker Pages;
    FNewStart.clear();
    const uint32_t Error = FText.Read([&](const char* Data, size_t Size) {
        Marker.Add(Data, Size);
        Pages.Add(Data, Size);
        FNewStart.append(Data, std::min<size_t>(Size, size_t(kNewStartBytes) - FNewStart.size()));
        return true;
    });
    if (Error)
        return Error;
    FRecord.New = Marker.Mark();
    FNewBlocks = BlockSums(Pages.Pages(), NewBlockSize(FRecord.New.Length));
    FNewMarked = true;
    return 0;
}

TWrite TSaver::WriteNew(HANDLE H, DWORD& Error) {
    // Marked before: the text written must be the one marked.
    if (FNewMarked) {
        const TWrite Written = WriteWhole(H, FText, FRecord.New, Error, true);
        return Written == TWrite::Ok && !NewTextDown() ? TWrite::Stopped : Written;
    }
    std::vector<uint64_t> Pages;
    const TWrite Written = WriteMarking(
        H, FText, FRecord.New, Error, true,
        [&](const TTextMark& Mark, DWORD& Failed) {
            FRecord.New = Mark;
            // The head keeps its length, so the lines after it stay as they are; the new text's bytes
            // and blocks follow the lines already there.
            const std::string Head = RecordHead(FRecord);
            const uint64_t Block = NewBlockSize(Mark.Length);
            const std::string Bytes = NewBytesLine(Mark, Block, BlockSums(Pages, Block));
            const LARGE_INTEGER Start{};
            DWORD Done = 0, Added = 0;
            if (!SetFilePointerEx(FRecordFile.Get(), Start, nullptr, FILE_BEGIN) ||
                !WriteSome(FRecordFile.Get(), Head.data(), DWORD(Head.size()), Done) || Done != Head.size() ||
                !SetFilePointerEx(FRecordFile.Get(), Start, nullptr, FILE_END) ||
                !WriteSome(FRecordFile.Get(), Bytes.data(), DWORD(Bytes.size()), Added) ||
                Added != Bytes.size() || !Flush(FRecordFile.Get())) {
                Failed = GetLastError() ? GetLastError() : DWORD(ERROR_DISK_FULL);
                return false;
            }
            return true;
        },
        &Pages);
    return Written == TWrite::Ok && !NewTextDown() ? TWrite::Stopped : Written;
}

std::optional<TSaveOutcome> TSaver::MakeSide(const char* Suffix, const TSaveText& Text, const TTextMark* Mark,
                                             const std::string& Doing) {
    const std::string Name = Side(Suffix);
    // Never over a file that stands there: it is not this save's.
    THeldFile& H = HoldOf(Suffix);
    H.Adopt(CreateNew(Name, GENERIC_READ | GENERIC_WRITE | DELETE));
    DWORD Error = 0;
    if (!H.Held()) {
        Error = GetLastError();
        return Fail(Error, Doing, Name, true);
    }
    // The record names the file before a byte goes in: whatever a cut leaves in it, the next open
    // knows it for this save's by its bytes, and a file another program put under the name for its
    // own. So on a volume that gives files no identity too: the line then names none.
    const std::string Id = FRecord.MadeIdOf(H.Get());
    AppendFlushed(MadeLine(Suffix, Id, Mark));
    FRecord.Made.push_back({Suffix, Id, Mark && Mark->HasStrong, Mark ? Mark->Length : 0,
                            Mark ? Mark->StrongHex() : std::string()});
    const TWrite Written = Mark ? WriteWhole(H.Get(), Text, *Mark, Error, true) : WriteNew(H.Get(), Error);
    if (Written == TWrite::Ok)
        return std::nullopt;
    // A file that cannot be removed keeps the record, which names it for the next open.
    if (Written != TWrite::Stopped && !RemoveOwn(Suffix))
        FKeepRecord = true;
    return WriteFailed(Written, Error, Doing, Name);
}

bool TSaver::PlaceHeld(const char* Suffix, const std::string& To, bool Replace, const TTextMark& Text,
                       bool Stamped) {
    THeldFile& Held = HoldOf(Suffix);
    if (!Held.Held() || !Held.Holds(Text)) {
        SetLastError(kNotAsChecked);
        return false;
    }
    if (!Held.RenameTo(To, Replace, true))
        return false;
    if (Stamped)
        TakeStamp(Held.Get());
    Held.Release();
    return true;
}

bool TSaver::RemoveOwn(const char* Suffix, const TTextMark* Text) {
    // The file this save holds is removed through its hold, and goes as the hold ends.
    // Held since this save made it, shared with no writer: the hold is the proof that it holds
    // nothing but what this save wrote.
    if (THeldFile& Held = HoldOf(Suffix); Held.Held()) {
        const std::string Id = FRecord.MadeIdOf(Held.Get());
        if (std::any_of(FRecord.Made.begin(), FRecord.Made.end(),
                        [&](const auto& M) { return M.Suffix == Suffix && M.Id == Id; }))
            AppendFlushed(GoneLine(Id));
        else if (!Text || !Held.Holds(*Text))
            return false;
        if (!Held.RemoveName())
            return false;
        Held.Release();
        return true;
    }
    DWORD Error = 0;
    const TRemoval Removed = RemoveProven(
        Side(Suffix),
        [&](const THeldFile& Held) {
            if (FRecord.MadeHere(Suffix, Held.Get())) {
                AppendFlushed(GoneLine(FRecord.MadeIdOf(Held.Get())));
                return true;
            }
            return Text && Held.Holds(*Text);
        },
        Error);
    return Removed == TRemoval::Removed || Removed == TRemoval::Missing;
}

TSaveOutcome TSaver::SaveNewFile() {
    F.Existed = false;
    if (const DWORD Error = MarkNewText())
        return Fail(Error, WriteNewDoing(), FName);
    if (const auto Outcome = BeginRecord(TSaveWay::NewFile))
        return *Outcome;
    const std::string New = Side(kNew);
    if (const auto Outcome = MakeSide(kNew, FText, nullptr, WriteNewDoing())) {
        if (*Outcome == TSaveOutcome::Failed)
            DropRecord();
        return *Outcome;
    }
    if (!Step(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    // Not over a file that appeared meanwhile: that one is someone else's.
    if (!PlaceHeld(kNew, FName, false, FRecord.New, true)) {
        const DWORD Error = GetLastError();
        if (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS || Error == kNotAsChecked)
            return OthersWrote(New, "");
        if (!RemoveOwn(kNew, &FRecord.New))
            FKeepRecord = true;
        DropRecord();
        return Fail(Error, PlaceDoing(), FName, true);
    }
    if (!Step(TSaveStep::Replaced))
        return TSaveOutcome::Stopped;
    return End("");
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

TSaveOutcome TSaver::SaveInPlace() {
    const std::string Old = Side(kOld);
    if (const auto Outcome = MakeSide(kOld, TFileText(FName), &FRecord.Old, CopyDoing())) {
        if (*Outcome == TSaveOutcome::Failed)
            DropRecord();
        return *Outcome;
    }
    if (!Step(TSaveStep::CopyMade))
        return TSaveOutcome::Stopped;
    DWORD Error = 0;
    // Held with no other writer, and kept from being renamed or removed, from its check until the
    // save has ended: the file under the name is the one checked, and every write into it, the
    // new text or the previous one put back, goes through this hold. A program that holds it open
    // for writing stays, locked out until the new text is in (or, where it cannot be locked out,
    // nothing is written).
    THeldFile H;
    if (!H.Hold(FName, GENERIC_WRITE, Error, true)) {
        if (RemoveOwn(kOld, &FRecord.Old))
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
    // The file takes its previous text back from the copy, through the hold and under its lock,
    // taken again where the new text's write had let it go, and after a check through it that it
    // holds what this save wrote (Whole: the new text whole); the copy goes only once the file,
    // read back, holds the previous text whole. A file that no longer holds the new text whole was
    // written by another program meanwhile (one the hold shares it with), and one whose lock that
    // program keeps may be being written: its text is kept, not written over.
    enum class TRestore : uint8_t { Done, OthersText, Locked };
    auto restore = [&](bool Whole) {
        if (!H.Relock()) {
            F.KeptOld = Old;
            F.FileKept = false;
            return TRestore::Locked;
        }
        TTextMark Holds;
        if (Whole && (MarkOfText(THandleText(H.Get()), Holds) != 0 || !(Holds == FRecord.New)))
            return TRestore::OthersText;
        DWORD Ignored = 0;
        TTextMark Back;
        const TFileText ByName(Old);
        const THandleText Held(FOldHeld.Get());
        const TSaveText& Copy = FOldHeld.Held() ? static_cast<const TSaveText&>(Held) : ByName;
        if (WriteWhole(H.Get(), Copy, FRecord.Old, Ignored, false) != TWrite::Ok ||
            !SetWritten(H.Get(), FRecord.OldWritten) || MarkOfText(THandleText(H.Get()), Back) != 0 ||
            !(Back == FRecord.Old)) {
            F.Kept = Old;
            F.FileKept = false;
        } else if (RemoveOwn(kOld, &FRecord.Old)) {
            DropRecord();
        }
        return TRestore::Done;
    };
    if (Written != TWrite::Ok) {
        restore(false);
        return WriteFailed(Written, Error, WriteNewDoing(), FName);
    }
    // A file system that does not keep the lock (some network shares do not) lets the other
    // program's writes in with the new text's: before the lock goes, the file read back through the
    // hold tells so. Nothing more is written over what that program wrote, and the words say what
    // the file holds, as its bytes show it, not that it holds that program's text.
    if (H.Locked()) {
        TTextMark Holds;
        const DWORD Unread = MarkOfText(THandleText(H.Get()), Holds);
        if (Unread != 0 || !(Holds == FRecord.New)) {
            H.Release();
            OthersWrote("", Old);
            F.FileNow = Unread != 0 ? "The file could not be read back to tell what it holds."
                        : Holds == FRecord.Old
                            ? "The file holds its previous text."
                            : "The file holds neither its previous text nor the new text whole.";
            return TSaveOutcome::Failed;
        }
    }
    H.Unlock();
    if (!Step(TSaveStep::NewWritten))
        return TSaveOutcome::Stopped;
    if (!FBackup.empty()) {
        if (!PlaceHeld(kOld, FBackup, true, FRecord.Old)) {
            Error = GetLastError();
            const TRestore Restored = restore(true);
            if (Restored == TRestore::Locked)
                return Fail(Error, BackupDoing(), FBackup, !Exists(FBackup));
            if (Restored == TRestore::OthersText) {
                OthersWrote("", Old);
                F.Doing = BackupDoing();
                F.File = FBackup;
                F.Reason.clear();
                F.Error = Error;
                F.InFolder = !Exists(FBackup);
                return TSaveOutcome::Failed;
            }
            Fail(Error, BackupDoing(), FBackup, !Exists(FBackup));
            if (Error == kNotAsChecked)
                F.Reason = "another program gave the copy of the previous text another name";
            return TSaveOutcome::Failed;
        }
        if (!Step(TSaveStep::BackupInPlace))
            return TSaveOutcome::Stopped;
        TakeStamp(H.Get());
        return End("");
    }
    TakeStamp(H.Get());
    return End(Old);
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
    // ended: the next open or save removes it.
    if (!Copy.empty() && !RemoveOwn(kOld, &FRecord.Old))
        return TSaveOutcome::Saved;
    DropRecord();
    return TSaveOutcome::Saved;
}
} // namespace

namespace {

// The letter a side file goes by where its suffix finds no room; a number after the suffix (".~kept2")
// follows the letter.
std::string SideLetter(const std::string& Suffix) {
    const size_t Digits = Suffix.find_last_not_of("0123456789") + 1;
    const std::string Head = Suffix.substr(0, Digits);
    for (const TSideLetter& L : kSideLetters)
        if (Head == L.Suffix)
            return L.Letter + Suffix.substr(Digits);
    return Suffix.substr(Suffix.starts_with(".~") ? 2 : 0);
}

} // namespace

std::string SaveSideName(const std::string& FileName, const char* Suffix, int Variant) {
    const std::string Set = Variant ? ".~" + std::to_string(Variant) : std::string();
    std::string Name = FileName + Set + Suffix;
    if (Name.size() <= LongestMadePath)
        return Name;
    // FNV-1a over the name as the file system compares it, so that every spelling finds the same side.
    uint32_t Hash = 2166136261u;
    for (wchar_t C : FileNameKey(FileName))
        for (uint8_t Byte : {uint8_t(C & 0xFF), uint8_t(C >> 8)})
            Hash = (Hash ^ Byte) * 16777619u;
    if (Variant)
        Hash = (Hash ^ uint32_t(Variant)) * 16777619u;
    const size_t Slash = FileName.find_last_of("\\/");
    const std::string Folder = FileName.substr(0, Slash == std::string::npos ? 0 : Slash + 1);
    if (Name = Folder + Format("~%08X", Hash) + Suffix; Name.size() <= LongestMadePath)
        return Name;
    // Near the limit the side takes a name no longer than the file's own where it can (a usable
    // file then always has its sides): fewer digits of the hash, and its suffix's letter.
    const std::string Letter = SideLetter(Suffix);
    const size_t Room = LongestMadePath - std::min(Folder.size(), LongestMadePath);
    if (Room < Letter.size() + 2)
        return FileName + Set + Suffix; // too long: its first file call fails, naming it
    const int Digits = int(std::min<size_t>(8, Room - 1 - Letter.size()));
    return Folder + "~" + Format("%08X", Hash).substr(0, size_t(Digits)) + Letter;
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

namespace {

// Sentences that name every file the settling before a save kept beside the file, and where.
std::string KeptNote(const std::string& FileName, const TSettleKept& Kept) {
    std::string Note;
    if (!Kept.StrayNames.empty() && Kept.StrayNames.size() == Kept.Strays.size()) {
        const bool One = Kept.StrayNames.size() == 1;
        Note = ShownFileNames(Kept.StrayNames) + " stood beside " + ShownFileName(FileName) +
               " under a name that this program's saves use, and no save made " + (One ? "it" : "them") +
               "; " + (One ? "it is" : "they are") + " kept whole in " + ShownFileNames(Kept.Strays) + ".";
    }
    auto add = [&](const std::string& Sentence) { Note += (Note.empty() ? "" : " ") + Sentence; };
    if (!Kept.FileText.empty())
        add(ShownFileName(FileName) +
            " held neither text of its unfinished save; what it held is kept whole in " +
            ShownFileName(Kept.FileText) + ".");
    if (!Kept.Texts.empty())
        add(std::string(Kept.Texts.size() == 1 ? "A text" : "Texts") + " of the unfinished save of " +
            ShownFileName(FileName) + (Kept.Texts.size() == 1 ? " is" : " are") + " kept whole in " +
            ShownFileNames(Kept.Texts) + ".");
    return Note;
}

// Settles what one earlier save left, the first FindSaveLeftovers finds; Record takes the record it
// settled, empty where there was none.
bool SettleOneEarlierSave(const std::string& FileName, TEarlierSave Earlier, TSaveFailure& Failure,
                          const std::string& Backup, std::string& Record) {
    TSaveLeftovers Left = FindSaveLeftovers(FileName, Backup);
    Record = Left.Record;
    if (!Left.Any())
        return true;
    if (Left.Running) {
        Failure.Reason = "another save of this file is running; try again once it has ended";
        return false;
    }
    // Nothing can be written there, nor settled: no open of the file could help. Before words send
    // the user to open the file or move what stands beside it, the disk is asked whether it can be
    // written at all.
    auto readOnly = [&] {
        if (!AskReadOnlyDisk(Left))
            return false;
        Failure.File = Left.Target;
        Failure.ReadOnlyDisk = true;
        Failure.ChangesDenied = Left.ChangesDenied;
        return true;
    };
    if (Left.InTheWayFailure(Failure, "save again"))
        return false;
    if (Left.ReadOnlyDisk && readOnly())
        return false;
    // Files under a save's names that no record vouches for: the next open keeps them whole under
    // names of their own and names them, after which the file can be saved.
    if (!Left.Stray.empty()) {
        if (readOnly())
            return false;
        Failure.File = Left.Stray.front();
        if (!Left.ApartRecord.empty()) {
            Failure.Reason = ShownFileNames(Left.Stray) + (Left.Stray.size() == 1 ? " stands" : " stand") +
                             " beside the file: the record of an unfinished save" +
                             (Left.Stray.size() == 1 ? "" : " and what it names") +
                             ", but the file holds no text of that save; open the file again to keep " +
                             (Left.Stray.size() == 1 ? "it" : "them") + " whole under a name of " +
                             (Left.Stray.size() == 1 ? "its" : "their") + " own, or move " +
                             (Left.Stray.size() == 1 ? "it" : "them") + " away";
            return false;
        }
        Failure.Reason = ShownFileNames(Left.Stray) + (Left.Stray.size() == 1 ? " stands" : " stand") +
                         " beside the file under a name that this program's saves use, and no record of a "
                         "save vouches for " +
                         (Left.Stray.size() == 1 ? "it" : "them") + "; open the file again to keep " +
                         (Left.Stray.size() == 1 ? "it" : "them") + " whole under a name of " +
                         (Left.Stray.size() == 1 ? "its" : "their") + " own, or move " +
                         (Left.Stray.size() == 1 ? "it" : "them") + " away";
        return false;
    }
    // A file that cannot be read now (another program holds it) is waited for: nothing is decided
    // about it, and no open settles it while that program holds it.
    if (!Left.Unchecked.empty()) {
        if (readOnly())
            return false;
        Failure.File = Left.Unchecked.front();
        // A save that ended and said so left only its tidying: it is not called unfinished.
        Failure.Reason = std::string(Left.Finished ? "an earlier save of this file ended but left "
                                     : Left.Checked || !Left.Record.empty()
                                         ? "an earlier save of this file did not finish and left "
                                         : "") +
                         Left.UncheckedNames() +
                         (Left.Checked || !Left.Record.empty() ? " beside it, which could not be read"
                                                               : " beside it could not be read") +
                         (Left.Cause.empty() ? std::string() : " (" + Left.Cause + ")") +
                         "; once no other program holds " +
                         (Left.Unchecked.size() == 1 ? "that file" : "those files") +
                         ", save again, or move " + (Left.Unchecked.size() == 1 ? "it" : "them") + " away";
        return false;
    }
    // The file is no longer under its name: a text of its save put there would be written over by
    // this save. The user learns where it is kept; a tool keeps every text whole beside the name.
    if (Left.FileGone && !Left.Finished && (!Left.OldText.empty() || !Left.NewText.empty())) {
        if (Earlier == TEarlierSave::KeepNewest) {
            TSettleKept Kept;
            if (!SettleSaveLeftovers(Left, TLeftoverChoice::KeepFile, Failure, &Kept))
                return false;
            Failure.Note = KeptNote(Left.Target, Kept);
            return true;
        }
        if (readOnly())
            return false;
        const bool Old = !Left.OldText.empty();
        Failure.File = Left.Target;
        Failure.Reason = "an earlier save of this file did not finish, and the file has been renamed or "
                         "removed since; " +
                         std::string(Old ? "the text it had before that save" : "the new text of that save") +
                         " is kept whole in " + ShownFileName(Old ? Left.OldText : Left.NewText) +
                         "; open the file under its new name to settle it, or move the copy away, then "
                         "save again";
        return false;
    }
    if (Left.Offers() && Earlier == TEarlierSave::Refuse) {
        if (readOnly())
            return false;
        const std::string Copy =
            Left.CopyOf(Left.File == TTextCheck::NewText ? TTextCheck::OldText : TTextCheck::NewText);
        Failure.Reason = "an earlier save of this file did not finish and left the copy " +
                         ShownFileName(Copy) +
                         " beside it; open the file again to settle it, or move the copy away";
        return false;
    }
    // A new file's save was cut with its text whole beside the name and nothing under it: that
    // text is in no file anyone has seen, and this save would settle it into the name only to write
    // over it. The open of the name offers it first.
    if (Earlier == TEarlierSave::Refuse && !Left.Finished && Left.File == TTextCheck::Missing &&
        Left.OldText.empty() && !Left.NewText.empty()) {
        if (readOnly())
            return false;
        Failure.File = Left.Target;
        Failure.Reason = "an earlier save of this file did not finish and left its new text whole in " +
                         ShownFileName(Left.NewText) +
                         " beside it; open the file again to settle it, or move the copy away";
        return false;
    }
    // The file holds a text no mark knows: the cut write may have left it mixed, or another program
    // may have written it since, which nothing tells apart. The next open keeps it whole, asks, and
    // says where it is kept.
    if (!Left.Keep.empty() && Earlier == TEarlierSave::Refuse) {
        if (readOnly())
            return false;
        Failure.Reason =
            "an earlier save of this file did not finish, and the file holds neither the text it "
            "had before that save nor the new one whole; open the file again to settle it";
        return false;
    }
    TSettleKept Kept;
    if (!SettleSaveLeftovers(Left, TLeftoverChoice::TakeNew, Failure, &Kept))
        return false;
    // Whatever the settling kept beside the file, the person is told where before anything is saved.
    Failure.Note = KeptNote(Left.Target, Kept);
    return true;
}

} // namespace

bool SettleEarlierSave(const std::string& FileName, TEarlierSave Earlier, TSaveFailure& Failure,
                       const std::string& Backup) {
    // Each set of side names a save of the file took holds a record of its own: each is settled in
    // turn, so that none stays for good under a set that the next save passes over.
    std::vector<std::string> Settled;
    std::string Note;
    for (;;) {
        std::string Record;
        const bool Done = SettleOneEarlierSave(FileName, Earlier, Failure, Backup, Record);
        if (!Failure.Note.empty() && Failure.Note != Note)
            Note += (Note.empty() ? "" : " ") + Failure.Note;
        Failure.Note = Note;
        if (!Done || Record.empty() || Settled.size() > size_t(kSideVariants) ||
            std::any_of(Settled.begin(), Settled.end(),
                        [&](const std::string& R) { return SameFileName(R, Record); }))
            return Done;
        Settled.push_back(Record);
    }
}

TSaveOutcome SaveFileSafely(const std::string& FileName, const TSaveText& Text, const std::string& BackupName,
                            TSaveFailure& Failure, TEarlierSave Earlier, TFileStamp* Stamp) {
    if (Stamp)
        *Stamp = TFileStamp();
    Failure = TSaveFailure{};
    Failure.WithBackup = !BackupName.empty();
    // A device or a pipe can hold a save up for ever at its first open or write: such a name is
    // told without waiting and refused before the save touches anything (a folder's is told below).
    for (const std::string* N : {&FileName, &BackupName})
        if (!N->empty() && NotADiskFile(*N) == SNotAFileDevice) {
            Failure.File = *N;
            Failure.Reason = N == &FileName ? SNotAFileDevice
                                            : "the backup's name " + ShownFileName(*N) +
                                                  " cannot be used: " + SNotAFileDevice;
            return TSaveOutcome::Failed;
        }
    const std::string Name = FinalName(FileName);
    const std::string Backup = SaveBackupName(FileName, BackupName);
    TSaveOutcome Outcome;
    {
        TSaver Saver(Name, Text, Backup, Failure);
        Outcome = Saver.Run(Earlier);
        if (Outcome == TSaveOutcome::Saved && Stamp)
            *Stamp = Saver.Stamp();
    }
    if (const TSaveSeam* S = Seam(); S && S->AfterSave && Outcome == TSaveOutcome::Saved)
        S->AfterSave(Name);
    return Outcome;
}

TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure, TEarlierSave Earlier,
                            TFileStamp* Stamp) {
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
    return SaveFileSafely(FileName, TWholeText(Data), BackupName, Failure, Earlier, Stamp);
}

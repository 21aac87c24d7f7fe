#pragma once
// The one file writer of the program's saves: a document's page, its backup, the engine's output
// files and the validation configuration. A save never loses a text: until the new text is whole
// under the file's name a whole copy of the previous one is on disk, and the record names both
// texts (length and checksum) before any file holds the whole new text, so that whatever a cut
// leaves, a whole text is told by its mark and never taken for another program's, nor removed. A
// failure leaves the file and its previous backup as they were, or says where each text is, in
// words a user understands.
//
// The file under its name never leaves it: a save writes a new file's text beside the name and
// puts it there only where no file stands, and writes an existing file's new text into the file
// itself, through a hold kept from before its check until the save ends. So the file keeps its
// identity, attributes, access rules and every other name (link) it has, no name of it ever
// stands empty, and no file but the file itself is ever taken for it.
//
// No step acts on a name; each acts on the file it verified, at the moment it acts. Before a save
// or the settling of a cut save writes into, renames or removes a file, it holds that file (for
// writing, or shared for reading only, SaveFiles::THeldFile), so that no other program can write,
// rename or remove it, and checks through the hold that it holds what it verified (length and
// checksum). It puts a file under a name only where no file stands (never replacing one), except
// the backup, which is replaced only by a checked copy of the previous text; a side file that has
// another name too (a link to another file) is copied to the file's name or the backup, never
// renamed there, so that neither becomes another file's name. Where a step finds
// that a file changed (another program wrote it, or renamed its own file over it), it stops: every
// text stays whole under a name of its own, the failure says so, and nothing reports "saved" or
// settled over another program's text.
//
// The record. Before a save touches any file it writes and flushes a small record beside the file
// (SaveSideName with ".~save"): the way of saving, the names of its side files, the length and
// checksum of the previous text, and the new text's length, its strong checksum (SHA-256) and the
// checksums of its blocks, which the save reads the new text once for before it makes the record:
// no file holds a byte of the new text while the record cannot name it. (A record of an earlier
// build named the new text only before its last bytes, with "new text marked: before its last
// byte".) The record names the new text's first bytes too (up to 4 KB, "new text start:", as they
// differ from the previous text's, so that the record of an edit stays short), which no block's
// checksum can tell in part. A file cut short while the new text went into it is proven
// by those: its whole blocks are the new text's, and, cut inside the first block, its bytes up to
// the cut are the new text's first bytes, byte for byte; past a whole block, the few bytes after
// the last whole one are told by the blocks before them. The save adds each step it
// reaches, flushes the line that says it ended before it reports the file saved, and removes the
// record through its own hold on it (opened with delete access) when it ends; it never removes a
// record by its name. While it runs it holds its record open for writing, so that no one else can
// read it: a record that cannot be read for that reason is a save still running, and is never
// settled. A file no longer than a record (16 KB) and under a name the save gives records is read
// as one; no other file beside the page is read by a look for records.
//
// The proof is by bytes. Each side file a save or a settling makes is named in the record before a
// byte goes into it ("made:"): its identity on the volume ("none" where the volume gives files
// none, so that the file is proven by its bytes alone, and still named), and the length and strong
// checksum of the text it is made to hold (the previous text for ".~old" and ".~keeping"; the new
// text of ".~new" is named by the record's own lines for it). A file's number, creation time and name only
// say where to look: volumes give a removed file's number to the next file made, and move creation
// times with writes. The next open acts on a file (removes it, renames it, puts it under the page's
// name, makes the backup from it, takes it for a cut save's page) only while, held, its bytes prove
// it: the whole text its line names, or, cut short, the first bytes of a whole copy of that text on
// disk; a record of an earlier build, whose lines name no bytes, proves a file by the marks of its
// texts. Any other file under a side name, whatever it holds (a copy of the page's own bytes too),
// is kept whole under a name of its own and named, and the page can be saved again. A side file is
// a second name of the page (which goes with nothing lost) only where, both held open at once, the
// platform gives them one identity, each has more than one name, and their bytes agree. A file killed
// between its "gone:" line and its removal still proves itself by its bytes, and is the save's own.
// The file under the page's name is the record's page only where it holds the previous text, the
// new text, or a cut write of the save (the new text's blocks, or its first bytes, up to a place,
// and the previous text after it, which a whole copy beside it proves: the same length as the
// previous text, or, cut past its end, the new text alone); a record found by a number or a name
// whose page holds anything else is not that page's: the page is opened as it is, never written,
// and what the record names is kept whole and named. So is a file found by the page's number under
// another name: it is the page moved only where its bytes prove it so, and never where it stands
// under a side name or a name a settling keeps texts under (".~kept", ".~kept2", ..., ".~before"),
// to which no page is ever moved. A record that names another file is that file's, whatever
// name it stands under: a save whose side names another file's save holds takes the next set of
// them (SaveSideName's Variant), so that no two files of a folder share one. Where the file saved is
// no longer under its name nor found beside it, no text of the save is put under that name for a
// save to write over. A file that cannot be read is never touched, only named; a folder, a pipe or
// a device at a side name is never opened, and stops every settling until the person moves it,
// while the open still says what the file holds and where each whole text is.

// The ways of saving, and what holds at every moment of each:
// - In place, for a file that exists. Record, then a whole copy of the previous text beside the
//   file (".~old", step CopyMade), then the new text written into the file itself (NewWritten),
//   then the copy becomes the backup (BackupInPlace) or goes (Ended). Invariant: the file under
//   its name is the file's own body throughout, and holds the previous text, the new text, or the
//   new text's blocks up to a place and the previous text after it; until it holds the new text
//   whole, ".~old" holds the previous text whole (checked by its mark, named by its bytes); once it
//   does, the previous text is in ".~old" or the backup. A cut while the new text goes in leaves the body
//   partly new (and so every other name of it), with the whole previous text beside it: the next open keeps
//   that mix whole beside the file and puts a whole text back into the body, so that every name of the file
//   shows one whole text and the file stays one file. A program that already holds the file open
//   for writing stays open, but a lock over the whole file keeps its writes out while the save (or
//   the settling of a cut one) checks the file and writes it; where that lock cannot be taken,
//   nothing is written and the failure says that another program is writing the file; where the
//   file system does not keep it (some network shares do not), the file read back through the hold
//   before the lock goes tells so: nothing more is written, and the failure says what the file
//   holds, as read. The lock
//   goes once the new text is in; where the backup then cannot be made, it is taken again, and the
//   file checked through it to hold the new text whole, before the previous text is put back, and
//   ".~old" goes only once the file, read back, holds that text whole.
// - A file that does not exist yet. Record, then the new text written beside its name (".~new",
//   NewWritten), which takes the free name once whole (Replaced). Invariant: the name holds no
//   file, or the whole new text; ".~new" holds a beginning of the new text, or all of it once the
//   record names its bytes; a file another program put there meanwhile is never replaced.
// - The settling of a cut save. Invariant: every text of the save whole on disk stays whole under
//   some name until the page holds it; each side file goes only through a hold on it, proven by
//   its bytes; the backup is made from a copy held with delete access, checked, and renamed
//   through that hold (copied first where it has another name); the record goes last, through a
//   hold with delete access.
// The steps FileHeld, CopyInPlace and BackupMade belong to a way of saving through a second name
// that earlier builds took; no save reaches them now, and a record of such a save is read with its
// ".~own" taken for a stray (kept whole, never for the file's body).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The steps of a save, in the order a save reaches them; each way of saving takes some of them.
enum class TSaveStep : uint8_t {
    FileHeld,      // (earlier builds) the file's own body was held under a second name (".~own")
    CopyMade,      // a whole copy of the previous text is on disk beside the file (".~old")
    CopyInPlace,   // (earlier builds) the copy stood under the file's name, the body aside
    NewWritten,    // the new text is whole on disk (in the file's own body, or in ".~new")
    BackupMade,    // (earlier builds) the previous text was on its way to the backup (".~bak")
    Replaced,      // the file under its name holds the new text
    BackupInPlace, // the previous text stands under the backup name
    Ended,         // the save is done; only its record, and a copy made in place, are left to remove
};
const char* SaveStepName(TSaveStep Step);

// The file calls a save and a settling make, each a point where a test may act (TSaveSeam::AtFileCall).
enum class TFileCall : uint8_t {
    Create,     // a new file made
    Open,       // an existing file opened (to read, write, hold or look at)
    Read,       // bytes read
    Write,      // bytes written
    Cut,        // the file's end set
    Flush,      // the file's bytes sent to the disk
    Rename,     // a name given to a file
    Remove,     // a name removed
    Lock,       // a lock over the whole file taken, so that no other handle writes it
    Attributes, // the file's times given
    Unlock,     // the lock let go: another program's writes go in again
    Look,       // a look at a name (whether it stands, its attributes, its case on disk, its volume)
};
const char* FileCallName(TFileCall Call);

// A test's hold on the writer. Writes count the bytes of the texts every save puts down (the
// record's few bytes are not counted): the write that reaches BytesLeft puts down the bytes up to
// it and reports them (a short write, as a disk that fills up does), and the next write fails with
// FailError; without ShortWrite the crossing write fails at once. With StopAtLimit the save stops
// there instead, as a killed process would, and so does any save whose OnStep answers false:
// nothing is cleaned up after a stop.
struct TSaveSeam {
    std::function<bool(TSaveStep Step)> OnStep;
    int64_t BytesLeft = -1;   // no limit
    uint32_t FailError = 112; // ERROR_DISK_FULL
    bool ShortWrite = true;
    bool StopAtLimit = false;
    // Called when the writes reach BytesLeft, instead of failing; the writes then go on without a
    // limit. A test pauses there to kill the process from outside.
    std::function<void()> AtLimit;
    // A file system without links. Every save now takes the same way on one (the file is written in
    // place), so this changes nothing the writer does; tests name the case with it.
    bool NoLinks = false;
    // Called by FindSaveLeftovers between its look for a record and its look at the side files,
    // where a save that another program starts may make its record and first copy.
    std::function<void()> BetweenLooks;
    // Called by SettleSaveLeftovers at each step it reaches, counted from 0: once it holds what it
    // checked; once the file's own text is kept (or, leaving the file as it is, the texts of the
    // save are kept beside it); once the chosen text is in the file (2, then 3); and before the
    // copies go. Another program may act there.
    std::function<void(int Step)> OnSettleStep;
    // Every file's volume says it is read-only (FILE_READ_ONLY_VOLUME), as a disk mounted so does.
    bool ReadOnlyDisk = false;
    // Where not 0, every file call that would change a file fails with this error before it is
    // made: an open for writing or removing, a new file, a write, a cut, a rename, a removal, a
    // change of a file's times. ERROR_WRITE_PROTECT is what write-protected media answer, whatever
    // their volume says; ERROR_ACCESS_DENIED what some read-only file systems answer.
    uint32_t RefusesChanges = 0;
    // The file system gives every file an all-zero identity, as some do: no two files can be told
    // apart by it.
    bool NoFileIds = false;
    // A file system that numbers files its own way, as FAT gives the number of a removed file to
    // the next new file: called with the number the platform gave a file (held through H) and its
    // creation time, which it may change.
    std::function<void(void* H, uint64_t& Number, uint64_t& Created)> FileNumbers;
    // Whether a name still stands for a file that was removed while another program held it open:
    // Windows keeps such a name "pending deletion" until that program lets go, and refuses both a
    // new file under it and a look at it, with access denied.
    std::function<bool(const std::string& Name)> DeletePending;
    // Called by FindSaveLeftovers once it has seen a record and before it reads it, where the save
    // that writes the record may end and take it away.
    std::function<void()> BeforeRecordRead;
    // Called as soon as the new text's last byte is on disk (the file cut to length and flushed),
    // before the save does anything else; false stops the save there, as a kill would.
    std::function<bool()> AfterNewText;
    // Called before every file call a save or a settling makes, with the name of the file it acts on.
    // Another program may act there. A test cuts the save there, as a kill would, by throwing: the
    // writer holds nothing but handles, which close as a killed process's do, and tidies nothing up
    // on the way out.
    std::function<void(TFileCall Call, const std::string& File)> AtFileCall;
    // Called as a save that saved returns, every hold it had on the file let go: the first moment
    // another program can write the file.
    std::function<void(const std::string& File)> AfterSave;
};
// Installs the seam (nullptr removes it) and returns the one it replaces.
TSaveSeam* SetSaveSeam(TSaveSeam* Seam);
// Installs a seam for its own lifetime, so that a test that stops early leaves none behind.
class TSaveSeamScope {
public:
    explicit TSaveSeamScope(TSaveSeam& Seam) : FPrevious(SetSaveSeam(&Seam)) {}
    ~TSaveSeamScope() { SetSaveSeam(FPrevious); }
    TSaveSeamScope(const TSaveSeamScope&) = delete;
    TSaveSeamScope& operator=(const TSaveSeamScope&) = delete;

private:
    TSaveSeam* FPrevious;
};

enum class TSaveOutcome : uint8_t { Saved, Failed, Stopped };

struct TFileStamp; // DiskFile.h

// Why a save did not happen, and what it left.
struct TSaveFailure {
    uint32_t Error = 0;      // the platform's code of the call that failed
    std::string Doing;       // what could not be done: "write the new text", "make the backup", ...
    std::string File;        // the file that call worked on
    bool InFolder = false;   // the call made a new file in the folder (so a refusal is the folder's)
    bool FileKept = true;    // the file and its backup hold what they held before
    bool WithBackup = false; // the save was to keep a backup
    bool Existed = true;     // there was a file to keep
    std::string Kept;        // a copy kept beside the file for the user, or empty
    bool OthersText = false; // another program wrote the file while the save ran (FileNow: what it holds)
    std::string KeptOld;     // where the previous text is kept whole when Kept holds the new one
    std::string Reason;      // set instead of Error where no platform call failed
    // The disk is read-only, or the user may only read files in the file's folder (ChangesDenied)
    // (SaveFiles::DiskIsReadOnly): that is the cause, and nothing a user could do there (settle,
    // move, save again) would help, so no text offers it.
    bool ReadOnlyDisk = false;
    bool ChangesDenied = false;
    // Where a settling failed after it had begun to put a text into the file, or a save found
    // another program's writes gone in with its own: what the file holds now, as its bytes showed
    // it, a whole sentence, said instead of what was left as it was.
    std::string FileNow;
    // Whole sentences that a save, or a settling before it, has to say whether it went through or
    // not: every file the settling kept beside the file (one no save made, met under a side name,
    // what the file held, a text of the unfinished save), and where each is kept. A writer that
    // saved says them wherever it tells its user of the save.
    std::string Note;

    // The cause in words a user understands, starting in lower case: "the disk is full".
    std::string Cause() const;
    // Whole sentences for a box: the cause, what could not be done, and what was left where.
    std::string Text() const;
};

// Why nothing can be changed beside File, in lower case: the disk is read-only, or (Denied) the
// user may only read the files in its folder.
std::string NoChangesCause(bool Denied, const std::string& File);

// The platform's words for a file error, as TSaveFailure::Cause gives them, starting in lower
// case. InFolder: the call made a new file, so that a refusal is the folder's.
std::string FileErrorWords(uint32_t Error, bool InFolder);

// What a save does when an earlier save of the same file never ended. The editor's saves refuse
// while it left a choice between two whole texts (the next open offers it); the engine's writers,
// whose files are their own output, settle it by keeping the newest whole text and go on.
enum class TEarlierSave : uint8_t { Refuse, KeepNewest };

// A text handed to the writer in pieces, so that a long one never needs to stand whole in memory
// (an output's lines, written one after another). The writer reads it twice: once for its marks,
// which the record names before a file takes a byte of it, and once as it writes it. A text that
// reads otherwise the second time fails the save ("the text changed while it was read"), the file
// left as it was.
class TSaveText {
public:
    using TPut = std::function<bool(const char* Data, size_t Size)>;
    virtual ~TSaveText() = default;
    // Hands the text to Put piece after piece, in order, until Put answers false. 0, or the
    // platform's code of what kept the text from being made (ERROR_NOT_ENOUGH_MEMORY, a read).
    virtual uint32_t Read(const TPut& Put) const = 0;
};

// Saves Data as the file FileName, with the previous text kept under BackupName when that is not
// empty (replacing an earlier backup only once the file holds the new text). The backup is another
// file in the file's folder, and is refused up front elsewhere: the next open acts on a cut save's
// record only when it names the backup its caller makes for that file, since a record could be
// placed beside a page by anyone. A file with the read-only attribute is refused. A symbolic link
// is followed: its target takes the new text, and a backup beside the link goes beside the target,
// under the same name (SaveBackupName). The file keeps the letter case its name has on disk. The
// previous text is copied from file to file a chunk at a time, never held whole in memory. Saved
// means that the file was read back at the end and held the new text.
// Stamp, when given, takes the length and last-write time of the file the save put in place, read
// through the save's own hold on it before that hold lets go (so that no other program's write can
// come between), and its time kept so as the hold closes; unknown where the save did not save.
TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure,
                            TEarlierSave Earlier = TEarlierSave::Refuse, TFileStamp* Stamp = nullptr);
// The same for a text handed out in pieces: a save then costs a few chunks of memory, whatever
// the length of the texts.
TSaveOutcome SaveFileSafely(const std::string& FileName, const TSaveText& Text, const std::string& BackupName,
                            TSaveFailure& Failure, TEarlierSave Earlier = TEarlierSave::Refuse,
                            TFileStamp* Stamp = nullptr);

// Settles what an earlier save of FileName that never ended left, as a save does before it writes:
// true when nothing was left or it is settled; false, with Failure, when the save would refuse
// (a save still running, a copy that could not be checked, or with Refuse a choice left to the
// user or a file that another program wrote meanwhile) or the settling failed. Backup is the
// backup name the caller makes for FileName (see FindSaveLeftovers). A writer that reads the file
// it is about to write calls it before the read.
bool SettleEarlierSave(const std::string& FileName, TEarlierSave Earlier, TSaveFailure& Failure,
                       const std::string& Backup = std::string());

// The backup a save of FileName with the backup name Backup makes: Backup itself, or, where
// FileName is a symbolic link to a file in another folder and Backup stands beside the link, the
// same name beside the link's target. Empty stays empty.
std::string SaveBackupName(const std::string& FileName, const std::string& Backup);

// Whether two names lead to one file (by the file's identity on its volume); nothing when either
// cannot be opened, or its file system gives it an all-zero identity, which tells no two files
// apart: "cannot tell" is never "the same file".
std::optional<bool> SameFile(const std::string& A, const std::string& B);

// The side file of a save of FileName with the given suffix (".~save", ".~own", ".~old",
// ".~new", ".~bak", and the settling's ".~kept", ".~keeping"): the full name and the suffix, or,
// where that would make a path longer than LongestMadePath (FileName.h), a short name in the same
// folder made from the full one as the file system compares it ("~" and a hash, then the suffix,
// or near the limit fewer digits and a letter for the suffix: never longer than the file's own name
// where the file's path is within the limit). Only where not even that fits is the full name
// given, and the first file call on it fails, naming it. A save whose names some other file of the
// folder has (two pages whose short names agree, or a page renamed after a cut save, its record
// still under its old name) takes the next set of them, Variant 1 and on: the hash then counts the
// variant in, and a full name takes ".~" and the variant before its suffix.
std::string SaveSideName(const std::string& FileName, const char* Suffix, int Variant = 0);

// Whether a save record or a side file stands beside the file: a quick look, reading nothing.
// Whoever reads the file first settles what a save that never ended left (FindSaveLeftovers).
bool HasUnfinishedSave(const std::string& FileName);

// What a file under its own name, or a copy beside it, holds as checked against a save's record.
enum class TTextCheck : uint8_t { Missing, OldText, NewText, Damaged, Unreadable };

// What a save that never ended left beside a file, as checked against its record.
struct TSaveLeftovers {
    std::string Target;                    // the file they belong to (a link followed)
    std::string Record;                    // the save's record, or empty when there is none
    bool Checked = false;                  // the record was read and holds together
    bool Finished = false;                 // the record says the save ended: the file is not touched
    TTextCheck File = TTextCheck::Missing; // what the file under its name holds
    std::string OldText; // a file holding the previous text whole: the file itself or a copy
    std::string NewText; // a file holding the new text whole: the file itself or a copy
    // A copy beside the file that holds the previous text whole: what the backup is made from.
    std::string OldCopy;
    std::string Backup; // the backup the save was to make, or empty
    // Where the file under its name is kept before it takes a whole text back, when it holds
    // neither text of the record (another program wrote it since): a name no file has yet.
    std::string Keep;
    // What the file under its name was and held when it was checked: the settling acts on it only
    // while it still is so.
    std::string FileSeen;
    // Files under side names that no record vouches for (see the header): the settling keeps each
    // whole under a name of its own, renamed as it is, never written into, and names it.
    std::vector<std::string> Stray;
    // A record found by the file's name or number whose file under the name holds neither of its
    // texts nor a cut write of them: it is not this file's (another program wrote the file since, or
    // the file took the saved one's name or number). It is among Stray, with the files it names.
    std::string ApartRecord;
    bool Running = false; // a save holds the record: it is still running
    // The file's disk is read-only: nothing of the save can be settled there, and no answer of the
    // user could be carried out, until the disk can be written. FindSaveLeftovers sets it where the
    // volume says so; AskReadOnlyDisk asks the disk itself where the volume says nothing. The same
    // holds where the user may only read files in the file's folder (ChangesDenied also set).
    bool ReadOnlyDisk = false;
    bool ChangesDenied = false;
    // A side name that holds a folder, a pipe or a device, which no save made and only the person
    // can move: while it stands nothing beside the file is opened, read, written or settled, and
    // every save of the file refuses (InTheWayText says why).
    std::string InTheWay;
    bool InTheWayIsFolder = false;
    // Every side name a folder, a pipe or a device stands at (InTheWay the first): none is ever
    // opened. What else stands beside the file, the record too, is still checked, so that the open
    // can say what the file holds and where each whole text is.
    std::vector<std::string> Blocked;
    // Copies that earlier settlings kept beside the file (".~kept", ".~kept2", ...), standing when
    // it was checked: whole or cut, they are not this save's, and stay as they are.
    std::vector<std::string> EarlierKept;
    std::string Cause;                  // why a file could not be checked, in a user's words
    std::vector<std::string> Scratch;   // checked: they hold nothing that is not whole elsewhere
    std::vector<std::string> Unchecked; // could not be read (held): kept as they are, only named
    // The record's side files (".~own", ".~old", ".~new", ".~bak"), where they stand: the names the
    // record gives them, in the record's folder. A record is found from the file itself, under
    // another name of it, after a rename or in a moved folder, where the file's own side names now
    // differ. Empty: SaveSideName of Target.
    std::vector<std::string> Sides;
    // The file was saved in place, and neither its name nor any other name near it holds it now
    // (removed, or renamed elsewhere): no text of the save is put under its name, where a save
    // would write over it, unless the user chooses so.
    bool FileGone = false;

    bool Any() const {
        return Running || !InTheWay.empty() || !Record.empty() || !Scratch.empty() || !Unchecked.empty() ||
               !Stray.empty();
    }
    // Sentences naming what stands in the way and what to do, ending "..., then " + Then + ".";
    // on a read-only disk, where nothing can be moved, ending ", and the disk is read-only.".
    std::string InTheWayText(const std::string& Then) const;
    // Where something stands in the way: the failure is that, its words waiting for the disk's
    // answer to whether it can be written at all (a cause: lower case, no full stop).
    bool InTheWayFailure(TSaveFailure& Failure, const std::string& Then) const;
    // Both texts are whole and the save had not ended: the user chooses which the file keeps.
    bool Offers() const { return !Finished && !OldText.empty() && !NewText.empty(); }
    // Where the text is kept whole when the file under its name does not hold it, or empty.
    std::string CopyOf(TTextCheck Text) const;
    // The files that could not be checked, quoted: "a", "a" and "b", "a", "b" and "c".
    std::string UncheckedNames() const;
};
// Backup is the backup name the caller makes for FileName (the editor's for a page, the engine's
// ".bak" for an output), or empty when it makes none: a record that names another backup is acted
// on as if it named none, so that no other file is ever written from a record.
TSaveLeftovers FindSaveLeftovers(const std::string& FileName, const std::string& Backup = std::string());

// Whether the disk of the leftovers is read-only: as FindSaveLeftovers found it from the volume,
// or, where the volume said nothing, as the disk answers an open for writing of the save's record
// (or of the file), which changes nothing. A road asks it before it offers the user anything to do
// beside the file, or asks a question whose answer would be carried out there; it sets ReadOnlyDisk.
bool AskReadOnlyDisk(TSaveLeftovers& Leftovers);

// Whether the record those leftovers were found with still stands, as the save itself looks at a
// name (one pending deletion stands for no file): gone, another open of the file, in this program
// or another, settled them meanwhile.
bool SaveRecordStands(const TSaveLeftovers& Leftovers);

// The copies a settling made beside the file, each under the name it got: the one it was given
// where no file had taken that name meanwhile, else the next free one.
struct TSettleKept {
    std::string FileText;           // what the file held, kept before it took a text of the save back
    std::vector<std::string> Texts; // the texts of the save, kept beside a file left as it is
    std::string Backup;             // the backup the previous text became
    // Files under a side name that no record vouched for, each kept whole under a name of its own
    // (Strays), and the name it stood under (StrayNames), in the same order: those of
    // TSaveLeftovers::Stray, then any the settling met that no save made.
    std::vector<std::string> Strays;
    std::vector<std::string> StrayNames;
};

// Which of two whole texts the file keeps; where only one is whole, the file takes that one.
// KeepFile leaves the file under its name as it is, and keeps each text of the save beside it.
enum class TLeftoverChoice : uint8_t { TakeNew, TakeOld, KeepFile };
// Settles the leftovers: a file under the name that holds neither text is first copied whole to
// Keep; the chosen whole text goes into the file's own body under its name (with the new text, the
// previous one becomes the backup the save was to make), and the checked copies go; a file that
// could not be checked stays. False, with Failure, when a save is still running, no whole text was
// found or something could not be done; what could not be settled is left as it was, with its
// record. Each step acts only on a file that is still what was checked, held while it acts: a file
// that changed since (another program wrote it) stops the settling, with nothing done, and Failure
// says so (OthersText). Where no whole text is left to put back, the record goes and each copy is
// kept beside the file, as with KeepFile. Kept, when given, takes every copy made, as it is made,
// also where the settling then fails: a box names only those.
bool SettleSaveLeftovers(const TSaveLeftovers& Leftovers, TLeftoverChoice Choice, TSaveFailure& Failure,
                         TSettleKept* Kept = nullptr);

// The backup the engine's tools make of a file they write over (the output's ".bak"): an open
// follows a record naming it, as it follows the editor's own backup name.
std::string ToolBackupName(const std::string& FileName);

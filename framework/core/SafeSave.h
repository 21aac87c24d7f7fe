#pragma once
// The one file writer of the program's saves: a document's page, its backup, the engine's output
// files and the validation configuration. A save never loses a text: until the new text is whole
// and in place a whole copy of the previous one is on disk, and once the new text is whole a whole
// copy of it stays until it is in place. A failure leaves the file and its previous backup as they
// were and says why in words a user understands.
//
// No step acts on a name; each acts on the file it verified, at the moment it acts. Before a save
// or the settling of a cut save writes over, renames over or removes a file, it holds that file
// shared for reading only (SaveFiles::THeldFile), so that no other program can write, rename or
// remove it, and checks through the hold that it is the file it verified (its identity) holding
// what it verified (length and checksum). It renames the held file itself, to a name no file has,
// and puts a file under a name only where no file stands (never replacing one). Where a step finds
// that a file changed (another program wrote it, renamed its own file over it, or wrote it through
// another of its names), it stops: every text stays whole under a name of its own, the failure
// says so, and nothing reports "saved" or settled over another program's text. A side file that is
// another name of a file other than the page, or that holds neither text of the record, is never
// written into.
//
// The record. Before a save touches any file it writes and flushes a small record beside the file
// (SaveSideName with ".~save"): the way of saving, the names of its side files, and the length and
// checksum of the previous and the new text. The new text is read once, as it is written: its
// length and checksum, taken from the bytes written, go into the record (flushed) once it is whole
// on disk and before the save goes on; until then no file is taken for it. The save adds each
// step it reaches, flushes the line
// that says it ended before it reports the file saved, and removes the record when it ends. While
// it runs it holds its record open for writing, so that no one else can read it: a record that
// cannot be read for that reason is a save still running, and is never settled. A save that never
// ended (the program killed, the machine stopped) is found from its record when the file is next
// opened or saved (FindSaveLeftovers), and only what could be checked against the record is acted
// on: a file that cannot be checked is never removed, only named, and a file under the page's name
// that holds neither text of the record (another program wrote it since) is kept whole under a
// name of its own before the page takes a whole text back.
//
// The ways of saving:
// - Through a second name (a link) of the file, where the file system has links and no other
//   program holds the file open: the file's own body is held under ".~own" while a whole
//   copy of its previous text (".~old") stands under its name; the body takes the new text and
//   returns under its name. Each change of the file under the name goes by moving the held file
//   away, then a whole file into the free name: the name stands empty for that moment, and never
//   holds a text that is not whole. The file keeps its
//   identity: attributes, permissions, creation time and the other names (links) it has. Those
//   other names show the body as it is written: during the save they show a text partly new, and
//   a save cut off there leaves them so until the file is next opened, which puts a whole text
//   back into the body.
// - In place, where the file system has no links (FAT and exFAT disks, most network shares) or
//   another program holds the file open (a held file's name cannot be replaced, nor a second name
//   of it removed, until it is let go), and lets it be written: a whole copy of the
//   previous text is written beside the file (".~old"), then the new text into the file itself.
//   The file keeps its identity; while the new text goes in, the file under its name is partly
//   new, and a save cut off there leaves it so, with the whole previous text beside it, until the
//   next open puts that text back. A program that already holds the file open for writing stays
//   open, but a lock over the whole file keeps its writes out while the save (or the settling of
//   a cut one) checks the file and writes it; where that lock cannot be taken, nothing is written
//   and the failure says that another program is writing the file.
// - A file that does not exist yet is written beside its name (".~new") and takes its name once
//   whole.
// A backup takes the previous text only once the file holds the new one (".~bak" is a second name
// of that text on its way).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The steps of a save, in the order a save reaches them; each way of saving takes some of them.
enum class TSaveStep : uint8_t {
    FileHeld,      // the file's own body is held under a second name (".~own")
    CopyMade,      // a whole copy of the previous text is on disk beside the file (".~old")
    CopyInPlace,   // the copy stands under the file's name, the body aside
    NewWritten,    // the new text is whole on disk (in the file's own body, or in ".~new")
    BackupMade,    // the previous text has a second name on its way to the backup (".~bak")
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
    Link,       // a second name made
    Remove,     // a name removed
    Lock,       // a lock over the whole file taken, so that no other handle writes it
    Attributes, // times, attributes or access rules given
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
    // The save takes the way of a file system without links.
    bool NoLinks = false;
    // Called by FindSaveLeftovers between its look for a record and its look at the side files,
    // where a save that another program starts may make its record and first copy.
    std::function<void()> BetweenLooks;
    // Called by SettleSaveLeftovers at each step it reaches, counted from 0: once it holds what it
    // checked; once the file's own text is kept (or, leaving the file as it is, the texts of the
    // save are kept beside it); once the chosen text is in the body; once the body is back under
    // the file's name; and before the copies go. Another program may act there.
    std::function<void(int Step)> OnSettleStep;
    // Every file's disk counts as mounted read-only.
    bool ReadOnlyDisk = false;
    // The file system gives every file an all-zero identity, as some do: no two files can be told
    // apart by it.
    bool NoFileIds = false;
    // Whether a name still stands for a file that was removed while another program held it open:
    // Windows keeps such a name "pending deletion" until that program lets go, and refuses both a
    // new file under it and a look at it, with access denied.
    std::function<bool(const std::string& Name)> DeletePending;
    // Called by FindSaveLeftovers once it has seen a record and before it reads it, where the save
    // that writes the record may end and take it away.
    std::function<void()> BeforeRecordRead;
    // Called before every file call a save or a settling makes, with the name of the file it acts on.
    // Another program may act there. A test cuts the save there, as a kill would, by throwing: the
    // writer holds nothing but handles, which close as a killed process's do, and tidies nothing up
    // on the way out.
    std::function<void(TFileCall Call, const std::string& File)> AtFileCall;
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
    bool OthersText = false; // the file holds what another program wrote while the save ran
    std::string KeptOld;     // where the previous text is kept whole when Kept holds the new one
    std::string Reason;      // set instead of Error where no platform call failed

    // The cause in words a user understands, starting in lower case: "the disk is full".
    std::string Cause() const;
    // Whole sentences for a box: the cause, what could not be done, and what was left where.
    std::string Text() const;
};

// What a save does when an earlier save of the same file never ended. The editor's saves refuse
// while it left a choice between two whole texts (the next open offers it); the engine's writers,
// whose files are their own output, settle it by keeping the newest whole text and go on.
enum class TEarlierSave : uint8_t { Refuse, KeepNewest };

// A text handed to the writer in pieces, so that a long one never needs to stand whole in memory
// (an output's lines, written one after another). The writer reads it once, as it writes it.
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
TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure,
                            TEarlierSave Earlier = TEarlierSave::Refuse);
// The same for a text handed out in pieces: a save then costs a few chunks of memory, whatever
// the length of the texts.
TSaveOutcome SaveFileSafely(const std::string& FileName, const TSaveText& Text, const std::string& BackupName,
                            TSaveFailure& Failure, TEarlierSave Earlier = TEarlierSave::Refuse);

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
// ".~new", ".~bak"): the full name and the suffix, or, where that would be longer than the
// platform's code-page calls take, a short name in the same folder made from the full one.
std::string SaveSideName(const std::string& FileName, const char* Suffix);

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
    bool Finished = false;                 // the record says the save ended, and the file holds the new text
    TTextCheck File = TTextCheck::Missing; // what the file under its name holds
    std::string OldText; // a file holding the previous text whole: the file itself or a copy
    std::string NewText; // a file holding the new text whole: the file itself or a copy
    std::string Body;    // the file's own body: the file itself, or held aside (".~own")
    std::string Backup;  // the backup the save was to make, or empty
    // Where the file under its name is kept before it takes a whole text back, when it holds
    // neither text of the record (another program wrote it since): a name no file has yet.
    std::string Keep;
    // What the file under its name, and the body held aside, were and held when they were checked:
    // the settling acts on them only while they still are so.
    std::string FileSeen, BodySeen;
    // A ".~own" that is another name of a file holding neither text (a link to some other file):
    // never written into; only that name goes, and the file stays whole under its other names.
    std::string Alias;
    bool Running = false; // a save holds the record: it is still running
    // The file's disk is mounted read-only: nothing of the save can be settled there, and no
    // answer of the user could be carried out, until the disk can be written.
    bool ReadOnlyDisk = false;
    // A side name that holds a folder, a pipe or a device, which no save made and only the person
    // can move: while it stands nothing beside the file is opened, read, written or settled, and
    // every save of the file refuses (InTheWayText says why).
    std::string InTheWay;
    bool InTheWayIsFolder = false;
    // Copies that earlier settlings kept beside the file (".~kept", ".~kept2", ...), standing when
    // it was checked: whole or cut, they are not this save's, and stay as they are.
    std::vector<std::string> EarlierKept;
    std::string Cause;                  // why a file could not be checked, in a user's words
    std::vector<std::string> Scratch;   // checked: they hold nothing that is not whole elsewhere
    std::vector<std::string> Unchecked; // could not be checked: kept as they are, only named

    bool Any() const {
        return Running || !InTheWay.empty() || !Record.empty() || !Scratch.empty() || !Unchecked.empty();
    }
    // Sentences naming what stands in the way and what to do, ending "..., then " + Then + ".";
    // on a read-only disk, where nothing can be moved, ending ", and the disk is read-only.".
    std::string InTheWayText(const std::string& Then) const;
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

// The copies a settling made beside the file, each under the name it got: the one it was given
// where no file had taken that name meanwhile, else the next free one.
struct TSettleKept {
    std::string FileText;           // what the file held, kept before it took a text of the save back
    std::vector<std::string> Texts; // the texts of the save, kept beside a file left as it is
    std::string Backup;             // the backup the previous text became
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

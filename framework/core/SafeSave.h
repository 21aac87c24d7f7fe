#pragma once
// The one file writer of the program's saves: a document's page, its backup and the engine's
// output files. At every moment of a save the file under its name holds either its previous text
// or the new one, whole, so that a killed process, a full disk or a file in use never leaves it
// half written; a failure leaves the file and its backup as they were and says why in words a
// user understands.
//
// How: the file itself keeps its identity (attributes, permissions, creation time and the links
// to it). It is held under a second name while a copy of its previous text stands under its own
// name; then it takes the new text and returns under its name. Where a file system has no second
// names (links), the new text is written beside the file and put in its place by the platform's
// ReplaceFile. Where the file is in use by a program that lets it be written but not replaced,
// the new text is written into it after a whole copy of its previous text is on disk beside it.
//
// Side files are named after the file (its full name and a suffix, see SaveSideName), so that the
// traces of a save that never ended are found when the file is next opened (FindSaveLeftovers).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The steps of a save, in the order a save reaches them; each way of saving takes some of them.
enum class TSaveStep : uint8_t {
    FileHeld,      // the file is held under its second name (".~own")
    CopyMade,      // a whole copy of the previous text is on disk beside the file
    CopyInPlace,   // the copy stands under the file's name, or (in place) under ".~old"
    NewWritten,    // the new text is whole on disk (in the file held aside, or in ".~new")
    BackupMade,    // the previous text stands under the backup's temporary name (".~bak")
    BackupInPlace, // the previous text stands under the backup name
    Replaced,      // the file under its name holds the new text
};
const char* SaveStepName(TSaveStep Step);

// A test's hold on the writer. Writes count the bytes every save puts down: the write that
// reaches BytesLeft puts down the bytes up to it and reports them (a short write, as a disk that
// fills up does), and the next write fails with FailError; without ShortWrite the crossing write
// fails at once. With StopAtLimit the save stops there instead, as a killed process would, and so
// does any save whose OnStep answers false: nothing is cleaned up after a stop.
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
    // The platform's replace fails with this code having changed nothing, as it does when it
    // cannot move the new text in and a backup was asked for (0: the real replace runs).
    uint32_t ReplaceError = 0;
};
// Installs the seam (nullptr removes it) and returns the one it replaces.
TSaveSeam* SetSaveSeam(TSaveSeam* Seam);

enum class TSaveOutcome : uint8_t { Saved, Failed, Stopped };

// Why a save did not happen, and what it left.
struct TSaveFailure {
    uint32_t Error = 0;      // the platform's code of the call that failed
    std::string Doing;       // what could not be done: "write the new text", "make the backup", ...
    std::string File;        // the file that call worked on
    bool InFolder = false;   // the call made a new file in the folder (so a refusal is the folder's)
    bool FileKept = true;    // the file and its backup are as they were
    bool WithBackup = false; // the save was to keep a backup
    bool Existed = true;     // there was a file to keep
    std::string Kept;        // a copy kept beside the file for the user, or empty
    std::string Reason;      // set instead of Error where no platform call failed

    // The cause in words a user understands, starting in lower case: "the disk is full".
    std::string Cause() const;
    // Whole sentences for a box: the cause, what could not be done, and what was left where.
    std::string Text() const;
};

// Saves Data as the file FileName, with the previous text kept under BackupName when that is not
// empty (replacing an earlier backup only once the new one is whole). A file with the read-only
// attribute is refused. A symbolic link is followed: its target takes the new text.
TSaveOutcome SaveFileSafely(const std::string& FileName, const std::string& Data,
                            const std::string& BackupName, TSaveFailure& Failure);

// The side file of a save of FileName with the given suffix (".~tmp", ".~old", ".~own",
// ".~new", ".~bak"): the full name and the suffix, or, where that would be longer than the
// platform's code-page calls take, a short name in the same folder made from the full one.
std::string SaveSideName(const std::string& FileName, const char* Suffix);

// What a save that never ended left beside a file.
struct TSaveLeftovers {
    std::string Target;               // the file they belong to (a link followed)
    std::string NewText;              // a whole copy of the new text, which never took the file's place
    std::string OldText;              // a whole copy of the previous text; the file itself may be damaged
    std::string HeldFile;             // the file's own body, held aside while a copy stood in its place
    std::vector<std::string> Scratch; // partial copies with nothing worth keeping
    bool Any() const { return !NewText.empty() || !OldText.empty() || !HeldFile.empty() || !Scratch.empty(); }
};
TSaveLeftovers FindSaveLeftovers(const std::string& FileName);

// What becomes of the texts the leftovers hold: the file stays as it is (and the copies go), or
// takes the new text, or takes back its previous text.
enum class TLeftoverChoice : uint8_t { KeepFile, TakeNew, TakeOld };
// Settles the leftovers: the scratch copies go, the file's own body returns under its name (with
// the text the file holds), and the chosen text takes the file's place. False, with Failure, when
// something could not be done; what could not be settled is left as it was.
bool SettleSaveLeftovers(const TSaveLeftovers& Leftovers, TLeftoverChoice Choice, TSaveFailure& Failure);

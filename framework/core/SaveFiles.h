#pragma once
// What the file writer's saves (SafeSave.cpp) and the settling of a save that never ended
// (SaveRecovery.cpp) share: the save's record, the mark of a text, and the file calls both make.
// Only those two use it; everyone else goes through SafeSave.h.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/HandleGuard.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveSideNames.h"
#include "framework/core/Sha256.h"
#include "framework/core/Win.h"

namespace SaveFiles {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The length and checksum of a text: enough to tell a whole copy from a cut or mixed one while a
// save checks its own files. Where a mark is taken strong too (Strong, a SHA-256 of the bytes), the
// record names the file's bytes by it, and the next open proves a file the save's by it alone.
struct TTextMark {
    uint64_t Length = 0;
    uint64_t Sum = 0;
    bool HasStrong = false;
    std::array<uint8_t, 32> Strong{};
    // The length and quick checksum: a strong mark is compared where both are strong (SameBytes).
    bool operator==(const TTextMark& Other) const { return Length == Other.Length && Sum == Other.Sum; }
    // The strong checksum in 64 hex digits, or empty where it was not taken.
    std::string StrongHex() const;
};
TTextMark MarkOf(const std::string& Text);

// Takes the mark of a text piece by piece: the same mark as MarkOf of the pieces joined; with
// Strong, the strong checksum too (a pass that costs more than the quick one).
class TMarker {
public:
    explicit TMarker(bool Strong = false);
    void Add(const char* Data, size_t Size);
    TTextMark Mark() const;

private:
    uint64_t FLanes[4];
    char FStripe[32];
    size_t FHeld = 0; // bytes waiting in FStripe
    uint64_t FLength = 0;
    std::optional<TSha256> FStrong;
};

// A file's text, read in chunks; its last-write time goes to Written when one is given.
class TFileText : public TSaveText {
public:
    explicit TFileText(std::string Name, FILETIME* Written = nullptr)
        : FName(std::move(Name)), FWritten(Written) {}
    uint32_t Read(const TPut& Put) const override;

private:
    std::string FName;
    FILETIME* FWritten;
};

// The text of an open file from its start, read in chunks through that handle.
class THandleText : public TSaveText {
public:
    explicit THandleText(HANDLE H) : FH(H) {}
    uint32_t Read(const TPut& Put) const override;

private:
    HANDLE FH;
};

// The mark of a text, read through once (with Strong, its strong checksum too). 0, or the code of
// what kept it from being read.
uint32_t MarkOfText(const TSaveText& Text, TTextMark& Mark, bool Strong = false);

enum class TSaveWay : uint8_t { Link, InPlace, NewFile };

// A file's identity: the volume, the file's number on it, and its creation time, which a new file
// does not share with a removed one whose number it was given (FAT and exFAT give a freed number to
// the next new file). A number of all zeros is no identity: a file system that gives every file
// that one cannot tell two files apart by it. Only a whole identity is a file's: one read from a
// record of an earlier build, which wrote no creation time (Whole false), is never equal to any
// file's, and so never vouches for one. A volume whose creation times move with every write tells
// nothing by them: a save that sees its first write move one leaves them out of every identity it
// writes (a creation time of 0), which then fits a file by its number (IsFileOf).
struct TFileId {
    uint64_t Volume = 0;
    uint8_t Id[16] = {};
    uint64_t Created = 0;
    bool Whole = true;
    bool operator==(const TFileId&) const = default;
    bool Known() const;
    // The volume and number alone: a file that may be the one of this identity, or a new one that
    // took its number.
    bool SameNumber(const TFileId& Other) const;
};
bool FileIdOf(HANDLE H, TFileId& Id);
bool FileIdOf(const std::string& Name, TFileId& Id);
// Whether the file of identity File is the one a record names as Recorded: the whole identity, or
// its number where the record left the creation time out.
bool IsFileOf(const TFileId& Recorded, TFileId File);
// Whether the open file Side is a second name of the open file Page: both held open at once (so
// that neither number can pass to another file meanwhile), one known identity, more than one name
// each, and the same bytes. A number alone proves nothing: a volume may reuse a removed file's
// number, or give a copy the page's.
bool SecondNameOf(HANDLE Side, HANDLE Page);
// The same for two names, each opened for reading while the other is; nothing when either cannot
// be opened.
std::optional<bool> SecondName(const std::string& Side, const std::string& Page);

// The sets of side names a save of one file may take (SaveSideName's Variant): the first whose
// names no file has, so that two files of one folder whose short side names agree never share one.
constexpr int kSideVariants = 16;

// A save's record, as the save writes it and the next open reads it back.
struct TSaveRecord {
    TSaveWay Way = TSaveWay::Link;
    std::string File;      // the file saved
    std::string Backup;    // the backup the save makes, or empty
    bool HasOld = false;   // there was a previous text (not so for a new file)
    TTextMark Old, New;    // the previous and the new text
    FILETIME OldWritten{}; // the previous text's last-write time, given back with it
    bool Ended = false;    // the save reached its end
    bool Stepped = false;  // the record names a step the save reached (it made a side file)
    // The save puts the new text's mark in before that text's last byte is written (kMarkOrder):
    // while the mark is still to come, no file holds the new text whole. A record an earlier build
    // made says nothing of it, and its new text may be whole with the mark still to come.
    bool MarkBeforeLast = false;
    // The identity of the file saved in place, so that the record is found whatever name or path
    // the file is opened by; unknown in a record of a new file or of an earlier build.
    TFileId Id;
    // The set of side names the save took, and the names the record gives its side files (kSides's
    // order), as they were when the save began.
    int Variant = 0;
    std::string Sides[4];
    // The side files the save (or a settling of it) made, each by its suffix, its identity and the
    // length and strong checksum of the text it was made to hold, put in before a byte of it was
    // written. The identity only says where to look: a file under a side name is the save's own
    // only where its bytes, read through a hold, prove it (MadeHere).
    struct TMade {
        std::string Suffix, Id;
        bool HasBytes = false; // an earlier build's line, or the new text's file, names no bytes
        uint64_t Length = 0;
        std::string Strong;
    };
    std::vector<TMade> Made;
    // The identities of made files that the save or a settling is removing or removed. A file of
    // such an identity is the save's only as its bytes prove, as any other.
    std::vector<std::string> Gone;
    // The new text's length and strong checksum, put in (with its blocks' checksums) before its last
    // byte is written; not known in a record of an earlier build, nor before that moment.
    bool NewBytesKnown = false;
    uint64_t NewLength = 0;
    std::string NewStrong;
    // The new text's checksums block by block (NewBlock bytes each, the last block shorter), so that
    // a file cut while the new text went into it is told as the new text's blocks up to a place and
    // the previous text after it.
    uint64_t NewBlock = 0;
    std::vector<uint64_t> NewBlocks;
    // The new text's first bytes (kNewStartBytes of them, or the whole of a shorter text), so that a
    // cut inside the first block, which the block's checksum cannot tell in part, is proven byte for
    // byte. Named as they differ from the previous text: the previous text's first NewStartFrom
    // bytes, then NewStartBytes (up to NewStartTo), then the previous text's bytes shifted by the
    // texts' difference in length (an edit seldom changes more than a few bytes). Not known in a
    // record of an earlier build (TSaveRecord::NewStartOf).
    bool NewStartKnown = false;
    uint64_t NewStartFrom = 0, NewStartTo = 0;
    std::string NewStartBytes;
    // The save saw its volume's creation times move with its first write: its identities leave them
    // out (kTimesMove; a record of an earlier build that left every one out says so by its zeros).
    bool TimesMove = false;
    // Whether the file held through H is one that the record names as made under the suffix, proven
    // by its bytes: the whole text the record names it by (its strong checksum, or in a record of an
    // earlier build the mark of the text its suffix holds), or, cut short, the first bytes of a whole
    // copy of that text that one of Wholes holds (each checked by its mark first).
    bool MadeHere(const char* Suffix, HANDLE H, const std::vector<std::string>& Wholes = {}) const;
    // The identity of the file held through H as this record writes it (FileIdText), or empty.
    std::string IdOf(HANDLE H) const;
    // The same as a made: or gone: line names it: kNoId where the volume gives the file none.
    std::string MadeIdOf(HANDLE H) const;
};
// The line, after the record's fixed part, of a save that marks its new text before its last byte.
constexpr const char* kMarkOrder = "new text marked: before its last byte";
// The line, before any identity, of a save whose volume moved a creation time with its first write.
constexpr const char* kTimesMove = "creation times: move with writes";
// The new text's mark in a record made before that text is written: a length no file has, so that
// no file is taken for the new text until the save has put its mark in (see MarkBeforeLast).
constexpr TTextMark kMarkToCome{9999999999999999999ull, 0};
// The record's fixed part, ending in a checksum of the lines before it. Its length does not change
// with the new text's mark, so that the mark can be put in over kMarkToCome once it is known.
std::string RecordHead(const TSaveRecord& Record);
// The line that records a step, or a change of way.
std::string StepLine(TSaveStep Step);
std::string WayLine(TSaveWay Way);
// The identity of the open file as the record writes it, or empty where it has none; without its
// creation time (0) where TimesMove.
std::string FileIdText(HANDLE H, bool TimesMove = false);
// The line that names a side file the save made: its suffix and its identity (FileIdText), and,
// where Text is given with its strong checksum, the length and strong checksum of the text it is
// made to hold.
// A save names every side file it makes, whether or not its volume gives files an identity: where
// it gives none, the line names it by kNoId, and the file is proven by its bytes alone. A parser of
// an earlier build reads such a line as naming a file of an identity no file has, and so proves no
// file by it, and removes none.
std::string MadeLine(const char* Suffix, const std::string& Id, const TTextMark* Text = nullptr);
constexpr const char* kNoId = "none";
// The line, put in before the new text's last byte is written, that names the new text's bytes: its
// length, strong checksum, and the checksums of its blocks.
std::string NewBytesLine(const TTextMark& Mark, uint64_t Block, const std::vector<uint64_t>& Blocks);
// The size of the blocks the new text of Length bytes is marked in: small enough to tell where a
// cut write stopped, few enough that the record stays short.
uint64_t NewBlockSize(uint64_t Length);
// The line, beside the new text's bytes, that names its first bytes (New: kNewStartBytes of them, or
// all of a shorter text) as they differ from the previous text's (Old: its first bytes, at least
// twice as many where it has them; null where there is none), of NewLength and OldLength bytes:
// the bytes that differ go in base64, so that the record stays short (on a disk with room for one
// copy of the page and a record of a disk page).
std::string NewStartLine(const std::string& New, const std::string* Old, uint64_t NewLength,
                         uint64_t OldLength);
constexpr uint64_t kNewStartBytes = 4096;
// The line, put in as a file the save made is about to be removed (held, checked), that takes its
// identity out of the record's vouching for good (TSaveRecord::Gone).
std::string GoneLine(const std::string& Id);
// The longest a record may be: a file longer than this is no record, and is not read as one.
constexpr uint64_t kLongestRecord = 16384;
// Whether the bytes are those of a record, or of one cut short while it was written: the record's
// title, or a beginning of it.
bool RecordBytes(const std::string& Text);
// Adds a line to the record of a cut save, which its settling extends with the files it makes,
// and flushes it: the line is on disk before the file it names takes a byte or goes.
bool AppendToRecord(const std::string& Record, const std::string& Line);
// The line that names the file saved by its identity.
std::string IdLine(const TFileId& Id);
// Reads the record Name. False, with Error set when the platform refused, when it cannot be read
// or does not hold together (a cut write, names not its own). A record that its save still holds
// cannot be read: Error is then ERROR_SHARING_VIOLATION. Whose record it is, is not asked here.
bool ParseRecord(const std::string& Name, TSaveRecord& Record, DWORD& Error);
// Reads the record beside File, as ParseRecord does; false also where it is another file's (one
// that names a file of another name; another folder's file of the same name came with its folder,
// and is read as this folder's).
bool ReadRecord(const std::string& Name, const std::string& File, TSaveRecord& Record, DWORD& Error);
// Whether Backup may be the backup of File: another file beside it, not a side file of it, under a
// name the platform does not take for the file's own (it drops a name's trailing dots and blanks).
bool BackupBeside(const std::string& Backup, const std::string& File);

// The seam a test installed, or nullptr.
TSaveSeam* Seam();

// Every file call of a save and of the settling goes through these, so that a test's seam
// (TSaveSeam::AtFileCall) reaches each one, whatever road a later change of the save takes; the
// writer's own sources make no other (SaveCallsOnly.h keeps the platform's out of them). Each is
// the platform call of the same kind, with its answer and its error.
HANDLE OpenFile(const std::string& Name, DWORD Access, DWORD Share, DWORD Disposition, DWORD Flags = 0);
bool ReadSome(HANDLE H, void* Data, DWORD Size, DWORD& Got);
bool WriteSome(HANDLE H, const void* Data, DWORD Size, DWORD& Done);
bool CutHere(HANDLE H);
bool Flush(HANDLE H);
bool MoveName(const std::string& From, const std::string& To, DWORD Flags);
bool DeleteName(const std::string& Name);
bool SetWritten(HANDLE H, const FILETIME& Written);
// The looks at a name: its attributes (INVALID_FILE_ATTRIBUTES where none), with its length and
// times, and whether it is a device or a pipe rather than a disk file (DiskFile.h).
DWORD AttributesOf(const std::string& Name);
bool AttributesOf(const std::string& Name, WIN32_FILE_ATTRIBUTE_DATA& Data);
std::string NotADiskFile(const std::string& Name);

bool Exists(const std::string& Name);
// Whether the disk that holds Name is read-only, where nothing beside the file can be written,
// renamed or removed until it can be written again, so that no advice to settle, move or save
// anything there can be followed. The platform tells it two ways: a call that would change a file
// there fails with ERROR_WRITE_PROTECT (Error: the error of a file call that failed on Name, or 0),
// or the volume that holds Name says FILE_READ_ONLY_VOLUME. With Probe, where no call has failed,
// Name, a file that stands, is opened for writing, which changes nothing: a disk that refuses that
// with ERROR_WRITE_PROTECT is read-only whatever its volume says. Every save, every settling and
// every word of theirs decides it here. A place the user may only read (a share or a folder that
// refuses them every change, as access denied) takes no change either: where the folder of Name
// refuses to be opened for making and removing files, with Error access denied or with Probe, the
// answer is true too, and Denied (when given) tells it from a read-only disk.
bool DiskIsReadOnly(const std::string& Name, DWORD Error = 0, bool Probe = false, bool* Denied = nullptr);
// Whether something stands under the name: a file or folder, or something the platform gives no
// attributes for (a FIFO of the file system under it), which only an open tells apart.
bool Taken(const std::string& Name);
// Whether the record or a side file of a save stands beside the file of that (final) name, or a
// record of a save of that file stands under another of its names or paths (RecordsNear), or one
// in its folder names it (RecordsNamingFile).
bool SidesExist(const std::string& Name);
// The names in the folder (ending in a separator) that the pattern matches, files only.
std::vector<std::string> FilesIn(const std::string& Folder, const char* Pattern);
// The records of saves that stand where a save of the file Name may have left one under another of
// its names or paths: in its folder, and in the folder of every other name (link) it has. Each may
// be any file's: only reading it tells whose.
std::vector<std::string> RecordsNear(const std::string& Name);
// The records in the folder of the file Name, besides the one under its first side name, that name
// a file of its name and stand under the name their own save gave them: those of the later sets of
// side names a save takes where the first set is another file's, and one that came with its folder,
// copied or moved, under the other form (long or short) of that name. A record under a name of a
// later set of the file's own that cannot be read (a running save holds it, or a save was cut while
// it wrote it) is among them. Whose each is, only its reader decides (by the file's identity first).
std::vector<std::string> RecordsNamingFile(const std::string& Name);
// The later set of side names of the file Name (from 1) whose record's name, in the form the file's
// path gives it now, is Record; 0 where it is none of them.
int LaterSetOf(const std::string& Name, const std::string& Record);
// Whether a file of identity Id stands in the folder (ending in a separator) under another name
// than those given, and Proves it: a file the record of a save names, found under its new name. An
// identity that is not whole is taken to stand wherever a file has its number.
bool FileOfIdIn(const std::string& Folder, const TFileId& Id, const std::vector<std::string>& Not,
                const std::function<bool(const std::string& Name)>& Proves);
// The record of a save of the file Name (of identity Id) that stands under another of its names or
// paths, and reads whole; empty where there is none.
std::string RecordElsewhere(const std::string& Name, const TFileId& Id);
// Makes the new file Name for writing, shared for reading only; never over a file that stands
// there. A name whose file was removed while a program still held it stays taken until that
// program lets go, so a refusal is tried again for a second, but not where the disk is read-only or
// the folder refuses every change (DiskIsReadOnly), whose refusal lasts. One that still stands is
// told as the file it is (ERROR_SHARING_VIOLATION: "in use"), and one still taken by a removed file
// as such (ERROR_DELETE_PENDING), not as a folder that refuses new files.
// Access: GENERIC_WRITE, or more for a side file the save holds until it renames or removes it.
HANDLE CreateNew(const std::string& Name, DWORD Access = GENERIC_WRITE);
// Reads a whole file, waiting a second for a program that holds it for a moment. A file longer
// than Limit is not read: false, with Error 0.
bool ReadWhole(const std::string& Name, std::string& Data, DWORD& Error, uint64_t Limit = UINT64_MAX);
// Changed: what was written is not the text marked (a file copied changed while it was read).
enum class TWrite : uint8_t { Ok, Failed, Stopped, Changed };
// Writes the whole of Text at the start of the open file, a chunk at a time, cuts the file there
// and flushes it to the disk; the bytes written must have the mark Expected. A write that takes
// only part of the bytes (a disk filling up) reports no error of its own: the platform tells why
// only when asked for the rest. Counted writes go through the seam's count of bytes; writes that
// put back a text the file held before, into room it had, do not.
TWrite WriteWhole(HANDLE H, const TSaveText& Text, const TTextMark& Expected, DWORD& Error, bool Counted);
// The same for a text read only once: Mark takes the mark of the bytes as they are written. The
// last bytes of the text are held back until it has been read whole: BeforeLast, when given, then
// takes the whole text's mark before they are written (false fails the write, with Error set), so
// that no file holds the whole text before BeforeLast has taken its mark.
// Mark takes the strong checksum too, and Pages (when given) the checksum of every page of
// kPageBytes of the text, in order, before BeforeLast is called.
TWrite WriteMarking(HANDLE H, const TSaveText& Text, TTextMark& Mark, DWORD& Error, bool Counted,
                    const std::function<bool(const TTextMark& Mark, DWORD& Error)>& BeforeLast = {},
                    std::vector<uint64_t>* Pages = nullptr);
// The pages a text's blocks are made of: a block's checksum is that of its pages' checksums.
constexpr uint64_t kPageBytes = 4096;
// Takes the checksums of a text's pages piece by piece.
class TPageMarker {
public:
    void Add(const char* Data, size_t Size);
    // The checksum of every page, the last one shorter where the text ends inside it.
    std::vector<uint64_t> Pages();

private:
    std::vector<uint64_t> FPages;
    TMarker FPage;
    uint64_t FInPage = 0;
};
// The checksums of the blocks of Block bytes (a whole number of pages) made of those pages.
std::vector<uint64_t> BlockSums(const std::vector<uint64_t>& Pages, uint64_t Block);
// What a file is and holds, as a step saw it: its identity, length and checksum, read through
// the handle; empty when it cannot be told (no identity, or the file cannot be read).
// Mark, when given, takes the mark read.
std::string SeenOf(HANDLE H, TTextMark* Mark = nullptr);
// Id, when given, takes the identity of the file read (unknown where it gives none).
std::string SeenOf(const std::string& Name, TTextMark* Mark = nullptr, TFileId* Id = nullptr);

// A file held while a step checks it and acts on it: shared for reading only, so that no other
// program writes it, renames it, renames another file over it or removes it between the check
// and the act. Every step that writes over, renames over or removes a file that a save or an open
// has verified acts through such a hold, never on the name alone.
class THeldFile {
public:
    // Holds the file under Name for reading and Access (DELETE to rename or remove it), waiting a
    // second for a program that holds it for a moment. With WritersMayStay, a file that another
    // program holds open for writing is held shared with it, and locked whole, exclusively: that
    // program's writes are refused while the hold checks and writes, until Unlock. Where the lock
    // cannot be taken (that program locks the file itself, or the file system has no locks),
    // nothing is held and Error is ERROR_LOCK_VIOLATION. False, with the platform's error, when
    // it could not be held.
    bool Hold(const std::string& Name, DWORD Access, DWORD& Error, bool WritersMayStay = false);
    // Lets the other program's writes in again, the file still held.
    void Unlock();
    // Keeps the other program's writes out again after Unlock, before a write into the file; false,
    // with ERROR_LOCK_VIOLATION, where it cannot (that program locks the file itself meanwhile).
    // A hold that shares no writing needs no lock: true.
    bool Relock();
    bool Held() const { return FH.Valid(); }
    // Whether the hold shares writing and keeps the other program's writes out with its lock now.
    bool Locked() const { return FLocked; }
    HANDLE Get() const { return FH.Get(); }
    // Whether the held file is the one of identity Id (false where either is unknown) and holds
    // the text of the mark Mark, read through the hold.
    bool Is(const TFileId& Id) const;
    bool Holds(const TTextMark& Mark) const;
    // The number of names (links) the held file has; 0 when it cannot be told.
    DWORD Names() const;
    // Gives the held file the name To, on its own volume, which no file may have; false (with
    // ERROR_ALREADY_EXISTS when one has) leaves it where it was.
    bool RenameToFree(const std::string& To);
    // The same where Replace lets it take the place of a file that stands under To; with OneName,
    // only while the file has no other name (ERROR_FILE_INVALID where it has), looked at last.
    bool RenameTo(const std::string& To, bool Replace, bool OneName);
    // Takes over a handle open on a file (a new one the save made and holds from its making).
    void Adopt(HANDLE H);
    // The held file's name goes when the hold ends (another name of it stays).
    bool RemoveName();
    void Release() {
        FH.Close();
        FLocked = false;
        FSharesWriting = false;
    }

private:
    THandleGuard FH;
    bool FLocked = false;
    bool FSharesWriting = false;
};

// Removes the file under Name only while it is held, so that no other program writes, renames or
// replaces it between the check and the removal, and only where Proof, asked through the hold,
// says that it is a file the save made or one whose text is whole elsewhere. Missing: no file
// stands there. NotProven: the file stays, under its name, as it is.
enum class TRemoval : uint8_t { Removed, Missing, NotProven, Failed };
TRemoval RemoveProven(const std::string& Name, const std::function<bool(const THeldFile& Held)>& Proof,
                      DWORD& Error);

// Whether the file held through Page holds a cut write in place of the save of record R: the new
// text's blocks (as the record names them) up to a place, and from there the previous text, which
// OldCopy (checked by its mark) holds whole. A cut inside a later block leaves the first bytes of
// that block told by the whole blocks before them; one inside the first block is proven byte for
// byte by the record's NewStart, and without it is no mix.
bool HoldsMix(HANDLE Page, const TSaveRecord& R, HANDLE OldCopy);
// The new text's first bytes as the record names them, the previous text's read from OldCopy (held,
// checked by its mark); false where the record does not name them, or names them by the previous
// text and OldCopy is null.
bool NewStartOf(const TSaveRecord& R, HANDLE OldCopy, std::string& Start);
// Whether the first bytes of the file held through H, up to Length and to the end of the new text's
// first bytes (NewStartOf), are the new text's.
bool StartsAsNewText(HANDLE H, uint64_t Length, const TSaveRecord& R, HANDLE OldCopy);
// Whether the file held through H, shorter than the new text, is the new text cut short: its whole
// blocks, and its first bytes where the record names them, are the new text's.
bool FirstBlocksOf(HANDLE H, const TSaveRecord& R);

// Removes the name of the file open through H (opened with delete access) as that handle closes.
bool RemoveHeldName(HANDLE H);

// The file a name leads to: a symbolic link's target, with the letter case it has on disk.
std::string FinalName(const std::string& Name);

// The I-th name (from 1) of a text kept beside the file under the suffix: ".~kept", ".~kept2", ...
std::string KeptName(const std::string& Name, const std::string& Suffix, int I);
// A name beside the file that no file has, for a text of its own to be kept under.
std::string FreeKeepName(const std::string& Name, const std::string& Suffix);
// The copies that earlier settlings kept beside the file, up to the first name FreeKeepName gives.
std::vector<std::string> KeptBeside(const std::string& Name);
// Gives a copy the kept name Keep through Place, which puts it under a name no file has; where
// another file took that name since it was chosen, the next free one is taken. Got takes the name.
bool PlaceKept(const std::string& Name, std::string Keep,
               const std::function<bool(const std::string&)>& Place, std::string& Got);
// Copies the text of the file Name whole to a kept name beside it, under the save's record Record
// (R): false, with Error (and Why where its words would not tell it, At the file it failed on),
// when it could not, leaving nothing it made. Got takes the kept name.
bool KeepCopy(const std::string& Name, const std::string& Record, const TSaveRecord& R, const TSaveText& Text,
              const std::string& Keep, DWORD& Error, std::string& Why, std::string& Got, std::string& At);

} // namespace SaveFiles

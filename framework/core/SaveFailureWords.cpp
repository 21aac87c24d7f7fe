// The words a save's failure is told in: the platform's errors, the steps, and what was left where.
#include <cctype>
#include <string>

#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SaveFiles.h"
#include "framework/core/SysUtils.h"

namespace {

std::string Capitalised(std::string Text) {
    if (!Text.empty())
        Text[0] = char(std::toupper(uint8_t(Text[0])));
    return Text;
}

} // namespace

// Nothing tells which program holds a file, so none is named.
std::string FileErrorWords(uint32_t Error, bool InFolder) {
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

std::string NoChangesCause(bool Denied, const std::string& File) {
    if (!Denied)
        return "the disk is read-only";
    const std::string Folder = ExtractFileDir(File);
    return Folder.empty() ? "you may only read files there, not change them"
                          : "you may only read the files in " + ShownFileName(Folder) + ", not change them";
}

std::string TSaveFailure::Cause() const {
    if (!Reason.empty())
        return Reason;
    // Whatever the call met, nothing can be written there: the disk is what the user has to know.
    if (ReadOnlyDisk)
        return NoChangesCause(ChangesDenied, File);
    // The name is the cause: it may be one of the save's side files, which no other words name.
    if (Error == ERROR_FILENAME_EXCED_RANGE && !File.empty())
        return "the path " + ShownFileName(File) + " is longer than this program can use (" +
               std::to_string(LongestUsablePath()) + " characters)";
    if (Error == ERROR_DELETE_PENDING && !File.empty())
        return "the name " + ShownFileName(File) +
               " is still taken by a removed file that another program holds open";
    if ((Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS) && !File.empty())
        return "a file named " + ShownFileName(File) + " is in the way";
    return FileErrorWords(Error, InFolder);
}

std::string TSaveFailure::Text() const {
    std::string Out =
        Doing.empty() ? Capitalised(Cause()) + "." : "Could not " + Doing + ": " + Cause() + ".";
    // What the file holds is said as its bytes showed it, where they were read (FileNow).
    if (OthersText) {
        Out += FileNow.empty() ? std::string(" The file holds what the other program wrote.") : " " + FileNow;
        if (!Kept.empty())
            Out += " The new text is kept whole in " + ShownFileName(Kept) + ".";
        if (!KeptOld.empty())
            Out += " The previous text is kept whole in " + ShownFileName(KeptOld) + ".";
    } else if (!FileNow.empty()) {
        Out += " " + FileNow;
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
    if (!Note.empty())
        Out += " " + Note;
    return Out;
}

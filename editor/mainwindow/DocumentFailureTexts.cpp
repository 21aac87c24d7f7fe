// The texts of the boxes that say a document could not be saved or opened: the cause the file
// call met, and what a person can do about it.
#include "editor/mainwindow/DocumentFailureTexts.h"

#include <cctype>

#include "editor/core/FileInfo.h"
#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SysUtils.h"

namespace {

// What a person can do about a save that failed for the cause the writer names, or empty where
// the cause says it all. Matched on the writer's own words, so that the two cannot drift apart.
std::string SaveAdvice(const std::string& Cause) {
    const struct {
        uint32_t Error;
        bool InFolder;
        const char* Advice;
    } Table[] = {
        {ERROR_DISK_FULL, false, "Make room on the disk, or save the file elsewhere with File > Save As."},
        {ERROR_SHARING_VIOLATION, false, "Close the program that holds the file open, then save again."},
        {ERROR_LOCK_VIOLATION, false, "Close the program that is writing the file, then save again."},
        {ERROR_ACCESS_DENIED, true, "Save the file in a folder you may write to, with File > Save As."},
        {ERROR_ACCESS_DENIED, false,
         "Check that you may change the file and that no other program holds it, then save again."},
        {ERROR_WRITE_PROTECT, false,
         "Remove the disk's write protection, or save the file elsewhere with File > Save As."},
        {ERROR_PATH_NOT_FOUND, false, "Save the file in a folder that exists, with File > Save As."},
        {ERROR_INVALID_NAME, false, "Save the file under another name with File > Save As."},
        {ERROR_NOT_READY, false, "Make the drive ready, then save again."},
        {ERROR_BAD_NETPATH, false, "Connect to the network place again, then save again."},
    };
    // The cause starts a sentence or follows what could not be done.
    const std::string Said = " " + AnsiLowerCase(Cause);
    auto Says = [&](const std::string& Words) { return Said.find(" " + Words + ".") != std::string::npos; };
    for (const auto& Row : Table)
        if (Says(FileErrorWords(Row.Error, Row.InFolder)))
            return Row.Advice;
    // A path too long, the file's own or one of its side files', says which it is, and how long a
    // path may be.
    if (Said.find(" longer than this program can use") != std::string::npos)
        return "Save the file under a shorter path with File > Save As.";
    // Nothing can be changed there: a read-only disk, or a share or folder the user may only read.
    if (Says("the disk is read-only") || Said.find(" you may only read the files in ") != std::string::npos ||
        Says("you may only read files there, not change them"))
        return "Save the file elsewhere with File > Save As.";
    if (Says("a removed file that another program holds open"))
        return "Close the program that still holds it, or wait a moment, then save again.";
    if (Says("the file is read-only"))
        return "Clear the file's read-only attribute, or save it elsewhere with File > Save As.";
    if (Says(SNotAFileDevice) || Says(SNotAFileFolder))
        return "Save the page under a file's name with File > Save As.";
    return {};
}

} // namespace

std::string SaveErrorText(const std::string& Shown, const fileinfoclass* Doc) {
    const std::string Head = "Error saving " + ShownFileName(Shown) + ".";
    std::string Cause = Doc->lastError;
    if (Cause.empty())
        return Head + " Check the path, filename, and disk access rights.";
    Cause[0] = static_cast<char>(toupper(static_cast<unsigned char>(Cause[0])));
    if (Cause.back() != '.')
        Cause += '.';
    const std::string Advice = SaveAdvice(Cause);
    return Head + " " + Cause + (Advice.empty() ? "" : " " + Advice);
}

std::string ReloadFailureText(const std::string& Name, const fileinfoclass* Doc) {
    const std::string Head = "Error reloading " + ShownFileName(Name) + ".";
    if (GetFileAttributesA(Name.c_str()) == INVALID_FILE_ATTRIBUTES || Doc->lastError.empty())
        return Head + " The file may have been renamed, deleted, or moved.";
    std::string Cause = Doc->lastError;
    Cause[0] = static_cast<char>(toupper(static_cast<unsigned char>(Cause[0])));
    return Head + " " + Cause + (Cause.back() == '.' ? "" : ".");
}

std::string OpenFailureText(const std::string& Name, const fileinfoclass* Doc) {
    if (const std::string Why = UnusableFileNameReason(Name); !Why.empty()) {
        const bool Characters = Name.find_first_of("?*") != std::string::npos;
        return "Cannot open " + ShownFileName(Name) + ": " + Why +
               (Characters ? " (they show as question marks). Rename the file to open it."
                           : ". Move the file to a shorter path to open it.");
    }
    if (GetFileAttributesA(Name.c_str()) != INVALID_FILE_ATTRIBUTES && !Doc->lastError.empty())
        return "An error occurred trying to open " + ShownFileName(Name) + ". " + Doc->lastError + ".";
    return "An error occurred trying to open " + ShownFileName(Name) +
           ". The file may not exist or it may have been renamed, deleted, or moved.";
}

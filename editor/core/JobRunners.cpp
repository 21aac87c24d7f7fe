#include "editor/core/JobRunners.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/PathHelpers.h"
#include "framework/core/FileName.h"
#include "framework/ui/Forms.h"

#include <windows.h>

#include <new>
#include <string>
#include <vector>

namespace {

void setStatus(const std::string& text) {
    if (EditorLink().SetStatusText)
        EditorLink().SetStatusText(text);
}

HWND mainWindow() {
    TEditorLink& link = EditorLink();
    return link.MainFormHandle ? link.MainFormHandle() : nullptr;
}

// A new job handle (-1 when the engine gives none; the failure is already shown), freed on exit.
struct JobHandle {
    int32_t handle = EngineNewJobHandle(2);
    ~JobHandle() { EngineFreeHandle(handle, 0); }
};

// How a file's text would be held when opened, judged by its head: false where its bytes are not
// that text as they are (a Unicode form the engine decodes itself, or UTF-8 held in the code page).
bool heldFormOfFile(const char* name, TFileEncoding& form) {
    if (!name || !*name)
        return false;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string head(1024, '\0');
    DWORD got = 0;
    const bool read = ReadFile(file, head.data(), DWORD(head.size()), &got, nullptr) != 0;
    CloseHandle(file);
    if (!read)
        return false;
    head.resize(got);
    size_t from = 0;
    return FileBytesAreText(head, form, from);
}

int32_t describeFileJob(int32_t job, const char* fileName) {
    // The engine reads the file itself; it is told the set the editor would hold the page in where
    // the head names one. A head of ASCII alone says nothing of the bytes after it: the engine
    // then tells them itself.
    if (TFileEncoding form; heldFormOfFile(fileName, form) && (form.LeadBytePage || form.Encoding == teUtf8))
        if (const uint32_t page = fileinfoclass::JobCodePage(form, form.Encoding == teUtf8);
            page && EngineSetInteger(job, ZELID_JOB_CODEPAGE, static_cast<int32_t>(page)) < 0)
            return -1;
    if (EngineSetString(job, ZELID_JOB_INPUT, fileName) < 0 ||
        EngineSetFlag(job, ZELID_JOB_FLAGS, 0x10, 1) < 0 ||
        EngineSetFlag(job, ZELID_JOB_FLAGS, 0x800, 1) < 0 || EngineSetFlag(job, ZELID_JOB_FLAGS, 2, 1) < 0)
        return -1;
    return 0;
}

// The text of a document and how its file is written: the same characters, line ends and final
// line end, so that a tool changes the file only where its output differs.
void copyTextAndFormat(TCustomMemoSource& from, TCustomMemoSource& to) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(from.GetStrCount()));
    for (int32_t i = 0; i < from.GetStrCount(); ++i)
        lines.push_back(from.GetStringItem(i)->Text.str());
    to.LoadFromStrings(lines);
    to.SetFileEncoding(from.FileEncoding());
    to.SetOutFormat(from.OutFormat());
    // A page may end its lines in several ways; each line keeps its own (the format set above
    // gives every line the page's usual end).
    for (int32_t i = 0; i < from.GetStrCount(); ++i)
        to.Strings().Item(i)->LineEnd = from.GetStringItem(i)->LineEnd;
    to.FinalLineEnd = from.FinalLineEnd;
}

// The character set of the page to validate when the check cannot read its characters: its markup
// would be read byte by byte, and the bytes of its characters (`<`, `>`, quotes inside a run its
// escapes shift) taken for tags. Empty when the page can be read. A file is judged by its head, in
// the form its text would be held in when opened.
std::string unreadableCharset(fileinfoclass* d, int32_t f) {
    if (!(f & ValidateFile))
        return d && d->memoSource ? d->memoSource->FileEncoding().UntoldCharset : std::string();
    TFileEncoding form;
    return heldFormOfFile(p->vol->fileToValidate.getString(), form) ? form.UntoldCharset : std::string();
}

std::string counted(int32_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string validatedFileText(const std::string& name, int32_t results) {
    std::string text = "Validated " + ShownFileName(name);
    if (Engine.ZELGetIntegerEZ)
        text += ": " + counted(Engine.ZELGetIntegerEZ(results, 6000), "error") + ", " +
                counted(Engine.ZELGetIntegerEZ(results, 6001), "warning");
    return text + ". The results are in its output file.";
}

} // namespace

int32_t RunValidationJob(fileinfoclass* d, int32_t mode, int32_t f) {
    if (!p)
        return -7;
    if (!(f & ValidateFile) && !d)
        return -7;
    const std::string name = (f & ValidateFile) ? p->vol->fileToValidate.getString() : d->GetName(14);
    if (const std::string charset = unreadableCharset(d, f); !charset.empty()) {
        const std::string text =
            "Cannot validate " + (name.empty() ? std::string("this document") : ShownFileName(name)) +
            ": it is written in the character set " + charset +
            ", whose characters cannot be told apart by their bytes, so its markup cannot be "
            "read. Nothing was checked.";
        setStatus(text);
        if (!(f & ValidateQuiet) && EditorLink().ShowMessageBox)
            EditorLink().ShowMessageBox(text, "Orvalent: Character Set Not Supported", 1);
        return ValidationRefused;
    }
    // A line goes to the engine as a text that ends at its first NUL: the rest would go unchecked.
    if (!(f & ValidateFile))
        if (const std::string why = d->WhyLinesCannotGoToJob(); !why.empty()) {
            const std::string text = "Cannot validate " + ShownFileName(name) + ": " + why +
                                     ", which the check cannot take: the text after it would go unchecked. "
                                     "Nothing was checked.";
            setStatus(text);
            if (!(f & ValidateQuiet) && EditorLink().ShowMessageBox)
                EditorLink().ShowMessageBox(text, "Orvalent: Cannot Validate", 1);
            return ValidationRefused;
        }
    if (!(f & ValidateQuiet))
        setStatus("Validating " + name + "...");
    WindowControl busy(WindowControl::SaveScreenCursor, nullptr, nullptr);
    busy.SetCursor(static_cast<int16_t>(crHourGlass));

    JobHandle job;
    if (job.handle < 0)
        return -1;
    int32_t failure = 0;
    if (mode != -2) {
        if (EngineSetInteger(job.handle, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE) < 0)
            failure = -2;
        if (!failure && mode >= 0 && EngineVersion() >= 45091 &&
            EngineSetInteger(job.handle, ZELID_JOB_INTEGER, mode) < 0)
            failure = -2;
    }
    if (!failure) {
        if ((f & ValidateKeepProgress) && EngineSetFlag(job.handle, ZELID_JOB_FLAGS, 0x40000, 0) < 0)
            failure = -6;
        if (!failure && (EngineSetFlag(job.handle, ZELID_JOB_FLAGS, 0x4000, 1) < 0 ||
                         EngineSetFlag(job.handle, ZELID_JOB_FLAGS, 0x8000, 1) < 0))
            failure = -6;
    }
    // How the lines went, so that the places of the results land on the held text.
    int32_t passed = 0;
    if (!failure && !(f & ValidateFile)) {
        passed = d->PassLinesToJob(job.handle, true);
        if (passed < 0 || EngineSetFlag(job.handle, ZELID_JOB_FLAGS, 0x2000, 1) < 0 ||
            EngineSetString(job.handle, ZELID_JOB_INPUT,
                            d->sourceType == 0 ? "[Untitled]" : d->fileName.getString()) < 0)
            failure = -6;
    }
    if (!failure && (f & ValidateFile) && describeFileJob(job.handle, p->vol->fileToValidate.getString()) < 0)
        failure = -6;
    if (failure)
        return failure;

    int32_t results = EngineRunJobWaiting(nullptr, p->vol->optionsHandle, job.handle);
    if (results < 0) {
        if (!(f & ValidateQuiet))
            setStatus(results == ZEL_RUN_BUSY ? "Validation cancelled." : "Validation failed.");
        return results == ZEL_RUN_BUSY ? ValidationCancelled : -3;
    }
    if (f & ValidateFile)
        p->tools->lastValidateToolFilename = p->vol->fileToValidate;
    else if (d->sourceType != 0)
        p->tools->lastValidateToolFilename = d->fileName;
    // Taking the new results chooses the document's syntax parser again.
    if (!(f & ValidateFile)) {
        d->SetResultsHandle(results, 1 | (passed << 1));
    } else {
        // The results of a file went to its output file and the viewer; the status line says so,
        // where the current document's counts would say nothing of this run.
        if (!(f & ValidateQuiet))
            setStatus(validatedFileText(name, results));
        EngineFreeHandle(results, 0);
    }
    if (!(f & (ValidateQuiet | ValidateNoCounts | ValidateFile)) && EditorLink().ShowResultCounts)
        EditorLink().ShowResultCounts(d);
    return 0;
}

int32_t EngineJobTypeOfTool(int32_t tool) {
    switch (tool) {
    case ToolLowercase:
        return ZEL_JOBTYPE_LOWERCASE;
    case ToolUppercase:
        return ZEL_JOBTYPE_UPPERCASE;
    case ToolStripTags:
        return ZEL_JOBTYPE_STRIPTAGS;
    case ToolTemplate:
        return ZEL_JOBTYPE_TEMPLATE;
    case ToolConvert:
        return ZEL_JOBTYPE_COPY;
    default:
        return tool;
    }
}

std::string ToolTitle(int32_t tool) {
    switch (tool) {
    case ToolLowercase:
        return "Quick Lowercase";
    case ToolUppercase:
        return "Quick Uppercase";
    case ToolStripTags:
        return "Quick Strip HTML Tags";
    case ToolTemplate:
        return "Template";
    case ToolConvert:
        return "Convert File Format";
    default:
        return "Tool";
    }
}

int32_t RunTool(int32_t tool, int32_t f) {
    if (!p)
        return -5;
    if (!(f & ToolQuiet))
        setStatus("Processing...");
    WindowControl busy(WindowControl::SaveScreenCursor, nullptr, nullptr);
    busy.SetCursor(static_cast<int16_t>(crHourGlass));
    TEditorLink& link = EditorLink();
    fileinfoclass* old = link.GetCurrentFileInfo ? link.GetCurrentFileInfo() : nullptr;
    if (!old)
        return -5;
    // The same refusal as a tool run on the file says for its NUL; the page's tool writes no file,
    // and its box names the tool refused.
    if (!(f & ToolOnFile))
        if (const std::string why = old->WhyLinesCannotGoToJob(); !why.empty()) {
            const std::string text = "Orvalent cannot work on " + ShownFileName(old->GetName(14)) + ": " +
                                     why +
                                     ", which the tools cannot take: the text after it would be lost. The "
                                     "document was not changed.";
            if (!(f & ToolQuiet)) {
                setStatus(text);
                if (link.ShowMessageBox)
                    link.ShowMessageBox(text, "Orvalent: Cannot Use " + ToolTitle(tool), 1);
            }
            return ToolRefused;
        }

    JobHandle job;
    if (job.handle < 0)
        return -1;
    int32_t failure = 0;
    if (EngineSetInteger(job.handle, ZELID_JOB_TYPE, EngineJobTypeOfTool(tool)) < 0)
        failure = -2;
    if (!failure) {
        if (!(f & ToolOnFile)) {
            if (old->PassLinesToJob(job.handle) < 0)
                failure = -6;
            else if (old->sourceType == 1)
                Engine.ZELSetString(job.handle, ZELID_JOB_INPUT, old->fileName.getString());
        } else if (describeFileJob(job.handle, p->vol->fileToValidate.getString()) < 0) {
            failure = -6;
        }
    }
    if (failure)
        return failure;

    int32_t results = EngineRunJobWaiting(mainWindow(), p->vol->optionsHandle, job.handle);
    if (results < 0) {
        if (!(f & ToolQuiet))
            setStatus(results == ZEL_RUN_BUSY ? "Processing cancelled." : "Processing not done.");
        return -3;
    }
    struct ResultsHandle {
        int32_t handle;
        ~ResultsHandle() { EngineFreeHandle(handle, 0); }
    } resultsGuard{results};

    if ((f & ToolOnFile) && tool == ToolConvert)
        p->tools->lastToolFilename = p->vol->fileToValidate;

    int32_t code = 0;
    // A run the engine marks as failed gives no output to take over: its state is tested first.
    if (EngineGetFlag(results, ZELID_RESULT_STATUS, 2) != 0)
        code = -7;
    // A tool that gave the text back as it was (a page without a template, a page whose tags are in
    // that case already) leaves the document alone: no new step to undo, no change mark.
    // A tool that stopped (the template tool after its box) leaves it alone too.
    const bool stopped = code == 0 && EngineGetFlag(results, ZELID_RESULT_FLAGS, 1) != 0;
    // A tool run on a file whose output was the file's text leaves the file as it was, its time too.
    const bool unchanged =
        code == 0 && !stopped &&
        ((f & ToolOnFile) ? EngineGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_FILEUNCHANGED) != 0
                          : (f & ToolTakeOutput) && old->RunTextIsText(results) == 1);
    if (code == 0 && !stopped && !unchanged && (f & ToolTakeOutput)) {
        auto* fresh = new (std::nothrow) fileinfoclass(old->sharedList, old->documentList);
        if (!fresh)
            return -4;
        // A record that never took the old one's place must not clear the old one's list slots.
        auto discard = [](fileinfoclass* record) {
            record->listPositions[0] = record->listPositions[1] = -1;
            delete record;
        };
        PointerArrayManager* files = old->documentList;
        const int32_t index = files ? files->find(old) : -1;
        old->undoNext = nullptr;
        fresh->Assign(old, 2);
        // The record shows its results in the same views as the one it replaces; without them the
        // views would keep showing what they showed before, another document's messages among them.
        fresh->resultsList = old->resultsList;
        fresh->secondList = old->secondList;
        fresh->thirdList = old->thirdList;
        fresh->resultsPages = old->resultsPages;
        fresh->memoSource->SetTag(reinterpret_cast<intptr_t>(fresh));
        // The document's text first, with the steps that led to it, so that the tool's output comes
        // as one more step Undo takes back, and the user's edits before it stay undoable.
        const bool wasModified = old->memoSource->Modified();
        copyTextAndFormat(*old->memoSource, *fresh->memoSource);
        fresh->memoSource->CopyHistoryFrom(*old->memoSource);
        if (fresh->LoadRunText(results, 8) < 0) {
            discard(fresh);
            code = -4;
        } else {
            PointerArrayManager& undo = p->vol->undoFiles;
            int32_t slot = undo.firstEmpty();
            bool stored;
            if (slot >= 0) {
                stored = undo.setPointer(slot, old, false, false, true) == 1;
            } else {
                slot = undo.append(old);
                stored = slot >= 0;
            }
            if (!stored) {
                discard(fresh);
                ShowEngineCallError(-8, "RunTool()", "p->vol->undofiles->setPointer() failed");
                code = -8;
            } else if (index < 0 || files->setPointer(index, fresh, false, false, true) != 1) {
                undo.setPointer(slot, nullptr, false, false, true);
                discard(fresh);
                ShowEngineCallError(-8, "RunTool()", "oldfile->filearray->setPointer() failed");
                code = -8;
            } else {
                fresh->undoSlot = slot;
                fresh->undoList = &undo;
                // Changed, and once the step is undone as changed as the document was before.
                fresh->SetModifiedState(wasModified ? 10 : 4);
                fresh->UpdateSyntaxParser(0);
                tabinfoclass::UpdateForFileInfoChange(&p->vol->tabs, fresh, index, files, 4);
            }
        }
    }
    if (!(f & ToolQuiet))
        setStatus(code < 0  ? "An error occurred while processing the tool job."
                  : stopped ? "The tool stopped. The document was not changed."
                  : unchanged
                      ? ((f & ToolOnFile) ? "The tool made no change to the file: it was left as it was."
                                          : "The tool made no change to this document.")
                      : "Tool processing completed successfully.");
    return code == 0 && unchanged && (f & ToolOnFile) ? ToolLeftFileAsItWas : code;
}

int32_t LoadNetworkConfig(NetworkConfigClass* record, int32_t f) {
    if (!record)
        return -1;
    if (p && Engine.ZELGetIntegerEZ && Engine.ZELGetString) {
        const int32_t h = p->vol->optionsHandle;
        record->networkFlags = Engine.ZELGetIntegerEZ(h, ZELID_OPT_NETWORKWORD);
        const int32_t ids[4] = {ZELID_OPT_NETWORKSTRING1, ZELID_OPT_NETWORKSTRING2, ZELID_OPT_NETWORKSTRING3,
                                ZELID_OPT_NETWORKSTRING4};
        for (int32_t i = 0; i < 4; ++i) {
            const char* s = Engine.ZELGetString(h, ids[i]);
            record->strings[i] = s ? s : "";
        }
    }
    if (f & 1)
        record->agent = GetAgentText(1);
    if (f & 2)
        record->agent = ZelUpdateCheckAgentText;
    return 0;
}

int32_t RevalidateLastDocument() {
    if (!p)
        return 0;
    // F12 and the drop window's double click stay reachable before anything was validated; the
    // drop window's menu greys the command then, so these do nothing rather than validate "".
    const char* last = p->tools->lastValidateToolFilename.getString();
    if (!last || !*last)
        return 0;
    p->vol->fileToValidate = p->tools->lastValidateToolFilename;
    RunValidationJob(nullptr, 0, ValidateFile);
    return 0;
}

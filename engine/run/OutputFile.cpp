#include "engine/run/OutputFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/EngineMessageBox.h"
#include "engine/JobClass.h"
#include "engine/OptionBits.h"
#include "engine/ResultClass.h"
#include "engine/run/MsgStore.h"
#include "engine/run/RunBoxes.h"
#include "engine/run/ValidateArgs.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/OutputLineEnds.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"

namespace zel::run {

namespace {

constexpr uint32_t kQuestionBoxStyle = MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND; // 0x10024

void openFailedBox(const std::string& name, const std::string& cause) {
    showRunBox("There was an error opening the output file " + ShownFileName(name) +
                   (cause.empty() ? "" : ": " + cause) + ". Orvalent cannot continue with this operation.",
               "Orvalent: Error Opening Output File");
}

// The output as its store hands it out, line after line: the writer reads it once, as it writes
// it, and it never stands whole in memory. Without finalLineEnd the last line is written without a
// line end, as the file the tool read ended.
// With a form (the file a tool read, written back), the text goes out in that file's own form;
// with its line ends too (keepLineEnds): each line the tool did not take away keeps its end, and a
// line it added ends as the file's lines mostly end.
class OutputText : public TSaveText {
public:
    OutputText(const FileStore& lines, const std::string& lineEnd, bool finalLineEnd, const FileStore* form,
               bool keepLineEnds)
        : lines_(lines), lineEnd_(lineEnd), finalLineEnd_(finalLineEnd), form_(form),
          keepLineEnds_(keepLineEnds && form) {}
    uint32_t Read(const TPut& rawPut) const override {
        bool unwritable = false;
        std::string bytes;
        const TPut put = [&](const char* text, size_t length) {
            if (!form_)
                return rawPut(text, length);
            bytes.clear();
            if (!form_->appendFileText(bytes, text, length)) {
                unwritable = true;
                return false;
            }
            return rawPut(bytes.data(), bytes.size());
        };
        if (form_) {
            const std::string mark = form_->fileMark();
            if (!mark.empty() && !rawPut(mark.data(), mark.size()))
                return ERROR_WRITE_FAULT;
        }
        bool made;
        if (keepLineEnds_) {
            // A line the tool added ends as the file's lines mostly do, as the editor ends one.
            std::string common = lineEnd_;
            if (lines_.lineCount() != form_->lineCount()) {
                int32_t crLf = 0, lf = 0, cr = 0;
                for (int32_t i = 0; i < form_->lineCount(); ++i) {
                    const std::string_view end = form_->loadedLineEnd(i);
                    crLf += end == "\r\n";
                    lf += end == "\n";
                    cr += end == "\r";
                }
                static const char* const endTexts[] = {"\r\n", "\n", "\r"};
                if (crLf + lf + cr > 0)
                    common = endTexts[UsualLineEnd(crLf, lf, cr)];
            }
            const TOutputLineEnds ends(form_->lineCount(), lines_.lineCount(),
                                       [&](int32_t read, int32_t made) {
                                           const char* a = form_->lineAt(read);
                                           const char* b = lines_.lineAt(made);
                                           return a && b && std::strcmp(a, b) == 0;
                                       });
            const int32_t last = lines_.lineCount() - 1;
            int32_t at = 0;
            made = lines_.write("", [&](const char* text, size_t length) {
                if (!put(text, length))
                    return false;
                const int32_t i = at++;
                const int32_t kept = ends.KeptEndOf(i);
                const std::string end = kept >= 0                   ? form_->loadedLineEnd(kept)
                                        : i < last || finalLineEnd_ ? common
                                                                    : std::string();
                return end.empty() || put(end.data(), end.size());
            });
        } else if (finalLineEnd_) {
            made = lines_.write(lineEnd_.c_str(), put);
        } else {
            // Each line comes as one piece; its line end goes before the next one.
            bool first = true;
            made = lines_.write("", [&](const char* text, size_t length) {
                if (!first && !put(lineEnd_.data(), lineEnd_.size()))
                    return false;
                first = false;
                return put(text, length);
            });
        }
        if (unwritable)
            return ERROR_NO_UNICODE_TRANSLATION;
        return made ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    }

private:
    const FileStore& lines_;
    const std::string& lineEnd_;
    const bool finalLineEnd_;
    const FileStore* form_;
    const bool keepLineEnds_;
};

// The file already holds the text, byte for byte: writing it again would change nothing but its
// time, and tell every program that watches it (the editor with the page open) of a change that
// is none. False where the file cannot be read whole.
bool fileHolds(const std::string& name, const TSaveText& text) {
    HANDLE file =
        CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    std::string bytes;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart <= ZEL_LARGEST_FILE;
    if (read) {
        try {
            bytes.resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            read = false;
        }
        DWORD got = 0;
        read = read && (bytes.empty() ||
                        (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                         got == bytes.size()));
    }
    CloseHandle(file);
    if (!read)
        return false;
    size_t at = 0;
    const uint32_t made = text.Read([&](const char* piece, size_t length) {
        if (length > bytes.size() - at || bytes.compare(at, length, piece, length) != 0)
            return false;
        at += length;
        return true;
    });
    return made == 0 && at == bytes.size();
}

} // namespace

std::string outputLineEnd(int32_t lineEndCode, int32_t toolsFileType) {
    if (lineEndCode == 5)
        return toolsFileType == 2 ? "\r" : toolsFileType == 3 ? "\n" : "\r\n";
    if (lineEndCode == 2)
        return "\n";
    if (lineEndCode == 3)
        return "\r";
    return "\r\n";
}

int32_t runOutputStep(ArgsClass& args, int32_t mode) {
    if (!args.options)
        return -3;
    if (!args.job || !args.results)
        return -4;
    const ConfigClass& options = *args.options;
    const std::string name = args.job->outputFile.getString();
    const std::string lineEnd = outputLineEnd(args.job->lineEnd, options.tools.ConvertToolFileType);
    const FileStore& lines = args.results->lines1;
    // A tool's output over a file it read ends as that file ended: with a line end after its last
    // line, or without one. The tool changes the text, never how the user's file ends.
    const bool writesBackInput = args.job->inputMode == 1 && args.job->isPathJob();
    const bool finalLineEnd =
        !writesBackInput || args.job->paths.endsWithLineEnd() || args.job->paths.lineCount() == 0;

    // The file is written through the program's one file writer: a cut run never costs a whole
    // text, and a failure leaves the output and its backup as they were. What a cut run of this
    // writer left is settled by keeping the newest whole output, which is the engine's own.
    const bool keepBackup = mode == 1 && (options.tools.Flags40 & bits::tools::ToolsCreateBAKFiles);
    const std::string backup = ToolBackupName(name);
    if (name.empty()) {
        openFailedBox(name, "");
        return mode == 2 ? -5 : -1;
    }
    TSaveFailure failure;
    const OutputText text(lines, lineEnd, finalLineEnd, writesBackInput ? &args.job->paths : nullptr,
                          args.job->jobType != ZEL_JOBTYPE_COPY);
    if (writesBackInput && fileHolds(name, text)) {
        args.results->flags |= ZEL_RESULT_FILEUNCHANGED;
        return 0;
    }
    // Without the option no backup is made; a ".bak" file that stands there is not this run's, and
    // stays as it is.
    const TSaveOutcome outcome =
        SaveFileSafely(name, text, keepBackup ? backup : std::string(), failure, TEarlierSave::KeepNewest);
    if (outcome == TSaveOutcome::Saved) {
        // What the settling of an earlier cut save kept beside the output is the user's to know.
        if (!failure.Note.empty())
            showRunBox(failure.Note, "Orvalent: Unfinished Save");
        return 0;
    }
    // Stopped part-way (only a test stops a save): as after a killed run, nothing more is done.
    if (outcome == TSaveOutcome::Stopped)
        return -2;
    // Nothing could be made where the output goes: the file cannot be opened there.
    if (failure.InFolder && failure.File != backup) {
        openFailedBox(name, failure.Cause());
        return mode == 2 ? -5 : -1;
    }
    showRunBox("There was an error writing the output file " + ShownFileName(name) + ". " + failure.Text() +
                   " Orvalent cannot continue with this operation.",
               "Orvalent: Error Writing Output File");
    return failure.File == backup ? -1 : -2;
}

void showCompletion(ArgsClass& args) {
    if (!args.options || !args.job || !args.results)
        return;
    const JobClass& job = *args.job;
    const ResultClass& results = *args.results;
    const uint32_t general = args.options->general.Flags40;
    const uint32_t jobFlags = job.flags;
    auto chosen = [&](uint32_t overrideBit, uint32_t valueBit, uint32_t generalBit) {
        return (jobFlags & overrideBit) ? (jobFlags & valueBit) != 0 : (general & generalBit) != 0;
    };
    namespace jb = bits::job;
    namespace gb = bits::general;
    const bool valFiles = chosen(jb::ValChoiceSet, jb::ValChoice, gb::UseVALFiles);
    const bool neverView = chosen(jb::NeverViewSet, jb::NeverView, gb::NeverOpenVALFiles);
    const bool alwaysView = chosen(jb::AlwaysViewSet, jb::AlwaysView, gb::AlwaysOpenViewer);
    const bool quietWhenClean = (general & gb::IfNoErrorsWarningsDontView) != 0;
    const uint32_t noQuestion = jb::RecordMode | jb::NoCompletionQuestion | jb::NoCompletionQuestion2;
    const int32_t errors = results.messages ? results.messages->errorCount() : 0;
    const int32_t warnings = results.messages ? results.messages->warningCount() : 0;
    const bool clean = errors == 0 && warnings == 0;
    const std::string input = job.input.getString();
    const std::string output = job.outputFile.getString();
    const std::string counts = " is complete. This document contains " + std::to_string(errors) +
                               " error(s) and " + std::to_string(warnings) + " warning(s).";

    bool view = false;
    if (valFiles && neverView) {
        if (!(jobFlags & noQuestion) && !(jobFlags & jb::NoCompletionBox))
            showRunBox("The validation check of " + ShownFileName(input) + counts + " The output file " +
                           ShownFileName(output) + " was created with the validation results.",
                       "Orvalent: Validation Check Complete", ZEL_BOX_INFO);
    } else if (alwaysView) {
        view = true;
    } else if (quietWhenClean && clean && (jobFlags & noQuestion)) {
        view = false;
    } else if (quietWhenClean && !clean) {
        view = true;
    } else {
        view = showRunBox("The validation check of " + ShownFileName(input) + counts +
                              " Do you want to open the viewer with the results?",
                          "Orvalent: Open Viewer?", kQuestionBoxStyle) == IDYES;
    }

    bool opened = false;
    if (view) {
        const std::string viewer = args.options->general.OutputViewer.getString();
        const std::string commandLine = viewer + " " + QuoteFileName(output);
        opened = startProgram(commandLine.c_str(),
                              (general & gb::OpenViewerMaximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        if (!opened)
            showRunBox("There was an error starting the application " + ShownFileName(viewer) + ".",
                       "Orvalent: Error Starting Application");
    }
    if (quietWhenClean && clean && !opened && !(jobFlags & jb::RecordMode))
        DeleteFileA(output.c_str());
}

} // namespace zel::run

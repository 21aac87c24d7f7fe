#pragma once
// The state of one validation run and the walk over the document.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ConfigClass.h"
#include "engine/include/ZelValidator.h"
#include "engine/run/DocumentLines.h"
#include "engine/program/Interpreter.h"
#include "engine/run/LineBuffer.h"
#include "engine/run/MessageEmitter.h"
#include "engine/run/RunOptions.h"
#include "engine/run/RunStatistics.h"
#include "engine/run/StructureStore.h"
#include "engine/utils/ErrorStore.h"
#include "engine/utils/StrStoreEx.h"

class JobClass;
class ResultClass;

namespace zel::run {

struct Loc {
    int32_t line = -1;
    int32_t character = -1;
};

// Where each character of a tag's text stands, kept as runs rather than one location a
// character: a tag's characters come a line's stretch at a time, each one place after the one
// before, so a tag on one line is one run. A run either steps one character a place or repeats
// one location (the text a collapsed block is replaced by stands where the block began).
class PieceLocations {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        runs_.clear();
        size_ = 0;
    }
    void swap(PieceLocations& other) noexcept {
        runs_.swap(other.runs_);
        std::swap(size_, other.size_);
    }
    Loc operator[](size_t i) const {
        // Nearly every tag is one run or two: a walk back from the last finds it at once.
        size_t r = runs_.size() - 1;
        while (runs_[r].first > i)
            --r;
        const Run& run = runs_[r];
        return Loc{run.line, run.character + (run.step ? static_cast<int32_t>(i - run.first) : 0)};
    }
    Loc back() const { return (*this)[size_ - 1]; }
    void push_back(const Loc& l) { append(l.line, l.character, 1, true); }
    // n characters from (line, character) on, each one place after the one before.
    void appendStretch(int32_t line, int32_t character, size_t n) { append(line, character, n, true); }
    // The characters [from, to) give way to count characters standing at where.
    void replace(size_t from, size_t to, size_t count, const Loc& where) {
        std::vector<Loc> all(size_);
        for (size_t i = 0; i < size_; ++i)
            all[i] = (*this)[i];
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(from),
                  all.begin() + static_cast<std::ptrdiff_t>(to));
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(from), count, where);
        clear();
        for (const Loc& l : all)
            append(l.line, l.character, 1, false);
    }

private:
    struct Run {
        size_t first; // the run's first character in the text
        int32_t line;
        int32_t character;
        bool step; // false: every character of the run stands at (line, character)
    };
    void append(int32_t line, int32_t character, size_t n, bool step) {
        // A tag's first characters, or nearly always the next characters of the last run, on the
        // same line.
        if (runs_.empty() && n) {
            runs_.push_back(Run{size_, line, character, step});
            size_ += n;
            return;
        }
        if (step && !runs_.empty()) {
            const Run& last = runs_.back();
            if (last.step && last.line == line &&
                last.character + static_cast<int32_t>(size_ - last.first) == character) {
                size_ += n;
                return;
            }
        }
        appendRun(line, character, n, step);
    }
    void appendRun(int32_t line, int32_t character, size_t n, bool step) {
        if (n == 0)
            return;
        if (!runs_.empty()) {
            Run& last = runs_.back();
            const size_t length = size_ - last.first;
            const int32_t lastCharacter = last.character + (last.step ? static_cast<int32_t>(length - 1) : 0);
            if (last.line == line && (last.step || length == 1) && lastCharacter + 1 == character) {
                last.step = true;
                size_ += n;
                return;
            }
            if (n == 1 && last.line == line && (!last.step || length == 1) && lastCharacter == character) {
                last.step = false;
                size_ += n;
                return;
            }
        }
        runs_.push_back(Run{size_, line, character, step});
        size_ += n;
    }
    std::vector<Run> runs_;
    size_t size_ = 0;
};

// One cut of the document: a text run or a tag. A tag's text is what stands between its '<'
// and '>', with the location of every character; a tag that spans lines is joined by a blank. A
// text run has only its start: nothing reads its characters.
struct Piece {
    bool isTag = false;
    std::string text;
    PieceLocations locs; // tags only
    Loc start;           // the '<' of a tag, the first character of a text run
    Loc end;             // the closing '>' of a tag
    void clear() {
        isTag = false;
        text.clear();
        locs.clear();
        start = end = Loc{};
    }
    // Member by member: the walk hands every piece over this way, keeping both buffers.
    void swap(Piece& other) noexcept {
        std::swap(isTag, other.isTag);
        text.swap(other.text);
        locs.swap(other.locs);
        std::swap(start, other.start);
        std::swap(end, other.end);
    }
};

// What the run reads of its job.
struct RunInput {
    DocumentLines lines;
    std::string inputName;  // job string 8000
    std::string extension;  // job string 8003
    std::string outputName; // job string 8001
    int32_t jobType = 6;
    uint32_t jobFlags = 0; // job word 2000
    uint32_t codePage = 0; // job integer 5005: the code page the caller holds the lines in
    int64_t byteSize = 0;
    bool inputIsFile = false;
    HWND progress = nullptr;
};

// The run record of a job: filled by the job runner.
struct ArgsClass {
    HWND window = nullptr;
    void* context = nullptr;
    ConfigClass* options = nullptr;
    JobClass* job = nullptr;
    ResultClass* results = nullptr;
};

class ValidateArgsClass : public ArgsClass {
public:
    ValidateArgsClass();

    // With flag 1: links the store, resets the run state and takes the options copy; the run starts
    // at `start` when its caller read the clock already. 0, or negative when the store is missing
    // (-2).
    int initialize(int32_t flags, MsgStore* store, const RunOptions& options,
                   const SYSTEMTIME* start = nullptr);
    int uninitialize(int32_t flags);

    // Starts ignoring text up to the closing tag of name (for elements whose text is not checked);
    // with nests, opening tags of the name inside raise the closing tags it takes.
    void startIgnoring(const std::string& name, int32_t tagLine, bool nests = false);

    // The run's private copy of the caller's options (with the job runner; none in unit tests),
    // and the values of it the walk reads.
    std::unique_ptr<ConfigClass> privateOptions;
    RunOptions runOptions;
    RunInput input;
    MsgStore* store = nullptr;
    LineSink* output1 = nullptr; // the output text
    LineSink* output2 = nullptr; // the structure listing, when the job asks for it
    // Where that listing begins in line store 2 (-1: not written) and the listing flags it was
    // written with, so that a row can be traced back to the document.
    int32_t listing2First = -1;
    int32_t listing2Flags = 0;

    // Ignore-to-closing-tag state. The name is kept whole, however long.
    std::string ignoreName;
    int32_t ignoreStartLine = 0;
    int32_t ignoreTagLine = 0;
    bool ignoring = false;
    bool ignoreNests = false;
    int32_t ignoreDepth = 0; // elements of the name opened inside, not yet closed

    Piece piece;
    // Shared with the structure listing that the run's output makes from it when read.
    std::shared_ptr<StructureStore> structure = std::make_shared<StructureStore>();
    // The tag and entity checks' own state for this run, made by them on first use.
    std::shared_ptr<void> checkState;
    MessageEmitter emitter;
    int32_t statistics[kRunStatisticCount] = {0, 0, 0, 0, 0, 0, 0};
    // The run's own program interpreter: the programs it runs and the symbols they set, which
    // the results' symbol getters answer from.
    Interpreter interpreter;
    ErrorStore errors;
    // Set by checks that fail internally; the walk stops at the next piece.
    ErrorStore internalErrors;
    bool initialized = false;
    int32_t reserved = -1;
    int32_t jobType = -1;

    int32_t tagsSeen = 0;
    int32_t xmlDeclarations = 0;
    int32_t lastLineReached = 0;
    int32_t currentLineIndex = 0;
    SYSTEMTIME startTime{};
    double elapsed = 0.0;
    bool limitReached = false;
};

// Walks the document: 0 when finished, -2 on a recorded internal failure, -3 / -4 when the
// closing-tag / tag check fails, -5 when the structure store refuses an entry.
int validate(ValidateArgsClass& args);

// Replaces every block from open through close in a tag piece by the replacement, keeping the
// locations around it; returns the number replaced. The flags are those of the located string's
// collapseBlocks.
int collapseBlocks(Piece& piece, const char* open, const char* close, const char* replacement, int flags);

} // namespace zel::run

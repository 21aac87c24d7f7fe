#pragma once
// A text held as a list of lines: a whole file loaded at once, or lines added one by one, or runs
// of lines made when they are read (see LineSource). Failures record one numbered error and leave
// the store empty (loads) or unchanged (adds).

#include "engine/utils/ErrorStore.h"
#include "engine/utils/IntStore.h"
#include "engine/utils/LineSource.h"
#include "engine/utils/PointerArrayManager.h"
#include "engine/utils/StrStore.h"
#include "engine/utils/StrStoreEx.h"
#include "engine/utils/TextArena.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FileStore {
public:
    static constexpr int32_t LoadFailed = -1000000000;
    enum Property : int32_t { FileSize = 0, CurrentLine = 1, Continuation = 2 };

    FileStore();
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    int32_t loadFile(const char* name, const char* mode = "rb");
    int32_t load(FILE* stream, bool close);
    // 0, -1 when a line cannot be stored, -2 when a continuation has no line to continue.
    // flag 1: the next text added continues the last line.
    int32_t addLine(const char* text, int32_t flag = 0);
    int32_t addLine(StrStore* line, int32_t flag = 0); // takes the string; frees it on failure
    // Adds count lines that source makes, its lines first..first + count - 1, as one record; a
    // continued last line takes the first of them as addLine would. 0, or -1 when out of memory.
    int32_t addLines(std::shared_ptr<const LineSource> source, int32_t first, int32_t count);
    // addLines(source, 0, source->count()) when the store's lines are next read, counted or added
    // to: a run's output ends with lines that most callers never read, and counting them is a
    // walk of their own. The source must give the same lines until then. 0, or -1 without one.
    int32_t addCountedWhenRead(std::shared_ptr<const LineSource> source);

    // The lines as they stand now, for a reader that keeps them while the store goes on: lines
    // added later do not disturb the ones it has, and a change or a clear of the store leaves
    // them as they were. (A run's results list the document's lines from the job's store so.)
    class Lines {
    public:
        int32_t count() const { return count_; }
        // Line i, nullptr when out of range; a made line is written into scratch and read there.
        const char* at(int32_t i, std::string& scratch) const;
        // Line i behind its listing number ("   7: " for i 6), where it stands, in a store that
        // keeps its lines numbered (numberLines); nullptr otherwise or when out of range.
        const char* numbered(int32_t i) const;
        // The characters of all lines, line ends left out; -1 when some lines are made.
        int64_t characters() const { return runs_.empty() ? static_cast<int64_t>(characters_) : -1; }
        // The length of the listing number of kept line k (from 0).
        static size_t numberLength(size_t k) {
            if (k < 9999) // four characters wide at least: most documents' every line
                return 6;
            size_t digits = 1;
            for (size_t v = k + 1; v >= 10; v /= 10)
                ++digits;
            return digits + 2;
        }

    private:
        friend class FileStore;
        // Lines first..first + count - 1 of the store: kept lines from start in kept_, or the
        // source's lines from start.
        struct Run {
            int32_t first;
            int32_t count;
            int64_t start;
            std::shared_ptr<const LineSource> source;
        };
        const Run& runOf(int32_t i) const;
        // Hands every line to put in order, with its length and then lineEnd: a walk of the whole
        // store goes from run to run instead of seeking each line's run.
        bool each(const std::string& lineEnd,
                  const std::function<bool(const char* text, size_t length)>& put) const;
        bool made(int32_t i) const { return !runs_.empty() && runOf(i).source; }
        // Line i is made by its source and not kept whole by it: a copy must be kept to hand it out.
        bool madeOnly(int32_t i) const;
        bool keep(uint64_t position);
        // Adds n characters of text as a new kept line (behind its number when numbered_).
        bool addKept(const char* text, size_t n);
        // Kept line k's text, past its number.
        const char* keptText(size_t k) const {
            const char* text = text_.at(kept_[k]);
            return numbered_ ? text + numberLength(k) : text;
        }
        // Line i of the store that source line k stands for, when the source keeps it (made lines only).
        const char* keptBySource(int32_t i) const;
        bool add(std::shared_ptr<const LineSource> source, int32_t first, int32_t count);
        bool lastIsKept() const { return runs_.empty() || !runs_.back().source; }
        std::shared_ptr<Lines> copy() const;
        TextArena text_;
        // Each kept line's place in the text: four bytes a line, and a deque, so that a long
        // listing's index is never copied whole as it grows.
        std::deque<uint32_t> kept_;
        std::vector<Run> runs_; // empty while every line is kept
        int32_t count_ = 0;
        bool numbered_ = false;   // each kept text begins with the kept line's listing number
        uint64_t characters_ = 0; // of the kept lines
    };
    std::shared_ptr<const Lines> share() const {
        settle();
        return lines_;
    }
    // Keeps every line from here on behind its listing number, where a listing of the lines
    // (Lines::numbered) reads them instead of making copies: a document's store, whose lines a
    // run's output lists again. Readers of the lines see them as ever. Takes effect on an empty
    // store and lasts through clear().
    void numberLines();

    const char* line(int32_t i, SpecificLocation* location = nullptr);
    const char* lineTabsAsBlanks(int32_t i, SpecificLocation* location = nullptr);
    const char* lineNoMove(int32_t i);
    // Line i (0-based) without moving the current line; nullptr when out of range. Every line
    // handed out, made when read or kept, stays readable until the store is cleared or freed, so
    // a caller may hold any number of them at once.
    const char* lineAt(int32_t i) const;
    const char* nextLine(int32_t* atEnd, SpecificLocation* location = nullptr);
    int32_t lineCount() const {
        settle();
        return lines_->count();
    }
    int32_t totalCharacters(int32_t flags = 0) const;
    void recomputeLengths();
    // Every line followed by lineEnd, handed to put piece by piece (a line and its end) until put
    // answers false: a long text is never made whole, and no made line is kept. False when a line
    // could not be made (out of memory).
    bool write(const char* lineEnd, const std::function<bool(const char* text, size_t length)>& put) const;
    void clear();
    void resetLocation();

    const ErrorStore& errors() const { return errors_; }
    const StrStore& fileName() const { return fileName_; }
    int32_t property(int32_t p) const { return props_.value(p); }
    const char* currentText() const { return current_; }
    // Where a loaded file held a NUL character, the first of each line (line and character from
    // 1, in line order); the text holds a blank in its place.
    struct Position {
        int32_t line;
        int32_t character;
    };
    const std::vector<Position>& nulCharacters() const { return nulCharacters_; }
    // The code page a loaded file of a Unicode form was decoded into (the program's or CP_UTF8); 0
    // for a file of bytes as they are and for lines that were added.
    uint32_t heldPage() const { return heldPage_; }
    // How a refusal names a NUL character at a position: every tool that cannot carry one says it
    // in these words, whether it read the text from a file or from the editor.
    static std::string nulCharacterCause(Position at);
    // The loaded file's text ended with a line end after its last line (false for an empty file
    // and for lines that were added rather than loaded).
    bool endsWithLineEnd() const { return endsWithLineEnd_; }
    // The line end that followed loaded line i in the file ("\r\n", "\n" or "\r"; "" after the
    // last line when the file ended without one, for lines that were added, and for every line of
    // a store that does not keep them).
    const char* loadedLineEnd(int32_t i) const;
    // Whether the loads from here on keep each line's end for loadedLineEnd: a byte a line, which
    // only a store whose file a tool writes back needs, not one that is only read (a validation's).
    // Off at first; lasts through clear().
    void keepLoadedLineEnds(bool keep) { keepLoadedLineEnds_ = keep; }
    const SpecificLocation& currentLocation() const { return location_; }

    // Writing a loaded file back: its text is turned into the file's own form (a Unicode form of
    // two or four bytes a character, with its byte-order mark where the file had one, or the bytes
    // as they are). Where the lines cannot give the file's bytes back (a NUL became a blank, a code
    // that is no character was read as U+FFFD), whyNotWritableBack() says why, for a refusal; empty
    // otherwise.
    std::string whyNotWritableBack() const;
    // The bytes the written file begins with, and each piece of its text (lines and line ends,
    // whole characters) in the file's form; false where a piece has no form there.
    std::string fileMark() const;
    bool appendFileText(std::string& out, const char* text, size_t length) const;

private:
    int32_t fail(int32_t number, const char* text);
    // The lines of addCountedWhenRead() added, before anything reads or adds lines.
    void settle() const {
        if (pending_)
            settlePending();
    }
    void settlePending() const;
    mutable std::shared_ptr<const LineSource> pending_;
    // The Continuation property, asked and set for every line added: kept here, and in the
    // properties only when it changes.
    void setContinues(bool continues) {
        if (continues != continues_)
            props_.set(Continuation, continues ? 1 : 0);
        continues_ = continues;
    }
    bool continues_ = false;
    int32_t appendNew(const char* text, int32_t n);
    bool endsWithLineEnd_ = false;
    // Of each loaded line, what ended it: 0 nothing, 1 CR LF, 2 LF, 3 CR (kept when asked for).
    std::vector<uint8_t> loadedLineEnds_;
    bool keepLoadedLineEnds_ = false;
    bool numbered_ = false;
    const char* current_;
    IntStore props_;
    ErrorStore errors_;
    StrStore fileName_;
    StrStoreEx lineBuffer_;
    SpecificLocation location_;
    // The lines, packed; a kept line already handed out stays readable until the store is
    // cleared (a continued last line is read from its new place from then on). Shared with
    // readers of share(): a change of a line they may hold first takes a copy of its own.
    std::shared_ptr<Lines> lines_;
    // Lines the store left to a reader when it took a copy to change, with the text of the kept
    // lines it handed out before, until the store is cleared.
    std::vector<std::shared_ptr<const Lines>> handedOut_;
    // The made lines handed out so far, written into madeText_ where they stay until the store
    // is cleared: read again, a line is the same text at the same place. They are written a group
    // of kGroup line numbers at a time: the first line read of a group writes every made line of
    // the group, one after another, as one text, and only the group's place is kept, so that a
    // listing read whole costs its characters and four bytes a group. A line of a group the store
    // has not filled yet gets a place of its own. Walks of the whole store for the store's own
    // work read through a scratch string instead, so that writing out a long listing keeps no
    // copy of it.
    static constexpr int32_t kGroup = 16;
    mutable std::vector<uint32_t> madeGroups_; // a group's place in madeText_ + 1, 0 where none was
    mutable std::unordered_map<int32_t, const char*> madeAlone_;
    mutable TextArena madeText_;
    // The made line read last and where it stands, for the next line read in order.
    mutable int32_t lastMade_ = -1;
    mutable const char* lastMadeText_ = nullptr;
    mutable std::string scratch_; // where lineAt makes a line
    const char* madeLine(int32_t i) const;
    const char* peek(int32_t i, std::string& scratch) const { return lines_->at(i, scratch); }
    bool ownLastLine();
    bool setLast(const char* text, bool add);
    int32_t splitLoaded(char* text, size_t length);
    std::vector<Position> nulCharacters_;
    int32_t unicodeForm_ = 0;    // zel::text::UnicodeForm of the loaded file
    bool marked_ = false;        // the file began with that form's byte-order mark
    uint32_t heldPage_ = 0;      // the code page its text was decoded into
    bool formRoundTrips_ = true; // its text in its form gives its bytes back
};

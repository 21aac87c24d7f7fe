#include "engine/utils/FileStore.h"

#include "engine/include/ZelValidator.h"
#include "engine/utils/UnicodeText.h"
#include "framework/core/DiskFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

FileStore::FileStore() : current_(nullptr), lines_(std::make_shared<Lines>()) {
    props_.resize(3, 0);
    props_.set(FileSize, -1);
    props_.set(CurrentLine, 0);
    location_.reset();
}

FileStore::~FileStore() = default;

const FileStore::Lines::Run& FileStore::Lines::runOf(int32_t i) const {
    // The last run whose first line is not past i (the first run begins at line 0).
    return *(std::upper_bound(runs_.begin(), runs_.end(), i,
                              [](int32_t line, const Run& r) { return line < r.first; }) -
             1);
}

namespace {

// Kept line k's listing number as the output lists a document's lines: the line's number (k + 1),
// at least four characters wide, and ": ". Written into out (room for 16); returns its length.
size_t writeListingNumber(char* out, size_t k) {
    const size_t length = FileStore::Lines::numberLength(k);
    char* at = out + length - 2;
    size_t v = k + 1;
    do {
        *--at = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (at > out)
        *--at = ' ';
    out[length - 2] = ':';
    out[length - 1] = ' ';
    return length;
}

} // namespace

const char* FileStore::Lines::numbered(int32_t i) const {
    // With made lines among them, a kept line's place in the store is not its place among the kept.
    if (!numbered_ || !runs_.empty() || i < 0 || i >= count_)
        return nullptr;
    return text_.at(kept_[static_cast<size_t>(i)]);
}

const char* FileStore::Lines::keptBySource(int32_t i) const {
    if (runs_.empty() || i < 0 || i >= count_)
        return nullptr;
    const Run& run = runOf(i);
    return run.source ? run.source->kept(static_cast<int32_t>(run.start + (i - run.first))) : nullptr;
}

bool FileStore::Lines::madeOnly(int32_t i) const {
    if (runs_.empty())
        return false;
    const Run& run = runOf(i);
    return run.source && !run.source->kept(static_cast<int32_t>(run.start + (i - run.first)));
}

bool FileStore::Lines::addKept(const char* text, size_t n) {
    char* at;
    if (numbered_) {
        // The number written where the line goes, and the line behind it.
        const size_t length = numberLength(kept_.size());
        at = text_.room(length + n);
        if (at) {
            writeListingNumber(at, kept_.size());
            std::memcpy(at + length, text, n);
            at[length + n] = 0;
        }
    } else {
        at = text_.add(text, n);
    }
    if (!at || !keep(text_.positionOfLast(at)))
        return false;
    characters_ += n;
    return true;
}

const char* FileStore::Lines::at(int32_t i, std::string& scratch) const {
    if (i < 0 || i >= count_)
        return nullptr;
    if (runs_.empty())
        return keptText(static_cast<size_t>(i));
    const Run* run = &runOf(i);
    const int64_t k = run->start + (i - run->first);
    if (!run->source)
        return keptText(static_cast<size_t>(k));
    scratch.clear();
    run->source->line(static_cast<int32_t>(k), scratch);
    return scratch.c_str();
}

bool FileStore::Lines::each(const std::string& lineEnd,
                            const std::function<bool(const char* text, size_t length)>& put) const {
    auto kept = [&](size_t k) {
        const char* text = keptText(k);
        return put(text, std::strlen(text)) && (lineEnd.empty() || put(lineEnd.data(), lineEnd.size()));
    };
    if (runs_.empty()) {
        for (size_t k = 0; k < kept_.size(); ++k)
            if (!kept(k))
                return false;
        return true;
    }
    // A made line takes its line end in the same piece.
    std::string scratch;
    for (const Run& r : runs_)
        for (int64_t k = r.start; k < r.start + r.count; ++k) {
            if (!r.source) {
                if (!kept(static_cast<size_t>(k)))
                    return false;
                continue;
            }
            scratch.clear();
            r.source->line(static_cast<int32_t>(k), scratch);
            scratch += lineEnd;
            if (!put(scratch.data(), scratch.size()))
                return false;
        }
    return true;
}

bool FileStore::Lines::keep(uint64_t position) {
    if (position > UINT32_MAX)
        return false;
    try {
        kept_.push_back(static_cast<uint32_t>(position));
    } catch (...) {
        return false;
    }
    if (!runs_.empty()) {
        if (!runs_.back().source) {
            ++runs_.back().count;
        } else {
            try {
                runs_.push_back(Run{count_, 1, static_cast<int64_t>(kept_.size()) - 1, nullptr});
            } catch (...) {
                kept_.pop_back();
                return false;
            }
        }
    }
    ++count_;
    return true;
}

bool FileStore::Lines::add(std::shared_ptr<const LineSource> source, int32_t first, int32_t count) {
    if (count > INT32_MAX - count_)
        return false;
    try {
        if (runs_.empty() && count_ > 0)
            runs_.push_back(Run{0, count_, 0, nullptr});
        Run* last = runs_.empty() ? nullptr : &runs_.back();
        if (last && last->source == source && last->start + last->count == first)
            last->count += count;
        else
            runs_.push_back(Run{count_, count, first, std::move(source)});
    } catch (...) {
        return false;
    }
    count_ += count;
    return true;
}

std::shared_ptr<FileStore::Lines> FileStore::Lines::copy() const {
    auto lines = std::make_shared<Lines>();
    lines->numbered_ = numbered_;
    std::string scratch;
    for (int32_t i = 0; i < count_; ++i) {
        if (!runs_.empty() && runOf(i).source) {
            const Run& r = runOf(i);
            if (!lines->add(r.source, static_cast<int32_t>(r.start), r.count))
                throw std::bad_alloc();
            i = r.first + r.count - 1;
            continue;
        }
        const char* text = at(i, scratch);
        if (!lines->addKept(text, std::strlen(text)))
            throw std::bad_alloc();
    }
    return lines;
}

void FileStore::clear() {
    pending_.reset();
    current_ = nullptr;
    fileName_.clear();
    // A reader of the lines keeps them; the store goes on with lines of its own.
    lines_ = std::make_shared<Lines>();
    lines_->numbered_ = numbered_;
    handedOut_ = {};
    madeGroups_ = {};
    madeAlone_ = {};
    madeText_.clear();
    lastMade_ = -1;
    lastMadeText_ = nullptr;
    props_.set(FileSize, -1);
    props_.set(CurrentLine, -1);
    setContinues(false);
    endsWithLineEnd_ = false;
    loadedLineEnds_ = {};
    location_ = SpecificLocation();
    location_.reset();
    errors_.clear();
    nulCharacters_.clear();
    unicodeForm_ = 0;
    marked_ = false;
    heldPage_ = 0;
    formRoundTrips_ = true;
}

std::string FileStore::nulCharacterCause(Position at) {
    return "it holds a NUL character (line " + std::to_string(at.line) + ", character " +
           std::to_string(at.character) + ")";
}

std::string FileStore::whyNotWritableBack() const {
    if (!nulCharacters_.empty())
        return nulCharacterCause(nulCharacters_[0]) + ", which would be written back as a blank";
    if (!formRoundTrips_)
        return "its bytes are UTF-16 or UTF-32, or look as if they were, but not all of them read as "
               "characters "
               "of that form, which cannot be written back as they were";
    return {};
}

const char* FileStore::loadedLineEnd(int32_t i) const {
    static const char* const kEnds[] = {"", "\r\n", "\n", "\r"};
    if (i < 0 || static_cast<size_t>(i) >= loadedLineEnds_.size())
        return "";
    return kEnds[loadedLineEnds_[static_cast<size_t>(i)]];
}

std::string FileStore::fileMark() const {
    return marked_ ? zel::text::unicodeMark(static_cast<zel::text::UnicodeForm>(unicodeForm_))
                   : std::string();
}

bool FileStore::appendFileText(std::string& out, const char* text, size_t length) const {
    return zel::text::appendUnicode(out, text, length, heldPage_,
                                    static_cast<zel::text::UnicodeForm>(unicodeForm_));
}

void FileStore::numberLines() {
    numbered_ = true;
    if (lineCount() == 0)
        lines_->numbered_ = true;
}

void FileStore::resetLocation() {
    location_.reset();
}

int32_t FileStore::fail(int32_t number, const char* text) {
    clear();
    errors_.set(number, text);
    return LoadFailed;
}

int32_t FileStore::loadFile(const char* name, const char* mode) {
    std::string refusal;
    FILE* stream = name ? OpenDiskFileStream(name, refusal, mode ? mode : "rb") : nullptr;
    if (!stream)
        return fail(9805241,
                    ("loadFile() can't open file" + (refusal.empty() ? "" : ": " + refusal)).c_str());
    int32_t result = load(stream, true);
    if (result == 1)
        fileName_.assign(name);
    return result;
}

namespace {

// A text in a Unicode form of two or four bytes a character is read as the editor shows it: by its
// byte-order mark, or UTF-16 without one as the editor tells it, so that a page the editor holds
// by its characters is checked and changed by its characters here too. The decoded text replaces
// the file's bytes in text (length bytes); false when out of memory. marked tells whether the form
// came with its mark; roundTrips whether the text in that form gives the file's bytes back.
bool decodeUnicode(std::unique_ptr<char[]>& text, size_t& length, zel::text::UnicodeForm& form, bool& marked,
                   uint32_t& page, bool& roundTrips) {
    form = zel::text::unicodeForm(text.get(), length);
    marked = form != zel::text::UnicodeForm::None;
    bool unholdable = false;
    if (!marked)
        form = zel::text::unmarkedForm(text.get(), length, &unholdable);
    page = 0;
    // A text that only looks like UTF-16 or UTF-32 is read as its bytes, and never written back.
    roundTrips = !unholdable;
    if (form == zel::text::UnicodeForm::None)
        return true;
    const size_t mark = marked ? zel::text::markSize(form) : 0;
    try {
        std::string bytes(text.get() + mark, length - mark);
        unsigned held = 0;
        if (!zel::text::decodeUnicode(bytes, form, &held) || bytes.size() >= 0x7FFFFFF0u)
            return false;
        page = held;
        std::string back;
        back.reserve(length - mark);
        roundTrips = zel::text::appendUnicode(back, bytes.data(), bytes.size(), held, form) &&
                     back.size() == length - mark &&
                     std::memcmp(back.data(), text.get() + mark, back.size()) == 0;
        back = std::string();
        text.reset();
        text.reset(new (std::nothrow) char[bytes.size() + 1]);
        if (!text)
            return false;
        std::memcpy(text.get(), bytes.data(), bytes.size());
        text[bytes.size()] = 0;
        length = bytes.size();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A NUL would end its line for every reader of the store: the rest of the line would go
// unchecked. Each becomes a blank; the result holds where the first of each line stood.
std::vector<size_t> replaceNulCharacters(char* text, size_t length) {
    std::vector<size_t> firsts;
    const void* found = length ? std::memchr(text, 0, length) : nullptr;
    if (!found)
        return firsts;
    bool lineHasOne = false;
    for (size_t i = static_cast<size_t>(static_cast<const char*>(found) - text); i < length; ++i) {
        if (text[i] == 0) {
            text[i] = ' ';
            if (!lineHasOne)
                firsts.push_back(i);
            lineHasOne = true;
        } else if (text[i] == '\n' || text[i] == '\r') {
            lineHasOne = false;
        }
    }
    return firsts;
}

} // namespace

// The file is read once, into the block its lines stay in: each line end becomes the line's
// terminator where it stands, so a loaded document costs its own size and no copy of it.
int32_t FileStore::load(FILE* stream, bool close) {
    clear();
    if (!stream)
        return fail(9805261, "loadFile() passed a NULL FILE *");
    auto finish = [&](int32_t number, const char* text) {
        if (close)
            std::fclose(stream);
        return fail(number, text);
    };
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return finish(9805242, "fseek() failed in loadWholeFile()");
    long size = std::ftell(stream);
    if (size < 0 || size > ZEL_LARGEST_FILE)
        return finish(9805243, "ftell() failed in loadWholeFile()");
    if (std::fseek(stream, 0, SEEK_SET) != 0)
        return finish(9805244, "fseek() failed in loadWholeFile()");
    std::unique_ptr<char[]> text;
    size_t length = static_cast<size_t>(size);
    if (size > 0) {
        text.reset(new (std::nothrow) char[length + 1]);
        if (!text)
            return finish(9805245, "setStringLength() failed in loadWholeFile()");
        if (std::fread(text.get(), 1, length, stream) != length)
            return finish(9805246, "fread() failed in loadWholeFile()");
        text[length] = 0;
    }
    if (close)
        std::fclose(stream);
    zel::text::UnicodeForm form = zel::text::UnicodeForm::None;
    bool marked = false;
    uint32_t page = 0;
    bool roundTrips = true;
    if (text && !decodeUnicode(text, length, form, marked, page, roundTrips))
        return fail(9805248, "not enough memory to decode the text in loadWholeFile()");
    unicodeForm_ = static_cast<int32_t>(form);
    marked_ = marked;
    heldPage_ = page;
    formRoundTrips_ = roundTrips;
    props_.set(FileSize, static_cast<int32_t>(size));
    endsWithLineEnd_ = length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r');
    if (length > 0 && lines_->numbered_) {
        // The lines are laid out anew behind their numbers; the text read goes when they are.
        if (splitLoaded(text.get(), length) != 0)
            return fail(9805247, "addLine() failed in parseWholeFile()");
    } else if (length > 0) {
        char* kept = text.get();
        if (!lines_->text_.adopt(text.release(), length + 1))
            return fail(9805245, "setStringLength() failed in loadWholeFile()");
        if (splitLoaded(kept, length) != 0)
            return fail(9805247, "addLine() failed in parseWholeFile()");
    }
    props_.set(CurrentLine, 0);
    return 1;
}

// Cuts the loaded text, the arena's last block, into lines where it stands: a carriage return,
// a line feed or both together end a line, and the end of the text ends the last one. In a
// numbered store the text stays outside the arena: the lines go into one block of their own, each
// behind its number.
int32_t FileStore::splitLoaded(char* text, size_t length) {
    const std::vector<size_t> nuls = replaceNulCharacters(text, length);
    auto lineEnd = [&](size_t start) {
        size_t end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        return end;
    };
    auto nextStart = [&](size_t end) {
        return end < length && text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? end + 2
                                                                                              : end + 1;
    };
    char* numbered = nullptr;
    size_t written = 0;
    if (lines_->numbered_) {
        // Each line's end becomes its terminator, so the text's length and a number a line hold it.
        size_t bytes = length + 1;
        for (size_t start = 0, k = lineCount(); start < length; start = nextStart(lineEnd(start)), ++k)
            bytes += Lines::numberLength(k);
        numbered = new (std::nothrow) char[bytes];
        if (!numbered || !lines_->text_.adopt(numbered, bytes))
            return -1;
    }
    const uint64_t base = lines_->text_.positionOfLast(numbered ? numbered : text);
    size_t nextNul = 0;
    for (size_t start = 0; start < length;) {
        const size_t end = lineEnd(start);
        const size_t next = nextStart(end);
        if (keepLoadedLineEnds_) {
            try {
                loadedLineEnds_.push_back(end >= length       ? 0
                                          : next == end + 2   ? 1
                                          : text[end] == '\n' ? 2
                                                              : 3);
            } catch (...) {
                return -1;
            }
        }
        text[end] = 0;
        if (numbered) {
            const size_t at = written;
            written += writeListingNumber(numbered + written, static_cast<size_t>(lineCount()));
            std::memcpy(numbered + written, text + start, end - start);
            written += end - start;
            numbered[written++] = 0;
            if (!lines_->keep(base + at))
                return -1;
        } else if (!lines_->keep(base + start)) {
            return -1;
        }
        lines_->characters_ += end - start;
        if (nextNul < nuls.size() && nuls[nextNul] < end) {
            try {
                nulCharacters_.push_back({lineCount(), static_cast<int32_t>(nuls[nextNul] - start) + 1});
            } catch (...) {
                return -1;
            }
            ++nextNul;
        }
        start = next;
    }
    return 0;
}

// A reader of the lines may hold the last line: it gets a copy of its own to change. (A continued
// last line is always kept as text: adding made lines ends a continuation.) The lines left to the
// reader stay with the store too: the kept lines handed out so far stand in their text, which
// must not go back to the arenas' pool (and on to another store) when the reader lets go.
bool FileStore::ownLastLine() {
    try {
        if (lines_.use_count() > 1) {
            std::shared_ptr<Lines> own = lines_->copy();
            handedOut_.push_back(lines_);
            lines_ = std::move(own);
        }
    } catch (...) {
        return false;
    }
    return lines_->lastIsKept();
}

// Records where the newest text stands, as a new last line or in place of the (kept) last line.
// False when the index cannot hold it; the text stays unused in the arena until the store is
// cleared.
bool FileStore::setLast(const char* text, bool add) {
    const uint64_t position = lines_->text_.positionOfLast(text);
    if (add)
        return lines_->keep(position);
    if (position > UINT32_MAX)
        return false;
    lines_->kept_.back() = static_cast<uint32_t>(position);
    return true;
}

int32_t FileStore::appendNew(const char* text, int32_t n) {
    return lines_->addKept(text, static_cast<size_t>(n)) ? 0 : -1;
}

int32_t FileStore::addLine(const char* text, int32_t flag) {
    settle();
    if (!text)
        text = "";
    int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length > 0 && text[length - 1] == '\n')
        --length;
    const char* end = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(length)));
    int32_t first = end ? static_cast<int32_t>(end - text) : length;
    if (continues_) {
        if (lineCount() == 0)
            return -2;
        if (!ownLastLine())
            return -1;
        std::string scratch;
        const char* last = peek(lineCount() - 1, scratch);
        // A numbered line grows from its number on, the text the arena added last.
        const size_t number = lines_->numbered_ ? Lines::numberLength(lines_->kept_.size() - 1) : 0;
        char* grown = last ? lines_->text_.growLast(last - number, std::strlen(last) + number, text,
                                                    static_cast<size_t>(first))
                           : nullptr;
        if (!grown || !setLast(grown, false))
            return -1;
        lines_->characters_ += static_cast<uint64_t>(first);
    } else if (appendNew(text, first) != 0) {
        return -1;
    }
    int32_t pos = first;
    while (pos < length) {
        ++pos; // past the line feed
        const char* next =
            static_cast<const char*>(std::memchr(text + pos, '\n', static_cast<size_t>(length - pos)));
        int32_t stop = next ? static_cast<int32_t>(next - text) : length;
        if (appendNew(text + pos, stop - pos) != 0)
            return -1;
        pos = stop;
    }
    setContinues(flag == 1);
    return 0;
}

int32_t FileStore::addCountedWhenRead(std::shared_ptr<const LineSource> source) {
    if (!source)
        return -1;
    settle();
    pending_ = std::move(source);
    return 0;
}

void FileStore::settlePending() const {
    // Taken off first: adding the lines goes through the store's own entries, which settle again.
    // Only a store given addCountedWhenRead() has lines pending, and that call needs it changeable.
    std::shared_ptr<const LineSource> source = std::move(pending_);
    pending_.reset();
    FileStore& store = const_cast<FileStore&>(*this);
    int32_t count = -1;
    try {
        count = source->count();
    } catch (...) {
    }
    if (store.addLines(std::move(source), 0, count) != 0)
        store.errors_.set(9805270, "addCountedWhenRead(): the lines could not be counted or stored");
}

int32_t FileStore::addLines(std::shared_ptr<const LineSource> source, int32_t first, int32_t count) {
    settle();
    if (!source || count < 0 || first < 0)
        return -1;
    if (count == 0)
        return 0;
    if (continues_) {
        std::string text;
        try {
            source->line(first, text);
        } catch (...) {
            return -1;
        }
        if (addLine(text.c_str(), 0) != 0)
            return -1;
        ++first;
        --count;
    }
    if (count > 0 && !lines_->add(std::move(source), first, count))
        return -1;
    setContinues(false);
    return 0;
}

int32_t FileStore::addLine(StrStore* line, int32_t flag) {
    if (!line)
        return -1;
    int32_t result = addLine(line->getString(), flag);
    delete line;
    return result;
}

const char* FileStore::lineAt(int32_t i) const {
    if (i < 0 || i >= lineCount())
        return nullptr;
    // A kept line is read where it stands, and so is a made one that its source keeps whole; only
    // the others need a place of their own.
    if (!lines_->made(i))
        return lines_->at(i, scratch_);
    if (const char* kept = lines_->keptBySource(i))
        return kept;
    try {
        return madeLine(i);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const char* FileStore::madeLine(int32_t i) const {
    if (const auto alone = madeAlone_.find(i); alone != madeAlone_.end())
        return alone->second;
    const int32_t first = i / kGroup * kGroup;
    if (lineCount() - first < kGroup) {
        lines_->at(i, scratch_);
        const char* kept = madeText_.add(scratch_.data(), scratch_.size());
        if (kept)
            madeAlone_.emplace(i, kept);
        return kept;
    }
    const size_t group = static_cast<size_t>(i / kGroup);
    if (madeGroups_.size() <= group)
        madeGroups_.resize(static_cast<size_t>(lineCount() / kGroup), 0);
    // The group's text holds only the lines that are made here: a line its source keeps (a
    // document's line listed again, as long as the document's longest) is handed out where it is.
    if (!madeGroups_[group]) {
        std::string text;
        for (int32_t j = first; j < first + kGroup; ++j) {
            if (!lines_->madeOnly(j))
                continue;
            lines_->at(j, scratch_);
            text.append(scratch_.c_str(), scratch_.size() + 1); // with its terminator
        }
        const char* kept = madeText_.add(text.data(), text.size());
        const uint64_t position = kept ? madeText_.positionOfLast(kept) : UINT32_MAX;
        if (position >= UINT32_MAX)
            return nullptr;
        madeGroups_[group] = static_cast<uint32_t>(position + 1);
    }
    // From the group's first made line, or from the line read last when it stands before this one
    // in the group, past the made lines before this one.
    int32_t j = first;
    const char* text = madeText_.at(madeGroups_[group] - 1);
    if (lastMade_ >= first && lastMade_ < i) {
        j = lastMade_;
        text = lastMadeText_;
    }
    for (; j < i; ++j)
        if (lines_->madeOnly(j))
            text += std::strlen(text) + 1;
    lastMade_ = i;
    lastMadeText_ = text;
    return text;
}

const char* FileStore::lineNoMove(int32_t i) {
    const char* s = lineAt(i);
    if (!s)
        return nullptr;
    current_ = s;
    props_.set(CurrentLine, i + 1);
    return current_;
}

const char* FileStore::line(int32_t i, SpecificLocation* location) {
    const char* text = lineNoMove(i);
    if (!text)
        return nullptr;
    location_.setLine(i + 1);
    location_.setSecondLine(i + 1);
    location_.setCharacter(-1);
    if (location)
        *location = location_;
    return text;
}

const char* FileStore::lineTabsAsBlanks(int32_t i, SpecificLocation* location) {
    const char* text = line(i, location);
    if (!text)
        return nullptr;
    lineBuffer_.assignText(text);
    lineBuffer_.replaceChar('\t', ' ');
    current_ = lineBuffer_.getString();
    return current_;
}

const char* FileStore::nextLine(int32_t* atEnd, SpecificLocation* location) {
    int32_t number = location_.getLine() < 1 ? 1 : location_.getLine();
    const char* text = line(number - 1, location);
    if (atEnd)
        *atEnd = number >= lineCount() ? 1 : 0;
    location_.nextLine();
    return text;
}

int32_t FileStore::totalCharacters(int32_t flags) const {
    int32_t n = lineCount(), total = 0;
    std::string scratch;
    for (int32_t i = 0; i < n; ++i)
        total += static_cast<int32_t>(std::strlen(peek(i, scratch))) + 1;
    if (flags & 1)
        total += (n + 1) / 2;
    return total;
}

// Lengths are always taken from the terminator: nothing to recompute.
void FileStore::recomputeLengths() {}

bool FileStore::write(const char* lineEnd,
                      const std::function<bool(const char* text, size_t length)>& put) const {
    settle();
    try {
        lines_->each(lineEnd ? lineEnd : "", put);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

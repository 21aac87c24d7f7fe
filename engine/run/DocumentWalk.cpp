// The validation run's walk over the document: the scanner that cuts it into text runs and tags,
// the handling of declarations, comments and server blocks, and the end-of-document checks.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ResultClass.h"
#include "engine/checks/CheckRun.h"
#include "engine/checks/EntityChecks.h"
#include "engine/checks/StructureChecks.h"
#include "engine/checks/TagChecks.h"
#include "engine/run/DateTime.h"
#include "engine/run/MessageIds.h"
#include "engine/run/OutputWriter.h"
#include "engine/run/ProgressWindow.h"
#include "engine/run/TagCountStore.h"
#include "engine/run/ValidateArgs.h"
#include "engine/utils/CharClasses.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"

namespace zel::run {

namespace {

using chars::isBlank;

bool startsWith(std::string_view s, size_t pos, const char* prefix) {
    // Asked at every tag's start: the first character mostly settles it.
    if (pos >= s.size() || s[pos] != prefix[0])
        return false;
    const size_t n = std::strlen(prefix);
    return s.size() >= pos + n && s.compare(pos, n, prefix) == 0;
}

bool startsWithCaseBlind(const std::string& s, size_t pos, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < pos + n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(s[pos + i]), b = static_cast<unsigned char>(prefix[i]);
        if (std::toupper(a) != std::toupper(b))
            return false;
    }
    return true;
}

// Characters that stop a run of plain characters, one table for each place in the walk.
struct StopTable {
    bool stops[256] = {};
    char chars[5] = {};
    int count = 0;
    constexpr explicit StopTable(const char* list) {
        for (; *list; ++list) {
            stops[static_cast<unsigned char>(*list)] = true;
            chars[count++] = *list;
        }
    }
};
constexpr StopTable kTextStops("<>\"&"); // text between tags
constexpr StopTable kTagStops("<>\"'&"); // a tag outside quoted values
constexpr StopTable kMarkupStops("<>");  // comments, server blocks, instructions

// The first position at or after pos whose character stops the run, or the line's end. Sixteen
// characters at a time where the processor compares them at once, else four a round: a run of
// text is most of a page.
size_t skipTo(std::string_view line, size_t pos, const StopTable& table) {
    const char* s = line.data();
    const size_t n = line.size();
    const auto stops = [&](size_t at) { return table.stops[static_cast<unsigned char>(s[at])]; };
#if defined(__SSE2__)
    if (pos + 16 <= n) {
        __m128i wanted[5];
        for (int k = 0; k < table.count; ++k)
            wanted[k] = _mm_set1_epi8(table.chars[k]);
        for (; pos + 16 <= n; pos += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
            __m128i hit = _mm_cmpeq_epi8(block, wanted[0]);
            for (int k = 1; k < table.count; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, wanted[k]));
            if (const int mask = _mm_movemask_epi8(hit))
                return pos + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; pos + 4 <= n; pos += 4) {
        if (stops(pos))
            return pos;
        if (stops(pos + 1))
            return pos + 1;
        if (stops(pos + 2))
            return pos + 2;
        if (stops(pos + 3))
            return pos + 3;
    }
    while (pos < n && !stops(pos))
        ++pos;
    return pos;
}

MsgLocation msgLoc(const Loc& l, int32_t length = -1) {
    MsgLocation m;
    m.line = l.line;
    m.character = l.character;
    m.length = length;
    return m;
}

// The failure a check recorded, which ends the walk; nullptr while there is none.
const ErrorStore* runFailure(const ValidateArgsClass& a) {
    const ErrorStore& failure =
        a.results && a.results->errors.number() != 0 ? a.results->errors : a.internalErrors;
    return failure.number() != 0 ? &failure : nullptr;
}

// Cuts the document into text runs and tags.
class Scanner {
public:
    explicit Scanner(ValidateArgsClass& args) : a_(args), lines_(args.input.lines) {}

    // The next piece, or false at the end of the document.
    bool next(Piece& out);
    int32_t lineIndex() const { return static_cast<int32_t>(li_); }

private:
    enum class TagKind { Undecided, Ordinary, Comment, Server, Instruction, Hash };

    void emit(int32_t id, size_t pos) {
        MsgLocation l;
        l.line = static_cast<int32_t>(li_) + 1;
        l.character = static_cast<int32_t>(pos) + 1;
        a_.emitter.addMessage(id, &l);
    }
    void startTag(size_t pos) {
        tag_.clear();
        pendingFrom_ = pendingTo_ = 0;
        tag_.isTag = true;
        tag_.start = Loc{static_cast<int32_t>(li_) + 1, static_cast<int32_t>(pos) + 1};
        kind_ = TagKind::Undecided;
        stretch_ = 0;
        inTag_ = true;
    }
    // The tag's characters on the current line come one stretch after another: they are only
    // marked here, and copied to the tag once, as one stretch, when the line or the tag ends or
    // the tag's text is read.
    void addTagChar(size_t pos) { addTagChars(pos, pos + 1); }
    void addTagChars(size_t from, size_t to) {
        if (pendingTo_ != from || pendingTo_ == pendingFrom_) {
            flushTagChars();
            pendingFrom_ = from;
        }
        pendingTo_ = to;
    }
    void flushTagChars() {
        if (pendingTo_ != pendingFrom_)
            copyTagChars();
    }
    void copyTagChars() {
        const size_t n = pendingTo_ - pendingFrom_;
        tag_.text.append(line_.data() + pendingFrom_, n);
        tag_.locs.appendStretch(static_cast<int32_t>(li_) + 1, static_cast<int32_t>(pendingFrom_) + 1, n);
        pendingFrom_ = pendingTo_ = 0;
    }
    size_t tagTextSize() const { return tag_.text.size() + (pendingTo_ - pendingFrom_); }
    const RunOptions& o() const { return a_.runOptions; }
    // The file's NUL character on the line just loaded, when it held one.
    void reportNul() {
        const std::vector<FileStore::Position>& nuls = lines_.nulCharacters();
        while (nextNul_ < nuls.size() && nuls[nextNul_].line < static_cast<int32_t>(li_) + 1)
            ++nextNul_;
        if (nextNul_ < nuls.size() && nuls[nextNul_].line == static_cast<int32_t>(li_) + 1) {
            MsgLocation l{nuls[nextNul_].line, nuls[nextNul_].character, 1};
            a_.emitter.addMessage(msg::NulCharacter, &l);
        }
    }
    // A text run's characters are not kept (nothing reads them): only where it begins.
    void startText(int32_t lineNo) {
        if (!textStarted_) {
            textStart_ = Loc{lineNo, static_cast<int32_t>(pos_) + 1};
            textStarted_ = true;
        }
    }
    // A text run that a tag ends is entered in the structure here, as the walk enters a text run
    // handed to it, without the round trip of a piece: a third of a page's pieces. False, the run
    // not taken, where the walk must see it (a failure recorded, which ends the walk there).
    bool takeText() {
        if (runFailure(a_))
            return false;
        if (a_.input.progress)
            stepProgressWindow(a_.input.progress, lineIndex(), static_cast<int32_t>(lines_.size()));
        a_.emitter.pieceLocation = msgLoc(textStart_);
        a_.structure->addUnnamed(EntryText, textStart_.line, textStart_.character);
        textStarted_ = false;
        return true;
    }
    // The text run handed out: where it begins, in a piece emptied where it stands, whose buffers
    // stay with it for the tags to come.
    void handText(Piece& out) {
        out.clear();
        out.start = textStart_;
        textStarted_ = false;
    }
    bool scanTag(std::string_view line, Piece& out);
    bool finishTag(size_t pos, Piece& out);

    ValidateArgsClass& a_;
    const DocumentLines& lines_;
    std::string_view line_; // the line being read, where the document keeps it
    size_t loadedLine_ = static_cast<size_t>(-1);
    size_t currentLength_ = 0;  // of the line in line_
    size_t previousLength_ = 0; // of the line before it
    size_t li_ = 0;
    size_t pos_ = 0;
    bool inTag_ = false;
    bool lineStarted_ = false; // the current line has contributed to the piece being built
    TagKind kind_ = TagKind::Undecided;
    size_t bodyStart_ = 0; // where the tag's text begins after leading blanks
    char stretch_ = 0;     // '"', '\'', 'M' Miva macro, 'S' server block, 'P' PHP block
    Loc stretchStart_;
    Loc textStart_;
    bool textStarted_ = false;
    Piece tag_;
    size_t pendingFrom_ = 0, pendingTo_ = 0; // the tag's characters on line_ not yet in tag_
    bool quoteReported_ = false;
    bool finished_ = false;
    size_t nextNul_ = 0;
};

bool Scanner::next(Piece& out) {
    if (finished_)
        return false;
    while (li_ < lines_.size()) {
        // The line is read where it stands: a page served on one line is not copied for each
        // piece it gives (time in the square of its length), nor once (memory).
        if (loadedLine_ != li_) {
            line_ = lines_[li_];
            previousLength_ = currentLength_;
            currentLength_ = line_.size();
            loadedLine_ = li_;
            reportNul();
        }
        const std::string_view line = line_;
        const int32_t lineNo = static_cast<int32_t>(li_) + 1;
        if (pos_ == 0 && !lineStarted_) {
            lineStarted_ = true;
            quoteReported_ = false;
            // A piece that goes on from the line before is joined to it with one blank.
            if (li_ > 0 && inTag_) {
                tag_.text += ' ';
                tag_.locs.push_back(Loc{lineNo - 1, static_cast<int32_t>(previousLength_) + 1});
            }
        }
        if (!inTag_) {
            bool tagStarts = false;
            while (pos_ < line.size()) {
                // Most characters of a text run only join it: taken a run at a time.
                const size_t plain = skipTo(line, pos_, kTextStops);
                if (plain > pos_) {
                    startText(lineNo);
                    pos_ = plain;
                    if (pos_ == line.size())
                        break;
                }
                const char c = line[pos_];
                if (c == '<') {
                    tagStarts = true;
                    break;
                }
                if (c == '>') {
                    if (!a_.ignoring)
                        emit(msg::GreaterThanWithoutTag, pos_);
                } else if (c == '"') {
                    if (!o().entity(ef::AllowDoubleQuote) && !a_.ignoring && !quoteReported_) {
                        emit(msg::QuoteOutsideTag, pos_);
                        quoteReported_ = true;
                    }
                } else if (c == '&' && o().entity(ef::ValidateEntities) && !a_.ignoring &&
                           !(o().validator(vf::MivaMacros) && pos_ + 1 < line.size() &&
                             line[pos_ + 1] == '[')) {
                    startText(lineNo);
                    // Without a configuration (the walk's own tests) nothing is checked.
                    checks::CheckRun* run = checks::checkRun(a_);
                    size_t resume = run ? checks::scanEntity(*run, line, pos_, lineNo) : pos_ + 1;
                    if (resume <= pos_)
                        resume = pos_ + 1;
                    if (resume > line.size())
                        resume = line.size();
                    pos_ = resume;
                    continue;
                }
                startText(lineNo);
                ++pos_;
            }
            if (!tagStarts) {
                ++li_;
                pos_ = 0;
                lineStarted_ = false;
                continue;
            }
            bool handedText = false;
            if (textStarted_) {
                if (takeText()) {
                    // The walk stops at its next piece when a limit was reached: here, before the tag.
                    if (a_.store->errorLimitReached() || a_.store->warningLimitReached())
                        return false;
                } else {
                    handText(out);
                    handedText = true;
                }
            }
            startTag(pos_++);
            if (handedText)
                return true;
        }
        if (scanTag(line, out))
            return true;
        flushTagChars();
        if ((stretch_ == '"' || stretch_ == '\'' || stretch_ == 'M') &&
            !o().validator(vf::AllowMultiLineQuotes) && !a_.ignoring) {
            MsgLocation l = msgLoc(stretchStart_);
            a_.emitter.addMessage(msg::EndOfLineInQuote, &l);
        }
        ++li_;
        pos_ = 0;
        lineStarted_ = false;
    }
    finished_ = true;
    if (inTag_) {
        inTag_ = false;
        MsgLocation l = msgLoc(tag_.start);
        if (stretch_ == '"' || stretch_ == '\'' || stretch_ == 'M')
            a_.emitter.addMessage(msg::EndOfDocumentInQuote, &l);
        else
            a_.emitter.addMessage(msg::EndOfDocumentInTag, &l);
        return false;
    }
    if (textStarted_) {
        handText(out);
        return true;
    }
    return false;
}

bool Scanner::finishTag(size_t pos, Piece& out) {
    flushTagChars();
    tag_.end = Loc{static_cast<int32_t>(li_) + 1, static_cast<int32_t>(pos) + 1};
    pos_ = pos + 1;
    inTag_ = false;
    // Swapped, not moved: the piece handed out last gives its buffers back for the next one, so
    // a tag's text and locations are not grown from nothing again for every tag.
    out.swap(tag_);
    tag_.clear();
    return true;
}

bool Scanner::scanTag(std::string_view line, Piece& out) {
    while (pos_ < line.size()) {
        const char c = line[pos_];
        if (kind_ == TagKind::Undecided) {
            if (isBlank(c)) {
                addTagChar(pos_++);
                continue;
            }
            bodyStart_ = tagTextSize();
            if (startsWith(line, pos_, "!--"))
                kind_ = TagKind::Comment;
            else if (c == '%' && o().validator(vf::IgnoreTextInPercents))
                kind_ = TagKind::Server;
            else if (c == '?')
                kind_ = TagKind::Instruction;
            else if (startsWith(line, pos_, "##"))
                kind_ = TagKind::Hash;
            else
                kind_ = TagKind::Ordinary;
        }
        if (kind_ != TagKind::Ordinary) {
            // Closed only by its own marker, which may not overlap the opening one.
            const char* tail = kind_ == TagKind::Comment       ? "--"
                               : kind_ == TagKind::Server      ? "%"
                               : kind_ == TagKind::Instruction ? "?"
                                                               : "##";
            const size_t opening = kind_ == TagKind::Comment ? 3 : kind_ == TagKind::Hash ? 2 : 1;
            const size_t tailLen = std::strlen(tail);
            if (c != '>' && c != '<') {
                // Only '>' can end it and only '<' and '>' are looked at: the rest at once.
                const size_t plain = skipTo(line, pos_, kMarkupStops);
                addTagChars(pos_, plain);
                pos_ = plain;
                continue;
            }
            flushTagChars();
            const size_t body = tag_.text.size() - bodyStart_;
            if (c == '>' && body >= opening + tailLen &&
                tag_.text.compare(tag_.text.size() - tailLen, tailLen, tail) == 0)
                return finishTag(pos_, out);
            if (kind_ == TagKind::Comment && o().output(of::ShowCommentWarnings) && !a_.ignoring) {
                if (c == '<')
                    emit(msg::LessThanInComment, pos_);
                else if (c == '>')
                    emit(msg::GreaterThanInComment, pos_);
            }
            addTagChar(pos_++);
            continue;
        }
        if (stretch_ == 0 && !a_.ignoring) {
            // Most of a tag is names, blanks and values quoted on its line: taken here in one go,
            // up to the first character that needs a decision below.
            size_t at = pos_;
            while (true) {
                at = skipTo(line, at, kTagStops);
                if (at == line.size() || (line[at] != '"' && line[at] != '\''))
                    break;
                const void* close = std::memchr(line.data() + at + 1, line[at], line.size() - at - 1);
                if (!close)
                    break;
                stretchStart_ = Loc{static_cast<int32_t>(li_) + 1, static_cast<int32_t>(at) + 1};
                at = static_cast<size_t>(static_cast<const char*>(close) - line.data()) + 1;
            }
            if (at > pos_) {
                addTagChars(pos_, at);
                pos_ = at;
                if (pos_ < line.size() && line[pos_] == '>')
                    return finishTag(pos_, out);
                continue;
            }
        }
        if (stretch_ == '"' || stretch_ == '\'') {
            // A quoted value ends only at its own quote.
            const size_t quote = line.find(stretch_, pos_);
            const size_t plain = quote == std::string::npos ? line.size() : quote;
            if (plain > pos_) {
                addTagChars(pos_, plain);
                pos_ = plain;
                continue;
            }
        }
        if (stretch_ != 0) {
            const bool closesTwo = (stretch_ == 'S' && c == '%') || (stretch_ == 'P' && c == '?');
            const bool closes = (stretch_ == c && (c == '"' || c == '\'')) || (stretch_ == 'M' && c == ']') ||
                                (closesTwo && pos_ + 1 < line.size() && line[pos_ + 1] == '>');
            addTagChar(pos_++);
            if (closes) {
                if (closesTwo)
                    addTagChar(pos_), ++pos_;
                stretch_ = 0;
            }
            continue;
        }
        if (!a_.ignoring) {
            char opens = 0;
            if (c == '"' || c == '\'') {
                opens = c;
            } else if (c == '&' || c == '<') {
                const char next = pos_ + 1 < line.size() ? line[pos_ + 1] : '\0';
                if (c == '&' && next == '[' && o().validator(vf::MivaMacros))
                    opens = 'M';
                else if (c == '<' && next == '%' && o().validator(vf::IgnoreTextInPercents))
                    opens = 'S';
                else if (c == '<' && next == '?' && o().validator(vf::PHPBlocks))
                    opens = 'P';
            }
            if (opens == c) {
                // A quoted value that ends on its line is taken at once, its quotes with it.
                const size_t close = line.find(c, pos_ + 1);
                if (close != std::string_view::npos) {
                    stretchStart_ = Loc{static_cast<int32_t>(li_) + 1, static_cast<int32_t>(pos_) + 1};
                    addTagChars(pos_, close + 1);
                    pos_ = close + 1;
                    continue;
                }
            }
            if (opens) {
                stretch_ = opens;
                stretchStart_ = Loc{static_cast<int32_t>(li_) + 1, static_cast<int32_t>(pos_) + 1};
                addTagChar(pos_++);
                if (opens != c)
                    addTagChar(pos_), ++pos_;
                continue;
            }
        }
        if (c == '>')
            return finishTag(pos_, out);
        if (c == '<') {
            if (!a_.ignoring)
                emit(msg::LessThanInTag, pos_);
            startTag(pos_++);
            continue;
        }
        // Up to the next character that can open a stretch or end the tag, nothing is decided.
        const size_t plain = std::max(skipTo(line, pos_, kTagStops), pos_ + 1);
        addTagChars(pos_, plain);
        pos_ = plain;
    }
    return false;
}

// The structure listing's form as the output options ask for it.
int32_t listingFlags(const RunOptions& o) {
    int32_t flags = 0;
    if (o.output(of::ShowEntities))
        flags |= checks::ListEntities;
    if (o.output(of::UseCompactForm))
        flags |= checks::ListCompact;
    if (o.output(of::ShowLineNumbers))
        flags |= checks::ListLineNumbers;
    return flags;
}

} // namespace

int collapseBlocks(Piece& p, const char* open, const char* close, const char* replacement, int flags) {
    // Nearly every tag holds no block at all: one scan for the opening's first character settles it.
    if (!*open || std::memchr(p.text.data(), *open, p.text.size()) == nullptr)
        return 0;
    const size_t openLen = std::strlen(open), closeLen = std::strlen(close),
                 replLen = std::strlen(replacement);
    if (!openLen || !closeLen)
        return 0;
    int count = 0;
    size_t from = 0;
    while (true) {
        size_t at = p.text.find(open, from);
        if (at == std::string::npos)
            break;
        // An empty pair is passed over whole, as the string store does: CFML's "##" is an escaped
        // "#" and its second character opens no stretch.
        if (((flags & StrStoreEx::SkipEmptyBlock) && startsWith(p.text, at + openLen, close)) ||
            ((flags & StrStoreEx::SkipXmlDeclaration) && startsWith(p.text, at + openLen, "xml"))) {
            from = at + openLen + ((flags & StrStoreEx::SkipEmptyBlock) ? closeLen : 0);
            continue;
        }
        const size_t closeAt = p.text.find(close, at + openLen);
        if (closeAt == std::string::npos)
            break;
        const size_t endAt = closeAt + closeLen;
        const Loc where = p.locs[at];
        p.text.replace(at, endAt - at, replacement);
        p.locs.replace(at, endAt, replLen, where);
        ++count;
        from = at + replLen;
    }
    return count;
}

namespace {

bool isCfmlExtension(const std::string& ext) {
    return SameFileName(ext, "cfm") || SameFileName(ext, "cfml");
}

// True when the tag text opens an element of the name: the name, then the end or a blank or "/",
// and no "/" closing the tag itself.
bool opensIgnored(const std::string& text, const std::string& name) {
    if (!startsWithCaseBlind(text, 0, name.c_str()))
        return false;
    const size_t after = name.size();
    if (after < text.size() && !isBlank(text[after]) && text[after] != '/')
        return false;
    size_t end = text.size();
    while (end > after && isBlank(text[end - 1]))
        --end;
    return end == after || text[end - 1] != '/';
}

// True when the closing tag text (after "/" and blanks) names the awaited element and nothing else.
bool closesIgnored(const std::string& text, const std::string& name) {
    size_t i = 1;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (!startsWithCaseBlind(text, i, name.c_str()))
        return false;
    i += name.size();
    return i == text.size() || isBlank(text[i]);
}

void outputContext(const ValidateArgsClass& a, OutputContext& ctx) {
    ctx.options = &a.runOptions;
    ctx.store = a.store;
    ctx.recordMode = (a.input.jobFlags & ZEL_JOB_RECORDMODE) != 0;
    ctx.inputName = a.input.inputName;
    ctx.outputName = a.input.outputName;
    ctx.byteSize = a.input.byteSize;
    ctx.inputIsFile = a.input.inputIsFile;
    ctx.checkedAt = a.startTime;
    ctx.document = &a.input.lines;
    ctx.documentListing = documentListing(a.input.lines);
    for (int i = 0; i < kRunStatisticCount; ++i)
        ctx.statistics[i] = a.statistics[i];
    ctx.entityCount = a.structure->countOf(EntryEntity);
    ctx.openingTagEntries = a.structure->countOf(EntryOpeningTag);
    ctx.closingTagCount = a.structure->countOf(EntryClosingTag);
    ctx.programsRun = a.interpreter.counters.value(0);
    ctx.lastLineReached = a.lastLineReached;
    ctx.elapsedSeconds = a.elapsed;
}

// Lines are 8-bit texts ended by a NUL: of a page of two or four bytes a character they keep the
// byte-order mark and at most one character a line, nothing that could be checked. (A file in
// such a form was decoded when it was loaded.)
bool wideFormInLines(const DocumentLines& lines) {
    if (lines.empty() || lines.readFromFile())
        return false;
    const std::string_view first = lines[0];
    return first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF");
}

std::string plural(int32_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void endOfDocumentChecks(ValidateArgsClass& a) {
    MessageEmitter& e = a.emitter;
    MsgStore& store = *a.store;
    const int32_t lines = static_cast<int32_t>(a.input.lines.size());
    const bool errorLimit = store.errorLimitReached(), warningLimit = store.warningLimitReached();
    if (errorLimit)
        e.addMessage(msg::TooManyErrors);
    if (warningLimit)
        e.addMessage(msg::TooManyWarnings);
    a.limitReached = errorLimit || warningLimit;
    if (a.ignoring)
        a.statistics[StatLinesIgnored] += a.lastLineReached - a.ignoreStartLine + 1;
    if (a.runOptions.validator(vf::CheckHighASCII)) {
        for (int32_t i = 0; i < lines; ++i) {
            const std::string_view l = a.input.lines[static_cast<size_t>(i)];
            for (size_t c = 0; c < l.size(); ++c) {
                if (static_cast<unsigned char>(l[c]) > 127) {
                    MsgLocation at{i + 1, static_cast<int32_t>(c) + 1, 1};
                    e.addMessage(msg::HighCharacters, &at);
                    break;
                }
            }
        }
    }
    if (!a.limitReached) {
        if (a.ignoring) {
            e.pieceLocation = MsgLocation{a.ignoreTagLine, -1, -1};
            e.addMessage(msg::EndOfDocumentBeforeClosingTag, nullptr, a.ignoreName.c_str(), nullptr,
                         a.ignoreTagLine);
        }
        // Every entry of the document is looked at: walked where they stand, not found by index.
        a.structure->forEachEntry([&](int32_t i, const StructureEntry& entry) {
            if (entry.kind != EntryOpeningTag || entry.inactive || entry.closed)
                return;
            const int32_t rule = entry.closingRule;
            MsgLocation at{entry.line, entry.character, -1};
            if (rule == 0)
                e.addMessage(msg::ElementNotClosed, &at, a.structure->text(i).c_str());
            else if (a.runOptions.validator(vf::RequireQuickClose) && !entry.quickClose)
                e.addMessage(rule == 2 ? msg::QuickCloseRequired : msg::QuickCloseOrClosingTagRequired, &at,
                             a.structure->text(i).c_str());
        });
    }
    a.ignoring = false;
}

} // namespace

int validate(ValidateArgsClass& a) {
    if (!a.store)
        return -2;
    RunOptions& o = a.runOptions;
    MessageEmitter& e = a.emitter;
    o.validatorFlags &= ~vf::CFML;
    if (isCfmlExtension(a.input.extension))
        o.validatorFlags |= vf::CFML;
    a.jobType = a.input.jobType;
    // The checks' state points into the structure store: the two start again together.
    a.structure = std::make_shared<StructureStore>();
    a.checkState.reset();

    LineBuffer scratch;
    LineSink& out = a.output1 ? *a.output1 : scratch;
    {
        OutputContext ctx;
        outputContext(a, ctx);
        writeOutputHeader(ctx, out);
    }

    Scanner scanner(a);
    const int32_t lineCount = static_cast<int32_t>(a.input.lines.size());
    const bool unreadable = wideFormInLines(a.input.lines);
    if (unreadable) {
        MsgLocation at{1, 1, 2};
        e.addMessage(msg::WideFormInLines, &at);
    }
    while (!unreadable) {
        if (a.store->errorLimitReached() || a.store->warningLimitReached())
            break;
        if (!scanner.next(a.piece))
            break;
        if (a.input.progress)
            stepProgressWindow(a.input.progress, scanner.lineIndex(), lineCount);
        if (const ErrorStore* failure = runFailure(a)) {
            a.errors.set(failure->number(), failure->text().getString());
            a.lastLineReached = std::min(scanner.lineIndex() + 1, lineCount);
            return -2;
        }
        Piece& p = a.piece;
        if (!p.isTag) {
            e.pieceLocation = msgLoc(p.start);
            a.structure->addUnnamed(EntryText, p.start.line, p.start.character);
            continue;
        }
        const int32_t length = p.start.line == p.end.line ? p.end.character - p.start.character + 1 : -1;
        e.pieceLocation = msgLoc(p.start, length);
        e.tagStartLocation = msgLoc(p.start);

        const bool rawBlank = !p.text.empty() && isBlank(p.text[0]);
        // Server and PHP blocks both open with '<', which nearly no tag holds: one look for both
        // (collapsing a server block leaves no '<' of its own).
        const bool lessThan = (o.validator(vf::IgnoreTextInPercents) || o.validator(vf::PHPBlocks)) &&
                              std::memchr(p.text.data(), '<', p.text.size()) != nullptr;
        if (lessThan && o.validator(vf::IgnoreTextInPercents)) {
            const int n = collapseBlocks(p, "<%", "%>", o.validator(vf::CollapseASP) ? "ASP" : "", 0);
            a.statistics[StatServerSections] += n;
        }
        if (lessThan && o.validator(vf::PHPBlocks) &&
            collapseBlocks(p, "<?", "?>", "PHP", StrStoreEx::SkipXmlDeclaration) > 0)
            e.addHint(msg::HintPhpCollapsed);
        if (o.validator(vf::MivaMacros) && collapseBlocks(p, "&[", "]", "MIVA", 0) > 0)
            e.addHint(msg::HintMacroCollapsed);
        if (o.validator(vf::CFML))
            collapseBlocks(p, "#", "#", "CxF", StrStoreEx::SkipEmptyBlock);

        size_t lead = 0;
        while (lead < p.text.size() && isBlank(p.text[lead]))
            ++lead;
        if (lead) {
            p.text.erase(0, lead);
            p.locs.replace(0, lead, 0, Loc{});
        }
        const std::string& t = p.text;

        if (a.ignoring) {
            if (t.empty() || t[0] != '/') {
                if (a.ignoreNests && opensIgnored(t, a.ignoreName))
                    ++a.ignoreDepth;
                a.structure->addUnnamed(EntryIgnored, p.start.line, p.start.character);
                continue;
            }
            if (!closesIgnored(t, a.ignoreName))
                continue;
            if (a.ignoreDepth > 0) {
                --a.ignoreDepth;
                continue;
            }
            a.statistics[StatLinesIgnored] += p.start.line - a.ignoreStartLine + 1;
            a.ignoring = false;
        }
        if (t.empty()) {
            e.addMessage(msg::EmptyTagBlock);
            continue;
        }
        if (rawBlank)
            e.addMessage(msg::SpacesAfterTagStart, &e.tagStartLocation);
        if (t[0] == '!') {
            a.structure->addUnnamed(EntryDeclaration, p.start.line, p.start.character);
            if (startsWithCaseBlind(t, 0, "!DOCTYPE")) {
                ++a.statistics[StatDoctypes];
                if (a.tagsSeen > 0 || a.statistics[StatDoctypes] > 1)
                    e.addMessage(msg::ExtraDoctype);
            } else {
                if (o.validator(vf::StrictComments) && !startsWith(t, 0, "!--"))
                    e.addMessage(msg::BadCommentForm);
                ++a.statistics[StatComments];
            }
            continue;
        }
        if (t[0] == '?') {
            if (startsWith(t, 0, "?xml ")) {
                ++a.statistics[StatXmlDeclarations];
                if (a.tagsSeen > 0 || a.statistics[StatDoctypes] > 0 || a.statistics[StatXmlDeclarations] > 1)
                    e.addMessage(msg::ExtraXmlDeclaration);
            }
            continue;
        }
        if (t[0] == '%' && o.validator(vf::IgnoreTextInPercents)) {
            ++a.statistics[StatServerSections];
            continue;
        }
        if (startsWith(t, 0, "##"))
            continue;
        if (isBlank(t.back()) && !o.validator(vf::AllowSpacesAroundTags)) {
            MsgLocation at = msgLoc(p.end);
            e.addMessage(msg::SpacesBeforeTagEnd, &at);
        }
        ++a.tagsSeen;
        checks::CheckRun* run = checks::checkRun(a); // none without a configuration: nothing to check
        if (run && t[0] == '/' && !checks::validateCloseTag(*run)) {
            a.errors.set(99091201, "validateCloseTag() failed");
            return -3;
        }
        if (run && t[0] != '/' && !checks::validateTag(*run)) {
            a.errors.set(99091202, "validateTag() failed");
            return -4;
        }
    }
    a.lastLineReached = std::min(scanner.lineIndex() + 1, lineCount);
    if (lineCount == 0)
        a.lastLineReached = 0;

    endOfDocumentChecks(a);
    if (a.results && a.results->tagCounts)
        a.results->tagCounts->countWhenRead(a.structure);
    a.elapsed = elapsedSeconds(a.startTime, currentLocalTime());
    if (a.elapsed < 0)
        a.elapsed = 0.0;

    MsgStore& store = *a.store;
    const std::string summary =
        plural(store.errorCount(), "error") + ", " + plural(store.warningCount(), "warning") + ", " +
        plural(store.messageCount(), "message") + ", " + plural(store.commentCount() + 1, "comment") + ".";
    e.addHint(msg::HintSummary, summary.c_str());

    OutputContext ctx;
    outputContext(a, ctx);
    writeMessages(ctx, out);
    writeStatistics(ctx, out, 0);
    if (ctx.recordMode) {
        out.addLine("ENDOFFILE=YES", false);
    } else if (o.output(of::ShowDocumentStructure)) {
        checks::writeStructureListing(a.structure, out, listingFlags(o));
    }
    if ((a.input.jobFlags & ZEL_JOB_LISTINGTOSTORE2) && a.output2) {
        a.listing2First = a.output2->lineCount();
        a.listing2Flags = listingFlags(o) | checks::ListSecondStore;
        checks::writeStructureListing(a.structure, *a.output2, a.listing2Flags);
    }
    writeLogEntry(ctx);
    return 0;
}

} // namespace zel::run

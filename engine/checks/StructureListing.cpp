#include "engine/checks/StructureListing.h"

#include <algorithm>
#include <new>

#include "engine/run/OutputWriter.h"

namespace zel::checks {

namespace {

// Deeper elements are drawn at this depth: each line of the listing is indented once per level,
// so a document nested a million deep would list the square of that.
constexpr int32_t kMaxListedDepth = 32;

// A line read out of order is made from the last mark before it: at most this many entries are
// walked over before its own begin.
constexpr int32_t kMarkEvery = 256;

const char* const kNotMade = "The document structure could not be listed: there is not enough memory.";

} // namespace

StructureListing::StructureListing(std::shared_ptr<const run::StructureStore> store, int32_t flags)
    : store_(std::move(store)), flags_(flags) {}

void StructureListing::countLines() const {
    State s;
    Count count;
    // A walk that cannot finish (no memory for its marks) leaves the listing uncounted.
    this->count(s, count);
    counted_ = true;
    marks_ = std::move(count.marks);
    deepest_ = count.deepest;
    // The line before the first break is listed when it holds an item or is the only line.
    skipped_ = count.broke && !count.itemBeforeBreak ? 1 : 0;
    lines_ = s.line + 1 - skipped_;
}

void StructureListing::item(const char* before, int32_t index, const char* after, std::string& out) const {
    const run::StructureEntry& entry = *store_->entry(index);
    out.append(before).append(store_->text(index).c_str()).append(after);
    if ((flags_ & ListLineNumbers) && entry.line >= 1) {
        out.push_back('(');
        run::appendNumber(out, entry.line);
        out.append(") ", 2);
    }
}

template <class Break, class Item>
bool StructureListing::step(const run::StructureEntry& entry, State& s, Break&& lineBreak,
                            Item&& addItem) const {
    switch (entry.kind) {
    case run::EntryOpeningTag:
        if (s.pending) {
            if (lineBreak())
                return false;
            s.pending = false;
        }
        if (entry.closed) {
            if (s.itemOnLine && lineBreak())
                return false;
            s.pending = true;
            ++s.depth;
        }
        addItem("<", entry.quickClose ? "/> " : "> ");
        break;
    case run::EntryEntity:
        if (!(flags_ & ListEntities))
            break;
        if (s.pending) {
            if (lineBreak())
                return false;
            s.pending = false;
        }
        addItem("&", "; ");
        break;
    case run::EntryClosingTag:
        --s.depth;
        if (!(flags_ & ListCompact)) {
            if (lineBreak())
                return false;
            s.pending = true;
        }
        addItem("</", "> ");
        break;
    default:
        break;
    }
    return true;
}

void StructureListing::count(State& s, Count& count) const {
    // Every entry of the document passes here once for every listing made: the walk without
    // the building of a line, over the entries where they stand.
    auto lineBreak = [&] {
        ++s.line;
        s.itemOnLine = false;
        count.deepest = std::max(count.deepest, s.depth);
        count.broke = true;
        return false;
    };
    auto addItem = [&](const char*, const char*) {
        if (s.line == 0)
            count.itemBeforeBreak = true;
        s.itemOnLine = true;
    };
    store_->forEachEntry([&](int32_t i, const run::StructureEntry& entry) {
        if (i % kMarkEvery == 0) {
            s.entry = i;
            count.marks.push_back(s);
        }
        step(entry, s, lineBreak, addItem);
    });
    s.entry = store_->count();
}

void StructureListing::walk(State& s, int32_t build, std::string* out, int32_t* first) const {
    bool building = out && s.line == build;
    const int32_t n = store_->count();
    for (; s.entry < n; ++s.entry) {
        const State before = s;
        // Ends the line being written and begins the next; true when the line built is done.
        auto lineBreak = [&]() {
            if (building) {
                s = before;
                return true;
            }
            ++s.line;
            s.itemOnLine = false;
            if (out && s.line == build) {
                building = true;
                for (int32_t d = 0; d < std::min(s.depth, kMaxListedDepth); ++d)
                    out->append("| ", 2);
            }
            return false;
        };
        auto addItem = [&](const char* itemBefore, const char* itemAfter) {
            if (building) {
                if (first && *first < 0)
                    *first = s.entry;
                item(itemBefore, s.entry, itemAfter, *out);
            }
            s.itemOnLine = true;
        };
        if (!step(*store_->entry(s.entry), s, lineBreak, addItem))
            return;
    }
}

StructureListing::State StructureListing::startOf(int32_t m) const {
    State s;
    if (m > 0) {
        // The last mark where the line being written was one before m.
        auto mark = std::lower_bound(marks_.begin(), marks_.end(), m,
                                     [](const State& st, int32_t line) { return st.line < line; });
        s = mark == marks_.begin() ? State() : *(mark - 1);
        if (last_.line < m && last_.entry >= s.entry)
            s = last_;
    }
    return s;
}

void StructureListing::line(int32_t k, std::string& out) const {
    counted();
    const int32_t m = k + skipped_;
    if (k < 0 || k >= lines_)
        return;
    State s = startOf(m);
    walk(s, m, &out);
    last_ = s;
}

int32_t StructureListing::firstItem(int32_t k) const {
    counted();
    const int32_t m = k + skipped_;
    if (k < 0 || k >= lines_)
        return -1;
    State s = startOf(m);
    std::string text;
    int32_t first = -1;
    walk(s, m, &text, &first);
    last_ = s;
    return first;
}

namespace {

// The listing with the lines after it: a note when elements were listed at the deepest level drawn,
// and an empty line. Counted when first asked: the listing's count is a walk over the structure.
// A listing that cannot be counted for want of memory is one line that says so, never a listing
// that is silently missing from the output.
class ListingWithEnd : public LineSource {
public:
    explicit ListingWithEnd(std::shared_ptr<const StructureListing> listing) : listing_(std::move(listing)) {}
    int32_t count() const override {
        if (!made())
            return 2;
        return listing_->lineCount() + (deep() ? 1 : 0) + 1;
    }
    void line(int32_t k, std::string& out) const override {
        if (!made()) {
            if (k == 0)
                out.append(kNotMade);
            return;
        }
        const int32_t n = listing_->lineCount();
        if (k < n)
            listing_->line(k, out);
        else if (k == n && deep())
            out.append(deepNote());
    }

private:
    bool made() const {
        if (!failed_) {
            try {
                (void)listing_->lineCount();
            } catch (const std::bad_alloc&) {
                failed_ = true;
            }
        }
        return !failed_;
    }
    bool deep() const { return listing_->deepest() > kMaxListedDepth; }
    static std::string deepNote() {
        return "Elements nested deeper than " + std::to_string(kMaxListedDepth) +
               " levels are listed at level " + std::to_string(kMaxListedDepth) + ".";
    }
    std::shared_ptr<const StructureListing> listing_;
    mutable bool failed_ = false;
};

} // namespace

void writeStructureListing(std::shared_ptr<const run::StructureStore> store, run::LineSink& sink,
                           int32_t flags) {
    if (!(flags & ListSecondStore))
        sink.addLine("", false);
    sink.addCountedWhenRead(
        std::make_shared<ListingWithEnd>(std::make_shared<StructureListing>(std::move(store), flags)));
}

} // namespace zel::checks

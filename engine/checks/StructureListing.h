#pragma once
// The structure listing of a run's structure store: one line for each element that was closed,
// indented by its depth, with the items that stand inside it. Its lines are made when they are
// read, from the store the listing keeps: a long document's listing is never kept as text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/LineBuffer.h"
#include "engine/run/StructureStore.h"
#include "engine/utils/LineSource.h"

namespace zel::checks {

enum ListingFlags : int32_t { ListEntities = 1, ListCompact = 2, ListSecondStore = 4, ListLineNumbers = 8 };

class StructureListing : public LineSource {
public:
    // The store must not change from here on. Its lines are counted, in one walk over the store,
    // when first asked for.
    StructureListing(std::shared_ptr<const run::StructureStore> store, int32_t flags);
    int32_t lineCount() const {
        counted();
        return lines_;
    }
    // The deepest level a line was begun at (deeper levels are drawn at the listed limit).
    int32_t deepest() const {
        counted();
        return deepest_;
    }
    void line(int32_t k, std::string& out) const override;
    // The entry of the first item written on line k, or -1 for a line without one.
    int32_t firstItem(int32_t k) const;

private:
    // Where the walk stands before an entry: everything a line's text depends on but the text.
    struct State {
        int32_t entry = 0;
        int32_t depth = 0;
        int32_t line = 0; // the line being written (0 the line before the first break)
        bool pending = false;
        bool itemOnLine = false;
    };
    struct Count {
        int32_t deepest = 0;
        bool itemBeforeBreak = false;
        bool broke = false;
        std::vector<State> marks;
    };
    // Walks on from s, writes the text of line build into out and stops at the break that ends
    // it, s left before the entry of that break. first, when given, receives the entry of the
    // first item of the line built.
    void walk(State& s, int32_t build, std::string* out, int32_t* first = nullptr) const;
    // The walk from s to the end that only counts (the constructor's).
    void count(State& s, Count& count) const;
    // One entry's step of a walk: lineBreak() at each break, true to stop before the entry (then
    // step answers false); addItem(before, after) for the entry's item.
    template <class Break, class Item>
    bool step(const run::StructureEntry& entry, State& s, Break&& lineBreak, Item&& addItem) const;
    // Where the walk stands before the entry that begins line m of the walk.
    State startOf(int32_t m) const;
    void item(const char* before, int32_t index, const char* after, std::string& out) const;

    void counted() const {
        if (!counted_)
            countLines();
    }
    void countLines() const;

    std::shared_ptr<const run::StructureStore> store_;
    int32_t flags_;
    // Found by countLines(), on the first question that needs them.
    mutable bool counted_ = false;
    mutable int32_t lines_ = 0;
    mutable int32_t deepest_ = 0;
    mutable int32_t skipped_ = 0; // 1 when the line before the first break is empty and not listed
    // Where the walk stood before every so many entries, for a line read out of order.
    mutable std::vector<State> marks_;
    // Where the walk stopped last, for the next line read in order.
    mutable State last_;
};

// The structure listing of the run's structure store, with the lines around it: handed to the sink
// as lines it may count and make only when they are read.
void writeStructureListing(std::shared_ptr<const run::StructureStore> store, run::LineSink& sink,
                           int32_t flags);

} // namespace zel::checks

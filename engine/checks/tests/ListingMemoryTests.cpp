// A structure listing that cannot be made for want of memory says so in the output. Memory runs
// short here through this program's own allocator, which refuses every large block while asked to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/checks/StructureListing.h"
#include "engine/utils/FileStore.h"

using namespace zel::run;
using namespace zel::checks;

namespace {
// Blocks at least this large are refused while set; 0 refuses none.
size_t refusedFrom = 0;
} // namespace

// The library's own operator delete frees with free(), as its operator new takes from malloc().
void* operator new(size_t size) {
    if (refusedFrom && size >= refusedFrom)
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

namespace {

class ShortOfMemory {
public:
    explicit ShortOfMemory(size_t from) { refusedFrom = from; }
    ~ShortOfMemory() { refusedFrom = 0; }
};

// Enough elements that the listing's count needs blocks far larger than its other work does.
std::shared_ptr<StructureStore> longStructure() {
    auto store = std::make_shared<StructureStore>();
    for (int32_t i = 0; i < 100000; ++i) {
        const int32_t at = store->add(EntryOpeningTag, "p", i + 1, 0);
        store->entry(at)->closed = true;
        store->add(EntryClosingTag, "p", i + 1, 4);
    }
    return store;
}

class FileStoreSink : public LineSink {
public:
    explicit FileStoreSink(FileStore& store) : store_(store) {}
    int addLine(const std::string& text, bool continueLine) override {
        return store_.addLine(text.c_str(), continueLine ? 1 : 0);
    }
    int addCountedWhenRead(const std::shared_ptr<const LineSource>& source) override {
        return store_.addCountedWhenRead(source);
    }
    int32_t lineCount() const override { return store_.lineCount(); }

private:
    FileStore& store_;
};

const char* const kNote = "The document structure could not be listed: there is not enough memory.";

// Into a plain buffer the listing is counted at once; a results store counts it when it is first
// read. Either way the lines are the note between the empty lines around a listing.
TEST(StructureListingMemory, AListingThatCannotBeMadeIsALineSayingSo) {
    const std::shared_ptr<StructureStore> store = longStructure();
    {
        SCOPED_TRACE("a buffer");
        LineBuffer lines;
        {
            ShortOfMemory shortOf(4096);
            writeStructureListing(store, lines, 0);
        }
        EXPECT_EQ(lines.joined(), std::string("\n") + kNote + "\n\n");
    }
    {
        SCOPED_TRACE("a results store");
        FileStore lines;
        FileStoreSink sink(lines);
        writeStructureListing(store, sink, 0);
        {
            ShortOfMemory shortOf(4096);
            ASSERT_EQ(lines.lineCount(), 3);
        }
        EXPECT_STREQ(lines.lineAt(0), "");
        EXPECT_STREQ(lines.lineAt(1), kNote);
        EXPECT_STREQ(lines.lineAt(2), "");
        EXPECT_EQ(lines.errors().number(), 0);
    }
    // With memory enough, the same structure is listed whole.
    LineBuffer lines;
    writeStructureListing(store, lines, ListSecondStore);
    EXPECT_EQ(lines.lineCount(), 2 * 100000 + 1);
    EXPECT_EQ(lines.lines()[0], "<p> ");
}

} // namespace

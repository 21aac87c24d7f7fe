#pragma once
// Many short texts packed one after another, each with its terminator, into large blocks: a long
// document's lines or pieces cost little more than their characters. A text stays where it was
// put until the arena is cleared; growing the most recent one past the room left in its block
// makes a grown copy elsewhere.
//
// Blocks of the usual size go back to a small pool when an arena lets them go, and the next arena
// takes them from there: a validation run fills several arenas (the document, the output, the
// structure) and frees them with its results, and memory that stays in use costs no new pages,
// where the heap would give freed blocks back to the system and take them again.

#include <cstddef>
#include <cstdint>
#include <vector>

class TextArena {
public:
    // A copy of n characters of text with a terminator; nullptr when out of memory.
    char* add(const char* text, size_t n);
    // The same for a text given in two pieces, head first.
    char* add(const char* head, size_t headLength, const char* text, size_t n);
    // Room for a text of n characters and its terminator, which the caller writes there: a text
    // made in place rather than copied in. nullptr when out of memory.
    char* room(size_t n) {
        const size_t bytes = n + 1;
        if ((blocks_.empty() || blocks_.back().size - blocks_.back().used < bytes) && !newBlock(bytes))
            return nullptr;
        Block& last = blocks_.back();
        char* at = last.text + last.used;
        last.used += bytes;
        return at;
    }
    // Appends n characters to last, the text most recently added (length characters long). Returns
    // where the grown text stands (a copy elsewhere when its block has no room), or nullptr when
    // out of memory, in which case last is unchanged.
    char* growLast(const char* last, size_t length, const char* text, size_t n);
    // Takes a block of size bytes, made by new[], as the arena's next block, whole: its texts are
    // already in place (a file read into it, say), so nothing is copied. False when out of memory,
    // in which case the block is freed.
    bool adopt(char* block, size_t size);
    TextArena() = default;
    ~TextArena() { clear(); }
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    void clear();
    // Frees the blocks that the pool keeps (at the library's shut-down).
    static void releasePool();
    // The bytes of the blocks that all arenas hold now (not those waiting in the pool): what the
    // texts of documents, outputs and structures cost, for a test to weigh.
    static uint64_t heldBytes();
    // A text's place as one number (smaller than a pointer, for long indexes of texts): valid
    // for the text most recently added or grown. at() turns it back into the text.
    uint64_t positionOfLast(const char* text) const;
    const char* at(uint64_t position) const;

private:
    struct Block {
        char* text = nullptr; // owned: back to the pool or the heap in clear()
        size_t size = 0;
        size_t used = 0;
        uint64_t base = 0; // the position of the block's first character
    };
    static constexpr size_t kBlockSize = 64 * 1024;
    bool newBlock(size_t size);
    std::vector<Block> blocks_;
};

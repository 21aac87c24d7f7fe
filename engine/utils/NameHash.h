#pragma once
// The hash of the engine's tables keyed by element, attribute and entity names: short texts looked
// up for every tag of a document, where the standard library's general hash costs more than the
// lookup's comparison. A byte at a time (FNV-1a): the names are a few characters long.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

struct NameHash {
    size_t operator()(const std::string& s) const noexcept {
        uint64_t h = 14695981039346656037ull;
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Folded to the width of size_t, so that a 32-bit build keeps the high bits' share.
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

} // namespace zel

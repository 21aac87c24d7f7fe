#pragma once
// The tag names a run meets, each worked out once: a page writes the same few dozen names in
// thousands of tags, and every tag would otherwise upper-case its name, look up its records and
// find its name in the structure store again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/run/StructureStore.h"

namespace zel::checks {

// What the checks keep of one tag name as written, filled as they first need each part.
struct TagName {
    bool known = false; // upper is made
    std::string upper;  // an opening tag's name upper-cased
    // Whether the name holds an upper-case letter outside the placeholder words (hasUpperCase);
    // -1 not yet known.
    int8_t hasUpper = -1;
    // The name's tag name records (an opening tag's), as CheckRun::tagRecords gives them.
    const std::vector<int32_t>* records = nullptr;
    std::string unslashed; // a closing tag's name without its "/", made with structure
    // The name in the run's structure store: an opening tag's own name, a closing tag's name
    // without its "/".
    run::StructureStore::Name* structure = nullptr;
    // The excluding containers of the name's first record as open records of the run's store,
    // looked at for every tag of the name; made with its first tag.
    bool excludingMade = false;
    std::vector<const run::StructureStore::OpenRecord*> excluding;
};

// A run's tag names, by their text as written: opening and closing tags apart, as a closing
// tag's text begins with its "/". One place for each of a set of name shapes, as RecentNames
// keeps them: a name that comes back finds its place by one comparison, and a name that takes
// another's place is worked out again when that one comes back, which a page's few dozen names
// seldom need. A name stays in its place, unchanged, until the run meets another of its shape.
class TagNames {
public:
    TagName& opening(const std::string& text) { return of(opening_, text); }
    TagName& closing(const std::string& text) { return of(closing_, text); }
    // The name of the opening tag being checked, set as its name is cut.
    TagName* current = nullptr;

private:
    static constexpr size_t kPlaces = 64;
    struct Place {
        std::string text;
        TagName name;
    };
    static TagName& of(Place (&places)[kPlaces], const std::string& text) {
        const size_t n = text.size();
        const char* const written = text.data();
        const size_t shape = n == 0 ? 0
                                    : (static_cast<unsigned char>(written[0]) * 7 +
                                       static_cast<unsigned char>(written[n - 1]) * 3 +
                                       static_cast<unsigned char>(written[n / 2]) + n) %
                                          kPlaces;
        Place& place = places[shape];
        // Compared here a byte at a time: a name is a few bytes, fewer than a call's cost.
        bool same = place.text.size() == n;
        for (size_t i = 0; same && i < n; ++i)
            same = place.text[i] == written[i];
        if (!same)
            take(place, text);
        return place.name;
    }
    static void take(Place& place, const std::string& text) {
        place.text = text;
        place.name = TagName();
    }
    Place opening_[kPlaces];
    Place closing_[kPlaces];
};

} // namespace zel::checks

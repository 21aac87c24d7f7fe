#pragma once
// The tag names a run meets, each worked out once: a page writes the same few dozen names in
// thousands of tags, and every tag would otherwise upper-case its name, look up its records and
// find its name in the structure store again.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/run/StructureStore.h"
#include "engine/utils/NameHash.h"
#include "engine/utils/RecentNames.h"

namespace zel::checks {

// What the checks keep of one tag name as written, filled as they first need each part.
struct TagName {
    bool known = false; // upper is made
    std::string upper;  // an opening tag's name upper-cased
    // The name's tag name records (an opening tag's), as CheckRun::tagRecords gives them.
    const std::vector<int32_t>* records = nullptr;
    std::string unslashed; // a closing tag's name without its "/", made with structure
    // The name in the run's structure store: an opening tag's own name, a closing tag's name
    // without its "/".
    run::StructureStore::Name* structure = nullptr;
};

// A run's tag names, by their text as written: opening and closing tags apart, as a closing
// tag's text begins with its "/". Their places stay until the run ends.
class TagNames {
public:
    TagName& opening(const std::string& text) { return of(opening_, recentOpening_, text); }
    TagName& closing(const std::string& text) { return of(closing_, recentClosing_, text); }
    // The name of the opening tag being checked, set as its name is cut.
    TagName* current = nullptr;

private:
    using Map = std::unordered_map<std::string, TagName, NameHash>;
    static TagName& of(Map& all, RecentNames<TagName>& recent, const std::string& text) {
        if (TagName* found = recent.find(text))
            return *found;
        TagName& name = all.try_emplace(text).first->second;
        recent.put(text, &name);
        return name;
    }
    Map opening_, closing_;
    RecentNames<TagName> recentOpening_, recentClosing_;
};

} // namespace zel::checks

#pragma once
// The last values found for names in a table that is asked about the same few names again and
// again (a page's elements): one slot for each of a small set of name shapes, so that a name
// asked for again is answered by one comparison, without hashing it. The values must stay where
// they are for as long as the cache holds them (nodes of a node-based map).

#include <cstddef>
#include <string>

namespace zel {

template <class T> class RecentNames {
public:
    T* find(const std::string& name) const {
        const Slot& s = slots_[slotOf(name)];
        return s.value && s.name == name ? s.value : nullptr;
    }
    void put(const std::string& name, T* value) {
        Slot& s = slots_[slotOf(name)];
        s.name = name;
        s.value = value;
    }
    void clear() {
        for (Slot& s : slots_)
            s.value = nullptr;
    }

private:
    static constexpr size_t kSlots = 32;
    struct Slot {
        std::string name;
        T* value = nullptr;
    };
    static size_t slotOf(const std::string& name) {
        if (name.empty())
            return 0;
        const size_t first = static_cast<unsigned char>(name.front());
        const size_t last = static_cast<unsigned char>(name.back());
        return (first * 7 + last * 3 + name.size()) % kSlots;
    }
    Slot slots_[kSlots];
};

} // namespace zel

#pragma once
// The byte mutations the fuzzers of byte strings share, and cutting a failing case down.

#include <cstddef>
#include <random>
#include <string>

// One mutation of S chosen by Op: 0 flips a byte, 2 cuts the end off, 3 removes a short range,
// 4 repeats a range in place, anything else inserts a few random bytes. Op 1 is left to each
// fuzzer for a mutation that knows its format.
inline void mutateBytes(std::string& s, unsigned op, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    switch (op) {
    case 0: // flip a byte
        if (!s.empty())
            s[pick(s.size())] = char(rng());
        break;
    case 1:
        break;
    case 2: // cut
        s.resize(pick(s.size() + 1));
        break;
    case 3: { // remove a range
        size_t a = pick(s.size() + 1), n = pick(16);
        s.erase(a, n);
        break;
    }
    case 4: { // duplicate a range
        size_t a = pick(s.size() + 1), n = pick(64);
        s.insert(a, s.substr(a, n));
        break;
    }
    default: // insert random bytes
        for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i)
            s.insert(pick(s.size() + 1), 1, char(rng()));
    }
}

// Cuts Data down, halving the pieces it tries to drop, while Same (smaller data) still holds: the
// smaller case fails the same way.
template <class Same> std::string shrinkWhile(std::string data, Same&& same) {
    for (size_t chunk = data.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= data.size();) {
            std::string smaller = data.substr(0, at) + data.substr(at + chunk);
            if (same(smaller))
                data = smaller;
            else
                at += chunk;
        }
    }
    return data;
}

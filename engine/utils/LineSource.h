#pragma once
// Lines made when they are read, from what is kept elsewhere: a line store holds a run of such
// lines as one record instead of their characters (a document's lines listed again with their
// numbers, a marker as long as a line, a listing drawn from a run's structure).

#include <cstdint>
#include <string>

class LineSource {
public:
    virtual ~LineSource() = default;
    // Appends line k of the source (from 0) to out. What a source gives for k must never change:
    // a store may make the same line any number of times.
    virtual void line(int32_t k, std::string& out) const = 0;
    // Line k where the source already keeps it whole, as line() would make it; it stays there as
    // long as the source. nullptr when the line must be made.
    virtual const char* kept(int32_t) const { return nullptr; }
    // How many lines the source gives, from its line 0, for a store that counts them only when
    // they are first read (FileStore::addCountedWhenRead); -1 for a source that does not know.
    virtual int32_t count() const { return -1; }
};

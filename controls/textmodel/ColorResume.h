#pragma once
// Where the colouring of the long line coloured last can be taken up again. A key typed into a line
// of a megabyte would have the whole line coloured again; the parse is taken up at the last place
// before the change instead, the colours before it kept. The places hold for the line they were
// found in, as its text was then: every colouring of that line records them anew, and an edit
// hands over how much of the line it left as it was, which is only trusted while the line's size
// is the one they were found at.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/textmodel/HSParser.h"

struct TColorResume {
    // A shorter line is coloured whole: that costs less than keeping places in it.
    static constexpr size_t kLongLine = 16384;
    static constexpr size_t kStride = 4096;
    const void* Item = nullptr;
    size_t Size = 0;
    int32_t StartState = 0;
    std::vector<TColorResumePoint> Marks;

    void Clear() {
        Item = nullptr;
        Size = 0;
        Marks.clear();
    }
    // How many bytes before an edit at `changedAt` keep their colours: none where the places are
    // not those of this line as it was before the edit (`sizeBefore` bytes).
    int32_t KeptBefore(const void* item, size_t sizeBefore, int32_t changedAt) const {
        return item == Item && sizeBefore == Size && !Marks.empty() ? changedAt : 0;
    }
};

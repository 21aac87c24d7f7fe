#include "framework/core/OutputLineEnds.h"

#include <algorithm>

int32_t UsualLineEnd(int32_t CrLf, int32_t Lf, int32_t Cr) {
    if (CrLf >= Lf && CrLf >= Cr)
        return 0;
    return Lf >= Cr ? 1 : 2;
}

TOutputLineEnds::TOutputLineEnds(int32_t Read, int32_t Made,
                                 const std::function<bool(int32_t, int32_t)>& Same)
    : FRead(std::max(Read, 0)), FMade(std::max(Made, 0)) {
    if (FRead == FMade)
        return;
    const int32_t Fewer = std::min(FRead, FMade);
    while (FTop < Fewer && Same(FTop, FTop))
        ++FTop;
    while (FTop + FBottom < Fewer && Same(FRead - 1 - FBottom, FMade - 1 - FBottom))
        ++FBottom;
}

int32_t TOutputLineEnds::KeptEndOf(int32_t Line) const {
    if (Line < 0 || Line >= FMade)
        return -1;
    if (FRead == FMade)
        return Line;
    // The end of the text stays the end of the text: when the change reaches the last line, the
    // last output line takes the last read line's end, and a read line left above output the tool
    // added after it takes the usual one, as a line broken there does.
    if (FBottom == 0 && FRead > 0) {
        if (Line == FMade - 1)
            return FRead - 1;
        if (Line == FRead - 1 && FTop == FRead)
            return -1;
    }
    if (Line < FTop)
        return Line;
    if (Line >= MadeEnd())
        return Line - FMade + FRead;
    // Of the lines the tool put in place of others, the last ends as the last of those did: that
    // end stands before the lines the tool kept below.
    if (Line == MadeEnd() - 1 && ReadEnd() > FTop)
        return ReadEnd() - 1;
    return -1;
}

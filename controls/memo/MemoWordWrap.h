#pragma once
// Break records of the memo's word wrap. The break list holds one record for every row of a
// wrapped line except its first; the line-info list one record for the last row of every line
// that has breaks. Both are ordered by line, then by break position; record i of the break list
// lies on row Line + i + 1, since every earlier break adds one row.

#include <climits>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "controls/textmodel/MemoPositions.h"

struct TWBPoint {
    int32_t Char = 0; // characters of the line before the row this record opens (0 in line-info)
    int32_t Line = 0;
    int32_t Width = 0; // pixel size of the row that ends here (proportional fonts)
    int32_t Height = 0;
    int32_t BaseLine = 0;
};

class TWordWrapList : public TMemoPositionList<TWBPoint> {
public:
    // Index of the nearest record at or before (Char, Line) (by row when ByRow: Line is then a
    // row), -1 when there is none; Exact tells whether it lies on that line (or row).
    int32_t FindNear(int32_t Char, int32_t Line, bool ByRow, bool& Exact) const;
    // Removes the records of lines First..Last (Last = INT_MAX: to the end).
    void ClearRange(int32_t First, int32_t Last);
    // Records of lines First..Last.
    int32_t CountInRange(int32_t First, int32_t Last) const;

private:
    // How many records lines First..Last have; Begin receives the index of the first.
    int32_t FindRange(int32_t First, int32_t Last, int32_t& Begin) const;
};

class TLineInfoList : public TWordWrapList {};

// The lines whose rows the break lists hold, as ordered spans. A large text is wrapped where it is
// shown, and the lines between such places wait: each counts as one row until it is wrapped.
class TWrappedLines {
public:
    bool Has(int32_t Line) const;
    void Add(int32_t First, int32_t Last);
    // Lines First..Last (Last = INT_MAX: to the end) are no longer wrapped.
    void Remove(int32_t First, int32_t Last);
    void Clear() { FSpans.clear(); }
    // The runs of lines of First..Last that are not wrapped, in order.
    std::vector<std::pair<int32_t, int32_t>> Gaps(int32_t First, int32_t Last) const;
    // The runs of lines of First..Last that are wrapped, in order.
    std::vector<std::pair<int32_t, int32_t>> Spans(int32_t First, int32_t Last) const;
    // How many of lines 0..Last are not wrapped.
    int64_t Missing(int32_t Last) const;

private:
    std::vector<std::pair<int32_t, int32_t>> FSpans; // disjoint, apart and in order
};

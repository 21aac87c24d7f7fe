#pragma once
// Which line end each line of a tool's output keeps. A tool changes what lines hold and at times
// how many there are (the template tool puts its file's lines where the page's template stood);
// every line end it did not take away stays as it was on the text it read, however that text mixes
// its line ends. The editor, putting the output into the document, and the engine, writing it over
// the file it read, both go by this.

#include <cstdint>
#include <functional>

// The end a text's lines mostly have, from how many end in CR LF, LF and CR: 0 CR LF, 1 LF, 2 CR.
// Ties go to CR LF, then LF. A line a tool adds ends so, and so does a line the editor adds.
int32_t UsualLineEnd(int32_t CrLf, int32_t Lf, int32_t Cr);

class TOutputLineEnds {
public:
    // Same(read, made) tells whether the read line and the output line hold the same text; it is
    // asked only where the counts differ, from the top and from the bottom until the first change.
    TOutputLineEnds(int32_t Read, int32_t Made, const std::function<bool(int32_t, int32_t)>& Same);
    // The read line whose line end the output line keeps; -1 for a line the tool made, which ends as
    // the text's lines usually end. The last output line keeps the end of the text's last line.
    int32_t KeptEndOf(int32_t Line) const;
    // The output lines from Top on, below MadeEnd, stand where the read lines from Top on, below
    // ReadEnd, stood; the lines around them are the same text in both.
    int32_t Top() const { return FTop; }
    int32_t ReadEnd() const { return FRead - FBottom; }
    int32_t MadeEnd() const { return FMade - FBottom; }

private:
    int32_t FRead, FMade, FTop = 0, FBottom = 0;
};

#pragma once
// The files a save may leave beside the file it saves, each named by a suffix after the file's own
// name; a copy kept more than once takes a number after its suffix (".~kept2"). The save, its
// settling and their tests all name the side files from here.

namespace SaveFiles {

constexpr const char* kRecord = ".~save";     // the record of a save
constexpr const char* kOwn = ".~own";         // the file's body, which earlier builds held aside
constexpr const char* kOld = ".~old";         // a copy of the previous text
constexpr const char* kNew = ".~new";         // the new text of a file that did not exist
constexpr const char* kBak = ".~bak";         // the previous text on its way to the backup name
constexpr const char* kKept = ".~kept";       // a text the settling of a cut save kept whole
constexpr const char* kKeeping = ".~keeping"; // a kept text on its way to its kept name
constexpr const char* kBefore = ".~before";   // the previous text, where the backup's name is taken
// The side files a save may leave, besides its record.
constexpr const char* kSides[] = {kOwn, kOld, kNew, kBak};

// Every suffix, with the letter it goes by where a long name leaves no room for the suffix itself.
struct TSideLetter {
    const char* Suffix;
    const char* Letter;
};
constexpr TSideLetter kSideLetters[] = {{kRecord, "s"}, {kOwn, "o"},  {kOld, "d"},     {kNew, "n"},
                                        {kBak, "b"},    {kKept, "k"}, {kKeeping, "g"}, {kBefore, "f"}};

} // namespace SaveFiles

#pragma once
// A person's own copy of a file beside it, under the name a save's copy of the previous text takes,
// which no record names: an earlier save of the file ended but could not remove its copy, and the
// person put a copy of their own in its place. The next save of the file, settling that earlier
// one, keeps the person's copy whole under a name of its own and says so in its note
// (TSaveFailure::Note), though it saves.

#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/SafeSave.h"
#include "framework/core/Win.h"

struct TUnvouchedCopy {
    std::string Side; // the name it stands under, beside the file
    std::string Kept; // the name the next save keeps it under, while no other file takes it
    std::string Text; // what it holds: the text the file held before that save
};

// File must exist. An earlier save writes Written into it and ends, but leaves its copy of the text
// File held before, which then gives way to the person's copy of that text. Answers the person's
// copy, or a copy with empty names where it could not be made so.
inline TUnvouchedCopy PlantUnvouchedCopy(const std::string& File, const std::string& Written) {
    std::ifstream In(File, std::ios::binary);
    const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    In.close();
    // A copy that holds what the file holds is not the person's only copy of anything, and goes.
    if (Text == Written)
        return {};
    {
        TSaveSeam Seam;
        Seam.OnStep = [](TSaveStep Step) { return Step != TSaveStep::Ended; };
        TSaveSeamScope UseSeam(Seam);
        TSaveFailure Failure;
        if (SaveFileSafely(File, Written, "", Failure) != TSaveOutcome::Stopped)
            return {};
    }
    const std::string Side = SaveSideName(File, ".~old");
    // The person's copy is made before the save's copy goes, so that it never takes that copy's
    // number on the disk: it is a file of its own.
    const std::string Made = Side + ".tmp";
    std::ofstream(Made, std::ios::binary) << Text;
    if (!DeleteFileA(Side.c_str()) || !MoveFileA(Made.c_str(), Side.c_str()))
        return {};
    // Kept under the first of ".~kept", ".~kept2", ... that no file has.
    std::string Kept = SaveSideName(File, ".~kept");
    for (int I = 2; GetFileAttributesA(Kept.c_str()) != INVALID_FILE_ATTRIBUTES; ++I)
        Kept = SaveSideName(File, (".~kept" + std::to_string(I)).c_str());
    return {Side, Kept, Text};
}

// The sentence a save says of that copy once it kept it.
inline std::string UnvouchedCopyNote(const std::string& File, const TUnvouchedCopy& Copy) {
    return "\"" + Copy.Side + "\" stood beside \"" + File +
           "\" under a name that this program's saves use, and no save made it; it is kept whole in \"" +
           Copy.Kept + "\".";
}

#pragma once
// A save cut off as a kill would cut it, for the tests of what the next open finds.

#include <string>

#include "framework/core/SafeSave.h"

// Saves Text as File and stops once the new text is whole on disk, the page's own file held aside
// with a copy of its previous text in its place; the outcome the save answered (Stopped when cut).
// With a Backup, the save was to keep the previous text under that name.
inline TSaveOutcome CutSaveOnceWhole(const std::string& File, const std::string& Text,
                                     const std::string& Backup = std::string()) {
    TSaveSeam Seam;
    Seam.OnStep = [](TSaveStep S) { return S != TSaveStep::NewWritten; };
    TSaveSeamScope UseSeam(Seam);
    TSaveFailure Failure;
    return SaveFileSafely(File, Text, Backup, Failure);
}

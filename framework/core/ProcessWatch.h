#pragma once
// Notice of a started program that gives up at once. The shell reports success as soon as it has
// started the program that shows a document; when that program then finds nothing to show it with
// (no browser behind a viewer, a broken association), it ends with a failure code and nobody
// would hear of it.
#include "framework/core/Win.h"

#include <functional>

// Takes the process handle over. When the process ends with a code other than 0 within Milliseconds,
// OnFailed runs with that code on the calling thread, from its message loop (a timer of the
// thread); a process still running then, or ending with 0, is let go silently.
void WatchProcessFailure(HANDLE Process, DWORD Milliseconds, std::function<void(DWORD Code)> OnFailed);

// How long a document's viewer is watched: the time a viewer that finds no program of its own takes
// to give up, with room for a busy machine.
inline constexpr DWORD ViewerWatchMilliseconds = 10000;

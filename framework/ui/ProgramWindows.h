#pragma once
// The program's windows held from input while one of them (a modal form, a box of a run) stands.
#include "framework/core/Win.h"

#include <vector>

// While it lives, every shown window of the program's thread but Except (which may be null) takes
// no keys and no clicks, as under a modal window; it gives back only those it took them from.
class TProgramWindowsDisabled {
public:
    explicit TProgramWindowsDisabled(HWND Except);
    ~TProgramWindowsDisabled();
    TProgramWindowsDisabled(const TProgramWindowsDisabled&) = delete;
    TProgramWindowsDisabled& operator=(const TProgramWindowsDisabled&) = delete;
    // Gives the windows back before the end of the scope.
    void Restore();

private:
    HWND FExcept;
    std::vector<HWND> FWindows;
};

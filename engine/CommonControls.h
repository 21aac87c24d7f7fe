#pragma once
// The common controls library, loaded when the first window that needs one of its controls is
// made rather than with the engine. Its start-up reads the system's colours and cursors, which
// connects the process to the window station's desktop: a program that only validates pages
// should not pay for that when it loads the engine.

#include <windows.h>

// Loads the library once and registers the classes named (ICC_ flags); false when the library or
// its registration is missing, and then a control of those classes cannot be made.
bool initCommonControls(DWORD classes);

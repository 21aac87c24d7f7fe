#pragma once
// Unloading a module of the program (a package) so that what it registered can go first.

#include "framework/core/Win.h"

// Told of a module about to be unloaded; nil while nobody needs telling. A design kit chains
// itself in front of whatever was set before it.
using TFreeModulesProc = void (*)(HMODULE Module);
extern TFreeModulesProc FreeCustomModulesProc;

// Runs FreeCustomModulesProc with the module, then frees the library; false when it could not be
// freed.
bool UnloadModule(HMODULE Module);

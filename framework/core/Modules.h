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

// Points Slot at the function Name of Module, typed as Slot is; false (Slot null) when there is
// no module or it lacks the function. For calls found at run time instead of imported.
template <class F> bool BindProc(HMODULE Module, const char* Name, F& Slot) {
    Slot = Module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module, Name))) : nullptr;
    return Slot != nullptr;
}

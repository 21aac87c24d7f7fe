#include "framework/core/Modules.h"

TFreeModulesProc FreeCustomModulesProc = nullptr;

bool UnloadModule(HMODULE Module) {
    if (!Module)
        return false;
    if (FreeCustomModulesProc)
        FreeCustomModulesProc(Module);
    return FreeLibrary(Module) != FALSE;
}

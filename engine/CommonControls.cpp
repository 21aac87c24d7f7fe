#include "engine/CommonControls.h"

#include <commctrl.h>

bool initCommonControls(DWORD classes) {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // Kept loaded for the life of the process: the classes it registers belong to it.
    static const InitFn init = [] {
        HMODULE library = LoadLibraryA("comctl32.dll");
        return library ? reinterpret_cast<InitFn>(
                             reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")))
                       : nullptr;
    }();
    if (!init)
        return false;
    INITCOMMONCONTROLSEX icc{sizeof icc, classes};
    return init(&icc) != FALSE;
}

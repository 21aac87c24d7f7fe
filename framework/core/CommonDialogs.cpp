#include "framework/core/CommonDialogs.h"

#include "framework/core/Modules.h"

namespace {

HMODULE DialogLibrary() {
    static const HMODULE Library = LoadLibraryA("comdlg32.dll");
    return Library;
}

template <class TDialog> BOOL Show(const char* Name, TDialog* Dialog) {
    BOOL(WINAPI * Run)(TDialog*) = nullptr;
    if (!BindProc(DialogLibrary(), Name, Run))
        return FALSE;
    return Run(Dialog);
}

} // namespace

BOOL ShowOpenFileDialog(OPENFILENAMEA* Dialog) {
    return Show("GetOpenFileNameA", Dialog);
}

BOOL ShowSaveFileDialog(OPENFILENAMEA* Dialog) {
    return Show("GetSaveFileNameA", Dialog);
}

BOOL ShowFontDialog(CHOOSEFONTA* Dialog) {
    return Show("ChooseFontA", Dialog);
}

BOOL ShowColorDialog(CHOOSECOLORA* Dialog) {
    return Show("ChooseColorA", Dialog);
}

BOOL ShowPrintDialog(PRINTDLGA* Dialog) {
    return Show("PrintDlgA", Dialog);
}

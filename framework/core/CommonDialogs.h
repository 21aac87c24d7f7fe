#pragma once
// The common dialogs, the one road of the program and the engine to the system's dialog library.
// The library is loaded by the first dialog shown, not with the program: loading it loads the
// print spooler too, which under Wine costs a start about a tenth of a second. Each call answers
// as the system's function does; FALSE when the library or its function cannot be had (the
// dialog was not shown, as when it is cancelled).

#include "framework/core/Win.h"

#include <commdlg.h>

BOOL ShowOpenFileDialog(OPENFILENAMEA* Dialog);
BOOL ShowSaveFileDialog(OPENFILENAMEA* Dialog);
BOOL ShowFontDialog(CHOOSEFONTA* Dialog);
BOOL ShowColorDialog(CHOOSECOLORA* Dialog);
BOOL ShowPrintDialog(PRINTDLGA* Dialog);

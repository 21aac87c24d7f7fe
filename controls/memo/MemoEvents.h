#pragma once
// The handlers a code-editor view offers its owner, published by name: what it tells of its
// changes, what it asks before it paints, prints, exports or completes.

#include <functional>
#include <string>

#include "controls/memo/MemoTypes.h"
#include "controls/textmodel/MemoSource.h"

struct TMemoEvents {
    TCollapseStateChanging OnCollapseStateChanging;
    TCollapseStateChanged OnCollapseStateChanged;
    THintPopupEvent OnHintPopup;
    THintInsertEvent OnHintInsert;
    TFindStringInPopupEvent OnFindStringInPopup;
    TStringsEvent OnTemplateInsert;
    TMemoChangeEvent OnStateChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnChange;
    TClickGutterEvent OnClickGutter;
    TMemoScrollEvent OnMemoScroll;
    TVertScrollEvent OnVerticalScroll;
    TGetLineNumberEvent OnGetLineNumber;
    TGetColorStyleEvent OnGetColorStyle;
    TCustomStringEvent OnCustomString;
    TGetFontFromStyleEvent OnGetFontFromStyle;
    TCustomDrawEvent OnCustomDraw;
    TDrawGutterEvent OnDrawGutter;
    TJumpToUrlEvent OnJumpToUrl;
    TCreateDialogEvent OnCreateDialog;
    // A print's header and footer texts, offered before they are printed (MemoPrint.cpp).
    TBeforePrintEvent OnBeforePrint;
    // May change every piece of exported text after it was escaped for the format.
    std::function<void(TObject* Sender, std::string& S)> OnExportString;
};

#pragma once
// Printing of a code-editor view page by page through the program's printer, and drawing the
// view's picture into a metafile, a bitmap or an image file. Printing never draws on the printer
// directly: a hidden second view with the print settings paints each page into a metafile, which
// is then stretched onto the printer page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/memo/Memo.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/Graphics.h"

class TMemoPrintProgress;
class TMemoPrintForm;

enum THSPrintOption : uint8_t {
    poWrapLines = 1u << 0,
    poInColor = 1u << 1,
    poPrintSel = 1u << 2,
    poPrintHeader = 1u << 3,
    poLineNumbers = 1u << 4,
    poPrintSyntax = 1u << 5,
    poShowProgress = 1u << 6,
};
static_assert(kDefaultPrintOptions == poShowProgress);

// Pages needed for Rows screen rows at LinesPerPage rows a page; throws EMemoPrintError when a
// page holds no row at all, since no number of pages would then take the text.
int32_t MemoPrintPageCount(int32_t Rows, int32_t LinesPerPage);
// Left edge of a right-aligned page text, one average character (width / length) from the edge.
int MemoFooterX(int PageWidth, int TextWidth, int TextLength);

class TMemoPrinter {
public:
    // The text model's object name (its file, or the title its owner gave it) heads the print; the
    // view's print settings and print events are where the printer starts.
    explicit TMemoPrinter(TCustomHSMemo& View);
    virtual ~TMemoPrinter();

    THSPrintOptions PrintOptions = kDefaultPrintOptions;
    // Left indent on paper, in pixels of the view.
    int32_t PrintIndent = 0;
    // Shown in the dialog and the header; "<Unknown>" when empty.
    std::string FileName;
    bool UsePrinterFont = false;
    TFont PrinterFont;
    TBeforePrintEvent OnBeforePrint;

    // Prints with the current options; nothing happens when the view has no lines. An exception
    // (from OnBeforePrint, say) aborts the print job and closes the progress window on its way out.
    void Print();
    // Asks for the options in the print dialog, then prints. Without a printer it throws the
    // printer's EInvalidOperation before any dialog shows.
    void PrintWithDialog();
    // The view's forms (its CreatePrintDialog and CreatePrintProgressDialog, which a view class
    // may override); a view that makes another kind of form raises EMemoPrintError.
    virtual std::unique_ptr<TMemoPrintForm> CreatePrintDialog();
    std::string DoBeforePrint(const std::string& Text, TPrintType Kind);
    virtual std::unique_ptr<TMemoPrintProgress> CreatePrintProgressDialog();

    // Results of the last Print.
    int32_t PageCount() const { return FPageCount; }
    int32_t LinesPerPage() const { return FLinesPerPage; }
    // The progress window while Print runs (nullptr otherwise).
    TMemoPrintProgress* Progress() const { return FProgress; }

private:
    std::unique_ptr<THSMemo> BuildPrintView(std::string& Header);
    TCustomHSMemo& FView;
    TMemoPrintProgress* FProgress = nullptr;
    int32_t FPageCount = 0;
    int32_t FLinesPerPage = 0;
};

// Hands the memos their printing (TCustomHSMemo::Print ... DoBeforePrint); by the program at
// start-up, again: no change.
void RegisterMemoPrinting();

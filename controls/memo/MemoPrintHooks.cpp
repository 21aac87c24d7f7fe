#include "controls/memo/Memo.h"
#include "framework/core/Exceptions.h"

namespace {
TMemoPrintHooks& PrintHooks() {
    static TMemoPrintHooks Hooks;
    return Hooks;
}

template <class F> const F& Need(const F& Hook) {
    if (!Hook)
        throw EComponentError("The memo's printing is not registered");
    return Hook;
}
} // namespace

void RegisterMemoPrintHooks(const TMemoPrintHooks& Hooks) {
    PrintHooks() = Hooks;
}

void TCustomHSMemo::Print() {
    Need(PrintHooks().Print)(*this);
}

void TCustomHSMemo::PrintWithDialog() {
    Need(PrintHooks().PrintWithDialog)(*this);
}

TForm* TCustomHSMemo::CreatePrintDialog() {
    return Need(PrintHooks().CreatePrintDialog)(*this);
}

TForm* TCustomHSMemo::CreatePrintProgressDialog() {
    return Need(PrintHooks().CreatePrintProgressDialog)(*this);
}

std::string TCustomHSMemo::DoBeforePrint(const std::string& Text, TPrintType Kind) {
    return Need(PrintHooks().DoBeforePrint)(*this, Text, Kind);
}

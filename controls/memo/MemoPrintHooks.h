#pragma once
// The printing of every memo, handed to the view by the printing library (RegisterMemoPrinting),
// so that the view itself does not depend on it.

#include <functional>
#include <string>

#include "controls/memo/MemoTypes.h"

class TCustomHSMemo;
class TForm;

struct TMemoPrintHooks {
    std::function<void(TCustomHSMemo&Memo)> Print, PrintWithDialog;
    std::function<TForm*(TCustomHSMemo&Memo)> CreatePrintDialog, CreatePrintProgressDialog;
    std::function<std::string(TCustomHSMemo& Memo, const std::string& Text, TPrintType Kind)> DoBeforePrint;
};
void RegisterMemoPrintHooks(const TMemoPrintHooks& Hooks);

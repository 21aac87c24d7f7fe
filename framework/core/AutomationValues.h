#pragma once
// The automation library's values, the program's one road to them. The library is loaded by the
// first value made, not with the program: nothing at start needs it, and under Wine loading it
// costs a start several milliseconds.

#include "framework/core/Win.h"

#include <oleauto.h>

void InitAutomationValue(VARIANT* Value);
// What the library answers, or E_FAIL when it cannot be had (the value is left as it was).
HRESULT ClearAutomationValue(VARIANT* Value);
// A new string of the library's kind; null when it cannot be made.
BSTR MakeAutomationString(const wchar_t* Text, UINT Length);

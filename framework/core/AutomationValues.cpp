#include "framework/core/AutomationValues.h"

#include "framework/core/Modules.h"

namespace {

HMODULE AutomationLibrary() {
    static const HMODULE Library = LoadLibraryA("oleaut32.dll");
    return Library;
}

template <class F> F AutomationProc(const char* Name) {
    F Proc = nullptr;
    BindProc(AutomationLibrary(), Name, Proc);
    return Proc;
}

} // namespace

void InitAutomationValue(VARIANT* Value) {
    // The library's own VariantInit marks the value empty and nothing more.
    Value->vt = VT_EMPTY;
}

HRESULT ClearAutomationValue(VARIANT* Value) {
    static const auto Clear = AutomationProc<HRESULT(WINAPI*)(VARIANT*)>("VariantClear");
    return Clear ? Clear(Value) : E_FAIL;
}

BSTR MakeAutomationString(const wchar_t* Text, UINT Length) {
    static const auto Make = AutomationProc<BSTR(WINAPI*)(const OLECHAR*, UINT)>("SysAllocStringLen");
    return Make ? Make(Text, Length) : nullptr;
}

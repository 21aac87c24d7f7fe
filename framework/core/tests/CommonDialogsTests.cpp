#include "framework/core/CommonDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/AutomationValues.h"

// The dialog library, and the print spooler it brings, come with the first dialog and not with
// the program: this program links the framework's core and nothing has shown a dialog yet.
TEST(CommonDialogs, TheLibraryComesWithTheFirstDialog) {
    EXPECT_EQ(GetModuleHandleA("comdlg32.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("winspool.drv"), nullptr);
    // A record of no size is refused by the library itself, without showing anything.
    OPENFILENAMEA Dialog{};
    EXPECT_FALSE(ShowOpenFileDialog(&Dialog));
    EXPECT_NE(GetModuleHandleA("comdlg32.dll"), nullptr);
    EXPECT_FALSE(ShowSaveFileDialog(&Dialog));
}

// The automation library too comes with the first value made: a string of its kind holds the
// characters given, and clearing the value frees it.
TEST(AutomationValues, TheLibraryComesWithTheFirstValue) {
    EXPECT_EQ(GetModuleHandleA("oleaut32.dll"), nullptr);
    VARIANT Value;
    InitAutomationValue(&Value);
    EXPECT_EQ(Value.vt, VT_EMPTY);
    Value.vt = VT_BSTR;
    Value.bstrVal = MakeAutomationString(L"ab\0c", 4);
    ASSERT_NE(Value.bstrVal, nullptr);
    EXPECT_NE(GetModuleHandleA("oleaut32.dll"), nullptr);
    EXPECT_EQ(std::wstring(Value.bstrVal, 4), std::wstring(L"ab\0c", 4));
    EXPECT_EQ(ClearAutomationValue(&Value), S_OK);
    EXPECT_EQ(Value.vt, VT_EMPTY);
}

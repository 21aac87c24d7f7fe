#include "framework/core/CommonDialogs.h"

#include <gtest/gtest.h>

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

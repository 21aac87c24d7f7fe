// Names of files as the file system takes them: two names are one only where the file system keeps
// one file.
#include <gtest/gtest.h>

#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// The names are bytes of code page 1252; on a system of code page 1251 the same bytes are Cyrillic
// letters, and every pair keeps its answer there.
TEST(FileName, TwoNamesAreOneOnlyWhereTheFileSystemKeepsOneFile) {
    const struct {
        const char* A;
        const char* B;
        bool Same;
    } Cases[] = {
        {"page.html", "PAGE.HTML", true},
        {"C:\\Web\\Caf\xE9.html", "c:\\web\\CAF\xC9.HTML", true},
        {"\xE6sop.html", "\xC6SOP.HTML", true},
        {"a.txt", "b.txt", false},
        // A linguistic comparison takes each of these for one name; the file system keeps two files.
        {"Stra\337e.html", "Strasse.html", false},
        {"\xC6sop.html", "AEsop.html", false},
        {"soft\xADhyphen.html", "softhyphen.html", false},
        {"page.html", "page.html ", false},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(SameFileName(C.A, C.B), C.Same) << C.A << " / " << C.B;
        EXPECT_EQ(SameFileName(C.B, C.A), C.Same) << C.B << " / " << C.A;
        EXPECT_EQ(FileNameKey(C.A) == FileNameKey(C.B), C.Same) << C.A << " / " << C.B;
    }
}

} // namespace

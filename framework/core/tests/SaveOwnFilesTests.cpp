// How the save knows the files it made for its own: the record's line that names a side file is on
// disk before that file takes a byte or goes, and a file is the save's own only where its whole
// identity is the one the record names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/FileName.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/SaveTestFiles.h"
#include "framework/core/tests/TempFolder.h"

namespace {

class SaveOwnFiles : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string Page = Folder.File("page.html");
    const std::string Bak = Folder.File("page.~ht");
    const std::string Old = PageText("old", 5000), New = PageText("new", 7000);
};

// Every file call, in order, with the name it acts on.
struct TCalls {
    std::vector<std::pair<TFileCall, std::string>> Made;
    TSaveSeam Seam;
    TCalls() {
        Seam.AtFileCall = [this](TFileCall Call, const std::string& File) { Made.emplace_back(Call, File); };
    }
};

// Whether the record Record had lines written to it and not yet flushed at the moment each side
// file Side took its first byte after it was made, or was removed: names the first such call.
std::string UnflushedBefore(const TCalls& Calls, const std::string& Record, const std::string& Side) {
    bool Pending = false, Fresh = false;
    for (size_t I = 0; I < Calls.Made.size(); ++I) {
        const auto& [Call, File] = Calls.Made[I];
        if (SameFileName(File, Record)) {
            if (Call == TFileCall::Write)
                Pending = true;
            else if (Call == TFileCall::Flush)
                Pending = false;
        } else if (SameFileName(File, Side)) {
            if (Call == TFileCall::Create)
                Fresh = true;
            const bool Vouched = (Call == TFileCall::Write && Fresh) || Call == TFileCall::Remove;
            if (Call == TFileCall::Write)
                Fresh = false;
            if (Vouched && Pending)
                return std::string(FileCallName(Call)) + " #" + std::to_string(I);
        }
    }
    return "";
}

bool HasCall(const TCalls& Calls, TFileCall Call, const std::string& File) {
    for (const auto& [C, F] : Calls.Made)
        if (C == Call && SameFileName(F, File))
            return true;
    return false;
}

TEST_F(SaveOwnFiles, TheLineNamingASideFileIsOnDiskBeforeTheFileTakesAByteOrGoes) {
    const std::string Record = SaveSideName(Page, ".~save");
    // In place: ".~old" is made, written, and removed at the end; a new page: ".~new" is made,
    // written and renamed to the page.
    for (const bool Existed : {true, false}) {
        SCOPED_TRACE(Existed ? "in place" : "new page");
        DeleteFileA(Page.c_str());
        if (Existed)
            Write(Page, Old);
        TCalls Calls;
        TSaveFailure Failure;
        {
            TSaveSeamScope Scope(Calls.Seam);
            ASSERT_EQ(SaveFileSafely(Page, New, "", Failure), TSaveOutcome::Saved) << Failure.Text();
        }
        const std::string Side = SaveSideName(Page, Existed ? ".~old" : ".~new");
        ASSERT_TRUE(HasCall(Calls, TFileCall::Write, Side));
        if (Existed) {
            ASSERT_TRUE(HasCall(Calls, TFileCall::Remove, Side));
        }
        EXPECT_EQ(UnflushedBefore(Calls, Record, Side), "");
    }
}

// The settling of a cut save keeps the mixed page under ".~keeping" first, a file its record names
// as it makes it, and removes it by a line of the record too.
TEST_F(SaveOwnFiles, TheSettlingsLinesAreOnDiskBeforeItsCopyTakesAByte) {
    Write(Page, Old);
    {
        TSaveSeam Cut;
        Cut.BytesLeft = int64_t(Old.size()) + 2000;
        Cut.StopAtLimit = true;
        TSaveSeamScope Scope(Cut);
        TSaveFailure Failure;
        ASSERT_EQ(SaveFileSafely(Page, New, Bak, Failure), TSaveOutcome::Stopped);
    }
    const std::string Record = SaveSideName(Page, ".~save"), Keeping = SaveSideName(Page, ".~keeping");
    TCalls Calls;
    TSaveFailure Failure;
    {
        TSaveSeamScope Scope(Calls.Seam);
        ASSERT_TRUE(SettleSaveLeftovers(FindSaveLeftovers(Page, Bak), TLeftoverChoice::TakeOld, Failure))
            << Failure.Text();
    }
    ASSERT_TRUE(HasCall(Calls, TFileCall::Write, Keeping));
    EXPECT_EQ(UnflushedBefore(Calls, Record, Keeping), "");
    EXPECT_TRUE(ReadShared(Page) == Old);
}

} // namespace

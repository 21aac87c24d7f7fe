// A save killed from outside at a point of its work: the page stays whole, and the next open of
// it says what the save left and offers the whole text a copy holds.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/FileInfo.h"
#include "editor/core/SaveLeftovers.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/TempFolder.h"

namespace {

struct TId {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const TId&) const = default;
};
TId idOf(const std::string& name) {
    HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::string pageText(const char* word, size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "<p>" + std::string(word) + " paragraph " + std::to_string(i) + " of a long page.</p>\r\n";
    text.resize(size);
    return text;
}

} // namespace

class UnfinishedSave : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        p = new prgclass;
    }
    std::string folder() { return Folder() + "\\kill"; }
};

// A page of a megabyte is saved by a separate program, killed from outside at a point of its
// save. The next open says only what it checked, asks only when two whole texts are there, and
// leaves the text it says under the page's name, in the page's own file.
TEST_F(UnfinishedSave, ASaveKilledFromOutsideLeavesThePageWholeAndTheNextOpenSaysWhatIsLeft) {
    const std::string oldText = pageText("old", 1 << 20);
    const std::string newText = "<!-- one comment -->\r\n" + oldText;
    const std::string midNew = "byte:" + std::to_string(oldText.size() + newText.size() / 2);
    const std::string holds = "The file holds the text it had before that save, whole.";
    const std::string holdsNew = "The file holds the new text of that save, whole.";
    // A page cut part-way holds a text no mark of the record knows: it is kept whole before the
    // page takes its previous text back, and the box names where.
    const std::string kept = folder() + "\\page.html.~kept";
    const std::string damaged =
        "The file holds neither the text it had before that save nor the new one whole. "
        "What it held is kept whole in \"" +
        kept + "\". The text it had before that save was kept whole in ";
    struct Case {
        const char* name;
        std::string point;
        std::string options;
        int answer;               // to the question the next open asks, if any
        bool question;            // the next open offers a choice of two whole texts
        std::string says;         // what the box says the page holds
        const std::string* after; // the page's text after the next open
    } cases[] = {
        {"killed while the new text goes into the page's own file", midNew, "", IDYES, false, holds,
         &oldText},
        {"killed with the new text whole in the page's own file", "new text written", "", IDYES, true,
         holds + " The new text of that save is kept whole in ", &newText},
        {"killed with the page back, before its backup", "replaced", "backup", IDYES, true,
         holdsNew + " The text it had before that save is kept whole in ", &newText},
        {"killed once the backup took its place", "backup in place", "backup", IDYES, false, holdsNew,
         &newText},
        {"killed while writing into a page another program holds", midNew, "held", IDYES, false, damaged,
         &oldText},
        {"killed while writing into a page on a disk without links", midNew, "nolinks", IDYES, false, damaged,
         &oldText},
        {"killed there once the new text was whole, taking it", "new text written", "nolinks", IDYES, true,
         holdsNew, &newText},
        {"killed there, taking back the text before", "new text written", "nolinks", IDNO, true, holdsNew,
         &oldText},
    };
    for (const Case& c : cases) {
        CreateDirectoryA(folder().c_str(), nullptr);
        const std::string page = folder() + "\\page.html", text = Folder() + "\\new.txt";
        WriteFile("kill\\page.html", oldText);
        WriteFile("new.txt", newText);
        const bool backup = c.options == "backup";
        if (backup)
            WriteFile("kill\\page.~ht", "the backup before");
        const TId identity = idOf(page);

        const std::string eventName = "ZelSaveKill" + std::to_string(GetCurrentProcessId());
        HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
        ASSERT_NE(reached, nullptr);
        std::string line = "\"" + ProgramFolder() + "\\zel_save_kill_child.exe\" \"" + page + "\" \"" + text +
                           "\" \"" + c.point + "\" " + eventName + " " + c.options;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(
            CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            << line;
        HANDLE both[2] = {reached, pi.hProcess};
        const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 120000);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        ASSERT_EQ(woke, WAIT_OBJECT_0)
            << c.name << ": the save did not reach its point (exit code " << code << ")";
        ASSERT_TRUE(TerminateProcess(pi.hProcess, 9));
        ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        CloseHandle(reached);

        const std::string killed = ReadFile(page);
        if (c.options == "" || c.options == "backup") {
            EXPECT_TRUE(killed == oldText || killed == newText)
                << c.name << ": " << killed.size() << " bytes";
        }
        ASSERT_TRUE(FindSaveLeftovers(page).Any()) << c.name;

        // The next open: the user is told, and answers the question when there is one.
        boxes.clear();
        boxAnswer = c.answer;
        fileinfoclass doc(nullptr, &p->vol->documents);
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << c.name << ": " << doc.lastError;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, UnfinishedSaveCaption);
        EXPECT_EQ((boxes[0].style & MB_TYPEMASK) == MB_YESNO, c.question) << c.name << ": " << boxes[0].text;
        EXPECT_EQ(boxes[0].text.rfind("The last save of \"" + page + "\" did not finish. " + c.says, 0), 0u)
            << c.name << ": " << boxes[0].text;
        EXPECT_TRUE(ReadFile(page) == *c.after) << c.name;
        EXPECT_TRUE(idOf(page) == identity) << c.name << ": the page's own file is not back";
        EXPECT_TRUE(doc.memoSource->SaveToFileData() == *c.after) << c.name;
        std::vector<std::string> names = backup ? std::vector<std::string>{"page.html", "page.~ht"}
                                                : std::vector<std::string>{"page.html"};
        if (c.says == damaged) {
            names.push_back("page.html.~kept");
            EXPECT_TRUE(ReadFile(kept) == killed) << c.name;
        }
        EXPECT_EQ(TempFolder::NamesIn(folder()), names) << c.name;
        if (backup) {
            EXPECT_EQ(ReadFile(folder() + "\\page.~ht"), *c.after == newText ? oldText : "the backup before")
                << c.name;
        }
        // Opened again, nothing is left to tell.
        boxes.clear();
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0);
        EXPECT_TRUE(boxes.empty()) << c.name;
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
    }
}

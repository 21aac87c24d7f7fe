// A save killed from outside at a point of its work: the page stays whole, and the next open of
// it says what the save left and offers the whole text a copy holds.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/FileInfo.h"
#include "editor/core/SaveLeftovers.h"
#include "framework/core/SafeSave.h"

#include <algorithm>

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do {
        const std::string n = fd.cFileName;
        if (n != "." && n != "..")
            out.push_back(n);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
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

TEST_F(UnfinishedSave, ASaveKilledFromOutsideLeavesThePageWholeAndTheNextOpenSaysWhatIsLeft) {
    const std::string oldText = pageText("old", 1 << 20);
    const std::string newText = "<!-- one comment -->\r\n" + oldText;
    struct Case {
        const char* name;
        std::string point;
        std::string options;
        int answer;               // to the question the next open asks, if any
        bool question;            // the next open offers a whole text
        const std::string* after; // the page's text after the next open
    } cases[] = {
        {"killed while the new text goes into the page's own file",
         "byte:" + std::to_string(oldText.size() + newText.size() / 2), "", IDYES, false, &oldText},
        {"killed as the backup took its place", "backup in place", "backup", IDYES, false, &oldText},
        {"killed with the new text whole beside the page", "new text written", "nolinks", IDYES, true,
         &newText},
        {"killed while writing into a page another program holds",
         "byte:" + std::to_string(oldText.size() + newText.size() / 2), "held", IDYES, true, &oldText},
        {"killed there, keeping the page as it is", "new text written", "nolinks", IDNO, true, &oldText},
    };
    for (const Case& c : cases) {
        CreateDirectoryA(folder().c_str(), nullptr);
        const std::string page = folder() + "\\page.html", text = Folder() + "\\new.txt";
        WriteFile("kill\\page.html", oldText);
        WriteFile("new.txt", newText);
        const bool backup = c.options == "backup";
        if (backup)
            WriteFile("kill\\page.~ht", "the backup before");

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
        if (c.options != "held") {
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
        EXPECT_NE(boxes[0].text.find("\"" + page + "\""), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(ReadFile(page) == *c.after) << c.name;
        EXPECT_TRUE(doc.memoSource->SaveToFileData() == *c.after) << c.name;
        const std::vector<std::string> names = backup ? std::vector<std::string>{"page.html", "page.~ht"}
                                                      : std::vector<std::string>{"page.html"};
        EXPECT_EQ(namesIn(folder()), names) << c.name;
        if (backup) {
            const std::string bak = ReadFile(folder() + "\\page.~ht");
            EXPECT_TRUE(bak == "the backup before" || bak == oldText) << c.name;
        }
        // Opened again, nothing is left to tell.
        boxes.clear();
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0);
        EXPECT_TRUE(boxes.empty()) << c.name;
        for (const std::string& n : namesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
    }
}

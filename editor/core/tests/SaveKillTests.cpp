// A save killed from outside at a point of its work: the page stays whole, and the next open of
// it says what the save left and offers the whole text a copy holds.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/FileInfo.h"
#include "editor/core/SaveLeftovers.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/ChildProgram.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WineUnixSide.h"
#include "framework/ui/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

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

    // An open of the page whose questions get Answer and whose notices their OK. WhileAsked runs
    // once, while the first question stands, as another program or another open would then.
    struct TOpen {
        std::unique_ptr<fileinfoclass> doc;
        std::vector<RecordedBox> asked;
        int loaded = 0;
    };
    TOpen openAnswering(const std::string& page, int answer, const std::function<void()>& whileAsked) {
        TOpen open;
        const TMessageBoxFunc previous =
            SetMessageBoxFunc([&](const std::string& text, const std::string& caption, UINT style) {
                open.asked.push_back({text, caption, style});
                if (open.asked.size() == 1 && whileAsked)
                    whileAsked();
                return (style & MB_TYPEMASK) == MB_OK ? IDOK : answer;
            });
        open.doc = std::make_unique<fileinfoclass>(nullptr, &p->vol->documents);
        open.loaded = open.doc->LoadFromFile(page.c_str(), 1);
        SetMessageBoxFunc(previous);
        return open;
    }
};

// A page of a megabyte is saved by a separate program, killed from outside at a point of its
// save. The next open says only what it checked, asks only when two whole texts are there, and
// leaves the text it says under the page's name, in the page's own file.
TEST_F(UnfinishedSave, ASaveKilledFromOutsideLeavesThePageWholeAndTheNextOpenSaysWhatIsLeft) {
    const std::string oldText = pageText("old", 1 << 20);
    const std::string newText = "<!-- one comment -->\r\n" + oldText;
    const std::string midNew = "byte:" + std::to_string(oldText.size() + newText.size() / 2);
    const std::string holdsNew = "The file holds the new text of that save, whole.";
    // A page cut part-way holds a text no mark of the record knows: it is kept whole before the
    // page takes its previous text back, and the box names where.
    const std::string kept = folder() + "\\page.html.~kept";
    const std::string damaged =
        "The file holds neither the text it had before that save nor the new one whole. "
        "Before a text of that save is put back, what it holds is kept whole in \"" +
        kept + "\". The text it had before that save is kept whole in ";
    struct Case {
        const char* name;
        std::string point;
        std::string options;
        int answer;               // to the question the next open asks, if any
        bool question;            // the next open offers a choice of two whole texts
        std::string says;         // what the box says the page holds
        const std::string* after; // the page's text after the next open
    } cases[] = {
        {"killed while the new text goes into the page's own file", midNew, "", IDYES, true, damaged,
         &oldText},
        {"killed with the new text whole in the page's own file", "new text written", "", IDYES, true,
         holdsNew + " The text it had before that save is kept whole in ", &newText},
        {"killed with the new text in the page, before its backup", "new text written", "backup", IDYES, true,
         holdsNew + " The text it had before that save is kept whole in ", &newText},
        {"killed once the backup took its place", "backup in place", "backup", IDYES, false, holdsNew,
         &newText},
        {"killed while writing into a page another program holds", midNew, "held", IDYES, true, damaged,
         &oldText},
        {"killed while writing into a page on a disk without links", midNew, "nolinks", IDYES, true, damaged,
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
        PROCESS_INFORMATION pi{};
        std::string why;
        ASSERT_TRUE(StartChildProgram(line, pi, why)) << c.name << ": " << why;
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
        if (c.says != damaged) {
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

namespace {

// The names a box gives in quotation marks.
std::vector<std::string> quotedNames(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find('"'); at != std::string::npos;) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at + 1, end - at - 1));
        at = text.find('"', end + 1);
    }
    return out;
}

// Whether one of the files a box names after "kept whole in" holds the text.
bool keptWholeInANamedFile(const std::string& boxText, const std::string& text) {
    const std::vector<std::string> names = quotedNames(boxText.substr(boxText.rfind("kept whole in")));
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == text;
    });
}

bool wholeIn(const std::string& folder, const std::string& text) {
    for (const std::string& n : TempFolder::NamesIn(folder)) {
        HANDLE h = CreateFileA((folder + "\\" + n).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        std::string data(GetFileSize(h, nullptr), '\0');
        DWORD got = 0;
        ReadFile(h, data.data(), DWORD(data.size()), &got, nullptr);
        CloseHandle(h);
        if (data == text)
            return true;
    }
    return false;
}

// A save of the page cut at a step, as a killed process stops; noLinks takes the way of a file
// system without links.
void cutSave(const std::string& page, const std::string& text, const std::string& backup, TSaveStep at,
             bool noLinks = false) {
    TSaveSeam seam;
    seam.OnStep = [&](TSaveStep s) { return s != at; };
    seam.NoLinks = noLinks;
    TSaveSeamScope scope(seam);
    TSaveFailure failure;
    ASSERT_EQ(SaveFileSafely(page, text, backup, failure), TSaveOutcome::Stopped) << failure.Text();
}

// Another program writes its whole text into the page, as its own save does.
void writeAsAnotherProgram(const std::string& page, const std::string& text) {
    HANDLE h = CreateFileA(page.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ::WriteFile(h, text.data(), DWORD(text.size()), &done, nullptr);
    SetEndOfFile(h);
    CloseHandle(h);
}

} // namespace

// The open's question stands while another program writes the page: whatever the answer, the
// settling acts on nothing it did not check; the user is asked again about what stands now, and
// after every answer the other program's text, and every text a box says is kept, is on disk. A
// box that could not be shown (the platform answers 0) leaves every file as it is.
TEST_F(UnfinishedSave, AnotherProgramWritingWhileTheQuestionStandsLosesNothing) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000),
                      other = pageText("another program's", 22000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", bak = folder() + "\\page.~ht";
    for (const int answer : {IDYES, IDNO, IDCANCEL, 0}) {
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
        WriteFile("kill\\page.html", oldText);
        cutSave(page, newText, "", TSaveStep::NewWritten);
        std::vector<std::pair<std::string, std::string>> before;
        const TOpen open = openAnswering(page, answer, [&] {
            // Another program saves the page while the user reads the question.
            writeAsAnotherProgram(page, other);
            for (const std::string& n : TempFolder::NamesIn(folder()))
                before.emplace_back(n, ReadFile(folder() + "\\" + n));
        });
        const std::vector<RecordedBox>& asked = open.asked;
        const std::string what = "answer " + std::to_string(answer);
        ASSERT_FALSE(asked.empty()) << what;
        EXPECT_TRUE(wholeIn(folder(), other)) << what << ": the other program's text is lost";
        if (answer == 0) {
            // Not answered: nothing was done, and nothing more was asked.
            std::vector<std::pair<std::string, std::string>> after;
            for (const std::string& n : TempFolder::NamesIn(folder()))
                after.emplace_back(n, ReadFile(folder() + "\\" + n));
            EXPECT_TRUE(after == before) << what;
            EXPECT_EQ(asked.size(), 1u) << what;
            continue;
        }
        // Told what stands now: the page holds no text of the save, which is then not the page's;
        // the page stays as the other program left it, and what the save left is kept whole.
        ASSERT_GE(asked.size(), 2u) << what;
        EXPECT_NE(asked[1].text.find("The file holds no text of that save"), std::string::npos)
            << asked[1].text;
        EXPECT_TRUE(ReadFile(page) == other) << what;
        // (The other program wrote over the only copy of the new text, in the page: that was its to do.)
        EXPECT_TRUE(wholeIn(folder(), oldText)) << what << ": the previous text is lost";
        // Every file a box names as kept is there.
        for (const RecordedBox& box : asked)
            if ((box.style & MB_TYPEMASK) == MB_OK)
                for (const std::string& name : quotedNames(box.text.substr(box.text.rfind("kept whole in"))))
                    if (name != page) {
                        EXPECT_NE(GetFileAttributesA(name.c_str()), INVALID_FILE_ATTRIBUTES)
                            << what << ": " << box.text;
                    }
        EXPECT_FALSE(FindSaveLeftovers(page).Any()) << what;
    }
}

// A Convert of the page, which keeps the previous text as "page.html.bak", cut before that backup is
// in place: the editor's open, whose own backup has another name, follows the record there. The
// box says where the previous text goes, and it is there after the answer that keeps the new text.
TEST_F(UnfinishedSave, ACutConvertKeepsThePreviousTextWhereTheBoxSays) {
    const std::string oldText = pageText("old", 30000), newText = pageText("converted", 30000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\pg.html";
    for (const TSaveStep at : {TSaveStep::NewWritten})
        for (const int answer : {IDYES, IDNO}) {
            for (const std::string& n : TempFolder::NamesIn(folder()))
                DeleteFileA((folder() + "\\" + n).c_str());
            WriteFile("kill\\pg.html", oldText);
            cutSave(page, newText, ToolBackupName(page), at);
            boxes.clear();
            boxAnswer = answer;
            fileinfoclass doc(nullptr, &p->vol->documents);
            ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0);
            const std::string what = std::string(SaveStepName(at)) + ", answer " + std::to_string(answer);
            ASSERT_EQ(boxes.size(), 1u) << what;
            if (answer == IDYES) {
                EXPECT_NE(boxes[0].text.find("becomes the backup \"" + ToolBackupName(page) + "\""),
                          std::string::npos)
                    << what << ": " << boxes[0].text;
                EXPECT_TRUE(ReadFile(page) == newText) << what;
                EXPECT_TRUE(ReadFile(ToolBackupName(page)) == oldText)
                    << what << ": the previous text is lost";
            } else {
                EXPECT_TRUE(ReadFile(page) == oldText) << what;
            }
            EXPECT_FALSE(FindSaveLeftovers(page).Any()) << what;
        }
}

// A folder or a FIFO standing at one of a save's side names was made by no save: the open reads
// and settles nothing beside the page, opens the page as it stands and names what stands in the
// way; a save of the document then fails naming it too, with no second box, and nothing beside
// the page is touched.
TEST_F(UnfinishedSave, AFolderOrAPipeAtASideNameIsNamedByTheOpenAndTheSave) {
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", side = page + ".~old";
    for (const bool isFolder : {true, false})
        for (const bool readOnly : {false, true}) {
            const std::string what =
                std::string(isFolder ? "folder" : "FIFO") + (readOnly ? ", read-only disk" : "");
            TSaveSeam seam;
            seam.ReadOnlyDisk = readOnly;
            TSaveSeamScope scope(seam);
            WriteFile("kill\\page.html", "<p>old</p>\r\n");
            std::optional<TFifo> fifo;
            if (isFolder) {
                ASSERT_TRUE(CreateDirectoryA(side.c_str(), nullptr));
            } else {
                fifo.emplace(side);
                ASSERT_TRUE(fifo->Made);
            }
            const std::string named = std::string(isFolder ? "A folder" : "A pipe or device") +
                                      " stands at \"" + side + "\", the name";
            boxes.clear();
            fileinfoclass doc(nullptr, &p->vol->documents);
            ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << what;
            ASSERT_EQ(boxes.size(), 1u) << what;
            EXPECT_EQ(boxes[0].caption, "Orvalent: Cannot Save") << what;
            EXPECT_NE(boxes[0].text.find(named), std::string::npos) << what << ": " << boxes[0].text;
            // Nothing can be moved on a read-only disk: the box says so, and where the page can be saved.
            EXPECT_EQ(boxes[0].text.find(", then save the file.") != std::string::npos, !readOnly)
                << boxes[0].text;
            if (readOnly) {
                EXPECT_NE(boxes[0].text.find(
                              ", and the disk is read-only. Save the file elsewhere with File > Save As."),
                          std::string::npos)
                    << boxes[0].text;
            }
            EXPECT_EQ(doc.memoSource->Lines().Get(0), "<p>old</p>") << what;

            boxes.clear();
            doc.memoSource->InsertText("new ");
            EXPECT_EQ(doc.SaveToFile(page.c_str(), 0), -1) << what;
            EXPECT_TRUE(boxes.empty()) << what << ": " << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_EQ(doc.lastError.rfind(named, 0), 0u) << what << ": " << doc.lastError;
            EXPECT_EQ(doc.lastError.find("then save again.") != std::string::npos, !readOnly)
                << doc.lastError;
            if (readOnly) {
                EXPECT_NE(doc.lastError.find(", and the disk is read-only."), std::string::npos)
                    << doc.lastError;
            }
            EXPECT_EQ(ReadFile(page), "<p>old</p>\r\n") << what;
            EXPECT_EQ(TempFolder::NamesIn(folder()),
                      (std::vector<std::string>{"page.html", "page.html.~old"}))
                << what;
            if (isFolder) {
                EXPECT_TRUE(RemoveDirectoryA(side.c_str()));
            }
        }
}

// After a save cut while its new text went into the page, a folder or a FIFO at a side name the
// settling writes under stops the settling; the open still says that the page is part-written,
// where the whole previous text is, and what OK does, and the page is opened as it stands.
TEST_F(UnfinishedSave, AFolderOrAPipeBesideACutSaveStillLetsTheOpenSayThePageIsPartWritten) {
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\part.html", old = page + ".~old";
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000);
    for (const char* suffix : {".~keeping", ".~new"})
        for (const bool isFolder : {true, false}) {
            const std::string side = page + suffix;
            const std::string what = std::string(isFolder ? "folder" : "FIFO") + " at " + suffix;
            for (const std::string& n : TempFolder::NamesIn(folder()))
                DeleteFileA((folder() + "\\" + n).c_str());
            RemoveDirectoryA(side.c_str());
            WriteFile("kill\\part.html", oldText);
            {
                TSaveSeam cut;
                cut.BytesLeft = int64_t(oldText.size() + newText.size() / 2);
                cut.StopAtLimit = true;
                TSaveSeamScope scope(cut);
                TSaveFailure failure;
                ASSERT_EQ(SaveFileSafely(page, newText, "", failure), TSaveOutcome::Stopped);
            }
            const std::string mixed = ReadFile(page);
            ASSERT_TRUE(mixed != oldText && mixed != newText);
            std::optional<TFifo> fifo;
            if (isFolder) {
                ASSERT_TRUE(CreateDirectoryA(side.c_str(), nullptr));
            } else {
                fifo.emplace(side);
                ASSERT_TRUE(fifo->Made);
            }
            boxes.clear();
            fileinfoclass doc(nullptr, &p->vol->documents);
            ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << what;
            ASSERT_EQ(boxes.size(), 1u) << what;
            const std::string& says = boxes[0].text;
            for (const std::string& sentence : std::vector<std::string>{
                     "The last save of \"" + page + "\" did not finish.",
                     "The file holds neither the text it had before that save nor the new one whole.",
                     "The text it had before that save is kept whole in \"" + old + "\".",
                     "is opened as it stands, part-written, and neither text of that save is put back: OK "
                     "opens it so,",
                     std::string(isFolder ? "A folder" : "A pipe or device") + " stands at \"" + side + "\"",
                     "then open the file again to choose which text it keeps."})
                EXPECT_NE(says.find(sentence), std::string::npos)
                    << what << ": no \"" << sentence << "\" in: " << says;
            EXPECT_TRUE(ReadFile(page) == mixed) << what;
            EXPECT_TRUE(ReadFile(old) == oldText) << what;
            fifo.reset();
            RemoveDirectoryA(side.c_str());
        }
}

// Two opens of one page ask about its cut save at the same time and are answered opposite ways:
// the first answer stands, and the second open is told why its answer was not carried out.
TEST_F(UnfinishedSave, TwoOpensAnsweringOppositeWaysTellTheSecondWhyItsAnswerWasNotCarriedOut) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html";
    WriteFile("kill\\page.html", oldText);
    cutSave(page, newText, "", TSaveStep::NewWritten);
    const TOpen open = openAnswering(page, IDYES, [&] {
        // The other open, asked the same, answers No while this question stands.
        const TSaveLeftovers other = FindSaveLeftovers(page);
        TSaveFailure failure;
        EXPECT_TRUE(SettleSaveLeftovers(other, TLeftoverChoice::TakeOld, failure)) << failure.Text();
    });
    const std::vector<RecordedBox>& asked = open.asked;
    EXPECT_EQ(open.loaded, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].style & MB_TYPEMASK, UINT(MB_OK));
    EXPECT_NE(asked[1].text.find("another open of the file settled it"), std::string::npos) << asked[1].text;
    EXPECT_NE(asked[1].text.find("Your answer was not carried out"), std::string::npos) << asked[1].text;
    EXPECT_TRUE(ReadFile(page) == oldText);
    EXPECT_FALSE(FindSaveLeftovers(page).Any());
}

// A page whose save was cut, on a disk that cannot be written: no answer could be carried out there,
// so the open asks nothing and says that the disk is read-only; the page is opened as it stands and
// nothing beside it is touched. A save of the document, and the engine's writer, refuse for the
// same cause, and none of them sends the user to open the file again; nor does a save of a page
// that no save left anything beside, nor of a new one. The disk tells it by its volume's flags, or
// only by refusing every change as write-protected media do. A folder the user may only read (a
// share that refuses every change as access denied) is told as that, the same way.
TEST_F(UnfinishedSave, OnAReadOnlyDiskEveryWordSaysSoAndNoneSendsToOpenAgain) {
    const struct {
        const char* name;
        bool volumeSays;
        uint32_t refuses;
        bool denied;
    } signs[] = {
        {"the volume says read-only", true, 0, false},
        {"write-protected media, their volume silent", false, ERROR_WRITE_PROTECT, false},
        {"the volume says read-only and refuses as access denied", true, ERROR_ACCESS_DENIED, false},
        {"a share the user may only read, refusing as access denied", false, ERROR_ACCESS_DENIED, true},
    };
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", other = folder() + "\\other.html",
                      fresh = folder() + "\\fresh.html";
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign.name);
        const std::string cause = sign.denied
                                      ? "you may only read the files in \"" + folder() + "\", not change them"
                                      : "the disk is read-only",
                          Cause = char(std::toupper(uint8_t(cause[0]))) + cause.substr(1);
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
        WriteFile("kill\\page.html", oldText);
        WriteFile("kill\\other.html", oldText);
        cutSave(page, newText, "", TSaveStep::NewWritten);
        std::vector<std::pair<std::string, std::string>> before;
        for (const std::string& n : TempFolder::NamesIn(folder()))
            before.emplace_back(n, ReadFile(folder() + "\\" + n));
        TSaveSeam readOnly;
        readOnly.ReadOnlyDisk = sign.volumeSays;
        readOnly.RefusesChanges = sign.refuses;
        TSaveSeamScope scope(readOnly);

        boxes.clear();
        boxAnswer = IDYES;
        fileinfoclass doc(nullptr, &p->vol->documents);
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << doc.lastError;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, UnfinishedSaveCaption);
        EXPECT_EQ(boxes[0].style & MB_TYPEMASK, UINT(MB_OK)) << boxes[0].text;
        EXPECT_EQ(boxes[0].text,
                  "The last save of \"" + page +
                      "\" did not finish. The file holds the new text of that save, whole. "
                      "The text it had before that save is kept whole in \"" +
                      page + ".~old\". " + Cause +
                      ", so nothing that save left can be settled there: the file is opened as it "
                      "stands, and what that save left stays beside it as it is.");
        EXPECT_TRUE(doc.memoSource->SaveToFileData() == newText);

        boxes.clear();
        doc.memoSource->InsertText("edited ");
        EXPECT_EQ(doc.SaveToFile(page.c_str(), 0), -1);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_EQ(doc.lastError, Cause + ".");
        TSaveFailure failure;
        // The engine's writer settles without asking: where only its first write tells the disk, it
        // says what it could not do.
        EXPECT_FALSE(SettleEarlierSave(page, TEarlierSave::KeepNewest, failure));
        EXPECT_EQ(failure.Text(), sign.volumeSays
                                      ? Cause + "."
                                      : "Could not settle what the unfinished save of \"" + page +
                                            "\" left: " + cause + ". The file was left as it was.");
        EXPECT_FALSE(SettleSaveLeftovers(FindSaveLeftovers(page), TLeftoverChoice::TakeNew, failure));
        EXPECT_NE(failure.Text().find(": " + cause + ". The file was left as it was."), std::string::npos)
            << failure.Text();

        // A page with nothing beside it, and a new one, once the disk refuses what they write.
        if (sign.refuses) {
            for (const std::string& name : {other, fresh}) {
                fileinfoclass saved(nullptr, &p->vol->documents);
                if (name == other) {
                    ASSERT_EQ(saved.LoadFromFile(name.c_str(), 1), 0) << saved.lastError;
                }
                saved.memoSource->InsertText("edited ");
                EXPECT_EQ(saved.SaveToFile(name.c_str(), 0), -1) << name;
                EXPECT_EQ(saved.lastError, (name == other ? "Could not make a copy of the previous text of \""
                                                          : "Could not write the new text into \"") +
                                               name + "\": " + cause + "." +
                                               (name == other ? " The file was left as it was." : ""));
            }
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        }

        std::vector<std::pair<std::string, std::string>> after;
        for (const std::string& n : TempFolder::NamesIn(folder()))
            after.emplace_back(n, ReadFile(folder() + "\\" + n));
        EXPECT_TRUE(after == before) << "something beside the page was touched";
    }
}

// A save that finds, as it reads the page back, that another program wrote its own whole text
// into it meanwhile (in place, the other program holding the page open for writing) fails and says
// so, leaving its record. The page then holds no text of that save, so the record is not the
// page's: whatever the answer, the next open leaves the page as the other program left it, and keeps
// what the save left whole beside it, saying where. Where the previous text is already the backup,
// nothing is left to keep.
TEST_F(UnfinishedSave, ASaveThatFoundAnotherProgramsTextIsNotUndoneWithoutAsking) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000),
                      other = pageText("another program's", 22000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", bak = folder() + "\\page.~ht", kept = page + ".~kept";
    for (const bool backup : {false, true})
        for (const int answer : {IDNO, IDYES}) {
            const std::string what =
                std::string(backup ? "backup" : "no backup") + ", answer " + (answer == IDYES ? "Yes" : "No");
            for (const std::string& n : TempFolder::NamesIn(folder()))
                DeleteFileA((folder() + "\\" + n).c_str());
            WriteFile("kill\\page.html", oldText);
            if (backup)
                WriteFile("kill\\page.~ht", "the backup before");
            {
                HANDLE theirs = CreateFileA(page.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
                ASSERT_NE(theirs, INVALID_HANDLE_VALUE);
                TSaveSeam seam;
                seam.OnStep = [&](TSaveStep s) {
                    if (s == TSaveStep::NewWritten) {
                        DWORD done = 0;
                        SetFilePointer(theirs, 0, nullptr, FILE_BEGIN);
                        ::WriteFile(theirs, other.data(), DWORD(other.size()), &done, nullptr);
                        SetEndOfFile(theirs);
                    }
                    return true;
                };
                TSaveSeamScope scope(seam);
                TSaveFailure failure;
                EXPECT_EQ(SaveFileSafely(page, newText, backup ? bak : "", failure), TSaveOutcome::Failed)
                    << what;
                EXPECT_NE(failure.Text().find("another program changed the file while it was saved"),
                          std::string::npos)
                    << what << ": " << failure.Text();
                CloseHandle(theirs);
            }
            ASSERT_TRUE(ReadFile(page) == other) << what;

            boxes.clear();
            boxAnswer = answer;
            fileinfoclass doc(nullptr, &p->vol->documents);
            ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << what << ": " << doc.lastError;
            ASSERT_FALSE(boxes.empty()) << what;
            EXPECT_EQ(boxes[0].caption, UnfinishedSaveCaption) << what;
            if (backup) {
                // Nothing of the save is left to put back but its record, which is not the page's:
                // nothing is asked, the page and its backup stay, and the record is kept and named.
                EXPECT_EQ(boxes[0].style & MB_TYPEMASK, UINT(MB_OK)) << what << ": " << boxes[0].text;
                EXPECT_TRUE(ReadFile(page) == other) << what;
                EXPECT_TRUE(ReadFile(bak) == oldText) << what;
                EXPECT_NE(boxes[0].text.find("kept whole in \"" + kept + "\""), std::string::npos)
                    << what << ": " << boxes[0].text;
            } else {
                // The page holds no text of the save: the record is not the page's. Nothing is
                // asked, the page stays as the other program left it, and the previous text is kept
                // whole beside it, where the box says.
                EXPECT_EQ(boxes[0].style & MB_TYPEMASK, UINT(MB_OK)) << what << ": " << boxes[0].text;
                EXPECT_NE(boxes[0].text.find("The file holds no text of that save"), std::string::npos)
                    << what << ": " << boxes[0].text;
                EXPECT_TRUE(ReadFile(page) == other) << what << ": the newest text was demoted";
                EXPECT_TRUE(keptWholeInANamedFile(boxes[0].text, oldText)) << what << ": " << boxes[0].text;
            }
            EXPECT_TRUE(doc.memoSource->SaveToFileData() == ReadFile(page)) << what;
            EXPECT_FALSE(FindSaveLeftovers(page).Any()) << what;
        }
}

// A save of a short page cut once the copy of its previous text was made, and then another program
// writes the page: a file of the previous text's length, or of one between the two texts' lengths,
// passes for the save's cut write by its length alone. The box calls it no part-written page: the
// page holds no text of that save, stays as the other program left it, and the previous text is kept
// whole where the box says.
TEST_F(UnfinishedSave, AnotherProgramsFileOfACutWritesLengthIsNotCalledPartWritten) {
    const std::string oldText = pageText("old", 529), newText = pageText("new", 4603);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html";
    for (const std::string& other : {"<h1>Their title</h1>" + oldText.substr(20), pageText("theirs", 600)}) {
        const std::string what = std::to_string(other.size()) + " bytes";
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
        WriteFile("kill\\page.html", oldText);
        cutSave(page, newText, "", TSaveStep::CopyMade);
        writeAsAnotherProgram(page, other);
        boxes.clear();
        boxAnswer = IDYES;
        fileinfoclass doc(nullptr, &p->vol->documents);
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << what << ": " << doc.lastError;
        ASSERT_FALSE(boxes.empty()) << what;
        EXPECT_EQ(boxes[0].style & MB_TYPEMASK, UINT(MB_OK)) << what << ": " << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("The file holds no text of that save"), std::string::npos)
            << what << ": " << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("neither the text it had before"), std::string::npos)
            << what << ": " << boxes[0].text;
        EXPECT_TRUE(ReadFile(page) == other) << what << ": the other program's page was written";
        EXPECT_TRUE(keptWholeInANamedFile(boxes[0].text, oldText)) << what << ": " << boxes[0].text;
        EXPECT_TRUE(doc.memoSource->SaveToFileData() == ReadFile(page)) << what;
    }
}

// Copies kept beside the page by earlier settlings, one cut to nothing and one cut part-way through
// what the page holds: the next open, which keeps what the page holds under a name of its own,
// names them too and leaves them as they are. And a file that another program puts under the name
// the question gave while it stands takes no text of the page: the page's text is kept under the
// next free name, and the box says which, never naming a copy that was not made.
TEST_F(UnfinishedSave, EveryKeptCopyBesideThePageIsNamedAndOnlyCopiesMadeAre) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000),
                      other = pageText("another program's", 22000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", kept = page + ".~kept", kept2 = page + ".~kept2";
    const struct {
        const char* name;
        bool noLinks;
        std::optional<std::string> earlier; // a copy standing at ".~kept" before the open
        bool takenWhileAsked;               // another program makes ".~kept" while the question stands
    } cases[] = {
        {"links, an empty copy before", false, std::string(), false},
        {"links, a cut copy before", false, other.substr(0, other.size() / 3), false},
        {"no links, a cut copy before", true, other.substr(0, 5000), false},
        {"links, the name taken while asked", false, std::nullopt, true},
        {"no links, the name taken while asked", true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
        WriteFile("kill\\page.html", oldText);
        {
            TSaveSeam cut;
            cut.BytesLeft = int64_t(oldText.size() + newText.size() / 2);
            cut.StopAtLimit = true;
            cut.NoLinks = c.noLinks;
            TSaveSeamScope scope(cut);
            TSaveFailure failure;
            ASSERT_EQ(SaveFileSafely(page, newText, "", failure), TSaveOutcome::Stopped);
        }
        const std::string mixed = ReadFile(page);
        if (c.earlier)
            WriteFile("kill\\page.html.~kept", *c.earlier);
        const TOpen open = openAnswering(page, IDYES, [&] {
            if (c.takenWhileAsked)
                WriteFile("kill\\page.html.~kept", "another program's own file");
        });
        const std::vector<RecordedBox>& asked = open.asked;
        ASSERT_EQ(open.loaded, 0) << c.name << ": " << open.doc->lastError;
        ASSERT_FALSE(asked.empty()) << c.name;
        std::string all;
        for (const RecordedBox& box : asked)
            all += box.text + "\n";
        // What the page held is whole in the copy made, the next name free; the page takes a text back.
        EXPECT_TRUE(ReadFile(kept2) == mixed) << c.name << ": " << all;
        // (Written in place every way, the new text stood only in the page, part-written.)
        EXPECT_TRUE(ReadFile(page) == oldText) << c.name;
        EXPECT_NE(asked.back().text.find("kept whole in \"" + kept2 + "\""), std::string::npos)
            << c.name << ": " << all;
        if (c.earlier) {
            EXPECT_TRUE(ReadFile(kept) == *c.earlier) << c.name;
            EXPECT_NE(asked[0].text.find("\"" + kept + "\" stood beside it already, and is left as it is."),
                      std::string::npos)
                << c.name << ": " << all;
        } else {
            EXPECT_EQ(ReadFile(kept), "another program's own file") << c.name;
            // The question promised the first name; the box after it says where the copy went.
            ASSERT_EQ(asked.size(), 2u) << c.name << ": " << all;
            EXPECT_EQ(asked[1].text.find("kept whole in \"" + kept + "\""), std::string::npos)
                << c.name << ": " << all;
            EXPECT_NE(asked[1].text.find("another file took the name \"" + kept + "\""), std::string::npos)
                << c.name << ": " << all;
        }
        EXPECT_FALSE(FindSaveLeftovers(page).Any()) << c.name;
    }
}

// Files under the names of a save's side files that no record vouches for (one planted beside the
// page, or beside a record that does not hold together): a save refuses naming them and sends the
// user to open the file again; that open keeps each whole under a name of its own, says where, and
// calls nothing an unfinished save; the document then saves.
TEST_F(UnfinishedSave, FilesNoRecordVouchesForAreKeptAndNamedByTheOpen) {
    const std::string oldText = pageText("old", 20000), planted = pageText("someone else's", 9000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html", side = page + ".~old", kept = page + ".~kept";
    for (const bool brokenRecord : {false, true}) {
        const std::string what = brokenRecord ? "beside a broken record" : "alone";
        for (const std::string& n : TempFolder::NamesIn(folder()))
            DeleteFileA((folder() + "\\" + n).c_str());
        WriteFile("kill\\page.html", oldText);
        WriteFile("kill\\page.html.~old", planted);
        if (brokenRecord)
            WriteFile("kill\\page.html.~save", "ZEL save record\r\nway: in");
        TSaveFailure failure;
        ASSERT_EQ(SaveFileSafely(page, "<p>new</p>", "", failure), TSaveOutcome::Failed) << what;
        EXPECT_EQ(failure.Text().find("did not finish"), std::string::npos) << what << ": " << failure.Text();
        EXPECT_NE(failure.Text().find("open the file again"), std::string::npos)
            << what << ": " << failure.Text();

        boxes.clear();
        fileinfoclass doc(nullptr, &p->vol->documents);
        ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << what << ": " << doc.lastError;
        ASSERT_EQ(boxes.size(), 1u) << what;
        const std::string& text = boxes[0].text;
        EXPECT_EQ(boxes[0].style & MB_TYPEMASK, UINT(MB_OK)) << what << ": " << text;
        EXPECT_EQ(text.find("did not finish"), std::string::npos) << what << ": " << text;
        EXPECT_NE(text.find("\"" + side + "\""), std::string::npos) << what << ": " << text;
        EXPECT_NE(text.find("kept whole in \"" + kept), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.rfind("\"" + page + "\" was left as it is. \"", 0), 0u) << what << ": " << text;
        EXPECT_TRUE(ReadFile(page) == oldText) << what;
        const std::vector<std::string> names = TempFolder::NamesIn(folder());
        EXPECT_EQ(names.size(), brokenRecord ? 3u : 2u) << what;
        bool found = false;
        for (const std::string& n : names)
            found = found || ReadFile(folder() + "\\" + n) == planted;
        EXPECT_TRUE(found) << what << ": the planted text is gone";
        EXPECT_FALSE(FindSaveLeftovers(page).Any()) << what;
        EXPECT_EQ(SaveFileSafely(page, "<p>new</p>", "", failure), TSaveOutcome::Saved)
            << what << ": " << failure.Text();
    }
}

// A save cut with only its tidying left (its record says it ended), after which another program
// wrote the page: the open asks nothing, says nothing of an unfinished save, offers no earlier text
// over the newer one, and leaves the page as that program left it.
TEST_F(UnfinishedSave, ASaveCutAfterItEndedOffersNothingOverALaterText) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000),
                      other = pageText("another program's", 22000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html";
    WriteFile("kill\\page.html", oldText);
    cutSave(page, newText, "", TSaveStep::Ended);
    WriteFile("kill\\page.html", other);
    boxes.clear();
    boxAnswer = IDYES;
    fileinfoclass doc(nullptr, &p->vol->documents);
    ASSERT_EQ(doc.LoadFromFile(page.c_str(), 1), 0) << doc.lastError;
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_TRUE(ReadFile(page) == other);
    EXPECT_TRUE(doc.memoSource->SaveToFileData() == other);
    EXPECT_EQ(TempFolder::NamesIn(folder()), std::vector<std::string>{"page.html"});
}

// Another open answers at the same moment: it has put the previous text back, and is just
// removing the save's record and copy, when this open's answer is carried out. This one finds the
// page changed since it checked it, looks again, and finds nothing left to settle: it tells the
// user that the answer was not carried out, and why.
TEST_F(UnfinishedSave, AnAnswerOvertakenByAnotherOpenAtTheSameMomentIsTold) {
    const std::string oldText = pageText("old", 20000), newText = pageText("new", 24000);
    CreateDirectoryA(folder().c_str(), nullptr);
    const std::string page = folder() + "\\page.html";
    WriteFile("kill\\page.html", oldText);
    cutSave(page, newText, "", TSaveStep::NewWritten);
    bool othersDone = false;
    TSaveSeam seam;
    seam.BeforeRecordRead = [&] {
        // The other open ends its settling: its record and copy go.
        if (othersDone) {
            DeleteFileA(SaveSideName(page, ".~save").c_str());
            DeleteFileA(SaveSideName(page, ".~old").c_str());
        }
    };
    TSaveSeamScope scope(seam);
    const TOpen open = openAnswering(page, IDYES, [&] {
        // The other open puts the previous text back while this question stands.
        WriteFile("kill\\page.html", oldText);
        othersDone = true;
    });
    const std::vector<RecordedBox>& asked = open.asked;
    EXPECT_EQ(open.loaded, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].style & MB_TYPEMASK, UINT(MB_OK));
    EXPECT_NE(asked[1].text.find("Your answer was not carried out"), std::string::npos) << asked[1].text;
    EXPECT_TRUE(ReadFile(page) == oldText);
    EXPECT_FALSE(FindSaveLeftovers(page).Any());
}

// The engine binding, the checked calls, and validation of a page through the real engine library.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextCodePage.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/FileInfo.h"
#include "editor/core/JobRunners.h"
#include "editor/core/MessageInfo.h"
#include "editor/core/PathHelpers.h"
#include "framework/core/HandleGuard.h"
#include "framework/core/tests/ChildProgram.h"
#include "framework/core/tests/HolderProcess.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Loads a library beside the test program and unloads it again.
// The engine's own boxes go to a log file, so none can block the run.
struct Library {
    HMODULE module;
    std::string log;
    explicit Library(const std::string& name) {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        log = std::string(base) + "zelcore_engine_boxes_" + std::to_string(GetCurrentProcessId()) + ".log";
        DeleteFileA(log.c_str());
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", log.c_str());
        module = LoadLibraryA(name.c_str());
    }
    std::string boxes() const {
        std::ifstream in(log, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ~Library() {
        ClearEngineFunctions();
        if (module)
            FreeLibrary(module);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        DeleteFileA(log.c_str());
    }
};

int32_t freeCalls = 0;
int32_t ZELAPI failingSetFlag(int32_t, int32_t, int32_t, int32_t) {
    return -3;
}
int32_t ZELAPI jobStopped(HWND, int32_t, int32_t, int32_t) {
    return -10;
}
int32_t ZELAPI countingFree(int32_t, int32_t) {
    ++freeCalls;
    return 0;
}

} // namespace

class EngineTest : public CoreTest {
protected:
    // The engine reads its install folder when it is loaded, as an installer leaves it.
    void SetUp() override {
        CoreTest::SetUp();
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Nortavia\\ZEL Orvalent Lite v2", 0, nullptr,
                                  0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::string folder = ProgramFolder();
        RegSetValueExA(key, "InstallDirV30", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override {
        CoreTest::TearDown();
        ClearEngineFunctions();
    }
    // The page at `path` as the program's one document, the one every command works on.
    static void openCurrentDocument(const std::string& path, fileinfoclass*& d) {
        d = new fileinfoclass(nullptr, &p->vol->documents);
        p->vol->documents.append(d);
        ASSERT_EQ(d->LoadFromFile(path.c_str(), 1), 0);
        d->fileName = path.c_str();
        d->sourceType = 1;
        EditorLink().GetCurrentFileInfo = [] { return static_cast<fileinfoclass*>(p->vol->documents.at(0)); };
    }
    // The tool run on the file at `path`, which holds `page`: it is written as `want`, or left
    // unwritten where that is the page. Then the editor's state afresh, with no document.
    static void runOnTheFileAfresh(const Library& lib, int32_t tool, const std::string& path,
                                   const std::string& page, const std::string& want) {
        p->vol->fileToValidate = path.c_str();
        ASSERT_EQ(RunTool(tool, ToolOnFile), want == page ? ToolLeftFileAsItWas : 0);
        EXPECT_EQ(ReadFile(path), want);
        delete p;
        p = nullptr;
        ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    }
    // The editor's state with the library bound and its shipped configuration loaded.
    static void bindWithConfiguration(const Library& lib) {
        ASSERT_EQ(BindEngineFunctions(lib.module), 0);
        p = new prgclass;
        p->vol->optionsHandle = Engine.ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
        const std::string cfg = ProgramFolder() + "\\orvalenlite30.cfg";
        ASSERT_EQ(Engine.ZELSetString(p->vol->optionsHandle, ZELID_OPT_CONFIGFILE, cfg.c_str()), 0);
        ASSERT_GE(Engine.ZELHTMLConfiguration(nullptr, p->vol->optionsHandle, 1), 0);
    }
};

TEST_F(EngineTest, BindsTheRealLibraryInTheTableOrder) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NE(lib.module, nullptr);
    ASSERT_EQ(BindEngineFunctions(lib.module), 0);
    EXPECT_TRUE(EngineFunctionsBound());
    const char* order[] = {"ZELFreeHandle", "ZELHandle", "ZELGetFlag", "ZELHTMLConfiguration",
                           "ZELWriteToRegistry"};
    int32_t slots[] = {0, 1, 2, 24, 41};
    for (int i = 0; i < 5; ++i) {
        FARPROC f = GetProcAddress(lib.module, order[i]);
        void* expected = nullptr;
        std::memcpy(&expected, &f, sizeof expected);
        EXPECT_EQ(EngineFunctionSlot(slots[i]), expected) << order[i];
    }
    EXPECT_EQ(Engine.ZELGetInteger3EZ(16000), 30000);
    EXPECT_EQ(lib.boxes(), "");
}

// Every lookup is made, a missing slot the editor never calls fails the binding all the same.
TEST_F(EngineTest, AMissingExportFailsTheBindingOnce) {
    Library lib("zel_fake_engine_missing.dll");
    ASSERT_NE(lib.module, nullptr);
    EXPECT_EQ(BindEngineFunctions(lib.module), -1);
    EXPECT_EQ(EngineFunctionSlot(40), nullptr); // ZELSpellCheck2
    EXPECT_NE(EngineFunctionSlot(41), nullptr); // looked up after it
    EXPECT_FALSE(EngineFunctionsBound());
    EXPECT_EQ(BindEngineFunctions(nullptr), -1);
}

TEST_F(EngineTest, CheckedCallsReportByTheirBit) {
    Engine.ZELSetFlag = failingSetFlag;
    Engine.ZELRunJob = jobStopped;
    Engine.ZELFreeHandle = countingFree;
    freeCalls = 0;
    EXPECT_EQ(EngineSetFlag(1, 2000, 1, 1), -3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: ZELSetFlag() Failed");
    EXPECT_EQ(boxes[0].text.rfind("ZELSetFlag() failed. Please contact Nortavia (", 0), 0u);
    EXPECT_EQ(boxes[0].style, 0x10010u);
    EXPECT_EQ(EngineRunJob(nullptr, 0, 1, 0), -10);
    EXPECT_EQ(EngineFreeHandle(-1, 0), 0);
    EXPECT_EQ(freeCalls, 0);
    EXPECT_EQ(boxes.size(), 1u);
    // Several bits: the highest is shown.
    ReportEngineFailure(FailNewHandle | FailRunJob);
    EXPECT_EQ(boxes.back().caption, "Orvalent: ZELRunJob() Failed");
}

namespace {

struct GoldenMessage {
    std::string kind;
    int32_t line, character;
    std::string text;
};

std::vector<GoldenMessage> readGolden(const std::string& path) {
    std::vector<GoldenMessage> out;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l.empty())
            continue;
        GoldenMessage m;
        size_t space = l.find(' '), at = l.find('@'), colon = l.find(':', at), text = l.find(' ', at);
        m.kind = l.substr(0, space);
        m.line = std::stoi(l.substr(at + 1, colon - at - 1));
        m.character = std::stoi(l.substr(colon + 1, text - colon - 1));
        m.text = l.substr(text + 1);
        out.push_back(m);
    }
    return out;
}

} // namespace

// A page with known faults, validated through the real library as the editor does, lands in the
// document record message by message with line and character; the engine's own golden file for
// the page is the expectation.
TEST_F(EngineTest, ValidationFillsTheDocumentRecord) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_EQ(BindEngineFunctions(lib.module), 0);
    p = new prgclass;
    int32_t options = Engine.ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    ASSERT_GE(options, 0);
    p->vol->optionsHandle = options;
    const std::string cfg = ProgramFolder() + "\\orvalenlite30.cfg";
    ASSERT_EQ(Engine.ZELSetString(options, ZELID_OPT_CONFIGFILE, cfg.c_str()), 0);
    ASSERT_GE(Engine.ZELHTMLConfiguration(nullptr, options, 1), 0);

    const std::string pages = std::string(ZEL_ENGINE_PAGES) + "\\";
    std::vector<GoldenMessage> golden = readGolden(pages + "broken.html.messages");
    ASSERT_FALSE(golden.empty());

    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    fileinfoclass* d = new fileinfoclass(nullptr, &p->vol->documents);
    p->vol->documents.append(d);
    ASSERT_EQ(d->LoadFromFile((pages + "broken.html").c_str(), 1), 0);
    d->fileName = (pages + "broken.html").c_str();
    d->sourceType = 1;
    ASSERT_EQ(RunValidationJob(d, -1, 0), 0);
    ASSERT_GE(d->resultsHandle, 0);
    EXPECT_EQ(status.front(), "Validating " + pages + "broken.html...");
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_EQ(lib.boxes(), "");

    ASSERT_EQ(d->BuildMessageList(8), 0);
    ASSERT_EQ(d->MessageCount(), static_cast<int32_t>(golden.size()));
    int32_t errors = 0, warnings = 0;
    for (int32_t i = 0; i < d->MessageCount(); ++i) {
        const msginfoclass* m = d->Message(i);
        const GoldenMessage& g = golden[static_cast<size_t>(i)];
        std::string kind = m->kindName.getString();
        for (char& c : kind)
            c = static_cast<char>(tolower(c));
        EXPECT_EQ(kind, g.kind) << i;
        EXPECT_EQ(m->line, g.line) << i;
        EXPECT_EQ(m->character, g.character) << i;
        EXPECT_EQ(std::string(m->text.getString()), g.text) << i;
        EXPECT_EQ(m->index, i + 1);
        errors += g.kind == "error";
        warnings += g.kind == "warning";
        if (g.line >= 1) {
            EXPECT_EQ(m->lineText.getString(), std::to_string(g.line));
        }
    }
    EXPECT_EQ(d->GetMessageCount(1), errors);
    EXPECT_EQ(d->GetMessageCount(2), warnings);
    EXPECT_EQ(d->GetMessageCount(0x2000), errors + warnings);
    EXPECT_EQ(d->Counter(CountListedErrors), errors);

    // The messages follow their lines: two lines inserted above the first message move it.
    const msginfoclass* first = d->Message(0);
    const int32_t firstLine = first->line;
    d->memoSource->JumpTo(0, 0);
    d->memoSource->InsertText("<!-- one -->\r\n<!-- two -->\r\n");
    ASSERT_EQ(d->UpdateMessageLines(0), 0);
    EXPECT_EQ(d->Message(0)->line, firstLine + 2);
    EXPECT_EQ(Engine.ZELGetInteger2EZ(d->resultsHandle, ZELID_RESULT_MSGLINE, 1), firstLine + 2);

    // Validating again replaces the results; the untitled name goes to the engine.
    const int32_t before = d->resultsHandle;
    d->sourceType = 0;
    p->tools->lastValidateToolFilename = "kept.html";
    ASSERT_EQ(RunValidationJob(d, -1, ValidateQuiet), 0);
    EXPECT_NE(d->resultsHandle, before);
    EXPECT_STREQ(p->tools->lastValidateToolFilename.getString(), "kept.html");
    // Job handles never outlive the run: the options and the document's results are all there is.
    EXPECT_EQ(Engine.ZELGetNumberOfHandles(), 2);
    delete p;
    p = nullptr;
    EXPECT_EQ(Engine.ZELGetNumberOfHandles(), 1);
    Engine.ZELFreeHandle(options, 0);
}

// A run that fails is told once, with its cause. Where the engine has shown its own box with the
// true cause (a configuration without tag names), no second box asks the user to report a bug; a
// file the tool cannot read is named with the reason; a text file converts like any other.
TEST_F(EngineTest, AFailedRunIsToldOnceWithItsCause) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_EQ(BindEngineFunctions(lib.module), 0);
    p = new prgclass;
    const int32_t options = Engine.ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    ASSERT_GE(options, 0);
    p->vol->optionsHandle = options;
    fileinfoclass* d = new fileinfoclass(nullptr, &p->vol->documents);
    p->vol->documents.append(d);
    d->memoSource->Lines().SetText("<p>x</p>");
    EditorLink().GetCurrentFileInfo = [&] { return d; };

    // No configuration loaded: the engine says so, and that is all.
    EXPECT_LT(RunValidationJob(d, -1, 0), 0);
    EXPECT_NE(lib.boxes().find("Orvalent: Cannot Validate"), std::string::npos) << lib.boxes();
    EXPECT_TRUE(boxes.empty()) << boxes[0].caption << ": " << boxes[0].text;

    const struct {
        std::string file;
        bool held; // open in another handle that shares nothing while the tool runs
        int32_t result;
        const char* said; // the editor's box, or nothing
    } cases[] = {
        {WriteFile("notes.txt", "Plain text\nwith two lines\n"), false, 0, ""},
        {Folder() + "\\missing.txt", false, -3,
         "could not be read: the file does not exist, or it may not be read."},
        {Folder(), false, -3, "could not be read: it names a folder, not a file."},
        {WriteFile("held.txt", "Held\r\n"), true, -3, "could not be read: the file is in use."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        p->vol->fileToValidate = c.file.c_str();
        const THandleGuard hold(c.held ? CreateFileA(c.file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                                       : INVALID_HANDLE_VALUE);
        ASSERT_EQ(hold.Valid(), c.held);
        EXPECT_EQ(RunTool(ToolConvert, ToolOnFile | ToolQuiet), c.result);
        if (!*c.said) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].caption << ": " << boxes[0].text;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Orvalent: Cannot Read File");
        EXPECT_EQ(boxes[0].text, "The file \"" + c.file + "\" " + c.said + " Nothing was done to it.");
    }
    delete p;
    p = nullptr;
    Engine.ZELFreeHandle(options, 0);
}

// Another program holds the engine's run lock (a real second process): the editor waits without
// freezing and Esc gives up; once that program is killed inside its hold, the run goes through.
TEST_F(EngineTest, AValidationWaitingForAnotherProgramCanBeCancelled) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    fileinfoclass* d = new fileinfoclass(nullptr, &p->vol->documents);
    p->vol->documents.append(d);
    d->memoSource->Lines().SetText("<p>x</p>");
    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };

    THolderProcess holder("engine_lock_holder.exe", "run");
    ASSERT_TRUE(holder.Holding());
    // Esc is already waiting when the run starts: the editor sees it after its first short wait.
    PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(RunValidationJob(d, -1, 0), ValidationCancelled);
    EXPECT_LT(GetTickCount() - start, 20000u);
    EXPECT_EQ(d->resultsHandle, -1);
    EXPECT_EQ(status.back(), "Validation cancelled.");
    EXPECT_TRUE(boxes.empty());

    holder.Kill();
    EXPECT_EQ(RunValidationJob(d, -1, ValidateQuiet), 0);
    EXPECT_GE(d->resultsHandle, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(lib.boxes(), "");
    const int32_t options = p->vol->optionsHandle;
    delete p;
    p = nullptr;
    Engine.ZELFreeHandle(options, 0);
}

// Real pages that no one here wrote, from the machine's documentation, go through the same road:
// every message the engine counted lands in the record, each line within the document.
TEST_F(EngineTest, RealPagesValidateIntoConsistentRecords) {
    const char* pages[] = {"Z:\\usr\\share\\doc\\python3\\python-policy.html",
                           "Z:\\usr\\share\\doc\\zlib1g-dev\\examples\\zlib_how.html",
                           "Z:\\usr\\share\\doc\\libjs-underscore\\index.html"};
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    int validated = 0;
    for (const char* page : pages) {
        if (!CanOpenFile(page))
            continue;
        SCOPED_TRACE(page);
        fileinfoclass* d = new fileinfoclass(nullptr, &p->vol->documents);
        p->vol->documents.append(d);
        ASSERT_EQ(d->LoadFromFile(page, 1), 0);
        d->fileName = page;
        d->sourceType = 1;
        ASSERT_EQ(RunValidationJob(d, -1, ValidateQuiet), 0);
        ASSERT_EQ(d->BuildMessageList(8), 0);
        EXPECT_EQ(d->MessageCount(), Engine.ZELGetIntegerEZ(d->resultsHandle, ZELID_RESULT_RECORDS));
        EXPECT_GT(d->MessageCount(), 0);
        const int32_t lines = d->memoSource->GetStrCount();
        for (int32_t i = 0; i < d->MessageCount(); ++i) {
            const msginfoclass* m = d->Message(i);
            EXPECT_GE(m->kind, 1);
            EXPECT_LE(m->kind, 4);
            EXPECT_LE(m->line, lines);
            EXPECT_FALSE(m->text.isEmpty());
        }
        ++validated;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(lib.boxes(), "");
    if (validated == 0)
        GTEST_SKIP() << "no documentation pages on this machine";
}

// The engine takes a document's lines as texts that end at their first NUL. A page holding one
// (line 34 here, as a page a user met) is refused whole, by every tool that works on the editor's
// text and by the check, with a box that names where the NUL stands; the document stays as it was,
// and no job starts. With the NUL gone, the same tool works.
TEST_F(EngineTest, APageHoldingANulIsRefusedByEveryToolRatherThanCut) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    std::vector<std::string> told, status;
    EditorLink().ShowMessageBox = [&](const std::string& text, const std::string& caption, int32_t) {
        told.push_back(caption + "|" + text);
        return IDOK;
    };
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    std::string page;
    for (int i = 1; i < 34; ++i)
        page += "<P>Line " + std::to_string(i) + "</P>\r\n";
    page += std::string("<P>antes\0despues</P>\r\n<P>After</P>\r\n", 36);
    const std::string path = WriteFile("zero-byte.html", page);
    fileinfoclass* d = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCurrentDocument(path, d));
    const std::string text = d->memoSource->Lines().GetText();
    ASSERT_NE(text.find(std::string("antes\0despues", 13)), std::string::npos);
    const std::string where = "\"" + path + "\": it holds a NUL character (line 34, character 9)";
    const int32_t handles = Engine.ZELGetNumberOfHandles();

    for (const int32_t tool : {ToolLowercase, ToolUppercase, ToolStripTags, ToolTemplate}) {
        SCOPED_TRACE(tool);
        told.clear();
        EXPECT_EQ(RunTool(tool, ToolTakeOutput), ToolRefused);
        ASSERT_EQ(told.size(), 1u);
        // The page's tool writes no file: its box names the tool refused.
        EXPECT_EQ(told[0], "Orvalent: Cannot Use " + ToolTitle(tool) + "|Orvalent cannot work on " + where +
                               ", which the tools cannot take: the text after it would be lost. The document "
                               "was not changed.");
        EXPECT_EQ(status.back(), told[0].substr(told[0].find('|') + 1));
        EXPECT_EQ(p->vol->documents.at(0), d);
        EXPECT_EQ(d->memoSource->Lines().GetText(), text);
        EXPECT_FALSE(d->memoSource->Modified());
        EXPECT_EQ(Engine.ZELGetNumberOfHandles(), handles);
    }
    told.clear();
    EXPECT_EQ(RunValidationJob(d, -1, 0), ValidationRefused);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Orvalent: Cannot Validate|Cannot validate " + where +
                           ", which the check cannot take: the text after it would go unchecked. Nothing "
                           "was checked.");
    EXPECT_EQ(d->resultsHandle, -1);

    // The NUL taken out, the page goes to the tool whole, the text after the NUL's place included.
    d->memoSource->Lines().SetText(text.substr(0, text.find('\0')) + text.substr(text.find('\0') + 1));
    told.clear();
    EXPECT_EQ(RunTool(ToolLowercase, ToolTakeOutput), 0);
    EXPECT_TRUE(told.empty());
    const auto* now = static_cast<fileinfoclass*>(p->vol->documents.at(0));
    EXPECT_NE(now->memoSource->Lines().GetText().find("<p>antesdespues</p>\r\n<p>After</p>"),
              std::string::npos);
    delete p;
    p = nullptr;
}

// A tool's output goes into the document line by line where the lines stand, so a page that ends
// its lines in several ways keeps each end: the tool changes tags, never line ends.
TEST_F(EngineTest, AToolsOutputKeepsTheEndOfEveryLine) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    const std::string page = "<P>One</P>\r\n<P>Two</P>\n<P>Three</P>\r<P>Four</P>\n\n<P>Six</P>\r\n";
    const std::string path = WriteFile("line-ends.html", page);
    fileinfoclass* d = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCurrentDocument(path, d));
    ASSERT_EQ(d->memoSource->SaveToFileData(), page);
    for (const auto& [tool, want] :
         {std::pair{ToolLowercase, "<p>One</p>\r\n<p>Two</p>\n<p>Three</p>\r<p>Four</p>\n\n<p>Six</p>\r\n"},
          std::pair{ToolUppercase, "<P>One</P>\r\n<P>Two</P>\n<P>Three</P>\r<P>Four</P>\n\n<P>Six</P>\r\n"},
          std::pair{ToolStripTags, "One\r\nTwo\nThree\rFour\n\nSix\r\n"}}) {
        SCOPED_TRACE(tool);
        ASSERT_EQ(RunTool(tool, ToolTakeOutput), 0);
        const auto* now = static_cast<fileinfoclass*>(p->vol->documents.at(0));
        EXPECT_EQ(now->memoSource->SaveToFileData(), want);
    }
    delete p;
    p = nullptr;
}

// A tool that changes how many lines there are (the template tool puts its file's lines where the
// page's template stood) keeps the end of every line it did not take away, in the editor's document
// and in a file it writes back. The lines it added end as the page's lines mostly do; the last of
// those it put in place of others ends as the last of those did. Strip takes a tag that runs over
// line ends and leaves the line ends inside it.
TEST_F(EngineTest, AToolThatChangesHowManyLinesThereAreKeepsTheEndsOfTheOthers) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    WriteFile("two.tpl", "<P>New</P>\r\n<P>Newer</P>\r\n");
    WriteFile("one.tpl", "<P>Only</P>\n");
    const std::string head = "<P>One</P>\r\n<!-- TEMPLATESTART\nTEMPLATE=";
    const std::string symbols = ".tpl\r-->\r\n";
    const struct {
        const char* name;
        int32_t tool;
        std::string page, want;
    } cases[] = {
        // One line in place of two: it ends as the second did.
        {"more.html", ToolTemplate,
         head + "two" + symbols + "old\n<!-- TEMPLATEEND -->\r\n<P>Two</P>\r<P>Three</P>\r\n",
         head + "two" + symbols +
             "<P>New</P>\r\n<P>Newer</P>\n<!-- TEMPLATEEND -->\r\n<P>Two</P>\r<P>Three</P>\r\n"},
        {"fewer.html", ToolTemplate,
         head + "one" + symbols + "a\rb\r\nc\n<!-- TEMPLATEEND -->\r\n<P>Two</P>\r<P>Three</P>\r\n",
         head + "one" + symbols + "<P>Only</P>\n<!-- TEMPLATEEND -->\r\n<P>Two</P>\r<P>Three</P>\r\n"},
        {"none.html", ToolTemplate, head + "one" + symbols + "<!-- TEMPLATEEND -->\n<P>Two</P>\r\n",
         head + "one" + symbols + "<P>Only</P>\r\n<!-- TEMPLATEEND -->\n<P>Two</P>\r\n"},
        // The page's lines mostly end in LF, its first does not: an added line ends in LF.
        {"usual.html", ToolTemplate,
         "<P>One</P>\r\n<!-- TEMPLATESTART\nTEMPLATE=one.tpl\n-->\n<!-- TEMPLATEEND -->\n<P>Two</P>\r\n",
         "<P>One</P>\r\n<!-- TEMPLATESTART\nTEMPLATE=one.tpl\n-->\n<P>Only</P>\n<!-- TEMPLATEEND "
         "-->\n<P>Two</P>\r\n"},
        {"spanning.html", ToolStripTags, "<P\r\nCLASS=x>One</P>\n<B\rID=y\r\n>Two</B>\r\nend",
         "\r\nOne\n\r\r\nTwo\r\nend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.page);
        fileinfoclass* d = nullptr;
        ASSERT_NO_FATAL_FAILURE(openCurrentDocument(path, d));
        ASSERT_EQ(d->memoSource->SaveToFileData(), c.page);
        ASSERT_EQ(RunTool(c.tool, ToolTakeOutput), 0);
        auto* now = static_cast<fileinfoclass*>(p->vol->documents.at(0));
        EXPECT_EQ(now->memoSource->SaveToFileData(), c.want);
        // One step: Undo gives the page back byte for byte.
        now->memoSource->Undo();
        EXPECT_EQ(now->memoSource->SaveToFileData(), c.page);
        // The same tool on the file writes the same bytes.
        ASSERT_NO_FATAL_FAILURE(runOnTheFileAfresh(lib, c.tool, path, c.page, c.want));
    }
    delete p;
    p = nullptr;
}

// A page whose file is UTF-8 and whose characters all fit the program's code page is held in that
// code page, while its template is the page's bytes: a tool run on the document writes what the same
// tool writes over the file, whatever the template brings (a no-break space, a letter the code page
// lacks, which takes the document over to UTF-8, a byte that is no UTF-8) and wherever the page's
// own letters go (a symbol's value). One step: Undo gives the page back, held as it was. A tool
// whose output is the text it was given leaves the document alone.
TEST_F(EngineTest, AToolOnAUtf8PageHeldInTheCodePageWritesWhatItWritesOverTheFile) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    const std::string declared = "<html><head><meta charset=\"utf-8\"></head>\r\n";
    const std::string body = "<P TITLE=\"Caf\xC3\xA9\">Caf\xC3\xA9 \xE2\x80\x94 \xC2\xBD</P>\r\n"
                             "<!-- TEMPLATESTART\r\nTEMPLATE=t.tpl\r\nWORD=\xC3\xA9t\xC3\xA9\r\n-->\r\n";
    const std::string end = "<!-- TEMPLATEEND -->\r\n</html>\r\n";
    const struct {
        const char* name;
        int32_t tool;
        std::string page, templ, want;
        bool heldAsUtf8;
    } cases[] = {
        {"no-break space", ToolTemplate, declared + body + "old\r\n" + end,
         "<p>a\xC2\xA0"
         "b $\"WORD\"</p>\r\n",
         declared + body +
             "<p>a\xC2\xA0"
             "b \xC3\xA9t\xC3\xA9</p>\r\n" +
             end,
         false},
        {"with a mark, undeclared", ToolTemplate, "\xEF\xBB\xBF" + body + end, "<p>\xC2\xA0</p>\r\n",
         "\xEF\xBB\xBF" + body + "<p>\xC2\xA0</p>\r\n" + end, false},
        {"a letter beyond the code page", ToolTemplate, declared + body + "old\r\n" + end,
         "<p>\xD0\x96 $\"WORD\"</p>\r\n", declared + body + "<p>\xD0\x96 \xC3\xA9t\xC3\xA9</p>\r\n" + end,
         true},
        {"a byte that is no UTF-8", ToolTemplate, declared + body + end, "<p>\xE9</p>\r\n",
         declared + body + "<p>\xE9</p>\r\n" + end, true},
        {"filled already", ToolTemplate, declared + body + "<p>\xC2\xA0</p>\r\n" + end, "<p>\xC2\xA0</p>\r\n",
         declared + body + "<p>\xC2\xA0</p>\r\n" + end, false},
        {"tags", ToolLowercase, declared + body + end, "",
         declared + "<p title=\"Caf\xC3\xA9\">Caf\xC3\xA9 \xE2\x80\x94 \xC2\xBD</p>\r\n" +
             body.substr(body.find("<!--")) + end,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("t.tpl", c.templ);
        const std::string path = WriteFile("held.html", c.page);
        fileinfoclass* d = nullptr;
        ASSERT_NO_FATAL_FAILURE(openCurrentDocument(path, d));
        ASSERT_EQ(d->memoSource->FileEncoding().Encoding, teUtf8);
        ASSERT_FALSE(d->memoSource->FileEncoding().HeldAsUtf8);
        ASSERT_EQ(RunTool(c.tool, ToolTakeOutput), 0);
        auto* now = static_cast<fileinfoclass*>(p->vol->documents.at(0));
        EXPECT_EQ(now->memoSource->SaveToFileData(), c.want);
        EXPECT_EQ(now->memoSource->FileEncoding().HeldAsUtf8, c.heldAsUtf8);
        if (c.want == c.page) {
            EXPECT_EQ(now, d);
            EXPECT_FALSE(now->memoSource->Modified());
        } else {
            now->memoSource->Undo();
            EXPECT_EQ(now->memoSource->SaveToFileData(), c.page);
            EXPECT_FALSE(now->memoSource->FileEncoding().HeldAsUtf8);
        }
        ASSERT_NO_FATAL_FAILURE(runOnTheFileAfresh(lib, c.tool, path, c.page, c.want));
    }
    delete p;
    p = nullptr;
}

// Convert over a file whose text it gives back byte for byte does not write it again: its time
// stays, no backup is made, and the editor says that nothing changed rather than that the work was
// done. A file it changes is written, and said to be.
TEST_F(EngineTest, AToolThatLeavesAFileAsItWasDoesNotWriteIt) {
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_EQ(BindEngineFunctions(lib.module), 0);
    p = new prgclass;
    p->vol->optionsHandle = Engine.ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    ASSERT_GE(p->vol->optionsHandle, 0);
    // Backups on: an unchanged file must not get one either.
    Engine.ZELSetFlag(p->vol->optionsHandle, ZELID_OPT_TOOLSFLAGS, 1, 1);
    fileinfoclass* d = new fileinfoclass(nullptr, &p->vol->documents);
    p->vol->documents.append(d);
    EditorLink().GetCurrentFileInfo = [&] { return d; };
    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    const auto writeTime = [](const std::string& file) {
        WIN32_FILE_ATTRIBUTE_DATA a{};
        GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &a);
        return (uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32) | a.ftLastWriteTime.dwLowDateTime;
    };
    const struct {
        const char* name;
        std::string before, after;
    } files[] = {
        {"crlf.html", "<p>one</p>\r\n<p>two</p>\r\n", "<p>one</p>\r\n<p>two</p>\r\n"},
        {"unended.html", "<p>one</p>\r\n<p>two</p>", "<p>one</p>\r\n<p>two</p>"},
        {"lf.html", "<p>one</p>\n<p>two</p>\n", "<p>one</p>\r\n<p>two</p>\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = WriteFile(f.name, f.before);
        // An old time, so that a write, however soon, shows.
        HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME old{0x10000000, 0x01D00000};
        SetFileTime(h, nullptr, nullptr, &old);
        CloseHandle(h);
        const uint64_t before = writeTime(path);
        p->vol->fileToValidate = path.c_str();
        const bool same = f.before == f.after;
        EXPECT_EQ(RunTool(ToolConvert, ToolOnFile), same ? ToolLeftFileAsItWas : 0);
        EXPECT_EQ(ReadFile(path), f.after);
        EXPECT_EQ(writeTime(path) == before, same);
        EXPECT_EQ(GetFileAttributesA((path + ".bak").c_str()) != INVALID_FILE_ATTRIBUTES, !same);
        EXPECT_EQ(status.back(), same ? "The tool made no change to the file: it was left as it was."
                                      : "Tool processing completed successfully.");
        EXPECT_EQ(lib.boxes(), "");
    }
    delete p;
    p = nullptr;
}

namespace {

// One message as the engine gives it.
struct RunMessage {
    int32_t kind, number, line, character, length;
    std::string text;
    bool operator==(const RunMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RunMessage& m) {
    return out << m.kind << " " << m.number << " " << m.line << ":" << m.character << "+" << m.length << " "
               << m.text;
}

std::vector<RunMessage> runMessages(int32_t results) {
    std::vector<RunMessage> messages;
    const int32_t n = Engine.ZELGetIntegerEZ(results, ZELID_RESULT_RECORDS);
    for (int32_t i = 1; i <= n; ++i) {
        const char* text = Engine.ZELGetString2(results, ZELID_RESULT_MSGTEXT, i);
        messages.push_back({Engine.ZELGetInteger2EZ(results, ZELID_RESULT_MSGKIND, i),
                            Engine.ZELGetInteger2EZ(results, ZELID_RESULT_MSGNUMBER, i),
                            Engine.ZELGetInteger2EZ(results, ZELID_RESULT_MSGLINE, i),
                            Engine.ZELGetInteger2EZ(results, ZELID_RESULT_MSGCHARACTER, i),
                            Engine.ZELGetInteger2EZ(results, ZELID_RESULT_MSGLENGTH, i), text ? text : ""});
    }
    return messages;
}

// The engine run on the file itself, as the drop window has it validated.
std::vector<RunMessage> fileMessages(const std::string& path, const std::string& output) {
    const int32_t job = Engine.ZELGetNewHandle(ZEL_HANDLE_JOB);
    Engine.ZELSetInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE);
    Engine.ZELSetString(job, ZELID_JOB_INPUT, path.c_str());
    // The results go to a file of the test's own, never beside the page (which may be the system's),
    // and no viewer is started over them: a program left on the screen takes the input of every
    // test after this one.
    Engine.ZELSetString(job, ZELID_JOB_OUTPUTFILE, output.c_str());
    for (const uint32_t bit :
         {0x10u, 0x800u, 2u, 0x4000u, 0x8000u, ZEL_JOB_VALCHOICESET, ZEL_JOB_VALCHOICE, 0x80u, 0x100u})
        Engine.ZELSetFlag(job, ZELID_JOB_FLAGS, static_cast<int32_t>(bit), 1);
    const int32_t results = Engine.ZELRunJob(nullptr, p->vol->optionsHandle, job, 0);
    std::vector<RunMessage> messages = results >= 0 ? runMessages(results) : std::vector<RunMessage>{};
    Engine.ZELFreeHandle(results, 0);
    Engine.ZELFreeHandle(job, 0);
    return messages;
}

} // namespace

// A UTF-8 page whose characters all fit the program's code page is held in it, yet F6 gives the check
// the page's bytes: the same messages as the engine gives over the file, where a value of one letter
// is judged as a character of UTF-8 and places are counted in bytes. Each message then lands on its
// characters in the held text: its column and length cover the bytes the engine named, and its text quotes
// the page as the editor shows it. Pages made here (a byte-order mark, letters before the faults on their
// line) and real ones (the French FAQ, Python's policy with its <meta charset=utf-8>).
TEST_F(EngineTest, AValidationOfAUtf8PageHeldInTheCodePageSeesTheBytesOfItsFile) {
    const std::map<DWORD, std::string> runningBefore = RunningChildPrograms();
    Library lib("zelvalidatorliteV30.dll");
    ASSERT_NO_FATAL_FAILURE(bindWithConfiguration(lib));
    // Lines with characters above ASCII are told too: one more message placed on such a character.
    Engine.ZELSetFlag(p->vol->optionsHandle, ZELID_OPT_VALIDATORFLAGS, 0x20, 1);
    const std::string faults =
        "<p>D\xC3\xA9j\xC3\xA0 \xE2\x80\x94 <blink2>x</blink2></p>\r\n"
        "<table><tr><td>\xC2\xBD \xE2\x82\xAC</td><td char=\"\xC2\xB7\xC2\xB7\">1</td></tr></table>\r\n";
    const struct {
        const char* name;
        std::string path;
        // What the held line shows at the place of each message with these words, in order.
        std::vector<std::pair<std::string, std::string>> marked;
    } cases[] = {
        {"made, with a mark",
         WriteFile("marked.html", "\xEF\xBB\xBF<html><head><meta charset=\"utf-8\"></head>\r\n" + faults),
         {{"High ASCII", "<"},
          {"High ASCII", "\xE9"},
          {"\"blink2\" element", "blink2"},
          {"High ASCII", "\xBD"},
          {"invalid attribute value \"\xB7\xB7\"", "\"\xB7\xB7\""}}},
        {"made, declared",
         WriteFile("declared.html", "<meta charset=utf-8>\r\n" + faults),
         {{"High ASCII", "\xE9"},
          {"\"blink2\" element", "blink2"},
          {"High ASCII", "\xBD"},
          {"invalid attribute value \"\xB7\xB7\"", "\"\xB7\xB7\""}}},
        {"python-policy", "Z:\\usr\\share\\doc\\python3\\python-policy.html", {}},
        {"basic-defs.fr", "Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html", {}},
        {"index.fr", "Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\index.fr.html", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!CanOpenFile(c.path.c_str())) {
            ADD_FAILURE() << c.path << " is missing: its package is named in tools/packages.txt";
            continue;
        }
        fileinfoclass* d = nullptr;
        ASSERT_NO_FATAL_FAILURE(openCurrentDocument(c.path, d));
        ASSERT_EQ(d->memoSource->FileEncoding().Encoding, teUtf8);
        ASSERT_FALSE(d->memoSource->FileEncoding().HeldAsUtf8);
        ASSERT_EQ(RunValidationJob(d, -1, ValidateQuiet), 0);
        const std::vector<RunMessage> run = runMessages(d->resultsHandle),
                                      file = fileMessages(c.path, Folder() + "\\file-messages.val");
        EXPECT_EQ(run, file);

        // The file's lines as the engine reads them, the mark with the first.
        std::vector<std::string> fileLines;
        std::istringstream bytes(ReadFile(c.path));
        for (std::string line; std::getline(bytes, line);)
            fileLines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        ASSERT_EQ(d->BuildMessageList(8), 0);
        ASSERT_EQ(d->MessageCount(), static_cast<int32_t>(run.size()));
        size_t marked = 0;
        for (int32_t i = 0; i < d->MessageCount(); ++i) {
            const msginfoclass* m = d->Message(i);
            const RunMessage& e = run[static_cast<size_t>(i)];
            std::string text;
            ASSERT_TRUE(TextCodePage::FromUtf8(e.text, text)) << e;
            EXPECT_EQ(m->text.getString(), text);
            if (m->line < 1 || m->character < 1)
                continue;
            const std::string held = d->memoSource->Strings().Get(m->line - 1);
            ASSERT_LE(m->character - 1 + std::max(m->length, 0), static_cast<int32_t>(held.size())) << e;
            const std::string shown = held.substr(static_cast<size_t>(m->character - 1),
                                                  static_cast<size_t>(std::max(m->length, 1)));
            const std::string& line = fileLines.at(static_cast<size_t>(e.line - 1));
            if (e.line == 1 && line.starts_with("\xEF\xBB\xBF") && e.character <= 3) {
                // The mark is no character of the text: a place on it is the line's start.
                EXPECT_EQ(m->character, 1) << e;
            } else {
                // The characters marked are those whose bytes the engine named, or, for a
                // character named by its first byte, that character.
                const std::string named = line.substr(static_cast<size_t>(e.character - 1),
                                                      static_cast<size_t>(std::max(e.length, 1)));
                EXPECT_EQ(TextCodePage::ToUtf8(shown).substr(0, named.size()), named) << e;
            }
            if (marked < c.marked.size() && text.find(c.marked[marked].first) != std::string::npos) {
                EXPECT_EQ(shown, c.marked[marked++].second) << e;
            }
        }
        EXPECT_EQ(marked, c.marked.size());
    }
    EXPECT_EQ(lib.boxes(), "");
    // No viewer was left open over a record.
    EXPECT_EQ(RunningChildPrograms(), runningBefore);
    delete p;
    p = nullptr;
}

#include "EngineFixture.h"

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/EngineLifetime.h"
#include "engine/EngineMessageBox.h"
#include "engine/JobClass.h"
#include "engine/OptionBits.h"
#include "engine/ResultClass.h"
#include "engine/include/ZelValidator.h"
#include "engine/program/Interpreter.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/ShellExec.h"

#include <string>
#include <vector>

namespace {

using Handles = EngineTest;

const std::string kErrorPrefix = "ZEL Orvalent Lite DLL error in function or function call for ";

TEST_F(Handles, EachKindIsCreatedByItsFirstBit) {
    struct Case {
        int32_t bits;
        int32_t kind;
    } cases[] = {{1, ZEL_KIND_OPTIONS}, {3, ZEL_KIND_OPTIONS}, {2, ZEL_KIND_JOB},
                 {6, ZEL_KIND_JOB},     {4, ZEL_KIND_RESULTS}, {4 | 16, ZEL_KIND_RESULTS}};
    for (const Case& c : cases) {
        int32_t h = ZELGetNewHandle(c.bits);
        ASSERT_GE(h, 0) << c.bits;
        ValidatorBaseClass* object = handleObject(h);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->kind, c.kind) << c.bits;
        EXPECT_EQ(object->handle, h);
        EXPECT_EQ(ZELFreeHandle(h, 0), h);
    }
    EXPECT_EQ(ZELGetNewHandle(0), -2);
    EXPECT_EQ(ZELGetNewHandle(8 | 16), -2);
    EXPECT_EQ(ZELGetNumberOfHandles(), 0);
}

TEST_F(Handles, NewHandlesTakeTheLowestFreeSlotAndNeverReplaceOne) {
    std::vector<int32_t> made;
    for (int i = 0; i < 25; ++i) // past the first growth step of the table
        made.push_back(ZELGetNewHandle(ZEL_HANDLE_JOB));
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(made[i], i);
    EXPECT_EQ(ZELGetNumberOfHandles(), 25);
    ZELFreeHandle(7, 0);
    ZELFreeHandle(3, 0);
    ZELFreeHandle(20, 0);
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_RESULTS), 3);
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_RESULTS), 7);
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_RESULTS), 20);
    // A full table grows at its end: every earlier object stays where it was.
    int32_t capacity = engineContext().handles.capacity();
    for (int32_t i = ZELGetNumberOfHandles(); i < capacity; ++i)
        ZELGetNewHandle(ZEL_HANDLE_JOB);
    JobClass* first = jobObject(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_OPTIONS), capacity);
    EXPECT_EQ(jobObject(0), first);
    EXPECT_EQ(ZELGetNumberOfHandles(), capacity + 1);
    EXPECT_EQ(ZELFreeHandle(5, ZEL_FREE_ALL), 0);
    EXPECT_EQ(ZELGetNumberOfHandles(), 0);
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_JOB), 0);
}

TEST_F(Handles, LockFreeUnlockLifeCycle) {
    int32_t h = ZELGetNewHandle(ZEL_HANDLE_JOB);
    EXPECT_EQ(ZELHandle(h, ZEL_LOCK), h);
    EXPECT_EQ(ZELHandle(h, ZEL_LOCK), h);
    EXPECT_EQ(ZELFreeHandle(h, 0), h); // only marked
    EXPECT_NE(jobObject(h), nullptr);
    EXPECT_EQ(ZELFreeHandle(0, ZEL_FREE_ALL), 0); // free-all marks locked handles too
    EXPECT_EQ(ZELGetNumberOfHandles(), 1);
    EXPECT_EQ(ZELHandle(h, ZEL_LOCK | ZEL_UNLOCK), h); // count unchanged
    EXPECT_EQ(handleObject(h)->lockCount, 2);
    EXPECT_EQ(ZELHandle(h, ZEL_UNLOCK), h);
    EXPECT_NE(jobObject(h), nullptr);
    EXPECT_EQ(ZELHandle(h, ZEL_UNLOCK), h); // last unlock frees it
    EXPECT_EQ(jobObject(h), nullptr);
    EXPECT_EQ(ZELHandle(h, ZEL_UNLOCK), h); // the slot is empty: no box
    EXPECT_EQ(ZELFreeHandle(h, 0), h);
    EXPECT_EQ(ZELFreeHandle(4711, 0), 4711);
    EXPECT_EQ(ZELFreeHandle(-5, 0), -5);
    EXPECT_TRUE(recordedBoxes().empty());

    int32_t k = ZELGetNewHandle(ZEL_HANDLE_RESULTS);
    EXPECT_EQ(ZELHandle(k, ZEL_UNLOCK), -1);
    BoxRecord box = onlyBox();
    EXPECT_EQ(box.text, kErrorPrefix + "ZELHandle(): tried to unlock handle that isn't locked");
    EXPECT_EQ(box.caption, "Orvalent: Error");
    EXPECT_EQ(box.style, 0x10010u);
    EXPECT_EQ(handleObject(k)->lockCount, 0);
}

TEST_F(Handles, WrongHandlesAndKindsAreReportedByTheCallingExport) {
    int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
    int32_t options = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    struct Case {
        const char* name;
        int32_t (*call)(int32_t job, int32_t options);
        int32_t code;
        const char* reason;
    } cases[] = {
        {"ZELGetFlag", [](int32_t, int32_t) { return ZELGetFlag(99, 1000, 1); }, -2, "bad handle"},
        {"ZELSetString", [](int32_t, int32_t) { return ZELSetString(-1, 8000, "x"); }, -2, "bad handle"},
        {"ZELReadFromRegistry", [](int32_t j, int32_t) { return ZELReadFromRegistry(j, 0); }, -1,
         "bad handle"},
        {"ZELWriteToRegistry", [](int32_t j, int32_t) { return ZELWriteToRegistry(nullptr, j, 0); }, -1,
         "bad handle"},
        {"ZELHTMLConfiguration", [](int32_t j, int32_t) { return ZELHTMLConfiguration(nullptr, j, 1); }, -1,
         "bad handle"},
        {"ZELOpenValidatorOptions", [](int32_t j, int32_t) { return ZELOpenValidatorOptions(nullptr, j, 0); },
         -1, "bad handle"},
        {"ZELRunJob", [](int32_t, int32_t o) { return ZELRunJob(nullptr, o, o, 0); }, -1, "bad handle"},
        {"ZELRunJob", [](int32_t j, int32_t) { return ZELRunJob(nullptr, j, j, 0); }, -2, "bad handle"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(job, options), c.code) << c.name;
        BoxRecord box = onlyBox();
        EXPECT_EQ(box.text, kErrorPrefix + c.name + "(): " + c.reason) << c.name;
    }
    EXPECT_EQ(ZELOpenConfigurationEditor(nullptr, options, 0), -3);
    EXPECT_EQ(ZELSpellCheck(1), -6);
    EXPECT_EQ(ZELSpellCheck2(1, 2, 3), -6);
}

TEST_F(Handles, ErrorReporterReasons) {
    struct Case {
        int32_t reason;
        const char* text;
    } cases[] = {
        {1, "ZELX(): bad handle"},
        {2, "ZELX(): setPointer() failed"},
        {3, "ZELX(): bad value identifier parameter passed to function"},
        {4, "ZELX(): bad flag for value identifier parameter passed to function"},
        {5, "ZELX(): value pointer is NULL"},
        {6, "ZELError(): internal error in ZELError(); an error generated another error"},
        {0, "ZELError(): internal error in ZELError(); an error generated another error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZELError(-17, "ZELX", c.reason), -17);
        EXPECT_EQ(onlyBox().text, kErrorPrefix + c.text);
    }
}

TEST_F(Handles, DefaultOptionsHandleFollowsTheFirstOptionsObject) {
    EngineContext& ctx = engineContext();
    int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
    int32_t first = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    int32_t second = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    EXPECT_EQ(ctx.defaultOptionsHandle, first);
    ZELFreeHandle(first, 0);
    EXPECT_EQ(ctx.defaultOptionsHandle, -1);
    int32_t third = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    EXPECT_EQ(third, first);
    EXPECT_EQ(ctx.defaultOptionsHandle, third);
    EXPECT_EQ(getValidatorClass(job, ZEL_KIND_OPTIONS), nullptr);
    EXPECT_NE(optionsObject(second), nullptr);
}

TEST_F(Handles, FreedObjectsLeaveNoCurrentPointerBehind) {
    EngineContext& ctx = engineContext();
    int32_t options = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
    int32_t results = ZELGetNewHandle(ZEL_HANDLE_RESULTS);
    ctx.currentOptions = optionsObject(options);
    ctx.currentJob = jobObject(job);
    ctx.currentResults = resultsObject(results);
    ZELHandle(results, ZEL_LOCK);
    ZELFreeHandle(0, ZEL_FREE_ALL);
    EXPECT_EQ(ctx.currentOptions, nullptr);
    EXPECT_EQ(ctx.currentJob, nullptr);
    EXPECT_NE(ctx.currentResults, nullptr); // still locked, still alive
    ZELHandle(results, ZEL_UNLOCK);
    EXPECT_EQ(ctx.currentResults, nullptr);
}

TEST_F(Handles, OptionsObjectsStartWithTheirDefaults) {
    int32_t h = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    ConfigClass* o = optionsObject(h);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->validator.ValidatorFlags40, 0x3F01E317u & ~zel::bits::validator::ClearedOnCreate);
    EXPECT_EQ(o->validator.LineLength, 60);
    EXPECT_EQ(o->log.Flags40, 0x1FFF4u);
    EXPECT_EQ(o->general.Flags40, 0x3FFC0005u);
    EXPECT_STREQ(o->general.OutputViewer.getString(), "notepad.exe");
    EXPECT_STREQ(o->tools.DefaultDateFormat.getString(), "ddd',' MMM dd yyyy");
    EXPECT_STREQ(o->keyPath.getString(), "Software\\Nortavia\\ZEL Orvalent Lite v2\\Validator DLL");
    std::string install = engineContext().installFolder.getString();
    EXPECT_EQ(std::string(o->general.DefaultConfigurationFileNameV30.getString()),
              install + "\\orvalenlite30.cfg");
    EXPECT_EQ(std::string(o->log.LogFileNameV30.getString()), install + "\\log.txt");
    EXPECT_EQ(o->stateWords[6], 0);
    EXPECT_EQ(o->stateWords[7], 1);
    JobClass* j = jobObject(ZELGetNewHandle(ZEL_HANDLE_JOB));
    EXPECT_EQ(j->flags, ZEL_JOB_SHOWPROGRESS | ZEL_JOB_HIDEPROGRESSAFTER);
    EXPECT_EQ(j->jobType, -1);
    EXPECT_EQ(j->inputMode, 2);
    EXPECT_EQ(j->lineEnd, 4);
}

// The template tool's interpreter lives exactly as long as the engine: what it holds stays from
// one call to the next, and a restarted engine starts with an empty one.
TEST_F(Handles, TemplateInterpreterLivesFromStartUpToShutDown) {
    Interpreter& interpreter = engineInterpreter();
    EXPECT_EQ(interpreter.counters.count(), 1);
    ASSERT_EQ(interpreter.symbols.setValue("today", "Friday", -1, 0), 0);
    EXPECT_EQ(&engineInterpreter(), &interpreter);
    EXPECT_EQ(engineInterpreter().symbols.indexOf("TODAY"), 0);

    engineUnload();
    EXPECT_FALSE(engineStarted());
    engineLoad(nullptr);
    ASSERT_TRUE(engineStarted());
    EXPECT_EQ(engineInterpreter().symbols.count(), 0);
    EXPECT_EQ(engineInterpreter().symbols.indexOf("today"), -1);
    reportDeferredFault(); // a registry fault found by the new attach is not this test's concern
    recordedBoxes().clear();
}

// The engine starts only in its stated order: an export called before start-up answers its error
// through the box seam and does not start the engine by itself.
TEST_F(Handles, ExportsBeforeStartUpAnswerTheirErrorWithoutStartingTheEngine) {
    engineUnload();
    ASSERT_FALSE(engineStarted());
    EXPECT_EQ(ZELGetNewHandle(ZEL_HANDLE_JOB), -2);
    EXPECT_EQ(ZELGetIntegerEZ(0, ZELID_OPT_LINELENGTH), -1);
    EXPECT_FALSE(engineStarted());
    ASSERT_EQ(recordedBoxes().size(), 2u);
    EXPECT_NE(recordedBoxes()[0].text.find("ZELGetNewHandle(): internal error"), std::string::npos);
    recordedBoxes().clear();

    engineLoad(nullptr);
    reportDeferredFault(); // a registry fault found by the new attach is not this test's concern
    recordedBoxes().clear();
    EXPECT_GE(ZELGetNewHandle(ZEL_HANDLE_JOB), 0);
}

// The registry-error box may not be shown while the library is being attached: it waits for the
// first exported call, and comes once.
TEST_F(Handles, MissingInstallFolderIsReportedOnTheFirstCall) {
    const char* keyPath = "Software\\Nortavia\\ZEL Orvalent Lite v2";
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    char saved[1024];
    DWORD size = sizeof saved, type = 0;
    bool hadValue = RegQueryValueExA(key, "InstallDirV30", nullptr, &type, reinterpret_cast<BYTE*>(saved),
                                     &size) == ERROR_SUCCESS;
    RegDeleteValueA(key, "InstallDirV30");

    EngineContext& ctx = engineContext();
    EXPECT_EQ(readInstallInformation(), -1);
    EXPECT_TRUE(recordedBoxes().empty());
    // Without the entry the engine's own folder stands in: no name begins with a bare "\".
    const std::string own = programFolder().getString();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(std::string(ctx.documentationFolder.getString()), own + "\\Documentation");
    EXPECT_EQ(ZELGetNumberOfHandles(), 0);
    BoxRecord box = onlyBox();
    EXPECT_EQ(box.caption, "Orvalent: Registry Error");
    EXPECT_EQ(box.text.rfind("An important registry entry cannot be found.", 0), 0u);
    EXPECT_EQ(box.style, 0x10010u);
    ZELGetNumberOfHandles();
    EXPECT_TRUE(recordedBoxes().empty());
    int32_t h = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    EXPECT_EQ(std::string(ZELGetString(h, ZELID_OPT_CONFIGFILE)), own + "\\orvalenlite30.cfg");

    const char folder[] = "C:\\Zel Test\\";
    const char editor[] = "C:\\Zel Test\\zel.exe";
    RegSetValueExA(key, "InstallDirV30", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegSetValueExA(key, "EditorEXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(editor), sizeof editor);
    EXPECT_EQ(readInstallInformation(), 0);
    EXPECT_STREQ(ctx.installFolder.getString(), "C:\\Zel Test");
    EXPECT_STREQ(ctx.editorExe.getString(), editor);
    RegDeleteValueA(key, "EditorEXE");
    EXPECT_STREQ(ctx.documentationFolder.getString(), "C:\\Zel Test\\Documentation");
    ZELGetNumberOfHandles();
    EXPECT_TRUE(recordedBoxes().empty());

    if (hadValue)
        RegSetValueExA(key, "InstallDirV30", 0, type, reinterpret_cast<const BYTE*>(saved), size);
    else
        RegDeleteValueA(key, "InstallDirV30");
    RegCloseKey(key);
    readInstallInformation();
    reportDeferredFault();
    recordedBoxes().clear();
}

} // namespace

namespace {

HWND& lastBoxOwner() {
    static HWND owner = nullptr;
    return owner;
}

TEST_F(Handles, DocumentOpenerReportsWhatTheShellRefuses) {
    // A shell that opens the help files and has no browser for web addresses.
    std::vector<std::string> asked;
    auto helpFilesOnly = [&asked](const std::string& verb, const std::string& file, const std::string&,
                                  const std::string&, int) {
        asked.push_back(verb + " " + file);
        return file.rfind("C:\\help\\", 0) == 0;
    };
    const TShellExecuteFunc saved = SetShellExecuteFunc(helpFilesOnly);
    TScopeGuard restore([&saved] { SetShellExecuteFunc(saved); });
    // The box belongs to the window that asked, while that window is there.
    HWND window = CreateWindowExA(0, "STATIC", "asks", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EngineMessageBoxFn recorder = setEngineMessageBox([](HWND owner, const char*, const char*, UINT style) {
        lastBoxOwner() = owner;
        return defaultBoxAnswer(style);
    });
    EXPECT_EQ(openDocument("C:\\help\\index.html", window), 1);
    lastBoxOwner() = nullptr;
    EXPECT_EQ(openDocument("http://example.invalid/", window), 0);
    EXPECT_EQ(lastBoxOwner(), window);
    DestroyWindow(window);
    EXPECT_EQ(openDocument("http://example.invalid/", window), 0);
    EXPECT_EQ(lastBoxOwner(), nullptr) << "a box named a window that is gone";
    setEngineMessageBox(recorder);
    EXPECT_TRUE(recordedBoxes().empty());
    EXPECT_EQ(openDocument("http://example.invalid/", nullptr), 0);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"open C:\\help\\index.html", "open http://example.invalid/",
                                        "open http://example.invalid/", "open http://example.invalid/"}));
    BoxRecord box = onlyBox();
    EXPECT_EQ(box.text,
              "The operating system was unable to open the document \"http://example.invalid/\". If this "
              "document is a URL or HTML document, you may need an installed web browser and/or an active "
              "Internet connection to view it.");
    EXPECT_EQ(box.caption, "Orvalent: Could Not Open Document");
    EXPECT_EQ(box.style, 0x10010u);
}

} // namespace

namespace {

// Closes the started program's window of this class, waiting for it where it came up late (its
// messages to this thread answered meanwhile): true once the window has come and gone.
bool closeStartedWindow(const char* kind) {
    HWND window = FindWindowA(kind, nullptr);
    for (int i = 0; !window && i < 100; ++i, Sleep(100)) {
        MSG sent;
        PeekMessageA(&sent, nullptr, 0, 0, PM_NOREMOVE);
        window = FindWindowA(kind, nullptr);
    }
    if (!window)
        return false;
    PostMessageA(window, WM_CLOSE, 0, 0);
    for (int i = 0; IsWindow(window) && i < 100; ++i)
        Sleep(100);
    return !IsWindow(window);
}

} // namespace

// A viewer the engine starts has its window up when the start returns, so that a box the caller
// opens next (the question about the next of several dropped files) comes in front of it, not
// behind a window that appeared while the question stood.
TEST(ProgramStart, AStartedProgramsWindowIsUpWhenTheStartReturns) {
    const StartProgramFn recorder = setStartProgram(nullptr);
    TScopeGuard restore([&] { setStartProgram(recorder); });
    ASSERT_EQ(FindWindowA("Notepad", nullptr), nullptr);
    ASSERT_TRUE(startProgram("notepad.exe", SW_SHOWNOACTIVATE));
    EXPECT_NE(FindWindowA("Notepad", nullptr), nullptr)
        << "the program's window came up only after the start returned";
    EXPECT_TRUE(closeStartedWindow("Notepad"));
}

namespace {

// The command line of the viewer the start tests run, beside this program, with its arguments.
std::string greetingViewer(const std::string& arguments) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string path = self;
    return "\"" + path.substr(0, path.find_last_of('\\') + 1) + "engine_greeting_viewer.exe\" " + arguments;
}

bool greeted = false;

LRESULT CALLBACK greetedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 1)
        greeted = true;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// A viewer that sends to the caller's window before it shows its own (one that asks every window
// whether the document is open already) is answered while the start waits for its window: the start
// returns with the viewer's window up, not after its longest wait with the viewer still asking.
TEST(ProgramStart, AViewerThatAsksTheCallerFirstIsAnsweredDuringTheStart) {
    const StartProgramFn recorder = setStartProgram(nullptr);
    TScopeGuard restore([&] { setStartProgram(recorder); });
    WNDCLASSA kind{};
    kind.lpfnWndProc = greetedProc;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.lpszClassName = "ZelStartCaller";
    ASSERT_TRUE(RegisterClassA(&kind));
    HWND caller = CreateWindowA("ZelStartCaller", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                kind.hInstance, nullptr);
    ASSERT_NE(caller, nullptr);
    ASSERT_TRUE(startProgram(greetingViewer("ZelStartCaller").c_str(), SW_SHOWNOACTIVATE));
    EXPECT_TRUE(greeted) << "the viewer's message to the caller waited for the start to give up";
    EXPECT_NE(FindWindowA("ZelGreetingViewer", nullptr), nullptr)
        << "the viewer's window was not up when the start returned";
    EXPECT_TRUE(closeStartedWindow("ZelGreetingViewer"));
    DestroyWindow(caller);
    UnregisterClassA("ZelStartCaller", kind.hInstance);
}

namespace {

struct TWaitingCaller {
    bool painted = false;
    HCURSOR cursorWhilePainted = nullptr;
};
TWaitingCaller waitingCaller;

LRESULT CALLBACK waitingCallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        waitingCaller.painted = true;
        waitingCaller.cursorWhilePainted = GetCursor();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// A viewer that never shows a window keeps the start waiting its longest: meanwhile the caller's
// windows are painted under the wait cursor, and the keys pressed meanwhile stay queued for the
// caller's own loop (they belong to whatever the caller shows next).
TEST(ProgramStart, AWindowlessViewersWaitPaintsTheCallerUnderTheWaitCursor) {
    const StartProgramFn recorder = setStartProgram(nullptr);
    TScopeGuard restore([&] { setStartProgram(recorder); });
    WNDCLASSA kind{};
    kind.lpfnWndProc = waitingCallerProc;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kind.lpszClassName = "ZelWaitingCaller";
    ASSERT_TRUE(RegisterClassA(&kind));
    HWND caller = CreateWindowA("ZelWaitingCaller", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
                                nullptr, nullptr, kind.hInstance, nullptr);
    ASSERT_NE(caller, nullptr);
    UpdateWindow(caller);
    waitingCaller = TWaitingCaller{};
    const HCURSOR arrow = SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    const DWORD before = GetTickCount();
    ASSERT_TRUE(startProgram(greetingViewer("ZelWaitingCaller windowless").c_str(), SW_SHOWNOACTIVATE));
    EXPECT_GE(GetTickCount() - before, 1000u) << "the start did not wait for the viewer";
    EXPECT_TRUE(waitingCaller.painted) << "the caller's window was left unpainted while the start waited";
    EXPECT_EQ(waitingCaller.cursorWhilePainted, LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT)) << "the wait cursor stayed after the wait";
    MSG key;
    EXPECT_TRUE(PeekMessageA(&key, caller, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        << "a key pressed during the wait was taken from the caller";
    SetCursor(arrow);
    DestroyWindow(caller);
    UnregisterClassA("ZelWaitingCaller", kind.hInstance);
}

namespace {

struct TForegroundRecord {
    std::vector<DWORD> allowed;
    std::vector<HWND> brought;
};
TForegroundRecord foregroundRecord;

BOOL WINAPI recordAllow(DWORD processId) {
    foregroundRecord.allowed.push_back(processId);
    return TRUE;
}

BOOL WINAPI recordBring(HWND window) {
    foregroundRecord.brought.push_back(window);
    return TRUE;
}

} // namespace

// A viewer the person asked for comes up in front, as the platform lets it: the caller lets the
// started process take the front before its window comes, then brings that window there. A start
// that is not to take the front (a viewer opened beside the work) does neither.
TEST(ProgramStart, AViewerAskedForIsLetComeToTheFront) {
    const StartProgramFn recorder = setStartProgram(nullptr);
    TScopeGuard restore([&] { setStartProgram(recorder); });
    ForegroundCalls record;
    record.allow = recordAllow;
    record.bring = recordBring;
    const ForegroundCalls platform = setForegroundCalls(record);
    TScopeGuard restoreForeground([&] { setForegroundCalls(platform); });
    WNDCLASSA kind{};
    kind.lpfnWndProc = DefWindowProcA;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.lpszClassName = "ZelForegroundCaller";
    ASSERT_TRUE(RegisterClassA(&kind));
    HWND caller = CreateWindowA("ZelForegroundCaller", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                kind.hInstance, nullptr);
    ASSERT_NE(caller, nullptr);
    for (const int show : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE}) {
        SCOPED_TRACE(show);
        foregroundRecord = {};
        ASSERT_TRUE(startProgram(greetingViewer("ZelForegroundCaller").c_str(), show));
        const HWND viewer = FindWindowA("ZelGreetingViewer", nullptr);
        ASSERT_NE(viewer, nullptr);
        DWORD viewerProcess = 0;
        GetWindowThreadProcessId(viewer, &viewerProcess);
        if (show != SW_SHOWNOACTIVATE) {
            EXPECT_EQ(foregroundRecord.allowed, std::vector<DWORD>{viewerProcess});
            EXPECT_EQ(foregroundRecord.brought, std::vector<HWND>{viewer});
        } else {
            EXPECT_TRUE(foregroundRecord.allowed.empty());
            EXPECT_TRUE(foregroundRecord.brought.empty());
        }
        EXPECT_TRUE(closeStartedWindow("ZelGreetingViewer"));
    }
    DestroyWindow(caller);
    UnregisterClassA("ZelForegroundCaller", kind.hInstance);
}

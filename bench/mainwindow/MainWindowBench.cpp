// What the window adds to the engine's time on a large page, in one run, the same work on both
// sides:
//   - start of zel.exe with the page until its window shows the page and every one of its windows
//     has painted (median of three starts), beside a process of the engine alone that starts, loads
//     the engine, its options and its configuration and reads the page into lines, as zel.exe does
//     before its first F6, and validates nothing (the median of seven warm runs, after one that is
//     not counted); and the start with the first F6 to the filled list, beside the same process
//     that then validates the page and reads every message as the editor's list reads them;
//   - F6 until the messages list is filled, the counts stand in the status bar and the first
//     message is chosen, beside the engine alone validating the same lines in this process, with
//     the options the editor uses (read from the registry, with the limits of errors and warnings
//     lifted so that both check the whole page), the configuration they name, the job the editor
//     makes for F6 (its flags and the page's name; F6 names no validation mode) and every message
//     read and its results freed before the clock stops. The first validation is timed on its own
//     (both cold), half a second after the page is on screen, as a user presses F6 once the page
//     shows; then several more, whose medians are compared.
//
//   mainwindow_bench <page>
//   mainwindow_bench --engine-start <page>   (the engine's process for the start comparison: start,
//                                             engine, options, page; --engine-start-validated:
//                                             and one validation with its messages read)
//   mainwindow_bench --bare-window <page>    (the least any windowed program pays under this system)
//   mainwindow_bench --f6 <page>             (zel.exe with the page and F6 twice, for traces: each F6
//                                             lies between the debug strings "zel-bench: F6 <n>" and
//                                             "zel-bench: filled <n>", followed by "zel-bench:
//                                             painted <n>"; both times are printed)
//   mainwindow_bench --paste <page>          (the page's characters put on the clipboard by this
//                                             process, as another program puts them, and pasted
//                                             with Ctrl+V into zel.exe showing an empty page: the
//                                             memory the whole process of zel.exe adds, read from
//                                             outside, as a ratio to the page)
//   mainwindow_bench --tool <page>...        (a tag tool's key in zel.exe showing the page, to the
//                                             changed document, beside the engine alone running the
//                                             tool over the page's file; see ToolBench.cpp)
//
// zel.exe, the engine and its configuration are taken from this program's own folder.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessDriver.h"
#include "bench/BenchClipboard.h"
#include "bench/mainwindow/ToolBench.h"
#include "bench/mainwindow/ZelWindow.h"
#include "engine/include/ZelValidator.h"

namespace {

using namespace zelbench;

// The engine alone, driven as the editor drives it: loaded with its options and configuration, the
// page's lines handed over as zel.exe hands over its text, validated (unless Validate is false) and
// every message read as the editor's list reads them. Seconds of the validation, from the job to
// the freed results, or a negative value on failure.
double EngineAlone(const std::string& Page, const std::string& Text, int32_t& Messages,
                   bool Validate = true) {
    TEngineAlone E;
    if (const int32_t Failed = E.Load(); Failed < 0)
        return Failed;
    std::vector<std::string> Lines;
    std::istringstream In(Text);
    for (std::string L; std::getline(In, L);) {
        if (!L.empty() && L.back() == '\r')
            L.pop_back();
        Lines.push_back(L);
    }
    if (!Validate)
        return 0;
    Clock::time_point Start = Clock::now();
    int32_t Job = E.NewHandle(ZEL_HANDLE_JOB);
    E.SetInteger(Job, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE);
    E.SetFlag(Job, ZELID_JOB_FLAGS, 0x2000 | 0x4000 | 0x8000, 1);
    for (const std::string& L : Lines)
        E.SetString(Job, ZELID_JOB_ADDPATH, L.c_str());
    E.SetString(Job, ZELID_JOB_INPUT, Page.c_str());
    int32_t Results = E.RunJob(nullptr, E.Options, Job, 0);
    if (Results < 0)
        return -3;
    // Every message as the editor's list takes it: its numbers and both texts, copied.
    Messages = E.GetIntegerEZ(Results, ZELID_RESULT_RECORDS);
    size_t Read = 0;
    for (int32_t I = 0; I < Messages; ++I) {
        for (int32_t Id : {ZELID_RESULT_MSGKIND, ZELID_RESULT_MSGLINE, ZELID_RESULT_MSGCHARACTER,
                           ZELID_RESULT_MSGLENGTH, 15013, ZELID_RESULT_MSGLEADING1, 15014})
            Read += size_t(E.GetInteger2EZ(Results, Id, I) & 1);
        for (int32_t Id : {ZELID_RESULT_MSGTEXT, ZELID_RESULT_MSGTEXT2}) {
            const char* T = E.GetString2(Results, Id, I);
            Read += std::string(T ? T : "").size();
        }
    }
    E.FreeHandle(Results, 0);
    double Seconds = Since(Start);
    if (Read == 0 && Messages > 0)
        return -4;
    E.FreeHandle(Job, 0);
    return Seconds;
}

// A window of the platform's own, no framework: it reads the page, shows its caption and paints
// a screen of text in the editor's font. What it costs from start to paint is the floor any
// windowed program stands on here, beside the engine's process that opens no window.
LRESULT CALLBACK BareProc(HWND W, UINT M, WPARAM A, LPARAM B) {
    if (M == WM_PAINT) {
        PAINTSTRUCT P;
        HDC D = BeginPaint(W, &P);
        HFONT F = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                              "Courier New");
        HGDIOBJ Old = SelectObject(D, F);
        auto* Text = reinterpret_cast<const std::string*>(GetWindowLongPtrA(W, GWLP_USERDATA));
        size_t At = 0;
        for (int Row = 0; Row < 45 && Text && At < Text->size(); ++Row) {
            size_t End = std::min(Text->find('\n', At), Text->size());
            TextOutA(D, 4, 4 + Row * 15, Text->data() + At,
                     static_cast<int>(std::min<size_t>(End - At, 200)));
            At = End + 1;
        }
        SelectObject(D, Old);
        DeleteObject(F);
        EndPaint(W, &P);
        return 0;
    }
    if (M == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(W, M, A, B);
}

int BareWindow(const std::string& Page) {
    std::string Text = ReadPage(Page);
    WNDCLASSA K{};
    K.lpfnWndProc = BareProc;
    K.hInstance = GetModuleHandleA(nullptr);
    K.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    K.lpszClassName = "ZELBenchBare";
    RegisterClassA(&K);
    HWND W = CreateWindowA("ZELBenchBare", "bare window", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr,
                           nullptr, K.hInstance, nullptr);
    SetWindowLongPtrA(W, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Text));
    ShowWindow(W, SW_SHOW);
    UpdateWindow(W);
    MSG M;
    while (GetMessageA(&M, nullptr, 0, 0) > 0)
        DispatchMessageA(&M);
    return 0;
}

// F6 until the list holds rows, one of them is chosen and the counts stand in the status bar.
bool F6Filled(TProcessDriver& Driver, HWND Main, HWND Memo, HWND Status, HWND& List) {
    TProcessDriver::PostKey(Memo, VK_F6);
    return WaitClosely(
        [&] {
            List = TProcessDriver::LargestChild(Main, "TListView");
            return List && Driver.ListCount(List) > 0 && Driver.ListSelected(List) >= 0 &&
                   Driver.StatusText(Status, 3).find(" comment") != std::string::npos;
        },
        600);
}

// F6 twice, the second after the last row was chosen, as the timed run does them (no pause for
// the window to settle), each marked by debug strings so that a trace can be cut to one validation;
// each is also timed until the window has painted all it was asked to.
int F6Twice(const std::string& Page) {
    TProcessDriver Driver;
    HWND Main, Memo, Status, List = nullptr;
    double Opened;
    if (!StartZel(Page, Driver, Main, Memo, Status, Opened))
        return 1;
    bool Filled = true;
    for (int Round = 1; Filled && Round <= 2; ++Round) {
        if (Round > 1) {
            int Last = Driver.ListCount(List) - 1;
            Driver.ListSelect(List, Last);
            WaitClosely([&] { return Driver.ListSelected(List) == Last; }, 60);
            OutputDebugStringA(("zel-bench: chosen " + std::to_string(Round) + "\n").c_str());
        }
        OutputDebugStringA(("zel-bench: F6 " + std::to_string(Round) + "\n").c_str());
        Clock::time_point F6 = Clock::now();
        Filled = F6Filled(Driver, Main, Memo, Status, List) &&
                 WaitClosely([&] { return Driver.ListSelected(List) == 0; }, 600);
        OutputDebugStringA(("zel-bench: filled " + std::to_string(Round) + "\n").c_str());
        double Seconds = Since(F6);
        bool Done = WaitClosely([&] { return TProcessDriver::NothingToPaint(Main); }, 60);
        OutputDebugStringA(("zel-bench: painted " + std::to_string(Round) + "\n").c_str());
        std::printf("F6 %d: %.3f s, painted %.3f s\n", Round, Seconds, Done ? Since(F6) : -1.0);
    }
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    Driver.WaitForExit(60000, Code);
    return Filled ? 0 : 1;
}

// The paste as a user makes it: the page's characters are on the clipboard from another program
// and Ctrl+V goes through the input queue, into zel.exe showing a page that names UTF-8 (a page in
// the code page refuses characters it lacks), or into a new document (Ctrl+N first), which takes
// every character. The memory is zel.exe's whole process, read from outside: its peak over its
// level before the key, beside the page's bytes. False (said on stderr) when the paste did not end.
struct TEditorPaste {
    double Seconds = 0;
    TProcessMemory Before, Peak;
    std::string Caret;
};

bool PasteIntoEditor(const std::string& Text, bool NewDocument, TEditorPaste& R) {
    const std::string Folder = OwnFolder();
    const std::string Empty = Folder + "\\mainwindow_bench_paste.html";
    std::ofstream(Empty, std::ios::binary | std::ios::trunc) << "<meta charset=\"utf-8\">\r\n";
    // A new document is held in the code page: it gets the page with the characters the code page
    // lacks made "?", as it would refuse the page otherwise.
    std::string Held = Text;
    if (NewDocument) {
        const int N = MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0);
        std::wstring Wide(size_t(N), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Wide.data(), N);
        Held.assign(size_t(WideCharToMultiByte(1252, 0, Wide.data(), N, nullptr, 0, "?", nullptr)), '\0');
        WideCharToMultiByte(1252, 0, Wide.data(), N, Held.data(), int(Held.size()), "?", nullptr);
        const int Back = MultiByteToWideChar(1252, 0, Held.data(), int(Held.size()), nullptr, 0);
        Wide.assign(size_t(Back), L'\0');
        MultiByteToWideChar(1252, 0, Held.data(), int(Held.size()), Wide.data(), Back);
        Held.assign(size_t(WideCharToMultiByte(CP_UTF8, 0, Wide.data(), Back, nullptr, 0, nullptr, nullptr)),
                    '\0');
        WideCharToMultiByte(CP_UTF8, 0, Wide.data(), Back, Held.data(), int(Held.size()), nullptr, nullptr);
    }
    if (!CopyToClipboard(Held)) {
        std::fprintf(stderr, "the page could not be put on the clipboard\n");
        return false;
    }
    TProcessDriver Driver;
    HWND Main, Memo, Status;
    double Opened;
    if (!StartZel(Empty, Driver, Main, Memo, Status, Opened))
        return false;
    if (NewDocument) {
        const std::string Caption = TProcessDriver::Caption(Main);
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'N'});
        WaitClosely([&] { return TProcessDriver::Caption(Main) != Caption; }, 60);
    }
    // The program settles after its first screen (its idle work): the level is read once it has.
    Sleep(1000);
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
    R.Before = MemoryOf(Driver.Process());
    const std::string Caret = Driver.StatusText(Status, 0);
    const Clock::time_point Start = Clock::now();
    TProcessDriver::SendChord(Main, {VK_CONTROL, 'V'});
    // Done when the caret has moved past the pasted text and the window answers with nothing left
    // to paint.
    Clock::time_point Told = Clock::now();
    const bool Pasted = WaitClosely(
        [&] {
            if (!SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 600000, nullptr))
                return false;
            const std::string Now = Driver.StatusText(Status, 0);
            if (Since(Told) > 30) {
                std::fprintf(stderr, "still waiting: caret at %s, status \"%s\"\n", Now.c_str(),
                             Driver.StatusText(Status, 3).c_str());
                Told = Clock::now();
            }
            return Now != Caret && TProcessDriver::NothingToPaint(Main);
        },
        600);
    R.Seconds = Since(Start);
    R.Caret = Driver.StatusText(Status, 0);
    R.Peak = MemoryOf(Driver.Process());
    const std::string Said = Driver.StatusText(Status, 3);
    // A changed page asks whether to save it; the answer "no" stands in the environment.
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    if (!Driver.WaitForExit(60000, Code))
        Driver.Kill();
    DeleteFileA(Empty.c_str());
    if (!Pasted)
        std::fprintf(stderr, "the paste did not end (caret at %s; status \"%s\")\n", R.Caret.c_str(),
                     Said.c_str());
    return Pasted;
}

int PasteReport(const std::string& Page, const std::string& Text) {
    const double PageMB = double(Text.size()) / 1048576.0;
    std::printf("page %s: %.1f MB, pasted with Ctrl+V from another program\n",
                Page.substr(Page.find_last_of("\\/") + 1).c_str(), PageMB);
    bool Ok = true;
    // ZEL_BENCH_ONLY=page|new runs one of the two.
    const char* Only = std::getenv("ZEL_BENCH_ONLY");
    const std::string One =
        Only && (std::strcmp(Only, "page") == 0 || std::strcmp(Only, "new") == 0) ? Only : "";
    for (bool NewDocument : {false, true}) {
        if (!One.empty() && One != (NewDocument ? "new" : "page"))
            continue;
        TEditorPaste R;
        if (!PasteIntoEditor(Text, NewDocument, R)) {
            Ok = false;
            continue;
        }
        std::printf("%s:\n", NewDocument
                                 ? "into a new document (Ctrl+N), the characters code page 1252 lacks made ?"
                                 : "into a page that names UTF-8");
        std::printf("  %-38s %8.3f s  (caret at %s)\n", "Ctrl+V to the painted text", R.Seconds,
                    R.Caret.c_str());
        std::printf("  %-38s %8.1f MB, private %.1f MB\n", "zel.exe before the paste", R.Before.WorkingSet,
                    R.Before.Private);
        std::printf("  %-38s %8.1f MB, private %.1f MB\n", "zel.exe's peak", R.Peak.PeakWorkingSet,
                    R.Peak.PeakPrivate);
        std::printf("  %-38s %8.1f MB, private %.1f MB\n", "zel.exe after the paste", R.Peak.WorkingSet,
                    R.Peak.Private);
        // The clipboard's own block of the characters (two bytes each), which the platform copies
        // into the process and keeps until the clipboard changes, is part of both figures.
        std::printf("  %-38s %8.2f  (goal: under 6)\n", "peak working set added / page",
                    (R.Peak.PeakWorkingSet - R.Before.WorkingSet) / PageMB);
        std::printf("  %-38s %8.2f  (goal: under 6)\n", "peak private bytes added / page",
                    (R.Peak.PeakPrivate - R.Before.Private) / PageMB);
    }
    return Ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "--engine-start") == 0 ||
                      std::strcmp(argv[1], "--engine-start-validated") == 0)) {
        int32_t Messages = 0;
        std::string Text = ReadPage(argv[2]);
        const bool Validate = std::strcmp(argv[1], "--engine-start-validated") == 0;
        return !Text.empty() && EngineAlone(argv[2], Text, Messages, Validate) >= 0 ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0)
        return BareWindow(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--engine-tool") == 0)
        return EngineToolProcess(std::atoi(argv[2]), argv[3], argv[4]);
    const bool Tool = argc >= 3 && std::strcmp(argv[1], "--tool") == 0;
    const bool Traced = argc == 3 && std::strcmp(argv[1], "--f6") == 0;
    const bool Paste = argc == 3 && std::strcmp(argv[1], "--paste") == 0;
    if (argc != 2 && !Traced && !Paste && !Tool) {
        std::fprintf(stderr, "usage: mainwindow_bench [--f6|--paste|--tool] <page>\n");
        return 2;
    }
    std::string Page = argv[argc - 1];
    std::string Text = ReadPage(Page);
    if (Text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", Page.c_str());
        return 1;
    }
    std::string Folder = OwnFolder();
    // What an installer writes: the program folder.
    HKEY K;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Nortavia\\ZEL Orvalent Lite v2", 0, nullptr, 0,
                        KEY_WRITE, nullptr, &K, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(K, "InstallDirV30", 0, REG_SZ, reinterpret_cast<const BYTE*>(Folder.c_str()),
                       static_cast<DWORD>(Folder.size() + 1));
        RegCloseKey(K);
    }
    // The page is checked whole on both sides: the limits of errors and warnings are lifted in the
    // options that zel.exe and the engine alone read, so that neither stops near the page's top.
    if (RegCreateKeyExA(HKEY_CURRENT_USER,
                        "Software\\Nortavia\\ZEL Orvalent Lite v2\\Validator DLL\\Validator", 0, nullptr, 0,
                        KEY_WRITE, nullptr, &K, nullptr) == ERROR_SUCCESS) {
        const DWORD Whole = 9999;
        for (const char* Name : {"MaximumErrors", "MaximumWarnings"})
            RegSetValueExA(K, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Whole), sizeof Whole);
        RegCloseKey(K);
    }
    std::string Log = Folder + "\\mainwindow_bench_boxes.log";
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", Log.c_str());
    SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "no");
    // zel.exe writes the time of each stage of its start and its validations here.
    std::string Stages = Folder + "\\mainwindow_bench_stages.log";
    DeleteFileA(Stages.c_str());
    SetEnvironmentVariableA("ZEL_STAGE_LOG", Stages.c_str());
    if (Traced)
        return F6Twice(Page);
    if (Paste)
        return PasteReport(Page, Text);
    if (Tool)
        return ToolReport(std::vector<std::string>(argv + 2, argv + argc));

    const int Rounds = 5;
    int32_t EngineMessages = 0;
    std::vector<double> Engine;
    for (int I = 0; I < Rounds; ++I) {
        Engine.push_back(EngineAlone(Page, Text, EngineMessages));
        if (Engine.back() < 0) {
            std::fprintf(stderr, "the engine alone failed (%g)\n", Engine.back());
            return 1;
        }
    }

    // The engine's own process: start, engine, options and configuration, the page; and the same
    // with one validation whose messages are read.
    char Self[MAX_PATH];
    GetModuleFileNameA(nullptr, Self, MAX_PATH);
    // The denominators of the start: a first run that brings the files into memory is not counted,
    // then the median of several warm ones, so that one slow start does not move the ratio.
    const int EngineStarts = 7;
    auto engineStarts = [&](const char* Mode, std::vector<double>& Times) {
        for (int I = 0; I <= EngineStarts; ++I) {
            TProcessDriver Alone;
            Clock::time_point Start = Clock::now();
            DWORD Code = 1;
            if (!Alone.Start(Self, std::string(Mode) + " \"" + Page + "\"", Folder) ||
                !Alone.WaitForExit(600000, Code) || Code != 0)
                return false;
            if (I > 0)
                Times.push_back(Since(Start));
        }
        return true;
    };
    std::vector<double> EngineStart, EngineValidated;
    if (!engineStarts("--engine-start", EngineStart) ||
        !engineStarts("--engine-start-validated", EngineValidated)) {
        std::fprintf(stderr, "the engine's own process failed\n");
        return 1;
    }

    std::vector<double> BareStart;
    for (int I = 0; I < 3; ++I) {
        TProcessDriver Bare;
        HWND W = nullptr;
        double Seconds =
            StartToPainted(Self, "--bare-window \"" + Page + "\"", Folder, "bare window", Bare, W);
        DWORD Code = 1;
        if (Seconds < 0) {
            std::fprintf(stderr, "the bare window did not come up\n");
            return 1;
        }
        PostMessageA(W, WM_CLOSE, 0, 0);
        Bare.WaitForExit(60000, Code);
        BareStart.push_back(Seconds);
    }

    std::string Name = Page.substr(Page.find_last_of("\\/") + 1);
    // Three starts; the last window stays for the validations.
    std::vector<double> Starts;
    std::unique_ptr<TProcessDriver> Started;
    HWND Main = nullptr, Memo = nullptr, Status = nullptr, List = nullptr;
    for (int I = 0; I < 3; ++I) {
        if (Started) {
            DWORD Code = 0;
            PostMessageA(Main, WM_CLOSE, 0, 0);
            Started->WaitForExit(60000, Code);
        }
        Started = std::make_unique<TProcessDriver>();
        double Seconds;
        if (!StartZel(Page, *Started, Main, Memo, Status, Seconds))
            return 1;
        Starts.push_back(Seconds);
    }
    const double Opened = Median(Starts);
    TProcessDriver& Driver = *Started;

    // The first validation, once the page has been on screen for half a second: the list fills
    // where the hint stood.
    Sleep(500);
    Clock::time_point F6 = Clock::now();
    bool Filled = F6Filled(Driver, Main, Memo, Status, List);
    std::vector<double> Validated{Since(F6)};
    int Rows = Filled ? Driver.ListCount(List) : 0;
    int First = Filled ? Driver.ListSelected(List) : -1;
    // Again on the filled list: another row is chosen first, and the validation chooses the first
    // message again when it is done.
    int Other = First == Rows - 1 ? 0 : Rows - 1;
    for (int I = 1; Filled && I < Rounds && Other != First; ++I) {
        Driver.ListSelect(List, Other);
        WaitClosely([&] { return Driver.ListSelected(List) == Other; }, 60);
        Clock::time_point Again = Clock::now();
        TProcessDriver::PostKey(Memo, VK_F6);
        Filled = WaitClosely([&] { return Driver.ListSelected(List) == First; }, 600);
        Validated.push_back(Since(Again));
    }
    PostMessageA(Main, WM_CLOSE, 0, 0);
    DWORD Code = 0;
    Driver.WaitForExit(60000, Code);

    std::vector<double> Repeated(Validated.begin() + 1, Validated.end());
    std::printf("page %s: %.1f MB, %d messages\n", Name.c_str(), Text.size() / 1048576.0, EngineMessages);
    std::printf("%-40s %8.3f s  (median of %d warm runs, %.3f to %.3f s)\n",
                "engine's process: start to the page read", Median(EngineStart), EngineStarts,
                *std::min_element(EngineStart.begin(), EngineStart.end()),
                *std::max_element(EngineStart.begin(), EngineStart.end()));
    std::printf("%-40s %8.3f s  (median of %d warm runs, %.3f to %.3f s)\n",
                "engine's process: start to validated", Median(EngineValidated), EngineStarts,
                *std::min_element(EngineValidated.begin(), EngineValidated.end()),
                *std::max_element(EngineValidated.begin(), EngineValidated.end()));
    std::printf("%-40s %8.3f s\n", "bare window: start to painted", Median(BareStart));
    std::printf("%-40s %8.2f\n", "  bare window / engine's process", Median(BareStart) / Median(EngineStart));
    std::printf("%-40s %8.3f s  (median of 3)\n", "zel.exe: start to the painted page", Opened);
    std::printf("%-40s %8.2f  (goal: at most 1.50)\n", "  start / engine's process to the page",
                Opened / Median(EngineStart));
    std::printf("%-40s %8.3f s\n", "zel.exe: start and first F6", Opened + Validated.front());
    std::printf("%-40s %8.2f  (goal: at most 1.50)\n", "  start and F6 / engine's process validated",
                (Opened + Validated.front()) / Median(EngineValidated));
    std::printf("%-40s %8.3f s\n", "engine alone, first validation", Engine.front());
    std::printf("%-40s %8.3f s  (%d rows)\n", "zel.exe: first F6 to the filled list", Validated.front(),
                Rows);
    std::printf("%-40s %8.2f  (goal: at most 1.50)\n", "  first F6 / first engine",
                Validated.front() / Engine.front());
    std::printf("%-40s %8.3f s\n", "engine alone, median of the rest",
                Median(std::vector<double>(Engine.begin() + 1, Engine.end())));
    std::printf("%-40s %8.3f s  (%zu runs)\n", "zel.exe: median of the next F6", Median(Repeated),
                Repeated.size());
    std::printf("%-40s %8.2f  (goal: at most 1.50)\n", "  next F6 / engine",
                Median(Repeated) / Median(std::vector<double>(Engine.begin() + 1, Engine.end())));
    // Each start's marks ("at <stage>", milliseconds since its process was created): what the
    // platform takes before the program's first line, and the program's own start to its loop.
    std::vector<double> ToMain, MainToLoop, LoopToIdle;
    double AtMain = -1, AtLoop = -1;
    std::ifstream StageLog(Stages);
    for (std::string L; std::getline(StageLog, L);) {
        size_t Tab = L.find('\t');
        if (Tab == std::string::npos)
            continue;
        const std::string Stage = L.substr(0, Tab);
        const double Ms = std::atof(L.c_str() + Tab + 1);
        if (Stage == "at WinMain") {
            AtMain = Ms;
            ToMain.push_back(Ms);
        } else if (Stage == "at Running..." && AtMain >= 0) {
            AtLoop = Ms;
            MainToLoop.push_back(Ms - AtMain);
        } else if (Stage == "at idle pass 1" && AtLoop >= 0) {
            LoopToIdle.push_back(Ms - AtLoop);
            AtMain = AtLoop = -1;
        }
        std::printf("  zel.exe stage %-18s %10s ms\n", Stage.c_str(), L.substr(Tab + 1).c_str());
    }
    if (!ToMain.empty() && !MainToLoop.empty() && !LoopToIdle.empty())
        std::printf(
            "zel.exe's starts (medians): process created to its first line %.0f ms, its first line to "
            "the message loop %.0f ms, the loop to the first idle pass (window shown and painted) "
            "%.0f ms\n",
            Median(ToMain), Median(MainToLoop), Median(LoopToIdle));
    return Filled ? 0 : 1;
}

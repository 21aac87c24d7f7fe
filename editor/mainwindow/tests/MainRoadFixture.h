#pragma once
// The real zel.exe installed into a program folder of its own and started on a page, driven from
// outside; shared by the files of the main road.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessDriver.h"
#include "framework/ui/PngWriter.h"
#include "framework/ui/tests/KeyInput.h"
#include "framework/ui/tests/ScreenPixels.h"

namespace MainRoadSupport {

namespace fs = std::filesystem;

inline const char* const kRegistryKey = "Software\\Nortavia\\ZEL Orvalent Lite v2";

inline std::string OwnFolder() {
    char Path[MAX_PATH];
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    return fs::path(Path).parent_path().string();
}

// Where pictures for people to look at are kept.
inline fs::path ShotFolder() {
    fs::path Shots = fs::path(OwnFolder()).parent_path() / "test-output" / "mainwindow";
    fs::create_directories(Shots);
    return Shots;
}

inline std::string ReadFile(const fs::path& Name) {
    std::ifstream In(Name, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

inline void WriteFile(const fs::path& Name, const std::string& Data) {
    std::ofstream Out(Name, std::ios::binary);
    Out << Data;
}

inline void SetRegistryValue(const std::string& Key, const char* Name, DWORD Type, const void* Data,
                             DWORD Size) {
    HKEY K;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &K, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(K, Name, 0, Type, static_cast<const BYTE*>(Data), Size);
    RegCloseKey(K);
}

inline void SetRegistryString(const char* Key, const char* Name, const std::string& Value) {
    SetRegistryValue(Key, Name, REG_SZ, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

inline void SetRegistryWord(const std::string& Key, const char* Name, DWORD Value) {
    SetRegistryValue(Key, Name, REG_DWORD, &Value, sizeof Value);
}

inline DWORD RegistryWord(const std::string& Key, const char* Name) {
    DWORD Value = 0, Size = sizeof Value;
    RegGetValueA(HKEY_CURRENT_USER, Key.c_str(), Name, RRF_RT_REG_DWORD, nullptr, &Value, &Size);
    return Value;
}

inline std::string RegistryString(const std::string& Key, const char* Name) {
    char Buffer[1024] = {};
    DWORD Size = sizeof Buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, Key.c_str(), Name, RRF_RT_REG_SZ, nullptr, Buffer, &Size) !=
        ERROR_SUCCESS)
        return {};
    return Buffer;
}

// A page with faults the engine finds: an unknown element, an element closed in the wrong order and
// an image without its alternative text. One line ends with LF alone; saving must keep it so.
inline const std::string kPage = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
                                 "<html>\r\n"
                                 "<head><title>Faults</title></head>\r\n"
                                 "<body>\n"
                                 "<p>One <b>two</p></b>\r\n"
                                 "<blink2>unknown</blink2>\r\n"
                                 "<img src=\"a.png\">\r\n"
                                 "</body>\r\n"
                                 "</html>\r\n";

// The window as the screen shows it, top row first, 4 bytes (blue, green, red, unused) a pixel.
inline std::vector<uint8_t> ScreenPixels(HWND Wnd, int& W, int& H) {
    // The desktop spans every monitor.
    const int X = GetSystemMetrics(SM_XVIRTUALSCREEN), Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT Desktop{X, Y, X + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       Y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT R = Desktop;
    if (Wnd != GetDesktopWindow())
        GetWindowRect(Wnd, &R);
    // A maximised window's frame lies beyond the screens, where nothing can be copied from.
    IntersectRect(&R, &R, &Desktop);
    W = R.right - R.left;
    H = R.bottom - R.top;
    if (W <= 0 || H <= 0)
        return {};
    HDC Screen = GetDC(nullptr);
    std::vector<uint8_t> Bgra = PixelsOf(Screen, R);
    ReleaseDC(nullptr, Screen);
    return Bgra;
}

inline void SavePng(const std::vector<uint8_t>& Bgra, int W, int H, const fs::path& File) {
    std::vector<uint8_t> Rgb(static_cast<size_t>(W) * H * 3);
    for (size_t I = 0, N = static_cast<size_t>(W) * H; I < N; ++I) {
        Rgb[I * 3] = Bgra[I * 4 + 2];
        Rgb[I * 3 + 1] = Bgra[I * 4 + 1];
        Rgb[I * 3 + 2] = Bgra[I * 4];
    }
    std::vector<uint8_t> Png = EncodePng(W, H, Rgb);
    std::ofstream(File, std::ios::binary)
        .write(reinterpret_cast<const char*>(Png.data()), static_cast<std::streamsize>(Png.size()));
}

// Copies the window as the screen shows it into a PNG file.
inline void Screenshot(HWND Wnd, const fs::path& File) {
    int W, H;
    std::vector<uint8_t> Bgra = ScreenPixels(Wnd, W, H);
    if (!Bgra.empty())
        SavePng(Bgra, W, H, File);
}

// The program has handled every message sent to Wnd's thread so far and has gone idle between:
// each answer comes from a fresh turn of its message loop.
inline void Settle(HWND Wnd) {
    DWORD_PTR Ignored = 0;
    for (int I = 0; I < 3; ++I)
        SendMessageTimeoutA(Wnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored);
}

// The window as the screen shows it once three looks in a row find the same picture, with the
// program's message loop run between them: the window system brings what a program painted to the
// screen in its own time, and under Wine only when the program's thread next goes idle. Two quick
// looks on a loaded machine can both come before that and find the picture of before the last
// paint, which a whole repaint then seems to contradict.
inline std::vector<uint8_t> SteadyPixels(HWND Wnd, int& W, int& H) {
    std::vector<uint8_t> Last = ScreenPixels(Wnd, W, H), Now;
    int Same = 0;
    TProcessDriver::WaitUntil(
        [&] {
            Settle(Wnd);
            Now = ScreenPixels(Wnd, W, H);
            Same = !Now.empty() && Now == Last ? Same + 1 : 0;
            Last = Now;
            return Same >= 2;
        },
        10000);
    return Last;
}

// The window that has the keyboard focus in the program's thread.
inline HWND FocusOf(HWND Main) {
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) ? Info.hwndFocus : nullptr;
}

// Every shown window of Main has painted all it was asked to repaint, and the program is idle.
inline bool PaintedAll(HWND Main) {
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &Ignored);
    return TProcessDriver::NothingToPaint(Main);
}

// Where the blinking caret of Main's program stands in the picture of Main (with a margin), empty
// when it has none: pictures taken at two moments may differ there.
inline RECT CaretInPicture(HWND Main) {
    RECT Caret{};
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(Main, nullptr), &Info) && Info.hwndCaret) {
        RECT Frame;
        GetWindowRect(Main, &Frame);
        Caret = Info.rcCaret;
        MapWindowPoints(Info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&Caret), 2);
        OffsetRect(&Caret, -Frame.left, -Frame.top);
        InflateRect(&Caret, 2, 2);
    }
    return Caret;
}

// What the screen shows of the views once Main has painted, and what a repaint of everything from
// scratch shows then: the two differ where a view was left undrawn or half drawn. The blinking caret
// is left out. On a difference both pictures of the window are kept beside the test's output.
inline void ExpectSameAsRepaintedWhole(HWND Main, const std::vector<HWND>& Views, const std::string& Name) {
    // Painted, and brought to the screen by the window system, which takes its own time.
    auto Settled = [&] { return TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000); };
    int W, H, W2, H2;
    ASSERT_TRUE(Settled());
    std::vector<uint8_t> Shown = SteadyPixels(Main, W, H);
    RedrawWindow(Main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ASSERT_TRUE(Settled());
    std::vector<uint8_t> Whole = SteadyPixels(Main, W2, H2);
    ASSERT_TRUE(W == W2 && H == H2 && !Shown.empty());
    RECT Frame;
    GetWindowRect(Main, &Frame);
    // Rectangles in the window's picture.
    auto InPicture = [&](RECT R) {
        OffsetRect(&R, -Frame.left, -Frame.top);
        return R;
    };
    const RECT Caret = CaretInPicture(Main);
    std::vector<RECT> Compared;
    for (HWND V : Views) {
        RECT R;
        GetWindowRect(V, &R);
        Compared.push_back(InPicture(R));
    }
    int Differ = 0;
    RECT Where{W, H, -1, -1};
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            POINT P{X, Y};
            size_t I = (static_cast<size_t>(Y) * W + X) * 4;
            if (PtInRect(&Caret, P) ||
                std::none_of(Compared.begin(), Compared.end(),
                             [&](const RECT& R) { return PtInRect(&R, P); }) ||
                std::equal(&Shown[I], &Shown[I] + 3, &Whole[I]))
                continue;
            ++Differ;
            Where = {std::min<LONG>(Where.left, X), std::min<LONG>(Where.top, Y),
                     std::max<LONG>(Where.right, X), std::max<LONG>(Where.bottom, Y)};
        }
    if (Differ > 0) {
        const fs::path Shots = ShotFolder();
        SavePng(Shown, W, H, Shots / (Name + "_shown.png"));
        SavePng(Whole, W, H, Shots / (Name + "_repainted.png"));
    }
    EXPECT_EQ(Differ, 0) << Name << ": pixels from (" << Where.left << "," << Where.top << ") to ("
                         << Where.right << "," << Where.bottom << ") differ from a whole repaint";
}

// Where two texts part, with a little of each from there.
inline std::string Difference(const std::string& Got, const std::string& Wanted) {
    const size_t At =
        size_t(std::mismatch(Got.begin(), Got.end(), Wanted.begin(), Wanted.end()).first - Got.begin());
    return "from byte " + std::to_string(At) + ": \"" + Got.substr(At, 40) + "\" instead of \"" +
           Wanted.substr(At, 40) + "\"";
}

// The lines of a text that ends its lines with LF alone, LF cut off.
inline std::vector<std::string> LfLines(const std::string& Text) {
    std::vector<std::string> Lines;
    size_t From = 0;
    for (size_t At; (At = Text.find('\n', From)) != std::string::npos; From = At + 1)
        Lines.push_back(Text.substr(From, At - From));
    Lines.push_back(Text.substr(From));
    return Lines;
}

// The page control of the results pane whose sheet holds List, or null.
inline HWND PagesHolding(HWND Main, HWND List) {
    HWND Pages = nullptr;
    for (HWND H : TProcessDriver::Children(Main, "TPageControl", true))
        if (IsChild(H, List))
            Pages = H;
    return Pages;
}

// The point of the window's frame where a click hits the given part (a caption button, a border).
inline POINT FramePoint(HWND Wnd, LRESULT Part) {
    RECT R;
    GetWindowRect(Wnd, &R);
    for (int Y = R.top; Y < R.top + 40; ++Y)
        for (int X = R.right - 1; X > R.left; --X)
            if (SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == Part)
                return POINT{X, Y};
    return POINT{-1, -1};
}

inline std::string LayoutKey() {
    return std::string(kRegistryKey) + "\\Editor\\Interface";
}

// Every test starts from the default layout (MainRoad's set-up); a round of a test that starts the
// program again from the defaults ends the program of the round before and removes what it kept.
struct TFreshLayout {
    TProcessDriver& Program;
    explicit TFreshLayout(TProcessDriver& P) : Program(P) {
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
    }
    ~TFreshLayout() {
        Program.Kill();
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
    }
};

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override {
        Root = fs::temp_directory_path() / "zel-main-road";
        std::error_code Ec;
        fs::remove_all(Root, Ec);
        Program = Root / "Program Files" / "ZEL";
        Work = Root / "work";
        fs::create_directories(Program);
        fs::create_directories(Work);
        // What an installer puts in the program folder, and the values it writes.
        for (const char* F : {"zel.exe", "zelvalidatorliteV30.dll", "orvalenlite30.cfg", "taginsertercfg.txt",
                              "cssinsertercfg.txt"}) {
            fs::path From = fs::path(OwnFolder()) / F;
            if (fs::exists(From))
                fs::copy_file(From, Program / F, fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(fs::exists(Program / "zel.exe"));
        SetRegistryString(kRegistryKey, "InstallDirV30", Program.string());
        SetRegistryString(kRegistryKey, "EditorEXE", (Program / "zel.exe").string());
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kRegistryKey) + "\\Editor\\Reopen").c_str());
        // Every test starts the window at its first size and layout, whatever a test before it
        // (of this program or another in the same prefix) left: where a test presses is then
        // where it meant to.
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
        BoxLog = Work / "boxes.log";
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", BoxLog.string().c_str());
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", "yes");
    }
    void TearDown() override {
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_ANSWER", nullptr);
        Driver.Kill();
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
    }
    std::string Boxes() { return ReadFile(BoxLog); }
    // Starts the program on one page; its main window, or none when it did not come up named
    // after the page.
    HWND StartOn(const fs::path& Page) {
        if (!Driver.Start((Program / "zel.exe").string(), "\"" + Page.string() + "\"", Work.string()))
            return nullptr;
        return Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) {
                return Caption == "ZEL Orvalent Lite v3.00 - " + Page.string();
            },
            30000);
    }

    // A window of the program other than Main (a tool window) that stands over the point of Main a
    // test is about to click is moved down out of its way, as a person drags a tool window aside;
    // true once the point shows Main.
    static bool Uncovered(HWND Main, POINT At) {
        for (int Tries = 0; Tries < 4; ++Tries) {
            const HWND Over = GetAncestor(WindowFromPoint(At), GA_ROOT);
            if (Over == Main)
                return true;
            DWORD Ours = 0, Theirs = 0;
            GetWindowThreadProcessId(Main, &Ours);
            GetWindowThreadProcessId(Over, &Theirs);
            RECT R{};
            if (!Over || Ours != Theirs || !GetWindowRect(Over, &R))
                return false;
            SetWindowPos(Over, nullptr, R.left, At.y + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            TProcessDriver::WaitUntil([&] { return GetWindowRect(Over, &R) && R.top == At.y + 40; }, 2000);
        }
        return false;
    }

    // Starts the program without a page, as from its shortcut; its main window, or none when it did
    // not come up.
    HWND StartWithoutPage() {
        if (!Driver.Start((Program / "zel.exe").string(), "", Work.string()))
            return nullptr;
        return Driver.WaitForTopWindow(
            [](const std::string& Caption, const std::string& Class) {
                return Class == "TZELQEForm" && Caption.rfind("ZEL Orvalent Lite v3.00", 0) == 0;
            },
            30000);
    }

    // Ends the program as the user does, closing its main window; true when it ended with code 0.
    // The process is gone afterwards either way.
    bool CloseProgram(HWND Main) {
        PostMessageA(Main, WM_CLOSE, 0, 0);
        DWORD Code = 1234;
        const bool Ended = Driver.WaitForExit(30000, Code) && Code == 0;
        Driver.Kill();
        return Ended;
    }

    // The windows a test drives in the program started on a page.
    struct TEditor {
        HWND Main = nullptr, Memo = nullptr, Status = nullptr, Tabs = nullptr;
    };
    // Writes the page and starts the program on it; Main is null when the program did not come up
    // on the page, Memo and Status when it came up without them.
    TEditor OpenOn(const fs::path& Page, const std::string& Bytes) {
        WriteFile(Page, Bytes);
        TEditor E;
        E.Main = StartOn(Page);
        if (E.Main) {
            E.Memo = TProcessDriver::LargestChild(E.Main, "THSMemo");
            E.Status = TProcessDriver::LargestChild(E.Main, "TStatusBar");
            E.Tabs = TProcessDriver::LargestChild(E.Main, "TTabControl");
        }
        return E;
    }

    // Starts on the faulty page in Work and validates it with F6; every member is set once the
    // messages list holds more than MinRows rows and one of them is chosen.
    struct TValidated {
        fs::path Page;
        HWND Main = nullptr, Memo = nullptr, Status = nullptr, List = nullptr;
    };
    TValidated StartValidated(int MinRows) {
        TValidated V;
        V.Page = Work / "page.html";
        const TEditor E = OpenOn(V.Page, kPage);
        if (!E.Memo || !E.Status)
            return V;
        TProcessDriver::PostKey(E.Memo, VK_F6);
        HWND List = nullptr;
        if (!TProcessDriver::WaitUntil(
                [&] {
                    List = TProcessDriver::LargestChild(E.Main, "TListView");
                    return List && Driver.ListCount(List) > MinRows && Driver.ListSelected(List) >= 0;
                },
                30000))
            return V;
        V.Main = E.Main;
        V.Memo = E.Memo;
        V.Status = E.Status;
        V.List = List;
        return V;
    }

    fs::path Root, Program, Work, BoxLog;
    TProcessDriver Driver;
};

// The program started on a page whose editor takes keys through the platform's input, as a person
// types them; what counts is the file the program saves.
class EditorRoad : public MainRoad {
protected:
    // Starts the program on a page and makes its editor the window that takes the keys; with
    // ToolsFirst, the tool windows that open with the program step aside from the editor before.
    bool StartEditing(const fs::path& Page, const std::string& Text, bool ToolsFirst = false) {
        const TEditor E = OpenOn(Page, Text);
        Main = E.Main;
        Memo = E.Memo;
        Status = E.Status;
        if (!Main || !Memo || !Status)
            return false;
        if (ToolsFirst)
            ToolsAside(1000);
        return InFront();
    }
    // The main window has the keyboard, taken back when something else took it.
    bool InFront() {
        if (GetForegroundWindow() != Main)
            SetForegroundWindow(Main);
        return TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Main; }, 5000);
    }
    // Moves the tool windows that stand over the editor to the right of the main window, waiting up
    // to Wait milliseconds for each to show; true when none stood over it.
    bool ToolsAside(DWORD Wait) {
        RECT Frame, Editor;
        GetWindowRect(Main, &Frame);
        GetWindowRect(Memo, &Editor);
        bool Aside = true;
        for (const char* Tool : {"Tag Inserter", "CSS Inserter"}) {
            HWND W = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Tool; }, Wait);
            RECT R, Overlap;
            if (!W || !GetWindowRect(W, &R) || !IntersectRect(&Overlap, &R, &Editor))
                continue;
            SetWindowPos(W, nullptr, Frame.right + 10, Frame.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Aside = false;
        }
        return Aside;
    }
    // The messages list once it holds rows and one of them is chosen (as F6 leaves it), or null.
    HWND ChosenMessages() {
        HWND List = nullptr;
        const bool Chosen = TProcessDriver::WaitUntil(
            [&] {
                List = TProcessDriver::LargestChild(Main, "TListView");
                return List && Driver.ListCount(List) > 0 && Driver.ListSelected(List) >= 0;
            },
            30000);
        return Chosen ? List : nullptr;
    }
    // Keys to the editor through the platform's input, each chord taken by the program before the
    // next is sent. Chords queued back to back can lose a modifier on a loaded machine (Ctrl+Shift+Z
    // arriving as Shift+Z) where the window system brings the keyboard's state up to date between
    // them. Insert follows each chord as a marker: it flips the insert mode the status line shows,
    // so once the line shows the flip, every key before it has been taken; a second Insert, waited
    // for too, gives the mode back before anything is typed. Plain keys go as one run before a
    // marker. Only for keys that open no window: a marker sent while one opens could go to it.
    bool PressEach(const std::vector<TKeyStroke>& Strokes) {
        const auto Flips = [&](std::vector<INPUT>& In) {
            const std::string Before = Driver.StatusText(Status, 1);
            const std::string After = Before == "OVR" ? "INS" : "OVR";
            return (Before == "INS" || Before == "OVR") && Queue(In) &&
                   TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 1) == After; }, 10000);
        };
        std::vector<INPUT> In;
        int Inserts = 0;
        bool Taken = true;
        const auto Flush = [&] {
            if (In.empty() || !Taken)
                return;
            if (Inserts % 2) {
                Taken = Flips(In);
            } else {
                std::vector<INPUT> Back;
                AppendStroke(In, VK_INSERT, 0);
                AppendStroke(Back, VK_INSERT, 0);
                Taken = Flips(In) && Flips(Back);
            }
            In.clear();
            Inserts = 0;
        };
        for (const TKeyStroke& S : Strokes)
            for (int N = 0; N < S.Times; ++N) {
                AppendStroke(In, S.Key, S.Modifiers);
                Inserts += S.Key == VK_INSERT && !S.Modifiers;
                if (S.Modifiers)
                    Flush();
            }
        Flush();
        if (!Taken)
            ADD_FAILURE() << "the keys were not all taken; the status line shows \""
                          << Driver.StatusText(Status, 1) << "\"";
        return Taken;
    }
    // Printable characters typed with the keys the layout puts them on, as PressEach sends keys.
    bool TypeEach(const std::string& Text) {
        std::vector<TKeyStroke> Strokes;
        for (char C : Text) {
            const SHORT Scan = VkKeyScanA(C);
            if (Scan == -1)
                return false;
            Strokes.push_back({LOBYTE(Scan), unsigned(HIBYTE(Scan)) & (kmShift | kmCtrl | kmAlt)});
        }
        return PressEach(Strokes);
    }
    // Saves with Ctrl+S and answers the bytes on disk once they are Expected (or what they are).
    std::string SaveAndRead(const fs::path& Page, const std::string& Expected) {
        Settle(Memo);
        SendKeys({{'S', kmCtrl}});
        TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Expected; }, 10000);
        return ReadFile(Page);
    }
    HWND Main = nullptr, Memo = nullptr, Status = nullptr;
};

} // namespace MainRoadSupport

#include "ProcessDriver.h"
#include "framework/core/tests/ChildProgram.h"
#include "framework/ui/tests/KeyInput.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

TProcessDriver::~TProcessDriver() {
    Kill();
}

// Every caller takes a start that failed for a failure of its own; the platform's reason goes into
// the output just before it (the benchmarks drive the program too, without a test framework).
static bool Told(bool Started, const std::string& Why) {
    if (!Started) {
        std::printf("%s\n", Why.c_str());
        std::fflush(stdout);
    }
    return Started;
}

bool TProcessDriver::Start(const std::string& Exe, const std::string& Arguments, const std::string& Folder) {
    std::string Why;
    return Told(StartChildProgram("\"" + Exe + "\" " + Arguments, FInfo, Why, 0, Folder, Exe), Why);
}

bool TProcessDriver::Start(const std::string& Exe, const std::wstring& Arguments, const std::string& Folder) {
    const std::wstring WideExe(Exe.begin(), Exe.end());
    const std::wstring WideFolder(Folder.begin(), Folder.end());
    std::string Why;
    return Told(StartChildProgram(L"\"" + WideExe + L"\" " + Arguments, FInfo, Why, 0, WideFolder, WideExe),
                Why);
}

bool TProcessDriver::WaitForExit(DWORD Milliseconds, DWORD& Code) {
    if (!FInfo.hProcess)
        return false;
    if (WaitForSingleObject(FInfo.hProcess, Milliseconds) != WAIT_OBJECT_0)
        return false;
    GetExitCodeProcess(FInfo.hProcess, &Code);
    return true;
}

void TProcessDriver::Kill() {
    if (FInfo.hProcess) {
        DWORD Code = 0;
        if (GetExitCodeProcess(FInfo.hProcess, &Code) && Code == STILL_ACTIVE) {
            TerminateProcess(FInfo.hProcess, 99);
            WaitForSingleObject(FInfo.hProcess, 5000);
        }
        CloseHandle(FInfo.hProcess);
        CloseHandle(FInfo.hThread);
        FInfo = PROCESS_INFORMATION{};
    }
}

bool TProcessDriver::WaitUntil(const std::function<bool()>& Done, DWORD Milliseconds) {
    DWORD Start = GetTickCount();
    for (;;) {
        if (Done())
            return true;
        // A wait of no time looks once: callers that count what they find while looking rely on it.
        if (GetTickCount() - Start >= Milliseconds)
            return false;
        Sleep(50);
    }
}

std::string TProcessDriver::Caption(HWND Wnd) {
    // Whole, however long: a box's words name files by their whole paths. WM_GETTEXT across
    // processes is marshalled by the system.
    DWORD_PTR Length = 0;
    SendMessageTimeoutA(Wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &Length);
    std::string Buffer(std::max<size_t>(Length, 511) + 1, '\0');
    SendMessageTimeoutA(Wnd, WM_GETTEXT, Buffer.size(), reinterpret_cast<LPARAM>(Buffer.data()),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    Buffer.resize(strlen(Buffer.c_str()));
    return Buffer;
}

namespace {

struct TCaptionSearch {
    std::string Caption;
    HWND Found = nullptr;
};

// A named procedure: the 32-bit platform takes no lambda for it.
BOOL CALLBACK FindCaptioned(HWND Wnd, LPARAM L) {
    auto& S = *reinterpret_cast<TCaptionSearch*>(L);
    std::string Text = TProcessDriver::Caption(Wnd);
    std::erase(Text, '&');
    if (Text != S.Caption || !IsWindowVisible(Wnd))
        return TRUE;
    S.Found = Wnd;
    return FALSE;
}

} // namespace

HWND TProcessDriver::ChildCaptioned(HWND Parent, const std::string& Caption) {
    TCaptionSearch S{Caption};
    EnumChildWindows(Parent, FindCaptioned, reinterpret_cast<LPARAM>(&S));
    return S.Found;
}

namespace {

std::string ClassOf(HWND Wnd) {
    char Buffer[256] = {};
    GetClassNameA(Wnd, Buffer, sizeof Buffer);
    return Buffer;
}

struct TFind {
    DWORD Pid;
    const std::function<bool(const std::string&, const std::string&)>* Match;
    HWND Found;
};

BOOL CALLBACK FindTop(HWND Wnd, LPARAM L) {
    auto* F = reinterpret_cast<TFind*>(L);
    DWORD Pid = 0;
    GetWindowThreadProcessId(Wnd, &Pid);
    if (Pid != F->Pid || !IsWindowVisible(Wnd))
        return TRUE;
    if ((*F->Match)(TProcessDriver::Caption(Wnd), ClassOf(Wnd))) {
        F->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

struct TChildren {
    std::string Class;
    bool VisibleOnly;
    std::vector<HWND> Out;
};

BOOL CALLBACK CollectChild(HWND Wnd, LPARAM L) {
    auto* C = reinterpret_cast<TChildren*>(L);
    if (ClassOf(Wnd) == C->Class && (!C->VisibleOnly || IsWindowVisible(Wnd)))
        C->Out.push_back(Wnd);
    return TRUE;
}

} // namespace

HWND TProcessDriver::WaitForTopWindow(
    const std::function<bool(const std::string& Caption, const std::string& Class)>& Match,
    DWORD Milliseconds) {
    TFind F{FInfo.dwProcessId, &Match, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(FindTop, reinterpret_cast<LPARAM>(&F));
            return F.Found != nullptr;
        },
        Milliseconds);
    return F.Found;
}

std::vector<HWND> TProcessDriver::Children(HWND Parent, const std::string& ClassName, bool VisibleOnly) {
    TChildren C{ClassName, VisibleOnly, {}};
    EnumChildWindows(Parent, CollectChild, reinterpret_cast<LPARAM>(&C));
    return C.Out;
}

namespace {
BOOL CALLBACK CollectShown(HWND W, LPARAM L) {
    if (IsWindowVisible(W))
        reinterpret_cast<std::vector<HWND>*>(L)->push_back(W);
    return TRUE;
}
} // namespace

bool TProcessDriver::NothingToPaint(HWND Main) {
    std::vector<HWND> Shown{Main};
    EnumChildWindows(Main, CollectShown, reinterpret_cast<LPARAM>(&Shown));
    return std::none_of(Shown.begin(), Shown.end(), [](HWND W) { return GetUpdateRect(W, nullptr, FALSE); });
}

HWND TProcessDriver::LargestChild(HWND Parent, const std::string& ClassName) {
    HWND Best = nullptr;
    long BestArea = -1;
    for (HWND W : Children(Parent, ClassName, true)) {
        RECT R;
        GetWindowRect(W, &R);
        long Area = static_cast<long>(R.right - R.left) * (R.bottom - R.top);
        if (Area > BestArea) {
            BestArea = Area;
            Best = W;
        }
    }
    return Best;
}

void TProcessDriver::PostKey(HWND Wnd, WORD Key) {
    UINT Scan = MapVirtualKeyA(Key, 0);
    PostMessageA(Wnd, WM_KEYDOWN, Key, static_cast<LPARAM>(1 | (Scan << 16)));
    PostMessageA(Wnd, WM_KEYUP, Key, static_cast<LPARAM>(1 | (Scan << 16) | (3u << 30)));
}

namespace {
// Brings the window's top-level window to the front unless it is there; a change of the foreground
// window while keys are on their way may lose one.
void ToFront(HWND Wnd) {
    HWND Top = GetAncestor(Wnd, GA_ROOT);
    if (GetForegroundWindow() != Top)
        SetForegroundWindow(Top);
}
} // namespace

void TProcessDriver::SendKey(HWND Wnd, WORD Key, int Times) {
    ToFront(Wnd);
    SendKeys({{Key, 0, Times}});
}

void TProcessDriver::SendText(HWND Wnd, const std::wstring& Text) {
    ToFront(Wnd);
    SendUnicodeText(Text);
}

void TProcessDriver::SendChord(HWND Wnd, std::initializer_list<WORD> Keys, bool ModifiersUpFirst) {
    SetForegroundWindow(Wnd);
    ::SendChord(Keys, ModifiersUpFirst);
}

void TProcessDriver::Type(const std::string& Keys) {
    for (char C : Keys)
        SendKeys({{static_cast<WORD>(toupper(static_cast<unsigned char>(C)))}});
}

namespace {
void SendButton(DWORD Flags) {
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = Flags;
    SendInput(1, &In, sizeof(INPUT));
}

void MoveTo(POINT Screen) {
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    In.mi.dx = MulDiv(Screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    In.mi.dy = MulDiv(Screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    SendInput(1, &In, sizeof(INPUT));
}
} // namespace

void TProcessDriver::MoveMouse(POINT Screen) {
    MoveTo(Screen);
}

void TProcessDriver::LeftButton(bool Down) {
    SendButton(Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
}

void TProcessDriver::Click(POINT Screen) {
    MoveTo(Screen);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
}

void TProcessDriver::RightClick(POINT Screen) {
    MoveTo(Screen);
    SendButton(MOUSEEVENTF_RIGHTDOWN);
    SendButton(MOUSEEVENTF_RIGHTUP);
}

void TProcessDriver::Drag(POINT From, POINT To) {
    MoveTo(From);
    const DWORD Thread = GetWindowThreadProcessId(WindowFromPoint(From), nullptr);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    // A window that sizes or moves in a loop of its own starts that loop on the press and follows
    // only the moves that come after it: a busy program may read the press late, so the moves wait
    // until the pressed window has taken the mouse (its loop, or its capture), as a hand would
    // see the drag begin. Then on at a hand's pace through the points between.
    WaitUntil(
        [Thread] {
            GUITHREADINFO Info{};
            Info.cbSize = sizeof Info;
            return GetGUIThreadInfo(Thread, &Info) && (Info.hwndCapture || (Info.flags & GUI_INMOVESIZE));
        },
        3000);
    for (int Step = 1; Step <= 8; ++Step) {
        Sleep(30);
        MoveTo(POINT{From.x + (To.x - From.x) * Step / 8, From.y + (To.y - From.y) * Step / 8});
    }
    Sleep(30);
    SendButton(MOUSEEVENTF_LEFTUP);
}

void TProcessDriver::PostChars(HWND Wnd, const std::string& Text) {
    for (char C : Text)
        PostMessageA(Wnd, WM_CHAR, static_cast<unsigned char>(C), 1);
}

TProcessDriver::TRemote::TRemote(HANDLE P, size_t S) : Process(P), Size(S) {
    Address = VirtualAllocEx(P, nullptr, S, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

TProcessDriver::TRemote::~TRemote() {
    if (Address)
        VirtualFreeEx(Process, Address, 0, MEM_RELEASE);
}

bool TProcessDriver::TRemote::Write(const void* Data, size_t N, size_t Offset) {
    SIZE_T Done = 0;
    return Address && WriteProcessMemory(Process, static_cast<char*>(Address) + Offset, Data, N, &Done) &&
           Done == N;
}

bool TProcessDriver::TRemote::Read(void* Data, size_t N, size_t Offset) {
    SIZE_T Done = 0;
    return Address && ReadProcessMemory(Process, static_cast<char*>(Address) + Offset, Data, N, &Done) &&
           Done == N;
}

int TProcessDriver::ListCount(HWND List) {
    return static_cast<int>(SendMessageA(List, LVM_GETITEMCOUNT, 0, 0));
}

std::string TProcessDriver::ListText(HWND List, int Row, int Column) {
    constexpr size_t TextSize = 1024;
    TRemote Mem(FInfo.hProcess, sizeof(LVITEMA) + TextSize);
    LVITEMA Item{};
    Item.iSubItem = Column;
    Item.cchTextMax = TextSize;
    Item.pszText = reinterpret_cast<char*>(static_cast<char*>(Mem.Address) + sizeof(LVITEMA));
    if (!Mem.Write(&Item, sizeof Item))
        return {};
    SendMessageA(List, LVM_GETITEMTEXTA, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(Mem.Address));
    char Text[TextSize] = {};
    Mem.Read(Text, TextSize - 1, sizeof(LVITEMA));
    return Text;
}

std::wstring TProcessDriver::ListWideText(HWND List, int Row, int Column) {
    constexpr size_t TextSize = 1024;
    TRemote Mem(FInfo.hProcess, sizeof(LVITEMW) + TextSize * sizeof(wchar_t));
    LVITEMW Item{};
    Item.iSubItem = Column;
    Item.cchTextMax = TextSize;
    Item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(Mem.Address) + sizeof(LVITEMW));
    if (!Mem.Write(&Item, sizeof Item))
        return {};
    SendMessageW(List, LVM_GETITEMTEXTW, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(Mem.Address));
    wchar_t Text[TextSize] = {};
    Mem.Read(Text, (TextSize - 1) * sizeof(wchar_t), sizeof(LVITEMW));
    return Text;
}

int TProcessDriver::ListSelected(HWND List) {
    return static_cast<int>(SendMessageA(List, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool TProcessDriver::ListSelect(HWND List, int Row) {
    TRemote Mem(FInfo.hProcess, sizeof(LVITEMA));
    LVITEMA Item{};
    Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    Item.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!Mem.Write(&Item, sizeof Item))
        return false;
    return SendMessageA(List, LVM_SETITEMSTATE, static_cast<WPARAM>(Row),
                        reinterpret_cast<LPARAM>(Mem.Address)) != 0;
}

RECT TProcessDriver::ListRowRect(HWND List, int Row) {
    TRemote Mem(FInfo.hProcess, sizeof(RECT));
    RECT R{LVIR_BOUNDS, 0, 0, 0};
    if (!Mem.Write(&R, sizeof R) ||
        !SendMessageA(List, LVM_GETITEMRECT, static_cast<WPARAM>(Row),
                      reinterpret_cast<LPARAM>(Mem.Address)) ||
        !Mem.Read(&R, sizeof R))
        return RECT{};
    MapWindowPoints(List, nullptr, reinterpret_cast<POINT*>(&R), 2);
    return R;
}

std::string TProcessDriver::StatusText(HWND StatusBar, int Panel) {
    // The panel may change between asking its length and its text, so the text is taken as long as
    // the second answer says, in a buffer with room for a text grown meanwhile.
    constexpr size_t TextSize = 1024;
    if (LOWORD(SendMessageA(StatusBar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(Panel), 0)) >= TextSize)
        return {};
    TRemote Mem(FInfo.hProcess, 4 * TextSize);
    const LRESULT Length = SendMessageA(StatusBar, SB_GETTEXTA, static_cast<WPARAM>(Panel),
                                        reinterpret_cast<LPARAM>(Mem.Address));
    if (LOWORD(Length) >= TextSize)
        return {};
    char Text[TextSize] = {};
    Mem.Read(Text, LOWORD(Length));
    return Text;
}

int TProcessDriver::TabCount(HWND Tabs) {
    return static_cast<int>(SendMessageA(Tabs, TCM_GETITEMCOUNT, 0, 0));
}

std::string TProcessDriver::TabText(HWND Tabs, int Index) {
    constexpr size_t TextSize = 512;
    TRemote Mem(FInfo.hProcess, sizeof(TCITEMA) + TextSize);
    TCITEMA Item{};
    Item.mask = TCIF_TEXT;
    Item.cchTextMax = TextSize;
    Item.pszText = reinterpret_cast<char*>(static_cast<char*>(Mem.Address) + sizeof(TCITEMA));
    if (!Mem.Write(&Item, sizeof Item))
        return {};
    SendMessageA(Tabs, TCM_GETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Mem.Address));
    char Text[TextSize] = {};
    Mem.Read(Text, TextSize - 1, sizeof(TCITEMA));
    return Text;
}

int TProcessDriver::TabImage(HWND Tabs, int Index) {
    TRemote Mem(FInfo.hProcess, sizeof(TCITEMA));
    TCITEMA Item{};
    Item.mask = TCIF_IMAGE;
    Item.iImage = -2;
    if (!Mem.Write(&Item, sizeof Item) ||
        !SendMessageA(Tabs, TCM_GETITEMA, static_cast<WPARAM>(Index),
                      reinterpret_cast<LPARAM>(Mem.Address)) ||
        !Mem.Read(&Item, sizeof Item))
        return -2;
    return Item.iImage;
}

int TProcessDriver::TabIndex(HWND Tabs, const std::string& Caption) {
    for (int I = 0, N = TabCount(Tabs); I < N; ++I)
        if (TabText(Tabs, I) == Caption)
            return I;
    return -1;
}

RECT TProcessDriver::TabRect(HWND Tabs, int Index) {
    TRemote Mem(FInfo.hProcess, sizeof(RECT));
    RECT R{};
    if (!SendMessageA(Tabs, TCM_GETITEMRECT, static_cast<WPARAM>(Index),
                      reinterpret_cast<LPARAM>(Mem.Address)) ||
        !Mem.Read(&R, sizeof R))
        return RECT{};
    MapWindowPoints(Tabs, nullptr, reinterpret_cast<POINT*>(&R), 2);
    return R;
}

void TProcessDriver::TabSelect(HWND Tabs, int Index) {
    SendMessageA(Tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(Index), 0);
}

int TProcessDriver::TabSelected(HWND Tabs) {
    return static_cast<int>(SendMessageA(Tabs, TCM_GETCURSEL, 0, 0));
}

#pragma once
// Drives a program of ours from outside, as a person at the screen would: finds its windows by
// class and caption, posts keys and menu commands, and reads its standard controls (list view,
// status bar, tabs) across the process boundary through memory lent inside the other process.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TProcessDriver {
public:
    TProcessDriver() = default;
    ~TProcessDriver();
    TProcessDriver(const TProcessDriver&) = delete;
    TProcessDriver& operator=(const TProcessDriver&) = delete;

    // Starts the program; false when it could not be started.
    bool Start(const std::string& Exe, const std::string& Arguments, const std::string& Folder);
    // The same with arguments of any characters, as a shell of wide names passes them.
    bool Start(const std::string& Exe, const std::wstring& Arguments, const std::string& Folder);
    // Waits for the end; false on time-out. The exit code goes to Code.
    bool WaitForExit(DWORD Milliseconds, DWORD& Code);
    void Kill();
    HANDLE Process() const { return FInfo.hProcess; }

    // A visible top-level window of the process whose caption satisfies Match (polls).
    HWND
    WaitForTopWindow(const std::function<bool(const std::string& Caption, const std::string& Class)>& Match,
                     DWORD Milliseconds);
    // Every child window of Parent with this class name.
    static std::vector<HWND> Children(HWND Parent, const std::string& ClassName, bool VisibleOnly);
    // The visible child of this class with the largest area, or null.
    static HWND LargestChild(HWND Parent, const std::string& ClassName);
    // Main and every shown window inside it have painted all they were asked to repaint. One look
    // asks about each window across the process boundary, which takes milliseconds of its own.
    static bool NothingToPaint(HWND Main);
    static std::string Caption(HWND Wnd);
    // A visible child of Parent (at any depth) whose caption, the access key's '&' aside, is Caption;
    // null when there is none.
    static HWND ChildCaptioned(HWND Parent, const std::string& Caption);

    static void PostKey(HWND Wnd, WORD Key);
    static void PostChars(HWND Wnd, const std::string& Text);
    // Keys and characters through the input queue, to the window with the focus, whose top-level
    // window is brought to the front first: a key pressed Times times, and text typed as Unicode key input
    // (as an on-screen keyboard or input tool types any character).
    static void SendKey(HWND Wnd, WORD Key, int Times = 1);
    static void SendText(HWND Wnd, const std::wstring& Text);
    // Keys pressed in order and released in the reverse order, as a hand makes a chord (Ctrl, S or
    // Shift, Ctrl, S), through the input queue, since the receiver reads modifiers from its keyboard
    // state; to the foreground window, which Wnd is made first. With ModifiersUpFirst the first keys
    // are lifted before the last one, as a hand may.
    static void SendChord(HWND Wnd, std::initializer_list<WORD> Keys, bool ModifiersUpFirst = false);
    // Keys pressed and released one after another through the input queue, to the foreground
    // window: a letter or digit names its key, any other character is a virtual-key code ("\x1b").
    static void Type(const std::string& Keys);
    // The left button pressed and released at a point of the screen, through the input queue.
    static void Click(POINT Screen);
    static void RightClick(POINT Screen);
    // The left button pressed at From, moved in steps to To and released there.
    static void Drag(POINT From, POINT To);
    // The mouse moved to a point of the screen, and the left button pressed or released where the
    // mouse is, each through the input queue by itself, as a hand that waits between them.
    static void MoveMouse(POINT Screen);
    static void LeftButton(bool Down);

    // Cross-process reading of standard controls.
    int ListCount(HWND List);
    std::string ListText(HWND List, int Row, int Column);
    // The same as the window shows it, in UTF-16.
    std::wstring ListWideText(HWND List, int Row, int Column);
    int ListSelected(HWND List);
    bool ListSelect(HWND List, int Row);
    // The row's rectangle on the screen.
    RECT ListRowRect(HWND List, int Row);
    std::string StatusText(HWND StatusBar, int Panel);
    std::string TabText(HWND Tabs, int Index);
    int TabCount(HWND Tabs);
    // The index of the tab's picture in the tab control's image list (-1 none, -2 unreadable).
    int TabImage(HWND Tabs, int Index);
    // The tab captioned Caption, or -1.
    int TabIndex(HWND Tabs, const std::string& Caption);
    // The tab's rectangle on the screen.
    RECT TabRect(HWND Tabs, int Index);
    // Chooses a tab as a click on it would, with the change notices to the owner.
    static void TabSelect(HWND Tabs, int Index);
    static int TabSelected(HWND Tabs);

    // Waits, letting the other process work, until Done or the time runs out.
    static bool WaitUntil(const std::function<bool()>& Done, DWORD Milliseconds);

private:
    // A block of memory inside the other process, freed with the guard.
    struct TRemote {
        HANDLE Process;
        void* Address;
        size_t Size;
        TRemote(HANDLE P, size_t S);
        ~TRemote();
        bool Write(const void* Data, size_t N, size_t Offset = 0);
        bool Read(void* Data, size_t N, size_t Offset = 0);
    };
    PROCESS_INFORMATION FInfo{};
};

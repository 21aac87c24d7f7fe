// A second process for the clipboard tests: opens the clipboard for a window of its own with the
// caption asked for, says so, and keeps it open until it is told to let go (or is killed holding it).
//   clipboard_holder <event to set when held> <event that lets go> <caption>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    HANDLE Held = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    HANDLE LetGo = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (!Held || !LetGo)
        return 3;
    HWND Window = CreateWindowExA(0, "STATIC", argv[3], WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // The program that asks may hold it for a moment too.
    bool Opened = false;
    for (int Try = 0; Try < 500 && Window && !Opened; ++Try)
        if (!(Opened = OpenClipboard(Window) != FALSE))
            Sleep(10);
    if (!Opened)
        return 4;
    SetEvent(Held);
    WaitForSingleObject(LetGo, INFINITE);
    CloseClipboard();
    DestroyWindow(Window);
    return 0;
}

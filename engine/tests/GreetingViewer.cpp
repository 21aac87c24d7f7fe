// A viewer that, as it starts, sends a message to another program's window and waits for the
// answer before it shows a window of its own, as a viewer that asks every top-level window
// whether the document is already open does:
//   engine_greeting_viewer <class of the window it greets>
// It ends when its window is closed. With a second argument "windowless" it shows no window: it
// asks the greeted window to be painted, posts it a key, and ends after a second and a half, as a
// viewer that lives without a window (hidden, a console program) keeps its starter waiting.
#include <windows.h>

namespace {

LRESULT CALLBACK viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    HWND greeted = FindWindowA(argv[1], nullptr);
    if (!greeted)
        return 3;
    SendMessageA(greeted, WM_APP + 1, 0, 0);
    if (argc > 2 && lstrcmpA(argv[2], "windowless") == 0) {
        InvalidateRect(greeted, nullptr, TRUE);
        PostMessageA(greeted, WM_KEYDOWN, 'A', 0);
        Sleep(1500);
        return 0;
    }
    WNDCLASSA kind{};
    kind.lpfnWndProc = viewerProc;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.lpszClassName = "ZelGreetingViewer";
    if (!RegisterClassA(&kind))
        return 4;
    HWND window = CreateWindowA("ZelGreetingViewer", "Greeting viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 200, 100, nullptr, nullptr, kind.hInstance, nullptr);
    if (!window)
        return 5;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

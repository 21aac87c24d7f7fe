#include "UiTestSupport.h"

#include <commctrl.h>

#include <chrono>
#include <filesystem>

#include "framework/core/SysUtils.h"

namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CreateApplication(); }
    void TearDown() override { DestroyApplication(); }
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

} // namespace

void CaptureClient(TCustomForm& Form, TBitmap& Shot) {
    Form.Update();
    Application->ProcessMessages();
    RECT R;
    GetClientRect(Form.Handle(), &R);
    Shot.SetSize(R.right, R.bottom);
    HDC DC = GetDC(Form.Handle());
    BitBlt(Shot.Canvas().Handle(), 0, 0, R.right, R.bottom, DC, 0, 0, SRCCOPY);
    ReleaseDC(Form.Handle(), DC);
}

std::wstring ShownTabText(HWND Tabs, int Index) {
    wchar_t Text[512] = {};
    TCITEMW Item{};
    Item.mask = TCIF_TEXT;
    Item.pszText = Text;
    Item.cchTextMax = 512;
    SendMessageW(Tabs, TCM_GETITEMW, WPARAM(Index), reinterpret_cast<LPARAM>(&Item));
    return Text;
}

std::string TestOutputFolder(const std::string& Name) {
    char Path[MAX_PATH];
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::filesystem::path Dir =
        std::filesystem::path(Path).parent_path().parent_path() / "test-output" / Name;
    std::filesystem::create_directories(Dir);
    return Dir.string();
}

void UiTest::SetUp() {
    FSavedBox = SetMessageRequestFunc([this](const TMessageBoxRequest& R) {
        Boxes.push_back({R.Text, R.Caption, R.Flags, R.Buttons, R.Owner, R.Shown});
        return BoxAnswer;
    });
}

void UiTest::TearDown() {
    SetMessageRequestFunc(FSavedBox);
    SetModalHook(nullptr);
    Application->ProcessMessages();
    if (!FOutputDir.empty() && !getenv("ZEL_KEEP_TEST_OUTPUT")) {
        std::error_code Ec;
        std::filesystem::remove_all(FOutputDir, Ec);
    }
}

void UiTest::PostKey(HWND Wnd, WORD Key) {
    UINT Scan = MapVirtualKeyA(Key, MAPVK_VK_TO_VSC);
    PostMessageA(Wnd, WM_KEYDOWN, Key, static_cast<LPARAM>(1 | (Scan << 16)));
    PostMessageA(Wnd, WM_KEYUP, Key, static_cast<LPARAM>(1 | (Scan << 16) | 0xC0000000u));
}

bool UiTest::ClickOn(TControl* Control) {
    const POINT At = Control->ClientToScreen(POINT{Control->Width() / 2, Control->Height() / 2});
    SetCursorPos(At.x, At.y);
    INPUT Click[2] = {};
    Click[0].type = Click[1].type = INPUT_MOUSE;
    Click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, Click, sizeof(INPUT)) == 2u;
}

void UiTest::MouseAt(TControl* Control, int X, int Y, DWORD ButtonFlags) {
    const POINT At = Control->ClientToScreen(POINT{X, Y});
    SetCursorPos(At.x, At.y);
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = MOUSEEVENTF_MOVE | ButtonFlags;
    SendInput(1, &In, sizeof(INPUT));
    // A loaded machine may hand the event over late: it is taken before the test looks.
    PumpUntil([] { return HIWORD(GetQueueStatus(QS_MOUSE)) == 0; }, 2000);
    PumpUntil([] { return false; }, 30);
}

void UiTest::PostChars(HWND Wnd, const std::string& Text) {
    for (char C : Text)
        PostMessageA(Wnd, WM_CHAR, static_cast<unsigned char>(C), 1);
}

bool UiTest::PumpUntil(const std::function<bool()>& Done, int Milliseconds) {
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        Application->ProcessMessages();
        if (!Done())
            Sleep(5);
    }
    return true;
}

std::string UiTest::OutputDir() {
    if (FOutputDir.empty()) {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path Dir = std::filesystem::temp_directory_path() / "zel-ui-tests" /
                                    (std::string(Info->test_suite_name()) + "." + Info->name());
        std::filesystem::create_directories(Dir);
        FOutputDir = Dir.string();
    }
    return FOutputDir;
}

namespace {
LRESULT CALLBACK PostedMouseInputHook(int Code, WPARAM Removed, LPARAM Message) {
    const MSG& M = *reinterpret_cast<const MSG*>(Message);
    if (Code == HC_ACTION && Removed == PM_REMOVE && M.message >= WM_MOUSEFIRST &&
        M.message <= WM_MOUSELAST) {
        const bool Down = M.message == WM_LBUTTONDOWN || M.message == WM_LBUTTONDBLCLK ||
                          (M.message != WM_LBUTTONUP && (LOWORD(M.wParam) & MK_LBUTTON) != 0);
        BYTE Keys[256];
        if (GetKeyboardState(Keys)) {
            Keys[VK_LBUTTON] = Down ? 0x80 : 0;
            SetKeyboardState(Keys);
        }
    }
    return CallNextHookEx(nullptr, Code, Removed, Message);
}
} // namespace

TPostedMouseInput::TPostedMouseInput()
    : FHook(SetWindowsHookExA(WH_GETMESSAGE, &PostedMouseInputHook, nullptr, GetCurrentThreadId())) {}

TPostedMouseInput::~TPostedMouseInput() {
    if (FHook)
        UnhookWindowsHookEx(FHook);
    // The next test starts with the button up, whatever this one left.
    BYTE Keys[256];
    if (GetKeyboardState(Keys)) {
        Keys[VK_LBUTTON] = 0;
        SetKeyboardState(Keys);
    }
}

// The update check against a stand-in update script on loopback (tests/update_server.py, started
// by run-with-update-server.sh), and its registry record of the last check day.
#include "editor/core/UpdateCheck.h"

#include "CoreTestSupport.h"
#include "editor/core/Settings.h"

#include "editor/core/PathHelpers.h"
#include "framework/core/Registry.h"
#include "framework/core/ShellExec.h"
#include "framework/ui/Application.h"
#include "framework/ui/Dialogs.h"
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string text, caption;
    UINT flags;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The check waits the way the program does, pumping the application's messages.
        if (!Application) {
            CreateApplication();
            ownApplication = true;
        }
        const char* port = std::getenv("ZEL_UPDATE_PORT");
        if (port)
            server = std::string("http://127.0.0.1:") + port;
        savedBox = SetMessageBoxFunc([this](const std::string& text, const std::string& caption, UINT flags) {
            boxes.push_back({text, caption, flags});
            if ((flags & 0xF) == MB_YESNO) {
                if (questionAnswers.empty())
                    return IDYES;
                const int a = questionAnswers.front();
                questionAnswers.erase(questionAnswers.begin());
                return a;
            }
            return IDOK;
        });
        savedShell = SetShellExecuteFunc([this](const std::string& verb, const std::string& file,
                                                const std::string&, const std::string&, int) {
            opened.push_back(verb + " " + file);
            return true;
        });
        network.agent = ZelUpdateCheckAgentText;
        UpdateCheckState& s = UpdateCheck();
        s.scriptServer = server;
        s.network = &network;
        s.timeoutMs = 10000;
        s.configVersion = "NA";
        hadDay = ReadDay(&savedDay);
    }
    void TearDown() override {
        if (ownApplication)
            DestroyApplication();
        SetMessageBoxFunc(savedBox);
        SetShellExecuteFunc(savedShell);
        UpdateCheck().network = nullptr;
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(ZelRegistryControl, true)) {
            if (hadDay)
                reg.WriteInteger("LastUpdateCheck", savedDay);
            else if (reg.ValueExists("LastUpdateCheck"))
                reg.DeleteValue("LastUpdateCheck");
        }
    }
    static bool ReadDay(int32_t* day) {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(ZelRegistryControl) || !reg.ValueExists("LastUpdateCheck"))
            return false;
        *day = reg.ReadInteger("LastUpdateCheck");
        return true;
    }
    static void WriteDay(int32_t day) {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(ZelRegistryControl, true));
        reg.WriteInteger("LastUpdateCheck", day);
    }
    // Runs one check of the given case (the server answers by the configuration version).
    void Check(const char* mode, int32_t flags = UpdateCheckAlreadyAsked) {
        ASSERT_FALSE(server.empty()) << "ZEL_UPDATE_PORT is not set: run through run-with-update-server.sh";
        UpdateCheck().configVersion = mode;
        EXPECT_EQ(RunUpdateCheck(nullptr, flags), 1);
        EXPECT_FALSE(IsUpdateCheckRunning());
    }
    std::string AnswerFile() const {
        return std::string(UpdateCheck().tempFolder.getString()) + ZelUpdateAnswerFile;
    }

    std::string server;
    NetworkConfigClass network;
    std::vector<Box> boxes;
    std::vector<int> questionAnswers;
    std::vector<std::string> opened;
    TMessageBoxFunc savedBox;
    TShellExecuteFunc savedShell;
    bool hadDay = false;
    int32_t savedDay = 0;
    bool ownApplication = false;
};

TEST(UpdateCheckHelpers, QueryIsEncodedByteByByte) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"3.0000", "3%2e0000"},
                 {"NA", "NA"},
                 {"a b&c=d", "a+b%26c%3dd"},
                 {"\xe9/\x01", "%e9%2f%01"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCheckURLEncode(c.in), c.out) << c.in;
    UpdateCheckState s;
    s.scriptServer = "http://127.0.0.1:9";
    EXPECT_EQ(BuildUpdateCheckURL(s, 8),
              "http://127.0.0.1:9/php/updatechecklite.php3?version=3%2e0000&configversion=NA&flags=8");
}

TEST(UpdateCheckHelpers, OnlyWebAddressesOpen) {
    struct {
        const char* address;
        bool ok;
    } cases[] = {{"http://www.nortavia.com/", true},
                 {"HTTPS://host/path?x=1", true},
                 {"https://", false},
                 {"ftp://host/", false},
                 {"file:///C:/Windows/win.ini", false},
                 {"C:\\Windows\\system32\\calc.exe", false},
                 {"javascript:alert(1)", false},
                 {"http://host/ -arg", false},
                 {"http://host/\"x\"", false},
                 {"http://host/\tx", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.ok) << c.address;
}

TEST(UpdateCheckHelpers, DueAfterFourteenDaysOrWhenTheDayLiesAhead) {
    const int32_t today = DayNumber();
    EXPECT_FALSE(IsUpdateCheckDue(today, today));
    EXPECT_FALSE(IsUpdateCheckDue(today - 13, today));
    EXPECT_TRUE(IsUpdateCheckDue(today - 14, today));
    EXPECT_TRUE(IsUpdateCheckDue(today + 1, today));
}

TEST(UpdateCheckHelpers, ProxySettingsFollowTheFlagWord) {
    NetworkConfigClass n;
    n.agent = "Agent X";
    n.strings[0] = "proxy.local";
    n.strings[1] = "3128";
    n.strings[2] = "user";
    n.strings[3] = "secret";
    THttpClient client(nullptr);
    n.networkFlags = 0x7FFE;
    ApplyNetworkConfig(&n, &client);
    EXPECT_EQ(client.Agent, "Agent X");
    EXPECT_EQ(client.Proxy, "");
    EXPECT_EQ(client.ProxyPort, "");
    n.networkFlags = 1;
    ApplyNetworkConfig(&n, &client);
    EXPECT_EQ(client.Proxy, "proxy.local");
    EXPECT_EQ(client.ProxyPort, "3128");
    EXPECT_EQ(client.ProxyUsername, "user");
    EXPECT_EQ(client.ProxyPassword, "secret");
}

TEST_F(UpdateCheckTest, LastCheckDayIsWrittenWhenMissingAndStoredOnRequest) {
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(ZelRegistryControl, true));
        if (reg.ValueExists("LastUpdateCheck"))
            reg.DeleteValue("LastUpdateCheck");
    }
    const int32_t today = DayNumber();
    UpdateCheck().lastCheckDay = today;
    EXPECT_EQ(LoadLastUpdateCheck(0), 0);
    EXPECT_EQ(LoadLastUpdateCheck(1), today);
    int32_t stored = 0;
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, today);

    WriteDay(today - 20);
    EXPECT_EQ(LoadLastUpdateCheck(1), today - 20);
    EXPECT_EQ(UpdateCheck().lastCheckDay, today - 20);
    EXPECT_EQ(StoreLastUpdateCheck(2), 1);
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, today - 20);
    EXPECT_EQ(StoreLastUpdateCheck(16), 1);
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, today);
}

TEST_F(UpdateCheckTest, NewerVersionAsksAndOpensTheDownloadOnYes) {
    WriteDay(DayNumber() - 30);
    questionAnswers = {IDYES};
    Check("newer");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Update Check Question");
    EXPECT_EQ(boxes[0].text, "Version 3.10 is available. Download it now?");
    EXPECT_EQ(boxes[0].flags, 0x10024u);
    EXPECT_EQ(boxes[1].caption, "Orvalent: Update Check Information Message");
    EXPECT_EQ(boxes[1].flags, 0x10040u);
    EXPECT_EQ(opened, std::vector<std::string>{"open https://www.nortavia.com/download/zel310.html"});
    int32_t stored = 0;
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, DayNumber());
    EXPECT_EQ(GetFileAttributesA(AnswerFile().c_str()), INVALID_FILE_ATTRIBUTES)
        << "the answer file is deleted";
}

TEST_F(UpdateCheckTest, NoSkipsTheAddressAfterTheQuestion) {
    questionAnswers = {IDNO};
    Check("newer");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Thank you for using ZEL Orvalent Lite.");
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, NoNewerVersionShowsTheServersNotice) {
    Check("current");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You are using the latest version.");
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, RequestCarriesTheQueryAndTheUpdateAgent) {
    Check("echo", UpdateCheckAlreadyAsked | UpdateCheckFromMenu);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "GET /php/updatechecklite.php3?version=3%2e0000&configversion=echo&flags=68 "
                             "HTTP/1.0|ZEL Orvalent Update Check");
}

TEST_F(UpdateCheckTest, AddressesThatAreNotWebAddressesNeverReachTheShell) {
    Check("hostile");
    EXPECT_EQ(opened, std::vector<std::string>{"open HTTP://www.nortavia.com/news.html"});
    ASSERT_EQ(boxes.size(), 4u); // one refusal for each bad address; the empty one is skipped
    for (const Box& b : boxes) {
        EXPECT_EQ(b.caption, "Orvalent: Update Check Error Message");
        EXPECT_EQ(b.flags, 0x10010u);
    }
    EXPECT_NE(boxes[0].text.find("calc.exe"), std::string::npos);
}

TEST_F(UpdateCheckTest, LowerCaseKeysAreHonouredAndOtherLinesIgnored) {
    Check("lower");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Update Check Error Message");
    EXPECT_EQ(boxes[0].text, "The server is being updated.");
}

TEST_F(UpdateCheckTest, EmptyAnswerShowsNothingAndStoresNoDay) {
    WriteDay(DayNumber() - 30);
    Check("empty");
    EXPECT_TRUE(boxes.empty());
    int32_t stored = 0;
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, DayNumber() - 30);
}

// The failure box names what happened. A server's status and the 404 given to a host that cannot
// be reached show their number; every other failure shows its own text and no number, so that
// nothing reads as the server's "Not Found".
TEST_F(UpdateCheckTest, EachFailureIsNamedInTheBox) {
    const std::string unknownHost = "http://" + std::string(70, 'a') + ".invalid"; // refused unasked
    const std::string missingFolder = std::string(UpdateCheck().tempFolder.getString()) + "\\no-such-folder";
    const struct {
        const char* name;
        const char* mode;
        std::string server;     // empty: the stand-in script
        int32_t timeLimitMs;    // 0: the default
        std::string tempFolder; // empty: the real one
        std::string start;
    } cases[] = {
        {"server error", "error", "", 0, "", "Failed: 500 Script failed\n"},
        {"not HTTP", "broken", "", 0, "", "Failed: The server's reply is not HTTP: "},
        {"refused", "current", "http://127.0.0.1:1", 0, "",
         "Failed: 404 Connection refused (Error #10061)\n"},
        {"unknown host", "current", unknownHost, 0, "", "Failed: 404 can't resolve hostname to IP address\n"},
        {"trickling server", "trickle", "", 500, "",
         "Failed: Request not done within its time limit of 500 ms\n"},
        {"answer file cannot be written", "current", "", 0, missingFolder,
         "Failed: Cannot create file " + missingFolder + ZelUpdateAnswerFile + "\n"},
    };
    const StrStore realFolder = UpdateCheck().tempFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDay(DayNumber() - 30);
        boxes.clear();
        if (!c.server.empty())
            UpdateCheck().scriptServer = c.server;
        if (c.timeLimitMs)
            UpdateCheck().timeLimitMs = c.timeLimitMs;
        if (!c.tempFolder.empty())
            UpdateCheck().tempFolder = c.tempFolder.c_str();
        const auto start = std::chrono::steady_clock::now();
        Check(c.mode);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        UpdateCheck().scriptServer = server;
        UpdateCheck().timeLimitMs = 60000;
        UpdateCheck().tempFolder = realFolder;
        EXPECT_LT(ms, 5000);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Orvalent: Update Check Failed");
        EXPECT_EQ(boxes[0].flags, 0x10010u);
        EXPECT_EQ(boxes[0].text.rfind(c.start, 0), 0u) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("proxy settings."), std::string::npos);
        int32_t stored = 0;
        ASSERT_TRUE(ReadDay(&stored));
        EXPECT_EQ(stored, DayNumber() - 30) << "a failed check stores no day";
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(UpdateCheckTest, SilentServerEndsInTheTimeOut) {
    UpdateCheck().timeoutMs = 1500;
    const auto start = std::chrono::steady_clock::now();
    Check("silent");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(ms, 8000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Update Check Failed");
    EXPECT_EQ(boxes[0].text.rfind("Failed: Request timed out after 1500 ms without progress\n", 0), 0u)
        << boxes[0].text;
}

// A server that sends without end is cut off once the answer is larger than any answer can be,
// and what it sent is not left on disk.
TEST_F(UpdateCheckTest, EndlessAnswerIsCutOffAndNotKept) {
    UpdateCheck().timeoutMs = 10000;
    WriteDay(DayNumber() - 30);
    const auto start = std::chrono::steady_clock::now();
    Check("flood");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(ms, 8000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Update Check Failed");
    EXPECT_EQ(boxes[0].text.rfind("Failed: the update server sent more than 64 KB", 0), 0u) << boxes[0].text;
    EXPECT_EQ(GetFileAttributesA(AnswerFile().c_str()), INVALID_FILE_ATTRIBUTES);
    int32_t stored = 0;
    ASSERT_TRUE(ReadDay(&stored));
    EXPECT_EQ(stored, DayNumber() - 30) << "a failed check stores no day";
}

// Runs inside the check's message pumping: tries a second check, then presses the progress
// window's Cancel button as a person would.
int secondCheckBoxes = -1;
bool runningInside = false;
bool progressShown = false;
std::vector<Box>* boxLog = nullptr;
void CALLBACK CancelFromTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    runningInside = IsUpdateCheckRunning();
    const size_t before = boxLog->size();
    RunUpdateCheck(nullptr, 0); // would ask first, were it allowed to start
    secondCheckBoxes = static_cast<int>(boxLog->size() - before);
    HWND form = FindWindowA(nullptr, "ZEL Orvalent: Checking for Updates");
    progressShown = form && IsWindowVisible(form);
    HWND button = form ? FindWindowExA(form, nullptr, nullptr, "Cancel") : nullptr;
    if (button)
        SendMessageA(button, BM_CLICK, 0, 0);
}

TEST_F(UpdateCheckTest, ASecondCheckCannotStartAndTheFirstCanBeCancelled) {
    UpdateCheck().timeoutMs = 10000;
    boxLog = &boxes;
    SetTimer(nullptr, 0, 300, CancelFromTimer);
    const auto start = std::chrono::steady_clock::now();
    Check("silent");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(secondCheckBoxes, 0);
    EXPECT_LT(ms, 8000);
    EXPECT_TRUE(boxes.empty()) << "a cancelled check reports no failure";
    EXPECT_FALSE(CancelUpdateCheck());
}

struct AnimationSeen {
    bool found = false;
    RECT bounds{};
    std::vector<std::vector<uint32_t>> frames;
};
AnimationSeen* animationSeen = nullptr;

// The control's pixels as shown on the display; a clip that plays shows different ones over time.
std::vector<uint32_t> CapturePixels(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    std::vector<uint32_t> pixels(static_cast<size_t>(r.right) * r.bottom);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    GetDIBits(memory, bitmap, 0, r.bottom, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return pixels;
}

void CALLBACK InspectAnimationFromTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND form = FindWindowA(nullptr, "ZEL Orvalent: Checking for Updates");
    HWND animation = form ? FindWindowExA(form, nullptr, "TAnimate", nullptr) : nullptr;
    if (animation && animationSeen) {
        animationSeen->found = true;
        GetWindowRect(animation, &animationSeen->bounds);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&animationSeen->bounds), 2);
        animationSeen->frames.push_back(CapturePixels(animation));
    }
    if (!animationSeen || animationSeen->frames.size() >= 6 || !animation) {
        KillTimer(nullptr, id);
        CancelUpdateCheck();
    }
}

// Whether this platform's shell carries the find-folder clip at all, asked of a bare control.
bool ShellHasFindFolderClip() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&icc);
    HWND probe = CreateWindowExA(0, ANIMATE_CLASSA, "", WS_POPUP, 0, 0, 80, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (!probe)
        return false;
    const bool opened =
        SendMessageA(probe, ACM_OPENA, reinterpret_cast<WPARAM>(GetModuleHandleA("shell32.dll")),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(150))) != 0;
    DestroyWindow(probe);
    return opened;
}

TEST_F(UpdateCheckTest, ProgressWindowShowsTheFindFolderAnimation) {
    UpdateCheck().timeoutMs = 10000;
    AnimationSeen seen;
    animationSeen = &seen;
    SetTimer(nullptr, 0, 150, InspectAnimationFromTimer);
    Check("silent");
    animationSeen = nullptr;
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.bounds.left, 16);
    EXPECT_EQ(seen.bounds.top, 0);
    EXPECT_EQ(seen.bounds.right - seen.bounds.left, 80);
    EXPECT_EQ(seen.bounds.bottom - seen.bounds.top, 50);
    const bool clip = ShellHasFindFolderClip();
    RecordProperty("find_folder_clip", clip ? "opened" : "missing");
    // Under Wine the clip opens and is drawn, but neither reports playing (ACM_ISPLAYING answers 0
    // even for a bare control just told to play) nor shows a changing picture, so only the drawing
    // is checked here.
    if (clip) {
        ASSERT_FALSE(seen.frames.empty());
        std::vector<uint32_t> colours = seen.frames.front();
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 1)
            << "the clip opened but nothing of it is drawn";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UpdateCheckTest, DeclinedPromptSendsNothing) {
    questionAnswers = {IDNO};
    UpdateCheck().timeoutMs = 30000;
    const auto start = std::chrono::steady_clock::now();
    Check("silent", UpdateCheckFromAbout);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(ms, 1000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Continue With The Update Check?");
}

} // namespace

namespace {

// The settings reader marks a check as due from the stored day.
class UpdateDueTest : public CoreTest {};

TEST_F(UpdateDueTest, SettingsReaderMarksTheCheckDue) {
    p = new prgclass();
    ASSERT_EQ(&UpdateCheck(), p->updateCheck) << "the running program's check belongs to its records";
    const int32_t today = DayNumber();
    struct {
        int32_t stored; // 0: no value stored
        int32_t due;
    } cases[] = {{0, 0}, {today - 13, 0}, {today - 14, 1}, {today + 1, 1}, {today, 0}};
    for (const auto& c : cases) {
        HKEY h;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ZelRegistryControl, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        if (c.stored)
            RegSetValueExA(h, "LastUpdateCheck", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.stored),
                           sizeof c.stored);
        else
            RegDeleteValueA(h, "LastUpdateCheck");
        RegCloseKey(h);
        UpdateCheck().lastCheckDay = today;
        p->vol->updateCheckDue = 0;
        ReadSettings();
        EXPECT_EQ(p->vol->updateCheckDue, c.due) << c.stored - today;
        if (!c.stored) {
            DWORD day = 0, size = sizeof day;
            EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, ZelRegistryControl, "LastUpdateCheck", RRF_RT_REG_DWORD,
                                   nullptr, &day, &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(static_cast<int32_t>(day), today) << "a first start writes today";
        }
    }
}

} // namespace

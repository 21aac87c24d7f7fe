#pragma once
// The real zel.exe whose saves are cut as a crash or a power cut cuts them, and started again on
// the page: shared by the files of the save's road.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "framework/core/HandleGuard.h"

namespace MainRoadSupport {

class SaveRoad : public MainRoad {
protected:
    // A page of twenty megabytes, so that a save of it lasts long enough to be killed from outside.
    static std::string LongPage() {
        std::string Old;
        while (Old.size() < (size_t(20) << 20))
            Old += kPage;
        return Old;
    }
    // Opens the page in the program with a viewer holding it, as another program that lets it be
    // read and written, so that a save writes the new text into the page itself.
    void OpenHeld(const fs::path& Page, const std::string& Text, TEditor& E, THandleGuard& Viewer) {
        E = OpenOn(Page, Text);
        ASSERT_NE(E.Main, nullptr) << Boxes();
        ASSERT_TRUE(E.Memo && E.Status);
        Viewer.Reset(CreateFileA(Page.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(Viewer.Valid());
    }
    // Changes the page open in E by a key, saves it with Ctrl+S, and kills the program once the
    // save's record shows Step, or once the save ended (a fast disk may end it before a look at
    // the record sees that step, or before the kill lands). False when neither came.
    bool SaveAndKillAt(const TEditor& E, const fs::path& Page, size_t NewSize, const std::string& Step) {
        TProcessDriver::PostChars(E.Memo, "x");
        if (!TProcessDriver::WaitUntil([&] { return Driver.StatusText(E.Status, 2) == "CHANGED"; }, 10000))
            return false;
        const std::string Record = Page.string() + ".~save";
        TProcessDriver::SendChord(E.Main, {VK_CONTROL, 'S'});
        // Looked at without pause, so that the kill lands while the save still writes.
        std::error_code Ec;
        bool Seen = false;
        for (const DWORD Start = GetTickCount(); !Seen && GetTickCount() - Start < 30000; Sleep(1))
            Seen = ReadFile(Record).find("step: " + Step + "\r\n") != std::string::npos ||
                   (!fs::exists(Record) && fs::file_size(Page, Ec) == NewSize);
        Driver.Kill();
        return Seen;
    }
    // Starts the program with Arguments, its saves made to stop at Step (a step's name as the save's
    // record gives it): once a save reaches it, the program sets Reached and waits there. Only this
    // start of the program stops so.
    bool StartStopping(const std::string& Arguments, const char* Step, THandleGuard& Reached) {
        const std::string Event = "ZelSaveStop" + std::to_string(GetCurrentProcessId());
        Reached.Reset(CreateEventA(nullptr, TRUE, FALSE, Event.c_str()));
        SetEnvironmentVariableA("ZEL_SAVE_STOP", Step);
        SetEnvironmentVariableA("ZEL_SAVE_STOP_EVENT", Event.c_str());
        const bool Started =
            Reached.Valid() && Driver.Start((Program / "zel.exe").string(), Arguments, Work.string());
        SetEnvironmentVariableA("ZEL_SAVE_STOP", nullptr);
        SetEnvironmentVariableA("ZEL_SAVE_STOP_EVENT", nullptr);
        return Started;
    }
    // Waits until the program's save stands at its stop, then kills the program by its process id
    // there, as a crash or a power cut would; false when the save never got there.
    bool KillAtStop(const THandleGuard& Reached) {
        HANDLE Both[2] = {Reached.Get(), Driver.Process()};
        const bool At = WaitForMultipleObjects(2, Both, FALSE, 60000) == WAIT_OBJECT_0;
        if (HANDLE Killer = OpenProcess(PROCESS_TERMINATE, FALSE, GetProcessId(Driver.Process()))) {
            TerminateProcess(Killer, 9);
            CloseHandle(Killer);
        }
        WaitForSingleObject(Driver.Process(), 30000);
        Driver.Kill();
        return At;
    }
    static bool IsBox(const std::string& Caption, const std::string& Class) {
        return Class == "#32770" && Caption.rfind("Orvalent:", 0) == 0;
    }
    // Clicks the button Id of a real box with the mouse once the box is shown and painted, again
    // if a click came too early for it; true once the box is gone.
    static bool ClickButton(HWND Box, int Id) {
        const HWND Button = GetDlgItem(Box, Id);
        for (int Try = 0; Button && Try < 3; ++Try) {
            TProcessDriver::WaitUntil(
                [&] { return IsWindowVisible(Box) && TProcessDriver::NothingToPaint(Box); }, 5000);
            RECT R{};
            GetWindowRect(Button, &R);
            // Near its first line, where no box of the editor stands.
            TProcessDriver::Click({R.left + 40, R.top + 12});
            if (TProcessDriver::WaitUntil([&] { return !IsWindow(Box); }, 5000))
                return true;
        }
        return false;
    }
    // Every file a box that reports what was done says is kept is there.
    static void ExpectNamedKeptFilesExist(const std::vector<std::string>& Told, const std::string& What) {
        for (const std::string& Text : Told)
            for (size_t At = Text.find("kept whole in \""); At != std::string::npos;
                 At = Text.find("kept whole in \"", At + 1)) {
                const size_t From = At + 15, To = Text.find('"', From);
                std::string Name = Text.substr(From, To - From);
                Name.erase(std::remove(Name.begin(), Name.end(), '\n'), Name.end());
                EXPECT_TRUE(fs::exists(Name)) << What << ": " << Text;
            }
    }
    // The program, on the page after the question, saves it: a key typed at its start and Ctrl+S
    // put exactly that on disk, and no side file of a save is left.
    void ExpectTheEditorSaves(const fs::path& Page, const std::string& What) {
        const HWND Main = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) {
                return Caption == "ZEL Orvalent Lite v3.00 - " + Page.string();
            },
            30000);
        ASSERT_NE(Main, nullptr) << What;
        const HWND Memo = TProcessDriver::LargestChild(Main, "THSMemo");
        const HWND Status = TProcessDriver::LargestChild(Main, "TStatusBar");
        ASSERT_TRUE(Memo && Status) << What;
        const std::string Before = ReadFile(Page);
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
        // A click into the page gives it the keys, wherever the closed box left them.
        RECT R{};
        GetWindowRect(Memo, &R);
        TProcessDriver::Click({R.left + (R.right - R.left) * 3 / 4, R.top + (R.bottom - R.top) * 3 / 4});
        TProcessDriver::WaitUntil([&] { return FocusOf(Main) == Memo; }, 5000);
        TProcessDriver::SendChord(Main, {VK_CONTROL, VK_HOME});
        TProcessDriver::SendText(Memo, L"s");
        if (!TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000)) {
            Screenshot(GetDesktopWindow(), ShotFolder() / "editor_saves_after_the_question_failed.png");
            FAIL() << What << ": the key typed did not reach the page";
        }
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] {
                std::error_code Ec;
                return fs::file_size(Page, Ec) == Before.size() + 1 && ReadFile(Page) == "s" + Before;
            },
            30000))
            << What << ": the editor cannot save the page; " << ReadFile(Page).size() << " bytes";
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) != "CHANGED"; }, 10000))
            << What;
        for (const char* Side : {".~save", ".~own", ".~old", ".~new", ".~bak"})
            EXPECT_FALSE(fs::exists(Page.string() + Side)) << What << ": " << Side;
    }
    // Starts the program on Page, its saves made to stop at Step, types a key into the page and saves
    // it with Ctrl+S, and kills the program by its process id once the save stands there; false,
    // with the failure said, where it never got there.
    bool CutTheEditorsSave(const fs::path& Page, const char* Step) {
        THandleGuard Reached;
        if (!StartStopping("\"" + Page.string() + "\"", Step, Reached)) {
            ADD_FAILURE() << "the program did not start";
            return false;
        }
        const HWND Main = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) {
                return Caption == "ZEL Orvalent Lite v3.00 - " + Page.string();
            },
            30000);
        const HWND Memo = Main ? TProcessDriver::LargestChild(Main, "THSMemo") : nullptr,
                   Status = Main ? TProcessDriver::LargestChild(Main, "TStatusBar") : nullptr;
        if (!Memo || !Status) {
            ADD_FAILURE() << "the program did not come up on " << Page << ": " << Boxes();
            Driver.Kill();
            return false;
        }
        TProcessDriver::PostChars(Memo, "x");
        if (!TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000)) {
            ADD_FAILURE() << "the key typed did not reach the page";
            Driver.Kill();
            return false;
        }
        TProcessDriver::SendChord(Main, {VK_CONTROL, 'S'});
        if (!KillAtStop(Reached)) {
            ADD_FAILURE() << "the save never reached \"" << Step << "\". " << Boxes();
            return false;
        }
        return true;
    }
    // Whether the save killed had ended: no record is left, or it says so.
    static bool SaveEnded(const fs::path& Page) {
        const std::string Record = Page.string() + ".~save";
        return !fs::exists(Record) || ReadFile(Record).find("step: ended\r\n") != std::string::npos;
    }
};

} // namespace MainRoadSupport

// The real zel.exe started with hostile names in its settings and on its command line, its
// inserter windows' places kept from one start to the next, and the pictures on the tabs of its
// results sheets, driven from outside.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "KeyInput.h"
#include "MainRoadFixture.h"
#include "framework/core/DiskFile.h"
#include "framework/core/tests/WineUnixSide.h"

namespace {

using namespace MainRoadSupport;

const std::string kOptionsKey = std::string(kRegistryKey) + "\\Editor\\Options";
const std::string kEngineGeneralKey = std::string(kRegistryKey) + "\\Validator DLL\\General";

class StartRoad : public EditorRoad {
protected:
    void SetUp() override {
        EditorRoad::SetUp();
        // Past the welcome question of a first start.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }
    void TearDown() override {
        EditorRoad::TearDown();
        // The names a test stored go with it.
        for (const char* Name : {"TagInserterConfigFilenameV30", "CSSInserterConfigFilenameV30"})
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kOptionsKey.c_str(), Name);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kEngineGeneralKey.c_str(), "DefaultConfigurationFileNameV30");
    }
    // Starts the program on the names of a command line, each quoted; true once it shows the last
    // one that is a page, with its editor, and takes the keys.
    bool StartWith(const std::vector<std::string>& Names, const fs::path& Shown) {
        std::string Line;
        for (const std::string& Name : Names)
            Line += (Line.empty() ? "\"" : " \"") + Name + "\"";
        if (!Driver.Start((Program / "zel.exe").string(), Line, Work.string()))
            return false;
        Main = Driver.WaitForTopWindow(
            [&](const std::string& Caption, const std::string&) {
                return Caption == "ZEL Orvalent Lite v3.00 - " + Shown.string();
            },
            30000);
        Memo = Main ? TProcessDriver::LargestChild(Main, "THSMemo") : nullptr;
        return Memo && InFront();
    }
    // The logged boxes whose lines hold both texts.
    std::vector<std::string> BoxesWith(const std::string& A, const std::string& B) {
        std::vector<std::string> Found;
        std::istringstream In(Boxes());
        for (std::string Line; std::getline(In, Line);)
            if (Line.find(A) != std::string::npos && Line.find(B) != std::string::npos)
                Found.push_back(Line);
        return Found;
    }
};

// Names that are no disk files, stored for the inserters and the validation configuration and given
// on the command line: devices in each form, a pipe another program serves, a FIFO and a folder. A
// read of any of them would wait for ever or read nothing. Each start reaches the main window, says
// of each name what it is, takes keys, saves and validates; the stored names give way to the
// installed files, which are stored in their place.
TEST_F(StartRoad, NamesOfDevicesPipesAndFoldersNeverHoldTheStartUp) {
    const std::string Pipe = "\\\\.\\pipe\\zel-start-road-" + std::to_string(GetCurrentProcessId());
    HANDLE Server = CreateNamedPipeA(Pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                     PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
    ASSERT_NE(Server, INVALID_HANDLE_VALUE);
    const TFifo Listener((Work / "listener").string());
    ASSERT_TRUE(Listener.Made);
    const std::string& Fifo = Listener.Name;
    const std::string Folder = Work.string();
    auto Why = [&](const std::string& Name) { return Name == Folder ? SNotAFileFolder : SNotAFileDevice; };
    const struct {
        std::string Tag, CSS, Configuration;
        std::vector<std::string> Given;
    } Starts[] = {
        // The stored name of the report; "CON" on a command line was refused as "Invalid handle".
        {"COM1", "\\\\.\\COM1", (Work / "nul.txt").string(), {"CON", "LPT1"}},
        {Pipe, Fifo, Fifo, {Pipe, Fifo}},
        {Folder, "\\\\.\\COM1", Folder, {Folder, "\\\\.\\COM1"}},
        {"LPT1", Pipe, "\\\\.\\COM1", {}},
    };
    const fs::path Page = Work / "page.html";
    const std::string Installed = (Program / "orvalenlite30.cfg").string();
    for (const auto& S : Starts) {
        SCOPED_TRACE(S.Tag + " / " + S.CSS);
        SetRegistryString(kOptionsKey.c_str(), "TagInserterConfigFilenameV30", S.Tag);
        SetRegistryString(kOptionsKey.c_str(), "CSSInserterConfigFilenameV30", S.CSS);
        SetRegistryString(kEngineGeneralKey.c_str(), "DefaultConfigurationFileNameV30", S.Configuration);
        fs::remove(BoxLog);
        WriteFile(Page, "<blink2>one</blink2>\r\n");
        std::vector<std::string> Names{Page.string()};
        Names.insert(Names.end(), S.Given.begin(), S.Given.end());
        ASSERT_TRUE(StartWith(Names, Page)) << Boxes();

        // Every name is told for what it is, once.
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] { return BoxesWith("Orvalent: Error Opening File", "Cannot open").size() == S.Given.size(); },
            10000))
            << Boxes();
        for (const char* Reason : {SNotAFileDevice, SNotAFileFolder})
            EXPECT_EQ(BoxesWith("Orvalent: Error Opening File", std::string(": ") + Reason + ".").size(),
                      size_t(std::count_if(S.Given.begin(), S.Given.end(),
                                           [&](const std::string& Name) { return Why(Name) == Reason; })))
                << Boxes();
        for (const auto& [Inserter, Name] : {std::pair{"Tag", S.Tag}, std::pair{"CSS", S.CSS}})
            EXPECT_EQ(
                BoxesWith(std::string("The ") + Inserter + " Inserter's configuration file \"" + Name + "\"",
                          std::string("cannot be used: ") + Why(Name) + ".")
                    .size(),
                1u)
                << Boxes();
        EXPECT_EQ(BoxesWith("Orvalent: Configuration File Not Used",
                            "\"" + S.Configuration + "\" cannot be used: " + Why(S.Configuration) +
                                ". The installed configuration \"" + Installed + "\" is loaded instead.")
                      .size(),
                  1u)
            << Boxes();

        // The editor takes keys, saves, and validates against the installed configuration.
        ASSERT_TRUE(SendKeys({{VK_END, kmCtrl}}) && SendText(" two"));
        EXPECT_EQ(SaveAndRead(Page, "<blink2>one</blink2> two\r\n"), "<blink2>one</blink2> two\r\n");
        // Through the input queue, behind the release of Ctrl+S: a key posted past it would find Ctrl
        // still down and be taken for Ctrl+F6.
        ASSERT_TRUE(SendKeys({{VK_F6}}));
        const HWND Messages = ChosenMessages();
        ASSERT_NE(Messages, nullptr) << Boxes();
        std::vector<std::string> Kinds;
        for (int Row = 0; Row < Driver.ListCount(Messages); ++Row)
            Kinds.push_back(Driver.ListText(Messages, Row, 0));
        EXPECT_NE(std::find(Kinds.begin(), Kinds.end(), "Error"), Kinds.end())
            << "no error for the unknown tag: " << ::testing::PrintToString(Kinds);
        EXPECT_TRUE(BoxesWith("Orvalent: Error Opening Configuration File", "").empty()) << Boxes();
        ASSERT_TRUE(CloseProgram(Main)) << Boxes();
        EXPECT_EQ(RegistryString(kEngineGeneralKey, "DefaultConfigurationFileNameV30"), Installed);
        EXPECT_EQ(RegistryString(kOptionsKey, "TagInserterConfigFilenameV30"),
                  (Program / "taginsertercfg.txt").string());
        EXPECT_EQ(RegistryString(kOptionsKey, "CSSInserterConfigFilenameV30"),
                  (Program / "cssinsertercfg.txt").string());
    }
    CloseHandle(Server);
}

// A Tag Inserter the user drags elsewhere comes back there at the next start.
TEST_F(StartRoad, AnInserterComesBackWhereTheUserLeftIt) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    auto Inserter = [&] {
        return Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "Tag Inserter"; }, 10000);
    };
    ASSERT_TRUE(StartWith({Page.string()}, Page)) << Boxes();
    HWND Tool = Inserter();
    ASSERT_NE(Tool, nullptr);
    RECT Before, Moved;
    GetWindowRect(Tool, &Before);
    const POINT Grip = FramePoint(Tool, HTCAPTION);
    ASSERT_GE(Grip.x, 0);
    TProcessDriver::Drag(Grip, POINT{Grip.x + 150, Grip.y + 120});
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            GetWindowRect(Tool, &Moved);
            return Moved.left == Before.left + 150 && Moved.top == Before.top + 120;
        },
        5000))
        << "moved to " << Moved.left << "," << Moved.top << " from " << Before.left << "," << Before.top;
    ASSERT_TRUE(CloseProgram(Main)) << Boxes();
    EXPECT_EQ(RegistryWord(LayoutKey(), "TagInserterLeft"), static_cast<DWORD>(Moved.left));
    EXPECT_EQ(RegistryWord(LayoutKey(), "TagInserterTop"), static_cast<DWORD>(Moved.top));

    ASSERT_TRUE(StartWith({Page.string()}, Page)) << Boxes();
    Tool = Inserter();
    ASSERT_NE(Tool, nullptr);
    RECT Again;
    GetWindowRect(Tool, &Again);
    EXPECT_TRUE(EqualRect(&Again, &Moved))
        << "came back at " << Again.left << "," << Again.top << " " << Again.right - Again.left << " wide";
}

// After F6 the Messages tab shows the picture of the gravest kind of message listed: the error's
// for a page with errors, and for a clean page that of its note; a page not validated has nothing
// to report. Each is pictured.
TEST_F(StartRoad, TheMessagesTabShowsTheGravestKindListed) {
    const fs::path Clean = Work / "clean.html";
    WriteFile(Clean, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
                     "<html>\r\n<head><title>Clean</title></head>\r\n<body>\r\n<p>Nothing to say.</p>\r\n"
                     "</body>\r\n</html>\r\n");
    const fs::path Page = Work / "page.html";
    WriteFile(Page, kPage);
    ASSERT_TRUE(StartWith({Clean.string(), Page.string()}, Page)) << Boxes();
    ToolsAside(1000);
    HWND Pages = nullptr;
    // Validates the shown page; the picture its listed kinds call for (4: nothing to report).
    auto Validate = [&] {
        TProcessDriver::PostKey(Memo, VK_F6);
        HWND List = ChosenMessages();
        EXPECT_NE(List, nullptr) << Boxes();
        const char* const Kinds[] = {"Error", "Warning", "Message", "Comment"};
        int Wanted = 4;
        for (int Row = 0; List && Row < Driver.ListCount(List); ++Row)
            for (int K = 0; K < Wanted; ++K)
                if (Driver.ListText(List, Row, 0) == Kinds[K])
                    Wanted = K;
        if (List && !Pages)
            Pages = PagesHolding(Main, List);
        return Wanted;
    };
    // The picture the Messages tab shows once all is painted, kept for people to look at.
    auto TabPicture = [&](const char* Shot) {
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 5000);
        Screenshot(Pages, ShotFolder() / Shot);
        return Driver.TabImage(Pages, Driver.TabIndex(Pages, "Messages"));
    };
    EXPECT_EQ(Validate(), 0) << "the page has errors";
    ASSERT_NE(Pages, nullptr);
    EXPECT_EQ(TabPicture("results_tab_errors.png"), 0);

    HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
    TProcessDriver::TabSelect(Tabs, Driver.TabIndex(Tabs, "clean.html"));
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return TProcessDriver::Caption(Main) == "ZEL Orvalent Lite v3.00 - " + Clean.string(); },
        10000));
    EXPECT_EQ(TabPicture("results_tab_not_validated.png"), 4);
    const int CleanWanted = Validate();
    EXPECT_GT(CleanWanted, 1) << "no error or warning on the clean page";
    EXPECT_EQ(TabPicture("results_tab_clean.png"), CleanWanted);
}

// With a damaged configuration F6 shows the engine's one true box, that it cannot validate without
// tag names, and no second box asking the user to report a bug; the editor goes on taking keys.
TEST_F(StartRoad, F6WithADamagedConfigurationShowsTheOneTrueBox) {
    WriteFile(Program / "orvalenlite30.cfg", "not a configuration\r\n");
    const fs::path Page = Work / "page.html";
    WriteFile(Page, "<p>one</p>\r\n");
    ASSERT_TRUE(StartWith({Page.string()}, Page)) << Boxes();
    ASSERT_TRUE(SendKeys({{VK_F6}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] { return !BoxesWith("Orvalent: Cannot Validate", "Is a valid configuration loaded?").empty(); },
        10000))
        << Boxes();
    // Keys after F6 are taken once its boxes are done: the saved text shows that they were.
    ASSERT_TRUE(SendKeys({{VK_END, kmCtrl}}) && SendText("two"));
    EXPECT_EQ(SaveAndRead(Page, "<p>one</p>two\r\n"), "<p>one</p>two\r\n");
    EXPECT_EQ(BoxesWith("Orvalent: Cannot Validate", "").size(), 1u) << Boxes();
    EXPECT_EQ(Boxes().find("ZELRunJob()"), std::string::npos) << Boxes();
    EXPECT_EQ(Boxes().find("Please contact"), std::string::npos) << Boxes();
}

// The libraries loaded in a process, by their file names in lower case.
std::vector<std::string> LoadedModules(HANDLE Process) {
    std::vector<HMODULE> Modules(1024);
    DWORD Needed = 0;
    std::vector<std::string> Names;
    if (!K32EnumProcessModules(Process, Modules.data(), DWORD(Modules.size() * sizeof(HMODULE)), &Needed))
        return Names;
    Modules.resize(std::min<size_t>(Modules.size(), Needed / sizeof(HMODULE)));
    for (HMODULE M : Modules) {
        char Name[MAX_PATH] = {};
        if (K32GetModuleBaseNameA(Process, M, Name, MAX_PATH)) {
            std::string N = Name;
            std::transform(N.begin(), N.end(), N.begin(),
                           [](unsigned char C) { return char(std::tolower(C)); });
            Names.push_back(N);
        }
    }
    return Names;
}

// The start loads the engine but neither the dialog library nor the print spooler it brings: they
// come with the first dialog, and a start that loads them waits a tenth of a second longer. The
// automation library comes with the first value made for a control.
TEST_F(StartRoad, TheStartLoadsNoDialogLibrary) {
    const fs::path Page = Work / "page.html";
    WriteFile(Page, "<p>one</p>\r\n");
    ASSERT_TRUE(StartWith({Page.string()}, Page)) << Boxes();
    const std::vector<std::string> Loaded = LoadedModules(Driver.Process());
    auto Has = [&](const char* Name) {
        return std::find(Loaded.begin(), Loaded.end(), Name) != Loaded.end();
    };
    ASSERT_TRUE(Has("zel.exe") && Has("user32.dll") && Has("zelvalidatorlitev30.dll")) << Loaded.size();
    EXPECT_FALSE(Has("comdlg32.dll"));
    EXPECT_FALSE(Has("winspool.drv"));
    EXPECT_FALSE(Has("oleaut32.dll"));
}

} // namespace

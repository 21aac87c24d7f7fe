// Saving and opening through the real program, driven from outside: a save onto a nearly full disk,
// and pages whose names the program cannot use, named on its command line.
#include "editor/mainwindow/tests/MainRoadFixture.h"
#include "tools/tests/SmallDisk.h"

#include <algorithm>

using namespace MainRoadSupport;

namespace {

class SaveRoad : public MainRoad {};

// A disk with room for one copy of the page but not for the page's growth: Ctrl+S leaves the page
// as it was, the box says the disk is full, and the document stays changed; with room for the
// growth too, the same save goes through. A save needs room for one copy of the page, not two.
class SaveRoadOnASmallDisk : public MainRoad {};

TEST_F(SaveRoadOnASmallDisk, AFullDiskLeavesThePageAsItWasAndRoomForOneCopyIsEnough) {
    std::string Why;
    std::string Disk = SmallDisk::Folder(Why);
    if (Disk.empty())
        GTEST_SKIP() << Why;
    std::replace(Disk.begin(), Disk.end(), '/', '\\');
    const fs::path Page = Disk + "\\page.html", Filler = Disk + "\\filler";
    std::string Original;
    for (int I = 0; Original.size() < 204799; ++I)
        Original += "<p>Paragraph " + std::to_string(I) + " of a long page.</p>\r\n";
    Original.resize(204799);
    WriteFile(Page, Original);
    ASSERT_TRUE(SmallDisk::LeaveFree(Disk, Filler.string(), 50 * SmallDisk::kPage));
    const TEditor E = OpenOn(Page, Original);
    ASSERT_NE(E.Main, nullptr) << Boxes();
    ASSERT_TRUE(E.Memo && E.Status && E.Tabs);
    TProcessDriver::SendText(E.Memo, L"abc");
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'S');
    const std::string Failed =
        "Orvalent: Error\tError saving \"page.html\". Check the path, filename, and disk "
        "access rights. Could not write the new text into \"" +
        Page.string() + "\": the disk is full. The file was left as it was.";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Boxes().find(Failed) != std::string::npos; }, 10000))
        << Boxes();
    EXPECT_TRUE(ReadFile(Page) == Original) << ReadFile(Page).size() << " bytes";
    EXPECT_EQ(Driver.StatusText(E.Status, 2), "CHANGED");
    EXPECT_EQ(Driver.TabText(E.Tabs, 0), "page.html**");
    const std::string Log = Boxes();
    EXPECT_EQ(Log.find("Reload?"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("has changed on disk"), std::string::npos) << Log;
    Screenshot(E.Main, ShotFolder() / "main_road_disk_full.png");

    // Room for the growth as well: the same save goes through.
    const size_t Smaller = size_t(fs::file_size(Filler) - SmallDisk::kPage);
    std::ofstream(Filler, std::ios::binary | std::ios::trunc) << std::string(Smaller, 'f');
    PostMessageA(E.Main, WM_ACTIVATEAPP, TRUE, 0);
    TProcessDriver::SendChord(E.Main, VK_CONTROL, 'S');
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "abc" + Original; }, 10000))
        << Boxes();
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabText(E.Tabs, 0) == "page.html"; }, 10000));
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Disk, Ec))
        EXPECT_EQ(Entry.path().string().find(".~"), std::string::npos) << Entry.path();
    Driver.Kill();
    fs::remove(Filler);
    fs::remove(Page);
}

// A page named on the command line whose name holds characters the code page lacks (the program
// receives them as '?'), or whose path is longer than the program can use: the box says so.
TEST_F(SaveRoad, NamesOnTheCommandLineTheProgramCannotUseAreToldAsSuch) {
    std::string Long = Work.string();
    while (Long.size() < 370)
        Long += "\\a_folder_with_a_long_name";
    Long += "\\page.html";
    const struct {
        std::string Name, Said;
    } Cases[] = {
        {(Work / "???.html").string(),
         "Orvalent: Error Opening File\tCannot open \"" + (Work / "???.html").string() +
             "\": the name holds characters this program cannot use (they show as "
             "question marks). Rename the file to open it."},
        {Long, "Orvalent: Error Opening File\tCannot open \"" + Long +
                   "\": the path is longer than this program can use (259 characters). Move the file to a "
                   "shorter path to open it."},
    };
    for (const auto& C : Cases) {
        fs::remove(BoxLog);
        ASSERT_TRUE(Driver.Start((Program / "zel.exe").string(), "\"" + C.Name + "\"", Work.string()));
        EXPECT_TRUE(
            TProcessDriver::WaitUntil([&] { return Boxes().find(C.Said) != std::string::npos; }, 30000))
            << Boxes();
        Driver.Kill();
    }
}

} // namespace

#include "framework/core/DiskFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "TempFolder.h"
#include "WineUnixSide.h"
#include "framework/core/SafeSave.h"
#include "framework/core/Streams.h"

namespace {

// Names a user, a stored setting or a configuration line may give, and whether the name alone
// shows a device or a pipe.
TEST(DiskFileTest, DeviceNamesAreKnownByTheirNameAlone) {
    const struct {
        const char* name;
        bool device;
    } cases[] = {
        {"COM1", true},
        {"com9.txt", true},
        {"LPT1:", true},
        {"CON", true},
        {"conin$", true},
        {"PRN.log", true},
        {"AUX", true},
        {"C:\\work\\nul.txt", true},
        {"work/NUL", true},
        {"nul .txt", true},
        {"C:nul", true},
        {"COM\xB9", true},
        {"\\\\.\\COM1", true},
        {"//./pipe/listener", true},
        {"\\\\.\\pipe\\x", true},
        {"\\\\.\\C:", true},
        {"\\\\.\\PhysicalDrive0", true},
        {"\\\\?\\GLOBALROOT\\Device\\Null", true},
        {"\\\\server\\pipe\\x", true},
        {"\\\\server\\MailSlot\\x", true},
        {"\\\\.\\C:\\work\\nul.txt", true},
        {"\\\\.\\C:\\work\\page.html", false},
        {"\\\\?\\C:\\work\\nul.txt", false},
        {"\\\\?\\UNC\\server\\share\\page.html", false},
        {"\\\\server\\share\\page.html", false},
        {"\\\\server\\pipes\\page.html", false},
        {"C:\\nul\\page.html", false},
        {"console.txt", false},
        {"COM10", false},
        {"LPT", false},
        {"nully.txt", false},
        {"page.html", false},
        {"", false},
        {"C:\\work\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceNameReason(c.name), c.device ? SNotAFileDevice : "") << c.name;
}

// Opening refuses what is not a disk file, whatever its name: a device, a folder, and (where the
// file system has them) a FIFO, which the name does not show. A disk file opens; a missing one
// fails as the platform says, without a reason of its own.
TEST(DiskFileTest, OnlyDiskFilesOpen) {
    TempFolder folder;
    const std::string file = folder.File("page.html");
    {
        TFileStream out(file, fmCreate);
        out.WriteString("<p>x</p>");
    }
    const TFifo fifo(folder.File("listener"));
    const struct {
        std::string name;
        const char* refusal;
    } cases[] = {
        {file, ""},
        {folder.Path(), SNotAFileFolder},
        {"NUL", SNotAFileDevice},
        {folder.File("com1.html"), SNotAFileDevice},
        {"\\\\.\\pipe\\zel-no-such-pipe", SNotAFileDevice},
        {folder.File("missing.html"), ""},
        {fifo.Made ? fifo.Name : "NUL", SNotAFileDevice},
    };
    for (const auto& c : cases) {
        std::string refusal = "left";
        HANDLE h = OpenDiskFile(c.name, GENERIC_READ, FILE_SHARE_READ, 0, refusal);
        const bool opened = h != INVALID_HANDLE_VALUE;
        if (opened)
            CloseHandle(h);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(opened, c.name == file) << c.name;
        if (!refusal.empty()) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FILE_TYPE)) << c.name;
        }
        EXPECT_EQ(NotADiskFileReason(c.name), c.refusal) << c.name;
        FILE* stream = OpenDiskFileStream(c.name, refusal);
        EXPECT_EQ(stream != nullptr, c.name == file) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        if (stream)
            std::fclose(stream);
    }
    EXPECT_TRUE(fifo.Made) << "no FIFO could be made here";
}

// The framework's file streams open only disk files, for reading and for writing, and say why.
TEST(DiskFileTest, FileStreamsRefuseDevicesAndFoldersAndSaySo) {
    TempFolder folder;
    const struct {
        std::string name;
        uint16_t mode;
        const char* why;
    } cases[] = {
        {"\\\\.\\COM1", fmOpenRead | fmShareDenyWrite, SNotAFileDevice},
        {folder.File("nul.txt"), fmOpenReadWrite, SNotAFileDevice},
        {folder.File("con"), fmCreate, SNotAFileDevice},
        {folder.Path(), fmOpenRead, SNotAFileFolder},
    };
    for (const auto& c : cases) {
        try {
            TFileStream s(c.name, c.mode);
            ADD_FAILURE() << c.name << " opened";
        } catch (const EFileStreamError& e) {
            EXPECT_EQ(e.Message(), Format(c.mode == fmCreate ? SFCreateError : SFOpenError, c.name.c_str()) +
                                       ": " + c.why);
        }
    }
}

// The one file writer refuses a device, a pipe or a FIFO, named for the file or for its backup,
// before it opens or makes anything: the failure says what the name is, the page and its folder
// stay as they were. ("con.html" was once taken for a save cut off, since its side files' names
// are devices too.)
TEST(DiskFileTest, SavesRefuseDevicesAndPipesBeforeTouchingAnything) {
    TempFolder folder;
    const std::string page = folder.File("page.html");
    {
        TFileStream out(page, fmCreate);
        out.WriteString("<p>old</p>");
    }
    const TFifo fifo(folder.File("listener.html"));
    ASSERT_TRUE(fifo.Made);
    const std::string device = "It names a device, not a file.";
    const struct {
        std::string name, backup, text;
    } cases[] = {
        {"NUL", "", device},
        {folder.File("nul.txt"), "", device},
        {folder.File("con.html"), "", device},
        {"\\\\.\\COM1", "", device},
        {"\\\\.\\pipe\\zel-no-such-pipe", "", device},
        {fifo.Name, folder.File("listener.bak"), device},
        {page, "\\\\.\\COM1",
         "The backup's name \"\\\\.\\COM1\" cannot be used: it names a device, not a file."},
    };
    for (const auto& c : cases) {
        TSaveFailure failure;
        EXPECT_EQ(SaveFileSafely(c.name, "<p>new</p>", c.backup, failure, TEarlierSave::KeepNewest),
                  TSaveOutcome::Failed)
            << c.name;
        EXPECT_EQ(failure.Text(), c.text) << c.name;
        EXPECT_EQ(failure.File, c.backup == "\\\\.\\COM1" ? c.backup : c.name);
        EXPECT_EQ(TFileStream(page, fmOpenRead).ReadRemaining(), "<p>old</p>") << c.name;
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"listener.html", "page.html"}));
}

} // namespace

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "controls/foundation/FileSystem.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextLoading.h"
#include "controls/textmodel/tests/SourceTestUtil.h"
#include "framework/core/SafeSave.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/core/tests/WineUnixSide.h"
#include "tools/tests/SmallDisk.h"

namespace {
class TempDir : public ::testing::Test {
protected:
    TempFolder Folder;
    const std::string dir = Folder.Path();
    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    static void Write(const std::string& path, const std::string& data) {
        std::ofstream f(path, std::ios::binary);
        f << data;
    }
    static std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The names in the test's folder, or in another.
    std::vector<std::string> Files(const std::string& in = {}) const {
        return TempFolder::NamesIn(in.empty() ? dir : in);
    }
};

} // namespace

using FileTest = TempDir;
using SmallDiskFileTest = TempDir;

TEST_F(FileTest, LoadAndSaveAreByteExact) {
    const std::string cases[] = {
        "a\r\nb\r\n",
        "a\nb\n",
        "a\rb\r",
        "a\r\nb\nc\rd\r\n",
        "a\nb\nc\r\nd",
        "no final end",
        "\ttab\t  \r\ntrailing   \r\n\t",
        "",
        "\r\n",
        "a\r\n\r\n",
        "\n\n\r",
        "x\r\n\ty\r\n  \r\n",
        // Control bytes other than the line ends and bytes above 127 belong to their line.
        std::string("nul\0in\0line\r\n\v\f\x01\x1F\r\n\x85\xA0\xFF\n\x0D", 24),
        "\r\r\n\n\r",
        // A very long line with a tab in its middle.
        std::string(300000, 'w') + "\t" + std::string(70000, 'v') + "\r\nlast",
    };
    for (const auto& data : cases) {
        const std::string file = Path("exact.txt");
        Write(file, data);
        TMemoSource s;
        s.KeepTrailingBlanks = true;
        s.SetOptions(s.Options() | soUseTabCharacter);
        s.LoadFromFile(file);
        EXPECT_FALSE(s.LoadAltered());
        EXPECT_FALSE(s.Modified());
        s.SaveToFile(file);
        EXPECT_EQ(Read(file), data) << testing::PrintToString(data);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"exact.txt"});
}

// A save hands the file writer the text a piece at a time; a text of several pieces, in every form
// a file can have, comes back byte for byte, and the whole-text form agrees with the file.
TEST_F(FileTest, ALargeTextSavesByteExactInEveryForm) {
    std::string latin; // code-page characters: "\xE9" is e acute
    for (int i = 0; latin.size() < 2600000; ++i)
        latin += "line " + std::to_string(i) + (i % 7 ? " caf\xE9 <p>text</p>\r\n" : " tail\n");
    latin += "last line";
    std::string utf8, greek, le, be;
    for (char c : latin) {
        if (c == '\xE9') {
            utf8 += "\xC3\xA9";
            greek += "\xCE\xA9"; // capital omega, which the code page lacks
        } else {
            utf8 += c;
            greek += c;
        }
        // Every character here is below U+0100: its code is its code-page byte.
        le += c;
        le += '\0';
        be += '\0';
        be += c;
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"code page", latin},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-8 held as UTF-8", greek},
        {"UTF-16 little-endian", "\xFF\xFE" + le},
        {"UTF-16 big-endian", "\xFE\xFF" + be},
    };
    for (const auto& c : cases) {
        const std::string file = Path("large.txt");
        Write(file, c.bytes);
        TMemoSource s;
        s.KeepTrailingBlanks = true;
        s.SetOptions(s.Options() | soUseTabCharacter);
        s.LoadFromFile(file);
        EXPECT_EQ(s.SaveToFileData(), c.bytes) << c.name;
        // Made a piece at a time, as copies of the text are written: the same bytes, and no piece
        // holds the whole text.
        std::string joined;
        size_t pieces = 0, largest = 0;
        EXPECT_TRUE(s.PutFileData([&](const char* data, size_t size) {
            joined.append(data, size);
            ++pieces;
            largest = std::max(largest, size);
            return true;
        }));
        EXPECT_TRUE(joined == c.bytes) << c.name;
        EXPECT_GT(pieces, 2u) << c.name;
        EXPECT_LT(largest, c.bytes.size() / 2) << c.name;
        s.SaveToFile(file);
        EXPECT_TRUE(Read(file) == c.bytes) << c.name;
        // Lines left out of a save are left out of every piece.
        s.SetOptions(s.Options() | soExcludeReadOnlyLines);
        for (int32_t line : {0, 5, 60000, s.GetStrCount() - 1})
            s.Strings().Item(line)->Set(isReadOnly, true);
        s.SaveToFile(file);
        EXPECT_TRUE(Read(file) == s.SaveToFileData()) << c.name;
        EXPECT_LT(Read(file).size(), c.bytes.size()) << c.name;
    }
}

TEST_F(FileTest, LoadSplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* data;
        const char* lines;
    } cases[] = {{"a\r\nb\r\n", "a|b"}, {"a\rb", "a|b"}, {"a\n\nb", "a||b"}, {"a\r\rb\n", "a||b"}};
    for (const auto& c : cases) {
        TMemoSource s;
        s.LoadFromString(c.data);
        EXPECT_EQ(Text(s), c.lines);
    }
}

// Tabs are expanded first, then the line's trailing blanks go, also where a tab made them.
TEST_F(FileTest, ConvertingLoadExpandsTabsThenDropsTrailingBlanks) {
    struct Case {
        const char* data;
        const char* lines;
    } cases[] = {
        {"a\t\r\nb", "a|b"},
        {"\t\t", ""},
        {"x \t y\t \r\n", "x        y"},
        {"1234567\t8\rz \n", "1234567 8|z"},
        {"a\t\t b\n \t", "a                b|"},
    };
    for (const auto& c : cases) {
        TMemoSource s;
        s.LoadFromString(c.data);
        EXPECT_EQ(Text(s), c.lines) << testing::PrintToString(std::string(c.data));
        EXPECT_TRUE(s.LoadAltered());
    }
}

TEST_F(FileTest, ConvertingLoadSaysSo) {
    TMemoSource s; // tabs become blanks, trailing blanks go
    s.LoadFromString("ab\tc  \r\n\tx\r\ny");
    EXPECT_EQ(Text(s), "ab      c|        x|y");
    EXPECT_TRUE(s.LoadAltered());
    EXPECT_FALSE(s.Modified());
    s.LoadFromString("plain\r\ntext");
    EXPECT_FALSE(s.LoadAltered());
    EXPECT_FALSE(s.Modified());
}

TEST_F(FileTest, AFormatChosenBeforeLoadingIsKept) {
    struct Case {
        bool choose;
        const char* data;
        const char* saved;
    } cases[] = {
        {false, "a\nb\n", "a\nb\n"},                // detected from the file
        {true, "a\nb\n", "a\r\nb\r\n"},             // the caller's ofWindows stays
        {true, "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"}, // mixed ends all follow the choice
    };
    for (const auto& c : cases) {
        TMemoSource s;
        if (c.choose)
            s.SetOutFormat(ofWindows);
        s.LoadFromString(c.data);
        EXPECT_EQ(s.OutFormat(), c.choose ? ofWindows : ofUnix) << c.data;
        EXPECT_EQ(s.SaveToString(), c.saved) << c.data;
        EXPECT_FALSE(s.Modified());
    }
}

TEST_F(FileTest, SavedLineEndsFollowTheFormat) {
    struct Case {
        TOutFormatType format;
        bool exclude;
        const char* bytes;
    } cases[] = {
        {ofWindows, false, "a\r\nb\r\nc"},
        {ofUnix, false, "a\nb\nc\n"},
        {ofMac, false, "a\rb\rc\r"},
        {ofWindows, true, "a\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        TMemoSource s;
        s.LoadFromStrings({"a", "b", "c"});
        s.SetOutFormat(c.format);
        s.SetLineReadOnly(1, true);
        if (c.exclude)
            s.SetOptions(s.Options() | soExcludeReadOnlyLines);
        EXPECT_EQ(s.SaveToString(), c.bytes);
    }
}

TEST_F(FileTest, ChoosingAFormatRewritesMixedLineEndsAndStreamsAgree) {
    TMemoSource s;
    s.LoadFromString("a\r\nb\nc\r\n");
    EXPECT_EQ(s.SaveToString(), "a\r\nb\nc\r\n");
    s.SetOutFormat(ofUnix);
    EXPECT_EQ(s.SaveToString(), "a\nb\nc\n");
    TMemoryStream stream;
    s.Lines().SaveToStream(stream);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadRemaining(), "a\nb\nc\n");
    stream.SetPosition(0);
    TMemoSource t;
    t.LoadFromStream(stream);
    EXPECT_EQ(Text(t), "a|b|c");
}

TEST_F(FileTest, LoadSendsTextThenModifiedNotification) {
    TMemoSource s;
    s.LoadFromString("old");
    s.Insert("x");
    ASSERT_TRUE(s.Modified());
    NotificationLog log;
    log.Attach(s);
    s.LoadFromString("one\r\ntwo");
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].state & kFullUpdateState, kFullUpdateState);
    EXPECT_TRUE(log.entries[0].state & msCountChanged);
    EXPECT_TRUE(log.entries[1].state & msModifiedChanged);
    EXPECT_FALSE(s.Modified());
    EXPECT_FALSE(s.UndoAvailable());
}

// A disk that fills up while the save writes (the copy of the previous text, or the new text)
// leaves the file as it was and no copy beside it, and the message says the disk is full.
TEST_F(FileTest, FailedWriteLeavesTheOriginalAndNoTemporaryFile) {
    const std::string original = "original text\r\n";
    for (bool backups : {false, true}) {
        for (int64_t byte : {int64_t(0), int64_t(original.size() / 2), int64_t(original.size() + 10)}) {
            const std::string file = Path("doc.htm");
            Write(file, original);
            TMemoSource s;
            if (backups)
                s.SetOptions(s.Options() | soCreateBackups);
            s.LoadFromStrings({"new text that is longer than the original one"});
            TSaveSeam seam;
            seam.BytesLeft = byte;
            TSaveSeamScope scope(seam);
            try {
                s.SaveToFile(file);
                ADD_FAILURE() << "no error";
            } catch (const EMemoSourceError& e) {
                EXPECT_NE(std::string(e.what()).find(": the disk is full."), std::string::npos) << e.what();
            }
            EXPECT_EQ(Read(file), original) << byte;
            EXPECT_EQ(Files(), std::vector<std::string>{"doc.htm"}) << backups << " " << byte;
        }
    }
}

TEST_F(FileTest, BackupKeepsThePreviousText) {
    const std::string file = Path("x.htm");
    Write(file, "version 1");
    TMemoSource s;
    s.SetOptions(s.Options() | soCreateBackups);
    s.LoadFromStrings({"version 2"});
    s.SaveToFile(file);
    EXPECT_EQ(Read(file), "version 2");
    EXPECT_EQ(Read(Path("x.~ht")), "version 1");
    s.OnGetBackupName = [](TCustomMemoSource&, const std::string& name, std::string& bak) {
        bak = name + ".old";
    };
    s.LoadFromStrings({"version 3"});
    s.SaveToFile(file);
    EXPECT_EQ(Read(Path("x.htm.old")), "version 2");
    EXPECT_EQ(Files(), (std::vector<std::string>{"x.htm", "x.htm.old", "x.~ht"}));
}

// A save whose earlier save ended but could not remove its copy of the previous text finds, under
// that copy's name, a file of the user's own holding that text: the settling before the save keeps
// it whole under a name of its own, and the save says where, though it saves.
TEST_F(FileTest, AFileTheSettlingKeptIsNamedBySaveThatSaves) {
    const std::string file = Path("k.htm"), old = SaveSideName(file, ".~old"),
                      kept = SaveSideName(file, ".~kept");
    Write(file, "version 1");
    {
        TSaveSeam seam;
        seam.OnStep = [](TSaveStep step) { return step != TSaveStep::Ended; };
        TSaveSeamScope scope(seam);
        TSaveFailure failure;
        ASSERT_EQ(SaveFileSafely(file, "version 2", "", failure), TSaveOutcome::Stopped);
    }
    ASSERT_EQ(Read(old), "version 1");
    // The user's own copy, a file of its own (made before the save's copy goes, so it never takes
    // that copy's number).
    Write(old + ".tmp", "version 1");
    ASSERT_TRUE(DeleteFileA(old.c_str()));
    ASSERT_TRUE(MoveFileA((old + ".tmp").c_str(), old.c_str()));
    TMemoSource s;
    s.LoadFromStrings({"version 3"});
    const std::string note = s.SaveToFile(file);
    EXPECT_EQ(Read(file), "version 3");
    EXPECT_EQ(Read(kept), "version 1");
    EXPECT_EQ(
        note,
        "\"" + old + "\" stood beside \"" + file +
            "\" under a name that this program's saves use, and no save made it; it is kept whole in \"" +
            kept + "\".");
    EXPECT_EQ(Files(), (std::vector<std::string>{"k.htm", "k.htm.~kept"}));
}

// A backup name or a target that is a folder's is refused with that reason, and nothing changes.
TEST_F(FileTest, AFolderInTheWayIsNamedAndTheOriginalKept) {
    const std::string file = Path("y.htm");
    Write(file, "kept");
    ASSERT_TRUE(CreateDirectoryA(Path("y.~ht").c_str(), nullptr));
    TMemoSource s;
    s.SetOptions(s.Options() | soCreateBackups);
    s.LoadFromStrings({"new"});
    try {
        s.SaveToFile(file);
        FAIL() << "no error";
    } catch (const EMemoSourceError& e) {
        EXPECT_EQ(std::string(e.what()), "The backup's name \"" + Path("y.~ht") + "\" is a folder's.");
    }
    EXPECT_EQ(Read(file), "kept");

    const std::string folder = Path("z.htm");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    TMemoSource t;
    t.LoadFromStrings({"new"});
    try {
        t.SaveToFile(folder);
        FAIL() << "no error";
    } catch (const EMemoSourceError& e) {
        EXPECT_EQ(std::string(e.what()), "\"" + folder + "\" is a folder.");
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"y.htm", "y.~ht", "z.htm"}));
}

// When the backup cannot be made, the file and the earlier backup stay as they were, no copy is
// left to fill the disk, and the message names the backup and why.
TEST_F(FileTest, FailedBackupLeavesTheFileAndSaysWhy) {
    const std::string file = Path("w.htm");
    Write(file, "old");
    TMemoSource s;
    s.SetOptions(s.Options() | soCreateBackups);
    s.OnGetBackupName = [this](TCustomMemoSource&, const std::string&, std::string& bak) {
        bak = Path("missing\\w.bak");
    };
    s.LoadFromStrings({"new"});
    std::string msg;
    try {
        s.SaveToFile(file);
    } catch (const EMemoSourceError& e) {
        msg = e.what();
    }
    EXPECT_EQ(msg, "Could not make the backup \"" + Path("missing\\w.bak") +
                       "\": the folder does not exist. The file and its backup were left as they were.");
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"w.htm"});

    // A full disk while the earlier backup waits: it stays whole.
    Write(Path("w.~ht"), "backup before");
    s.OnGetBackupName = nullptr;
    TSaveSeam seam;
    seam.BytesLeft = 2;
    TSaveSeamScope scope(seam);
    EXPECT_THROW(s.SaveToFile(file), EMemoSourceError);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Read(Path("w.~ht")), "backup before");
    EXPECT_EQ(Files(), (std::vector<std::string>{"w.htm", "w.~ht"}));
}

// A file with the read-only attribute is refused and left alone, with the reason in the message.
TEST_F(FileTest, ReadOnlyFileIsNotOverwritten) {
    for (bool backups : {false, true}) {
        const std::string file = Path("ro.htm");
        Write(file, "kept");
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        TMemoSource s;
        if (backups)
            s.SetOptions(s.Options() | soCreateBackups);
        s.LoadFromStrings({"new"});
        try {
            s.SaveToFile(file);
            ADD_FAILURE() << "no error";
        } catch (const EMemoSourceError& e) {
            EXPECT_EQ(std::string(e.what()), "Could not write the new text into \"" + file +
                                                 "\": the file is read-only. " +
                                                 (backups ? "The file and its backup were left as they were."
                                                          : "The file was left as it was."));
        }
        EXPECT_EQ(Read(file), "kept");
        EXPECT_EQ(Files(), std::vector<std::string>{"ro.htm"});
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A save keeps what the platform keeps with the file itself: its attributes and the links to it.
TEST_F(FileTest, SaveKeepsTheFileItsAttributesAndLinks) {
    for (bool backups : {false, true}) {
        const std::string file = Path("h.htm"), link = Path("link.htm");
        Write(file, "old");
        ASSERT_TRUE(CreateHardLinkA(link.c_str(), file.c_str(), nullptr));
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        TMemoSource s;
        if (backups)
            s.SetOptions(s.Options() | soCreateBackups);
        s.LoadFromStrings({"new text"});
        s.SaveToFile(file);
        EXPECT_EQ(Read(file), "new text");
        EXPECT_EQ(Read(link), "new text") << "the file was replaced, not written";
        EXPECT_TRUE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(Files(), backups ? (std::vector<std::string>{"h.htm", "h.~ht", "link.htm"})
                                   : (std::vector<std::string>{"h.htm", "link.htm"}));
        if (backups) {
            EXPECT_EQ(Read(Path("h.~ht")), "old");
        }
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(link.c_str());
        DeleteFileA(Path("h.~ht").c_str());
    }
}

// Under Wine a file's Unix permissions stay through a save (a new file would take the default mode),
// and a file without write permission has the read-only attribute, so it is refused.
TEST_F(FileTest, SaveKeepsUnixPermissions) {
    const std::string file = Path("mode.htm");
    Write(file, "old");
    const std::string unixFile = UnixName(file);
    if (unixFile.empty())
        GTEST_SKIP() << "not under Wine";
    // The Unix mode of the file, in octal; the shell writes it to a file beside it, by a rename
    // so that it is never read half written.
    auto mode = [&] {
        const std::string out = Path("mode.txt");
        StartShell("stat -c %a '" + unixFile + "' > '" + unixFile + ".m' && mv '" + unixFile + ".m' '" +
                   UnixName(out) + "'");
        for (int i = 0; i < 500 && GetFileAttributesA(out.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(10);
        std::string m = Read(out);
        DeleteFileA(out.c_str());
        return m.substr(0, m.find('\n'));
    };
    auto setMode = [&](const std::string& wanted) {
        StartShell("chmod " + wanted + " '" + unixFile + "'");
        for (int i = 0; i < 50 && mode() != wanted; ++i)
            Sleep(10);
    };
    for (const char* kept : {"600", "640", "604"}) {
        for (bool backups : {false, true}) {
            setMode(kept);
            ASSERT_EQ(mode(), kept);
            TMemoSource s;
            if (backups)
                s.SetOptions(s.Options() | soCreateBackups);
            s.LoadFromStrings({std::string("text for ") + kept});
            s.SaveToFile(file);
            EXPECT_EQ(Read(file), std::string("text for ") + kept);
            EXPECT_EQ(mode(), kept) << (backups ? "with a backup" : "without a backup");
        }
    }
    setMode("444");
    EXPECT_TRUE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY);
    TMemoSource s;
    s.LoadFromStrings({"refused"});
    EXPECT_THROW(s.SaveToFile(file), EMemoSourceError);
    EXPECT_EQ(Read(file), "text for 604");
    setMode("644");
}

// A save onto a disk that fills up leaves the file as it was, to the byte and to its time, and
// says the disk is full; a save needs room for one copy of the page beside it, not two, and for
// its record (a page of the disk). The page takes 50 pages of the disk and the new text 51.
TEST_F(SmallDiskFileTest, FailedSaveOnAFullDiskLeavesTheFileAsItWas) {
    std::string why;
    const std::string disk = SmallDisk::Folder(why);
    if (disk.empty())
        GTEST_SKIP() << why;
    const std::string folder = disk + "\\save", file = folder + "\\page.html", filler = disk + "\\filler";
    std::string page;
    for (int i = 0; page.size() < 204799; ++i)
        page += "<p>line " + std::to_string(i) + " </p>\r\n";
    page.resize(204799);
    const ULONGLONG P = SmallDisk::kPage;
    struct Case {
        const char* stage;
        ULONGLONG free;
        bool backups;
        bool saved;
    } cases[] = {
        {"the copy of the previous text", 50 * P, false, false},
        {"the file's growth", 51 * P, false, false},
        {"the file's growth, with a backup", 51 * P, true, false},
        {"room for one copy", 52 * P, false, true},
        {"room for one copy, with a backup", 52 * P, true, true},
    };
    for (const auto& c : cases) {
        CreateDirectoryA(folder.c_str(), nullptr);
        { std::ofstream(file, std::ios::binary) << page; }
        // A time of its own, so that a rewrite shows.
        FILETIME time{0x12345678, 0x01C00000};
        HANDLE h = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SetFileTime(h, nullptr, nullptr, &time);
        CloseHandle(h);
        ASSERT_TRUE(SmallDisk::LeaveFree(disk, filler, c.free)) << c.stage;

        TMemoSource s;
        s.KeepTrailingBlanks = true;
        if (c.backups)
            s.SetOptions(s.Options() | soCreateBackups);
        s.LoadFromFile(file);
        s.Insert("abc");
        std::string message;
        try {
            s.SaveToFile(file);
        } catch (const EMemoSourceError& e) {
            message = e.what();
        }
        const std::string now = Read(file);
        if (c.saved) {
            EXPECT_EQ(message, "") << c.stage;
            EXPECT_TRUE(now == "abc" + page) << c.stage << ": " << now.size() << " bytes";
            if (c.backups) {
                EXPECT_TRUE(Read(folder + "\\page.~ht") == page) << c.stage;
            }
        } else {
            const std::string said =
                c.backups ? ": the disk is full. The file and its backup were left as they were."
                          : ": the disk is full. The file was left as it was.";
            EXPECT_NE(message.find(said), std::string::npos) << c.stage << ": " << message;
            EXPECT_TRUE(now == page) << c.stage << ": " << now.size() << " bytes";
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data);
            EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &time), 0) << c.stage;
        }
        EXPECT_EQ(Files(folder).size(), size_t(c.saved && c.backups ? 2 : 1)) << c.stage;
        TempFolder::Remove(folder);
        DeleteFileA(filler.c_str());
    }
}

TEST_F(FileTest, MissingFileRaisesAndKeepsTheText) {
    TMemoSource s;
    s.LoadFromStrings({"keep"});
    EXPECT_THROW(s.LoadFromFile(Path("missing.txt")), EMemoSourceError);
    EXPECT_EQ(Text(s), "keep");
}

// A file read and cut on the preloading thread loads exactly as one read when it is opened: the
// same lines, line ends, final end and conversions, with and without converting.
TEST_F(FileTest, PreloadedFileLoadsAsTheFileItself) {
    const std::string cases[] = {
        "a\r\nb\r\n",
        "a\nb\nc\r\nd",
        "a\r\r\nb\n\r",
        "\ttab\t  \r\ntrailing   \r\n\t",
        "",
        "\r\n",
        std::string("nul\0in\r\n\x85\xFF\n", 13),
        std::string(70000, 'w') + "\t \r\nlast",
    };
    for (bool convert : {false, true}) {
        for (const auto& data : cases) {
            const std::string file = Path("p.txt");
            Write(file, data);
            auto setUp = [convert](TMemoSource& s) {
                s.KeepTrailingBlanks = !convert;
                if (!convert)
                    s.SetOptions(s.Options() | soUseTabCharacter);
            };
            TMemoSource read, preloaded;
            setUp(read);
            setUp(preloaded);
            read.LoadFromFile(file);
            PreloadTextFiles({file});
            preloaded.LoadFromFile(file);
            const std::string shown = testing::PrintToString(data) + (convert ? " converted" : "");
            EXPECT_EQ(Text(preloaded), Text(read)) << shown;
            EXPECT_EQ(preloaded.SaveToString(), read.SaveToString()) << shown;
            EXPECT_EQ(preloaded.LoadAltered(), read.LoadAltered()) << shown;
            EXPECT_FALSE(preloaded.Modified());
        }
    }
    DropPreloadedText();
}

// The preloaded lines serve one load of the file as it was read, found by its full name; a file
// changed since, one loaded a second time or one dropped is read from disk.
TEST_F(FileTest, PreloadServesOneLoadOfTheUnchangedFile) {
    const std::string a = Path("a.txt"), b = Path("b.txt");
    auto keepStampWrite = [](const std::string& file, const std::string& data) {
        WIN32_FILE_ATTRIBUTE_DATA before{};
        ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &before));
        Write(file, data);
        HANDLE h = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SetFileTime(h, nullptr, nullptr, &before.ftLastWriteTime);
        CloseHandle(h);
    };
    // Files are read in order: once b's lines are taken, a's have been read.
    auto preloadAndWait = [&](const std::string& name) {
        Write(b, "b");
        PreloadTextFiles({name, b});
        ASSERT_NE(TakePreloadedText(b), nullptr);
    };
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    Write(a, "one\r\ntwo");
    preloadAndWait("a.txt");
    SetCurrentDirectoryA(current);
    keepStampWrite(a, "ONE\r\nTWO");
    TMemoSource s;
    s.LoadFromFile(a);
    EXPECT_EQ(Text(s), "one|two") << "the lines read at start serve the load";
    s.LoadFromFile(a);
    EXPECT_EQ(Text(s), "ONE|TWO") << "a second load reads the file";

    preloadAndWait(a);
    Write(a, "changed, longer");
    s.LoadFromFile(a);
    EXPECT_EQ(Text(s), "changed, longer");

    preloadAndWait(a);
    DropPreloadedText();
    keepStampWrite(a, "CHANGED, LONGER");
    s.LoadFromFile(a);
    EXPECT_EQ(Text(s), "CHANGED, LONGER");

    PreloadTextFiles({Path("missing.txt")});
    EXPECT_THROW(s.LoadFromFile(Path("missing.txt")), EMemoSourceError);
    EXPECT_EQ(Text(s), "CHANGED, LONGER");
    DropPreloadedText();

    // A file that a save which never ended left its record beside is not read ahead: its open
    // settles what the save left before anything reads or holds the file.
    const std::string record = SaveSideName(a, ".~save");
    Write(record, "the record of a save");
    preloadAndWait(a);
    EXPECT_EQ(TakePreloadedText(a), nullptr);
    DropPreloadedText();
    DeleteFileA(record.c_str());
}

// The source keeps the length and time of the file its text was last read from or saved to, as
// the file shows them once that read or save is over: its own read or save is never taken for a
// change on disk. Text that is no file's has none, and neither has a failed save.
TEST_F(FileTest, TheFileStampIsThatOfTheLastReadOrSave) {
    const std::string file = Path("stamped.txt");
    auto now = [&] {
        HANDLE h = CreateFileA(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        const TFileStamp stamp = FileStampOf(h);
        CloseHandle(h);
        return stamp;
    };
    struct Road {
        const char* name;
        std::function<void(TMemoSource&)> run;
        size_t size; // of the file the stamp is taken of; 0: no stamp
    } roads[] = {
        {"read", [&](TMemoSource& s) { s.LoadFromFile(file); }, 8},
        {"read ahead at start",
         [&](TMemoSource& s) {
             PreloadTextFiles({file});
             s.LoadFromFile(file);
             DropPreloadedText();
         },
         8},
        {"saved",
         [&](TMemoSource& s) {
             s.InsertText("new ");
             s.SaveToFile(file);
         },
         12},
        {"saved with a backup",
         [&](TMemoSource& s) {
             s.SetOptions(s.Options() | soCreateBackups);
             s.InsertText("new ");
             s.SaveToFile(file);
         },
         12},
        {"saved as a new file",
         [&](TMemoSource& s) {
             DeleteFileA(file.c_str());
             s.InsertText("new ");
             s.SaveToFile(file);
         },
         12},
        {"text from a string", [](TMemoSource& s) { s.LoadFromString("x"); }, 0},
        {"text from lines", [](TMemoSource& s) { s.LoadFromStrings({"x"}); }, 0},
        {"a save refused",
         [&](TMemoSource& s) {
             SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
             EXPECT_THROW(s.SaveToFile(file), EMemoSourceError);
             SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
         },
         0},
    };
    for (const Road& road : roads) {
        Write(file, "one\r\ntwo");
        TMemoSource s;
        s.LoadFromFile(file);
        s.LoadFromStrings({"one", "two", "3"});
        s.LoadFromFile(file);
        road.run(s);
        if (!road.size) {
            EXPECT_FALSE(s.FileStamp().Known) << road.name;
            continue;
        }
        ASSERT_TRUE(s.FileStamp().Known) << road.name;
        EXPECT_EQ(s.FileStamp().Size, road.size) << road.name;
        EXPECT_TRUE(s.FileStamp() == now()) << road.name;
    }
}

TEST(BackupNames, ExtensionGetsATilde) {
    struct Case {
        const char* name;
        const char* bak;
    } cases[] = {
        {"a.html", "a.~ht"}, {"a.c", "a.~c"}, {"a", "a.~"}, {"d.x\\a.pas", "d.x\\a.~pa"}, {"a.", "a.~"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileBakName(c.name), c.bak) << c.name;
}

// A large file is cut into lines while its bytes are given back a part at a time: lines and line
// ends across every such part, and a mark before them, come out as from the same bytes in memory.
TEST_F(FileTest, ALargeFileLoadsAsItsBytesInMemoryDo) {
    std::string body;
    for (int i = 0; body.size() < (size_t(13) << 20); ++i)
        body += "line " + std::to_string(i) + (i % 5 == 0 ? "\n" : i % 11 == 0 ? "\r" : "\r\n");
    // A CR LF split where a part ends, in one case at least.
    body.insert(size_t(4) << 20, "x\r\n");
    const std::string cases[] = {body, "\xEF\xBB\xBF" + body, body + "caf\xC3\xA9"};
    for (const std::string& data : cases) {
        const std::string file = Path("large.txt");
        Write(file, data);
        TMemoSource fromFile, fromMemory;
        for (TMemoSource* s : {&fromFile, &fromMemory}) {
            s->KeepTrailingBlanks = true;
            s->SetOptions(s->Options() | soUseTabCharacter);
        }
        fromFile.LoadFromFile(file);
        TStringStream stream(data);
        fromMemory.LoadFromStream(stream);
        ASSERT_EQ(fromFile.GetStrCount(), fromMemory.GetStrCount());
        EXPECT_TRUE(Text(fromFile) == Text(fromMemory));
        EXPECT_TRUE(fromFile.SaveToString() == fromMemory.SaveToString());
        EXPECT_TRUE(fromFile.FileEncoding() == fromMemory.FileEncoding());
    }
}

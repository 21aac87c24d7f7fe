// The settings records and their registry storage.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/EditorLink.h"
#include "editor/core/FileInfo.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/Settings.h"
#include "editor/core/UpdateCheck.h"
#include "engine/utils/QXRegistryEx.h"
#include "framework/core/DiskFile.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/core/tests/WineUnixSide.h"
#include "framework/ui/Graphics.h"

namespace {

constexpr const char* Interface = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Interface";
constexpr const char* Options = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Options";
constexpr const char* Tools = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Tools";
constexpr const char* Root = "Software\\Nortavia\\ZEL Orvalent Lite v2";

void writeRootValues(const char* installDir) {
    QXRegistryEx reg;
    ASSERT_TRUE(reg.OpenKey(Root, true));
    if (installDir)
        reg.WriteString("InstallDirV30", installDir);
    reg.WriteInteger("FirstTimeAfterInstall", 0);
}

// Every integer value of the three keys with a distinct value, and every string.
struct Stored {
    const char* key;
    const char* name;
    int32_t value;
};
const Stored Integers[] = {
    {Interface, "MainFormTop", 31},
    {Interface, "MainFormLeft", 32},
    {Interface, "MainFormWidth", 733},
    {Interface, "MainFormHeight", 534},
    {Interface, "OpenDialogHeight", 401},
    {Interface, "OpenDialogWidth", 602},
    {Interface, "SaveDialogHeight", 403},
    {Interface, "SaveDialogWidth", 604},
    {Interface, "HorzSplit1Position", 155},
    {Interface, "ResultsMessageSplitPosition", 266},
    {Interface, "OpenedFilesSortBy", 2},
    {Interface, "OpenDialogViewStyle", 1},
    {Interface, "SaveDialogViewStyle", 2},
    {Interface, "OpenDialogSortColumn", 0},
    {Interface, "SaveDialogSortColumn", 1},
    {Interface, "TagInserterTop", 111},
    {Interface, "TagInserterLeft", 112},
    {Interface, "TagInserterWidth", 313},
    {Interface, "CSSInserterTop", 114},
    {Interface, "CSSInserterLeft", 115},
    {Interface, "CSSInserterWidth", 316},
    {Interface, "DragDropWindowTop", 41},
    {Interface, "DragDropWindowLeft", 42},
    {Interface, "Flags40", 0x2FC2038F | 0x8010}, // the resource window and the split view shown
    {Interface, "Flags2V45", 0x3FF78800},
    {Interface, "RightMargin", 72},
    {Interface, "EditorFontSize", 11},
    {Interface, "EditorBackgroundColor", 0x00EEEEEE},
    {Interface, "EditorFontColor", 0x00112233},
    {Interface, "EditorLineNumberColor", 0x00445566},
    {Options, "Flags40", 0x3F2003FD},
    {Options, "NoExtensionFileType", 8},
    {Tools, "Flags40", 0x3FFF0003},
    {Tools, "DefaultDragAndDropTool", 4},
};
struct StoredText {
    const char* key;
    const char* name;
    const char* value;
};
const StoredText Texts[] = {
    {Interface, "SelectedFolder", "C:\\work"},
    {Interface, "TabStops", "4,8"},
    {Interface, "Delimiters", "{}()"},
    {Interface, "EditorFontName", "Lucida Console"},
    {Options, "HTMLExtensions", "HTM,HTML,XHTML"},
    {Options, "JAVAExtensions", "JS"},
    {Options, "CExtensions", "C,H"},
    {Options, "VBScriptExtensions", "VBS"},
    {Options, "DelphiExtensions", "PAS,DPR"},
    {Options, "TextExtensions", "TXT"},
    {Options, "PerlExtensions", "PL"},
    {Options, "SQLExtensions", "SQL,DDL"},
    {Options, "CSSExtensions", "CSS,LESS"},
    {Options, "BrowserPreviewExtensions", "HTML"},
    {Options, "DefaultFileExtension", "htm"},
    {Options, "TagInserterConfigFilenameV30", "C:\\ins\\tags.txt"},
    {Options, "CSSInserterConfigFilenameV30", "C:\\ins\\css.txt"},
    {Tools, "LastToolFilename", "C:\\t\\last.html"},
    {Tools, "LastValidateToolFilename", "C:\\t\\valid.html"},
};

} // namespace

class SettingsTest : public CoreTest {};

// Written by WriteSettings from records filled by ReadSettings, every value comes back the same.
TEST_F(SettingsTest, EveryValueRoundTrips) {
    writeRootValues("C:\\Program Files\\ZEL\\");
    {
        QXRegistryEx reg;
        for (const Stored& s : Integers) {
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + s.key, true));
            reg.WriteInteger(s.name, s.value);
        }
        for (const StoredText& s : Texts) {
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + s.key, true));
            reg.WriteString(s.name, s.value);
        }
    }
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_STREQ(p->vol->programFolder.getString(), "C:\\Program Files\\ZEL");
    EXPECT_STREQ(p->vol->documentationFolder.getString(), "C:\\Program Files\\ZEL\\Documentation");
    EXPECT_EQ(p->iface->mainFormWidth, 733);
    EXPECT_EQ(p->config->editorFont->Name(), "Lucida Console");
    EXPECT_EQ(p->config->editorFont->Size(), 11);
    EXPECT_EQ(p->vol->normalWidth, 733);
    EXPECT_EQ(p->vol->normalBoundsValid, 1);

    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor");
    ASSERT_EQ(WriteSettings(), 1);

    QXRegistryEx reg;
    for (const Stored& s : Integers) {
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + s.key, false));
        int32_t expected = s.value;
        // The fixed settings of this program are applied after reading.
        if (s.key == Options && std::string(s.name) == "Flags40")
            expected = static_cast<int32_t>((static_cast<uint32_t>(s.value) & ~0xC00000u) | 0x8000000u);
        if (s.key == Interface && std::string(s.name) == "Flags2V45")
            expected = s.value & ~2;
        EXPECT_EQ(reg.TRegistry::ReadInteger(s.name), expected) << s.name;
    }
    for (const StoredText& s : Texts) {
        if (std::string(s.name).find("ConfigFilenameV30") != std::string::npos)
            continue; // read only, written back only when missing
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + s.key, false));
        EXPECT_EQ(reg.TRegistry::ReadString(s.name), s.value) << s.name;
    }
    EXPECT_STREQ(static_cast<inserterclass*>(p->vol->inserters.at(0))->configFile.getString(),
                 "C:\\ins\\tags.txt");
}

// A stored value the program refuses (of another type, or one it cannot use) gives way to the
// program's own, which replaces it in the registry, so that it is refused once and not at every
// start; a number stored as text is taken, and missing values are created.
TEST_F(SettingsTest, RefusedValuesAreReplacedByTheProgramsOwn) {
    writeRootValues("C:\\ZEL");
    const char binary[4] = {1, 2, 3, 4};
    const DWORD word = 5;
    const struct {
        const char* key;
        const char* name;
        DWORD type;
        std::string data;
        DWORD keptType; // what the key holds afterwards
        std::string kept;
    } cases[] = {
        {Interface, "MainFormWidth", REG_SZ, std::string("wide", 5), REG_DWORD, "620"},
        {Interface, "MainFormHeight", REG_SZ, std::string("512", 4), REG_SZ, "512"},
        {Interface, "RightMargin", REG_BINARY, std::string(binary, 4), REG_DWORD, "80"},
        {Interface, "Flags2V45", REG_BINARY, std::string(binary, 4), REG_DWORD, std::to_string(0x3FF78000)},
        {Interface, "TabStops", REG_DWORD, std::string(reinterpret_cast<const char*>(&word), 4), REG_SZ,
         "3,6,9,12"},
        {Interface, "EditorFontSize", REG_SZ, std::string("big", 4), REG_DWORD, "9"},
        {Interface, "SaveDialogViewStyle", REG_DWORD, std::string("\x07\0\0\0", 4), REG_DWORD, "3"},
        {Options, "DefaultFileExtension", REG_SZ, std::string("..\\evil", 8), REG_SZ, "html"},
        {Options, "HTMLExtensions", REG_BINARY, std::string(binary, 4), REG_SZ,
         "HTM,HTML,SHTM,SHTML,ASA,ASP,INC,CFM,CFML,XML,PHP,PHP3,PHP4,RT,SGML,SGM,SMI,SMIL,VTM,VTML,WML"},
        {Tools, "DefaultDragAndDropTool", REG_SZ, std::string("99", 3), REG_DWORD, "2"},
        {Tools, "LastToolFilename", REG_MULTI_SZ, std::string("a\0b\0\0", 5), REG_SZ, ""},
    };
    for (const auto& c : cases) {
        HKEY key;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, c.key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                       static_cast<DWORD>(c.data.size()));
        RegCloseKey(key);
    }
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(p->iface->mainFormWidth, 620);
    EXPECT_EQ(p->iface->mainFormHeight, 512);
    EXPECT_EQ(p->config->rightMargin, 80);
    EXPECT_STREQ(p->config->tabStops.getString(), "3,6,9,12");
    EXPECT_EQ(p->config->DefaultExtension(), "html");
    for (const auto& c : cases) {
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(c.key, false));
        EXPECT_EQ(reg.GetDataType(c.name), c.keptType == REG_DWORD ? rdInteger : rdString) << c.name;
        const std::string now = c.keptType == REG_DWORD ? std::to_string(reg.TRegistry::ReadInteger(c.name))
                                                        : reg.TRegistry::ReadString(c.name);
        EXPECT_EQ(now, c.kept) << c.name;
    }
    QXRegistryEx reg;
    ASSERT_TRUE(reg.OpenKey(Interface, false));
    EXPECT_EQ(reg.TRegistry::ReadInteger("MainFormTop"), 10) << "a missing value is created";
}

// A first-start flag stored as bytes is refused: the greeting comes, once, and the flag that
// replaces it says so for the next start.
TEST_F(SettingsTest, AFirstStartFlagOfAnotherTypeGreetsOnce) {
    writeRootValues("C:\\ZEL");
    {
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(Root, true));
        const char one[4] = {1, 0, 0, 0};
        reg.WriteBinaryData("FirstTimeAfterInstall", one, 4);
    }
    boxAnswer = IDNO;
    for (size_t greetings : {1u, 0u}) {
        boxes.clear();
        delete p;
        p = new prgclass;
        ASSERT_EQ(ReadSettings(), 1);
        EXPECT_EQ(boxes.size(), greetings);
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(Root, false));
        EXPECT_EQ(reg.GetDataType("FirstTimeAfterInstall"), rdInteger);
        EXPECT_FALSE(reg.TRegistry::ReadBool("FirstTimeAfterInstall"));
    }
}

// An inserter's stored file that is not a disk file (a device, a pipe, a FIFO, a folder) would hold
// the start up or give the inserter nothing: the inserter takes its own file, a box says why once,
// and the stored name is replaced.
TEST_F(SettingsTest, AnInserterFileThatIsNoDiskFileGivesWayToTheDefault) {
    writeRootValues("C:\\ZEL");
    const TFifo fifo(Folder() + "\\listener");
    ASSERT_TRUE(fifo.Made);
    const struct {
        std::string stored;
        const char* why;
    } cases[] = {
        {"\\\\.\\COM1", SNotAFileDevice},      {"COM1", SNotAFileDevice},
        {"C:\\ins\\nul.txt", SNotAFileDevice}, {"\\\\.\\pipe\\tags", SNotAFileDevice},
        {fifo.Name, SNotAFileDevice},          {Folder(), SNotAFileFolder},
    };
    for (const auto& c : cases) {
        {
            QXRegistryEx reg;
            ASSERT_TRUE(reg.OpenKey(Options, true));
            reg.WriteString("CSSInserterConfigFilenameV30", c.stored.c_str());
            reg.WriteString("TagInserterConfigFilenameV30", "C:\\ins\\tags.txt");
        }
        for (int start = 0; start < 2; ++start) {
            boxes.clear();
            delete p;
            p = new prgclass;
            ASSERT_EQ(ReadSettings(), 1) << c.stored;
            auto* tag = static_cast<inserterclass*>(p->vol->inserters.at(0));
            auto* css = static_cast<inserterclass*>(p->vol->inserters.at(1));
            EXPECT_STREQ(tag->configFile.getString(), "C:\\ins\\tags.txt");
            EXPECT_STREQ(css->configFile.getString(), "C:\\ZEL\\cssinsertercfg.txt") << c.stored;
            if (start == 1) {
                EXPECT_TRUE(boxes.empty()) << c.stored;
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u) << c.stored;
            EXPECT_EQ(boxes[0].text, "The CSS Inserter's configuration file \"" + c.stored +
                                         "\" cannot be used: " + c.why +
                                         ". It reads \"C:\\ZEL\\cssinsertercfg.txt\" instead.");
            EXPECT_EQ(boxes[0].style, 0x10040u);
        }
    }
}

// A stored value the program cannot use is not taken: an extension that is no extension (one
// that would send a save to another folder) and numbers outside their range keep the defaults.
TEST_F(SettingsTest, StoredValuesOutsideTheirRangeKeepTheDefaults) {
    writeRootValues("C:\\ZEL");
    const struct {
        const char* stored;
        const char* used;
    } extensions[] = {
        {"..\\..\\..\\evil", "html"},
        {"", "html"},
        {".htm", "htm"},
        {"x/y", "html"},
        {"php3", "php3"},
        {"a b", "html"},
    };
    for (const auto& e : extensions) {
        {
            QXRegistryEx reg;
            ASSERT_TRUE(reg.OpenKey(Options, true));
            reg.WriteString("DefaultFileExtension", e.stored);
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + Interface, true));
            reg.WriteInteger("OpenDialogViewStyle", -7);
            reg.WriteInteger("EditorFontSize", 0x7FFFFFFF);
            reg.WriteInteger("RightMargin", -1);
            reg.WriteInteger("MainFormWidth", static_cast<int32_t>(0xFFFFFFFF));
            reg.WriteInteger("EditorFontColor", static_cast<int32_t>(0x80000008));
            reg.WriteInteger("SaveDialogSortColumn", static_cast<int32_t>(0x80000000));
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + Tools, true));
            reg.WriteInteger("DefaultDragAndDropTool", 99);
        }
        delete p;
        p = new prgclass;
        ASSERT_EQ(ReadSettings(), 1) << e.stored;
        EXPECT_EQ(p->config->DefaultExtension(), e.used) << e.stored;
        EXPECT_EQ(p->iface->openDialogViewStyle, 3);
        EXPECT_EQ(p->config->editorFont->Size(), 9);
        EXPECT_EQ(p->config->rightMargin, 80);
        EXPECT_EQ(p->iface->mainFormWidth, 620);
        EXPECT_EQ(p->config->editorFontColor, 0x800000);
        EXPECT_EQ(p->iface->saveDialogSortColumn, 3);
        EXPECT_EQ(p->tools->defaultDragAndDropTool, 2);
    }
}

// An options value of thousands of characters is read whole, and the kind of a file follows it; a
// value past the bound keeps the default, and reading the settings still succeeds.
TEST_F(SettingsTest, LongValuesAreReadWithABound) {
    writeRootValues("C:\\ZEL");
    const std::string longList = std::string(5000, 'x') + ",page";
    {
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(Options, true));
        reg.WriteString("HTMLExtensions", longList.c_str());
        reg.WriteString("CSSExtensions", std::string(kMaxRegistryStringBytes + 10, 'c').c_str());
    }
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(std::string(p->config->htmlExtensions.getString()), longList);
    EXPECT_EQ(fileinfoclass::GetFileKind("C:\\site\\index.page", 0), KindHTML);
    EXPECT_EQ(std::string(p->config->cssExtensions.getString()), "CSS");
}

TEST_F(SettingsTest, DefaultUserValuesAreTakenAndCopied) {
    writeRootValues("C:\\ZEL");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_USERS, (std::string(".DEFAULT\\") + Interface).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD value = 77;
    RegSetValueExA(key, "MainFormTop", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(p->iface->mainFormTop, 77);
    QXRegistryEx reg;
    ASSERT_TRUE(reg.OpenKey(Interface, false));
    EXPECT_EQ(reg.TRegistry::ReadInteger("MainFormTop"), 77);
}

// The update check's switch lives in bit 0x800 of the second interface word: a stored bit switches
// the check on at start, and the state at close decides the bit written; while nothing said either
// way the bit goes back as it was read.
TEST_F(SettingsTest, TheUpdateCheckSwitchIsReadFromAndWrittenToItsBit) {
    const struct {
        bool storedOn;
        int32_t switchedTo; // 0: left alone in the running program
        bool onAtStart, writtenOn;
    } cases[] = {
        {true, 0, true, true},
        {true, UpdateCheckSwitchedOff, true, false},
        {false, 0, false, false},
        {false, UpdateCheckSwitchedOn, false, true},
    };
    for (const auto& c : cases) {
        RegDeleteTreeA(HKEY_CURRENT_USER, Root);
        writeRootValues("C:\\ZEL");
        const int32_t stored = static_cast<int32_t>(c.storedOn ? 0x3FF78800u : 0x3FF78000u);
        {
            QXRegistryEx reg;
            ASSERT_TRUE(reg.OpenKey(Interface, true));
            reg.WriteInteger("Flags2V45", stored);
        }
        p = new prgclass;
        ASSERT_EQ(ReadSettings(), 1);
        EXPECT_EQ(UpdateCheck().switchState == UpdateCheckSwitchedOn, c.onAtStart) << c.storedOn;
        if (c.switchedTo)
            UpdateCheck().switchState = c.switchedTo;
        ASSERT_EQ(WriteSettings(), 1);
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(Interface, false));
        const uint32_t written = static_cast<uint32_t>(reg.TRegistry::ReadInteger("Flags2V45"));
        EXPECT_EQ((written & If2UpdateCheck) != 0, c.writtenOn) << c.storedOn << " " << c.switchedTo;
        EXPECT_EQ(written & ~If2UpdateCheck, 0x3FF78000u);
        delete p;
        p = nullptr;
    }
}

// Without an install folder the defaults must not begin with "\": the program's own folder stands in.
TEST_F(SettingsTest, MissingInstallFolderMeansTheProgramsOwnFolder) {
    writeRootValues(nullptr);
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(std::string(p->vol->programFolder.getString()), ProgramOwnFolder());
    EXPECT_NE(p->vol->programFolder.charAt(0), '\\');
    const auto* tag = static_cast<inserterclass*>(p->vol->inserters.at(0));
    EXPECT_EQ(std::string(tag->configFile.getString()), ProgramOwnFolder() + "\\taginsertercfg.txt");
}

TEST_F(SettingsTest, FirstStartGreetsOnceAndQueuesTheAssociationOffer) {
    {
        QXRegistryEx reg;
        ASSERT_TRUE(reg.OpenKey(Root, true));
        reg.WriteString("InstallDirV30", "C:\\ZEL");
    }
    boxAnswer = IDNO;
    p = new prgclass;
    std::vector<std::string> statuses;
    size_t boxesAtGreeting = 99;
    SetSplashStatusSink([&](const std::string& s) {
        statuses.push_back(s);
        boxesAtGreeting = boxes.size();
    });
    ASSERT_EQ(ReadSettings(), 1);
    SetSplashStatusSink(nullptr);
    EXPECT_EQ(statuses, std::vector<std::string>{"Welcoming you to Orvalent..."});
    EXPECT_EQ(boxesAtGreeting, 0u) << "the splash tells the greeting before its question";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: View Getting Started Page?");
    EXPECT_EQ(boxes[0].style, 0x10024u);
    ASSERT_EQ(p->vol->commandQueue.Count(), 1);
    EXPECT_STREQ(p->vol->commandQueue.GetText(0), "-6");
    QXRegistryEx reg;
    ASSERT_TRUE(reg.OpenKey(Root, false));
    EXPECT_FALSE(reg.TRegistry::ReadBool("FirstTimeAfterInstall"));

    delete p;
    p = new prgclass;
    boxes.clear();
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, FileFiltersAreUniqueBuiltInsOnTopAndThePerlMasksStayApart) {
    {
        QXRegistryEx reg;
        ASSERT_TRUE(
            reg.OpenKey("Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor\\Shell\\FileFilters", true));
        reg.WriteInteger("NumberOfStrings", 3);
        reg.WriteString("String0", "My Pages (*.mine)");
        reg.WriteString("String1", "Perl Files (*.perl;*.pl;*.pls,*.plx;*.pm;*.cgi)");
        reg.WriteString("String2", "No brackets");
    }
    p = new prgclass;
    const StringArrayStore& f = p->iface->fileFilters;
    EXPECT_STREQ(f.GetText(0), "All Files (*.*)");
    EXPECT_STREQ(f.GetText(12), "WML Files (*.wml)");
    int perl = 0;
    for (int32_t i = 0; i < f.Count(); ++i) {
        perl += std::string(f.GetText(i)).rfind("Perl Files", 0) == 0;
        for (int32_t j = i + 1; j < f.Count(); ++j)
            EXPECT_STRNE(f.GetText(i), f.GetText(j));
    }
    EXPECT_EQ(perl, 1);
    const std::string combined = p->iface->combinedFilter.getString();
    EXPECT_EQ(combined.rfind("All Files (*.*)|*.*|C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp|", 0),
              0u);
    EXPECT_NE(combined.find("|*.perl;*.pl;*.pls;*.plx;*.pm;*.cgi|"), std::string::npos);
    EXPECT_NE(combined.find("Text Files (*.txt)|*.txt"), std::string::npos);
    EXPECT_NE(combined.find("My Pages (*.mine)|*.mine"), std::string::npos);
    EXPECT_EQ(combined.find("No brackets"), std::string::npos);
}

TEST_F(SettingsTest, ViewStyleMapping) {
    EXPECT_EQ(SettingToViewStyle(7), 3);
    EXPECT_EQ(SettingToViewStyle(2), 2);
    EXPECT_EQ(ViewStyleToSetting(3), 3);
    EXPECT_EQ(ViewStyleToSetting(9), -1);
}

// Closing with a document the user keeps open writes nothing; a close that goes through stores the
// view state and the settings.
TEST_F(SettingsTest, SessionStateIsWrittenOnlyWhenEveryDocumentClosed) {
    writeRootValues("C:\\ZEL");
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Nortavia\\ZEL Orvalent Lite v2\\Editor");
    bool allClosed = false;
    EditorLink().CloseALLFiles = [&] { return allClosed; };
    TSessionState state;
    state.haveBounds = true;
    state.left = 50;
    state.top = 60;
    state.width = 700;
    state.height = 500;
    EXPECT_EQ(SaveSessionState(state), 0);
    EXPECT_EQ(p->vol->closing, 0);
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, Interface, 0, KEY_READ, &key), ERROR_SUCCESS);

    allClosed = true;
    p->iface->flags &= ~IfStoreNormalBounds;
    // The view state the window hands over: a collapsed pane (1.0) keeps its stored proportion.
    state.haveProportions = true;
    state.proportions[0] = 0.3f;
    state.proportions[1] = 1.0f;
    TFont memoFont;
    memoFont.SetName("Lucida Console");
    memoFont.SetSize(12);
    state.editorFont = &memoFont;
    state.haveDialogSizes = true;
    state.openDialogWidth = 611;
    state.openDialogHeight = 422;
    state.saveDialogWidth = 633;
    state.saveDialogHeight = 444;
    state.haveSelectedFolder = true;
    state.selectedFolder = "C:\\Sites";
    EXPECT_EQ(SaveSessionState(state), 1);
    EXPECT_EQ(p->vol->closing, 1);
    EXPECT_FLOAT_EQ(p->iface->paneProportions[0], 0.3f);
    EXPECT_FLOAT_EQ(p->iface->paneProportions[1], 0.4f);
    QXRegistryEx reg;
    ASSERT_TRUE(reg.OpenKey(Interface, false));
    EXPECT_EQ(reg.TRegistry::ReadInteger("MainFormLeft"), 50);
    EXPECT_EQ(reg.TRegistry::ReadInteger("MainFormWidth"), 700);
    EXPECT_EQ(reg.TRegistry::ReadString("EditorFontName"), "Lucida Console");
    EXPECT_EQ(reg.TRegistry::ReadInteger("EditorFontSize"), 12);
    EXPECT_EQ(reg.TRegistry::ReadInteger("OpenDialogWidth"), 611);
    EXPECT_EQ(reg.TRegistry::ReadInteger("SaveDialogHeight"), 444);
    EXPECT_EQ(reg.TRegistry::ReadString("SelectedFolder"), "C:\\Sites");
}

// A scratch pad is the user's own text: one that cannot be written at close is told, with its file
// and the reason, before any document closes, and the user may keep the program to keep its text.
// The pad that can be written is written either way.
TEST_F(SettingsTest, AScratchPadThatCannotBeSavedIsToldBeforeAnythingCloses) {
    writeRootValues("C:\\ZEL");
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    p->config->flags |= OptSaveScratchPads;
    const std::string written = Folder() + "\\pad1.txt", lost = Folder() + "\\gone\\pad2.txt";
    p->config->scratchPad1File = written.c_str();
    p->config->scratchPad2File = lost.c_str();
    p->vol->scratchPad1->LoadFromStrings({"first pad"});
    p->vol->scratchPad2->LoadFromStrings({"second pad"});
    int closes = 0;
    EditorLink().CloseALLFiles = [&] {
        ++closes;
        return true;
    };
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "closed all the same" : "kept open");
        boxes.clear();
        boxAnswer = answer;
        EXPECT_EQ(SaveSessionState(TSessionState()), answer == IDYES ? 1 : 0);
        EXPECT_EQ(closes, answer == IDYES ? 1 : 0);
        EXPECT_EQ(p->vol->closing, answer == IDYES ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Orvalent: Scratch Pad Not Saved");
        EXPECT_NE(boxes[0].text.find("\"" + lost + "\": "), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find(written), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].style & MB_YESNO, UINT(MB_YESNO));
        EXPECT_EQ(ReadFile(written).rfind("first pad", 0), 0u);
    }
}

// A scratch pad's save at close that keeps a file it found beside the pad's file (a copy of the pad
// that no save made, under a name the saves use) names it, and where it is kept, in one box for
// both pads before the program closes; beside a pad that cannot be saved, in the question.
TEST_F(SettingsTest, AFileKeptBesideAScratchPadIsNamedBeforeTheProgramCloses) {
    writeRootValues("C:\\ZEL");
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    p->config->flags |= OptSaveScratchPads;
    int closes = 0;
    EditorLink().CloseALLFiles = [&] {
        ++closes;
        return true;
    };
    enum class Pad { Kept, Plain, Lost };
    const struct {
        const char* name;
        Pad first, second;
    } cases[] = {
        {"one pad kept a file", Pad::Kept, Pad::Plain},
        {"both pads kept a file", Pad::Kept, Pad::Kept},
        {"one kept a file, the other cannot be saved", Pad::Kept, Pad::Lost},
        {"nothing kept", Pad::Plain, Pad::Plain},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        std::vector<std::string> notes;
        auto padFile = [&](Pad pad, const char* name) {
            if (pad == Pad::Lost)
                return Folder() + "\\gone\\" + name;
            const std::string file = WriteFile(std::to_string(round) + name, "the pad as it was");
            if (pad == Pad::Kept) {
                const TUnvouchedCopy copy = PlantUnvouchedCopy(file, "the pad as an earlier save left it");
                EXPECT_FALSE(copy.Side.empty());
                notes.push_back(UnvouchedCopyNote(file, copy));
            }
            return file;
        };
        p->config->scratchPad1File = padFile(c.first, "pad1.txt").c_str();
        p->config->scratchPad2File = padFile(c.second, "pad2.txt").c_str();
        p->vol->scratchPad1->LoadFromStrings({"first pad"});
        p->vol->scratchPad2->LoadFromStrings({"second pad"});
        boxes.clear();
        boxAnswer = IDNO;
        closes = 0;
        const bool lost = c.second == Pad::Lost;
        EXPECT_EQ(SaveSessionState(TSessionState()), lost ? 0 : 1);
        EXPECT_EQ(closes, lost ? 0 : 1);
        if (notes.empty()) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, lost ? "Orvalent: Scratch Pad Not Saved" : "Orvalent: Unfinished Save");
        for (const std::string& note : notes)
            EXPECT_NE(boxes[0].text.find(note), std::string::npos) << boxes[0].text;
        EXPECT_EQ(ReadFile(std::string(p->config->scratchPad1File.getString())).rfind("first pad", 0), 0u);
        p->vol->closing = 0;
    }
}

// Settings the registry refuses at close are told, with the key, instead of being lost unsaid.
TEST_F(SettingsTest, SettingsThatCannotBeWrittenAtCloseAreTold) {
    writeRootValues("C:\\ZEL");
    p = new prgclass;
    ASSERT_EQ(ReadSettings(), 1);
    EditorLink().CloseALLFiles = [] { return true; };
    RegDeleteTreeA(HKEY_CURRENT_USER, Tools);
    UnopenableSettingsKey tools;
    if (!tools.Made)
        GTEST_SKIP() << "the registry here makes no links";
    EXPECT_EQ(SaveSessionState(TSessionState()), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvalent: Settings Could Not Be Written");
    EXPECT_NE(boxes[0].text.find(std::string(Tools) + " cannot be opened"), std::string::npos)
        << boxes[0].text;
}

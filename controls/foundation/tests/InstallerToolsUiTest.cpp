#include "controls/foundation/InstallerTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "TestFolder.h"
#include "TestRegistryKey.h"
#include "UiTestSupport.h"
#include "controls/foundation/PathUtils.h"
#include "framework/core/SafeSave.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/UnvouchedCopy.h"
#include "framework/core/tests/WriterCases.h"

namespace {

// Uninstall information under the test key instead of the machine's.
class InstallerTools : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetUninstallLocation(HKEY_CURRENT_USER, Key.Key() + "\\Uninstall");
    }
    void TearDown() override {
        ResetUninstallLocation();
        UiTest::TearDown();
    }
    TTestRegistryKey Key;
};

TEST_F(InstallerTools, UninstallInformationComesAndGoes) {
    EXPECT_FALSE(IsAppInstalled("Kit"));
    EXPECT_EQ(GetUnInstallInfo("Kit", "DisplayName"), "");
    ASSERT_TRUE(AddUnInstaller("Kit", "\"C:\\kit\\remove.exe\" /all"));
    EXPECT_TRUE(IsAppInstalled("Kit"));
    EXPECT_EQ(GetUnInstallInfo("Kit", "DisplayName"), "Kit");
    EXPECT_EQ(GetUnInstallInfo("Kit", "UninstallString"), "\"C:\\kit\\remove.exe\" /all");
    EXPECT_TRUE(AddUnInstallInfo("Kit", "Version", "4.01"));
    EXPECT_EQ(GetUnInstallInfo("Kit", "Version"), "4.01");

    TStringList Files, Back;
    Files.Add("C:\\kit\\a.dll");
    Files.Add("C:\\kit\\b.hlp");
    EXPECT_TRUE(AddUnInstallFilesInfo("Kit", &Files));
    GetUninstallFilesInfo("Kit", &Back);
    Back.SetSorted(true);
    EXPECT_EQ(Back.Text(), Files.Text());
    EXPECT_TRUE(RemoveUninstallFilesInfo("Kit"));
    Back.Clear();
    GetUninstallFilesInfo("Kit", &Back);
    EXPECT_EQ(Back.Count(), 0);
    EXPECT_TRUE(IsAppInstalled("Kit"));

    AddUnInstallFilesInfo("Kit", &Files);
    EXPECT_TRUE(RemoveUnInstaller("Kit"));
    EXPECT_FALSE(IsAppInstalled("Kit"));
    EXPECT_FALSE(RemoveUnInstaller(""));
}

TEST_F(InstallerTools, PackagesAreKnownToTheirEnvironment) {
    SetIDERegistryBase(Key.Key() + "\\Environments");
    TScopeGuard Reset([] { ResetIDERegistryBase(); });
    EXPECT_EQ(IDERegistryKey(ideB5), Key.Key() + "\\Environments\\IDE B\\5.0");
    EXPECT_EQ(IDERegistryKey(ideA2), Key.Key() + "\\Environments\\IDE A\\2.0");
    ASSERT_TRUE(AddInstalledPackage(ideB5, "C:\\kit\\hsctl50.bpl", "Halden controls"));
    ASSERT_TRUE(AddInstalledPackage(ideB5, "C:\\kit\\hsdsgn50.bpl", "Halden design kit"));
    EXPECT_FALSE(AddInstalledPackage(ideB5, "", "nothing"));
    HKEY K = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (IDERegistryKey(ideB5) + "\\Known Packages").c_str(), 0,
                            KEY_READ, &K),
              ERROR_SUCCESS);
    TScopeGuard Close([&] { RegCloseKey(K); });
    char Value[64] = {};
    DWORD Size = sizeof Value, Type = 0;
    ASSERT_EQ(
        RegQueryValueExA(K, "C:\\kit\\hsdsgn50.bpl", nullptr, &Type, reinterpret_cast<BYTE*>(Value), &Size),
        ERROR_SUCCESS);
    EXPECT_EQ(Type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(Value, "Halden design kit");
    // Another version's key is left alone.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (IDERegistryKey(ideA5) + "\\Known Packages").c_str(), 0,
                            KEY_READ, &K),
              ERROR_SUCCESS);
}

// An environment's folders and programs come from its "RootDir", read from a made-up key.
TEST_F(InstallerTools, EnvironmentFoldersComeFromItsInstallationFolder) {
    SetIDERegistryBase(Key.Key() + "\\Environments", HKEY_CURRENT_USER);
    TScopeGuard Reset([] { ResetIDERegistryBase(); });
    EXPECT_EQ(GetIDEDir(ideB5), "") << "not installed";
    EXPECT_EQ(GetIDEExeName(ideB5), "");
    EXPECT_EQ(GetIDELibSearchText(ideB5), "");
    EXPECT_FALSE(VersionCorrect(ideB5));

    const std::string Root = OutputDir() + "\\IDE";
    HKEY K = CreateRegKey(HKEY_CURRENT_USER, IDERegistryKey(ideB5));
    ASSERT_NE(K, nullptr);
    ChangeRegStrValue(K, "RootDir", Root);
    const DWORD Number = 5;
    RegSetValueExA(K, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Number), sizeof Number);
    RegCloseKey(K);
    K = CreateRegKey(HKEY_CURRENT_USER, IDERegistryKey(ideA4));
    ChangeRegStrValue(K, "RootDir", Root + "\\");
    RegCloseKey(K);

    EXPECT_EQ(ReadIDERegString(ideB5, "RootDir"), Root);
    EXPECT_EQ(ReadIDERegString(ideB5, "Missing"), "");
    EXPECT_EQ(ReadIDERegString(ideB5, "Number"), "") << "a value that is not text reads as none";
    EXPECT_EQ(GetIDEDir(ideB5), Root + "\\");
    EXPECT_EQ(GetIDEDir(ideA4), Root + "\\") << "one trailing backslash, however it was stored";
    EXPECT_EQ(GetIDEHelpDir(ideB5), Root + "\\HELP\\");
    // The help folders of the environments are macros of the file templates too.
    EXPECT_EQ(ProcessFileTemplate("%B5HELP%kit.hlp;%A4HELP%;%A5HELP%x;%A3HELP%"),
              Root + "\\HELP\\kit.hlp;" + Root + "\\HELP\\;x;%A3HELP%");
    EXPECT_EQ(GetIDEExeName(ideB5), Root + "\\Bin\\IDEB32.EXE");
    EXPECT_EQ(GetIDECompilerName(ideA4), Root + "\\Bin\\CMPA32.EXE");
    const std::string D = Root + "\\";
    EXPECT_EQ(GetIDELibSearchText(ideB5), D + "Lib\\Obj;" + D + "Lib;" + D + "Source\\Samples;" + D +
                                              "Source\\Toolsapi;" + D + "Source\\Rtl\\Win;" + D +
                                              "Source\\Rtl\\Sys;" + D + "Source\\Vcl;" + D + "Doc;");

    // The program must be there and be of the version the kit expects: this test program carries
    // file version 5.
    EXPECT_FALSE(VersionCorrect(ideB5));
    ASSERT_TRUE(ForceDirectories(Root + "\\Bin"));
    char Self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Self, MAX_PATH);
    ASSERT_TRUE(CopyFileA(Self, GetIDEExeName(ideB5).c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(Self, GetIDEExeName(ideA4).c_str(), FALSE));
    EXPECT_TRUE(VersionCorrect(ideB5));
    EXPECT_FALSE(VersionCorrect(ideA4)) << "version 4 expected";
    EXPECT_EQ(ExpectedIDEFileVersion(ideA4), 4);
}

// Compiling runs the version's tool in the source's folder with the line's options, moves the
// product into the target folder and deletes a package's by-products; a failed compile leaves the
// compiler's error lines.
TEST_F(InstallerTools, CompileFileRunsTheToolAndMovesTheProduct) {
    SetIDERegistryBase(Key.Key() + "\\Environments", HKEY_CURRENT_USER);
    TScopeGuard Reset([] { ResetIDERegistryBase(); });
    const std::string Root = OutputDir() + "\\CompileIDE", Src = OutputDir() + "\\CompileSrc",
                      Dest = OutputDir() + "\\CompileDest";
    TStringList Output;
    EXPECT_FALSE(CompileFile(ideA5, Src + "\\unit1.pas", Dest, &Output)) << "not installed";
    EXPECT_EQ(Output.Count(), 1);
    for (TIDEVersion V : {ideA5, ideB5}) {
        HKEY K = CreateRegKey(HKEY_CURRENT_USER, IDERegistryKey(V));
        ASSERT_NE(K, nullptr);
        ChangeRegStrValue(K, "RootDir", Root);
        RegCloseKey(K);
    }
    ASSERT_TRUE(ForceDirectories(Root + "\\Bin"));
    ASSERT_TRUE(ForceDirectories(Src));
    ASSERT_TRUE(ForceDirectories(Dest));
    char Self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Self, MAX_PATH);
    const std::string Fake = ExtractFilePath(Self) + "zel_fake_compiler.exe";
    for (const char* Tool : {"CMPA32.EXE", "CMPB32.EXE", "make.exe"})
        ASSERT_TRUE(CopyFileA(Fake.c_str(), (Root + "\\Bin\\" + Tool).c_str(), FALSE)) << Tool;
    auto Write = [](const std::string& Name, const std::string& Text) {
        FILE* F = fopen(Name.c_str(), "wb");
        ASSERT_NE(F, nullptr);
        fputs(Text.c_str(), F);
        fclose(F);
    };
    auto Read = [](const std::string& Name) {
        std::string Text;
        if (FILE* F = fopen(Name.c_str(), "rb")) {
            char Buffer[512];
            for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, F)) > 0;)
                Text.append(Buffer, N);
            fclose(F);
        }
        return Text;
    };
    const struct {
        TIDEVersion Version;
        const char* File;
        const char* Tool;
        const char* Options;
        const char* Product;
        std::vector<const char*> Gone;
    } Cases[] = {
        {ideA5, "unit1.pas", "CMPA32.EXE", "-q -b", "unit1.dcu", {}},
        {ideB5, "unit2.pas", "CMPB32.EXE", "-q -b -JPHN", "unit2.dcu", {}},
        {ideA5, "prog.dpr", "CMPA32.EXE", "-q -b", "prog.exe", {}},
        {ideA5, "kit.dpk", "CMPA32.EXE", "-q -b", "kit.BPL", {"kit.dcu", "kit.dcp"}},
        {ideB5, "kit2.bpk", "make.exe", "-B -f", "kit2.BPL", {"kit2.tds", "kit2.obj"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const std::string File = Src + "\\" + C.File;
        Write(File, "good source");
        Write(Dest + "\\" + C.Product, "an older product");
        ASSERT_TRUE(CompileFile(C.Version, File, Dest, &Output)) << Output.Text();
        EXPECT_EQ(Read(Src + "\\args.txt"),
                  "\"" + Root + "\\Bin\\" + C.Tool + "\" " + C.Options + " \"" + File + "\"");
        EXPECT_EQ(Read(Dest + "\\" + C.Product), "product");
        EXPECT_FALSE(FileExists(Src + "\\" + C.Product));
        for (const char* G : C.Gone)
            EXPECT_FALSE(FileExists(Src + "\\" + G)) << G;
    }
    // A failing compile answers false with only the error line, and moves nothing.
    Write(Src + "\\broken.pas", "bad source");
    EXPECT_FALSE(CompileFile(ideA5, Src + "\\broken.pas", Dest, &Output));
    ASSERT_EQ(Output.Count(), 1) << Output.Text();
    EXPECT_NE(Output.Get(0).find("Error: Undeclared identifier"), std::string::npos);
    EXPECT_FALSE(FileExists(Dest + "\\broken.dcu"));
    // A target folder that does not exist: the product cannot go there, and the call says so.
    Write(Src + "\\unit3.pas", "good source");
    EXPECT_FALSE(CompileFile(ideA5, Src + "\\unit3.pas", Dest + "\\missing", &Output));
    EXPECT_NE(Output.Text().find("Cannot move"), std::string::npos) << Output.Text();

    // The product goes over the file there through the one file writer (see WriterCases.h).
    CheckWriterCases({"CompileFile",
                      [&](const std::string& F) {
                          Write(Src + "\\unit4.pas", "good source");
                          if (!CompileFile(ideA5, Src + "\\unit4.pas", ExtractFilePath(F), &Output))
                              throw std::runtime_error(Output.Text());
                          // After the tool's own line, what the product's save kept.
                          return Output.Count() > 1 ? Output.Get(Output.Count() - 1) : std::string();
                      }},
                     Dest, "unit4.dcu");
}

TEST_F(InstallerTools, VersionsByTheirCodes) {
    struct Case {
        const char* Text;
        TIDEVersion Version;
    } Cases[] = {{"A2", ideA2}, {"b1", ideB1}, {" a5 ", ideA5}, {"B5", ideB5}, {"", ideB4}, {"C9", ideB4}};
    for (const Case& C : Cases)
        EXPECT_EQ(StrToIDEVersion(C.Text), C.Version) << C.Text;
    for (int V = ideA2; V <= ideB5; ++V)
        EXPECT_EQ(StrToIDEVersion(IDEVersionCode(static_cast<TIDEVersion>(V))), V);
    const std::string Dir = GetKitUnitOutputDir(ideA3);
    ASSERT_FALSE(Dir.empty());
    EXPECT_EQ(Dir.substr(Dir.size() - 6), "A3DPU_");
    EXPECT_TRUE(DirectoryExists(Dir));
    RemoveDirectoryA(Dir.c_str());
}

TEST_F(InstallerTools, CompilerOutputIsCutToItsErrors) {
    TStringList Output;
    Output.SetText("Pascal compiler Version 13.0 Copyright (c) 1983,99 the maker\r\n"
                   "unit1.pas(12)\r\n"
                   "unit1.pas(14) Error: Undeclared identifier: 'Foo'\r\n"
                   "unit1.pas(20) Warning: Variable 'I' might not have been initialized\r\n"
                   "unit1.pas(31) Fatal: Could not compile used unit 'Bar'\r\n"
                   "Error: banner Copyright line that only looks like an error\r\n"
                   "22 lines, 0.05 seconds.\r\n");
    ConvertErrors(&Output);
    EXPECT_EQ(Output.Text(), "unit1.pas(14) Error: Undeclared identifier: 'Foo'\r\n"
                             "unit1.pas(31) Fatal: Could not compile used unit 'Bar'\r\n");
    TStringList Clean;
    Clean.SetText("Pascal compiler Version 13.0\r\n22 lines, 0.05 seconds.\r\n");
    ConvertErrors(&Clean);
    EXPECT_EQ(Clean.Count(), 0);
    ConvertErrors(nullptr);
}

TEST_F(InstallerTools, PreviousVersionAsksBeforeGoingOn) {
    EXPECT_TRUE(InstallCheckPrevVersion("Kit")); // not installed: no question
    EXPECT_TRUE(Boxes.empty());
    AddUnInstaller("Kit", "remove.exe");
    BoxAnswer = IDCANCEL;
    EXPECT_FALSE(InstallCheckPrevVersion("Kit"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Installation Error");
    EXPECT_NE(Boxes[0].Text.find("Kit"), std::string::npos);
    BoxAnswer = IDOK;
    EXPECT_TRUE(InstallCheckPrevVersion("Kit"));
    EXPECT_TRUE(InstallCheckRunningIDE("Kit")); // no design environment runs here
    EXPECT_EQ(Boxes.size(), 2u);
}

// A copy of the contents file that no save made, standing under a name the writer's saves use, is
// kept whole under a name of its own as the file is written back, and a box tells the person where.
TEST_F(InstallerTools, AHelpContentsCopyKeptBesideTheFileIsNamedInABox) {
    const struct {
        const char* Name;
        bool (*Change)(const std::string& Cnt);
    } Changes[] = {
        {"adding", [](const std::string& Cnt) { return AddHelpToCntFile(Cnt, "kit.hlp", "Kit Help"); }},
        {"removing", [](const std::string& Cnt) { return RemoveHelpFromCntFile(Cnt, "main.hlp"); }},
    };
    for (const auto& C : Changes) {
        SCOPED_TRACE(C.Name);
        TTestFolder Folder;
        const std::string Cnt = Folder / "help.cnt";
        WriteWholeFile(Cnt, ":Base main.hlp\r\n");
        const std::string Written = ":Base main.hlp\r\n:Index Main=main.hlp\r\n";
        const TUnvouchedCopy Copy = PlantUnvouchedCopy(Cnt, Written);
        ASSERT_FALSE(Copy.Side.empty());
        Boxes.clear();
        EXPECT_TRUE(C.Change(Cnt));
        EXPECT_NE(ReadWholeFile(Cnt), Written) << "not written";
        EXPECT_EQ(ReadWholeFile(Copy.Kept), Copy.Text);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, "Installation Warning");
        EXPECT_EQ(Boxes[0].Text, UnvouchedCopyNote(Cnt, Copy));
        // Written again with nothing beside it, it says nothing.
        Boxes.clear();
        EXPECT_TRUE(AddHelpToCntFile(Cnt, "other.hlp", "Other"));
        EXPECT_TRUE(Boxes.empty());
    }
}

TEST_F(InstallerTools, HelpContentsEntries) {
    TTestFolder Folder;
    const std::string Cnt = Folder / "help.cnt";
    WriteWholeFile(Cnt, ":Base main.hlp\r\n:Index Main=main.hlp\r\n:Index Old=kit.hlp\r\n1 Topics\r\n");
    ASSERT_TRUE(AddHelpToCntFile(Cnt, "kit.hlp", "Kit Help"));
    EXPECT_EQ(ReadWholeFile(Cnt),
              ":Base main.hlp\r\n:Index Main=main.hlp\r\nKit Help =kit.hlp\r\n1 Topics\r\n");
    ASSERT_TRUE(RemoveHelpFromCntFile(Cnt, "kit.hlp"));
    EXPECT_EQ(ReadWholeFile(Cnt), ":Base main.hlp\r\n:Index Main=main.hlp\r\n1 Topics\r\n");
    EXPECT_TRUE(RemoveHelpFromCntFile(Cnt, "absent.hlp"));
    EXPECT_FALSE(AddHelpToCntFile(Folder / "missing.cnt", "kit.hlp", "Kit"));
    EXPECT_FALSE(FileExists(Folder / "missing.cnt"));

    // A disk that fills up while the file is written back leaves it whole, and says so.
    const std::string Whole = ":Base main.hlp\r\n:Index Main=main.hlp\r\n" + std::string(3000, 'x') + "\r\n";
    WriteWholeFile(Cnt, Whole);
    TSaveSeam Seam;
    Seam.BytesLeft = 100;
    TSaveSeamScope UseSeam(Seam);
    EXPECT_FALSE(AddHelpToCntFile(Cnt, "kit.hlp", "Kit Help"));
    EXPECT_EQ(ReadWholeFile(Cnt), Whole);
    Seam.BytesLeft = -1;
    EXPECT_TRUE(AddHelpToCntFile(Cnt, "kit.hlp", "Kit Help"));
    Seam.BytesLeft = 100;
    const std::string Added = ReadWholeFile(Cnt);
    EXPECT_FALSE(RemoveHelpFromCntFile(Cnt, "kit.hlp"));
    EXPECT_EQ(ReadWholeFile(Cnt), Added);
}

TEST_F(InstallerTools, TemplateMacrosAndLinks) {
    EXPECT_EQ(ProcessFileTemplate("%SYSTEM%a.dll;%WINDOWS%;%PROGRAMFILES%Kit;%OTHER%"),
              SystemDirectory() + "a.dll;" + WindowsDirectory() + ";" + AddSlash(ProgramFilesDirectory()) +
                  "Kit;%OTHER%");
    TTestFolder Folder;
    const std::string LinkFile = Folder / "kit.lnk";
    EXPECT_TRUE(CreateLink("C:\\windows\\notepad.exe", LinkFile, "Kit editor", Folder.Path()));
    EXPECT_TRUE(FileExists(LinkFile));
    EXPECT_FALSE(CreateLink("C:\\windows\\notepad.exe", Folder / "no\\such\\folder.lnk", "", ""));
}

TEST_F(InstallerTools, CDVolumeWithoutADevice) {
    if (GetCDDeviceID() >= 0)
        GTEST_SKIP() << "the machine has an auxiliary audio device";
    EXPECT_EQ(GetCDAudioVolume(), -1);
    SetCDAudioVolume(100); // nothing to set, nothing to fail
}

} // namespace

#include "controls/foundation/InstallerTools.h"

#include <mmsystem.h>
#include <objbase.h>
#include <shlobj.h>
#include <winver.h>

#include <vector>

#include "controls/foundation/FileParams.h"
#include "controls/foundation/PathUtils.h"
#include "controls/foundation/ProgramRunner.h"
#include "controls/foundation/RegistryStorage.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/MessageBox.h"

namespace {

const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
HKEY gUninstallRoot = HKEY_LOCAL_MACHINE;
std::string gUninstallKey = kUninstallKey;

const char* const kIDEBase = "Software\\Component Framework";
std::string gIDEBase = kIDEBase;
HKEY gIDEReadRoot = HKEY_LOCAL_MACHINE;

// Per version: its product line's key, its version number, its code, its program and compiler,
// and the major file version of the program.
const struct {
    const char* Product;
    const char* Number;
    const char* Code;
    const char* Exe;
    const char* Compiler;
    int32_t FileVersion;
} kIDEKeys[] = {
    {"IDE A", "2.0", "A2", "IDEA32.EXE", "CMPA32.EXE", 2},
    {"IDE B", "1.0", "B1", "IDEB32.EXE", "CMPB32.EXE", 1},
    {"IDE A", "3.0", "A3", "IDEA32.EXE", "CMPA32.EXE", 3},
    {"IDE B", "3.0", "B3", "IDEB32.EXE", "CMPB32.EXE", 3},
    {"IDE A", "4.0", "A4", "IDEA32.EXE", "CMPA32.EXE", 4},
    {"IDE B", "4.0", "B4", "IDEB32.EXE", "CMPB32.EXE", 4},
    {"IDE A", "5.0", "A5", "IDEA32.EXE", "CMPA32.EXE", 5},
    {"IDE B", "5.0", "B5", "IDEB32.EXE", "CMPB32.EXE", 5},
};

// What a compiler's output lines are told apart by: its error and fatal lines, and its banner.
const char* const kCompilerMarkers[] = {"Error:", "Fatal:", "Copyright"};

std::string AppKey(const std::string& Name) {
    return gUninstallKey + "\\" + Name;
}

// A key opened for the scope; nil when it cannot be opened.
class TOpenKey {
public:
    TOpenKey(HKEY Root, const std::string& Path, REGSAM Access, bool Create) {
        const LONG R =
            Create ? RegCreateKeyExA(Root, Path.c_str(), 0, nullptr, 0, Access, nullptr, &FKey, nullptr)
                   : RegOpenKeyExA(Root, Path.c_str(), 0, Access, &FKey);
        if (R != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~TOpenKey() {
        if (FKey)
            RegCloseKey(FKey);
    }
    TOpenKey(const TOpenKey&) = delete;
    TOpenKey& operator=(const TOpenKey&) = delete;
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

// A string value; empty when the key or the value is missing or holds no text.
std::string StringValueOf(HKEY Root, const std::string& Path, const std::string& Name) {
    TRegistry Reg;
    Reg.SetRootKey(Root);
    if (!Reg.OpenKeyReadOnly("\\" + Path))
        return std::string();
    try {
        return Reg.ReadString(Name);
    } catch (const ERegistryException&) {
        return std::string();
    }
}

bool ReplaceAll(std::string& Text, const std::string& Macro, const std::string& Value) {
    bool Any = false;
    for (size_t P = Text.find(Macro); P != std::string::npos; P = Text.find(Macro, P + Value.size())) {
        Text.replace(P, Macro.size(), Value);
        Any = true;
    }
    return Any;
}

bool LoadLines(const std::string& FileName, TStringList& Lines) {
    try {
        Lines.LoadFromFile(FileName);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Through the safe writer: a write that fails half-way leaves the file as it was. A file the writer
// kept beside it under a name of its own (one it found under a name its saves use) is the person's,
// who is told where it went as the other setup checks tell them, in a box.
bool SaveLines(const std::string& FileName, TStringList& Lines) {
    std::string Kept;
    try {
        Kept = SaveStringToFile(Lines.Text(), FileName);
    } catch (const Exception&) {
        return false;
    }
    if (!Kept.empty())
        ShowMessageBox(Kept, "Installation Warning", MB_OK | MB_ICONWARNING);
    return true;
}

} // namespace

void SetUninstallLocation(HKEY Root, const std::string& Key) {
    gUninstallRoot = Root;
    gUninstallKey = Key;
}

void ResetUninstallLocation() {
    SetUninstallLocation(HKEY_LOCAL_MACHINE, kUninstallKey);
}

std::string IDERegistryKey(TIDEVersion Version) {
    const auto& K = kIDEKeys[Version];
    return gIDEBase + "\\" + K.Product + "\\" + K.Number;
}

void SetIDERegistryBase(const std::string& Key, HKEY ReadRoot) {
    gIDEBase = Key;
    gIDEReadRoot = ReadRoot;
}

std::string ReadIDERegString(TIDEVersion Version, const std::string& Name) {
    return StringValueOf(gIDEReadRoot, IDERegistryKey(Version), Name);
}

std::string GetIDEDir(TIDEVersion Version) {
    const std::string Dir = ReadIDERegString(Version, "RootDir");
    return Dir.empty() ? Dir : AddSlash(Dir);
}

std::string GetIDEHelpDir(TIDEVersion Version) {
    const std::string Dir = GetIDEDir(Version);
    return Dir.empty() ? Dir : Dir + "HELP\\";
}

std::string GetIDEExeName(TIDEVersion Version) {
    const std::string Dir = GetIDEDir(Version);
    return Dir.empty() ? Dir : Dir + "Bin\\" + kIDEKeys[Version].Exe;
}

std::string GetIDECompilerName(TIDEVersion Version) {
    const std::string Dir = GetIDEDir(Version);
    return Dir.empty() ? Dir : Dir + "Bin\\" + kIDEKeys[Version].Compiler;
}

std::string GetIDELibSearchText(TIDEVersion Version) {
    const std::string Dir = GetIDEDir(Version);
    if (Dir.empty())
        return Dir;
    std::string Text;
    for (const char* Part : {"Lib\\Obj", "Lib", "Source\\Samples", "Source\\Toolsapi", "Source\\Rtl\\Win",
                             "Source\\Rtl\\Sys", "Source\\Vcl", "Doc"})
        Text += Dir + Part + ";";
    return Text;
}

std::string IDEVersionCode(TIDEVersion Version) {
    return kIDEKeys[Version].Code;
}

TIDEVersion StrToIDEVersion(const std::string& Text) {
    for (int V = ideA2; V <= ideB5; ++V)
        if (SameText(Trim(Text), kIDEKeys[V].Code))
            return static_cast<TIDEVersion>(V);
    return ideB4;
}

std::string GetKitUnitOutputDir(TIDEVersion Version) {
    char Temp[MAX_PATH + 1] = {};
    const DWORD N = GetTempPathA(sizeof Temp, Temp);
    if (N == 0 || N > MAX_PATH)
        return std::string();
    const std::string Dir = AddSlash(Temp) + kIDEKeys[Version].Code + "DPU_";
    if (!CreateDirectoryA(Dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return std::string();
    return Dir;
}

int32_t ExpectedIDEFileVersion(TIDEVersion Version) {
    return kIDEKeys[Version].FileVersion;
}

bool VersionCorrect(TIDEVersion Version) {
    const std::string Exe = GetIDEExeName(Version);
    if (Exe.empty() || GetFileAttributesA(Exe.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    const int32_t Expected = ExpectedIDEFileVersion(Version);
    if (Expected < 0)
        return true;
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeA(Exe.c_str(), &Ignored);
    if (Size == 0)
        return false;
    std::vector<char> Info(Size);
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    if (!GetFileVersionInfoA(Exe.c_str(), 0, Size, Info.data()) ||
        !VerQueryValueA(Info.data(), "\\", reinterpret_cast<void**>(&Fixed), &Length) || !Fixed ||
        Length < sizeof(VS_FIXEDFILEINFO))
        return false;
    return static_cast<int32_t>(HIWORD(Fixed->dwFileVersionMS)) == Expected;
}

void ResetIDERegistryBase() {
    SetIDERegistryBase(kIDEBase, HKEY_LOCAL_MACHINE);
}

bool AddInstalledPackage(TIDEVersion Version, const std::string& FileName, const std::string& Description) {
    if (FileName.empty())
        return false;
    TOpenKey Key(HKEY_CURRENT_USER, IDERegistryKey(Version) + "\\Known Packages", KEY_ALL_ACCESS, true);
    return Key.Get() && ChangeRegStrValue(Key.Get(), FileName, Description);
}

void ConvertErrors(TStrings* Output) {
    if (!Output)
        return;
    TStringList Errors;
    for (int I = 0; I < Output->Count(); ++I) {
        const std::string& Line = Output->Get(I);
        const bool Error = Line.find(kCompilerMarkers[0]) != std::string::npos ||
                           Line.find(kCompilerMarkers[1]) != std::string::npos;
        if (Error && Line.find(kCompilerMarkers[2]) == std::string::npos)
            Errors.Add(Line);
    }
    Output->Assign(&Errors);
}

std::string IDEPackageExtension(TIDEVersion Version) {
    switch (Version) {
    case ideA2:
    case ideB1:
        return std::string();
    case ideA3:
        return ".DPL";
    default:
        return ".BPL";
    }
}

bool CompileFile(TIDEVersion Version, const std::string& FileName, const std::string& DestFolder,
                 TStrings* Output) {
    TStringList Ignored;
    TStrings* Out = Output ? Output : &Ignored;
    Out->Clear();
    const std::string Dir = GetIDEDir(Version);
    if (Dir.empty()) {
        Out->Add("The design environment " + IDEVersionCode(Version) + " is not installed");
        return false;
    }
    const std::string Ext = LowerCase(ExtractFileExt(FileName));
    const bool LineA = Version == ideA2 || Version == ideA3 || Version == ideA4 || Version == ideA5;
    std::string Tool = GetIDECompilerName(Version), Options = "-q -b";
    if (!LineA && Ext == ".pas")
        Options = "-q -b -JPHN";
    else if (!LineA) {
        Tool = Dir + "Bin\\make.exe";
        Options = "-B -f";
    }
    std::string Text;
    const bool Ran = RunProgram("\"" + Tool + "\" " + Options + " \"" + FileName + "\"",
                                ExtractFilePath(FileName), Text, true);
    Out->SetText(Text);
    if (!Ran) {
        // A tool that never started says why; a compiler that failed leaves its error lines.
        TStringList Errors;
        Errors.Assign(Out);
        ConvertErrors(&Errors);
        if (Errors.Count() > 0)
            Out->Assign(&Errors);
        return false;
    }
    std::string Product;
    std::vector<std::string> ByProducts;
    if (Ext == ".pas")
        Product = ChangeFileExt(FileName, ".dcu");
    else if (Ext == ".dpr")
        Product = ChangeFileExt(FileName, ".exe");
    else if (Ext == ".dpk" || Ext == ".bpk" || Ext == ".mak") {
        const std::string Package = IDEPackageExtension(Version);
        if (!Package.empty())
            Product = ChangeFileExt(FileName, Package);
        for (const char* By : Ext == ".dpk" ? std::vector<const char*>{".dcu", ".dcp"}
                                            : std::vector<const char*>{".tds", ".obj"})
            ByProducts.push_back(ChangeFileExt(FileName, By));
    }
    for (const std::string& By : ByProducts)
        DeleteFileA(By.c_str());
    if (Product.empty())
        return true;
    const std::string Target = IncludeTrailingBackslash(DestFolder) + ExtractFileName(Product);
    if (SameText(Target, Product))
        return true;
    // The product's bytes take the place of the file there through the program's one file writer:
    // it keeps its other names (links), a failed write leaves it whole, and no file of the person's
    // beside it is written over. Only then does the product go from beside the source.
    try {
        std::string Bytes;
        {
            TFileStream In(Product, fmOpenRead | fmShareDenyWrite);
            Bytes = In.ReadRemaining();
        }
        if (const std::string Kept = SaveBytesToFile(Target, Bytes); !Kept.empty())
            Out->Add(Kept);
    } catch (const Exception& E) {
        Out->Add("Cannot move " + Product + " to " + Target + ": " + E.Message());
        return false;
    }
    DeleteFileA(Product.c_str());
    return true;
}

bool AddUnInstaller(const std::string& Name, const std::string& Command) {
    TOpenKey Key(gUninstallRoot, AppKey(Name), KEY_ALL_ACCESS, true);
    return Key.Get() && ChangeRegStrValue(Key.Get(), "DisplayName", Name) &&
           ChangeRegStrValue(Key.Get(), "UninstallString", Command);
}

bool RemoveUnInstaller(const std::string& Name) {
    if (Name.empty())
        return false;
    const bool Gone = HSDeleteRegKey(gUninstallRoot, gUninstallKey, Name);
    TOpenKey Parent(gUninstallRoot, gUninstallKey, KEY_READ, false);
    if (Parent.Get())
        RegFlushKey(Parent.Get());
    return Gone;
}

bool IsAppInstalled(const std::string& Name) {
    return !Name.empty() && TOpenKey(gUninstallRoot, AppKey(Name), KEY_READ, false).Get() != nullptr;
}

std::string GetUnInstallInfo(const std::string& Name, const std::string& ValueName) {
    return StringValueOf(gUninstallRoot, AppKey(Name), ValueName);
}

bool AddUnInstallInfo(const std::string& Name, const std::string& ValueName, const std::string& Value) {
    TOpenKey Key(gUninstallRoot, AppKey(Name), KEY_ALL_ACCESS, true);
    return Key.Get() && ChangeRegStrValue(Key.Get(), ValueName, Value);
}

bool AddUnInstallFilesInfo(const std::string& Name, const TStrings* Files) {
    TOpenKey Key(gUninstallRoot, AppKey(Name) + "\\Files", KEY_ALL_ACCESS, true);
    if (!Key.Get() || !Files)
        return false;
    bool Ok = true;
    const DWORD Zero = 0;
    for (int I = 0; I < Files->Count(); ++I)
        Ok = RegSetValueExA(Key.Get(), Files->Get(I).c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&Zero), sizeof Zero) == ERROR_SUCCESS &&
             Ok;
    return Ok;
}

void GetUninstallFilesInfo(const std::string& Name, TStrings* Files) {
    TOpenKey Key(gUninstallRoot, AppKey(Name) + "\\Files", KEY_READ, false);
    if (!Key.Get() || !Files)
        return;
    char ValueName[MAX_PATH + 1];
    for (DWORD I = 0;; ++I) {
        DWORD Length = sizeof ValueName;
        if (RegEnumValueA(Key.Get(), I, ValueName, &Length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        Files->Add(std::string(ValueName, Length));
    }
}

bool RemoveUninstallFilesInfo(const std::string& Name) {
    return HSDeleteRegKey(gUninstallRoot, AppKey(Name), "Files");
}

HKEY CreateRegKey(HKEY Root, const std::string& Path) {
    HKEY Key = nullptr;
    if (RegCreateKeyExA(Root, Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return Key;
}

bool ChangeRegStrValue(HKEY Key, const std::string& Name, const std::string& Value) {
    return Key && RegSetValueExA(Key, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                 static_cast<DWORD>(Value.size() + 1)) == ERROR_SUCCESS;
}

bool RemoveHelpFromCntFile(const std::string& CntFile, const std::string& HelpFile) {
    TStringList Lines;
    if (!LoadLines(CntFile, Lines))
        return false;
    const int32_t Index = IndexOfValue(&Lines, HelpFile);
    if (Index < 0)
        return true;
    Lines.Delete(Index);
    return SaveLines(CntFile, Lines);
}

bool AddHelpToCntFile(const std::string& CntFile, const std::string& HelpFile, const std::string& Title) {
    TStringList Lines;
    if (!LoadLines(CntFile, Lines))
        return false;
    const int32_t Old = IndexOfValue(&Lines, HelpFile);
    if (Old >= 0)
        Lines.Delete(Old);
    int At = 0;
    for (int I = 0; I < Lines.Count(); ++I)
        if (Lines.Get(I).rfind(":Index ", 0) == 0)
            At = I + 1;
    Lines.Insert(At, Title + " =" + HelpFile);
    return SaveLines(CntFile, Lines);
}

std::string ProcessFileTemplate(const std::string& Text) {
    std::string Result = Text;
    ReplaceAll(Result, "%SYSTEM%", SystemDirectory());
    ReplaceAll(Result, "%WINDOWS%", WindowsDirectory());
    ReplaceAll(Result, "%PROGRAMFILES%", AddSlash(ProgramFilesDirectory()));
    for (TIDEVersion Version : {ideB3, ideA4, ideB4, ideA5, ideB5})
        if (const std::string Macro = "%" + IDEVersionCode(Version) + "HELP%";
            Result.find(Macro) != std::string::npos)
            ReplaceAll(Result, Macro, GetIDEHelpDir(Version));
    return Result;
}

bool InstallCheckRunningIDE(const std::string& ProductName) {
    if (!FindWindowA("TAppBuilder", nullptr) && !FindWindowA("TPropertyInspector", nullptr))
        return true;
    const std::string Text = "A development environment is running. Close every development environment "
                             "before you install " +
                             ProductName + ", then go on.";
    return ShowMessageBox(Text, "Installation Warning", MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

bool InstallCheckPrevVersion(const std::string& ProductName) {
    if (!IsAppInstalled(ProductName))
        return true;
    const std::string Text = "A previous version of " + ProductName +
                             " is installed. Uninstall it before you install this version.";
    return ShowMessageBox(Text, "Installation Error", MB_OKCANCEL | MB_ICONERROR) == IDOK;
}

bool CreateLink(const std::string& Target, const std::string& LinkFile, const std::string& Description,
                const std::string& WorkDir) {
    const HRESULT Init = CoInitialize(nullptr);
    TScopeGuard Uninit([&] {
        if (SUCCEEDED(Init))
            CoUninitialize();
    });
    IShellLinkA* Link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&Link))))
        return false;
    TScopeGuard ReleaseLink([&] { Link->Release(); });
    Link->SetPath(Target.c_str());
    if (!Description.empty())
        Link->SetDescription(Description.c_str());
    if (!WorkDir.empty())
        Link->SetWorkingDirectory(WorkDir.c_str());
    IPersistFile* File = nullptr;
    if (FAILED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&File))))
        return false;
    TScopeGuard ReleaseFile([&] { File->Release(); });
    std::wstring Wide(LinkFile.size() + 1, L'\0');
    const int N =
        MultiByteToWideChar(CP_ACP, 0, LinkFile.c_str(), -1, Wide.data(), static_cast<int>(Wide.size()));
    if (N <= 0)
        return false;
    return SUCCEEDED(File->Save(Wide.c_str(), TRUE));
}

int32_t GetCDDeviceID() {
    const UINT Count = auxGetNumDevs();
    for (UINT I = 0; I < Count; ++I) {
        AUXCAPSA Caps{};
        if (auxGetDevCapsA(I, &Caps, sizeof Caps) == MMSYSERR_NOERROR && (Caps.dwSupport & AUXCAPS_VOLUME))
            return static_cast<int32_t>(I);
    }
    return -1;
}

void SetCDAudioVolume(int32_t Volume) {
    const int32_t Device = GetCDDeviceID();
    if (Device < 0)
        return;
    const DWORD Channel = static_cast<DWORD>(Volume * 256) & 0xFFFF;
    auxSetVolume(static_cast<UINT>(Device), Channel | (Channel << 16));
}

int32_t GetCDAudioVolume() {
    const int32_t Device = GetCDDeviceID();
    DWORD Volume = 0;
    if (Device < 0 || auxGetVolume(static_cast<UINT>(Device), &Volume) != MMSYSERR_NOERROR)
        return -1;
    return static_cast<int32_t>(((Volume & 0xFFFF) >> 9) + ((Volume >> 16) >> 9));
}

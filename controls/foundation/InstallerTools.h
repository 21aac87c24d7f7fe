#pragma once
// What the family's setup tools use: uninstall information, help contents files, file-template
// macros, set-up checks, shell links and the CD drive's volume.

#include <cstdint>
#include <string>

#include "framework/core/Win.h"

class TStrings;

// Where uninstall information lives: HKEY_LOCAL_MACHINE and
// "Software\Microsoft\Windows\CurrentVersion\Uninstall" unless a test points it elsewhere.
void SetUninstallLocation(HKEY Root, const std::string& Key);
void ResetUninstallLocation();

// The subkey Name with "DisplayName" = Name and "UninstallString" = Command.
bool AddUnInstaller(const std::string& Name, const std::string& Command);
// Deletes the subkey with everything below it.
bool RemoveUnInstaller(const std::string& Name);
bool IsAppInstalled(const std::string& Name);
// Empty when the subkey or the value is missing.
std::string GetUnInstallInfo(const std::string& Name, const std::string& ValueName);
bool AddUnInstallInfo(const std::string& Name, const std::string& ValueName, const std::string& Value);
// Each file name as an integer value 0 under the subkey's "Files" key.
bool AddUnInstallFilesInfo(const std::string& Name, const TStrings* Files);
// Appends the value names of "Files".
void GetUninstallFilesInfo(const std::string& Name, TStrings* Files);
bool RemoveUninstallFilesInfo(const std::string& Name);

// The versions of the framework's design environments, of its two product lines, oldest first;
// the kit's own is the last.
enum TIDEVersion { ideA2, ideB1, ideA3, ideB3, ideA4, ideB4, ideA5, ideB5 };
// The key under which a version keeps its settings, below the base that the environments share
// ("Software\Component Framework" unless a test points it elsewhere): "<base>\IDE A\5.0".
std::string IDERegistryKey(TIDEVersion Version);
// Where the environments' settings are read: HKEY_LOCAL_MACHINE below the base, unless a test
// points them elsewhere.
void SetIDERegistryBase(const std::string& Key, HKEY ReadRoot = HKEY_LOCAL_MACHINE);
void ResetIDERegistryBase();
// A string value of the version's key; empty when the key or the value is missing.
std::string ReadIDERegString(TIDEVersion Version, const std::string& Name);
// The version's installation folder (its "RootDir" value) with a trailing backslash; empty when
// the version is not installed.
std::string GetIDEDir(TIDEVersion Version);
// Its help folder: the installation folder and "HELP\"; empty when not installed.
std::string GetIDEHelpDir(TIDEVersion Version);
// The environment's program and its command-line compiler, both in "Bin\" of the installation
// folder; empty when not installed.
std::string GetIDEExeName(TIDEVersion Version);
std::string GetIDECompilerName(TIDEVersion Version);
// The folders the version's compiler searches for units, each after a ";": Lib\Obj, Lib,
// Source\Samples, Source\Toolsapi, Source\Rtl\Win, Source\Rtl\Sys, Source\Vcl and Doc of the
// installation folder; empty when not installed.
std::string GetIDELibSearchText(TIDEVersion Version);
// The version's two-character code ("A2" ... "B5").
std::string IDEVersionCode(TIDEVersion Version);
// The version whose code the text is (ignoring case); ideB4 for any other text.
TIDEVersion StrToIDEVersion(const std::string& Text);
// The folder where the kit's compiled units for the version go: the temporary folder, the
// version's code and "DPU_", made when missing; empty when it cannot be made.
std::string GetKitUnitOutputDir(TIDEVersion Version);
// The major file version the kit expects of the version's program (its version number); -1 would
// take any.
int32_t ExpectedIDEFileVersion(TIDEVersion Version);
// True when the version's program exists and its file version's major number is the one the kit
// expects.
bool VersionCorrect(TIDEVersion Version);
// Registers a package with the version for the current user: the string value FileName =
// Description under the version's "Known Packages" key, made when missing. False when it cannot
// be written.
bool AddInstalledPackage(TIDEVersion Version, const std::string& FileName, const std::string& Description);
// Reduces a command-line compiler's output to its error lines: those that carry "Error:" or
// "Fatal:", leaving out the compiler's banner.
void ConvertErrors(TStrings* Output);
// The extension of the version's package files: ".DPL" for A 3, ".BPL" for B 3 and later, empty
// for the versions without packages.
std::string IDEPackageExtension(TIDEVersion Version);
// Compiles FileName with the version's command-line tool, in the file's folder: line A's compiler
// ("-q -b"), or line B's compiler for a ".pas" ("-q -b -JPHN") and its "make.exe" for any other file
// ("-B -f"). On success the product (the ".dcu" of a ".pas", the ".exe" of a ".dpr", the package of
// a ".dpk", ".bpk" or ".mak") is moved into DestFolder, written over a file there through the one
// file writer (SaveBytesToFile), and the by-products of a package are deleted. False when the
// version is not installed, the tool fails (Output then holds the compiler's error lines, or why it
// could not start) or the product cannot be moved (Output says so, and the file there is left as it
// was). Output receives what the tool wrote, then what the product's save kept beside the file.
bool CompileFile(TIDEVersion Version, const std::string& FileName, const std::string& DestFolder,
                 TStrings* Output);

// Opens or creates the key with full access; nil on failure. The caller closes it.
HKEY CreateRegKey(HKEY Root, const std::string& Path);
bool ChangeRegStrValue(HKEY Key, const std::string& Name, const std::string& Value);

// Removes the entry whose value part is HelpFile, then adds "Title =HelpFile" after the index
// section's ":Index " lines (at the top when there are none). False when the file cannot be read
// or written; the file is then unchanged. A file the write keeps beside the contents file is named in
// a box ("Installation Warning").
bool AddHelpToCntFile(const std::string& CntFile, const std::string& HelpFile, const std::string& Title);
bool RemoveHelpFromCntFile(const std::string& CntFile, const std::string& HelpFile);

// Replaces the eight macros (case as written) by their folders, each with a trailing backslash:
// "%SYSTEM%", "%WINDOWS%", "%PROGRAMFILES%", and the help folders of the five newest design
// environments, "%B3HELP%", "%A4HELP%", "%B4HELP%", "%A5HELP%" and "%B5HELP%" (empty for one that is
// not installed).
std::string ProcessFileTemplate(const std::string& Text);

// When a design environment's main or inspector window is open, warns (box "Installation
// Warning", OK and Cancel) and answers whether to go on; true when none is open.
bool InstallCheckRunningIDE(const std::string& ProductName);
// When ProductName is installed, advises removing it first (box "Installation Error", OK to go
// on, Cancel to stop); true to go on.
bool InstallCheckPrevVersion(const std::string& ProductName);

// A shell link to Target saved as LinkFile; Description and WorkDir only when not empty.
bool CreateLink(const std::string& Target, const std::string& LinkFile, const std::string& Description,
                const std::string& WorkDir);

// The first auxiliary audio device with volume control; -1 when none.
int32_t GetCDDeviceID();
// Both channels to Volume * 256; nothing without a device.
void SetCDAudioVolume(int32_t Volume);
// The mean of the two channels in the units SetCDAudioVolume takes; -1 without a device.
int32_t GetCDAudioVolume();

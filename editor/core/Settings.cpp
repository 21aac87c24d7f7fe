#include "editor/core/Settings.h"

#include "controls/textmodel/MemoSource.h"

#include "editor/core/AppState.h"
#include "editor/core/CommandLine.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EditorMessageBox.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/InserterConfig.h"
#include "editor/core/PathHelpers.h"
#include "editor/core/SaveLeftovers.h"
#include "editor/core/UpdateCheck.h"
#include "engine/utils/QXRegistryEx.h"
#include "framework/core/CodePage.h"
#include "framework/core/DiskFile.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Graphics.h"

#include <exception>
#include <functional>

namespace {

// Why the last WriteSettings failed (the first refusal it met), empty when it did not.
std::string lastWriteFailure;

// Writes each scratch pad to its file; true when all were written, or when the user, told which
// could not be and why, chooses to close all the same. A file the save kept beside a pad's file under
// a name of its own (one it found under a name its saves use) is named before the program closes:
// the status line that names it after a save is gone with the window.
bool scratchPadsSaved() {
    std::string failures, kept;
    for (const auto& [pad, file] : {std::pair{p->vol->scratchPad1, &p->config->scratchPad1File},
                                    std::pair{p->vol->scratchPad2, &p->config->scratchPad2File}}) {
        if (!pad || file->isEmpty())
            continue;
        try {
            if (const std::string note = pad->SaveToFile(file->getString()); !note.empty())
                kept += "\n" + note;
        } catch (const std::exception& e) {
            // The writer's own words name the file; others get its name before them.
            const std::string why = e.what(), quoted = ShownFileName(file->getString());
            failures += "\n" + (why.find(quoted) != std::string::npos ? why : quoted + ": " + why);
        }
    }
    // One box says all of it.
    if (failures.empty()) {
        if (!kept.empty())
            EditorMessageBox(nullptr, "The scratch pads are saved." + kept, UnfinishedSaveCaption,
                             ZelBoxInformation);
        return true;
    }
    return EditorMessageBox(nullptr,
                            "A scratch pad could not be saved:" + failures + (kept.empty() ? "" : "\n") +
                                kept +
                                "\n\nIf ZEL Orvalent Lite closes now, the text of that scratch pad is lost. "
                                "Close anyway?",
                            "Orvalent: Scratch Pad Not Saved", ZelBoxQuestion) == IDYES;
}

std::vector<std::string> readFailures;

// Each read keeps the record's value as its default; a missing integer is written back, a missing
// string too (but never InstallDirV30). A stored value the program refuses (of another type, or
// one it cannot use) gives way to the record's value, which is written over it: what is refused
// once is not refused again at every start.
struct Reader {
    QXRegistryEx& reg;
    // A key that refuses the write still had its value read.
    void replace(const char* name, int32_t value) {
        try {
            reg.WriteInteger(name, value);
        } catch (const std::exception&) {
        }
    }
    void replace(const char* name, const StrStore& value) {
        try {
            reg.WriteStrStore(name, value);
        } catch (const std::exception&) {
        }
    }
    void integer(const char* name, int32_t& value) {
        reg.ReadInteger(name, &value);
        if (reg.Refused())
            replace(name, value);
    }
    // A stored number outside the range the program can use (a damaged or hostile value) is refused.
    void number(const char* name, int32_t& value, int32_t low, int32_t high) {
        int32_t stored = value;
        reg.ReadInteger(name, &stored);
        if (stored >= low && stored <= high)
            value = stored;
        if (reg.Refused() || stored != value)
            replace(name, value);
    }
    void word(const char* name, uint32_t& value) {
        int32_t v = static_cast<int32_t>(value);
        integer(name, v);
        value = static_cast<uint32_t>(v);
    }
    void flag(const char* name, bool& value) {
        reg.ReadBool(name, &value);
        if (reg.Refused())
            replace(name, value ? 1 : 0);
    }
    void text(const char* name, StrStore& value) {
        reg.ReadString(name, &value, QXRegistryEx::WriteBack);
        if (reg.Refused())
            replace(name, value);
    }
};

// Positions and sizes of windows and panes, in pixels.
constexpr int32_t ScreenLimit = 32000;
constexpr int32_t LargestFontSize = 400;
constexpr int32_t WidestRightMargin = 9999;
// Sort columns are stored signed, the sign giving the direction.
constexpr int32_t ListColumnLimit = 16;
// The drag-and-drop tools are numbered from 1; -1 is none.
constexpr int32_t DragDropToolCount = 5;

// Opens a key; a key that cannot be opened is noted and its values are left at their defaults.
bool openKey(QXRegistryEx& reg, const char* key) {
    bool ok = false;
    try {
        ok = reg.OpenKey(key, true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        readFailures.push_back(std::string("HKEY_CURRENT_USER\\") + key);
    return ok;
}

// Values of a key, guarded: a refused write-back of a missing value ends the key's reading and
// counts as a failure of that key.
bool readValues(QXRegistryEx& reg, const char* key, const std::function<void(Reader&)>& body) {
    if (!openKey(reg, key))
        return false;
    try {
        Reader r{reg};
        body(r);
    } catch (const std::exception& e) {
        readFailures.push_back(std::string("HKEY_CURRENT_USER\\") + key + " (" + e.what() + ")");
        reg.CloseKey();
        return false;
    }
    reg.CloseKey();
    return true;
}

std::string insPrefix(const inserterclass* ins, const char* suffix) {
    return std::string(ins->valuePrefix.getString()) + suffix;
}

template <class F> void forEachInserter(F f) {
    PointerArrayManager& list = p->vol->inserters;
    for (int32_t i = 0; i < list.count(); ++i)
        if (auto* ins = static_cast<inserterclass*>(list.at(i)))
            f(ins);
}

void applyFixedSettings() {
    interfaceclass& in = *p->iface;
    prgconfigclass& cf = *p->config;
    // The resource window and the split view are hidden by the defaults alone, so that a stored
    // setting that shows either takes effect.
    in.flags2 &= ~2u;
    if (in.mainFormWidth < 480)
        in.mainFormWidth = 480;
    cf.flags &= ~0xC00000u;
    cf.flags |= 0x8000000u;
    cf.unstored[0] = 1;
    cf.unstored[1] = 1;
}

} // namespace

std::string ProgramOwnFolder() {
    char path[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return ".";
    std::string s(path, n);
    size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

const std::vector<std::string>& SettingsReadFailures() {
    return readFailures;
}

int32_t ReadSettings() {
    readFailures.clear();
    if (!p)
        return 0;
    // Files named in the settings that were refused, one sentence each, told once all is read.
    std::vector<std::string> refusedFiles;
    interfaceclass& in = *p->iface;
    volatileclass& vol = *p->vol;
    prgconfigclass& cf = *p->config;
    toolsclass& tl = *p->tools;
    bool ok = true;
    QXRegistryEx reg(QXRegistryEx::UseFallback);

    ok = readValues(reg, ZelRegistryRoot,
                    [&](Reader& r) {
                        StrStore dir;
                        r.reg.ReadString("InstallDir"
                                         "V30",
                                         &dir, 0);
                        dir.trim();
                        dir.removeSuffix("\\");
                        // Without an install folder every default path would begin with "\": the
                        // program's own folder stands in.
                        if (dir.isEmpty())
                            dir = ProgramOwnFolder().c_str();
                        vol.programFolder = dir;
                        vol.documentationFolder = dir;
                        vol.documentationFolder << "\\Documentation";
                        UpdateInserters(p->vol->inserters, 1);
                        r.flag("FirstTimeAfterInstall", vol.firstTimeAfterInstall);
                    }) &&
         ok;
    if (vol.programFolder.isEmpty()) {
        vol.programFolder = ProgramOwnFolder().c_str();
        vol.documentationFolder = vol.programFolder;
        vol.documentationFolder << "\\Documentation";
    }

    ok = readValues(
             reg, ZelRegistryInterface,
             [&](Reader& r) {
                 r.number("MainFormTop", in.mainFormTop, -ScreenLimit, ScreenLimit);
                 r.number("MainFormLeft", in.mainFormLeft, -ScreenLimit, ScreenLimit);
                 r.number("MainFormWidth", in.mainFormWidth, 0, ScreenLimit);
                 r.number("MainFormHeight", in.mainFormHeight, 0, ScreenLimit);
                 r.number("OpenDialogHeight", in.openDialogHeight, -1, ScreenLimit);
                 r.number("OpenDialogWidth", in.openDialogWidth, -1, ScreenLimit);
                 r.number("SaveDialogHeight", in.saveDialogHeight, -1, ScreenLimit);
                 r.number("SaveDialogWidth", in.saveDialogWidth, -1, ScreenLimit);
                 r.number("HorzSplit1Position", in.horzSplit1Position, 0, ScreenLimit);
                 r.number("ResultsMessageSplitPosition", in.resultsMessageSplitPosition, 0, ScreenLimit);
                 r.integer("OpenedFilesSortBy", in.openedFilesSortBy);
                 r.number("OpenDialogViewStyle", in.openDialogViewStyle, -1, 3);
                 r.number("SaveDialogViewStyle", in.saveDialogViewStyle, -1, 3);
                 r.number("OpenDialogSortColumn", in.openDialogSortColumn, -ListColumnLimit, ListColumnLimit);
                 r.number("SaveDialogSortColumn", in.saveDialogSortColumn, -ListColumnLimit, ListColumnLimit);
                 forEachInserter([&](inserterclass* ins) {
                     r.number(insPrefix(ins, "Top").c_str(), ins->top, -ScreenLimit, ScreenLimit);
                     r.number(insPrefix(ins, "Left").c_str(), ins->left, -ScreenLimit, ScreenLimit);
                     r.number(insPrefix(ins, "Width").c_str(), ins->width, 0, ScreenLimit);
                 });
                 vol.normalLeft = in.mainFormLeft;
                 vol.normalTop = in.mainFormTop;
                 vol.normalWidth = in.mainFormWidth;
                 vol.normalHeight = in.mainFormHeight;
                 vol.normalBoundsValid = 1;
                 r.number("DragDropWindowTop", in.dragDropWindowTop, -ScreenLimit, ScreenLimit);
                 r.number("DragDropWindowLeft", in.dragDropWindowLeft, -ScreenLimit, ScreenLimit);
                 r.word("Flags40", in.flags);
                 r.word("Flags2V45", in.flags2);
                 if (p->updateCheck && (in.flags2 & If2UpdateCheck))
                     p->updateCheck->switchState = UpdateCheckSwitchedOn;
                 r.text("SelectedFolder", in.selectedFolder);
                 r.number("RightMargin", cf.rightMargin, 2, WidestRightMargin);
                 r.text("TabStops", cf.tabStops);
                 r.text("Delimiters", cf.delimiters);
                 StrStore fontName(cf.editorFont->Name().c_str());
                 int32_t fontSize = cf.editorFont->Size();
                 r.text("EditorFontName", fontName);
                 r.number("EditorFontSize", fontSize, 1, LargestFontSize);
                 if (!fontName.isEmpty())
                     cf.editorFont->SetName(fontName.getString());
                 if (fontSize > 0)
                     cf.editorFont->SetSize(fontSize);
                 r.number("EditorBackgroundColor", cf.editorBackgroundColor, 0, 0xFFFFFF);
                 r.number("EditorFontColor", cf.editorFontColor, 0, 0xFFFFFF);
                 r.number("EditorLineNumberColor", cf.editorLineNumberColor, 0, 0xFFFFFF);
             }) &&
         ok;

    ok = readValues(reg, ZelRegistryOptions,
                    [&](Reader& r) {
                        r.word("Flags40", cf.flags);
                        r.text("HTMLExtensions", cf.htmlExtensions);
                        r.text("JAVAExtensions", cf.javaExtensions);
                        r.text("CExtensions", cf.cExtensions);
                        r.text("VBScriptExtensions", cf.vbScriptExtensions);
                        r.text("DelphiExtensions", cf.delphiExtensions);
                        r.text("TextExtensions", cf.textExtensions);
                        r.text("PerlExtensions", cf.perlExtensions);
                        r.text("SQLExtensions", cf.sqlExtensions);
                        r.text("CSSExtensions", cf.cssExtensions);
                        r.text("BrowserPreviewExtensions", cf.browserPreviewExtensions);
                        r.text("DefaultFileExtension", cf.defaultFileExtension);
                        // The extension is appended to names the user types: anything but a
                        // dot and name characters could send a save elsewhere.
                        if (!IsFileExtension(cf.defaultFileExtension.getString())) {
                            cf.defaultFileExtension = DefaultFileExtensionText;
                            r.replace("DefaultFileExtension", cf.defaultFileExtension);
                        }
                        r.number("NoExtensionFileType", cf.noExtensionFileType, -1, KindCSS);
                        std::vector<std::pair<inserterclass*, std::string>> refused;
                        forEachInserter([&](inserterclass* ins) {
                            r.text(insPrefix(ins, "ConfigFilenameV30").c_str(), ins->configFile);
                            // A device or a pipe would hold the inserter's reading up for ever,
                            // a folder give it nothing: the inserter takes its own file.
                            const std::string stored = ins->configFile.getString();
                            const std::string why = stored.empty() ? "" : NotADiskFileReason(stored);
                            if (!why.empty()) {
                                ins->configFile.clear();
                                refused.emplace_back(ins, ShownFileName(stored) + " cannot be used: " + why);
                            }
                        });
                        UpdateInserters(p->vol->inserters, 1);
                        for (const auto& [ins, why] : refused) {
                            r.replace(insPrefix(ins, "ConfigFilenameV30").c_str(), ins->configFile);
                            refusedFiles.push_back("The " + std::string(ins->title.getString()) +
                                                   "'s configuration file " + why + ". It reads " +
                                                   ShownFileName(ins->configFile.getString()) + " instead.");
                        }
                    }) &&
         ok;

    ok = readValues(reg, ZelRegistryTools,
                    [&](Reader& r) {
                        r.number("DefaultDragAndDropTool", tl.defaultDragAndDropTool, -1, DragDropToolCount);
                        r.word("Flags40", tl.flags);
                        r.text("LastToolFilename", tl.lastToolFilename);
                        r.text("LastValidateToolFilename", tl.lastValidateToolFilename);
                    }) &&
         ok;

    if (!refusedFiles.empty()) {
        std::string text;
        for (const std::string& sentence : refusedFiles)
            text += (text.empty() ? "" : "\n\n") + sentence;
        EditorMessageBox(nullptr, text, "Orvalent: Stored File Not Used", ZelBoxInformation);
    }
    if (vol.firstTimeAfterInstall && ok && FirstRun()) {
        try {
            QXRegistryEx root(0);
            if (root.OpenKey(ZelRegistryRoot, true)) {
                bool no = false;
                root.WriteBool("FirstTimeAfterInstall", &no);
                vol.firstTimeAfterInstall = false;
            }
        } catch (const std::exception&) {
        }
    }
    // The update check is due 14 days after the last one, or when the stored day lies ahead.
    if (LoadLastUpdateCheck(1) >= 0 && IsUpdateCheckDue(UpdateCheck().lastCheckDay, DayNumber()))
        vol.updateCheckDue = 1;
    applyFixedSettings();
    return ok ? 1 : 0;
}

int32_t FirstRun() {
    if (!p)
        return 1;
    SetSplashStatus("Welcoming you to Orvalent...");
    int answer = EditorMessageBox(
        nullptr, "Would you like to view the Getting Started documentation page (recommended)?",
        "Orvalent: View Getting Started Page?", ZelBoxQuestion);
    if (answer == IDYES) {
        std::string page = p->vol->documentationFolder.getString();
        page += page.empty() ? "gettingstarted.html" : "\\gettingstarted.html";
        if (OpenDocument(nullptr, page.c_str()))
            Sleep(8000);
    }
    p->vol->commandQueue.Add("-6", StringArrayStore::AddAtEnd | StringArrayStore::AddNoCut);
    return 1;
}

int32_t WriteSettings() {
    if (!p)
        return 0;
    interfaceclass& in = *p->iface;
    prgconfigclass& cf = *p->config;
    toolsclass& tl = *p->tools;
    bool ok = true;
    QXRegistryEx reg(0);
    // A refused write is counted and the next value is still written.
    auto guard = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const std::exception& e) {
            if (ok)
                lastWriteFailure = WithoutClosingStop(e.what());
            ok = false;
        }
    };
    auto unopened = [&](const char* key) {
        if (ok)
            lastWriteFailure = "the key HKEY_CURRENT_USER\\" + std::string(key) + " cannot be opened";
        ok = false;
    };
    auto integer = [&](const char* name, int32_t v) { guard([&] { reg.WriteInteger(name, v); }); };
    auto text = [&](const char* name, const StrStore& v) { guard([&] { reg.WriteStrStore(name, v); }); };

    if (reg.OpenKey(ZelRegistryInterface, true)) {
        integer("MainFormTop", in.mainFormTop);
        integer("MainFormLeft", in.mainFormLeft);
        integer("MainFormWidth", in.mainFormWidth);
        integer("MainFormHeight", in.mainFormHeight);
        integer("OpenDialogHeight", in.openDialogHeight);
        integer("OpenDialogWidth", in.openDialogWidth);
        integer("SaveDialogHeight", in.saveDialogHeight);
        integer("SaveDialogWidth", in.saveDialogWidth);
        integer("HorzSplit1Position", in.horzSplit1Position);
        integer("DragDropWindowTop", in.dragDropWindowTop);
        integer("DragDropWindowLeft", in.dragDropWindowLeft);
        integer("Flags40", static_cast<int32_t>(in.flags));
        if (p->updateCheck && p->updateCheck->switchState == UpdateCheckSwitchedOn)
            in.flags2 |= If2UpdateCheck;
        else if (p->updateCheck && p->updateCheck->switchState == UpdateCheckSwitchedOff)
            in.flags2 &= ~If2UpdateCheck;
        integer("Flags2V45", static_cast<int32_t>(in.flags2));
        text("SelectedFolder", in.selectedFolder);
        integer("RightMargin", cf.rightMargin);
        text("TabStops", cf.tabStops);
        text("Delimiters", cf.delimiters);
        text("EditorFontName", StrStore(cf.editorFont->Name().c_str()));
        integer("EditorFontSize", cf.editorFont->Size());
        integer("ResultsMessageSplitPosition", in.resultsMessageSplitPosition);
        integer("OpenedFilesSortBy", in.openedFilesSortBy);
        integer("EditorBackgroundColor", cf.editorBackgroundColor);
        integer("EditorFontColor", cf.editorFontColor);
        integer("EditorLineNumberColor", cf.editorLineNumberColor);
        integer("OpenDialogViewStyle", in.openDialogViewStyle);
        integer("SaveDialogViewStyle", in.saveDialogViewStyle);
        integer("OpenDialogSortColumn", in.openDialogSortColumn);
        integer("SaveDialogSortColumn", in.saveDialogSortColumn);
        forEachInserter([&](inserterclass* ins) {
            integer(insPrefix(ins, "Top").c_str(), ins->top);
            integer(insPrefix(ins, "Left").c_str(), ins->left);
            integer(insPrefix(ins, "Width").c_str(), ins->width);
        });
        reg.CloseKey();
    } else {
        unopened(ZelRegistryInterface);
    }
    if (reg.OpenKey(ZelRegistryOptions, true)) {
        integer("Flags40", static_cast<int32_t>(cf.flags));
        text("HTMLExtensions", cf.htmlExtensions);
        text("JAVAExtensions", cf.javaExtensions);
        text("CExtensions", cf.cExtensions);
        text("VBScriptExtensions", cf.vbScriptExtensions);
        text("DelphiExtensions", cf.delphiExtensions);
        text("TextExtensions", cf.textExtensions);
        text("PerlExtensions", cf.perlExtensions);
        text("SQLExtensions", cf.sqlExtensions);
        text("CSSExtensions", cf.cssExtensions);
        text("BrowserPreviewExtensions", cf.browserPreviewExtensions);
        text("DefaultFileExtension", cf.defaultFileExtension);
        integer("NoExtensionFileType", cf.noExtensionFileType);
        reg.CloseKey();
    } else {
        unopened(ZelRegistryOptions);
    }
    if (reg.OpenKey(ZelRegistryTools, true)) {
        integer("Flags40", static_cast<int32_t>(tl.flags));
        integer("DefaultDragAndDropTool", tl.defaultDragAndDropTool);
        text("LastToolFilename", tl.lastToolFilename);
        text("LastValidateToolFilename", tl.lastValidateToolFilename);
        reg.CloseKey();
    } else {
        unopened(ZelRegistryTools);
    }
    if (ok)
        lastWriteFailure.clear();
    return ok ? 1 : 0;
}

void TellSettingsNotStored(HWND owner, const std::string& subject, const std::string& why) {
    EditorMessageBox(owner,
                     subject + " could not be stored" + (why.empty() ? std::string() : ": " + why) +
                         ". The changes made to them since the program started are lost when it closes.",
                     "Orvalent: Settings Could Not Be Written", ZelBoxError);
}

int32_t SaveSessionState(const TSessionState& state) {
    if (!p)
        return 0;
    TEditorLink& link = EditorLink();
    interfaceclass& in = *p->iface;
    volatileclass& vol = *p->vol;
    // The scratch pads are written before anything closes, so that the user, told that one cannot
    // be, may keep the program and its text.
    if ((p->config->flags & OptSaveScratchPads) && !scratchPadsSaved())
        return 0;
    vol.openFiles.Clear();
    if (link.CloseALLFiles && !link.CloseALLFiles())
        return 0;
    vol.closing = 1;
    if (p->config->flags & OptKeepOpenFiles)
        vol.openFiles.WriteToRegistry(ZelRegistryLastOpenFiles, 0, StringArrayStore::CountStored);
    if (state.haveProportions)
        for (int i = 0; i < 4; ++i)
            if (state.proportions[i] != 1.0f)
                in.paneProportions[i] = state.proportions[i];
    if (state.editorFont)
        p->config->editorFont->Assign(*state.editorFont);
    if ((in.flags & IfStoreNormalBounds) || state.maximised) {
        if (vol.normalBoundsValid == 1) {
            in.mainFormLeft = vol.normalLeft;
            in.mainFormTop = vol.normalTop;
            in.mainFormWidth = vol.normalWidth;
            in.mainFormHeight = vol.normalHeight;
        }
    } else if (state.haveBounds) {
        in.mainFormLeft = state.left;
        in.mainFormTop = state.top;
        in.mainFormHeight = state.height;
        in.mainFormWidth = state.width;
    }
    if (state.maximised)
        in.flags |= IfMaximised;
    else
        in.flags &= ~IfMaximised;
    if (state.haveDropWindow && (in.flags & IfStoreDropWindowPosition)) {
        in.dragDropWindowTop = state.dropTop;
        in.dragDropWindowLeft = state.dropLeft;
    }
    if (state.haveDialogSizes) {
        in.openDialogWidth = state.openDialogWidth;
        in.openDialogHeight = state.openDialogHeight;
        in.saveDialogWidth = state.saveDialogWidth;
        in.saveDialogHeight = state.saveDialogHeight;
    }
    if (state.haveSelectedFolder)
        in.selectedFolder = state.selectedFolder.c_str();
    in.reopen.WriteToRegistry(ZelRegistryReopen, 0, 15);
    UpdateInserters(vol.inserters, 8);
    if (!WriteSettings())
        TellSettingsNotStored(nullptr, "The editor's settings", lastWriteFailure);
    if (Engine.ZELWriteToRegistry) {
        HWND owner = link.MainFormHandle ? link.MainFormHandle() : nullptr;
        Engine.ZELWriteToRegistry(owner, vol.optionsHandle, 0);
    }
    if (link.AfterSettingsWritten)
        link.AfterSettingsWritten();
    return 1;
}

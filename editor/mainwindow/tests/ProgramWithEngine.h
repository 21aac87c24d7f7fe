#pragma once
// The program as start-up leaves it, inside the test process: settings, the real engine bound with
// its options handle, and the main window made and shown as large as a user would have it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/foundation/ProgramInfo.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/InserterConfig.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MySource.h"
#include "framework/core/Registry.h"

class TProgramWithEngine {
public:
    TProgramWithEngine() {
        SetMemoSourceFactory(&NewMySource);
        p = new prgclass;
        const std::string Folder = std::filesystem::path(AppFolder()).parent_path().string();
        p->vol->programFolder = Folder.c_str();
        // The inserters stay closed: the tests look at the main window alone.
        p->iface->flags2 &= ~(InserterKindTag | InserterKindCSS);
        // The engine finds its files through the entry an installer writes; this one names the
        // folder of the build, unless a real one is there.
        TRegistry Reg;
        if (Reg.OpenKey(ZelRegistryRoot, true) && !Reg.ValueExists("InstallDirV30")) {
            Reg.WriteString("InstallDirV30", Folder);
            FWroteInstallEntry = true;
        }
        // The engine's boxes are written to a file instead of standing on the screen, where a box
        // would wait for a click that never comes.
        FBoxLog = std::filesystem::temp_directory_path() /
                  ("zel-engine-boxes-" + std::to_string(GetCurrentProcessId()) + ".log");
        std::filesystem::remove(FBoxLog);
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", FBoxLog.string().c_str());
        FEngine = LoadLibraryA((Folder + "\\zelvalidatorliteV30.dll").c_str());
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
        FBound = FEngine && BindEngineFunctions(FEngine) == 0;
        if (FBound)
            p->vol->optionsHandle = Engine.ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
        Form = new TZELQEForm(Application);
        Form->FormCreate();
        // What start-up does once the forms are made.
        Form->SetUpResultsPageImages();
        Form->SetBounds(16, 16, 1024, 768);
        Form->Show();
    }
    ~TProgramWithEngine() {
        delete Form;
        if (p->vol->optionsHandle >= 0 && Engine.ZELFreeHandle)
            Engine.ZELFreeHandle(p->vol->optionsHandle, 0);
        ClearEngineFunctions();
        delete p;
        p = nullptr;
        if (FEngine)
            FreeLibrary(FEngine);
        TRegistry Reg;
        if (FWroteInstallEntry && Reg.OpenKey(ZelRegistryRoot, false))
            Reg.DeleteValue("InstallDirV30");
        std::error_code Ignored;
        std::filesystem::remove(FBoxLog, Ignored);
    }

    // Every box the engine showed so far: style, caption and text, a line each.
    std::string EngineBoxes() const {
        std::ifstream Log(FBoxLog);
        std::stringstream Text;
        Text << Log.rdbuf();
        return Text.str();
    }
    TProgramWithEngine(const TProgramWithEngine&) = delete;
    TProgramWithEngine& operator=(const TProgramWithEngine&) = delete;

    // The engine was loaded and every function of its interface bound.
    bool EngineBound() const { return FBound; }

    TZELQEForm* Form = nullptr;

private:
    HMODULE FEngine = nullptr;
    std::filesystem::path FBoxLog;
    bool FBound = false;
    bool FWroteInstallEntry = false;
};

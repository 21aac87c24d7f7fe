// A small program that runs the editor's start-up, message loop and shutdown with stand-in
// windows, for the start-up tests: it records what happened in the file named by
// ZEL_TESTHOST_LOG and closes its main form after ZEL_TESTHOST_CLOSE_MS milliseconds.
#include "controls/foundation/ClassRegistry.h"
#include "controls/foundation/DialogPropEdits.h"
#include "controls/foundation/HSApplication.h"
#include "controls/foundation/NameChoiceDialog.h"
#include "controls/foundation/PropEditorRegistry.h"
#include "controls/foundation/PropNameEditors.h"
#include "controls/foundation/ReaderErrorDialog.h"
#include "controls/foundation/VerbDispatcher.h"
#include "controls/foundation/VerbListEditor.h"
#include "controls/tree/FieldsSelectDialog.h"
#include "editor/core/AppState.h"
#include "editor/core/CommandLine.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileAssociations.h"
#include "editor/core/ProgramStart.h"
#include "editor/core/UpdateCheck.h"
#include "framework/core/Strings.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string environment(const char* name) {
    char buffer[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

void note(const std::string& line) {
    static const std::string path = environment("ZEL_TESTHOST_LOG");
    if (path.empty())
        return;
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

HWND handOverWindow = nullptr;
HWND engineCaller = nullptr;
TForm* mainForm = nullptr;

LRESULT CALLBACK handOverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ZelHandOverMessage) {
        ReceiveHandOverAtom(lParam);
        return 0;
    }
    if (message == WM_COPYDATA)
        return ReceiveHandOverCopyData(lParam) ? TRUE : FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window whose timer calls into the engine, as the main window's views do: shutdown must have
// destroyed it before the engine goes.
LRESULT CALLBACK engineCallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (!Engine.ZELGetNumberOfHandles)
            note("engine call after unload");
        else
            Engine.ZELGetNumberOfHandles();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(const char* className, const char* title, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowA(className, title, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                         nullptr);
}

void CALLBACK closeTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (mainForm && mainForm->HandleAllocated())
        PostMessageA(mainForm->Handle(), WM_CLOSE, 0, 0);
}

BOOL CALLBACK countWindow(HWND window, LPARAM counter) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == ZelMessageWindowClass || std::string(name) == "ZelTestEngineCaller")
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

std::string colorText(TColor color) {
    std::string name;
    return ColorIdents().IntToIdent(color, name) ? name : std::to_string(color);
}

// The columns a test component offers for a choice of fields.
class TColumnsProperty : public THSMultiFieldsProperty {
public:
    using THSMultiFieldsProperty::THSMultiFieldsProperty;

protected:
    void GetFieldsList(TStrings& fields) override {
        for (const char* name : {"Name", "Size", "Date"})
            fields.Add(name);
    }
};

template <class F> void checked(const char* what, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        note(std::string(what) + " failed: " + e.what());
    }
}

// What the design kit serves once the program has started: each editor's dialog is answered with
// real input through the modal seam, the colour dialog through the common-dialog seam.
void checkDesignKit(TForm* form) {
    auto* button = new TButton(form);
    button->SetName("Button1");
    button->SetParent(form);
    SetCommonDialogHook([](TCommonDialog& dialog) {
        auto* colors = dynamic_cast<TColorDialog*>(&dialog);
        if (colors)
            colors->Color = clRed;
        return colors != nullptr;
    });

    // A component's "Properties" verb: the property chosen by name, then its own dialog.
    SetModalHook([](TCustomForm& f) {
        if (auto* d = dynamic_cast<TNameChoiceDlg*>(&f)) {
            for (int i = d->NameList->Items().IndexOf("Color"); i > 0; --i)
                PostMessageA(d->NameList->Handle(), WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(d->OKBtn->Handle(), BM_CLICK, 0, 0);
        }
    });
    checked("properties verb", [&] {
        TPropEditCompEditor(button).ExecuteVerb(0);
        note("properties verb: color " + colorText(button->Color()));
    });

    // The application object's property action opens the property's editor.
    button->SetColor(clBlack);
    RegisterVisualProperty("Colour...", TButton::StaticClass(), "Color");
    checked("application action", [&] {
        App->GetActionList()->ExecuteVerb(button, 0);
        note("application action: color " + colorText(button->Color()));
    });

    // "Assign Verbs" of a verb dispatcher: a new row binds the button to a verb typed in.
    auto* dispatcher = new TVerbDispatcher(form);
    dispatcher->SetName("Verbs1");
    RegisterVerb("HostVerb", nullptr, nullptr);
    SetModalHook([](TCustomForm& f) {
        if (auto* d = dynamic_cast<TVerbListDlg*>(&f)) {
            PostMessageA(d->AddBtn->Handle(), BM_CLICK, 0, 0);
            PostMessageA(d->ComponentCombo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
            for (char c : std::string("HostVerb"))
                PostMessageA(d->VerbCombo->EditHandle(), WM_CHAR, static_cast<WPARAM>(c), 0);
            PostMessageA(d->OKBtn->Handle(), BM_CLICK, 0, 0);
        }
    });
    checked("assign verbs", [&] {
        std::unique_ptr<TComponentEditor> editor = GetComponentEditor(dispatcher, nullptr);
        note("assign verbs verb: " + editor->GetVerb(0));
        editor->ExecuteVerb(0);
        TVerbList* list = dispatcher->VerbList();
        note("assign verbs: " + (list->Count() > 0 ? list->Verb(0)->GetDisplayName() : std::string("none")));
    });

    // A choice of fields in the tree family's dialog: every field is taken.
    SetModalHook([](TCustomForm& f) {
        if (auto* d = dynamic_cast<THSFieldsSelection*>(&f)) {
            d->IncAllBtnClick();
            PostMessageA(d->OKBtn->Handle(), BM_CLICK, 0, 0);
        }
    });
    checked("fields", [&] {
        std::string value = "Size";
        TColumnsProperty(value, "TColumnsHost").Edit();
        note("fields: " + value);
    });
    SetModalHook(nullptr);
    SetCommonDialogHook(nullptr);
    UnRegisterClassExt(TVerbObject::StaticClass());
}

int countOurWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const int closeMs = std::atoi(environment("ZEL_TESTHOST_CLOSE_MS").c_str());
    TEditorLink& link = EditorLink();
    // The file-type tree the associations are written to, moved into a key of the test's own.
    const std::string associations = environment("ZEL_TESTHOST_ASSOCIATIONS");
    if (!associations.empty())
        SetAssociationRoot({HKEY_CURRENT_USER, associations + "\\"});

    TProgramWindows w;
    w.ShowSplash = [] { note("splash"); };
    w.SplashStatus = [](const std::string& s) { note("status " + s); };
    w.CreateMainForms = [&] {
        mainForm = Application->CreateForm<TForm>();
        mainForm->SetCaption("ZEL Core Test Host");
        mainForm->SetBounds(20, 20, 300, 200);
        handOverWindow = makeWindow(ZelMessageWindowClass, ZelMessageWindowTitle, handOverProc);
        engineCaller = makeWindow("ZelTestEngineCaller", "caller", engineCallerProc);
        SetTimer(engineCaller, 1, 10, nullptr);
        link.MainFormHandle = [] { return mainForm ? mainForm->Handle() : nullptr; };
        link.AddNewFileTab = [](const std::string& f) { note("open " + f); };
        link.BringToFront = [] { note("front"); };
        Application->OnIdle = [](TObject*, bool& done) {
            if (p && p->vol->commandQueue.Count() > 0)
                ProcessCommandQueue(p->vol->commandQueue);
            done = true;
        };
        if (environment("ZEL_TESTHOST_DESIGNKIT") == "1")
            checkDesignKit(mainForm);
        SetTimer(nullptr, 0, closeMs > 0 ? static_cast<UINT>(closeMs) : 300, closeTimer);
        const char* configVersion = UpdateCheck().configVersion.getString();
        note(std::string("update check: configuration ") + (configVersion ? configVersion : "") +
             (UpdateCheck().network == &p->vol->network ? " network of the records" : " no network"));
        // Component streams read from here on ask the person through the reader-error dialog.
        note(std::string("reader errors: ") + (ReaderErrorDialogInstalled() ? "dialog" : "none"));
        note("forms created");
        return true;
    };
    w.SetUpViews = [] { note("views"); };
    w.DestroyForms = [&] {
        note(std::string("destroy forms: records ") + (p ? "1" : "0") + " engine " +
             (GetModuleHandleA("zelvalidatorliteV30.dll") ? "1" : "0"));
        link = TEditorLink{};
        if (engineCaller)
            DestroyWindow(engineCaller);
        if (handOverWindow)
            DestroyWindow(handOverWindow);
        delete mainForm;
        mainForm = nullptr;
    };
    int code = ZelProgramMainLine(commandLine ? commandLine : "", w);
    // Messages still queued for our windows would run now, with the engine gone.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    HANDLE semaphore = OpenSemaphoreA(SYNCHRONIZE, FALSE, "ZELDownloadURLsSemaphore");
    if (semaphore)
        CloseHandle(semaphore);
    if (UpdateCheck().network)
        note("update check still points into the records");
    note(std::string("after: records ") + (p ? "1" : "0") + " engine " +
         (GetModuleHandleA("zelvalidatorliteV30.dll") ? "1" : "0") + " windows " +
         std::to_string(countOurWindows()) + " semaphore " + (semaphore ? "1" : "0"));
    note("exit " + std::to_string(code));
    note(std::string("reader errors after: ") + (ReaderErrorDialogInstalled() ? "dialog" : "none"));
    return code;
}

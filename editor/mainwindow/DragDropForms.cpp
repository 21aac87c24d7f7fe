// The drop window, its tool dialog, files dropped on the main window and the Drag and Drop menu.
#include "editor/mainwindow/DragDropForms.h"

#include <algorithm>

#include <shellapi.h>

#include "editor/core/EditorLink.h"
#include "editor/core/EngineDialogs.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/JobRunners.h"
#include "editor/core/PathHelpers.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/ToolbarPictures.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ProgramWindows.h"

namespace {
TMethodTable DragDropFormMethods() {
    return {ZEL_METHOD(TDragDropForm, DragPopupMenuPopup),
            ZEL_METHOD(TDragDropForm, RevalidateLastDocumentPopupClick),
            ZEL_METHOD(TDragDropForm, HideDragDropWindowPopupClick),
            ZEL_METHOD(TDragDropForm, DragDropUseToolPopupClick),
            ZEL_METHOD(TDragDropForm, DragDropUseValidatorPopupClick),
            ZEL_METHOD(TDragDropForm, DragDropOptionsPopupClick),
            ZEL_METHOD(TDragDropForm, DragDropValidatorEngineOptionsClick),
            ZEL_METHOD(TDragDropForm, DragDropHTMLConfigurationEditorClick),
            ZEL_METHOD(TDragDropForm, DragDropBatchWizardClick),
            ZEL_TYPED_METHOD(TDragDropForm, FormMouseDown),
            ZEL_TYPED_METHOD(TDragDropForm, FormMouseUp),
            ZEL_TYPED_METHOD(TDragDropForm, OrvalentIconImageMouseUp),
            ZEL_METHOD(TDragDropForm, FormDestroy)};
}
TMethodTable DragDropToolFormMethods() {
    return {ZEL_METHOD(TDragDropToolForm, FormShow), ZEL_METHOD(TDragDropToolForm, OKBtnClick),
            ZEL_METHOD(TDragDropToolForm, HelpBtnClick)};
}
} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TDragDropForm, TForm, DragDropFormMethods, {})
ZEL_DEFINE_CLASS_WITH_METHODS(TDragDropToolForm, TForm, DragDropToolFormMethods, {})

namespace {

constexpr uint32_t FDropWindow = 0x1000;
constexpr uint32_t OptDropValidate = 1, OptDropTool = 2;

bool ProgramClosing() {
    return !p || !p->vol || !p->iface || !p->config || !p->tools || p->vol->closing;
}

std::string DisplayName(const std::string& Path) {
    const size_t Cut = Path.find_last_of("\\:");
    return SystemText(Cut == std::string::npos ? Path : Path.substr(Cut + 1));
}

std::string Counter(size_t I, size_t N) {
    return "[" + std::to_string(I + 1) + "<>" + std::to_string(N) + "] ";
}

// Releases a drop on every way out.
struct TDropGuard {
    HDROP Drop;
    ~TDropGuard() { DragFinish(Drop); }
};

} // namespace

std::vector<std::string> DroppedFileNames(HDROP Drop) {
    std::vector<std::string> Names;
    // Read wide, so that a character the code page lacks comes as '?' (told as such when the file
    // is opened) rather than as a look-alike that names another file.
    const UINT Count = DragQueryFileW(Drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT I = 0; I < Count; ++I) {
        const UINT Length = DragQueryFileW(Drop, I, nullptr, 0);
        std::wstring Name(Length + 1, L'\0');
        const UINT Got = DragQueryFileW(Drop, I, Name.data(), Length + 1);
        Name.resize(Got);
        if (!Name.empty())
            Names.push_back(WideToCodePage(CP_ACP, Name));
    }
    return Names;
}

// --- the drop window ----------------------------------------------------------------------------------

TDragDropForm::TDragDropForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("DragDropForm");
    SetCaption("ZEL Orvalent Drag and Drop Window");
    SetBorderStyle(TFormBorderStyle::bsToolWindow);
    SetClientWidth(88);
    SetClientHeight(31);
    SetHint("Drag and Drop Window");
    DragPopupMenu = new TPopupMenu(this);
    struct TRow {
        TMenuItem* TDragDropForm::*Item;
        const char* Name;
        const char* Caption;
        const char* Shortcut;
        const char* Handler;
    };
    const TRow Rows[] = {
        {&TDragDropForm::RevalidateLastDocumentPopup, "RevalidateLastDocumentPopup",
         "&Revalidate Last Document", "F12", "RevalidateLastDocumentPopupClick"},
        {&TDragDropForm::HideDragDropWindowPopup, "HideDragDropWindowPopup", "&Hide Window", "",
         "HideDragDropWindowPopupClick"},
        {&TDragDropForm::DragDropUseToolPopup, "DragDropUseToolPopup", "Use Selected &Tool on Dropped Files",
         "Ctrl+F1", "DragDropUseToolPopupClick"},
        {&TDragDropForm::DragDropUseValidatorPopup, "DragDropUseValidatorPopup",
         "Use &Validator on Dropped Files", "Ctrl+F2", "DragDropUseValidatorPopupClick"},
        {&TDragDropForm::DragDropOptionsPopup, "DragDropOptionsPopup", "&Drag and Drop Options...", "Ctrl+F3",
         "DragDropOptionsPopupClick"},
        {&TDragDropForm::DragDropValidatorEngineOptions, "DragDropValidatorEngineOptions",
         "Validator &Engine Options", "Ctrl+F4", "DragDropValidatorEngineOptionsClick"},
        {&TDragDropForm::DragDropHTMLConfigurationEditor, "DragDropHTMLConfigurationEditor",
         "C&onfiguration Editor...", "Ctrl+F5", "DragDropHTMLConfigurationEditorClick"},
        {&TDragDropForm::DragDropBatchWizard, "DragDropBatchWizard", "&Batch Wizard", "F2",
         "DragDropBatchWizardClick"},
    };
    for (const TRow& R : Rows) {
        auto* I = new TMenuItem(this);
        I->SetName(R.Name);
        I->SetCaption(R.Caption);
        I->SetShortCut(TextToShortCut(R.Shortcut));
        I->OnClick = PublishedMethod(R.Handler);
        DragPopupMenu->Items()->Add(I);
        this->*R.Item = I;
    }
    // The engine of this program has no configuration editor: the item stays out of sight, as the
    // main menu's does.
    DragDropHTMLConfigurationEditor->SetVisible(false);
    DragPopupMenu->OnPopup = PublishedMethod("DragPopupMenuPopup");
    SetPopupMenu(DragPopupMenu);
    OrvalentIconImage = new TImage(this);
    OrvalentIconImage->SetName("OrvalentIconImage");
    OrvalentIconImage->SetParent(this);
    OrvalentIconImage->SetAlign(TAlign::alClient);
    OrvalentIconImage->SetHint("Drag and Drop Window");
    OrvalentIconImage->SetShowHint(true);
    OrvalentIconImage->SetPopupMenu(DragPopupMenu);
    DrawProgramMark(OrvalentIconImage->Picture(), ClientWidth(), ClientHeight());
    OnMouseDown = PublishedTypedMethod<TMouseButton, TShiftState, int, int>("FormMouseDown");
    OnMouseUp = PublishedTypedMethod<TMouseButton, TShiftState, int, int>("FormMouseUp");
    OrvalentIconImage->OnMouseUp =
        PublishedTypedMethod<TMouseButton, TShiftState, int, int>("OrvalentIconImageMouseUp");
    OnDestroy = PublishedMethod("FormDestroy");
    // The close button hides the window as its menu's Hide Window does, so it stays hidden.
    OnClose = [](TObject*, TCloseAction& Action) {
        Action = TCloseAction::caNone;
        if (ZELQEForm && ZELQEForm->Commands)
            ZELQEForm->Commands->HideDragDropWindowClick();
    };
}

void TDragDropForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.ExStyle = (Params.ExStyle & ~static_cast<DWORD>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW |
                     WS_EX_TOPMOST | WS_EX_ACCEPTFILES;
    if (ZELQEForm && ZELQEForm->HandleAllocated())
        Params.WndParent = ZELQEForm->Handle();
}

void TDragDropForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TDragDropForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TDragDropForm::OrvalentIconImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TDragDropForm::FormDestroy(TObject*) {}

void TDragDropForm::RevalidateLastDocumentPopupClick(TObject*) {
    RevalidateLastDocument();
}

void TDragDropForm::HideDragDropWindowPopupClick(TObject*) {
    if (ZELQEForm && ZELQEForm->Commands)
        ZELQEForm->Commands->HideDragDropWindowClick();
}

void TDragDropForm::DragDropUseToolPopupClick(TObject*) {
    if (ZELQEForm && ZELQEForm->Commands)
        ZELQEForm->Commands->DragDropUseToolClick();
}

void TDragDropForm::DragDropUseValidatorPopupClick(TObject*) {
    if (ZELQEForm && ZELQEForm->Commands)
        ZELQEForm->Commands->DragDropUseValidatorClick();
}

void TDragDropForm::DragDropOptionsPopupClick(TObject*) {
    ShowDragDropToolDialog(0, 0, 2);
}

void TDragDropForm::DragDropValidatorEngineOptionsClick(TObject*) {
    OpenValidatorOptions(0, 1, 2);
}

void TDragDropForm::DragDropHTMLConfigurationEditorClick(TObject*) {
    OpenConfigurationEditor(0, 0, 2);
}

void TDragDropForm::DragDropBatchWizardClick(TObject*) {
    if (ZELQEForm && ZELQEForm->Commands)
        ZELQEForm->Commands->ToolsBatchWizardClick();
}

void TDragDropForm::DragPopupMenuPopup(TObject*) {
    if (ProgramClosing())
        return;
    RevalidateLastDocumentPopup->SetEnabled(p->tools->lastValidateToolFilename.getString() &&
                                            *p->tools->lastValidateToolFilename.getString());
    DragDropUseToolPopup->SetChecked(p->config->flags & OptDropTool);
    DragDropUseValidatorPopup->SetChecked(p->config->flags & OptDropValidate);
}

void TDragDropForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(Message.WParam));
        Message.Result = 0;
        return;
    case WM_MOUSEMOVE:
        // Dragging anywhere moves the window.
        if (Message.WParam & MK_LBUTTON) {
            ReleaseCapture();
            SendMessageA(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        RevalidateLastDocument();
        return;
    }
    TForm::WndProc(Message);
}

bool TDragDropForm::IsShortCut(WORD Key, TShiftState Shift) {
    return TForm::IsShortCut(Key, Shift) || (ZELQEForm && ZELQEForm->ToolWindowShortCut(Key, Shift, nullptr));
}

void TDragDropForm::DropFiles(HDROP Drop) {
    TDropGuard Release{Drop};
    if (ProgramClosing())
        return;
    WindowControl Busy(WindowControl::SaveScreenCursor, this, nullptr);
    Busy.SetCursor(crHourGlass);
    SetForegroundWindow(Handle());
    const std::vector<std::string> Names = DroppedFileNames(Drop);
    const uint32_t Actions = p->config->flags & (OptDropValidate | OptDropTool);
    if (!Actions) {
        Application->MessageBox("You must first choose whether you want to use the dragged and dropped "
                                "file(s) with the validator, "
                                "the default tool, or both. You can choose this from the Drag and Drop Menu.",
                                "Orvalent: Drag And Drop Action Not Specified",
                                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return;
    }
    if ((Actions & OptDropTool) && (p->tools->flags & 1) && ShowDragDropToolDialog(0, 0, 2) == mrCancel)
        return;
    TZELQEForm* Main = ZELQEForm;
    RunOverFiles(Names, Actions);
    if (Main && !ProgramClosing())
        Main->CheckChangedOnDisk(0);
}

void TDragDropForm::RunOverFiles(const std::vector<std::string>& Names, uint32_t Actions) {
    TZELQEForm* Main = ZELQEForm;
    // The run and its boxes are modal to the whole program, as a dialog is: a key or a click
    // meant for a box must not reach the page the run may be rewriting.
    TProgramWindowsDisabled Modal(Handle());
    WindowControl Status(0, Main, Main ? Main->StatusBar : nullptr);
    const size_t N = Names.size();
    for (size_t I = 0; I < N && !ProgramClosing(); ++I) {
        const std::string& Path = Names[I];
        const bool Last = I + 1 == N;
        if (Main)
            Main->SetStatusText(Counter(I, N) + DisplayName(Path));
        p->vol->fileToValidate = Path.c_str();
        // False when the user chose to stop.
        auto Failed = [&](const char* Caption, const char* What) {
            const std::string Text = std::string(What) + ShownFileName(Path);
            if (Last) {
                Application->MessageBox(Text + ".", Caption, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
                return false;
            }
            return Application->MessageBox(
                       Text + ". Do you want to continue processing the rest of the dropped files?", Caption,
                       MB_YESNO | MB_ICONSTOP | MB_SETFOREGROUND) == IDYES;
        };
        if (Actions & OptDropTool) {
            // A page open with changes not saved is asked about, as Convert asks; No leaves its
            // file alone, and the validator, when chosen, still checks it.
            const int32_t Tool = p->tools->defaultDragAndDropTool;
            bool Told = false;
            const bool Convert = Tool == ToolConvert;
            if (!Main || !Main->Commands ||
                Main->Commands->AskBeforeToolRewrites(Path, Convert ? "Converting" : "The drop window's tool",
                                                      Convert ? "converted" : "changed",
                                                      "Orvalent: Use Tool on Open File?", Told)) {
                const int32_t R = RunTool(Tool, ToolOnFile);
                const bool Ran = R >= 0;
                if (Main && Main->Commands && R != ToolLeftFileAsItWas)
                    Main->Commands->AfterToolRewrote(Path, Told);
                if (!Ran && !Failed("Orvalent: Error Using Tool On Dropped File",
                                    "An error occurred attempting to use the tool on the document "))
                    break;
            }
        }
        if (const int32_t R = (Actions & OptDropValidate) ? RunValidationJob(nullptr, 0, ValidateFile) : 0;
            R < 0 && R != ValidationRefused &&
            !Failed("Orvalent: Error Using Validator On Dropped File",
                    "An error occurred attempting to validate the document "))
            break;
        // The engine's servers are spared a burst of requests unless its options allow one.
        if ((Actions & OptDropValidate) && !Last && Engine.ZELGetFlag &&
            Engine.ZELGetFlag(p->vol->optionsHandle, 1003, 1) <= 0)
            Sleep(1500);
    }
}

// --- the tool dialog ------------------------------------------------------------------------------------

TDragDropToolForm::TDragDropToolForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("DragDropToolForm");
    SetCaption("Drag and Drop Default Tool Select");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TFormPosition::poScreenCenter);
    SetClientWidth(359);
    SetClientHeight(204);
    ToolSelectRadioGroup = new TGroupBox(this);
    ToolSelectRadioGroup->SetParent(this);
    ToolSelectRadioGroup->SetBounds(8, 8, 343, 128);
    ToolSelectRadioGroup->SetCaption("Default Tool for Drag and Drop");
    const char* Captions[5] = {"Quick &Lowercase", "Quick &Uppercase", "Quick &Strip HTML Tags", "&Template",
                               "&Convert File Format"};
    for (int I = 0; I < 5; ++I) {
        ToolButtons[I] = new TRadioButton(this);
        ToolButtons[I]->SetParent(ToolSelectRadioGroup);
        ToolButtons[I]->SetBounds(12, 18 + I * 21, 300, 18);
        ToolButtons[I]->SetCaption(Captions[I]);
    }
    ShowDragDropToolDialogCheckBox = new TCheckBox(this);
    ShowDragDropToolDialogCheckBox->SetParent(this);
    ShowDragDropToolDialogCheckBox->SetBounds(8, 142, 343, 18);
    ShowDragDropToolDialogCheckBox->SetCaption(
        "S&how this dialog box when files are dropped for tool processing");
    ShowDragDropToolDialogCheckBox->OnClick = [this](TObject*) {
        if (ShowDragDropToolDialogCheckBox->Checked())
            Work.flags |= 1;
        else
            Work.flags &= ~1u;
    };
    auto Button = [this](const char* Caption, int Left, int Result) {
        auto* B = new TButton(this);
        B->SetParent(this);
        B->SetBounds(Left, 170, 75, 25);
        B->SetCaption(Caption);
        B->SetModalResult(Result);
        return B;
    };
    OKBtn = Button("OK", 116, mrOk);
    OKBtn->SetDefault(true);
    OKBtn->OnClick = PublishedMethod("OKBtnClick");
    CancelBtn = Button("Cancel", 196, mrCancel);
    CancelBtn->SetCancel(true);
    HelpBtn = Button("Help", 276, 0);
    HelpBtn->OnClick = PublishedMethod("HelpBtnClick");
    OnShow = PublishedMethod("FormShow");
}

void TDragDropToolForm::HelpBtnClick(TObject*) {
    ShowHelpPage(
        nullptr, "draganddropdefaulttoolselectdialogbox.html",
        p && p->vol && p->vol->documentationFolder.getString() ? p->vol->documentationFolder.getString() : "",
        0);
}

void TDragDropToolForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    if (p && p->vol && p->vol->dialogOwner)
        Params.WndParent = p->vol->dialogOwner;
}

void TDragDropToolForm::FormShow(TObject*) {
    if (!p || !p->tools)
        return;
    Work = *p->tools;
    ShowDragDropToolDialogCheckBox->SetChecked(Work.flags & 1);
    const int32_t Tool = Work.defaultDragAndDropTool;
    for (int I = 0; I < 5; ++I)
        ToolButtons[I]->SetChecked(Tool == I + 1);
}

void TDragDropToolForm::OKBtnClick(TObject*) {
    Work.defaultDragAndDropTool = -1;
    for (int I = 0; I < 5; ++I)
        if (ToolButtons[I]->Checked())
            Work.defaultDragAndDropTool = I + 1;
    if (p && p->tools)
        *p->tools = Work;
}

// --- the main window's side ---------------------------------------------------------------------------

int TMainCommands::DropOnMainWindow(HDROP Drop) {
    TDropGuard Release{Drop};
    if (!p || !p->vol || p->vol->closing)
        return 1;
    WindowControl Busy(WindowControl::SaveScreenCursor, Form, Form->StatusBar);
    Busy.SetCursor(crHourGlass);
    SetForegroundWindow(Form->Handle());
    const std::vector<std::string> Names = DroppedFileNames(Drop);
    for (size_t I = 0; I < Names.size(); ++I) {
        if (DirectoryExists(Names[I]))
            continue;
        Form->SetStatusText(Counter(I, Names.size()) + DisplayName(Names[I]));
        Form->AddNewFileTab(nullptr, Names[I].c_str(), 0);
    }
    Form->UpdateCaption(0);
    return 0;
}

void TMainCommands::UpdateDropWindow() {
    if (!p || !p->iface || !p->vol || p->vol->closing)
        return;
    const bool Wanted = p->iface->flags & FDropWindow;
    if (Wanted && !DropWindow) {
        DropWindow = new TDragDropForm(this);
        // A place on no monitor is as good as none, as for the inserters.
        const int32_t L = p->iface->dragDropWindowLeft, T = p->iface->dragDropWindowTop;
        RECT Ignored;
        const bool FirstPlace =
            (L == interfaceclass::DragDropWindowHome.x && T == interfaceclass::DragDropWindowHome.y) ||
            !NearestWorkArea(RECT{L, T, L + DropWindow->Width(), T + DropWindow->Height()}, Ignored);
        // Made before it is fitted, so that the size it is fitted at is the one the platform gives it.
        FitFormToScreen(DropWindow, &p->iface->dragDropWindowLeft, &p->iface->dragDropWindowTop, nullptr,
                        nullptr, [this] { DropWindow->HandleNeeded(); });
        if (FirstPlace)
            PlaceAtFirstPlace(DropWindow);
        DragAcceptFiles(DropWindow->Handle(), TRUE);
    }
    if (!DropWindow)
        return;
    if (Wanted) {
        // A window left off the screen comes back onto it, as from a stored place.
        FitFormToScreen(DropWindow, nullptr, nullptr, nullptr, nullptr);
        // Showing the drop window must not take the user away from the window they work in.
        HWND Before = GetForegroundWindow();
        DropWindow->Show();
        if (Before && Before != GetForegroundWindow())
            SetForegroundWindow(Before);
    } else {
        p->iface->dragDropWindowLeft = DropWindow->Left();
        p->iface->dragDropWindowTop = DropWindow->Top();
        DropWindow->Hide();
    }
}

void TMainCommands::DragDropViewDragDropWindowClick() {
    if (!p || !p->iface)
        return;
    p->iface->flags ^= FDropWindow;
    Form->UpdateMenuChecks();
    UpdateDropWindow();
}

void TMainCommands::HideDragDropWindowClick() {
    if (!p || !p->iface)
        return;
    p->iface->flags &= ~FDropWindow;
    Form->UpdateMenuChecks();
    UpdateDropWindow();
}

void TMainCommands::ToolsBatchWizardClick() {
    Form->ShowMessageBox("The Batch Wizard is not part of this version of ZEL Orvalent Lite. To validate "
                         "several files, drop them on the Drag and Drop Window with \"Use Validator on "
                         "Dropped Files\" checked, or open them and choose Validate All from the Tools menu.",
                         "Orvalent: Batch Wizard Not Available", BoxInformation | BoxNotInStatus);
}

void TMainCommands::DragDropUseToolClick() {
    if (p && p->config)
        p->config->flags ^= OptDropTool;
    Form->UpdateMenuChecks();
}

void TMainCommands::DragDropUseValidatorClick() {
    if (p && p->config)
        p->config->flags ^= OptDropValidate;
    Form->UpdateMenuChecks();
}

void TZELQEForm::WndProc(TMessage& Message) {
    if (Message.Msg == WM_DROPFILES && Commands) {
        Commands->DropOnMainWindow(reinterpret_cast<HDROP>(Message.WParam));
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_GETMINMAXINFO) {
        TForm::WndProc(Message);
        // The window is never smaller than its speed bar and panes need, nor lower than leaves
        // the editor, the results pane and the bar between them room.
        if (auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam)) {
            int Width = Info->ptMinTrackSize.x, Height = Info->ptMinTrackSize.y;
            bool Resize = true;
            FormCanResize(this, Width, Height, Resize);
            Info->ptMinTrackSize.x = Width;
            Info->ptMinTrackSize.y = Height;
        }
        return;
    }
    if (Message.Msg == WM_HOTKEY && Commands) {
        Commands->HotKeyPressed();
        Message.Result = 0;
        return;
    }
    TForm::WndProc(Message);
}

// The inserter windows and the main window's commands that make, show, hide, edit and reload them.
#include "editor/mainwindow/TagInserterForm.h"

#include "editor/core/AppState.h"
#include "editor/core/FormHelpers.h"
#include "editor/core/PathHelpers.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"

namespace {

// The snippet items' handler and the window's own events, published for a designer to find by
// name.
TMethodTable TagInserterFormMethods() {
    return {ZEL_METHOD(TTagInserterForm, MenuItemClick), ZEL_METHOD(TTagInserterForm, FormShow),
            ZEL_METHOD(TTagInserterForm, FormHide),      ZEL_METHOD(TTagInserterForm, FormResize),
            ZEL_METHOD(TTagInserterForm, FormActivate),  ZEL_METHOD(TTagInserterForm, FormDeactivate)};
}

bool ProgramClosing() {
    return !p || !p->vol || !p->iface || p->vol->closing;
}

// Posted to itself when the last open menu of the window's bar has closed.
constexpr UINT InserterMenuClosed = WM_APP + 0x95;

void FocusMainWindow() {
    if (ZELQEForm && ZELQEForm->HandleAllocated() && IsWindowVisible(ZELQEForm->Handle()))
        SetForegroundWindow(ZELQEForm->Handle());
}

} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TTagInserterForm, TForm, TagInserterFormMethods, {})

TTagInserterForm::TTagInserterForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Inserter");
    SetBounds(744, 119, 378, 58);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    SetBorderIcons(biSystemMenu);
    SetPosition(TFormPosition::poDefault);
    Font().SetName("MS Sans Serif");
    Font().SetSize(8);
    TagInserterMenu = new TMainMenu(this);
    auto* Error = new TMenuItem(this);
    Error->SetCaption("Error loading Tag Inserter configuration");
    TagInserterMenu->Items()->Add(Error);
    SetMenu(TagInserterMenu);
    OnShow = PublishedMethod("FormShow");
    OnHide = PublishedMethod("FormHide");
    // The close button hides the window as the View menu does; the window, shown without being
    // activated, may not count as shown to the form.
    OnClose = [this](TObject*, TCloseAction& Action) {
        Action = TCloseAction::caNone;
        HideInserter(0);
    };
    OnResize = PublishedMethod("FormResize");
    OnActivate = PublishedMethod("FormActivate");
    OnDeactivate = PublishedMethod("FormDeactivate");
}

void TTagInserterForm::FormShow(TObject*) {
    if (!FInShowOrHide)
        ShowInserter(0);
}

void TTagInserterForm::FormHide(TObject*) {
    if (!FInShowOrHide)
        HideInserter(0);
}

// Only the caption and the menu bar show; a narrow window wraps the menu into more lines.
void TTagInserterForm::FormResize(TObject*) {
    if (ClientHeight() != 0)
        SetClientHeight(0);
}

// A window shown without activation (ShowInserter with flag 1) is not visible to the form until
// the user first clicks it; the form learns it here without a second ShowInserter.
void TTagInserterForm::FormActivate(TObject*) {
    if (FInShowOrHide || Visible())
        return;
    FInShowOrHide = true;
    SetVisible(true);
    FInShowOrHide = false;
}

void TTagInserterForm::FormDeactivate(TObject*) {
    if (Inserter && Inserter->title.getString())
        SetCaption(Inserter->title.getString());
}

void TTagInserterForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.ExStyle =
        (Params.ExStyle & ~static_cast<DWORD>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // Owned by the main window: never behind it, whatever the window system does with the
    // topmost ones, and gone while it is minimised.
    if (ZELQEForm && ZELQEForm->HandleAllocated())
        Params.WndParent = ZELQEForm->Handle();
}

bool TTagInserterForm::IsShortCut(WORD Key, TShiftState Shift) {
    return TForm::IsShortCut(Key, Shift) ||
           (ZELQEForm && ZELQEForm->ToolWindowShortCut(Key, Shift, TagInserterMenu));
}

void TTagInserterForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ENTERMENULOOP:
        FInMenuLoop = true;
        FOpenMenus = 0;
        break;
    case WM_EXITMENULOOP:
        FInMenuLoop = false;
        break;
    case WM_INITMENUPOPUP:
        ++FOpenMenus;
        break;
    case WM_UNINITMENUPOPUP:
        // Looked at once the menu loop has done what closed the menu: stepping to the next menu of
        // the bar opens that one in the same turn.
        if (FOpenMenus > 0 && --FOpenMenus == 0)
            PostMessageA(Handle(), InserterMenuClosed, 0, 0);
        break;
    case InserterMenuClosed:
        // A menu closed with nothing chosen (Esc) leaves the bar in the menu loop, where the keys
        // would open it again and do nothing else: the loop ends and the keyboard goes back to the
        // editor, as after a snippet.
        if (FInMenuLoop && FOpenMenus == 0) {
            EndMenu();
            FocusMainWindow();
        }
        return;
    }
    TForm::WndProc(Message);
}

int TTagInserterForm::ShowInserter(int32_t Flags) {
    if (ProgramClosing())
        return 1;
    if (Inserter)
        p->iface->flags2 |= Inserter->kind;
    if (ZELQEForm)
        ZELQEForm->UpdateMenuChecks();
    FInShowOrHide = true;
    const bool First = !FirstShown;
    if (First) {
        FirstShown = 1;
        // Done in sight, a slow machine would show the taller window, empty, before it shrinks.
        LayOutMenuBar();
    }
    if (Flags & 1) {
        // The main window keeps the activation (and with it the keyboard's shortcuts).
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    } else if (First) {
        Show();
    } else if (!Visible()) {
        SetVisible(true);
    }
    // The frame and the menu bar are painted before this returns, not when the message loop next
    // gets to the window: whatever the caller does next (a box, a long job), the window is never on
    // the screen unpainted, and a paint the window system asks for later has its bits to show.
    if (HandleAllocated() && IsWindowVisible(Handle()))
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    FInShowOrHide = false;
    VisibleFlag = 1;
    return 0;
}

void TTagInserterForm::LayOutMenuBar() {
    Handle();
    SetClientHeight(200);
    SetClientHeight(0);
}

int TTagInserterForm::HideInserter(int32_t Flags) {
    if (ProgramClosing())
        return 1;
    if (!(Flags & 1)) {
        if (Inserter)
            p->iface->flags2 &= ~Inserter->kind;
        if (ZELQEForm)
            ZELQEForm->UpdateMenuChecks();
    }
    FInShowOrHide = true;
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    if (Visible())
        SetVisible(false);
    FInShowOrHide = false;
    VisibleFlag = 0;
    return 0;
}

int32_t TTagInserterForm::LoadMenu() {
    const char* File = Inserter && Inserter->configFile.getString() ? Inserter->configFile.getString() : "";
    int32_t Read = ReadInserterFile(&Items, File, 1);
    ReadResult = Read;
    // A file that cannot be read (or only in part) leaves an empty menu and no message; the
    // placeholder item of a window being built names the tag inserter and would mislead on the other.
    if (Read == InserterReadOk)
        BuildInserterMenu(this, TagInserterMenu->Items(), &Items, PublishedMethod("MenuItemClick"), 0);
    else
        TagInserterMenu->Items()->Clear();
    return Read;
}

void TTagInserterForm::MenuItemClick(TObject* Sender) {
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item || !ZELQEForm || !ZELQEForm->Commands)
        return;
    auto* Tag = reinterpret_cast<TagItem*>(Item->Tag());
    if (!Tag || (Tag->flags & TagItemSeparator))
        return;
    const uint32_t Kind = Inserter ? Inserter->kind : 0;
    if (Tag->flags & 8) {
        ZELQEForm->InserterCommand(Kind, 16);
        return;
    }
    if (Tag->command == 1 || Tag->command == 2) {
        ZELQEForm->InserterCommand(Kind, Tag->command);
        return;
    }
    if (Tag->command >= 1)
        return;
    const std::string Text = Tag->insertText.getString() ? Tag->insertText.getString() : "";
    const size_t Bar = Text.find('|');
    const std::string Before = Bar == std::string::npos ? Text : Text.substr(0, Bar);
    const std::string After = Bar == std::string::npos ? std::string() : Text.substr(Bar + 1);
    ZELQEForm->InsertAroundSelection(Before, After, Tag->flags & 3);
    FocusMainWindow();
}

// --- the commands of the main window ----------------------------------------------------------------

TTagInserterForm* TMainCommands::InserterWindow(uint32_t Kind) const {
    for (const auto& [Record, Window] : Inserters)
        if (Record->kind == Kind)
            return Window;
    return nullptr;
}

int TMainCommands::UpdateInserter(inserterclass* Rec, int32_t Flags) {
    if (!Rec || !p || !p->iface)
        return 0;
    TTagInserterForm*& Window = Inserters[Rec];
    if ((Flags & 1) && Rec->kind > 0) {
        if (!(p->iface->flags2 & Rec->kind)) {
            Flags |= 16;
        } else {
            if (!Window) {
                WindowControl Busy(WindowControl::SaveScreenCursor, nullptr, nullptr);
                Busy.SetCursor(crHourGlass);
                Window = new TTagInserterForm(this);
                Window->Inserter = Rec;
                Window->SetCaption(Rec->title.getString() ? Rec->title.getString() : "");
                Window->LoadMenu();
                int Width = Rec->width > 0 ? Rec->width : Window->Width();
                // A window never placed by the user stands at a first place of its own.
                // A place on no monitor (a monitor since removed, a hand edit) is as good as none: the
                // window comes back where a first place would be, clear of the others.
                RECT Ignored;
                const bool FirstPlace =
                    (Rec->top == Rec->defaultTop && Rec->left == Rec->defaultLeft) ||
                    !NearestWorkArea(
                        RECT{Rec->left, Rec->top, Rec->left + Width, Rec->top + Window->Height()}, Ignored);
                // Its height follows from its menu bar's rows at that width.
                FitFormToScreen(Window, &Rec->left, &Rec->top, &Width, nullptr,
                                [Window] { Window->LayOutMenuBar(); });
                if (FirstPlace)
                    PlaceAtFirstPlace(Window);
            }
            TCustomForm* ActiveForm = Screen ? Screen->ActiveForm() : nullptr;
            bool OursActive = ActiveForm == Form || dynamic_cast<TTagInserterForm*>(ActiveForm) != nullptr;
            bool Minimised = Form->HandleAllocated() && IsIconic(Form->Handle());
            // Not while the splash stands: the main window paints its first screen before them, and
            // on a display without a window manager the splash's going raises the main window's
            // frame over the windows shown before it.
            if (Application && Application->Active() && OursActive && !Minimised && !TZELQEForm::Splash) {
                if (!Window->HandleAllocated() || !IsWindowVisible(Window->Handle()))
                    Window->ShowInserter(1);
            } else {
                Flags |= 16;
            }
        }
    }
    if ((Flags & 4) && Window) {
        const uint32_t Kept = p->iface->flags2;
        Flags |= 8;
        Rec->top = Window->Top();
        Rec->left = Window->Left();
        Rec->width = Window->Width();
        delete Window;
        Window = nullptr;
        p->iface->flags2 = Kept;
    }
    if ((Flags & 8) && Window) {
        Rec->top = Window->Top();
        Rec->left = Window->Left();
        Rec->width = Window->Width();
    }
    if ((Flags & 16) && Window)
        Window->HideInserter(1);
    return 0;
}

int TMainCommands::UpdateInserters(int32_t Flags) {
    return p && p->vol ? ::UpdateInserters(p->vol->inserters, Flags) : 0;
}

int TZELQEForm::InserterCommand(uint32_t Kind, int32_t Command) {
    return Commands ? Commands->InserterCommand(Kind, Command) : 0;
}

int TMainCommands::InserterCommand(uint32_t Kind, int32_t Command) {
    if (!p || !p->vol || p->vol->closing)
        return 0;
    inserterclass* Rec = FindInserter(p->vol->inserters, Kind, 1);
    if (!Rec)
        return 0;
    if (Command & 1) {
        const char* File = Rec->configFile.getString();
        Form->AddNewFileTab(nullptr, File ? File : "", 0);
    }
    if (Command & 2) {
        UpdateInserter(Rec, 4);
        UpdateInserter(Rec, 1);
        // The user asked for the file just edited: a broken line in it is named, not left to show
        // as items missing from the menu.
        const TTagInserterForm* Window = Inserters[Rec];
        if (Window && Window->ReadResult != InserterReadOk && Window->Items.badLine > 0) {
            const char* File = Rec->configFile.getString();
            Form->ShowMessageBox(InserterReadFault(Window->Items, File ? File : "", Window->ReadResult),
                                 "Orvalent: Error In Inserter Configuration", BoxStop);
        }
    }
    if (Command & 16) {
        p->iface->flags2 &= ~Kind;
        UpdateInserter(Rec, 16);
        Form->UpdateMenuChecks();
        FocusMainWindow();
    }
    return 0;
}

void TMainCommands::ViewInserterClick(uint32_t Kind) {
    if (!p || !p->iface)
        return;
    p->iface->flags2 ^= Kind;
    UpdateInserters(2);
    Form->UpdateMenuChecks();
    FocusMainWindow();
}

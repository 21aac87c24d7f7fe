#pragma once
// The tag and style-sheet inserters: small tool windows above all others, owned by the main window,
// whose whole face is a menu bar of snippets read from their configuration file; a chosen snippet
// goes into the main window's editor.
#include <cstdint>

#include "editor/core/InserterConfig.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"

class TTagInserterForm : public TForm {
    ZEL_DECLARE_CLASS(TTagInserterForm)
public:
    explicit TTagInserterForm(TComponent* AOwner);

    // 1 while the program has no state or is closing, else 0. Sets the kind's bit in F2 (flag 1:
    // without activating the window).
    int ShowInserter(int32_t Flags);
    // As ShowInserter; unless flag 1 the kind's bit in F2 is cleared.
    int HideInserter(int32_t Flags);
    // The click of every snippet item: the item's tag is its TagItem.
    void MenuItemClick(TObject* Sender);
    // The window's own events: showing and hiding keep the kind's bit in F2 (flags 0), resizing
    // keeps the client height at 0, deactivating puts the record's caption back.
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    // Reads the inserter's file and builds the menu; the read's result code.
    int32_t LoadMenu();
    // Lays the menu bar out for the window's width while the window is hidden, so that its height
    // is the one it shows with (a narrow window wraps the bar into more rows).
    void LayOutMenuBar();

    int32_t VisibleFlag = 0;
    int32_t FirstShown = 0;
    inserterclass* Inserter = nullptr; // not owned
    TagItemList Items;
    int32_t ReadResult = 0; // of the last LoadMenu
    TMainMenu* TagInserterMenu = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    // Its own menu's shortcuts, then the main window's (TZELQEForm::ToolWindowShortCut).
    bool IsShortCut(WORD Key, TShiftState Shift) override;

private:
    bool FInShowOrHide = false;
    // The menu bar's loop runs, with this many of its menus open.
    bool FInMenuLoop = false;
    int FOpenMenus = 0;
};

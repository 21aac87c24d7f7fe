#pragma once
// The drop window, a tiny always-on-top target that validates dropped files or runs the default
// tool on them without opening them, and the dialog that chooses that tool.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/AppState.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"
#include "framework/ui/StdCtrls.h"

// The paths of a drop, each read with its own length (names longer than any fixed buffer stay whole).
std::vector<std::string> DroppedFileNames(HDROP Drop);

class TDragDropForm : public TForm {
    ZEL_DECLARE_CLASS(TDragDropForm)
public:
    explicit TDragDropForm(TComponent* AOwner);
    void WndProc(TMessage& Message) override;
    // Processes a drop by the drop actions of the options; always releases it.
    void DropFiles(HDROP Drop);
    // Published, as the form binds it.
    void DragPopupMenuPopup(TObject* Sender);
    // The pop-up menu's items: each runs the main window's command of the same name, or the
    // engine's dialog.
    void RevalidateLastDocumentPopupClick(TObject* Sender);
    void HideDragDropWindowPopupClick(TObject* Sender);
    void DragDropUseToolPopupClick(TObject* Sender);
    void DragDropUseValidatorPopupClick(TObject* Sender);
    void DragDropOptionsPopupClick(TObject* Sender);
    void DragDropValidatorEngineOptionsClick(TObject* Sender);
    void DragDropHTMLConfigurationEditorClick(TObject* Sender);
    void DragDropBatchWizardClick(TObject* Sender);
    // Bound and doing nothing: a press is left to the window's own moving and its double click, and
    // the window keeps nothing of its own to free.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OrvalentIconImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDestroy(TObject* Sender);
    TPopupMenu* DragPopupMenu = nullptr;
    TMenuItem* RevalidateLastDocumentPopup = nullptr;
    TMenuItem* HideDragDropWindowPopup = nullptr;
    TMenuItem* DragDropUseToolPopup = nullptr;
    TMenuItem* DragDropUseValidatorPopup = nullptr;
    TMenuItem* DragDropOptionsPopup = nullptr;
    TMenuItem* DragDropValidatorEngineOptions = nullptr;
    TMenuItem* DragDropHTMLConfigurationEditor = nullptr;
    TMenuItem* DragDropBatchWizard = nullptr;
    // The program's mark over the whole window; it takes the window's clicks, drags and menu.
    TImage* OrvalentIconImage = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    // The main window's shortcuts (TZELQEForm::ToolWindowShortCut).
    bool IsShortCut(WORD Key, TShiftState Shift) override;

private:
    // Runs the chosen actions on each dropped file in turn.
    void RunOverFiles(const std::vector<std::string>& Names, uint32_t Actions);
};

class TDragDropToolForm : public TForm {
    ZEL_DECLARE_CLASS(TDragDropToolForm)
public:
    explicit TDragDropToolForm(TComponent* AOwner);
    // Published, as the form binds them.
    void FormShow(TObject* Sender);
    void OKBtnClick(TObject* Sender);
    // The dialog's page of the help.
    void HelpBtnClick(TObject* Sender);
    // The working copy the dialog edits; OK copies it into the settings.
    toolsclass Work;
    TGroupBox* ToolSelectRadioGroup = nullptr;
    TRadioButton* ToolButtons[5] = {};
    TCheckBox* ShowDragDropToolDialogCheckBox = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
};

#pragma once
// TNVFrmOpenDlg: the window behind the open and save dialog components: a look-in box, a folder
// tree and a file list in a splitter, a file-name box, a file-type box, OK and Cancel and a
// read-only check box. It turns what the user typed or chose into checked full path names.
#include "framework/core/Win.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Buttons.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/ImageCombo.h"
#include "shellcontrols/ShellCombo.h"
#include "shellcontrols/ShellFrames.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellSplitter.h"
#include "shellcontrols/ShellTree.h"

// The file-name box. Its window takes typed characters in Unicode form only to notice one the
// code page lacks (the box itself still holds it as '?'), so that such a name is told as one the
// program cannot use instead of being taken for a wildcard filter.
class TNVFileNameEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The box holds a character the code page lacks, typed or pasted since the text was last set
    // (shown as '?': once no '?' is left, none is).
    bool OutsideCodePage() const { return FOutsideCodePage && Text().find('?') != std::string::npos; }

protected:
    void CreateHandleDone() override;

private:
    static LRESULT CALLBACK UnicodeWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    bool FOutsideCodePage = false;
};

class TNVFrmOpenDlg : public TForm {
    ZEL_DECLARE_CLASS(TNVFrmOpenDlg)
public:
    explicit TNVFrmOpenDlg(TComponent* AOwner);
    ~TNVFrmOpenDlg() override;

    TNVShellCombo* ShellCombo() const { return FCombo; }
    TNVShellTree* ShellTree() const { return FTree; }
    TNVShellList* ShellList() const { return FList; }
    TNVSplitter* Splitter() const { return FSplitter; }
    TEdit* FileNameEdit() const { return FFileNameEdt; }
    // One entry per file type: its name, and its mask held as the entry's object.
    TNVCombobox* FileTypes() const { return FFileTypesCbx; }
    TButton* OpenButton() const { return FOpenBtn; }
    TButton* CancelButton() const { return FCancelBtn; }
    TButton* HelpButton() const { return FHelpBtn; }
    TCheckBox* ReadOnlyCheck() const { return FReadOnlyChk; }
    TSpeedButton* UpOneLevelButton() const { return FUpBtn; }
    TSpeedButton* ShowDesktopButton() const { return FDesktopBtn; }
    TSpeedButton* CreateNewFolderButton() const { return FNewFolderBtn; }
    TSpeedButton* ShowTreeButton() const { return FShowTreeBtn; }
    TSpeedButton* ListButton() const { return FListBtn; }
    TSpeedButton* DetailsButton() const { return FDetailsBtn; }
    // The list's popup menu: View (large and small icons disabled, list, details), Paste,
    // New > Folder, Properties.
    TPopupMenu* ListPopup() const { return FLvPopup; }
    TMenuItem* ViewMenuItem(int Tag) const;
    // The size grip in the bottom-right corner.
    HWND SizeGrip() const { return FSizeGrip; }
    // Shows the list in the view whose number is Tag (0 large icons, 1 small icons, 2 list,
    // 3 details), with the buttons and menu items to match.
    void SetView(int Tag);

    std::string GetFilename() const;
    void SetFilename(const std::string& Name);
    const std::vector<std::string>& ChosenFiles() const { return FChosen; }
    // The full path names OK chose, in order: copied into the form's own list, or into Strings
    // (emptied first).
    TStrings* GetFiles();
    void GetSelectedFiles(TStrings* Strings) const;
    TNVOpenOptions Options() const { return FOptions; }
    void SetOptions(TNVOpenOptions Value);
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    // Display names and masks alternating, separated by "|".
    void SetFilter(const std::string& Value);
    // From 1; 0 when there are no file types.
    int FilterIndex() const;
    int GetFilterIndex() const { return FilterIndex(); }
    void SetFilterIndex(int Value);
    // Where the bar between the tree and the list stands.
    int GetFormSplitterPos() const;
    void SetFormSplitterPos(int Value);
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    void ShowTree(bool Show);
    // Gives the buttons, boxes and menu items the family's texts, then lines the boxes up after
    // the longer of their labels and the look-in box after its label (run again while showing, so
    // that texts changed since creation are laid out as they read).
    void DoTranslation();
    void ApplyUserFilter(const std::string& Pattern);
    // The checks of a press on OK; false keeps the dialog open.
    bool ParseInputString(const std::string& Text);
    bool CloseQuery() override;
    void WndProc(TMessage& Message) override;
    // The Help button (shown with nvofShowHelp) was pressed; then HelpTarget, the window that
    // opened the dialog, hears WM_HELP with the form's help context.
    TNotifyEvent OnHelp;
    HWND HelpTarget = nullptr;
    // While the form shows: another file type was chosen; the list moved to another folder; the
    // list's selection put a name into the file-name box.
    TNotifyEvent OnTypeChanged;
    TNotifyEvent OnFolderChanged;
    TNotifyEvent OnSelectionChanged;

    // The handlers the form's parts are bound to by name. ViewBtnClick serves the view buttons and
    // the view menu items alike: the sender's tag names the view; CreateNewFolderBtnClick serves
    // the button and the New > Folder item.
    void UpOneLevelBtnClick(TObject* Sender);
    void ShowDesktopBtnClick(TObject* Sender);
    void CreateNewFolderBtnClick(TObject* Sender);
    void ShowTreeBtnClick(TObject* Sender);
    void ViewBtnClick(TObject* Sender);
    void NVShellTree1Change(TObject* Sender);
    void NVShellList1Change(TObject* Sender);
    void NVShellList1FolderChanged(TObject* Sender);
    void Paste1MitmClick(TObject* Sender);
    void Properties1MitmClick(TObject* Sender);
    void FileNameEdtChange(TObject* Sender);
    void FileTypesCbxSelEndOk(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
    void ReadOnlyChkClick(TObject* Sender);

protected:
    void DoShow() override;
    void CreateHandleDone() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Resize() override;

private:
    std::string SelectedMask() const;
    void PlaceParts();
    TSpeedButton* ToolButton(const std::string& Name, int Left);
    TMenuItem* MenuItem(const std::string& Name, TMenuItem* Parent);

    TLabel* FLookInTxt;
    TNVShellCombo* FCombo;
    TSpeedButton* FUpBtn;
    TSpeedButton* FDesktopBtn;
    TSpeedButton* FNewFolderBtn;
    TSpeedButton* FShowTreeBtn;
    TSpeedButton* FListBtn;
    TSpeedButton* FDetailsBtn;
    TPopupMenu* FLvPopup;
    TMenuItem* FViewItems[4] = {};
    TMenuItem* FViewMenu;
    TMenuItem* FPasteItem;
    TMenuItem* FNewMenu;
    TMenuItem* FFolderItem;
    TMenuItem* FPropertiesItem;
    TNVGroup* FSplitterContainer;
    TNVSplitter* FSplitter;
    TPanel* FPanel1;
    TNVShellTree* FTree;
    TNVShellList* FList;
    TLabel* FFileNameTxt;
    TLabel* FFilesOfTypeTxt;
    TNVFileNameEdit* FFileNameEdt;
    TComboBox* FFileNameCbx; // hidden: the name box as a list of earlier names, for a designer
    TNVCombobox* FFileTypesCbx;
    TButton* FOpenBtn;
    TButton* FCancelBtn;
    TButton* FHelpBtn;
    TCheckBox* FReadOnlyChk;
    HWND FSizeGrip = nullptr;
    bool FBuilt = false; // all controls exist: the layout may run

    std::string FDefaultExt;
    TNVOpenOptions FOptions = NVOpenDefaultOptions;
    std::string FInitialDir;
    std::string FUserPattern;
    std::vector<std::string> FChosen;
    std::unique_ptr<TStringList> FFiles;
    bool FShown = false;
    bool FFromSelection = false;
};

#pragma once
// TNVFolderBrowseDlg: a dialog component that lets the user pick a folder in a shell tree, with
// optional buttons to create and delete folders and a status line; TNVFrmFolderBrowseDlg is its form.
#include "framework/core/Win.h"

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/Buttons.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/FileDialogs.h"
#include "shellcontrols/ShellFrames.h"
#include "shellcontrols/ShellLocator.h"
#include "shellcontrols/ShellTree.h"

enum TNVFolderBrowseDlgOption : uint16_t {
    nvfbCreateDeleteButtons = 1 << 0,
    nvfbContextMenus = 1 << 1,
    nvfbReadOnly = 1 << 2,
    nvfbIncludeNonFolders = 1 << 3,
    nvfbOleDrag = 1 << 4,
    nvfbOleDrop = 1 << 5,
    nvfbCreateFolderIcon = 1 << 6,
    nvfbDeleteFolderIcon = 1 << 7,
    nvfbVirtualFolders = 1 << 8,
    nvfbShowHidden = 1 << 9,
};
using TNVFolderBrowseDlgOptions = uint16_t;
constexpr TNVFolderBrowseDlgOptions NVFolderBrowseDefaultOptions =
    nvfbContextMenus | nvfbCreateFolderIcon | nvfbDeleteFolderIcon | nvfbShowHidden;

using TNVFolderBrowseSelChangeEvent = std::function<void(TObject* Sender, LPCITEMIDLIST Folder)>;

class TNVFrmFolderBrowseDlg : public TForm {
    ZEL_DECLARE_CLASS(TNVFrmFolderBrowseDlg)
public:
    explicit TNVFrmFolderBrowseDlg(TComponent* AOwner);
    TNVShellTree* ShellTree() const { return FTree; }
    TNVFrame* StatusTxt() const { return FStatus; }
    TButton* OkButton() const { return FOkBtn; }
    TButton* CancelButton() const { return FCancelBtn; }
    TButton* CreateButton() const { return FCreateBtn; }
    TButton* DeleteButton() const { return FDeleteBtn; }
    TSpeedButton* CreateNewFolderButton() const { return FCreateNewFolderBtn; }
    TSpeedButton* DeleteFolderButton() const { return FDeleteFolderBtn; }
    HWND SizeGrip() const { return FSizeGrip; }
    void SetOptions(TNVFolderBrowseDlgOptions Value);
    TNVFolderBrowseSelChangeEvent OnSelChange;

    // The tree's selection change: the create and delete buttons follow the folder, then
    // OnSelChange. The create buttons make a folder under the selection; the delete buttons hand it
    // to the shell's delete.
    void NVShellTree1Change(TObject* Sender);
    void CreateBtnClick(TObject* Sender);
    void DeleteBtnClick(TObject* Sender);

protected:
    void DoShow() override;
    void CreateHandleDone() override;
    void Resize() override;
    void WndProc(TMessage& Message) override;

private:
    HWND FSizeGrip = nullptr;
    bool FBuilt = false; // all controls exist: the layout may run
    TNVFrame* FStatus;
    TSpeedButton* FCreateNewFolderBtn;
    TSpeedButton* FDeleteFolderBtn;
    TNVShellTree* FTree;
    TButton* FOkBtn;
    TButton* FCancelBtn;
    TButton* FCreateBtn;
    TButton* FDeleteBtn;
};

class TNVCustomFolderBrowseDlg : public TNVDialog {
    ZEL_DECLARE_CLASS(TNVCustomFolderBrowseDlg)
public:
    explicit TNVCustomFolderBrowseDlg(TComponent* AOwner);
    ~TNVCustomFolderBrowseDlg() override;
    TNVShellLocator& BaseFolder() { return *FBaseFolder; }
    TNVShellLocator& SelectedFolder() { return *FSelectedFolder; }
    // Copy the given place (null: none, which is the desktop); the form takes them when Execute
    // shows it.
    void SetBaseFolder(TNVShellLocator* Value);
    void SetSelectedFolder(TNVShellLocator* Value);
    std::string GetSelectedPathName() { return FSelectedFolder->GetPathName(); }
    void SetSelectedPathName(const std::string& Path) { FSelectedFolder->SetPathName(Path); }
    TNVFolderBrowseDlgOptions Options = NVFolderBrowseDefaultOptions;
    const std::string& Status() const { return FStatus; }
    void SetStatus(const std::string& Text);
    // Only while the form is shown; raises "TNVFolderBrowseDlg form not active" otherwise.
    bool GetOkEnabled() const;
    void SetOkEnabled(bool Value);
    TNVFrmFolderBrowseDlg* Form() const { return FForm; }
    TNVFolderBrowseSelChangeEvent OnSelChange;
    // Passed to the form's tree: asked before a shell item becomes a node, and its custom drawing.
    TNVShAddItemEvent OnAddItem;
    TNVShTvCustomDrawEvent OnTvCustomDrawSh;
    TNVShTvCustomDrawEvent OnTvCustomDrawShEx;

protected:
    bool DoExecute() override;
    // The form Execute shows, owned by the application; a dialog class may make its own kind.
    virtual std::unique_ptr<TNVFrmFolderBrowseDlg> CreateForm();
    // Hands the dialog's events, texts, size, options and folders to the form before it shows.
    virtual void InitForm(TNVFrmFolderBrowseDlg& Form);
    // Keeps the form's size and state for the next time, and on OK (Ok) the folder chosen.
    virtual void SaveFormSettings(TNVFrmFolderBrowseDlg& Form, bool Ok);

private:
    std::unique_ptr<TNVShellLocator> FBaseFolder;
    std::unique_ptr<TNVShellLocator> FSelectedFolder;
    std::string FStatus;
    TNVFrmFolderBrowseDlg* FForm = nullptr;
};

class TNVFolderBrowseDlg : public TNVCustomFolderBrowseDlg {
    ZEL_DECLARE_CLASS(TNVFolderBrowseDlg)
public:
    explicit TNVFolderBrowseDlg(TComponent* AOwner) : TNVCustomFolderBrowseDlg(AOwner) {}
};

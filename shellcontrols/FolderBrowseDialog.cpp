#include "shellcontrols/FolderBrowseDialog.h"

#include <algorithm>

#include "framework/core/Exceptions.h"
#include "framework/core/PublishedFields.h"
#include "shellcontrols/OpenDialogGlyphs.h"
#include "shellcontrols/ShellTexts.h"
#include "shellcontrols/ShellUtils.h"

namespace {

using TBrowseForm = TNVFrmFolderBrowseDlg;
using TBrowseDlg = TNVCustomFolderBrowseDlg;

// The handlers of the tree and the buttons, published for a designer to find by name.
TMethodTable FolderBrowseFormMethods() {
    return {ZEL_METHOD(TBrowseForm, NVShellTree1Change), ZEL_METHOD(TBrowseForm, CreateBtnClick),
            ZEL_METHOD(TBrowseForm, DeleteBtnClick)};
}

const TEnumInfo FolderBrowseOptionInfo{
    {"nvfbCreateDeleteButtons", "nvfbContextMenus", "nvfbReadOnly", "nvfbIncludeNonFolders", "nvfbOleDrag",
     "nvfbOleDrop", "nvfbCreateFolderIcon", "nvfbDeleteFolderIcon", "nvfbVirtualFolders", "nvfbShowHidden"}};

} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TNVFrmFolderBrowseDlg, TForm, FolderBrowseFormMethods, {})
ZEL_DEFINE_CLASS(TNVCustomFolderBrowseDlg, TNVDialog, {})
ZEL_DEFINE_CLASS(TNVFolderBrowseDlg, TNVCustomFolderBrowseDlg,
                 {
                     PropField::Owned("BaseFolder", &TBrowseDlg::BaseFolder),
                     PropField::Owned("SelectedFolder", &TBrowseDlg::SelectedFolder),
                     PropField::SetOf("Options", &FolderBrowseOptionInfo, &TBrowseDlg::Options)
                         .WithDefault(NVFolderBrowseDefaultOptions),
                     Prop::String<TBrowseDlg>("Status", &TBrowseDlg::Status, &TBrowseDlg::SetStatus),
                     Prop::Method("OnAddItem"),
                     Prop::Method("OnSelChange"),
                     Prop::Method("OnTvCustomDrawSh"),
                     Prop::Method("OnTvCustomDrawShEx"),
                 })

using namespace nvshell;

TNVFrmFolderBrowseDlg::TNVFrmFolderBrowseDlg(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(NVResStr(SBrowseForFolder));
    SetPosition(TFormPosition::poScreenCenter);
    SetClientWidth(358);
    SetClientHeight(313);
    Font().SetName(NVResStr(SDialogFontName));
    Font().SetSize(8);
    FStatus = new TNVFrame(this);
    FStatus->SetParent(this);
    FStatus->SetBounds(8, 8, 281, 17);
    FStatus->SetFrameStyle(TNVFrameStyle::nvfsNone);
    FStatus->SetAlignment(TAlignment::taLeftJustify);
    FStatus->SetFrameSpace(0);
    auto IconButton = [this](int X, TNVOpenDialogGlyph Glyph, const std::string& Hint) {
        auto* B = new TSpeedButton(this);
        B->SetParent(this);
        B->SetBounds(X, 3, 23, 22);
        B->SetHint(Hint);
        NVDrawOpenDialogGlyph(Glyph, B->Glyph());
        return B;
    };
    FCreateNewFolderBtn = IconButton(295, TNVOpenDialogGlyph::NewFolder,
                                     NVResStr(SCreateFolder) + "|" + NVResStr(SCreateFolderContext));
    FCreateNewFolderBtn->OnClick = PublishedMethod("CreateBtnClick");
    FDeleteFolderBtn = IconButton(325, TNVOpenDialogGlyph::DeleteFolder,
                                  NVResStr(SDeleteHint) + "|" + NVResStr(SDeleteContext));
    FDeleteFolderBtn->OnClick = PublishedMethod("DeleteBtnClick");
    SetShowHint(true);
    FTree = new TNVShellTree(this);
    // Filled once the base and selected folders are set, when the form shows.
    FTree->SetOptions(nvstoVirtualFolders | nvstoContextMenus | nvstoDynamicRefresh |
                      nvstoDefaultKeyHandling);
    FTree->SetParent(this);
    FTree->SetBounds(8, 28, 341, 245);
    FTree->OnChange = PublishedMethod("NVShellTree1Change");
    auto MakeButton = [this](int X, const std::string& Caption, int Result) {
        auto* B = new TButton(this);
        B->SetParent(this);
        B->SetBounds(X, 282, 75, 23);
        B->SetCaption(Caption);
        B->SetModalResult(Result);
        return B;
    };
    FOkBtn = MakeButton(186, NVResStr(SOKButton), mrOk);
    FOkBtn->SetDefault(true);
    FCancelBtn = MakeButton(266, NVResStr(SCancelButton), mrCancel);
    FCancelBtn->SetCancel(true);
    FCreateBtn = MakeButton(8, "&Create...", mrNone);
    FCreateBtn->OnClick = PublishedMethod("CreateBtnClick");
    FDeleteBtn = MakeButton(88, "&Delete...", mrNone);
    FDeleteBtn->OnClick = PublishedMethod("DeleteBtnClick");
    FCreateBtn->SetVisible(false);
    FDeleteBtn->SetVisible(false);
    FBuilt = true;
}

void TNVFrmFolderBrowseDlg::CreateHandleDone() {
    TForm::CreateHandleDone();
    FSizeGrip = NVCreateSizeGrip(FHandle);
}

// A size the caller kept from an earlier run, or the user's drag, must not leave the tree at its
// first size and the OK button out of reach: the tree takes the room, the buttons keep to the right.
void TNVFrmFolderBrowseDlg::Resize() {
    TForm::Resize();
    if (!FBuilt)
        return;
    const int W = ClientWidth(), H = ClientHeight();
    FStatus->SetBounds(8, 8, std::max(W - 77, 0), 17);
    FCreateNewFolderBtn->SetBounds(W - 63, 3, 23, 22);
    FDeleteFolderBtn->SetBounds(W - 33, 3, 23, 22);
    FTree->SetBounds(8, 28, std::max(W - 17, 0), std::max(H - 68, 0));
    const int Top = H - 31;
    // Left of the size grip in the corner.
    FOkBtn->SetBounds(W - 172, Top, 75, 23);
    FCancelBtn->SetBounds(W - 92, Top, 75, 23);
    FCreateBtn->SetBounds(8, Top, 75, 23);
    FDeleteBtn->SetBounds(88, Top, 75, 23);
    NVPlaceSizeGrip(FSizeGrip, W, H);
}

void TNVFrmFolderBrowseDlg::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETMINMAXINFO) {
        TForm::WndProc(Message);
        NVSetMinTrackSize(Message, POINT{366, 340});
        return;
    }
    TForm::WndProc(Message);
}

void TNVFrmFolderBrowseDlg::SetOptions(TNVFolderBrowseDlgOptions Value) {
    TNVShellTreeOptions T = FTree->Options();
    auto Map = [&T](bool On, uint16_t Bit) { T = On ? (T | Bit) : (T & ~Bit); };
    Map(Value & nvfbOleDrag, nvstoOleDrag);
    Map(Value & nvfbOleDrop, nvstoOleDrop);
    Map(Value & nvfbIncludeNonFolders, nvstoIncludeNonFolders);
    Map(Value & nvfbVirtualFolders, nvstoVirtualFolders);
    Map(Value & nvfbContextMenus, nvstoContextMenus);
    Map(Value & nvfbShowHidden, nvstoShowHidden);
    FTree->SetOptions(T);
    FTree->SetReadOnly((Value & nvfbReadOnly) != 0);
    FCreateBtn->SetVisible((Value & nvfbCreateDeleteButtons) != 0);
    FDeleteBtn->SetVisible((Value & nvfbCreateDeleteButtons) != 0);
    FCreateNewFolderBtn->SetVisible((Value & nvfbCreateFolderIcon) != 0);
    FDeleteFolderBtn->SetVisible((Value & nvfbDeleteFolderIcon) != 0);
}

void TNVFrmFolderBrowseDlg::CreateBtnClick(TObject*) {
    FTree->CreateNewFolder();
}

void TNVFrmFolderBrowseDlg::DeleteBtnClick(TObject*) {
    // The shell asks before it deletes, and refreshing the tree shows what it did.
    if (HTREEITEM Node = FTree->Selected(); Node && Node != FTree->FirstNode())
        FTree->DoCommandForNode(Node, "delete");
}

void TNVFrmFolderBrowseDlg::DoShow() {
    FTree->FillItems();
    // Last, so that the caller's handler finds the tree filled.
    TForm::DoShow();
}

void TNVFrmFolderBrowseDlg::NVShellTree1Change(TObject*) {
    HTREEITEM Node = FTree->Selected();
    TNVShTreeData* D = FTree->NodeData(Node);
    if (!D)
        return;
    bool HasPath = !D->GetPathName().empty();
    const bool CanDelete = HasPath && Node != FTree->FirstNode();
    FCreateBtn->SetEnabled(HasPath);
    FCreateNewFolderBtn->SetEnabled(HasPath);
    FDeleteBtn->SetEnabled(CanDelete);
    FDeleteFolderBtn->SetEnabled(CanDelete);
    DoEvent(OnSelChange, this, D->GetAbsPidl());
}

TNVCustomFolderBrowseDlg::TNVCustomFolderBrowseDlg(TComponent* AOwner)
    : TNVDialog(AOwner), FBaseFolder(std::make_unique<TNVShellLocator>()),
      FSelectedFolder(std::make_unique<TNVShellLocator>()) {}

TNVCustomFolderBrowseDlg::~TNVCustomFolderBrowseDlg() = default;

void TNVCustomFolderBrowseDlg::SetStatus(const std::string& Text) {
    FStatus = Text;
    if (FForm)
        FForm->StatusTxt()->SetCaption(Text);
}

bool TNVCustomFolderBrowseDlg::GetOkEnabled() const {
    if (!FForm)
        throw EInvalidOperation("TNVFolderBrowseDlg form not active");
    return FForm->OkButton()->Enabled();
}

void TNVCustomFolderBrowseDlg::SetOkEnabled(bool Value) {
    if (!FForm)
        throw EInvalidOperation("TNVFolderBrowseDlg form not active");
    FForm->OkButton()->SetEnabled(Value);
}

bool TNVCustomFolderBrowseDlg::DoExecute() {
    if (FForm)
        throw EInvalidOperation("TNVFolderBrowseDlg form already active");
    std::unique_ptr<TNVFrmFolderBrowseDlg> Form = CreateForm();
    if (!Form)
        throw EInvalidOperation(std::string(ClassType()->ClassName()) + " made no form to show");
    FForm = Form.get();
    struct TForget {
        TNVFrmFolderBrowseDlg*& F;
        ~TForget() { F = nullptr; }
    } Forget{FForm};
    InitForm(*Form);
    DoInitialized();
    bool Ok = Form->ShowModal() == mrOk;
    SaveFormSettings(*Form, Ok);
    return Ok;
}

std::unique_ptr<TNVFrmFolderBrowseDlg> TNVCustomFolderBrowseDlg::CreateForm() {
    return std::unique_ptr<TNVFrmFolderBrowseDlg>(new TNVFrmFolderBrowseDlg(Application));
}

void TNVCustomFolderBrowseDlg::InitForm(TNVFrmFolderBrowseDlg& Form) {
    Form.OnSelChange = OnSelChange;
    Form.ShellTree()->OnAddItem = OnAddItem;
    Form.ShellTree()->OnCustomDrawSh = OnTvCustomDrawSh;
    Form.ShellTree()->OnCustomDrawShEx = OnTvCustomDrawShEx;
    Form.StatusTxt()->SetCaption(FStatus);
    if (FormWidth > 0)
        Form.SetWidth(FormWidth);
    if (FormHeight > 0)
        Form.SetHeight(FormHeight);
    Form.SetWindowState(FormWindowState);
    Form.SetOptions(Options);
    Form.SetCaption(Title.empty() ? NVResStr(SBrowseForFolder) : Title);
    Form.ShellTree()->BaseFolder().Assign(FBaseFolder.get());
    Form.ShellTree()->SelectedFolder().Assign(FSelectedFolder.get());
    if (OnFormShow)
        Form.OnShow = OnFormShow;
    if (OnFormClose)
        Form.OnHide = OnFormClose;
}

void TNVCustomFolderBrowseDlg::SaveFormSettings(TNVFrmFolderBrowseDlg& Form, bool Ok) {
    if (Form.HandleAllocated()) {
        WINDOWPLACEMENT P{};
        P.length = sizeof(P);
        if (GetWindowPlacement(Form.Handle(), &P)) {
            FormWidth = P.rcNormalPosition.right - P.rcNormalPosition.left;
            FormHeight = P.rcNormalPosition.bottom - P.rcNormalPosition.top;
        }
    }
    FormWindowState = Form.WindowState();
    if (Ok)
        FSelectedFolder->SetIdList(Form.ShellTree()->SelectedFolder().GetIdList());
}

void TNVCustomFolderBrowseDlg::SetBaseFolder(TNVShellLocator* Value) {
    FBaseFolder->Assign(Value);
}

void TNVCustomFolderBrowseDlg::SetSelectedFolder(TNVShellLocator* Value) {
    FSelectedFolder->Assign(Value);
}

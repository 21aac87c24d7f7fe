#include "shellcontrols/OpenDialogForm.h"

#include <algorithm>

#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "shellcontrols/OpenDialogGlyphs.h"
#include "shellcontrols/ShellTexts.h"
#include "shellcontrols/ShellUtils.h"

namespace {

using TOpenForm = TNVFrmOpenDlg;

// The handlers of the form's buttons, boxes, menu items, tree and list, published for a designer
// to find by name.
TMethodTable OpenDialogFormMethods() {
    return {ZEL_METHOD(TOpenForm, UpOneLevelBtnClick),
            ZEL_METHOD(TOpenForm, ShowDesktopBtnClick),
            ZEL_METHOD(TOpenForm, CreateNewFolderBtnClick),
            ZEL_METHOD(TOpenForm, ShowTreeBtnClick),
            ZEL_METHOD(TOpenForm, ViewBtnClick),
            ZEL_METHOD(TOpenForm, NVShellTree1Change),
            ZEL_METHOD(TOpenForm, NVShellList1Change),
            ZEL_METHOD(TOpenForm, NVShellList1FolderChanged),
            ZEL_METHOD(TOpenForm, Paste1MitmClick),
            ZEL_METHOD(TOpenForm, Properties1MitmClick),
            ZEL_METHOD(TOpenForm, FileNameEdtChange),
            ZEL_METHOD(TOpenForm, FileTypesCbxSelEndOk),
            ZEL_METHOD(TOpenForm, HelpBtnClick),
            ZEL_METHOD(TOpenForm, ReadOnlyChkClick)};
}

} // namespace

ZEL_DEFINE_CLASS_WITH_METHODS(TNVFrmOpenDlg, TForm, OpenDialogFormMethods, {})

using namespace nvshell;

namespace {

// The mask of one file type, held as its entry's object and freed when the entry goes.
class TFilterMask : public TObject {
public:
    explicit TFilterMask(std::string Value) : Mask(std::move(Value)) {}
    std::string Mask;
};

// The procedure the box's window had before it took characters in Unicode form.
WNDPROC FileNameEditPrevious = nullptr;

bool InCodePage(const wchar_t* Text, int Length) {
    if (Length <= 0)
        return true;
    BOOL Lost = FALSE;
    std::string Buffer(size_t(Length) * 2 + 1, '\0');
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Text, Length, Buffer.data(), int(Buffer.size()),
                               nullptr, &Lost) > 0 &&
           !Lost;
}

// Whether the text on the clipboard holds a character the code page lacks.
bool ClipboardOutsideCodePage(HWND Owner) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(Owner))
        return false;
    bool Outside = false;
    if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* Text = static_cast<const wchar_t*>(GlobalLock(Data))) {
            Outside = !InCodePage(Text, int(wcslen(Text)));
            GlobalUnlock(Data);
        }
    }
    CloseClipboard();
    return Outside;
}

} // namespace

void TNVFileNameEdit::CreateHandleDone() {
    TEdit::CreateHandleDone();
    FOutsideCodePage = false;
    FileNameEditPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TNVFileNameEdit::UnicodeWndProc)));
}

LRESULT CALLBACK TNVFileNameEdit::UnicodeWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (auto* Edit = dynamic_cast<TNVFileNameEdit*>(TWinControl::FromHandle(Wnd))) {
        const wchar_t C = wchar_t(WParam);
        if ((Msg == WM_CHAR || Msg == WM_IME_CHAR) && C >= 32 && !InCodePage(&C, 1))
            Edit->FOutsideCodePage = true;
        else if (Msg == WM_PASTE && ClipboardOutsideCodePage(Wnd))
            Edit->FOutsideCodePage = true;
        else if (Msg == WM_SETTEXT)
            Edit->FOutsideCodePage = false;
    }
    return CallWindowProcW(FileNameEditPrevious, Wnd, Msg, WParam, LParam);
}

TNVFrmOpenDlg::TNVFrmOpenDlg(TComponent* AOwner) : TForm(AOwner), FFiles(std::make_unique<TStringList>()) {
    SetCaption(NVResStr(SOpenCaption));
    SetPosition(TFormPosition::poScreenCenter);
    SetBorderIcons(biSystemMenu | biMaximize);
    SetClientWidth(451);
    SetClientHeight(265);
    Font().SetName(NVResStr(SDialogFontName));
    Font().SetSize(8);

    FLookInTxt = new TLabel(this);
    FLookInTxt->SetName("LookInTxt");
    FLookInTxt->SetParent(this);
    FLookInTxt->SetBounds(8, 8, 60, 13);
    FLookInTxt->SetCaption(NVResStr(SLookIn));
    FCombo = new TNVShellCombo(this);
    FCombo->SetName("NVShellCombo1");
    FCombo->SetParent(this);
    FCombo->SetBounds(72, 4, 193, 22);
    FCombo->SetDropDownCount(16);
    FLookInTxt->SetFocusControl(FCombo);
    FUpBtn = ToolButton("UpOneLevelBtn", 272);
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::UpOneLevel, FUpBtn->Glyph());
    FUpBtn->OnClick = PublishedMethod("UpOneLevelBtnClick");
    FDesktopBtn = ToolButton("ShowDesktopBtn", 304);
    FDesktopBtn->SetHint("Show Desktop");
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::Desktop, FDesktopBtn->Glyph());
    FDesktopBtn->OnClick = PublishedMethod("ShowDesktopBtnClick");
    FNewFolderBtn = ToolButton("CreateNewFolderBtn", 336);
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::NewFolder, FNewFolderBtn->Glyph());
    FNewFolderBtn->OnClick = PublishedMethod("CreateNewFolderBtnClick");
    FShowTreeBtn = ToolButton("ShowTreeBtn", 368);
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::Tree, FShowTreeBtn->Glyph());
    FShowTreeBtn->SetGroupIndex(2);
    FShowTreeBtn->SetAllowAllUp(true);
    FShowTreeBtn->OnClick = PublishedMethod("ShowTreeBtnClick");
    FListBtn = ToolButton("ListBtn", 400);
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::List, FListBtn->Glyph());
    FListBtn->SetTag(2);
    FListBtn->SetGroupIndex(1);
    FListBtn->SetDown(true);
    FListBtn->OnClick = PublishedMethod("ViewBtnClick");
    FDetailsBtn = ToolButton("DetailsBtn", 423);
    NVDrawOpenDialogGlyph(TNVOpenDialogGlyph::Details, FDetailsBtn->Glyph());
    FDetailsBtn->SetTag(3);
    FDetailsBtn->SetGroupIndex(1);
    FDetailsBtn->OnClick = PublishedMethod("ViewBtnClick");

    FSplitterContainer = new TNVGroup(this);
    FSplitterContainer->SetName("SplitterContainer");
    FSplitterContainer->SetFrameStyle(TNVFrameStyle::nvfsNone);
    FSplitterContainer->SetParent(this);
    FSplitterContainer->SetBounds(2, 30, 447, 153);
    FSplitter = new TNVSplitter(this);
    FSplitter->SetName("NVSplitter1");
    FSplitter->SetParent(FSplitterContainer);
    FSplitter->SetBounds(0, 0, 447, 153);
    FSplitter->SetSplitterWidth(5);
    FSplitter->CreatePanes();
    FSplitter->SetPaneMinSize(0, 4);
    FSplitter->SetPaneMinSize(1, 60);
    FSplitter->SetPosition(141);
    FTree = new TNVShellTree(this);
    FTree->SetName("NVShellTree1");
    FTree->SetOptions(nvstoAutoFill | nvstoDefaultKeyHandling | nvstoContextMenus | nvstoDynamicRefresh);
    FTree->SetParent(FSplitter->GetPane(0));
    FTree->SetAlign(TAlign::alClient);
    FTree->OnChange = PublishedMethod("NVShellTree1Change");
    FList = new TNVShellList(this);
    FList->SetName("NVShellList1");
    FList->SetOptions(nvsloAutoFill | nvsloDefaultKeyHandling | nvsloContextMenus | nvsloDynamicRefresh);
    FList->SetViewStyle(TNVViewStyle::vsList);
    FList->SetParent(FSplitter->GetPane(1));
    FList->SetAlign(TAlign::alClient);
    FList->OnDblClickOpen = [this](TObject*, bool& Handled) {
        // A double-clicked file closes the dialog through the OK checks.
        SetModalResult(mrOk);
        Handled = true;
    };
    FList->OnSelectionChange = PublishedMethod("NVShellList1Change");
    FCombo->SetShellList(FList);

    FLvPopup = new TPopupMenu(this);
    FLvPopup->SetName("LvPopup");
    FViewMenu = MenuItem("View1Mitm", FLvPopup->Items());
    const char* ViewNames[4] = {"LargeIcons1Mitm", "Smallicons1MItm", "List1Mitm", "Details1Mitm"};
    for (int Tag = 0; Tag < 4; ++Tag) {
        TMenuItem* Item = MenuItem(ViewNames[Tag], FViewMenu);
        Item->SetTag(Tag);
        Item->SetRadioItem(true);
        // The icon views arrange their items in ways the dialog does not offer.
        Item->SetEnabled(Tag >= 2);
        Item->SetChecked(Tag == 2);
        Item->OnClick = PublishedMethod("ViewBtnClick");
        FViewItems[Tag] = Item;
    }
    MenuItem("", FLvPopup->Items())->SetCaption("-");
    FPasteItem = MenuItem("Paste1Mitm", FLvPopup->Items());
    FPasteItem->OnClick = PublishedMethod("Paste1MitmClick");
    MenuItem("", FLvPopup->Items())->SetCaption("-");
    FNewMenu = MenuItem("New1Mitm", FLvPopup->Items());
    FFolderItem = MenuItem("Folder1Mitm", FNewMenu);
    FFolderItem->OnClick = PublishedMethod("CreateNewFolderBtnClick");
    MenuItem("", FLvPopup->Items())->SetCaption("-");
    FPropertiesItem = MenuItem("Properties1Mitm", FLvPopup->Items());
    FPropertiesItem->OnClick = PublishedMethod("Properties1MitmClick");
    FList->SetPopupMenu(FLvPopup);
    FList->OnFolderChanged = PublishedMethod("NVShellList1FolderChanged");

    FPanel1 = new TPanel(this);
    FPanel1->SetName("Panel1");
    FPanel1->SetBevelOuter(TBevelCut::bvNone);
    FPanel1->SetCaption("");
    FPanel1->SetParent(this);
    FPanel1->SetBounds(0, 181, 451, 84);
    FPanel1->SetAlign(TAlign::alBottom);
    FFileNameTxt = new TLabel(this);
    FFileNameTxt->SetName("FileNameTxt");
    FFileNameTxt->SetParent(FPanel1);
    FFileNameTxt->SetBounds(8, 10, 76, 13);
    FFileNameEdt = new TNVFileNameEdit(this);
    FFileNameEdt->SetName("FileNameEdt");
    FFileNameEdt->SetParent(FPanel1);
    FFileNameEdt->SetBounds(88, 6, 277, 21);
    FFileNameEdt->OnChange = PublishedMethod("FileNameEdtChange");
    FFileNameTxt->SetFocusControl(FFileNameEdt);
    FFileNameCbx = new TComboBox(this);
    FFileNameCbx->SetName("FileNameCbx");
    FFileNameCbx->SetVisible(false);
    FFileNameCbx->SetParent(FPanel1);
    FFileNameCbx->SetBounds(88, 6, 277, 21);
    FFilesOfTypeTxt = new TLabel(this);
    FFilesOfTypeTxt->SetName("FilesOfTypeTxt");
    FFilesOfTypeTxt->SetParent(FPanel1);
    FFilesOfTypeTxt->SetBounds(8, 38, 76, 13);
    FFilesOfTypeTxt->SetCaption(NVResStr(SFilesOfType));
    FFileTypesCbx = new TNVCombobox(this);
    FFileTypesCbx->SetName("FileTypesCbx");
    FFileTypesCbx->SetStyle(TComboBoxStyle::csDropDownList);
    FFileTypesCbx->SetParent(FPanel1);
    FFileTypesCbx->SetBounds(88, 34, 277, 21);
    FFileTypesCbx->OnSelEndOk = PublishedMethod("FileTypesCbxSelEndOk");
    FFileTypesCbx->OnDeleteItem = [](TObject*, TObject* Mask) { delete Mask; };
    FFilesOfTypeTxt->SetFocusControl(FFileTypesCbx);
    FOpenBtn = new TButton(this);
    FOpenBtn->SetName("OpenBtn");
    FOpenBtn->SetParent(FPanel1);
    FOpenBtn->SetBounds(372, 4, 75, 23);
    FOpenBtn->SetCaption(NVResStr(SOpenButton));
    FOpenBtn->SetDefault(true);
    FOpenBtn->SetModalResult(mrOk);
    FCancelBtn = new TButton(this);
    FCancelBtn->SetName("CancelBtn");
    FCancelBtn->SetParent(FPanel1);
    FCancelBtn->SetBounds(372, 32, 75, 23);
    FCancelBtn->SetCancel(true);
    FCancelBtn->SetModalResult(mrCancel);
    FHelpBtn = new TButton(this);
    FHelpBtn->SetName("HelpBtn");
    FHelpBtn->SetParent(FPanel1);
    FHelpBtn->SetBounds(372, 60, 75, 23);
    FHelpBtn->SetVisible(false);
    FHelpBtn->OnClick = PublishedMethod("HelpBtnClick");
    FReadOnlyChk = new TCheckBox(this);
    FReadOnlyChk->SetName("ReadOnlyChk");
    FReadOnlyChk->SetParent(FPanel1);
    FReadOnlyChk->SetBounds(88, 60, 200, 17);
    FReadOnlyChk->OnClick = PublishedMethod("ReadOnlyChkClick");
    DoTranslation();
    SetActiveControl(FFileNameEdt);
    SetKeyPreview(true);
    FBuilt = true;
}

void TNVFrmOpenDlg::DoTranslation() {
    FCancelBtn->SetCaption(NVResStr(SCancelButton));
    FHelpBtn->SetCaption(NVResStr(SHelpButton));
    FUpBtn->SetHint(NVResStr(SUpOneLevelHint));
    FNewFolderBtn->SetHint(NVResStr(SCreateNewFolderHint));
    FListBtn->SetHint(NVResStr(SViewListHint) + "|" + NVResStr(SViewListContext));
    FDetailsBtn->SetHint(NVResStr(SViewDetailsHint) + "|" + NVResStr(SViewDetailsContext));
    FShowTreeBtn->SetHint(NVResStr(SShowTreeHint));
    FReadOnlyChk->SetCaption(NVResStr(SOpenAsReadOnly));
    FFileNameTxt->SetCaption(NVResStr(SFileName));
    const struct {
        TMenuItem* Item;
        uint16_t Caption, Hint;
    } Items[] = {{FViewMenu, SViewMenu, SViewContext},
                 {FViewItems[0], SViewLargeIconsMenu, SViewLargeIconsContext},
                 {FViewItems[1], SViewSmallIconsMenu, SViewSmallIconsContext},
                 {FViewItems[2], SViewListMenu, SViewListContext},
                 {FViewItems[3], SViewDetailsMenu, SViewDetailsContext},
                 {FPasteItem, SEditPasteMenu, SPasteContext},
                 {FNewMenu, SNewMenu, SNewPopupContext},
                 {FFolderItem, SNewFolderMenu, SCreateFolderContext},
                 {FPropertiesItem, SPropertiesMenu, SPropertiesContext}};
    for (const auto& I : Items) {
        I.Item->SetCaption(NVResStr(I.Caption));
        I.Item->SetHint(NVResStr(I.Hint));
    }
    // The boxes start after the longer label and keep their right edges.
    const int X = std::max(FFileNameTxt->Left() + FFileNameTxt->Width(),
                           FFilesOfTypeTxt->Left() + FFilesOfTypeTxt->Width()) +
                  8;
    for (TControl* C : std::initializer_list<TControl*>{FFileTypesCbx, FFileNameEdt, FReadOnlyChk}) {
        const int Right = C->Left() + C->Width();
        C->SetBounds(X, C->Top(), std::max(Right - X, 0), C->Height());
    }
    const int ComboX = FLookInTxt->Left() + FLookInTxt->Width() + 8;
    const int ComboRight = FCombo->Left() + FCombo->Width();
    FCombo->SetBounds(ComboX, FCombo->Top(), std::max(ComboRight - ComboX, 0), FCombo->Height());
}

TNVFrmOpenDlg::~TNVFrmOpenDlg() = default;

TSpeedButton* TNVFrmOpenDlg::ToolButton(const std::string& Name, int Left) {
    auto* B = new TSpeedButton(this);
    B->SetName(Name);
    B->SetParent(this);
    B->SetBounds(Left, 4, 23, 22);
    return B;
}

TMenuItem* TNVFrmOpenDlg::MenuItem(const std::string& Name, TMenuItem* Parent) {
    auto* Item = new TMenuItem(this);
    Item->SetName(Name);
    Parent->Add(Item);
    return Item;
}

TMenuItem* TNVFrmOpenDlg::ViewMenuItem(int Tag) const {
    return Tag >= 0 && Tag < 4 ? FViewItems[Tag] : nullptr;
}

void TNVFrmOpenDlg::SetView(int Tag) {
    if (Tag < 0 || Tag > 3)
        return;
    FList->SetViewStyle(static_cast<TNVViewStyle>(Tag));
    for (TSpeedButton* B : {FListBtn, FDetailsBtn})
        B->SetDown(B->Tag() == Tag);
    for (TMenuItem* Item : FViewItems)
        Item->SetChecked(Item->Tag() == Tag);
}

void TNVFrmOpenDlg::CreateNewFolderBtnClick(TObject*) {
    const bool TreeShown = (FOptions & nvofShowTree) != 0;
    if (FTree->Focused() || (TreeShown && (FOptions & nvofHideFoldersInListWhenTreeVisible)))
        FTree->CreateNewFolder();
    else
        FList->CreateNewFolder(true);
}

void TNVFrmOpenDlg::UpOneLevelBtnClick(TObject*) {
    FCombo->GoUp(1);
}

void TNVFrmOpenDlg::ShowDesktopBtnClick(TObject*) {
    FList->Folder().SetCSIDL(csidlDesktop);
}

// The button is already toggled when the click arrives: the tree follows it.
void TNVFrmOpenDlg::ShowTreeBtnClick(TObject*) {
    ShowTree(FShowTreeBtn->Down());
}

void TNVFrmOpenDlg::ViewBtnClick(TObject* Sender) {
    if (auto* C = dynamic_cast<TComponent*>(Sender))
        SetView(static_cast<int>(C->Tag()));
}

// A name typed for one folder is not carried into another one. The tree's own fill selects
// the folder the list already shows, and a hidden tree chooses nothing: neither empties it.
void TNVFrmOpenDlg::NVShellTree1Change(TObject*) {
    if (!FShown || !(FOptions & nvofShowTree))
        return;
    TNVShTreeData* D = FTree->NodeData(FTree->Selected());
    if (D && CompareAbsIdLists(D->GetAbsPidl(), FList->Folder().GetIdList()) != 0)
        FFileNameEdt->SetText("");
}

void TNVFrmOpenDlg::NVShellList1FolderChanged(TObject*) {
    if (FShown)
        DoEvent(OnFolderChanged, this);
}

void TNVFrmOpenDlg::Paste1MitmClick(TObject*) {
    FList->DoCommandForFolder("paste");
}

void TNVFrmOpenDlg::Properties1MitmClick(TObject*) {
    FList->DoCommandForFolder("properties");
}

void TNVFrmOpenDlg::FileNameEdtChange(TObject*) {
    if (FShown)
        FFromSelection = false;
}

void TNVFrmOpenDlg::HelpBtnClick(TObject*) {
    DoEvent(OnHelp, this);
    SendHelpRequest(HelpTarget, HelpContext());
}

void TNVFrmOpenDlg::ReadOnlyChkClick(TObject*) {
    if (FReadOnlyChk->Checked())
        FOptions |= nvofReadOnly;
    else
        FOptions &= ~static_cast<TNVOpenOptions>(nvofReadOnly);
}

void TNVFrmOpenDlg::CreateHandleDone() {
    TForm::CreateHandleDone();
    FSizeGrip = NVCreateSizeGrip(FHandle);
}

void TNVFrmOpenDlg::Resize() {
    TForm::Resize();
    if (FBuilt)
        PlaceParts();
}

void TNVFrmOpenDlg::PlaceParts() {
    const int W = ClientWidth(), H = ClientHeight();
    // The bottom panel keeps its height and its controls keep their places in it; the tree and
    // the list take what is left.
    const int PanelTop = H - FPanel1->Height();
    const int Top = FCombo->Top() + FCombo->Height() + 4;
    FSplitterContainer->SetBounds(4, Top, std::max(W - 8, 0), std::max(PanelTop - Top, 0));
    // The splitter fills the container, sized here at once: lined up by the container only once its
    // window exists, it would move a bar placed before that.
    FSplitter->SetBounds(0, 0, FSplitterContainer->Width(), FSplitterContainer->Height());
    const int ButtonX = W - FOpenBtn->Width() - 16;
    for (TButton* B : {FOpenBtn, FCancelBtn, FHelpBtn})
        B->SetLeft(ButtonX);
    const int EditRight = ButtonX - 8;
    for (TWinControl* C : std::initializer_list<TWinControl*>{FFileNameEdt, FFileNameCbx, FFileTypesCbx})
        C->SetBounds(C->Left(), C->Top(), std::max(EditRight - C->Left(), 0), C->Height());
    NVPlaceSizeGrip(FSizeGrip, W, H);
}

void TNVFrmOpenDlg::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETMINMAXINFO) {
        TForm::WndProc(Message);
        NVSetMinTrackSize(Message, POINT{459, 274});
        return;
    }
    TForm::WndProc(Message);
}

void TNVFrmOpenDlg::KeyDown(WORD& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == 0 || (Shift & (ssShift | ssCtrl | ssAlt)))
        return;
    switch (Key) {
    case VK_F4:
        if (SendMessageA(FCombo->Handle(), CB_GETDROPPEDSTATE, 0, 0)) {
            SendMessageA(FCombo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
            FList->SetFocus();
            // The folder chosen in the open list is taken as a click on it would.
            FCombo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELENDOK),
                            reinterpret_cast<LPARAM>(FCombo->Handle()));
        } else {
            FCombo->SetFocus();
            SendMessageA(FCombo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
        }
        break;
    case VK_F5: {
        // The focused one of the three refreshes itself: the key goes on to it.
        const bool OneFocused = FCombo->Focused() || FList->Focused() || FTree->Focused();
        if (!FCombo->Focused())
            FCombo->FillItems();
        if (!FList->Focused())
            FList->FillItems();
        if (!FTree->Focused() && FTree->ShellList())
            FTree->RefreshNodes();
        if (OneFocused)
            return;
        break;
    }
    case VK_F12:
        if (FOptions & nvofAllowTree)
            ShowTree(!(FOptions & nvofShowTree));
        break;
    default:
        return;
    }
    Key = 0;
}

std::string TNVFrmOpenDlg::GetFilename() const {
    // Before OK has parsed a choice, the name in the box is the one the user typed or picked.
    if (FShown && !FChosen.empty())
        return FChosen.front();
    return FFileNameEdt->Text();
}

void TNVFrmOpenDlg::SetFilename(const std::string& Name) {
    FFileNameEdt->SetText(Name);
}

TStrings* TNVFrmOpenDlg::GetFiles() {
    GetSelectedFiles(FFiles.get());
    return FFiles.get();
}

void TNVFrmOpenDlg::GetSelectedFiles(TStrings* Strings) const {
    if (!Strings)
        return;
    Strings->Clear();
    for (const std::string& F : FChosen)
        Strings->Add(F);
}

int TNVFrmOpenDlg::GetFormSplitterPos() const {
    return FSplitter->Position();
}

void TNVFrmOpenDlg::SetFormSplitterPos(int Value) {
    FSplitter->SetPosition(Value);
}

void TNVFrmOpenDlg::SetOptions(TNVOpenOptions Value) {
    FOptions = Value;
    FList->SetMultiSelect((Value & nvofAllowMultiselect) != 0);
    TNVShellListOptions L = FList->Options();
    auto Flag = [](TNVShellListOptions O, uint16_t Bit, bool On) {
        return static_cast<TNVShellListOptions>(On ? (O | Bit) : (O & ~Bit));
    };
    L = Flag(L, nvsloOleDrag, Value & nvofOleDrag);
    L = Flag(L, nvsloOleDrop, Value & nvofOleDrop);
    L = Flag(L, nvsloShowHidden, Value & nvofShowHidden);
    L = Flag(L, nvsloHideFoldersWhenLinkedToTree, Value & nvofHideFoldersInListWhenTreeVisible);
    FList->SetOptions(L);
    TNVShellTreeOptions T = FTree->Options();
    T = (Value & nvofShowHidden) ? (T | nvstoShowHidden) : (T & ~nvstoShowHidden);
    T = (Value & nvofOleDrag) ? (T | nvstoOleDrag) : (T & ~nvstoOleDrag);
    T = (Value & nvofOleDrop) ? (T | nvstoOleDrop) : (T & ~nvstoOleDrop);
    FTree->SetOptions(T);
    FHelpBtn->SetVisible((Value & nvofShowHelp) != 0);
    SetShowHint((Value & nvofShowHints) != 0);
    FReadOnlyChk->SetVisible(!(Value & nvofHideReadOnly));
    FReadOnlyChk->SetChecked((Value & nvofReadOnly) != 0);
}

void TNVFrmOpenDlg::SetFilter(const std::string& Value) {
    FFileTypesCbx->Items().Clear();
    std::vector<std::string> Parts;
    size_t Start = 0;
    while (Start <= Value.size()) {
        size_t End = Value.find('|', Start);
        if (End == std::string::npos)
            End = Value.size();
        Parts.push_back(Value.substr(Start, End - Start));
        Start = End + 1;
    }
    for (size_t I = 0; I + 1 < Parts.size(); I += 2)
        FFileTypesCbx->Items().AddObject(Parts[I], new TFilterMask(Parts[I + 1]));
}

int TNVFrmOpenDlg::FilterIndex() const {
    return FFileTypesCbx->ItemIndex() + 1;
}

void TNVFrmOpenDlg::SetFilterIndex(int Value) {
    const int Count = FFileTypesCbx->Items().Count();
    int Index = Value - 1;
    if (Index < 0 || Index >= Count)
        Index = Count == 0 ? -1 : 0;
    FFileTypesCbx->SetItemIndex(Index);
    FList->SetFileFilter(SelectedMask());
}

std::string TNVFrmOpenDlg::SelectedMask() const {
    const int Index = FFileTypesCbx->ItemIndex();
    const auto* Mask = Index >= 0 && Index < FFileTypesCbx->Items().Count()
                           ? dynamic_cast<const TFilterMask*>(FFileTypesCbx->Items().Objects(Index))
                           : nullptr;
    return Mask ? Mask->Mask : std::string();
}

void TNVFrmOpenDlg::FileTypesCbxSelEndOk(TObject*) {
    if (!FUserPattern.empty()) {
        FFileNameEdt->SetText("");
        FUserPattern.clear();
    }
    FList->SetFileFilter(SelectedMask());
    if (FShown)
        DoEvent(OnTypeChanged, this);
}

void TNVFrmOpenDlg::ApplyUserFilter(const std::string& Pattern) {
    FUserPattern = Pattern;
    FList->SetFileFilter(Pattern);
    FList->FillItems();
}

void TNVFrmOpenDlg::ShowTree(bool Show) {
    if (Show) {
        FShowTreeBtn->SetDown(true);
        if (FCombo->ShellTree() != FTree || FSplitter->Position() < 0) {
            FCombo->SetShellList(nullptr);
            FTree->SetSelectedFolder(&FCombo->SelectedFolder());
            FCombo->SetShellTree(FTree);
            FTree->SetShellList(FList);
            FSplitter->SetPaneMinSize(0, 4);
            // A stored narrower pane is the user's choice and comes back as it was.
            FSplitter->SetPosition(FSplitter->Position() >= 0 ? FSplitter->Position() : 200);
        }
        FOptions |= nvofShowTree;
        FTree->SetTabStop(true);
    } else {
        FShowTreeBtn->SetDown(false);
        if (FTree->Focused())
            FList->SetFocus();
        FTree->SetTabStop(false);
        FTree->SetShellList(nullptr);
        FCombo->SetShellTree(nullptr);
        FCombo->SetShellList(FList);
        FSplitter->SetPaneMinSize(0, -FSplitter->SplitterWidth());
        FSplitter->SetPosition(-FSplitter->SplitterWidth());
        FOptions &= ~static_cast<TNVOpenOptions>(nvofShowTree);
    }
    if (FList->HandleAllocated() && (FList->Options() & nvsloHideFoldersWhenLinkedToTree))
        FList->FillItems();
}

void TNVFrmOpenDlg::DoShow() {
    SendMessageA(FFileTypesCbx->Handle(), CB_SETEXTENDEDUI, TRUE, 0);
    if (!(FOptions & nvofAllowTree) && FShowTreeBtn->Visible()) {
        FShowTreeBtn->SetVisible(false);
        const int Shift = FListBtn->Left() - FShowTreeBtn->Left();
        for (TSpeedButton* B : {FListBtn, FDetailsBtn})
            B->SetLeft(B->Left() - Shift);
    }
    // The bottom panel is as high as the controls it shows.
    int Bottom = 0;
    for (TControl* C :
         std::initializer_list<TControl*>{FFileNameTxt, FFilesOfTypeTxt, FFileNameEdt, FFileNameCbx,
                                          FFileTypesCbx, FOpenBtn, FCancelBtn, FHelpBtn, FReadOnlyChk})
        if (C->Visible())
            Bottom = std::max(Bottom, C->Top() + C->Height());
    FPanel1->SetHeight(Bottom + 4);
    // Only the height follows: a new width would move the bar the caller placed.
    FSplitterContainer->SetHeight(
        std::max(ClientHeight() - FPanel1->Height() - FSplitterContainer->Top(), 0));
    FSplitter->SetHeight(FSplitterContainer->Height());
    DoTranslation();
    ShowTree((FOptions & nvofShowTree) != 0);
    std::string Name = FFileNameEdt->Text();
    std::string Start = FInitialDir;
    if (Start.empty()) {
        Start = ExtractFileDir(Name);
        if (!Start.empty() && !ExtractFileName(Name).empty())
            FFileNameEdt->SetText(ExtractFileName(Name));
    }
    if (Start.empty())
        Start = GetCurrentDir();
    FCombo->SelectedFolder().SetPathName(Start);
    if (!FList->ItemCount())
        FList->Folder().SetPathName(Start);
    // The offered name is selected, as a box entered from the keyboard is: the name a person types
    // replaces it instead of joining it.
    FFileNameEdt->SelectAll();
    FFromSelection = false;
    FShown = true;
    // Last, so that the caller's handler finds the starting folder and its files in place.
    TForm::DoShow();
}

void TNVFrmOpenDlg::NVShellList1Change(TObject*) {
    if (!FShown)
        return;
    std::vector<std::string> Names;
    for (int I : FList->SelectedIndexes()) {
        TNVShListData* D = FList->GetShListData(I);
        if (D && !D->IsFolder())
            Names.push_back(D->GetFilename());
    }
    if (Names.size() >= 2) {
        std::string Text;
        for (const std::string& N : Names)
            Text += (Text.empty() ? "\"" : " \"") + N + "\"";
        FFileNameEdt->SetText(Text);
    } else if (Names.size() == 1) {
        FFileNameEdt->SetText(Names.front());
    }
    FFromSelection = true;
    DoEvent(OnSelectionChanged, this);
}

bool TNVFrmOpenDlg::ParseInputString(const std::string& Text) {
    TNVShellListFileView View(*FList);
    View.FromSelection = FFromSelection && FList->ShellSelCount() == 1;
    return NVParseInputString(Text, View, FDefaultExt, SelectedMask(), FOptions, Caption(), FChosen);
}

bool TNVFrmOpenDlg::CloseQuery() {
    if (!TForm::CloseQuery())
        return false;
    if (ModalResult() != mrOk)
        return true;
    std::string Text = FFileNameEdt->Text();
    std::string Name = ExtractFileName(Text);
    // A chosen file's name is never a filter, nor is a typed name whose characters the code page
    // lacks (they stand as '?'): both are told as names the program cannot use.
    const bool Typed = !FFromSelection && !FFileNameEdt->OutsideCodePage();
    if (Typed && Name.find_first_of("*?") != std::string::npos) {
        std::string Dir = Text.substr(0, Text.size() - Name.size());
        if (!Dir.empty())
            ParseInputString(Dir);
        ApplyUserFilter(Name);
        FFileNameEdt->SetText(Name);
        FFileNameEdt->SelectAll();
        return false;
    }
    if (!ParseInputString(Text)) {
        FFileNameEdt->SelectAll();
        return false;
    }
    if (!(FOptions & nvofNoChangeDir)) {
        std::string Folder = FList->Folder().GetPathName();
        if (!Folder.empty())
            SetCurrentDirectoryA(Folder.c_str());
    }
    return true;
}

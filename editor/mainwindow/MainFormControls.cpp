// The main window's controls as the layout makes them: speed bar, panes, editor area, results
// area and status bar. Only creation is here; their positions follow the settings in
// MainFormLayout.cpp.
#include "editor/mainwindow/MainForm.h"

#include "controls/foundation/ResourceGlyphs.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/FileInfo.h"
#include "editor/core/ListView.h"
#include "editor/mainwindow/ToolbarPictures.h"
#include "framework/ui/ImgList.h"
#include "framework/ui/StdCtrls.h"
#include "shellcontrols/ShellSplitter.h"

TSpeedButton* TZELQEForm::AddButton(TWinControl* Parent, const std::string& Name, int Left, int Top, int Size,
                                    const std::string& Hint, TNotifyEvent Handler) {
    auto* B = new TSpeedButton(this);
    B->SetName(Name);
    B->SetParent(Parent);
    B->SetBounds(Left, Top, Size, Size);
    B->SetFlat(true);
    B->SetHint(Hint);
    B->SetShowHint(true);
    // A button whose command is built elsewhere stays disabled until then.
    if (Handler)
        B->OnClick = std::move(Handler);
    else
        B->SetEnabled(false);
    FButtons[Name] = B;
    return B;
}

TPanel* TZELQEForm::AddPanel(TWinControl* Parent, const std::string& Name, TAlign Align, int Size) {
    auto* P = new TPanel(this);
    P->SetName(Name);
    P->SetParent(Parent);
    if (Align == TAlign::alLeft || Align == TAlign::alRight)
        P->SetWidth(Size);
    else if (Align == TAlign::alTop || Align == TAlign::alBottom)
        P->SetHeight(Size);
    P->SetAlign(Align);
    P->SetBevelOuter(TBevelCut::bvNone);
    return P;
}

THSMemo* TZELQEForm::AddMemo(TWinControl* Parent, const std::string& Name, TCustomMemoSource* Source) {
    auto* M = new THSMemo(this);
    M->SetName(Name);
    M->SetParent(Parent);
    M->SetAlign(TAlign::alClient);
    if (Source)
        M->SetSource(Source);
    return M;
}

TNVSplitter* TZELQEForm::AddSplitter(TWinControl* Parent, const std::string& Name, TNVSplitterStyle Style) {
    auto* S = new TNVSplitter(this);
    S->SetName(Name);
    S->SetParent(Parent);
    S->SetStyle(Style);
    S->SetSplitterWidth(SplitterBarWidth());
    // The first pane keeps the size the user gave it when the window grows or shrinks.
    S->SetProportional(false);
    S->CreatePanes();
    for (int I = 0; I < 2; ++I) {
        S->SetPaneStyle(I, TNVFrameStyle::nvfsNone);
        S->SetPaneMinSize(I, 0);
    }
    S->SetAlign(TAlign::alClient);
    S->SetProportion(0.5);
    return S;
}

int TZELQEForm::SplitterBarWidth() {
    return std::max(4, GetSystemMetrics(SM_CYSIZEFRAME));
}

TPanel* TZELQEForm::AddHintPanel(TWinControl* Parent, const std::string& Name, const std::string& Text) {
    auto* P = new TPanel(this);
    P->SetName(Name);
    P->SetParent(Parent);
    P->SetAlign(TAlign::alClient);
    P->SetBevelOuter(TBevelCut::bvNone);
    P->SetColor(clWindow);
    P->SetCaption(Text);
    P->SetWordWrap(true);
    P->SetCursor(crHandPoint);
    P->OnClick = PublishedMethod("ToolsValidateClick");
    return P;
}

void TZELQEForm::BuildSpeedBar() {
    Bevel = new TBevel(this);
    Bevel->SetName("Bevel");
    Bevel->SetParent(this);
    Bevel->SetHeight(2);
    Bevel->SetShape(TBevelShape::bsTopLine);
    Bevel->SetAlign(TAlign::alTop);
    SpeedBarPanel = new TPanel(this);
    SpeedBarPanel->SetName("SpeedBarPanel");
    SpeedBarPanel->SetParent(this);
    SpeedBarPanel->SetHeight(30);
    SpeedBarPanel->SetAlign(TAlign::alTop);
    SpeedBarPanel->SetBevelOuter(TBevelCut::bvNone);
    SpeedBarPanel->SetPopupMenu(SpeedBarPopupMenu);
    Panel8 = new TPanel(this);
    Panel8->SetName("Panel8");
    Panel8->SetParent(SpeedBarPanel);
    Panel8->SetWidth(30);
    Panel8->SetAlign(TAlign::alRight);
    Panel8->SetBevelOuter(TBevelCut::bvNone);
    Panel3 = new TPanel(this);
    Panel3->SetName("Panel3");
    Panel3->SetParent(SpeedBarPanel);
    Panel3->SetAlign(TAlign::alClient);
    Panel3->SetBevelOuter(TBevelCut::bvNone);
    struct TBtn {
        const char* Name;
        const char* Hint;
        TNotifyEvent Handler;
        bool GapAfter;
    };
    const TBtn Buttons[] = {
        {"FileNewBtn", "New", PublishedMethod("FileNewClick"), false},
        {"FileOpenBtn", "Open", PublishedMethod("FileOpenClick"), false},
        {"FileOpenFromTheWebBtn", "Open from the Web", nullptr, false},
        {"FileCloseBtn", "Close", PublishedMethod("FileCloseClick"), false},
        {"FileSaveBtn", "Save", PublishedMethod("FileSaveClick"), false},
        {"FileSaveAllBtn", "Save All", PublishedMethod("FileSaveAllClick"), true},
        {"EditUndoBtn", "Undo", PublishedMethod("EditUndoClick"), false},
        {"EditRedoBtn", "Redo", PublishedMethod("EditRedoClick"), true},
        {"EditCutBtn", "Cut", PublishedMethod("EditCutClick"), false},
        {"EditCopyBtn", "Copy", PublishedMethod("EditCopyClick"), false},
        {"EditPasteBtn", "Paste", PublishedMethod("EditPasteClick"), true},
        {"FilePrintBtn", "Print", PublishedMethod("FilePrintClick"), true},
        {"SearchFindBtn", "Find", PublishedMethod("SearchFindClick"), false},
        {"SearchReplaceBtn", "Replace", PublishedMethod("SearchReplaceClick"), true},
        {"SpellCheckBigBtn", "Spell Check", PublishedMethod("SpellCheckClick"), false},
        {"ValidateBigBtn", "Validate", PublishedMethod("ToolsValidateClick"), false},
        {"ValidateModeBtn", "Validation Mode", PublishedMethod("ValidateModeBtnClick"), false},
    };
    int X = 4;
    for (const TBtn& B : Buttons) {
        TSpeedButton* Btn = AddButton(Panel3, B.Name, X, 2, 25, B.Hint, B.Handler);
        if (!DrawButtonPicture(B.Name, Btn->Glyph()))
            Btn->SetCaption(std::string(1, B.Hint[0]));
        X += B.GapAfter ? 33 : 25;
    }
    TSpeedButton* Help = AddButton(Panel8, "HelpContentsBtn", 2, 2, 25, "Help Contents", nullptr);
    if (!DrawButtonPicture("HelpContentsBtn", Help->Glyph()))
        Help->SetCaption("?");
    Bevel2 = new TBevel(this);
    Bevel2->SetName("Bevel2");
    Bevel2->SetParent(this);
    Bevel2->SetHeight(2);
    Bevel2->SetShape(TBevelShape::bsTopLine);
    Bevel2->SetAlign(TAlign::alTop);
}

void TZELQEForm::BuildResultsArea(TWinControl* Parent) {
    Panel7 = new TPanel(this);
    Panel7->SetName("Panel7");
    Panel7->SetParent(Parent);
    Panel7->SetWidth(15);
    Panel7->SetAlign(TAlign::alRight);
    Panel7->SetBevelOuter(TBevelCut::bvNone);
    MainResultsLocationPanel = AddPanel(Panel7, "MainResultsLocationPanel", TAlign::alClient);
    TSpeedButton* Hide =
        AddButton(MainResultsLocationPanel, "SpeedButton2", 1, 1, 13, "Hide Results Window", nullptr);
    if (!DrawButtonPicture("SpeedButton2", Hide->Glyph()))
        Hide->SetCaption("x");
    // The grooves stand below the button, as the resource window's stand beside its buttons.
    DecorationResultsPanel = AddPanel(MainResultsLocationPanel, "DecorationResultsPanel", TAlign::alBottom);
    DecorationBevelLeft =
        AddGroove(DecorationResultsPanel, "DecorationBevelLeft", TBevelShape::bsLeftLine, 5);
    DecorationBevelRight =
        AddGroove(DecorationResultsPanel, "DecorationBevelRight", TBevelShape::bsLeftLine, 8);
    DecorationResultsPanel->OnResize = PublishedMethod("DecorationResultsPanelResize");
    MainResultsLocationPanel->OnClick = PublishedMethod("MainResultsLocationPanelClick");
    MainResultsLocationPanel->OnResize = [this](TObject*) {
        DecorationResultsPanel->SetHeight(std::max(0, MainResultsLocationPanel->Height() - 15));
    };
    ResultsPageControl = new TPageControl(this);
    ResultsPageControl->SetName("ResultsPageControl");
    ResultsPageControl->SetParent(Parent);
    ResultsPageControl->SetAlign(TAlign::alClient);
    ResultsPageControl->SetPopupMenu(ResultsPopupMenu);
    ResultsPageControl->OnChange = PublishedMethod("ResultsPageControlChange");
    auto Sheet = [this](const char* Name, const char* Caption) {
        auto* S = new TTabSheet(this);
        S->SetName(Name);
        S->SetCaption(Caption);
        S->SetPageControl(ResultsPageControl);
        S->SetCreateWhenShown(true);
        return S;
    };
    MessagesSheet = Sheet("MessagesSheet", "Messages");
    TreeViewSheet = Sheet("TreeViewSheet", "Grouped Messages");
    StylesSheet = Sheet("StylesSheet", "Styles");
    LinksSheet = Sheet("LinksSheet", "Links");
    StructureSheet = Sheet("StructureSheet", "Structure");
    ScratchSheet = Sheet("ScratchSheet", "Scratch");

    // The three results splitters share one drop handler: their message memos keep one width.
    auto MessageSplit = [this](TTabSheet* Sheet, const char* Name) {
        TNVSplitter* S = AddSplitter(Sheet, Name, TNVSplitterStyle::nvstVertical);
        S->OnSplitterDrop = [Drop = PublishedMethod("ResultsMessageSplitSplitterDrop")](
                                TObject* Sender, int) { Drop(Sender); };
        return S;
    };
    ResultsMessageSplit = MessageSplit(MessagesSheet, "ResultsMessageSplit");
    ResultsListView = new TListView(this);
    ResultsListView->SetName("ResultsListView");
    ResultsListView->SetParent(ResultsMessageSplit->GetPane(0));
    ResultsListView->SetAlign(TAlign::alClient);
    ResultsListView->SetColumns({{"Type", 75}, {"Line", 40}, {"Message", 1200}});
    ResultsListView->SetSmallImages(ResultsImages);
    ResultsListView->SetPopupMenu(ResultsPopupMenu);
    ResultsListView->OnColumnClick = [this](TObject* S, int C) { ResultsListViewColumnClick(S, C); };
    ResultsListView->OnResize = PublishedMethod("ResultsListViewResize");
    ResultsListView->OnSelectItem = [this](TObject* S, int I, bool Sel) {
        ResultsListViewSelectItem(S, I, Sel);
    };
    ResultsListView->OnClick = PublishedMethod("ResultsListViewClick");
    // The press comes before the list changes its selection and reports the click.
    ResultsListView->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
        if (Button == TMouseButton::mbLeft)
            ClickChoseMessage = false;
    };
    ResultsListView->OnEnter = PublishedMethod("ResultsListViewEnter");
    MessagesPanel =
        AddHintPanel(ResultsMessageSplit->GetPane(0), "MessagesPanel",
                     "You must first validate the document (F6 or click here) to see the messages.");
    MessageSource = new TMemoSource(this);
    MessageSource->SetROnly(true);
    ResultsMessageMemo = AddMemo(ResultsMessageSplit->GetPane(1), "ResultsMessageMemo", MessageSource);

    // The two trees: each above its own message memo, all three memos showing one text.
    auto TreeSheet = [this, MessageSplit](TTabSheet* Sheet, const char* SplitName, const char* TreeName,
                                          const char* MemoName, TNVSplitter*& Split, THSTree*& Tree,
                                          THSMemo*& Memo) {
        Split = MessageSplit(Sheet, SplitName);
        Tree = new THSTree(this);
        Tree->SetName(TreeName);
        Tree->SetParent(Split->GetPane(0));
        Tree->SetAlign(TAlign::alClient);
        Tree->SetPopupMenu(ResultsPopupMenu);
        Tree->OnChange = [this](TObject* S, THSTreeNode* N) { ResultsTreeViewChange(S, N); };
        Tree->OnClick = PublishedMethod("ResultsTreeViewClick");
        Tree->OnEnter = PublishedMethod("ResultsTreeViewEnter");
        Memo = AddMemo(Split->GetPane(1), MemoName, MessageSource);
    };
    TreeSheet(TreeViewSheet, "ResultsTreeViewSplit", "ResultsTreeView", "ResultsMessageMemo2",
              ResultsTreeViewSplit, ResultsTreeView, ResultsMessageMemo2);
    TreeSheet(StylesSheet, "StylesTreeViewSplit", "StyleMessagesTreeView", "ResultsMessageMemo3",
              StylesTreeViewSplit, StyleMessagesTreeView, ResultsMessageMemo3);
    ResultsTreeView->OnRightClickNode = [this](TObject* S, THSTreeNode* N, TRightClickAction& A) {
        ResultsTreeViewRightClickNode(S, N, A);
    };
    TreeViewPanel =
        AddHintPanel(ResultsTreeViewSplit->GetPane(0), "TreeViewPanel",
                     "You must first validate the document (F6 or click here) to see the messages.");
    StylesPanel =
        AddHintPanel(StylesTreeViewSplit->GetPane(0), "StylesPanel",
                     "You must first validate the document (F6 or click here) to see the messages.");
    BuildLinksSheet();
    BuildStructureSheet();
    BuildScratchSheet();
    // The message memos keep the width the user gave them when the window changes size.
    for (TNVSplitter* S : {ResultsMessageSplit, ResultsTreeViewSplit, StylesTreeViewSplit})
        S->OnResize = [this, S](TObject*) { ApplyMessageMemoWidth(S); };
}

void TZELQEForm::BuildLayout() {
    SpeedBarPopupMenu = new TPopupMenu(this);
    SpeedBarPopupMenu->SetName("SpeedBarPopupMenu");
    ValidateModePopup = new TPopupMenu(this);
    ValidateModePopup->SetName("ValidateModePopup");
    ValidateModePopup->OnPopup = PublishedMethod("ValidateModePopupPopup");
    BuildPanePopups();
    BuildSpeedBar();
    TestTimer = new TTimer(this);
    TestTimer->SetName("TestTimer");
    TestTimer->SetInterval(700);
    TestTimer->SetEnabled(false);
    TestTimer->OnTimer = PublishedMethod("TestTimerTimer");

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetHeight(19);
    StatusBar->Panels = {{"", 70}, {"", 35}, {"", 85}, {"", 1600}};
    StatusBar->SetPopupMenu(StatusBarPopupMenu);

    HorzSplit1 = AddSplitter(this, "HorzSplit1", TNVSplitterStyle::nvstHorizontal);
    // However large a results pane was stored or dragged, the editor keeps a few lines.
    HorzSplit1->SetPaneMinSize(0, 120);
    HorzSplit1->OnChange = PublishedMethod("HorzSplit1Change");

    VertSplit1 = AddSplitter(HorzSplit1->GetPane(0), "VertSplit1", TNVSplitterStyle::nvstVertical);
    VertSplit1->OnChange = PublishedMethod("VertSplit1Change");

    // Resource window.
    MainResourceLocationPanel =
        AddPanel(VertSplit1->GetPane(0), "MainResourceLocationPanel", TAlign::alTop, 15);
    BuildResourceButtons();
    ResourcePageControl = new TPageControl(this);
    ResourcePageControl->SetName("ResourcePageControl");
    ResourcePageControl->SetParent(VertSplit1->GetPane(0));
    ResourcePageControl->SetAlign(TAlign::alClient);
    auto RSheet = [this](const char* Name, const char* Caption) {
        auto* S = new TTabSheet(this);
        S->SetName(Name);
        S->SetCaption(Caption);
        S->SetPageControl(ResourcePageControl);
        S->SetCreateWhenShown(true);
        return S;
    };
    ShellTabSheet = RSheet("ShellTabSheet", "Shell");
    OpenedTabSheet = RSheet("OpenedTabSheet", "Open");
    Structure2Sheet = RSheet("Structure2Sheet", "Structure");
    TreeStructureTabSheet = RSheet("TreeStructureTabSheet", "Tree");
    TreeStructureTabSheet->SetTabVisible(false);
    BuildResourceSheets();
    BuildShellPane();

    // Editor area.
    EditorVerticalPanel = AddPanel(VertSplit1->GetPane(1), "EditorVerticalPanel", TAlign::alLeft, 19);
    BuildEditorButtons();
    WebSplitter = AddSplitter(VertSplit1->GetPane(1), "WebSplitter", TNVSplitterStyle::nvstVertical);
    EditorPanel = WebSplitter->GetPane(0);
    EditorPanel->SetName("EditorPanel");
    WBPanel = WebSplitter->GetPane(1);
    WBPanel->SetName("WBPanel");
    BuildBrowserToolRow();
    EditorSplitPanel = AddSplitter(EditorPanel, "EditorSplitPanel", TNVSplitterStyle::nvstVertical);
    auto Pane = [this](TWinControl* Parent, const char* MemoName, const char* TabsName, THSMemo*& Memo,
                       TTabControl*& Tabs) {
        Tabs = new TTabControl(this);
        Tabs->SetName(TabsName);
        Tabs->SetParent(Parent);
        Tabs->SetHeight(24);
        Tabs->SetAlign(TAlign::alBottom);
        Tabs->SetTabStop(false);
        Tabs->OnChange = PublishedMethod("TabControlChange");
        Memo = new THSMemo(this);
        Memo->SetName(MemoName);
        Memo->SetParent(Parent);
        Memo->SetAlign(TAlign::alClient);
        Memo->SetTag(reinterpret_cast<intptr_t>(Tabs));
        Memo->OnEnter = PublishedMethod("HSMemoEnter");
        Memo->OnExit = PublishedMethod("HSMemoExit");
        Memo->OnMouseDown = PublishedTypedMethod<TMouseButton, TShiftState, int, int>("HSMemoMouseDown");
        Memo->OnStateChange = [this](TObject* S, TMemoStates St) { HSMemoStateChange(S, St); };
        Memo->OnClickGutter = [this](TObject* S, int32_t Line, int32_t Image, TShiftState Shift) {
            HSMemoClickGutter(S, Line, Image, Shift);
        };
        Memo->SetPopupMenu(EditorPopupMenu);
    };
    Pane(EditorSplitPanel->GetPane(0), "HSMemo", "TabControl1", HSMemo, TabControl1);
    Pane(EditorSplitPanel->GetPane(1), "HSMemo2", "TabControl2", HSMemo2, TabControl2);
    TabControl2->OnMouseDown =
        PublishedTypedMethod<TMouseButton, TShiftState, int, int>("TabControl2MouseDown");
    ActiveEditorMemo = HSMemo;
    // Panes that most sessions open late or never get their windows when first shown; the
    // sheets of both page controls do too.
    for (TWinControl* P : std::initializer_list<TWinControl*>{
             VertSplit1->GetPane(0), EditorSplitPanel->GetPane(1), WBPanel, EditorVerticalPanel})
        P->SetCreateWhenShown(true);

    BuildResultsArea(HorzSplit1->GetPane(1));
    // Both spelling buttons offer the spelling commands on the right button.
    for (const char* Name : {"SpellCheckBigBtn", "SpellCheckSmallBtn"})
        if (TSpeedButton* B = Button(Name))
            B->SetPopupMenu(SpellCheckPopupMenu);
}

void TZELQEForm::SetUpResultsPageImages() {
    if (ResultsPageImages)
        return;
    ResultsPageImages = new TImageList(this);
    ResultsPageImages->SetName("ResultsPageImages");
    ResultsPageImages->SetWidth(8);
    ResultsPageImages->SetHeight(8);
    for (int I = 0; I <= NothingToReportImage; ++I) {
        TBitmap Picture;
        // A picture missing from the program keeps its place in the list, empty.
        if (!LoadBitmapFromResource(&Picture, "RESULTSPAGECONTROLIMAGE" + std::to_string(I))) {
            Picture.SetSize(8, 8);
            Picture.Canvas().Brush().SetColor(kPictureBackground);
            Picture.Canvas().FillRect(RECT{0, 0, 8, 8});
        }
        ResultsPageImages->AddMasked(Picture, kPictureBackground);
    }
    ResultsPageControl->SetImages(ResultsPageImages);
    for (TTabSheet* S : {MessagesSheet, TreeViewSheet, StylesSheet})
        if (S->ImageIndex() < 0)
            S->SetImageIndex(NothingToReportImage);
}

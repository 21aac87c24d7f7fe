#pragma once
// The editor's one main window: speed bar, two editor panes over one shared document list with
// their tabs, the results area, the status bar and the menus; and the commands that open, save,
// close, edit and validate documents.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/ui/Buttons.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Menus.h"
#include "controls/tree/HSTree.h"

class TListView;
class TNVSplitter;
class TNVPane;
enum class TNVSplitterStyle;
class THSMemo;
class TCustomMemoSource;
class TMemoSource;
class fileinfoclass;
class msginfoclass;
class StringArrayStore;
class TImageList;
class TLabel;
class TComboBox;
class TNVShellTree;
class TNVShellList;
class TNVOpenDlg;
class TNVSaveDlg;
class TNVFileDlg;
class TOrthosSpell3;
class TSyntaxParser;

// Status panels.
constexpr int kCaretPanel = 0, kInsertPanel = 1, kStatePanel = 2, kTextPanel = 3;

// Flags of UpdateStatusPanels.
enum TStatusFlags : int32_t {
    StatusChanged = 1,
    StatusUnchanged = 2,
    StatusFromArguments = 4,
    StatusInsertMode = 8,
    StatusCaret = 0x10,
    StatusReadOnly = 0x20,
    StatusFromDocument = 0x40,
};

// Flags of ShowMessageBox.
enum TBoxFlags : int32_t {
    BoxStop = 1,
    BoxInformation = 2,
    BoxQuestion = 4,
    BoxNotInStatus = 0x100,
    BoxStatusOnly = 0x200,
};

class TZELQEForm : public TForm {
    ZEL_DECLARE_CLASS(TZELQEForm)
public:
    explicit TZELQEForm(TComponent* AOwner);
    ~TZELQEForm() override;

    void FormCreate();

    // --- layout (window construction and panes)
    int ArrangePanels(int32_t Flags);
    void StoreNormalBounds();
    void ShowResultsPane(bool Show);
    void ShowResourcePane(bool Show);
    // Shows the browser pane's tool row beside the editor, or below it by the second word's bit 15.
    void ShowBrowserPane(bool Show);
    void UpdateMenuChecks();
    void ApplySettingsToControls(int32_t Flags);
    fileinfoclass* GetCurrentFileInfo();
    int SetStatusText(const std::string& Text);
    // A command's words on the status line, and the note of what its save kept beside the file:
    // too long for the line, the note is the status bar's hint, and the line says where it is.
    int SetStatusText(const std::string& Done, const std::string& KeptNote);
    std::string StatusText() const;
    int RefreshResults(fileinfoclass* Document, int32_t Flags);
    // Start-up's pictures of the results sheets: the page control's own list from the program's
    // resources; each results sheet shows that it has nothing to report until results come.
    void SetUpResultsPageImages();

    // --- documents in tabs
    int AddNewFileTab(TTabControl* Tabs, const char* FileName, int32_t Flags, fileinfoclass** Out = nullptr);
    int SelectTab(TTabControl* Tabs, int Index, int32_t Flags);
    int CloseFileTab(TTabControl* Tabs, int Index, int32_t Flags);
    int CloseAllTabFiles(TTabControl* Tabs, int32_t Flags);
    int CloseALLFiles(int32_t Flags);
    int SaveFileTab(TTabControl* Tabs, int Index, int32_t Flags);
    int SaveAllTabFiles(TTabControl* Tabs);
    int SaveALLFiles();
    int UpdateTab(TTabControl* Tabs, int Index);
    int UpdateTabControls();
    fileinfoclass* FindOpenDocument(const std::string& FileName, TTabControl** TabsOut = nullptr);
    // Agreed: the user has agreed to lose the document's changes already.
    int ReloadDocument(fileinfoclass* Document, bool Agreed = false);
    // While a file command runs (FileCommandsRunning), the check asks nothing: its questions would
    // come inside that command's own, and act on the document midway. A change it finds then is
    // checked again at the first idle pass after the command.
    int CheckChangedOnDisk(int32_t Flags);
    void BuildReopenMenu(StringArrayStore& Reopen);
    int MarkTabUnchanged(fileinfoclass* Document);
    int MarkTabChanged(fileinfoclass* Document);
    std::string BuildTitle();
    // Unless flag 2, the caption becomes the title of the document shown (BuildTitle). 0.
    int UpdateCaption(int32_t Flags);
    TTabControl* GetActiveTabControl();

    // --- status bar and idle
    int UpdateStatusPanels(int32_t Flags, bool Unchanged, bool ReadOnly);
    void AppIdle(TObject* Sender, bool& Done);
    void AppHint(TObject* Sender);
    void AppActivate(TObject* Sender);
    void AppDeactivate(TObject* Sender);

    // --- validation and results
    int ValidateCurrentDocument(TObject* Sender, int32_t Flags, int Mode);
    // A style sheet's results: the one comment that says style sheets are not checked.
    void ShowStyleSheetNotice(fileinfoclass* Document);
    int GoToNextMessage(TObject* Sender, int32_t Flags);
    int GoToPreviousMessage(TObject* Sender);
    TTabSheet* MessageWalkSheet(TObject* Sender, int32_t Flags);
    // Flag 32 moves the editor to the message but leaves the keyboard where it is.
    int ShowMessageItem(msginfoclass* Message, int32_t Flags);
    int ShowResultCounts();
    int ShowMessageBox(const std::string& Text, const std::string& Caption, int32_t Flags);
    int ShowStandardMessage(int32_t Flags);
    // Puts a document's messages into the messages list (and empties it without results).
    void FillResultsList(fileinfoclass* Document);
    // Puts a document's grouped messages (group A) and style-sheet messages (group B) into their
    // trees: one node per group text with the group's messages below it.
    void FillResultsTree(THSTree* Tree, fileinfoclass* Document);

    // --- handlers
    void FileNewClick(TObject*);
    void FileOpenClick(TObject*);
    void FileSaveClick(TObject*);
    void FileSaveAsClick(TObject*);
    void FileSaveAllClick(TObject*);
    void FileCloseClick(TObject*);
    void FileCloseAllClick(TObject*);
    void FileReloadClick(TObject*);
    void FileExitClick(TObject*);
    void FilePrintClick(TObject*);
    void ReopenItemClick(TObject* Sender);
    void ViewNextDocumentClick(TObject*);
    void ViewPreviousDocumentClick(TObject*);
    void TabControlChange(TObject* Sender);
    void EditUndoClick(TObject*);
    void EditRedoClick(TObject*);
    void EditCutClick(TObject*);
    void EditCopyClick(TObject*);
    void EditPasteClick(TObject*);
    void EditSelectAllClick(TObject*);
    void SearchFindClick(TObject*);
    void SearchReplaceClick(TObject*);
    void EditGoToLineClick(TObject*);
    void ToolsValidateClick(TObject* Sender);
    void ToolsValidateAllClick(TObject* Sender);
    void ViewNextMessageClick(TObject* Sender);
    void ViewPreviousMessageClick(TObject* Sender);
    void ResultsListViewSelectItem(TObject* Sender, int Index, bool Selected);
    void ResultsListViewClick(TObject* Sender);
    void ResultsListViewEnter(TObject* Sender);
    void ResultsListViewColumnClick(TObject* Sender, int Column);
    void ValidateModeBtnClick(TObject* Sender);
    void ValidateModeItemClick(TObject* Sender);
    // The validate-mode menu as it opens: "&Normal", the engine's named modes and "&Link check
    // only", made again from the engine's options (ApplySettingsToControls with 32).
    void ValidateModePopupPopup(TObject* Sender);
    void SpellCheckClick(TObject* Sender);
    void SpellCheckAllClick(TObject* Sender);
    void SpellCheckConfigurationClick(TObject* Sender);
    // Spell checking: flag 1 the memo the user works in, 2 every document of the active pane in
    // turn, 4 no notice at the end, 8 only the selection. 2 while closing, -3 without a tab
    // binding, -4 without a memo, else 0.
    int QXSpellCheckInForm(int32_t Flags);
    // Flag 1: 1 when Memo is writable. Flag 2: the memo a check would take, writable and not empty.
    // -1 with neither flag.
    int CanSpellCheck(THSMemo* Memo, int32_t Flags);
    THSMemo* MemoToSpellCheck();
    // The control a page command (undo, redo, find, replace, print) works on: the focused memo or
    // combo box; from any other pane (a file list, a results list) the current page.
    TWinControl* PageCommandTarget();
    void LinksListViewSelectItem(TObject* Sender, int Index, bool Selected);
    void LinksListViewDblClick(TObject* Sender);
    // The link information panel's button and menu item for the engine's network options, and its
    // help page.
    void LinksNetworkOptionsBtnClick(TObject* Sender);
    void LinksHelpBtnClick(TObject* Sender);
    // The grooves of the two pane title strips stretch with their strips.
    void DecorationPanelLeftResize(TObject* Sender);
    void DecorationResultsPanelResize(TObject* Sender);
    void ResultsPageControlChange(TObject* Sender);
    void ResultsTreeViewChange(TObject* Sender, THSTreeNode* Node);
    void ResultsTreeViewClick(TObject* Sender);
    void ResultsTreeViewEnter(TObject* Sender);
    void ResultsTreeViewRightClickNode(TObject* Sender, THSTreeNode* Node, TRightClickAction& Action);
    void ResultsPopupMenuPopup(TObject* Sender);
    void ResultsPopupFlagClick(TObject* Sender);
    // The link items of the results pop-up: the linked file into a tab of its own (a web address
    // cannot be), and the link to the program the system has for it.
    void ResultsPopupOpenLinkInEditor(const std::string& Address);
    void ResultsPopupOpenLinkInBrowser(const std::string& Address);
    void ResultsListClearClick(TObject* Sender);
    void ResultsListRefreshClick(TObject* Sender);
    void ResultsMessageSplitSplitterDrop(TObject* Sender);
    void HSMemoEnter(TObject* Sender);
    void HSMemoStateChange(TObject* Sender, uint16_t State);
    // Says in the status line why a character was refused (Action "type", "paste" or "drop", and
    // what that left out, if more than the character), or that the page now keeps what goes into
    // it as UTF-8.
    void SourceOutsideCodePage(TCustomMemoSource* Source, uint32_t CodePoint, bool Taken, const char* Action,
                               const char* LeftOut);
    // A click in an editor gutter away from a picture toggles bookmark 10 on the clicked line.
    void HSMemoClickGutter(TObject* Sender, int32_t Line, int32_t ImageIndex, TShiftState Shift);

    // --- editor, pane and shell handlers (PaneHandlers.cpp)
    void StructureMemo2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GenericMemoPopupPopup(TObject* Sender);
    void ResourcePageControlChange(TObject* Sender);
    void OpenedListViewClick(TObject* Sender);
    // Fills the open-document list again (it follows the documents by itself).
    void OpenedRefreshClick(TObject* Sender);
    void ShellListRefreshClick(TObject* Sender);
    void ShellListNewFolderClick(TObject* Sender);
    // The structure memos show the document's structure listing from its last validation, and the
    // Structure sheet's list its tag counts (the hint without results).
    void ShowStructure(fileinfoclass* Doc);
    // Puts the open documents into the Open sheet's list; while the list is not in sight it is only
    // marked out of date and filled when it shows.
    void FillOpenedList();
    // Lays the message memos of the three results splitters out at the stored width.
    void ApplyMessageMemoWidth(TNVSplitter* Split);
    void HelpAboutZELClick(TObject* Sender);
    // The hidden "Debugging" item: the active editor's text goes to bookmark 100, which no one can
    // set, so nothing moves.
    void HelpDebuggingClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    // The window's own events and its splitters' (MainFormHandlers.cpp): each splitter keeps the
    // size of its pane in the settings; a window is never narrower than 480 pixels; activation
    // looks for documents changed on disk.
    void FormActivate(TObject* Sender);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    // Nothing of the window's outlives it outside its destructor's care.
    void FormDestroy(TObject* Sender);
    void HorzSplit1Change(TObject* Sender);
    void VertSplit1Change(TObject* Sender);
    void HorzSplit2Change(TObject* Sender);
    // Every selected file of the list opens in a tab of its own (a folder opens in place).
    void ShellListDblClickOpen(TObject* Sender, bool& Handled);
    // The list shows the files matching the masks between the chosen entry's parentheses.
    void ShellListFileFilterComboChange(TObject* Sender);
    void ViewRefreshResourceWindowClick(TObject* Sender);
    // Commands of features this program does not have (link checking, the batch wizard, web
    // opening, browser integration): published under their names and doing nothing.
    void ResultsPopupCopyToClipboardClick(TObject* Sender);
    void ResultsPopupExportLinksClick(TObject* Sender);
    void LinksPlayBtnClick(TObject* Sender);
    void LinksStopBtnClick(TObject* Sender);
    void ResultsPopupResetLinkCacheClick(TObject* Sender);
    void TagCountListViewColumnClick(TObject* Sender, int Column);
    void LinksListViewColumnClick(TObject* Sender, int Column);
    void HSMemoExit(TObject* Sender);
    void SettingsMakeDefaultEditorClick(TObject* Sender);
    void SettingsMakeSourceViewerClick(TObject* Sender);
    void RestoreSourceViewerinInternetExplorer1Click(TObject* Sender);
    void WBHelpBtnClick(TObject* Sender);
    void ToolsValidateWithBatchWizardClick(TObject* Sender);
    void ToolsValidateAllWithBatchWizardClick(TObject* Sender);
    void FileOpenFromTheWebClick(TObject* Sender);
    // The browser pane's, the panels' and the lists' handlers that have nothing to act on here:
    // there is no browser behind the pane, and the panels and lists lay themselves out.
    void ViewWebBrowserClick(TObject* Sender);
    void WBOpenURLBtnClick(TObject* Sender);
    void WBStopButtonClick(TObject* Sender);
    void WBBackBtnClick(TObject* Sender);
    void WBForwardBtnClick(TObject* Sender);
    void WBRefreshBtnClick(TObject* Sender);
    void WBGoButtonClick(TObject* Sender);
    void ViewWBSourceBtnClick(TObject* Sender);
    void WBPreviewBtnClick(TObject* Sender);
    void ViewLinkInfoPanelClick(TObject* Sender);
    void MainResultsLocationPanelClick(TObject* Sender);
    void EditorDecorationPanelResize(TObject* Sender);
    void ShellListTopPanelResize(TObject* Sender);
    void ShellListFileFilterComboEnter(TObject* Sender);
    void ShellListFileFilterComboExit(TObject* Sender);
    void ShellListFileFilterComboKeyPress(TObject* Sender, char& Key);
    void ShellListFileFilterComboDropDown(TObject* Sender);
    void ResultsListViewResize(TObject* Sender);
    void OpenedListViewColumnClick(TObject* Sender, int Column);
    void FormKeyPress(TObject* Sender, char& Key);
    void TestTimerTimer(TObject* Sender);
    void HSMemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabControl2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Enter in the address box is the Go button's, and goes no further.
    void OpenComboKeyPress(TObject* Sender, char& Key);

    // --- components (names are the layout's own)
    TMainMenu* MainMenu1 = nullptr;
    TPanel* SpeedBarPanel = nullptr;
    TBevel* Bevel = nullptr;
    TBevel* Bevel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel8 = nullptr;
    TNVSplitter* HorzSplit1 = nullptr;
    TNVSplitter* VertSplit1 = nullptr;
    TNVSplitter* HorzSplit2 = nullptr;
    TPanel* MainResourceLocationPanel = nullptr;
    TPanel* DecorationPanelLeft = nullptr;
    TBevel* DecorationBevelTop = nullptr;
    TBevel* DecorationBevelBottom = nullptr;
    TPanel* ResourceSpeedBtnPanel = nullptr;
    TPageControl* ResourcePageControl = nullptr;
    TTabSheet* ShellTabSheet = nullptr;
    TTabSheet* OpenedTabSheet = nullptr;
    TTabSheet* Structure2Sheet = nullptr;
    TTabSheet* TreeStructureTabSheet = nullptr;
    TListView* OpenedListView = nullptr;
    THSMemo* StructureMemo2 = nullptr;
    THSTree* StructureTree = nullptr;
    TPanel* EditorVerticalPanel = nullptr;
    TPanel* EditorSpeedBtnPanel = nullptr;
    TNVSplitter* WebSplitter = nullptr;
    TNVPane* EditorPanel = nullptr;
    TNVSplitter* EditorSplitPanel = nullptr;
    THSMemo* HSMemo = nullptr;
    THSMemo* HSMemo2 = nullptr;
    TTabControl* TabControl1 = nullptr;
    TTabControl* TabControl2 = nullptr;
    TNVPane* WBPanel = nullptr;
    // The browser pane's tool row; the browser itself is not part of this program.
    TPanel* Panel17 = nullptr;
    TComboBox* OpenCombo = nullptr;
    TPanel* Panel7 = nullptr;
    TPanel* MainResultsLocationPanel = nullptr;
    TPanel* DecorationResultsPanel = nullptr;
    TBevel* DecorationBevelLeft = nullptr;
    TBevel* DecorationBevelRight = nullptr;
    TPageControl* ResultsPageControl = nullptr;
    TTabSheet* MessagesSheet = nullptr;
    TTabSheet* TreeViewSheet = nullptr;
    TTabSheet* StylesSheet = nullptr;
    TTabSheet* LinksSheet = nullptr;
    TTabSheet* StructureSheet = nullptr;
    TTabSheet* ScratchSheet = nullptr;
    TNVSplitter* ResultsMessageSplit = nullptr;
    TListView* ResultsListView = nullptr;
    TPanel* MessagesPanel = nullptr;
    THSMemo* ResultsMessageMemo = nullptr;
    TNVSplitter* ResultsTreeViewSplit = nullptr;
    THSTree* ResultsTreeView = nullptr;
    THSMemo* ResultsMessageMemo2 = nullptr;
    TNVSplitter* StylesTreeViewSplit = nullptr;
    THSTree* StyleMessagesTreeView = nullptr;
    THSMemo* ResultsMessageMemo3 = nullptr;
    TPanel* TreeViewPanel = nullptr;
    TPanel* StylesPanel = nullptr;
    TPanel* LinksPanel = nullptr;
    TPanel* StructurePanel = nullptr;
    TListView* LinksListView = nullptr;
    TListView* TagCountListView = nullptr;
    TNVSplitter* StructureSplitter = nullptr;
    THSMemo* StructureMemo = nullptr;
    TNVSplitter* ScratchSplitter = nullptr;
    THSMemo* ScratchPad1Memo = nullptr;
    THSMemo* ScratchPad2Memo = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPopupMenu* EditorPopupMenu = nullptr;
    TPopupMenu* ResultsPopupMenu = nullptr;
    TPopupMenu* StatusBarPopupMenu = nullptr;
    TPopupMenu* SpeedBarPopupMenu = nullptr;
    TPopupMenu* ValidateModePopup = nullptr;
    // The results, structure and scratch memos share one pop-up of edit commands.
    TPopupMenu* GenericMemoPopup = nullptr;
    TPopupMenu* ShellListPopupMenu = nullptr;
    TPopupMenu* OpenedPopupMenu = nullptr;
    // The link information panel's menu and the spelling buttons' menu.
    TPopupMenu* LinkInfoPanelPopupMenu = nullptr;
    TPopupMenu* SpellCheckPopupMenu = nullptr;
    // A timer of the layout, made disabled; its tick does nothing.
    TTimer* TestTimer = nullptr;
    // The pictures of the speed bar and of the message kinds (error, warning, message, comment,
    // none), drawn at start.
    TImageList* ResultsImages = nullptr;
    // The results sheets' tab pictures in the same order, 8 by 8, from the program's resources.
    TImageList* ResultsPageImages = nullptr;
    // The system's small file icons, shared and never destroyed by the program.
    HIMAGELIST SystemImageList = nullptr;
    TPanel* LinksPanel2 = nullptr;
    TLabel* LinkLabel = nullptr;
    TLabel* AbsoluteLabel = nullptr;
    // The resource window's shell views.
    TNVShellTree* ShellTree = nullptr;
    TNVShellList* ShellList = nullptr;
    TPanel* ShellListTopPanel = nullptr;
    TComboBox* ShellListFileFilterCombo = nullptr;
    // The open and save dialogs with the folder tree; their sizes and list views are kept in the
    // interface settings.
    TNVOpenDlg* NVOpenDialog = nullptr;
    TNVSaveDlg* NVSaveDialog = nullptr;
    void NVOpenDialogFormShow(TObject* Sender);
    void NVSaveDialogFormShow(TObject* Sender);
    void NVOpenDialogFormClose(TObject* Sender);
    void NVSaveDialogFormClose(TObject* Sender);
    // The window's spell checker, or null when it could not be made.
    TOrthosSpell3* SpellChecker = nullptr;
    TMemoSource* MemoSourceDefault = nullptr;
    // Colours the style sheets from the style-sheet scheme, in the editor's font.
    TSyntaxParser* CSSParser = nullptr;
    // The text the message memo shows.
    TCustomMemoSource* MessageSource = nullptr;
    // The text model of the active editor memo, and giving that memo the focus.
    TCustomMemoSource* ActiveEditorSource() const;
    void FocusEditor();
    // Menu items and buttons by their component names.
    TMenuItem* Item(const std::string& Name) const;
    TSpeedButton* Button(const std::string& Name) const;

    // Added fields.
    uint32_t StateFlags = 0;
    THSMemo* ActiveEditorMemo = nullptr;

    // Run-time words of the window.
    int32_t LayoutReady = 0;
    int32_t FullScreenActive = 0;
    TWindowState RememberedState = TWindowState::wsNormal;
    int32_t ResultsCollapsed = 0;
    int32_t IdleHasRun = 0;
    int32_t IdlePassesMarked = 0;
    int32_t ViewsPrepared = 0;
    int32_t WindowShown = 0;
    int32_t SelectionGuard = 0;
    // File commands under way that may ask about a document: a save, a close, a reload, and the
    // changed-on-disk check's own question. A check they held back is due once none runs.
    int32_t FileCommandsRunning = 0;
    bool DiskCheckHeldBack = false;
    // The Open sheet's list no longer shows the open documents.
    bool OpenedListStale = true;
    int LastSelectedListItem = -1;
    // Set when the list's selection event has shown a message since the mouse went down on it.
    bool ClickChoseMessage = true;
    msginfoclass* LastSelectedMessage = nullptr;
    // Only compared against the nodes a tree holds now, never followed on its own.
    THSTreeNode* LastSelectedTreeNode = nullptr;
    std::string LastOpenFolder, LastSaveFolder;
    int32_t StatusCache = 0;
    // The document and results handle whose tag counts the Structure sheet's list shows.
    fileinfoclass* TagCountDocument = nullptr;
    int32_t TagCountHandle = -1;
    // The results handle whose messages the list shows.
    int32_t ShownResultsHandle = -1;
    // The row the messages list shows for a style sheet.
    std::unique_ptr<msginfoclass> StyleSheetNotice;

    // The commands of the Tags, View, Options, Help, Links, Tools and Drag and Drop menus and their
    // tool windows (MainCommands.h); owned as a component of the window.
    class TMainCommands* Commands = nullptr;
    // Puts Before at the caret and After behind it, or both around a stream selection, as one undo
    // step in the active editor memo. 0 when inserted or when no editor memo has the focus, 1 for a
    // read-only document.
    int InsertAroundSelection(const std::string& Before, const std::string& After, int32_t Flags);
    // Types a text into a text model at the caret: carriage return presses Enter, tab presses Tab,
    // backspace deletes left of the caret, a line feed after a carriage return is skipped (a lone
    // one presses Enter). A text the page cannot hold goes in not at all. 2 without a model, 1
    // without a text (or one refused), else 0.
    int InsertTextWithControls(TCustomMemoSource* Source, const char* Text, int32_t Flags);
    // An inserter's commands, each bit only while the program is not closing and the inserter of
    // Kind exists: 1 opens its configuration file in a new tab, 2 reads the file again (naming a
    // broken line), 16 hides the window and turns its View item off. 0.
    int InserterCommand(uint32_t Kind, int32_t Command);
    // A key pressed while one of the program's tool windows (an inserter, the drop window) has the
    // keyboard: the main window's shortcuts act as pressed here, while this window takes input, and
    // this window takes the keyboard for them. The tool window keeps its own keys: Alt+F4 closes it,
    // and Alt with an access key of its menu bar (ToolMenu, may be null) opens that menu. True when
    // a shortcut was taken.
    bool ToolWindowShortCut(WORD Key, TShiftState Shift, TMenu* ToolMenu);
    // Dropped files and the global hot key arrive here.
    void WndProc(TMessage& Message) override;

    // The splash window while it exists (the first idle pass frees it).
    static TForm* Splash;

private:
    void BuildMenus();
    void BuildLayout();
    void BuildSpeedBar();
    void BuildFileDialogs();
    void BuildResultsArea(TWinControl* Parent);
    // MainFormSheets.cpp: the resource window's Open, Structure and Tree sheets, the results area's
    // Structure and Scratch sheets, and the pop-ups of their views.
    void BuildResourceSheets();
    void BuildStructureSheet();
    void BuildScratchSheet();
    void BuildPanePopups();
    // MainFormToolButtons.cpp: the editor's button column, the browser pane's tool row and the
    // resource window's buttons.
    void BuildEditorButtons();
    void BuildBrowserToolRow();
    void BuildResourceButtons();
    TPanel* AddPanel(TWinControl* Parent, const std::string& Name, TAlign Align, int Size = 0);
    // A groove of a title strip: a horizontal one Offset pixels from the top, or a vertical one
    // Offset pixels from the left, across the whole parent.
    TBevel* AddGroove(TWinControl* Parent, const std::string& Name, TBevelShape Shape, int Offset);
    THSMemo* AddMemo(TWinControl* Parent, const std::string& Name, TCustomMemoSource* Source);
    // A splitter filling Parent, both panes made, plain and without minimum sizes.
    TNVSplitter* AddSplitter(TWinControl* Parent, const std::string& Name, TNVSplitterStyle Style);
    // The bar a hand can take: as thick as the platform's sizing border.
    static int SplitterBarWidth();
    // The panes and helpers of MainFormPanes.cpp.
    void BuildLinksSheet();
    void BuildShellPane();
    void AttachSystemImageList();
    bool PrepareNextView();
    void CreateSpellChecker();
    void BuildValidateModePopup();
    void BindViewSetup();
    void SetHints();
    // Fills the core's link to this window.
    void LinkToCore();
    TMenuItem* AddMenuItem(TMenuItem* Parent, const std::string& Name, const std::string& Caption,
                           TShortCut Key, TNotifyEvent Handler, const std::string& Hint = {});
    TSpeedButton* AddButton(TWinControl* Parent, const std::string& Name, int Left, int Top, int Size,
                            const std::string& Hint, TNotifyEvent Handler);
    void SetEnabled(const std::string& Name, bool Enabled);
    void SetChecked(const std::string& Name, bool Checked);
    void SetDown(const std::string& Name, bool Down);
    bool Closing() const;
    void BringModalWindowForward();
    bool IsShortCut(WORD Key, TShiftState Shift) override;
    // The second editor pane shows its document only while the split view shows the pane; hidden,
    // it holds the empty default text, so the document's changes (the marks of every validation
    // among them) are not laid out for a view nobody sees.
    bool SecondPaneShown() const;
    void ShowSecondPaneDocument();
    void ShowHintPanels(bool Validated);
    TPanel* AddHintPanel(TWinControl* Parent, const std::string& Name, const std::string& Text);
    std::map<std::string, TMenuItem*> FItems;
    std::map<std::string, TSpeedButton*> FButtons;
    friend class TMainCommands;
};

// The main window while it exists.
extern TZELQEForm* ZELQEForm;

#pragma once
// One open document: its names, its text model, the engine's results handle and the messages
// read from it, the file time and size seen at the last load or save, and a few state words.

#include "engine/utils/IntStore.h"
#include "engine/utils/PointerArrayManager.h"
#include "engine/utils/StrStore.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCustomMemoSource;
struct TFileStamp;
struct TFileEncoding;
class TTabControl;
class TListView;
class TMenuItem;
class msginfoclass;

// Document kind codes, chosen from the file extension.
enum DocumentKind : int32_t {
    KindHTML = 1,
    KindC = 2,
    KindPascal = 3,
    KindPerl = 4,
    KindJava = 5,
    KindVBScript = 6,
    KindOther = 7,
    KindText = 8,
    KindSQL = 9,
    KindNoExtension = 10,
    KindCSS = 11,
};

// Slots of the messages list's counters.
enum MessageCounter : int32_t {
    CountMessages = 0,
    CountListedErrors = 1,
    CountListedWarnings = 2,
    CountListedMessages = 3,
    CountListedComments = 4,
    CountGroupAErrors = 5,
    CountGroupBErrors = 9,
    CounterSlots = 13,
};
// The image of a results sheet that holds nothing to report; the kinds' images come before it in
// slot order (0 error, 1 warning, 2 message, 3 comment).
constexpr int32_t NothingToReportImage = 4;

class fileinfoclass {
public:
    fileinfoclass(PointerArrayManager* sharedList, PointerArrayManager* documentList);
    ~fileinfoclass();
    fileinfoclass(const fileinfoclass&) = delete;
    fileinfoclass& operator=(const fileinfoclass&) = delete;

    StrStore fileName{"[Untitled]"};
    StrStore secondName;
    StrStore tempFile;
    int32_t sourceType = 0;                    // 0 never saved, 1 a file on disk
    TCustomMemoSource* memoSource = nullptr;   // owned
    TCustomMemoSource* outputSource = nullptr; // owned, made on demand
    void* resultsList = nullptr;
    void* secondList = nullptr;
    void* thirdList = nullptr;
    void* resultsPages = nullptr;
    int32_t tabIndex = -1;
    int32_t stateWords[2] = {-1, -1};
    int32_t kind = KindOther;
    uint32_t flags = 0; // 2 browser source, 4 keep the kind of a nameless document
    int32_t listPositions[2] = {-1, -1};
    PointerArrayManager* sharedList = nullptr;
    PointerArrayManager* messages = nullptr; // msginfoclass*, owned
    PointerArrayManager* documentList = nullptr;
    int32_t forcedKind = -1;
    int32_t displayWords[2] = {3, 33};
    int32_t sortState = 0;
    IntStore positions;
    int32_t spare = 0;
    PointerArrayManager* groupA = nullptr; // StrStore*, owned
    PointerArrayManager* groupB = nullptr;
    int32_t resultsHandle = -1;
    // The run of resultsHandle was given the lines as the file's UTF-8 (LinesGoAsUtf8): its places
    // count those bytes, and its texts quote the page in them. resultsMarkSize bytes of the file's
    // byte-order mark stood before its first line.
    bool resultsOfUtf8Lines = false;
    int32_t resultsMarkSize = 0;
    FILETIME fileTime{};
    int32_t fileTimeValid = 0;
    int32_t fileSize = 0;
    int32_t lastModifiedState = -1;
    // The file's time and size when the user was last asked about a change on disk; forgotten
    // when the document is loaded or saved.
    FILETIME toldTime{};
    int32_t toldSize = 0;
    int32_t toldValid = 0;
    // Undo of tool runs: the slot of the replaced record in the undo list.
    int32_t undoSlot = -1;
    PointerArrayManager* undoList = nullptr;
    fileinfoclass* undoNext = nullptr;
    // The reason of the last failed load or save, for the caller's box.
    std::string lastError;
    // The file this document was loaded from as it stood, while what a cut save of it left could not
    // be settled: its next save keeps that save's texts beside it, unasked, before writing over it.
    std::string openedUnsettled;
    // What the last successful save has to say beside it: the files it kept beside the file
    // (saveNote), and a character set it could not write (formNote); empty when nothing.
    std::string saveNote;
    std::string formNote;
    // Both, as one text.
    std::string SaveNotes() const {
        return formNote.empty() ? saveNote : saveNote.empty() ? formNote : formNote + " " + saveNote;
    }
    // The messages list matches the results handle (any change of the list clears it).
    bool messagesValid = false;
    // The results handle whose messages the list view shows while its Tag names this record.
    int32_t listedResultsHandle = -1;

    // Names. The pointer lies in a shared buffer valid until the next call, or in the record.
    const char* GetName(int32_t flags);
    static StrStore QuoteFileName(const char* name, int32_t flags);
    bool IsDiskFile() const { return sourceType == 1 && (flags & 2) == 0; }
    // The document may be saved: a page open read-only for its character set is saved as it was read.
    bool IsEditable() const;
    // The user's edits are kept out: the read-only flag, or a page whose characters are not told by
    // their bytes.
    bool IsReadOnly() const;
    bool IsValidatable() const { return kind == KindHTML || kind == KindCSS; }

    int32_t CheckChangedOnDisk(int32_t flags);
    // The file's present time and size are those of a change on disk the user has been asked about
    // already (NoteDiskChangeTold): the same change is not asked about twice. The editor's text
    // still stems from the file as last loaded or saved, so a save over that change still asks.
    bool DiskChangeTold() const;
    void NoteDiskChangeTold();
    // The record holds the file time and size of its file (CheckChangedOnDisk with flag 1 forgets
    // them once the file has gone).
    bool KnowsFileTime() const {
        return fileTimeValid || fileSize || fileTime.dwLowDateTime || fileTime.dwHighDateTime;
    }
    // The document's file has characters that the editor shows as their bytes (TextEncoding.h).
    bool HasUnshownCharacters() const;
    int32_t LoadFromFile(const char* name, int32_t flags);
    int32_t Reload(int32_t flags);
    // Writes the text. 0 on success; -1 when the write failed (lastError says why; the document,
    // its names and its modified state are as they were). overChange, when given, is asked before
    // the write when another program wrote the file while the save's own boxes stood (the settling
    // of an earlier cut save): false leaves the file and the document as they are, and gives 1.
    int32_t SaveToFile(const char* name, int32_t flags, const std::function<bool()>& overChange = {});
    // Saves under the document's own name and marks it unchanged; -1 as SaveToFile.
    int32_t Save();
    // Saves under a new name and only then takes that name and marks the document unchanged; on
    // failure (-1) the document keeps its old name and stays modified.
    int32_t SaveAs(const char* name);
    int32_t SetFileTime(const char* name);
    // Stores the time and size that the memo source's load or save read through its own handle on
    // the file (TCustomMemoSource::FileStamp), as SetFileTime stores those it reads by name.
    int32_t SetFileTime(const TFileStamp& stamp);
    void SetFlags(uint32_t bits, bool on);
    void SetReadOnly(bool on);
    int32_t SetModifiedState(int32_t mode);
    int32_t UpdateSyntaxParser(int32_t flags);
    static int32_t UpdateAllSyntaxParsers(PointerArrayManager* list);
    void ApplyEditorOptions(TCustomMemoSource* source, int32_t flags);
    static int32_t ClearLineStyles(TCustomMemoSource* source);
    int32_t Assign(fileinfoclass* other, int32_t flags);
    static fileinfoclass* FindFileInfoBySource(PointerArrayManager* list, TCustomMemoSource* source,
                                               int32_t flags);
    static int32_t AreAllFilesSaved(PointerArrayManager* list);
    // With flag 1, the text of the row's second sub-item (its third column), empty when it has
    // none; empty without a view, a row or flag 1.
    static std::string GetListItemSubText(TListView* view, int item, int32_t flags);
    static int32_t GetFileKind(const char* name, int32_t flags);
    // Flag 4 loads a run's output as the text, with nothing to undo; flag 8 puts it in place of the
    // text as one step that Undo takes back; flag 1 marks the document changed; flag 2 loads the
    // run's second output into the output source.
    int32_t LoadRunText(int32_t handle, int32_t flags);
    // 1 when a run's output lines (results line store 1) are the document's text as it stands, 0 when
    // they differ, negative when they cannot be read.
    int32_t RunTextIsText(int32_t handle) const;
    // The engine works on a page's bytes as its file holds them: a tool's template is written in the
    // page's own form, and its output must be what the same tool writes over the file; a check
    // judges values by their bytes and counts its places in them, as it does over the file. A page
    // whose file is UTF-8 but whose characters all fit the program's code page is held in that code
    // page, so its lines go to every job as the file's UTF-8 (PassLinesToJob), and what comes back
    // is taken into the held text: a tool's output as code-page text where every line fits, else
    // as it is, with holdAsUtf8 set (the document must go over to UTF-8 to take it); a check's
    // places and texts by ToHeldPlace and HeldRunText. Negative when the output cannot be read.
    int32_t ReadToolOutput(int32_t handle, std::vector<std::string>& lines, bool& holdAsUtf8) const;
    // The file is UTF-8 and the text held in the code page: a job's lines go and come as UTF-8.
    bool LinesGoAsUtf8() const;
    // A place of the results (a 1-based line, a 1-based character and a length, as the engine
    // counts them in the lines it was given) as the character and length in the held line.
    void ToHeldPlace(int32_t line, int32_t& character, int32_t& length) const;
    // A text of the results as the held text has it.
    std::string HeldRunText(const char* text) const;
    // Flag 1 takes the handle as the document's results (freeing those it had); flags 2 and 4 say how
    // its run was given the lines, as PassLinesToJob's answer 1 and 2 (shifted by one) tell.
    int32_t SetResultsHandle(int32_t handle, int32_t flags);
    // The structure listing of the results (the run's second output), read from the engine the
    // first time it is asked for; null without results. A page's listing runs to a line for each
    // of its tags, so a validation does not read it for views that nobody looks at.
    TCustomMemoSource* StructureListing();

    // Results (MessageInfo.cpp).
    int32_t BuildMessageList(int32_t flags);
    int32_t GetMessageCount(int32_t flags);
    int32_t GetLinkCount(int32_t handle, int32_t flags);
    int32_t GetStructureTarget(int32_t index, int32_t flags);
    int32_t SetLineText(msginfoclass* message, int32_t flags);
    int32_t UpdateMessageLines(int32_t flags);
    int32_t AssignBookmarks();
    int32_t ColourMessageLines();
    int32_t ShowLinks(int32_t) { return 0; }
    // Puts the listed messages into the document's list view (resultsList), sorted by sortState.
    // Flag 1 first moves the lines with their bookmarks, flag 2 makes the list forget what it
    // shows. -1 without a list view or text model, 2 when it shows these results already, 1
    // without results (the list empties and the main window shows its hint), else 0.
    int32_t FillMessagesList(int32_t flags);
    // Flag 1: a click on the header of column `column` chooses the next sort state (-1 when no
    // column is given). The list view is then sorted by the state when it sorts at all.
    int32_t SortResults(int32_t column, int32_t flags);
    // Builds the message list and has the main window show it: the list when its sheet shows, each
    // results sheet's image from its counters, and with flag 16 (the messages sheet showing) the
    // result counts. 0; 3 without the application state or while the program closes; -1 without a
    // main window to show them in.
    int32_t ShowResults(int32_t flags);
    // Mode 1 forgets the results and empties every view that shows them; mode 2 with 16 then shows
    // them again where the messages list showed this document.
    int32_t ClearResults(int32_t mode);
    // The user's bookmarks (1 to 10) present on lines of the source: each item of the first menu
    // is checked, and each item of the second enabled, exactly when the bookmark number in its tag
    // is present. 0; -1 without a source.
    static int32_t UpdateBookmarkMenu(TCustomMemoSource* source, TMenuItem* toggleMenu, TMenuItem* goToMenu);
    // The document's lines into a job, each as the engine takes a line: a text that ends at its first
    // NUL. A document that holds one passes nothing (-1), rather than lines cut short; why says why,
    // in the words every tool's refusal of a NUL uses, and is empty when the lines can go. The lines
    // go as the file holds them (LinesGoAsUtf8). With withMark the file's UTF-8 byte-order mark goes
    // too, as the first bytes of the first line: a check then sees the bytes it sees over the file,
    // where a tool's output takes its mark from the document's form. The answer's bits: 1 the lines
    // went as UTF-8, 2 the mark went.
    int32_t PassLinesToJob(int32_t job, bool withMark = false);
    // The code page a job is told its lines are in, for text held in `form` (UTF-8 where they go
    // as UTF-8): the engine counts a value's characters in it, which the bytes alone do not tell.
    static uint32_t JobCodePage(const TFileEncoding& form, bool linesGoAsUtf8);
    std::string WhyLinesCannotGoToJob() const;
    int32_t MessageCount() const;
    msginfoclass* Message(int32_t i) const; // 0-based, or null
    int32_t Counter(int32_t slot) const;
    // The image of the results sheet whose four counters begin at firstErrors (CountListedErrors,
    // CountGroupAErrors, CountGroupBErrors): the first kind it holds, errors first, or
    // NothingToReportImage without any (or without results).
    int32_t SheetImage(int32_t firstErrors);
    bool MessagesUpToDate() const;
};

// The counted sort state of the messages list; compares two messages by it (<0, 0, >0).
int32_t CompareMessages(const msginfoclass* a, const msginfoclass* b, int32_t sortState);
// Next sort state after a click on a column header (0 kind, 1 line, 2 text).
int32_t NextSortState(int32_t state, int32_t column);
int32_t MessageKindFromName(const char* text);
int32_t CompareLineTexts(const char* a, const char* b, int32_t flags);

class tabinfoclass {
public:
    ~tabinfoclass();
    TTabControl* tabControl = nullptr;
    PointerArrayManager* documents = nullptr;
    int32_t further = 0;

    // The document at a tab index (-1: the selected tab), which takes that index as its tab
    // index; null when there is none.
    fileinfoclass* GetFileInfo(int32_t index);
    // The same through the record of tabs (tabinfoclass*) whose tab control is the given one.
    static fileinfoclass* GetFileInfoForTab(PointerArrayManager* tabs, TTabControl* control, int32_t index);
    // A document's tab caption: its name with the modified mark, in the system's letters where it is shown
    // (SystemText).
    static std::string TabCaption(fileinfoclass* document);
    // Adds the caption as a tab to every tab control bound to the document list: the new index
    // (the same in all), -4 when they disagree, -3 for a record without a tab control, -2 for a
    // missing argument, -1 when no record is bound to the list.
    static int32_t AddTabToTabControls(PointerArrayManager* tabs, const std::string& caption,
                                       PointerArrayManager* documents);
    // Sets that tab's caption, in every tab control bound to the list, to the document's name:
    // 0, -2 for bad arguments, -3 for a record without a tab control, -4 when no document is at
    // the index (1 with flag 1).
    static int32_t UpdateTabCaption(PointerArrayManager* tabs, int32_t index, PointerArrayManager* documents,
                                    int32_t flags);
    // With flag 1, UpdateTabCaption for the document's index in its document list (flag 2 passed
    // on as flag 1); 0, or -2 without the document or its list.
    static int32_t RefreshTab(PointerArrayManager* tabs, fileinfoclass* document, int32_t flags);
    // A document took the place of another at the index: with flag 1 it is first stored there
    // (at the end of the list, the list grows by it); every bound tab control whose selected tab is the index
    // then shows it, and with flag 4 its tab caption is refreshed. 0; -1 when it could not be stored, -2 for
    // bad arguments (an index past the list's end among them), -3 for a record without a tab control.
    static int32_t UpdateForFileInfoChange(PointerArrayManager* tabs, fileinfoclass* document, int32_t index,
                                           PointerArrayManager* documents, int32_t flags);
    // Removes the tab at the index from every tab control bound to the list (flag 1 first deletes
    // its document from the list). Each control keeps its selected tab, one lower when the removed
    // tab lay before it; a control whose selected tab was removed selects the tab that took its
    // place (or the last) and, unless flag 2, shows its document. The index; -2 for bad arguments,
    // -3 for a record without a tab control.
    static int32_t RemoveTab(PointerArrayManager* tabs, int32_t index, PointerArrayManager* documents,
                             int32_t flags);
    // Invalidates every tab control of the records, with its child windows.
    static void RedrawTabControls(PointerArrayManager* tabs);
};

// Temporary preview copies begin with this name.
constexpr const char* PreviewPrefix = "\\~zel_";

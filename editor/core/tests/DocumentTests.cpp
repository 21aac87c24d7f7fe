// Document records: names, kinds, saving, results read through a stand-in engine, and tool runs.
#include "CoreTestSupport.h"

#include "controls/textmodel/MemoSource.h"
#include "editor/core/EditorLink.h"
#include "framework/ui/Menus.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/FileInfo.h"
#include "editor/core/JobRunners.h"
#include "editor/core/MessageInfo.h"

#include "editor/core/PathHelpers.h"
#include "framework/core/FileName.h"
#include "framework/core/Streams.h"
#include "framework/core/tests/WriterCases.h"
#include "editor/core/ListView.h"
#include "framework/ui/ComCtrls.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// A stand-in engine: one results object whose messages and flags the test sets.
struct FakeResults {
    int32_t count = 0;
    std::vector<int32_t> kinds, lines, groupWords;
    std::vector<std::string> groupTexts;
    int32_t status3001 = 0; // bits of the computed status
    int32_t flags3000 = 0;
    std::vector<std::string> outputLines;
    int32_t runResult = 9;
    int32_t freed = 0;
};
FakeResults fake;
std::string kindNames[5] = {"", "Error", "Warning", "Comment", "Message"};
std::string scratch;

int32_t ZELAPI fNewHandle(int32_t) {
    return 5;
}
int32_t ZELAPI fFree(int32_t, int32_t) {
    ++fake.freed;
    return 0;
}
std::vector<int32_t> integersSet;
int32_t ZELAPI fSetInteger(int32_t, int32_t id, int32_t) {
    integersSet.push_back(id);
    return 0;
}
int32_t ZELAPI fSetInteger2(int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
int32_t ZELAPI fSetString(int32_t, int32_t, const char*) {
    return 0;
}
int32_t ZELAPI fSetFlag(int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
int32_t ZELAPI fGetFlag(int32_t, int32_t id, int32_t mask) {
    int32_t word = id == 3001 ? fake.status3001 : fake.flags3000;
    return (word & mask) ? 1 : 0;
}
int32_t ZELAPI fRun(HWND, int32_t, int32_t, int32_t) {
    return fake.runResult;
}

// An engine whose locks another program holds for a number of calls: each busy call asks a
// window to be painted again and may have the user press a key or click meanwhile.
struct BusyEngine {
    int32_t busyCalls = 0;
    int32_t calls = 0;
    std::vector<int32_t> waitLimits;
    HWND window = nullptr;
    int32_t escapeAtCall = -1;
    int32_t paints = 0;
    int32_t clicks = 0;
};
BusyEngine busy;

int32_t ZELAPI fBusyRun(HWND, int32_t, int32_t, int32_t waitLimit) {
    busy.waitLimits.push_back(waitLimit);
    if (++busy.calls > busy.busyCalls)
        return fake.runResult;
    InvalidateRect(busy.window, nullptr, FALSE);
    PostMessageA(busy.window, WM_LBUTTONDOWN, 0, 0);
    if (busy.calls == busy.escapeAtCall)
        PostMessageA(busy.window, WM_KEYDOWN, VK_ESCAPE, 0);
    return ZEL_RUN_BUSY;
}

LRESULT CALLBACK busyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        ++busy.paints;
        return 0;
    }
    if (message == WM_LBUTTONDOWN)
        ++busy.clicks;
    return DefWindowProcA(window, message, wParam, lParam);
}
int32_t ZELAPI fGetIntegerEZ(int32_t, int32_t id) {
    switch (id) {
    case ZELID_RESULT_RECORDS:
        return fake.count;
    case ZELID_RESULT_LINES1:
        return static_cast<int32_t>(fake.outputLines.size());
    default:
        return 0;
    }
}
int32_t ZELAPI fGetInteger2EZ(int32_t, int32_t id, int32_t i) {
    size_t k = static_cast<size_t>(i - 1);
    switch (id) {
    case 15000:
        return fake.kinds[k];
    case 15001:
        return fake.lines[k];
    case 15013:
        return fake.groupWords.empty() ? 0 : fake.groupWords[k];
    default:
        return 0;
    }
}
const char* ZELAPI fGetString2(int32_t, int32_t id, int32_t i) {
    if (id == ZELID_RESULT_LINE1)
        return fake.outputLines[static_cast<size_t>(i)].c_str();
    if (id == 12004)
        return fake.groupTexts.empty() ? "" : fake.groupTexts[static_cast<size_t>(i - 1)].c_str();
    scratch = "message " + std::to_string(i);
    return scratch.c_str();
}
const char* ZELAPI fGetString6(int32_t, int32_t kind) {
    return kindNames[kind >= 1 && kind <= 4 ? kind : 0].c_str();
}

int32_t ZELAPI fVersion(int32_t) {
    return 30000;
}

void installFakeEngine() {
    fake = FakeResults{};
    integersSet.clear();
    Engine.ZELGetInteger3EZ = fVersion;
    Engine.ZELGetNewHandle = fNewHandle;
    Engine.ZELFreeHandle = fFree;
    Engine.ZELSetInteger = fSetInteger;
    Engine.ZELSetInteger2 = fSetInteger2;
    Engine.ZELSetString = fSetString;
    Engine.ZELSetFlag = fSetFlag;
    Engine.ZELGetFlag = fGetFlag;
    Engine.ZELRunJob = fRun;
    Engine.ZELGetIntegerEZ = fGetIntegerEZ;
    Engine.ZELGetInteger2EZ = fGetInteger2EZ;
    Engine.ZELGetString2 = fGetString2;
    Engine.ZELGetString6 = fGetString6;
}

std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "line " + std::to_string(i) + "\r\n";
    return s;
}

} // namespace

class DocumentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        p = new prgclass;
        installFakeEngine();
    }
    void TearDown() override {
        CoreTest::TearDown();
        ClearEngineFunctions();
        BookmarkWarningShown = false;
    }
    fileinfoclass* newDocument() {
        auto* d = new fileinfoclass(nullptr, &p->vol->documents);
        p->vol->documents.append(d);
        return d;
    }
    // A document opened from a file written with the text.
    fileinfoclass* documentFromFile(const char* name, const char* text) {
        fileinfoclass* d = newDocument();
        const std::string path = WriteFile(name, text);
        EXPECT_EQ(d->LoadFromFile(path.c_str(), 1), 0);
        d->fileName = path.c_str();
        d->sourceType = 1;
        return d;
    }
};

TEST_F(DocumentTest, NewRecordNamesAndKinds) {
    fileinfoclass* d = newDocument();
    EXPECT_STREQ(d->GetName(2), "[Untitled]");
    EXPECT_EQ(d->kind, KindOther);
    EXPECT_EQ(d->resultsHandle, -1);
    EXPECT_STREQ(d->GetName(16), "[Untitled]");
    d->memoSource->InsertText("x");
    EXPECT_STREQ(d->GetName(16), "[Untitled]**");
    const std::string temp = std::string(p->vol->tempFolder.getString()) + "\\" +
                             std::to_string(reinterpret_cast<uintptr_t>(d)) + ".html";
    EXPECT_EQ(std::string(d->GetName(64)), temp);

    struct Case {
        const char* name;
        int32_t flags;
        int32_t kind;
    } cases[] = {{"a.HtMl", 0, KindHTML},        {"a.txt", 0, KindText},
                 {"a.css", 0, KindCSS},          {"a.pl", 0, KindPerl},
                 {"a.js", 0, KindJava},          {"a.hpp", 0, KindC},
                 {"a.vbs", 0, KindVBScript},     {"a.pas", 0, KindPascal},
                 {"a.sql", 0, KindSQL},          {"a.xyz", 0, KindOther},
                 {"README", 0, KindNoExtension}, {"C:\\dir.v2\\README", 0, KindNoExtension}};
    for (const Case& c : cases)
        EXPECT_EQ(fileinfoclass::GetFileKind(c.name, c.flags), c.kind) << c.name;
    p->config->noExtensionFileType = KindText;
    EXPECT_EQ(fileinfoclass::GetFileKind("README", 1), KindText);
    EXPECT_EQ(fileinfoclass::GetFileKind("README", 0), KindNoExtension);
    // An extension in two lists takes the first in the search order.
    p->config->textExtensions = "TXT,HTM";
    EXPECT_EQ(fileinfoclass::GetFileKind("a.htm", 0), KindHTML);
}

// The tab records bind tab controls to a document list: tabs come and are named in every bound
// control, and a tab index finds its document.
TEST_F(DocumentTest, TabRecordsAddNameAndFindTheirDocuments) {
    TTabControl left(nullptr), right(nullptr), other(nullptr);
    PointerArrayManager& tabs = p->vol->tabs;
    PointerArrayManager otherList;
    auto bind = [&](TTabControl* control, PointerArrayManager* list) {
        auto* record = new tabinfoclass;
        record->tabControl = control;
        record->documents = list;
        tabs.append(record);
        return record;
    };
    EXPECT_EQ(tabinfoclass::AddTabToTabControls(&tabs, "a", &p->vol->documents), -1) << "nothing bound";
    tabinfoclass* l = bind(&left, &p->vol->documents);
    bind(&right, &p->vol->documents);
    bind(&other, &otherList);
    EXPECT_EQ(tabinfoclass::AddTabToTabControls(nullptr, "a", &p->vol->documents), -2);
    fileinfoclass* first = newDocument();
    EXPECT_EQ(tabinfoclass::AddTabToTabControls(&tabs, "first", &p->vol->documents), 0);
    fileinfoclass* second = newDocument();
    EXPECT_EQ(tabinfoclass::AddTabToTabControls(&tabs, "second", &p->vol->documents), 1);
    EXPECT_EQ(right.Tabs(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(other.Tabs().empty());

    second->memoSource->InsertText("x");
    EXPECT_EQ(tabinfoclass::RefreshTab(&tabs, second, 1), 0);
    EXPECT_EQ(left.Tabs()[1], second->GetName(16 | 4));
    EXPECT_EQ(right.Tabs()[1], left.Tabs()[1]);
    EXPECT_EQ(tabinfoclass::UpdateTabCaption(&tabs, 5, &p->vol->documents, 0), -4);
    EXPECT_EQ(tabinfoclass::UpdateTabCaption(&tabs, 5, &p->vol->documents, 1), 1);
    EXPECT_EQ(tabinfoclass::UpdateTabCaption(&tabs, -1, &p->vol->documents, 0), -2);

    right.SetTabIndex(1);
    EXPECT_EQ(tabinfoclass::GetFileInfoForTab(&tabs, &right, -1), second);
    EXPECT_EQ(second->tabIndex, 1);
    EXPECT_EQ(l->GetFileInfo(0), first);
    EXPECT_EQ(l->GetFileInfo(7), nullptr);
    EXPECT_EQ(tabinfoclass::GetFileInfoForTab(&tabs, &other, 0), nullptr);
    tabinfoclass::RedrawTabControls(&tabs); // windowless controls: nothing to paint, nothing fails

    // The third column of a results row.
    TListView view(nullptr);
    view.SetColumns({{"Kind", 50}, {"Line", 50}, {"Text", 50}});
    view.Add({"Error", "3", "bad tag"}, nullptr);
    EXPECT_EQ(fileinfoclass::GetListItemSubText(&view, 0, 1), "bad tag");
    EXPECT_EQ(fileinfoclass::GetListItemSubText(&view, 0, 0), "");
    EXPECT_EQ(fileinfoclass::GetListItemSubText(&view, 1, 1), "");
    EXPECT_EQ(fileinfoclass::GetListItemSubText(nullptr, 0, 1), "");
    // The controls go before the records: the records must not reach them afterwards.
    for (int32_t i = 0; i < tabs.count(); ++i)
        static_cast<tabinfoclass*>(tabs.at(i))->tabControl = nullptr;
}

// A tab goes from every control bound to the list: each keeps its selected document, and one
// whose selected tab went shows the document that took its place (or the last). A record that
// replaces a document at its index shows in every control that has that tab selected.
TEST_F(DocumentTest, TabRecordsRemoveTabsAndShowAReplacedDocument) {
    TTabControl left(nullptr), right(nullptr);
    PointerArrayManager& tabs = p->vol->tabs;
    for (TTabControl* control : {&left, &right}) {
        auto* record = new tabinfoclass;
        record->tabControl = control;
        record->documents = &p->vol->documents;
        tabs.append(record);
    }
    std::vector<std::pair<TTabControl*, int32_t>> shown;
    EditorLink().ShowTab = [&](TTabControl* control, int32_t index) { shown.emplace_back(control, index); };
    const struct {
        int selectedLeft, selectedRight, removed;
        int32_t flags;
        int afterLeft, afterRight;
        std::vector<std::pair<TTabControl*, int32_t>> shows;
    } cases[] = {
        // The tab before the selection goes: the selection follows its document.
        {3, 1, 0, 1, 2, 0, {}},
        // The selected tab goes: the next one takes its place and shows.
        {1, 2, 1, 1, 1, 1, {{&left, 1}}},
        // The selected last tab goes: the one before it shows; flag 2 shows nothing.
        {3, 3, 3, 1, 2, 2, {{&left, 2}, {&right, 2}}},
        {3, 0, 3, 1 | 2, 2, 0, {}},
    };
    for (const auto& c : cases) {
        p->vol->documents.clear();
        std::vector<fileinfoclass*> docs;
        for (int i = 0; i < 4; ++i)
            docs.push_back(newDocument());
        const std::vector<std::string> names{"a", "b", "c", "d"};
        left.SetTabs(names);
        right.SetTabs(names);
        left.SetTabIndex(c.selectedLeft);
        right.SetTabIndex(c.selectedRight);
        shown.clear();
        fileinfoclass* keptLeft = docs[static_cast<size_t>(c.selectedLeft)];
        EXPECT_EQ(tabinfoclass::RemoveTab(&tabs, c.removed, &p->vol->documents, c.flags), c.removed);
        std::vector<std::string> rest = names;
        rest.erase(rest.begin() + c.removed);
        EXPECT_EQ(left.Tabs(), rest);
        EXPECT_EQ(right.Tabs(), rest);
        EXPECT_EQ(p->vol->documents.count(), 3);
        EXPECT_EQ(p->vol->documents.find(docs[static_cast<size_t>(c.removed)]), -1);
        EXPECT_EQ(left.TabIndex(), c.afterLeft) << c.removed;
        EXPECT_EQ(right.TabIndex(), c.afterRight) << c.removed;
        if (c.selectedLeft != c.removed) {
            EXPECT_EQ(p->vol->documents.at(left.TabIndex()), keptLeft);
        }
        EXPECT_EQ(shown, c.shows) << c.removed;
    }
    EXPECT_EQ(tabinfoclass::RemoveTab(&tabs, -1, &p->vol->documents, 1), -2);
    EXPECT_EQ(tabinfoclass::RemoveTab(nullptr, 0, &p->vol->documents, 1), -2);

    // A new record takes the place of the second document: the control showing that tab shows
    // it, the other does not; with flag 4 its caption is refreshed.
    left.SetTabIndex(1);
    right.SetTabIndex(0);
    shown.clear();
    fileinfoclass* fresh = new fileinfoclass(nullptr, &p->vol->documents);
    fresh->memoSource->InsertText("x");
    fileinfoclass* old = static_cast<fileinfoclass*>(p->vol->documents.at(1));
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(&tabs, fresh, 1, &p->vol->documents, 1 | 4), 0);
    delete old;
    EXPECT_EQ(p->vol->documents.at(1), fresh);
    EXPECT_EQ(fresh->tabIndex, 1);
    EXPECT_EQ(shown, (std::vector<std::pair<TTabControl*, int32_t>>{{&left, 1}}));
    EXPECT_EQ(left.Tabs()[1], fresh->GetName(16 | 4));
    EXPECT_EQ(right.Tabs()[1], left.Tabs()[1]);
    // At the end the list grows to take it; past the end it is refused.
    fileinfoclass* extra = new fileinfoclass(nullptr, &p->vol->documents);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(&tabs, extra, 4, &p->vol->documents, 1), -2);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(&tabs, extra, 3, &p->vol->documents, 1), 0);
    EXPECT_EQ(p->vol->documents.at(3), extra);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(&tabs, nullptr, 1, &p->vol->documents, 1), -2);
    auto* loose = new tabinfoclass;
    loose->documents = &p->vol->documents;
    tabs.append(loose);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(&tabs, fresh, 1, &p->vol->documents, 4), -3);
    EXPECT_EQ(tabinfoclass::RemoveTab(&tabs, 0, &p->vol->documents, 1), -3);
    EXPECT_EQ(p->vol->documents.at(3), extra) << "nothing removed on an error";
    for (int32_t i = 0; i < tabs.count(); ++i)
        static_cast<tabinfoclass*>(tabs.at(i))->tabControl = nullptr;
}

// "Use Tab Character" and "Smart Tab" reach the text model however often the options are applied
// (each open, save and options change applies them again); with both on, the tab character wins,
// since the text model keeps the two apart.
TEST_F(DocumentTest, TheTabOptionsHoldEveryTimeTheyAreApplied) {
    const struct {
        uint32_t flags;
        bool tabCharacters, smartTab;
    } cases[] = {{0, false, false},
                 {IfSmartTab, false, true},
                 {IfUseTabCharacter, true, false},
                 {IfSmartTab | IfUseTabCharacter, true, false}};
    const uint32_t fresh = interfaceclass().flags;
    for (const auto& c : cases) {
        p->iface->flags = (fresh & ~(IfSmartTab | IfUseTabCharacter)) | c.flags;
        fileinfoclass* d = newDocument();
        for (int applied = 1; applied <= 3; ++applied) {
            EXPECT_EQ(d->memoSource->HasOption(soUseTabCharacter), c.tabCharacters)
                << c.flags << " " << applied;
            EXPECT_EQ(d->memoSource->HasOption(soSmartTab), c.smartTab) << c.flags << " " << applied;
            d->UpdateSyntaxParser(0);
        }
    }
    p->iface->flags = fresh;
}

// The block check boxes of the options reach every document's text model: a moved caret keeps a
// marked block only with Persistent Blocks, and typing replaces it only with Overwrite Blocks.
TEST_F(DocumentTest, TheBlockOptionsFollowTheirCheckBoxes) {
    const struct {
        uint32_t flags2;
        bool persistent, overwrite;
    } cases[] = {{0, false, false},
                 {If2PersistentBlocks, true, false},
                 {If2OverwriteBlocks, false, true},
                 {If2PersistentBlocks | If2OverwriteBlocks, true, true}};
    for (const auto& c : cases) {
        p->iface->flags2 = c.flags2;
        // From the start, and again when the options are applied to the open documents.
        fileinfoclass* d = newDocument();
        EXPECT_EQ(d->memoSource->HasOption(soPersistentBlocks), c.persistent) << c.flags2;
        EXPECT_EQ(d->memoSource->HasOption(soOverwriteBlocks), c.overwrite) << c.flags2;
        p->iface->flags2 ^= If2PersistentBlocks | If2OverwriteBlocks;
        d->UpdateSyntaxParser(0);
        EXPECT_NE(d->memoSource->HasOption(soPersistentBlocks), c.persistent) << c.flags2;
        EXPECT_NE(d->memoSource->HasOption(soOverwriteBlocks), c.overwrite) << c.flags2;
    }
    // The settings of a fresh start: blocks are not kept, and typing replaces them.
    p->iface->flags2 = interfaceclass().flags2;
    fileinfoclass* d = newDocument();
    EXPECT_FALSE(d->memoSource->HasOption(soPersistentBlocks));
    EXPECT_TRUE(d->memoSource->HasOption(soOverwriteBlocks));
}

// A write that fails keeps the document modified, under its old name, and says why.
TEST_F(DocumentTest, FailedSaveAsKeepsNameAndModifiedState) {
    fileinfoclass* d = documentFromFile("page.html", "<p>old</p>\r\n");
    const std::string path = d->fileName.getString();
    d->memoSource->JumpTo(0, 0);
    d->memoSource->InsertText("new ");
    ASSERT_TRUE(d->memoSource->Modified());

    const std::string bad = Folder() + "\\no such folder\\page.html";
    EXPECT_EQ(d->SaveAs(bad.c_str()), -1);
    EXPECT_FALSE(d->lastError.empty());
    EXPECT_EQ(std::string(d->fileName.getString()), path);
    EXPECT_TRUE(d->memoSource->Modified());
    EXPECT_EQ(ReadFile(path), "<p>old</p>\r\n");

    const std::string other = Folder() + "\\other.html";
    ASSERT_EQ(d->SaveAs(other.c_str()), 0);
    EXPECT_EQ(std::string(d->fileName.getString()), other);
    EXPECT_FALSE(d->memoSource->Modified());
    EXPECT_EQ(ReadFile(other), "new <p>old</p>\r\n");
    EXPECT_EQ(d->CheckChangedOnDisk(0), 0);

    // The preview copy goes beside the document and goes with the record.
    ASSERT_EQ(d->SaveToFile(nullptr, 1), 0);
    const std::string preview = Folder() + "\\~zel_other.html";
    EXPECT_EQ(std::string(d->tempFile.getString()), preview);
    EXPECT_EQ(CanOpenFile(preview.c_str()), 1);
    DeleteFileA(other.c_str());
    EXPECT_EQ(d->CheckChangedOnDisk(1), 2);
    EXPECT_TRUE(d->memoSource->Modified());
    EXPECT_EQ(d->CheckChangedOnDisk(1), 2);
    p->vol->documents.clear(true);
    EXPECT_EQ(CanOpenFile(preview.c_str()), 0);
}

// A file of the user's that bears the preview copy's name is neither replaced by the copy nor
// deleted with the record: the copy takes the next free name, and only the copy goes.
TEST_F(DocumentTest, APreviewCopyLeavesAUsersFileOfItsNameAlone) {
    fileinfoclass* d = documentFromFile("mine.html", "<p>page</p>\r\n");
    const std::string users = WriteFile("~zel_mine.html", "the user's own notes\r\n");
    const std::string taken2 = WriteFile("~zel_2_mine.html", "more notes\r\n");

    ASSERT_EQ(d->SaveToFile(nullptr, 1), 0) << d->lastError;
    const std::string copy = Folder() + "\\~zel_3_mine.html";
    EXPECT_EQ(std::string(d->tempFile.getString()), copy);
    EXPECT_EQ(ReadFile(copy), "<p>page</p>\r\n");
    // A second copy replaces the program's own first one, under the same name.
    d->memoSource->JumpTo(0, 0);
    d->memoSource->InsertText("new ");
    ASSERT_EQ(d->SaveToFile(nullptr, 1), 0) << d->lastError;
    EXPECT_EQ(std::string(d->tempFile.getString()), copy);
    EXPECT_EQ(ReadFile(copy), "new <p>page</p>\r\n");

    p->vol->documents.clear(true);
    EXPECT_EQ(CanOpenFile(copy.c_str()), 0);
    EXPECT_EQ(ReadFile(users), "the user's own notes\r\n");
    EXPECT_EQ(ReadFile(taken2), "more notes\r\n");
}

// A preview copy under a name the caller chose goes through the one file writer (see
// WriterCases.h), and so does one under a name of its own: a write that fails leaves nothing.
TEST_F(DocumentTest, APreviewCopyIsWrittenThroughTheOneWriter) {
    fileinfoclass* d = documentFromFile("page.html", "<p>page</p>\r\n");
    CheckWriterCases({"a preview copy under a chosen name",
                      [&](const std::string& f) {
                          if (d->SaveToFile(f.c_str(), 1) != 0)
                              throw std::runtime_error(d->lastError);
                          return d->saveNote;
                      }},
                     Folder(), "preview.html");

    const std::string own = Folder() + "\\own";
    CreateDirectoryA(own.c_str(), nullptr);
    fileinfoclass* e = documentFromFile("own\\mine.html", "<p>mine</p>\r\n");
    const std::vector<std::string> names = WriterCaseNames(own);
    TSaveSeam seam;
    seam.BytesLeft = 4;
    {
        TSaveSeamScope useSeam(seam);
        EXPECT_EQ(e->SaveToFile(nullptr, 1), -1) << "a failed write answered as written";
    }
    EXPECT_NE(e->lastError.find("the disk is full"), std::string::npos) << e->lastError;
    EXPECT_EQ(WriterCaseNames(own), names) << "files left beside the document";
    ASSERT_EQ(e->SaveToFile(nullptr, 1), 0) << e->lastError;
    EXPECT_EQ(ReadFile(own + "\\~zel_mine.html"), "<p>mine</p>\r\n");
}

// A results sheet's picture is the gravest kind it holds (errors, then warnings, messages and
// comments), or that it has nothing to report.
TEST_F(DocumentTest, EachResultsSheetsPictureIsTheGravestKindItHolds) {
    fileinfoclass* d = newDocument();
    d->memoSource->Lines().SetText(lines(10));
    p->iface->flags2 &= ~(If2ListGroupedMessages | If2ListFlaggedMessages);
    struct Message {
        int32_t kind;
        const char* group;
        int32_t groupWord;
    };
    const struct {
        std::vector<Message> messages;
        int32_t listed, groupA, groupB;
    } cases[] = {
        {{}, 4, 4, 4},
        {{{3, "", 0}}, 3, 4, 4},
        {{{3, "", 0}, {4, "", 0}}, 2, 4, 4},
        {{{4, "", 0}, {2, "Tables", 0}, {3, "Tables", 0}}, 2, 1, 4},
        {{{3, "", 0}, {2, "Fonts", 1}, {1, "", 1}}, 0, 4, 0},
    };
    for (const auto& c : cases) {
        fake.count = static_cast<int32_t>(c.messages.size());
        fake.kinds.clear();
        fake.lines.clear();
        fake.groupTexts.clear();
        fake.groupWords.clear();
        for (const Message& m : c.messages) {
            fake.kinds.push_back(m.kind);
            fake.lines.push_back(1);
            fake.groupTexts.push_back(m.group);
            fake.groupWords.push_back(m.groupWord);
        }
        d->ClearResults(1 | 8);
        d->resultsHandle = 9;
        EXPECT_EQ(d->SheetImage(CountListedErrors), c.listed) << fake.count;
        EXPECT_EQ(d->SheetImage(CountGroupAErrors), c.groupA) << fake.count;
        EXPECT_EQ(d->SheetImage(CountGroupBErrors), c.groupB) << fake.count;
    }
    d->ClearResults(1 | 8);
    EXPECT_EQ(d->SheetImage(CountListedErrors), NothingToReportImage) << "without results";
}

TEST_F(DocumentTest, MessagesCountListAndBookmarkUpTo255) {
    fileinfoclass* d = newDocument();
    d->memoSource->Lines().SetText(lines(250));
    fake.count = 200;
    for (int i = 0; i < 200; ++i) {
        fake.kinds.push_back(i % 4 + 1);
        fake.lines.push_back(i + 1);
        fake.groupTexts.push_back(i == 0 ? "group one" : "");
        fake.groupWords.push_back(0);
    }
    std::vector<std::string> shown;
    EditorLink().ShowMessageBox = [&](const std::string&, const std::string& caption, int32_t) {
        shown.push_back(caption);
        return IDOK;
    };
    d->resultsHandle = 9;
    ASSERT_EQ(d->BuildMessageList(8), 0);
    EXPECT_EQ(d->BuildMessageList(8), 3);
    ASSERT_EQ(d->MessageCount(), 200);
    EXPECT_EQ(d->Message(0)->listed, 0); // grouped, not listed by default
    EXPECT_EQ(d->Message(1)->listed, 1);
    EXPECT_EQ(d->Message(2)->image, 3); // comment
    EXPECT_EQ(d->Message(3)->image, 2); // message
    EXPECT_EQ(d->Counter(CountListedErrors), 49);
    EXPECT_EQ(d->Counter(CountListedComments), 50);
    EXPECT_EQ(d->Counter(CountListedMessages), 50);
    EXPECT_EQ(d->Counter(CountGroupAErrors), 1);
    EXPECT_EQ(d->Message(155)->bookmark, 255);
    EXPECT_EQ(d->Message(156)->bookmark, -1);
    EXPECT_EQ(shown, std::vector<std::string>{"Orvalent: Maximum Number of Bookmarks Exceeded"});

    // The warning is shown once a run; the colours follow the option bits.
    EditorLink().errorLineStyle = 1;
    EditorLink().warningLineStyle = 2;
    d->ClearResults(1);
    EXPECT_EQ(fake.freed, 1);
    EXPECT_EQ(d->resultsHandle, -1);
    d->resultsHandle = 9;
    ASSERT_EQ(d->BuildMessageList(8), 0);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(d->memoSource->GetLineTextStyle(0), 1);
    EXPECT_EQ(d->memoSource->GetLineTextStyle(1), 2);
    EXPECT_EQ(d->memoSource->GetLineTextStyle(2), 0);
}

TEST_F(DocumentTest, SortStatesAndComparisons) {
    int32_t s = NextSortState(0, 1);
    EXPECT_EQ(s, 13);
    s = NextSortState(s, 1);
    EXPECT_EQ(s, 12);
    EXPECT_EQ(NextSortState(0, 0), 7);
    EXPECT_EQ(NextSortState(0, 5), 0);
    EXPECT_LT(CompareLineTexts("5", "", 1), 0);
    EXPECT_GT(CompareLineTexts("5", "", 0), 0);
    EXPECT_EQ(MessageKindFromName("warning"), 2);
}

// A tool run that the engine marks as failed changes nothing; one that succeeds leaves the
// document with the tool's text, modified, and the old record reachable in the undo list.
TEST_F(DocumentTest, ToolRunsTakeOutputOnlyFromASuccessfulRun) {
    fileinfoclass* d = newDocument();
    d->memoSource->Lines().SetText("<P>Old</P>");
    d->memoSource->SetModified(false);
    EditorLink().GetCurrentFileInfo = [&] { return static_cast<fileinfoclass*>(p->vol->documents.at(0)); };
    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    fake.outputLines = {"<p>old</p>"};

    fake.status3001 = 2;
    EXPECT_EQ(RunTool(1, ToolTakeOutput), -7);
    EXPECT_EQ(p->vol->documents.at(0), d);
    EXPECT_EQ(d->memoSource->Lines().GetText(), "<P>Old</P>");
    EXPECT_EQ(status.back(), "An error occurred while processing the tool job.");
    EXPECT_EQ(fake.freed, 2); // the job and the results

    fake.status3001 = 0;
    fake.freed = 0;
    // Tabs, blank lines and trailing blanks of the output are kept as the engine gives them.
    fake.outputLines = {"<p>\told</p>", "", "  x  "};
    EXPECT_EQ(RunTool(ToolLowercase, ToolTakeOutput), 0);
    auto* now = static_cast<fileinfoclass*>(p->vol->documents.at(0));
    ASSERT_NE(now, d);
    EXPECT_EQ(now->memoSource->Lines().GetText(), "<p>\told</p>\r\n\r\n  x  ");
    EXPECT_TRUE(now->memoSource->Modified());
    // One undo step gives the text before the tool back, as unchanged as it was.
    now->memoSource->Undo();
    EXPECT_EQ(now->memoSource->Lines().GetText(), "<P>Old</P>");
    EXPECT_FALSE(now->memoSource->Modified());
    now->memoSource->Redo();
    EXPECT_EQ(now->memoSource->Lines().GetText(), "<p>\told</p>\r\n\r\n  x  ");
    EXPECT_EQ(p->vol->undoFiles.at(now->undoSlot), d);
    EXPECT_EQ(status.back(), "Tool processing completed successfully.");
    EXPECT_EQ(fake.freed, 2);

    fake.runResult = -3;
    EXPECT_EQ(RunTool(1, ToolTakeOutput), -3);
    EXPECT_EQ(status.back(), "Processing not done.");
}

TEST_F(DocumentTest, RefusedValidationKeepsThePreviousResults) {
    fileinfoclass* d = newDocument();
    d->memoSource->Lines().SetText("<p>x</p>");
    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    ASSERT_EQ(RunValidationJob(d, -1, 0), 0);
    EXPECT_EQ(d->resultsHandle, 9);
    fake.runResult = -4;
    EXPECT_EQ(RunValidationJob(d, -1, 0), -3);
    EXPECT_EQ(d->resultsHandle, 9);
    EXPECT_EQ(status.back(), "Validation failed.");
    EXPECT_EQ(RunValidationJob(nullptr, -1, 0), -7);
}

// While another program holds the engine, the editor asks again in short waits: its windows are
// painted in between, clicks are set aside (no command may start under the waiting job), and Esc
// gives up without a box, the previous results kept.
TEST_F(DocumentTest, WaitingForTheEngineRepaintsAndEscGivesUp) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = busyWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZelBusyEngineTestWindow";
    RegisterClassA(&wc);
    fileinfoclass* d = newDocument();
    d->memoSource->Lines().SetText("<p>x</p>");
    std::vector<std::string> status;
    EditorLink().SetStatusText = [&](const std::string& s) { status.push_back(s); };
    Engine.ZELRunJob = fBusyRun;
    struct Case {
        const char* name;
        int32_t busyCalls, escapeAtCall;
        int32_t result, handle;
        const char* lastStatus;
    } cases[] = {
        {"the holder finishes", 3, -1, 0, 9, nullptr},
        {"the user gives up", 1000, 2, ValidationCancelled, 9, "Validation cancelled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busy = BusyEngine{};
        busy.busyCalls = c.busyCalls;
        busy.escapeAtCall = c.escapeAtCall;
        busy.window = CreateWindowA("ZelBusyEngineTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(busy.window, nullptr);
        UpdateWindow(busy.window);
        busy.paints = 0;
        status.clear();
        EXPECT_EQ(RunValidationJob(d, -1, 0), c.result);
        EXPECT_EQ(d->resultsHandle, c.handle);
        const int32_t waits = std::min(busy.calls, busy.busyCalls);
        EXPECT_GE(busy.paints, waits);
        EXPECT_EQ(busy.clicks, 0);
        EXPECT_TRUE(boxes.empty());
        ASSERT_GE(status.size(), 2u);
        EXPECT_EQ(status[1], "Waiting for another program to finish its validation... (Esc cancels)");
        if (c.lastStatus) {
            EXPECT_EQ(status.back(), c.lastStatus);
        }
        // Each call into the engine waits a short while only, never without limit.
        for (int32_t limit : busy.waitLimits)
            EXPECT_TRUE(limit > 0 && limit <= 1000) << limit;
        DestroyWindow(busy.window);
    }
}

// A file validated by name: its results are not kept, the file is remembered, and the mode value
// is never given to an engine of this version.
TEST_F(DocumentTest, FileValidationFreesItsResultsAndRemembersTheFile) {
    p->vol->fileToValidate = "C:\\site\\dropped.html";
    ASSERT_EQ(RunValidationJob(nullptr, 3, ValidateFile | ValidateQuiet), 0);
    EXPECT_EQ(fake.freed, 2); // the results at once, then the job
    EXPECT_STREQ(p->tools->lastValidateToolFilename.getString(), "C:\\site\\dropped.html");
    EXPECT_EQ(std::count(integersSet.begin(), integersSet.end(), ZELID_JOB_INTEGER), 0);
    EXPECT_EQ(std::count(integersSet.begin(), integersSet.end(), ZELID_JOB_TYPE), 1);
    p->tools->lastValidateToolFilename = "C:\\again.html";
    EXPECT_EQ(RevalidateLastDocument(), 0);
    EXPECT_STREQ(p->vol->fileToValidate.getString(), "C:\\again.html");

    // Nothing validated yet: F12 starts no job and names no empty file.
    p->tools->lastValidateToolFilename = "";
    p->vol->fileToValidate = "C:\\kept.html";
    integersSet.clear();
    fake.freed = 0;
    EXPECT_EQ(RevalidateLastDocument(), 0);
    EXPECT_TRUE(integersSet.empty());
    EXPECT_EQ(fake.freed, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(p->vol->fileToValidate.getString(), "C:\\kept.html");
}

// A page whose characters are not told by its bytes would be read by the engine byte by byte, the
// bytes of its characters taken for markup: a document held so, or a file that names such a
// character set (the drop window's validation), is refused with a box naming the set, and no job
// starts. Pages told by their bytes, GB18030's and EUC-JP's, and a page whose byte-order mark says
// UTF-8 whatever it names, are validated.
TEST_F(DocumentTest, ValidationRefusesAPageWhoseCharactersAreNotToldByItsBytes) {
    std::vector<std::string> told;
    EditorLink().ShowMessageBox = [&](const std::string& text, const std::string& caption, int32_t) {
        told.push_back(caption + "|" + text);
        return IDOK;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* refusedFor; // null: validated
    } pages[] = {
        {"jp.html", "<meta charset=\"ISO-2022-JP\">\r\n<p>\x1B$BF|K\\8l\x1B(B</p>", "iso-2022-jp"},
        {"hz.html", "<meta charset=hz-gb-2312>\n<p>~{HU1>So~}</p>", "hz-gb-2312"},
        {"utf7.htm", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-7\">+ZeVnLIqe-",
         "utf-7"},
        {"kr.html", "<meta charset=\"iso-2022-kr\">\x1B$)C\x0E\x31\x21\x0F", "iso-2022-kr"},
        {"gb.html", "<meta charset=\"gb18030\">\r\n<p>\xC8\xD5\x95\x32\x82\x36</p>", nullptr},
        {"eucjp.html", "<meta charset=\"euc-jp\">\r\n<p>\xC6\xFC\x8F\xB0\xA1</p>", nullptr},
        {"bom.html", "\xEF\xBB\xBF<meta charset=\"iso-2022-jp\">\r\n<p>x</p>", nullptr},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string path = WriteFile(page.name, page.bytes);
        TMemoryStream stream;
        stream.WriteString(page.bytes);
        stream.SetPosition(0);
        fileinfoclass* d = newDocument();
        d->memoSource->LoadFromStream(stream);
        for (const bool file : {true, false}) {
            SCOPED_TRACE(file ? "the file" : "the document");
            p->vol->fileToValidate = path.c_str();
            integersSet.clear();
            told.clear();
            const int32_t result =
                file ? RunValidationJob(nullptr, 0, ValidateFile) : RunValidationJob(d, -1, 0);
            if (!page.refusedFor) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(told.empty());
                continue;
            }
            EXPECT_EQ(result, ValidationRefused);
            EXPECT_EQ(std::count(integersSet.begin(), integersSet.end(), ZELID_JOB_TYPE), 0);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0],
                      std::string("Orvalent: Character Set Not Supported|Cannot validate ") +
                          ShownFileName(file ? path : std::string(d->GetName(14))) +
                          ": it is written in the character set " + page.refusedFor +
                          ", whose characters cannot be told apart by their bytes, so its markup cannot "
                          "be read. Nothing was checked.");
        }
    }
}

// --- the messages list ---------------------------------------------------------------------------

class MessagesListTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        doc = newDocument();
        doc->memoSource->Lines().SetText(lines(12));
        doc->resultsList = &list;
        // Kinds and lines of five messages; the fourth has a group text and stays out of the list,
        // the fifth has no line.
        fake.count = 5;
        fake.kinds = {2, 1, 4, 1, 3};
        fake.lines = {7, 3, 10, 2, 0};
        fake.groupTexts = {"", "", "", "Accessibility", ""};
        fake.groupWords = {0, 0, 0, 0, 0};
        EditorLink().ShowMessagesPanel = [this](bool validated) { panels.push_back(validated); };
        EditorLink().ClearMessageText = [this] { ++textCleared; };
        doc->resultsHandle = 9;
    }
    void TearDown() override {
        doc->ClearResults(1 | 8);
        DocumentTest::TearDown();
    }
    // The list's rows as "caption|line|text|image".
    std::vector<std::string> rows() const {
        std::vector<std::string> r;
        for (int i = 0; i < list.Count(); ++i)
            r.push_back(list.ItemText(i, 0) + "|" + list.ItemText(i, 1) + "|" + list.ItemText(i, 2) + "|" +
                        std::to_string(list.ItemImage(i)));
        return r;
    }
    std::vector<std::string> lineColumn() const {
        std::vector<std::string> r;
        for (int i = 0; i < list.Count(); ++i)
            r.push_back(list.ItemText(i, 1));
        return r;
    }
    TListView list{nullptr};
    fileinfoclass* doc = nullptr;
    std::vector<bool> panels;
    int textCleared = 0;
};

TEST_F(MessagesListTest, FillsTheListedMessagesOnceAndShowsTheHintWithoutResults) {
    ASSERT_EQ(doc->FillMessagesList(0), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Warning|7|message 1|1", "Error|3|message 2|0",
                                                "Message|10|message 3|2", "Comment||message 5|3"}));
    EXPECT_EQ(list.ItemData(1), doc->Message(1));
    EXPECT_EQ(panels, std::vector<bool>{true});
    // Shown already: nothing is refilled; flag 2 makes the list forget and fill again.
    EXPECT_EQ(doc->FillMessagesList(0), 2);
    EXPECT_EQ(doc->FillMessagesList(2), 0);
    EXPECT_EQ(list.Count(), 4);

    // The records go with the results, and the rows that pointed at them go too.
    doc->ClearResults(1 | 8);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(doc->FillMessagesList(0), 1);
    EXPECT_EQ(panels.back(), false);
    // Each of the three fills emptied the detail text: it showed a row that the fill took away.
    EXPECT_EQ(textCleared, 3);

    // The engine may hand out the freed handle number again: new results are listed anew.
    doc->resultsHandle = 9;
    fake.count = 1;
    EXPECT_EQ(doc->FillMessagesList(0), 0);
    EXPECT_EQ(rows(), std::vector<std::string>{"Warning|7|message 1|1"});

    TListView* none = nullptr;
    doc->resultsList = none;
    EXPECT_EQ(doc->FillMessagesList(0), -1);
    doc->resultsList = &list;
}

// Showing results builds the message list and hands it to the main window's views; clearing with
// mode 2 and 16 shows the emptied results again only where the list showed this document.
TEST_F(MessagesListTest, ShowResultsBuildsTheListAndClearingShowsItAgain) {
    EXPECT_EQ(doc->ShowResults(0), -1) << "no main window to show them in";
    std::vector<int32_t> shownWith;
    EditorLink().ShowResults = [&](fileinfoclass* d, int32_t flags) {
        EXPECT_EQ(d, doc);
        EXPECT_TRUE(d->MessagesUpToDate());
        shownWith.push_back(flags);
        d->FillMessagesList(0);
    };
    EXPECT_EQ(doc->ShowResults(16), 0);
    EXPECT_EQ(doc->MessageCount(), 5);
    EXPECT_EQ(list.Count(), 4);
    // Cleared where the list shows another document: not shown again.
    list.SetTag(0);
    EXPECT_EQ(doc->ClearResults(1 | 2 | 16), 0);
    EXPECT_EQ(shownWith, std::vector<int32_t>{16});
    doc->resultsHandle = 9;
    doc->ShowResults(0);
    ASSERT_EQ(list.Tag(), reinterpret_cast<intptr_t>(doc));
    const struct {
        int32_t mode;
        int32_t shown; // -1: not shown again
    } cases[] = {{1 | 2 | 16, 4}, {1 | 16, -1}, {1 | 2, -1}};
    for (const auto& c : cases) {
        doc->resultsHandle = 9;
        doc->FillMessagesList(2);
        shownWith.clear();
        EXPECT_EQ(doc->ClearResults(c.mode | 8), 0);
        EXPECT_EQ(shownWith, c.shown < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.shown}) << c.mode;
        EXPECT_EQ(doc->resultsHandle, -1);
    }
    p->vol->closing = 1;
    EXPECT_EQ(doc->ShowResults(0), 3);
    p->vol->closing = 0;
}

// The bookmark menus follow the user's bookmarks 1 to 10 on the text; the messages' own bookmarks
// (100 and up) and items without a bookmark tag stay unchecked and disabled.
TEST_F(MessagesListTest, BookmarkMenusFollowTheUsersBookmarks) {
    TMenuItem toggle(nullptr), goTo(nullptr);
    for (int tag : {1, 2, 10, 0}) {
        auto* t = new TMenuItem(nullptr);
        t->SetTag(tag);
        toggle.Add(t);
        auto* g = new TMenuItem(nullptr);
        g->SetTag(tag);
        g->SetEnabled(true);
        goTo.Add(g);
    }
    doc->BuildMessageList(8); // message bookmarks from 100
    doc->memoSource->JumpTo(0, 4);
    doc->memoSource->ToggleBookMark(2);
    doc->memoSource->JumpTo(0, 6);
    doc->memoSource->ToggleBookMark(10);
    EXPECT_EQ(fileinfoclass::UpdateBookmarkMenu(doc->memoSource, &toggle, &goTo), 0);
    const bool expected[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(toggle.Items(i)->Checked(), expected[i]) << i;
        EXPECT_EQ(goTo.Items(i)->Enabled(), expected[i]) << i;
    }
    // A bookmark taken away clears its items again.
    doc->memoSource->JumpTo(0, 6);
    doc->memoSource->ToggleBookMark(10);
    fileinfoclass::UpdateBookmarkMenu(doc->memoSource, &toggle, nullptr);
    EXPECT_FALSE(toggle.Items(2)->Checked());
    EXPECT_EQ(fileinfoclass::UpdateBookmarkMenu(nullptr, &toggle, &goTo), -1);
}

TEST_F(MessagesListTest, FillingFirstMovesLinesWithTheirBookmarks) {
    ASSERT_EQ(doc->FillMessagesList(0), 0);
    doc->memoSource->JumpTo(0, 0);
    doc->memoSource->InsertText("new\nnew\n");
    EXPECT_EQ(doc->FillMessagesList(3), 0);
    EXPECT_EQ(lineColumn(), (std::vector<std::string>{"9", "5", "12", ""}));
}

TEST_F(MessagesListTest, ColumnClicksSortAndToggleTheDirection) {
    ASSERT_EQ(doc->FillMessagesList(0), 0);
    struct Click {
        int column;
        std::vector<std::string> lines;
    };
    // A row without a line sorts as the largest line.
    const Click clicks[] = {
        {1, {"3", "7", "10", ""}}, {1, {"", "10", "7", "3"}},
        {0, {"3", "7", "10", ""}},                            // error, warning, message, comment
        {0, {"", "10", "7", "3"}}, {2, {"7", "3", "10", ""}}, // by text, ascending
        {7, {"7", "3", "10", ""}},                            // another column keeps the order
    };
    for (const Click& c : clicks) {
        EXPECT_EQ(doc->SortResults(c.column, 1), 0);
        EXPECT_EQ(lineColumn(), c.lines) << "column " << c.column << " state " << doc->sortState;
    }
    EXPECT_EQ(doc->SortResults(-1, 1), -1);

    // A refill keeps the chosen order.
    EXPECT_EQ(doc->SortResults(1, 1), 0);
    EXPECT_EQ(doc->FillMessagesList(2), 0);
    EXPECT_EQ(lineColumn(), (std::vector<std::string>{"3", "7", "10", ""}));
}

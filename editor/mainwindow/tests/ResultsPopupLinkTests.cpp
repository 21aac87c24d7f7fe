// The results pop-up on the Links sheet of a validated page: its link items, chosen with the keys
// in the real menu, open the linked file in a tab of its own or hand the link to the system's
// program for it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "ProgramWithEngineTest.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/EngineFunctionTable.h"
#include "editor/core/FileInfo.h"
#include "editor/core/ListView.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MySource.h"
#include "framework/core/Registry.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/PngWriter.h"
#include "framework/core/ShellExec.h"

namespace fs = std::filesystem;

namespace {

// What the open menu showed, and the keys that then choose in it.
struct TMenuVisit {
    std::vector<std::string> Items;
    std::vector<WORD> Keys;
    std::string Shot; // a file for the menu's picture, or empty
    int Ticks = 0;    // spent waiting for the picture
    bool Done = false;
};
TMenuVisit* Visit = nullptr;

BOOL CALLBACK FindMenuWindow(HWND Wnd, LPARAM Found) {
    char Class[16] = {};
    GetClassNameA(Wnd, Class, sizeof Class);
    if (std::string(Class) != "#32768" || !IsWindowVisible(Wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Wnd;
    return FALSE;
}

// Runs inside the menu's own loop: once the menu stands on the screen, it is read, pictured, and
// answered with the keys.
void CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD) {
    if (!Visit || Visit->Done)
        return;
    HWND Menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&Menu));
    if (!Menu)
        return;
    // The picture once the menu has drawn its captions: dark pixels on its light face.
    if (!Visit->Shot.empty()) {
        RECT R;
        GetWindowRect(Menu, &R);
        TBitmap Shot;
        Shot.SetSize(R.right - R.left, R.bottom - R.top);
        // From the menu's own window: what it drew there may not have reached the screen yet
        // while its loop runs.
        HDC Own = GetWindowDC(Menu);
        BitBlt(Shot.Canvas().Handle(), 0, 0, R.right - R.left, R.bottom - R.top, Own, 0, 0, SRCCOPY);
        ReleaseDC(Menu, Own);
        int Dark = 0;
        for (int Y = 0; Y < Shot.Height(); Y += 2)
            for (int X = 0; X < Shot.Width(); X += 2) {
                const COLORREF C = ColorToRGB(Shot.Canvas().Pixel(X, Y));
                Dark += GetRValue(C) + GetGValue(C) + GetBValue(C) < 200 ? 1 : 0;
            }
        if (Dark < 20 && ++Visit->Ticks < 200)
            return;
        SavePng(Shot, Visit->Shot);
    }
    auto M = reinterpret_cast<HMENU>(SendMessageA(Menu, MN_GETHMENU, 0, 0));
    for (int I = 0; I < GetMenuItemCount(M); ++I) {
        char Text[128] = {};
        if (GetMenuStringA(M, static_cast<UINT>(I), Text, sizeof Text, MF_BYPOSITION) > 0)
            Visit->Items.push_back(Text);
    }
    for (WORD Key : Visit->Keys) {
        PostMessageA(Menu, WM_KEYDOWN, Key, 1);
        PostMessageA(Menu, WM_KEYUP, Key, 0xC0000001);
    }
    Visit->Done = true;
}

class ResultsPopupLinks : public TProgramWithEngineTest {
protected:
    void SetUp() override {
        TProgramWithEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        Engine.ZELHTMLConfiguration(nullptr, p->vol->optionsHandle, 1);
        SavedShell = SetShellExecuteFunc([this](const std::string& Verb, const std::string& File,
                                                const std::string&, const std::string&, int) {
            Started.push_back(Verb + " " + File);
            return true;
        });
    }
    void TearDown() override {
        SetShellExecuteFunc(SavedShell);
        TProgramWithEngineTest::TearDown();
    }

    // The page opened and validated, and the Links sheet in front.
    void ValidatePage(const std::string& Path) {
        ASSERT_EQ(Form->AddNewFileTab(nullptr, Path.c_str(), 8), 0);
        Form->ValidateCurrentDocument(nullptr, 1, -1);
        fileinfoclass* Doc = Form->GetCurrentFileInfo();
        ASSERT_NE(Doc, nullptr);
        ASSERT_GE(Doc->resultsHandle, 0)
            << "the page was validated; the engine said: " << Program->EngineBoxes();
        Form->LinksSheet->SetTabVisible(true);
        Form->ResultsPageControl->SetActivePage(Form->LinksSheet);
        Form->ArrangePanels(0);
    }

    // The link as link checking lists it: its result, the link as written, the absolute address.
    void ShowLink(const std::string& Written, const std::string& Absolute) {
        Form->LinksListView->Clear();
        Form->LinksListView->Add({"OK", Written, Absolute}, nullptr);
        Form->LinksListView->SetSelected(0);
    }

    // Opens the pop-up as the context-menu key does over the list, answers it with Keys and
    // answers what it offered.
    std::vector<std::string> Choose(const std::vector<WORD>& Keys, const std::string& Shot = "") {
        TMenuVisit V;
        V.Keys = Keys;
        V.Shot = Shot;
        Visit = &V;
        UINT_PTR Timer = SetTimer(nullptr, 0, 30, MenuTick);
        RECT R;
        GetWindowRect(Form->LinksListView->Handle(), &R);
        PostMessageA(Form->LinksListView->Handle(), WM_CONTEXTMENU,
                     reinterpret_cast<WPARAM>(Form->LinksListView->Handle()),
                     MAKELPARAM((R.left + R.right) / 2, R.top + 30));
        HWND Menu = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                Menu = nullptr;
                EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&Menu));
                return V.Done && !Menu;
            },
            10000))
            << "the menu did not come and go";
        KillTimer(nullptr, Timer);
        Visit = nullptr;
        return V.Items;
    }

    std::vector<std::string> LinkItems(const std::vector<std::string>& Items) {
        std::vector<std::string> R;
        for (const std::string& I : Items)
            if (I.find("Link in") != std::string::npos)
                R.push_back(I);
        return R;
    }

    std::string CurrentFile() {
        fileinfoclass* Doc = Form->GetCurrentFileInfo();
        return Doc && Doc->fileName.getString() ? Doc->fileName.getString() : "";
    }

    TShellExecuteFunc SavedShell;
    std::vector<std::string> Started;
};

// A link of a documentation page with a fragment: the pop-up offers both items, each once however
// often it opens; the editor item opens the linked file (without the fragment) in a tab of its
// own, the browser item hands the file to the system's program.
TEST_F(ResultsPopupLinks, ALinkOfAValidatedPageOpensInTheEditorOrTheBrowser) {
    const std::string Index = "/usr/share/doc/sqlite3/index.html";
    const std::string Folder = Index.substr(0, Index.rfind('/') + 1);
    std::ifstream In(Index, std::ios::binary);
    if (!In)
        GTEST_SKIP() << "the sqlite3 documentation is not installed";
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // The page's first link to another of its pages, at a place inside it.
    std::smatch Link;
    ASSERT_TRUE(std::regex_search(Text, Link, std::regex("href=\"([a-z_0-9]+\\.html)#([a-z_0-9]+)\"")));
    std::string Page = "Z:" + Folder + "index.html";
    std::replace(Page.begin(), Page.end(), '/', '\\');
    const std::string Target = Link[1].str();
    const std::string Absolute = "Z:\\usr\\share\\doc\\sqlite3\\" + Target + "#" + Link[2].str();
    ValidatePage(Page);
    ShowLink(Target + "#" + Link[2].str(), Absolute);

    const std::vector<std::string> Offered = {"&Open Link in Editor", "Open Link in Browser"};
    EXPECT_EQ(LinkItems(Choose({VK_ESCAPE}, TestOutputFolder("results_popup") + "\\link_items.png")),
              Offered);
    EXPECT_EQ(LinkItems(Choose({VK_ESCAPE})), Offered) << "a second opening shows them once";
    EXPECT_EQ(CurrentFile(), Page) << "leaving the menu opens nothing";

    Choose({VK_DOWN, VK_RETURN});
    EXPECT_EQ(CurrentFile(), "Z:\\usr\\share\\doc\\sqlite3\\" + Target);
    EXPECT_GT(Form->ActiveEditorSource()->Lines().Count(), 10);
    EXPECT_TRUE(Started.empty());

    Form->CloseFileTab(Form->TabControl1, -1, 2);
    ASSERT_EQ(CurrentFile(), Page);
    ShowLink(Target + "#" + Link[2].str(), Absolute);
    Choose({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Started, (std::vector<std::string>{"open Z:\\usr\\share\\doc\\sqlite3\\" + Target}));
    EXPECT_EQ(CurrentFile(), Page);
    EXPECT_TRUE(Boxes.empty());
}

// Escapes in a link are decoded; a plus sign is a blank unless only the name with the plus sign
// exists. A web address goes to the browser as it is, and the editor says it cannot fetch it. A
// bracketed address offers nothing.
TEST_F(ResultsPopupLinks, DecodedNamesWebAddressesAndBracketedOnes) {
    const std::string Dir = OutputDir();
    const std::string Page = (fs::path(Dir) / "page.html").string();
    std::ofstream(Page, std::ios::binary) << "<html><head><title>t</title></head><body>"
                                             "<p><a href=\"a+b%20c.html\">x</a></p></body></html>\r\n";
    const std::string Linked = (fs::path(Dir) / "a+b c.html").string();
    std::ofstream(Linked, std::ios::binary) << "<p>linked</p>\r\n";
    ValidatePage(Page);

    ShowLink("a+b%20c.html", (fs::path(Dir) / "a+b%20c.html").string());
    Choose({VK_DOWN, VK_RETURN});
    EXPECT_EQ(CurrentFile(), Linked);
    Form->CloseFileTab(Form->TabControl1, -1, 2);

    const std::string Web = "https://www.sqlite.org/about.html#intro";
    ShowLink(Web, Web);
    Choose({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Started, (std::vector<std::string>{"open " + Web}));
    Choose({VK_DOWN, VK_RETURN});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Orvalent: Link Not Opened");
    EXPECT_NE(Boxes[0].Text.find(Web), std::string::npos);
    EXPECT_EQ(CurrentFile(), Page);

    ShowLink("mailto:someone", "[mailto:someone]");
    EXPECT_TRUE(LinkItems(Choose({VK_ESCAPE})).empty());
}

} // namespace

// The structure view beside the editor, on a page the real engine validated: a click on a row of
// the listing moves the editor to the element the row begins with; a row that begins with none
// leaves the editor where it is.
TEST_F(ResultsPopupLinks, AClickOnAStructureRowMovesTheEditorToItsElement) {
    const std::string Page = (fs::path(OutputDir()) / "rows.html").string();
    std::ofstream(Page, std::ios::binary)
        << "<html>\r\n<head><title>Rows</title></head>\r\n<body>\r\n"
           "<p>One</p>\r\n  <div><b>Two</b></div>\r\n</body>\r\n</html>\r\n";
    ValidatePage(Page);
    Form->ResourcePageControl->SetActivePage(Form->Structure2Sheet);
    Form->ShowStructure(Form->GetCurrentFileInfo());
    TCustomMemoSource* Listing = Form->StructureMemo2->GetSource();
    TCustomMemoSource* Editor = Form->ActiveEditorSource();
    ASSERT_TRUE(Listing && Editor);
    int32_t DivRow = -1, EmptyRow = -1;
    for (int32_t R = 0; R < Listing->GetStrCount(); ++R) {
        const std::string Row = Listing->Strings().Get(R);
        if (DivRow < 0 && Row.find("<div>") != std::string::npos)
            DivRow = R;
        if (EmptyRow < 0 && Row.find('<') == std::string::npos)
            EmptyRow = R;
    }
    ASSERT_GE(DivRow, 0) << Listing->Lines().GetText();
    // A click as the mouse gives it, on the row's first character.
    auto ClickRow = [&](int32_t Row) {
        Listing->JumpTo(0, Row);
        const POINT At = Form->StructureMemo2->TextToPixelPoint(POINT{0, Row});
        const LPARAM Where = MAKELPARAM(At.x + 2, At.y + 2);
        SendMessageA(Form->StructureMemo2->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Where);
        SendMessageA(Form->StructureMemo2->Handle(), WM_LBUTTONUP, 0, Where);
        PumpUntil([] { return false; }, 200);
    };
    Editor->JumpTo(0, 0);
    ClickRow(DivRow);
    EXPECT_EQ(Editor->GetCurLine(), 4) << "the <div> stands on line 5";
    EXPECT_EQ(Editor->GetCurChar(), 2) << "after two blanks";
    if (EmptyRow >= 0) {
        ClickRow(EmptyRow);
        EXPECT_EQ(Editor->GetCurLine(), 4);
    }
    EXPECT_TRUE(Boxes.empty());
}

// The program ends with the page validated and its structure listing showing: the window goes
// first, and the page's record, which frees its results after it, no longer reaches the window's
// messages list.
TEST_F(ResultsPopupLinks, ThePageOutlivesTheWindowWithItsResultsAndStructureShowing) {
    const std::string Page = (fs::path(OutputDir()) / "ending.html").string();
    std::ofstream(Page, std::ios::binary) << "<html>\r\n<body>\r\n<p>One</p>\r\n</body>\r\n</html>\r\n";
    ValidatePage(Page);
    Form->ResourcePageControl->SetActivePage(Form->Structure2Sheet);
    Form->ShowStructure(Form->GetCurrentFileInfo());
    fileinfoclass* Doc = Form->GetCurrentFileInfo();
    ASSERT_TRUE(Doc && Doc->resultsList);
    // As the program's end has it: the window goes, then the records.
    delete Program->Form;
    Program->Form = Form = nullptr;
    EXPECT_EQ(Doc->resultsList, nullptr);
    Program.reset();
}

// A walk through the menus of the real zel.exe on real pages, as a new user goes through them: after
// every command the page is saved with Ctrl+S and the saved bytes are compared with the page. The
// commands that do not mean to change the text leave every byte as it was; the tools that do change
// only what they are meant to.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "MainRoadFixture.h"
#include "framework/ui/tests/OtherProgramClipboard.h"

namespace {

using namespace MainRoadSupport;

// The real pages of the walk, of packages the tests are given, each with a word of it to find:
// French held as UTF-8 with a style sheet in the page; Japanese held as UTF-8; an XHTML page whose
// lines end with CR LF, with a style sheet and a script that compares with "<" and builds tags in
// its strings; and a long page of lines of thousands of characters with a style sheet.
struct TWalkPage {
    const char* Source;
    const char* Word;
};
const TWalkPage kPages[] = {
    {"Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html", "Debian"},
    {"Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html", "debian"},
    {"Z:\\usr\\share\\doc\\ocl-icd-libopencl1\\html\\libOpenCL.html", "OpenCL"},
    {"Z:\\usr\\share\\doc\\ninja-build\\manual.html", "ninja"},
};

// What each byte of a page is, as a browser reads it.
enum TByteKind : char { kText, kTag, kValue };

// Where tags stand in a page: a tag begins with "<" and a letter, "/", "!" or "?", a quote opens a
// value only after "=", and the contents of elements that hold text (script, style, title,
// textarea, ...) are no tags; plaintext holds all after it. Comments and declarations count as
// tags. A tag or comment that never ends (a quote never closed) is no tag: no one can tell where it
// would end, and all from its "<" on is text.
std::vector<TByteKind> ByteKinds(const std::string& Page) {
    std::vector<TByteKind> Kinds(Page.size(), kText);
    auto Lower = [&](size_t From, size_t N) {
        std::string S = Page.substr(From, N);
        for (char& C : S)
            C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        return S;
    };
    size_t I = 0;
    while (I < Page.size()) {
        const unsigned char Next = I + 1 < Page.size() ? static_cast<unsigned char>(Page[I + 1]) : 0;
        if (Page[I] != '<' || !(std::isalpha(Next) || Next == '/' || Next == '!' || Next == '?')) {
            ++I;
            continue;
        }
        const size_t Start = I;
        if (Page.compare(I, 4, "<!--") == 0) {
            const size_t End = Page.find("-->", I + 4);
            if (End == std::string::npos)
                break;
            I = End + 3;
            std::fill(Kinds.begin() + std::ptrdiff_t(Start), Kinds.begin() + std::ptrdiff_t(I), kValue);
            continue;
        }
        char Quote = 0;
        bool AfterEquals = false, Ended = false;
        for (; I < Page.size(); ++I) {
            const char C = Page[I];
            Kinds[I] = Quote ? kValue : kTag;
            if (Quote) {
                Quote = C == Quote ? 0 : Quote;
            } else if (C == '>') {
                ++I;
                Ended = true;
                break;
            } else if ((C == '"' || C == '\'') && (AfterEquals || Page[Start + 1] == '!')) {
                Quote = C;
                Kinds[I] = kValue;
            }
            if (!Quote && C != ' ' && C != '\t' && C != '\r' && C != '\n')
                AfterEquals = C == '=';
        }
        if (!Ended) {
            std::fill(Kinds.begin() + std::ptrdiff_t(Start), Kinds.end(), kText);
            break;
        }
        // The contents of an element that holds text run to its end tag.
        for (const std::string Name :
             {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "plaintext"}) {
            const std::string Tag = Lower(Start, I - Start);
            if (Tag.compare(0, Name.size() + 1, "<" + Name) == 0 && Tag.size() > Name.size() + 1 &&
                !std::isalnum(static_cast<unsigned char>(Tag[Name.size() + 1])) &&
                Tag.rfind("/>") != Tag.size() - 2) {
                const size_t Close =
                    Name == "plaintext" ? std::string::npos : Lower(I, Page.size() - I).find("</" + Name);
                I = Close == std::string::npos ? Page.size() : I + Close;
            }
        }
    }
    return Kinds;
}

class WalkRoad : public EditorRoad {
public:
    void SetUp() override {
        EditorRoad::SetUp();
        // The spell check needs its dictionaries beside the program.
        fs::create_directories(Program / "Dictionary");
        for (const auto& Entry : fs::directory_iterator(fs::path(OwnFolder()) / "Dictionary"))
            if (Entry.path().extension() == ".wdm")
                fs::copy_file(Entry.path(), Program / "Dictionary" / Entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
    }
    // Starts the program on a copy in Work of the real page Source; Page and Original are then the
    // copy and its bytes.
    bool OpenPage(const char* Source) {
        return OpenPage(Source, [](std::string&) { return true; });
    }
    // The same with the page's bytes changed by Change first (false: the page is not what the test
    // needs).
    bool OpenPage(const char* Source, const std::function<bool(std::string&)>& Change) {
        Original = ReadFile(Source);
        if (Original.empty()) {
            ADD_FAILURE() << Source << " is missing";
            return false;
        }
        if (!Change(Original)) {
            ADD_FAILURE() << Source << " is not the page the test knows";
            return false;
        }
        Page = Work / fs::path(Source).filename();
        if (StartEditing(Page, Original, true))
            return true;
        ADD_FAILURE() << "the program did not come up on " << Page << "\n" << Boxes();
        return false;
    }
    static FILETIME Written(const fs::path& File) {
        WIN32_FILE_ATTRIBUTE_DATA Data{};
        GetFileAttributesExW(File.wstring().c_str(), GetFileExInfoStandard, &Data);
        return Data.ftLastWriteTime;
    }
    // Saves with Ctrl+S and answers the bytes on disk once the file was written anew (the keys of
    // the command before reached the program before the save did) and holds Expected, or what it
    // holds after a wait. Without Expected, once the page reads unchanged.
    std::string SavedAgain(const fs::path& Page, const std::optional<std::string>& Expected = {}) {
        const FILETIME Before = Written(Page);
        InFront();
        OnTheScreen(Main);
        SendKeys({{'S', kmCtrl}});
        TProcessDriver::WaitUntil(
            [&] {
                const FILETIME Now = Written(Page);
                return CompareFileTime(&Now, &Before) != 0;
            },
            15000);
        if (Expected)
            TProcessDriver::WaitUntil([&] { return ReadFile(Page) == *Expected; }, 5000);
        else
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "UNCHANGED"; }, 10000);
        return ReadFile(Page);
    }
    // The display tells the program that a window came, went or took the keyboard in its own time,
    // and the program takes that news when it next waits for messages. A dialog closed before then
    // is gone when the news comes, and the news that the keyboard went to a window that is gone
    // takes the main window's activation away: a menu opened meanwhile closes. With the news of
    // the keyboard comes the state of its keys as the display knows them, which lifts a Ctrl that
    // was sent as input and is still down. So keys go to a window once the screen shows it
    // steadily and the program has gone idle since.
    void OnTheScreen(HWND Window) {
        int W, H;
        SteadyPixels(Window, W, H);
    }
    // Saves the page and expects the bytes it had: What did not change it.
    void ExpectUnchanged(const std::string& What) {
        const std::string Saved = SavedAgain(Page, Original);
        EXPECT_TRUE(Saved == Original) << What << ": " << Difference(Saved, Original);
    }
    // A dialog of this caption (or class) opened by Open, answered with the keys Answer, and gone.
    bool ThroughDialog(const std::string& Caption, const std::vector<TKeyStroke>& Open,
                       const std::function<void(HWND)>& Answer) {
        InFront();
        SendKeys(Open);
        HWND Dialog = Driver.WaitForTopWindow(
            [&](const std::string& C, const std::string& K) { return C == Caption || K == Caption; }, 20000);
        if (!Dialog) {
            ADD_FAILURE() << Caption << " did not come";
            return false;
        }
        if (!TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Dialog; }, 5000)) {
            ADD_FAILURE() << Caption
                          << " is not in front: " << TProcessDriver::Caption(GetForegroundWindow());
            return false;
        }
        OnTheScreen(Dialog);
        Answer(Dialog);
        if (TProcessDriver::WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 10000)) {
            Settle(Main);
            return true;
        }
        ADD_FAILURE() << Caption << " stayed; in front: " << TProcessDriver::Caption(GetForegroundWindow())
                      << "\n"
                      << Boxes();
        TProcessDriver::SendKey(Dialog, VK_ESCAPE);
        return false;
    }
    // A menu of the menu bar opened with Alt and its letter, and its item chosen by its letter; false
    // when the menu did not come or did not go.
    bool Menu(char Bar, char Item) {
        InFront();
        SendKeys({{static_cast<WORD>(Bar), kmAlt}});
        HWND Open = Driver.WaitForTopWindow(
            [](const std::string&, const std::string& K) { return K == "#32768"; }, 10000);
        if (!Open) {
            HWND Focus = FocusOf(Main);
            char Class[64] = {}, RootClass[64] = {};
            GetClassNameA(Focus, Class, sizeof Class);
            GetClassNameA(GetAncestor(Focus, GA_ROOT), RootClass, sizeof RootClass);
            ADD_FAILURE() << "Alt+" << Bar << " opened no menu; focus " << Focus << " " << Class
                          << " visible " << IsWindowVisible(Focus) << " in " << RootClass << " "
                          << TProcessDriver::Caption(GetAncestor(Focus, GA_ROOT)) << "; in front "
                          << TProcessDriver::Caption(GetForegroundWindow());
            Screenshot(GetDesktopWindow(), ShotFolder() / "walk_menu_open.png");
            return false;
        }
        SendKeys({{static_cast<WORD>(Item)}});
        if (TProcessDriver::WaitUntil([&] { return !IsWindow(Open) || !IsWindowVisible(Open); }, 10000))
            return true;
        ADD_FAILURE() << Item << " left the menu open";
        Screenshot(GetDesktopWindow(), ShotFolder() / "walk_menu_open.png");
        SendKeys({{VK_ESCAPE}, {VK_ESCAPE}});
        return false;
    }
    // A window of the program other than the main window has the keyboard.
    static bool Forward(HWND Window) {
        if (GetForegroundWindow() != Window)
            SetForegroundWindow(Window);
        return TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Window; }, 5000);
    }
    // The right button pressed and released at a point of the screen, through the input queue.
    static void RightClick(POINT At) {
        SetCursorPos(At.x, At.y);
        INPUT In[2]{};
        In[0].type = In[1].type = INPUT_MOUSE;
        In[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
        In[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
        SendInput(2, In, sizeof(INPUT));
    }
    static POINT Middle(HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }
    // A right click at At, and the keys Keys in the popup menu it opens, with Enter after them when
    // they chose an item without running it; false when no menu came or it stayed open. A letter
    // that several items share is not used: the arrows reach those.
    bool Popup(POINT At, const std::vector<TKeyStroke>& Keys, HWND Window = nullptr) {
        if (Window ? !Forward(Window) : !InFront())
            return false;
        OnTheScreen(Window ? Window : Main);
        RightClick(At);
        HWND Menu = Driver.WaitForTopWindow(
            [](const std::string&, const std::string& K) { return K == "#32768"; }, 10000);
        if (!Menu) {
            ADD_FAILURE() << "a right click at " << At.x << "," << At.y << " opened no menu; in front "
                          << TProcessDriver::Caption(GetForegroundWindow());
            return false;
        }
        SendKeys(Keys);
        auto Gone = [&] { return !IsWindow(Menu) || !IsWindowVisible(Menu); };
        // A letter that more than one item has chooses the item; Enter runs it.
        if (TProcessDriver::WaitUntil(Gone, 2000))
            return true;
        SendKeys({{VK_RETURN}});
        if (TProcessDriver::WaitUntil(Gone, 10000))
            return true;
        ADD_FAILURE() << "the menu stayed open";
        SendKeys({{VK_ESCAPE}, {VK_ESCAPE}, {VK_ESCAPE}});
        return false;
    }
    // The caret's line, as the status bar shows it.
    int CaretLine() { return std::atoi(Driver.StatusText(Status, 0).c_str()); }
    // A left click in the editor gives it the keys (Validate leaves them with the messages list).
    bool EditorHasTheKeys() {
        if (!InFront())
            return false;
        TProcessDriver::Click(Middle(Memo));
        return TProcessDriver::WaitUntil([&] { return FocusOf(Main) == Memo; }, 10000);
    }
    // The point of the editor a quarter of its height from its top.
    POINT UpperQuarter() {
        RECT R;
        GetWindowRect(Memo, &R);
        return POINT{(R.left + R.right) / 2, R.top + (R.bottom - R.top) / 4};
    }
    fs::path Page;        // the copy of the real page the program edits
    std::string Original; // its bytes
};

// One command of the walk: what the user does, and whether it went as far as it should.
struct TWalkStep {
    const char* What;
    std::function<bool(WalkRoad&)> Do;
};

bool Keys(const std::vector<TKeyStroke>& K) {
    return SendKeys(K);
}

// The commands that do not mean to change the text; each toggle runs twice, so the view ends as it
// began.
std::vector<TWalkStep> ViewingCommands(const std::string& Word) {
    auto Twice = [](std::vector<TKeyStroke> K) { return [K](WalkRoad&) { return Keys(K) && Keys(K); }; };
    auto MenuTwice = [](char Bar, char Item) {
        return [Bar, Item](WalkRoad& W) { return W.Menu(Bar, Item) && W.Menu(Bar, Item); };
    };
    return {
        {"View > Gutter", MenuTwice('V', 'G')},
        {"View > Line Numbers", MenuTwice('V', 'L')},
        {"View > Right Margin", MenuTwice('V', 'R')},
        {"View > Line Separators", MenuTwice('V', 'N')},
        {"View > Special Symbols", MenuTwice('V', 'C')},
        {"View > Speed Bar", MenuTwice('V', 'S')},
        {"View > Status Bar", MenuTwice('V', 'T')},
        {"View > Split View (F11)", Twice({{VK_F11}})},
        {"View > Full Screen (F10)", Twice({{VK_F10}})},
        {"View > Results Window (F9)", Twice({{VK_F9}})},
        {"View > Next Document (Ctrl+Tab)", Twice({{VK_TAB, kmCtrl}})},
        {"View > Refresh Resource Window (F5)", Twice({{VK_F5}})},
        {"View > View Validation Log", MenuTwice('V', 'V')},
        {"Options > Word Wrap, to the end and back",
         [](WalkRoad& W) {
             return W.Menu('O', 'W') && Keys({{VK_END, kmCtrl}, {VK_HOME, kmCtrl}}) && W.Menu('O', 'W');
         }},
        {"Options > Syntax Highlighting", MenuTwice('O', 'S')},
        {"Edit > Select All and Copy (Ctrl+A, Ctrl+C)",
         Twice({{'A', kmCtrl}, {'C', kmCtrl}, {VK_HOME, kmCtrl}})},
        {"Edit > Undo and Redo with nothing done", Twice({{'Z', kmCtrl}, {'Z', kmCtrl | kmShift}})},
        {"Search > Find (Ctrl+F), then Find Again (F3)",
         [Word](WalkRoad& W) {
             const std::wstring Typed(Word.begin(), Word.end());
             return W.ThroughDialog("Find Text", {{'F', kmCtrl}}, [&](HWND) {
                 SendUnicodeText(Typed) && Keys({{VK_RETURN}});
             }) && Keys({{VK_F3}, {VK_F3}});
         }},
        {"Search > Find of words the page lacks",
         [](WalkRoad& W) {
             return W.ThroughDialog("Find Text", {{'F', kmCtrl}},
                                    [](HWND) { SendUnicodeText(L"zqxwv nowhere") && Keys({{VK_RETURN}}); });
         }},
        {"Search > Go to Line (Ctrl+G)",
         [](WalkRoad& W) {
             return W.ThroughDialog("Go To Line", {{'G', kmCtrl}},
                                    [](HWND) { SendText("12") && Keys({{VK_RETURN}}); });
         }},
        {"Bookmark 1 set (Ctrl+K 1), the caret moved, and gone to (Ctrl+Q 1)",
         [](WalkRoad&) {
             return Keys(
                 {{'K', kmCtrl}, {'1'}, {VK_END, kmCtrl}, {'Q', kmCtrl}, {'1'}, {'K', kmCtrl}, {'1'}});
         }},
        {"Tools > Validate (F6), next and previous message (Alt+Down, Alt+Up)",
         [](WalkRoad&) {
             return Keys({{VK_F6}, {VK_DOWN, kmAlt}, {VK_DOWN, kmAlt}, {VK_UP, kmAlt}});
         }},
        {"Tools > Spell Check (F7), cancelled",
         [](WalkRoad& W) {
             return W.ThroughDialog("TSpellDialog", {{VK_F7}}, [](HWND) { Keys({{VK_ESCAPE}}); });
         }},
        {"Options > Editor Options (F4), OK",
         [](WalkRoad& W) {
             return W.ThroughDialog("ZEL Orvalent Integrated Editor Options", {{VK_F4}},
                                    [](HWND) { Keys({{VK_RETURN}}); });
         }},
        {"Options > Validator Engine Options (Ctrl+F4), cancelled",
         [](WalkRoad& W) {
             return W.ThroughDialog("TValOptionsForm", {{VK_F4, kmCtrl}}, [](HWND) { Keys({{VK_ESCAPE}}); });
         }},
        {"File > Reload, just after a dialog closed", [](WalkRoad& W) { return W.Menu('F', 'R'); }},
    };
}

// Every command of the walk on a real page: the page is saved after each, and what is saved is the
// page, byte for byte.
TEST_F(WalkRoad, CommandsThatDoNotMeanToChangeTheTextSaveThePageByteForByte) {
    for (const TWalkPage& P : kPages) {
        SCOPED_TRACE(P.Source);
        ASSERT_TRUE(OpenPage(P.Source));
        for (const TWalkStep& S : ViewingCommands(P.Word)) {
            SCOPED_TRACE(S.What);
            ASSERT_TRUE(InFront());
            OnTheScreen(Main);
            EXPECT_TRUE(S.Do(*this));
            ExpectUnchanged(S.What);
        }
        TProcessDriver::WaitUntil([&] { return PaintedAll(Main); }, 10000);
        Screenshot(Main, ShotFolder() / ("walk_" + Page.stem().string() + ".png"));
        Driver.Kill();
    }
}

// Where Got parts from what Original with the tool's rule gives, described; empty when nowhere. A
// case tool changes the case of letters in tags, outside their quoted values.
std::string CaseFault(const std::string& Got, const std::string& Original, bool Upper) {
    if (Got.size() != Original.size())
        return "the page went from " + std::to_string(Original.size()) + " to " + std::to_string(Got.size()) +
               " bytes: " + Difference(Got, Original);
    const std::vector<TByteKind> Kinds = ByteKinds(Original);
    for (size_t I = 0; I < Got.size(); ++I) {
        const unsigned char C = static_cast<unsigned char>(Original[I]);
        const char Cased = static_cast<char>(Upper ? std::toupper(C) : std::tolower(C));
        if (Got[I] != Original[I] && !(Kinds[I] == kTag && Got[I] == Cased))
            return std::string(Kinds[I] == kText  ? "text"
                               : Kinds[I] == kTag ? "a tag"
                                                  : "a value") +
                   " changed at byte " + std::to_string(I) + ": \"" + Got.substr(I > 20 ? I - 20 : 0, 60) +
                   "\" where the page has \"" + Original.substr(I > 20 ? I - 20 : 0, 60) + "\"";
    }
    return {};
}

// What stripping the tags of Original leaves: its text, script and style contents included. The
// tool keeps every line of the page, so the line ends inside a tag that runs over lines (the
// XHTML page's doctype) stay too.
std::string WithoutTags(const std::string& Original) {
    const std::vector<TByteKind> Kinds = ByteKinds(Original);
    std::string Text;
    for (size_t I = 0; I < Original.size(); ++I)
        if (Kinds[I] == kText || Original[I] == '\n' || Original[I] == '\r')
            Text += Original[I];
    return Text;
}

// apache2-doc's Japanese page given, after its body's start tag, an element of every kind that holds
// text, each with sample markup and quotes in it, and before its body's end tag a tag whose quote
// is never closed and lines after it.
bool WithRawTextAndAStrayQuote(std::string& Page) {
    const size_t Body = Page.find("<body id=\"manual-page\">");
    const size_t End = Page.find("</body>");
    if (Body == std::string::npos || End == std::string::npos)
        return false;
    std::string Raw;
    for (const char* E : {"title", "textarea", "xmp", "iframe", "noembed", "noframes", "script", "style"})
        Raw += std::string("<") + E + " Class=X><B>Keep</b> \"this <I> in " + E + " 'Here</" + E + ">\n";
    Page.insert(End, "<P Title=\"stray>Quoted Text <B>after</B> stray</P>\n<!-- A Comment -->\n"
                     "    <DIV>indented four</DIV>\nPlain Text\nMore Text\n");
    Page.insert(Body + std::strlen("<body id=\"manual-page\">"), Raw);
    return true;
}

// The tools that are meant to change the page: the tag-case tools change only the letters of tags
// (text outside tags, quoted values, comments and the contents of elements that hold text stay byte
// for byte, and so does all from a tag that never ends on), Lowercase on the page Uppercase made
// too; strip leaves the text, the contents of those elements and all from that tag on. Each Ctrl+Z
// takes one tool back: two give the page back after two tools.
TEST_F(WalkRoad, ToolsThatChangeTheTextChangeOnlyWhatTheyAreMeantTo) {
    std::vector<TWalkPage> Pages(std::begin(kPages), std::end(kPages));
    const char* const Made = "Z:\\usr\\share\\doc\\apache2-doc\\manual\\ja\\bind.html";
    Pages.push_back({Made, "Apache"});
    for (const TWalkPage& P : Pages) {
        SCOPED_TRACE(P.Source);
        ASSERT_TRUE(P.Source == Made ? OpenPage(P.Source, WithRawTextAndAStrayQuote) : OpenPage(P.Source));
        std::string Upper;
        struct TTool {
            const char* What;
            std::vector<TKeyStroke> Keys;
            std::function<std::string(const std::string&)> Fault;
            int Undos; // how many Ctrl+Z give the page back after it
        } Tools[] = {
            {"Tools > Quick Uppercase",
             {{'T', kmAlt}, {'U'}},
             [&](const std::string& Got) {
                 Upper = Got;
                 return CaseFault(Got, Original, true);
             },
             0},
            {"Tools > Quick Lowercase (Ctrl+F5) on the page in upper case",
             {{VK_F5, kmCtrl}},
             [&](const std::string& Got) { return CaseFault(Got, Upper, false); },
             2},
            {"Tools > Quick Strip HTML Tags (Ctrl+F7)",
             {{VK_F7, kmCtrl}},
             [&](const std::string& Got) {
                 const std::string Want = WithoutTags(Original);
                 return Got == Want ? std::string() : Difference(Got, Want);
             },
             1},
        };
        for (const TTool& T : Tools) {
            SCOPED_TRACE(T.What);
            ASSERT_TRUE(InFront());
            ASSERT_TRUE(SendKeys(T.Keys));
            ASSERT_TRUE(
                TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 30000))
                << Driver.StatusText(Status, 3) << Boxes();
            EXPECT_EQ(T.Fault(SavedAgain(Page)), "");
            // Each Ctrl+Z takes one tool back, also the one before the last: the page as the tool
            // before left it, then as it was.
            for (int U = T.Undos; U > 0; --U) {
                const std::string& Want = U == 1 ? Original : Upper;
                ASSERT_TRUE(SendKeys({{'Z', kmCtrl}}));
                const std::string Undone = SavedAgain(Page, Want);
                EXPECT_TRUE(Undone == Want) << "undo " << T.Undos - U + 1 << ": " << Difference(Undone, Want);
            }
        }
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
}

// Text with its letters in the case asked for, as the platform cases the characters of UTF-8.
std::string PlatformCased(const std::string& Text, bool Upper) {
    std::wstring Wide(Text.size(), L'\0');
    Wide.resize(size_t(
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Wide.data(), int(Wide.size()))));
    if (Upper)
        CharUpperBuffW(Wide.data(), DWORD(Wide.size()));
    else
        CharLowerBuffW(Wide.data(), DWORD(Wide.size()));
    std::string Cased(Text.size() * 3, '\0');
    Cased.resize(size_t(WideCharToMultiByte(CP_UTF8, 0, Wide.data(), int(Wide.size()), Cased.data(),
                                            int(Cased.size()), nullptr, nullptr)));
    return Cased;
}

// The editor's popup menu through a right click: Select All, Copy and Paste give the page back (Copy
// is offered at once after Select All), Validate fills the messages, the selection's Uppercase and
// Lowercase case the whole page as the platform cases its characters and Ctrl+Z takes each back, a
// bookmark toggled and gone to brings the caret back to its line, New and Close add a tab and take
// it away, the selection's spell check and the file commands' dialogs cancelled change nothing,
// Reload changes nothing, Save saves, and Close All asks about a typed change, saves it and closes
// the page. The page is saved after each.
TEST_F(WalkRoad, TheEditorsPopupMenuDoesWhatEachCommandSays) {
    for (const TWalkPage& P : kPages) {
        SCOPED_TRACE(P.Source);
        ASSERT_TRUE(OpenPage(P.Source));
        // Select All (no key of its own: the fourth item), Copy, then Paste over the whole page.
        ASSERT_TRUE(Popup(Middle(Memo), {{VK_DOWN, 0, 4}, {VK_RETURN}}));
        ASSERT_TRUE(Popup(Middle(Memo), {{VK_DOWN, 0, 2}, {VK_RETURN}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !OtherProgramReads().empty(); }, 10000));
        ASSERT_TRUE(Popup(Middle(Memo), {{'P'}}));
        ExpectUnchanged("Select All, Copy, Paste");
        // Validate.
        ASSERT_TRUE(Popup(Middle(Memo), {{'V'}}));
        EXPECT_NE(ChosenMessages(), nullptr) << Boxes();
        ExpectUnchanged("Validate");
        // The selection's case, on the whole page.
        for (const auto& [Key, Upper] :
             {std::pair<char, bool>{'U', true}, std::pair<char, bool>{'L', false}}) {
            ASSERT_TRUE(EditorHasTheKeys());
            ASSERT_TRUE(SendKeys({{'A', kmCtrl}}));
            ASSERT_TRUE(Popup(Middle(Memo), {{VK_UP, 0, 3}, {VK_RIGHT}, {static_cast<WORD>(Key)}}));
            const std::string Want = PlatformCased(Original, Upper);
            const std::string Saved = SavedAgain(Page, Want);
            EXPECT_TRUE(Saved == Want) << (Upper ? "Uppercase: " : "Lowercase: ") << Difference(Saved, Want);
            ASSERT_TRUE(SendKeys({{'Z', kmCtrl}}));
            ExpectUnchanged("Undo of the selection's case");
        }
        // Bookmark 1 toggled on the line clicked, the caret taken to the top, and the bookmark gone
        // to from a click on another line.
        {
            ASSERT_TRUE(EditorHasTheKeys());
            int Marked = 0;
            ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return (Marked = CaretLine()) > 1; }, 10000));
            ASSERT_TRUE(Popup(Middle(Memo), {{VK_UP, 0, 2}, {VK_RIGHT}, {'1'}}));
            ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}}));
            ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return CaretLine() == 1; }, 10000));
            ASSERT_TRUE(Popup(UpperQuarter(), {{VK_UP}, {VK_RIGHT}, {'1'}}));
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return CaretLine() == Marked; }, 10000))
                << "the caret is on line " << CaretLine() << ", the bookmark on " << Marked;
            ExpectUnchanged("Bookmark 1 toggled and gone to");
        }
        // New gives a tab of its own, and Close (the fifth item from the end) takes it away.
        {
            HWND Tabs = TProcessDriver::LargestChild(Main, "TTabControl");
            ASSERT_NE(Tabs, nullptr);
            const int Count = Driver.TabCount(Tabs);
            ASSERT_TRUE(Popup(Middle(Memo), {{'N'}}));
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == Count + 1; }, 10000));
            ASSERT_TRUE(Popup(Middle(Memo), {{VK_UP, 0, 5}, {VK_RETURN}}));
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.TabCount(Tabs) == Count; }, 10000));
            EXPECT_EQ(Driver.TabText(Tabs, Driver.TabSelected(Tabs)), Page.filename().string());
            ExpectUnchanged("New, then Close");
        }
        // The selection's spell check, cancelled.
        ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}, {VK_END, kmShift | kmCtrl}}));
        ASSERT_TRUE(Popup(Middle(Memo), {{VK_UP, 0, 3}, {VK_RIGHT}, {'P'}}));
        HWND Spelling = Driver.WaitForTopWindow(
            [](const std::string&, const std::string& K) { return K == "TSpellDialog"; }, 20000);
        if (Spelling) {
            OnTheScreen(Spelling);
            TProcessDriver::SendKey(Spelling, VK_ESCAPE);
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Spelling); }, 10000));
        }
        ExpectUnchanged("Spell Check of the selection, cancelled");
        // Open and Save As, cancelled.
        for (const auto& [Key, Caption] :
             {std::pair<char, const char*>{'O', "Select File or Files to Open"}, {'A', "Save As"}}) {
            ASSERT_TRUE(Popup(Middle(Memo), {{static_cast<WORD>(Key)}}));
            HWND Dialog = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string&) { return C == Caption; }, 20000);
            ASSERT_NE(Dialog, nullptr) << Caption;
            OnTheScreen(Dialog);
            TProcessDriver::SendKey(Dialog, VK_ESCAPE);
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Dialog); }, 10000))
                << Caption;
            ExpectUnchanged(Caption);
        }
        // Reload, and Save from the menu.
        ASSERT_TRUE(Popup(Middle(Memo), {{'R'}}));
        ExpectUnchanged("Reload");
        const FILETIME Before = Written(Page);
        ASSERT_TRUE(Popup(Middle(Memo), {{'S'}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] {
                const FILETIME Now = Written(Page);
                return CompareFileTime(&Now, &Before) != 0;
            },
            15000))
            << "Save wrote nothing";
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Original; }, 10000))
            << "Save: " << Difference(ReadFile(Page), Original);
        // Close All with a word typed at the top: the question is answered yes, so the page is saved
        // with the word and closed.
        ASSERT_TRUE(EditorHasTheKeys());
        ASSERT_TRUE(SendKeys({{VK_HOME, kmCtrl}}) && SendText("walk"));
        ASSERT_TRUE(
            TProcessDriver::WaitUntil([&] { return Driver.StatusText(Status, 2) == "CHANGED"; }, 10000));
        ASSERT_TRUE(Popup(Middle(Memo), {{'L'}}));
        const std::string Typed = "walk" + Original;
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Typed; }, 15000))
            << Difference(ReadFile(Page), Typed);
        EXPECT_TRUE(TProcessDriver::WaitUntil(
            [&] {
                return Driver.TabIndex(TProcessDriver::LargestChild(Main, "TTabControl"),
                                       Page.filename().string()) < 0;
            },
            10000))
            << "the page stayed open";
        Driver.Kill();
    }
}

// The right-click menus of the results pane and of the drop window, through real clicks: on the
// messages list Clear Results empties it, Validate fills it again and Refresh View keeps its rows;
// on the results tabs Hide Results Window hides the pane, which F9 brings back; on the drop window
// its options dialogs open and cancel, and Hide Window hides it. None of them changes a byte of the
// page.
TEST_F(WalkRoad, TheResultsAndDropWindowMenusDoWhatEachCommandSays) {
    for (const TWalkPage& P : kPages) {
        SCOPED_TRACE(P.Source);
        ASSERT_TRUE(OpenPage(P.Source));
        ASSERT_TRUE(SendKeys({{VK_F6}}));
        HWND List = ChosenMessages();
        ASSERT_NE(List, nullptr) << Boxes();
        const int Rows = Driver.ListCount(List);
        // The messages list's menu.
        ASSERT_TRUE(Popup(Middle(List), {{'C'}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListCount(List) == 0; }, 10000))
            << "Clear Results left " << Driver.ListCount(List) << " rows";
        ASSERT_TRUE(Popup(Middle(List), {{'V'}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return Driver.ListCount(List) == Rows; }, 30000))
            << "Validate gave " << Driver.ListCount(List) << " rows, F6 " << Rows;
        ASSERT_TRUE(Popup(Middle(List), {{'R'}}));
        ExpectUnchanged("the messages list's Clear Results, Validate and Refresh View");
        EXPECT_EQ(Driver.ListCount(List), Rows) << "Refresh View";
        // The drop window's menu: its two dialogs, cancelled, and Hide Window.
        ASSERT_TRUE(Menu('D', 'W'));
        HWND Drop = Driver.WaitForTopWindow(
            [](const std::string& C, const std::string&) { return C == "ZEL Orvalent Drag and Drop Window"; },
            10000);
        ASSERT_NE(Drop, nullptr);
        ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(Drop) != FALSE; }, 10000));
        for (const auto& [Key, Dialog] :
             {std::pair<char, const char*>{'D', "Drag and Drop Default Tool Select"},
              {'E', "TValOptionsForm"}}) {
            SCOPED_TRACE(Dialog);
            ASSERT_TRUE(Popup(Middle(Drop), {{static_cast<WORD>(Key)}}, Drop));
            HWND Shown = Driver.WaitForTopWindow(
                [&](const std::string& C, const std::string& K) { return C == Dialog || K == Dialog; },
                20000);
            ASSERT_NE(Shown, nullptr);
            OnTheScreen(Shown);
            TProcessDriver::SendKey(Shown, VK_ESCAPE);
            EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Shown); }, 10000));
        }
        ASSERT_TRUE(Popup(Middle(Drop), {{'H'}}, Drop));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(Drop); }, 10000))
            << "Hide Window left the drop window shown";
        ExpectUnchanged("the drop window's dialogs cancelled and Hide Window");
        // The results tabs' menu: Hide Results Window, its last item, and F9 to bring the pane back.
        HWND Pages = PagesHolding(Main, List);
        ASSERT_NE(Pages, nullptr);
        const RECT Tab = Driver.TabRect(Pages, 0);
        const POINT OnTab{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2};
        ASSERT_TRUE(Popup(OnTab, {{VK_UP}, {VK_RETURN}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindowVisible(List); }, 10000))
            << "Hide Results Window left the pane shown";
        ASSERT_TRUE(InFront() && SendKeys({{VK_F9}}));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return IsWindowVisible(List) != FALSE; }, 10000))
            << "F9 did not bring the pane back";
        ExpectUnchanged("the results tabs' Hide Results Window and F9");
        EXPECT_EQ(Boxes(), "");
        Driver.Kill();
    }
}

} // namespace

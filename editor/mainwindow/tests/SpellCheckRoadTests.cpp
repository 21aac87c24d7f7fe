// The spell check of the real zel.exe driven from outside, with the platform's own boxes: every
// answer of the spell dialog can be the last one of a check, and the end of the check shows its box
// once, after which the editor takes keys and saves again; dictionaries chosen in the dialog's
// Options while the check runs are the ones it goes on with.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "KeyInput.h"
#include "MainRoadFixture.h"
#include "spell/CustomDictionary.h"
#include "spell/tests/WordProcessorDictionaries.h"

namespace {

using namespace MainRoadSupport;

class SpellCheckRoad : public MainRoad {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        // The dictionaries the build compiled, where an installer puts them.
        const fs::path Dictionaries = fs::path(OwnFolder()) / "Dictionary";
        fs::create_directories(Program / "Dictionary");
        for (const auto& Entry : fs::directory_iterator(Dictionaries))
            if (Entry.path().extension() == ".wdm")
                fs::copy_file(Entry.path(), Program / "Dictionary" / Entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        // The checker's settings as on a first start (no remembered dialog place, no user words).
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kRegistryKey) + "\\Dictionary").c_str());
        // Past the welcome question of a first start, which the real box would ask.
        SetRegistryWord(kRegistryKey, "FirstTimeAfterInstall", 0);
        // The platform's own boxes: what goes wrong here lies between a real box and the dialog.
        SetEnvironmentVariableA("ZEL_MESSAGE_BOX_LOG", nullptr);
    }

    // A shown top-level window of the program of this class and caption, or null.
    HWND Shown(const char* Class, const char* Caption, DWORD Milliseconds) {
        return Driver.WaitForTopWindow(
            [&](const std::string& C, const std::string& K) { return K == Class && C == Caption; },
            Milliseconds);
    }
    // The enabled button of the dialog with this caption, or null.
    static HWND Button(HWND Dialog, const std::string& Caption) {
        for (HWND B : TProcessDriver::Children(Dialog, "TButton", true))
            if (TProcessDriver::Caption(B) == Caption && IsWindowEnabled(B))
                return B;
        return nullptr;
    }
    static void ClickOn(HWND W) {
        RECT R;
        GetWindowRect(W, &R);
        TProcessDriver::Click(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    }
    // The edit boxes of the dialog from the top: the word not found, then its replacement.
    static std::vector<HWND> Edits(HWND Dialog) {
        std::vector<HWND> E = TProcessDriver::Children(Dialog, "TEdit", true);
        std::sort(E.begin(), E.end(), [](HWND A, HWND B) {
            RECT RA, RB;
            GetWindowRect(A, &RA);
            GetWindowRect(B, &RB);
            return RA.top < RB.top;
        });
        return E;
    }
    // The program's shown windows, for a failure's message.
    std::string Windows() {
        std::string Out;
        Driver.WaitForTopWindow(
            [&](const std::string& C, const std::string& K) {
                Out += "[" + K + "] " + C + "\n";
                return false;
            },
            0);
        return Out;
    }
    // Starts the check of the page with F7; the spell dialog once it shows Word, or null.
    HWND CheckShowing(const TEditor& E, const std::string& Word) {
        SetForegroundWindow(E.Main);
        if (!TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == E.Main; }, 5000) ||
            !SendKeys({{VK_F7}}))
            return nullptr;
        HWND Dialog = Shown("TSpellDialog", "Spelling", 20000);
        return Dialog && Prompts(Dialog, Word) ? Dialog : nullptr;
    }
    // Whether the spell dialog comes to show Word as the word not found.
    static bool Prompts(HWND Dialog, const std::string& Word) {
        const std::vector<HWND> Fields = Edits(Dialog);
        return Fields.size() == 2 &&
               TProcessDriver::WaitUntil([&] { return TProcessDriver::Caption(Fields[0]) == Word; }, 10000);
    }
    // Clicks the dialog's enabled button of this caption; false when it is not offered. The spell
    // dialog disables its buttons while it is inactive, and the platform may move the activation
    // once more after a dialog above it closes: a click is made only once the dialog has been the
    // active window with the button enabled for a moment, as a user sees it before clicking.
    static bool Press(HWND Dialog, const std::string& Caption) {
        HWND B = nullptr;
        DWORD Since = 0;
        const bool Ready = TProcessDriver::WaitUntil(
            [&] {
                const bool Now = GetForegroundWindow() == Dialog && (B = Button(Dialog, Caption)) != nullptr;
                if (!Now)
                    Since = 0;
                else if (Since == 0)
                    Since = GetTickCount();
                return Now && GetTickCount() - Since >= 300;
            },
            5000);
        if (!Ready)
            return false;
        ClickOn(B);
        return true;
    }
    // The spelling options opened from the spell dialog, or null.
    HWND OpenOptions(HWND Dialog) {
        return Press(Dialog, "&Options...") ? Shown("TSpellCheckConfigDialog", "Spelling Options", 10000)
                                            : nullptr;
    }
    // Closes a dialog with its OK button; true once it is gone.
    static bool Confirm(HWND Dialog) {
        return Press(Dialog, "&OK") && TProcessDriver::WaitUntil([&] { return !IsWindow(Dialog); }, 10000);
    }
    // Waits for the end box with this text and closes it with Enter; false when it did not come.
    bool EndBoxSays(const std::string& Text) {
        HWND Box = Shown("#32770", "Spelling", 20000);
        if (!Box)
            return false;
        const std::string Said = TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF));
        TProcessDriver::SendKey(Box, VK_RETURN);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return EndBoxes() == 0; }, 10000));
        return Said == Text;
    }
    // Visible windows of the program of this class and caption.
    int Showing(const char* Class, const char* Caption) {
        int N = 0;
        Driver.WaitForTopWindow(
            [&](const std::string& C, const std::string& K) {
                N += K == Class && C == Caption;
                return false;
            },
            0);
        return N;
    }
    // Visible boxes of the program captioned as the checker's end box.
    int EndBoxes() { return Showing("#32770", "Spelling"); }
};

struct TLastAnswer {
    const char* Name;
    const char* Button;
    bool Replaces; // the word becomes the replacement the dialog offers
    bool Learns;   // the word goes into the user's dictionary
    const char* End;
};

// One misspelt word and one answer, which is then the last of the check.
const TLastAnswer kLastAnswers[] = {
    {"Change", "C&hange", true, false, "The spell check is complete."},
    {"ChangeAll", "&Change All", true, false, "The spell check is complete."},
    {"Add", "&Add", false, true, "The spell check is complete."},
    {"Ignore", "I&gnore", false, false, "The spell check is complete."},
    {"IgnoreAll", "&Ignore All", false, false, "The spell check is complete."},
    {"Cancel", "Cancel", false, false, "The spell check was cancelled."},
};

void PrintTo(const TLastAnswer& A, std::ostream* Out) {
    *Out << A.Name;
}

class SpellCheckEnd : public SpellCheckRoad, public ::testing::WithParamInterface<TLastAnswer> {};

TEST_P(SpellCheckEnd, ShowsItsBoxOnceAndClosingItReturnsToTheEditor) {
    const TLastAnswer& A = GetParam();
    const fs::path Page = Work / "teh.html";
    const TEditor E = OpenOn(Page, "<p>teh</p>");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    HWND Dialog = CheckShowing(E, "teh");
    ASSERT_NE(Dialog, nullptr) << "no spell dialog showing teh";
    const std::string Replacement = TProcessDriver::Caption(Edits(Dialog)[1]);
    if (A.Replaces) {
        ASSERT_FALSE(Replacement.empty()) << "no suggestion for teh";
    }
    ASSERT_TRUE(Press(Dialog, A.Button)) << A.Button << " is not offered";

    HWND Box = Shown("#32770", "Spelling", 20000);
    ASSERT_NE(Box, nullptr) << "no end box";
    EXPECT_EQ(TProcessDriver::Caption(GetDlgItem(Box, 0xFFFF)), A.End);
    EXPECT_FALSE(IsWindowVisible(Dialog)) << "the spell dialog stays over its end box";
    if (std::string(A.Name) == "Change") {
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Box); }, 5000);
        Screenshot(GetDesktopWindow(), ShotFolder() / "spell_check_end.png");
    }
    TProcessDriver::SendKey(Box, VK_RETURN);

    // Back in the editor: the box and the dialog are gone for good and the main window takes input.
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return !IsWindow(Dialog) && EndBoxes() == 0 && IsWindowEnabled(E.Main) &&
                   GetForegroundWindow() == E.Main;
        },
        10000))
        << EndBoxes() << " end boxes showing";
    ASSERT_EQ(EndBoxes(), 0);

    // A key typed at the end of the text goes in, and Ctrl+S saves the text as it now stands.
    ASSERT_TRUE(SendKeys({{VK_END, kmCtrl}}) && SendText("!") && SendKeys({{'S', kmCtrl}}));
    const std::string Expected = "<p>" + (A.Replaces ? Replacement : std::string("teh")) + "</p>!";
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == Expected; }, 10000))
        << ReadFile(Page);
    EXPECT_EQ(EndBoxes(), 0);

    // The word added lives on in the user's dictionary.
    std::string Words;
    for (const auto& Entry : fs::directory_iterator(Program / "Dictionary"))
        if (Entry.path().extension() == ".wdu")
            Words += ReadFile(Entry.path());
    EXPECT_EQ(Words.find("teh") != std::string::npos, A.Learns) << Words.size() << " bytes of user words";
}

INSTANTIATE_TEST_SUITE_P(EachLastAnswer, SpellCheckEnd, ::testing::ValuesIn(kLastAnswers),
                         [](const ::testing::TestParamInfo<TLastAnswer>& I) {
                             return std::string(I.param.Name);
                         });

// F7 reaching the main window while the check's dialog waits (another program's keys, a stray
// accelerator) starts no second check and stops none: the running dialog stays with its word and
// comes forward. Its Cancel then ends the one check with one box, and the program goes on taking
// keys, saves, and ends cleanly.
TEST_F(SpellCheckRoad, ASecondRequestWhileACheckRunsBringsItsDialogForward) {
    const fs::path Page = Work / "twice.html";
    const TEditor E = OpenOn(Page, "<p>teh</p>");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    HWND Dialog = CheckShowing(E, "teh");
    ASSERT_NE(Dialog, nullptr) << Windows();
    for (int Request = 0; Request < 2; ++Request) {
        TProcessDriver::PostKey(E.Memo, VK_F7);
        Settle(Dialog);
        ASSERT_TRUE(IsWindow(Dialog)) << Windows();
        EXPECT_EQ(Showing("TSpellDialog", "Spelling"), 1) << Windows();
        EXPECT_EQ(EndBoxes(), 0) << Windows();
        EXPECT_TRUE(Prompts(Dialog, "teh"));
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == Dialog; }, 5000));
    }
    ASSERT_TRUE(Press(Dialog, "Cancel"));
    EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] { return !IsWindow(Dialog) && IsWindowEnabled(E.Main) && GetForegroundWindow() == E.Main; },
        10000))
        << Windows();
    ASSERT_TRUE(SendKeys({{VK_END, kmCtrl}}) && SendText("!") && SendKeys({{'S', kmCtrl}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return ReadFile(Page) == "<p>teh</p>!"; }, 10000))
        << ReadFile(Page);
    EXPECT_TRUE(CloseProgram(E.Main)) << "the program did not end cleanly";
}

// Whether the user dictionary file holds the word (a missing file holds none, and is not made).
bool HasWord(const fs::path& File, const std::string& Word) {
    if (!fs::is_regular_file(File))
        return false;
    TCustomDictionary D;
    D.WriteFilename(File.string());
    return D.IgnoreExists(Word);
}

// The user dictionary made active in Options while the check waits at a word takes the word that
// Add gives next; the one active before gets nothing.
TEST_F(SpellCheckRoad, AddWritesToTheUserDictionaryChosenInOptionsDuringTheCheck) {
    const fs::path Other = Program / "Dictionary" / "other.wdu";
    {
        TCustomDictionary Empty;
        Empty.WriteFilename(Other.string());
        ASSERT_TRUE(Empty.SaveAs(Other.string()));
    }
    const TEditor E = OpenOn(Work / "word.html", "<p>Zorblatt</p>");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    HWND Dialog = CheckShowing(E, "Zorblatt");
    ASSERT_NE(Dialog, nullptr) << Windows();
    HWND Options = OpenOptions(Dialog);
    ASSERT_NE(Options, nullptr) << Windows();

    // The active user dictionary chosen in its list, opened by a click and walked with the arrow
    // keys; Enter closes the list and leaves the options open.
    const std::vector<HWND> Combos = TProcessDriver::Children(Options, "TComboBox", true);
    ASSERT_EQ(Combos.size(), 1u);
    const HWND Combo = Combos[0];
    const std::string Before = TProcessDriver::Caption(Combo);
    ASSERT_NE(Before, "other.wdu");
    auto Dropped = [&] { return SendMessageA(Combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    ClickOn(Combo);
    ASSERT_TRUE(TProcessDriver::WaitUntil(Dropped, 5000)) << "the list did not open";
    for (LRESULT I = 0, N = SendMessageA(Combo, CB_GETCOUNT, 0, 0);
         I < N && TProcessDriver::Caption(Combo) != "other.wdu"; ++I) {
        const LRESULT At = SendMessageA(Combo, CB_GETCURSEL, 0, 0);
        ASSERT_TRUE(SendKeys({{VK_DOWN}}));
        TProcessDriver::WaitUntil([&] { return SendMessageA(Combo, CB_GETCURSEL, 0, 0) != At; }, 5000);
    }
    ASSERT_EQ(TProcessDriver::Caption(Combo), "other.wdu") << "before: " << Before;
    ASSERT_TRUE(Dropped());
    ASSERT_TRUE(SendKeys({{VK_RETURN}}));
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !Dropped(); }, 5000));
    Settle(Options);
    ASSERT_TRUE(IsWindow(Options)) << "Enter in the open list closed the options";
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Options); }, 5000);
    Screenshot(Options, ShotFolder() / "spell_options_during_check.png");
    ASSERT_TRUE(Confirm(Options)) << Windows();

    ASSERT_TRUE(Prompts(Dialog, "Zorblatt"));
    ASSERT_TRUE(Press(Dialog, "&Add"));
    EXPECT_TRUE(EndBoxSays("The spell check is complete."));
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return HasWord(Other, "Zorblatt"); }, 10000));
    EXPECT_FALSE(HasWord(Program / "Dictionary" / Before, "Zorblatt"));
}

// The word processor's dictionary registered on the machine serves from the first start; switched
// off in the dictionaries dialog while the check runs, its words are unknown from the next word on.
TEST_F(SpellCheckRoad, TheWordProcessorsDictionaryServesUntilSwitchedOffDuringTheCheck) {
    if (TRegisteredWordDictionaries::RegisteredAlready())
        GTEST_SKIP() << "the word processor's own list of dictionaries is registered here";
    const fs::path List = Work / "custom.dic";
    WriteFile(List, TRegisteredWordDictionaries::Utf16List(L"Zorblatt\r\n"));
    TRegisteredWordDictionaries Registered({{"1", List.string()}});
    const TEditor E = OpenOn(Work / "words.html", "<p>Zorblatt teh Zorblatt</p>");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    HWND Dialog = CheckShowing(E, "teh");
    ASSERT_NE(Dialog, nullptr) << "the first word the check stops at is not teh\n" << Windows();

    HWND Options = OpenOptions(Dialog);
    ASSERT_NE(Options, nullptr) << Windows();
    ASSERT_TRUE(Press(Options, "&Dictionaries ..."));
    HWND Dictionaries = Shown("TCustomDictionariesDialog", "Dictionaries", 10000);
    ASSERT_NE(Dictionaries, nullptr) << Windows();
    const std::vector<HWND> Lists = TProcessDriver::Children(Dictionaries, "TSpellCheckList", true);
    ASSERT_EQ(Lists.size(), 1u);
    const HWND Rows = Lists[0];
    int Row = -1;
    for (int I = 0, N = Driver.ListCount(Rows); I < N && Row < 0; ++I)
        if (Driver.ListText(Rows, I, 0) == "custom.dic")
            Row = I;
    ASSERT_GE(Row, 0) << "the word processor's dictionary is not listed";
    auto Checked = [&] {
        return (SendMessageA(Rows, LVM_GETITEMSTATE, static_cast<WPARAM>(Row), LVIS_STATEIMAGEMASK) >> 12) ==
               2;
    };
    ASSERT_TRUE(Checked()) << "in use from the first start";
    // A click on the row's box, at the left end of the row.
    const RECT R = Driver.ListRowRect(Rows, Row);
    TProcessDriver::Click(POINT{R.left + GetSystemMetrics(SM_CXSMICON) / 2 + 2, (R.top + R.bottom) / 2});
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return !Checked(); }, 5000));
    TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Dictionaries); }, 5000);
    Screenshot(Dictionaries, ShotFolder() / "spell_dictionaries_during_check.png");
    ASSERT_TRUE(Confirm(Dictionaries));
    ASSERT_TRUE(Confirm(Options));

    // The dialog, active again, goes on from the caret, which may lie before the first word.
    std::string Word;
    ASSERT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            const std::vector<HWND> Fields = Edits(Dialog);
            Word = Fields.empty() ? std::string() : TProcessDriver::Caption(Fields[0]);
            return Word == "teh" || Word == "Zorblatt";
        },
        10000))
        << Word;
    if (Word == "teh") {
        ASSERT_TRUE(Press(Dialog, "I&gnore"));
        EXPECT_TRUE(Prompts(Dialog, "Zorblatt")) << "the switched-off dictionary still knows the word";
    }
    ASSERT_TRUE(Press(Dialog, "Cancel"));
    EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
}

// The dialogs of the spelling options have OK as their only button: Escape closes each of them as
// it closes other dialogs, and Enter closes the list of words added with Ignore All / Change All
// (after a Tab, wherever the focus goes), as OK does. The check goes on under them.
TEST_F(SpellCheckRoad, EscapeClosesTheOptionsDialogsAndEnterTheWordList) {
    const TEditor E = OpenOn(Work / "words.html", "<p>teh qwz</p>");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    HWND Dialog = CheckShowing(E, "teh");
    ASSERT_NE(Dialog, nullptr) << Windows();
    // A word ignored everywhere gives the list of such words a row in Dictionaries.
    ASSERT_TRUE(Press(Dialog, "&Ignore All"));
    ASSERT_TRUE(Prompts(Dialog, "qwz"));
    HWND Options = OpenOptions(Dialog);
    ASSERT_NE(Options, nullptr) << Windows();
    ASSERT_TRUE(Press(Options, "&Dictionaries ..."));
    HWND Dictionaries = Shown("TCustomDictionariesDialog", "Dictionaries", 10000);
    ASSERT_NE(Dictionaries, nullptr) << Windows();
    const std::vector<HWND> Lists = TProcessDriver::Children(Dictionaries, "TSpellCheckList", true);
    ASSERT_EQ(Lists.size(), 1u);
    int Row = -1;
    for (int I = 0, N = Driver.ListCount(Lists[0]); I < N && Row < 0; ++I)
        if (Driver.ListText(Lists[0], I, 0) == "(Ignore All / Change All)")
            Row = I;
    ASSERT_GE(Row, 0) << "the words of Ignore All are not listed";
    for (const WORD Key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(Key == VK_RETURN ? "Enter" : "Escape");
        // A click on the row's name, right of its box.
        const RECT R = Driver.ListRowRect(Lists[0], Row);
        TProcessDriver::Click(POINT{R.left + GetSystemMetrics(SM_CXSMICON) + 30, (R.top + R.bottom) / 2});
        ASSERT_TRUE(Press(Dictionaries, "&Edit"));
        HWND Words = Shown("TCustomDictionaryEditDialog", "Words added with Ignore All / Change All", 10000);
        ASSERT_NE(Words, nullptr) << Windows();
        if (Key == VK_RETURN) {
            TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Words); }, 5000);
            Screenshot(Words, ShotFolder() / "spell_words_of_ignore_all.png");
            TProcessDriver::SendKey(Words, VK_TAB);
        }
        TProcessDriver::SendKey(Words, Key);
        EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Words); }, 10000));
    }
    TProcessDriver::SendKey(Dictionaries, VK_ESCAPE);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Dictionaries); }, 10000));
    TProcessDriver::SendKey(Options, VK_ESCAPE);
    EXPECT_TRUE(TProcessDriver::WaitUntil([&] { return !IsWindow(Options); }, 10000));
    EXPECT_TRUE(Prompts(Dialog, "qwz"));
    ASSERT_TRUE(Press(Dialog, "Cancel"));
    EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
}

// On a first start (no place remembered) the spell dialog stands below the editor's text when the
// screen has room there, and wholly on the screen wherever it goes; the tool windows that open
// with the program stay whole above it. Each place is pictured.
TEST_F(SpellCheckRoad, TheDialogStandsBelowTheTextOrElsewhereOnTheScreen) {
    const struct {
        const char* Name;
        DWORD Flags; // the main window's layout word; 0x4000 maximised
        int Line;    // the line of the misspelt word, counted from 0
    } Cases[] = {
        {"near_the_top", 0x2FC2038Fu, 3},
        {"far_down", 0x2FC2038Fu, 60},
        {"maximised", 0x2FC2038Fu | 0x4000u, 20},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kRegistryKey) + "\\Dictionary").c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, LayoutKey().c_str());
        SetRegistryWord(LayoutKey(), "Flags40", C.Flags);
        std::string Text;
        for (int L = 0; L < 80; ++L)
            Text += L == C.Line ? "<p>the word teh here</p>\r\n" : "<p>the text of a line</p>\r\n";
        const TEditor E = OpenOn(Work / "page.html", Text);
        ASSERT_NE(E.Memo, nullptr) << Windows();
        // The colours the editor shows before the check; its selection's is not among them.
        std::set<uint32_t> Before;
        {
            int W = 0, H = 0;
            Settle(E.Memo);
            const std::vector<uint8_t> Pixels = ScreenPixels(E.Memo, W, H);
            for (size_t I = 0; I + 3 < Pixels.size(); I += 4)
                Before.insert(Pixels[I] | Pixels[I + 1] << 8 | Pixels[I + 2] << 16);
        }
        HWND Dialog = CheckShowing(E, "teh");
        ASSERT_NE(Dialog, nullptr) << "no spell dialog showing teh";
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Dialog); }, 5000);

        Screenshot(GetDesktopWindow(), ShotFolder() / ("spell_dialog_" + std::string(C.Name) + ".png"));
        // The word is selected: where the editor paints the one colour it did not show before,
        // outside the dialog.
        RECT Shown;
        GetWindowRect(Dialog, &Shown);
        RECT Word{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, MemoFrame;
        GetWindowRect(E.Memo, &MemoFrame);
        int W = 0, H = 0;
        const std::vector<uint8_t> Pixels = ScreenPixels(E.Memo, W, H);
        auto Colour = [&](int X, int Y) {
            const uint8_t* P = &Pixels[(static_cast<size_t>(Y) * W + X) * 4];
            return static_cast<uint32_t>(P[0] | P[1] << 8 | P[2] << 16);
        };
        auto Outside = [&](int X, int Y) {
            return !PtInRect(&Shown, POINT{MemoFrame.left + X, MemoFrame.top + Y});
        };
        std::map<uint32_t, int> New;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Outside(X, Y) && !Before.count(Colour(X, Y)))
                    ++New[Colour(X, Y)];
        const auto Selection = std::max_element(
            New.begin(), New.end(), [](const auto& A, const auto& B) { return A.second < B.second; });
        for (int Y = 0; Selection != New.end() && Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Outside(X, Y) && Colour(X, Y) == Selection->first) {
                    Word.left = std::min(Word.left, MemoFrame.left + X);
                    Word.top = std::min(Word.top, MemoFrame.top + Y);
                    Word.right = std::max(Word.right, MemoFrame.left + X + 1);
                    Word.bottom = std::max(Word.bottom, MemoFrame.top + Y + 1);
                }
        ASSERT_LT(Word.left, Word.right) << "the selected word is not in sight";
        RECT Memo, Screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        GetClientRect(E.Memo, &Memo);
        MapWindowPoints(E.Memo, nullptr, reinterpret_cast<POINT*>(&Memo), 2);
        const std::string Places =
            "word row " + std::to_string(Word.top) + ".." + std::to_string(Word.bottom) + " at x " +
            std::to_string(Word.left) + ", dialog " + std::to_string(Shown.left) + "," +
            std::to_string(Shown.top) + ".." + std::to_string(Shown.bottom) + ", editor " +
            std::to_string(Memo.top) + ".." + std::to_string(Memo.bottom);

        const int DialogHeight = Shown.bottom - Shown.top;
        if (Memo.bottom + DialogHeight <= Screen.bottom) {
            EXPECT_EQ(Shown.left, Memo.left) << Places;
            EXPECT_EQ(Shown.top, Memo.bottom) << Places;
        }
        EXPECT_TRUE(Shown.left >= Screen.left && Shown.top >= Screen.top && Shown.right <= Screen.right &&
                    Shown.bottom <= Screen.bottom)
            << Places;
        ASSERT_TRUE(Press(Dialog, "Cancel"));
        EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
        ASSERT_TRUE(CloseProgram(E.Main)) << Windows();
    }
}

// The place the spell dialog had when it last closed is where it opens again, but only where the
// whole dialog then stands on the screen: a damaged place (far beyond the screen's edge) counts as
// none, so the dialog stands where a first start puts it, and that place is the one stored.
TEST_F(SpellCheckRoad, AStoredPlaceOffTheScreenIsAsIfNoneWereStored) {
    char User[256] = {};
    DWORD Size = sizeof User;
    ASSERT_TRUE(GetUserNameA(User, &Size));
    const std::string Section = std::string(kRegistryKey) + "\\Dictionary\\" + User;
    auto Stored = [&](const char* Name) {
        char Value[64] = {};
        DWORD Bytes = sizeof Value;
        return RegGetValueA(HKEY_CURRENT_USER, Section.c_str(), Name, RRF_RT_REG_SZ, nullptr, Value,
                            &Bytes) == ERROR_SUCCESS
                   ? std::string(Value)
                   : std::string("(none)");
    };
    const fs::path Page = Work / "place.html";
    // A first check, so that the checker's settings are stored whole; the place it had is the
    // first start's.
    RECT First{};
    {
        const TEditor E = OpenOn(Page, "<p>teh</p>");
        ASSERT_NE(E.Memo, nullptr) << Windows();
        HWND Dialog = CheckShowing(E, "teh");
        ASSERT_NE(Dialog, nullptr) << Windows();
        GetWindowRect(Dialog, &First);
        ASSERT_TRUE(Press(Dialog, "Cancel"));
        EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
        ASSERT_TRUE(CloseProgram(E.Main)) << Windows();
    }
    ASSERT_EQ(Stored("_DialogX"), std::to_string(First.left));
    const struct {
        const char* Name;
        const char* X;
        const char* Y;
        bool Used;
    } Cases[] = {
        {"beyond_the_edges", "2147483647", "-99999999", false},
        {"half_off_the_screen", "-200", "10", false},
        {"on_the_screen", "40", "50", true},
    };
    const RECT Screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        SetRegistryString(Section.c_str(), "_DialogX", C.X);
        SetRegistryString(Section.c_str(), "_DialogY", C.Y);
        const TEditor E = OpenOn(Page, "<p>teh</p>");
        ASSERT_NE(E.Memo, nullptr) << Windows();
        HWND Dialog = CheckShowing(E, "teh");
        ASSERT_NE(Dialog, nullptr) << Windows();
        TProcessDriver::WaitUntil([&] { return TProcessDriver::NothingToPaint(Dialog); }, 5000);
        RECT Shown{};
        GetWindowRect(Dialog, &Shown);
        if (C.Used) {
            EXPECT_EQ(Shown.left, std::stoi(C.X));
            EXPECT_EQ(Shown.top, std::stoi(C.Y));
        } else {
            Screenshot(GetDesktopWindow(),
                       ShotFolder() / ("spell_dialog_stored_" + std::string(C.Name) + ".png"));
            EXPECT_EQ(Shown.left, First.left);
            EXPECT_EQ(Shown.top, First.top);
        }
        EXPECT_TRUE(Shown.left >= Screen.left && Shown.top >= Screen.top && Shown.right <= Screen.right &&
                    Shown.bottom <= Screen.bottom)
            << Shown.left << "," << Shown.top;
        ASSERT_TRUE(Press(Dialog, "Cancel"));
        EXPECT_TRUE(EndBoxSays("The spell check was cancelled."));
        ASSERT_TRUE(CloseProgram(E.Main)) << Windows();
        // The place stored is the one the dialog had, never the damaged one.
        EXPECT_EQ(Stored("_DialogX"), std::to_string(Shown.left));
        EXPECT_EQ(Stored("_DialogY"), std::to_string(Shown.top));
    }
}

// F7 on an empty page, where Spell Check is disabled, says on the status line why nothing happens.
TEST_F(SpellCheckRoad, F7OnAnEmptyPageSaysThereIsNothingToCheck) {
    const TEditor E = OpenOn(Work / "empty.html", "");
    ASSERT_NE(E.Memo, nullptr) << Windows();
    SetForegroundWindow(E.Main);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == E.Main; }, 5000));
    ASSERT_TRUE(SendKeys({{VK_F7}}));
    EXPECT_TRUE(TProcessDriver::WaitUntil(
        [&] {
            return Driver.StatusText(E.Status, 3) ==
                   "This document is empty. There is nothing to spell check.";
        },
        10000))
        << Driver.StatusText(E.Status, 3);
    EXPECT_EQ(Showing("TSpellDialog", "Spelling"), 0);
    ASSERT_TRUE(CloseProgram(E.Main)) << Windows();
}

} // namespace

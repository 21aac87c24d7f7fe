// The spell check of the real zel.exe driven from outside, with the platform's own boxes: every
// answer of the spell dialog can be the last one of a check, and the end of the check shows its box
// once, after which the editor takes keys and saves again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>

#include "KeyInput.h"
#include "MainRoadFixture.h"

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
    // Visible boxes of the program captioned as the checker's end box.
    int EndBoxes() {
        int N = 0;
        Driver.WaitForTopWindow(
            [&](const std::string& C, const std::string& K) {
                N += K == "#32770" && C == "Spelling";
                return false;
            },
            0);
        return N;
    }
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
    SetForegroundWindow(E.Main);
    ASSERT_TRUE(TProcessDriver::WaitUntil([&] { return GetForegroundWindow() == E.Main; }, 5000));
    ASSERT_TRUE(SendKeys({{VK_F7}}));

    HWND Dialog = Shown("TSpellDialog", "Spelling", 20000);
    ASSERT_NE(Dialog, nullptr) << "no spell dialog";
    const std::vector<HWND> Fields = Edits(Dialog);
    ASSERT_EQ(Fields.size(), 2u);
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return TProcessDriver::Caption(Fields[0]) == "teh"; }, 10000));
    const std::string Replacement = TProcessDriver::Caption(Fields[1]);
    if (A.Replaces) {
        ASSERT_FALSE(Replacement.empty()) << "no suggestion for teh";
    }
    HWND Answer = nullptr;
    ASSERT_TRUE(
        TProcessDriver::WaitUntil([&] { return (Answer = Button(Dialog, A.Button)) != nullptr; }, 5000))
        << A.Button << " is not offered";
    ClickOn(Answer);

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

} // namespace

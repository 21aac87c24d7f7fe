#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <new>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/core/Streams.h"
#include "framework/ui/Forms.h"
#include "spell/MemoParser.h"
#include "spell/SpellBase.h"
#include "spell/SpellUtils.h"
#include "spell/tests/SpellTestSupport.h"

namespace {

class MemoParserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 260);
        Memo = new THSMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    std::string Text() const { return Memo->GetLines()->GetText(); }
    // Caret moves are undo steps of their own; this takes back the next step that changes text.
    void UndoUntilTheTextChanges() {
        const std::string now = Text();
        while (Memo->GetSource()->UndoAvailable() && Text() == now)
            Memo->Undo();
    }
    // Undoes one step at a time until the text is Target or nothing is left to undo; the text
    // after each step.
    std::vector<std::string> UndoStepsUntil(const std::string& Target) {
        std::vector<std::string> texts;
        while (Text() != Target && Memo->GetSource()->UndoAvailable()) {
            Memo->Undo();
            texts.push_back(Text());
        }
        return texts;
    }

    std::unique_ptr<TForm> Form;
    THSMemo* Memo = nullptr;
};

// Counts the changes the checker makes through the adapter.
class TCountingMemoParser : public THSMemoParser {
public:
    explicit TCountingMemoParser(int& Count) : FCount(Count) {}
    void ReplaceWord(const std::string& Text, int State) override {
        ++FCount;
        THSMemoParser::ReplaceWord(Text, State);
    }

private:
    int& FCount;
};

// Each undo step after a check took back exactly one of its Changes, the last first (with group
// undo, runs of them may go together, as runs of one command do), and the steps ended at Before; a
// step that changed nothing would be an undo the user sees do nothing.
void ExpectOneStepAChange(const std::vector<std::string>& Steps, const std::string& Checked,
                          const std::string& Before, int Changes, bool Grouped = false) {
    if (Grouped)
        EXPECT_LE(static_cast<int>(Steps.size()), Changes);
    else
        EXPECT_EQ(static_cast<int>(Steps.size()), Changes);
    ASSERT_FALSE(Steps.empty());
    EXPECT_TRUE(Steps.back() == Before);
    for (size_t i = 0; i < Steps.size(); ++i)
        EXPECT_FALSE(Steps[i] == (i == 0 ? Checked : Steps[i - 1])) << "step " << i << " changed nothing";
}

} // namespace

TEST_F(MemoParserTest, SelectWordCoversTheCharactersBeforeThePosition) {
    Memo->GetLines()->SetText("zero\r\none\r\nabcdefghij");
    THSMemoParser p;
    p.Initialize(Memo);
    EXPECT_FALSE(p.MovePrevious());
    p.SetPosition(9, 2, ptCurrent);
    EXPECT_EQ(p.GetChar(), 'i');
    p.SelectWord(4);
    TCustomMemoSource* src = Memo->GetSource();
    EXPECT_EQ(src->BlockBegin().Char, 4);
    EXPECT_EQ(src->BlockEnd().Char, 8);
    EXPECT_EQ(src->BlockBegin().Line, 2);
    int x, y;
    p.GetPosition(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    // Line ends are seen as CR LF, then the next line's place 0.
    p.SetPosition(4, 0, ptCurrent);
    EXPECT_EQ(p.GetChar(), 'o');
    EXPECT_TRUE(p.MoveNext());
    EXPECT_EQ(p.GetChar(), '\r');
    EXPECT_TRUE(p.MoveNext());
    EXPECT_EQ(p.GetChar(), '\n');
    EXPECT_TRUE(p.MoveNext());
    EXPECT_EQ(p.GetChar(), 0);
    EXPECT_TRUE(p.MoveNext());
    EXPECT_EQ(p.GetChar(), 'o');
}

namespace {

std::string WithoutLineEndBlanks(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t eol = text.find("\r\n", at);
        std::string line = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
        line.erase(line.find_last_not_of(" \t") + 1);
        out += line;
        if (eol == std::string::npos)
            break;
        out += "\r\n";
        at = eol + 2;
    }
    return out;
}

} // namespace

TEST_F(MemoParserTest, EachChangeOfACheckIsOneUndoStep) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    // Trailing blanks and a tab: the caret moves of the check may drop blanks, and undo must bring
    // every byte back.
    const std::string original = "A tset line  \r\n\twith the the double\r\n"
                                 "and a chekcer, wrnog and chekcer, then a mistaek.\t\r\nlast line";
    const std::string corrected = "A test line\r\n\twith the double\r\n"
                                  "and a checker, wrnog and checker, then a mistake.\r\nlast line";
    struct Case {
        const char* name;
        bool groupUndo;
        bool typedBefore; // an edit of the user's own just before the check must stay its own step
    } cases[] = {
        {"grouped", true, false},
        {"ungrouped", false, false},
        {"grouped after typing", true, true},
        {"ungrouped after typing", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomMemoSource* src = Memo->GetSource();
        TStringsOptions o = (src->Options() | soUseTabCharacter) & ~TStringsOptions(soGroupUndo);
        src->SetOptions(c.groupUndo ? (o | soGroupUndo) : o);
        src->KeepTrailingBlanks = true;
        Memo->GetLines()->SetText(original);
        ASSERT_EQ(Text(), original);
        // Leaving a line now drops its trailing blanks, as an undoable edit.
        src->KeepTrailingBlanks = false;
        src->ClearUndoBuffer();
        if (c.typedBefore) {
            src->JumpTo(0, 3);
            src->InsertString("the ");
            src->JumpTo(0, 0);
        }
        const std::string before = Text();

        TempFolder tmp;
        TOrthosSpell3Base spell(nullptr);
        UseDictionaries(spell, BuildDictionaryFolder(), tmp);
        std::deque<std::function<void()>> answers = {
            [&] { spell.Check_Change("test"); }, [&] { spell.Check_RepeatDelete(); },
            [&] { spell.Check_ChangeAll("checker"); }, // the second one is changed without a prompt
            [&] { spell.Check_Change("wrong"); },
            // Taken back inside the check: the automatic change and the decision before it.
            [&] { spell.Check_Undo(); }, [&] { spell.Check_Ignore(); },
            [&] { spell.Check_Change("mistake"); }};
        std::vector<std::string> prompted;
        spell.OnPromptWord = [&](TObject*, const std::string& word, bool) {
            prompted.push_back(word);
            if (answers.empty()) {
                spell.Check_Cancel();
                return;
            }
            auto a = answers.front();
            answers.pop_front();
            a();
        };
        int changes = 0;
        auto* parser = new TCountingMemoParser(changes);
        parser->Initialize(Memo);
        spell.CheckParser(parser, ctAll);
        EXPECT_EQ(prompted, (std::vector<std::string>{"tset", "the the", "chekcer", "wrnog", "mistaek",
                                                      "wrnog", "mistaek"}));
        const std::string checked = Text();
        EXPECT_EQ(WithoutLineEndBlanks(checked),
                  c.typedBefore ? ReplaceString("last line", "the last line", corrected) : corrected);

        ASSERT_TRUE(src->UndoAvailable());
        ExpectOneStepAChange(UndoStepsUntil(before), checked, before, changes, c.groupUndo);
        EXPECT_EQ(Text(), before);
        for (int i = 0; i < changes; ++i)
            Memo->Redo();
        EXPECT_EQ(Text(), checked);
        UndoStepsUntil(before);
        EXPECT_EQ(Text(), before);
        // The check left no block open: a later edit is undone on its own.
        src->JumpTo(0, 0);
        src->InsertString("X");
        UndoUntilTheTextChanges();
        EXPECT_EQ(Text(), before);
        // And everything before the check is still there to undo.
        while (src->UndoAvailable())
            Memo->Undo();
        EXPECT_EQ(Text(), original);
    }
}

TEST_F(MemoParserTest, EveryChangeOnARealPageIsOneUndoStep) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    const std::vector<uint8_t> bytes = ReadBytes("Z:\\usr\\share\\doc\\sqlite3\\about.html");
    if (bytes.empty())
        GTEST_SKIP() << "sqlite3-doc is not installed";
    TCustomMemoSource* src = Memo->GetSource();
    // As the editor keeps its pages: every step its own, none grouped with the next.
    src->SetOptions((src->Options() | soUseTabCharacter) & ~TStringsOptions(soGroupUndo));
    src->KeepTrailingBlanks = true;
    Memo->GetLines()->SetText(std::string(bytes.begin(), bytes.end()));
    src->KeepTrailingBlanks = false;
    src->ClearUndoBuffer();
    const std::string before = Text();

    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    UseDictionaries(spell, BuildDictionaryFolder(), tmp);
    spell.RecheckReplacedWords = false;
    int prompts = 0;
    spell.OnPromptWord = [&](TObject*, const std::string& word, bool repeated) {
        const int n = prompts++;
        if (n >= 60)
            spell.Check_Cancel();
        else if (repeated)
            spell.Check_RepeatDelete();
        else if (n % 3 == 0)
            spell.Check_Change("W" + word);
        else if (n % 3 == 1)
            spell.Check_ChangeAll("zz");
        else
            spell.Check_Ignore();
    };
    int changes = 0;
    auto* parser = new TCountingMemoParser(changes);
    parser->Initialize(Memo);
    spell.CheckParser(parser, ctAll);
    ASSERT_GT(prompts, 10);
    const std::string checked = Text();
    ASSERT_NE(checked, before);
    ExpectOneStepAChange(UndoStepsUntil(before), checked, before, changes);
    EXPECT_TRUE(Text() == before) << "the undo steps did not restore the page";
    for (int i = 0; i < changes; ++i)
        Memo->Redo();
    EXPECT_TRUE(Text() == checked);
}

// With markup skipped, a page's style sheet and scripts are skipped whole, as its tags are: the
// check never stops on a selector, a property or a name in code (the sqlite documentation's front
// page has all three), and still stops on the words of the text.
TEST_F(MemoParserTest, AStyleSheetAndScriptsOfARealPageAreNotChecked) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    const std::vector<uint8_t> bytes = ReadBytes("Z:\\usr\\share\\doc\\sqlite3\\index.html");
    if (bytes.empty())
        GTEST_SKIP() << "sqlite3-doc is not installed";
    std::string page(bytes.begin(), bytes.end());
    // A misspelt word of the text after the style sheet and the scripts, to show that the check
    // goes on behind them.
    const std::string tail = "This page last modified on";
    ASSERT_NE(page.find(tail), std::string::npos);
    page.replace(page.find(tail), tail.size(), "This paeg last modified on");
    Memo->GetLines()->SetText(page);

    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    UseDictionaries(spell, BuildDictionaryFolder(), tmp);
    spell.SetSpellOptions(SpellOptionBit(soHTML) | SpellOptionBit(soNumbers) | SpellOptionBit(soInternet));
    std::vector<std::string> prompted;
    spell.OnPromptWord = [&](TObject*, const std::string& word, bool) {
        prompted.push_back(word);
        if (prompted.size() > 400)
            spell.Check_Cancel();
        else
            spell.Check_IgnoreAll();
    };
    auto* parser = new THSMemoParser;
    parser->Initialize(Memo);
    spell.CheckParser(parser, ctAll);
    auto offered = [&](const char* word) {
        return std::find(prompted.begin(), prompted.end(), word) != prompted.end();
    };
    // Only in the style sheet, and only in the scripts.
    for (const char* code : {"onesponsor", "idx", "wx", "hx", "innerHTML", "getElementById"})
        EXPECT_FALSE(offered(code)) << code;
    EXPECT_TRUE(offered("paeg"));
}

TEST_F(MemoParserTest, BlocksStillOpenWhenTheParserGoesAreClosed) {
    Memo->GetLines()->SetText("one two");
    TCustomMemoSource* src = Memo->GetSource();
    src->ClearUndoBuffer();
    {
        THSMemoParser p;
        p.Initialize(Memo);
        p.BeginCheck();
        p.BeginCheck();
        p.EndCheck();
        p.SetPosition(4, 0, ptCurrent); // just after the word
        p.SelectWord(3);
        p.ReplaceWord("uno", 0);
    } // freed in the middle of a check
    EXPECT_EQ(Text(), "uno two");
    src->JumpTo(7, 0);
    src->InsertString("!");
    UndoUntilTheTextChanges();
    EXPECT_EQ(Text(), "uno two");
    UndoUntilTheTextChanges();
    EXPECT_EQ(Text(), "one two");
}

// A check that waits for the user (a modeless dialog) while its text is closed leaves that text
// alone: it neither closes a block in the freed text nor takes a text made later in its storage for
// the one whose undo it opened.
TEST_F(MemoParserTest, ATextClosedDuringACheckIsLeftAlone) {
    alignas(TMemoSource) unsigned char Place[sizeof(TMemoSource)];
    THSMemoParser p;
    auto* Closed = new (Place) TMemoSource(nullptr);
    Closed->Lines().SetText("one two");
    Memo->SetSource(Closed);
    p.Initialize(Memo);
    p.BeginCheck();
    Memo->SetSource(nullptr);
    Closed->~TMemoSource();
    std::memset(Place, 0x5A, sizeof Place);
    p.EndCheck();
    EXPECT_TRUE(std::all_of(std::begin(Place), std::end(Place), [](unsigned char b) { return b == 0x5A; }))
        << "the check wrote into the freed text";

    // A check of two parts (both ways from the caret) whose text is closed between them, and a
    // text made in the same storage: the second part is a check of that text, and the user's
    // typing after it is an undo step of its own, not part of the check's.
    Closed = new (Place) TMemoSource(nullptr);
    Closed->Lines().SetText("one two");
    Memo->SetSource(Closed);
    p.Initialize(Memo);
    p.BeginCheck();
    p.BeginCheck();
    Memo->SetSource(nullptr);
    Closed->~TMemoSource();
    auto* Later = new (Place) TMemoSource(nullptr);
    Later->Lines().SetText("one two");
    Memo->SetSource(Later);
    Later->ClearUndoBuffer();
    p.EndCheck();
    p.BeginCheck();
    p.SetPosition(4, 0, ptCurrent);
    p.SelectWord(3);
    p.ReplaceWord("uno", 0);
    p.EndCheck();
    Later->JumpTo(7, 0);
    Later->InsertString("!");
    p.EndCheck();
    EXPECT_EQ(Text(), "uno two!");
    UndoUntilTheTextChanges();
    EXPECT_EQ(Text(), "uno two");
    UndoUntilTheTextChanges();
    EXPECT_EQ(Text(), "one two");
    Memo->SetSource(nullptr);
    Later->~TMemoSource();
}

TEST_F(MemoParserTest, HtmlParserStepsOverMarkup) {
    Memo->GetLines()->SetText("a <b> c");
    TStringItem* item = Memo->GetSource()->GetStringItem(0);
    ASSERT_NE(item, nullptr);
    item->ColorData = std::string("\0\0\x0A\x0A\x0A\0\0", 7);
    THSMemoHTMLParser p;
    p.Initialize(Memo);
    p.SetPosition(2, 0, ptCurrent); // the blank
    EXPECT_TRUE(p.MoveNext());
    int x, y;
    p.GetPosition(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(p.GetChar(), '>');
}

// A page held as UTF-8 is checked in code-page words: "café" and "fiancée" are words of the
// dictionary, not pieces of their bytes, and a character the code page lacks only parts words. The
// checker's replacement goes in as UTF-8, where the misspelt word stood.
TEST_F(MemoParserTest, APageHeldAsUtf8IsCheckedInWords) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    TCustomMemoSource* src = Memo->GetSource();
    src->SetFileEncoding(TFileEncoding{teUtf8, false, true, false});
    Memo->GetLines()->SetText("The caf\xC3\xA9 \xE2\x86\x92 fianc\xC3\xA9"
                              "e\r\n\xE2\x86\x92tset cliche.");
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    UseDictionaries(spell, BuildDictionaryFolder(), tmp);
    std::deque<std::string> answers = {"test", "clich\xE9"};
    std::vector<std::string> prompted;
    spell.OnPromptWord = [&](TObject*, const std::string& word, bool) {
        prompted.push_back(word);
        if (answers.empty()) {
            spell.Check_Cancel();
            return;
        }
        spell.Check_Change(answers.front());
        answers.pop_front();
    };
    auto* parser = new THSMemoHTMLParser();
    parser->Initialize(Memo);
    spell.CheckParser(parser, ctAll);
    EXPECT_EQ(prompted, (std::vector<std::string>{"tset", "cliche"}));
    EXPECT_EQ(Text(), "The caf\xC3\xA9 \xE2\x86\x92 fianc\xC3\xA9"
                      "e\r\n\xE2\x86\x92test clich\xC3\xA9.");
}

// A Turkish page in windows-1254: its ş and ı are letters of its words, though the program's code
// page lacks them. No word is cut at one, and a word holding one is the page's own, which no
// dictionary of the program's code page holds: the check passes over it whole, so it neither shows
// "Kurulu" out of "Kurulu\u015F" nor lets a Change leave "\u015F" behind another word.
TEST_F(MemoParserTest, APagesOwnLettersAreLettersOfItsWords) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    TCustomMemoSource* src = Memo->GetSource();
    TFileEncoding turkish;
    turkish.LeadBytePage = 1254;
    src->SetFileEncoding(turkish);
    const std::string Before = "Kurulu\xFE the \xFD\xFE\xFDk tset\r\nthe \xFE"
                               "ey";
    Memo->GetLines()->SetText(Before);
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    UseDictionaries(spell, BuildDictionaryFolder(), tmp);
    std::vector<std::string> prompted;
    spell.OnPromptWord = [&](TObject*, const std::string& word, bool) {
        prompted.push_back(word);
        spell.Check_Change("test");
    };
    auto* parser = new THSMemoHTMLParser();
    parser->Initialize(Memo);
    spell.CheckParser(parser, ctAll);
    EXPECT_EQ(prompted, (std::vector<std::string>{"tset"}));
    EXPECT_EQ(Text(), "Kurulu\xFE the \xFD\xFE\xFDk test\r\nthe \xFE"
                      "ey");
}

// A real Korean page in EUC-KR is checked in its Latin words: each word the checker shows is
// marked whole in the page, its Korean characters part words and are never split, marked or
// changed. A replacement goes in where the word stood; one with a letter EUC-KR lacks leaves the
// word as it is, so the page stays EUC-KR.
TEST_F(MemoParserTest, AKoreanPageIsCheckedInItsWholeCharacters) {
    if (!HaveBuildDictionary())
        GTEST_SKIP() << "American.wdm was not compiled in this build";
    std::ifstream file("Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(file)), {});
    if (page.empty())
        GTEST_SKIP() << "apache2-doc is not installed";
    auto characters = [](const std::string& bytes) {
        std::wstring out(bytes.size(), L'\0');
        const int n = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                                          out.data(), int(out.size()));
        out.resize(size_t(std::max(n, 0)));
        return out;
    };
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text)
            c = c < 0x80 ? wchar_t(std::tolower(int(c))) : c;
        return text;
    };
    TCustomMemoSource* src = Memo->GetSource();
    TMemoryStream stream;
    stream.WriteString(page);
    stream.SetPosition(0);
    src->LoadFromStream(stream);
    ASSERT_EQ(src->FileEncoding().LeadBytePage, 949u);
    const std::wstring before = characters(src->SaveToFileData());
    ASSERT_FALSE(before.empty());
    TempFolder tmp;
    TOrthosSpell3Base spell(nullptr);
    UseDictionaries(spell, BuildDictionaryFolder(), tmp);
    std::vector<std::string> prompted, marked;
    spell.OnPromptWord = [&](TObject*, const std::string& word, bool) {
        prompted.push_back(word);
        marked.push_back(Memo->GetSelText());
        // Every other word in capitals (a word in capitals is let be); the others with an "é"
        // that EUC-KR has not, which leaves the word to be asked about again.
        std::string changed = word;
        for (char& c : changed)
            c = char(std::toupper(uint8_t(c)));
        if (prompted.size() >= 5000)
            spell.Check_Cancel();
        else if (changed == word)
            spell.Check_Ignore();
        else
            spell.Check_Change(prompted.size() % 2 ? changed : word + "\xE9");
    };
    auto* parser = new THSMemoHTMLParser();
    parser->Initialize(Memo);
    spell.CheckParser(parser, ctAll);
    ASSERT_GE(prompted.size(), 2u);
    ASSERT_LT(prompted.size(), 5000u);
    EXPECT_EQ(marked, prompted);
    for (const std::string& word : prompted)
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return uint8_t(c) < 0x80; })) << word;
    const std::wstring after = characters(src->SaveToFileData());
    ASSERT_FALSE(after.empty()) << "the page is no longer EUC-KR";
    EXPECT_EQ(lower(after) == lower(before), true);
    EXPECT_NE(after, before);
}

// A replacement the page cannot hold is refused as a typed one is, with the character told to the
// page's owner so that it can say why; the word stays. An EUC-KR page lacks "é", and a page whose
// characters are not told by their bytes takes nothing beyond ASCII.
TEST_F(MemoParserTest, AReplacementThePageCannotHoldIsRefusedWithTheReason) {
    const struct {
        const char* Name;
        TFileEncoding Encoding;
        bool Taken;
    } Pages[] = {
        {"the code page", TFileEncoding{}, true},
        {"EUC-KR", TFileEncoding{teCodePage, false, false, false, 949}, false},
        {"iso-2022-jp", TFileEncoding{teCodePage, false, false, false, 0, "iso-2022-jp"}, false},
        {"gb18030", TFileEncoding{teCodePage, false, false, false, 0, "gb18030"}, false},
    };
    for (const auto& P : Pages) {
        SCOPED_TRACE(P.Name);
        TCustomMemoSource* src = Memo->GetSource();
        src->SetFileEncoding(P.Encoding);
        Memo->GetLines()->SetText("a cafe b");
        std::vector<std::pair<uint32_t, TCustomMemoSource::TTextArrival>> told;
        src->OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool taken,
                                     TCustomMemoSource::TTextArrival arrival) {
            EXPECT_FALSE(taken);
            told.emplace_back(c, arrival);
        };
        THSMemoParser p;
        p.Initialize(Memo);
        p.SetPosition(7, 0, ptCurrent); // just after "cafe"
        p.SelectWord(4);
        p.ReplaceWord("caf\xE9", 0);
        src->OnOutsideCodePage = nullptr;
        if (P.Taken) {
            EXPECT_EQ(Text(), "a caf\xE9 b");
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(Text(), "a cafe b");
            EXPECT_EQ(told, (std::vector<std::pair<uint32_t, TCustomMemoSource::TTextArrival>>{
                                {0xE9u, TCustomMemoSource::taReplaced}}));
        }
    }
}

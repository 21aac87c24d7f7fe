#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "SourceTestUtil.h"
#include "controls/textmodel/FindReplace.h"
#include "controls/textmodel/MemoOptions.h"
#include "framework/core/Properties.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/Forms.h"

namespace {

enum : uint32_t {
    fCase = 1,
    fWhole = 2,
    fRegex = 4,
    fBack = 8,
    fInBlock = 16,
    fFromCursor = 32,
    fPrompt = 64,
    fAll = 128,
    fSelectFound = 256,
};

// Answers message boxes and replace questions from a script, and records what was asked.
struct Boxes {
    std::vector<std::string> shown;
    std::string answers; // Y, N, C, A: one per replace question
    size_t next = 0;
    TMessageBoxFunc oldBox;
    TReplacePromptFunc oldPrompt;
    Boxes() {
        oldBox = SetMessageBoxFunc([this](const std::string& text, const std::string&, UINT) {
            shown.push_back(text);
            return IDOK;
        });
        oldPrompt = SetReplacePromptFunc([this](const std::string& q) {
            shown.push_back(q);
            const char a = next < answers.size() ? answers[next++] : 'C';
            return a == 'Y' ? raYes : a == 'N' ? raNo : a == 'A' ? raAll : raCancel;
        });
    }
    ~Boxes() {
        SetMessageBoxFunc(oldBox);
        SetReplacePromptFunc(oldPrompt);
    }
    std::string Joined() const {
        std::string out;
        for (const auto& s : shown)
            out += (out.empty() ? "" : "/") + s;
        return out;
    }
};

TSearchOptions& FreshOptions(uint32_t flags, const std::string& find, const std::string& repl) {
    TSearchOptions& o = *GetSearchOptions();
    o.InitValues();
    o.TextToFind = find;
    o.ReplaceWith = repl;
    o.CaseSensitive = flags & fCase;
    o.WholeWordsOnly = flags & fWhole;
    o.RegularExpr = flags & fRegex;
    o.Direction = (flags & fBack) ? sdBackward : sdForward;
    o.Scope = (flags & fInBlock) ? ssSelectedText : ssGlobal;
    o.Origin = (flags & fFromCursor) ? soFromCursor : soEntireScope;
    o.PromptOnReplace = flags & fPrompt;
    o.ReplaceAll = flags & fAll;
    return o;
}

// Find (or Replace) and then Find Next `nexts` times: the caret after each, "-" for a miss.
std::string SearchCarets(TMemoSource& source, bool replace, int nexts) {
    std::string carets;
    for (int i = 0; i <= nexts; ++i) {
        bool ok;
        if (i > 0)
            ok = source.FindNext();
        else
            ok = replace ? source.Replace() : source.Find();
        carets += (carets.empty() ? "" : " ") + (ok ? CaretText(source) : std::string("-"));
    }
    return carets;
}

struct Case {
    const char* name;
    const char* text;
    int32_t caretChar, caretLine;
    TMemoRect block; // a stream block when Right or Bottom is set
    uint32_t flags;
    const char* find;
    const char* replace; // nullptr: a find
    int nexts;           // FindNext calls after the first command
    const char* answers;
    const char* carets; // caret after each command, "-" when the command failed
    const char* result; // text afterwards
    int32_t count;      // replacements of the last command
    const char* boxes;
};

TEST(FindReplace, CommandTable) {
    const Case cases[] = {
        {"entire scope starts at the top",
         "abc x abc|abc",
         5,
         1,
         {},
         0,
         "abc",
         nullptr,
         3,
         "",
         "3,0 9,0 3,1 -",
         "abc x abc|abc",
         0,
         "Search string 'abc' not found"},
        {"backward from the cursor",
         "abc abc",
         7,
         0,
         {},
         fBack | fFromCursor,
         "abc",
         nullptr,
         2,
         "",
         "4,0 0,0 -",
         "abc abc",
         0,
         "Search string 'abc' not found"},
        {"from the cursor tries the character under it",
         "abcabc",
         3,
         0,
         {},
         fFromCursor,
         "abc",
         nullptr,
         0,
         "",
         "6,0",
         "abcabc",
         0,
         ""},
        {"case sensitive", "ABC abc", 0, 0, {}, fCase, "abc", nullptr, 0, "", "7,0", "ABC abc", 0, ""},
        {"case blind", "ABC abc", 0, 0, {}, 0, "abc", nullptr, 0, "", "3,0", "ABC abc", 0, ""},
        {"whole words", "abcd abc", 0, 0, {}, fWhole, "abc", nullptr, 0, "", "8,0", "abcd abc", 0, ""},
        {"regular expression",
         "x12 y345",
         0,
         0,
         {},
         fRegex,
         "[0-9]+",
         nullptr,
         1,
         "",
         "3,0 8,0",
         "x12 y345",
         0,
         ""},
        {"empty matches move on",
         "ab|cd|",
         0,
         0,
         {},
         fRegex,
         "^",
         nullptr,
         3,
         "",
         "0,0 0,1 0,2 -",
         "ab|cd|",
         0,
         "Search string '^' not found"},
        {"empty match at the line end",
         "ab|c",
         0,
         0,
         {},
         fRegex,
         "$",
         nullptr,
         2,
         "",
         "2,0 1,1 -",
         "ab|c",
         0,
         "Search string '$' not found"},
        {"bad regular expression",
         "abc",
         0,
         0,
         {},
         fRegex,
         "*a",
         nullptr,
         0,
         "",
         "-",
         "abc",
         0,
         "*a is invalid mask at (1)"},
        {"in the selected text",
         "abc abc|abc abc",
         0,
         0,
         {4, 0, 7, 1},
         fInBlock,
         "abc",
         nullptr,
         3,
         "",
         "7,0 3,1 7,1 -",
         "abc abc|abc abc",
         0,
         "Search string 'abc' not found"},
        {"replace all deletes every match", "a-a-a", 0, 0, {}, fAll, "a", "", 0, "", "-", "--", 3, ""},
        {"replace all without a match reports once",
         "xyz",
         0,
         0,
         {},
         fAll,
         "a",
         "b",
         0,
         "",
         "-",
         "xyz",
         0,
         "Search string 'a' not found"},
        {"replacement holding the text", "a a", 0, 0, {}, fAll, "a", "aa", 0, "", "-", "aa aa", 2, ""},
        {"backward replace all",
         "ab ab",
         5,
         0,
         {},
         fAll | fBack | fFromCursor,
         "ab",
         "x",
         0,
         "",
         "-",
         "x x",
         2,
         ""},
        {"regular expression replace all",
         "a|b",
         0,
         0,
         {},
         fAll | fRegex,
         "^",
         "> ",
         0,
         "",
         "-",
         "> a|> b",
         2,
         ""},
        {"yes, no, then all",
         "a a a a",
         0,
         0,
         {},
         fPrompt,
         "a",
         "b",
         2,
         "YNA",
         "1,0 3,0 -",
         "b a b b",
         2,
         "Replace this occurence of 'a'?/Replace this occurence of 'a'?/Replace this occurence of 'a'?"},
        {"yes, then cancel",
         "a a a",
         0,
         0,
         {},
         fPrompt,
         "a",
         "b",
         1,
         "YC",
         "1,0 -",
         "b a a",
         0,
         "Replace this occurence of 'a'?/Replace this occurence of 'a'?"},
        {"no to all of them",
         "a a",
         0,
         0,
         {},
         fPrompt | fAll,
         "a",
         "b",
         0,
         "NN",
         "-",
         "a a",
         0,
         "Replace this occurence of 'a'?/Replace this occurence of 'a'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource source;
        source.LoadFromStrings(SplitBars(c.text));
        source.JumpTo(c.caretChar, c.caretLine);
        if (c.block.Right || c.block.Bottom) {
            source.SetSelectionRect(c.block);
            source.SetSelectionType(stStreamSel);
        }
        FreshOptions(c.flags, c.find, c.replace ? c.replace : "");
        Boxes boxes;
        boxes.answers = c.answers;
        EXPECT_EQ(c.carets, SearchCarets(source, c.replace != nullptr, c.nexts));
        EXPECT_EQ(c.result, Text(source));
        EXPECT_EQ(c.count, GetReplaceCount(source));
        EXPECT_EQ(c.boxes, boxes.Joined());
        EXPECT_EQ(0, source.UpdateCount());
    }
}

TEST(FindReplace, WholeWordsWithADelimiterSearchesPlainTextAndStaysOff) {
    TMemoSource source;
    source.LoadFromStrings({"xa b"});
    TSearchOptions& o = FreshOptions(fWhole, "a b", "");
    Boxes boxes;
    ASSERT_TRUE(source.Find());
    EXPECT_EQ("4,0", CaretText(source));
    EXPECT_FALSE(o.WholeWordsOnly);
}

TEST(FindReplace, SelectsTheMatchUnlessSearchingInsideTheBlock) {
    TMemoSource source;
    source.LoadFromStrings({"abc abc", "abc"});
    source.SetOptions(source.Options() | soSelectFoundText);
    FreshOptions(0, "abc", "");
    Boxes boxes;
    ASSERT_TRUE(source.FindNext() || source.Find());
    ASSERT_TRUE(source.FindNext());
    EXPECT_EQ(stStreamSel, source.SelectionType());
    EXPECT_EQ(4, source.BlockBegin().Char);
    EXPECT_EQ(7, source.BlockEnd().Char);

    source.JumpTo(0, 0);
    source.SetSelectionRect({0, 0, 7, 0});
    source.SetSelectionType(stStreamSel);
    FreshOptions(fInBlock, "abc", "");
    ASSERT_TRUE(source.Find());
    ASSERT_TRUE(source.FindNext());
    EXPECT_EQ("7,0", CaretText(source));
    EXPECT_EQ(0, source.BlockBegin().Char);
    EXPECT_EQ(7, source.BlockEnd().Char);
    EXPECT_EQ(4, source.FoundRect().Left);
}

TEST(FindReplace, ReplaceAllKeepsTheCallersBracketsOpen) {
    TMemoSource source;
    source.LoadFromStrings({"a a a"});
    FreshOptions(fAll, "a", "b");
    Boxes boxes;
    source.BeginUpdate(1);
    source.BeginUpdate(1);
    source.Replace();
    EXPECT_EQ(2, source.UpdateCount());
    source.EndUpdate();
    source.EndUpdate();
    EXPECT_EQ("b b b", Text(source));
}

TEST(FindReplace, ReplaceAllIsNotCarriedToTheNextSearchNorStored) {
    TMemoSource source;
    source.LoadFromStrings({"a a", "a"});
    TSearchOptions& o = FreshOptions(fPrompt, "a", "b");
    Boxes boxes;
    boxes.answers = "A";
    source.Replace();
    EXPECT_EQ("b b|b", Text(source));
    EXPECT_FALSE(o.ReplaceAll);
    EXPECT_TRUE(o.PromptOnReplace);

    source.LoadFromStrings({"a a"});
    source.JumpTo(0, 0);
    boxes.answers += "N";
    source.Replace();
    EXPECT_EQ("a a", Text(source)); // asked again, and answered No
    for (const char* runState : {"ReplaceAll", "InReplace", "FirstSearch", "ShowNotFound"})
        EXPECT_EQ(nullptr, GetPropInfo(&o, runState)) << runState;
    EXPECT_NE(nullptr, GetPropInfo(&o, "TextToFind"));
}

TEST(FindReplace, InvalidBlockIsAnErrorUnlessHandled) {
    TMemoSource source;
    source.LoadFromStrings({"abc"});
    FreshOptions(fInBlock, "abc", "");
    Boxes boxes;
    EXPECT_THROW(source.Find(), EMemoSourceError);
    EXPECT_EQ(0, source.UpdateCount());
    ModalSearchAndReplace = false;
    EXPECT_FALSE(source.Find());
    ModalSearchAndReplace = true;
    source.SetSelectionRect({2, 0, 3, 0});
    source.SetSelectionType(stStreamSel);
    source.JumpTo(0, 0); // the block goes with the caret move
    source.SetSelectionRect({2, 0, 3, 0});
    source.SetSelectionType(stStreamSel);
    FreshOptions(fInBlock | fFromCursor, "abc", "");
    try {
        source.Find();
        ADD_FAILURE();
    } catch (const EMemoSourceError& e) {
        EXPECT_EQ(std::string("Tried to search marked block from cursor but cursor is outside block"),
                  e.Message());
    }
    EXPECT_EQ("", boxes.Joined());
}

TEST(FindReplace, OverlyComplexPatternIsReportedNotHung) {
    TMemoSource source;
    source.LoadFromStrings({std::string(4000, 'a')});
    FreshOptions(fRegex, "{a*}*b", "");
    Boxes boxes;
    EXPECT_FALSE(source.Find());
    EXPECT_EQ("{a*}*b is too complex to search", boxes.Joined());
    EXPECT_EQ(0, source.UpdateCount());
}

TEST(FindReplace, FindNextBeforeTheFirstSearchDoesNothing) {
    TMemoSource source;
    source.LoadFromStrings({"abc"});
    TSearchOptions& o = FreshOptions(0, "abc", "");
    o.FirstSearch = true;
    Boxes boxes;
    EXPECT_FALSE(source.FindNext());
    EXPECT_EQ("", boxes.Joined());
    EXPECT_EQ("0,0", CaretText(source));
}

TEST(FindReplace, ReadOnlySourceRefusesReplaceSilently) {
    TMemoSource source;
    source.LoadFromStrings({"abc"});
    source.SetROnly(true);
    FreshOptions(fAll, "abc", "x");
    Boxes boxes;
    EXPECT_FALSE(source.Replace());
    EXPECT_EQ("abc", Text(source));
    EXPECT_EQ("", boxes.Joined());
}

// A message the caller handles shows no box; the text searched for is quoted in it as typed (an
// "&" in it is the user's, not an access key).
TEST(FindReplace, HandledMessagesShowNoBox) {
    const struct {
        const char *find, *message;
    } cases[] = {
        {"zzz", "Search string 'zzz' not found"},
        {"&AMP", "Search string '&AMP' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        TMemoSource source;
        source.LoadFromStrings({"abc"});
        FreshOptions(0, c.find, "");
        std::string seen;
        SetOnSearchException(source, [&](TCustomMemoSource&, const std::string& m, bool& handled) {
            seen = m;
            handled = true;
        });
        Boxes boxes;
        EXPECT_FALSE(source.Find());
        EXPECT_EQ(c.message, seen);
        EXPECT_EQ("", boxes.Joined());
    }
}

// Every find and replace tells the source first: its own event, or a class that overrides it;
// the message hook is the class's too.
TEST(FindReplace, SourceHearsEachFindAndReplaceFirst) {
    struct TCountingSource : TMemoSource {
        int Replaces = 0;
        void BeforeFindReplace(bool isReplace) override {
            Replaces += isReplace;
            TMemoSource::BeforeFindReplace(isReplace);
        }
        bool HandleSearchException(const std::string&) override { return true; }
    };
    TCountingSource source;
    source.LoadFromStrings({"abc abc"});
    std::vector<bool> heard;
    std::vector<std::string> texts; // what the text was when each was told
    source.OnBeforeFindReplace = [&](TCustomMemoSource& s, bool isReplace) {
        EXPECT_EQ(&s, &source);
        texts.push_back(Text(source));
        heard.push_back(isReplace);
    };
    Boxes boxes;
    FreshOptions(0, "abc", "x");
    EXPECT_TRUE(source.Find());
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    // A replace is told first; the finds it runs for each match are told as finds.
    heard.clear();
    texts.clear();
    FreshOptions(fAll, "abc", "x");
    source.Replace();
    EXPECT_EQ(Text(source), "x x");
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(heard.front());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), true), 1);
    EXPECT_EQ(texts.front(), "abc abc");
    heard.clear();
    FreshOptions(0, "zzz", "");
    EXPECT_FALSE(source.Find());
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(source.Replaces, 1);
    EXPECT_EQ("", boxes.Joined()) << "the class handled the message";
}

} // namespace

namespace {

TEST(FindReplace, ReplaceQuestionOffersAllAndTakesEachAnswer) {
    struct AnswerCase {
        const char* name;
        int answer;
        const char* result;
        int asked;
    };
    const AnswerCase cases[] = {
        {"All replaces the rest unasked", mrAll, "b b|b", 1},
        {"Yes replaces the one found", mrYes, "b a|a", 1},
        {"No leaves it", mrNo, "a a|a", 1},
        {"Cancel stops", mrCancel, "a a|a", 1},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource source;
        source.LoadFromStrings({"a a", "a"});
        TSearchOptions& o = FreshOptions(fPrompt, "a", "b");
        std::vector<TMessageBoxRequest> questions;
        TReplacePromptFunc oldPrompt = SetReplacePromptFunc(nullptr);
        TMessageRequestFunc oldBox = SetMessageRequestFunc([&](const TMessageBoxRequest& r) {
            if (r.Buttons & mbAll) {
                questions.push_back(r);
                return c.answer;
            }
            return int(mrOk);
        });
        source.Replace();
        SetMessageRequestFunc(oldBox);
        SetReplacePromptFunc(oldPrompt);
        EXPECT_EQ(c.result, Text(source));
        ASSERT_EQ(size_t(c.asked), questions.size());
        EXPECT_EQ(mbYes | mbNo | mbCancel | mbAll, questions[0].Buttons);
        EXPECT_EQ("Replace this occurence of 'a'?", questions[0].Text);
        EXPECT_TRUE(o.PromptOnReplace);
    }
}

// A page held as UTF-8 is searched for the code-page text of the options as for characters: "é"
// finds "é" (and "É" without case), a match and its replacement are whole characters, and a
// character the code page lacks joins the word around it. Columns are the page's bytes.
TEST(FindReplace, APageHeldAsUtf8IsSearchedByCharacters) {
    // "café CAFÉ→café": é takes bytes 3 and 4, É 9 and 10, the arrow 11 to 13.
    const std::string line = "caf\xC3\xA9 CAF\xC3\x89\xE2\x86\x92"
                             "caf\xC3\xA9";
    struct Case {
        const char* name;
        int32_t caretChar;
        uint32_t flags;
        const char* find;
        const char* replace;
        int nexts;
        const char* carets;
        std::string result;
        int32_t count;
    } cases[] = {
        {"without case", 0, 0, "\xE9", nullptr, 2, "5,1 11,1 19,1", line, 0},
        {"with case", 0, fCase, "\xE9", nullptr, 1, "5,1 19,1", line, 0},
        {"backward", 19, fBack, "\xE9", nullptr, 2, "17,1 9,1 3,1", line, 0},
        {"from inside a character", 4, 0, "\xE9", nullptr, 0, "11,1", line, 0},
        {"whole words", 0, fWhole, "caf\xE9", nullptr, 1, "5,1 -", line, 0},
        {"replacing", 0, fCase | fAll, "\xE9", "\xE8", 0, "-",
         "caf\xC3\xA8 CAF\xC3\x89\xE2\x86\x92"
         "caf\xC3\xA8",
         2},
        {"a pattern's any character is a whole character", 0, fRegex | fAll, "caf.", "cafe", 0, "-",
         "cafe cafe\xE2\x86\x92"
         "cafe",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource source;
        LoadFileBytes(source, "<meta charset=\"utf-8\">\r\n" + line);
        ASSERT_TRUE(source.FileEncoding().HeldAsUtf8);
        source.JumpTo(c.caretChar, 1);
        FreshOptions(c.flags | fFromCursor, c.find, c.replace ? c.replace : "");
        Boxes boxes;
        EXPECT_EQ(c.carets, SearchCarets(source, c.replace != nullptr, c.nexts));
        EXPECT_EQ(c.result, source.Strings().GetRaw(1));
        EXPECT_EQ(c.count, GetReplaceCount(source));
    }
}

// A page in Shift_JIS, whose trail bytes may be ASCII: "A" and a backslash are found where they
// stand alone, never as the second byte of "ア" or "表"; a replacement leaves those whole.
TEST(FindReplace, APageInADoubleByteCharacterSetIsSearchedByCharacters) {
    // "アA表\\": ア at columns 0-1 (trail "A"), A at 2, 表 at 3-4 (trail "\\"), the backslash at 5.
    const std::string line = "\x83\x41"
                             "A\x95\x5C\\";
    struct Case {
        const char* name;
        uint32_t flags;
        const char* find;
        const char* replace;
        const char* carets;
        std::string result;
    } cases[] = {
        {"a letter", fCase, "A", nullptr, "3,1 -", line},
        {"a backslash", 0, "\\", nullptr, "6,1 -", line},
        {"backward, and on into the line above", fBack, "A", nullptr, "2,1 8,0", line},
        {"replacing", fCase | fAll, "A", "B", "-",
         "\x83\x41"
         "B\x95\x5C\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource source;
        LoadFileBytes(source, "<meta charset=\"Shift_JIS\">\r\n" + line);
        ASSERT_EQ(source.FileEncoding().LeadBytePage, 932u);
        source.JumpTo(c.flags & fBack ? 6 : 0, 1);
        FreshOptions(c.flags | fFromCursor, c.find, c.replace ? c.replace : "");
        Boxes boxes;
        EXPECT_EQ(c.carets, SearchCarets(source, c.replace != nullptr, c.replace ? 0 : 1));
        EXPECT_EQ(c.result, source.Strings().GetRaw(1));
    }
}

// Texts to find and replacements with characters beyond the program's code page, as typed or
// pasted into the dialogs: a page that holds them finds them as whole characters in its own code
// page (never a trail byte, never another character) and takes the replacement; a page that cannot
// hold one refuses the command with that character, as typing does, and changes nothing.
TEST(FindReplace, CharactersBeyondTheProgramsCodePageAreFoundAndReplacedOrRefused) {
    using TSaid = std::vector<std::pair<uint32_t, TCustomMemoSource::TTextArrival>>;
    // Shift_JIS: "設定 Really?? 設定u" (the trail byte of 置 is "u").
    const std::string sjis = "\x90\xDD\x92\xE8 Really?? \x90\xDD\x92\xE8u";
    const std::string utf8 = "\xE4\xB8\xAD caf\xC3\xA9 \xE4\xB8\xAD";
    struct Case {
        const char* name;
        std::string page;
        std::string line;
        uint32_t flags;
        std::wstring find;
        const wchar_t* replace;
        const char* carets;
        std::string result;
        TSaid said;
    } cases[] = {
        {"a Shift_JIS page finds them",
         "<meta charset=\"Shift_JIS\">",
         sjis,
         0,
         L"\u8A2D\u5B9A",
         nullptr,
         "4,1 18,1 -",
         sjis,
         {}},
        {"as whole words",
         "<meta charset=\"Shift_JIS\">",
         sjis,
         fWhole,
         L"\u8A2D\u5B9A",
         nullptr,
         "4,1 - -",
         sjis,
         {}},
        {"in a pattern",
         "<meta charset=\"Shift_JIS\">",
         sjis,
         fRegex,
         L"\u8A2D.",
         nullptr,
         "4,1 18,1 -",
         sjis,
         {}},
        {"and replaces them, leaving the question marks",
         "<meta charset=\"Shift_JIS\">",
         sjis,
         fAll,
         L"\u8A2D\u5B9A",
         L"\u8A2D\u7F6E",
         "-",
         "\x90\xDD\x92\x75 Really?? \x90\xDD\x92\x75u",
         {}},
        {"a trail byte is no letter",
         "<meta charset=\"Shift_JIS\">",
         "\x90\xDD\x92\x75u",
         fCase,
         L"u",
         nullptr,
         "5,1 - -",
         "\x90\xDD\x92\x75u",
         {}},
        {"a replacement the page lacks is refused",
         "<meta charset=\"EUC-KR\">",
         "\xC7\xD1 x",
         fAll,
         L"x",
         L"caf\u00E9",
         "-",
         "\xC7\xD1 x",
         {{0xE9, TCustomMemoSource::taReplaced}}},
        {"a text to find the page lacks is refused",
         "",
         "caf\xE9",
         0,
         L"\u8A2D",
         nullptr,
         "- - -",
         "caf\xE9",
         {{0x8A2D, TCustomMemoSource::taSought}}},
        {"a page held as UTF-8 finds them",
         "<meta charset=\"utf-8\">",
         utf8,
         0,
         L"\u4E2D",
         nullptr,
         "3,1 13,1 -",
         utf8,
         {}},
        {"a UTF-8 page that holds none finds none",
         "<meta charset=\"utf-8\">",
         "caf\xC3\xA9",
         0,
         L"\u4E2D",
         nullptr,
         "- - -",
         "caf\xE9",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource source;
        LoadFileBytes(source, c.page + "\r\n" + c.line);
        TSaid said;
        source.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t ch, bool taken,
                                       TCustomMemoSource::TTextArrival arrival) {
            EXPECT_FALSE(taken);
            said.emplace_back(ch, arrival);
        };
        source.JumpTo(0, 1);
        TSearchOptions& o = FreshOptions(c.flags | fFromCursor, "", "");
        o.SetFindChars(c.find);
        o.SetReplaceChars(c.replace ? c.replace : L"");
        Boxes boxes;
        EXPECT_EQ(c.carets, SearchCarets(source, c.replace != nullptr, c.replace ? 0 : 2));
        EXPECT_EQ(c.result, source.Strings().GetRaw(1));
        EXPECT_EQ(c.said, said);
    }
}

// Pages in character sets where a byte below 128 may be part of a character ("日本語", 丄 and 乂 in
// each): the case commands and a search blind to case refuse, naming the set, and change nothing;
// a search with Match Case still runs. A page of a set told by its bytes changes case as ever, GB18030
// only the letters that stand alone, not those that end a character of two bytes.
TEST(FindReplace, CommandsThatMapBytesRefuseAPageWhoseCharactersAreNotToldByTheirBytes) {
    struct Case {
        const char* charset;
        std::string characters;
        bool refused;
        std::string upper;
    } cases[] = {
        {"iso-2022-jp", "\x1B$BF|K\\8l\x1B(B", true, ""},
        {"gb18030", "\xC8\xD5\xB1\xBE\xD5Z \x81\x41\x81\x56", false,
         "<P>\xC8\xD5\xB1\xBE\xD5Z \x81\x41\x81\x56 AB</P>"},
        {"hz-gb-2312", "~{HU1>So~}", true, ""},
        {"utf-7", "+ZeVnLIqe-", true, ""},
        {"iso-8859-1", "Caf\xE9", false, "<P>CAF\xC9 AB</P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::string page =
            std::string("<meta charset=\"") + c.charset + "\">\r\n<P>" + c.characters + " Ab</P>";
        TMemoSource source;
        LoadFileBytes(source, page);
        ASSERT_EQ(source.FileEncoding().UntoldCharset, c.refused ? c.charset : "");
        const std::string line(source.Strings().GetRaw(1));
        Boxes boxes;
        for (auto command : {&TCustomMemoSource::LowerCaseBlock, &TCustomMemoSource::UpperCaseBlock}) {
            source.SelectAll();
            if (!c.refused) {
                (source.*command)();
                continue;
            }
            try {
                (source.*command)();
                ADD_FAILURE() << "the case command ran";
            } catch (const EMemoSourceError& e) {
                EXPECT_NE(e.Message().find(std::string("character set ") + c.charset), std::string::npos)
                    << e.Message();
            }
            EXPECT_EQ(source.Strings().GetRaw(1), line);
            EXPECT_FALSE(source.Modified());
        }
        if (!c.refused) {
            EXPECT_EQ(source.Strings().GetRaw(1), c.upper);
            continue;
        }
        // Replace is not run on such a page, which is read-only; a search blind to case is refused.
        FreshOptions(fAll, "ab", "xy");
        EXPECT_FALSE(source.Replace());
        FreshOptions(0, "ab", "");
        try {
            source.Find();
            ADD_FAILURE() << "the search blind to case ran";
        } catch (const EMemoSourceError& e) {
            EXPECT_NE(e.Message().find(c.charset), std::string::npos) << e.Message();
        }
        EXPECT_EQ(source.Strings().GetRaw(1), line);
        source.JumpTo(0, 0);
        FreshOptions(fCase | fFromCursor, "Ab", "");
        EXPECT_EQ(SearchCarets(source, false, 0), std::to_string(line.size() - 4) + ",1");
    }
}

// Replace All with Match Case over a page in each character set, of texts whose bytes stand inside
// its characters ("8l" is the second half of 本 and the first of 語 in ISO-2022-JP, "So" of 語 in
// HZ, "LI" of UTF-7's run, "8" the last byte of a character of four in GB18030 and "Z" the last of
// one of two): a page whose characters are not told by their bytes is read-only and keeps every
// byte; in GB18030 and EUC-JP only the text that stands alone is replaced.
TEST(FindReplace, ReplaceWithMatchCaseNeverChangesBytesInsideCharacters) {
    const struct {
        const char* charset;
        std::string line;
        const char* find;
        std::string replaced; // empty: the page stays as it was
    } cases[] = {
        {"iso-2022-jp", "<P>\x1B$BF|K\\8l\x1B(B 8l</P>", "8l", ""},
        {"hz-gb-2312", "<P>~{HU1>So~} So</P>", "So", ""},
        {"utf-7", "<P>+ZeVnLIqe- LI</P>", "LI", ""},
        {"iso-2022-kr", "\x1B$)C<P>\x0E\x31\x21\x0F 1!</P>", "1!", ""},
        {"gb18030", "<P>\xD5Z\x81\x30\x89\x38\x95\x32\x82\x36 Z8</P>", "Z8",
         "<P>\xD5Z\x81\x30\x89\x38\x95\x32\x82\x36 xy</P>"},
        {"gb18030", "<P>\x81\x30\x89\x38\x81\x38\x81\x38 8</P>", "8",
         "<P>\x81\x30\x89\x38\x81\x38\x81\x38 xy</P>"},
        {"euc-jp",
         "<P>a\x8F\xB0\xA1\xB0\xA1"
         "b ab</P>",
         "ab",
         "<P>a\x8F\xB0\xA1\xB0\xA1"
         "b xy</P>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.find);
        const std::string meta = std::string("<meta charset=\"") + c.charset + "\">\r\n";
        TMemoSource source;
        LoadFileBytes(source, meta + c.line);
        source.JumpTo(0, 1);
        FreshOptions(fAll | fCase | fFromCursor, c.find, "xy");
        Boxes boxes;
        source.Replace();
        EXPECT_EQ(source.SaveToFileData(), meta + (c.replaced.empty() ? c.line : c.replaced));
        EXPECT_EQ(source.Modified(), !c.replaced.empty());
        EXPECT_EQ(source.GetReadOnly(), c.replaced.empty());
    }
}

} // namespace

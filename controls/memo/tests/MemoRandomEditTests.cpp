// Seeded random runs of editing commands over real pages, through the memo's keys, its clipboard
// and its block commands, checked after every step against a plain reference of the same edits:
// the text model's bytes, what every visible row paints, and that no caret or block end stands
// between the bytes of one character. A failing run names its seed and its steps; replay one with
// ZEL_RANDOM_EDIT_SEED=<seed> (ZEL_RANDOM_EDIT_TRACE=1 prints the caret and block after each
// step), and run longer with ZEL_RANDOM_EDIT_RUNS=<runs>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "MemoTestSupport.h"
#include "controls/memo/Memo.h"
#include "framework/core/Streams.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Forms.h"
#include "framework/ui/tests/KeyInput.h"

namespace {

// Holds keys down in the thread's keyboard state for the length of a scope.
class TKeysHeld {
public:
    explicit TKeysHeld(unsigned Modifiers) {
        GetKeyboardState(FSaved);
        BYTE Keys[256];
        std::copy(std::begin(FSaved), std::end(FSaved), Keys);
        if (Modifiers & 1)
            Keys[VK_SHIFT] |= 0x80;
        if (Modifiers & 2)
            Keys[VK_CONTROL] |= 0x80;
        SetKeyboardState(Keys);
    }
    ~TKeysHeld() { SetKeyboardState(FSaved); }

private:
    BYTE FSaved[256];
};

constexpr unsigned Shift = 1, Ctrl = 2;
// A key no command uses, sent after input to know when the input before it has arrived.
constexpr WORD kMarkerKey = VK_F24;

void Key(THSMemo& Memo, WORD Vk, unsigned Modifiers = 0) {
    TKeysHeld Held(Modifiers);
    Memo.Perform(WM_KEYDOWN, Vk, 0);
    Memo.Perform(WM_KEYUP, Vk, 0);
}

// EUC-JP writes a character of JIS X 0212 as 0x8F and two bytes from 0xA1; the platform's code page
// 20932 writes the same two bytes with the second one's top bit clear. Bytes is walked as EUC-JP
// (ToPlatform) or as the platform's form, and each such character turned into the other form.
std::string EucJpForm(const std::string& Bytes, bool ToPlatform) {
    std::string Out;
    for (size_t I = 0; I < Bytes.size(); ++I) {
        const uint8_t B = uint8_t(Bytes[I]);
        const auto At = [&](size_t K) { return K < Bytes.size() ? uint8_t(Bytes[K]) : 0; };
        if (ToPlatform && B == 0x8F && At(I + 1) >= 0xA1 && At(I + 2) >= 0xA1) {
            Out += {char(At(I + 1)), char(At(I + 2) & 0x7F)};
            I += 2;
        } else if (!ToPlatform && B >= 0xA1 && B != 0xFF && I + 1 < Bytes.size()) {
            if (At(I + 1) < 0x80)
                Out += '\x8F';
            Out += {char(B), char(At(I + 1) | 0x80)};
            ++I;
        } else if (!ToPlatform && B == 0x8E && I + 1 < Bytes.size()) {
            Out += {char(B), char(At(++I))};
        } else {
            Out += char(B);
        }
    }
    return Out;
}

// The characters of bytes in a code page, by the platform: empty when they are not of it.
std::wstring CharactersOf(const std::string& Bytes, UINT CodePage) {
    if (Bytes.empty())
        return std::wstring();
    const std::string Platform = CodePage == 20932 ? EucJpForm(Bytes, true) : Bytes;
    std::wstring Out(Platform.size(), L'\0');
    const int N = MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Platform.data(), int(Platform.size()),
                                      Out.data(), int(Out.size()));
    Out.resize(size_t(std::max(N, 0)));
    return Out;
}

std::string BytesOf(const std::wstring& Text, UINT CodePage) {
    if (Text.empty())
        return std::string();
    std::string Out(Text.size() * 4, '\0');
    const int N = WideCharToMultiByte(CodePage, 0, Text.data(), int(Text.size()), Out.data(), int(Out.size()),
                                      nullptr, nullptr);
    Out.resize(size_t(std::max(N, 0)));
    return CodePage == 20932 ? EucJpForm(Out, false) : Out;
}

// The plain reference: lines of bytes, tab stops as the text model reads them, and where
// characters begin as the platform reads the page's character set.
struct TReference {
    std::vector<std::string> Lines;
    UINT CodePage = 1252;
    std::vector<int32_t> Stops;

    int32_t Stop(int32_t I) const {
        const int32_t N = int32_t(Stops.size());
        if (I < N)
            return Stops[size_t(I)];
        const int32_t Step = N > 1 ? Stops[size_t(N - 1)] - Stops[size_t(N - 2)] : Stops[0];
        return Stops[size_t(N - 1)] + (I - N + 1) * Step;
    }
    // Columns a tab at 1-based position P fills: up to the first stop not below P.
    int32_t TabWidth(int32_t P) const {
        int32_t I = 0;
        while (Stop(I) < P)
            ++I;
        return Stop(I) - P + 1;
    }
    std::string Expanded(const std::string& S) const {
        std::string Out;
        for (char C : S)
            Out.append(C == '\t' ? size_t(TabWidth(int32_t(Out.size()) + 1)) : 1, C == '\t' ? ' ' : C);
        return Out;
    }
    // The byte under a column, and whether the column is a tab's first one (or a byte's own).
    int32_t IndexAt(const std::string& S, int32_t Col, bool* InsideTab = nullptr) const {
        int32_t C = 0;
        for (int32_t I = 0; I < int32_t(S.size()); ++I) {
            const int32_t W = S[size_t(I)] == '\t' ? TabWidth(C + 1) : 1;
            if (Col < C + W) {
                if (InsideTab)
                    *InsideTab = Col != C;
                return I;
            }
            C += W;
        }
        if (InsideTab)
            *InsideTab = false;
        return int32_t(S.size()) + Col - C;
    }
    int32_t Width(const std::string& S) const { return int32_t(Expanded(S).size()); }
    // The column of the byte at Index (past the line's end, one a byte).
    int32_t ColumnOf(const std::string& S, int32_t Index) const {
        const int32_t Size = int32_t(S.size());
        return Width(S.substr(0, size_t(std::min(Index, Size)))) + std::max(0, Index - Size);
    }
    // A place between bytes is between characters when the bytes before it are whole characters.
    // A line that is not the character set throughout (a stray byte of the page) is not judged. In
    // EUC-JP 0x8F and two bytes from 0xA1 are one character (of JIS X 0212), which the platform
    // would also read as 0x8F alone: they are taken out before it is asked.
    bool Between(const std::string& S, int32_t Index) const {
        if (CodePage == 1252 || Index <= 0 || Index >= int32_t(S.size()))
            return true;
        std::string Line = S;
        int32_t At = Index;
        for (size_t I = Line.find('\x8F'); CodePage == 20932 && I != std::string::npos;
             I = Line.find('\x8F', I)) {
            const auto High = [&](size_t K) {
                return K < Line.size() && uint8_t(Line[K]) >= 0xA1 && uint8_t(Line[K]) != 0xFF;
            };
            if (!High(I + 1) || !High(I + 2) ||
                (I > 0 && CharactersOf(Line.substr(0, I), CodePage).empty())) {
                ++I;
                continue;
            }
            if (At > int32_t(I) && At < int32_t(I) + 3)
                return false;
            Line.replace(I, 3, "x");
            if (At >= int32_t(I) + 3)
                At -= 2;
        }
        if (CharactersOf(Line, CodePage).empty())
            return true;
        return !CharactersOf(Line.substr(0, size_t(At)), CodePage).empty();
    }
    int32_t NextEdge(const std::string& S, int32_t Index) const {
        do
            ++Index;
        while (!Between(S, Index));
        return Index;
    }
    int32_t PreviousEdge(const std::string& S, int32_t Index) const {
        do
            --Index;
        while (Index > 0 && !Between(S, Index));
        return Index;
    }
    std::string Text() const {
        std::string Out;
        for (size_t I = 0; I < Lines.size(); ++I)
            Out += (I ? "\r\n" : "") + Lines[I];
        return Out;
    }
    // Stream text between two places (line, byte), line ends as CR LF.
    std::string Range(int32_t L1, int32_t I1, int32_t L2, int32_t I2) const {
        if (L1 == L2)
            return Lines[size_t(L1)].substr(size_t(I1), size_t(I2 - I1));
        std::string Out = Lines[size_t(L1)].substr(size_t(I1));
        for (int32_t L = L1 + 1; L < L2; ++L)
            Out += "\r\n" + Lines[size_t(L)];
        return Out + "\r\n" + Lines[size_t(L2)].substr(0, size_t(I2));
    }
    void Erase(int32_t L1, int32_t I1, int32_t L2, int32_t I2) {
        const std::string Tail =
            Lines[size_t(L2)].substr(size_t(std::min<int32_t>(I2, int32_t(Lines[size_t(L2)].size()))));
        Lines[size_t(L1)] = Lines[size_t(L1)].substr(0, size_t(I1)) + Tail;
        Lines.erase(Lines.begin() + L1 + 1, Lines.begin() + L2 + 1);
    }
    // Text with line ends of any kind put in at a place: every CR LF, LF or lone CR ends a line.
    void Insert(int32_t L, int32_t I, const std::string& Text) {
        std::string& Line = Lines[size_t(L)];
        if (I > int32_t(Line.size()))
            Line.append(size_t(I) - Line.size(), ' ');
        const std::string Tail = Line.substr(size_t(I));
        Line.erase(size_t(I));
        std::vector<std::string> Parts{""};
        for (size_t K = 0; K < Text.size(); ++K) {
            if (Text[K] == '\r' || Text[K] == '\n') {
                if (Text[K] == '\r' && K + 1 < Text.size() && Text[K + 1] == '\n')
                    ++K;
                Parts.emplace_back();
            } else {
                Parts.back() += Text[K];
            }
        }
        Line += Parts[0];
        for (size_t K = 1; K < Parts.size(); ++K)
            Lines.insert(Lines.begin() + L + int32_t(K), Parts[K]);
        Lines[size_t(L) + Parts.size() - 1] += Tail;
    }
};

struct TPage {
    const char* Name;
    const char* Path; // or null for the Japanese page in the code page, with a line of Extra
    UINT CodePage;
    const char* Charset = nullptr;
    const wchar_t* Extra = nullptr;
};

bool IsDoubleBytePage(UINT CodePage) {
    return CodePage != 1252 && CodePage != CP_UTF8;
}

// What a run may paste: tabs and every kind of line end, and characters the page can hold.
std::vector<std::wstring> Pastes(UINT CodePage) {
    std::vector<std::wstring> P{L"\tx",           L"a\tb\r\nc", L"one\ntwo\n",
                                L"cr\rlf\n\tend", L"\r\n",      L"  <p>\t</p>"};
    if (!IsDoubleBytePage(CodePage))
        P.insert(P.end(), {L"caf\u00E9\t\u00C9t\u00E9", L"\u00E0\r\n\u00FC"});
    if (CodePage == CP_UTF8)
        P.insert(P.end(), {L"\u65E5\u672C\t\u8A9E", L"\u2192\r\n\U0001F600"});
    if (CodePage == 932 || CodePage == 20932)
        P.insert(P.end(), {L"\u65E5\u672C\t\u8A9E", L"\u8868{x}\r\n\u672C"});
    if (CodePage == 932)
        P.insert(P.end(), {L"\uFF76\uFF80\uFF76\uFF85", L"A\uFF80a\uFF9E"});
    return P;
}

class TRandomEdits {
public:
    TRandomEdits(const TPage& Page, const std::string& Bytes, uint32_t Seed, bool Wrap, const char* Stops,
                 TStringsOptions Options)
        : FPage(Page), FRandom(Seed), FMemo(nullptr) {
        FMemo.SetFixedMetrics(CW, LH);
        FMemo.SetBounds(0, 0, 330, 12 * LH);
        TCustomMemoSource* S = FMemo.GetSource();
        S->KeepTrailingBlanks = true;
        S->SetUndoLimit(1000);
        S->SetTabStops(Stops);
        // Tabs stay tabs; typing replaces a block; Enter and Backspace do only what they say.
        S->SetOptions((S->Options() | soUseTabCharacter | soOverwriteBlocks | Options) &
                      ~(soAutoIndent | soBackUnindents | soSmartTab | soPersistentBlocks));
        TMemoryStream Stream;
        Stream.WriteString(Bytes);
        Stream.SetPosition(0);
        S->LoadFromStream(Stream);
        FMemo.SetWordWrap(Wrap);
        FRef.CodePage = Page.CodePage;
        const std::string StopText = Stops;
        for (size_t From = 0; From < StopText.size();) {
            const size_t Comma = std::min(StopText.find(',', From), StopText.size());
            FRef.Stops.push_back(std::stoi(StopText.substr(From, Comma - From)));
            From = Comma + 1;
        }
        for (int32_t L = 0; L < S->GetStrCount(); ++L)
            FRef.Lines.emplace_back(S->Strings().GetRaw(L));
        // A text of no lines and one empty line are the same text.
        if (FRef.Lines.empty())
            FRef.Lines.emplace_back();
        FHistory.push_back(FRef.Lines);
        FKinds.emplace_back();
        FMovedAfter.push_back(kNoMove);
    }

    // The memo's window goes while its text is still there.
    ~TRandomEdits() {
        if (FHost)
            FMemo.SetParent(nullptr);
    }

    // One step: its name, or "" when every check held; failures are reported by the checks.
    void Step() {
        TCustomMemoSource* S = Source();
        const int32_t Line = S->GetCurLine();
        const std::string& Text = Line < int32_t(FRef.Lines.size()) ? FRef.Lines[size_t(Line)] : Empty;
        bool InsideTab = false;
        const int32_t Index = FRef.IndexAt(Text, S->GetCurChar(), &InsideTab);
        const bool InLine = Line < int32_t(FRef.Lines.size()) && Index <= int32_t(Text.size()) && !InsideTab;
        int32_t L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        bool BlockInTab = false;
        const bool Marked = BlockPlaces(L1, I1, L2, I2, &BlockInTab);
        // A block with an end past its line's end or in a tab's blanks is left to the keys that move.
        const bool Block = Marked && !BlockInTab && I1 <= int32_t(FRef.Lines[size_t(L1)].size()) &&
                           I2 <= int32_t(FRef.Lines[size_t(L2)].size());
        if (Marked && !Block) {
            Moved("Home", [&] { Key(FMemo, VK_HOME); });
            Check();
            return;
        }
        switch (Pick(17)) {
        case 0:
            Move("Right", VK_RIGHT, 0);
            break;
        case 1:
            Move("Left", VK_LEFT, 0);
            break;
        case 2:
            Pick(2) ? Jump("Down", VK_DOWN, 0) : Jump("Up", VK_UP, 0);
            break;
        case 3: {
            static const struct {
                const char* Name;
                WORD Vk;
                unsigned Modifiers;
            } Jumps[] = {{"Home", VK_HOME, 0},       {"End", VK_END, 0},       {"Ctrl+Home", VK_HOME, Ctrl},
                         {"Ctrl+End", VK_END, Ctrl}, {"Page Up", VK_PRIOR, 0}, {"Page Down", VK_NEXT, 0}};
            const auto& J = Jumps[Pick(int(std::size(Jumps)))];
            Jump(J.Name, J.Vk, J.Modifiers);
            break;
        }
        case 4:
            for (int N = 1 + Pick(4); N > 0; --N)
                Pick(4) ? Move("Shift+Right", VK_RIGHT, Shift) : Move("Shift+Left", VK_LEFT, Shift);
            if (!Pick(3))
                Pick(2) ? Jump("Ctrl+Right", VK_RIGHT, Ctrl) : Jump("Ctrl+Left", VK_LEFT, Ctrl);
            break;
        case 5:
            Moved("a jump to a line", [&] { S->JumpTo(0, Pick(std::max(1, S->GetStrCount()))); });
            break;
        case 6:
        case 7:
            if (Block)
                Typed(char('a' + Pick(26)));
            else if (InLine)
                Typed(char("xX<>/ -"[Pick(7)]));
            break;
        case 8:
            if (Block || (InLine && Index < int32_t(Text.size())))
                Edit(
                    "Delete", [&] { Key(FMemo, VK_DELETE); },
                    [&] {
                        if (Block)
                            FRef.Erase(L1, I1, L2, I2);
                        else
                            FRef.Erase(Line, Index, Line, FRef.NextEdge(Text, Index));
                    });
            break;
        case 9:
            // Backspace after a tab steps into its blanks where the caret walks through tabs by
            // columns, and takes one of them: the reference leaves that to the tab keys' tests.
            if (Block || (InLine && Index > 0 && Index <= int32_t(Text.size()) &&
                          (Text[size_t(Index - 1)] != '\t' || S->HasOption(soCursorOnTabs))))
                Edit(
                    "Backspace", [&] { Key(FMemo, VK_BACK); },
                    [&] {
                        if (Block)
                            FRef.Erase(L1, I1, L2, I2);
                        else
                            FRef.Erase(Line, FRef.PreviousEdge(Text, Index), Line, Index);
                    });
            break;
        case 10:
            if (!Block && InLine && Index <= int32_t(Text.size()))
                Edit(
                    "Enter", [&] { Key(FMemo, VK_RETURN); }, [&] { FRef.Insert(Line, Index, "\r\n"); });
            break;
        case 11:
            if (Block || InLine)
                Paste();
            break;
        case 12:
            if (Block)
                CopyOrCut();
            break;
        case 13:
            if (Block) {
                const bool Upper = Pick(2);
                Edit(
                    Upper ? "upper case" : "lower case",
                    [&] { Upper ? S->UpperCaseBlock() : S->LowerCaseBlock(); },
                    [&] { ChangeCase(Upper ? caseUpper : caseLower, L1, I1, L2, I2); });
            } else if (Line < int32_t(FRef.Lines.size())) {
                // The case of the caret's line, which leaves the caret where it was.
                const TCase How = TCase(Pick(3));
                const char* Names[] = {"lower case of the line", "upper case of the line",
                                       "toggle case of the line"};
                Edit(
                    Names[How],
                    [&] {
                        How == caseLower   ? S->LowerCaseLine()
                        : How == caseUpper ? S->UpperCaseLine()
                                           : S->ToggleLineCase();
                    },
                    [&] { ChangeCase(How, Line, 0, Line, int32_t(FRef.Lines[size_t(Line)].size())); });
            }
            break;
        case 14:
            Undo();
            break;
        case 15:
            Redo();
            break;
        case 16:
            if (Block || InLine)
                TypedUnicode();
            break;
        }
        Check();
        if (std::getenv("ZEL_RANDOM_EDIT_TRACE")) {
            const TPosition &C = S->Caret(), &B = S->BlockBegin(), &E = S->BlockEnd();
            std::printf("%s: caret %d,%d block %d %d,%d-%d,%d on \"%s\"\n",
                        FSteps.empty() ? "" : FSteps.back().c_str(), C.Char, C.Line, int(S->SelectionType()),
                        B.Char, B.Line, E.Char, E.Line, std::string(S->Strings().GetRaw(C.Line)).c_str());
        }
    }

    std::string Steps() const {
        std::string Out;
        for (const std::string& S : FSteps)
            Out += (Out.empty() ? "" : ", ") + S;
        return Out;
    }
    bool Failed() const { return ::testing::Test::HasFailure(); }

private:
    TCustomMemoSource* Source() { return FMemo.GetSource(); }
    int Pick(int N) { return int(std::uniform_int_distribution<int>(0, N - 1)(FRandom)); }

    // The view keeps the column Up and Down aim for until the caret is moved by anything else: a
    // step that leaves the caret where it stood (a copy, a Delete, a case change that marks the line
    // on the way, a refused character, Left at the text's start) keeps it.
    template <typename F> void Do(const std::string& Name, F&& Action) {
        FSteps.push_back(Name);
        const TPosition Before = Source()->Caret();
        Action();
        if (!Source()->Caret().SameAs(Before))
            FColumnKept = false;
    }
    // A step that moves the caret or the block and changes no text: one that moved them leaves a
    // move for undo to take back before the edit before it.
    template <typename F> void Moved(const std::string& Name, F&& Action) {
        TCustomMemoSource* S = Source();
        const auto Places = [S] {
            return std::vector<int32_t>{
                S->Caret().Char,    S->Caret().Line,    S->BlockBegin().Char,       S->BlockBegin().Line,
                S->BlockEnd().Char, S->BlockEnd().Line, int32_t(S->SelectionType())};
        };
        const std::vector<int32_t> Before = Places();
        Do(Name, Action);
        if (Places() != Before)
            FMovedAfter.back() = kMoved;
    }
    // Right or Left (with its modifiers) from a place inside a line's text, not at a tab: the caret
    // comes to the reference's next or previous character edge on the same line. From elsewhere
    // (past the line's end, at or in a tab's blanks, at the line's ends) the step is not judged.
    void Move(const char* Name, WORD Vk, unsigned Modifiers) {
        TCustomMemoSource* S = Source();
        const int32_t Line = S->GetCurLine();
        const bool Known = Line < int32_t(FRef.Lines.size());
        const std::string Text = Known ? FRef.Lines[size_t(Line)] : std::string();
        bool InsideTab = false;
        const int32_t Index = FRef.IndexAt(Text, S->GetCurChar(), &InsideTab);
        const bool Right = Vk == VK_RIGHT;
        const int32_t Over = Right ? Index : Index - 1; // the byte the caret goes over
        Moved(Name, [&] { Key(FMemo, Vk, Modifiers); });
        if (!Known || InsideTab || Over < 0 || Over >= int32_t(Text.size()) || Text[size_t(Over)] == '\t')
            return;
        const int32_t Expected = Right ? FRef.NextEdge(Text, Index) : FRef.PreviousEdge(Text, Index);
        bool Between = false;
        EXPECT_EQ(S->GetCurLine(), Line) << Name;
        EXPECT_EQ(FRef.IndexAt(Text, S->GetCurChar(), &Between), Expected) << Name << " from " << Index;
    }
    // A key that moves the caret by lines, pages, words or to the ends of a line or the text: the
    // caret comes to the place the reference gives (JumpTarget).
    void Jump(const char* Name, WORD Vk, unsigned Modifiers) {
        TCustomMemoSource* S = Source();
        const POINT From{S->GetCurChar(), S->GetCurLine()};
        const bool Vertical =
            !(Modifiers & Ctrl) && (Vk == VK_UP || Vk == VK_DOWN || Vk == VK_PRIOR || Vk == VK_NEXT);
        if (!Vertical || !FColumnKept) {
            FKeptColumn = int32_t(From.x);
            FKeptRowColumn = int32_t(FMemo.GetWBPosition(From).x);
        }
        const std::optional<POINT> To = JumpTarget(Vk, Modifiers, From);
        Moved(Name, [&] { Key(FMemo, Vk, Modifiers); });
        if (Vertical)
            FColumnKept = true;
        if (To) {
            EXPECT_EQ(S->GetCurLine(), To->y) << Name << " from " << From.x << "," << From.y;
            EXPECT_EQ(S->GetCurChar(), To->x) << Name << " from " << From.x << "," << From.y;
        }
    }
    // Where a key that moves the caret takes it from a place (column, line): none where the step is
    // not judged (Home and End on the rows of wrapped lines, which the painting check follows). Up,
    // Down and the page keys go to the column the first of them in a row started from (FKeptColumn),
    // or the line's end when the caret stays within lines; a column inside a character goes to its
    // nearer edge, to its start when both are as near. With word wrap they go by the view's rows
    // (WrappedTarget). Ctrl+Left and Right stop at the start of a word,
    // where a byte after one that is a delimiter is none (blanks and control characters are
    // delimiters; a byte inside a character is none), and go over the line's ends to the next line.
    std::optional<POINT> JumpTarget(WORD Vk, unsigned Modifiers, POINT From) {
        const int32_t Last = int32_t(FRef.Lines.size()) - 1, Line = int32_t(From.y), Col = int32_t(From.x);
        if (Line > Last)
            return std::nullopt;
        const auto Width = [&](int32_t L) { return FRef.Width(FRef.Lines[size_t(L)]); };
        if (Modifiers & Ctrl) {
            if (Vk == VK_HOME)
                return POINT{0, 0};
            if (Vk == VK_END)
                return POINT{Width(Last), Last};
            const std::string Shown = FRef.Expanded(FRef.Lines[size_t(Line)]);
            const int32_t N = int32_t(Shown.size());
            const std::string& Delimiters = Source()->Delimeters();
            const auto Delim = [&](int32_t I) {
                const uint8_t B = uint8_t(Shown[size_t(I)]);
                return (B <= 32 || Delimiters.find(char(B)) != std::string::npos) && FRef.Between(Shown, I);
            };
            int32_t I = std::min(Col, N);
            if (Vk == VK_RIGHT) {
                if (Col >= N)
                    return Line < Last ? POINT{0, Line + 1} : From;
                while (I < N && !Delim(I))
                    ++I;
                while (I < N && Delim(I))
                    ++I;
                return POINT{I, Line};
            }
            if (Col == 0)
                return Line == 0 ? POINT{0, 0} : POINT{Width(Line - 1), Line - 1};
            while (I > 0 && Delim(I - 1))
                --I;
            while (I > 0 && !Delim(I - 1))
                --I;
            return POINT{I, Line};
        }
        if (!FMemo.UseMonoFont())
            return std::nullopt;
        const int32_t Page = std::max(1, FMemo.GetMaxCaretLine());
        const int32_t Delta = Vk == VK_UP ? -1 : Vk == VK_DOWN ? 1 : Vk == VK_PRIOR ? -Page : Page;
        if (FMemo.WordWrap())
            return Vk == VK_HOME || Vk == VK_END ? std::nullopt
                                                 : std::optional<POINT>(WrappedTarget(From, Delta));
        if (Vk == VK_HOME)
            return POINT{0, Line};
        if (Vk == VK_END)
            return POINT{Width(Line), Line};
        const int32_t To = std::clamp(Line + Delta, 0, Last);
        int32_t C = FKeptColumn;
        const std::string& Text = FRef.Lines[size_t(To)];
        bool InsideTab = false;
        const int32_t I = FRef.IndexAt(Text, C, &InsideTab);
        if (!InsideTab && I > 0 && I < int32_t(Text.size()) && !FRef.Between(Text, I)) {
            const int32_t Begin = FRef.ColumnOf(Text, FRef.PreviousEdge(Text, I));
            const int32_t End = FRef.ColumnOf(Text, FRef.NextEdge(Text, I));
            C = End - C < C - Begin ? End : Begin;
        }
        if (Source()->HasOption(soLimitEOL))
            C = std::min(C, Width(To));
        return POINT{C, To};
    }
    // Up, Down and the page keys on wrapped lines: the row Delta rows from the caret's, in the
    // view's own rows (kept within the text), at the column within its row that the first key of
    // the run started from (FKeptRowColumn). A row that is not its line's last ends before its last
    // character, as the place after it is the next row's start; a column inside a character goes
    // to its nearer edge on the row, to its start when both are as near.
    POINT WrappedTarget(POINT From, int32_t Delta) {
        const int32_t Row =
            std::clamp(int32_t(FMemo.GetWBPosition(From).y) + Delta, 0, FMemo.GetRealStrCount());
        const POINT Start = FMemo.GetRealPosition(POINT{0, Row});
        const POINT Next = FMemo.GetRealPosition(POINT{0, Row + 1});
        const std::string& Text = FRef.Lines[size_t(Start.y)];
        // The column after the row's last one, on a row that has one below it in its line.
        const int32_t RowEnd = Next.y == Start.y ? int32_t(Next.x) : INT32_MAX;
        int32_t C = int32_t(Start.x) + FKeptRowColumn;
        if (C >= RowEnd)
            C = RowEnd - 1;
        bool InsideTab = false;
        const int32_t I = FRef.IndexAt(Text, C, &InsideTab);
        if (!InsideTab && I > 0 && I < int32_t(Text.size()) && !FRef.Between(Text, I)) {
            const int32_t Begin = FRef.ColumnOf(Text, FRef.PreviousEdge(Text, I));
            const int32_t End = FRef.ColumnOf(Text, FRef.NextEdge(Text, I));
            C = End - C < C - Begin && End < RowEnd ? End : Begin;
        }
        if (Source()->HasOption(soLimitEOL))
            C = std::min(C, FRef.Width(Text));
        return POINT{C, Start.y};
    }
    // An edit: the memo's command, and the same change on the reference. A new edit ends what redo
    // could give back.
    template <typename F, typename G> void Edit(const std::string& Name, F&& Command, G&& Change) {
        Do(Name, Command);
        Change();
        // One that changed nothing (a refused character) may leave what redo gives back.
        if (FRef.Lines != FHistory.back()) {
            FFuture.clear();
            FFutureKinds.clear();
        }
        FHistory.push_back(FRef.Lines);
        // A character from an input method is typing as much as one from a key: one undo may take
        // back a run of both.
        const std::string Kind = Name.substr(0, Name.find(' '));
        FKinds.push_back(Kind == "Unicode" ? "type" : Kind);
        FMovedAfter.push_back(kNoMove);
    }
    // The block's places in the reference; false when there is none. An end in a tab's blanks
    // (InsideTab) stands at the tab.
    bool BlockPlaces(int32_t& L1, int32_t& I1, int32_t& L2, int32_t& I2, bool* InsideTab = nullptr) {
        TCustomMemoSource* S = Source();
        if (S->SelectionType() != stStreamSel || S->IsBlockEmpty())
            return false;
        const int32_t Last = int32_t(FRef.Lines.size()) - 1;
        L1 = std::min(S->BlockBegin().Line, Last), L2 = std::min(S->BlockEnd().Line, Last);
        bool InTab1 = false, InTab2 = false;
        // An end past the text's last line stands past that line's end.
        I1 = S->BlockBegin().Line > Last
                 ? INT32_MAX / 2
                 : FRef.IndexAt(FRef.Lines[size_t(L1)], S->BlockBegin().Char, &InTab1);
        I2 = S->BlockEnd().Line > Last ? INT32_MAX / 2
                                       : FRef.IndexAt(FRef.Lines[size_t(L2)], S->BlockEnd().Char, &InTab2);
        if (InsideTab)
            *InsideTab = InTab1 || InTab2;
        return true;
    }
    void Typed(char C) {
        int32_t L = Source()->GetCurLine();
        int32_t I = FRef.IndexAt(FRef.Lines[size_t(L)], Source()->GetCurChar());
        int32_t L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        const bool Block = BlockPlaces(L1, I1, L2, I2);
        Edit(
            std::string("type ") + C, [&] { FMemo.Perform(WM_CHAR, WPARAM(uint8_t(C)), 0); },
            [&] {
                if (Block) {
                    FRef.Erase(L1, I1, L2, I2);
                    L = L1, I = I1;
                }
                FRef.Insert(L, I, std::string(1, C));
            });
    }
    // A character that arrives as Unicode key input (an input method, an on-screen keyboard), sent
    // through the platform's input to the memo's window: one the page holds goes in as its bytes
    // there, one it lacks is refused and changes nothing, never a "?" or U+FFFD.
    void TypedUnicode() {
        static const wchar_t* const Chars[] = {L"\u00E9", L"\u65E5", L"\uD55C", L"\u20AC", L"q"};
        const std::wstring Wide = Chars[Pick(int(std::size(Chars)))];
        const UINT Form = HeldCodePage();
        const std::string Held = BytesOf(Wide, Form);
        const bool Holds = CharactersOf(Held, Form) == Wide;
        // A page held in the code page that takes a character it lacks goes over to UTF-8, which
        // the reference does not follow.
        if (!Holds && Source()->FileEncoding().CanHoldAsUtf8())
            return;
        if (!FHost) {
            FHost = std::make_unique<TForm>(nullptr);
            FHost->SetBounds(20, 20, 360, 14 * LH);
            FMemo.SetParent(FHost.get());
            FHost->Show();
        }
        int32_t L = Source()->GetCurLine();
        int32_t I = FRef.IndexAt(FRef.Lines[size_t(L)], Source()->GetCurChar());
        int32_t L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        const bool Block = BlockPlaces(L1, I1, L2, I2);
        bool Lost = false;
        Edit(
            "Unicode input",
            [&] {
                SetForegroundWindow(FHost->Handle());
                FMemo.SetFocus();
                const std::vector<std::string> Before = ModelLines();
                // A key the memo never sees follows the character: input arrives in order, so once
                // it is in, the character is in or refused, however slowly a loaded machine runs.
                std::vector<INPUT> In = UnicodeKeyInput(Wide);
                AppendKeyInput(In, kMarkerKey, false);
                AppendKeyInput(In, kMarkerKey, true);
                ASSERT_TRUE(Queue(In));
                bool Front = true, Marked = false;
                const DWORD Start = GetTickCount();
                while (!Marked && GetTickCount() - Start < (Front ? 30000u : 500u)) {
                    // In Unicode form, as the program's own loop takes them.
                    for (MSG M; !Marked && PeekMessageW(&M, nullptr, 0, 0, PM_REMOVE);) {
                        if ((M.message == WM_KEYDOWN || M.message == WM_KEYUP) && M.wParam == kMarkerKey) {
                            Marked = M.message == WM_KEYUP;
                            continue;
                        }
                        TranslateMessage(&M);
                        DispatchMessageW(&M);
                    }
                    Front = Front && GetForegroundWindow() == FHost->Handle();
                    Sleep(2);
                }
                // Input goes to the window in front: when another program's window took it from the
                // host on the way, that window got the character and the memo never saw it.
                Lost = ModelLines() == Before && !Front;
                ASSERT_TRUE(Marked || !Front) << "the input never arrived";
            },
            [&] {
                if (!Holds || Lost)
                    return;
                if (Block) {
                    FRef.Erase(L1, I1, L2, I2);
                    L = L1, I = I1;
                }
                FRef.Insert(L, I, Held);
            });
    }
    // The code page the held bytes are in: a double-byte page's own, every byte of it.
    UINT HeldCodePage() {
        if (IsDoubleBytePage(FPage.CodePage))
            return FPage.CodePage;
        return Source()->FileEncoding().HeldAsUtf8 ? CP_UTF8 : 1252;
    }
    void Paste() {
        std::string Held;
        std::wstring Wide;
        if (!FCopied.empty() && Pick(2)) {
            Held = FCopied;
        } else {
            const std::vector<std::wstring> P = Pastes(FPage.CodePage);
            Wide = P[size_t(Pick(int(P.size())))];
            const UINT Form = HeldCodePage();
            Held = BytesOf(Wide, Form);
            // A page held in the code page that takes a character it lacks goes over to UTF-8,
            // which the reference does not follow: the run pastes only what the page holds.
            if (CharactersOf(Held, Form) != Wide)
                return;
            Clipboard().Clear();
            Clipboard().SetBuffer(CF_UNICODETEXT, Wide.c_str(), (Wide.size() + 1) * sizeof(wchar_t));
            FCopied.clear();
        }
        int32_t L = Source()->GetCurLine();
        int32_t I = FRef.IndexAt(FRef.Lines[size_t(L)], Source()->GetCurChar());
        int32_t L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        const bool Block = BlockPlaces(L1, I1, L2, I2);
        Edit(
            Wide.empty() ? "paste the copy" : "paste", [&] { Key(FMemo, 'V', Ctrl); },
            [&] {
                if (Block) {
                    FRef.Erase(L1, I1, L2, I2);
                    L = L1, I = I1;
                }
                FRef.Insert(L, I, Held);
            });
    }
    void CopyOrCut() {
        int32_t L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        BlockPlaces(L1, I1, L2, I2);
        FCopied = FRef.Range(L1, I1, L2, I2);
        if (Pick(2))
            Do("copy", [&] { Key(FMemo, 'C', Ctrl); });
        else
            Edit(
                "cut", [&] { Key(FMemo, 'X', Ctrl); }, [&] { FRef.Erase(L1, I1, L2, I2); });
    }
    // The reference's own case rules: a character of the page's code page is read by the platform,
    // mapped by its wide case calls and written back, when the result is again one byte of that
    // code page that begins no character of two. Text held as UTF-8 changes only the characters of
    // the program's code page, the one its case commands read. Toggle takes the upper case where
    // that changes the character, else the lower case.
    enum TCase { caseLower, caseUpper, caseToggle };
    std::string CaseOf(const std::string& Char, bool Upper) {
        const UINT Form = HeldCodePage();
        const std::wstring W = CharactersOf(Char, Form);
        if (W.size() != 1 || (Form == CP_UTF8 && CharactersOf(BytesOf(W, 1252), 1252) != W))
            return Char;
        std::wstring C = W;
        Upper ? CharUpperBuffW(C.data(), 1) : CharLowerBuffW(C.data(), 1);
        const UINT Own = Form == CP_UTF8 ? 1252 : Form;
        const std::string Back = BytesOf(C, Own);
        const bool Whole =
            Back.size() == 1 && CharactersOf(Back, Own) == C && !IsDBCSLeadByteEx(Own, BYTE(Back[0]));
        return C != W && Whole ? BytesOf(C, Form) : Char;
    }
    void ChangeCase(TCase How, int32_t L1, int32_t I1, int32_t L2, int32_t I2) {
        for (int32_t L = L1; L <= L2; ++L) {
            std::string& Line = FRef.Lines[size_t(L)];
            const int32_t From = L == L1 ? I1 : 0, To = L == L2 ? I2 : int32_t(Line.size());
            const std::string Part = Line.substr(size_t(From), size_t(To - From));
            std::string Changed;
            for (int32_t K = 0; K < int32_t(Part.size());) {
                int32_t End = K + 1;
                while (End < int32_t(Part.size()) && !FRef.Between(Part, End))
                    ++End;
                const std::string Char = Part.substr(size_t(K), size_t(End - K));
                K = End;
                const std::string Up = CaseOf(Char, true);
                Changed += How == caseToggle ? (Up != Char ? Up : CaseOf(Char, false))
                                             : CaseOf(Char, How == caseUpper);
            }
            Line = Line.substr(0, size_t(From)) + Changed + Line.substr(size_t(To));
        }
    }
    // Undo takes back the last step. A caret move made since the last edit goes first and leaves the
    // text as it is; so may an edit that changed nothing (a refused character). Otherwise the last
    // edit that changed the text goes, together with the edits of its kind just before it that no
    // move parted from it (the text model takes those back as one), and the text is the one just
    // before the first of them: no earlier one, and no text in between. Where it is not known whether
    // a step parts such a run (an edit that changed nothing, moves of which an undo took back some),
    // the texts on both sides of it are taken.
    void Undo() {
        Do("undo", [&] { Key(FMemo, 'Z', Ctrl); });
        const std::vector<std::string> Now = ModelLines();
        const size_t Last = FHistory.size() - 1;
        size_t Changed = Last;
        while (Changed > 0 && FHistory[Changed] == FHistory[Changed - 1])
            --Changed;
        size_t K = Last;
        if (Now == FHistory[Last] && (FMovedAfter[Last] != kNoMove || Changed < Last || Last == 0)) {
            if (FMovedAfter[Last] != kNoMove)
                FMovedAfter[Last] = kMovesUndone;
        } else {
            if (Changed == 0) {
                ADD_FAILURE() << "undo changed a text that no edit changed";
                FRef.Lines = Now;
                return;
            }
            // The texts before the run of edits that ends with the last change.
            std::vector<size_t> Before;
            size_t First = Changed;
            while (First > 1 && FMovedAfter[First - 1] != kMoved) {
                const size_t E = First - 1;
                const bool Nothing = FHistory[E] == FHistory[E - 1];
                if (Nothing || FMovedAfter[E] == kMovesUndone)
                    Before.push_back(First - 1);
                if (!Nothing && FKinds[E] != FKinds[Changed])
                    break;
                First = E;
            }
            Before.push_back(First - 1);
            K = Before.front();
            for (size_t B : Before)
                if (FHistory[B] == Now)
                    K = B;
        }
        if (FHistory[K] != Now) {
            ADD_FAILURE() << "undo gave a text other than the one just before the last " << FKinds[Changed];
            FRef.Lines = Now;
            return;
        }
        while (FHistory.size() > K + 1) {
            FFuture.push_back(FHistory.back());
            FFutureKinds.push_back(FKinds.back());
            FHistory.pop_back();
            FKinds.pop_back();
            FMovedAfter.pop_back();
        }
        FRef.Lines = Now;
    }
    void Redo() {
        Do("redo", [&] { Key(FMemo, 'Z', Ctrl | Shift); });
        const std::vector<std::string> Now = ModelLines();
        if (Now == FRef.Lines)
            return;
        while (!FFuture.empty()) {
            FHistory.push_back(FFuture.back());
            FKinds.push_back(FFutureKinds.back());
            FMovedAfter.push_back(kNoMove);
            FFuture.pop_back();
            FFutureKinds.pop_back();
            if (FHistory.back() == Now) {
                FRef.Lines = Now;
                return;
            }
        }
        ADD_FAILURE() << "redo gave a text that undo never took back";
        FRef.Lines = Now;
    }
    std::vector<std::string> ModelLines() {
        std::vector<std::string> Out;
        for (int32_t L = 0; L < Source()->GetStrCount(); ++L)
            Out.emplace_back(Source()->Strings().GetRaw(L));
        if (Out.empty())
            Out.emplace_back();
        return Out;
    }

    void Check() {
        TCustomMemoSource* S = Source();
        // The model's bytes, told by the first line that differs.
        const std::vector<std::string> Model = ModelLines();
        ASSERT_EQ(Model.size(), FRef.Lines.size());
        for (size_t L = 0; L < Model.size(); ++L)
            ASSERT_EQ(Model[L], FRef.Lines[L]) << "line " << L;
        // No caret or block end between the bytes of one character.
        const auto OnEdge = [&](const TPosition& P, const char* What) {
            if (P.Line >= int32_t(FRef.Lines.size()))
                return;
            const std::string& Text = FRef.Lines[size_t(P.Line)];
            bool InsideTab = false;
            const int32_t I = FRef.IndexAt(Text, P.Char, &InsideTab);
            EXPECT_TRUE(InsideTab || FRef.Between(Text, I)) << What << " at " << P.Char << "," << P.Line;
        };
        OnEdge(S->Caret(), "the caret");
        if (S->SelectionType() == stStreamSel) {
            OnEdge(S->BlockBegin(), "the block's start");
            OnEdge(S->BlockEnd(), "the block's end");
        }
        // What every visible row paints: its slice of the line's text, tabs shown as blanks.
        FMemo.SetWinLine(std::max<int32_t>(
            0, int32_t(FMemo.GetWBPosition(POINT{S->GetCurChar(), S->GetCurLine()}).y) - 4));
        TRecordingSink Sink;
        FMemo.PaintTo(Sink, RECT{0, 0, FMemo.ClientWidth(), FMemo.ClientHeight()});
        std::vector<std::string> Rows(size_t(FMemo.ClientHeight() / LH));
        for (const TRecordedOp& Op : Sink.Ops)
            if (Op.Kind == TRecordedOp::opText && Op.R.left >= FMemo.GetPaintX() &&
                size_t(Op.R.top / LH) < Rows.size())
                Rows[size_t(Op.R.top / LH)] += Op.Text;
        const int32_t Columns = (FMemo.ClientWidth() - FMemo.GetPaintX()) / CW;
        for (int32_t R = 0; R < int32_t(Rows.size()); ++R) {
            const POINT P = FMemo.GetRealPosition(POINT{0, FMemo.WinLine() + R});
            if (P.y >= int32_t(FRef.Lines.size()))
                break;
            const std::string Shown = FRef.Expanded(FRef.Lines[size_t(P.y)]);
            const size_t From = size_t(FMemo.WordWrap() ? P.x : FMemo.WinChar());
            const std::string Expected = From < Shown.size() ? Shown.substr(From) : std::string();
            const std::string& Painted = Rows[size_t(R)];
            if (!FMemo.WordWrap()) {
                // The row shows the line from the first visible column to the right edge.
                EXPECT_EQ(Painted, Expected.substr(0, Painted.size())) << "row " << R << ", line " << P.y;
                EXPECT_GE(Painted.size(), std::min<size_t>(Expected.size(), size_t(Columns) - 1))
                    << "row " << R << ", line " << P.y;
                continue;
            }
            // The rows of a wrapped line show it whole, each from where the one before ends.
            const POINT Next = FMemo.GetRealPosition(POINT{0, FMemo.WinLine() + R + 1});
            const size_t End = Next.y == P.y ? size_t(Next.x) : Shown.size();
            EXPECT_EQ(Painted, Expected.substr(0, End > From ? End - From : 0))
                << "row " << R << ", line " << P.y;
        }
    }

    const TPage& FPage;
    std::mt19937 FRandom;
    // The window the memo takes Unicode key input in, made at the first such step; it outlives the
    // memo.
    std::unique_ptr<TForm> FHost;
    THSMemo FMemo;
    TReference FRef;
    std::vector<std::vector<std::string>> FHistory, FFuture;
    // The kind of edit (its name's first word) that made each text of the history and the future.
    std::vector<std::string> FKinds, FFutureKinds;
    // The caret moved after each text of the history (an undo may take such a move back first).
    std::vector<char> FMovedAfter;
    // No move since; a move (a step for undo); moves of which an undo took back some or all.
    static constexpr char kNoMove = 0, kMoved = 1, kMovesUndone = 2;
    std::string FCopied;
    std::vector<std::string> FSteps;
    // The column a run of Up, Down and page keys keeps, from where its first key was pressed.
    int32_t FKeptColumn = 0;
    // The same column counted from the start of its wrapped row.
    int32_t FKeptRowColumn = 0;
    bool FColumnKept = false;
    const std::string Empty;
};

struct TMemoryClipboardInPlace {
    std::unique_ptr<TClipboard> Old = SetClipboard(std::make_unique<TMemoryClipboard>());
    ~TMemoryClipboardInPlace() { SetClipboard(std::move(Old)); }
};

// Cases the random runs found, kept as they were found: keys on a line of a page, with the options
// of that run, and the line they leave (and the caret's column where the case is about a move).
TEST(MemoRandomEdits, CasesTheRunsFound) {
    InitMemoUnit();
    struct Case {
        const char* Name;
        std::string Line;
        bool Wrap;
        TStringsOptions Options;
        std::vector<std::pair<WORD, unsigned>>
            Keys; // a key with its modifiers, or a character typed (0x10000 + byte)
        std::string After;
        int32_t CaretChar = -1;
    } Cases[] = {
        {"a character typed over a block marked from a line's start, on a wrapped line",
         " caf\xE9\t\xC9t\xE9       XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
         true,
         soLimitEOL | soCursorOnTabs,
         {{VK_HOME, 0}, {VK_LEFT, 0}, {VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {0, 'j'}},
         "jaf\xE9\t\xC9t\xE9       XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
        // Rows of 39, 3 and 40 columns: the kept column is past the middle row's end and within the
        // row below it, and Up or Down to the middle row stays on it, before its last character.
        {"Down and Up onto a wrapped row shorter than the kept column",
         std::string(38, 'x') + " yy " + std::string(40, 'z'),
         true,
         soLimitEOL,
         {{VK_END, 0}, {VK_DOWN, 0}},
         std::string(38, 'x') + " yy " + std::string(40, 'z'),
         41},
        {"Up onto a wrapped row shorter than the kept column",
         std::string(38, 'x') + " yy " + std::string(40, 'z'),
         true,
         soLimitEOL,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_END, 0}, {VK_UP, 0}},
         std::string(38, 'x') + " yy " + std::string(40, 'z'),
         41},
        // The word's case changed through the keys marks the word and puts the caret back: the
        // caret has not moved, and Down goes back to the column Up came from.
        {"Up onto a shorter line, a word's case changed there, and Down",
         "a longer line of words",
         false,
         soLimitEOL,
         {{VK_END, 0}, {VK_UP, 0}, {'K', Ctrl}, {'F', Ctrl}, {VK_DOWN, 0}},
         "a longer line of words",
         22},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        THSMemo Memo(nullptr);
        Memo.SetFixedMetrics(CW, LH);
        Memo.SetBounds(0, 0, 330, 12 * LH);
        TCustomMemoSource* S = Memo.GetSource();
        S->KeepTrailingBlanks = true;
        S->SetOptions((S->Options() | soUseTabCharacter | soOverwriteBlocks | C.Options) &
                      ~(soAutoIndent | soBackUnindents | soSmartTab | soPersistentBlocks));
        Memo.SetText("first\r\n" + C.Line + "\r\nlast");
        Memo.SetWordWrap(C.Wrap);
        S->JumpTo(0, 1);
        for (const auto& [Vk, Modifiers] : C.Keys)
            if (Vk)
                Key(Memo, Vk, Modifiers);
            else
                Memo.Perform(WM_CHAR, WPARAM(Modifiers), 0);
        EXPECT_EQ(S->Strings().GetRaw(1), C.After);
        if (C.CaretChar >= 0) {
            EXPECT_EQ(S->GetCurLine(), 1);
            EXPECT_EQ(S->GetCurChar(), C.CaretChar);
        }
    }
}

TEST(MemoRandomEdits, RunsOfEditsKeepTheModelTheViewAndTheCharactersRight) {
    InitMemoUnit();
    TMemoryClipboardInPlace Clip;
    const TPage Pages[] = {
        {"Latin-1", "Z:\\usr\\share\\doc\\apache2-doc\\manual\\de\\bind.html", 1252},
        {"UTF-8", "Z:\\usr\\share\\doc\\apache2-doc\\manual\\ja\\bind.html", CP_UTF8},
        {"EUC-KR", "Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html", 949},
        // Half-width katakana are bytes from 0xA1 to 0xDF alone, the program's letters of those
        // bytes, and their trail bytes may be ASCII ("{" in 本).
        {"Shift_JIS", nullptr, 932, "Shift_JIS",
         L"\uFF76\uFF80\uFF76\uFF85\u6F22x Ab{\u65E5\u672C\u8A9E} \uFF9E"},
        // And a character of three bytes (0x8F ...) that the platform's tables do not know.
        {"EUC-JP", nullptr, 20932, "EUC-JP", L"\u6F22x Ab \u65E5\u672C\u8A9E"},
    };
    const char* Env = std::getenv("ZEL_RANDOM_EDIT_RUNS");
    const char* OneSeed = std::getenv("ZEL_RANDOM_EDIT_SEED");
    const int Runs = Env ? std::max(1, std::atoi(Env)) : 2;
    const int StepsPerRun = 120;
    for (const TPage& Page : Pages) {
        std::ifstream F(Page.Path ? Page.Path : "", std::ios::binary);
        std::string Bytes = Page.Path ? std::string{std::istreambuf_iterator<char>(F), {}}
                                      : JapanesePageIn(Page.CodePage, Page.Charset, Page.Extra);
        if (Bytes.empty())
            GTEST_SKIP() << "apache2-doc is not installed";
        if (Page.Extra) {
            // The characters of Extra at the end of every line of the top too, so that runs meet them.
            const size_t From = Bytes.find("</title>\n") + 9;
            const std::string Tail = " " + Bytes.substr(From, Bytes.find('\n', From) - From);
            size_t At = 0;
            for (int N = 0; N < 60 && (At = Bytes.find('\n', At)) != std::string::npos; ++N)
                At = Bytes.insert(At, Tail).find('\n', At + Tail.size()) + 1;
        }
        if (Page.CodePage == 20932)
            Bytes.insert(Bytes.find("</title>") + 9, "a\x8F\xB0\xA1\xB0\xA1z\n");
        // The top of the page, where its head and first paragraphs are: runs stay short.
        size_t Cut = 0;
        for (int Lines = 0; Lines < 60 && Cut != std::string::npos; ++Lines)
            Cut = Bytes.find('\n', Cut + 1);
        Bytes = Bytes.substr(0, Cut);
        for (int Run = 0; Run < Runs; ++Run) {
            const uint32_t Seed =
                OneSeed ? uint32_t(std::strtoul(OneSeed, nullptr, 10)) : 0x5EED0000u + uint32_t(Run);
            // Every other run wraps its lines, keeps the caret to the lines' ends and steps over
            // tabs whole, with other tab stops.
            const bool Other = Seed % 2 == 1;
            const char* Stops = Other ? "3,6" : "9,17";
            SCOPED_TRACE(std::string(Page.Name) + ", seed " + std::to_string(Seed));
            TRandomEdits Edits(Page, Bytes, Seed, Other, Stops, Other ? soLimitEOL | soCursorOnTabs : 0);
            for (int Step = 0; Step < StepsPerRun && !Edits.Failed(); ++Step)
                Edits.Step();
            if (Edits.Failed()) {
                ADD_FAILURE() << "seed " << Seed << " on the " << Page.Name
                              << " page failed after: " << Edits.Steps();
                return;
            }
            if (OneSeed)
                break;
        }
    }
}

} // namespace

// The random byte-keeping test: a page drawn from every character set the editor holds, made from
// real documentation with the bytes commands have broken before, and a command drawn from those
// that change text, run as a user runs it (keys into the view, the menu's items, the Replace
// dialog's options). The saved bytes are compared with what the command may do, worked out apart
// from the product; undo must give the page back byte for byte, and redo the command's bytes.
//
// ZEL_RANDOM_SEED repeats a run; ZEL_RANDOM_DRAWS sets its length (a few hundred in the suite).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

#include "KeyInput.h"
#include "ProgramWithEngineTest.h"
#include "RandomPages.h"
#include "SpellDialogTurns.h"
#include "controls/memo/Memo.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/MemoSource.h"
#include "editor/core/AppState.h"
#include "editor/core/FileInfo.h"
#include "editor/mainwindow/MainForm.h"
#include "framework/core/Registry.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Menus.h"
#include "shellcontrols/OpenDialogForm.h"

namespace fs = std::filesystem;

namespace {

// What a saved page may be: one of several patterns, each a run of pieces, each piece one of its
// alternatives (a letter that a tool may or may not change, a line that may lose one blank or two).
using TPiece = std::vector<std::string>;
using TPattern = std::vector<TPiece>;

// Every way of reading the pieces is tried: the places the pieces so far can end at are kept (an
// alternative that matches here may leave the next piece nothing to match, where another would).
bool Matches(const TPattern& Pattern, const std::string& Bytes) {
    std::vector<size_t> Ends{0}, Next;
    for (const TPiece& Piece : Pattern) {
        Next.clear();
        for (size_t At : Ends)
            for (const std::string& Alternative : Piece)
                if (Bytes.compare(At, Alternative.size(), Alternative) == 0 &&
                    std::find(Next.begin(), Next.end(), At + Alternative.size()) == Next.end())
                    Next.push_back(At + Alternative.size());
        if (Next.empty())
            return false;
        Ends.swap(Next);
    }
    return std::find(Ends.begin(), Ends.end(), Bytes.size()) != Ends.end();
}

std::string FirstOf(const TPattern& Pattern) {
    std::string Out;
    for (const TPiece& Piece : Pattern)
        Out += Piece.front();
    return Out;
}

struct TExpectation {
    std::vector<TPattern> Patterns;
    // A refusal may leave the page as it was, when a box says why with this word in it.
    std::string RefusalWord, OtherRefusalWord;
    bool RefusalAllowed = false;
    void Exactly(const std::string& Bytes) { Patterns.push_back({{Bytes}}); }
};

std::string Lower(std::string S) {
    for (char& C : S)
        C = char(tolower(uint8_t(C)));
    return S;
}

std::string ReadFileBytes(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

uint64_t SeedOfTheRun() {
    if (const char* S = getenv("ZEL_RANDOM_SEED"); S && *S)
        return strtoull(S, nullptr, 10);
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ GetCurrentProcessId();
}

int DrawsOfTheRun() {
    if (const char* S = getenv("ZEL_RANDOM_DRAWS"); S && atoi(S) > 0)
        return atoi(S);
    return 160;
}

enum class TCommand {
    UpperLines,
    LowerLines,
    UpperAll,
    LowerAll,
    PopupUpper,
    PopupLower,
    QuickUpper,
    QuickLower,
    QuickStrip,
    Template,
    ReplaceAllCase,
    ReplaceAllNoCase,
    Indent,
    Unindent,
    Paste,
    Convert,
    Comment,
    Type,
    Enter,
    Delete,
    Backspace,
    CutPaste,
    DragBlock,
    ReplaceAllOwn,
    SpellChange,
    ReplaceAllOwnNoCase,
};
// The second key of a Ctrl+K pair is pressed alone, as the menus leave a user no other way: with
// Ctrl, N, O and U are the main window's New, Open and underline.
const char* const CommandNames[] = {"Ctrl+K N on lines",
                                    "Ctrl+K O on lines",
                                    "Ctrl+A, Ctrl+K N",
                                    "Ctrl+A, Ctrl+K O",
                                    "popup Uppercase",
                                    "popup Lowercase",
                                    "Quick Uppercase",
                                    "Quick Lowercase",
                                    "Quick Strip HTML Tags",
                                    "Template",
                                    "Replace All, Match Case",
                                    "Replace All",
                                    "Ctrl+K I",
                                    "Ctrl+K U",
                                    "Ctrl+V",
                                    "Convert Text File Format",
                                    "Alt+M (Tags > Comment)",
                                    "typing",
                                    "Enter",
                                    "Delete",
                                    "Backspace",
                                    "Ctrl+X, Ctrl+V elsewhere",
                                    "a drag of lines elsewhere",
                                    "Replace All of the page's own letters",
                                    "F7, Change",
                                    "Replace All of the page's own letters, blind to case"};
constexpr int CommandCount = int(std::size(CommandNames));

// The spell dialog's text is the program's code page (1252): a character of it, and back.
bool CharOf1252(uint32_t Code, char& Byte) {
    if (Code >= 0x10000)
        return false;
    const wchar_t W = wchar_t(Code);
    BOOL Lossy = FALSE;
    return WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &W, 1, &Byte, 1, nullptr, &Lossy) == 1 && !Lossy;
}
std::wstring WideOf1252(const std::string& Text) {
    std::wstring W(Text.size(), L'\0');
    const int N = MultiByteToWideChar(1252, 0, Text.data(), int(Text.size()), W.data(), int(W.size()));
    W.resize(size_t(std::max(N, 0)));
    return W;
}

// What stands inside a word: a letter, or a mark that goes with the letter before it.
bool InWord(uint32_t Code) {
    if (Code >= 0x10000)
        return false;
    const wchar_t W = wchar_t(Code);
    WORD Type = 0;
    return IsCharAlphaW(W) || (GetStringTypeW(CT_CTYPE3, &W, 1, &Type) && (Type & C3_NONSPACING));
}

// Where a word stands whole in the units: no letter (or a mark of one) right before or after it.
// A letter of the program's code page goes on a word only where the check's language has it among
// its letters (a spacing accent such as U+02C6 is a letter to the platform, not to a language).
std::vector<size_t> WholeWordsAt(const TUnits& U, const std::u32string& Word, const std::string& Letters) {
    const auto Joins = [&](uint32_t Code) {
        char B;
        return InWord(Code) && (!CharOf1252(Code, B) || Letters.find(B) != std::string::npos);
    };
    std::vector<size_t> At;
    for (size_t i = 0; !Word.empty() && i + Word.size() <= U.size() && At.size() < 64; ++i) {
        bool Match = (i == 0 || !Joins(U[i - 1].Code)) &&
                     (i + Word.size() == U.size() || !Joins(U[i + Word.size()].Code));
        for (size_t k = 0; Match && k < Word.size(); ++k)
            Match = U[i + k].Code == Word[k];
        if (Match)
            At.push_back(i);
    }
    return At;
}

// The spell check runs its own modal loop: a thread timer gives the test its turns inside it.
std::function<void()> SpellTurn;
void CALLBACK SpellTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (SpellTurn)
        SpellTurn();
}

std::string EngineToolsKey() {
    return std::string(ZelRegistryRoot) + "\\Validator DLL\\Tools";
}

class ByteKeepingTest : public TProgramWithEngineTest {
protected:
    void TearDown() override {
        // The stored choice of Convert's line end is given back as it was.
        TRegistry Reg;
        if (LineEndChanged && Reg.OpenKey(EngineToolsKey(), false)) {
            if (StoredLineEnd >= 0)
                Reg.WriteInteger("ConvertToolFileType", StoredLineEnd);
            else
                Reg.DeleteValue("ConvertToolFileType");
        }
        TProgramWithEngineTest::TearDown();
    }

    TCustomMemoSource* Source() { return Form->ActiveEditorSource(); }

    // Handles what the input and the commands brought until nothing more comes.
    void Settle() {
        int Quiet = 0;
        PumpUntil(
            [&] {
                // Timers and paints come for ever; they carry no command.
                Quiet = GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE) == 0 ? Quiet + 1 : 0;
                return Quiet >= 3;
            },
            3000);
    }

    bool Keys(const std::vector<TKeyStroke>& Strokes) {
        SetForegroundWindow(Form->Handle());
        Form->SetActiveControl(Form->ActiveEditorMemo);
        SetFocus(Form->ActiveEditorMemo->Handle());
        Settle();
        const bool Sent = SendKeys(Strokes);
        Settle();
        return Sent;
    }

    void ClickItem(const std::string& Name) {
        TMenuItem* Item = Form->Item(Name);
        ASSERT_NE(Item, nullptr) << Name;
        // As the menu chooses it: through the window, whose guard turns a refusal into its box.
        SendMessageA(Form->Handle(), WM_COMMAND, MAKEWPARAM(Item->Command(), 0), 0);
        Settle();
    }

    std::string Saved() {
        // A command that works on the file (Convert) is judged by the file it wrote.
        if (!OnDisk)
            Form->SaveFileTab(nullptr, -1, 4);
        return ReadFileBytes(File);
    }

    // Every box shown since the command began, the program's and the engine's.
    std::string BoxesSince() {
        std::string Out;
        for (size_t k = BoxesBefore; k < Boxes.size(); ++k)
            Out += Boxes[k].Caption + ": " + Boxes[k].Text + "\n";
        const std::string Engine = Program->EngineBoxes();
        if (Engine.size() > EngineBoxesBefore)
            Out += Engine.substr(EngineBoxesBefore);
        return Out;
    }
    void MarkBoxes() {
        BoxesBefore = Boxes.size();
        EngineBoxesBefore = Program->EngineBoxes().size();
    }

    // The page with every line end written as LF, to tell a fault of line ends from others.
    std::string OneLineEnd(const TPageKind& Kind, const std::string& Bytes) {
        const size_t Width = Kind.Form == TPageForm::Utf32LE || Kind.Form == TPageForm::Utf32BE   ? 4
                             : Kind.Form == TPageForm::Utf16LE || Kind.Form == TPageForm::Utf16BE ? 2
                                                                                                  : 1;
        std::string Cr, Lf;
        EncodeUnit(Kind, '\r', Cr);
        EncodeUnit(Kind, '\n', Lf);
        std::string Out;
        for (size_t i = 0; i < Bytes.size(); i += Width) {
            const std::string Unit = Bytes.substr(i, Width);
            if (Unit == Cr) {
                Out += Lf;
                if (Bytes.compare(i + Width, Width, Lf) == 0)
                    i += Width;
            } else {
                Out += Unit;
            }
        }
        return Out;
    }

    // Fails the test, with everything needed to repeat and read the draw.
    void Fail(const std::string& Step, const std::string& What) {
        ++Failures;
        if (Failures > 400)
            return;
        ADD_FAILURE() << "seed " << Seed << ", draw " << Draw << ": " << Page.Kind->Name << " page from "
                      << Page.Material << ", " << CommandNames[int(Command)] << ", " << Step << ": " << What
                      << "\n  boxes: " << BoxesSince() << "\n  status after the command: " << Status
                      << "\n  page kept in " << Kept;
    }

    // Checks the saved page against what the command may make of it; answers the saved bytes.
    std::string Check(const std::string& Step, const TExpectation& E) {
        const std::string Bytes = Saved();
        for (const TPattern& P : E.Patterns)
            if (Matches(P, Bytes))
                return Bytes;
        const std::string Original = Page.Bytes();
        if (E.RefusalAllowed && Bytes == Original) {
            // Said in a box, or on the status line where a key's refusal is told.
            const std::string Said = Lower(BoxesSince() + "\n" + Status);
            if (Said.find(Lower(E.RefusalWord)) == std::string::npos &&
                (E.OtherRefusalWord.empty() || Said.find(Lower(E.OtherRefusalWord)) == std::string::npos))
                Fail(Step, "refused without a box that says why (\"" + E.RefusalWord + "\")");
            return Bytes;
        }
        std::string What = "no expectation";
        if (!E.Patterns.empty()) {
            const std::string Want = FirstOf(E.Patterns.front());
            What = DescribeDifference(Want, Bytes);
            const std::string WantLf = OneLineEnd(*Page.Kind, Want), BytesLf = OneLineEnd(*Page.Kind, Bytes);
            if (Want != Bytes && WantLf == BytesLf)
                What += "\n  (the line ends alone differ)";
            else if (WantLf != Want || BytesLf != Bytes)
                What += "\n  every line end made LF, " + DescribeDifference(WantLf, BytesLf);
        }
        // The saved bytes beside the page, to compare.
        std::ofstream(Kept + "." + Step.substr(Step.rfind(' ') + 1) + ".saved", std::ios::binary) << Bytes;
        Fail(Step, What);
        return Bytes;
    }

    // When the last drag pressed the mouse button.
    DWORD LastPress = 0;
    size_t Pick(size_t Count) { return size_t(std::uniform_int_distribution<size_t>(0, Count - 1)(Random)); }

    void RunDraw();
    bool DownToLine(size_t Line, unsigned Modifiers);
    bool CaretToLine(size_t Line);
    bool SelectLines(size_t First, size_t Last);
    TExpectation CaseOfLines(size_t First, size_t Last, bool Upper);
    bool ToolMayRefuse(TExpectation& E);
    TExpectation TagCase(bool Upper);
    TExpectation StripTags();
    TExpectation ReplaceAll(bool MatchCase);
    TExpectation IndentLines(size_t First, size_t Last, bool In);
    TExpectation PasteAtLine(size_t Line);
    TExpectation ConvertFile();
    TExpectation FillTemplate();
    TExpectation CommentLines(size_t First, size_t Last, bool Selected);
    bool CaretAtLineEdge(size_t Line, bool AtEnd);
    size_t EdgeUnit(size_t Line, bool AtEnd) const;
    TExpectation TypeAt(size_t Line, bool AtEnd, int& Steps);
    TExpectation EnterAt(size_t Line, bool AtEnd);
    TExpectation RemoveAt(size_t Line, bool AtEnd, bool Forward);
    TExpectation CutAndPaste(int& Steps, bool Drag);
    void DragLines(size_t First, size_t Last, size_t Target, TExpectation& E);
    TExpectation ReplaceAllOwnLetters(bool MatchCase);
    TExpectation SpellChange();
    void PickLineEndOfConvert(int32_t Choice);

    uint64_t Seed = 0;
    std::mt19937 Random;
    int Draw = 0;
    int Failures = 0;
    TPage Page;
    TCommand Command = TCommand::UpperLines;
    // What the status line said after the command, before a save put its own word there.
    std::string Status;
    std::string File, Kept;
    std::vector<size_t> Starts;
    size_t BoxesBefore = 0, EngineBoxesBefore = 0;
    bool OnDisk = false;
    // The stored choice of Convert's line end before the test changed it (-1: none was stored).
    int32_t StoredLineEnd = -1;
    bool LineEndChanged = false;
    // The number of undo records before a command whose steps of undo are not known in advance
    // (-1: none): undo goes on until the list is back to it.
    int32_t UndoMark = -1;
};

// Down, with the modifiers given, until the caret stands on the line. With word wrap on a line
// takes one row or more, and Down moves by rows: as many presses as lines are left never pass the
// line, so they go in runs until it is reached. False when the caret stops short of it.
bool ByteKeepingTest::DownToLine(size_t Line, unsigned Modifiers) {
    for (;;) {
        const TPosition Before = Source()->Caret();
        if (size_t(Before.Line) >= Line)
            return size_t(Before.Line) == Line;
        Keys({{VK_DOWN, Modifiers, int(Line - size_t(Before.Line))}});
        const TPosition& After = Source()->Caret();
        if (After.Line == Before.Line && After.Char == Before.Char)
            return false;
    }
}

// The caret at a line's start, as a person puts it there with the keys: Ctrl+Home, then Down.
bool ByteKeepingTest::CaretToLine(size_t Line) {
    Keys({{VK_HOME, kmCtrl}});
    const bool Reached = DownToLine(Line, 0);
    const TPosition& C = Source()->Caret();
    if (!Reached || C.Line != int32_t(Line) || C.Char != 0 || Source()->SelectionType() != stNotSelected) {
        Fail("putting the caret on a line by the keys",
             "meant the start of line " + std::to_string(Line) +
                 " without a selection, the caret stands at line " + std::to_string(C.Line) + " character " +
                 std::to_string(C.Char) +
                 (Source()->SelectionType() != stNotSelected ? ", with a selection" : ""));
        return false;
    }
    return true;
}

// Lines First to Last selected with the keys, from the first line's start to the last one's end,
// the caret at the end: Shift+Down row by row to the start of the line after the last, Shift+Up to
// the last one's last row and Shift+End; to the page's last line Ctrl+Shift+End. Fails the draw
// when the selection the program reports is another.
bool ByteKeepingTest::SelectLines(size_t First, size_t Last) {
    if (!CaretToLine(First))
        return false;
    if (Last + 1 < Starts.size() - 1) {
        // End goes to the end of a row, so it is pressed on the last line's last row, which Up
        // reaches from the next line's start.
        DownToLine(Last + 1, kmShift);
        Keys({{VK_UP, kmShift}, {VK_END, kmShift}});
    } else {
        Keys({{VK_END, kmCtrl | kmShift}});
    }
    const int32_t End = int32_t(Source()->Lines()[int(Last)].size());
    TMemoRect R;
    Source()->GetSelectionRect(R);
    const TPosition& C = Source()->Caret();
    const bool Empty = First == Last && End == 0;
    const bool Meant = Empty ? Source()->SelectionType() == stNotSelected || Source()->IsBlockEmpty()
                             : Source()->SelectionType() == stStreamSel &&
                                   R == TMemoRect{0, int32_t(First), End, int32_t(Last)};
    if (Meant && C.Line == int32_t(Last) && C.Char == End)
        return true;
    Fail("selecting lines by the keys",
         "meant line " + std::to_string(First) + " character 0 to line " + std::to_string(Last) +
             " character " + std::to_string(End) + " with the caret at its end; selected " +
             (Source()->SelectionType() == stNotSelected
                  ? std::string("nothing")
                  : "line " + std::to_string(R.Top) + " character " + std::to_string(R.Left) + " to line " +
                        std::to_string(R.Bottom) + " character " + std::to_string(R.Right)) +
             ", the caret at line " + std::to_string(C.Line) + " character " + std::to_string(C.Char));
    return false;
}

TExpectation ByteKeepingTest::CaseOfLines(size_t First, size_t Last, bool Upper) {
    TExpectation E;
    if (Page.Kind->ReadOnly) {
        E.RefusalAllowed = true;
        E.RefusalWord = Page.Kind->Charset;
        return E;
    }
    TUnits Out = Page.Units;
    for (size_t i = Starts[First]; i < Starts[Last + 1]; ++i) {
        const uint32_t To = CaseOf(*Page.Kind, Out[i].Code, Upper);
        std::string Bytes;
        if (To != Out[i].Code && EncodeUnit(*Page.Kind, To, Bytes))
            Out[i] = {Bytes, To};
    }
    E.Exactly(Page.BytesOf(Out));
    return E;
}

// A tag tool may refuse a page with a NUL (and must keep every byte if it goes on); it refuses a
// page whose characters its bytes do not tell, and then there is nothing else it may do.
bool ByteKeepingTest::ToolMayRefuse(TExpectation& E) {
    if (!Page.Kind->ReadOnly && !Page.HasNul)
        return false;
    E.RefusalAllowed = true;
    E.RefusalWord = Page.Kind->ReadOnly ? Page.Kind->Charset : "NUL";
    // A page with both may be refused for either.
    if (Page.Kind->ReadOnly && Page.HasNul)
        E.OtherRefusalWord = "NUL";
    return Page.Kind->ReadOnly;
}

TExpectation ByteKeepingTest::TagCase(bool Upper) {
    TExpectation E;
    if (ToolMayRefuse(E))
        return E;
    const TTagReading Tags = ReadTags(Page.Units);
    TPattern P{{Page.Bom}};
    for (size_t i = 0; i < Page.Units.size(); ++i) {
        const TUnit& U = Page.Units[i];
        const TTagRole Role = Tags.Roles[i];
        if (Role != TTagRole::Name && Role != TTagRole::Loose) {
            P.push_back({U.Bytes});
            continue;
        }
        std::string To;
        const uint32_t Code = U.Code >= 'a' && U.Code <= 'z' && Upper    ? U.Code - 32
                              : U.Code >= 'A' && U.Code <= 'Z' && !Upper ? U.Code + 32
                                                                         : U.Code;
        EncodeUnit(*Page.Kind, Code, To);
        if (Role == TTagRole::Name && i < Tags.Unclear)
            P.push_back({To});
        else
            P.push_back({To, U.Bytes});
    }
    E.Patterns.push_back(P);
    return E;
}

TExpectation ByteKeepingTest::StripTags() {
    TExpectation E;
    if (ToolMayRefuse(E))
        return E;
    const TTagReading Tags = ReadTags(Page.Units);
    TUnits Stripped, Unclear;
    for (size_t i = 0; i < Page.Units.size(); ++i) {
        const bool Keep = Tags.Roles[i] == TTagRole::Kept || IsLineEnd(Page.Units[i].Code);
        if (Keep)
            Stripped.push_back(Page.Units[i]);
        if (Keep || i >= Tags.Unclear)
            Unclear.push_back(Page.Units[i]);
    }
    E.Exactly(Page.BytesOf(Stripped));
    // Where a quoted value runs over a line end the tag's end cannot be told: from its "<" on the
    // page may be kept as text.
    if (Tags.Unclear < Page.Units.size())
        E.Exactly(Page.BytesOf(Unclear));
    return E;
}

TExpectation ByteKeepingTest::ReplaceAll(bool MatchCase) {
    // A word of ASCII letters from the page (in its text, a tag, a block: wherever it stands).
    std::vector<size_t> Letters;
    for (size_t i = 0; i < Page.Units.size(); ++i)
        if (Page.Units[i].Code < 0x80 && isalpha(int(Page.Units[i].Code)))
            Letters.push_back(i);
    std::string Find;
    const size_t Length = 2 + Pick(4);
    if (!Letters.empty()) {
        for (size_t i = Letters[Pick(Letters.size())]; i < Page.Units.size() && Find.size() < Length; ++i) {
            if (!(Page.Units[i].Code < 0x80 && isalpha(int(Page.Units[i].Code))))
                break;
            Find += char(Page.Units[i].Code);
        }
    }
    if (Find.empty())
        Find = "html";
    if (!MatchCase && Pick(2))
        for (char& C : Find)
            C = char(Pick(2) ? toupper(uint8_t(C)) : tolower(uint8_t(C)));
    // The replacement: letters of the page's own text, ASCII, or a character the page may lack.
    std::u32string With;
    const size_t Choice = Pick(4);
    if (Choice == 0) {
        With = U"Zq";
    } else if (Choice == 1) {
        With = U"\u0416\u4E2D";
    } else {
        for (size_t Tries = 0; Tries < 40 && With.size() < 3; ++Tries) {
            const TUnit& U = Page.Units[Pick(Page.Units.size())];
            if (U.Code >= 0x80 && U.Code != 0xFEFF)
                With += char32_t(U.Code);
        }
        if (With.empty())
            With = U"\u00E9t\u00E9";
    }
    std::wstring WideWith, WideFind(Find.begin(), Find.end());
    for (char32_t C : With)
        WideWith += wchar_t(C); // the replacements above stay in the first plane
    TSearchOptions& O = *TCustomMemoSource::GetSearchOptions();
    O.InitValues();
    O.SetFindChars(WideFind);
    O.SetReplaceChars(WideWith);
    O.CaseSensitive = MatchCase;
    O.WholeWordsOnly = false;
    O.RegularExpr = false;
    O.PromptOnReplace = false;
    O.ReplaceAll = true;
    O.Direction = sdForward;
    O.Scope = ssGlobal;
    O.Origin = soEntireScope;

    TExpectation E;
    E.RefusalAllowed = Page.Kind->ReadOnly;
    E.RefusalWord = Page.Kind->ReadOnly ? Page.Kind->Charset : "";
    TUnits WithUnits;
    bool Holds = !Page.Kind->ReadOnly;
    for (char32_t C : With) {
        TUnit U{std::string(), uint32_t(C)};
        Holds = Holds && EncodeUnit(*Page.Kind, U.Code, U.Bytes);
        WithUnits.push_back(U);
    }
    TUnits Out;
    size_t Count = 0;
    for (size_t i = 0; i < Page.Units.size();) {
        bool Match = i + Find.size() <= Page.Units.size();
        for (size_t k = 0; Match && k < Find.size(); ++k) {
            const uint32_t C = Page.Units[i + k].Code;
            Match = C < 0x80 &&
                    (MatchCase ? C == uint8_t(Find[k]) : tolower(int(C)) == tolower(uint8_t(Find[k])));
        }
        if (Match) {
            Out.insert(Out.end(), WithUnits.begin(), WithUnits.end());
            i += Find.size();
            ++Count;
        } else {
            Out.push_back(Page.Units[i++]);
        }
    }
    if (!Holds || Count == 0 || Page.Kind->ReadOnly)
        E.Exactly(Page.Bytes());
    else
        E.Exactly(Page.BytesOf(Out));
    try {
        Source()->Replace();
    } catch (const std::exception& Error) {
        Boxes.push_back({Error.what(), "thrown", 0});
    }
    Settle();
    return E;
}

TExpectation ByteKeepingTest::IndentLines(size_t First, size_t Last, bool In) {
    TExpectation E;
    if (Page.Kind->ReadOnly) {
        E.Exactly(Page.Bytes());
        return E;
    }
    const std::string Indent = Source()->BlockIndentText.empty()
                                   ? std::string(size_t(Source()->BlockIndent()), ' ')
                                   : Source()->BlockIndentText;
    const size_t Width = Indent.size();
    TPattern P{{Page.Bom}};
    auto bytes = [&](size_t From, size_t To) {
        std::string Out;
        for (size_t k = From; k < To; ++k)
            Out += Page.Units[k].Bytes;
        return Out;
    };
    for (size_t L = 0; L + 1 < Starts.size(); ++L) {
        const size_t Begin = Starts[L], End = Starts[L + 1];
        if (L < First || L > Last) {
            P.push_back({bytes(Begin, End)});
            continue;
        }
        const size_t ContentEnd = LineContentEnd(Page.Units, Begin, End);
        if (In) {
            std::string Prefix;
            for (char C : Indent) {
                std::string B;
                EncodeUnit(*Page.Kind, uint8_t(C), B);
                Prefix += B;
            }
            P.push_back({ContentEnd == Begin ? bytes(Begin, End) : Prefix + bytes(Begin, End)});
            continue;
        }
        // Leading blanks up to the indent's width in columns; a tab among them is a whole level,
        // so with one any number of blanks up to it may go.
        size_t Spaces = 0;
        bool Tab = false;
        while (Begin + Spaces < ContentEnd && Spaces < Width) {
            const uint32_t C = Page.Units[Begin + Spaces].Code;
            if (C == '\t')
                Tab = true;
            if (C != ' ' && C != '\t')
                break;
            ++Spaces;
            if (C == '\t')
                break;
        }
        TPiece Piece{bytes(Begin + Spaces, End)};
        if (Tab)
            for (size_t k = 0; k < Spaces; ++k)
                Piece.push_back(bytes(Begin + k, End));
        P.push_back(Piece);
    }
    E.Patterns.push_back(P);
    return E;
}

TExpectation ByteKeepingTest::PasteAtLine(size_t Line) {
    // A run of the page's own characters, and at times one it may lack.
    std::u32string Text;
    const size_t From = Pick(Page.Units.size()), Length = 1 + Pick(10);
    for (size_t i = From; i < Page.Units.size() && Text.size() < Length; ++i) {
        const uint32_t C = Page.Units[i].Code;
        if (C == 0 || IsLineEnd(C) || C >= 0x10000)
            break;
        Text += char32_t(C);
    }
    if (Text.empty() || Pick(4) == 0)
        Text += Pick(2) ? U'\u4E2D' : U'\u0416';
    std::wstring Wide;
    for (char32_t C : Text)
        Wide += wchar_t(C);
    Clipboard().SetAsUnicodeText(Wide);
    TUnits Pasted;
    bool Holds = !Page.Kind->ReadOnly;
    for (char32_t C : Text) {
        TUnit U{std::string(), uint32_t(C)};
        Holds = Holds && EncodeUnit(*Page.Kind, U.Code, U.Bytes);
        Pasted.push_back(U);
    }
    TExpectation E;
    if (!Holds && Page.Kind->AsciiOnly) {
        E.RefusalAllowed = true;
        E.RefusalWord = Page.Kind->Charset;
    } else if (!Holds) {
        E.Exactly(Page.Bytes());
    } else {
        TUnits Out = Page.Units;
        Out.insert(Out.begin() + std::ptrdiff_t(Starts[Line]), Pasted.begin(), Pasted.end());
        E.Exactly(Page.BytesOf(Out));
    }
    if (CaretToLine(Line))
        Keys({{'V', kmCtrl}});
    return E;
}

// Convert's line end is the engine's option, stored where its options dialog stores it and read by
// the engine from there: 1 CR LF, 2 CR, 3 LF.
void ByteKeepingTest::PickLineEndOfConvert(int32_t Choice) {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(EngineToolsKey(), true));
    if (!LineEndChanged) {
        StoredLineEnd = Reg.ValueExists("ConvertToolFileType") ? Reg.ReadInteger("ConvertToolFileType") : -1;
        LineEndChanged = true;
    }
    Reg.WriteInteger("ConvertToolFileType", Choice);
    Reg.CloseKey();
    ASSERT_GE(Engine.ZELReadFromRegistry(p->vol->optionsHandle, 0), 0);
}

// Convert, on the file of the open page, chosen in its open dialog: every line end becomes the one
// the options name, and nothing else changes (the character set, the mark, a last line without an
// end). A file holding a NUL may be refused with a box that names it.
TExpectation ByteKeepingTest::ConvertFile() {
    const int32_t Choice = int32_t(1 + Pick(3));
    PickLineEndOfConvert(Choice);
    const std::string End = Choice == 1 ? "\r\n" : Choice == 2 ? "\r" : "\n";
    TUnits Ends;
    for (char C : End) {
        TUnit U{std::string(), uint32_t(uint8_t(C))};
        EncodeUnit(*Page.Kind, U.Code, U.Bytes);
        Ends.push_back(U);
    }
    TUnits Out;
    for (size_t L = 0; L + 1 < Starts.size(); ++L) {
        const size_t Begin = Starts[L], Next = Starts[L + 1],
                     ContentEnd = LineContentEnd(Page.Units, Begin, Next);
        Out.insert(Out.end(), Page.Units.begin() + std::ptrdiff_t(Begin),
                   Page.Units.begin() + std::ptrdiff_t(ContentEnd));
        if (ContentEnd < Next)
            Out.insert(Out.end(), Ends.begin(), Ends.end());
    }
    TExpectation E;
    E.Exactly(Page.BytesOf(Out));
    E.RefusalAllowed = Page.HasNul;
    E.RefusalWord = "NUL";
    OnDisk = true;
    char Folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Folder);
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<TNVFrmOpenDlg&>(F);
        D.FileNameEdit()->SetText(File);
        PostMessageA(D.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(D.OpenButton()->Handle()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(D.OpenButton()->Handle()));
    });
    // The editor may offer to read the converted file again: yes.
    BoxAnswer = IDYES;
    ClickItem("ToolsConvert");
    BoxAnswer = IDOK;
    SetModalHook(nullptr);
    SetCurrentDirectoryA(Folder);
    return E;
}

// The template tool: the lines between the end of the symbol list and the end marker become the
// template file's lines; every other byte stays, the ends of the lines around them included. The
// lines it puts in may end as any line of the page does. A page whose characters its bytes do not
// tell, or that holds a NUL, is refused and kept.
TExpectation ByteKeepingTest::FillTemplate() {
    TExpectation E;
    if (!Page.HasTemplate || Page.HasNul || Page.Kind->ReadOnly) {
        E.Exactly(Page.Bytes());
        return E;
    }
    auto text = [&](size_t L) {
        std::string Out;
        for (size_t k = Starts[L]; k < LineContentEnd(Page.Units, Starts[L], Starts[L + 1]); ++k)
            Out += Page.Units[k].Code < 0x80 ? char(Page.Units[k].Code) : '?';
        return Out;
    };
    auto bytes = [&](size_t From, size_t To) {
        std::string Out;
        for (size_t k = From; k < To; ++k)
            Out += Page.Units[k].Bytes;
        return Out;
    };
    auto encoded = [&](const std::string& Ascii) {
        std::string Out, B;
        for (char C : Ascii) {
            EncodeUnit(*Page.Kind, uint8_t(C), B);
            Out += B;
        }
        return Out;
    };
    const size_t Lines = Starts.size() - 1;
    size_t Open = 0;
    while (Open < Lines && text(Open).find("<!-- TEMPLATESTART") == std::string::npos)
        ++Open;
    size_t ListEnd = Open + 1;
    while (ListEnd < Lines && text(ListEnd).rfind("-->", 0) != 0)
        ++ListEnd;
    size_t Close = ListEnd + 1;
    while (Close < Lines && text(Close).find("<!-- TEMPLATEEND -->") == std::string::npos)
        ++Close;
    if (Close >= Lines) {
        Fail("making the template's expectation", "the page's template block was not found");
        return E;
    }
    TPattern P{{Page.Bom}, {bytes(0, Starts[ListEnd + 1])}};
    const TPiece AnyEnd{encoded("\r\n"), encoded("\r"), encoded("\n")};
    for (const std::string& Line : TemplateFileLines()) {
        P.push_back({encoded(Line)});
        P.push_back(AnyEnd);
    }
    P.push_back({bytes(Starts[Close], Page.Units.size())});
    E.Patterns.push_back(P);
    return E;
}

// Tags > Comment: "<!-- " and " -->" around the selected lines, or both at the caret where nothing
// is selected; every other byte stays.
TExpectation ByteKeepingTest::CommentLines(size_t First, size_t Last, bool Selected) {
    TExpectation E;
    if (Page.Kind->ReadOnly) {
        E.RefusalAllowed = true;
        E.RefusalWord = Page.Kind->Charset;
        E.OtherRefusalWord = "read only";
        return E;
    }
    auto units = [&](const char* Text) {
        TUnits Out;
        for (; *Text; ++Text) {
            TUnit U{std::string(), uint32_t(uint8_t(*Text))};
            EncodeUnit(*Page.Kind, U.Code, U.Bytes);
            Out.push_back(U);
        }
        return Out;
    };
    const TUnits Open = units("<!-- "), Close = units(" -->");
    TUnits Out = Page.Units;
    const size_t Begin = Starts[First];
    const size_t End = Selected ? LineContentEnd(Page.Units, Starts[Last], Starts[Last + 1]) : Begin;
    Out.insert(Out.begin() + std::ptrdiff_t(End), Close.begin(), Close.end());
    Out.insert(Out.begin() + std::ptrdiff_t(Begin), Open.begin(), Open.end());
    E.Exactly(Page.BytesOf(Out));
    return E;
}

// The caret at a line's start, or its end as a person puts it there: from the next line's start Up
// to the line's last row, then End; on the last line Ctrl+End. Fails the draw elsewhere.
bool ByteKeepingTest::CaretAtLineEdge(size_t Line, bool AtEnd) {
    if (!AtEnd)
        return CaretToLine(Line);
    if (Line + 1 < Starts.size() - 1) {
        if (!CaretToLine(Line + 1))
            return false;
        Keys({{VK_UP}, {VK_END}});
    } else {
        Keys({{VK_END, kmCtrl}});
    }
    const TPosition& C = Source()->Caret();
    const int32_t End = int32_t(Source()->Lines()[int(Line)].size());
    if (C.Line == int32_t(Line) && C.Char == End && Source()->SelectionType() == stNotSelected)
        return true;
    Fail("putting the caret at a line's end by the keys",
         "meant line " + std::to_string(Line) + " character " + std::to_string(End) +
             ", the caret stands at line " + std::to_string(C.Line) + " character " + std::to_string(C.Char));
    return false;
}

size_t ByteKeepingTest::EdgeUnit(size_t Line, bool AtEnd) const {
    return AtEnd ? LineContentEnd(Page.Units, Starts[Line], Starts[Line + 1]) : Starts[Line];
}

// Letters typed at a line's start or end: ASCII by the layout's keys, or the page's own letters as
// Unicode key input (as an input method gives them). Each goes in as the page's bytes of it.
TExpectation ByteKeepingTest::TypeAt(size_t Line, bool AtEnd, int& Steps) {
    TUnits Typed;
    const bool Own = Pick(2) == 0;
    for (size_t Tries = 0; Own && Tries < 60 && Typed.size() < 3; ++Tries) {
        const TUnit& U = Page.Units[Pick(Page.Units.size())];
        if (U.Code >= 0x80 && U.Code < 0x10000 && U.Code != 0xFEFF && IsCharAlphaW(wchar_t(U.Code)))
            Typed.push_back(U);
    }
    if (Typed.empty())
        for (size_t k = 1 + Pick(3); k > 0; --k) {
            TUnit U{std::string(), uint32_t("zqxkw"[Pick(5)])};
            EncodeUnit(*Page.Kind, U.Code, U.Bytes);
            Typed.push_back(U);
        }
    Steps = int(Typed.size()) + 1;
    TExpectation E;
    std::string Ignored;
    if (Page.Kind->ReadOnly) {
        E.Exactly(Page.Bytes());
    } else if (std::any_of(Typed.begin(), Typed.end(),
                           [&](const TUnit& U) { return !EncodeUnit(*Page.Kind, U.Code, Ignored); })) {
        // A letter the page cannot take (a set the system has no table for) is refused, and the
        // refusal names the set.
        E.RefusalAllowed = true;
        E.RefusalWord = Page.Kind->Charset;
    } else {
        TUnits Out = Page.Units;
        const size_t At = EdgeUnit(Line, AtEnd);
        Out.insert(Out.begin() + std::ptrdiff_t(At), Typed.begin(), Typed.end());
        E.Exactly(Page.BytesOf(Out));
    }
    if (!CaretAtLineEdge(Line, AtEnd))
        return E;
    std::wstring Wide;
    for (const TUnit& U : Typed)
        Wide += wchar_t(U.Code);
    SetForegroundWindow(Form->Handle());
    SetFocus(Form->ActiveEditorMemo->Handle());
    Settle();
    if (Own)
        SendUnicodeText(Wide);
    else
        SendText(std::string(Wide.begin(), Wide.end()));
    Settle();
    return E;
}

// Enter at a line's start or end: a line end of the page's kinds goes in; the new line may take the
// blanks that begin the line (or the one before it) as its indent, and either of the two lines may
// keep the old line's end.
TExpectation ByteKeepingTest::EnterAt(size_t Line, bool AtEnd) {
    TExpectation E;
    if (Page.Kind->ReadOnly) {
        E.Exactly(Page.Bytes());
    } else {
        auto bytes = [&](size_t From, size_t To) {
            std::string Out;
            for (size_t k = From; k < To; ++k)
                Out += Page.Units[k].Bytes;
            return Out;
        };
        auto blanks = [&](size_t L) {
            std::string Out;
            for (size_t k = Starts[L];
                 k < Starts[L + 1] && (Page.Units[k].Code == ' ' || Page.Units[k].Code == '\t'); ++k)
                Out += Page.Units[k].Bytes;
            return Out;
        };
        TPiece Ends;
        for (const char* End : {"\r\n", "\n", "\r"}) {
            std::string B, Unit;
            for (const char* C = End; *C; ++C) {
                EncodeUnit(*Page.Kind, uint8_t(*C), Unit);
                B += Unit;
            }
            Ends.push_back(B);
        }
        TPiece Indents{""};
        for (size_t L : {Line, Line > 0 ? Line - 1 : Line})
            if (const std::string B = blanks(L); !B.empty())
                Indents.push_back(B);
        const size_t At = EdgeUnit(Line, AtEnd);
        // The new end where the caret stood.
        E.Patterns.push_back({{Page.Bom + bytes(0, At)}, Ends, Indents, {bytes(At, Page.Units.size())}});
        // The old end at the caret and the new one after it: at a line's end its own end, at its start
        // the end of the line before.
        const size_t OldFrom =
            AtEnd ? At : (Line > 0 ? LineContentEnd(Page.Units, Starts[Line - 1], Starts[Line]) : At);
        const size_t OldTo = AtEnd ? Starts[Line + 1] : Starts[Line];
        if (OldTo > OldFrom)
            E.Patterns.push_back({{Page.Bom + bytes(0, OldFrom)},
                                  {bytes(OldFrom, OldTo)},
                                  Indents,
                                  Ends,
                                  {bytes(OldTo, Page.Units.size())}});
    }
    if (CaretAtLineEdge(Line, AtEnd))
        Keys({{VK_RETURN}});
    return E;
}

// Delete (Forward) or Backspace at a line's start or end: one character goes, all its bytes; at a
// line's edge the line end goes and the lines are one. Delete at the page's last end may keep it.
TExpectation ByteKeepingTest::RemoveAt(size_t Line, bool AtEnd, bool Forward) {
    TExpectation E;
    const size_t At = EdgeUnit(Line, AtEnd);
    const size_t ContentEnd = LineContentEnd(Page.Units, Starts[Line], Starts[Line + 1]);
    TUnits Out = Page.Units;
    if (Page.Kind->ReadOnly) {
        E.Exactly(Page.Bytes());
    } else if (Forward) {
        if (At < ContentEnd) {
            Out.erase(Out.begin() + std::ptrdiff_t(At));
        } else {
            // A join with the next line; the page's last line end may stay.
            Out.erase(Out.begin() + std::ptrdiff_t(ContentEnd),
                      Out.begin() + std::ptrdiff_t(Starts[Line + 1]));
            if (Line + 2 == Starts.size())
                E.Exactly(Page.Bytes());
        }
        E.Exactly(Page.BytesOf(Out));
    } else {
        if (At > Starts[Line]) {
            Out.erase(Out.begin() + std::ptrdiff_t(At - 1));
        } else if (Line > 0) {
            const size_t PreviousEnd = LineContentEnd(Page.Units, Starts[Line - 1], Starts[Line]);
            Out.erase(Out.begin() + std::ptrdiff_t(PreviousEnd), Out.begin() + std::ptrdiff_t(Starts[Line]));
        }
        E.Exactly(Page.BytesOf(Out));
    }
    if (CaretAtLineEdge(Line, AtEnd))
        Keys({{Forward ? WORD(VK_DELETE) : WORD(VK_BACK)}});
    return E;
}

// Lines selected with the keys, cut, and pasted at the start of another line: the text comes back
// as its own bytes, its inner line ends as any of the page's kinds. A run holding a NUL is not taken:
// the clipboard's text ends at it.
TExpectation ByteKeepingTest::CutAndPaste(int& Steps, bool Drag) {
    // A drag may take more than one step of undo; presses past it find nothing more to undo. (A cut
    // and a paste are undone until the list is back to its mark.)
    Steps = 5;
    TExpectation E;
    const size_t LineCount = Starts.size() - 1;
    size_t First = 0, Last = 0;
    bool Found = false;
    for (size_t Tries = 0; Tries < 20 && !Found; ++Tries) {
        First = Pick(LineCount);
        Last = std::min(LineCount - 1, First + Pick(3));
        Found = std::none_of(Page.Units.begin() + std::ptrdiff_t(Starts[First]),
                             Page.Units.begin() + std::ptrdiff_t(Starts[Last + 1]),
                             [](const TUnit& U) { return U.Code == 0; });
    }
    const size_t From = Starts[First], To = LineContentEnd(Page.Units, Starts[Last], Starts[Last + 1]);
    TUnits Cut(Page.Units.begin() + std::ptrdiff_t(From), Page.Units.begin() + std::ptrdiff_t(To));
    TUnits Rest = Page.Units;
    Rest.erase(Rest.begin() + std::ptrdiff_t(From), Rest.begin() + std::ptrdiff_t(To));
    // The lines as the editor holds them after the cut: those before, the one the cut leaves, those
    // after. (Read afresh, a lone CR and the LF the cut brings to it would be one line end.)
    std::vector<size_t> RestStarts(Starts.begin(), Starts.begin() + std::ptrdiff_t(First + 1));
    for (size_t k = Last + 1; k < Starts.size(); ++k)
        RestStarts.push_back(Starts[k] - (To - From));
    const size_t Target = Pick(RestStarts.size() - 1);
    printf("  lines %zu to %zu, to line %zu of the rest\n", First, Last, Target);
    if (!Found || Page.Kind->ReadOnly || Cut.empty()) {
        E.Exactly(Page.Bytes());
        if (!Found)
            return E;
    } else {
        TPiece Ends;
        for (const char* End : {"\r\n", "\n", "\r"}) {
            std::string B, Unit;
            for (const char* C = End; *C; ++C) {
                EncodeUnit(*Page.Kind, uint8_t(*C), Unit);
                B += Unit;
            }
            Ends.push_back(B);
        }
        std::string Before = Page.Bom, After;
        for (size_t k = 0; k < RestStarts[Target]; ++k)
            Before += Rest[k].Bytes;
        for (size_t k = RestStarts[Target]; k < Rest.size(); ++k)
            After += Rest[k].Bytes;
        TPattern P{{Before}};
        for (size_t k = 0; k < Cut.size(); ++k) {
            if (!IsLineEnd(Cut[k].Code)) {
                P.push_back({Cut[k].Bytes});
                continue;
            }
            if (Cut[k].Code == '\r' && k + 1 < Cut.size() && Cut[k + 1].Code == '\n')
                ++k;
            P.push_back(Ends);
        }
        P.push_back({After});
        E.Patterns.push_back(P);
    }
    if (Drag) {
        DragLines(First, Last, Target, E);
        return E;
    }
    if (!SelectLines(First, Last))
        return E;
    // What an earlier draw left on the clipboard is no part of this one: an empty line cuts nothing,
    // and its paste then has nothing to bring.
    Clipboard().Clear();
    // Group undo is off in the editor, so every caret move to the target is a step of undo of its
    // own: how many come between the cut and the paste depends on the page's rows.
    UndoMark = Source()->CurrentUndoList().Count();
    Keys({{'X', kmCtrl}});
    // The lines as they stand after the cut, for the keys that find the target.
    Starts = RestStarts;
    if (CaretToLine(Target))
        Keys({{'V', kmCtrl}});
    Starts = LineStarts(Page.Units);
    return E;
}

// The selected lines dragged with the mouse (the platform's input) to the start of the line that is
// the target once they are gone: a line outside them. A target the view does not show, or inside
// the lines, leaves the page as it was, with nothing done.
void ByteKeepingTest::DragLines(size_t First, size_t Last, size_t Target, TExpectation& E) {
    // The target in the page as it is: the lines after the dragged ones come one line later.
    const size_t Before = Target <= First ? Target : Target + (Last - First);
    const size_t LineCount = Starts.size() - 1;
    THSMemo* Memo = Form->ActiveEditorMemo;
    auto pointAt = [&](size_t Line, POINT& Screen) {
        if (!CaretToLine(Line))
            return false;
        POINT P = Memo->GetCurentPosinPixels();
        RECT R;
        GetClientRect(Memo->Handle(), &R);
        P.x += 2;
        P.y += 4;
        if (!PtInRect(&R, P))
            return false;
        Screen = P;
        ClientToScreen(Memo->Handle(), &Screen);
        return true;
    };
    POINT From{}, To{};
    // The press goes on the block's first character: its line is not empty.
    const bool Shown = Before < LineCount && (Before < First || Before > Last) &&
                       LineContentEnd(Page.Units, Starts[First], Starts[First + 1]) > Starts[First] &&
                       pointAt(Before, To) && pointAt(First, From);
    if (!Shown) {
        E = TExpectation();
        E.Exactly(Page.Bytes());
        return;
    }
    if (!SelectLines(First, Last))
        return;
    auto mouse = [&](DWORD Flags, POINT Screen) {
        INPUT In{};
        In.type = INPUT_MOUSE;
        In.mi.dwFlags = Flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        In.mi.dx = MulDiv(Screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        In.mi.dy = MulDiv(Screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        SendInput(1, &In, sizeof(INPUT));
        Settle();
    };
    mouse(0, From);
    // A press where the last draw's drag began, within the platform's double-click time, would be
    // the second of a double click, which marks a word: a hand's new drag comes after that time.
    while (GetTickCount() - LastPress <= GetDoubleClickTime())
        Sleep(10);
    mouse(MOUSEEVENTF_LEFTDOWN, From);
    LastPress = GetTickCount();
    // The move in steps, as a hand makes it.
    for (int Step = 1; Step <= 4; ++Step)
        mouse(0, POINT{From.x + (To.x - From.x) * Step / 4, From.y + (To.y - From.y) * Step / 4});
    mouse(MOUSEEVENTF_LEFTUP, To);
}

// Replace All, Match Case, of a run of the page's own letters beyond ASCII, with ASCII or with
// others of its letters: every whole character that matches is replaced, and no other byte.
TExpectation ByteKeepingTest::ReplaceAllOwnLetters(bool MatchCase) {
    std::vector<size_t> Own;
    for (size_t i = 0; i < Page.Units.size(); ++i)
        if (Page.Units[i].Code >= 0x80 && Page.Units[i].Code < 0x10000 && Page.Units[i].Code != 0xFEFF)
            Own.push_back(i);
    TUnits Find;
    if (!Own.empty())
        for (size_t i = Own[Pick(Own.size())]; i < Page.Units.size() && Find.size() < 1 + Pick(2); ++i) {
            const uint32_t C = Page.Units[i].Code;
            if (C < 0x80 || C >= 0x10000 || C == 0xFEFF)
                break;
            Find.push_back(Page.Units[i]);
        }
    TExpectation E;
    if (Find.empty()) {
        E.Exactly(Page.Bytes());
        return E;
    }
    // Blind to case, the text to find may hold a letter in its other case, as the page's set has
    // it or as a character the page may take (Μ for µ on a page of characters).
    if (!MatchCase)
        for (TUnit& U : Find)
            if (const uint32_t Other = CaseOf(*Page.Kind, U.Code, Pick(2) == 0); Other != U.Code && Pick(2))
                U.Code = Other;
    // Blind to case, a character is found as any of the same capital in the page's set.
    const auto Same = [&](uint32_t A, uint32_t B) {
        return A == B || (!MatchCase && CaseOf(*Page.Kind, A, true) == CaseOf(*Page.Kind, B, true));
    };
    TUnits With;
    if (Pick(2) == 0) {
        for (const char* C = "Zq"; *C; ++C) {
            TUnit U{std::string(), uint32_t(uint8_t(*C))};
            EncodeUnit(*Page.Kind, U.Code, U.Bytes);
            With.push_back(U);
        }
    } else {
        for (size_t k = 0; k < 2; ++k)
            With.push_back(Page.Units[Own[Pick(Own.size())]]);
    }
    std::wstring WideFind, WideWith;
    for (const TUnit& U : Find)
        WideFind += wchar_t(U.Code);
    for (const TUnit& U : With)
        WideWith += wchar_t(U.Code);
    TSearchOptions& O = *TCustomMemoSource::GetSearchOptions();
    O.InitValues();
    O.SetFindChars(WideFind);
    O.SetReplaceChars(WideWith);
    O.CaseSensitive = MatchCase;
    O.WholeWordsOnly = false;
    O.RegularExpr = false;
    O.PromptOnReplace = false;
    O.ReplaceAll = true;
    O.Direction = sdForward;
    O.Scope = ssGlobal;
    O.Origin = soEntireScope;
    E.RefusalAllowed = Page.Kind->ReadOnly;
    E.RefusalWord = Page.Kind->ReadOnly ? Page.Kind->Charset : "";
    TUnits Out;
    for (size_t i = 0; i < Page.Units.size();) {
        bool Match = i + Find.size() <= Page.Units.size();
        for (size_t k = 0; Match && k < Find.size(); ++k)
            Match = Same(Page.Units[i + k].Code, Find[k].Code);
        if (Match) {
            Out.insert(Out.end(), With.begin(), With.end());
            i += Find.size();
        } else {
            Out.push_back(Page.Units[i++]);
        }
    }
    // A page whose set the system has no table for cannot tell where such letters stand.
    E.Exactly(Page.Kind->ReadOnly || Page.Kind->AsciiOnly ? Page.Bytes() : Page.BytesOf(Out));
    try {
        Source()->Replace();
    } catch (const std::exception& Error) {
        Boxes.push_back({Error.what(), "thrown", 0});
    }
    Settle();
    return E;
}

// The spell check as a user runs it: F7 at the page's start. The dialog shows the first word the
// checker does not know, with the replacement it offers; the user may type another over it (the word
// with one of the page's own letters, or with a letter the page's set may lack) and clicks Change;
// the next word the check stops at is answered with Cancel. The word shown is a whole word of the
// page; one place where it stands becomes the replacement in the page's own set (or stays, where the
// set cannot take a letter of it), and no other byte changes.
TExpectation ByteKeepingTest::SpellChange() {
    TExpectation E;
    if (Page.Kind->ReadOnly) {
        E.RefusalAllowed = true;
        E.RefusalWord = Page.Kind->Charset;
        Keys({{VK_F7}});
        return E;
    }
    const int FailuresBefore = Failures;
    TOrthosSpell3* Checker = Form->SpellChecker;
    if (!Checker) {
        Fail("starting the spell check", "the window has no spell checker");
        return E;
    }
    std::string Own;
    for (const TUnit& U : Page.Units)
        if (char B; U.Code >= 0x80 && IsCharAlphaW(wchar_t(U.Code)) && CharOf1252(U.Code, B))
            Own += B;
    const size_t How = Pick(3);
    const char OwnLetter = Own.empty() ? 'e' : Own[Pick(Own.size())];
    TSpellAnswers D;
    D.Choose = [&](const std::string& Word, const std::string& Offered) {
        return How == 1          ? Word + OwnLetter
               : How == 2        ? Word + "\xE9"
               : Offered.empty() ? Word + "s"
                                 : Offered;
    };
    D.Where = [this] {
        TMemoRect R;
        if (Source()->SelectionType() == stNotSelected || Source()->IsBlockEmpty())
            return std::string();
        Source()->GetSelectionRect(R);
        return std::to_string(R.Top) + ":" + std::to_string(R.Left);
    };
    SpellTurn = [&] { TakeSpellTurn(Checker, D); };
    Keys({{VK_HOME, kmCtrl}});
    // Each change is a step of undo, and so is every move of the check's selection between.
    UndoMark = Source()->CurrentUndoList().Count();
    const UINT_PTR Timer = SetTimer(nullptr, 0, 50, SpellTimer);
    Keys({{VK_F7}});
    KillTimer(nullptr, Timer);
    SpellTurn = nullptr;
    if (D.TimedOut || SpellCheckRuns(Checker)) {
        Fail("the spell check", "the check did not end; the dialog showed \"" + D.Word + "\"");
        return E;
    }
    printf("  the dialog showed \"%s\", Change with \"%s\"", D.Word.c_str(), D.Replacement.c_str());
    for (const std::string& W : D.Later)
        printf(", then \"%s\"", W.c_str());
    printf("\n");
    fflush(stdout);
    auto codes = [](const std::string& Text) {
        std::u32string Out;
        for (wchar_t C : WideOf1252(Text))
            Out += char32_t(C);
        return Out;
    };
    // Every word the check stops at is a whole word of the page: never a part of one cut where a
    // letter the program's code page lacks stands.
    std::vector<std::string> Shown = D.Later;
    if (!D.Word.empty())
        Shown.insert(Shown.begin(), D.Word);
    for (const std::string& W : Shown)
        if (WholeWordsAt(Page.Units, codes(W), SpellLetters(Checker)).empty() && W != D.Replacement)
            Fail("the spell check",
                 "the dialog showed \"" + W + "\", which stands nowhere in the page as a whole word");
    if (Failures > FailuresBefore)
        return E;
    if (!D.Changed) {
        // Every page holds a word no dictionary has; only a word twice over ends the check first.
        if (D.Word.empty())
            Fail("the spell check", "the check ended without showing a word");
        E.Exactly(Page.Bytes());
        return E;
    }
    const std::u32string Word = codes(D.Word);
    TUnits With;
    bool Holds = true;
    for (wchar_t C : WideOf1252(D.Replacement)) {
        TUnit U{std::string(), uint32_t(C)};
        Holds = Holds && EncodeUnit(*Page.Kind, U.Code, U.Bytes);
        With.push_back(U);
    }
    if (!Holds) {
        // The page's set cannot take the replacement: the word stays as it is.
        E.Exactly(Page.Bytes());
        return E;
    }
    const TUnits& U = Page.Units;
    for (size_t i : WholeWordsAt(U, Word, SpellLetters(Checker))) {
        TUnits Out(U.begin(), U.begin() + std::ptrdiff_t(i));
        Out.insert(Out.end(), With.begin(), With.end());
        Out.insert(Out.end(), U.begin() + std::ptrdiff_t(i + Word.size()), U.end());
        E.Exactly(Page.BytesOf(Out));
    }
    return E;
}

void ByteKeepingTest::RunDraw() {
    const std::vector<TPageKind>& Kinds = PageKinds();
    const TPageKind& Kind = Kinds[Pick(Kinds.size())];
    Command = TCommand(Pick(CommandCount));
    UndoMark = -1;
    std::string Why;
    if (!MakePage(Kind, Random, Page, Why)) {
        Page.Kind = &Kind;
        Fail("making the page", Why);
        return;
    }
    const std::string Original = Page.Bytes();
    OnDisk = false;
    printf("draw %d: %s, %s\n", Draw, Kind.Name, CommandNames[int(Command)]);
    fflush(stdout);
    File = (fs::path(OutputDir()) / ("draw-" + std::to_string(Draw) + ".html")).string();
    Kept = (fs::path(TestOutputFolder("byte-keeping")) /
            ("seed-" + std::to_string(Seed) + "-draw-" + std::to_string(Draw) + ".html"))
               .string();
    std::ofstream(File, std::ios::binary) << Original;
    if (Page.HasTemplate) {
        std::ofstream Template(fs::path(File).parent_path() / TemplateFileName, std::ios::binary);
        for (const std::string& Line : TemplateFileLines())
            Template << Line << "\r\n";
    }
    MarkBoxes();
    if (Form->AddNewFileTab(nullptr, File.c_str(), 8) != 0 || !Source()) {
        Fail("opening", "the page did not open");
        return;
    }
    struct TCloseTab {
        TZELQEForm* Form;
        ~TCloseTab() { Form->CloseFileTab(Form->TabControl1, -1, 2); }
    } Close{Form};
    // A page in UTF-16 or UTF-32 without a mark that holds a U+0000 is not told from bytes that only
    // look like that form: it opens read-only as its bytes, with the word why, and keeps them.
    const bool Unmarked =
        !Page.Kind->Bom && Page.Kind->Form != TPageForm::Bytes && Page.Kind->Form != TPageForm::Utf8;
    if (Unmarked && Page.HasNul) {
        if (!Source()->ReadOnly() || Form->StatusText().find("opened read-only") == std::string::npos)
            Fail("opening",
                 "an unmarked page holding U+0000 is neither held by its characters nor read-only");
        else if (const std::string Plain = Saved(); Plain != Original)
            Fail("a save of the read-only page", DescribeDifference(Original, Plain));
        return;
    }
    Starts = LineStarts(Page.Units);
    const size_t LineCount = Starts.size() - 1;
    if (size_t(Source()->GetStrCount()) != LineCount) {
        Fail("opening", "the editor reads " + std::to_string(Source()->GetStrCount()) +
                            " lines of a page of " + std::to_string(LineCount));
        return;
    }
    // Opened and saved, the page is as it was.
    if (const std::string Plain = Saved(); Plain != Original) {
        Fail("a save right after opening", DescribeDifference(Original, Plain));
        return;
    }
    size_t First = Pick(LineCount), Last = Pick(LineCount);
    if (First > Last)
        std::swap(First, Last);

    MarkBoxes();
    Status.clear();
    TExpectation E;
    bool SourceCommand = true;
    // How many steps of undo the command's keys make at most.
    int Steps = 1;
    const size_t EdgeLine = Pick(LineCount);
    const bool AtEnd = Pick(2) == 0;
    const int FailuresBefore = Failures;
    switch (Command) {
    case TCommand::UpperLines:
    case TCommand::LowerLines:
        E = CaseOfLines(First, Last, Command == TCommand::UpperLines);
        if (!SelectLines(First, Last))
            return;
        Keys({{'K', kmCtrl}, {Command == TCommand::UpperLines ? WORD('N') : WORD('O')}});
        break;
    case TCommand::UpperAll:
    case TCommand::LowerAll:
        E = CaseOfLines(0, LineCount - 1, Command == TCommand::UpperAll);
        Keys({{'A', kmCtrl}, {'K', kmCtrl}, {Command == TCommand::UpperAll ? WORD('N') : WORD('O')}});
        break;
    case TCommand::PopupUpper:
    case TCommand::PopupLower:
        E = CaseOfLines(First, Last, Command == TCommand::PopupUpper);
        if (!SelectLines(First, Last))
            return;
        ClickItem(Command == TCommand::PopupUpper ? "EditorPopupUppercase" : "EditorPopupLowercase");
        break;
    case TCommand::QuickUpper:
    case TCommand::QuickLower:
        SourceCommand = false;
        E = TagCase(Command == TCommand::QuickUpper);
        ClickItem(Command == TCommand::QuickUpper ? "ToolsUppercase" : "ToolsLowercase");
        break;
    case TCommand::QuickStrip:
        SourceCommand = false;
        E = StripTags();
        ClickItem("ToolsStrip");
        break;
    case TCommand::Template:
        SourceCommand = false;
        E = FillTemplate();
        ClickItem("ToolsTemplate");
        break;
    case TCommand::ReplaceAllCase:
    case TCommand::ReplaceAllNoCase:
        E = ReplaceAll(Command == TCommand::ReplaceAllCase);
        break;
    case TCommand::Indent:
    case TCommand::Unindent:
        E = IndentLines(First, Last, Command == TCommand::Indent);
        if (!SelectLines(First, Last))
            return;
        Keys({{'K', kmCtrl}, {Command == TCommand::Indent ? WORD('I') : WORD('U')}});
        break;
    case TCommand::Paste:
        E = PasteAtLine(Pick(LineCount));
        break;
    case TCommand::Convert:
        SourceCommand = false;
        E = ConvertFile();
        break;
    case TCommand::Comment: {
        const bool Selected = Pick(4) != 0;
        E = CommentLines(First, Last, Selected);
        if (!(Selected ? SelectLines(First, Last) : CaretToLine(First)))
            return;
        Keys({{'M', kmAlt}});
        break;
    }
    case TCommand::Type:
        E = TypeAt(EdgeLine, AtEnd, Steps);
        break;
    case TCommand::Enter:
        // Enter and its indent may be two steps.
        Steps = 2;
        E = EnterAt(EdgeLine, AtEnd);
        break;
    case TCommand::Delete:
    case TCommand::Backspace:
        E = RemoveAt(EdgeLine, AtEnd, Command == TCommand::Delete);
        break;
    case TCommand::CutPaste:
    case TCommand::DragBlock:
        E = CutAndPaste(Steps, Command == TCommand::DragBlock);
        break;
    case TCommand::ReplaceAllOwn:
    case TCommand::ReplaceAllOwnNoCase:
        E = ReplaceAllOwnLetters(Command == TCommand::ReplaceAllOwn);
        break;
    case TCommand::SpellChange:
        E = SpellChange();
        break;
    }
    // The caret or the selection did not come where the command was to work.
    if (Failures > FailuresBefore)
        return;
    // The status line as the command left it (a save says so there).
    Status = Form->StatusText();
    const std::string After = Check("the command", E);
    OnDisk = false;
    if (After == Original)
        return;
    if (Command == TCommand::Convert) {
        // The page in the editor is the file as Convert left it: a save keeps those bytes.
        if (const std::string Again = Saved(); Again != After)
            Fail("a save of the page after Convert", DescribeDifference(After, Again));
        return;
    }
    TExpectation Back;
    Back.Exactly(Original);
    TExpectation Again;
    Again.Exactly(After);
    MarkBoxes();
    if (SourceCommand) {
        if (UndoMark >= 0) {
            // Pressed one at a time as a person does, until the text is where it was before the
            // command (a bound, so that an undo that never gets there fails by the bytes).
            for (Steps = 0; Steps < 200 && Source()->CurrentUndoList().Count() > UndoMark; ++Steps)
                Keys({{'Z', kmCtrl}});
        } else {
            Keys({{'Z', kmCtrl, Steps}});
        }
        Check("undo", Back);
        MarkBoxes();
        Keys({{'Z', kmCtrl | kmShift, Steps}});
        Check("redo", Again);
    } else {
        BoxAnswer = IDYES;
        ClickItem("EditUndoLastMajorChange");
        BoxAnswer = IDOK;
        Check("undo of the tool", Back);
    }
}

TEST_F(ByteKeepingTest, EveryCommandKeepsTheBytesItDoesNotMeanToChange) {
    Seed = SeedOfTheRun();
    std::seed_seq Sequence{uint32_t(Seed), uint32_t(Seed >> 32)};
    Random.seed(Sequence);
    const int Draws = DrawsOfTheRun();
    printf("ZEL_RANDOM_SEED=%llu ZEL_RANDOM_DRAWS=%d\n", static_cast<unsigned long long>(Seed), Draws);
    fflush(stdout);
    RecordProperty("seed", std::to_string(Seed));
    for (Draw = 0; Draw < Draws; ++Draw) {
        const int Before = Failures;
        RunDraw();
        // The page of a draw that failed is kept for a person to open; the others go.
        if (Failures > Before && Page.Kind)
            std::ofstream(Kept, std::ios::binary) << Page.Bytes();
        // The page goes, with what a tool left beside it (Convert's backup).
        std::error_code Ignored;
        const std::string Name = fs::path(File).filename().string();
        for (const auto& Entry : fs::directory_iterator(fs::path(File).parent_path(), Ignored))
            if (Entry.path().filename().string().rfind(Name, 0) == 0)
                fs::remove(Entry.path(), Ignored);
    }
    printf("%d draws, %d failures, seed %llu\n", Draws, Failures, static_cast<unsigned long long>(Seed));
    EXPECT_EQ(Failures, 0) << "seed " << Seed;
}

} // namespace

// The checker's check loop: walking a parser's words to the next error, the smart check of a
// control, sequences of checks, the user's answers to an error and their undo.
#include "spell/SpellBase.h"

#include "controls/textmodel/TextCodePage.h"

#include <algorithm>

#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "spell/SpellUtils.h"
#include "spell/StringParser.h"
#include "spell/WinApiControlParser.h"

// ---- the check loop ---------------------------------------------------------------------------

void TOrthosSpell3Base::CheckNewParser(TControlParser* Parser, TCheckType Type) {
    bool owns = FFreeParser;
    CheckParser(Parser, Type);
    if (!owns)
        delete Parser;
}

void TOrthosSpell3Base::CheckString(std::string& Text) {
    auto* p = new TStringParser();
    p->Initialize(&Text);
    CheckNewParser(p, ctAll);
}

void TOrthosSpell3Base::CheckWinControl(HWND Control, TCheckType Type) {
    auto* p = new TWinAPIControlParser();
    p->Initialize(Control);
    CheckNewParser(p, Type);
}

void TOrthosSpell3Base::CheckRichEdit(HWND Control, TCheckType Type) {
    auto* p = new TWinAPIControlParser();
    p->Initialize(Control);
    p->SetControlKind(1);
    CheckNewParser(p, Type);
}

void TOrthosSpell3Base::CheckParser(TControlParser* Parser, TCheckType Type) {
    if (FChecking || (FSequence && FCancelled)) {
        if (FFreeParser && Parser != FParser)
            delete Parser;
        return;
    }
    if (Type == ctSmart) {
        CheckSmart(Parser);
        return;
    }
    FChanged = false;
    FChecking = true;
    FCancelled = false;
    EnsureDictionaries();
    FParser = Parser;
    Parser->BeginCheck();
    Parser->GetCursorPosition(FStartX, FStartY);
    FLastAccepted.clear();
    FEngine.Initialize(Parser, static_cast<int>(Type));
    ResetUndo();
    if (!FSequence) {
        FWordCounter = 0;
        FCountdown = 100;
    }
    if (DialogShowImmediate)
        EnsureUI();
    // A modal dialog shown at once has run the check from its showing.
    if (FChecking && !(DialogShowImmediate && DialogShowModal && UIType == suiDialog))
        ContinueCheck();
    if (SynchronousCheck) {
        // Commands come from a modeless dialog through the message queue.
        MSG msg;
        while (FChecking) {
            BOOL r = GetMessageA(&msg, nullptr, 0, 0);
            if (r <= 0) {
                if (r == 0)
                    PostQuitMessage(static_cast<int>(msg.wParam));
                StopCheck(true);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void TOrthosSpell3Base::ContinueCheck() {
    // A long run shows the hourglass; the cursor comes back whenever the loop is left.
    struct Hourglass {
        bool on;
        TDateTime start = Now();
        HCURSOR previous = nullptr;
        bool shown = false;
        unsigned ticks = 0;
        // The clock is read every 256 words: reading it for each word cost a third of the loop.
        void Tick() {
            if (on && !shown && (++ticks & 255) == 0 && (Now() - start) * 86400000.0 > 1000.0) {
                previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
                shown = true;
            }
        }
        ~Hourglass() {
            if (shown)
                SetCursor(previous);
        }
    } hourglass{UseHourglassCursor};
    while (FChecking) {
        // The word is found in place; only a doubled word's prompt replaces it, by the pair.
        if (!FEngine.NextWord(FCurrentWord)) {
            CompleteCheck();
            return;
        }
        const std::string& word = FCurrentWord;
        ++FWordCounter;
        // No dictionary of the program's code page holds a word with a letter that code page
        // lacks: such a word is the page's own, passed over whole, never cut at that letter.
        if (word.find(TextCodePage::kLackedLetter) != std::string::npos)
            continue;
        if (--FCountdown <= 0) {
            OptimizeMainDictionaryOrder();
            FCountdown = 100;
        }
        FRepeatedPrompt = false;
        std::string correction;
        TWordCheckType status;
        if (!WordAcceptable(word)) {
            status = WordHasCorrection(word, correction) ? wcCorrected : wcDenied;
        } else {
            status = wcAccepted;
            if (UseExcludeWords && WordExcluded(word))
                status = WordHasCorrection(word, correction) ? wcCorrected : wcExcluded;
            else if (UseAutoCorrectFirst && WordHasCorrection(word, correction))
                status = wcCorrected;
            else if (FRepeated && word == FLastAccepted && ValidRepeatedWord(word, FParser))
                status = wcRepeated;
            if (status == wcAccepted || status == wcRepeated)
                FLastAccepted = word;
        }
        DoEvent(OnWordCheck, this, word, status, correction);
        if (status == wcCorrected) {
            FParser->SelectWord(static_cast<int>(word.size()));
            SetUndoAction(saChange, correction, true);
            Fire_ReplaceWord(correction, 2);
            continue;
        }
        hourglass.Tick();
        if (status == wcAccepted)
            continue;
        if (status == wcRepeated) {
            FRepeatedPrompt = true;
            FCurrentWord = word + " " + word;
        }
        FParser->SelectWord(static_cast<int>(FCurrentWord.size()));
        FParser->CenterSelection();
        if (!CanPrompt()) {
            FCancelled = true;
            CompleteCheck();
            return;
        }
        EnsureUI();
        if (!FChecking)
            return;
        FInPrompt = true;
        DoWordPrompt();
        FInPrompt = false;
        if (!FPending)
            return; // waits for a command
        Pending p = *FPending;
        FPending.reset();
        Apply(p);
    }
}

void TOrthosSpell3Base::CompleteCheck() {
    // The end box takes the activation from the spell dialog and gives it back when it closes; a
    // dialog that resumed the check then would find the text's end again and show the box again.
    if (FCompleting)
        return;
    FCompleting = true;
    TScopeGuard Ended([this] { FCompleting = false; });
    DoEvent(OnCompleteCheck, this);
    ShowEndMessage();
    if (FParser && !FCancelled && EndCursorPosition != epNoModify) {
        if (EndCursorPosition == epHome)
            FParser->SetPosition(0, 0, ptCurrent);
        else
            FParser->SetPosition(FStartX, FStartY, ptCurrent);
        FParser->SelectWord(0);
    }
    if (FParser)
        FParser->EndCheck();
    if (FFreeParser)
        delete FParser;
    FParser = nullptr;
    ShutdownUI();
    ResetUndo();
    FChecking = false;
    FPending.reset();
    UnloadDictionaries();
}

void TOrthosSpell3Base::CheckSmart(TControlParser* Parser) {
    bool savedSync = SynchronousCheck, savedFree = FFreeParser;
    SynchronousCheck = true;
    FFreeParser = false;
    StartSequenceCheck();
    // The parts of the sequence are one check for the source's undo.
    Parser->BeginCheck();
    int x1, y1, x2, y2;
    Parser->GetSelectionPosition(x1, y1, x2, y2);
    if (x1 == x2 && y1 == y2) {
        CheckParser(Parser, ctFromCursor);
        Parser->SetPosition(0, 0, ptCurrent);
        Parser->SetPosition(x1, y1, ptEnd);
        CheckParser(Parser, ctCurrent);
    } else {
        CheckParser(Parser, ctSelected);
        if (!FCancelled) {
            int answer = ShowMessageBox(GetString(lsEndSelectionMessage), GetString(lsSpelling),
                                        MB_YESNO | MB_ICONINFORMATION);
            if (answer == IDYES) {
                Parser->SetPosition(x2, y2, ptCurrent);
                Parser->SetPosition(0x7FFFFFFF, 0x7FFFFFFF, ptEnd);
                CheckParser(Parser, ctCurrent);
                Parser->SetPosition(0, 0, ptCurrent);
                Parser->SetPosition(x1, y1, ptEnd);
                CheckParser(Parser, ctCurrent);
            } else {
                FCancelled = true;
            }
        }
    }
    StopSequenceCheck();
    Parser->EndCheck();
    SynchronousCheck = savedSync;
    FFreeParser = savedFree;
    if (FFreeParser)
        delete Parser;
}

void TOrthosSpell3Base::StartSequenceCheck() {
    FWordCounter = 0;
    FCountdown = 100;
    FCancelled = false;
    FSequence = true;
    FSavedKeep = FKeepDictionariesActive;
    FKeepDictionariesActive = true;
}

void TOrthosSpell3Base::StopSequenceCheck() {
    if (!FSequence)
        return;
    FSequence = false;
    ShowEndMessage();
    CloseSpellDialog();
    FKeepDictionariesActive = FSavedKeep;
    UnloadDictionaries();
}

void TOrthosSpell3Base::StopCheck(bool Cancel) {
    if (!FChecking || FCompleting)
        return;
    FCancelled = Cancel;
    CompleteCheck();
}

void TOrthosSpell3Base::SetUndoAction(TSpellAction Action, const std::string& Text, bool Chained) {
    if (!FParser || MaxUndo == 0)
        return;
    TOrthosUndo u;
    FParser->GetPosition(u.X, u.Y);
    u.Word = FCurrentWord;
    u.NewText = Text;
    u.Action = Action;
    u.Chained = Chained;
    Fire_UndoLast(0, Action, u.UndoState);
    FUndo.push_back(u);
    if (MaxUndo != -1)
        while (static_cast<int>(FUndo.size()) > MaxUndo)
            FUndo.erase(FUndo.begin());
}

void TOrthosSpell3Base::PerformUndo() {
    while (FParser && !FUndo.empty()) {
        TOrthosUndo u = FUndo.back();
        Fire_UndoLast(1, u.Action, u.UndoState);
        switch (u.Action) {
        case saIgnore:
            FParser->SetPosition(u.X, u.Y, ptCurrent);
            break;
        case saIgnoreAll:
            FInternal.RemoveIgnore(u.Word);
            FParser->SetPosition(u.X, u.Y, ptCurrent);
            break;
        case saAdd:
            if (FActiveCustom)
                FActiveCustom->RemoveIgnore(u.Word);
            FParser->SetPosition(u.X, u.Y, ptCurrent);
            break;
        case saChange:
        case saChangeAll:
        case saAutoCorrect:
            if (u.Action == saChangeAll)
                FInternal.RemoveAutoCorrect(u.Word);
            if (u.Action == saAutoCorrect) {
                if (FActiveCustom)
                    FActiveCustom->RemoveAutoCorrect(u.Word);
                FInternal.RemoveAutoCorrect(u.Word);
            }
            FParser->SetPosition(u.X + static_cast<int>(u.NewText.size()), u.Y, ptCurrent);
            FParser->SelectWord(static_cast<int>(u.NewText.size()));
            Fire_ReplaceWord(u.Word, 3);
            FParser->SetPosition(u.X, u.Y, ptCurrent);
            break;
        }
        FUndo.pop_back();
        Fire_UndoLast(2, u.Action, u.UndoState);
        if (!u.Chained)
            break;
    }
}

void TOrthosSpell3Base::Fire_ReplaceWord(const std::string& Text, int State) {
    if (!FChanged) {
        FChanged = true;
        DoEvent(OnBeforeChange, this);
    }
    DoEvent(OnParserReplaceWord, this, true, Text, State);
    FParser->ReplaceWord(Text, State);
    DoEvent(OnParserReplaceWord, this, false, Text, State);
}

void TOrthosSpell3Base::Fire_IgnoreWord(int State) {
    auto tell = [this, State](bool before) {
        DoEvent(OnParserIgnoreWord, this, before, State);
        // A listener may remove itself; the others are still told.
        auto listeners = FIgnoreWordListeners;
        for (auto& l : listeners)
            DoEvent(l.second, this, before, State);
    };
    tell(true);
    FParser->IgnoreWord(State);
    tell(false);
}

void TOrthosSpell3Base::Fire_UndoLast(int UndoState, TSpellAction Action, int& UndoData) {
    DoEvent(OnParserUndoLast, this, UndoState, Action, UndoData);
    if (FParser)
        FParser->UndoLast(UndoState, static_cast<int>(Action), UndoData);
}

// ---- commands ---------------------------------------------------------------------------------

void TOrthosSpell3Base::Submit(Command c, const std::string& text) {
    if (!FChecking || FCompleting)
        return;
    if (FInPrompt) {
        // The loop is below us on the stack: it acts on the answer once the prompt returns.
        if (!FPending)
            FPending = Pending{c, text};
        return;
    }
    Apply(Pending{c, text});
    if (FChecking)
        ContinueCheck();
}

void TOrthosSpell3Base::Apply(const Pending& p) {
    const std::string& word = FCurrentWord;
    switch (p.command) {
    case Command::Ignore:
    case Command::RepeatIgnore:
        SetUndoAction(saIgnore, std::string(), false);
        Fire_IgnoreWord(10);
        break;
    case Command::IgnoreAll:
        if (FRepeatedPrompt)
            return;
        SetUndoAction(saIgnoreAll, std::string(), false);
        FInternal.AddIgnore(word);
        Fire_IgnoreWord(11);
        break;
    case Command::Change: {
        if (FRepeatedPrompt)
            return;
        SetUndoAction(saChange, p.text, false);
        Fire_ReplaceWord(p.text, 0);
        if (RecheckReplacedWords) {
            int x, y;
            FParser->GetPosition(x, y);
            FParser->SetPosition(x - static_cast<int>(p.text.size()), y, ptCurrent);
        }
        LearnSuggestion(word, p.text);
        break;
    }
    case Command::ChangeAll:
        if (FRepeatedPrompt)
            return;
        SetUndoAction(saChangeAll, p.text, false);
        FInternal.AddAutoCorrect(word, p.text);
        Fire_ReplaceWord(p.text, 1);
        LearnSuggestion(word, p.text);
        break;
    case Command::Add:
        if (FRepeatedPrompt)
            return;
        SetUndoAction(saAdd, std::string(), false);
        if (FActiveCustom)
            FActiveCustom->AddIgnore(word);
        Fire_IgnoreWord(12);
        break;
    case Command::AutoCorrect:
        if (FRepeatedPrompt)
            return;
        SetUndoAction(saAutoCorrect, p.text, false);
        if (FActiveCustom)
            FActiveCustom->AddAutoCorrect(word, p.text);
        LearnSuggestion(word, p.text);
        Fire_ReplaceWord(p.text, 2);
        break;
    case Command::RepeatDelete:
        if (!FRepeatedPrompt)
            return;
        SetUndoAction(saChange, FLastAccepted, false);
        Fire_ReplaceWord(FLastAccepted, 0);
        break;
    case Command::Undo:
        if (!FUndo.empty())
            PerformUndo();
        break;
    case Command::ControlEdited: {
        ResetUndo();
        int x, y, cx, cy;
        FParser->GetPosition(x, y);
        x = std::max(0, x - static_cast<int>(FCurrentWord.size()));
        FParser->GetCursorPosition(cx, cy);
        bool caretBefore = cy < y || (cy == y && cx < x);
        if (!ResumeFromLastPosition || caretBefore) {
            x = cx;
            y = cy;
        }
        FEngine.AdjustToPosition(x, y);
        break;
    }
    case Command::Cancel:
        FCancelled = true;
        CompleteCheck();
        return;
    }
    FRepeatedPrompt = false;
}

void TOrthosSpell3Base::Check_Ignore() {
    Submit(Command::Ignore);
}
void TOrthosSpell3Base::Check_IgnoreAll() {
    Submit(Command::IgnoreAll);
}
void TOrthosSpell3Base::Check_Change(const std::string& NewWord) {
    Submit(Command::Change, NewWord);
}
void TOrthosSpell3Base::Check_ChangeAll(const std::string& NewWord) {
    Submit(Command::ChangeAll, NewWord);
}
void TOrthosSpell3Base::Check_Add() {
    Submit(Command::Add);
}
void TOrthosSpell3Base::Check_AutoCorrect(const std::string& NewWord) {
    Submit(Command::AutoCorrect, NewWord);
}
void TOrthosSpell3Base::Check_Undo() {
    Submit(Command::Undo);
}
void TOrthosSpell3Base::Check_RepeatIgnore() {
    Submit(Command::RepeatIgnore);
}
void TOrthosSpell3Base::Check_RepeatDelete() {
    Submit(Command::RepeatDelete);
}
void TOrthosSpell3Base::Check_ControlEdited() {
    Submit(Command::ControlEdited);
}
void TOrthosSpell3Base::Check_Cancel() {
    Submit(Command::Cancel);
}

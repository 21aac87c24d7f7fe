#pragma once
// The spell dialog answered as a user answers it, for tests of the main window (whose headers and
// the checker's share names, so the checker is reached through here alone). A check runs its own
// modal loop: the test gives TakeSpellTurn a turn inside it from a thread timer.
#include <functional>
#include <string>

class TOrthosSpell3;

struct TSpellAnswers {
    // The replacement for the first word shown (code-page text), from the word and the one the
    // dialog offers: typed over the offered one where it differs.
    std::function<std::string(const std::string& Word, const std::string& Offered)> Choose;
    // What happened: the word the dialog showed first, the replacement Change was clicked with.
    std::string Word, Replacement;
    bool Changed = false;
    // The check did not come to its end in time and was stopped.
    bool TimedOut = false;
    int State = 0, Ticks = 0, ChangedAt = 0;
};

// One turn: the first word is given its replacement and Change is clicked, the next word the check
// stops at is answered with Cancel (as is a word shown twice); clicks and keys go through the
// platform's input, once the dialog is the active window.
void TakeSpellTurn(TOrthosSpell3* Checker, TSpellAnswers& Answers);
// A check still runs.
bool SpellCheckRuns(TOrthosSpell3* Checker);

#pragma once
// The spell dialog answered as a user answers it, for tests of the main window (whose headers and
// the checker's share names, so the checker is reached through here alone). A check runs its own
// modal loop: the test gives TakeSpellTurn a turn inside it from a thread timer.
#include <functional>
#include <string>
#include <vector>

class TOrthosSpell3;

struct TSpellAnswers {
    // The replacement for the first word shown (code-page text), from the word and the one the
    // dialog offers: typed over the offered one where it differs.
    std::function<std::string(const std::string& Word, const std::string& Offered)> Choose;
    // Where the page's selection stands ("" when nothing is selected): the check selects each word
    // it shows, so a new place is a new word.
    std::function<std::string()> Where;
    // What happened: the word the dialog showed first, the replacement Change was clicked with, the
    // words shown after it (each answered with Ignore, up to a few, then Cancel).
    std::string Word, Replacement;
    std::vector<std::string> Later;
    bool Changed = false;
    // The replacement was shown again in its place (the checker checks what it put in).
    bool Rechecked = false;
    // The check did not come to its end in time and was stopped.
    bool TimedOut = false;
    int State = 0, Ticks = 0, AnsweredAt = 0;
    std::string AnsweredWhere;
};

// One turn: the first word is given its replacement and Change is clicked, the next words the check
// stops at are answered with Ignore and then Cancel (a word shown twice over at first with Cancel);
// clicks and keys go through the platform's input, once the dialog is the active window.
void TakeSpellTurn(TOrthosSpell3* Checker, TSpellAnswers& Answers);
// A check still runs.
bool SpellCheckRuns(TOrthosSpell3* Checker);
// The code-page characters the check's language takes for letters of a word.
std::string SpellLetters(TOrthosSpell3* Checker);

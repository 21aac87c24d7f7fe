#include "SpellDialogTurns.h"

#include <windows.h>

#include "KeyInput.h"
#include "spell/OrthosSpell.h"
#include "spell/SpellDialog.h"

namespace {

// A press of the left button on the middle of a control, through the platform's input.
void ClickOn(TWinControl* Control) {
    RECT R;
    GetWindowRect(Control->Handle(), &R);
    INPUT In[3]{};
    const DWORD Flags[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int k = 0; k < 3; ++k) {
        In[k].type = INPUT_MOUSE;
        In[k].mi.dwFlags = Flags[k] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        In[k].mi.dx = MulDiv((R.left + R.right) / 2, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        In[k].mi.dy = MulDiv((R.top + R.bottom) / 2, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    SendInput(3, In, sizeof(INPUT));
}

std::wstring WideOf(const std::string& CodePageText) {
    std::wstring W(CodePageText.size(), L'\0');
    const int N =
        MultiByteToWideChar(1252, 0, CodePageText.data(), int(CodePageText.size()), W.data(), int(W.size()));
    W.resize(size_t(N > 0 ? N : 0));
    return W;
}

} // namespace

void TakeSpellTurn(TOrthosSpell3* Checker, TSpellAnswers& A) {
    ++A.Ticks;
    // About half a minute at the test's pace: a check that does not end is stopped, not waited for.
    if (A.Ticks > 600) {
        if (!A.TimedOut && Checker->Checking())
            Checker->StopCheck(true);
        A.TimedOut = true;
        return;
    }
    TSpellDialog* Dialog = Checker->SpellDialog();
    if (!Dialog || !Dialog->Showing() || !Checker->Checking() || GetForegroundWindow() != Dialog->Handle())
        return;
    if (A.State == 0) {
        A.Word = Dialog->NotFoundEdit->Text();
        if (A.Word.empty())
            return;
        if (Dialog->RepeatedMode()) {
            // A word twice over is no word to replace: the check ends here.
            ClickOn(Dialog->CancelButton);
            A.State = 3;
            return;
        }
        const std::string Offered = Dialog->ReplaceWithEdit->Text();
        A.Replacement = A.Choose(A.Word, Offered);
        if (A.Replacement != Offered) {
            ClickOn(Dialog->ReplaceWithEdit);
            SendKeys({{VK_END}, {VK_HOME, kmShift}});
            SendUnicodeText(WideOf(A.Replacement));
        }
        A.State = 1;
    } else if (A.State == 1) {
        if (Dialog->ReplaceWithEdit->Text() != A.Replacement || !Dialog->ChangeButton->Enabled())
            return;
        ClickOn(Dialog->ChangeButton);
        A.Changed = true;
        A.AnsweredAt = A.Ticks;
        A.AnsweredWhere = A.Where();
        A.State = 2;
    } else if (A.State == 2) {
        // The next word once the check has selected it; a check that shows none in a while is
        // ended.
        const std::string Now = A.Where();
        // A replacement the dictionary lacks is checked again where it now stands: passed over.
        if (!A.Rechecked && !Now.empty() && Now == A.AnsweredWhere &&
            Dialog->NotFoundEdit->Text() == A.Replacement) {
            A.Rechecked = true;
            ClickOn(Dialog->IgnoreButton);
            A.AnsweredAt = A.Ticks;
            return;
        }
        const bool Shown = !Now.empty() && Now != A.AnsweredWhere && !Dialog->NotFoundEdit->Text().empty();
        if (!Shown && A.Ticks - A.AnsweredAt < 40)
            return;
        if (Shown)
            A.Later.push_back(Dialog->NotFoundEdit->Text());
        if (!Shown || A.Later.size() >= 4) {
            ClickOn(Dialog->CancelButton);
            A.State = 3;
            return;
        }
        ClickOn(Dialog->IgnoreButton);
        A.AnsweredAt = A.Ticks;
        A.AnsweredWhere = Now;
    }
}

bool SpellCheckRuns(TOrthosSpell3* Checker) {
    return Checker && Checker->Checking();
}

std::string SpellLetters(TOrthosSpell3* Checker) {
    return Checker ? Checker->ParsingEngine().CharSet() : std::string();
}

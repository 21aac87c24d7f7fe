// Typing into the memo: a character from the keyboard in the code page's form or in Unicode form,
// put in as the source holds its text, over a block or the character at the caret; the hint timer
// a typed character starts, and the memo's default key map.
#include <algorithm>
#include <string>

#include "controls/memo/KeyMapTables.h"
#include "controls/memo/Memo.h"
#include "controls/memo/MemoScopes.h"
#include "controls/textmodel/TextEncoding.h"

// --- typing ---------------------------------------------------------------------------------

bool TCustomHSMemo::InsertChar(char Ch) {
    const uint8_t C = uint8_t(Ch);
    if (KeyState() != 0 || C < 32 || C == 127)
        return false;
    // A letter beyond ASCII is another character in a page held in its own set, which may lack it: it
    // goes in as the character it is, or is refused with the reason.
    if (C >= 0x80 && GetSource()->FileEncoding().LeadBytePage && !GetSource()->FileEncoding().HeldAsUtf8) {
        TypeUnicodeChar(TextCodePage::ToUnicode(C));
        return true;
    }
    if (std::string Text;
        GetSource()->HeldFormOfProgramText(std::string(1, Ch), Text, TCustomMemoSource::taTyped))
        InsertTyped(Text);
    return true;
}

void TCustomHSMemo::TypeUnicodeChar(uint32_t CodePoint) {
    // A character that ends a key sequence's keystroke is not text.
    if (KeyState() != 0 || KeyHandled())
        return;
    TCustomMemoSource* S = GetSource();
    if (S->GetReadOnly())
        return;
    std::wstring Typed;
    TextCodePage::AppendUtf16(Typed, CodePoint);
    // One undo step takes back the character and the text's change of form together.
    TSourceUpdate Update(*S, 0);
    std::string Text;
    if (S->HeldFormOf(Typed, Text, TCustomMemoSource::taTyped))
        InsertTyped(Text, 1);
}

void TCustomHSMemo::InsertTyped(const std::string& Text, int32_t Brackets) {
    TCustomMemoSource* S = GetSource();
    if (S->GetReadOnly())
        return;
    TSourceUpdate Update(*S, 0);
    const int32_t OldStyle = S->CarriedStyle;
    // The style under the caret matters only where the text keeps its colours; finding it parses
    // every line above the caret, which at the end of a large text took seconds a key.
    if (S->StoreColorData())
        S->CarriedStyle = S->GetAttr(S->GetCurChar(), S->GetCurLine());
    const bool Keep = S->HasOption(soPersistentBlocks) && TCustomMemoSource::GetOverwrite();
    const TSelectionType SavedType = S->SelectionType();
    const TPosition SavedBegin = S->BlockBegin(), SavedEnd = S->BlockEnd();
    if (!S->CheckOverwriteBlock(1 + Brackets))
        S->CarriedStyle = OldStyle;
    // Overwriting replaces one whole character, however many bytes it or the typed one has.
    if (TCustomMemoSource::GetOverwrite())
        S->DeleteRight(1);
    // The caret goes over the typed text (one character, and never a tab) as a whole.
    if (S->Insert(Text))
        S->Navigate(0, int32_t(Text.size()));
    if (Keep && SavedType != stNotSelected)
        S->SetSelection(SavedType, SavedBegin.Char, SavedBegin.Line, SavedEnd.Char, SavedEnd.Line);
    else if (!S->HasOption(soPersistentBlocks) && !S->HasOption(soOverwriteBlocks))
        S->ClearSelection();
    S->CarriedStyle = OldStyle;
}

void TCustomHSMemo::KeyPress(char& Key) {
    const bool Typed = uint8_t(Key) >= 32;
    THSCustomControl::KeyPress(Key);
    if (Typed && OnHintPopup && !PopupListVisible()) {
        KillHintTimer();
        FHintPos = GetCaretPoint();
        if (HandleAllocated()) {
            FHintTimerOn = true;
            ::SetTimer(Handle(), kMemoHintTimer, UINT(std::max<int32_t>(1, FHintDelay)), nullptr);
        }
    }
}

// --- key map --------------------------------------------------------------------------------

void TCustomHSMemo::InitDefaultKeyMapping() {
    FillMemoKeyMap(*this, "Default");
}

void TCustomHSMemo::BuildDefaultKeyMap(TObject* Control) {
    if (auto* Memo = dynamic_cast<TCustomHSMemo*>(Control))
        Memo->InitDefaultKeyMapping();
}

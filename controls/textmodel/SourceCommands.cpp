#include "controls/textmodel/SourceCommands.h"

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/SourceHooks.h"

void RegisterSourceCommands() {
    TSourceCommandHooks Hooks;
    Hooks.PressEnter = [](TCustomMemoSource& S) { S.DoPressEnter(); };
    Hooks.CopyBlock = [](TCustomMemoSource& S) { S.DoCopyBlock(); };
    Hooks.CutBlock = [](TCustomMemoSource& S) { S.DoCutBlock(); };
    Hooks.PasteBlock = [](TCustomMemoSource& S) { S.DoPasteBlock(); };
    Hooks.Find = [](TCustomMemoSource& S) { return S.DoFind(); };
    Hooks.Replace = [](TCustomMemoSource& S) { return S.DoReplace(); };
    Hooks.FindNext = [](TCustomMemoSource& S) { return S.DoFindNext(); };
    RegisterSourceCommandHooks(Hooks);
}

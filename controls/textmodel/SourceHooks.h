#pragma once
// What the libraries above the core model hand to every source when a program registers them:
// the dialogs (zel_textmodel_dialogs) and the editing commands (zel_textmodel_cmds). The core's
// members call through these, so a program that links only the core still links; there a member
// whose library was never registered raises EComponentError and changes nothing.

#include <cstdint>
#include <functional>

class TCustomForm;
class TCustomMemoSource;

// The dialog operations of every source, handed to this core by the dialogs library.
struct TSourceDialogHooks {
    std::function<TCustomForm*(TCustomMemoSource&source)> CreateSearchDialog, CreateReplaceDialog,
        CreateNotModalSearchDialog;
    std::function<void(TCustomMemoSource&source)> ShowSearchDialog, ShowReplaceDialog, ShowGoToLineDialog,
        SmartSearchOptions;
    std::function<bool(TCustomMemoSource& source, int32_t page)> CheckNotModalSearchRepl;
};
void RegisterSourceDialogHooks(const TSourceDialogHooks& hooks);

// The bodies of the virtual editing members, handed to this core by the command library.
struct TSourceCommandHooks {
    std::function<void(TCustomMemoSource&source)> PressEnter, CopyBlock, CutBlock, PasteBlock;
    std::function<bool(TCustomMemoSource&source)> Find, Replace, FindNext;
};
void RegisterSourceCommandHooks(const TSourceCommandHooks& hooks);

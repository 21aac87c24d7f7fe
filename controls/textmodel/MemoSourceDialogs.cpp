#include <utility>

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/SourceHooks.h"
#include "framework/core/SysUtils.h"

namespace {
TSourceDialogHooks& DialogHooks() {
    static TSourceDialogHooks hooks;
    return hooks;
}

TSourceCommandHooks& CommandHooks() {
    static TSourceCommandHooks hooks;
    return hooks;
}

// The hook, or an error that names the missing library: the core has no dialogs and no editing
// commands of its own, and a member that cannot run must not look as if it had.
template <class F>
const F& Need(const F& hook, const char* missing = "The find, replace and go-to dialogs are not registered") {
    if (!hook)
        throw EComponentError(missing);
    return hook;
}
const char* const kNoCommands = "The editing commands are not registered";
} // namespace

bool ModalSearchAndReplace = true;

bool TCustomMemoSource::HandleSearchException(const std::string& message) {
    bool handled = !ModalSearchAndReplace;
    if (OnSearchException)
        OnSearchException(*this, message, handled);
    return handled;
}

void TCustomMemoSource::BeforeFindReplace(bool isReplace) {
    if (OnBeforeFindReplace)
        OnBeforeFindReplace(*this, isReplace);
}

void RegisterSourceDialogHooks(const TSourceDialogHooks& hooks) {
    DialogHooks() = hooks;
}

TCustomForm* TCustomMemoSource::CreateSearchDialog() {
    return Need(DialogHooks().CreateSearchDialog)(*this);
}

TCustomForm* TCustomMemoSource::CreateReplaceDialog() {
    return Need(DialogHooks().CreateReplaceDialog)(*this);
}

TCustomForm* TCustomMemoSource::CreateNotModalSearchDialog() {
    return Need(DialogHooks().CreateNotModalSearchDialog)(*this);
}

void TCustomMemoSource::ShowSearchDialog() {
    Need(DialogHooks().ShowSearchDialog)(*this);
}

void TCustomMemoSource::ShowReplaceDialog() {
    Need(DialogHooks().ShowReplaceDialog)(*this);
}

void TCustomMemoSource::ShowGoToLineDialog() {
    Need(DialogHooks().ShowGoToLineDialog)(*this);
}

bool TCustomMemoSource::CheckNotModalSearchRepl(int32_t page) {
    return Need(DialogHooks().CheckNotModalSearchRepl)(*this, page);
}

void TCustomMemoSource::SmartSearchOptions() {
    Need(DialogHooks().SmartSearchOptions)(*this);
}

void RegisterSourceCommandHooks(const TSourceCommandHooks& hooks) {
    CommandHooks() = hooks;
}

void TCustomMemoSource::PressEnter() {
    Need(CommandHooks().PressEnter, kNoCommands)(*this);
}

void TCustomMemoSource::CopyBlock() {
    Need(CommandHooks().CopyBlock, kNoCommands)(*this);
}

void TCustomMemoSource::CutBlock() {
    Need(CommandHooks().CutBlock, kNoCommands)(*this);
}

void TCustomMemoSource::PasteBlock() {
    Need(CommandHooks().PasteBlock, kNoCommands)(*this);
}

bool TCustomMemoSource::Find() {
    return Need(CommandHooks().Find, kNoCommands)(*this);
}

bool TCustomMemoSource::Replace() {
    return Need(CommandHooks().Replace, kNoCommands)(*this);
}

bool TCustomMemoSource::FindNext() {
    return Need(CommandHooks().FindNext, kNoCommands)(*this);
}

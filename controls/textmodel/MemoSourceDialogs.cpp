#include <utility>

#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/SourceHooks.h"
#include "framework/core/SysUtils.h"

namespace {
TSourceDialogHooks& DialogHooks() {
    static TSourceDialogHooks hooks;
    return hooks;
}

// The hook, or an error that names the missing library: a source has no dialogs of its own.
template <class F> const F& Need(const F& hook) {
    if (!hook)
        throw EComponentError("The find, replace and go-to dialogs are not registered");
    return hook;
}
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

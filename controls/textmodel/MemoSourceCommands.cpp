#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/SourceHooks.h"
#include "framework/core/SysUtils.h"

namespace {
TSourceCommandHooks& CommandHooks() {
    static TSourceCommandHooks hooks;
    return hooks;
}

// The body, or an error that names the missing library: the core has no editing commands of its
// own, and a command that cannot run must not look as if it had.
template <class F> const F& Need(const F& hook) {
    if (!hook)
        throw EComponentError("The editing commands are not registered");
    return hook;
}
} // namespace

void RegisterSourceCommandHooks(const TSourceCommandHooks& hooks) {
    CommandHooks() = hooks;
}

void TCustomMemoSource::PressEnter() {
    Need(CommandHooks().PressEnter)(*this);
}

void TCustomMemoSource::CopyBlock() {
    Need(CommandHooks().CopyBlock)(*this);
}

void TCustomMemoSource::CutBlock() {
    Need(CommandHooks().CutBlock)(*this);
}

void TCustomMemoSource::PasteBlock() {
    Need(CommandHooks().PasteBlock)(*this);
}

bool TCustomMemoSource::Find() {
    return Need(CommandHooks().Find)(*this);
}

bool TCustomMemoSource::Replace() {
    return Need(CommandHooks().Replace)(*this);
}

bool TCustomMemoSource::FindNext() {
    return Need(CommandHooks().FindNext)(*this);
}

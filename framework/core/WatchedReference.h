#pragma once
// A reference one component keeps to another it does not own: the free notification moves with the
// reference, so that the keeper's Notification hears when the component it names goes and clears
// the reference there, before anything made later at that address can be taken for it.
#include "framework/core/Component.h"

template <class T> void ReplaceWatched(TComponent* Keeper, T*& Field, T* Value) {
    if (Value == Field)
        return;
    if (Field)
        Field->RemoveFreeNotification(Keeper);
    Field = Value;
    if (Value)
        Value->FreeNotification(Keeper);
}

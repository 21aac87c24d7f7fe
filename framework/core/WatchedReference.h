#pragma once
// A reference one component keeps to another it does not own: the free notification moves with the
// reference, so that the keeper's Notification hears when the component it names goes and clears
// the reference there, before anything made later at that address can be taken for it.
#include "framework/core/Component.h"

#include <initializer_list>

// The keeper has one notice per component it watches, however many of its fields name it; a field
// letting go of a component another field still names must leave that notice in place. Siblings
// lists the keeper's other fields that watch the same kind of thing.
template <class T>
void ReplaceWatched(TComponent* Keeper, T*& Field, T* Value, std::initializer_list<T* const*> Siblings = {}) {
    if (Value == Field)
        return;
    T* Old = Field;
    Field = Value;
    if (Value)
        Value->FreeNotification(Keeper);
    if (!Old)
        return;
    for (T* const* Sibling : Siblings)
        if (*Sibling == Old)
            return;
    Old->RemoveFreeNotification(Keeper);
}

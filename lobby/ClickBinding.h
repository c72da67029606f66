#pragma once
// Binds a button to an operation of a component, run only while that component lives (buttons can
// outlive the panels that bound them, and a run-long popup outlives every lobby).
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

template <class T>
void BindClick(engine::Button* button, T* owner, void (*action)(T&)) {
    if (!button) return;
    engine::Ref<T> self(owner);
    button->onClick += [self, action] {
        if (T* target = self.get()) action(*target);
    };
}

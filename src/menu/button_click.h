#pragma once
// Connects the click of the UI button on a component's own object to one of the component's
// handlers. The handler is reached through a Ref, so a click after the component was
// destroyed calls nothing. A missing button is reported by GetRequiredComponent.
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "src/framework/checked_component.h"

template <class T>
void ConnectClickOfOwnButton(T& self, void (T::*handler)()) {
    engine::Button* button = self.template GetRequiredComponent<engine::Button>();
    if (!button) return;
    button->addListener([target = engine::Ref<T>(&self), handler] {
        if (T* t = target.get()) (t->*handler)();
    });
}

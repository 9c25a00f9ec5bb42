/*
 * Runs a button's clicks and derives its tint. A click works from copies of the bindings and
 * listeners, while the tint is computed afresh from interactable and the count of pressing
 * pointers, then written to the target graphic. Disabling the button resets both the count and
 * that graphic's tint.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/reflect/named_call.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::describe(ClassBuilder<Button>& c) {
    c.builtIn();
    c.field("interactable", &Button::interactable);
    c.field("targetGraphic", &Button::targetGraphic);
    c.field("normalColor", &Button::normalColor);
    c.field("pressedColor", &Button::pressedColor);
    c.field("disabledColor", &Button::disabledColor);
    c.field("onClick", &Button::onClick);
    c.field("pressedPointers", &Button::pressedPointers_).isPrivate();
}

Button::ListenerId Button::addListener(std::function<void()> listener) {
    const ListenerId id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool Button::removeListener(ListenerId id) {
    return std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Button::click() {
    // Tested once per click: a binding that disables the button does not stop the remaining
    // bindings and listeners of this click.
    if (!interactable || !isActiveAndEnabled() || destroyRequested()) return;
    // Copies: a call may change the bindings, the listeners or destroy this button.
    const std::vector<CallBinding> bindings = onClick;
    std::vector<std::function<void()>> listeners;
    listeners.reserve(listeners_.size());
    for (const Listener& l : listeners_) listeners.push_back(l.fn);
    for (const CallBinding& b : bindings) {
        Component* target = b.target.get();
        // Looked up at each binding's own turn, because an earlier call may have destroyed this
        // target.
        if (!target) continue;
        if (!invokeNamed(*target, b.call))
            log::error("engine::Button: '" + object().path() + "' onClick: " + target->className() +
                       " has no operation '" + b.call + "'");
    }
    for (auto& fn : listeners)
        if (fn) fn();
}

Graphic* Button::transitionTarget() const {
    // A destroyed target gives nullptr here instead of falling back to the Image, which is meant
    // for a reference that was not set.
    if (targetGraphic.raw() != nullptr) return targetGraphic.get();  // set, perhaps destroyed
    return object().getComponent<Image>();
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    if (isPressed()) return pressedColor;
    return normalColor;
}

void Button::applyTransition() {
    if (Graphic* g = transitionTarget()) g->setTransitionTint(currentTint());
}

void Button::onDisable() {
    // A release arriving later finds zero, and pointerUp() leaves it there, so the count cannot go
    // negative.
    pressedPointers_ = 0;
    if (Graphic* g = transitionTarget()) g->setTransitionTint(Color::white());
}

}  // namespace engine

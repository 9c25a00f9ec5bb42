/*
 * Ties the scene field onClick to the event's bindings and fires the event on a click.
 */
#include "src/effects/click_listener.h"

#include "engine/core/object.h"

ENGINE_DEFINE_COMPONENT(ClickListener)
void ClickListener::describe(engine::ClassBuilder<ClickListener>& c) {
    // Listeners added from code are not part of this field's value.
    c.custom(
         "onClick", engine::ValueKind::Callback,
         [](const ClickListener& l) { return engine::Value(l.onClick.bindings); },
         [](ClickListener& l, const engine::Value& v) {
             return engine::ValueTraits<std::vector<engine::CallBinding>>::from(v,
                                                                                l.onClick.bindings);
         })
        .isPrivate()
        .storedNonPublic();
}

void ClickListener::Clicked() {
    // The label is a temporary that outlives the whole call, even if a listener destroys this
    // object.
    onClick.Invoke("ClickListener on '" + object().path() + "' onClick");
}

#include "src/effects/click_listener.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

ENGINE_DEFINE_COMPONENT(ClickListener)
void ClickListener::describe(engine::ClassBuilder<ClickListener>& c) {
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
    onClick.Invoke("ClickListener on '" + object().path() + "' onClick");
}

void ClickListener::onEnable() {
    engine::Button* b = object().getComponent<engine::Button>();
    if (!b) {
        // Without a button the UI has no click to report for this object.
        if (!reportedNoButton)
            engine::log::error("ClickListener on object " + object().name() +
                               " has no Button to take clicks from");
        reportedNoButton = true;
        return;
    }
    button = b;
    buttonListener = b->addListener([this] { Clicked(); });
}

void ClickListener::onDisable() {
    if (button != nullptr) button->removeListener(buttonListener);
    button.reset();
    buttonListener = 0;
}

#pragma once
// Button: a clickable UI element. A click is a press and a release of the same pointer over
// the button (the UISystem decides, see ui_system.h), or click() from code.
//
// On a click, while the button is active, enabled and interactable: first the scene's
// onClick bindings in their order (each calls a named operation of its target component;
// targets destroyed since are passed over), then the listeners added from code, in the
// order they were added. Listeners added or removed by a listener take effect from the
// next click.
//
// Look: the target graphic (targetGraphic, else the Image on the button's object) is tinted
// with normalColor, pressedColor while a pointer holds the button down, or disabledColor
// while not interactable. The UISystem applies the tint every frame before drawing.
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/reflect/value.h"

namespace engine {

class Graphic;

class Button : public Component {
    ENGINE_COMPONENT(Button, Component)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // unset: the Image on the same object
    Color normalColor = Color::white();
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    std::vector<CallBinding> onClick;

    using ListenerId = int;
    ListenerId addListener(std::function<void()> listener);
    // False when no listener has that id.
    bool removeListener(ListenerId id);
    size_t listenerCount() const { return listeners_.size(); }

    // Clicks the button as a pointer would (nothing happens while it is inactive, disabled
    // or not interactable).
    void click();

    // Whether a pointer holds the button down.
    bool isPressed() const { return pressedPointers_ > 0; }
    // The graphic the transition tints, or nullptr.
    Graphic* transitionTarget() const;
    // The tint for the current state.
    Color currentTint() const;
    // Writes the current tint to the target graphic.
    void applyTransition();

protected:
    void onDisable() override;

private:
    friend class UIPointerEvents;
    void pointerDown() { ++pressedPointers_; }
    void pointerUp() {
        if (pressedPointers_ > 0) --pressedPointers_;
    }

    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextListenerId_ = 1;
    int pressedPointers_ = 0;
};

}  // namespace engine

#include "engine/ui/ui_pointer_events.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace engine {

UIPointerEvents::UIPointerEvents() {
    presses_.reserve(16);
}

Button* UIPointerEvents::buttonAt(UISystem& ui, glm::vec2 screenPoint) {
    const RaycastResult hit = ui.topmostHit(screenPoint);
    if (!hit.object) return nullptr;
    for (Object* o = hit.object; o; o = o->parent())
        for (Button* b : o->getComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

Button* UIPointerEvents::pressedBy(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointer == pointerId) return p.button.get();
    return nullptr;
}

void UIPointerEvents::press(UISystem& ui, int pointerId, glm::vec2 screenPoint) {
    cancel(pointerId);  // a pointer that never reported its end
    Button* button = buttonAt(ui, screenPoint);
    if (!button || !button->interactable) return;
    button->pointerDown();
    presses_.push_back({pointerId, Ref<Button>(button)});
}

void UIPointerEvents::release(UISystem& ui, int pointerId, glm::vec2 screenPoint) {
    Button* button = pressedBy(pointerId);
    cancel(pointerId);
    if (button && button->isActiveAndEnabled() && buttonAt(ui, screenPoint) == button)
        button->click();
}

void UIPointerEvents::cancel(int pointerId) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
        if (it->pointer != pointerId) continue;
        if (Button* b = it->button.get()) b->pointerUp();
        presses_.erase(it);
        return;
    }
}

void UIPointerEvents::dispatch(const Input& input, UISystem& ui) {
    // A button disabled while pressed has already dropped its pressed state.
    std::erase_if(presses_, [](const Press& p) {
        const Button* b = p.button.get();
        return !b || !b->isActiveAndEnabled();
    });
    const std::vector<Touch>& touches = input.touches();
    if (!touches.empty()) {
        for (size_t i = 0; i < touches.size(); ++i) {
            const Touch t = touches[i];  // a click may run any code; keep our own copy
            switch (t.phase) {
                case TouchPhase::Began:
                    press(ui, t.fingerId, t.position);
                    break;
                case TouchPhase::Ended:
                    release(ui, t.fingerId, t.position);
                    break;
                case TouchPhase::Canceled:
                    cancel(t.fingerId);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    break;
            }
        }
        return;
    }
    if (input.mouseButtonDown(0)) press(ui, kMousePointer, input.mousePosition());
    if (input.mouseButtonUp(0)) release(ui, kMousePointer, input.mousePosition());
}

}  // namespace engine

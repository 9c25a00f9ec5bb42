/*
 * Turns a frame's touches or mouse state into presses, each keyed by pointer id and kept in
 * presses_ until the pointer is released or canceled or its targets are gone. A press resolves its
 * button, scroll view and click target once, through the UISystem's hit tests; move may turn it
 * into a drag, and release decides whether it was a click. Both press and release go through
 * cancel, which lets go of the button and ends a drag. Targets are held as Ref because game code
 * may destroy them in between.
 */
#include "engine/ui/ui_pointer_events.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The search starts at the object itself. A disabled scroll view is passed over, so an enabled one
// further up can take the drag.
ScrollRect* scrollAbove(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = Object::as<ScrollRect>(*c); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// A button that is not interactable still ends the search. The press then drops it, rather than
// falling through to a button further up.
Button* buttonAbove(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* b = Object::as<Button>(*c); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// Gives the object and not the handler, since release collects the object's handlers only when the
// click happens.
Object* clickTargetAbove(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<PointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Compares squares to avoid a root, and the limit itself counts as within: with a threshold of 10,
// an offset of (6, 8) gives 100 <= 100.
bool withinThreshold(const ScrollRect& s, glm::vec2 start, glm::vec2 point) {
    const glm::vec2 d = point - start;
    return d.x * d.x + d.y * d.y <= s.dragThreshold * s.dragThreshold;
}

}  // namespace

UIPointerEvents::UIPointerEvents() {
    presses_.reserve(16);
}

Button* UIPointerEvents::buttonAt(UISystem& ui, glm::vec2 screenPoint) {
    return buttonAbove(ui.topmostHit(screenPoint).object);
}

Object* UIPointerEvents::clickTargetAt(UISystem& ui, glm::vec2 screenPoint) {
    return clickTargetAbove(ui.topmostHit(screenPoint).object);
}

// The result points into presses_, so adding or erasing a press makes it invalid.
UIPointerEvents::Press* UIPointerEvents::find(int pointerId) {
    for (Press& p : presses_)
        if (p.pointer == pointerId) return &p;
    return nullptr;
}

// Also nullptr once the press has become a drag, because move clears the button.
Button* UIPointerEvents::pressedBy(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointer == pointerId) return p.button.get();
    return nullptr;
}

ScrollRect* UIPointerEvents::draggedBy(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointer == pointerId && p.dragging) return p.scroll.get();
    return nullptr;
}

void UIPointerEvents::press(UISystem& ui, int pointerId, glm::vec2 screenPoint) {
    cancel(pointerId);  // a pointer that never reported its end
    const RaycastResult hit = ui.topmostHit(screenPoint);
    Button* button = buttonAbove(hit.object);
    if (button && !button->interactable) button = nullptr;
    // Only a point over no target falls back to scrollRectAt. A target outside any scroll view
    // therefore blocks the one behind it.
    ScrollRect* scroll = hit.object ? scrollAbove(hit.object) : ui.scrollRectAt(screenPoint);
    Object* target = clickTargetAbove(hit.object);
    // With no entry stored, later moves and the release of this pointer do nothing.
    if (!button && !scroll && !target) return;
    if (button) button->pointerDown();
    presses_.push_back({pointerId, Ref<Button>(button), Ref<ScrollRect>(scroll), screenPoint,
                        false, Ref<Object>(target)});
}

void UIPointerEvents::move(int pointerId, glm::vec2 screenPoint) {
    Press* p = find(pointerId);
    if (!p) return;
    ScrollRect* scroll = p->scroll.get();
    // If the scroll view was disabled during the press, no drag starts, but the button and click
    // target stay and may still be clicked.
    if (!scroll || !scroll->isActiveAndEnabled()) return;
    if (!p->dragging) {
        if (withinThreshold(*scroll, p->start, screenPoint)) return;
        // A drag: the button it began on is let go and will not be clicked.
        p->dragging = true;
        if (Button* b = p->button.get()) b->pointerUp();
        // With both cleared, the release has nothing left to click.
        p->button = Ref<Button>();
        p->clickTarget = Ref<Object>();
        // The drag begins at the press point, so the distance covered before the threshold was
        // passed is part of it.
        scroll->beginDrag(p->start);
    }
    scroll->dragTo(screenPoint);
}

void UIPointerEvents::release(UISystem& ui, int pointerId, glm::vec2 screenPoint) {
    Press* p = find(pointerId);
    if (!p) return;
    // Button and target are taken out first, because move may clear them and cancel erases the
    // entry.
    Button* button = p->button.get();
    Ref<Object> target = p->clickTarget;
    const ScrollRect* scroll = p->scroll.get();
    // Inside a scroll view a touch that never left the threshold is a click on what it
    // began on, wherever it ends up.
    const bool stayed = scroll && !p->dragging && withinThreshold(*scroll, p->start, screenPoint);
    // A quick flick may report no move beyond the threshold before it ends; without this it would
    // not count as a drag.
    if (!p->dragging && scroll) move(pointerId, screenPoint);  // the last stretch may be a drag
    p = find(pointerId);
    const bool dragged = p && p->dragging;
    if (dragged && !stayed) button = nullptr;
    if (dragged && !stayed) target = Ref<Object>();
    // The press is closed before any click runs, so code called by the click finds no press for
    // this pointer.
    cancel(pointerId);
    if (button && button->isActiveAndEnabled() && (stayed || buttonAt(ui, screenPoint) == button))
        button->click();
    // The button's click may have run any code: the target is looked at afresh.
    if (target == nullptr || !(stayed || clickTargetAt(ui, screenPoint) == target.get())) return;
    // A handler may add, remove or destroy components, which could upset a loop over components()
    // itself. The Refs are gathered first and each is checked again just before its call, so one
    // handler can disable the next.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<PointerClickHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& c : handlers)
        if (c != nullptr && c->isActiveAndEnabled())
            dynamic_cast<PointerClickHandler*>(c.get())->onPointerClick();
}

// An unknown pointer id is a no-op, which lets press call this every time. The button is let go
// and the drag ended before the entry is erased, as both are reached through it.
void UIPointerEvents::cancel(int pointerId) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
        if (it->pointer != pointerId) continue;
        if (Button* b = it->button.get()) b->pointerUp();
        if (ScrollRect* s = it->scroll.get(); s && it->dragging) s->endDrag();
        presses_.erase(it);
        return;
    }
}

void UIPointerEvents::wheel(UISystem& ui, glm::vec2 screenPoint, float steps) {
    const RaycastResult hit = ui.topmostHit(screenPoint);
    // Picks the scroll view by the same rule as press, so wheel and drag act on the same one.
    ScrollRect* scroll = hit.object ? scrollAbove(hit.object) : ui.scrollRectAt(screenPoint);
    if (scroll) scroll->scrollWheel(steps);
}

void UIPointerEvents::dispatch(const Input& input, UISystem& ui) {
    // A button disabled while pressed has already dropped its pressed state; a scroll view
    // disabled while dragged has stopped its drag.
    std::erase_if(presses_, [](const Press& p) {
        const Button* b = p.button.get();
        const ScrollRect* s = p.scroll.get();
        const bool buttonGone = !b || !b->isActiveAndEnabled();
        const bool scrollGone = !s || !s->isActiveAndEnabled();
        // The entry stays while any one of the three remains: a press on bare scroll content has
        // no button, yet must live on to become a drag.
        return buttonGone && scrollGone && p.clickTarget == nullptr;
    });
    if (const float steps = input.axis("Mouse ScrollWheel"); steps != 0)
        wheel(ui, input.mousePosition(), steps);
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
                    move(t.fingerId, t.position);
                    break;
            }
        }
        return;
    }
    // Down, held and up are handled in this order, so a button that goes down and up within one
    // frame still makes a click. The held step skips the frame of the press, whose position has
    // just been used.
    if (input.mouseButtonDown(0)) press(ui, kMousePointer, input.mousePosition());
    if (input.mouseButton(0) && !input.mouseButtonDown(0))
        move(kMousePointer, input.mousePosition());
    if (input.mouseButtonUp(0)) release(ui, kMousePointer, input.mousePosition());
}

}  // namespace engine

/*
 * Gathers each frame's platform touches and the primary mouse button into one list and sends them
 * one by one through HandleTouch, which raises the touch-down and touch-up events and feeds the
 * recognizers. OnAwake must have built the recognizers first; until then update does nothing.
 * Recognizers report back through the Forward methods in the same call, so subscribers run inside
 * update.
 */
#include "src/input/touch_screen.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic_raycaster.h"

ENGINE_DEFINE_COMPONENT(TouchScreen)
void TouchScreen::describe(engine::ClassBuilder<TouchScreen>& c) {
    c.field("tapTolerancePixels", &TouchScreen::tapTolerancePixels);
    c.field("swipeTolerancePixels", &TouchScreen::swipeTolerancePixels);
    c.field("rootUICanvas", &TouchScreen::rootUICanvas);
}

void TouchScreen::OnAwake() {
    // The tolerances are read once, here.
    auto tap = std::make_unique<TapGestureRecognizer>(tapTolerancePixels);
    auto drag = std::make_unique<DragGestureRecognizer>(tapTolerancePixels);
    auto pinch = std::make_unique<PinchGestureRecognizer>();
    auto swipe = std::make_unique<SwipeGestureRecognizer>(swipeTolerancePixels);
    tap->onGestureRecognized.Add(this, &TouchScreen::ForwardTap);
    drag->onGestureRecognized.Add(this, &TouchScreen::ForwardDrag);
    pinch->onGestureRecognized.Add(this, &TouchScreen::ForwardPinch);
    swipe->onGestureRecognized.Add(this, &TouchScreen::ForwardSwipe);
    // Taken before the move into the vector; moving a unique_ptr leaves the recognizer itself in
    // place, so this non-owning pointer stays valid as long as the vector holds it.
    dragRecognizer = drag.get();
    recognizers.clear();
    recognizers.push_back(std::move(tap));
    recognizers.push_back(std::move(drag));
    recognizers.push_back(std::move(pinch));
    recognizers.push_back(std::move(swipe));
    frameTouches_.reserve(12);

    // One finger on a touch screen must not come back a second time as the mouse touch.
    if (engine::Engine* e = engine())
        if (auto* input = e->subsystem<engine::Input>()) input->setSimulateMouseWithTouches(false);
}

void TouchScreen::update() {
    engine::Engine* e = engine();
    engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    if (!input || recognizers.empty()) return;

    frameTouches_.clear();
    frameTouches_.insert(frameTouches_.end(), input->touches().begin(), input->touches().end());

    bool mouse = true;
    engine::TouchPhase phase{};
    // Press and release are tested before the held state, so the frame of a press counts as Began
    // and not as Moved.
    if (input->mouseButtonDown(0))
        phase = engine::TouchPhase::Began;
    else if (input->mouseButtonUp(0))
        phase = engine::TouchPhase::Ended;
    else if (input->mouseButton(0))
        phase = engine::TouchPhase::Moved;
    else
        mouse = false;
    if (mouse) {
        TouchRecord m{};
        m.position = input->mousePosition();
        m.phase = phase;
        m.fingerId = MOUSE_FINGER_ID;
        frameTouches_.push_back(m);
    }

    for (const TouchRecord& t : frameTouches_) HandleTouch(t);
}

void TouchScreen::HandleTouch(const TouchRecord& t) {
    const glm::vec3 pos(t.position, 0.0f);
    switch (t.phase) {
        case engine::TouchPhase::Began:
            // Returning before the recognizers see the touch keeps them from locking on to its
            // finger, so its later moves and end, which are still passed on, match nothing there.
            if (IsPointOverUIObject(t.position)) return;
            OnTouchDownEvent.Raise(pos);
            for (auto& r : recognizers) r->OnTouchBegan(t);
            break;
        case engine::TouchPhase::Moved:
            for (auto& r : recognizers) r->OnTouchMoved(t);
            break;
        case engine::TouchPhase::Stationary:
            break;
        case engine::TouchPhase::Ended:
            // Comes before the UI test: a finger that went down outside the UI and lifts over a
            // button must still release the recognizers, or they would keep waiting for it and
            // ignore new touches.
            for (auto& r : recognizers) r->OnTouchEnded(t);
            if (IsPointOverUIObject(t.position)) return;
            OnTouchUpEvent.Raise(pos);
            break;
        case engine::TouchPhase::Canceled:
            // Raised before the recognizers end the touch, so IsDragging() still tells a handler
            // whether a drag was under way.
            if (!IsPointOverUIObject(t.position)) OnCanceledTapEvent.Raise();
            for (auto& r : recognizers) r->OnTouchEnded(t);
            break;
    }
}

bool TouchScreen::IsPointOverUIObject(glm::vec2 screenPosition) const {
    // Without a root canvas, or one without a raycaster, nothing counts as UI; creation has
    // already reported an unset canvas.
    if (!rootUICanvas) return false;
    const auto* raycaster = rootUICanvas->object().getComponent<engine::GraphicRaycaster>();
    return raycaster && !raycaster->raycastAll(screenPosition).empty();
}

/*
 * Turns a stream of began, moved and ended touches into taps, drag steps, pinch steps and swipes.
 * The single-finger recognizers lock on to the first finger that begins, with an id of -1 meaning
 * free, and ignore other fingers until that one ends. A pinch instead collects two touches and
 * follows the distance between them. Events go out synchronously from within the touch calls, so a
 * handler may run before the recognizer has finished its own bookkeeping.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "src/input/drag_gesture_recognizer.h"
#include "src/input/pinch_gesture_recognizer.h"
#include "src/input/swipe_gesture_recognizer.h"
#include "src/input/tap_gesture_recognizer.h"

// ---------------------------------------------------------------- tap

void TapGestureRecognizer::OnTouchBegan(TouchRecord t) {
    if (fingerID != -1) return;
    fingerID = t.fingerId;
    touchStart = Widen(t);
}

// The path does not matter to a tap: only start and end are compared, so a finger that wanders off
// and comes back still counts.
void TapGestureRecognizer::OnTouchMoved(TouchRecord) {}

void TapGestureRecognizer::OnTouchEnded(TouchRecord t) {
    if (t.fingerId != fingerID) return;
    if (glm::distance(Widen(t), touchStart) <= tapTolerancePixels && !onGestureRecognized.Empty())
        onGestureRecognized.Raise(touchStart);
    fingerID = -1;
}

// ---------------------------------------------------------------- drag

void DragGestureRecognizer::OnTouchBegan(TouchRecord t) {
    if (fingerID != -1) return;
    fingerID = t.fingerId;
    touchStart = touchLastPos = Widen(t);
    IsDragging = false;
}

void DragGestureRecognizer::OnTouchMoved(TouchRecord t) {
    if (t.fingerId != fingerID) return;
    const glm::vec3 p = Widen(t);
    if (!IsDragging) {
        // Comparing squares spares a square root. With a tolerance of 10, a start at x = 0 and
        // moves to 8 and then 14: 64 is not above 100, so nothing is reported; 196 is, and that
        // step reports 14 - 8 = 6.
        const glm::vec3 d = p - touchStart;
        if (glm::dot(d, d) > dragTolerancePixels * dragTolerancePixels) IsDragging = true;
    }
    // The last position follows the finger in every case, so the first drag step reports only
    // the movement since the previous step, not since the start.
    const glm::vec3 delta = p - touchLastPos;
    touchLastPos = p;
    if (IsDragging && !onGestureRecognized.Empty())
        onGestureRecognized.Raise(glm::vec2(delta), t.position);
}

void DragGestureRecognizer::OnTouchEnded(TouchRecord t) {
    if (t.fingerId != fingerID) return;
    const glm::vec3 p = Widen(t);
    if (IsDragging) {
        const glm::vec3 delta = p - touchLastPos;
        touchLastPos = p;
        if (!onGestureRecognized.Empty()) onGestureRecognized.Raise(glm::vec2(delta), t.position);
    }
    // Cleared only after the last step is raised, so a handler of that step still finds
    // GetIsDragging() true.
    IsDragging = false;
    fingerID = -1;
}

// ---------------------------------------------------------------- pinch

float PinchGestureRecognizer::DistanceBetweenTouches() const {
    return glm::distance(trackingTouches[0].position, trackingTouches[1].position);
}

TouchRecord* PinchGestureRecognizer::Find(int fingerId) {
    for (TouchRecord& r : trackingTouches)
        if (r.fingerId == fingerId) return &r;
    return nullptr;
}

// With an initial distance of 100, a last one of 120 and d = 150, this raises delta 0.3 and scale
// 1.2, which makes the new factor 1.5.
void PinchGestureRecognizer::RaiseStep(float d) {
    // Two fingers that began at the same spot give an initial distance of zero; the ratios
    // would not be finite, so such a pinch reports nothing until it ends.
    if (initialDistance > 0 && !onGestureRecognized.Empty())
        onGestureRecognized.Raise((d - lastDistance) / initialDistance,
                                  lastDistance / initialDistance);
}

void PinchGestureRecognizer::OnTouchBegan(TouchRecord t) {
    if (trackingTouches.size() >= 2) return;
    if (TouchRecord* r = Find(t.fingerId))
        *r = t;
    else
        trackingTouches.push_back(t);
    if (trackingTouches.size() == 2) initialDistance = lastDistance = DistanceBetweenTouches();
}

void PinchGestureRecognizer::OnTouchMoved(TouchRecord t) {
    if (trackingTouches.size() != 2) return;
    TouchRecord* r = Find(t.fingerId);
    if (!r) return;
    *r = t;
    const float d = DistanceBetweenTouches();
    RaiseStep(d);
    lastDistance = d;
}

void PinchGestureRecognizer::OnTouchEnded(TouchRecord t) {
    if (!Find(t.fingerId)) return;
    if (trackingTouches.size() == 2) RaiseStep(DistanceBetweenTouches());
    // Both touches are dropped, so the finger still down is ignored and must begin again to take
    // part in another pinch.
    trackingTouches.clear();
}

// ---------------------------------------------------------------- swipe

void SwipeGestureRecognizer::OnTouchBegan(TouchRecord t) {
    if (fingerId != -1) return;
    fingerId = t.fingerId;
    swipeStart = Widen(t);
}

void SwipeGestureRecognizer::OnTouchMoved(TouchRecord) {}

void SwipeGestureRecognizer::OnTouchEnded(TouchRecord t) {
    if (t.fingerId != fingerId) return;
    const glm::vec3 p = Widen(t);
    if (glm::distance(swipeStart, p) > swipeTolerancePixels) {
        const glm::vec3 delta = p - swipeStart;
        SwipeDirection dir;
        // Ties go to the vertical: a delta of (40, 40) gives Up, while (60, 30) gives Right.
        if (std::fabs(delta.x) > std::fabs(delta.y))
            dir = delta.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        else
            dir = delta.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        if (!onGestureRecognized.Empty()) onGestureRecognized.Raise(delta, dir);
    }
    fingerId = -1;
}

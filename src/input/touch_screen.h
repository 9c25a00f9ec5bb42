#pragma once
// TouchScreen: the touch hub of a scene. Every frame it polls the platform's touches and
// the primary mouse button (as finger 100), drops touches that begin on the root canvas's
// UI, raises touch-down, touch-up and canceled-tap itself, and feeds every touch to the tap,
// drag, pinch and swipe recognizers, whose events it passes on at once.
//
// Positions are screen pixels with y up, carried as 3D vectors with z = 0.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ui/canvas.h"
#include "src/framework/checked_component.h"
#include "src/input/drag_gesture_recognizer.h"
#include "src/input/multicast_event.h"
#include "src/input/pinch_gesture_recognizer.h"
#include "src/input/swipe_gesture_recognizer.h"
#include "src/input/tap_gesture_recognizer.h"

class TouchScreen : public CheckedComponent {
    ENGINE_COMPONENT(TouchScreen, CheckedComponent)
public:
    static constexpr int MOUSE_FINGER_ID = 100;

    float tapTolerancePixels = 10;  // also the distance that starts a drag
    float swipeTolerancePixels = 50;

    MulticastEvent<glm::vec3> OnTouchDownEvent;  // pos
    MulticastEvent<glm::vec3> OnTouchUpEvent;    // pos
    MulticastEvent<> OnCanceledTapEvent;
    MulticastEvent<glm::vec3> OnTapEvent;                    // pos where the tap began
    MulticastEvent<glm::vec3, glm::vec3> OnDragEvent;        // delta, pos
    MulticastEvent<float, float> OnPinchEvent;               // delta, scale
    MulticastEvent<glm::vec3, SwipeDirection> OnSwipeEvent;  // delta, dir

    engine::Ref<engine::Canvas> rootUICanvas;

    bool IsDragging() const { return dragRecognizer && dragRecognizer->GetIsDragging(); }

protected:
    void OnAwake() override;
    void update() override;

private:
    bool IsPointOverUIObject(glm::vec2 screenPosition) const;
    void HandleTouch(const TouchRecord& t);

    void ForwardTap(glm::vec3 pos) { OnTapEvent.Raise(pos); }
    void ForwardDrag(glm::vec2 delta, glm::vec2 pos) {
        OnDragEvent.Raise(glm::vec3(delta, 0.0f), glm::vec3(pos, 0.0f));
    }
    void ForwardPinch(float delta, float scale) { OnPinchEvent.Raise(delta, scale); }
    void ForwardSwipe(glm::vec3 delta, SwipeDirection dir) { OnSwipeEvent.Raise(delta, dir); }

    std::vector<std::unique_ptr<AGestureRecognizer>> recognizers;  // tap, drag, pinch, swipe
    DragGestureRecognizer* dragRecognizer = nullptr;
    std::vector<TouchRecord> frameTouches_;  // reused every frame
};

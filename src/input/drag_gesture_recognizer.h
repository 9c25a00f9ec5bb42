#pragma once
// A drag: the followed finger moved more than dragTolerancePixels from where it began; from
// then on every move step (and the end) reports the movement since the previous step.
#include <glm/vec2.hpp>

#include "src/input/gesture_recognizer.h"
#include "src/input/multicast_event.h"

class DragGestureRecognizer : public AGestureRecognizer {
public:
    explicit DragGestureRecognizer(float dragTolerancePixels)
        : dragTolerancePixels(dragTolerancePixels) {}

    void OnTouchBegan(TouchRecord t) override;
    void OnTouchMoved(TouchRecord t) override;
    void OnTouchEnded(TouchRecord t) override;

    bool GetIsDragging() const { return IsDragging; }

    MulticastEvent<glm::vec2, glm::vec2> onGestureRecognized;  // delta, pos (pixels)

    float dragTolerancePixels;
    glm::vec3 touchLastPos{0, 0, 0};
    glm::vec3 touchStart{0, 0, 0};
    int fingerID = -1;

private:
    bool IsDragging = false;
};

#pragma once
// A tap: a finger lifted within tapTolerancePixels of where it began. Reports the start.
#include "src/input/gesture_recognizer.h"
#include "src/input/multicast_event.h"

class TapGestureRecognizer : public AGestureRecognizer {
public:
    explicit TapGestureRecognizer(float tapTolerancePixels)
        : tapTolerancePixels(tapTolerancePixels) {}

    void OnTouchBegan(TouchRecord t) override;
    void OnTouchMoved(TouchRecord t) override;
    void OnTouchEnded(TouchRecord t) override;

    MulticastEvent<glm::vec3> onGestureRecognized;  // pos: where the tap began

    float tapTolerancePixels;
    glm::vec3 touchStart{0, 0, 0};
    int fingerID = -1;
};

#pragma once
// A swipe: a finger that ends more than swipeTolerancePixels from where it began, with its
// main direction.
#include <cstdint>

#include "src/input/gesture_recognizer.h"
#include "src/input/multicast_event.h"

class SwipeGestureRecognizer : public AGestureRecognizer {
public:
    enum class SwipeDirection : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

    explicit SwipeGestureRecognizer(float swipeTolerancePixels)
        : swipeTolerancePixels(swipeTolerancePixels) {}

    void OnTouchBegan(TouchRecord t) override;
    void OnTouchMoved(TouchRecord t) override;
    void OnTouchEnded(TouchRecord t) override;

    MulticastEvent<glm::vec3, SwipeDirection> onGestureRecognized;  // delta, dir

    float swipeTolerancePixels;
    int fingerId = -1;
    glm::vec3 swipeStart{0, 0, 0};
};

using SwipeDirection = SwipeGestureRecognizer::SwipeDirection;

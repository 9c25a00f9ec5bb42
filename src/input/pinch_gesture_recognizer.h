#pragma once
// A pinch: two fingers whose distance changes. delta and scale are ratios to the distance
// when the second finger came down: scale is the factor before this step, scale + delta
// the factor after it.
#include <vector>

#include "src/input/gesture_recognizer.h"
#include "src/input/multicast_event.h"

class PinchGestureRecognizer : public AGestureRecognizer {
public:
    PinchGestureRecognizer() = default;

    void OnTouchBegan(TouchRecord t) override;
    void OnTouchMoved(TouchRecord t) override;
    void OnTouchEnded(TouchRecord t) override;

    float AccumulatedScale() const { return lastDistance / initialDistance; }

    MulticastEvent<float, float> onGestureRecognized;  // delta, scale

    std::vector<TouchRecord> trackingTouches;
    float initialDistance = 0;
    float lastDistance = 0;

private:
    float DistanceBetweenTouches() const;
    TouchRecord* Find(int fingerId);
    void RaiseStep(float d);
};

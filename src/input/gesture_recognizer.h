#pragma once
// AGestureRecognizer: watches the touch records the touch hub hands it and raises its own
// event when it sees its gesture. Recognizers know nothing of UI, mouse or subscribers.
//
// A touch record is engine::Touch: finger id (100 = the mouse), position in screen pixels
// with y up, and phase. Wherever a recognizer keeps a position it widens it to z = 0.
#include <glm/vec3.hpp>

#include "engine/input/input.h"

using TouchRecord = engine::Touch;

class AGestureRecognizer {
public:
    virtual ~AGestureRecognizer() = default;
    virtual void OnTouchBegan(TouchRecord t) = 0;
    virtual void OnTouchMoved(TouchRecord t) = 0;
    // Called for lifted and for canceled touches.
    virtual void OnTouchEnded(TouchRecord t) = 0;

protected:
    AGestureRecognizer() = default;
    static glm::vec3 Widen(const TouchRecord& t) { return {t.position.x, t.position.y, 0.0f}; }
};

// Tap, drag, pinch and swipe recognizers fed touch records directly.
#include <gtest/gtest.h>

#include <vector>

#include "src/input/drag_gesture_recognizer.h"
#include "src/input/pinch_gesture_recognizer.h"
#include "src/input/swipe_gesture_recognizer.h"
#include "src/input/tap_gesture_recognizer.h"

namespace {

// Feeds hand-made touch records straight into one recognizer at a time and checks what it raises,
// with no engine running. A test subscribes a Sink, calls the began, moved and ended methods in
// the order a real touch would, then reads the Sink's lists. The calls leave the phase at its
// default, so even a record given to OnTouchBegan says Moved: the method called decides what
// happens, not the phase. Finger ids matter, because a recognizer keeps following the fingers it
// started with and ignores others.
TouchRecord T(int id, float x, float y, engine::TouchPhase phase = engine::TouchPhase::Moved) {
    TouchRecord t;
    t.fingerId = id;
    t.position = {x, y};
    t.phase = phase;
    return t;
}

// Keeps a separate list for each gesture kind, so a test can check how often an event was raised
// as well as the values it carried. Each method's parameters match the event it is added to.
struct Sink {
    std::vector<glm::vec3> taps;
    std::vector<std::pair<glm::vec2, glm::vec2>> drags;
    std::vector<std::pair<float, float>> pinches;
    std::vector<std::pair<glm::vec3, SwipeDirection>> swipes;
    void Tap(glm::vec3 p) { taps.push_back(p); }
    void Drag(glm::vec2 d, glm::vec2 p) { drags.emplace_back(d, p); }
    void Pinch(float d, float s) { pinches.emplace_back(d, s); }
    void Swipe(glm::vec3 d, SwipeDirection dir) { swipes.emplace_back(d, dir); }
};

TEST(TapRecognizerTest, ToleranceIsInclusiveAndTheStartIsReported) {
    struct Case {
        float endX;
        bool tap;
    };
    // With a tolerance of 10, an end exactly 10 away is still a tap and 10.01 is not.
    for (Case c : {Case{10, true}, Case{10.01f, false}, Case{3, true}}) {
        TapGestureRecognizer tap(10);
        Sink s;
        tap.onGestureRecognized.Add(&s, &Sink::Tap);
        tap.OnTouchBegan(T(1, 0, 0));
        tap.OnTouchMoved(T(1, 500, 500));  // movement in between does not matter
        tap.OnTouchEnded(T(1, c.endX, 0));
        ASSERT_EQ(s.taps.size(), c.tap ? 1u : 0u) << c.endX;
        if (c.tap) {
            EXPECT_EQ(s.taps[0], glm::vec3(0, 0, 0));
        }
        // The finger is released whether or not a tap was raised. Otherwise a failed tap would
        // block the next touch.
        EXPECT_EQ(tap.fingerID, -1);
    }
}

TEST(TapRecognizerTest, ASecondFingerIsIgnoredForItsWholeLife) {
    TapGestureRecognizer tap(10);
    Sink s;
    tap.onGestureRecognized.Add(&s, &Sink::Tap);
    tap.OnTouchBegan(T(1, 0, 0));
    tap.OnTouchBegan(T(2, 50, 50));
    // Finger 2 lifts exactly where it came down, which would be a tap if it were followed. The
    // empty list therefore shows that its id was checked, not its distance.
    tap.OnTouchEnded(T(2, 50, 50));
    EXPECT_TRUE(s.taps.empty());
    EXPECT_EQ(tap.fingerID, 1);
    // Finger 1 ends about 1.4 from its start, so its tap survives the other finger's visit.
    tap.OnTouchEnded(T(1, 1, 1));
    EXPECT_EQ(s.taps.size(), 1u);
}

TEST(DragRecognizerTest, StartsBeyondToleranceAndReportsStepDeltas) {
    DragGestureRecognizer drag(10);
    Sink s;
    drag.onGestureRecognized.Add(&s, &Sink::Drag);
    drag.OnTouchBegan(T(1, 0, 0));
    drag.OnTouchMoved(T(1, 6, 8));  // exactly 10: squared distance equals, no drag
    EXPECT_FALSE(drag.GetIsDragging());
    // The squared distance from the start is 81 + 64 = 145, above 100.
    drag.OnTouchMoved(T(1, 9, 8));  // beyond: first step reports movement since (6, 8)
    EXPECT_TRUE(drag.GetIsDragging());
    drag.OnTouchEnded(T(5, 100, 100));  // not followed: changes nothing
    EXPECT_TRUE(drag.GetIsDragging());
    // The lift also reports a step if the drag is running: (9, 20) - (9, 8) = (0, 12).
    drag.OnTouchEnded(T(1, 9, 20));
    EXPECT_FALSE(drag.GetIsDragging());
    ASSERT_EQ(s.drags.size(), 2u);
    // The last position is updated even before the drag starts. Measured from the touch's start,
    // this first delta would be (9, 8) and the dragged thing would jump.
    EXPECT_EQ(s.drags[0].first, glm::vec2(3, 0));
    EXPECT_EQ(s.drags[0].second, glm::vec2(9, 8));
    EXPECT_EQ(s.drags[1].first, glm::vec2(0, 12));
    EXPECT_EQ(s.drags[1].second, glm::vec2(9, 20));
}

// The first value is the change in finger distance divided by the starting distance, the second
// the scale before that change. Starting at 100, a move to 150 gives 0.5 and 1.0, a move to 200
// gives 0.5 and 1.5, and the lift gives 0 and 2.0. Adding the two values gives the scale after the
// step.
TEST(PinchRecognizerTest, StepsRatiosAndTheLastStepAtALift) {
    PinchGestureRecognizer pinch;
    Sink s;
    pinch.onGestureRecognized.Add(&s, &Sink::Pinch);
    pinch.OnTouchBegan(T(1, 0, 0));
    pinch.OnTouchBegan(T(2, 100, 0));
    pinch.OnTouchBegan(T(3, 500, 0));  // a third finger is ignored
    pinch.OnTouchMoved(T(3, 900, 0));
    pinch.OnTouchMoved(T(2, 150, 0));
    pinch.OnTouchMoved(T(1, -50, 0));
    pinch.OnTouchEnded(T(2, 150, 0));
    ASSERT_EQ(s.pinches.size(), 3u);
    EXPECT_FLOAT_EQ(s.pinches[0].first, 0.5f);
    EXPECT_FLOAT_EQ(s.pinches[0].second, 1.0f);
    EXPECT_FLOAT_EQ(s.pinches[1].first, 0.5f);
    EXPECT_FLOAT_EQ(s.pinches[1].second, 1.5f);
    EXPECT_FLOAT_EQ(s.pinches[2].first, 0.0f);
    EXPECT_FLOAT_EQ(s.pinches[2].second, 2.0f);
    // The finger still down is forgotten.
    pinch.OnTouchMoved(T(1, -80, 0));
    EXPECT_EQ(s.pinches.size(), 3u);
    // One lift ends the pinch for both fingers, so a new pinch needs two new touches.
    EXPECT_TRUE(pinch.trackingTouches.empty());
}

TEST(PinchRecognizerTest, TwoFingersLiftedWithoutMovingGiveOneNeutralStep) {
    PinchGestureRecognizer pinch;
    Sink s;
    pinch.onGestureRecognized.Add(&s, &Sink::Pinch);
    pinch.OnTouchBegan(T(1, 0, 0));
    pinch.OnTouchBegan(T(2, 30, 40));
    pinch.OnTouchEnded(T(1, 0, 0));
    // The first lift has already cleared the pair, so this one adds no second step.
    pinch.OnTouchEnded(T(2, 30, 40));
    ASSERT_EQ(s.pinches.size(), 1u);
    EXPECT_EQ(s.pinches[0], std::make_pair(0.0f, 1.0f));
}

// The starting distance is the divisor, and here it is 0. Nothing is raised, even after the
// fingers move apart, because no ratio can be formed.
TEST(PinchRecognizerTest, FingersStartingAtOneSpotReportNothingNotInfinity) {
    PinchGestureRecognizer pinch;
    Sink s;
    pinch.onGestureRecognized.Add(&s, &Sink::Pinch);
    pinch.OnTouchBegan(T(1, 5, 5));
    pinch.OnTouchBegan(T(2, 5, 5));
    pinch.OnTouchMoved(T(2, 50, 5));
    pinch.OnTouchEnded(T(2, 50, 5));
    EXPECT_TRUE(s.pinches.empty());
}

TEST(SwipeRecognizerTest, DirectionsAndTheStrictTolerance) {
    struct Case {
        float dx, dy;
        bool raised;
        SwipeDirection dir;
    };
    // The longer axis picks the direction, and a tie goes to the vertical: (40, 40) is about 56.6
    // long, beyond 50, and counts as Up. A length of exactly 50 raises nothing, so the direction
    // in the last row is never compared.
    const Case cases[] = {
        {60, 10, true, SwipeDirection::Right}, {-60, 10, true, SwipeDirection::Left},
        {10, 60, true, SwipeDirection::Up},    {10, -60, true, SwipeDirection::Down},
        {40, 40, true, SwipeDirection::Up},    {-40, -40, true, SwipeDirection::Down},
        {50, 0, false, SwipeDirection::Left},
    };
    for (const Case& c : cases) {
        SwipeGestureRecognizer swipe(50);
        Sink s;
        swipe.onGestureRecognized.Add(&s, &Sink::Swipe);
        // A start away from the origin shows that the reported vector is end minus start, not the
        // end position.
        swipe.OnTouchBegan(T(1, 100, 100));
        swipe.OnTouchEnded(T(1, 100 + c.dx, 100 + c.dy));
        ASSERT_EQ(s.swipes.size(), c.raised ? 1u : 0u) << c.dx << "," << c.dy;
        if (c.raised) {
            EXPECT_EQ(s.swipes[0].second, c.dir) << c.dx << "," << c.dy;
            EXPECT_EQ(s.swipes[0].first, glm::vec3(c.dx, c.dy, 0));
        }
        EXPECT_EQ(swipe.fingerId, -1);
    }
}

}  // namespace

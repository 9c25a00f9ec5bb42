// Input polled per frame from injected events: touch phases and order, several events of
// one finger in one frame, the simulated mouse, mouse buttons, wheel and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace {

using engine::Key;
using engine::TouchPhase;

const char* phaseName(TouchPhase p) {
    // There is no default case, so a compiler that checks enum switches can point out a phase
    // added later. The return after the switch covers values outside the enum.
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

class InputTest : public ::testing::Test {
protected:
    // The engine owns the subsystem, and the reference stays usable as long as the engine lives.
    InputTest() : input(engine.addSubsystem(std::make_unique<engine::Input>())) {
        engine.setFixedStep(1.0 / 60);
    }

    // Injected events wait until a step, which makes them the state of that frame. Tests therefore
    // inject first, call this, and then check.
    void frame() { engine.step(); }

    // "id:Phase@x,y" for every touch of this frame, in order.
    std::vector<std::string> touches() const {
        // The casts drop fractions, so positions in these tests are whole numbers.
        std::vector<std::string> out;
        for (const engine::Touch& t : input.touches())
            out.push_back(std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" +
                          std::to_string(static_cast<int>(t.position.x)) + "," +
                          std::to_string(static_cast<int>(t.position.y)));
        return out;
    }

    // "D" went down, "U" went up, "H" held, "-" nothing, for button 0.
    std::string button0() const {
        std::string s;
        // The order of the letters is fixed. A press reads "DH" in its first frame, since the
        // button is both newly down and held, and a release reads "U" alone, since it is no longer
        // held.
        if (input.mouseButtonDown(0)) s += "D";
        if (input.mouseButtonUp(0)) s += "U";
        if (input.mouseButton(0)) s += "H";
        return s.empty() ? "-" : s;
    }

    using V = std::vector<std::string>;
    // Must stay declared before input: members are initialised in declaration order, and the
    // reference is bound to an object this engine creates.
    engine::Engine engine;
    engine::Input& input;
};

// ---- touches -------------------------------------------------------------------------------

TEST_F(InputTest, FingerGoesThroughBeganStationaryMovedEndedThenLeaves) {
    input.injectTouch(3, TouchPhase::Began, {10, 20});
    frame();
    EXPECT_EQ(touches(), V{"3:Began@10,20"});
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));
    frame();
    EXPECT_EQ(touches(), V{"3:Stationary@10,20"});
    input.injectTouch(3, TouchPhase::Moved, {15, 22});
    input.injectTouch(3, TouchPhase::Moved, {18, 30});
    frame();
    EXPECT_EQ(touches(), V{"3:Moved@18,30"});  // moves of one frame merge
    // Measured from the position shown in the last frame, (10, 20), to the final one, (18, 30).
    // The position in between, (15, 22), affects neither figure.
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(8, 10));
    frame();
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));
    input.injectTouch(3, TouchPhase::Ended, {19, 31});
    frame();
    EXPECT_EQ(touches(), V{"3:Ended@19,31"});
    // An end carries its own position, so a last small movement is still reported: (19, 31) - (18,
    // 30) = (1, 1).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(1, 1));
    frame();
    EXPECT_TRUE(touches().empty());
}

TEST_F(InputTest, TwoFingersInOneFrameKeepThePlatformOrder) {
    input.injectTouch(5, TouchPhase::Began, {1, 1});
    input.injectTouch(2, TouchPhase::Began, {2, 2});
    frame();
    // The order is that of arrival and not of finger ids.
    EXPECT_EQ(touches(), (V{"5:Began@1,1", "2:Began@2,2"}));
    EXPECT_EQ(input.touchCount(), 2);
    input.injectTouch(2, TouchPhase::Moved, {3, 3});
    frame();
    EXPECT_EQ(touches(), (V{"5:Stationary@1,1", "2:Moved@3,3"}));
    input.injectTouch(5, TouchPhase::Ended, {1, 1});
    input.injectTouch(7, TouchPhase::Began, {4, 4});
    frame();
    // The ended finger keeps its place in the list for its last frame, and the new finger is added
    // at the end. One frame later the remaining fingers close up.
    EXPECT_EQ(touches(), (V{"5:Ended@1,1", "2:Stationary@3,3", "7:Began@4,4"}));
    frame();
    EXPECT_EQ(touches(), (V{"2:Stationary@3,3", "7:Stationary@4,4"}));
}

TEST_F(InputTest, SeveralEventsOfOneFingerInOneFrameAreSpreadSoNothingIsLost) {
    struct Case {
        const char* name;
        // A phase such as Began may not be overwritten by a later event, so events that do not fit
        // are left for following frames. In the second case Moved can merge into Canceled, which
        // is why two frames are enough for three events.
        std::vector<std::pair<TouchPhase, glm::vec2>> events;  // all in one frame
        std::vector<V> frames;                                 // what the next frames show
    };
    const std::vector<Case> cases = {
        {"quick tap",
         {{TouchPhase::Began, {10, 10}}, {TouchPhase::Ended, {12, 10}}},
         {{"1:Began@10,10"}, {"1:Ended@12,10"}, {}}},
        {"began, moved and canceled",
         {{TouchPhase::Began, {10, 10}},
          {TouchPhase::Moved, {20, 10}},
          {TouchPhase::Canceled, {30, 10}}},
         {{"1:Began@10,10"}, {"1:Canceled@30,10"}, {}}},
        {"ended and began again",
         {{TouchPhase::Began, {1, 1}}, {TouchPhase::Ended, {1, 1}}, {TouchPhase::Began, {5, 5}}},
         {{"1:Began@1,1"}, {"1:Ended@1,1"}, {"1:Began@5,5"}, {"1:Stationary@5,5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so a finger left down, as in the last case, cannot affect
        // the next one.
        engine::Engine e;
        engine::Input& in = e.addSubsystem(std::make_unique<engine::Input>());
        for (const auto& [phase, pos] : c.events) in.injectTouch(1, phase, pos);
        for (const V& expected : c.frames) {
            e.step();
            // Built the same way as touches(), which reads the fixture's input and not the local
            // one.
            V got;
            for (const engine::Touch& t : in.touches())
                got.push_back(std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" +
                              std::to_string(static_cast<int>(t.position.x)) + "," +
                              std::to_string(static_cast<int>(t.position.y)));
            EXPECT_EQ(got, expected);
        }
    }
}

TEST_F(InputTest, QuickTapKeepsItsEndPositionAndDelta) {
    input.injectTouch(0, TouchPhase::Began, {10, 10});
    input.injectTouch(0, TouchPhase::Moved, {14, 10});
    input.injectTouch(0, TouchPhase::Ended, {16, 13});
    frame();
    frame();
    ASSERT_EQ(touches(), V{"0:Ended@16,13"});
    // The first frame showed (10, 10). The move to (14, 10) merges into the end, so the delta is
    // (16, 13) - (10, 10) = (6, 3).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(6, 3));
}

TEST_F(InputTest, CanceledFingerIsReportedOnceThenRemoved) {
    input.injectTouch(4, TouchPhase::Began, {1, 1});
    frame();
    input.injectTouch(4, TouchPhase::Canceled, {2, 2});
    frame();
    EXPECT_EQ(touches(), V{"4:Canceled@2,2"});
    frame();
    EXPECT_TRUE(touches().empty());
}

TEST_F(InputTest, BeganForAFingerAlreadyDownCancelsTheOldTouchFirst) {
    input.injectTouch(1, TouchPhase::Began, {1, 1});
    frame();
    input.injectTouch(1, TouchPhase::Began, {50, 50});
    frame();
    // The old touch is cancelled where it was last seen, at (1, 1), and the new start waits a
    // frame. Game code thus sees each touch finish before its id is used again.
    EXPECT_EQ(touches(), V{"1:Canceled@1,1"});
    frame();
    EXPECT_EQ(touches(), V{"1:Began@50,50"});
}

TEST_F(InputTest, MovesAndEndsOfUnknownFingersAndBadPositionsAreDropped) {
    input.injectTouch(9, TouchPhase::Moved, {1, 1});
    input.injectTouch(9, TouchPhase::Ended, {1, 1});
    input.injectTouch(8, TouchPhase::Began, {NAN, 1});
    input.injectTouch(7, TouchPhase::Began, {1, INFINITY});
    frame();
    EXPECT_TRUE(touches().empty());
    // A second frame shows that the events were dropped and not merely put off.
    frame();
    EXPECT_TRUE(touches().empty());
}

// ---- touch as mouse ------------------------------------------------------------------------

TEST_F(InputTest, FirstFingerDrivesTheSimulatedMouseWhenOn) {
    // The fixture does not switch the simulation on, so this also fixes its default.
    ASSERT_TRUE(input.simulateMouseWithTouches());
    input.injectTouch(0, TouchPhase::Began, {10, 20});
    frame();
    EXPECT_EQ(button0(), "DH");
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));

    // The second finger comes first in the queue, yet the first finger keeps control of the
    // simulated mouse.
    input.injectTouch(1, TouchPhase::Began, {90, 90});  // a second finger changes nothing
    input.injectTouch(0, TouchPhase::Moved, {30, 40});
    frame();
    EXPECT_EQ(button0(), "H");
    EXPECT_EQ(input.mousePosition(), glm::vec2(30, 40));

    input.injectTouch(1, TouchPhase::Moved, {95, 95});
    frame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(30, 40));

    input.injectTouch(0, TouchPhase::Ended, {31, 41});
    frame();
    // The release reports the end position of the finger, not the place it was last moved to.
    EXPECT_EQ(button0(), "U");
    EXPECT_EQ(input.mousePosition(), glm::vec2(31, 41));

    // The finger still down never takes over; a new one does.
    input.injectTouch(1, TouchPhase::Moved, {70, 70});
    frame();
    EXPECT_EQ(button0(), "-");
    // With no finger driving the mouse, a fresh touch takes it over, even though finger 1 is still
    // down.
    input.injectTouch(2, TouchPhase::Began, {5, 5});
    frame();
    EXPECT_EQ(button0(), "DH");
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 5));
}

TEST_F(InputTest, QuickTapWithSimulatedMouseIsAClickOverTwoFrames) {
    // The touch is spread over two frames, and the simulated button follows it, so code that polls
    // for a press and for a release sees both.
    input.injectTouch(0, TouchPhase::Began, {10, 20});
    input.injectTouch(0, TouchPhase::Ended, {10, 20});
    frame();
    EXPECT_EQ(button0(), "DH");
    frame();
    EXPECT_EQ(button0(), "U");
    frame();
    EXPECT_EQ(button0(), "-");
}

TEST_F(InputTest, TouchesNeverReachTheMouseWhenSimulationIsOff) {
    input.setSimulateMouseWithTouches(false);
    // Gives the mouse a position of its own, so a touch that leaked through would change it
    // visibly.
    input.injectMouseMove({7, 7});
    input.injectTouch(0, TouchPhase::Began, {10, 20});
    frame();
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(button0(), "-");
    EXPECT_EQ(input.mousePosition(), glm::vec2(7, 7));
    input.injectTouch(0, TouchPhase::Ended, {10, 20});
    frame();
    EXPECT_EQ(button0(), "-");
    EXPECT_EQ(input.mousePosition(), glm::vec2(7, 7));
}

TEST_F(InputTest, SwitchingSimulationOffWhileAFingerHoldsTheButtonReleasesIt) {
    input.injectTouch(0, TouchPhase::Began, {10, 20});
    frame();
    ASSERT_EQ(button0(), "DH");
    // The finger is still down, so without a release at this point the button would stay held with
    // nothing left to let it go.
    input.setSimulateMouseWithTouches(false);
    frame();
    EXPECT_EQ(button0(), "U");
    input.injectTouch(0, TouchPhase::Ended, {10, 20});
    frame();
    // The finger's real end must not cause a second release.
    EXPECT_EQ(button0(), "-");
}

TEST_F(InputTest, FingerDoesNotPressAButtonTheMouseHolds) {
    input.injectMouseButton(0, true, {1, 1});
    frame();
    input.injectTouch(0, TouchPhase::Began, {10, 20});
    frame();
    // The button was already held, so the touch adds no second press.
    EXPECT_EQ(button0(), "H");
    input.injectTouch(0, TouchPhase::Ended, {10, 20});
    frame();
    EXPECT_EQ(button0(), "H");  // the mouse still holds it
    // The release belongs to the mouse, which was the one to press, so "U" appears now and not
    // when the finger lifted.
    input.injectMouseButton(0, false, {1, 1});
    frame();
    EXPECT_EQ(button0(), "U");
}

// ---- mouse ---------------------------------------------------------------------------------

TEST_F(InputTest, MouseButtonsGoDownAreHeldAndGoUpEachOnItsOwn) {
    input.injectMouseButton(0, true, {100, 200});
    frame();
    EXPECT_EQ(button0(), "DH");
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));
    EXPECT_FALSE(input.mouseButton(1));

    input.injectMouseButton(1, true, {100, 200});
    input.injectMouseMove({110, 190});
    frame();
    EXPECT_EQ(button0(), "H");
    EXPECT_TRUE(input.mouseButtonDown(1));
    // Both events of this frame apply in order, so the later move decides the position.
    EXPECT_EQ(input.mousePosition(), glm::vec2(110, 190));

    input.injectMouseButton(0, true, {110, 190});  // already held: no second down
    input.injectMouseButton(1, false, {110, 190});
    frame();
    EXPECT_EQ(button0(), "H");
    EXPECT_TRUE(input.mouseButtonUp(1));
    EXPECT_FALSE(input.mouseButton(1));

    input.injectMouseButton(0, false, {120, 180});
    frame();
    EXPECT_EQ(button0(), "U");
    // A button event carries a position and moves the mouse even without a separate move event.
    EXPECT_EQ(input.mousePosition(), glm::vec2(120, 180));
    frame();
    EXPECT_EQ(button0(), "-");
    // Button numbers outside the supported range read as not pressed and must not index past the
    // stored states.
    EXPECT_FALSE(input.mouseButton(-1));
    EXPECT_FALSE(input.mouseButtonDown(8));
}

TEST_F(InputTest, ClickInsideOneFrameIsDownThenUpNextFrameWithLaterMovesKeptInOrder) {
    input.injectMouseButton(0, true, {10, 10});
    input.injectMouseButton(0, false, {12, 10});
    input.injectMouseMove({50, 50});
    frame();
    EXPECT_EQ(button0(), "DH");
    // The release has to wait for the next frame, and the later move waits behind it. If the move
    // overtook the release, the press would be reported at (50, 50), far from where it happened.
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 10));
    frame();
    EXPECT_EQ(button0(), "U");
    // The waiting release and the move both apply in this frame, in order, so the final position
    // is that of the move.
    EXPECT_EQ(input.mousePosition(), glm::vec2(50, 50));
    frame();
    EXPECT_EQ(button0(), "-");
}

TEST_F(InputTest, WheelStepsAddUpWithinAFrameAndResetAfter) {
    input.injectWheel(1);
    input.injectWheel(0.5f);
    // Must be ignored: added to the sum, it would turn the total for the whole frame into NaN.
    input.injectWheel(NAN);
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 1.5f);
    // A different axis name reads 0 and does not pick up the wheel.
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);
    input.injectWheel(-2);
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), -2);
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(InputTest, KeysGoDownForOneFrameAndStayHeldUntilReleased) {
    input.injectKey(Key::Escape, true);
    frame();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_FALSE(input.keyDown(Key::P));
    // Platforms send repeated down events while a key is held. They must not count as new presses.
    input.injectKey(Key::Escape, true);  // repeat
    frame();
    EXPECT_FALSE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.key(Key::Escape));
    input.injectKey(Key::Escape, false);
    frame();
    EXPECT_FALSE(input.key(Key::Escape));
}

TEST_F(InputTest, KeyPressedAndReleasedInOneFrameIsStillSeen) {
    input.injectKey(Key::P, true);
    input.injectKey(Key::P, false);
    input.injectKey(Key::Unknown, true);
    // Down and up cannot both show in one frame, so the release is put off to the next. The key
    // therefore reads as held here although it is already up on the keyboard.
    frame();
    EXPECT_TRUE(input.keyDown(Key::P));
    EXPECT_TRUE(input.key(Key::P));
    // Keys with no known name would share this one value, so it is not tracked as a key.
    EXPECT_FALSE(input.key(Key::Unknown));
    frame();
    EXPECT_FALSE(input.keyDown(Key::P));
    EXPECT_FALSE(input.key(Key::P));
}

// A fast player (or a slow frame) puts several presses into one frame: each counts as
// exactly one press, in the frames that follow, and the key ends up released.
TEST_F(InputTest, EveryPressInOneFrameCountsOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<Key, bool>> events;  // injected before one frame
        int spaces, rights;                        // presses each key must count
    };
    const std::vector<Case> cases = {
        {"one press", {{Key::Space, true}, {Key::Space, false}}, 1, 0},
        {"two presses",
         {{Key::Space, true}, {Key::Space, false}, {Key::Space, true}, {Key::Space, false}},
         2, 0},
        {"three presses",
         {{Key::Space, true}, {Key::Space, false}, {Key::Space, true}, {Key::Space, false},
          {Key::Space, true}, {Key::Space, false}},
         3, 0},
        {"a repeat inside a press", {{Key::Space, true}, {Key::Space, true}, {Key::Space, false}},
         1, 0},
        {"two keys interleaved",
         {{Key::Right, true}, {Key::Space, true}, {Key::Right, false}, {Key::Space, false},
          {Key::Right, true}, {Key::Right, false}},
         1, 2},
    };
    // All cases share the fixture's input, so each one has to end with both keys up, or its
    // leftovers would count in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is queued before the first frame, which puts all of these events into one
        // frame.
        for (const auto& [key, down] : c.events) input.injectKey(key, down);
        int spaces = 0, rights = 0;
        // Three presses make six events. Ten frames are enough even if each takes a frame of its
        // own, and the rest would show a surplus press.
        for (int i = 0; i < 10; ++i) {
            frame();
            // keyDown is true in the first frame of a press alone, so adding it up counts presses
            // and not frames held.
            spaces += input.keyDown(Key::Space);
            rights += input.keyDown(Key::Right);
        }
        EXPECT_EQ(spaces, c.spaces);
        EXPECT_EQ(rights, c.rights);
        EXPECT_FALSE(input.key(Key::Space));
        EXPECT_FALSE(input.key(Key::Right));
    }
}

// Once the keyboard is known to have been held before (a backend's forgetKeysSeenUp), a key
// counts as pressed only after it has been seen up, by a release or by the backend's report;
// other keys are not held back by it.
TEST_F(InputTest, AKeyHeldBeforeTheGameLookedActsOnlyAfterItWasSeenUp) {
    for (bool byRelease : {true, false}) {
        SCOPED_TRACE(byRelease ? "seen up by its release" : "seen up by the backend's report");
        // Clears what is known about every key. It is called on each pass because the pass before
        // has already seen both keys up.
        input.forgetKeysSeenUp();
        input.injectKey(Key::Escape, true);  // held at launch: the platform reports it down
        // P gets its report right away and so can be pressed below, while Escape stays blocked;
        // the rule applies to each key separately.
        input.injectKeySeenUp(Key::P);
        frame();
        EXPECT_FALSE(input.keyDown(Key::Escape));
        EXPECT_FALSE(input.key(Key::Escape));
        if (byRelease)
            input.injectKey(Key::Escape, false);
        else
            input.injectKeySeenUp(Key::Escape);
        frame();
        // Being seen up is not a press: it just allows the next one to count.
        EXPECT_FALSE(input.key(Key::Escape));
        input.injectKey(Key::Escape, true);
        input.injectKey(Key::P, true);
        frame();
        EXPECT_TRUE(input.keyDown(Key::Escape));
        EXPECT_TRUE(input.keyDown(Key::P));
        // Both keys are released so that the second pass starts from the same state as the first.
        input.injectKey(Key::Escape, false);
        input.injectKey(Key::P, false);
        frame();
    }
}

TEST(KeyNames, ReadCaseInsensitivelyAndWriteBack) {
    const std::vector<std::pair<const char*, Key>> cases = {
        {"Escape", Key::Escape}, {"escape", Key::Escape},  {"P", Key::P},
        {"p", Key::P},           {"F11", Key::F11},        {"SPACE", Key::Space},
        {"Return", Key::Return}, {"Left", Key::Left},      {"Right", Key::Right},
        {"Up", Key::Up},         {"down", Key::Down},      {"Esc", Key::Unknown},
        {"", Key::Unknown},      {"Unknown", Key::Unknown}};
    // Case is ignored, but the whole name has to match: the short form "Esc" gives Key::Unknown,
    // as does the empty string.
    for (const auto& [name, key] : cases) EXPECT_EQ(engine::keyFromName(name), key) << name;
    for (Key k : {Key::Escape, Key::P, Key::F11, Key::Space, Key::Return, Key::Left, Key::Right,
                  Key::Up, Key::Down})
        EXPECT_EQ(engine::keyFromName(engine::keyName(k)), k);
    // Compares the characters, as keyName returns a C string and EXPECT_EQ would compare pointers.
    EXPECT_STREQ(engine::keyName(Key::Unknown), "Unknown");
}

}  // namespace

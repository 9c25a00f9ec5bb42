// SDL events translated into Input: y flipped to y up, high-DPI scaling of the mouse,
// SDL's own touch-as-mouse dropped, stable small finger ids, wheel and keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/sdl/sdl_input.h"

namespace {

using engine::Key;
using engine::TouchPhase;

// A 400 x 800 window whose drawable area is twice as large.
constexpr glm::ivec2 kWindow{400, 800};
// Under these sizes a window point (x, y), y down, must come out as (2x, 1600 - 2y): (100, 200)
// becomes (200, 1200).
constexpr glm::ivec2 kDrawable{800, 1600};

// Finger x and y are fractions of the window from 0 to 1, with y down, unlike the mouse helpers,
// which take window coordinates. The touch argument lets a test send fingers from a second device
// or from SDL's mouse-made one.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The state field is derived from the event type, so a press and a release are consistent
// whichever of the two is read. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made
// from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Both the whole and the precise step counts are filled in, so the result does not depend on which
// one the translator reads.
SDL_Event wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.y = y;
    e.wheel.preciseY = static_cast<float>(y);
    e.wheel.direction = direction;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// The timestamp is in milliseconds; the key events of the focus test are placed in time relative
// to it.
SDL_Event focusEvent(Uint8 event, Uint32 timestamp) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.timestamp = timestamp;
    return e;
}

SDL_Event keyAt(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint32 timestamp,
                Uint8 repeat = 0) {
    SDL_Event e = keyEvent(type, sym, scancode, repeat);
    e.key.timestamp = timestamp;
    return e;
}

// GoogleTest builds a new fixture for each test, so finger ids, held keys and the mouse position
// start afresh. Within a test the one translator sees every event, which lets it remember which
// fingers are down. The usual order is to send events, step the engine, then read the input.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() : input(engine.addSubsystem(std::make_unique<engine::Input>())) {
        input.setSimulateMouseWithTouches(false);
    }
    // Returns the translator's own answer: true if the event was passed on to the input, false if
    // it was dropped or has no meaning there.
    bool send(const SDL_Event& e, glm::ivec2 window = kWindow, glm::ivec2 drawable = kDrawable) {
        return translator.translate(e, input, window, drawable);
    }

    // The engine must be declared before the input reference: members are initialised in this
    // order, and the reference is bound to the subsystem that the engine takes over.
    engine::Engine engine;
    engine::Input& input;
    engine::SdlInputTranslator translator;
};

TEST_F(SdlInputTest, FingersUseDrawablePixelsWithYUp) {
    // 0.25 of the width is 0.25 * 800 = 200; 0.25 from the top is (1 - 0.25) * 1600 = 1200 from
    // the bottom.
    EXPECT_TRUE(send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f)));
    engine.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(200, 1200));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

    send(finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f));
    engine.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(400, 0));

    // A lifted finger stays in the list for the step that reports Ended, and with the position of
    // the lift, not that of its last move.
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.0f));
    engine.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(400, 1600));
}

TEST_F(SdlInputTest, FingerIdsAreTheSmallestFreeOnesPerDevice) {
    send(finger(SDL_FINGERDOWN, 987654321, 0.1f, 0.1f));
    // The same SDL id on another device is another finger, so the device has to be part of what
    // identifies it.
    send(finger(SDL_FINGERDOWN, 987654321, 0.2f, 0.2f, /*touch=*/2));  // other device
    send(finger(SDL_FINGERDOWN, 100, 0.3f, 0.3f));
    engine.step();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[2].fingerId, 2);

    send(finger(SDL_FINGERUP, 987654321, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f));  // takes the freed id 0
    engine.step();
    // The second step clears away the touch that ended in the first. The count is then 3 again:
    // the two fingers still held, followed by the new one.
    engine.step();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[2].fingerId, 0);
    EXPECT_EQ(input.touches()[2].position, glm::vec2(400, 800));

    // Moves and lifts of fingers never seen going down are not passed on.
    EXPECT_FALSE(send(finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f)));
    EXPECT_FALSE(send(finger(SDL_FINGERUP, 4242, 0.5f, 0.5f)));
}

TEST_F(SdlInputTest, MouseIsScaledForHighDpiAndFlipped) {
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)));
    engine.step();
    EXPECT_TRUE(input.mouseButtonDown(0));
    // No motion event was sent: the position carried by the button event is enough to move the
    // mouse.
    EXPECT_EQ(input.mousePosition(), glm::vec2(200, 1200));

    send(mouseMotion(400, 0));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 0));
    engine.step();
    EXPECT_EQ(input.mousePosition(), glm::vec2(800, 1600));
    EXPECT_TRUE(input.mouseButtonDown(1));
    // SDL numbers the buttons left, middle, right, while here right is 1. Subtracting one from
    // SDL's number would wrongly press button 2.
    EXPECT_FALSE(input.mouseButtonDown(2));

    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 800));
    engine.step();
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));

    // No window size known: window coordinates are taken as drawable pixels.
    send(mouseMotion(10, 20), {0, 0}, {100, 100});
    engine.step();
    // The scale falls back to 1 instead of dividing by a zero window size, so y is 100 - 20 = 80.
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 80));
}

// A touch that SDL also reports as a mouse, or a mouse it also reports as a finger, would
// otherwise be counted twice.
TEST_F(SdlInputTest, PlatformTouchMouseIsDropped) {
    EXPECT_FALSE(send(mouseMotion(5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(send(wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)));
    // and fingers that SDL makes from the mouse
    EXPECT_FALSE(send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    engine.step();
    EXPECT_FALSE(input.mouseButton(0));
    // The position has not moved from its start; the dropped motion to (5, 5) would have given
    // (10, 1590).
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);
}

// Steps within one frame add up, and a flipped wheel counts with its sign reversed: 2 - 1 = 1.
TEST_F(SdlInputTest, WheelStepsAndFlippedWheels) {
    send(wheel(2));
    send(wheel(1, SDL_MOUSEWHEEL_FLIPPED));
    engine.step();
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 1);
}

TEST_F(SdlInputTest, KeysBackButtonAndRepeats) {
    EXPECT_TRUE(send(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)));
    EXPECT_TRUE(send(keyEvent(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P)));
    // A key without a counterpart in Key is refused, so the caller can tell that it was not used.
    EXPECT_FALSE(send(keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)));
    engine.step();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.keyDown(Key::P));

    // The repeat flag alone gets the event refused, even on a release, so Escape is still held
    // from the Back press above.
    EXPECT_FALSE(send(keyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, /*repeat=*/1)));
    send(keyEvent(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P));
    engine.step();
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_FALSE(input.key(Key::P));

    const std::vector<std::pair<SDL_Keycode, Key>> table = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_F11, Key::F11},         {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},           {SDLK_DOWN, Key::Down},
        {SDLK_q, Key::Unknown}};
    for (const auto& [sym, key] : table) {
        // The scancode stays zero, so the mapping has to work from the key symbol alone.
        SDL_Keysym ks{};
        ks.sym = sym;
        EXPECT_EQ(engine::keyFromSdl(ks), key) << sym;
    }
}

TEST_F(SdlInputTest, UnrelatedEventsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(send(e));
    // Button 9 has no counterpart in the input and must not be taken for one of the known buttons.
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 9, 1, 1)));
}

// A key held when the window gets the keyboard reaches it as a press soon after the focus
// (the platform's report, or its auto-repeat): it does nothing until released, and is
// pressed for real the next time. A press well after the focus acts at once; losing and
// regaining the keyboard starts over.
TEST_F(SdlInputTest, AKeyHeldWhenTheWindowGetsTheKeyboardActsOnlyAfterItsRelease) {
    input.forgetKeysSeenUp();  // what the runtime does when it opens a window
    send(focusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 1000));
    send(keyAt(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1010));
    engine.step();
    EXPECT_FALSE(input.key(Key::Escape)) << "held at launch";
    // The press came 10 ms after the focus and counts as held. This repeat at 400 ms must not turn
    // it into a press, however long the key stays down.
    send(keyAt(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1400, /*repeat=*/1));
    engine.step();
    EXPECT_FALSE(input.key(Key::Escape)) << "its auto-repeat";
    send(keyAt(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1500));
    send(keyAt(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, 1600));
    engine.step();
    EXPECT_TRUE(input.keyDown(Key::P)) << "never held: acts at once";
    // The release at 1500 ended the wait, so this press counts like any other.
    send(keyAt(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1700));
    engine.step();
    EXPECT_TRUE(input.keyDown(Key::Escape)) << "pressed again after its release";
    // Both keys go up here so that the second half starts with nothing held.
    send(keyAt(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1800));
    send(keyAt(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P, 1800));
    engine.step();

    send(focusEvent(SDL_WINDOWEVENT_FOCUS_LOST, 2000));
    send(focusEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 5000));
    // P was pressed and released normally before, but that no longer counts after the focus
    // changed: 20 ms after regaining it, the key is again taken as held.
    send(keyAt(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, 5020));  // held while away
    engine.step();
    EXPECT_FALSE(input.key(Key::P));
    send(keyAt(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P, 5100));
    engine.step();
    send(keyAt(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, 5200));
    engine.step();
    EXPECT_TRUE(input.keyDown(Key::P));
}

}  // namespace

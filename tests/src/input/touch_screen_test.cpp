// The touch hub in a live engine: injected touches and mouse in, the event order out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/input/touch_screen.h"

namespace {

using engine::TouchPhase;

// Drives the touch hub through real engine frames and compares the events it raises, in order,
// with a list of short strings. Input is injected first and takes effect at the next step; the hub
// then raises its events into the Recorder. Coordinates are cut to whole numbers and z is dropped,
// which keeps the expected strings short and free of rounding noise.
std::string V(glm::vec3 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
}

// One list for all event kinds, so the order between different events, such as tap before up, is
// checked too.
struct Recorder {
    std::vector<std::string> events;
    void Down(glm::vec3 p) { events.push_back("down " + V(p)); }
    void Up(glm::vec3 p) { events.push_back("up " + V(p)); }
    void Canceled() { events.push_back("canceled"); }
    void Tap(glm::vec3 p) { events.push_back("tap " + V(p)); }
    void Drag(glm::vec3 d, glm::vec3 p) { events.push_back("drag " + V(d) + " " + V(p)); }
    void Pinch(float d, float s) {
        // std::to_string writes six decimals, so four characters keep two of them: 0.5 becomes
        // "0.50". A negative value would keep just one.
        events.push_back("pinch " + std::to_string(d).substr(0, 4) + " " +
                         std::to_string(s).substr(0, 4));
    }
    void Swipe(glm::vec3 d, SwipeDirection dir) {
        events.push_back("swipe " + V(d) + " " + std::to_string(static_cast<int>(dir)));
    }
};

// Builds a canvas with one button and a hub that treats that canvas as UI. The tests then inject
// touches on or around the button.
class TouchScreenTest : public testing::Test {
protected:
    TouchScreenTest() {
        e.setFixedStep(1.0 / 60);
        input = &e.addSubsystem(std::make_unique<engine::Input>());
        ui = &e.addSubsystem(std::make_unique<engine::UISystem>());
        ui->setScreenSize({1080, 1920});
        engine::Object& canvasObj = e.createObject("Canvas");
        canvas = &canvasObj.addComponent<engine::Canvas>();
        canvasObj.addComponent<engine::GraphicRaycaster>();
        engine::Object& button = e.createObject("Button", &canvasObj);
        auto& rt = button.addComponent<engine::RectTransform>();
        rt.anchoredPosition = {0, 800};  // centred at (540, 1760), 100 x 100
        button.addComponent<engine::Image>();

        engine::Scene staging("s", &e, false);
        engine::Object& cam = staging.createObject("Main Camera");
        hub = &cam.addComponent<TouchScreen>();
        // Set before the object is adopted, because creation checks this field and logs when it is
        // null.
        hub->rootUICanvas = canvas;
        e.adopt(staging.release(cam));
        hub->OnTouchDownEvent.Add(&rec, &Recorder::Down);
        hub->OnTouchUpEvent.Add(&rec, &Recorder::Up);
        hub->OnCanceledTapEvent.Add(&rec, &Recorder::Canceled);
        hub->OnTapEvent.Add(&rec, &Recorder::Tap);
        hub->OnDragEvent.Add(&rec, &Recorder::Drag);
        hub->OnPinchEvent.Add(&rec, &Recorder::Pinch);
        hub->OnSwipeEvent.Add(&rec, &Recorder::Swipe);
        // Runs one frame without input, so the tests start from a live hub and an empty event
        // list.
        e.step();
    }
    // The bar is added after the step, so the events in front of a bar are those of that frame.
    // Two bars in a row mean a frame that raised nothing.
    void frame() {
        e.step();
        rec.events.push_back("|");
    }
    void touch(int id, TouchPhase p, float x, float y) { input->injectTouch(id, p, {x, y}); }

    engine::Engine e;
    engine::Input* input;
    engine::UISystem* ui;
    engine::Canvas* canvas;
    TouchScreen* hub;
    Recorder rec;
};

using Events = std::vector<std::string>;

// The lift is (6, 8) from the start, exactly 10 pixels, and still a tap. The tap reports where the
// finger came down, the up where it left.
TEST_F(TouchScreenTest, QuickTapGivesDownThenTapAndUpAtLift) {
    touch(1, TouchPhase::Began, 100, 100);
    frame();
    touch(1, TouchPhase::Ended, 106, 108);
    frame();
    EXPECT_EQ(rec.events, (Events{"down 100,100", "|", "tap 100,100", "up 106,108", "|"}));
}

TEST_F(TouchScreenTest, DragThenSwipeThenUp) {
    touch(1, TouchPhase::Began, 100, 100);
    frame();
    touch(1, TouchPhase::Moved, 105, 100);
    frame();
    touch(1, TouchPhase::Moved, 120, 100);
    frame();
    touch(1, TouchPhase::Ended, 200, 100);
    frame();
    // The move to 105 is within tolerance and raises nothing, but it is remembered: the first drag
    // is 120 - 105 = 15. At the lift come the last drag step, the swipe over the whole 100 pixels,
    // then the up.
    EXPECT_EQ(rec.events, (Events{"down 100,100", "|", "|", "drag 15,0 120,100", "|",
                                  "drag 80,0 200,100", "swipe 100,0 1", "up 200,100", "|"}));
    EXPECT_FALSE(hub->IsDragging());
}

// The button covers y from 1710 to 1810, so 1705 lies just outside and 1712 just inside. The UI
// test is made separately at the start and at the lift: the first decides on down and gestures,
// the second on up.
TEST_F(TouchScreenTest, TouchesOnUiAndCancels) {
    // Begins on the button: no down, no gesture; lifted outside UI: still an up.
    touch(1, TouchPhase::Began, 540, 1760);
    frame();
    touch(1, TouchPhase::Ended, 100, 100);
    frame();
    // Begins outside, lifted over UI: the tap, but no up.
    touch(2, TouchPhase::Began, 540, 1705);
    frame();
    touch(2, TouchPhase::Ended, 540, 1712);
    frame();
    // Canceled outside UI: canceled, then the gesture tests, no up.
    touch(3, TouchPhase::Began, 300, 300);
    frame();
    // The finger is 2 pixels from its start, so the gesture test that follows the cancel still
    // finds a tap.
    touch(3, TouchPhase::Canceled, 302, 300);
    frame();
    EXPECT_EQ(rec.events, (Events{"|", "up 100,100", "|", "down 540,1705", "|", "tap 540,1705", "|",
                                  "down 300,300", "|", "canceled", "tap 300,300", "|"}));
}

TEST_F(TouchScreenTest, MouseIsFingerOneHundredAndDragsEveryHeldFrame) {
    input->injectMouseButton(0, true, {100, 100});
    frame();
    input->injectMouseMove({130, 100});
    frame();
    frame();  // held at rest: a drag step with zero delta
    input->injectMouseButton(0, false, {130, 100});
    frame();
    // The release brings one more drag step of zero before the up. No tap follows, since the
    // pointer ended 30 pixels from where it was pressed.
    EXPECT_EQ(rec.events, (Events{"down 100,100", "|", "drag 30,0 130,100", "|", "drag 0,0 130,100",
                                  "|", "drag 0,0 130,100", "up 130,100", "|"}));
}

TEST_F(TouchScreenTest, PinchWithTwoFingersInOneFrame) {
    touch(1, TouchPhase::Began, 100, 500);
    touch(2, TouchPhase::Began, 200, 500);
    frame();
    touch(2, TouchPhase::Moved, 250, 500);
    frame();
    // Finger 2 is lifted first here, yet finger 1's lift is handled first and ends the pinch. The
    // final step has no change and the scale reached, 150 / 100 = 1.50.
    touch(2, TouchPhase::Ended, 250, 500);
    touch(1, TouchPhase::Ended, 100, 500);
    frame();
    // Input lists fingers in the order they came down; finger 1 is the one tap follows.
    EXPECT_EQ(rec.events,
              (Events{"down 100,500", "down 200,500", "|", "pinch 0.50 1.00", "|", "tap 100,500",
                      "pinch 0.00 1.50", "up 100,500", "up 250,500", "|"}));
}

// The fixture has already created a hub, so the first check reads the setting that creation left
// behind. The second hub is set up wrongly on purpose, before it is adopted.
TEST_F(TouchScreenTest, CreationSwitchesTouchAsMouseOffAndValidates) {
    EXPECT_FALSE(input->simulateMouseWithTouches());
    engine::LogCapture log;
    engine::Scene staging("s", &e, false);
    engine::Object& o = staging.createObject("Hub");
    TouchScreen& bad = o.addComponent<TouchScreen>();
    bad.tapTolerancePixels = 0;
    e.adopt(staging.release(o));
    EXPECT_TRUE(log.contains("rootUICanvas is null in TouchScreen on object Hub"));
    EXPECT_TRUE(log.contains("tapTolerancePixels is 0 in TouchScreen on object Hub"));
    // Without a root canvas nothing counts as UI.
    bad.OnTouchDownEvent.Add(&rec, &Recorder::Down);
    touch(7, TouchPhase::Began, 540, 1760);
    e.step();
    // The fixture's own hub also sees this touch, but for it the point lies on the button. The
    // down can therefore only come from the hub without a canvas.
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "down 540,1760"), rec.events.end());
}

}  // namespace

// Buttons clicked through injected input (mouse and touch), scene bindings and code
// listeners, and the colour transition of the target graphic.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_click_handler.h"
#include "ui_test_support.h"

namespace uitest {

// The target of scene-file style click bindings.
class ClickCounter : public engine::Component {
    ENGINE_COMPONENT(ClickCounter, engine::Component)
public:
    int count = 0;
    void Count() { ++count; }
};
ENGINE_DEFINE_COMPONENT(ClickCounter)
void ClickCounter::describe(engine::ClassBuilder<ClickCounter>& c) {
    // Registers the method under the text that click bindings use, so a binding that names
    // anything else on this class finds no operation.
    c.operation("Count", &ClickCounter::Count);
}

}  // namespace uitest

namespace {

using engine::Button;
using engine::Color;
using engine::TouchPhase;
using uitest::ClickCounter;

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // The button covers x 100..300 and y 100..200; the points used in the tests are chosen
        // against these edges.
        engine::Object& o = scene.box("Btn", {100, 100}, {200, 100});
        image = &o.addComponent<engine::Image>();
        button = &o.addComponent<Button>();
        counter = &scene.engine.createObject("Target").addComponent<ClickCounter>();
        // The two ways to hear a click are set up side by side: a binding that names a component
        // and an operation, and a listener in code. Their separate counters show which of them
        // ran.
        button->onClick.push_back({engine::Ref<engine::Component>(counter), "Count"});
        button->addListener([this] { ++listened; });
        scene.engine.step();
    }

    // Each call injects one event and runs one frame, so a press and its release arrive in
    // different frames. Tests that need two events in one frame inject them directly.
    void mouse(bool down, glm::vec2 p) {
        scene.input->injectMouseButton(0, down, p);
        scene.engine.step();
    }
    void touch(int finger, TouchPhase phase, glm::vec2 p) {
        scene.input->injectTouch(finger, phase, p);
        scene.engine.step();
    }

    // The scene owns the objects, and the pointers below only refer into it. They are valid as
    // long as the scene lives and the object is not destroyed.
    uitest::UIScene scene;
    engine::Image* image = nullptr;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;
    int listened = 0;
};

TEST_F(ButtonTest, PressAndReleaseInsideClicksBindingsAndListeners) {
    mouse(true, {150, 150});
    EXPECT_EQ(counter->count, 0);  // a press alone is no click
    // The release is far from the press but still inside the right and bottom edges at 300 and
    // 200. A click needs the same button at both ends, not the same point.
    mouse(false, {290, 190});
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(listened, 1);
}

TEST_F(ButtonTest, ReleaseOutsideOrPressOutsideDoesNotClick) {
    mouse(true, {150, 150});
    // This release must also forget the press. Otherwise the last release, which is inside the
    // button, would complete a click that was already given up.
    mouse(false, {400, 150});
    mouse(true, {400, 150});
    mouse(false, {150, 150});
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(listened, 0);
}

TEST_F(ButtonTest, ReleaseOverAnElementCoveringTheButtonDoesNotClick) {
    mouse(true, {150, 150});
    // The popup appears between press and release and covers the button. The release goes to what
    // is topmost at that moment, even though the point still lies inside the button.
    scene.box("Popup", {0, 0}, {1080, 1920}).addComponent<engine::Image>();
    mouse(false, {150, 150});
    EXPECT_EQ(counter->count, 0);
}

TEST_F(ButtonTest, PressOnTheLabelReachesTheButtonAbove) {
    // The label fills the button and takes the hit itself. It has no Button, so the click has to
    // be passed up to its parent.
    scene.box("Label", {0, 0}, {200, 100}, &button->object()).addComponent<engine::Image>();
    mouse(true, {150, 150});
    mouse(false, {150, 150});
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, TouchesClickPerFingerAndCancelDoesNot) {
    touch(3, TouchPhase::Began, {150, 150});
    touch(3, TouchPhase::Ended, {160, 160});
    EXPECT_EQ(counter->count, 1);
    touch(4, TouchPhase::Began, {150, 150});
    // The cancel comes at the very point where an ending touch would click, so only the phase
    // makes the difference.
    touch(4, TouchPhase::Canceled, {150, 150});
    EXPECT_EQ(counter->count, 1);
    // Two fingers in one frame: one lands on the button, the other off it.
    scene.input->injectTouch(5, TouchPhase::Began, {400, 400});
    scene.input->injectTouch(6, TouchPhase::Began, {150, 150});
    scene.engine.step();
    touch(6, TouchPhase::Ended, {150, 150});
    // Finger 5 ends over the button but began at (400, 400). The press is remembered per finger,
    // so the count goes from 1 to 2 through finger 6 alone.
    touch(5, TouchPhase::Ended, {150, 150});  // began elsewhere: no click
    EXPECT_EQ(counter->count, 2);
}

TEST_F(ButtonTest, NotInteractableOrDisabledButtonsDoNotClick) {
    button->interactable = false;
    mouse(true, {150, 150});
    mouse(false, {150, 150});
    // A click from code obeys the same conditions as one from input, so callers cannot use it to
    // get past a button that is not interactable.
    button->click();
    EXPECT_EQ(counter->count, 0);

    button->interactable = true;
    mouse(true, {150, 150});
    // The press was accepted while the button was enabled, so the state has to be checked again on
    // release.
    button->setEnabled(false);  // while pressed
    mouse(false, {150, 150});
    button->click();
    EXPECT_EQ(counter->count, 0);
}

TEST_F(ButtonTest, ClickFromCodeSkipsDeadTargetsAndReportsUnknownOperations) {
    engine::LogCapture log;
    auto* other = &scene.engine.createObject("Other").addComponent<ClickCounter>();
    button->onClick.push_back({engine::Ref<engine::Component>(other), "Count"});
    button->onClick.push_back({engine::Ref<engine::Component>(other), "Missing"});
    // The first binding now points to a destroyed object, and the step lets the removal take
    // effect before the click. From here on the test reads only the other counter and the listener
    // count.
    scene.engine.destroy(counter->object());
    scene.engine.step();
    button->click();
    // One dead target before this binding and one unknown operation after it stop neither the rest
    // of the bindings nor the code listeners.
    EXPECT_EQ(other->count, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(log.contains(
        "engine::Button: 'Canvas/Btn' onClick: ClickCounter has no operation 'Missing'"));
}

TEST_F(ButtonTest, RemovedListenersAreNotCalledAndListenerChangesWaitForTheNextClick) {
    int second = 0;
    Button::ListenerId id = 0;
    // The listener needs its own id, which is known only after addListener returns, so id is
    // declared first and captured by reference.
    id = button->addListener([&] {
        ++second;
        // The listener removes itself while it runs and then still uses what it captured, so the
        // removal must not destroy the running function before it returns.
        button->removeListener(id);
        button->addListener([&] { second += 10; });
    });
    button->click();
    // The first click adds 1; 11 here would mean that the new listener ran in the click that added
    // it. The second click adds 10, and 12 or more would mean that the removed one ran again.
    EXPECT_EQ(second, 1);
    button->click();
    EXPECT_EQ(second, 11);
    EXPECT_FALSE(button->removeListener(12345));
}

TEST_F(ButtonTest, TargetGraphicShowsPressedAndDisabledColours) {
    button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->disabledColor = Color(1, 1, 1, 0.25f);
    image->color = Color(1, 0, 0, 1);
    mouse(true, {150, 150});
    // The colour drawn is the image's own colour times the tint: (1, 0, 0, 1) x (0.5, 0.5, 0.5,
    // 1). The image's colour stays unchanged, so release can restore the full red. One frame is
    // enough, with no fade.
    EXPECT_EQ(image->drawColor(), Color(0.5f, 0, 0, 1));
    mouse(false, {150, 150});
    EXPECT_EQ(image->drawColor(), Color(1, 0, 0, 1));
    button->interactable = false;
    // Changing interactable reaches the graphic with the next frame, whereas disabling the
    // component below resets the tint at once, without a step.
    scene.engine.step();
    EXPECT_EQ(image->drawColor(), Color(1, 0, 0, 0.25f));
    button->setEnabled(false);
    EXPECT_EQ(image->transitionTint(), Color::white());
}

TEST_F(ButtonTest, ExplicitTargetGraphicIsTintedInsteadOfTheOwnImage) {
    auto& other = scene.box("Icon", {0, 0}, {10, 10}).addComponent<engine::Image>();
    button->targetGraphic = &other;
    button->interactable = false;
    scene.engine.step();
    EXPECT_EQ(other.transitionTint(), button->disabledColor);
    // White is the neutral factor, so the button's own image keeps its normal look while the
    // chosen graphic carries the disabled colour.
    EXPECT_EQ(image->transitionTint(), Color::white());
}

// A component that hears UI clicks on its object, with no Button needed.
class ClickHeard : public engine::Component, public engine::PointerClickHandler {
    ENGINE_COMPONENT(ClickHeard, engine::Component)
public:
    // Optional and not owned: while it is null only the count is kept. A test that sets it must
    // keep the vector alive for as long as clicks can arrive.
    std::vector<std::string>* order = nullptr;
    int heard = 0;
    void onPointerClick() override {
        ++heard;
        if (order) order->push_back("handler");
    }
};
ENGINE_DEFINE_COMPONENT(ClickHeard)
void ClickHeard::describe(engine::ClassBuilder<ClickHeard>&) {}

// The UI reports a click on any raycast-target graphic to the click handlers of its object
// or of the first object above it that has one; a release elsewhere, a graphic that is no
// raycast target and a disabled handler hear nothing; beside a Button, the button clicks
// first.
TEST(PointerClickHandlerTest, HearsClicksOnAnyRaycastTarget) {
    uitest::UIScene scene;
    // The panel has no graphic of its own, so its handler hears only clicks that hit a child. The
    // picture covers x 100..300 and the label x 300..500, both over y 100..300.
    engine::Object& panel = scene.box("Panel", {100, 100}, {400, 400});
    auto& onPanel = panel.addComponent<ClickHeard>();
    engine::Object& picture = scene.box("Picture", {0, 0}, {200, 200}, &panel);
    auto& image = picture.addComponent<engine::Image>();
    auto& onPicture = picture.addComponent<ClickHeard>();
    engine::Object& label = scene.box("Label", {200, 0}, {200, 200}, &panel);
    label.addComponent<engine::Image>();  // no handler of its own: the panel's hears it
    scene.engine.step();
    const auto click = [&](glm::vec2 down, glm::vec2 up) {
        scene.input->injectMouseButton(0, true, down);
        scene.engine.step();
        scene.input->injectMouseButton(0, false, up);
        scene.engine.step();
    };
    click({150, 150}, {160, 160});
    EXPECT_EQ(onPicture.heard, 1);
    // The search upwards stops at the first handler, so the panel does not hear a click that the
    // picture's handler has taken.
    EXPECT_EQ(onPanel.heard, 0);
    click({350, 150}, {350, 150});
    EXPECT_EQ(onPanel.heard, 1) << "the first handler above the graphic hit";
    click({150, 150}, {350, 150});
    // The sum is still 2 from the two clicks before: neither the object pressed nor the one
    // released over counts this as a click.
    EXPECT_EQ(onPicture.heard + onPanel.heard, 2) << "released over another object";
    image.raycastTarget = false;
    click({150, 150}, {150, 150});
    EXPECT_EQ(onPicture.heard, 1) << "no raycast target: nothing under the point";
    image.raycastTarget = true;
    onPicture.setEnabled(false);
    click({150, 150}, {150, 150});
    EXPECT_EQ(onPicture.heard, 1);

    std::vector<std::string> order;
    onPicture.setEnabled(true);
    onPicture.order = &order;
    // The button is added after the handler and still comes first in the recorded order, so the
    // order does not follow the order in which the components were added.
    picture.addComponent<Button>().addListener([&] { order.push_back("button"); });
    scene.engine.step();
    click({150, 150}, {150, 150});
    EXPECT_EQ(order, (std::vector<std::string>{"button", "handler"}));
}

}  // namespace

// MoveableCamera in a live engine: drags and pinches from the touch hub, the glide with
// friction, the clamp to the bounds per axis, the wheel zoom and its decay, input switched
// off, recentring, and the hub subscriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "src/camera/moveable_camera.h"
#include "src/input/touch_screen.h"

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary: sums of frame times stay exact

engine::Bounds Box(glm::vec2 centre, glm::vec2 extents) {
    return {glm::vec3(centre - extents, 0), glm::vec3(centre + extents, 0)};
}

class MoveableCameraTest : public testing::Test {
protected:
    MoveableCameraTest() {
        e.setFixedStep(kDt);
        input = &e.addSubsystem(std::make_unique<engine::Input>());
        engine::Object& o = e.createObject("Main Camera");
        o.transform().setPosition({0, 0, -10});
        cam = &o.addComponent<engine::Camera>();
        cam->orthographicSize = 5;
        cam->setPixelSize({540, 960});
        hub = &o.addComponent<TouchScreen>();
        mc = &o.addComponent<MoveableCamera>();
        mc->bounds = Box({0, 0}, {100, 100});
        e.step();  // first frame: deltaTime is kDt from here on
    }
    glm::vec3 pos() const { return mc->transform().position(); }
    // A drag step as the hub raises it, outside a gesture (no IsDragging).
    void drag(glm::vec2 pixels) { hub->OnDragEvent.Raise(glm::vec3(pixels, 0), glm::vec3(0)); }

    engine::Engine e;
    engine::Input* input;
    engine::Camera* cam;
    TouchScreen* hub;
    MoveableCamera* mc;
};

TEST_F(MoveableCameraTest, MouseDragMovesAgainstTheFingerAndGlidesOnAfterTheLift) {
    // Size 5 on 540 x 960: 1/96 world units per pixel on both axes.
    input->injectMouseButton(0, true, {200, 400});
    e.step();
    input->injectMouseMove({254, 496});  // 54 x 96 px: the first step beyond the tolerance
    e.step();
    EXPECT_TRUE(hub->IsDragging());
    const glm::vec3 m(-0.5625f, -1.0f, 0);
    EXPECT_NEAR(pos().x, m.x, 1e-5);
    EXPECT_NEAR(pos().y, m.y, 1e-5);
    EXPECT_EQ(pos().z, -10);
    EXPECT_NEAR(mc->Velocity().x, m.x / kDt, 1e-2) << "no glide while the drag is under way";

    input->injectMouseButton(0, false, {308, 592});  // the last step moves as much again
    e.step();
    EXPECT_FALSE(hub->IsDragging());
    // Lifted in the hub's step, so this frame's own step glides already.
    const glm::vec3 v = m / kDt * (1 - 3 * kDt);
    EXPECT_NEAR(mc->Velocity().x, v.x, 1e-2);
    EXPECT_NEAR(pos().x, 2 * m.x + v.x * kDt, 1e-4);
    EXPECT_NEAR(pos().y, 2 * m.y + v.y * kDt, 1e-4);
}

TEST_F(MoveableCameraTest, ReleaseAfterHoldingStillLeavesNoGlide) {
    input->injectMouseButton(0, true, {200, 400});
    e.step();
    input->injectMouseMove({260, 400});
    e.step();
    e.step();  // held at rest: a drag step with zero movement
    input->injectMouseButton(0, false, {260, 400});
    e.step();
    const glm::vec3 at = pos();
    EXPECT_EQ(mc->Velocity(), glm::vec3(0));
    for (int i = 0; i < 10; ++i) e.step();
    EXPECT_EQ(pos(), at);
}

TEST_F(MoveableCameraTest, GlideLosesFrictionTimesDtOfItsVelocityEveryFrame) {
    for (float friction : {0.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(friction);
        mc->movementFriction = friction;
        mc->CenterOnTarget({0, 0, 0});
        drag({-96, 0});  // +1 world unit in x
        glm::vec3 expected = pos();
        float v = 1 / kDt;
        EXPECT_FLOAT_EQ(mc->Velocity().x, v);
        for (int i = 0; i < 20; ++i) {
            e.step();
            v -= v * friction * kDt;
            expected.x += v * kDt;
        }
        EXPECT_NEAR(mc->Velocity().x, v, 1e-3);
        EXPECT_NEAR(pos().x, expected.x, 1e-4);
        EXPECT_EQ(pos().y, 0);
    }
}

TEST_F(MoveableCameraTest, ABoundStopsTheGlideAlongItsAxisOnly) {
    mc->movementFriction = 0;                   // glides until a bound stops it
    mc->bounds = Box({1.25f, 0}, {1.25f, 50});  // x in [0, 2.5], y in [-50, 50]
    drag({-96, -96});                           // +1, +1 world units: velocity 64, 64 per second
    int frames = 0;
    while (pos().x < 2.5f && frames < 100) {
        e.step();
        ++frames;
    }
    // The camera's centre, not the visible area, sits on the bound.
    EXPECT_EQ(frames, 2) << "x 1, 2, then 3 clamped to 2.5";
    EXPECT_EQ(pos().x, 2.5f);
    EXPECT_EQ(mc->Velocity().x, 0);
    EXPECT_FLOAT_EQ(mc->Velocity().y, 64) << "y glides on";
    const float y = pos().y;
    e.step();
    EXPECT_EQ(pos().x, 2.5f);
    EXPECT_FLOAT_EQ(pos().y, y + 1) << "64 units per second for 1/64 s";
    EXPECT_EQ(pos().z, -10) << "z is never clamped";
}

TEST_F(MoveableCameraTest, SettingBoundsWaitsForTheNextClampAndCenterOnTargetClamps) {
    mc->transform().setPosition({5, 5, -10});
    mc->SetBounds(Box({0, 0}, {1, 1}));
    EXPECT_EQ(pos(), glm::vec3(5, 5, -10));
    EXPECT_EQ(mc->GetBounds().max, glm::vec3(1, 1, 0));
    e.step();
    EXPECT_EQ(pos(), glm::vec3(1, 1, -10));

    drag({-96, 0});
    mc->CenterOnTarget({0.5f, -3, 7});
    EXPECT_EQ(pos(), glm::vec3(0.5f, -1, -10)) << "own z kept, y clamped";
    EXPECT_EQ(mc->Velocity(), glm::vec3(0));
}

TEST_F(MoveableCameraTest, WheelSetsAZoomVelocityThatDecaysAndTheSizeStaysInItsLimits) {
    input->injectWheel(1);  // zooms in: velocity -(1 x 0.01) / dt = -0.64 per frame
    e.step();
    float v = -0.64f;
    float size = 5 + 5 * v;
    EXPECT_FLOAT_EQ(cam->orthographicSize, size);
    v -= v * 15 * kDt;
    EXPECT_FLOAT_EQ(mc->ZoomVelocity(), v);
    for (int i = 0; i < 3; ++i) {
        e.step();
        size = std::max(0.5f, size + size * v);
        v -= v * 15 * kDt;
        EXPECT_NEAR(cam->orthographicSize, size, 1e-5);
        EXPECT_NEAR(mc->ZoomVelocity(), v, 1e-6);
    }
    for (int i = 0; i < 10; ++i) e.step();
    EXPECT_EQ(cam->orthographicSize, 0.5f) << "held at minZoom";

    input->injectWheel(-40);
    e.step();
    EXPECT_EQ(cam->orthographicSize, 10) << "held at maxZoom";
}

TEST_F(MoveableCameraTest, PinchScalesTheSizeAndLogsItsValues) {
    engine::LogCapture log;
    hub->OnPinchEvent.Raise(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f) << "a tenth of the size";
    EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{"Delta: 0.1 Scale: 1"});
    hub->OnPinchEvent.Raise(0.95f, 1.1f);
    EXPECT_EQ(cam->orthographicSize, 0.5f);
    hub->OnPinchEvent.Raise(-50.0f, 0.05f);
    EXPECT_EQ(cam->orthographicSize, 10);
    EXPECT_TRUE(log.contains("Delta: -50 Scale: 0.05"));
}

TEST_F(MoveableCameraTest, WithZoomDisabledOnlyDragsWork) {
    mc->zoomEnabled = false;
    engine::LogCapture log;
    input->injectWheel(3);
    e.step();
    hub->OnPinchEvent.Raise(0.5f, 1.0f);
    EXPECT_EQ(cam->orthographicSize, 5);
    EXPECT_TRUE(log.lines().empty());
    drag({-96, 0});
    EXPECT_FLOAT_EQ(pos().x, 1);
}

TEST_F(MoveableCameraTest, InputSwitchedOffIgnoresEverythingAndStopsAGlideAtOnce) {
    drag({-96, 0});
    input->injectWheel(1);
    e.step();
    ASSERT_NE(mc->Velocity().x, 0);
    ASSERT_NE(mc->ZoomVelocity(), 0);
    mc->SetInputEnabled(false);
    EXPECT_FALSE(mc->InputEnabled());
    EXPECT_EQ(mc->Velocity(), glm::vec3(0));
    EXPECT_EQ(mc->ZoomVelocity(), 0);
    const glm::vec3 at = pos();
    const float size = cam->orthographicSize;
    drag({-96, -96});
    hub->OnPinchEvent.Raise(0.5f, 1.0f);
    input->injectWheel(2);
    for (int i = 0; i < 5; ++i) e.step();
    EXPECT_EQ(pos(), at);
    EXPECT_EQ(cam->orthographicSize, size);
}

TEST_F(MoveableCameraTest, WithGameTimeStoppedNothingGlidesAndNothingTurnsInfinite) {
    e.time().timeScale = 0;
    e.step();
    drag({-96, 0});  // still moves the camera, but leaves no velocity to glide with
    input->injectWheel(1);
    e.step();
    EXPECT_FLOAT_EQ(pos().x, 1);
    EXPECT_EQ(mc->Velocity(), glm::vec3(0));
    EXPECT_EQ(mc->ZoomVelocity(), 0);
    EXPECT_EQ(cam->orthographicSize, 5);
}

TEST_F(MoveableCameraTest, AVeryLongFrameStopsTheMotionInsteadOfReversingIt) {
    e.setFixedStep(0.3);  // friction x dt above 1 for the zoom (15 x 0.3)
    input->injectWheel(1);
    e.step();
    EXPECT_EQ(mc->ZoomVelocity(), 0);
    for (int i = 0; i < 20; ++i) e.step();
    EXPECT_TRUE(std::isfinite(cam->orthographicSize));
    EXPECT_GE(cam->orthographicSize, 0.5f);
}

TEST_F(MoveableCameraTest, SubscribesWhileEnabledAndSurvivesTheHubGoingFirst) {
    EXPECT_EQ(hub->OnDragEvent.Count(), 1u);
    EXPECT_EQ(hub->OnPinchEvent.Count(), 1u);
    mc->setEnabled(false);
    EXPECT_EQ(hub->OnDragEvent.Count(), 0u);
    EXPECT_EQ(hub->OnPinchEvent.Count(), 0u);
    drag({-96, 0});
    EXPECT_EQ(pos().x, 0);
    mc->setEnabled(true);
    EXPECT_EQ(hub->OnDragEvent.Count(), 1u);

    e.destroy(*hub);
    e.step();
    mc->setEnabled(false);  // the hub is gone: nothing to remove, nothing to crash on
    e.step();
    SUCCEED();
}

TEST(MoveableCameraSetup, ValidatesItsNumbersAndLinksItsSiblings) {
    engine::Engine e;
    engine::LogCapture log;
    engine::Scene staging("s", &e, false);
    engine::Object& o = staging.createObject("Cam");
    o.addComponent<engine::Camera>();
    o.addComponent<TouchScreen>();
    auto& mc = o.addComponent<MoveableCamera>();
    mc.movementFriction = 0;  // allowed
    mc.minZoom = 0;
    mc.zoomSpeed = -1;
    e.adopt(staging.release(o));
    EXPECT_EQ(log.count("is 0 in MoveableCamera on object Cam"), 1);
    EXPECT_TRUE(log.contains("minZoom is 0 in MoveableCamera on object Cam"));
    EXPECT_TRUE(log.contains("zoomSpeed is -1 in MoveableCamera on object Cam. It can't be < 0"));
    EXPECT_FALSE(log.contains("bounds"));
    EXPECT_EQ(o.getComponent<TouchScreen>()->OnDragEvent.Count(), 1u) << "linked and subscribed";
}

}  // namespace

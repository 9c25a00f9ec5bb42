// The draggable camera family: drags against the finger with the limits applied, hooks that
// reach the most derived override, zoom levels that set the size, the drag speed and the
// limits of Zoom's world rectangle, and the subscriptions to the hub's five events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "src/camera/draggable_xy_camera.h"
#include "src/camera/zoom.h"
#include "src/input/touch_screen.h"

namespace {

// A concrete x-y camera that records the hooks it receives.
class RecordingXYCamera : public DraggableXYCamera {
    ENGINE_COMPONENT(RecordingXYCamera, DraggableXYCamera)
public:
    std::vector<std::string> calls;
    void SetLimits(float x0, float x1, float y0, float y1) {
        xMin = x0, xMax = x1, yMin = y0, yMax = y1;
    }

protected:
    void OnTouchDown(glm::vec3) override { calls.push_back("down"); }
    void OnTouchUp(glm::vec3) override { calls.push_back("up"); }
    void OnCanceledTap() override { calls.push_back("canceled"); }
    void OnTap(glm::vec3) override { calls.push_back("tap"); }
};
ENGINE_DEFINE_COMPONENT(RecordingXYCamera)
void RecordingXYCamera::describe(engine::ClassBuilder<RecordingXYCamera>&) {}

// Zoom with an override two levels below the class that subscribes.
class TappableZoom : public Zoom {
    ENGINE_COMPONENT(TappableZoom, Zoom)
public:
    int taps = 0, drags = 0;

protected:
    void OnTap(glm::vec3) override { ++taps; }
    void OnDrag(glm::vec3 d, glm::vec3 p) override {
        ++drags;
        Zoom::OnDrag(d, p);
    }
};
ENGINE_DEFINE_COMPONENT(TappableZoom)
void TappableZoom::describe(engine::ClassBuilder<TappableZoom>&) {}

class DraggableTest : public testing::Test {
protected:
    DraggableTest() {
        e.setFixedStep(1.0 / 60);
        obj = &e.createObject("Main Camera");
        obj->transform().setPosition({3, 4, -10});
        cam = &obj->addComponent<engine::Camera>();
        hub = &obj->addComponent<TouchScreen>();
    }
    glm::vec3 pos() const { return obj->transform().position(); }
    void drag(glm::vec2 px) { hub->OnDragEvent.Raise(glm::vec3(px, 0), glm::vec3(0)); }
    void raiseTheOtherFour() {
        hub->OnTouchDownEvent.Raise(glm::vec3(0));
        hub->OnTouchUpEvent.Raise(glm::vec3(0));
        hub->OnCanceledTapEvent.Raise();
        hub->OnTapEvent.Raise(glm::vec3(0));
    }

    engine::Engine e;
    engine::Object* obj;
    engine::Camera* cam;
    TouchScreen* hub;
};

TEST_F(DraggableTest, UntilTheLimitsAreSetEveryDragEndsAtTheOrigin) {
    auto& c = obj->addComponent<RecordingXYCamera>();
    drag({10, 10});
    EXPECT_EQ(pos(), glm::vec3(0, 0, -10));
    c.SetLimits(-10, 10, -10, 10);
    drag({100, -200});  // 0.005 world units per pixel, against the finger
    EXPECT_FLOAT_EQ(pos().x, -0.5f);
    EXPECT_FLOAT_EQ(pos().y, 1.0f);
    EXPECT_EQ(pos().z, -10);
}

TEST_F(DraggableTest, LimitsClampEachAxisAndAMinimumAboveItsMaximumWins) {
    auto& c = obj->addComponent<RecordingXYCamera>();
    c.SetLimits(-1, 1, 5, 2);
    drag({-1000, 0});
    EXPECT_EQ(pos(), glm::vec3(1, 5, -10));
}

TEST_F(DraggableTest, DragsSwitchedOffLeaveTheCameraButTheHooksStillRun) {
    auto& c = obj->addComponent<RecordingXYCamera>();
    c.SetIsDragEnabled(false);
    EXPECT_FALSE(c.IsDragEnabled());
    drag({100, 100});
    EXPECT_EQ(pos(), glm::vec3(3, 4, -10));
    raiseTheOtherFour();
    EXPECT_EQ(c.calls, (std::vector<std::string>{"down", "up", "canceled", "tap"}));
}

TEST_F(DraggableTest, SubscribesToFiveEventsWhileEnabled) {
    auto& c = obj->addComponent<RecordingXYCamera>();
    auto counts = [&] {
        return std::vector<size_t>{hub->OnDragEvent.Count(),    hub->OnTouchDownEvent.Count(),
                                   hub->OnTouchUpEvent.Count(), hub->OnCanceledTapEvent.Count(),
                                   hub->OnTapEvent.Count(),     hub->OnPinchEvent.Count(),
                                   hub->OnSwipeEvent.Count()};
    };
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1, 1, 0, 0}));
    c.setEnabled(false);
    EXPECT_EQ(counts(), (std::vector<size_t>(7, 0)));
    raiseTheOtherFour();
    EXPECT_TRUE(c.calls.empty());
    c.setEnabled(true);
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1, 1, 0, 0}));

    e.destroy(*hub);
    e.step();
    c.setEnabled(false);  // hub gone first: nothing to remove
    SUCCEED();
}

TEST_F(DraggableTest, HandlersReachTheMostDerivedOverride) {
    auto& z = obj->addComponent<TappableZoom>();  // touchScreen linked at DraggableCamera's level
    hub->OnTapEvent.Raise(glm::vec3(0));
    drag({1, 1});
    EXPECT_EQ(z.taps, 1);
    EXPECT_EQ(z.drags, 1);
}

struct ZoomCase {
    float zoom;
    float worldWidth, worldHeight;
    float size, speedFactor;
    float xMin, xMax, yMin, yMax;
};

TEST_F(DraggableTest, ZoomLevelsSetSizeSpeedAndLimitsOfTheWorldRectangle) {
    const ZoomCase cases[] = {
        // The default world (2 x 1.5) at zoom 1 equals the viewing rectangle: x pinned to 0,
        // y to the shift -0.25.
        {1, 2, 1.5f, 1, 1, 0, 0, -0.25f, -0.25f},
        {2, 2, 1.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.25f},
        // Exactly as wide as the viewing rectangle at zoom 0.5 (4 wide): both x limits 0.
        {0.5f, 4, 10, 2, 2, 0, 0, -4, 3},
        // Narrower and lower than the viewing rectangle: pinned on both axes.
        {0.5f, 1, 1, 2, 2, 0, 0, -0.5f, -0.5f},
    };
    auto& z = obj->addComponent<Zoom>();
    z.cameraDragSpeed = 0.01f;
    // Awake has run with the default speed; the speed at zoom 1 is what creation copied.
    ASSERT_FLOAT_EQ(z.CameraDragSpeedAtZoom1(), 0.005f);
    for (const ZoomCase& k : cases) {
        SCOPED_TRACE(k.zoom);
        z.worldWidth = k.worldWidth;
        z.worldHeight = k.worldHeight;
        z.SetZoomLevel(k.zoom);
        EXPECT_FLOAT_EQ(cam->orthographicSize, k.size);
        EXPECT_FLOAT_EQ(z.cameraDragSpeed, 0.005f * k.speedFactor);
        EXPECT_FLOAT_EQ(z.XMin(), k.xMin);
        EXPECT_FLOAT_EQ(z.XMax(), k.xMax);
        EXPECT_FLOAT_EQ(z.YMin(), k.yMin);
        EXPECT_FLOAT_EQ(z.YMax(), k.yMax);
        // Applied at once.
        EXPECT_GE(pos().x, k.xMin);
        EXPECT_LE(pos().x, k.xMax);
        EXPECT_GE(pos().y, k.yMin);
        EXPECT_LE(pos().y, k.yMax);
    }
}

TEST_F(DraggableTest, DragsAtZoomTwoTravelWithinTheLimits) {
    auto& z = obj->addComponent<Zoom>();
    z.SetZoomLevel(2);
    EXPECT_EQ(pos(), glm::vec3(0.5f, 0.25f, -10)) << "limits applied when set";
    drag({100, 100});  // 0.0025 world units per pixel now
    EXPECT_FLOAT_EQ(pos().x, 0.25f);
    EXPECT_FLOAT_EQ(pos().y, 0.0f);
    drag({1000, 1000});
    EXPECT_EQ(pos(), glm::vec3(-0.5f, -0.5f, -10));
}

TEST_F(DraggableTest, ANonPositiveZoomLevelIsRefused) {
    auto& z = obj->addComponent<Zoom>();
    z.SetZoomLevel(2);
    engine::LogCapture log;
    z.SetZoomLevel(0);
    z.SetZoomLevel(-1);
    EXPECT_EQ(log.count("SetZoomLevel: zoom must be a number above 0"), 2);
    EXPECT_EQ(cam->orthographicSize, 0.5f);
}

TEST(ZoomSetup, ValidatesWorldSizeAndTheInheritedDragSpeed) {
    engine::Engine e;
    engine::LogCapture log;
    engine::Scene staging("s", &e, false);
    engine::Object& o = staging.createObject("Cam");
    o.addComponent<TouchScreen>();
    auto& z = o.addComponent<Zoom>();
    z.cameraDragSpeed = 0;
    z.worldHeight = -2;
    e.adopt(staging.release(o));
    EXPECT_TRUE(log.contains("cameraDragSpeed is 0 in Zoom on object Cam"));
    EXPECT_TRUE(log.contains("worldHeight is -2 in Zoom on object Cam"));
    EXPECT_FALSE(log.contains("worldWidth"));
    EXPECT_FALSE(log.contains("xMin")) << "limits are the component's own state";
}

}  // namespace

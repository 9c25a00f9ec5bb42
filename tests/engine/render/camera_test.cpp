// The orthographic camera: screen <-> world with y up, aspect and pixel size from the output,
// fitting a world width on narrow windows, and which camera is the main one.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using namespace render_test;

using CameraTest = RenderFixture;

// Points are converted between screen pixels and world space and compared with hand-computed
// values, with a round trip and with the pixels really drawn. The first tests use the shared
// fixture, whose output is square, so width and height of the view are equal. The later ones build
// their own engine, because they need a narrow output, several cameras or no render system at all.
// Screen y grows upwards while image rows grow downwards, so pixel checks have to flip it.
TEST_F(CameraTest, PixelSizeAndAspectComeFromTheOutput) {
    EXPECT_EQ(camera->pixelWidth(), kSize);
    EXPECT_EQ(camera->pixelHeight(), kSize);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenCornersAndCentreMapToTheViewEdges) {
    // With half height 2 and aspect 1 the view spans x from 1 to 5 and y from -4 to 0, at 50
    // pixels per unit. Screen (150, 50) is 50 pixels right of and below the centre, so it maps to
    // (4, -3). Screen z is the distance along the view: 4 units from z = -10 gives -6.
    camera->transform().setLocalPosition({3, -2, -10});
    camera->orthographicSize = 2;
    struct Case {
        glm::vec3 screen, world;
    } cases[] = {
        {{0, 0, 0}, {1, -4, -10}},     // bottom-left: y up
        {{200, 200, 0}, {5, 0, -10}},  // top-right
        {{100, 100, 10}, {3, -2, 0}},  // centre, 10 units along the view
        {{150, 50, 4}, {4, -3, -6}},
    };
    for (const Case& c : cases) {
        const glm::vec3 w = camera->screenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.z, c.world.z, 1e-4f) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(CameraTest, ScreenToWorldAndBackIsTheIdentityForTurnedAndMovedCameras) {
    const glm::vec3 eulers[] = {{0, 0, 0}, {0, 0, 30}, {0, 180, 0}, {20, 40, 60}};
    // The points include both an edge of the screen and a negative depth, which lies behind the
    // camera, and neither may be clamped on the way.
    const glm::vec3 screens[] = {{0, 0, 0}, {37, 151, 10}, {200, 3, -2.5f}};
    camera->transform().setLocalPosition({1.5f, 2, -10});
    camera->orthographicSize = 3.2f;
    for (const glm::vec3& e : eulers) {
        camera->transform().setLocalEulerAngles(e);
        for (const glm::vec3& s : screens) {
            const glm::vec3 back = camera->worldToScreenPoint(camera->screenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 1e-3f) << "euler " << e.x << "," << e.y << "," << e.z;
            EXPECT_NEAR(back.y, s.y, 1e-3f) << "euler " << e.x << "," << e.y << "," << e.z;
            EXPECT_NEAR(back.z, s.z, 1e-3f) << "euler " << e.x << "," << e.y << "," << e.z;
        }
    }
}

TEST_F(CameraTest, WorldToScreenMatchesWhereTheSpriteIsDrawn) {
    // Relative to the camera the sprite sits at (0.42, -0.43), so its centre is at screen (142,
    // 57) and image row 199 - 57 = 142. It reaches about 5 pixels to each side, so the probe 8
    // pixels further right must see the background.
    auto& s = addSprite("S", solidTexture(10, 10, kWhite));  // 0.1 x 0.1 units
    s.transform().setLocalPosition({0.62f, -0.33f, 0});
    camera->transform().setLocalPosition({0.2f, 0.1f, -10});
    const auto img = frame();
    const glm::vec3 p = camera->worldToScreenPoint({0.62f, -0.33f, 0});
    // Screen y up -> image row down.
    EXPECT_TRUE(
        near(pixelAt(img, static_cast<int>(p.x), kSize - 1 - static_cast<int>(p.y)), kWhite));
    EXPECT_TRUE(
        near(pixelAt(img, static_cast<int>(p.x) + 8, kSize - 1 - static_cast<int>(p.y)), kBlack));
}

TEST(CameraFitTest, FitWidthRaisesTheViewOnNarrowOutputsOnly) {
    std::string error;
    // Declared before the engine, so it is destroyed after it and outlives the render system built
    // on it.
    auto narrow = engine::SdlRenderDevice::headless({100, 200}, error);
    ASSERT_TRUE(narrow) << error;
    engine::Engine engine;
    auto& rs = engine.addSubsystem(std::make_unique<engine::RenderSystem>(engine, *narrow));
    engine::Object& camObject = engine.createObject("Cam");
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.orthographicSize = 1;
    cam.backgroundColor = engine::Color::black();
    EXPECT_FLOAT_EQ(cam.viewHalfHeight(), 1.0f) << "no width to fit";
    cam.fitWidth = 2;  // needs half height 2 / (2 x 0.5) = 2
    EXPECT_FLOAT_EQ(cam.viewHalfHeight(), 2.0f);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 1.0f) << "the configured size stays as set";
    // This would need a half height of only 0.5 / (2 x 0.5) = 0.5. The fitted value applies only
    // when it is larger than the configured size, so 1 stays.
    cam.fitWidth = 0.5f;  // fits at the configured size already
    EXPECT_FLOAT_EQ(cam.viewHalfHeight(), 1.0f);

    // A sprite at the edge of the 2-unit field is visible once the width is fitted.
    cam.fitWidth = 2;
    // With half height 2 on 200 rows there are 50 pixels per unit, so x = 0.9 falls on column 50 +
    // 45 = 95. Without fitting, the view would end at x = 0.5 and the sprite would be outside it.
    engine::Object& edge = engine.createObject("Edge");
    edge.transform().setLocalPosition({0.9f, 0, 0});
    edge.addComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::whole(solidTexture(10, 10, kWhite));
    engine.step();
    (void)rs;
    engine::ImageData img;
    ASSERT_TRUE(narrow->readPixels(img));
    EXPECT_TRUE(near(pixelAt(img, 95, 100), kWhite));
    // The top-right corner lies half a view away from the centre: 2 x 0.5 = 1 across and 2 up.
    const glm::vec3 w = cam.screenToWorldPoint({100, 200, 0});
    EXPECT_NEAR(w.x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
}

TEST(CameraMainTest, FirstEnabledCameraOnAnActiveObject) {
    engine::Engine engine;
    EXPECT_EQ(engine::Camera::main(engine), nullptr);
    // The two cameras created first must both be passed over, one for its inactive object and one
    // for being disabled itself. The wanted one sits on a child object, so the search has to go
    // below the top level, and it comes before the later camera.
    engine::Object& inactive = engine.createObject("Inactive");
    inactive.addComponent<engine::Camera>();
    inactive.setActive(false);
    engine::Object& disabled = engine.createObject("Disabled");
    disabled.addComponent<engine::Camera>().setEnabled(false);
    engine::Object& holder = engine.createObject("Holder");
    engine::Object& nested = engine.createObject("Nested", &holder);
    auto& wanted = nested.addComponent<engine::Camera>();
    engine::Object& later = engine.createObject("Later");
    later.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(engine), &wanted);

    // A camera kept across scene loads counts too, after the loaded scene's.
    engine::Object& kept = engine.createObject("Kept");
    auto& keptCam = kept.addComponent<engine::Camera>();
    engine.dontDestroyOnLoad(kept);
    // With these two off, no camera of the scene qualifies any more, which leaves the kept one.
    nested.setActive(false);
    later.setActive(false);
    EXPECT_EQ(engine::Camera::main(engine), &keptCam);
}

TEST(CameraMainTest, WithoutARenderSystemTheGivenPixelSizeIsUsed) {
    engine::Engine engine;
    engine::Object& o = engine.createObject("Cam");
    auto& cam = o.addComponent<engine::Camera>();
    // No render system supplies an output size here. 400 x 100 gives aspect 4, so with half height
    // 1 the right edge lies at x = 4.
    cam.setPixelSize({400, 100});
    cam.orthographicSize = 1;
    EXPECT_FLOAT_EQ(cam.aspect(), 4.0f);
    EXPECT_NEAR(cam.screenToWorldPoint({400, 100, 0}).x, 4.0f, 1e-5f);
}

}  // namespace

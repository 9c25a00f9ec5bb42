// The "Showcase" scene in a headless runtime: it loads without a complaint, every button
// does what it says, the camera pans with a real mouse drag, and the first frame looks like
// the scene (world tiles over the camera background, the UI on top).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/image_data.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/camera/moveable_camera.h"
#include "src/camera/zoom.h"
#include "src/effects/animation_switcher.h"
#include "src/effects/cycle_camera_bg_color.h"
#include "src/effects/effect_2d.h"
#include "src/effects/effects_types.h"
#include "src/effects/fade_in_out_effect.h"
#include "src/effects/random_object_spawner.h"
#include "src/effects/showcase_controller.h"
#include "src/framework/scene_objects_pool.h"
#include "src/input/touch_screen.h"
#include "tests/support/headless_runtime.h"

namespace {

// Loads the Showcase scene into a fresh headless runtime for each test, triggers features by
// clicking buttons directly or by injecting mouse events, and checks the scene's objects some
// frames later. SetUp registers the component types before the load and keeps pointers to four
// components of the main camera, which the tests and helpers then use. Objects are found by path
// or by name, so the tests depend on the names in the scene asset. TearDown empties the object
// pool before it destroys the runtime.
class ShowcaseScene : public testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry& r = engine::TypeRegistry::shared();
        engine::registerEngineTypes(r);
        // The render components too, should the engine's list lack them (adding twice is
        // harmless).
        r.add<engine::Camera>();
        r.add<engine::SpriteRenderer>();
        r.add<engine::QuadRenderer>();
        r.add<engine::ParticleSystem>();
        r.add<engine::Animation>();
        r.add<TouchScreen>();
        RegisterCameraAndEffectsTypes(r);
        // The preferences are shared by the whole process and outlive a test. The colour test
        // expects index 1 after a single press, which holds only if the scene starts from index 0.
        engine::Preferences::shared().close();
        // A fixed seed makes draws from the engine's shared generator repeat from run to run, so
        // the frame limits in the tests meet the same sequence each time.
        engine::random::seed(3);

        std::string error;
        runtime = test_support::StartHeadless({540, 960}, error, PT_ASSETS_DIR);
        ASSERT_TRUE(runtime) << error;
        // Capturing starts before the load, so errors from both the load and the first frame
        // become test failures. Lower log levels are not checked.
        engine::LogCapture log;
        ASSERT_TRUE(e().loadSceneNow("Showcase"));
        e().step();
        for (const std::string& line : log.texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
        engine::Object* cam = e().find("Main Camera");
        ASSERT_NE(cam, nullptr);
        camera = cam->getComponent<engine::Camera>();
        moveable = cam->getComponent<MoveableCamera>();
        zoom = cam->getComponent<Zoom>();
        controller = cam->getComponent<ShowcaseController>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use these four pointers without checking them for null.
        ASSERT_TRUE(camera && moveable && zoom && controller);
    }
    void TearDown() override {
        // The pool is reached through static functions and outlives the runtime, so it is emptied
        // while the engine its instances belong to still exists.
        SceneObjectsPool::Drain();
        runtime.reset();
        engine::Preferences::shared().close();
    }

    engine::Engine& e() { return runtime->engine(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e().step();
    }
    void press(const char* button) {
        engine::Object* o = e().find(std::string("Canvas/Safe/Buttons/") + button);
        ASSERT_NE(o, nullptr) << button;
        // Calls the button directly, with no pointer event and no step, so whatever a handler does
        // at once can be checked right after press().
        o->getComponent<engine::Button>()->click();
    }
    // A click of the mouse at the centre of a UI element, through the UI's pointer events.
    void clickAt(const char* element) {
        engine::Object* o = e().find(std::string("Canvas/Safe/Buttons/") + element);
        ASSERT_NE(o, nullptr) << element;
        const glm::vec2 at = o->getComponent<engine::RectTransform>()->screenRect().center();
        runtime->input().injectMouseButton(0, true, at);
        // Press and release each get a frame of their own, so the UI sees the button go down in
        // one frame and up in the next.
        step(1);
        runtime->input().injectMouseButton(0, false, at);
        step(1);
    }
    // Matches the whole name, so clones need their "(Clone)" suffix. Passing false for activeOnly
    // also counts inactive objects, which is how instances resting in the pool are seen.
    int count(const std::string& name, bool activeOnly = true) {
        int n = 0;
        e().forEachObject([&](engine::Object& o) {
            if (o.name() == name && (!activeOnly || o.activeInHierarchy())) ++n;
        });
        return n;
    }
    glm::vec3 cameraPos() const { return camera->transform().position(); }
    std::string status() {
        return e().find("Canvas/Safe/StatusBar/Status")->getComponent<engine::Text>()->text;
    }

    std::unique_ptr<engine::SdlRuntime> runtime;
    engine::Camera* camera = nullptr;
    MoveableCamera* moveable = nullptr;
    Zoom* zoom = nullptr;
    ShowcaseController* controller = nullptr;
};

TEST_F(ShowcaseScene, MouseDragPansTheMoveableCameraAndTheWheelZooms) {
    EXPECT_EQ(status(), "pan  x 0.00  y 0.00  size 5.00");
    engine::Input& in = runtime->input();
    in.injectMouseButton(0, true, {270, 480});
    step();
    // The pointer goes from x 270 to 170 in five moves of 20 pixels, and the release at 150 adds a
    // sixth equal move, so the drag ends with speed left for the glide.
    for (int i = 1; i <= 5; ++i) {
        in.injectMouseMove({270.0f - 20 * i, 480});
        step();
    }
    in.injectMouseButton(0, false, {150, 480});  // still moving as it lifts
    step();
    EXPECT_GT(cameraPos().x, 0.5f) << "the scene follows the finger to the left";
    const float x = cameraPos().x;
    step(30);
    EXPECT_GT(cameraPos().x, x) << "glides on";
    in.injectWheel(2);
    step(30);
    EXPECT_LT(camera->orthographicSize, 5);
    EXPECT_GE(camera->orthographicSize, moveable->minZoom);
}

TEST_F(ShowcaseScene, FadeCoversRecentresAndUncovers) {
    // Moves the camera away first; from its starting place the final check would pass even if the
    // fade never recentred it.
    moveable->CenterOnTarget({3, 4, 0});
    engine::Object* fade = e().find("FadeCanvas/Fade");
    press("BtnFade");
    step();
    EXPECT_TRUE(fade->activeSelf());
    step(70);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_EQ(cameraPos(), glm::vec3(0, 0, -10)) << "recentred while covered";
}

TEST_F(ShowcaseScene, ShakeMovesTheCameraAndBringsItBack) {
    press("BtnShake");
    step(5);
    EXPECT_NE(cameraPos(), glm::vec3(0, 0, -10));
    step(60);
    EXPECT_EQ(cameraPos(), glm::vec3(0, 0, -10));
}

TEST_F(ShowcaseScene, ColourCyclesTheBackgroundAndRemembersIt) {
    const engine::Color before = camera->backgroundColor;
    press("BtnColour");
    EXPECT_NE(camera->backgroundColor, before);
    // The default of -1 tells a missing key apart from a stored index.
    EXPECT_EQ(engine::Preferences::shared().getInt("camera_bg", -1), 1);
}

TEST_F(ShowcaseScene, BurstSpawnsSparklesThatPlayAndGo) {
    press("BtnBurst");
    step();
    EXPECT_EQ(count("Spawner(Clone)"), 1);
    // The limit of 200 frames lets a spawner that never ends fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 200 && count("Spawner(Clone)") > 0; ++i) step();
    EXPECT_EQ(count("Spawner(Clone)"), 0) << "gone after at most 8 x 0.25 s";
    int sparkles = 0;
    // Adds 1 for each match, active or not, so the zero expected later means the sparkles are
    // destroyed and not just hidden.
    e().forEachObject([&](engine::Object& o) { sparkles += o.name() == "Sparkle(Clone)"; });
    EXPECT_GT(sparkles, 0) << "the later ones still play";
    step(90);  // 1.2 s of animation for the last one
    sparkles = 0;
    e().forEachObject([&](engine::Object& o) { sparkles += o.name() == "Sparkle(Clone)"; });
    EXPECT_EQ(sparkles, 0) << "not pooled: destroyed at the end";
}

TEST_F(ShowcaseScene, PoolBurstTakesInstancesThatComeBackForReuse) {
    press("BtnPool");
    EXPECT_EQ(count("Sparkle(Clone)"), 6);
    step(90);  // 3 passes of 4 frames of 0.1 s
    EXPECT_EQ(count("Sparkle(Clone)"), 0);
    EXPECT_EQ(count("Sparkle(Clone)", false), 6) << "kept inactive by the pool";
    press("BtnPool");
    // Inactive objects are counted too, so one newly created instance would make this 7. It relies
    // on the wait above, after which all six are back in the pool.
    EXPECT_EQ(count("Sparkle(Clone)", false), 6) << "reused, none created";
}

TEST_F(ShowcaseScene, ShadeFadesUpAndTheEffectRemovesItself) {
    press("BtnShade");
    step(2);
    engine::Object* shade = nullptr;
    e().forEachObject([&](engine::Object& o) {
        if (o.name() == "Shade(Clone)") shade = &o;
    });
    ASSERT_NE(shade, nullptr);
    step(60);
    EXPECT_NEAR(shade->getComponent<engine::QuadRenderer>()->material().color.a, 0.85f, 1e-4);
    // The shade is destroyed during these frames, so the pointer must not be used afterwards; the
    // checks search by name instead.
    step(150);
    EXPECT_EQ(count("Shade(Clone)"), 0);
    EXPECT_EQ(count("FadeEffect(Clone)"), 0);
}

TEST_F(ShowcaseScene, AnimButtonSwitchesTheModelsClipThroughTheClickListener) {
    auto* anim = e().find("Model/Body")->getComponent<engine::Animation>();
    EXPECT_FALSE(anim->isPlaying());
    // Goes through real pointer events, unlike press(). No clip plays at first, so the first click
    // starts "Bounce" and the second moves on to "Wobble".
    clickAt("BtnAnim");
    EXPECT_TRUE(anim->isPlaying("Bounce"));
    clickAt("BtnAnim");
    EXPECT_TRUE(anim->isPlaying("Wobble"));
}

TEST_F(ShowcaseScene, SpinnerTurnsWithGameTime) {
    engine::Object* spinner = e().find("Spinner");
    const glm::quat before = spinner->transform().rotation();
    step(10);
    EXPECT_NE(spinner->transform().rotation(), before);
}

TEST_F(ShowcaseScene, CameraButtonSwitchesToZoomLevelsAndBack) {
    press("BtnCamera");
    EXPECT_FALSE(moveable->enabled());
    EXPECT_TRUE(zoom->enabled());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);  // 1 / 0.2
    step();
    EXPECT_EQ(status(), "zoom 0.20  x 0.00  y 0.00  size 5.00");
    press("BtnCamera");
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1 / 0.35f);
    // The two presses before this showed zoom levels 0.2 and 0.35, with sizes 5 and about 2.86;
    // the third leaves zoom mode and restores size 5.
    press("BtnCamera");
    EXPECT_TRUE(moveable->enabled());
    EXPECT_FALSE(zoom->enabled());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    auto* hub = camera->object().getComponent<TouchScreen>();
    // Both camera components take input from the one TouchScreen on this object, so a listener
    // left behind by the disabled one would show in these counts.
    EXPECT_EQ(hub->OnDragEvent.Count(), 1u) << "only the active camera takes drags";
    EXPECT_EQ(hub->OnTapEvent.Count(), 0u);
}

TEST_F(ShowcaseScene, FirstFrameShowsTheWorldTheBackgroundAndTheButtons) {
    engine::ImageData shot;
    ASSERT_TRUE(runtime->renderSystem().capture(shot, 1));
    ASSERT_EQ(shot.width, 540);
    auto at = [&](int x, int y) {  // y down
        // Four bytes a pixel, rows from the top: (270, 480) is pixel 480 * 540 + 270 = 259470, at
        // byte 1037880. Alpha is not read.
        const std::uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // The view's centre is the world's origin: the white cross of the world picture.
    const glm::ivec3 centre = at(270, 480);
    // The three channels add up to at most 765, so more than 600 means an average above 200 each,
    // close to white.
    EXPECT_GT(centre.x + centre.y + centre.z, 600);
    // Buttons: light panels near the bottom, above the banner's band.
    const engine::UIRect r = e().find("Canvas/Safe/Buttons/BtnFade")
                                 ->getComponent<engine::RectTransform>()
                                 ->screenRect();
    EXPECT_LT(r.max().y, 480.0f) << "in the lower half (y up)";
    // The rectangle has y up and the picture y down, so the row is flipped: a centre at y 200 is
    // read from row 760.
    const glm::ivec3 button =
        at(static_cast<int>(r.center().x), 960 - static_cast<int>(r.center().y));
    EXPECT_GT(button.x + button.y + button.z, 600);
}

}  // namespace

// ScreenEffects through the frame loop: the fade-out-in of a UI image with its mid-fade
// callback, the camera shake and its exact return to rest, and both with game time stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/reflect/named_call.h"
#include "engine/ui/image.h"
#include "src/effects/screen_effects.h"

namespace {

// Drives ScreenEffects one fixed step at a time and compares image alpha, camera position and
// callback counts with frame numbers worked out from the step length. The fixture builds a camera
// that carries the component and an inactive fade image in a staging scene, links them through
// reflected fields, then adopts both into the engine, so each of its tests starts at rest position
// (1, 2, -10) with alpha 0. A last test runs without the fixture and leaves both references unset.
constexpr double kDt = 1.0 / 16;

class ScreenEffectsTest : public testing::Test {
protected:
    ScreenEffectsTest() {
        e.setFixedStep(kDt);
        engine::Scene staging("s", &e, false);
        engine::Object& cam = staging.createObject("Main Camera");
        cam.transform().setPosition({1, 2, -10});
        fx = &cam.addComponent<ScreenEffects>();
        engine::Object& fade = staging.createObject("Fade");
        image = &fade.addComponent<engine::Image>();
        image->color = {0.1f, 0.2f, 0.3f, 0};
        fade.setActive(false);
        setField("fadeUI", engine::Ref<engine::Component>(image));
        setField("shakeCamera", engine::Ref<engine::Object>(&cam));
        camera = &e.adopt(staging.release(cam));
        e.adopt(staging.release(fade));
        // One step runs before the test body, so the first step a test makes is not the objects'
        // first frame.
        e.step();
    }
    void setField(const char* name, const engine::Value& v) {
        const engine::FieldDesc* f = ScreenEffects::staticClass().findField(name);
        // A failed assertion here leaves only this helper; the constructor carries on with the
        // field unset.
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->set(*fx, v));
    }
    bool fadeActive() const { return image->object().activeSelf(); }

    engine::Engine e;
    ScreenEffects* fx;
    engine::Image* image;
    engine::Object* camera;
};

TEST_F(ScreenEffectsTest, FadeCoversAndUncoversInAboutASecondWithTheCallbackOnceAtFullCover) {
    struct Frame {
        float alpha;
        bool active;
    };
    std::vector<Frame> frames;
    int calls = 0;
    size_t callFrame = 0;
    float alphaAtCall = -1;
    fx->StartFadeOutIn([&] {
        ++calls;
        // The callback runs inside e.step(), before that frame is pushed, so the size equals the
        // index the frame will get: 9 once entries 0 to 8 are in.
        callFrame = frames.size();  // the frame being stepped now
        alphaAtCall = image->color.a;
    });
    frames.push_back({image->color.a, fadeActive()});  // the call's own first step
    // The limit of 100 frames ends the loop if the image never deactivates, and the assertion
    // below then reports it.
    while (fadeActive() && frames.size() < 100) {
        e.step();
        frames.push_back({image->color.a, fadeActive()});
    }
    ASSERT_LT(frames.size(), 100u);
    EXPECT_EQ(calls, 1);
    // Cover: alpha 0, 1/8, ... 1 over half a second (9 writes at 1/16 s).
    for (size_t i = 0; i <= 8; ++i) EXPECT_FLOAT_EQ(frames[i].alpha, static_cast<float>(i) / 8);
    EXPECT_EQ(callFrame, 9u) << "the first frame after full cover";
    EXPECT_EQ(alphaAtCall, 1);
    EXPECT_EQ(frames[9].alpha, 1) << "that frame's uncovering step still writes 1";
    // Uncovering writes 1 at index 9 and loses 1/8 a frame, so index 10 holds 7/8 and index 17
    // holds 0. Indices 0 to 17 plus the deactivating frame make 19 entries.
    EXPECT_FLOAT_EQ(frames[10].alpha, 7.0f / 8);
    EXPECT_EQ(frames[17].alpha, 0);
    EXPECT_EQ(frames.size(), 19u) << "deactivated on the frame after the last write";
    EXPECT_FALSE(frames.back().active);
    EXPECT_TRUE(frames[17].active);
    EXPECT_EQ(image->color.r, 0.1f) << "only the alpha changes";
}

TEST_F(ScreenEffectsTest, FadeAndShakeStartFromButtonBindings) {
    ASSERT_TRUE(engine::invokeNamed(*fx, "StartFadeOutIn"));
    EXPECT_TRUE(fadeActive());
    ASSERT_TRUE(engine::invokeNamed(*fx, "StartCameraShake"));
    // 40 steps of 1/16 s are 2.5 s, longer than either effect lasts.
    for (int i = 0; i < 40; ++i) e.step();
    EXPECT_FALSE(fadeActive());
    EXPECT_EQ(camera->transform().position(), glm::vec3(1, 2, -10));
}

TEST_F(ScreenEffectsTest, ShakeStaysNearRestThenReturnsExactly) {
    e.setFixedStep(1.0 / 64);
    const glm::vec3 rest(1, 2, -10);
    fx->StartCameraShake();
    int shakeFrames = 0;
    float maxOffset = 0;
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        e.step();
        const glm::vec3 p = camera->transform().position();
        EXPECT_EQ(p.z, -10) << "depth never changes";
        maxOffset = std::max({maxOffset, std::abs(p.x - rest.x), std::abs(p.y - rest.y)});
        moved = moved || p != rest;
        // Keeps the number of the last step that left the camera off rest, not a count of such
        // steps, so a shake offset that happens to be zero does not shorten the result.
        if (p != rest) shakeFrames = i + 1;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(maxOffset, 0.1f + 1e-6f);
    // 32 shake frames (half a second), then the return within 0.1 s (7 frames of 1/64 s).
    EXPECT_GE(shakeFrames, 32);
    EXPECT_LE(shakeFrames, 32 + 7);
    EXPECT_EQ(camera->transform().position(), rest);
}

TEST_F(ScreenEffectsTest, StoppedGameTimeFreezesFadeAndShake) {
    fx->StartFadeOutIn();
    fx->StartCameraShake();
    for (int i = 0; i < 3; ++i) e.step();
    e.time().timeScale = 0;
    // The first stopped frame still writes with the time the last running frame added.
    e.step();
    const float a = image->color.a;
    const glm::vec3 p = camera->transform().position();
    // Both effects must be visibly under way here; otherwise the loop below would hold for effects
    // that had never started.
    ASSERT_GT(a, 0);
    ASSERT_NE(p, glm::vec3(1, 2, -10));
    for (int i = 0; i < 20; ++i) {
        e.step();
        ASSERT_EQ(image->color.a, a);
        ASSERT_EQ(camera->transform().position(), p);
    }
    e.time().timeScale = 1;
    for (int i = 0; i < 40; ++i) e.step();
    EXPECT_FALSE(fadeActive());
    EXPECT_EQ(camera->transform().position(), glm::vec3(1, 2, -10));
}

TEST(ScreenEffectsUnset, WithoutImageOrCameraTheCallbackStillRuns) {
    engine::Engine e;
    e.setFixedStep(kDt);
    auto& fx = e.createObject("Effects").addComponent<ScreenEffects>();
    int calls = 0;
    fx.StartFadeOutIn([&] { ++calls; });
    fx.StartCameraShake();
    for (int i = 0; i < 30; ++i) e.step();
    EXPECT_EQ(calls, 1);
}

}  // namespace

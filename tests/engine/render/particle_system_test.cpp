// Particle bursts: drawn around their object, finished effects remove their own object,
// looping ones keep going, and bad settings never crash.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "render_fixture.h"

namespace {

using namespace render_test;
using engine::Color;

// Short particle effects are run at 60 steps a second and judged by their particle count, bounds
// and pixels, and by whether their object still exists. Each test takes an effect with common
// settings and changes what it needs before the first step. Lifetimes and durations are picked so
// that a known number of steps falls before or after the end.
class ParticleSystemTest : public RenderFixture {
protected:
    engine::ParticleSystem& addEffect() {
        engine::Object& o = engine.createObject("Effect");
        auto& ps = o.addComponent<engine::ParticleSystem>();
        ps.emissionCount = 12;
        ps.lifetime = 0.5f;
        ps.duration = 0.2f;
        ps.speed = 0.2f;
        ps.startSize = 0.4f;
        ps.endSize = 0.4f;
        ps.startColor = ps.endColor = Color(1, 1, 0, 1);
        return ps;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }
};

TEST_F(ParticleSystemTest, BurstIsDrawnAroundTheObjectAndTheObjectGoesWhenItEnds) {
    auto& ps = addEffect();
    // The reference reads as null once the object is destroyed, so it can be checked safely after
    // the effect has ended, when ps no longer can.
    engine::Ref<engine::Object> effect(&ps.object());
    const auto img = frame();
    EXPECT_EQ(ps.aliveCount(), 12);
    EXPECT_TRUE(near(at(img, 0, 0), {255, 255, 0, 255}));
    // A particle travels at most 0.2 x 0.5 = 0.1 units and is 0.4 wide, so none gets this far.
    EXPECT_TRUE(near(at(img, 0.8f, 0.8f), kBlack));

    steps(22);  // 0.38 s: the particles still live
    EXPECT_NE(effect, nullptr);
    steps(10);  // 0.55 s: lifetime over, duration over
    EXPECT_EQ(effect, nullptr) << "a finished system destroys its own object";
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    auto& ps = addEffect();
    // Without speed the particles lie on top of each other, so the bounds of the system equal the
    // size of one particle.
    ps.speed = 0;
    ps.startColor = Color(1, 0, 0, 1);
    ps.endColor = Color(0, 0, 1, 1);
    ps.startSize = 0.2f;
    ps.endSize = 1.0f;
    ps.lifetime = 1.0f;
    engine.step();
    EXPECT_NEAR(ps.worldBounds().size().x, 0.2f + 0.8f / 60, 1e-3f);
    // The step before, these 29 and the one inside frame() make 31, hence the 31 / 60 below and a
    // colour slightly past the middle.
    steps(29);  // half its life
    const auto img = frame();
    EXPECT_TRUE(near(at(img, 0, 0), {125, 0, 130, 255}, 6));
    EXPECT_NEAR(ps.worldBounds().size().x, 0.2f + 0.8f * 31 / 60, 1e-3f);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    auto& ps = addEffect();
    ps.speed = 0;
    ps.gravity = 2;
    // Longer than the 31 steps, so the particles are still alive when measured.
    ps.lifetime = 2;
    steps(31);
    // 31 frames (0.517 s) of free fall: about g t^2 / 2 = 0.267 units.
    EXPECT_NEAR(ps.worldBounds().center().y, -0.267f, 0.015f);
}

TEST_F(ParticleSystemTest, LoopingSystemBurstsAgainAndKeepsItsObject) {
    auto& ps = addEffect();
    ps.loop = true;
    engine::Ref<engine::Object> effect(&ps.object());
    steps(120);  // 2 s: ten cycles
    EXPECT_NE(effect, nullptr);
    EXPECT_GT(ps.aliveCount(), 0);
    // A lifetime of 0.5 s over cycles of 0.2 s lets about three bursts overlap; four leaves a
    // margin.
    EXPECT_LE(ps.aliveCount(), 12 * 4) << "bursts overlap only for one lifetime";
}

TEST_F(ParticleSystemTest, OutOfRangeSettingsEmitNothingAndStillFinish) {
    struct Case {
        const char* what;
        int count;
        float lifetime, duration;
    } cases[] = {{"no particles", 0, 1, 0.1f},
                 {"negative count", -5, 1, 0.1f},
                 {"no lifetime", 10, 0, 0.1f},
                 {"negative duration", 10, 0.05f, -1}};
    for (const Case& c : cases) {
        auto& ps = addEffect();
        ps.emissionCount = c.count;
        ps.lifetime = c.lifetime;
        ps.duration = c.duration;
        engine::Ref<engine::Object> effect(&ps.object());
        // 20 steps are 0.33 s, past every duration but short of the 1 s lifetime in the first two
        // rows. Those finish in time only if the system does not wait for particles it never
        // emitted.
        steps(20);
        EXPECT_EQ(effect, nullptr) << c.what;
    }
}

TEST_F(ParticleSystemTest, TexturedParticlesUseTheirPictureTintedByTheMaterial) {
    auto& ps = addEffect();
    ps.speed = 0;
    ps.startColor = ps.endColor = Color(1, 1, 1, 1);
    ps.texture = solidTexture(4, 4, kGreen);
    ps.material().color = Color(0.5f, 0.5f, 0.5f, 1);
    // Texture and material colour multiply: green 255 x 0.5 gives about 128, and the other
    // channels stay 0.
    EXPECT_TRUE(near(at(frame(), 0, 0), {0, 128, 0, 255}));
}

}  // namespace

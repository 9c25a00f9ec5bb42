// FadeInOutEffect through the frame loop: the shade placed behind, the three phases with the
// default timings, the self-destruction 0.1 s after the fade down, the alphas in the wrong
// order, fade times of zero and stopped game time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/quad_renderer.h"
#include "src/effects/fade_in_out_effect.h"

namespace {

constexpr double kDt = 1.0 / 16;  // exact in binary: phase times land on frames

class FadeInOutEffectTest : public testing::Test {
protected:
    FadeInOutEffectTest() : templates("templates", &e, false) {
        e.setFixedStep(kDt);
        engine::Object& shadeTpl = templates.createObject("Shade");
        shadeTpl.addComponent<engine::QuadRenderer>().material().color = {0.2f, 0.3f, 0.4f, 1};
        tpl = &shadeTpl;
    }
    // An effect at (1, 2, 3) whose first frame is the next step.
    FadeInOutEffect& place(float fadeIn = 1, float idle = 1, float fadeOut = 1, float out = 0,
                           float in = 1) {
        engine::Scene staging("s", &e, false);
        engine::Object& o = staging.createObject("Effect");
        o.transform().setPosition({1, 2, 3});
        auto& f = o.addComponent<FadeInOutEffect>();
        f.fadeInSec = fadeIn;
        f.idleSec = idle;
        f.fadeOutSec = fadeOut;
        f.fadedOutAlpha = out;
        f.fadedInAlpha = in;
        f.templateShade = tpl;
        effectObj = &e.adopt(staging.release(o));
        effect = &f;
        return f;
    }
    float alpha() const { return shade->getComponent<engine::QuadRenderer>()->material().color.a; }
    // Steps until the effect's object is gone; returns the game time it went.
    double runToEnd(double limit = 10) {
        engine::Ref<engine::Object> ref(effectObj);
        while (ref != nullptr && e.time().time < limit) e.step();
        return e.time().time;
    }

    engine::Engine e;
    engine::Scene templates;
    engine::Object* tpl = nullptr;
    engine::Object* effectObj = nullptr;
    FadeInOutEffect* effect = nullptr;
    engine::Ref<engine::Object> shade;
};

TEST_F(FadeInOutEffectTest, DefaultsFadeUpHoldFadeDownThenEverythingGoes) {
    place();
    e.step();
    const double t0 = e.time().time;
    shade = effect->Shade();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->transform().position(), glm::vec3(1, 2, 3.01f)) << "just behind the effect";
    EXPECT_EQ(shade->parent(), nullptr);
    const engine::Color c = shade->getComponent<engine::QuadRenderer>()->material().color;
    EXPECT_EQ(c, engine::Color(0.2f, 0.3f, 0.4f, 0)) << "starts transparent, colour kept";

    struct Sample {
        double at;
        float alpha;
    };
    // (time since the first frame, alpha at the end of that frame)
    const Sample samples[] = {{0.5, 0.5f},          {1.0, 1},       {1.5, 1}, {2.0, 1},
                              {2.0625 + 0.5, 0.5f}, {2.0625 + 1, 0}};
    for (const Sample& s : samples) {
        while (e.time().time < t0 + s.at - 1e-9) e.step();
        SCOPED_TRACE(s.at);
        ASSERT_NE(shade, nullptr);
        EXPECT_NEAR(alpha(), s.alpha, 1e-6);
    }
    // The fade down reached 0; its loop ends on the next frame, which destroys the shade.
    e.step();
    EXPECT_EQ(shade, nullptr);
    const double shadeGone = e.time().time;
    const double effectGone = runToEnd();
    EXPECT_NEAR(effectGone - shadeGone, 0.1, kDt) << "the effect's own object 0.1 s later";
    EXPECT_NEAR(effectGone - t0, 3.2, 2 * kDt);
}

TEST_F(FadeInOutEffectTest, AlphasInTheWrongOrderAreReportedAndCollapseToTheHold) {
    engine::LogCapture log;
    place(1, 1, 1, 0.5f, 0.5f);
    EXPECT_EQ(log.count("fadedOutAlpha must be < fadedInAlpha"), 1);
    e.step();
    const double t0 = e.time().time;
    shade = effect->Shade();
    while (e.time().time < t0 + 0.9) {
        e.step();
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(alpha(), 0.5f);
    }
    const double gone = runToEnd();
    EXPECT_NEAR(gone - t0, 1.1, 2 * kDt);
    EXPECT_EQ(log.count("fadedOutAlpha must be < fadedInAlpha"), 1);
}

TEST_F(FadeInOutEffectTest, AFadeTimeOfZeroJumpsToTheTarget) {
    struct Case {
        float fadeIn, fadeOut;
        double lifetime;  // first frame to the effect's end, seconds
    };
    // One frame at each end of a zero-time fade: the write of the target and the check.
    for (const Case& k :
         {Case{0, 1, 2.2 + kDt}, Case{1, 0, 2.2 + kDt}, Case{0, 0, 1.1 + 2 * kDt}}) {
        SCOPED_TRACE(testing::Message() << k.fadeIn << " " << k.fadeOut);
        engine::LogCapture log;
        place(k.fadeIn, 1, k.fadeOut);
        EXPECT_TRUE(log.contains("It can't be 0")) << "validation reports it";
        e.step();
        const double t0 = e.time().time;
        shade = effect->Shade();
        if (k.fadeIn == 0) {
            EXPECT_EQ(alpha(), 1) << "opaque on the first frame";
        }
        float seen = 0;
        engine::Ref<engine::Object> ref(effectObj);
        while (ref != nullptr && e.time().time < t0 + 10) {
            if (shade != nullptr) {
                seen = alpha();
                ASSERT_FALSE(std::isnan(seen));
            }
            e.step();
        }
        EXPECT_EQ(seen, 0);
        EXPECT_NEAR(e.time().time - t0, k.lifetime, 1.5 * kDt);
    }
}

TEST_F(FadeInOutEffectTest, WithoutAShadeTemplateItStillHoldsAndGoes) {
    engine::LogCapture log;
    place().templateShade.reset();
    e.step();
    EXPECT_EQ(effect->Shade(), nullptr);
    const double t0 = e.time().time;
    EXPECT_NEAR(runToEnd() - t0, 1.1, 2 * kDt);
}

TEST_F(FadeInOutEffectTest, StoppedGameTimeHoldsTheAlphaWhileTheRoutineResumes) {
    place();
    e.step();
    shade = effect->Shade();
    for (int i = 0; i < 4; ++i) e.step();
    const float a = alpha();
    ASSERT_GT(a, 0);
    e.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) e.step();
    EXPECT_EQ(alpha(), a);
    e.time().timeScale = 1;
    e.step();
    EXPECT_GT(alpha(), a);
}

}  // namespace

// SafeArea: the rect keeps clear of the insets and of the banner's band, on any canvas
// scale, and follows new insets in the same frame.
#include <gtest/gtest.h>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/ui/safe_area.h"
#include "ui_test_support.h"

namespace {

using engine::ScreenInsets;
using engine::UIRect;

TEST(SafeAreaTest, CoversTheScreenLessInsetsAndBanner) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        ScreenInsets insets;
        bool ads, avoidBanner;
        UIRect expected;  // screen pixels, y up
    };
    // A 1080 x 1920 screen is 360 dp wide at 3 px per dp: its banner is 50 dp = 150 px.
    const Case cases[] = {
        {"no insets, no ads: the whole screen",
         {1080, 1920},
         {},
         false,
         true,
         {{0, 0}, {1080, 1920}}},
        {"a 100 px notch at the top",
         {1080, 1920},
         {0, 100, 0, 0},
         false,
         true,
         {{0, 0}, {1080, 1820}}},
        {"above the banner", {1080, 1920}, {0, 100, 0, 0}, true, true, {{0, 150}, {1080, 1670}}},
        {"a bottom inset higher than the banner wins",
         {1080, 1920},
         {10, 0, 20, 200},
         true,
         true,
         {{10, 200}, {1050, 1720}}},
        {"banner not avoided", {1080, 1920}, {}, true, false, {{0, 0}, {1080, 1920}}},
        {"landscape, half scale",
         {1920, 1080},
         {40, 0, 40, 0},
         true,
         true,
         {{40, 96}, {1840, 984}}},  // 1080 / 360 = 3 px per dp, 360 dp high: 32 dp
    };
    for (const Case& c : cases) {
        uitest::UIScene scene;
        if (c.ads) scene.engine.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>());
        scene.ui->setScreenSize(c.screen);
        scene.ui->setSafeAreaInsets(c.insets);
        scene.canvas->referenceResolution = {540, 960};  // half scale on the portrait screen
        engine::Object& o = scene.box("Safe", {0, 0}, {1, 1});
        auto& safe = o.addComponent<engine::SafeArea>();
        safe.avoidBanner = c.avoidBanner;
        scene.engine.step();
        const UIRect r = o.getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.5f) << c.what;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.5f) << c.what;
        EXPECT_NEAR(r.size.x, c.expected.size.x, 0.5f) << c.what;
        EXPECT_NEAR(r.size.y, c.expected.size.y, 0.5f) << c.what;
    }
}

TEST(SafeAreaTest, BannerSizeIsKnownBeforeAnyBannerExistsAndInsetsApplyInTheSameFrame) {
    uitest::UIScene scene;
    auto& ads = scene.engine.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>());
    scene.ui->setScreenSize({540, 960});
    engine::Object& o = scene.box("Safe", {0, 0}, {1, 1});
    o.addComponent<engine::SafeArea>();
    scene.engine.step();
    EXPECT_EQ(ads.bannerCount(), 0u);
    EXPECT_EQ(ads.bannerSize({540, 960}), glm::vec2(540, 75));  // 1.5 px per dp, 50 dp
    EXPECT_EQ(scene.ui->bannerRect(), (UIRect{{0, 0}, {540, 75}}));
    // The platform reports a notch: the rect moves before this frame is drawn.
    scene.ui->setSafeAreaInsets({0, 60, 0, 0});
    scene.ui->lateUpdate(scene.engine);
    EXPECT_EQ(o.getComponent<engine::RectTransform>()->screenRect(),
              (UIRect{{0, 75}, {540, 960 - 60 - 75}}));
    // Bad values from a platform count as no inset.
    scene.ui->setSafeAreaInsets({-5, std::nanf(""), 0, 0});
    EXPECT_EQ(scene.ui->safeAreaInsets(), (ScreenInsets{0, 0, 0, 0}));
}

}  // namespace

// The ads controller against the simulated SDK: the call sequence ("ads: ..." traces), the
// controller's own messages, the interstitial kept loaded, and one controller for the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "src/ads/admob_ads.h"
#include "tests/src/menu/menu_test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Builds every scene as one object carrying an AdMobAds.
class AdsScenes : public engine::SceneSource {
public:
    // Because every scene brings its own AdMobAds, each further load puts a second controller
    // beside the surviving one, which is the case the several-loads test needs.
    std::unique_ptr<engine::Scene> build(engine::Engine& e, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, &e, false);
        scene->createObject("Ads").addComponent<AdMobAds>();
        return scene;
    }
};

class AdMobAdsTest : public testing::Test, protected menutest::EngineWithSettings {
protected:
    // The engine owns both subsystems; `input` and `sdk` are borrowed pointers, valid as long as
    // `e` lives.
    AdMobAdsTest() {
        input = &e.addSubsystem(std::make_unique<engine::Input>());
        sdk = &e.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>(0.5));
        e.setSceneSource(std::make_unique<AdsScenes>());
    }
    // The lines of `log` that the controller and the SDK wrote, in order.
    static Lines adLines(const engine::LogCapture& log) {
        // Keeps Info lines that start with "ads: " (the SDK's traces) or mention "AdMob" (the
        // controller's messages). Dropping the rest lets the tests compare whole sequences
        // exactly.
        Lines out;
        for (const std::string& t : log.texts(engine::LogLevel::Info))
            if (t.starts_with("ads: ") || t.find("AdMob") != std::string::npos) out.push_back(t);
        return out;
    }
    // Press and release each get a step of their own, so the engine sees the button down in one
    // frame and up in the next.
    void tap() {
        input->injectMouseButton(0, true, {10, 10});
        e.step();
        input->injectMouseButton(0, false, {10, 10});
        e.step();
    }
    // Counts components over all live objects instead of asking Instance(), which could not reveal
    // a duplicate.
    size_t controllers() {
        size_t n = 0;
        e.forEachObject([&](engine::Object& o) { n += o.getComponents<AdMobAds>().size(); });
        return n;
    }

    engine::Input* input = nullptr;
    engine::SimulatedAdsSdk* sdk = nullptr;
};

TEST_F(AdMobAdsTest, InitialisesOnceThenLoadsAnInterstitialAndABottomBanner) {
    // Opened before the load, so that the initialise line is part of the sequence.
    engine::LogCapture log;
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    // All three are called before initialisation completes. They must leave no line in either list
    // below, neither now nor once the SDK is ready.
    AdMobAds::ShowInterstitial();
    AdMobAds::ShowBanner();
    AdMobAds::HideBanner();
    run(0.1);
    EXPECT_EQ(adLines(log), Lines{"ads: initialise"}) << "the entry points wait for the SDK";
    run(1.0);
    // Both adverts are requested before either has loaded. Interstitials and banners draw on one
    // run of ids, here 1 and 2, so the next advert created gets 3.
    EXPECT_EQ(adLines(log), (Lines{"ads: initialise", "ads: initialisation complete",
                                   "AdMob initialized", "Preloading AdMob Interstitial",
                                   "ads: create interstitial 1 for android-interstitial",
                                   "ads: subscribe to interstitial 1 closed",
                                   "ads: build ad request", "ads: load interstitial 1",
                                   "ads: create banner 2 for android-banner (smart banner, bottom)",
                                   "ads: build ad request", "ads: load banner 2",
                                   "ads: interstitial 1 loaded", "ads: banner 2 loaded"}));
    EXPECT_TRUE(sdk->isBannerOnScreen(AdMobAds::Instance()->Banner()));
}

TEST_F(AdMobAdsTest, IPhoneUsesTheIosAdUnits) {
    // Set before the scene is loaded, so that the controller finds the platform in place when it
    // creates its adverts.
    engine::app::setPlatform(engine::RuntimePlatform::IPhone);
    engine::LogCapture log;
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(0.6);
    EXPECT_TRUE(log.contains("ads: create interstitial 1 for ios-interstitial"));
    EXPECT_TRUE(log.contains("ads: create banner 2 for ios-banner"));
}

TEST_F(AdMobAdsTest, InterstitialIsShownOnceLoadedAndReplacedAfterItCloses) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(0.6);  // initialised; the interstitial still loading
    engine::LogCapture loading;
    AdMobAds::ShowInterstitial();
    // Asking too early only logs the refusal: nothing is shown, and no second interstitial is
    // requested.
    EXPECT_EQ(adLines(loading), (Lines{"ads: is interstitial 1 loaded: false",
                                       "AdMob Interstitial hasn't yet been loaded, won't show"}));
    // Together with the first 0.6 this takes the run past the end of loading, so the next request
    // finds the interstitial ready.
    run(0.6);
    // A fresh capture, so the loading lines stay out of the sequence compared below.
    engine::LogCapture log;
    AdMobAds::ShowInterstitial();
    e.step();
    // The tap is what closes the simulated interstitial, and the closing sets off the replacement.
    tap();
    // The closed interstitial is destroyed before its successor is created. The successor is
    // number 3 because the banner already has 2.
    EXPECT_EQ(adLines(log), (Lines{"ads: is interstitial 1 loaded: true",
                                   "Showing AdMob Interstitial", "ads: show interstitial 1",
                                   "ads: interstitial 1 closed", "AdMob Interstitial OnAdClosed",
                                   "ads: destroy interstitial 1", "Preloading AdMob Interstitial",
                                   "ads: create interstitial 3 for android-interstitial",
                                   "ads: subscribe to interstitial 3 closed",
                                   "ads: build ad request", "ads: load interstitial 3"}));
    EXPECT_EQ(sdk->interstitialCount(), 1u) << "the closed one is released";
    EXPECT_EQ(AdMobAds::Instance()->Interstitial().id, 3u);
}

TEST_F(AdMobAdsTest, BannerShowAndHideAreLogged) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(1.2);
    // Starts after both adverts have loaded, leaving only the lines of the two calls.
    engine::LogCapture log;
    AdMobAds::HideBanner();
    EXPECT_FALSE(sdk->isBannerOnScreen(AdMobAds::Instance()->Banner()));
    AdMobAds::ShowBanner();
    EXPECT_TRUE(sdk->isBannerOnScreen(AdMobAds::Instance()->Banner()));
    // Hiding keeps the banner alive: the same banner 2 comes back without a new create or load.
    EXPECT_EQ(adLines(log), (Lines{"Hiding AdMob banner", "ads: hide banner 2",
                                   "Showing AdMob banner", "ads: show banner 2"}));
}

TEST_F(AdMobAdsTest, OneControllerBannerAndInterstitialAfterSeveralSceneLoads) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    // Remembered to show that the first controller itself survives the loads, and not merely that
    // some single one exists at the end.
    AdMobAds* first = AdMobAds::Instance();
    run(1.2);
    // Running 1.2 after each load gives a surplus controller time to initialise and load adverts,
    // which the SDK's counts would then show.
    for (const char* scene : {"GameRotateTiles", "Menu", "GameSwapTiles"}) {
        ASSERT_TRUE(e.loadSceneNow(scene));
        run(1.2);
    }
    EXPECT_EQ(controllers(), 1u);
    EXPECT_EQ(AdMobAds::Instance(), first);
    EXPECT_EQ(sdk->bannerCount(), 1u);
    EXPECT_EQ(sdk->interstitialCount(), 1u);
}

TEST_F(AdMobAdsTest, DestroyingTheControllerReleasesItsAdvertsAndANewOneTakesOver) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(1.2);
    engine::LogCapture log;
    e.destroy(AdMobAds::Instance()->object());
    // The destroy is followed by a step before the checks, so that the controller's teardown has
    // run.
    e.step();
    EXPECT_EQ(AdMobAds::Instance(), nullptr);
    // The capture opened after loading, so releasing the two adverts, interstitial first, is all
    // it holds.
    EXPECT_EQ(adLines(log), (Lines{"ads: destroy interstitial 1", "ads: destroy banner 2"}));
    EXPECT_EQ(sdk->bannerCount() + sdk->interstitialCount(), 0u);
    AdMobAds::ShowInterstitial();  // no controller: nothing, silently

    // Added straight to the engine, without a scene load: a new controller can take over once the
    // old one is gone.
    e.createObject("Ads again").addComponent<AdMobAds>();
    run(1.2);
    // The first controller initialised before this capture opened, so the one line counted belongs
    // to the second.
    EXPECT_EQ(log.count("ads: initialise"), 1) << "the new controller initialises again";
    EXPECT_EQ(sdk->bannerCount(), 1u);
    EXPECT_EQ(sdk->interstitialCount(), 1u);
}

TEST_F(AdMobAdsTest, WithoutAnSdkTheEntryPointsStayCallable) {
    // A separate engine with no ads subsystem, unlike the fixture's `e`, which has the simulated
    // SDK.
    engine::Engine bare;
    bare.createObject("Ads").addComponent<AdMobAds>();
    // Both steps come before the capture, so whatever starting up without an SDK logs is not
    // judged, only the three calls.
    bare.step();
    bare.step();
    engine::LogCapture log;
    AdMobAds::ShowInterstitial();
    AdMobAds::ShowBanner();
    AdMobAds::HideBanner();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

/*
 * Keeps one interstitial and one bottom banner going through the engine's AdsSdk, on behalf of the
 * component held in `instance`. start initialises the SDK, and its callback looks up the
 * platform's ad units and creates both adverts. An interstitial that closes is destroyed and the
 * next one is preloaded at once. The show and hide calls go through `instance` and do nothing
 * while the component, the SDK or the advert's handle is absent.
 */
#include "src/ads/admob_ads.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/framework/run_instance.h"
#include "src/menu/build_settings.h"

engine::Ref<AdMobAds> AdMobAds::instance;

ENGINE_DEFINE_COMPONENT(AdMobAds)
void AdMobAds::describe(engine::ClassBuilder<AdMobAds>& c) {
    c.custom(
         "adMobInterstitial", engine::ValueKind::OtherInt,
         [](const AdMobAds& a) { return engine::Value(std::int64_t{a.adMobInterstitial.id}); },
         nullptr)
        .isPrivate();
    c.custom(
         "bannerAd", engine::ValueKind::OtherInt,
         [](const AdMobAds& a) { return engine::Value(std::int64_t{a.bannerAd.id}); }, nullptr)
        .isPrivate();
    c.field("adMobInterstitialID", &AdMobAds::adMobInterstitialID).isPrivate();
}

engine::AdsSdk* AdMobAds::Sdk() const {
    engine::Engine* e = engine();
    return e ? e->subsystem<engine::AdsSdk>() : nullptr;
}

void AdMobAds::awake() {
    KeepFirstInstanceForRun(instance, *this);
}

void AdMobAds::start() {
    // A component that is not the kept instance stops here, so it never initialises the SDK or
    // creates adverts of its own.
    if (instance.get() != this) return;
    engine::AdsSdk* sdk = Sdk();
    if (!sdk) return;  // a platform without the SDK: the entry points stay callable
    // The callback may run after this call has returned, so it holds a Ref and checks it instead
    // of capturing a bare `this`.
    sdk->initialise([self = engine::Ref<AdMobAds>(this)] {
        if (AdMobAds* a = self.get()) a->OnInitDone();
    });
}

void AdMobAds::OnInitDone() {
    engine::log::info("AdMob initialized");
    const BuildSettings::AdUnits& units =
        BuildSettings::Get(engine()).AdUnitsFor(engine::app::platform());
    // Without an identifier (a broken settings file, reported there) that advert is skipped.
    if (!units.interstitial.empty()) InitInterstitial(units.interstitial);
    if (!units.banner.empty()) CreateBanner(units.banner);
}

// The identifier is stored because every later preload, after an advert closes, uses it again.
void AdMobAds::InitInterstitial(const std::string& id) {
    adMobInterstitialID = id;
    PreloadInterstitial();
}

void AdMobAds::CreateBanner(const std::string& id) {
    engine::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    bannerAd = sdk->createBanner(id, engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    const engine::AdRequest request = sdk->buildAdRequest();
    sdk->loadBanner(bannerAd, request);
}

// Overwrites the stored handle, so the previous interstitial must already have been destroyed, as
// HandleOnAdClosed does. The closed handler is subscribed before loading starts, and each new
// interstitial needs its own subscription.
void AdMobAds::PreloadInterstitial() {
    engine::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    engine::log::info("Preloading AdMob Interstitial");
    adMobInterstitial = sdk->createInterstitial(adMobInterstitialID);
    sdk->subscribeInterstitialClosed(adMobInterstitial, [self = engine::Ref<AdMobAds>(this)] {
        if (AdMobAds* a = self.get()) a->HandleOnAdClosed();
    });
    const engine::AdRequest request = sdk->buildAdRequest();
    sdk->loadInterstitial(adMobInterstitial, request);
}

// A closed interstitial is not shown again: its handle is destroyed and cleared, then a fresh one
// starts loading for the next ShowInterstitial.
void AdMobAds::HandleOnAdClosed() {
    engine::log::info("AdMob Interstitial OnAdClosed");
    engine::AdsSdk* sdk = Sdk();
    if (adMobInterstitial) {
        if (sdk) sdk->destroyInterstitial(adMobInterstitial);
        adMobInterstitial = {};
    }
    PreloadInterstitial();
}

// Only the kept instance cleans up, so destroying another component leaves the live adverts and
// `instance` alone. The handles are cleared even when the SDK is already gone.
void AdMobAds::onDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    engine::AdsSdk* sdk = Sdk();
    if (adMobInterstitial) {
        if (sdk) sdk->destroyInterstitial(adMobInterstitial);
        adMobInterstitial = {};
    }
    if (bannerAd) {
        if (sdk) sdk->destroyBanner(bannerAd);
        bannerAd = {};
    }
}

// An interstitial still loading is skipped, not queued: the caller gets no advert this time and
// has to call again later.
void AdMobAds::ShowInterstitial() {
    AdMobAds* ads = instance.get();
    if (!ads || !ads->adMobInterstitial) return;
    engine::AdsSdk* sdk = ads->Sdk();
    if (!sdk) return;
    if (!sdk->isInterstitialLoaded(ads->adMobInterstitial)) {
        engine::log::info("AdMob Interstitial hasn't yet been loaded, won't show");
        return;
    }
    engine::log::info("Showing AdMob Interstitial");
    sdk->showInterstitial(ads->adMobInterstitial);
}

void AdMobAds::ShowBanner() {
    AdMobAds* ads = instance.get();
    engine::AdsSdk* sdk = ads ? ads->Sdk() : nullptr;
    if (!sdk || !ads->bannerAd) return;
    engine::log::info("Showing AdMob banner");
    sdk->showBanner(ads->bannerAd);
}

// Hiding keeps the banner and its handle, so ShowBanner can bring the same one back; onDestroy is
// what destroys it.
void AdMobAds::HideBanner() {
    AdMobAds* ads = instance.get();
    engine::AdsSdk* sdk = ads ? ads->Sdk() : nullptr;
    if (!sdk || !ads->bannerAd) return;
    engine::log::info("Hiding AdMob banner");
    sdk->hideBanner(ads->bannerAd);
}

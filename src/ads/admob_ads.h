#pragma once
// AdMobAds: the ads controller. It initialises the platform's mobile ads SDK once per run
// (engine::AdsSdk, found as an engine subsystem; the simulated SDK on desktops), puts a
// smart banner at the bottom of the screen, and keeps one interstitial loaded, making and
// loading a fresh one each time the player closes the last. The ad unit identifiers of the
// build's platform come from the build settings.
//
// One controller lives for the whole run: the first keeps its object across scene loads,
// later ones destroy their own object at creation. ShowInterstitial, ShowBanner and
// HideBanner are the entry points for any scene; before the SDK has finished initialising,
// or without an SDK, they do nothing.
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

class AdMobAds : public engine::Component {
    ENGINE_COMPONENT(AdMobAds, engine::Component)
public:
    static void ShowInterstitial();
    static void ShowBanner();
    static void HideBanner();

    // The live controller, or nullptr.
    static AdMobAds* Instance() { return instance.get(); }
    engine::InterstitialHandle Interstitial() const { return adMobInterstitial; }
    engine::BannerHandle Banner() const { return bannerAd; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::AdsSdk* Sdk() const;
    void OnInitDone();
    void InitInterstitial(const std::string& id);
    void PreloadInterstitial();
    void CreateBanner(const std::string& id);
    void HandleOnAdClosed();

    static engine::Ref<AdMobAds> instance;
    engine::InterstitialHandle adMobInterstitial;
    engine::BannerHandle bannerAd;
    std::string adMobInterstitialID;
};

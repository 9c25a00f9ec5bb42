#pragma once
// AdsSdk: the mobile ads SDK as the game uses it, one call per operation the game relies on.
// A phone build puts the vendor's SDK behind it; SimulatedAdsSdk serves desktops and tests.
// An implementation lives in the engine as a subsystem, so a component finds it with
// engine()->subsystem<engine::AdsSdk>().
//
// Callbacks (initialisation completion, an interstitial's closed event) run on the main
// thread, from the frame loop, never inside the call that asked for them.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// An ad request: the game sends no targeting and no extras, so it carries nothing.
struct AdRequest {};

// Banner size: full screen width, height chosen by the SDK for the screen.
enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

// Names a banner or an interstitial made by one SDK; 0 is none. Ids are never reused, so a
// handle kept after its advert was destroyed names nothing.
struct BannerHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(BannerHandle, BannerHandle) = default;
};
struct InterstitialHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(InterstitialHandle, InterstitialHandle) = default;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // Initialise: `onComplete` runs once initialisation has finished.
    virtual void initialise(std::function<void()> onComplete) = 0;
    // Build an ad request.
    virtual AdRequest buildAdRequest() = 0;

    // Create a banner for the ad unit, of `size` at `position`.
    virtual BannerHandle createBanner(const std::string& adUnitId, AdSize size,
                                      AdPosition position) = 0;
    // Load a banner: loading starts; the banner becomes visible once loaded (unless hidden).
    virtual void loadBanner(BannerHandle banner, const AdRequest& request) = 0;
    virtual void showBanner(BannerHandle banner) = 0;
    virtual void hideBanner(BannerHandle banner) = 0;
    virtual void destroyBanner(BannerHandle banner) = 0;
    // The size of the smart banner on a screen of `windowPixels` (the window's drawable
    // pixels, as Input and the render output count them): the full width and the height the
    // SDK picks for that screen. Known before any banner is
    // created or loaded (it depends on the screen only), so a scene can keep the band at the
    // bottom free from its first frame and nothing moves when the banner arrives.
    virtual glm::vec2 bannerSize(glm::vec2 windowPixels) const = 0;

    // Create an interstitial for the ad unit.
    virtual InterstitialHandle createInterstitial(const std::string& adUnitId) = 0;
    // Subscribe to its closed event: `onClosed` runs after the player has closed the shown
    // advert.
    virtual void subscribeInterstitialClosed(InterstitialHandle interstitial,
                                             std::function<void()> onClosed) = 0;
    // Load an interstitial: loading starts.
    virtual void loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) = 0;
    // True once it can be shown.
    virtual bool isInterstitialLoaded(InterstitialHandle interstitial) = 0;
    // Full-screen display of a loaded interstitial.
    virtual void showInterstitial(InterstitialHandle interstitial) = 0;
    virtual void destroyInterstitial(InterstitialHandle interstitial) = 0;
};

}  // namespace engine

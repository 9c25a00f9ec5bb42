#pragma once
// SimulatedAdsSdk: the ads SDK of desktops and tests. It serves no adverts; it behaves like
// the real SDK where the game can tell:
//   - initialise() completes, and loadBanner() / loadInterstitial() finish, after a delay
//     of real time (0.5 s unless set), measured on the engine's realtimeSinceStartup and
//     delivered from the frame loop (lateUpdate);
//   - a loaded banner that is not hidden is drawn as a grey bar across the bottom of the
//     screen labelled "Advertisement (simulated)", in the smart banner's height;
//   - a shown interstitial covers the screen until a tap (primary mouse button or a touch
//     going down, from a frame after it was shown) closes it, which raises its closed
//     event; an interstitial is spent once shown, as with the real SDK. While it is shown it
//     takes every new press (Input::setOverlayTakesPresses): the closing tap, its moves and
//     its release never reach the game.
// Every call and every completion is traced at information level ("ads: ..."); calls with a
// handle this SDK does not know are errors and change nothing.
//
// Wiring: add it as a subsystem (after Input) and register it with RenderSystem::addOverlay.
// Text needs a TrueType font (setFont); without one the placeholders are drawn without it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ads/ads_sdk.h"
#include "engine/core/subsystem.h"
#include "engine/render/overlay.h"
#include "engine/render/render_device.h"
#include "engine/ui/font.h"

namespace engine {

class SimulatedAdsSdk : public AdsSdk, public Subsystem, public OverlayLayer {
public:
    static constexpr int kOverlayOrder = 1000;  // above every UI canvas

    explicit SimulatedAdsSdk(double delaySeconds = 0.5);

    // Real seconds from a call to its completion; negative counts as 0.
    void setDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
    double delay() const { return delay_; }
    // The font of the labels, shared with whoever else draws with it (the UI's); nullptr for
    // none.
    void setFont(std::shared_ptr<const Font> font);

    // --- AdsSdk ---
    void initialise(std::function<void()> onComplete) override;
    AdRequest buildAdRequest() override;
    BannerHandle createBanner(const std::string& adUnitId, AdSize size,
                              AdPosition position) override;
    void loadBanner(BannerHandle banner, const AdRequest& request) override;
    void showBanner(BannerHandle banner) override;
    void hideBanner(BannerHandle banner) override;
    void destroyBanner(BannerHandle banner) override;
    // The height bannerRect() gives (32, 50 or 90 dp).
    glm::vec2 bannerSize(glm::vec2 windowPixels) const override;
    InterstitialHandle createInterstitial(const std::string& adUnitId) override;
    void subscribeInterstitialClosed(InterstitialHandle interstitial,
                                     std::function<void()> onClosed) override;
    void loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) override;
    bool isInterstitialLoaded(InterstitialHandle interstitial) override;
    void showInterstitial(InterstitialHandle interstitial) override;
    void destroyInterstitial(InterstitialHandle interstitial) override;

    // --- state, for tests and the state dump (not traced) ---
    bool isInitialised() const { return initialised_; }
    size_t bannerCount() const { return banners_.size(); }
    size_t interstitialCount() const { return interstitials_.size(); }
    bool isBannerLoaded(BannerHandle banner) const;
    // Loaded and not hidden: drawn at the bottom of the screen.
    bool isBannerOnScreen(BannerHandle banner) const;
    // The interstitial covering the screen; none when nothing is shown.
    InterstitialHandle shownInterstitial() const { return InterstitialHandle{shown_}; }

    // Where a smart banner goes on an output of `outputSize` drawable pixels, of which
    // `pixelScale` stand for one window pixel: full width, at the bottom, 32, 50 or 90
    // density-independent pixels high for screens up to 400, up to 720 and above 720 of
    // them, one density-independent pixel being 1/360 of the window's shorter side (at
    // least 1 window pixel).
    static PixelRect bannerRect(glm::ivec2 outputSize, float pixelScale);

    // --- Subsystem and OverlayLayer ---
    void lateUpdate(Engine& engine) override;
    // The earliest pending initialisation or load is due then.
    double secondsUntilDue(const Engine& engine) const override;
    int overlayOrder() const override { return kOverlayOrder; }
    void hashOverlay(Engine& engine, std::uint64_t& hash) override;
    void drawOverlay(Engine& engine, RenderDevice& device) override;

private:
    struct Banner {
        std::uint32_t id;
        std::string adUnitId;
        bool loaded = false;
        bool hidden = false;
    };
    struct Interstitial {
        std::uint32_t id;
        std::string adUnitId;
        bool loaded = false;
        std::vector<std::function<void()>> onClosed;
    };
    enum class Job { Initialise, LoadBanner, LoadInterstitial };
    struct Pending {
        Job job;
        std::uint32_t id;  // banner or interstitial
        double due;        // realtimeSinceStartup
        std::function<void()> onComplete;
    };
    // A line of text rendered once per device and size.
    struct Label {
        std::string text;
        int pixelSize = 0;
        std::uint64_t deviceSerial = 0;
        std::unique_ptr<DeviceFont> font;
        std::unique_ptr<DeviceTexture> texture;
    };

    static Label label(std::string text) {
        Label l;
        l.text = std::move(text);
        return l;
    }
    // The advert a call names; nullptr, logged as "ads: <verb> <advert><tail>: no such ...",
    // when there is none.
    Banner* banner(BannerHandle h, const char* verb, const char* tail = "");
    Interstitial* interstitial(InterstitialHandle h, const char* verb, const char* tail = "");
    const Banner* findBanner(BannerHandle h) const;
    void deliver(Pending& p);
    void closeShown();
    void drawLabel(RenderDevice& device, Label& label, int pixelSize, glm::vec2 centre,
                   Color color);

    double delay_;
    double now_ = 0;           // realtimeSinceStartup at the last lateUpdate
    std::uint64_t frame_ = 0;  // frameCount at the last lateUpdate
    bool initialised_ = false;
    std::uint32_t nextId_ = 1;
    std::vector<Banner> banners_;
    std::vector<Interstitial> interstitials_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;      // kept for its capacity
    std::uint32_t shown_ = 0;       // id of the interstitial on screen
    std::uint64_t shownFrame_ = 0;  // frame in which it was shown

    std::shared_ptr<const Font> font_;  // read by the device fonts below, which go first
    bool fontFailed_ = false;
    Label bannerLabel_ = label("Advertisement (simulated)");
    Label titleLabel_ = label("Advertisement (simulated)");
    Label hintLabel_ = label("Tap to close");
};

}  // namespace engine

#include "engine/ads/simulated_ads_sdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/frame_hash.h"

namespace engine {
namespace {

constexpr Color kBannerColor{0.55f, 0.55f, 0.55f, 1};
constexpr Color kBannerText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kInterstitialColor{0.12f, 0.12f, 0.14f, 1};
constexpr Color kInterstitialText{0.9f, 0.9f, 0.9f, 1};

std::string bannerName(std::uint32_t id) {
    return "banner " + std::to_string(id);
}
std::string interstitialName(std::uint32_t id) {
    return "interstitial " + std::to_string(id);
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(double delaySeconds) {
    // delay_ has no initialiser of its own, so it gets its first value here. setDelay turns a
    // negative or NaN delay into 0.
    setDelay(delaySeconds);
}

void SimulatedAdsSdk::setFont(std::shared_ptr<const Font> font) {
    // The device fonts read the bytes owned by font_, so every label lets go of its texture and
    // device font before font_ is replaced. The label text stays, and drawLabel builds the rest
    // again on the next draw.
    for (Label* l : {&bannerLabel_, &titleLabel_, &hintLabel_}) {
        l->texture.reset();
        l->font.reset();
        l->pixelSize = 0;
    }
    font_ = std::move(font);
    // A font that could not be opened says nothing about the new one, so text gets another try.
    fontFailed_ = false;
}

// --------------------------------------------------------------------------- the SDK calls

void SimulatedAdsSdk::initialise(std::function<void()> onComplete) {
    log::info("ads: initialise");
    // now_ is the time of the last lateUpdate, so the delay counts from there. With now_ at 10.0
    // and a delay of 0.5 the entry is due at 10.5. Even a delay of 0 never completes inside the
    // call, only in a later pass of lateUpdate. The id is 0 because no advert is involved.
    pending_.push_back({Job::Initialise, 0, now_ + delay_, std::move(onComplete)});
}

AdRequest SimulatedAdsSdk::buildAdRequest() {
    log::info("ads: build ad request");
    return AdRequest{};
}

BannerHandle SimulatedAdsSdk::createBanner(const std::string& adUnitId, AdSize, AdPosition) {
    const std::uint32_t id = nextId_++;
    log::info("ads: create " + bannerName(id) + " for " + adUnitId + " (smart banner, bottom)");
    // Starts neither loaded nor hidden, so the banner appears as soon as its load is delivered,
    // without a call to showBanner.
    banners_.push_back({id, adUnitId, false, false});
    return BannerHandle{id};
}

void SimulatedAdsSdk::loadBanner(BannerHandle h, const AdRequest&) {
    if (!banner(h, "load")) return;
    log::info("ads: load " + bannerName(h.id));
    // Each call queues an entry of its own, and the banner is named by id, not by pointer: it may
    // be destroyed, or moved within banners_, before the entry is due.
    pending_.push_back({Job::LoadBanner, h.id, now_ + delay_, nullptr});
}

void SimulatedAdsSdk::showBanner(BannerHandle h) {
    Banner* b = banner(h, "show");
    if (!b) return;
    log::info("ads: show " + bannerName(h.id));
    b->hidden = false;
}

void SimulatedAdsSdk::hideBanner(BannerHandle h) {
    Banner* b = banner(h, "hide");
    if (!b) return;
    log::info("ads: hide " + bannerName(h.id));
    b->hidden = true;
}

void SimulatedAdsSdk::destroyBanner(BannerHandle h) {
    if (!banner(h, "destroy")) return;
    log::info("ads: destroy " + bannerName(h.id));
    // Loads still queued for this id stay in pending_. Ids count upwards, so deliver finds no
    // banner for them and does nothing.
    std::erase_if(banners_, [&](const Banner& b) { return b.id == h.id; });
}

glm::vec2 SimulatedAdsSdk::bannerSize(glm::vec2 windowPixels) const {
    // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
    if (!(windowPixels.x > 0) || !(windowPixels.y > 0)) return {0, 0};
    // A pixel scale of 1 makes output pixels and window pixels the same, so the result is in the
    // window pixels the caller passed in.
    const PixelRect r = bannerRect(glm::ivec2(glm::round(windowPixels)), 1.0f);
    return {r.w, r.h};
}

InterstitialHandle SimulatedAdsSdk::createInterstitial(const std::string& adUnitId) {
    const std::uint32_t id = nextId_++;
    log::info("ads: create " + interstitialName(id) + " for " + adUnitId);
    interstitials_.push_back({id, adUnitId, false, {}});
    return InterstitialHandle{id};
}

void SimulatedAdsSdk::subscribeInterstitialClosed(InterstitialHandle h,
                                                  std::function<void()> onClosed) {
    Interstitial* i = interstitial(h, "subscribe to", " closed");
    if (!i) return;
    log::info("ads: subscribe to " + interstitialName(h.id) + " closed");
    // An empty function is dropped here because closeShown calls each stored handler without
    // testing it.
    if (onClosed) i->onClosed.push_back(std::move(onClosed));
}

void SimulatedAdsSdk::loadInterstitial(InterstitialHandle h, const AdRequest&) {
    if (!interstitial(h, "load")) return;
    log::info("ads: load " + interstitialName(h.id));
    pending_.push_back({Job::LoadInterstitial, h.id, now_ + delay_, nullptr});
}

bool SimulatedAdsSdk::isInterstitialLoaded(InterstitialHandle h) {
    Interstitial* i = interstitial(h, "is", " loaded");
    if (!i) return false;
    log::info("ads: is " + interstitialName(h.id) + " loaded: " + (i->loaded ? "true" : "false"));
    return i->loaded;
}

void SimulatedAdsSdk::showInterstitial(InterstitialHandle h) {
    Interstitial* i = interstitial(h, "show");
    if (!i) return;
    // Two refusals share this branch. An advert that is loaded but finds another on screen keeps
    // its loaded flag and can be shown later without a new load.
    if (!i->loaded || shown_ != 0) {
        log::info(
            "ads: show " + interstitialName(h.id) + ": " +
            (i->loaded ? interstitialName(shown_) + " is on screen" : std::string("not loaded")) +
            ", nothing shown");
        return;
    }
    log::info("ads: show " + interstitialName(h.id));
    i->loaded = false;  // an interstitial is shown once
    shown_ = h.id;
    // frame_ still holds the count of the previous lateUpdate when the game calls this during its
    // update. If that was 41, shownFrame_ becomes 42 and the first frame whose tap can close the
    // advert is 43.
    shownFrame_ = frame_ + 1;  // the frame now running: its own tap does not close it
}

void SimulatedAdsSdk::destroyInterstitial(InterstitialHandle h) {
    if (!interstitial(h, "destroy")) return;
    log::info("ads: destroy " + interstitialName(h.id));
    // Uncovers the screen without running the closed handlers; those run only from closeShown.
    if (shown_ == h.id) shown_ = 0;
    std::erase_if(interstitials_, [&](const Interstitial& i) { return i.id == h.id; });
}

SimulatedAdsSdk::Banner* SimulatedAdsSdk::banner(BannerHandle h, const char* verb,
                                                 const char* tail) {
    // The pointer returned points into banners_, so it holds only until a banner is created or
    // destroyed. Callers use it at once and do not keep it.
    for (Banner& b : banners_)
        if (b.id == h.id) return &b;
    log::error(std::string("ads: ") + verb + " " + bannerName(h.id) + tail + ": no such banner");
    return nullptr;
}

SimulatedAdsSdk::Interstitial* SimulatedAdsSdk::interstitial(InterstitialHandle h, const char* verb,
                                                             const char* tail) {
    for (Interstitial& i : interstitials_)
        if (i.id == h.id) return &i;
    // The verb and tail go around the name, so a failed isInterstitialLoaded on id 3 reads "ads:
    // is interstitial 3 loaded: no such interstitial".
    log::error(std::string("ads: ") + verb + " " + interstitialName(h.id) + tail +
               ": no such interstitial");
    return nullptr;
}

// The lookup for the state queries: const, and silent about an unknown handle, which simply counts
// as not loaded and not on screen.
const SimulatedAdsSdk::Banner* SimulatedAdsSdk::findBanner(BannerHandle h) const {
    for (const Banner& b : banners_)
        if (b.id == h.id) return &b;
    return nullptr;
}

bool SimulatedAdsSdk::isBannerLoaded(BannerHandle h) const {
    const Banner* b = findBanner(h);
    return b && b->loaded;
}

bool SimulatedAdsSdk::isBannerOnScreen(BannerHandle h) const {
    const Banner* b = findBanner(h);
    return b && b->loaded && !b->hidden;
}

// --------------------------------------------------------------------------- the frame

void SimulatedAdsSdk::lateUpdate(Engine& engine) {
    // Set before anything else, because handlers and completions run below may call the SDK, which
    // dates new entries from now_ and shown adverts from frame_.
    now_ = engine.time().realtimeSinceStartup;
    frame_ = engine.time().frameCount;

    // A shown interstitial covers the game: from the next frame on it takes the presses, so
    // the tap that closes it reaches nothing below it.
    Input* input = engine.subsystem<Input>();
    if (shown_ != 0 && frame_ > shownFrame_ && input && input->overlayPressed()) closeShown();
    // Comes after the close, so it sees what the closed handlers left behind: if one of them
    // showed another interstitial, the overlay goes on taking presses.
    if (input) input->setOverlayTakesPresses(shown_ != 0);

    if (pending_.empty()) return;
    // Completions may call the SDK again (the game creates and loads adverts once
    // initialised), so the due ones are taken out before any runs.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.due > now_; });
    due_.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // New calls made by a completion go to pending_, never to due_, so this loop's references stay
    // valid. With a delay of 0 such a call still waits for the next lateUpdate.
    for (Pending& p : due_) deliver(p);
    due_.clear();
}

double SimulatedAdsSdk::secondsUntilDue(const Engine& engine) const {
    // Stays kNeverDue when nothing is queued. An overdue entry gives a negative result.
    double due = kNeverDue;
    for (const Pending& p : pending_)
        due = std::min(due, p.due - engine.time().realtimeSinceStartup);
    return due;
}

void SimulatedAdsSdk::deliver(Pending& p) {
    switch (p.job) {
        case Job::Initialise:
            // Set before the callback runs, so code called from it already sees the SDK as
            // initialised.
            initialised_ = true;
            log::info("ads: initialisation complete");
            if (p.onComplete) p.onComplete();
            break;
        case Job::LoadBanner:
            // The id of a banner destroyed since the call matches nothing, and the load ends
            // without a trace or an error.
            for (Banner& b : banners_)
                if (b.id == p.id) {
                    b.loaded = true;
                    log::info("ads: " + bannerName(p.id) + " loaded");
                }
            break;
        case Job::LoadInterstitial:
            for (Interstitial& i : interstitials_)
                if (i.id == p.id) {
                    i.loaded = true;
                    log::info("ads: " + interstitialName(p.id) + " loaded");
                }
            break;
    }
}

void SimulatedAdsSdk::closeShown() {
    // shown_ is cleared before the handlers run; otherwise one that shows the next interstitial
    // would be refused because this one still counted as on screen.
    const std::uint32_t id = std::exchange(shown_, 0);
    log::info("ads: " + interstitialName(id) + " closed");
    std::vector<std::function<void()>> handlers;
    // The handlers stay subscribed as well, so they run again if the same interstitial is loaded,
    // shown and closed once more.
    for (const Interstitial& i : interstitials_)
        if (i.id == id) handlers = i.onClosed;
    // Copied: a handler typically destroys this interstitial and makes the next one.
    for (auto& handler : handlers) handler();
}

// --------------------------------------------------------------------------- drawing

PixelRect SimulatedAdsSdk::bannerRect(glm::ivec2 outputSize, float pixelScale) {
    // A zero, negative or NaN scale falls back to 1, which keeps the divisions below defined.
    const float scale = pixelScale > 0 ? pixelScale : 1;
    const float windowWidth = float(outputSize.x) / scale;
    const float windowHeight = float(outputSize.y) / scale;
    // Window pixels per dp: a phone is about 360 dp across its short side, in portrait and
    // landscape alike (a landscape window measured by its width would get a banner a sixth
    // of its height).
    const float density = std::max(1.0f, std::min(windowWidth, windowHeight) / 360.0f);
    const float heightDp = windowHeight / density;
    const float bannerDp = heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f;
    // Worked example: 1080 x 1920 at scale 1 has density 3 and is 640 dp high, so the bar is 50 dp
    // or 150 pixels. Turned to 1920 x 1080 it is 360 dp high and the bar is 32 dp or 96 pixels. At
    // scale 2 an output of 2160 x 3840 is the same window as the first, with a bar of 300 pixels.
    const float h = std::round(bannerDp * density * scale);
    return PixelRect{0, float(outputSize.y) - h, float(outputSize.x), h};
}

void SimulatedAdsSdk::hashOverlay(Engine&, std::uint64_t& hash) {
    bool bannerShown = false;
    // One flag stands for all banners, since drawOverlay draws a single bar however many are on.
    // The condition must stay the same as the one there.
    for (const Banner& b : banners_) bannerShown = bannerShown || (b.loaded && !b.hidden);
    hashValue(hash, bannerShown);
    hashValue(hash, shown_ != 0);
    // The font enters by its byte count, 0 for none, because having one decides whether labels
    // appear.
    hashValue(hash, font_ ? font_->bytes().size() : 0);
}

void SimulatedAdsSdk::drawOverlay(Engine&, RenderDevice& device) {
    const glm::ivec2 size = device.outputSize();
    if (shown_ != 0) {
        // Covers the banner too, as the real full-screen advert does.
        device.fillRect(PixelRect{0, 0, float(size.x), float(size.y)}, kInterstitialColor);
        // Text is sized by the shorter side so that it suits both orientations: for 1080 x 1920
        // the title is 65 pixels and the hint 43. The minimum of 1 keeps the size positive on a
        // tiny output.
        const float unit = float(std::min(size.x, size.y));
        const int title = std::max(1, int(std::lround(unit * 0.06f)));
        const int hint = std::max(1, int(std::lround(unit * 0.04f)));
        drawLabel(device, titleLabel_, title, {size.x * 0.5f, size.y * 0.45f}, kInterstitialText);
        drawLabel(device, hintLabel_, hint, {size.x * 0.5f, size.y * 0.55f}, kInterstitialText);
        return;
    }
    bool bannerShown = false;
    for (const Banner& b : banners_) bannerShown = bannerShown || (b.loaded && !b.hidden);
    if (!bannerShown) return;
    const PixelRect r = bannerRect(size, device.pixelScale());
    device.fillRect(r, kBannerColor);
    // 0.4 of the bar's height, but never wider than the bar: the label is about 25
    // characters of roughly 0.55 em each.
    const int text = std::max(1, int(std::lround(std::min(r.h * 0.4f, r.w / 15.0f))));
    drawLabel(device, bannerLabel_, text, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, kBannerText);
}

void SimulatedAdsSdk::drawLabel(RenderDevice& device, Label& label, int pixelSize, glm::vec2 centre,
                                Color color) {
    if (!font_ || font_->bytes().empty() || fontFailed_) return;
    // The label is built again when it was never built, when its size changed, as after a window
    // resize, or when the device is another one than it was made on. Otherwise the cached texture
    // is drawn.
    if (!label.font || label.pixelSize != pixelSize || label.deviceSerial != device.serial()) {
        label.texture.reset();
        label.font.reset();
        label.pixelSize = pixelSize;
        label.deviceSerial = device.serial();
        std::string error;
        label.font = device.openFont(font_->bytes(), pixelSize, error);
        if (!label.font) {
            // The flag is shared by the three labels, so one failure stops text for all of them
            // until setFont is called.
            fontFailed_ = true;  // said once; drawn without text from now on
            log::error("SimulatedAdsSdk: cannot open the font: " + error);
            return;
        }
        label.texture = device.renderText(*label.font, label.text);
    }
    // renderText may have given nothing. The device font is kept, so it is not tried again until
    // the size or the device changes.
    if (!label.texture) return;
    const float w = float(label.texture->width()), h = float(label.texture->height());
    // Rounded so that the text starts on a whole pixel and is not blurred: a width of 301 around x
    // = 540 gives 389.5, drawn at 390.
    const float x = std::round(centre.x - w * 0.5f), y = std::round(centre.y - h * 0.5f);
    const Vertex2D quad[4] = {{{x, y}, color, {0, 0}},
                              {{x + w, y}, color, {1, 0}},
                              {{x + w, y + h}, color, {1, 1}},
                              {{x, y + h}, color, {0, 1}}};
    // Two triangles that share the diagonal from the top left corner to the bottom right one.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.drawTriangles(label.texture.get(), quad, indices);
}

}  // namespace engine

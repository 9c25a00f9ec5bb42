// The simulated ads SDK: completions after the delay, the placeholder banner and
// interstitial on the overlay, the tap that closes an interstitial, and the trace lines.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/frame_hash.h"

namespace {

using engine::BannerHandle;
using engine::InterstitialHandle;
using engine::PixelRect;

// Records the overlay's drawing; fonts open unless told to fail.
class RecordingRenderDevice : public engine::RenderDevice {
public:
    struct Fill {
        PixelRect rect;
        engine::Color color;
    };
    // Text measures half the pixel size per byte, so label widths are predictable without a real
    // font: 25 characters at size 20 come to 250 by 20.
    struct FakeFont : engine::DeviceFont {
        int size;
        explicit FakeFont(int s) : size(s) {}
        int pixelSize() const override { return size; }
        int lineHeight() const override { return size; }
        glm::ivec2 measure(std::string_view t) const override {
            return {int(t.size()) * size / 2, size};
        }
    };
    struct FakeTexture : engine::DeviceTexture {
        glm::ivec2 size;
        explicit FakeTexture(glm::ivec2 s) : size(s) {}
        int width() const override { return size.x; }
        int height() const override { return size.y; }
    };

    // What outputSize() reports. A test may change it between draws to stand for a resized window.
    glm::ivec2 size{540, 960};
    bool fontsFail = false;
    // drawn() empties this before each pass, while `texts` and `texturedDraws` keep adding up for
    // the whole test.
    std::vector<Fill> fills;
    std::vector<std::string> texts;  // rendered
    int texturedDraws = 0;
    int fontsOpened = 0;

    glm::ivec2 outputSize() const override { return size; }
    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::ImageData&) override {
        return nullptr;
    }
    bool decodeImage(std::span<const std::uint8_t>, engine::ImageData&, std::string&) override {
        return false;
    }
    std::unique_ptr<engine::DeviceFont> openFont(std::span<const std::uint8_t>, int pixelSize,
                                                 std::string& error) override {
        // A failed open hands back null with the reason in `error`; the tests look for that reason
        // in the log. It does not count in `fontsOpened`.
        if (fontsFail) {
            error = "not a font";
            return nullptr;
        }
        ++fontsOpened;
        return std::make_unique<FakeFont>(pixelSize);
    }
    std::unique_ptr<engine::DeviceTexture> renderText(engine::DeviceFont& font,
                                                      std::string_view utf8) override {
        // One entry per rendering, not per draw, which lets a test tell a reused label texture
        // from one rendered again.
        texts.emplace_back(utf8);
        return std::make_unique<FakeTexture>(font.measure(utf8));
    }
    void clear(engine::Color) override {}
    void drawTriangles(const engine::DeviceTexture* texture, std::span<const engine::Vertex2D>,
                       std::span<const int>) override {
        // Only draws with a texture count, so untextured shapes cannot be mistaken for the label.
        if (texture) ++texturedDraws;
    }
    void fillRect(const PixelRect& rect, engine::Color color) override {
        fills.push_back({rect, color});
    }
    void setClip(const PixelRect*) override {}
    void present() override {}
    bool readPixels(engine::ImageData&) override { return false; }
    bool beginOffscreen(glm::ivec2) override { return false; }
    bool endOffscreen(engine::ImageData&) override { return false; }
};

// Runs a function in its update, to call the SDK from inside a frame as the game does.
class Caller : public engine::Component {
    ENGINE_COMPONENT(Caller, engine::Component)
public:
    // May be empty, in which case update() does nothing; tests set it to null to switch the
    // behaviour off.
    std::function<void()> onUpdate;

protected:
    void update() override {
        if (onUpdate) onUpdate();
    }
};
ENGINE_DEFINE_COMPONENT(Caller)
void Caller::describe(engine::ClassBuilder<Caller>&) {}

class SimulatedAdsTest : public ::testing::Test {
protected:
    // Each step advances the clock by exactly 1/60 s, so delays are reached after a known number
    // of frames, however fast the test runs.
    SimulatedAdsTest() { engine.setFixedStep(1.0 / 60); }
    // Converts seconds to whole frames: 0.45 gives 27 and 0.55 gives 33, either side of the 30
    // frames in the 0.5 s delay. Rounding rather than truncating keeps a product that falls just
    // under a whole number from losing a frame.
    void stepSeconds(double seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) engine.step();
    }
    // Draws the overlay once and returns only that pass's rectangles, since the earlier fills are
    // cleared first. It does not step the engine, so calling it never advances a load.
    std::vector<PixelRect> drawn() {
        screen.fills.clear();
        ads.drawOverlay(engine, screen);
        std::vector<PixelRect> rects;
        for (auto& f : screen.fills) rects.push_back(f.rect);
        return rects;
    }
    // Press and release fall in separate frames, so a tap always costs two steps. Anything that
    // reacts to the press has already happened when the second step runs.
    void tap() {
        input.injectMouseButton(0, true, {100, 100});
        engine.step();
        input.injectMouseButton(0, false, {100, 100});
        engine.step();
    }
    // Starts from the same seed every time, so two results can be compared directly: equal values
    // mean the overlay contributed the same state to the frame hash.
    std::uint64_t overlayHash() {
        std::uint64_t h = engine::kFrameHashSeed;
        ads.hashOverlay(engine, h);
        return h;
    }

    // Members are built in declaration order: the capture exists before the engine and outlives
    // it, and the engine must precede the two references, which point at subsystems added to it.
    engine::LogCapture log;
    engine::Engine engine;
    engine::Input& input = engine.addSubsystem(std::make_unique<engine::Input>());
    engine::SimulatedAdsSdk& ads =
        engine.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>(0.5));
    RecordingRenderDevice screen;
};

TEST_F(SimulatedAdsTest, IsFoundAsTheEnginesAdsSdk) {
    // The lookup goes by the base interface, so game code can reach the adverts without naming the
    // simulated class.
    EXPECT_EQ(engine.subsystem<engine::AdsSdk>(), &ads);
    EXPECT_EQ(ads.overlayOrder(), engine::SimulatedAdsSdk::kOverlayOrder);
}

TEST_F(SimulatedAdsTest, InitialisationCompletesAfterTheDelayFromTheFrameLoop) {
    int completions = 0;
    ads.initialise([&] { ++completions; });
    EXPECT_EQ(completions, 0);  // never inside the call
    stepSeconds(0.45);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ads.isInitialised());
    // 27 + 6 = 33 frames, now past the 30 that the delay takes.
    stepSeconds(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ads.isInitialised());
    // A further second must not deliver the completion again.
    stepSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.contains("ads: initialise"));
    EXPECT_TRUE(log.contains("ads: initialisation complete"));
}

TEST_F(SimulatedAdsTest, DelayIsRealTimeAndConfigurable) {
    // Replaces the fixture's 0.5 s before the request is made, so the completion is expected
    // between 1.9 s and 2.1 s.
    ads.setDelay(2);
    engine.time().timeScale = 0;  // a paused game still gets its adverts
    bool done = false;
    ads.initialise([&] { done = true; });
    stepSeconds(1.9);
    EXPECT_FALSE(done);
    stepSeconds(0.2);
    EXPECT_TRUE(done);
}

TEST_F(SimulatedAdsTest, LoadedBannerShowsAtTheBottomUntilHidden) {
    const BannerHandle banner =
        ads.createBanner("banner-unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    ads.loadBanner(banner, ads.buildAdRequest());
    EXPECT_FALSE(ads.isBannerLoaded(banner));
    EXPECT_TRUE(drawn().empty());
    stepSeconds(0.55);
    EXPECT_TRUE(ads.isBannerLoaded(banner));
    EXPECT_TRUE(ads.isBannerOnScreen(banner));  // visible once loaded, without a show call

    const auto rects = drawn();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].w, 540);
    EXPECT_FLOAT_EQ(rects[0].y + rects[0].h, 960);
    // Kept as the reference for the visible banner: hiding has to change the hash, and showing
    // again has to bring back exactly this value.
    const std::uint64_t shownHash = overlayHash();

    ads.hideBanner(banner);
    EXPECT_FALSE(ads.isBannerOnScreen(banner));
    EXPECT_TRUE(drawn().empty());
    EXPECT_NE(overlayHash(), shownHash);  // the frame is drawn again
    ads.showBanner(banner);
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(overlayHash(), shownHash);

    ads.destroyBanner(banner);
    EXPECT_EQ(ads.bannerCount(), 0u);
    EXPECT_TRUE(drawn().empty());
    for (const char* line : {"ads: create banner 1 for banner-unit (smart banner, bottom)",
                             "ads: build ad request", "ads: load banner 1", "ads: banner 1 loaded",
                             "ads: hide banner 1", "ads: show banner 1", "ads: destroy banner 1"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(SimulatedAdsTest, BannerIsLabelledWhenAFontIsGiven) {
    const BannerHandle banner =
        ads.createBanner("u", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    ads.loadBanner(banner, {});
    stepSeconds(0.55);
    drawn();
    EXPECT_EQ(screen.texturedDraws, 0);  // no font: the bar alone

    // The bytes need not be a real font, as the recording device's openFont() ignores them.
    ads.setFont(std::make_shared<engine::Font>(std::vector<std::uint8_t>{0, 1, 0, 0}));
    drawn();
    drawn();
    // Two passes drew the label twice but rendered its text a single time, so the texture is kept
    // between frames.
    EXPECT_EQ(screen.texts, std::vector<std::string>{"Advertisement (simulated)"});  // once
    EXPECT_EQ(screen.texturedDraws, 2);

    screen.fontsFail = true;
    ads.setFont(std::make_shared<engine::Font>(std::vector<std::uint8_t>{1, 2, 3}));
    screen.size = {1080, 1920};  // a new size needs the font again
    drawn();
    drawn();
    // Two passes with the bad font log one error, so a broken font does not fill the log frame
    // after frame.
    EXPECT_EQ(log.count("SimulatedAdsSdk: cannot open the font: not a font"), 1);
    EXPECT_EQ(screen.fills.size(), 1u);  // the bar is still there
}

TEST(SimulatedAdsBanner, SmartBannerHeightFollowsTheScreen) {
    // The expected heights follow from the short side over 360, with a floor of 1, as pixels per
    // dp. For 540 x 960 that is 1.5, the screen is 960 / 1.5 = 640 dp high, and a 50 dp bar takes
    // 75 pixels.
    struct Case {
        glm::ivec2 output;
        // Output pixels per window pixel. The 1080 x 1920 rows at scale 1 and 2 expect the same
        // 150, so the scale must not be applied on top of the output size.
        float scale;
        float height;
    } cases[] = {
        {{540, 960}, 1, 75},     // 1.5 px per dp, 640 dp high: 50 dp
        {{1080, 1920}, 1, 150},  // 3 px per dp, 640 dp high: 50 dp
        {{1080, 1920}, 2, 150},  // a 2x screenshot of a 540 x 960 window
        {{320, 480}, 1, 50},     // at least one pixel per dp
        {{360, 1400}, 1, 90},    // taller than 720 dp
        {{1280, 720}, 1, 64},    // landscape: 2 px per dp (the short side), 360 dp high: 32 dp
        {{1920, 1080}, 1, 96},   // 3 px per dp, 360 dp high: 32 dp
    };
    for (const Case& c : cases) {
        const PixelRect r = engine::SimulatedAdsSdk::bannerRect(c.output, c.scale);
        EXPECT_FLOAT_EQ(r.h, c.height) << c.output.x << "x" << c.output.y << " @" << c.scale;
        // The top edge is the output height less the bar's, which puts the bar flush with the
        // bottom: 960 - 75 = 885.
        EXPECT_FLOAT_EQ(r.y, float(c.output.y) - c.height);
        EXPECT_FLOAT_EQ(r.w, float(c.output.x));
    }
}

TEST_F(SimulatedAdsTest, InterstitialShowsFullScreenAndATapClosesIt) {
    const InterstitialHandle ad = ads.createInterstitial("interstitial-unit");
    int closed = 0;
    ads.subscribeInterstitialClosed(ad, [&] { ++closed; });
    ads.loadInterstitial(ad, ads.buildAdRequest());
    EXPECT_FALSE(ads.isInterstitialLoaded(ad));
    stepSeconds(0.55);
    EXPECT_TRUE(ads.isInterstitialLoaded(ad));

    // The game shows it in answer to a click: that same press does not close it.
    auto& caller = engine.createObject("Game").addComponent<Caller>();
    // Runs during the frame in which the press arrives, so the advert goes up while that button is
    // still down. The release comes in the tap's second step and must not close it either.
    caller.onUpdate = [&] {
        if (input.mouseButtonDown(0)) ads.showInterstitial(ad);
    };
    tap();
    // Later taps are then for the advert alone, with no further show calls from the game.
    caller.onUpdate = nullptr;
    EXPECT_EQ(ads.shownInterstitial(), ad);
    EXPECT_EQ(closed, 0);
    const auto rects = drawn();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].w * rects[0].h, 540.0f * 960.0f);
    EXPECT_FALSE(ads.isInterstitialLoaded(ad));  // spent once shown

    stepSeconds(1);
    EXPECT_EQ(closed, 0);  // it waits for the player
    tap();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.shownInterstitial());
    EXPECT_TRUE(drawn().empty());
    for (const char* line : {"ads: create interstitial 1 for interstitial-unit",
                             "ads: subscribe to interstitial 1 closed", "ads: load interstitial 1",
                             "ads: is interstitial 1 loaded: false", "ads: interstitial 1 loaded",
                             "ads: is interstitial 1 loaded: true", "ads: show interstitial 1",
                             "ads: interstitial 1 closed"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(SimulatedAdsTest, ATouchClosesTheInterstitialToo) {
    // With touches no longer turned into mouse events, only the SDK's own touch handling can close
    // the advert.
    input.setSimulateMouseWithTouches(false);
    const InterstitialHandle ad = ads.createInterstitial("u");
    int closed = 0;
    ads.subscribeInterstitialClosed(ad, [&] { ++closed; });
    ads.loadInterstitial(ad, {});
    stepSeconds(0.55);
    ads.showInterstitial(ad);
    engine.step();
    // No Ended phase is ever sent: the advert has to close on the touch going down.
    input.injectTouch(3, engine::TouchPhase::Began, {10, 10});
    engine.step();
    EXPECT_EQ(closed, 1);
}

// The tap that closes the interstitial, by finger or by mouse, is the advert's: the game
// below sees neither its press nor its moves nor its release; the next tap is the game's.
TEST_F(SimulatedAdsTest, TheClosingTapNeverReachesTheGame) {
    for (bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        const InterstitialHandle ad = ads.createInterstitial("u");
        ads.loadInterstitial(ad, {});
        stepSeconds(0.55);
        ads.showInterstitial(ad);
        engine.step();
        // Counts frames in which the game saw any input, by mouse or by touch. It starts afresh
        // for each of the two rounds.
        int seen = 0;
        auto& game = engine.createObject("Game").addComponent<Caller>();
        game.onUpdate = [&] {
            if (input.mouseButtonDown(0) || input.mouseButtonUp(0) || input.mouseButton(0) ||
                !input.touches().empty())
                ++seen;
        };
        const auto press = [&](bool down, glm::vec2 at) {
            if (finger)
                input.injectTouch(4, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                                  at);
            else
                input.injectMouseButton(0, down, at);
        };
        press(true, {10, 10});
        engine.step();
        EXPECT_FALSE(ads.shownInterstitial());
        // Only the finger has a move to hide here; the mouse round just runs an idle frame with
        // the button held.
        if (finger) input.injectTouch(4, engine::TouchPhase::Moved, {30, 10});
        engine.step();
        press(false, {30, 10});
        engine.step();
        engine.step();
        EXPECT_EQ(seen, 0);
        // Checked after the press frame alone, because the release frame would count as well and
        // make it 2.
        press(true, {10, 10});
        engine.step();
        EXPECT_EQ(seen, 1) << "the next tap is the game's";
        press(false, {10, 10});
        engine.step();
        // The callback refers to this round's `seen`, so the object must go before the round ends;
        // the next round then has a single listener.
        engine.destroy(game.object());
        ads.destroyInterstitial(ad);
        engine.step();
    }
}

TEST_F(SimulatedAdsTest, AnInterstitialNotYetLoadedIsNotShown) {
    const InterstitialHandle ad = ads.createInterstitial("u");
    ads.showInterstitial(ad);
    EXPECT_FALSE(ads.shownInterstitial());
    EXPECT_TRUE(log.contains("ads: show interstitial 1: not loaded, nothing shown"));
    ads.loadInterstitial(ad, {});
    stepSeconds(0.55);
    ads.showInterstitial(ad);
    engine.step();
    ads.showInterstitial(ad);  // spent: not shown twice
    // The show before loading and the one after the advert was spent make two; the successful show
    // between them does not log this.
    EXPECT_EQ(log.count("ads: show interstitial 1: not loaded"), 2);
}

// The game's cycle: once initialised it creates and loads a banner and an interstitial;
// each close destroys the spent interstitial and loads a fresh one from the handler.
TEST_F(SimulatedAdsTest, CallbacksMayCallTheSdkAgain) {
    InterstitialHandle current;
    // A named std::function rather than a plain lambda, so that the closed handler inside it can
    // call it again.
    std::function<void()> preload = [&] {
        current = ads.createInterstitial("u");
        ads.subscribeInterstitialClosed(current, [&] {
            // This destroys the very advert whose closed event is being delivered, then creates
            // another. The SDK must therefore tolerate its adverts changing in the middle of a
            // callback.
            ads.destroyInterstitial(current);
            preload();
        });
        ads.loadInterstitial(current, ads.buildAdRequest());
    };
    ads.initialise([&] {
        preload();
        ads.loadBanner(
            ads.createBanner("b", engine::AdSize::SmartBanner, engine::AdPosition::Bottom),
            ads.buildAdRequest());
    });
    // Two delays run one after the other, because loading starts only in the initialisation
    // callback: 0.5 + 0.5 = 1.0 s, or 60 frames, against the 66 stepped.
    stepSeconds(1.1);
    ASSERT_TRUE(ads.isInterstitialLoaded(current));
    for (int round = 0; round < 3; ++round) {
        // A copy is needed, since the closed handler overwrites `current` during the tap.
        const InterstitialHandle shown = current;
        ads.showInterstitial(shown);
        engine.step();
        tap();
        EXPECT_NE(current, shown);
        // The spent advert went before its replacement came, so rounds do not pile adverts up.
        EXPECT_EQ(ads.interstitialCount(), 1u);
        stepSeconds(0.55);
        EXPECT_TRUE(ads.isInterstitialLoaded(current));
    }
    EXPECT_EQ(ads.bannerCount(), 1u);
}

TEST_F(SimulatedAdsTest, DestroyedAdvertsAreGoneForEveryLaterCall) {
    const BannerHandle banner =
        ads.createBanner("b", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    const InterstitialHandle ad = ads.createInterstitial("i");
    int closed = 0;
    ads.subscribeInterstitialClosed(ad, [&] { ++closed; });
    ads.loadBanner(banner, {});
    ads.loadInterstitial(ad, {});
    ads.destroyBanner(banner);  // while loading: the completion finds nothing
    stepSeconds(0.55);
    ads.showInterstitial(ad);
    ads.destroyInterstitial(ad);  // while on screen: gone, and no closed event
    EXPECT_FALSE(ads.shownInterstitial());
    tap();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(log.contains("ads: banner 1 loaded"));

    // The list of errors below is compared whole, so it must hold only what the late calls log.
    log.clear();
    ads.showBanner(banner);
    ads.loadInterstitial(ad, {});
    EXPECT_FALSE(ads.isInterstitialLoaded(ad));
    // A default handle is reported as number 0 and refused like a destroyed one.
    ads.destroyInterstitial(InterstitialHandle{});
    // Order matters in this comparison. The banner is 1 and the interstitial 2, as both kinds draw
    // their numbers from one sequence. The loaded query logs an error too, hence its line.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{"ads: show banner 1: no such banner",
                                        "ads: load interstitial 2: no such interstitial",
                                        "ads: is interstitial 2 loaded: no such interstitial",
                                        "ads: destroy interstitial 0: no such interstitial"}));
}

}  // namespace

// The simulated adverts drawn for real by the headless SDL render device: pixel probes of
// the labelled banner and of the full-screen interstitial.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_render_device.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
    int r, g, b;
};
Rgb pixel(const engine::ImageData& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}
// Pixels of a row span darker than `level` in every channel.
int darkPixels(const engine::ImageData& img, int y, int x0, int x1, int level) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        const Rgb c = pixel(img, x, y);
        n += c.r < level && c.g < level && c.b < level;
    }
    return n;
}

class SimulatedAdsPixels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = engine::SdlRenderDevice::headless({540, 960}, error);
        ASSERT_NE(device, nullptr) << error;
        engine.setFixedStep(1.0 / 60);
        if (std::filesystem::exists(kFont)) {
            std::ifstream in(kFont, std::ios::binary);
            ads.setFont(std::make_shared<engine::Font>(
                std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})));
        }
    }
    engine::ImageData frame() {
        device->clear(engine::Color::black());
        ads.drawOverlay(engine, *device);
        engine::ImageData img;
        EXPECT_TRUE(device->readPixels(img));
        return img;
    }

    engine::Engine engine;
    engine::SimulatedAdsSdk& ads =
        engine.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>(0));
    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(SimulatedAdsPixels, BannerIsAGreyLabelledBarAtTheBottom) {
    ads.loadBanner(ads.createBanner("b", engine::AdSize::SmartBanner, engine::AdPosition::Bottom),
                   {});
    engine.step();
    const engine::ImageData img = frame();
    const Rgb grey{140, 140, 140};
    EXPECT_TRUE(near(pixel(img, 2, 958), grey));         // bottom-left corner
    EXPECT_TRUE(near(pixel(img, 537, 886), grey));       // just inside the 75-pixel bar's top
    EXPECT_TRUE(near(pixel(img, 270, 883), {0, 0, 0}));  // just above it: the game's frame
    EXPECT_TRUE(near(pixel(img, 270, 100), {0, 0, 0}));
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no font at " << kFont;
    EXPECT_GT(darkPixels(img, 922, 100, 440, 80), 10);  // the label across the middle
    EXPECT_EQ(darkPixels(img, 922, 0, 60, 80), 0);      // centred: the ends stay grey
}

TEST_F(SimulatedAdsPixels, InterstitialCoversTheWholeScreen) {
    const auto ad = ads.createInterstitial("i");
    ads.loadInterstitial(ad, {});
    engine.step();
    ads.showInterstitial(ad);
    const engine::ImageData img = frame();
    const Rgb dark{31, 31, 36};
    for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}, {270, 600}})
        EXPECT_TRUE(near(pixel(img, x, y), dark)) << x << "," << y;
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no font at " << kFont;
    int bright = 0;
    for (int x = 0; x < 540; ++x) bright += pixel(img, x, 432).r > 150;
    EXPECT_GT(bright, 10);  // the title at 45 % of the height
}

}  // namespace

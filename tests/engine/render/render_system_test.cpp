// The frame: change detection (unchanged frames are neither drawn nor presented), overlays
// on top of the world in their order, and screenshots rendered larger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/frame_hash.h"
#include "render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;
using engine::Color;

// An overlay that fills a square of `side` window pixels at the top-left with its colour,
// scaled by the device's pixel scale, and records what it saw.
class SquareOverlay : public engine::OverlayLayer {
public:
    // In color(color) the outer name is the member and the inner one the parameter.
    SquareOverlay(int order, Color color) : order_(order), color(color) {}
    int overlayOrder() const override { return order_; }
    // Mixes in the state that shapes the picture. The counters must stay out: draws changes with
    // each draw, so hashing it would make every frame differ from the last and none would be
    // skipped.
    void hashOverlay(engine::Engine&, std::uint64_t& hash) override {
        engine::hashValue(hash, color);
        engine::hashValue(hash, side);
    }
    void drawOverlay(engine::Engine&, engine::RenderDevice& device) override {
        ++draws;
        seenScale = device.pixelScale();
        seenSize = device.outputSize();
        // side is in window pixels and the device works in output pixels: 20 becomes 40 in a
        // capture at factor 2.
        const float s = side * device.pixelScale();
        device.fillRect({0, 0, s, s}, color);
    }

    int order_;
    Color color;
    // Open to the tests; a change here reaches the hash just as a change of colour does.
    float side = 20;
    int draws = 0;
    float seenScale = 0;
    glm::ivec2 seenSize{0, 0};
};

using RenderSystemTest = RenderFixture;

TEST_F(RenderSystemTest, UnchangedFrameIsSkippedAndAChangeDrawsAgain) {
    auto& s = addSprite("S", solidTexture(100, 100, kWhite));
    // The first step has no earlier frame to match, so it draws; the two after it find nothing
    // changed and are skipped.
    engine.step();
    EXPECT_EQ(renderSystem->framesDrawn(), 1u);
    engine.step();
    engine.step();
    EXPECT_EQ(renderSystem->framesDrawn(), 1u);
    EXPECT_EQ(renderSystem->framesSkipped(), 2u);

    // The changes are applied in this order and build on each other, so the sprite is disabled
    // last. The new sprite picture is as white as the old one: a different texture must count as a
    // change even when its pixels look the same.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"tint", [&] { s.color = Color(1, 0, 0, 1); }},
        {"material colour", [&] { s.material().color = Color(0.5f, 0.5f, 0.5f, 1); }},
        {"position",
         [&] {
             s.transform().setLocalPosition({0.1f, 0, 0});
         }},
        {"rotation",
         [&] {
             s.transform().setLocalEulerAngles({0, 0, 10});
         }},
        {"sprite picture",
         [&] { s.sprite = engine::Sprite::whole(solidTexture(100, 100, kWhite)); }},
        {"camera position",
         [&] {
             camera->transform().setLocalPosition({0.2f, 0, -10});
         }},
        {"camera size", [&] { camera->orthographicSize = 2; }},
        {"background", [&] { camera->backgroundColor = Color(0, 0, 1, 1); }},
        {"a new sprite", [&] { addSprite("T", solidTexture(100, 100, kGreen)); }},
        {"disabled", [&] { s.setEnabled(false); }},
    };
    // The baseline for each change. It is read again at the end of every round, so one failing
    // change does not make the later ones fail as well.
    std::uint64_t drawn = renderSystem->framesDrawn();
    for (const Change& c : changes) {
        c.apply();
        engine.step();
        EXPECT_EQ(renderSystem->framesDrawn(), drawn + 1) << c.what;
        // A second step without a change must be skipped, which shows that the new state was
        // remembered.
        engine.step();
        EXPECT_EQ(renderSystem->framesDrawn(), drawn + 1) << c.what << ": then idle again";
        drawn = renderSystem->framesDrawn();
    }
}

TEST_F(RenderSystemTest, ChangesOutsideTheViewDoNotRedraw) {
    auto& far = addSprite("Far", solidTexture(10, 10, kWhite));
    far.transform().setLocalPosition({5, 0, 0});
    engine.step();
    const auto drawn = renderSystem->framesDrawn();
    // A move between two places that are both out of view. It would cause a draw if the change
    // detection took in sprites the camera cannot see.
    far.transform().setLocalPosition({6, 1, 0});
    engine.step();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn);
    far.transform().setLocalPosition({0.5f, 0, 0});  // comes into view
    engine.step();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn + 1);
}

TEST_F(RenderSystemTest, SkippedFrameLeavesThePreviousPixelsAndInvalidateForcesADraw) {
    addSprite("S", solidTexture(100, 100, kRed));
    // Each frame() is one step here: the first draws, the second is skipped, and its pixels still
    // have to be the same.
    const auto first = frame();
    const auto second = frame();
    EXPECT_EQ(renderSystem->framesSkipped(), 1u);
    EXPECT_EQ(first.rgba, second.rgba);
    // Nothing in the scene has changed, so without this call the next step would be a third frame
    // with nothing to draw.
    renderSystem->invalidate();
    engine.step();
    EXPECT_EQ(renderSystem->framesDrawn(), 2u);
}

TEST_F(RenderSystemTest, OverlaysDrawOverTheWorldInAscendingOrder) {
    addSprite("S", solidTexture(100, 100, kWhite)).transform().setLocalPosition({-0.9f, 0.9f, 0});
    // Added in the opposite of their drawing order, so the result depends on overlayOrder() and
    // not on the order of the calls.
    SquareOverlay top(10, Color(0, 0, 1, 1));
    SquareOverlay bottom(-5, Color(0, 1, 0, 1));
    bottom.side = 40;
    renderSystem->addOverlay(top);
    renderSystem->addOverlay(bottom);
    renderSystem->addOverlay(top);  // twice is harmless
    EXPECT_EQ(renderSystem->overlayCount(), 2u);
    auto img = frame();
    // The squares are 20 and 40 pixels wide from the same corner: (5, 5) lies in both and shows
    // the upper one, (30, 30) only in the lower one, (45, 45) in neither.
    EXPECT_TRUE(near(pixelAt(img, 5, 5), kBlue));
    EXPECT_TRUE(near(pixelAt(img, 30, 30), kGreen));
    EXPECT_TRUE(near(pixelAt(img, 45, 45), kWhite)) << "the world shows where no overlay is";
    EXPECT_EQ(top.draws, 1);

    engine.step();
    EXPECT_EQ(top.draws, 1) << "unchanged overlays do not redraw";
    top.color = Color(1, 0, 0, 1);
    img = frame();
    EXPECT_EQ(top.draws, 2) << "an overlay's hash change redraws";
    EXPECT_TRUE(near(pixelAt(img, 5, 5), kRed));

    // The overlays are locals handed over by reference, and the render system belongs to the
    // fixture, so they are taken off before they go out of scope. Taking them off must also cause
    // a draw, although the world is unchanged.
    renderSystem->removeOverlay(top);
    renderSystem->removeOverlay(bottom);
    img = frame();
    EXPECT_TRUE(near(pixelAt(img, 5, 5), kWhite));
    EXPECT_EQ(top.draws, 2);
}

TEST_F(RenderSystemTest, CaptureAtFactorTwoIsTwiceAsLargeWithOverlaysScaled) {
    addSprite("S", splitTexture(100, 100, kRed, kGreen));
    SquareOverlay overlay(0, Color(0, 0, 1, 1));
    renderSystem->addOverlay(overlay);
    // Kept to show later that the capture leaves the window's pixels alone.
    const auto window = frame();

    engine::ImageData shot;
    ASSERT_TRUE(renderSystem->capture(shot, 2));
    EXPECT_EQ(shot.width, 2 * kSize);
    EXPECT_EQ(shot.height, 2 * kSize);
    // Recorded by the overlay during the capture; the device must be back at scale 1 and its own
    // size afterwards.
    EXPECT_FLOAT_EQ(overlay.seenScale, 2.0f);
    EXPECT_EQ(overlay.seenSize, glm::ivec2(2 * kSize));
    EXPECT_FLOAT_EQ(device->pixelScale(), 1.0f) << "restored after the capture";
    EXPECT_EQ(device->outputSize(), glm::ivec2(kSize));
    // World at the same place, twice as many pixels.
    EXPECT_TRUE(near(pixelAt(shot, 150, 200), kRed));
    // At factor 2 the probes at x = 150, 250 and 350 are window columns 75, 125 and 175: the left
    // half of the sprite, the right half, and the background beside it.
    EXPECT_TRUE(near(pixelAt(shot, 250, 200), kGreen));
    EXPECT_TRUE(near(pixelAt(shot, 350, 200), kBlack));
    // The overlay's 20 window pixels are 40 here.
    EXPECT_TRUE(near(pixelAt(shot, 35, 35), kBlue));
    EXPECT_TRUE(near(pixelAt(shot, 45, 45), kBlack));

    engine::ImageData after;
    // Read without another step, so these are the pixels the capture left behind and not a fresh
    // frame.
    ASSERT_TRUE(device->readPixels(after));
    EXPECT_EQ(after.rgba, window.rgba) << "the window's frame is untouched";

    ASSERT_TRUE(renderSystem->capture(shot, 0));
    EXPECT_EQ(shot.width, kSize) << "a factor below 1 counts as 1";
    renderSystem->removeOverlay(overlay);
}

TEST_F(RenderSystemTest, SaveScreenshotWritesAPngThatDecodesBack) {
    addSprite("S", solidTexture(100, 100, kGreen));
    engine.step();
    const test_support::TempFolder folder("pt-render-shot");
    const std::string dir = folder.path().string();
    const std::string path = dir + "/shot.png";
    ASSERT_TRUE(renderSystem->saveScreenshot(path, 2));
    // No temporary file may be left beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::ImageData img;
    std::string error;
    ASSERT_TRUE(device->decodeImage(bytes, img, error)) << error;
    EXPECT_EQ(img.width, 2 * kSize);
    // Pixel (200, 200) of the doubled picture is (100, 100) in the window, inside the sprite.
    EXPECT_TRUE(near(pixelAt(img, 200, 200), kGreen));

    // Started after the save that works, so only the failing one is counted. Its folder does not
    // exist: the call returns false and logs the path once.
    engine::LogCapture log;
    EXPECT_FALSE(renderSystem->saveScreenshot(dir + "/missing/folder/shot.png", 1));
    EXPECT_EQ(log.count("missing/folder/shot.png"), 1) << "one error naming the path";
}

}  // namespace

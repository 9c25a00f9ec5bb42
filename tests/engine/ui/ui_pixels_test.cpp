// The UI drawn by the SDL software renderer, probed pixel by pixel: image placement with
// y up, the pressed look of a button, a label rasterised by SDL_ttf and tinted, and a
// screenshot at twice the size.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/render_system.h"
#include "engine/sdl/sdl_render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using engine::Color;

struct Rgb {
    int r, g, b;
};
// Rows are stored top first with four bytes per pixel: in a 200 px wide image, (100, 300) starts
// at byte (300 * 200 + 100) * 4 = 240400. The fourth byte, alpha, is dropped. x and y must lie
// inside the image.
Rgb pixelAt(const engine::ImageData& img, int x, int y) {  // y down
    const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    // Each channel is judged on its own, so one channel off by more than the tolerance is enough
    // to fail.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

// Bounding box (y down) of the pixels that are more blue than anything else.
struct Box {
    // The box starts inside out, so the first matching pixel sets all four sides through min and
    // max. While none has matched, right stays at -1, which is what empty() tests. All sides are
    // inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
Box blueBox(const engine::ImageData& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgb p = pixelAt(img, x, y);
            // A glyph edge blended over the green background loses blue as it gains green, so with
            // linear blending only pixels more than about three quarters covered count as text.
            if (p.b > 100 && p.r < 60 && p.g < 60) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

// Returns null when the font file cannot be opened, which SetUp turns into a skipped test.
std::shared_ptr<engine::Font> systemFont() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) return nullptr;
    return std::make_shared<engine::Font>(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

class UIPixels : public ::testing::Test {
protected:
    // The device and the font come first: a failure or skip here ends SetUp before the scene is
    // built, and the test body is then not run.
    void SetUp() override {
        std::string error;
        device = engine::SdlRenderDevice::headless({200, 400}, error);
        ASSERT_NE(device, nullptr) << error;
        font = systemFont();
        if (!font) GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";

        e.setFixedStep(1.0 / 60);
        input = &e.addSubsystem(std::make_unique<engine::Input>());
        ui = &e.addSubsystem(std::make_unique<engine::UISystem>());
        render = &e.addSubsystem(std::make_unique<engine::RenderSystem>(e, *device));
        render->addOverlay(*ui);
        ui->setDefaultFont(font);

        // Canvas units are half pixels: reference 400 x 800 on a 200 x 400 screen.
        engine::Object& canvas = e.createObject("Canvas");
        canvas.addComponent<engine::Canvas>().referenceResolution = {400, 800};
        // The green background is created before the button and the label, and the probes rely on
        // those two being drawn over it.
        box(canvas, "Bg", {0, 0}, {400, 800}).addComponent<engine::Image>().color = Color(0, 1, 0);
        engine::Object& btn = box(canvas, "Btn", {100, 100}, {200, 200});
        btn.addComponent<engine::Image>().color = Color(1, 0, 0);
        btn.addComponent<engine::Button>().pressedColor = Color(0.5f, 0.5f, 0.5f);
        auto& label = box(canvas, "Label", {0, 500}, {400, 200}).addComponent<engine::Text>();
        label.text = "IIII";
        // 60 canvas units are 30 px on this half-scale screen.
        label.fontSize = 60;
        label.color = Color(0, 0, 1);
        label.alignment = engine::TextAnchor::MiddleCenter;
        label.raycastTarget = false;
    }

    // Both anchors and the pivot sit at the parent's bottom-left, so anchoredPosition is the box's
    // own corner and sizeDelta its full size.
    engine::Object& box(engine::Object& parent, const char* name, glm::vec2 min, glm::vec2 size) {
        engine::Object& o = e.createObject(name, &parent);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return o;
    }
    // Reads what the last step() drew, so call it after a step.
    engine::ImageData frame() {
        engine::ImageData img;
        EXPECT_TRUE(device->readPixels(img));
        return img;
    }

    // Declared before the engine and therefore destroyed after it: the RenderSystem inside the
    // engine holds a reference to this device.
    std::unique_ptr<engine::SdlRenderDevice> device;
    std::shared_ptr<engine::Font> font;
    engine::Engine e;
    // These three point at subsystems the engine owns, and are set only once SetUp has got past
    // the font check.
    engine::Input* input = nullptr;
    engine::UISystem* ui = nullptr;
    engine::RenderSystem* render = nullptr;
};

TEST_F(UIPixels, ImagesSitWhereTheirRectsAreWithYUp) {
    e.step();
    const engine::ImageData img = frame();
    // The button covers pixels x 50..149, y-up 50..149 = y-down 250..349.
    EXPECT_TRUE(near(pixelAt(img, 100, 300), {255, 0, 0}));
    // One pixel inside the left and bottom edges. The green probes below lie two or three pixels
    // outside, so a shift of a few pixels or a flipped y axis shows up.
    EXPECT_TRUE(near(pixelAt(img, 51, 348), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(img, 48, 300), {0, 255, 0}));
    EXPECT_TRUE(near(pixelAt(img, 100, 248), {0, 255, 0}));
    EXPECT_TRUE(near(pixelAt(img, 100, 352), {0, 255, 0}));
}

TEST_F(UIPixels, LabelIsRasterisedTintedAndCentredInItsRect) {
    e.step();
    const Box b = blueBox(frame());
    ASSERT_FALSE(b.empty());
    // The label's rect: x 0..199, y-down 50..149; centred text, 30 px high glyphs at most.
    EXPECT_NEAR((b.left + b.right) / 2.0, 100, 3);
    // The vertical tolerance is wider because capital letters do not fill the line height evenly
    // above and below.
    EXPECT_NEAR((b.top + b.bottom) / 2.0, 100, 6);
    EXPECT_LE(b.bottom - b.top, 30);
    EXPECT_GE(b.bottom - b.top, 15);
}

TEST_F(UIPixels, HeldButtonShowsItsPressedColour) {
    input->injectMouseButton(0, true, {100, 100});  // y up: the button's centre
    e.step();
    // The pressed colour multiplies the image's own: 255 * 0.5 is about 128 in red, while green
    // and blue stay 0.
    EXPECT_TRUE(near(pixelAt(frame(), 100, 300), {128, 0, 0}, 4));
    input->injectMouseButton(0, false, {100, 100});
    e.step();
    EXPECT_TRUE(near(pixelAt(frame(), 100, 300), {255, 0, 0}));
}

TEST_F(UIPixels, ScreenshotAtTwiceTheSizeDoublesTheLayoutAndTheText) {
    e.step();
    // Measured from the normal frame before the capture, as the yardstick for the larger text.
    const Box small = blueBox(frame());
    engine::ImageData big;
    ASSERT_TRUE(render->capture(big, 2));
    ASSERT_EQ(big.width, 400);
    EXPECT_TRUE(near(pixelAt(big, 200, 600), {255, 0, 0}));
    // The button's left edge moves from 50 to 100, so 96 and 104 probe four pixels to either side
    // of it.
    EXPECT_TRUE(near(pixelAt(big, 96, 600), {0, 255, 0}));
    EXPECT_TRUE(near(pixelAt(big, 104, 600), {255, 0, 0}));
    const Box large = blueBox(big);
    ASSERT_FALSE(large.empty());
    // Text 21 px high must come out at about 42, within 3 px.
    EXPECT_NEAR(large.bottom - large.top, 2 * (small.bottom - small.top), 3);
    EXPECT_NEAR((large.left + large.right) / 2.0, 200, 4);
}

}  // namespace

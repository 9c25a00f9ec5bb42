// Text labels: rendered to textures only when what they show changes, placed by alignment,
// wrapped at the rect's width, and drawn with the default font when they name none.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_wrap.h"
#include "ui_test_support.h"

namespace {

using engine::Text;
using engine::TextAnchor;
using uitest::FakeRenderDevice;

// The fixture puts one label on a UIScene and pairs it with a fake device of 1080 x 1920. Tests
// change the label's fields, call draw(), and read what the device recorded. draw() empties the
// list of draws first, so that list describes the last frame, while the rendered texts and sizes
// add up over the whole test and show how often a texture was made. TextAlignment reuses the
// fixture for nine anchors; the wrapping test calls wrapText directly, and the bestFit test builds
// a new scene for each case.
class TextTest : public ::testing::Test {
protected:
    TextTest() : device({1080, 1920}) {
        // Rect (100, 200)-(500, 300) in canvas units = pixels: top at y-down 1920 - 300.
        text = &scene.box("Label", {100, 200}, {400, 100}).addComponent<Text>();
        text->font = uitest::fakeFontAsset();
        text->fontSize = 20;
        text->text = "Hello";
    }
    // Goes straight to the overlay without stepping the engine, so a changed field has to show its
    // effect in the very next call.
    void draw() {
        device.draws.clear();
        scene.ui->drawOverlay(scene.engine, device);
    }

    uitest::UIScene scene;
    FakeRenderDevice device;
    Text* text = nullptr;
};

// Five renders are expected: "Hello" at 20, the new text at 20, then 30, 30 again for the other
// font, and 15 on the small screen. Colour and alignment add none, since they change how the
// texture is drawn and not its pixels.
TEST_F(TextTest, RendersAgainOnlyWhenTextSizeOrFontChanges) {
    draw();
    draw();
    EXPECT_EQ(device.renderedTexts, std::vector<std::string>({"Hello"}));
    text->text = "Hello";  // the same text again
    text->color = engine::Color(1, 0, 0, 1);
    text->alignment = TextAnchor::LowerRight;
    draw();
    EXPECT_EQ(device.renderedTexts.size(), 1u);

    text->text = "Pieces: 3 x 3";
    draw();
    text->fontSize = 30;
    draw();
    // A second font asset at the same size and with the same text still has to be rendered again,
    // hence the repeated 30 in the list of sizes.
    text->font = uitest::fakeFontAsset();
    draw();
    // A smaller screen: the canvas scale halves the pixel size.
    scene.ui->setScreenSize({540, 960});
    // The device's output is set apart from the UI's screen size, so both are halved to stay in
    // step: 30 * 540 / 1080 = 15 px.
    device.setOutputSize({540, 960});
    draw();
    EXPECT_EQ(device.renderedTexts.size(), 5u);
    EXPECT_EQ(device.renderedSizes, std::vector<int>({20, 20, 30, 30, 15}));
}

TEST_F(TextTest, DrawsItsTextureTintedByColour) {
    text->color = engine::Color(0, 1, 0, 0.5f);
    draw();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].label(), "Hello");
    EXPECT_EQ(device.draws[0].color(), engine::Color(0, 1, 0, 0.5f));
}

struct AlignCase {
    TextAnchor anchor;
    float left, top;  // device pixels, y down, of a 50 x 20 line in the rect
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AlignCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << "anchor " << static_cast<int>(c.anchor) << " at " << c.left << ", " << c.top;
}

class TextAlignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// The free space is 400 - 50 = 350 across and 100 - 20 = 80 down. Centring takes half of each,
// which gives left 100 + 175 = 275 and top 1620 + 40 = 1660; right and lower take all of it,
// giving 450 and 1700.
TEST_P(TextAlignment, PlacesTheLineInsideTheRect) {
    text->alignment = GetParam().anchor;
    draw();  // "Hello" at 20 px: 5 * 10 = 50 wide, 20 high; rect x 100..500, y-down 1620..1720
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].left(), GetParam().left);
    EXPECT_EQ(device.draws[0].top(), GetParam().top);
    EXPECT_EQ(device.draws[0].right() - device.draws[0].left(), 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 100, 1620},
                                           AlignCase{TextAnchor::UpperCenter, 275, 1620},
                                           AlignCase{TextAnchor::UpperRight, 450, 1620},
                                           AlignCase{TextAnchor::MiddleLeft, 100, 1660},
                                           AlignCase{TextAnchor::MiddleCenter, 275, 1660},
                                           AlignCase{TextAnchor::MiddleRight, 450, 1660},
                                           AlignCase{TextAnchor::LowerLeft, 100, 1700},
                                           AlignCase{TextAnchor::LowerCenter, 275, 1700},
                                           AlignCase{TextAnchor::LowerRight, 450, 1700}));

TEST_F(TextTest, WrapsBetweenWordsAtTheRectWidthAndAtNewlines) {
    // Both words on one line would need 61 * 10 = 610 px in a 400 px rect, so the first break
    // falls at the space, which is dropped. The newline makes the second break although "c" would
    // still fit.
    text->text = std::string(30, 'a') + " " + std::string(30, 'b') + "\nc";  // 300 px words
    text->alignment = TextAnchor::UpperLeft;
    draw();
    EXPECT_EQ(device.renderedTexts,
              std::vector<std::string>({std::string(30, 'a'), std::string(30, 'b'), "c"}));
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[1].top(), 1640);  // one line height below the first
    EXPECT_EQ(device.draws[2].top(), 1660);
}

TEST(TextWrap, KeepsAnOverlongWordWholeAndBreaksOnlyAtNewlinesWithoutWidth) {
    uitest::FakeFont font(10);  // 5 px a byte
    // The first word is 50 px wide against a limit of 20. It is not cut, and no empty line appears
    // before it.
    EXPECT_EQ(engine::wrapText(font, "abcdefghij xy", 20),
              std::vector<std::string>({"abcdefghij", "xy"}));
    // A width of 0 turns wrapping off. The carriage return must go with the newline, or it would
    // stay at the end of "one two".
    EXPECT_EQ(engine::wrapText(font, "one two\r\nthree", 0),
              std::vector<std::string>({"one two", "three"}));
    // "a b" is exactly 15 px wide, so a line as wide as the limit still fits; adding " c" would
    // make it 25.
    EXPECT_EQ(engine::wrapText(font, "a b c", 15), std::vector<std::string>({"a b", "c"}));
}

TEST_F(TextTest, UsesTheDefaultFontAndSaysOnceWhenThereIsNone) {
    engine::LogCapture log;
    text->font = nullptr;
    draw();
    draw();
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(log.count("engine::Text: 'Canvas/Label' has no font"), 1);

    // The label's own font stays null. The default is looked up again at the next draw, so a label
    // that failed earlier recovers without being touched.
    scene.ui->setDefaultFont(uitest::fakeFontAsset());
    draw();
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(TextTest, AFontTheDeviceRefusesIsReportedOnceAndDrawsNothing) {
    engine::LogCapture log;
    // Set before the first draw, while the font is still unopened. The refused attempt counts in
    // fontsOpened, so the 1 below shows that the second draw does not try again.
    device.refuseFonts = true;
    draw();
    draw();
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.fontsOpened, 1);
    EXPECT_EQ(log.count("engine::Font: cannot open"), 1);
}

TEST_F(TextTest, EmptyTextOrNonPositiveSizeDrawsNothing) {
    text->text.clear();
    draw();
    text->text = "x";
    // The text is valid now, so the size alone has to stop the drawing. Nothing may reach the
    // rasteriser in either case.
    text->fontSize = -3;
    draw();
    EXPECT_TRUE(device.draws.empty());
    EXPECT_TRUE(device.renderedTexts.empty());
}

}  // namespace

namespace {

// bestFit: glyphs of the fake font are half the pixel size wide and one pixel size high.
TEST(TextBestFit, ShrinksUntilTheLinesFitTheRectButNotBelowTheMinimum) {
    struct Case {
        const char* what;
        std::string text;
        glm::vec2 rect;
        int minFontSize;
        int pixelSize;
    };
    // Each size in the first list is nine tenths of the last, rounded down. In the wrapped case 28
    // still gives two lines, 56 high; at 25 "ab cd" is 62.5 wide, so it stays on two lines, and 2
    // * 25 = 50 just fits.
    const Case cases[] = {
        {"fits at once", "abcd", {100, 40}, 10, 40},
        {"too wide: 40, 36, 32, 28, 25, 22, 19 (10 x 9.5 = 95 wide)",
         "abcdefghij",
         {100, 40},
         10,
         19},
        {"too tall once wrapped: two lines of 40 in 50 high", "ab cd", {60, 50}, 10, 25},
        {"stops at the minimum", "abcdefghij", {100, 40}, 30, 30},
    };
    for (const Case& c : cases) {
        uitest::UIScene scene;
        FakeRenderDevice device({1080, 1920});
        auto& t = scene.box("Label", {0, 0}, c.rect).addComponent<Text>();
        t.font = uitest::fakeFontAsset();
        t.fontSize = 40;
        t.bestFit = true;
        t.minFontSize = c.minFontSize;
        t.text = c.text;
        scene.ui->drawOverlay(scene.engine, device);
        EXPECT_EQ(t.renderedPixelSize(), c.pixelSize) << c.what;
        // At the minimum the text may stick out of the rect: ten glyphs at 30 px are 150 wide in
        // 100. The bounds therefore hold just for sizes above it.
        if (c.pixelSize > c.minFontSize) {
            EXPECT_LE(t.renderedSize().x, c.rect.x) << c.what;
            EXPECT_LE(t.renderedSize().y, c.rect.y) << c.what;
        }
    }
}

}  // namespace

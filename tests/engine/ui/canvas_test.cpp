// Canvas scaling to a reference resolution and registration with the UISystem.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "ui_test_support.h"

namespace {

// Checks how a canvas turns a screen size into a scale factor and how canvases enter the list that
// the UISystem keeps. The parameterised cases set a reference and a match value, then compare the
// factor and the canvas rect derived from it. The registration tests build several canvases in one
// scene and read the list back as a string of names. The last test switches to the ShortSide mode,
// where orientation makes no difference.
struct ScaleCase {
    glm::vec2 screen, reference;
    float match;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ScaleCase.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << "screen " << c.screen.x << "x" << c.screen.y << ", reference " << c.reference.x << "x"
         << c.reference.y << ", match " << c.match;
}

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightRatiosGeometrically) {
    const ScaleCase& c = GetParam();
    engine::Canvas canvas;
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactorFor(c.screen), c.expected, 1e-4f)
        << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
    const engine::UIRect r = canvas.rectFor(c.screen);
    // The rect is in canvas units, so multiplying by the scale must give the screen back: 540
    // pixels at scale 0.5 are 1080 units. The tolerance is wider than above because the factor's
    // error grows with sizes up to 1920.
    EXPECT_NEAR(r.size.x * c.expected, c.screen.x, 1e-2f);
    EXPECT_NEAR(r.size.y * c.expected, c.screen.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScale,
    ::testing::Values(ScaleCase{{1080, 1920}, {1080, 1920}, 0, 1},
                      ScaleCase{
                          {540, 960}, {1080, 1920}, 0, 0.5f},  // same aspect: match does not matter
                      ScaleCase{{540, 960}, {1080, 1920}, 1, 0.5f},
                      ScaleCase{{1080, 1080}, {1080, 1920}, 0, 1},         // follows the width
                      ScaleCase{{1080, 1080}, {1080, 1920}, 1, 0.5625f},   // follows the height
                      ScaleCase{{1080, 1080}, {1080, 1920}, 0.5f, 0.75f},  // sqrt(1 * 0.5625)
                      ScaleCase{{1080, 1080}, {1080, 1920}, 7, 0.5625f},   // match clamped to 1
                      ScaleCase{{1080, 1080}, {1080, 1920}, -3, 1},        // match clamped to 0
                      ScaleCase{{1080, 1920}, {0, 1920}, 0, 1},  // no reference: constant size
                      ScaleCase{{1080, 1920}, {-5, -5}, 0.5f, 1}));

TEST(CanvasScaleEdges, UnknownScreenAndNaNMatchKeepScaleOne) {
    engine::Canvas canvas;
    EXPECT_EQ(canvas.scaleFactorFor({0, 0}), 1.0f);
    // Both ratios are 0.5 here, so every usable match gives 0.5. A NaN that reached the result
    // would fail, since EXPECT_NEAR rejects NaN.
    canvas.matchWidthOrHeight = std::nanf("");
    EXPECT_NEAR(canvas.scaleFactorFor({540, 960}), 0.5f, 1e-5f);
}

TEST(CanvasRegistration, EnabledCanvasesAreListedInSortingOrderThenEnableOrder) {
    uitest::UIScene scene;  // "Canvas", order 0
    // The order is written after addComponent, so the list has to reflect a value changed once the
    // canvas exists.
    auto& top = scene.engine.createObject("Top").addComponent<engine::Canvas>();
    top.sortingOrder = 5;
    auto& second = scene.engine.createObject("Second").addComponent<engine::Canvas>();
    auto& back = scene.engine.createObject("Back").addComponent<engine::Canvas>();
    back.sortingOrder = -1;

    auto names = [&] {
        std::string out;
        for (auto& c : scene.ui->canvases()) out += c->object().name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "Back Canvas Second Top ");
    // Disabling must show in the list at once, whereas the destroyed canvas below is checked only
    // after a step.
    second.setEnabled(false);
    EXPECT_EQ(names(), "Back Canvas Top ");
    scene.engine.destroy(top.object());
    scene.engine.step();
    EXPECT_EQ(names(), "Back Canvas ");
}

TEST(CanvasRegistration, WithoutAUISystemTheCanvasSaysSoOnce) {
    // The capture has to exist before the canvas is added, because adding it may already log the
    // message.
    engine::LogCapture log;
    engine::Engine e;
    engine::Object& o = e.createObject("Lonely");
    auto& c = o.addComponent<engine::Canvas>();
    c.setEnabled(false);
    c.setEnabled(true);
    EXPECT_EQ(log.count("engine::Canvas: 'Lonely' finds no UISystem"), 1);
}

}  // namespace

namespace {

// ShortSide: the screen's short side spans the reference's short side, in either orientation.
TEST(CanvasScaleShortSide, FollowsTheShorterSideOfScreenAndReference) {
    struct Case {
        glm::vec2 screen;
        float expected;
    };
    // The reference stays at its default, and the expected values imply a short side of 1080: 320
    // / 1080 = 0.2963 and 1000 / 1080 = 0.9259.
    const Case cases[] = {{{1080, 1920}, 1},     {{1920, 1080}, 1}, {{540, 1170}, 0.5f},
                          {{320, 480}, 0.2963f}, {{3840, 2160}, 2}, {{1000, 1000}, 0.9259f}};
    engine::Canvas canvas;
    canvas.scaleMode = engine::Canvas::ScaleMode::ShortSide;
    for (const Case& c : cases)
        EXPECT_NEAR(canvas.scaleFactorFor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y;
}

}  // namespace

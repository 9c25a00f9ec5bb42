// Anchor and pivot layout of RectTransforms, and how rects follow the parents up to the
// canvas and into screen pixels.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

using engine::RectTransform;
using engine::UIRect;

// Checks where a RectTransform ends up for given anchors, pivot, size and offset, and how that
// rect passes through its parents to screen pixels. The table cases call rectIn with an explicit
// parent rect, so they test the arithmetic without any hierarchy. The hierarchy tests build real
// parents under a canvas and compare canvas units with pixels. They also cover setting a size
// under stretched anchors and a transform that has no canvas above it.
struct LayoutCase {
    // The name appears in failure messages and, after cleaning, in the test's own name, so it has
    // to be unique among the cases even once punctuation is replaced.
    const char* name;
    // The cases fill these by position, and all five have the same type, so reordering them would
    // still compile while changing what every case means.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Given in the same space as the parent rect, as the lower-left corner followed by the size,
    // not relative to the parent's corner.
    UIRect expected;
};

// Test listings show the case by its name, not by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no shared state, because each case builds its own scene in the test body.
class AnchorLayout : public ::testing::TestWithParam<LayoutCase> {};

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot point lies at the
// pivot's fraction between the anchors, moved by anchoredPosition, and the rect's corner is that
// point less pivot times size. For the upper-left anchor with a centre pivot, the point is (100 +
// 20, 1000 - 15) = (120, 985), and taking off half of 40 x 30 gives (100, 970).
TEST_P(AnchorLayout, PlacesTheRectInsideTheParent) {
    const LayoutCase& c = GetParam();
    uitest::UIScene scene;
    // The object has no parent and needs none, since rectIn receives the parent rect as an
    // argument.
    auto& rt = scene.engine.createObject("E").addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    // A corner away from the origin and unequal sides make a forgotten offset or swapped axes show
    // up in the results.
    const UIRect parent{{100, 200}, {400, 800}};
    const UIRect r = rt.rectIn(parent);
    // Compared with a tolerance, as the corner and size come from products of fractions in
    // floating point.
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3f) << c.name;
}

// Parent rect: min (100, 200), size (400, 800), so its centre is (300, 600) and its
// upper-right corner (500, 1000).
INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {100, 50},
                                                      {0, 0},
                                                      {{250, 575}, {100, 50}}},
                                           LayoutCase{"centred and moved",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {100, 50},
                                                      {10, -20},
                                                      {{260, 555}, {100, 50}}},
                                           LayoutCase{"bottom-left corner, pivot bottom-left",
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {40, 30},
                                                      {5, 6},
                                                      {{105, 206}, {40, 30}}},
                                           LayoutCase{"upper-right corner, pivot upper-right",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {40, 30},
                                                      {-5, -6},
                                                      {{455, 964}, {40, 30}}},
                                           LayoutCase{"upper-left anchor, centre pivot",
                                                      {0, 1},
                                                      {0, 1},
                                                      {.5f, .5f},
                                                      {40, 30},
                                                      {20, -15},
                                                      {{100, 970}, {40, 30}}},
                                           LayoutCase{
                                               "pivot moves the rect around the anchored point",
                                               {.5f, .5f},
                                               {.5f, .5f},
                                               {1, 0},
                                               {100, 50},
                                               {0, 0},
                                               {{200, 600}, {100, 50}}},
                                           LayoutCase{"stretched over the parent",
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {{100, 200}, {400, 800}}},
                                           LayoutCase{"stretched with a 10-unit inset",
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {-20, -20},
                                                      {0, 0},
                                                      {{110, 210}, {380, 780}}},
                                           LayoutCase{"stretched horizontally along the top",
                                                      {0, 1},
                                                      {1, 1},
                                                      {.5f, 1},
                                                      {0, 100},
                                                      {0, 0},
                                                      {{100, 900}, {400, 100}}},
                                           LayoutCase{"stretched inset moved by the offset",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0, 0},
                                                      {-20, -20},
                                                      {10, 10},
                                                      {{110, 210}, {380, 780}}},
                                           LayoutCase{"anchors across the middle half",
                                                      {.25f, .25f},
                                                      {.75f, .75f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {{200, 400}, {200, 400}}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "centred and moved" becomes
                             // "centred_and_moved". The cast to unsigned char is needed because
                             // isalnum is undefined for negative values other than EOF, which a
                             // plain char can hold.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Item's corner adds up through the parents: (100, 200) from Panel plus (10, 20) of its own gives
// (110, 220). The factor 0.5 then applies to both corner and size, giving (55, 110) and 15 x 20 in
// pixels.
TEST(RectTransformHierarchy, FollowsParentsUpToTheCanvasAndScalesToScreenPixels) {
    uitest::UIScene scene;
    scene.ui->setScreenSize({540, 960});  // half the reference: one canvas unit = 0.5 px
    engine::Object& panel = scene.box("Panel", {100, 200}, {400, 600});
    // A holder without a RectTransform passes its parent's rect through.
    engine::Object& holder = scene.engine.createObject("Holder", &panel);
    // Placed under Holder rather than Panel, so its rect is right only if the lookup continues
    // past a parent that has no RectTransform.
    engine::Object& item = scene.box("Item", {10, 20}, {30, 40}, &holder);
    auto& rt = *item.getComponent<RectTransform>();

    EXPECT_EQ(rt.canvasRect(), (UIRect{{110, 220}, {30, 40}}));
    EXPECT_EQ(rt.screenRect(), (UIRect{{55, 110}, {15, 20}}));
    // Asking for the holder itself gives Panel's rect unchanged, in canvas units and not in
    // pixels.
    EXPECT_EQ(engine::canvasRectOf(holder), (UIRect{{100, 200}, {400, 600}}));
}

// The anchors span Panel's full width of 400 but have no height, so the two axes of sizeDelta mean
// different things: a difference from 400 across, and the plain height upwards.
TEST(RectTransformHierarchy, SetSizeKeepsThePivotUnderStretchedAnchors) {
    uitest::UIScene scene;
    engine::Object& panel = scene.box("Panel", {0, 0}, {400, 600});
    auto& rt = scene.engine.createObject("Bar", &panel).addComponent<RectTransform>();
    rt.anchorMin = {0, 0.5f};
    rt.anchorMax = {1, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {0, 10};
    // The size asked for is the final one, so sizeDelta becomes the size less the anchor span: 100
    // - 400 = -300 across and 50 - 0 = 50 upwards.
    rt.setSize({100, 50});
    EXPECT_EQ(rt.sizeDelta, glm::vec2(-300, 50));
    // The pivot point stays in the middle of Panel at (200, 300), so the corner is (200 - 50, 300
    // - 25) = (150, 275).
    EXPECT_EQ(rt.canvasRect(), (UIRect{{150, 275}, {100, 50}}));
}

// Covers a transform with neither a parent nor a canvas, where asking for the rect must still give
// a defined result.
TEST(RectTransformHierarchy, WithoutACanvasTheRectHasNoSize) {
    engine::Engine e;
    auto& rt = e.createObject("Loose").addComponent<RectTransform>();
    // Fully stretched anchors with a zero sizeDelta take the whole size from the surrounding rect,
    // so a zero result shows that this rect is empty when there is no canvas. A fixed sizeDelta
    // would hide that.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    EXPECT_EQ(rt.screenRect(), (UIRect{{0, 0}, {0, 0}}));
}

}  // namespace

// World rendering through the full transform: rotations about z and y, parents with
// non-uniform scale, tints, sub-rectangles of a texture, sort order and depth, world bounds.
#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/quad_renderer.h"
#include "render_fixture.h"

namespace {

using namespace render_test;
using engine::Color;

using SpriteRenderTest = RenderFixture;

TEST_F(SpriteRenderTest, UnrotatedSpriteCoversItsSizeWithLeftAndRightInPlace) {
    addSprite("S", splitTexture(100, 100, kRed, kGreen));
    const auto img = frame();
    EXPECT_TRUE(near(at(img, -0.25f, 0), kRed));
    EXPECT_TRUE(near(at(img, 0.25f, 0), kGreen));
    EXPECT_TRUE(near(at(img, -0.1f, 0.45f), kRed)) << "left half spans the full height";
    EXPECT_TRUE(near(at(img, 0.55f, 0), kBlack)) << "the sprite is 1 unit wide";
    EXPECT_TRUE(near(at(img, 0, 0.55f), kBlack)) << "the sprite is 1 unit tall";
}

TEST_F(SpriteRenderTest, RotationAboutZTurnsCounterClockwise) {
    auto& s = addSprite("S", splitTexture(100, 100, kRed, kGreen));
    // A counter-clockwise quarter turn takes (x, y) to (-y, x), so the probe at (0.1, 0.25) shows
    // the texture at local (0.25, -0.1), in the green half. A clockwise turn would show red there.
    s.transform().setLocalEulerAngles({0, 0, 90});
    const auto img = frame();
    EXPECT_TRUE(near(at(img, 0.1f, 0.25f), kGreen)) << "the right half turned to the top";
    EXPECT_TRUE(near(at(img, -0.1f, -0.25f), kRed));
}

TEST_F(SpriteRenderTest, RotationAboutYForeshortensTheQuad) {
    auto& s = addSprite("S", solidTexture(100, 100, kWhite));
    // The half width becomes 0.25, so the probes at 0.2 must hit and those at 0.3 must miss, while
    // the height keeps its full reach.
    s.transform().setLocalEulerAngles({0, 60, 0});  // width x cos 60 = 0.5
    const auto img = frame();
    EXPECT_TRUE(near(at(img, 0.2f, 0), kWhite));
    EXPECT_TRUE(near(at(img, -0.2f, 0.4f), kWhite));
    EXPECT_TRUE(near(at(img, 0.3f, 0), kBlack));
    EXPECT_TRUE(near(at(img, -0.3f, 0), kBlack));
    const engine::Bounds b = s.worldBounds();
    EXPECT_NEAR(b.size().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    // The width of 1 that the turn takes from x goes into depth: sin 60 is about 0.866. A box
    // built from the flat size alone would have no z extent.
    EXPECT_NEAR(b.size().z, std::sin(glm::radians(60.0f)), 1e-4f) << "the box is three-dimensional";
}

TEST_F(SpriteRenderTest, RotatedChildOfNonUniformlyScaledParentUsesTheFullMatrix) {
    // The child's 90 degree turn happens inside the parent's (2, 0.5) scale: the quad ends
    // up 2 wide and 0.5 tall, its right half on top. Multiplying lossy scales and rotations
    // separately would give a 0.5 x 2 quad instead.
    engine::Object& parent = engine.createObject("Parent");
    // Traced backwards, the probe (0.9, 0.1) loses the scale to become (0.45, 0.2), then the turn
    // to become local (0.2, -0.45), which is in the green right half.
    parent.transform().setLocalScale({2, 0.5f, 1});
    auto& s = addSprite("S", splitTexture(100, 100, kRed, kGreen), &parent);
    s.transform().setLocalEulerAngles({0, 0, 90});
    const auto img = frame();
    EXPECT_TRUE(near(at(img, 0.9f, 0.1f), kGreen));
    EXPECT_TRUE(near(at(img, -0.9f, -0.1f), kRed));
    // This point is above the quad's top edge at 0.25 but would lie inside a 0.5 x 2 quad, so it
    // tells the two ways of combining apart.
    EXPECT_TRUE(near(at(img, 0, 0.3f), kBlack));
    const engine::Bounds b = s.worldBounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.5f, 1e-4f);
}

TEST_F(SpriteRenderTest, ColourIsTintTimesMaterialColour) {
    auto& s = addSprite("S", solidTexture(100, 100, kWhite));
    s.color = Color(1, 0.5f, 0.5f, 1);
    s.material().color = Color(0.5f, 1, 0.5f, 1);
    const auto img = frame();
    // The product is taken per channel: 1 x 0.5 gives 128 in red, 0.5 x 1 gives 128 in green, and
    // 0.5 x 0.5 = 0.25 gives 64 in blue.
    EXPECT_TRUE(near(at(img, 0, 0), {128, 128, 64, 255}));
}

TEST_F(SpriteRenderTest, TransparentTintBlendsOverWhatIsBehind) {
    addSprite("Back", solidTexture(100, 100, kBlue)).sortingOrder = 0;
    auto& front = addSprite("Front", solidTexture(100, 100, kWhite));
    front.sortingOrder = 1;
    front.color = Color(1, 0, 0, 0.5f);
    const auto img = frame();
    // Half of the red front plus half of the blue behind gives 128 in each, and the result stays
    // opaque. Drawn in the other order, the opaque blue would hide the front sprite.
    EXPECT_TRUE(near(at(img, 0, 0), {128, 0, 128, 255}));
}

TEST_F(SpriteRenderTest, SubRectangleCountsRowsFromTheBottom) {
    // 100 x 200 picture: bottom half red, top half green. The sprite cut from rows 0..99
    // (origin bottom-left) shows red.
    engine::ImageData img;
    img.width = 100;
    img.height = 200;
    img.rgba.resize(100 * 200 * 4);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x) {
            // Pixels are stored row by row with four bytes each, so (x, y) starts at byte (y * 100
            // + x) * 4. The cast makes the sum run in size_t.
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 100 + x) * 4];
            const bool top = y < 100;  // image rows go down
            p[0] = top ? 0 : 255;
            p[1] = top ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    // The pixels are moved into the texture, so img must not be read after this. Both sprites
    // below share the one texture.
    auto tex = std::make_shared<engine::Texture>(std::move(img));
    engine::Object& o = engine.createObject("Cut");
    auto& r = o.addComponent<engine::SpriteRenderer>();
    // Rows 0..99 from the bottom are image rows 100..199, the red ones. If the rectangle were
    // counted from the top, this check and the one for the upper half would swap colours.
    r.sprite = std::make_shared<engine::Sprite>(tex, engine::SpriteRect{0, 0, 100, 100});
    EXPECT_TRUE(near(at(frame(), 0, 0), kRed));
    r.sprite = std::make_shared<engine::Sprite>(tex, engine::SpriteRect{0, 100, 100, 100});
    EXPECT_TRUE(near(at(frame(), 0, 0), kGreen));
}

TEST_F(SpriteRenderTest, PivotIsWhereThePositionSits) {
    auto& s = addSprite("S", solidTexture(100, 100, kWhite));
    // With the pivot at the bottom-left corner the quad covers 0 to 1 on both axes. The old sprite
    // is still in place while its texture is read, since the assignment happens last.
    s.sprite = std::make_shared<engine::Sprite>(
        s.sprite->texture(), engine::SpriteRect{0, 0, 100, 100}, glm::vec2(0, 0));
    const auto img = frame();
    EXPECT_TRUE(near(at(img, 0.5f, 0.5f), kWhite));
    // A centred pivot would cover this point, so black here shows that the pivot moved the quad.
    EXPECT_TRUE(near(at(img, -0.1f, -0.1f), kBlack));
}

// One arrangement of two overlapping sprites, with the colour expected where they overlap.
struct OrderCase {
    const char* name;
    int orderA;
    float zA;
    int orderB;
    float zB;
    Rgba top;  // A is red, B is green; A is created first
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the struct's raw bytes.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class SortOrderTest : public RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortOrderTest, OverlapShowsTheRightSprite) {
    const OrderCase& c = GetParam();
    auto& a = addSprite("A", solidTexture(100, 100, kRed));
    a.sortingOrder = c.orderA;
    a.transform().setLocalPosition({0, 0, c.zA});
    auto& b = addSprite("B", solidTexture(100, 100, kGreen));
    b.sortingOrder = c.orderB;
    // The shift of 0.2 leaves A on -0.5..0.5 and B on -0.3..0.7, so the probe at x = 0.1 lies in
    // both and its colour tells which one was drawn last.
    b.transform().setLocalPosition({0.2f, 0, c.zB});
    EXPECT_TRUE(near(at(frame(), 0.1f, 0), c.top));
}

// Sorting order decides first, then depth, where the smaller z is nearer to this camera, then
// creation order. In the first case A has order 1 against 0 and wins at z 5 against -5; with
// everything equal B wins because it was created later. The names become parts of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrderTest,
    ::testing::Values(OrderCase{"HigherOrderWinsThoughFarther", 1, 5, 0, -5, kRed},
                      OrderCase{"LowerOrderLosesThoughNearer", 0, -5, 1, 5, kGreen},
                      OrderCase{"SameOrderNearerWins", 0, 1, 0, 0, kGreen},
                      OrderCase{"SameOrderNearerWinsThoughFirst", 0, -1, 0, 0, kRed},
                      OrderCase{"SameOrderSameDepthLaterWins", 0, 0, 0, 0, kGreen},
                      OrderCase{"NegativeOrderBelowZero", -1, -5, 0, 5, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteRenderTest, DepthFollowsTheCameraViewDirection) {
    // A camera turned half way round about y looks along world -z: larger z is nearer.
    camera->transform().setLocalPosition({0, 0, 10});
    // From z = 10, A at z = 1 is 9 away and B at z = 0 is 10 away, so A must cover B. Comparing
    // raw z, or falling back on creation order, would show green.
    camera->transform().setLocalEulerAngles({0, 180, 0});
    auto& a = addSprite("A", solidTexture(100, 100, kRed));
    a.transform().setLocalPosition({0, 0, 1});
    auto& b = addSprite("B", solidTexture(100, 100, kGreen));
    b.transform().setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(at(frame(), 0, 0), kRed));
}

TEST_F(SpriteRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    auto& s = addSprite("S", solidTexture(100, 100, kWhite));
    engine::Object& parent = engine.createObject("Parent");
    auto& child = addSprite("Child", solidTexture(100, 100, kRed), &parent);
    // The child is centred at 0.7 and S ends at 0.5, so each probe sees just one of the two
    // sprites.
    child.transform().setLocalPosition({0.7f, 0.7f, 0});
    s.setEnabled(false);
    // Only the parent is switched off; the child must vanish because an object above it is
    // inactive.
    parent.setActive(false);
    auto img = frame();
    EXPECT_TRUE(near(at(img, 0, 0), kBlack));
    EXPECT_TRUE(near(at(img, 0.7f, 0.7f), kBlack));
    // Switching both back on must bring them back in the next frame, with nothing to set up again.
    s.setEnabled(true);
    parent.setActive(true);
    img = frame();
    EXPECT_TRUE(near(at(img, 0, 0), kWhite));
    EXPECT_TRUE(near(at(img, 0.7f, 0.7f), kRed));
}

TEST_F(SpriteRenderTest, SpriteRendererWithoutSpriteDrawsNothingAndHasEmptyBoundsAtItsPosition) {
    engine::Object& o = engine.createObject("Empty");
    o.transform().setLocalPosition({0.3f, 0.4f, 2});
    auto& r = o.addComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(near(at(frame(), 0.3f, 0.4f), kBlack));
    const engine::Bounds b = r.worldBounds();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b.min, glm::vec3(0.3f, 0.4f, 2), 1e-6f)));
    // The maximum equals the minimum, so the box has no size but still has a place. Callers that
    // read the bounds get the object's position and not the world origin.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b.max, b.min, 1e-6f)));
}

TEST_F(SpriteRenderTest, QuadRendererDrawsItsMaterialTextureOnAUnitQuadAndFollowsSwaps) {
    engine::Object& o = engine.createObject("Quad");
    // The quad's size comes from the transform and not from the texture: it spans -0.25 to 0.25,
    // although 8 pixels would make a sprite only 0.08 units wide.
    o.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& q = o.addComponent<engine::QuadRenderer>();
    q.material().mainTexture = solidTexture(8, 8, kRed);
    auto img = frame();
    EXPECT_TRUE(near(at(img, 0.2f, 0.2f), kRed));
    EXPECT_TRUE(near(at(img, 0.3f, 0), kBlack)) << "a unit quad scaled by 0.5";
    // The texture is replaced between two frames, so a renderer that held on to the first one
    // would still draw red.
    q.material().mainTexture = solidTexture(8, 8, kGreen);
    EXPECT_TRUE(near(at(frame(), 0, 0), kGreen));
    q.material().mainTexture = nullptr;
    q.material().color = Color(0, 0, 1, 1);
    EXPECT_TRUE(near(at(frame(), 0, 0), kBlue)) << "no texture: a flat quad of the material colour";
}

TEST_F(SpriteRenderTest, SpritesWithBrokenTransformsAreSkippedAndTheRestDraws) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 20; ++i) {
        auto& bad = addSprite("Bad", solidTexture(10, 10, kRed));
        // The broken values come in turn: a NaN depth, an infinite scale and a NaN x. NaN compares
        // false with every number, so a depth like that cannot take part in a consistent sort.
        if (i % 3 == 0) bad.transform().setLocalPosition({0, 0, nan});
        if (i % 3 == 1) bad.transform().setLocalScale({inf, 1, 1});
        if (i % 3 == 2) bad.transform().setLocalPosition({nan, 0.1f * i, 0});
    }
    // The good sprite is created after the twenty broken ones, so it appears only if skipping one
    // of them does not end the whole pass.
    addSprite("Good", solidTexture(100, 100, kGreen)).sortingOrder = 1;
    EXPECT_TRUE(near(at(frame(), 0.3f, 0.3f), kGreen));
}

TEST_F(SpriteRenderTest, WithoutACameraOnlyTheBackgroundIsCleared) {
    addSprite("S", solidTexture(100, 100, kWhite));
    // With the camera on, the sprite would be white at this point. Black shows that the frame is
    // still cleared when there is no view to draw.
    camera->setEnabled(false);
    EXPECT_TRUE(near(at(frame(), 0, 0), kBlack));
}

}  // namespace

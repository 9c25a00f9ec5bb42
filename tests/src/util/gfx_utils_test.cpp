// Sprite geometry: the rectangle of a drawn sprite under its full transform, the inclusive
// point and overlap tests, the frontmost sprite of a list of colliders and under a screen
// point, the 3D box test and the colour helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "src/util/gfx_utils.h"

namespace {

using engine::SpriteRenderer;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Above(float x) {
    return std::nextafter(x, std::numeric_limits<float>::infinity());
}
float Below(float x) {
    return std::nextafter(x, -std::numeric_limits<float>::infinity());
}

class GFXUtilsTest : public testing::Test {
protected:
    GFXUtilsTest() { e.addSubsystem(std::make_unique<engine::Physics2D>(e)); }

    // A sprite of width x height world units (100 texture pixels per unit), centred on its
    // object at `position`.
    SpriteRenderer& Sprite(const std::string& name, glm::vec3 position, glm::vec2 size = {1, 1},
                           engine::Object* parent = nullptr) {
        engine::Object& o = e.createObject(name, parent);
        o.transform().setLocalPosition(position);
        engine::ImageData image;
        image.width = static_cast<int>(size.x * 100);
        image.height = static_cast<int>(size.y * 100);
        image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 255);
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = engine::Sprite::whole(std::make_shared<engine::Texture>(std::move(image)));
        return r;
    }
    // The same with a collider of the sprite's size on its object.
    SpriteRenderer& Touchable(const std::string& name, glm::vec3 position, int sortingOrder,
                              glm::vec2 size = {1, 1}) {
        SpriteRenderer& r = Sprite(name, position, size);
        r.sortingOrder = sortingOrder;
        r.object().addComponent<engine::BoxCollider2D>().size = size;
        return r;
    }
    engine::BoxCollider2D& BareCollider(const std::string& name, glm::vec3 position) {
        engine::Object& o = e.createObject(name);
        o.transform().setLocalPosition(position);
        return o.addComponent<engine::BoxCollider2D>();
    }

    engine::Engine e;
};

void ExpectRect(const Rect& r, float xMin, float yMin, float xMax, float yMax) {
    EXPECT_NEAR(r.xMin, xMin, 1e-5f);
    EXPECT_NEAR(r.yMin, yMin, 1e-5f);
    EXPECT_NEAR(r.xMax, xMax, 1e-5f);
    EXPECT_NEAR(r.yMax, yMax, 1e-5f);
}

// The rectangle follows position, rotation and scale, parents included, and always has a
// width and height of zero or more; both families measure alike.
TEST_F(GFXUtilsTest, RectangleIsTheWorldBoxOfTheTransformedQuadOnXY) {
    SpriteRenderer& plain = Sprite("Plain", {1, 2, 5}, {2, 1});
    ExpectRect(GFXUtils::GetSpriteBounds(plain), 0, 1.5f, 2, 2.5f);
    ExpectRect(GFXUtils::GetClippedSpriteBounds(plain), 0, 1.5f, 2, 2.5f);

    SpriteRenderer& turned = Sprite("Turned", {0, 0, 0}, {2, 1});
    turned.transform().setLocalEulerAngles({0, 0, 90});
    ExpectRect(GFXUtils::GetSpriteBounds(turned), -0.5f, -1, 0.5f, 1);

    engine::Object& mirror = e.createObject("Mirror");
    mirror.transform().setLocalScale({-2, 1, 1});
    mirror.transform().setLocalPosition({3, 0, 0});
    SpriteRenderer& child = Sprite("Child", {1, 0, 0}, {1, 1}, &mirror);
    // Child centre at 3 - 2 = 1, two units wide after the mirrored scale.
    ExpectRect(GFXUtils::GetClippedSpriteBounds(child), 0, -0.5f, 2, 0.5f);

    // Measured afresh: a moved sprite is measured where it is now.
    plain.transform().setPosition({10, 10, 0});
    ExpectRect(GFXUtils::GetSpriteBounds(plain), 9, 9.5f, 11, 10.5f);
}

struct PointCase {
    const char* what;
    glm::vec3 pos;
    bool inside;
};

// Sprite rectangle [0, 2] x [1.5, 2.5].
class PointInsideTest : public GFXUtilsTest, public testing::WithParamInterface<PointCase> {};

TEST_P(PointInsideTest, EdgesAndCornersAreInsideAndNaNIsOutside) {
    const PointCase c = GetParam();
    SpriteRenderer& s = Sprite("S", {1, 2, 0}, {2, 1});
    EXPECT_EQ(GFXUtils::IsPosInsideSpriteBounds(c.pos, s), c.inside) << c.what;
    EXPECT_EQ(GFXUtils::IsPosInsideClippedSpriteBounds(c.pos, s), c.inside) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Points, PointInsideTest,
                         testing::Values(PointCase{"centre", {1, 2, 0}, true},
                                         PointCase{"left edge", {0, 2, 0}, true},
                                         PointCase{"right edge", {2, 2, 0}, true},
                                         PointCase{"bottom-left corner", {0, 1.5f, 0}, true},
                                         PointCase{"top-right corner", {2, 2.5f, 0}, true},
                                         PointCase{"depth is ignored", {1, 2, -100}, true},
                                         PointCase{"a hair left", {Below(0.0f), 2, 0}, false},
                                         PointCase{"a hair right", {Above(2.0f), 2, 0}, false},
                                         PointCase{"a hair below", {1, Below(1.5f), 0}, false},
                                         PointCase{"a hair above", {1, Above(2.5f), 0}, false},
                                         PointCase{"x not a number", {kNaN, 2, 0}, false},
                                         PointCase{"y not a number", {1, kNaN, 0}, false}));

struct PairCase {
    const char* what;
    glm::vec3 second;  // centre of a 1 x 1 sprite; the first is 1 x 1 at the origin
    glm::vec3 scale2;  // its scale
    bool intersecting;
};

class PairTest : public GFXUtilsTest, public testing::WithParamInterface<PairCase> {};

// The three pair tests measure alike and are symmetric.
TEST_P(PairTest, TouchingCountsAndDepthDoesNot) {
    const PairCase c = GetParam();
    SpriteRenderer& a = Sprite("A", {0, 0, 0});
    SpriteRenderer& b = Sprite("B", c.second);
    b.transform().setLocalScale(c.scale2);
    using Test = bool (*)(const SpriteRenderer&, const SpriteRenderer&);
    const Test tests[] = {&GFXUtils::AreSpriteBoundingRectsIntersecting,
                          &GFXUtils::AreSpriteAndClippedSpriteBoundingRectsIntersecting,
                          &GFXUtils::AreClippedSpriteBoundingRectsIntersecting};
    for (Test t : tests) {
        EXPECT_EQ(t(a, b), c.intersecting) << c.what;
        EXPECT_EQ(t(b, a), c.intersecting) << c.what << " (swapped)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    testing::Values(PairCase{"overlapping", {0.5f, 0.5f, 0}, {1, 1, 1}, true},
                    PairCase{"sharing an edge", {1, 0.3f, 0}, {1, 1, 1}, true},
                    PairCase{"sharing a corner", {1, 1, 0}, {1, 1, 1}, true},
                    PairCase{"a hair apart", {Above(1.0f), 0, 0}, {1, 1, 1}, false},
                    PairCase{"apart diagonally", {1.5f, 1.5f, 0}, {1, 1, 1}, false},
                    PairCase{"far deeper", {0.5f, 0, 50}, {1, 1, 1}, true},
                    PairCase{"zero width on the edge", {0.5f, 0, 0}, {0, 1, 1}, true},
                    PairCase{"zero width a hair off", {Above(0.5f), 0, 0}, {0, 1, 1}, false}));

TEST_F(GFXUtilsTest, BoundsCollideOnlyWhenTheDepthRangesMeetToo) {
    SpriteRenderer& a = Sprite("A", {0, 0, 0});
    SpriteRenderer& b = Sprite("B", {0.5f, 0, 1});
    EXPECT_TRUE(GFXUtils::AreSpriteBoundingRectsIntersecting(a, b));
    EXPECT_FALSE(GFXUtils::AreSpriteBoundsColliding(a, b));
    b.transform().setPosition({1, 0, 0});  // same plane, edges touching
    EXPECT_TRUE(GFXUtils::AreSpriteBoundsColliding(a, b));
    EXPECT_TRUE(GFXUtils::AreSpriteBoundsColliding(b, a));
    // Turned about y, the sprite spans depth and reaches a plane half a unit behind.
    b.transform().setPosition({0, 0, 0.5f});
    b.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(GFXUtils::AreSpriteBoundsColliding(a, b));
    b.transform().setPosition({0, 0, 0.51f});
    EXPECT_FALSE(GFXUtils::AreSpriteBoundsColliding(a, b));
}

// Only the sorting order counts, ties keep the earlier collider, and only a renderer on the
// collider's own object counts.
TEST_F(GFXUtilsTest, FrontmostOfCollidersGoesBySortingOrderWithTiesToTheEarlier) {
    const auto colliderOf = [](SpriteRenderer& r) {
        return r.object().getComponent<engine::BoxCollider2D>();
    };
    engine::BoxCollider2D* first = colliderOf(Touchable("First", {0, 0, 0}, 1));
    engine::BoxCollider2D* tie = colliderOf(Touchable("Tie", {0, 0, 0}, 1));
    engine::BoxCollider2D* higher = colliderOf(Touchable("Higher", {0, 0, 5}, 3));
    engine::BoxCollider2D* lower = colliderOf(Touchable("Lower", {0, 0, -5}, -2));
    engine::BoxCollider2D& bare = BareCollider("Bare", {0, 0, 0});
    Sprite("RendererBelowBare", {0, 0, 0}, {1, 1}, &bare.object());

    const auto name = [](SpriteRenderer* r) {
        return r ? r->object().name() : std::string("none");
    };
    using List = std::vector<engine::BoxCollider2D*>;
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{first, tie})), "First");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{tie, first})), "Tie");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{first, higher, tie})), "Higher");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{lower, first})), "First");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{first, lower})), "First");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{&bare})), "none");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{&bare, nullptr, lower})),
              "Lower");
    EXPECT_EQ(name(GFXUtils::GetFrontmostSpriteFromColliders(List{})), "none");
}

// Camera at (0, 0, -10), 10 world units tall on 540 x 960 pixels: the screen's centre is
// the world origin.
TEST_F(GFXUtilsTest, ScreenPointQueriesGoThroughTheCameraAndThePhysics) {
    engine::Object& cam = e.createObject("Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.setPixelSize({540, 960});
    Touchable("Near", {0, 0, 0}, 0, {2, 2});
    Touchable("FarOnTop", {0.5f, 0, 3}, 4, {2, 2});
    BareCollider("Bare", {0, 0, -1});

    const glm::vec3 centre(270, 480, 0);
    SpriteRenderer* front = GFXUtils::GetFrontmostSpriteAtTapPos(camera, centre);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->object().name(), "FarOnTop");  // sorting order beats depth

    std::vector<std::string> names;
    for (SpriteRenderer* r : GFXUtils::GetSpritesAtTapPos(camera, centre))
        names.push_back(r->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "FarOnTop"}));  // the query's order

    // 0.8 world units left of the origin (96 px per unit) only "Near" reaches.
    const glm::vec3 left(270 - 0.8f * 96, 480, 0);
    ASSERT_NE(GFXUtils::GetFrontmostSpriteAtTapPos(camera, left), nullptr);
    EXPECT_EQ(GFXUtils::GetFrontmostSpriteAtTapPos(camera, left)->object().name(), "Near");

    EXPECT_EQ(GFXUtils::GetFrontmostSpriteAtTapPos(camera, {10, 10, 0}), nullptr);
    EXPECT_TRUE(GFXUtils::GetSpritesAtTapPos(camera, {10, 10, 0}).empty());
}

TEST(GFXUtilsColorTest, AlphaIsReplacedOrMultipliedWithoutClamping) {
    const engine::Color c{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(GFXUtils::ColorWithAlpha(c, 0.25f), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(GFXUtils::ColorWithAlpha(c, 3.0f), (engine::Color{0.2f, 0.4f, 0.6f, 3.0f}));
    EXPECT_EQ(GFXUtils::ColorWithMultAlpha(c, 0.0f), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_EQ(GFXUtils::ColorWithMultAlpha(c, 2.0f), (engine::Color{0.2f, 0.4f, 0.6f, 1.6f}));
}

}  // namespace

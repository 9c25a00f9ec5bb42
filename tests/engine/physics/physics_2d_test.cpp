// Box colliders and the 2D point queries: oriented boxes under the full transform, the
// frontmost rule and its tie-break, the order of all hits, and who takes part.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/reflect/class_desc.h"

namespace {

using engine::BoxCollider2D;

// The engine owns the physics subsystem and is declared first, because the constructor uses it to
// bind the reference. No test steps the engine: a query has to reflect changes to transforms,
// fields and hierarchy immediately.
class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest() : physics(engine.addSubsystem(std::make_unique<engine::Physics2D>(engine))) {}

    // The position is local, so under a parent it passes through the parent's transform. The size
    // is in the collider's own units, before any scale or rotation.
    BoxCollider2D& box(const std::string& name, glm::vec3 position, glm::vec2 size = {1, 1},
                       engine::Object* parent = nullptr) {
        engine::Object& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(position);
        BoxCollider2D& b = o.addComponent<BoxCollider2D>();
        b.size = size;
        return b;
    }

    // Keeps the order in which the query returns its hits, so comparing the names checks the
    // sorting as well as the set.
    std::vector<std::string> namesAt(glm::vec2 p) {
        std::vector<std::string> names;
        for (BoxCollider2D* b : physics.OverlapPointAll(p)) names.push_back(b->object().name());
        return names;
    }

    // The query gives null when nothing is hit; this turns it into a name that can be compared
    // like the others.
    std::string frontAt(glm::vec2 p) {
        BoxCollider2D* b = physics.OverlapPoint(p);
        return b ? b->object().name() : "(none)";
    }

    engine::Engine engine;
    engine::Physics2D& physics;
};

struct PointCase {
    glm::vec2 point;
    bool inside;
};

// A failed row does not stop the rest, and the message carries the point, since the line number is
// the same for all rows.
void expectCases(const BoxCollider2D& b, const std::vector<PointCase>& cases) {
    for (const PointCase& c : cases)
        EXPECT_EQ(b.overlapPoint(c.point), c.inside) << "point " << c.point.x << ", " << c.point.y;
}

TEST_F(Physics2DTest, AxisAlignedBoxIncludesItsEdgesAndCorners) {
    // Centred on (1, 2) with size 2 x 4, the box spans x 0 to 2 and y 0 to 4, edges included. NaN
    // fails every comparison, so the test must be one that a point has to pass to be inside.
    BoxCollider2D& b = box("B", {1, 2, 0}, {2, 4});
    expectCases(b, {{{1, 2}, true},
                    {{2, 4}, true},  // corner
                    {{0, 3}, true},  // left edge
                    {{1, 0}, true},  // bottom edge
                    {{2.001f, 2}, false},
                    {{1, -0.001f}, false},
                    {{NAN, 2}, false}});
}

TEST_F(Physics2DTest, RotatedBoxIsTestedAsTheTurnedRectangleNotItsBoundingBox) {
    // A 2 x 2 square turned 45 degrees about z: a diamond reaching sqrt(2) along the axes.
    BoxCollider2D& b = box("B", {1, 1, 0}, {2, 2});
    // Inside the diamond, the distances from the centre along x and y add up to at most 1.414: 0.7
    // + 0.7 = 1.4 is in, 0.9 + 0.9 = 1.8 is out.
    b.transform().setLocalEulerAngles({0, 0, 45});
    expectCases(b, {{{1 + 1.40f, 1}, true},
                    {{1, 1 - 1.40f}, true},
                    {{1 + 1.43f, 1}, false},
                    {{1 + 0.9f, 1 + 0.9f}, false},  // inside the bounding box, outside the diamond
                    {{1 + 0.7f, 1 + 0.7f}, true}});
}

TEST_F(Physics2DTest, OffsetAndParentScaleAndRotationAllApply) {
    // Parent scaled (2, 1); the child turned 90 degrees, so its local x runs along world y
    // (unscaled) and its local y along world -x (scaled by 2).
    engine::Object& parent = engine.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 1, 1});
    // The parent turns the child's local x of 1 into 10 + 1 * 2 = 12 in the world.
    BoxCollider2D& b = box("Child", {1, 0, 0}, {2, 0.5f}, &parent);
    b.transform().setLocalEulerAngles({0, 0, 90});
    // Without the offset the box would span x 11.5 to 12.5, so the points at 11.05 and 12.05 below
    // would both give the wrong answer.
    b.offset = {0, 0.25f};  // along local y: world -x by 0.25 * 2
    // Centre (12 - 0.5, 0); half width 0.5 along x, half height 1 along y.
    expectCases(b, {{{11.5f, 0}, true},
                    {{11.05f, 0.95f}, true},
                    {{12.05f, 0}, false},
                    {{10.95f, 0}, false},
                    {{11.5f, 1.05f}, false}});
    const engine::Bounds w = b.worldBounds();
    EXPECT_NEAR(w.min.x, 11.0f, 1e-5f);
    EXPECT_NEAR(w.max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(w.min.y, -1.0f, 1e-5f);
    EXPECT_NEAR(w.max.y, 1.0f, 1e-5f);
}

TEST_F(Physics2DTest, BoxTurnedAboutYProjectsNarrowerAndEdgeOnCoversNothing) {
    BoxCollider2D& b = box("B", {0, 0, 0}, {2, 2});
    // The turn narrows x only: half the width is 0.5, while y still reaches 1.
    b.transform().setLocalEulerAngles({0, 60, 0});  // width 2 * cos 60 = 1 on screen
    expectCases(b, {{{0.49f, 0}, true}, {{0.51f, 0}, false}, {{0, 0.99f}, true}});
    const engine::Bounds w = b.worldBounds();
    EXPECT_NEAR(w.max.x - w.min.x, 1.0f, 1e-5f);
    // The width lost on screen goes into depth: 2 * sin 60 is about 1.73 along z.
    EXPECT_NEAR(w.max.z - w.min.z, 2 * std::sin(glm::radians(60.0f)), 1e-5f);

    b.transform().setLocalEulerAngles({0, 90, 0});
    // The centre is the strictest point to ask about, since any sliver of width left by rounding
    // would still contain it.
    EXPECT_FALSE(b.overlapPoint({0, 0}));
    // The rotation is undone first, so that the zero width alone accounts for the miss.
    b.transform().setLocalEulerAngles({0, 0, 0});
    b.size = {0, 2};
    EXPECT_FALSE(b.overlapPoint({0, 0}));
    b.size = {-2, -2};  // counts as 2 x 2
    EXPECT_TRUE(b.overlapPoint({0.9f, -0.9f}));
}

TEST_F(Physics2DTest, WorldBoundsAreTheBoxAroundTheTurnedCorners) {
    BoxCollider2D& b = box("B", {1, 2, 3}, {2, 2});
    b.transform().setLocalEulerAngles({0, 0, 45});
    const engine::Bounds w = b.worldBounds();
    // Half the diagonal of a 2 x 2 square: the turned corners lie this far from the centre along x
    // and y. Turning about z leaves the depth at 3.
    const float r = std::sqrt(2.0f);
    EXPECT_NEAR(w.min.x, 1 - r, 1e-5f);
    EXPECT_NEAR(w.max.x, 1 + r, 1e-5f);
    EXPECT_NEAR(w.min.y, 2 - r, 1e-5f);
    EXPECT_NEAR(w.max.y, 2 + r, 1e-5f);
    EXPECT_FLOAT_EQ(w.min.z, 3);
    EXPECT_FLOAT_EQ(w.max.z, 3);
}

TEST_F(Physics2DTest, FrontmostIsTheSmallestDepthAndAllHitsComeFrontFirst) {
    // Created neither front to back nor back to front, so the expected order can only come from
    // sorting by depth; smaller z is nearer.
    box("Middle", {0, 0, 0}, {4, 4});
    box("Back", {0, 0, 2}, {4, 4});
    box("Front", {0.5f, 0, -1}, {1, 1});
    EXPECT_EQ(frontAt({0.5f, 0}), "Front");
    EXPECT_EQ(namesAt({0.5f, 0}), (std::vector<std::string>{"Front", "Middle", "Back"}));
    // Front only spans x 0 to 1, so at -1.5 it drops out and the next one behind it is picked.
    EXPECT_EQ(frontAt({-1.5f, 0}), "Middle");
    EXPECT_EQ(namesAt({-1.5f, 0}), (std::vector<std::string>{"Middle", "Back"}));
    EXPECT_EQ(frontAt({5, 5}), "(none)");
    EXPECT_TRUE(namesAt({5, 5}).empty());
}

TEST_F(Physics2DTest, EqualDepthsKeepHierarchyOrderNotCreationOrder) {
    box("First", {0, 0, 0});
    BoxCollider2D& second = box("Second", {0, 0, 0});
    engine::Object& holder = engine.createObject("Holder");
    // Child has no place among the roots; it is ordered by where its parent stands, after First.
    box("Child", {0, 0, 0}, {1, 1}, &holder);
    second.object().setSiblingIndex(0);  // roots now: Second, First, Holder
    EXPECT_EQ(frontAt({0, 0}), "Second");
    EXPECT_EQ(namesAt({0, 0}), (std::vector<std::string>{"Second", "First", "Child"}));

    // The kept scene comes after the loaded one.
    engine.dontDestroyOnLoad(second.object());
    // No depth has changed, yet Second goes from first to last, and the single query has to follow
    // the same tie-break.
    EXPECT_EQ(namesAt({0, 0}), (std::vector<std::string>{"First", "Child", "Second"}));
    EXPECT_EQ(frontAt({0, 0}), "First");
}

TEST_F(Physics2DTest, DepthIsMeasuredOnATiltedBoxAtThePoint) {
    // Turned 45 degrees about x: its plane lies at z = y, so it is in front of a flat box at
    // z = 0.25 below y = 0.25 and behind it above.
    BoxCollider2D& tilted = box("Tilted", {0, 0, 0}, {4, 4});
    tilted.transform().setLocalEulerAngles({45, 0, 0});
    box("Flat", {0, 0, 0.25f}, {4, 4});
    // The tilted box has depth -0.5 here, in front of 0.25, and 0.5 at the next point, behind it.
    // Comparing the depths of the centres, 0 and 0.25, would pick Tilted both times.
    EXPECT_EQ(frontAt({0, -0.5f}), "Tilted");
    EXPECT_EQ(frontAt({0, 0.5f}), "Flat");
    // Tilted reaches about 1.41 up and down in y, so the point is on it and there is a depth to
    // read.
    EXPECT_NEAR(*tilted.depthAt({0, 0.5f}), 0.5f, 1e-5f);
}

TEST_F(Physics2DTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    // The colliders to be skipped all lie in front of Plain, so one that is wrongly kept would
    // also become the frontmost.
    BoxCollider2D& disabled = box("Disabled", {0, 0, -3});
    BoxCollider2D& inactive = box("Inactive", {0, 0, -2});
    engine::Object& hiddenParent = engine.createObject("HiddenParent");
    box("UnderHidden", {0, 0, -1.5f}, {1, 1}, &hiddenParent);
    BoxCollider2D& doomed = box("Doomed", {0, 0, -1});
    box("Plain", {0, 0, 0});

    disabled.setEnabled(false);
    inactive.object().setActive(false);
    // Only the parent is switched off; the collider below it must drop out although its own flags
    // are unchanged.
    hiddenParent.setActive(false);
    // The object still exists during the queries below, so they have to leave it out as soon as it
    // is marked.
    engine.destroy(doomed.object());  // completes at the end of the frame
    EXPECT_EQ(namesAt({0, 0}), (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(frontAt({0, 0}), "Plain");

    disabled.setEnabled(true);
    hiddenParent.setActive(true);
    // Back in by depth: -3, -1.5, 0. Inactive is still switched off, and Doomed does not return.
    EXPECT_EQ(namesAt({0, 0}), (std::vector<std::string>{"Disabled", "UnderHidden", "Plain"}));
}

TEST_F(Physics2DTest, DescribedFieldsSurviveCloning) {
    BoxCollider2D& b = box("Original", {0, 0, 0});
    const engine::ClassDesc& desc = BoxCollider2D::staticClass();
    ASSERT_NE(desc.findField("size"), nullptr);
    ASSERT_NE(desc.findField("offset"), nullptr);
    ASSERT_NE(desc.findField("enabled"), nullptr);
    // The values are written through the class description rather than the members, so this also
    // checks that each entry reaches the right field.
    EXPECT_TRUE(desc.findField("size")->set(b, glm::vec2(3, 0.5f)));
    EXPECT_TRUE(desc.findField("offset")->set(b, glm::vec2(-1, 2)));
    EXPECT_TRUE(desc.findField("enabled")->set(b, false));
    EXPECT_FALSE(b.enabled());

    engine::Object& copy = engine.instantiate(b.object());
    auto* c = copy.getComponent<BoxCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size, glm::vec2(3, 0.5f));
    EXPECT_EQ(c->offset, glm::vec2(-1, 2));
    EXPECT_FALSE(c->enabled());
    // The clone copied the disabled state and the original is disabled too, so nothing answers at
    // the shared centre (-1, 2), which is the offset from the origin.
    EXPECT_EQ(frontAt({-1, 2}), "(none)");
    c->setEnabled(true);
    // The original remains disabled, so this hit proves that the clone answers with its own copied
    // size and offset.
    EXPECT_EQ(frontAt({-1, 2}), "Original(Clone)");
}

}  // namespace

// Vertical and horizontal layout groups: padding, spacing, alignment, min / preferred /
// flexible sizes, uncontrolled children, nesting; and ContentSizeFitter.
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_test_support.h"

namespace {

using engine::LayoutElement;
using engine::Object;
using engine::RectTransform;
using engine::UIRect;

// A group at the canvas's bottom-left; canvas units are pixels.
struct GroupScene {
    // Call this before child(), which parents its objects to groupObject. A size with a height
    // other than 1000 also needs groupHeight set by the caller, or topOf() measures from the wrong
    // edge.
    template <class Group>
    Group& makeGroup(glm::vec2 size = {1000, 1000}) {
        groupObject = &scene.box("Group", {0, 0}, size);
        Group& g = groupObject->addComponent<Group>();
        g.padding = {10, 20, 30, 40};  // left, top, right, bottom
        g.spacing = 10;
        // Only the height is released from forced expansion, so spare height stays visible to the
        // tests while the width still fills the group.
        g.childForceExpandHeight = false;
        return g;
    }
    // Adds a box under the group with the given height limits. Its own 7 x 7 size differs from the
    // sizes the tests expect from layout, so a child that was left alone can be told apart. The
    // returned element lets a test change further settings.
    LayoutElement& child(float minH, float prefH, float flexH) {
        Object& o = scene.box("C" + std::to_string(children.size()), {0, 0}, {7, 7}, groupObject);
        auto& e = o.addComponent<LayoutElement>();
        e.minHeight = minH;
        e.preferredHeight = prefH;
        e.flexibleHeight = flexH;
        children.push_back(&o);
        return e;
    }
    UIRect rectOf(int i) { return children[i]->getComponent<RectTransform>()->canvasRect(); }
    // Distance of child i's top edge from the group's top (1000), and its height.
    float topOf(int i) { return groupHeight - rectOf(i).max().y; }

    uitest::UIScene scene;
    Object* groupObject = nullptr;
    std::vector<Object*> children;
    // The group's box starts at y = 0 and y grows upwards, so the group's height is also the y of
    // its top edge.
    float groupHeight = 1000;
};

// The helpers live in a plain struct so that a test can either inherit one scene or create a new
// one for each case.
class LayoutGroupTest : public ::testing::Test, public GroupScene {};

TEST(LayoutGroupSizes, VerticalGroupSharesTheHeightByMinPreferredAndFlexibleSizes) {
    struct Case {
        const char* what;
        float groupHeight;
        float flexible[3];
        engine::TextAnchor align;
        float tops[3], heights[3];
    };
    // Inner height = groupHeight - 60; preferred 100 + 200 + 300 and two gaps of 10 = 620.
    const Case cases[] = {
        {"room to spare, nothing flexible: preferred sizes from the top",
         1000,
         {0, 0, 0},
         engine::TextAnchor::UpperLeft,
         {20, 130, 340},
         {100, 200, 300}},
        {"nothing flexible, centred: the block sits in the middle",
         1000,
         {0, 0, 0},
         engine::TextAnchor::MiddleLeft,
         {180, 290, 500},
         {100, 200, 300}},
        {"the rest (320) goes to the flexible children by weight",
         1000,
         {1, 0, 3},
         engine::TextAnchor::UpperLeft,
         {20, 210, 420},
         {180, 200, 540}},
        {"too little room: each child as far from min to preferred (0.5)",
         530,
         {1, 1, 1},
         engine::TextAnchor::UpperLeft,
         {20, 105, 265},
         {75, 150, 225}},
        {"less than the min sizes: min sizes, overflowing",
         100,
         {0, 0, 0},
         engine::TextAnchor::UpperLeft,
         {20, 80, 190},
         {50, 100, 150}},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps children and rects of the previous case out of the next
        // one.
        GroupScene s;
        s.groupHeight = c.groupHeight;
        auto& g = s.makeGroup<engine::VerticalLayoutGroup>({1000, c.groupHeight});
        g.childAlignment = c.align;
        s.child(50, 100, c.flexible[0]);
        s.child(100, 200, c.flexible[1]);
        s.child(150, 300, c.flexible[2]);
        // The layout has to run before the rects are read; until then the children still have
        // their 7 x 7 boxes.
        s.scene.ui->refresh();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.topOf(i), c.tops[i], 1e-3f) << c.what << ", child " << i;
            EXPECT_NEAR(s.rectOf(i).size.y, c.heights[i], 1e-3f) << c.what << ", child " << i;
            // Across: forced to expand, so the whole inner width.
            EXPECT_EQ(s.rectOf(i).min.x, 10) << c.what;
            EXPECT_EQ(s.rectOf(i).size.x, 960) << c.what;
        }
    }
}

TEST_F(LayoutGroupTest, HorizontalGroupKeepsUncontrolledSizesAndAlignsAcross) {
    auto& g = makeGroup<engine::HorizontalLayoutGroup>();
    g.childControlWidth = false;
    g.childControlHeight = false;
    // With no forced expansion, the spare 960 - 310 = 650 units stay to the left of the row
    // instead of separating the children.
    g.childForceExpandWidth = false;
    g.childAlignment = engine::TextAnchor::LowerRight;
    for (float w : {100.0f, 200.0f}) {
        children.push_back(
            &scene.box("C" + std::to_string(children.size()), {0, 0}, {w, w / 2}, groupObject));
    }
    scene.ui->refresh();
    // Row of 100 + 10 + 200 at the right of the inner rect (x 10..970), on its bottom (y 40).
    EXPECT_EQ(rectOf(0), (UIRect{{660, 40}, {100, 50}}));
    // Both children share y = 40 although their heights are 50 and 100, which shows that alignment
    // across the row is done for each child separately.
    EXPECT_EQ(rectOf(1), (UIRect{{770, 40}, {200, 100}}));
}

// Preferred heights travel upwards, from cells to row and grid, then to the column and its fitter,
// while widths are handed down from the column. One refresh has to settle both directions.
TEST_F(LayoutGroupTest, NestedGroupAndFitterSizeToTheirContent) {
    // A column whose height fits its content: a row of two 100-high cells and a fixed grid.
    auto& column = makeGroup<engine::VerticalLayoutGroup>();
    column.childAlignment = engine::TextAnchor::UpperLeft;
    auto& fitter = groupObject->addComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& rt = *groupObject->getComponent<RectTransform>();
    // With the pivot on the top edge, the fitter's change from 1000 to 270 moves only the bottom
    // edge.
    rt.pivot = {0, 1};
    rt.anchoredPosition = {0, 1000};  // top edge stays at 1000

    Object& row = scene.box("Row", {0, 0}, {1, 1}, groupObject);
    auto& rowGroup = row.addComponent<engine::HorizontalLayoutGroup>();
    rowGroup.childForceExpandHeight = false;
    for (int i = 0; i < 2; ++i) {
        auto& e = scene.box("Cell", {0, 0}, {1, 1}, &row).addComponent<LayoutElement>();
        e.preferredHeight = 100;
    }
    Object& gridObject = scene.box("Grid", {0, 0}, {1, 1}, groupObject);
    auto& grid = gridObject.addComponent<engine::GridLayout>();
    grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    // Three children in two columns need two rows, so the grid prefers 2 x 50 = 100 units of
    // height.
    grid.constraintCount = 2;
    grid.cellSize = {100, 50};
    for (int i = 0; i < 3; ++i) scene.box("G", {0, 0}, {1, 1}, &gridObject);

    scene.ui->refresh();
    // 20 + 100 + 10 + (2 rows x 50) + 40.
    EXPECT_NEAR(rt.canvasRect().size.y, 270, 1e-3f);
    EXPECT_NEAR(rt.canvasRect().max().y, 1000, 1e-3f);
    const UIRect rowRect = row.getComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(rowRect.size.y, 100, 1e-3f);
    EXPECT_NEAR(rowRect.size.x, 960, 1e-3f);
    // The row has no padding or spacing set, so its two cells share 960 equally and the second
    // starts 480 after the row's left edge at 10.
    EXPECT_NEAR(row.child(1)->getComponent<RectTransform>()->canvasRect().min.x, 10 + 480, 1e-3f);
    EXPECT_NEAR(gridObject.getComponent<RectTransform>()->canvasRect().size.y, 100, 1e-3f);
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    makeGroup<engine::VerticalLayoutGroup>();
    child(0, 100, 0);
    child(0, 100, 0).ignoreLayout = true;
    child(0, 100, 0);
    children[0]->setActive(false);
    scene.ui->refresh();
    // Child 2 must come first, directly below the top padding of 20. If one of the others still
    // took a place, it would start at 20 + 100 + 10 = 130.
    EXPECT_NEAR(topOf(2), 20, 1e-3f);
    EXPECT_EQ(rectOf(1).size, glm::vec2(7, 7));  // left alone
}

}  // namespace

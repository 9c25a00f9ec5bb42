// GridLayout: cells in sibling order from the upper-left corner, spacing, column constraint,
// inactive children skipped, and re-layout when settings or children change.
#include <gtest/gtest.h>

#include "engine/ui/grid_layout.h"
#include "ui_test_support.h"

namespace {

using engine::GridLayout;
using engine::Object;
using engine::RectTransform;
using engine::UIRect;

class GridLayoutTest : public ::testing::Test {
protected:
    GridLayoutTest() {
        // The grid's rect: min (40, 100), size (1000, 1800): upper-left corner at (40, 1900).
        gridObject = &scene.box("Grid", {40, 100}, {1000, 1800});
        grid = &gridObject->addComponent<GridLayout>();
        grid->cellSize = {100, 150};
        grid->spacing = {10, 20};
        grid->constraint = GridLayout::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        for (int i = 0; i < 5; ++i)
            children.push_back(&scene.box("C" + std::to_string(i), {0, 0}, {1, 1}, gridObject));
    }

    UIRect rectOf(const Object& o) { return o.getComponent<RectTransform>()->canvasRect(); }
    // The cell at column c, row r for the fixture's cell size and spacing.
    UIRect cell(int c, int r, glm::vec2 size = {100, 150}, glm::vec2 gap = {10, 20}) {
        const float top = 1900 - static_cast<float>(r) * (size.y + gap.y);
        return {{40 + static_cast<float>(c) * (size.x + gap.x), top - size.y}, size};
    }

    uitest::UIScene scene;
    Object* gridObject = nullptr;
    GridLayout* grid = nullptr;
    std::vector<Object*> children;
};

TEST_F(GridLayoutTest, FillsRowsLeftToRightWithSpacingAndSkipsInactiveChildren) {
    children[1]->setActive(false);
    scene.ui->refresh();
    EXPECT_EQ(rectOf(*children[0]), cell(0, 0));
    EXPECT_EQ(rectOf(*children[2]), cell(1, 0));
    EXPECT_EQ(rectOf(*children[3]), cell(2, 0));
    EXPECT_EQ(rectOf(*children[4]), cell(0, 1));  // fourth placed child wraps to row 2
    // The inactive child keeps the rect it had.
    EXPECT_EQ(rectOf(*children[1]), (UIRect{{40, 100}, {1, 1}}));
}

TEST_F(GridLayoutTest, KeepsEachChildsPivot) {
    children[0]->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    scene.ui->refresh();
    EXPECT_EQ(rectOf(*children[0]), cell(0, 0));
    EXPECT_EQ(children[0]->getComponent<RectTransform>()->anchoredPosition, glm::vec2(50, -75));
}

TEST_F(GridLayoutTest, FollowsSiblingOrderAndActivationOnTheNextFrame) {
    scene.engine.step();
    children[4]->setSiblingIndex(0);
    children[0]->setActive(false);
    scene.engine.step();
    EXPECT_EQ(rectOf(*children[4]), cell(0, 0));
    EXPECT_EQ(rectOf(*children[1]), cell(1, 0));
    EXPECT_EQ(rectOf(*children[2]), cell(2, 0));
    EXPECT_EQ(rectOf(*children[3]), cell(0, 1));
}

TEST_F(GridLayoutTest, CellSizeSetAtRunTimeIsLaidOutInTheSameFrame) {
    scene.engine.step();
    // As a component would in its update: the grid is laid out again before drawing.
    grid->setCellSize({200, 100});
    scene.ui->lateUpdate(scene.engine);
    EXPECT_EQ(rectOf(*children[4]), cell(1, 1, {200, 100}));
    EXPECT_EQ(children[4]->getComponent<RectTransform>()->sizeDelta, glm::vec2(200, 100));
}

TEST_F(GridLayoutTest, ColumnCountBelowOneCountsAsOne) {
    grid->constraintCount = 0;
    grid->layoutNow();
    EXPECT_EQ(rectOf(*children[2]), cell(0, 2));
}

TEST_F(GridLayoutTest, FlexibleTakesAsManyColumnsAsFitTheWidth) {
    grid->constraint = GridLayout::Constraint::Flexible;
    grid->cellSize = {300, 100};
    grid->spacing = {50, 0};  // (1000 + 50) / 350 = 3 columns exactly
    grid->layoutNow();
    EXPECT_EQ(rectOf(*children[2]), cell(2, 0, {300, 100}, {50, 0}));
    EXPECT_EQ(rectOf(*children[3]), cell(0, 1, {300, 100}, {50, 0}));
}

TEST_F(GridLayoutTest, ChildAlignmentCentresTheBlockOfUsedCells) {
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    grid->constraintCount = 2;
    grid->cellSize = {100, 100};
    grid->spacing = {0, 0};
    children[4]->setActive(false);  // 4 children: a 200 x 200 block in a 1000 x 1800 rect
    grid->layoutNow();
    EXPECT_EQ(rectOf(*children[0]), (UIRect{{40 + 400, 100 + 900}, {100, 100}}));
    EXPECT_EQ(rectOf(*children[3]), (UIRect{{40 + 500, 100 + 800}, {100, 100}}));
}

}  // namespace

namespace {

// FitWidth: how many columns and how wide, for a padded width and the min / max cell width.
TEST(GridFitWidth, ChoosesColumnsAndCellWidthWithinTheLimits) {
    struct Case {
        float width, minW, maxW, gap;
        int fixedColumns;  // 0: Flexible
        int columns;
        float cellWidth;
    };
    const Case cases[] = {
        {1000, 140, 260, 0, 0, 4, 250},  // fewest columns with cells <= 260
        {1040, 140, 260, 0, 0, 4, 260},  // exactly 4 at the maximum
        {300, 140, 150, 10, 0, 2, 145},  // (300 - 10) / 2
        {1000, 300, 320, 0, 0, 3, 320},  // 4 would be below the minimum: 3, capped at 320
        {100, 140, 260, 0, 0, 1, 100},   // narrower than one cell: one cell, the whole width
        {900, 0, 260, 30, 3, 3, 260},    // fixed count: (900 - 60) / 3 = 280, capped
        {900, 0, 0, 30, 3, 3, 280},      // no cap
    };
    for (const Case& c : cases) {
        engine::GridLayout grid;
        grid.cellFit = engine::GridLayout::CellFit::FitWidth;
        grid.cellSize = {100, 150};  // cells keep 1.5 height per width
        grid.spacing = {c.gap, 0};
        grid.minCellWidth = c.minW;
        grid.maxCellWidth = c.maxW;
        if (c.fixedColumns > 0) {
            grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
            grid.constraintCount = c.fixedColumns;
        }
        EXPECT_EQ(grid.columnsFor(20, c.width), c.columns) << "width " << c.width;
        const glm::vec2 cell = grid.cellSizeFor(c.width);
        EXPECT_NEAR(cell.x, c.cellWidth, 1e-3f) << "width " << c.width;
        EXPECT_NEAR(cell.y, c.cellWidth * 1.5f, 1e-3f) << "width " << c.width;
    }
}

TEST_F(GridLayoutTest, FitWidthFillsThePaddedRectAndReportsItsHeight) {
    grid->cellFit = GridLayout::CellFit::FitWidth;
    grid->padding = {20, 30, 20, 0};  // inner width 960
    grid->spacing = {0, 10};
    grid->cellSize = {1, 1};
    grid->layoutNow();  // 3 columns of 320 x 320, 2 rows
    EXPECT_EQ(grid->usedCellSize(), glm::vec2(320, 320));
    EXPECT_EQ(rectOf(*children[4]), (UIRect{{40 + 20 + 320, 1900 - 30 - 650}, {320, 320}}));
    EXPECT_NEAR(grid->preferredSize({1000, 1}).y, 30 + 650, 1e-3f);
}

}  // namespace

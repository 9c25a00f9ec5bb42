/*
 * Arranges the participating children of an object in equal cells. Measuring and placing run the
 * same chain: count the children, take the padded width, derive the cell size from it, then the
 * columns, then the rows. That shared chain is what keeps preferredSize in step with
 * layoutChildren for the same width, so a change to one has to be made in the other. The settings
 * are read afresh on each call, and the one thing a layout stores here is the cell size it used.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(GridLayout)

void GridLayout::describe(ClassBuilder<GridLayout>& c) {
    c.builtIn();
    c.field("cellSize", &GridLayout::cellSize);
    c.field("spacing", &GridLayout::spacing);
    c.field("padding", &GridLayout::padding);
    c.field("constraint", &GridLayout::constraint)
        .enumNames({{"Flexible", 0}, {"FixedColumnCount", 1}});
    c.field("constraintCount", &GridLayout::constraintCount);
    c.field("childAlignment", &GridLayout::childAlignment).enumNames(textAnchorNames());
    c.field("cellFit", &GridLayout::cellFit).enumNames({{"Fixed", 0}, {"FitWidth", 1}});
    c.field("minCellWidth", &GridLayout::minCellWidth);
    c.field("maxCellWidth", &GridLayout::maxCellWidth);
    c.field("usedCellSize", &GridLayout::usedCellSize_).isPrivate();
}

namespace {
// Slack against rounding: a quotient of 2.9999 that stands for 3 still floors to 3. It is also the
// least minimum cell width, which keeps the divisor minW + gap above zero.
constexpr float kEpsilon = 0.001f;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Uses the same test as the placing loop in layoutChildren, so the count and the cells handed out
// agree.
int GridLayout::placedChildCount() const {
    int count = 0;
    for (const auto& child : object().children())
        if (takesPartInLayout(*child)) ++count;
    return count;
}

// Callers divide by the result, so each branch holds it to at least one column.
int GridLayout::columnsFor(int childCount, float gridWidth) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    const float gap = std::max(0.0f, finiteOr(spacing.x, 0));
    if (cellFit == CellFit::FitWidth) {
        if (!std::isfinite(gridWidth) || gridWidth <= 0) return 1;
        const float minW = std::max(kEpsilon, finiteOr(minCellWidth, 0));
        const float maxW = finiteOr(maxCellWidth, 0) > 0 ? maxCellWidth : 0;
        // Most columns keeping cells at least minW wide; fewest keeping them at most maxW.
        const float most = std::max(1.0f, std::floor((gridWidth + gap) / (minW + gap) + kEpsilon));
        // For gridWidth 320, gap 10, minW 50 and maxW 100, most is floor(330 / 60) = 5 and fewest
        // is ceil(330 / 110) = 3, so three columns are used. With no cap fewest is 1.
        const float fewest =
            maxW > 0 ? std::max(1.0f, std::ceil((gridWidth + gap) / (maxW + gap) - kEpsilon)) : 1;
        // When the two limits conflict, most wins and the minimum width is kept. The limit of 4096
        // is applied while the value is still a float, so the cast to int stays in range.
        return static_cast<int>(std::min(std::min(fewest, most), 4096.0f));
    }
    const float step = cellSize.x + spacing.x;
    // The negated test also catches a NaN step, which step <= 0 would let through; the children
    // then all share one row.
    if (!(step > 0) || !std::isfinite(gridWidth)) return std::max(1, childCount);
    // n cells have n - 1 gaps, so one gap is added to the width before dividing: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3.
    const float fit = std::floor((gridWidth + spacing.x) / step + kEpsilon);
    return static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(std::max(1, childCount))));
}

glm::vec2 GridLayout::cellSizeFor(float innerWidth) const {
    if (cellFit == CellFit::Fixed) return cellSize;
    const int columns = columnsFor(0, innerWidth);  // the count matters only to Fixed cells
    const float gap = std::max(0.0f, finiteOr(spacing.x, 0));
    // The gaps come off before the width is shared: (320 - 2 * 10) / 3 = 100 for three columns.
    float w = (finiteOr(innerWidth, 0) - gap * static_cast<float>(columns - 1)) /
              static_cast<float>(columns);
    if (finiteOr(maxCellWidth, 0) > 0) w = std::min(w, maxCellWidth);
    w = std::max(w, 0.0f);
    // A cellSize of 100 x 50 gives 0.5, so a cell 120 wide becomes 60 high. A cellSize.x that is
    // not positive, or a ratio that is not finite, gives square cells.
    const float aspect = cellSize.x > 0 && std::isfinite(cellSize.y / cellSize.x)
                             ? std::max(0.0f, cellSize.y / cellSize.x)
                             : 1.0f;
    return {w, w * aspect};
}

glm::vec2 GridLayout::preferredSize(glm::vec2 gridSize) const {
    const glm::vec2 pad{padding.x + padding.z, padding.y + padding.w};
    const int count = placedChildCount();
    // With no children the sums below would count minus one gap on each axis.
    if (count == 0) return pad;
    const float inner = gridSize.x - pad.x;
    const glm::vec2 cell = cellSizeFor(inner);
    const int columns = columnsFor(count, inner);
    const int usedColumns = std::min(columns, count);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    return pad +
           glm::vec2{static_cast<float>(usedColumns) * cell.x +
                         static_cast<float>(usedColumns - 1) * spacing.x,
                     static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing.y};
}

void GridLayout::layoutChildren(glm::vec2 gridSize) {
    const Object& self = object();
    const int count = placedChildCount();
    if (count == 0) return;

    const glm::vec2 inner{gridSize.x - padding.x - padding.z, gridSize.y - padding.y - padding.w};
    const glm::vec2 cell = cellSizeFor(inner.x);
    // Set after the early return, so a grid with nothing to place keeps the previous value.
    usedCellSize_ = cell;
    const int columns = columnsFor(count, inner.x);
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block{
        static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing.y};
    const glm::vec2 frac = anchorFraction(childAlignment);
    // Offsets of the block from the grid's upper-left corner, x right and y down.
    const float offsetX = padding.x + (inner.x - block.x) * frac.x;
    // The offset runs downwards, so the fraction is flipped: a frac.y of 1 leaves the block at the
    // top.
    const float offsetY = padding.y + (inner.y - block.y) * (1.0f - frac.y);

    int index = 0;
    for (const auto& child : self.children()) {
        if (!takesPartInLayout(*child)) continue;
        const int column = index % columns;
        const int row = index / columns;
        // Advances for placed children only, so a skipped child leaves no hole.
        ++index;
        placeChildAlong(*child, 0, offsetX + static_cast<float>(column) * (cell.x + spacing.x),
                        cell.x);
        placeChildAlong(*child, 1, offsetY + static_cast<float>(row) * (cell.y + spacing.y),
                        cell.y);
    }
}

void GridLayout::layoutNow() {
    layoutChildren(canvasRectOf(object()).size);
}

}  // namespace engine

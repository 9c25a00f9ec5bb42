#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(GridLayout)

void GridLayout::describe(ClassBuilder<GridLayout>& c) {
    c.builtIn();
    c.field("cellSize", &GridLayout::cellSize);
    c.field("spacing", &GridLayout::spacing);
    c.field("constraint", &GridLayout::constraint)
        .enumNames({{"Flexible", 0}, {"FixedColumnCount", 1}});
    c.field("constraintCount", &GridLayout::constraintCount);
    c.field("childAlignment", &GridLayout::childAlignment).enumNames(textAnchorNames());
}

namespace {
bool placed(const Object& child) {
    return child.activeSelf() && child.getComponent<RectTransform>() != nullptr;
}
}  // namespace

int GridLayout::columnsFor(int childCount, float gridWidth) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    const float step = cellSize.x + spacing.x;
    if (!(step > 0) || !std::isfinite(gridWidth)) return std::max(1, childCount);
    const float fit = std::floor((gridWidth + spacing.x) / step + 0.001f);
    return static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(std::max(1, childCount))));
}

void GridLayout::layoutChildren(glm::vec2 gridSize) {
    const Object& self = object();
    int count = 0;
    for (const auto& child : self.children())
        if (placed(*child)) ++count;
    if (count == 0) return;

    const int columns = columnsFor(count, gridSize.x);
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block{
        static_cast<float>(usedColumns) * cellSize.x +
            static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const glm::vec2 frac = anchorFraction(childAlignment);
    // Offsets of the block from the grid's upper-left corner, x right and y down.
    const float offsetX = (gridSize.x - block.x) * frac.x;
    const float offsetY = (gridSize.y - block.y) * (1.0f - frac.y);

    int index = 0;
    for (const auto& child : self.children()) {
        if (!placed(*child)) continue;
        RectTransform& rt = *child->getComponent<RectTransform>();
        const int column = index % columns;
        const int row = index / columns;
        ++index;
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = cellSize;
        const float left = offsetX + static_cast<float>(column) * (cellSize.x + spacing.x);
        const float down = offsetY + static_cast<float>(row) * (cellSize.y + spacing.y);
        rt.anchoredPosition = {left + rt.pivot.x * cellSize.x,
                               -(down + (1.0f - rt.pivot.y) * cellSize.y)};
    }
}

void GridLayout::layoutNow() {
    layoutChildren(canvasRectOf(object()).size);
}

}  // namespace engine

#pragma once
// GridLayout: places the RectTransforms of its object's children in a grid of equal cells.
//
// Children are taken in sibling order; inactive children and children without a
// RectTransform are skipped and take no cell. Cells fill rows from the upper-left corner,
// left to right, then downwards. Each placed child gets anchors at the grid's upper-left
// corner, sizeDelta = cellSize and the anchoredPosition that puts its cell in place (its
// pivot is kept). The block of used cells sits in the grid's rect by childAlignment.
//
// The UISystem lays out every active grid of its canvases each frame before hit tests and
// drawing, so cell size changes and added, removed, reordered or (de)activated children show
// in the same frame; layoutNow() does it at once for code that reads rects right away.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class GridLayout : public Component {
    ENGINE_COMPONENT(GridLayout, Component)
public:
    enum class Constraint : std::int32_t {
        Flexible,          // as many columns as fit the grid's width (at least one)
        FixedColumnCount,  // constraintCount columns (at least one)
    };

    glm::vec2 cellSize{100.0f, 100.0f};  // canvas units
    glm::vec2 spacing{0.0f, 0.0f};       // canvas units between cells
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void setCellSize(glm::vec2 size) { cellSize = size; }

    // Columns used for `childCount` children in a grid `gridWidth` canvas units wide.
    int columnsFor(int childCount, float gridWidth) const;
    // Places the children in a grid rect of `gridSize` canvas units.
    void layoutChildren(glm::vec2 gridSize);
    // The same with the grid's current rect.
    void layoutNow();
};

}  // namespace engine

#pragma once
// GridLayout: places the RectTransforms of its object's children in a grid of equal cells.
//
// Children are taken in sibling order; inactive children, children without a RectTransform
// and children whose LayoutElement ignores layout are skipped and take no cell. Cells fill
// rows from the upper-left corner of the grid's rect less its padding, left to right, then
// downwards. Each placed child gets anchors at the grid's upper-left corner, sizeDelta = the
// cell size and the anchoredPosition that puts its cell in place (its pivot is kept). The
// block of used cells sits in the padded rect by childAlignment.
//
// Cell size, by cellFit:
//   Fixed (the default): cellSize, as set (setCellSize at run time).
//   FitWidth: the cells share the padded width. With constraint FixedColumnCount there are
//     constraintCount columns; with Flexible, the fewest columns whose cells are at most
//     maxCellWidth wide, but never so many that a cell would be narrower than minCellWidth.
//     The width is then capped at maxCellWidth (0 = no cap); a padded width narrower than
//     minCellWidth gives one column as wide as the padded width, so the grid never leaves
//     its rect. The cell's height keeps cellSize's aspect (height / width), so
//     setCellSize still chooses the shape of the cells.
// usedCellSize() is the size of the last layout.
//
// The UISystem lays out every active grid of its canvases each frame before hit tests and
// drawing, so cell size changes and added, removed, reordered or (de)activated children show
// in the same frame; layoutNow() does it at once for code that reads rects right away.
// preferredSize() is what the grid needs for all its cells (a ContentSizeFitter on the grid
// makes its rect that tall, which a ScrollRect then scrolls).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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
    enum class CellFit : std::int32_t { Fixed, FitWidth };

    glm::vec2 cellSize{100.0f, 100.0f};  // canvas units
    glm::vec2 spacing{0.0f, 0.0f};       // canvas units between cells
    glm::vec4 padding{0, 0, 0, 0};       // left, top, right, bottom; canvas units
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    CellFit cellFit = CellFit::Fixed;
    float minCellWidth = 0;  // FitWidth, canvas units
    float maxCellWidth = 0;  // FitWidth, canvas units; 0 = no cap

    void setCellSize(glm::vec2 size) { cellSize = size; }

    // Columns used for `childCount` children in a grid whose padded width is `gridWidth`
    // canvas units (with FitWidth the count the cells are sized for).
    int columnsFor(int childCount, float gridWidth) const;
    // The cell size for a padded width of `innerWidth` canvas units.
    glm::vec2 cellSizeFor(float innerWidth) const;
    // The size the grid needs, padding included, for its placed children in a rect of
    // `gridSize` canvas units (only the width of `gridSize` matters).
    glm::vec2 preferredSize(glm::vec2 gridSize) const;
    // Places the children in a grid rect of `gridSize` canvas units.
    void layoutChildren(glm::vec2 gridSize);
    // The same with the grid's current rect.
    void layoutNow();
    glm::vec2 usedCellSize() const { return usedCellSize_; }

private:
    int placedChildCount() const;
    glm::vec2 usedCellSize_{0, 0};
};

}  // namespace engine

#pragma once
// VerticalLayoutGroup and HorizontalLayoutGroup: place the children of their object in one
// column (top to bottom) or one row (left to right), in sibling order, inside the group's
// rect less its padding, with `spacing` canvas units between neighbours.
//
// Sizes (see layout_element.h for what a child asks): along the group's axis, when the
// children's preferred sizes do not fit, each child gets its min size plus the same
// fraction of the way to its preferred size; when they fit, the space left over goes to the
// children in proportion to their flexible sizes, and with no flexible child the block of
// children sits in the group's rect by childAlignment. Across the axis a controlled child
// gets the whole inner size when it is flexible, else its preferred size (never more than
// the inner size, never less than its min); an uncontrolled child keeps its size. Each
// child is placed across the axis by childAlignment too.
//
// With childControlWidth / childControlHeight off, the group moves its children but keeps
// their sizes on that axis. childForceExpandWidth / childForceExpandHeight make every child
// at least flexible 1 on that axis (the children share the space left over).
//
// Placing changes each child's anchors (to the group's upper-left corner on the axes placed),
// sizeDelta and anchoredPosition; its pivot is kept. The UISystem lays out every group of
// its canvases each frame, parents before children, widths before heights, before hit
// tests and drawing; layoutNow() does it at once.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class LayoutGroup : public Component {
    ENGINE_COMPONENT(LayoutGroup, Component)
public:
    glm::vec4 padding{0, 0, 0, 0};  // left, top, right, bottom; canvas units
    float spacing = 0;              // canvas units between neighbours
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // 0: children in a row (x), 1: in a column (y).
    virtual int layoutAxis() const = 0;
    // What the group needs along `axis` with a rect of `size`: padding, spacing and its
    // children's sizes (summed along the layout axis, the largest across it).
    AxisSizes sizesAlong(int axis, glm::vec2 size) const;
    // Places the children for a group rect of `size` canvas units.
    void layoutChildren(glm::vec2 size);
    // The same with the group's current rect.
    void layoutNow();

private:
    void placeAlong(int axis, glm::vec2 size);
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup, LayoutGroup)
public:
    int layoutAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, LayoutGroup)
public:
    int layoutAxis() const override { return 1; }
};

}  // namespace engine

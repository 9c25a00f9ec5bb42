#pragma once
// LayoutElement: the sizes a layout group gives a child, set by hand. Any value below 0 is
// unset and leaves that size to the child's own content (a nested layout group or grid) or
// to 0. All sizes are canvas units; flexible sizes are weights.
//
// How a layout group reads a child (layoutSizes / childLayoutSizes below), per axis:
//   - a child whose size the group does not control keeps its current size: min = preferred
//     = that size, flexible = 0;
//   - otherwise the sizes of the child's own enabled LayoutGroup or GridLayout (what its
//     children need plus padding and spacing), or 0 / 0 / 0 without one; then every value
//     the child's LayoutElement sets replaces the one found;
//   - the group's childForceExpand raises flexible to at least 1.
// A child with a LayoutElement whose ignoreLayout is on, an inactive child and a child
// without a RectTransform take no part: no place, no size.
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

#include <glm/vec2.hpp>

namespace engine {

class Object;

class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement, Component)
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// One axis of what a layout asks of an element.
struct AxisSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// Axis 0 is the width (x), 1 the height (y).
// Whether `child` is placed by its parent's layout group or grid.
bool takesPartInLayout(const Object& child);
// The sizes of `object` itself along `axis`, its current rect size being `currentSize`
// (what a nested group measures its children against): its layout group's or grid's, then
// its LayoutElement's overrides.
AxisSizes layoutSizes(const Object& object, int axis, glm::vec2 currentSize);
// The sizes a group with a rect of `parentSize` uses for `child` along `axis` (see above).
AxisSizes childLayoutSizes(const Object& child, int axis, glm::vec2 parentSize, bool controlled,
                           bool forceExpand);
// The child's current rect size inside a parent rect of `parentSize` (canvas units).
glm::vec2 currentSizeIn(const Object& child, glm::vec2 parentSize);
// Places `child` along `axis`: `lead` canvas units from the parent's leading edge (the left
// edge for x, the top edge for y) with `size` units. The child's anchors on that axis move
// to the parent's leading edge; its pivot is kept.
void placeChildAlong(Object& child, int axis, float lead, float size);

}  // namespace engine

/*
 * Supplies the steps that grids and layout groups share: deciding which children take part,
 * finding what each asks for on one axis, and writing the outcome to its RectTransform. Measuring
 * recurses, since childLayoutSizes calls layoutSizes, which asks a nested group for sizesAlong,
 * which measures that group's own children the same way. Measuring works on const objects;
 * placeChildAlong is the step that writes.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(LayoutElement)

void LayoutElement::describe(ClassBuilder<LayoutElement>& c) {
    c.builtIn();
    c.field("ignoreLayout", &LayoutElement::ignoreLayout);
    c.field("minWidth", &LayoutElement::minWidth);
    c.field("minHeight", &LayoutElement::minHeight);
    c.field("preferredWidth", &LayoutElement::preferredWidth);
    c.field("preferredHeight", &LayoutElement::preferredHeight);
    c.field("flexibleWidth", &LayoutElement::flexibleWidth);
    c.field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace {

// The first enabled element wins. A disabled one counts as absent, so its ignoreLayout has no
// effect either.
const LayoutElement* elementOf(const Object& o) {
    // No getComponents: layout runs every frame and must not allocate.
    for (const auto& c : o.components())
        if (const auto* e = Object::as<LayoutElement>(*c); e && e->enabled()) return e;
    return nullptr;
}

}  // namespace

bool takesPartInLayout(const Object& child) {
    if (!child.activeSelf() || !child.getComponent<RectTransform>()) return false;
    const LayoutElement* e = elementOf(child);
    return !(e && e->ignoreLayout);
}

AxisSizes layoutSizes(const Object& object, int axis, glm::vec2 currentSize) {
    AxisSizes s;
    for (const auto& c : object.components()) {
        // The first enabled group or grid in component order decides, and later ones are not read.
        if (!c->enabled()) continue;
        if (const auto* group = Object::as<LayoutGroup>(*c)) {
            s = group->sizesAlong(axis, currentSize);
            break;
        }
        if (const auto* grid = Object::as<GridLayout>(*c)) {
            const float size = grid->preferredSize(currentSize)[axis];
            // The preferred width of such a grid is itself derived from its current width, so it
            // asks for no minimum and takes a share of free space instead.
            if (axis == 0 && grid->cellFit == GridLayout::CellFit::FitWidth)
                s = {0, currentSize.x, 1};  // it fits whatever width it gets
            else
                s = {size, size, 0};
            break;
        }
    }
    if (const LayoutElement* e = elementOf(object)) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flex = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Zero is a real override; a negative value leaves the size found above.
        if (min >= 0) s.min = min;
        if (pref >= 0) s.preferred = pref;
        if (flex >= 0) s.flexible = flex;
    }
    // A minWidth of 80 over a preferred width of 50 gives 80 for both. LayoutGroup::placeAlong
    // interpolates from min to preferred and needs them in this order.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

glm::vec2 currentSizeIn(const Object& child, glm::vec2 parentSize) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) return parentSize;
    // Anchors that are apart add their share of the parent: 0 to 1 with a sizeDelta of -20 in a
    // parent 300 wide gives 280.
    return rt->sizeDelta + (rt->anchorMax - rt->anchorMin) * parentSize;
}

AxisSizes childLayoutSizes(const Object& child, int axis, glm::vec2 parentSize, bool controlled,
                           bool forceExpand) {
    const glm::vec2 current = currentSizeIn(child, parentSize);
    AxisSizes s =
        controlled ? layoutSizes(child, axis, current) : AxisSizes{current[axis], current[axis], 0};
    // Raises the weight and does not add to it, so a child with weight 3 keeps 3.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void placeChildAlong(Object& child, int axis, float lead, float size) {
    RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) return;
    // Anchored at the parent's left edge (x) or top edge (y).
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    // With both anchors on one point the parent's size drops out, so sizeDelta is the size itself
    // and currentSizeIn returns it from then on.
    rt->anchorMin[axis] = rt->anchorMax[axis] = anchor;
    rt->sizeDelta[axis] = size;
    // The position is that of the pivot: lead 10, size 100 and pivot 0.5 give 60 for x and -60 for
    // y, which points up.
    if (axis == 0)
        rt->anchoredPosition.x = lead + rt->pivot.x * size;
    else
        rt->anchoredPosition.y = -(lead + (1.0f - rt->pivot.y) * size);
}

}  // namespace engine

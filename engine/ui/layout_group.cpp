/*
 * Measures and places children in a row or a column, one axis at a time. sizesAlong folds what the
 * children ask for into one total, and placeAlong turns that total into two shared factors: how
 * far each child goes from min to preferred, and how much space one unit of flexible weight earns.
 * Both methods read the children through childLayoutSizes with the same arguments, so the shares
 * add up to the total; changing one call alone would break that. The subclasses differ only in the
 * axis they return.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(LayoutGroup)
ENGINE_DEFINE_COMPONENT(HorizontalLayoutGroup)
ENGINE_DEFINE_COMPONENT(VerticalLayoutGroup)

void LayoutGroup::describe(ClassBuilder<LayoutGroup>& c) {
    c.builtIn();
    c.field("padding", &LayoutGroup::padding);
    c.field("spacing", &LayoutGroup::spacing);
    c.field("childAlignment", &LayoutGroup::childAlignment).enumNames(textAnchorNames());
    c.field("childControlWidth", &LayoutGroup::childControlWidth);
    c.field("childControlHeight", &LayoutGroup::childControlHeight);
    c.field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    c.field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}
void HorizontalLayoutGroup::describe(ClassBuilder<HorizontalLayoutGroup>&) {}
void VerticalLayoutGroup::describe(ClassBuilder<VerticalLayoutGroup>&) {}

namespace {

// Padding before (left, top) and after (right, bottom) the children on an axis.
float leadPadding(const glm::vec4& p, int axis) {
    return axis == 0 ? p.x : p.y;
}
float trailPadding(const glm::vec4& p, int axis) {
    return axis == 0 ? p.z : p.w;
}
// Where the children's block sits in the free space, from the leading edge: 0 = left or top.
float leadFraction(TextAnchor a, int axis) {
    const glm::vec2 f = anchorFraction(a);
    // Leads are measured down from the top, so y is flipped: an f.y of 1 gives 0, no shift.
    return axis == 0 ? f.x : 1.0f - f.y;
}

}  // namespace

AxisSizes LayoutGroup::sizesAlong(int axis, glm::vec2 size) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool along = axis == layoutAxis();
    AxisSizes total;
    int count = 0;
    for (const auto& child : object().children()) {
        if (!takesPartInLayout(*child)) continue;
        const AxisSizes s = childLayoutSizes(*child, axis, size, control, expand);
        // Children of 50 and 80 with spacing 10 need 140 along the axis, but only 80 across it,
        // where they lie side by side.
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
        ++count;
    }
    const float pad = leadPadding(padding, axis) + trailPadding(padding, axis);
    // The count test keeps an empty group from adding a negative gap.
    const float gaps = along && count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
    // Padding is added even without children. The flexible total is a weight, not a length, so it
    // gets none.
    total.min += pad + gaps;
    total.preferred += pad + gaps;
    return total;
}

void LayoutGroup::placeAlong(int axis, glm::vec2 size) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float lead = leadPadding(padding, axis);
    // Padding larger than the rect leaves no space instead of a negative one.
    const float inner = std::max(0.0f, size[axis] - lead - trailPadding(padding, axis));
    const float align = leadFraction(childAlignment, axis);

    if (axis != layoutAxis()) {
        for (const auto& child : object().children()) {
            if (!takesPartInLayout(*child)) continue;
            const AxisSizes s = childLayoutSizes(*child, axis, size, control, expand);
            float childSize = s.preferred;
            // The min is applied last and so beats the inner size: a min of 120 in an inner size
            // of 100 stays 120, and centred it sticks out by 10 on each side.
            if (control)
                childSize = std::max(s.min, std::min(inner, s.flexible > 0 ? inner : s.preferred));
            placeChildAlong(*child, axis, lead + (inner - childSize) * align, childSize);
        }
        return;
    }

    // Along the axis: min -> preferred -> preferred plus a share of the rest.
    const AxisSizes total = sizesAlong(axis, size);
    const float pad = lead + trailPadding(padding, axis);
    // inner excludes the padding, so the totals must too before they are compared. The gaps stay
    // in both totals and cancel in their difference.
    const float totalMin = total.min - pad;
    const float totalPreferred = total.preferred - pad;
    float towardsPreferred = 1;  // 0: every child at its min, 1: at its preferred size
    // With totalMin 100, totalPreferred 200 and inner 150 the factor is 0.5. Below totalMin it
    // stops at 0 and the children run past the padded rect. Equal totals would divide by zero, so
    // they give 0 directly.
    if (inner < totalPreferred)
        towardsPreferred =
            totalPreferred > totalMin
                ? std::clamp((inner - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                : 0.0f;
    // This is 0 whenever the children do not fit, so shrinking and sharing never mix. A rest of 90
    // over weights 1 and 2 gives 30 per unit, hence 30 and 60.
    const float rest = std::max(0.0f, inner - totalPreferred);
    const float perFlexible = total.flexible > 0 ? rest / total.flexible : 0.0f;
    // With nothing flexible the block keeps its size and is aligned; otherwise it fills.
    const float used = total.flexible > 0
                           ? std::max(inner, totalMin)
                           : totalMin + (totalPreferred - totalMin) * towardsPreferred;
    // Flexible children use up the free space, which leaves nothing to align. Otherwise an inner
    // size of 300 with 200 used and align 0.5 starts 50 further in.
    float at = lead + (total.flexible > 0 ? 0.0f : (inner - used) * align);
    for (const auto& child : object().children()) {
        if (!takesPartInLayout(*child)) continue;
        const AxisSizes s = childLayoutSizes(*child, axis, size, control, expand);
        // Must use the same factors for each child: min 40 and preferred 80 at 0.5 give 60.
        const float own =
            s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
        if (control) {
            placeChildAlong(*child, axis, at, own);
        } else {
            // The child keeps its size and sits in the space it was given by the alignment.
            const float keep = currentSizeIn(*child, size)[axis];
            placeChildAlong(*child, axis, at + (own - keep) * align, keep);
        }
        // Steps by the space granted, not the size kept, so an uncontrolled child still holds its
        // full share.
        at += own + spacing;
    }
}

void LayoutGroup::layoutChildren(glm::vec2 size) {
    // Widths first: a child's height may follow its width (a grid that fits its width).
    placeAlong(0, size);
    // The first pass has already written the new widths to sizeDelta, and currentSizeIn reads them
    // from there in this one.
    placeAlong(1, size);
}

void LayoutGroup::layoutNow() {
    layoutChildren(canvasRectOf(object()).size);
}

}  // namespace engine

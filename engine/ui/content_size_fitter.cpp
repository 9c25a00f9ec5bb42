/*
 * Writes the size reported by layoutSizes() into the object's own RectTransform as a sizeDelta,
 * one axis at a time.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::describe(ClassBuilder<ContentSizeFitter>& c) {
    c.builtIn();
    const std::vector<std::pair<std::string, int>> modes{
        {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}};
    c.field("horizontalFit", &ContentSizeFitter::horizontalFit).enumNames(modes);
    c.field("verticalFit", &ContentSizeFitter::verticalFit).enumNames(modes);
}

void ContentSizeFitter::fit(glm::vec2 parentSize) {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        // Measured inside the loop, so that the height is worked out after the new width has been
        // written.
        const AxisSizes s = layoutSizes(object(), axis, currentSizeIn(object(), parentSize));
        const float size = mode == FitMode::MinSize ? s.min : s.preferred;
        // The span between the anchors is taken off: with anchors 0 and 1, a 400-unit parent and a
        // wanted size of 300, sizeDelta is 300 - 400 = -100.
        rt->sizeDelta[axis] = size - (rt->anchorMax[axis] - rt->anchorMin[axis]) * parentSize[axis];
    }
}

}  // namespace engine

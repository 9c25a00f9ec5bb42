/*
 * Switches an object's RectTransform between two stored placements by the shape of the screen.
 * apply reaches the UISystem through the object's canvas, reads the screen size and copies one
 * complete set of values over the transform. Nothing is remembered between calls, so a later call
 * overwrites whatever other code has set there in the meantime.
 */
#include "engine/ui/orientation_layout.h"

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(OrientationLayout)

void OrientationLayout::describe(ClassBuilder<OrientationLayout>& c) {
    c.builtIn();
    c.field("landscapeAspect", &OrientationLayout::landscapeAspect);
    c.field("portraitAnchorMin", &OrientationLayout::portraitAnchorMin);
    c.field("portraitAnchorMax", &OrientationLayout::portraitAnchorMax);
    c.field("portraitPivot", &OrientationLayout::portraitPivot);
    c.field("portraitSizeDelta", &OrientationLayout::portraitSizeDelta);
    c.field("portraitAnchoredPosition", &OrientationLayout::portraitAnchoredPosition);
    c.field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin);
    c.field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax);
    c.field("landscapePivot", &OrientationLayout::landscapePivot);
    c.field("landscapeSizeDelta", &OrientationLayout::landscapeSizeDelta);
    c.field("landscapeAnchoredPosition", &OrientationLayout::landscapeAnchoredPosition);
}

// The limit itself counts as landscape: 500 x 500 passes with landscapeAspect 1. A zero or
// negative size counts as portrait, and testing y first keeps the division from meeting zero.
bool OrientationLayout::isLandscape(glm::vec2 screen) const {
    return screen.x > 0 && screen.y > 0 && screen.x / screen.y >= landscapeAspect;
}

void OrientationLayout::apply() {
    RectTransform* rt = object().getComponent<RectTransform>();
    const Canvas* canvas = canvasOf(object());
    const UISystem* ui = canvas ? canvas->uiSystem() : nullptr;
    // With no transform to write or no screen to judge, the current placement stays.
    if (!rt || !ui) return;
    if (isLandscape(ui->screenSize())) {
        // Both branches write the same five properties, so nothing of the other orientation is
        // left after a switch.
        rt->anchorMin = landscapeAnchorMin;
        rt->anchorMax = landscapeAnchorMax;
        rt->pivot = landscapePivot;
        rt->sizeDelta = landscapeSizeDelta;
        rt->anchoredPosition = landscapeAnchoredPosition;
    } else {
        rt->anchorMin = portraitAnchorMin;
        rt->anchorMax = portraitAnchorMax;
        rt->pivot = portraitPivot;
        rt->sizeDelta = portraitSizeDelta;
        rt->anchoredPosition = portraitAnchoredPosition;
    }
}

}  // namespace engine

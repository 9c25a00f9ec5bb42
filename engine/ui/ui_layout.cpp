/*
 * Walks a canvas's objects depth first, handing each resolved rect down as the parent rect of the
 * children. Fitting and placing happen on the way down; scroll clamping happens on the way back
 * up, when the subtree is done. The canvas's own object takes the given rect as it is.
 */
#include "engine/ui/ui_layout.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

// Orientation gets a loop of its own so that it is applied before any safe area or size fitting,
// whatever order the components were attached in.
void fitOwnRect(Object& o, const UIRect& parentRect) {
    for (const auto& c : o.components())
        if (auto* orientation = Object::as<OrientationLayout>(*c); orientation && c->enabled())
            orientation->apply();
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* safe = Object::as<SafeArea>(*c))
            safe->apply(parentRect);
        else if (auto* fitter = Object::as<ContentSizeFitter>(*c))
            fitter->fit(parentRect.size);
    }
}

void placeChildren(Object& o, const UIRect& rect) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* grid = Object::as<GridLayout>(*c))
            grid->layoutChildren(rect.size);
        else if (auto* group = Object::as<LayoutGroup>(*c))
            group->layoutChildren(rect.size);
        else if (auto* button = Object::as<Button>(*c))
            button->applyTransition();
    }
}

void clampScrolling(Object& o, const UIRect& rect) {
    for (const auto& c : o.components())
        if (auto* scroll = Object::as<ScrollRect>(*c); scroll && scroll->enabled())
            scroll->clampContent(rect);
}

void layoutChildrenOf(Object& o, const UIRect& rect);

void layoutObject(Object& o, const UIRect& parentRect) {
    if (!o.activeSelf()) return;
    const RectTransform* rt = o.getComponent<RectTransform>();
    // Fitting must come before rectIn, or the rect handed to the children would be the one from
    // before the fit.
    if (rt) fitOwnRect(o, parentRect);
    // An object without a RectTransform is transparent to layout: its children resolve against the
    // rect of its parent.
    const UIRect rect = rt ? rt->rectIn(parentRect) : parentRect;
    placeChildren(o, rect);
    layoutChildrenOf(o, rect);
    clampScrolling(o, rect);
}

void layoutChildrenOf(Object& o, const UIRect& rect) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object& child = *o.child(i);
        // The whole subtree is left out here; it is laid out when layoutCanvas is called for that
        // canvas.
        if (child.getComponent<Canvas>()) continue;  // a canvas of its own
        layoutObject(child, rect);
    }
}

}  // namespace

void layoutCanvas(const Canvas& canvas, const UIRect& canvasRect) {
    if (!canvas.isActiveAndEnabled()) return;
    Object& root = canvas.object();
    // fitOwnRect is not run for the root, so a SafeArea or ContentSizeFitter on the canvas object
    // itself is not applied by this pass.
    placeChildren(root, canvasRect);
    layoutChildrenOf(root, canvasRect);
    clampScrolling(root, canvasRect);
}

}  // namespace engine

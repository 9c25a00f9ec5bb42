#pragma once
// The one traversal of a canvas's UI objects that layout, hit tests, hashing and drawing
// share: the canvas object first, then its descendants depth first in sibling order
// (parents before children, which is drawing order), with each object's rect in canvas
// units. Inactive objects are skipped with their subtrees; so are children that carry a
// Canvas of their own (that canvas draws them). No allocation.
//
// visit(Object&, const UIRect&) runs before the object's children are visited, so it may
// re-place the children (a grid layout) and the walk sees the new places.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::uiwalk {

template <class F>
void visitObject(Object& object, const UIRect& parentRect, F& visit) {
    if (!object.activeSelf()) return;
    const RectTransform* rt = object.getComponent<RectTransform>();
    const UIRect rect = rt ? rt->rectIn(parentRect) : parentRect;
    visit(object, rect);
    for (size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        if (child.getComponent<Canvas>()) continue;
        visitObject(child, rect, visit);
    }
}

// Walks `canvas`'s objects when the canvas is active and enabled.
template <class F>
void walkCanvas(const Canvas& canvas, const UIRect& canvasRect, F&& visit) {
    if (!canvas.isActiveAndEnabled()) return;
    Object& root = canvas.object();
    visit(root, canvasRect);
    for (size_t i = 0; i < root.childCount(); ++i) {
        Object& child = *root.child(i);
        if (child.getComponent<Canvas>()) continue;
        visitObject(child, canvasRect, visit);
    }
}

}  // namespace engine::uiwalk

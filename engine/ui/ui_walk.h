#pragma once
// The one traversal of a canvas's UI objects that hit tests, hashing and drawing share: the
// canvas object first, then its descendants depth first in sibling order (parents before
// children, which is drawing order), with each object's rect in canvas units and the clip
// it is seen through. Inactive objects are skipped with their subtrees; so are children
// that carry a Canvas of their own (that canvas draws them). No allocation.
//
// Clip: the descendants of an object with an enabled ScrollRect are seen only inside that
// object's rect (intersected with any clip above it). The object itself is not clipped by
// its own ScrollRect.
//
// visit(Object&, const UIRect& rect, const UIClip& clip) runs before the object's children
// are visited.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

// Where a UI object can be seen, canvas units.
struct UIClip {
    bool active = false;  // false: nowhere clipped
    UIRect rect;

    bool contains(glm::vec2 p) const { return !active || rect.contains(p); }
    // What of `r` is left visible.
    UIRect apply(const UIRect& r) const { return active ? r.intersect(rect) : r; }
    UIClip narrowedTo(const UIRect& r) const { return {true, active ? rect.intersect(r) : r}; }
};

namespace uiwalk {

inline bool clipsChildren(const Object& object) {
    for (const auto& c : object.components())
        if (c->enabled() && Object::as<ScrollRect>(*c)) return true;
    return false;
}

template <class F>
void visitObject(Object& object, const UIRect& parentRect, const UIClip& clip, F& visit) {
    if (!object.activeSelf()) return;
    const RectTransform* rt = object.getComponent<RectTransform>();
    const UIRect rect = rt ? rt->rectIn(parentRect) : parentRect;
    visit(object, rect, clip);
    if (object.childCount() == 0) return;
    const UIClip inner = clipsChildren(object) ? clip.narrowedTo(rect) : clip;
    for (size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        if (child.getComponent<Canvas>()) continue;
        visitObject(child, rect, inner, visit);
    }
}

// Walks `canvas`'s objects when the canvas is active and enabled.
template <class F>
void walkCanvas(const Canvas& canvas, const UIRect& canvasRect, F&& visit) {
    if (!canvas.isActiveAndEnabled()) return;
    Object& root = canvas.object();
    const UIClip none;
    visit(root, canvasRect, none);
    const UIClip inner = clipsChildren(root) ? none.narrowedTo(canvasRect) : none;
    for (size_t i = 0; i < root.childCount(); ++i) {
        Object& child = *root.child(i);
        if (child.getComponent<Canvas>()) continue;
        visitObject(child, canvasRect, inner, visit);
    }
}

}  // namespace uiwalk
}  // namespace engine

/*
 * Resolves anchored rectangles into canvas units and screen pixels on demand. No result is stored
 * here, so a query walks up the parents again and sees their current field values. The recursion
 * climbs to the nearest canvas or the root, then rectIn applies one level at a time on the way
 * back down.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RectTransform)

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    c.builtIn();
    c.field("anchorMin", &RectTransform::anchorMin);
    c.field("anchorMax", &RectTransform::anchorMax);
    c.field("pivot", &RectTransform::pivot);
    c.field("sizeDelta", &RectTransform::sizeDelta);
    c.field("anchoredPosition", &RectTransform::anchoredPosition);
}

// With a parent 200 wide starting at 0, anchors 0 and 1, pivot 0.5 and sizeDelta -20, lo is 10 and
// hi is 190, so the rect is 180 wide.
UIRect RectTransform::rectIn(const UIRect& parent) const {
    const glm::vec2 lo =
        parent.min + anchorMin * parent.size + anchoredPosition - sizeDelta * pivot;
    const glm::vec2 hi = parent.min + anchorMax * parent.size + anchoredPosition +
                         sizeDelta * (glm::vec2(1.0f) - pivot);
    return {lo, hi - lo};
}

UIRect canvasRectOf(const Object& object) {
    // A canvas ends the climb before any RectTransform on the same object is read.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rect();
    const Object* parent = object.parent();
    const UIRect parentRect = parent ? canvasRectOf(*parent) : UIRect{};
    const RectTransform* rt = object.getComponent<RectTransform>();
    return rt ? rt->rectIn(parentRect) : parentRect;
}

Canvas* canvasOf(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

UIRect RectTransform::canvasRect() const {
    return canvasRectOf(object());
}

UIRect RectTransform::screenRect() const {
    const Canvas* canvas = canvasOf(object());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return canvasRect().scaled(glm::vec2(scale));
}

void RectTransform::setSize(glm::vec2 size) {
    const Object* parent = object().parent();
    const UIRect parentRect = parent ? canvasRectOf(*parent) : UIRect{};
    // The anchored span already supplies part of the size: 150 wanted across a full 200 span gives
    // -50.
    sizeDelta = size - (anchorMax - anchorMin) * parentRect.size;
}

}  // namespace engine

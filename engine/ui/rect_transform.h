#pragma once
// RectTransform: the rectangle of a UI object, relative to its parent's rectangle.
//
// All values are canvas units except the fractions. With the parent rect P (min, size):
//     rect.min = P.min + anchorMin * P.size + anchoredPosition - sizeDelta * pivot
//     rect.max = P.min + anchorMax * P.size + anchoredPosition + sizeDelta * (1 - pivot)
// so with anchorMin == anchorMax the rect has size sizeDelta and its pivot sits at
// anchoredPosition from the anchor point; with stretched anchors sizeDelta is what the rect
// adds to the anchored span. The parent rect is the parent object's rect: the canvas rect
// for a child of the canvas object, the parent's own parent rect for a parent without a
// RectTransform.
//
// The rect does not read or write the object's Transform: UI placement lives here only.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rect, (0, 0) = bottom-left
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};  // fraction of the own rect
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // The rect inside a parent rect (both in canvas units).
    UIRect rectIn(const UIRect& parent) const;
    // The rect in canvas units (origin at the canvas's bottom-left), following the parents
    // up to the nearest canvas. Without a canvas above, the root stands for a screen of
    // unknown size (an empty rect at the origin).
    UIRect canvasRect() const;
    // The rect in screen pixels, y up (origin bottom-left), as touches and the mouse report.
    UIRect screenRect() const;

    // Sets sizeDelta so that the rect gets `size` (canvas units) under the current anchors
    // and parent; the pivot stays where it is.
    void setSize(glm::vec2 size);
};

// The rect of any object in canvas units (see RectTransform::canvasRect); objects without
// a RectTransform take their parent's rect.
UIRect canvasRectOf(const Object& object);
// The nearest canvas at or above `object`, or nullptr.
Canvas* canvasOf(const Object& object);

}  // namespace engine

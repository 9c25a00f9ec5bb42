#pragma once
// ScrollRect: a viewport (its object's rect) over content that may be larger (`content`, a
// child of the viewport). The content is moved, never resized; the viewport clips it: its
// descendants are drawn and hit only where they lie inside the viewport's rect (nested
// scroll views clip to both).
//
// Movement (canvas units; the content's anchoredPosition changes):
//   - drag: a pointer pressed on the viewport (on a graphic inside it, or on a bare part of
//     it) that moves more than dragThreshold screen pixels from where it went down starts a
//     drag. From then on the content follows the pointer along the enabled axes, the press
//     is taken from any button it began on (a drag never clicks), and releasing it ends the
//     drag. A press that stays within dragThreshold is still a click on what it began on.
//   - inertia: after a drag the content keeps the pointer's last velocity, which falls to
//     decelerationRate of itself per second of real time, until it is below 1 unit/s; it
//     asks the engine for every frame until then (Engine::requestFrame).
//   - wheel: one step moves the content by scrollSensitivity (a step away from the user
//     shows what lies above).
//   - clamping: the content never leaves the viewport's edges: content shorter (narrower)
//     than the viewport sits at its top (left) edge; taller content can show anything from
//     its top to its bottom edge, no further. Clamped every frame by the UISystem's layout,
//     after the content has its size, so a grid that grows or shrinks stays in bounds.
// The UIPointerEvents of the UISystem feeds the pointer calls below; tests may call them.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect, Component)
public:
    // A child of this object; unset: the first child with a RectTransform.
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second, 0..1
    float scrollSensitivity = 60.0f;  // canvas units per wheel step
    float dragThreshold = 10.0f;      // screen pixels

    // The content's RectTransform, or nullptr (no child with one, or `content` is not a
    // child of this object: logged once).
    RectTransform* contentTransform() const;
    // The viewport's rect in canvas units.
    UIRect viewportRect() const;
    // How far the content is scrolled from its resting place at the top-left, canvas units:
    // x to the right, y downwards (0 at the top, positive further down).
    glm::vec2 scrollOffset() const;
    // The largest offset clamping allows on each axis (0 when the content fits).
    glm::vec2 maxScrollOffset() const;
    // Scrolls to `offset` (clamped).
    void setScrollOffset(glm::vec2 offset);
    // Scrolls as little as needed for `target` (a descendant of the content) to lie wholly
    // inside the viewport, or as much of it as fits, its top-left first.
    void scrollToShow(const Object& target);
    // Canvas units per second, y up (the way the content moves).
    glm::vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    // --- pointer (screen pixels, y up) ---
    void beginDrag(glm::vec2 screenPoint);
    void dragTo(glm::vec2 screenPoint);
    void endDrag();
    // `steps` of the wheel, positive away from the user.
    void scrollWheel(float steps);

    // Moves the content back inside a viewport of `viewport` (canvas units); stops the
    // movement on a clamped axis.
    void clampContent(const UIRect& viewport);

protected:
    void update() override;  // inertia
    void onDisable() override;

private:
    glm::vec2 pointerToCanvas(glm::vec2 screenDelta) const;
    void moveContent(glm::vec2 delta);

    glm::vec2 velocity_{0, 0};
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0, 0};  // screen pixels
    glm::vec2 dragStartContent_{0, 0};  // content anchoredPosition
    glm::vec2 lastContent_{0, 0};
    mutable bool warnedContent_ = false;
};

}  // namespace engine

/*
 * Moves the camera directly with the finger, within position limits. Enabling subscribes five
 * hooks to the touch hub and disabling removes the same five; each drag asks the subclass for a
 * world-unit move, applies it and clamps the result.
 */
#include "src/camera/draggable_camera.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/transform.h"

ENGINE_DEFINE_COMPONENT(DraggableCamera)
void DraggableCamera::describe(engine::ClassBuilder<DraggableCamera>& c) {
    c.requireComponents<TouchScreen>();
    c.field("cameraDragSpeed", &DraggableCamera::cameraDragSpeed);
    c.field("isDragEnabled", &DraggableCamera::isDragEnabled).isProtected();
    c.field("xMin", &DraggableCamera::xMin).isProtected();
    c.field("xMax", &DraggableCamera::xMax).isProtected();
    c.field("yMin", &DraggableCamera::yMin).isProtected();
    c.field("yMax", &DraggableCamera::yMax).isProtected();
    c.field("touchScreen", &DraggableCamera::touchScreen)
        .isPrivate()
        .notStored()
        .attr(markers<AutoLink>());
}

void DraggableCamera::onEnable() {
    if (touchScreen == nullptr) return;
    // Pointers to the virtual hooks: each call goes to the most derived override.
    touchScreen->OnDragEvent.Add(this, &DraggableCamera::OnDrag);
    touchScreen->OnTouchDownEvent.Add(this, &DraggableCamera::OnTouchDown);
    touchScreen->OnTouchUpEvent.Add(this, &DraggableCamera::OnTouchUp);
    touchScreen->OnCanceledTapEvent.Add(this, &DraggableCamera::OnCanceledTap);
    touchScreen->OnTapEvent.Add(this, &DraggableCamera::OnTap);
}

void DraggableCamera::onDisable() {
    if (touchScreen == nullptr) return;  // the hub went first: nothing left to remove
    // This list must match the one in onEnable: a hook added there but not removed here would
    // leave the hub calling a disabled camera.
    touchScreen->OnDragEvent.Remove(this, &DraggableCamera::OnDrag);
    touchScreen->OnTouchDownEvent.Remove(this, &DraggableCamera::OnTouchDown);
    touchScreen->OnTouchUpEvent.Remove(this, &DraggableCamera::OnTouchUp);
    touchScreen->OnCanceledTapEvent.Remove(this, &DraggableCamera::OnCanceledTap);
    touchScreen->OnTapEvent.Remove(this, &DraggableCamera::OnTap);
}

void DraggableCamera::OnDrag(glm::vec3 vDistance, glm::vec3 /*newPos*/) {
    // Only drags are gated by this flag; overrides of the other hooks still receive their events.
    if (!isDragEnabled) return;
    transform().translate(GetCameraMoveFromDrag(vDistance));
    ApplyCameraLimits();
}

// Empty bodies rather than pure virtuals, so a subclass overrides just the hooks it needs while
// onEnable can subscribe them all.
void DraggableCamera::OnTouchDown(glm::vec3) {}
void DraggableCamera::OnTouchUp(glm::vec3) {}
void DraggableCamera::OnCanceledTap() {}
void DraggableCamera::OnTap(glm::vec3) {}

void DraggableCamera::ApplyCameraLimits() {
    engine::Transform& t = transform();
    glm::vec3 p = t.position();
    // The maximum is applied first and the minimum last, which is why the minimum wins when they
    // cross. With limits -2 and 2, x = 3.5 becomes 2; with xMin 1 and xMax 0, any x becomes 1.
    p.x = std::max(xMin, std::min(xMax, p.x));
    p.y = std::max(yMin, std::min(yMax, p.y));
    t.setPosition(p);
}
